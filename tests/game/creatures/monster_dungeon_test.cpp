// Monsters on the game's dungeon level: the level reads and drives them
// through its monster interface, and their spawns, bolts, spores and timer
// calls go through the level's own services.

#include "game/app/character/kry_character.h"
#include "game/app/levels/kry_flexi_game.h"
#include "game/creatures/ai/kry_ai_behaviours.h"
#include "game/creatures/ai/kry_ai_controllers.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/monsters/kry_monster_type_data.h"
#include "game/creatures/monsters/monster_hooks.h"
#include "game/creatures/monsters/monster_level.h"
#include "game/creatures/monsters/monster_values.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/objects/kry_level_objects.h"
#include "game/spells/kry_fire_obj.h"
#include "game/spells/kry_lob_obj.h"
#include "game/spells/kry_missile_obj.h"
#include "game/spells/kry_spell_objects.h"
#include "tests/game/creatures/monster_fixture.h"
#include "tests/game/dungeon/dungeon_fixture.h"
#include "tests/support/test_support.h"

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

// A level that goes drops the cached monster types when it asks to; one
// that keeps them leaves them.
TEST_F(MonstersOnGameLevel, ALevelThatGoesDropsTheCachedMonsterTypesWhenItAsks) {
    for (const bool purge : {false, true}) {
        ASSERT_TRUE(Place(301, 400, 400));
        ASSERT_GT(KryMonsterTypeData::CachedCount(), 0u);
        const u32 before = KryMonsterTypeData::CachedCount();
        {
            Vek::RefPtr<KryDungeon> left(new KryDungeon("left"));
            left->m_PurgeMonsterTypes = purge;
        }
        KryDungeonBase::SetCurrent(m_Dungeon.Get());
        EXPECT_EQ(KryMonsterTypeData::CachedCount(), purge ? 0u : before) << purge;
    }
}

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
        EXPECT_FLOAT_EQ(b->m_DecayStart, 4.0f);
        EXPECT_GE(b->m_Damage, 1u);
        EXPECT_LE(b->m_Damage, 3u);
        // The globals' bolt speed of 600 at speed factor 1.
        EXPECT_NEAR(std::hypot(b->m_VelX, b->m_VelY), 600.0f, 0.01f);
        waiting += b->m_Clock < 0;
    }
    EXPECT_EQ(waiting, bolts.size() - 1);
    // The first bolt flies at once, 10 units out from the monster towards the hero.
    KryElectricBoltObj* first = bolts[0]->m_Clock < 0 ? nullptr : bolts[0];
    for (KryElectricBoltObj* b : bolts)
        if (b->m_Clock >= 0) first = b;
    ASSERT_TRUE(first);
    EXPECT_NEAR(first->m_X, 410.0f, 0.01f);
    EXPECT_NEAR(first->m_Y, 400.0f, 0.01f);
}

TEST_F(MonstersOnGameLevel, TheDivineShieldCallsReinforcementsThatJumpIn) {
    KryMonsterObj* m = Place(101, 500, 400);
    ASSERT_TRUE(m);
    m->GiveDivineShield(1.0f);
    // Family 1: type 102, three of them (no open game), each carried by a
    // throw control that keeps its landing spot reserved through the flight.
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
    const auto spots = Objects<KryReservedSpaceObj>();
    EXPECT_EQ(spots.size(), 3u);
    for (KryReservedSpaceObj* s : spots) EXPECT_EQ(s->m_Tag, "KryThrowControlBaseObj::TrySetupThrow");
    // They land and the controls go with their spots.
    LevelFrames(0.05f, 40);
    EXPECT_TRUE(Objects<KryThrowControlObj>().empty());
    EXPECT_TRUE(Objects<KryReservedSpaceObj>().empty());
}

// Big monsters jumping in by a wall: each lands where a monster of its size
// fits, so every one gets its throw.
TEST_F(MonstersOnGameLevel, MonstersJumpingInAreGivenRoomForTheirSize) {
    UseTable(&KryvaneGame::m_MonstersTable, MonstersTable({{101, {}}, {102, {{"radius", "60"}}}}));
    VekTest::LogCapture log;
    u32 spawned = 0;
    for (int round = 0; round < 10; ++round) {
        KryMonsterLevel::SpawnMonstersAroundPointJump(m_Dungeon.Get(), 102, 3, 1, 240.0f, -100, 0, 200, 400);
        for (KryMonsterObj* m : Objects<KryMonsterObj>()) {
            ++spawned;
            EXPECT_FLOAT_EQ(m->m_Radius, 60.0f);
            EXPECT_TRUE(m->m_ThrowControl.Get());
            m_Dungeon->RemoveObject(m, 0);
        }
        for (KryThrowControlObj* c : Objects<KryThrowControlObj>()) m_Dungeon->RemoveObject(c, 0);
        m_Dungeon->m_DeferredRelease.clear();
    }
    EXPECT_GT(spawned, 0u);
    EXPECT_FALSE(log.Contains("Setup throw failed"));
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

namespace {

struct Outbreak {
    u32 m_Waves = 0, m_Rocks = 0, m_Lobs = 0, m_Fires = 0, m_Missiles = 0, m_Spawns = 0;
    s32 m_Element = -1;
};

}  // namespace

// When the anger breaks out the monster gets its hearts back and its family
// strikes: a ring of its element with fire and three jumping fiends (1),
// icicles (3), a spit run (5), a ring of nine missiles (6), a rock on the
// hero (7), nothing more for the others.
TEST_F(MonstersOnGameLevel, AnAngerOutbreakBringsTheFamilysStrike) {
    UseTable(&KryvaneGame::m_MonstersTable, MonstersTable({{101, {{"tags", "fire"}}},
                                                           {102, {{"tags", "fire"}}},
                                                           {201, {}},
                                                           {301, {{"tags", "ice"}}},
                                                           {501, {}},
                                                           {502, {{"tags", "poison"}}},
                                                           {601, {}},
                                                           {701, {}}}));
    struct Case {
        s32 m_Type;
        Outbreak m_Expected;
    };
    const Case cases[] = {
        {101, {.m_Waves = 2, .m_Fires = 1, .m_Spawns = 3, .m_Element = 1}},
        {301, {.m_Waves = 1, .m_Lobs = 3, .m_Element = 2}},
        {502, {.m_Waves = 1, .m_Element = 3}},
        {601, {.m_Missiles = 9}},
        {701, {.m_Waves = 1, .m_Rocks = 1, .m_Element = 0}},
        {201, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Type);
        KryMonsterObj* m = Place(c.m_Type, 700, 400);
        ASSERT_TRUE(m);
        m->m_MaxHearts = 4;
        m->m_Hearts = 1;
        Vek::RefPtr<KryAIAnger> anger(new KryAIAnger());
        anger->m_HeartsBack = 3;
        for (int i = 0; i < 100 && anger->m_Phase < 2; ++i) anger->Update(0.02f, m, m_Dungeon.Get());
        ASSERT_EQ(anger->m_Phase, 2);
        EXPECT_EQ(m->m_Hearts, 4);

        Outbreak got;
        for (KryShockwave2Obj* w : Objects<KryShockwave2Obj>()) {
            ++got.m_Waves;
            // The anger's ring: size 5, following the monster.
            if (w->m_SizeIndex != 5) continue;
            got.m_Element = w->m_Kind;
            EXPECT_EQ(w->m_Damage, 1);
            ASSERT_EQ(w->m_Tracked.size(), 1u);
            EXPECT_EQ(w->m_Tracked[0].Get(), m);
        }
        got.m_Rocks = u32(Objects<KryAvalangeObj>().size());
        got.m_Lobs = u32(Objects<KryLobObj>().size());
        got.m_Fires = u32(Objects<KryFireObj>().size());
        for (KryMissileObj* missile : Objects<KryMissileObj>()) {
            ++got.m_Missiles;
            EXPECT_EQ(missile->m_Kind, 8);
            EXPECT_NEAR(std::hypot(missile->m_X - m->m_X, missile->m_Y - m->m_Y), m->m_Radius, 0.5f);
        }
        for (KryMonsterObj* o : Objects<KryMonsterObj>())
            if (o != m && o->m_TypeData && o->m_TypeData->m_TypeId == 102 && (o->m_Status & kMnstSpawned))
                ++got.m_Spawns;
        EXPECT_EQ(got.m_Waves, c.m_Expected.m_Waves);
        EXPECT_EQ(got.m_Element, c.m_Expected.m_Element);
        EXPECT_EQ(got.m_Rocks, c.m_Expected.m_Rocks);
        EXPECT_EQ(got.m_Lobs, c.m_Expected.m_Lobs);
        EXPECT_EQ(got.m_Fires, c.m_Expected.m_Fires);
        EXPECT_EQ(got.m_Missiles, c.m_Expected.m_Missiles);
        EXPECT_EQ(got.m_Spawns, c.m_Expected.m_Spawns);
        // Only the spiders go on to spit.
        EXPECT_EQ(Vek::VekCast<KryAISpiderSpit>(m->m_AIHead.Get()) != nullptr, c.m_Type == 502);

        m_Dungeon->ClearAllObjects();
        m_Dungeon->m_DeferredRelease.clear();
        m_Dungeon->AddObject(m_Player.Get(), false);
    }
}

// An angry spider spits six spiderlings a quarter of a second apart, and its
// ring is told of the spitter at each spit while it lasts.
TEST_F(MonstersOnGameLevel, AnAngrySpiderSpitsSixSpiderlings) {
    UseTable(&KryvaneGame::m_MonstersTable, MonstersTable({{501, {}}, {502, {{"trig_rad", "800"}}}}));
    KryMonsterObj* m = Place(502, 700, 400);
    ASSERT_TRUE(m);
    Vek::RefPtr<KryAIAnger> anger(new KryAIAnger());
    for (int i = 0; i < 100 && anger->m_Phase < 2; ++i) anger->Update(0.02f, m, m_Dungeon.Get());
    auto* spit = Vek::VekCast<KryAISpiderSpit>(m->m_AIHead.Get());
    ASSERT_TRUE(spit);
    EXPECT_EQ(spit->m_SpitsLeft, 6);
    EXPECT_FLOAT_EQ(spit->m_Interval, 0.25f);
    const std::vector<KryShockwave2Obj*> waves = Objects<KryShockwave2Obj>();
    ASSERT_EQ(waves.size(), 1u);
    Vek::WeakPtr<KryShockwave2Obj> wave(waves[0]);
    auto spiderlings = [&] {
        u32 n = 0;
        for (KryMonsterObj* o : Objects<KryMonsterObj>()) n += o->m_TypeData && o->m_TypeData->m_TypeId == 501;
        return n;
    };
    // The frames, 1/64 s apart, at which a spiderling comes and at which the run ends.
    constexpr f32 kStep = 1.0f / 64.0f;
    std::vector<int> spits;
    int ended = -1;
    for (int frame = 1; frame <= 160 && ended < 0; ++frame) {
        LevelFrames(kStep, 1);
        if (spiderlings() > spits.size()) {
            spits.push_back(frame);
            if (spits.size() == 1) {
                ASSERT_TRUE(wave.Get());
                // The ring leaves the spiderling alone (it also keeps what it hit).
                for (KryMonsterObj* o : Objects<KryMonsterObj>())
                    if (o->m_TypeData && o->m_TypeData->m_TypeId == 501)
                        EXPECT_TRUE(wave->IsTracked(o)) << "the ring follows the spitter";
            }
        }
        if (!Vek::VekCast<KryAISpiderSpit>(m->m_AIHead.Get())) ended = frame;
    }
    // The pause ends at frame 16 and its frame counts towards the first
    // interval; then one spit every 16 frames, and the run ends one interval
    // after the sixth.
    EXPECT_EQ(spits, (std::vector<int>{31, 47, 63, 79, 95, 111}));
    EXPECT_EQ(ended, 127);
}

// A hit in fire burns pure red while the boots of embers are slotted and usable.
TEST_F(MonstersOnGameLevel, TheHitFlashBurnsRedInFireWithTheBootsOfEmbers) {
    KryMonsterHooks& hooks = KryGetMonsterHooks();
    const KryMonsterHooks saved = hooks;
    static bool ready, usable;
    hooks.m_GetCard = [](u32 id, KryMonsterCard& out) {
        out = {};
        out.m_Ready = id == 2 && ready;
        out.m_Usable = id == 2 && usable;
        return out.m_Ready;
    };
    KryMonsterObj* m = Place(101, 400, 400);
    KryMonsterObj* dry = Place(101, 800, 400);
    ASSERT_TRUE(m && dry);
    KryMonsterLevel::AddFireOnPos(m_Dungeon.Get(), 400, 400, 3, true, true);
    ASSERT_TRUE(KryMonsterLevel::FindFireAt(m_Dungeon.Get(), 400, 400));
    struct Case {
        bool m_Ready, m_Usable;
        u32 m_InFire;
    };
    const Case cases[] = {
        {true, true, 0xFF0000u}, {true, false, 0xFF4020u}, {false, true, 0xFF4020u}, {false, false, 0xFF4020u}};
    for (const Case& c : cases) {
        ready = c.m_Ready;
        usable = c.m_Usable;
        EXPECT_EQ(m->GetHitFlashColor(m_Dungeon.Get()), c.m_InFire) << c.m_Ready << c.m_Usable;
        EXPECT_EQ(dry->GetHitFlashColor(m_Dungeon.Get()), 0xFF4020u) << "out of the fire";
    }
    hooks = saved;
}

// The game context of the monsters is the current character's open game,
// and a boss of a game level is one of the level's prizes: registered with
// the character when the level is made, counted when met and when killed.
TEST_F(MonstersOnGameLevel, ABossOfTheCharactersGameIsAPrizeOfTheLevelAndIsCounted) {
    Vek::RefPtr<KryCharacter> hero(new KryCharacter("hero", 0));
    hero->m_SlotNumber = 1;
    hero->ResetToDefaults(true);
    KryCharacter* before = m_Game->m_CurrentCharacter;
    m_Game->m_CurrentCharacter = hero.Get();
    KryFlexiGame* game = hero->GetOpenGame();
    ASSERT_TRUE(game);
    game->m_FreeplayLevel = 2;
    game->SetQuestLevel(0);
    const KryMonsterValues::GameContext ctx = KryMonsterValues::CurrentGame();
    EXPECT_TRUE(ctx.m_Open);
    EXPECT_EQ(ctx.m_FreeplayLevel, 2);
    EXPECT_EQ(ctx.m_Difficulty, 2) << "the game's difficulty is its freeplay level";
    EXPECT_FLOAT_EQ(ctx.m_CurrentMod, hero->GetModAtCurrentLevel());
    game->m_FreeplayLevel = 0;

    m_Dungeon->m_LevelID = 0;
    Vek::RefPtr<KryMonsterObj> boss(new KryMonsterObj());
    boss->Init(1, 0, Vek::GetRandomEngine(), DMS_IDLE, false, 2, -100, false, 500, 400);
    ASSERT_TRUE(boss->m_BossData);
    ASSERT_TRUE(m_Dungeon->AddObject(boss.Get(), false));
    boss->MapGenNotify(nullptr, m_Dungeon.Get(), -1);
    const u8 prize = boss->m_BossData->m_PrizeIndex;
    ASSERT_NE(prize, 255) << "a prize of the level";
    EXPECT_EQ(hero->GetLevelPrize(0, prize), 1) << "a boss, undiscovered";
    const auto& bosses = KryMonsterLevel::BossList(m_Dungeon.Get());
    ASSERT_GT(bosses.size(), size_t(prize));
    EXPECT_EQ(bosses[prize].Get(), boss.Get());

    const u32 met = hero->m_Statistics[KryCharacter::kStatBossesMet];
    boss->Trigger(0, m_Player.Get(), true);
    EXPECT_EQ(hero->m_Statistics[KryCharacter::kStatBossesMet], met + 1);
    m_Game->m_CurrentCharacter = before;
}
