// The game killed (SIGKILL) at seeded random moments while it saves: the
// pause menu's "Leave and save", and a level change by the stairs. After
// each kill the next start continues from the last complete save: the hero
// in the level and with the values of the save that finished last (or of
// the one the kill cut, when its files had all taken their place), no file
// kept aside as damaged, nothing told, and no temporary file left.
//
// KRY_KILL_ROUNDS (3 unless given) rounds from KRY_KILL_SEED (75); each
// round prints one line. bench/save_kills.sh runs 100 of them.
//
// The same check at the other save points (KRY_KILL_POINT_ROUNDS, one of
// each unless given): a quest given up on the crosscut screen, the summary's
// save as it closes, a slot bought in the town's window, and a card moved in
// the cards window. What the last complete save held is read from what the
// next start shows there.

#include "engine/core/files/replacing_file.h"
#include "tests/program/level_driver.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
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

class SaveKill : public VekTest::LevelDriver {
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
        // A round that meant the stairs and found none says so.
        if (stairs && !exitSeen) std::printf("round %d: the stairs were not in view\n", round);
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

// The save points of the rounds below, by the start each round makes.
enum class SavePoint { kCrosscut, kSummary, kTown, kCardMoved };

struct SavePointCase {
    const char* m_Name;
    SavePoint m_Point;
    // The settings of the hero's making; the later starts keep the report's
    // and, at the summary, the crosscut's.
    std::vector<std::pair<std::string, std::string>> m_Env, m_Later;
    // The log's lines that tell the save began, each after the one before.
    std::vector<std::string> m_Begins;
};

const SavePointCase kSavePoints[] = {
    // A fresh hero's first game a mastering quest (the developer's
    // settings): the crosscut's button in the way down's place gives it up,
    // which its question confirms and the crosscut saves.
    {"crosscut",
     SavePoint::kCrosscut,
     {{"KRY_DEV_CROSSCUT", "1"}, {"KRY_DEV_REPORT", "1"}, {"KRY_DEV_QUEST", "0:2"}},
     {{"KRY_DEV_REPORT", "1"}},
     {"KryGameCloseConfirmFrame -> asking with ", "KryvaneGame::SaveGame"}},
    // A fresh hero's quest done (the developer's settings): the crosscut's
    // way down leads through the summary, whose closing saves the game.
    {"summary",
     SavePoint::kSummary,
     {{"KRY_DEV_CROSSCUT", "1"}, {"KRY_DEV_REPORT", "1"}, {"KRY_DEV_QUEST", "0"}, {"KRY_DEV_QUEST_DONE", "1"}},
     {{"KRY_DEV_CROSSCUT", "1"}, {"KRY_DEV_REPORT", "1"}},
     {"KrySummaryFrame -> the run's summary opens", "KryvaneGame::SaveGame"}},
    // Back up in the town from the crosscut, the sage's page of the
    // townspeople's window sells the bar's fourth slot: its confirmation saves.
    {"town",
     SavePoint::kTown,
     {{"KRY_DEV_CROSSCUT", "1"}, {"KRY_DEV_REPORT", "1"}},
     {{"KRY_DEV_REPORT", "1"}},
     {"KryGUIConfirmUnlockFrame -> slot ", "KryvaneGame::SaveGame"}},
    // The developer's card in the bar's first slot, dragged to a free one.
    {"card moved",
     SavePoint::kCardMoved,
     {{"KRY_DEV_CARDS", "0"}, {"KRY_DEV_REPORT", "1"}},
     {{"KRY_DEV_REPORT", "1"}},
     {"KryCharacter::SerializeCardStates"}},
};

class SaveKillAtPoints : public SaveKill {
protected:
    // The cards window's last report after the offset: where each bar slot
    // and each card of its panes lies (window pixels), and the card each
    // slot holds (-1: none).
    struct Bar {
        std::map<int, std::pair<int, int>> m_At, m_Cards;
        std::map<int, int> m_Holds;
        // The slots open (a shut one lies at 0,0).
        int Open() const {
            int open = 0;
            for (const auto& [slot, at] : m_At) open += at != std::pair<int, int>{0, 0};
            return open;
        }
    };
    Bar LatestBar(size_t from) const {
        Bar bar;
        const std::string log = Log(), marker = "KryDev -> cards window:";
        const size_t at = log.rfind(marker);
        if (at == std::string::npos || at < from) return bar;
        std::istringstream line(log.substr(at, log.find('\n', at) - at));
        std::string word;
        int slot = -1;
        while (line >> word) {
            int n = 0, x = 0, y = 0;
            std::string place;
            if ((word == "slot" || word == "card") && line >> n >> place >> place &&
                std::sscanf(place.c_str(), "%d,%d", &x, &y) == 2) {
                const std::pair<int, int> at{x * VekTest::kDriverWidth / 1920, y * VekTest::kDriverWidth / 1920};
                if (word == "card") {
                    bar.m_Cards[n] = at;
                    continue;
                }
                slot = n;
                bar.m_At[slot] = at;
                bar.m_Holds[slot] = -1;
            } else if (word == "holds" && slot >= 0) {
                line >> bar.m_Holds[slot];
            }
        }
        return bar;
    }
    // The cards window opened in the level; its bar once reported.
    Bar OpenTheCardsWindow(const VekTest::VirtualDisplay& display, pid_t pid, const std::string& window) {
        const size_t mark = Mark();
        Bar bar;
        if (!PressUntil(display, window, "i", pid, "KryGUICardsFrame -> the cards window opens", mark)) return bar;
        for (int wait = 0; wait < 40 && bar.m_At.size() < 2; ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            bar = LatestBar(mark);
        }
        return bar;
    }
    // Every saved file of the machine gone, the settings and the logs kept:
    // the next start makes a new hero.
    void ForgetTheHero() {
        std::error_code ec;
        std::vector<fs::path> saved;
        for (auto it = fs::recursive_directory_iterator(m_Dir.Path() / "data", ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            if (it->is_regular_file() && it->path().filename().string().find("kryvane_log") == std::string::npos)
                saved.push_back(it->path());
        for (const fs::path& path : saved) fs::remove(path, ec);
    }
    // Clicks there (logical pixels of the 1920 wide screen) until the log
    // shows the text.
    bool ClickAt(const VekTest::VirtualDisplay& display, int x, int y, const char* text) {
        size_t mark = Mark();
        return ClickUntil(display, m_Pid, {WindowPixel(x), WindowPixel(y)}, text, mark);
    }
    // From the crosscut up to the town, where the healer's window opens on a
    // click on her and turns to the sage's page by its bookmark; the sage's
    // slot asks its question (the window stands at 994, 152).
    bool AskForTheSagesSlot(const VekTest::VirtualDisplay& display) {
        const size_t from = Mark();
        if (!ClickAt(display, 960, 27, "KryCrosscutScreen -> back up to the town") ||
            !WaitForLog(m_Pid, "KryTownClassic -> at Town Mid, the cathedral's door at ", 20000, from))
            return false;
        int x = 0, y = 0;
        // The healer not met yet stays in her house: a click brings her out.
        const std::string house = "KryTownClassic -> at Town Mid, the house of person 0 at ";
        const std::string log = Log();
        if (const size_t at = log.rfind(house); at != std::string::npos && at >= from &&
                                                std::sscanf(log.c_str() + at + house.size(), "%d %d", &x, &y) == 2 &&
                                                !ClickAt(display, x, y, "KryTownClassic -> at Town Mid, person 0 at "))
            return false;
        for (int wait = 0; wait < 40 && !PersonAt(from, 0, x, y); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        if (!PersonAt(from, 0, x, y) || !ClickAt(display, x, y, "KryOpenNPCWindow -> the window of person 0 opens") ||
            !ClickAt(display, 994 + 567 + 42, 152 + 33 + 200 + 42, "KryGUINPCFrame -> the page of person 2 in mode "))
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        MoveTo(display, WindowPixel(994 + 299), WindowPixel(152 + 511));
        Settle();
        Tool(display, "click 1");
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        return true;
    }
    pid_t m_Pid = -1;
    std::string m_Window;
};

// Kills come at random moments after each point's save began; after each the
// next start shows what the save before held, or the one the kill cut.
TEST_F(SaveKillAtPoints, AKillWhileSavingAtEachPointContinuesFromTheLastCompleteSave) {
    VekTest::VirtualDisplay display("1280x800x24");
    if (!display.Started()) GTEST_SKIP() << "needs Xvfb, xwininfo, xdotool and xwd";
    constexpr int kPoints = int(std::size(kSavePoints));
    const int rounds = EnvNumber("KRY_KILL_POINT_ROUNDS", kPoints);
    std::mt19937 random(unsigned(EnvNumber("KRY_KILL_SEED", 75)));
    const int span = EnvNumber("KRY_KILL_SPAN", 400);
    std::map<std::string, std::map<std::string, int>> tally;
    // KRY_KILL_POINT names the one point to kill at, else the rounds go
    // round the points from KRY_KILL_FIRST_POINT (0).
    const char* only = std::getenv("KRY_KILL_POINT");
    const int first = EnvNumber("KRY_KILL_FIRST_POINT", 0);
    for (int round = 0; round < rounds; ++round) {
        int index = (round + first) % kPoints;
        for (int named = 0; only && named < kPoints; ++named)
            if (kSavePoints[named].m_Name == std::string(only)) index = named;
        const SavePointCase& point = kSavePoints[index];
        SCOPED_TRACE(std::string("round ") + std::to_string(round) + " at the " + point.m_Name);
        // These saves take some tens of milliseconds (the profile's backup
        // first): their kills spread over a quarter of the span.
        const int delay = int(random() % unsigned(span / 4 + 1));
        // A new hero for each round, at the point.
        if (round == 0) {
            m_Pid = StartToMenu(display, point.m_Env);
        } else {
            ForgetTheHero();
            ASSERT_TRUE(Restart(display, point.m_Env, m_Pid)) << Log();
        }
        m_Window = display.WaitForWindow("Kryvane", 10000);
        ASSERT_FALSE(m_Window.empty());
        SkipOpening(display, m_Pid, m_Window);
        if (HasFatalFailure()) return;
        // What the save before holds and what the point's save holds.
        std::string before, after;
        int target = -1, card = -1;
        Bar opened;
        if (point.m_Point == SavePoint::kCrosscut || point.m_Point == SavePoint::kSummary) {
            size_t mark = 0;
            ASSERT_TRUE(StartAndSetOut(display, m_Pid, "LumGameIntroPlayer -> starting kry (intro over)", mark));
            ASSERT_TRUE(PointerOffTheCrosscut(display));
            ASSERT_TRUE(WaitForLog(m_Pid, "KryDev -> crosscut go down at ", 60000, mark)) << Log().substr(mark);
            const bool summary = point.m_Point == SavePoint::kSummary;
            before = summary ? "the finished game's way down" : "the quest's button to give it up";
            after = summary ? "the next game" : "the quest given up";
        } else if (point.m_Point == SavePoint::kTown) {
            size_t mark = 0;
            ASSERT_TRUE(StartAndSetOut(display, m_Pid, "LumGameIntroPlayer -> starting kry (intro over)", mark));
            ASSERT_TRUE(PointerOffTheCrosscut(display));
            ASSERT_TRUE(WaitForLog(m_Pid, "KryDev -> crosscut level ", 60000, mark)) << Log().substr(mark);
            Still(display, m_Window);
            ASSERT_TRUE(AskForTheSagesSlot(display)) << Log().substr(mark);
            before = "3 slots open";
            after = "4 slots open";
        } else {
            ASSERT_NE(EnterLevel(display, m_Pid, "LumGameIntroPlayer -> starting kry"), std::string::npos);
            opened = OpenTheCardsWindow(display, m_Pid, m_Window);
            ASSERT_TRUE(opened.m_Holds.count(0) && opened.m_Holds.at(0) >= 0)
                << "the developer's card in the first slot";
            card = opened.m_Holds.at(0);
            ASSERT_TRUE(opened.m_Cards.count(card)) << "the card in its pane";
            for (const auto& [slot, holds] : opened.m_Holds)
                if (target < 0 && holds < 0 && opened.m_At.at(slot) != std::pair<int, int>{0, 0}) target = slot;
            ASSERT_GE(target, 0) << "a free slot";
            before = "slot " + std::to_string(target) + " free";
            after = "slot " + std::to_string(target) + " holds " + std::to_string(card);
        }
        // The kill, once the save has begun, from beside the drive.
        const size_t from = Mark();
        std::atomic<bool> killed{false};
        std::atomic<size_t> began{std::string::npos};
        std::thread killer([&, pid = m_Pid] {
            // The log's new bytes read every millisecond.
            const fs::path path = FindLog();
            std::string seen;
            size_t at = 0;
            for (const std::string& text : point.m_Begins) {
                const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
                size_t found = std::string::npos;
                while ((found = seen.find(text, at)) == std::string::npos && kill(pid, 0) == 0 &&
                       std::chrono::steady_clock::now() < end) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    std::ifstream in(path, std::ios::binary);
                    in.seekg(std::streamoff(from + seen.size()));
                    seen.append(std::istreambuf_iterator<char>(in), {});
                }
                if (found == std::string::npos) return;
                at = found + text.size();
            }
            began = from + at;
            std::this_thread::sleep_for(std::chrono::milliseconds(delay));
            killed = kill(pid, SIGKILL) == 0;
        });
        if (point.m_Point == SavePoint::kCrosscut) {
            // The question's yes (its frame centred on the 1920 x 1200 screen).
            if (ClickReportedUntil(display, m_Pid, from, "KryDev -> crosscut go down at ",
                                   "KryGameCloseConfirmFrame -> asking with ")) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1000));
                ClickAt(display, 830, 710, "KryvaneGame::SaveGame");
            }
        } else if (point.m_Point == SavePoint::kSummary) {
            GoDownFromTheCrosscut(display, m_Pid, from);
        } else if (point.m_Point == SavePoint::kTown) {
            // The question's Ok.
            ClickAt(display, 680 + 160, 450 + 245, "KryGUIConfirmUnlockFrame -> slot ");
        } else {
            // The card picked up from its pane (else from its slot) once the
            // report shows it on the pointer, and let go over the free slot.
            const auto [toX, toY] = opened.m_At.at(target);
            const std::string dragged = " dragged " + std::to_string(card);
            for (const auto& [fromX, fromY] : {opened.m_Cards.at(card), opened.m_At.at(0)})
                if (DragCard(display, fromX, fromY, toX, toY, [&](size_t pressed) {
                        return Log().find(dragged, pressed) != std::string::npos;
                    }))
                    break;
        }
        killer.join();
        // The program's end, reaped by the drive's waits or here.
        int status = 0;
        if (!killed) Stop(m_Pid, SIGKILL);
        const pid_t ended = waitpid(m_Pid, &status, 0);
        ASSERT_TRUE(killed) << "the save did not begin\n" << Log().substr(from);
        EXPECT_TRUE(ended == -1 || (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL));

        const std::string log = Log();
        // The cards' file takes its place as its scope closes.
        const char* finished = point.m_Point == SavePoint::kCardMoved
                                   ? "KryCharacter::SerializeCardStates -> Scope closed"
                                   : "KryvaneGame::SaveGame -> Profile data saved";
        const bool done = log.find(finished, began) != std::string::npos;
        const char* phase = done ? "after the save" : "in the save";
        ++tally[point.m_Name][phase];
        const std::vector<std::string> possible =
            done ? std::vector<std::string>{after} : std::vector<std::string>{before, after};

        // The next start: what it shows of the saves.
        ASSERT_TRUE(Restart(display, point.m_Later, m_Pid)) << Log();
        m_Window = display.WaitForWindow("Kryvane", 10000);
        ASSERT_FALSE(m_Window.empty());
        SkipOpening(display, m_Pid, m_Window);
        if (HasFatalFailure()) return;
        std::string found;
        if (point.m_Point == SavePoint::kCrosscut) {
            // The hero who never entered the quest's level sets out into the
            // town and goes on through the cathedral: the crosscut's reports
            // show the quest's button to give it up, or no way down at all.
            size_t mark = 0;
            ASSERT_TRUE(SetOutFromTheMenu(display, m_Pid, "LumGameIntroPlayer -> starting kry", mark));
            ASSERT_TRUE(ThroughTheCathedral(display, m_Pid, mark)) << Log().substr(mark);
            ASSERT_TRUE(WaitForLog(m_Pid, "KryTownClassic -> through the cathedral", 10000, mark))
                << Log().substr(mark);
            // A hero's first visit shows the crosscut's intro first; then
            // the screen reports twice a second.
            if (WaitForLog(m_Pid, "KryCrosscutScreen -> the intro begins", 5000, mark)) {
                ASSERT_TRUE(WaitForLog(m_Pid, "KryCrosscutScreen -> the intro is ", 60000, mark)) << Log().substr(mark);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(3000));
            found = Log().find("KryDev -> crosscut go down at ", mark) != std::string::npos ? before : after;
        } else if (point.m_Point == SavePoint::kSummary) {
            // The crosscut's reports: its way down among them, or not.
            size_t mark = 0;
            ASSERT_TRUE(SetOutFromTheMenu(display, m_Pid, "LumGameIntroPlayer -> starting kry", mark));
            ASSERT_TRUE(WaitForLog(m_Pid, "KryDev -> crosscut level ", 60000, mark)) << Log().substr(mark);
            const size_t shown = Mark();
            ASSERT_TRUE(WaitForLog(m_Pid, "KryDev -> crosscut level ", 5000, shown)) << Log().substr(mark);
            found = Log().find("KryDev -> crosscut go down at ", mark) != std::string::npos ? before : after;
        } else if (point.m_Point == SavePoint::kTown) {
            ASSERT_NE(EnterLevel(display, m_Pid, "LumGameIntroPlayer -> starting kry"), std::string::npos);
            found = std::to_string(OpenTheCardsWindow(display, m_Pid, m_Window).Open()) + " slots open";
        } else {
            ASSERT_NE(EnterLevel(display, m_Pid, "LumGameIntroPlayer -> starting kry"), std::string::npos);
            const Bar bar = OpenTheCardsWindow(display, m_Pid, m_Window);
            if (bar.m_Holds.count(target))
                found = bar.m_Holds.at(target) == card ? after : bar.m_Holds.at(target) < 0 ? before : "another card";
        }
        std::printf("round %d: %s, killed %d ms after the save began, %s; the next start found %s\n", round,
                    point.m_Name, delay, phase, found.empty() ? "nothing it knew" : found.c_str());
        std::fflush(stdout);
        EXPECT_NE(std::find(possible.begin(), possible.end(), found), possible.end())
            << "found " << found << ", not " << possible.front() << (done ? "" : " or the cut save's")
            << "\nthe killed run from its save's beginning:\n"
            << log.substr(std::min<size_t>(began, log.size())) << "\nthe next start:\n"
            << Log();
        EXPECT_EQ(Below(IsTemporary), std::vector<std::string>{});
        EXPECT_EQ(Below(IsKeptAside), std::vector<std::string>{});
        const std::string later = Log();
        EXPECT_EQ(later.find("the player is told of saved files not read"), std::string::npos);
        EXPECT_EQ(later.find("the interrupted save"), std::string::npos);
        EXPECT_EQ(Stop(m_Pid, SIGTERM), 0);
    }
    for (const auto& [name, phases] : tally)
        for (const auto& [phase, count] : phases) std::printf("%s: %d kills %s\n", name.c_str(), count, phase.c_str());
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
