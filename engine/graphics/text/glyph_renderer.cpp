// The text operations of the glyph renderer, instantiated for the bitmap and
// the TrueType glyph providers.

#include "engine/graphics/text/glyph_renderer.h"

#include "engine/core/root/log.h"
#include "engine/graphics/text/freetype_font.h"
#include "engine/graphics/text/text_markup.h"
#include "engine/graphics/text/ttf_glyph_cache.h"
#include "engine/graphics/transforms.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Vek {

using TextMarkup::Item;
using TextMarkup::Token;

namespace {

// Rounds toward zero, not down: 3.7 gives 3 and -3.7 gives -3, so a position left of or above the
// origin snaps the other way from one inside the positive range.
inline f32 Trunc(f32 v) { return std::trunc(v); }

// The sprite of icon n when the icon can be drawn, else null.
inline const SpriteEntry* IconSprite(s32 n, u32 count, const SpriteInfo* icons, const SpriteInfo*& entry) {
    // The negative test has to come before the cast, since u32(-1) would be a huge number. It also
    // lets -1 serve as an icon number that matches nothing.
    if (!icons || n < 0 || u32(n) >= count) return nullptr;
    const SpriteInfo& e = icons[n];
    if (!e.m_Texture) return nullptr;
    const SpriteEntry* s = e.m_Texture->GetSprite(e.m_Sprite);
    // The entry is written only on success, so callers start it at null and may treat a non-null
    // entry and a non-null sprite as the same condition. DrawIcon and IconAdvance rely on that and
    // do no checks of their own.
    if (s) entry = &e;
    return s;
}

inline f32 IconAdvance(const SpriteInfo& e, const SpriteEntry& s) {
    return f32(s.Width()) * e.m_Scale + e.m_SpacingBefore + e.m_SpacingAfter;
}

// The entry's tint with its alpha times the icon alpha (the call's alpha
// when the entry's is negative) and the fade opacity.
inline Color IconColor(const SpriteInfo& e, Color call, f32 opacity) {
    // With a negative entry alpha, a call alpha of 128 and an opacity of 0.5 the factor is 128 /
    // 255 * 0.5, about 0.25. The clamp covers entries whose own alpha lies above 1.
    f32 alpha = e.m_Alpha < 0 ? f32(call.A()) / 255.0f : e.m_Alpha;
    return e.m_Color.ScaleAlpha(std::clamp(alpha * opacity, 0.0f, 1.0f));
}

void DrawIcon(const SpriteInfo& e, const SpriteEntry& s, f32 x, f32 y, f32 z, Color color, bool truncate) {
    // The hot spot is added because the sprite is placed by it; the picture then starts after the
    // leading spacing. The entry's x offset moves the picture alone: IconAdvance leaves it out, so
    // the text that follows stays where it is.
    f32 px = x + e.m_SpacingBefore + f32(s.m_HotX) * e.m_Scale + e.m_OffsetX;
    f32 py = y - f32(s.m_HotY) * e.m_Scale + e.m_OffsetY;
    // Set for unscaled free text, where glyphs also land on whole pixels. Rectangle layouts and
    // scaled text pass false and keep the fraction.
    if (truncate) {
        px = Trunc(px);
        py = Trunc(py);
    }
    e.m_Texture->DrawSpritePart(px, py, e.m_Sprite, e.m_Angle, e.m_Scale, e.m_Scale, z, color);
}

// Where an icon's hot spot lands relative to the pen.
inline Point2D_f32 IconPoint(const SpriteInfo& e, const SpriteEntry& s, f32 x, f32 y) {
    return Point2D_f32(x + e.m_SpacingBefore + f32(s.m_HotX) * e.m_Scale, y - f32(s.m_HotY) * e.m_Scale + e.m_OffsetY);
}

// Colour markup switches the current colour while colour codes are enabled;
// a colour code keeps the call's alpha.
inline void ApplyColor(bool enabled, const Token& t, Color call, Color& current) {
    // The scan has already consumed the code, so with colour codes disabled the markup disappears
    // from the output without any effect.
    if (!enabled) return;
    // The top byte is the alpha: a call colour of 0x80FFFFFF and a code of 0xFF0000 give
    // 0x80FF0000. A half-transparent text therefore stays half-transparent through its colour
    // changes.
    if (t.m_Item == Item::kColor) current = Color((call.m_Value & 0xFF000000u) | t.m_Rgb);
    if (t.m_Item == Item::kColorReset) current = call;
}

inline bool IsEnd(const Token& t) { return t.m_Item == Item::kEnd || t.m_Item == Item::kEndAfterBackslash; }

// Corner offsets of the scaled curved drawing (top-left, top-right,
// bottom-right, bottom-left), applied before the quad is batched.
struct FanCorners {
    // The fields are the circle's centre x and radius, the spread, the glyph's hot spot x, its
    // left and right edges, and the sine of its angle. WalkCurve fills them for one glyph at a
    // time.
    f32 m_Cx, m_Radius, m_Spread, m_X, m_Left, m_Right, m_Sin;
};

// The top corners move sideways in proportion to their distance from the centre while the bottom
// ones keep their x, so letters widen toward the top. With centre 400, radius 200 and spread 20, a
// left edge at 440 moves by 4 and a right edge at 460 by 6. The y shifts tilt the quad along the
// curve: an edge 10 left of the hot spot at sine 0.5 moves by -5. The radius is never 0 here,
// because WalkCurve returns early for that.
bool MoveFanCorners(BasicVertex* q, void* user) {
    const FanCorners& f = *static_cast<const FanCorners*>(user);
    q[0].m_X += (f.m_Left - f.m_Cx) * f.m_Spread / f.m_Radius;
    q[0].m_Y += (f.m_Left - f.m_X) * f.m_Sin;
    q[1].m_X += (f.m_Right - f.m_Cx) * f.m_Spread / f.m_Radius;
    q[1].m_Y += (f.m_Right - f.m_X) * f.m_Sin;
    q[2].m_Y += (f.m_Right - f.m_X) * f.m_Sin;
    q[3].m_Y += (f.m_Left - f.m_X) * f.m_Sin;
    return true;
}

// Grows the rectangle to hold the point, with y running downward. It needs a rectangle that
// already starts at a real point, which WalkCurve provides before its first glyph.
void Include(TextRect& r, f32 x, f32 y) {
    r.m_Left = std::min(r.m_Left, x);
    r.m_Right = std::max(r.m_Right, x);
    r.m_Top = std::min(r.m_Top, y);
    r.m_Bottom = std::max(r.m_Bottom, y);
}

// Whether the scan ends on a backslash that escapes nothing.
bool EndsWithLoneBackslash(const char* text) {
    // Reads with the same mode as the curved drawing, so that both see the same tokens. Next moves
    // p forward, and the text must not be null.
    for (const char* p = text;;) {
        Token t = TextMarkup::Next(p, TextMarkup::kIconsAsText);
        if (t.m_Item == Item::kEnd) return false;
        if (t.m_Item == Item::kEndAfterBackslash) return true;
    }
}

// Sets the text rectangle as the clip rectangle (within the one in force)
// and restores the previous clipping when it goes.
class TextClip {
public:
    // With on false the object does nothing in its whole life: the destructor skips the restore
    // and Empty() is false.
    TextClip(const TextRect& r, bool on) : m_On(on) {
        if (!on) return;
        m_Had = Graphics::GetClipRect(&m_Saved);
        ClipRect c{r.m_Left, r.m_Top, r.m_Right, r.m_Bottom};
        // Intersecting keeps a nested text inside its parent's clip: a text from 0 to 100 within a
        // clip from 50 to 200 leaves 50 to 100.
        if (m_Had) {
            c.m_Left = std::max(c.m_Left, m_Saved.m_Left);
            c.m_Top = std::max(c.m_Top, m_Saved.m_Top);
            c.m_Right = std::min(c.m_Right, m_Saved.m_Right);
            c.m_Bottom = std::min(c.m_Bottom, m_Saved.m_Bottom);
        }
        // Rectangles that merely touch count as empty. In that case no clip is set at all, so the
        // caller has to test Empty() and skip the drawing.
        m_Empty = !(c.m_Right > c.m_Left && c.m_Bottom > c.m_Top);
        if (!m_Empty) Graphics::SetClipRect(&c);
    }
    ~TextClip() {
        // Restores only what the constructor changed. A null pointer goes back to having no clip
        // rectangle when there was none before.
        if (m_On && !m_Empty) Graphics::SetClipRect(m_Had ? &m_Saved : nullptr);
    }
    // A copy would run the destructor a second time and restore the old clip while the text is
    // still being drawn.
    TextClip(const TextClip&) = delete;
    TextClip& operator=(const TextClip&) = delete;
    // Nothing of the text can show.
    bool Empty() const { return m_On && m_Empty; }

private:
    bool m_On;
    bool m_Had = false;
    bool m_Empty = false;
    // Read only while m_Had is set.
    ClipRect m_Saved;
};

}  // namespace

// One line of a rectangle layout.
template <class P>
struct GlyphRendererFontHelper<P>::Line {
    // The drawn part of the line stops before m_End and the next line begins at m_Next. The two
    // differ by what the break swallows: the run of spaces at a wrap, or the markup of a hard
    // break.
    const char* m_End = nullptr;
    const char* m_Next = nullptr;
    f32 m_Width = 0;
    // Gaps that justification may widen, without the spaces dropped at a wrap.
    s32 m_Spaces = 0;
    // Ended by a line feed, "\n" or "\m".
    bool m_Hard = false;
    // The text ends with this line.
    bool m_Last = false;
    // Lines the next line lies further down.
    f32 m_Factor = 1.0f;
};

// The typewriter reveal: opacity of the items in drawing order.
template <class P>
struct GlyphRendererFontHelper<P>::Fade {
    Fade(const char* text, f32 progress, s32 length) : m_Length(f32(length)) {
        f32 n = f32(TextMarkup::CountFadeItems(text));
        // The front runs from -length at progress 0 to the item count at progress 1. With 10 items
        // and length 5, progress 0.5 puts it at 15 * 0.5 - 5 = 2.5.
        m_Front = (m_Length + n) * progress - m_Length;
    }
    // Stateful: one call per item, in drawing order, so a Fade serves a single layout pass. With
    // the front at 2.5 and length 5, items 0 to 2 are opaque, item 3 gets 1 - 0.5 / 5 = 0.9, item
    // 4 gets 0.7, and from item 8 on the clamp gives 0.
    f32 NextOpacity() {
        f32 i = f32(m_Item++);
        if (m_Front > i) return 1.0f;
        // Without a fade length items switch from hidden to shown at once; this also keeps the
        // division below from dividing by zero.
        if (m_Length <= 0) return 0.0f;
        return std::clamp(1.0f - (i - m_Front) / m_Length, 0.0f, 1.0f);
    }
    f32 m_Length;
    f32 m_Front = 0;
    s32 m_Item = 0;
};

// What a walk along a circle does with its glyphs.
template <class P>
struct GlyphRendererFontHelper<P>::Curve {
    // kDraw rotates each sprite, kDrawFanned keeps it upright and bends its corners, kBounds
    // gathers the rotated corners into m_Bounds, and kIcons gathers points into m_Points. One walk
    // serves all four, so that measuring follows the same positions as drawing.
    enum Action { kDraw, kDrawFanned, kBounds, kIcons };
    Curve(Action action, f32 cx, f32 y, f32 radius, const char* text, f32 scale, f32 letterSpacing)
        : m_Action(action), m_Cx(cx), m_Y(y), m_Radius(radius), m_Scale(scale), m_LetterSpacing(letterSpacing),
          m_Text(text) {}
    Action m_Action;
    f32 m_Cx, m_Y, m_Radius, m_Scale, m_LetterSpacing;
    const char* m_Text;
    f32 m_Z = 0, m_Spread = 0;
    Color m_Color;
    u32 m_IconCount = 0;
    const SpriteInfo* m_Icons = nullptr;
    // -1 matches no icon, as IconSprite refuses negative numbers.
    s32 m_Wanted = -1;
    TextRect m_Bounds;
    TextPointList m_Points;
};

// A character or a literal backslash with its advance (Space size when the
// font has no glyph for it), or an icon of the table with its entry and
// sprite; m_Counts is false for every other item.
template <class P>
struct GlyphRendererFontHelper<P>::Measured {
    bool m_Counts = false;
    bool m_HasGlyph = true;
    // Glyph advances include the text scale; icon advances carry the icon's own scale instead.
    f32 m_Advance = 0;
    const SpriteInfo* m_Icon = nullptr;
    const SpriteEntry* m_Sprite = nullptr;

    // A character without a glyph, which the straight walks take as a space.
    bool IsSpace(const Token& t) const { return t.m_Item == Item::kChar && !m_HasGlyph; }
};

// Draws one character and returns how far the pen moves. Without a texture nothing is drawn but
// the advance still comes back, so the layout does not collapse.
template <class P>
f32 GlyphRendererFontHelper<P>::DrawChar(const Token& t, Texture* texture, f32 x, f32 y, f32 z, f32 s, bool scaled,
                                         bool snap, Color c, f32 space) {
    // The second argument is true where the glyph is about to be drawn; Measure passes false.
    const GlyphInfo* g = Glyph(t.m_Code, true);
    // Characters without a glyph take the width the caller hands in. This is where justification
    // takes effect, because LayoutInRect passes a widened space.
    if (!g) return space;
    // Unscaled glyphs are blitted on whole pixels, but the pen keeps its fraction: from 10.6 with
    // an offset of 1 the glyph lands at 11 and the pen goes on from 10.6, so rounding does not add
    // up along the line.
    if (texture && !scaled) {
        texture->BlitSpritePart(Trunc(x + f32(g->m_OffsetX)), Trunc(y + f32(g->m_OffsetY)), g->m_Sprite, z, c);
    } else if (texture) {
        f32 gx = x + f32(g->m_OffsetX) * s, gy = y + f32(g->m_OffsetY) * s;
        // Of the callers, only scaled free text asks for this, and there only for the literal
        // backslash.
        if (snap) {
            gx = Trunc(gx);
            gy = Trunc(gy);
        }
        texture->DrawSpritePart(gx, gy, g->m_Sprite, 0, s, s, z, c);
    }
    return f32(g->m_Advance) * s;
}

template <class P>
typename GlyphRendererFontHelper<P>::Measured GlyphRendererFontHelper<P>::Measure(const Token& t, f32 s,
                                                                                  u32 iconCount,
                                                                                  const SpriteInfo* icons) {
    Measured m;
    if (t.m_Item == Item::kChar || t.m_Item == Item::kBackslash) {
        const GlyphInfo* g = Glyph(t.m_Code, false);
        m.m_Counts = true;
        m.m_HasGlyph = g != nullptr;
        // A glyph advance of 12 at scale 1.5 gives 18. A backslash without a glyph takes the Space
        // width too, but IsSpace() is false for it, so lines do not break at it as they do at a
        // space.
        m.m_Advance = f32(g ? g->m_Advance : m_SpaceSize) * s;
    } else if (t.m_Item == Item::kIcon) {
        m.m_Sprite = IconSprite(t.m_Icon, iconCount, icons, m.m_Icon);
        m.m_Counts = m.m_Sprite != nullptr;
        // An icon that cannot be drawn keeps m_Counts false, and the walks then pass over it as if
        // it were not in the text.
        if (m.m_Sprite) m.m_Advance = IconAdvance(*m.m_Icon, *m.m_Sprite);
    }
    return m;
}

// --- free text -----------------------------------------------------------------

template <class P>
void GlyphRendererFontHelper<P>::RenderStraight(f32 x, f32 y, f32 z, const char* text, f32 s, bool scaled,
                                                Color color, s32 maxChars, u32 iconCount, const SpriteInfo* icons) {
    if (!text) return;
    // Zero and negative values mean no limit.
    const s32 limit = maxChars > 0 ? maxChars : kTextNoCharLimit;
    Texture* texture = m_GlyphTexture.Get();
    const f32 space = f32(m_SpaceSize) * s;
    // Free text puts lines one and a half font heights apart: a height of 20 gives 30, and a line
    // step of 0.5 gives 15. Rectangle layouts use their lineSpacing argument instead.
    const f32 lineStep = 1.5f * f32(m_FontHeight) * s;
    f32 px = x, py = y;
    Color current = color;
    s32 count = 0;
    for (const char* p = text;;) {
        Token t = TextMarkup::Next(p);
        switch (t.m_Item) {
            case Item::kEnd:
            case Item::kEndAfterBackslash: return;
            case Item::kChar:
            case Item::kBackslash: {
                // Tested before the item is drawn, so with a limit of 3 the walk ends on meeting
                // the fourth. Spaces and line breaks use up the limit here as well.
                if (count >= limit) return;
                ++count;
                px += DrawChar(t, texture, px, py, z, s, scaled, t.m_Item == Item::kBackslash, current, space);
                break;
            }
            case Item::kIcon: {
                const SpriteInfo* e = nullptr;
                const SpriteEntry* sprite = IconSprite(t.m_Icon, iconCount, icons, e);
                if (!sprite) break;
                if (count >= limit) return;
                ++count;
                // The icon gets the call's colour, not the current one, so colour codes in the
                // text do not reach it.
                DrawIcon(*e, *sprite, px, py, z, IconColor(*e, color, 1.0f), !scaled);
                px += IconAdvance(*e, *sprite);
                break;
            }
            case Item::kNewline:
            case Item::kLineStep: {
                if (count >= limit) return;
                ++count;
                f32 step = t.m_Item == Item::kNewline ? lineStep : t.m_Step * lineStep;
                px = x;
                // Unscaled lines move by whole pixels: a font height of 15 gives a step of 22.5,
                // taken as 22.
                py += scaled ? step : Trunc(step);
                break;
            }
            case Item::kColor:
            case Item::kColorReset: ApplyColor(m_ColorCodes, t, color, current); break;
            default: break;
        }
    }
}

// Walks free text without drawing: the rectangle RenderText covers, and the
// positions of one icon. The icon positions read "\m" as an unknown escape.
template <class P>
void GlyphRendererFontHelper<P>::WalkStraight(f32 x, f32 y, const char* text, f32 s, bool scaled, s32 maxChars,
                                              u32 iconCount, const SpriteInfo* icons, TextRect* rect,
                                              TextPointList* points, s32 iconNumber) {
    // Filled in before the null test, so null or empty text still yields a rectangle of zero width
    // and one font height at the pen.
    if (rect) {
        rect->m_Left = rect->m_Right = x;
        rect->m_Top = y + f32(m_MaxBearingY) * s;
        rect->m_Bottom = rect->m_Top + f32(m_FontHeight) * s;
    }
    if (!text) return;
    const u32 mode = points ? TextMarkup::kNoLineSteps : TextMarkup::kNormal;
    const s32 limit = maxChars > 0 ? maxChars : kTextNoCharLimit;
    const f32 lineStep = 1.5f * f32(m_FontHeight) * s;
    f32 px = x, py = y;
    s32 count = 0;
    for (const char* p = text;;) {
        Token t = TextMarkup::Next(p, mode);
        if (IsEnd(t)) return;
        if (t.m_Item == Item::kNewline || t.m_Item == Item::kLineStep) {
            f32 step = t.m_Item == Item::kNewline ? lineStep : t.m_Step * lineStep;
            if (t.m_Item == Item::kLineStep && !scaled) step = Trunc(step);
            px = x;
            py += step;
            if (rect) rect->m_Bottom += step;
            continue;
        }
        const Measured m = Measure(t, s, iconCount, icons);
        if (!m.m_Counts) continue;
        if (m.IsSpace(t)) {
            // A space moves the pen without widening the rectangle; the next item does that. With
            // advances of 10, "ab " reaches 20 and "ab c" reaches 40.
            px += m.m_Advance;
            continue;
        }
        // A glyph, a literal backslash or an icon: one item.
        if (count >= limit) return;
        if (const SpriteInfo* e = m.m_Icon) {
            if (rect) rect->m_Top = std::min(rect->m_Top, y + e->m_OffsetY - f32(m.m_Sprite->Height()) * e->m_Scale);
            // Taken before the pen moves on, since IconPoint expects the pen at the start of the
            // icon.
            if (points && t.m_Icon == iconNumber) points->push_back(IconPoint(*e, *m.m_Sprite, px, py));
        }
        ++count;
        px += m.m_Advance;
        if (rect) rect->m_Right = std::max(rect->m_Right, px);
    }
}

// --- rectangles -------------------------------------------------------------------

template <class P>
typename GlyphRendererFontHelper<P>::Line GlyphRendererFontHelper<P>::BreakLine(const char* start, f32 width,
                                                                                bool wrap, f32 s, u32 iconCount,
                                                                                const SpriteInfo* icons) {
    // Adds up advances until the text ends, a hard break comes, or an item would pass the width;
    // in that last case it goes back to the latest run of spaces. With width 100 and advances of
    // 10, "aaaa bbbb cccc" stops at the first c (110): the line ends before the second space with
    // width 90 and one gap, and the next line starts at that c.
    Line line;
    f32 w = 0;
    s32 spaces = 0;
    bool inRun = false, haveRun = false, anyItem = false;
    f32 runWidth = 0;
    s32 runSpaces = 0;
    const char* runStart = start;
    const char* afterSpace = start;
    for (const char* p = start;;) {
        // The start of the token is kept so that a line can end in front of it, markup and all.
        const char* at = p;
        Token t = TextMarkup::Next(p);
        switch (t.m_Item) {
            case Item::kEnd:
            case Item::kEndAfterBackslash:
                line.m_End = line.m_Next = at;
                line.m_Width = w;
                // Trailing spaces past the width do not count as gaps of the line.
                line.m_Spaces = wrap && inRun && w > width ? runSpaces : spaces;
                line.m_Last = true;
                return line;
            case Item::kNewline:
            case Item::kBreak:
            case Item::kLineStep:
                // The break itself lies between m_End and m_Next, so it is neither drawn nor read
                // again. Spaces in front of it stay part of the width.
                line.m_End = at;
                line.m_Next = p;
                line.m_Width = w;
                line.m_Spaces = spaces;
                line.m_Hard = true;
                if (t.m_Item == Item::kLineStep) line.m_Factor = t.m_Step;
                return line;
            default: break;
        }
        const Measured m = Measure(t, s, iconCount, icons);
        if (!m.m_Counts) continue;
        if (m.IsSpace(t)) {
            // The first space of a run saves the state before it, which becomes the end of the
            // line if the wrap happens here. Further spaces only move afterSpace, so the next line
            // starts past the whole run.
            if (!inRun) {
                inRun = haveRun = true;
                runWidth = w;
                runSpaces = spaces;
                runStart = at;
            }
            ++spaces;
            afterSpace = p;
            // Spaces may run past the width without causing a wrap; the width test comes with the
            // next visible item.
            w += m.m_Advance;
            continue;
        }
        const f32 advance = m.m_Advance;
        if (wrap && w + advance > width) {
            // haveRun stays set once a space was seen, so a word that does not fit goes to the
            // next line whole.
            if (haveRun) {
                line.m_End = runStart;
                line.m_Next = afterSpace;
                line.m_Width = runWidth;
                line.m_Spaces = runSpaces;
                return line;
            }
            // A word wider than the line is split in front of the item that overflows: at width 35
            // and advances of 10 after three. If even the first item is too wide it is taken
            // alone, so that the callers' loops move forward on every line.
            if (anyItem) {
                line.m_End = line.m_Next = at;
                line.m_Width = w;
                line.m_Spaces = spaces;
                return line;
            }
            // Every line holds at least one item.
            line.m_End = line.m_Next = p;
            line.m_Width = w + advance;
            line.m_Spaces = spaces;
            return line;
        }
        w += advance;
        inRun = false;
        anyItem = true;
    }
}

// Draws the items between two positions from BreakLine. The pen is a local copy, while the current
// colour is a reference, so a colour set on one line is still in force on the next.
template <class P>
void GlyphRendererFontHelper<P>::DrawLine(const char* from, const char* to, f32 x, f32 baseline, f32 z,
                                          f32 spaceAdvance, f32 s, bool scaled, Color color, Color& current,
                                          u32 iconCount, const SpriteInfo* icons, Fade* fade) {
    Texture* texture = m_GlyphTexture.Get();
    for (const char* p = from; p < to;) {
        Token t = TextMarkup::Next(p);
        switch (t.m_Item) {
            case Item::kEnd:
            case Item::kEndAfterBackslash: return;
            case Item::kChar:
            case Item::kBackslash: {
                const Color c = fade ? current.ScaleAlpha(fade->NextOpacity()) : current;
                x += DrawChar(t, texture, x, baseline, z, s, scaled, false, c, spaceAdvance);
                break;
            }
            case Item::kIcon: {
                // Asked for before the icon is looked up, so an icon that cannot be drawn still
                // takes its turn in the reveal and the items after it keep their timing.
                f32 opacity = fade ? fade->NextOpacity() : 1.0f;
                const SpriteInfo* e = nullptr;
                const SpriteEntry* sprite = IconSprite(t.m_Icon, iconCount, icons, e);
                if (!sprite) break;
                DrawIcon(*e, *sprite, x, baseline, z, IconColor(*e, color, opacity), false);
                x += IconAdvance(*e, *sprite);
                break;
            }
            case Item::kColor:
            case Item::kColorReset: ApplyColor(m_ColorCodes, t, color, current); break;
            default: break;
        }
    }
}

template <class P>
void GlyphRendererFontHelper<P>::LayoutInRect(const TextRect& rect, f32 z, u32 flags, const char* text, f32 s,
                                              bool scaled, Color color, f32 lineSpacing, u32 iconCount,
                                              const SpriteInfo* icons, Fade* fade) {
    if (!text) return;
    const f32 width = rect.m_Right - rect.m_Left;
    // HeightInRect likewise gives 0 for a rectangle without width.
    if (width == 0) return;
    const f32 h = f32(m_FontHeight) * s;
    const f32 step = h * lineSpacing;
    const f32 bearing = f32(m_MaxBearingY) * s;
    const f32 space = f32(m_SpaceSize) * s;
    f32 baseline;
    if (flags & kTextCenterVertically) {
        // Vertical alignment needs the height of the whole text first, so the lines are broken
        // once here and again while drawing. Both passes must use the same flags, scale and icons,
        // or the text lands off its place.
        f32 total = HeightInRect(rect, flags, text, s, lineSpacing, iconCount, icons);
        // With a rectangle from 0 to 100, height 20, bearing -16 and a total of 24, the baseline
        // is (100 - 24 - 16 + 20) * 0.5 + 16 = 56. This flag wins when bottom alignment is set as
        // well.
        baseline = rect.m_Top + (rect.m_Bottom - rect.m_Top - total + bearing + h) * 0.5f - bearing;
    } else if (flags & kTextAlignBottom) {
        // A single line is one height plus the downward bearing tall, so its baseline ends up that
        // bearing above the bottom edge; every further line lifts the first one by its step.
        baseline = rect.m_Bottom + h - HeightInRect(rect, flags, text, s, lineSpacing, iconCount, icons);
    } else {
        // Subtracting the bearing puts the top of the tallest glyph, not the baseline, on the top
        // edge.
        baseline = rect.m_Top - bearing;
    }

    // Has to live until the function ends, because its destructor puts the old clipping back on
    // every way out.
    TextClip clip(rect, (flags & kTextClip) != 0);
    if (clip.Empty()) return;
    const bool justifyAll = (flags & kTextJustifyAll) != 0;
    const bool justify = (flags & kTextJustify) != 0;
    Color current = color;
    for (const char* p = text;;) {
        Line line = BreakLine(p, width, (flags & kTextWrap) != 0, s, iconCount, icons);
        f32 spaceAdvance = space;
        // The missing width is shared among the gaps: width 200, a line of 170 and 3 gaps of 10
        // give 30 / 3 + 10 = 20 each. Plain justification leaves hard-broken and last lines alone,
        // justify-all stretches them too. The test for gaps also guards the division.
        if (line.m_Spaces > 0 &&
            (justifyAll ? line.m_Width < width : justify && !line.m_Hard && !line.m_Last && width > line.m_Width))
            spaceAdvance = (width - line.m_Width) / f32(line.m_Spaces) + space;
        f32 offset = 0;
        // Either justify flag turns centring and right alignment off, even for lines that were not
        // stretched.
        if (!justify && !justifyAll) {
            if (flags & kTextCenter)
                offset = (width - line.m_Width) * 0.5f;
            else if (flags & kTextAlignRight)
                offset = width - line.m_Width;
        }
        // Ends the layout at the first line whose top is at or below the bottom edge. A line that
        // is partly inside is still drawn and is cut off only with kTextClip.
        if (baseline - h >= rect.m_Bottom) break;
        if (baseline >= rect.m_Top) {
            DrawLine(p, line.m_End, rect.m_Left + offset, baseline, z, spaceAdvance, s, scaled, color, current,
                     iconCount, icons, fade);
        } else {
            // Lines above the rectangle are not drawn, but their colours carry on.
            for (const char* q = p; q < line.m_End;) {
                Token t = TextMarkup::Next(q);
                if (IsEnd(t)) break;
                ApplyColor(m_ColorCodes, t, color, current);
            }
        }
        // The factor belongs to the break that ended this line: 1 for a plain one, the given step
        // for "\m".
        baseline += line.m_Factor * step;
        if (line.m_Last) break;
        p = line.m_Next;
    }
}

// Adds up the line factors rather than counting lines, so "\m" steps change the height just as
// they change the drawing.
template <class P>
f32 GlyphRendererFontHelper<P>::HeightInRect(const TextRect& rect, u32 flags, const char* text, f32 s,
                                             f32 lineSpacing, u32 iconCount, const SpriteInfo* icons) {
    const f32 width = rect.m_Right - rect.m_Left;
    if (width == 0 || !text) return 0;
    f32 lines = 0;
    for (const char* p = text;;) {
        Line line = BreakLine(p, width, (flags & kTextWrap) != 0, s, iconCount, icons);
        lines += line.m_Factor;
        if (line.m_Last) break;
        p = line.m_Next;
    }
    // The last line adds its full height without line spacing, plus the downward bearing. Three
    // lines of height 20 at spacing 1.5 with a bearing of 4 give (2 * 1.5 + 1) * 20 + 4 = 84.
    return ((lines - 1) * lineSpacing + 1) * f32(m_FontHeight) * s + f32(m_MaxBearingYDown) * s;
}

// Finds the point one unit past the end of the last line. It wraps in every case and takes no
// flags, so the result is that of left- and top-aligned text.
template <class P>
Point2D_f32 GlyphRendererFontHelper<P>::EndInRect(const TextRect& rect, const char* text, f32 s, f32 lineSpacing,
                                                  u32 iconCount, const SpriteInfo* icons) {
    const f32 width = rect.m_Right - rect.m_Left;
    const f32 h = f32(m_FontHeight) * s;
    const f32 down = f32(m_MaxBearingYDown) * s;
    // The same point the formula at the end gives for one line of width 0, so a caret does not
    // jump when the first character is typed.
    if (width == 0 || !text || !*text) return Point2D_f32(rect.m_Left + 1, rect.m_Top + h - down);
    f32 lines = 0, lastWidth = 0;
    for (const char* p = text;;) {
        Line line = BreakLine(p, width, true, s, iconCount, icons);
        lines += line.m_Factor;
        lastWidth = line.m_Width;
        if (line.m_Last) break;
        p = line.m_Next;
    }
    // Two lines of height 20 at spacing 1 with a downward bearing of 4 give a y of 40 - 4 = 36
    // below the top.
    return Point2D_f32(rect.m_Left + lastWidth + 1, ((lines - 1) * lineSpacing + 1) * h + rect.m_Top - down);
}

// --- curved text ------------------------------------------------------------------

template <class P>
void GlyphRendererFontHelper<P>::WalkCurve(Curve& c) {
    // Text that yields nothing leaves the bounds as this single point.
    c.m_Bounds.m_Left = c.m_Bounds.m_Right = c.m_Cx;
    c.m_Bounds.m_Top = c.m_Bounds.m_Bottom = c.m_Y;
    if (!c.m_Text || c.m_Radius == 0) return;
    // Icons only count where their positions are asked for; drawing shows
    // "\s" as text.
    const u32 mode = c.m_Action == Curve::kIcons ? TextMarkup::kNormal : TextMarkup::kIconsAsText;
    const bool drawing = c.m_Action == Curve::kDraw || c.m_Action == Curve::kDrawFanned;
    const f32 r = c.m_Radius, s = c.m_Scale, ls = c.m_LetterSpacing;
    const f32 space = f32(m_SpaceSize) * s;

    // The characters that fit on the circumference, and their length.
    const f32 circumference = std::fabs(2.0f * std::numbers::pi_v<f32> * r);
    f32 sum = 0;
    s32 fitting = 0;
    for (const char* p = c.m_Text;;) {
        Token t = TextMarkup::Next(p, mode);
        if (IsEnd(t)) break;
        const Measured m = Measure(t, s, c.m_IconCount, c.m_Icons);
        if (!m.m_Counts) continue;
        const f32 a = m.m_Advance + ls;
        if (a > 0) {
            // One space is kept free so that the end does not touch the start. At radius 100 the
            // circumference is about 628.3: with a space of 8 and items of 20, 31 fit (628) and a
            // 32nd does not. Items whose advance is zero or negative after letter spacing count
            // without adding length.
            if (space + sum + a > circumference) break;
            sum += a;
        }
        ++fitting;
    }

    Texture* texture = m_GlyphTexture.Get();
    // Half the arc lies to the left of the top. The spacing behind the last item is taken off, as
    // it would push the text off centre. A length of 100 at radius 100 starts at -0.5 radians.
    f32 angle = -(sum - ls) * 0.5f / r;
    Color current = c.m_Color;
    s32 done = 0;
    // Both passes have to read with the same mode and count the same items, otherwise the text is
    // cut at another place than the one measured.
    for (const char* p = c.m_Text; done < fitting;) {
        Token t = TextMarkup::Next(p, mode);
        if (IsEnd(t)) break;
        switch (t.m_Item) {
            case Item::kColor:
            case Item::kColorReset: ApplyColor(m_ColorCodes, t, c.m_Color, current); break;
            case Item::kChar:
            case Item::kBackslash: {
                ++done;
                const GlyphInfo* g = Glyph(t.m_Code, drawing);
                if (!g) {
                    angle += (space + ls) / r;
                    break;
                }
                // The glyph's x offset becomes an angle and its y offset a change of radius, so a
                // glyph set higher lies further out on a circle of positive radius. At angle 0 the
                // point comes out as (cx, y + offset), the same as in straight text.
                const f32 theta = angle + f32(g->m_OffsetX) * s / r;
                const f32 rho = r - f32(g->m_OffsetY) * s;
                const f32 sn = std::sin(theta), cs = std::cos(theta);
                const f32 x = c.m_Cx + rho * sn, y = c.m_Y + r - rho * cs;
                const SpriteEntry* sprite = texture ? texture->GetSprite(g->m_Sprite) : nullptr;
                if (sprite && c.m_Action == Curve::kDraw) {
                    // Drawn at scale 1, which is also the scale this action is set up with.
                    texture->DrawSpritePart(x, y, g->m_Sprite, theta, 1, 1, c.m_Z, current);
                } else if (sprite && c.m_Action == Curve::kDrawFanned) {
                    FanCorners fan;
                    fan.m_Cx = c.m_Cx;
                    fan.m_Radius = r;
                    fan.m_Spread = c.m_Spread;
                    fan.m_X = x;
                    fan.m_Left = x - f32(sprite->m_HotX) * s;
                    fan.m_Right = fan.m_Left + f32(sprite->Width());
                    fan.m_Sin = sn;
                    texture->DrawSpriteWithCallback(x, y, g->m_Sprite, 0, s, s, c.m_Z, current, &MoveFanCorners,
                                                    &fan);
                } else if (sprite && c.m_Action == Curve::kBounds) {
                    const f32 hx = f32(sprite->m_HotX), hy = f32(sprite->m_HotY);
                    const f32 w = f32(sprite->Width()), h = f32(sprite->Height());
                    const f32 cornerX[4] = {-hx, w - hx, w - hx, -hx};
                    const f32 cornerY[4] = {-hy, -hy, h - hy, h - hy};
                    // Turns the corners around the hot spot by the glyph's angle: at a quarter
                    // turn the corner (10, 0) lands 10 below the point.
                    for (int k = 0; k < 4; ++k) {
                        f32 ox = cornerX[k] * s, oy = cornerY[k] * s;
                        Include(c.m_Bounds, x + ox * cs - oy * sn, y + ox * sn + oy * cs);
                    }
                }
                // An arc of a given length covers length / radius radians; with a negative radius
                // the angle therefore runs backward.
                angle += (f32(g->m_Advance) * s + ls) / r;
                break;
            }
            // Reached only when icon positions are wanted, since the other actions read icons as
            // text.
            case Item::kIcon: {
                const SpriteInfo* e = nullptr;
                const SpriteEntry* sprite = IconSprite(t.m_Icon, c.m_IconCount, c.m_Icons, e);
                if (!sprite) break;
                ++done;
                const f32 delta = IconAdvance(*e, *sprite) / r;
                if (t.m_Icon == c.m_Wanted) {
                    // The point is taken at the middle of the icon's arc, not at its start.
                    const f32 theta = angle + delta * 0.5f;
                    const f32 rho = r - (e->m_OffsetY - f32(sprite->m_HotY) * e->m_Scale);
                    c.m_Points.emplace_back(c.m_Cx + rho * std::sin(theta), c.m_Y + r - rho * std::cos(theta));
                }
                angle += delta + ls / r;
                break;
            }
            default: break;
        }
    }
}

// --- the operations ---------------------------------------------------------------

template <class P>
void GlyphRendererFontHelper<P>::RenderText(f32 x, f32 y, f32 z, const char* text, Color color, s32 maxChars,
                                            u32 iconCount, const SpriteInfo* icons) {
    RenderStraight(x, y, z, text, 1.0f, false, color, maxChars, iconCount, icons);
}

template <class P>
TextRect GlyphRendererFontHelper<P>::GetTextRect(f32 x, f32 y, const char* text, s32 maxChars, u32 iconCount,
                                                 const SpriteInfo* icons) {
    TextRect r;
    WalkStraight(x, y, text, 1.0f, false, maxChars, iconCount, icons, &r, nullptr, -1);
    return r;
}

template <class P>
void GlyphRendererFontHelper<P>::RenderTextScale(f32 x, f32 y, f32 z, const char* text, f32 scale, Color color,
                                                 s32 maxChars, u32 iconCount, const SpriteInfo* icons) {
    RenderStraight(x, y, z, text, scale, true, color, maxChars, iconCount, icons);
}

template <class P>
TextRect GlyphRendererFontHelper<P>::GetTextRectScale(f32 x, f32 y, const char* text, f32 scale, s32 maxChars,
                                                      u32 iconCount, const SpriteInfo* icons) {
    TextRect r;
    WalkStraight(x, y, text, scale, true, maxChars, iconCount, icons, &r, nullptr, -1);
    return r;
}

template <class P>
void GlyphRendererFontHelper<P>::RenderTextInRect(const TextRect& rect, f32 z, u32 flags, const char* text,
                                                  Color color, f32 lineSpacing, u32 iconCount,
                                                  const SpriteInfo* icons) {
    LayoutInRect(rect, z, flags, text, 1.0f, false, color, lineSpacing, iconCount, icons, nullptr);
}

template <class P>
void GlyphRendererFontHelper<P>::RenderTextInRectFade(const TextRect& rect, f32 z, u32 flags, const char* text,
                                                      f32 progress, s32 fadeLength, Color color, f32 lineSpacing,
                                                      u32 iconCount, const SpriteInfo* icons) {
    if (!text) return;
    // Has to come after the null test, because the constructor already scans the text for its
    // items.
    Fade fade(text, progress, fadeLength);
    LayoutInRect(rect, z, flags, text, 1.0f, false, color, lineSpacing, iconCount, icons, &fade);
}

template <class P>
void GlyphRendererFontHelper<P>::RenderTextInRectScale(const TextRect& rect, f32 z, u32 flags, const char* text,
                                                       f32 scale, Color color, f32 lineSpacing, u32 iconCount,
                                                       const SpriteInfo* icons) {
    LayoutInRect(rect, z, flags, text, scale, true, color, lineSpacing, iconCount, icons, nullptr);
}

template <class P>
void GlyphRendererFontHelper<P>::RenderTextInRectScaleFade(const TextRect& rect, f32 z, u32 flags,
                                                           const char* text, f32 scale, f32 progress,
                                                           s32 fadeLength, Color color, f32 lineSpacing,
                                                           u32 iconCount, const SpriteInfo* icons) {
    if (!text) return;
    Fade fade(text, progress, fadeLength);
    LayoutInRect(rect, z, flags, text, scale, true, color, lineSpacing, iconCount, icons, &fade);
}

template <class P>
f32 GlyphRendererFontHelper<P>::GetTextHeightInRect(const TextRect& rect, f32, u32 flags, const char* text,
                                                    f32 lineSpacing, u32 iconCount, const SpriteInfo* icons) {
    // The unnamed z argument is part of the signature and has no influence on the height.
    return HeightInRect(rect, flags, text, 1.0f, lineSpacing, iconCount, icons);
}

template <class P>
f32 GlyphRendererFontHelper<P>::GetTextHeightInRectScale(const TextRect& rect, f32, u32 flags, const char* text,
                                                         f32 scale, f32 lineSpacing, u32 iconCount,
                                                         const SpriteInfo* icons) {
    return HeightInRect(rect, flags, text, scale, lineSpacing, iconCount, icons);
}

template <class P>
Point2D_f32 GlyphRendererFontHelper<P>::GetTextEndInRect(const TextRect& rect, const char* text, f32 lineSpacing,
                                                         u32 iconCount, const SpriteInfo* icons) {
    return EndInRect(rect, text, 1.0f, lineSpacing, iconCount, icons);
}

template <class P>
Point2D_f32 GlyphRendererFontHelper<P>::GetTextEndInRectScale(const TextRect& rect, const char* text, f32 scale,
                                                              f32 lineSpacing, u32 iconCount,
                                                              const SpriteInfo* icons) {
    return EndInRect(rect, text, scale, lineSpacing, iconCount, icons);
}

template <class P>
void GlyphRendererFontHelper<P>::RenderCurvedText(f32 cx, f32 y, f32 z, f32 radius, const char* text, Color color,
                                                  f32 letterSpacing) {
    Curve c(Curve::kDraw, cx, y, radius, text, 1.0f, letterSpacing);
    c.m_Z = z;
    c.m_Color = color;
    WalkCurve(c);
}

template <class P>
TextRect GlyphRendererFontHelper<P>::GetCurvedTextRect(f32 cx, f32 y, f32 radius, const char* text,
                                                       f32 letterSpacing) {
    return GetCurvedTextRectScale(cx, y, radius, text, 1.0f, letterSpacing);
}

template <class P>
void GlyphRendererFontHelper<P>::RenderCurvedTextScale(f32 cx, f32 y, f32 z, f32 radius, const char* text,
                                                       f32 scale, Color color, f32 letterSpacing, f32 spread) {
    // Only warns; the text is still drawn, and the walk stops at the lone backslash.
    if (text && EndsWithLoneBackslash(text))
        Log(kLogWarning,
            "GlyphRendererFontHelper<GlyphProvider>::RenderCurvedTextScale(): Wrong format "
            "- text ends with '\\'");
    Curve c(Curve::kDrawFanned, cx, y, radius, text, scale, letterSpacing);
    c.m_Z = z;
    c.m_Color = color;
    c.m_Spread = spread;
    WalkCurve(c);
}

template <class P>
TextRect GlyphRendererFontHelper<P>::GetCurvedTextRectScale(f32 cx, f32 y, f32 radius, const char* text, f32 scale,
                                                            f32 letterSpacing) {
    Curve c(Curve::kBounds, cx, y, radius, text, scale, letterSpacing);
    WalkCurve(c);
    return c.m_Bounds;
}

template <class P>
TextPointList GlyphRendererFontHelper<P>::GetIconPositions(f32 x, f32 y, const char* text, u32 iconCount,
                                                           const SpriteInfo* icons, s32 iconNumber, s32 maxChars) {
    TextPointList out;
    // Passing a list instead of a rectangle also selects the mode without line steps. The points
    // come in text order, one for every place the icon appears, and the list is empty when there
    // is none.
    WalkStraight(x, y, text, 1.0f, false, maxChars, iconCount, icons, nullptr, &out, iconNumber);
    return out;
}

template <class P>
TextPointList GlyphRendererFontHelper<P>::GetIconPositionsScale(f32 x, f32 y, const char* text, f32 scale,
                                                                u32 iconCount, const SpriteInfo* icons,
                                                                s32 iconNumber, s32 maxChars) {
    TextPointList out;
    WalkStraight(x, y, text, scale, true, maxChars, iconCount, icons, nullptr, &out, iconNumber);
    return out;
}

template <class P>
TextPointList GlyphRendererFontHelper<P>::GetCurvedIconPositions(f32 cx, f32 y, f32 radius, const char* text,
                                                                 f32 letterSpacing, u32 iconCount,
                                                                 const SpriteInfo* icons, s32 iconNumber) {
    return GetCurvedIconPositionsScale(cx, y, radius, text, 1.0f, letterSpacing, iconCount, icons, iconNumber);
}

template <class P>
TextPointList GlyphRendererFontHelper<P>::GetCurvedIconPositionsScale(f32 cx, f32 y, f32 radius, const char* text,
                                                                      f32 scale, f32 letterSpacing, u32 iconCount,
                                                                      const SpriteInfo* icons, s32 iconNumber) {
    Curve c(Curve::kIcons, cx, y, radius, text, scale, letterSpacing);
    // The icon table must be set before the walk; without it no icon counts and no point is found.
    c.m_IconCount = iconCount;
    c.m_Icons = icons;
    c.m_Wanted = iconNumber;
    WalkCurve(c);
    return c.m_Points;
}

// Counts the items, spaces included, whose right edge lies beyond the width, added up over all
// lines. With width 50 and advances of 20 the edges are 20, 40, 60 and 80, which gives 2.
template <class P>
s32 GlyphRendererFontHelper<P>::CountCharsBeyondX(f32 width, const char* text, f32 s, f32 letterSpacing,
                                                  u32 iconCount, const SpriteInfo* icons) {
    if (!text) return 0;
    s32 count = 0;
    f32 pen = 0;
    bool iconBeyond = false;
    for (const char* p = text;;) {
        Token t = TextMarkup::Next(p, TextMarkup::kNoLineSteps);
        switch (t.m_Item) {
            case Item::kEnd:
            case Item::kEndAfterBackslash: return count;
            case Item::kNewline:
                pen = 0;
                iconBeyond = false;
                break;
            default: {
                const Measured m = Measure(t, s, iconCount, icons);
                if (!m.m_Counts) break;
                pen += m.m_Advance;
                // Past an icon beyond the width, every item counts.
                if (m.m_Icon && pen > width) iconBeyond = true;
                if (iconBeyond || pen > width) ++count;
                // Added after the test, so the spacing behind an item does not push that item
                // itself over the width. A negative spacing can bring the pen back inside, and
                // then items stop counting unless an icon was already beyond.
                pen += letterSpacing;
                break;
            }
        }
    }
}

// The member definitions live in this source file, so other code can link only against the
// providers instantiated here. A new provider needs its own line.
template class GlyphRendererFontHelper<FreeTypeFontGlyphProvider>;
template class GlyphRendererFontHelper<TTFFreeTypeFontGlyphProvider>;

}  // namespace Vek
