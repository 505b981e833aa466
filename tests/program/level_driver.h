#pragma once
// The program's level as the developer report shows it: the hero's values,
// the points of the view a player would click (the path on and back, the
// stairs, doors, monsters), read from the log, and a driver that points,
// clicks and holds there until a report shows what it waits for.

#include "tests/program/launcher_driver.h"

#include <sys/wait.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace VekTest {

struct Point {
    int m_X = 0, m_Y = 0;
};

inline double Distance(Point a, Point b) { return std::hypot(a.m_X - b.m_X, a.m_Y - b.m_Y); }

// The hero's values as a report line gives them.
struct HeroValues {
    std::string m_Level;
    int m_Health = -1, m_MaxHealth = -1, m_Mana = -1, m_MaxMana = -1, m_Experience = -1, m_Gold = -1, m_Kills = -1;
    int m_HeroLevel = -1;
    bool Read(const std::string& text) {
        char level[64] = {};
        return std::sscanf(text.c_str(),
                           "level %63s health %d/%d mana %d/%d experience %d gold %d kills %d hero level %d", level,
                           &m_Health, &m_MaxHealth, &m_Mana, &m_MaxMana, &m_Experience, &m_Gold, &m_Kills,
                           &m_HeroLevel) == 9 &&
               (m_Level = level, true);
    }
    bool operator==(const HeroValues&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const HeroValues& v) {
    return out << "level " << v.m_Level << " health " << v.m_Health << "/" << v.m_MaxHealth << " mana " << v.m_Mana
               << "/" << v.m_MaxMana << " experience "
               << v.m_Experience << " gold " << v.m_Gold << " kills " << v.m_Kills << " hero level " << v.m_HeroLevel;
}

// One whole report of the level: points in window pixels.
struct Sight {
    bool m_Valid = false;
    HeroValues m_Values;
    Point m_HeroWorld, m_Hero;
    // Points of the path a little way on into the level and back toward the
    // stairs the hero came by, and the other stairs.
    bool m_HasOn = false, m_HasBack = false, m_HasExit = false;
    Point m_On, m_Back, m_Exit;
    // A point of the path a little way toward the stairs on, and the door
    // that way leads through.
    bool m_HasStairs = false, m_HasStairsDoor = false;
    Point m_Stairs, m_StairsDoor;
    // The same toward the nearest prize holder still shut, and its door,
    // and toward the nearest tutorial's scroll still lying in the level.
    bool m_HasPrize = false, m_HasPrizeDoor = false;
    Point m_Prize, m_PrizeDoor;
    bool m_HasScroll = false, m_HasScrollDoor = false;
    Point m_Scroll, m_ScrollDoor;
    // The stairs up that a new level is entered by, and whether the pointer
    // is over them (a click there leaves the level the way it came).
    bool m_HasEntrance = false, m_OverEntrance = false;
    Point m_Entrance;
    // Whatever else a click opens or takes (chests, drops, ...): the class and
    // where, and whether it is in reach.
    // Marked "chest" (a container that is one) and "opened".
    struct Thing {
        std::string m_Class;
        Point m_At;
        bool m_InReach = false, m_Chest = false, m_Opened = false;
    };
    std::vector<Thing> m_Things;
    // The first thing of a class starting with the name that passes the
    // test; false without.
    bool Find(const std::string& name, Point& p,
              const std::function<bool(const Thing&)>& test = [](const Thing&) { return true; }) const {
        for (const Thing& t : m_Things)
            if (t.m_Class.rfind(name, 0) == 0 && test(t)) return p = t.m_At, true;
        return false;
    }
    // The doors in view but the one the way back leads through.
    std::vector<Point> m_Doors;
    // The doors that the way on and the way back lead through.
    bool m_HasOnDoor = false, m_HasBackDoor = false;
    Point m_OnDoor, m_BackDoor;
    // The door to open on the way on: the one it leads through, else one in
    // view; false without.
    bool DoorOn(Point& p) const {
        if (m_HasOnDoor || !m_Doors.empty()) p = m_HasOnDoor ? m_OnDoor : m_Doors.front();
        return m_HasOnDoor || !m_Doors.empty();
    }
    // What the pointer is over ("" when nothing), where it is, and the
    // hero's state (0 when he stands), as the report gives them.
    std::string m_Hovered;
    Point m_Cursor;
    int m_State = -1;
    static constexpr int kStunned = 2;
    std::vector<Point> m_Monsters;
    // Their types, in the same order.
    std::vector<int> m_MonsterTypes;
    // The monsters a click strikes.
    std::vector<Point> m_InReach;
    // Where the first monster of the type in view is, and whether it is in
    // reach; false without one.
    bool FindMonster(int type, Point& at, bool& inReach) const {
        for (size_t i = 0; i < m_Monsters.size() && i < m_MonsterTypes.size(); ++i)
            if (m_MonsterTypes[i] == type) {
                at = m_Monsters[i];
                inReach = std::any_of(m_InReach.begin(), m_InReach.end(),
                                      [&](const Point& r) { return r.m_X == at.m_X && r.m_Y == at.m_Y; });
                return true;
            }
        return false;
    }
    // The way on, or the way back where the way on passes the stairs down
    // (a walk over them takes them) or leads to them: a level counts a hero
    // started beside the stairs down as come by them until it is first saved
    // (a level-up saves it), then by the stairs up; false without either.
    bool WayOffTheStairs(Point& p) const {
        const bool byTheStairs = m_HasOn && ((m_HasExit && Distance(m_On, m_Exit) < 200) ||
                                             (m_HasStairs && Distance(m_On, m_Stairs) < 60));
        if (m_HasOn && !byTheStairs) return p = m_On, true;
        if (byTheStairs && m_HasBack) return p = m_Back, true;
        return false;
    }
    // The stairs well inside the view: a click at the window's edge does not
    // reach them.
    bool ExitInView() const {
        constexpr int kMargin = 60;
        return m_HasExit && m_Exit.m_X >= kMargin && m_Exit.m_X < kDriverWidth - kMargin && m_Exit.m_Y >= kMargin &&
               m_Exit.m_Y < kDriverHeight - kMargin;
    }
    // A monster on or next to the stairs on, which a click on them would
    // meet: the one in reach first, else the one the pointer over the stairs
    // is on, else the nearest to them; false without one.
    bool MonsterAtTheStairs(Point& at) const {
        constexpr double kBeside = 100;
        if (!m_HasExit) return false;
        auto near = [&](const Point& m) { return Distance(m, m_Exit) < kBeside; };
        if (auto r = std::find_if(m_InReach.begin(), m_InReach.end(), near); r != m_InReach.end())
            return at = *r, true;
        const bool overOne = m_Hovered.rfind("KryMonster", 0) == 0 && Distance(m_Cursor, m_Exit) < kBeside;
        const Point from = overOne ? m_Cursor : m_Exit;
        double best = overOne ? 1e9 : kBeside;
        for (const Point& m : m_Monsters)
            if (Distance(m, from) < best) best = Distance(m, from), at = m;
        return best < (overOne ? 1e9 : kBeside);
    }
    // The nearest monster to the hero, in pixels (a large value without one).
    double NearestMonster(Point* where = nullptr) const {
        double best = 1e9;
        for (const Point& m : m_Monsters)
            if (Distance(m, m_Hero) < best) {
                best = Distance(m, m_Hero);
                if (where) *where = m;
            }
        return best;
    }
};

class LevelDriver : public LauncherDriver {
protected:
    using Picture = VirtualDisplay::Picture;
    // A fresh hero's start with the variables (the developer's crosscut
    // and report added) set out to the crosscut screen; pid and window are
    // the program's.
    void SetOutToTheCrosscut(const VirtualDisplay& display, std::vector<std::pair<std::string, std::string>> env,
                             pid_t& pid, std::string& window) {
        env.insert(env.end(), {{"KRY_DEV_CROSSCUT", "1"}, {"KRY_DEV_REPORT", "1"}});
        pid = StartToMenu(display, env);
        window = display.WaitForWindow("Kryvane", 10000);
        ASSERT_FALSE(window.empty());
        SkipOpening(display, pid, window);
        if (::testing::Test::HasFatalFailure()) return;
        size_t mark = 0;
        ASSERT_TRUE(StartAndSetOut(display, pid, "LumGameIntroPlayer -> starting kry (intro over)", mark));
        ASSERT_TRUE(PointerOffTheCrosscut(display));
        ASSERT_TRUE(WaitForSteps(pid, {"KryDev -> crosscut level "}, mark, 30000)) << Log();
        Still(display, window);
    }
    // The window's picture once two captures a fifth of a second apart
    // barely differ (flames and idle creatures move a little), at most
    // timeoutMs.
    static Picture Still(const VirtualDisplay& display, const std::string& window, int timeoutMs = 10000) {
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
    // The last whole report after the offset.
    Sight LatestSight(size_t from) const {
        Sight sight;
        const std::string log = Log();
        const size_t end = log.rfind("KryDev -> end");
        if (end == std::string::npos || end < from) return sight;
        const size_t start = log.rfind("KryDev -> level ", end);
        if (start == std::string::npos || start < from) return sight;
        std::istringstream lines(log.substr(start, end - start));
        double sx = 1, sy = 1;
        auto scaled = [&](const std::string& pair, Point& p) {
            int x = 0, y = 0;
            if (std::sscanf(pair.c_str(), "%d,%d", &x, &y) != 2) return false;
            p = {int(x * sx), int(y * sy)};
            return true;
        };
        bool values = false, view = false;
        for (std::string line; std::getline(lines, line);) {
            const size_t at = line.find("KryDev -> ");
            if (at == std::string::npos) continue;
            const std::string text = line.substr(at + 10);
            std::istringstream words(text);
            std::string word, pair;
            words >> word;
            if (word == "level") {
                values = sight.m_Values.Read(text);
            } else if (word == "screen" && words >> pair) {
                int w = 0, h = 0;
                if (std::sscanf(pair.c_str(), "%d,%d", &w, &h) != 2 || w <= 0 || h <= 0) continue;
                sx = double(kDriverWidth) / w, sy = double(kDriverHeight) / h;
                while (words >> word >> pair) {
                    if (word == "hero") {
                        int x = 0, y = 0;
                        std::sscanf(pair.c_str(), "%d,%d", &x, &y);
                        sight.m_HeroWorld = {x, y};
                    } else if (word == "at") {
                        view = scaled(pair, sight.m_Hero);
                    } else if (word == "state") {
                        sight.m_State = std::atoi(pair.c_str());
                    } else if (word == "hovered") {
                        sight.m_Hovered = pair;
                    } else if (word == "cursor") {
                        scaled(pair, sight.m_Cursor);
                    } else if (word == "on") {
                        sight.m_HasOn = scaled(pair, sight.m_On);
                    } else if (word == "back") {
                        sight.m_HasBack = scaled(pair, sight.m_Back);
                    } else if (word == "stairs") {
                        sight.m_HasStairs = scaled(pair, sight.m_Stairs);
                    } else if (word == "prize") {
                        sight.m_HasPrize = scaled(pair, sight.m_Prize);
                    } else if (word == "scroll") {
                        sight.m_HasScroll = scaled(pair, sight.m_Scroll);
                    } else if (word == "exit") {
                        sight.m_HasExit = scaled(pair, sight.m_Exit);
                    } else if (word == "entrance") {
                        sight.m_HasEntrance = scaled(pair, sight.m_Entrance);
                    } else if (word == "over") {
                        sight.m_OverEntrance = pair == "entrance";
                    }
                }
            } else if (word == "door" && words >> pair) {
                Point p;
                if (!scaled(pair, p)) continue;
                bool back = false;
                for (std::string mark; words >> mark;)
                    if (mark == "on")
                        sight.m_HasOnDoor = true, sight.m_OnDoor = p;
                    else if (mark == "back")
                        back = sight.m_HasBackDoor = true, sight.m_BackDoor = p;
                    else if (mark == "stairs")
                        sight.m_HasStairsDoor = true, sight.m_StairsDoor = p;
                    else if (mark == "prize")
                        sight.m_HasPrizeDoor = true, sight.m_PrizeDoor = p;
                    else if (mark == "scroll")
                        sight.m_HasScrollDoor = true, sight.m_ScrollDoor = p;
                if (!back) sight.m_Doors.push_back(p);
            } else if (word == "monster" && words >> pair) {
                Point p;
                if (!scaled(pair, p)) continue;
                sight.m_Monsters.push_back(p);
                int type = -1;
                if (const size_t t = text.find(" type "); t != std::string::npos)
                    type = std::atoi(text.c_str() + t + 6);
                sight.m_MonsterTypes.push_back(type);
                if (text.find(" in reach") != std::string::npos) sight.m_InReach.push_back(p);
            } else if (word == "object" && words >> word >> pair) {
                Point p;
                if (scaled(pair, p))
                    sight.m_Things.push_back({word, p, text.find(" in reach") != std::string::npos,
                                              text.find(" chest") != std::string::npos,
                                              text.find(" opened") != std::string::npos});
            }
        }
        sight.m_Valid = values && view;
        return sight;
    }
    // Something the driver must answer at once, whatever it waits for (a
    // button that shows only for a while): set, every wait below calls it
    // at each poll (not from within itself), and the time it took is not
    // counted against the wait.
    std::function<void()> m_Answer;
    bool m_Answering = false;
    // Polls the reports after the offset until one meets the test, at most
    // timeoutMs; the last whole report (invalid when none came).
    Sight WaitForSight(pid_t pid, size_t from, const std::function<bool(const Sight&)>& test, int timeoutMs) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        Sight sight;
        do {
            if (m_Answer && !m_Answering) {
                const auto began = std::chrono::steady_clock::now();
                m_Answering = true;
                m_Answer();
                m_Answering = false;
                end += std::chrono::steady_clock::now() - began;
            }
            const auto looked = std::chrono::steady_clock::now();
            WhileWaiting(pid);
            end += std::chrono::steady_clock::now() - looked;
            if (Sight s = LatestSight(from); s.m_Valid) {
                sight = s;
                if (test(sight)) return sight;
            }
            if (waitpid(pid, nullptr, WNOHANG) == pid) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        } while (std::chrono::steady_clock::now() < end);
        return sight;
    }
    // Presses the button at the point and holds it until the report meets
    // the test (at most holdMs); true when it did. A held button walks the
    // hero on under the resting pointer as the view scrolls, and stairs that
    // come under it become his goal: the button is let go as either stairs
    // come near the pointer.
    bool HoldAt(const VirtualDisplay& display, pid_t pid, Point p,
                const std::function<bool(const Sight&)>& test, int holdMs) {
        Sight start;
        if (!PointOffTheEntrance(display, pid, p, &start)) return false;
        const size_t from = Mark();
        auto nearer = [&](bool has, Point stairs, bool hadThem, Point before) {
            // The reports reach the driver up to a second late, in which
            // a walking hero covers some 300 pixels.
            constexpr double kReach = 600;
            const double d = Distance(stairs, p);
            return has && d < kReach && (!hadThem || d < Distance(before, p) - 30);
        };
        auto nearStairs = [&](const Sight& s) {
            return nearer(s.m_HasExit, s.m_Exit, start.m_HasExit, start.m_Exit) ||
                   nearer(s.m_HasEntrance, s.m_Entrance, start.m_HasEntrance, start.m_Entrance);
        };
        Tool(display, "mousedown 1");
        const Sight seen = WaitForSight(
            pid, from, [&](const Sight& s) { return test(s) || nearStairs(s); }, holdMs);
        Tool(display, "mouseup 1");
        return test(seen);
    }
    // One press on along the way: at the door in view on every other press
    // (or when the way on leads through it), else at the way on; held until
    // the report meets the test, at most holdMs (a door's press 1.5 s). Off
    // the stairs, a way on that passes the stairs down (a walk over them
    // takes them) is left for the way back.
    void PressOn(const VirtualDisplay& display, pid_t pid, const Sight& now, int press,
                 const std::function<bool(const Sight&)>& test, int holdMs, bool offTheStairs = false) {
        Point way;
        if (Point door; (press % 2 == 1 || now.m_HasOnDoor) && now.DoorOn(door))
            HoldAt(display, pid, door, test, 1500);
        else if (offTheStairs ? now.WayOffTheStairs(way) : (way = now.m_On, now.m_HasOn))
            HoldAt(display, pid, way, test, holdMs);
    }
    bool ClickAt(const VirtualDisplay& display, pid_t pid, Point p) {
        return PointTo(display, pid, p) && Tool(display, "click 1");
    }
    // Strikes the monsters in reach until none is (at most timeoutMs), as
    // a player does: a hero who stood still or was walking when they came
    // up does not always take one as his target by himself, and stands
    // being beaten while the driver waits. The last report.
    Sight FightOff(const VirtualDisplay& display, pid_t pid, int timeoutMs) {
        return Fight(display, pid, timeoutMs, [](const Sight& s, Point& p) {
            return !s.m_InReach.empty() && (p = s.m_InReach.front(), true);
        });
    }
    // The same for the monsters in reach and those on or next to the stairs
    // on, whom a click on them would meet, until the level is left after
    // the offset; the last report.
    Sight FightAtTheStairs(const VirtualDisplay& display, pid_t pid, size_t from, int timeoutMs) {
        return Fight(display, pid, timeoutMs, [&](const Sight& s, Point& p) {
            if (Log().find("KryDungeon::ExitPlayer", from) != std::string::npos) return false;
            return s.MonsterAtTheStairs(p) || (!s.m_InReach.empty() && (p = s.m_InReach.front(), true));
        });
    }
    // Clicks the monster the target finds in each report anew (a stunned
    // hero shakes the stun off first) until it finds none, the hero has
    // fallen, or timeoutMs; the last report.
    Sight Fight(const VirtualDisplay& display, pid_t pid, int timeoutMs,
                const std::function<bool(const Sight&, Point&)>& target) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        auto any = [](const Sight&) { return true; };
        Sight s = WaitForSight(pid, Mark(), any, 2000);
        Point p;
        while (s.m_Valid && s.m_Values.m_Health > 0 && std::chrono::steady_clock::now() < end && target(s, p)) {
            if (s.m_State == Sight::kStunned)
                ShakeOffTheStun(display, pid, 30000);
            else
                ClickAt(display, pid, p);
            s = WaitForSight(pid, Mark(), any, 2000);
        }
        return s;
    }
    // A stunned hero stays so until the pointer has touched each of the
    // stars that circle the middle of the view (most of the time some 200
    // to 450 pixels out, half as far up and down): the pointer goes over
    // points spread across that ring, a frame or more at each (a slow build
    // draws a few a second), until a report during a round of them shows
    // him stunned no more (at most timeoutMs); the last report.
    Sight ShakeOffTheStun(const VirtualDisplay& display, pid_t pid, int timeoutMs) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        Sight s = WaitForSight(pid, Mark(), [](const Sight&) { return true; }, 2000);
        for (int i = 0; s.m_Valid && s.m_State == Sight::kStunned && std::chrono::steady_clock::now() < end;) {
            const size_t from = Mark();
            std::string moves;
            for (int k = 0; k < 12; ++k, ++i) {
                const double a = i * 2.39996, r = 180 + std::fmod(i * 0.618034, 1.0) * 280;
                const int x = std::clamp(int(kDriverWidth / 2 + r * std::sin(a)), 5, kDriverWidth - 5);
                const int y = std::clamp(int((kDriverHeight - 100) / 2 + 0.6 * r * std::cos(a)), 5, kDriverHeight - 5);
                moves += (k ? " " : "") + std::string("mousemove ") + std::to_string(x) + " " + std::to_string(y) +
                         " sleep 0.12";
            }
            Tool(display, moves);
            Keep(s, LatestSight(from));
        }
        return s;
    }
    static bool Hurt(const Sight& s) { return s.m_Values.m_Health < s.m_Values.m_MaxHealth; }
    // Goes for the nearest monster in view until a blow has hurt the hero
    // (at most that many clicks); the last report.
    Sight TakeABlow(const VirtualDisplay& display, pid_t pid, int strikes = 20) {
        Sight state = WaitForSight(pid, Mark(), Hurt, 2000);
        for (int strike = 0; strike < strikes && !Hurt(state); ++strike) {
            Point monster;
            if (state.NearestMonster(&monster) < 1e9) ClickAt(display, pid, monster);
            state = WaitForSight(pid, Mark(), Hurt, 3000);
        }
        return state;
    }
    // A click on the stairs on (again while the hero is not yet in reach),
    // or the walk back onto them, leaves the level for the crosscut screen;
    // the reports after the offset lead there (the last before them when
    // none is whole). The way back to them can be long on a slow machine; a
    // fight can lead over them before. A monster on or next to them is
    // fought before they are clicked. False, saying why, when no way or click
    // took them in 150 s, the fights (at most a minute of them) not counted.
    bool TakeTheStairs(const VirtualDisplay& display, pid_t pid, size_t before, const Sight& last, std::string& why) {
        using Clock = std::chrono::steady_clock;
        const auto giveUp = Clock::now() + std::chrono::seconds(150);
        const Clock::duration most = std::chrono::seconds(60);
        Clock::duration fought{};
        auto fight = [&](auto&& how) {
            const auto began = Clock::now();
            how();
            fought = std::min(fought + (Clock::now() - began), most);
        };
        while (Clock::now() < giveUp + fought) {
            // The walk back can lead the hero onto the stairs themselves.
            if (Log().find("KryDungeon::ExitPlayer", before) != std::string::npos) return true;
            const Sight now = LatestSight(before);
            const Sight& use = now.m_Valid ? now : last;
            if (now.m_State == Sight::kStunned) {
                fight([&] { ShakeOffTheStun(display, pid, 30000); });
                continue;
            }
            if (!use.ExitInView()) {
                // Monsters that came up on the way are fought off first.
                if (!now.m_InReach.empty()) {
                    fight([&] { FightOff(display, pid, 20000); });
                    continue;
                }
                // Along the path to the stairs (and through the doors on it)
                // until they are in view; a held press walks straight on in
                // the view, past the path's turns, so it is aimed anew after
                // a few steps.
                if (!use.m_HasStairs && !use.m_HasStairsDoor) return why = "no way to the stairs", false;
                const Point from = use.m_HeroWorld;
                HoldAt(
                    display, pid, use.m_HasStairsDoor ? use.m_StairsDoor : use.m_Stairs,
                    [&](const Sight& s) { return s.ExitInView() || Distance(s.m_HeroWorld, from) > 200; }, 3000);
                continue;
            }
            // A monster in reach, on or next to the stairs (a click on them
            // would meet him) is fought first. The view scrolls with a
            // walking hero: the stairs are aimed at once he stands, and
            // clicked once the pointer is over them.
            if (Point m; !now.m_InReach.empty() || now.MonsterAtTheStairs(m))
                fight([&] { FightAtTheStairs(display, pid, before, 30000); });
            const Sight standing = Standing(pid, before, 10000);
            if (!standing.ExitInView() || standing.m_State == Sight::kStunned) continue;
            if (Point m; standing.MonsterAtTheStairs(m) && fought < most) continue;
            // Once the walk back has taken the stairs, the next level's
            // (where the hero stands) are not clicked. A monster can stand
            // over their middle: the aims go round it over the stairs.
            int aim = 0;
            ClickOn(display, pid, before, "KryEntranceObj", [&](const Sight& s, Point& p) {
                static constexpr Point kRound[] = {{0, 0}, {-30, 8}, {30, 8}, {0, 16}, {-20, -8}, {20, -8}};
                const Point off = kRound[aim++ % std::size(kRound)];
                p = {s.m_Exit.m_X + off.m_X, s.m_Exit.m_Y + off.m_Y};
                return s.ExitInView() && Log().find("KryDungeon::ExitPlayer", before) == std::string::npos;
            });
            if (WaitForLog(pid, "KryDungeon::ExitPlayer", 4000, before)) return true;
        }
        return why = "no click used the stairs", false;
    }
    // The first report after the offset in which the hero stands where he
    // stood in the report before (at most timeoutMs): the view scrolls with
    // a walking hero, so what a report shows then is gone by the click. A
    // hero that swings at a monster in reach takes no click meanwhile.
    Sight Standing(pid_t pid, size_t from, int timeoutMs) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        Sight last = WaitForSight(pid, from, [](const Sight&) { return true; }, timeoutMs);
        while (std::chrono::steady_clock::now() < end) {
            const Sight next = WaitForSight(pid, Mark(), [](const Sight&) { return true; }, 2000);
            if (!next.m_Valid) break;
            const bool still = last.m_Valid && next.m_State == 0 && last.m_State == 0 &&
                               Distance(next.m_HeroWorld, last.m_HeroWorld) < 2;
            last = next;
            if (still) break;
        }
        return last;
    }
    // A tutorial's scroll lies in the level (the start room of a new game's
    // first level holds one): the hero goes along the way to it (through
    // the doors on it, fighting off what comes up) until it is in view, and
    // onto it, at most timeoutMs. Each step is a click a little way along
    // the way, which walks him there and no farther (a held press walks on
    // past the way's turns). True once the log tells `opened` after the
    // offset.
    bool TakeTheScroll(const VirtualDisplay& display, pid_t pid, size_t from, const std::string& opened,
                       int timeoutMs) {
        auto open = [&] { return Log().find(opened, from) != std::string::npos; };
        auto scroll = [](const Sight& s, Point& p) { return s.Find("KryTutorialObj", p); };
        auto seen = [&](const Sight& s) {
            Point p;
            return open() || scroll(s, p);
        };
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!open() && std::chrono::steady_clock::now() < end) {
            if (::testing::Test::HasFatalFailure()) return false;
            const Sight now = WaitForSight(pid, Mark(), [](const Sight&) { return true; }, 3000);
            if (!now.m_Valid) continue;
            Point p;
            if (scroll(now, p))
                HoldAt(display, pid, p, [&](const Sight&) { return open(); }, 2500);
            else if (!now.m_InReach.empty())
                FightOff(display, pid, 15000);
            else if (now.m_HasScrollDoor)
                HoldAt(display, pid, now.m_ScrollDoor, seen, 1500);
            else if (Point way = now.m_Scroll; now.m_HasScroll && PointOffTheEntrance(display, pid, way) &&
                                               Tool(display, "click 1"))
                WaitForSight(
                    pid, Mark(),
                    [&](const Sight& s) {
                        return seen(s) || (s.m_State == 0 && Distance(s.m_HeroWorld, now.m_HeroWorld) > 60);
                    },
                    4000);
        }
        return open();
    }
    // Points at what `where` finds in the latest report after the offset
    // (false: nothing) and clicks once a report shows the pointer over an
    // object whose class starts with `hovered` while `where` still finds it,
    // at most a few aims; true when it clicked.
    bool ClickOn(const VirtualDisplay& display, pid_t pid, size_t from, const std::string& hovered,
                 const std::function<bool(const Sight&, Point&)>& where) {
        // Never the stairs up, which share their class with the way on.
        auto over = [&](const Sight& s) {
            return s.m_Hovered.rfind(hovered, 0) == 0 && !s.m_Hovered.empty() && !s.m_OverEntrance;
        };
        for (int aim = 0; aim < 6; ++aim) {
            Point p;
            if (!where(LatestSight(from), p) || !MoveTo(display, p.m_X, p.m_Y)) return false;
            Settle();
            if (!over(WaitForSight(pid, Mark(), over, 1500))) continue;
            // Meanwhile the target can have gone (the level left).
            Point still;
            return where(LatestSight(from), still) && Tool(display, "click 1");
        }
        return false;
    }
    // The rectangle the last report after the offset with the prefix gave
    // ("<prefix>left top right bottom") is clicked in its middle (again while
    // a slow program did not take it); true once the log tells done.
    bool ClickReportedUntil(const VirtualDisplay& display, pid_t pid, size_t from, const char* prefix,
                            const char* done) {
        const std::string format = std::string(prefix) + "%d %d %d %d";
        for (int click = 0; click < 40; ++click) {
            if (WaitForLog(pid, done, 10, from)) return true;
            const std::string log = Log();
            const size_t at = log.rfind(prefix);
            int l = 0, t = 0, r = 0, b = 0;
            if (at == std::string::npos || at < from ||
                std::sscanf(log.c_str() + at, format.c_str(), &l, &t, &r, &b) != 4) {
                std::this_thread::sleep_for(std::chrono::milliseconds(250));
                continue;
            }
            MoveTo(display, WindowPixel((l + r) / 2), WindowPixel((t + b) / 2));
            Settle();
            Tool(display, "click 1");
            WaitForLog(pid, done, 1000, from);
        }
        return WaitForLog(pid, done, 10, from);
    }
    // On the crosscut screen after the offset the way down into the next game
    // is clicked (again while a slow program did not take it), the question
    // before the close answered yes and the run's summary ok until it leaves
    // (in the middle of the 1920 x 1200 screen; the summary's ok near its
    // foot), and the window of an avatar the run unlocks closed by its ok;
    // `seen` is told "close_question", "summary_1" to "summary_4" before the
    // summary's oks and "summary_avatar_unlock". With toTown the to-do
    // page is left by its way to the town (`seen` told "summary_todo"
    // before). True once the finished game closed.
    bool GoDownFromTheCrosscut(const VirtualDisplay& display, pid_t pid, size_t from,
                               const std::function<void(const char*)>& seen = {}, bool toTown = false) {
        bool asked = false;
        int summaryShots = 0;
        size_t unlockSeen = std::string::npos;
        for (int click = 0; click < 40; ++click) {
            if (WaitForLog(pid, "KryCrosscutScreen -> game ", 10, from)) return true;
            if (toTown && WaitForLog(pid, "KrySummaryFrame -> the to-do page, its way to the town at ", 10, from)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1000));
                if (seen) seen("summary_todo");
                return ClickReportedUntil(display, pid, from,
                                          "KrySummaryFrame -> the to-do page, its way to the town at ",
                                          "KryCrosscutScreen -> game ");
            }
            // A newly researched avatar's window, once it has revealed the avatar: its ok.
            const std::string log = Log();
            const size_t unlock = log.rfind("KrySummaryFrame -> avatar ");
            int avatar = 0, closeX = 0, closeY = 0;
            if (unlock != std::string::npos && unlock >= from && unlock != unlockSeen &&
                std::sscanf(log.c_str() + unlock, "KrySummaryFrame -> avatar %d unlocks, its window closes at %d %d",
                            &avatar, &closeX, &closeY) == 3) {
                unlockSeen = unlock;
                std::this_thread::sleep_for(std::chrono::milliseconds(3000));
                if (seen) seen("summary_avatar_unlock");
                MoveTo(display, WindowPixel(closeX), WindowPixel(closeY));
                Settle();
                Tool(display, "click 1");
                std::this_thread::sleep_for(std::chrono::milliseconds(1500));
                continue;
            }
            if (WaitForLog(pid, "KrySummaryFrame -> the run's summary opens", 10, from)) {
                // Past its opening pause each ok moves it on: the count, then away.
                std::this_thread::sleep_for(std::chrono::milliseconds(1500));
                // Seen before each ok: counting, counted in full, (after an
                // avatar's unlock counted again,) its to-do page, whose "stay"
                // stands where ok stood.
                static const char* const kShots[] = {"summary_1", "summary_2", "summary_3", "summary_4"};
                if (summaryShots < 4 && seen) seen(kShots[summaryShots]);
                ++summaryShots;
                MoveTo(display, WindowPixel(960), WindowPixel(975));
                Settle();
                Tool(display, "click 1");
                WaitForLog(pid, "KryCrosscutScreen -> game ", 1000, from);
                continue;
            }
            if (WaitForLog(pid, "KryGameCloseConfirmFrame -> asking with ", 10, from)) {
                if (!asked) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
                    if (seen) seen("close_question");
                }
                if (!asked || !WaitForLog(pid, "KrySummaryFrame -> the run's summary opens", 2000, from)) {
                    MoveTo(display, WindowPixel(830), WindowPixel(710));
                    Settle();
                    Tool(display, "click 1");
                }
                asked = true;
                WaitForLog(pid, "KrySummaryFrame -> the run's summary opens", 3000, from);
                continue;
            }
            const size_t at = log.rfind("KryDev -> crosscut go down at ");
            int l = 0, t = 0, r = 0, b = 0;
            if (at == std::string::npos || at < from ||
                std::sscanf(log.c_str() + at, "KryDev -> crosscut go down at %d %d %d %d", &l, &t, &r, &b) != 4) {
                std::this_thread::sleep_for(std::chrono::milliseconds(250));
                continue;
            }
            MoveTo(display, WindowPixel((l + r) / 2), WindowPixel((t + b) / 2));
            Settle();
            Tool(display, "click 1");
            WaitForLog(pid, "KryCrosscutScreen -> game ", 1000, from);
        }
        return WaitForLog(pid, "KryCrosscutScreen -> game ", 10, from);
    }
    // On the game-length frame that opens after the way down the start is
    // clicked; true once the planned game starts.
    bool StartTheNextGame(const VirtualDisplay& display, pid_t pid, size_t from) {
        // At its first opening the frame's explanation is closed first.
        if (WaitForLog(pid, "KryFlexiFrame -> the frame is explained", 3000, from) &&
            !ClickReportedUntil(display, pid, from, "KryDev -> flexi about ok at ",
                                "KryFlexiFrame -> the explanation closed"))
            return false;
        return ClickReportedUntil(display, pid, from, "KryDev -> flexi start at ", "KryFlexiFrame -> the game ");
    }
    // The same, on past the tips screen, where it holds the level.
    bool GoOnIntoTheLevel(const VirtualDisplay& display, pid_t pid, size_t from, int level = -1) {
        return ThroughTheTownIntoTheLevel(display, pid, from, level) && PassTheTips(display, pid, from);
    }
    // Moves the pointer there and waits for a report after it: a slow
    // program has then drawn a frame with the pointer there, so what lies
    // under it is hovered when the button goes down.
    bool PointTo(const VirtualDisplay& display, pid_t pid, Point p, Sight* seen = nullptr) {
        if (!MoveTo(display, p.m_X, p.m_Y)) return false;
        Settle();
        const Sight sight = WaitForSight(pid, Mark(), [](const Sight&) { return true; }, 3000);
        if (seen) *seen = sight;
        return true;
    }
    // Points there, or, where the pointer is over stairs (a press would walk
    // the hero up or down them and out of the level, and a way can lead past
    // them), farther on in the same direction from the hero, then nearer to
    // him, until it is not; false when no such point was found.
    bool PointOffTheEntrance(const VirtualDisplay& display, pid_t pid, Point& p, Sight* seen = nullptr) {
        const Point aim = p;
        Point hero = aim;
        for (const double factor : {1.0, 1.6, 2.2, 2.8, 0.5}) {
            p = {std::clamp(hero.m_X + int((aim.m_X - hero.m_X) * factor), 20, kDriverWidth - 20),
                 std::clamp(hero.m_Y + int((aim.m_Y - hero.m_Y) * factor), 20, kDriverHeight - 140)};
            Sight sight;
            if (!PointTo(display, pid, p, &sight)) return false;
            if (seen) *seen = sight;
            if (!sight.m_OverEntrance && sight.m_Hovered != "KryEntranceObj") return true;
            hero = sight.m_Hero;
        }
        return false;
    }
    // A wait that saw no report (a slow frame, a wait cut short) keeps the
    // last one seen.
    static void Keep(Sight& last, const Sight& next) {
        if (next.m_Valid) last = next;
    }
    static void Shot(const VekTest::VirtualDisplay& display, const std::string& window, const std::string& name) {
        KeepPicture(display.Capture(window), name);
    }
    // The chest the developer's setting placed beside the hero, holding 60
    // gold: a click opens it (he walks up to it first), and its drops are
    // taken. The gold the hero had at the level's start is given: a blow in a
    // fight can have opened it before. (A drop to click could lie across the
    // stairs on, where the walk to it would take them.)
    void OpenTheChest(const VekTest::VirtualDisplay& display, const std::string& window, pid_t pid, size_t from,
                      int gold) {
        // The nearest chest still shut (an opened one is no longer shown).
        auto chestIn = [](const Sight& s, Point& p) {
            double best = 1e9;
            for (const Sight::Thing& t : s.m_Things)
                if (t.m_Chest && !t.m_Opened && Distance(t.m_At, s.m_Hero) < best)
                    best = Distance(t.m_At, s.m_Hero), p = t.m_At;
            return best < 1e9;
        };
        auto dropIn = [](const Sight& s, Point& p) { return s.Find("KryDropObj", p); };
        auto anyDrop = [&](const Sight& s) {
            Point q;
            return dropIn(s, q);
        };
        // Opened, it is no longer shown; its gold comes to the hero, by itself
        // or in a drop beside it. (Another chest of the level can be in view,
        // still shut, and a slain monster's drop lie about.)
        Point clicked{-1000, -1000};
        auto opened = [&](const Sight& s) {
            Point q;
            if (!s.m_Valid) return false;
            if (s.m_Values.m_Gold >= gold + 60 || !chestIn(s, q)) return true;
            for (const Sight::Thing& t : s.m_Things)
                if (t.m_Class == "KryDropObj" && Distance(t.m_At, clicked) < 60) return true;
            return false;
        };
        auto seen = [&](const Sight& s) {
            Point q;
            return s.m_Values.m_Gold >= gold + 60 || chestIn(s, q);
        };
        const Sight before = WaitForSight(pid, from, seen, 10000);
        ASSERT_TRUE(seen(before)) << "no chest in view\n" << Log().substr(from);
        // Opened, the chest takes no more clicks.
        Sight now = before;
        for (int click = 0; click < 5 && !opened(now); ++click) {
            // Monsters that came up are fought off first, as a player does.
            if (!LatestSight(from).m_InReach.empty()) FightOff(display, pid, 15000);
            Keep(now, LatestSight(from));
            if (opened(now)) break;
            chestIn(now, clicked);
            ClickOn(display, pid, from, "KryContainerObj", chestIn);
            Keep(now, WaitForSight(pid, Mark(), opened, 4000));
        }
        ASSERT_TRUE(opened(now)) << "the chest did not open\n" << Log().substr(from);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        Shot(display, window, "04_chest_opened");
        // The chest's other drops come out after its gold: a report of now.
        Keep(now, WaitForSight(
                      pid, Mark(), [](const Sight& s) { return s.m_Valid; }, 3000));
        // A drop that does not fly waits to be clicked. A drop the pointer
        // cannot be got over (one a slain monster left on the stairs) is left.
        int missed = 0;
        auto taken = [&](const Sight& s) { return s.m_Values.m_Gold >= gold + 60 && (!anyDrop(s) || missed >= 2); };
        for (int click = 0; click < 12 && !taken(now); ++click) {
            KeepTheFoundCard(display, window, pid, from);
            if (HasFatalFailure()) return;
            if (!now.m_InReach.empty()) FightOff(display, pid, 15000);
            if (anyDrop(now)) missed = ClickOn(display, pid, from, "KryDropObj", dropIn) ? 0 : missed + 1;
            Keep(now, WaitForSight(pid, Mark(), taken, 3000));
        }
        KeepTheFoundCard(display, window, pid, from);
        if (HasFatalFailure()) return;
        EXPECT_TRUE(taken(now)) << "the chest's drops were not taken\n" << now.m_Values;
        EXPECT_GE(now.m_Values.m_Gold, gold + 60) << "the chest's gold";
        Shot(display, window, "05_drops_taken");
    }
    // A card taken shows in its window, which holds the game; once it has
    // turned over, "Resume" keeps it in the collection. The window (440 x
    // 470) stands centred on the 1920-wide screen, 100 up, its resume button
    // at (230, 402) and 180 x 46 in it.
    void KeepTheFoundCard(const VekTest::VirtualDisplay& display, const std::string& window, pid_t pid, size_t from) {
        const std::string log = Log();
        const size_t shown = log.find("Discovery frame card id: ", from);
        if (shown == std::string::npos || log.find("Discovery frame destructor", shown) != std::string::npos) return;
        size_t settled = shown;
        ASSERT_TRUE(WaitForSteps(pid, {"Releasing"}, settled, 20000)) << Log().substr(shown);
        Shot(display, window, "05_card_found");
        const double scale = kDriverWidth / 1920.0, height = kDriverHeight / scale;
        const int bx = int((960 - 220 + 230 + 90) * scale), by = int(((height - 470) / 2 - 100 + 402 + 23) * scale);
        ASSERT_TRUE(ClickUntil(display, pid, {bx, by}, "Discovery frame destructor", settled)) << Log().substr(shown);
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
    }
    // The game whose level the last whole report after the offset shows
    // ("" when none came).
    std::string GameShown(size_t from) const {
        const std::string log = Log();
        const size_t end = log.rfind("KryDev -> end");
        const size_t line = end == std::string::npos ? end : log.rfind("KryDev -> level ", end);
        if (line == std::string::npos || line < from) return {};
        const size_t stop = log.find('\n', line);
        const size_t at = log.rfind(" game ", stop);
        if (at == std::string::npos || at < line) return {};
        return log.substr(at + 6, stop - at - 6);
    }
    // A hero who stands by the stairs takes them at a click on them (given
    // again while he has not gone); true once he left the level by them.
    bool TakeTheStairsBeside(const VekTest::VirtualDisplay& display, pid_t pid, size_t from) {
        auto left = [&] { return Log().find("KryDungeon::ExitPlayer", from) != std::string::npos; };
        // A round whose fight left a monster at the stairs (at most that
        // many) is no try of them.
        for (int tries = 0, fights = 0; tries < 8 && !left();) {
            // A monster in reach, on or next to the stairs (a click on them
            // would meet him) is fought first, a stun shaken off.
            if (Point m; !LatestSight(from).m_InReach.empty() || LatestSight(from).MonsterAtTheStairs(m))
                FightAtTheStairs(display, pid, from, 30000);
            if (LatestSight(from).m_State == Sight::kStunned) ShakeOffTheStun(display, pid, 30000);
            const Sight standing = Standing(pid, from, 10000);
            if (Point m; standing.MonsterAtTheStairs(m) && fights++ < 8) continue;
            ++tries;
            if (standing.m_State == Sight::kStunned) continue;
            if (!standing.ExitInView()) {
                WaitForSight(
                    pid, Mark(), [](const Sight& s) { return s.ExitInView(); }, 3000);
                continue;
            }
            if (ClickOn(display, pid, from, "KryEntranceObj", [&](const Sight& s, Point& p) {
                    p = s.m_Exit;
                    return s.ExitInView() && !left();
                }))
                WaitForLog(pid, "KryDungeon::ExitPlayer", 8000, from);
        }
        return left();
    }
    // From the level of the index (entered after the offset, in the game of
    // that name) down each level's stairs beside the hero (or, walking, far
    // along the way to them, the fights on it fought) through the crosscut
    // into the next, until the crosscut offers the way down out of the game
    // after the last one's stairs: the levels walked (the picture of each
    // kept as the shot's name and its index), at the offset after the last
    // one was left.
    void DownTheGamesLevels(const VirtualDisplay& display, pid_t pid, const std::string& window, int first, size_t& at,
                            const std::string& game, const std::string& shot, int& levels, bool walking = false) {
        levels = 0;
        for (int level = first; level < first + 8; ++level) {
            const std::string index = std::to_string(level);
            const Sight in = WaitForSight(
                pid, at, [&](const Sight& s) { return s.m_Values.m_Level == index; }, 30000);
            ASSERT_EQ(in.m_Values.m_Level, index) << Log().substr(at);
            EXPECT_EQ(GameShown(at), game);
            ++levels;
            KeepPicture(Still(display, window), shot + index);
            if (walking) {
                const auto began = std::chrono::steady_clock::now();
                std::string why;
                bool left = false;
                // Each try gives up after 150 s; a hero struck down rises in
                // the town and goes on from the level's way in.
                for (int tries = 0; tries < 12 && !left; ++tries) {
                    if (Log().find("KryGuiDeathScreen -> the hero died", at) != std::string::npos) {
                        std::printf("the hero died in level %s\n", index.c_str());
                        ASSERT_NO_FATAL_FAILURE(BackFromTheDeath(display, pid, window, at));
                        continue;
                    }
                    left = TakeTheStairs(display, pid, at, LatestSight(at), why);
                }
                ASSERT_TRUE(left) << why << "\n" << Log().substr(at);
                std::ostringstream values;
                values << LatestSight(at).m_Values;
                const auto took =
                    std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - began);
                std::printf("level %s: %lld s to its stairs; %s\n", index.c_str(), static_cast<long long>(took.count()),
                            values.str().c_str());
            } else {
                ASSERT_TRUE(TakeTheStairsBeside(display, pid, at)) << "the hero did not take the stairs\n"
                                                                   << Log().substr(at);
            }
            size_t left = at;
            ASSERT_TRUE(WaitForSteps(pid, {"KryDungeon::ExitPlayer"}, left, 60000));
            // The crosscut offers the next level's chamber, or, after the last
            // level, its way down.
            const std::string next = "KryDev -> crosscut chamber " + std::to_string(level + 1) + " at ";
            bool down = false, onward = false;
            for (int wait = 0; wait < 120 && !down && !onward; ++wait) {
                down = WaitForLog(pid, "KryDev -> crosscut go down at ", 250, left);
                onward = !down && WaitForLog(pid, next.c_str(), 10, left);
            }
            ASSERT_TRUE(down || onward) << Log().substr(left);
            if (down) {
                at = left;
                return;
            }
            ASSERT_TRUE(GoOnIntoTheLevel(display, pid, left, level + 1)) << Log().substr(left);
            ASSERT_TRUE(WaitForSteps(
                pid, {"KryCrosscutScreen -> starting the current level", "KryDungeon -> first frame drawn"}, left,
                60000));
            at = left;
        }
    }
    // The hero died after the offset: the death screen's key leads back to
    // the town and on through the cathedral into the level, where the hero
    // stands alive; at the offset there.
    void BackFromTheDeath(const VirtualDisplay& display, pid_t pid, const std::string& window, size_t& at) {
        size_t died = at;
        ASSERT_TRUE(WaitForSteps(pid, {"KryGuiDeathScreen -> the hero died"}, died, 30000)) << Log().substr(at);
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        ASSERT_TRUE(PressUntil(display, window, "space", pid, "KryGuiDeathScreen -> back to the town", died));
        // In the town the word of a lost daredevil is answered, and a
        // tutorial the death brings (a page holds the town) is answered by
        // the driver's answer while it comes.
        WaitForLog(pid, "KryGUILostDaredevilDialog -> the daredevil is lost", 5000, died);
        for (int click = 0; click < 6 && LostDaredevilWordOpen(died); ++click) {
            MoveTo(display, WindowPixel(830), WindowPixel(795));
            Settle();
            Tool(display, "click 1");
            WaitForLog(pid, "KryGUILostDaredevilDialog -> closed", 1500, died);
        }
        for (int wait = 0; wait < 24 && m_Answer; ++wait) {
            m_Answer();
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        ASSERT_TRUE(GoOnIntoTheLevel(display, pid, died)) << Log().substr(died);
        ASSERT_TRUE(WaitForSteps(
            pid, {"KryCrosscutScreen -> starting the current level", "KryDungeon -> first frame drawn"}, died, 60000))
            << Log().substr(died);
        at = died;
    }
    // The first game's last stairs taken after the offset: on the crosscut
    // screen the way down closes it through the run's summary, the next game
    // is planned on the game-length frame (explained at its first opening,
    // the second length unlocked by the first game) and started, and the
    // hero arrives in its first level (the report of his arrival); at the
    // offset there.
    void IntoTheSecondGame(const VirtualDisplay& display, pid_t pid, const std::string& window, size_t& at,
                           Sight& arrival) {
        ASSERT_TRUE(WaitForSteps(pid, {"KryDungeon::ExitPlayer"}, at, 60000));
        ASSERT_TRUE(GoDownFromTheCrosscut(display, pid, at, [&](const char* what) {
            KeepPicture(Still(display, window), what);
        })) << Log().substr(at);
        EXPECT_TRUE(WaitForLog(pid, "KrySummaryFrame -> the run's summary opens", 10, at)) << "the run's summary came";
        ASSERT_TRUE(WaitForSteps(
            pid, {"KryCrosscutScreen -> game 0_maze finished", "KryCharacter::SetCurrentGame(1_maze)"}, at, 60000));
        ASSERT_TRUE(WaitForLog(pid, "KryFlexiFrame -> opened in layout 0", 30000, at)) << Log().substr(at);
        // At the first opening the sections are stamped in one after another.
        ASSERT_TRUE(WaitForLog(pid, "KryFlexiFrame -> the intro stamps mid_section", 30000, at)) << Log().substr(at);
        KeepPicture(display.Capture(window), "length_frame_intro");
        ASSERT_TRUE(WaitForLog(pid, "KryFlexiFrame -> the intro stamps btn_start", 10000, at)) << Log().substr(at);
        ASSERT_TRUE(WaitForLog(pid, "KryFlexiFrame -> the frame is explained", 30000, at)) << Log().substr(at);
        WaitForLog(pid, "KryDev -> flexi about ok at ", 10000, at);
        KeepPicture(Still(display, window), "length_frame_explained");
        ASSERT_TRUE(ClickReportedUntil(display, pid, at, "KryDev -> flexi about ok at ",
                                       "KryFlexiFrame -> the explanation closed"))
            << Log().substr(at);
        // The second length, reached by the first game, breaks its padlock and
        // the walkthrough drags the knob along the track.
        EXPECT_TRUE(WaitForLog(pid, "KryFlexiFrame -> length 2 unlocked", 15000, at)) << Log().substr(at);
        KeepPicture(display.Capture(window), "length_frame_unlocked");
        WaitForLog(pid, "KryDev -> flexi start at ", 30000, at);
        KeepPicture(Still(display, window), "length_frame");
        ASSERT_TRUE(StartTheNextGame(display, pid, at)) << Log().substr(at);
        ASSERT_TRUE(GoOnIntoTheLevel(display, pid, at)) << Log().substr(at);
        ASSERT_TRUE(WaitForSteps(
            pid,
            {"KryCrosscutScreen -> starting the current level", "#################### CREATING NEW DUNGEON",
             "KryDungeon -> first frame drawn", "KryDungeonBase::CleanupUnfoldEffect() -> Scope closed"},
            at, 60000));
        // The hero arrives in the second game's first level.
        auto arrived = [&](const Sight& s) { return s.m_Values.m_Level == "0" && GameShown(at) == "1_maze"; };
        arrival = WaitForSight(pid, at, arrived, 30000);
        ASSERT_TRUE(arrived(arrival)) << arrival.m_Values << " in " << GameShown(at) << "\n" << Log().substr(at);
    }
    // A card pressed at (fromX, fromY), the pointer kept there until picked
    // (given the log's mark of the press) says the program took it (a press
    // and a move in one frame pick up what lies under the pointer's new
    // place), then dragged in twelve steps to (toX, toY) and let go; step is
    // told each step's number. False, the button let go, when it was not
    // picked up.
    bool DragCard(const VirtualDisplay& display, int fromX, int fromY, int toX, int toY,
                  const std::function<bool(size_t)>& picked, const std::function<void(int)>& step = {}) {
        MoveTo(display, fromX, fromY);
        Settle();
        const size_t pressed = Mark();
        Tool(display, "mousedown 1");
        bool taken = false;
        for (int wait = 0; wait < 12 && !taken; ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            taken = picked(pressed);
        }
        if (!taken) {
            Tool(display, "mouseup 1");
            Settle();
            return false;
        }
        for (int i = 1; i <= 12; ++i) {
            MoveTo(display, fromX + (toX - fromX) * i / 12, fromY + (toY - fromY) * i / 12);
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
            if (step) step(i);
        }
        Settle();
        Tool(display, "mouseup 1");
        return true;
    }
    // Clicks at the point of the 1920 x 1200 screen (again while a slow
    // program did not take it) until the log tells done after the offset.
    bool ClickLogicalUntil(const VirtualDisplay& display, pid_t pid, int x, int y, const char* done, size_t from,
                           const char* button = "click 1") {
        for (int click = 0; click < 12; ++click) {
            MoveTo(display, WindowPixel(x), WindowPixel(y));
            Settle();
            Tool(display, button);
            if (WaitForLog(pid, done, 1500, from)) return true;
        }
        return false;
    }
    // The town person's window (at 994, 152 of the 1920 x 1200 screen).
    static constexpr int kPersonWindowX = 994, kPersonWindowY = 152;
    // The healer's window opened after the offset by a click on her, where
    // she stands (x, y) on a hurt insane hero: met on the way back (her
    // vials are low), she tells her gossips first, once each is told the
    // window closes and opens again, at last on her services, where the
    // health service stands first. Its click buys his missing health: the gold paid and
    // left.
    void BuyTheHealth(const VirtualDisplay& display, pid_t pid, const std::string& window, int x, int y, size_t from,
                      unsigned& paid, unsigned& rest) {
        constexpr int kX = kPersonWindowX, kY = kPersonWindowY;
        for (int told = 0;
             told < 4 && Log().find("KryGUINPCFrame -> the page of person 0 in mode 2", from) != std::string::npos;
             ++told) {
            ASSERT_TRUE(WaitForLog(pid, " KryGUIGossipControls::SetupLayout", 5000, from)) << Log().substr(from);
            for (int i = 0; i < 4; ++i) Settle();
            size_t closed = Mark();
            ASSERT_TRUE(
                ClickLogicalUntil(display, pid, kX + 567, kY + 34, "KryGUINPCFrame -> the window closes", closed))
                << Log().substr(closed);
            Settle();
            from = Mark();
            ASSERT_TRUE(ClickLogicalUntil(display, pid, x, y, "KryOpenNPCWindow -> the window of person 0 opens", from))
                << Log().substr(from);
            // Her page comes in after the window's opening.
            WaitForLog(pid, "KryGUINPCFrame -> the page of person 0 in mode ", 3000, from);
        }
        ASSERT_EQ(Log().find("KryGUINPCFrame -> the page of person 0 in mode 2", from), std::string::npos)
            << Log().substr(from);
        for (int i = 0; i < 4; ++i) Settle();
        KeepPicture(Still(display, window), "npc_insane_healer");
        from = Mark();
        ASSERT_TRUE(ClickLogicalUntil(display, pid, kX + 300, kY + 431, "Buy Heal: ", from)) << Log().substr(from);
        for (int i = 0; i < 4; ++i) Settle();
        KeepPicture(Still(display, window), "npc_insane_healed");
        const std::string bought = Log().substr(Log().find("Buy Heal: ", from));
        ASSERT_EQ(std::sscanf(bought.c_str(), "Buy Heal: %u gold paid, %u left", &paid, &rest), 2) << bought;
    }
    // How often the log says the text after the offset.
    static size_t Occurrences(const std::string& log, const std::string& text, size_t from) {
        size_t n = 0;
        for (size_t at = log.find(text, from); at != std::string::npos; at = log.find(text, at + 1)) ++n;
        return n;
    }
};

}  // namespace VekTest
