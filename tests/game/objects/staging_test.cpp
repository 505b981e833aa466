// Staging objects of the level: a summoning spark flies to its kept place
// and brings its monster there (a defused one nothing), counts as a thing to
// clear until it lands, one whose kept landing place is taken away ends and
// gives its count back, and its record reads back or is refused; the hero's tombstone is collected by walking
// within 150 units or by a click, gives the gold back with a divine shield
// and a ring that spares the hero, and comes back from a level file glowing;
// remote figures each keep their own draw position through a teleport and
// a dead one draws nothing.

#include "game/dungeon/kry_dungeon_game.h"
#include "game/app/character/kry_character.h"
#include "game/objects/kry_level_objects.h"
#include "game/objects/kry_part_fx_obj.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "engine/core/root/random.h"
#include "tests/support/record_serializator.h"
#include "tests/engine/particles/particle_fixture.h"
#include "engine/particles/effect_manager.h"
#include "engine/particles/particle_effect.h"
#include "tests/support/test_support.h"
#include "game/objects/kry_player_tombstone.h"
#include "game/objects/kry_remote_player.h"
#include "engine/animation/hier_manager.h"
#include "tests/game/creatures/creature_fixture.h"
#include "game/objects/kry_trap_control.h"
#include "tests/game/objects/objects_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace KryTest {
namespace {

class Staging : public ObjectsTest {
protected:
    // The sparks' effects of the colours 1 and 2, in flight and on arrival.
    void SetUp() override {
        ObjectsTest::SetUp();
        for (s32 colour : {1, 2})
            for (const VekString& name : {KrySparkSummonObj::FlightEffect(colour), KrySparkSummonObj::ArrivalEffect(colour)}) {
                Vek::RefPtr<Vek::ParticleEffect> effect = VekTest::MakeEffect();
                effect->SetName(name);
                Vek::EffectManager::Get()->InsertObject(effect.Get());
                m_Effects.push_back(effect);
            }
    }
    void TearDown() override {
        for (auto& effect : m_Effects) Vek::EffectManager::Get()->RemoveObject(effect.Get());
        m_Effects.clear();
        ObjectsTest::TearDown();
    }
    std::vector<Vek::RefPtr<Vek::ParticleEffect>> m_Effects;
    s32 ClearCount() { return KryDungeonGame::Get().GetCleanSweepCounter(); }
    // A spark for an imp from (500, 400) to (700, 400).
    KrySparkSummonObj* Spark(f32 delay) {
        return KrySparkSummonObj::SendTo(m_Dungeon.Get(), 101, nullptr, -100, delay, 0, {500, 400}, {}, {700, 400},
                                         20.0f, 0);
    }
    std::vector<KryMonsterObj*> MonstersOfType(s32 type) {
        std::vector<KryMonsterObj*> out;
        for (KryMonsterObj* m : All<KryMonsterObj>())
            if (m->m_TypeData && m->m_TypeData->m_TypeId == type) out.push_back(m);
        return out;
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
    Frames(0.05f, 40);
    EXPECT_FALSE(landing->IsInGrid());
    EXPECT_EQ(ClearCount(), before);

    // Waiting out its delay, its reservation is removed by someone else.
    Vek::RefPtr<KrySparkSummonObj> idle(Spark(5.0f));
    ASSERT_TRUE(idle->m_Reservation.Get());
    EXPECT_EQ(ClearCount(), before + 1);
    Remove(idle->m_Reservation.Get());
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

// An imp's spark over 1000 units: it starts at once with its effect of the
// imp's colour drawn at the start offset, speeds up to 500 units a second
// (times its speed factor) in the first second, hops in the second half,
// and where it arrives the imp comes out, its place is freed and its count
// given back.
TEST_F(Staging, ASparkFliesItsWayAndBringsItsMonsterWhereItArrives) {
    KryDungeonGame::Get().SetCleanSweepCounter(0);
    Vek::GetRandomEngine().Seed(11);
    Vek::RefPtr<KrySparkSummonObj> spark(KrySparkSummonObj::SendTo(m_Dungeon.Get(), 101, nullptr, -100, 0, 0,
                                                                   {100, 400}, {0, -60}, {1100, 400}, 20.0f, 0));
    ASSERT_TRUE(spark);
    EXPECT_EQ(spark->m_Flags, 0x1940u);
    EXPECT_EQ(ClearCount(), 1);
    EXPECT_EQ(spark->SparkColour(), 2);
    auto* fx = Vek::VekCast<KryPartFXObj>(spark->m_Effect.Get());
    ASSERT_TRUE(fx && fx->m_Instance);
    EXPECT_EQ(fx->m_Instance->GetEffect()->GetName(), KrySparkSummonObj::FlightEffect(2));
    EXPECT_FLOAT_EQ(fx->m_OffsetY, -60.0f);
    const f32 f = spark->m_SpeedFactor;
    ASSERT_TRUE(f >= 0.8f && f <= 1.2f);
    Vek::RefPtr<KryDungObj> space(spark->m_Reservation.Get());
    ASSERT_TRUE(space);
    f32 t = 0, hop = 0;
    for (; spark->IsInGrid() && t < 5.0f; t += 1.0f / 60) {
        const f32 p = (spark->m_X - 100.0f) / 1000.0f;
        Frame(1.0f / 60);
        EXPECT_LE(spark->m_Speed, 500.0f);
        if (!spark->IsInGrid()) break;
        if (p < 0.45f) EXPECT_GT(fx->m_OffsetY, -60.0f * (1.0f - p) - 80.0f) << p;
        if (p > 0.8f) hop = std::max(hop, -fx->m_OffsetY);
        if (p > 0.8f) EXPECT_TRUE(MonstersOfType(101).empty());
    }
    t += 1.0f / 60;
    EXPECT_NEAR(t, 1.0f + (1000.0f - 250.0f * f) / (500.0f * f), 0.05f);
    EXPECT_GT(hop, 40.0f);
    const std::vector<KryMonsterObj*> imps = MonstersOfType(101);
    ASSERT_EQ(imps.size(), 1u);
    EXPECT_NEAR(imps[0]->m_X, 1100.0f, 0.01f);
    EXPECT_NEAR(imps[0]->m_Y, 400.0f, 0.01f);
    EXPECT_EQ(imps[0]->m_State, DMS_APPEAR);
    EXPECT_FALSE(space->IsInGrid());
    EXPECT_EQ(ClearCount(), 0);
    // Its burst plays on the floor where the imp came out.
    bool burst = false;
    for (KryPartFXObj* e : All<KryPartFXObj>())
        burst |= e->m_Instance && e->m_Instance->GetEffect()->GetName() == KrySparkSummonObj::ArrivalEffect(2) &&
                 (e->m_Flags & kDungObjRenderFloor) && !(e->m_Flags & kDungObjRenderMain);
    EXPECT_TRUE(burst);
}

// A defused spark arrives empty; an unknown boss makes no spark; a spark
// waiting out its delay has no effect yet and starts it when the delay runs
// out.
TEST_F(Staging, ADefusedSparkArrivesEmptyAndAnUnknownBossMakesNone) {
    KryDungeonGame::Get().SetCleanSweepCounter(0);
    Vek::RefPtr<KrySparkSummonObj> spark(Spark(0.3f));
    ASSERT_TRUE(spark);
    EXPECT_FALSE(spark->m_Effect.Get());
    Frames(0.05f, 5);
    EXPECT_FALSE(spark->m_Effect.Get());
    EXPECT_EQ(spark->GetPos(), (Vek::Point2D_f32{500, 400}));
    Frames(0.05f, 2);
    EXPECT_TRUE(spark->m_Effect.Get());
    spark->m_Defused = true;
    Vek::RefPtr<KryDungObj> space(spark->m_Reservation.Get());
    Frames(0.05f, 40);
    EXPECT_FALSE(spark->IsInGrid());
    EXPECT_FALSE(space->IsInGrid());
    EXPECT_TRUE(MonstersOfType(101).empty());
    EXPECT_EQ(ClearCount(), 0);

    VekTest::LogCapture log;
    EXPECT_FALSE(KrySparkSummonObj::CreateSummoningSpark(m_Dungeon.Get(), 9999, 10, nullptr, -100, 0, 3, {500, 400},
                                                         {}, {700, 400}, 50.0f, 0));
    EXPECT_TRUE(log.Contains("Boss definition for type <9999> not found"));
    EXPECT_EQ(ClearCount(), 0);
}

// A spark in flight comes back from the level file with its values and its
// kept place; a record with a value out of range or cut short is refused.
TEST_F(Staging, ASparkRecordReadsBackAndABadOneIsRefused) {
    Vek::RefPtr<KrySparkSummonObj> spark(KrySparkSummonObj::SendTo(m_Dungeon.Get(), 301, nullptr, 4, 0.5f, 0,
                                                                   {500, 400}, {3, -40}, {700, 400}, 20.0f, 2.0f));
    ASSERT_TRUE(spark);
    Frames(0.05f, 12);
    ASSERT_TRUE(spark->IsInGrid() && spark->m_FlightTime > 0);
    spark->m_BossDrops = true;
    Vek::RefPtr<KryDungeon> loaded = Reload();
    ASSERT_TRUE(loaded);
    auto back = All<KrySparkSummonObj>(loaded.Get());
    ASSERT_EQ(back.size(), 1u);
    const KrySparkSummonObj& b = *back[0];
    EXPECT_EQ(b.m_Type, 301);
    EXPECT_EQ(b.m_Level, 4);
    EXPECT_EQ(b.m_Start, spark->m_Start);
    EXPECT_EQ(b.m_EffectOffset, spark->m_EffectOffset);
    EXPECT_FLOAT_EQ(b.m_SpeedFactor, spark->m_SpeedFactor);
    EXPECT_FLOAT_EQ(b.m_FlightTime, spark->m_FlightTime);
    EXPECT_FLOAT_EQ(b.m_Speed, spark->m_Speed);
    EXPECT_FLOAT_EQ(b.m_Delay, spark->m_Delay);
    EXPECT_FLOAT_EQ(b.m_BossBar, 2.0f);
    EXPECT_TRUE(b.m_BossDrops);
    EXPECT_FALSE(b.m_Defused);
    ASSERT_TRUE(b.m_Reservation.Get());
    EXPECT_EQ(b.GetDestination(), (Vek::Point2D_f32{700, 400}));
    EXPECT_TRUE(b.m_Effect.Get());
    loaded->ClearAllObjects();

    VekTest::RecordSerializator out(false);
    ASSERT_TRUE(spark->Serialize(&out, m_Dungeon.Get()));
    const std::vector<u8> good(out.m_File->m_Data.begin(), out.m_File->m_Data.end());
    for (size_t cut : {size_t(1), size_t(3), size_t(15), good.size() / 2}) {
        VekTest::RecordSerializator in(true);
        in.m_File->m_Data.assign(good.begin(), good.end() - std::ptrdiff_t(cut));
        Vek::RefPtr<KrySparkSummonObj> bad(new KrySparkSummonObj());
        EXPECT_FALSE(bad->Serialize(&in, m_Dungeon.Get())) << cut;
    }
    struct Case {
        const char* m_What;
        void (*m_Spoil)(KrySparkSummonObj&);
    };
    const Case cases[] = {
        {"speed factor", [](KrySparkSummonObj& s) { s.m_SpeedFactor = 7.0f; }},
        {"speed", [](KrySparkSummonObj& s) { s.m_Speed = -1.0f; }},
        {"type", [](KrySparkSummonObj& s) { s.m_Type = 70000; }},
        {"start", [](KrySparkSummonObj& s) { s.m_Start.m_X = std::numeric_limits<f32>::quiet_NaN(); }},
    };
    const f32 factor = spark->m_SpeedFactor, speed = spark->m_Speed;
    const Vek::Point2D_f32 start = spark->m_Start;
    for (const Case& c : cases) {
        c.m_Spoil(*spark);
        VekTest::RecordSerializator w(false);
        ASSERT_TRUE(spark->Serialize(&w, m_Dungeon.Get()));
        spark->m_SpeedFactor = factor;
        spark->m_Speed = speed;
        spark->m_Type = 301;
        spark->m_Start = start;
        VekTest::RecordSerializator in(true);
        in.m_File->m_Data = w.m_File->m_Data;
        VekTest::LogCapture log;
        Vek::RefPtr<KrySparkSummonObj> bad(new KrySparkSummonObj());
        EXPECT_FALSE(bad->Serialize(&in, m_Dungeon.Get())) << c.m_What;
        EXPECT_TRUE(log.Contains("a value is out of range")) << c.m_What;
    }
}

}  // namespace
}  // namespace KryTest
