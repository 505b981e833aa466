// The launcher's main menu in a real window on a virtual display, with the
// content set the build made and no sound card, at the start after the one
// that asked for the language: the player skips the opening
// by holding a key, opens and closes the side menu with the avatar button and
// Escape, starts the game from the pedestal, watches its intro film, is in
// the hero's first level and leaves the game with Escape, and starts it
// again; the launcher comes back each time.

#include "tests/program/program_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <thread>

namespace {

// The virtual screen, which the launcher's window fills on a first run.
constexpr int kWidth = 1280, kHeight = 800;

struct Rect {
    int m_Left, m_Top, m_Right, m_Bottom;
    int CenterX() const { return (m_Left + m_Right) / 2; }
    int CenterY() const { return (m_Top + m_Bottom) / 2; }
};

// The pedestal's hit box, given in the 1920x1080 reference space, in window
// pixels: scaled to the window's width, the reference height centred.
Rect PedestalBox() {
    const double scale = kWidth / 1920.0;
    const double offsetY = (kHeight / scale - 1080.0) / 2;
    auto x = [&](double v) { return int(v * scale); };
    auto y = [&](double v) { return int((v + offsetY) * scale); };
    return {x(653), y(307), x(855), y(888)};
}

// The avatar button: 80 pixels in from the right and above the bottom of the
// 16:9 picture band (on screens wider than 4:3); the picture spans the 50
// pixels right of and below that point.
Rect AvatarButton() {
    const int bar = (kHeight - kWidth * 9 / 16) / 2;
    const int x = kWidth - 80, y = kHeight - bar - 80;
    return {x, y, x + 50, y + 50};
}

class LauncherMenuDisplay : public VekTest::ProgramProcess {
protected:
    void SetUp() override {
        ProgramProcess::SetUp();
        UseBuiltContent();
        // The feedback agreement was answered (declined), so the start-up
        // does not wait for the player in its window.
        std::ofstream(m_Dir.Path() / "bin" / "nofeedback.txt").flush();
        // The side menu's online check asks a closed port of this machine.
        m_Dir.Write("bin/registry.xml",
                    "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<Lumhaven><web>"
                    "<website val=\"http://127.0.0.1:9/\" /></web></Lumhaven>\n");
    }
    // Runs an xdotool command on the display; true when it succeeded.
    bool Tool(const VekTest::VirtualDisplay& display, const std::string& arguments) {
        return display.Run("xdotool " + arguments + " >/dev/null 2>&1") == 0;
    }
    // The position where the log ends now: what follows is new.
    size_t Mark() const { return Log().size(); }
    static void Settle() { std::this_thread::sleep_for(std::chrono::milliseconds(250)); }
};

TEST_F(LauncherMenuDisplay, OpeningSideMenuIntroAndBack) {
    VekTest::VirtualDisplay display("1280x800x24");
    if (!display.Started()) GTEST_SKIP() << "needs Xvfb, xwininfo, xdotool and xwd";
    // The first start asks for the language; stopped there, the next one
    // goes on to the menu.
    const pid_t first = Start();
    ASSERT_TRUE(WaitForLog(first, "File Opened: frames\\select_language.proto_frm", 40000)) << Log();
    Stop(first, SIGTERM);

    const pid_t pid = Start({{"DISPLAY", display.Name()}, {"SDL_VIDEODRIVER", ""}, {"ALSOFT_DRIVERS", "null"}});

    // After the logo screens and the loader, the menu's opening.
    ASSERT_TRUE(WaitForLog(pid, "LumMainMenu -> Menu (from game 0", 40000)) << Log();
    const std::string window = display.WaitForWindow("Kryvane", 5000);
    ASSERT_FALSE(window.empty());

    // A key held half a second skips it: everything shows at once.
    size_t mark = Mark();
    ASSERT_TRUE(Tool(display, "windowfocus --sync " + window + " keydown space"));
    const bool shown = WaitForLog(pid, "LumMainMenu -> everything shown", 10000, mark);
    Tool(display, "keyup space");
    ASSERT_TRUE(shown) << Log().substr(mark);
    // The menu then thanks the supporter; Escape puts that window away.
    ASSERT_TRUE(WaitForLog(pid, "File Opened: frames\\supporter_acknowledgement.proto_frm", 10000, mark))
        << Log().substr(mark);
    // Once it has come in, and until it has gone.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ASSERT_TRUE(Tool(display, "windowfocus --sync " + window + " keydown Escape"));
    Settle();
    ASSERT_TRUE(Tool(display, "keyup Escape"));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));

    // The pedestal and the avatar button on screen, once the black veil
    // has lifted, drawn from our textures.
    const Rect pedestal = PedestalBox(), avatar = AvatarButton();
    VekTest::VirtualDisplay::Picture picture;
    for (int waited = 0; waited < 5000; waited += 100) {
        picture = display.Capture(window);
        if (picture.m_Width &&
            picture.LitShare(pedestal.m_Left, pedestal.m_Top, pedestal.m_Right, pedestal.m_Bottom) > 0.9)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_EQ(picture.m_Width, kWidth);
    ASSERT_EQ(picture.m_Height, kHeight);
    EXPECT_GT(picture.LitShare(pedestal.m_Left, pedestal.m_Top, pedestal.m_Right, pedestal.m_Bottom), 0.9);
    EXPECT_GT(picture.LitShare(avatar.m_Left, avatar.m_Top, avatar.m_Right, avatar.m_Bottom), 0.5);
    const std::string startup = Log();
    for (const char* line : {"File Opened: textures\\pedestals.tex", "File Opened: textures\\lum_logo.tex",
                             "File Opened: textures\\launcher_gui.tex", "Loaded TTF font with"})
        EXPECT_NE(startup.find(line), std::string::npos) << line;
    for (const char* line : {"Failed to load texture", "is not a font", "String not found:"})
        EXPECT_EQ(startup.find(line), std::string::npos) << line;

    // A click on the avatar button opens the side menu; Escape closes it.
    mark = Mark();
    ASSERT_TRUE(
        Tool(display, "mousemove " + std::to_string(avatar.CenterX()) + " " + std::to_string(avatar.CenterY())));
    Settle();
    ASSERT_TRUE(Tool(display, "click 1"));
    ASSERT_TRUE(WaitForLog(pid, "LumWindowMenu -> opened", 5000, mark)) << Log().substr(mark);
    mark = Mark();
    ASSERT_TRUE(Tool(display, "key Escape"));
    ASSERT_TRUE(WaitForLog(pid, "LumWindowMenu -> closed", 5000, mark)) << Log().substr(mark);

    // One click selects the pedestal (the side menu left none selected), the
    // next plays the intro: the film runs out, the game loads behind its
    // loading screen and enters the hero's level; Escape hands back, and the
    // menu comes back "from game" with the launcher's packages loaded again.
    auto playAndLeave = [&](const char* start) {
        // The menu's pedestal takes clicks once it has come in.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        mark = Mark();
        ASSERT_TRUE(Tool(display, "mousemove " + std::to_string(pedestal.CenterX()) + " " +
                                      std::to_string(pedestal.CenterY())));
        Settle();
        ASSERT_TRUE(Tool(display, "click 1"));
        Settle();
        ASSERT_TRUE(Tool(display, "click 1"));
        // The level takes keys once it has unfolded.
        for (const char* step : {start, " >> KRY LOADER COMPLETE <<", "KryFlexiLevel::EnterGame() -> Scope opened",
                                 "KryDungeon::NotifyStartGame -> Scope closed",
                                 "KryDungeonBase::CleanupUnfoldEffect() -> Scope closed"}) {
            ASSERT_TRUE(WaitForLog(pid, step, 15000, mark)) << step << "\n" << Log().substr(mark);
            mark = Log().find(step, mark);
        }
        const std::string game = Log().substr(mark);
        for (const char* line :
             {"Could not open file", "Neither folder nor pack found", "String not found:", "Not all packs loaded"})
            EXPECT_EQ(game.find(line), std::string::npos) << line << "\n" << game;
        Settle();
        ASSERT_TRUE(Tool(display, "windowfocus --sync " + window + " key Escape"));
        for (const char* step : {"KryGUILayer -> Escape", "LumMainMenu::GainControl()",
                                 "Root::LoadPackage(launcher.pac) -> Pack added",
                                 "LumMainMenu -> MainMenu (from game 1", "LumMainMenu -> everything shown"}) {
            ASSERT_TRUE(WaitForLog(pid, step, 15000, mark)) << step << "\n" << Log().substr(mark);
            mark = Log().find(step, mark);
        }
        // The menu thanks the supporter again; Escape puts that window away.
        ASSERT_TRUE(WaitForLog(pid, "File Opened: frames\\supporter_acknowledgement.proto_frm", 10000, mark))
            << Log().substr(mark);
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        ASSERT_TRUE(Tool(display, "windowfocus --sync " + window + " keydown Escape"));
        Settle();
        ASSERT_TRUE(Tool(display, "keyup Escape"));
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    };
    mark = Mark();
    playAndLeave("LumGameIntroPlayer -> starting kry (intro over)");
    ASSERT_NE(Log().find("LumGameIntroPlayer -> intro of kry started (film)"), std::string::npos);
    // The profile has played the game now: the second start has no intro.
    playAndLeave("LumGameIntroPlayer -> starting kry (no intro)");

    EXPECT_EQ(Stop(pid, SIGTERM), 0);
    EXPECT_EQ(Log().find("Invalid storage access"), std::string::npos);
}

}  // namespace
