/*
 * Builds, inverts and applies 4x4 matrices. Inversion works in double precision from 2x2 minors
 * and rounds to single precision only when storing. Transforming a point includes the perspective
 * divide, and the inverse transform chains the two, failing if either step fails.
 */
#include "engine/core/root/matrix.h"

#include <cmath>

namespace Vek {

void SetIdentityMatrix(f32 m[16]) {
    // Elements 0, 5, 10 and 15 form the diagonal, which are the multiples of 5.
    for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

bool InvertMatrix(const f32 m[16], f32 out[16]) {
    auto a = [m](int r, int c) { return static_cast<f64>(m[r * 4 + c]); };

    // 2x2 minors of the upper and the lower two rows.
    const f64 s0 = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
    const f64 s1 = a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2);
    const f64 s2 = a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3);
    const f64 s3 = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
    const f64 s4 = a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3);
    const f64 s5 = a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3);
    const f64 c5 = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
    const f64 c4 = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
    const f64 c3 = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2);
    const f64 c2 = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
    const f64 c1 = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2);
    const f64 c0 = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);

    // The determinant pairs each minor of the upper two rows with the complementary one of the
    // lower two. For a diagonal of 2, 3, 4, 1, s0 is 6 and c5 is 4, all other products vanish and
    // the result is 24.
    const f64 det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    // Only an exact 0 counts as singular, so a nearly singular matrix still gets an inverse with
    // very large elements. The finite test catches NaN or infinite input.
    if (det == 0.0 || !std::isfinite(det)) return false;
    const f64 inv = 1.0 / det;

    // This is the transposed cofactor matrix divided by the determinant. In the diagonal example
    // the first element is 3 * 4 / 24 = 0.5, the inverse of 2. The elements are gathered here
    // first because out may be m, which the lambda is still reading.
    const f64 b[16] = {
        (a(1, 1) * c5 - a(1, 2) * c4 + a(1, 3) * c3) * inv,
        (-a(0, 1) * c5 + a(0, 2) * c4 - a(0, 3) * c3) * inv,
        (a(3, 1) * s5 - a(3, 2) * s4 + a(3, 3) * s3) * inv,
        (-a(2, 1) * s5 + a(2, 2) * s4 - a(2, 3) * s3) * inv,

        (-a(1, 0) * c5 + a(1, 2) * c2 - a(1, 3) * c1) * inv,
        (a(0, 0) * c5 - a(0, 2) * c2 + a(0, 3) * c1) * inv,
        (-a(3, 0) * s5 + a(3, 2) * s2 - a(3, 3) * s1) * inv,
        (a(2, 0) * s5 - a(2, 2) * s2 + a(2, 3) * s1) * inv,

        (a(1, 0) * c4 - a(1, 1) * c2 + a(1, 3) * c0) * inv,
        (-a(0, 0) * c4 + a(0, 1) * c2 - a(0, 3) * c0) * inv,
        (a(3, 0) * s4 - a(3, 1) * s2 + a(3, 3) * s0) * inv,
        (-a(2, 0) * s4 + a(2, 1) * s2 - a(2, 3) * s0) * inv,

        (-a(1, 0) * c3 + a(1, 1) * c1 - a(1, 2) * c0) * inv,
        (a(0, 0) * c3 - a(0, 1) * c1 + a(0, 2) * c0) * inv,
        (-a(3, 0) * s3 + a(3, 1) * s1 - a(3, 2) * s0) * inv,
        (a(2, 0) * s3 - a(2, 1) * s1 + a(2, 2) * s0) * inv,
    };
    for (int i = 0; i < 16; ++i) out[i] = static_cast<f32>(b[i]);
    return true;
}

bool TransformCoord(const f32 m[16], Point3D_f32& p) {
    const f32 x = p.m_X * m[0] + p.m_Y * m[4] + p.m_Z * m[8] + m[12];
    const f32 y = p.m_X * m[1] + p.m_Y * m[5] + p.m_Z * m[9] + m[13];
    const f32 z = p.m_X * m[2] + p.m_Y * m[6] + p.m_Z * m[10] + m[14];
    const f32 w = p.m_X * m[3] + p.m_Y * m[7] + p.m_Z * m[11] + m[15];
    if (w == 0.0f) return false;
    // The point is replaced only after all four sums are done, as each of them needs the original
    // coordinates. A negative w is divided by like any other.
    p = Point3D_f32(x / w, y / w, z / w);
    return true;
}

bool InverseTransformPoint(const f32 m[16], Point3D_f32& p) {
    f32 inverse[16];
    // The short circuit matters: after a failed inversion the local matrix is uninitialized and
    // must not be used.
    return InvertMatrix(m, inverse) && TransformCoord(inverse, p);
}

}  // namespace Vek
