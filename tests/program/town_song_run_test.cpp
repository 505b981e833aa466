// The town's song in the program, in a real window on a virtual display: a
// fresh hero set out to the crosscut screen goes back up to the town, where
// the song plays (the developer's setting starts it on the first arrival in
// the middle of the town); black bands close in at the top and the bottom as
// the lower bar goes, a key held shows the prompt with its filling ring, and
// at 0.75 s the song is skipped and the town starts anew. With
// "VEK_PROGRAM_SHOTS" naming a folder, the pictures are kept there.

#include "tests/program/level_driver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

namespace {

class TownSongRun : public VekTest::LevelDriver {};

TEST_F(TownSongRun, TheSongsLetterboxComesAndAHeldKeySkipsItWithItsPrompt) {
    VekTest::VirtualDisplay display("1280x800x24");
    if (!display.Started()) GTEST_SKIP() << "needs Xvfb, xwininfo, xdotool and xwd";
    const pid_t pid = StartToMenu(
        display, {{"KRY_DEV_CROSSCUT", "1"}, {"KRY_DEV_REPORT", "1"}, {"KRY_DEV_TOWN_WEATHER", "song,day,dry"}});
    const std::string window = display.WaitForWindow("Kryvane", 10000);
    ASSERT_FALSE(window.empty());
    SkipOpening(display, pid, window);
    if (HasFatalFailure()) return;
    size_t mark = 0;
    ASSERT_TRUE(StartAndSetOut(display, pid, "LumGameIntroPlayer -> starting kry (intro over)", mark));
    ASSERT_TRUE(PointerOffTheCrosscut(display));
    ASSERT_TRUE(WaitForSteps(pid, {"KryDev -> crosscut level "}, mark, 30000)) << Log();
    Still(display, window);
    // Back up to the town by the button at the top of the crosscut.
    size_t from = Mark();
    ASSERT_TRUE(
        ClickUntil(display, pid, {WindowPixel(960), WindowPixel(27)}, "KryCrosscutScreen -> back up to the town", from))
        << Log().substr(from);
    ASSERT_TRUE(WaitForSteps(pid, {"KryTownClassic -> the town song begins"}, from, 30000)) << Log().substr(from);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    KeepPicture(display.Capture(window), "town_song_letterbox");
    // Held, the prompt fills; at 0.75 s the song is skipped.
    const size_t held = Mark();
    ASSERT_TRUE(Tool(display, "windowfocus --sync " + window + " keydown x"));
    std::this_thread::sleep_for(std::chrono::milliseconds(450));
    KeepPicture(display.Capture(window), "town_song_skip_prompt");
    const bool skipped = WaitForLog(pid, "KryTownClassic -> the town song is skipped", 5000, held);
    Tool(display, "keyup x");
    ASSERT_TRUE(skipped) << Log().substr(held);
    EXPECT_NE(Log().find("KryTownClassic::SetCinematicMode(0)", held), std::string::npos);
    EXPECT_EQ(Stop(pid, SIGTERM), 0);
}

}  // namespace
