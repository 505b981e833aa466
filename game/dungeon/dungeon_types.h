#pragma once
// The records of a level's grid and path graph: cells of 400 x 400 world
// units with their objects, render-layer vertices, wall segments and
// footprints; path nodes and links; reference points and placed tiles.

#include "engine/core/root/point.h"
#include "engine/graphics/graphics_types.h"

#include <vector>

class KryDungObj;
struct KryFootprint;

// Side length of a grid cell in world units.
constexpr f32 kKryCellSize = 400.0f;

// trunc(v) kept within [0, last] (NaN gives 0).
inline s32 KryClampTrunc(f32 v, s32 last) {
    if (!(v >= 0)) return 0;
    if (v >= f32(last)) return last;
    return s32(v);
}
// The render layers of the tile geometry, in drawing order.
constexpr u32 kKryLayerCount = 9;
enum KryRenderLayer : u8 {
    kKryLayerPreFloor = 0,
    kKryLayerFloor = 1,
    kKryLayerFloorOverlay = 2,
    kKryLayerPath = 3,
    kKryLayerPathOverlay = 4,
    kKryLayerShadows = 5,
    kKryLayerWallsBack = 6,
    kKryLayerWallsFrontSort = 7,
    kKryLayerWallsBackSort = 8,
};

// Kinds of wall segments given to KryDungeonBase::AddWallSegment; any other
// value is a regular wall.
enum KryWallKind : u8 {
    kKryWallRegular = 0,
    kKryWallLow = 3,
    kKryWallTemporary = 4,
};

// One wall piece inside one cell; the side the normal points to is the front.
struct KryWallSegment {
    f32 m_X0 = 0, m_Y0 = 0, m_X1 = 0, m_Y1 = 0;
    f32 m_NX = 0, m_NY = 0;

    // Normal (dy, -dx) / length; left unnormalised for a zero length.
    void Init(const Vek::Point2D_f32& start, const Vek::Point2D_f32& end);
    Vek::Point2D_f32 Start() const { return {m_X0, m_Y0}; }
    Vek::Point2D_f32 End() const { return {m_X1, m_Y1}; }
};

struct KryDungCell {
    // Most recently linked object first.
    KryDungObj* m_Head = nullptr;
    std::vector<Vek::BasicVertex> m_Layers[kKryLayerCount];
    // Regular segments, then low walls, then temporary ones.
    std::vector<KryWallSegment> m_Walls;
    std::vector<KryFootprint*> m_Footprints;
    // The level clock at the last frame in which the cell was active.
    f32 m_ActiveStamp = 0;
    u16 m_LowWallCount = 0;
    u16 m_TempWallCount = 0;
    // Whether the cell's centre lies on walkable floor.
    bool m_CenterOnFloor = false;
    // The centre state without temporary segments.
    bool m_SavedCenter = false;
};

struct KryPathLink {
    KryFootprint* m_FootHead = nullptr;
    KryFootprint* m_FootTail = nullptr;
    u16 m_Target = 0;
    // Where the next footprint goes, in thousandths of the link length.
    s16 m_NextFootprint = 0;
    // 1 or -1; negated after each footprint.
    s16 m_Side = 1;
    // Low 15 bits: how far the link has been walked from its start, 0..1000.
    u16 m_Trodden = 0;
    // Bit 0: the trail completed this link.
    u8 m_Completed = 0;

    u16 Trodden() const { return m_Trodden & 0x7FFF; }
    void SetTrodden(u32 value) { m_Trodden = u16((m_Trodden & 0x8000) | (value & 0x7FFF)); }
    bool IsCompleted() const { return (m_Completed & 1) != 0; }
};

struct KryPathNode {
    s32 m_X = 0, m_Y = 0;
    // -1 none; an index >= 0 is a node at the same place; -100 - n names node
    // n for the trail.
    s32 m_Paired = -1;
    bool m_Visited = false;
    std::vector<KryPathLink> m_Links;
};

struct KryFootprint {
    KryFootprint* m_Prev = nullptr;
    KryFootprint* m_Next = nullptr;
    f32 m_X = 0, m_Y = 0;
    // [0, 1) animates the colour, 0 is highlighted, negative or >= 1 plain.
    f32 m_Timer = -1.0f;
    // Thousandths of a radian.
    s16 m_Angle = 0;
    u8 m_Growth = 0;
    // Bit 0 the foot, bits 1 and up the variant 0..2.
    u8 m_SideVariant = 0;
    u8 m_Brightness = 70;
    // The ground cache's build that holds the print drawn in (0: none).
    u32 m_Ground = 0;

    // From a pool of 512 records a chunk.
    static KryFootprint* Alloc();
    static void Free(KryFootprint* fp);
};

struct KryRefPoint {
    f32 m_X = 0, m_Y = 0;
    u8 m_Direction = 0;
};

// A tile placed by the generator, saved with the level so that its
// geometry can be built again.
struct KryTileRecord {
    VekString m_TemplateName;
    s32 m_X = 0, m_Y = 0;
    u8 m_Function = 0;
};

// A special tile the generator places along the path.
struct KrySpecialTileRequest {
    u8 m_Function = 0;
    f32 m_Distance = 0;
};
