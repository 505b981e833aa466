#pragma once
#include "engine/core/types.h"

#include <cmath>

namespace Vek {

// Ease-out bounce over t in [0, 1]; breakpoints compared in double precision.
inline f32 EaseOutBounce(f32 t) {
    const f64 d = t;
    if (d < 1.0 / 2.75) return 7.5625f * t * t;
    if (d < 2.0 / 2.75) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (d < 2.5 / 2.75) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

// Quadratic ease-in-out over t in [0, 1].
inline f32 EaseInOutQuad(f32 t) {
    const f32 x = 2.0f * t;
    if (x < 1.0f) return 0.5f * x * x;
    return -0.5f * ((x - 1.0f) * (x - 3.0f) - 1.0f);
}

// Ease-out with an overshoot of 1.70158: 1 + (t - 1)^2 (2.70158 (t - 1) + 1.70158).
inline f32 EaseOutBack(f32 t) {
    const f32 u = t - 1.0f;
    return 1.0f + u * u * (2.70158f * u + 1.70158f);
}

// Ease-out with an elastic overshoot: 0 at 0, 1 at 1, else
// 2^(-10 t) sin((t - 0.075) 2 pi / 0.3) + 1.
inline f32 EaseOutElastic(f32 t) {
    if (t == 0.0f || t == 1.0f) return t;
    return std::pow(2.0f, -10.0f * t) * std::sin((t - 0.075f) * 6.28318530718f / 0.3f) + 1.0f;
}

// Critically damped smoothing of value towards target at the rate (2 /
// smooth time), its velocity carried between calls.
inline void DampedFollow(f32& value, f32& velocity, f32 target, f32 rate, f32 dt) {
    const f32 x = rate * dt;
    const f32 k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const f32 c = value - target;
    const f32 temp = (velocity + rate * c) * dt;
    velocity = (velocity - rate * temp) * k;
    value = target + (c + temp) * k;
}

}  // namespace Vek
