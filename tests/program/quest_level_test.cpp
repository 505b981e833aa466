// A quest's level played to its end in the program, in a real window on a
// virtual display: the maze's quest, whose level ends in the cook's
// kitchen. A strong hero started by the kitchen's stairs waits out a
// carrot of the cook's, fells him, watches the finale break the stairs'
// padlock and takes them; back on the crosscut the quest's completion
// scrolls the screen back up to the town, which cheers. With
// "VEK_PROGRAM_SHOTS" naming a folder, the pictures are kept there.

#include "tests/program/level_driver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>

namespace {

class QuestLevel : public VekTest::LevelDriver {
protected:
    // Strikes at the nearest monster (one in reach first) until the log
    // shows the text after the offset, at most timeoutMs; true when it did.
    bool StrikeUntil(const VekTest::VirtualDisplay& display, pid_t pid, const char* text, size_t from, int timeoutMs) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < end) {
            if (WaitForLog(pid, text, 10, from)) return true;
            const VekTest::Sight s = WaitForSight(
                pid, Mark(), [](const VekTest::Sight&) { return true; }, 2000);
            VekTest::Point m;
            if (!s.m_InReach.empty())
                ClickAt(display, pid, s.m_InReach.front());
            else if (s.NearestMonster(&m) < 1e9)
                ClickAt(display, pid, m);
        }
        return WaitForLog(pid, text, 10, from);
    }
};

TEST_F(QuestLevel, TheCookFallsHisStairsOpenAndTheQuestsCompletionLeadsToTheTown) {
    VekTest::VirtualDisplay display("1280x800x24");
    if (!display.Started()) GTEST_SKIP() << "needs Xvfb, xwininfo, xdotool and xwd";
    const pid_t pid = StartToMenu(display, {{"KRY_DEV_QUEST", "0"},
                                            {"KRY_DEV_REPORT", "1"},
                                            {"KRY_DEV_HERO_LEVEL", "30"},
                                            {"KRY_DEV_HEALTH", "999"},
                                            {"KRY_DEV_AT_EXIT", "1"}});
    const std::string window = display.WaitForWindow("Kryvane", 10000);
    ASSERT_FALSE(window.empty());
    SkipOpening(display, pid, window);
    if (HasFatalFailure()) return;
    const size_t before = Mark();
    ASSERT_NE(EnterLevel(display, pid, "LumGameIntroPlayer -> starting kry"), std::string::npos)
        << Log().substr(before);
    size_t fight = before;
    ASSERT_TRUE(
        WaitForSteps(pid, {"sound_kry\\grate_close.ogg", "KryGUIBossBarMgr -> a bar for the boss"}, fight, 40000))
        << Log().substr(before);
    // The cook's carrot flies into one of his pots, which bursts.
    const size_t felling = fight;
    const bool carrot = WaitForLog(pid, "File Opened: effects\\cook_pot_exp.vek", 45000, fight);
    Shot(display, window, "cook_carrot");
    EXPECT_TRUE(carrot) << "the cook cast no carrot";
    ASSERT_TRUE(StrikeUntil(display, pid, "sound_kry\\jingle_quest_boss.ogg", felling, 90000)) << Log().substr(felling);
    std::this_thread::sleep_for(std::chrono::milliseconds(4000));
    Shot(display, window, "cook_finale");
    ASSERT_TRUE(WaitForLog(pid, "KryCharacter::QuestBossKilledNotify(-1)", 40000, felling)) << Log().substr(felling);
    EXPECT_EQ(Log().find("Quest Boss Death: No monster!", felling), std::string::npos);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    Shot(display, window, "cook_stairs_open");

    // The stairs' padlock broken, the stairs lead out to the crosscut.
    const size_t out = Mark();
    const VekTest::Sight now = WaitForSight(
        pid, out, [](const VekTest::Sight& s) { return s.ExitInView(); }, 5000);
    std::string why;
    ASSERT_TRUE(TakeTheStairs(display, pid, out, now, why)) << why << "\n" << Log().substr(out);
    size_t back = out;
    ASSERT_TRUE(WaitForSteps(pid, {"KryCrosscutScreen -> back up to the town"}, back, 60000)) << Log().substr(out);
    Shot(display, window, "quest_completed_crosscut");
    ASSERT_TRUE(WaitForLog(pid, "KryTownClassic -> the town cheers", 20000, out)) << Log().substr(out);
    std::this_thread::sleep_for(std::chrono::milliseconds(3000));
    Shot(display, window, "quest_completed_town");
    EXPECT_EQ(Stop(pid, SIGTERM), 0);
}

}  // namespace
