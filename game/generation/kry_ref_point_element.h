#pragma once
// A point (with a 16-sector direction) that the level collects for its
// populators.

#include "engine/core/root/point.h"
#include "game/generation/kry_tileset_element.h"

class KryRefPointElement : public KryTilesetElement {
    VEK_DECLARE_CLASS(KryRefPointElement)
    explicit KryRefPointElement(const VekString& name = VekString("unnamed"));

    // u8 version 1 first, then the base record, the position and the direction.
    bool Serialize(Vek::ObjectSerializator* ser) override;
    void Instantiate(KryLevelGeometryBuilder* context) override;
    // x negated; the direction becomes (4 - Dir) modulo 16.
    void Mirror() override;
    void Translate(s32 dx, s32 dy) override {
        m_Position.m_X += dx;
        m_Position.m_Y += dy;
    }
    Vek::Color GetEditorColor() const override { return Vek::Color(205, 146, 96, 255); }

    u8 GetDir() const { return m_Dir; }
    // Keeps the low four bits.
    void SetDir(const u8& dir) { m_Dir = dir & 15; }

    Vek::Point2D_s32 m_Position;
    u8 m_Dir = 0;
};
