// The cluster pull and the delayed swing on the fixture room: the ring that
// reaches the monsters nearest first, where each throw lands, the swings at
// the centre monster, the end, the record; the swing handed over on time.

#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/objects/kry_swist_obj.h"
#include "game/objects/kry_throw_control.h"
#include "game/spells/kry_cluster_ctrl.h"
#include "tests/game/spells/spell_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace KryTest;

class Clusters : public SpellTest {
protected:
    KryClusterCtrlObj* Make(KryDungObj* centre, u8 strength, f32 radius, Vek::Point2D_f32 at = {}) {
        Vek::RefPtr<KryClusterCtrlObj> c(new KryClusterCtrlObj(strength, true));
        if (centre)
            c->SetTarget(centre);
        else
            c->SetPos(at.m_X, at.m_Y);
        c->CollectTargets(radius);
        return m_Dungeon->AddObject(c.Get(), false) ? c.Get() : nullptr;
    }
};

// Three monsters 100, 200 and 300 from the centre in a radius of 300: the
// nearest goes first, once 1.33 x 300 x elapsed reaches it, then the others;
// every pull swings at the centre monster; the throw lands on the free spot
// nearest the centre, a whole number of fifteenths of the way.
TEST_F(Clusters, TheRingPullsTheNearestFirstAndSwingsAtTheCentre) {
    MakeHero(0, 1, 200);
    KryMonsterObj* centre = Place(101, 500, 400);
    KryMonsterObj* m1 = Place(101, 600, 400);
    KryMonsterObj* m2 = Place(101, 700, 400);
    KryMonsterObj* m3 = Place(101, 800, 400);
    ASSERT_TRUE(centre && m1 && m2 && m3);
    Vek::RefPtr<KryClusterCtrlObj> c(Make(centre, 1, 300));
    ASSERT_TRUE(c);
    ASSERT_EQ(c->m_Targets.size(), 3u);
    EXPECT_EQ(c->m_Targets.back().Get(), m1) << "nearest last";
    EXPECT_EQ(c->m_Targets.front().Get(), m3);
    Frame(0.2f);
    EXPECT_EQ(c->m_Targets.size(), 3u) << "the ring (80) has not reached 100";
    Frame(0.06f);
    ASSERT_EQ(c->m_Targets.size(), 2u);
    EXPECT_EQ(ObjectsOf<KrySwistObj>().size(), 1u);
    std::vector<KryThrowControlObj*> throws = ObjectsOf<KryThrowControlObj>();
    ASSERT_EQ(throws.size(), 1u);
    // The nearest free spot towards the centre, in fifteenths of the distance
    // (the centre monster's own place is taken).
    const f32 along = 600.0f - throws[0]->m_EndX;
    EXPECT_GT(along, 0.0f);
    EXPECT_LT(along, 100.0f);
    EXPECT_NEAR(std::remainder(along, 100.0f / 15.0f), 0.0f, 0.05f);
}

// A cluster with nobody round it goes once its effect has died, and not
// before half a second; a point cluster (no centre monster) never swings.
TEST_F(Clusters, AnEmptyClusterGoesAfterItsEffectAndAPointClusterNeverSwings) {
    MakeHero(0, 1, 200);
    Vek::RefPtr<KryClusterCtrlObj> empty(Make(nullptr, 1, 300, {600, 550}));
    ASSERT_TRUE(empty);
    Run(0.45f, 0.05f);
    EXPECT_TRUE(empty->IsInGrid());
    Run(2.0f, 0.05f);
    EXPECT_FALSE(empty->IsInGrid());

    KryMonsterObj* m = Place(101, 800, 400);
    ASSERT_TRUE(m);
    Vek::RefPtr<KryClusterCtrlObj> point(Make(nullptr, 1, 500, {600, 400}));
    ASSERT_TRUE(point);
    EXPECT_EQ(point->m_Targets.size(), 1u);
    Run(0.6f, 0.02f);
    EXPECT_TRUE(point->m_Targets.empty());
    EXPECT_TRUE(ObjectsOf<KrySwistObj>().empty());
}

// The level record keeps the radius, clock, strength and the monsters still
// to pull.
TEST_F(Clusters, AClusterComesBackWithItsTargets) {
    MakeHero(0, 1, 200);
    KryMonsterObj* centre = Place(101, 500, 400);
    ASSERT_TRUE(centre && Place(101, 800, 400));
    ASSERT_TRUE(Make(centre, 2, 400));
    Frame(0.1f);
    Vek::RefPtr<KryDungeon> loaded = SaveAndLoad();
    ASSERT_TRUE(loaded);
    std::vector<KryClusterCtrlObj*> got = ObjectsOf<KryClusterCtrlObj>(loaded.Get());
    ASSERT_EQ(got.size(), 1u);
    EXPECT_FLOAT_EQ(got[0]->m_CollectRadius, 400.0f);
    EXPECT_FLOAT_EQ(got[0]->m_Elapsed, 0.1f);
    EXPECT_EQ(got[0]->m_SwingStrength, 2);
    EXPECT_EQ(got[0]->m_Targets.size(), 1u);
    EXPECT_TRUE(got[0]->m_Target.Get());
}

// The delayed swing hands its swing over in the frame its delay runs out
// (at once for a delay of 0) and goes in the same frame.
TEST_F(Clusters, TheDelayedSwingLandsOnTime) {
    MakeHero(0, 1, 200);
    KryMonsterObj* m = Place(101, 600, 400);
    ASSERT_TRUE(m);
    for (f32 delay : {0.0f, 0.3f}) {
        Vek::RefPtr<KrySwistObj> swing(new KrySwistObj());
        swing->SetupSwistOverEnemy(m, m_Dungeon.Get(), 0, 0, KryDamageRecord{1, 0}, nullptr, 666);
        Vek::RefPtr<KryDelayedSwist> d(new KryDelayedSwist(delay, swing.Get()));
        d->SetPos(m->m_X, m->m_Y);
        ASSERT_TRUE(m_Dungeon->AddObject(d.Get(), false));
        if (delay > 0) {
            Frame(0.2f);
            EXPECT_FALSE(swing->IsInGrid());
        }
        Frame(0.2f);
        EXPECT_TRUE(swing->IsInGrid()) << delay;
        EXPECT_FALSE(d->IsInGrid()) << delay;
        Run(1.0f);
    }
}

}  // namespace
