#pragma once
// A sprite of one of the tileset's layer textures, drawn into the level's
// layer of that number at a position, scaled and tinted by a filter colour.

#include "engine/core/root/point.h"
#include "game/generation/kry_tileset_element.h"

class KrySpriteElement : public KryTilesetElement {
    VEK_DECLARE_CLASS(KrySpriteElement)
    explicit KrySpriteElement(const VekString& name = VekString("unnamed"));

    bool Serialize(Vek::ObjectSerializator* ser) override;
    // One quad per frame of the sprite into the layer, in a drawing record of its own.
    void Instantiate(KryLevelGeometryBuilder* context) override;
    void Mirror() override { m_Position.m_X = -m_Position.m_X; }
    void Translate(s32 dx, s32 dy) override {
        m_Position.m_X += dx;
        m_Position.m_Y += dy;
    }
    Vek::Color GetEditorColor() const override { return Vek::Color(255, 128, 32, 255); }

    u32 m_SpriteId = 0;
    Vek::Point2D_s32 m_Position;
    Vek::Point2D_f32 m_Scale{1.0f, 1.0f};
    Vek::Color m_Color{255, 255, 255, 255};
    u8 m_Layer = 0;
    u8 m_FilterColorId = 0;
};
