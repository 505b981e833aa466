/*
 * Turns text into ranges of sprite numbers and changes the pixels those sprites cover. Each
 * operation wraps a function for one pixel with ForEachPixel and hands it to Apply, which finds
 * the rectangles through the modifier. Pixels are edited in place in the modifier's image, so
 * chained operations build on each other's results and their order matters. Without a modifier or
 * an image an operation changes nothing but still returns the range.
 */
#include "engine/graphics/textures/sprite_range.h"

#include "engine/core/root/random.h"
#include "engine/graphics/textures/pixel_color_ops.h"
#include "engine/graphics/textures/texture_modifier.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace Vek {

VEK_IMPLEMENT_CLASS(SpriteRange, "SpriteRange", ClassSpec<SpriteRange>().Base<RefObj>())

namespace {

// The cast matters because the character functions are undefined for negative char values.
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Digits after leading blanks, as far as they go (saturating); 0 without any.
u32 ReadUnsigned(const VekString& s, size_t& pos) {
    while (pos < s.size() && IsBlank(s[pos])) ++pos;
    // 64 bits leave room for the multiplication before the cap is applied: 4294967299 is read as
    // 4294967295 instead of wrapping to 3.
    u64 v = 0;
    for (; pos < s.size() && IsDigit(s[pos]); ++pos) v = std::min<u64>(v * 10 + u64(s[pos] - '0'), 0xFFFFFFFFull);
    return u32(v);
}

// A view of one pixel's bytes in memory, blue first. Alpha, the fourth byte, has no accessor, so
// operations leave it alone.
struct Channels {
    u8* m_P;
    u8& B() { return m_P[0]; }
    u8& G() { return m_P[1]; }
    u8& R() { return m_P[2]; }
};

// Calls fn(channels) for every pixel of the rectangle, row by row.
template <class Fn>
void ForPixels(PixelBuffer& image, const SpriteRect& r, Fn&& fn) {
    // The far edges are exclusive. Clipping here lets a rectangle reach past the image without
    // touching memory outside it.
    s32 x2 = std::min<s32>(r.m_X2, s32(image.m_Width)), y2 = std::min<s32>(r.m_Y2, s32(image.m_Height));
    for (s32 y = std::max(r.m_Y1, 0); y < y2; ++y)
        for (s32 x = std::max(r.m_X1, 0); x < x2; ++x)
            fn(Channels{reinterpret_cast<u8*>(&image.m_Pixels[size_t(y) * image.m_Width + size_t(x)])});
}

template <class Fn>
auto ForEachPixel(Fn&& fn) {
    return [fn](PixelBuffer& image, const SpriteRect& r) { ForPixels(image, r, fn); };
}

// The shared noise draw: selected when r mod 1000 <= p x 1000; noise in [-1, 1].
bool DrawNoise(f32 probability, f32& noise) {
    // One draw gives both values: 750250 means noise 0.5 from its thousands and 250 for the
    // selection, which passes from a probability of 0.25 upwards.
    u32 r = GetRandomEngine().NextBelow(1000001u);
    noise = f32(s32(r / 500) - 1000) / 1000.0f;
    return f32(r % 1000) <= probability * 1000.0f;
}

}  // namespace

SpriteRange::SpriteRange(TextureModifier* modifier, bool skipComposite)
    : m_Modifier(modifier), m_SkipComposite(skipComposite) {}

void SpriteRange::Parse(const char* text) {
    m_Pairs.clear();
    if (!text) return;
    VekString all(text);
    size_t start = 0;
    // The last item sets start to one past the size, which ends the loop; an empty item after a
    // final ";" adds nothing.
    while (start <= all.size()) {
        size_t end = all.find(';', start);
        if (end == VekString::npos) end = all.size();
        VekString item = all.substr(start, end - start);
        start = end + 1;
        if (size_t dash = item.find('-'); dash != VekString::npos) {
            size_t pos = 0;
            VekString left = item.substr(0, dash), right = item.substr(dash + 1);
            u32 a = ReadUnsigned(left, pos);
            pos = 0;
            u32 b = ReadUnsigned(right, pos);
            // Ordering the pair makes "9-3" select 3 to 9, and Apply relies on the first number
            // not exceeding the last. A side without digits counts as 0.
            m_Pairs.push_back({std::min(a, b), std::max(a, b)});
            continue;
        }
        size_t pos = 0;
        while (pos < item.size() && IsBlank(item[pos])) ++pos;
        size_t digits = pos;
        u32 n = ReadUnsigned(item, pos);
        // Needs at least one digit and nothing after the digits, so "12a" and "12 " are both
        // dropped.
        if (pos > digits && pos == item.size()) m_Pairs.push_back({n, n});
    }
}

// Parse reads the result back to the same pairs, as it skips the blank after each ";".
VekString SpriteRange::ToString() const {
    VekString out;
    for (size_t i = 0; i < m_Pairs.size(); ++i) {
        if (i) out += "; ";
        out += std::to_string(m_Pairs[i].m_First);
        if (m_Pairs[i].m_Last != m_Pairs[i].m_First) out += "-" + std::to_string(m_Pairs[i].m_Last);
    }
    return out;
}

template <class Fn>
SpriteRange* SpriteRange::Apply(Fn&& fn) {
    TextureModifier* mod = m_Modifier.Get();
    PixelBuffer* image = mod ? mod->GetImage() : nullptr;
    if (!image) return this;
    if (m_Pairs.empty()) {
        // No selection means the whole image in one call, and the sprite table is not consulted.
        fn(*image, SpriteRect{0, 0, s32(image->m_Width), s32(image->m_Height)});
    } else {
        Texture* texture = mod->GetTexture();
        u32 count = texture->GetSpriteCount();
        // Pairs are not merged, so a sprite named twice is processed twice. The bound by count
        // also ends the loop for a pair that reaches 4294967295, where n <= m_Last alone would
        // stay true for ever.
        for (const Pair& pair : m_Pairs) {
            // Numbers beyond the table select nothing.
            for (u32 n = pair.m_First; n <= pair.m_Last && n < count; ++n) {
                const SpriteEntry* e = texture->GetSprite(n);
                if (!e->IsComposite()) {
                    fn(*image, mod->GetSpriteRect(n));
                } else if (!m_SkipComposite) {
                    for (u32 p = e->FirstPart(); p <= e->LastPart() && p < count; ++p) fn(*image, mod->GetSpriteRect(p));
                }
            }
        }
    }
    mod->MarkChanged();
    return this;
}

SpriteRange* SpriteRange::GrayScale() {
    return Apply(ForEachPixel([](Channels c) {
        // The sum is made in 32 bits, as three bytes can reach 765, and the average is cut down:
        // 10, 20 and 31 give 20.
        u8 g = u8(f32(u32(c.B()) + c.R() + c.G()) / 3.0f);
        c.R() = c.G() = c.B() = g;
    }));
}

SpriteRange* SpriteRange::BlackAndWhite(u8 threshold) {
    return Apply(ForEachPixel([threshold](Channels c) {
        u8 a = u8((u32(c.R()) + c.G() + c.B()) / 3);
        // An average equal to the threshold turns white: with 128, 127 becomes black and 128
        // white.
        c.R() = c.G() = c.B() = a < threshold ? 0 : 255;
    }));
}

namespace {

// One table serves all three channels, so the curve is worked out once per operation and each
// pixel costs three lookups.
auto ThroughTable(const PixelOps::ChannelTable& t) {
    return ForEachPixel([t](Channels c) {
        c.R() = t.m_Map[c.R()];
        c.G() = t.m_Map[c.G()];
        c.B() = t.m_Map[c.B()];
    });
}

}  // namespace

SpriteRange* SpriteRange::AdjustIntensity(f32 factor) { return Apply(ThroughTable(PixelOps::IntensityTable(factor))); }

SpriteRange* SpriteRange::AdjustContrastAndBrightness(f32 contrast, f32 brightness) {
    return Apply(ThroughTable(PixelOps::ContrastBrightnessTable(contrast, brightness)));
}

SpriteRange* SpriteRange::AdjustGamma(f32 gamma) { return Apply(ThroughTable(PixelOps::GammaTable(gamma))); }

SpriteRange* SpriteRange::AdjustHSL(f32 hue, f32 saturation, f32 lightness) {
    return Apply(ForEachPixel([=](Channels c) {
        PixelOps::Hsl hsl = PixelOps::ToHsl(c.R(), c.G(), c.B());
        // Hue stops at the ends of its range instead of going round: 0.9 plus 0.3 gives 1.0, not
        // 0.2.
        hsl.m_H = std::clamp(hsl.m_H + hue, 0.0f, 1.0f);
        hsl.m_S = std::clamp(hsl.m_S + saturation, 0.0f, 1.0f);
        hsl.m_L = std::clamp(hsl.m_L + lightness, 0.0f, 1.0f);
        PixelOps::FromHsl(hsl, c.R(), c.G(), c.B());
    }));
}

SpriteRange* SpriteRange::ColorBalance(f32 shadowsR, f32 shadowsG, f32 shadowsB, f32 midtonesR, f32 midtonesG,
                                       f32 midtonesB, f32 highlightsR, f32 highlightsG, f32 highlightsB,
                                       bool preserveLuminosity) {
    const f32 shadows[3] = {shadowsR * 100, shadowsG * 100, shadowsB * 100};
    const f32 midtones[3] = {midtonesR * 100, midtonesG * 100, midtonesB * 100};
    const f32 highlights[3] = {highlightsR * 100, highlightsG * 100, highlightsB * 100};
    PixelOps::ChannelTable t[3];
    PixelOps::ColorBalanceTables(shadows, midtones, highlights, t);
    return Apply(ForEachPixel([=](Channels c) {
        u8 r = t[0].m_Map[c.R()], g = t[1].m_Map[c.G()], b = t[2].m_Map[c.B()];
        if (preserveLuminosity) {
            PixelOps::Hsl hsl = PixelOps::ToHsl(r, g, b);
            // Takes lightness from the untouched pixel, the mean of its largest and smallest
            // channel (0.5 for pure red), so c must not be written before this.
            f32 mx = f32(std::max({c.R(), c.G(), c.B()})) / 255, mn = f32(std::min({c.R(), c.G(), c.B()})) / 255;
            hsl.m_L = (mx + mn) / 2;
            PixelOps::FromHsl(hsl, r, g, b);
        }
        c.R() = r;
        c.G() = g;
        c.B() = b;
    }));
}

SpriteRange* SpriteRange::AddNoiseIntensity(f32 amount, f32 probability) {
    return Apply(ForEachPixel([=](Channels c) {
        f32 noise = 0;
        // The draw has already happened, so skipped pixels use up the generator just as selected
        // ones do.
        if (!DrawNoise(probability, noise)) return;
        // One factor for all three channels: noise -0.5 with amount 0.4 scales each by 0.8.
        f32 k = noise * amount + 1;
        c.R() = PixelOps::ClampToByte(f64(f32(c.R()) * k));
        c.G() = PixelOps::ClampToByte(f64(f32(c.G()) * k));
        c.B() = PixelOps::ClampToByte(f64(f32(c.B()) * k));
    }));
}

SpriteRange* SpriteRange::AddNoiseLightness(f32 amount, f32 probability) {
    return Apply(ForEachPixel([=](Channels c) {
        f32 noise = 0;
        if (!DrawNoise(probability, noise)) return;
        PixelOps::Hsl hsl = PixelOps::ToHsl(c.R(), c.G(), c.B());
        // Noise is added here, so black pixels can brighten, while the factor in AddNoiseIntensity
        // leaves them black.
        hsl.m_L = std::clamp(hsl.m_L + noise * amount, 0.0f, 1.0f);
        PixelOps::FromHsl(hsl, c.R(), c.G(), c.B());
    }));
}

}  // namespace Vek
