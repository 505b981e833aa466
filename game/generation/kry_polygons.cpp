/*
 * Tests two closed outlines for a crossing by comparing edge pairs, in time proportional to the
 * product of their point counts. PolygonsIntersect walks the pairs and stops at the first for
 * which EdgesMeet holds.
 */
#include "game/generation/kry_polygons.h"

#include <cmath>

namespace {

bool EdgesMeet(const Vek::Point2D_s32& a1, const Vek::Point2D_s32& a2, const Vek::Point2D_s32& b1,
               const Vek::Point2D_s32& b2) {
    const f32 ax1 = f32(a1.m_X), ay1 = f32(a1.m_Y), ax2 = f32(a2.m_X), ay2 = f32(a2.m_Y);
    const f32 bx1 = f32(b1.m_X), by1 = f32(b1.m_Y), bx2 = f32(b2.m_X), by2 = f32(b2.m_Y);
    const f32 den = (by2 - by1) * (ax2 - ax1) - (bx2 - bx1) * (ay2 - ay1);
    const f32 na = (bx2 - bx1) * (ay1 - by1) - (by2 - by1) * (ax1 - bx1);
    const f32 nb = (ax2 - ax1) * (ay1 - by1) - (ay2 - ay1) * (ax1 - bx1);
    constexpr f32 kEpsilon = 0.001f;
    if (std::fabs(den) < kEpsilon) return std::fabs(na) < kEpsilon && std::fabs(nb) < kEpsilon;
    // ua and ub are the crossing's positions along each edge, 0 to 1 inside. (0,0)-(4,0) against
    // (2,-1)-(2,1) gives den 8, na 4, nb 4, so both are 0.5.
    const f32 ua = na / den, ub = nb / den;
    return ua >= 0.0f && ua <= 1.0f && ub >= 0.0f && ub <= 1.0f;
}

}  // namespace

bool PolygonsIntersect(const std::vector<Vek::Point2D_s32>& a, const std::vector<Vek::Point2D_s32>& b) {
    for (size_t i = 0; i < a.size(); ++i) {
        const Vek::Point2D_s32& a1 = a[i];
        // The modulo joins the last point to the first.
        const Vek::Point2D_s32& a2 = a[(i + 1) % a.size()];
        for (size_t j = 0; j < b.size(); ++j)
            if (EdgesMeet(a1, a2, b[j], b[(j + 1) % b.size()])) return true;
    }
    return false;
}
