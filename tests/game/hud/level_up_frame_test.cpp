// The level-up frame built from the game's packages: its buttons' tooltips
// show their texts, not the string table's answer for a missing key, and
// its title is drawn in the look's title colour.

#include "engine/core/root/root.h"
#include "engine/gui/base/gui_drawer.h"
#include "game/gui/kry_gui_install.h"
#include "game/gui/look/kry_gui_drawer.h"
#include "game/hud/kry_level_up_frame.h"
#include "tests/game/hud/hud_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace KryTest;

class LevelUpFrameOnGl : public HudGlTest {};

TEST_F(LevelUpFrameOnGl, TheButtonsTooltipsShowTheirTexts) {
    Vek::RefPtr<KryGUILevelUpFrame> frame(new KryGUILevelUpFrame("lu"));
    Vek::Root* root = Vek::Root::Get();
    for (const auto& [button, key] : {std::pair{frame->m_HpButton.Get(), "wnd_lu_btn_health_ttip"},
                                      std::pair{frame->m_MpButton.Get(), "wnd_lu_btn_mana_ttip"}}) {
        ASSERT_TRUE(button) << key;
        // What the widget's tooltip shows (it looks a table widget's text up by key).
        const VekString tip = button->GetTooltipText();
        const VekString shown = button->m_Table ? root->GetString(tip) : tip;
        EXPECT_EQ(shown, root->GetString(key)) << key;
        EXPECT_EQ(shown.find("String not found"), VekString::npos) << shown;
    }
}

// The look multiplies every colour of a window by the window's filter
// colour: the level-up window's title ("Level up", in the look's pale gold)
// stands out on its dark ground instead of drawing near black on black.
TEST_F(LevelUpFrameOnGl, TheTitleReadsInTheLooksTitleColour) {
    KryInstallGui();
    Vek::RefPtr<KryGUIDrawer> drawer(new KryGUIDrawer());
    Vek::IGUIDrawer::Register(drawer.Get());
    Vek::IGUIDrawer::SetCurrent(drawer.Get());
    {
        Vek::RefPtr<KryGUILevelUpFrame> frame(new KryGUILevelUpFrame("lu"));
        frame->SetState(Vek::kFrameShown);
        frame->m_Progress = 1;
        const f32 l = frame->m_Position.m_X, t = frame->m_Position.m_Y, r = l + frame->m_Size.m_X;
        const std::vector<u32> px = Draw([&] { drawer->DrawFrame(frame.Get(), 0, 0, 0, 0, nullptr); });
        Keep(px, "level_up_frame");
        // The title's band: its letters in pale gold over the dark ground.
        const int gold = Count(px, l + 120, t + 24, r - 120, t + 80, [](u32 c) {
            return Red(c) > 140 && Green(c) > 115 && Blue(c) > 70 && Red(c) > Blue(c) + 20;
        });
        EXPECT_GT(gold, 40);
    }
    Vek::IGUIDrawer::SetCurrent(nullptr);
    Vek::IGUIDrawer::UnregisterAll();
}

}  // namespace
