// The game killed (SIGKILL) at seeded random moments while it saves: the
// pause menu's "Leave and save", and a level change by the stairs. After
// each kill the next start continues from the last complete save: the hero
// in the level and with the values of the save that finished last (or of
// the one the kill cut, when its files had all taken their place), no file
// kept aside as damaged, nothing told, and no temporary file left.
//
// KRY_KILL_ROUNDS (3 unless given) rounds from KRY_KILL_SEED (75); each
// round prints one line. bench/save_kills.sh runs 100 of them.

#include "engine/core/files/replacing_file.h"
#include "tests/program/launcher_driver.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

int EnvNumber(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::atoi(text) : fallback;
}

// What a save keeps of the hero and what standing still does not change.
struct Kept {
    std::string m_Level;
    int m_Experience = -1, m_Gold = -1, m_Kills = -1;
    bool operator==(const Kept&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Kept& k) {
    return out << "level " << k.m_Level << " experience " << k.m_Experience << " gold " << k.m_Gold << " kills "
               << k.m_Kills;
}

// The values of the hero report whose line starts at the offset ("KryDev ->
// level L health h/H mana m/M experience e gold g kills k").
bool ReadReport(const std::string& log, size_t found, Kept& kept) {
    char level[64] = {};
    int health, maxHealth, mana, maxMana;
    if (std::sscanf(log.c_str() + found, "KryDev -> level %63s health %d/%d mana %d/%d experience %d gold %d kills %d",
                    level, &health, &maxHealth, &mana, &maxMana, &kept.m_Experience, &kept.m_Gold,
                    &kept.m_Kills) != 8)
        return false;
    kept.m_Level = level;
    return true;
}

// The values of the last hero report at or after the offset.
bool LastReport(const std::string& log, size_t from, Kept& kept, size_t* at = nullptr) {
    const size_t found = log.rfind("KryDev -> level ");
    if (found == std::string::npos || found < from || !ReadReport(log, found, kept)) return false;
    if (at) *at = found;
    return true;
}

// The first report after the offset: a level continued with a monster at
// the hero goes on fighting at once.
bool FirstReport(const std::string& log, size_t from, Kept& kept) {
    const size_t found = log.find("KryDev -> level ", from);
    return found != std::string::npos && ReadReport(log, found, kept);
}

// The exit stairs in window pixels from the last view report after the
// offset ("KryDev -> screen w,h ... exit x,y").
bool ExitPoint(const std::string& log, size_t from, int& x, int& y) {
    const size_t line = log.rfind("KryDev -> screen ");
    if (line == std::string::npos || line < from) return false;
    const std::string text = log.substr(line, log.find('\n', line) - line);
    int w = 0, h = 0;
    if (std::sscanf(text.c_str(), "KryDev -> screen %d,%d", &w, &h) != 2 || w <= 0 || h <= 0) return false;
    const size_t exit = text.find(" exit ");
    if (exit == std::string::npos || std::sscanf(text.c_str() + exit, " exit %d,%d", &x, &y) != 2) return false;
    x = x * VekTest::kDriverWidth / w;
    y = y * VekTest::kDriverHeight / h;
    return x >= 60 && x < VekTest::kDriverWidth - 60 && y >= 60 && y < VekTest::kDriverHeight - 60;
}

class SaveKill : public VekTest::LauncherDriver {
protected:
    std::vector<std::string> Below(bool (*match)(const std::string&)) const {
        std::vector<std::string> found;
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(m_Dir.Path() / "data", ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            if (match(it->path().filename().string())) found.push_back(it->path().string());
        return found;
    }
    static bool IsTemporary(const std::string& name) { return Vek::ReplacingFile::IsTemporaryName(name); }
    static bool IsKeptAside(const std::string& name) {
        return name.find("_failed") != std::string::npos || name.find(".corrupted") != std::string::npos ||
               name.find(".tmp.error") != std::string::npos;
    }
    // The menu's opening skipped and the pedestal's game entered: the log's
    // offset after the hero's level is drawn, or npos.
    size_t EnterRound(const VekTest::VirtualDisplay& display, pid_t pid, std::string& window) {
        window = display.WaitForWindow("Kryvane", 10000);
        if (window.empty()) return std::string::npos;
        SkipOpening(display, pid, window);
        if (HasFatalFailure()) return std::string::npos;
        return EnterLevel(display, pid, "LumGameIntroPlayer -> starting kry");
    }
    // The next start after a kill, up to the launcher's menu (the killed
    // run's log is kept beside the new one). False when the menu did not come.
    bool Restart(const VekTest::VirtualDisplay& display, const std::vector<std::pair<std::string, std::string>>& env,
                 pid_t& pid) {
        pid = StartAgain(display, env);
        return WaitForLog(pid, "LumMainMenu -> Menu (from game 0", 60000);
    }
    // Polls the log's new bytes every millisecond until the text shows after
    // the offset; its end offset, or npos when the program ended first or
    // the time ran out.
    size_t WatchFor(pid_t pid, const std::string& text, size_t from, int timeoutMs) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        const fs::path path = FindLog();
        std::string seen;
        while (std::chrono::steady_clock::now() < end) {
            std::ifstream in(path, std::ios::binary);
            in.seekg(std::streamoff(from + seen.size()));
            seen.append(std::istreambuf_iterator<char>(in), {});
            if (const size_t at = seen.find(text); at != std::string::npos) return from + at + text.size();
            if (waitpid(pid, nullptr, WNOHANG) == pid) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return std::string::npos;
    }
};

TEST_F(SaveKill, AKillWhileSavingContinuesFromTheLastCompleteSave) {
    VekTest::VirtualDisplay display("1280x800x24");
    if (!display.Started()) GTEST_SKIP() << "needs Xvfb, xwininfo, xdotool and xwd";
    const int rounds = EnvNumber("KRY_KILL_ROUNDS", 3);
    const unsigned seed = unsigned(EnvNumber("KRY_KILL_SEED", 75));
    // The longest a kill waits after the save began, in milliseconds.
    const int span = EnvNumber("KRY_KILL_SPAN", 400);
    std::mt19937 random(seed);
    const std::vector<std::pair<std::string, std::string>> env = {{"KRY_DEV_AT_EXIT", "1"}, {"KRY_DEV_REPORT", "1"}};

    pid_t pid = StartToMenu(display, env);
    // The saves that could be the last complete one: the one before the
    // kill's, and the one it cut.
    std::vector<Kept> possible;
    int completed = 0, cut = 0, before = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::string window;
        size_t mark = EnterRound(display, pid, window);
        if (HasFatalFailure()) return;
        ASSERT_NE(mark, std::string::npos);
        ASSERT_TRUE(WaitForLog(pid, "KryDev -> end", 30000, mark));
        std::string log = Log();
        Kept now;
        ASSERT_TRUE(LastReport(log, mark, now)) << log.substr(mark);
        if (round > 0) {
            Kept continued;
            ASSERT_TRUE(FirstReport(log, mark, continued)) << log.substr(mark);
            bool found = false;
            for (const Kept& k : possible) found = found || k == continued;
            EXPECT_TRUE(found) << "continued with " << continued << ", not with " << possible.front()
                               << (possible.size() > 1 ? " or the cut save" : "");
        }
        EXPECT_EQ(Below(IsTemporary), std::vector<std::string>{});
        EXPECT_EQ(Below(IsKeptAside), std::vector<std::string>{});
        EXPECT_EQ(log.find("the player is told of saved files not read"), std::string::npos);
        EXPECT_EQ(log.find("the interrupted save"), std::string::npos);

        // The save to cut: "Leave and save" or the stairs, and the moment.
        // The stairs' save goes on through the level's end and the next
        // level's start: its kills spread over four times as long.
        const bool stairs = random() % 2 == 1;
        const int drawn = int(random() % unsigned(span + 1));
        Kept next = now;
        size_t from = Mark();
        const char* trigger = nullptr;
        int x = 0, y = 0;
        // The stairs show in some of the reports (the hero stands at them).
        bool exitSeen = false;
        for (int look = 0; stairs && look < 12 && !(exitSeen = ExitPoint(log, mark, x, y)); ++look) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            log = Log();
        }
        const int delay = exitSeen ? 4 * drawn : drawn;
        if (exitSeen) {
            next.m_Level = std::to_string(std::atoi(now.m_Level.c_str()) + 1);
            trigger = "KryDungeon::ExitPlayer";
            MoveTo(display, x, y);
            Settle();
            Tool(display, "click 1");
        } else {
            trigger = "KryInGameMenu -> leave and save";
            ASSERT_TRUE(PressUntil(display, window, "Escape", pid, "KryGUILayer -> the in-game menu opens", from));
            std::this_thread::sleep_for(std::chrono::milliseconds(800));
            const double scale = VekTest::kDriverWidth / 1920.0;
            MoveTo(display, int(960 * scale), int((VekTest::kDriverHeight / scale / 2 + 123) * scale));
            Settle();
            Tool(display, "click 1");
        }
        size_t began = WatchFor(pid, trigger, from, 4000);
        for (int again = 0; again < 5 && began == std::string::npos; ++again) {
            Tool(display, "click 1");
            began = WatchFor(pid, trigger, from, 3000);
        }
        ASSERT_NE(began, std::string::npos) << trigger << "\n" << Log().substr(from);
        // What the save holds is the last report's before it began: a monster
        // can have come and died since the level's first.
        if (Kept last; LastReport(Log().substr(0, began), mark, last)) {
            const std::string level = next.m_Level;
            now = next = last;
            next.m_Level = level;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        EXPECT_EQ(Stop(pid, SIGKILL), 128 + SIGKILL);

        // What the log shows of the save's steps when the kill came.
        log = Log();
        const bool done = log.find("KryvaneGame::SaveGame -> Profile data saved", began) != std::string::npos;
        // At the stairs the level's own file is written first.
        const bool started = exitSeen || log.find("KryvaneGame::SaveGame", began) != std::string::npos;
        const char* phase = done ? "after the save" : started ? "in the save" : "before the save";
        (done ? completed : started ? cut : before) += 1;
        std::printf("round %d: %s, killed %d ms after the trigger, %s\n", round, exitSeen ? "stairs" : "leave and save",
                    delay, phase);
        std::fflush(stdout);
        if (done)
            possible = {next};
        else if (started)
            possible = {now, next};
        else
            possible = {now};
        ASSERT_TRUE(Restart(display, env, pid)) << Log();
    }
    std::printf("%d kills: %d before the save began, %d in the save, %d after it finished\n", rounds, before, cut,
                completed);
    EXPECT_EQ(Stop(pid, SIGTERM), 0);
    EXPECT_EQ(Below(IsTemporary), std::vector<std::string>{});
}

// The save of a death killed: the hero is struck down (KRY_DEV_DIE_AFTER),
// the death screen's key leads on and the kill comes once that choice's save
// has begun.
// After each kill the next start leads into a level with the hero alive, or
// onto the death screen again, never into a level with a dead hero; nothing
// is kept aside or left half written. KRY_KILL_DEATH_ROUNDS rounds (none
// unless given: bench/save_kills.sh runs them).
TEST_F(SaveKill, AKillInTheSaveOfADeathLeavesAHeroThatLivesOrDiesAgain) {
    const int rounds = EnvNumber("KRY_KILL_DEATH_ROUNDS", 0);
    if (rounds <= 0) GTEST_SKIP() << "KRY_KILL_DEATH_ROUNDS gives the rounds";
    VekTest::VirtualDisplay display("1280x800x24");
    if (!display.Started()) GTEST_SKIP() << "needs Xvfb, xwininfo, xdotool and xwd";
    std::mt19937 random(unsigned(EnvNumber("KRY_KILL_SEED", 75)));
    const int span = EnvNumber("KRY_KILL_SPAN", 400);
    const std::vector<std::pair<std::string, std::string>> env = {
        {"KRY_DEV_DIE_AFTER", "2"}, {"KRY_DEV_REPORT", "1"}};
    pid_t pid = StartToMenu(display, env);
    int completed = 0, cut = 0, before = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::string window;
        // The blow can fall while the level still unfolds, before the entry
        // is done: the death is looked for from the entry's start.
        const size_t entered = Mark();
        const size_t mark = EnterRound(display, pid, window);
        if (HasFatalFailure()) return;
        ASSERT_NE(mark, std::string::npos);
        EXPECT_EQ(Below(IsTemporary), std::vector<std::string>{});
        EXPECT_EQ(Below(IsKeptAside), std::vector<std::string>{});
        std::string log = Log();
        EXPECT_EQ(log.find("the player is told of saved files not read"), std::string::npos);
        // The level's first report: the hero stands alive, unless the start
        // led onto the death screen.
        ASSERT_TRUE(WaitForLog(pid, "KryDev -> end", 30000, mark));
        log = Log();
        const size_t report = log.find("KryDev -> level ", mark);
        int health = -1;
        ASSERT_NE(report, std::string::npos);
        const size_t healthAt = log.find(" health ", report);
        ASSERT_NE(healthAt, std::string::npos);
        health = std::atoi(log.c_str() + healthAt + 8);
        const bool deathScreen = log.find("KryGuiDeathScreen -> the hero died", entered) < report;
        EXPECT_TRUE(health > 0 || deathScreen) << log.substr(report, 120);

        ASSERT_TRUE(WaitForLog(pid, "KryGuiDeathScreen -> the hero died", 30000, entered)) << Log().substr(entered);
        const size_t died = Mark();
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        ASSERT_TRUE(PressUntil(display, window, "space", pid, "KryGuiDeathScreen -> ", died));
        const size_t began = WatchFor(pid, "KryGuiDeathScreen -> ", died, 4000);
        ASSERT_NE(began, std::string::npos);
        // The choice's transition fades out before the save: the kill waits
        // for the save to begin.
        const bool saving = WatchFor(pid, "KryvaneGame::SaveGame", began, 10000) != std::string::npos;
        EXPECT_TRUE(saving) << "the death's choice made no save";
        const int delay = int(random() % unsigned(span + 1));
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        EXPECT_EQ(Stop(pid, SIGKILL), 128 + SIGKILL);
        log = Log();
        const bool done = log.find("KryvaneGame::SaveGame -> Profile data saved", began) != std::string::npos;
        const bool started = log.find("KryvaneGame::SaveGame", began) != std::string::npos;
        (done ? completed : started ? cut : before) += 1;
        const size_t choice = log.find('\n', began);
        std::printf("round %d: death, %s, killed %d ms after the save began, %s\n", round,
                    log.substr(began, choice == std::string::npos ? 24 : std::min<size_t>(choice - began, 24)).c_str(),
                    delay, done ? "after the save" : started ? "in the save" : "before the save");
        std::fflush(stdout);
        ASSERT_TRUE(Restart(display, env, pid)) << Log();
    }
    std::printf("%d death kills: %d before the save began, %d in the save, %d after it finished\n", rounds, before,
                cut, completed);
    EXPECT_EQ(Stop(pid, SIGTERM), 0);
    EXPECT_EQ(Below(IsTemporary), std::vector<std::string>{});
}

}  // namespace
