#pragma once
// Fatal failures: one log line, a crash dump, exit code 1. SIGINT and SIGTERM
// only ask the program to quit.

#include "compat/crash/crash_dump.h"
#include "engine/core/types.h"

namespace Vek {

using ExceptionPointers = CrashPointers;

// Called with the failure before the local dump; true means the dump was handled.
typedef bool (*CrashReportHook)(ExceptionPointers* info);
void SetCrashReportHook(CrashReportHook hook);
CrashReportHook GetCrashReportHook();
// A failure whose handling (log, hook, dump) has not ended after this many
// seconds ends the process with exit code 1 all the same; 0 waits for ever.
void SetCrashWatchdogSeconds(u32 seconds);

// Installs nothing while a debugger is attached.
void InstallCrashHandlers(bool process, bool thread);
void SetProcessCrashHandlers();
void SetThreadCrashHandlers();
// Writes "crashdump.dmp" (in the folder given to SetCrashDumpFolder, else the working folder).
bool WriteMiniDump(ExceptionPointers* info);
// The store platform's minidump call lands here; context is the crash's ExceptionPointers.
void WriteStoreMiniDump(u32 code, void* context, u32 buildId, const char* comment);
// Pointers for a failure that is not a signal: code 0 and the caller's address.
ExceptionPointers* CaptureExceptionPointers();

[[noreturn]] void OnTerminate();
[[noreturn]] void OnPureCall();
[[noreturn]] void OnNewFailure();
// An error that Boost reports (through boost::throw_exception, or thrown by a
// compiled Boost library and never caught); what is its text, when known.
[[noreturn]] void OnBoostException(const char* what = nullptr);

}  // namespace Vek
