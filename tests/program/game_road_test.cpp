// The road a player takes through the game, in a real window on a virtual
// display: from the launcher's pedestal through the intro and the loading
// layer to the select screen over the town, where the player names a new
// warrior (of the insane difficulty), out into the town, through its
// cathedral and the crosscut screen into the first level with the HUD (the
// orbs, the lower bar with two cards). The spell's key uses it and its mana
// goes; a chest beside the hero opens to a click and its drops are taken, a
// card among them, kept from its new-card window into the collection: the
// lower bar's key opens the cards window, the found card is dragged from
// its pane into the bar's first empty slot and the window closed, and its
// key uses a potion (the health potion once the hero has taken a blow); the
// hero walks where the floor is clicked and the view follows; monsters come
// and die by clicks, and the first kill raises the hero a level: the
// level-up notification shows, the lower bar's button opens the window for
// the new point and its health button grows his hearts. A click on the
// stairs leads to the crosscut screen, and a click on the next level's
// chamber there into the next level; down the stairs of the game's levels
// to its last, whose way down closes the game through the run's summary,
// the game-length frame plans the next game and its first level is
// entered. There the hero, hurt by a blow, casts his town portal and goes
// through to the town, where the healer sells him his health; the portal
// in the town leads back to where he cast it. "Leave and save" in the pause
// menu that Escape opens saves and hands back to the launcher, and the next
// start from the pedestal continues in that level with the hero where it
// stood, its health, experience and gold as they were.
// A second round is struck down there: the death screen's key pays the
// toll and leads back to the town, where the HUD cauldron takes in the
// chest's drops, and on into the level, the hero alive.
//
// The program runs with developer settings: the first game's seed (a game
// of three levels), the warrior's bar holds a spell and the town portal, a
// chest stands beside the hero of every level made anew and skeletons
// sleep a little further out; the hero starts at its stairs on (so the way
// to the next level is short) a point of experience short of his next
// level, with health enough for the monsters that come while he stands
// there, and the level reports in its log what the view shows and where
// (so the clicks land on the floor, the monsters, the chest and the
// stairs). The game's tutorials are on, as a new player has them: on the
// first level the hero goes back for the scroll of the maze's tutorial in
// its start room and reads its page, and every tutorial window that opens
// along the road is read and closed as a player does (the driver's waits
// answer them). With "VEK_PROGRAM_SHOTS" naming a folder, the pictures of
// the steps and of the tutorials are kept there.

#include "engine/core/files/replacing_file.h"
#include "tests/program/level_driver.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Picture = VekTest::VirtualDisplay::Picture;
using VekTest::Distance;
using VekTest::HeroValues;
using VekTest::Point;
using VekTest::Sight;
using VekTest::kDriverHeight;
using VekTest::kDriverWidth;

// A view that scrolled: the hero walked and the camera went along (a view
// standing still changes less than 0.05 between two pictures: flames and
// idle creatures).
constexpr double kScrolled = 0.08;

class GameRoad : public VekTest::LevelDriver {
protected:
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
    // A saved level of the first game, in the character's slot.
    fs::path LevelFile(const std::string& name) const {
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(m_Dir.Path() / "data", ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            if (it->path().filename() == name) return it->path();
        return {};
    }
    // The hero's values on the first line after the offset that starts with
    // the marker ("KryDev -> level ", "KryDev -> leaving ").
    static bool ValuesAfter(const std::string& log, size_t from, const std::string& marker, HeroValues& values) {
        const size_t at = log.find(marker, from);
        if (at == std::string::npos) return false;
        const size_t level = log.find("level ", at + 10), end = log.find('\n', at);
        return level < end && values.Read(log.substr(level, end - level));
    }
    // The name page: the rolled name rubbed out and the player's typed in.
    void TypeName(const VekTest::VirtualDisplay& display, const std::string& window, const std::string& name) {
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        std::string rubOut = "key --delay 30";
        for (unsigned i = 0; i < 24; ++i) rubOut += " BackSpace";
        Tool(display, "windowfocus --sync " + window);
        Tool(display, rubOut);
        Tool(display, "type --delay 90 " + name);
        Settle();
        Shot(display, window, "01_name_typed");
    }
    // The cards the warrior carries in the lower bar's first two slots:
    // knock, a spell that costs mana, and the town portal.
    static constexpr int kCard = 17, kPortal = 4;
    // The potions a chest can hold.
    static constexpr int kHealthPotion = 0, kManaPotion = 1;
    // Skeletons, the weakest of the first levels' monsters, asleep in a ring
    // around the hero's start: the level made anew may hold none of its own
    // near the stairs.
    static constexpr const char* kSkeletons = "401,401,401,401,401,401";
    // A first game of three levels, and an insane hero, who pays the healer
    // for his health and his death's toll for his rising in the town.
    static constexpr const char* kSeed = "7";
    static constexpr int kInsane = 2;
    // Beside the hero of every level made anew: a chest of 600 gold (the
    // toll of a first death is 2000, more than the hero has left after the
    // healer), a card and three drops for the HUD cauldron.
    static constexpr const char* kProps = "10/0=600/6=0/17/17/17";
    static constexpr const char* kLevelUpShown = "KryGUINotifications -> the level-up notification shows level 2";
    // Its key uses the card: the mana it costs goes, and its cloud is drawn.
    void UseTheCard(const VekTest::VirtualDisplay& display, const std::string& window, pid_t pid, const Sight& before) {
        size_t used = Mark();
        const std::string line = "KryDev -> card " + std::to_string(kCard) + " used from slot ";
        ASSERT_TRUE(PressUntil(display, window, "1", pid, line.c_str(), used)) << Log().substr(used);
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        Shot(display, window, "03_card_used");
        const std::string log = Log();
        const size_t at = log.find(line, used);
        unsigned slot = 99, mana = 0, maxMana = 0, charges = 0;
        ASSERT_EQ(std::sscanf(log.c_str() + at + line.size(), "%u: mana %u/%u, charges %u", &slot, &mana, &maxMana,
                              &charges),
                  4)
            << log.substr(at, 200);
        EXPECT_EQ(slot, 0u);
        EXPECT_EQ(int(maxMana), before.m_Values.m_MaxMana);
        EXPECT_LT(int(mana), before.m_Values.m_Mana) << "the card's mana was spent";
    }
    // The cards window's report: each card of its shown panes and each bar
    // slot at its point (logical units), with the card a slot holds.
    struct Places {
        std::map<int, Point> m_Cards;
        std::map<int, Point> m_Slots;
        std::map<int, int> m_Holds;
        int m_Dragged = -1;
    };
    Places LatestPlaces(size_t from) const {
        Places out;
        const std::string log = Log(), marker = "KryDev -> cards window:";
        const size_t at = log.rfind(marker);
        if (at == std::string::npos || at < from) return out;
        std::istringstream line(log.substr(at + marker.size(), log.find('\n', at) - at - marker.size()));
        const double scale = kDriverWidth / 1920.0;
        std::string word;
        while (line >> word) {
            int n = 0, x = 0, y = 0;
            std::string atWord, xy;
            if (word == "holds") {
                line >> n;
                if (!out.m_Slots.empty()) out.m_Holds[out.m_Slots.rbegin()->first] = n;
                continue;
            }
            if (word == "dragged") {
                line >> out.m_Dragged;
                continue;
            }
            if (!(line >> n >> atWord >> xy) || std::sscanf(xy.c_str(), "%d,%d", &x, &y) != 2) break;
            (word == "card" ? out.m_Cards : out.m_Slots)[n] = {int(x * scale), int(y * scale)};
        }
        return out;
    }
    // The card the chest held is in the collection: the lower bar's key opens
    // the cards window, the card is dragged from its pane into the bar's
    // first empty slot (the first two hold the warrior's spell and the town
    // portal), the key closes the window and the slot's key uses the card.
    void PutTheFoundCardIntoTheBar(const VekTest::VirtualDisplay& display, const std::string& window, pid_t pid,
                                   size_t chest) {
        // The gold came by itself; the card's drop still lying there is taken.
        auto dropIn = [](const Sight& s, Point& p) { return s.Find("KryDropObj", p); };
        for (int click = 0; click < 6 && Log().find("Discovery frame card id: ", chest) == std::string::npos; ++click) {
            Point p;
            if (!dropIn(LatestSight(chest), p)) break;
            ClickOn(display, pid, chest, "KryDropObj", dropIn);
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        }
        KeepTheFoundCard(display, window, pid, chest);
        if (HasFatalFailure()) return;
        // The first card kept brings the page of the new card's tutorial a
        // second after its window: read (by the wait) before the cards window opens.
        WaitForLog(pid, "KryTutorial -> tutorial 106 closes", 8000, chest);
        // A level gained meanwhile is taken before the cards window opens (its
        // button stays only a while, and the level-up window closes the cards window).
        if (m_Answer) m_Answer();
        if (HasFatalFailure()) return;
        size_t mark = Mark();
        ASSERT_TRUE(PressUntil(display, window, "i", pid, "KryGUICardsFrame -> the cards window opens", mark));
        Places places;
        for (int wait = 0; wait < 40 && places.m_Slots.size() < 2; ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            places = LatestPlaces(mark);
        }
        ASSERT_GE(places.m_Slots.size(), 2u) << Log().substr(mark);
        int found = -1;
        for (const auto& [id, at] : places.m_Cards)
            if (id != kCard && id != kPortal) found = id;
        // Into the first slot the bar holds nothing in.
        int target = -1;
        for (const auto& [slot, at] : places.m_Slots)
            if (target < 0 && !places.m_Holds.count(slot)) target = slot;
        ASSERT_GE(target, 0) << "an empty slot in the bar\n" << Log().substr(mark);
        ASSERT_GE(found, 0) << "the chest's card is in the collection\n" << Log().substr(mark);
        // A card below the pane's shown part (a warrior's cards come first)
        // is scrolled up into it by the wheel over the pane.
        for (int notch = 0; notch < 6 && places.m_Cards[found].m_Y > WindowPixel(900); ++notch) {
            MoveTo(display, WindowPixel(1300), WindowPixel(600));
            Settle();
            Tool(display, "click 5");
            std::this_thread::sleep_for(std::chrono::milliseconds(600));
            if (const Places now = LatestPlaces(mark); now.m_Cards.count(found)) places = now;
        }
        Shot(display, window, "05a_cards_window");
        bool held = false;
        for (int attempt = 0; attempt < 3 && !held; ++attempt) {
            // The places of the latest report.
            if (const Places now = LatestPlaces(mark); now.m_Cards.count(found) && now.m_Slots.count(target))
                places = now;
            const Point from = places.m_Cards[found], to = places.m_Slots[target];
            if (!DragCard(
                    display, int(from.m_X), int(from.m_Y), int(to.m_X), int(to.m_Y),
                    [&](size_t pressed) { return LatestPlaces(pressed).m_Dragged == found; },
                    [&](int step) {
                        if (step == 10) Shot(display, window, "05b_card_dragged");
                    }))
                continue;
            for (int wait = 0; wait < 12 && !held; ++wait) {
                std::this_thread::sleep_for(std::chrono::milliseconds(250));
                const Places now = LatestPlaces(mark);
                held = now.m_Holds.count(target) && now.m_Holds.at(target) == found;
            }
        }
        ASSERT_TRUE(held) << "the found card is in slot " << target << "\n" << Log().substr(mark);
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        Shot(display, window, "05c_card_in_bar");
        ASSERT_TRUE(PressUntil(display, window, "i", pid, "KryGUICardsFrame -> the cards window closes", mark));
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        // The chest's card is drawn among those that drop: the potions are used
        // here. The antidote waits for a poison the skeletons do not give: the
        // road goes on with it in the bar.
        if (found != kHealthPotion && found != kManaPotion) {
            std::printf("card %d is in the bar and left unused\n", found);
            return;
        }
        // The health potion waits for a blow: the hero goes for the skeletons about him.
        const Sight state = TakeABlow(display, pid);
        // A health potion at full health is refused, saying so: without a
        // blow it stays in the bar.
        if (found == kHealthPotion && !Hurt(state)) {
            std::printf("no blow came: the health potion stays in the bar\n");
            return;
        }
        const std::string line =
            "KryDev -> card " + std::to_string(found) + " used from slot " + std::to_string(target);
        size_t used = Mark();
        const std::string key = std::to_string(target + 1);
        const bool pressed = PressUntil(display, window, key.c_str(), pid, line.c_str(), used);
        // A level gained since the blow heals the hero whole: the health
        // potion is refused then too.
        if (!pressed && found == kHealthPotion && !Hurt(LatestSight(used))) {
            std::printf("a level-up healed the hero: the health potion stays in the bar\n");
            return;
        }
        ASSERT_TRUE(pressed) << Log().substr(used);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        Shot(display, window, "05d_found_card_used");
    }
    // The first kill (the card's cloud can make it) raised the hero a level
    // (he started a point short of it): the level-up notification shows, the lower bar's level-up button
    // opens the window for the new point, and its health button spends it:
    // the hero's hearts grow by one.
    void GainTheLevel(const VekTest::VirtualDisplay& display, const std::string& window, pid_t pid, size_t from) {
        size_t mark = from;
        ASSERT_TRUE(WaitForSteps(pid, {kLevelUpShown}, mark, 10000));
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        Shot(display, window, "06_level_up");
        const Sight raised =
            WaitForSight(pid, mark, [](const Sight& s) { return s.m_Values.m_HeroLevel == 2; }, 5000);
        ASSERT_EQ(raised.m_Values.m_HeroLevel, 2) << raised.m_Values;
        // The button stands over the stats button at the bar's left end, the
        // window in the middle of the screen (both in the logical screen's
        // units, 1920 wide).
        const double scale = kDriverWidth / 1920.0, height = kDriverHeight / scale;
        auto at = [&](double x, double y) { return std::pair<int, int>{int(x * scale), int(y * scale)}; };
        // The button goes 10 s after the level-up, and a found card's reveal
        // can take most of them: the stats window's level-up button opens
        // the same window while a point waits.
        ASSERT_TRUE(OpenTheLevelUpWindow(display, pid, mark)) << Log().substr(from);
        ASSERT_TRUE(WaitForSteps(pid, {"KryGUILayer -> the level-up window opens"}, mark, 1000));
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        Shot(display, window, "07_level_up_window");
        const auto health = at(960 - 260 + 60 + 90, (height - 364) / 2 + 144 + 55);
        auto grown = [&](const Sight& s) { return s.m_Values.m_MaxHealth > raised.m_Values.m_MaxHealth; };
        Sight now = raised;
        for (int click = 0; click < 4 && !grown(now); ++click) {
            MoveTo(display, health.first, health.second);
            Settle();
            Tool(display, "click 1");
            now = WaitForSight(pid, Mark(), grown, 3000);
        }
        EXPECT_EQ(now.m_Values.m_MaxHealth, raised.m_Values.m_MaxHealth + 1) << "the hearts grew by the point";
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        Shot(display, window, "08_hearts_grown");
    }
};

TEST_F(GameRoad, FromThePedestalThroughAWholeGameIntoTheNextAndBackWhereTheHeroStood) {
    VekTest::VirtualDisplay display("1280x800x24");
    if (!display.Started()) GTEST_SKIP() << "needs Xvfb, xwininfo, xdotool and xwd";
    const pid_t pid = StartToMenu(display, {{"KRY_DEV_AT_EXIT", "1"},
                                            {"KRY_DEV_REPORT", "1"},
                                            {"KRY_DEV_SEED", kSeed},
                                            {"KRY_DEV_CARDS", std::to_string(kCard) + "," + std::to_string(kPortal)},
                                            {"KRY_DEV_PROPS", kProps},
                                            {"KRY_DEV_MONSTERS", kSkeletons},
                                            {"KRY_DEV_EXP_SHORT", "1"},
                                            {"KRY_DEV_HEALTH", "40"},
                                            {"KRY_DEV_TUTORIALS", ""}});
    const std::string window = display.WaitForWindow("Kryvane", 10000);
    ASSERT_FALSE(window.empty());
    ReadTutorialsWhileWaiting(&display, window);
    // The select screen opens on the warrior; the player names him.
    const std::string name = "Vesna";
    m_OnNamePage = [&](const VekTest::VirtualDisplay& d) { TypeName(d, window, name); };
    SkipOpening(display, pid, window);
    if (HasFatalFailure()) return;

    // Into the first level of a new game: generated, populated, the hero
    // placed and drawn in the middle of the view on the lit floor.
    size_t before = Mark();
    size_t mark = EnterLevel(display, pid, "LumGameIntroPlayer -> starting kry (intro over)", kInsane);
    ASSERT_NE(mark, std::string::npos);
    std::string level = Log().substr(before, mark - before);
    for (const char* line : {"#################### CREATING NEW DUNGEON", "Populating dungeon with monsters...",
                             "KryPlayerObj::Init (node = ", "Game Was Loaded = 0", "KryDungeon -> first frame drawn"})
        EXPECT_NE(level.find(line), std::string::npos) << line;
    for (const char* line : {"Neither folder nor pack found", "String not found:"})
        EXPECT_EQ(level.find(line), std::string::npos) << line << "\n" << level;
    EXPECT_NE(level.find("KrySelScreenCharFrame -> difficulty 2 chosen"), std::string::npos) << level;
    EXPECT_NE(level.find("KrySelectScreenGUI -> " + name + " sets out into the town"), std::string::npos)
        << "the warrior set out under the typed name\n"
        << level;
    const Picture start = Still(display, window);
    Shot(display, window, "02_level_1");
    ASSERT_EQ(start.m_Width, kDriverWidth);
    ASSERT_EQ(start.m_Height, kDriverHeight);
    const Sight first = WaitForSight(pid, mark, [](const Sight& s) { return s.m_HasOn; }, 30000);
    ASSERT_TRUE(first.m_Valid && first.m_HasOn) << Log().substr(mark);
    EXPECT_EQ(first.m_Values.m_Level, "0");
    EXPECT_LT(Distance(first.m_Hero, {kDriverWidth / 2, kDriverHeight / 2}), 120) << "the hero in the middle";
    const Point hero = first.m_Hero;
    EXPECT_GT(start.LitShare(hero.m_X - 60, hero.m_Y - 60, hero.m_X + 60, hero.m_Y + 60), 0.9)
        << "the lit floor around the hero";
    EXPECT_EQ(first.m_Values.m_HeroLevel, 1);
    EXPECT_EQ(first.m_Values.m_MaxMana, 5) << "the warrior's mana";

    // The level-up button stays only 10 s after the level-up: the level is
    // taken as soon as its notification shows, whichever step made the kill
    // (every wait of the steps answers it).
    bool gained = false;
    m_Answer = [&] {
        const std::string log = Log();
        if (gained || log.find(kLevelUpShown, mark) == std::string::npos) return;
        // A found card's reveal and window hold the game: the level waits
        // until the card is kept.
        const size_t shown = log.rfind("Discovery frame card id: ");
        if (shown != std::string::npos && shown > mark &&
            log.find("Discovery frame destructor", shown) == std::string::npos)
            return;
        gained = true;
        GainTheLevel(display, window, pid, mark);
    };
    UseTheCard(display, window, pid, first);
    if (HasFatalFailure()) return;
    OpenTheChest(display, window, pid, mark, first.m_Values.m_Gold);
    if (HasFatalFailure()) return;
    PutTheFoundCardIntoTheBar(display, window, pid, mark);
    if (HasFatalFailure()) return;

    // Held on a point of the path, the button walks the hero along it; the
    // view follows and keeps the hero in its middle. A press that a slow
    // program did not take is given again.
    auto walkedFar = [&](const Sight& s) { return Distance(s.m_HeroWorld, first.m_HeroWorld) > 300; };
    bool walked = false;
    for (int press = 0; press < 6 && !walked; ++press) {
        if (HasFatalFailure()) return;
        const Sight now = LatestSight(mark);
        Point way = first.m_On;
        now.WayOffTheStairs(way);
        walked = walkedFar(now) || HoldAt(display, pid, way, walkedFar, 5000);
    }
    ASSERT_TRUE(walked) << "no press walked the hero\n" << Log().substr(mark);
    const Sight still = WaitForSight(
        pid, Mark(), [&](const Sight& s) { return Distance(s.m_Hero, hero) < 40; }, 20000);
    if (HasFatalFailure()) return;
    EXPECT_LT(Distance(still.m_Hero, hero), 40) << "the view caught up with the hero";
    EXPECT_GT(Still(display, window).ChangedShare(start), kScrolled) << "the view scrolled";

    // Monsters are seen (the hero goes on into the level until one is in
    // view), come to the hero and die by clicks on them.
    auto anyMonster = [](const Sight& s) { return !s.m_Monsters.empty(); };
    Sight seen = WaitForSight(pid, Mark(), anyMonster, 10000);
    if (HasFatalFailure()) return;
    // Every other press goes to a door in view: the way on can lead through
    // a shut one, which a click opens; never over the stairs down.
    for (int press = 0; press < 12 && !anyMonster(seen); ++press) {
        if (HasFatalFailure()) return;
        PressOn(display, pid, LatestSight(mark), press, anyMonster, 3000, true);
        seen = WaitForSight(pid, Mark(), anyMonster, 3000);
    }
    ASSERT_FALSE(seen.m_Monsters.empty()) << "no monster in view\n" << Log().substr(mark);
    // While the hero stands, a monster that woke comes to it; one still
    // asleep (beyond its wake-up reach, or with walls between) is gone up
    // to: a click on it sets the hero out toward it, and going nearer can
    // mean opening a door or going on along the path first.
    auto never = [](const Sight&) { return false; };
    bool came = false;
    Sight closer = seen;
    for (int round = 0; round < 6 && !came; ++round) {
        if (HasFatalFailure()) return;
        Point monster, door;
        if (round % 2 == 1 && closer.NearestMonster(&monster) < 1e9)
            ClickAt(display, pid, monster);
        else if (round > 0 && (round % 4 == 2 || closer.m_HasOnDoor) && closer.DoorOn(door))
            HoldAt(display, pid, door, never, 1500);
        else if (Point way; round > 0 && closer.WayOffTheStairs(way))
            HoldAt(display, pid, way, never, 1500);
        const Sight standing = WaitForSight(pid, Mark(), anyMonster, 5000);
        const double away = standing.NearestMonster();
        auto approached = [&](const Sight& s) {
            return !s.m_InReach.empty() || s.NearestMonster() < std::min(away * 0.75, away - 40);
        };
        Keep(closer, WaitForSight(pid, Mark(), approached, round == 0 ? 15000 : 10000));
        came = approached(closer);
    }
    EXPECT_TRUE(came) << "no monster came closer";
    // A click strikes a monster in reach; the hero goes on into the level
    // while none is.
    bool killed = false;
    Sight fought = closer;
    for (int step = 0; step < 40 && !killed && fought.m_Values.m_Health > 0; ++step) {
        if (HasFatalFailure()) return;
        if (fought.m_InReach.empty()) {
            // Up to the nearest monster in view (a click on it walks the
            // hero there), else on, through the door the way leads through.
            if (Point monster; step % 3 != 2 && fought.NearestMonster(&monster) < 1e9)
                ClickAt(display, pid, monster);
            else if (Point way; fought.m_HasOnDoor ? (way = fought.m_OnDoor, true) : fought.WayOffTheStairs(way))
                HoldAt(
                    display, pid, way, [](const Sight& s) { return !s.m_InReach.empty(); }, 1500);
            Keep(fought, WaitForSight(pid, Mark(), [](const Sight& s) { return !s.m_InReach.empty(); }, 3000));
            continue;
        }
        const int kills = fought.m_Values.m_Kills;
        ClickAt(display, pid, fought.m_InReach.front());
        Keep(fought, WaitForSight(pid, Mark(), [&](const Sight& s) { return s.m_Values.m_Kills > kills; }, 2500));
        killed = fought.m_Values.m_Kills > kills;
    }
    ASSERT_TRUE(killed) << "no monster died by the clicks\n" << fought.m_Values;
    EXPECT_GT(fought.m_Values.m_Experience, first.m_Values.m_Experience);
    m_Answer = nullptr;
    if (!gained) GainTheLevel(display, window, pid, mark);
    if (HasFatalFailure()) return;

    // The scroll of the maze's tutorial lies where the start room's ways
    // meet: the hero goes back along the way and takes it. Its page holds
    // the level; it is read (its picture kept) and closed, and the level
    // goes on.
    const auto sought = std::chrono::steady_clock::now();
    ASSERT_TRUE(TakeTheScroll(display, pid, mark, "KryTutorial -> tutorial 105 opens, a page", 180000))
        << Log().substr(mark);
    ASSERT_TRUE(WaitForLog(pid, "KryTutorial -> tutorial 105 closes", 20000, mark)) << Log().substr(mark);
    std::printf("the scroll taken in %lld s\n",
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - sought).count()));
    const size_t read = Mark();
    const Sight after = WaitForSight(pid, read, [](const Sight&) { return true; }, 10000);
    ASSERT_TRUE(after.m_Valid) << "the level went on\n" << Log().substr(read);
    Point scroll;
    EXPECT_FALSE(after.Find("KryTutorialObj", scroll)) << "the scroll taken is gone";
    fought = after;

    // A click on the stairs (again while the hero is not yet in reach), or
    // the walk back onto them, leads through the crosscut screen into the
    // next level, made anew. The way back to them can be long on a slow
    // machine; a fight can lead over them before.
    before = mark;
    std::string why;
    const bool exited = TakeTheStairs(display, pid, before, fought, why);
    ASSERT_TRUE(exited) << why << "\n" << Log().substr(before);
    ASSERT_TRUE(PointerOffTheCrosscut(display));
    size_t stairs = before;
    ASSERT_TRUE(WaitForSteps(pid, {"KryDungeon::ExitPlayer", "Dungeon saved to file: dung\\0_maze_0.dung"}, stairs));
    // The crosscut screen shows the game's chambers, the second level's the
    // one to enter; a click on it enters it (a hero the fights left at half
    // its hearts or fewer is asked first).
    size_t crosscut = stairs;
    ASSERT_TRUE(WaitForSteps(pid, {"KryDev -> crosscut level 1 at "}, crosscut, 30000)) << Log().substr(stairs);
    // Its picture once it has faded in and stands still.
    Still(display, window);
    Settle();
    KeepPicture(Still(display, window), "08_crosscut");
    GoOnIntoTheLevel(display, pid, stairs, 1);
    ASSERT_TRUE(WaitForSteps(pid,
                             {"KryCrosscutScreen -> starting the current level",
                              "#################### CREATING NEW DUNGEON", "KryDungeon -> first frame drawn",
                              "KryDungeonBase::CleanupUnfoldEffect() -> Scope closed"},
                             stairs, 60000))
        << Log().substr(before);
    before = stairs;
    const Sight second =
        WaitForSight(pid, before, [](const Sight& s) { return s.m_Values.m_Level == "1"; }, 30000);
    ASSERT_EQ(second.m_Values.m_Level, "1") << Log().substr(before);
    Shot(display, window, "09_level_2");
    // The kills go on counting into the next level (one more may fall on the
    // way back to the stairs).
    EXPECT_GE(second.m_Values.m_Kills, fought.m_Values.m_Kills);

    // On down the first game's levels by their stairs to its last, whose way
    // down on the crosscut closes the game through the run's summary; the
    // game-length frame plans the next game, and its first level is entered.
    size_t at = before;
    int levels = 0;
    ASSERT_NO_FATAL_FAILURE(DownTheGamesLevels(display, pid, window, 1, at, "0_maze", "09b_level_index_", levels));
    EXPECT_EQ(levels, 2) << "the first game's last two levels";
    Sight arrival;
    ASSERT_NO_FATAL_FAILURE(IntoTheSecondGame(display, pid, window, at, arrival));
    Shot(display, window, "12_second_game");
    EXPECT_GT(arrival.m_Values.m_Health, 0);

    // A blow of the skeletons about him hurts the hero, who strikes them
    // down; then the town portal's key casts it and the hero goes through
    // to the town.
    const Sight hurt = TakeABlow(display, pid, 40);
    ASSERT_TRUE(Hurt(hurt)) << "no blow came\n" << hurt.m_Values;
    const Sight cleared = FightOff(display, pid, 30000);
    ASSERT_TRUE(Hurt(cleared)) << cleared.m_Values;
    const Sight cast = Standing(pid, Mark(), 10000);
    ASSERT_TRUE(cast.m_Valid) << Log().substr(at);
    size_t portal = Mark();
    const std::string castLine = "KryDev -> card " + std::to_string(kPortal) + " used from slot 1";
    ASSERT_TRUE(PressUntil(display, window, "2", pid, castLine.c_str(), portal)) << Log().substr(portal);
    ASSERT_TRUE(WaitForSteps(pid, {"Town Portal casted."}, portal, 30000)) << Log().substr(portal);
    // His values as the level last showed them.
    const HeroValues castValues = LatestSight(at).m_Values;
    const char* portalAt = "KryTownClassic -> at Town Mid, the portal at ";
    ASSERT_TRUE(WaitForLog(pid, portalAt, 60000, portal)) << Log().substr(portal);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    KeepPicture(Still(display, window), "13_town_by_the_portal");

    // The healer (brought out of her house where she waits in it) sells the
    // insane hero his missing health.
    int x = 0, y = 0;
    if (HouseAt(portal, 0, x, y)) {
        size_t met = portal;
        ASSERT_TRUE(ClickUntil(display, pid, {WindowPixel(x), WindowPixel(y)},
                               "KryTownClassic -> at Town Mid, person 0 at ", met))
            << Log().substr(portal);
    }
    ASSERT_TRUE(WaitForLog(pid, "KryTownClassic -> at Town Mid, person 0 at ", 20000, portal)) << Log().substr(portal);
    ASSERT_TRUE(PersonAt(portal, 0, x, y));
    size_t healer = Mark();
    ASSERT_TRUE(ClickLogicalUntil(display, pid, x, y, "KryOpenNPCWindow -> the window of person 0 opens", healer))
        << Log().substr(healer);
    unsigned paid = 0, rest = 0;
    ASSERT_NO_FATAL_FAILURE(BuyTheHealth(display, pid, window, x, y, healer, paid, rest));
    EXPECT_EQ(paid, 30u * unsigned(castValues.m_MaxHealth - castValues.m_Health)) << castValues;
    EXPECT_EQ(rest, unsigned(castValues.m_Gold) - paid) << castValues;
    size_t closed = Mark();
    ASSERT_TRUE(ClickLogicalUntil(display, pid, kPersonWindowX + 567, kPersonWindowY + 34,
                                  "KryGUINPCFrame -> the window closes", closed))
        << Log().substr(closed);

    // The portal in the town leads back into the level, where the hero stood.
    ASSERT_TRUE(WaitForLog(pid, portalAt, 20000, closed)) << Log().substr(closed);
    const std::string town = Log();
    ASSERT_EQ(std::sscanf(town.c_str() + town.rfind(portalAt) + std::strlen(portalAt), "%d %d", &x, &y), 2);
    size_t through = closed;
    ASSERT_TRUE(ClickLogicalUntil(display, pid, x, y, "KryTownClassic -> through the portal", through))
        << Log().substr(through);
    ASSERT_TRUE(
        WaitForSteps(pid, {"KryDungeon::PlayerEnterLevel(portal=1", "KryDungeon -> first frame drawn"}, through, 60000))
        << Log().substr(closed);
    const Sight returned = WaitForSight(
        pid, through, [](const Sight&) { return true; }, 30000);
    ASSERT_TRUE(returned.m_Valid) << Log().substr(through);
    EXPECT_EQ(returned.m_Values.m_Level, "0");
    EXPECT_EQ(GameShown(through), "1_maze");
    EXPECT_LT(Distance(returned.m_HeroWorld, cast.m_HeroWorld), 60) << "back where the portal was cast";
    EXPECT_EQ(returned.m_Values.m_Health, returned.m_Values.m_MaxHealth) << "healed in the town";
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    KeepPicture(Still(display, window), "14_back_through_the_portal");
    mark = through;

    // Leaving through the pause menu: the game and the level are saved whole,
    // and the launcher's menu comes back.
    before = Mark();
    LeaveLevel(display, pid, window, mark);
    if (HasFatalFailure()) return;
    const std::string left = Log().substr(before);
    EXPECT_NE(left.find("KryvaneGame::SaveGame -> Game data saved"), std::string::npos) << left;
    EXPECT_NE(left.find("Dungeon saved to file: dung\\1_maze_0.dung"), std::string::npos) << left;
    EXPECT_FALSE(LevelFile("1_maze_0.dung").empty());
    EXPECT_EQ(Temporaries(), std::vector<std::string>{});
    HeroValues leaving;
    ASSERT_TRUE(ValuesAfter(left, 0, "KryDev -> leaving ", leaving)) << left;
    const Sight stood = LatestSight(0);

    // The next start from the pedestal reads the saved level of the next
    // game: the hero stands where it was left, its values as they were.
    before = Mark();
    mark = EnterLevel(display, pid, "LumGameIntroPlayer -> starting kry (no intro)");
    ASSERT_NE(mark, std::string::npos);
    level = Log().substr(before, mark - before);
    EXPECT_NE(level.find("Game Was Loaded = 1"), std::string::npos) << level;
    EXPECT_EQ(level.find("CREATING NEW DUNGEON"), std::string::npos) << level;
    const Sight back = WaitForSight(pid, mark, [](const Sight&) { return true; }, 30000);
    ASSERT_TRUE(back.m_Valid) << Log().substr(mark);
    // The values of the level's first report: a monster that was coming at
    // the hero when he left goes on at once.
    HeroValues firstBack;
    ASSERT_TRUE(ValuesAfter(Log(), mark, "KryDev -> level ", firstBack)) << Log().substr(mark);
    EXPECT_EQ(firstBack, leaving);
    EXPECT_GT(leaving.m_Kills, 0);
    EXPECT_GT(leaving.m_Experience, 0);
    EXPECT_LT(Distance(back.m_HeroWorld, stood.m_HeroWorld), 30) << "the hero where it stood";
    // The chest's drops that landed in the cauldron.
    const size_t allDrops = Occurrences(Log(), "KryFlyingDrop -> a drop in the cauldron", 0);
    EXPECT_GT(allDrops, 0u);
    EXPECT_EQ(GameShown(mark), "1_maze");
    EXPECT_EQ(Stop(pid, SIGTERM), 0);

    // A second round dies: struck down in the level it continues in (the
    // developer's setting), the hero's death screen waits for a key, which
    // leads back to the town, where the HUD cauldron takes the chest's drops
    // in, and on into the level, the hero alive.
    ReadTutorialsWhileWaiting(nullptr);
    const pid_t again =
        StartAgain(display, {{"KRY_DEV_DIE_AFTER", "3"}, {"KRY_DEV_REPORT", "1"}, {"KRY_DEV_TUTORIALS", ""}});
    ASSERT_TRUE(WaitForLog(again, "LumMainMenu -> Menu (from game 0", 60000)) << Log();
    const std::string window2 = display.WaitForWindow("Kryvane", 30000);
    ASSERT_FALSE(window2.empty());
    ReadTutorialsWhileWaiting(&display, window2);
    SkipOpening(display, again, window2);
    if (HasFatalFailure()) return;
    // The blow can fall before the entry is done.
    before = Mark();
    mark = EnterLevel(display, again, "LumGameIntroPlayer -> starting kry");
    ASSERT_NE(mark, std::string::npos);
    ASSERT_TRUE(WaitForLog(again, "KryGuiDeathScreen -> the hero died", 30000, before)) << Log().substr(before);
    const size_t died = Mark();
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    Shot(display, window2, "10_death_screen");
    ASSERT_TRUE(PressUntil(display, window2, "space", again, "KryGuiDeathScreen -> back to the town", died));
    // The daredevil that died is told it is lost, with the film of the fallen hero.
    if (WaitForLog(again, "KryGUILostDaredevilDialog -> the daredevil is lost", 10000, died) &&
        std::getenv("VEK_PROGRAM_SHOTS")) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
        Shot(display, window2, "10b_daredevil_lost");
    }
    const char* takes = "KryGUICauldronMgr -> the cauldron takes in ";
    ASSERT_TRUE(WaitForLog(again, takes, 60000, died)) << Log().substr(died);
    const std::string cauldron = Log();
    unsigned taken = 0;
    ASSERT_EQ(std::sscanf(cauldron.c_str() + cauldron.find(takes, died) + std::strlen(takes), "%u", &taken), 1);
    EXPECT_EQ(taken, allDrops) << "every drop that landed in the cauldron";
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    Shot(display, window2, "10c_cauldron_takes_in");
    ASSERT_TRUE(GoOnIntoTheLevel(display, again, died)) << Log().substr(died);
    size_t risen = died;
    ASSERT_TRUE(WaitForSteps(again, {"KryCrosscutScreen -> starting the current level", "KryDungeon -> first frame drawn"},
                             risen, 60000))
        << Log().substr(died);
    const Sight alive = WaitForSight(again, risen, [](const Sight&) { return true; }, 30000);
    ASSERT_TRUE(alive.m_Valid) << Log().substr(risen);
    if (std::getenv("VEK_PROGRAM_SHOTS")) std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    Shot(display, window2, "11_alive_again");
    EXPECT_GT(alive.m_Values.m_Health, 0) << alive.m_Values;
    EXPECT_EQ(alive.m_Values.m_Level, leaving.m_Level);
    EXPECT_EQ(Stop(again, SIGTERM), 0);
    EXPECT_EQ(Temporaries(), std::vector<std::string>{});
}

}  // namespace
