// A fresh hero's first level with the game's tutorials on (the drives of
// the other program tests go without them): the scroll of the maze's
// tutorial lies where the start room's ways meet, taking it opens the full-screen
// tutorial, the level stands still while it is open, and Escape closes it
// and lets the level go on; the pause menu pages through every full-screen
// tutorial. VEK_PROGRAM_SHOTS keeps the pictures.

#include "tests/program/level_driver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>

namespace {

using VekTest::Point;
using VekTest::Sight;

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

class TutorialRun : public VekTest::LevelDriver {};

TEST_F(TutorialRun, AFreshHeroTakesTheMazesScrollAsHeSetsOutAndReadsItsTutorial) {
    VekTest::VirtualDisplay display("1280x800x24");
    if (!display.Started()) GTEST_SKIP() << "needs Xvfb, xwininfo, xdotool and xwd";
    const pid_t pid = StartToMenu(display, {{"KRY_DEV_REPORT", "1"}, {"KRY_DEV_SEED", "1"}, {"KRY_DEV_TUTORIALS", ""}});
    const std::string window = display.WaitForWindow("Kryvane", 10000);
    ASSERT_FALSE(window.empty());
    SkipOpening(display, pid, window);
    ASSERT_FALSE(HasFatalFailure());
    size_t mark = 0;
    ASSERT_TRUE(StartAndSetOut(display, pid, "LumGameIntroPlayer -> starting kry (intro over)", mark));
    ASSERT_TRUE(PassTheTips(display, pid, mark));
    // The scroll lies where the start room's ways meet: a hero who sets out
    // there takes it as the level opens, else he walks onto it.
    const char* opened = "KryTutorial -> tutorial 105 opens";
    if (!WaitForLog(pid, opened, 15000, mark)) {
        size_t entered = mark;
        ASSERT_TRUE(WaitForSteps(pid, {"KryDungeonBase::CleanupUnfoldEffect() -> Scope closed"}, entered, 60000));
        TakeTheScroll(display, pid, mark, opened, 30000);
    }
    ASSERT_TRUE(WaitForLog(pid, opened, 5000, mark)) << Log().substr(mark);
    // Its second section comes 1.25 s after the first.
    Pause(2500);
    KeepPicture(display.Capture(window), "tutorial_105");
    const size_t closing = Mark();
    ASSERT_TRUE(Tool(display, "windowfocus --sync " + window + " key Escape"));
    size_t on = mark;
    EXPECT_TRUE(WaitForSteps(pid, {"KryDungeonBase::CleanupUnfoldEffect() -> Scope closed"}, on, 20000));
    const Sight after = WaitForSight(
        pid, closing, [](const Sight&) { return true; }, 10000);
    EXPECT_TRUE(after.m_Valid) << "the level did not go on\n" << Log().substr(closing);
    Point p;
    EXPECT_FALSE(after.Find("KryTutorialObj", p)) << "the scroll taken is gone";
    Pause(1000);
    KeepPicture(display.Capture(window), "tutorial_closed");
    EXPECT_EQ(Stop(pid, SIGTERM), 0);
}

// The pause menu's tutorials button opens the first full-screen tutorial and
// its next button pages through the others, 100 to 134, each page reading
// its pictures.
TEST_F(TutorialRun, ThePauseMenuPagesThroughEveryTutorial) {
    VekTest::VirtualDisplay display("1280x800x24");
    if (!display.Started()) GTEST_SKIP() << "needs Xvfb, xwininfo, xdotool and xwd";
    const pid_t pid = StartToMenu(display, {{"KRY_DEV_REPORT", "1"}, {"KRY_DEV_SEED", "1"}});
    const std::string window = display.WaitForWindow("Kryvane", 10000);
    ASSERT_FALSE(window.empty());
    SkipOpening(display, pid, window);
    ASSERT_FALSE(HasFatalFailure());
    size_t mark = EnterLevel(display, pid, "LumGameIntroPlayer -> starting kry (intro over)");
    ASSERT_NE(mark, std::string::npos);
    Pause(1500);
    ASSERT_TRUE(PressUntil(display, window, "Escape", pid, "KryGUILayer -> the in-game menu opens", mark));
    Pause(800);
    // The pause menu (420 x 580) stands centred on the 1920 x 1200 screen,
    // its tutorials button sixth; the pages' next button at the top right.
    ASSERT_TRUE(ClickLogicalUntil(display, pid, 960, 787, "KryTutorial -> tutorial 100 opens", mark))
        << Log().substr(mark);
    for (int id = 100; id <= 134; ++id) {
        Pause(id == 100 ? 2000 : 900);
        KeepPicture(display.Capture(window), "tutorial_page_" + std::to_string(id));
        MoveTo(display, WindowPixel(1500), WindowPixel(103));
        Settle();
        Tool(display, "click 1");
    }
    // Each page read its first section's picture, and nothing went wrong.
    const std::string log = Log();
    for (int id = 100; id <= 134; ++id)
        EXPECT_NE(log.find("File Opened: textures\\tut\\" + std::to_string(id) + "_0.tex", mark), std::string::npos)
            << "tutorial " << id;
    EXPECT_EQ(log.find(" - E. ", mark), std::string::npos) << log.substr(mark);
    EXPECT_EQ(Stop(pid, SIGTERM), 0);
}

}  // namespace
