// Monsters on the game's dungeon level: the level reads and drives them
// through its monster interface, and their spawns, bolts, spores and timer
// calls go through the level's own services.

#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/monsters/monster_level.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/objects/kry_level_objects.h"
#include "game/spells/kry_spell_objects.h"
#include "tests/game/creatures/monster_fixture.h"
#include "tests/game/dungeon/dungeon_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace KryTest;

class MonstersOnGameLevel : public MonsterTest {
protected:
    void SetUp() override {
        MonsterTest::SetUp();
        m_Level->RemoveObject(m_Player.Get(), 0);
        m_Dungeon = new KryDungeon("game_level");
        BuildFixtureRoom(*m_Dungeon);
        m_Player->SetPos(1000, 400);
        m_Dungeon->m_Player = m_Player.Get();
        m_Dungeon->AddObject(m_Player.Get(), false);
        KryDungeonBase::SetCurrent(m_Dungeon.Get());
    }
    void TearDown() override {
        m_Dungeon->ClearAllObjects();
        m_Dungeon->m_Player = nullptr;
        m_Dungeon->m_DeferredRelease.clear();
        m_Dungeon->m_PurgeMonsterTypes = false;
        m_Dungeon = nullptr;
        KryDungeonBase::SetCurrent(m_Level.Get());
        MonsterTest::TearDown();
    }
    KryMonsterObj* Place(s32 type, f32 x, f32 y) {
        Vek::RefPtr<KryMonsterObj> m(new KryMonsterObj());
        m->Init(type, 0, Vek::GetRandomEngine(), DMS_IDLE, false, 0, -100, false, x, y);
        return m_Dungeon->AddObject(m.Get(), false) ? m.Get() : nullptr;
    }
    template <class T>
    std::vector<T*> Objects() {
        std::vector<T*> out;
        m_Dungeon->ForEachObject([&out](KryDungObj* o) {
            if (auto* t = dynamic_cast<T*>(o)) out.push_back(t);
        });
        return out;
    }
    void LevelFrames(f32 dt, int n) {
        for (int i = 0; i < n; ++i) {
            m_Dungeon->m_LastScaledDt = dt;
            m_Dungeon->UpdateGridObjects(dt);
            m_Dungeon->m_DeferredRelease.clear();
        }
    }

    Vek::RefPtr<KryDungeon> m_Dungeon;
};

TEST_F(MonstersOnGameLevel, TheLevelReadsAndDrivesAMonsterThroughItsInterface) {
    KryMonsterObj* m = Place(301, 400, 400);
    ASSERT_TRUE(m);
    KryIMonster* face = KryAs<KryIMonster>(m);
    ASSERT_TRUE(face);
    KryMonsterTypeInfo info;
    ASSERT_TRUE(face->GetTypeInfo(info));
    EXPECT_EQ(info.m_TypeId, 301);
    EXPECT_EQ(info.m_TriggerRadius, 500);
    EXPECT_EQ(face->GetBossEntryCount(), -1);
    EXPECT_TRUE(face->GetCardLocks().empty());
    face->SetStateTime(3.5f);
    EXPECT_FLOAT_EQ(m->m_DecisionTimer, 3.5f);
    m->m_Hearts = m->m_MaxHearts = 4;
    // Two levels gained: every ordinary monster has two hearts fewer.
    m_Dungeon->MonsterHeartsUpdated(2);
    EXPECT_EQ(m->m_Hearts, 2);
    EXPECT_EQ(m->m_MaxHearts, 2);
    // The threat at its place counts it by its hearts.
    EXPECT_FLOAT_EQ(m_Dungeon->GetThreatAt(420, 400), 3.0f);
    face->EnterState(DMS_DEAD, 0, -1);
    EXPECT_EQ(face->GetState(), DMS_DEAD);
    EXPECT_TRUE(m->IsDead());
}

TEST_F(MonstersOnGameLevel, AnElectricMonsterHitDischargesBoltsThatWaitTheirTurn) {
    UseTable(&KryvaneGame::m_MonstersTable, MonstersTable({{101, {}}, {104, {{"tags", "electric"}, {"hp", "9"}}}}));
    KryMonsterObj* m = Place(104, 400, 400);
    ASSERT_TRUE(m);
    m->Unpack(false);
    KryDamageRecord hit{1, 0, 0};
    m->Damage(m_Player.Get(), hit, m_Dungeon.Get(), 0, 0);
    const auto bolts = Objects<KryElectricBoltObj>();
    ASSERT_GE(bolts.size(), 1u);
    ASSERT_LE(bolts.size(), 3u);
    u32 waiting = 0;
    for (KryElectricBoltObj* b : bolts) {
        EXPECT_EQ(b->GetOwner(), m);
        EXPECT_FLOAT_EQ(b->m_LifeTime, 4.0f);
        EXPECT_GE(b->m_Look, 1u);
        EXPECT_LE(b->m_Look, 3u);
        // The globals' bolt speed of 600 at speed factor 1.
        EXPECT_NEAR(std::hypot(b->m_Velocity.m_X, b->m_Velocity.m_Y), 600.0f, 0.01f);
        waiting += b->m_Time < 0;
    }
    EXPECT_EQ(waiting, bolts.size() - 1);
    // The first bolt flies at once, 10 units out from the monster towards the hero.
    KryElectricBoltObj* first = bolts[0]->m_Time < 0 ? nullptr : bolts[0];
    for (KryElectricBoltObj* b : bolts)
        if (b->m_Time >= 0) first = b;
    ASSERT_TRUE(first);
    EXPECT_NEAR(first->m_X, 410.0f, 0.01f);
    EXPECT_NEAR(first->m_Y, 400.0f, 0.01f);
}

TEST_F(MonstersOnGameLevel, TheDivineShieldCallsReinforcementsThatJumpIn) {
    KryMonsterObj* m = Place(101, 500, 400);
    ASSERT_TRUE(m);
    m->GiveDivineShield(1.0f);
    // Family 1: type 102, three of them (no open game), each carried by a
    // throw control; the reserved space is gone again.
    u32 reinforcements = 0;
    for (KryMonsterObj* r : Objects<KryMonsterObj>()) {
        if (r == m) continue;
        ++reinforcements;
        ASSERT_TRUE(r->m_TypeData);
        EXPECT_EQ(r->m_TypeData->m_TypeId, 102);
        EXPECT_TRUE(r->m_Status & kMnstSpawned);
        EXPECT_TRUE(Vek::VekCast<KryThrowControlObj>(r->m_ThrowControl.Get()));
    }
    EXPECT_EQ(reinforcements, 3u);
    EXPECT_EQ(Objects<KryThrowControlObj>().size(), 3u);
    EXPECT_TRUE(Objects<KryReservedSpaceObj>().empty());
    // They land and the controls go.
    LevelFrames(0.05f, 40);
    EXPECT_TRUE(Objects<KryThrowControlObj>().empty());
}

TEST_F(MonstersOnGameLevel, SporesAndTimerCallsAreKeptByTheLevel) {
    const s32 before = KryDungeon::s_Counters[0];
    KryMonsterObj* spore = Place(603, 300, 300);
    ASSERT_TRUE(spore);
    EXPECT_EQ(KryMonsterLevel::SporeCount(m_Dungeon.Get()), before + 1);
    m_Dungeon->RemoveObject(spore, 0);
    EXPECT_EQ(KryDungeon::s_Counters[0], before);

    KryMonsterObj* m = Place(101, 400, 400);
    KryMonsterLevel::ScheduleMonsterTimerCall(m_Dungeon.Get(), m, 0.2f, 7);
    ASSERT_EQ(m_Dungeon->m_TimerCalls.size(), 1u);
    EXPECT_EQ(m_Dungeon->m_TimerCalls[0].m_Id, 7);
    EXPECT_EQ(KryMonsterLevel::PendingTimerCalls(m_Dungeon.Get()), 1u);
    LevelFrames(0.1f, 3);
    EXPECT_EQ(KryMonsterLevel::PendingTimerCalls(m_Dungeon.Get()), 0u);
}

}  // namespace
