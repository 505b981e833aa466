#pragma once
// Wall and path geometry of a prefab: a line of points (closed or open)
// given to the level geometry builder under a geometry function (0 walls,
// 1 path, 3 low walls, 4 the walls of the second inside test).

#include "engine/core/root/point.h"
#include "game/generation/kry_tileset_element.h"

#include <vector>

class KryGeomElement : public KryTilesetElement {
    VEK_DECLARE_CLASS(KryGeomElement)
    static constexpr u8 kWalls = 0;
    static constexpr u8 kPath = 1;
    static constexpr u8 kLowWalls = 3;
    static constexpr u8 kInsideWalls = 4;

    explicit KryGeomElement(const VekString& name = VekString("unnamed"));

    bool Serialize(Vek::ObjectSerializator* ser) override;
    void Instantiate(KryLevelGeometryBuilder* context) override;
    // x negated, then the point order reversed.
    void Mirror() override;
    void Translate(s32 dx, s32 dy) override;
    // Only the path: the lengths of its segments with y scaled by the
    // tileset's stride ratio (truncated), the closing one for closed lines
    // of three points or more; 0 outside a tileset.
    f32 GetPathLength() override;
    Vek::Color GetEditorColor() const override { return Vek::Color(0, 255, 128, 255); }

    void ReverseGeom();
    s32 ReverseGeomProp() {
        ReverseGeom();
        return 0;
    }

    std::vector<Vek::Point2D_s32> m_Points;
    u8 m_GeomFunction = 0;
    bool m_ClosedPoly = false;
};
