// Icicles, the ice wall and the ice blast on the fixture room: hits, fire,
// melting, bumps, the arc of the wall and the cone of the blast, and their
// level records.

#include "game/creatures/player/kry_player_hooks.h"
#include "game/objects/kry_level_objects.h"
#include "game/objects/kry_small_objects.h"
#include "game/spells/kry_ice_objs.h"
#include "tests/game/spells/spell_level_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace KryTest {
namespace {

// Exercises the icicle by itself and then the two controllers that cast ice at a target, each
// driven by Frame and checked through the objects it leaves in the level. An icicle counts hits in
// m_Hits, and 3 means shattered, whether blows, fire, melting or bumps brought it there.
// Controllers and icicles that leave the level are held in a RefPtr while they are still being
// asked.
class IceTest : public SpellLevelTest {
protected:
    // Held so that a removed icicle can still be asked whether it is in the level.
    Vek::RefPtr<KryIcicleObj> Icicle(f32 x, f32 y) {
        return Vek::RefPtr<KryIcicleObj>(
            Vek::VekCast<KryIcicleObj>(m_Dungeon->SpawnIcicle(30.0f, 5.0f, 10, 10.0f, x, y)));
    }
};

TEST_F(IceTest, ThreeHitsOrOneOfFireShatterAnIcicleAndNoneOfZeroAmount) {
    struct Case {
        std::vector<KryDamageRecord> m_Hits;
        // Despite its name this is the number of hits the icicle must have counted, not the number
        // it has left: 3 means shattered.
        u8 m_Left;
    };
    // The middle number of a record marks fire. One such hit of amount 1 takes the count straight
    // to 3, while an amount of 0 adds nothing, fire or not.
    const Case cases[] = {
        {{{1, 0, 0}, {1, 0, 0}}, 2},
        {{{1, 0, 0}, {1, 0, 0}, {1, 0, 0}}, 3},
        {{{1, 1, 0}}, 3},
        {{{0, 0, 0}, {0, 1, 0}}, 0},
    };
    for (const Case& c : cases) {
        auto icicle = Icicle(600, 300);
        ASSERT_TRUE(icicle);
        EXPECT_EQ(icicle->m_Flags & 0x18B, 0x18Bu);
        EXPECT_LT(icicle->m_Shape, 6);
        // The test does not choose the shape, so the expected radius follows from it: shapes 0 and
        // 1 have the 30 given to SpawnIcicle, shapes 2 to 5 have 25.
        EXPECT_FLOAT_EQ(icicle->m_Radius, icicle->m_Shape < 2 ? 30.0f : 25.0f);
        for (KryDamageRecord hit : c.m_Hits) icicle->Damage(m_Obj.Get(), hit, m_Dungeon.Get(), 0, 0);
        EXPECT_EQ(icicle->m_Hits, c.m_Left);
        EXPECT_EQ(icicle->IsDead(), c.m_Left == 3);
        if (c.m_Left == 3) {
            // No longer blocking nor saved; gone 2 s later.
            EXPECT_FALSE(icicle->m_Flags & (kDungObjSolid | kDungObjSerializable));
            Frames(0.1f, 21);
            EXPECT_FALSE(icicle->IsInGrid());
        } else {
            // Every row uses the same spot, so an icicle that survived has to go before the next
            // one is placed.
            m_Dungeon->RemoveObject(icicle.Get(), 0);
        }
        Frame(0.01f);
    }
}

TEST_F(IceTest, AMeltingIcicleShattersByItselfUnlessItWasHit) {
    auto melting = Icicle(500, 250);
    auto hit = Icicle(700, 250);
    ASSERT_TRUE(melting && hit);
    melting->SetMeltTimer(0.1f);
    hit->SetMeltTimer(0.1f);
    KryDamageRecord blow{1, 0, 0};
    hit->Damage(nullptr, blow, m_Dungeon.Get(), 0, 0);
    // One frame of 0.15 s outlasts both timers of 0.1 s, but only the icicle without a hit gives
    // way to its timer.
    Frame(0.15f);
    EXPECT_EQ(melting->m_Hits, 3);
    EXPECT_FLOAT_EQ(melting->m_RemovalTimer, 0.25f - 0.15f);  // counted down from the same frame
    EXPECT_EQ(hit->m_Hits, 1);
    Frames(0.1f, 3);
    EXPECT_FALSE(melting->IsInGrid());
    EXPECT_TRUE(hit->IsInGrid());
}

TEST_F(IceTest, AMonsterBumpingIntoAnIcicleCracksItAndIsSlowedTheThirdBumpLetsItThrough) {
    auto icicle = Icicle(600, 250);
    KryMonsterObj* m = Place(101, 700, 250, 5);
    ASSERT_TRUE(icicle && m);
    for (int bump = 1; bump <= 3; ++bump) {
        EXPECT_EQ(icicle->OnObjectCollision(m, m_Dungeon.Get()), 1);
        EXPECT_EQ(icicle->m_Hits, bump);
    }
    EXPECT_TRUE(m->IsSlowed());
    // The third bump was still stopped with 1, although it brought the count to 3; only the
    // contact after it gets -1.
    EXPECT_EQ(icicle->OnObjectCollision(m, m_Dungeon.Get()), -1);
    // The hero is blocked by a whole icicle.
    auto whole = Icicle(400, 250);
    EXPECT_EQ(whole->OnObjectCollision(m_Obj.Get(), m_Dungeon.Get()), 1);
}

TEST_F(IceTest, AnIcicleComesBackFromItsRecordWithItsMeltTimerOnlyFromVersionFive) {
    auto icicle = Icicle(600, 250);
    KryDamageRecord blow{1, 0, 0};
    icicle->Damage(nullptr, blow, m_Dungeon.Get(), 0, 0);
    icicle->SetMeltTimer(3.0f);
    Vek::RefPtr<KryIcicleObj> copy = RoundTrip(icicle.Get());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->m_Hits, 1);
    EXPECT_FLOAT_EQ(copy->m_MeltTimer, 3.0f);
    EXPECT_EQ(copy->m_Decals.size(), icicle->m_Decals.size());
    // RoundTrip writes and reads through this dungeon, so with version 4 the timer of 3 s is not
    // restored and the copy has kNoTimer.
    m_Dungeon->m_RecordVersion = 4;
    Vek::RefPtr<KryIcicleObj> old = RoundTrip(icicle.Get());
    ASSERT_TRUE(old);
    EXPECT_FLOAT_EQ(old->m_MeltTimer, KryIcicleObj::kNoTimer);
    m_Dungeon->m_RecordVersion = KryDungeonBase::kRecordVersion;
}

TEST_F(IceTest, TheIceWallRaisesItsArcRowByRowForASecond) {
    KryMonsterObj* target = Place(101, 600, 400, 5);
    Vek::RefPtr<KryIcewallCtrlObj> wall(KryCastIceWall(m_Dungeon.Get(), 1, m_Obj.Get(), target));
    ASSERT_TRUE(wall);
    // The arc's centre is the target mirrored behind the hero; its first icicle halfway.
    EXPECT_FLOAT_EQ(wall->m_Centre.m_X, -200.0f);
    // The target at 600 and its mirror image at -200 put the hero at 200. A distance of 600 from
    // the centre then reaches x = 400, halfway between hero and target.
    EXPECT_FLOAT_EQ(wall->m_BaseDistance, 600.0f);
    // A frame this short shows the first step of the wall alone, before the rest of its second has
    // passed.
    Frame(0.001f);
    const auto first = ObjectsOf<KryIcicleObj>();
    ASSERT_GE(first.size(), 1u);
    EXPECT_NEAR(first[0]->m_X, 400.0f, 45.0f);
    Frames(0.1f, 12);
    EXPECT_FALSE(wall->IsInGrid());
    // Ten steps, each placing up to two icicles of the one row on the arc
    // (those that fall outside the room are not placed).
    const auto all = ObjectsOf<KryIcicleObj>();
    // Ten steps of two would make 20 at most; the lower bound leaves room for those that fall
    // outside the room.
    EXPECT_GE(all.size(), 5u);
    EXPECT_LE(all.size(), 19u);
    for (const KryIcicleObj* i : all)
        EXPECT_NEAR(std::hypot(i->m_X - wall->m_Centre.m_X, i->m_Y - wall->m_Centre.m_Y), 600.0f, 40.0f);
}

TEST_F(IceTest, TheIceBlastReachesTheMonstersOfItsConeOnceAndLeavesItsFan) {
    KryMonsterObj* ahead = Place(101, 600, 400, 9);
    KryMonsterObj* behind = Place(101, 150, 250, 9);
    Vek::RefPtr<KryIceBlastCtrlObj> blast(KryCastIceBlast(m_Dungeon.Get(), 1, 1.0f, m_Obj.Get(), ahead));
    ASSERT_TRUE(blast);
    EXPECT_FLOAT_EQ(blast->m_BlastRadius, 500.0f);
    EXPECT_EQ(blast->m_Damage, 1);
    ASSERT_EQ(blast->m_Targets.size(), 1u);
    EXPECT_EQ(blast->m_Targets[0].Get(), ahead);
    Frames(0.05f, 12);
    EXPECT_FALSE(blast->IsInGrid());
    EXPECT_TRUE(ahead->IsFrozen());
    EXPECT_FALSE(behind->IsFrozen());
    // The blast does 1 damage, so 8 of 9 hearts after twelve frames means that it struck only
    // once.
    EXPECT_EQ(ahead->m_Hearts, 8);
    EXPECT_EQ(behind->m_Hearts, 9);
}

TEST_F(IceTest, AKnockedBackTargetIsHandledOnlyOnce) {
    // Static, so that the lambda below can read it without a capture.
    static s32 s_LegendU = 1;
    KryGetPlayerHooks().m_LegendCount = [](u32 kind) { return kind == 117 ? s_LegendU : 0; };
    KryMonsterObj* ahead = Place(101, 500, 400, 9);
    KryIceBlastCtrlObj* blast = KryCastIceBlast(m_Dungeon.Get(), 3, 0.0f, m_Obj.Get(), ahead);
    ASSERT_TRUE(blast);
    u32 throws = 0;
    for (int i = 0; i < 12; ++i) {
        Frame(0.05f);
        throws += u32(ObjectsOf<KryThrowControlObj>().size());
        // Each throw is removed as soon as it is counted. If the target were handled again in a
        // later frame, a new throw would bring the sum to 2.
        for (KryThrowControlObj* t : ObjectsOf<KryThrowControlObj>()) m_Dungeon->RemoveObject(t, 0);
    }
    EXPECT_EQ(throws, 1u);
    EXPECT_TRUE(ahead->IsSlowed());
    // The hooks outlive this test; left in place, the answer would reach the tests that run after
    // it.
    KryGetPlayerHooks().m_LegendCount = nullptr;
}

TEST_F(IceTest, TheControllersComeBackFromTheirRecords) {
    KryMonsterObj* target = Place(101, 600, 400, 5);
    KryIcewallCtrlObj* wall = KryCastIceWall(m_Dungeon.Get(), 2, m_Obj.Get(), target);
    // The frame lets the wall get under way before it is saved, so the comparison is not with one
    // that has just been cast.
    Frame(0.05f);
    Vek::RefPtr<KryIcewallCtrlObj> w = RoundTrip(wall);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->m_Level, 2);
    EXPECT_FLOAT_EQ(w->m_Time, wall->m_Time);
    EXPECT_FLOAT_EQ(w->m_Step, wall->m_Step);
    EXPECT_EQ(w->m_Followed.Get(), m_Obj.Get());
    KryIceBlastCtrlObj* blast = KryCastIceBlast(m_Dungeon.Get(), 2, 0.3f, m_Obj.Get(), target);
    Vek::RefPtr<KryIceBlastCtrlObj> b = RoundTrip(blast);
    ASSERT_TRUE(b);
    EXPECT_FLOAT_EQ(b->m_BlastRadius, 700.0f);
    EXPECT_FLOAT_EQ(b->m_FreezeChance, 0.3f);
    ASSERT_EQ(b->m_Targets.size(), 1u);
    EXPECT_EQ(b->m_Targets[0].Get(), target);
}

}  // namespace
}  // namespace KryTest
