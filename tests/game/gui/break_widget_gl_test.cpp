// The lock-break widget drawn from the game's interface sheet: the padlock
// idle, shaking, shattered into flying pieces and gone; inside a frame it
// waits for the frame's last layer only under the base look.

#include "engine/gui/gui_frame.h"
#include "game/gui/look/kry_break_widget.h"
#include "tests/game/gui/look_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace Vek;

class BreakWidgetOnGl : public KryTest::LookGl {
protected:
    // The lower bar's padlock (sprite 555, 40 x 48 about its middle) at (400, 300).
    static RefPtr<KryBreakWidget> Padlock() {
        return RefPtr<KryBreakWidget>(
            new KryBreakWidget("padlock", "textures\\gui_kry.tex", "textures\\gui_kry.tex", 555, 171, 2.0f, 400, 300));
    }
    // Lit pixels (not the clear dark blue) of a rectangle.
    int Lit(const std::vector<u32>& px, int x1, int y1, int x2, int y2) const {
        return Changed(px, x1, y1, x2, y2, 0xFF182028u, 40);
    }
};

TEST_F(BreakWidgetOnGl, TheLockShakesShattersIntoFlyingPiecesAndIsGone) {
    RefPtr<KryBreakWidget> w = Padlock();
    const auto frame = [&](const std::string& name) {
        return Picture([&] { w->RenderAt(0, 0, 0, 0, nullptr); }, name);
    };
    const auto run = [&](f32 seconds) {
        for (int i = 0; i < int(seconds * 20 + 0.5f); ++i) w->UpdateAt(0.05f, 0, 0, 0);
    };
    const std::vector<u32> idle = frame("break_widget_idle");
    EXPECT_GT(Lit(idle, 385, 280, 415, 320), 400) << "the padlock";
    EXPECT_EQ(Lit(idle, 300, 200, 500, 400) - Lit(idle, 380, 276, 420, 324), 0) << "nothing around it";
    w->PlayLockLoad();
    run(1.5f);
    const std::vector<u32> glowing = frame("break_widget_glow");
    EXPECT_GT(Lit(glowing, 370, 270, 430, 330), Lit(idle, 370, 270, 430, 330)) << "the glow swells about the lock";
    run(0.95f);
    // Half a second after the shatter the pieces have flown out of the lock's place.
    const std::vector<u32> shattered = frame("break_widget_pieces");
    EXPECT_GT(Lit(shattered, 300, 200, 500, 400) - Lit(shattered, 375, 270, 425, 330), 100) << "pieces away from it";
    EXPECT_LT(Lit(shattered, 392, 290, 408, 310), Lit(idle, 392, 290, 408, 310) / 2) << "the lock itself is gone";
    run(1.3f);
    ASSERT_TRUE(w->IsFinished());
    EXPECT_EQ(Lit(frame("break_widget_done"), 300, 200, 500, 400), 0);
}

// With the game's own drawer a padlock in a frame is drawn at once; with the
// base look it waits in the deferred queue for the frame's last layer.
TEST_F(BreakWidgetOnGl, InAFrameItWaitsForTheFramesLastLayerOnlyUnderTheBaseLook) {
    RefPtr<GUIFrame> frame(new GUIFrame("frame"));
    RefPtr<KryBreakWidget> w = Padlock();
    frame->InsertObject(w.Get(), kGuiWidgets, 1);
    const auto queued = [&](KryGUIDrawerBase* drawer) {
        drawer->m_DeferredWidgets.clear();
        IGUIDrawer::SetCurrent(drawer);
        const std::vector<u32> px = Picture([&] { w->RenderAt(0, 0, 0, 0, nullptr); });
        const size_t n = drawer->m_DeferredWidgets.size();
        drawer->m_DeferredWidgets.clear();
        return std::pair{n, Lit(px, 385, 280, 415, 320)};
    };
    const auto [gameQueued, gameLit] = queued(m_Drawer);
    EXPECT_EQ(gameQueued, 0u);
    EXPECT_GT(gameLit, 400);
    RefPtr<KryGUIDrawerBase> base(new KryGUIDrawerBase());
    const auto [baseQueued, baseLit] = queued(base.Get());
    EXPECT_EQ(baseQueued, 1u);
    EXPECT_EQ(baseLit, 0);
    IGUIDrawer::SetCurrent(m_Drawer);
}

}  // namespace
