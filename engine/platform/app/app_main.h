#pragma once
// Process start-up, the main loop and shut-down.

#include "engine/core/types.h"

#include <vector>

namespace Vek {

// The start-up of the program proper; it returns once the launcher or the
// game is set up, or when start-up ended early.
typedef void (*AppStartupFn)();

// Whether this run may keep the log file (false: another run owns it, and
// this one logs to the console only).
typedef bool (*AppLogClaimFn)();

// Start-up, main loop and shut-down; returns the exit code. The log file is
// opened (the older ones rotated) only when claimLog, if given, agrees.
s32 AppMain(AppStartupFn startup, AppLogClaimFn claimLog = nullptr);
// One turn of the main loop's clock: (now - previous) / 1000 in seconds, with
// the unsigned 32-bit difference, so a wrap of the counter still gives a small step.
f32 MainLoopStep(u32 previous, u32 now);
// Runs the main loop until the message pump reports that the window is gone.
void RunMainLoop();

void SetExitCode(s32 code);
s32 GetExitCode();

// The command-line arguments (UTF-8) without the program path.
std::vector<VekString> GetCommandLineArguments();
// Version gates of other platforms are always passed here.
bool IsWindows8OrLater();

}  // namespace Vek
