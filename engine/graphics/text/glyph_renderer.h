#pragma once
// The text operations of every drawing font, written once over a glyph
// provider: an object whose GetGlyph(code point, forDrawing) answers the
// glyph record of a character (or null when the font has none), with the
// glyph sprites on the font's glyph texture. Drawing operations ask with
// forDrawing set, measuring operations without.
//
// The operations are instantiated for the two providers in
// glyph_renderer.cpp; other units use the declarations only.

#include "engine/graphics/text/font.h"
#include "engine/graphics/textures/texture.h"

namespace Vek {

namespace TextMarkup {
struct Token;
}

// One glyph: its sprite on the glyph texture, where the sprite's hot spot
// goes relative to the pen on the baseline, and the pen's advance.
struct GlyphInfo {
    u16 m_Sprite = 0;
    s16 m_OffsetX = 0;
    s16 m_OffsetY = 0;
    s16 m_Advance = 0;
};

template <class GlyphProvider>
class GlyphRendererFontHelper : public Font {
public:
    explicit GlyphRendererFontHelper(const VekString& name) : Font(name) {}

    void RenderText(f32 x, f32 y, f32 z, const char* text, Color color, s32 maxChars = 0, u32 iconCount = 0,
                    const SpriteInfo* icons = nullptr) override;
    TextRect GetTextRect(f32 x, f32 y, const char* text, s32 maxChars = 0, u32 iconCount = 0,
                         const SpriteInfo* icons = nullptr) override;
    void RenderTextScale(f32 x, f32 y, f32 z, const char* text, f32 scale, Color color, s32 maxChars = 0,
                         u32 iconCount = 0, const SpriteInfo* icons = nullptr) override;
    TextRect GetTextRectScale(f32 x, f32 y, const char* text, f32 scale, s32 maxChars = 0, u32 iconCount = 0,
                              const SpriteInfo* icons = nullptr) override;
    void RenderTextInRect(const TextRect& rect, f32 z, u32 flags, const char* text, Color color,
                          f32 lineSpacing = 1.0f, u32 iconCount = 0, const SpriteInfo* icons = nullptr) override;
    void RenderTextInRectFade(const TextRect& rect, f32 z, u32 flags, const char* text, f32 progress,
                              s32 fadeLength, Color color, f32 lineSpacing = 1.0f, u32 iconCount = 0,
                              const SpriteInfo* icons = nullptr) override;
    void RenderTextInRectScale(const TextRect& rect, f32 z, u32 flags, const char* text, f32 scale, Color color,
                               f32 lineSpacing = 1.0f, u32 iconCount = 0,
                               const SpriteInfo* icons = nullptr) override;
    void RenderTextInRectScaleFade(const TextRect& rect, f32 z, u32 flags, const char* text, f32 scale,
                                   f32 progress, s32 fadeLength, Color color, f32 lineSpacing = 1.0f,
                                   u32 iconCount = 0, const SpriteInfo* icons = nullptr) override;
    f32 GetTextHeightInRect(const TextRect& rect, f32 z, u32 flags, const char* text, f32 lineSpacing = 1.0f,
                            u32 iconCount = 0, const SpriteInfo* icons = nullptr) override;
    f32 GetTextHeightInRectScale(const TextRect& rect, f32 z, u32 flags, const char* text, f32 scale,
                                 f32 lineSpacing = 1.0f, u32 iconCount = 0,
                                 const SpriteInfo* icons = nullptr) override;
    Point2D_f32 GetTextEndInRect(const TextRect& rect, const char* text, f32 lineSpacing = 1.0f, u32 iconCount = 0,
                                 const SpriteInfo* icons = nullptr) override;
    Point2D_f32 GetTextEndInRectScale(const TextRect& rect, const char* text, f32 scale, f32 lineSpacing = 1.0f,
                                      u32 iconCount = 0, const SpriteInfo* icons = nullptr) override;
    void RenderCurvedText(f32 cx, f32 y, f32 z, f32 radius, const char* text, Color color,
                          f32 letterSpacing = 0) override;
    TextRect GetCurvedTextRect(f32 cx, f32 y, f32 radius, const char* text, f32 letterSpacing = 0) override;
    void RenderCurvedTextScale(f32 cx, f32 y, f32 z, f32 radius, const char* text, f32 scale, Color color,
                               f32 letterSpacing = 0, f32 spread = 0) override;
    TextRect GetCurvedTextRectScale(f32 cx, f32 y, f32 radius, const char* text, f32 scale,
                                    f32 letterSpacing = 0) override;
    TextPointList GetIconPositions(f32 x, f32 y, const char* text, u32 iconCount, const SpriteInfo* icons,
                                   s32 iconNumber, s32 maxChars = 0) override;
    TextPointList GetIconPositionsScale(f32 x, f32 y, const char* text, f32 scale, u32 iconCount,
                                        const SpriteInfo* icons, s32 iconNumber, s32 maxChars = 0) override;
    TextPointList GetCurvedIconPositions(f32 cx, f32 y, f32 radius, const char* text, f32 letterSpacing,
                                         u32 iconCount, const SpriteInfo* icons, s32 iconNumber) override;
    TextPointList GetCurvedIconPositionsScale(f32 cx, f32 y, f32 radius, const char* text, f32 scale,
                                              f32 letterSpacing, u32 iconCount, const SpriteInfo* icons,
                                              s32 iconNumber) override;
    s32 CountCharsBeyondX(f32 width, const char* text, f32 scale, f32 letterSpacing = 0, u32 iconCount = 0,
                          const SpriteInfo* icons = nullptr) override;

    Texture* GetGlyphTexture() const { return m_GlyphTexture.Get(); }
    // Adds a reference to the new texture and releases the old one.
    void SetGlyphTexture(Texture* texture) { m_GlyphTexture = texture; }

    GlyphProvider m_Glyphs;
    RefPtr<Texture> m_GlyphTexture;

private:
    struct Walk;
    struct Line;
    struct Curve;
    struct Fade;
    struct Measured;

    const GlyphInfo* Glyph(u32 code, bool forDrawing) { return m_Glyphs.GetGlyph(code, forDrawing); }
    // One item as the walks that measure see it.
    Measured Measure(const TextMarkup::Token& t, f32 scale, u32 iconCount, const SpriteInfo* icons);
    // Draws a character or a literal backslash with the pen at (x, y) (at
    // whole pixels unless scaled, and scaled at whole pixels with snap) and
    // answers its advance: space for a character the font has no glyph for.
    f32 DrawChar(const TextMarkup::Token& t, Texture* texture, f32 x, f32 y, f32 z, f32 scale, bool scaled, bool snap,
                 Color color, f32 space);

    void RenderStraight(f32 x, f32 y, f32 z, const char* text, f32 scale, bool scaled, Color color, s32 maxChars,
                        u32 iconCount, const SpriteInfo* icons);
    void WalkStraight(f32 x, f32 y, const char* text, f32 scale, bool scaled, s32 maxChars, u32 iconCount,
                      const SpriteInfo* icons, TextRect* rect, TextPointList* points, s32 iconNumber);
    Line BreakLine(const char* start, f32 width, bool wrap, f32 scale, u32 iconCount, const SpriteInfo* icons);
    void LayoutInRect(const TextRect& rect, f32 z, u32 flags, const char* text, f32 scale, bool scaled,
                      Color color, f32 lineSpacing, u32 iconCount, const SpriteInfo* icons, Fade* fade);
    void DrawLine(const char* from, const char* to, f32 x, f32 baseline, f32 z, f32 spaceAdvance, f32 scale,
                  bool scaled, Color color, Color& current, u32 iconCount, const SpriteInfo* icons, Fade* fade);
    f32 HeightInRect(const TextRect& rect, u32 flags, const char* text, f32 scale, f32 lineSpacing, u32 iconCount,
                     const SpriteInfo* icons);
    Point2D_f32 EndInRect(const TextRect& rect, const char* text, f32 scale, f32 lineSpacing, u32 iconCount,
                          const SpriteInfo* icons);
    void WalkCurve(Curve& curve);
};

}  // namespace Vek
