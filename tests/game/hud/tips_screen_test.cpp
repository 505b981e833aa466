// The tips screen in front of a level being entered: the level waits until a
// key after the prompt (never one held with Alt, never one in the first
// 1.5 s), then goes into the application and starts while the screen fades
// away; the arrows and arrow keys browse the tips and wrap around.

#include "engine/core/root/root.h"
#include "game/app/kryvane_game.h"
#include "game/app/levels/kry_level_entry_hooks.h"
#include "game/hud/kry_gui_layer.h"
#include "game/hud/kry_tips_screen.h"
#include "tests/game/hud/hud_layer_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<Vek::Object*> g_Started;

class TipsScreenTest : public KryTest::HudLayerTest {
protected:
    TipsScreenTest() : HudLayerTest({"common", "kry_demo", "kry_lang_en_demo"}) {
        KryLevelEntryHooks& hooks = KryGetLevelEntryHooks();
        m_Saved = hooks;
        hooks.m_CurrentDungeon = nullptr;
        hooks.m_NotifyStartGame = [](Vek::Object* level, bool) { g_Started.push_back(level); };
        g_Started.clear();
        Vek::Root::Get()->LoadStringTable("kry_demo_common.utf8");
        m_Level = new Vek::AppObject(VekString("level"));
    }
    ~TipsScreenTest() override {
        m_App->RemoveObject(m_Level.Get(), VEK_GROUP_MULTIPLE);
        KryGetLevelEntryHooks() = m_Saved;
    }
    // The screen the level entry makes, put in front as the entry does.
    KryTipsScreen* Open(bool firstVisit) {
        KryInstallHud();
        Vek::RefPtr<Vek::AppObject> screen(KryGetLevelEntryHooks().m_CreateTipsScreen(m_Level.Get(), false, firstVisit));
        auto* tips = Vek::VekCast<KryTipsScreen>(screen.Get());
        if (tips) m_App->InsertObject(tips, VEK_GROUP_DEFAULT, 0);
        return tips;
    }
    bool InApp(const Vek::Object* obj) const {
        for (const Vek::ParentLink* l = obj->GetParentLinks(); l; l = l->m_Next)
            if (l->m_Parent == m_App) return true;
        return false;
    }
    bool LevelInApp() const { return InApp(m_Level.Get()); }
    bool ScreenInApp(KryTipsScreen* s) const { return InApp(s); }

    KryLevelEntryHooks m_Saved;
    Vek::RefPtr<Vek::AppObject> m_Level;
};

TEST_F(TipsScreenTest, TheLevelWaitsForAKeyAfterThePromptAndThenStarts) {
    Vek::RefPtr<KryTipsScreen> tips(Open(true));
    ASSERT_TRUE(tips);
    EXPECT_FALSE(LevelInApp());
    Press(65);  // too early: the logo still fills
    for (int i = 0; i < 40; ++i) Frame();
    EXPECT_FALSE(tips->m_Continued);
    Vek::InputState& in = Vek::Root::Get()->GetInput();
    in.m_Keys[18] = Vek::kKeyDown;  // Alt+Tab leaves the game, not the screen
    Press(9);
    in.m_Keys[18] = 0;
    EXPECT_FALSE(tips->m_Continued);
    Press(65);
    EXPECT_TRUE(tips->m_Continued);
    EXPECT_FALSE(LevelInApp()) << "the level comes in halfway through the fade";
    for (int i = 0; i < 30 && ScreenInApp(tips.Get()); ++i) Frame();
    EXPECT_FALSE(ScreenInApp(tips.Get()));
    EXPECT_TRUE(LevelInApp());
    EXPECT_EQ(g_Started, std::vector<Vek::Object*>{m_Level.Get()});
    tips = nullptr;
    EXPECT_EQ(m_Game->m_DungeonVisited, 1) << "the first visit is over";
}

TEST_F(TipsScreenTest, TheArrowsBrowseTheTipsAndWrapAround) {
    Vek::RefPtr<KryTipsScreen> tips(Open(false));
    ASSERT_TRUE(tips);
    ASSERT_GT(tips->m_TipCount, 2);
    tips->m_TipIndex = 0;
    Press(37);  // the Left key
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(tips->m_TipIndex, tips->m_TipCount - 1);
    // A click on the right arrow's square.
    const Vek::TextRect right = KryTipsScreen::GetArrowRect(true);
    Vek::InputState& in = Vek::Root::Get()->GetInput();
    in.m_CursorX = s32(right.m_Left + 10);
    in.m_CursorY = s32(right.m_Top + 10);
    Press(1);
    EXPECT_EQ(tips->m_SwitchDirection, 1);
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(tips->m_TipIndex, 0);
    EXPECT_FALSE(LevelInApp()) << "browsing does not go on";
}

}  // namespace
