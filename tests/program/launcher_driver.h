#pragma once
// The program driven as a player drives it, in a real window on a virtual
// display with the content set the build made and no sound card: started
// as after the start that asked for the language, the menu's opening
// skipped, the game started from the pedestal and left through the pause
// menu that Escape opens.

#include "tests/program/program_process.h"

#include <functional>
#include <initializer_list>
#include <string>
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
    size_t EnterLevel(const VirtualDisplay& display, pid_t pid, const char* start);
    // The same up to the run setting out from the select screen; mark after it.
    bool StartAndSetOut(const VirtualDisplay& display, pid_t pid, const char* start, size_t& mark);
    // On the character select screen: "enter" sets the hero out (a hero not
    // yet named is created first with its rolled name at normal
    // difficulty). True once the run set out, with mark after it.
    bool SetOut(const VirtualDisplay& display, pid_t pid, size_t& mark);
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
    // Escape in the level opens the pause menu; its "Leave and save" saves
    // the game and the launcher's menu comes back.
    void LeaveLevel(const VirtualDisplay& display, pid_t pid, const std::string& window, size_t& mark);

private:
    // The later starts made, which name the logs moved aside before them.
    int m_Starts = 0;
    bool m_ThanksPutAway = false;
};

}  // namespace VekTest
