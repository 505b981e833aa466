/*
 * Crashes child processes on purpose and checks what they leave behind. RunChild starts this
 * program again with a mode and a folder in the environment; CrashChild.Run reads them, installs
 * the handlers and fails in the way the mode names. The parent then judges by exit status, log,
 * dump and marker file, all inside a temporary folder. The notifier tests go one step further and
 * play the next program start in the parent, reading the marker the child left.
 */
#include "engine/platform/app/crash_handlers.h"
#include "engine/platform/app/crash_notifier.h"

#include "engine/core/root/root.h"
#include "tests/engine/platform/app/child_process.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <boost/filesystem/operations.hpp>
#include <boost/throw_exception.hpp>

#include <sys/mman.h>
#include <unistd.h>
#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <thread>

namespace {

namespace fs = std::filesystem;

constexpr const char* kChildMode = "VEK_CRASH_CHILD_MODE";
constexpr const char* kChildDir = "VEK_CRASH_CHILD_DIR";

// Runs CrashChild.Run in a child in mode, with its data folder and working
// folder in dir. Returns the exit status.
int RunChild(const std::string& mode, const fs::path& dir) {
    // The data folder is redirected too, so the child's crash marker lands in dir and not in the
    // user's own data.
    return VekTest::RunTestInChild("CrashChild.Run", {{kChildMode, mode},
                                                      {kChildDir, dir.string()},
                                                      {"XDG_DATA_HOME", (dir / "data").string()}});
}

// The child's side of the tests. A mode that matches no branch, such as "exit", falls through to
// the normal exit with 0, and so does any failure that did not end the process.
TEST(CrashChild, Run) {
    const char* mode = std::getenv(kChildMode);
    if (!mode) GTEST_SKIP() << "only runs as the child of the crash tests";
    fs::path dir = std::getenv(kChildDir);
    // The parent looks for crashdump.dmp in dir, so the working folder has to be set before
    // anything fails.
    fs::current_path(dir);
    Vek::Root* root = Vek::Root::Get();
    root->InsertObject(new Vek::FileLogOutput((dir / "child_log.txt").string()), VEK_GROUP_DEFAULT, 0);
    // The mode is part of the version, for instance "version-segv", so a later run can be shown to
    // have read this very run's marker.
    Vek::VekCrashNotifier::Get()->Init("KryCrashNotifier", std::string("version-") + mode);
    Vek::InstallCrashHandlers(true, true);
    std::string m = mode;
    if (m == "segv") {
        volatile int* volatile p = reinterpret_cast<int*>(std::uintptr_t(16));
        *p = 1;
    } else if (m == "stale_call") {
        // A call into code that is gone, as after the library holding it was unloaded.
        void* page = mmap(nullptr, 4096, PROT_READ | PROT_EXEC, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        // Mapping and then unmapping the page yields an address that was valid code space and now
        // holds nothing, so the call faults at its target and not at the calling line.
        munmap(page, 4096);
        void (*volatile call)() = reinterpret_cast<void (*)()>(page);
        call();
    } else if (m == "boost") {
        boost::throw_exception(std::runtime_error("malformed escape"));
    } else if (m == "boost_library") {
        // On a thread of its own: nothing catches what the library throws.
        std::thread([&] { boost::filesystem::file_size((dir / "missing").string()); }).join();
    } else if (m == "terminate") {
        // An exception that leaves a thread's function calls std::terminate. The join keeps the
        // main thread from exiting first.
        std::thread([] { throw std::runtime_error("nobody catches this"); }).join();
    } else if (m == "abort") {
        std::abort();
    } else if (m == "report") {
        // Returning true marks the failure as reported; the parent then expects no local dump.
        Vek::SetCrashReportHook([](Vek::ExceptionPointers* info) {
            Vek::Root::Get()->Log(Vek::kLogError, "report hook: code %d", info->m_Record->m_Code);
            return true;
        });
        std::raise(SIGFPE);
    } else if (m == "stuck_report") {
        // A hook that waits for ever, as on a lock the failed code held.
        Vek::SetCrashWatchdogSeconds(1);
        Vek::SetCrashReportHook([](Vek::ExceptionPointers*) {
            // pause returns whenever a signal handler has run, so only the loop makes this hook
            // truly endless.
            for (;;) pause();
            return true;
        });
        std::raise(SIGSEGV);
    }
    std::exit(0);
}

// Each failure must exit with 1, log its own message and write a dump. Failures that arrive as
// exceptions carry signal 0, since no signal was raised; abort and the bad write carry 6 and 11.
TEST(CrashHandling, FatalFailuresLogWriteADumpAndExitWithOne) {
    struct Case {
        const char* mode;
        const char* message;
        const char* dumpSignal;
    } cases[] = {
        {"segv", "Invalid storage access (SIGSEGV)", "signal: 11 (SIGSEGV)"},
        {"terminate", "Abnormal program termination (terminate() function was called)", "signal: 0 (none)"},
        {"abort", "Abnormal termination (SIGABRT)", "signal: 6 (SIGABRT)"},
        // Errors of Boost's headers and of its compiled libraries.
        {"boost", "Exception from boost", "signal: 0 (none)"},
        {"boost_library", "Exception from boost", "signal: 0 (none)"},
    };
    for (const Case& c : cases) {
        VekTest::TempDir dir;
        EXPECT_EQ(RunChild(c.mode, dir.Path()), 1) << c.mode;
        std::string log = VekTest::ReadFileBytes(dir.Path() / "child_log.txt");
        EXPECT_NE(log.find(c.message), std::string::npos) << c.mode << "\n" << log;
        // Boost errors must be reported as such and not a second time as the general terminate
        // failure.
        if (std::string(c.mode).starts_with("boost")) {
            EXPECT_EQ(log.find("Abnormal program termination"), std::string::npos) << c.mode << "\n" << log;
        }
        std::string dump = VekTest::ReadFileBytes(dir.Path() / "crashdump.dmp");
        EXPECT_NE(dump.find(c.dumpSignal), std::string::npos) << c.mode << "\n" << dump;
        EXPECT_NE(dump.find("back trace:\n"), std::string::npos) << c.mode;
    }
}

TEST(CrashHandling, CallThroughAStalePointerStillGivesABackTrace) {
    VekTest::TempDir dir;
    EXPECT_EQ(RunChild("stale_call", dir.Path()), 1);
    std::string dump = VekTest::ReadFileBytes(dir.Path() / "crashdump.dmp");
    const std::string note = "(no code at pc; the trace goes on from the caller's return address)\n";
    size_t at = dump.find("back trace:\n" + note);
    ASSERT_NE(at, std::string::npos) << dump;
    // 12 is the length of "back trace:" with its line feed; what remains after the note is the
    // frames alone.
    std::string trace = dump.substr(at + 12 + note.size());
    // The handler's frames, the signal frame, then the caller and its callers.
    EXPECT_GE(std::count(trace.begin(), trace.end(), '\n'), 6) << dump;
    // Finding main shows that the trace got past the dead address and went on through the real
    // callers.
    EXPECT_NE(trace.find("(main+"), std::string::npos) << dump;
}

TEST(CrashHandling, ReportHookReplacesTheLocalDump) {
    VekTest::TempDir dir;
    EXPECT_EQ(RunChild("report", dir.Path()), 1);
    std::string log = VekTest::ReadFileBytes(dir.Path() / "child_log.txt");
    EXPECT_NE(log.find("Floating point exception (SIGFPE)"), std::string::npos) << log;
    // Code 8 is the number of SIGFPE, so the hook was given the signal that was raised.
    EXPECT_NE(log.find("report hook: code 8"), std::string::npos) << log;
    EXPECT_FALSE(fs::exists(dir.Path() / "crashdump.dmp"));
}

// The child allows its hook one second. Without that limit the parent would wait in waitpid for
// ever. The log line is there although the hook hangs, so it is written without waiting for the
// hook.
TEST(CrashHandling, AReportHookThatNeverReturnsStillEndsTheProcess) {
    VekTest::TempDir dir;
    EXPECT_EQ(RunChild("stuck_report", dir.Path()), 1);
    std::string log = VekTest::ReadFileBytes(dir.Path() / "child_log.txt");
    EXPECT_NE(log.find("Invalid storage access (SIGSEGV)"), std::string::npos) << log;
}

// Points this process at the same data folder the child uses, so that a notifier created here
// finds the child's marker. The old setting is put back afterwards.
class CrashNotifierTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("XDG_DATA_HOME");
        // Copied at once because the setenv below may invalidate the pointer from getenv.
        // m_HadData keeps an unset variable apart from an empty one.
        m_OldData = old ? old : "";
        m_HadData = old != nullptr;
        setenv("XDG_DATA_HOME", (m_Dir.Path() / "data").c_str(), 1);
    }
    void TearDown() override {
        if (m_HadData)
            setenv("XDG_DATA_HOME", m_OldData.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }
    fs::path Folder() const { return m_Dir.Path() / "data" / "VekCrashData_1.0"; }
    VekTest::TempDir m_Dir;
    std::string m_OldData;
    bool m_HadData = false;
};

TEST_F(CrashNotifierTest, NextRunLearnsTheVersionOfTheCrashedRun) {
    ASSERT_EQ(RunChild("segv", m_Dir.Path()), 1);
    EXPECT_TRUE(fs::exists(Folder() / "KryCrashNotifier_active.tmp"));

    // A new object and not the shared Get(), so it starts without state, as in a new program run.
    Vek::VekCrashNotifier notifier;
    notifier.Init("KryCrashNotifier", "next");
    EXPECT_EQ(notifier.GetPreviousCrashVersion(), "version-segv");
    std::string active = VekTest::ReadFileBytes(Folder() / "KryCrashNotifier_active.tmp");
    // The marker is a four byte length, lowest byte first, then the text: 4 and "next" make 8
    // bytes. The size is given because the zero bytes would end the string early.
    EXPECT_EQ(active, std::string("\x04\x00\x00\x00next", 8));
}

TEST_F(CrashNotifierTest, NormalExitLeavesNoMarker) {
    ASSERT_EQ(RunChild("exit", m_Dir.Path()), 0);
    // Not even the folder remains, and the next run then reports "0" as the previous version.
    EXPECT_FALSE(fs::exists(Folder()));
    Vek::VekCrashNotifier notifier;
    notifier.Init("KryCrashNotifier", "next");
    EXPECT_EQ(notifier.GetPreviousCrashVersion(), "0");
}

TEST_F(CrashNotifierTest, CutMarkerReadsUnknown) {
    // The length promises 9 bytes but only 3 follow, 7 in all. The literal is split because "abc"
    // would otherwise be read as more hex digits of the last escape.
    m_Dir.Write("data/VekCrashData_1.0/KryCrashNotifier_active.tmp", std::string("\x09\x00\x00\x00" "abc", 7));
    VekTest::LogCapture log;
    Vek::VekCrashNotifier notifier;
    notifier.Init("KryCrashNotifier", "next");
    EXPECT_TRUE(log.Contains("Could not correctly create previous crash notifying file"));
    EXPECT_EQ(notifier.GetPreviousCrashVersion(), "Unknown");
    EXPECT_TRUE(log.Contains("Could not read version from crash notifying file"));
}

}  // namespace
