#pragma once
// Runs the program itself in a folder of its own, as on a fresh machine:
// an empty home and data folder, offscreen video, no display server, no
// sound card. The program sits in "bin" below the folder.

#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace VekTest {

class ProgramProcess : public ::testing::Test {
protected:
    void SetUp() override;
    std::filesystem::path Exe() const { return m_Dir.Path() / "bin" / "kryvane"; }
    // Starts the copy of the program with the fresh machine's environment,
    // changed by the given variables (an empty value removes one), and the
    // argument.
    pid_t Start(const std::vector<std::pair<std::string, std::string>>& env = {}, const char* argument = nullptr);
    // The log of the running program, once it holds text (empty before).
    std::filesystem::path FindLog() const;
    std::string Log() const { return ReadFileBytes(FindLog()); }
    // Polls the log (at most timeoutMs) until it holds the text; false when
    // the program ended first or the time ran out.
    bool WaitForLog(pid_t pid, const std::string& text, int timeoutMs = 60000);
    // Sends the signal and waits: the exit code, or 128 + the signal that ended it.
    int Stop(pid_t pid, int sig);
    // Waits for the program's end: the exit code, or 128 + the signal that ended it.
    static int Wait(pid_t pid);

    TempDir m_Dir;
};

}  // namespace VekTest
