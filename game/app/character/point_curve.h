#pragma once
// Piecewise-linear curves of (x, y) points in ascending x over a normalised
// axis (normally 0..1): the balance curves of the game root, the spawn
// curves of the balance data and the reward spread of a generated game.

#include "engine/core/root/point.h"

#include <vector>

namespace Vek {
class ObjectSerializator;
}

namespace Kry {

typedef std::vector<Vek::Point2D<f32>> PointCurve;

// Fewer than two points give 0; an x above 1 gives the last point's y.
// Otherwise the first segment whose end is at or after x gives the value on
// its line (so an x before the first point extends the first segment); an x
// after the last point but not above 1 gives 0.
f32 EvaluatePointCurve(const PointCurve& curve, f32 x);
// The exact area under the curve's segments restricted to [a, b]; what lies
// outside the first and last points adds nothing. 0 for a >= b or fewer
// than two points.
f32 IntegratePointCurve(const PointCurve& curve, f32 a, f32 b);
// u32 point count, then x and y of each point as f32. A count that cannot
// fit in what is left of the stream fails the load and keeps the curve.
bool SerializePointCurve(PointCurve& curve, Vek::ObjectSerializator* ser);

}  // namespace Kry
