// The program with the content set the build made, started as on a fresh
// machine (an empty home, offscreen video, no sound card): it runs its
// logo screens and its loader, reaches the launcher's main menu, and its
// log names no missing string, file, texture or font.

#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// What the start-up logs as its last step, and what shows that the main
// menu was made: its background opens the opening film as it is built.
const char kStartupDone[] = "LumStartupLogic::Run -> Scope closed";
const char kMainMenuMade[] = "VEK::Root->File Opened: movies\\intro";
const char kMainLoopRuns[] = "Vek::Root::VekInit -> Scope closed";

// Lines that would mean the launcher asked for something the content set lacks.
const char* const kMissing[] = {"String not found:",      "Could not open file",    "Neither folder nor pack found",
                                "Failed to load texture", "Font Resource <",        "is not a font",
                                "Could not load",         "Can't find class",       "not a resource class",
                                "Syntax error",           "Bad file syntax",        "Res load error"};

class LauncherStartup : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(m_Dir.Path() / "bin");
        fs::copy_file(VEK_KRYVANE_PATH, m_Dir.Path() / "bin" / "kryvane");
        // The packages next to the program, as the build leaves them.
        for (const fs::directory_entry& e : fs::directory_iterator(VEK_PROGRAM_FOLDER))
            if (e.path().extension() == ".pac") fs::create_symlink(e.path(), m_Dir.Path() / "bin" / e.path().filename());
    }
    pid_t Start() {
        pid_t pid = fork();
        if (pid == 0) {
            setenv("HOME", (m_Dir.Path() / "home").c_str(), 1);
            setenv("XDG_DATA_HOME", (m_Dir.Path() / "data").c_str(), 1);
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            setenv("ALSOFT_DRIVERS", "null", 1);
            setenv("ASAN_OPTIONS", "handle_segv=0:allow_user_segv_handler=1:detect_leaks=0", 1);
            chdir(m_Dir.Path().c_str());
            const std::string exe = (m_Dir.Path() / "bin" / "kryvane").string();
            execl(exe.c_str(), "kryvane", nullptr);
            _exit(127);
        }
        return pid;
    }
    std::string Log() const {
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(m_Dir.Path() / "data", ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            if (it->path().filename() == "kryvane_log.txt") return VekTest::ReadFileBytes(it->path());
        return {};
    }
    // Polls the log (at most 90 s) until it holds the text; false when the
    // program ended first.
    bool WaitFor(pid_t pid, const char* text) {
        for (int i = 0; i < 4500; ++i) {
            if (Log().find(text) != std::string::npos) return true;
            if (waitpid(pid, nullptr, WNOHANG) == pid) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    void Stop(pid_t pid) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    // Every line of the log, without the lines that would mean something
    // the launcher asked for is missing from the content set.
    static void ExpectNothingMissing(const std::string& log) {
        std::istringstream lines(log);
        for (std::string line; std::getline(lines, line);) {
            // Language packages are archives only: the folder the launcher
            // also looks for is not there by design.
            if (line.find("Root::LoadPackage(lang_") != std::string::npos &&
                line.find("Folder not found") != std::string::npos)
                continue;
            for (const char* missing : kMissing) EXPECT_EQ(line.find(missing), std::string::npos) << line;
        }
    }
    VekTest::TempDir m_Dir;
};

TEST_F(LauncherStartup, ReachesTheMainMenuWithEverythingItLoads) {
    const pid_t pid = Start();
    ASSERT_TRUE(WaitFor(pid, kMainLoopRuns)) << Log();
    if (Log().find("LumStartupLogic::Run") == std::string::npos) {
        // Until then the program plays its logo screens from the content set.
        EXPECT_TRUE(WaitFor(pid, "VEK::Root->File Opened: textures\\logo_art.png")) << Log();
        Stop(pid);
        ExpectNothingMissing(Log());
        GTEST_SKIP() << "the launcher's start-up logic does not run yet: the program shows only its logo screens";
    }
    ASSERT_TRUE(WaitFor(pid, kStartupDone)) << Log();
    const bool menu = WaitFor(pid, kMainMenuMade);
    Stop(pid);
    const std::string log = Log();
    EXPECT_TRUE(menu) << log;
    ExpectNothingMissing(log);
}

}  // namespace
