// The HUD around a boss's entry: the boss-fight camera hides the lower bar
// with its orbs for its flight and gives it back for the fight, whether the
// sequence runs to its end or the level takes the camera away mid-flight;
// and the HUD's answers to the monsters' and the hero's slots.

#include "game/creatures/monsters/monster_hooks.h"
#include "game/creatures/player/kry_player_hooks.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/hud/kry_gui_lower_bar.h"
#include "game/hud/kry_tutorial.h"
#include "game/spells/kry_boss_camera.h"
#include "tests/game/dungeon/dungeon_fixture.h"
#include "tests/game/hud/hud_layer_fixture.h"

#include <gtest/gtest.h>

namespace {

class BossFightHudTest : public KryTest::HudLayerTest {
protected:
    BossFightHudTest() : HudLayerTest({"common", "kry_demo", "kry_lang_en_demo"}) {
        m_Saved = KryDungeonBase::GetCurrent();
        m_Dungeon = new KryDungeon("game_level");
        KryTest::BuildFixtureRoom(*m_Dungeon);
        KryDungeonBase::SetCurrent(m_Dungeon.Get());
    }
    ~BossFightHudTest() override {
        m_Dungeon->ClearAllObjects();
        m_Dungeon->m_DeferredRelease.clear();
        KryDungeonBase::SetCurrent(m_Saved);
    }
    void LevelFrame(f32 dt) {
        m_Dungeon->m_LastScaledDt = dt;
        m_Dungeon->UpdateGridObjects(dt);
        m_Dungeon->m_DeferredRelease.clear();
        Frame();
    }

    KryDungeonBase* m_Saved = nullptr;
    Vek::RefPtr<KryDungeon> m_Dungeon;
};

TEST_F(BossFightHudTest, TheLowerBarIsBackWhenTheFightStarts) {
    for (const bool early : {false, true}) {
        SCOPED_TRACE(early ? "camera taken away mid-flight" : "sequence run to its end");
        KryGUILowerBar* bar = KryGUILowerBar::Get();
        ASSERT_NE(bar, nullptr);
        bar->Show(0);
        for (int i = 0; i < 10; ++i) Frame();
        ASSERT_TRUE(bar->m_Visible);

        Vek::RefPtr<KryCamCtrlBossFight> cam(new KryCamCtrlBossFight());
        ASSERT_TRUE(m_Dungeon->AddObject(cam.Get(), false));
        cam->Init(nullptr, 600, 400);
        m_Dungeon->m_CameraTarget.Reset(cam.Get());
        ASSERT_TRUE(m_Dungeon->m_CinematicMode);
        bool hiddenInFlight = false;
        for (int i = 0; i < 600 && cam->IsInGrid(); ++i) {
            LevelFrame(1.0f / 60);
            if (cam->m_State == 1) hiddenInFlight |= !bar->m_Visible;
            if (early && cam->m_State == 1 && cam->m_Phase > 0.5f) m_Dungeon->RemoveObject(cam.Get(), 0);
        }
        ASSERT_FALSE(cam->IsInGrid());
        EXPECT_TRUE(hiddenInFlight);
        EXPECT_FALSE(m_Dungeon->m_CinematicMode);
        EXPECT_TRUE(bar->m_Visible);
        EXPECT_FLOAT_EQ(bar->m_Shown, 1.0f);
        for (int i = 0; i < 30; ++i) LevelFrame(1.0f / 60);
        EXPECT_TRUE(bar->m_Visible) << "and stays";
    }
}

// What the monsters and the hero ask of the HUD: the bar's unlocked extra
// slots for a card stun, the pointer's sprite over a shielded monster, and
// the tutorials of the level-up and the death rage, queued once.
TEST_F(BossFightHudTest, TheHudAnswersTheMonstersAndTheHerosSlots) {
    KryInstallHud();
    const KryMonsterHooks& monsters = KryGetMonsterHooks();
    const KryPlayerHooks& player = KryGetPlayerHooks();
    ASSERT_TRUE(monsters.m_LowerBarCardCount && monsters.m_SetCursor && player.m_ShowTutorial &&
                player.m_ShowTutorialDelayed);

    KryGUILowerBar* bar = KryGUILowerBar::Get();
    ASSERT_NE(bar, nullptr);
    for (const u8 extra : {0, 2, 5}) {
        bar->SetExtraSlotsUnlocked(extra);
        EXPECT_EQ(monsters.m_LowerBarCardCount(), extra);
    }
    m_Hud->RemoveObject(bar);
    EXPECT_EQ(KryGUILowerBar::Get(), nullptr);
    EXPECT_EQ(monsters.m_LowerBarCardCount(), 0u) << "without the bar";

    monsters.m_SetCursor(107);
    EXPECT_EQ(m_App->m_CursorSprite, 107);

    player.m_ShowTutorialDelayed(109, 0.3f);  // no tutorial manager: nothing, no crash
    Vek::RefPtr<KryTutorial> tutorial(new KryTutorial("KryTutorial"));
    m_Game->m_SeenTutorials.set(111);
    player.m_ShowTutorialDelayed(113, 2.5f);
    player.m_ShowTutorialDelayed(113, 2.5f);
    player.m_ShowTutorial(109);
    player.m_ShowTutorial(111);
    EXPECT_EQ(tutorial->m_Queue, (std::vector<u32>{113, 109})) << "a seen or queued tutorial is not queued again";
}

}  // namespace
