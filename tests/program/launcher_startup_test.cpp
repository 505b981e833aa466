// The program with the content set the build made, started as on a fresh
// machine (an empty home, offscreen video, no sound card): it runs its
// logo screens and its loader, asks for the language, reaches the
// launcher's main menu at its next start, and its log names no missing
// string, file, texture or font.

#include "tests/program/program_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using VekTest::ReadFileBytes;

// What the start-up logs as its last step, and what the main menu logs as
// it is made, once the logo screens and the loader are done.
const char kStartupDone[] = "LumStartupLogic::Run -> Scope closed";
const char kMainMenuMade[] = "LumMainMenu -> ";
// What the first start's language window opens.
const char kLanguageAsked[] = "File Opened: frames\\select_language.proto_frm";

// Lines that would mean the launcher asked for something the content set lacks.
const char* const kMissing[] = {"String not found:",       "Could not open file",    "Neither folder nor pack found",
                                "Folder not found",        "Failed to load texture", "Resource <",
                                "is not a font",           "Could not load",         "Can't find class",
                                "not a resource class",    "Syntax error",           "Bad file syntax",
                                "Res load error",          "Failed parsing texture", "Failed to open ogg file",
                                "Addressed cell in matrix"};

class LauncherStartup : public VekTest::ProgramProcess {
protected:
    void SetUp() override {
        ProgramProcess::SetUp();
        UseBuiltContent();
        // The feedback agreement was answered (declined), so the start-up
        // does not wait for the player in its window.
        std::ofstream(m_Dir.Path() / "bin" / "nofeedback.txt").flush();
    }
    // No line of the log says that something the launcher asked for is
    // missing from the content set.
    static void ExpectNothingMissing(const std::string& log) {
        std::istringstream lines(log);
        for (std::string line; std::getline(lines, line);)
            for (const char* missing : kMissing) EXPECT_EQ(line.find(missing), std::string::npos) << line;
    }
};

TEST_F(LauncherStartup, ReachesTheMainMenuWithEverythingItLoads) {
    // No sound card: the test environment (inherited) names OpenAL Soft's null device.
    // The first start asks for the language and waits for the player's answer.
    pid_t pid = Start();
    ASSERT_TRUE(WaitForLog(pid, kStartupDone)) << Log();
    const bool asked = WaitForLog(pid, kLanguageAsked, 90000);
    Stop(pid, SIGTERM);
    std::string log = Log();
    EXPECT_TRUE(asked) << log;
    EXPECT_EQ(log.find(kMainMenuMade), std::string::npos) << "not before the answer";
    ExpectNothingMissing(log);

    // The next start goes on to the main menu. Its run and its end log no
    // warning and no error but the termination request that ends it, and
    // leave no audio device open (the sound library names one on the error
    // stream as the process ends).
    m_Console = m_Dir.Path() / "console.txt";
    pid = Start();
    ASSERT_TRUE(WaitForLog(pid, kStartupDone)) << Log();
    const bool menu = WaitForLog(pid, kMainMenuMade, 90000);
    // The menu has sent nothing yet: the network and TLS libraries are not
    // mapped, and the achievements' icon waits for its window.
    const std::string maps = ReadFileBytes("/proc/" + std::to_string(pid) + "/maps");
    EXPECT_EQ(Stop(pid, SIGTERM), 0);
    log = Log();
    EXPECT_TRUE(menu) << log;
    for (const char* library : {"libcurl.so", "libssl.so", "libcrypto.so"})
        EXPECT_EQ(maps.find(library), std::string::npos) << library;
    EXPECT_EQ(log.substr(0, log.find(kMainMenuMade)).find("achiev\\achiev_kry.tex"), std::string::npos) << log;
    ExpectNothingMissing(log);
    EXPECT_NE(log.find("Vek::Root::DeleteThis() -> Scope closed"), std::string::npos) << log;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("Termination request (SIGTERM)") == std::string::npos) {
            EXPECT_TRUE(line.size() < 16 || (line.compare(12, 4, " W. ") != 0 && line.compare(12, 4, " E. ") != 0))
                << line;
        }
    }
    const std::string console = ReadFileBytes(m_Console);
    EXPECT_EQ(console.find("device not closed"), std::string::npos) << console;
}

// One read-only install, two users: each has a first start of their own,
// and the program's folder gains nothing. The first user answered before
// (German); the second is asked.
TEST_F(LauncherStartup, TwoUsersOfAReadOnlyInstallKeepTheirOwnSettings) {
    auto listing = [&] {
        std::vector<std::string> names;
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(m_Dir.Path() / "bin"))
            names.push_back(e.path().lexically_relative(m_Dir.Path()).string());
        std::sort(names.begin(), names.end());
        return names;
    };
    m_Dir.Write("first/.config/Lumhaven_NOV47/registry.xml",
                "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<Lumhaven><global><AllowBigRes val=\"0\" />"
                "<ScreenResolution val=\"1280x720\" /><Fullscreen val=\"0\" /><MainLanguage val=\"de\" />"
                "<Compilation val=\"1.00.18135\" /><OSLanguageSeen val=\"1\" /></global></Lumhaven>\n");
    const std::vector<std::string> before = listing();
    fs::permissions(m_Dir.Path() / "bin", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    struct User {
        const char* m_Home;
        const char* m_Awaited;
    } const users[] = {{"first", kMainMenuMade}, {"second", kLanguageAsked}};
    for (const User& user : users) {
        const fs::path home = m_Dir.Path() / user.m_Home;
        fs::create_directories(home / "runtime");
        pid_t pid = Start({{"HOME", home.string()},
                           {"XDG_DATA_HOME", (home / ".local/share").string()},
                           {"XDG_RUNTIME_DIR", (home / "runtime").string()}});
        const bool reached = WaitForLog(pid, user.m_Awaited, 90000, 0, home / ".local/share");
        Stop(pid, SIGTERM);
        const std::string log = ReadFileBytes(FindLog(home / ".local/share"));
        EXPECT_TRUE(reached) << user.m_Home << "\n" << log;
        if (std::string(user.m_Home) == "first") {
            EXPECT_EQ(log.find(kLanguageAsked), std::string::npos) << log;
        }
        const std::string registry = ReadFileBytes(home / ".config/Lumhaven_NOV47/registry.xml");
        EXPECT_NE(registry.find("<Compilation val=\"1.00.18135\""), std::string::npos) << user.m_Home << registry;
        EXPECT_TRUE(fs::exists(home / ".config/Lumhaven_NOV47/custom_settings.txt")) << user.m_Home;
    }
    fs::permissions(m_Dir.Path() / "bin", fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(listing(), before) << "the program's folder gained or lost files";
    EXPECT_NE(
        ReadFileBytes(m_Dir.Path() / "first/.config/Lumhaven_NOV47/registry.xml").find("<MainLanguage val=\"de\""),
        std::string::npos);
}

}  // namespace
