/*
 * Checks what the game root makes of its data tables, from single lookups to the task that loads
 * them all. Most tests install a table from text with Use and then call the getters, which read
 * the cells directly or go through curves, cached cell pointers and multipliers that are filled
 * when the table is installed. Tests of random rules run a second engine with the same seed beside
 * the game's, so the expected result of each draw can be worked out. The last fixture runs Execute
 * in a temporary folder, with the files served from memory, and shows that the tables come in only
 * when the string package is there.
 */
#include "engine/core/files/vector_file.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "game/app/levels/kry_balans_tileset.h"
#include "tests/game/app/game_tables_fixture.h"
#include "tests/support/memory_package.h"

#include <cmath>
#include <filesystem>

namespace {

using VekTest::GameTablesTest;
using VekTest::LogCapture;

// Experience at which each level starts, and the mod at which it is reached. The row at mod 115
// marks the end of the campaign; the one at 200 lies beyond it and serves to show that lookups by
// mod stop at 115.
const char* const kExpTable =
    "level;exp;mod;\r\n"
    "1;0;0;\r\n"
    "2;100;10;\r\n"
    "3;300;30;\r\n"
    "4;600;60;\r\n"
    "5;1000;115;\r\n"
    "6;1500;200;\r\n";

// The columns Value, fp2, fp3 and fp4 belong to freeplay 1 to 4, and the N of a game_time_N row is
// the band. The freeplayN_mods rows give the length of a freeplay span in mods and use the first
// column alone.
const char* const kFreeplayGlobals =
    "name;Value;fp2;fp3;fp4;\r\n"
    "freeplay1_mods;1;0;0;0;\r\n"
    "freeplay2_mods;1;0;0;0;\r\n"
    "freeplay3_mods;2;0;0;0;\r\n"
    "game_time_0;5;6;7;8;\r\n"
    "game_time_1;9;10;11;12;\r\n"
    "game_time_2;13;14;15;16;\r\n"
    "game_time_3;17;18;19;20;\r\n"
    "game_time_4;21;22;23;24;\r\n";

TEST_F(GameTablesTest, ExperienceFollowsTheTableUpToTheCampaignsEndAndFreeplayRatesBeyond) {
    Use(&KryvaneGame::m_ExpTable, kExpTable);
    Use(&KryvaneGame::m_FreeplayGlobalsTable, kFreeplayGlobals);
    // One rate for each freeplay span, starting at mod 115. With the lengths above, rate 0 covers
    // 115 to 116, rate 1 covers 116 to 117 and rate 2 the two mods after that.
    m_Game->m_FPExpPerMod[0] = 250.0f;
    m_Game->m_FPExpPerMod[1] = 100.0f;
    m_Game->m_FPExpPerMod[2] = 10.0f;
    m_Game->m_FPExpPerMod[3] = 1.0f;

    EXPECT_EQ(m_Game->GetExpAtMod(-1.0f), 0u);
    EXPECT_EQ(m_Game->GetExpAtMod(0.0f), 0u);
    // Between rows the value is interpolated: 20 is halfway from mod 10 to mod 30, so it gives
    // 200, halfway from 100 to 300.
    EXPECT_EQ(m_Game->GetExpAtMod(20.0f), 200u);
    EXPECT_EQ(m_Game->GetExpAtMod(45.0f), 450u);
    EXPECT_EQ(m_Game->GetExpAtMod(115.0f), 1000u);
    EXPECT_EQ(m_Game->GetExpAtMod(200.0f), m_Game->GetExpAtMod(115.0f));

    EXPECT_EQ(m_Game->GetLevelForMod(0.0f), 1);
    // A level starts exactly at its experience: 29.9 gives 299, one short of level 3, and 30 gives
    // the 300 it needs.
    EXPECT_EQ(m_Game->GetLevelForMod(29.9f), 2);
    EXPECT_EQ(m_Game->GetLevelForMod(30.0f), 3);
    // At 115 the table alone decides; past it the freeplay rates add
    // experience span by span: 1000 + 250 at 116, + 100 more at 117.
    EXPECT_EQ(m_Game->GetLevelForMod(115.0f), 5);
    EXPECT_EQ(m_Game->GetLevelForMod(116.0f), 5);
    EXPECT_EQ(m_Game->GetLevelForMod(117.0f), 5);
    m_Game->m_FPExpPerMod[0] = 500.0f;
    EXPECT_EQ(m_Game->GetLevelForMod(116.0f), 50) << "1500 is not below any later level's start";

    EXPECT_EQ(m_Game->GetFreeplayMods(3), 2.0f);
    // The table has no row for a fourth span, and the answer is 0.
    EXPECT_EQ(m_Game->GetFreeplayMods(4), 0.0f);
}

TEST_F(GameTablesTest, PlayTimeCurvesBlendNeighbouringBands) {
    Use(&KryvaneGame::m_FreeplayGlobalsTable, kFreeplayGlobals);
    Use(&KryvaneGame::m_ModTimesTable,
        "Mod;0;1;2;3;4;\r\n"
        "0;10;12;14;16;18;\r\n"
        "115;20;24;28;32;36;\r\n");
    // The curves are read right after the table is installed, with no further call. There is one
    // curve for each band column, with the mod divided by 115 as x and minutes as y, so the row
    // for 115 ends up at x 1.
    ASSERT_EQ(m_Game->m_ModTimeCurves[2].size(), 2u);
    EXPECT_EQ(m_Game->m_ModTimeCurves[2][1].m_X, 1.0f);
    EXPECT_EQ(m_Game->m_ModTimeCurves[2][1].m_Y, 28.0f);

    // The table is in minutes and the result in seconds. At mod 50, x is about 0.435, so band 2
    // gives about 20.09 minutes or 1205 seconds and band 3 about 1377; band 2.5 takes half of
    // each, about 1291.
    const f32 x = 50.0f / 115.0f;
    const f32 band2 = (14.0f + 14.0f * x) * 60.0f, band3 = (16.0f + 16.0f * x) * 60.0f;
    EXPECT_FLOAT_EQ(m_Game->GetExpectedGameTime(2.5f, 50.0f, 1), 0.5f * band2 + 0.5f * band3);
    EXPECT_FLOAT_EQ(m_Game->GetExpectedGameTime(2.0f, 50.0f, 1), band2);
    EXPECT_FLOAT_EQ(m_Game->GetExpectedGameTime(9.0f, 0.0f, 1), 18.0f * 60.0f) << "bands clamp to 4";
    // From 115 on the freeplay rows "game_time_N" give the minutes, by column.
    EXPECT_FLOAT_EQ(m_Game->GetExpectedGameTime(1.0f, 120.0f, 2), 10.0f * 60.0f);
    // Band 1.25 takes three quarters of game_time_1 and one quarter of game_time_2, both from
    // column fp4: 9 + 4 = 13 minutes, or 780 seconds.
    EXPECT_FLOAT_EQ(m_Game->GetExpectedGameTime(1.25f, 120.0f, 4), (0.75f * 12.0f + 0.25f * 16.0f) * 60.0f);
}

TEST_F(GameTablesTest, CellsAndDifficultyMultipliersComeFromTheirTables) {
    LogCapture log;
    Use(&KryvaneGame::m_GlobalsTable,
        "name;Value;\r\n"
        "reward_to_chest_chance;0.25;\r\n"
        "g_current_game_time_ratio;0.6;\r\n"
        "boss_slot_weight;3.5;\r\n");
    Use(&KryvaneGame::m_DungeonGlobalsTable,
        "name;Value;\r\n"
        "click_dist_sqr;22500;\r\n"
        "fire_ticks_min;3;\r\n"
        "fire_ticks_max;9;\r\n"
        "mult_hit_chance_0;1.5;\r\n"
        "mult_hit_chance_3;0.5;\r\n"
        "mult_low_health_get_hit_chance_2;0.8;\r\n");
    const KryCachedCells& cells = m_Game->m_Cells;
    EXPECT_EQ(*cells.m_ClickDistSqr, 22500.0f);
    // Addresses are compared, not values. The cached pointer leads into the table's own storage,
    // so it is good only as long as that table is.
    EXPECT_EQ(cells.m_ClickDistSqr, &m_Game->m_DungeonGlobalsTable->GetFloatByLabel("click_dist_sqr", "Value"))
        << "the pointer is to the table's cell";
    EXPECT_EQ(*cells.m_FireTicksMin, 3);
    EXPECT_EQ(*cells.m_FireTicksMax, 9);
    EXPECT_EQ(*cells.m_RewardToChestChance, 0.25f) << "a row of the globals table";
    EXPECT_EQ(*cells.m_CurrentGameTimeRatio, 0.6f);
    EXPECT_EQ(*cells.m_SpearRng, 666.0f) << "a missing row reads the table's default";

    // The first index is the kind of multiplier, the second the number at the end of the row's
    // name. A row that is missing from the table leaves the default 666 in its place, as for
    // [4][1].
    EXPECT_EQ(m_Game->m_DifficultyMultipliers[0][0], 1.5f);
    EXPECT_EQ(m_Game->m_DifficultyMultipliers[0][3], 0.5f);
    EXPECT_EQ(m_Game->m_DifficultyMultipliers[11][2], 0.8f);
    EXPECT_EQ(m_Game->m_DifficultyMultipliers[4][1], 666.0f);
    EXPECT_EQ(m_Game->GetBossSlotWeight(), 3.5f);
}

TEST_F(GameTablesTest, MonsterLookupsScanTheRowsInOrder) {
    // The family is the type divided by 100, so 404 is in family 4. Some rows differ on purpose in
    // their LID and LSID columns: 110 carries LSID 101, 402 has none, and 404 shares both with
    // 403.
    Use(&KryvaneGame::m_MonstersTable,
        "type;ID;LID;LSID;ico;name;\r\n"
        "101;101;101;101;5;imp;\r\n"
        "102;102;102;102;6;fiend;\r\n"
        "110;110;110;101;7;imp elder;\r\n"
        "401;401;401;401;9;skeleton;\r\n"
        "402;402;402;;10;bones;\r\n"
        "403;403;403;403;11;archer;\r\n"
        "404;404;403;403;11;archer twin;\r\n"
        "501;501;501;501;12;spider;\r\n");
    struct Family {
        s32 m_Family, m_FirstLid, m_ShownTypes;
    };
    // Family 1 has three rows but shows two types, as 110 carries 101's LSID again. Family 4 has
    // four rows and shows two, as 402 has no LSID and 404 repeats 403. A family without rows gives
    // -1 and 0.
    for (Family f : {Family{1, 101, 2}, Family{4, 401, 2}, Family{5, 501, 1}, Family{3, -1, 0}, Family{9, -1, 0}}) {
        EXPECT_EQ(m_Game->GetMonsterLIDById(f.m_Family), f.m_FirstLid) << f.m_Family;
        EXPECT_EQ(m_Game->CountFamilyMonsterTypes(f.m_Family), f.m_ShownTypes) << f.m_Family;
    }
    EXPECT_EQ(m_Game->GetMonsterFamilyByLID(403), 4);
    EXPECT_EQ(m_Game->GetMonsterFamilyByLID(999), -1);
    // Rows are counted with the header as row 0, so type 403 is row 6. Type 404 in row 7 has the
    // same LID, but the first match wins.
    EXPECT_EQ(m_Game->FindMonsterRowByLID(403), 6);
    EXPECT_EQ(m_Game->FindMonsterRowByLID(999), -1);
    EXPECT_EQ(m_Game->GetMonsterLID(404), 403);
    EXPECT_EQ(m_Game->GetMonsterIcon(110), 7);
    EXPECT_EQ(m_Game->GetMonsterName(102), "fiend");
    // A boss's type is found in the bosses' table, quietly; a type in
    // neither is logged.
    Use(&KryvaneGame::m_BossesTable,
        "stage;BID;ID;LID;ico;name;\r\n"
        "1007;2;1007;1007;187;brood mother;\r\n");
    LogCapture log;
    EXPECT_EQ(m_Game->GetMonsterLID(1007), 1007);
    EXPECT_EQ(m_Game->GetMonsterIcon(1007), 187);
    EXPECT_EQ(m_Game->GetMonsterName(1007), "brood mother");
    EXPECT_EQ(m_Game->GetMonsterLID(101), 101);
    // The boss types are absent from the monsters table, yet trying that table first must not log
    // a failed lookup. The unknown type below is logged once, although neither table has it.
    EXPECT_EQ(log.Count("GetRow labeled"), 0);
    m_Game->GetMonsterLID(999);
    EXPECT_EQ(log.Count("GetRow labeled 999 failed in matrix"), 1);
}

TEST_F(GameTablesTest, GossipLookupsAndTheMissingOrEmptyTable) {
    LogCapture log;
    // A missing table, an empty one and one with just its header must all count as zero gossips.
    EXPECT_EQ(m_Game->GetGossipCount(), 0) << "no table";
    Use(&KryvaneGame::m_GossipTable, "");
    EXPECT_EQ(m_Game->GetGossipCount(), 0) << "an empty table";
    Use(&KryvaneGame::m_GossipTable, "gossip;id;char_id;mst_family;\r\n");
    EXPECT_EQ(m_Game->GetGossipCount(), 0) << "only the header";
    EXPECT_EQ(m_Game->GetGossipbyMonsterFamilyID(4), -1);

    Use(&KryvaneGame::m_GossipTable,
        "gossip;id;char_id;mst_family;\r\n"
        "0;0;2;0;\r\n"
        "1;1;0;4;\r\n"
        "2;2;2;1;\r\n"
        "3;3;1;4;\r\n");
    EXPECT_EQ(m_Game->GetGossipCount(), 4);
    // Family 4 stands in gossips 1 and 3, and the later one is returned.
    EXPECT_EQ(m_Game->GetGossipbyMonsterFamilyID(4), 3) << "the last matching row";
    EXPECT_EQ(m_Game->GetGossipbyMonsterFamilyID(1), 2);
    // Drops what the earlier lookups logged, so the message has to come from the next call.
    log.Clear();
    EXPECT_EQ(m_Game->GetGossipbyMonsterFamilyID(6), -1);
    EXPECT_TRUE(log.Contains("KryvaneGame::GetGossipbyMonsterFamilyID(): No gossip related to family 6"));
    EXPECT_EQ(m_Game->GetGossipCharId(1), 0);
    EXPECT_EQ(m_Game->GetGossipCharId(3), 1);
    EXPECT_EQ(m_Game->GetGossipCharId(4), -1) << "past the last gossip";
}

TEST_F(GameTablesTest, LevelExperienceStaysWithinTheTable) {
    // Without a table (or with a short one) level 1 still begins at 0 and no
    // level past the table can be reached, so the level rule ends at 1..50.
    EXPECT_EQ(m_Game->GetLevelExp(1), 0u);
    EXPECT_EQ(m_Game->GetLevelExp(0), 0u);
    // UINT32_MAX stands for a level that cannot be reached, so comparing experience with it needs
    // no special case for a missing row.
    EXPECT_EQ(m_Game->GetLevelExp(2), UINT32_MAX);
    Use(&KryvaneGame::m_ExpTable, kExpTable);
    EXPECT_EQ(m_Game->GetLevelExp(1), 0u);
    EXPECT_EQ(m_Game->GetLevelExp(3), 300u);
    EXPECT_EQ(m_Game->GetLevelExp(6), 1500u);
    // The table ends at level 6, so 7 is the first level without a start.
    EXPECT_EQ(m_Game->GetLevelExp(7), UINT32_MAX);
    EXPECT_EQ(m_Game->GetLevelExp(255), UINT32_MAX);
}

TEST_F(GameTablesTest, PricesOfSlotsIdentificationRunesAndCardLevels) {
    // The upgrade row is named after the card's present level, the downgrade row after a level two
    // lower: a plain card at level 3 costs 300 from crd_upg_lvl3 to upgrade and 40 from
    // crd_dwn_lvl1 to downgrade.
    Use(&KryvaneGame::m_CostsTable,
        "name;Value;\r\n"
        "slot_4;1000;\r\n"
        "crd_identify;50;\r\n"
        "crd_identify_legend;200;\r\n"
        "runes_sell_1;5;\r\n"
        "runes_sell_2;9;\r\n"
        "crd_upg_lvl2;100;\r\ncrd_upg_lvl3;300;\r\n"
        "crd_upg_lvl2_magic;150;\r\ncrd_upg_lvl3_magic;450;\r\n"
        "crd_upg_lvl2_legend;250;\r\ncrd_upg_lvl3_legend;750;\r\n"
        "crd_dwn_lvl1;40;\r\ncrd_dwn_lvl2;80;\r\n"
        "crd_dwn_lvl1_magic;60;\r\ncrd_dwn_lvl2_magic;120;\r\n"
        "crd_dwn_lvl1_legend;90;\r\ncrd_dwn_lvl2_legend;180;\r\n");
    EXPECT_EQ(m_Game->GetCardSlotPrice(4), 1000);
    EXPECT_EQ(m_Game->GetIdentifyCost(false), 50);
    EXPECT_EQ(m_Game->GetIdentifyCost(true), 200);
    EXPECT_EQ(m_Game->GetRuneSellPrice1(), 5);
    EXPECT_EQ(m_Game->GetRuneSellPrice2(), 9);
    struct Case {
        u8 m_Kind, m_Level;
        s32 m_Upgrade, m_Downgrade;
    };
    // Kinds 0, 1 and 2 read the plain, magic and legend rows, and an unknown kind such as 7 is
    // priced as plain. Levels 1 and 5 cost nothing either way. The magic card at level 2 has a
    // downgrade price of 100, a figure that none of the crd_dwn rows holds.
    const Case cases[] = {
        {0, 2, 100, 0}, {0, 3, 300, 40}, {0, 4, 0, 80},  {1, 2, 150, 100}, {1, 3, 450, 60}, {1, 4, 0, 120},
        {2, 2, 250, 0}, {2, 3, 750, 90}, {2, 4, 0, 180}, {7, 3, 300, 40},  {0, 1, 0, 0},    {1, 5, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m_Game->GetCardUpgradeCost(c.m_Kind, c.m_Level), c.m_Upgrade)
            << int(c.m_Kind) << "/" << int(c.m_Level);
        EXPECT_EQ(m_Game->GetCardDowngradeCost(c.m_Kind, c.m_Level), c.m_Downgrade)
            << int(c.m_Kind) << "/" << int(c.m_Level);
    }
    const u8 sockets[12] = {1, 1, 1, 0, 0, 0, 2, 0, 1, 1, 0, 0};
    EXPECT_EQ(m_Game->CountRuneSockets(1, 2, sockets), 1);
    EXPECT_EQ(m_Game->CountRuneSockets(0, 3, sockets), 2) << "capped at 2";
    EXPECT_EQ(m_Game->CountRuneSockets(2, 4, sockets), 3) << "the level-3 set, capped at 3";
}

TEST_F(GameTablesTest, RandomChoicesFollowTheirThresholdsForAFixedSeed) {
    Vek::RandomEngine& shared = Vek::GetRandomEngine();
    // The game draws from the shared engine, so it is seeded like the mirror. The two stay in step
    // only while each pick takes exactly one draw and nothing else in the loop uses the shared
    // engine.
    shared.Seed(4242);
    Vek::RandomEngine mirror(4242);
    const f32 thresholds[3][4] = {
        {0.0f, 0.15f, 0.30f, 0.65f}, {0.0f, 0.35f, 0.70f, 0.85f}, {0.10f, 0.40f, 0.70f, 0.85f}};
    bool seen[4][5] = {};
    for (s32 i = 0; i < 400; ++i) {
        const s32 type = i % 4;
        const f32 r = mirror.NextFloat01();
        u8 expected = 0;
        if (type == 3) {
            // Type 3 has cut-offs of its own and never goes below rank 2.
            expected = r < 0.30f ? 4 : r < 0.65f ? 3 : 2;
        } else {
            // The first threshold above the draw decides, and none gives rank 0. For type 1 a draw
            // of 0.5 passes 0.0 and 0.35 and stops at 0.70, the third, which gives rank 2.
            for (u8 k = 0; k < 4 && !expected; ++k)
                if (thresholds[type][k] > r) expected = u8(4 - k);
        }
        const u8 rank = m_Game->PickDowngradeRank(type);
        ASSERT_EQ(rank, expected) << "draw " << i;
        seen[type][rank] = true;
    }
    // The comparison is strict and draws start at 0, so a threshold of 0.0 shuts rank 4 out for
    // type 0, while the 0.10 of type 2 lets it through.
    EXPECT_FALSE(seen[0][4]) << "threshold 0.0 is never above a draw";
    EXPECT_FALSE(seen[3][1] || seen[3][0]);
    EXPECT_TRUE(seen[2][4] && seen[2][0]);

    // The runic level-2 rule over its counter and frequency 3.
    struct Runic {
        u8 m_Counter;
        bool m_Card;
        u8 m_After;
    };
    // Below the frequency there is no card and the counter goes up by one. Above twice the
    // frequency the card is certain and the counter loses 3, so 7 becomes 4.
    for (Runic c : {Runic{0, false, 1}, Runic{2, false, 3}, Runic{7, true, 4}}) {
        u8 counter = c.m_Counter;
        Vek::RandomEngine rng(1);
        EXPECT_EQ(KryvaneGame::RollRunicLevel2Card(3, counter, rng), c.m_Card) << int(c.m_Counter);
        EXPECT_EQ(counter, c.m_After);
    }
    // From f to 2f the draw decides: a 0 of a draw below 4 gives the card.
    Vek::RandomEngine rng(99), probe(99);
    for (s32 i = 0; i < 16; ++i) {
        // The roll changes the counter through its reference, so it is set again for every draw. A
        // card takes 4 down to 1; no card takes it up to 5.
        u8 counter = 4;
        const bool card = probe.NextBelow(4) == 0;
        EXPECT_EQ(KryvaneGame::RollRunicLevel2Card(3, counter, rng), card);
        EXPECT_EQ(counter, card ? 1 : 5);
    }

    // The scroll kind leans towards the kind the character has had fewer of.
    Vek::RandomEngine scrolls(5);
    EXPECT_EQ(KryvaneGame::ChooseScrollDropKind(10, 2, false, scrolls), 1);
    EXPECT_EQ(KryvaneGame::ChooseScrollDropKind(2, 10, false, scrolls), 0);
    EXPECT_EQ(KryvaneGame::ChooseScrollDropKind(2, 10, true, scrolls), 2);
    EXPECT_EQ(KryvaneGame::ChooseScrollDropKind(10, 2, true, scrolls), 3);
    // Both engines start from one seed, so b shows the draw that a is about to make. This holds
    // only while a choice takes a single draw with the same bound.
    Vek::RandomEngine a(17), b(17);
    for (s32 i = 0; i < 16; ++i) {
        EXPECT_EQ(KryvaneGame::ChooseScrollDropKind(6, 3, false, a), b.NextBelow(3) != 0 ? 1 : 0);
        EXPECT_EQ(KryvaneGame::ChooseScrollDropKind(3, 6, true, a), (b.NextBelow(5) > 1 ? 1 : 0) + 2);
        EXPECT_EQ(KryvaneGame::ChooseScrollDropKind(4, 5, false, a), s32(b.NextBelow(2)));
    }
}

}  // namespace

namespace {

// The table task in a folder of its own: the memory string package is a
// folder there, the tables and the balancer are served from memory.
class TableTaskTest : public GameTablesTest {
protected:
    void SetUp() override {
        GameTablesTest::SetUp();
        m_Previous = std::filesystem::current_path();
        // The task finds the package folder relative to the current folder, so the test moves into
        // an empty one of its own. The old path is kept because the current folder belongs to the
        // whole process.
        std::filesystem::current_path(m_Dir.Path());
        m_Files = new VekTest::MemoryPackage();
        Vek::Root::Get()->InsertObject(m_Files.Get(), Vek::kRootPackages, 0);
    }
    void TearDown() override {
        // The root is shared between tests, so the package is taken out again before the base
        // fixture ends. The old path comes back last but still before m_Dir is destroyed, as a
        // folder in use may refuse to be removed.
        Vek::Root::Get()->RemoveObject(m_Files.Get(), Vek::kRootPackages);
        GameTablesTest::TearDown();
        std::filesystem::current_path(m_Previous);
    }
    VekTest::TempDir m_Dir;
    std::filesystem::path m_Previous;
    Vek::RefPtr<VekTest::MemoryPackage> m_Files;
};

TEST_F(TableTaskTest, WithoutTheMemoryStringPackageNothingIsLoaded) {
    LogCapture log;
    // The experience table could be read, but the check for the package comes first, so Execute
    // fails and the table pointer stays null.
    m_Files->Add("data\\kryvane_exp.csv", kExpTable);
    EXPECT_FALSE(m_Game->Execute());
    EXPECT_TRUE(log.Contains("Not all packs loaded"));
    EXPECT_FALSE(m_Game->ArePacksComplete());
    EXPECT_EQ(m_Game->m_ExpTable.Get(), nullptr);
}

TEST_F(TableTaskTest, LoadsTheTablesAndTheBalancerWithItsDefaults) {
    // An empty folder of this name is enough to count as the string package.
    std::filesystem::create_directory(m_Dir.Path() / "kry_memstr_demo");
    m_Files->Add("data\\kryvane_exp.csv", kExpTable);
    m_Files->Add("data\\kryvane_globals_freeplay.csv", kFreeplayGlobals);
    // A balancer file whose gold curve stays and whose other curves are filled in.
    {
        // A second game writes the file, so m_Game can get these values only by loading them. The
        // block drops the author and the tileset before Execute runs.
        Vek::RefPtr<KryvaneGame> author = OtherGame("Kryvane Game");
        author->m_GoldCurve = {{0.0f, 0.1f}, {1.0f, 0.9f}};
        author->m_GoldMax = 7000;
        Vek::RefPtr<KryBalansTileset> maze(new KryBalansTileset("maze"));
        author->InsertObject(maze.Get(), kKryGroupBalanceTilesets, 1);
        Vek::RefPtr<Vek::VectorFile> file(new Vek::VectorFile);
        ASSERT_TRUE(author->ExportBalancer(false, file.Get()));
        // The string is built from both ends of the buffer, so zero bytes in the binary file do
        // not cut it short.
        m_Files->Add("data\\kryvane_full.kry", std::string(file->m_Data.begin(), file->m_Data.end()));
    }
    ASSERT_TRUE(m_Game->Execute());
    EXPECT_TRUE(m_Game->ArePacksComplete());
    ASSERT_EQ(m_Game->m_Packages.size(), 1u) << "the folder, kept once";
    EXPECT_EQ(m_Game->m_Packages[0]->GetName(), "kry_memstr_demo");
    ASSERT_NE(m_Game->m_ExpTable.Get(), nullptr);
    EXPECT_EQ(m_Game->GetExpAtMod(20.0f), 200u);
    EXPECT_EQ(m_Game->GetFreeplayMods(1), 1.0f);
    ASSERT_EQ(m_Game->GetBalanceTilesets().size(), 1u);
    EXPECT_EQ(m_Game->m_GoldCurve, (Kry::PointCurve{{0.0f, 0.1f}, {1.0f, 0.9f}}));
    EXPECT_EQ(m_Game->m_GoldMax, 7000u);
    // The author left this curve unset, so the load fills in a flat 0.2 from end to end; the gold
    // curve above, which came with the file, is not replaced.
    EXPECT_EQ(m_Game->m_BossCurve, (Kry::PointCurve{{0.0f, 0.2f}, {1.0f, 0.2f}}));
    EXPECT_EQ(m_Game->m_UpgradeCurve.size(), 2u);
    // A table that is not there is the manager's shared empty table.
    EXPECT_EQ(m_Game->m_SkillsTable->GetName(), "null_matrix");
}

}  // namespace
