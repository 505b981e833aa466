#pragma once
// A selection of sprite numbers of a texture modifier's texture and the
// pixel operations over it. Every operation changes R, G and B inside the
// selected sprites' rectangles (the whole image for an empty selection),
// keeps A, marks the modifier changed and returns the range for chaining.

#include "engine/core/object/class.h"

#include <vector>

namespace Vek {

class TextureModifier;
struct SpriteRect;
struct PixelBuffer;

class SpriteRange : public RefObj {
    VEK_DECLARE_CLASS(SpriteRange)
    struct Pair {
        u32 m_First = 0, m_Last = 0;
        bool operator==(const Pair&) const = default;
    };

    SpriteRange(TextureModifier* modifier, bool skipComposite);

    // Items separated by ";": one number (blanks only before its digits) or
    // two numbers joined by "-" in either order; other items are ignored.
    void Parse(const char* text);
    // "a; b-c": single numbers alone, pairs joined by "-".
    VekString ToString() const;
    const std::vector<Pair>& GetPairs() const { return m_Pairs; }

    SpriteRange* GrayScale();
    SpriteRange* BlackAndWhite(u8 threshold);
    SpriteRange* AdjustIntensity(f32 factor);
    SpriteRange* AdjustContrastAndBrightness(f32 contrast, f32 brightness);
    SpriteRange* AdjustGamma(f32 gamma);
    SpriteRange* AdjustHSL(f32 hue, f32 saturation, f32 lightness);
    SpriteRange* ColorBalance(f32 shadowsR, f32 shadowsG, f32 shadowsB, f32 midtonesR, f32 midtonesG, f32 midtonesB,
                              f32 highlightsR, f32 highlightsG, f32 highlightsB, bool preserveLuminosity);
    // One draw of the shared generator per pixel; a selected pixel's
    // channels (intensity) or lightness move by the noise times the amount.
    SpriteRange* AddNoiseIntensity(f32 amount, f32 probability);
    SpriteRange* AddNoiseLightness(f32 amount, f32 probability);

private:
    // Calls fn for every rectangle of the selection, then marks the change.
    template <class Fn>
    SpriteRange* Apply(Fn&& fn);

    std::vector<Pair> m_Pairs;
    WeakPtr<TextureModifier> m_Modifier;
    bool m_SkipComposite = true;
};

}  // namespace Vek
