#pragma once
// A small crash dump of our own: signal, faulting address and the back trace
// of the crashing thread, written as text.

struct CrashRecord {
    int m_Code = 0;              // signal number; 0 for failures that are not signals
    void* m_Address = nullptr;   // faulting address, or where the failure was caught
};

struct CrashPointers {
    CrashRecord* m_Record = nullptr;
    void* m_Context = nullptr;   // the signal's ucontext_t, or null
};

// Loads what the back trace needs, so that a later dump allocates nothing.
void PrepareCrashDump();
// The folder that receives "crashdump.dmp"; null or empty means the working folder.
void SetCrashDumpFolder(const char* folder);
// Writes "crashdump.dmp", with the build number and a comment when given.
// Usable inside a signal handler.
bool WriteCrashDump(const CrashPointers* crash, unsigned buildId = 0, const char* comment = nullptr);
bool WriteCrashDumpTo(const char* path, const CrashPointers* crash, unsigned buildId = 0,
                      const char* comment = nullptr);
// True while a debugger (tracer) is attached to the process.
bool IsDebuggerAttached();
