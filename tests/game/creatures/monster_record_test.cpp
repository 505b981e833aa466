// Monsters in saved levels: their records read back field for field, the
// AI stack stored from the top down and made again only of controller
// classes, at a bounded depth; a damaged stack fails the level's load.

#include "engine/core/files/basic_serializator.h"
#include "engine/core/files/vector_file.h"
#include "engine/particles/particle_io.h"
#include "game/creatures/ai/kry_ai_behaviours.h"
#include "game/creatures/ai/kry_ai_controllers.h"
#include "game/creatures/monsters/kry_monster_ai.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/monsters/kry_spawn_monster_control.h"
#include "game/creatures/monsters/monster_level.h"
#include "tests/game/creatures/monster_fixture.h"
#include "tests/game/dungeon/dungeon_fixture.h"
#include "tests/support/record_serializator.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>

namespace {

using namespace KryTest;

// The tests save a level holding prepared monsters and load the bytes into a second level, which
// leaves the first one to compare with. Damaged files are made by patching or cutting a good save,
// and the load must then refuse them. The controller stack is also written alone, to pin down its
// layout byte by byte.
class MonsterRecords : public MonsterTest {
protected:
    void SetUp() override {
        MonsterTest::SetUp();
        m_Level->m_MapGenParams.m_TilesetName = "tilesets\\test_cat.vek";
        m_Level->m_MapGenParams.m_RuleSetName = "default";
        m_Level->m_Templates = {{"room", 0, 0, 1}};
    }
    std::vector<KryMonsterObj*> Monsters(KryDungeonBase* d) {
        // Walks the object list of every grid cell, so it works on a loaded level as well as on
        // the fixture's own.
        std::vector<KryMonsterObj*> out;
        for (u32 y = 0; y < d->m_GridHeight; ++y)
            for (u32 x = 0; x < d->m_GridWidth; ++x)
                for (KryDungObj* o = d->Cell(x, y).m_Head; o; o = o->m_Next)
                    if (auto* m = Vek::VekCast<KryMonsterObj>(o)) out.push_back(m);
        // Cell order says nothing about spawn order, so the monsters are sorted by x. Tests that
        // index the result must spawn at different x: those at 200, 400 and 600 become 0, 1 and 2.
        std::sort(out.begin(), out.end(), [](KryMonsterObj* a, KryMonsterObj* b) { return a->m_X < b->m_X; });
        return out;
    }
    GenerationHooks m_Hooks;
};

TEST_F(MonsterRecords, ASavedLevelGivesItsMonstersBack) {
    // Five monsters, each carrying another kind of state: a zigzag move, a shield, anger with a
    // stack, boss data and a path walk. They are spawned with rising x, so the first one is m[0]
    // after loading and the last is m[4].
    KryMonsterObj* zig = Spawn(302, 200, 300);
    zig->Trigger(0, m_Player.Get(), true);
    zig->m_Hearts = 2;
    zig->m_OwnName = "Grim";
    zig->m_ActiveTime = 12.5f;
    KryMonsterObj* armour = Spawn(201, 400, 300);
    armour->Unpack(false);
    armour->HitShield(0, true, false, -1);
    KryMonsterObj* angry = Spawn(601, 600, 300);
    angry->AddAnger(2);
    // A stack of three: escape on teleport on spider chase.
    angry->PushAIController(new KryAISpiderChase(2.0f));
    // Each push goes on top of the stack, so the last one pushed is the head and m_Next leads down
    // to the earlier ones.
    angry->PushAIController(new KryAITeleport(0.75f));
    auto* escape = new KryAIEscape(nullptr, 3.0f);
    escape->m_Strength = 0.25f;
    escape->m_React = true;
    angry->PushAIController(escape);
    // Type -2 with boss level 3 ends up as the boss type 2001, which is the id expected in the
    // loaded record.
    KryMonsterObj* boss = Spawn(-2, 800, 300, DMS_IDLE, false, 3);
    // After this one advance the stage index is 0, so the loaded boss must stand at the first
    // stage of the same list.
    boss->m_BossData->AdvanceStage(boss);
    boss->m_BossData->m_BlockedCards = {4, 9};
    KryMonsterObj* walker = Spawn(301, 1000, 400);
    auto* walk = static_cast<KryPathWalkMoveData*>(walker->m_MoveData);
    walk->m_Source = 0;
    walk->m_Target = 1;
    walk->m_Fraction = 0.25f;
    // More hearts than its type has now (a rescale since).
    walker->m_Hearts = 9;

    const std::string bytes = SaveFile(m_Level.Get());
    ASSERT_FALSE(bytes.empty());
    // The saved level stays alive beside the loaded one, because the checks below read their
    // expected values from the original monsters.
    Vek::RefPtr<MonsterLevel> loaded(new MonsterLevel("loaded"));
    ASSERT_TRUE(LoadFile(loaded.Get(), bytes));
    std::vector<KryMonsterObj*> m = Monsters(loaded.Get());
    ASSERT_EQ(m.size(), 5u);

    EXPECT_EQ(m[0]->m_TypeData->m_TypeId, 302);
    EXPECT_TRUE(m[0]->IsTriggered());
    EXPECT_EQ(m[0]->m_Hearts, 2);
    EXPECT_EQ(m[0]->m_State, zig->m_State);
    EXPECT_EQ(m[0]->m_DestX, zig->m_DestX);
    EXPECT_EQ(m[0]->m_OwnName, "Grim");
    EXPECT_FLOAT_EQ(m[0]->m_ActiveTime, 12.5f);
    // Both casts rely on type 302 having the zigzag move. The end point and the side are compared
    // with the original's, as the test does not choose them itself.
    auto* za = static_cast<KryZigzagMoveData*>(zig->m_MoveData);
    auto* zb = static_cast<KryZigzagMoveData*>(m[0]->m_MoveData);
    EXPECT_EQ(za->m_EndX, zb->m_EndX);
    EXPECT_EQ(za->m_Side, zb->m_Side);

    ASSERT_TRUE(m[1]->m_Shield);
    EXPECT_EQ(m[1]->m_Shield->m_State, 2u);
    EXPECT_EQ(m[1]->m_Shield->m_OffsetX, armour->m_Shield->m_OffsetX);

    ASSERT_TRUE(m[2]->m_Anger);
    EXPECT_EQ(m[2]->m_Anger->m_Count, 2);
    // The anger's tint is found again on the body.
    EXPECT_TRUE(m[2]->m_Anger->m_Tint);
    // The stack is followed link by link from the head. Each cast also checks the class at that
    // depth, and each assert guards the step to the next link.
    auto* e = Vek::VekCast<KryAIEscape>(m[2]->m_AIHead.Get());
    ASSERT_TRUE(e);
    EXPECT_FLOAT_EQ(e->m_TimeLeft, 3.0f);
    EXPECT_FLOAT_EQ(e->m_Strength, 0.25f);
    EXPECT_TRUE(e->m_React);
    auto* t = Vek::VekCast<KryAITeleport>(e->m_Next.Get());
    ASSERT_TRUE(t);
    EXPECT_FLOAT_EQ(t->m_Delay, 0.75f);
    auto* c = Vek::VekCast<KryAISpiderChase>(t->m_Next.Get());
    ASSERT_TRUE(c);
    // A chase read back waits 2..4 s longer.
    EXPECT_GE(c->m_Timer, 4.0f);
    // The chase is the bottom of the stack: loading adds nothing beneath the three controllers
    // that were saved.
    EXPECT_EQ(c->m_Next.Get(), nullptr);

    ASSERT_TRUE(m[3]->m_BossData);
    EXPECT_EQ(m[3]->m_BossData->m_Stages, boss->m_BossData->m_Stages);
    EXPECT_EQ(m[3]->m_BossData->m_StageIndex, 0);
    EXPECT_EQ(m[3]->m_BossData->m_BlockedCards, (std::vector<u32>{4, 9}));
    EXPECT_EQ(m[3]->m_TypeData->m_TypeId, 2001);

    auto* w = static_cast<KryPathWalkMoveData*>(m[4]->m_MoveData);
    EXPECT_EQ(w->m_Source, 0);
    EXPECT_EQ(w->m_Target, 1);
    EXPECT_FLOAT_EQ(w->m_Fraction, 0.25f);
    // The nine hearts written above come back as 4: a count above the maximum is brought down to
    // it and does not fail the load.
    EXPECT_EQ(m[4]->m_Hearts, 4);
}

// A level saved while a monster stands in the stationary attack (its state 3,
// which has no behaviour of its own) reads back with it there.
TEST_F(MonsterRecords, AStationaryAttackInItsOwnStateIsSavedAndReadBack) {
    KryMonsterObj* m = Spawn(101, 400, 300);
    m->PushAIController(new KryAIStationaryAttack(1));
    // The controller needs frames to act: two of 0.05 s bring the monster into the attack state.
    // The assert after them makes sure that the save really holds this state and not an ordinary
    // one.
    Frames(0.05f, 2);
    ASSERT_EQ(m->m_State, KryAIStationaryAttack::kAttackState);
    const std::string bytes = SaveFile(m_Level.Get());
    ASSERT_FALSE(bytes.empty());
    Vek::RefPtr<MonsterLevel> loaded(new MonsterLevel("loaded"));
    ASSERT_TRUE(LoadFile(loaded.Get(), bytes));
    const std::vector<KryMonsterObj*> back = Monsters(loaded.Get());
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0]->m_State, KryAIStationaryAttack::kAttackState);
    EXPECT_TRUE(Vek::VekCast<KryAIStationaryAttack>(back[0]->m_AIHead.Get()));
}

// Replaces the first occurrence of a text of the same length.
std::string Patch(std::string bytes, const std::string& from, const std::string& to) {
    // Equal lengths keep every later byte at its place, so the patched text is the only damage.
    // KryAIAnger and its replacements below have ten letters each. A text that is not found is
    // reported, and the bytes are returned as they were.
    const size_t at = bytes.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) bytes.replace(at, from.size(), to);
    return bytes;
}

TEST_F(MonsterRecords, ADamagedStackFailsTheLevelsLoad) {
    KryMonsterObj* m = Spawn(101, 400, 300);
    m->PushAIController(new KryAIAnger());
    const std::string good = SaveFile(m_Level.Get());
    ASSERT_FALSE(good.empty());
    struct Case {
        const char* m_Name;
        std::string m_Bytes;
        const char* m_Logged;
    };
    // A case without a log text only has to fail; the unknown class must also be named in the log.
    const Case cases[] = {
        // A dungeon object's class where a controller belongs: never made.
        {"not a controller", Patch(good, "KryAIAnger", "KryStunObj"), nullptr},
        {"no such class", Patch(good, "KryAIAnger", "KryAIXnger"),
         "KryMonsterAIControllerBase::Serialize -> Could not find class: KryAIXnger"},
        {"the controllers' abstract base", Patch(good, "KryAIAnger", "KryDungObj"), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Name);
        VekTest::LogCapture log;
        Vek::RefPtr<MonsterLevel> loaded(new MonsterLevel("loaded"));
        EXPECT_FALSE(LoadFile(loaded.Get(), c.m_Bytes));
        if (c.m_Logged) {
            EXPECT_TRUE(log.Contains(c.m_Logged));
        }
        // A refused file must not leave monsters behind in the level it was loaded into.
        EXPECT_TRUE(Monsters(loaded.Get()).empty());
    }
    // Cut anywhere in the monster's record the load fails, never a crash.
    const size_t from = good.find("KryMonsterObj");
    // As 7 shares no factor with 4, the cuts fall inside four-byte fields as well as between them.
    // The full length is left out, because the uncut file is a good one.
    for (size_t n = from; n < good.size(); n += 7) {
        Vek::RefPtr<MonsterLevel> loaded(new MonsterLevel("loaded"));
        EXPECT_FALSE(LoadFile(loaded.Get(), good.substr(0, n))) << n;
    }
}

// The bytes of little-endian floats.
std::string FloatBytes(std::initializer_list<f32> values) {
    std::string out;
    for (f32 v : values) {
        // The bits are copied and then shifted out lowest byte first, so the result does not
        // depend on the byte order of the machine: 1.0f is 0x3F800000 and gives 00 00 80 3F.
        u32 bits = 0;
        std::memcpy(&bits, &v, 4);
        for (int i = 0; i < 4; ++i) out.push_back(char((bits >> (8 * i)) & 0xFF));
    }
    return out;
}

TEST_F(MonsterRecords, AValueNoRecordHoldsFailsTheLoad) {
    KryMonsterObj* m = Spawn(202, 400, 300);
    m->Unpack(false);
    ASSERT_TRUE(m->m_Shield);
    // These values are sums of powers of two, so their bytes are exact, and they are unusual
    // enough to be found again in the file by a search.
    m->m_Shield->m_Fade = 0.8125f;
    m->m_Shield->m_Flash = 0.3125f;
    m->m_Shield->m_Pop = 0.5625f;
    m->m_PoisonTimer = 1.8125f;
    m->m_StepTimer = 0.4375f;
    const std::string good = SaveFile(m_Level.Get());
    // The patterns rely on the record's field order: fade, flash and pop lie side by side, and so
    // do the poison and step timers. If that order changes, Patch reports the missing pattern.
    const std::string shield = FloatBytes({0.8125f, 0.3125f, 0.5625f});
    const std::string poison = FloatBytes({1.8125f, 0.4375f});
    {
        // The unpatched file has to load first; only then do the failures below come from the
        // changed value.
        Vek::RefPtr<MonsterLevel> loaded(new MonsterLevel("loaded"));
        ASSERT_TRUE(LoadFile(loaded.Get(), good));
        ASSERT_EQ(Monsters(loaded.Get()).size(), 1u);
    }
    // A finite number can be refused too: 4.5e30 fails for its size, and the flash and the pop
    // must lie within 0..1. Each case changes one value and writes its neighbours back as they
    // were.
    const std::pair<const char*, std::string> cases[] = {
        {"a shield's flash above 1", Patch(good, shield, FloatBytes({0.8125f, 51.75f, 0.5625f}))},
        {"a shield's flash below 0", Patch(good, shield, FloatBytes({0.8125f, -0.5f, 0.5625f}))},
        {"a shield's pop above 1", Patch(good, shield, FloatBytes({0.8125f, 0.3125f, 2.0f}))},
        {"a poison timer no game reaches", Patch(good, poison, FloatBytes({4.5e30f, 0.4375f}))},
        {"an infinite timer", Patch(good, poison, FloatBytes({1.8125f, INFINITY}))},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        Vek::RefPtr<MonsterLevel> loaded(new MonsterLevel("loaded"));
        EXPECT_FALSE(LoadFile(loaded.Get(), bytes));
        EXPECT_TRUE(Monsters(loaded.Get()).empty());
    }
}

// Spans that would never run out: an endless span of spawns (turned into a
// count of them) and an endless slow of the hero (a frozen hero).
TEST_F(MonsterRecords, AnEndlessSpanOrSlowFailsTheLoad) {
    Vek::RefPtr<KrySpawnMonsterControlObj> spawns(new KrySpawnMonsterControlObj());
    spawns->Setup(100.0f, 3.078125f, {600.0f, 200.0f}, 101, 1, 5);
    ASSERT_TRUE(m_Level->AddObject(spawns.Get(), false));
    // The hero has to be in the file for its slow time to be patched there, so it gets the
    // serializable flag.
    m_Player->m_Flags |= kDungObjSerializable;
    m_Player->m_SlowTime = 0.671875f;
    const std::string good = SaveFile(m_Level.Get());
    {
        Vek::RefPtr<MonsterLevel> loaded(new MonsterLevel("loaded"));
        ASSERT_TRUE(LoadFile(loaded.Get(), good));
    }
    // Here a pattern is a single float of four bytes. The test needs the first match in the file
    // to be the intended field, so both values must stay ones that nothing written earlier holds.
    const std::pair<const char*, std::string> cases[] = {
        {"an endless span of spawns", Patch(good, FloatBytes({3.078125f}), FloatBytes({INFINITY}))},
        {"spawns over a span no level has", Patch(good, FloatBytes({3.078125f}), FloatBytes({2.5e9f}))},
        {"an endless slow of the hero", Patch(good, FloatBytes({0.671875f}), FloatBytes({INFINITY}))},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        // Patch hands back unchanged bytes when it finds nothing. Stopping here keeps a good file
        // from being taken for a damaged one that loaded.
        ASSERT_NE(bytes, good);
        Vek::RefPtr<MonsterLevel> loaded(new MonsterLevel("loaded"));
        EXPECT_FALSE(LoadFile(loaded.Get(), bytes));
    }
}

TEST_F(MonsterRecords, AStackIsStoredFromTheTopDownAndNestsBoundedly) {
    KryMonsterObj* m = Spawn(101, 400, 300);
    m->PushAIController(new KryAISpiderChase(1.0f));
    m->PushAIController(new KryAITeleport(2.0f));
    m->PushAIController(new KryAIAnger());
    // The flag picks the direction: false makes a serializator that writes, true one that reads.
    VekTest::RecordSerializator out(false);
    ASSERT_TRUE(KryMonsterAIControllerBase::SerializeStack(&out, m, m->m_AIHead));
    // true, top name, true, middle name, true, bottom name, false, then the
    // bottom's fields, the middle's, the top's.
    VekTest::RecordSerializator in(true);
    // The reader gets the written bytes directly, so the layout is checked by hand and not through
    // the code that reads stacks.
    in.m_File->m_Data = out.m_File->m_Data;
    Vek::BlockIO io(&in);
    std::vector<std::string> names;
    bool present = false;
    VekString name;
    for (int i = 0; i < 3; ++i) {
        io.Bool(present).String(name);
        EXPECT_TRUE(present);
        names.push_back(name.c_str());
    }
    // The flag after the last name is false and ends the list, so no count is stored in front.
    io.Bool(present);
    EXPECT_FALSE(present);
    EXPECT_EQ(names, (std::vector<std::string>{"KryAIAnger", "KryAITeleport", "KryAISpiderChase"}));
    f32 chaseTimer = 0, teleportDelay = 0;
    // The fields come in the reverse order of the names: first the chase at the bottom, then the
    // teleport above it. The chase's timer is stored as it is, 1.0; the longer wait is added only
    // when a stack is read back.
    io.F32(chaseTimer).F32(teleportDelay);
    EXPECT_FLOAT_EQ(chaseTimer, 1.0f);
    EXPECT_FLOAT_EQ(teleportDelay, 2.0f);

    // An empty stack is one false.
    Vek::RefPtr<KryMonsterAIControllerBase> none;
    VekTest::RecordSerializator empty(false);
    ASSERT_TRUE(KryMonsterAIControllerBase::SerializeStack(&empty, m, none));
    // The single byte 0 is the same end flag, with no name before it.
    EXPECT_EQ(empty.m_File->m_Data, (std::vector<u8>{0}));

    // Deeper than 16 controllers: refused.
    Vek::RefPtr<KryMonsterAIControllerBase> deep;
    // The chain is linked by hand from the bottom up, one controller more than the limit of 16.
    // Every new head holds the one below it through m_Next, so keeping the last is enough to keep
    // all 17.
    for (u32 i = 0; i < KryMonsterAIControllerBase::kMaxSavedDepth + 1; ++i) {
        Vek::RefPtr<KryMonsterAIControllerBase> c(new KryAIAnger());
        c->m_Next = deep;
        deep = c;
    }
    VekTest::RecordSerializator tooDeep(false);
    VekTest::LogCapture log;
    // The limit already applies when writing, so a stack that is too deep fails the save and does
    // not wait for a load to refuse it.
    EXPECT_FALSE(KryMonsterAIControllerBase::SerializeStack(&tooDeep, m, deep));
    EXPECT_TRUE(log.Contains("stack deeper than 16"));
}

TEST(MonsterClasses, EveryClassRegistersUnderItsName) {
    for (const char* name : {"KryMonsterObj",       "KryMonsterRemoverObj", "KryMonsterAIControllerBase",
                             "KryAIEscape",         "KryAITeleport",        "KryAISpiderChase",
                             "KryAIAnger",          "KryPlayerObj",         "KryTextObj",
                             "KryStunObj",          "KryStarObj",           "KryThrowControlBaseObj",
                             "KryThrowControlObj",  "KryShockwave2Obj",     "KrySoundwaveObj",
                             "KryReservedSpaceObj", "KryHealCtrlObj",       "KryMissileObj",
                             "KryLobObj",           "KryElectricBoltObj",   "KryBlindSpotObj",
                             "KryFireObj"}) {
        // A saved stack names its controllers by class, so a class that cannot be found under its
        // name could not be made again from a file.
        Vek::Class* cls = LumFindClass(name);
        ASSERT_TRUE(cls) << name;
        EXPECT_TRUE(cls->IsKindOf(Vek::RefObj::StaticGetClass())) << name;
    }
    // The controllers' base is registered like the others but is abstract, so it can be asked
    // about kinds but never created.
    EXPECT_TRUE(LumFindClass("KryMonsterAIControllerBase")->IsAbstract());
    for (const char* name : {"KryMonsterObj", "KryAIEscape", "KryThrowControlObj", "KryMissileObj"}) {
        // Finding a class does not prove that it can be made, so four concrete ones are created by
        // name; the RefPtr releases each at the end of its turn.
        Vek::RefPtr<Vek::RefObj> made(LumFindClass(name)->CreateObjectUnnamed());
        EXPECT_TRUE(made) << name;
    }
    EXPECT_TRUE(LumFindClass("KryMonsterObj")->IsKindOf(KryVisualBaseSmoothedObj::StaticGetClass()));
    // Being a kind of this base is what sets a controller apart from other registered classes,
    // such as the stun object patched into a stack above.
    EXPECT_TRUE(LumFindClass("KryAITeleport")->IsKindOf(KryMonsterAIControllerBase::StaticGetClass()));
}

}  // namespace
