// The townspeople's window in the program, in a real window on a virtual
// display: a fresh hero (the developer's settings lead him to the crosscut
// screen as setting out will) goes back up to the town; a click on the
// healer opens her window at her main page; the cards window's key moves it
// aside and back; her bookmarks turn the window to
// the sage's and the fortune teller's pages, the fortune
// teller's gossip button to her overview, and the close button sends the
// view back to the middle of the town. The sage's card slot is bought
// after its question, and a found card that is still unidentified (given by
// the developer's cards) is identified on her identify page. A hero who
// gathered cauldron drops (a sarcophagus of the developer's props holds
// them) dies (a casual one, by the developer's difficulty, keeping his
// gold); back in the town the HUD cauldron takes them in, and the barmaid
// sells them on her cauldron page, whose gold prize showers. A mage's
// unidentified legendary card goes to the chat's viewers' vote at the sage.
// An insane hero, who alone pays for his health, is hurt by the skeletons of
// the first level, takes its stairs and goes back up to the town, where the
// healer sells him his health. Runes found in a chest of the developer's
// props upgrade a card at the fortune teller, and the sage identifies the
// unknown one among them. With "VEK_PROGRAM_SHOTS" naming a folder, the
// pictures are kept there.

#include "tests/program/chat_server.h"
#include "tests/program/level_driver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

class NpcWindow : public VekTest::LevelDriver {
protected:
    // The window's place on the 1920 x 1200 screen (aspect 1.6).
    static constexpr int kWindowX = kPersonWindowX, kWindowY = kPersonWindowY;
    // A warrior's card that has magic variants, and the first card of the sage's list.
    static constexpr int kFoundCard = 0;
    static constexpr int kListCardX = 88, kListCardY = 142;
    bool PersonAt(size_t from, int person, int& x, int& y) {
        char prefix[64];
        std::snprintf(prefix, sizeof prefix, "KryTownClassic -> at Town Mid, person %d at ", person);
        if (!WaitForLog(m_Pid, prefix, 20000, from)) return false;
        const std::string log = Log();
        const size_t at = log.rfind(prefix);
        return std::sscanf(log.c_str() + at + std::strlen(prefix), "%d %d", &x, &y) == 2;
    }
    // The button (1 the left, 4 and 5 the wheel up and down) at the point until the log has done.
    bool ClickUntil(const VekTest::VirtualDisplay& display, int x, int y, const char* done, size_t from,
                    const char* click = "click 1") {
        return ClickLogicalUntil(display, m_Pid, x, y, done, from, click);
    }
    // A fresh hero (with the settings added) set out to the crosscut, back
    // up to the town, and the healer's window open on him.
    void OpenTheHealer(const VekTest::VirtualDisplay& display, std::vector<std::pair<std::string, std::string>> env,
                       std::string& window) {
        ASSERT_NO_FATAL_FAILURE(SetOutToTheCrosscut(display, std::move(env), m_Pid, window));
        // Back up to the town by the button at the top of the crosscut.
        size_t from = Mark();
        ASSERT_TRUE(ClickUntil(display, 960, 27, "KryCrosscutScreen -> back up to the town", from))
            << Log().substr(from);
        int x = 0, y = 0;
        // The healer and the fortune teller not met yet stay in their
        // houses: a click on each brings her out (the first visit counts as
        // made on the way out).
        ASSERT_TRUE(WaitForLog(m_Pid, "KryTownClassic -> at Town Mid, the cathedral's door at ", 20000, from));
        for (int person : {3, 0})
            if (HouseAt(from, person, x, y)) {
                size_t met = from;
                const std::string out = "KryTownClassic -> at Town Mid, person " + std::to_string(person) + " at ";
                ASSERT_TRUE(VekTest::LauncherDriver::ClickUntil(display, m_Pid, {WindowPixel(x), WindowPixel(y)},
                                                                out.c_str(), met))
                    << Log().substr(from);
            }
        ASSERT_TRUE(PersonAt(from, 0, x, y)) << Log().substr(from);
        Settle();
        KeepPicture(Still(display, window), "npc_town");
        from = Mark();
        ASSERT_TRUE(ClickUntil(display, x, y, "KryOpenNPCWindow -> the window of person 0 opens", from))
            << Log().substr(from);
        Settle();
        KeepPicture(Still(display, window), "npc_healer");
    }
    // From the crosscut screen up to the town, and the healer's window
    // opened by a click on her (where she stands: x, y; from: the log's
    // offset before the click).
    void UpToTheHealer(const VekTest::VirtualDisplay& display, const std::string& window, int& x, int& y,
                       size_t& from) {
        Still(display, window);
        from = Mark();
        ASSERT_TRUE(ClickUntil(display, 960, 27, "KryCrosscutScreen -> back up to the town", from))
            << Log().substr(from);
        ASSERT_TRUE(PersonAt(from, 0, x, y)) << Log().substr(from);
        Settle();
        from = Mark();
        ASSERT_TRUE(ClickUntil(display, x, y, "KryOpenNPCWindow -> the window of person 0 opens", from))
            << Log().substr(from);
    }
    // The bookmark of a person on the window's right edge (a person just
    // met turns to the gossip she has to tell first).
    bool TurnTo(const VekTest::VirtualDisplay& display, int person) {
        const std::string page = "KryGUINPCFrame -> the page of person " + std::to_string(person) + " in mode ";
        return ClickUntil(display, kWindowX + 567 + 42, kWindowY + 33 + 100 * person + 42, page.c_str(), Mark());
    }
    // On the sage's page, "Identify cards" opens her identify page; its
    // first entry is picked up from the list, then the identify button
    // until the log says identified.
    void IdentifyTheFirst(const VekTest::VirtualDisplay& display, const std::string& window, const char* shot,
                          const std::string& identified) {
        size_t from = Mark();
        ASSERT_TRUE(ClickUntil(display, kWindowX + 300, kWindowY + 431,
                               "KryGUINPCFrame -> the page of person 2 in mode 3", from))
            << Log().substr(from);
        for (int i = 0; i < 4; ++i) Settle();
        KeepPicture(Still(display, window), shot);
        MoveTo(display, WindowPixel(kWindowX + kListCardX), WindowPixel(kWindowY + kListCardY));
        Settle();
        Tool(display, "click 1");
        Settle();
        from = Mark();
        EXPECT_TRUE(ClickUntil(display, kWindowX + 155, kWindowY + 506, identified.c_str(), from))
            << Log().substr(from);
        for (int i = 0; i < 12; ++i) Settle();
    }
    pid_t m_Pid = 0;
};

TEST_F(NpcWindow, TheHealerOpensAndTheBookmarksTurnToEachPerson) {
    VekTest::VirtualDisplay display("1280x800x24");
    if (!display.Started()) GTEST_SKIP() << "needs Xvfb, xwininfo, xdotool and xwd";
    std::string window;
    ASSERT_NO_FATAL_FAILURE(OpenTheHealer(display, {}, window));
    size_t from = Mark();

    // The cards window's key: the window steps aside to the left while the
    // cards window is open and comes back once it closes.
    size_t cards = Mark();
    ASSERT_TRUE(PressUntil(display, window, "i", m_Pid, "KryGUICardsFrame -> the cards window opens", cards))
        << Log().substr(cards);
    for (int i = 0; i < 4; ++i) Settle();
    KeepPicture(Still(display, window), "npc_beside_cards");
    ASSERT_TRUE(PressUntil(display, window, "i", m_Pid, "KryGUICardsFrame -> the cards window closes", cards))
        << Log().substr(cards);
    for (int i = 0; i < 4; ++i) Settle();
    KeepPicture(Still(display, window), "npc_cards_closed");

    // The bookmarks on the window's right edge, one under the other (the
    // barmaid's stays disabled while the town does not show her).
    const char* names[4] = {"npc_healer", "npc_barmaid", "npc_sage", "npc_fortune"};
    size_t fortune = 0;
    for (int person = 2; person < 4; ++person) {
        from = Mark();
        if (person == 3) fortune = from;
        EXPECT_TRUE(TurnTo(display, person)) << Log().substr(from);
        for (int i = 0; i < 4; ++i) Settle();
        KeepPicture(Still(display, window), names[person]);
        if (person != 2) continue;
        // The sage's card slot asks first; Ok buys the fourth slot.
        MoveTo(display, WindowPixel(kWindowX + 299), WindowPixel(kWindowY + 511));
        Settle();
        Tool(display, "click 1");
        for (int i = 0; i < 4; ++i) Settle();
        KeepPicture(Still(display, window), "npc_slot_question");
        from = Mark();
        EXPECT_TRUE(ClickUntil(display, 680 + 160, 450 + 245, "KryGUIConfirmUnlockFrame -> slot 4 opened", from))
            << Log().substr(from);
        for (int i = 0; i < 4; ++i) Settle();
        KeepPicture(Still(display, window), "npc_slot_bought");
    }
    // The fortune teller's gossips: her overview (or the gossip she has to
    // tell first), and a gossip told from it.
    from = Mark();
    bool opened = Log().find(" KryGUIGossipControls::SetupLayout", fortune) != std::string::npos;
    for (int click = 0; click < 6 && !opened; ++click) {
        MoveTo(display, WindowPixel(kWindowX + 70 + 230), WindowPixel(kWindowY + 320 + 31));
        Settle();
        Tool(display, "click 1");
        opened = WaitForLog(m_Pid, "KryGUIGossipsOverviewControls -> ", 1500, from) ||
                 WaitForLog(m_Pid, " KryGUIGossipControls::SetupLayout", 10, from);
    }
    ASSERT_TRUE(opened) << Log().substr(from);
    for (int i = 0; i < 4; ++i) Settle();
    KeepPicture(Still(display, window), "npc_gossips");
    // A fresh hero has heard no gossip yet: the overview shows them locked.
    if (Log().find("KryGUIGossipsOverviewControls -> ", from) != std::string::npos &&
        Log().find("KryGUIGossipsOverviewControls -> 0 of", from) == std::string::npos) {
        from = Mark();
        EXPECT_TRUE(ClickUntil(display, kWindowX + 40 + 51, kWindowY + 100 + 55 + 51,
                               " KryGUIGossipControls::SetupLayout", from))
            << Log().substr(from);
        for (int i = 0; i < 4; ++i) Settle();
        KeepPicture(Still(display, window), "npc_gossip");
    }
    // The close button: the view goes back to the middle of the town.
    from = Mark();
    ASSERT_TRUE(
        ClickUntil(display, kWindowX + 547 + 20, kWindowY + 14 + 20, "KryGUINPCFrame -> the window closes", from))
        << Log().substr(from);
    EXPECT_EQ(Stop(m_Pid, SIGTERM), 0);
}

// A found magic card, still unidentified (the developer's cards give it
// beside the card's common variant, as a find turns up): the sage's identify
// page lists it and identifies it for its price once it is picked, and the
// new card's window keeps it.
TEST_F(NpcWindow, TheSageIdentifiesAFoundCardForItsPrice) {
    VekTest::VirtualDisplay display("1280x800x24");
    if (!display.Started()) GTEST_SKIP() << "needs Xvfb, xwininfo, xdotool and xwd";
    std::string window;
    ASSERT_NO_FATAL_FAILURE(OpenTheHealer(display, {{"KRY_DEV_CARDS", std::to_string(kFoundCard) + "MU"}}, window));
    size_t from = Mark();
    ASSERT_TRUE(TurnTo(display, 2)) << Log().substr(from);
    ASSERT_NO_FATAL_FAILURE(
        IdentifyTheFirst(display, window, "npc_identify",
                         "KryGUIIdentifyControls -> card " + std::to_string(kFoundCard) + " identified for 150 gold"));
    KeepPicture(Still(display, window), "npc_identified");
    // The new card's window: "Keep it".
    from = Mark();
    EXPECT_TRUE(ClickUntil(display, 1059, 691, "Discovery frame destructor", from)) << Log().substr(from);
    for (int i = 0; i < 4; ++i) Settle();
    KeepPicture(Still(display, window), "npc_identify_kept");
    EXPECT_EQ(Stop(m_Pid, SIGTERM), 0);
}

// The drops of a sarcophagus fly into the HUD cauldron as the hero takes
// them; struck down (the developer's setting), he is back in the town, where
// the HUD cauldron slides in and takes them in as its gems.
TEST_F(NpcWindow, ADeathsDropsGoIntoTheHudCauldron) {
    VekTest::VirtualDisplay display("1280x800x24");
    if (!display.Started()) GTEST_SKIP() << "needs Xvfb, xwininfo, xdotool and xwd";
    m_Pid = StartToMenu(display, {{"KRY_DEV_PROPS", "200/17/17/17/0=400"},
                                  {"KRY_DEV_DIFFICULTY", "0"},
                                  {"KRY_DEV_REPORT", "1"},
                                  {"KRY_DEV_DIE_AFTER", "40"}});
    const std::string window = display.WaitForWindow("Kryvane", 10000);
    ASSERT_FALSE(window.empty());
    SkipOpening(display, m_Pid, window);
    if (HasFatalFailure()) return;
    const size_t level = EnterLevel(display, m_Pid, "LumGameIntroPlayer -> starting kry");
    ASSERT_NE(level, std::string::npos) << Log();
    auto sarcophagus = [](const VekTest::Sight& s, VekTest::Point& p) { return s.Find("KrySarcophagusObj", p); };
    ASSERT_TRUE(WaitForSight(
                    m_Pid, level,
                    [&](const VekTest::Sight& s) {
                        VekTest::Point p;
                        return sarcophagus(s, p);
                    },
                    20000)
                    .m_Valid)
        << Log().substr(level);
    ASSERT_TRUE(ClickOn(display, m_Pid, level, "KrySarcophagusObj", sarcophagus)) << Log().substr(level);
    // Each drop taken flies into the cauldron at the screen's right edge.
    const char* landed = "KryFlyingDrop -> a drop in the cauldron";
    const char* died = "KryGuiDeathScreen -> the hero died";
    for (int i = 0; i < 40 && Occurrences(Log(), landed, level) < 9 && Log().find(died, level) == std::string::npos;
         ++i) {
        VekTest::Point drop{-1, -1};
        for (const VekTest::Sight::Thing& t : LatestSight(level).m_Things)
            if (t.m_Class == "KryDropObj") drop = t.m_At;
        if (drop.m_X >= 0) ClickAt(display, m_Pid, drop);
        WaitForSight(
            m_Pid, Mark(), [](const VekTest::Sight&) { return false; }, 700);
        if (i == 2) KeepPicture(display.Capture(window), "cauldron_drops_flying");
    }
    const size_t drops = Occurrences(Log(), landed, level);
    EXPECT_GT(drops, 0u) << Log().substr(level);
    ASSERT_TRUE(WaitForLog(m_Pid, died, 90000, level)) << Log().substr(level);
    const size_t dead = Mark();
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    ASSERT_TRUE(PressUntil(display, window, "space", m_Pid, "KryGuiDeathScreen -> back to the town", dead));
    // In the town the HUD cauldron slides in and takes the drops in.
    size_t town = dead;
    ASSERT_TRUE(WaitForSteps(m_Pid, {"KryGUICauldronMgr -> the cauldron takes in "}, town, 60000))
        << Log().substr(dead);
    const char* takes = "KryGUICauldronMgr -> the cauldron takes in ";
    const std::string log = Log();
    unsigned taken = 0;
    ASSERT_EQ(std::sscanf(log.c_str() + log.find(takes, dead) + std::strlen(takes), "%u", &taken), 1);
    EXPECT_EQ(taken, drops) << "every drop that landed";
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    KeepPicture(display.Capture(window), "cauldron_hud_takes_in");
    // The barmaid, met on the hero's first visit, stands in the town: a
    // click on her opens her window, her service button the cauldron's page.
    if (WaitForLog(m_Pid, "KryTownClassic -> tutorial step 1", 3000, dead)) {
        ASSERT_TRUE(PlayTheFirstVisit(display, m_Pid, dead)) << Log().substr(dead);
    }
    int x = 0, y = 0;
    ASSERT_TRUE(PersonAt(dead, 1, x, y)) << Log().substr(dead);
    size_t from = Mark();
    ASSERT_TRUE(ClickUntil(display, x, y, "KryOpenNPCWindow -> the window of person 1 opens", from))
        << Log().substr(from);
    for (int i = 0; i < 4; ++i) Settle();
    KeepPicture(Still(display, window), "cauldron_barmaid");
    // A new gossip of hers comes first: its Back leads to her main page.
    if (Log().find("KryGUINPCFrame -> the page of person 1 in mode 2", from) != std::string::npos) {
        from = Mark();
        ASSERT_TRUE(ClickUntil(display, kWindowX + 300, kWindowY + 695,
                               "KryGUINPCFrame -> the page of person 1 in mode 0", from))
            << Log().substr(from);
        for (int i = 0; i < 4; ++i) Settle();
    }
    from = Mark();
    ASSERT_TRUE(
        ClickUntil(display, kWindowX + 300, kWindowY + 431, "KryGUINPCFrame -> the page of person 1 in mode ", from))
        << Log().substr(from);
    for (int i = 0; i < 4; ++i) Settle();
    KeepPicture(Still(display, window), "cauldron_page");
    // The drops taken in stay the hero's: her page sells them. Buy, yes in
    // the question, open all; the gold among the prizes showers its coins.
    from = Mark();
    ASSERT_TRUE(ClickUntil(display, kWindowX + 300, kWindowY + 631,
                           "KryGUICauldronControls -> the purchase is asked for", from))
        << Log().substr(from);
    Settle();
    const char* bought = "KryGUICauldronControls -> bought: ";
    ASSERT_TRUE(ClickUntil(display, 820, 710, bought, from)) << Log().substr(from);
    const std::string paid = Log();
    unsigned prizes = 0;
    ASSERT_EQ(std::sscanf(paid.c_str() + paid.find(bought, from) + std::strlen(bought), "%u", &prizes), 1);
    EXPECT_EQ(prizes, drops) << "the page sold the drops the HUD cauldron took in";
    ASSERT_TRUE(ClickUntil(display, kWindowX + 300, kWindowY + 697, "REVEAL: ", from)) << Log().substr(from);
    ASSERT_TRUE(WaitForLog(m_Pid, "KryCauldronGoldenShower -> coins from", 30000, from)) << Log().substr(from);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    KeepPicture(display.Capture(window), "cauldron_golden_shower");
    EXPECT_TRUE(WaitForLog(m_Pid, "KryGUINPCFrame -> the page of person 1 in mode 0", 60000, from))
        << "the page leaves once every gem is open" << Log().substr(from);
    Settle();
    KeepPicture(Still(display, window), "cauldron_page_done");
    // Back in the middle of the town the hero, risen with one heart, finds
    // the healer out (the death brought her) with her red vial risen.
    from = Mark();
    ASSERT_TRUE(ClickUntil(display, kWindowX + 567, kWindowY + 34, "KryGUINPCFrame -> the window closes", from))
        << Log().substr(from);
    ASSERT_TRUE(WaitForLog(m_Pid, "KryTownClassic -> at Town Mid, the cathedral's door at ", 20000, from))
        << Log().substr(from);
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    KeepPicture(display.Capture(window), "cauldron_town_vials");
    EXPECT_EQ(Stop(m_Pid, SIGTERM), 0);
}

// With the chat game bot connected, identifying a found legendary card (a
// mage's, at card level 2) at the sage lets the viewers vote between it and
// a legend granted on another card (the heal the mage also holds, a legend
// being granted from a few levels above the card's own): the vote frame
// shows both with the votes and the time left, and the viewers' choice is
// identified when the time is up.
TEST_F(NpcWindow, TheViewersVoteForTheLegendTheSageIdentifies) {
    VekTest::VirtualDisplay display("1280x800x24");
    if (!display.Started()) GTEST_SKIP() << "needs Xvfb, xwininfo, xdotool and xwd";
    VekTest::StoreChatLogin(m_Dir);
    VekTest::ChatServer chat;
    std::string window;
    ASSERT_NO_FATAL_FAILURE(OpenTheHealer(display,
                                          {{"KRY_DEV_CLASS", "2"},
                                           {"KRY_DEV_HERO_LEVEL", "20"},
                                           {"KRY_DEV_CARDS", "38:2LU,9"},
                                           {"KRY_DEV_CHAT_SERVER", "127.0.0.1:" + std::to_string(chat.Port())}},
                                          window));
    ASSERT_TRUE(WaitForLog(m_Pid, "Twitch connection: estabilished", 10000, 0)) << Log();
    size_t from = Mark();
    ASSERT_TRUE(TurnTo(display, 2)) << Log().substr(from);
    for (int i = 0; i < 4; ++i) Settle();
    KeepPicture(Still(display, window), "npc_sage");
    from = Mark();
    ASSERT_TRUE(
        ClickUntil(display, kWindowX + 300, kWindowY + 431, "KryGUINPCFrame -> the page of person 2 in mode 3", from))
        << Log().substr(from);
    for (int i = 0; i < 4; ++i) Settle();
    MoveTo(display, WindowPixel(kWindowX + kListCardX), WindowPixel(kWindowY + kListCardY));
    Settle();
    Tool(display, "click 1");
    Settle();
    // The identify button asks the chat.
    const char* announced = "[KrY] Vote for the legend!";
    for (int click = 0; click < 12 && !chat.Heard(announced); ++click) {
        MoveTo(display, WindowPixel(kWindowX + 155), WindowPixel(kWindowY + 506));
        Settle();
        Tool(display, "click 1");
        for (int i = 0; i < 15 && !chat.Heard(announced); ++i) Settle();
    }
    ASSERT_TRUE(chat.Heard(announced)) << Log().substr(from);
    MoveTo(display, 2, WindowPixel(600));
    for (int i = 0; i < 4; ++i) Settle();
    KeepPicture(Still(display, window), "npc_vote");
    chat.Send("bob", "+vote2");
    chat.Send("eve", "+vote2");
    chat.Send("ann", "+vote1");
    for (int i = 0; i < 6; ++i) Settle();
    KeepPicture(display.Capture(window), "npc_vote_counted");
    // 30 seconds to vote by default.
    for (int i = 0; i < 160 && !chat.Heard("[KrY] The viewers chose"); ++i) Settle();
    EXPECT_TRUE(chat.Heard("[KrY] The viewers chose")) << Log().substr(from);
    EXPECT_TRUE(WaitForLog(m_Pid, "KryGUIIdentifyControls -> card ", 10000, from)) << Log().substr(from);
    for (int i = 0; i < 12; ++i) Settle();
    KeepPicture(Still(display, window), "npc_vote_identified");
    EXPECT_EQ(Stop(m_Pid, SIGTERM), 0);
}

// An insane hero gets no free healing in the town: hurt by a skeleton's blow
// in the first level (the developer's settings put skeleton champions and
// berserkers about him, who outlast his first strikes, and start him beside
// the stairs on), he goes by the stairs and the crosscut's
// way up to the town, where the healer's window offers his health for gold
// at the price per point; a click buys it and fills his vials.
TEST_F(NpcWindow, AnInsaneHeroHurtInTheLevelBuysHisHealthAtTheHealer) {
    VekTest::VirtualDisplay display("1280x800x24");
    if (!display.Started()) GTEST_SKIP() << "needs Xvfb, xwininfo, xdotool and xwd";
    m_Pid = StartToMenu(display, {{"KRY_DEV_MONSTERS", "406,413,406,413"},
                                  {"KRY_DEV_SEED", "1"},
                                  {"KRY_DEV_AT_EXIT", "1"},
                                  {"KRY_DEV_HEALTH", "300"},
                                  {"KRY_DEV_REPORT", "1"}});
    const std::string window = display.WaitForWindow("Kryvane", 10000);
    ASSERT_FALSE(window.empty());
    SkipOpening(display, m_Pid, window);
    if (HasFatalFailure()) return;
    const size_t mark = EnterLevel(display, m_Pid, "LumGameIntroPlayer -> starting kry (intro over)", 2);
    ASSERT_NE(mark, std::string::npos) << Log();
    ASSERT_NE(Log().find("KrySelScreenCharFrame -> difficulty 2 chosen"), std::string::npos);
    const VekTest::Sight hurt = TakeABlow(display, m_Pid, 40);
    ASSERT_TRUE(Hurt(hurt)) << "no blow came\n" << hurt.m_Values;
    KeepPicture(Still(display, window), "npc_insane_hurt");
    std::string why;
    ASSERT_TRUE(TakeTheStairs(display, m_Pid, mark, hurt, why)) << why << "\n" << Log().substr(mark);
    ASSERT_TRUE(PointerOffTheCrosscut(display));
    size_t from = mark;
    ASSERT_TRUE(WaitForSteps(m_Pid, {"KryDungeon::ExitPlayer", "KryDev -> crosscut level "}, from, 30000))
        << Log().substr(mark);
    // The hero's values as the level left them (a later blow can have come).
    const std::string log = Log();
    const size_t left = log.rfind("KryDev -> level ", log.find("KryDungeon::ExitPlayer", mark));
    VekTest::HeroValues before;
    ASSERT_TRUE(left != std::string::npos && before.Read(log.substr(left + 10))) << log.substr(mark);
    ASSERT_LT(before.m_Health, before.m_MaxHealth);
    int x = 0, y = 0;
    ASSERT_NO_FATAL_FAILURE(UpToTheHealer(display, window, x, y, from));
    unsigned paid = 0, rest = 0;
    ASSERT_NO_FATAL_FAILURE(BuyTheHealth(display, m_Pid, window, x, y, from, paid, rest));
    EXPECT_EQ(paid, 30u * unsigned(before.m_MaxHealth - before.m_Health)) << before;
    EXPECT_EQ(rest, unsigned(before.m_Gold) - paid) << before;
    // Full now: a second click takes nothing.
    from = Mark();
    MoveTo(display, WindowPixel(kWindowX + 300), WindowPixel(kWindowY + 431));
    Settle();
    Tool(display, "click 1");
    EXPECT_FALSE(WaitForLog(m_Pid, "gold paid", 1500, from)) << Log().substr(from);
    EXPECT_EQ(Stop(m_Pid, SIGTERM), 0);
}

// The sage's monster news in the program: a fresh hero of much health kills
// ten zombies in the first level (the developer's settings put them about
// him beside the stairs on), the count of one type that raises its family's
// news; back in the town the sage's bookmark opens her page on the codex,
// whose strip shows the zombie, first of its family, as met, and a click on
// it opens its preview with the kills.
TEST_F(NpcWindow, TenZombiesSlainOpenTheSagesCodexAndTheZombiesPreview) {
    VekTest::VirtualDisplay display("1280x800x24");
    if (!display.Started()) GTEST_SKIP() << "needs Xvfb, xwininfo, xdotool and xwd";
    constexpr int kZombie = 601, kNews = 10;
    std::string zombies;
    for (int i = 0; i < kNews + 2; ++i) zombies += (i ? "," : "") + std::to_string(kZombie);
    m_Pid = StartToMenu(display, {{"KRY_DEV_MONSTERS", zombies},
                                  {"KRY_DEV_SEED", "1"},
                                  {"KRY_DEV_AT_EXIT", "1"},
                                  {"KRY_DEV_HEALTH", "999"},
                                  {"KRY_DEV_REPORT", "1"}});
    const std::string window = display.WaitForWindow("Kryvane", 10000);
    ASSERT_FALSE(window.empty());
    SkipOpening(display, m_Pid, window);
    if (HasFatalFailure()) return;
    const size_t mark = EnterLevel(display, m_Pid, "LumGameIntroPlayer -> starting kry (intro over)");
    ASSERT_NE(mark, std::string::npos) << Log();
    auto any = [](const VekTest::Sight&) { return true; };
    VekTest::Sight fought = WaitForSight(m_Pid, Mark(), any, 5000);
    // The level's own monsters count among the kills: the fight goes on
    // until the sage's news of the zombies' family is raised.
    const char* news = "KryGUINotifications -> gossip 28 is new";
    for (int round = 0; round < 60 && Log().find(news, mark) == std::string::npos && fought.m_Values.m_Health > 0;
         ++round) {
        VekTest::Point zombie;
        bool inReach = false;
        if (fought.FindMonster(kZombie, zombie, inReach)) ClickAt(display, m_Pid, zombie);
        fought = FightOff(display, m_Pid, 5000);
    }
    ASSERT_NE(Log().find(news, mark), std::string::npos) << fought.m_Values;
    // The news's banner unrolls empty; its portrait and text come in within
    // two seconds and stay for two more.
    size_t shown = Log().find(news, mark);
    ASSERT_TRUE(WaitForLog(m_Pid, "KryGUINotifications -> the game notification new_gossip shows", 15000, shown));
    for (int i = 0; i < 9; ++i) Settle();
    KeepPicture(display.Capture(window), "codex_zombies_slain");
    std::string why;
    ASSERT_TRUE(TakeTheStairs(display, m_Pid, mark, fought, why)) << why << "\n" << Log().substr(mark);
    ASSERT_TRUE(PointerOffTheCrosscut(display));
    size_t from = mark;
    ASSERT_TRUE(WaitForSteps(m_Pid, {"KryDungeon::ExitPlayer", "KryDev -> crosscut level "}, from, 30000))
        << Log().substr(mark);
    int x = 0, y = 0;
    ASSERT_NO_FATAL_FAILURE(UpToTheHealer(display, window, x, y, from));
    for (int i = 0; i < 4; ++i) Settle();
    // The sage's bookmark: her unread monster news turns her page to the codex.
    from = Mark();
    ASSERT_TRUE(TurnTo(display, 2)) << Log().substr(from);
    ASSERT_TRUE(WaitForLog(m_Pid, "KryGUIMonsterGossipControls -> gossip ", 5000, from)) << Log().substr(from);
    for (int i = 0; i < 6; ++i) Settle();
    KeepPicture(Still(display, window), "codex_zombies");
    // Six types are wider than the strip's section: the wheel over the strip
    // scrolls it to its end, and back to its start.
    const char* scrolled = "KryGUIMonsterGossipControls -> the strip scrolled to ";
    from = Mark();
    ASSERT_TRUE(ClickUntil(display, kWindowX + 300, kWindowY + 555, scrolled, from, "click 5")) << Log().substr(from);
    for (int i = 0; i < 4; ++i) Settle();
    KeepPicture(Still(display, window), "codex_strip_scrolled");
    std::string log = Log();
    unsigned position = 0;
    int end = -1;
    ASSERT_EQ(std::sscanf(log.c_str() + log.rfind(scrolled) + std::strlen(scrolled), "%u of %d", &position, &end), 2);
    EXPECT_GT(position, 0u);
    EXPECT_EQ(int(position), end);
    from = Mark();
    ASSERT_TRUE(ClickUntil(display, kWindowX + 300, kWindowY + 555,
                           "KryGUIMonsterGossipControls -> the strip scrolled to 0 ", from, "click 4"))
        << Log().substr(from);
    for (int i = 0; i < 2; ++i) Settle();
    // The strip's first type, the zombie, opens its preview with the kills.
    from = Mark();
    const std::string preview = "KryGUIMonsterViewControls -> monster " + std::to_string(kZombie) + " (";
    ASSERT_TRUE(ClickUntil(display, kWindowX + 97, kWindowY + 555, preview.c_str(), from)) << Log().substr(from);
    log = Log();
    unsigned kills = 0;
    ASSERT_EQ(std::sscanf(log.c_str() + log.find(preview, from) + preview.size(), "%u kills", &kills), 1);
    EXPECT_GE(kills, unsigned(kNews));
    for (int i = 0; i < 6; ++i) Settle();
    KeepPicture(Still(display, window), "codex_zombie_preview");
    EXPECT_EQ(Stop(m_Pid, SIGTERM), 0);
}

// Runes found in the first level (a chest of the developer's props holds a
// sun rune, a moon rune and an unidentified one; the developer's cards give
// a health potion, whose upgrade asks a sun and a moon rune): back in the
// town the fortune teller tells the rune's tale, which unlocks her services,
// and on her upgrade page the potion and its two runes, picked from the
// cards window, are upgraded for the price; her bookmark turns to the sage,
// who identifies the unidentified rune.
TEST_F(NpcWindow, AFoundRuneUnlocksTheFortuneTellersUpgradePage) {
    VekTest::VirtualDisplay display("1280x800x24");
    if (!display.Started()) GTEST_SKIP() << "needs Xvfb, xwininfo, xdotool and xwd";
    m_Pid = StartToMenu(display, {{"KRY_DEV_AT_EXIT", "1"},
                                  {"KRY_DEV_REPORT", "1"},
                                  {"KRY_DEV_CARDS", "0"},
                                  {"KRY_DEV_PROPS", "10/0=60/8=0/8=1/8=4"}});
    const std::string window = display.WaitForWindow("Kryvane", 10000);
    ASSERT_FALSE(window.empty());
    SkipOpening(display, m_Pid, window);
    if (HasFatalFailure()) return;
    const size_t mark = EnterLevel(display, m_Pid, "LumGameIntroPlayer -> starting kry (intro over)");
    ASSERT_NE(mark, std::string::npos);
    const VekTest::Sight first = WaitForSight(
        m_Pid, mark, [](const VekTest::Sight& s) { return s.m_HasOn; }, 30000);
    ASSERT_NO_FATAL_FAILURE(OpenTheChest(display, window, m_Pid, mark, first.m_Values.m_Gold));
    std::string why;
    ASSERT_TRUE(TakeTheStairs(display, m_Pid, mark, LatestSight(mark), why)) << why;
    ASSERT_TRUE(PointerOffTheCrosscut(display));
    size_t from = mark;
    ASSERT_TRUE(WaitForSteps(m_Pid, {"KryDungeon::ExitPlayer", "KryDev -> crosscut level "}, from, 30000));
    from = Mark();
    ASSERT_TRUE(ClickUntil(display, 960, 27, "KryCrosscutScreen -> back up to the town", from)) << Log().substr(from);
    ASSERT_TRUE(WaitForLog(m_Pid, "KryTownClassic -> at Town Mid, the cathedral's door at ", 20000, from));
    Settle();
    // The fortune teller not met yet stays in her house: a click brings her out.
    int x = 0, y = 0;
    if (HouseAt(from, 3, x, y)) {
        size_t met = from;
        ASSERT_TRUE(VekTest::LauncherDriver::ClickUntil(display, m_Pid, {WindowPixel(x), WindowPixel(y)},
                                                        "KryTownClassic -> at Town Mid, person 3 at ", met));
        Settle();
    }
    ASSERT_TRUE(HearTheGossipOf(display, m_Pid, 3, from)) << Log().substr(from);
    // Opened again, she tells her other tale first (the rune's tale, which a
    // found rune unlocks, and hers come in either order); "Tell me all"
    // leads to her main page.
    const size_t town = from;
    ASSERT_TRUE(PersonAt(from, 3, x, y));
    from = Mark();
    ASSERT_TRUE(ClickUntil(display, x, y, "KryOpenNPCWindow -> the window of person 3 opens", from))
        << Log().substr(from);
    for (int i = 0; i < 4; ++i) Settle();
    if (Log().find("KryGUINPCFrame -> the page of person 3 in mode 0", from) == std::string::npos) {
        KeepPicture(Still(display, window), "rune_tale");
        ASSERT_TRUE(ClickUntil(display, kWindowX + 300, kWindowY + 695,
                               "KryGUINPCFrame -> the page of person 3 in mode 0", from))
            << Log().substr(from);
        for (int i = 0; i < 4; ++i) Settle();
    }
    EXPECT_NE(Log().find("KryGUIGossipControls::SetupLayout -> gossip 10", town), std::string::npos)
        << "the rune's tale was not told";
    KeepPicture(Still(display, window), "rune_fortune_main");
    // "Upgrade cards": the page, and the cards window on its runes.
    from = Mark();
    ASSERT_TRUE(
        ClickUntil(display, kWindowX + 300, kWindowY + 420, "KryGUINPCFrame -> the page of person 3 in mode 4", from))
        << Log().substr(from);
    for (int i = 0; i < 6; ++i) Settle();
    KeepPicture(Still(display, window), "rune_upgrade_page");
    // The window stands aside of the cards window, 930 to the left. The
    // potion, first of the cards window's "Ready to upgrade", goes to the
    // page; the sun and moon runes of its top row (at its fifth and third places) go to their places.
    const int page = kWindowX - 930;
    for (const auto& [cx, cy] : {std::pair{899, 525}, std::pair{1449, 325}, std::pair{1230, 325}}) {
        MoveTo(display, WindowPixel(cx), WindowPixel(cy));
        Settle();
        Tool(display, "click 1");
        for (int i = 0; i < 4; ++i) Settle();
    }
    MoveTo(display, WindowPixel(page + 309), WindowPixel(kWindowY + 544));
    for (int i = 0; i < 4; ++i) Settle();
    KeepPicture(Still(display, window), "rune_upgrade_ready");
    // "Upgrade": the potion costs more to use after, so a question asks
    // first; Ok starts the upgrade.
    from = Mark();
    Tool(display, "click 1");
    for (int i = 0; i < 4; ++i) Settle();
    KeepPicture(Still(display, window), "rune_upgrade_question");
    MoveTo(display, WindowPixel(680 + 160), WindowPixel(450 + 245));
    Settle();
    Tool(display, "click 1");
    ASSERT_TRUE(WaitForLog(m_Pid, "Upgrade card: card 0 to state 3 for 200 gold", 20000, from)) << Log().substr(from);
    for (int i = 0; i < 12; ++i) Settle();
    EXPECT_EQ(Log().find("the upgraded card was not saved", from), std::string::npos);
    KeepPicture(Still(display, window), "rune_upgraded");
    // "Back" closes the cards window and the window comes back.
    from = Mark();
    ASSERT_TRUE(ClickUntil(display, page + 104, kWindowY + 602, "KryGUICardsFrame -> the cards window closes", from))
        << Log().substr(from);
    for (int i = 0; i < 4; ++i) Settle();
    // The sage's page, the pointer on her identify button (its tip tells
    // what she has to identify); her identify page lists the unknown rune,
    // which is picked and identified for its price.
    from = Mark();
    ASSERT_TRUE(TurnTo(display, 2)) << Log().substr(from);
    MoveTo(display, WindowPixel(kWindowX + 300), WindowPixel(kWindowY + 431));
    for (int i = 0; i < 6; ++i) Settle();
    KeepPicture(Still(display, window), "rune_sage");
    from = Mark();
    ASSERT_NO_FATAL_FAILURE(
        IdentifyTheFirst(display, window, "rune_identify", "KryGUIIdentifyControls -> a rune of type "));
    EXPECT_NE(Log().find(" identified for 150 gold", from), std::string::npos) << Log().substr(from);
    KeepPicture(Still(display, window), "rune_identified");
    // The new rune's window, centred: "Keep it".
    from = Mark();
    EXPECT_TRUE(ClickUntil(display, 960, 690, "Discovery frame destructor", from)) << Log().substr(from);
    for (int i = 0; i < 4; ++i) Settle();
    KeepPicture(Still(display, window), "rune_identify_kept");
    // The fortune teller's rune sale page holds the rune just identified.
    from = Mark();
    EXPECT_TRUE(TurnTo(display, 3)) << Log().substr(from);
    for (int i = 0; i < 4; ++i) Settle();
    from = Mark();
    EXPECT_TRUE(
        ClickUntil(display, kWindowX + 299, kWindowY + 624, "KryGUINPCFrame -> the page of person 3 in mode 6", from))
        << Log().substr(from);
    for (int i = 0; i < 6; ++i) Settle();
    KeepPicture(Still(display, window), "rune_sale_page");
    EXPECT_EQ(Stop(m_Pid, SIGTERM), 0);
}

}  // namespace
