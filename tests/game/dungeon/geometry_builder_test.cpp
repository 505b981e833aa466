/*
 * Drives KryLevelGeometryBuilder by hand and reads its public vectors back: outline points and
 * edges, quads by layer, quad groups and reference points. The three booleans of the constructor
 * turn on outlines, reference points and quads in that order, and a call whose switch is off
 * leaves its vector empty. Coordinates go in relative to m_OffsetX and m_OffsetY and are stored
 * with the offset added, while clip rectangles are given in the offset space. Builders are local
 * to their test; the dungeon hooks are shared state, so the last test saves and restores them.
 */
#include "game/dungeon/kry_level_geometry_builder.h"
#include "tests/game/dungeon/dungeon_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

using P = Vek::Point2D_s32;

// An axis-aligned quad from (x0, y0) to (x1, y1) with texture u 0..1, v 0..1.
void Quad(Vek::BasicVertex q[4], f32 x0, f32 y0, f32 x1, f32 y1) {
    // The corners run round the quad from (x0, y0), so 0 and 2 are opposite. Passing x0 > x1 or y0
    // > y1 gives a mirrored quad, as u and v still start at 0 on the first corner.
    q[0] = {x0, y0, 0, 0xffffffffu, 0, 0};
    q[1] = {x1, y0, 0, 0xffffffffu, 1, 0};
    q[2] = {x1, y1, 0, 0xffffffffu, 1, 1};
    q[3] = {x0, y1, 0, 0xffffffffu, 0, 1};
}

TEST(GeometryBuilder, OutlinePointsMergeWithinTenUnits) {
    KryLevelGeometryBuilder b(nullptr, true, false, false, nullptr);
    EXPECT_EQ(b.AddOutlinePoint(P(100, 100)), 0);
    EXPECT_EQ(b.AddOutlinePoint(P(109, 100)), 0);
    // The limit is exclusive: 9 units away merged above, exactly 10 makes a new point.
    EXPECT_EQ(b.AddOutlinePoint(P(110, 100)), 1);
    // Both stored points are within reach, about 8.5 and 7.2 units away. The earlier one is
    // returned, not the nearer one.
    EXPECT_EQ(b.AddOutlinePoint(P(106, 106)), 0);
    b.m_OffsetX = 50;
    // The offset is applied before the comparison: 60 + 50 = 110 finds point 1.
    EXPECT_EQ(b.AddOutlinePoint(P(60, 100)), 1);
    EXPECT_EQ(b.m_OutlinePoints.size(), 2u);
}

TEST(GeometryBuilder, OutlinesGiveEdgesPerFunction) {
    KryLevelGeometryBuilder b(nullptr, true, false, false, nullptr);
    const std::vector<P> tri = {P(0, 0), P(100, 0), P(100, 100)};
    // Left open, three points give two edges; closed, as for function 3 below, they give a third
    // from the last point back to the first.
    b.AddOutline(tri, 1, false);
    ASSERT_EQ(b.m_OutlineEdges[1].size(), 2u);
    // Each edge adds its end point before its start point.
    EXPECT_EQ(b.m_OutlinePoints[0], P(100, 0));
    EXPECT_EQ(b.m_OutlinePoints[1], P(0, 0));
    EXPECT_EQ(b.m_OutlineEdges[1][0].m_Start, 1);
    EXPECT_EQ(b.m_OutlineEdges[1][0].m_End, 0);
    // Points are shared between functions, so this outline reuses the indices 0 to 2. Its closing
    // edge runs from (100, 100), index 2, to (0, 0), index 1.
    b.AddOutline(tri, 3, true);
    EXPECT_EQ(b.m_OutlineEdges[3].size(), 3u);
    EXPECT_EQ(b.m_OutlineEdges[3][2].m_Start, 2);
    EXPECT_EQ(b.m_OutlineEdges[3][2].m_End, 1);
    // A single point has no edge to give even when closed, and an outline for function 5 must not
    // end up under function 0.
    b.AddOutline({P(5, 5)}, 0, true);
    b.AddOutline(tri, 5, true);
    EXPECT_TRUE(b.m_OutlineEdges[0].empty());
    KryLevelGeometryBuilder off(nullptr, false, false, false, nullptr);
    off.AddOutline(tri, 0, true);
    EXPECT_TRUE(off.m_OutlineEdges[0].empty());
}

TEST(GeometryBuilder, QuadsAreOffsetAndClipped) {
    KryLevelGeometryBuilder b(nullptr, false, false, true, nullptr);
    b.m_OffsetX = 1000;
    b.m_OffsetY = 2000;
    Vek::BasicVertex q[4];
    Quad(q, 0, 0, 100, 50);
    b.AddQuad(2, q);
    ASSERT_EQ(b.m_LayerVertices[2].size(), 4u);
    EXPECT_EQ(b.m_LayerVertices[2][2].m_X, 1100);
    EXPECT_EQ(b.m_LayerVertices[2][2].m_Y, 2050);
    // Mirrored without a clip rectangle: appended as given.
    Quad(q, 100, 0, 0, 50);
    b.AddQuad(3, q);
    EXPECT_EQ(b.m_LayerVertices[3][0].m_X, 1100);
    EXPECT_EQ(b.m_LayerVertices[3][0].m_U, 0);
    b.AddQuad(9, q);
    // Clipped to x 1050..: the inner half with u cut at the same fraction.
    b.ClipTo({1050, 0, 5000, 5000});
    Quad(q, 0, 0, 100, 50);
    b.AddQuad(4, q);
    ASSERT_EQ(b.m_LayerVertices[4].size(), 4u);
    const std::vector<Vek::BasicVertex>& v = b.m_LayerVertices[4];
    EXPECT_EQ(v[0].m_X, 1050);
    // The quad spans x 1000 to 1100 after the offset, so the cut at 1050 gives u = 50 / 100.
    EXPECT_FLOAT_EQ(v[0].m_U, 0.5f);
    EXPECT_EQ(v[3].m_X, 1050);
    EXPECT_FLOAT_EQ(v[3].m_U, 0.5f);
    EXPECT_EQ(v[1].m_X, 1100);
    EXPECT_EQ(v[1].m_U, 1);
    // A mirrored quad is reordered left-top, right-top, right-bottom, left-bottom.
    Quad(q, 100, 50, 0, 0);
    b.AddQuad(5, q);
    ASSERT_EQ(b.m_LayerVertices[5].size(), 4u);
    const std::vector<Vek::BasicVertex>& m = b.m_LayerVertices[5];
    EXPECT_EQ(m[0].m_X, 1050);
    EXPECT_EQ(m[0].m_Y, 2000);
    EXPECT_EQ(m[2].m_X, 1100);
    EXPECT_EQ(m[2].m_Y, 2050);
    EXPECT_FLOAT_EQ(m[0].m_U, 0.5f);
    // Entirely outside: nothing.
    Quad(q, -500, 0, -400, 50);
    // With the offset this lies at x 500 to 600, left of the clip edge at 1050.
    b.AddQuad(6, q);
    EXPECT_TRUE(b.m_LayerVertices[6].empty());
    // Clip in y cuts v.
    b.ClipTo({0, 2010, 5000, 2030});
    // The clip at x 1050 is still in force, because ClipTo narrows the old rectangle. Starting at
    // 60 keeps the quad to its right, so v alone is cut: 10 / 50 = 0.2 and 30 / 50 = 0.6.
    Quad(q, 60, 0, 100, 50);
    b.AddQuad(7, q);
    ASSERT_EQ(b.m_LayerVertices[7].size(), 4u);
    EXPECT_FLOAT_EQ(b.m_LayerVertices[7][0].m_V, 0.2f);
    EXPECT_FLOAT_EQ(b.m_LayerVertices[7][2].m_V, 0.6f);
    KryLevelGeometryBuilder off(nullptr, false, false, false, nullptr);
    off.AddQuad(0, q);
    EXPECT_TRUE(off.m_LayerVertices[0].empty());
}

// A floor tile's octagon (a diamond with the margin a bilinear sample
// reaches) on its 128x64 quad is cut into triangles that cover it once, with
// inner edges shorter than a fan's from its first point: the rasteriser
// shades the blocks along every edge once for each side.
TEST(GeometryBuilder, FittedPiecesAreCutAlongShortEdges) {
    Vek::SpriteOutline o;
    const f32 s[] = {53, 75, 128, 128, 77, 51, 0, 0}, t[] = {0, 0, 26.5f, 38.5f, 64, 64, 38.5f, 26.5f};
    // The outline is stored as fractions of the quad, not in pixels.
    for (u32 i = 0; i < 8; ++i) {
        o.m_S[i] = s[i] / 128;
        o.m_T[i] = t[i] / 64;
    }
    o.m_Count = 8;
    // Edge lengths are measured as |dx| + |dy| throughout, so the perimeter, the fan and the
    // builder's cut can be compared.
    const auto l1 = [](const Vek::BasicVertex& a, const Vek::BasicVertex& b) {
        return std::fabs(a.m_X - b.m_X) + std::fabs(a.m_Y - b.m_Y);
    };
    f32 perimeter = 0, fanInner = 0, area = 0;
    for (u32 i = 0; i < 8; ++i) {
        const u32 j = (i + 1) % 8;
        perimeter += std::fabs(s[i] - s[j]) + std::fabs(t[i] - t[j]);
        area += (s[i] * t[j] - s[j] * t[i]) / 2;
        // A fan from point 0 has five inner edges, to points 2 to 6; points 1 and 7 are joined to
        // it by the polygon's own sides.
        if (i >= 2 && i <= 6) fanInner += std::fabs(s[0] - s[i]) + std::fabs(t[0] - t[i]);
    }
    KryLevelGeometryBuilder b(nullptr, false, false, true, nullptr);
    Vek::BasicVertex q[4];
    Quad(q, 0, 0, 128, 64);
    b.AddQuad(1, q, &o);
    std::vector<Vek::BasicVertex> v;
    b.AppendShown(1, 0, 4, v);
    // Eight corners make six triangles, packed two to a quad: 3 * 4 = 12 vertices.
    ASSERT_EQ(v.size(), 12u);
    f32 edges = 0, covered = 0;
    for (size_t k = 0; k < v.size(); k += 4)
        for (const auto& tri : {std::array<size_t, 3>{0, 1, 2}, std::array<size_t, 3>{2, 3, 0}}) {
            const Vek::BasicVertex &a = v[k + tri[0]], &m = v[k + tri[1]], &n = v[k + tri[2]];
            // Twice the signed area. A flat or reversed triangle fails the check, and with all of
            // them positive the sum can match the polygon's area only if none is missing or
            // doubled.
            const f32 twice = (m.m_X - a.m_X) * (n.m_Y - a.m_Y) - (n.m_X - a.m_X) * (m.m_Y - a.m_Y);
            EXPECT_GT(twice, 0) << "quad " << k / 4 << " turns the polygon's way";
            covered += twice / 2;
            edges += l1(a, m) + l1(m, n) + l1(n, a);
            // Texture coordinates follow the positions.
            for (const Vek::BasicVertex* c : {&a, &m, &n}) {
                EXPECT_FLOAT_EQ(c->m_U, c->m_X / 128);
                EXPECT_FLOAT_EQ(c->m_V, c->m_Y / 64);
            }
        }
    EXPECT_NEAR(covered, area, 0.01f);
    // Summing over triangles counts the polygon's sides once and the inner edges twice.
    const f32 inner = (edges - perimeter) / 2;
    EXPECT_LT(inner, 0.9f * fanInner) << inner << " against the fan's " << fanInner;
    // A rectangle's outline stays one quad from its first corner.
    Vek::SpriteOutline r;
    const f32 rs[] = {0, 1, 1, 0}, rt[] = {0, 0, 1, 1};
    for (u32 i = 0; i < 4; ++i) {
        r.m_S[i] = rs[i];
        r.m_T[i] = rt[i];
    }
    r.m_Count = 4;
    KryLevelGeometryBuilder rb(nullptr, false, false, true, nullptr);
    rb.AddQuad(1, q, &r);
    std::vector<Vek::BasicVertex> rv;
    rb.AppendShown(1, 0, 4, rv);
    ASSERT_EQ(rv.size(), 4u);
    for (u32 i = 0; i < 4; ++i) {
        EXPECT_EQ(rv[i].m_X, q[i].m_X);
        EXPECT_EQ(rv[i].m_Y, q[i].m_Y);
    }
}

TEST(GeometryBuilder, ClipRectangles) {
    KryLevelGeometryBuilder b(nullptr, false, false, true, nullptr);
    EXPECT_TRUE(b.m_Clip.IsNone());
    b.ClipTo({0, 0, 100, 100});
    // Successive clips intersect: x becomes 50 to 100 and y 0 to 60.
    b.ClipTo({50, -10, 200, 60});
    EXPECT_EQ(b.m_Clip.m_X0, 50);
    EXPECT_EQ(b.m_Clip.m_Y0, 0);
    EXPECT_EQ(b.m_Clip.m_X1, 100);
    EXPECT_EQ(b.m_Clip.m_Y1, 60);
    // A rectangle with its right and bottom at -1 leaves the current clip alone.
    b.ClipTo({0, 0, -1, -1});
    EXPECT_EQ(b.m_Clip.m_X1, 100);
    // No overlap gives an empty clip, which must stay distinct from no clip at all, or the quad
    // below would be stored whole.
    b.ClipTo({500, 500, 600, 600});
    EXPECT_EQ(b.m_Clip.m_X0, 0);
    EXPECT_EQ(b.m_Clip.m_X1, 0);
    EXPECT_FALSE(b.m_Clip.IsNone());
    Vek::BasicVertex q[4];
    Quad(q, 10, 10, 20, 20);
    b.AddQuad(0, q);
    EXPECT_TRUE(b.m_LayerVertices[0].empty());
}

// Nested rectangles merge into the outermost group; groups are off until enabled.
TEST(GeometryBuilder, QuadGroups) {
    KryLevelGeometryBuilder b(nullptr, false, false, true, nullptr);
    Vek::BasicVertex q[4];
    Quad(q, 0, 0, 10, 10);
    b.BeginRect(0, 0, 10, 10);
    b.EndRect();
    EXPECT_TRUE(b.m_QuadGroups.empty());
    b.m_GroupsEnabled = true;
    // Added before the group opens, this quad takes vertices 0 to 3 of layer 1, so the group's
    // range there starts at 4.
    b.AddQuad(1, q);
    b.m_OffsetX = 400;
    b.BeginRect(0, 0, 100, 50);
    b.AddQuad(1, q);
    // The inner rectangle neither opens a second group nor changes the outer bounds. Three quads
    // in layer 1 between the outer calls give the range 4 to 16, end exclusive.
    b.BeginRect(5, 5, 6, 6);
    b.AddQuad(1, q);
    b.AddQuad(8, q);
    b.EndRect();
    b.AddQuad(1, q);
    b.EndRect();
    // One EndRect more than was begun; the nesting count must stay at 0.
    b.EndRect();
    ASSERT_EQ(b.m_QuadGroups.size(), 1u);
    const KryQuadGroup& g = b.m_QuadGroups[0];
    EXPECT_EQ(g.m_First[1], 4u);
    EXPECT_EQ(g.m_End[1], 16u);
    EXPECT_EQ(g.m_First[8], 0u);
    EXPECT_EQ(g.m_End[8], 4u);
    EXPECT_EQ(g.m_X0, 400);
    EXPECT_EQ(g.m_X1, 500);
    EXPECT_EQ(b.m_GroupNesting, 0);
}

// Even-odd on a vertical ray towards larger y over functions 0 and 3 (and 4
// on request); a ray through a vertex shared by two edges counts once.
TEST(GeometryBuilder, InsideTest) {
    KryLevelGeometryBuilder b(nullptr, true, false, false, nullptr);
    b.AddOutline({P(0, 0), P(1000, 0), P(1000, 1000), P(0, 1000)}, 0, true);
    b.AddOutline({P(2000, 0), P(3000, 0), P(3000, 1000), P(2000, 1000)}, 4, true);
    // An arrowhead with two vertices at x 4500, at y 500 and y 1000, so that rays at that x pass
    // exactly through them.
    b.AddOutline({P(4000, 0), P(4500, 500), P(5000, 0), P(4500, 1000)}, 3, true);
    struct Case {
        f32 m_X, m_Y;
        bool m_With4;
        bool m_Inside;
    };
    // From (4500, 700) the ray meets the vertex at y 1000, one crossing, so inside; from (4500,
    // 200) it meets both vertices, two crossings, so outside. (500, -10) crosses the square's top
    // and bottom and is outside too.
    const Case cases[] = {
        {500, 500, false, true},   {500, -10, false, false}, {1500, 500, false, false}, {2500, 500, false, false},
        {2500, 500, true, true},   {4500, 700, false, true}, {4500, 200, false, false}, {4250, 400, false, true},
        {500, 1010, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(b.IsInsideOutlines(c.m_X, c.m_Y, c.m_With4), c.m_Inside) << c.m_X << "," << c.m_Y;
}

bool Dimensions(Vek::Object*, s32& x, s32& y) {
    // The vertical scale is the width over the height: 64 / 40 = 1.6.
    x = 64;
    y = 40;
    return true;
}

TEST(GeometryBuilder, ObjectsReferencePointsAndScale) {
    KryDungeonHooks saved = KryGetDungeonHooks();
    KryGetDungeonHooks().m_GetTilesetDimensions = &Dimensions;
    Vek::RefPtr<Vek::Object> tileset(new Vek::Object("tilesets\\t.vek"));
    Vek::RefPtr<KryTest::TestObj> obj(new KryTest::TestObj);
    {
        KryLevelGeometryBuilder b(nullptr, false, true, false, tileset.Get());
        EXPECT_FLOAT_EQ(b.GetVerticalScale(), 1.6f);
        b.RegisterElementObj(obj.Get(), tileset.Get());
        b.RegisterElementObj(nullptr, tileset.Get());
        // One reference is held by obj and one by the builder; the null object adds nothing.
        EXPECT_EQ(obj->GetRefCount(), 2);
        b.m_OffsetX = 10;
        b.AddRefPoint(5, 6, 3);
        ASSERT_EQ(b.m_RefPoints.size(), 1u);
        EXPECT_EQ(b.m_RefPoints[0].m_X, 15);
        EXPECT_EQ(b.m_RefPoints[0].m_Direction, 3);
        b.Finish();
        EXPECT_EQ(obj->GetRefCount(), 1);
        EXPECT_TRUE(b.m_ElementObjects.empty());
        // Finish is not called again, so anything taken here has to be released by the builder's
        // destructor at the end of the scope.
        b.RegisterElementObj(obj.Get(), nullptr);
    }
    EXPECT_EQ(obj->GetRefCount(), 1);
    KryLevelGeometryBuilder none(nullptr, false, false, false, nullptr);
    // Without a tileset the scale falls back to 1.
    EXPECT_EQ(none.GetVerticalScale(), 1.0f);
    none.AddRefPoint(1, 1, 1);
    EXPECT_TRUE(none.m_RefPoints.empty());
    KryGetDungeonHooks() = saved;
}

}  // namespace
