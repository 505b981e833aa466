/*
 * Checks the main loop's timing from the arithmetic up to a running window. The step is computed
 * from two millisecond counts, the root limits it, and the loop hands it to the objects in the
 * update group. A recording object in that group keeps the steps it receives and can ask the root
 * to close, which is what ends the loop.
 */
#include "engine/platform/app/app_main.h"

#include "compat/window/main_window.h"
#include "compat/window/window_messages.h"
#include "engine/core/root/root.h"
#include "engine/platform/app/window_system.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace {

// Closes the global root on the given step; with 0 it just records.
class StepRecorder : public Vek::Object {
public:
    explicit StepRecorder(int closeAfter = 0) : Vek::Object("steps"), m_CloseAfter(closeAfter) {}
    bool Update(VekTime dt) override {
        m_Steps.push_back(dt);
        if (m_CloseAfter && int(m_Steps.size()) == m_CloseAfter) Vek::Root::Get()->Close();
        return true;
    }
    int m_CloseAfter;
    std::vector<f32> m_Steps;
};

TEST(MainLoop, StepIsTheMillisecondDifferenceAcrossAWrap) {
    // Unsigned subtraction survives the wrap: 0x10 - 0xFFFFFFF0 is 0x20, or 32 ms.
    struct Case {
        u32 t0, t1;
        f32 step;
    } cases[] = {
        {1000, 1016, 0.016f},
        {0xFFFFFFF0u, 0x00000010u, 0.032f},
        {0xFFFFFFFFu, 0u, 0.001f},
        {5, 5 + 2000, 2.0f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(Vek::MainLoopStep(c.t0, c.t1), c.step) << c.t0 << " " << c.t1;
}

TEST(MainLoop, RootCapsTheStep) {
    Vek::Root root;
    auto* rec = new StepRecorder();
    root.InsertObject(rec, Vek::kRootUpdate, 0);
    // These counts are 0x200 = 512 ms apart, which the root cuts to 0.25 s; the 32 ms below pass
    // unchanged.
    root.Update(Vek::MainLoopStep(0xFFFFFF00u, 0x00000100u));
    root.Update(Vek::MainLoopStep(0xFFFFFFF0u, 0x00000010u));
    ASSERT_EQ(rec->m_Steps.size(), 2u);
    EXPECT_FLOAT_EQ(rec->m_Steps[0], 0.25f);
    EXPECT_FLOAT_EQ(rec->m_Steps[1], 0.032f);
    root.RemoveObject(rec, Vek::kRootUpdate);
}

// Without vertical sync the loop updates; with it (windowed) the window timer does.
TEST(MainLoop, UpdatesUntilTheRootAsksToClose) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_GL_LoadLibrary(nullptr);
    Vek::Root* root = Vek::Root::Get();
    for (u8 vsync : {0, 1}) {
        Vek::InitSettings s;
        s.m_WindowWidth = 320;
        s.m_WindowHeight = 200;
        s.m_VSync = vsync;
        root->m_Settings = s;
        ASSERT_TRUE(Vek::WindowSystem::Init(s));
        auto* rec = new StepRecorder(3);
        // The test's own reference keeps the recorder readable after the root lets go of it.
        rec->AddRef();
        root->InsertObject(rec, Vek::kRootUpdate, 0);

        Vek::RunMainLoop();

        EXPECT_FALSE(Vek::WindowSystem::PumpMessages());
        Vek::WindowSystem::Destroy();
        EXPECT_EQ(GetMainWindow(), nullptr);
        ASSERT_EQ(rec->m_Steps.size(), 3u);
        for (f32 dt : rec->m_Steps) {
            EXPECT_GE(dt, vsync ? 0.005f : 0.001f);
            EXPECT_LE(dt, 0.25f);
        }
        root->RemoveObject(rec, Vek::kRootUpdate);
        rec->Release();
        // Both passes share the global root, so a closing flag left set would carry over into the
        // second one.
        root->m_Closing = 0;
    }
}

}  // namespace
