#pragma once
#include "engine/core/types.h"

namespace Vek {

// Improved gradient noise in three dimensions, in single precision; 0 at every
// integer lattice point (and for non-finite input), roughly within [-1, 1] elsewhere.
f32 PerlinNoise3D(f32 x, f32 y, f32 z);

}  // namespace Vek
