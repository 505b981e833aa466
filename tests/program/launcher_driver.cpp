#include "tests/program/launcher_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

namespace VekTest {

namespace {

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace

// Given in the 1920x1080 reference space: scaled to the window's width, the
// reference height centred.
ScreenRect PedestalBox() {
    const double scale = kDriverWidth / 1920.0;
    const double offsetY = (kDriverHeight / scale - 1080.0) / 2;
    auto x = [&](double v) { return int(v * scale); };
    auto y = [&](double v) { return int((v + offsetY) * scale); };
    return {x(653), y(307), x(855), y(888)};
}

void LauncherDriver::SetUp() {
    ProgramProcess::SetUp();
    UseBuiltContent();
    // The feedback agreement was answered (declined), so the start-up does
    // not wait for the player in its window.
    std::ofstream(m_Dir.Path() / "bin" / "nofeedback.txt").flush();
    // The side menu's online check asks a closed port of this machine.
    m_Dir.Write("bin/registry.xml",
                "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<Lumhaven><web>"
                "<website val=\"http://127.0.0.1:9/\" /></web></Lumhaven>\n");
}

bool LauncherDriver::Tool(const VirtualDisplay& display, const std::string& arguments) {
    return display.Run("xdotool " + arguments + " >/dev/null 2>&1") == 0;
}

bool LauncherDriver::MoveTo(const VirtualDisplay& display, int x, int y) {
    return Tool(display, "mousemove " + std::to_string(x) + " " + std::to_string(y));
}

void LauncherDriver::Settle() { Pause(250); }

bool LauncherDriver::WaitForSteps(pid_t pid, std::initializer_list<const char*> steps, size_t& mark, int timeoutMs) {
    for (const char* step : steps) {
        if (!WaitForLog(pid, step, timeoutMs, mark)) {
            const std::string log = Log();
            ADD_FAILURE() << step << "\n" << log.substr(std::min(mark, log.size()));
            return false;
        }
        const size_t at = Log().find(step, mark);
        if (at != std::string::npos) mark = at;
    }
    return true;
}

pid_t LauncherDriver::StartToMenu(const VirtualDisplay& display,
                                  const std::vector<std::pair<std::string, std::string>>& env) {
    const pid_t first = Start();
    EXPECT_TRUE(WaitForLog(first, "File Opened: frames\\select_language.proto_frm", 60000)) << Log();
    Stop(first, SIGTERM);
    const pid_t pid = StartAgain(display, env);
    EXPECT_TRUE(WaitForLog(pid, "LumMainMenu -> Menu (from game 0", 60000)) << Log();
    return pid;
}

pid_t LauncherDriver::StartAgain(const VirtualDisplay& display,
                                 const std::vector<std::pair<std::string, std::string>>& env) {
    // The last start's log stays in place until the new start rotates it:
    // moved aside first, a wait for the new start's lines cannot read them there.
    const std::filesystem::path last = FindLog();
    if (!last.empty()) {
        std::error_code ec;
        const std::string aside = "before_start_" + std::to_string(++m_Starts) + ".txt";
        std::filesystem::rename(last, last.parent_path() / aside, ec);
        EXPECT_FALSE(ec) << last << ": " << ec.message();
    }
    m_TutorialsFrom = 0;
    // The game's own tutorials stop play until answered: the drives go
    // without them unless a test asks for them.
    std::vector<std::pair<std::string, std::string>> all = {
        {"DISPLAY", display.Name()}, {"SDL_VIDEODRIVER", ""}, {"ALSOFT_DRIVERS", "null"}, {"KRY_DEV_TUTORIALS", "0"}};
    all.insert(all.end(), env.begin(), env.end());
    return Start(all);
}

bool LauncherDriver::ReadTheTutorials(const VirtualDisplay& display, pid_t pid, const std::string& window) {
    const char* opens = "KryTutorial -> tutorial ";
    // Its own waits do not read them again.
    const bool reading = m_ReadingTutorials;
    m_ReadingTutorials = true;
    bool closed = true;
    for (;;) {
        const std::string log = Log();
        const size_t at = log.find(opens, m_TutorialsFrom);
        if (at == std::string::npos) {
            m_ReadingTutorials = reading;
            return closed;
        }
        const size_t end = log.find('\n', at);
        m_TutorialsFrom = end == std::string::npos ? log.size() : end;
        int id = -1, left = 0, top = 0, right = 0, bottom = 0;
        char kind[8] = {};
        const int read = std::sscanf(log.c_str() + at, "KryTutorial -> tutorial %d opens, a %7s at %d %d %d %d", &id,
                                     kind, &left, &top, &right, &bottom);
        if (read < 2) continue;
        m_TutorialsRead.push_back(id);
        std::printf("tutorial %d opens, a %s\n", id, kind);
        const std::string name = "tutorial_" + std::to_string(id);
        const std::string closes = std::string(opens) + std::to_string(id) + " closes";
        if (std::strcmp(kind, "page") == 0) {
            // Its sections come in 1.25 s apart (three at most), each text
            // fading in over a second.
            Pause(3800);
            KeepPicture(display.Capture(window), name);
            bool shut = false;
            for (int press = 0; press < 4 && !shut; ++press) {
                Tool(display, "windowfocus --sync " + window + " key Escape");
                shut = WaitForLog(pid, closes, 2000, at);
            }
            if (!shut) std::printf("tutorial %d did not close\n", id);
            closed = closed && shut;
            Pause(800);
            continue;
        }
        Pause(1200);
        KeepPicture(display.Capture(window), name);
        if (read == 6 && id >= 135 && Log().find(closes, at) == std::string::npos) {
            const double scale = kDriverWidth / 1920.0;
            MoveTo(display, int((left + right) / 2 * scale), int((top + bottom) / 2 * scale));
            Settle();
            Tool(display, "click 1");
            WaitForLog(pid, closes, 1500, at);
        }
    }
}

void LauncherDriver::WhileWaiting(pid_t pid) {
    if (!m_TutorialDisplay || m_ReadingTutorials) return;
    // A look four times a second: each reads the whole log.
    const auto now = std::chrono::steady_clock::now();
    if (now - m_TutorialsLooked < std::chrono::milliseconds(250)) return;
    m_TutorialsLooked = now;
    ReadTheTutorials(*m_TutorialDisplay, pid, m_TutorialWindow);
}

void LauncherDriver::SkipOpening(const VirtualDisplay& display, pid_t pid, const std::string& window) {
    size_t mark = Mark();
    ASSERT_TRUE(Tool(display, "windowfocus --sync " + window + " keydown space"));
    const bool shown = WaitForLog(pid, "LumMainMenu -> everything shown", 20000, mark);
    Tool(display, "keyup space");
    ASSERT_TRUE(shown) << Log().substr(mark);
    PutThanksAway(display, pid, window, mark);
}

bool LauncherDriver::PressUntil(const VirtualDisplay& display, const std::string& window, const char* key, pid_t pid,
                                const char* text, size_t mark) {
    for (int press = 0; press < 4; ++press) {
        if (!Tool(display, "windowfocus --sync " + window + " keydown " + key)) return false;
        const bool early = WaitForLog(pid, text, 300, mark);
        Tool(display, std::string("keyup ") + key);
        if (early || WaitForLog(pid, text, 5000, mark)) return true;
    }
    return false;
}

void LauncherDriver::PutThanksAway(const VirtualDisplay& display, pid_t pid, const std::string& window, size_t mark) {
    if (m_ThanksPutAway) return;
    ASSERT_TRUE(WaitForLog(pid, "File Opened: frames\\supporter_acknowledgement.proto_frm", 20000, mark))
        << Log().substr(mark);
    Pause(1500);
    ASSERT_TRUE(PressUntil(display, window, "Escape", pid, "LumWindowSupporterAcknowledgement -> closed", mark))
        << Log().substr(mark);
    m_ThanksPutAway = true;
    Pause(1000);
}

bool LauncherDriver::StartAndSetOut(const VirtualDisplay& display, pid_t pid, const char* start, size_t& mark,
                                    int difficulty) {
    if (!SetOutFromTheMenu(display, pid, start, mark, difficulty)) return false;
    // Out into the town: on through its cathedral and the crosscut screen.
    if (Log().find(" sets out into the town", mark) == std::string::npos) return true;
    return ThroughTheTownIntoTheLevel(display, pid, mark);
}

bool LauncherDriver::SetOutFromTheMenu(const VirtualDisplay& display, pid_t pid, const char* start, size_t& mark,
                                       int difficulty) {
    const ScreenRect pedestal = PedestalBox();
    // The menu's pedestal takes clicks once it has come in.
    Pause(1500);
    mark = Mark();
    if (!MoveTo(display, pedestal.CenterX(), pedestal.CenterY())) return false;
    Settle();
    for (int click = 0; click < 8 && !WaitForLog(pid, "LumGameIntroPlayer -> ", 2000, mark); ++click)
        Tool(display, "click 1");
    return WaitForSteps(pid, {start, " >> KRY LOADER COMPLETE <<", "KrySelectScreenGUI -> the select screen opens"},
                        mark, 60000) &&
           SetOut(display, pid, mark, difficulty);
}

size_t LauncherDriver::EnterLevel(const VirtualDisplay& display, pid_t pid, const char* start, int difficulty) {
    size_t mark = 0;
    if (!StartAndSetOut(display, pid, start, mark, difficulty)) return std::string::npos;
    if (!PassTheTips(display, pid, mark)) return std::string::npos;
    if (!WaitForSteps(pid,
                      {"KryFlexiLevel::EnterGame() -> Scope opened", "KryDungeon::NotifyStartGame -> Scope closed",
                       "KryDungeon -> first frame drawn"},
                      mark, 60000))
        return std::string::npos;
    // A new level takes keys once it has unfolded; a saved one comes whole.
    const std::string log = Log();
    const size_t generated = log.rfind("Game Was Loaded = 0", mark);
    const size_t entered = log.rfind("KryFlexiLevel::EnterGame() -> Scope opened", mark);
    if (generated != std::string::npos && entered != std::string::npos && generated > entered &&
        !WaitForSteps(pid, {"KryDungeonBase::CleanupUnfoldEffect() -> Scope closed"}, mark, 60000))
        return std::string::npos;
    return mark;
}

namespace {

// A point of the logical screen (1920 wide, as tall as the window's shape
// gives) in window pixels.
std::pair<int, int> Logical(double x, double y) {
    const double scale = kDriverWidth / 1920.0;
    return {int(x * scale), int(y * scale)};
}

}  // namespace

bool LauncherDriver::PassTheTips(const VirtualDisplay& display, pid_t pid, size_t from) {
    if (!WaitForLog(pid, "EnterGame: final logic", 60000, from)) return false;
    const std::string log = Log();
    const size_t end = log.find("EnterGame: final logic", from);
    const size_t tips = log.find("KryTipsScreen -> the level waits for a key", from);
    if (tips == std::string::npos || tips > end) return true;
    // The screen takes a key once its prompt shows (1.5 s); its picture is
    // kept once the tip has come in whole (3 s).
    Pause(3200);
    KeepPicture(display.Capture(display.WaitForWindow("Kryvane", 1000)), "tips_screen");
    for (int press = 0; press < 40; ++press) {
        if (WaitForLog(pid, "KryTipsScreen -> the player goes on", 500, tips)) return true;
        Tool(display, "key Control_L");
    }
    return WaitForLog(pid, "KryTipsScreen -> the player goes on", 1000, tips);
}

bool LauncherDriver::HearTheGossipOf(const VirtualDisplay& display, pid_t pid, int person, size_t from) {
    constexpr int kWindowX = 994, kWindowY = 152;
    int x = 0, y = 0;
    if (!PersonAt(from, person, x, y)) return false;
    size_t mark = from;
    const std::string opens = "KryOpenNPCWindow -> the window of person " + std::to_string(person) + " opens";
    if (!ClickUntil(display, pid, Logical(x, y), opens.c_str(), mark)) return false;
    size_t heard = mark;
    if (!ClickUntil(display, pid, Logical(kWindowX + 300, kWindowY + 351), "KryGUIGossip", heard)) return false;
    if (Log().find(" KryGUIGossipControls::SetupLayout", mark) == std::string::npos &&
        !ClickUntil(display, pid, Logical(kWindowX + 91, kWindowY + 206), " KryGUIGossipControls::SetupLayout", heard))
        return false;
    Pause(500);
    return ClickUntil(display, pid, Logical(kWindowX + 567, kWindowY + 34), "KryGUINPCFrame -> the window closes",
                      heard);
}

bool LauncherDriver::PlayTheFirstVisit(const VirtualDisplay& display, pid_t pid, size_t from) {
    size_t step = from;
    // A person the town lacks is not waited for.
    for (const auto& [waits, person] :
         {std::pair{"KryTownClassic -> tutorial step 4", 1}, std::pair{"KryTownClassic -> tutorial step 7", 2}}) {
        if (!WaitForSteps(pid, {waits}, step, 30000)) return false;
        int x = 0, y = 0;
        if (PersonAt(step, person, x, y) && !HearTheGossipOf(display, pid, person, step)) return false;
    }
    return WaitForSteps(
        pid, {"KryTownClassic -> tutorial step 8", "KryTownClassic -> at Town Mid, the cathedral's door at "}, step,
        30000);
}

bool LauncherDriver::ClickUntil(const VirtualDisplay& display, pid_t pid, std::pair<int, int> at, const char* text,
                                size_t& mark) {
    if (!MoveTo(display, at.first, at.second)) return false;
    Settle();
    for (int click = 0; click < 8; ++click) {
        if (WaitForLog(pid, text, 1500, mark)) return WaitForSteps(pid, {text}, mark, 1000);
        Tool(display, "click 1");
    }
    return WaitForSteps(pid, {text}, mark, 3000);
}

bool LauncherDriver::OpenTheLevelUpWindow(const VirtualDisplay& display, pid_t pid, size_t from) {
    static constexpr const char* kOpens = "KryGUILayer -> the level-up window opens";
    const double height = 1920.0 * kDriverHeight / kDriverWidth;
    const auto button = Logical(64, height - 214);
    if (!MoveTo(display, button.first, button.second)) return false;
    Settle();
    // A click beside a gone button walks the hero: only a few.
    for (int click = 0; click < 4; ++click) {
        Tool(display, "click 1");
        if (WaitForLog(pid, kOpens, 1500, from)) return true;
    }
    std::printf("the level-up button had gone: the stats window's level-up button opens the window\n");
    // The stats window stands at (25, 70); its level-up button (290 x 70)
    // in the basic tab's middle part, 30 pixels lower on a tall screen: this
    // point lies on it in both layouts.
    size_t mark = from;
    return ClickUntil(display, pid, Logical(65, height - 66), "KryGUIStatsFrame -> the stats window opens", mark) &&
           ClickUntil(display, pid, Logical(580, 545), kOpens, mark);
}

bool LauncherDriver::SetOut(const VirtualDisplay& display, pid_t pid, size_t& mark, int difficulty) {
    // "enter" stands at three quarters of the screen's width, 62 above its
    // bottom (the logical screen is 1920 x 1200 in a 1280 x 800 window).
    Pause(800);
    const double height = 1920.0 * kDriverHeight / kDriverWidth;
    const auto enter = Logical(1440, height - 62);
    const size_t before = mark;
    // A hero with golden keys to spend is first told that quest mastering is
    // open: its Close (the 600 x 300 window stands in the middle) puts the
    // word away.
    if (WaitForLog(pid, "enable_quest_mastering_window", 10, before)) {
        const auto close = Logical(960, height / 2 + 95);
        MoveTo(display, close.first, close.second);
        for (int click = 0; click < 6 && !WaitForLog(pid, "frm_closing", 1000, before); ++click) {
            Settle();
            Tool(display, "click 1");
        }
        Pause(800);
    }
    KeepPicture(display.Capture(display.WaitForWindow("Kryvane", 1000)), "select_screen");
    if (!MoveTo(display, enter.first, enter.second)) return false;
    Settle();
    for (int click = 0; click < 8; ++click) {
        if (WaitForLog(pid, "KrySelScreenCharFrame -> name page", 1500, before) ||
            WaitForLog(pid, " sets out", 10, before))
            break;
        Tool(display, "click 1");
    }
    const std::string log = Log();
    if (log.find("KrySelScreenCharFrame -> name page", before) != std::string::npos) {
        // A hero not yet named: the rolled name (or the test's), then the
        // difficulty page's choice (normal unless another is clicked: the
        // three groups stand side by side, 285 apart) begins the run.
        if (m_OnNamePage) m_OnNamePage(display);
        const auto next = Logical(0.75 * 1920 - 280 + 400, (height - 560) / 2 + 505);
        if (!ClickUntil(display, pid, next, "KrySelScreenCharFrame -> difficulty page", mark)) return false;
        Pause(500);
        if (difficulty != 1) {
            const auto group = Logical(0.75 * 1920 - 450 + 165 + 285 * difficulty, (height - 620) / 2 + 240);
            const std::string chosen = "KrySelScreenCharFrame -> difficulty " + std::to_string(difficulty) + " chosen";
            if (!ClickUntil(display, pid, group, chosen.c_str(), mark)) return false;
        }
        const auto begin = Logical(0.75 * 1920 - 450 + 760, (height - 620) / 2 + 573);
        if (!ClickUntil(display, pid, begin, "KrySelScreenCharFrame -> the hero is created", mark)) return false;
    }
    return WaitForSteps(pid, {" sets out"}, mark, 30000);
}

void LauncherDriver::LeaveLevel(const VirtualDisplay& display, pid_t pid, const std::string& window, size_t& mark) {
    Settle();
    ASSERT_TRUE(PressUntil(display, window, "Escape", pid, "KryGUILayer -> the in-game menu opens", mark))
        << Log().substr(mark);
    // The pause menu stands centred on the logical screen (1920 wide); its
    // fifth button, 123 units below the centre, leaves the level saving it.
    Pause(800);
    const double scale = kDriverWidth / 1920.0;
    const int x = int(960 * scale), y = int((kDriverHeight / scale / 2 + 123) * scale);
    ASSERT_TRUE(MoveTo(display, x, y));
    Settle();
    for (int click = 0; click < 6 && !WaitForLog(pid, "KryInGameMenu -> leave and save", 1500, mark); ++click)
        Tool(display, "click 1");
    // The run is saved and the select screen comes over the town; its Back
    // (the top left corner) hands control to the launcher's menu.
    ASSERT_TRUE(WaitForLog(pid, "KrySelectScreenGUI -> the select screen opens", 30000, mark)) << Log().substr(mark);
    Pause(1500);
    ASSERT_TRUE(MoveTo(display, int(105 * scale), int(26 * scale)));
    for (int click = 0; click < 6 && !WaitForLog(pid, "LumMainMenu::GainControl()", 2000, mark); ++click) {
        Settle();
        Tool(display, "click 1");
    }
    ASSERT_TRUE(WaitForSteps(pid,
                             {"KryInGameMenu -> leave and save", "LumMainMenu::GainControl()",
                              "Root::LoadPackage(launcher.pac) -> Pack added", "LumMainMenu -> MainMenu (from game 1",
                              "LumMainMenu -> everything shown"},
                             mark));
    // The supporter form put off at the opening waits for the next start.
    Pause(1500);
    EXPECT_EQ(Log().find("File Opened: frames\\supporter_acknowledgement.proto_frm", mark), std::string::npos)
        << "the supporter form came back after a game";
}

}  // namespace VekTest
