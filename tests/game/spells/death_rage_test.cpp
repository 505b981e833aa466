// The death rage of each class on the fixture room with the real hero: the
// world's slow-down and its way back to exactly 1, each class's attack in
// time, the hero's return to her standing state with the divine shield, and
// a rage that comes back with a saved level.

#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/objects/kry_level_objects.h"
#include "game/objects/kry_small_objects.h"
#include "game/spells/kry_death_rage.h"
#include "game/spells/kry_missile_obj.h"
#include "tests/game/spells/spell_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using namespace KryTest;

class DeathRage : public SpellTest {
protected:
    void TearDown() override {
        m_Kept.clear();
        SpellTest::TearDown();
    }
    // Removed objects kept so that their addresses stay unique.
    std::vector<Vek::RefPtr<KryDungObj>> m_Kept;
    // The hero of the class at the character level, saved by her rage from
    // a lethal hit.
    KryDungObj* Rage(u8 heroClass, u8 level, f32 x = 600) {
        MakeHero(heroClass, level, x);
        m_Hero->m_StateFlags[0] = true;
        KryDamageRecord lethal{50, 0};
        m_Obj->Damage(nullptr, lethal, m_Dungeon.Get(), 0, 0);
        return m_Obj->m_DeathRageCtrl.Get();
    }
    f32 Factor() const { return m_Dungeon->m_GameSpeedFactor; }
    // The level emptied and the hero gone, for the next case.
    void ClearLevel() {
        m_Dungeon->ClearAllObjects();
        m_Dungeon->m_Player = nullptr;
        m_Dungeon->m_DeferredRelease.clear();
        m_Obj = nullptr;
        m_Game->RemoveObject(m_Hero.Get());
        m_Hero = nullptr;
    }
    // Frames of unscaled time until the controller is gone (at most the time).
    f32 RunToEnd(f32 most, f32 dt = 0.01f) {
        f32 t = 0;
        while (t < most && Count("KryDeathrageWarriorCtrlObj") + Count("KryDeathrageRogueCtrlObj") +
                                   Count("KryDeathrageMageCtrlObj") >
                               0) {
            Frame(dt);
            t += dt;
        }
        return t;
    }
};

TEST(DeathRageCurve, TheRankAndTheTimeCurve) {
    EXPECT_FLOAT_EQ(Kry::GetRageTimeFactor(0), 1.0f);
    EXPECT_FLOAT_EQ(Kry::GetRageTimeFactor(0.5f), 1.0f - 0.85f * 0.5f);
    EXPECT_FLOAT_EQ(Kry::GetRageTimeFactor(1.0f), 0.15f);
    EXPECT_FLOAT_EQ(Kry::GetRageTimeFactor(0.25f), 1.0f - 0.85f * 0.125f);
}

// Issue of the run: from level 10 on the charged rage saves the hero, and
// the rage ends: she stands, has her shield and acts again; the world's
// time is back at exactly 1.
TEST_F(DeathRage, AWarriorOfLevelTenEndsHisRageAndActsAgain) {
    KryDungObj* ctrl = Rage(0, 10);
    ASSERT_TRUE(ctrl);
    EXPECT_EQ(m_Obj->m_State, KryPlayerObj::kStateDeathRage);
    EXPECT_TRUE(dynamic_cast<KryDeathrageWarriorCtrlObj*>(ctrl));
    EXPECT_EQ(m_Hero->m_HitPoints, 5);
    Frame(0.3f);
    EXPECT_LT(Factor(), 0.5f) << "the world slows";
    Run(1.25f, 0.01f);
    EXPECT_EQ(m_Obj->m_State, KryPlayerObj::kStateStanding) << "rank 1 ends at 1.5 s";
    EXPECT_GT(m_Hero->m_DivineShieldTime, 0.0f);
    EXPECT_TRUE(m_Obj->IsReadyForInput());
    EXPECT_LE(RunToEnd(2.0f), 1.1f);
    EXPECT_EQ(Factor(), 1.0f);
    EXPECT_EQ(Count("KryDeathrageWarriorCtrlObj"), 0u);
    // Acting again: a click on the floor walks her.
    m_Obj->WalkToPoint(m_Dungeon.Get(), {900, 400});
    Run(0.3f);
    EXPECT_GT(m_Obj->m_X, 610.0f);
}

// The warrior's smash by rank: its waves, their delays and the rage's end.
TEST_F(DeathRage, TheWarriorsWavesByRank) {
    struct Case {
        u8 m_Level;
        std::vector<std::pair<u8, f32>> m_Waves;
        f32 m_End;
    };
    for (const Case& c : {Case{12, {{14, 1.5f}}, 1.5f}, Case{40, {{0, 2.0f}, {11, 2.25f}, {15, 2.5f}}, 2.5f}}) {
        SCOPED_TRACE(int(c.m_Level));
        auto* ctrl = dynamic_cast<KryDeathrageWarriorCtrlObj*>(Rage(0, c.m_Level));
        ASSERT_TRUE(ctrl);
        Frame(0.0f);
        std::vector<std::pair<u8, f32>> waves;
        for (KryShockwave2Obj* w : ObjectsOf<KryShockwave2Obj>()) waves.push_back({w->m_Kind, w->Delay()});
        std::sort(waves.begin(), waves.end(), [](auto& a, auto& b) { return a.second < b.second; });
        ASSERT_EQ(waves.size(), c.m_Waves.size());
        for (size_t i = 0; i < waves.size(); ++i) {
            EXPECT_EQ(waves[i].first, c.m_Waves[i].first);
            EXPECT_NEAR(waves[i].second, c.m_Waves[i].second, 1e-4f);
        }
        EXPECT_FLOAT_EQ(ctrl->m_EndTime, c.m_End);
        EXPECT_NEAR(ctrl->m_Elapsed, 0.001f, 1e-6f) << "a first step of 0 starts the rage once";
        RunToEnd(10.0f);
        EXPECT_EQ(Factor(), 1.0f);
        ClearLevel();
    }
}

// The rogue at rank 2 sends 32 arrows over one turn between 0.5 and 1.25 s;
// those of one update share their kind; a long frame fires all that are due
// in it, none twice.
TEST_F(DeathRage, TheRoguesVolley) {
    auto* ctrl = dynamic_cast<KryDeathrageRogueCtrlObj*>(Rage(1, 25));
    ASSERT_TRUE(ctrl);
    Frame(0.3f);
    EXPECT_TRUE(ObjectsOf<KryMissileObj>().empty());
    std::set<KryMissileObj*> seen;
    s32 total = 0;
    for (f32 step : {0.3f, 0.05f, 0.4f, 0.25f}) {
        // The frame by hand: the missiles that ended in it count too.
        m_Dungeon->m_LastScaledDt = step;
        m_Obj->Update(step, m_Dungeon.Get(), 0);
        m_Dungeon->UpdateGridObjects(step);
        std::vector<KryMissileObj*> made = ObjectsOf<KryMissileObj>();
        for (const Vek::RefPtr<KryDungObj>& gone : m_Dungeon->m_DeferredRelease)
            if (auto* m = Vek::VekCast<KryMissileObj>(gone.Get())) made.push_back(m);
        std::vector<Vek::RefPtr<KryDungObj>> keep(m_Dungeon->m_DeferredRelease.begin(), m_Dungeon->m_DeferredRelease.end());
        m_Dungeon->m_DeferredRelease.clear();
        for (const Vek::RefPtr<KryDungObj>& k : keep) m_Kept.push_back(k);
        std::set<u8> kinds;
        for (KryMissileObj* m : made)
            if (seen.insert(m).second) {
                kinds.insert(m->m_Kind);
                ++total;
                EXPECT_TRUE(m->m_Flags & kDungObjIgnoreGameSpeed);
                EXPECT_GE(m->m_Kind, 1);
                EXPECT_LE(m->m_Kind, 3);
            }
        EXPECT_LE(kinds.size(), 1u) << "one kind an update";
    }
    EXPECT_EQ(total, 32);
    Run(0.2f);
    EXPECT_EQ(m_Obj->m_State, KryPlayerObj::kStateStanding);
    RunToEnd(2.0f);
    EXPECT_EQ(Factor(), 1.0f);
}

// The mage at rank 3 with four candidates in reach: no ball takes one; with
// one the ball of its sector flies through it and hits it once; the first
// ball home brings the hero back, and the controller goes at 4 s.
TEST_F(DeathRage, TheMagesLightningBalls) {
    for (s32 monsters : {4, 1}) {
        SCOPED_TRACE(monsters);
        KryDungObj* ctrl = Rage(2, 40);
        ASSERT_TRUE(dynamic_cast<KryDeathrageMageCtrlObj*>(ctrl));
        std::vector<KryMonsterObj*> placed;
        for (s32 i = 0; i < monsters; ++i) placed.push_back(Place(101, 700.0f + 40.0f * f32(i), 450.0f, 9));
        Run(0.95f, 0.01f);
        std::vector<KryMageBallCtrlObj*> balls = ObjectsOf<KryMageBallCtrlObj>();
        ASSERT_EQ(balls.size(), 7u);
        s32 through = 0;
        for (KryMageBallCtrlObj* b : balls) {
            EXPECT_GE(b->m_Path.size(), 5u);
            EXPECT_GE(b->m_Speed, 400.0f - 0.01f);
            for (KryMonsterObj* m : placed)
                for (const Vek::Point2D_f32& p : b->m_Path) through += p.m_X == m->m_X && p.m_Y == m->m_Y;
        }
        EXPECT_EQ(through, monsters >= 4 ? 0 : 1);
        f32 t = 0.95f;
        while (m_Obj->m_State == KryPlayerObj::kStateDeathRage && t < 6.0f) {
            Frame(0.01f);
            t += 0.01f;
        }
        EXPECT_LT(t, 6.0f);
        EXPECT_EQ(m_Obj->m_State, KryPlayerObj::kStateStanding);
        if (monsters == 1) EXPECT_LT(placed[0]->m_Hearts, 9);
        RunToEnd(5.0f);
        EXPECT_EQ(Factor(), 1.0f);
        ClearLevel();
    }
}

// A level saved in the middle of the rage comes back with the controller
// linked to its hero: the rage goes on and ends, she stands again and the
// world's time is back at 1.
TEST_F(DeathRage, ARageSavedWithTheLevelEndsAfterLoading) {
    ASSERT_TRUE(Rage(0, 15));
    Run(0.5f, 0.05f);
    ASSERT_EQ(m_Obj->m_State, KryPlayerObj::kStateDeathRage);
    Vek::RefPtr<KryDungeon> loaded = SaveAndLoad();
    ASSERT_TRUE(loaded);
    m_Dungeon->ClearAllObjects();
    m_Dungeon->m_Player = nullptr;
    m_Dungeon->m_DeferredRelease.clear();
    m_Dungeon = loaded;
    KryDungeonBase::SetCurrent(m_Dungeon.Get());
    m_Obj = Vek::VekCast<KryPlayerObj>(m_Dungeon->m_Player.Get());
    ASSERT_TRUE(m_Obj);
    auto* ctrl = KryDeathrageWarriorCtrlObj::Get();
    ASSERT_TRUE(ctrl);
    EXPECT_EQ(ctrl->GetPlayer(), m_Obj.Get());
    EXPECT_EQ(m_Obj->m_State, KryPlayerObj::kStateDeathRage);
    EXPECT_EQ(m_Obj->m_DeathRageCtrl.Get(), ctrl);
    RunToEnd(5.0f);
    EXPECT_EQ(m_Obj->m_State, KryPlayerObj::kStateStanding);
    EXPECT_EQ(Factor(), 1.0f);
}

}  // namespace
