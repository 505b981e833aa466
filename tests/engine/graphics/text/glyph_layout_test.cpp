// Layout and drawing of the glyph renderer with a font of fixed glyph
// metrics, read back from the quads on the recording device.

#include "engine/core/root/root.h"
#include "engine/graphics/transforms.h"
#include "tests/engine/graphics/text/font_fixture.h"
#include "tests/support/test_support.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace Vek;
using namespace VekTest;

class GlyphLayout : public FontGraphics {
protected:
    // Pen (x, y) puts a glyph's quad at (x + 1, y - 12).
    static void ExpectGlyph(const DrawnGlyph& g, char c, float x, float y) {
        EXPECT_EQ(g.m_Char, c);
        EXPECT_FLOAT_EQ(g.m_X, x + kGlyphOffsetX) << c;
        EXPECT_FLOAT_EQ(g.m_Y, y + kGlyphOffsetY) << c;
    }
    void InRect(const TextRect& r, u32 flags, const char* text, f32 lineSpacing = 1.0f) {
        m_Font->RenderTextInRect(r, 0, flags, text, Color(0xFFFFFFFFu), lineSpacing);
    }
};

TEST_F(GlyphLayout, FreeTextFollowsThePenAndTruncatesToPixels) {
    m_Font->RenderText(10.7f, 50.2f, 0, "ab c", Color(0xFFFFFFFFu));
    std::vector<DrawnGlyph> d = Drawn();
    ASSERT_EQ(d.size(), 3u);
    ExpectGlyph(d[0], 'a', 10, 50);
    ExpectGlyph(d[1], 'b', 20, 50);
    // The space advances by Space size.
    ExpectGlyph(d[2], 'c', 36, 50);
    EXPECT_FLOAT_EQ(d[0].m_W, kGlyphWidth);
    EXPECT_FLOAT_EQ(d[0].m_H, kGlyphHeight);

    // A line break returns to x and steps 1.5 x Font height, truncated.
    m_Font->SetHeight(15);
    m_Font->RenderText(10, 50, 0, "a\nb", Color(0xFFFFFFFFu));
    d = Drawn();
    ASSERT_EQ(d.size(), 5u);
    ExpectGlyph(d[4], 'b', 10, 72);

    // Scaled text scales offsets, sizes and advances without truncating.
    m_Font->SetHeight(kLineHeight);
    m_Font->RenderTextScale(10.5f, 50, 0, "ab", 2.0f, Color(0xFFFFFFFFu));
    d = Drawn();
    ASSERT_EQ(d.size(), 7u);
    EXPECT_FLOAT_EQ(d[5].m_X, 12.5f);
    EXPECT_FLOAT_EQ(d[5].m_Y, 26);
    EXPECT_FLOAT_EQ(d[5].m_W, 16);
    EXPECT_FLOAT_EQ(d[6].m_X, 32.5f);
}

TEST_F(GlyphLayout, CharacterLimitCountsItemsAsEachOperationDoes) {
    // a, line feed, b: the third item ends the drawing.
    m_Font->RenderText(0, 50, 0, "a\nbcd", Color(0xFFFFFFFFu), 3);
    EXPECT_EQ(DrawnText(), "ab");
    // The rectangle counts glyphs only: a, b and c.
    TextRect r = m_Font->GetTextRect(0, 50, "a\nbcd", 3);
    EXPECT_FLOAT_EQ(r.m_Right, 20);
    EXPECT_FLOAT_EQ(r.m_Top, 50 + kBearing);
    EXPECT_FLOAT_EQ(r.m_Bottom, 50 + kBearing + kLineHeight + 1.5f * kLineHeight);

    TextRect empty = m_Font->GetTextRect(7, 50, "");
    EXPECT_FLOAT_EQ(empty.m_Left, 7);
    EXPECT_FLOAT_EQ(empty.m_Right, 7);
    EXPECT_FLOAT_EQ(empty.m_Top, 50 + kBearing);
    EXPECT_FLOAT_EQ(empty.m_Bottom, 50 + kBearing + kLineHeight);
}

TEST_F(GlyphLayout, MarkupCodesBehaveAsStated) {
    struct Case {
        const char* m_Text;
        const char* m_Drawn;
        float m_LastX;  // pen x of the last glyph drawn
    } cases[] = {
        {"a\\\\b", "a\\b", 20},       // two backslashes: one backslash glyph
        {"a\\qb", "ab", 10},          // any other escape hides both characters
        {"ab\\", "ab", 10},           // a backslash at the end ends the text
        {"a\\nb", "ab", 10},          // "\n" is a line break only in rectangles
        {"a\\^00ff00b\\^^c", "abc", 20},
        {"a\\m1.5b", "ab", 0},        // a line step returns to the start
    };
    for (const Case& c : cases) {
        NextFrame();
        m_Font->RenderText(0, 100, 0, c.m_Text, Color(0xFFFFFFFFu));
        std::vector<DrawnGlyph> d = Drawn();
        std::string s;
        for (const DrawnGlyph& g : d) s += g.m_Char;
        EXPECT_EQ(s, c.m_Drawn) << c.m_Text;
        ASSERT_FALSE(d.empty());
        EXPECT_FLOAT_EQ(d.back().m_X, c.m_LastX + kGlyphOffsetX) << c.m_Text;
    }
    // "\m1.5" steps 1.5 lines of 1.5 x Font height, truncated.
    EXPECT_FLOAT_EQ(Drawn().back().m_Y, 100 + std::trunc(1.5f * 1.5f * kLineHeight) + kGlyphOffsetY);
}

TEST_F(GlyphLayout, ColourCodesKeepTheCallsAlphaUnlessSwitchedOff) {
    const Color call(0x80FF0000u);
    m_Font->RenderText(0, 50, 0, "a\\^00FF00b\\^^c", call);
    std::vector<DrawnGlyph> d = Drawn();
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0].m_Color, 0x80FF0000u);
    EXPECT_EQ(d[1].m_Color, 0x8000FF00u);
    EXPECT_EQ(d[2].m_Color, 0x80FF0000u);

    NextFrame();
    m_Font->m_ColorCodes = false;
    m_Font->RenderText(0, 50, 0, "a\\^00FF00b\\^^c", call);
    d = Drawn();
    ASSERT_EQ(d.size(), 3u);
    for (const DrawnGlyph& g : d) EXPECT_EQ(g.m_Color, 0x80FF0000u);
    EXPECT_FLOAT_EQ(d[2].m_X, 20 + kGlyphOffsetX);
}

TEST_F(GlyphLayout, InlineIconsDrawFromTheTableAndAdvance) {
    std::vector<SpriteInfo> icons = Icons(75);
    icons[0].m_SpacingBefore = 2;
    icons[0].m_SpacingAfter = 3;
    icons[0].m_OffsetY = -1;
    icons[0].m_Color = Color(0xFF00FF00u);
    m_Font->RenderText(0, 50, 0, "a\\s0b\\sz0c", Color(0x80FFFFFFu), 0, u32(icons.size()), icons.data());
    std::vector<DrawnGlyph> d = Drawn();
    ASSERT_EQ(d.size(), 5u);
    // Icon 0: hot spot (8, 8) at (pen + 2 + 8, 50 - 8 - 1); colour with the call's alpha.
    EXPECT_EQ(d[1].m_Icon, 0);
    EXPECT_FLOAT_EQ(d[1].m_X, 12);
    EXPECT_FLOAT_EQ(d[1].m_Y, 33);
    EXPECT_EQ(d[1].m_Color, 0x8000FF00u);
    ExpectGlyph(d[2], 'b', 10 + kIconSize + 5, 50);
    // "\sz0" is icon 74 (drawn from sprite 74 mod 4 of the fixture).
    EXPECT_EQ(d[3].m_Icon, 2);
    ExpectGlyph(d[4], 'c', 41 + kIconSize, 50);

    // Outside the table, without a table, or a code cut short: nothing, no advance.
    for (const char* text : {"a\\s1b", "a\\sz0b", "a\\s~b"}) {
        NextFrame();
        m_Font->RenderText(0, 50, 0, text, Color(0xFFFFFFFFu), 0, 1, icons.data());
        EXPECT_EQ(DrawnText(), "ab") << text;
        EXPECT_FLOAT_EQ(Drawn().back().m_X, 10 + kGlyphOffsetX) << text;
    }
    NextFrame();
    m_Font->RenderText(0, 50, 0, "a\\s0b", Color(0xFFFFFFFFu));
    EXPECT_EQ(DrawnText(), "ab");
    NextFrame();
    m_Font->RenderText(0, 50, 0, "a\\sz", Color(0xFFFFFFFFu), 0, u32(icons.size()), icons.data());
    EXPECT_EQ(DrawnText(), "a");

    // Where the icons land, and the rectangle they raise.
    TextPointList at = m_Font->GetIconPositions(10, 50, "a\\s0b\\s0", 1, icons.data(), 0);
    ASSERT_EQ(at.size(), 2u);
    EXPECT_FLOAT_EQ(at[0].m_X, 20 + 2 + 8);
    EXPECT_FLOAT_EQ(at[0].m_Y, 50 - 8 - 1);
    EXPECT_FLOAT_EQ(at[1].m_X, 20 + kIconSize + 5 + kGlyphAdvance + 2 + 8);
    TextRect r = m_Font->GetTextRect(10, 50, "a\\s0", 0, 1, icons.data());
    EXPECT_FLOAT_EQ(r.m_Top, 50 - 1 - kIconSize);
    EXPECT_FLOAT_EQ(r.m_Right, 20 + kIconSize + 5);
}

TEST_F(GlyphLayout, WrappedLinesBreakAtSpacesAndCutLongWords) {
    // The first word, the space and one letter fit: two lines, the first as
    // wide as the first word.
    const TextRect r{100, 200, 157, 400};
    InRect(r, kTextWrap, "abcd efgh");
    std::vector<DrawnGlyph> d = Drawn();
    ASSERT_EQ(d.size(), 8u);
    const float baseline = 200 - kBearing;
    ExpectGlyph(d[3], 'd', 130, baseline);
    ExpectGlyph(d[4], 'e', 100, baseline + kLineHeight);
    EXPECT_FLOAT_EQ(m_Font->GetTextHeightInRect(r, 0, kTextWrap, "abcd efgh"), 2 * kLineHeight + kBearingDown);
    Point2D_f32 end = m_Font->GetTextEndInRect(r, "abcd efgh");
    EXPECT_FLOAT_EQ(end.m_X, 100 + 40 + 1);
    EXPECT_FLOAT_EQ(end.m_Y, 2 * kLineHeight + 200 - kBearingDown);

    // A word longer than the width is cut before the first letter that does
    // not fit; a width below one letter still takes one letter per line.
    NextFrame();
    InRect(TextRect{0, 0, 35, 400}, kTextWrap, "abcdefgh");
    d = Drawn();
    ASSERT_EQ(d.size(), 8u);
    ExpectGlyph(d[3], 'd', 0, -kBearing + kLineHeight);
    ExpectGlyph(d[6], 'g', 0, -kBearing + 2 * kLineHeight);
    NextFrame();
    InRect(TextRect{0, 0, 5, 400}, kTextWrap, "abc");
    d = Drawn();
    ASSERT_EQ(d.size(), 3u);
    ExpectGlyph(d[2], 'c', 0, -kBearing + 2 * kLineHeight);

    // "\n" breaks the line in a rectangle; line spacing multiplies the step.
    NextFrame();
    InRect(TextRect{0, 0, 300, 400}, 0, "a\\nb", 1.5f);
    ExpectGlyph(Drawn().back(), 'b', 0, -kBearing + 1.5f * kLineHeight);
}

TEST_F(GlyphLayout, AlignmentAndJustification) {
    struct Case {
        u32 m_Flags;
        const char* m_Text;
        char m_Char;
        float m_X;
    } cases[] = {
        {kTextCenter, "ab", 'a', 40},
        {kTextAlignRight, "ab", 'a', 80},
        {kTextCenter | kTextAlignRight, "ab", 'a', 40},
        // Justified lines spread the spare width over their spaces:
        // "ab cd" is 46 wide in 60, so its space advances 20.
        {kTextWrap | kTextJustify, "ab cd ef", 'c', 40},
        {kTextWrap | kTextJustify | kTextCenter, "ab cd ef", 'c', 40},
        // The last line of a paragraph and of the text stay as they are...
        {kTextWrap | kTextJustify, "ab cd ef\ngh ij", 'i', 26},
        // ...unless every line is justified.
        {kTextWrap | kTextJustifyAll, "ab cd ef\ngh ij", 'i', 40},
    };
    for (const Case& c : cases) {
        NextFrame();
        const bool narrow = (c.m_Flags & kTextWrap) != 0;
        InRect(TextRect{0, 0, narrow ? 60.0f : 100.0f, 400}, c.m_Flags, c.m_Text);
        bool found = false;
        for (const DrawnGlyph& g : Drawn())
            if (g.m_Char == c.m_Char) {
                EXPECT_FLOAT_EQ(g.m_X, c.m_X + kGlyphOffsetX) << c.m_Text << " flags " << c.m_Flags;
                found = true;
            }
        EXPECT_TRUE(found) << c.m_Text;
    }
}

TEST_F(GlyphLayout, VerticalPlacementAndTheRectangleBottom) {
    // One line is 20 + 4 high: centred, its baseline is
    // (100 - 24 - 14 + 20) / 2 + 14 = 55; at the bottom 100 + 20 - 24 = 96.
    InRect(TextRect{0, 0, 100, 100}, kTextCenterVertically, "ab");
    ExpectGlyph(Drawn().front(), 'a', 0, 55);
    NextFrame();
    InRect(TextRect{0, 0, 100, 100}, kTextAlignBottom, "ab");
    ExpectGlyph(Drawn().front(), 'a', 0, 96);

    // Drawing stops at the first line whose top reaches the bottom.
    NextFrame();
    InRect(TextRect{0, 0, 100, 50}, 0, "a\nb\nc\nd");
    EXPECT_EQ(DrawnText(), "abc");
    // Lines above the rectangle are skipped but keep their place.
    NextFrame();
    InRect(TextRect{0, 0, 100, 30}, kTextAlignBottom, "a\nb\nc");
    std::vector<DrawnGlyph> d = Drawn();
    ASSERT_EQ(d.size(), 2u);
    ExpectGlyph(d[0], 'b', 0, 6);

    // A zero-width rectangle draws and measures nothing.
    NextFrame();
    InRect(TextRect{10, 0, 10, 100}, 0, "ab");
    EXPECT_TRUE(Drawn().empty());
    EXPECT_EQ(m_Font->GetTextHeightInRect(TextRect{10, 0, 10, 100}, 0, 0, "ab"), 0);
}

TEST_F(GlyphLayout, HeightsCountLinesAndSteps) {
    const TextRect r{0, 0, 300, 300};
    struct Case {
        const char* m_Text;
        f32 m_LineSpacing;
        f32 m_Scale;
        f32 m_Height;
    } cases[] = {
        {"ab", 1, 1, kLineHeight + kBearingDown},
        // A trailing line break makes the text one line taller.
        {"ab\n", 1, 1, 2 * kLineHeight + kBearingDown},
        {"a\\nb", 1.5f, 1, 2.5f * kLineHeight + kBearingDown},
        // "\m2.0" puts the next line two lines further down.
        {"a\\m2.0b", 1, 1, 3 * kLineHeight + kBearingDown},
        {"ab", 1, 2, 2 * (kLineHeight + kBearingDown)},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(m_Font->GetTextHeightInRectScale(r, 0, kTextWrap, c.m_Text, c.m_Scale, c.m_LineSpacing),
                        c.m_Height)
            << c.m_Text;
        EXPECT_FLOAT_EQ(m_Font->GetTextHeightInRectScale(r, 0, 0, c.m_Text, c.m_Scale, c.m_LineSpacing),
                        c.m_Height)
            << c.m_Text;
    }
    // A text ending in a line break ends at the start of the next line.
    Point2D_f32 end = m_Font->GetTextEndInRect(r, "ab\n");
    EXPECT_FLOAT_EQ(end.m_X, 1);
    EXPECT_FLOAT_EQ(end.m_Y, 2 * kLineHeight - kBearingDown);
    end = m_Font->GetTextEndInRect(r, "");
    EXPECT_FLOAT_EQ(end.m_X, 1);
    EXPECT_FLOAT_EQ(end.m_Y, kLineHeight - kBearingDown);
}

TEST_F(GlyphLayout, ClippingUsesTheRectangleAndRestoresTheClipInForce) {
    const ClipRect outer{0, 0, 500, 500};
    Graphics::SetClipRect(&outer);
    InRect(TextRect{10, 10, 110, 60}, kTextClip, "ab");
    ClipRect now;
    ASSERT_TRUE(Graphics::GetClipRect(&now));
    EXPECT_EQ(now.m_Left, 0);
    EXPECT_EQ(now.m_Right, 500);
    EXPECT_EQ(DrawnText(), "ab");

    Graphics::SetClipRect(nullptr);
    InRect(TextRect{10, 10, 110, 60}, kTextClip, "ab");
    EXPECT_FALSE(Graphics::GetClipRect(&now));
}

TEST_F(GlyphLayout, FadeRevealsItemsInDrawingOrder) {
    const TextRect r{0, 0, 300, 300};
    auto alphas = [&](const char* text, f32 progress, s32 length) {
        NextFrame();
        m_Font->RenderTextInRectFade(r, 0, 0, text, progress, length, Color(0xFFFFFFFFu));
        std::vector<int> out;
        for (const DrawnGlyph& g : Drawn()) out.push_back(int(g.m_Color >> 24));
        return out;
    };
    EXPECT_EQ(alphas("abc", 0, 2), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(alphas("abc", 1, 2), (std::vector<int>{255, 255, 255}));
    EXPECT_EQ(alphas("a\\nb\nc", 1, 3), (std::vector<int>{255, 255, 255}));
    // Three items, fade 2, progress 0.5: the front stands at 0.5.
    EXPECT_EQ(alphas("abc", 0.5f, 2), (std::vector<int>{255, 191, 63}));
    // Spaces take a number too; colour codes do not.
    EXPECT_EQ(alphas("a \\^FF0000bc", 0.5f, 2), (std::vector<int>{255, 127, 0}));
}

TEST_F(GlyphLayout, CurvedTextIsCentredOnTheTopOfTheCircle) {
    // Circle of radius 100 whose top point is (100, 50): its centre is (100, 150).
    m_Font->RenderCurvedText(100, 50, 0, 100, "ab", Color(0xFFFFFFFFu));
    std::vector<BasicVertex> v = DrawnVertices();
    ASSERT_EQ(v.size(), 8u);
    auto angle = [](const BasicVertex& p) { return std::atan2(p.m_X - 100.0f, 150.0f - p.m_Y); };
    // Each hot spot (the top-left corner) lies offset x / r past its pen,
    // at radius r - offset y; the pens of "ab" run from -0.1 to 0.1.
    const f32 start = angle(v[0]) - f32(kGlyphOffsetX) / 100;
    const f32 end = angle(v[4]) - f32(kGlyphOffsetX) / 100 + f32(kGlyphAdvance) / 100;
    EXPECT_NEAR(start, -0.1f, 1e-5);
    EXPECT_NEAR(end, 0.1f, 1e-5);
    EXPECT_NEAR(std::hypot(v[0].m_X - 100, 150 - v[0].m_Y), 100 - kGlyphOffsetY, 1e-3);
    // Every glyph turns with the curve.
    EXPECT_NEAR(std::atan2(v[1].m_Y - v[0].m_Y, v[1].m_X - v[0].m_X), angle(v[0]), 1e-5);

    // The bounds hold the top point and every turned quad.
    TextRect expected{100, 50, 100, 50};
    for (const BasicVertex& p : v) {
        expected.m_Left = std::min(expected.m_Left, p.m_X);
        expected.m_Right = std::max(expected.m_Right, p.m_X);
        expected.m_Top = std::min(expected.m_Top, p.m_Y);
        expected.m_Bottom = std::max(expected.m_Bottom, p.m_Y);
    }
    TextRect bounds = m_Font->GetCurvedTextRect(100, 50, 100, "ab");
    EXPECT_NEAR(bounds.m_Left, expected.m_Left, 1e-3);
    EXPECT_NEAR(bounds.m_Right, expected.m_Right, 1e-3);
    EXPECT_NEAR(bounds.m_Top, expected.m_Top, 1e-3);
    EXPECT_NEAR(bounds.m_Bottom, expected.m_Bottom, 1e-3);

    // Only what fits on the circumference (2 pi 10) is drawn: Space size
    // plus five advances of 10.
    NextFrame();
    m_Font->RenderCurvedText(100, 50, 0, 10, "abcdefghij", Color(0xFFFFFFFFu));
    EXPECT_EQ(DrawnText(), "abcde");

    LogCapture log;
    m_Font->RenderCurvedTextScale(100, 50, 0, 100, "ab\\", 1.5f, Color(0xFFFFFFFFu), 0, 2.0f);
    EXPECT_TRUE(log.Contains(
        "GlyphRendererFontHelper<GlyphProvider>::RenderCurvedTextScale(): Wrong format - text ends with '\\'"));
}

TEST_F(GlyphLayout, CharactersBeyondAWidthAreCountedPerLine) {
    // Right edges 10, 20, ... beyond 35: d, e, f.
    EXPECT_EQ(m_Font->CountCharsBeyondX(35, "abcdef", 1.0f), 3);
    EXPECT_EQ(m_Font->CountCharsBeyondX(25, "abcd\nabcd", 1.0f), 4);
    // Spaces count with Space size; scale and letter spacing move the edges.
    EXPECT_EQ(m_Font->CountCharsBeyondX(35, "ab cd", 1.0f), 2);
    EXPECT_EQ(m_Font->CountCharsBeyondX(35, "abcdef", 2.0f), 5);
    EXPECT_EQ(m_Font->CountCharsBeyondX(35, "abcdef", 1.0f, 5.0f), 4);
}

}  // namespace
