#pragma once
// A convex polygon cut by half-planes, one pass each (Sutherland-Hodgman).

#include "engine/core/types.h"

namespace Vek {

// At most N points of type P in order round the polygon; points past N are
// dropped.
template <class P, u32 N>
struct ConvexPolygon {
    static constexpr u32 kCapacity = N;
    u32 m_Count = 0;
    P m_P[N];
    void Add(const P& p) {
        if (m_Count < N) m_P[m_Count++] = p;
    }
};

// Keeps the part of the polygon where distance(point) <= 0. split(a, b, t)
// gives the point the fraction t of the way from a to b, where the edge
// crosses the boundary.
template <class P, u32 N, class Distance, class Split>
void ClipConvex(ConvexPolygon<P, N>& polygon, Distance distance, Split split) {
    ConvexPolygon<P, N> out;
    for (u32 i = 0; i < polygon.m_Count; ++i) {
        const P& a = polygon.m_P[i];
        const P& b = polygon.m_P[(i + 1) % polygon.m_Count];
        const f32 da = distance(a), db = distance(b);
        if (da <= 0) out.Add(a);
        if ((da < 0 && db > 0) || (da > 0 && db < 0)) out.Add(split(a, b, da / (da - db)));
    }
    polygon = out;
}

}  // namespace Vek
