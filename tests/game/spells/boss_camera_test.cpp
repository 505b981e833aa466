// The boss-fight camera on the fixture room: its five states with their
// times, the light on the boss, the zoom and the camera's flight, the hand
// back to the hero, a second boss that waits its turn, the dispel the hero
// is holding as a fight begins, and the number of cards a fight blocks.

#include "engine/core/root/random.h"
#include "game/app/kryvane_game.h"
#include "game/app/levels/kry_flexi_game.h"
#include "game/creatures/monsters/kry_monster_boss.h"
#include "game/objects/kry_level_objects.h"
#include "game/spells/kry_boss_camera.h"
#include "tests/game/spells/spell_level_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace KryTest {
namespace {

class BossCameraTest : public SpellLevelTest {
protected:
    // A boss of the fixture's boss 1 (no jingle, not a story boss), held in place.
    KryMonsterObj* Boss(f32 x, f32 y) {
        Vek::RefPtr<KryMonsterObj> m(new KryMonsterObj());
        m->Init(1, 0, Vek::GetRandomEngine(), DMS_IDLE, false, 2, -100, false, x, y);
        if (!m->m_BossData || !m_Dungeon->AddObject(m.Get(), false)) return nullptr;
        Hold(m.Get());
        return m.Get();
    }
    KryCamCtrlBossFight* Camera() { return Vek::VekCast<KryCamCtrlBossFight>(m_Dungeon->m_CameraTarget.Get()); }
};

TEST_F(BossCameraTest, TheSequenceFliesToTheBossZoomsInAndHandsTheCameraBack) {
    KryMonsterObj* boss = Boss(900, 400);
    ASSERT_TRUE(boss);
    m_Dungeon->m_Zoom1 = 1.0f;
    VekTest::LogCapture log;
    Vek::RefPtr<KryCamCtrlBossFight> cam(Vek::VekCast<KryCamCtrlBossFight>(m_Dungeon->StartBossFightCamera(boss)));
    ASSERT_TRUE(cam);
    // A boss without a jingle asks for no sound (an empty cell reads as the
    // table's default text, which is no file).
    EXPECT_FALSE(log.Contains("ZALGO")) << log.Lines().size();
    EXPECT_EQ(Camera(), cam.Get());
    EXPECT_EQ(KryCamCtrlBossFight::Get(), cam.Get());
    EXPECT_TRUE(m_Dungeon->m_CinematicMode);
    EXPECT_EQ(cam->m_State, 0);
    EXPECT_FLOAT_EQ(cam->m_SavedZoom, 1.0f);
    // The boss is kept active and lit for the sequence.
    EXPECT_TRUE(m_Dungeon->IsForcedActiveObj(boss));
    EXPECT_TRUE(boss->m_Flags & 0x1000);
    const auto lights = ObjectsOf<KryLightFXObj>();
    ASSERT_EQ(lights.size(), 1u);
    EXPECT_NEAR(lights[0]->m_X, 900.0f, 1e-3f);
    EXPECT_FLOAT_EQ(lights[0]->m_Keep, -1.0f);

    // The time at which each state begins and the zoom seen in it.
    const f32 dt = 1.0f / 100;
    std::vector<f32> begins(5, -1.0f);
    f32 zoomAtBoss = 0, lightAtBoss = 1, maxZoom = 0, t = 0;
    Vek::Point2D_f32 atBoss{};
    for (int i = 0; i < 1000 && cam->IsInGrid(); ++i) {
        Frame(dt);
        t += dt;
        if (cam->IsInGrid() && cam->m_State >= 0 && begins[size_t(cam->m_State)] < 0) begins[size_t(cam->m_State)] = t;
        maxZoom = std::max(maxZoom, m_Dungeon->m_Zoom1);
        if (cam->m_State == 2) {
            zoomAtBoss = m_Dungeon->m_Zoom1;
            lightAtBoss = cam->m_LightFactor;
            atBoss = cam->GetPos();
        }
    }
    EXPECT_FALSE(cam->IsInGrid());
    EXPECT_NEAR(begins[1], 0.13f, 0.015f);
    EXPECT_NEAR(begins[2], 0.13f + 2.0f, 0.03f);
    EXPECT_NEAR(begins[3], 2.13f + 0.5f, 0.03f);
    EXPECT_NEAR(begins[4], 2.63f + 1.3333f, 0.03f);
    EXPECT_NEAR(t, 3.96f + 0.1f, 0.04f);
    // At the boss: zoomed in, the level dark but for the light, the camera
    // over the boss's focus (its aim point, 120 higher).
    EXPECT_FLOAT_EQ(zoomAtBoss, KryCamCtrlBossFight::kBossZoom);
    EXPECT_FLOAT_EQ(maxZoom, KryCamCtrlBossFight::kBossZoom);
    EXPECT_FLOAT_EQ(lightAtBoss, 0.0f);
    const Vek::Point2D_f32 focus = boss->GetAimPos();
    EXPECT_NEAR(atBoss.m_X, focus.m_X, 1.0f);
    EXPECT_NEAR(atBoss.m_Y, focus.m_Y - 120.0f, 1.0f);
    EXPECT_TRUE(cam->m_Landed);
    // Back to the hero: the camera, the zoom, the game; the light fades.
    EXPECT_EQ(m_Dungeon->m_CameraTarget.Get(), m_Obj.Get());
    EXPECT_FLOAT_EQ(m_Dungeon->m_Zoom1, 1.0f);
    EXPECT_FALSE(m_Dungeon->m_CinematicMode);
    EXPECT_FALSE(m_Dungeon->IsForcedActiveObj(boss));
    EXPECT_FALSE(boss->m_Flags & 0x1000);
    EXPECT_EQ(m_Obj->m_Target.Get(), boss);
    cam = nullptr;
    EXPECT_EQ(KryCamCtrlBossFight::Get(), nullptr);
    for (KryLightFXObj* l : ObjectsOf<KryLightFXObj>()) EXPECT_FLOAT_EQ(l->m_Keep, 0.0f);
}

TEST_F(BossCameraTest, ASecondBossWaitsItsTurnAndTheCinematicGoesOn) {
    KryMonsterObj* first = Boss(900, 400);
    KryMonsterObj* second = Boss(700, 300);
    KryMonsterObj* third = Boss(950, 300);
    ASSERT_TRUE(first && second && third);
    Vek::RefPtr<KryDungObj> cam(m_Dungeon->StartBossFightCamera(first));
    Frames(0.05f, 10);
    // The running controller takes the later bosses into its queue.
    EXPECT_EQ(m_Dungeon->StartBossFightCamera(second), cam.Get());
    EXPECT_EQ(m_Dungeon->StartBossFightCamera(third), cam.Get());
    for (int i = 0; i < 200 && cam->IsInGrid(); ++i) Frame(0.05f);
    ASSERT_FALSE(cam->IsInGrid());
    // The next sequence began at once, with the last boss still waiting.
    KryCamCtrlBossFight* next = Camera();
    ASSERT_TRUE(next);
    EXPECT_NE(next, cam.Get());
    EXPECT_EQ(next->m_Boss.Get(), second);
    ASSERT_EQ(next->m_BossQueue.size(), 1u);
    EXPECT_EQ(next->m_BossQueue.front().Get(), third);
    EXPECT_TRUE(m_Dungeon->m_CinematicMode);
    // The third follows the second, then the hero has the camera again.
    for (int i = 0; i < 400 && Camera(); ++i) Frame(0.05f);
    EXPECT_EQ(m_Dungeon->m_CameraTarget.Get(), m_Obj.Get());
    EXPECT_FALSE(m_Dungeon->m_CinematicMode);
    // A hero without an open game has no card blocked.
    for (KryMonsterObj* b : {first, second, third}) EXPECT_TRUE(b->m_BossData->m_BlockedCards.empty());
}

// A fight that begins while the hero holds a dispel on a cast completes it:
// the selected bubble breaks; a cast he is not dispelling goes on.
TEST_F(BossCameraTest, AFightCompletesTheDispelTheHeroIsHolding) {
    KryMonsterObj* boss = Boss(900, 400);
    ASSERT_TRUE(boss);
    std::vector<KryMonsterCastingObj*> casts;
    for (f32 x : {500.0f, 700.0f}) {
        KryMonsterCastingObj* cast = PlaceCaster(x, 400);
        ASSERT_TRUE(cast);
        casts.push_back(cast);
    }
    EXPECT_EQ(m_Dungeon->FindActiveCastingObj(), nullptr) << "no dispel under way";
    casts[1]->m_DispelProgress = 0.4f;
    EXPECT_EQ(m_Dungeon->FindActiveCastingObj(), casts[1]);
    ASSERT_TRUE(m_Dungeon->StartBossFightCamera(boss));
    EXPECT_TRUE(casts[1]->m_Bubbles[0]->m_Finished);
    EXPECT_FLOAT_EQ(casts[1]->m_DispelProgress, 0.0f);
    EXPECT_FALSE(casts[0]->m_Bubbles[0]->m_Finished);
    EXPECT_EQ(m_Dungeon->FindActiveCastingObj(), nullptr);
}

// A fight blocks cards of the bar, but never one whose slot the hero's
// cards secure this frame.
TEST_F(BossCameraTest, AFightBlocksNoCardOfASecuredSlot) {
    Vek::RefPtr<KryFlexiGame> game(new KryFlexiGame("1_maze", true));
    game->m_FreeplayLevel = 2;
    m_Hero->SetCurrentGame(game.Get());
    m_Hero->m_Difficulty = 1;
    IKryCard* secured = Slot(2, 1, 0);
    IKryCard* open = Slot(12, 1, 3);
    ASSERT_TRUE(secured && open);
    for (u32 seed = 1; seed <= 8; ++seed) {
        Vek::GetRandomEngine().Seed(seed);
        KryMonsterObj* boss = Boss(900, 400);
        ASSERT_TRUE(boss);
        Vek::RefPtr<KryCamCtrlBossFight> cam(Vek::VekCast<KryCamCtrlBossFight>(m_Dungeon->StartBossFightCamera(boss)));
        ASSERT_TRUE(cam);
        m_Game->m_PassiveBonus.Clear();
        m_Game->m_PassiveBonus.AddInt(KryPassiveBonusRecord::kSecuredSlots + 0, 1);
        cam->NextState();
        cam->NextState();
        ASSERT_EQ(cam->m_State, 2);
        // Two or three cards are due at tier 2; the open one is the only candidate.
        EXPECT_EQ(boss->m_BossData->m_BlockedCards, std::vector<u32>{12}) << seed;
        m_Dungeon->RemoveObject(cam.Get(), 0);
        m_Dungeon->RemoveObject(boss, 0);
        m_Dungeon->m_DeferredRelease.clear();
    }
    m_Hero->SetCurrentGame(nullptr);
}

TEST_F(BossCameraTest, TheNumberOfBlockedCardsFollowsDifficultyAndTier) {
    struct Case {
        u8 m_Difficulty, m_Tier;
        s32 m_Min, m_Max;
    };
    const Case cases[] = {{1, 0, 0, 1}, {1, 3, 3, 4}, {2, 5, 5, 6}, {0, 1, 0, 0},
                          {0, 2, 1, 1}, {0, 3, 1, 2}, {0, 6, 4, 5}};
    for (const Case& c : cases) {
        s32 min = -9, max = -9;
        KryCamCtrlBossFight::GetBlockRange(c.m_Difficulty, c.m_Tier, min, max);
        EXPECT_EQ(min, c.m_Min) << int(c.m_Difficulty) << " " << int(c.m_Tier);
        EXPECT_EQ(max, c.m_Max) << int(c.m_Difficulty) << " " << int(c.m_Tier);
    }
}

}  // namespace
}  // namespace KryTest
