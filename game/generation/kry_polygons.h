#pragma once
// Outline tests of the generator.

#include "engine/core/root/point.h"

#include <vector>

// Whether an edge of one closed polygon meets an edge of the other (touching
// collinear edges count); a polygon wholly inside the other does not.
bool PolygonsIntersect(const std::vector<Vek::Point2D_s32>& a, const std::vector<Vek::Point2D_s32>& b);
