/*
 * Takes the process from start to exit: AppMain prepares the folder and the log, calls the
 * program's own start-up, runs the main loop and releases the root before the window. The loop
 * alternates between pumping window messages and updating the root with the measured time.
 */
#include "engine/platform/app/app_main.h"

#include "compat/window/clock.h"
#include "compat/window/main_window.h"
#include "compat/window/process.h"
#include "compat/window/window_messages.h"
#include "engine/core/files/user_files.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "engine/platform/app/log_rotation.h"
#include "engine/platform/app/window_system.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace Vek {

namespace {

// Stays 0 unless SetExitCode is called; AppMain returns it on all its paths.
std::atomic<s32> g_ExitCode{0};

// A program file named demo.bin logs to demo_log.txt, and an empty stem falls back to vek_log.txt.
VekString LogFileName() {
    std::filesystem::path exe(GetExecutablePath());
    VekString stem = exe.stem().string();
    if (stem.empty()) stem = "vek";
    return stem + "_log.txt";
}

// The window goes after the root: the renderer shuts down while it exists.
void ReleaseRoot() {
    Root::Get()->Release();
    WindowSystem::Destroy();
}

}  // namespace

void SetExitCode(s32 code) { g_ExitCode = code; }
s32 GetExitCode() { return g_ExitCode; }

std::vector<VekString> GetCommandLineArguments() { return GetProcessArguments(); }

bool IsWindows8OrLater() { return true; }

// With previous 0xFFFFFFF0 and now 0x10 the difference is 32, which gives 0.032 s.
f32 MainLoopStep(u32 previous, u32 now) { return f32(f64(u32(now - previous)) / 1000.0); }

s32 AppMain(AppStartupFn startup, AppLogClaimFn claimLog) {
    MapLargeBlocksApart();
    std::srand(GetMilliseconds());
    GetRandomEngine().Seed(GetMilliseconds());

    SetWorkingFolderToExecutable();
    std::remove(UserFilePath("mem_leaks_log.txt").c_str());

    VekString logName = LogFileName();
    VekString folder = GetLogFolder();
    SetLogFolder(nullptr);
    // Without a save area the log goes to the user's folder, never beside the program.
    if (folder.empty()) folder = GetUserFilesFolder();
    if (folder.empty()) folder = ".";
    Root* root = Root::Get();
    // The claim is settled before the rotation, because a run that does not own the log must not
    // move files another run is using.
    if (!claimLog || claimLog()) {
        RotateLogFiles(folder, logName);
        root->InsertObject(new FileLogOutput(folder + "/" + logName), VEK_GROUP_DEFAULT, 0);
    }

    if (startup) startup();

    if (!root->m_Initialized) {
        ReleaseRoot();
        return GetExitCode();
    }

    // The window can turn out smaller than requested. If 1920 by 1080 was asked for and the client
    // area is 1920 by 1017, the root is initialised again with 1017, so that its settings match
    // the real area.
    InitSettings settings = root->m_Settings;
    if (settings.m_DisplayMode == kDisplayWindowed) {
        s32 w = 0, h = 0;
        if (WindowSystem::GetClientSize(w, h) && (w != settings.m_WindowWidth || h != settings.m_WindowHeight)) {
            root->Log(kLogWarning, "Windows clipped client rect = %d, %d", w, h);
            settings.m_WindowWidth = w;
            settings.m_WindowHeight = h;
            root->VekInit(settings);
        }
    }
    if (!GetMainWindow()) return GetExitCode();

    RunMainLoop();
    ReleaseRoot();
    return GetExitCode();
}

void RunMainLoop() {
    Root* root = Root::Get();
    u32 clock = GetMilliseconds();
    while (WindowSystem::PumpMessages()) {
        const InitSettings& s = root->m_Settings;
        // The window timer performs the updates in these modes: wait for it
        // or for the next message.
        if (s.m_VSync && (s.m_DisplayMode == kDisplayWindowed || s.m_DisplayMode == kDisplayBorderless)) {
            WaitWindowMessage();
            continue;
        }
        u32 now = GetMilliseconds();
        // Waits for the millisecond counter to move, so the root is not updated with a step of
        // zero.
        while (now == clock) {
            SleepMilliseconds(0);
            now = GetMilliseconds();
        }
        bool ok = root->Update(MainLoopStep(clock, now));
        SleepMilliseconds(ok ? 1 : 2);
        // The clock takes the time read before Update, so the update and the sleep count towards
        // the next step: 9 ms of work and 1 ms of sleep give 0.010 s.
        clock = now;
    }
}

}  // namespace Vek
