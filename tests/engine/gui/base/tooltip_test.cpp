// Tooltips: when a hovered widget asks for one, when the system shows it,
// where it places the box, and how blocks measure their lines.

#include "engine/gui/base/tooltip.h"
#include "engine/gui/base/tooltip_system.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_widget.h"
#include "tests/engine/gui/gui_test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace Vek;
using VekTest::TestDrawer;

class TooltipTest : public VekTest::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        m_Drawer = VekTest::UseTestDrawer();
        m_System = TooltipSystem::Get();
    }
    // One frame as the application runs it: the tooltip system first, then
    // the layers, then the tooltip drawn over everything while visible.
    void Frame(GUIWidget* layer, VekTime dt) {
        m_System->Update(dt);
        if (layer) layer->UpdateAt(dt, 0, 0, 0);
        if (m_System->IsVisible()) m_System->Render();
        VekTest::EndFrame();
    }
    TestDrawer* m_Drawer = nullptr;
    TooltipSystem* m_System = nullptr;
};

// A parent that may refuse tooltip requests.
class Refuser : public GUIWidget {
public:
    using GUIWidget::GUIWidget;
    bool OnEvent(Event& e) override { return !(e.Is(TooltipRequestEvent::Kind) && m_Refuse); }
    bool m_Refuse = false;
};

TEST_F(TooltipTest, AHoveredWidgetAsksFromTheFrameItsDelayIsReached) {
    RefPtr<Refuser> layer(new Refuser("layer"));
    auto* w = new GUIWidget("w", 100, 100, 0);
    w->SetTooltipText("hello");
    w->m_TooltipDelay = 0.5f;
    layer->InsertObject(w, kGuiWidgets, 0);
    VekTest::MoveCursor(150, 150);
    for (int frame = 1; frame <= 6; ++frame) {
        m_System->Update(0.125f);
        layer->UpdateAt(0.125f, 0, 0, 0);
        EXPECT_EQ(m_System->m_Requested, frame >= 4) << frame;
        VekTest::EndFrame();
    }
    ASSERT_NE(m_System->m_Content, nullptr);
    ASSERT_EQ(m_System->m_Content->m_Lines.size(), 1u);
    auto* text = static_cast<ToolTipText*>(m_System->m_Content->m_Lines[0]);
    EXPECT_EQ(text->m_Text, "hello");
    EXPECT_EQ(text->m_TextFlags, 22);
    EXPECT_EQ(text->m_LineSpacing, 1.2f);
    // Placement 0x80: at the cursor.
    EXPECT_EQ(m_System->m_X, 150);
    EXPECT_EQ(m_System->m_Y, 150);
    EXPECT_EQ(m_System->m_Width, 300);

    // Leaving resets the time; a refusing parent keeps the tooltip away but
    // not the hover time.
    VekTest::MoveCursor(10, 10);
    m_System->Update(0.125f);
    layer->UpdateAt(0.125f, 0, 0, 0);
    EXPECT_EQ(w->m_HoverTime, 0);
    EXPECT_FALSE(m_System->m_Requested);
    layer->m_Refuse = true;
    VekTest::MoveCursor(150, 150);
    for (int frame = 0; frame < 5; ++frame) layer->UpdateAt(0.125f, 0, 0, 0);
    EXPECT_FALSE(m_System->m_Requested);
    EXPECT_EQ(w->m_HoverTime, 0.625f);
}

TEST_F(TooltipTest, TheAnchorFollowsThePlacementFlags) {
    struct Case {
        u8 m_Flags;
        s32 m_X, m_Y;
    } cases[] = {
        {0x81, 150, 160},  // the cursor wins over every other bit
        {0x05, 150, 150},  // the centre
        {0x0A, 98, 98},    // left of and above the rectangle, by the drawer's gap
        {0x00, 202, 202},  // right of and below it
    };
    for (const Case& c : cases) {
        RefPtr<GUIWidget> w(new GUIWidget("w", 100, 100, 0));
        w->SetTooltipText("tip");
        w->m_TooltipDelay = 0;
        w->m_TooltipPlacement = c.m_Flags;
        w->m_TooltipOffset = Point2D_f32(0.9f, 0.9f);  // truncated away
        VekTest::MoveCursor(150, 160);
        w->UpdateAt(0.01f, 0, 0, 0);
        EXPECT_EQ(m_System->m_X, c.m_X) << int(c.m_Flags);
        EXPECT_EQ(m_System->m_Y, c.m_Y) << int(c.m_Flags);
        EXPECT_EQ(m_System->m_Placement, c.m_Flags);
    }
}

TEST_F(TooltipTest, ARequestOfOneFrameIsDrawnInTheTwoFollowingFrames) {
    RefPtr<GUIWidget> w(new GUIWidget("w", 0, 0, 0));
    w->SetTooltipText("tip");
    w->m_TooltipDelay = 0;
    VekTest::MoveCursor(50, 50);
    Frame(w.Get(), 0.05f);  // the request
    EXPECT_EQ(m_Drawer->m_TooltipsDrawn, 0);
    VekTest::MoveCursor(500, 500);
    std::vector<int> drawn;
    for (int i = 0; i < 4; ++i) {
        Frame(w.Get(), 0.05f);
        drawn.push_back(m_Drawer->m_TooltipsDrawn);
    }
    EXPECT_EQ(drawn, (std::vector<int>{1, 2, 2, 2}));
    EXPECT_EQ(std::count(m_Drawer->m_Events.begin(), m_Drawer->m_Events.end(), kGuiEventTooltipShown), 1);
    // The fade lingers 0.2 s: a request within it fades on from where it was.
    EXPECT_GT(m_System->m_FadeElapsed, 0);
    for (int i = 0; i < 4; ++i) Frame(nullptr, 0.05f);
    EXPECT_EQ(m_System->m_FadeElapsed, 0);
}

TEST_F(TooltipTest, InCursorModeTheBoxFlipsLeftAtTheRightEdgeAndRisesAtTheBottom) {
    ToolTip* tip = m_System->StartTooltip(500, 100, 200, 120, nullptr, 0x80);
    m_System->Render();
    EXPECT_EQ(tip->m_X, 500 + 15);
    EXPECT_EQ(tip->m_Y, 100);
    // 1024 - 15 - 900 < 200 + 2 x 2: to the left, by the cursor's left offset and two gaps.
    tip = m_System->StartTooltip(900, 740, 200, 120, nullptr, 0x80);
    tip->m_FixedHeight = 60;
    m_System->Render();
    EXPECT_EQ(tip->m_X, 900 - 4 - 200 - 15);
    EXPECT_EQ(tip->m_Y, 768 - 60 - 4);
    EXPECT_EQ(m_System->m_Y, 768 - 60 - 4);
    // Anchored: above and to the left of the point.
    tip = m_System->StartTooltip(400, 400, 200, 120, nullptr, 0x0A);
    tip->m_FixedHeight = 50;
    m_System->Render();
    EXPECT_EQ(tip->m_X, 400 - 200 - 2);
    EXPECT_EQ(tip->m_Y, 400 - 50 - 2);
}

// A widget's tooltip never covers the widget: by the cursor it moves below
// the widget, or above it where the screen ends.
TEST_F(TooltipTest, TheBoxKeepsOffTheControlThatAskedForIt) {
    struct Case {
        s32 m_ControlTop, m_CursorY, m_TipTop;
    } cases[] = {
        {100, 120, 100 + 40 + 4},  // below the control, two gaps off
        {700, 720, 700 - 60 - 4},  // no room below on the 768 pixels: above it
        {300, 150, 150},           // clear of it already: where it was
    };
    for (const Case& c : cases) {
        ToolTip* tip = m_System->StartTooltip(150, c.m_CursorY, 300, 120, nullptr, 0x80);
        tip->m_FixedHeight = 60;
        m_System->KeepClear(TextRect{100, f32(c.m_ControlTop), 400, f32(c.m_ControlTop + 40)});
        m_System->Render();
        EXPECT_EQ(tip->m_Y, c.m_TipTop) << c.m_ControlTop;
    }
    // A widget keeps its own rectangle clear.
    RefPtr<GUIWidget> w(new GUIWidget("w", 100, 100, 0));
    w->SetSize(300, 40);
    w->SetTooltipText("tip");
    w->m_TooltipDelay = 0;
    VekTest::MoveCursor(150, 120);
    w->UpdateAt(0.01f, 0, 0, 0);
    ASSERT_TRUE(m_System->m_HasKeepClear);
    EXPECT_EQ(m_System->m_KeepClear.m_Top, 100);
    EXPECT_EQ(m_System->m_KeepClear.m_Bottom, 140);
}

TEST_F(TooltipTest, BlocksMeasureTheirMarginsAndLines) {
    ToolTip* tip = m_System->StartTooltip(0, 0, 300, 120, nullptr, 0x80);
    EXPECT_EQ(tip->GetHeight(true), 40);
    tip->m_FixedHeight = 12.7f;
    EXPECT_EQ(tip->GetHeight(false), 12);
    EXPECT_EQ(tip->GetHeight(true), 40);

    m_Drawer->m_TooltipStyle.m_Margins[kToolTipLineDelimiter][0] = 7;
    tip->AddDelimiter(kToolTipDefaultMargin, -3, kToolTipDefaultMargin, 0);
    const ToolTipContainer* line = tip->m_Lines.back();
    EXPECT_EQ(line->m_LeftMargin, 7);
    EXPECT_EQ(line->m_TopMargin, -3);
    EXPECT_EQ(line->m_Width, 300 - 40 - 7 - 20);
    // The drawer's delimiter height 4 with the margins.
    EXPECT_EQ(tip->GetContentHeight(), -3 + 0 + 4);

    tip->AddEmptyLine(s16(40000));
    EXPECT_EQ(tip->m_Lines.back()->m_ContentHeight, -25536);
    EXPECT_EQ(tip->m_Lines.back()->m_Y, 1);

    ToolTipColumns* columns = tip->AddColumnsRelative({0.25, 0.75});
    ASSERT_EQ(columns->m_ColumnCount, 2);
    EXPECT_EQ(columns->m_Columns[0].m_Width, 65);
    EXPECT_EQ(columns->m_Columns[1].m_X, 65);
    EXPECT_EQ(columns->m_Columns[1].m_Width, 195);
    columns->m_Columns[1].AddEmptyLine(30);
    EXPECT_EQ(columns->GetHeight(), 70);
}

// A line of another subsystem: larger than the pooled text lines.
class WideLine : public ToolTipText {
public:
    char m_Extra[200] = {};
};

TEST_F(TooltipTest, LinesOfOtherSizesLeaveThePools) {
    ToolTip* tip = m_System->StartTooltip(0, 0, 300, 120, nullptr, 0x80);
    tip->AddContainer(new WideLine(), 1, 2, 3, 4);
    tip->AddText("pooled", 0, 0, Color(0xFFFFFFFFu), nullptr, 0, 0, 0, 0, 1.0f);
    EXPECT_EQ(tip->m_Lines.front()->m_LeftMargin, 1);
    EXPECT_EQ(tip->m_Lines.front()->m_Width, 300 - 40 - 4);
    // Every line goes back where it came from.
    tip->Clear();
    for (int i = 0; i < 100; ++i) tip->AddText("again", 0, 0, Color(0xFFFFFFFFu), nullptr, 0, 0, 0, 0, 1.0f);
    m_System->StartTooltip(0, 0, 10, 10, nullptr, 0x80);
}

}  // namespace
