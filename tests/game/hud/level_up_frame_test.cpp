// The level-up frame built from the game's packages: its buttons' tooltips
// show their texts, not the string table's answer for a missing key.

#include "engine/core/root/root.h"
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

}  // namespace
