// A fresh warrior's first card, found as a player finds it, in a real
// window on a virtual display, without developer settings but the level's
// report of what the view shows (KRY_DEV_REPORT, so the clicks land on the
// floor, the doors, the monsters and the things) and the first game's seed
// (KRY_DEV_SEED, so the levels are always those of the same game; its one
// card lies in a holder that a walk may pass by, so the test is played by
// name, not in a full test run): the hero goes down the
// stairs of the first level (which holds no card), then on along his way
// in the next, opening the chests and clicking the prize stands in view,
// taking the drops in reach and fighting what comes, until a card is
// taken; it turns over and grows
// into its window; "Into the bar" puts it into the first slot of the lower
// bar, and its key uses it (a health potion once the hero has taken a
// blow). He fights on until he levels up and spends the point on his
// health, whose maximum grows. With "VEK_PROGRAM_SHOTS" naming a folder,
// the pictures of the steps are kept there.

#include "tests/program/level_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

namespace {

using VekTest::Distance;
using VekTest::kDriverHeight;
using VekTest::kDriverWidth;
using VekTest::Point;
using VekTest::Sight;

class FoundCard : public VekTest::LevelDriver {
protected:
    // The nearest chest still shut in the report.
    static bool ChestIn(const Sight& s, Point& p) {
        double best = 1e9;
        for (const Sight::Thing& t : s.m_Things)
            if (t.m_Chest && !t.m_Opened && Distance(t.m_At, s.m_Hero) < best)
                best = Distance(t.m_At, s.m_Hero), p = t.m_At;
        return best < 1e9;
    }
    // On along the path (through the door the way leads through), fighting
    // what comes up, until the report meets the test; the last report.
    Sight GoOnUntil(const VekTest::VirtualDisplay& display, pid_t pid, size_t from,
                    const std::function<bool(const Sight&)>& test, int presses) {
        Sight now = LatestSight(from);
        for (int press = 0; press < presses && !(now.m_Valid && test(now)); ++press) {
            if (!now.m_InReach.empty()) FightOff(display, pid, 15000);
            now = LatestSight(from);
            if (test(now)) break;
            PressOn(display, pid, now, press, test, 3000);
            now = WaitForSight(pid, Mark(), test, 2000);
        }
        return now;
    }
    // A drop in reach in the report: the pointer over it and the highlight
    // key (Alt) held takes it; false without one.
    bool TakeDrop(const VekTest::VirtualDisplay& display, pid_t pid, size_t from) {
        Point p{-1, -1};
        for (const Sight::Thing& t : LatestSight(from).m_Things)
            if (t.m_Class == "KryDropObj" && t.m_InReach) p = t.m_At;
        if (p.m_X < 0) return false;
        MoveTo(display, p.m_X, p.m_Y);
        Settle();
        Tool(display, "keydown alt");
        WaitForSight(
            pid, Mark(), [](const Sight&) { return false; }, 700);
        Tool(display, "keyup alt");
        return true;
    }
    // The first prize stand or sarcophagus in the report (each leaves it
    // once opened).
    static bool HolderIn(const Sight& s, Point& p) {
        return s.Find("KryPrizeStandObj", p) || s.Find("KrySarcophagusObj", p);
    }
    // The stairs were taken after the level's offset: on into the next
    // level, whose offset it leaves in `level`; false when none started.
    bool OnPastTheStairs(const VekTest::VirtualDisplay& display, pid_t pid, size_t& level) {
        // Off the crosscut as it slides in, where a resting pointer would
        // choose a chamber.
        PointerOffTheCrosscut(display);
        size_t crosscut = level;
        if (!WaitForSteps(pid, {"KryDungeon::ExitPlayer", "KryDev -> crosscut level "}, crosscut, 60000)) return false;
        GoOnIntoTheLevel(display, pid, level);
        size_t at = level;
        if (!WaitForSteps(pid,
                          {"KryDungeon::ExitPlayer", "#################### CREATING NEW DUNGEON",
                           "KryDungeon -> first frame drawn"},
                          at, 60000))
            return false;
        level = at;
        return true;
    }
    // Fights what comes and seeks the monsters in view, on along the path
    // (and down the stairs where it leads) while none is, until a report
    // after the offset meets the test; false when the hero died first or
    // the steps ran out.
    bool FightUntil(const VekTest::VirtualDisplay& display, pid_t pid, size_t from,
                    const std::function<bool(const Sight&)>& test, int steps) {
        size_t level = from;
        auto any = [](const Sight&) { return true; };
        for (int step = 0; step < steps; ++step) {
            if (Log().find("KryGuiDeathScreen -> the hero died", from) != std::string::npos) return false;
            if (Log().find("KryDungeon::ExitPlayer", level) != std::string::npos) {
                if (!OnPastTheStairs(display, pid, level)) return false;
                continue;
            }
            const Sight now = WaitForSight(pid, Mark(), any, 2000);
            if (!now.m_Valid) continue;
            if (test(now)) return true;
            if (!now.m_InReach.empty()) {
                FightOff(display, pid, 15000);
                continue;
            }
            if (Point monster; now.NearestMonster(&monster) < 1e9) {
                ClickAt(display, pid, monster);
                WaitForSight(
                    pid, Mark(), [](const Sight& s) { return !s.m_InReach.empty(); }, 3000);
                continue;
            }
            PressOn(
                display, pid, now, step, [](const Sight& s) { return !s.m_Monsters.empty(); }, 2500);
        }
        return test(LatestSight(from));
    }
    // Seeks a card as a player does: on along the path, the shut chests,
    // prize stands and sarcophagi in view opened, the drops in reach taken
    // and the monsters that come fought. The first level (which holds no
    // card) is left by its stairs at once, a later one after a while
    // without a card; a walk onto the stairs leads on as well. True once a
    // card shows its reveal (the log's line after the offset); false when
    // the hero died.
    // What the walk opened last ("a chest", a holder's class), for the
    // record of where the card came from.
    std::string m_LastOpened = "nothing";
    bool SeekCard(const VekTest::VirtualDisplay& display, pid_t pid, const std::string& window, size_t from,
                  const char* revealed) {
        size_t level = from;
        bool down = false;
        // A level's steps; chests that stay shut (a golden one wants a key)
        // and holders that give nothing are passed by for the rest of it.
        int levelSteps = 0, holderClicks = 0, chestFails = 0;
        auto found = [&] { return Log().find(revealed, from) != std::string::npos; };
        auto clickable = [](const Sight& s) { return s.ExitInView() && s.m_Exit.m_Y < kDriverHeight - 150; };
        auto chest = [&](const Sight& s) {
            Point q;
            return chestFails < 3 && ChestIn(s, q);
        };
        auto holder = [&](const Sight& s) {
            Point q;
            return holderClicks < 8 && HolderIn(s, q);
        };
        for (int step = 0; step < 400 && !found(); ++step, ++levelSteps) {
            if (Log().find("KryGuiDeathScreen -> the hero died", from) != std::string::npos) return false;
            // Stairs taken (by a click or a walk onto them): on in the next level.
            if (Log().find("KryDungeon::ExitPlayer", level) != std::string::npos) {
                down = true;
                if (!OnPastTheStairs(display, pid, level)) return false;
                levelSteps = holderClicks = chestFails = 0;
                continue;
            }
            const Sight now = LatestSight(level);
            if (!now.m_Valid) {
                WaitForSight(
                    pid, level, [](const Sight&) { return true; }, 2000);
                continue;
            }
            if (!now.m_InReach.empty()) {
                FightOff(display, pid, 15000);
                continue;
            }
            if (!down || levelSteps > 120) {
                // On to the stairs (through the doors on the way), aimed
                // anew after a few steps; once they are in view above the
                // lower bar and the hero stands, a click on them leads down.
                if (!clickable(now)) {
                    if (!now.m_HasStairs && !now.m_HasStairsDoor) {
                        PressOn(display, pid, now, step, clickable, 2500);
                        continue;
                    }
                    const Point at = now.m_HeroWorld;
                    HoldAt(
                        display, pid, now.m_HasStairsDoor ? now.m_StairsDoor : now.m_Stairs,
                        [&](const Sight& s) { return clickable(s) || Distance(s.m_HeroWorld, at) > 200; }, 3000);
                    continue;
                }
                if (!clickable(Standing(pid, level, 10000))) continue;
                ClickOn(display, pid, level, "KryEntranceObj", [&](const Sight& s, Point& q) {
                    q = s.m_Exit;
                    return clickable(s);
                });
                WaitForLog(pid, "KryDungeon::ExitPlayer", 8000, level);
                continue;
            }
            if (TakeDrop(display, pid, level)) {
                WaitForLog(pid, revealed, 1500, from);
                continue;
            }
            if (chest(now)) {
                // The hero walks up to it first.
                ClickOn(display, pid, level, "KryContainerObj", ChestIn);
                const Sight after = WaitForSight(
                    pid, Mark(), [&](const Sight& s) { return !chest(s); }, 6000);
                if (chest(after)) {
                    ++chestFails;
                } else {
                    m_LastOpened = "a chest";
                    Shot(display, window, "found_02_chest_opened");
                }
                continue;
            }
            if (holder(now)) {
                ++holderClicks;
                Point q;
                const std::string kind = now.Find("KryPrizeStandObj", q) ? "KryPrizeStandObj" : "KrySarcophagusObj";
                // A click opens a holder only in reach; out of it the hero
                // walks along the report's way to it first (through its
                // doors), aimed anew as the view scrolls.
                auto inReach = [&](const Sight& s, Point& at) {
                    return s.Find(kind, at, [](const Sight::Thing& t) { return t.m_InReach; });
                };
                WalkToThePrize(display, pid, level, [&](const Sight& s) {
                    Point at;
                    return inReach(s, at) || !s.m_InReach.empty();
                });
                if (ClickOn(display, pid, level, kind, inReach)) m_LastOpened = kind;
                WaitForSight(
                    pid, Mark(), [](const Sight&) { return false; }, 3000);
                continue;
            }
            // Toward a holder still shut, where the report gives its way.
            if (holderClicks < 8 && (now.m_HasPrize || now.m_HasPrizeDoor)) {
                WalkToThePrize(display, pid, level, [&](const Sight& s) { return holder(s) || chest(s); });
                continue;
            }
            PressOn(
                display, pid, now, step, [&](const Sight& s) { return chest(s) || holder(s); }, 2500);
            WaitForSight(
                pid, Mark(), [](const Sight&) { return true; }, 1000);
        }
        return found();
    }
    // Along the report's way to the nearest prize holder still shut (its
    // door first where the way leads through one) until the report meets
    // the test, a monster or a drop comes in reach (a holder under the held
    // button opens as the hero comes by) or the holders in view change, a
    // few aims; false when the report gives no way.
    bool WalkToThePrize(const VekTest::VirtualDisplay& display, pid_t pid, size_t level,
                        const std::function<bool(const Sight&)>& test) {
        auto holders = [](const Sight& s) {
            return std::count_if(s.m_Things.begin(), s.m_Things.end(), [](const Sight::Thing& t) {
                return t.m_Class == "KryPrizeStandObj" || t.m_Class == "KrySarcophagusObj";
            });
        };
        auto stop = [&](const Sight& s, long before) {
            const bool drop = std::any_of(s.m_Things.begin(), s.m_Things.end(), [](const Sight::Thing& t) {
                return t.m_Class == "KryDropObj" && t.m_InReach;
            });
            return test(s) || drop || !s.m_InReach.empty() || holders(s) < before;
        };
        bool walked = false;
        for (int aim = 0; aim < 8; ++aim) {
            const Sight s = LatestSight(level);
            const long before = holders(s);
            if (stop(s, before) || !(s.m_HasPrize || s.m_HasPrizeDoor)) break;
            walked = true;
            const bool met = HoldAt(
                display, pid, s.m_HasPrizeDoor ? s.m_PrizeDoor : s.m_Prize,
                [&](const Sight& t) { return stop(t, before); }, 1500);
            if (holders(LatestSight(level)) < before) m_LastOpened = "a holder under the held button";
            if (!met && stop(LatestSight(level), before)) break;
        }
        return walked;
    }
    // Card ids the log names after the offset at the marker ("%u").
    bool NumberAfter(size_t from, const char* marker, unsigned& value) const {
        const std::string log = Log();
        const size_t at = log.find(marker, from);
        return at != std::string::npos && std::sscanf(log.c_str() + at + std::strlen(marker), "%u", &value) == 1;
    }
};

TEST_F(FoundCard, AFreshWarriorTakesAFoundCardIntoTheBarAndUsesIt) {
    VekTest::VirtualDisplay display("1280x800x24");
    if (!display.Started()) GTEST_SKIP() << "needs Xvfb, xwininfo, xdotool and xwd";
    const pid_t pid = StartToMenu(display, {{"KRY_DEV_REPORT", "1"}, {"KRY_DEV_SEED", "94851284"}});
    const std::string window = display.WaitForWindow("Kryvane", 10000);
    ASSERT_FALSE(window.empty());
    SkipOpening(display, pid, window);
    if (HasFatalFailure()) return;
    const size_t mark = EnterLevel(display, pid, "LumGameIntroPlayer -> starting kry (intro over)");
    ASSERT_NE(mark, std::string::npos);
    const Sight first = WaitForSight(
        pid, mark, [](const Sight& s) { return s.m_HasOn; }, 30000);
    ASSERT_TRUE(first.m_Valid) << Log().substr(mark);
    EXPECT_EQ(first.m_Values.m_MaxHealth, 10) << "the warrior";
    Shot(display, window, "found_01_level");

    // The hero goes on until a card shows its reveal.
    const char* revealed = "Discovery frame card id: ";
    const size_t opening = Mark();
    ASSERT_TRUE(SeekCard(display, pid, window, mark, revealed)) << "no card was found\n" << Log().substr(opening);
    unsigned card = 999;
    ASSERT_TRUE(NumberAfter(opening, revealed, card)) << "no card was found\n" << Log().substr(opening);
    std::printf("card %u found, the walk having opened %s last\n", card, m_LastOpened.c_str());
    std::this_thread::sleep_for(std::chrono::milliseconds(1300));
    Shot(display, window, "found_03_card_turning");
    size_t settled = opening;
    ASSERT_TRUE(WaitForSteps(pid, {revealed, "Releasing"}, settled, 20000));
    Shot(display, window, "found_04_card_window");

    // "Into the bar": the window (440 x 470) stands centred on the 1920-wide
    // screen, 100 up, its equip button at (30, 402) and 180 x 46 in it.
    const double scale = kDriverWidth / 1920.0, height = kDriverHeight / scale;
    const int bx = int((960 - 220 + 30 + 90) * scale), by = int(((height - 470) / 2 - 100 + 402 + 23) * scale);
    const std::string into = "KryGUICardDiscoFrame -> card " + std::to_string(card) + " into slot 0";
    ASSERT_TRUE(ClickUntil(display, pid, {bx, by}, into.c_str(), settled)) << Log().substr(settled);
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    Shot(display, window, "found_05_card_in_bar");

    // Its key uses it. A health potion waits for a blow: the hero stands
    // by the monsters that come.
    if (card == 0) {
        auto hurt = [](const Sight& s) { return s.m_Values.m_Health < s.m_Values.m_MaxHealth; };
        Sight state = WaitForSight(pid, Mark(), hurt, 2000);
        for (int step = 0; step < 20 && !hurt(state); ++step) {
            Point monster;
            if (state.NearestMonster(&monster) < 1e9)
                ClickAt(display, pid, monster);
            else
                GoOnUntil(
                    display, pid, Mark(), [](const Sight& s) { return !s.m_Monsters.empty(); }, 4);
            state = WaitForSight(pid, Mark(), hurt, 4000);
        }
        ASSERT_TRUE(hurt(state)) << "no blow came";
    }
    // A town portal takes the hero out of the level, where without a town
    // he would stand for good: it is left in the bar.
    if (card != 4) {
        const size_t using_ = Mark();
        const std::string used = "KryDev -> card " + std::to_string(card) + " used from slot 0";
        ASSERT_TRUE(PressUntil(display, window, "1", pid, used.c_str(), using_)) << Log().substr(using_);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        Shot(display, window, "found_06_card_used");
    } else {
        std::printf("the town portal is in the bar; without a town it is not used\n");
    }

    // He fights on until he levels up. The level-up window (520 x 364, in
    // the middle of the screen) opens while the point waits; its health button (180 x 110 at (60, 144)) gives him a
    // point of health, which flies into the orb.
    const size_t fighting = Mark();
    ASSERT_TRUE(FightUntil(
        display, pid, fighting, [](const Sight& s) { return s.m_Values.m_HeroLevel >= 2; }, 800))
        << "no level-up came: " << LatestSight(fighting).m_Values;
    const Sight levelled = WaitForSight(
        pid, Mark(), [](const Sight&) { return true; }, 2000);
    // The level-up button, or (once it has gone) the stats window's own, opens it while the point waits.
    const size_t rising = Mark();
    ASSERT_TRUE(OpenTheLevelUpWindow(display, pid, rising)) << Log().substr(rising);
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    Shot(display, window, "found_07_level_up");
    const int hx = int((960 - 260 + 60 + 90) * scale), hy = int(((height - 364) / 2 + 144 + 55) * scale);
    const int health = levelled.m_Values.m_MaxHealth;
    auto grown = [&](const Sight& s) { return s.m_Values.m_MaxHealth > health; };
    Sight after = levelled;
    for (int click = 0; click < 3 && !grown(after); ++click) {
        ClickAt(display, pid, {hx, hy});
        after = WaitForSight(pid, Mark(), grown, 4000);
    }
    EXPECT_EQ(after.m_Values.m_MaxHealth, health + 1) << after.m_Values;
    Shot(display, window, "found_08_health_grown");
    EXPECT_EQ(Stop(pid, SIGTERM), 0);
}

}  // namespace
