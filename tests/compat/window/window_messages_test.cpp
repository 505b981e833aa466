#include "compat/window/window_messages.h"

#include "compat/window/app_window.h"
#include "compat/window/main_window.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace {

class WindowWait : public ::testing::Test {
protected:
    // Keeps the GL driver loaded across the windows of all tests.
    static void SetUpTestSuite() {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        SDL_GL_LoadLibrary(nullptr);
    }
    void SetUp() override {
        AppWindowSpec spec;
        spec.m_Title = "wait";
        spec.m_Width = 64;
        spec.m_Height = 48;
        ASSERT_TRUE(CreateAppWindow(spec)) << GetAppWindowError();
        ResetWindowMessages();
    }
    void TearDown() override {
        DestroyAppWindow();
        ResetWindowMessages();
    }

    // Waits and peeks until a message comes; the number of waits it took, or
    // -1 when none came in 1000 of them.
    int WaitsUntilMessage(WindowMessage& m) {
        for (int waits = 1; waits <= 1000; ++waits) {
            WaitWindowMessage();
            if (PeekWindowMessage(m)) return waits;
        }
        return -1;
    }
};

// The waits block until the tick is due: a spinning wait would take
// thousands of turns for one tick.
TEST_F(WindowWait, BlocksUntilTheTimerTicks) {
    StartWindowTimer(10);
    WindowMessage m;
    for (int tick = 0; tick < 3; ++tick) {
        int waits = WaitsUntilMessage(m);
        ASSERT_GT(waits, 0);
        EXPECT_LT(waits, 20);
        EXPECT_EQ(m.m_Type, WindowMessageType::Timer);
    }
}

TEST_F(WindowWait, ReturnsAtOnceForWaitingMessages) {
    WindowMessage m;
    PostQuitRequest();
    WaitWindowMessage();
    ASSERT_TRUE(PeekWindowMessage(m));
    EXPECT_EQ(m.m_Type, WindowMessageType::Quit);

    ASSERT_TRUE(PostQuitSignal(15));
    WaitWindowMessage();
    ASSERT_TRUE(PeekWindowMessage(m));
    EXPECT_EQ(m.m_Type, WindowMessageType::QuitSignal);
    EXPECT_EQ(m.m_Value, 15);
}

}  // namespace
