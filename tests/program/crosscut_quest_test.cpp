// A quest on the crosscut screen in the program, in a real window on a
// virtual display: a fresh hero whose first game is the maze's quest (the
// developer's settings make it so and lead him to the crosscut as setting
// out will) sees the quest's page with its title and its one long chamber;
// a click on the chamber enters the quest's level, the cook's kitchen at its
// end, behind the larder whose door the cook's lockdown locks. A death in a
// mastered quest asks through the quest death frame how to go on; without
// golden keys the way back to town is the one open. A hero back with the
// maze's quest done and golden keys takes its next tier in the master frame
// and enters its level. Hell's quest done, the crosscut's way down plays the
// outro film and then the run's summary. With "VEK_PROGRAM_SHOTS" naming a
// folder, the pictures are kept there.

#include "tests/program/level_driver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

class CrosscutQuest : public VekTest::LevelDriver {
protected:
    // Started with the settings (the developer's crosscut setting among
    // them) past the opening and set out onto the crosscut, the pointer off
    // it; the window's id ("" when a step failed) and the mark after setting out.
    std::string StartOnTheCrosscut(const VekTest::VirtualDisplay& display,
                                   const std::vector<std::pair<std::string, std::string>>& env, pid_t& pid,
                                   size_t& mark) {
        pid = StartToMenu(display, env);
        const std::string window = display.WaitForWindow("Kryvane", 10000);
        if (window.empty()) return window;
        SkipOpening(display, pid, window);
        if (HasFatalFailure() ||
            !StartAndSetOut(display, pid, "LumGameIntroPlayer -> starting kry (intro over)", mark) ||
            !PointerOffTheCrosscut(display))
            return {};
        return window;
    }
};

TEST_F(CrosscutQuest, TheQuestsPageLeadsIntoItsLevel) {
    VekTest::VirtualDisplay display("1280x800x24");
    if (!display.Started()) GTEST_SKIP() << "needs Xvfb, xwininfo, xdotool and xwd";
    pid_t pid = -1;
    size_t mark = 0;
    const std::string window = StartOnTheCrosscut(
        display, {{"KRY_DEV_CROSSCUT", "1"}, {"KRY_DEV_REPORT", "1"}, {"KRY_DEV_QUEST", "0"}}, pid, mark);
    ASSERT_FALSE(window.empty());
    size_t from = 0;
    ASSERT_TRUE(
        WaitForSteps(pid,
                     {"KRY_DEV_QUEST: the first game is 0_maze_quest at quest level 1",
                      "KRY_DEV_CROSSCUT: setting out leads to the crosscut screen", "KryDev -> crosscut level "},
                     from, 60000))
        << Log();
    Still(display, window);
    const size_t shown = Mark();
    ASSERT_TRUE(WaitForLog(pid, "KryDev -> crosscut level ", 5000, shown));
    CrosscutReport report;
    ASSERT_TRUE(LastCrosscutReport(shown, report)) << Log().substr(mark);
    EXPECT_EQ(report.m_Level, 0) << "the quest's one level";
    EXPECT_NEAR(report.m_Right - report.m_Left, 940, 1) << "the quest's long chamber";
    Settle();
    KeepPicture(Still(display, window), "crosscut_quest");

    size_t before = Mark();
    ASSERT_TRUE(GoOnIntoTheLevel(display, pid, mark)) << Log().substr(before);
    ASSERT_TRUE(WaitForSteps(pid, {"KryDungeon -> first frame drawn"}, before, 60000)) << Log().substr(before);
    Settle();
    KeepPicture(Still(display, window), "crosscut_quest_level");
    EXPECT_EQ(Stop(pid, SIGTERM), 0);
}

// The maze's quest under way: its boss stands on the quest's chamber. End
// leads down to hell's bottom, where the smoke drifts over the fires and
// their crackle swells as the view nears them.
TEST_F(CrosscutQuest, ItsBossStandsOnItsChamberAndHellsFiresSmokeAndCrackleBelow) {
    VekTest::VirtualDisplay display("1280x800x24");
    if (!display.Started()) GTEST_SKIP() << "needs Xvfb, xwininfo, xdotool and xwd";
    pid_t pid = -1;
    size_t mark = 0;
    const std::string window = StartOnTheCrosscut(
        display, {{"KRY_DEV_CROSSCUT", "1"}, {"KRY_DEV_REPORT", "1"}, {"KRY_DEV_QUEST", "0"}}, pid, mark);
    ASSERT_FALSE(window.empty());
    size_t from = 0;
    ASSERT_TRUE(WaitForSteps(pid,
                             {"KRY_DEV_QUEST: the first game is 0_maze_quest at quest level 1",
                              "KryCrosscutScreen -> the boss of quest 0 stands on its chamber, alive "
                              "(hierarchies\\bosses\\cook.vek)",
                              "KryDev -> crosscut level "},
                             from, 60000))
        << Log();
    Settle();
    KeepPicture(Still(display, window), "crosscut_quest_boss");
    // The crackle's volume, as last reported (-1: none).
    auto crackle = [&] {
        const std::string log = Log();
        const size_t at = log.rfind("KryDev -> crosscut fires' crackle at ");
        float v = -1;
        if (at == std::string::npos ||
            std::sscanf(log.c_str() + at, "KryDev -> crosscut fires' crackle at %f", &v) != 1)
            return -1.0f;
        return v;
    };
    ASSERT_TRUE(WaitForLog(pid, "KryDev -> crosscut fires' crackle at ", 5000, Mark()));
    EXPECT_LT(crackle(), 0.05f) << "silent far above the fires";
    for (int press = 0; press < 10 && crackle() < 0.5f; ++press) {
        Tool(display, "windowfocus --sync " + window + " keydown End");
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        Tool(display, "keyup End");
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    }
    EXPECT_GE(crackle(), 0.5f) << Log().substr(mark);
    Settle();
    KeepPicture(Still(display, window), "crosscut_hell_smoke");
    EXPECT_EQ(Stop(pid, SIGTERM), 0);
}

// A fresh hero's first way through the town and the cathedral onto the
// crosscut: its intro lands the maze's boss and then the catacombs' on their
// quests' previews, each in a cloud of dust.
TEST_F(CrosscutQuest, AFreshHerosFirstVisitLandsEachQuestsBossInDust) {
    VekTest::VirtualDisplay display("1280x800x24");
    if (!display.Started()) GTEST_SKIP() << "needs Xvfb, xwininfo, xdotool and xwd";
    const pid_t pid = StartToMenu(display, {{"KRY_DEV_REPORT", "1"}});
    const std::string window = display.WaitForWindow("Kryvane", 10000);
    ASSERT_FALSE(window.empty());
    SkipOpening(display, pid, window);
    if (HasFatalFailure()) return;
    size_t mark = 0;
    ASSERT_TRUE(SetOutFromTheMenu(display, pid, "LumGameIntroPlayer -> starting kry", mark)) << Log().substr(mark);
    ASSERT_TRUE(ThroughTheCathedral(display, pid, mark)) << Log().substr(mark);
    ASSERT_TRUE(WaitForLog(pid, "KryCrosscutScreen -> the intro begins", 60000, mark)) << Log().substr(mark);
    const char* landings[2] = {"KryCrosscutScreen -> the boss of quest 0 stands on its chamber, alive",
                               "KryCrosscutScreen -> the boss of quest 1 stands on its chamber, alive"};
    const char* pictures[2] = {"crosscut_intro_boss_0", "crosscut_intro_boss_1"};
    for (int k = 0; k < 2; ++k) {
        ASSERT_TRUE(WaitForLog(pid, landings[k], 30000, mark)) << Log().substr(mark);
        // The dust rises 0.4 s after he lands.
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        KeepPicture(display.Capture(window), pictures[k]);
    }
    EXPECT_TRUE(WaitForLog(pid, "KryCrosscutScreen -> the intro is over", 60000, mark)) << Log().substr(mark);
    EXPECT_EQ(Stop(pid, SIGTERM), 0);
}

// The player's way to a mastered quest: a hero whose maze quest is done and
// who holds golden keys (a first run's progress, saved by the game) starts
// again without the quest setting, goes through the town onto the crosscut,
// takes the quest's next tier in the master frame, pays its key and enters
// its level.
TEST_F(CrosscutQuest, AMasteredQuestIsTakenWithGoldenKeysAndItsLevelEntered) {
    VekTest::VirtualDisplay display("1280x800x24");
    if (!display.Started()) GTEST_SKIP() << "needs Xvfb, xwininfo, xdotool and xwd";
    pid_t pid = -1;
    size_t mark = 0;
    const std::string window = StartOnTheCrosscut(display,
                                                  {{"KRY_DEV_CROSSCUT", "1"},
                                                   {"KRY_DEV_REPORT", "1"},
                                                   {"KRY_DEV_QUEST", "0"},
                                                   {"KRY_DEV_QUEST_DONE", "1"},
                                                   {"KRY_DEV_GOLDEN_KEYS", "2"}},
                                                  pid, mark);
    ASSERT_FALSE(window.empty());
    size_t from = 0;
    ASSERT_TRUE(WaitForSteps(pid,
                             {"KRY_DEV_GOLDEN_KEYS: the hero starts with 2 golden keys",
                              "KRY_DEV_QUEST_DONE: the quest game's ", "KryDev -> crosscut go down at "},
                             from, 60000))
        << Log();
    const size_t down = Mark();
    ASSERT_TRUE(GoDownFromTheCrosscut(display, pid, down)) << Log().substr(down);
    ASSERT_TRUE(WaitForLog(pid, "KryvaneGame::SaveGame -> Game data saved", 30000, down)) << Log().substr(down);
    EXPECT_EQ(Stop(pid, SIGTERM), 0);

    // The campaign's mods before the hero's first game are the developer's
    // (not saved): the next start counts them again, the quest setting gone.
    const pid_t again = StartAgain(display, {{"KRY_DEV_REPORT", "1"}, {"KRY_DEV_MOD", "38.34"}});
    const std::string window2 = display.WaitForWindow("Kryvane", 10000);
    ASSERT_FALSE(window2.empty());
    SkipOpening(display, again, window2);
    if (HasFatalFailure()) return;
    size_t start = Mark();
    ASSERT_TRUE(SetOutFromTheMenu(display, again, "LumGameIntroPlayer -> starting kry", start)) << Log().substr(start);
    EXPECT_EQ(Log().find("KRY_DEV_QUEST", start), std::string::npos);
    ASSERT_TRUE(ThroughTheCathedral(display, again, start)) << Log().substr(start);
    ASSERT_TRUE(WaitForLog(again, "KryDev -> crosscut quest 0 at ", 60000, start)) << Log().substr(start);
    // The quest's page lies above the open game's: Home scrolls up to it.
    auto questInView = [&] {
        const std::string log = Log();
        const size_t at = log.rfind("KryDev -> crosscut quest 0 at ");
        int l = 0, t = 0, r = 0, b = 0;
        return at != std::string::npos &&
               std::sscanf(log.c_str() + at, "KryDev -> crosscut quest 0 at %d %d %d %d", &l, &t, &r, &b) == 4 &&
               t >= 100 && b <= 1000;
    };
    for (int press = 0; press < 10 && !questInView(); ++press) {
        Tool(display, "windowfocus --sync " + window2 + " keydown Home");
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        Tool(display, "keyup Home");
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    }
    ASSERT_TRUE(questInView()) << Log().substr(start);
    Settle();
    KeepPicture(Still(display, window2), "mastered_quest_page");
    const size_t asked = Mark();
    ASSERT_TRUE(ClickReportedUntil(display, again, asked, "KryDev -> crosscut quest 0 at ",
                                   "KryDev -> quest master tier 2 at "))
        << Log().substr(asked);
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    KeepPicture(Still(display, window2), "quest_master_frame");
    EXPECT_EQ(Log().find("KryDev -> quest master tier 3 at ", asked), std::string::npos) << "tier 3 is locked";
    ASSERT_TRUE(ClickReportedUntil(display, again, asked, "KryDev -> quest master tier 2 at ",
                                   "KryCrosscutScreen -> quest 0 at tier 2 taken for 1 golden keys, 1 left"))
        << Log().substr(asked);
    const size_t taken = Mark();
    ASSERT_TRUE(GoOnIntoTheLevel(display, again, taken)) << Log().substr(taken);
    size_t entered = taken;
    ASSERT_TRUE(WaitForSteps(again, {"KryDungeon -> first frame drawn"}, entered, 60000)) << Log().substr(taken);
    std::this_thread::sleep_for(std::chrono::milliseconds(3000));
    KeepPicture(Still(display, window2), "mastered_quest_level");
    EXPECT_EQ(Stop(again, SIGTERM), 0);
}

// The cook's kitchen lies behind his larder: entering his level, the camera
// tours to him and to the larder's door, which slams shut.
TEST_F(CrosscutQuest, TheCooksLockdownLocksHisLarder) {
    VekTest::VirtualDisplay display("1280x800x24");
    if (!display.Started()) GTEST_SKIP() << "needs Xvfb, xwininfo, xdotool and xwd";
    const pid_t pid = StartToMenu(display, {{"KRY_DEV_QUEST", "0"}, {"KRY_DEV_REPORT", "1"}});
    const std::string window = display.WaitForWindow("Kryvane", 10000);
    ASSERT_FALSE(window.empty());
    SkipOpening(display, pid, window);
    if (HasFatalFailure()) return;
    const size_t before = Mark();
    ASSERT_NE(EnterLevel(display, pid, "LumGameIntroPlayer -> starting kry"), std::string::npos)
        << Log().substr(before);
    const size_t entered = Mark();
    ASSERT_TRUE(WaitForLog(pid, "VEK::Root->File Opened: sound_kry\\grate_close.ogg", 30000, entered))
        << Log().substr(entered);
    KeepPicture(display.Capture(window), "cook_larder_locked");
    EXPECT_EQ(Log().find("Door controller failed to locate doors", before), std::string::npos);
    EXPECT_EQ(Stop(pid, SIGTERM), 0);
}

TEST_F(CrosscutQuest, ADeathInAMasteredQuestAsksForTheWayOn) {
    VekTest::VirtualDisplay display("1280x800x24");
    if (!display.Started()) GTEST_SKIP() << "needs Xvfb, xwininfo, xdotool and xwd";
    const pid_t pid =
        StartToMenu(display, {{"KRY_DEV_QUEST", "0:2"}, {"KRY_DEV_DIE_AFTER", "3"}, {"KRY_DEV_REPORT", "1"}});
    const std::string window = display.WaitForWindow("Kryvane", 10000);
    ASSERT_FALSE(window.empty());
    SkipOpening(display, pid, window);
    if (HasFatalFailure()) return;
    const size_t before = Mark();
    ASSERT_NE(EnterLevel(display, pid, "LumGameIntroPlayer -> starting kry"), std::string::npos);
    ASSERT_TRUE(WaitForLog(pid, "KryGuiDeathScreen -> the hero died", 30000, before)) << Log().substr(before);
    const size_t died = Mark();
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    ASSERT_TRUE(PressUntil(display, window, "space", pid, "KryQuestDeathFrame -> 0 golden keys, a retry costs 1", died))
        << Log().substr(died);
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    KeepPicture(Still(display, window), "quest_death_frame");
    // Back to town: the frame's left button, centred on the screen at y 100.
    const size_t asked = Mark();
    for (int i = 0; i < 10 && !WaitForLog(pid, "KryQuestDeathFrame -> back to the town", 500, asked); ++i) {
        MoveTo(display, WindowPixel(660 + 165), WindowPixel(100 + 265));
        Settle();
        Tool(display, "click 1");
    }
    ASSERT_TRUE(WaitForLog(pid, "KryQuestDeathFrame -> back to the town", 2000, asked)) << Log().substr(asked);
    EXPECT_EQ(Log().find("KryQuestDeathFrame -> the quest again", asked), std::string::npos);
    EXPECT_EQ(Stop(pid, SIGTERM), 0);
}

TEST_F(CrosscutQuest, HellsQuestDoneTheWayDownPlaysTheOutroAndThenTheSummary) {
    VekTest::VirtualDisplay display("1280x800x24");
    if (!display.Started()) GTEST_SKIP() << "needs Xvfb, xwininfo, xdotool and xwd";
    pid_t pid = -1;
    size_t mark = 0;
    const std::string window = StartOnTheCrosscut(
        display,
        {{"KRY_DEV_CROSSCUT", "1"}, {"KRY_DEV_REPORT", "1"}, {"KRY_DEV_QUEST", "2"}, {"KRY_DEV_QUEST_DONE", "1"}}, pid,
        mark);
    ASSERT_FALSE(window.empty());
    size_t from = 0;
    ASSERT_TRUE(WaitForSteps(pid,
                             {"KRY_DEV_QUEST: the first game is ", "KRY_DEV_QUEST_DONE: the quest game's ",
                              "KryDev -> crosscut go down at "},
                             from, 30000))
        << Log();
    // The way down: the outro's film with its subtitles, which the first
    // quest level cannot skip.
    const size_t down = Mark();
    ASSERT_TRUE(ClickReportedUntil(display, pid, down, "KryDev -> crosscut go down at ", "KryOutro -> the film plays"))
        << Log().substr(down);
    std::this_thread::sleep_for(std::chrono::milliseconds(6000));
    KeepPicture(display.Capture(window), "outro");
    ASSERT_TRUE(WaitForLog(pid, "KrySummaryFrame -> the run's summary opens", 240000, down)) << Log().substr(down);
    EXPECT_EQ(
        Log().find("KrySummaryFrame -> the run's summary opens", down) > Log().find("KryOutro -> the film plays", down),
        true)
        << "the summary after the film";
    ASSERT_TRUE(GoDownFromTheCrosscut(display, pid, down, [&](const char* what) {
        KeepPicture(Still(display, window), std::string("outro_then_") + what);
    })) << Log().substr(down);
    EXPECT_EQ(Stop(pid, SIGTERM), 0);
}

}  // namespace
