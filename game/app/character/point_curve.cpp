/*
 * Evaluates, integrates and stores curves made of straight segments. Both calculations use
 * OnSegment for the height on one segment and rely on the points being sorted by x, which is not
 * checked here.
 */
#include "game/app/character/point_curve.h"

#include "engine/core/files/file.h"
#include "engine/core/files/object_serializator.h"
#include "engine/core/root/log.h"

#include <algorithm>

namespace Kry {

namespace {

// The value of the segment's line at x; a segment without width gives its start.
f32 OnSegment(const Vek::Point2D<f32>& p, const Vek::Point2D<f32>& q, f32 x) {
    // Two points at the same x would otherwise divide by zero.
    const f32 dx = q.m_X - p.m_X;
    if (dx == 0.0f) return p.m_Y;
    return p.m_Y + (q.m_Y - p.m_Y) * (x - p.m_X) / dx;
}

}  // namespace

// For the points (0, 0) and (0.5, 10), x = 0.25 gives 5, x = 0.8 gives 0 and x = 1.5 gives 10.
f32 EvaluatePointCurve(const PointCurve& curve, f32 x) {
    if (curve.size() < 2) return 0.0f;
    if (x > 1.0f) return curve.back().m_Y;
    for (size_t i = 0; i + 1 < curve.size(); ++i)
        if (x <= curve[i + 1].m_X) return OnSegment(curve[i], curve[i + 1], x);
    return 0.0f;
}

f32 IntegratePointCurve(const PointCurve& curve, f32 a, f32 b) {
    if (curve.size() < 2 || a >= b) return 0.0f;
    f32 area = 0.0f;
    for (size_t i = 0; i + 1 < curve.size(); ++i) {
        const Vek::Point2D<f32>& p = curve[i];
        const Vek::Point2D<f32>& q = curve[i + 1];
        // Clips the segment to [a, b]. For a line from (0, 0) to (1, 2) and [0.5, 1] the trapezoid
        // is 0.5 * (1 + 2) * 0.5 = 0.75.
        const f32 lo = std::max(a, p.m_X), hi = std::min(b, q.m_X);
        if (hi <= lo) continue;
        area += (hi - lo) * (OnSegment(p, q, lo) + OnSegment(p, q, hi)) * 0.5f;
    }
    return area;
}

bool SerializePointCurve(PointCurve& curve, Vek::ObjectSerializator* ser) {
    u32 count = u32(curve.size());
    if (ser->Serialize32(&count, 1) != 1) return false;
    if (ser->IsLoading()) {
        Vek::File* stream = ser->GetStream();
        const s64 left = stream ? s64(stream->GetSize()) - s64(stream->Tell()) : 0;
        // Each point takes 8 bytes; the 64-bit product cannot wrap for any u32 count.
        if (u64(count) * 8u > u64(std::max<s64>(left, 0)))
            return Vek::LogFailure(Vek::kLogError, "Kry::SerializePointCurve -> %u points do not fit in the file",
                                   count);
        curve.assign(count, Vek::Point2D<f32>());
    }
    for (Vek::Point2D<f32>& p : curve) {
        f32 xy[2] = {p.m_X, p.m_Y};
        if (ser->Serialize32(xy, 2) != 2) return false;
        p = Vek::Point2D<f32>(xy[0], xy[1]);
    }
    return true;
}

}  // namespace Kry
