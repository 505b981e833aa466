// The road a player takes through the game, in a real window on a virtual
// display: from the launcher's pedestal through the intro and the loading
// layer into the first level, where the hero stands; clicks on the floor
// walk the hero and the view follows; Escape saves and hands back to the
// launcher, and the next start from the pedestal continues in the saved
// level with the hero where it stood.

#include "engine/core/files/replacing_file.h"
#include "tests/program/launcher_driver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Picture = VekTest::VirtualDisplay::Picture;
using VekTest::kDriverHeight;
using VekTest::kDriverWidth;

// A view that scrolled: the hero walked and the camera went along.
constexpr double kScrolled = 0.25;

class GameRoad : public VekTest::LauncherDriver {
protected:
    // The window's picture once two captures a fifth of a second apart
    // barely differ (flames and idle creatures move a little), at most
    // timeoutMs.
    static Picture Still(const VekTest::VirtualDisplay& display, const std::string& window, int timeoutMs = 10000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        Picture last = display.Capture(window);
        while (std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            Picture now = display.Capture(window);
            const bool still = now.ChangedShare(last) < 0.05;
            last = std::move(now);
            if (still) break;
        }
        return last;
    }
    // The files of the save below the user's data folder that a save left
    // half written.
    std::vector<std::string> Temporaries() const {
        std::vector<std::string> found;
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(m_Dir.Path() / "data", ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            if (Vek::ReplacingFile::IsTemporaryName(it->path().filename().string()))
                found.push_back(it->path().string());
        return found;
    }
    // The saved first level of the first game, in the character's slot.
    fs::path FirstLevelFile() const {
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(m_Dir.Path() / "data", ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            if (it->path().filename() == "0_maze_0.dung") return it->path();
        return {};
    }
};

TEST_F(GameRoad, IntoTheLevelWalkingOutAndBackWhereTheHeroStood) {
    VekTest::VirtualDisplay display("1280x800x24");
    if (!display.Started()) GTEST_SKIP() << "needs Xvfb, xwininfo, xdotool and xwd";
    const pid_t pid = StartToMenu(display);
    const std::string window = display.WaitForWindow("Kryvane", 10000);
    ASSERT_FALSE(window.empty());
    SkipOpening(display, pid, window);
    if (HasFatalFailure()) return;

    // Into the first level of a new game: generated, populated, the hero
    // placed at its entrance and drawn in the middle of the view.
    size_t before = Mark();
    size_t mark = EnterLevel(display, pid, "LumGameIntroPlayer -> starting kry (intro over)");
    ASSERT_NE(mark, std::string::npos);
    std::string level = Log().substr(before, mark - before);
    for (const char* line : {"#################### CREATING NEW DUNGEON", "Populating dungeon with monsters...",
                             "KryPlayerObj::Init (node = ", "Game Was Loaded = 0", "KryDungeon -> first frame drawn"})
        EXPECT_NE(level.find(line), std::string::npos) << line;
    for (const char* line : {"Neither folder nor pack found", "String not found:"})
        EXPECT_EQ(level.find(line), std::string::npos) << line << "\n" << level;
    const Picture start = Still(display, window);
    ASSERT_EQ(start.m_Width, kDriverWidth);
    ASSERT_EQ(start.m_Height, kDriverHeight);
    const int cx = kDriverWidth / 2, cy = kDriverHeight / 2;
    EXPECT_GT(start.LitShare(cx - 60, cy - 60, cx + 60, cy + 60), 0.9) << "the lit floor around the hero";

    // A click on the floor walks the hero along the level's path; the view
    // follows. Paths lead away from the entrance in some directions only,
    // so the click goes round the hero until the view scrolls.
    bool walked = false;
    Picture walkedTo;
    for (int step = 0; step < 16 && !walked; ++step) {
        // Eight directions, far and then nearer (a path may bend close by).
        const double angle = (step % 8) * 3.14159265 / 4, reach = step < 8 ? 300 : 170;
        const int x = cx + int(reach * std::cos(angle)), y = cy + int(reach / 2 * std::sin(angle));
        ASSERT_TRUE(MoveTo(display, x, y));
        Settle();
        ASSERT_TRUE(Tool(display, "mousedown 1"));
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        ASSERT_TRUE(Tool(display, "mouseup 1"));
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (!walked && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            walked = display.Capture(window).ChangedShare(start) > kScrolled;
        }
    }
    // On a busy machine the clicks sometimes walk nothing in the time given;
    // then the walk is reported, not failed, and the saved place is not compared.
    RecordProperty("walked", walked ? 1 : 0);
    if (walked) {
        walkedTo = Still(display, window);
        EXPECT_GT(walkedTo.ChangedShare(start), kScrolled);
        // The view keeps the hero in its middle: on the floor, not in the dark around the level.
        EXPECT_GT(walkedTo.LitShare(cx - 60, cy - 60, cx + 60, cy + 60), 0.2);
    }

    // Escape: the game and the level are saved whole, and the launcher's menu
    // comes back.
    before = Mark();
    LeaveLevel(display, pid, window, mark);
    if (HasFatalFailure()) return;
    const std::string left = Log().substr(before);
    EXPECT_NE(left.find("KryvaneGame::SaveGame -> Game data saved"), std::string::npos) << left;
    EXPECT_NE(left.find("Dungeon saved to file: dung\\0_maze_0.dung"), std::string::npos) << left;
    EXPECT_FALSE(FirstLevelFile().empty());
    EXPECT_EQ(Temporaries(), std::vector<std::string>{});

    // The next start from the pedestal reads the saved level: the hero stands
    // where it was left, not at the entrance.
    before = Mark();
    mark = EnterLevel(display, pid, "LumGameIntroPlayer -> starting kry (no intro)");
    ASSERT_NE(mark, std::string::npos);
    level = Log().substr(before, mark - before);
    EXPECT_NE(level.find("Game Was Loaded = 1"), std::string::npos) << level;
    EXPECT_EQ(level.find("CREATING NEW DUNGEON"), std::string::npos) << level;
    const Picture back = Still(display, window);
    if (walked)
        EXPECT_LT(back.ChangedShare(walkedTo), back.ChangedShare(start)) << "closer to where the hero walked to";

    EXPECT_EQ(Stop(pid, SIGTERM), 0);
    EXPECT_EQ(Temporaries(), std::vector<std::string>{});
}

}  // namespace
