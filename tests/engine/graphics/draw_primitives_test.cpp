/*
 * Checks the vertices that the primitive functions hand to the batch, without comparing pixels.
 * The fixture opens a frame on a 640 x 480 window; each test then draws a shape and takes its
 * vertices with Drawn(), four to a quad. The expected sizes count the latest shape alone, so
 * Drawn() has to be called between two shapes that are checked apart.
 */
#include "engine/graphics/batch.h"
#include "engine/graphics/draw_primitives.h"
#include "tests/engine/graphics/graphics_fixture.h"

#include <cmath>

namespace {

using namespace Vek;
using namespace Vek::Graphics;
using VekTest::WindowedSettings;

constexpr f32 kPi = 3.14159265358979f;

class Primitives : public VekTest::RecordingGraphics {
protected:
    void SetUp() override {
        RecordingGraphics::SetUp();
        ASSERT_TRUE(Start(WindowedSettings(640, 480)));
        BeginFrame();
    }
};

// Ring and disc corners come from angles and carry rounding errors, hence the tolerance.
void ExpectAt(const BasicVertex& v, f32 x, f32 y) {
    EXPECT_NEAR(v.m_X, x, 1e-3f);
    EXPECT_NEAR(v.m_Y, y, 1e-3f);
}

TEST_F(Primitives, RingSegmentsFollowTheAngleSteps) {
    // The angle is half of one step, yet it still gives a whole quad. Angle 0 points up: the outer
    // corner is at 100 - 20 = 80 and the inner one at 100 - 10 = 90. U carries the angle itself.
    DrawRing(100, 100, 0, 10, 20, 0, kPi / 32, 0xFF0000FFu, 0xFFFF0000u, 1);
    std::vector<BasicVertex> v = Drawn();
    ASSERT_EQ(v.size(), 4u);
    ExpectAt(v[0], 100, 80);
    EXPECT_EQ(v[0].m_Color, 0xFFFF0000u);
    EXPECT_FLOAT_EQ(v[1].m_U, kPi / 32);
    EXPECT_EQ(v[2].m_V, 0);
    ExpectAt(v[3], 100, 90);

    // A full turn takes 32 quads, so one step is pi / 16.
    DrawRing(100, 100, 0, 10, 20, 0, 2 * kPi, 0, 0, 1);
    EXPECT_EQ(Drawn().size(), 32u * 4);

    // The closed ring runs the other way round: a quarter turn is on the left.
    DrawRingClosed(100, 100, 0, 10, 20, 0, 0, 2);
    v = Drawn();
    ASSERT_EQ(v.size(), 32u * 4);
    // Quad 8 starts at 8 * pi / 16, a quarter turn.
    ExpectAt(v[8 * 4], 60, 100);
    ExpectAt(v[v.size() - 2], 100, 90);
}

TEST_F(Primitives, DiscAndLine) {
    DrawDisc(4, 50, 50, 0, 10, 0, 2 * kPi, 0xFFFFFFFFu, 0.5f, 0.5f, 0.5f, 0.5f);
    std::vector<BasicVertex> v = Drawn();
    ASSERT_EQ(v.size(), 16u);
    const f32 rim[5][2] = {{50, 40}, {60, 50}, {50, 60}, {40, 50}, {50, 40}};
    for (int q = 0; q < 4; ++q) {
        // Each slice is a quad whose first and last corners are both the centre, which leaves a
        // triangle.
        ExpectAt(v[q * 4], 50, 50);
        ExpectAt(v[q * 4 + 1], rim[q][0], rim[q][1]);
        ExpectAt(v[q * 4 + 2], rim[q + 1][0], rim[q + 1][1]);
        ExpectAt(v[q * 4 + 3], 50, 50);
    }
    EXPECT_NEAR(v[1].m_V, 0, 1e-5f);

    // The widths 2 and 4 are split evenly about the line: 1 to each side at the start, 2 at the
    // end.
    DrawLine(0, 0, 10, 0, 2, 4, 0, 0xFFFFFFFFu);
    v = Drawn();
    ExpectAt(v[0], 0, -1);
    ExpectAt(v[1], 10, -2);
    ExpectAt(v[2], 10, 2);
    ExpectAt(v[3], 0, 1);
    // A line without length has no direction to widen along; its corners must all fall on the
    // point and not become NaN.
    DrawLine(5, 5, 5, 5, 3, 3, 0, 0xFFFFFFFFu);
    v = Drawn();
    ASSERT_EQ(v.size(), 4u);
    for (const BasicVertex& p : v) ExpectAt(p, 5, 5);
}

TEST_F(Primitives, FadedGridFadesAlongXPlusY) {
    DrawFadedGrid(4, 4, 0, 0, 400, 400, 0, 0, 1, 1, 0xC8FFFFFFu, 0, 100, 300, 400);
    std::vector<BasicVertex> v = Drawn();
    ASSERT_EQ(v.size(), 16u * 4);
    auto alphaAt = [&v](f32 x, f32 y) {
        for (const BasicVertex& p : v)
            if (p.m_X == x && p.m_Y == y) return int(p.m_Color >> 24);
        // -1 tells a missing grid corner from one that is fully faded.
        return -1;
    };
    EXPECT_EQ(alphaAt(0, 0), 0);
    EXPECT_EQ(alphaAt(100, 0), 200);
    EXPECT_EQ(alphaAt(100, 100), 200);
    // 300 + 100 reaches the outer limit of 400, where the alpha is 0 again.
    EXPECT_EQ(alphaAt(300, 100), 0);
    EXPECT_EQ(alphaAt(400, 400), 0);
    // Column by column, each top to bottom.
    ExpectAt(v[4], 0, 100);
    EXPECT_EQ(v[4].m_V, 0.25f);

    DrawFadedGrid(2, 1, 0, 0, 100, 10, 0, 0, 1, 1, 0xC8FFFFFFu, 0, 100, 300, 400);
    EXPECT_EQ(Drawn()[1].m_Color >> 24, 100u) << "half alpha at (50, 0)";
}

TEST_F(Primitives, ScreenRectanglesAndOutlines) {
    FillScreen(true, 0.5f, 0xFF000000u);
    std::vector<BasicVertex> v = Drawn();
    ExpectAt(v[0], -1000000, -1000000);
    ExpectAt(v[2], 1000640, 1000480);
    EXPECT_EQ(v[2].m_U, 0);
    EXPECT_EQ(v[2].m_Z, 0.5f);

    DrawRectOutline(10, 10, 20, 20, 0, 2, 0xFFFFFFFFu);
    v = Drawn();
    ASSERT_EQ(v.size(), 16u);
    ExpectAt(v[0], 8, 8);
    ExpectAt(v[6], 22, 22);

    // Coordinates are the position divided by the tile size, 10 / 10 = 1 to 30 / 10 = 3, not
    // counted from the rectangle's own corner.
    DrawRectTiled(10, 20, 30, 60, 0, 0xFFFFFFFFu, 10, 20, 0, 0);
    v = Drawn();
    EXPECT_EQ(v[0].m_U, 1);
    EXPECT_EQ(v[0].m_V, 1);
    EXPECT_EQ(v[2].m_U, 3);
    EXPECT_EQ(v[2].m_V, 3);
}

}  // namespace
