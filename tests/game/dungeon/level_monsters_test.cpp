// The level's start, the things left to clear, the monsters of the whole
// level (hearts, bosses, threat), the card choices and the hidden sequence,
// and the spawns and thrown hazards.

#include "engine/core/root/random.h"
#include "game/objects/kry_level_objects.h"
#include "tests/game/dungeon/level_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace KryTest;

class Remover : public KryDungObj, public KryIMonsterRemover {
public:
    Remover(f32 x, f32 y, f32 r, bool all) : m_All(all) {
        SetPos(x, y);
        m_Radius = r;
    }
    bool RemovesAllMonsters() const override { return m_All; }
    bool m_All;
};

class LevelMonsters : public LevelTest {};

TEST_F(LevelMonsters, StartOfANewLevel) {
    m_Game.m_TilesetByte = 2;
    m_Game.m_GameCount = 3;
    m_Game.m_Class = 1;
    m_Game.m_SeenTutorials = {126};
    m_Game.m_PathIndex = 1;
    m_Game.m_PathModStart = 10;
    m_Game.m_PathModEnd = 30;
    m_Game.m_TotalMod = 21;
    m_Game.m_MonsterCounts[7] = 1;
    m_Game.m_Constants["click_dist_sqr"] = 1;
    Vek::RefPtr<KryDungeon> d = MakeLevel();
    TestMonster* inside = AddMonster(*d, 500, 300);
    inside->m_MonsterFlags = kMonsterCounted;
    TestMonster* locked = AddMonster(*d, 520, 300);
    locked->m_CardLocks = {4, 9};
    TestMonster* onEdge = AddMonster(*d, 600, 300);
    TestMonster* spider = AddMonster(*d, 900, 600);
    spider->m_Type.m_Kind = 5;
    spider->m_SpiderPlace = std::make_tuple(0, 0, 0.5f);
    Vek::RefPtr<Remover> remover(new Remover(500, 300, 100, false));
    d->AddObject(remover.Get(), false);
    Vek::RefPtr<KryDoorObj> door(new KryDoorObj);
    door->SetPos(700, 500);
    d->AddObject(door.Get(), false);
    VekTest::LogCapture log;
    d->NotifyStartGame(false);
    // Tileset 2 and the rogue, not the seen one; the spider spawn's.
    std::vector<u32> ids;
    for (auto [id, delay] : m_Game.m_Tutorials) {
        ids.push_back(id);
        EXPECT_EQ(delay, 3.0f);
    }
    EXPECT_EQ(ids, (std::vector<u32>{125, 116, 124}));
    // The second tileset past the middle: 14, then 2 and 15.
    EXPECT_EQ(m_Game.m_GossipRaised, (std::vector<std::pair<u32, u8>>{{14, 1}, {2, 1}, {15, 1}}));
    // The remover took the counted monster inside its circle, not the one on
    // its edge nor the one with card locks; the count went down.
    EXPECT_FALSE(inside->IsInGrid());
    EXPECT_TRUE(inside->m_MonsterFlags & kMonsterCountedCleared);
    EXPECT_EQ(m_Game.m_MonsterCounts[7], 0);
    EXPECT_TRUE(locked->IsInGrid());
    EXPECT_TRUE(onEdge->IsInGrid());
    EXPECT_FALSE(remover->IsInGrid());
    EXPECT_EQ(m_Game.m_LockedCards, (std::vector<u32>{4, 9}));
    ASSERT_EQ(d->m_Doors.size(), 1u);
    EXPECT_EQ(d->m_Doors[0].Get(), door.Get());
    EXPECT_TRUE(log.Contains("Game Was Loaded = 0"));

    // A loaded level shows no level tutorials and removes nothing.
    m_Game.m_Tutorials.clear();
    m_Game.m_Gossip.clear();
    m_Game.m_GossipRaised.clear();
    m_Game.m_PathIndex = 1;
    Vek::RefPtr<KryDungeon> e = MakeLevel();
    TestMonster* kept = AddMonster(*e, 500, 300);
    TestMonster* spider2 = AddMonster(*e, 900, 600);
    spider2->m_Type.m_Kind = 5;
    spider2->m_SpiderPlace = std::make_tuple(0, 0, 0.5f);
    Vek::RefPtr<Remover> remover2(new Remover(500, 300, 100, true));
    e->AddObject(remover2.Get(), false);
    e->NotifyStartGame(true);
    EXPECT_TRUE(kept->IsInGrid());
    for (auto [id, delay] : m_Game.m_Tutorials) EXPECT_NE(id, 124u);
    EXPECT_FALSE(m_Game.m_GossipRaised.empty());
}

// A count of 0 in the level's record: the monster still goes, with the warning.
TEST_F(LevelMonsters, RemoverCountMismatch) {
    m_Game.m_MonsterCounts[7] = 0;
    Vek::RefPtr<KryDungeon> d = MakeLevel();
    TestMonster* m = AddMonster(*d, 500, 300);
    m->m_MonsterFlags = kMonsterCounted;
    Vek::RefPtr<Remover> remover(new Remover(500, 300, 100, false));
    d->AddObject(remover.Get(), false);
    VekTest::LogCapture log;
    d->NotifyStartGame(false);
    EXPECT_FALSE(m->IsInGrid());
    EXPECT_TRUE(log.Contains("MonsterKilledNotify -> Monster count mismatch (7)"));
}

TEST_F(LevelMonsters, ThingsToClear) {
    Vek::RefPtr<KryDungeon> d = MakeLevel();
    AddMonster(*d, 500, 300)->m_Name = "imp";
    Vek::RefPtr<KryContainerObj> opened(new KryContainerObj);
    opened->m_Opened = true;
    Vek::RefPtr<KryPrizeStandObj> shrine(new KryPrizeStandObj), odd(new KryPrizeStandObj);
    shrine->m_Kind = 11;
    shrine->SetPos(800, 300);
    odd->m_Kind = 5;
    odd->SetPos(850, 300);
    Vek::RefPtr<KrySparkSummonObj> spark(new KrySparkSummonObj);
    spark->SetPos(900, 300);
    for (KryDungObj* o : {static_cast<KryDungObj*>(opened.Get()), static_cast<KryDungObj*>(shrine.Get()),
                          static_cast<KryDungObj*>(odd.Get()), static_cast<KryDungObj*>(spark.Get())})
        d->AddObject(o, false);
    m_Game.m_CleanSweep = 9;
    d->CollectThingsToClear(nullptr, nullptr);
    EXPECT_EQ(m_Game.m_CleanSweep, 4);
    std::vector<VekString> names;
    std::vector<Vek::Point2D_f32> points;
    d->CollectThingsToClear(&names, &points);
    // The stand of kind 5 gives a point without a name, the spark a name
    // without a point.
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0], "imp");
    EXPECT_EQ(points.size(), 3u);
    EXPECT_EQ(m_Game.m_CleanSweep, 4);
    // A dying monster counts until it is dead for good; a hidden one is
    // listed under the holder text.
    TestMonster* dying = AddMonster(*d, 300, 300);
    dying->m_State = DMS_DEAD_PRE_EXP;
    TestMonster* hidden = AddMonster(*d, 300, 500);
    hidden->m_State = DMS_HIDDEN;
    d->CollectThingsToClear(nullptr, nullptr);
    EXPECT_EQ(m_Game.m_CleanSweep, 6);
    dying->m_State = DMS_DEAD;
    d->CollectThingsToClear(nullptr, nullptr);
    EXPECT_EQ(m_Game.m_CleanSweep, 5);
    names.clear();
    d->CollectThingsToClear(&names, nullptr);
    EXPECT_TRUE(std::find(names.begin(), names.end(), "imp") != names.end());
    EXPECT_TRUE(std::any_of(names.begin(), names.end(),
                            [](const VekString& n) { return n.find("kry_csc_monst_holder") != VekString::npos; }));
}

// The count steps to 0 once with the celebration, never below 0; without
// the notifications widget it still reaches 0 quietly.
TEST_F(LevelMonsters, ClearCount) {
    Vek::RefPtr<KryDungeon> d = MakeLevel();
    m_Game.m_CleanSweep = 1;
    d->DecLevelClearCount();
    EXPECT_EQ(m_Game.m_CleanSweep, 0);
    EXPECT_EQ(m_Game.m_Notifications, 1);
    d->DecLevelClearCount();
    EXPECT_EQ(m_Game.m_CleanSweep, 0);
    EXPECT_EQ(m_Game.m_Notifications, 1);
    EXPECT_EQ(d->AddLevelClearCount(2), 2);
    d->DecLevelClearCount();
    d->DecLevelClearCount();
    EXPECT_EQ(m_Game.m_Notifications, 2);
    EXPECT_EQ(d->AddLevelClearCount(-5), 0);
    m_Game.m_HasNotifications = false;
    m_Game.m_CleanSweep = 1;
    d->DecLevelClearCount();
    EXPECT_EQ(m_Game.m_CleanSweep, 0);
    EXPECT_EQ(m_Game.m_Notifications, 2);
    // Without a record nothing changes.
    m_Game.m_HasAllocation = false;
    m_Game.m_CleanSweep = 3;
    d->DecLevelClearCount();
    EXPECT_EQ(d->AddLevelClearCount(2), 0);
    EXPECT_EQ(m_Game.m_CleanSweep, 3);
}

TEST_F(LevelMonsters, HeartsAndBosses) {
    Vek::RefPtr<KryDungeon> d = MakeLevel();
    TestMonster* weak = AddMonster(*d, 500, 300);
    weak->m_Hearts = 2;
    weak->m_FullHearts = 5;
    weak->m_MonsterFlags = kMonsterDiesWithHearts;
    TestMonster* boss = AddMonster(*d, 700, 300);
    boss->m_BossEntries = 2;
    boss->m_Hearts = 1;
    d->MonsterHeartsUpdated(3);
    EXPECT_EQ(weak->m_Hearts, 0);
    EXPECT_EQ(weak->m_FullHearts, 2);
    EXPECT_EQ(weak->m_State, DMS_DEAD);
    EXPECT_EQ(boss->m_Hearts, 1);
    // Bosses put back: a triggered one turns to stone for 3.5 s; a dead one,
    // an untriggered one and one that stays triggered are left alone.
    boss->m_MonsterFlags = kMonsterTriggered;
    boss->m_Type.m_Flags = kMonsterTypeStoneskinWhenPutBack;
    TestMonster* stays = AddMonster(*d, 800, 300);
    stays->m_BossEntries = 1;
    stays->m_MonsterFlags = kMonsterTriggered;
    stays->m_Type.m_Flags = kMonsterTypeStaysTriggered;
    d->UntriggerBosses();
    EXPECT_FALSE(boss->m_MonsterFlags & kMonsterTriggered);
    EXPECT_EQ(boss->m_State, DMS_STONESKIN);
    EXPECT_EQ(boss->m_StateTime, 3.5f);
    EXPECT_EQ(boss->m_Triggers, 1);
    EXPECT_TRUE(stays->m_MonsterFlags & kMonsterTriggered);
    EXPECT_EQ(stays->m_Triggers, 0);
    // The fight's camera: made once, a second boss is queued on it.
    KryDungObj* camera = d->StartBossFightCamera(boss);
    ASSERT_TRUE(KryAs<KryICamCtrlBossFight>(camera));
    EXPECT_EQ(d->m_CameraTarget.Get(), camera);
    EXPECT_EQ(d->StartBossFightCamera(stays), camera);
    EXPECT_EQ(dynamic_cast<TestBossCamera*>(camera)->m_Bosses.size(), 2u);
    EXPECT_EQ(d->StartBossFightCamera(nullptr), nullptr);
}

TEST_F(LevelMonsters, Threat) {
    Vek::RefPtr<KryDungeon> d = MakeLevel(false);
    TestMonster* m = AddMonster(*d, 500, 400);
    m->m_Hearts = 1;
    m->m_Type.m_AttackRadius = 300;
    m->m_Type.m_SkillCount = 1;
    EXPECT_EQ(d->GetThreatAt(600, 400), 3);
    m->m_Hearts = 4;
    m->m_Type.m_AttackRadius = 450;
    m->m_Type.m_SkillCount = 2;
    EXPECT_EQ(d->GetThreatAt(600, 400), 9);
    // On the trigger circle: nothing.
    EXPECT_EQ(d->GetThreatAt(1000, 400), 0);
    m->m_BossEntries = 2;
    EXPECT_EQ(d->GetThreatAt(600, 400), 20);
    // Along the path the threat is sampled at the nodes and every 200 units.
    m->m_Type.m_TriggerRadius = 50;
    m->SetPos(800, 400);
    EXPECT_EQ(d->GetPathThreat(), 20);
    m->SetPos(700, 400);
    EXPECT_EQ(d->GetPathThreat(), 0);
}

TEST_F(LevelMonsters, CardsToStealAndTheHiddenSequence) {
    Vek::RefPtr<KryDungeon> d = MakeLevel();
    Vek::RefPtr<Vek::Object> full(new Vek::Object("full")), low(new Vek::Object("low")), high(new Vek::Object("high"));
    m_Game.m_CharacterLevel = 5;
    m_Game.m_ItemCards = {{full.Get(), 8, 1, true, 3, 0, 0}, {high.Get(), 1, 3, true, 2, 1, 0}};
    EXPECT_EQ(d->PickCardToSteal(), nullptr);
    m_Game.m_ItemCards.push_back({low.Get(), 3, 2, true, 2, 0, 1});
    EXPECT_EQ(d->PickCardToSteal(), low.Get());

    struct Case {
        std::vector<s32> m_Events;
        s32 m_Step;
    };
    for (const Case& c : {Case{{1, 1, 2, 1, 1, 1, 2, 3}, 8}, Case{{1, 1, 2, 2, 1, 1, 1, 2, 3}, 8}, Case{{1, 1, 1}, 0},
                          Case{{1, 1, 2, 5}, 0}}) {
        KryDungeon::s_AchievementStep = 0;
        for (s32 e : c.m_Events) d->AdvanceAchievementSequence(e);
        EXPECT_EQ(KryDungeon::s_AchievementStep, c.m_Step);
    }
}

TEST_F(LevelMonsters, SpawnsAndHazards) {
    m_Game.m_Constants["fire_radius"] = 50;
    Vek::RefPtr<KryDungeon> d = MakeLevel();
    EXPECT_EQ(d->SpawnMonstersAroundPointJump(150, 12, 3, false, 2, 600, 400), 3);
    s32 made = 0;
    d->ForEachObject([&made](KryDungObj* o) {
        if (auto* m = dynamic_cast<TestMonster*>(o)) {
            ++made;
            EXPECT_EQ(m->m_State, DMS_APPEAR);
            EXPECT_EQ(m->m_Type.m_TypeId, 12);
        }
    });
    EXPECT_EQ(made, 3);
    // Off the floor nothing is placed.
    EXPECT_EQ(d->SpawnMonstersAroundPointJump(10, 12, 2, false, 2, 3000, 3000), 0);
    // Fire grows once within half a second; both calls answer the same fire.
    KryDungObj* fire = d->AddFireOnPos(2, true, false, 500, 500, 1.0f);
    ASSERT_TRUE(fire);
    EXPECT_EQ(d->FindFireAt(510, 500), fire);
    auto* f = dynamic_cast<TestFire*>(fire);
    f->m_SinceGrowth = 1.0f;
    EXPECT_EQ(d->AddFireOnPos(2, true, false, 510, 500, 1.0f), fire);
    const s32 stacks = f->m_Stacks;
    EXPECT_GT(stacks, 2);
    EXPECT_EQ(d->AddFireOnPos(2, true, false, 510, 500, 1.0f), fire);
    EXPECT_EQ(f->m_Stacks, stacks);
    EXPECT_EQ(d->AddFireOnPos(1, true, false, 3000, 3000, 1.0f), nullptr);
    // Icicle rings: two at pi/2 and 3 pi/2.
    Vek::RefPtr<KryDungeon> e = MakeLevel(false);
    EXPECT_EQ(e->SpawnIcicleRing(100, 2, 600, 400), 2);
    std::vector<Vek::Point2D_f32> icicles;
    e->ForEachObject([&icicles](KryDungObj* o) {
        if (KryAs<KryIIcicle>(o)) icicles.push_back(o->GetPos());
    });
    ASSERT_EQ(icicles.size(), 2u);
    std::sort(icicles.begin(), icicles.end(), [](auto& a, auto& b) { return a.m_X < b.m_X; });
    EXPECT_NEAR(icicles[0].m_X, 500, 0.01f);
    EXPECT_NEAR(icicles[1].m_X, 700, 0.01f);
    // Missiles at nearby monsters: two aimed, two free.
    Vek::RefPtr<KryDungeon> g = MakeLevel();
    AddMonster(*g, 400, 400);
    AddMonster(*g, 300, 300);
    g->LaunchMissilesAtNearbyMonsters(g->GetPlayer(), 1, 4);
    s32 aimed = 0, free = 0;
    g->ForEachObject([&](KryDungObj* o) {
        if (auto* m = dynamic_cast<TestMissile*>(o)) ++(m->m_Target.Get() ? aimed : free);
    });
    EXPECT_EQ(aimed, 2);
    EXPECT_EQ(free, 2);
    // Markers, orbs, lights and shockwaves go into the grid.
    EXPECT_TRUE(g->AddTargetMarker(1, 2, 0.5f, 0, 500, 500));
    g->DropOrbs(1, 2, 10, {500, 500}, 0, 0);
    EXPECT_TRUE(g->AddLightFxToObj(g->GetPlayer()));
    EXPECT_EQ(g->AddLightFxToObj(nullptr), nullptr);
    // A ring of radius 250 + 50, half grown.
    KryDungObj* ring = g->AddShockwave(0, 3, 0, 1, 1, 0, 50.0f, 0, 600, 400);
    ASSERT_TRUE(ring);
    EXPECT_FLOAT_EQ(dynamic_cast<KryShockwave2Obj*>(ring)->m_Radius, 300.0f);
    dynamic_cast<KryShockwave2Obj*>(ring)->m_Progress = 0.5f;
    TestMonster* inRing = AddMonster(*g, 650, 400);
    TestMonster* outside = AddMonster(*g, 900, 400);
    g->MarkPassedByRings(inRing);
    g->MarkPassedByRings(outside);
    EXPECT_TRUE(dynamic_cast<KryShockwave2Obj*>(ring)->IsTracked(inRing));
    EXPECT_FALSE(dynamic_cast<KryShockwave2Obj*>(ring)->IsTracked(outside));
}

}  // namespace
