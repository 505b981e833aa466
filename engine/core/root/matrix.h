#pragma once
#include "engine/core/root/point.h"
#include "engine/core/types.h"

namespace Vek {

// 4x4 matrices are 16 f32 in row-major order; points are row vectors
// multiplied from the left, so the translation sits in elements 12 to 14.

void SetIdentityMatrix(f32 m[16]);
// Writes the inverse of m to out (which may be m); false, with out untouched,
// when m cannot be inverted.
bool InvertMatrix(const f32 m[16], f32 out[16]);
// Replaces p by (p, 1) * m divided by the resulting w; false, with p
// untouched, when w is 0.
bool TransformCoord(const f32 m[16], Point3D_f32& p);
// Transforms p through the inverse of m; false, with p untouched, when m
// cannot be inverted or the transformed w is 0.
bool InverseTransformPoint(const f32 m[16], Point3D_f32& p);

}  // namespace Vek
