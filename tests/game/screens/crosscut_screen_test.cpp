// The crosscut screen between the levels: entering a level of the open game
// (and nothing else), closing a finished game by the way down, the way back
// up, the scroll position told to the progress bar, the pages' geometry, the
// tooltips' texts and timing, the reflected values, and a page drawn from
// the built packages on the OpenGL device.

#include "engine/core/object/property.h"
#include "engine/core/root/root.h"
#include "engine/gui/base/gui_drawer.h"
#include "engine/gui/base/tooltip_system.h"
#include "engine/gui/gui_events.h"
#include "game/app/character/kry_character.h"
#include "game/app/character/kry_character_run.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/levels/kry_flexi_game.h"
#include "game/app/levels/kry_flexi_level.h"
#include "game/app/levels/kry_level_entry_hooks.h"
#include "game/gui/kry_gui_install.h"
#include "game/gui/look/kry_break_widget.h"
#include "game/gui/look/kry_gui_drawer.h"
#include "game/gui/widgets/kry_gui_game_progress_bar.h"
#include "game/hud/kry_gui_layer.h"
#include "game/screens/kry_crosscut_screen.h"
#include "launcher/core/lum_front_end.h"
#include "tests/game/app/game_fixture.h"
#include "tests/game/hud/hud_fixture.h"
#include "tests/game/screens/crosscut_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using VekTest::LogCapture;
using S = KryCrosscutScreen;

class CrosscutTest : public KryTest::CrosscutFixture {
protected:
    // The open game made of n levels of one mod each, its first open and current.
    void Levels(u32 n) {
        Open()->ClearLevels();
        for (u32 i = 0; i < n; ++i) {
            Vek::RefPtr<KryFlexiLevel> level(new KryFlexiLevel(VekString(std::to_string(i).c_str())));
            level->m_ModLength = 1;
            Open()->InsertObject(level.Get(), VEK_GROUP_DEFAULT, 0);
        }
        Open()->m_LevelsOpen = 1;
        m_Hero->SetCurrentLevel(LevelOf(0));
    }
    KryFlexiLevel* LevelOf(u32 i) const { return Open()->GetLevels()[i]; }
    // Shown and faded in, the hero at his place: input is taken.
    void ShowIdle() {
        m_Screen->Show(true);
        m_Screen->m_LevelView = S::kViewIdle;
    }
    // A left click of this frame over the level's chamber (as the drawing
    // found it hovered), and one update.
    void ClickOn(KryFlexiLevel* hovered) {
        m_Screen->m_HoveredLevel.Reset(hovered);
        Vek::InputState& input = Vek::Root::Get()->GetInput();
        input.m_InputBlocked = 0;
        input.m_Keys[Vek::VK_LBUTTON] = Vek::kKeyPressed | Vek::kKeyDown;
        m_Screen->Update(0.05f);
        input.m_Keys[Vek::VK_LBUTTON] = 0;
    }
    size_t Transitions() const { return InApp("KryDungeonCrosscutTransition").size(); }
    static bool Send(S* screen, s32 id, Vek::Object* sender) {
        Vek::GUINotifyEvent event(id, sender);
        return screen->OnEvent(event);
    }
};

TEST_F(CrosscutTest, AClickEntersTheOpenGamesChosenLevelAndNoOther) {
    Levels(3);
    ShowIdle();
    m_Screen->UpdateSelectedLevel();
    ASSERT_EQ(m_Screen->m_SelectedLevel.Get(), LevelOf(0));
    // A chamber not open yet: nothing starts, the press begins a drag.
    ASSERT_FALSE(LevelOf(1)->IsOpen());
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
        Open()->m_LevelsOpen = c.passed ? 2 : 1;
        m_Hero->SetCurrentLevel(LevelOf(c.passed ? 1 : 0));
        m_Screen->m_HoverRightQuarter = c.rightQuarter;
        m_Screen->m_PortalShown = c.portal;
        ASSERT_EQ(level->IsPassed(), c.passed);
        EXPECT_FALSE(Send(m_Screen.Get(), S::kEnterLevel, level));
        EXPECT_EQ(m_Hero->m_LevelState, c.state) << c.rightQuarter << c.passed << c.portal;
        for (Vek::Object* o : InApp("KryDungeonCrosscutTransition")) m_App->RemoveObject(o, VEK_GROUP_MULTIPLE);
    }
    // An event without its level starts nothing.
    LogCapture log;
    EXPECT_FALSE(Send(m_Screen.Get(), S::kEnterLevel, nullptr));
    EXPECT_TRUE(log.Contains("Confirm start game: level is null"));
    EXPECT_EQ(Transitions(), 0u);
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
    first->m_LevelsOpen = s8(first->GetLevelCount() + 1);
    ASSERT_TRUE(first->IsCompleted());
    m_Screen->Rebuild();
    ASSERT_TRUE(m_Screen->m_GoDownButton);
    EXPECT_TRUE(m_Screen->m_GoDownButton->m_Enabled);
    EXPECT_EQ(m_Screen->m_GoDownButton->GetLabel(), "cc_go_down");
    // While a padlock lies on it, the way down is refused.
    Vek::RefPtr<Vek::GUIWidget> lock(new Vek::GUIWidget("icon"));
    m_Screen->m_BreakWidget = lock.Get();
    EXPECT_FALSE(Send(m_Screen.Get(), S::kGoDown, m_Screen->m_GoDownButton.Get()));
    EXPECT_EQ(Open(), first);
    m_Screen->m_BreakWidget = nullptr;
    // Then the game closes and the next one is laid out and shown.
    EXPECT_FALSE(Send(m_Screen.Get(), S::kGoDown, m_Screen->m_GoDownButton.Get()));
    EXPECT_TRUE(first->IsClosed());
    ASSERT_NE(Open(), first);
    EXPECT_GT(Open()->GetLevelCount(), 0u);
    EXPECT_EQ(m_Hero->GetGameCount(), 2u);
    EXPECT_EQ(m_Screen->GetPageOfGame(Open()), 2);
    EXPECT_EQ(m_Screen->m_LevelView, S::kViewClosing);
}

TEST_F(CrosscutTest, AGameCompletedLocksTheWayDownUntilItsPadlockHasBroken) {
    Levels(3);
    m_Screen->Rebuild();
    KryFlexiGame* first = Open();
    first->m_LevelsOpen = s8(first->GetLevelCount() + 1);
    ASSERT_TRUE(KryGetCharacterRunHooks().m_CrosscutGameCompleted);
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
    m_Screen->Update(0.05f);
    ASSERT_EQ(m_Screen->m_BreakWidget.Get(), lock);
    EXPECT_TRUE(lock->IsBreaking());
    for (int i = 0; i < 80 && m_Screen->m_BreakWidget.Get(); ++i) m_Screen->Update(0.05f);
    EXPECT_FALSE(m_Screen->m_BreakWidget.Get()) << "gone once broken";
    EXPECT_FALSE(Send(m_Screen.Get(), S::kGoDown, m_Screen->m_GoDownButton.Get()));
    EXPECT_TRUE(first->IsClosed());
}

TEST_F(CrosscutTest, BackUpLeadsOnceToTheTown) {
    ShowIdle();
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
    EXPECT_EQ(target, s32(m_Screen->m_CurrentLevelY) - s32(Vek::Root::Get()->GetScreenHeight()) + 490);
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
    Levels(9);
    Open()->m_LevelsOpen = s8(Open()->GetLevelCount());
    m_Hero->SetCurrentLevel(LevelOf(Open()->GetLevelCount() - 1));
    m_Screen->Rebuild();
    m_Screen->Show(true);
    EXPECT_TRUE(bar->m_ScrollMode);
    EXPECT_FLOAT_EQ(bar->m_Position.m_X, 15.0f);
    EXPECT_TRUE(bar->m_Shown);
    EXPECT_FLOAT_EQ(bar->m_Slide, 1.0f) << "in at once";
    EXPECT_EQ(bar->m_Range, m_Screen->GetScreenHeightProp());
    EXPECT_EQ(bar->m_Player, m_Screen->GetPlayerPixelPos());
    EXPECT_EQ(bar->m_GameEnd, m_Screen->GetGameEndPixelPos());
    EXPECT_EQ(bar->m_Demon, m_Screen->m_BottomY);
    EXPECT_EQ(bar->m_Quests[0], m_Screen->m_QuestY[0]);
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
    EXPECT_EQ(bar->m_ScrollTarget, 0);
    m_Screen->Show(false);
    EXPECT_FLOAT_EQ(bar->m_Slide, 0.0f);
    bar->SetCrosscutLayout(false);
    // Without a picture there is nothing to mirror (the other screen takes
    // the singleton's place last).
    KryCrosscutMarks marks;
    ASSERT_TRUE(KryGetGameHooks().m_CrosscutGetProgressMarks);
    EXPECT_TRUE(KryGetGameHooks().m_CrosscutGetProgressMarks(marks));
    EXPECT_EQ(marks.m_PictureEnd, m_Screen->GetScreenHeightProp());
    Vek::RefPtr<KryCrosscutScreen> empty(new KryCrosscutScreen("other"));
    empty->m_Pages.clear();
    EXPECT_FALSE(KryGetGameHooks().m_CrosscutGetProgressMarks(marks));
}

TEST_F(CrosscutTest, PagesTakeTheHeightsOfTheirGames) {
    const f32 w = f32(Vek::Root::Get()->GetScreenWidth());
    // In progress, 5 levels, as page 1: 150 + 100 + 955 + 130.
    Levels(5);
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
    EXPECT_FLOAT_EQ(m_Screen->m_BeginGameButton->m_Position.m_Y, 375.0f - 30.0f);
    EXPECT_FLOAT_EQ(m_Screen->m_BeginGameButton->m_Position.m_X, 0.56f * w - 150.0f);
    // The strata below end in the hell bottom; with freeplay open, seven
    // filler pages follow the games instead.
    EXPECT_EQ(m_Screen->m_Pages.back().m_Bottom - m_Screen->m_Pages[m_Screen->m_Pages.size() - 2].m_Bottom, 860u);
    m_Hero->m_FreeplayLevel = 1;
    m_Screen->Rebuild();
    EXPECT_EQ(m_Screen->m_Pages.size(), 2u + 7u);
    EXPECT_EQ(m_Screen->GetScreenHeightProp(), m_Screen->m_Pages.back().m_Bottom);
}

TEST(CrosscutTooltips, TheCountAndPrizeTextsFollowTheirTables) {
    for (const auto& [count, key] : std::vector<std::pair<u32, std::string>>{{0, "cc_monster_count_none"},
                                                                             {1, "cc_monster_count_one"},
                                                                             {5, "cc_monster_count_couple"},
                                                                             {6, "cc_monster_count_some"},
                                                                             {12, "cc_monster_count_dozen"},
                                                                             {18, "cc_monster_count_dozen"},
                                                                             {19, "cc_monster_count_lot"}})
        EXPECT_EQ(S::MonsterCountKey(count), key) << count;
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
    for (const f32 y : {300.0f, h - 100.0f}) {
        S::MonsterTooltip& t = m_Screen->m_MonsterTooltip;
        t = S::MonsterTooltip();
        t.m_X = 500, t.m_Y = y, t.m_Count = 3;
        int frames = 0;
        tooltips->m_Requested = false;
        // What the update does each frame while the drawing keeps it armed.
        while (frames < 20 && !tooltips->m_Requested) {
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

TEST_F(CrosscutTest, TheReflectedValuesReadAndTakeTheirTexts) {
    Vek::Class* cls = m_Screen->GetClass();
    Vek::ValueProperty* zoom = cls->FindValueProperty(VekString("Flexi Zoom Out"));
    ASSERT_TRUE(zoom);
    for (const auto& [text, on] : std::vector<std::pair<const char*, bool>>{
             {"2", true}, {"1", true}, {"0", false}, {"-1", false}, {"x", false}}) {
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
    EXPECT_FALSE(player->SetValueString(m_Hero.Get(), VekString("7")));
    EXPECT_TRUE(log.Contains("GetSetMemberProp -> SetValue failed"));
    Vek::RefPtr<KryCrosscutScreen> empty(new KryCrosscutScreen("other"));
    empty->m_Pages.clear();
    EXPECT_EQ(cls->FindValueProperty(VekString("Screen Height"))->GetValueString(empty.Get()), "0");
}

TEST(CrosscutScroll, ThePositionStaysWithinTheRangeLessTheView) {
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
        EXPECT_EQ(s.m_Position, c.stored) << c.range << " " << c.asked;
        EXPECT_FLOAT_EQ(s.m_Shown, f32(c.stored));
    }
    // A move over a time glides there and ends on the target.
    S::Scroll s;
    s.m_Range = 5000, s.m_Visible = 1000;
    s.MoveTo(1.0f, 800);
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
        main->m_ModLength = c.m_QuestLevel ? 40.0f : 0.0f;
        if (c.m_QuestLevel) {
            Vek::RefPtr<KryFlexiGame> quest(new KryFlexiGame("0_maze_quest", false));
            quest->SetTileset(0);
            quest->SetQuestLevel(c.m_QuestLevel);
            m_Hero->InsertObject(quest.Get(), KryCharacter::kGroupGames, 0);
        }
        m_Hero->InsertObject(main.Get(), KryCharacter::kGroupGames, 0);
        m_Hero->SetCurrentGame(main.Get());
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
    struct Case {
        u8 m_Tier;
        u16 m_Keys;
        bool m_Taken;
        u16 m_Left;
    };
    for (const Case c :
         {Case{1, 0, true, 0}, Case{2, 1, true, 0}, Case{3, 2, false, 2}, Case{4, 7, true, 2}, Case{5, 5, true, 0}}) {
        SCOPED_TRACE(int(c.m_Tier));
        m_Hero->SetCurrentGame(main);
        m_Hero->m_GoldenKeys = c.m_Keys;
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
    quest->SetQuestLevel(3);
    m_Hero->SetCurrentGame(main);
    Send(m_Screen.Get(), S::kQuestTileset0, nullptr);
    EXPECT_EQ(Open(), main) << "the frame takes the keys first";
    Vek::Object* frame = m_Hud->FindObject(VekString("master_frame"), nullptr, VEK_GROUP_MULTIPLE);
    ASSERT_TRUE(frame);
    EXPECT_STREQ(frame->GetClass()->GetName().c_str(), "KryQuestMasterFrame");
    m_Hud->RemoveObject(frame, VEK_GROUP_MULTIPLE);
}

class CrosscutOnGl : public KryTest::HudGlTest {};

TEST_F(CrosscutOnGl, APageShowsItsThemesBandAndItsChambers) {
    Vek::RefPtr<KryCrosscutScreen> screen(new KryCrosscutScreen("CrossCut"));
    ASSERT_TRUE(screen->m_Backgrounds[0] && screen->m_Backgrounds[1]) << "the bands in the packages";
    auto band = [&](u8 kind, u32 colour) {
        return Draw([&] { screen->RenderPageBackground(0, 100, 1920, 800, kind, 0, colour, colour, colour); });
    };
    auto mean = [&](const std::vector<u32>& px, u32 (*channel)(u32)) {
        u32 sum = 0, n = 0;
        for (f32 y = 150; y < 700; y += 25)
            for (f32 x = 50; x < 1900; x += 50, ++n) sum += channel(At(px, x, y));
        return f32(sum) / f32(n);
    };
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
    const Vek::ClipRect r = screen->m_SelectedRect;
    ASSERT_GE(r.m_Right - r.m_Left, 569.5f) << "the hero's level is the one to enter";
    EXPECT_FLOAT_EQ(r.m_Top, 250.0f);
    auto average = [&](f32 x1, f32 x2) {
        f32 sum = 0;
        int n = 0;
        for (f32 x = x1; x < x2; x += 8, ++n) sum += f32(KryTest::Red(At(page, x, r.m_Top + 60)));
        return n ? sum / f32(n) : 0.0f;
    };
    const f32 outside = r.m_Left > 300 ? average(20, r.m_Left - 20) : average(r.m_Right + 20, 1900);
    EXPECT_GT(std::abs(average(r.m_Left + 150, r.m_Right - 20) - outside), 10.0f) << "the chamber's wall, not the band";
}

// The hero's level as the portal level: the town portal stands after its
// monsters, open, with its effect from the packages.
TEST_F(CrosscutOnGl, ThePortalLevelShowsTheTownPortalAfterItsMonsters) {
    Vek::RefPtr<KryCrosscutScreen> screen(new KryCrosscutScreen("CrossCut"));
    KryFlexiLevel* level = m_Hero->GetCurrentLevel();
    ASSERT_TRUE(level);
    if (!level->m_Alloc) level->m_Alloc = std::make_unique<KryLevelAlloc>();
    screen->Show(true);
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
    m_Hero->SetPortalLevel(nullptr);
}

}  // namespace

namespace {

// The quests drawn: the quest page of a mastered quest with its title and
// button, the quest master frame with its tiers, and the quest death frame.
TEST_F(CrosscutOnGl, TheQuestPageAndTheQuestFramesShow) {
    KryInstallGui();
    Vek::RefPtr<KryGUIDrawer> drawer(new KryGUIDrawer());
    Vek::IGUIDrawer::Register(drawer.Get());
    Vek::IGUIDrawer::SetCurrent(drawer.Get());
    m_Game->LoadTables();
    Vek::RefPtr<KryFlexiGame> quest(new KryFlexiGame("0_maze_quest", false));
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
    screen->SetScrollPosition(s32(screen->m_QuestY[0]) - 100);
    screen->Update(0);
    Vek::GUIButton* button = screen->m_QuestButtons[0].Get();
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->m_Enabled);
    const std::vector<u32> page = Draw([&] { screen->Render(0); });
    Keep(page, "crosscut_quest_page");
    const f32 bx = button->m_Position.m_X, by = button->m_Position.m_Y + screen->m_PictureOffset;
    EXPECT_GT(Count(page, bx, by, bx + 300, by + 60, [](u32 c) { return !KryTest::Dark(c); }), 500)
        << "the quest's button is drawn";

    Vek::Class* master = LumFindClass("KryQuestMasterFrame");
    ASSERT_TRUE(master);
    Vek::RefPtr<Vek::GUIFrame> frame(Vek::VekCast<Vek::GUIFrame>(master->CreateObject(VekString("master_frame"))));
    ASSERT_TRUE(frame);
    frame->GetClass()->FindValueProperty(VekString("Quest Index"))->SetValueString(frame.Get(), VekString("0"));
    frame->SetState(Vek::kFrameShown);
    const std::vector<u32> shown = Draw([&] { frame->RenderAt(0, 0, 0, 0, nullptr); });
    Keep(shown, "quest_master_frame");
    const f32 fx = frame->m_Position.m_X, fy = frame->m_Position.m_Y;
    EXPECT_GT(Count(shown, fx + 200, fy + 280, fx + 600, fy + 500, [](u32 c) { return !KryTest::Dark(c); }), 2000)
        << "the tiers are drawn";
    frame = nullptr;

    Vek::Class* death = LumFindClass("KryQuestDeathFrame");
    ASSERT_TRUE(death);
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
