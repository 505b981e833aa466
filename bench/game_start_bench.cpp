// From the pedestal's second click to the game's first drawn frame: runs the
// program (its release build, under the offscreen video driver, with the
// packages built beside it) on a fresh profile, starts the game from the
// launcher menu's pedestal, leaves it through the in-game menu (Escape,
// then leave and save) and starts it again, and reports for each start the
// time from the click to the first frame the game draws, with its parts:
// the intro film (first start only), the package loader and the loading
// layer's own work (the game's table task and resource lists), and what the
// scenes took to be built and drawn. With --idle the first start stands
// in its level for that span, the hero still (GAMEIDLE), then walks for as
// long along the level's path, direction keys held as a player holds them
// (GAMEWALK): cores, resident memory and frames a second of each, and of the walk the share of
// updates in which the hero moved and the distance he went.
//
//   game_start_bench [--runs N] [--idle SECONDS] [--fight SECONDS] [--window] [--select]
//                    [--screen town|crosscut] [--session MINUTES]
//
// With --session (and --idle) the first start's hero walks on after the
// cards window's span for that many minutes, the cards window open over
// the level in the last ten seconds of each: a GAMESESSION line a minute
// (cores per drawn frame, frames a second, resident memory) and, at the end,
// what the resident memory and the cost of a frame grew by from the second
// minute to the last.
//
// With --window the programs draw in a window on the X server DISPLAY names
// (as a peer under the same server is measured) rather than offscreen. With
// --idle the level's walk is followed by as long a span with the cards
// window open over the level (GAMECARDS).
//
// With --screen town or --screen crosscut the hero does not go into a level:
// each start presses the select screen's "enter" (the first start names the
// fresh hero first), which sets out into the town (a hero who is in no
// level) or, with the developer's crosscut setting, to the crosscut screen;
// the start's GAMESTART line ends when the screen takes the player's input
// (the town's camera at its middle, the crosscut shown), and with --idle
// the first start stands there for the span (GAMETOWN, GAMECROSSCUT) before
// both leave and save for the select screen as a player does. With --select
// the spans follow the second start instead, which comes through the select
// screen as a player comes back (its peak of resident memory counts from
// that start's game on).
//
// With --fight the first start's hero is the mage (the select screen's
// hero of class 2), with a bar of his attack spells, all the mana and health
// the developer's settings give and a hundred monsters placed around him
// (KRY_DEV_CLASS, KRY_DEV_CARDS, KRY_DEV_MANA, KRY_DEV_HERO_LEVEL,
// KRY_DEV_HEALTH and KRY_DEV_MONSTERS, and KRY_DEV_SEED=7 for the same
// level each time, each unless the environment sets it);
// he fights for the span as a player does: the pointer on the nearest live
// monster in sight, the attack button held and the slot key of a card that
// can be used now pressed every fifth of a second, the slots in turn, while
// one is within 700 units; else he walks by the direction keys toward the
// nearest one (in sight, else behind the walls). GAMEFIGHT gives the span's figures with the
// casts (uses of the bar's cards), the monsters alive at its end and those
// killed during it, and the hero's health at its end.
//
// The tool is the program itself with a driver: started by the tool with
// "--drive", it runs the launcher as the program does and clicks the
// pedestal through the launcher's own click handling once the menu shows.
// A first start answers what a fresh profile asks once (the language,
// stopped at its window; the feedback agreement and the supporter offer,
// declined), as the idle bench does.

#include "bench/bench_process.h"
#include "compat/window/process.h"
#include "engine/core/root/root.h"
#include "engine/gui/gui_events.h"
#include "engine/platform/app/app_main.h"
#include "engine/platform/app/window_system.h"
#include "game/app/character/kry_character.h"
#include "game/cards/kry_card.h"
#include "game/app/kry_transitions.h"
#include "game/app/kryvane_game.h"
#include "game/dungeon/kry_dung_ifaces.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/hud/kry_in_game_menu.h"
#include "game/hud/kry_gui_layer.h"
#include "game/hud/kry_hud_windows.h"
#include "game/screens/kry_crosscut_screen.h"
#include "game/screens/kry_select_screen.h"
#include "game/town/kry_town.h"
#include "launcher/core/lum_app.h"
#include "launcher/core/lum_startup.h"
#include "launcher/menu/lum_pedestal.h"
#include "program/game_libraries.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace VekBenchRun;
using Clock = std::chrono::steady_clock;

// Set in the environment of every program the tool starts.
constexpr const char* kChildMarker = "GAME_START_BENCH_CHILD";
// The seconds the first start stands in its level, measured.
constexpr const char* kIdleSpan = "GAME_START_BENCH_IDLE";
// Set when the programs draw in a window on DISPLAY.
constexpr const char* kWindow = "GAME_START_BENCH_WINDOW";
// Set when the second start goes through the select screen.
constexpr const char* kSelect = "GAME_START_BENCH_SELECT";
// The minutes of the session after the first start's spans.
constexpr const char* kSessionMinutes = "GAME_START_BENCH_SESSION";
// The seconds the first start's mage fights in his level, measured.
constexpr const char* kFightSpan = "GAME_START_BENCH_FIGHT";
// The screen the starts go to: "town" or "crosscut" (unset: the level).
constexpr const char* kScreen = "GAME_START_BENCH_SCREEN";

enum class Screen { kLevel, kTown, kCrosscut };
Screen ScreenAsked() {
    const char* screen = std::getenv(kScreen);
    if (!screen) return Screen::kLevel;
    return std::strcmp(screen, "crosscut") == 0 ? Screen::kCrosscut : Screen::kTown;
}

// ---- the driver, inside the program ------------------------------------

// The lines the driver waits for, and when each was logged last.
constexpr const char* kMenuShown = "LumMainMenu -> everything shown";
constexpr const char* kGameStarting = "LumGameIntroPlayer -> starting kry";
constexpr const char* kPackagesLoaded = " >> KRY PACKAGE LOADER COMPLETE <<";
constexpr const char* kLoaderStarted = " >> KRY LOADER STARTED <<";
constexpr const char* kLoaderComplete = " >> KRY LOADER COMPLETE <<";
constexpr const char* kFirstGameFrame = "KryvaneGame -> first game frame drawn";
constexpr const char* kFirstLevelFrame = "KryDungeon -> first frame drawn";
// Logged once the level's first frame is on the screen (at its second draw).
constexpr const char* kFirstLevelPresented = "KryDungeon -> first frame presented";
// A level takes keys once it has unfolded.
constexpr const char* kUnfolded = "KryDungeonBase::CleanupUnfoldEffect() -> Scope closed";
constexpr const char* kBackInMenu = "LumMainMenu::GainControl()";
// A level just made waits behind the tips screen for a key.
constexpr const char* kTipsWaiting = "KryTipsScreen -> the level waits for a key";
constexpr const char* kTipsPassed = "KryTipsScreen -> the player goes on";
// A transition swaps its scenes (the level's entry begins).
constexpr const char* kSwap = "BogusFrameRenderer -> Started";
constexpr u32 kControlKey = 17;

class Marks : public Vek::LogOutput {
public:
    Marks() : Vek::LogOutput("bench marks") {}
    void Write(const char* line) override {
        std::lock_guard<std::mutex> lock(m_Mutex);
        for (const char* mark :
             {kMenuShown, kGameStarting, kPackagesLoaded, kLoaderStarted, kLoaderComplete, kFirstGameFrame,
              kFirstLevelPresented, kUnfolded, kBackInMenu, kTipsWaiting, kTipsPassed, kSwap})
            if (std::strstr(line, mark)) m_Seen[mark].push_back(Clock::now());
        // The game's first frame is the empty scene's or the level's.
        if (std::strstr(line, kFirstLevelFrame)) m_Seen[kFirstGameFrame].push_back(Clock::now());
    }
    size_t Count(const char* mark) {
        std::lock_guard<std::mutex> lock(m_Mutex);
        auto it = m_Seen.find(mark);
        return it == m_Seen.end() ? 0 : it->second.size();
    }
    // The last time the mark was logged between the two times, if it was.
    bool Between(const char* mark, Clock::time_point from, Clock::time_point to, Clock::time_point& at) {
        std::lock_guard<std::mutex> lock(m_Mutex);
        auto it = m_Seen.find(mark);
        if (it == m_Seen.end()) return false;
        bool found = false;
        for (Clock::time_point t : it->second)
            if (t >= from && t <= to) at = t, found = true;
        return found;
    }
    // When the mark was logged for the n-th time (from 0), if it was.
    bool Get(const char* mark, size_t n, Clock::time_point& at) {
        std::lock_guard<std::mutex> lock(m_Mutex);
        auto it = m_Seen.find(mark);
        if (it == m_Seen.end() || it->second.size() <= n) return false;
        at = it->second[n];
        return true;
    }

private:
    std::mutex m_Mutex;
    std::map<std::string, std::vector<Clock::time_point>> m_Seen;
};

// Starts the game from its pedestal, leaves it through the in-game menu
// once it draws, and does it again; prints one line per start and ends the program.
class Driver : public Vek::Object {
public:
    explicit Driver(Marks* marks) : Vek::Object("bench driver"), m_Marks(marks) {}

    bool Update(VekTime dt) override {
        const Clock::time_point now = Clock::now();
        Clock::time_point at;
        // The tips screen lets the level in at a key (pressed and let go in
        // turns until it does).
        if (m_Marks->Count(kTipsWaiting) > m_Marks->Count(kTipsPassed)) {
            m_TipsKey = !m_TipsKey;
            Key(kControlKey, m_TipsKey);
            return true;
        }
        if (m_TipsKey) {
            m_TipsKey = false;
            Key(kControlKey, false);
        }
        switch (m_State) {
            case kWaitMenu:
                // The menu's opening is skipped by holding a key.
                if (!m_Marks->Get(kMenuShown, m_Start, at)) {
                    if (!m_Holding) Key(' ', true);
                    return true;
                }
                if (m_Holding) Key(' ', false);
                m_State = kClick;
                m_Since = now;
                return true;
            case kClick: {
                if (now - m_Since < std::chrono::milliseconds(500)) return true;
                LumPedestalsManager* pedestals = LumPedestalsManager::Get();
                LumPedestal* pedestal = pedestals ? pedestals->GetPedestal(1) : nullptr;
                if (!pedestal) return true;
                // The first click selects the pedestal (unless it chose
                // itself already); the second starts the game.
                if (!pedestal->m_bSelected) {
                    pedestal->OnClick(0);
                    return true;
                }
                // The second start may stop at the select screen, whose
                // "enter" the driver presses once the screen takes it.
                KryvaneGame::s_SkipToDungeon = m_Screen == Screen::kLevel && !(m_Start == 1 && std::getenv(kSelect));
                m_Entered = false;
                m_Click = Clock::now();
                pedestal->OnClick(0);
                m_PeakReset = false;
                m_State = kWaitFrame;
                return true;
            }
            case kWaitFrame:
                // The peak of resident memory counts from the game's start on
                // (past the intro film).
                if (!m_PeakReset && m_Marks->Get(kGameStarting, m_Start, at)) {
                    std::ofstream("/proc/self/clear_refs") << "5";
                    m_PeakReset = true;
                }
                // A fresh profile's hero stops at the select screen, whose way
                // out leads into the town: the first start takes him from it
                // straight into his first level, under his default name. The
                // second start, through the select screen, has its "enter"
                // pressed once the screen takes it.
                if (KrySelectScreenGUI* select = KrySelectScreenGUI::Get(); select && !m_Entered) {
                    if (Vek::Root::Get()->GetInput().m_InputBlocked || KryTransitionBase::AnyRunning()) return true;
                    m_Enter = Clock::now();
                    m_Entered = true;
                    KryvaneGame* game = KryvaneGame::Get();
                    if (KryvaneGame::s_SkipToDungeon) {
                        if (game) game->EnterFirstLevel();
                        return true;
                    }
                    // A fresh hero is named first, as the creation window does.
                    if (KryCharacter* hero = game ? game->m_CurrentCharacter : nullptr; hero && !hero->IsNamed())
                        game->CreateNamedCharacter(hero, "Bench", 1);
                    Vek::GUINotifyEvent enter(KrySelectScreenGUI::kEnter, nullptr);
                    select->OnEvent(enter);
                    return true;
                }
                if (m_Screen == Screen::kLevel) {
                    // The level's first frame on the screen (the next draw
                    // follows its present).
                    if (!m_Marks->Get(kFirstLevelPresented, m_Start, at)) return true;
                } else {
                    if (!Arrived()) return true;
                    at = now;
                }
                Report(at);
                m_State = kLeave;
                m_Since = now;
                return true;
            case kLeave:
                if (now - m_Since < std::chrono::milliseconds(1500)) return true;
                if (m_Screen == Screen::kLevel && !m_Marks->Get(kUnfolded, m_Start, at) &&
                    now - m_Since < std::chrono::seconds(10))
                    return true;
                if (m_Start == 0 && FightSpan() > 0) {
                    m_State = kFight;
                    m_Since = now;
                    m_IdleFrom = -1;
                    m_Fight = Fight();
                    return true;
                }
                // Through the select screen the spans follow the second
                // start, the way a player comes back into the game (its
                // peak as well); else the first.
                if (m_Start == size_t(std::getenv(kSelect) ? 1 : 0) && IdleSpan() > 0) {
                    m_State = kIdle;
                    m_Since = now;
                    m_IdleFrom = -1;
                    return true;
                }
                Leave(now);
                return true;
            case kIdle: {
                // Two seconds to settle, then the span.
                if (now - m_Since < std::chrono::seconds(2)) return true;
                double wall = 0;
                if (Spanning(now, IdleSpan(), wall)) return true;
                static const char* const kTags[] = {"GAMEIDLE", "GAMETOWN", "GAMECROSSCUT"};
                std::printf("%s cores=%.3f resident_mb=%.1f frames_per_second=%.1f span=%.1f%s\n",
                            kTags[int(m_Screen)], (ProcessSeconds() - m_IdleFrom) / wall, ResidentMb(),
                            m_IdleFrames / wall, wall, m_Hud.Figures().c_str());
                std::fflush(stdout);
                if (m_Screen != Screen::kLevel) {
                    Leave(now);
                    return true;
                }
                m_State = kWalk;
                m_Since = now;
                m_IdleFrom = -1;
                m_Walk = Walk();
                return true;
            }
            case kWalk: {
                // The hero walks the span through along the level's path, the
                // direction keys held as a player holds them; a second to get
                // going, then the span.
                m_Walk.Step(*this, now);
                if (now - m_Since < std::chrono::seconds(1)) return true;
                if (m_IdleFrom < 0) m_Walk.Count();
                double wall = 0;
                if (Spanning(now, IdleSpan(), wall)) return true;
                std::printf(
                    "GAMEWALK cores=%.3f resident_mb=%.1f frames_per_second=%.1f span=%.1f walking=%.2f "
                    "distance=%.0f turns=%u%s\n",
                    (ProcessSeconds() - m_IdleFrom) / wall, ResidentMb(), m_IdleFrames / wall, wall,
                    m_Walk.WalkingShare(), m_Walk.m_Distance, m_Walk.m_Turns, m_Hud.Figures().c_str());
                std::fflush(stdout);
                m_Walk.Release(*this);
                // The cards window over the level.
                if (KryGUILayer* hud = KryGUILayer::Get()) hud->OpenCardsFrame();
                m_State = kCards;
                m_Since = now;
                m_IdleFrom = -1;
                return true;
            }
            case kCards: {
                // A second and a half for the window to open, then the span.
                if (now - m_Since < std::chrono::milliseconds(1500)) return true;
                Vek::GUIFrame* cards = KryHudWindows::CardsWindow();
                if (m_IdleFrom < 0) {
                    if (!cards && now - m_Since < std::chrono::seconds(10)) return true;
                    if (!cards) std::printf("game_start_bench: the cards window did not open\n");
                }
                double wall = 0;
                if (Spanning(now, IdleSpan(), wall)) return true;
                std::printf("GAMECARDS cores=%.3f resident_mb=%.1f frames_per_second=%.1f span=%.1f open=%d%s\n",
                            (ProcessSeconds() - m_IdleFrom) / wall, ResidentMb(), m_IdleFrames / wall, wall,
                            cards ? 1 : 0, m_Hud.Figures().c_str());
                std::fflush(stdout);
                if (cards) cards->Close(false);
                if (SessionMinutes() > 0) {
                    m_State = kSession;
                    m_Session = {};
                    m_Session.m_Start = m_Session.m_MinuteStart = now;
                    m_Session.m_MinuteCpu = ProcessSeconds();
                    m_Walk = Walk();
                    return true;
                }
                Leave(now);
                return true;
            }
            case kSession: {
                // The hero walks on, and in the last ten seconds of every
                // minute the cards window is open over the level (made and
                // released anew each time); a line a minute.
                Session& s = m_Session;
                const double into = Seconds(s.m_MinuteStart, now);
                Vek::GUIFrame* cards = KryHudWindows::CardsWindow();
                if (into < 50.0) {
                    m_Walk.Step(*this, now);
                } else if (!cards && !s.m_Opened) {
                    m_Walk.Release(*this);
                    if (KryGUILayer* hud = KryGUILayer::Get()) hud->OpenCardsFrame();
                    s.m_Opened = true;
                }
                ++s.m_Frames;
                if (into < 60.0) return true;
                if (cards) cards->Close(false);
                const double cpu = ProcessSeconds();
                const double perFrame = s.m_Frames ? (cpu - s.m_MinuteCpu) / s.m_Frames : 0.0;
                ++s.m_Minute;
                std::printf("GAMESESSION minute=%u cores_per_frame=%.5f frames_per_second=%.1f resident_mb=%.1f%s%s\n",
                            s.m_Minute, perFrame, s.m_Frames / into, ResidentMb(), m_Hud.Figures().c_str(),
                            KryDungeon::Get() ? "" : " in_level=0");
                std::fflush(stdout);
                // From the second minute on (the first warms the caches).
                if (s.m_Minute == 2) s.m_FirstPerFrame = perFrame, s.m_FirstResident = ResidentMb();
                s.m_MinuteStart = now;
                s.m_MinuteCpu = cpu;
                s.m_Frames = 0;
                s.m_Opened = false;
                if (s.m_Minute < SessionMinutes()) return true;
                if (s.m_Minute >= 3)
                    std::printf("GAMESESSION growth minutes=%u resident_mb=%+.1f cores_per_frame=%+.1f%%\n", s.m_Minute,
                                ResidentMb() - s.m_FirstResident,
                                s.m_FirstPerFrame > 0 ? 100.0 * (perFrame / s.m_FirstPerFrame - 1.0) : 0.0);
                std::fflush(stdout);
                m_Walk.Release(*this);
                Leave(now);
                return true;
            }
            case kFight: {
                // Two seconds into the fight (the first spells cast, the
                // monsters woken), then the span.
                m_Fight.Step(*this, now);
                if (now - m_Since < std::chrono::seconds(2)) return true;
                if (m_IdleFrom < 0) m_Fight.Count();
                double wall = 0;
                if (Spanning(now, FightSpan(), wall)) return true;
                const KryCharacter* hero = KryvaneGame::Get() ? KryvaneGame::Get()->m_CurrentCharacter : nullptr;
                std::printf(
                    "GAMEFIGHT cores=%.3f resident_mb=%.1f frames_per_second=%.1f span=%.1f casts=%u alive=%u "
                    "killed=%u health=%u%s\n",
                    (ProcessSeconds() - m_IdleFrom) / wall, ResidentMb(), m_IdleFrames / wall, wall, m_Fight.m_Casts,
                    m_Fight.m_Alive, m_Fight.m_AliveAtStart > m_Fight.m_Alive ? m_Fight.m_AliveAtStart - m_Fight.m_Alive : 0,
                    hero ? unsigned(hero->m_HitPoints) : 0u, m_Hud.Figures().c_str());
                std::fflush(stdout);
                m_Fight.Release(*this);
                Leave(now);
                return true;
            }
            case kLeaving:
                Key(0x1B, false);
                // Escape opens the in-game menu (pressed again while it does
                // not): its leave-and-save ends the level for the select
                // screen, whose Back ends the game. The town and the
                // crosscut leave and save as the menu does.
                if (!m_Left && (KryInGameMenu::Get() || m_Screen != Screen::kLevel)) {
                    KryInGameMenu::LeaveAndSave();
                    m_Left = true;
                } else if (!m_Left && now - m_Since > std::chrono::seconds(2)) {
                    Key(0x1B, true);
                    m_Since = now;
                }
                if (KrySelectScreenGUI* select = KrySelectScreenGUI::Get(); select && m_Left && !m_Back) {
                    if (Vek::Root::Get()->GetInput().m_InputBlocked || KryTransitionBase::AnyRunning()) return true;
                    Vek::GUINotifyEvent back(KrySelectScreenGUI::kBack, nullptr);
                    select->OnEvent(back);
                    m_Back = true;
                }
                if (!m_Marks->Get(kBackInMenu, m_Start, at)) return true;
                m_Left = m_Back = false;
                if (++m_Start >= 2) {
                    std::fflush(stdout);
                    kill(getpid(), SIGTERM);
                    m_State = kDone;
                } else {
                    m_State = kWaitMenu;
                }
                return true;
            case kDone: return true;
        }
        return true;
    }

private:
    enum State { kWaitMenu, kClick, kWaitFrame, kLeave, kIdle, kWalk, kCards, kFight, kSession, kLeaving, kDone };

    struct Session {
        Clock::time_point m_Start, m_MinuteStart;
        double m_MinuteCpu = 0, m_FirstPerFrame = 0, m_FirstResident = 0;
        u32 m_Minute = 0, m_Frames = 0;
        bool m_Opened = false;
    };
    Session m_Session;

    // The screen asked for takes the player's input: the town's camera at
    // its middle, the crosscut shown (its intro over).
    bool Arrived() const {
        if (KrySelectScreenGUI::Get() || KryTransitionBase::AnyRunning() || Vek::Root::Get()->GetInput().m_InputBlocked)
            return false;
        if (m_Screen == Screen::kTown) {
            const KryTownClassic* town = KryTownClassic::Get();
            return town && town->IsAtFrame("Town Mid");
        }
        const KryCrosscutScreen* crosscut = KryCrosscutScreen::Get();
        return crosscut && crosscut->GetState() == KryCrosscutScreen::kShown;
    }
    // Out of the level (by Escape's menu) or the screen (at once).
    void Leave(Clock::time_point now) {
        if (m_Screen == Screen::kLevel) Key(0x1B, true);
        m_State = kLeaving;
        m_Since = now;
    }

    // The hero's walk, as a player walks a level by the keys (the key
    // table's W, A, S, D, two at once for a slant): toward the next node of
    // the level's path, the keys chosen anew at each update from where the
    // hero is. At a node the walk goes on to the linked node it reached the
    // fewest times (a node not reached yet first, the way back last), so it
    // goes deeper into the level and turns at a dead end; where the hero
    // stops short of the node (a closed door, a monster in the way) it
    // turns back to the other end of his edge and keeps off that node.
    struct Walk {
        u32 m_Turns = 0, m_Frames = 0, m_Moving = 0;
        bool m_Counting = false;
        double m_Distance = 0;
        f32 m_X = 0, m_Y = 0;
        s32 m_Node = -1, m_Came = -1;
        std::vector<u32> m_Reached;
        std::vector<u32> m_Held;
        f32 m_MarkX = 0, m_MarkY = 0;
        bool m_Pressed = false;
        Clock::time_point m_Mark, m_LetGo;

        void Step(Driver& driver, Clock::time_point now) {
            KryDungeon* level = KryDungeon::Get();
            KryDungObj* hero = level ? level->m_Player.Get() : nullptr;
            KryIPlayer* player = hero ? KryAs<KryIPlayer>(hero) : nullptr;
            if (!player || level->m_PathNodes.empty()) return;
            const std::vector<KryPathNode>& nodes = level->m_PathNodes;
            m_Reached.resize(nodes.size(), 0);
            s32 from = -1, to = -1;
            f32 fraction = 0;
            player->GetPathPlace(from, to, fraction);
            auto valid = [&](s32 n) { return n >= 0 && size_t(n) < nodes.size(); };
            if (!valid(from)) return;
            const double step = m_Node < 0 ? 0.0 : std::hypot(double(hero->m_X - m_X), double(hero->m_Y - m_Y));
            m_X = hero->m_X, m_Y = hero->m_Y;
            if (m_Counting) {
                ++m_Frames;
                m_Distance += step;
                if (step > 0.5) ++m_Moving;
            }
            auto away = [&](s32 n) {
                return std::hypot(double(nodes[size_t(n)].m_X - hero->m_X), double(nodes[size_t(n)].m_Y - hero->m_Y));
            };
            // Progress: 20 units in 0.3 seconds. A hero that falls short
            // (he can creep a few units a second along an edge he walks by
            // the keys) has the keys let go a moment and pressed again,
            // as a player does; falling short again, the way is blocked.
            if (m_Node < 0 || std::hypot(double(hero->m_X - m_MarkX), double(hero->m_Y - m_MarkY)) >= 20.0)
                m_MarkX = hero->m_X, m_MarkY = hero->m_Y, m_Mark = now, m_Pressed = false;
            const bool stopped = now - m_Mark > std::chrono::milliseconds(300);
            if (stopped && !m_Pressed) {
                m_Pressed = true;
                m_Mark = m_LetGo = now;
            }
            if (m_Pressed && now - m_LetGo < std::chrono::milliseconds(150)) {
                Hold(driver, {});
                return;
            }
            if (!valid(m_Node) || away(m_Node) < 12.0 || stopped) {
                // On from the node reached; stopped short of it, back to the
                // other end of the hero's edge.
                s32 next = -1;
                if (stopped && valid(m_Node)) {
                    m_Reached[size_t(m_Node)] += 4;
                    next = m_Node == from && valid(to) ? to : from;
                    m_Came = m_Node;
                } else {
                    const s32 at = valid(m_Node) ? m_Node : from;
                    if (valid(m_Node)) ++m_Reached[size_t(m_Node)];
                    u32 fewest = 0;
                    for (const KryPathLink& link : nodes[size_t(at)].m_Links) {
                        const s32 n = s32(link.m_Target);
                        if (!valid(n)) continue;
                        // The way back counts as reached once more.
                        const u32 times = m_Reached[size_t(n)] + (n == m_Came ? 1u : 0u);
                        if (next < 0 || times < fewest) next = n, fewest = times;
                    }
                    // A node without links: back the way he came.
                    if (next < 0) next = valid(m_Came) ? m_Came : at;
                    m_Came = at;
                }
                m_Node = next;
                m_Mark = now;
                m_Pressed = false;
                ++m_Turns;
            }
            Toward(driver, nodes[size_t(m_Node)].m_X - hero->m_X, nodes[size_t(m_Node)].m_Y - hero->m_Y);
        }
        // The keys of a way: one for each axis it leans more than a slant's
        // half toward.
        void Toward(Driver& driver, double dx, double dy) {
            constexpr double kSlant = 0.414;
            std::vector<u32> keys;
            if (dy < -kSlant * std::fabs(dx)) keys.push_back('W');
            if (dy > kSlant * std::fabs(dx)) keys.push_back('S');
            if (dx < -kSlant * std::fabs(dy)) keys.push_back('A');
            if (dx > kSlant * std::fabs(dy)) keys.push_back('D');
            Hold(driver, keys);
        }
        // Lets go of the keys held but not asked for, presses those asked for.
        void Hold(Driver& driver, const std::vector<u32>& keys) {
            for (u32 key : m_Held)
                if (std::find(keys.begin(), keys.end(), key) == keys.end()) driver.Key(key, false);
            for (u32 key : keys)
                if (std::find(m_Held.begin(), m_Held.end(), key) == m_Held.end()) driver.Key(key, true);
            m_Held = keys;
        }
        void Count() { m_Counting = true; }
        void Release(Driver& driver) { Hold(driver, {}); }
        double WalkingShare() const { return m_Frames ? double(m_Moving) / m_Frames : 0.0; }
    };
    Walk m_Walk;

    // The mage's fight, as a player fights with the pointer (the system's
    // pointer moved, which the program reads back every frame) and the
    // bar's keys: while a live monster is in sight (no wall between them)
    // within 700 units, the pointer on the nearest such (at its body, which
    // stands above the point it is placed at), the attack button held and
    // every fifth of a second the slot key of the next card of the bar that
    // can be used now pressed for one update; while none is, the pointer on
    // the nearest monster in sight further off (or, with none, the nearest
    // behind the walls) and the direction keys held toward it (the hero
    // walks the level's path that way). A cast is a card going from ready
    // to active or recharging.
    struct Fight {
        u32 m_Casts = 0, m_Alive = 0, m_AliveAtStart = 0;
        bool m_Counting = false, m_Attacking = false;
        u32 m_Pressed = 0;
        u32 m_NextSlot = 0;
        bool m_Busy[KryCharacter::kCardSlots] = {};
        Clock::time_point m_LastKey, m_AimedSince;
        Walk m_Walk;
        // The monster aimed at, and those passed over until a time: one
        // still asleep after three seconds of shots stands behind something
        // that takes them (a pillar), and the hero walks toward it instead
        // for four.
        const KryDungObj* m_Aimed = nullptr;
        std::map<const KryDungObj*, Clock::time_point> m_PassedOver;

        static void Point(KryDungeon* level, f32 x, f32 y) {
            const Vek::Point2D_f32 at = level->WorldToScreen(x, y);
            const s32 sx = s32(std::lround(at.m_X)), sy = s32(std::lround(at.m_Y));
            Vek::SetCursorToClientPoint(sx, sy);
            Vek::Root::Get()->OnInputEvent(Vek::kInputCursorMove, sx, sy);
        }
        void Step(Driver& driver, Clock::time_point now) {
            if (m_Pressed) driver.Key(m_Pressed, false), m_Pressed = 0;
            KryDungeon* level = KryDungeon::Get();
            KryDungObj* hero = level ? level->m_Player.Get() : nullptr;
            KryvaneGame* game = KryvaneGame::Get();
            KryCharacter* ch = game ? game->m_CurrentCharacter : nullptr;
            if (!hero || !ch) return;
            KryDungObj *nearest = nullptr, *behind = nullptr;
            f32 best = 0, behindBest = 0;
            u32 alive = 0;
            level->ForEachObject([&](KryDungObj* o) {
                KryIMonster* monster = KryAs<KryIMonster>(o);
                if (!monster || o->IsDead() || !monster->IsAcceptingDamage(false)) return;
                ++alive;
                const f32 d = (o->m_X - hero->m_X) * (o->m_X - hero->m_X) + (o->m_Y - hero->m_Y) * (o->m_Y - hero->m_Y);
                if (!behind || d < behindBest) behind = o, behindBest = d;
                if (nearest && d >= best) return;
                if (auto it = m_PassedOver.find(o); it != m_PassedOver.end() && now < it->second) return;
                if (level->TestWallsAlongSegment(hero->GetPos(), o->GetPos(), 10.0f)) return;
                nearest = o, best = d;
            });
            m_Alive = alive;
            if (!m_Counting) m_AliveAtStart = alive;
            // The casts: each slotted card's step from ready to used.
            for (u32 slot = 0; slot < KryCharacter::kCardSlots; ++slot) {
                auto* card = Vek::VekCast<KryUsableCard>(ch->m_CardSlots[slot].Get());
                const bool busy = card && (card->IsActive() || card->GetRechargeFraction() > 0);
                if (busy && !m_Busy[slot] && m_Counting) ++m_Casts;
                m_Busy[slot] = busy;
            }
            if (!nearest || best > 700.0f * 700.0f) {
                Attack(driver, false);
                KryDungObj* goal = nearest ? nearest : behind;
                if (!goal) return m_Walk.Release(driver);
                Point(level, goal->m_X, goal->m_Y - 24.0f);
                m_Walk.Toward(driver, goal->m_X - hero->m_X, goal->m_Y - hero->m_Y);
                return;
            }
            m_Walk.Release(driver);
            if (nearest != m_Aimed) m_Aimed = nearest, m_AimedSince = now;
            KryIMonster* aimed = KryAs<KryIMonster>(nearest);
            if (now - m_AimedSince > std::chrono::seconds(3) && aimed->GetState() == DMS_IDLE &&
                !(aimed->GetMonsterFlags() & kMonsterTriggered)) {
                m_PassedOver[nearest] = now + std::chrono::seconds(4);
                m_Aimed = nullptr;
            }
            Point(level, nearest->m_X, nearest->m_Y - 24.0f);
            Attack(driver, true);
            if (now - m_LastKey < std::chrono::milliseconds(200)) return;
            for (u32 n = 0; n < ch->m_OpenCardSlots && n < KryCharacter::kCardSlots; ++n) {
                const u32 slot = (m_NextSlot + n) % std::max<u32>(1, ch->m_OpenCardSlots);
                auto* card = Vek::VekCast<KryUsableCard>(ch->m_CardSlots[slot].Get());
                const u8 key = 11 + slot < kKryActionCount ? game->m_KeyTable[11 + slot] : kKryUnboundKey;
                if (!card || key == kKryUnboundKey || !card->CanUse(ch)) continue;
                m_Pressed = key;
                driver.Key(key, true);
                m_LastKey = now;
                m_NextSlot = slot + 1;
                break;
            }
        }
        void Attack(Driver& driver, bool on) {
            if (on != m_Attacking) driver.Key(Vek::VK_RBUTTON, on);
            m_Attacking = on;
        }
        void Count() { m_Counting = true; }
        void Release(Driver& driver) {
            Attack(driver, false);
            m_Walk.Release(driver);
            if (m_Pressed) driver.Key(m_Pressed, false), m_Pressed = 0;
        }
    };
    Fight m_Fight;

    // The peak of the resident memory since the game started, and, where
    // Mesa's HUD dumps its fragment-shader invocations (GALLIUM_HUD=
    // ps-invocations with GALLIUM_HUD_DUMP_DIR), their mean over the span's
    // dumped lines: the HUD's value of a period is the mean of its frames'
    // counts.
    struct Hud {
        size_t m_From = 0;
        static std::vector<double> Lines() {
            std::vector<double> values;
            const char* dir = std::getenv("GALLIUM_HUD_DUMP_DIR");
            if (!dir) return values;
            std::error_code ec;
            for (const auto& e : fs::directory_iterator(dir, ec)) {
                const std::string name = e.path().filename().string();
                if (name.find("ps") != 0 || name.find("invocations") == std::string::npos) continue;
                std::ifstream in(e.path());
                for (double v; in >> v;) values.push_back(v);
                break;
            }
            return values;
        }
        void Mark() { m_From = Lines().size(); }
        std::string Figures() const {
            char out[96];
            long peak = 0;
            std::ifstream status("/proc/self/status");
            for (std::string line; std::getline(status, line);)
                if (line.rfind("VmHWM:", 0) == 0) peak = std::atol(line.c_str() + 6);
            std::snprintf(out, sizeof out, " peak_mb=%.1f", double(peak) / 1024.0);
            std::string figures = out;
            const std::vector<double> values = Lines();
            if (values.size() > m_From) {
                double sum = 0;
                for (size_t i = m_From; i < values.size(); ++i) sum += values[i];
                std::snprintf(out, sizeof out, " ps_invocations=%.0f", sum / double(values.size() - m_From));
                figures += out;
            }
            return figures;
        }
    };
    Hud m_Hud;

    static u32 SessionMinutes() {
        const char* minutes = std::getenv(kSessionMinutes);
        return minutes ? u32(std::max(0, std::atoi(minutes))) : 0u;
    }
    // A measured span of the given seconds: its start at the first call,
    // its frames counted at the later ones; true until it has lasted them
    // (wall: the seconds it lasted).
    bool Spanning(Clock::time_point now, double seconds, double& wall) {
        if (m_IdleFrom < 0) {
            m_IdleFrom = ProcessSeconds();
            m_IdleStart = now;
            m_IdleFrames = 0;
            m_Hud.Mark();
            return true;
        }
        ++m_IdleFrames;
        wall = Seconds(m_IdleStart, now);
        return wall < seconds;
    }
    static double IdleSpan() {
        const char* span = std::getenv(kIdleSpan);
        return span ? std::atof(span) : 0.0;
    }
    static double FightSpan() {
        const char* span = std::getenv(kFightSpan);
        return span ? std::atof(span) : 0.0;
    }
    // The CPU time of every thread of the program.
    static double ProcessSeconds() {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
    }
    static double ResidentMb() {
        long pages = 0, resident = 0;
        if (FILE* f = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
            std::fclose(f);
        }
        return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
    }

    void Key(u32 key, bool down) {
        m_Holding = key == ' ' ? down : m_Holding;
        Vek::Root::Get()->OnInputEvent(down ? Vek::kInputKeyDown : Vek::kInputKeyUp, s32(key), 0);
    }

    static double Seconds(Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double>(b - a).count();
    }

    void Report(Clock::time_point frame) {
        Clock::time_point starting, packages, layerStart, layerEnd;
        const bool all =
            m_Marks->Get(kGameStarting, m_Start, starting) && m_Marks->Get(kPackagesLoaded, m_Start, packages) &&
            m_Marks->Get(kLoaderStarted, m_Start, layerStart) && m_Marks->Get(kLoaderComplete, m_Start, layerEnd);
        if (!all) {
            std::printf("game_start_bench: start %zu drew without every mark\n", m_Start + 1);
            return;
        }
        std::printf("GAMESTART %zu total=%.3f intro=%.3f packages=%.3f layer=%.3f scenes=%.3f", m_Start + 1,
                    Seconds(m_Click, frame), Seconds(m_Click, starting), Seconds(starting, packages),
                    Seconds(layerStart, layerEnd), Seconds(layerEnd, frame));
        // Through the select screen: from its "enter" to the level's first frame.
        if (m_Entered) std::printf(" select=%.3f entered=%.3f", Seconds(layerEnd, m_Enter), Seconds(m_Enter, frame));
        // Its transition's darkening, then the level's entry and first frame.
        if (Clock::time_point swap; m_Entered && m_Marks->Between(kSwap, m_Enter, frame, swap))
            std::printf(" darkening=%.3f entry=%.3f", Seconds(m_Enter, swap), Seconds(swap, frame));
        std::printf("\n");
        std::fflush(stdout);
    }

    Marks* m_Marks;
    const Screen m_Screen = ScreenAsked();
    State m_State = kWaitMenu;
    size_t m_Start = 0;
    bool m_Holding = false, m_Left = false, m_Back = false, m_TipsKey = false, m_Entered = false, m_PeakReset = false;
    Clock::time_point m_Since, m_Click, m_Enter, m_IdleStart;
    double m_IdleFrom = -1;
    u32 m_IdleFrames = 0;
};

void DriveBody() {
    LumLauncherMain();
    Vek::Root* root = Vek::Root::Get();
    auto* marks = new Marks();
    root->InsertObject(marks, Vek::kRootLogOutputs, 1);
    // First in the frame: a key it presses reaches the launcher's update.
    root->InsertObject(new Driver(marks), Vek::kRootUpdate, 0);
}

// ---- the tool, outside the program --------------------------------------

pid_t Launch(const fs::path& program, const fs::path& home, bool drive) {
    const std::string out = (home / "stdout.txt").string();
    const pid_t pid = fork();
    if (pid != 0) return pid;
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", home.c_str(), 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    // No tutorial window holds the level's keys or draws over it.
    setenv("KRY_DEV_TUTORIALS", "0", 1);
    // Setting out leads to the crosscut screen.
    if (ScreenAsked() == Screen::kCrosscut) setenv("KRY_DEV_CROSSCUT", "1", 1);
    if (std::getenv(kWindow)) {
        unsetenv("SDL_VIDEODRIVER");
    } else {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        unsetenv("DISPLAY");
    }
    unsetenv("WAYLAND_DISPLAY");
    const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd >= 0) {
        dup2(fd, 1);
        dup2(fd, 2);
        close(fd);
    }
    // The program in the mode asked for; a program started by the tool is
    // never the tool again.
    setenv(kChildMarker, "1", 1);
    execl(program.c_str(), program.c_str(), drive ? "--drive" : "--program", static_cast<char*>(nullptr));
    _exit(127);
}

// One run in a folder of its own; the GAMESTART lines it printed.
std::vector<std::string> RunOnce(const fs::path& self, const fs::path& packages) {
    std::vector<std::string> lines;
    char pattern[] = "/tmp/game_start_bench.XXXXXX";
    if (!mkdtemp(pattern)) return lines;
    const fs::path dir = pattern, home = dir / "home", bin = dir / "bin";
    std::error_code ec;
    fs::create_directories(home, ec);
    fs::create_directories(bin, ec);
    const fs::path program = bin / "kryvane";
    fs::copy_file(self, program, ec);
    for (const auto& e : fs::directory_iterator(packages, ec))
        if (e.path().extension() == ".pac") fs::create_symlink(fs::absolute(e.path()), bin / e.path().filename(), ec);
    std::ofstream(bin / "nofeedback.txt").flush();
    // The first start stops at the language window, asked once per profile.
    pid_t first = Launch(program, home, false);
    const auto askEnd = Clock::now() + std::chrono::seconds(60);
    while (Clock::now() < askEnd && Alive(first) &&
           ProgramLog(home).find("select_language.proto_frm") == std::string::npos)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Stop(first);
    // The settings are the user's, below the run's own config folder.
    const fs::path settings = home / ".config" / "Lumhaven_NOV47" / "registry.xml";
    if (!AnswerSupporterOffer(settings, "game_start_bench: the first start wrote no settings")) return lines;

    const pid_t pid = Launch(program, home, true);
    // The stand and the walk (or the fight) come on top of two starts.
    const char* span = std::getenv(kIdleSpan);
    const char* fight = std::getenv(kFightSpan);
    const char* session = std::getenv(kSessionMinutes);
    const auto end = Clock::now() + std::chrono::seconds(180 + 3 * (span ? std::max(0, std::atoi(span)) : 0) +
                                                         (fight ? std::max(0, std::atoi(fight)) : 0) +
                                                         70 * (session ? std::max(0, std::atoi(session)) : 0));
    while (Clock::now() < end && Alive(pid)) std::this_thread::sleep_for(std::chrono::milliseconds(200));
    if (Alive(pid)) {
        std::fprintf(stderr, "game_start_bench: the run did not finish; its log is in %s\n", home.c_str());
        Stop(pid);
    }
    const std::string out = ReadAll(home / "stdout.txt");
    for (const char* tag : {"GAMESTART ", "GAMEIDLE ", "GAMEWALK ", "GAMECARDS ", "GAMETOWN ", "GAMECROSSCUT ",
                            "GAMEFIGHT ", "GAMESESSION "})
        for (size_t at = out.find(tag); at != std::string::npos; at = out.find(tag, at + 1))
            lines.push_back(out.substr(at, out.find('\n', at) - at));
    if (lines.size() < 2)
        std::fprintf(stderr, "game_start_bench: see %s\n", (home / "stdout.txt").c_str());
    else
        fs::remove_all(dir, ec);
    return lines;
}

// The fight's mage, his bar and the monsters around him, where the
// environment does not set them: the attack spells of his class (fire and
// ice bolt, cold nova, lightning, frozen spear, ice blast, meteor), at a
// hero level that can use them all; a hundred monsters of the kinds the
// busy walk meets; the first game's levels of one seed.
void SetFightDefaults() {
    static const u16 kKinds[] = {402, 402, 405, 405, 203, 203, 303, 303, 503, 503, 403, 404,
                                 401, 401, 401, 401, 402, 405, 502, 502, 209, 121, 103, 105};
    std::string monsters;
    for (size_t i = 0; i < 100; ++i)
        monsters += (i ? "," : "") + std::to_string(kKinds[i % (sizeof kKinds / sizeof *kKinds)]);
    setenv("KRY_DEV_CLASS", "2", 0);
    setenv("KRY_DEV_CARDS", "33,40,47,44,28,75,42", 0);
    setenv("KRY_DEV_HERO_LEVEL", "25", 0);
    setenv("KRY_DEV_MANA", "999", 0);
    setenv("KRY_DEV_HEALTH", "999", 0);
    setenv("KRY_DEV_MONSTERS", monsters.c_str(), 0);
    // The same level from run to run.
    setenv("KRY_DEV_SEED", "7", 0);
}

}  // namespace

int main(int argc, char** argv) {
    const bool drive = argc > 1 && std::strcmp(argv[1], "--drive") == 0;
    if (drive || std::getenv(kChildMarker)) {
        // The program as the tool started it: with the driver, or plain.
        SetProcessArguments(1, argv);
        KryInstallGameLibraries();
        // The driven starts go from the pedestal straight into the level (the
        // editor's "Skip to Dungeon"), past the character select screen.
        if (drive) KryvaneGame::s_SkipToDungeon = true;
        if (LumPreInit()) return -1;
        return Vek::AppMain(drive ? &DriveBody : &LumLauncherMain);
    }
    int runs = 3;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--window") == 0) setenv(kWindow, "1", 1);
        else if (std::strcmp(argv[i], "--select") == 0)
            setenv(kSelect, "1", 1);
    const char* mode = std::getenv(kWindow) ? "in a window" : "offscreen";
    if (std::getenv(kWindow) && !std::getenv("DISPLAY")) {
        std::fprintf(stderr, "game_start_bench: --window needs DISPLAY to name an X server\n");
        return 1;
    }
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0) runs = std::max(1, std::atoi(argv[i + 1]));
        // The programs the tool starts read it from their environment.
        if (std::strcmp(argv[i], "--idle") == 0) setenv(kIdleSpan, argv[i + 1], 1);
        if (std::strcmp(argv[i], "--session") == 0) setenv(kSessionMinutes, argv[i + 1], 1);
        if (std::strcmp(argv[i], "--fight") == 0) {
            if (std::atoi(argv[i + 1]) < 1) {
                std::fprintf(stderr, "game_start_bench: --fight is a count of seconds\n");
                return 1;
            }
            setenv(kFightSpan, argv[i + 1], 1);
            SetFightDefaults();
        }
        if (std::strcmp(argv[i], "--screen") == 0) {
            if (std::strcmp(argv[i + 1], "town") != 0 && std::strcmp(argv[i + 1], "crosscut") != 0) {
                std::fprintf(stderr, "game_start_bench: --screen is town or crosscut\n");
                return 1;
            }
            setenv(kScreen, argv[i + 1], 1);
        }
    }
    const fs::path self = fs::canonical("/proc/self/exe");
    const fs::path packages = fs::path(VEK_PROGRAM_FOLDER);
    std::printf("game_start_bench: pedestal's second click to the game's first drawn frame (%s)\n", mode);
    std::printf("  start 1 plays the intro film (a fresh profile), start 2 comes back from the game without it\n");
    for (int run = 0; run < runs; ++run)
        for (const std::string& line : RunOnce(self, packages)) std::printf("  run %d: %s\n", run + 1, line.c_str());
    return 0;
}
