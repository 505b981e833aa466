#pragma once
// What the tileset elements of a level write into while they are
// instantiated: the textured quads of the nine render layers (clipped and
// offset), the outline polygons walls, low walls and path are made from,
// the rectangles that group quads for the grid cells, the reference points
// and the objects that elements create. The map builder moves the result
// into the dungeon.

#include "engine/core/object/object.h"
#include "engine/core/root/point.h"
#include "engine/core/root/random.h"
#include "engine/graphics/graphics_types.h"
#include "engine/graphics/textures/sprite_outline.h"
#include "game/dungeon/dungeon_types.h"

#include <utility>
#include <vector>

class KryDungObj;

// Quads added between an outermost BeginRect and its EndRect.
struct KryQuadGroup {
    // Vertex counts of the layers at BeginRect and at the matching EndRect.
    u32 m_First[kKryLayerCount] = {};
    u32 m_End[kKryLayerCount] = {};
    s32 m_X0 = 0, m_Y0 = 0, m_X1 = 0, m_Y1 = 0;
};

struct KryOutlineEdge {
    u16 m_Start = 0;
    u16 m_End = 0;
};

// A clip rectangle; max below min on an axis means no clipping.
struct KryClipRect {
    s32 m_X0 = 0, m_Y0 = 0, m_X1 = -1, m_Y1 = -1;
    bool IsNone() const { return m_X1 < m_X0 || m_Y1 < m_Y0; }
};

class KryLevelGeometryBuilder {
public:
    static constexpr u32 kGeomFunctionCount = 5;
    // Outline points closer than this share one index.
    static constexpr s32 kMergeDistanceSq = 100;
    // Answered by AddOutlinePoint when the point list is full.
    static constexpr u16 kNoPoint = 0xFFFF;

    // The random engine is not owned; the tileset may be null.
    KryLevelGeometryBuilder(Vek::RandomEngine* random, bool outlines, bool refPoints, bool quads,
                            Vek::Object* tileset);
    ~KryLevelGeometryBuilder();
    KryLevelGeometryBuilder(const KryLevelGeometryBuilder&) = delete;
    KryLevelGeometryBuilder& operator=(const KryLevelGeometryBuilder&) = delete;

    // Four vertices of one quad, moved by the offset and clipped. With the
    // outline of the sprite the quad shows (its corners in the sprite's
    // order: top-left, top-right, bottom-right, bottom-left), the quads that
    // AppendShown gives for it cover only that outline.
    void AddQuad(u8 layer, const Vek::BasicVertex* quad, const Vek::SpriteOutline* outline = nullptr);
    // The quads between two vertex counts of a layer as they are drawn:
    // each fitted to its outline, the others as added.
    void AppendShown(u8 layer, u32 first, u32 end, std::vector<Vek::BasicVertex>& out) const;
    // The index of the point moved by the offset; a point within 10 units
    // of an existing one reuses it.
    u16 AddOutlinePoint(Vek::Point2D_s32 point);
    // The edges of a polygon, for geometry function 0..4.
    void AddOutline(const std::vector<Vek::Point2D_s32>& points, u8 function, bool closed);
    // Narrows the clip rectangle (the first call sets it).
    void ClipTo(const KryClipRect& rect);
    void BeginRect(s32 x0, s32 y0, s32 x1, s32 y1);
    void EndRect();
    // Keeps one reference to the object, with the element that made it.
    void RegisterElementObj(KryDungObj* obj, Vek::Object* element);
    // A reference point at the element's position plus the offset.
    void AddRefPoint(s32 x, s32 y, u8 direction);
    // The tileset's first dimension divided by its second; 1 without a tileset.
    f32 GetVerticalScale() const;
    // Even-odd test of a vertical ray from the point towards larger y over
    // the edges of functions 0 and 3, and 4 with the flag.
    bool IsInsideOutlines(f32 x, f32 y, bool withFunction4) const;
    // The same test for the points (x, y) of every y at once.
    std::vector<bool> InsideAlongLine(f32 x, const std::vector<f32>& ys, bool withFunction4) const;
    // Releases the element objects and frees every list.
    void Finish();

    std::vector<Vek::BasicVertex> m_LayerVertices[kKryLayerCount];
    Vek::Object* m_Tileset = nullptr;
    s32 m_SpareBounds[6] = {};
    Vek::RandomEngine* m_Random = nullptr;
    s32 m_OffsetX = 0, m_OffsetY = 0;
    KryClipRect m_Clip;
    std::vector<Vek::Point2D_s32> m_OutlinePoints;
    std::vector<KryOutlineEdge> m_OutlineEdges[kGeomFunctionCount];
    std::vector<std::pair<KryDungObj*, Vek::Object*>> m_ElementObjects;
    std::vector<KryRefPoint> m_RefPoints;
    std::vector<KryQuadGroup> m_QuadGroups;
    s32 m_GroupNesting = 0;
    bool m_OutlinesEnabled = false;
    bool m_QuadsEnabled = false;
    bool m_GroupsEnabled = false;
    bool m_Spare = false;
    bool m_RefPointsEnabled = false;

private:
    // AddQuad's rectangle: moved, clipped and added; false when clipped away.
    bool AddRectQuad(u8 layer, const Vek::BasicVertex* quad);
    // Per quad of a layer: its first vertex in m_FittedVertices and their
    // count; kNotFitted draws the quad as added.
    static constexpr u32 kNotFitted = ~0u;
    struct FittedQuad {
        u32 m_First = 0, m_Count = kNotFitted;
    };
    std::vector<FittedQuad> m_FittedQuads[kKryLayerCount];
    std::vector<Vek::BasicVertex> m_FittedVertices[kKryLayerCount];
    // The y where a vertical line at x crosses the edges of the inside test.
    std::vector<f32> CrossingsAt(f32 x, bool withFunction4) const;
};
