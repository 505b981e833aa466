#include "game/dungeon/kry_level_geometry_builder.h"

#include "engine/core/root/log.h"
#include "game/dungeon/dungeon_hooks.h"
#include "game/dungeon/objects/kry_dung_obj.h"

#include <algorithm>
#include <utility>

KryLevelGeometryBuilder::KryLevelGeometryBuilder(Vek::RandomEngine* random, bool outlines, bool refPoints, bool quads,
                                                 Vek::Object* tileset)
    : m_Tileset(tileset),
      m_Random(random),
      m_OutlinesEnabled(outlines),
      m_QuadsEnabled(quads),
      m_RefPointsEnabled(refPoints) {}

KryLevelGeometryBuilder::~KryLevelGeometryBuilder() { Finish(); }

void KryLevelGeometryBuilder::AddQuad(u8 layer, const Vek::BasicVertex* quad) {
    if (!m_QuadsEnabled || !quad || layer >= kKryLayerCount) return;
    std::vector<Vek::BasicVertex>& out = m_LayerVertices[layer];
    Vek::BasicVertex v[4];
    for (u32 i = 0; i < 4; ++i) {
        v[i] = quad[i];
        v[i].m_X += f32(m_OffsetX);
        v[i].m_Y += f32(m_OffsetY);
    }
    if (m_Clip.IsNone()) {
        out.insert(out.end(), v, v + 4);
        return;
    }
    // The texture rates of the quad as given.
    const f32 wx = quad[1].m_X - quad[0].m_X, wy = quad[2].m_Y - quad[1].m_Y;
    const f32 dudx = wx != 0 ? (quad[1].m_U - quad[0].m_U) / wx : 0.0f;
    const f32 dvdy = wy != 0 ? (quad[2].m_V - quad[1].m_V) / wy : 0.0f;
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
    if (lt.m_X <= rt.m_X && lt.m_Y <= lb.m_Y) out.insert(out.end(), v, v + 4);
}

u16 KryLevelGeometryBuilder::AddOutlinePoint(Vek::Point2D_s32 point) {
    const s64 x = s64(point.m_X) + m_OffsetX, y = s64(point.m_Y) + m_OffsetY;
    for (size_t i = 0; i < m_OutlinePoints.size(); ++i) {
        const s64 dx = m_OutlinePoints[i].m_X - x, dy = m_OutlinePoints[i].m_Y - y;
        if (dx * dx + dy * dy < kMergeDistanceSq) return u16(i);
    }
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
    for (size_t k = 1; k <= edges; ++k) {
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
    m_Clip = r.IsNone() ? KryClipRect{0, 0, 0, 0} : r;
}

void KryLevelGeometryBuilder::BeginRect(s32 x0, s32 y0, s32 x1, s32 y1) {
    if (!m_GroupsEnabled) return;
    if (m_GroupNesting == 0) {
        KryQuadGroup g;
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

void KryLevelGeometryBuilder::RegisterElementObj(KryDungObj* obj, Vek::Object* element) {
    if (!obj) return;
    obj->AddRef();
    m_ElementObjects.emplace_back(obj, element);
}

void KryLevelGeometryBuilder::AddRefPoint(s32 x, s32 y, u8 direction) {
    if (!m_RefPointsEnabled) return;
    m_RefPoints.push_back({f32(x + m_OffsetX), f32(y + m_OffsetY), direction});
}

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
            if ((x > xa && x > xb) || (x < xa && x < xb) || xa == xb) continue;
            // A ray through a shared vertex counts once: at the vertex's x
            // only the edge that lies to its left counts.
            if (xb == x && !(xa < x)) continue;
            if (xa == x && !(xb < x)) continue;
            ys.push_back(((yb - ya) * (x - xa) + (xb - xa) * ya) / (xb - xa));
        }
    return ys;
}

bool KryLevelGeometryBuilder::IsInsideOutlines(f32 x, f32 y, bool withFunction4) const {
    u32 count = 0;
    for (f32 yc : CrossingsAt(x, withFunction4)) count += yc > y;
    return (count & 1) != 0;
}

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

void KryLevelGeometryBuilder::Finish() {
    for (auto& [obj, element] : m_ElementObjects) obj->Release();
    m_ElementObjects = {};
    m_QuadGroups = {};
    m_RefPoints = {};
    for (auto& edges : m_OutlineEdges) edges = {};
    m_OutlinePoints = {};
    for (auto& v : m_LayerVertices) v = {};
}
