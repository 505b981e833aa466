// The stats window in the program: in a level the character key (U) opens
// it on its basic tab, a click on the expert tab shows the statistics, and
// the key closes it again; then the pause menu's options lead to the
// controls window. With "VEK_PROGRAM_SHOTS" naming a folder, the pictures
// are kept there.

#include "tests/program/level_driver.h"

#include <gtest/gtest.h>

namespace {

using VekTest::kDriverWidth;

class StatsWindowRun : public VekTest::LevelDriver {
protected:
    // A point of the 1920-wide logical screen in window pixels.
    static std::pair<int, int> Logical(double x, double y) {
        const double scale = kDriverWidth / 1920.0;
        return {int(x * scale), int(y * scale)};
    }
};

TEST_F(StatsWindowRun, TheCharacterKeyOpensItTheExpertTabShowsTheStatisticsAndTheOptionsLeadToTheControls) {
    VekTest::VirtualDisplay display("1280x800x24");
    if (!display.Started()) GTEST_SKIP() << "needs Xvfb, xwininfo, xdotool and xwd";
    // The developer's load test rides along: it acts only on Space and Backspace.
    const pid_t pid = StartToMenu(display, {{"KRY_DEV_REPORT", "1"}, {"KRY_DEV_STRESS", "1"}});
    const std::string window = display.WaitForWindow("Kryvane", 10000);
    ASSERT_FALSE(window.empty());
    SkipOpening(display, pid, window);
    if (HasFatalFailure()) return;
    size_t mark = EnterLevel(display, pid, "LumGameIntroPlayer -> starting kry (intro over)");
    ASSERT_NE(mark, std::string::npos);
    ASSERT_TRUE(WaitForSight(
                    pid, mark, [](const VekTest::Sight&) { return true; }, 30000)
                    .m_Valid);

    ASSERT_TRUE(PressUntil(display, window, "u", pid, "KryGUIStatsFrame -> the stats window opens", mark))
        << Log().substr(mark);
    mark = Mark();
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    KeepPicture(display.Capture(window), "stats_01_basic");
    EXPECT_EQ(Log().find("Stats Frame: failed", mark), std::string::npos);

    // The expert tab stands right of the basic one, above the window's content.
    ASSERT_TRUE(ClickUntil(display, pid, Logical(183, 168), "KryGUIStatsFrame -> tab 1", mark)) << Log().substr(mark);
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    KeepPicture(display.Capture(window), "stats_02_expert");
    ASSERT_TRUE(PressUntil(display, window, "u", pid, "KryGUIStatsFrame -> closes", mark)) << Log().substr(mark);

    // The pause menu (420 x 580, centred) has its options second; the
    // options (500 x 478, centred) their controls second too.
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    ASSERT_TRUE(PressUntil(display, window, "Escape", pid, "KryGUILayer -> the in-game menu opens", mark));
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    ASSERT_TRUE(ClickUntil(display, pid, Logical(960, 530), "KryOptionsMenu -> opens", mark)) << Log().substr(mark);
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    ASSERT_TRUE(ClickUntil(display, pid, Logical(960, 535), "KryControlsFrame -> the controls window opens", mark))
        << Log().substr(mark);
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    KeepPicture(display.Capture(window), "stats_03_controls");
    // Its game pad tab, right of the keyboard's.
    ASSERT_TRUE(ClickUntil(display, pid, Logical(817, 270), "KryControlsFrame -> page 1002", mark))
        << Log().substr(mark);
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    KeepPicture(display.Capture(window), "stats_04_controls_pad");
    EXPECT_EQ(Stop(pid, SIGTERM), 0);
}

}  // namespace
