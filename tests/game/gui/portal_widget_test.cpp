// The town portal widget: its phases and their lengths, closing at once or
// after the open cycle, and the hover with its glow.

#include "engine/core/root/root.h"
#include "game/gui/widgets/kry_portal_widget.h"
#include "tests/engine/gui/gui_test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace Vek;

class PortalWidget : public VekTest::GuiGraphicsTest {
protected:
    void SetUp() override {
        VekTest::GuiGraphicsTest::SetUp();
        Root* root = Root::Get();
        m_SavedInWindow = root->m_CursorInWindow;
        m_SavedCursor = {root->GetInput().m_CursorX, root->GetInput().m_CursorY};
        root->m_CursorInWindow = 1;
        Cursor(-1000, -1000);
    }
    void TearDown() override {
        Root* root = Root::Get();
        root->m_CursorInWindow = m_SavedInWindow;
        Cursor(m_SavedCursor.first, m_SavedCursor.second);
        VekTest::GuiGraphicsTest::TearDown();
    }
    static void Cursor(s32 x, s32 y) {
        InputState& input = Root::Get()->GetInput();
        input.m_CursorX = x;
        input.m_CursorY = y;
    }
    // Steps of 1/100 s for the seconds.
    static void Run(KryPortalWidget& w, f32 seconds) {
        for (int i = 0; i < int(seconds * 100 + 0.5f); ++i) w.UpdateAt(0.01, 0, 0, 0);
    }
    u8 m_SavedInWindow = 0;
    std::pair<s32, s32> m_SavedCursor;
};

// The town's portal emerges over 2 s, collapses over 1 / 0.33 s and is gone;
// the missing effects of a bare test change none of the times.
TEST_F(PortalWidget, TheTownPortalEmergesThenCollapsesAndIsGone) {
    KryPortalWidget w("portal", 300, 400);
    EXPECT_EQ(w.m_State, KryPortalWidget::kOpen);
    w.m_CloseRequest = KryPortalWidget::kCloseNow;
    w.m_State = KryPortalWidget::kAppearing;
    w.m_Progress = 0;
    w.m_Speed = 0.5f;
    const struct {
        f32 seconds;
        s32 state;
    } timeline[] = {{1.98f, KryPortalWidget::kAppearing},  {0.03f, KryPortalWidget::kOpen},
                    {0.01f, KryPortalWidget::kCollapsing}, {3.0f, KryPortalWidget::kCollapsing},
                    {0.05f, KryPortalWidget::kGone},       {1.0f, KryPortalWidget::kGone}};
    f32 at = 0;
    for (const auto& t : timeline) {
        Run(w, t.seconds);
        at += t.seconds;
        EXPECT_EQ(w.m_State, t.state) << "after " << at << " s";
        if (t.state == KryPortalWidget::kCollapsing) EXPECT_FLOAT_EQ(w.m_Speed, 0.33f);
    }
    EXPECT_TRUE(w.RenderAt(0, 0, 0, 0, nullptr));
}

// Close request 2 waits for the running one-second cycle to end.
TEST_F(PortalWidget, ACloseAfterTheCycleWaitsForItsEnd) {
    KryPortalWidget w("portal", 300, 400);
    Run(w, 0.4f);
    w.m_CloseRequest = KryPortalWidget::kCloseAfterCycle;
    Run(w, 0.55f);
    EXPECT_EQ(w.m_State, KryPortalWidget::kOpen);
    Run(w, 0.07f);
    EXPECT_EQ(w.m_State, KryPortalWidget::kCollapsing);
}

// The open portal is hovered inside (x - 64.5, y - 149)..(x + 64.5, y + 10),
// the glow full after 0.125 s and down again 0.25 s after leaving; in the
// appearing and collapsing phases it is never hovered.
TEST_F(PortalWidget, TheOpenPortalIsHoveredInsideItsRectangleAndGlows) {
    KryPortalWidget w("portal", 300, 400);
    const TextRect r = w.GetRect(20, 0, 0);
    EXPECT_FLOAT_EQ(r.m_Left, 300 + 20 - 64.5f);
    EXPECT_FLOAT_EQ(r.m_Top, 400 - 149.0f);
    EXPECT_FLOAT_EQ(r.m_Right, 300 + 20 + 64.5f);
    EXPECT_FLOAT_EQ(r.m_Bottom, 400 + 10.0f);
    const struct {
        s32 x, y;
        bool hovered;
    } cases[] = {{300, 300, true},  {236, 252, true},  {364, 409, true}, {234, 300, false},
                 {366, 300, false}, {300, 249, false}, {300, 411, false}};
    for (const auto& c : cases) {
        Cursor(c.x, c.y);
        w.UpdateAt(0.01, 0, 0, 0);
        EXPECT_EQ(w.m_Hovered, c.hovered) << c.x << ", " << c.y;
    }
    w.m_Highlight = 0;
    Cursor(300, 300);
    Run(w, 0.12f);
    EXPECT_LT(w.m_Highlight, 1.0f);
    Run(w, 0.01f);
    EXPECT_FLOAT_EQ(w.m_Highlight, 1.0f);
    EXPECT_TRUE(w.RenderAt(0, 0, 0, 0, nullptr));
    w.m_State = KryPortalWidget::kCollapsing;
    w.m_Progress = 0;
    w.m_Speed = 0.33f;
    Run(w, 0.24f);
    EXPECT_FALSE(w.m_Hovered);
    EXPECT_GT(w.m_Highlight, 0.0f);
    Run(w, 0.02f);
    EXPECT_FLOAT_EQ(w.m_Highlight, 0.0f);
    w.m_State = KryPortalWidget::kAppearing;
    w.UpdateAt(0.01, 0, 0, 0);
    EXPECT_FALSE(w.m_Hovered);
}

}  // namespace
