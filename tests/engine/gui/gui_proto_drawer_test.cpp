// The default look on the recording device: the quads and triangles of a
// button, a frame, a checkbox and the tooltip body, and the drawer's metrics.

#include "engine/gui/gui_proto_drawer.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_checkbox.h"
#include "engine/gui/gui_frame.h"
#include "engine/gui/gui_inner_frame.h"
#include "engine/gui/gui_rect_widget.h"
#include "tests/engine/gui/gui_test_support.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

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
