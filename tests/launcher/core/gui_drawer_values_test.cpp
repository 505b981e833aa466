// The launcher's look of list boxes, scroll bars, sliders, progress bars and
// input boxes on the recording device.

#include "engine/graphics/text/font_manager.h"
#include "engine/gui/gui_inputbox.h"
#include "engine/gui/gui_listbox.h"
#include "engine/gui/gui_progressbar.h"
#include "engine/gui/gui_scrollbar.h"
#include "engine/gui/gui_slider.h"
#include "tests/launcher/core/look_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Vek;
using LumTest::Quad;
using LumTest::SkinH;
using LumTest::SkinW;
using LumTest::SpriteOf;

using ValueLooks = LumTest::LookTest;

// Sets a widget's fields by hand, has the fixture's drawer draw it and judges the quads by sprite
// number, place or colour. HasSprite serves the cases where only the use of a sprite matters, not
// where it lies. A call of DrawnQuads() yields just what was drawn since the call before, so each
// draw is followed by its own read.
bool HasSprite(const std::vector<Quad>& q, s32 sprite) {
    return std::any_of(q.begin(), q.end(), [sprite](const Quad& quad) { return SpriteOf(quad) == sprite; });
}

TEST_F(ValueLooks, ListsDrawTheirRowsInViewAndLightTheSelectedOne) {
    RefPtr<GUIListbox> list(new GUIListbox("list", 100, 100, 0, 300, 400));
    for (const char* t : {"a", "b", "c"}) list->AddItem(t);
    // Room for ten rows means that index 5, selected further down, would still be in view; it
    // stays unlit because the list has only three items.
    ASSERT_GE(list->GetVisibleRows(), 10u);
    // A row is one and a half font heights, cut to a whole pixel: a font 15 high gives 22.5 and so
    // a pitch of 22.
    const f32 pitch = f32(s32(1.5f * f32(list->GetFont()->GetFontHeight())));
    // The selection's quad is told from the rest by its colour alone.
    auto lit = [](const std::vector<Quad>& q) {
        std::vector<Quad> out;
        for (const Quad& quad : q)
            if (quad.m_Color == 0x805ECEFFu) out.push_back(quad);
        return out;
    };
    list->m_Selected = 1;
    m_Drawer->DrawListbox(list.Get(), 0, 0, 0, 0, nullptr);
    std::vector<Quad> rows = lit(DrawnQuads());
    ASSERT_EQ(rows.size(), 1u);
    // Row 0 starts at the list's top, 100, so row 1 starts one pitch below it.
    EXPECT_FLOAT_EQ(rows[0].m_Y1, 100 + pitch);
    EXPECT_FLOAT_EQ(rows[0].m_X2, 400);
    // A selection outside the drawn rows lights nothing.
    list->m_Selected = 5;
    m_Drawer->DrawListbox(list.Get(), 0, 0, 0, 0, nullptr);
    EXPECT_TRUE(lit(DrawnQuads()).empty());
    // The scroll bar sits 20 pixels right of the list, 20 thick.
    EXPECT_FLOAT_EQ(list->GetScrollbar()->m_Position.m_X, 420);
    // For the bar, m_X of the size is its length, not its thickness: 394, six less than the list's
    // height of 400.
    EXPECT_FLOAT_EQ(list->GetScrollbar()->m_Size.m_X, 394);
}

TEST_F(ValueLooks, ScrollBarsLoseTheirArrowsAndShowAThumbOnlyWithSomethingToScroll) {
    RefPtr<GUIScrollbar> bar(new GUIScrollbar("sb", 50, 50, 0, 200, 20));
    bar->SetResolution(20);
    // Nothing displayed stands for nothing to scroll, so the thumb must be missing while the frame
    // is still drawn.
    bar->m_Displayed = 0;
    m_Drawer->DrawScrollbar(bar.Get(), 0, 0, 0, 0, nullptr);
    EXPECT_FALSE(bar->m_DisplayArrows);
    std::vector<Quad> q = DrawnQuads();
    EXPECT_FALSE(HasSprite(q, 52));
    EXPECT_TRUE(HasSprite(q, 50)) << "the frame of style 1";
    // With 5 displayed and a resolution of 20 there is something to scroll, and the thumb's
    // sprites 52 and 97 appear.
    bar->m_Displayed = 5;
    m_Drawer->DrawScrollbar(bar.Get(), 0, 0, 0, 0, nullptr);
    q = DrawnQuads();
    EXPECT_TRUE(HasSprite(q, 52));
    EXPECT_TRUE(HasSprite(q, 97));
}

TEST_F(ValueLooks, SlidersFillTheirShareOrShowAKnob) {
    RefPtr<GUISlider> slider(new GUISlider("volume", 100, 100, 0, 200, 20));
    slider->m_Vertical = false;
    // One position: track and frame, neither knob nor fill.
    slider->SetResolution(1);
    m_Drawer->DrawSlider(slider.Get(), 0, 0, 0, 0, nullptr);
    std::vector<Quad> q = DrawnQuads();
    EXPECT_FALSE(HasSprite(q, 17));
    EXPECT_FALSE(HasSprite(q, 89));
    EXPECT_TRUE(HasSprite(q, 16));

    // A fill bar at its largest value is cut at nine tenths of its width.
    slider->SetResolution(10);
    // Resolution 10 gives the values 0 to 9, and the fill is value / resolution: the largest value
    // fills 9 / 10 of 200, which is 180 pixels, and never the whole width.
    slider->SetValue(9);
    // The knob size picks the look: 0 draws a fill bar, a size above 0 draws a knob.
    slider->m_KnobSize = 0;
    // Drops the calls recorded by the first slider, so that the clip planes searched below can
    // only come from this draw.
    Device()->ClearCalls();
    m_Drawer->DrawSlider(slider.Get(), 0, 0, 0, 0, nullptr);
    q = DrawnQuads();
    EXPECT_TRUE(HasSprite(q, 89));
    EXPECT_FALSE(HasSprite(q, 17));
    // The right clip plane of the filled bar: x <= 100 + 0.9 x 200.
    const std::vector<std::string> planes = Device()->CallsStartingWith("SetClipPlane 1 -1 ");
    // With -1 for x and 280 as the last number, the plane keeps -x + 280 >= 0. The text is
    // compared with its leading space so that 1280 would not match, and the length is tested first
    // because size() - 4 would wrap around on a shorter string.
    EXPECT_TRUE(std::any_of(planes.begin(), planes.end(), [](const std::string& p) {
        return p.size() > 4 && p.compare(p.size() - 4, 4, " 280") == 0;
    }));

    // At 0 only the black bar is drawn: nothing in the filter colour.
    slider->m_FilterColor = Color(0xFF64C864u);
    slider->SetValue(0);
    m_Drawer->DrawSlider(slider.Get(), 0, 0, 0, 0, nullptr);
    q = DrawnQuads();
    EXPECT_TRUE(HasSprite(q, 89));
    EXPECT_FALSE(std::any_of(q.begin(), q.end(), [](const Quad& quad) { return quad.m_Color == 0xFF64C864u; }));

    // A knob: its sprite at the value's place.
    slider->m_KnobSize = 20;
    slider->SetValue(0);
    m_Drawer->DrawSlider(slider.Get(), 0, 0, 0, 0, nullptr);
    q = DrawnQuads();
    const auto knob = std::find_if(q.begin(), q.end(), [](const Quad& quad) { return SpriteOf(quad) == 17; });
    ASSERT_NE(knob, q.end());
    // At value 0 the knob's hot spot lies half the knob size inside the slider's left edge: 100 +
    // 20 / 2 = 110. The quad starts left of that by the sprite's hot spot.
    EXPECT_FLOAT_EQ(knob->m_X1, 110 - f32(LumTest::SkinHotX(17)));
    EXPECT_TRUE(HasSprite(q, 19)) << "not lit";
}

TEST_F(ValueLooks, ProgressBarsFillUpTo22PixelsBeforeTheirEnd) {
    RefPtr<GUIProgressbar> bar(new GUIProgressbar("load", 100, 100, 0, 300, 30));
    bar->m_Vertical = false;
    bar->SetMaxProgress(10);
    m_Drawer->DrawProgressbar(bar.Get(), 0, 0, 0, 0, nullptr);
    std::vector<Quad> q = DrawnQuads();
    EXPECT_FALSE(HasSprite(q, 57)) << "no progress: groove and frame only";
    EXPECT_TRUE(HasSprite(q, 94));
    bar->SetProgress(10);
    m_Drawer->DrawProgressbar(bar.Get(), 0, 0, 0, 0, nullptr);
    q = DrawnQuads();
    const auto marker = std::find_if(q.begin(), q.end(), [](const Quad& quad) { return SpriteOf(quad) == 57; });
    // An assert, because the iterator is dereferenced next and must not be the end.
    ASSERT_NE(marker, q.end());
    // The bar ends at 100 + 300 = 400, so the full fill ends at 378 and the marker starts one
    // pixel before that, at 377.
    EXPECT_FLOAT_EQ(marker->m_X1, 400 - 22 - 1) << "the fill ends at x2 - 22";
    // The glow fades in with "Glow Enabled", 3 per second.
    bar->m_GlowEnabled = true;
    m_Drawer->UpdateProgressbar(bar.Get(), 0.1f, 0, 0, 0);
    EXPECT_NEAR(bar->m_GlowLevel, 0.3f, 1e-6);
    // 0.3 + 3 x 1.0 would be 3.3; the level stops at 1.
    m_Drawer->UpdateProgressbar(bar.Get(), 1.0f, 0, 0, 0);
    EXPECT_FLOAT_EQ(bar->m_GlowLevel, 1.0f);
}

TEST_F(ValueLooks, AMultiLineBoxShowsTheCaretIconOnlyLateInTheBlink) {
    RefPtr<GUIInputbox> box(new GUIInputbox("notes", 100, 100, 0, 300, 120));
    box->m_MultipleLines = true;
    box->SetLabel("some words");
    box->m_Enabled = true;
    // The focus is static state shared by all widgets, not a field of the box, so it has to be
    // given back before the box goes.
    GUIWidget::SetFocusedWidget(box.Get());
    // Sets the timer and draws anew on each call, so the calls do not depend on each other; the
    // two times below only show that the icon appears somewhere after 0.5 and by 0.8.
    auto caretShown = [&](f32 blink) {
        box->m_BlinkTimer = blink;
        m_Drawer->DrawInputbox(box.Get(), 0, 0, 0, 0, nullptr);
        return HasSprite(DrawnQuads(), 19);
    };
    EXPECT_TRUE(caretShown(0.8f));
    EXPECT_FALSE(caretShown(0.5f));
    GUIWidget::SetFocusedWidget(nullptr);
    EXPECT_FALSE(caretShown(0.8f)) << "not without the focus";
    // Characters are counted, bytes returned: the second character takes two bytes, so two
    // characters end at byte 1 + 2 = 3.
    EXPECT_EQ(LumGUIDrawer::GetCaretByteOffset("a\xC3\xA9z", 2), 3u);
    // From inside the first word the end is the index of the space after it, 3.
    EXPECT_EQ(LumGUIDrawer::FindWordEnd("one two", 1), 3u);
}

// A text longer than its box moves up by whole lines: no line stands
// across the top of the inset box, where the clip would cut it in half, and
// the caret's line ends inside.
TEST_F(ValueLooks, AMultiLineBoxScrollsByWholeLines) {
    RefPtr<Font> font(FontManager::Get()->GetFont(kDebugFontName, false));
    ASSERT_NE(font.Get(), nullptr);
    RefPtr<GUIInputbox> box(new GUIInputbox("notes", 100, 100, 0, 300, 120));
    box->m_MultipleLines = true;
    box->m_Enabled = true;
    box->SetFont(font.Get());
    // The box runs from 100 to 220; the text area is inset by 10 at both ends.
    const f32 top = 110, bottom = 210;
    // What the box draws without a text: its background and frame.
    box->SetLabel("");
    m_Drawer->DrawInputbox(box.Get(), 0, 0, 0, 0, nullptr);
    const std::vector<Quad> frame = DrawnQuads();
    // Background and frame do not depend on the text, so their corners come out the same in each
    // draw and can be compared exactly. What matches none of them counts as a glyph.
    auto inFrame = [&frame](const Quad& q) {
        return std::any_of(frame.begin(), frame.end(), [&q](const Quad& f) {
            return f.m_X1 == q.m_X1 && f.m_Y1 == q.m_Y1 && f.m_X2 == q.m_X2 && f.m_Y2 == q.m_Y2;
        });
    };
    // The first text has no line breaks and overflows only by being wrapped to the width; the
    // other two overflow by their own breaks, with 7 and 9 lines.
    for (const char* text : {"one two three four five six seven eight nine ten eleven twelve thirteen fourteen "
                             "fifteen sixteen seventeen eighteen nineteen twenty twenty-one twenty-two "
                             "twenty-three twenty-four twenty-five twenty-six twenty-seven twenty-eight "
                             "twenty-nine thirty thirty-one thirty-two thirty-three thirty-four thirty-five",
                             "a\nb\nc\nd\ne\nf\ng", "a\nb\nc\nd\ne\nf\ng\nh\ni"}) {
        box->SetLabel(text);
        m_Drawer->DrawInputbox(box.Get(), 0, 0, 0, 0, nullptr);
        int glyphs = 0, inside = 0;
        for (const Quad& q : DrawnQuads()) {
            if (inFrame(q)) continue;
            ++glyphs;
            // A glyph scrolled out is still recorded, so it has to end at or above the top; one
            // that starts above and ends below it would be a cut line.
            EXPECT_TRUE(q.m_Y2 <= top || q.m_Y1 >= top) << text << ": a glyph from " << q.m_Y1 << " to " << q.m_Y2;
            if (q.m_Y1 >= top) {
                ++inside;
                EXPECT_LE(q.m_Y2, bottom) << text;
            }
        }
        // More glyphs than those inside means that some lie above the top, so the text really
        // moved; the checks in the loop would also pass for a text that fits.
        EXPECT_GT(glyphs, inside) << text << ": scrolled";
        // Guards against a text scrolled out of the box altogether.
        EXPECT_GT(inside, 0) << text;
    }
}

}  // namespace
