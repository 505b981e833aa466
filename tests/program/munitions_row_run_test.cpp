// The munitions row in the program: a rogue with two arrow cards in his bar
// loads them with the slot keys, their icons grow in above the lower bar,
// the one under the pointer shows its tooltip and a click on it selects it.
// With "VEK_PROGRAM_SHOTS" naming a folder, the pictures are kept there.

#include "tests/program/level_driver.h"

#include <gtest/gtest.h>

namespace {

class MunitionsRowRun : public VekTest::LevelDriver {};

TEST_F(MunitionsRowRun, TheLoadedArrowsShowTheirIconsAndAClickSelectsOne) {
    VekTest::VirtualDisplay display("1280x800x24");
    if (!display.Started()) GTEST_SKIP() << "needs Xvfb, xwininfo, xdotool and xwd";
    // Cards 16 and 26 are two of the rogue's arrow cards (kinds 0 and 2).
    const pid_t pid = StartToMenu(
        display,
        {{"KRY_DEV_REPORT", "1"}, {"KRY_DEV_CLASS", "1"}, {"KRY_DEV_CARDS", "16,26"}, {"KRY_DEV_MANA", "300"}});
    const std::string window = display.WaitForWindow("Kryvane", 10000);
    ASSERT_FALSE(window.empty());
    SkipOpening(display, pid, window);
    if (HasFatalFailure()) return;
    size_t mark = EnterLevel(display, pid, "LumGameIntroPlayer -> starting kry (intro over)");
    ASSERT_NE(mark, std::string::npos);
    ASSERT_TRUE(WaitForSight(
                    pid, mark, [](const VekTest::Sight&) { return true; }, 30000)
                    .m_Valid);

    ASSERT_TRUE(PressUntil(display, window, "1", pid, "KryGuiSpecialArrows -> munition 0 shows", mark))
        << Log().substr(mark);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ASSERT_TRUE(PressUntil(display, window, "2", pid, "KryGuiSpecialArrows -> munition 2 shows", mark))
        << Log().substr(mark);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    KeepPicture(display.Capture(window), "munitions_01_row");

    // The row stands at 1200 - 236 of the 1920-wide logical screen, its two
    // 48-pixel icons 68 apart around the middle: the second is the poison's.
    mark = Mark();
    MoveTo(display, WindowPixel(960 + 34), WindowPixel(1200 - 236));
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    KeepPicture(display.Capture(window), "munitions_02_tooltip");
    ASSERT_TRUE(ClickUntil(display, pid, {WindowPixel(960 + 34), WindowPixel(1200 - 236)},
                           "KryGuiSpecialArrows -> munition 2 selected", mark))
        << Log().substr(mark);
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    KeepPicture(display.Capture(window), "munitions_03_selected");
    EXPECT_EQ(Log().find("This munition doesn't belong to the character!"), std::string::npos);
    EXPECT_EQ(Stop(pid, SIGTERM), 0);
}

}  // namespace
