// Flexi levels: the record, the editor's properties, the monster
// allocation, the difficulty tier, reward stands and shrines, the level's
// experience and what level entry asks of a level's place.

#include "engine/core/object/property.h"
#include "game/app/character/kry_character.h"
#include "tests/engine/gui/gui_test_support.h"
#include "tests/game/app/levels/run_fixture.h"
#include "tests/support/record_serializator.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace {

using VekTest::LogCapture;

// Little-endian record bytes, with the record's 16-bit fields.
struct Bytes : VekTest::Bytes {
    template <class T>
    Bytes& Put(T v) {
        Raw(&v, sizeof(T));
        return *this;
    }
    Bytes& Text(const std::string& text) {
        Str(text);
        return *this;
    }
};

// A record of the version with an allocation: gold 500, bonus 60, clean sweep
// 2, the seven counts 1..7, (from 2) magic 8 and legendary 9, monster LID 101
// with two records and LID 201 without, bosses {4, -3}, (from 3) the special
// sarcophagus flag set, (from 4) the level's dungeon made with seed 0x12345678.
std::string Record(u8 version) {
    Bytes b;
    b.Put(version).Put(1.25f).Put(u8(7)).Put(u8(1));
    b.Put(u32(500)).Put(u32(60)).Put(s32(2));
    for (u8 c = 1; c <= 7; ++c) b.Put(c);
    if (version >= 2) b.Put(u8(8)).Put(u8(9));
    b.Put(u32(2));
    b.Put(u16(101)).Put(u16(5)).Put(u8(2));
    b.Put(u16(101)).Put(u16(3)).Text("elite");
    b.Put(u16(102)).Put(u16(2)).Text("");
    b.Put(u16(201)).Put(u16(4)).Put(u8(0));
    b.Put(u16(2)).Put(s16(4)).Put(s16(-3));
    if (version >= 3) b.Put(u8(1));
    if (version >= 4) b.Put(u8(1)).Put(u32(0x12345678));
    return b.Data();
}

using FlexiLevelTest = KryTest::RunTest;

TEST_F(FlexiLevelTest, RecordsOfEveryVersionReadAndTheLatestWritesBack) {
    for (u8 version : {1, 2, 3, 4}) {
        SCOPED_TRACE(int(version));
        Vek::RefPtr<KryFlexiLevel> level(new KryFlexiLevel("3"));
        ASSERT_TRUE(VekTest::LoadBlock(level.Get(), Record(version)));
        EXPECT_FLOAT_EQ(level->m_ModLength, 1.25f);
        EXPECT_EQ(level->m_Reserved, 7);
        ASSERT_TRUE(level->m_Alloc);
        const KryLevelAlloc& a = *level->m_Alloc;
        EXPECT_EQ(a.m_Gold, 500u);
        EXPECT_EQ(a.m_CleanSweepCounter, 2);
        EXPECT_EQ(a.m_ExpScrolls, 7);
        EXPECT_EQ(a.m_MagicCards, version >= 2 ? 8 : 0);
        EXPECT_EQ(a.m_LegendaryCards, version >= 2 ? 9 : 0);
        ASSERT_EQ(a.m_Monsters.size(), 2u);
        EXPECT_EQ(a.m_Monsters.at(101).m_Records[0].m_VariantName, "elite");
        EXPECT_EQ(a.m_Monsters.at(101).m_Reference.Get(), nullptr);
        EXPECT_TRUE(a.m_Monsters.at(201).m_Records.empty());
        EXPECT_EQ(a.m_Monsters.at(201).m_Total, 4) << "a total without records keeps its value";
        EXPECT_EQ(a.m_BossEntries, (std::vector<s16>{4, -3}));
        EXPECT_EQ(level->m_SpecialSarcophagus, version >= 3);
        EXPECT_EQ(level->m_DungeonSeedKnown, version >= 4) << "an older record knows no seed";
        EXPECT_EQ(level->m_DungeonSeed, version >= 4 ? 0x12345678u : 0u);
        if (version == 4) {
            EXPECT_EQ(VekTest::SaveBlock(level.Get()), Record(4));
        }
    }
    // Without an allocation the level keeps the one it has.
    Vek::RefPtr<KryFlexiLevel> level(new KryFlexiLevel("3"));
    level->ResetAllocation(true);
    level->m_Alloc->m_Gold = 9;
    Bytes none;
    none.Put(u8(3)).Put(2.0f).Put(u8(0)).Put(u8(0)).Put(u8(0));
    ASSERT_TRUE(VekTest::LoadBlock(level.Get(), none.Data()));
    ASSERT_TRUE(level->m_Alloc);
    EXPECT_EQ(level->m_Alloc->m_Gold, 9u);
    // Versions outside 1..4, and counts beyond the bytes there are, fail the record.
    for (u8 bad : {0, 5}) EXPECT_FALSE(VekTest::LoadBlock(level.Get(), std::string(1, char(bad)) + Record(4).substr(1)));
    std::string cut = Record(3);
    cut.replace(28, 4, std::string("\xff\xff\xff\x0f", 4));
    EXPECT_FALSE(VekTest::LoadBlock(level.Get(), cut)) << "four billion monster entries";
}

TEST_F(FlexiLevelTest, AllocationPropertiesNeedARecord) {
    std::vector<VekString> names;
    for (auto* p : KryFlexiLevel::StaticGetClass()->m_ValueProperties.Members()) names.push_back(p->GetDisplayName());
    EXPECT_EQ(names, (std::vector<VekString>{"Mod Length", "Open", "Visited", "Special Sarcophagus", "Alloc Gold",
                                             "Alloc Bonus Gold", "Alloc clean sweep cntr", "Alloc Cards",
                                             "Alloc Magic Cards", "Alloc Legend. Cards", "Alloc Upgrade Cards",
                                             "Alloc Components", "Alloc Golden Keys", "Alloc HP Scrolls",
                                             "Alloc Mana Scrolls", "Alloc Exp Scrolls"}));
    Vek::RefPtr<KryFlexiLevel> level(new KryFlexiLevel("1"));
    Vek::ValueProperty* gold = KryFlexiLevel::StaticGetClass()->FindValueProperty("Alloc Gold");
    Vek::ValueProperty* sweep = KryFlexiLevel::StaticGetClass()->FindValueProperty("Alloc clean sweep cntr");
    EXPECT_TRUE(gold->SetValueString(level.Get(), "40"));
    EXPECT_EQ(gold->GetValueString(level.Get()), "0");
    EXPECT_FALSE(level->m_Alloc) << "a write without a record is ignored";
    level->ResetAllocation(true);
    EXPECT_EQ(sweep->GetValueString(level.Get()), "-1");
    gold->SetValueString(level.Get(), "40");
    EXPECT_EQ(level->m_Alloc->m_Gold, 40u);
    EXPECT_TRUE(KryFlexiLevel::StaticGetClass()->FindValueProperty("Open")->m_ReadOnly);
}

TEST_F(FlexiLevelTest, MonstersFromTheBalancePath) {
    Vek::RefPtr<KryBalansPath> path(new KryBalansPath("p"));
    Vek::RefPtr<Vek::Object> elite(new Vek::Object("elite"));
    // Flat curves over the whole window: each share is its scale.
    auto add = [&](u32 type, f32 scale, Vek::Object* variant) {
        KryBalansMonster* m = AddMonster(path.Get(), type, 0.0f, 1.0f, scale);
        m->m_SpawnCurve = {{0.0f, 1.0f}, {1.0f, 1.0f}};
        m->m_Variant.Reset(variant);
    };
    add(101, 1.4f, nullptr);
    add(101, 1.5f, nullptr);
    add(101, 2.5f, elite.Get());
    add(201, 1.5f, nullptr);
    add(301, 0.2f, nullptr);
    Vek::RefPtr<KryFlexiLevel> level(new KryFlexiLevel("1"));
    LogCapture log;
    level->AllocateMonsters(0.0f, 1.0f, path.Get());
    EXPECT_TRUE(log.Contains("KryFlexiLevel::AllocateMonsters -> Alloc stuff not allocated!"));
    level->ResetAllocation(true);
    level->AllocateMonsters(0.0f, 1.0f, path.Get());
    auto& map = level->m_Alloc->m_Monsters;
    ASSERT_EQ(map.size(), 3u);
    // 1.4 gives 1 and 1.5 gives 2 of the same record; the variant has a record of its own.
    EXPECT_EQ(map[101].m_Total, 6);
    ASSERT_EQ(map[101].m_Records.size(), 2u);
    EXPECT_EQ(map[101].m_Records[0].m_Count, 3);
    EXPECT_EQ(map[101].m_Records[1].m_VariantName, "elite");
    EXPECT_EQ(map[101].m_Records[1].m_Count, 3);
    EXPECT_EQ(map[201].m_Total, 2);
    EXPECT_EQ(map[301].m_Total, 1) << "every share is at least 1";

    level->ScaleMonsterCounts(1.0f);
    EXPECT_EQ(map[101].m_Records[0].m_Count, 3);
    level->ScaleMonsterCounts(2.0f);
    EXPECT_EQ(map[101].m_Records[0].m_Count, 7) << "(3 + 0.5) x 2";
    EXPECT_EQ(map[101].m_Total, 14);

    // Experience: level-1 hero, hp + 1 - 1 = the monster's level, times xpc and the total.
    const f32 xp = 1.0f * 1 * 14 + 2.0f * 1 * 5 + 3.0f * 1 * 3;
    EXPECT_FLOAT_EQ(level->ComputeMonsterXP(), xp);
    level->m_Alloc->m_BossEntries = {4, -2};
    EXPECT_FLOAT_EQ(level->ComputeMonsterXP(), xp + 4 * 10.0f) << "bosses above 0 by boss_level_xp";

    map[201].m_Total = 0;
    level->ClearMonsterCounters(false, true);
    EXPECT_EQ(map.size(), 2u) << "only the empty entry goes";
    level->ClearMonsterCounters(true, false);
    EXPECT_EQ(map.size(), 2u);
    EXPECT_EQ(map[101].m_Total, 0);
    EXPECT_EQ(map[101].m_Records.size(), 2u) << "records stay";
    level->m_Alloc.reset();
    log.Clear();
    level->ClearMonsterCounters(true, true);
    EXPECT_TRUE(log.Contains("KryFlexiLevel::ClearMonsterCounters -> Alloc stuff not present"));
}

TEST_F(FlexiLevelTest, DifficultyTiersByLengthAndEarlierGames) {
    KryCharacter* hero = AddCharacter(1);
    KryFlexiGame* first = hero->GetOpenGame();
    struct Case {
        f32 m_Length;
        s8 m_Tier;
    } cases[] = {{1.0f, 2}, {1.5f, 4}, {2.0f, 6}};
    for (const Case& c : cases) {
        KryFlexiLevel* level = first->GetLevels()[0];
        level->m_ModLength = c.m_Length;
        level->m_DifficultyTier = -1;
        EXPECT_EQ(level->GetDifficultyTier(), c.m_Tier) << c.m_Length;
    }
    // Computed once; the next game's levels rise by 2 after the 4 mods before them.
    KryFlexiLevel* level = first->GetLevels()[0];
    SetGlobal("g_level_mod_max", "9");
    EXPECT_EQ(level->GetDifficultyTier(), 6);
    SetGlobal("g_level_mod_max", "2");
    KryFlexiGame* second = PlayNextGame(hero, 8.0f);
    KryFlexiLevel* later = second->GetLevels()[0];
    later->m_DifficultyTier = -1;
    later->m_ModLength = 2.0f;
    EXPECT_EQ(later->GetDifficultyTier(), 8);
    // The shortest and the longest level alike: no scale, tier 0.
    SetGlobal("g_level_mod_min", "2");
    later->m_DifficultyTier = -1;
    EXPECT_EQ(later->GetDifficultyTier(), 0);
    EXPECT_EQ(later->GetMaxMonsterTypes(), 0u);
}

TEST_F(FlexiLevelTest, RewardStandsAndShrinesRollForTheLevelsItems) {
    Vek::RefPtr<KryFlexiLevel> level(new KryFlexiLevel("1"));
    u8 stands = 9, shrines = 9;
    Vek::RandomEngine random(3);
    LogCapture log;
    level->ComputeNumBooksAndShrines(stands, shrines, random, false);
    EXPECT_EQ(stands + shrines, 0);
    EXPECT_TRUE(log.Contains("KryFlexiLevel::ComputeNumBooksAndShrines -> alloc stuff not allocated!"));
    level->ResetAllocation(true);
    KryLevelAlloc& a = *level->m_Alloc;
    a.m_Cards = 3;
    a.m_HPScrolls = 2;
    a.m_UpgradeCards = 1;
    a.m_MagicCards = 1;
    level->SnapshotAllocation();
    // Length 0: no stand at all.
    level->ComputeNumBooksAndShrines(stands, shrines, random, false);
    EXPECT_EQ(stands + shrines, 0);
    EXPECT_EQ(a.m_LooseCards, 3);
    // A limit of 1 with a sure chance: the first card and the first scroll take them.
    SetGlobal("max_reward_stands_per_mod", "1");
    SetGlobal("reward_stand_chance", "1");
    SetGlobal("reward_stand_fall", "0");
    level->m_ModLength = 1.0f;
    level->ComputeNumBooksAndShrines(stands, shrines, random, false);
    EXPECT_EQ(stands, 1);
    EXPECT_EQ(shrines, 1);
    EXPECT_EQ(a.m_LooseCards, 2);
    EXPECT_EQ(a.m_LooseHPScrolls, 1);
    EXPECT_EQ(a.m_LooseUpgradeCards, 1) << "the limit was reached by the cards";
    // With the special tile one upgrade card and one magic card stay out of the rolls.
    SetGlobal("max_reward_stands_per_mod", "9");
    level->SnapshotAllocation();
    level->ComputeNumBooksAndShrines(stands, shrines, random, true);
    EXPECT_EQ(stands, 3);
    EXPECT_EQ(shrines, 2);
    EXPECT_EQ(a.m_LooseUpgradeCards + a.m_LooseMagicCards, 2);
    EXPECT_EQ(a.m_LooseCards + a.m_LooseHPScrolls, 0);
}

TEST_F(FlexiLevelTest, WhatEntryAsksOfTheLevelsPlace) {
    KryCharacter* hero = AddCharacter(1);
    KryFlexiGame* game = PlayNextGame(hero, 16.0f);
    // Levels from mod 4 on: the one holding mod 16 spans the mark.
    u32 marks = 0;
    for (KryFlexiLevel* level : game->GetLevels()) {
        const f32 start = level->GetModBefore(), end = start + level->m_ModLength;
        EXPECT_EQ(level->SpansSixteenModMark(), start <= 16.0f && 16.0f < end) << start;
        marks += level->SpansSixteenModMark();
        const u32 sarcophagi = level->ComputeSarcophagusCount(1.0f);
        EXPECT_LE(sarcophagi, 3u);
        EXPECT_EQ(level->ComputeSarcophagusCount(1.0f), sarcophagi) << "by the level's seed";
    }
    EXPECT_EQ(marks, 1u);

    // Tileset 1 has one event point per character: with weights 0.1, 1 and 1 it
    // lies at 0.1 / 2.1 x 115 + (seed mod 54) = 10.48 for the seed 5.
    game->m_TilesetByte = 0x01;
    hero->m_SeedValue = 5;
    m_Tilesets[0]->m_ModWeight = 0.1f;
    u32 events = 0;
    for (KryFlexiLevel* level : game->GetLevels()) {
        const f32 start = level->GetModBefore();
        const bool expected = start <= 10.476f && 10.476f < start + level->m_ModLength;
        EXPECT_EQ(level->HasEventTile(), expected) << start;
        events += expected;
    }
    EXPECT_EQ(events, 1u);
    // A second tileset of less than one mod holds no event point (and no modulo by 0).
    m_Tilesets[1]->m_ModWeight = 0.001f;
    for (KryFlexiLevel* level : game->GetLevels()) EXPECT_FALSE(level->HasEventTile());
    game->m_TilesetByte = 0x00;
    EXPECT_FALSE(game->GetLevels()[0]->HasEventTile());
    // Other tilesets roll once per whole mod: a level shorter than a mod has none.
    game->m_TilesetByte = 0x02;
    game->GetLevels()[0]->m_ModLength = 0.9f;
    EXPECT_FALSE(game->GetLevels()[0]->HasEventTile());

    // A length set for a while comes back as it was.
    KryFlexiLevel* level = game->GetLevels()[1];
    const f32 length = level->m_ModLength;
    {
        KryFlexiLevel::ModLengthOverride special(level, 3.0f);
        EXPECT_FLOAT_EQ(level->m_ModLength, 3.0f);
    }
    EXPECT_FLOAT_EQ(level->m_ModLength, length);
}

}  // namespace
