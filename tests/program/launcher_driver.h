#pragma once
// The program driven as a player drives it, in a real window on a virtual
// display with the content set the build made and no sound card: started
// as after the start that asked for the language, the menu's opening
// skipped, the game started from the pedestal and left through the pause
// menu that Escape opens.

#include "tests/program/program_process.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace VekTest {

// The virtual screen, which the launcher's window fills on a first run.
constexpr int kDriverWidth = 1280, kDriverHeight = 800;

struct ScreenRect {
    int m_Left, m_Top, m_Right, m_Bottom;
    int CenterX() const { return (m_Left + m_Right) / 2; }
    int CenterY() const { return (m_Top + m_Bottom) / 2; }
};

// The pedestal's hit box in window pixels.
ScreenRect PedestalBox();

class LauncherDriver : public ProgramProcess {
protected:
    void SetUp() override;
    // Runs an xdotool command on the display; true when it succeeded.
    static bool Tool(const VirtualDisplay& display, const std::string& arguments);
    // Moves the pointer there.
    static bool MoveTo(const VirtualDisplay& display, int x, int y);
    // The position where the log ends now: what follows is new.
    size_t Mark() const { return Log().size(); }
    // A quarter second for the program to take in an input.
    static void Settle();
    // Waits for each text in turn, each after the one before (at most
    // timeoutMs each); true when all came, with mark at the last one.
    bool WaitForSteps(pid_t pid, std::initializer_list<const char*> steps, size_t& mark, int timeoutMs = 30000);
    // Starts the program on the display as at the start after the one that
    // asked for the language (with the further variables), and waits for
    // its menu's opening.
    pid_t StartToMenu(const VirtualDisplay& display,
                      const std::vector<std::pair<std::string, std::string>>& env = {});
    // A later start on the display with the further variables (the menu's
    // opening still to come).
    pid_t StartAgain(const VirtualDisplay& display, const std::vector<std::pair<std::string, std::string>>& env);
    // Presses the key (held a little, as a player does) until the log shows
    // the text after the offset: a press a slow program did not take is
    // given again. True when the text showed.
    bool PressUntil(const VirtualDisplay& display, const std::string& window, const char* key, pid_t pid,
                    const char* text, size_t mark);
    // Holds a key to skip the opening, and puts the supporter's thanks away.
    void SkipOpening(const VirtualDisplay& display, pid_t pid, const std::string& window);
    // The menu thanks the supporter; Escape puts that window away once it
    // has come in. Put away, it stays away at later starts of the same
    // version.
    void PutThanksAway(const VirtualDisplay& display, pid_t pid, const std::string& window, size_t mark);
    // One click selects the pedestal, the next starts the game (clicks that
    // a slow menu did not take yet are given again); after start (the intro
    // player's line) the character select screen sets the hero out; waits
    // until the hero's level is drawn and, when it was made anew, has
    // unfolded. The log's offset after it, or npos.
    size_t EnterLevel(const VirtualDisplay& display, pid_t pid, const char* start, int difficulty = 1);
    // The same up to the run setting out from the select screen (a run set
    // out into the town goes on through it into the level); mark after the
    // setting out. A new hero is made at the difficulty (0 casual, 1 normal,
    // 2 insane).
    bool StartAndSetOut(const VirtualDisplay& display, pid_t pid, const char* start, size_t& mark, int difficulty = 1);
    // The same up to the setting out alone (the town, when the run sets out
    // into it, is left to the caller).
    bool SetOutFromTheMenu(const VirtualDisplay& display, pid_t pid, const char* start, size_t& mark,
                           int difficulty = 1);
    // On the character select screen: "enter" sets the hero out (a hero not
    // yet named is created first with its rolled name at the difficulty).
    // True once the run set out, with mark after it.
    bool SetOut(const VirtualDisplay& display, pid_t pid, size_t& mark, int difficulty = 1);
    // Once the level entry after from has ended: where the tips screen holds
    // the level, keys are pressed until it lets the player in. False when
    // the entry did not end or the screen did not let go.
    bool PassTheTips(const VirtualDisplay& display, pid_t pid, size_t from);
    // Called on the name page of a hero not yet named, before its Next (a
    // test that names the hero itself types the name there).
    std::function<void(const VirtualDisplay&)> m_OnNamePage;
    // Clicks there (again while a slow program did not take it) until the
    // log shows the text after mark; mark moves to it.
    bool ClickUntil(const VirtualDisplay& display, pid_t pid, std::pair<int, int> at, const char* text, size_t& mark);
    // Opens the level-up window while a point waits: the lower bar's
    // level-up button over the stats button at the bar's left end, or, once
    // it has gone (10 s after the level-up), the stats button and then the
    // stats window's own level-up button. False when neither way opened it.
    bool OpenTheLevelUpWindow(const VirtualDisplay& display, pid_t pid, size_t from);
    // Escape in the level opens the pause menu; its "Leave and save" saves
    // the game and the launcher's menu comes back.
    void LeaveLevel(const VirtualDisplay& display, pid_t pid, const std::string& window, size_t& mark);
    // What the crosscut screen reported last after the offset (logical
    // pixels of the 1920 wide screen): the chamber of the level to enter and
    // its first monster, or the way down into the next game.
    struct CrosscutReport {
        int m_Level = -1, m_Left = 0, m_Top = 0, m_Right = 0, m_Bottom = 0, m_MonsterX = -1, m_MonsterY = -1;
    };
    bool LastCrosscutReport(size_t from, CrosscutReport& r) const {
        const std::string log = Log();
        const size_t at = log.rfind("KryDev -> crosscut level ");
        if (at == std::string::npos || at < from) return false;
        return std::sscanf(log.c_str() + at, "KryDev -> crosscut level %d at %d %d %d %d, monster at %d %d", &r.m_Level,
                           &r.m_Left, &r.m_Top, &r.m_Right, &r.m_Bottom, &r.m_MonsterX, &r.m_MonsterY) == 7;
    }
    // Where the chamber of the open game's level of that index lies, from
    // the last report after the offset; false without one.
    bool LastChamberReport(size_t from, int level, CrosscutReport& r) const {
        const std::string log = Log();
        const std::string line = "KryDev -> crosscut chamber " + std::to_string(level) + " at ";
        const size_t at = log.rfind(line);
        if (at == std::string::npos || at < from) return false;
        r.m_Level = level;
        return std::sscanf(log.c_str() + at + line.size(), "%d %d %d %d", &r.m_Left, &r.m_Top, &r.m_Right,
                           &r.m_Bottom) == 4;
    }
    // The highest index of the chambers reported after the offset (-1: none).
    int FarthestChamber(size_t from) const {
        const std::string log = Log(), line = "KryDev -> crosscut chamber ";
        int farthest = -1;
        for (size_t at = log.find(line, from); at != std::string::npos; at = log.find(line, at + 1))
            farthest = std::max(farthest, std::atoi(log.c_str() + at + line.size()));
        return farthest;
    }
    static int WindowPixel(double logical) { return int(logical * (kDriverWidth / 1920.0)); }
    // The pointer to the window's left edge, beside the progress bar, where
    // no chamber lies: one resting on a chamber as the crosscut slides in
    // would choose that level to enter.
    bool PointerOffTheCrosscut(const VirtualDisplay& display) { return MoveTo(display, 2, WindowPixel(600)); }
    // Where the town shows after the offset, through the cathedral to the
    // crosscut screen, where the chamber of the level to enter (the one of
    // that index, else the selected one) is clicked at its way in; a hero at
    // half his hearts or fewer is asked first: yes, on the warning's left
    // button (the warning stands in the middle of the 1920 x 1200 screen).
    // True once the level starts.
    bool ThroughTheTownIntoTheLevel(const VirtualDisplay& display, pid_t pid, size_t from, int level = -1) {
        // In the town the way on is through the cathedral's door.
        if (!ThroughTheCathedral(display, pid, from)) return false;
        for (int wait = 0; wait < 40; ++wait) {
            if (WaitForLog(pid, "KryCrosscutScreen -> starting the current level", 250, from)) return true;
            // A hero's first visit shows the crosscut's intro first.
            if (WaitForLog(pid, "KryCrosscutScreen -> the intro begins", 10, from) &&
                !WaitForLog(pid, "KryCrosscutScreen -> the intro is ", 60000, from))
                return false;
            if (wait == 4) KeepPicture(display.Capture(display.WaitForWindow("Kryvane", 1000)), "crosscut_from_town");
            if (LostDaredevilWordOpen(from)) {
                MoveTo(display, WindowPixel(830), WindowPixel(795));
            } else if (WaitForLog(pid, "KryCrosscutScreen -> the start asks for confirmation", 10, from)) {
                MoveTo(display, WindowPixel(830), WindowPixel(710));
            } else {
                CrosscutReport r;
                // Without a chosen level, the farthest open chamber.
                if (level >= 0 ? !LastChamberReport(from, level, r)
                               : !LastCrosscutReport(from, r) && !LastChamberReport(from, FarthestChamber(from), r))
                    continue;
                MoveTo(display, WindowPixel(r.m_Left + 60), WindowPixel((r.m_Top + r.m_Bottom) / 2));
            }
            Settle();
            Tool(display, "click 1");
        }
        return WaitForLog(pid, "KryCrosscutScreen -> starting the current level", 250, from);
    }
    // A daredevil that died is told it is lost (after the offset) and the
    // word is not answered yet: its OK lies at (830, 795) of the 1920 x 1200
    // screen.
    bool LostDaredevilWordOpen(size_t from) const {
        const std::string log = Log();
        const size_t lost = log.find("KryGUILostDaredevilDialog -> the daredevil is lost", from);
        return lost != std::string::npos && log.find("KryGUILostDaredevilDialog -> closed", lost) == std::string::npos;
    }
    // Where the town's camera came to its middle after the offset, a click
    // on the cathedral's door until the camera flies through it; true also
    // when the way on did not lead through the town (the crosscut came
    // straight, as after a level's stairs).
    bool ThroughTheCathedral(const VirtualDisplay& display, pid_t pid, size_t from) {
        const char* door = "KryTownClassic -> at Town Mid, the cathedral's door at ";
        for (int wait = 0; wait < 20; ++wait) {
            if (WaitForLog(pid, door, 500, from)) break;
            if (WaitForLog(pid, "KryCrosscutScreen -> no town yet: the crosscut comes back", 10, from) ||
                WaitForLog(pid, "KryDev -> crosscut ", 10, from))
                return true;
        }
        // A hero's first visit: the barmaid's and then the sage's gossip are
        // heard before the cathedral opens.
        if (WaitForLog(pid, "KryTownClassic -> tutorial step 1", 10, from) && !PlayTheFirstVisit(display, pid, from))
            return false;
        const std::string log = Log();
        const size_t at = log.rfind(door);
        if (at == std::string::npos || at < from) return true;
        int x = 0, y = 0;
        if (std::sscanf(log.c_str() + at + std::strlen(door), "%d %d", &x, &y) != 2) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        KeepPicture(display.Capture(display.WaitForWindow("Kryvane", 1000)), "town");
        for (int click = 0; click < 12; ++click) {
            // The lost daredevil's word comes over the town: answered first.
            const bool lost = LostDaredevilWordOpen(from);
            if (lost)
                MoveTo(display, WindowPixel(830), WindowPixel(795));
            else
                MoveTo(display, WindowPixel(x), WindowPixel(y));
            Settle();
            Tool(display, "click 1");
            if (lost) {
                WaitForLog(pid, "KryGUILostDaredevilDialog -> closed", 1500, from);
                continue;
            }
            // The pointer off the crosscut as it slides in, where resting on
            // a chamber would choose that level.
            if (WaitForLog(pid, "KryTownClassic -> through the cathedral", 1500, from))
                return PointerOffTheCrosscut(display);
        }
        return false;
    }

    // Where the town logged a person (0..3) after the offset, in logical
    // pixels; false without.
    bool PersonAt(size_t from, int person, int& x, int& y) const {
        const std::string prefix = "KryTownClassic -> at Town Mid, person " + std::to_string(person) + " at ";
        const std::string log = Log();
        const size_t at = log.rfind(prefix);
        return at != std::string::npos && at >= from &&
               std::sscanf(log.c_str() + at + prefix.size(), "%d %d", &x, &y) == 2;
    }
    // Where the town logged the house of a person (0..3) not met yet after
    // the offset, in logical pixels (a click there brings the person out);
    // false without.
    bool HouseAt(size_t from, int person, int& x, int& y) const {
        const std::string prefix =
            "KryTownClassic -> at Town Mid, the house of person " + std::to_string(person) + " at ";
        const std::string log = Log();
        const size_t at = log.rfind(prefix);
        return at != std::string::npos && at >= from &&
               std::sscanf(log.c_str() + at + prefix.size(), "%d %d", &x, &y) == 2;
    }
    // The person's window opened by a click on the person, the gossip the
    // person has to tell heard (through the gossips' overview where it
    // opens), and the window closed. The window stands at (994, 152) of the
    // 1920 x 1200 screen: its gossip button at (70, 320) and 460 x 62 in it,
    // the overview's first gossip at (40, 155) and 102 x 102, the close
    // button at (547, 14) and 40 x 40.
    bool HearTheGossipOf(const VirtualDisplay& display, pid_t pid, int person, size_t from);
    // The town's first visit after the offset, played as a player does: the
    // barmaid comes out with a gossip, then the sage; once both are heard
    // and the view is back in the middle of the town, the cathedral opens.
    bool PlayTheFirstVisit(const VirtualDisplay& display, pid_t pid, size_t from);

    // With the game's tutorials on (a start with KRY_DEV_TUTORIALS ""):
    // each tutorial window that opened after the last one read is read and
    // closed as a player does. A page, which holds the game, is read once
    // its sections and their texts have come in and closed by Escape; a
    // note is looked at, and one over the middle of the screen clicked
    // away (a note beside the play goes with the card's or the level-up
    // window it explains). Each picture is kept as "tutorial_<id>". False
    // when a page did not close.
    bool ReadTheTutorials(const VirtualDisplay& display, pid_t pid, const std::string& window);
    // From now on every wait reads the tutorials in the window (none: no more).
    void ReadTutorialsWhileWaiting(const VirtualDisplay* display, const std::string& window = {}) {
        m_TutorialDisplay = display;
        m_TutorialWindow = window;
    }
    void WhileWaiting(pid_t pid) override;
    // The ids of the tutorials read, in their order.
    std::vector<int> m_TutorialsRead;

private:
    // The later starts made, which name the logs moved aside before them.
    int m_Starts = 0;
    bool m_ThanksPutAway = false;
    // Where the next tutorial's opening is looked for in the log.
    size_t m_TutorialsFrom = 0;
    const VirtualDisplay* m_TutorialDisplay = nullptr;
    std::string m_TutorialWindow;
    bool m_ReadingTutorials = false;
    std::chrono::steady_clock::time_point m_TutorialsLooked;
};

}  // namespace VekTest
