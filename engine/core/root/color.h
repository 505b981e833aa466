#pragma once
#include "engine/core/types.h"

#include <algorithm>

namespace Vek {

// A 32-bit colour 0xAARRGGBB; in memory the bytes are b, g, r, a.
struct Color {
    u32 m_Value = 0;

    Color() = default;
    explicit constexpr Color(u32 argb) : m_Value(argb) {}
    constexpr Color(u8 r, u8 g, u8 b, u8 a)
        : m_Value((u32(a) << 24) | (u32(r) << 16) | (u32(g) << 8) | u32(b)) {}

    constexpr u8 A() const { return u8(m_Value >> 24); }
    constexpr u8 R() const { return u8(m_Value >> 16); }
    constexpr u8 G() const { return u8(m_Value >> 8); }
    constexpr u8 B() const { return u8(m_Value); }
    void SetA(u8 v) { m_Value = (m_Value & 0x00FFFFFFu) | (u32(v) << 24); }
    void SetR(u8 v) { m_Value = (m_Value & 0xFF00FFFFu) | (u32(v) << 16); }
    void SetG(u8 v) { m_Value = (m_Value & 0xFFFF00FFu) | (u32(v) << 8); }
    void SetB(u8 v) { m_Value = (m_Value & 0xFFFFFF00u) | u32(v); }

    bool operator==(const Color&) const = default;

    // A channel value truncated toward zero and kept within 0..255 (NaN gives 0).
    static u8 ToChannel(f32 v) { return v > 0.0f ? u8(std::min(v, 255.0f)) : u8(0); }

    // Alpha multiplied by the factor and truncated; r, g, b unchanged.
    Color ScaleAlpha(f32 factor) const {
        Color c = *this;
        c.SetA(ToChannel(f32(A()) * factor));
        return c;
    }
    // Per channel (a x b) >> 8, alpha included (255 x 255 gives 254).
    static Color Modulate(const Color& a, const Color& b) {
        auto mul = [](u8 x, u8 y) { return u8((u32(x) * u32(y)) >> 8); };
        return Color(mul(a.R(), b.R()), mul(a.G(), b.G()), mul(a.B(), b.B()), mul(a.A(), b.A()));
    }
    // Each channel multiplied by its own factor and truncated toward zero
    // (kept within 0..255).
    Color ScaleChannels(f32 r, f32 g, f32 b, f32 a) const {
        return Color(ToChannel(f32(R()) * r), ToChannel(f32(G()) * g), ToChannel(f32(B()) * b),
                     ToChannel(f32(A()) * a));
    }
    // Per channel t * other + (1 - t) * this, truncated toward zero; factors
    // outside 0..1 give channels kept within 0..255.
    Color Lerp(const Color& other, f32 t) const {
        auto mix = [t](u8 a, u8 b) { return ToChannel(t * f32(b) + (1.0f - t) * f32(a)); };
        return Color(mix(R(), other.R()), mix(G(), other.G()), mix(B(), other.B()), mix(A(), other.A()));
    }
};

}  // namespace Vek
