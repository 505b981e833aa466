/*
 * Collects a level's geometry: AddQuad moves each quad by the current offset, clips it and stores
 * it in its layer, next to an optional polygon fitted to the sprite's outline that AppendShown
 * later gives in the rectangle's place. Both the rectangles and the fitted records are found by
 * quad number, so the two lists of a layer must stay in step. Outline polygons become edges
 * between shared point indices, which the inside tests then cross with a vertical ray. The offset
 * and the clip rectangle are shared state that applies to what is added afterwards, so they have
 * to be set first. Object references taken on registration are held until Finish, which the
 * destructor also runs.
 */
#include "game/dungeon/kry_level_geometry_builder.h"

#include "engine/core/root/convex_clip.h"
#include "engine/core/root/log.h"
#include "game/dungeon/dungeon_hooks.h"
#include "game/dungeon/objects/kry_dung_obj.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

KryLevelGeometryBuilder::KryLevelGeometryBuilder(Vek::RandomEngine* random, bool outlines, bool refPoints, bool quads,
                                                 Vek::Object* tileset)
    : m_Tileset(tileset),
      m_Random(random),
      m_OutlinesEnabled(outlines),
      m_QuadsEnabled(quads),
      m_RefPointsEnabled(refPoints) {}

KryLevelGeometryBuilder::~KryLevelGeometryBuilder() { Finish(); }

namespace {

// A convex polygon of vertices, its positions, texture coordinates and
// colour interpolated along its edges.
using VertexPolygon = Vek::ConvexPolygon<Vek::BasicVertex, 16>;

// Keeps the part where the vertex's coordinate (x when onX, else y) times
// sign is at most limit times sign.
void ClipPolygon(VertexPolygon& p, bool onX, f32 sign, f32 limit) {
    // With sign -1 and limit 10, x = 4 gives 6 and lies outside, while x = 15 gives -5 and is
    // kept; sign 1 keeps the other side.
    Vek::ClipConvex(
        p, [&](const Vek::BasicVertex& v) { return ((onX ? v.m_X : v.m_Y) - limit) * sign; },
        [&](const Vek::BasicVertex& a, const Vek::BasicVertex& b, f32 t) {
            // Fields not set below, whatever else the vertex holds, come from a unchanged.
            Vek::BasicVertex c = a;
            c.m_X = a.m_X + t * (b.m_X - a.m_X);
            c.m_Y = a.m_Y + t * (b.m_Y - a.m_Y);
            c.m_U = a.m_U + t * (b.m_U - a.m_U);
            c.m_V = a.m_V + t * (b.m_V - a.m_V);
            // Interpolation may round to just beside the limit; setting the coordinate puts the
            // cut exactly on the clip line.
            if (onX) c.m_X = limit;
            else c.m_Y = limit;
            return c;
        });
}

// The corners of one quad of a cut polygon, drawn as the triangles
// (0, 1, 2) and (2, 3, 0); a triangle repeats its third corner.
using QuadCorners = std::array<u32, 4>;

// The quads of one cut of a polygon of up to 16 points.
struct PolygonCut {
    // Add checks no bound: 16 points need 14 triangles, two to a quad, so a fan or strip fills at
    // most 7 entries.
    std::array<QuadCorners, 8> m_Quads{};
    u32 m_Count = 0;
    void Add(u32 a, u32 b, u32 c, u32 d) { m_Quads[m_Count++] = {a, b, c, d}; }
};

// A fan of quads from point `first`, or a strip zig-zagging between the
// two chains that start at `first` and `first - 1`.
PolygonCut CutFrom(u32 n, u32 first, bool strip) {
    PolygonCut cut;
    const auto at = [&](u32 i) { return (first + i) % n; };
    if (!strip) {
        // Five points from 0 give (0, 1, 2, 3) and (0, 3, 4, 4): when the triangles are odd in
        // number, the min repeats the last point and makes the final quad a single triangle.
        for (u32 i = 1; i + 1 < n; i += 2) cut.Add(at(0), at(i), at(i + 1), at(std::min(i + 2, n - 1)));
        return cut;
    }
    u32 k = 0;
    // Works inwards from both ends: six points from 0 give (0, 1, 4, 5) and (1, 2, 3, 4). With
    // five, (0, 1, 3, 4) leaves three points, which the line after the loop adds as the triangle
    // (1, 2, 3, 3).
    for (; n - 1 - k >= k + 3; ++k) cut.Add(at(k), at(k + 1), at(n - 2 - k), at(n - 1 - k));
    if (n - 1 - k == k + 2) cut.Add(at(k), at(k + 1), at(k + 2), at(k + 2));
    return cut;
}

// A convex polygon cut into quads whose inner edges are the shortest (in
// x plus y) of every fan and strip: the rasteriser shades the blocks an
// edge crosses once for each side, so shorter edges shade fewer fragments
// for the same pixels. An equal cut keeps the fan from the first point.
PolygonCut CutIntoQuads(const VertexPolygon& p) {
    static_assert(VertexPolygon::kCapacity <= 16, "a cut holds the quads of up to 16 points");
    const u32 n = p.m_Count;
    // A polygon clipped down to nothing gives an empty cut, which AddQuad records as zero
    // vertices, so AppendShown draws nothing for it.
    if (n < 3) return {};
    f32 edge[16][16];
    for (u32 a = 0; a < n; ++a)
        for (u32 b = 0; b < n; ++b)
            edge[a][b] = std::fabs(p.m_P[a].m_X - p.m_P[b].m_X) + std::fabs(p.m_P[a].m_Y - p.m_P[b].m_Y);
    // The edges of all triangles; the polygon's own sides count alike in every cut.
    const auto length = [&](const PolygonCut& cut) {
        // Each inner edge belongs to two triangles and is summed twice, each side of the polygon
        // once, so the difference between two cuts comes from their inner edges alone.
        f32 sum = 0;
        for (u32 i = 0; i < cut.m_Count; ++i) {
            const QuadCorners& q = cut.m_Quads[i];
            sum += edge[q[0]][q[1]] + edge[q[1]][q[2]] + edge[q[2]][q[0]];
            if (q[3] != q[2]) sum += edge[q[2]][q[3]] + edge[q[3]][q[0]] + edge[q[0]][q[2]];
        }
        return sum;
    };
    PolygonCut best = CutFrom(n, 0, false);
    f32 bestLength = length(best);
    // The fan from point 0 is already the best so far, so fans start at 1 and strips at 0.
    for (bool strip : {false, true})
        for (u32 first = strip ? 0 : 1; first < n; ++first) {
            const PolygonCut cut = CutFrom(n, first, strip);
            const f32 l = length(cut);
            // The small margin keeps rounding differences between equally long cuts from changing
            // the choice.
            if (l < bestLength - 1e-3f) {
                best = cut;
                bestLength = l;
            }
        }
    return best;
}

}  // namespace

// Stores the rectangle through AddRectQuad, then pushes one record at the same quad number. An
// outline that is missing or has too many points leaves the default record, which shows the whole
// rectangle.
void KryLevelGeometryBuilder::AddQuad(u8 layer, const Vek::BasicVertex* quad, const Vek::SpriteOutline* outline) {
    if (!m_QuadsEnabled || !quad || layer >= kKryLayerCount) return;
    std::vector<FittedQuad>& fitted = m_FittedQuads[layer];
    std::vector<Vek::BasicVertex>& fittedVertices = m_FittedVertices[layer];
    // The lists follow the layer's vertices, which the map builder empties.
    const size_t quads = m_LayerVertices[layer].size() / 4;
    // More records than quads means the layer was emptied or shortened since, so the records no
    // longer match and are dropped; quads still in the layer are then shown as plain rectangles.
    if (fitted.size() > quads) {
        fitted.clear();
        fittedVertices.clear();
    }
    // Quads put into the layer without a record get default ones here, so the next record lands on
    // its own quad's number.
    fitted.resize(quads);
    // A quad clipped away adds no vertices and must add no record either, or all later records
    // would belong to the wrong quads.
    if (!AddRectQuad(layer, quad)) return;
    FittedQuad record;
    if (outline && outline->m_Count <= Vek::SpriteOutline::kMaxPoints) {
        // The outline's points on the quad as given: its sides run along
        // (top-left -> top-right) and (top-left -> bottom-left).
        VertexPolygon p;
        const Vek::BasicVertex &o = quad[0], &across = quad[1], &down = quad[3];
        for (u32 i = 0; i < outline->m_Count; ++i) {
            const f32 s = outline->m_S[i], t = outline->m_T[i];
            Vek::BasicVertex& v = p.m_P[p.m_Count++];
            // Only three corners are read, so the quad is taken as a parallelogram. On a quad 64
            // wide and 32 tall at the origin, s = 0.5 and t = 0.25 give (32, 8) before the offset.
            v = o;
            v.m_X = o.m_X + s * (across.m_X - o.m_X) + t * (down.m_X - o.m_X) + f32(m_OffsetX);
            v.m_Y = o.m_Y + s * (across.m_Y - o.m_Y) + t * (down.m_Y - o.m_Y) + f32(m_OffsetY);
            v.m_U = o.m_U + s * (across.m_U - o.m_U) + t * (down.m_U - o.m_U);
            v.m_V = o.m_V + s * (across.m_V - o.m_V) + t * (down.m_V - o.m_V);
        }
        // The clip rectangle is compared with coordinates that already include the offset, as in
        // AddRectQuad, so both shapes are cut at the same lines.
        if (!m_Clip.IsNone()) {
            ClipPolygon(p, true, -1, f32(m_Clip.m_X0));
            ClipPolygon(p, true, 1, f32(m_Clip.m_X1));
            ClipPolygon(p, false, -1, f32(m_Clip.m_Y0));
            ClipPolygon(p, false, 1, f32(m_Clip.m_Y1));
        }
        record.m_First = u32(fittedVertices.size());
        const PolygonCut cut = CutIntoQuads(p);
        for (u32 i = 0; i < cut.m_Count; ++i)
            for (u32 k : cut.m_Quads[i]) fittedVertices.push_back(p.m_P[k]);
        record.m_Count = u32(fittedVertices.size()) - record.m_First;
    }
    fitted.push_back(record);
}

// Takes vertex counts, not quad numbers, and first must be a multiple of 4: 8 to 16 gives quads 2
// and 3. An end past the layer is cut back to its size.
void KryLevelGeometryBuilder::AppendShown(u8 layer, u32 first, u32 end, std::vector<Vek::BasicVertex>& out) const {
    if (layer >= kKryLayerCount) return;
    const std::vector<Vek::BasicVertex>& v = m_LayerVertices[layer];
    end = std::min<u32>(end, u32(v.size()));
    const std::vector<FittedQuad>& fitted = m_FittedQuads[layer];
    const std::vector<Vek::BasicVertex>& fittedVertices = m_FittedVertices[layer];
    for (u32 at = first; at + 4 <= end; at += 4) {
        const size_t q = at / 4;
        // A count of zero passes this test and appends nothing, unlike kNotFitted, which falls
        // through to the rectangle.
        if (q < fitted.size() && fitted[q].m_Count != kNotFitted &&
            size_t(fitted[q].m_First) + fitted[q].m_Count <= fittedVertices.size()) {
            const auto from = fittedVertices.begin() + fitted[q].m_First;
            out.insert(out.end(), from, from + fitted[q].m_Count);
        } else {
            out.insert(out.end(), v.begin() + at, v.begin() + at + 4);
        }
    }
}

// Without a clip rectangle the four corners go in as given, whatever their shape. Clipping treats
// the quad as an axis-aligned rectangle and may store its corners in another order.
bool KryLevelGeometryBuilder::AddRectQuad(u8 layer, const Vek::BasicVertex* quad) {
    std::vector<Vek::BasicVertex>& out = m_LayerVertices[layer];
    Vek::BasicVertex v[4];
    for (u32 i = 0; i < 4; ++i) {
        v[i] = quad[i];
        v[i].m_X += f32(m_OffsetX);
        v[i].m_Y += f32(m_OffsetY);
    }
    if (m_Clip.IsNone()) {
        out.insert(out.end(), v, v + 4);
        return true;
    }
    // The texture rates of the quad as given.
    const f32 wx = quad[1].m_X - quad[0].m_X, wy = quad[2].m_Y - quad[1].m_Y;
    // Rates keep their sign, so they still hold for a mirrored quad after the swaps below. A quad
    // without width or height gets rate 0 instead of a division by zero.
    const f32 dudx = wx != 0 ? (quad[1].m_U - quad[0].m_U) / wx : 0.0f;
    const f32 dvdy = wy != 0 ? (quad[2].m_V - quad[1].m_V) / wy : 0.0f;
    // The clipping below needs the left corners in v[0] and v[3] and the top ones in v[0] and
    // v[1]; whole vertices are swapped, so texture coordinates stay with their corners.
    if (v[0].m_X > v[1].m_X) {
        std::swap(v[0], v[1]);
        std::swap(v[3], v[2]);
    }
    if (v[0].m_Y > v[3].m_Y) {
        std::swap(v[0], v[3]);
        std::swap(v[1], v[2]);
    }
    Vek::BasicVertex &lt = v[0], &rt = v[1], &rb = v[2], &lb = v[3];
    const f32 minX = f32(m_Clip.m_X0), minY = f32(m_Clip.m_Y0), maxX = f32(m_Clip.m_X1), maxY = f32(m_Clip.m_Y1);
    // For a quad from x 0 to 40 with u from 0 to 1, a limit of 10 moves the left u by 10 * 0.025
    // to 0.25. The texture coordinate must change before the position it is worked out from.
    if (lt.m_X < minX)
        for (Vek::BasicVertex* c : {&lt, &lb}) {
            c->m_U += (minX - c->m_X) * dudx;
            c->m_X = minX;
        }
    if (rt.m_X > maxX)
        for (Vek::BasicVertex* c : {&rt, &rb}) {
            c->m_U += (maxX - c->m_X) * dudx;
            c->m_X = maxX;
        }
    if (lt.m_Y < minY)
        for (Vek::BasicVertex* c : {&lt, &rt}) {
            c->m_V += (minY - c->m_Y) * dvdy;
            c->m_Y = minY;
        }
    if (rb.m_Y > maxY)
        for (Vek::BasicVertex* c : {&rb, &lb}) {
            c->m_V += (maxY - c->m_Y) * dvdy;
            c->m_Y = maxY;
        }
    // A quad wholly outside ends up inverted: 0 to 10 against a minimum of 20 becomes left 20,
    // right 10. One that just touches the limit keeps zero width and is still added.
    if (!(lt.m_X <= rt.m_X && lt.m_Y <= lb.m_Y)) return false;
    out.insert(out.end(), v, v + 4);
    return true;
}

// Takes the first point in the list that is near enough, not the nearest. The distance must be
// under 10: an offset of (6, 7) merges, (6, 8) makes a new point. The sums are 64-bit so that
// adding the offset cannot overflow.
u16 KryLevelGeometryBuilder::AddOutlinePoint(Vek::Point2D_s32 point) {
    const s64 x = s64(point.m_X) + m_OffsetX, y = s64(point.m_Y) + m_OffsetY;
    for (size_t i = 0; i < m_OutlinePoints.size(); ++i) {
        const s64 dx = m_OutlinePoints[i].m_X - x, dy = m_OutlinePoints[i].m_Y - y;
        if (dx * dx + dy * dy < kMergeDistanceSq) return u16(i);
    }
    // The last index handed out is 0xFFFE, so kNoPoint can't be mistaken for a real point.
    if (m_OutlinePoints.size() >= kNoPoint) {
        Vek::Log(Vek::kLogError, "KryLevelGeometryBuilder::AddOutlinePoint -> too many outline points");
        return kNoPoint;
    }
    m_OutlinePoints.emplace_back(s32(x), s32(y));
    return u16(m_OutlinePoints.size() - 1);
}

void KryLevelGeometryBuilder::AddOutline(const std::vector<Vek::Point2D_s32>& points, u8 function, bool closed) {
    if (!m_OutlinesEnabled || points.size() < 2 || function >= kGeomFunctionCount) return;
    const size_t n = points.size(), edges = closed ? n : n - 1;
    // For a closed polygon the last round wraps to point 0: three points give the edges 0-1, 1-2
    // and 2-0, while an open one stops after 1-2.
    for (size_t k = 1; k <= edges; ++k) {
        // The end is added before the start, which decides the order of new indices and can decide
        // which point a close neighbour merges into.
        const u16 end = AddOutlinePoint(points[k % n]);
        const u16 start = AddOutlinePoint(points[k - 1]);
        if (start == kNoPoint || end == kNoPoint) continue;
        m_OutlineEdges[function].push_back({start, end});
    }
}

void KryLevelGeometryBuilder::ClipTo(const KryClipRect& rect) {
    if (m_Clip.IsNone()) {
        m_Clip = rect;
        return;
    }
    if (rect.IsNone()) return;
    KryClipRect r{std::max(m_Clip.m_X0, rect.m_X0), std::max(m_Clip.m_Y0, rect.m_Y0), std::min(m_Clip.m_X1, rect.m_X1),
                  std::min(m_Clip.m_Y1, rect.m_Y1)};
    // Rectangles that don't meet, such as 0 to 10 and 20 to 30, give a maximum below the minimum,
    // which would read as no clipping at all; an empty rectangle at the origin keeps clipping on.
    m_Clip = r.IsNone() ? KryClipRect{0, 0, 0, 0} : r;
}

void KryLevelGeometryBuilder::BeginRect(s32 x0, s32 y0, s32 x1, s32 y1) {
    if (!m_GroupsEnabled) return;
    if (m_GroupNesting == 0) {
        KryQuadGroup g;
        // Both ends start equal, so a group stays empty until the outermost EndRect sets its end.
        // Nested calls only count depth, and their quads fall into the outer group.
        for (u32 l = 0; l < kKryLayerCount; ++l) g.m_First[l] = g.m_End[l] = u32(m_LayerVertices[l].size());
        g.m_X0 = x0 + m_OffsetX;
        g.m_Y0 = y0 + m_OffsetY;
        g.m_X1 = x1 + m_OffsetX;
        g.m_Y1 = y1 + m_OffsetY;
        m_QuadGroups.push_back(g);
    }
    ++m_GroupNesting;
}

void KryLevelGeometryBuilder::EndRect() {
    if (!m_GroupsEnabled || m_GroupNesting <= 0) return;
    if (--m_GroupNesting == 0 && !m_QuadGroups.empty())
        for (u32 l = 0; l < kKryLayerCount; ++l) m_QuadGroups.back().m_End[l] = u32(m_LayerVertices[l].size());
}

// Each registration takes its own reference, even for an object already listed. Finish releases
// just the entries still in the list, so code that moves the list out takes over those references.
void KryLevelGeometryBuilder::RegisterElementObj(KryDungObj* obj, Vek::Object* element) {
    if (!obj) return;
    obj->AddRef();
    m_ElementObjects.emplace_back(obj, element);
}

void KryLevelGeometryBuilder::AddRefPoint(s32 x, s32 y, u8 direction) {
    if (!m_RefPointsEnabled) return;
    m_RefPoints.push_back({f32(x + m_OffsetX), f32(y + m_OffsetY), direction});
}

// The hook fills in both dimensions; if it is not set, fails or gives a zero second dimension, the
// scale is 1 too.
f32 KryLevelGeometryBuilder::GetVerticalScale() const {
    s32 dx = 0, dy = 0;
    auto dims = KryGetDungeonHooks().m_GetTilesetDimensions;
    if (!m_Tileset || !dims || !dims(m_Tileset, dx, dy) || dy == 0) return 1.0f;
    return f32(dx) / f32(dy);
}

std::vector<f32> KryLevelGeometryBuilder::CrossingsAt(f32 x, bool withFunction4) const {
    std::vector<f32> ys;
    const u8 functions[3] = {0, 3, 4};
    for (u32 f = 0; f < (withFunction4 ? 3u : 2u); ++f)
        for (const KryOutlineEdge& e : m_OutlineEdges[functions[f]]) {
            if (e.m_Start >= m_OutlinePoints.size() || e.m_End >= m_OutlinePoints.size()) continue;
            const f32 xa = f32(m_OutlinePoints[e.m_Start].m_X), ya = f32(m_OutlinePoints[e.m_Start].m_Y);
            const f32 xb = f32(m_OutlinePoints[e.m_End].m_X), yb = f32(m_OutlinePoints[e.m_End].m_Y);
            // Vertical edges are left out, as they have no single y at x and would divide by zero
            // below; this also drops edges whose two ends merged into one point.
            if ((x > xa && x > xb) || (x < xa && x < xb) || xa == xb) continue;
            // A ray through a shared vertex counts once: at the vertex's x
            // only the edge that lies to its left counts.
            if (xb == x && !(xa < x)) continue;
            if (xa == x && !(xb < x)) continue;
            ys.push_back(((yb - ya) * (x - xa) + (xb - xa) * ya) / (xb - xa));
        }
    return ys;
}

// With crossings at y 10 and 30, a point at 20 has one beyond it and is inside, while one at 5 has
// two and is outside. A crossing exactly at y does not count.
bool KryLevelGeometryBuilder::IsInsideOutlines(f32 x, f32 y, bool withFunction4) const {
    u32 count = 0;
    for (f32 yc : CrossingsAt(x, withFunction4)) count += yc > y;
    return (count & 1) != 0;
}

// Finds the crossings once and looks each y up by binary search, so ys may be in any order and the
// answers follow it. upper_bound skips crossings equal to y, which matches the strict comparison
// in IsInsideOutlines.
std::vector<bool> KryLevelGeometryBuilder::InsideAlongLine(f32 x, const std::vector<f32>& ys, bool withFunction4) const {
    std::vector<f32> crossings = CrossingsAt(x, withFunction4);
    std::sort(crossings.begin(), crossings.end());
    std::vector<bool> inside;
    inside.reserve(ys.size());
    for (f32 y : ys) {
        const size_t below = size_t(crossings.end() - std::upper_bound(crossings.begin(), crossings.end(), y));
        inside.push_back((below & 1) != 0);
    }
    return inside;
}

// Can run again without harm, since the object list is emptied after its references are released.
// The offset, clip rectangle, nesting count and enable flags keep their values.
void KryLevelGeometryBuilder::Finish() {
    for (auto& [obj, element] : m_ElementObjects) obj->Release();
    m_ElementObjects = {};
    m_QuadGroups = {};
    m_RefPoints = {};
    for (auto& edges : m_OutlineEdges) edges = {};
    m_OutlinePoints = {};
    for (auto& v : m_LayerVertices) v = {};
    for (auto& f : m_FittedQuads) f = {};
    for (auto& f : m_FittedVertices) f = {};
}
