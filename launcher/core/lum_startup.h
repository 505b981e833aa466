#pragma once
// The launcher's steps of the process start: before the window (crash
// reporting, the store platform, the pad sources, chat presence) and after
// the log is open (the command line, the single-instance lock, the start-up
// logic).

#include "engine/platform/app/crash_handlers.h"
#include "launcher/core/lum_globals.h"

#include <vector>

// The single-instance lock "Lumhaven_Launcher_Running".
extern const char* const kLumInstanceLockName;
// Attempts at the lock and the wait after each failed one.
struct LumInstanceLockTiming {
    s32 m_Attempts = 40;
    u32 m_IntervalMs = 250;
};
LumInstanceLockTiming& LumGetInstanceLockTiming();

// What the command line asks for: a translation table (the last argument
// ending in ".csv", in any letter case) and the flag "-all_files".
struct LumCommandLine {
    VekString m_CsvPath;
    bool m_AllFiles = false;
};
LumCommandLine LumParseCommandLine(const std::vector<VekString>& arguments);

// The user's own files (settings, markers, dumps, reports) go to
// $XDG_CONFIG_HOME/Lumhaven_NOV47, named as the save area is.
void LumSetUpUserFiles();

// Crash notifier and handlers, store platform, log folder, pad source and
// chat presence. True when the program must end now.
bool LumPreInit();
// Runs once the working folder and the log are set up: the translation
// importer for a ".csv" argument, else the launcher (exit code 999 when
// another instance runs).
void LumLauncherMain();
void LumLogStartBanner();
// True when this process holds the lock (until it ends).
bool LumAcquireSingleInstance();
// Before the log file opens: a launcher run keeps the log only once it holds
// the single-instance lock, so a second instance that gives up never touches
// the running one's log (it logs to the console). A table import always may.
bool LumClaimLog();
// The crash-report hook: the dump goes through the store platform.
bool LumWriteStoreCrashDump(Vek::ExceptionPointers* info);
