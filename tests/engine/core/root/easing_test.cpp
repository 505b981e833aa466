/*
 * Pins both easing curves at their ends and at points between.
 */
#include "engine/core/root/easing.h"

#include <gtest/gtest.h>

TEST(Easing, EndPointsAndMiddle) {
    EXPECT_EQ(Vek::EaseOutBounce(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(Vek::EaseOutBounce(1.0f), 1.0f);
    // The pieces meet at the breakpoints.
    for (f64 b : {1.0 / 2.75, 2.0 / 2.75, 2.5 / 2.75})
        EXPECT_NEAR(Vek::EaseOutBounce(f32(b) - 1e-6f), Vek::EaseOutBounce(f32(b) + 1e-6f), 1e-3) << b;
    EXPECT_EQ(Vek::EaseInOutQuad(0.0f), 0.0f);
    // 2 * 0.25 * 0.25 is 0.125, and 0.75 mirrors it as 1 - 0.125.
    EXPECT_EQ(Vek::EaseInOutQuad(0.25f), 0.125f);
    EXPECT_EQ(Vek::EaseInOutQuad(0.5f), 0.5f);
    EXPECT_EQ(Vek::EaseInOutQuad(0.75f), 0.875f);
    EXPECT_EQ(Vek::EaseInOutQuad(1.0f), 1.0f);
}
