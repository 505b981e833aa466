#include "game/dungeon/kry_ground_cache.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Rects = std::vector<Vek::ScreenRect>;

bool Inside(const Vek::ScreenRect& r, f32 x, f32 y) {
    return x >= f32(r.m_Left) && x < f32(r.m_Right) && y >= f32(r.m_Top) && y < f32(r.m_Bottom);
}

// Whether the point p lies within the convex polygon (points in order round it).
bool InPolygon(const std::vector<f32>& xs, const std::vector<f32>& ys, f32 px, f32 py) {
    bool pos = false, neg = false;
    for (size_t i = 0; i < xs.size(); ++i) {
        const size_t j = (i + 1) % xs.size();
        const f32 c = (xs[j] - xs[i]) * (py - ys[i]) - (ys[j] - ys[i]) * (px - xs[i]);
        pos = pos || c > 0, neg = neg || c < 0;
    }
    return !(pos && neg);
}

// The rectangles lie within the grid, on the cells' lines where they are
// not cut by the grid's edges, and never overlap.
void ExpectWellFormed(const Rects& rects, s32 left, s32 top, s32 right, s32 bottom) {
    for (size_t i = 0; i < rects.size(); ++i) {
        const Vek::ScreenRect& r = rects[i];
        EXPECT_TRUE(r.m_Left >= left && r.m_Right <= right && r.m_Top >= top && r.m_Bottom <= bottom);
        EXPECT_TRUE(r.m_Left < r.m_Right && r.m_Top < r.m_Bottom);
        EXPECT_TRUE(r.m_Left == left || r.m_Left % KryBlockCover::kBlock == 0);
        EXPECT_TRUE(r.m_Top == top || r.m_Top % KryBlockCover::kBand == 0);
        for (size_t j = i + 1; j < rects.size(); ++j) {
            const Vek::ScreenRect& o = rects[j];
            EXPECT_FALSE(r.m_Left < o.m_Right && o.m_Left < r.m_Right && r.m_Top < o.m_Bottom && o.m_Top < r.m_Bottom)
                << i << " overlaps " << j;
        }
    }
}

// Every pixel a polygon covers (its centre inside) lies in a rectangle, and
// the rectangles reach no further from it than a cell and the margin.
TEST(GroundCover, RectanglesHoldEveryPixelOfThePolygonsAndLittleMore) {
    struct Case {
        const char* name;
        std::vector<std::vector<f32>> xs, ys;
    };
    const std::vector<Case> cases = {
        {"diamond", {{100, 164, 100, 36}}, {{20, 52, 84, 52}}},
        {"two diamonds apart", {{100, 164, 100, 36}, {400, 464, 400, 336}}, {{20, 52, 84, 52}, {100, 132, 164, 132}}},
        {"a triangle (a quad with a repeated corner)", {{10.5f, 90.25f, 50, 50}}, {{7.5f, 20, 99.75f, 99.75f}}},
        {"past the grid's edges", {{-50, 700, 700, -50}}, {{-30, -30, 30, 30}}},
    };
    const s32 left = 2, top = 6, right = 638, bottom = 470;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KryBlockCover cover;
        cover.Reset(left, top, right, bottom);
        for (size_t p = 0; p < c.xs.size(); ++p) cover.AddConvex(c.xs[p].data(), c.ys[p].data(), 4, 1.5f);
        Rects rects;
        cover.Rects(rects);
        ExpectWellFormed(rects, left, top, right, bottom);
        for (s32 y = top; y < bottom; ++y)
            for (s32 x = left; x < right; ++x) {
                const f32 cx = f32(x) + 0.5f, cy = f32(y) + 0.5f;
                bool polygon = false, rect = false;
                for (size_t p = 0; p < c.xs.size(); ++p) polygon = polygon || InPolygon(c.xs[p], c.ys[p], cx, cy);
                for (const Vek::ScreenRect& r : rects) rect = rect || Inside(r, cx, cy);
                if (polygon) {
                    ASSERT_TRUE(rect) << x << "," << y;
                }
                if (!rect) continue;
                // A pixel of a rectangle is near one of the polygons.
                bool near = false;
                for (size_t p = 0; p < c.xs.size() && !near; ++p)
                    for (f32 dy = -f32(KryBlockCover::kBand) - 2; dy <= KryBlockCover::kBand + 2 && !near; dy += 1)
                        for (f32 dx = -f32(KryBlockCover::kBlock) - 2; dx <= KryBlockCover::kBlock + 2 && !near; dx += 1)
                            near = InPolygon(c.xs[p], c.ys[p], cx + dx, cy + dy);
                ASSERT_TRUE(near) << x << "," << y;
            }
    }
}

// Runs with the same ends in bands one under another join into one
// rectangle; the whole grid is one; nothing, or a polygon off the grid or
// with a point that is not a number, gives none.
TEST(GroundCover, RunsJoinDownTheBandsAndBadPolygonsMarkNothing) {
    KryBlockCover cover;
    cover.Reset(0, 0, 256, 256);
    const f32 xs[4] = {8, 40, 40, 8}, ys[4] = {8, 8, 120, 120};
    cover.AddConvex(xs, ys, 4, 1.0f);
    Rects rects;
    cover.Rects(rects);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].m_Left, 4);
    EXPECT_EQ(rects[0].m_Right, 44);
    EXPECT_EQ(rects[0].m_Top, 0);
    EXPECT_EQ(rects[0].m_Bottom, 128);

    cover.Reset(0, 0, 256, 256);
    cover.AddAll();
    cover.Rects(rects);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].m_Right, 256);
    EXPECT_EQ(rects[0].m_Bottom, 256);

    cover.Reset(0, 0, 256, 256);
    const f32 offX[4] = {300, 400, 400, 300}, offY[4] = {10, 10, 20, 20};
    cover.AddConvex(offX, offY, 4, 1.5f);
    const f32 nanX[4] = {10, NAN, 40, 10}, nanY[4] = {10, 10, 40, 40};
    cover.AddConvex(nanX, nanY, 4, 1.5f);
    cover.AddConvex(xs, ys, 0, 1.5f);
    cover.Rects(rects);
    EXPECT_TRUE(rects.empty());
}

}  // namespace
