// The crosscut screen between the levels: entering a level of the open game
// (and nothing else), closing a finished game by the way down, the way back
// up, the scroll position told to the progress bar, the pages' geometry, the
// tooltips' texts and timing, the reflected values, and a page drawn from
// the built packages on the OpenGL device.

#include "engine/animation/hier_instance.h"
#include "engine/core/object/property.h"
#include "engine/core/root/root.h"
#include "engine/gui/base/gui_drawer.h"
#include "engine/gui/base/tooltip.h"
#include "engine/gui/base/tooltip_system.h"
#include "engine/gui/gui_drawer_setter_widget.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_progressbar.h"
#include "engine/gui/gui_slider.h"
#include "engine/gui/gui_sprite_widget.h"
#include "engine/gui/gui_text_widget.h"
#include "engine/platform/media/audio_device.h"
#include "engine/platform/media/sound.h"
#include "engine/platform/media/sound_manager.h"
#include "game/app/character/kry_character.h"
#include "game/app/character/kry_character_run.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/levels/kry_flexi_game.h"
#include "game/app/levels/kry_flexi_level.h"
#include "game/app/levels/kry_level_entry_hooks.h"
#include "game/creatures/movers/appear_movers.h"
#include "game/gui/kry_gui_install.h"
#include "game/gui/look/kry_break_widget.h"
#include "game/gui/look/kry_gui_drawer.h"
#include "game/gui/look/kry_laughter_obj.h"
#include "game/gui/npc/kry_cc_level_fx_instance.h"
#include "game/gui/widgets/kry_chalice_tooltip.h"
#include "game/gui/widgets/kry_gui_game_progress_bar.h"
#include "game/hud/kry_gui_layer.h"
#include "game/hud/kry_hud_windows.h"
#include "game/hud/kry_outro.h"
#include "game/screens/kry_crosscut_screen.h"
#include "game/screens/kry_flexi_frame.h"
#include "game/screens/kry_game_close_confirm.h"
#include "game/screens/kry_summary_background.h"
#include "game/screens/kry_summary_frame.h"
#include "game/screens/kry_summary_res_dlg.h"
#include "launcher/core/lum_achiev_manager.h"
#include "launcher/core/lum_app.h"
#include "launcher/core/lum_avatar_manager.h"
#include "launcher/core/lum_front_end.h"
#include "launcher/core/lum_gui_drawer.h"
#include "launcher/core/lum_movie_player.h"
#include "launcher/menu/lum_avatar_widget.h"
#include "launcher/menu/lum_window_avatar_unlock.h"
#include "tests/engine/platform/store_fixture.h"
#include "tests/game/app/game_fixture.h"
#include "tests/game/app/game_tables_fixture.h"
#include "tests/game/hud/hud_fixture.h"
#include "tests/game/screens/crosscut_fixture.h"
#include "tests/game/screens/frame_files.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using VekTest::LogCapture;
using S = KryCrosscutScreen;

// Adds the helpers for the tests of the screen's logic: a game of a chosen size, a shown and idle
// screen, a made-up click and a driver that plays the darkness and the summary to their end. They
// write members directly, so a test starts from an exact state without waiting for fades or for
// the hero's walk.
class CrosscutTest : public KryTest::CrosscutFixture {
protected:
    // The open game made of n levels of one mod each, its first open and current.
    void Levels(u32 n) {
        // Clearing first lets a test call this again and again on the same open game; the loops
        // over cases rely on it to undo the previous case. The levels are named by their index.
        Open()->ClearLevels();
        for (u32 i = 0; i < n; ++i) {
            Vek::RefPtr<KryFlexiLevel> level(new KryFlexiLevel(VekString(std::to_string(i).c_str())));
            level->m_ModLength = 1;
            Open()->InsertObject(level.Get(), VEK_GROUP_DEFAULT, 0);
        }
        // m_LevelsOpen counts the open levels from the first, and one more than the level count
        // means that the game is completed: with three levels, 1 is a fresh game and 4 a finished
        // one. A finished game already visited holds the negative number, such as -6 for five
        // levels.
        Open()->m_LevelsOpen = 1;
        m_Hero->SetCurrentLevel(LevelOf(0));
    }
    // The index must be below the count last given to Levels, and the pointer is good only until
    // the levels are cleared again.
    KryFlexiLevel* LevelOf(u32 i) const { return Open()->GetLevels()[i]; }
    // Shown and faded in, the hero at his place: input is taken.
    void ShowIdle() {
        // The view is written after Show, so it replaces whatever view Show has chosen. In the
        // other order Show could leave the screen in a view in which a click is not taken.
        m_Screen->Show(true);
        m_Screen->m_LevelView = S::kViewIdle;
    }
    // A left click of this frame over the level's chamber (as the drawing
    // found it hovered), and one update.
    void ClickOn(KryFlexiLevel* hovered) {
        // No drawing runs in these tests, so the hovered chamber is put in by hand. The input
        // block is lifted because an earlier update may have taken the frame's input. The key is
        // cleared after the one update, otherwise the next update would see a second press.
        m_Screen->m_HoveredLevel.Reset(hovered);
        Vek::InputState& input = Vek::Root::Get()->GetInput();
        input.m_InputBlocked = 0;
        input.m_Keys[Vek::VK_LBUTTON] = Vek::kKeyPressed | Vek::kKeyDown;
        m_Screen->Update(0.05f);
        input.m_Keys[Vek::VK_LBUTTON] = 0;
    }
    // The darkness behind the close question updated until it is gone; false
    // when it lasts longer than the frames.
    // A summary that comes is answered "ok" each frame until it has closed
    // (on its to-do page "stay").
    static bool Settle(int frames = 200) {
        // Each pass advances the darkness by 0.05 s and then the summary, so the default of 200
        // frames covers 10 s. Both are held by a RefPtr during their update, since either may be
        // removed from the HUD in the middle of it. A summary that is already disappearing is left
        // alone. Without any darkness the answer is true at once.
        for (int i = 0; i < frames; ++i) {
            Vek::RefPtr<KrySummaryBackgroundLayer> back(KrySummaryBackgroundLayer::Get());
            if (!back) return true;
            back->Update(0.05f);
            if (Vek::RefPtr<KrySummaryFrame> summary = KrySummaryFrame::Get();
                summary && summary->m_State != Vek::kFrameDisappearing) {
                // The summary is updated before it is answered, so its phase can move on first. An
                // ok sent during the opening pause has no effect, which is why it is sent again in
                // each frame.
                summary->UpdateAt(0.05f, 0, 0, 0);
                // On the to-do page: stay on the crosscut.
                Vek::GUINotifyEvent ok(
                    summary->m_Phase == KrySummaryFrame::kToDo ? KrySummaryFrame::kLeave : KrySummaryFrame::kOk,
                    nullptr);
                summary->OnEvent(ok);
            }
        }
        // Looks once more, because the darkness may have gone in the very last pass.
        return !KrySummaryBackgroundLayer::Get();
    }
    // Entering a level adds a transition object to the application, so their number tells whether
    // an entry has begun and whether it began twice.
    size_t Transitions() const { return InApp("KryDungeonCrosscutTransition").size(); }
    // Hands the event straight to the screen's handler, with no widget in between. For some events
    // the sender carries the data: kEnterLevel takes the level to enter from it, while the way
    // down works with a null sender too.
    static bool Send(S* screen, s32 id, Vek::Object* sender) {
        Vek::GUINotifyEvent event(id, sender);
        return screen->OnEvent(event);
    }
};

// Both clicks take the same path: the hovered level is set, Update reads the press, and the screen
// either starts the entry or takes the press as the start of a drag. The level chosen for entry
// has to be worked out before the first click, hence the explicit UpdateSelectedLevel.
TEST_F(CrosscutTest, AClickEntersTheOpenGamesChosenLevelAndNoOther) {
    Levels(3);
    ShowIdle();
    m_Screen->UpdateSelectedLevel();
    ASSERT_EQ(m_Screen->m_SelectedLevel.Get(), LevelOf(0));
    // A chamber not open yet: nothing starts, the press begins a drag.
    ASSERT_FALSE(LevelOf(1)->IsOpen());
    // Levels leaves m_LevelsOpen at 1, so of the three levels only the first is open and the
    // second has to be refused. The drag that begins instead is ended by hand afterwards, or the
    // second click would come in the middle of it.
    ClickOn(LevelOf(1));
    EXPECT_EQ(Transitions(), 0u);
    EXPECT_TRUE(m_Screen->m_Dragging);
    m_Screen->m_Dragging = false;
    // The open level chosen: the way into it begins.
    ClickOn(LevelOf(0));
    EXPECT_EQ(Transitions(), 1u);
    EXPECT_EQ(m_Screen->m_LevelView, S::kViewEntering);
    EXPECT_EQ(m_Hero->GetCurrentLevel(), LevelOf(0));
    EXPECT_EQ(m_Hero->m_LevelState, 1);
}

TEST_F(CrosscutTest, ALevelEnteredFromThePassedSideStandsTheHeroAtItsExit) {
    // The last field is the value expected in m_LevelState: 1 for the entrance, 2 for the exit, 4
    // for the portal. The exit needs both a passed level and the pointer over the right quarter,
    // so either of them alone gives 1. A portal that is shown wins over both, passed or not.
    struct Case {
        bool rightQuarter;
        bool passed;
        bool portal;
        u8 state;
    };
    Levels(3);
    // A level whose town portal was drawn is entered through the portal.
    for (const Case c : {Case{true, true, false, 2}, Case{false, true, false, 1}, Case{true, false, false, 1},
                         Case{true, true, true, 4}, Case{false, false, true, 4}}) {
        KryFlexiLevel* level = LevelOf(0);
        // A level is passed once the one after it is open. With two levels open and the second
        // current, level 0 is passed; with one open it is itself the current level and not passed.
        Open()->m_LevelsOpen = c.passed ? 2 : 1;
        m_Hero->SetCurrentLevel(LevelOf(c.passed ? 1 : 0));
        m_Screen->m_HoverRightQuarter = c.rightQuarter;
        m_Screen->m_PortalShown = c.portal;
        ASSERT_EQ(level->IsPassed(), c.passed);
        EXPECT_FALSE(Send(m_Screen.Get(), S::kEnterLevel, level));
        EXPECT_EQ(m_Hero->m_LevelState, c.state) << c.rightQuarter << c.passed << c.portal;
        // The transition is taken out after each case, so the next event finds none under way. The
        // count of 0 at the end of the test depends on this too.
        for (Vek::Object* o : InApp("KryDungeonCrosscutTransition")) m_App->RemoveObject(o, VEK_GROUP_MULTIPLE);
    }
    // An event without its level starts nothing.
    LogCapture log;
    // The level comes from the event's sender, so a null sender is an entry without a level. The
    // screen logs it and returns before it makes a transition.
    EXPECT_FALSE(Send(m_Screen.Get(), S::kEnterLevel, nullptr));
    EXPECT_TRUE(log.Contains("Confirm start game: level is null"));
    EXPECT_EQ(Transitions(), 0u);
}

// An open quest game's page has its way down: at quest level 1 usable once
// the quest is done; a mastering quest's closes it while it is not done.
TEST_F(CrosscutTest, AnOpenQuestsWayDownFollowsItsLevelAndWhetherItIsDone) {
    // A quest of level 1 keeps the same label and event whether done or not, and being done only
    // unlocks the button. The unfinished quest of level 2 has an enabled button too, but it sends
    // kCloseGame, the event that asks before giving up a game, where a finished one sends
    // kGoDownQuest.
    struct Case {
        u8 level;
        bool completed, enabled;
        s32 event;
        const char* label;
    };
    for (const Case& c : {Case{1, false, false, S::kGoDownQuest, "cc_go_down_quest_2"},
                          Case{1, true, true, S::kGoDownQuest, "cc_go_down_quest_2"},
                          Case{2, false, true, S::kCloseGame, "cc_go_down_quest_close"},
                          Case{3, true, true, S::kGoDownQuest, "cc_go_down_quest_complete"}}) {
        // The trace number joins the quest level and the completed flag: 11 is a completed quest
        // of level 1, 20 an open one of level 2.
        SCOPED_TRACE(c.level * 10 + c.completed);
        Levels(1);
        KryFlexiGame* quest = Open();
        quest->SetTileset(2);
        quest->SetQuestLevel(c.level);
        // The quest has a single level, so 2 means completed and 1 means still open. This has to
        // be set before Rebuild, which lays out the button from the game's state, and the button
        // has to be fetched after it, because an earlier pointer may belong to the previous
        // layout.
        quest->m_LevelsOpen = s8(c.completed ? 2 : 1);
        m_Screen->Rebuild();
        Vek::GUIButton* down = m_Screen->m_GoDownButton.Get();
        ASSERT_TRUE(down);
        EXPECT_EQ(down->m_Enabled, c.enabled);
        EXPECT_EQ(down->m_EventID, c.event);
        EXPECT_STREQ(down->GetLabel().c_str(), c.label);
        // The button is at least 360 wide whatever its label, so this holds for each of the cases.
        EXPECT_GE(down->m_Size.m_X, 360.0f);
    }
}

TEST_F(CrosscutTest, TheCompletedHellQuestsWayDownShowsTheOutroOnceThenTheSummary) {
    // Two conditions must hold for the outro: the quest is the one of tileset 2 and it is
    // completed. Each of the other two cases drops one of them, and there the darkness has to come
    // at once instead.
    struct Case {
        s32 tileset;
        bool completed, outro;
    };
    for (const Case& c : {Case{2, true, true}, Case{1, true, false}, Case{2, false, false}}) {
        SCOPED_TRACE(c.tileset * 10 + c.completed);
        Levels(3);
        KryFlexiGame* quest = Open();
        quest->SetTileset(c.tileset);
        quest->SetQuestLevel(1);
        quest->m_LevelsOpen = s8(c.completed ? quest->GetLevelCount() + 1 : 1);
        // m_OutroLevel notes for which quest level the outro has been started. It is cleared here
        // so that each case could play it, and it has to read 1 as soon as the outro begins. That
        // note is what lets the second way down go past the outro to the summary.
        m_Screen->m_OutroLevel[0] = 0;
        Send(m_Screen.Get(), S::kGoDown, nullptr);
        // A weak pointer, because the test has to see the outro being destroyed. A strong one kept
        // here would hold it alive and the check further down could not succeed.
        Vek::WeakPtr<KryOutro> outro(KryOutro::Get());
        EXPECT_EQ(outro.Get() != nullptr, c.outro);
        EXPECT_EQ(KrySummaryBackgroundLayer::Get() == nullptr, c.outro) << "the outro comes first";
        if (Vek::RefPtr<KryOutro> playing = outro.Get()) {
            EXPECT_EQ(m_Screen->m_OutroLevel[0], 1);
            // Marks the film as finished instead of playing it; the next update then ends the
            // outro. The strong reference is dropped straight after, since as long as it exists
            // the weak pointer cannot become null.
            playing->m_Player->m_Finished = true;
            playing->Update(0.05f);
            playing = nullptr;
            EXPECT_FALSE(outro.Get());
            EXPECT_TRUE(KrySummaryBackgroundLayer::Get()) << "its end takes the way down again: the summary";
        }
        // The cases leave different things open: a summary, a close question or only the darkness.
        // All of them are cleared from the application and the HUD, so the next case starts with
        // none and its check for the darkness means something.
        Settle();
        if (Vek::GUIFrame* ask = KryGameCloseConfirmFrame::Get()) m_Hud->RemoveObject(ask, VEK_GROUP_MULTIPLE);
        for (Vek::Object* back : InApp("KrySummaryBackgroundLayer")) m_App->RemoveObject(back, VEK_GROUP_MULTIPLE);
        if (KrySummaryBackgroundLayer* back = KrySummaryBackgroundLayer::Get())
            m_Hud->RemoveObject(back, VEK_GROUP_MULTIPLE);
    }
}

TEST_F(CrosscutTest, TheWayDownClosesAFinishedGameOnlyOnceItsPadlockIsGone) {
    Levels(3);
    // Unfinished: the way down is there but locked.
    m_Screen->Rebuild();
    ASSERT_TRUE(m_Screen->m_GoDownButton);
    EXPECT_FALSE(m_Screen->m_GoDownButton->m_Enabled);
    EXPECT_EQ(m_Screen->m_GoDownButton->GetLabel(), "cc_go_down_no_ico");
    // The last level passed: the game is completed and the way down opens.
    KryFlexiGame* first = Open();
    // The game has three levels, so this stores 4, the value at which IsCompleted holds.
    first->m_LevelsOpen = s8(first->GetLevelCount() + 1);
    ASSERT_TRUE(first->IsCompleted());
    m_Screen->Rebuild();
    ASSERT_TRUE(m_Screen->m_GoDownButton);
    EXPECT_TRUE(m_Screen->m_GoDownButton->m_Enabled);
    EXPECT_EQ(m_Screen->m_GoDownButton->GetLabel(), "cc_go_down");
    // While a padlock lies on it, the way down is refused.
    Vek::RefPtr<Vek::GUIWidget> lock(new Vek::GUIWidget("icon"));
    // A plain widget in m_BreakWidget is enough to lock the way down; it does not have to be the
    // real padlock. The event is taken but the same game stays open, and clearing the member lifts
    // the lock.
    m_Screen->m_BreakWidget = lock.Get();
    EXPECT_FALSE(Send(m_Screen.Get(), S::kGoDown, m_Screen->m_GoDownButton.Get()));
    EXPECT_EQ(Open(), first);
    m_Screen->m_BreakWidget = nullptr;
    // Then the game closes and the next one is laid out and shown.
    EXPECT_FALSE(Send(m_Screen.Get(), S::kGoDown, m_Screen->m_GoDownButton.Get()));
    EXPECT_FALSE(KryGameCloseConfirmFrame::Get()) << "a clean-swept game is not asked about";
    // The way down first brings the darkness and the summary. Settle answers the summary, and it
    // is the summary's close that closes the game and begins the next one, so the checks below are
    // good only after it.
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(first->IsClosed());
    ASSERT_NE(Open(), first);
    EXPECT_GT(Open()->GetLevelCount(), 0u);
    EXPECT_EQ(m_Hero->GetGameCount(), 2u);
    // Page 0 is the strip at the top and page 1 the first game, so the game that follows it is
    // page 2.
    EXPECT_EQ(m_Screen->GetPageOfGame(Open()), 2);
    EXPECT_EQ(m_Screen->m_LevelView, S::kViewClosing);
}

TEST_F(CrosscutTest, AGameCompletedLocksTheWayDownUntilItsPadlockHasBroken) {
    Levels(3);
    m_Screen->Rebuild();
    KryFlexiGame* first = Open();
    first->m_LevelsOpen = s8(first->GetLevelCount() + 1);
    ASSERT_TRUE(KryGetCharacterRunHooks().m_CrosscutGameCompleted);
    // Calls the hook that tells the screen of a completed game. It lays the padlock on the way
    // down before the player comes back, so there is no moment in which the button could be used
    // without it.
    KryGetCharacterRunHooks().m_CrosscutGameCompleted();
    auto* lock = Vek::VekCast<KryBreakWidget>(m_Screen->m_BreakWidget.Get());
    ASSERT_TRUE(lock) << "the padlock lies on the way down";
    EXPECT_EQ(lock->m_SpriteId, 555u) << "the sheet's padlock";
    EXPECT_EQ(lock->m_GlowSprite, 171u);
    EXPECT_EQ(lock->GetTexture(), m_Screen->m_GuiTexture.Get());
    EXPECT_FALSE(Send(m_Screen.Get(), S::kGoDown, m_Screen->m_GoDownButton.Get()));
    EXPECT_EQ(Open(), first) << "refused while locked";
    // Shown after the level, the screen breaks it.
    ShowIdle();
    // The first update of the idle screen starts the breaking on the same widget that was laid
    // there, rather than on a new one. The loop then allows 80 frames, or 4 s, for it to finish
    // and take itself out of m_BreakWidget.
    m_Screen->Update(0.05f);
    ASSERT_EQ(m_Screen->m_BreakWidget.Get(), lock);
    EXPECT_TRUE(lock->IsBreaking());
    for (int i = 0; i < 80 && m_Screen->m_BreakWidget.Get(); ++i) m_Screen->Update(0.05f);
    EXPECT_FALSE(m_Screen->m_BreakWidget.Get()) << "gone once broken";
    EXPECT_FALSE(Send(m_Screen.Get(), S::kGoDown, m_Screen->m_GoDownButton.Get()));
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(first->IsClosed());
}

// Back from a finished quest the padlock breaks, the picture rises, the way
// back to the town is taken and the town cheers the quest, once; nothing
// answers the player meanwhile. In hell the fires go out with the boss.
TEST_F(CrosscutTest, AFinishedQuestsReturnBreaksThePadlockRisesAndTheTownCheersIt) {
    // Static because the hook is a plain function pointer: a lambda that captures could not be
    // stored in it, so the list has to be reachable without a capture. It is cleared for each
    // tileset.
    static std::vector<u8> cheered;
    // Keeps the town's hook while it lives and puts it back when it goes. Doing this in a
    // destructor covers an ASSERT that leaves the test early; otherwise later tests would still
    // call the lambda of this one.
    struct Hook {
        void (*m_Kept)(u8) = KryGetGameHooks().m_TownCelebrateQuest;
        Hook() {
            KryGetGameHooks().m_TownCelebrateQuest = [](u8 tileset) { cheered.push_back(tileset); };
        }
        ~Hook() { KryGetGameHooks().m_TownCelebrateQuest = m_Kept; }
    } hook;
    for (s32 tileset : {0, 2}) {
        SCOPED_TRACE(tileset);
        cheered.clear();
        Levels(1);
        KryFlexiGame* quest = Open();
        quest->SetTileset(tileset);
        quest->SetQuestLevel(1);
        // One level and a count of 2 make the quest completed. The boss is marked as defeated as
        // well, and both are set before Rebuild and before the hook, which read the game's state.
        quest->m_LevelsOpen = 2;
        quest->SetQuestBossDefeated();
        m_Screen->Rebuild();
        ASSERT_TRUE(KryGetCharacterRunHooks().m_CrosscutGameCompleted);
        KryGetCharacterRunHooks().m_CrosscutGameCompleted();
        ASSERT_TRUE(m_Screen->m_BreakWidget.Get());
        ShowIdle();
        // OnReturnFromDungeon starts the sequence by setting its timer to 0; a negative timer
        // means that none is running. The loop below ends when the timer goes negative again, or
        // after 400 frames, 20 s.
        m_Screen->OnReturnFromDungeon();
        ASSERT_EQ(m_Screen->m_QuestCompletedTimer, 0.0f);
        Vek::InputState& input = Vek::Root::Get()->GetInput();
        f32 cheeredAt = -1;
        bool lockedWhileFiresBurn = true, blocked = true;
        for (int i = 0; i < 400 && m_Screen->m_QuestCompletedTimer >= 0; ++i) {
            // The block is lifted before each update, so finding it set afterwards proves that
            // this very update set it. The frame in which the sequence ends is left out, since by
            // then the player may be answered again.
            input.m_InputBlocked = 0;
            // The timer is read before the update, so the noted time is the start of the frame in
            // which something happened. The cheer can therefore be noted up to one step, 0.05 s,
            // early, which the limits below leave room for.
            const f32 u = m_Screen->m_QuestCompletedTimer;
            m_Screen->Update(0.05f);
            if (m_Screen->m_QuestCompletedTimer >= 0) blocked = blocked && input.m_InputBlocked;
            auto* lock = Vek::VekCast<KryBreakWidget>(m_Screen->m_BreakWidget.Get());
            // Notes whether the padlock was missing or breaking during the first two seconds. Only
            // hell's quest is held to it, as there the padlock waits until the fires are out.
            if (u < 2.0f && (!lock || lock->IsBreaking())) lockedWhileFiresBurn = false;
            if (cheeredAt < 0 && !cheered.empty()) cheeredAt = u;
        }
        EXPECT_LT(m_Screen->m_QuestCompletedTimer, 0.0f) << "over";
        EXPECT_TRUE(blocked);
        EXPECT_FALSE(m_Screen->m_BreakWidget.Get()) << "the padlock broke";
        EXPECT_EQ(cheered, std::vector<u8>{u8(tileset)});
        EXPECT_EQ(m_Screen->GetState(), S::kFadingOut) << "on the way to the town";
        // 255 stands for no quest waiting to be celebrated; the tileset has been used up by the
        // one cheer.
        EXPECT_EQ(m_Screen->m_PendingTileset, 255);
        if (tileset == 2) {
            EXPECT_TRUE(lockedWhileFiresBurn) << "the padlock waits for the fires";
            // Hell's cheer comes about two seconds later than the others, 3.65 against 1.7,
            // because the two seconds of the fires come before the padlock and the rise.
            EXPECT_GE(cheeredAt, 3.65f);
        } else {
            EXPECT_GE(cheeredAt, 1.7f);
        }
        // The way to the town was really begun, so its transition is removed and the screen hidden
        // before the next tileset starts over.
        for (Vek::Object* t : InApp("KryTownTownTransition")) m_App->RemoveObject(t, VEK_GROUP_MULTIPLE);
        m_Screen->Show(false);
    }
}

// How strongly hell burns: dying out in the second second of its quest's
// completion, then out for as long as its boss lies fallen.
TEST_F(CrosscutTest, HellsFiresDieWithItsQuestsCompletionAndStayOutOnceItsBossFell) {
    Levels(1);
    KryFlexiGame* hell = Open();
    hell->SetTileset(2);
    hell->SetQuestLevel(1);
    Vek::RefPtr<KryFlexiGame> ordinary(new KryFlexiGame(VekString("0_maze")));
    // The inputs are the completion's timer, the tileset being completed and the last game. While
    // hell's own completion runs, only the timer counts: full up to 1 s, half at 1.5 s, out after
    // 2 s, whatever the boss flag says. Otherwise a hell quest with a fallen boss gives 0, and an
    // ordinary game or none gives 1.
    struct Case {
        f32 timer;
        u8 pending;
        const KryFlexiGame* last;
        bool fallen;
        f32 k;
    };
    for (const Case& c :
         {Case{0.5f, 2, hell, true, 1.0f}, Case{1.5f, 2, hell, true, 0.5f}, Case{2.5f, 2, hell, false, 0.0f},
          Case{-1, 255, hell, true, 0.0f}, Case{-1, 255, hell, false, 1.0f}, Case{1.5f, 0, hell, false, 1.0f},
          Case{1.5f, 0, hell, true, 0.0f}, Case{-1, 255, ordinary.Get(), true, 1.0f},
          Case{-1, 255, nullptr, false, 1.0f}}) {
        SCOPED_TRACE(c.timer * 1000 + c.pending * 10 + c.fallen);
        // The flag is set on both games, so the case with the ordinary game shows that a fallen
        // boss puts the fires out only when the game is hell's quest.
        hell->m_Flags[0] = c.fallen;
        ordinary->m_Flags[0] = c.fallen;
        EXPECT_FLOAT_EQ(S::HellFireFade(c.timer, c.pending, c.last), c.k);
    }
    // A quest game whose boss fell in one of two levels is not hell's end.
    hell->m_Flags[0] = true;
    // Levels works on the open game, which is still the hell quest, and gives it two levels. A
    // quest has a single one, so the same game with the same flag no longer counts as the finished
    // quest.
    Levels(2);
    EXPECT_FLOAT_EQ(S::HellFireFade(-1, 255, hell), 1.0f);
}

TEST_F(CrosscutTest, TheCloseQuestionsAnswerClosesAbandonsOrCancels) {
    // The first two answers are given on an unfinished game, the others on a completed one.
    // Abandoning empties the game of its levels but adds no game; closing a completed one leaves
    // its levels and adds the next game; cancelling does neither.
    struct Case {
        bool completed;
        s32 command;
        bool closedAsFinished;
        bool abandoned;
    };
    // The close last: it moves on to the next game.
    for (const Case c : {Case{false, KryGameCloseConfirmFrame::kAbandon, false, true},
                         Case{false, KryGameCloseConfirmFrame::kCancel, false, false},
                         Case{true, KryGameCloseConfirmFrame::kCancel, false, false},
                         Case{true, KryGameCloseConfirmFrame::kCloseCompleted, true, false}}) {
        Levels(3);
        KryFlexiGame* game = Open();
        if (c.completed) game->m_LevelsOpen = s8(game->GetLevelCount() + 1);
        // A level still to be swept clean: the player is asked.
        LevelOf(1)->m_Alloc = std::make_unique<KryLevelAlloc>();
        // A counter above 0 marks a level with something left to sweep. Without it the completed
        // game would go straight to the summary and no question would appear. A level has no
        // m_Alloc until one is made for it, so it is created first.
        LevelOf(1)->m_Alloc->m_CleanSweepCounter = 1;
        m_Screen->Rebuild();
        // A completed game is asked about from the way down and an unfinished one from the close
        // event. Both lead to the same question frame, so one set of checks serves for both.
        EXPECT_FALSE(Send(m_Screen.Get(), c.completed ? S::kGoDown : S::kCloseGame, nullptr));
        Vek::RefPtr<KryGameCloseConfirmFrame> ask(KryGameCloseConfirmFrame::Get());
        ASSERT_TRUE(ask) << c.command;
        ASSERT_TRUE(KrySummaryBackgroundLayer::Get());
        EXPECT_EQ(ask->m_PadConfirms, c.completed) << "the pad confirms only a completed game without a corpse";
        EXPECT_EQ(KryHudWindows::Find(KryHudWindows::kGameCloseConfirm), ask.Get()) << "the HUD finds the question";
        // Asked once only.
        EXPECT_FALSE(Send(m_Screen.Get(), c.completed ? S::kGoDown : S::kCloseGame, nullptr));
        EXPECT_EQ(KryGameCloseConfirmFrame::Get(), ask.Get());
        Vek::GUINotifyEvent answer(c.command, nullptr);
        EXPECT_FALSE(ask->OnEvent(answer));
        // The question is taken out of the HUD and the reference dropped before Settle, so that
        // from here on only the darkness, and the summary if one comes, are left to play.
        m_Hud->RemoveObject(ask.Get(), VEK_GROUP_MULTIPLE);
        ask = nullptr;
        // 21 frames of 0.05 s are 1.05 s, just enough for the darkness to fade alone, so a summary
        // that came after abandon or cancel would make this fail. A real close gets 100 frames,
        // since the summary has to be played and answered.
        ASSERT_TRUE(Settle(c.closedAsFinished ? 100 : 21))
            << "the darkness fades in about a second unless the summary comes";
        if (c.closedAsFinished) EXPECT_TRUE(game->IsClosed());
        EXPECT_EQ(m_Hero->GetGameCount(), c.closedAsFinished ? 2u : 1u) << c.command;
        EXPECT_EQ(game->GetLevelCount() == 0, c.abandoned) << c.command;
    }
}

TEST_F(CrosscutTest, TheSummaryCountsTheGamesLengthThenClosesItAndBeginsTheNext) {
    using F = KrySummaryFrame;
    Levels(3);
    KryFlexiGame* game = Open();
    game->m_LevelsOpen = s8(game->GetLevelCount() + 1);
    // The length that is paid for: with the multiplier of 10 set further down, 3 x 10 gives the 30
    // points that the rest of the test counts on.
    game->m_ModLength = 3;
    m_Screen->Rebuild();
    ASSERT_TRUE(LumIsSaveSystemEnabled());
    EXPECT_FALSE(Send(m_Screen.Get(), S::kGoDown, m_Screen->m_GoDownButton.Get()));
    Vek::RefPtr<KrySummaryBackgroundLayer> back(KrySummaryBackgroundLayer::Get());
    ASSERT_TRUE(back);
    // The way down brings only the darkness, and the summary is made by the darkness's own
    // updates. It gets up to 40 frames, 2 s; ten more updates then have to leave the same summary
    // in place.
    for (int i = 0; i < 40 && !F::Get(); ++i) back->Update(0.05f);
    Vek::RefPtr<F> summary(F::Get());
    ASSERT_TRUE(summary) << "the summary comes once the darkness has settled";
    for (int i = 0; i < 10; ++i) back->Update(0.05f);
    EXPECT_EQ(F::Get(), summary.Get()) << "and only once";
    EXPECT_FALSE(LumIsSaveSystemEnabled()) << "no saving while it is open";
    // The multiplier and the badges are written directly, which leaves the length as the single
    // source of points. The frame is already open, so they have to be changed before its counting
    // starts.
    summary->m_LengthMultiplier = 10;
    // No badge: the hero died, a level waits for its clean sweep, a monster lives on.
    for (bool& badge : summary->m_Badges) badge = false;
    summary->m_BadgeNumber = 0;
    const f32 opening = summary->m_Target;
    auto ok = [&] {
        Vek::GUINotifyEvent event(F::kOk, nullptr);
        summary->OnEvent(event);
    };
    // Closed during the pause, the length's points still count.
    EXPECT_EQ(summary->FinalScore(100), 130u);
    ok();
    EXPECT_EQ(summary->m_Phase, F::kPause) << "ok waits out the pause";
    std::vector<s32> phases;
    // Records a phase once each time it changes, up to 200 frames or 10 s. Comparing the whole
    // list shows that no phase was left out or entered twice.
    for (int i = 0; i < 200 && summary->m_Phase != F::kWaiting; ++i) {
        summary->UpdateAt(0.05f, 0, 0, 0);
        if (phases.empty() || phases.back() != summary->m_Phase) phases.push_back(summary->m_Phase);
    }
    EXPECT_EQ(phases, (std::vector<s32>{F::kPause, F::kCounting, F::kBadges, F::kAchievements, F::kWaiting}));
    // The target is raised by the points and the shown score runs after it, so the two must be
    // equal by the time the summary waits.
    EXPECT_FLOAT_EQ(summary->m_Target, opening + 30);
    EXPECT_FLOAT_EQ(summary->m_Shown, summary->m_Target) << "counted up to the length's points";
    EXPECT_FALSE(game->IsClosed());
    // The first ok after the count only turns the page. The game must still be open here, because
    // it is the choice on the to-do page that closes it.
    ok();
    EXPECT_EQ(summary->m_Phase, F::kToDo) << "ok turns to the town's to-do page";
    EXPECT_FALSE(game->IsClosed());
    // Despite its name kLeave is the answer that stays on the crosscut: it leaves the summary, not
    // the screen.
    Vek::GUINotifyEvent stay(F::kLeave, nullptr);
    summary->OnEvent(stay);
    EXPECT_TRUE(game->IsClosed());
    EXPECT_EQ(m_Hero->GetGameCount(), 2u);
    EXPECT_GT(Open()->GetLevelCount(), 0u) << "the next game begins";
    EXPECT_TRUE(LumIsSaveSystemEnabled());
    EXPECT_FALSE(back->m_Active) << "the darkness fades";
    // The summary is removed and both references are dropped first, so that Settle deals with the
    // darkness alone and nothing in the test holds it alive.
    m_Hud->RemoveObject(summary.Get(), VEK_GROUP_MULTIPLE);
    summary = nullptr;
    back = nullptr;
    EXPECT_TRUE(Settle());
}

// The to-do page's way to the town leads up to the town, and the next game
// is planned once the player comes back to the crosscut (the game-length
// frame does not stand over the town); staying there plans it at once.
TEST_F(CrosscutTest, TheToDoPagesWayToTheTownLeadsThereAndLeavesTheNextGamesPlanForTheCrosscut) {
    using F = KrySummaryFrame;
    for (const bool toTown : {false, true}) {
        SCOPED_TRACE(toTown ? "to the town" : "stay");
        Levels(3);
        Open()->m_LevelsOpen = s8(Open()->GetLevelCount() + 1);
        ShowIdle();
        // The summary is put into the HUD directly, without the darkness that normally brings it.
        // Only its answers matter here, and both choices start from the same page.
        Vek::RefPtr<F> summary(new F("Summary Frame"));
        m_Hud->InsertObject(summary.Get(), 0, 0);
        for (int i = 0; i < 200 && summary->m_Phase != F::kWaiting; ++i) summary->UpdateAt(0.05f, 0, 0, 0);
        Vek::GUINotifyEvent ok(F::kOk, nullptr), stay(F::kLeave, nullptr);
        summary->OnEvent(ok);
        summary->UpdateAt(0.05f, 0, 0, 0);
        ASSERT_EQ(summary->m_Phase, F::kToDo);
        // On the to-do page ok leads to the town and kLeave stays. Staying has to open the frame
        // that plans the next game at once; going to the town has to leave it closed until the
        // screen is shown again.
        summary->OnEvent(toTown ? ok : stay);
        EXPECT_EQ(InApp("KryTownTownTransition").size(), toTown ? 1u : 0u);
        EXPECT_TRUE(InApp("KryMenuSelectTransition").empty()) << "not the select screen";
        EXPECT_EQ(KryFlexiFrame::Get() != nullptr, !toTown);
        // Back from the town, the screen plans it.
        if (toTown) m_Screen->Show(true);
        EXPECT_TRUE(KryFlexiFrame::Get());
        // The planning frame, the summary, the transition and the darkness are all removed, or the
        // second pass would find the frame of the first and its check would say nothing.
        if (KryFlexiFrame* flexi = KryFlexiFrame::Get()) m_Hud->RemoveObject(flexi, VEK_GROUP_MULTIPLE);
        m_Hud->RemoveObject(summary.Get(), VEK_GROUP_MULTIPLE);
        for (Vek::Object* o : InApp("KryTownTownTransition")) m_App->RemoveObject(o, VEK_GROUP_MULTIPLE);
        for (Vek::Object* back : InApp("KrySummaryBackgroundLayer")) m_App->RemoveObject(back, VEK_GROUP_MULTIPLE);
    }
}

// The summary of the open game, made of three levels of the length in all.
class SummaryTest : public CrosscutTest {
protected:
    SummaryTest() {
        // Small round values that keep the points easy to check. At length 3 the length gives 3 x
        // 10 = 30 points, a badge 3 x 100 = 300 and an achievement a flat 50. The lengths run from
        // 3 to 9.
        m_Game->m_GlobalsTable = Vek::RefPtr<Vek::DataMatrix>(
            VekTest::MakeTable("name;Value;\r\ng_game_mod_min;3;\r\ng_game_mod_max;9;\r\nmod_score_multiplier;10;\r\n"
                               "badge_score_base;100;\r\nachiev_score_base;50;\r\n"));
        m_Achievements = new LumAchievManager;
        m_Achievements->ResizeRecords(LumAchievManager::kAchievementCount);
        m_Avatars = new LumAvatarManager;
    }
    // The body runs before the members are destroyed, so the summary leaves the HUD while the
    // achievement and avatar managers still exist. The game gives up the table made for these
    // tests as well.
    ~SummaryTest() override {
        if (m_Summary) m_Hud->RemoveObject(m_Summary.Get(), VEK_GROUP_MULTIPLE);
        m_Summary = nullptr;
        m_Game->m_GlobalsTable = nullptr;
    }
    // What happened in the run. The defaults describe a perfect one, which earns all three badges,
    // so a case names only what went wrong. The length defaults to the shortest allowed by the
    // table.
    struct Run {
        bool died = false;
        bool sweepPending = false;
        bool monsterLeft = false;
        u8 freeplay = 0;
        f32 length = 3;
    };
    // Sets up a completed game as the run describes it and puts its summary into the HUD. The
    // state has to be complete before the frame is made, since its badges and opening score are
    // already there when this returns.
    KrySummaryFrame* Open(const Run& run) {
        Levels(3);
        // This class's Open hides the one of the base fixture, so the open game has to be asked
        // for by its qualified name.
        KryFlexiGame* game = CrosscutTest::Open();
        game->m_LevelsOpen = s8(game->GetLevelCount() + 1);
        game->m_ModLength = run.length;
        game->m_FreeplayLevel = run.freeplay;
        m_Hero->m_DiedInThisGame = run.died;
        LevelOf(1)->m_Alloc = std::make_unique<KryLevelAlloc>();
        LevelOf(1)->m_Alloc->m_CleanSweepCounter = run.sweepPending ? 1 : 0;
        // One kind of monster left with a total of 2 is enough to lose the blade.
        if (run.monsterLeft) LevelOf(1)->m_Alloc->m_Monsters[7].m_Total = 2;
        m_Summary = new KrySummaryFrame("Summary Frame");
        m_Hud->InsertObject(m_Summary.Get(), 0, 0);
        return m_Summary.Get();
    }
    // Updated until it waits for the player; the phases passed.
    std::vector<s32> PlayToWaiting() {
        // At most 400 frames, 20 s. A phase is listed when it first shows after an update. When
        // the summary already waits, nothing is updated and the list is empty, so a loop over
        // cases can call this more than once.
        std::vector<s32> phases;
        for (int i = 0; i < 400 && m_Summary->m_Phase != KrySummaryFrame::kWaiting; ++i) {
            m_Summary->UpdateAt(0.05f, 0, 0, 0);
            if (phases.empty() || phases.back() != m_Summary->m_Phase) phases.push_back(m_Summary->m_Phase);
        }
        return phases;
    }
    // What ok does depends on the phase: it has no effect in the pause, ends the counting early,
    // and while the summary waits it unlocks a ripe avatar or turns to the to-do page.
    void Ok() {
        Vek::GUINotifyEvent event(KrySummaryFrame::kOk, nullptr);
        m_Summary->OnEvent(event);
    }
    u32 Level(u32 achievement) { return m_Achievements->GetRecord(achievement)->m_Level; }
    // A new avatar manager over avatars of tier n costing n x 100 (the
    // researched avatar 2 is of tier 3) and three ranks.
    void AvatarTiers(const char* ranks = "Xp;Sprite;\n0;0;\n100;1;\n300;2;\n") {
        // Writes the two tables and then makes a new manager, which reads them. The reference to
        // the old manager is dropped before the new one is created. Call it before Open, so that
        // the summary is built over the new manager; a new one also starts with nothing gathered
        // and nothing unlocked by an earlier case.
        std::string avatars = "Row;Score;Game;\n";
        for (int n = 1; n <= 253; ++n) avatars += std::to_string(n) + ";" + std::to_string(n * 100) + ";1;\n";
        AddFile("data\\launcher_avatars.csv", avatars);
        AddFile("data\\launcher_ranks.csv", ranks);
        m_Avatars = nullptr;
        m_Avatars = new LumAvatarManager;
    }
    // The summary's frame file with only the avatar group, placed as the
    // program's.
    void AvatarGroupFrame() {
        using KryTest::Child;
        // Builds the layout out of widgets and exports it to a file, so the summary loads it the
        // way it loads the real one. The names are what it looks the widgets up by. The offsets
        // add up: the holder lies at 5 + 150 = 155 and 10 + 345 = 355 from the frame's corner.
        // Call it before Open.
        Vek::RefPtr<Vek::GUIFrame> frame(new Vek::GUIFrame("summary_frame", 702, 880, 0));
        auto* group = Child<Vek::GUIWidget>(frame.Get(), "gr_avt", 5, 10);
        auto* holder = Child<Vek::GUIWidget>(group, "avt_holder", 150, 345);
        holder->SetSize(0, 0);
        holder->SetEventID(KrySummaryFrame::kAvatarTooltip);
        auto* bar = Child<Vek::GUIWidget>(group, "progBar", 445, 300);
        auto* next = Child<Vek::GUIWidget>(bar, "next_avatar", 100, 43);
        Child<Vek::GUISpriteWidget>(next, "spr_next_av");
        Child<Vek::GUISpriteWidget>(next, "spr_frame");
        Child<Vek::GUITextWidget>(bar, "lbl_to_next");
        Child<Vek::GUITextWidget>(bar, "lbl_next_avt_val");
        auto* look = Child<Vek::GUIDrawerSetterWidget>(bar, "next_avt_look");
        auto* research = Child<Vek::GUISlider>(look, "next_avt", 25, 182);
        // With a resolution of 100 the slider runs from 0 to 99, so a full bar reads 99 and not
        // 100.
        research->SetResolution(100);
        research->m_KnobSize = 0;
        research->m_FilterColor = Vek::Color(0xFF64C864u);
        AddFile("frames\\summary_frame.proto_frm", KryTest::Exported(frame.Get()));
    }
    // The profile's avatar score, which the summary raises while it counts.
    u32 Score() const { return m_Avatars->m_ExperiencePoints; }

    Vek::RefPtr<LumAchievManager> m_Achievements;
    Vek::RefPtr<LumAvatarManager> m_Avatars;
    Vek::RefPtr<KrySummaryFrame> m_Summary;
};

TEST_F(SummaryTest, BadgesAndTheirPointsFollowTheRun) {
    using F = KrySummaryFrame;
    // The points are those of the length plus those of the badges kept. A perfect run of length 3
    // gives 30 + 3 x 300 = 930, and losing one badge leaves 630. Length 5 with one badge lost
    // gives 50 + 2 x 500 = 1050, as a badge grows with the length.
    struct Case {
        Run run;
        bool heart, sweep, blade;
        u32 points;
    };
    // Length 3: 30 points, and 300 for each badge.
    for (const Case& c :
         {Case{{}, true, true, true, 930}, Case{{.died = true}, false, true, true, 630},
          Case{{.sweepPending = true}, true, false, true, 630}, Case{{.monsterLeft = true}, true, true, false, 630},
          Case{{.died = true, .sweepPending = true, .monsterLeft = true}, false, false, false, 30},
          Case{{.died = true, .length = 5}, false, true, true, 1050}}) {
        F* summary = Open(c.run);
        EXPECT_EQ(summary->m_Badges[F::kHeartOfIron], c.heart);
        EXPECT_EQ(summary->m_Badges[F::kCleanSweep], c.sweep);
        EXPECT_EQ(summary->m_Badges[F::kBlade], c.blade);
        const u32 opening = summary->m_OpeningScore;
        // Before a single point is counted, closing would already give the full amount; the same
        // sum is checked again after the count.
        EXPECT_EQ(summary->FinalScore(Score()), opening + c.points) << "closed at once, nothing is lost";
        const std::vector<s32> phases = PlayToWaiting();
        EXPECT_EQ(phases, (std::vector<s32>{F::kPause, F::kCounting, F::kBadges, F::kAchievements, F::kWaiting}));
        EXPECT_FLOAT_EQ(summary->m_Target, f32(opening + c.points));
        // The profile's score is still being raised when the waiting phase begins, so it gets 60
        // more frames, 3 s, to catch up.
        for (int i = 0; i < 60; ++i) summary->UpdateAt(0.05f, 0, 0, 0);
        EXPECT_EQ(Score(), opening + c.points) << "counted into the profile while it waits";
        // Once all points are in the profile, FinalScore has to return the score it is given. If
        // it added the run's points regardless, they would be paid twice.
        EXPECT_EQ(summary->FinalScore(Score()), opening + c.points) << "counted in full, nothing is added twice";
        m_Hud->RemoveObject(m_Summary.Get(), VEK_GROUP_MULTIPLE);
        m_Summary = nullptr;
    }
}

TEST_F(SummaryTest, NegativeBasesInTheGlobalsTakeNoPointsAway) {
    // Replaces the fixture's table before the summary is opened. Taken as they stand, the three
    // badges would cost 3 x 300 and the two achievements 2 x 50, so the 30 points of the length
    // would turn into a loss of 970. The expected gain of 30 shows that a negative base counts as
    // nothing.
    m_Game->m_GlobalsTable = Vek::RefPtr<Vek::DataMatrix>(VekTest::MakeTable(
        "name;Value;\r\nmod_score_multiplier;10;\r\nbadge_score_base;-100;\r\nachiev_score_base;-50;\r\n"));
    for (u32 i = 1; i <= 2; ++i) {
        m_Achievements->GetRecord(i)->m_Level = 1;
        m_Achievements->GetRecord(i)->m_GameValue = m_Game->GetAchievementValue();
        m_Hero->AddUnlockedAchievement(i, 1);
    }
    KrySummaryFrame* summary = Open({});
    // Makes sure that there are achievements whose negative base could do harm; with none the
    // check below would prove less.
    ASSERT_EQ(summary->m_RunAchievements.size(), 2u);
    EXPECT_EQ(summary->FinalScore(Score()), summary->m_OpeningScore + 30) << "the length's points alone";
}

TEST_F(SummaryTest, OkDuringTheCountCompletesEveryPointOnce) {
    using F = KrySummaryFrame;
    F* summary = Open({});
    const u32 opening = summary->m_OpeningScore;
    Ok();
    EXPECT_EQ(summary->m_Phase, F::kPause) << "ok waits out the pause";
    // Leaves the pause by time, with at most 30 frames or 1.5 s allowed, because an ok cannot
    // shorten it.
    for (int i = 0; i < 30 && summary->m_Phase == F::kPause; ++i) summary->UpdateAt(0.05f, 0, 0, 0);
    ASSERT_EQ(summary->m_Phase, F::kCounting);
    // An ok during the count jumps to its end: the badges and achievements are paid in the same
    // step and their phases are passed over. The shown score has to hold all 930 points at once.
    Ok();
    EXPECT_EQ(summary->m_Phase, F::kWaiting);
    EXPECT_FLOAT_EQ(summary->m_Shown, f32(opening + 930));
    // 1.5 is the progress of a stamp that is done, so no badge is left half stamped by the jump.
    for (f32 progress : summary->m_BadgeProgress) EXPECT_FLOAT_EQ(progress, 1.5f);
    // More frames after the jump must not count anything again.
    for (int i = 0; i < 20; ++i) summary->UpdateAt(0.05f, 0, 0, 0);
    EXPECT_EQ(summary->FinalScore(Score()), opening + 930);
}

TEST_F(SummaryTest, FreeplayAchievementsFollowDifficultyAndLengthAndNeverFall) {
    // Freeplay level n grants level n - 1, so freeplay 1 grants nothing and 4 grants level 3. At
    // length 7, past the middle but short of three quarters, only 28 is reached. Changed cards
    // together with healing cost 28 and 46, and a death costs 27 and 65.
    struct Case {
        Run run;
        bool cardsChanged, healed;
        // Levels of achievements 28, 46, 27 and 65.
        u32 levels[4];
    };
    // The lengths run from 3 to 9: the middle is 6, three quarters 7.5.
    for (const Case& c : {Case{{.freeplay = 1, .length = 9}, false, false, {0, 0, 0, 0}},
                          Case{{.freeplay = 2, .length = 9}, false, false, {1, 1, 1, 1}},
                          Case{{.freeplay = 3, .length = 9}, false, false, {2, 2, 2, 2}},
                          Case{{.freeplay = 4, .length = 9}, false, false, {3, 3, 3, 3}},
                          Case{{.freeplay = 2, .length = 5.98f}, false, false, {0, 0, 0, 0}},
                          Case{{.freeplay = 2, .length = 7}, false, false, {1, 0, 0, 0}},
                          Case{{.freeplay = 2, .length = 9}, true, true, {0, 0, 1, 1}},
                          Case{{.died = true, .freeplay = 2, .length = 9}, false, false, {1, 1, 0, 0}}}) {
        // Levels do not fall, so without the reset a case would keep what an earlier one had
        // reached. Both flags of the open game are written in each case for the same reason; Open
        // works on that very game, so they have to be set before it.
        m_Achievements->ResetAll();
        CrosscutTest::Open()->m_Flags[1] = c.cardsChanged;
        CrosscutTest::Open()->m_HealedFlag = c.healed;
        Open(c.run);
        // The same order as the levels in the cases.
        const u32 numbers[4] = {28, 46, 27, 65};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(Level(numbers[i]), c.levels[i])
                << "achievement " << numbers[i] << " freeplay " << int(c.run.freeplay) << " length " << c.run.length;
        m_Hud->RemoveObject(m_Summary.Get(), VEK_GROUP_MULTIPLE);
        m_Summary = nullptr;
    }
    // A profile that holds a higher level keeps it.
    m_Achievements->ResetAll();
    // The run would grant 28 only level 1, so the 3 already there must survive, while 46, which
    // starts at 0, still rises to 1.
    m_Achievements->GetRecord(28)->m_Level = 3;
    Open({.freeplay = 2, .length = 9});
    EXPECT_EQ(Level(28), 3u);
    EXPECT_EQ(Level(46), 1u);
}

TEST_F(SummaryTest, NineRunAchievementsStampSixAndCountNine) {
    using F = KrySummaryFrame;
    // Reached in this game (its number is what the launcher stamps on the record).
    const s32 game = m_Game->GetAchievementValue();
    // An achievement belongs to the run when the hero has it in his list and its record carries
    // this game's number. Nine of the ten fulfil both; the tenth carries the number of another
    // game. The eleventh, added below, has the number but is not in the hero's list.
    for (u32 i = 1; i <= 10; ++i) {
        m_Achievements->GetRecord(i)->m_Level = 1;
        m_Achievements->GetRecord(i)->m_GameValue = i == 10 ? game + 1 : game;
        m_Hero->AddUnlockedAchievement(i, 1);
    }
    // Reached in an earlier game of this profile: not this run's.
    m_Achievements->GetRecord(11)->m_Level = 2;
    m_Achievements->GetRecord(11)->m_GameValue = game;
    // All three badges are lost on purpose, so the points are the 30 of the length plus 9 x 50 for
    // the achievements, 480 in all.
    F* summary = Open({.died = true, .sweepPending = true, .monsterLeft = true});
    ASSERT_EQ(summary->m_RunAchievements.size(), 9u);
    EXPECT_EQ(summary->m_RunAchievements[0].m_Number, 1);
    const u32 opening = summary->m_OpeningScore;
    EXPECT_EQ(summary->FinalScore(Score()), opening + 30 + 9 * 50);
    PlayToWaiting();
    // The stamping stops at six, the places in the two rows, but all nine are paid. The plus sign
    // after them stands for the rest.
    EXPECT_EQ(summary->m_AchievementsStamped, 6);
    EXPECT_FLOAT_EQ(summary->m_Target, f32(opening + 30 + 9 * 50));
    EXPECT_EQ(summary->FinalScore(Score()), opening + 30 + 9 * 50);
}

// The first line of the tooltip started this frame; empty for none.
std::string TooltipTitle() {
    // Looks into the tooltip system instead of at the screen. It also returns an empty text when
    // the first line is not a text line. The request flag stays set until something clears it, so
    // each caller clears it before the update it wants to look at.
    Vek::TooltipSystem* tips = Vek::TooltipSystem::Get();
    if (!tips || !tips->m_Requested || !tips->m_Content || tips->m_Content->m_Lines.empty()) return {};
    auto* line = dynamic_cast<Vek::ToolTipText*>(tips->m_Content->m_Lines[0]);
    return line ? std::string(line->m_Text.c_str()) : std::string();
}

TEST_F(SummaryTest, StampedBadgesAndAchievementsAnswerThePointerWithTheirTexts) {
    using F = KrySummaryFrame;
    const s32 game = m_Game->GetAchievementValue();
    // Eight achievements fill the six places and leave two over, which is what makes the plus sign
    // answer the pointer.
    for (u32 i = 1; i <= 8; ++i) {
        m_Achievements->GetRecord(i)->m_Level = 1;
        m_Achievements->GetRecord(i)->m_GameValue = game;
        m_Hero->AddUnlockedAchievement(i, 1);
    }
    // Heart of iron and the blade; the clean sweep is pending.
    F* summary = Open({.sweepPending = true});
    ASSERT_EQ(summary->m_BadgeNumber, 2);
    Vek::Root* root = Vek::Root::Get();
    // The pointer counts only while it is inside the window; this is set back at the end.
    root->m_CursorInWindow = 1;
    auto text = [root](const char* key) { return std::string(root->GetString(VekString(key)).c_str()); };
    const f32 bx = f32(summary->m_BadgeRowX), by = summary->m_BadgeRowY;
    const f32 ax = f32(summary->m_AchievementRowX), w = f32(summary->m_AchievementRowWidth);
    // Positions are relative to the summary's frame. The badges stand 79 apart: 39 to the side of
    // the second one's centre is still inside it, 41 is not. The achievements stand 43 apart in
    // rows of three from y 708, so the third column of the second row is index 5.
    struct Case {
        f32 x, y;
        bool stamped;
        std::string title;
    };
    const Case cases[] = {
        {bx, by, false, ""},  // not stamped yet
        {bx, by, true, text("wnd_summary_heart_iron_title_ttip")},
        {bx + 79 + 39, by - 39, true, text("wnd_summary_blade_title_ttip")},  // the second slot's corner
        {bx + 79 + 41, by, true, ""},                                         // beside the row
        {ax + 43 * 2, 708 + 43, true, summary->m_RunAchievements[5].m_Title.c_str()},
        {ax + w, 750, true, summary->m_RunAchievements[6].m_Title.c_str()},  // the plus sign: the seventh
        {ax + 43 * 2, 708 + 43 * 2, true, ""},                               // no third row is drawn
    };
    for (const Case& c : cases) {
        // The first case is probed before anything has been stamped. From the second on the
        // summary is played to its end; for the later cases this returns at once, as it already
        // waits.
        if (c.stamped) PlayToWaiting();
        // The frame's position is added to get from the frame to the screen, and the sum is
        // rounded because the cursor is kept in whole pixels.
        root->GetInput().m_CursorX = s32(std::lround(c.x + summary->m_Position.m_X));
        root->GetInput().m_CursorY = s32(std::lround(c.y + summary->m_Position.m_Y));
        Vek::TooltipSystem::Get()->m_Requested = false;
        root->GetInput().m_InputBlocked = 0;  // as each frame begins
        summary->UpdateAt(0.01f, 0, 0, 0);
        EXPECT_EQ(TooltipTitle(), c.title) << "at " << c.x << " " << c.y;
    }
    // Where the darkness blocks the input nothing answers.
    root->GetInput().m_CursorX = s32(bx + summary->m_Position.m_X);
    root->GetInput().m_CursorY = s32(by + summary->m_Position.m_Y);
    Vek::TooltipSystem::Get()->m_Requested = false;
    // The same place as the first badge, which answered above, so the silence can come only from
    // the block.
    root->GetInput().BlockForFrame();
    summary->UpdateAt(0.01f, 0, 0, 0);
    EXPECT_EQ(TooltipTitle(), "");
    root->GetInput().m_InputBlocked = 0;
    root->m_CursorInWindow = 0;
}

TEST_F(SummaryTest, AnAchievementsTooltipEndsWithItsChalices) {
    // Achievement 1 has three levels and reached the second; achievement 2
    // has only its gold level.
    AddStrings("ach_01_1 = \"Bronze\"\nach_01_2 = \"Silver\"\nach_01_3 = \"Gold\"\nach_02_3 = \"Only\"\n");
    // The prefix that the strings above begin with. Which of the three strings exist tells how
    // many levels an achievement has, so the second one, with a single string, has to come out as
    // single.
    m_Achievements->m_KeyPrefix = "ach_";
    const s32 game = m_Game->GetAchievementValue();
    const u32 levels[] = {2, 3};
    for (u32 i = 1; i <= 2; ++i) {
        // The level on the profile's record and the one in the hero's list are set alike, as they
        // are when an achievement is reached.
        m_Achievements->GetRecord(i)->m_Level = levels[i - 1];
        m_Achievements->GetRecord(i)->m_GameValue = game;
        m_Hero->AddUnlockedAchievement(i, levels[i - 1]);
    }
    KrySummaryFrame* summary = Open({});
    PlayToWaiting();
    Vek::Root* root = Vek::Root::Get();
    root->m_CursorInWindow = 1;
    struct Case {
        s32 column, level;
        bool single;
    };
    for (const Case c : {Case{0, 2, false}, Case{1, 3, true}}) {
        // The first row of achievements lies at y 708, with 43 pixels from one column to the next.
        root->GetInput().m_CursorX = s32(summary->m_Position.m_X) + summary->m_AchievementRowX + 43 * c.column;
        root->GetInput().m_CursorY = s32(summary->m_Position.m_Y) + 708;
        Vek::TooltipSystem::Get()->m_Requested = false;
        root->GetInput().m_InputBlocked = 0;
        summary->UpdateAt(0.01f, 0, 0, 0);
        Vek::TooltipSystem* tips = Vek::TooltipSystem::Get();
        ASSERT_TRUE(tips->m_Requested && tips->m_Content && !tips->m_Content->m_Lines.empty());
        // The chalices are a line of their own at the end of the tooltip, so the last line has to
        // be of their class.
        auto* chalices = dynamic_cast<KryChaliceTooltipContainer*>(tips->m_Content->m_Lines.back());
        ASSERT_NE(chalices, nullptr) << "column " << c.column;
        EXPECT_EQ(chalices->m_Level, c.level);
        EXPECT_EQ(chalices->m_Single, c.single);
    }
    root->m_CursorInWindow = 0;
}

TEST_F(SummaryTest, ThePointsLoopSoundsWhileTheCountRunsAndNotWhileItWaitsAtAnAvatar) {
    using F = KrySummaryFrame;
    for (const bool avatarOnTheWay : {false, true}) {
        // With the avatar tiers loaded, the researched avatar costs 300 of the 930 points and
        // stops the count on its way. The first pass runs without them and counts to the end.
        if (avatarOnTheWay) AvatarTiers();
        if (m_Summary) m_Hud->RemoveObject(m_Summary.Get(), VEK_GROUP_MULTIPLE);
        F* summary = Open({});
        // The pause ends somewhere between 0.5 s and 1.1 s: the first step is still inside it, the
        // second leaves it, and the short third one is the first frame in which points flow.
        summary->UpdateAt(0.5f, 0, 0, 0);
        EXPECT_FALSE(summary->m_PointsLoopOn) << "silent in the pause";
        summary->UpdateAt(0.6f, 0, 0, 0);
        summary->UpdateAt(0.05f, 0, 0, 0);
        EXPECT_EQ(summary->m_Phase, F::kCounting);
        EXPECT_TRUE(summary->m_PointsLoopOn) << "the coins sound while the points flow";
        PlayToWaiting();
        // 80 more frames, 4 s, are enough for the points to run out or to reach the avatar. The
        // sound has to stop either way, although in the second case there are points left to
        // count.
        for (int i = 0; i < 80; ++i) summary->UpdateAt(0.05f, 0, 0, 0);
        EXPECT_EQ(summary->m_Ripe, avatarOnTheWay);
        EXPECT_FALSE(summary->m_PointsLoopOn) << (avatarOnTheWay ? "waiting at the avatar" : "all counted");
        Ok();
        if (!avatarOnTheWay) {
            summary->UpdateAt(0.05f, 0, 0, 0);
            EXPECT_EQ(summary->m_Phase, F::kToDo);
            EXPECT_FALSE(summary->m_PointsLoopOn);
        }
    }
    // In the second pass ok opened the unlock window, and that window belongs to the HUD, not to
    // the summary, so it has to be removed separately.
    if (Vek::RefPtr<Vek::GUIFrame> window = m_Summary->m_UnlockWindow.Get())
        m_Hud->RemoveObject(window.Get(), VEK_GROUP_MULTIPLE);
}

TEST_F(SummaryTest, ItsCloseCountsTheEarnedBadgesAndKeepsTheScoreInTheProfilesCounters) {
    // The three counters start at 0, 4 and the largest value an s32 can hold, so a single close
    // shows the first count, an ordinary increase and the upper end, where one more would
    // overflow.
    s32* counters = m_Achievements->m_Counters[0];
    counters[LumAchievManager::kCounterBadge1 + 1] = 4;
    counters[LumAchievManager::kCounterBadge1 + 2] = INT32_MAX;
    KrySummaryFrame* summary = Open({.sweepPending = false});
    ASSERT_EQ(summary->m_BadgeNumber, 3);
    PlayToWaiting();
    // A perfect run was played out, so all three badges are counted by this close, and the
    // gathered score is copied into its own counter.
    summary->Close(true);
    EXPECT_EQ(counters[LumAchievManager::kCounterBadge1], 1);
    EXPECT_EQ(counters[LumAchievManager::kCounterBadge1 + 1], 5);
    EXPECT_EQ(counters[LumAchievManager::kCounterBadge1 + 2], INT32_MAX) << "a full counter stays";
    EXPECT_EQ(counters[LumAchievManager::kCounterScore], s32(Score()));
    EXPECT_GT(Score(), 0u);
}

TEST_F(SummaryTest, TheCountWaitsAtTheNextAvatarWhichOkUnlocksOnce) {
    using F = KrySummaryFrame;
    AvatarTiers();
    ASSERT_GT(m_Avatars->CountUnlockable(), 0);
    const s32 researched = m_Avatars->m_ResearchedAvatar;
    ASSERT_FALSE(m_Avatars->IsUnlocked(researched));
    // The cost is read from the table instead of being written here. By the tiers it is 300, well
    // under the 930 points of this perfect run, so the count has to reach it.
    const u32 cost = u32(m_Avatars->GetRowScore(LumAvatarManager::GetAvatarRow(researched)));
    // 930 points: more than the avatar costs.
    F* summary = Open({});
    ASSERT_LT(cost, 930u);
    PlayToWaiting();
    for (int i = 0; i < 60; ++i) summary->UpdateAt(0.05f, 0, 0, 0);
    // The profile's score stops at the total of what was gathered before plus the cost. The run's
    // other points are held back, not lost: FinalScore still gives 930 at the end.
    const u32 waitsAt = u32(m_Avatars->GetTotalScore()) + cost;
    EXPECT_EQ(Score(), waitsAt) << "the count waits at the avatar";
    EXPECT_TRUE(summary->m_Ripe);
    EXPECT_FLOAT_EQ(summary->m_Shown, 930) << "the rank's score goes on";
    Ok();
    Vek::RefPtr<Vek::GUIFrame> window(summary->m_UnlockWindow.Get());
    ASSERT_TRUE(Vek::VekCast<LumWindowAvatarUnlock>(window.Get())) << "the launcher's window presents the avatar";
    // A second ok while the window is open must neither open another one nor unlock anything. The
    // score standing still shows that the count has not gone on behind it.
    Ok();
    EXPECT_EQ(summary->m_UnlockWindow.Get(), window.Get()) << "ok waits while it shows";
    EXPECT_EQ(Score(), waitsAt);
    // The avatar is unlocked as the window closes. The window is then removed and its reference
    // dropped, so the summary can see that it has gone and go on.
    Vek::GUINotifyEvent close(LumWindowAvatarUnlock::kCloseEvent, nullptr);
    window->OnEvent(close);
    m_Hud->RemoveObject(window.Get(), VEK_GROUP_MULTIPLE);
    window = nullptr;
    EXPECT_TRUE(m_Avatars->IsUnlocked(researched)) << "its close unlocks it";
    EXPECT_FALSE(summary->m_Ripe);
    EXPECT_EQ(summary->m_Phase, F::kWaiting) << "ok unlocked the avatar and did not move on";
    // A copy of all unlocked avatars, taken before the points flow again. Comparing the whole set
    // afterwards would show any avatar unlocked without an ok.
    const std::bitset<LumAvatarManager::kAvatarCount> unlocked = m_Avatars->m_Unlocked;
    for (int i = 0; i < 60; ++i) summary->UpdateAt(0.05f, 0, 0, 0);
    EXPECT_GT(Score(), waitsAt) << "after the unlock the count goes on (up to the next avatar)";
    EXPECT_EQ(m_Avatars->m_Unlocked, unlocked) << "one avatar, once";
    EXPECT_EQ(summary->FinalScore(Score()), 930u);
}

// An avatar made the profile's on the unlock window flies back onto the
// summary (the window hands its flyer over as it goes): the unlock is done
// when it lands, not at once.
TEST_F(SummaryTest, AnAvatarHandedBackFliesOntoTheSummaryBeforeTheUnlockIsDone) {
    AvatarTiers();
    KrySummaryFrame* summary = Open({});
    PlayToWaiting();
    for (int i = 0; i < 60; ++i) summary->UpdateAt(0.05f, 0, 0, 0);
    ASSERT_TRUE(summary->m_Ripe);
    Ok();
    Vek::RefPtr<Vek::GUIFrame> window(summary->m_UnlockWindow.Get());
    ASSERT_TRUE(window);
    // Its close unlocks the avatar and hands the flyer over.
    m_Avatars->UnlockAvatar(m_Avatars->m_ResearchedAvatar);
    m_Hud->RemoveObject(window.Get(), VEK_GROUP_MULTIPLE);
    window = nullptr;
    ASSERT_TRUE(LumGenericSummaryFrame::Get());
    auto* flyer = new AvatarFlyer;
    flyer->Start(nullptr, 900, 300, 0, 300, 250, 0, 1);
    // The summary keeps the flyer from here on; the test goes on with a plain pointer and makes a
    // weak one before it waits for the end.
    LumGenericSummaryFrame::Get()->TakeFlyer(flyer);
    EXPECT_TRUE(summary->m_Unlocking) << "the avatar is on its way";
    int frames = 0;
    // Counts the frames until the landing. At 0.05 s a flight of 1.8 s takes about 36 of them, so
    // 30 is a lower limit with some room, and 80 keeps a flyer that does not land from hanging the
    // test.
    for (; frames < 80 && summary->m_Unlocking; ++frames) summary->UpdateAt(0.05f, 0, 0, 0);
    EXPECT_FALSE(summary->m_Unlocking) << "it landed";
    EXPECT_GE(frames, 30) << "after its flight of 1.8 s";
    // It lets itself go after its 2.5 s.
    Vek::WeakPtr<AvatarFlyer> gone(flyer);
    for (int i = 0; i < 40 && gone.Get(); ++i) summary->UpdateAt(0.05f, 0, 0, 0);
    EXPECT_FALSE(gone.Get());
}

TEST_F(SummaryTest, ItsAvatarGroupShowsTheProfilesAvatarAndTheNextOneWhichPopsInAfterAnUnlock) {
    AvatarTiers();
    AvatarGroupFrame();
    AddStrings("avatar_1 = \"The lantern bearer\"\n");
    // Set before the summary opens, which shows the avatar that is current then. The string is
    // given for the same number, so the tooltip's title can be compared.
    m_Avatars->m_CurrentAvatar = 1;
    KrySummaryFrame* summary = Open({});
    // These members are found by name in the exported layout, so this also tells whether the names
    // still fit.
    ASSERT_TRUE(summary->m_AvatarHolder && summary->m_NextAvatar && summary->m_NextAvatarValue);
    auto* avatar = Vek::VekCast<LumAvatarWidget>(
        summary->m_AvatarHolder->FindObject(VekString("avatar"), LumAvatarWidget::StaticGetClass(), Vek::kGuiWidgets));
    ASSERT_TRUE(avatar) << "the launcher's avatar widget in the holder";
    EXPECT_EQ(avatar->GetEventID(), KrySummaryFrame::kAvatarTooltip);
    EXPECT_EQ(avatar->m_AvatarId, 1) << "the profile's avatar";
    EXPECT_EQ(avatar->m_State, LumAvatarWidget::kUnlocked);
    EXPECT_EQ(avatar->m_bPressable, 0);
    EXPECT_TRUE(summary->m_NextAvatar->m_Texture) << "the picture of the avatar under research";
    const s32 researched = m_Avatars->m_ResearchedAvatar;
    const s32 cost = m_Avatars->GetRowScore(LumAvatarManager::GetAvatarRow(researched));
    // The label shows the score at which the avatar is reached, the cost plus what was gathered
    // before, and not the cost alone.
    EXPECT_EQ(std::string(summary->m_NextAvatarValue->GetLabel().c_str()),
              std::to_string(cost + s32(m_Avatars->GetTotalScore())));
    const Vek::Point3D_f32 holder = summary->AvatarHolderPos();
    EXPECT_FLOAT_EQ(holder.m_X, summary->m_Position.m_X + 155);
    EXPECT_FLOAT_EQ(holder.m_Y, summary->m_Position.m_Y + 355);

    // The avatar's tooltip request shows the summary's tooltip in place of the widget's own.
    Vek::TooltipSystem::Get()->m_Requested = false;
    Vek::TooltipRequestEvent ask(KrySummaryFrame::kAvatarTooltip, avatar);
    // The handler returns false, and it is the request left in the tooltip system that shows which
    // tooltip was chosen.
    EXPECT_FALSE(summary->OnEvent(ask));
    EXPECT_EQ(TooltipTitle(), "The lantern bearer");

    PlayToWaiting();
    for (int i = 0; i < 60; ++i) summary->UpdateAt(0.05f, 0, 0, 0);
    ASSERT_TRUE(summary->m_Ripe);
    Ok();
    Vek::RefPtr<LumWindowAvatarUnlock> window(Vek::VekCast<LumWindowAvatarUnlock>(summary->m_UnlockWindow.Get()));
    ASSERT_TRUE(window);
    // The window has to aim at the holder's place on the screen, including the frame's own
    // position, or the avatar would land beside it.
    EXPECT_FLOAT_EQ(window->m_FlyTarget.m_X, holder.m_X) << "the avatar flies back onto the holder";
    EXPECT_FLOAT_EQ(window->m_FlyTarget.m_Y, holder.m_Y);
    EXPECT_FLOAT_EQ(summary->m_NextAvatar->GetSize().m_X, 0) << "the next avatar is gone while the window shows";
    Vek::GUINotifyEvent close(LumWindowAvatarUnlock::kCloseEvent, nullptr);
    window->OnEvent(close);
    m_Hud->RemoveObject(window.Get(), VEK_GROUP_MULTIPLE);
    window = nullptr;
    // 17 frames are 0.85 s, still before the pop; two more reach 0.95 s, when it must be there.
    // The size here is a scale, so 0 means invisible, and picture and frame have scales of their
    // own.
    for (int i = 0; i < 17; ++i) summary->UpdateAt(0.05f, 0, 0, 0);
    EXPECT_FLOAT_EQ(summary->m_NextAvatar->GetSize().m_X, 0) << "it pops in a moment later";
    for (int i = 0; i < 2; ++i) summary->UpdateAt(0.05f, 0, 0, 0);
    EXPECT_FLOAT_EQ(summary->m_NextAvatar->GetSize().m_X, 0.34f);
    EXPECT_FLOAT_EQ(summary->m_NextAvatarFrame->GetSize().m_X, 0.75f);
    EXPECT_EQ(avatar->m_AvatarId, m_Avatars->m_CurrentAvatar);
}

// The research bar, in the launcher's look: a quarter of the way at a quarter
// of the cost, full once the cost is reached, and full without a tooltip when
// every avatar is unlocked.
TEST_F(SummaryTest, ItsResearchBarShowsTheWayToTheNextAvatarAndIsFullWithNoneLeft) {
    // Two drawers exist here: the game's look is the current one, while the bar has to pick out
    // the launcher's. ScopedGUIDrawer makes the first one current for the length of this test.
    Vek::RefPtr<LumGUIDrawer> launcher(new LumGUIDrawer());
    Vek::RefPtr<KryGUIDrawer> look(new KryGUIDrawer());
    Vek::ScopedGUIDrawer current(look.Get());
    AddStrings("wnd_summary_avt_research_prg_ttip = \"Next avatar at \\1\"\n");
    for (bool noneLeft : {false, true}) {
        SCOPED_TRACE(noneLeft);
        AvatarTiers();
        AvatarGroupFrame();
        // With no avatars available there is nothing left to research, which has to look like a
        // full bar and not like an empty one.
        if (noneLeft) m_Avatars->m_AvailableAvatars = 0;
        // The researched avatar costs 300: a quarter of it is gathered.
        const u32 total = m_Avatars->GetTotalScore();
        // 75 of the 300 points give 25 of 100, the value expected below. The score is set before
        // Open, because the bar is read right after opening.
        m_Avatars->m_ExperiencePoints = total + 75;
        KrySummaryFrame* summary = Open({});
        Vek::GUISlider* bar = summary->m_ResearchBar;
        ASSERT_TRUE(bar);
        auto* holder = Vek::VekCast<Vek::GUIDrawerSetterWidget>(summary->m_ResearchGroup->FindObject(
            VekString("next_avt_look"), Vek::GUIDrawerSetterWidget::StaticGetClass(), Vek::kGuiWidgets));
        ASSERT_TRUE(holder);
        EXPECT_EQ(holder->GetCustomDrawer(), launcher.Get()) << "drawn by the launcher's drawer";
        EXPECT_FALSE(bar->m_Enabled) << "it takes no input";
        if (noneLeft) {
            // 99 is the last step of a slider with 100 steps, so this is a full bar.
            EXPECT_EQ(bar->GetValue(), 99u);
            EXPECT_EQ(bar->m_FilterColor.m_Value, look->GetColor(1).m_Value);
            EXPECT_EQ(std::string(bar->GetTooltipText().c_str()), "");
        } else {
            EXPECT_EQ(bar->GetValue(), 25u);
            // The text takes the score to reach in place of its \1, the gathered total plus the
            // cost of 300.
            EXPECT_EQ(std::string(bar->GetTooltipText().c_str()), "Next avatar at " + std::to_string(total + 300));
        }
        // Runs until the pause ends and then one frame more, so that points are flowing when the
        // glow is checked.
        for (int i = 0; i < 30 && summary->m_Phase == KrySummaryFrame::kPause; ++i) summary->UpdateAt(0.05f, 0, 0, 0);
        summary->UpdateAt(0.05f, 0, 0, 0);
        EXPECT_EQ(bar->m_GlowEnabled, !noneLeft) << "it glows while points flow in";
        PlayToWaiting();
        for (int i = 0; i < 60; ++i) summary->UpdateAt(0.05f, 0, 0, 0);
        EXPECT_EQ(summary->m_Ripe, !noneLeft);
        // With an avatar left, the count has stopped at its cost and filled the bar; with none
        // left it was full from the start. Both end at 99.
        EXPECT_EQ(bar->GetValue(), 99u) << "full at the next avatar's cost";
        m_Hud->RemoveObject(m_Summary.Get(), VEK_GROUP_MULTIPLE);
        m_Summary = nullptr;
    }
}

// The rank bar, in the launcher's look: the shown score's share of its
// rank's span with the span in its tooltip and the rank's icon beside its
// name; full without a tooltip at the last rank.
TEST_F(SummaryTest, ItsRankBarShowsTheScoresShareOfItsRankAndIsFullAtTheLast) {
    using KryTest::Child;
    Vek::RefPtr<LumGUIDrawer> launcher(new LumGUIDrawer());
    Vek::RefPtr<KryGUIDrawer> look(new KryGUIDrawer());
    Vek::ScopedGUIDrawer current(look.Get());
    AddStrings(
        "wnd_summary_rank_prg_ttip = \"Span \\1\"\nwnd_summary_score_togo = \"\\1 to go\"\n"
        "rank_0 = \"Torchbearer\"\nrank_2 = \"Knight\"\n");
    Vek::RefPtr<Vek::GUIFrame> frame(new Vek::GUIFrame("summary_frame", 702, 880, 0));
    for (const char* label : {"lbl_score_val", "lbl_rank", "lbl_rank_val", "lbl_next_rank_val"})
        Child<Vek::GUITextWidget>(frame.Get(), label);
    // The bar sits three groups deep in the layout, in a holder that changes the drawer for what
    // is inside it. The nesting has to be the same here, as the test walks down to the holder by
    // these names.
    auto* lines = Child<Vek::GUIWidget>(Child<Vek::GUIWidget>(frame.Get(), "gr_score"), "gr_score_lbls");
    Child<Vek::GUIProgressbar>(Child<Vek::GUIDrawerSetterWidget>(lines, "bar_setter"), "bar_rank", 251, 482)
        ->SetMaxProgress(100);
    AddFile("frames\\summary_frame.proto_frm", KryTest::Exported(frame.Get()));
    // Rank 0 spans 0..100, rank 1 100..300, rank 2 300..600, rank 3 is the last.
    struct Case {
        u32 score;
        u32 percent;
        const char* name;
        const char* tooltip;
        const char* toGo;
    } cases[] = {
        {400, 33, "\\s2 Knight", "Span 300", "200 to go"},
        {300, 0, "\\s2 Knight", "Span 300", "300 to go"},
        {50, 50, "\\s0 Torchbearer", "Span 100", "50 to go"},
        {600, 100, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        // A new manager for each score, with one rank more than the default so that rank 2 has an
        // upper end.
        AvatarTiers("Xp;Sprite;\n0;0;\n100;1;\n300;2;\n600;3;\n");
        m_Avatars->m_ExperiencePoints = c.score;
        KrySummaryFrame* summary = Open({});
        Vek::GUIProgressbar* bar = summary->m_RankBar;
        ASSERT_TRUE(bar);
        Vek::Object* holder = summary;
        // Goes down one name at a time and stops at the first that is missing, so a broken layout
        // ends in the assertion below instead of a null access.
        for (const char* name : {"gr_score", "gr_score_lbls", "bar_setter"})
            if (holder) holder = holder->FindObject(VekString(name), nullptr, Vek::kGuiWidgets);
        ASSERT_TRUE(Vek::VekCast<Vek::GUIDrawerSetterWidget>(holder));
        EXPECT_EQ(Vek::VekCast<Vek::GUIDrawerSetterWidget>(holder)->GetCustomDrawer(), launcher.Get())
            << "drawn by the launcher's drawer";
        EXPECT_EQ(bar->GetProgress(), c.percent);
        EXPECT_EQ(std::string(bar->GetTooltipText().c_str()), c.tooltip);
        // A missing label gives a text of its own, which cannot be mistaken for a label that is
        // there but empty, as it has to be at the last rank.
        auto text = [&](const char* name) {
            auto* label = Vek::VekCast<Vek::GUITextWidget>(
                summary->FindObject(VekString(name), Vek::GUITextWidget::StaticGetClass(), Vek::kGuiWidgets));
            return label ? std::string(label->GetLabel().c_str()) : std::string("(none)");
        };
        EXPECT_EQ(text("lbl_rank_val"), c.name);
        EXPECT_EQ(text("lbl_next_rank_val"), c.toGo);
        auto* rankName = Vek::VekCast<Vek::GUITextWidget>(
            summary->FindObject(VekString("lbl_rank_val"), Vek::GUITextWidget::StaticGetClass(), Vek::kGuiWidgets));
        ASSERT_TRUE(rankName && rankName->m_SpriteInfo);
        EXPECT_EQ(rankName->m_SpriteInfo->m_Count, 18u) << "the rank icons";
        EXPECT_EQ(rankName->m_SpriteInfo->m_Entries[0].m_Sprite, 1u) << "the sheet's first icon, not the whole sheet";
        const bool last = c.score >= 600;
        if (last) {
            EXPECT_EQ(bar->m_FilterColor.m_Value, look->GetColor(1).m_Value);
        }
        for (int i = 0; i < 30 && summary->m_Phase == KrySummaryFrame::kPause; ++i) summary->UpdateAt(0.05f, 0, 0, 0);
        summary->UpdateAt(0.05f, 0, 0, 0);
        EXPECT_EQ(bar->m_GlowEnabled, !last) << "it glows while points flow in";
        // Points have begun to flow, so the bar may have risen since the opening but must not have
        // fallen.
        EXPECT_GE(bar->GetProgress(), c.percent) << "it follows the count";
        m_Hud->RemoveObject(m_Summary.Get(), VEK_GROUP_MULTIPLE);
        m_Summary = nullptr;
    }
}

// The profile avatar's tooltip is drawn in the launcher's look, half
// transparent, and its hint shows the launcher drawer's picture.
TEST_F(SummaryTest, TheProfileAvatarsTooltipHintShowsTheLaunchersPicture) {
    // The launcher's drawer has to exist before the tooltip is asked for. No other drawer is made
    // in this test, so a match below can mean only this one.
    Vek::RefPtr<LumGUIDrawer> launcher(new LumGUIDrawer());
    AvatarGroupFrame();
    AddStrings("summary_avt_ttip_change_info = \"\\s3 Choose another\"\n");
    KrySummaryFrame* summary = Open({});
    Vek::TooltipSystem* tips = Vek::TooltipSystem::Get();
    tips->m_Requested = false;
    // The request names the holder as its sender, and the event's number is what tells the summary
    // to build the tooltip of the profile's avatar.
    Vek::TooltipRequestEvent ask(KrySummaryFrame::kAvatarTooltip, summary->m_AvatarHolder);
    EXPECT_FALSE(summary->OnEvent(ask));
    ASSERT_TRUE(tips->m_Requested && tips->m_Content);
    EXPECT_EQ(tips->m_Drawer, launcher.Get());
    EXPECT_EQ(tips->m_Content->m_Color.A(), 200);
    ASSERT_FALSE(tips->m_Content->m_Lines.empty());
    // The hint is the last line. Its \s3 refers to a picture by number, so the line has to carry
    // the launcher drawer's set of pictures; with another set the same number would show something
    // else.
    auto* hint = dynamic_cast<Vek::ToolTipText*>(tips->m_Content->m_Lines.back());
    ASSERT_TRUE(hint);
    EXPECT_EQ(std::string(hint->m_Text.c_str()), "\\s3 Choose another");
    EXPECT_EQ(hint->m_Icons.Get(), launcher->GetInlineIcons());
}

// Its opening puts the run on the store's leaderboards, through the store
// wrapper over the store layer (signed in on a temporary folder).
TEST_F(SummaryTest, ItsOpeningPutsTheRunOnTheStoresLeaderboards) {
    // Declared before the store, so the folder is removed after it: local objects are destroyed in
    // reverse order.
    VekTest::TempDir folder;
    std::unique_ptr<Vek::VekSteamAPI> store =
        std::make_unique<Vek::VekSteamAPI>(VekString((folder.Path() / "store").string().c_str()));
    ASSERT_TRUE(store->Init());
    // Opening is enough to send the run's result, without playing or closing the summary. The
    // uploads only wait in a queue at this point.
    Open({});
    EXPECT_EQ(store->GetUploadQueueSize(), 2u) << "the all-time and the season board";
    // The store works in its updates, so it is driven until the queue is empty and the last upload
    // has ended; an empty queue alone could still leave one on its way. The limit is 1000 steps of
    // 0.016 s, 16 s.
    for (int i = 0; i < 1000 && (store->GetUploadQueueSize() || store->IsUploadInProgress()); ++i)
        store->Update(0.016f);
    EXPECT_EQ(store->GetUploadQueueSize(), 0u);
    EXPECT_EQ(
        VekTest::StoredScore(KryvaneGame::GetAllTimeRankingName(m_Hero->m_Class, u8(m_Hero->m_Difficulty), false)),
        KryvaneGame::GetLeaderboardScore(m_Hero->GetReachedMod(), false));
    VekTest::StopStore(store);
}

TEST_F(SummaryTest, TheToDoPageTakesTheAvatarGroupsPlaceAndItsFramesGoOnWithoutIt) {
    AvatarGroupFrame();
    // A layout for the second page that has no avatar group at all, so the summary has to cope
    // with the missing widgets.
    Vek::RefPtr<Vek::GUIFrame> todo(new Vek::GUIFrame("summary_frame_todo", 702, 880, 0));
    KryTest::Child<Vek::GUIWidget>(todo.Get(), "stay");
    AddFile("frames\\summary_frame_todo.proto_frm", KryTest::Exported(todo.Get()));
    KrySummaryFrame* summary = Open({});
    ASSERT_TRUE(summary->m_AvatarHolder);
    PlayToWaiting();
    Ok();
    for (int i = 0; i < 3; ++i) summary->UpdateAt(0.05f, 0, 0, 0);
    ASSERT_EQ(summary->m_Phase, KrySummaryFrame::kToDo);
    // Turning the page replaces the first page's widgets. The members that pointed to them have to
    // be null, because the updates go on and would otherwise reach widgets that no longer exist;
    // the three frames above have already run that way.
    EXPECT_EQ(summary->m_AvatarHolder, nullptr);
    EXPECT_EQ(summary->m_NextAvatar, nullptr);
}

TEST_F(SummaryTest, AfterAnUnlockTheResearchWordWaitsThenOkOrItsButtonsDismissIt) {
    using F = KrySummaryFrame;
    // The value -1 is not a button: it stands for answering with the summary's own ok. The other
    // two are pressed on the dialog itself.
    for (s32 command : {-1, s32(KrySummaryResDlg::kLeave), s32(KrySummaryResDlg::kChange)}) {
        SCOPED_TRACE(command);
        AvatarTiers();
        F* summary = Open({});
        PlayToWaiting();
        for (int i = 0; i < 60; ++i) summary->UpdateAt(0.05f, 0, 0, 0);
        ASSERT_TRUE(summary->m_Ripe);
        // The count has reached an avatar but nothing has been unlocked yet, so the dialog must
        // not be there.
        EXPECT_FALSE(summary->m_ResearchDialog) << "only once an avatar has arrived";
        Ok();
        Vek::RefPtr<Vek::GUIFrame> window(summary->m_UnlockWindow.Get());
        ASSERT_TRUE(window);
        Vek::GUINotifyEvent close(LumWindowAvatarUnlock::kCloseEvent, nullptr);
        window->OnEvent(close);
        m_Hud->RemoveObject(window.Get(), VEK_GROUP_MULTIPLE);
        window = nullptr;
        // The dialog offers a choice of what to research next, so the tables have to leave avatars
        // to choose from after the first unlock.
        ASSERT_GE(m_Avatars->CountUnlockable(), 2) << "avatars remain to research";
        Vek::RefPtr<KrySummaryResDlg> dialog(summary->m_ResearchDialog);
        ASSERT_TRUE(dialog);
        // It stands 70 to the right of the summary and starts 180 below its top.
        EXPECT_FLOAT_EQ(dialog->m_Position.m_X, summary->m_Position.m_X + summary->m_Size.m_X + 70);
        EXPECT_FLOAT_EQ(dialog->m_Position.m_Y, summary->m_Position.m_Y + 180);
        // 29 frames are 1.45 s, just short of the wait, so it must still be invisible although the
        // summary has already moved it from 180 to 160. Twelve more frames bring it to 2.05 s,
        // fully faded in.
        for (int i = 0; i < 29; ++i) summary->UpdateAt(0.05f, 0, 0, 0);
        EXPECT_FLOAT_EQ(dialog->m_Alpha, 0) << "it waits a second and a half, its buttons untouched";
        EXPECT_FLOAT_EQ(dialog->m_Position.m_Y, summary->m_Position.m_Y + 160) << "placed by the summary";
        for (int i = 0; i < 12; ++i) summary->UpdateAt(0.05f, 0, 0, 0);
        EXPECT_FLOAT_EQ(dialog->m_Alpha, 1);
        // Each of the three ways has to hide the dialog. The ok must be used up by that and not
        // turn the page as well, or the player would leave the summary without meaning to.
        if (command < 0) {
            Ok();
            EXPECT_EQ(summary->m_Phase, F::kWaiting) << "ok only dismisses the word";
        } else {
            Vek::GUINotifyEvent press(command, dialog->m_Leave.Get());
            dialog->OnEvent(press);
        }
        EXPECT_FALSE(dialog->IsShown());
        Vek::Object* avatarsWindow = m_Hud->FindObject("Avatars", Vek::GUIFrame::StaticGetClass());
        EXPECT_EQ(avatarsWindow != nullptr, command == KrySummaryResDlg::kChange) << "change opens the avatars";
        if (avatarsWindow) m_Hud->RemoveObject(avatarsWindow, VEK_GROUP_MULTIPLE);
        // At four per second the fade takes 0.25 s, and six frames are 0.3 s. Only then may the
        // summary drop its reference.
        for (int i = 0; i < 6; ++i) summary->UpdateAt(0.05f, 0, 0, 0);
        EXPECT_FALSE(summary->m_ResearchDialog) << "let go once faded out at four per second";
        // What comes next depends on the remaining points: the next avatar may already be ripe,
        // which opens another unlock window, or the page turns. Such a window is removed with the
        // rest.
        Ok();
        EXPECT_TRUE(summary->m_Phase == F::kToDo || summary->m_Unlocking) << "then ok goes on as without it";
        if (Vek::GUIFrame* next = summary->m_UnlockWindow.Get()) m_Hud->RemoveObject(next, VEK_GROUP_MULTIPLE);
        m_Hud->RemoveObject(m_Summary.Get(), VEK_GROUP_MULTIPLE);
        m_Summary = nullptr;
    }
}

TEST_F(SummaryTest, TheToDoPageKeepsWhatTheTownOffersTheHeroNow) {
    using F = KrySummaryFrame;
    // The entry for healing is kept when either life or mana is below its maximum. The cauldron
    // needs both prizes and the gold to pay for them, so the same cauldron without gold is
    // dropped. The gold key goes with free play.
    struct Case {
        const char* what;
        u16 hp, mana;
        bool cauldron;
        u32 prizes, gold;
        u8 freeplay;
        // Kept: heal, cauldron, gold_key.
        bool heal, pot, key;
    };
    // The full values are read once and the cases go one below them. The mana has to be above 0,
    // because in a u16 one less than 0 would be the largest value.
    const u16 maxHp = m_Hero->GetEffectiveMaxHitPoints(), maxMana = m_Hero->GetEffectiveMaxMana();
    ASSERT_GT(maxMana, 0);
    for (const Case& c : {Case{"healthy and poor", maxHp, maxMana, false, 0, 0, 0, false, false, false},
                          Case{"low on mana", maxHp, u16(maxMana - 1), false, 0, 0, 0, true, false, false},
                          Case{"wounded", u16(maxHp - 1), maxMana, false, 0, 0, 0, true, false, false},
                          Case{"a filled cauldron", maxHp, maxMana, true, 9, 1000000, 0, false, true, false},
                          Case{"a filled cauldron, no gold", maxHp, maxMana, true, 9, 0, 1, false, false, true}}) {
        // All the fields the entries depend on are written in each case, so nothing is left over
        // from the one before.
        m_Hero->m_HitPoints = c.hp;
        m_Hero->m_Mana = c.mana;
        m_Hero->m_CauldronFlag = c.cauldron;
        m_Hero->m_CauldronPrizes = c.prizes;
        m_Hero->m_CauldronPriceBase = 100;
        m_Hero->m_Gold = c.gold;
        m_Hero->m_FreeplayLevel = c.freeplay;
        EXPECT_EQ(F::KeepsTodoEntry(*m_Hero, "heal"), c.heal) << c.what;
        EXPECT_EQ(F::KeepsTodoEntry(*m_Hero, "cauldron"), c.pot) << c.what;
        EXPECT_EQ(F::KeepsTodoEntry(*m_Hero, "gold_key"), c.key) << c.what;
        EXPECT_FALSE(F::KeepsTodoEntry(*m_Hero, "deathrage")) << c.what << ": below the highest level";
    }
    AddStrings("sum_wnd_barmaid_cauldron = \"\\1 life, \\2 mana, \\3 prizes\"\n");
    m_Hero->m_CauldronLifePoints = 4;
    m_Hero->m_CauldronManaPoints = 2;
    m_Hero->m_CauldronPrizes = 9;
    EXPECT_EQ(std::string(F::TodoEntryText(*m_Hero, "cauldron").c_str()), "4 life, 2 mana, 13 prizes");
    // Ok on the first page turns to the to-do page, ok there leaves to the town.
    m_Hero->m_HitPoints = maxHp;
    m_Hero->m_Mana = maxMana;
    F* summary = Open({});
    PlayToWaiting();
    Ok();
    EXPECT_EQ(summary->m_Phase, F::kToDo);
    // Turning the page must not count as leaving; m_Leave is set only by the ok on the second
    // page.
    summary->UpdateAt(0.05f, 0, 0, 0);
    EXPECT_FALSE(summary->m_Leave);
    Ok();
    EXPECT_TRUE(summary->m_Leave);
    EXPECT_TRUE(summary->m_ReturnToTown);
    EXPECT_EQ(m_Hero->GetGameCount(), 2u) << "the next game begins";
}

TEST_F(CrosscutTest, AHerosNewGameIsDrawnWhenTheScreenShows) {
    // A hero created on the select screen after the picture was built.
    m_Hero->CreateFirstGame();
    KryFlexiGame* open = Open();
    ASSERT_TRUE(open);
    // Looks for the open game among the pages as they are laid out now. The new game is missing
    // from them until Show lays them out again; without that the hero would have no chambers to
    // click.
    auto holds = [&] {
        for (const auto& page : m_Screen->m_Pages)
            if (page.m_Game.Get() == open) return true;
        return false;
    };
    EXPECT_FALSE(holds());
    m_Screen->Show(true);
    EXPECT_TRUE(holds()) << "its chambers take clicks";
}

TEST_F(CrosscutTest, BackUpLeadsOnceToTheTown) {
    ShowIdle();
    // The first event puts the screen into its fading state, and in that state the second one is
    // ignored. Without this a quick double click would start two transitions to the town.
    EXPECT_FALSE(Send(m_Screen.Get(), S::kBackToTown, nullptr));
    EXPECT_EQ(m_Screen->GetState(), S::kFadingOut);
    EXPECT_EQ(InApp("KryTownTownTransition").size(), 1u);
    EXPECT_TRUE(InApp("KryMenuSelectTransition").empty()) << "the town, not the select screen";
    EXPECT_FALSE(Send(m_Screen.Get(), S::kBackToTown, nullptr));
    EXPECT_EQ(InApp("KryTownTownTransition").size(), 1u) << "once";
}

TEST_F(CrosscutTest, TheProgressBarIsToldTheScrollPositionAndHiddenWithTheScreen) {
    KryGameHooks& hooks = KryGetGameHooks();
    KryLevelEntryHooks& entry = KryGetLevelEntryHooks();
    // Copies of both sets of hooks, put back as a whole at the end. The lambdas capture nothing
    // and write to static variables, which are reset here because they keep their values between
    // runs.
    const KryGameHooks savedHooks = hooks;
    const KryLevelEntryHooks savedEntry = entry;
    static std::vector<s32> told;
    static int hidden;
    told.clear();
    hidden = 0;
    hooks.m_SyncProgressBar = [](f32) { return true; };
    hooks.m_SetProgressBarPosition = [](s32 p) { told.push_back(p); };
    entry.m_HideGameProgressBar = [] { ++hidden; };
    // The current level far down a long game: the view follows it.
    Levels(9);
    Open()->m_LevelsOpen = s8(Open()->GetLevelCount());
    m_Hero->SetCurrentLevel(LevelOf(Open()->GetLevelCount() - 1));
    m_Screen->Rebuild();
    m_Screen->Show(true);
    ASSERT_FALSE(told.empty());
    const s32 target = m_Screen->GetScrollTarget();
    // The target puts the top of the current level 490 above the lower edge of the view: on a
    // screen 1080 high, 590 below its upper edge.
    EXPECT_EQ(target, s32(m_Screen->m_CurrentLevelY) - s32(Vek::Root::Get()->GetScreenHeight()) + 490);
    // The bar is told the position after it has been limited to the picture, not the target as it
    // was wished for. For a level close to the end the two can differ.
    EXPECT_EQ(told.back(), s32(m_Screen->m_Scroll.Clamp(u32(target))));
    EXPECT_EQ(told.back(), s32(m_Screen->GetScrollPosition()));
    m_Screen->Show(false);
    EXPECT_EQ(hidden, 1);
    hooks = savedHooks;
    entry = savedEntry;
}

// The HUD's own bar: the screen makes it its scroll bar while shown, with
// the picture's places, and follows it when it is dragged.
TEST_F(CrosscutTest, TheProgressBarBecomesTheScreensScrollBar) {
    KryGUIGameProgressBar* bar = KryGUIGameProgressBar::Get();
    ASSERT_TRUE(bar) << "the HUD layer's bar";
    ASSERT_FALSE(bar->m_ScrollMode);
    // The same long game as in the previous test, but here the hooks are left alone and the HUD's
    // real bar answers them.
    Levels(9);
    Open()->m_LevelsOpen = s8(Open()->GetLevelCount());
    m_Hero->SetCurrentLevel(LevelOf(Open()->GetLevelCount() - 1));
    m_Screen->Rebuild();
    m_Screen->Show(true);
    EXPECT_TRUE(bar->m_ScrollMode);
    EXPECT_FLOAT_EQ(bar->m_Position.m_X, 15.0f);
    EXPECT_TRUE(bar->m_Shown);
    EXPECT_FLOAT_EQ(bar->m_Slide, 1.0f) << "in at once";
    // The bar keeps its own copies of the picture's height and of the places marked on it; each
    // has to match what the screen reports.
    EXPECT_EQ(bar->m_Range, m_Screen->GetScreenHeightProp());
    EXPECT_EQ(bar->m_Player, m_Screen->GetPlayerPixelPos());
    EXPECT_EQ(bar->m_GameEnd, m_Screen->GetGameEndPixelPos());
    EXPECT_EQ(bar->m_Demon, m_Screen->m_BottomY);
    EXPECT_EQ(bar->m_Quests[0], m_Screen->m_QuestY[0]);
    // Makes sure that the view has really scrolled, as two zeros would agree even if the bar were
    // not told anything.
    ASSERT_GT(m_Screen->GetScrollPosition(), 0u);
    EXPECT_EQ(bar->GetScrollbarPos(), m_Screen->GetScrollPosition());
    // Dragged, the bar takes the picture along.
    bar->m_Dragging = true;
    bar->SetScrollbarPos(120);
    m_Screen->Update(0.05f);
    bar->m_Dragging = false;
    EXPECT_EQ(m_Screen->GetScrollPosition(), 120u);
    // Back up: the bar slides out as the view glides to the top.
    ShowIdle();
    ASSERT_FALSE(Send(m_Screen.Get(), S::kBackToTown, nullptr));
    EXPECT_FALSE(bar->m_Shown);
    EXPECT_FLOAT_EQ(bar->m_SlideSpeed, 2.0f);
    // Going to the town sends the view to the top, so the bar's target has to be 0 while it slides
    // out.
    EXPECT_EQ(bar->m_ScrollTarget, 0);
    m_Screen->Show(false);
    EXPECT_FLOAT_EQ(bar->m_Slide, 0.0f);
    // Takes the bar back to its ordinary layout.
    bar->SetCrosscutLayout(false);
    // Without a picture there is nothing to mirror (the other screen takes
    // the singleton's place last).
    KryCrosscutMarks marks;
    ASSERT_TRUE(KryGetGameHooks().m_CrosscutGetProgressMarks);
    EXPECT_TRUE(KryGetGameHooks().m_CrosscutGetProgressMarks(marks));
    EXPECT_EQ(marks.m_PictureEnd, m_Screen->GetScreenHeightProp());
    // Making a second screen turns the hook over to it. Without pages it has no heights to give,
    // so the hook returns false instead of filling the marks.
    Vek::RefPtr<KryCrosscutScreen> empty(new KryCrosscutScreen("other"));
    empty->m_Pages.clear();
    EXPECT_FALSE(KryGetGameHooks().m_CrosscutGetProgressMarks(marks));
}

TEST_F(CrosscutTest, PagesTakeTheHeightsOfTheirGames) {
    const f32 w = f32(Vek::Root::Get()->GetScreenWidth());
    // In progress, 5 levels, as page 1: 150 + 100 + 955 + 130.
    Levels(5);
    // The page starts below the strip of 150 and holds 100 above the chambers, 955 for the five of
    // them and 130 below: 150 + 100 + 955 + 130 = 1335.
    m_Screen->Rebuild();
    ASSERT_GE(m_Screen->m_Pages.size(), 3u);
    ASSERT_EQ(Open()->GetLevelCount(), 5u);
    EXPECT_EQ(m_Screen->m_Pages[1].m_Bottom, 1335u);
    EXPECT_EQ(m_Screen->GetPlayerPixelPos(), 0u);
    EXPECT_EQ(m_Screen->GetGameEndPixelPos(), 1335u);
    // Finished and visited: 70 below the chambers instead of 130.
    Open()->m_LevelsOpen = -6;
    m_Screen->Rebuild();
    EXPECT_EQ(m_Screen->m_Pages[1].m_Bottom, 1275u);
    // Not begun: 150 + 450, with the begin-game button in its middle.
    Open()->ClearLevels();
    Open()->m_LevelsOpen = 0;
    m_Screen->Rebuild();
    EXPECT_EQ(m_Screen->m_Pages[1].m_Bottom, 600u);
    ASSERT_TRUE(m_Screen->m_BeginGameButton);
    // The middle of the 450 lies at 150 + 225 = 375, and half the button's height of 60 is taken
    // off. Across, the button is centred at 0.56 of the screen's width, less half its own 300.
    EXPECT_FLOAT_EQ(m_Screen->m_BeginGameButton->m_Position.m_Y, 375.0f - 30.0f);
    EXPECT_FLOAT_EQ(m_Screen->m_BeginGameButton->m_Position.m_X, 0.56f * w - 150.0f);
    // The strata below end in the hell bottom; with freeplay open, seven
    // filler pages follow the games instead.
    EXPECT_EQ(m_Screen->m_Pages.back().m_Bottom - m_Screen->m_Pages[m_Screen->m_Pages.size() - 2].m_Bottom, 860u);
    m_Hero->m_FreeplayLevel = 1;
    m_Screen->Rebuild();
    // The strip at the top and the hero's one game make two pages, and the seven fillers follow
    // them.
    EXPECT_EQ(m_Screen->m_Pages.size(), 2u + 7u);
    EXPECT_EQ(m_Screen->GetScreenHeightProp(), m_Screen->m_Pages.back().m_Bottom);
}

TEST(CrosscutCloseQuestion, TheLayoutFollowsTheGameAndItsCorpse) {
    using F = KryGameCloseConfirmFrame;
    // Being completed decides first: then the game's kind does not matter, a corpse has a layout
    // of its own, and without one the warning picks between two. For an unfinished game the kind
    // decides: a quest has one layout with and one without a corpse, while an ordinary game uses
    // the same in any case.
    struct Case {
        bool quest, completed, corpse, warning;
        const char* file;
    };
    for (const Case c : {Case{true, true, true, false, "frames\\close_game_corpse_frame.proto_frm"},
                         Case{false, true, false, true, "frames\\close_game_frame.proto_frm"},
                         Case{true, true, false, false, "frames\\close_game_frame_nowarn.proto_frm"},
                         Case{true, false, true, true, "frames\\abandon_quest_corpse.proto_frm"},
                         Case{true, false, false, false, "frames\\abandon_quest.proto_frm"},
                         Case{false, false, true, true, "frames\\abandon_game.proto_frm"}})
        EXPECT_STREQ(F::LayoutFile(c.quest, c.completed, c.corpse, c.warning), c.file)
            << c.quest << c.completed << c.corpse << c.warning;
}

TEST(CrosscutTooltips, TheCountAndPrizeTextsFollowTheirTables) {
    // The counts lie at the borders of the ranges: 5 is the last of a couple, 6 begins some, and a
    // dozen reaches from 12 to 18.
    for (const auto& [count, key] : std::vector<std::pair<u32, std::string>>{{0, "cc_monster_count_none"},
                                                                             {1, "cc_monster_count_one"},
                                                                             {5, "cc_monster_count_couple"},
                                                                             {6, "cc_monster_count_some"},
                                                                             {12, "cc_monster_count_dozen"},
                                                                             {18, "cc_monster_count_dozen"},
                                                                             {19, "cc_monster_count_lot"}})
        EXPECT_EQ(S::MonsterCountKey(count), key) << count;
    // The state joins the kind of prize in its low bits with what became of it in the two highest.
    // Kind 2 is undiscovered as 0x02 and a chest as 0x42. With 0x80 the prize is consumed. With
    // both bits set, 0xC0 and 0xC1 have texts of their own, and 0xC5 reads like any consumed
    // prize.
    struct Case {
        u8 state;
        const char* title;
        const char* tip;
    };
    for (const Case& c :
         {Case{0x02, "cc_prize_undiscovered", "cc_prize_tip_undiscovered"},
          Case{0x42, "cc_prize_chest", "cc_prize_tip_discovered_general"},
          Case{0x41, "cc_prize_boss", "cc_prize_tip_discovered_boss"},
          Case{0x86, "cc_prize_sarcophagus", "cc_prize_tip_consumed"},
          Case{0x89, "cc_prize_general", "cc_prize_tip_consumed"}, Case{0xC0, "cc_prize_clear", "cc_prize_tip_clear"},
          Case{0xC1, "cc_prize_corpse", "cc_prize_tip_corpse"},
          Case{0xC5, "cc_prize_general", "cc_prize_tip_consumed"}}) {
        const auto [title, tip] = S::PrizeTooltipKeys(c.state);
        EXPECT_STREQ(title, c.title) << int(c.state);
        EXPECT_STREQ(tip, c.tip) << int(c.state);
    }
}

TEST_F(CrosscutTest, AMonstersTooltipComesAfterAQuarterSecondAndAboveNearTheBottom) {
    Vek::TooltipSystem* tooltips = Vek::TooltipSystem::Get();
    ASSERT_TRUE(tooltips);
    const f32 h = f32(Vek::Root::Get()->GetScreenHeight());
    // The second height lies 100 above the lower edge, where a tooltip below the monster would
    // leave the screen.
    for (const f32 y : {300.0f, h - 100.0f}) {
        S::MonsterTooltip& t = m_Screen->m_MonsterTooltip;
        t = S::MonsterTooltip();
        t.m_X = 500, t.m_Y = y, t.m_Count = 3;
        int frames = 0;
        tooltips->m_Requested = false;
        // What the update does each frame while the drawing keeps it armed.
        while (frames < 20 && !tooltips->m_Requested) {
            // Plays the part of the update: the delay starts anew only when the tooltip was not
            // being kept alive. That happens in the first frame, and from then on the delay runs
            // down. 0.25 s are five steps of 0.05 s, and rounding and the frame of the request
            // make it six or seven.
            if (t.m_KeepAlive <= 0) t.m_Delay = 0.25f;
            t.m_KeepAlive = 0.125f;
            m_Screen->UpdateMonsterTooltip(0.05f);
            ++frames;
        }
        EXPECT_GE(frames, 6) << "not before a quarter second";
        EXPECT_LE(frames, 7);
        EXPECT_EQ((tooltips->m_Placement & Vek::kTooltipAbove) != 0, y > 500) << y;
        tooltips->m_Requested = false;
    }
}

TEST_F(CrosscutTest, NoTooltipComesFromBelowTheSummarysDarkness) {
    Vek::TooltipSystem* tooltips = Vek::TooltipSystem::Get();
    ASSERT_TRUE(tooltips);
    Levels(3);
    m_Screen->Rebuild();
    ShowIdle();
    S::MonsterTooltip& t = m_Screen->m_MonsterTooltip;
    for (const bool darkened : {true, false}) {
        // The first pass lays the darkness over the screen. The second, without it, is the check
        // that the same set-up does bring a tooltip, so that the first pass does not succeed for
        // another reason.
        Vek::RefPtr<KrySummaryBackgroundLayer> back(darkened ? KrySummaryBackgroundLayer::Open(false) : nullptr);
        if (darkened) ASSERT_TRUE(back);
        t = S::MonsterTooltip();
        t.m_X = 500, t.m_Y = 300, t.m_Count = 3;
        tooltips->m_Requested = false;
        // The pointer rests on a monster all along, as the drawing finds it.
        for (int i = 0; i < 20 && !tooltips->m_Requested; ++i) {
            // Arms the tooltip again in each frame, as the drawing would. 20 frames are 1 s, four
            // times the delay, so a tooltip that is let through has ample time to come.
            t.m_KeepAlive = 0.125f;
            m_Screen->Update(0.05f);
        }
        EXPECT_EQ(tooltips->m_Requested, !darkened);
        tooltips->m_Requested = false;
        if (back) m_Hud->RemoveObject(back.Get(), VEK_GROUP_MULTIPLE);
    }
}

TEST_F(CrosscutTest, TheReflectedValuesReadAndTakeTheirTexts) {
    Vek::Class* cls = m_Screen->GetClass();
    Vek::ValueProperty* zoom = cls->FindValueProperty(VekString("Flexi Zoom Out"));
    ASSERT_TRUE(zoom);
    for (const auto& [text, on] : std::vector<std::pair<const char*, bool>>{
             {"2", true}, {"1", true}, {"0", false}, {"-1", false}, {"x", false}}) {
        // The opposite value is written first, so each text has to change it. Numbers above 0 turn
        // it on; 0, a negative number and a text that is no number turn it off, and the call still
        // succeeds.
        m_Screen->SetFlexiZoomOut(!on);
        EXPECT_TRUE(zoom->SetValueString(m_Screen.Get(), VekString(text)));
        EXPECT_EQ(m_Screen->GetFlexiZoomOut(), on) << text;
    }
    Vek::ValueProperty* player = cls->FindValueProperty(VekString("Player Pixel Pos"));
    ASSERT_TRUE(player);
    EXPECT_TRUE(player->SetValueString(m_Screen.Get(), VekString("1234")));
    EXPECT_EQ(m_Screen->GetPlayerPixelPos(), 1234u);
    EXPECT_EQ(player->GetValueString(m_Screen.Get()), "1234");
    LogCapture log;
    // The property belongs to the screen's class and is given a hero. It has to refuse and log
    // this rather than write into an object of another class.
    EXPECT_FALSE(player->SetValueString(m_Hero.Get(), VekString("7")));
    EXPECT_TRUE(log.Contains("GetSetMemberProp -> SetValue failed"));
    Vek::RefPtr<KryCrosscutScreen> empty(new KryCrosscutScreen("other"));
    empty->m_Pages.clear();
    EXPECT_EQ(cls->FindValueProperty(VekString("Screen Height"))->GetValueString(empty.Get()), "0");
}

TEST(CrosscutScroll, ThePositionStaysWithinTheRangeLessTheView) {
    // The limit is the range less the visible part: 2000 - 1055 = 945, so 300 is kept and 1500
    // becomes 945. For the third case 500 - 1055 is below zero and wraps to a huge unsigned
    // number, so 300 stays as it is.
    struct Case {
        u32 range, visible, asked, stored;
    };
    // A view longer than the picture wraps the limit as unsigned: the asked
    // position is kept.
    for (const Case& c : {Case{2000, 1055, 300, 300}, Case{2000, 1055, 1500, 945}, Case{500, 1055, 300, 300}}) {
        S::Scroll s;
        s.m_Range = c.range;
        s.m_Visible = c.visible;
        s.JumpTo(c.asked);
        // A jump sets the stored position and the shown one together, so nothing is left to glide.
        EXPECT_EQ(s.m_Position, c.stored) << c.range << " " << c.asked;
        EXPECT_FLOAT_EQ(s.m_Shown, f32(c.stored));
    }
    // A move over a time glides there and ends on the target.
    S::Scroll s;
    s.m_Range = 5000, s.m_Visible = 1000;
    s.MoveTo(1.0f, 800);
    // The glide is to take 1 s; 30 frames allow 1.5 s, and the position must end exactly on the
    // target.
    for (int i = 0; i < 30 && s.Moving(); ++i) s.Update(0.05f);
    EXPECT_FALSE(s.Moving());
    EXPECT_EQ(s.m_Position, 800u);
}

// The pages drawn from the game's packages: the maze's brown band and the
// catacombs' grey one, a flipped page darker than its neighbour, and the
// chambers of the open game over the band.
// The quests a hero may take on the crosscut: a quest game of the history
// has its button (start, master or replay by its quest level), usable while
// no game is under way; a quest not reached yet shows its preview with a
// button that cannot be used.
TEST_F(CrosscutTest, TheQuestButtonsFollowTheHerosProgress) {
    struct Case {
        u8 m_QuestLevel;  // 0: no quest game yet
        bool m_MainUnderWay;
        bool m_Enabled;
        const char* m_Label;
    };
    for (const Case c : {Case{0, false, false, "cc_quest_not_discovered"}, Case{1, false, true, "cc_begin_quest"},
                         Case{3, false, true, "cc_master_quest"}, Case{5, false, true, "cc_replay_quest"},
                         Case{3, true, false, "cc_master_quest"}}) {
        SCOPED_TRACE(std::to_string(c.m_QuestLevel) + (c.m_MainUnderWay ? " under way" : ""));
        for (KryFlexiGame* g : m_Hero->GetGames()) m_Hero->RemoveObject(g);
        // A quest game comes where the campaign left its tileset behind.
        Vek::RefPtr<KryFlexiGame> main(new KryFlexiGame("1_maze", false));
        // A main game that begins at 40 has left the maze behind, so its quest exists; at 0 the
        // hero has not come that far and only the preview is shown. The main game is inserted
        // after the quest and becomes the open one.
        main->m_ModLength = c.m_QuestLevel ? 40.0f : 0.0f;
        if (c.m_QuestLevel) {
            Vek::RefPtr<KryFlexiGame> quest(new KryFlexiGame("0_maze_quest", false));
            quest->SetTileset(0);
            quest->SetQuestLevel(c.m_QuestLevel);
            m_Hero->InsertObject(quest.Get(), KryCharacter::kGroupGames, 0);
        }
        m_Hero->InsertObject(main.Get(), KryCharacter::kGroupGames, 0);
        m_Hero->SetCurrentGame(main.Get());
        // Levels fills the open game, which is now the main one, and so puts it under way. The
        // quest's button then keeps its label but is disabled.
        if (c.m_MainUnderWay) Levels(2);
        m_Screen->Rebuild();
        Vek::GUIButton* button = m_Screen->m_QuestButtons[0].Get();
        ASSERT_TRUE(button);
        EXPECT_EQ(button->m_Enabled, c.m_Enabled);
        EXPECT_EQ(button->GetLabel(), VekString(c.m_Label));
        EXPECT_EQ(button->GetEventID(), S::kQuestTileset0);
    }
}

// Taking a quest pays the keys of its tier, makes it the open game with its
// one level laid out anew; too few keys change nothing. A first quest
// starts at once from its button, a mastered one opens the mastering frame.
TEST_F(CrosscutTest, TakingAQuestPaysItsKeysAndOpensIt) {
    Vek::RefPtr<KryFlexiGame> quest(new KryFlexiGame("0_maze_quest", false));
    quest->SetTileset(0);
    quest->SetQuestLevel(1);
    m_Hero->InsertObject(quest.Get(), KryCharacter::kGroupGames, 1);
    KryFlexiGame* main = Open();
    // The price can be read from the keys left: tier 1 takes none, tier 2 takes one, tiers 4 and 5
    // take five. Two keys are too few for tier 3, and then neither the keys nor the open game may
    // change.
    struct Case {
        u8 m_Tier;
        u16 m_Keys;
        bool m_Taken;
        u16 m_Left;
    };
    for (const Case c :
         {Case{1, 0, true, 0}, Case{2, 1, true, 0}, Case{3, 2, false, 2}, Case{4, 7, true, 2}, Case{5, 5, true, 0}}) {
        SCOPED_TRACE(int(c.m_Tier));
        // Each case starts from the main game again, since an accepted quest has become the open
        // one.
        m_Hero->SetCurrentGame(main);
        m_Hero->m_GoldenKeys = c.m_Keys;
        // A new seed shows that the level was laid out anew and not taken over from the last time
        // the quest was played.
        const u32 seed = quest->m_RandomSeed;
        EXPECT_EQ(m_Screen->AcceptQuest(quest.Get(), c.m_Tier), c.m_Taken);
        EXPECT_EQ(m_Hero->m_GoldenKeys, c.m_Left);
        EXPECT_EQ(Open(), c.m_Taken ? quest.Get() : main);
        if (c.m_Taken) {
            EXPECT_EQ(quest->GetLevelCount(), 1u);
            EXPECT_EQ(m_Hero->GetCurrentLevel(), quest->GetLevels().front());
            EXPECT_NE(quest->m_RandomSeed, seed);
        }
        // The reveal runs out and the screen takes events again.
        for (int i = 0; i < 30; ++i) m_Screen->Update(0.05f);
        EXPECT_LT(m_Screen->m_QuestRevealTimer, 0.0f);
    }
    // From its button: the first quest at once, a mastered one through the frame.
    for (KryFlexiLevel* l : quest->GetLevels()) quest->RemoveObject(l);
    quest->m_LevelsOpen = 0;
    m_Hero->SetCurrentGame(main);
    Send(m_Screen.Get(), S::kQuestTileset0, nullptr);
    EXPECT_EQ(Open(), quest.Get());
    for (int i = 0; i < 30; ++i) m_Screen->Update(0.05f);
    quest->ClearLevels();
    quest->m_LevelsOpen = 0;
    // At quest level 3 the button leads to the mastering frame. The quest must not become the open
    // game yet, as nothing has been paid.
    quest->SetQuestLevel(3);
    m_Hero->SetCurrentGame(main);
    Send(m_Screen.Get(), S::kQuestTileset0, nullptr);
    EXPECT_EQ(Open(), main) << "the frame takes the keys first";
    Vek::Object* frame = m_Hud->FindObject(VekString("master_frame"), nullptr, VEK_GROUP_MULTIPLE);
    ASSERT_TRUE(frame);
    EXPECT_STREQ(frame->GetClass()->GetName().c_str(), "KryQuestMasterFrame");
    m_Hud->RemoveObject(frame, VEK_GROUP_MULTIPLE);
}

// The hero has seen the crosscut's intro.
class CrosscutOnGl : public KryTest::HudGlTest {
protected:
    // The base goes first, because it is what supplies the hero. The flag is set only when there
    // is one.
    void SetUp() override {
        HudGlTest::SetUp();
        if (m_Hero) m_Hero->m_StateFlags[3] = true;
    }
};

TEST_F(CrosscutOnGl, APageShowsItsThemesBandAndItsChambers) {
    Vek::RefPtr<KryCrosscutScreen> screen(new KryCrosscutScreen("CrossCut"));
    ASSERT_TRUE(screen->m_Backgrounds[0] && screen->m_Backgrounds[1]) << "the bands in the packages";
    // Draws the band of one page from y 100 on, with the same colour for all three tints. White
    // leaves the sheet as it is.
    auto band = [&](u8 kind, u32 colour) {
        return Draw([&] { screen->RenderPageBackground(0, 100, 1920, 800, kind, 0, colour, colour, colour); });
    };
    // Averages one colour channel over a grid of points that stays clear of the page's edges. A
    // mean is used because single pixels of the stone vary too much to compare.
    auto mean = [&](const std::vector<u32>& px, u32 (*channel)(u32)) {
        u32 sum = 0, n = 0;
        for (f32 y = 150; y < 700; y += 25)
            for (f32 x = 50; x < 1900; x += 50, ++n) sum += channel(At(px, x, y));
        return f32(sum) / f32(n);
    };
    // The flipped page is the maze again, tinted with 0xB4, which is 180 of 255 or about 0.71.
    // That is why its green has to fall below 0.8 of the untinted band.
    const std::vector<u32> maze = band(0, 0xFFFFFFFFu), cat = band(1, 0xFFFFFFFFu), flipped = band(0, 0xFFB4B4B4u);
    Keep(maze, "crosscut_band_maze");
    EXPECT_GT(mean(maze, KryTest::Red), mean(maze, KryTest::Blue) + 12) << "brown earth";
    EXPECT_LT(std::abs(mean(cat, KryTest::Red) - mean(cat, KryTest::Blue)), 8.0f) << "grey rock";
    EXPECT_LT(mean(flipped, KryTest::Green), mean(maze, KryTest::Green) * 0.8f) << "a flipped page is darker";
    // Above the page nothing is drawn.
    EXPECT_TRUE(KryTest::Dark(At(maze, 960, 60)));
    // The hero's game on its page: its first chamber stands 250 below the
    // top (150 over page 1, 100 over its first chamber) in the wall's stone.
    screen->Show(true);
    screen->Update(0);
    const std::vector<u32> page = Draw([&] { screen->Render(0); });
    Keep(page, "crosscut_page");
    // The drawing itself works out the rectangle of the level to enter, so it can be read only
    // after Render.
    const Vek::ClipRect r = screen->m_SelectedRect;
    ASSERT_GE(r.m_Right - r.m_Left, 569.5f) << "the hero's level is the one to enter";
    EXPECT_FLOAT_EQ(r.m_Top, 250.0f);
    // The mean red along one line, 60 below the chamber's top. The line is taken once inside the
    // chamber and once beside it, on whichever side has more than 300 pixels of room.
    auto average = [&](f32 x1, f32 x2) {
        f32 sum = 0;
        int n = 0;
        for (f32 x = x1; x < x2; x += 8, ++n) sum += f32(KryTest::Red(At(page, x, r.m_Top + 60)));
        return n ? sum / f32(n) : 0.0f;
    };
    const f32 outside = r.m_Left > 300 ? average(20, r.m_Left - 20) : average(r.m_Right + 20, 1900);
    EXPECT_GT(std::abs(average(r.m_Left + 150, r.m_Right - 20) - outside), 10.0f) << "the chamber's wall, not the band";
}

// The archdemon sits in five fires along the bottom of hell, drawn with the
// screen; free play puts them out with him.
TEST_F(CrosscutOnGl, FiveFiresBurnAlongTheBottomOfHell) {
    Vek::RefPtr<KryCrosscutScreen> screen(new KryCrosscutScreen("CrossCut"));
    screen->Show(true);
    for (s32 i = 0; i < 5; ++i) {
        ASSERT_TRUE(screen->m_Flames[i]) << "the fire's effect in the packages";
        EXPECT_FLOAT_EQ(screen->m_Flames[i]->m_Position.m_X, 100.0f + 400.0f * f32(i));
        EXPECT_FLOAT_EQ(screen->m_Flames[i]->m_Position.m_Y, -90.0f);
    }
    // Down at the bottom, the fires burn on.
    screen->SetScrollPosition(1000000);
    for (int k = 0; k < 40; ++k) screen->Update(0.05f);
    // The fires' place on the screen: 90 above the lower end of the last page, moved by the
    // picture's offset.
    const f32 fires = f32(screen->m_Pages.back().m_Bottom) + screen->GetPictureOffset() - 90.0f;
    const std::vector<u32> with = Draw([&] { screen->Render(0.05f); });
    Keep(with, "crosscut_hell_fires");
    Vek::RefPtr<Vek::EffectInstObj> kept[5];
    // The flames are moved out of the screen for a second drawing and put back afterwards. What
    // differs between the two pictures is then due to them, since nothing else was taken away.
    for (s32 i = 0; i < 5; ++i) kept[i] = std::move(screen->m_Flames[i]);
    const std::vector<u32> without = Draw([&] { screen->Render(0.05f); });
    // The strongest green in a box of 40 to each side of a fire. The largest value is taken
    // because flames flicker and leave dark gaps that would pull a mean down.
    auto brightest = [&](const std::vector<u32>& px, f32 x0) {
        u32 most = 0;
        for (f32 y = fires - 60; y <= fires + 30; y += 4)
            for (f32 x = x0 - 40; x <= x0 + 40; x += 4) most = std::max(most, KryTest::Green(At(px, x, y)));
        return most;
    };
    for (s32 i = 0; i < 5; ++i) {
        const f32 x = 100.0f + 400.0f * f32(i);
        EXPECT_GT(brightest(with, x), 200u) << i;
        EXPECT_GT(brightest(with, x), brightest(without, x) + 60) << i;
    }
    for (s32 i = 0; i < 5; ++i) screen->m_Flames[i] = std::move(kept[i]);
    screen->Show(false);
    // Free play is set on the shared hero, so it goes back to 0 at the end.
    m_Hero->m_FreeplayLevel = 1;
    screen->Rebuild();
    for (const auto& flame : screen->m_Flames) EXPECT_FALSE(flame);
    m_Hero->m_FreeplayLevel = 0;
}

// Smoke rises over hell's fires along the whole bottom, and their crackle
// loops from the start, silent up top, louder as the view nears them, gone
// with the fires.
TEST_F(CrosscutOnGl, SmokeRisesOverHellsFiresAndTheirCrackleGrowsNearTheBottom) {
    // Sound on a loopback device for this test, gone after the screen.
    struct Audio {
        // This object is declared before the screen, so the screen and its sounds are destroyed
        // first. The destructor then deletes the sound manager before it shuts down the device it
        // plays on.
        Audio() {
            Vek::Audio::InitLoopback(44100);
            Vek::SoundManager::Get();
        }
        ~Audio() {
            delete Vek::SoundManager::GetIfExists();
            Vek::Audio::Shutdown();
        }
    } audio;
    Vek::RefPtr<KryCrosscutScreen> screen(new KryCrosscutScreen("CrossCut"));
    screen->Show(true);
    ASSERT_TRUE(screen->m_Smoke) << "the smoke's effect in the packages";
    EXPECT_GT(screen->m_Smoke->GetParticleCount(), 0u) << "already risen";
    ASSERT_TRUE(screen->m_FireSound) << "the crackle in the packages";
    EXPECT_EQ(screen->m_FireSound->GetName(), VekString("sound_kry\\cc_fire_loop.ogg"));
    // Gives -1 when no instance is playing, which keeps a missing sound apart from one that plays
    // silently at 0.
    auto gain = [&] {
        const Vek::SoundInstance* i = screen->m_FireSound->GetInstance(screen->m_FireSlot);
        return i ? i->m_Gain : -1.0f;
    };
    screen->SetScrollPosition(0);
    for (int k = 0; k < 10; ++k) screen->Update(0.05f);
    EXPECT_FLOAT_EQ(gain(), 0.0f) << "silent far above the fires";
    // Down at the bottom it swells, half its volume a second at most.
    screen->SetScrollPosition(1000000);
    // 20 frames are 1 s, and at half the volume a second the gain can have risen to 0.5 at most.
    // The small tolerance is for the summed steps.
    for (int k = 0; k < 20; ++k) screen->Update(0.05f);
    EXPECT_GT(gain(), 0.1f);
    EXPECT_LE(gain(), 0.5f + 1e-4f);
    // It settles at the view's nearness: (shown / range - 0.75) x 4.
    for (int k = 0; k < 60; ++k) screen->Update(0.05f);
    // The nearness is the shown position over the whole range. At 0.75 or less the crackle is
    // silent, at 0.8 it plays at (0.8 - 0.75) x 4 = 0.2, and at 1 it is full. The 60 frames above
    // give the slow rise time to catch up.
    const f32 near = screen->m_Scroll.m_Shown / f32(screen->m_Scroll.m_Range);
    EXPECT_GT(near, 0.8f);
    EXPECT_NEAR(gain(), std::min(1.0f, (near - 0.75f) * 4.0f), 1e-4f);
    // The smoke darkens the earth above the fires, across the screen.
    const f32 bottom = f32(screen->m_Pages.back().m_Bottom) + screen->GetPictureOffset();
    const std::vector<u32> with = Draw([&] { screen->Render(0.05f); });
    Keep(with, "crosscut_hell_smoke");
    // The smoke is moved out for the second drawing, in the same way as the flames in the test
    // before.
    Vek::RefPtr<Vek::EffectInstObj> kept = std::move(screen->m_Smoke);
    const std::vector<u32> without = Draw([&] { screen->Render(0.05f); });
    screen->m_Smoke = std::move(kept);
    const f32 w = f32(Vek::Root::Get()->GetScreenWidth());
    // The smoke is checked column by column, each 512 wide, so a gap anywhere along the bottom
    // shows up. 16 pixels are left out on both sides of a column.
    for (f32 x0 = 0; x0 < w; x0 += 512.0f) {
        u32 changed = 0;
        for (f32 y = bottom - 420; y <= bottom - 160; y += 8)
            for (f32 x = x0 + 16; x < std::min(w, x0 + 496); x += 8) changed += At(with, x, y) != At(without, x, y);
        EXPECT_GT(changed, 40u) << "smoke near x " << x0;
    }
    // Without fires (free play) no crackle is left.
    m_Hero->m_FreeplayLevel = 1;
    screen->Rebuild();
    EXPECT_FALSE(screen->m_FireSound);
    EXPECT_FALSE(screen->m_Smoke);
    m_Hero->m_FreeplayLevel = 0;
    screen->Show(false);
}

// The hell quest done, its fires and their glow die out in the second second,
// the earth reaching down where they burned.
TEST_F(CrosscutOnGl, HellsFiresDieOutWhenItsQuestIsDone) {
    Vek::RefPtr<KryCrosscutScreen> screen(new KryCrosscutScreen("CrossCut"));
    screen->Show(true);
    ASSERT_TRUE(screen->m_Flames[0] && screen->m_Archdemon) << "the fire's effect and his figure in the packages";
    screen->SetScrollPosition(1000000);
    for (int k = 0; k < 40; ++k) screen->Update(0.05f);
    const f32 fires = f32(screen->m_Pages.back().m_Bottom) + screen->GetPictureOffset() - 90.0f;
    screen->m_PendingTileset = 2;
    // The green about the fires, drawn at that time of the completion.
    auto at = [&](f32 timer, const char* name) {
        screen->m_QuestCompletedTimer = timer;
        const std::vector<u32> px = Draw([&] { screen->Render(0.05f); });
        Keep(px, name);
        u64 bright = 0;
        for (s32 i = 0; i < 5; ++i)
            for (f32 y = fires - 80; y <= fires + 40; y += 2)
                for (f32 x = 40.0f + 400.0f * f32(i); x <= 160.0f + 400.0f * f32(i); x += 2)
                    bright += KryTest::Green(At(px, x, y));
        return bright;
    };
    // The first time lies before the fires begin to die, the second inside the second in which
    // that happens, and the third after it. Each sum has to be clearly smaller than the one
    // before, with margins wide enough for the flicker.
    const u64 burning = at(0.5f, "crosscut_hell_done_0"), dying = at(1.25f, "crosscut_hell_done_1"),
              out = at(2.5f, "crosscut_hell_done_2");
    EXPECT_GT(burning, dying + dying / 8);
    EXPECT_GT(dying, 3 * out);
    EXPECT_LT(out, burning / 5) << "the earth where they burned";
    // At its fourth second the fires and he are gone for good.
    screen->m_QuestCompletedTimer = 3.0f;
    screen->PlayQuestCompleted(0.05f);
    for (const auto& flame : screen->m_Flames) EXPECT_FALSE(flame);
    EXPECT_FALSE(screen->m_Archdemon);
    screen->m_QuestCompletedTimer = -1;
    screen->m_PendingTileset = 255;
}

// The hero's level as the portal level: the town portal stands after its
// monsters, open, with its effect from the packages.
TEST_F(CrosscutOnGl, ThePortalLevelShowsTheTownPortalAfterItsMonsters) {
    Vek::RefPtr<KryCrosscutScreen> screen(new KryCrosscutScreen("CrossCut"));
    KryFlexiLevel* level = m_Hero->GetCurrentLevel();
    ASSERT_TRUE(level);
    // The level may not have been laid out yet. The hero's level needs an m_Alloc before its
    // monsters and the portal behind them can be drawn.
    if (!level->m_Alloc) level->m_Alloc = std::make_unique<KryLevelAlloc>();
    screen->Show(true);
    // Updates and draws by turns for 30 frames, 0.9 s, and keeps the last picture. The portal has
    // to be drawn to become shown and then needs time to open, so a single frame would not do.
    // Both pictures are made in the same way.
    auto frames = [&] {
        std::vector<u32> px;
        for (int i = 0; i < 30; ++i) {
            screen->Update(0.03f);
            px = Draw([&] { screen->Render(0.03f); });
        }
        return px;
    };
    const std::vector<u32> without = frames();
    EXPECT_FALSE(screen->m_PortalShown);
    m_Hero->SetPortalLevel(level);
    const std::vector<u32> with = frames();
    Keep(with, "crosscut_portal");
    ASSERT_TRUE(screen->m_PortalShown);
    ASSERT_TRUE(screen->m_Portal && screen->m_Portal->m_StillEffect) << "the portal's effect in the packages";
    EXPECT_EQ(screen->m_Portal->m_State, KryPortalWidget::kOpen);
    size_t changed = 0;
    for (size_t i = 0; i < with.size(); ++i) changed += with[i] != without[i];
    EXPECT_GT(changed, 300u) << "the portal is drawn";
    // The hero belongs to the fixture, so his portal is taken away again.
    m_Hero->SetPortalLevel(nullptr);
}

}  // namespace

namespace {

// The quests drawn: the quest page of a mastered quest with its title and
// button, the quest master frame with its tiers, and the quest death frame.
TEST_F(CrosscutOnGl, TheQuestPageAndTheQuestFramesShow) {
    KryInstallGui();
    Vek::RefPtr<KryGUIDrawer> drawer(new KryGUIDrawer());
    // The drawer is a local object that is registered for all of the GUI. At the end it is taken
    // off as the current one and unregistered, before it is destroyed with the test.
    Vek::IGUIDrawer::Register(drawer.Get());
    Vek::IGUIDrawer::SetCurrent(drawer.Get());
    m_Game->LoadTables();
    Vek::RefPtr<KryFlexiGame> quest(new KryFlexiGame("0_maze_quest", false));
    // A quest at level 3 can be mastered, and a main game of length 40 without levels is not under
    // way; together they make the button usable.
    quest->SetTileset(0);
    quest->SetQuestLevel(3);
    m_Hero->InsertObject(quest.Get(), KryCharacter::kGroupGames, 0);
    Vek::RefPtr<KryFlexiGame> main(new KryFlexiGame("1_maze", false));
    main->m_ModLength = 40;
    m_Hero->InsertObject(main.Get(), KryCharacter::kGroupGames, 0);
    m_Hero->SetCurrentGame(main.Get());
    m_Hero->m_GoldenKeys = 3;
    m_Hero->m_Level = 12;
    Vek::RefPtr<KryCrosscutScreen> screen(new KryCrosscutScreen("CrossCut"));
    screen->Rebuild();
    screen->Show(true);
    // Scrolls so that the quest's page starts 100 below the top of the view.
    screen->SetScrollPosition(s32(screen->m_QuestY[0]) - 100);
    screen->Update(0);
    Vek::GUIButton* button = screen->m_QuestButtons[0].Get();
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->m_Enabled);
    const std::vector<u32> page = Draw([&] { screen->Render(0); });
    Keep(page, "crosscut_quest_page");
    // The button's position is in the picture; the picture's offset turns it into a place on the
    // screen.
    const f32 bx = button->m_Position.m_X, by = button->m_Position.m_Y + screen->m_PictureOffset;
    EXPECT_GT(Count(page, bx, by, bx + 300, by + 60, [](u32 c) { return !KryTest::Dark(c); }), 500)
        << "the quest's button is drawn";

    // The frame is found by its class name and made through reflection, and its quest is set by a
    // property as text. This way the test needs no knowledge of the class itself.
    Vek::Class* master = LumFindClass("KryQuestMasterFrame");
    ASSERT_TRUE(master);
    Vek::RefPtr<Vek::GUIFrame> frame(Vek::VekCast<Vek::GUIFrame>(master->CreateObject(VekString("master_frame"))));
    ASSERT_TRUE(frame);
    frame->GetClass()->FindValueProperty(VekString("Quest Index"))->SetValueString(frame.Get(), VekString("0"));
    // Put straight into its shown state, since the drawing of a frame that is still appearing
    // would not be complete.
    frame->SetState(Vek::kFrameShown);
    const std::vector<u32> shown = Draw([&] { frame->RenderAt(0, 0, 0, 0, nullptr); });
    Keep(shown, "quest_master_frame");
    const f32 fx = frame->m_Position.m_X, fy = frame->m_Position.m_Y;
    EXPECT_GT(Count(shown, fx + 200, fy + 280, fx + 600, fy + 500, [](u32 c) { return !KryTest::Dark(c); }), 2000)
        << "the tiers are drawn";
    frame = nullptr;

    Vek::Class* death = LumFindClass("KryQuestDeathFrame");
    ASSERT_TRUE(death);
    // The death frame speaks about the quest being played, so the quest gets a level and becomes
    // the current game first.
    quest->SetupQuestGame(7);
    m_Hero->SetCurrentGame(quest.Get());
    Vek::RefPtr<Vek::GUIFrame> lost(Vek::VekCast<Vek::GUIFrame>(death->CreateObject(VekString("Death Frame"))));
    ASSERT_TRUE(lost);
    lost->SetState(Vek::kFrameShown);
    const std::vector<u32> asked = Draw([&] { lost->RenderAt(0, 0, 0, 0, nullptr); });
    Keep(asked, "quest_death_frame");
    EXPECT_GT(Count(asked, lost->m_Position.m_X, lost->m_Position.m_Y, lost->m_Position.m_X + 600,
                    lost->m_Position.m_Y + 330, [](u32 c) { return !KryTest::Dark(c); }),
              5000);
    // Gone without a choice: the main game current again, nothing else.
    lost = nullptr;
    Vek::IGUIDrawer::SetCurrent(nullptr);
    Vek::IGUIDrawer::UnregisterAll();
}

}  // namespace

TEST(CrosscutTownReminder, EachServiceCountsOnce) {
    using R = S::TownReminder;
    // The first field holds flags and the other two hold numbers of things to do. Several matters
    // at one service count once: runes with two upgrades and three charges give 1. With all flags
    // of 0x3E and both numbers set there are four services, the most the mark can show here.
    struct Case {
        const char* what;
        R reminder;
        s32 count;
    };
    for (const Case& c :
         {Case{"nothing", R{}, 0}, Case{"the healer", R{S::kRemindDeathRage, 0, 0}, 1},
          Case{"the sage's slot and identify", R{S::kRemindCardSlot | S::kRemindIdentify, 0, 0}, 1},
          Case{"a card upgrade only", R{0, 1, 0}, 1}, Case{"runes, upgrades and charges", R{S::kRemindRunes, 2, 3}, 1},
          Case{"every service", R{0x3E, 1, 1}, 4}}) {
        EXPECT_EQ(c.reminder.Count(), c.count) << c.what;
        // Any has to agree with Count, since one decides whether the mark is shown and the other
        // which number it carries.
        EXPECT_EQ(c.reminder.Any(), c.count > 0) << c.what;
    }
}

TEST_F(CrosscutTest, TheBackButtonsMarkCountsWhatTheTownOffersAndItsTooltipListsIt) {
    // The back-to-town frame with its button, mark and number.
    Vek::RefPtr<Vek::GUIFrame> frame(new Vek::GUIFrame("cc_back_to_town"));
    Vek::RefPtr<Vek::GUIButton> button(new Vek::GUIButton("btn", 0, 7, 0, S::kBackToTown, 1, true, true, 160, 40));
    Vek::RefPtr<Vek::GUISpriteWidget> icon(new Vek::GUISpriteWidget("exclem_ico", nullptr, 809));
    icon->m_Color = Vek::Color(0x00FFFFFFu);
    Vek::RefPtr<Vek::GUITextWidget> number(new Vek::GUITextWidget("exclem_txt"));
    button->InsertObject(icon.Get(), Vek::kGuiWidgets, 1);
    button->InsertObject(number.Get(), Vek::kGuiWidgets, 1);
    frame->InsertObject(button.Get(), Vek::kGuiWidgets, 1);
    m_Screen->m_BackToTown = frame;
    Vek::TooltipSystem* tooltips = Vek::TooltipSystem::Get();
    ASSERT_TRUE(tooltips);
    struct Case {
        const char* what;
        u8 level;
        u32 gold;
        bool rageCharged;
        u32 cauldronPrizes;
        bool slotToBuy;
        u32 flags;
    };
    const u32 healer = S::kRemindDeathRage, barmaid = S::kRemindCauldron, sage = S::kRemindCardSlot;
    for (const Case& c : {Case{"a poor beginner", 1, 0, false, 0, false, 0},
                          Case{"level 49 and rich: no healer", 49, 1000000, false, 0, false, 0},
                          Case{"level 50 and rich: the healer", 50, 1000000, false, 0, false, healer},
                          Case{"the rage already charged", 50, 1000000, true, 0, false, 0},
                          Case{"a filled cauldron and the gold", 1, 1000000, false, 9, false, barmaid},
                          Case{"a filled cauldron, no gold", 1, 0, false, 9, false, 0},
                          Case{"a card slot to buy", 1, 0, false, 0, true, sage},
                          Case{"healer, barmaid and sage", 50, 1000000, false, 9, true, healer | barmaid | sage}}) {
        // One slot fewer than the maximum leaves one to buy; all slots open leave none. All the
        // fields that could call for a visit are written in each case, so a case differs only in
        // what it names.
        m_Hero->m_OpenCardSlots = u8(KryCharacter::kCardSlots - (c.slotToBuy ? 1 : 0));
        m_Hero->m_Level = c.level;
        m_Hero->m_Gold = c.gold;
        m_Hero->m_StateFlags[0] = c.rageCharged;
        // The flag is set in all cases, so it is the number of prizes and the gold that decide.
        // Nine prizes without gold give no reminder, since the hero could not pay.
        m_Hero->m_CauldronFlag = true;
        m_Hero->m_CauldronPrizes = c.cauldronPrizes;
        m_Hero->m_CauldronPriceBase = 100;
        m_Screen->UpdateTownReminder();
        const s32 n = m_Screen->m_Reminder.Count();
        EXPECT_EQ(m_Screen->m_Reminder.m_Flags, c.flags) << c.what;
        // The mark is shown through its alpha alone, 255 or 0, and the number is emptied when
        // there is nothing to tell.
        EXPECT_EQ(icon->m_Color.m_Value >> 24, n > 0 ? 255u : 0u) << c.what;
        EXPECT_EQ(std::string(number->m_Label.c_str()), n > 0 ? std::to_string(n) : "") << c.what;
        tooltips->m_Requested = false;
        Vek::TooltipRequestEvent hover(S::kBackToTown, button.Get());
        EXPECT_FALSE(m_Screen->OnEvent(hover)) << c.what;
        EXPECT_EQ(tooltips->m_Requested, n > 0) << c.what << ": the tooltip only with something to do";
    }
    // The mark pulses between three quarters and its full size while shown.
    f32 smallest = 1;
    // 40 frames, 2 s, take the pulse through its lowest point, which has to be exactly 0.75. The
    // last case above left the mark shown, which the pulse needs.
    for (int i = 0; i < 40; ++i) {
        m_Screen->PulseTownReminder(0.05f);
        smallest = std::min(smallest, icon->m_Size.m_X);
        EXPECT_GE(icon->m_Size.m_X, 0.75f);
        EXPECT_LE(icon->m_Size.m_X, 1.0f);
    }
    EXPECT_FLOAT_EQ(smallest, 0.75f);
    tooltips->m_Requested = false;
    // The frame was lent to the screen for this test only.
    m_Screen->m_BackToTown = nullptr;
}

TEST_F(CrosscutTest, TheArchdemonsAreasFollowTheScreensShapeAndGoWithHim) {
    Vek::InitSettings& settings = Vek::Root::Get()->m_Settings;
    // The size is changed in the root's own settings, which other tests use as well, so a copy is
    // kept and written back below.
    const Vek::InitSettings saved = settings;
    m_Screen->m_Archdemon = new Vek::HierHierachyWidget("archdemon");
    m_Screen->m_ArchdemonShown = true;
    const f32 base = f32(m_Screen->m_BottomY);
    // The narrower the screen, the further left he sits: at 16 to 9 the areas are not moved, at
    // 1280 x 800 by 50 and at 1024 x 768 by 170. The areas for clicks have to move with his
    // picture.
    struct Case {
        s32 w, h;
        f32 shift;
    };
    for (const Case& c : {Case{1920, 1080, 0}, Case{1280, 800, -50}, Case{1024, 768, -170}}) {
        settings.m_LogicalWidth = c.w;
        settings.m_LogicalHeight = c.h;
        for (const char* anim : {"idle", "joke"}) {
            m_Screen->m_ArchdemonAnim = VekString(anim);
            m_Screen->SetupArchdemonHitAreas();
            ASSERT_EQ(m_Screen->m_ArchdemonAreas.size(), 4u) << c.w;
            EXPECT_EQ(m_Screen->m_ArchdemonAreas[0].m_Left, 300 + c.shift) << c.w;
            EXPECT_EQ(m_Screen->m_ArchdemonAreas[0].m_Top, base - 650) << c.w;
            ASSERT_EQ(m_Screen->m_DuckAreas.size(), 1u) << c.w;
            // In the joke he holds the duck elsewhere, so its area starts 10 further left and ends
            // 80 higher. His own four areas are the same for both animations.
            const bool joke = std::string(anim) == "joke";
            EXPECT_EQ(m_Screen->m_DuckAreas[0].m_Left, (joke ? 790 : 800) + c.shift) << c.w << anim;
            EXPECT_EQ(m_Screen->m_DuckAreas[0].m_Bottom, base + (joke ? -280 : -200)) << c.w << anim;
        }
    }
    settings = saved;
    m_Screen->m_ArchdemonShown = false;
    // The areas have to be emptied when he is hidden, or clicks on the bare bottom would still
    // make him laugh.
    m_Screen->SetupArchdemonHitAreas();
    EXPECT_TRUE(m_Screen->m_ArchdemonAreas.empty() && m_Screen->m_DuckAreas.empty()) << "none while he is hidden";
    m_Screen->m_Archdemon = nullptr;
}

TEST_F(CrosscutTest, FogFillsThePagesByTheirDepthAndDirtKeepsFalling) {
    // Lays out pages from nothing but their lower ends. The first one is the empty strip with its
    // end at 0, so the ends 450 and 1000 make pages 450 and 550 deep. Existing fog is dropped with
    // them.
    auto pages = [&](std::vector<u32> bottoms) {
        m_Screen->m_Pages.assign(1, S::Page());
        for (u32 b : bottoms) {
            S::Page page;
            page.m_Bottom = b;
            m_Screen->m_Pages.push_back(page);
        }
        m_Screen->m_FogEffects.clear();
    };
    // 1000 pixels deep in pages of 450 and 550: 10 clouds wanted, 3 and 3 slots.
    pages({450, 1000});
    m_Screen->SpawnFog();
    EXPECT_EQ(m_Screen->m_Pages[1].m_Fog.size() + m_Screen->m_Pages[2].m_Fog.size(), 6u) << "every slot, fewer than 10";
    EXPECT_EQ(m_Screen->m_Pages[1].m_Fog.size(), 3u);
    m_Screen->SpawnFog();
    EXPECT_EQ(m_Screen->m_Pages[1].m_Fog.size(), 3u) << "a full page gets no more";
    // With 9 clouds present the target (1) is below 2: nothing comes.
    pages({450, 1099});
    for (int i = 0; i < 9; ++i) m_Screen->m_FogEffects.emplace_back(new Vek::EffectInstObj("fog_fx"));
    m_Screen->SpawnFog();
    for (size_t i = 1; i < m_Screen->m_Pages.size(); ++i) EXPECT_TRUE(m_Screen->m_Pages[i].m_Fog.empty()) << i;
    // No page in view: the dirt timer still restarts within [7, 16].
    m_Screen->m_Pages.assign(1, S::Page());
    m_Screen->m_FogEffects.clear();
    // The timer runs out within the next update. With no page in view there is nowhere for the
    // dirt to fall, but the timer has to start again all the same, or the dirt would not come back
    // later.
    m_Screen->m_DirtTimer = 0.01f;
    m_Screen->UpdateAmbientEffects(0.05f);
    EXPECT_GE(m_Screen->m_DirtTimer, 7.0f);
    EXPECT_LE(m_Screen->m_DirtTimer, 16.0f);
    EXPECT_TRUE(m_Screen->m_DirtEffects.empty());
    // The pages were replaced by bare ones, so the picture is laid out again from the hero's
    // games.
    m_Screen->Rebuild();
}

TEST_F(CrosscutTest, TheLevelEffectLiesOverEachChamberOfTheGame) {
    // Collects the level effects among the screen's children, in their order there, which is also
    // the order of the chambers.
    auto effects = [&] {
        std::vector<KryCCLevelFXinstance*> out;
        for (Vek::AppObject* o : m_Screen->m_Children.Members())
            if (auto* fx = Vek::VekCast<KryCCLevelFXinstance>(o)) out.push_back(fx);
        return out;
    };
    Open()->ClearLevels();
    m_Screen->Rebuild();
    m_Screen->PlayLevelEffect(nullptr, "effects\\cc_new_level.vek");
    EXPECT_TRUE(effects().empty()) << "a game without levels has no chambers";
    Levels(3);
    // A fixed seed keeps the layout of the chambers the same from run to run.
    Open()->m_RandomSeed = 77;
    m_Screen->Rebuild();
    m_Screen->PlayLevelEffect(nullptr, "effects\\cc_new_level.vek");
    const std::vector<KryCCLevelFXinstance*> placed = effects();
    ASSERT_EQ(placed.size(), 3u);
    const f32 top = m_Screen->GamePageTop(Open());
    for (u32 j = 0; j < 3; ++j) {
        // The rectangle is asked for with the same game, index, length and top that the screen
        // uses, so the effect must lie at its centre. m_Max is half the effect's extent, hence the
        // factor of 2 against the chamber's width and height.
        const Vek::ClipRect r = m_Screen->ChamberRect(*Open(), j, LevelOf(j)->m_ModLength, top);
        EXPECT_FLOAT_EQ(placed[j]->m_Position.m_X, (r.m_Left + r.m_Right) / 2) << j;
        EXPECT_FLOAT_EQ(placed[j]->m_Position.m_Y, (r.m_Top + r.m_Bottom) / 2) << j;
        EXPECT_FLOAT_EQ(placed[j]->m_Max.m_X * 2, r.m_Right - r.m_Left) << j;
        EXPECT_FLOAT_EQ(placed[j]->m_Max.m_Y * 2, S::kChamberHeight) << j;
    }
    for (KryCCLevelFXinstance* fx : placed) m_Screen->RemoveObject(fx, 0);
}

// A hero's first visit: down to each quest, whose button fades in as the
// scroll rests there, on to the archdemon, who laughs, and back up to the
// open game, whose chambers then sparkle. The intro runs once.
TEST_F(CrosscutTest, TheFirstVisitsIntroShowsTheQuestsAndTheArchdemonOnce) {
    Levels(2);
    // Clearing the flag makes this the hero's first visit; the fixture had set it so that other
    // tests do not meet the intro.
    m_Hero->m_StateFlags[3] = false;
    m_Screen->Show(true);
    ASSERT_EQ(m_Screen->GetState(), S::kIntro);
    // The flag is set when the intro begins and not when it ends, so leaving in the middle does
    // not bring it back.
    EXPECT_TRUE(m_Hero->m_StateFlags[3]) << "the visit is noted at once";
    EXPECT_EQ(m_Screen->GetScrollPosition(), 0u);
    EXPECT_EQ(m_Screen->m_QuestButtonAlpha[0], 0.0f);
    EXPECT_EQ(m_Screen->m_QuestButtonAlpha[1], 0.0f);
    // The quests rest a little lower on narrower screens.
    const f32 w = f32(Vek::Root::Get()->GetScreenWidth()), h = f32(Vek::Root::Get()->GetScreenHeight());
    // A screen of 1920 x 1080 has a shape of 1.78 and uses 10; one of 1024 x 768 has 1.33, under
    // the border of 1.65, and uses 80.
    const f32 m = w / h < 1.65f ? 80.0f : 10.0f;
    const u32 quest0 = m_Screen->m_QuestY[0] - u32(m), quest1 = m_Screen->m_QuestY[1] - u32(m);
    ASSERT_LT(quest0, quest1);
    // Where the scroll rested (at least half a second) and what showed there.
    std::vector<u32> rests;
    u32 last = ~0u;
    f32 still = 0, alphaAtQuest1 = -1;
    bool laughed = false;
    const u32 limit = m_Screen->m_Scroll.Limit();
    f32 t = 0;
    for (; t < 90 && m_Screen->GetState() == S::kIntro; t += 0.05f) {
        m_Screen->Update(0.05f);
        const u32 p = m_Screen->GetScrollPosition();
        // Adds up the time for which the position has not changed. A place is noted once it has
        // been still for half a second, so the positions passed on the way do not count. The start
        // value of last is no real position, so the first frame does not count as still.
        still = p == last ? still + 0.05f : 0;
        last = p;
        if (still >= 0.5f && (rests.empty() || rests.back() != p)) rests.push_back(p);
        // Taken in the first frame in which the view stands at the second quest. By then the first
        // quest's button must be at full strength, which shows that the scroll had waited for it.
        if (p == quest1 && alphaAtQuest1 < 0) alphaAtQuest1 = m_Screen->m_QuestButtonAlpha[0];
        laughed = laughed || m_Screen->m_LaughTimer >= 0;
    }
    ASSERT_EQ(m_Screen->GetState(), S::kFadingIn) << "over after " << t << " s";
    EXPECT_GT(t, 20.0f);
    // Three rests are expected: the two quests and the bottom. The way back up ends the intro, so
    // it adds no fourth.
    ASSERT_EQ(rests.size(), 3u);
    EXPECT_EQ(rests[0], quest0);
    EXPECT_EQ(rests[1], quest1);
    EXPECT_EQ(rests[2], std::min(limit, m_Screen->m_BottomY)) << "the bottom, where he sits";
    EXPECT_FLOAT_EQ(alphaAtQuest1, 1.0f) << "the first quest's button shows before the scroll goes on";
    EXPECT_FLOAT_EQ(m_Screen->m_QuestButtonAlpha[1], 1.0f);
    EXPECT_TRUE(laughed || !m_Screen->m_Archdemon) << "he laughs (when his figure could be made)";
    // The view ends where an ordinary visit would put it, at the target of the current level,
    // limited to the picture.
    EXPECT_EQ(s32(m_Screen->GetScrollPosition()), std::min<s32>(s32(limit), m_Screen->GetScrollTarget()));
    size_t sparkles = 0;
    for (Vek::AppObject* o : m_Screen->m_Children.Members())
        sparkles += Vek::VekCast<KryCCLevelFXinstance>(o) != nullptr;
    EXPECT_EQ(sparkles, 2u) << "one over each chamber of the open game";
    // 40 frames, 2 s, for the fade that follows the intro to finish.
    for (int i = 0; i < 40; ++i) m_Screen->Update(0.05f);
    EXPECT_EQ(m_Screen->GetState(), S::kShown);
    m_Screen->Show(false);
    m_Screen->Show(true);
    EXPECT_EQ(m_Screen->GetState(), S::kShown) << "once per hero";
}

// Space or Escape skips the intro to the open game, unless the skip lock is set.
TEST_F(CrosscutTest, TheIntroIsSkippedByItsKeysUnlessLocked) {
    Levels(2);
    Vek::InputState& input = Vek::Root::Get()->GetInput();
    // The locked pass goes first and leaves the intro running, so the second pass hides and shows
    // the screen to start it anew.
    for (const u8 lock : {u8(1), u8(0)}) {
        SCOPED_TRACE(int(lock));
        m_Hero->m_StateFlags[3] = false;
        m_Screen->Show(false);
        m_Screen->Show(true);
        ASSERT_EQ(m_Screen->GetState(), S::kIntro);
        m_Game->m_CrosscutKeyLock = lock;
        // One second into the intro, so that it is under way when the key comes.
        for (int i = 0; i < 20; ++i) m_Screen->Update(0.05f);
        input.m_InputBlocked = 0;
        // 0x1B is the key code of Escape. It is held for a single update and cleared together with
        // the input block, so the second pass starts without them.
        input.m_Keys[0x1B] = Vek::kKeyPressed | Vek::kKeyDown;
        m_Screen->Update(0.05f);
        input.m_Keys[0x1B] = 0;
        input.m_InputBlocked = 0;
        if (lock) {
            EXPECT_EQ(m_Screen->GetState(), S::kIntro);
            continue;
        }
        EXPECT_EQ(m_Screen->GetState(), S::kFadingIn);
        // A skip has to leave the same picture as an intro that was played out: the view at the
        // open game and the quest's button at full strength.
        EXPECT_EQ(s32(m_Screen->GetScrollPosition()),
                  std::min<s32>(s32(m_Screen->m_Scroll.Limit()), m_Screen->GetScrollTarget()));
        EXPECT_FLOAT_EQ(m_Screen->m_QuestButtonAlpha[0], 1.0f);
    }
}

// How closed a quest preview is: bright until the intro's step that reaches
// it, closing during it, dark after it and outside the intro; and how much
// a taken quest's chamber stays covered while it is revealed.
TEST(CrosscutQuestLook, PreviewsCloseInTheirIntroStepAndARevealUncovers) {
    // Quest 0 is reached in step 2 and quest 1 in step 4. Within its step the closing runs from
    // 0.5 s to 1 s, slow at both ends: at 0.625 s a quarter of the way is done and the value is 2
    // x 0.25 x 0.25 = 0.125; at 0.75 s it is 0.5.
    struct Case {
        u8 state, step;
        f32 timer;
        s32 quest;
        f32 closing;
    };
    const Case cases[] = {
        {S::kShown, 0, 0, 0, 1},        {S::kIntro, 1, 0.7f, 0, 0},        {S::kIntro, 2, 0.5f, 0, 0},
        {S::kIntro, 2, 0.75f, 0, 0.5f}, {S::kIntro, 2, 1.0f, 0, 1},        {S::kIntro, 3, 0, 0, 1},
        {S::kIntro, 3, 0.9f, 1, 0},     {S::kIntro, 4, 0.625f, 1, 0.125f}, {S::kIntro, 7, 0, 1, 1},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(S::PreviewClosing(c.state, c.step, c.timer, c.quest), c.closing)
            << int(c.state) << " step " << int(c.step) << " at " << c.timer << " quest " << c.quest;
    EXPECT_FLOAT_EQ(S::QuestCovering(-1, false), 1.0f) << "not laid out yet";
    EXPECT_FLOAT_EQ(S::QuestCovering(-1, true), 0.0f);
    EXPECT_FLOAT_EQ(S::QuestCovering(0, true), 1.0f);
    // The uncovering follows the same curve over one second, the other way round: at 0.75 s, with
    // a quarter still to go, 0.125 is still covered. A negative timer means that no reveal runs,
    // and then a laid out quest is fully open.
    EXPECT_FLOAT_EQ(S::QuestCovering(0.75f, true), 0.125f);
    EXPECT_FLOAT_EQ(S::QuestCovering(1, true), 0.0f);
}

class CrosscutArchdemonTest : public CrosscutTest {
protected:
    // The figure is made without its data, which is enough for the areas: they depend on his being
    // shown and not on his picture. The areas are set up last, since they come out empty while he
    // is hidden.
    void SetUp() override {
        m_Screen->m_Archdemon = new Vek::HierHierachyWidget("archdemon");
        m_Screen->m_ArchdemonShown = true;
        m_Screen->SetupArchdemonHitAreas();
    }
    void TearDown() override { m_Screen->m_Archdemon = nullptr; }
    // A click at the centre of the area, in picture coordinates.
    bool Click(const Vek::ClipRect& r) {
        return m_Screen->ClickOnArchdemon((r.m_Left + r.m_Right) / 2, (r.m_Top + r.m_Bottom) / 2);
    }
};

TEST_F(CrosscutArchdemonTest, AClickOnHimLaughsForItsLengthAndNotAgainWhileTheLaughSounds) {
    ASSERT_FALSE(m_Screen->m_ArchdemonAreas.empty());
    // Far outside all areas. The return value says whether the click hit him, so here it has to be
    // false.
    EXPECT_FALSE(m_Screen->ClickOnArchdemon(-500, -500));
    EXPECT_TRUE(Click(m_Screen->m_ArchdemonAreas[0]));
    EXPECT_EQ(m_Screen->m_ArchdemonAnim, "laugh");
    EXPECT_FLOAT_EQ(m_Screen->m_LaughDuration, 3.9f);
    EXPECT_EQ(m_Screen->m_LaughTimer, 0.0f);
    // Without its sound the laugh still ends after 3.9 s.
    for (int i = 0; i < 38; ++i) m_Screen->UpdateLaugh(0.1f);
    EXPECT_GE(m_Screen->m_LaughTimer, 0.0f) << "still laughing at 3.8 s";
    m_Screen->UpdateLaugh(0.15f);
    EXPECT_EQ(m_Screen->m_LaughTimer, -1.0f);
    EXPECT_EQ(m_Screen->m_ArchdemonAnim, "idle");
    // While the laugh's object lives a click does not start it again.
    Vek::RefPtr<LaughterObj> sounding(new LaughterObj(nullptr));
    m_Screen->m_Laughter.Reset(sounding.Get());
    EXPECT_TRUE(Click(m_Screen->m_ArchdemonAreas[1]));
    EXPECT_EQ(m_Screen->m_LaughTimer, -1.0f);
    EXPECT_EQ(m_Screen->m_ArchdemonAnim, "idle");
    // A rebuild leaves the laugh's length at 4.0 until the next laugh, the duck whole.
    m_Screen->m_DuckScale = 0.8f;
    m_Screen->SetupHellBottom();
    m_Screen->UpdateDuck(0.05f);
    EXPECT_FLOAT_EQ(m_Screen->m_LaughDuration, 4.0f);
    EXPECT_EQ(m_Screen->m_DuckScale, 1.0f);
    EXPECT_EQ(m_Screen->m_DuckTimer, -1.0f);
}

TEST_F(CrosscutArchdemonTest, TheDuckSquashesOnceAClickUntilItsSqueezeEnds) {
    ASSERT_EQ(m_Screen->m_DuckAreas.size(), 1u);
    const Vek::ClipRect duck = m_Screen->m_DuckAreas[0];
    EXPECT_TRUE(Click(duck));
    EXPECT_EQ(m_Screen->m_DuckTimer, 0.0f);
    f32 smallest = 1;
    // Six steps reach 0.3 s, past the deepest point, while the squeeze of 0.66 s is still running.
    // The second click therefore has to leave the timer where it is.
    for (int i = 0; i < 6; ++i) {
        m_Screen->UpdateDuck(0.05f);
        smallest = std::min(smallest, m_Screen->m_DuckScale);
    }
    EXPECT_NEAR(smallest, 0.75f, 0.01f) << "squashed to three quarters within 0.2 s";
    EXPECT_TRUE(Click(duck));
    EXPECT_NEAR(m_Screen->m_DuckTimer, 0.3f, 1e-4f) << "a click during the squeeze does not restart it";
    // Eight more steps make 0.7 s in all, after which the timer is -1 and a click counts again.
    for (int i = 0; i < 8; ++i) m_Screen->UpdateDuck(0.05f);
    EXPECT_EQ(m_Screen->m_DuckTimer, -1.0f);
    EXPECT_EQ(m_Screen->m_DuckScale, 1.0f);
    EXPECT_TRUE(Click(duck));
    EXPECT_EQ(m_Screen->m_DuckTimer, 0.0f) << "after 0.66 s a new squeeze starts";
}

TEST_F(CrosscutArchdemonTest, HisNextAnimationFollowsTheOneHePlayed) {
    Vek::RandomEngine& shared = Vek::GetRandomEngine();
    // The engine is shared by the whole program, so its state is kept and put back at the end.
    const Vek::RandomEngine saved = shared;
    for (const char* from : {"idle", "joke", "laugh"})
        for (u32 seed = 1; seed <= 12; ++seed) {
            shared.Seed(seed);
            Vek::RandomEngine copy = shared;
            // A copy of the seeded engine tells the number that he is going to draw. This holds as
            // long as the choice of the animation is the first draw in the update.
            const u32 r = copy.Next() % 100;
            const std::string was(from);
            // After a laugh: 20 in 100 a joke, 30 another laugh, 50 idle. After a joke: 20 a joke,
            // 60 a laugh, 20 idle. After idle: 40 a joke and otherwise idle, so a laugh does not
            // follow idle directly.
            const char* expected = was == "laugh"  ? (r < 20   ? "joke"
                                                      : r < 50 ? "laugh"
                                                               : "idle")
                                   : was == "joke" ? (r < 20   ? "joke"
                                                      : r < 80 ? "laugh"
                                                               : "idle")
                                                   : (r < 40 ? "joke" : "idle");
            m_Screen->m_ArchdemonAnim = VekString(from);
            // A play time of 0 says that the animation has ended, so the next update has to
            // choose. The layer's timer is set well away from its end, so that it does not run out
            // in the same update.
            m_Screen->m_ArchdemonPlay = 0;
            m_Screen->m_ArchdemonLayerTimer = 5;
            m_Screen->UpdateArchdemon(0.01f, false);
            EXPECT_EQ(m_Screen->m_ArchdemonAnim, expected) << from << " r " << r;
            // The duck's area follows the joke.
            EXPECT_EQ(m_Screen->m_DuckAreas.at(0).m_Left,
                      (std::string(expected) == "joke" ? 790.0f : 800.0f) + S::ArchdemonShift());
        }
    // In the intro he only moves on.
    m_Screen->m_ArchdemonAnim = VekString("idle");
    m_Screen->m_ArchdemonPlay = 0;
    m_Screen->UpdateArchdemon(0.01f, true);
    EXPECT_EQ(m_Screen->m_ArchdemonAnim, "idle");
    EXPECT_LT(m_Screen->m_ArchdemonPlay, 0.0f) << "no new animation began";
    shared = saved;
}

TEST_F(CrosscutOnGl, ANewGamesSparklesFillItsChambers) {
    m_Game->LoadTables();
    KryFlexiGame* open = m_Hero->GetOpenGame();
    ASSERT_TRUE(open);
    open->ClearLevels();
    for (int i = 0; i < 2; ++i) {
        Vek::RefPtr<KryFlexiLevel> level(new KryFlexiLevel(VekString(std::to_string(i).c_str())));
        level->m_ModLength = 1;
        open->InsertObject(level.Get(), VEK_GROUP_DEFAULT, 0);
    }
    open->m_LevelsOpen = 1;
    // This screen is made only after the open game has its two levels, so the first picture
    // already shows both chambers and the second differs by the sparkles.
    Vek::RefPtr<KryCrosscutScreen> screen(new KryCrosscutScreen("CrossCut"));
    screen->Show(true);
    screen->Update(0);
    const std::vector<u32> before = Draw([&] { screen->Render(0); });
    screen->PlayLevelEffect(nullptr, "effects\\cc_new_level.vek");
    // 0.4 s into the effect, when the sparkles are out and have not yet faded.
    for (int i = 0; i < 8; ++i) screen->Update(0.05f);
    const std::vector<u32> after = Draw([&] { screen->Render(0); });
    Keep(after, "crosscut_new_level");
    // The place of the page in the picture plus the picture's offset gives its place on the
    // screen, where the pixels are read.
    const f32 top = screen->GamePageTop(open) + screen->m_PictureOffset;
    for (u32 j = 0; j < 2; ++j) {
        Vek::ClipRect r = screen->ChamberRect(*open, j, 1, top);
        // Counts the points whose red has risen by more than 40. The box beside the chamber, 60 to
        // 200 from its right edge, has to give 0, so the sparkles are held to the chamber's own
        // width.
        auto brighter = [&](f32 x1, f32 y1, f32 x2, f32 y2) {
            int n = 0;
            for (f32 y = y1; y < y2; y += 2)
                for (f32 x = x1; x < x2; x += 2)
                    if (KryTest::Red(At(after, x, y)) > KryTest::Red(At(before, x, y)) + 40) ++n;
            return n;
        };
        EXPECT_GT(brighter(r.m_Left, r.m_Top, r.m_Right, r.m_Bottom), 30) << "sparkles over chamber " << j;
        EXPECT_EQ(brighter(r.m_Right + 60, r.m_Top + 20, r.m_Right + 200, r.m_Bottom - 20), 0)
            << "none beside chamber " << j;
    }
}

// The three tilesets with a quest have times of their own; a number without one, above or below
// the range, falls back to 10:00 rather than reading past the table.
TEST(CrosscutQuestPlaytime, EachTilesetsQuestTellsItsMinutesAndSeconds) {
    struct Case {
        s32 tileset;
        const char* shown;
    };
    for (const Case& c : {Case{0, "13:20"}, Case{1, "15:30"}, Case{2, "24:40"}, Case{7, "10:00"}, Case{-1, "10:00"}})
        EXPECT_EQ(std::string(S::QuestPlaytimeText(c.tileset).c_str()), c.shown) << c.tileset;
}

TEST(CrosscutQuestTitle, ThePlaqueHoldsAMedalPerTierMasteredAndAWideTitleTakesTheSmallTips) {
    // The title is centred in a width of 940 that starts at 10, so around 480: a title of 300
    // alone starts at 330. The plaque adds 258 to the row, and half of that moves the start to
    // 201. Wider than 430, the title takes the small tips and a gap that is 45 less, so 431 starts
    // at 158.
    struct Case {
        f32 width;
        u32 level;
        f32 left;
        std::vector<u32> sprites;
    };
    // Title pieces in drawing order: ornaments, sockets and bars, medals, the end.
    const std::vector<u32> plaque = {52, 53, 52, 73, 79, 74, 79, 75, 79};
    auto with = [](std::vector<u32> v, std::initializer_list<u32> more) {
        v.insert(v.end(), more);
        return v;
    };
    const Case cases[] = {
        {300, 1, 330, {52, 53, 52, 53}},
        {300, 2, 201, with(plaque, {80})},
        {300, 3, 201, with(plaque, {76, 80})},
        {300, 5, 201, with(plaque, {76, 77, 78, 80})},
        {300, 9, 201, with(plaque, {76, 77, 78, 80})},
        {430, 2, 136, with(plaque, {80})},
        {431, 2, 158, {52, 83, 52, 82, 79, 74, 79, 75, 79, 83}},
    };
    for (const Case& c : cases) {
        const S::TitleRow row = S::QuestTitleRow(c.width, c.level, 10, 940, 100);
        EXPECT_FLOAT_EQ(row.m_Left, c.left) << c.width << " " << c.level;
        std::vector<u32> sprites;
        for (const S::TitlePiece& p : row.m_Pieces) sprites.push_back(p.m_Sprite);
        EXPECT_EQ(sprites, c.sprites) << c.width << " " << c.level;
        if (c.level < 2) continue;
        // The plaque starts past the right ornament; the medals sit in its sockets.
        const f32 gap = c.width > 430 ? 13 : 58, p = c.left + c.width + 94 + gap;
        EXPECT_FLOAT_EQ(row.m_Pieces[4].m_X, p + 30);
        EXPECT_FLOAT_EQ(row.m_Pieces.back().m_X, p + 200);
        // The first medal is the piece after the nine of the plaque, and the last piece is its
        // end. With no medals the loop does not run. Medals stand 70 apart, at the same places as
        // the sockets.
        for (size_t k = 9; k + 1 < row.m_Pieces.size(); ++k) {
            EXPECT_TRUE(row.m_Pieces[k].m_Medal);
            EXPECT_FLOAT_EQ(row.m_Pieces[k].m_X, p + 30 + 70 * f32(k - 9));
            EXPECT_FLOAT_EQ(row.m_Pieces[k].m_Y, 101);
        }
    }
}

TEST_F(CrosscutOnGl, ThePlayTimesHourglassIsTheCrosscutSheetsIconOfItsText) {
    Vek::RefPtr<KryCrosscutScreen> screen(new KryCrosscutScreen("CrossCut"));
    ASSERT_TRUE(screen->m_CrosscutTexture);
    ASSERT_TRUE(screen->m_PlaytimeIcon);
    ASSERT_EQ(screen->m_PlaytimeIcon->m_Count, 1u);
    // The text refers to its picture through this entry, so the sheet, the sprite and the space on
    // both sides all have to be right for the hourglass to stand beside the time.
    const Vek::SpriteInfo& icon = screen->m_PlaytimeIcon->m_Entries[0];
    EXPECT_EQ(icon.m_Texture.Get(), screen->m_CrosscutTexture.Get());
    EXPECT_EQ(icon.m_Sprite, 81u);
    EXPECT_TRUE(screen->m_CrosscutTexture->GetSprite(81)) << "the sheet draws it";
    EXPECT_FLOAT_EQ(icon.m_SpacingBefore, 7.0f);
    EXPECT_FLOAT_EQ(icon.m_SpacingAfter, 6.0f);
}

TEST_F(CrosscutOnGl, ATakenQuestsButtonGoesInAPuff) {
    m_Game->LoadTables();
    Vek::RefPtr<KryFlexiGame> quest(new KryFlexiGame("0_maze_quest", false));
    quest->SetTileset(0);
    quest->SetQuestLevel(1);
    m_Hero->InsertObject(quest.Get(), KryCharacter::kGroupGames, 0);
    Vek::RefPtr<KryCrosscutScreen> screen(new KryCrosscutScreen("CrossCut"));
    screen->Rebuild();
    Vek::GUIButton* button = screen->m_QuestButtons[0].Get();
    ASSERT_TRUE(button);
    // The centre is worked out before the quest is taken, because taking it makes the button go
    // and the pointer must not be used after that.
    const f32 cx = button->m_Position.m_X + button->GetSize().m_X / 2,
              cy = button->m_Position.m_Y + button->GetSize().m_Y / 2;
    ASSERT_TRUE(screen->AcceptQuest(quest.Get(), 1));
    auto* puff = Vek::VekCast<Vek::EffectInstObj>(
        screen->FindObject(VekString("btn_disappear"), Vek::EffectInstObj::StaticGetClass(), 0));
    ASSERT_TRUE(puff) << "the effect is built";
    EXPECT_FLOAT_EQ(puff->m_Position.m_X, cx);
    EXPECT_FLOAT_EQ(puff->m_Position.m_Y, cy);
    // It leaves the screen once it has played out.
    for (int i = 0; i < 60 && screen->FindObject(VekString("btn_disappear"), nullptr, 0); ++i) screen->Update(0.05f);
    EXPECT_FALSE(screen->FindObject(VekString("btn_disappear"), nullptr, 0));
}

TEST_F(CrosscutOnGl, TheHellQuestsButtonAndPuffSlideWithItsChamberWhileItIsRevealed) {
    m_Game->LoadTables();
    Vek::RefPtr<KryFlexiGame> quest(new KryFlexiGame("2_hell_quest", false));
    quest->SetTileset(2);
    quest->SetQuestLevel(1);
    m_Hero->InsertObject(quest.Get(), KryCharacter::kGroupGames, 0);
    Vek::RefPtr<KryCrosscutScreen> screen(new KryCrosscutScreen("CrossCut"));
    screen->Rebuild();
    Vek::GUIButton* button = screen->m_QuestButtons[2].Get();
    ASSERT_TRUE(button);
    ASSERT_TRUE(screen->AcceptQuest(quest.Get(), 1));
    auto* puff = Vek::VekCast<Vek::EffectInstObj>(
        screen->FindObject(VekString("btn_disappear"), Vek::EffectInstObj::StaticGetClass(), 0));
    ASSERT_TRUE(puff);
    // The button's centre at rest, from which the puff starts. The button is 300 by 60, so its own
    // corner is 150 further left and 30 higher.
    const f32 left = f32(Vek::Root::Get()->GetScreenWidth()) / 2 + 120, y = f32(screen->m_QuestY[2]) + 258;
    // The slide goes out and comes back: half of the 300 pixels at 0.25 s, all of them at 0.5 s,
    // half again at 0.75 s. The button is gone by 0.25 s, while the puff stays with the chamber
    // throughout.
    struct Step {
        f32 timer;
        f32 slide;  // the eased share of the 300 pixels
        bool button;
    };
    f32 timer = 0;
    for (const Step& s : {Step{0.1f, 0, true}, Step{0.18f, 0.1808f, true}, Step{0.25f, 0.5f, false},
                          Step{0.5f, 1, false}, Step{0.75f, 0.5f, false}}) {
        // The steps name points in time, so the reveal is advanced by the difference to the last
        // one. It is called directly, which keeps the other parts of the update out of it.
        screen->PlayQuestReveal(s.timer - timer);
        timer = s.timer;
        EXPECT_NEAR(puff->m_Position.m_X, left + 300 * s.slide, 0.05f) << s.timer;
        EXPECT_NEAR(puff->m_Position.m_Y, y, 0.01f) << s.timer;
        ASSERT_EQ(screen->m_QuestButtons[2].Get() != nullptr, s.button) << s.timer;
        // Once the button has gone the pointer to it is no longer valid, so its place is compared
        // only in the steps before that.
        if (!s.button) continue;
        EXPECT_NEAR(button->m_Position.m_X, left + 300 * s.slide - 150, 0.05f) << s.timer;
        EXPECT_NEAR(button->m_Position.m_Y, y - 30, 0.01f) << s.timer;
    }
}

// The first visit's intro lands each quest's boss on its preview: his dust
// rises 0.4 s later with the shake, he waits for it to settle, fades and
// goes, and only then does the quest's button show.
TEST_F(CrosscutOnGl, TheIntroLandsEachQuestsBossInDustAndLetsHimGoBeforeTheButton) {
    m_Game->LoadTables();
    m_Hero->m_StateFlags[3] = false;
    Vek::RefPtr<KryCrosscutScreen> screen(new KryCrosscutScreen("CrossCut"));
    screen->Show(true);
    ASSERT_EQ(screen->GetState(), S::kIntro);
    struct Landing {
        u8 step;
        s32 tileset;
        const char* hier;
    };
    for (const Landing& l :
         {Landing{2, 0, "hierarchies\\bosses\\cook.vek"}, Landing{4, 1, "hierarchies\\bosses\\quest_warden.vek"}}) {
        SCOPED_TRACE(l.tileset);
        // Runs the intro up to the step in which this quest's boss appears. The limit of 4000
        // frames only keeps an intro that has stopped from hanging the test.
        for (int i = 0; i < 4000 && screen->m_IntroStep < l.step; ++i) screen->Update(0.05f);
        ASSERT_EQ(screen->m_IntroStep, l.step);
        ASSERT_TRUE(screen->m_QuestBoss) << "the quest's row in the bosses table and its figure in the packages";
        EXPECT_EQ(screen->m_QuestBoss->GetHierarchyPath(), VekString(l.hier));
        EXPECT_EQ(screen->m_QuestBossTileset, l.tileset);
        // 255 means that no such effect was attached to him.
        EXPECT_NE(screen->m_QuestBossFx[0], 255) << "his glow and embers";
        EXPECT_NE(screen->m_QuestBossFx[1], 255);
        EXPECT_FALSE(screen->m_DustEffect);
        f32 t = 0;
        // The time until the dust rises, counted in frames of 0.05 s; the tolerance of 0.06 s
        // allows for one frame.
        for (; t < 1 && !screen->m_DustEffect; t += 0.05f) screen->Update(0.05f);
        ASSERT_TRUE(screen->m_DustEffect) << "the dust in the packages";
        EXPECT_NEAR(t, 0.4f, 0.06f);
        EXPECT_GT(screen->m_ShakeTimer, 0.9f);
        for (int k = 0; k < 6; ++k) screen->Update(0.05f);
        // He stands on the right of the preview, the dust about his feet.
        screen->m_ShakeTimer = -1;
        // An impossible place. The drawing writes the real one when it draws him, so a value that
        // is still far out would show that he was not drawn.
        screen->m_QuestBossAt = {-1000000.0f, 0};
        const std::vector<u32> with = Draw([&] { screen->Render(0); });
        Keep(with, l.tileset == 0 ? "crosscut_quest_boss_0" : "crosscut_quest_boss_1");
        const Vek::Point2D_f32 at = screen->m_QuestBossAt;
        ASSERT_GT(at.m_X, -999999.0f) << "drawn on the quest's chamber";
        // The chamber is 940 wide and centred: on a screen of 1920 it starts at 490.
        EXPECT_FLOAT_EQ(at.m_X, (f32(Vek::Root::Get()->GetScreenWidth()) - 940) / 2);
        // Takes the dust out for one drawing and him for another, putting each back afterwards, so
        // the pixels that change can be told apart: those of the dust and those of the boss.
        Vek::RefPtr<Vek::EffectInstObj> dust = std::move(screen->m_DustEffect);
        const std::vector<u32> undusted = Draw([&] { screen->Render(0); });
        screen->m_DustEffect = std::move(dust);
        Vek::RefPtr<Vek::HierHierachyWidget> boss = std::move(screen->m_QuestBoss);
        const std::vector<u32> without = Draw([&] { screen->Render(0); });
        screen->m_QuestBoss = std::move(boss);
        // Where his feet are: 150 from the chamber's right edge and 141 below its top.
        const f32 fx = at.m_X + 940 - 150, fy = at.m_Y + 141;
        u32 changed = 0, dusted = 0;
        for (f32 y = fy - 300; y < fy + 20; y += 4)
            for (f32 x = fx - 150; x < fx + 150; x += 4) {
                changed += At(with, x, y) != At(without, x, y);
                // The dust is counted only within the 161 pixels of the chamber's height, because
                // it is there that it has to be seen.
                dusted += y >= at.m_Y && y < at.m_Y + 161 && At(with, x, y) != At(undusted, x, y);
            }
        EXPECT_GT(changed, 300u);
        EXPECT_GT(dusted, 100u) << "the dust within the chamber";
        f32 buttonMeanwhile = 0;
        bool dustBeforeHeWent = false;
        // Follows him until he is gone, for at most 400 frames, 20 s. As long as the dust is there
        // he must be fully opaque, so his fading begins only after it has settled, and the
        // button's alpha has to stay at 0 the whole time.
        for (int i = 0; i < 400 && screen->m_QuestBoss; ++i) {
            dustBeforeHeWent = dustBeforeHeWent || (screen->m_DustEffect && screen->m_QuestBoss);
            screen->Update(0.05f);
            buttonMeanwhile = std::max(buttonMeanwhile, screen->m_QuestButtonAlpha[l.tileset]);
            if (screen->m_DustEffect) EXPECT_EQ(screen->m_QuestBoss->GetColor().m_Value >> 24, 255u);
        }
        EXPECT_FALSE(screen->m_QuestBoss) << "faded and gone";
        EXPECT_FALSE(screen->m_DustEffect);
        EXPECT_TRUE(dustBeforeHeWent);
        EXPECT_EQ(buttonMeanwhile, 0.0f);
        EXPECT_EQ(screen->m_IntroStep, l.step) << "the button's fade is still to come";
        // The step goes on after he has left, and now the button fades in. The step may change
        // only when it is fully there.
        for (int i = 0; i < 400 && screen->m_IntroStep == l.step; ++i) screen->Update(0.05f);
        EXPECT_FLOAT_EQ(screen->m_QuestButtonAlpha[l.tileset], 1.0f);
    }
    // The rest of the intro is not needed, so it is skipped before the screen is hidden.
    screen->SkipIntro();
    screen->Show(false);
}

// A quest taken brings its boss onto its chamber, alive and glowing; once
// his quest is won he lies fallen; a closed game lets him go.
TEST_F(CrosscutOnGl, ATakenQuestsBossStandsOnItsChamberAliveOrFallen) {
    m_Game->LoadTables();
    const char* names[3] = {"0_maze_quest", "1_cat_quest", "2_hell_quest"};
    Vek::RefPtr<KryFlexiGame> quests[3];
    // All three quests are given to the hero before the screen is made, so each has its page when
    // its turn comes.
    for (s32 t = 0; t < 3; ++t) {
        quests[t] = new KryFlexiGame(names[t], false);
        quests[t]->SetTileset(t);
        quests[t]->SetQuestLevel(1);
        m_Hero->InsertObject(quests[t].Get(), KryCharacter::kGroupGames, 0);
    }
    Vek::RefPtr<KryCrosscutScreen> screen(new KryCrosscutScreen("CrossCut"));
    screen->Show(true);
    struct Case {
        s32 tileset;
        const char* hier;
    };
    for (const Case& c : {Case{0, "hierarchies\\bosses\\cook.vek"}, Case{1, "hierarchies\\bosses\\quest_warden.vek"},
                          Case{2, "hierarchies\\bosses\\archdemon.vek"}}) {
        SCOPED_TRACE(c.tileset);
        KryFlexiGame* quest = quests[c.tileset].Get();
        screen->Rebuild();
        ASSERT_TRUE(screen->AcceptQuest(quest, 1));
        ASSERT_TRUE(screen->m_QuestBoss);
        EXPECT_EQ(screen->m_QuestBoss->GetHierarchyPath(), VekString(c.hier));
        Vek::HierHierarchyInstance* alive = screen->m_QuestBoss->GetInstance();
        ASSERT_TRUE(alive);
        // The mover lets him drop in and belongs to the moment of his coming. Further down, where
        // the quest is already won, it has to be missing.
        EXPECT_TRUE(alive->FindMoverByClass(KryAppearBounceMover::StaticGetClass())) << "he drops in";
        EXPECT_TRUE(alive->FindEffect(screen->m_QuestBossFx[0], true));
        EXPECT_TRUE(alive->FindEffect(screen->m_QuestBossFx[1], false));
        // Revealed, the quest under way: he is drawn on its chamber.
        for (int i = 0; i < 30; ++i) screen->Update(0.05f);
        ASSERT_TRUE(screen->m_QuestBoss) << "the rebuild after the reveal keeps him";
        EXPECT_EQ(screen->m_QuestBossTileset, c.tileset);
        screen->m_QuestBossAt = {-1000000.0f, 0};
        const s32 page = screen->GetPageOfGame(quest);
        ASSERT_GT(page, 0);
        // The lower end of the page before is the upper end of the quest's own page, so this
        // brings the quest to the top of the view.
        screen->SetScrollPosition(s32(screen->m_Pages[size_t(page) - 1].m_Bottom));
        screen->Update(0);
        // The picture itself is not looked at: the drawing is made because it writes the place
        // where he was drawn.
        Draw([&] { screen->Render(0); });
        EXPECT_GT(screen->m_QuestBossAt.m_X, -999999.0f);
        // His quest won: he lies fallen, without his glow.
        quest->m_Flags[0] = true;
        screen->Rebuild();
        ASSERT_TRUE(screen->m_QuestBoss);
        EXPECT_FALSE(screen->m_QuestBoss->GetInstance()->FindMoverByClass(KryAppearBounceMover::StaticGetClass()));
        EXPECT_EQ(screen->m_QuestBossFx[0], 255);
        EXPECT_EQ(screen->m_QuestBossFx[1], 255);
        // The same hero keeps all three quests, so the flag is cleared before the next one is
        // taken.
        quest->m_Flags[0] = false;
    }
    screen->OnSummaryClosed(false);
    EXPECT_FALSE(screen->m_QuestBoss) << "gone with the closed game";
    screen->Show(false);
}

// Two strips of smoke drift over hell's fires: each four times the sheet's
// smoke band, moved sideways by its own scroll, and drawn in the bottom page
// between 171 and 171 + its height above the bottom.
TEST_F(CrosscutOnGl, TwoSmokeStripsDriftAcrossHellsFiresAtTheirOwnPaces) {
    Vek::RefPtr<KryCrosscutScreen> screen(new KryCrosscutScreen("CrossCut"));
    Vek::Texture* sheet = screen->m_CrosscutTexture.Get();
    ASSERT_TRUE(sheet && sheet->GetSprite(65)) << "the smoke band in the crosscut sheet";
    // The strip is drawn at four times the size of its sprite, so its pattern repeats after four
    // times the sprite's width.
    const f32 h = 4.0f * f32(sheet->GetSprite(65)->Height()), period = 4.0f * f32(sheet->GetSprite(65)->Width());
    auto strip = [&](f32 scroll) {
        return Draw([&] { screen->RenderTiledStrip(sheet, 300, 1920, 0, scroll, 4, 0xFFFFFFFFu, 0xFFFFFFFFu, 0); });
    };
    // Four scrolls that have to give two pictures: 64, one repetition more and one repetition less
    // must all look alike. The last is negative, which is the way the screen itself moves the
    // strips.
    const std::vector<u32> a = strip(0), b = strip(64), c = strip(period + 64), d = strip(64 - period);
    Keep(a, "crosscut_smoke_strip");
    EXPECT_EQ(b, c) << "the scroll wraps at a repetition";
    EXPECT_EQ(b, d);
    auto lit = [](u32 p) { return !KryTest::Dark(p); };
    EXPECT_EQ(Count(a, 0, 0, 1920, 296, lit) + Count(a, 0, 304 + h, 1920, 1080, lit), 0) << "nothing outside the band";
    EXPECT_GT(Count(a, 0, 300, 1920, 300 + h, lit), 1000);
    // Scrolled by 64 it shows what lay 64 further right.
    u32 same = 0, n = 0;
    // Compares the scrolled strip with the unscrolled one 64 further right. 95 of 100 points have
    // to agree within 6 steps of green, which leaves room for the blending of neighbouring pixels.
    for (f32 y = 310; y < 300 + h - 10; y += 8)
        for (f32 x = 40; x < 1800; x += 16, ++n)
            same += std::abs(s32(KryTest::Green(At(b, x, y))) - s32(KryTest::Green(At(a, x + 64, y)))) <= 6;
    EXPECT_GT(same, n * 95 / 100);
    // The screen moves them while the bottom is in view: 100 and 173 a second.
    screen->Show(true);
    screen->SetScrollPosition(0);
    for (int k = 0; k < 20; ++k) screen->Update(0.05f);
    EXPECT_FLOAT_EQ(screen->m_SmokeScroll[0], 0.0f) << "far above";
    screen->SetScrollPosition(1000000);
    // An update of no length brings the view to its new place before the values are noted, so the
    // second that follows is measured from there.
    screen->Update(0);
    const f32 s0 = screen->m_SmokeScroll[0], s1 = screen->m_SmokeScroll[1], c0 = screen->m_SmokeClock[0];
    // 20 frames are 1 s, so the differences are the speeds themselves. The scroll falls, and the
    // clock rises by the same second.
    for (int k = 0; k < 20; ++k) screen->Update(0.05f);
    EXPECT_NEAR(screen->m_SmokeScroll[0], s0 - 100, 0.01f);
    EXPECT_NEAR(screen->m_SmokeScroll[1], s1 - 173, 0.01f);
    EXPECT_NEAR(screen->m_SmokeClock[0], c0 + 1, 1e-4f);
    // In the bottom page a strip's scroll changes only its band.
    auto page = [&] { return Draw([&] { screen->RenderBottomPage(0, 0, 0, 1920, 860, 2, 0); }); };
    const std::vector<u32> before = page();
    Keep(before, "crosscut_hell_smoke_strips");
    for (s32 i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // The scroll is moved by hand for one drawing and moved back, so only the strip in
        // question differs between the two pictures.
        screen->m_SmokeScroll[i] += 300;
        const std::vector<u32> after = page();
        screen->m_SmokeScroll[i] -= 300;
        // The first strip ends 171 above the bottom, at 689 of 860, and the second 20 higher, at
        // 669. With a margin of 2, all changes have to lie in the strip's own height above that
        // line.
        const f32 lower = 860 - 171 - 20 * f32(i);
        u32 inside = 0, outside = 0;
        for (f32 y = 0; y < 860; y += 4)
            for (f32 x = 8; x < 1920; x += 16) {
                const bool differs = At(before, x, y) != At(after, x, y);
                (y >= lower - h - 2 && y < lower + 2 ? inside : outside) += differs;
            }
        EXPECT_GT(inside, 500u);
        EXPECT_EQ(outside, 0u);
    }
    screen->Show(false);
}

// As hell's quest completes its smoke rises no more while the fires die, and
// goes with them.
TEST_F(CrosscutOnGl, HellsSmokeStopsRisingAsItsQuestCompletesAndGoesWithTheFires) {
    Vek::RefPtr<KryCrosscutScreen> screen(new KryCrosscutScreen("CrossCut"));
    screen->Show(true);
    ASSERT_TRUE(screen->m_Smoke && screen->m_Flames[0]);
    EXPECT_GT(screen->m_Smoke->GetParticleCount(), 0u);
    screen->m_PendingTileset = 2;
    screen->m_QuestCompletedTimer = 0;
    // The first step of the completion ends the making of new smoke, but the smoke that has risen
    // stays, so the object must still be there.
    screen->PlayQuestCompleted(0.05f);
    ASSERT_TRUE(screen->m_Smoke);
    EXPECT_TRUE(screen->m_Smoke->IsFinished());
    // Only the effect is updated, for 4 s, and not the screen. The particles die of age, and a
    // count of 0 shows that no new ones were made.
    for (int k = 0; k < 40; ++k) screen->m_Smoke->Update(0.1f);
    EXPECT_EQ(screen->m_Smoke->GetParticleCount(), 0u) << "the risen smoke thinned out, none came";
    // The same point, past 3 s, at which the fires are released.
    screen->m_QuestCompletedTimer = 3.0f;
    screen->PlayQuestCompleted(0.05f);
    EXPECT_FALSE(screen->m_Smoke);
    screen->m_QuestCompletedTimer = -1;
    screen->m_PendingTileset = 255;
    screen->Show(false);
}
