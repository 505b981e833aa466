// Staging objects of the level: a summoning spark counts as a thing to
// clear until it lands, and one whose kept landing place is taken away ends
// and gives its count back; the hero's tombstone is collected by walking
// within 150 units or by a click, gives the gold back with a divine shield
// and a ring that spares the hero, and comes back from a level file glowing;
// remote figures each keep their own draw position through a teleport and
// a dead one draws nothing.

#include "game/dungeon/kry_dungeon_game.h"
#include "game/app/character/kry_character.h"
#include "game/objects/kry_level_objects.h"
#include "game/objects/kry_player_tombstone.h"
#include "game/objects/kry_remote_player.h"
#include "engine/animation/hier_manager.h"
#include "tests/game/creatures/creature_fixture.h"
#include "game/objects/kry_trap_control.h"
#include "tests/game/objects/objects_fixture.h"

#include <gtest/gtest.h>

namespace KryTest {
namespace {

class Staging : public ObjectsTest {
protected:
    s32 ClearCount() { return KryDungeonGame::Get().GetCleanSweepCounter(); }
    KrySparkSummonObj* Spark(f32 delay) {
        auto* spark = new KrySparkSummonObj();
        spark->Launch(m_Dungeon.Get(), nullptr, {500, 400}, 0, {700, 400}, delay);
        return Add(spark);
    }
    // A tombstone keeping 40 gold at dx right of the hero.
    KryPlayerTombstoneObj* Tombstone(f32 dx) {
        m_Hero->m_Gold = 40;
        m_Hero->PlayerDeadNotify();
        auto* stone = new KryPlayerTombstoneObj();
        stone->Init(m_Obj->m_X + dx, m_Obj->m_Y);
        return Add(stone);
    }
};

TEST_F(Staging, ASparkCountsUntilItLandsOrItsLandingPlaceIsGone) {
    ASSERT_TRUE(KryDungeonGame::Get().HasAllocation());
    KryDungeonGame::Get().SetCleanSweepCounter(3);
    const s32 before = ClearCount();
    ASSERT_EQ(before, 3);
    Vek::RefPtr<KrySparkSummonObj> landing(Spark(0));
    ASSERT_TRUE(landing);
    EXPECT_EQ(ClearCount(), before + 1);
    Frames(0.05f, 20);
    EXPECT_FALSE(landing->IsInGrid());
    EXPECT_EQ(ClearCount(), before);

    // Waiting out its delay, its reservation is removed by someone else.
    Vek::RefPtr<KrySparkSummonObj> idle(Spark(5.0f));
    ASSERT_TRUE(idle->m_Marker.Get());
    EXPECT_EQ(ClearCount(), before + 1);
    Remove(idle->m_Marker.Get());
    Frame(0.05f);
    EXPECT_FALSE(idle->IsInGrid());
    EXPECT_EQ(ClearCount(), before);
}

TEST_F(Staging, ATombstoneIsCollectedWithin150UnitsOrByAClick) {
    UseGlobals({{"death_rage_immune_span", 3.5f}});
    KryPlayerTombstoneObj* far = Tombstone(151);
    ASSERT_TRUE(far);
    EXPECT_EQ(far->m_Flags, KryPlayerTombstoneObj::kFlags);
    EXPECT_FLOAT_EQ(far->m_Radius, 25.0f);
    EXPECT_EQ(m_Hero->m_Gold, 0u);
    Frame(0.05f);
    ASSERT_TRUE(far->IsInGrid());
    EXPECT_EQ(m_Hero->m_Gold, 0u);
    Vek::RefPtr<KryPlayerTombstoneObj> hold(far);
    ClickOn(far);
    EXPECT_FALSE(far->IsInGrid());
    EXPECT_EQ(m_Hero->m_Gold, 40u);
    EXPECT_EQ(m_Hero->m_CorpseGold, 0u);
    EXPECT_FLOAT_EQ(m_Hero->m_DivineShieldTime, 3.5f);
    // The ring spares the hero; the glow follows him.
    const auto waves = All<KryShockwave2Obj>();
    ASSERT_EQ(waves.size(), 1u);
    EXPECT_TRUE(waves[0]->m_Flags & kDungObjIgnoreGameSpeed);
    EXPECT_TRUE(waves[0]->IsTracked(m_Obj.Get()));
    EXPECT_EQ(waves[0]->m_Kind, 0);
    EXPECT_EQ(waves[0]->m_RingFlags, 5u);
    const auto lights = All<KryLightFXObj>();
    ASSERT_EQ(lights.size(), 1u);
    EXPECT_EQ(lights[0]->m_Target.Get(), m_Obj.Get());

    m_Hero->m_DivineShieldTime = 0;
    KryPlayerTombstoneObj* near = Tombstone(149);
    ASSERT_TRUE(near);
    Vek::RefPtr<KryPlayerTombstoneObj> hold2(near);
    Frame(0.05f);
    EXPECT_FALSE(near->IsInGrid());
    EXPECT_EQ(m_Hero->m_Gold, 40u);
    EXPECT_FLOAT_EQ(m_Hero->m_DivineShieldTime, 3.5f);
}

TEST_F(Staging, ATombstoneInALoadedLevelGlows) {
    KryPlayerTombstoneObj* stone = Tombstone(10);
    ASSERT_TRUE(stone);
    EXPECT_FALSE(stone->HasLight());
    Vek::RefPtr<KryDungeon> loaded = Reload();
    ASSERT_TRUE(loaded);
    const auto stones = All<KryPlayerTombstoneObj>(loaded.Get());
    ASSERT_EQ(stones.size(), 1u);
    EXPECT_TRUE(stones[0]->HasLight());
    EXPECT_FLOAT_EQ(stones[0]->m_X, stone->m_X);
    loaded->ClearAllObjects();
}

TEST_F(Staging, EachRemoteFigureKeepsItsOwnDrawPositionThroughATeleport) {
    Vek::RefPtr<Vek::HierHierarchy> body = MakeFigure();
    body->SetName("remote.vek");
    Vek::HierarchyManager::Get()->InsertObject(body.Get());
    m_Dungeon->m_VerticalScale = 1.0f;
    Vek::RefPtr<KryRemotePlayerObj> a(new KryRemotePlayerObj), b(new KryRemotePlayerObj);
    ASSERT_TRUE(a->SetHierarchy("remote.vek", 0) && b->SetHierarchy("remote.vek", 0));
    a->SetPos(300, 400);
    b->SetPos(900, 500);
    Vek::Point2D_f32 pa, pb;
    ASSERT_TRUE(a->GetDrawPos(m_Dungeon.Get(), pa) && b->GetDrawPos(m_Dungeon.Get(), pb));
    EXPECT_FLOAT_EQ(pa.m_X, 300.0f);
    // b teleports away: it stays drawn where it was, a where it is.
    b->m_MotionState = KryRemotePlayerObj::kTeleporting;
    b->SetPos(100, 100);
    a->SetPos(350, 400);
    ASSERT_TRUE(a->GetDrawPos(m_Dungeon.Get(), pa) && b->GetDrawPos(m_Dungeon.Get(), pb));
    EXPECT_FLOAT_EQ(pa.m_X, 350.0f);
    EXPECT_FLOAT_EQ(pb.m_X, 900.0f);
    EXPECT_FLOAT_EQ(pb.m_Y, 500.0f);
    a->m_ActionState = KryRemotePlayerObj::kDead;
    EXPECT_TRUE(a->IsDead());
    EXPECT_FALSE(a->GetDrawPos(m_Dungeon.Get(), pa));
    // Without a body it draws nothing and its timers still run.
    Vek::RefPtr<KryRemotePlayerObj> bare(new KryRemotePlayerObj);
    bare->m_TimerA = 0.3f;
    bare->Update(0.2f, m_Dungeon.Get());
    EXPECT_NEAR(bare->m_TimerA, 0.1f, 1e-5f);
    EXPECT_FALSE(bare->GetDrawPos(m_Dungeon.Get(), pa));
    Vek::HierarchyManager::Get()->RemoveObject(body.Get());
}

}  // namespace
}  // namespace KryTest
