// A player's run, one step of it a test, in a real window on a virtual
// display: a fresh profile's first start plays the warrior of slot 1, a
// click on a monster out of reach walks the hero up to it to strike, and a
// single click on the stairs walks the hero onto them and takes them into
// the next level, and the stairs of the first game's last level lead into
// the second game, where the next start continues. The level reports what
// the view shows (KRY_DEV_REPORT), and the hero of a level made anew starts
// at its stairs on (KRY_DEV_AT_EXIT), so the way to them is short.

#include "tests/program/level_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using VekTest::Distance;
using VekTest::Point;
using VekTest::Sight;
using VekTest::kDriverHeight;
using VekTest::kDriverWidth;

class GameRun : public VekTest::LevelDriver {
protected:
    // Started to the menu (with the further variables) with the opening
    // skipped; the window's id, or "" when the start failed.
    std::string Begin(const VekTest::VirtualDisplay& display, pid_t& pid,
                      std::vector<std::pair<std::string, std::string>> env = {}) {
        env.insert(env.end(), {{"KRY_DEV_AT_EXIT", "1"}, {"KRY_DEV_REPORT", "1"}});
        pid = StartToMenu(display, env);
        const std::string window = display.WaitForWindow("Kryvane", 10000);
        if (window.empty()) return window;
        SkipOpening(display, pid, window);
        return HasFatalFailure() ? std::string() : window;
    }
    static void Keep(const Picture& picture, const std::string& name) { KeepPicture(picture, name); }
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
        // A monster in reach is fought first.
        if (!LatestSight(before).m_InReach.empty())
            FightOff(display, pid, 20000);
        const Sight still = Standing(pid, before, 10000);
        // The click before took him down after all: the stairs in view are
        // the next level's way up.
        if (Log().find("KryDungeon::ExitPlayer", before) != std::string::npos) {
            exited = true;
            break;
        }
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
    // The pointer off the crosscut as it slides in: resting on the first
    // level's chamber it would choose that one.
    ASSERT_TRUE(PointerOffTheCrosscut(display));
    size_t crosscut = before;
    ASSERT_TRUE(WaitForSteps(pid, {"KryDungeon::ExitPlayer", "KryDev -> crosscut level 1 at "}, crosscut, 60000));
    ASSERT_TRUE(GoOnIntoTheLevel(display, pid, before, 1)) << Log().substr(before);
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
    // A zombie, which the maze's levels do not hold, placed asleep a little
    // way from the hero's start in the first level of a game of a fixed
    // seed, where it lies in view: it stands still until the hero comes
    // near, and is told from the level's own monsters by its type.
    constexpr int kZombie = 601;
    pid_t pid = -1;
    const std::string window =
        Begin(display, pid, {{"KRY_DEV_SEED", "1"}, {"KRY_DEV_MONSTERS", std::to_string(kZombie)}});
    ASSERT_FALSE(window.empty());
    const size_t mark = EnterLevel(display, pid, "LumGameIntroPlayer -> starting kry (intro over)");
    ASSERT_NE(mark, std::string::npos);
    ASSERT_NE(Log().find("KRY_DEV_MONSTERS: monster type 601 placed at"), std::string::npos) << Log();
    bool inReach = false;
    auto outOfReach = [&](const Sight& s, Point& at) { return s.FindMonster(kZombie, at, inReach) && !inReach; };
    auto far = [&](const Sight& s) {
        Point at;
        return outOfReach(s, at);
    };
    const Sight first = WaitForSight(pid, mark, far, 30000);
    ASSERT_TRUE(far(first)) << "the zombie is not in view out of reach\n" << Log().substr(mark);

    // The pointer resting on it, without a press, leaves the hero where he
    // stands.
    const Sight still = Standing(pid, mark, 15000);
    Point zombie;
    ASSERT_TRUE(outOfReach(still, zombie)) << Log().substr(mark);
    const double away = Distance(zombie, still.m_Hero);
    auto over = [](const Sight& s) { return s.m_Hovered.rfind("KryMonster", 0) == 0; };
    auto moved = [&](const Sight& s) { return Distance(s.m_HeroWorld, still.m_HeroWorld) > 5; };
    const std::string walked = "a pointer resting on the zombie moved the hero\n";
    ASSERT_TRUE(PointTo(display, pid, zombie)) << Log().substr(mark);
    const Sight hovering = WaitForSight(
        pid, Mark(), [&](const Sight& s) { return over(s) || moved(s); }, 3000);
    ASSERT_FALSE(moved(hovering)) << walked << Log().substr(mark);
    ASSERT_TRUE(over(hovering)) << "the pointer did not rest on the zombie\n" << Log().substr(mark);
    EXPECT_FALSE(moved(WaitForSight(pid, Mark(), moved, 3000))) << walked << Log().substr(mark);
    KeepPicture(display.Capture(window), "monster_click_01_pointer_resting");

    // One click on it, aimed where the report shows it once the hero stands
    // and the pointer is over it: the hero walks up to it.
    ASSERT_TRUE(ClickOn(display, pid, mark, "KryMonster", outOfReach)) << "the pointer did not come over the zombie\n"
                                                                       << Log().substr(mark);
    const Point from = still.m_HeroWorld;
    auto reached = [&](const Sight& s) {
        Point at;
        return s.FindMonster(kZombie, at, inReach) && inReach;
    };
    const Sight after = WaitForSight(
        pid, Mark(), [&](const Sight& s) { return Distance(s.m_HeroWorld, from) > 40 || reached(s); }, 4000);
    Point near;
    EXPECT_TRUE(Distance(after.m_HeroWorld, from) > 40 && after.FindMonster(kZombie, near, inReach) &&
                Distance(near, after.m_Hero) < away)
        << "the click did not send the hero to the zombie\n"
        << Log().substr(mark);
    KeepPicture(display.Capture(window), "monster_click_02_walking_up");
    Sight fought = WaitForSight(pid, Mark(), reached, 15000);
    ASSERT_TRUE(reached(fought)) << Log().substr(mark);

    // In reach, clicks strike it until it dies.
    bool killed = false;
    for (int step = 0; step < 30 && !killed && fought.m_Values.m_Health > 0; ++step) {
        if (!fought.FindMonster(kZombie, near, inReach) || !inReach) {
            fought = WaitForSight(pid, Mark(), reached, 3000);
            continue;
        }
        const int kills = fought.m_Values.m_Kills;
        ClickAt(display, pid, near);
        fought = WaitForSight(pid, Mark(), [&](const Sight& s) { return s.m_Values.m_Kills > kills; }, 2500);
        killed = fought.m_Values.m_Kills > kills;
    }
    EXPECT_TRUE(killed) << fought.m_Values;
    EXPECT_EQ(Stop(pid, SIGTERM), 0);
}

// The first game played from its first level down each level's stairs: the
// crosscut leads into the next level until the last one's stairs, where its
// way down closes the game through the run's summary; the summary's count
// stamps the badges (one answers the pointer with its tooltip, as do the
// profile's avatar and the rank bar), and the to-do page's way to the town
// leads back up to the town.
TEST_F(GameRun, TheFirstGamesLevelsDownTheirStairsEndInTheSummaryWhoseWayToTheTownLeadsThere) {
    VekTest::VirtualDisplay display("1280x800x24");
    if (!display.Started()) GTEST_SKIP() << "needs Xvfb, xwininfo, xdotool and xwd";
    pid_t pid = -1;
    // A first game of three levels.
    const std::string window = Begin(display, pid, {{"KRY_DEV_SEED", "7"}});
    ASSERT_FALSE(window.empty());
    const size_t mark = EnterLevel(display, pid, "LumGameIntroPlayer -> starting kry (intro over)");
    ASSERT_NE(mark, std::string::npos);
    size_t at = mark;
    int levels = 0;
    ASSERT_NO_FATAL_FAILURE(DownTheGamesLevels(display, pid, window, 0, at, "0_maze", "first_game_level_", levels));
    EXPECT_EQ(levels, 3) << "the first game's levels";
    const size_t end = Mark();
    auto seen = [&](const char* what) {
        Keep(Still(display, window), what);
        // Counted in full: the pointer on the first stamped badge shows its tooltip.
        const std::string log = Log();
        const size_t badge = log.find("KrySummaryFrame -> badge ", end);
        int index = 0, x = 0, y = 0;
        if (std::string(what) == "summary_2" && badge != std::string::npos &&
            std::sscanf(log.c_str() + badge, "KrySummaryFrame -> badge %d stamped at %d %d", &index, &x, &y) == 3) {
            MoveTo(display, WindowPixel(x), WindowPixel(y));
            Settle();
            std::this_thread::sleep_for(std::chrono::milliseconds(1200));
            Keep(Still(display, window), "summary_badge_tooltip");
            // And the profile's avatar shows its own, and the rank bar its rank's span.
            auto pointAt = [&](const std::string& where, const char* shot) {
                const size_t line = log.find(where, end);
                if (line == std::string::npos || std::sscanf(log.c_str() + line + where.size(), "%d %d", &x, &y) != 2)
                    return;
                MoveTo(display, WindowPixel(x), WindowPixel(y));
                Settle();
                std::this_thread::sleep_for(std::chrono::milliseconds(1200));
                Keep(Still(display, window), shot);
            };
            pointAt("KrySummaryFrame -> the profile avatar at ", "summary_avatar_tooltip");
            pointAt("KrySummaryFrame -> the rank bar at ", "summary_rank_tooltip");
        }
    };
    ASSERT_TRUE(GoDownFromTheCrosscut(display, pid, end, seen, true)) << Log().substr(end);
    EXPECT_TRUE(WaitForLog(pid, "KrySummaryFrame -> the run's summary opens", 10, end));
    EXPECT_TRUE(WaitForLog(pid, "KrySummaryFrame -> badge ", 10, end)) << "a badge was stamped";
    ASSERT_TRUE(WaitForLog(pid, "KryCrosscutScreen -> game 0_maze finished", 10000, end)) << Log().substr(end);
    ASSERT_TRUE(WaitForLog(pid, "KryCrosscutScreen -> back up to the town", 10000, end)) << Log().substr(end);
    ASSERT_TRUE(WaitForLog(pid, "KryTownClassic -> at Town Mid, the cathedral's door at ", 30000, end))
        << Log().substr(end);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    Keep(Still(display, window), "summary_to_the_town");
    // Back down through the cathedral, the crosscut plans the next game.
    const size_t town = Log().find("KryCrosscutScreen -> back up to the town", end);
    ASSERT_TRUE(ThroughTheCathedral(display, pid, town)) << Log().substr(town);
    WaitForLog(pid, "KryFlexiFrame -> opened in layout ", 30000, town);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    Keep(Still(display, window), "summary_town_back_to_the_crosscut");
    EXPECT_EQ(Stop(pid, SIGTERM), 0);
}

TEST_F(GameRun, TheFirstGamesLastStairsLeadIntoTheSecondGameWhereTheNextStartContinues) {
    VekTest::VirtualDisplay display("1280x800x24");
    if (!display.Started()) GTEST_SKIP() << "needs Xvfb, xwininfo, xdotool and xwd";
    pid_t pid = -1;
    const std::string window = Begin(display, pid, {{"KRY_DEV_LAST_LEVEL", "1"}});
    ASSERT_FALSE(window.empty());
    size_t mark = EnterLevel(display, pid, "LumGameIntroPlayer -> starting kry (intro over)");
    ASSERT_NE(mark, std::string::npos);
    // The fresh hero's first game, its every level open, starts on its last.
    const std::string log = Log();
    const size_t opened = log.find("KRY_DEV_LAST_LEVEL: the first game starts on level ");
    ASSERT_NE(opened, std::string::npos) << log;
    char last[32] = {};
    unsigned count = 0;
    ASSERT_EQ(std::sscanf(log.c_str() + opened, "KRY_DEV_LAST_LEVEL: the first game starts on level %31s of %u", last,
                          &count),
              2);
    EXPECT_GT(count, 1u);
    const Sight first = WaitForSight(pid, mark, [](const Sight& s) { return s.m_HasExit; }, 30000);
    ASSERT_TRUE(first.m_Valid) << Log().substr(mark);
    EXPECT_EQ(first.m_Values.m_Level, last);
    EXPECT_EQ(GameShown(mark), "0_maze");
    Keep(Still(display, window), "last_level");

    // Its stairs on close the game, and the run goes on into the next one.
    size_t at = mark;
    ASSERT_TRUE(TakeTheStairsBeside(display, pid, mark)) << "the hero did not take the stairs\n" << Log().substr(mark);
    // On the crosscut screen the way down closes the finished game, and the
    // next one is planned on the game-length frame and entered.
    Sight arrival;
    ASSERT_NO_FATAL_FAILURE(IntoTheSecondGame(display, pid, window, at, arrival));
    // He brings what he won (a monster in reach by the stairs may yet fall).
    EXPECT_GE(arrival.m_Values.m_Kills, first.m_Values.m_Kills);
    EXPECT_GE(arrival.m_Values.m_Experience, first.m_Values.m_Experience);
    EXPECT_GT(arrival.m_Values.m_Health, 0);
    const Picture there = Still(display, window);
    ASSERT_EQ(there.m_Width, kDriverWidth);
    ASSERT_EQ(there.m_Height, kDriverHeight);
    Keep(there, "second_game_arrival");
    // The HUD's orbs at the lower corners: red health, blue mana.
    auto share = [&](int left, int top, bool red) {
        int hits = 0, all = 0;
        for (int y = top; y < top + 80; y += 2)
            for (int x = left; x < left + 80; x += 2, ++all) {
                const int r = int(there.At(x, y) >> 16), g = int(there.At(x, y) >> 8 & 255), b = int(there.At(x, y) & 255);
                hits += red ? r > g + 60 && r > b + 60 : b > r + 60 && b > g + 30;
            }
        return double(hits) / all;
    };
    EXPECT_GT(share(110, 690, true), 0.8) << "the health orb";
    EXPECT_GT(share(1090, 695, false), 0.8) << "the mana orb";
    // There the hero walks where the path is pressed.
    auto walked = [&](const Sight& s) { return Distance(s.m_HeroWorld, arrival.m_HeroWorld) > 150; };
    bool went = false;
    for (int press = 0; press < 6 && !went; ++press) {
        const Sight now = LatestSight(at);
        if (Point door; !now.m_HasOn && now.DoorOn(door))
            went = HoldAt(display, pid, door, walked, 1500);
        else if (now.m_HasOn)
            went = HoldAt(display, pid, now.m_On, walked, 3000);
        went = went || walked(WaitForSight(pid, Mark(), walked, 2000));
    }
    ASSERT_TRUE(went) << "no press walked the hero\n" << Log().substr(at);
    Keep(Still(display, window), "second_game_walked");

    // Left and saved, the next start continues in the second game's level.
    LeaveLevel(display, pid, window, at);
    if (HasFatalFailure()) return;
    EXPECT_NE(Log().find("Dungeon saved to file: dung\\1_maze_0.dung", mark), std::string::npos);
    EXPECT_EQ(Stop(pid, SIGTERM), 0);
    const pid_t again = StartAgain(display, {{"KRY_DEV_REPORT", "1"}});
    ASSERT_TRUE(WaitForLog(again, "LumMainMenu -> Menu (from game 0", 60000)) << Log();
    const std::string window2 = display.WaitForWindow("Kryvane", 10000);
    ASSERT_FALSE(window2.empty());
    SkipOpening(display, again, window2);
    if (HasFatalFailure()) return;
    const size_t before = Mark();
    mark = EnterLevel(display, again, "LumGameIntroPlayer -> starting kry (no intro)");
    ASSERT_NE(mark, std::string::npos);
    EXPECT_NE(Log().find("Game Was Loaded = 1", before), std::string::npos) << Log().substr(before);
    const Sight back = WaitForSight(again, mark, [](const Sight&) { return true; }, 30000);
    ASSERT_TRUE(back.m_Valid) << Log().substr(mark);
    Keep(Still(display, window2), "second_game_continued");
    EXPECT_EQ(back.m_Values.m_Level, "0");
    EXPECT_EQ(GameShown(mark), "1_maze");
    EXPECT_EQ(Stop(again, SIGTERM), 0);
}

// Past the campaign (the developer's settings place a fresh hero there with
// two freeplay difficulties, his first game at the lower), the game-length
// frame opens on the freeplay choices: the tilesets, the difficulties and
// the dice over the planned game's first chamber. The higher difficulty,
// reached by the first game, breaks its lock and is told; chosen, its
// length is planned, and the game it starts deals the imposed hand (of the
// two potions the hero carries) into the bar.
TEST_F(GameRun, AfterTheCampaignTheNextGameIsPlannedInFreeplayAndAHarderOneImposesItsHand) {
    VekTest::VirtualDisplay display("1280x800x24");
    if (!display.Started()) GTEST_SKIP() << "needs Xvfb, xwininfo, xdotool and xwd";
    pid_t pid = -1;
    const std::string window = Begin(display, pid,
                                     {{"KRY_DEV_LAST_LEVEL", "1"},
                                      {"KRY_DEV_MOD", "116"},
                                      {"KRY_DEV_FREEPLAY", "2"},
                                      {"KRY_DEV_TIER", "1"},
                                      {"KRY_DEV_CARDS", "0,1"}});
    ASSERT_FALSE(window.empty());
    size_t mark = EnterLevel(display, pid, "LumGameIntroPlayer -> starting kry (intro over)");
    ASSERT_NE(mark, std::string::npos);
    ASSERT_NE(Log().find("KRY_DEV_FREEPLAY: the hero has 2 freeplay difficulties"), std::string::npos) << Log();
    const Sight first = WaitForSight(
        pid, mark, [](const Sight& s) { return s.m_HasExit; }, 30000);
    ASSERT_TRUE(first.m_Valid) << Log().substr(mark);
    size_t at = mark;
    ASSERT_TRUE(TakeTheStairsBeside(display, pid, mark)) << "the hero did not take the stairs\n" << Log().substr(mark);
    ASSERT_TRUE(WaitForSteps(pid, {"KryDungeon::ExitPlayer"}, at, 60000));
    ASSERT_TRUE(GoDownFromTheCrosscut(display, pid, at)) << Log().substr(at);
    ASSERT_TRUE(WaitForLog(pid, "KryFlexiFrame -> opened in layout 2", 30000, at)) << Log().substr(at);
    ASSERT_TRUE(WaitForLog(pid, "KryFlexiFrame -> the lock of difficulty 1 breaks", 10000, at)) << Log().substr(at);
    EXPECT_EQ(Log().find("KryFlexiFrame -> the intro stamps ", at), std::string::npos)
        << "the frame was seen in the campaign";
    std::this_thread::sleep_for(std::chrono::milliseconds(1600));
    KeepPicture(display.Capture(window), "freeplay_lock_breaking");
    ASSERT_TRUE(WaitForLog(pid, "KryFlexiFrame -> difficulty 1 unlocked: Hard is unlocked!", 15000, at))
        << Log().substr(at);
    WaitForLog(pid, "KryDev -> flexi unlocked ok at ", 10000, at);
    Keep(Still(display, window), "freeplay_difficulty_unlocked");
    const size_t told = Mark();
    ASSERT_TRUE(
        ClickReportedUntil(display, pid, told, "KryDev -> flexi unlocked ok at ", "KryDev -> flexi difficulty 1 at "))
        << Log().substr(told);
    // The dice stands on the screen; a daredevil pays for it, more gold
    // than a fresh hero has.
    ASSERT_TRUE(WaitForLog(pid, "KryDev -> flexi dice at ", 5000, told)) << Log().substr(told);
    int l = 0, t = 0, r = 0, b = 0;
    char state[16] = {};
    const std::string log = Log();
    ASSERT_EQ(std::sscanf(log.c_str() + log.rfind("KryDev -> flexi dice at "),
                          "KryDev -> flexi dice at %d %d %d %d, %15s", &l, &t, &r, &b, state),
              5);
    EXPECT_TRUE(l >= 0 && t >= 0 && r <= 1920 && b <= 1200) << l << " " << t << " " << r << " " << b;
    EXPECT_STREQ(state, "disabled");
    Keep(Still(display, window), "freeplay_choices");
    // The harder one chosen, its length is planned and the game started.
    const size_t chosen = Mark();
    ASSERT_TRUE(
        ClickReportedUntil(display, pid, chosen, "KryDev -> flexi difficulty 1 at ", "KryDev -> flexi start at "))
        << Log().substr(chosen);
    Keep(Still(display, window), "freeplay_length");
    ASSERT_TRUE(StartTheNextGame(display, pid, chosen)) << Log().substr(chosen);
    size_t dealt = chosen;
    ASSERT_TRUE(WaitForSteps(
        pid, {"KryLockCardSequence -> 2 cards imposed at freeplay level 2", "KryLockCardSequence -> the hand is dealt"},
        dealt, 30000))
        << Log().substr(chosen);
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    Keep(Still(display, window), "freeplay_imposed_hand");
    EXPECT_EQ(Stop(pid, SIGTERM), 0);
}

// The first game as a player plays it, with no developer setting but the
// level's report (which changes nothing in play) and the first game's seed:
// the hero created on the select screen walks each level from its way in
// to its stairs, fighting what comes, taking the cards found and reading
// the game's own tutorials as they come, and goes on from the crosscut
// into the next, until the last level's way down closes the game through
// the run's summary. It prints how long each level took and what the hero
// had; a walk can take long, so it is played by name (./test -R PlainRun),
// not in a full run.
TEST_F(GameRun, PlainRunOfTheFirstGameToItsSummary) {
    VekTest::VirtualDisplay display("1280x800x24");
    if (!display.Started()) GTEST_SKIP() << "needs Xvfb, xwininfo, xdotool and xwd";
    const auto began = std::chrono::steady_clock::now();
    const pid_t pid = StartToMenu(display, {{"KRY_DEV_TUTORIALS", ""}, {"KRY_DEV_REPORT", "1"}, {"KRY_DEV_SEED", "7"}});
    const std::string window = display.WaitForWindow("Kryvane", 10000);
    ASSERT_FALSE(window.empty());
    SkipOpening(display, pid, window);
    if (HasFatalFailure()) return;
    // A found card's window and a tutorial's page hold the game: the card
    // is kept, the tutorials read and closed.
    size_t keptFrom = 0;
    int cards = 0;
    m_Answer = [&] {
        const std::string log = Log();
        const size_t shown = log.rfind("Discovery frame card id: ");
        if (shown != std::string::npos && shown >= keptFrom &&
            log.find("Discovery frame destructor", shown) == std::string::npos) {
            KeepTheFoundCard(display, window, pid, shown);
            keptFrom = shown + 1;
            ++cards;
        }
        ReadTheTutorials(display, pid, window);
    };
    size_t at = 0;
    ASSERT_TRUE(StartAndSetOut(display, pid, "LumGameIntroPlayer -> starting kry (intro over)", at));
    ASSERT_TRUE(PassTheTips(display, pid, at));
    // The maze's tutorial scroll lies at the way in: taken as the level
    // opens, its page holds the level's unfolding until it is read.
    const char* unfolded = "KryDungeonBase::CleanupUnfoldEffect() -> Scope closed";
    for (int wait = 0; wait < 480 && !WaitForLog(pid, unfolded, 250, at); ++wait) m_Answer();
    ASSERT_TRUE(WaitForSteps(pid, {unfolded}, at, 1000)) << Log().substr(at);
    int levels = 0;
    ASSERT_NO_FATAL_FAILURE(DownTheGamesLevels(display, pid, window, 0, at, "0_maze", "plain_level_", levels, true));
    ASSERT_TRUE(GoDownFromTheCrosscut(display, pid, at, [&](const char* what) {
        KeepPicture(Still(display, window), what);
    })) << Log().substr(at);
    EXPECT_TRUE(WaitForLog(pid, "KrySummaryFrame -> the run's summary opens", 10, at));
    m_Answer = nullptr;
    const auto took = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - began);
    const std::string log = Log();
    std::printf("the first game's %d levels to the summary in %lld s: %zu level-ups, %d cards found, %zu tutorials\n",
                levels, static_cast<long long>(took.count()),
                Occurrences(log, "KryGUINotifications -> the level-up notification shows", 0), cards,
                m_TutorialsRead.size());
    EXPECT_EQ(Stop(pid, SIGTERM), 0);
}

}  // namespace
