#pragma once
// Runs the program itself in a folder of its own, as on a fresh machine:
// an empty home and data folder, offscreen video, no display server, no
// sound card. The program sits in "bin" below the folder.

#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <sys/types.h>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace VekTest {

// A virtual X display for one test: Xvfb on the first free display number,
// when Xvfb, xwininfo, xdotool and xwd are installed.
class VirtualDisplay {
public:
    explicit VirtualDisplay(const char* screen = "800x600x24");
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    bool Started() const { return !m_Name.empty(); }
    const std::string& Name() const { return m_Name; }
    // Runs a command against the display; its exit code.
    int Run(const std::string& command) const;
    // The id of the top-level window with that title, or "".
    std::string FindWindow(const std::string& title) const;
    // Polls (at most timeoutMs) for that window; "" when it did not come.
    std::string WaitForWindow(const std::string& title, int timeoutMs) const;

    // What a window shows, as 0xRRGGBB per pixel (empty when it could not be read).
    struct Picture {
        int m_Width = 0, m_Height = 0;
        std::vector<uint32_t> m_Pixels;
        uint32_t At(int x, int y) const { return m_Pixels[size_t(y) * size_t(m_Width) + size_t(x)]; }
        // The share of the rectangle's pixels brighter than black (any channel above 24).
        double LitShare(int left, int top, int right, int bottom) const;
        // The share of pixels that differ from the other picture's (a channel
        // by more than 40), over a sample of them; 1 when the sizes differ.
        double ChangedShare(const Picture& other) const;
        // Writes the picture as a PNG file; false when it could not.
        bool SavePng(const std::filesystem::path& path) const;
    };
    // The window's contents, read through xwd.
    Picture Capture(const std::string& window) const;

private:
    pid_t m_Pid = -1;
    std::string m_Name;
};

class ProgramProcess : public ::testing::Test {
protected:
    void SetUp() override;
    // A program the test started and left running (a failed check returns
    // early) is killed, so that it does not outlive its display and folder.
    void TearDown() override;
    std::filesystem::path Exe() const { return m_Dir.Path() / "bin" / "kryvane"; }
    // The program the tests start: the build's own, or the one the variable
    // "VEK_TEST_PROGRAM" names (another build's, with its packages beside it).
    static std::filesystem::path Program();
    static std::filesystem::path ProgramFolder() { return Program().parent_path(); }
    // The user's own files: settings, markers, dumps.
    std::filesystem::path UserFolder() const { return m_Dir.Path() / "home" / ".config" / "Lumhaven_NOV47"; }
    // Starts the program in the test's folder with the fresh machine's environment,
    // changed by the given variables (an empty value removes one), and the
    // argument.
    pid_t Start(const std::vector<std::pair<std::string, std::string>>& env = {}, const char* argument = nullptr);
    // Where the next started program writes its standard output and error
    // (appended; empty leaves them as they are).
    std::filesystem::path m_Console;
    // The user (and group) the next started program runs as, as a player
    // without root's rights would (0: this process's own).
    unsigned m_RunAs = 0;
    // Hands the program's folder to that user.
    void GiveFolderTo(unsigned user) const;
    // The log of the running program, once it holds text (empty before),
    // below the data folder ("data" unless another is given).
    std::filesystem::path FindLog(const std::filesystem::path& data = {}) const;
    std::string Log() const { return ReadFileBytes(FindLog()); }
    // Polls the log (at most timeoutMs) until it holds the text at or after
    // the offset; false when the program ended first or the time ran out.
    bool WaitForLog(pid_t pid, const std::string& text, int timeoutMs = 60000, size_t from = 0,
                    const std::filesystem::path& data = {});
    // Called at each poll of the waits (a driver's answer to what can come
    // whatever it waits for); the time it takes is not counted against them.
    virtual void WhileWaiting(pid_t) {}
    // Links the packages the build left next to the program into "bin".
    void UseBuiltContent();
    // With "VEK_PROGRAM_SHOTS" naming a folder, the picture is kept there as
    // "<name>.png", to look at what a run showed.
    static void KeepPicture(const VirtualDisplay::Picture& picture, const std::string& name);
    // Sends the signal and waits: the exit code, or 128 + the signal that ended it.
    int Stop(pid_t pid, int sig);
    // Waits for the program's end: the exit code, or 128 + the signal that ended it.
    static int Wait(pid_t pid);

    // Beside the build's program, so that the program is linked into it, not
    // copied: a debug build's program is a quarter of a gigabyte, and the
    // program tests run side by side.
    std::vector<pid_t> m_Started;

    TempDir m_Dir{std::filesystem::path(VEK_PROGRAM_FOLDER).parent_path() / "program_test_runs"};
};

}  // namespace VekTest
