// The lower bar's level-up button, lit while the hero has a point to spend:
// a click on it opens the level-up window, a quick one too whose press and
// release fall into one frame.

#include "game/hud/kry_gui_lower_bar.h"
#include "game/hud/kry_hud_common.h"
#include "game/hud/kry_hud_windows.h"
#include "tests/game/hud/hud_layer_fixture.h"

#include <gtest/gtest.h>

namespace {

class LevelUpButtonTest : public KryTest::HudLayerTest {
protected:
    LevelUpButtonTest() : HudLayerTest({"common", "kry_demo", "kry_lang_en_demo"}) {}
};

TEST_F(LevelUpButtonTest, AClickOpensTheWindowAlsoAQuickOneWithinOneFrame) {
    for (const bool quick : {false, true}) {
        SCOPED_TRACE(quick ? "press and release in one frame" : "press, then release");
        if (Vek::GUIFrame* open = KryHudWindows::LevelUpWindow()) open->Close(true);
        for (int i = 0; i < 10; ++i) Frame();
        ASSERT_EQ(KryHudWindows::LevelUpWindow(), nullptr);
        KryGUILowerBar* bar = KryGUILowerBar::Get();
        ASSERT_NE(bar, nullptr);
        m_Hero->m_LevelUpPoints = 1;
        bar->Show(0);
        // The button lights and fades in over the bar's left end.
        for (int i = 0; i < 40; ++i) Frame();
        ASSERT_TRUE(bar->m_LevelUpGlowActive);
        Vek::InputState& input = Vek::Root::Get()->GetInput();
        input.m_CursorX = bar->m_Wide ? 64 : 44;
        input.m_CursorY = KryHud::UsableHeight() - 214;
        Frame();
        if (quick) {
            input.m_Keys[Vek::VK_LBUTTON] = Vek::kKeyPressed | Vek::kKeyReleased;
            Frame();
        } else {
            input.m_Keys[Vek::VK_LBUTTON] = Vek::kKeyDown | Vek::kKeyPressed;
            Frame();
            input.m_Keys[Vek::VK_LBUTTON] = Vek::kKeyReleased;
            Frame();
        }
        input.m_Keys[Vek::VK_LBUTTON] = 0;
        EXPECT_NE(KryHudWindows::LevelUpWindow(), nullptr);
    }
}

}  // namespace
