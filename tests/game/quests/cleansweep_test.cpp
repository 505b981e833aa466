// The archdemon's clean sweep on the fixture room: the ring strikes the
// monsters farthest first as it contracts, leaves bosses and unlisted
// monsters alone, keeps its list in the level record and ends once empty.

#include "game/quests/kry_quest_objects.h"
#include "tests/game/quests/quest_fixture.h"

#include <gtest/gtest.h>

namespace KryTest {
namespace {

using CleansweepTest = QuestTest;

TEST_F(CleansweepTest, TheRingKillsTheMinionsFarthestFirstAndSparesBosses) {
    KryMonsterObj* archdemon = QuestBoss(-3, 600, 400);
    KryMonsterObj* other = QuestBoss(-1, 900, 400);
    ASSERT_TRUE(archdemon && other);
    std::vector<KryMonsterObj*> minions;
    for (f32 x : {620.0f, 800.0f, 1000.0f}) {
        minions.push_back(Place(101, x, 400));
        ASSERT_TRUE(minions.back());
        Hold(minions.back());
    }
    KryMonsterObj* spared = Place(101, 400, 400);
    spared->m_Flags |= kDungObjNeverTarget;
    Vek::RefPtr<KryDungObj> made = KryCreateDungObj("KryArchdemonCleansweepCtrlObj");
    auto* sweep = Vek::VekCast<KryArchdemonCleansweepCtrlObj>(made.Get());
    ASSERT_TRUE(sweep);
    sweep->Bind(archdemon);
    sweep->SetReach(4000.0f);
    ASSERT_TRUE(m_Dungeon->AddObject(sweep, false));
    // Only the minions are listed, the farthest first.
    ASSERT_EQ(sweep->m_Targets.size(), 4u);
    EXPECT_EQ(sweep->m_Targets[0].Get(), minions[2]);
    EXPECT_EQ(sweep->m_Targets.back().Get(), minions[0]);
    EXPECT_FLOAT_EQ(sweep->RingRadius(), 5320.0f);

    // A minion d units away dies when the ring is down to d.
    std::vector<f32> diedAt(3, -1.0f);
    f32 t = 0;
    for (int i = 0; i < 300 && sweep->IsInGrid(); ++i) {
        Frame(0.01f);
        t += 0.01f;
        for (size_t k = 0; k < 3; ++k)
            if (diedAt[k] < 0 && minions[k]->IsDead()) diedAt[k] = t;
    }
    EXPECT_NEAR(diedAt[2], 1.0f - 400.0f / 5320.0f, 0.02f);
    EXPECT_NEAR(diedAt[1], 1.0f - 200.0f / 5320.0f, 0.02f);
    EXPECT_NEAR(diedAt[0], 1.0f - 20.0f / 5320.0f, 0.02f);
    EXPECT_FALSE(archdemon->IsDead());
    EXPECT_FALSE(other->IsDead());
    EXPECT_FALSE(spared->IsDead());
    EXPECT_FALSE(sweep->IsInGrid());
}

TEST_F(CleansweepTest, ASavedSweepKeepsItsTargetsAndCaster) {
    KryMonsterObj* archdemon = QuestBoss(-3, 600, 400);
    KryMonsterObj* minion = Place(101, 900, 400);
    ASSERT_TRUE(archdemon && minion);
    Vek::RefPtr<KryArchdemonCleansweepCtrlObj> sweep(new KryArchdemonCleansweepCtrlObj());
    sweep->Bind(archdemon);
    sweep->SetReach(4000.0f);
    m_Dungeon->AddObject(sweep.Get(), false);
    sweep->m_Timer = 0.5f;
    Vek::RefPtr<KryArchdemonCleansweepCtrlObj> copy = RoundTrip(sweep.Get());
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->m_Targets.size(), 1u);
    EXPECT_EQ(copy->m_Targets[0].Get(), minion);
    EXPECT_EQ(copy->m_Caster.Get(), archdemon);
    EXPECT_FLOAT_EQ(copy->m_Timer, 0.5f);
    EXPECT_FLOAT_EQ(copy->m_SweepRadius, 4000.0f);
}

}  // namespace
}  // namespace KryTest
