/*
 * Builds and combines 4x4 matrices and applies them to vectors, without any shared state. Points
 * are rows multiplied from the left, so translations sit in row 3 and products read left to right
 * in the order they apply. The projection helpers chain world, view and projection into one
 * matrix; going back from pixels uses the inverse of that same product. Zero lengths, a zero w and
 * a zero determinant are caught before dividing, whereas the orthographic and viewport divisions
 * rely on the caller's ranges being non-empty.
 */
#include "compat/d3d/gfx_math.h"

#include <cmath>
#include <cstring>

// Compares bits, not values: 0.0 and -0.0 differ, and a NaN equals a NaN with the same bits.
bool GfxMatrix::operator==(const GfxMatrix& o) const { return std::memcmp(m, o.m, sizeof(m)) == 0; }

GfxMatrix GfxMatrixIdentity() {
    GfxMatrix r;
    for (int i = 0; i < 4; ++i) r.m[i][i] = 1;
    return r;
}

// The order matters: a translation by 10 followed by a scaling by 2 takes the origin to 20, the
// other way round to 10. The result is built in a local, so it may be assigned to either operand.
GfxMatrix GfxMatrixMultiply(const GfxMatrix& a, const GfxMatrix& b) {
    GfxMatrix r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] +
                        a.m[i][3] * b.m[3][j];
    return r;
}

GfxMatrix GfxMatrixTranslation(float x, float y, float z) {
    GfxMatrix r = GfxMatrixIdentity();
    r.m[3][0] = x;
    r.m[3][1] = y;
    r.m[3][2] = z;
    return r;
}

GfxMatrix GfxMatrixScaling(float x, float y, float z) {
    // Starts from all zeros, not from identity, so m[3][3] has to be set as well or w would become
    // 0.
    GfxMatrix r;
    r.m[0][0] = x;
    r.m[1][1] = y;
    r.m[2][2] = z;
    r.m[3][3] = 1;
    return r;
}

// The angle is in radians. A quarter turn takes (1, 0) to (0, 1).
GfxMatrix GfxMatrixRotationZ(float angle) {
    GfxMatrix r = GfxMatrixIdentity();
    float c = std::cos(angle), s = std::sin(angle);
    r.m[0][0] = c;
    r.m[0][1] = s;
    r.m[1][0] = -s;
    r.m[1][1] = c;
    return r;
}

// Maps l..r and b..t to -1..1 and zn..zf to 0..1. With l = 0 and r = 800 the scale is 0.0025 and
// the offset -1, so x = 400 lands on 0. Passing b = 600 and t = 0 puts y = 0 at the top, +1. The
// two ends of each range must differ.
GfxMatrix GfxMatrixOrthoOffCenterLH(float l, float r, float b, float t, float zn, float zf) {
    GfxMatrix m = GfxMatrixIdentity();
    m.m[0][0] = 2.0f / (r - l);
    m.m[1][1] = 2.0f / (t - b);
    m.m[2][2] = 1.0f / (zf - zn);
    m.m[3][0] = (l + r) / (l - r);
    m.m[3][1] = (t + b) / (b - t);
    m.m[3][2] = zn / (zn - zf);
    return m;
}

// The same mapping for a volume centred on the z axis, which needs no x or y offset: with w = 800,
// x = 400 lands on 1.
GfxMatrix GfxMatrixOrthoLH(float w, float h, float zn, float zf) {
    GfxMatrix m = GfxMatrixIdentity();
    m.m[0][0] = 2.0f / w;
    m.m[1][1] = 2.0f / h;
    m.m[2][2] = 1.0f / (zf - zn);
    m.m[3][2] = zn / (zn - zf);
    return m;
}

// z looks from eye to at, x is perpendicular to up and z, and y is recomputed so that up need not
// be at a right angle. When up is parallel to the view direction, or eye equals at, the cross
// product is zero and so are the x and y columns, which makes the matrix singular.
GfxMatrix GfxMatrixLookAtLH(const GfxVector3& eye, const GfxVector3& at, const GfxVector3& up) {
    GfxVector3 z = GfxVec3Normalize(GfxVec3Subtract(at, eye));
    GfxVector3 x = GfxVec3Normalize(GfxVec3Cross(up, z));
    GfxVector3 y = GfxVec3Cross(z, x);
    GfxMatrix m = GfxMatrixIdentity();
    const GfxVector3 axes[3] = {x, y, z};
    // Each axis fills a column, and row 3 moves eye to the origin: with eye (0, 0, -5) looking at
    // the origin, m[3][2] is 5, so the origin ends up 5 in front.
    for (int c = 0; c < 3; ++c) {
        m.m[0][c] = axes[c].x;
        m.m[1][c] = axes[c].y;
        m.m[2][c] = axes[c].z;
        m.m[3][c] = -GfxVec3Dot(axes[c], eye);
    }
    return m;
}

// Inverse by cofactors: inv becomes the adjugate, then each element is divided by the determinant.
// For a scaling by 2, inv[0] is 4 and det is 8, giving 0.5. The whole adjugate is computed before
// out is written, so out may point to src.
bool GfxMatrixInverse(const GfxMatrix& src, GfxMatrix* out) {
    const float* a = &src.m[0][0];
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Expands along the first row of src, reusing the cofactors in the first column of inv.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // An exact test: a nearly singular matrix passes and yields very large elements.
    if (det == 0.0f) return false;
    float* o = &out->m[0][0];
    for (int i = 0; i < 16; ++i) o[i] = inv[i] / det;
    return true;
}

float GfxVec3Dot(const GfxVector3& a, const GfxVector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Swapping a and b flips the sign; parallel vectors give zero.
GfxVector3 GfxVec3Cross(const GfxVector3& a, const GfxVector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

GfxVector3 GfxVec3Subtract(const GfxVector3& a, const GfxVector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

GfxVector3 GfxVec3Normalize(const GfxVector3& v) {
    float len = std::sqrt(GfxVec3Dot(v, v));
    // A zero vector stays zero instead of becoming NaN.
    if (len == 0.0f) return {};
    return {v.x / len, v.y / len, v.z / len};
}

// With an affine matrix out[3] is 1 and the division changes nothing; it takes effect with
// perspective projections.
GfxVector3 GfxVec3TransformCoord(const GfxVector3& v, const GfxMatrix& m) {
    float out[4];
    for (int c = 0; c < 4; ++c) out[c] = v.x * m.m[0][c] + v.y * m.m[1][c] + v.z * m.m[2][c] + m.m[3][c];
    if (out[3] == 0.0f) return {out[0], out[1], out[2]};
    return {out[0] / out[3], out[1] / out[3], out[2] / out[3]};
}

GfxVector3 GfxVec3Project(const GfxVector3& v, const GfxViewport& vp, const GfxMatrix& proj,
                          const GfxMatrix& view, const GfxMatrix& world) {
    GfxMatrix m = GfxMatrixMultiply(GfxMatrixMultiply(world, view), proj);
    GfxVector3 p = GfxVec3TransformCoord(v, m);
    // Shifts -1..1 onto the viewport and flips y, as pixel rows count downwards. In an 800 by 600
    // viewport at 0, 0 the centre (0, 0) becomes (400, 300), and y = 1 becomes row 0.
    return {float(vp.m_X) + (1.0f + p.x) * float(vp.m_Width) / 2.0f,
            float(vp.m_Y) + (1.0f - p.y) * float(vp.m_Height) / 2.0f,
            vp.m_MinZ + p.z * (vp.m_MaxZ - vp.m_MinZ)};
}

GfxVector3 GfxVec3Unproject(const GfxVector3& v, const GfxViewport& vp, const GfxMatrix& proj,
                            const GfxMatrix& view, const GfxMatrix& world) {
    GfxMatrix m = GfxMatrixMultiply(GfxMatrixMultiply(world, view), proj);
    GfxMatrix inv;
    if (!GfxMatrixInverse(m, &inv)) return v;
    // Undoes the viewport step of GfxVec3Project, so (400, 300) in that viewport is (0, 0) again.
    // Width and height must not be zero, and the depth range must not be empty.
    GfxVector3 ndc{2.0f * (v.x - float(vp.m_X)) / float(vp.m_Width) - 1.0f,
                   1.0f - 2.0f * (v.y - float(vp.m_Y)) / float(vp.m_Height),
                   (v.z - vp.m_MinZ) / (vp.m_MaxZ - vp.m_MinZ)};
    return GfxVec3TransformCoord(ndc, inv);
}

// d is divided too, which keeps the plane where it is: (0, 2, 0, -6) becomes (0, 1, 0, -3). With a
// zero normal the result is all zero, whatever d was.
GfxPlane GfxPlaneNormalize(const GfxPlane& p) {
    float len = std::sqrt(p.a * p.a + p.b * p.b + p.c * p.c);
    if (len == 0.0f) return {};
    return {p.a / len, p.b / len, p.c / len, p.d / len};
}
