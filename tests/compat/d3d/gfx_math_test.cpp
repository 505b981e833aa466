/*
 * Checks the matrix, vector and plane functions against results worked out by hand. Points are row
 * vectors, so a translation sits in the fourth matrix row and the left matrix of a product acts
 * first. Computed coordinates are compared within a tolerance, while an identity product and an
 * output left alone must match exactly.
 */
#include "compat/d3d/gfx_math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void ExpectNear(const GfxVector3& v, float x, float y, float z, float eps = 1e-4f) {
    EXPECT_NEAR(v.x, x, eps);
    EXPECT_NEAR(v.y, y, eps);
    EXPECT_NEAR(v.z, z, eps);
}

void ExpectMatrixNear(const GfxMatrix& a, const GfxMatrix& b, float eps = 1e-5f) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(a.m[r][c], b.m[r][c], eps) << r << "," << c;
}

TEST(GfxMath, RowVectorsApplyTheLeftMatrixFirst) {
    GfxMatrix t = GfxMatrixTranslation(10, 20, 30);
    GfxMatrix s = GfxMatrixScaling(2, 3, 4);
    // p * T * S: translate, then scale.
    ExpectNear(GfxVec3TransformCoord({1, 1, 1}, GfxMatrixMultiply(t, s)), 22, 63, 124);
    // Scaling first gives x = 1 * 2 + 10 = 12, where translating first gave (1 + 10) * 2 = 22.
    ExpectNear(GfxVec3TransformCoord({1, 1, 1}, GfxMatrixMultiply(s, t)), 12, 23, 34);
    EXPECT_EQ(GfxMatrixMultiply(t, GfxMatrixIdentity()), t);
}

TEST(GfxMath, RotationZTurnsXTowardsY) {
    // Row 0 is where the x axis lands and row 1 where the y axis does, so a transposed matrix
    // fails both checks.
    GfxMatrix r = GfxMatrixRotationZ(float(M_PI / 2));
    ExpectNear(GfxVec3TransformCoord({1, 0, 0}, r), 0, 1, 0);
    ExpectNear(GfxVec3TransformCoord({0, 1, 0}, r), -1, 0, 0);
}

TEST(GfxMath, OrthoOffCenterMapsTheBoxToClipSpace) {
    GfxMatrix m = GfxMatrixOrthoOffCenterLH(10, 50, -30, -10, 0, 1);
    ExpectNear(GfxVec3TransformCoord({10, -30, 0}, m), -1, -1, 0);
    ExpectNear(GfxVec3TransformCoord({50, -10, 1}, m), 1, 1, 1);
    EXPECT_FLOAT_EQ(m.m[0][0], 2.0f / 40);
    // This is (left + right) / (left - right) = -1.5, so x = 10 becomes 10 * 0.05 - 1.5 = -1.
    EXPECT_FLOAT_EQ(m.m[3][0], 60.0f / -40);
    EXPECT_FLOAT_EQ(m.m[3][1], -40.0f / -20);
    GfxMatrix o = GfxMatrixOrthoLH(200, 100, 1, 11);
    ExpectNear(GfxVec3TransformCoord({100, -50, 11}, o), 1, -1, 1);
    EXPECT_FLOAT_EQ(o.m[3][2], 1.0f / -10);
}

TEST(GfxMath, LookAtPutsTheTargetOnThePositiveZAxis) {
    GfxMatrix v = GfxMatrixLookAtLH({0, 0, -10}, {0, 0, 0}, {0, 1, 0});
    ExpectNear(GfxVec3TransformCoord({0, 0, 0}, v), 0, 0, 10);
    ExpectNear(GfxVec3TransformCoord({1, 2, 0}, v), 1, 2, 10);
    // Looking along -x with y up, the view's x axis is up cross forward = +z, hence world z = 1
    // becomes view x = 1.
    GfxMatrix side = GfxMatrixLookAtLH({5, 0, 0}, {0, 0, 0}, {0, 1, 0});
    ExpectNear(GfxVec3TransformCoord({0, 0, 0}, side), 0, 0, 5);
    ExpectNear(GfxVec3TransformCoord({0, 0, 1}, side), 1, 0, 5);
}

TEST(GfxMath, InverseUndoesAndRefusesSingularMatrices) {
    GfxMatrix m = GfxMatrixMultiply(GfxMatrixMultiply(GfxMatrixScaling(2, 3, 4), GfxMatrixRotationZ(0.7f)),
                                    GfxMatrixTranslation(5, -6, 7));
    GfxMatrix inv;
    ASSERT_TRUE(GfxMatrixInverse(m, &inv));
    ExpectMatrixNear(GfxMatrixMultiply(m, inv), GfxMatrixIdentity());
    GfxMatrix untouched = GfxMatrixTranslation(1, 2, 3);
    // The zero y scale makes the determinant 0: the call must return false and leave the output
    // matrix as it was.
    EXPECT_FALSE(GfxMatrixInverse(GfxMatrixScaling(1, 0, 1), &untouched));
    EXPECT_EQ(untouched, GfxMatrixTranslation(1, 2, 3));
}

TEST(GfxMath, ProjectAndUnprojectAreInverse) {
    GfxViewport vp{10, 20, 640, 480, 0, 1};
    GfxMatrix proj = GfxMatrixOrthoOffCenterLH(0, 640, -480, 0, 0, 1);
    GfxMatrix flip = GfxMatrixScaling(1, -1, 1);
    // The flip takes y = 50 to -50, inside the box's -480 to 0. The viewport origin then gives 10
    // + 100 = 110 and 20 + 50 = 70.
    GfxVector3 p = GfxVec3Project({100, 50, 0.25f}, vp, proj, flip, GfxMatrixIdentity());
    ExpectNear(p, 110, 70, 0.25f);
    ExpectNear(GfxVec3Unproject(p, vp, proj, flip, GfxMatrixIdentity()), 100, 50, 0.25f);
}

TEST(GfxMath, PlaneNormalizeScalesAllFourTerms) {
    GfxPlane p = GfxPlaneNormalize({0, 3, 4, 10});
    EXPECT_FLOAT_EQ(p.b, 0.6f);
    EXPECT_FLOAT_EQ(p.c, 0.8f);
    EXPECT_FLOAT_EQ(p.d, 2.0f);
    // A zero normal has no length to divide by, so d must come out as 0 and not as an infinity.
    GfxPlane z = GfxPlaneNormalize({0, 0, 0, 5});
    EXPECT_EQ(z.d, 0.0f);
}

}  // namespace
