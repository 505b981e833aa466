/*
 * Checks inversion and point transforms of 4x4 matrices held as 16 floats. Points act as row
 * vectors: elements 12 to 14 hold the translation, and element 3 feeds x into w.
 */
#include "engine/core/root/matrix.h"

#include <gtest/gtest.h>

namespace {

void ExpectPointNear(const Vek::Point3D_f32& p, f32 x, f32 y, f32 z) {
    EXPECT_NEAR(p.m_X, x, 1e-4f);
    EXPECT_NEAR(p.m_Y, y, 1e-4f);
    EXPECT_NEAR(p.m_Z, z, 1e-4f);
}

}  // namespace

TEST(Matrix, InverseOfGeneralMatrix) {
    const f32 m[16] = {2, 1, 0, 0.5f, 0, 3, 1, 0, 1, 0, 4, 0.25f, 5, -2, 1, 2};
    f32 inv[16];
    ASSERT_TRUE(Vek::InvertMatrix(m, inv));
    f32 identity[16];
    Vek::SetIdentityMatrix(identity);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            f32 sum = 0;
            // Row r of the matrix times column c of its inverse, which must give the identity.
            for (int k = 0; k < 4; ++k) sum += m[r * 4 + k] * inv[k * 4 + c];
            EXPECT_NEAR(sum, identity[r * 4 + c], 1e-5f) << r << "," << c;
        }

    // A projective transform and its inverse cancel out, w division included.
    Vek::Point3D_f32 p(1.5f, -2.0f, 0.75f);
    ASSERT_TRUE(Vek::TransformCoord(m, p));
    ASSERT_TRUE(Vek::InverseTransformPoint(m, p));
    ExpectPointNear(p, 1.5f, -2.0f, 0.75f);
}

TEST(Matrix, InverseTransformOfScaleAndTranslation) {
    f32 m[16];
    Vek::SetIdentityMatrix(m);
    m[0] = m[5] = m[10] = 2.0f;
    m[12] = 10.0f;
    m[13] = 20.0f;
    m[14] = 30.0f;
    Vek::Point3D_f32 p(12.0f, 24.0f, 36.0f);
    ASSERT_TRUE(Vek::InverseTransformPoint(m, p));
    // Translation is undone before scale: (12 - 10) / 2 = 1, (24 - 20) / 2 = 2, (36 - 30) / 2 = 3.
    ExpectPointNear(p, 1.0f, 2.0f, 3.0f);
}

TEST(Matrix, SingularMatrixOrZeroWLeavesPoint) {
    // The second row is twice the first, so the determinant is zero and no inverse exists.
    const f32 singular[16] = {1, 2, 3, 4, 2, 4, 6, 8, 0, 1, 0, 1, 3, 0, 1, 0};
    Vek::Point3D_f32 p(1.0f, 2.0f, 3.0f);
    EXPECT_FALSE(Vek::InverseTransformPoint(singular, p));
    EXPECT_EQ(p, Vek::Point3D_f32(1.0f, 2.0f, 3.0f));

    f32 projective[16];
    Vek::SetIdentityMatrix(projective);
    projective[3] = 1.0f;  // w = x + 1
    Vek::Point3D_f32 q(-1.0f, 5.0f, 6.0f);
    // Here w is -1 + 1 = 0, so the division is impossible and the point must stay as it was.
    EXPECT_FALSE(Vek::TransformCoord(projective, q));
    EXPECT_EQ(q, Vek::Point3D_f32(-1.0f, 5.0f, 6.0f));
}
