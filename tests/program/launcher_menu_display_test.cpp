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
#include <algorithm>
#include <fstream>
#include <memory>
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
    // Waits for each text in turn, each after the one before; true when all came.
    bool WaitForSteps(pid_t pid, std::initializer_list<const char*> steps, size_t& mark) {
        for (const char* step : steps) {
            if (!WaitForLog(pid, step, 30000, mark)) {
                ADD_FAILURE() << step << "\n" << Log().substr(std::min(mark, Log().size()));
                return false;
            }
            const size_t at = Log().find(step, mark);
            if (at != std::string::npos) mark = at;
        }
        return true;
    }
    // Starts the program on the display as at the start after the one that
    // asked for the language, and waits for its menu's opening.
    pid_t StartToMenu(const VekTest::VirtualDisplay& display) {
        const pid_t first = Start();
        EXPECT_TRUE(WaitForLog(first, "File Opened: frames\\select_language.proto_frm", 40000)) << Log();
        Stop(first, SIGTERM);
        const pid_t pid =
            Start({{"DISPLAY", display.Name()}, {"SDL_VIDEODRIVER", ""}, {"ALSOFT_DRIVERS", "null"}});
        EXPECT_TRUE(WaitForLog(pid, "LumMainMenu -> Menu (from game 0", 40000)) << Log();
        return pid;
    }
    // Holds a key to skip the opening, and puts the supporter's thanks away.
    void SkipOpening(const VekTest::VirtualDisplay& display, pid_t pid, const std::string& window) {
        size_t mark = Mark();
        ASSERT_TRUE(Tool(display, "windowfocus --sync " + window + " keydown space"));
        const bool shown = WaitForLog(pid, "LumMainMenu -> everything shown", 20000, mark);
        Tool(display, "keyup space");
        ASSERT_TRUE(shown) << Log().substr(mark);
        PutThanksAway(display, pid, window, mark);
    }
    // Presses the key (held a little, as a player does) until the log shows
    // the text after the offset: a press a slow program did not take is
    // given again. True when the text showed.
    bool PressUntil(const VekTest::VirtualDisplay& display, const std::string& window, const char* key, pid_t pid,
                    const char* text, size_t mark) {
        for (int press = 0; press < 4; ++press) {
            if (!Tool(display, "windowfocus --sync " + window + " keydown " + key)) return false;
            const bool early = WaitForLog(pid, text, 300, mark);
            Tool(display, std::string("keyup ") + key);
            if (early || WaitForLog(pid, text, 5000, mark)) return true;
        }
        return false;
    }
    // The menu thanks the supporter; Escape puts that window away once it
    // has come in.
    void PutThanksAway(const VekTest::VirtualDisplay& display, pid_t pid, const std::string& window, size_t mark) {
        ASSERT_TRUE(WaitForLog(pid, "File Opened: frames\\supporter_acknowledgement.proto_frm", 15000, mark))
            << Log().substr(mark);
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        ASSERT_TRUE(PressUntil(display, window, "Escape", pid, "LumWindowSupporterAcknowledgement -> closed", mark))
            << Log().substr(mark);
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    }
    // One click selects the pedestal, the next starts the game (clicks that
    // a slow menu did not take yet are given again); waits until the hero's
    // level has unfolded. The log's offset after it, or npos.
    size_t EnterLevel(const VekTest::VirtualDisplay& display, pid_t pid, const char* start) {
        const Rect pedestal = PedestalBox();
        // The menu's pedestal takes clicks once it has come in.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        size_t mark = Mark();
        if (!Tool(display, "mousemove " + std::to_string(pedestal.CenterX()) + " " +
                               std::to_string(pedestal.CenterY())))
            return std::string::npos;
        Settle();
        for (int click = 0; click < 8 && !WaitForLog(pid, "LumGameIntroPlayer -> ", 2000, mark); ++click)
            Tool(display, "click 1");
        // The level takes keys once it has unfolded.
        if (!WaitForSteps(pid,
                          {start, " >> KRY LOADER COMPLETE <<", "KryFlexiLevel::EnterGame() -> Scope opened",
                           "KryDungeon::NotifyStartGame -> Scope closed",
                           "KryDungeonBase::CleanupUnfoldEffect() -> Scope closed"},
                          mark))
            return std::string::npos;
        return mark;
    }
};

TEST_F(LauncherMenuDisplay, OpeningSideMenuIntroAndBack) {
    VekTest::VirtualDisplay display("1280x800x24");
    if (!display.Started()) GTEST_SKIP() << "needs Xvfb, xwininfo, xdotool and xwd";
    // The first start asks for the language; stopped there, the next one
    // goes on to the menu. A key held half a second skips its opening:
    // everything shows at once.
    const pid_t pid = StartToMenu(display);
    const std::string window = display.WaitForWindow("Kryvane", 15000);
    ASSERT_FALSE(window.empty());
    SkipOpening(display, pid, window);
    if (HasFatalFailure()) return;

    // The pedestal and the avatar button on screen, once the black veil
    // has lifted, drawn from our textures.
    const Rect pedestal = PedestalBox(), avatar = AvatarButton();
    VekTest::VirtualDisplay::Picture picture;
    for (int waited = 0; waited < 15000; waited += 100) {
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
    // loading screen and enters the hero's level; Escape hands back, and the
    // menu comes back "from game" with the launcher's packages loaded again.
    auto playAndLeave = [&](const char* start) {
        mark = EnterLevel(display, pid, start);
        ASSERT_NE(mark, std::string::npos);
        const std::string game = Log().substr(mark);
        for (const char* line :
             {"Could not open file", "Neither folder nor pack found", "String not found:", "Not all packs loaded"})
            EXPECT_EQ(game.find(line), std::string::npos) << line << "\n" << game;
        Settle();
        ASSERT_TRUE(PressUntil(display, window, "Escape", pid, "KryGUILayer -> Escape", mark)) << Log().substr(mark);
        ASSERT_TRUE(WaitForSteps(pid,
                                 {"KryGUILayer -> Escape", "LumMainMenu::GainControl()",
                                  "Root::LoadPackage(launcher.pac) -> Pack added",
                                  "LumMainMenu -> MainMenu (from game 1", "LumMainMenu -> everything shown"},
                                 mark));
        PutThanksAway(display, pid, window, mark);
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
    const pid_t pid = StartToMenu(*display);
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
