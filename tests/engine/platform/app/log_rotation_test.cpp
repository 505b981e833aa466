/*
 * Checks how the previous run's log is moved into the logs folder under number 1 while older ones
 * move up by one. The number parser and digit formatter are tested alone first, then the whole
 * rotation on a temporary folder whose files hold their old number as text, so each move can be
 * followed.
 */
#include "engine/platform/app/log_rotation.h"

#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Sorted because a directory is listed in no fixed order. The folder must exist, or the iterator
// throws.
std::vector<std::string> LogNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder / "logs")) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(LogRotation, ParsesNumbers) {
    struct Case {
        const char* name;
        int expected;
    } cases[] = {
        {"game_log_3.txt", 3}, {"game_log_10.txt", 10}, {"game_log_.txt", -1}, {"other_7.txt", -1},
        {"game_log_7.log", -1}, {"game_log_x.txt", -2}, {"game_log_1a.txt", -2}, {"game_log_0.txt", 0},
    };
    // -1 stands for a name that does not fit the pattern or has no digits at all, -2 for one that
    // fits but has something other than digits in the number.
    for (const Case& c : cases) EXPECT_EQ(Vek::ParseLogFileNumber("game_log_", c.name), c.expected) << c.name;
}

TEST(LogRotation, FormatsDigitsBackwards) {
    char buf[16];
    char* end = buf + sizeof(buf);
    // Digits are written from the end towards the front and the result points at the first one. No
    // terminator is relied on, hence the string built from two pointers. The largest value needs
    // ten characters.
    EXPECT_EQ(std::string(Vek::FormatUInt(end, 0), end), "0");
    EXPECT_EQ(std::string(Vek::FormatUInt(end, 4294967295u), end), "4294967295");
}

TEST(LogRotation, FirstRunCreatesOnlyTheFolder) {
    VekTest::TempDir dir;
    Vek::RotateLogFiles(dir.Str(), "game_log.txt");
    EXPECT_TRUE(fs::is_directory(dir.Path() / "logs"));
    EXPECT_TRUE(LogNames(dir.Path()).empty());
}

TEST(LogRotation, KeepsTenNewestAndNumbersThePreviousOne) {
    VekTest::TempDir dir;
    // Eleven old logs and a current one: run 1 moves to 2 and run 9 to 10, while runs 10 and 11
    // fall off the end.
    for (int i = 1; i <= 11; ++i) dir.Write("logs/game_log_" + std::to_string(i) + ".txt", "run " + std::to_string(i));
    dir.Write("game_log.txt", "previous");
    dir.Write("logs/notes.txt", "no prefix");
    dir.Write("logs/game_log_x.txt", "bad number");
    VekTest::LogCapture log;

    Vek::RotateLogFiles(dir.Str(), "game_log.txt");

    std::vector<std::string> expected;
    for (int i = 1; i <= 10; ++i) expected.push_back("game_log_" + std::to_string(i) + ".txt");
    // Text order puts 10 before 2, so the expected names need the same sort as LogNames.
    std::sort(expected.begin(), expected.end());
    // Comparing the whole list also shows that notes.txt and game_log_x.txt were deleted.
    EXPECT_EQ(LogNames(dir.Path()), expected);
    EXPECT_FALSE(fs::exists(dir.Path() / "game_log.txt"));
    EXPECT_EQ(VekTest::ReadFileBytes(dir.Path() / "logs/game_log_1.txt"), "previous");
    EXPECT_EQ(VekTest::ReadFileBytes(dir.Path() / "logs/game_log_2.txt"), "run 1");
    EXPECT_EQ(VekTest::ReadFileBytes(dir.Path() / "logs/game_log_10.txt"), "run 9");
    EXPECT_TRUE(log.Contains("Wrong log file name ('game_log_x.txt'), deleting (-2)"));
}

TEST(LogRotation, LogFolderIsAPrivateCopy) {
    std::string folder = "/tmp/some folder";
    Vek::SetLogFolder(folder.c_str());
    // Changes the caller's buffer after the call; a kept pointer would show the X.
    folder[0] = 'X';
    EXPECT_EQ(Vek::GetLogFolder(), "/tmp/some folder");
    Vek::SetLogFolder(nullptr);
    EXPECT_EQ(Vek::GetLogFolder(), "");
}

}  // namespace
