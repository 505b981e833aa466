#pragma once
// 4x4 matrix, vector and plane helpers with the conventions of the device
// layer: row vectors (a point p becomes p * M) and left-handed coordinates.

#include "compat/d3d/gfx_types.h"

struct GfxVector3 {
    float x = 0, y = 0, z = 0;
};

struct GfxPlane {
    float a = 0, b = 0, c = 0, d = 0;
};

struct GfxMatrix {
    // m[row][column]; the translation sits in row 3.
    float m[4][4] = {};

    bool operator==(const GfxMatrix& o) const;
};

GfxMatrix GfxMatrixIdentity();
// a * b: first a, then b.
GfxMatrix GfxMatrixMultiply(const GfxMatrix& a, const GfxMatrix& b);
GfxMatrix GfxMatrixTranslation(float x, float y, float z);
GfxMatrix GfxMatrixScaling(float x, float y, float z);
// x' = x cos a - y sin a, y' = x sin a + y cos a.
GfxMatrix GfxMatrixRotationZ(float angle);
GfxMatrix GfxMatrixOrthoOffCenterLH(float left, float right, float bottom, float top, float zn, float zf);
GfxMatrix GfxMatrixOrthoLH(float width, float height, float zn, float zf);
GfxMatrix GfxMatrixLookAtLH(const GfxVector3& eye, const GfxVector3& at, const GfxVector3& up);
// False, with out untouched, when m is singular.
bool GfxMatrixInverse(const GfxMatrix& m, GfxMatrix* out);

float GfxVec3Dot(const GfxVector3& a, const GfxVector3& b);
GfxVector3 GfxVec3Cross(const GfxVector3& a, const GfxVector3& b);
GfxVector3 GfxVec3Subtract(const GfxVector3& a, const GfxVector3& b);
GfxVector3 GfxVec3Normalize(const GfxVector3& v);
// (v, 1) * m divided by the resulting w (not divided when w is 0).
GfxVector3 GfxVec3TransformCoord(const GfxVector3& v, const GfxMatrix& m);
// Object space -> viewport pixels (z in the viewport's depth range).
GfxVector3 GfxVec3Project(const GfxVector3& v, const GfxViewport& vp, const GfxMatrix& proj,
                          const GfxMatrix& view, const GfxMatrix& world);
// Viewport pixels -> object space; v itself when the matrices are singular.
GfxVector3 GfxVec3Unproject(const GfxVector3& v, const GfxViewport& vp, const GfxMatrix& proj,
                            const GfxMatrix& view, const GfxMatrix& world);
// Scales the plane so that its normal has length 1 (all zero stays zero).
GfxPlane GfxPlaneNormalize(const GfxPlane& p);
