#include "engine/platform/app/crash_handlers.h"

#include "compat/window/window_messages.h"
#include "engine/core/root/log.h"
#include "engine/core/root/root_hooks.h"

#include <boost/exception/exception.hpp>
#include <boost/system/system_error.hpp>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <new>
#include <pthread.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace Vek {

namespace {

std::atomic<CrashReportHook> g_ReportHook{nullptr};
std::atomic<pid_t> g_CrashingThread{0};
std::atomic<int> g_Depth{0};
std::atomic<unsigned> g_WatchdogSeconds{10};

// The code a fatal signal runs is left out of the address sanitizer's
// instrumentation: before each call that does not return, the sanitizer reads
// the thread's stack bounds, which allocates, and the signal may have stopped
// the thread inside the allocator.
#define VEK_SIGNAL_PATH __attribute__((no_sanitize_address))

// Ends the process at once, by the system call itself: a runtime that wraps
// _exit can wait on a lock the failed code holds.
[[noreturn]] VEK_SIGNAL_PATH void EndProcess() {
    for (;;) syscall(SYS_exit_group, 1);
}

// The failure's handling logs and calls the report hook, which can wait on a
// lock the failed code held (the allocator's, say); the process ends anyway.
VEK_SIGNAL_PATH void OnWatchdog(int) {
    static const char kMessage[] = "Crash handling did not finish in time; the process ends\n";
    ssize_t written = write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
    (void)written;
    EndProcess();
}

void StartWatchdog() {
    const unsigned seconds = g_WatchdogSeconds.load();
    if (seconds == 0) return;
    struct sigaction sa {};
    sa.sa_handler = &OnWatchdog;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGALRM, &sa, nullptr);
    sigset_t alarmOnly;
    sigemptyset(&alarmOnly);
    sigaddset(&alarmOnly, SIGALRM);
    pthread_sigmask(SIG_UNBLOCK, &alarmOnly, nullptr);
    alarm(seconds);
}

// One failure at a time: a second one on the crashing thread ends the process
// at once; other threads wait for the first to finish.
VEK_SIGNAL_PATH void EnterCrash() {
    pid_t self = gettid();
    pid_t holder = 0;
    if (g_CrashingThread.compare_exchange_strong(holder, self) || holder == self) {
        if (++g_Depth != 1) EndProcess();
        StartWatchdog();
        return;
    }
    for (;;) pause();
}

// Only one failure is handled, so its record needs no allocation.
CrashRecord g_Record;
CrashPointers g_Pointers;

// Called after EnterCrash.
[[noreturn]] VEK_SIGNAL_PATH void Fail(const char* message, ExceptionPointers* info, const char* detail = nullptr) {
    Log(kLogError, "%s", message);
    if (detail && *detail) Log(kLogError, "%s", detail);
    CrashReportHook hook = g_ReportHook.load();
    if (!hook || !hook(info)) WriteMiniDump(info);
    EndProcess();
}

const char* SignalMessage(int sig) {
    switch (sig) {
    case SIGSEGV: return "Invalid storage access (SIGSEGV)";
    case SIGBUS: return "Invalid storage access (SIGBUS)";
    case SIGFPE: return "Floating point exception (SIGFPE)";
    case SIGILL: return "Illegal instruction (SIGILL)";
    case SIGABRT: return "Abnormal termination (SIGABRT)";
    default: return "Fatal signal";
    }
}

VEK_SIGNAL_PATH void OnFatalSignal(int sig, siginfo_t* info, void* context) {
    EnterCrash();
    g_Record.m_Code = sig;
    g_Record.m_Address = info ? info->si_addr : nullptr;
    g_Pointers.m_Record = &g_Record;
    g_Pointers.m_Context = context;
    Fail(SignalMessage(sig), &g_Pointers);
}

// A quit request; a second one before the first was handled ends the process.
void OnQuitSignal(int sig) {
    if (PostQuitSignal(sig)) return;
    signal(sig, SIG_DFL);
    raise(sig);
}

void Install(int sig, void (*handler)(int, siginfo_t*, void*)) {
    struct sigaction sa {};
    sa.sa_sigaction = handler;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&sa.sa_mask);
    sigaction(sig, &sa, nullptr);
}

// Each thread gets a stack for its signal handlers, so an overflowed stack
// still reaches them. A stack set up by someone else is kept.
struct AltStack {
    static constexpr size_t kSize = 64 * 1024;
    char* m_Memory = nullptr;
    void Install() {
        if (m_Memory) return;
        stack_t current{};
        if (sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE)) return;
        m_Memory = static_cast<char*>(std::malloc(kSize));
        if (!m_Memory) return;
        stack_t ss{};
        ss.ss_sp = m_Memory;
        ss.ss_size = kSize;
        if (sigaltstack(&ss, nullptr) != 0) {
            std::free(m_Memory);
            m_Memory = nullptr;
        }
    }
    ~AltStack() {
        if (!m_Memory) return;
        stack_t ss{};
        ss.ss_flags = SS_DISABLE;
        sigaltstack(&ss, nullptr);
        std::free(m_Memory);
    }
};

thread_local AltStack t_AltStack;

}  // namespace

void SetCrashReportHook(CrashReportHook hook) { g_ReportHook = hook; }
CrashReportHook GetCrashReportHook() { return g_ReportHook; }
void SetCrashWatchdogSeconds(u32 seconds) { g_WatchdogSeconds = seconds; }

void InstallCrashHandlers(bool process, bool thread) {
    if (IsDebuggerAttached()) return;
    if (process) SetProcessCrashHandlers();
    if (thread) SetThreadCrashHandlers();
}

void SetProcessCrashHandlers() {
    PrepareCrashDump();
    std::set_new_handler(&OnNewFailure);
    GetRootHooks().m_BoostError = +[](const char* what) { OnBoostException(what); };
    Install(SIGABRT, &OnFatalSignal);
    struct sigaction sa {};
    sa.sa_handler = &OnQuitSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
}

void SetThreadCrashHandlers() {
    PrepareCrashDump();
    std::set_terminate(&OnTerminate);
    t_AltStack.Install();
    Install(SIGFPE, &OnFatalSignal);
    Install(SIGILL, &OnFatalSignal);
    Install(SIGSEGV, &OnFatalSignal);
    Install(SIGBUS, &OnFatalSignal);
}

bool WriteMiniDump(ExceptionPointers* info) { return WriteCrashDump(info); }

void WriteStoreMiniDump(u32 code, void* context, u32 buildId, const char* comment) {
    WriteCrashDump(static_cast<ExceptionPointers*>(context), buildId, comment);
}

__attribute__((noinline)) ExceptionPointers* CaptureExceptionPointers() {
    g_Record.m_Code = 0;
    g_Record.m_Address = __builtin_return_address(0);
    g_Pointers.m_Record = &g_Record;
    g_Pointers.m_Context = nullptr;
    return &g_Pointers;
}

void OnTerminate() {
    // Compiled Boost libraries throw their errors; uncaught, they end here.
    if (std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const boost::system::system_error& e) {
            OnBoostException(e.what());
        } catch (const boost::exception&) {
            OnBoostException();
        } catch (...) {
        }
    }
    EnterCrash();
    Fail("Abnormal program termination (terminate() function was called)", CaptureExceptionPointers());
}

void OnPureCall() {
    EnterCrash();
    Fail("Pure virtual function call", CaptureExceptionPointers());
}

void OnNewFailure() {
    EnterCrash();
    Fail("'new' operator memory allocation exception", CaptureExceptionPointers());
}

void OnBoostException(const char* what) {
    EnterCrash();
    Fail("Exception from boost", CaptureExceptionPointers(), what);
}

}  // namespace Vek

// The runtime calls this for a pure virtual call.
extern "C" void __cxa_pure_virtual() { Vek::OnPureCall(); }
