/*
 * Keeps a deque of timed points, newest at the front, and turns it into connected quads. AddPoint
 * moves the clock, adds at the front and trims at the back, so times never rise from front to
 * back; Draw relies on that order and changes nothing. Ages are measured against the trail's own
 * clock, which only AddPoint advances, so it has to be called even in frames that add no point.
 */
#include "game/dungeon/kry_trail.h"

#include "engine/graphics/batch.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/textures/texture.h"

#include <cmath>
#include <vector>

void KryTrail::AddPoint(f32 dt, f32 step, bool add, f32 x, f32 y) {
    m_Clock += dt;
    if (add) {
        if (m_Points.empty()) {
            m_Points.push_front({x, y, m_Clock});
        } else {
            const KryTrailPoint p0 = m_Points.front();
            const f32 dx = x - p0.m_X, dy = y - p0.m_Y;
            const f32 d2 = dx * dx + dy * dy;
            // Moves shorter than one unit are not recorded and the front keeps its old time, so
            // the trail of a resting point ages away.
            if (d2 >= 1.0f) {
                if (step > 0 && m_Points.size() >= 2 && d2 > step * step) {
                    const f32 dist = std::sqrt(d2);
                    // Counts the points to put in between. With step 10, a jump of 35 gives 2,
                    // placed at u = 1/3 and 2/3; a jump of 15 gives 0.
                    const s32 n = s32((dist - step) / step);
                    if (n > 0) {
                        // Leaves P0 along the previous direction of travel and reaches (x, y) at u = 1.
                        const KryTrailPoint p1 = m_Points[1];
                        f32 ddx = p0.m_X - p1.m_X, ddy = p0.m_Y - p1.m_Y;
                        const f32 len = std::sqrt(ddx * ddx + ddy * ddy);
                        if (len > 0) {
                            // The old direction is stretched to the length of the jump, so the
                            // curve's bend grows with the distance covered.
                            ddx = ddx / len * dist;
                            ddy = ddy / len * dist;
                        } else {
                            ddx = ddy = 0;
                        }
                        // Rising u pushes the older in-between points first, which keeps the
                        // newest at the front; their times are spread evenly over the gap.
                        for (s32 i = 1; i <= n; ++i) {
                            const f32 u = f32(i) / f32(n + 1);
                            m_Points.push_front({p0.m_X + ddx * u + (dx - ddx) * u * u, p0.m_Y + ddy * u + (dy - ddy) * u * u,
                                                 p0.m_T + (m_Clock - p0.m_T) * u});
                        }
                    }
                }
                m_Points.push_front({x, y, m_Clock});
            }
        }
    }
    while (!m_Points.empty()) {
        KryTrailPoint& b = m_Points.back();
        const f32 cut = m_Clock - m_Lifetime;
        if (m_Clock - b.m_T <= m_Lifetime) break;
        if (m_Points.size() >= 2) {
            const KryTrailPoint& s = m_Points[m_Points.size() - 2];
            // The end point is too old but its neighbour is not, so the end slides along the
            // segment to the cut. With clock 1.0 and lifetime 0.25 the cut is 0.75: points at 0.7
            // and 0.8 give f = 0.5, half way. Dropping it whole would make the tail jump.
            if (m_Clock - s.m_T <= m_Lifetime) {
                const f32 span = s.m_T - b.m_T;
                const f32 f = span > 0 ? (cut - b.m_T) / span : 1.0f;
                b.m_X += (s.m_X - b.m_X) * f;
                b.m_Y += (s.m_Y - b.m_Y) * f;
                b.m_T = cut;
                break;
            }
        }
        m_Points.pop_back();
    }
}

void KryTrail::Draw(Vek::Texture* texture, s32 sprite, f32 startWidth, f32 endWidth, u32 color) const {
    if (m_Points.size() < 2) return;
    const KryTrailPoint& newest = m_Points.front();
    const KryTrailPoint& oldest = m_Points.back();
    const Vek::SpriteEntry* e = texture && sprite >= 0 ? texture->GetSprite(u32(sprite)) : nullptr;
    f32 uLeft = 0, uRight = 1, vTop = 0, vBottom = 1;
    std::vector<f32> widths(m_Points.size());
    if (e) {
        Vek::Graphics::SetTexture(texture->GetDeviceTexture());
        // The strip has one width here, set by the newest point's age: widths 1 to 0, lifetime
        // 0.25, age 0.125 and a sprite 32 high give 16.
        const f32 w = (startWidth + (endWidth - startWidth) * (m_Clock - newest.m_T) / (m_Lifetime > 0 ? m_Lifetime : 1)) *
                      f32(e->Height());
        for (f32& v : widths) v = w;
        uLeft = e->m_LeftU, uRight = e->m_RightU, vTop = e->m_TopV, vBottom = e->m_BottomV;
    } else {
        Vek::Graphics::SetTexture(nullptr);
        const f32 age = m_Clock - oldest.m_T;
        for (size_t i = 0; i < m_Points.size(); ++i)
            widths[i] = startWidth + (endWidth - startWidth) * (age > 0 ? (m_Clock - m_Points[i].m_T) / age : 0.0f);
    }
    // Negative, as the oldest time is the smaller; the differences in uOf are negative too, so the
    // ratio runs from 0 at the head to 1 at the tail.
    const f32 span = oldest.m_T - newest.m_T;
    auto uOf = [&](const KryTrailPoint& p) { return uLeft + (uRight - uLeft) * (span != 0 ? (p.m_T - newest.m_T) / span : 0.0f); };
    f32 ax = 0, ay = 0, bx = 0, by = 0;
    for (size_t i = 0; i + 1 < m_Points.size(); ++i) {
        const KryTrailPoint& a = m_Points[i];
        const KryTrailPoint& b = m_Points[i + 1];
        // A normal to the segment, scaled to half a unit below so that both sides together make
        // the full width. Coinciding points leave it zero, which avoids a division by zero.
        f32 nx = b.m_Y - a.m_Y, ny = -(b.m_X - a.m_X);
        const f32 len = std::sqrt(nx * nx + ny * ny);
        if (len > 0) {
            nx = nx / len * 0.5f;
            ny = ny / len * 0.5f;
        }
        // Only the first quad works out its head edge; later ones take over the previous tail
        // edge, so no gaps open at bends.
        if (i == 0) {
            ax = a.m_X + nx * widths[0], ay = a.m_Y + ny * widths[0];
            bx = a.m_X - nx * widths[0], by = a.m_Y - ny * widths[0];
        }
        const f32 cx = b.m_X + nx * widths[i + 1], cy = b.m_Y + ny * widths[i + 1];
        const f32 dx = b.m_X - nx * widths[i + 1], dy = b.m_Y - ny * widths[i + 1];
        const f32 ua = uOf(a), ub = uOf(b);
        const Vek::BasicVertex quad[4] = {{ax, ay, 0, color, ua, vTop},
                                          {cx, cy, 0, color, ub, vTop},
                                          {dx, dy, 0, color, ub, vBottom},
                                          {bx, by, 0, color, ua, vBottom}};
        Vek::Graphics::AddQuad(quad);
        ax = cx, ay = cy, bx = dx, by = dy;
    }
}
