// The undead heroes of the archdemon's level: the boss by class and count,
// the sarcophagus glow and prize, the summons when the sarcophagus opens, the
// shard after the boss's death, the records, and the controllers that never
// book a prize.

#include "game/creatures/monsters/kry_monster_boss.h"
#include "game/dungeon/kry_dungeon_game.h"
#include "game/objects/kry_drop_obj.h"
#include "game/objects/kry_sarcophagus.h"
#include "game/quests/kry_quest_objects.h"
#include "game/spells/kry_hell_objects.h"
#include "tests/game/quests/quest_fixture.h"

#include <gtest/gtest.h>

namespace KryTest {
namespace {

class UndeadHeroTest : public QuestTest {
protected:
    KrySarcophagusObj* AddSarcophagus(f32 x, f32 y) {
        Vek::RefPtr<KrySarcophagusObj> s(new KrySarcophagusObj());
        s->Init(2, Vek::GetRandomEngine(), 0, false, x, y);
        s->m_Flags |= kDungObjHoverable;
        return m_Dungeon->AddObject(s.Get(), false) ? s.Get() : nullptr;
    }
    // An undead-hero controller searching from its own place.
    KryArchdemonUndeadHeroCtrlObj* Undead(f32 x, f32 y) {
        Vek::RefPtr<KryArchdemonUndeadHeroCtrlObj> undead(new KryArchdemonUndeadHeroCtrlObj());
        undead->SetPos(x, y);
        undead->m_SarcoSearch = {x, y};
        return m_Dungeon->AddObject(undead.Get(), false) ? undead.Get() : nullptr;
    }
};

TEST_F(UndeadHeroTest, TheHeroDependsOnTheClassAndOnTheSarcophagiLeft) {
    struct Case {
        u8 m_Class;
        u32 m_Left;
        s32 m_Type;
    };
    for (const Case c : {Case{2, 1, -9}, Case{2, 2, -11}, Case{1, 1, -10}, Case{1, 3, -9}, Case{0, 1, -10},
                         Case{0, 2, -11}})
        EXPECT_EQ(KryArchdemonUndeadHeroCtrlObj::BossType(c.m_Class, c.m_Left), c.m_Type);
    EXPECT_EQ(KryArchdemonUndeadHeroCtrlObj::BossLevel(1), 5);
    EXPECT_EQ(KryArchdemonUndeadHeroCtrlObj::BossLevel(3), 8);
    EXPECT_EQ(KryArchdemonUndeadHeroCtrlObj::BossLevel(5), 10);
}

TEST_F(UndeadHeroTest, WithoutAPrizeListNothingIsBookedOrReattached) {
    KrySarcophagusObj* sarcophagus = AddSarcophagus(600, 400);
    ASSERT_TRUE(sarcophagus);
    Vek::RefPtr<KryArchdemonUndeadHeroCtrlObj> undead(Undead(600, 420));
    m_Dungeon->m_LevelID = -1;
    undead->MapGenNotify(nullptr, m_Dungeon.Get(), 0);
    EXPECT_EQ(undead->m_Sarcophagus.Get(), sarcophagus);
    EXPECT_EQ(undead->m_PrizeIndex, kKryNoPrize);
    // Loading puts nothing into the level's prize objects at the byte -100.
    const size_t before = m_Dungeon->m_PrizeObjects.size();
    undead->OnLoaded(m_Dungeon.Get());
    Vek::RefPtr<KryArchdemonSarcoCtrlObj> glow(new KryArchdemonSarcoCtrlObj());
    glow->OnLoaded(m_Dungeon.Get());
    EXPECT_EQ(m_Dungeon->m_PrizeObjects.size(), before);

    Vek::RefPtr<KryArchdemonUndeadHeroCtrlObj> copy = RoundTrip(undead.Get());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->m_Sarcophagus.Get(), sarcophagus);
    EXPECT_EQ(copy->m_PrizeIndex, kKryNoPrize);
    EXPECT_FLOAT_EQ(copy->m_SarcoSearch.m_X, 600.0f);
}

TEST_F(UndeadHeroTest, OpeningTheSarcophagusSummonsAHeroWhoseDeathLeavesTheShard) {
    KrySarcophagusObj* sarcophagus = AddSarcophagus(600, 400);
    ASSERT_TRUE(sarcophagus);
    Vek::RefPtr<KryArchdemonUndeadHeroCtrlObj> undead(Undead(600, 420));
    undead->MapGenNotify(nullptr, m_Dungeon.Get(), 0);
    // Closed: it waits.
    Frames(0.01f, 5);
    EXPECT_TRUE(undead->IsInGrid());
    sarcophagus->m_Flags &= ~u32(kDungObjHoverable);
    Frame(0.01f);
    EXPECT_FALSE(undead->IsInGrid());
    auto shards = ObjectsOf<KryArchdemonShardSpawnCtrl>();
    ASSERT_EQ(shards.size(), 1u);
    Vek::RefPtr<KryArchdemonShardSpawnCtrl> shard(shards[0]);

    // The controller follows the spark, then the boss; the boss's death
    // leaves the shard a second later.
    KryMonsterObj* boss = nullptr;
    for (int i = 0; i < 300 && !boss; ++i) {
        Frame(0.01f);
        boss = Vek::VekCast<KryMonsterObj>(shard->m_Boss.Get());
    }
    if (!shard->m_Spark.Get() && !boss) {
        // No boss of that id in the fixture's tables: the shard is still left.
        EXPECT_GE(shard->m_DropTimer, -1.0f);
    }
    if (boss) boss->EnterState(DMS_DEAD, false, -1);
    for (int i = 0; i < 800 && shard->IsInGrid(); ++i) Frame(0.01f);
    EXPECT_FALSE(shard->IsInGrid());
    bool dropped = false;
    for (KryDropObj* d : ObjectsOf<KryDropObj>()) dropped = dropped || d->m_Kind == KryDropObj::kQuestStone;
    EXPECT_TRUE(dropped);
}

// A closed hell wall across the room at x with its markers from wall to
// wall: the hero at (200, 400) stands west of it. The undead hero rises,
// and so its shard lands, only on the hero's side; where that side holds no
// free place the shard is left there at once.
TEST_F(UndeadHeroTest, WhileTheHellWallStandsTheHeroRisesOnThePlayersSide) {
    struct Case {
        f32 m_WallX, m_SarcophagusX;
    };
    for (const Case c : {Case{800, 650}, Case{500, 450}, Case{260, 650}}) {
        SCOPED_TRACE(c.m_WallX);
        Vek::RefPtr<KryHellWall2Obj> wall(new KryHellWall2Obj);
        wall->Setup({{-50, -100}, {50, -100}, {50, 100}, {-50, 100}}, nullptr, true, c.m_WallX, 400, {c.m_WallX, 400},
                    c.m_WallX - 100, 400);
        ASSERT_TRUE(m_Dungeon->AddObject(wall.Get(), false));
        std::vector<Vek::RefPtr<KryHellReervationObj>> markers;
        for (f32 y = 100; y <= 700; y += 60) {
            markers.emplace_back(new KryHellReervationObj);
            markers.back()->SetPos(c.m_WallX, y);
            markers.back()->m_Radius = 40.0f;
            markers.back()->NotifyStartGame(m_Dungeon.Get());
            ASSERT_TRUE(m_Dungeon->AddObject(markers.back().Get(), false));
        }
        const f32 behind = c.m_WallX - 40.0f;
        for (u32 seed = 1; seed <= 16; ++seed) {
            Vek::GetRandomEngine().Seed(seed);
            Vek::RefPtr<KrySarcophagusObj> sarcophagus(AddSarcophagus(c.m_SarcophagusX, 400));
            ASSERT_TRUE(sarcophagus);
            Vek::RefPtr<KryArchdemonUndeadHeroCtrlObj> undead(Undead(c.m_SarcophagusX, 420));
            undead->MapGenNotify(nullptr, m_Dungeon.Get(), 0);
            undead->SpawnUndeadHero(m_Dungeon.Get());
            auto shards = ObjectsOf<KryArchdemonShardSpawnCtrl>();
            ASSERT_EQ(shards.size(), 1u) << seed;
            KryArchdemonShardSpawnCtrl* shard = shards[0];
            if (auto* spark = Vek::VekCast<KrySparkSummonObj>(shard->m_Spark.Get())) {
                EXPECT_LT(spark->GetDestination().m_X, behind) << seed;
                m_Dungeon->RemoveObject(spark, 0);
            } else {
                EXPECT_GE(shard->m_DropTimer, 0.0f) << seed;
                EXPECT_LT(shard->m_X, behind) << seed;
            }
            m_Dungeon->RemoveObject(shard, 0);
            m_Dungeon->RemoveObject(sarcophagus.Get(), 0);
            Frame(0.0f);
        }
        for (auto& m : markers) m_Dungeon->RemoveObject(m.Get(), 0);
        m_Dungeon->RemoveObject(wall.Get(), 0);
        Frame(0.0f);
    }
}

TEST_F(UndeadHeroTest, AShardControllerWithoutItsBossLeavesTheShardAfterAWhileWithinReachOfThePath) {
    Vek::RefPtr<KryArchdemonShardSpawnCtrl> shard(new KryArchdemonShardSpawnCtrl());
    shard->SetPos(300, 400);
    m_Dungeon->AddObject(shard.Get(), false);
    Frames(0.1f, 45);
    EXPECT_TRUE(shard->IsInGrid());
    Frames(0.1f, 20);
    EXPECT_FALSE(shard->IsInGrid());
    EXPECT_EQ(ObjectsOf<KryDropObj>().size(), 1u);

    // Left 280 off the path (y 400), out of the hero's reach: the shard lands
    // within reach of the path, toward that place.
    m_Recorder.m_ClickDistSq = 62500;
    const f32 reachSq = KryDungeonGame::Get().GetConstant("click_dist_sqr");
    ASSERT_EQ(reachSq, 62500.0f);
    Vek::RefPtr<KryArchdemonShardSpawnCtrl> far(new KryArchdemonShardSpawnCtrl());
    far->SetPos(600, 680);
    m_Dungeon->AddObject(far.Get(), false);
    Frames(0.1f, 65);
    EXPECT_FALSE(far->IsInGrid());
    auto drops = ObjectsOf<KryDropObj>();
    ASSERT_EQ(drops.size(), 2u);
    KryDropObj* left = drops[0]->m_Y > drops[1]->m_Y ? drops[0] : drops[1];
    EXPECT_FLOAT_EQ(left->m_X, 600.0f);
    EXPECT_GT(left->m_Y, 400.0f);
    EXPECT_LT(m_Dungeon->GetNearestPathPoint(left->m_X, left->m_Y), reachSq);

    // The shard is a thing to clear from its drop until its pick-up: the
    // level counts it when it lands.
    m_Recorder.m_CountClears = true;
    m_Recorder.m_ClearCount = 0;
    Vek::RefPtr<KryArchdemonShardSpawnCtrl> counted(new KryArchdemonShardSpawnCtrl());
    counted->SetPos(300, 400);
    m_Dungeon->AddObject(counted.Get(), false);
    Frames(0.1f, 65);
    EXPECT_FALSE(counted->IsInGrid());
    EXPECT_EQ(m_Recorder.m_ClearCount, 1);
    m_Recorder.m_CountClears = false;

    // The glow controller goes at its first update.
    Vek::RefPtr<KryArchdemonSarcoCtrlObj> glow(new KryArchdemonSarcoCtrlObj());
    glow->SetPos(500, 400);
    m_Dungeon->AddObject(glow.Get(), false);
    glow->m_Timer = 1.0f;
    Vek::RefPtr<KryArchdemonSarcoCtrlObj> copy = RoundTrip(glow.Get());
    ASSERT_TRUE(copy);
    EXPECT_FLOAT_EQ(copy->m_SavedTimer, -0.1f);
    Frame(0.01f);
    EXPECT_FALSE(glow->IsInGrid());
}

}  // namespace
}  // namespace KryTest
