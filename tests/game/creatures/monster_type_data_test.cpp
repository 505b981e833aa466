// Monster type data read from a small monsters table: names, adjustments,
// missing cells, the cache, the hearts rule, type changes and mutation.

#include "game/app/kryvane_game.h"
#include "game/creatures/monsters/kry_monster_type_data.h"
#include "game/creatures/monsters/monster_values.h"
#include "tests/game/creatures/monster_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace KryTest;
using KryMonsterValues::GameContext;

class MonsterTypeData : public MonsterTest {
protected:
    void SetUp() override {
        MonsterTest::SetUp();
        UseTable(&KryvaneGame::m_MonstersTable,
                 MonstersTable({
                     {101,
                      {{"tags", "fire,ice"},
                       {"skills", "heal_1,telp"},
                       {"on_trigger", "charge"},
                       {"on_death", "exp_ice"},
                       {"attack", "mis_arc_bolt_black"},
                       {"move", "snake"},
                       {"ch_cond", "far_dist"},
                       {"ch_type", "105,107"},
                       {"skill_ch", "20"}}},
                     {102, {{"tags", "fire,,ice"}, {"attack", "bite"}, {"move", "crawl"}, {"ch_type", "109,105"}}},
                     // Empty and mistyped cells.
                     {103, {{"speed", ""}, {"hit_ch", "lots"}, {"radius", ""}, {"att_reload", ""}, {"hp", "3"}}},
                     {104, {{"hp", "3"}, {"HP_S", "2"}}},
                     {105, {{"hit_ch", "900"}, {"dmg_max", "-4"}}},
                 }));
    }
};

TEST_F(MonsterTypeData, ARowIsReadWithItsNames) {
    VekTest::LogCapture log;
    KryMonsterTypeData* t = KryMonsterTypeData::Get(101, 0, -100);
    EXPECT_EQ(t->m_TypeId, 101);
    EXPECT_EQ(t->m_Row, 1);
    EXPECT_EQ(t->m_Tags, u32(kTagFire | kTagIce));
    EXPECT_EQ(t->m_Skills, (std::vector<u8>{10, 30}));
    EXPECT_EQ(t->m_TriggerSkill, 7);
    EXPECT_EQ(t->m_DeathEvent, 2);
    EXPECT_EQ(t->m_AttackType, 13);
    EXPECT_EQ(t->m_MoveStyle, kMoveSnake);
    EXPECT_EQ(t->m_TypeChange, kChangeFarDist);
    EXPECT_EQ(t->m_AttRad, 90);
    EXPECT_FLOAT_EQ(t->m_Speed, 200.0f);
    EXPECT_FLOAT_EQ(t->m_SkillChance, 20.0f);
    // hp 4 for a hero of level 1: 4 - 1 + 1.
    EXPECT_EQ(t->m_Hearts, 4);
    // The family of the row whose LID is this row's.
    EXPECT_EQ(t->m_Family, 1);
    EXPECT_EQ(t->GetAttackElement(), 0);
    EXPECT_FALSE(log.Contains("not recognized"));

    // Unknown names fall back and are logged; an empty element between two
    // commas is a name of its own.
    KryMonsterTypeData* u = KryMonsterTypeData::Get(102, 0, -100);
    EXPECT_EQ(u->m_Tags, u32(kTagFire | kTagIce));
    EXPECT_TRUE(log.Contains("Tag ,ice not recognized"));
    EXPECT_EQ(u->m_AttackType, 1);
    EXPECT_TRUE(log.Contains("Attack type not recognized, defaulting to melee"));
    EXPECT_EQ(u->m_MoveStyle, kMoveSimple);
    EXPECT_TRUE(log.Contains("Move style not recognized, defaulting to simple"));
    EXPECT_EQ(u->m_TypeChange, kChangeNone);
}

TEST_F(MonsterTypeData, MissingCellsReadZeroAndAreReportedOnce) {
    VekTest::LogCapture log;
    KryMonsterTypeData* t = KryMonsterTypeData::Get(103, 0, -100);
    EXPECT_EQ(t->m_Speed, 0.0f);
    EXPECT_EQ(t->m_Radius, 0.0f);
    EXPECT_EQ(t->m_HitChance, 0);
    EXPECT_EQ(t->m_AttReload, 0);
    EXPECT_EQ(log.Count("monster 103: cell \"speed\" missing"), 1);
    EXPECT_EQ(log.Count("monster 103: cell \"hit_ch\" missing"), 1);
    // A new level builds the type again: nothing more is reported.
    KryMonsterTypeData::Purge();
    KryMonsterTypeData::Get(103, 0, -100);
    EXPECT_EQ(log.Count("monster 103: cell \"speed\" missing"), 1);
    // Values past a field's width are clamped, not cut.
    KryMonsterTypeData* c = KryMonsterTypeData::Get(105, 0, -100);
    EXPECT_EQ(c->m_HitChance, 255);
    EXPECT_EQ(c->m_DmgMax, 0);
    // A type without a row takes row 1.
    KryMonsterTypeData* none = KryMonsterTypeData::Get(999, 0, -100);
    EXPECT_EQ(none->m_Row, 1);
    EXPECT_TRUE(log.Contains("Monster with id 999 not found, defaulting to monster in row 1"));
}

TEST_F(MonsterTypeData, TheCacheKeepsTheFirstRescaleAndErasesOnlyItsOwnEntry) {
    VekTest::LogCapture log;
    KryMonsterTypeData* a = KryMonsterTypeData::Get(101, 0, 5);
    EXPECT_EQ(KryMonsterTypeData::Get(101, 0, 7), a);
    EXPECT_TRUE(log.Contains("MonsterTypeData rescale mismatch (type=101, loaded rescale=5, loading rescale = 7"));
    log.Clear();
    EXPECT_EQ(KryMonsterTypeData::Get(101, 0, -100), a);
    EXPECT_FALSE(log.Contains("rescale mismatch"));
    EXPECT_EQ(a->m_Rescale, 5);
    // An object of the same type made outside the cache goes without taking
    // the cached one's entry with it.
    { Vek::RefPtr<KryMonsterTypeData> loose(new KryMonsterTypeData(101, 0, -100)); }
    EXPECT_EQ(KryMonsterTypeData::Find(101), a);
    Vek::RefPtr<KryMonsterTypeData> held(a);
    EXPECT_TRUE(KryMonsterTypeData::Purge());
    EXPECT_EQ(KryMonsterTypeData::Find(101), nullptr);
    EXPECT_FALSE(held->m_Cached);
}

GameContext QuestGame() {
    GameContext ctx;
    ctx.m_Open = true;
    ctx.m_PlayerLevelOnStart = 1;
    ctx.m_QuestLevel = 2;
    return ctx;
}

TEST_F(MonsterTypeData, HeartsFollowOneRule) {
    // With quest level 2 an ordinary type without rescale takes the
    // adjusted path and is capped by HP_S + 1.
    KryMonsterValues::SetGameContextSource(&QuestGame);
    KryMonsterTypeData* t = KryMonsterTypeData::Get(104, 0, -100);
    EXPECT_EQ(t->m_Hearts, 3);
    EXPECT_EQ(t->GetHearts(1, t->m_HpCell), t->m_Hearts);
    KryMonsterTypeData::RefreshHearts(0);
    EXPECT_EQ(t->m_Hearts, 3);
    // A hero far above the type: never below 0.
    EXPECT_EQ(t->GetHearts(10, 3), 0);
    KryMonsterValues::SetGameContextSource(nullptr);
    EXPECT_EQ(t->GetHearts(1, 3), 3);
}

TEST_F(MonsterTypeData, TypeChangeTargetsStayInTheirRange) {
    VekTest::LogCapture log;
    KryMonsterTypeData* t = KryMonsterTypeData::Get(101, 0, -100);
    std::set<s32> seen;
    for (int i = 0; i < 60; ++i) seen.insert(t->GetTypeChangeTarget());
    EXPECT_EQ(seen, (std::set<s32>{105, 106, 107}));
    // A reversed range: reported once, its first id.
    KryMonsterTypeData* r = KryMonsterTypeData::Get(102, 0, -100);
    EXPECT_EQ(r->GetTypeChangeTarget(), 109);
    EXPECT_EQ(r->GetTypeChangeTarget(), 109);
    EXPECT_EQ(log.Count("range \"109,105\" is reversed"), 1);
    EXPECT_EQ(KryMonsterTypeData::Get(104, 0, -100)->GetTypeChangeTarget(), 0);
    EXPECT_TRUE(log.Contains("TypeChange string was empty"));
}

GameContext FreeplayGame() {
    GameContext ctx;
    ctx.m_Open = true;
    ctx.m_FreeplayLevel = 4;
    ctx.m_PlayerLevelOnStart = 1;
    return ctx;
}

TEST_F(MonsterTypeData, MutationIsTheSameForATypeEveryTime) {
    KryMonsterValues::SetGameContextSource(&FreeplayGame);
    Vek::RefPtr<KryMonsterTypeData> a(new KryMonsterTypeData(101, 0, -100));
    Vek::RefPtr<KryMonsterTypeData> b(new KryMonsterTypeData(101, 0, -100));
    EXPECT_EQ(a->m_HitChance, b->m_HitChance);
    EXPECT_EQ(a->m_Speed, b->m_Speed);
    EXPECT_EQ(a->m_AttRad, b->m_AttRad);
    EXPECT_GE(a->m_Speed, 200.0f);
    EXPECT_LE(a->m_Speed, 200.0f * 1.5f);
    EXPECT_LE(a->m_AttRestMin, 0.8f);
}

TEST_F(MonsterTypeData, ABossStageReadsTheBossesTable) {
    VekTest::LogCapture log;
    KryMonsterTypeData* t = KryMonsterTypeData::Get(1003, 3, -100);
    EXPECT_TRUE(t->IsBoss());
    EXPECT_EQ(t->m_Hearts, 6);
    EXPECT_EQ(t->m_Family, 4);
    EXPECT_EQ(t->m_Slots, 3);
    EXPECT_EQ(t->m_TriggerSkill, 71);
    EXPECT_EQ(t->m_TimedSpawnMonsters, (std::vector<s32>{101}));
    EXPECT_FLOAT_EQ(t->m_TimedSpawnInterval, 2.0f);
    // 10 and 15 at damage level 1: trunc(v / 100 x 10).
    EXPECT_EQ(t->m_DmgMin, 1);
    EXPECT_EQ(t->m_DmgMax, 1);
}

}  // namespace
