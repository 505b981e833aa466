// The crosscut screen in the program, in a real window on a virtual display:
// a fresh hero of each theme (the developer's settings start his first game
// deep enough in the campaign and lead him, his first level passed, to the
// crosscut screen as its stairs do) sees his game's chambers on the theme's
// page; resting the pointer on a monster of the next chamber brings its
// tooltip; a click on the chamber enters that level. With "VEK_PROGRAM_SHOTS"
// naming a folder, the pictures are kept there.

#include "tests/program/level_driver.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

namespace {

using VekTest::kDriverWidth;

struct Theme {
    const char* m_Name;
    const char* m_Mod;
    const char* m_Tileset;
};

class Crosscut : public VekTest::LevelDriver, public ::testing::WithParamInterface<Theme> {};

TEST_P(Crosscut, TheThemesPageShowsTheChambersTheirTooltipsAndLeadsIntoTheNextLevel) {
    const Theme theme = GetParam();
    VekTest::VirtualDisplay display("1280x800x24");
    if (!display.Started()) GTEST_SKIP() << "needs Xvfb, xwininfo, xdotool and xwd";
    const pid_t pid =
        StartToMenu(display, {{"KRY_DEV_CROSSCUT", "2"}, {"KRY_DEV_REPORT", "1"}, {"KRY_DEV_MOD", theme.m_Mod}});
    const std::string window = display.WaitForWindow("Kryvane", 10000);
    ASSERT_FALSE(window.empty());
    SkipOpening(display, pid, window);
    if (HasFatalFailure()) return;
    size_t mark = 0;
    ASSERT_TRUE(StartAndSetOut(display, pid, "LumGameIntroPlayer -> starting kry (intro over)", mark));
    ASSERT_TRUE(PointerOffTheCrosscut(display));
    ASSERT_TRUE(WaitForSteps(
        pid, {"KRY_DEV_CROSSCUT: setting out leads to the crosscut screen", "KryDev -> crosscut level "}, mark, 60000))
        << Log();
    const std::string game = Log().substr(0, mark);
    EXPECT_NE(game.find(theme.m_Tileset), std::string::npos) << "a first game of " << theme.m_Name;
    // Once faded in, the screen stands still: its latest report holds.
    Still(display, window);
    const size_t shown = Mark();
    ASSERT_TRUE(WaitForLog(pid, "KryDev -> crosscut level ", 5000, shown));
    CrosscutReport report;
    ASSERT_TRUE(LastCrosscutReport(shown, report)) << Log().substr(mark);
    EXPECT_EQ(report.m_Level, 1) << "the second level is the one to enter";
    Settle();
    KeepPicture(Still(display, window), std::string("crosscut_") + theme.m_Name);

    // The pointer resting on the chamber's first monster brings its tooltip.
    ASSERT_GE(report.m_MonsterX, 0) << "the chamber shows its monsters";
    size_t before = Mark();
    ASSERT_TRUE(MoveTo(display, WindowPixel(report.m_MonsterX), WindowPixel(report.m_MonsterY)));
    ASSERT_TRUE(WaitForLog(pid, "KryDev -> crosscut tooltip of monster ", 5000, before)) << Log().substr(before);
    Settle();
    KeepPicture(Still(display, window), std::string("crosscut_") + theme.m_Name + "_tooltip");

    // A click on the chamber's way in enters the level.
    before = Mark();
    ASSERT_TRUE(GoOnIntoTheLevel(display, pid, mark, 1)) << Log().substr(before);
    ASSERT_TRUE(WaitForSteps(pid, {"KryDungeon -> first frame drawn"}, before, 60000)) << Log().substr(before);
    const VekTest::Sight second = WaitForSight(
        pid, before, [](const VekTest::Sight& s) { return s.m_Values.m_Level == "1"; }, 30000);
    EXPECT_EQ(second.m_Values.m_Level, "1") << Log().substr(before);
    EXPECT_EQ(Stop(pid, SIGTERM), 0);
}

INSTANTIATE_TEST_SUITE_P(Themes, Crosscut,
                         ::testing::Values(Theme{"maze", "1", "0_maze"}, Theme{"catacombs", "45", "_cat"},
                                           Theme{"hell", "90", "_hell"}),
                         [](const ::testing::TestParamInfo<Theme>& info) { return std::string(info.param.m_Name); });

}  // namespace
