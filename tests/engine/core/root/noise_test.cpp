/*
 * Checks the noise function at lattice points, against a reference value, for its period and for
 * its range.
 */
#include "engine/core/root/noise.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

TEST(PerlinNoise3D, ZeroAtLatticePoints) {
    // The last point lies beyond 32-bit integers; floats of that size have no fraction, so it is a
    // lattice point too.
    const f32 points[][3] = {{0, 0, 0}, {1, 2, 3}, {-1, -7, 4}, {255, 256, 257}, {-300, 12, 99}, {3e9f, -3e9f, 1e20f}};
    for (const auto& p : points) EXPECT_EQ(Vek::PerlinNoise3D(p[0], p[1], p[2]), 0.0f) << p[0] << " " << p[1] << " " << p[2];
    EXPECT_EQ(Vek::PerlinNoise3D(std::numeric_limits<f32>::quiet_NaN(), 0.5f, 0.5f), 0.0f);
    EXPECT_EQ(Vek::PerlinNoise3D(0.5f, std::numeric_limits<f32>::infinity(), 0.5f), 0.0f);
}

TEST(PerlinNoise3D, ReferenceValuesAndPeriod) {
    // Published value of the reference implementation.
    EXPECT_NEAR(Vek::PerlinNoise3D(3.14f, 42.0f, 7.0f), 0.136919958784, 1e-5);
    // The cell coordinates wrap every 256 units, also for negative inputs.
    for (f32 x : {0.25f, 1.5f, 17.75f}) {
        // These sums are exact in single precision, so equality can be demanded.
        EXPECT_EQ(Vek::PerlinNoise3D(x, 0.5f, 2.25f), Vek::PerlinNoise3D(x - 256.0f, 0.5f, 2.25f));
        EXPECT_EQ(Vek::PerlinNoise3D(0.5f, x, 2.25f), Vek::PerlinNoise3D(0.5f, x + 512.0f, 2.25f));
    }
    // Starts reversed, so the first sample replaces both.
    f32 lo = 1, hi = -1;
    for (int i = 0; i < 1000; ++i) {
        const f32 v = Vek::PerlinNoise3D(i * 0.137f, i * 0.071f, i * 0.033f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_GE(lo, -1.1f);
    EXPECT_LE(hi, 1.1f);
    // Guards against noise that stays in range only because it is nearly flat.
    EXPECT_LT(lo, -0.3f);
    EXPECT_GT(hi, 0.3f);
}
