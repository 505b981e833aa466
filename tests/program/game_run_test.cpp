// A player's run, one step of it a test, in a real window on a virtual
// display: a fresh profile's first start plays the warrior of slot 1, a
// click on a monster out of reach walks the hero up to it to strike, and a
// single click on the stairs walks the hero onto them and takes them into
// the next level. The level reports what the view shows (KRY_DEV_REPORT),
// and the hero of a level made anew starts at its stairs on
// (KRY_DEV_AT_EXIT), so the way to them is short.

#include "tests/program/level_driver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>

namespace {

using VekTest::Distance;
using VekTest::Point;
using VekTest::Sight;
using VekTest::kDriverHeight;
using VekTest::kDriverWidth;

class GameRun : public VekTest::LevelDriver {
protected:
    // Started to the menu with the opening skipped; the window's id, or ""
    // when the start failed.
    std::string Begin(const VekTest::VirtualDisplay& display, pid_t& pid) {
        pid = StartToMenu(display, {{"KRY_DEV_AT_EXIT", "1"}, {"KRY_DEV_REPORT", "1"}});
        const std::string window = display.WaitForWindow("Kryvane", 10000);
        if (window.empty()) return window;
        SkipOpening(display, pid, window);
        return HasFatalFailure() ? std::string() : window;
    }
};

TEST_F(GameRun, AFreshProfilesFirstStartPlaysTheWarrior) {
    VekTest::VirtualDisplay display("1280x800x24");
    if (!display.Started()) GTEST_SKIP() << "needs Xvfb, xwininfo, xdotool and xwd";
    pid_t pid = -1;
    ASSERT_FALSE(Begin(display, pid).empty());
    const size_t mark = EnterLevel(display, pid, "LumGameIntroPlayer -> starting kry (intro over)");
    ASSERT_NE(mark, std::string::npos);
    // The hero that sets out is the warrior, with his ten hit points (the
    // mage has five).
    const Sight first = WaitForSight(pid, mark, [](const Sight&) { return true; }, 30000);
    ASSERT_TRUE(first.m_Valid) << Log().substr(mark);
    EXPECT_EQ(first.m_Values.m_MaxHealth, 10) << first.m_Values;
    EXPECT_EQ(Stop(pid, SIGTERM), 0);
}

TEST_F(GameRun, OneClickOnTheStairsWalksTheHeroOntoThemAndTakesThem) {
    VekTest::VirtualDisplay display("1280x800x24");
    if (!display.Started()) GTEST_SKIP() << "needs Xvfb, xwininfo, xdotool and xwd";
    pid_t pid = -1;
    ASSERT_FALSE(Begin(display, pid).empty());
    const size_t mark = EnterLevel(display, pid, "LumGameIntroPlayer -> starting kry (intro over)");
    ASSERT_NE(mark, std::string::npos);
    const Sight first = WaitForSight(pid, mark, [](const Sight& s) { return s.m_HasOn; }, 30000);
    ASSERT_TRUE(first.m_Valid && first.m_HasOn) << Log().substr(mark);

    // Away from the stairs along the path, until the hero stands some way
    // off them with the stairs still well in view.
    auto away = [&](const Sight& s) { return Distance(s.m_HeroWorld, first.m_HeroWorld) > 250; };
    bool walked = false;
    for (int press = 0; press < 6 && !walked; ++press) {
        const Sight now = LatestSight(mark);
        walked = away(now) || HoldAt(display, pid, now.m_HasOn ? now.m_On : first.m_On, away, 3000);
    }
    ASSERT_TRUE(walked) << "no press walked the hero\n" << Log().substr(mark);
    Sight stood = WaitForSight(pid, Mark(), [](const Sight& s) { return s.ExitInView(); }, 10000);
    // A long press may have led him out of their sight: back along the path.
    for (int step = 0; step < 10 && !stood.ExitInView() && stood.m_HasBack; ++step) {
        const Point from = stood.m_HeroWorld;
        HoldAt(display, pid, stood.m_Back,
               [&](const Sight& s) { return s.ExitInView() || Distance(s.m_HeroWorld, from) > 150; }, 2000);
        stood = WaitForSight(pid, Mark(), [](const Sight& s) { return s.ExitInView(); }, 3000);
    }
    ASSERT_TRUE(stood.ExitInView()) << Log().substr(mark);

    // One click: the hero walks up and goes down. The view scrolls with a
    // walking hero, so the click waits until he stands and the pointer is
    // over the stairs; it is given again only while he has not moved.
    const size_t before = Mark();
    bool exited = false;
    for (int step = 0; step < 10 && !exited; ++step) {
        // A monster in reach is fought first: the hero's swings take no click.
        if (!LatestSight(before).m_InReach.empty())
            WaitForSight(pid, Mark(), [](const Sight& s) { return s.m_InReach.empty(); }, 20000);
        const Sight still = Standing(pid, before, 10000);
        if (!still.ExitInView()) {
            // He walked on out of their sight: back along the path.
            if (still.m_HasBack)
                HoldAt(display, pid, still.m_Back, [](const Sight& s) { return s.ExitInView(); }, 2000);
            continue;
        }
        ASSERT_TRUE(ClickOn(display, pid, before, "KryEntranceObj", [](const Sight& s, Point& p) {
            p = s.m_Exit;
            return s.ExitInView();
        })) << "the pointer did not come over the stairs\n" << Log().substr(before);
        const Point from = still.m_HeroWorld;
        const Sight moving = WaitForSight(
            pid, Mark(), [&](const Sight& s) { return Distance(s.m_HeroWorld, from) > 20; }, 4000);
        exited = Log().find("KryDungeon::ExitPlayer", before) != std::string::npos;
        if (!exited && Distance(moving.m_HeroWorld, from) > 20) {
            exited = WaitForLog(pid, "KryDungeon::ExitPlayer", 30000, before);
            break;
        }
    }
    ASSERT_TRUE(exited) << "the hero did not take the stairs\n" << Log().substr(before);
    // A hero the fights left at half his hearts or fewer is asked first:
    // yes, on the warning's left button (in the middle of the 1920 x 1200
    // screen).
    for (int wait = 0; wait < 40 && !WaitForLog(pid, "KryCrosscutScreen -> starting the current level", 250, before);
         ++wait) {
        if (!WaitForLog(pid, "KryCrosscutScreen -> the start asks for confirmation", 10, before)) continue;
        const double scale = kDriverWidth / 1920.0;
        MoveTo(display, int(830 * scale), int(710 * scale));
        Settle();
        Tool(display, "click 1");
    }
    size_t at = before;
    EXPECT_TRUE(WaitForSteps(pid,
                             {"KryDungeon::ExitPlayer", "#################### CREATING NEW DUNGEON",
                              "KryDungeon -> first frame drawn"},
                             at, 60000));
    const Sight next = WaitForSight(pid, before, [](const Sight& s) { return s.m_Values.m_Level == "1"; }, 30000);
    EXPECT_EQ(next.m_Values.m_Level, "1");
    EXPECT_EQ(Stop(pid, SIGTERM), 0);
}

TEST_F(GameRun, AClickOnAMonsterOutOfReachWalksTheHeroUpToStrikeIt) {
    VekTest::VirtualDisplay display("1280x800x24");
    if (!display.Started()) GTEST_SKIP() << "needs Xvfb, xwininfo, xdotool and xwd";
    pid_t pid = -1;
    ASSERT_FALSE(Begin(display, pid).empty());
    const size_t mark = EnterLevel(display, pid, "LumGameIntroPlayer -> starting kry (intro over)");
    ASSERT_NE(mark, std::string::npos);
    // The monster nearest to the hero well inside the view (a click at the
    // window's edge does not reach it), while none is in reach.
    auto nearestFar = [](const Sight& s, Point& at) {
        constexpr int kMargin = 80;
        double best = -1;
        if (!s.m_InReach.empty()) return best;
        for (const Point& m : s.m_Monsters)
            if (m.m_X >= kMargin && m.m_X < kDriverWidth - kMargin && m.m_Y >= kMargin &&
                m.m_Y < kDriverHeight - kMargin && (best < 0 || Distance(m, s.m_Hero) < best))
                best = Distance(m, s.m_Hero), at = m;
        return best;
    };
    auto farMonster = [&](const Sight& s) {
        Point at;
        return nearestFar(s, at) >= 0;
    };
    // On into the level (through the doors the way leads through) until
    // such a monster is in view.
    int presses = 0;
    auto seek = [&](size_t from) {
        Sight seen = WaitForSight(pid, from, farMonster, 3000);
        for (; presses < 24 && !farMonster(seen); ++presses) {
            const Sight now = LatestSight(mark);
            if (Point door; (presses % 2 == 1 || now.m_HasOnDoor) && now.DoorOn(door))
                HoldAt(display, pid, door, farMonster, 1500);
            else if (now.m_HasOn)
                HoldAt(display, pid, now.m_On, farMonster, 2500);
            seen = WaitForSight(pid, Mark(), farMonster, 3000);
        }
        return seen;
    };
    ASSERT_TRUE(farMonster(seek(mark))) << "no monster out of reach in view\n" << Log().substr(mark);

    // One click on it, once the hero stands and the pointer is over it: the
    // hero goes to it (given again only while he has not moved) until it is
    // in reach. A monster that left the view meanwhile is sought anew.
    bool walked = false, reached = false;
    for (int click = 0; click < 5 && !walked; ++click) {
        // One that came into reach by itself is fought first.
        if (!LatestSight(mark).m_InReach.empty())
            WaitForSight(pid, Mark(), [](const Sight& s) { return s.m_InReach.empty(); }, 20000);
        Sight still = Standing(pid, mark, 15000);
        for (int look = 0; look < 3 && !farMonster(still); ++look) {
            seek(Mark());
            still = Standing(pid, mark, 15000);
        }
        if (!farMonster(still)) continue;
        Point target;
        double away = nearestFar(still, target);
        ASSERT_TRUE(ClickOn(display, pid, mark, "KryMonster", [&](const Sight& s, Point& p) {
            away = nearestFar(s, p);
            return away >= 0;
        })) << "the pointer did not come over a monster out of reach\n" << Log().substr(mark);
        const Point from = still.m_HeroWorld;
        const Sight after = WaitForSight(
            pid, Mark(), [&](const Sight& s) { return Distance(s.m_HeroWorld, from) > 40 || !s.m_InReach.empty(); },
            4000);
        walked = Distance(after.m_HeroWorld, from) > 40 && after.NearestMonster() < away;
        reached = !after.m_InReach.empty();
        if (walked && !reached)
            reached = !WaitForSight(pid, Mark(), [](const Sight& s) { return !s.m_InReach.empty(); }, 15000)
                           .m_InReach.empty();
    }
    EXPECT_TRUE(walked) << "the click did not send the hero to the monster\n" << Log().substr(mark);
    ASSERT_TRUE(reached) << Log().substr(mark);
    // In reach, clicks strike it until it dies.
    Sight fought = LatestSight(mark);
    bool killed = false;
    for (int step = 0; step < 30 && !killed && fought.m_Values.m_Health > 0; ++step) {
        if (fought.m_InReach.empty()) {
            fought = WaitForSight(pid, Mark(), [](const Sight& s) { return !s.m_InReach.empty(); }, 3000);
            continue;
        }
        const int kills = fought.m_Values.m_Kills;
        ClickAt(display, pid, fought.m_InReach.front());
        fought = WaitForSight(pid, Mark(), [&](const Sight& s) { return s.m_Values.m_Kills > kills; }, 2500);
        killed = fought.m_Values.m_Kills > kills;
    }
    EXPECT_TRUE(killed) << fought.m_Values;
    EXPECT_EQ(Stop(pid, SIGTERM), 0);
}

}  // namespace
