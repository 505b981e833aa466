// The level geometry of a map of placed tiles: every tile's template is
// instantiated into a level geometry builder; the quads go to the grid
// cells of 400 units that draw them (the wall pieces that must be sorted
// with other pieces become static objects), the path and wall outlines
// become the path graph and the cells' wall segments, each cell learns
// whether its centre lies inside the walls, and the objects that elements
// made are inserted.

#include "engine/core/root/log.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/dungeon/kry_level_geometry_builder.h"
#include "game/generation/kry_random_rule_set.h"
#include "game/generation/kry_tileset.h"
#include "game/objects/kry_static_obj.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Mixed into the map seed for the engine that the builder's elements draw from. The channel values
// use the plain seed, so the two streams differ while both still repeat for the same seed.
constexpr u32 kSeedMix = 0xA63D2FDBu;

// A coordinate as an integer, within the range of s32 (NaN gives 0).
s32 ToInt(f64 v) {
    // NaN differs from itself, so this test catches it before the clamp, which could not put it in
    // range.
    if (!(v == v)) return 0;
    // The clamp comes before the cast because converting a value outside s32 is undefined. The
    // cast drops the fraction towards zero: 150.9 gives 150 and -150.9 gives -150.
    return s32(std::clamp(v, f64(std::numeric_limits<s32>::min()), f64(std::numeric_limits<s32>::max())));
}

// An axis-aligned box whose edges belong to it, so two boxes that only touch along an edge or at a
// corner count as overlapping.
struct Box {
    f32 m_MinX = 0, m_MinY = 0, m_MaxX = 0, m_MaxY = 0;
    bool Overlaps(const Box& o) const {
        return m_MinX <= o.m_MaxX && o.m_MinX <= m_MaxX && m_MinY <= o.m_MaxY && o.m_MinY <= m_MaxY;
    }
};

// Needs at least one vertex, because the box starts as the point v[0] and grows from there.
// TakeRecords skips empty ranges before it calls this.
Box BoxOf(const Vek::BasicVertex* v, size_t n) {
    Box b{v[0].m_X, v[0].m_Y, v[0].m_X, v[0].m_Y};
    for (size_t i = 1; i < n; ++i) {
        b.m_MinX = std::min(b.m_MinX, v[i].m_X);
        b.m_MinY = std::min(b.m_MinY, v[i].m_Y);
        b.m_MaxX = std::max(b.m_MaxX, v[i].m_X);
        b.m_MaxY = std::max(b.m_MaxY, v[i].m_Y);
    }
    return b;
}

// A wall piece waiting for the decision whether it stays an object. The box comes from the
// builder's own vertices, not from the fitted ones in the object, and serves both the overlap test
// and the choice of cell.
struct SortedPiece {
    Vek::RefPtr<KryStaticObj> m_Object;
    Box m_Box;
};

// Holds what must outlast a single tile: the front and back pieces gather here over all
// TakeRecords calls, and PlaceSortedPieces runs once after the last tile, since pieces of
// different tiles can overlap. The dungeon and tileset are plain pointers that must outlive the
// pass, and the dungeon needs its grid and vertical scale first.
class GeometryPass {
public:
    GeometryPass(KryDungeonBase* dungeon, KryTileset* tileset) : m_Dungeon(dungeon), m_Tileset(tileset) {}

    // The cell that holds a point of tileset coordinates (y on screen).
    KryDungCell& CellAt(f32 x, f32 y) {
        // With cells of 400 units and a scale of 0.5, the point (850, 1000) falls in column 2 and,
        // as its y becomes 500, in row 1.
        const f64 column = std::floor(f64(x) / kKryCellSize);
        const f64 row = std::floor(f64(y) * m_Dungeon->m_VerticalScale / kKryCellSize);
        // Points outside the grid go to the nearest border cell and NaN goes to index 0, so a
        // stray quad still gets a cell. The upper bound is count - 1, which needs a grid with at
        // least one cell each way.
        auto clamp = [](f64 v, u32 count) { return v == v ? u32(std::clamp(v, 0.0, f64(count) - 1)) : 0u; };
        return m_Dungeon->Cell(clamp(column, m_Dungeon->m_GridWidth), clamp(row, m_Dungeon->m_GridHeight));
    }
    KryDungCell& CellOfBox(const Box& b) { return CellAt((b.m_MinX + b.m_MaxX) * 0.5f, (b.m_MinY + b.m_MaxY) * 0.5f); }

    // The quads of the builder's drawing records: layers 0 to 6 into the
    // cell of their box's centre, layers 7 and 8 as sorted pieces.
    void TakeRecords(KryLevelGeometryBuilder& builder) {
        // Each group holds, per layer, a range of indices into that layer's vertices. One group
        // can therefore feed several layers, and each range is placed as a whole by its own box.
        for (const KryQuadGroup& g : builder.m_QuadGroups) {
            for (u32 layer = 0; layer < kKryLayerCount; ++layer) {
                const std::vector<Vek::BasicVertex>& v = builder.m_LayerVertices[layer];
                // Both ends are cut to the vertices present, so a range that runs past the end is
                // shortened and one that starts past it becomes empty and is skipped.
                const u32 first = std::min<u32>(g.m_First[layer], u32(v.size()));
                const u32 end = std::min<u32>(g.m_End[layer], u32(v.size()));
                if (end <= first) continue;
                const Box box = BoxOf(v.data() + first, end - first);
                // Placed by their quads' boxes, drawn fitted to what they show.
                if (layer < kKryLayerWallsFrontSort) {
                    builder.AppendShown(u8(layer), first, end, CellOfBox(box).m_Layers[layer]);
                    continue;
                }
                // A front piece is set up with the group's second point and a back piece with its
                // first. Only the y of that point is scaled here.
                const bool front = layer == kKryLayerWallsFrontSort;
                std::vector<Vek::BasicVertex> shown;
                builder.AppendShown(u8(layer), first, end, shown);
                Vek::RefPtr<KryStaticObj> piece(new KryStaticObj);
                // Four vertices make one quad, hence the division of the vertex count.
                piece->Setup(m_Tileset->GetLayerTexture(layer), shown.data(), u32(shown.size() / 4),
                             f32(front ? g.m_X1 : g.m_X0), f32(front ? g.m_Y1 : g.m_Y0) * m_Dungeon->m_VerticalScale,
                             true);
                (front ? m_Front : m_Back).push_back({piece, box});
            }
        }
        // Vertices and groups are emptied together because the groups index into the vertices.
        // Without this the next tile's call would take this tile's quads again. The outline points
        // and edges are left alone and keep growing until all tiles are in.
        for (auto& v : builder.m_LayerVertices) v.clear();
        builder.m_QuadGroups.clear();
    }

    // Pieces that overlap a piece of the other list stay objects; the others
    // are merged into their cells' lists of the layer.
    void PlaceSortedPieces() {
        auto overlapsAny = [](const Box& box, const std::vector<SortedPiece>& others) {
            for (const SortedPiece& o : others)
                if (box.Overlaps(o.m_Box)) return true;
            return false;
        };
        // Both sets of flags are worked out before anything is placed, because placing a list
        // empties it and the back pieces must still be compared with the full front list. When one
        // list is empty, the other is merged entirely.
        std::vector<bool> frontKept(m_Front.size()), backKept(m_Back.size());
        for (size_t i = 0; i < m_Front.size(); ++i) frontKept[i] = overlapsAny(m_Front[i].m_Box, m_Back);
        for (size_t i = 0; i < m_Back.size(); ++i) backKept[i] = overlapsAny(m_Back[i].m_Box, m_Front);
        auto place = [this](std::vector<SortedPiece>& pieces, const std::vector<bool>& kept, u32 layer) {
            for (size_t i = 0; i < pieces.size(); ++i) {
                if (kept[i]) {
                    m_Dungeon->AddObject(pieces[i].m_Object.Get(), false);
                    continue;
                }
                // A merged piece gives up only its fitted vertices. Its object is never added to
                // the dungeon, and the pass lets go of it when the list is cleared.
                std::vector<Vek::BasicVertex>& out = CellOfBox(pieces[i].m_Box).m_Layers[layer];
                out.insert(out.end(), pieces[i].m_Object->m_Vertices.begin(), pieces[i].m_Object->m_Vertices.end());
            }
            pieces.clear();
        };
        place(m_Front, frontKept, kKryLayerWallsFrontSort);
        place(m_Back, backKept, kKryLayerWallsBackSort);
    }

    // Calls fn(x0, y0, x1, y1) in world coordinates for the builder's
    // segments of a geometry function.
    template <class Fn>
    void ForEachSegment(const KryLevelGeometryBuilder& builder, u8 function, Fn&& fn) {
        // Outline points keep the builder's unscaled y, so the scale is applied here, once, for
        // paths and walls alike. A y of 301 at scale 0.5 becomes 150.
        const f64 scale = m_Dungeon->m_VerticalScale;
        for (const KryOutlineEdge& e : builder.m_OutlineEdges[function]) {
            // An edge that names a point outside the list is skipped without a message.
            if (e.m_Start >= builder.m_OutlinePoints.size() || e.m_End >= builder.m_OutlinePoints.size()) continue;
            const Vek::Point2D_s32& a = builder.m_OutlinePoints[e.m_Start];
            const Vek::Point2D_s32& b = builder.m_OutlinePoints[e.m_End];
            fn(a.m_X, ToInt(f64(a.m_Y) * scale), b.m_X, ToInt(f64(b.m_Y) * scale));
        }
    }

    // Walls are given from their end to their start.
    void AddWalls(const KryLevelGeometryBuilder& builder, u8 function, u8 kind) {
        // Edges that share an outline point get exactly the same whole-number coordinates from
        // ForEachSegment, so their ends still meet when CompactWalls looks for walls that continue
        // each other.
        ForEachSegment(builder, function, [&](s32 x0, s32 y0, s32 x1, s32 y1) {
            m_Dungeon->AddWallSegment(-1, -1, kind, f32(x1), f32(y1), f32(x0), f32(y0));
        });
    }

private:
    KryDungeonBase* m_Dungeon;
    KryTileset* m_Tileset;
    std::vector<SortedPiece> m_Front, m_Back;
};

// Removes nodes with two links in a straight line whose neighbours are less
// than 1000 units apart; the last node takes the freed index.
void SimplifyPath(std::vector<KryPathNode>& nodes) {
    // Gives the unit vector from one node to another. Two such vectors from a middle node have a
    // dot product of -1 when its neighbours lie on exactly opposite sides.
    auto direction = [&](const KryPathNode& from, const KryPathNode& to) {
        Vek::Point2D_f32 d(f32(to.m_X) - f32(from.m_X), f32(to.m_Y) - f32(from.m_Y));
        d.Normalize();
        return d;
    };
    auto relink = [](KryPathNode& node, u16 from, u16 to) {
        for (KryPathLink& l : node.m_Links)
            if (l.m_Target == from) l.m_Target = to;
    };
    // The index moves on only when a node stays. After a removal the former last node sits at i
    // and has to be examined in its turn.
    for (size_t i = 0; i < nodes.size();) {
        KryPathNode& node = nodes[i];
        if (node.m_Links.size() != 2) {
            ++i;
            continue;
        }
        const u16 a = node.m_Links[0].m_Target, b = node.m_Links[1].m_Target;
        // Leaves alone nodes with a link out of range, a link to themselves or both links to one
        // neighbour, as none of these has two distinct neighbours to join.
        if (a >= nodes.size() || b >= nodes.size() || a == i || b == i || a == b) {
            ++i;
            continue;
        }
        const Vek::Point2D_f32 da = direction(node, nodes[a]), db = direction(node, nodes[b]);
        const f32 dot = da.m_X * db.m_X + da.m_Y * db.m_Y;
        const s64 dx = s64(nodes[a].m_X) - nodes[b].m_X, dy = s64(nodes[a].m_Y) - nodes[b].m_Y;
        // The negated comparison also keeps the node when the dot product is NaN. The squared
        // distance is in s64 so large coordinates do not overflow; 999999 still passes, while
        // neighbours exactly 1000 apart give 1000000 and keep the node.
        if (!(std::fabs(dot + 1.0f) < 0.01f) || dx * dx + dy * dy > 999999) {
            ++i;
            continue;
        }
        // The neighbours are linked to each other while all indices are still the old ones. Only
        // then is the last node moved, and every link to its old index is changed to i, which also
        // covers the case where a or b was the last node.
        relink(nodes[a], u16(i), b);
        relink(nodes[b], u16(i), a);
        const u16 last = u16(nodes.size() - 1);
        if (i != last) {
            nodes[i] = std::move(nodes[last]);
            for (KryPathNode& n : nodes) relink(n, last, u16(i));
        }
        nodes.pop_back();
    }
}

// Joins segments of one kind that continue each other in one direction.
void CompactWalls(KryDungCell& cell) {
    // Compares squared distances, so points less than about 0.03 apart count as one. The same
    // limit is used for the wall normals, which must be nearly equal for two walls to be joined.
    auto near = [](f32 ax, f32 ay, f32 bx, f32 by) {
        const f32 dx = ax - bx, dy = ay - by;
        return dx * dx + dy * dy < 0.001f;
    };
    std::vector<KryWallSegment>& w = cell.m_Walls;
    for (bool changed = true; changed;) {
        changed = false;
        // A cell's walls lie in the order regular, low, temporary, and only the last two are
        // counted. With 10 walls, 2 low and 1 temporary, indices 0 to 6 are regular, 7 and 8 low
        // and 9 temporary.
        const size_t regular =
            w.size() - std::min<size_t>(w.size(), size_t(cell.m_LowWallCount) + cell.m_TempWallCount);
        const size_t low = regular + cell.m_LowWallCount;
        auto classOf = [&](size_t i) { return i < regular ? 0 : (i < low ? 1 : 2); };
        for (size_t i = 0; i < w.size() && !changed; ++i)
            for (size_t j = 0; j < w.size() && !changed; ++j) {
                if (i == j || classOf(i) != classOf(j) || !near(w[i].m_NX, w[i].m_NY, w[j].m_NX, w[j].m_NY) ||
                    !near(w[i].m_X0, w[i].m_Y0, w[j].m_X1, w[j].m_Y1))
                    continue;
                // w[j] leads into w[i]: one segment from j's start to i's end.
                KryWallSegment merged;
                merged.Init(w[j].Start(), w[i].End());
                const int cls = classOf(i);
                // The merged wall takes the lower of the two places and the higher one is erased.
                // Both belong to one class, so the three runs stay in order.
                w[std::min(i, j)] = merged;
                w.erase(w.begin() + std::ptrdiff_t(std::max(i, j)));
                // The count of the class must shrink with the list, or the borders between the
                // runs would shift. Regular walls have no count to correct. The outer loop then
                // starts again with fresh borders.
                if (cls == 1) --cell.m_LowWallCount;
                if (cls == 2) --cell.m_TempWallCount;
                changed = true;
            }
    }
}

}  // namespace

// Builds in a fixed order: bounds and grid, then the quads, the path, the walls, and last the
// objects. The caller's tiles are changed on the way, both moved and sorted. On a missing tileset,
// an empty list or a map too large it logs an error and returns early, with no result to tell the
// caller.
void KryRandomRuleSet::InitGeometry(KryDungeonBase* dungeon, std::vector<KryPlacedTile>& tiles, bool skipSerialized) {
    Vek::LogScope scope(Vek::kLogInfo, "KryRandomRuleSet::InitGeometry");
    if (!dungeon) return;
    const KryMapGenParams& params = dungeon->m_MapGenParams;
    Vek::Log(Vek::kLogInfo, "InitGeometry options - seed: %d, skip_serial_obj = %d", s32(params.m_Seed),
             skipSerialized ? 1 : 0);
    KryTileset* tileset = Vek::VekCast<KryTileset>(dungeon->m_Tileset.Get());
    if (!tileset) tileset = FindTileset();
    if (!tileset || tiles.empty()) {
        Vek::Log(Vek::kLogError, "KryRandomRuleSet::InitGeometry -> no tileset or no tiles");
        return;
    }
    tileset->SetBuildMod(params.m_BuildMod);
    Vek::RandomEngine channels(params.m_Seed);
    tileset->DrawChannelValues(channels, this);
    Vek::RandomEngine elements(params.m_Seed ^ kSeedMix);

    dungeon->m_VerticalScale = tileset->GetVerticalScale();
    for (u32 layer = 0; layer < kKryLayerCount; ++layer)
        dungeon->m_LayerTextures[layer] = tileset->GetLayerTexture(layer);
    dungeon->m_BackgroundTexture = tileset->GetBackgroundTexture();

    // The map's bounds, widened by 10 on every side; the origins move so
    // that the widened map starts at (0, 0).
    KryBounds map = tiles.front().m_Bounds;
    for (const KryPlacedTile& t : tiles) {
        map.m_MinX = std::min(map.m_MinX, t.m_Bounds.m_MinX);
        map.m_MinY = std::min(map.m_MinY, t.m_Bounds.m_MinY);
        map.m_MaxX = std::max(map.m_MaxX, t.m_Bounds.m_MaxX);
        map.m_MaxY = std::max(map.m_MaxY, t.m_Bounds.m_MaxY);
    }
    // With x from -190 to 810 the tiles move by 200 and the width is 1020, which gives 1020 / 400
    // + 1 = 3 columns.
    const s32 moveX = 10 - map.m_MinX, moveY = 10 - map.m_MinY;
    for (KryPlacedTile& t : tiles) {
        t.m_X += moveX;
        t.m_Y += moveY;
        t.m_Bounds = t.m_Bounds.Moved(moveX, moveY);
    }
    const s64 width = s64(map.m_MaxX) - map.m_MinX + 20, height = s64(map.m_MaxY) - map.m_MinY + 20;
    const s64 columns = width / 400 + 1;
    // The scaled height is capped before it becomes an integer, so the conversion stays in range;
    // a map that large is then refused by the grid limit below.
    const s64 rows = s64(std::min(f64(height) * dungeon->m_VerticalScale, 1e12)) / 400 + 1;
    Vek::Log(Vek::kLogInfo, "Map divided into %d x %d parts. Filling vertex buffers...", s32(columns), s32(rows));
    if (columns > KryDungeonBase::kMaxGridSide || rows > KryDungeonBase::kMaxGridSide ||
        !dungeon->CreateGrid(u32(columns), u32(rows))) {
        Vek::Log(Vek::kLogError, "KryRandomRuleSet::InitGeometry -> the map is too large (%lld x %lld parts)",
                 static_cast<long long>(columns), static_cast<long long>(rows));
        return;
    }

    // Quads are appended to the cells in tile order, so tiles with a smaller y come first in every
    // list. The stable sort keeps tiles of equal y in the caller's order.
    std::stable_sort(tiles.begin(), tiles.end(),
                     [](const KryPlacedTile& a, const KryPlacedTile& b) { return a.m_Y < b.m_Y; });
    KryLevelGeometryBuilder builder(&elements, true, true, true, tileset);
    // The six filter colours, opaque white.
    for (s32& color : builder.m_SpareBounds) color = s32(0xFFFFFFFFu);
    builder.m_GroupsEnabled = true;
    GeometryPass pass(dungeon, tileset);
    for (const KryPlacedTile& t : tiles) {
        // The builder is shared by all tiles, so its offset must be set before each template is
        // instantiated, and its quads are taken before the next tile.
        builder.m_OffsetX = t.m_X;
        builder.m_OffsetY = t.m_Y;
        t.m_Template->Instantiate(&builder, t.m_Function);
        pass.TakeRecords(builder);
    }
    builder.m_OffsetX = builder.m_OffsetY = 0;
    pass.PlaceSortedPieces();

    Vek::Log(Vek::kLogInfo, "Initializing path (%d path segments)", s32(builder.m_OutlineEdges[1].size()));
    pass.ForEachSegment(builder, 1, [&](s32 x0, s32 y0, s32 x1, s32 y1) { dungeon->AddPathSegment(x0, y0, x1, y1); });
    // Runs once all segments are in, since a node that looks like a plain link between two others
    // may still gain a third link from a later tile.
    SimplifyPath(dungeon->m_PathNodes);

    Vek::Log(Vek::kLogInfo, "Initializing walls (%d wall segments)", s32(builder.m_OutlineEdges[0].size()));
    Vek::Log(Vek::kLogInfo, "Initializing walls (%d low wall segments)", s32(builder.m_OutlineEdges[3].size()));
    pass.AddWalls(builder, 0, kKryWallRegular);
    pass.AddWalls(builder, 3, kKryWallLow);
    const f32 scale = dungeon->m_VerticalScale;
    // The inside tests of a column's centres share their crossings.
    std::vector<f32> centres(dungeon->m_GridHeight);
    // The builder's outlines are unscaled, so the centres are divided by the scale to match them.
    // Row 1 at scale 0.5 has its centre at 1.5 * 400 / 0.5 = 1200.
    for (u32 row = 0; row < dungeon->m_GridHeight; ++row) centres[row] = (f32(row) + 0.5f) * kKryCellSize / scale;
    for (u32 column = 0; column < dungeon->m_GridWidth; ++column) {
        const f32 x = (f32(column) + 0.5f) * kKryCellSize;
        const std::vector<bool> saved = builder.InsideAlongLine(x, centres, false);
        const std::vector<bool> onFloor = builder.InsideAlongLine(x, centres, true);
        for (u32 row = 0; row < dungeon->m_GridHeight; ++row) {
            KryDungCell& cell = dungeon->Cell(column, row);
            cell.m_SavedCenter = saved[row];
            cell.m_CenterOnFloor = onFloor[row];
        }
    }
    // Joined before the temporary walls are added, so those keep the segments they were given.
    for (u32 row = 0; row < dungeon->m_GridHeight; ++row)
        for (u32 column = 0; column < dungeon->m_GridWidth; ++column) CompactWalls(dungeon->Cell(column, row));
    pass.AddWalls(builder, 4, kKryWallTemporary);
    dungeon->FixCellFloorFlags();

    // With skipSerialized set, serializable objects are set aside in the dungeon's
    // m_RebuiltObjects instead of being inserted. An object that fails to insert costs a warning,
    // and the rest go on.
    for (auto& [obj, element] : builder.m_ElementObjects) {
        if (skipSerialized && (obj->m_Flags & kDungObjSerializable)) {
            dungeon->m_RebuiltObjects.emplace_back(obj);
            continue;
        }
        if (!dungeon->AddObject(obj, true))
            Vek::Log(Vek::kLogWarning, "Object from builder (%s) failed to insert", obj->GetClass()->GetName().c_str());
    }
    // A second loop, so that each object is notified only after all the others have had their
    // insertion. Those not in the grid are passed over.
    for (auto& [obj, element] : builder.m_ElementObjects)
        if (obj->IsInGrid()) obj->MapGenNotify(element, dungeon, -1);
    dungeon->m_RefPoints = std::move(builder.m_RefPoints);
    builder.Finish();
}
