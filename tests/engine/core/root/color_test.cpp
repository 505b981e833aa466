/*
 * Checks that scaling a colour's alpha and blending two colours keep channels in range for factors
 * beyond 0 to 1 and for NaN.
 */
#include "engine/core/root/color.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using Vek::Color;

TEST(Color, ScaleAlphaAndLerpKeepChannelsInRange) {
    const Color c(100, 200, 50, 200);
    const f32 nan = std::numeric_limits<f32>::quiet_NaN();
    struct {
        f32 factor;
        u8 alpha;
    } scales[] = {{0.5f, 100}, {1.0f, 200}, {2.0f, 255}, {1e30f, 255}, {-1.0f, 0}, {-1e30f, 0}, {nan, 0}};
    for (auto& s : scales) {
        EXPECT_EQ(c.ScaleAlpha(s.factor).A(), s.alpha) << s.factor;
        EXPECT_EQ(c.ScaleAlpha(s.factor).m_Value & 0xFFFFFFu, c.m_Value & 0xFFFFFFu);
    }

    const Color black(0, 0, 0, 255), white(255, 255, 255, 255);
    // Half of 255 is 127.5, and 127 is expected, so the fraction is dropped.
    EXPECT_EQ(black.Lerp(white, 0.5f), Color(127, 127, 127, 255));
    EXPECT_EQ(black.Lerp(white, 3.0f), Color(255, 255, 255, 255)) << "beyond the other colour";
    EXPECT_EQ(black.Lerp(white, -2.0f), Color(0, 0, 0, 255)) << "before this colour";
    EXPECT_EQ(white.Lerp(black, -1.0f), Color(255, 255, 255, 255));
    // NaN yields zero in all four channels, not one of the end colours.
    EXPECT_EQ(white.Lerp(black, nan), Color(0, 0, 0, 0));
}

}  // namespace
