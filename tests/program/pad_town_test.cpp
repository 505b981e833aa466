// The town and its windows under a game pad, in a real window on a virtual
// display: a pad stood in by the preloaded pad library (its state written to
// a file) moves the cursor between the town's stops, its A opens the window
// of the person it rests on, the stick moves from its first stop up to its
// close button and B closes it. With "VEK_PROGRAM_SHOTS" naming a folder, the pictures are
// kept there.

#include "tests/program/level_driver.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

class PadTown : public VekTest::LevelDriver {
protected:
    // The pad's buttons (bit i: controller button i) and left stick.
    void Pad(unsigned buttons, int x = 0, int y = 0) {
        std::ofstream(m_State, std::ios::trunc) << buttons << " " << x << " " << y << " 0 0 0 0\n";
    }
    // Pushes the stick that way for a moment and lets it go.
    void Push(int x, int y) {
        Pad(0, x, y);
        Settle();
        Pad(0);
        Settle();
    }
    void Press(unsigned bit) {
        Pad(1u << bit);
        Settle();
        Pad(0);
        Settle();
    }
    // Presses the button until the log shows the text after the offset.
    bool PressPadUntil(unsigned bit, const char* text, size_t from) {
        for (int i = 0; i < 6; ++i) {
            Press(bit);
            if (WaitForLog(m_Pid, text, 1500, from)) return true;
        }
        return false;
    }
    static constexpr unsigned kA = 0, kB = 1;
    std::string m_State = std::string(std::getenv("HOME") ? std::getenv("HOME") : "/tmp") + "/pad_state";
    pid_t m_Pid = 0;
};

TEST_F(PadTown, ThePadMovesBetweenTheTownsStopsAndAWindowsAndOpensAndClosesIt) {
    VekTest::VirtualDisplay display("1280x800x24");
    if (!display.Started()) GTEST_SKIP() << "needs Xvfb, xwininfo, xdotool and xwd";
    Pad(0);
    std::string window;
    ASSERT_NO_FATAL_FAILURE(SetOutToTheCrosscut(display,
                                                {{"LD_PRELOAD", VEK_PAD_SHIM_PATH},
                                                 {"VEK_PAD_STATE", m_State},
                                                 {"ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0"}},
                                                m_Pid, window));
    size_t from = Mark();
    for (int click = 0; click < 12 && !WaitForLog(m_Pid, "KryCrosscutScreen -> back up to the town", 1500, from);
         ++click) {
        MoveTo(display, WindowPixel(960), WindowPixel(27));
        Settle();
        Tool(display, "click 1");
    }
    ASSERT_TRUE(WaitForLog(m_Pid, "KryTownClassic -> at Town Mid, the cathedral's door at ", 20000, from))
        << Log().substr(from);
    ASSERT_TRUE(WaitForLog(m_Pid, "pad stops", 5000, from)) << Log().substr(from);
    Settle();
    // The pad takes over: the cursor stands on the first stop and moves on
    // to the right.
    Push(32767, 0);
    KeepPicture(Still(display, window), "pad_town_second_stop");
    Push(-32767, 0);
    KeepPicture(Still(display, window), "pad_town_first_stop");
    const size_t open = Mark();
    ASSERT_TRUE(PressPadUntil(kA, "KryOpenNPCWindow -> the window of person ", open)) << Log().substr(from);
    for (int i = 0; i < 6; ++i) Settle();
    KeepPicture(Still(display, window), "pad_window_opened");
    Push(23170, -23170);
    KeepPicture(Still(display, window), "pad_window_close_stop");
    const size_t close = Mark();
    const bool closed = PressPadUntil(kB, "KryGUINPCFrame -> the window closes", close);
    EXPECT_TRUE(closed) << Log().substr(open);
    for (int i = 0; i < 6; ++i) Settle();
    KeepPicture(Still(display, window), "pad_town_after_window");
}

}  // namespace
