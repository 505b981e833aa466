#pragma once
// A fading ribbon behind a point that moves on screen: its owner feeds it the
// point once per frame; it keeps the recent positions with the time of each,
// drops what is older than its lifetime and draws the rest as a strip of
// quads, textured with one sprite or untextured. A plain member of its
// owners (flying sprites, drops, orbs, swings, thrown cards).

#include "engine/core/types.h"

#include <deque>

namespace Vek {
class Texture;
}

struct KryTrailPoint {
    f32 m_X = 0, m_Y = 0;
    // The trail's clock when the point was recorded.
    f32 m_T = 0;
};

class KryTrail {
public:
    explicit KryTrail(f32 lifetime = 0.25f) : m_Lifetime(lifetime) {}

    // Advances the clock; with add, records (x, y), long jumps subdivided
    // along a curve when step is above 0; then drops the points older than
    // the lifetime (the oldest cut to exactly that age).
    void AddPoint(f32 dt, f32 step, bool add, f32 x, f32 y);
    // The strip, into the sprite batch: with a texture its sprite's height
    // times the widths (start at the head, end at the tail) and its texture
    // rows; without one a strip whose width runs from the start to the end width.
    void Draw(Vek::Texture* texture, s32 sprite, f32 startWidth, f32 endWidth, u32 color) const;

    void Clear() { m_Points.clear(); }
    u32 GetPointCount() const { return u32(m_Points.size()); }
    const KryTrailPoint& GetPoint(u32 i) const { return m_Points[i]; }
    f32 GetClock() const { return m_Clock; }
    f32 GetLifetime() const { return m_Lifetime; }
    void SetLifetime(f32 lifetime) { m_Lifetime = lifetime; }

    // Newest at the front.
    std::deque<KryTrailPoint> m_Points;
    f32 m_Clock = 0;
    f32 m_Lifetime;
};
