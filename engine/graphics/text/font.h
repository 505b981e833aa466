#pragma once
// The abstract font of every text: four metrics, the colour-markup switch and
// the text operations (draw and measure UTF-8 text with inline markup, free,
// in a rectangle, scaled, revealed progressively or bent along a circle).
// The base draws nothing and measures zero; the glyph renderer implements
// the operations for every glyph source.
//
// Markup: a line feed breaks the line; "\\" is a backslash; "\^RRGGBB"
// switches the colour (keeping the call's alpha) and "\^^" switches back;
// "\s" + icon code draws an entry of the icon table; "\mD.E" steps D.E lines
// down; "\n" breaks the line in the rectangle operations; any other escape
// hides itself and the character after it.

#include "engine/core/object/object.h"
#include "engine/core/root/color.h"
#include "engine/core/root/point.h"
#include "engine/graphics/textures/sprite_info.h"

#include <vector>

namespace Vek {

// Left, top, right, bottom in screen pixels.
struct TextRect {
    f32 m_Left = 0, m_Top = 0, m_Right = 0, m_Bottom = 0;
};

typedef std::vector<Point2D_f32> TextPointList;

// Layout flags of the rectangle operations.
enum TextLayoutFlag : u32 {
    kTextAlignRight = 0x1,
    kTextCenter = 0x2,
    kTextCenterVertically = 0x4,
    kTextAlignBottom = 0x8,
    kTextWrap = 0x10,
    // Every wrapped line except the last line of a paragraph and of the text.
    kTextJustify = 0x20,
    kTextClip = 0x40,
    kTextJustifyAll = 0x100,
};

// maxChars 0 stands for this limit.
constexpr s32 kTextNoCharLimit = 100000;

// The name of the built-in font every missing font falls back to.
extern const char* const kDebugFontName;

class Font : public Object {
    VEK_DECLARE_CLASS(Font)
    explicit Font(const VekString& name = VekString());

    // The font block: version, Space size, Max Bearing Y, Max Bearing Y
    // (down), Font height. Every font class writes it first in its own block.
    bool Serialize(ObjectSerializator* ser) override;

    // Free text with its baseline pen starting at (x, y).
    virtual void RenderText(f32 x, f32 y, f32 z, const char* text, Color color, s32 maxChars = 0, u32 iconCount = 0,
                            const SpriteInfo* icons = nullptr);
    virtual TextRect GetTextRect(f32 x, f32 y, const char* text, s32 maxChars = 0, u32 iconCount = 0,
                                 const SpriteInfo* icons = nullptr);
    virtual void RenderTextScale(f32 x, f32 y, f32 z, const char* text, f32 scale, Color color, s32 maxChars = 0,
                                 u32 iconCount = 0, const SpriteInfo* icons = nullptr);
    virtual TextRect GetTextRectScale(f32 x, f32 y, const char* text, f32 scale, s32 maxChars = 0, u32 iconCount = 0,
                                      const SpriteInfo* icons = nullptr);
    // Text laid out in a rectangle by the layout flags.
    virtual void RenderTextInRect(const TextRect& rect, f32 z, u32 flags, const char* text, Color color,
                                  f32 lineSpacing = 1.0f, u32 iconCount = 0, const SpriteInfo* icons = nullptr);
    // Revealed like a typewriter: progress 0..1 over the visible characters,
    // each fading in over fadeLength characters.
    virtual void RenderTextInRectFade(const TextRect& rect, f32 z, u32 flags, const char* text, f32 progress,
                                      s32 fadeLength, Color color, f32 lineSpacing = 1.0f, u32 iconCount = 0,
                                      const SpriteInfo* icons = nullptr);
    virtual void RenderTextInRectScale(const TextRect& rect, f32 z, u32 flags, const char* text, f32 scale,
                                       Color color, f32 lineSpacing = 1.0f, u32 iconCount = 0,
                                       const SpriteInfo* icons = nullptr);
    virtual void RenderTextInRectScaleFade(const TextRect& rect, f32 z, u32 flags, const char* text, f32 scale,
                                           f32 progress, s32 fadeLength, Color color, f32 lineSpacing = 1.0f,
                                           u32 iconCount = 0, const SpriteInfo* icons = nullptr);
    // Height of the laid-out block; z is not used.
    virtual f32 GetTextHeightInRect(const TextRect& rect, f32 z, u32 flags, const char* text, f32 lineSpacing = 1.0f,
                                    u32 iconCount = 0, const SpriteInfo* icons = nullptr);
    virtual f32 GetTextHeightInRectScale(const TextRect& rect, f32 z, u32 flags, const char* text, f32 scale,
                                         f32 lineSpacing = 1.0f, u32 iconCount = 0,
                                         const SpriteInfo* icons = nullptr);
    // The point just after the last character of the text wrapped to the rectangle.
    virtual Point2D_f32 GetTextEndInRect(const TextRect& rect, const char* text, f32 lineSpacing = 1.0f,
                                         u32 iconCount = 0, const SpriteInfo* icons = nullptr);
    virtual Point2D_f32 GetTextEndInRectScale(const TextRect& rect, const char* text, f32 scale,
                                              f32 lineSpacing = 1.0f, u32 iconCount = 0,
                                              const SpriteInfo* icons = nullptr);
    // Text along a circle whose top point is (cx, y), centred on that point.
    virtual void RenderCurvedText(f32 cx, f32 y, f32 z, f32 radius, const char* text, Color color,
                                  f32 letterSpacing = 0);
    virtual TextRect GetCurvedTextRect(f32 cx, f32 y, f32 radius, const char* text, f32 letterSpacing = 0);
    // Scaled; spread fans the glyph tops out.
    virtual void RenderCurvedTextScale(f32 cx, f32 y, f32 z, f32 radius, const char* text, f32 scale, Color color,
                                       f32 letterSpacing = 0, f32 spread = 0);
    virtual TextRect GetCurvedTextRectScale(f32 cx, f32 y, f32 radius, const char* text, f32 scale,
                                            f32 letterSpacing = 0);
    // Where RenderText (and the others) draw icon number iconNumber.
    virtual TextPointList GetIconPositions(f32 x, f32 y, const char* text, u32 iconCount, const SpriteInfo* icons,
                                           s32 iconNumber, s32 maxChars = 0);
    virtual TextPointList GetIconPositionsScale(f32 x, f32 y, const char* text, f32 scale, u32 iconCount,
                                                const SpriteInfo* icons, s32 iconNumber, s32 maxChars = 0);
    virtual TextPointList GetCurvedIconPositions(f32 cx, f32 y, f32 radius, const char* text, f32 letterSpacing,
                                                 u32 iconCount, const SpriteInfo* icons, s32 iconNumber);
    virtual TextPointList GetCurvedIconPositionsScale(f32 cx, f32 y, f32 radius, const char* text, f32 scale,
                                                      f32 letterSpacing, u32 iconCount, const SpriteInfo* icons,
                                                      s32 iconNumber);
    // Line by line, the characters whose right edge lies beyond width.
    virtual s32 CountCharsBeyondX(f32 width, const char* text, f32 scale, f32 letterSpacing = 0, u32 iconCount = 0,
                                  const SpriteInfo* icons = nullptr);
    virtual void SetHeight(s32 height);

    s32 GetFontHeight() const { return m_FontHeight; }
    s32 GetSpaceSize() const { return m_SpaceSize; }
    void SetSpaceSize(s32 v) { m_SpaceSize = v; }
    s32 GetMaxBearingY() const { return m_MaxBearingY; }
    void SetMaxBearingY(s32 v) { m_MaxBearingY = v; }
    s32 GetMaxBearingYDown() const { return m_MaxBearingYDown; }
    void SetMaxBearingYDown(s32 v) { m_MaxBearingYDown = v; }

    // When clear, colour markup is parsed but has no effect.
    bool m_ColorCodes = true;
    s32 m_SpaceSize = 0;
    s32 m_MaxBearingY = 0;
    s32 m_MaxBearingYDown = 0;
    s32 m_FontHeight = 0;
};

}  // namespace Vek
