#pragma once
// The launcher's steps of the process start.

#include "engine/platform/app/crash_handlers.h"

extern const char* const kLumVersion;

// Crash notifier and handlers, store platform, log folder, pad source.
// True when the program must end now.
bool LumPreInit();
// Runs once the working folder and the log are set up.
void LumLauncherMain();
void LumLogStartBanner();
// The crash-report hook: the dump goes through the store platform.
bool LumWriteStoreCrashDump(Vek::ExceptionPointers* info);
