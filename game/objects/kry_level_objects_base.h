#pragma once
// What the prop-like objects of a level share: the base of an object whose
// body is a hierarchy, the textures of prop records, the outline of the
// doors' and stairs' hit tests, the floor kept free at a path node, and the
// path nodes beside a door.

#include "engine/graphics/textures/texture.h"
#include "engine/particles/particle_io.h"
#include "game/dungeon/objects/kry_visual_base_obj.h"

#include <vector>

namespace Vek {
class RandomEngine;
}

// An object whose body is a hierarchy drawn in the main pass; picking goes
// through the body.
class KryLevelPropObj : public KryVisualBaseObj {
    VEK_DECLARE_CLASS(KryLevelPropObj)
    KryLevelPropObj();
    bool IsPickable() override { return (m_Flags & kDungObjHoverable) != 0; }
};

// A texture of the manager with one reference held by the handle; null when missing.
Vek::RefPtr<Vek::Texture> KryLoadPropTexture(const VekString& name);

// The outline of an entrance's or a door's hit test, in tileset units.
struct KryHitPolygon {
    // The most points an outline (and its record) holds.
    static constexpr u32 kMaxPoints = 64;
    // The points moved by the base.
    void Set(const std::vector<Vek::Point2D_s32>& points, s32 baseX, s32 baseY);
    // The point within the outline, its y divided by the level's vertical
    // scale; false for an outline of fewer than three points.
    bool Contains(const KryDungeonBase* dungeon, f32 x, f32 y) const;
    bool IsUsable() const { return m_Points.size() >= 3; }
    bool Serialize(Vek::BlockIO& io);

    std::vector<Vek::Point2D_s32> m_Points;
};

// Keeps the floor at a path node free (radius 37.5) for the level's life.
void KryReserveNodeSpace(KryDungeonBase* dungeon, s32 node, const char* label);

// The path nodes nearest to two points relative to an object (y scaled by
// the level's vertical scale); -1 without a path.
void KryNearestNodesAt(KryDungeonBase* dungeon, const KryDungObj* obj, const Vek::Point2D_s32 offsets[2],
                       s32 out[2]);
// Links two path nodes both ways (a link already there stays).
void KryLinkPathNodes(KryDungeonBase* dungeon, s32 a, s32 b);

// The facing of a prop set up by a tileset: a negative direction draws
// one bit, directions 3 to 10 face one way and the others the other.
bool KryPropFacesLeft(s8 direction, Vek::RandomEngine& random);
