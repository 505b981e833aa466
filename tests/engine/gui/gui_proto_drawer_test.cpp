// The default look on the recording device: the quads and triangles of a
// button, a frame, a checkbox, the tooltip body, the value widgets, the
// lists, the text boxes and the text widget, and the drawer's metrics.

#include "engine/gui/gui_proto_drawer.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_checkbox.h"
#include "engine/gui/gui_frame.h"
#include "engine/gui/gui_inner_frame.h"
#include "engine/gui/gui_inputbox.h"
#include "engine/gui/gui_listbox.h"
#include "engine/gui/gui_progressbar.h"
#include "engine/gui/gui_rect_widget.h"
#include "engine/gui/gui_slider.h"
#include "engine/gui/gui_text_widget.h"
#include "tests/engine/gui/gui_test_support.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Vek;

class ProtoDrawerLook : public VekTest::GuiGraphicsTest {
protected:
    void SetUp() override {
        GuiGraphicsTest::SetUp();
        m_Drawer = static_cast<GUIProtoDrawer*>(IGUIDrawer::InstallDefaultDrawer());
        ASSERT_NE(m_Drawer, nullptr);
        VekTest::MoveCursor(1000, 700);
    }
    GUIProtoDrawer* m_Drawer = nullptr;
};

// The corners of quad q of the vertices (top left first, clockwise).
void ExpectQuad(const std::vector<BasicVertex>& v, size_t q, f32 x1, f32 y1, f32 x2, f32 y2, u32 color) {
    ASSERT_GE(v.size(), (q + 1) * 4) << q;
    const BasicVertex* c = &v[q * 4];
    EXPECT_FLOAT_EQ(c[0].m_X, x1) << q;
    EXPECT_FLOAT_EQ(c[0].m_Y, y1) << q;
    EXPECT_FLOAT_EQ(c[2].m_X, x2) << q;
    EXPECT_FLOAT_EQ(c[2].m_Y, y2) << q;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(c[i].m_Color, color) << q << " corner " << i;
}

TEST_F(ProtoDrawerLook, AButtonIsARimAndABodyInShadesOfItsColour) {
    RefPtr<GUIButton> button(new GUIButton("ok", 100, 100, 0));
    ASSERT_EQ(button->m_FilterColor.m_Value, 0xFFFFFFFFu);
    button->RenderAt(0, 0, 0, 0, nullptr);
    std::vector<BasicVertex> v = Drawn();
    // The rim: four bars of 4 px around the rectangle inset by 2, in F x 0.2.
    ExpectQuad(v, 0, 98, 98, 102, 142, 0xFF333333u);
    // The body in F x 0.55, then the label's glyphs.
    ExpectQuad(v, 4, 100, 100, 300, 140, 0xFF8C8C8Cu);
    EXPECT_GT(v.size(), 5u * 4);

    // Half appeared: body and label half transparent.
    button->m_AnimTimer = 0.5f;
    button->RenderAt(0, 0, 0, 0, nullptr);
    v = Drawn();
    ExpectQuad(v, 4, 100, 100, 300, 140, 0x7F8C8C8Cu);
    EXPECT_EQ(v.back().m_Color >> 24, 0x7Fu);

    // A pressed toggle: a dark body and a bright rim, 1 px smaller all round.
    button->m_AnimTimer = 1;
    button->m_Toggle = true;
    button->m_Pressed = true;
    button->RenderAt(0, 0, 0, 0, nullptr);
    v = Drawn();
    ExpectQuad(v, 0, 99, 99, 103, 141, 0xFF8C8C8Cu);
    ExpectQuad(v, 4, 101, 101, 299, 139, 0xFF4C4C4Cu);

    // Still waiting to appear: nothing at all.
    button->m_AnimTimer = -0.1f;
    button->RenderAt(0, 0, 0, 0, nullptr);
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(ProtoDrawerLook, AFrameHalfOpenIsThreeQuartersHigh) {
    RefPtr<GUIFrame> frame(new GUIFrame("dialog", 100, 100, 0));
    frame->SetLabel("");
    frame->m_Progress = 0.5f;
    m_Drawer->DrawFrame(frame.Get(), 0, 0, 0, 0, nullptr);
    std::vector<BasicVertex> v = Drawn();
    // The body: each channel (255 x 0.25 + 64) x 0.5.
    ExpectQuad(v, 0, 100, 100, 524, 100 + 368 * 0.75f, 0xFF3F3F3Fu);
    // Its border of 5 px in F x 0.55, the outer border and the title bar.
    ExpectQuad(v, 1, 95, 95, 100, 100 + 276 + 5, 0xFF8C8C8Cu);
    ExpectQuad(v, 5, 92, 57, 95, 384, 0xFF333333u);
    ExpectQuad(v, 9, 95, 60, 529, 95, 0xFF8C8C8Cu);
    EXPECT_EQ(v.size(), 10u * 4);
    // The input the contents were drawn with is blocked again afterwards.
    EXPECT_TRUE(VekTest::Input().m_InputBlocked);

    // Closing, it shrinks toward its bottom edge.
    frame->m_State = kFrameDisappearing;
    m_Drawer->DrawFrame(frame.Get(), 0, 0, 0, 0, nullptr);
    v = Drawn();
    ExpectQuad(v, 0, 100, 100 + 92, 524, 468, 0xFF3F3F3Fu);
    // Closed: no body height at all.
    frame->m_State = kFrameAppearing;
    frame->m_Progress = 0;
    m_Drawer->DrawFrame(frame.Get(), 0, 0, 0, 0, nullptr);
    v = Drawn();
    EXPECT_FLOAT_EQ(v[2].m_Y, v[0].m_Y);
}

TEST_F(ProtoDrawerLook, ACheckedBoxHasAWhiteTickOfTwoTriangles) {
    RefPtr<GUICheckbox> box(new GUICheckbox("sound", 50, 60, 0));
    box->SetLabel("");
    box->m_Checked = true;
    box->RenderAt(0, 0, 0, 0, nullptr);
    std::vector<BasicVertex> v = Drawn();
    // The box: a dark square of 15 px, an inner and an outer rim.
    ExpectQuad(v, 0, 53, 60, 68, 75, 0x80000000u);
    ExpectQuad(v, 1, 52, 59, 54, 76, 0xFF333333u);
    ExpectQuad(v, 5, 49, 56, 51, 79, 0xFF8C8C8Cu);
    ASSERT_EQ(v.size(), 9u * 4 + 6);
    // The tick over the box grown by 3 px: (50, 57) to (71, 78).
    const f32 expected[6][2] = {{50, 57 + 0.375f * 21},
                                {50 + 0.375f * 21, 57 + 0.625f * 21},
                                {50 + 0.375f * 21, 78},
                                {50 + 0.375f * 21, 57 + 0.625f * 21},
                                {71, 57},
                                {50 + 0.375f * 21, 78}};
    for (int i = 0; i < 6; ++i) {
        const BasicVertex& t = v[9 * 4 + size_t(i)];
        EXPECT_FLOAT_EQ(t.m_X, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(t.m_Y, expected[i][1]) << i;
        EXPECT_EQ(t.m_Color, 0xFFFFFFFFu) << i;
    }
    // Hovered even while input is blocked: the outer rim brightens.
    VekTest::MoveCursor(60, 65);
    VekTest::Input().BlockForFrame();
    box->m_Checked = false;
    box->RenderAt(0, 0, 0, 0, nullptr);
    v = Drawn();
    ExpectQuad(v, 5, 49, 56, 51, 79, 0xFFB2B2B2u);
}

TEST_F(ProtoDrawerLook, RectanglesAndPanelsAndTheTooltipBody) {
    RefPtr<GUIWidget> parent(new GUIWidget("parent", 0, 0, 5));
    auto* rect = new GUIRectWidget("rect");
    rect->m_Color = Color(0xFF00FF00u);
    parent->InsertObject(rect, kGuiWidgets, 0);
    parent->RenderAt(0, 0, 0, 0, nullptr);
    std::vector<BasicVertex> v = Drawn();
    // At the rectangle's own depth, not its parent's.
    ExpectQuad(v, 0, 0, 0, 100, 50, 0xFF00FF00u);
    EXPECT_EQ(v[0].m_Z, 0);

    RefPtr<GUIInnerFrame> panel(new GUIInnerFrame("panel"));
    panel->m_Color = Color(0xFF0000FFu);
    panel->RenderAt(0, 10, 10, 0, nullptr);
    v = Drawn();
    ExpectQuad(v, 0, 8, 8, 10, 62, 0xFF0000FFu);

    m_Drawer->DrawTooltipBackground(80, 40, Color(0xFFFFFFFFu), 0.5f);
    v = Drawn();
    // Green and blue x 0.7, alpha (255 x 0.7) x 0.5.
    ExpectQuad(v, 0, 0, 0, 80, 40, 0x59FFB2B2u);
}

TEST_F(ProtoDrawerLook, ASliderIsATrackWithAKnob) {
    RefPtr<GUISlider> slider(new GUISlider("volume", 10, 10, 0, 150, 16));
    slider->m_Vertical = false;
    slider->SetResolution(11);
    slider->SetValue(5);
    slider->RenderAt(0, 0, 0, 0, nullptr);
    std::vector<BasicVertex> v = Drawn();
    ASSERT_EQ(v.size(), 6u * 4);
    // The middle half of the thickness, its rim inset by 1 in F x 0.2.
    ExpectQuad(v, 0, 10, 14, 160, 22, 0x80000000u);
    ExpectQuad(v, 1, 9, 13, 11, 23, 0xFF333333u);
    // The knob 5 x 13 px along, 20 long and as thick as the slider, inset by 1.
    ExpectQuad(v, 5, 76, 11, 94, 25, 0xFF8C8C8Cu);
    // Brighter under the cursor.
    VekTest::MoveCursor(80, 15);
    slider->RenderAt(0, 0, 0, 0, nullptr);
    ExpectQuad(Drawn(), 5, 76, 11, 94, 25, 0xFFB2B2B2u);
    // Vertical: along y; disabled: darker; one position: no knob.
    slider->m_Vertical = true;
    slider->m_Enabled = false;
    slider->RenderAt(0, 0, 0, 0, nullptr);
    v = Drawn();
    ExpectQuad(v, 0, 14, 10, 22, 160, 0x80000000u);
    ExpectQuad(v, 5, 11, 76, 25, 94, 0xFF595959u);
    slider->SetResolution(1);
    slider->RenderAt(0, 0, 0, 0, nullptr);
    EXPECT_EQ(Drawn().size(), 5u * 4);
}

TEST_F(ProtoDrawerLook, AProgressBarFillsFromTheBottomWhenVertical) {
    // A vertical bar's size is (length, thickness).
    RefPtr<GUIProgressbar> bar(new GUIProgressbar("hp", 10, 10, 0, 100, 20));
    bar->SetProgress(5);
    bar->RenderAt(0, 0, 0, 0, nullptr);
    std::vector<BasicVertex> v = Drawn();
    ASSERT_EQ(v.size(), 6u * 4);
    ExpectQuad(v, 0, 10, 10, 30, 110, 0xFF7F7F7Fu);
    ExpectQuad(v, 1, 10, 60, 30, 110, 0xC040FF40u);
    // The rim 1 px outside, 3 px wide.
    ExpectQuad(v, 2, 6, 6, 9, 114, 0xC0FFFFFFu);
    // Empty: no fill; full and horizontal: the whole bar.
    bar->SetProgress(0);
    bar->RenderAt(0, 0, 0, 0, nullptr);
    EXPECT_EQ(Drawn().size(), 5u * 4);
    bar->m_Vertical = false;
    bar->SetProgress(10);
    bar->RenderAt(0, 0, 0, 0, nullptr);
    v = Drawn();
    ExpectQuad(v, 1, 10, 10, 110, 30, 0xC040FF40u);
    // A stored maximum of 0 (the setters never make one) fills the bar, no more.
    bar->m_MaxProgress = 0;
    bar->m_Progress = 3;
    bar->RenderAt(0, 0, 0, 0, nullptr);
    ExpectQuad(Drawn(), 1, 10, 10, 110, 30, 0xC040FF40u);
}

TEST_F(ProtoDrawerLook, AScrollBarHasArrowsPointingOut) {
    RefPtr<GUIScrollbar> bar(new GUIScrollbar("bar", 10, 10, 0, 150, 15));
    bar->m_Displayed = 2;
    bar->SetSmooth(false);
    bar->RenderAt(0, 0, 0, 0, nullptr);
    std::vector<BasicVertex> v = Drawn();
    // Track, its rim, the two arrow boxes, their two triangles, the thumb.
    ASSERT_EQ(v.size(), 8u * 4 + 6);
    ExpectQuad(v, 0, 10, 10, 25, 160, 0x80000000u);
    ExpectQuad(v, 5, 11, 11, 24, 24, 0xFF8C8C8Cu);
    ExpectQuad(v, 6, 11, 146, 24, 159, 0xFF8C8C8Cu);
    // The first arrow points up: its apex at the middle of the box's top, inset by 3.
    const BasicVertex* up = &v[7 * 4];
    EXPECT_FLOAT_EQ(up[0].m_X, 17.5f);
    EXPECT_FLOAT_EQ(up[0].m_Y, 13);
    EXPECT_EQ(up[0].m_Color, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(v[7 * 4 + 5].m_Y, 157) << "the second points down";
    // The thumb 1 px below the first arrow, 23.6 long, inset by 1.
    const BasicVertex* thumb = &v[7 * 4 + 6];
    EXPECT_FLOAT_EQ(thumb[0].m_Y, 27);
    EXPECT_FLOAT_EQ(thumb[2].m_Y, 26 + 23.6f - 1);
    EXPECT_EQ(thumb[0].m_Color, 0xFF8C8C8Cu);
}

TEST_F(ProtoDrawerLook, AListShowsItsRowsAndMarksTheSelection) {
    RefPtr<GUIListbox> list(new GUIListbox("list", 100, 100, 0, 200, 120));
    ASSERT_NE(list->GetFont(), nullptr);
    for (const char* row : {"one", "two", "three"}) list->AddItem(row, "2nd");
    list->m_Selected = 1;
    list->RenderAt(0, 0, 0, 0, nullptr);
    std::vector<BasicVertex> v = Drawn();
    // The dark body and its two rims come first.
    ExpectQuad(v, 0, 102, 102, 298, 218, 0x80000000u);
    // The selected row, from 1 px inside the left to 18 px before the right edge.
    const f32 row = f32(list->GetFont()->GetFontHeight()) * 1.5f;
    const f32 top = 100 + std::trunc(row);
    bool marked = false;
    for (size_t q = 0; q + 4 <= v.size(); q += 4)
        if (v[q].m_Color == 0x7F7F7F7Fu) {
            ExpectQuad(v, q / 4, 101, top, 282, top + row, 0x7F7F7F7Fu);
            marked = true;
        }
    EXPECT_TRUE(marked);
    // The scroll bar is placed in the list's space as it is drawn.
    EXPECT_EQ(list->GetScrollbar()->m_Position, Point3D_f32(280, 100, 0));
}

TEST_F(ProtoDrawerLook, AFocusedInputBoxShowsItsCaret) {
    RefPtr<GUIInputbox> box(new GUIInputbox("name", 100, 100, 0, 150, 20));
    box->RenderAt(0, 0, 0, 0, nullptr);
    std::vector<BasicVertex> v = Drawn();
    // Body inset by 2, an inner rim inset by 3, an outer one inset by 1.
    ASSERT_EQ(v.size(), 9u * 4);
    ExpectQuad(v, 0, 102, 102, 248, 118, 0x80000000u);
    ExpectQuad(v, 1, 101, 101, 103, 119, 0xFF333333u);
    ExpectQuad(v, 5, 99, 99, 101, 121, 0xFF8C8C8Cu);
    GUIWidget::SetFocusedWidget(box.Get());
    box->m_BlinkTimer = 0.8f;
    box->RenderAt(0, 0, 0, 0, nullptr);
    v = Drawn();
    // The caret: a white line 1 px after the (empty) text, 4 px inside top and bottom.
    ASSERT_EQ(v.size(), 10u * 4);
    f32 minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (size_t i = 9 * 4; i < 10 * 4; ++i) {
        minX = std::min(minX, v[i].m_X), maxX = std::max(maxX, v[i].m_X);
        minY = std::min(minY, v[i].m_Y), maxY = std::max(maxY, v[i].m_Y);
    }
    EXPECT_FLOAT_EQ((minX + maxX) / 2, 106);
    EXPECT_FLOAT_EQ(maxX - minX, 1);
    EXPECT_FLOAT_EQ(minY, 104);
    EXPECT_FLOAT_EQ(maxY, 116);
    EXPECT_EQ(v[9 * 4].m_Color, 0xFFFFFFFFu);
}

TEST_F(ProtoDrawerLook, TheTextRevealFadesInOverItsLastCharacters) {
    RefPtr<GUITextWidget> text(new GUITextWidget("caption", "ABCDEFGHIJ"));
    ASSERT_NE(text->GetFont(), nullptr);
    text->m_Flags = 0;
    text->m_Progress = 0.5f;
    text->RenderAt(0, 0, 0, 0, nullptr);
    std::vector<BasicVertex> v = Drawn();
    std::vector<u32> alphas;
    for (size_t q = 0; q + 4 <= v.size(); q += 4) alphas.push_back(v[q].m_Color >> 24);
    // v = 0.5 x (10 + 3) - 3 = 3.5: four opaque, then 0.833, 0.5 and 0.167 of 255.
    ASSERT_GE(alphas.size(), 7u);
    EXPECT_EQ(std::vector<u32>(alphas.begin(), alphas.begin() + 7),
              (std::vector<u32>{255, 255, 255, 255, 212, 127, 42}));
    for (size_t i = 7; i < alphas.size(); ++i) EXPECT_EQ(alphas[i], 0u) << i;

    // A shadow of half the text's alpha, black, drawn first and 2 px down-left.
    text->m_Progress = 1;
    text->m_Color = Color(0x80FFFFFFu);
    text->m_ShadowAlpha = 0.5f;
    text->RenderAt(0, 0, 0, 0, nullptr);
    v = Drawn();
    ASSERT_EQ(v.size() % 8, 0u);
    const size_t half = v.size() / 2;
    EXPECT_EQ(v[0].m_Color, 0x40000000u);
    EXPECT_EQ(v[half].m_Color, 0x80FFFFFFu);
    EXPECT_FLOAT_EQ(v[0].m_X, v[half].m_X - 2);
    EXPECT_FLOAT_EQ(v[0].m_Y, v[half].m_Y + 2);
    // No alpha, no text.
    text->m_Color = Color(0x00FFFFFFu);
    text->RenderAt(0, 0, 0, 0, nullptr);
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(ProtoDrawerLook, MetricsAreFixed) {
    EXPECT_EQ(m_Drawer->GetTooltipDelay(), 0.5f);
    m_Drawer->SetTooltipDelay(0.8f);
    EXPECT_EQ(m_Drawer->GetTooltipDelay(), 0.8f);
    EXPECT_EQ(m_Drawer->GetColor(kGuiColorPostProcess).m_Value, 0xFFB9B9B9u);
    EXPECT_EQ(m_Drawer->GetColor(kGuiColorNoShaderFade).m_Value, 0x80000000u);
    EXPECT_EQ(m_Drawer->GetColor(kGuiColorButtonFilter).m_Value, 0xFFFFFFFFu);
    EXPECT_EQ(m_Drawer->GetScale(kGuiScaleAppearSpeed), 1.5f);
    EXPECT_EQ(m_Drawer->GetScale(kGuiScaleDisappearSpeed), 2.2f);
    EXPECT_EQ(m_Drawer->GetScale(kGuiScaleSwapSpeed), 1.5f);
    EXPECT_EQ(m_Drawer->GetScale(kGuiScaleBlur), 1.0f);
    EXPECT_EQ(m_Drawer->GetScale(9), 0.0f);
    EXPECT_EQ(m_Drawer->GetTooltipOffsetX(), 2);
    ASSERT_NE(m_Drawer->GetFont(3), nullptr);
    EXPECT_EQ(m_Drawer->GetFont(3)->GetName(), kDebugFontName);
    VekTest::LogCapture log;
    m_Drawer->DrawTooltipDelimiter("", 0, 0, 0, 0, 10, 10, Color(0xFFFFFFFFu), 1, true);
    EXPECT_EQ(log.Count("vertical separator not implemented in proto drawer ttips"), 1);
    EXPECT_TRUE(Drawn().empty());
}

}  // namespace
