// Runs the program itself, offscreen, in a folder of its own.

#include "tests/program/program_process.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

class KryvaneProcess : public VekTest::ProgramProcess {
protected:
    // Waits (polling the child's log, at most 60 s) until the main loop runs;
    // the log of an earlier run, not yet rotated, does not count.
    bool WaitForMainLoop(pid_t pid) {
        for (int i = 0; i < 3000; ++i) {
            std::string log = VekTest::ReadFileBytes(FindLog());
            bool ended = log.find("WM_QUIT received") != std::string::npos ||
                         log.find("Invalid storage access") != std::string::npos;
            if (!ended && log.find("Vek::Root::VekInit -> Scope closed") != std::string::npos) return true;
            if (waitpid(pid, nullptr, WNOHANG) == pid) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    // The exit code, or -1 when the program had not ended after 30 s (it is killed then).
    int WaitAtMost30s(pid_t pid) {
        for (int i = 0; i < 1500; ++i) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid)
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        Stop(pid, SIGKILL);
        return -1;
    }
};

TEST_F(KryvaneProcess, TerminationRequestEndsCleanly) {
    pid_t pid = Start();
    ASSERT_TRUE(WaitForMainLoop(pid));
    EXPECT_EQ(Stop(pid, SIGTERM), 0);
    std::string log = VekTest::ReadFileBytes(FindLog());
    for (const char* line : {"Started - ", "Game version: 1.00.18135", "Termination request (SIGTERM)",
                             "WM_QUIT received", "Vek::Root::DeleteThis() -> Scope closed"})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    EXPECT_FALSE(fs::exists(m_Dir.Path() / "data" / "VekCrashData_1.0"));
    EXPECT_FALSE(fs::exists(m_Dir.Path() / "mem_leaks_log.txt"));

    // The next run keeps this log as number 1.
    pid = Start();
    ASSERT_TRUE(WaitForMainLoop(pid));
    EXPECT_EQ(Stop(pid, SIGINT), 0);
    EXPECT_TRUE(fs::exists(FindLog().parent_path() / "logs" / "kryvane_log_1.txt"));
}

// A program a test leaves running (an assertion that returned early) does
// not outlive the test: the fixture's tear-down ends it.
TEST_F(KryvaneProcess, AProgramLeftRunningEndsWithItsTest) {
    const pid_t pid = Start();
    ASSERT_TRUE(WaitForMainLoop(pid));
    TearDown();
    // Ended and reaped: no longer a child of this process.
    EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), -1);
}

// Nor does it outlive a test process that is killed (at ctest's time-out,
// or by a crash), whose tear-down never comes: it ends with the test.
TEST_F(KryvaneProcess, AProgramEndsWhenItsTestIsKilled) {
    // The killed test's program comes to this process, which sees it end.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const pid_t test = fork();
    if (test == 0) {
        close(out[0]);
        const pid_t pid = Start();
        if (WaitForMainLoop(pid)) (void)!write(out[1], &pid, sizeof pid);
        raise(SIGKILL);
    }
    close(out[1]);
    pid_t pid = -1;
    const bool started = read(out[0], &pid, sizeof pid) == sizeof pid;
    close(out[0]);
    EXPECT_EQ(Wait(test), 128 + SIGKILL);
    ASSERT_TRUE(started) << Log();
    int status = 0;
    bool ended = false;
    for (int i = 0; i < 500 && !ended; ++i) {
        ended = waitpid(pid, &status, WNOHANG) == pid;
        if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    prctl(PR_SET_CHILD_SUBREAPER, 0);
    EXPECT_TRUE(ended) << "the program ran on after its test was killed";
}

// The renderer shuts down while its window (and the GL driver the window
// holds) still exists, at any moment of the run.
TEST_F(KryvaneProcess, StopsCleanlyDuringAndAfterTheLogoScreens) {
    // Two short logo screens, from a folder package next to the program.
    m_Dir.Write("bin/logo_seq/logo_seq.def", "screen_count = 2\nscreen_time = 0.2\n");
    for (int afterMs : {0, 150, 1500}) {
        pid_t pid = Start();
        ASSERT_TRUE(WaitForMainLoop(pid));
        std::this_thread::sleep_for(std::chrono::milliseconds(afterMs));
        EXPECT_EQ(Stop(pid, SIGTERM), 0) << afterMs << " ms";
        std::string log = VekTest::ReadFileBytes(FindLog());
        EXPECT_NE(log.find("Root::LoadPackage(logo_seq) -> Folder package added"), std::string::npos) << log;
        EXPECT_NE(log.find("Vek::DX8Graphics::ShutDown -> Scope closed"), std::string::npos) << afterMs << "\n" << log;
        EXPECT_EQ(log.find("Invalid storage access"), std::string::npos) << afterMs << "\n" << log;
        EXPECT_FALSE(fs::exists(UserFolder() / "crashdump.dmp")) << afterMs;
    }
}

// While one launcher runs, another gives up after its attempts at the lock
// (shortened here) with the exit code 999, of which the system keeps the low
// eight bits. It leaves the running one's log alone: its lines go to the
// console, and the player is told (no box can show here, so its text is logged).
TEST_F(KryvaneProcess, ASecondInstanceExitsWith999) {
    pid_t first = Start();
    ASSERT_TRUE(WaitForMainLoop(first));
    const fs::path log = FindLog();
    const std::string before = VekTest::ReadFileBytes(log);
    m_Console = m_Dir.Path() / "second_console.txt";
    pid_t second = Start({{"LUM_TEST_LOCK_ATTEMPTS", "2"}, {"LUM_TEST_LOCK_INTERVAL_MS", "10"}});
    EXPECT_EQ(Wait(second), 999 & 0xFF);
    const std::string console = VekTest::ReadFileBytes(m_Console);
    EXPECT_NE(console.find("System mutex already exists"), std::string::npos) << console;
    EXPECT_NE(console.find("Cannot start: other instance is running"), std::string::npos) << console;
    EXPECT_NE(console.find("Kryvane is already running"), std::string::npos) << console;
    const std::string after = VekTest::ReadFileBytes(log);
    EXPECT_EQ(after.compare(0, before.size(), before), 0) << "the running instance's log was replaced";
    for (const char* line : {"Cannot start", "System mutex", "Attempting Steam API init"})
        EXPECT_EQ(after.find(line, before.size()), std::string::npos) << line;
    EXPECT_FALSE(fs::exists(log.parent_path() / "logs" / "kryvane_log_1.txt"));
    EXPECT_EQ(Stop(first, SIGTERM), 0);
}

// "kryvane table.csv" next to the program imports the table and ends without
// starting the launcher; the outcome's message box does not hold it (none
// can show without a display).
TEST_F(KryvaneProcess, ATableArgumentImportsAndExits) {
    m_Dir.Write("bin/table.csv",
                "File,String ID,Translation,Section,Comment\r\nlang_fr\\launcher.utf8,hello,Bonjour,,\r\n");
    pid_t pid = Start({}, "table.csv");
    EXPECT_EQ(Wait(pid), 0);
    EXPECT_EQ(VekTest::ReadFileBytes(m_Dir.Path() / "bin" / "lang_fr" / "launcher.utf8"), "hello = \"Bonjour\"\r\n");
    std::string log = VekTest::ReadFileBytes(FindLog());
    EXPECT_NE(log.find("CSV Importer started with arg: table.csv"), std::string::npos) << log;
    for (const char* absent : {"Started - ", "LumStartupLogic::Run", "Vek::Root::VekInit"})
        EXPECT_EQ(log.find(absent), std::string::npos) << absent << "\n" << log;
}

// Under a display the outcome's message box waits for the player: Return
// answers it, and the program ends.
TEST_F(KryvaneProcess, TheImportsMessageBoxIsAnsweredWithReturn) {
    VekTest::VirtualDisplay display;
    if (!display.Started()) GTEST_SKIP() << "needs Xvfb, xwininfo, xdotool and xwd";
    m_Dir.Write("bin/table.csv",
                "File,String ID,Translation,Section,Comment\r\nlang_fr\\launcher.utf8,hello,Bonjour,,\r\n");
    pid_t pid = Start({{"DISPLAY", display.Name()}, {"SDL_VIDEODRIVER", ""}}, "table.csv");
    const std::string box = display.WaitForWindow("Import complete", 30000);
    ASSERT_FALSE(box.empty()) << "no message box; the program "
                              << (waitpid(pid, nullptr, WNOHANG) == pid ? "ended" : "still runs") << "\n"
                              << Log();
    EXPECT_EQ(display.Run("xdotool windowfocus --sync " + box + " key Return"), 0);
    EXPECT_EQ(WaitAtMost30s(pid), 0);
    EXPECT_EQ(VekTest::ReadFileBytes(m_Dir.Path() / "bin" / "lang_fr" / "launcher.utf8"), "hello = \"Bonjour\"\r\n");
    EXPECT_TRUE(display.FindWindow("Import complete").empty());
}

TEST_F(KryvaneProcess, CrashGoesThroughTheStoreUnlessNoDumps) {
    const fs::path dumpFile = UserFolder() / "crashdump.dmp";
    pid_t pid = Start();
    ASSERT_TRUE(WaitForMainLoop(pid));
    EXPECT_EQ(Stop(pid, SIGSEGV), 1);
    std::string log = VekTest::ReadFileBytes(FindLog());
    EXPECT_NE(log.find("Invalid storage access (SIGSEGV)"), std::string::npos) << log;
    EXPECT_NE(log.find("Sending Steam crash"), std::string::npos) << log;
    std::string dump = VekTest::ReadFileBytes(dumpFile);
    EXPECT_NE(dump.find("signal: 11 (SIGSEGV)"), std::string::npos) << dump;
    EXPECT_NE(dump.find("build: 18135"), std::string::npos) << dump;
    // The version, the launcher's language, the game's ("-": no game was
    // started, so none is chosen yet), then the user's id.
    EXPECT_NE(dump.find("comment: 1.00.18135 en - "), std::string::npos) << dump;
    EXPECT_FALSE(fs::exists(m_Dir.Path() / "bin" / "crashdump.dmp"));
    EXPECT_TRUE(fs::exists(m_Dir.Path() / "data" / "VekCrashData_1.0" / "KryCrashNotifier_active.tmp"));

    fs::remove(dumpFile);
    // The marker counts in the user's folder, or shipped beside the program.
    m_Dir.Write("bin/nodumps.txt", "");
    pid = Start();
    ASSERT_TRUE(WaitForMainLoop(pid));
    EXPECT_EQ(Stop(pid, SIGSEGV), 1);
    log = VekTest::ReadFileBytes(FindLog());
    EXPECT_EQ(log.find("Sending Steam crash"), std::string::npos) << log;
    dump = VekTest::ReadFileBytes(dumpFile);
    EXPECT_NE(dump.find("signal: 11 (SIGSEGV)"), std::string::npos) << dump;
    EXPECT_EQ(dump.find("build:"), std::string::npos) << dump;
}

TEST_F(KryvaneProcess, LogoScreensComeFromTheirPackageNextToTheProgram) {
    fs::copy_file(ProgramFolder() / "logo_seq.pac", m_Dir.Path() / "bin" / "logo_seq.pac");
    pid_t pid = Start();
    ASSERT_TRUE(WaitForMainLoop(pid));
    EXPECT_EQ(Stop(pid, SIGTERM), 0);
    std::string log = VekTest::ReadFileBytes(FindLog());
    EXPECT_NE(log.find("Root::LoadPackage(logo_seq.pac) -> Pack added"), std::string::npos) << log;
    EXPECT_NE(log.find("VEK::Root->File Opened: logo_seq.def"), std::string::npos) << log;
    EXPECT_EQ(log.find("logo_seq.def>"), std::string::npos) << log;
}

}  // namespace
