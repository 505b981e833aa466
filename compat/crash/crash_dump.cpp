/*
 * Writes the state of a crash as text through a bare file descriptor and stack buffers.
 * WriteCrashDump picks the path that SetCrashDumpFolder stored, and WriteCrashDumpTo writes front
 * to back: the header lines first, the trace last, so a second fault while unwinding still leaves
 * the header in the file. PrepareCrashDump and SetCrashDumpFolder belong in normal running code,
 * before a crash can happen.
 */
#include "compat/crash/crash_dump.h"

#include <execinfo.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <ucontext.h>
#include <unistd.h>
#include <csignal>
#include <cstring>

namespace {

// Fixed storage: the path is read inside signal handlers.
char g_DumpPath[4096] = {};

const char* SignalName(int sig) {
    switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case 0: return "none";
    default: return "other";
    }
}

// Formatting without allocation, for use inside signal handlers.
struct Writer {
    int m_Fd;
    void Text(const char* s) {
        size_t n = std::strlen(s);
        // write may take only part of the text, so the loop goes on from where it stopped.
        while (n > 0) {
            ssize_t w = write(m_Fd, s, n);
            if (w <= 0) return;
            s += w;
            n -= size_t(w);
        }
    }
    void Dec(long long v) {
        char buf[24];
        char* p = buf + sizeof(buf);
        *--p = 0;
        bool neg = v < 0;
        // Negating in unsigned arithmetic also covers the lowest long long, whose positive value
        // does not fit the signed type. The digits then fill the buffer from its end: -42 stores
        // '2', '4', '-'.
        unsigned long long u = neg ? 0ull - (unsigned long long)v : (unsigned long long)v;
        do {
            *--p = char('0' + u % 10);
            u /= 10;
        } while (u);
        if (neg) *--p = '-';
        Text(p);
    }
    void Hex(unsigned long long v) {
        char buf[19];
        buf[0] = '0';
        buf[1] = 'x';
        // Takes four bits at a time from the top, so there are always 16 digits: 31 gives
        // 0x000000000000001f.
        for (int i = 0; i < 16; ++i) buf[2 + i] = "0123456789abcdef"[(v >> (60 - 4 * i)) & 15];
        buf[18] = 0;
        Text(buf);
    }
};

unsigned long long ProgramCounter(void* context) {
    if (!context) return 0;
#if defined(__x86_64__)
    return (unsigned long long)static_cast<ucontext_t*>(context)->uc_mcontext.gregs[REG_RIP];
#elif defined(__aarch64__)
    return (unsigned long long)static_cast<ucontext_t*>(context)->uc_mcontext.pc;
#else
    return 0;
#endif
}

// Whether n bytes at address can be read, without touching them.
bool IsReadable(unsigned long long address, size_t n) {
    if (address < 4096) return false;
    char buf[16];
    if (n > sizeof(buf)) n = sizeof(buf);
    iovec local{buf, n};
    iovec remote{reinterpret_cast<void*>(address), n};
    // The kernel does the copying, so a bad address comes back as an error or a short count, not
    // as a fault.
    return process_vm_readv(getpid(), &local, 1, &remote, 1, 0) == ssize_t(n);
}

// A call through a stale pointer faults with the program counter where no
// code is; the unwinder would read the code there and fault again. The
// handler never returns, so its context may be changed: it goes on as if that
// call had returned at once, at the return address the call pushed.
bool StepOverUnreadablePc(void* context) {
#if defined(__x86_64__)
    if (!context) return false;
    greg_t* regs = static_cast<ucontext_t*>(context)->uc_mcontext.gregs;
    if (IsReadable((unsigned long long)regs[REG_RIP], 1)) return false;
    unsigned long long sp = (unsigned long long)regs[REG_RSP];
    if (!IsReadable(sp, sizeof(greg_t))) return false;
    // The callee has not run a single instruction yet, so the return address still lies at the top
    // of the stack; dropping it below moves the stack pointer up by 8.
    greg_t ret = *reinterpret_cast<const greg_t*>(sp);
    if (!IsReadable((unsigned long long)ret, 1)) return false;
    regs[REG_RIP] = ret;
    regs[REG_RSP] = greg_t(sp + sizeof(greg_t));
    return true;
#else
    (void)context;
    return false;
#endif
}

}  // namespace

void PrepareCrashDump() {
    // The first back trace loads the unwinder, which allocates.
    void* frames[4];
    backtrace(frames, 4);
}

bool WriteCrashDumpTo(const char* path, const CrashPointers* crash, unsigned buildId, const char* comment) {
    int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    Writer w{fd};
    // Both crash and its record may be null; the dump then says "0 (none)" and a zero address.
    const CrashRecord* rec = crash ? crash->m_Record : nullptr;
    int code = rec ? rec->m_Code : 0;
    w.Text("crash dump 1\nsignal: ");
    w.Dec(code);
    w.Text(" (");
    w.Text(SignalName(code));
    w.Text(")\naddress: ");
    w.Hex((unsigned long long)(rec ? rec->m_Address : nullptr));
    w.Text("\npc: ");
    // Must come before StepOverUnreadablePc, which overwrites this register in the same context.
    w.Hex(ProgramCounter(crash ? crash->m_Context : nullptr));
    w.Text("\nprocess: ");
    w.Dec(getpid());
    w.Text("\nthread: ");
    w.Dec(static_cast<long long>(syscall(SYS_gettid)));
    if (buildId) {
        w.Text("\nbuild: ");
        w.Dec(buildId);
    }
    if (comment && *comment) {
        w.Text("\ncomment: ");
        w.Text(comment);
    }
    w.Text("\nback trace:\n");
    if (StepOverUnreadablePc(crash ? crash->m_Context : nullptr))
        w.Text("(no code at pc; the trace goes on from the caller's return address)\n");
    void* frames[64];
    int n = backtrace(frames, 64);
    // Writes straight to the descriptor; backtrace_symbols would allocate its strings.
    backtrace_symbols_fd(frames, n, fd);
    close(fd);
    return true;
}

void SetCrashDumpFolder(const char* folder) {
    g_DumpPath[0] = 0;
    if (!folder || !*folder) return;
    size_t n = std::strlen(folder);
    const char kName[] = "/crashdump.dmp";
    // sizeof(kName) is 15 with the terminator, so a folder of up to 4081 characters fits. A longer
    // one leaves the path empty, and the dump goes to the working folder.
    if (n + sizeof(kName) > sizeof(g_DumpPath)) return;
    std::memcpy(g_DumpPath, folder, n);
    std::memcpy(g_DumpPath + n, kName, sizeof(kName));
}

bool WriteCrashDump(const CrashPointers* crash, unsigned buildId, const char* comment) {
    return WriteCrashDumpTo(g_DumpPath[0] ? g_DumpPath : "crashdump.dmp", crash, buildId, comment);
}

bool IsDebuggerAttached() {
    int fd = open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char buf[4096];
    ssize_t n = read(fd, buf, sizeof(buf) - 1);
    close(fd);
    if (n <= 0) return false;
    buf[n] = 0;
    const char* p = std::strstr(buf, "TracerPid:");
    if (!p) return false;
    p += 10;
    while (*p == ' ' || *p == '\t') ++p;
    // A process id has no leading zero, so a first digit of 0 means no tracer.
    return *p && *p != '0';
}
