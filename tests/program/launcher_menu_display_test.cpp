// The launcher's main menu in a real window on a virtual display, with the
// content set the build made and no sound card, at the start after the one
// that asked for the language: the player skips the opening
// by holding a key, opens and closes the side menu with the avatar button and
// Escape, starts the game from the pedestal, watches its intro film, is in
// the hero's first level and leaves the game through the pause menu that
// Escape opens, and starts it again; the launcher comes back each time.

#include "tests/program/launcher_driver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <memory>
#include <string>
#include <thread>

namespace {

using VekTest::kDriverHeight;
using VekTest::kDriverWidth;
using Rect = VekTest::ScreenRect;

// The avatar button: 80 pixels in from the right and above the bottom of the
// 16:9 picture band (on screens wider than 4:3); the picture spans the 50
// pixels right of and below that point.
Rect AvatarButton() {
    const int bar = (kDriverHeight - kDriverWidth * 9 / 16) / 2;
    const int x = kDriverWidth - 80, y = kDriverHeight - bar - 80;
    return {x, y, x + 50, y + 50};
}

using LauncherMenuDisplay = VekTest::LauncherDriver;

TEST_F(LauncherMenuDisplay, OpeningSideMenuIntroAndBack) {
    VekTest::VirtualDisplay display("1280x800x24");
    if (!display.Started()) GTEST_SKIP() << "needs Xvfb, xwininfo, xdotool and xwd";
    // The first start asks for the language; stopped there, the next one
    // goes on to the menu. A key held half a second skips its opening:
    // everything shows at once.
    // The way through the crosscut reads its chambers from the level's report.
    const pid_t pid = StartToMenu(display, {{"KRY_DEV_REPORT", "1"}});
    const std::string window = display.WaitForWindow("Kryvane", 15000);
    ASSERT_FALSE(window.empty());
    SkipOpening(display, pid, window);
    if (HasFatalFailure()) return;

    // The pedestal and the avatar button on screen, once the black veil
    // has lifted, drawn from our textures.
    const Rect pedestal = VekTest::PedestalBox(), avatar = AvatarButton();
    VekTest::VirtualDisplay::Picture picture;
    for (int waited = 0; waited < 15000; waited += 100) {
        picture = display.Capture(window);
        if (picture.m_Width &&
            picture.LitShare(pedestal.m_Left, pedestal.m_Top, pedestal.m_Right, pedestal.m_Bottom) > 0.9)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_EQ(picture.m_Width, kDriverWidth);
    ASSERT_EQ(picture.m_Height, kDriverHeight);
    EXPECT_GT(picture.LitShare(pedestal.m_Left, pedestal.m_Top, pedestal.m_Right, pedestal.m_Bottom), 0.9);
    EXPECT_GT(picture.LitShare(avatar.m_Left, avatar.m_Top, avatar.m_Right, avatar.m_Bottom), 0.5);
    const std::string startup = Log();
    for (const char* line : {"File Opened: textures\\pedestals.tex", "File Opened: textures\\lum_logo.tex",
                             "File Opened: textures\\launcher_gui.tex", "Loaded TTF font with"})
        EXPECT_NE(startup.find(line), std::string::npos) << line;
    for (const char* line : {"Failed to load texture", "is not a font", "String not found:"})
        EXPECT_EQ(startup.find(line), std::string::npos) << line;

    // A click on the avatar button opens the side menu; Escape closes it.
    size_t mark = Mark();
    ASSERT_TRUE(
        Tool(display, "mousemove " + std::to_string(avatar.CenterX()) + " " + std::to_string(avatar.CenterY())));
    Settle();
    ASSERT_TRUE(Tool(display, "click 1"));
    ASSERT_TRUE(WaitForLog(pid, "LumWindowMenu -> opened", 15000, mark)) << Log().substr(mark);
    mark = Mark();
    ASSERT_TRUE(PressUntil(display, window, "Escape", pid, "LumWindowMenu -> closed", mark)) << Log().substr(mark);

    // One click selects the pedestal (the side menu left none selected), the
    // next plays the intro: the film runs out, the game loads behind its
    // loading screen and enters the hero's level; the pause menu hands back, and the
    // menu comes back "from game" with the launcher's packages loaded again.
    auto playAndLeave = [&](const char* start) {
        mark = EnterLevel(display, pid, start);
        ASSERT_NE(mark, std::string::npos);
        const std::string game = Log().substr(mark);
        for (const char* line :
             {"Could not open file", "Neither folder nor pack found", "String not found:", "Not all packs loaded"})
            EXPECT_EQ(game.find(line), std::string::npos) << line << "\n" << game;
        LeaveLevel(display, pid, window, mark);
    };
    playAndLeave("LumGameIntroPlayer -> starting kry (intro over)");
    ASSERT_NE(Log().find("LumGameIntroPlayer -> intro of kry started (film)"), std::string::npos);
    // The profile has played the game now: the second start has no intro.
    playAndLeave("LumGameIntroPlayer -> starting kry (no intro)");

    EXPECT_EQ(Stop(pid, SIGTERM), 0);
    EXPECT_EQ(Log().find("Invalid storage access"), std::string::npos);
}

// The display going away while the hero is in the level ends the program
// there, saying why, with nothing touched after its end.
TEST_F(LauncherMenuDisplay, DisplayLostInTheLevel) {
    auto display = std::make_unique<VekTest::VirtualDisplay>("1280x800x24");
    if (!display->Started()) GTEST_SKIP() << "needs Xvfb, xwininfo, xdotool and xwd";
    m_Console = m_Dir.Path() / "console.txt";
    const pid_t pid = StartToMenu(*display, {{"KRY_DEV_REPORT", "1"}});
    const std::string window = display->WaitForWindow("Kryvane", 15000);
    ASSERT_FALSE(window.empty());
    SkipOpening(*display, pid, window);
    if (HasFatalFailure()) return;
    ASSERT_NE(EnterLevel(*display, pid, "LumGameIntroPlayer -> starting kry (intro over)"), std::string::npos);

    display.reset();
    EXPECT_EQ(Wait(pid), 1);
    const std::string console = VekTest::ReadFileBytes(m_Console);
    EXPECT_EQ(console.find("Sanitizer"), std::string::npos) << console;
    EXPECT_NE(Log().find("The connection to the display is lost: the program ends"), std::string::npos);
}

}  // namespace
