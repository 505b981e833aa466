/*
 * Checks how the result of a game becomes leaderboard entries, through static functions of
 * KryvaneGame and without making a game root. The first test pins the names of the boards; the
 * second pins the score and then the planned uploads, whose boards, scores and details follow from
 * the result, the final flag and the year and month passed in.
 */
#include "game/app/kryvane_game.h"

#include <gtest/gtest.h>

namespace {

using Result = KryvaneGame::LeaderboardResult;

TEST(Leaderboards, BoardNamesByClassDifficultyAndDate) {
    struct Case {
        u8 m_Class, m_Difficulty;
        bool m_Final;
        s32 m_Year, m_Month;
        const char* m_Season;
        const char* m_AllTime;
    };
    // Class 0 adds no class word, and the month is padded to two digits. The season name puts the
    // class before "season", the all-time name puts it last, and difficulty 0 shows as "normal" in
    // the season name alone.
    const Case cases[] = {
        {0, 1, false, 2019, 3, "first_death_normal_season_03_2019", "daredevil"},
        {2, 2, true, 2019, 3, "final_death_roguelike_mage_season_03_2019", "final_death_roguelike_alltime_mage"},
        {1, 0, true, 2020, 11, "final_death_normal_rogue_season_11_2020", "final_death_alltime_rogue"},
        {1, 2, false, 2021, 2, "first_death_roguelike_rogue_season_02_2021", "daredevil_roguelike_rogue"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KryvaneGame::GetSeasonRankingName(c.m_Class, c.m_Difficulty, c.m_Final, c.m_Year, c.m_Month),
                  c.m_Season);
        EXPECT_EQ(KryvaneGame::GetAllTimeRankingName(c.m_Class, c.m_Difficulty, c.m_Final), c.m_AllTime);
    }
}

TEST(Leaderboards, ScoresDetailsAndWhichBoardsTakeAResult) {
    // 4.35 times 10 is 43.5, cut to 43; a final result adds 10 and gives 53.
    EXPECT_EQ(KryvaneGame::GetLeaderboardScore(4.35f, true), 53);
    EXPECT_EQ(KryvaneGame::GetLeaderboardScore(4.35f, false), 43);

    Result insane;
    insane.m_Class = 0;
    insane.m_Level = 17;
    insane.m_Difficulty = 2;
    insane.m_Seed = 4711;
    insane.m_ReachedMod = 12.34f;
    // Before February 2019 a non-final result goes nowhere; from then on to
    // the two final boards, without the 10 of a final result.
    EXPECT_TRUE(KryvaneGame::PlanLeaderboardUploads(insane, false, 2019, 1).empty());
    auto february = KryvaneGame::PlanLeaderboardUploads(insane, false, 2019, 2);
    ASSERT_EQ(february.size(), 2u);
    EXPECT_EQ(february[0].m_Board, "final_death_roguelike_alltime");
    EXPECT_EQ(february[1].m_Board, "final_death_roguelike_season_02_2019");
    EXPECT_EQ(february[0].m_Score, 123);
    // In order: class, level, a mark that is 1 for a non-final result and 0 for a final one, and
    // the seed; the fifth value is 0 here.
    const s32 details[Vek::kLeaderboardDetails] = {0, 17, 1, 4711, 0};
    EXPECT_TRUE(std::equal(details, details + Vek::kLeaderboardDetails, february[1].m_Details));
    EXPECT_EQ(KryvaneGame::PlanLeaderboardUploads(insane, true, 2018, 6).size(), 2u) << "a final result is never early";
    EXPECT_EQ(KryvaneGame::PlanLeaderboardUploads(insane, true, 2018, 6)[0].m_Details[2], 0);

    // A mode-flag character of difficulty 2 sends a non-final result to four boards.
    Result daredevil = insane;
    daredevil.m_ModeFlag = true;
    auto four = KryvaneGame::PlanLeaderboardUploads(daredevil, false, 2020, 5);
    ASSERT_EQ(four.size(), 4u);
    EXPECT_EQ(four[0].m_Board, "daredevil_roguelike");
    EXPECT_EQ(four[1].m_Board, "first_death_roguelike_season_05_2020");
    EXPECT_EQ(four[2].m_Board, "final_death_roguelike_alltime");

    Result normal = insane;
    normal.m_Difficulty = 1;
    EXPECT_TRUE(KryvaneGame::PlanLeaderboardUploads(normal, true, 2020, 5).empty());
    // The exclusion wins over difficulty 2, the mode flag and a final result together.
    daredevil.m_UploadExcluded = true;
    EXPECT_TRUE(KryvaneGame::PlanLeaderboardUploads(daredevil, true, 2020, 5).empty());
}

}  // namespace
