#pragma once
// A dungeon object that draws a fixed list of textured quads, depth-sorted
// with the other objects at its position: the wall pieces of a level that
// can stand in front of or behind other pieces.

#include "engine/graphics/graphics_types.h"
#include "engine/graphics/textures/texture.h"
#include "game/dungeon/objects/kry_dung_obj.h"

#include <vector>

class KryStaticObj : public KryDungObj {
    VEK_DECLARE_CLASS(KryStaticObj)
    KryStaticObj() = default;

    // The texture, quadCount quads (four vertices each) and the position at
    // which the object is sorted; sorted clear leaves it out of the sorted pass.
    void Setup(Vek::Texture* texture, const Vek::BasicVertex* vertices, u32 quadCount, f32 x, f32 y, bool sorted);
    // One body for every pass the flags select.
    void Render(VekTime dt, KryDungeonBase* dungeon) override;
    void RenderFront(VekTime dt, KryDungeonBase* dungeon) override { Render(dt, dungeon); }
    void RenderGround(VekTime dt, KryDungeonBase* dungeon) override { Render(dt, dungeon); }
    void RenderTop(VekTime dt, KryDungeonBase* dungeon) override { Render(dt, dungeon); }
    const std::vector<Vek::BasicVertex>* StillQuads(const Vek::Texture*& texture) const override {
        texture = m_Texture.Get();
        return &m_Vertices;
    }

    Vek::RefPtr<Vek::Texture> m_Texture;
    std::vector<Vek::BasicVertex> m_Vertices;
};
