// The lower bar's level-up button, lit while the hero has a point to spend:
// a click on it opens the level-up window, a quick one too whose press and
// release fall into one frame. Once it has gone out, the character button
// opens the stats window, whose level-up button opens the window while a
// point waits, and a point spent there on health raises the hero's maximum
// health.

#include "engine/gui/gui_events.h"
#include "game/hud/kry_gui_lower_bar.h"
#include "game/hud/kry_gui_stats_frame.h"
#include "game/hud/kry_hud_common.h"
#include "game/hud/kry_hud_windows.h"
#include "game/hud/kry_level_up_frame.h"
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

TEST_F(LevelUpButtonTest, TheStatsWindowOpensTheWindowWhilePointsWaitAndHealthGrows) {
    KryGUILowerBar* bar = KryGUILowerBar::Get();
    ASSERT_NE(bar, nullptr);
    m_Hero->m_MaxHitPoints = m_Hero->m_HitPoints = 10;
    bar->Show(0);
    Vek::InputState& input = Vek::Root::Get()->GetInput();
    auto clickCharacterButton = [&] {
        const Vek::TextRect r = bar->GetStatsButtonRect();
        input.m_CursorX = s32((r.m_Left + r.m_Right) / 2);
        input.m_CursorY = s32((r.m_Top + r.m_Bottom) / 2);
        Frame();
        input.m_Keys[Vek::VK_LBUTTON] = Vek::kKeyDown | Vek::kKeyPressed;
        Frame();
        input.m_Keys[Vek::VK_LBUTTON] = 0;
        Frame();
    };
    for (const u8 points : {0, 1}) {
        SCOPED_TRACE(points ? "a point waits" : "no point");
        m_Hero->m_LevelUpPoints = points;
        // The level-up button lights and goes out again after its ten seconds.
        for (int i = 0; i < 240; ++i) Frame();
        ASSERT_FALSE(bar->m_LevelUpGlowActive);
        // The character button opens the stats window, whose level-up button
        // is ready while a point waits.
        clickCharacterButton();
        KryGUIStatsFrame* stats = KryGUIStatsFrame::Get();
        ASSERT_NE(stats, nullptr);
        ASSERT_NE(stats->m_LevelUpButton.Get(), nullptr);
        EXPECT_EQ(stats->m_LevelUpButton->m_Enabled, points > 0);
        EXPECT_EQ(KryHudWindows::LevelUpWindow(), nullptr);
        if (points) {
            Vek::GUINotifyEvent levelUp(KryGUIStatsFrame::kEventLevelUp, stats->m_LevelUpButton.Get());
            stats->OnEvent(levelUp);
        } else {
            clickCharacterButton();
        }
        for (int i = 0; i < 60; ++i) Frame();
        EXPECT_EQ(KryGUIStatsFrame::Get(), nullptr) << "the level-up window takes its place, or it closed";
        EXPECT_EQ(KryHudWindows::LevelUpWindow() != nullptr, points > 0);
    }
    KryGUILevelUpFrame* frame = KryGUILevelUpFrame::Get();
    ASSERT_NE(frame, nullptr);
    Vek::GUINotifyEvent health(KryGUILevelUpFrame::kHealth, frame->m_HpButton.Get());
    frame->OnEvent(health);
    EXPECT_EQ(m_Hero->m_LevelUpPoints, 0);
    // The fireball flies to the orb and grants the point on arrival.
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_EQ(m_Hero->m_MaxHitPoints, 11);
    EXPECT_EQ(m_Hero->m_HitPoints, 11);
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_EQ(KryHudWindows::LevelUpWindow(), nullptr);
    // Without points the button opens the stats window alone.
    clickCharacterButton();
    EXPECT_NE(KryGUIStatsFrame::Get(), nullptr);
    EXPECT_EQ(KryHudWindows::LevelUpWindow(), nullptr);
}

}  // namespace
