// The golem companion on the fixture room with the golem card slotted: its
// summons by level, its rise and its replacement, the life check, blows,
// wear and death, and its level record.

#include "engine/animation/hier_hierarchy.h"
#include "engine/animation/hier_instance.h"
#include "engine/animation/hier_manager.h"
#include "game/creatures/movers/color_movers.h"
#include "game/objects/kry_level_objects.h"
#include "game/spells/kry_golem_obj.h"
#include "tests/game/spells/spell_level_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace KryTest {
namespace {

// Follows a golem from its summons to its end in the fixture's level, with the body and the card
// it needs put in place first. A test calls Summon, finds the golem through the static Get and
// drives it with Frame; UntilStanding takes it past its rise, during which hits do nothing and a
// second summons is refused. Tests that follow a golem out of the level hold it in a RefPtr, so
// that its fields can still be read.
class GolemTest : public SpellLevelTest {
protected:
    void SetUp() override {
        SpellLevelTest::SetUp();
        m_Body = MakeFigure();
        m_Body->SetName(KryGolemObj::kHierarchy);
        // The manager is shared by all tests of the process, so TearDown has to take this same
        // body out again.
        Vek::HierarchyManager::Get()->InsertObject(m_Body.Get());
        ASSERT_TRUE(Slot(KryGolemObj::kGolemCard, 1));
    }
    void TearDown() override {
        Vek::HierarchyManager::Get()->RemoveObject(m_Body.Get());
        SpellLevelTest::TearDown();
    }
    // Frames until the golem stands (its rise is over).
    void UntilStanding(KryGolemObj* golem) {
        // 200 frames of 0.05 s bound the wait to 10 s, so a golem that never stands fails the
        // check below instead of hanging the test.
        for (int i = 0; i < 200 && golem->m_State != KryGolemObj::kThink; ++i) Frame(0.05f);
        ASSERT_EQ(golem->m_State, KryGolemObj::kThink);
    }
    Vek::RefPtr<Vek::HierHierarchy> m_Body;
};

TEST_F(GolemTest, ASummonPlacesAGolemOfTheLevelsStrengthAwayFromTheHero) {
    struct Case {
        u8 m_Level, m_Damage;
        f32 m_Scale;
        u16 m_Health;
        u8 m_StoredLevel;
    };
    // Levels 0 to 2 each have a row of their own: level 2 gives blows of 5, full scale and 30
    // health. Level 7 is out of range and is stored as 0 with 10 health, yet its blow of 1 and
    // scale of 1.0 differ from those of a true level 0.
    const Case cases[] = {{0, 3, 0.7f, 10, 0}, {1, 4, 0.85f, 20, 1}, {2, 5, 1.0f, 30, 2}, {7, 1, 1.0f, 10, 0}};
    for (const Case& c : cases) {
        VekTest::LogCapture log;
        ASSERT_TRUE(KryGolemObj::Summon(m_Dungeon.Get(), c.m_Level)) << int(c.m_Level);
        KryGolemObj* golem = KryGolemObj::Get();
        ASSERT_TRUE(golem && golem->IsInGrid());
        EXPECT_EQ(golem->m_Level, c.m_StoredLevel);
        EXPECT_EQ(golem->m_BlowDamage, c.m_Damage);
        EXPECT_FLOAT_EQ(golem->m_Scale, c.m_Scale);
        EXPECT_EQ(golem->m_Health, c.m_Health);
        EXPECT_EQ(golem->m_MaxHealth, c.m_Health);
        EXPECT_EQ(golem->m_State, KryGolemObj::kAppearing);
        // Comparing the two booleans checks both ways: level 7 must log the message, levels 0 to 2
        // must not.
        EXPECT_EQ(log.Contains("Golem Init level not properly set"), c.m_Level > 2);
        EXPECT_TRUE(m_Dungeon->IsPointOnFloor(golem->m_X, golem->m_Y));
        EXPECT_TRUE(golem->m_Light);
        EXPECT_EQ(ObjectsOf<KryTargetMarkerObj>().size(), 1u);
        // A golem still rising would make the next Summon fail, and a marker left behind would
        // make the next count 2. No frame runs in this loop, so the deferred list is emptied by
        // hand as well.
        m_Dungeon->RemoveObject(golem, 0);
        for (KryTargetMarkerObj* m : ObjectsOf<KryTargetMarkerObj>()) m_Dungeon->RemoveObject(m, 0);
        m_Dungeon->m_DeferredRelease.clear();
    }
}

TEST_F(GolemTest, AGolemThatRisesIsKeptAndAStandingOneSinksAwayForANewOne) {
    ASSERT_TRUE(KryGolemObj::Summon(m_Dungeon.Get(), 0));
    Vek::RefPtr<KryGolemObj> first(KryGolemObj::Get());
    EXPECT_FALSE(KryGolemObj::Summon(m_Dungeon.Get(), 0));
    EXPECT_EQ(KryGolemObj::Get(), first.Get());
    UntilStanding(first.Get());
    // 5 is not the full 10 of level 0, so finding it in the second golem shows that health is
    // carried over and not refilled.
    first->m_Health = 5;
    ASSERT_TRUE(KryGolemObj::Summon(m_Dungeon.Get(), 0));
    KryGolemObj* second = KryGolemObj::Get();
    ASSERT_NE(second, first.Get());
    EXPECT_FLOAT_EQ(second->m_AppearFactor, 2.25f);
    EXPECT_EQ(second->m_Health, 5);
    // The order is only noted here; the state follows in the next frame.
    EXPECT_EQ(first->m_KillOrder, KryGolemObj::kDisappear);
    EXPECT_FALSE(first->IsSerializationEnabled());
    // The old one sinks into the floor (no ring) and goes.
    Frame(0.05f);
    EXPECT_EQ(first->m_State, KryGolemObj::kDisappearing);
    for (int i = 0; i < 100 && first->IsInGrid(); ++i) Frame(0.05f);
    EXPECT_FALSE(first->IsInGrid());
    EXPECT_TRUE(ObjectsOf<KryShockwave2Obj>().empty());
}

TEST_F(GolemTest, TheGolemDiesWithItsRingWhenTheCardLeavesItsSlot) {
    ASSERT_TRUE(KryGolemObj::Summon(m_Dungeon.Get(), 1));
    Vek::RefPtr<KryGolemObj> golem(KryGolemObj::Get());
    UntilStanding(golem.Get());
    m_Hero->SetCardSlot(0, nullptr, nullptr, 1, true, true);
    Frame(0.05f);
    EXPECT_EQ(golem->m_State, KryGolemObj::kDying);
    EXPECT_EQ(golem->m_Health, 0);
    EXPECT_FALSE(golem->IsSerializationEnabled());
    // It swells for 0.75 s, crumbles with its ring and goes.
    size_t rings = 0;
    // The ring need not be there when the loop ends, so it is counted after each frame and the
    // peak kept. A peak of 1 means that it came and that no two were seen together.
    for (int i = 0; i < 200 && golem->IsInGrid(); ++i) {
        Frame(0.05f);
        rings = std::max(rings, ObjectsOf<KryShockwave2Obj>().size());
    }
    EXPECT_FALSE(golem->IsInGrid());
    EXPECT_EQ(rings, 1u);
}

TEST_F(GolemTest, HitsWearTheGolemDownAndItBlinksAtATenth) {
    ASSERT_TRUE(KryGolemObj::Summon(m_Dungeon.Get(), 2));
    Vek::RefPtr<KryGolemObj> golem(KryGolemObj::Get());
    KryDamageRecord hit{5, 0, 0};
    // Rising, it takes no hit.
    EXPECT_EQ(golem->Damage(nullptr, hit, m_Dungeon.Get(), 0, 0), 0);
    UntilStanding(golem.Get());
    // Damage answers 0 for a hit not taken, 1 for one survived and 2 for one that kills. Here 30 -
    // 5 leaves 25.
    EXPECT_EQ(golem->Damage(nullptr, hit, m_Dungeon.Get(), 0, 0), 1);
    EXPECT_EQ(golem->m_Health, 25);
    EXPECT_TRUE(golem->GetHierInst()->FindMoverByClass(KryHitMover::StaticGetClass()));
    // 3 is exactly a tenth of the 30 health of level 2, so the limit itself already counts as low.
    golem->m_Health = 3;
    Frame(0.05f);
    EXPECT_TRUE(golem->m_BlinkMover.Get());
    hit.m_Amount = 9;
    EXPECT_EQ(golem->Damage(nullptr, hit, m_Dungeon.Get(), 0, 0), 2);
    EXPECT_EQ(golem->m_State, KryGolemObj::kDying);
    EXPECT_TRUE(golem->IsDead());
}

TEST_F(GolemTest, ItWalksUpToAMonsterAndStrikesItOnItsAttackTime) {
    ASSERT_TRUE(KryGolemObj::Summon(m_Dungeon.Get(), 0));
    Vek::RefPtr<KryGolemObj> golem(KryGolemObj::Get());
    UntilStanding(golem.Get());
    KryMonsterObj* m = Place(101, golem->m_X + 100, golem->m_Y, 30);
    ASSERT_TRUE(m);
    Hold(m);
    std::vector<int> swings;
    // 60 frames make 3 s, enough for a first blow and for a second one 24 frames later (1.2 s /
    // 0.05 s).
    for (int i = 0; i < 60; ++i) {
        Frame(0.05f);
        golem->GetHierInst()->UpdateMovers(0.05f);  // as drawing the level does
        for (KrySwistObj* s : ObjectsOf<KrySwistObj>()) {
            swings.push_back(i);
            EXPECT_EQ(golem->m_Target.Get(), m);
            EXPECT_EQ(s->m_Target.Get(), m);
            EXPECT_EQ(s->m_Look, 9u);
            EXPECT_EQ(s->m_SwingFlags, 0x40u);
            EXPECT_EQ(s->m_Damage.m_Amount, 3);
            // Removed in the frame it is found, a swing is counted once and not again in the next
            // frame.
            m_Dungeon->RemoveObject(s, 0);
        }
    }
    // A blow as soon as the monster is in reach, the next ones 1.2 s apart.
    ASSERT_GE(swings.size(), 2u);
    EXPECT_LE(swings[0], 2);
    EXPECT_NEAR(swings[1] - swings[0], 24, 1);
}

TEST_F(GolemTest, AGolemComesBackFromItsRecordWithoutItsMovers) {
    ASSERT_TRUE(KryGolemObj::Summon(m_Dungeon.Get(), 1));
    Vek::RefPtr<KryGolemObj> golem(KryGolemObj::Get());
    UntilStanding(golem.Get());
    KryMonsterObj* m = Place(101, 900, 600, 3);
    golem->m_Target.Reset(m);
    // 7 is not the 20 that level 1 gives, so the copy must take its health from the record and not
    // from its level.
    golem->m_Health = 7;
    golem->m_Destination = {500, 300};
    Vek::RefPtr<KryGolemObj> copy = RoundTrip(golem.Get());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->m_Target.Get(), m);
    EXPECT_EQ(copy->m_Health, 7);
    EXPECT_EQ(copy->m_MaxHealth, 20);
    EXPECT_EQ(copy->m_Level, 1);
    EXPECT_EQ(copy->m_BlowDamage, 4);
    EXPECT_FLOAT_EQ(copy->m_Scale, 0.85f);
    EXPECT_FLOAT_EQ(copy->m_Destination.m_X, 500.0f);
    EXPECT_TRUE(copy->m_Ready);
    EXPECT_TRUE(copy->m_Light);
    EXPECT_FALSE(copy->m_WalkMover.Get());
    // The copy became the current golem; the level's one is sent away.
    EXPECT_EQ(KryGolemObj::Get(), copy.Get());
}

TEST_F(GolemTest, AnEndCalledOutOfItsStateSaysWhichEndItWas) {
    ASSERT_TRUE(KryGolemObj::Summon(m_Dungeon.Get(), 1));
    Vek::RefPtr<KryGolemObj> golem(KryGolemObj::Get());
    UntilStanding(golem.Get());
    VekTest::LogCapture log;
    // Both calls come while the golem is in kThink, the state behind the 0 in the messages; they
    // log and leave the state alone.
    golem->Die(m_Dungeon.Get());
    golem->Disappear(m_Dungeon.Get());
    EXPECT_TRUE(log.Contains("Golem die called during bad state (0)"));
    EXPECT_TRUE(log.Contains("Golem disappear called during bad state (0)"));
    EXPECT_EQ(golem->m_State, KryGolemObj::kThink);
}

}  // namespace
}  // namespace KryTest
