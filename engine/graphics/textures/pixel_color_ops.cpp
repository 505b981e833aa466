/*
 * Converts byte colours to hue, saturation and lightness and back, and precomputes 256-entry
 * tables that map one channel value to another. Results pass through ClampToByte, which truncates
 * instead of rounding. The functions share no state and can be called in any order.
 */
#include "engine/graphics/textures/pixel_color_ops.h"

#include <algorithm>
#include <cmath>

namespace Vek {
namespace PixelOps {

u8 ClampToByte(double v) {
    // Written as a negation so that NaN lands here too.
    if (!(v > 0)) return 0;
    if (v >= 255) return 255;
    return u8(v);
}

Hsl ToHsl(u8 r8, u8 g8, u8 b8) {
    f32 r = f32(r8) / 255, g = f32(g8) / 255, b = f32(b8) / 255;
    f32 mx = std::max({r, g, b}), mn = std::min({r, g, b});
    Hsl out;
    out.m_L = (mx + mn) / 2;
    if (mx == mn) return out;
    f32 d = mx - mn;
    out.m_S = out.m_L <= 0.5f ? d / (mx + mn) : d / (2 - mx - mn);
    // Hue counts sixths of the circle from red; adding 6 keeps it positive when blue exceeds
    // green. For 255, 0, 51 it is -0.2 + 6 = 5.8, then 0.967.
    if (r == mx) out.m_H = (g - b) / d + (b > g ? 6.0f : 0.0f);
    else if (g == mx) out.m_H = (b - r) / d + 2;
    else out.m_H = (r - g) / d + 4;
    out.m_H /= 6;
    return out;
}

namespace {

f32 HueToChannel(f32 p, f32 q, f32 t) {
    // One wrap is enough: hue lies in 0..1 and is shifted by a third at most.
    if (t < 0) t += 1;
    else if (t > 1) t -= 1;
    if (t < 1.0f / 6) return p + (q - p) * 6 * t;
    if (t < 0.5f) return q;
    if (t < 2.0f / 3) return p + (q - p) * (2.0f / 3 - t) * 6;
    return p;
}

}  // namespace

void FromHsl(const Hsl& hsl, u8& r, u8& g, u8& b) {
    if (hsl.m_S == 0) {
        r = g = b = ClampToByte(f64(hsl.m_L * 255));
        return;
    }
    f32 l = hsl.m_L, s = hsl.m_S;
    f32 q = l < 0.5f ? l * (1 + s) : l + s - l * s;
    f32 p = 2 * l - q;
    r = ClampToByte(f64(HueToChannel(p, q, hsl.m_H + 1.0f / 3) * 255));
    g = ClampToByte(f64(HueToChannel(p, q, hsl.m_H) * 255));
    b = ClampToByte(f64(HueToChannel(p, q, hsl.m_H - 1.0f / 3) * 255));
}

ChannelTable IntensityTable(f32 factor) {
    ChannelTable t;
    // Factor 0.5 maps 100 to 150, and 200 to 255.
    for (int i = 0; i < 256; ++i) t.m_Map[i] = ClampToByte(f64(std::min(f32(i) * (factor + 1), 255.0f)));
    return t;
}

ChannelTable ContrastBrightnessTable(f32 contrast, f32 brightness) {
    ChannelTable t;
    // Contrast pivots on 128: with contrast 2 and brightness 0.1, 100 becomes 72 + 25.5, stored as
    // 97.
    for (int i = 0; i < 256; ++i) t.m_Map[i] = ClampToByte(f64((f32(i) - 128) * contrast + 128 + brightness * 255));
    return t;
}

ChannelTable GammaTable(f32 gamma) {
    ChannelTable t;
    f32 inverse = 1.0f / gamma;
    for (int i = 0; i < 256; ++i) t.m_Map[i] = ClampToByte(255.0 * std::pow(f64(i) / 255.0, f64(inverse)));
    return t;
}

void ColorBalanceTables(const f32 shadows[3], const f32 midtones[3], const f32 highlights[3], ChannelTable out[3]) {
    double s[256], m[256];
    for (int i = 0; i < 256; ++i) {
        // Shadow weight falls from 1.785 at black to 0 at 127; read backwards it serves the
        // highlights. Midtones peak at 127 and 128. A shadow argument of 20 lifts 64 by
        // trunc(17.85), to 81.
        s[i] = std::clamp(0.5 - (i - 64) / 126.0, 0.0, 1.0) * 1.785;
        m[i] = std::clamp((i - 64) / 126.0 + 0.5, 0.0, 1.0) * std::clamp(0.5 - (i + 64 - 255) / 126.0, 0.0, 1.0) *
               1.785;
    }
    // Each product is truncated on its own; the limits keep huge arguments
    // inside the integer range.
    auto part = [](f32 weight, double curve) { return std::trunc(std::clamp(f64(weight) * curve, -1e6, 1e6)); };
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < 256; ++i)
            out[c].m_Map[i] = ClampToByte(std::clamp(
                i + part(shadows[c], s[i]) + part(midtones[c], m[i]) + part(highlights[c], s[255 - i]), 0.0, 255.0));
}

}  // namespace PixelOps
}  // namespace Vek
