// Choosing the hero: the select screen's classes and start, the
// new-character window's pages and creation, the slot window with its
// delete confirmation, and the warnings before a run starts.

#include "game/screens/kry_select_screen.h"

#include "engine/core/root/root.h"
#include "engine/gui/gui_events.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_transitions.h"
#include "game/app/kryvane_game.h"
#include "game/gui/dialogs/kry_character_slot_select_frame.h"
#include "game/gui/dialogs/kry_select_screen_gui_base.h"
#include "game/hud/kry_gui_layer.h"
#include "game/screens/kry_confirm_start_game.h"
#include "game/screens/kry_game_screens.h"
#include "game/screens/kry_sel_screen_char_frame.h"
#include "launcher/core/lum_message_box.h"
#include "tests/game/app/game_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace {

class ChooseHeroTest : public KryTest::GameTest {
protected:
    ChooseHeroTest() {
        AddStrings(
            "class_0 = \"Warrior\"\nclass_1 = \"Rogue\"\nclass_0_lev = \"\\1, level \\2, \\3\"\n"
            "class_1_lev = \"\\1 (\\2, \\3)\"\nwnd_diff_insane_lower = \"insane\"\nwnd_diff_normal_lower = \"normal\"\n"
            "char_slot_unused = \"Empty\"\nchar_slot_progress = \"\\1%\"\nname_rog_max = \"3\"\n"
            "name_rog_1 = \"Vessa\"\nname_rog_2 = \"Kestrel\"\nname_rog_3 = \"Lark\"\n");
        m_Game = new KryvaneGame("Kryvane Game");
        m_Game->SetPacksComplete(false);
        for (u8 c = 0; c < 3; ++c) {
            Vek::RefPtr<KryCharacter> hero(new KryCharacter(c == 0 ? "warrior" : c == 1 ? "rogue" : "mage", c));
            m_Game->InsertObject(hero.Get());
        }
        m_Game->SetCurrentCharacter(m_Game->FindCharacterByClass(0));
        m_Hud = new KryGUILayer("KryGUI");
        m_App->InsertObject(m_Hud.Get(), VEK_GROUP_DEFAULT, 0);
        m_Screen = new KrySelectScreenGUI("SelectScreen");
        m_Hud->InsertObject(m_Screen.Get(), VEK_GROUP_DEFAULT, 0);
    }
    ~ChooseHeroTest() override {
        m_Hud->RemoveObject(m_Screen.Get());
        m_App->RemoveObject(m_Hud.Get());
        for (Vek::Object* t : InApp("KryTransitionBase")) m_App->RemoveObject(t);
    }

    static bool Notify(Vek::Object* target, s32 id) {
        Vek::GUINotifyEvent event(id, nullptr);
        return target->OnEvent(event);
    }
    template <class T>
    T* InHud() const {
        return Vek::VekCast<T>(m_Hud->FindObject(VekString(), T::StaticGetClass(), VEK_GROUP_MULTIPLE));
    }
    KryCharacter* Hero(u8 c) const { return m_Game->FindCharacterByClass(c); }

    Vek::RefPtr<KryvaneGame> m_Game;
    Vek::RefPtr<KryGUILayer> m_Hud;
    Vek::RefPtr<KrySelectScreenGUI> m_Screen;
};

TEST_F(ChooseHeroTest, ANewHeroIsNamedOnTwoPagesAndSetsOut) {
    EXPECT_STREQ(KrySelectScreenGUI::EnterLabel(Hero(0)), "create_char");
    EXPECT_EQ(KrySelectScreenGUI::ClassLabel(Hero(0)), "Warrior");
    Notify(m_Screen.Get(), KrySelectScreenGUI::kEnter);
    KrySelScreenCharFrame* frame = KrySelScreenCharFrame::Get();
    ASSERT_TRUE(frame);
    EXPECT_TRUE(InHud<KrySelScreenCharFrame>());
    EXPECT_EQ(frame->PageKind(), 0);

    // A name the game would refuse does not go on.
    for (const char* refused : {"", " lead", "back\\slash"}) {
        frame->m_HeroName = refused;
        Notify(frame, KrySelScreenCharFrame::kToDifficulty);
        EXPECT_EQ(frame->PageKind(), 0) << refused;
    }
    frame->m_HeroName = "Brann";
    Notify(frame, KrySelScreenCharFrame::kToDifficulty);
    ASSERT_EQ(frame->PageKind(), 1);
    auto* modes = dynamic_cast<KryGameModeLayout*>(frame->GetPage());
    ASSERT_TRUE(modes);
    EXPECT_EQ(modes->m_Selected, 1) << "normal first";
    modes->Select(2);
    // Back and again: the page starts over on normal.
    Notify(frame, KrySelScreenCharFrame::kBack);
    EXPECT_EQ(frame->PageKind(), 0);
    EXPECT_EQ(frame->m_HeroName, "Brann");
    Notify(frame, KrySelScreenCharFrame::kToDifficulty);
    modes = dynamic_cast<KryGameModeLayout*>(frame->GetPage());
    ASSERT_TRUE(modes);
    EXPECT_EQ(modes->m_Selected, 1);
    modes->Select(2);

    Notify(frame, KrySelScreenCharFrame::kCreate);
    KryCharacter* hero = Hero(0);
    EXPECT_TRUE(hero->IsNamed());
    EXPECT_EQ(hero->GetName(), "Brann");
    EXPECT_EQ(hero->m_Difficulty, 2);
    EXPECT_EQ(hero->m_ModeFlag, 1);
    EXPECT_EQ(m_Game->m_SlotSummary[0][0].m_Name, "Brann");
    EXPECT_EQ(KrySelectScreenGUI::ClassLabel(hero), "Brann, level 1, insane");
    EXPECT_STREQ(KrySelectScreenGUI::EnterLabel(hero), "enter_town");

    // The window goes after its closing; its end sets the run out.
    for (int i = 0; i < 40 && KrySelScreenCharFrame::Get(); ++i) Frame(0.05f);
    EXPECT_FALSE(KrySelScreenCharFrame::Get());
    EXPECT_TRUE(m_Screen->m_RunStarted);
    EXPECT_EQ(InApp("KrySelectDungeonTransition").size(), 1u);
    // A started run takes no more clicks.
    Notify(m_Screen.Get(), KrySelectScreenGUI::kEnter);
    EXPECT_EQ(InApp("KrySelectDungeonTransition").size(), 1u);
}

TEST_F(ChooseHeroTest, ClosingTheWindowCreatesNothing) {
    Notify(m_Screen.Get(), KrySelectScreenGUI::kEnter);
    KrySelScreenCharFrame* frame = KrySelScreenCharFrame::Get();
    ASSERT_TRUE(frame);
    frame->m_HeroName = "Brann";
    Notify(frame, KrySelScreenCharFrame::kClose);
    for (int i = 0; i < 40 && KrySelScreenCharFrame::Get(); ++i) Frame(0.05f);
    EXPECT_FALSE(Hero(0)->IsNamed());
    EXPECT_FALSE(m_Screen->m_RunStarted);
    EXPECT_TRUE(InApp("KrySelectDungeonTransition").empty());
}

TEST_F(ChooseHeroTest, TheDiceRollANameOfTheClassesList) {
    struct Case {
        u32 word;
        const char* name;
    } cases[] = {{0, "Vessa"}, {1, "Kestrel"}, {2, "Lark"}, {3, "Vessa"}, {0xFFFFFFFFu, "Vessa"}};
    for (const Case& c : cases) EXPECT_EQ(KrySelScreenCharFrame::RollName(1, c.word), c.name) << c.word;
    // No count: always the first name.
    Vek::Root::Get()->m_StringTable.m_Strings["name_rog_max"] = std::make_unique<std::string>("0");
    EXPECT_EQ(KrySelScreenCharFrame::RollName(1, 7), "Vessa");
}

TEST_F(ChooseHeroTest, ClassButtonsSwitchTheHeroAndTheChosenOneOpensItsSlots) {
    Notify(m_Screen.Get(), KrySelectScreenGUI::kRogue);
    EXPECT_EQ(m_Game->m_CurrentCharacter, Hero(1));
    EXPECT_EQ(m_Screen->m_TargetClass, 1);
    EXPECT_FALSE(InHud<KryCharacterSlotSelectFrame>()) << "only the chosen class opens its slots";
    Notify(m_Screen.Get(), KrySelectScreenGUI::kRogue);
    EXPECT_TRUE(InHud<KryCharacterSlotSelectFrame>());
    EXPECT_EQ(m_Game->m_CurrentCharacter, Hero(1));
}

TEST_F(ChooseHeroTest, TheSlotWindowListsTheClassesSlotsAndDeletesOnlyOnConfirmation) {
    EXPECT_EQ(KryCharacterSlotSelectFrame::SlotOfRow(1, 0), 2);
    EXPECT_EQ(KryCharacterSlotSelectFrame::SlotOfRow(1, 1), 5);
    EXPECT_EQ(KryCharacterSlotSelectFrame::SlotOfRow(1, 2), 8);
    ASSERT_TRUE(m_Game->CreateNamedCharacter(Hero(1), "Vessa", 1));
    m_Game->m_SlotSummary[1][1] = {"Kestrel", 7, 0.5f, 1, 2};
    bool used = false, daredevil = false;
    EXPECT_EQ(KryCharacterSlotSelectFrame::SlotLabel(m_Game.Get(), 1, 0, used, daredevil), "Vessa (1, normal)\n0%");
    EXPECT_TRUE(used);
    EXPECT_EQ(KryCharacterSlotSelectFrame::SlotLabel(m_Game.Get(), 1, 1, used, daredevil), "Kestrel (7, insane)\n50%");
    EXPECT_TRUE(daredevil);
    EXPECT_EQ(KryCharacterSlotSelectFrame::SlotLabel(m_Game.Get(), 1, 2, used, daredevil), "Empty");
    EXPECT_FALSE(used);

    Vek::RefPtr<KryCharacterSlotSelectFrame> slots(new KryCharacterSlotSelectFrame("char_slot_select_frm"));
    slots->Setup(1);
    m_Hud->InsertObject(slots.Get(), VEK_GROUP_DEFAULT, 0);
    // Deleting row 2 asks first; cancelling keeps the slot.
    Notify(slots.Get(), KryCharacterSlotSelectFrame::kDeleteFirst + 1);
    EXPECT_EQ(slots->m_PendingDelete, 6);
    EXPECT_TRUE(InHud<LumMessageBox2>());
    Notify(slots.Get(), kLumMessageBoxCancel);
    EXPECT_EQ(m_Game->m_SlotSummary[1][1].m_Name, "Kestrel");
    Notify(slots.Get(), kLumMessageBoxOk);
    EXPECT_EQ(m_Game->m_SlotSummary[1][1].m_Name, "") << "slot 5 emptied";
    EXPECT_TRUE(Hero(1)->IsNamed()) << "the rogue of slot 2 stays";
    EXPECT_GE(m_Screen->m_Refreshes, 1);

    // The third row chooses slot 8: the rogue there is a fresh one.
    Notify(slots.Get(), KryCharacterSlotSelectFrame::kSlotLast);
    EXPECT_EQ(m_Game->m_CurrentSlot[1], 8);
    EXPECT_EQ(Hero(1)->m_SlotNumber, 8);
    EXPECT_FALSE(Hero(1)->IsNamed());
    EXPECT_EQ(m_Game->m_SlotSummary[1][0].m_Name, "Vessa") << "what slot 2 holds";
    m_Hud->RemoveObject(slots.Get());
}

// ---- the warnings before a run starts ----------------------------------------------------------

TEST_F(ChooseHeroTest, TheWarningsFollowHealthGoldAndTheSwitches) {
    KryCharacter* hero = Hero(0);
    struct Case {
        u8 difficulty;
        u16 hp, maxHp;
        u32 gold, corpseGold;
        u16 deaths;
        bool lowSwitch, goldSwitch;
        KryStartWarning expected;
    } cases[] = {
        {1, 5, 10, 0, 0, 0, true, true, KryStartWarning::kLowHealth},
        {1, 6, 10, 0, 0, 0, true, true, KryStartWarning::kNone},
        {0, 1, 10, 0, 0, 0, false, true, KryStartWarning::kNone},
        {2, 1, 10, 999, 0, 0, true, true, KryStartWarning::kCannotResurrect},
        {2, 1, 10, 600, 400, 0, true, true, KryStartWarning::kNone},
        {2, 10, 10, 7999, 0, 3, true, true, KryStartWarning::kCannotResurrect},
        {2, 10, 10, 8000, 0, 3, true, true, KryStartWarning::kNone},
        {2, 10, 10, 0, 0, 3, true, false, KryStartWarning::kNone},
    };
    for (const Case& c : cases) {
        hero->m_Difficulty = c.difficulty;
        hero->m_HitPoints = c.hp, hero->m_MaxHitPoints = c.maxHp;
        hero->m_Gold = c.gold, hero->m_CorpseGold = c.corpseGold, hero->m_Deaths = c.deaths;
        m_Game->m_LowHealthStartWarning = c.lowSwitch;
        m_Game->m_NoResurrectionStartWarning = c.goldSwitch;
        EXPECT_EQ(KryChooseStartWarning(*m_Game, *hero), c.expected)
            << int(c.difficulty) << " " << c.hp << "/" << c.maxHp << " gold " << c.gold << " deaths " << c.deaths;
    }
    EXPECT_EQ(KryResurrectionPrice(0), 1000u);
    EXPECT_EQ(KryResurrectionPrice(40), 0xFFFFFFFFu);
}

TEST_F(ChooseHeroTest, DoNotShowAgainCountsOnlyOnYes) {
    Vek::RefPtr<KryCrosscutScreen> crosscut(new KryCrosscutScreen("CrossCut"));
    for (s32 answer : {KryConfirmStartGame::kNo, KryConfirmStartGame::kYes}) {
        Vek::RefPtr<KryConfirmStartGameLowHP> dialog(new KryConfirmStartGameLowHP("confirm_start", crosscut.Get(), false));
        auto box = Vek::RefPtr<Vek::GUICheckbox>(new Vek::GUICheckbox("chk_dont_show_again"));
        box->m_Checked = true;
        dialog->m_DontShowAgain.Reset(box.Get());
        crosscut->m_AwaitingConfirm = true;
        Notify(dialog.Get(), answer);
        EXPECT_EQ(m_Game->m_LowHealthStartWarning, answer == KryConfirmStartGame::kYes ? 0 : 1) << answer;
        EXPECT_EQ(crosscut->m_StartConfirmed, answer == KryConfirmStartGame::kYes);
    }
    // The start that asked is gone: yes only closes.
    Vek::RefPtr<KryConfirmStartGameCannotResurrect> orphan;
    {
        Vek::RefPtr<KryCrosscutScreen> gone(new KryCrosscutScreen("CrossCut"));
        orphan = new KryConfirmStartGameCannotResurrect("confirm_start", gone.Get());
    }
    EXPECT_FALSE(Notify(orphan.Get(), KryConfirmStartGame::kYes));
    EXPECT_EQ(m_Game->m_NoResurrectionStartWarning, 1);
}

TEST_F(ChooseHeroTest, TheCrosscutAsksALowHeroBeforeItsLevel) {
    m_Hud->RemoveObject(m_Screen.Get());
    m_Screen = nullptr;
    KryCharacter* hero = Hero(0);
    ASSERT_TRUE(hero->GetCurrentLevel());
    hero->m_HitPoints = 2, hero->m_MaxHitPoints = 10;
    Vek::RefPtr<KryCrosscutScreen> crosscut(new KryCrosscutScreen("CrossCut"));
    m_App->InsertObject(crosscut.Get(), VEK_GROUP_DEFAULT, 0);
    crosscut->Show(true);
    Frame(0.05f);
    EXPECT_TRUE(crosscut->m_AwaitingConfirm);
    EXPECT_TRUE(InHud<KryConfirmStartGameLowHP>());
    EXPECT_TRUE(InApp("KryDungeonCrosscutTransition").empty()) << "no start before the answer";
    Frame(0.05f);
    EXPECT_TRUE(InApp("KryDungeonCrosscutTransition").empty()) << "the crosscut waits";
    Notify(InHud<KryConfirmStartGameLowHP>(), KryConfirmStartGame::kYes);
    Frame(0.05f);
    EXPECT_EQ(InApp("KryDungeonCrosscutTransition").size(), 1u);
    EXPECT_EQ(m_Game->m_LowHealthStartWarning, 1);
    m_App->RemoveObject(crosscut.Get());
}

TEST(ChooseHeroClasses, EveryClassRegisters) {
    VekTest::ExpectClassesRegistered({
        {"KrySelectScreenGUI", {"AppObject"}, false},
        {"KrySelectScreenGUIBase", {"AppObject"}, false},
        {"KrySelScreenCharFrame", {"GUIFrame"}, false},
        {"KryCharacterSlotSelectFrame", {"GUIFrame"}, false},
        {"KryConfirmStartGame", {"GUIFrame"}, true},
        {"KryConfirmStartGameLowHP", {"KryConfirmStartGame"}, false},
        {"KryConfirmStartGameCannotResurrect", {"KryConfirmStartGame"}, false},
    });
}

// ---- the select-screen helpers -------------------------------------------------------------------

TEST(SelectScreenHelpers, EasingBandsAndSwap) {
    using namespace KrySelectScreen;
    EXPECT_FLOAT_EQ(EaseInOut2(0.5f), 0.125f);
    EXPECT_FLOAT_EQ(EaseInOut2(2.0f), 1.0f);
    EXPECT_FLOAT_EQ(BandShift(0.5f), 20.0f);
    EXPECT_FLOAT_EQ(BandShift(0.0f), 80.0f);
    EXPECT_FLOAT_EQ(BandShift(-1.0f), 0.0f);
    EXPECT_FLOAT_EQ(CharacterPosition(1.78f).m_X, -510.0f);
    EXPECT_FLOAT_EQ(CharacterPosition(1.5f).m_X, -510.0f);
    EXPECT_FLOAT_EQ(CharacterPosition(1.33f).m_X, -430.0f);
    const SwapPlacement half = PlaceSwap(0.0f, 0.5f);
    EXPECT_FLOAT_EQ(half.m_PreviousX, -62.5f);
    EXPECT_EQ(half.m_PreviousAlpha, 127);
    EXPECT_NEAR(half.m_CurrentX, -21.9f, 0.05f) << "the overshoot";
    EXPECT_EQ(half.m_CurrentAlpha, 127);
    const SwapPlacement rest = PlaceSwap(-510.0f, 0.0f);
    EXPECT_FLOAT_EQ(rest.m_CurrentX, -510.0f);
    EXPECT_EQ(rest.m_CurrentAlpha, 255);
}

TEST(SelectScreenHelpers, TheEyesBlinkBriefly) {
    Vek::RandomEngine rng(7);
    KrySelectScreen::BlinkClock clock;
    EXPECT_EQ(clock.Step(0.01f, rng), 1) << "closed at once from 0";
    EXPECT_LT(clock.m_Timer, -0.1f + 1e-6f);
    EXPECT_GE(clock.m_Timer, -0.2f);
    EXPECT_EQ(clock.Step(0.05f, rng), 0);
    EXPECT_EQ(clock.Step(0.2f, rng), -1);
    EXPECT_GE(clock.m_Timer, 0.3f);
    EXPECT_LE(clock.m_Timer, 3.2f);
}

}  // namespace
