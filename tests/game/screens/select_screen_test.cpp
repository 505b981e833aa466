// Choosing the hero: the select screen's classes and start, the
// new-character window's pages and creation, the slot window with its
// delete confirmation, and the warnings before a run starts.

#include "game/screens/kry_select_screen.h"

#include "engine/animation/hier_body_part.h"
#include "engine/animation/hier_manager.h"
#include "engine/animation/hier_state.h"
#include "engine/core/files/basic_serializator.h"
#include "engine/core/files/vector_file.h"
#include "engine/core/resources/data_matrix.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "engine/graphics/textures/texture.h"
#include "engine/gui/base/tooltip_system.h"
#include "engine/gui/gui_checkbox.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_text_widget.h"
#include "engine/particles/effect_inst_obj.h"
#include "engine/particles/effect_manager.h"
#include "engine/particles/particle_effect.h"
#include "engine/platform/input/pad_emulator.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kry_transitions.h"
#include "game/app/kryvane_game.h"
#include "game/app/levels/kry_flexi_game.h"
#include "game/cards/kry_card.h"
#include "game/cards/widget/kry_card_widget.h"
#include "game/gui/dialogs/kry_character_slot_select_frame.h"
#include "game/gui/dialogs/kry_select_screen_gui_base.h"
#include "game/hud/kry_gui_layer.h"
#include "game/screens/kry_confirm_start_game.h"
#include "game/screens/kry_game_mastered_dialog.h"
#include "game/screens/kry_game_screens.h"
#include "game/screens/kry_notice_frames.h"
#include "game/screens/kry_sel_screen_char_frame.h"
#include "game/town/kry_town.h"
#include "game/town/kry_town_billboards.h"
#include "launcher/core/lum_message_box.h"
#include "tests/game/app/game_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace {

// The bytes are copied by iterator range rather than as a C string, so zero bytes inside a
// serialized file do not cut it short. The result is an ordinary std::string used as a byte
// container, which is the form the AddFile calls below take.
std::string BytesOf(Vek::VectorFile* file) { return std::string(file->m_Data.begin(), file->m_Data.end()); }

// Serializes a widget with its children into a memory file and returns the bytes. It suits plain
// widgets stored as ".vek" files; a GUIFrame goes through ExportedFrame instead, because the
// ".proto_frm" files come from the frame's own export. The check is an EXPECT since a fatal gtest
// assertion cannot be used in a function that returns a value.
std::string SavedWidget(Vek::Object* root) {
    Vek::RefPtr<Vek::VectorFile> file(Vek::VectorFile::Create());
    Vek::BasicSerializator ser(file.Get(), false);
    EXPECT_TRUE(ser.SaveHierarchy(root));
    return BytesOf(file.Get());
}

// The frame counterpart of SavedWidget: the frame writes itself through ExportToFile. The frame
// can be released once the string is returned, as nothing in the string refers back to it.
std::string ExportedFrame(Vek::GUIFrame* frame) {
    Vek::RefPtr<Vek::VectorFile> file(Vek::VectorFile::Create());
    EXPECT_TRUE(frame->ExportToFile(0, file.Get()));
    return BytesOf(file.Get());
}

// Makes a widget of type T, hands it to the parent's widget group and returns a bare pointer. The
// local RefPtr gives up its reference on return, so the pointer lives only as long as the parent
// keeps the child. That is why callers hold the root in a RefPtr and use the children while the
// root is still in scope.
template <class T>
T* Child(Vek::GUIWidget* parent, const char* name) {
    Vek::RefPtr<T> made(new T(name));
    parent->InsertObject(made.Get(), Vek::kGuiWidgets, 0);
    return made.Get();
}

// The unlocked-class word: OK, its texts and the three portraits.
std::string UnlockWindowFile() {
    Vek::RefPtr<Vek::GUIFrame> frame(new Vek::GUIFrame("unlock", 400, 300, 0));
    Child<Vek::GUIButton>(frame.Get(), "btn_ok");
    Child<Vek::GUITextWidget>(frame.Get(), "txt_msg");
    Child<Vek::GUITextWidget>(frame.Get(), "txt_congrat");
    Vek::GUIWidget* faces = Child<Vek::GUIWidget>(frame.Get(), "Faces");
    f32 x = 100;
    // The portraits are laid out at x = 100, 200 and 300 in this order, so the plain rogue stands
    // at 100 and the coloured one at 200. The unlock test later expects those two exchanged and
    // the mage still at 300, so changing the order or the spacing here breaks the numbers there.
    for (const char* name : {"Rogue", "Rogue_color", "Mage"}) {
        Vek::GUISpriteWidget* face = Child<Vek::GUISpriteWidget>(faces, name);
        face->m_Position = {x, 40, 0};
        Child<Vek::GUITextWidget>(face, "txt_name");
        x += 100;
    }
    Vek::RefPtr<Vek::VectorFile> file(Vek::VectorFile::Create());
    EXPECT_TRUE(frame->ExportToFile(0, file.Get()));
    return std::string(file->m_Data.begin(), file->m_Data.end());
}

// Fixture with a game of three heroes, a HUD layer and an open select screen, the warrior being
// current and the classes unlocked. The tests send notices straight to the screen or its windows,
// let frames pass where something fades or closes, and then read the state of the game, the HUD
// and the app. A test that changes something the screen reads when it is made has to call Reopen
// afterwards.
class ChooseHeroTest : public KryTest::GameTest {
protected:
    ChooseHeroTest() {
        // The warrior's and the rogue's level patterns differ on purpose: name, level and
        // difficulty give "Brann, level 1, insane" for class 0 but "Vessa (1, normal)" for class
        // 1. A label built from the wrong class's pattern therefore shows up in the comparisons.
        AddStrings(
            "class_0 = \"Warrior\"\nclass_1 = \"Rogue\"\nclass_0_lev = \"\\1, level \\2, \\3\"\n"
            "class_1_lev = \"\\1 (\\2, \\3)\"\nwnd_diff_insane_lower = \"insane\"\nwnd_diff_normal_lower = \"normal\"\n"
            "char_slot_unused = \"Empty\"\nchar_slot_progress = \"\\1%\"\nname_rog_max = \"3\"\n"
            "name_rog_1 = \"Vessa\"\nname_rog_2 = \"Kestrel\"\nname_rog_3 = \"Lark\"\n"
            "char_locked_tip = \"Locked\"\n");
        m_Game = new KryvaneGame("Kryvane Game");
        m_Game->SetPacksComplete(false);
        // The loop index becomes the hero's class number: 0 warrior, 1 rogue, 2 mage. The game
        // keeps the heroes after the local reference ends, and Hero() finds them again by that
        // number.
        for (u8 c = 0; c < 3; ++c) {
            Vek::RefPtr<KryCharacter> hero(new KryCharacter(c == 0 ? "warrior" : c == 1 ? "rogue" : "mage", c));
            m_Game->InsertObject(hero.Get());
        }
        m_Game->SetCurrentCharacter(m_Game->FindCharacterByClass(0));
        // The loop variable is a reference, so the flags themselves are set. Tests about locked
        // classes clear entries 1 and 2 again and then reopen the screen.
        for (u8& unlocked : m_Game->m_ClassFlags) unlocked = 1;
        m_Hud = new KryGUILayer("KryGUI");
        m_App->InsertObject(m_Hud.Get(), VEK_GROUP_DEFAULT, 0);
        // The order matters: the screen takes its buttons and its locked-hero glow from what
        // AddScreenFiles provides, and it is inserted into the HUD made just before. Opening the
        // screen first would leave it without them.
        AddScreenFiles();
        Reopen();
    }
    // The bottom panel (the class buttons, the rogue's and the mage's with
    // their padlocks, and "enter"), the hall of fame's frame and the
    // game-mastered word with its check box.
    void AddScreenFiles() {
        Vek::RefPtr<Vek::GUIWidget> panel(new Vek::GUIWidget("selscreen_bottom"));
        // The three class buttons stand at x = 40, 240 and 440, in class order.
        f32 x = 40;
        for (const char* name : {"warrior", "rogue", "mage"}) {
            Vek::GUIButton* button = Child<Vek::GUIButton>(panel.Get(), name);
            button->m_Position = {x, 1096, 0};
            button->SetSize(140, 84);
            Child<Vek::GUISpriteWidget>(button, "icon");
            // Holds for the second and third button, at 240 and 440, but not for the first at
            // exactly 40, so the warrior gets no padlock. Moving the starting x above 40 would
            // give it one.
            if (x > 40) Child<Vek::GUISpriteWidget>(button, "lock");
            x += 200;
        }
        Vek::GUIButton* enter = Child<Vek::GUIButton>(panel.Get(), "enter");
        enter->SetSize(340, 76);
        Vek::GUIButton* chat = Child<Vek::GUIButton>(panel.Get(), "twitch_button");
        chat->SetSize(90, 60);
        // The chat button's children are looked up by these names; the chat test reads the glow
        // and the two icons through the screen's own members.
        for (const char* name : {"glow", "ico_twitch", "ico_mixer"}) Child<Vek::GUISpriteWidget>(chat, name);
        AddFile("frames\\selscreen_bottom.vek", SavedWidget(panel.Get()));
        Vek::RefPtr<Vek::GUIButton> hof(new Vek::GUIButton("selscreen_hof"));
        AddFile("frames\\selscreen_hof.vek", SavedWidget(hof.Get()));
        Vek::RefPtr<Vek::GUIFrame> mastered(new Vek::GUIFrame("endgame_complete", 400, 300, 0));
        Child<Vek::GUIButton>(mastered.Get(), "btn_ok");
        Child<Vek::GUIButton>(mastered.Get(), "btn_close");
        Child<Vek::GUICheckbox>(mastered.Get(), "chk_dont_show");
        Vek::RefPtr<Vek::VectorFile> file(Vek::VectorFile::Create());
        EXPECT_TRUE(mastered->ExportToFile(0, file.Get()));
        AddFile("frames\\endgame_complete.proto_frm", BytesOf(file.Get()));
        Vek::RefPtr<Vek::GUIFrame> mastering(new Vek::GUIFrame("mastering", 400, 300, 0));
        Child<Vek::GUIButton>(mastering.Get(), "btn_close");
        AddFile("frames\\enable_quest_mastering_window.proto_frm", ExportedFrame(mastering.Get()));
        Vek::RefPtr<Vek::GUIFrame> notice(new Vek::GUIFrame("notice", 400, 300, 0));
        Child<Vek::GUITextWidget>(notice.Get(), "text")->SetSize(300, 200);
        Child<Vek::GUIButton>(notice.Get(), "confirm")->m_Position = {150, 240, 0};
        AddFile("frames\\e3_consideration.proto_frm", ExportedFrame(notice.Get()));
        AddFile("frames\\char_unlock_window.proto_frm", UnlockWindowFile());
        // The glow over a locked hero: an endless effect without particles.
        m_LockedEffect = new Vek::ParticleEffect("effects\\character_locked_fx.vek");
        // One second per pass and endless repetition let the effect run for as long as a test
        // needs. It has no particles, so the tests judge it by its power, its position and whether
        // it is finished.
        m_LockedEffect->m_EffectTime = 1;
        m_LockedEffect->m_Loops = -1;
        // The effect manager outlives a single test, so the destructor has to take this effect out
        // again.
        Vek::EffectManager::Get()->InsertObject(m_LockedEffect.Get());
    }
    // The screen anew, as a return to it makes it.
    void Reopen() {
        // The old screen leaves the HUD and the fixture's own reference is dropped before the new
        // one is constructed. A plain assignment would evaluate the new expression first, and two
        // select screens would exist at the same time. On the first call, from the constructor,
        // there is nothing to remove.
        if (m_Screen) m_Hud->RemoveObject(m_Screen.Get());
        m_Screen = nullptr;
        m_Screen = new KrySelectScreenGUI("SelectScreen");
        m_Hud->InsertObject(m_Screen.Get(), VEK_GROUP_DEFAULT, 0);
    }
    // Undoes the constructor from the inside out: the effect, the screen, then the HUD that held
    // it. Transitions are cleared as well, since a test that sets a hero out leaves one in the
    // app. The effect manager is asked for with GetIfExists so that the cleanup does not depend on
    // its still being there.
    ~ChooseHeroTest() override {
        if (Vek::EffectManager* effects = Vek::EffectManager::GetIfExists()) effects->RemoveObject(m_LockedEffect.Get());
        m_Hud->RemoveObject(m_Screen.Get());
        m_App->RemoveObject(m_Hud.Get());
        for (Vek::Object* t : InApp("KryTransitionBase")) m_App->RemoveObject(t);
    }

    // Calls the target's OnEvent directly with the given id and no sender, and returns what the
    // handler returned. No button takes part, so a disabled button does not stop the notice; a
    // test that cares about this has to check m_Enabled itself.
    static bool Notify(Vek::Object* target, s32 id) {
        Vek::GUINotifyEvent event(id, nullptr);
        return target->OnEvent(event);
    }
    // Looks in the HUD for an object of class T and returns null when there is none, so the same
    // call serves both to fetch a window and to check that it is absent. The pointer is not owned
    // and goes stale once the window is removed and released.
    template <class T>
    T* InHud() const {
        return Vek::VekCast<T>(m_Hud->FindObject(VekString(), T::StaticGetClass(), VEK_GROUP_MULTIPLE));
    }
    // Looks the hero up on every call instead of caching it. That matters after a slot is chosen,
    // when the same class number can lead to another character.
    KryCharacter* Hero(u8 c) const { return m_Game->FindCharacterByClass(c); }
    // The new-hero window on its difficulty page, the groups side by side,
    // each area of the size and sprite.
    KryGameModeLayout* DifficultyPage(f32 areaWidth, f32 areaHeight, u32 sprite) {
        // Opens the new-hero window and takes it to its second page. The difficulty file is stored
        // before the window opens, and a valid name is set because the window refuses to go on
        // without one. Returns null if the window did not open or the page is not a difficulty
        // layout, so callers assert on the result. They also have to close the window, which this
        // method leaves open.
        Vek::RefPtr<Vek::GUIFrame> modesFile(new Vek::GUIFrame("difficulty", 600, 400, 0));
        // The groups start at x = 20, 210 and 400. With areas 180 wide, as the pad test asks for,
        // there is a gap of 10 between neighbours.
        f32 x = 20;
        for (const char* name : {"grp_casual", "grp_normal", "grp_insane"}) {
            Vek::GUIWidget* group = Child<Vek::GUIWidget>(modesFile.Get(), name);
            group->m_Position = {x, 40, 0};
            Vek::GUISpriteWidget* area = Child<Vek::GUISpriteWidget>(group, "select_area");
            area->SetSize(areaWidth, areaHeight);
            area->m_SpriteID = sprite;
            x += 190;
        }
        AddFile("frames\\difficulty_frame.proto_frm", ExportedFrame(modesFile.Get()));
        Notify(m_Screen.Get(), KrySelectScreenGUI::kEnter);
        KrySelScreenCharFrame* frame = KrySelScreenCharFrame::Get();
        if (!frame) return nullptr;
        frame->m_HeroName = "Brann";
        Notify(frame, KrySelScreenCharFrame::kToDifficulty);
        return dynamic_cast<KryGameModeLayout*>(frame->GetPage());
    }

    Vek::RefPtr<KryvaneGame> m_Game;
    Vek::RefPtr<KryGUILayer> m_Hud;
    // Reopen replaces this object, so pointers taken from the screen before a Reopen must not be
    // used after it.
    Vek::RefPtr<KrySelectScreenGUI> m_Screen;
    // Kept by the fixture so that the destructor can name the very object it registered with the
    // effect manager.
    Vek::RefPtr<Vek::ParticleEffect> m_LockedEffect;
};

// Walks the whole way of a new hero: name page, difficulty page, back, forward again, creation,
// and the start of the run once the window has closed. The labels are read before and after,
// because an unnamed hero offers creation and a named one offers the town.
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
        // An empty name, one that begins with a space and one with a backslash each leave the
        // window on page 0. The name is set afresh each time, so one refusal does not influence
        // the next.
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
    // Insane is chosen here only to be lost: going back and forward must give normal again, while
    // the typed name must survive. The page object is fetched again afterwards, since the old
    // pointer belongs to the page that was left.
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

    // Creation joins the two pages: the name kept by the window and the difficulty selected on the
    // page, 2, both end up in the hero. The slot summary is checked too, as the slot window draws
    // its rows from it rather than from the hero.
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
    // The count is still one: a second "enter" must not add another transition to the app.
    EXPECT_EQ(InApp("KrySelectDungeonTransition").size(), 1u);
}

// Uses the same closing animation as creation does, with a valid name already typed. What differs
// is the notice, so neither the name nor the end of the window may be what creates the hero and
// starts the run.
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
    // The word is reduced by the number of names and counted from 1. With three names, word 1
    // gives name 2, Kestrel, and word 3 wraps round to Vessa. 0xFFFFFFFF is divisible by 3, so the
    // largest word also gives Vessa.
    for (const Case& c : cases) EXPECT_EQ(KrySelScreenCharFrame::RollName(1, c.word), c.name) << c.word;
    // No count: always the first name.
    Vek::Root::Get()->m_StringTable.m_Strings["name_rog_max"] = std::make_unique<std::string>("0");
    // A count of 0 cannot be used as a divisor, so this checks that the roll falls back instead of
    // taking a remainder. Word 7 would have given Vessa with three names as well; here the point
    // is that a name comes back at all.
    EXPECT_EQ(KrySelScreenCharFrame::RollName(1, 7), "Vessa");
}

// The same notice does two things depending on the state: the first click makes the rogue current,
// and the second, now that the rogue is current, opens its slots without changing the hero again.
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
    // Slot numbers run from 1 and the classes take turns in them: slot = class + 1 + 3 * row. For
    // the rogue, class 1, the rows give 2, 5 and 8. The later checks on slots 5 and 8 rest on this
    // numbering.
    EXPECT_EQ(KryCharacterSlotSelectFrame::SlotOfRow(1, 0), 2);
    EXPECT_EQ(KryCharacterSlotSelectFrame::SlotOfRow(1, 1), 5);
    EXPECT_EQ(KryCharacterSlotSelectFrame::SlotOfRow(1, 2), 8);
    ASSERT_TRUE(m_Game->CreateNamedCharacter(Hero(1), "Vessa", 1));
    // The summary is indexed by class and then by row, not by slot number, so [1][1] is the
    // rogue's second row, slot 5. The entry is written directly, without a hero behind it, which
    // is enough for the label: level 7, progress 0.5 shown as 50%, difficulty 2 shown as insane.
    m_Game->m_SlotSummary[1][1] = {"Kestrel", 7, 0.5f, 1, 2};
    bool used = false, daredevil = false;
    // SlotLabel returns the text and reports through its last two arguments whether the row is
    // used and whether it holds a daredevil. Both variables are reused from row to row, so the
    // last check also proves that an empty row sets the used flag back to false.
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
    // The value is 6 while the slot concerned is 5, so it must not be read as the slot number
    // itself.
    EXPECT_EQ(slots->m_PendingDelete, 6);
    EXPECT_TRUE(InHud<LumMessageBox2>());
    Notify(slots.Get(), kLumMessageBoxCancel);
    EXPECT_EQ(m_Game->m_SlotSummary[1][1].m_Name, "Kestrel");
    // The answer goes to the slot window, not to the message box. The delete button is not pressed
    // again after the cancel, so the window still has to know which row was meant.
    Notify(slots.Get(), kLumMessageBoxOk);
    EXPECT_EQ(m_Game->m_SlotSummary[1][1].m_Name, "") << "slot 5 emptied";
    EXPECT_TRUE(Hero(1)->IsNamed()) << "the rogue of slot 2 stays";
    // The screen behind the window has to be told of the deletion so that its labels can follow;
    // the counter shows that it was.
    EXPECT_GE(m_Screen->m_Refreshes, 1);

    // The third row chooses slot 8: the rogue there is a fresh one.
    Notify(slots.Get(), KryCharacterSlotSelectFrame::kSlotLast);
    // The third row of class 1 is slot 1 + 1 + 3 * 2 = 8. Choosing it changes which rogue the game
    // holds, so the hero is fetched anew below, while the summary of the first row must keep
    // Vessa.
    EXPECT_EQ(m_Game->m_CurrentSlot[1], 8);
    EXPECT_EQ(Hero(1)->m_SlotNumber, 8);
    EXPECT_FALSE(Hero(1)->IsNamed());
    EXPECT_EQ(m_Game->m_SlotSummary[1][0].m_Name, "Vessa") << "what slot 2 holds";
    m_Hud->RemoveObject(slots.Get());
}

TEST_F(ChooseHeroTest, ALockedClassShowsItsHeroButCannotSetOut) {
    // The flags are cleared before Reopen, so that the screen starts out with both classes locked.
    m_Game->m_ClassFlags[1] = m_Game->m_ClassFlags[2] = 0;
    Reopen();
    Notify(m_Screen.Get(), KrySelectScreenGUI::kRogue);
    EXPECT_EQ(m_Game->m_CurrentCharacter, Hero(1));
    EXPECT_TRUE(m_Screen->m_LockNoticeOn);
    EXPECT_FALSE(m_Screen->m_EnterButton->m_Enabled);
    EXPECT_EQ(m_Screen->m_ClassButtons[1]->GetTooltipText(), "Locked");
    Notify(m_Screen.Get(), KrySelectScreenGUI::kRogue);
    EXPECT_FALSE(InHud<KryCharacterSlotSelectFrame>()) << "a locked class has no slots to choose";
    // Half a second of frames is enough for the notice to fade in completely; its alpha is then
    // compared with full strength.
    for (int i = 0; i < 10; ++i) Frame(0.05f);
    EXPECT_NEAR(m_Screen->m_LockNoticeAlpha, 1.0f, 1e-4f);
    // Going back to a free class must switch off the notice and enable "enter" again. Both belong
    // to the hero shown, whereas the tooltip belongs to the class button and so stays.
    Notify(m_Screen.Get(), KrySelectScreenGUI::kWarrior);
    EXPECT_FALSE(m_Screen->m_LockNoticeOn);
    EXPECT_TRUE(m_Screen->m_EnterButton->m_Enabled);
    EXPECT_EQ(m_Screen->m_ClassButtons[1]->GetTooltipText(), "Locked") << "the rogue is still locked";
}

TEST_F(ChooseHeroTest, TheUnlockFlowRunsOncePerEarnedUnlock) {
    using S = KrySelectScreenGUI;
    // Pairs what the game remembers with what the screen should do on opening. The lock break runs
    // when the classes are earned and the rogue is locked, whatever the shown flags say: rows two
    // and four. The window is due when its own flag is missing or when the break runs again, so
    // the last row asks for the window without a break.
    struct Case {
        u8 flags;
        bool rogueUnlocked;
        bool breaks, asks;
    } cases[] = {
        {0, true, false, false},                                            // nothing earned
        {S::kClassesEarned, false, true, true},                             // earned, nothing shown yet
        {S::kClassesEarned | S::kLockBreakShown | S::kUnlockWindowShown, true, false, false},  // all shown
        {S::kClassesEarned | S::kLockBreakShown | S::kUnlockWindowShown, false, true, true},   // locked again: anew
        {S::kClassesEarned | S::kLockBreakShown, true, false, true},        // the window is still due
    };
    for (const Case& c : cases) {
        m_Game->m_ProgressFlags = c.flags;
        // Rogue and mage are locked or freed together, so a row needs just one value for both.
        m_Game->m_ClassFlags[1] = m_Game->m_ClassFlags[2] = c.rogueUnlocked;
        Reopen();
        EXPECT_EQ(m_Screen->LockBreakRuns(), c.breaks) << int(c.flags);
        EXPECT_EQ(m_Screen->m_UnlockWindowPending, c.asks) << int(c.flags);
        // The classes are already free when the break begins, not when it ends. Leaving the screen
        // halfway through the animation thus cannot leave them locked.
        if (c.breaks) {
            EXPECT_TRUE(m_Game->m_ClassFlags[1] && m_Game->m_ClassFlags[2]);
        }
    }
    // The panel has padlocks but no break widgets: the break is over at the
    // next update, marked shown, and the rogue may set out.
    m_Game->m_ProgressFlags = S::kClassesEarned;
    // The flags are put back because the last row of the table freed both classes. With earned set
    // and nothing shown, the opening that follows has to run both the break and the window.
    m_Game->m_ClassFlags[1] = m_Game->m_ClassFlags[2] = 0;
    Reopen();
    Frame(0.05f);
    EXPECT_FALSE(m_Screen->LockBreakRuns());
    EXPECT_TRUE(m_Game->m_ProgressFlags & S::kLockBreakShown);
    EXPECT_FALSE(m_Screen->m_UnlockWindowPending);
    // The word of the unlocked rogue is up, points below, and is marked seen.
    KryGUICharUnlockFrame* word = InHud<KryGUICharUnlockFrame>();
    ASSERT_TRUE(word);
    EXPECT_EQ(KryGUICharUnlockFrame::Get(), word);
    EXPECT_TRUE(m_Game->m_ProgressFlags & S::kUnlockWindowShown);
    // Reads a label of the open word by widget name. A missing widget is reported as a failure but
    // gives an empty string instead of a null access, so the remaining checks still run.
    auto text = [word](const char* name) {
        auto* widget = Vek::VekCast<Vek::GUITextWidget>(
            word->FindObject(VekString(name), Vek::GUITextWidget::StaticGetClass(), VEK_GROUP_MULTIPLE));
        EXPECT_TRUE(widget) << name;
        return widget ? widget->GetLabel() : VekString();
    };
    EXPECT_EQ(text("txt_msg"), VekString("wnd_char_unlock_check_rogue"));
    EXPECT_EQ(text("txt_congrat"), VekString("wnd_char_unlock_congrat_rogue"));
    auto* faces = Vek::VekCast<Vek::GUIWidget>(
        word->FindObject(VekString("Faces"), Vek::GUIWidget::StaticGetClass(), VEK_GROUP_MULTIPLE));
    ASSERT_TRUE(faces);
    // Returns -1 for a missing portrait, a position none of them has, so the comparison below
    // fails as well instead of crashing.
    auto faceX = [faces](const char* name) {
        auto* face = Vek::VekCast<Vek::GUIWidget>(
            faces->FindObject(VekString(name), Vek::GUISpriteWidget::StaticGetClass(), VEK_GROUP_MULTIPLE));
        EXPECT_TRUE(face) << name;
        return face ? face->m_Position.m_X : -1.0f;
    };
    EXPECT_FLOAT_EQ(faceX("Rogue_color"), 100) << "the coloured rogue where the plain one stood";
    EXPECT_FLOAT_EQ(faceX("Rogue"), 200);
    EXPECT_FLOAT_EQ(faceX("Mage"), 300);
    // While it is up the screen checks no keys; OK closes it, other notices are
    // swallowed.
    EXPECT_FALSE(Notify(word, 7));
    // An unknown id must leave the window open. The return value does not tell the two cases
    // apart, as it is false for both; the frame's state does.
    EXPECT_NE(word->m_State, Vek::kFrameDisappearing);
    EXPECT_FALSE(Notify(word, KryGUICharUnlockFrame::kOk));
    EXPECT_EQ(word->m_State, Vek::kFrameDisappearing);
    // Closing only starts the disappearing state, so the window is taken out by hand. Otherwise it
    // would still be found in the HUD and the check after the next opening would see the old one.
    m_Hud->RemoveObject(word);
    // Shown once: the next visit opens no word.
    Reopen();
    Frame(0.05f);
    EXPECT_FALSE(InHud<KryGUICharUnlockFrame>());
    Notify(m_Screen.Get(), S::kRogue);
    EXPECT_TRUE(m_Screen->m_EnterButton->m_Enabled);
}

// A lighter fixture for windows that work without the select screen: no heroes, HUD or screen are
// made. That absence is part of the first test, in which the unlock word has to find that no
// select screen is open.
class NoticeWordTest : public KryTest::GameTest {
protected:
    static bool Notify(Vek::Object* target, s32 id) {
        Vek::GUINotifyEvent event(id, nullptr);
        return target->OnEvent(event);
    }
};

// The word shown away from the select screen points to the town's hero
// select, and sets the flag all the same.
TEST_F(NoticeWordTest, TheUnlockWordAwayFromTheSelectScreenSendsToTheTown) {
    AddFile("frames\\char_unlock_window.proto_frm", UnlockWindowFile());
    Vek::RefPtr<KryvaneGame> game(new KryvaneGame("Kryvane Game"));
    // The word is constructed but never inserted anywhere. The texts are already set and the shown
    // flag already written, so both happen in construction; merely creating this window counts as
    // having shown it.
    Vek::RefPtr<KryGUICharUnlockFrame> word(new KryGUICharUnlockFrame("unlock character"));
    Vek::GUITextWidget* msg = Vek::VekCast<Vek::GUITextWidget>(
        word->FindObject(VekString("txt_msg"), Vek::GUITextWidget::StaticGetClass(), VEK_GROUP_MULTIPLE));
    ASSERT_TRUE(msg);
    // Here the label is the "visit" text, where the same window over the select screen shows the
    // "check" text.
    EXPECT_EQ(msg->GetLabel(), VekString("wnd_char_unlock_visit_rogue"));
    EXPECT_FALSE(word->GetFadeBackground());
    EXPECT_TRUE(game->m_ProgressFlags & KrySelectScreenGUI::kUnlockWindowShown);
}

// The lost daredevil: OK closes; the hall-of-fame button works only online.
TEST_F(NoticeWordTest, TheLostDaredevilOpensTheHallOfFameOnlyOnline) {
    Vek::RefPtr<Vek::GUIFrame> file(new Vek::GUIFrame("lost", 400, 300, 0));
    Child<Vek::GUIButton>(file.Get(), "btn_ok");
    Child<Vek::GUIButton>(file.Get(), "btn_show");
    AddFile("frames\\daredevil_lost_dialog.proto_frm", ExportedFrame(file.Get()));
    // Static so that the lambdas given to the hooks can use them without capturing anything. The
    // loop sets both before a dialog is made.
    static s32 opened;
    static bool online;
    KryGameHooks& hooks = KryGetGameHooks();
    // The hooks are shared by the whole game, so the previous ones are kept and put back at the
    // end; later tests would otherwise call these lambdas.
    const auto savedOpen = hooks.m_OpenHallOfFame;
    const auto savedOnline = hooks.m_InternetConnected;
    hooks.m_OpenHallOfFame = [](s32 tab) { opened = tab; };
    hooks.m_InternetConnected = [] { return online; };
    auto button = [](Vek::GUIFrame* dialog, const char* name) {
        return Vek::VekCast<Vek::GUIButton>(
            dialog->FindObject(VekString(name), Vek::GUIButton::StaticGetClass(), VEK_GROUP_MULTIPLE));
    };
    // Two connection states and two notices give four combinations, of which one is skipped. The
    // dialog is made anew for each because it reads the connection when it is built, and because a
    // closed one cannot show a second closing.
    for (const bool connected : {false, true}) {
        online = connected;
        for (const s32 id : {s32(KryGUILostDaredevilDialog::kOk), s32(KryGUILostDaredevilDialog::kShowHallOfFame)}) {
            // -1 means that the hook was not called. It cannot be mistaken for a call, since the
            // dialog is expected to open tab 0.
            opened = -1;
            Vek::RefPtr<KryGUILostDaredevilDialog> dialog(new KryGUILostDaredevilDialog("lost_daredevil_dialog"));
            Vek::GUIButton* show = button(dialog.Get(), "btn_show");
            ASSERT_TRUE(show && button(dialog.Get(), "btn_ok"));
            EXPECT_EQ(show->m_Enabled, connected);
            EXPECT_EQ(show->m_EventID, KryGUILostDaredevilDialog::kShowHallOfFame);
            // A disabled button sends nothing: offline only OK is pressed.
            if (!connected && id == KryGUILostDaredevilDialog::kShowHallOfFame) continue;
            EXPECT_FALSE(Notify(dialog.Get(), id));
            EXPECT_EQ(dialog->m_State, Vek::kFrameDisappearing) << connected << " " << id;
            EXPECT_EQ(opened, id == KryGUILostDaredevilDialog::kShowHallOfFame ? 0 : -1) << connected;
        }
    }
    hooks.m_OpenHallOfFame = savedOpen;
    hooks.m_InternetConnected = savedOnline;
}

TEST_F(ChooseHeroTest, ThePadStopsAtTheTopTheClassesAndEnter) {
    // The order of the stops is fixed: 0 and 1 at the top, 2 to 4 the classes in class order, 5
    // the enter button. A class therefore stands at index class + 2, which is what the selected
    // index is compared with below.
    Vek::PadEmuLayer* layer = m_Screen->m_PadLayer;
    ASSERT_TRUE(layer);
    ASSERT_EQ(layer->m_Targets.size(), 6u) << "two at the top, three classes, enter";
    const f32 h = f32(Vek::Root::Get()->GetScreenHeight());
    for (size_t i = 2; i < 6; ++i) {
        EXPECT_EQ(layer->m_Targets[i].m_Bottom, h);
        EXPECT_EQ(layer->m_Targets[i].m_Top, h - 90);
        EXPECT_EQ(layer->m_Targets[i].m_CenterY, h - 40);
    }
    EXPECT_EQ(layer->m_Selected, 2) << "the warrior's button";
    // A class chosen by a click also moves the pad's selection, so that the next pad press starts
    // from the hero on view.
    Notify(m_Screen.Get(), KrySelectScreenGUI::kMage);
    EXPECT_EQ(layer->m_Selected, 4) << "the mage's button";
    // A stop carries the address of its widget as its id, which lets the tests match stops to
    // widgets.
    EXPECT_EQ(layer->m_Targets[5].m_Id, std::uintptr_t(m_Screen->m_EnterButton.Get()));
}

// The pad reaches every row of the slot window and every difficulty group.
TEST_F(ChooseHeroTest, ThePadStopsAtTheSlotRowsAndTheDifficultyGroups) {
    Vek::RefPtr<Vek::GUIFrame> slotsFile(new Vek::GUIFrame("character_select", 400, 360, 0));
    // Rows are counted from 1 in the file's widget names but from 0 in the window's arrays. The
    // buttons stand at y = 140, 220 and 300, with the delete button of a row to the right of its
    // slot button.
    for (int row = 1; row <= 3; ++row) {
        Vek::GUIButton* slot = Child<Vek::GUIButton>(slotsFile.Get(), ("slot" + std::to_string(row) + "_btn").c_str());
        slot->m_Position = {20, f32(60 + 80 * row), 0};
        slot->SetSize(300, 70);
        Vek::GUIButton* del =
            Child<Vek::GUIButton>(slotsFile.Get(), ("slot" + std::to_string(row) + "_del_btn").c_str());
        del->m_Position = {330, f32(60 + 80 * row), 0};
        del->SetSize(40, 40);
    }
    Child<Vek::GUIButton>(slotsFile.Get(), "close")->SetSize(100, 40);
    AddFile("frames\\character_select.proto_frm", ExportedFrame(slotsFile.Get()));
    ASSERT_TRUE(m_Game->CreateNamedCharacter(Hero(1), "Vessa", 1));
    Vek::RefPtr<KryCharacterSlotSelectFrame> slots(new KryCharacterSlotSelectFrame("char_slot_select_frm"));
    // The window is moved before Setup so that the stops have to include its position; with the
    // window at the origin, a forgotten offset would go unnoticed.
    slots->m_Position = {100, 50, 0};
    slots->Setup(1);
    // Counts the stops with the widget's address as id. A count instead of a plain search also
    // catches a widget that was added twice.
    auto stopsOn = [](Vek::PadEmuLayer* layer, Vek::GUIWidget* w) {
        return std::count_if(layer->m_Targets.begin(), layer->m_Targets.end(),
                             [w](const Vek::PadEmuTarget& t) { return t.m_Id == std::uintptr_t(w); });
    };
    Vek::PadEmuLayer* layer = slots->m_PadLayer;
    ASSERT_TRUE(layer);
    // Three rows, the used row's delete button, and "close", which is selected.
    ASSERT_EQ(layer->m_Targets.size(), 5u);
    for (int row = 0; row < 3; ++row) {
        Vek::GUIButton* slot = slots->m_SlotButtons[row].Get();
        ASSERT_TRUE(slot);
        EXPECT_EQ(stopsOn(layer, slot), 1) << row;
        EXPECT_EQ(stopsOn(layer, slots->m_DeleteButtons[row].Get()), row == 0 ? 1 : 0) << row;
    }
    const Vek::PadEmuTarget& first = layer->m_Targets[0];
    // Window 100 plus button 20 plus 175 gives 295, and vertically 50 + 140 + 30 = 220. The stop
    // is thus not the exact middle of the 300 by 70 button, which would be at 150 and 35, but lies
    // a little to the right and above it.
    EXPECT_EQ(first.m_CenterX, 100 + 20 + 175);
    EXPECT_EQ(first.m_CenterY, 50 + 140 + 30);
    EXPECT_EQ(layer->m_Targets[size_t(layer->m_Selected)].m_Id,
              std::uintptr_t(slots->FindObject(VekString("close"), nullptr, VEK_GROUP_MULTIPLE)));
    // The emptied row loses its delete button's stop.
    Notify(slots.Get(), KryCharacterSlotSelectFrame::kDeleteFirst);
    Notify(slots.Get(), kLumMessageBoxOk);
    EXPECT_EQ(layer->m_Targets.size(), 4u);
    EXPECT_EQ(stopsOn(layer, slots->m_DeleteButtons[0].Get()), 0);
    // The confirmation was sent to the slot window, so the message box itself was never answered
    // and still stands in the HUD.
    if (LumMessageBox2* box = InHud<LumMessageBox2>()) m_Hud->RemoveObject(box);

    // No such sprite: the area spans its size.
    KryGameModeLayout* modes = DifficultyPage(180, 240, 99999);
    ASSERT_TRUE(modes);
    KrySelScreenCharFrame* frame = KrySelScreenCharFrame::Get();
    for (int i = 0; i < 3; ++i) {
        Vek::GUISpriteWidget* area = modes->m_Groups[i].m_SelectArea.Get();
        ASSERT_TRUE(area) << i;
        const auto stop = std::find_if(frame->m_PadLayer->m_Targets.begin(), frame->m_PadLayer->m_Targets.end(),
                                       [area](const Vek::PadEmuTarget& t) { return t.m_Id == std::uintptr_t(area); });
        ASSERT_NE(stop, frame->m_PadLayer->m_Targets.end()) << i;
        // The stops are in screen coordinates, so they are compared with the area's absolute
        // position rather than with its place in the group. The centre lies 100 right of and 100
        // below the area's corner, not at half of 180 by 240, while the width of the stop is the
        // full 180.
        const Vek::Point3D_f32 p = area->GetAbsolutePosition();
        EXPECT_EQ(stop->m_CenterX, p.m_X + 100) << i;
        EXPECT_EQ(stop->m_CenterY, p.m_Y + 100) << i;
        EXPECT_EQ(stop->m_Right - stop->m_Left, 180) << i;
    }
    Notify(frame, KrySelScreenCharFrame::kClose);
    for (int i = 0; i < 40 && KrySelScreenCharFrame::Get(); ++i) Frame(0.05f);
}

// A group's area is a sprite at scale 1: the cursor anywhere over the sprite
// hovers the group, and the primary action there selects it.
TEST_F(ChooseHeroTest, AClickAnywhereOnADifficultyGroupsSpriteSelectsIt) {
    // The areas are only 1 by 1 in size, so a hit 90 units inside cannot come from the size. It
    // has to come from the 180 by 240 sprite given to them below.
    KryGameModeLayout* modes = DifficultyPage(1, 1, 0);
    ASSERT_TRUE(modes);
    KrySelScreenCharFrame* frame = KrySelScreenCharFrame::Get();
    // A 180 x 240 frame, its hot spot at the top left.
    Vek::RefPtr<Vek::Texture> texture(new Vek::Texture("areas"));
    const s32 sprite = texture->AddSprite(0, 0, 180, 240, 0, 0);
    for (auto& g : modes->m_Groups) {
        ASSERT_TRUE(g.m_SelectArea.Get());
        g.m_SelectArea->SetTexture(texture.Get());
        g.m_SelectArea->m_SpriteID = u32(sprite);
        g.m_SelectArea->SetSize(1, 1);
    }
    Vek::Root* root = Vek::Root::Get();
    Vek::InputState& input = root->GetInput();
    // The primary action is found through the game's key table, so the test goes on working if the
    // default key changes.
    const u8 primary = m_Game->m_KeyTable[0];
    struct Case {
        s32 m_Group;
        f32 m_X, m_Y;
        bool m_Blocked;
        s32 m_Hovered, m_Selected;
    };
    // The points are the middle of the sprite, near its lower right corner, near its upper left
    // corner, 5 units past its right edge, and the middle again with the input blocked. The last
    // two must hover nothing, shown as -1, and leave the selection at 1.
    for (const Case& c : {Case{0, 90, 120, false, 0, 0}, Case{2, 170, 230, false, 2, 2}, Case{0, 2, 2, false, 0, 0},
                          Case{2, 185, 120, false, -1, 1}, Case{0, 90, 120, true, -1, 1}}) {
        SCOPED_TRACE(testing::Message() << c.m_Group << " at " << c.m_X << "," << c.m_Y);
        // Put back to normal before each case, so that a selection left by the previous click
        // cannot pass for the result of this one.
        modes->m_Selected = 1;
        const Vek::Point3D_f32 p = modes->m_Groups[c.m_Group].m_SelectArea->GetAbsolutePosition();
        root->OnInputEvent(Vek::kInputCursorInWindow, 1, 0);
        input.m_CursorX = s32(p.m_X + c.m_X);
        input.m_CursorY = s32(p.m_Y + c.m_Y);
        input.m_InputBlocked = c.m_Blocked;
        input.m_Keys[primary] = Vek::kKeyPressed | Vek::kKeyDown;
        // The page is updated directly instead of through a whole frame, so the key state and
        // cursor set above are what it sees.
        modes->UpdateAt(0.01f);
        EXPECT_EQ(modes->m_Hovered, c.m_Hovered);
        EXPECT_EQ(modes->m_Selected, c.m_Selected);
    }
    // The input state belongs to the root, which other tests use too, so the block, the key and
    // the cursor are all set back before the window is closed.
    input.m_InputBlocked = false;
    input.m_Keys[primary] = 0;
    input.m_CursorX = input.m_CursorY = 0;
    root->OnInputEvent(Vek::kInputCursorInWindow, 0, 0);
    Notify(frame, KrySelScreenCharFrame::kClose);
    for (int i = 0; i < 40 && KrySelScreenCharFrame::Get(); ++i) Frame(0.05f);
}

TEST_F(ChooseHeroTest, TheHallOfFameOpensOnItsFirstTab) {
    static s32 opened = -1;
    KryGameHooks& hooks = KryGetGameHooks();
    auto saved = hooks.m_OpenHallOfFame;
    hooks.m_OpenHallOfFame = [](s32 tab) { opened = tab; };
    ASSERT_TRUE(m_Screen->m_HallOfFame.Get()) << "its frame is on the top band";
    EXPECT_FALSE(Notify(m_Screen.Get(), KrySelectScreenGUI::kHallOfFame));
    // The hook is put back before the result is checked; the expected 0 is the first tab, and the
    // initial -1 would mean that nothing was opened.
    hooks.m_OpenHallOfFame = saved;
    EXPECT_EQ(opened, 0);
}

TEST_F(ChooseHeroTest, AMasterOfTheGameHearsOfItBeforeSettingOut) {
    KryCharacter* hero = Hero(0);
    ASSERT_TRUE(m_Game->CreateNamedCharacter(hero, "Brann", 1));
    hero->m_Level = 50;
    hero->m_FreeplayLevel = 4;
    // Level 50 and a freeplay level are not enough by themselves; the hero also has to hold the
    // freeplay games that are added next.
    EXPECT_FALSE(KrySelectScreenGUI::HasMasteredGame(hero)) << "no freeplay games";
    std::vector<KryFlexiGame*> games;
    for (u8 t = 0; t < 3; ++t) {
        Vek::RefPtr<KryFlexiGame> game(new KryFlexiGame("fp"));
        // The low digit tells the three games apart and the high digit, 5, is what counts as
        // mastered. Setting the third to 0x42 below keeps the low digit and lowers the high one to
        // 4, and the hero is no longer a master.
        game->m_TilesetByte = u8(0x50 | t);
        hero->InsertObject(game.Get(), KryCharacter::kGroupGames, 0);
        // The hero owns the games; these bare pointers just let the test change the third one
        // afterwards.
        games.push_back(game.Get());
    }
    EXPECT_TRUE(KrySelectScreenGUI::HasMasteredGame(hero));
    games[2]->m_TilesetByte = 0x42;
    EXPECT_FALSE(KrySelectScreenGUI::HasMasteredGame(hero)) << "hell is not mastered";
    games[2]->m_TilesetByte = 0x52;
    hero->m_Level = 49;
    EXPECT_FALSE(KrySelectScreenGUI::HasMasteredGame(hero));
    hero->m_Level = 50;

    // The hero was changed behind the screen's back, so the screen is told to read it again before
    // "enter" is pressed.
    m_Screen->RefreshCharacter();
    Notify(m_Screen.Get(), KrySelectScreenGUI::kEnter);
    KryGameMasteredDialog* dialog = InHud<KryGameMasteredDialog>();
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(m_Screen->m_StartRequested) << "the word comes first";
    ASSERT_TRUE(dialog->m_DontShow.Get());
    // Ticking the box does nothing yet. It is OK that reads it and clears the hero's flag, and the
    // same notice also lets the run start.
    dialog->m_DontShow->m_Checked = true;
    Notify(dialog, KryGameMasteredDialog::kOk);
    EXPECT_TRUE(m_Screen->m_StartRequested) << "OK starts the run";
    EXPECT_FALSE(hero->m_OptionFlags[3]) << "not shown again";
}

TEST_F(ChooseHeroTest, OverTheTownTheHeroesFeetStandWhereTheirPictureMeetsTheGround) {
    // The town as first drawn from its "Hero" frame: its heroes' picture
    // (a row of trees along its lower edge) shows at its own width.
    struct SeenTown : KryTownClassic {
        using KryTownClassic::KryTownClassic;
        using KryTown::m_AnchorWidth;
    };
    Vek::RefPtr<SeenTown> town(new SeenTown("town"));
    Vek::RefPtr<KrYTownHeroBillboard> picture(new KrYTownHeroBillboard("chsel_bill_8"));
    // The picture is centred on its position, 4200 wide and 1310 high. Its side edges are
    // therefore at x = -1500 - 2100 = -3600 and 600, and its lower edge 655 below the centre,
    // which are the points projected below.
    picture->m_Pos = {-1500, -250, 800};
    picture->m_Width = 4200;
    picture->m_Height = 1310;
    town->InsertObject(picture.Get(), KryTown::kBillboards, 1);
    town->PostLoad();
    const Vek::Point2D_f32 ground = town->Project({-1500, -250 - 655, 800});
    // Setting the reference width to the picture's present width on screen makes the scale exactly
    // 1. A difference in the last check then comes from the placement and not from the zoom.
    town->m_AnchorWidth = town->Project({600, -250, 800}).m_X - town->Project({-3600, -250, 800}).m_X;
    ASSERT_TRUE(town->UpdateSelectScreenAnchor(0.05f));
    ASSERT_FLOAT_EQ(m_Screen->m_ViewScale, 1.0f);
    // The view's origin plus the scaled base of the heroes gives their feet on the screen. They
    // must meet the projected lower edge of the picture to within half a pixel.
    EXPECT_NEAR(m_Screen->m_ViewY + m_Screen->m_HeroBase.m_Y * m_Screen->m_ViewScale, ground.m_Y, 0.5f);
}

TEST_F(ChooseHeroTest, OverTheTownTheHeroSetsOutIntoItAndTheScreenGoesOnceTheCameraHasLeft) {
    ASSERT_TRUE(m_Game->CreateNamedCharacter(Hero(0), "Brann", 1));
    Vek::RefPtr<KryTownClassic> town(new KryTownClassic("town"));
    m_App->InsertObject(town.Get(), VEK_GROUP_DEFAULT, 1);
    // Taken as a copy so that the test can play the town's part and tell the screen where the
    // heroes stand. The first call also shows the accepted order of use: the anchor is reported
    // before "enter" is pressed.
    const auto anchor = KryGetGameHooks().m_SelectScreenAnchor;
    ASSERT_TRUE(anchor);
    // The town draws the heroes where its anchor stands.
    EXPECT_TRUE(anchor(700, 500, 0.05f, 1.0f));
    EXPECT_FLOAT_EQ(m_Screen->m_ViewX, 700);
    m_Screen->RefreshCharacter();
    Notify(m_Screen.Get(), KrySelectScreenGUI::kEnter);
    Frame();
    EXPECT_FALSE(m_Screen->m_RunStarted);
    EXPECT_TRUE(InApp("KrySelectDungeonTransition").empty()) << "not straight into the level";
    // With a town present "enter" starts a countdown instead of a transition. From here on the
    // return value matters: a click during the countdown is taken and answered with true.
    EXPECT_FLOAT_EQ(m_Screen->m_LeaveCountdown, 1.0f);
    EXPECT_TRUE(Notify(m_Screen.Get(), KrySelectScreenGUI::kBack)) << "no clicks while leaving";
    // After a quarter of a second the camera flies into the town.
    for (int i = 0; i < 4; ++i) Frame(0.05f);
    EXPECT_EQ(town->m_CameraFrame, -1);
    Frame(0.06f);
    EXPECT_EQ(town->m_CameraFrame, kForestToTownMid);
    EXPECT_FLOAT_EQ(m_Screen->m_LeaveCountdown, -3.0f);
    // While the camera still sees the heroes the screen stays; then it goes
    // and the HUD comes back.
    anchor(600, 500, 0.05f, 0.9f);
    Frame();
    EXPECT_TRUE(InHud<KrySelectScreenGUI>());
    // The heroes' anchor is now far out to the left and the last argument is negative. The screen
    // is removed by the following frame, not by the anchor call itself.
    anchor(-900, 500, 0.05f, -1.0f);
    Frame();
    EXPECT_FALSE(InHud<KrySelectScreenGUI>());
    EXPECT_FALSE(m_Hud->m_TownMode);
    m_App->RemoveObject(town.Get());
}

TEST_F(ChooseHeroTest, ANewHeroTakesTheOthersPaceAndAnInsaneOneSkewedScrolls) {
    KryCharacter* rogue = Hero(1);
    // The rogue plays the hero with a past: a slot, two games and speed factors of 2. The new
    // mage's factors should become the mean of its own 1 and the rogue's 2.
    rogue->m_SlotNumber = 2;
    for (int i = 0; i < 2; ++i) rogue->InsertObject(Vek::RefPtr<KryFlexiGame>(new KryFlexiGame("g")).Get(), 0, 0);
    for (f32& f : rogue->m_PlaySpeedFactors) f = 2.0f;
    KryCharacter* mage = Hero(2);
    const size_t scrolls = mage->m_HealthScrolls.size() + mage->m_ManaScrolls.size();
    // A fixed seed makes the random move of scrolls the same on each run. The test still compares
    // only the sum of health and mana scrolls, as the share of each depends on the draw.
    Vek::GetRandomEngine().Seed(7);
    ASSERT_TRUE(m_Game->CreateNamedCharacter(mage, "Aerwen", 2));
    for (f32 f : mage->m_PlaySpeedFactors) EXPECT_FLOAT_EQ(f, 1.5f) << "(1 + 2) / (1 + 1)";
    EXPECT_EQ(mage->m_HealthScrolls.size() + mage->m_ManaScrolls.size(), scrolls) << "scrolls move, none is lost";
    // Only an insane hero's scrolls are skewed.
    KryCharacter* warrior = Hero(0);
    // Copies, not references, because creating the hero would otherwise change both sides of the
    // comparison.
    const std::vector<f32> health = warrior->m_HealthScrolls, mana = warrior->m_ManaScrolls;
    ASSERT_TRUE(m_Game->CreateNamedCharacter(warrior, "Brann", 1));
    EXPECT_EQ(warrior->m_HealthScrolls, health);
    EXPECT_EQ(warrior->m_ManaScrolls, mana);
}

// ---- the warnings before a run starts ----------------------------------------------------------

TEST_F(ChooseHeroTest, TheWarningsFollowHealthGoldAndTheSwitches) {
    KryCharacter* hero = Hero(0);
    // Low health means at most half of the maximum: 5 of 10 warns and 6 does not. For an insane
    // hero, difficulty 2, the gold counts instead: gold and corpse gold together must reach the
    // price, so 600 + 400 pays the first 1000 even with 1 hit point left. The price doubles with
    // each death, 1000 * 2 * 2 * 2 = 8000 after three, hence 7999 against 8000. Each warning has
    // its own switch.
    struct Case {
        u8 difficulty;
        u16 hp, maxHp;
        s32 healthBonus;
        u32 gold, corpseGold;
        u16 deaths;
        bool lowSwitch, goldSwitch;
        KryStartWarning expected;
    } cases[] = {
        {1, 5, 10, 0, 0, 0, 0, true, true, KryStartWarning::kLowHealth},
        {1, 6, 10, 0, 0, 0, 0, true, true, KryStartWarning::kNone},
        // The game's health bonus raises the maximum: 7 of 10 + 4 is low, 8 is not.
        {1, 7, 10, 4, 0, 0, 0, true, true, KryStartWarning::kLowHealth},
        {1, 8, 10, 4, 0, 0, 0, true, true, KryStartWarning::kNone},
        {0, 1, 10, 0, 0, 0, 0, false, true, KryStartWarning::kNone},
        {2, 1, 10, 0, 999, 0, 0, true, true, KryStartWarning::kCannotResurrect},
        {2, 1, 10, 0, 600, 400, 0, true, true, KryStartWarning::kNone},
        {2, 10, 10, 0, 7999, 0, 3, true, true, KryStartWarning::kCannotResurrect},
        {2, 10, 10, 0, 8000, 0, 3, true, true, KryStartWarning::kNone},
        {2, 10, 10, 0, 0, 0, 3, true, false, KryStartWarning::kNone},
    };
    for (const Case& c : cases) {
        hero->m_Difficulty = c.difficulty;
        hero->m_HitPoints = c.hp, hero->m_MaxHitPoints = c.maxHp;
        // Cleared first, so that the bonus of 4 from one row does not carry over into the next.
        m_Game->m_PassiveBonus.Clear();
        m_Game->m_PassiveBonus.AddInt(KryPassiveBonusRecord::kMaxHealthBonus, c.healthBonus);
        hero->m_Gold = c.gold, hero->m_CorpseGold = c.corpseGold, hero->m_Deaths = c.deaths;
        m_Game->m_LowHealthStartWarning = c.lowSwitch;
        m_Game->m_NoResurrectionStartWarning = c.goldSwitch;
        EXPECT_EQ(KryChooseStartWarning(*m_Game, *hero), c.expected)
            << int(c.difficulty) << " " << c.hp << "/" << c.maxHp << "+" << c.healthBonus << " gold " << c.gold
            << " deaths " << c.deaths;
    }
    m_Game->m_PassiveBonus.Clear();
    EXPECT_EQ(KryResurrectionPrice(0), 1000u);
    // 1000 doubled forty times does not fit into 32 bits. The price stays at the largest value
    // instead of wrapping round to a small one that a hero could pay.
    EXPECT_EQ(KryResurrectionPrice(40), 0xFFFFFFFFu);
}

TEST_F(ChooseHeroTest, DoNotShowAgainCountsOnlyOnYes) {
    Vek::RefPtr<KryCrosscutScreen> crosscut(new KryCrosscutScreen("CrossCut"));
    // No comes before yes on purpose. Yes turns the warning off for good, so in the other order
    // the check after no would find it off already.
    for (s32 answer : {KryConfirmStartGame::kNo, KryConfirmStartGame::kYes}) {
        Vek::RefPtr<KryConfirmStartGameLowHP> dialog(new KryConfirmStartGameLowHP("confirm_start", crosscut.Get(), false));
        auto box = Vek::RefPtr<Vek::GUICheckbox>(new Vek::GUICheckbox("chk_dont_show_again"));
        box->m_Checked = true;
        dialog->m_DontShowAgain.Reset(box.Get());
        // Stands for the question the crosscut is waiting on. Either answer has to clear it, but
        // only yes adds the transition into the level.
        crosscut->m_WarnedLevel.Reset(Hero(0)->GetCurrentLevel());
        Notify(dialog.Get(), answer);
        EXPECT_EQ(m_Game->m_LowHealthStartWarning, answer == KryConfirmStartGame::kYes ? 0 : 1) << answer;
        EXPECT_EQ(InApp("KryDungeonCrosscutTransition").size(), answer == KryConfirmStartGame::kYes ? 1u : 0u);
        EXPECT_FALSE(crosscut->m_WarnedLevel.Get()) << "the answer was given";
        for (Vek::Object* transition : InApp("KryDungeonCrosscutTransition")) m_App->RemoveObject(transition);
    }
    // The start that asked is gone: yes only closes.
    Vek::RefPtr<KryConfirmStartGameCannotResurrect> orphan;
    {
        // The inner scope destroys the crosscut while the dialog lives on. The dialog must
        // therefore not keep its crosscut alive, and has to notice that it is gone before it uses
        // it.
        Vek::RefPtr<KryCrosscutScreen> gone(new KryCrosscutScreen("CrossCut"));
        orphan = new KryConfirmStartGameCannotResurrect("confirm_start", gone.Get());
    }
    EXPECT_FALSE(Notify(orphan.Get(), KryConfirmStartGame::kYes));
    EXPECT_EQ(m_Game->m_NoResurrectionStartWarning, 1);
}

TEST_F(ChooseHeroTest, TheCrosscutAsksALowHeroBeforeItsLevel) {
    // The select screen is taken away first, since a run passes through the crosscut without it.
    m_Hud->RemoveObject(m_Screen.Get());
    m_Screen = nullptr;
    KryCharacter* hero = Hero(0);
    ASSERT_TRUE(hero->GetCurrentLevel());
    hero->m_HitPoints = 2, hero->m_MaxHitPoints = 10;
    Vek::RefPtr<KryCrosscutScreen> crosscut(new KryCrosscutScreen("CrossCut"));
    m_App->InsertObject(crosscut.Get(), VEK_GROUP_DEFAULT, 0);
    crosscut->Show(true);
    // The call only asks for the start. The next frame finds 2 of 10 hit points, puts up the
    // warning and remembers the level; a further frame must not start it while the question is
    // open.
    crosscut->TryStartLevel(hero->GetCurrentLevel());
    Frame(0.05f);
    EXPECT_TRUE(crosscut->m_WarnedLevel.Get());
    EXPECT_TRUE(InHud<KryConfirmStartGameLowHP>());
    EXPECT_TRUE(InApp("KryDungeonCrosscutTransition").empty()) << "no start before the answer";
    Frame(0.05f);
    EXPECT_TRUE(InApp("KryDungeonCrosscutTransition").empty()) << "the crosscut waits";
    Notify(InHud<KryConfirmStartGameLowHP>(), KryConfirmStartGame::kYes);
    Frame(0.05f);
    EXPECT_EQ(InApp("KryDungeonCrosscutTransition").size(), 1u);
    // The box was not ticked, so a yes starts the level but leaves the warning on for the next
    // time.
    EXPECT_EQ(m_Game->m_LowHealthStartWarning, 1);
    m_App->RemoveObject(crosscut.Get());
}

TEST_F(ChooseHeroTest, TheSignatureCardsAreShownWithoutTouchingTheHerosCards) {
    // Three warrior cards, one of them the rogue's: it is left out.
    const std::string cards = "id;Class;Name;Klasa;\r\n50;KryPotionCard;Brew;1;\r\n53;KryPotionCard;Elixir;2;\r\n"
                              "48;KryPotionCard;Tonic;0;\r\n";
    Vek::RefPtr<Vek::DataMatrix> table(new Vek::DataMatrix("data\\test.csv"));
    Vek::RefPtr<Vek::VectorFile> csv(new Vek::VectorFile);
    csv->m_Data.assign(cards.begin(), cards.end());
    ASSERT_TRUE(table->Load(csv.Get()));
    m_Game->m_CardsTable = table;
    // Replacing the table is not enough; the game has to be told so that what it derived from the
    // old one is renewed before cards are made.
    m_Game->OnTablesChanged();
    KryCharacter* hero = Hero(0);
    // The hero owns a card with the same id as one of the preview cards. If the window borrowed or
    // altered it instead of making its own, the pointer, the count or the variant checked at the
    // end would change.
    IKryCard* own = hero->CreateCard(50);
    ASSERT_TRUE(own);
    const u32 count = hero->GetCardCount();
    Vek::RefPtr<Vek::GUIFrame> page(new Vek::GUIFrame("char_frame", 560, 330, 0));
    Vek::GUIWidget* part = Child<Vek::GUIWidget>(page.Get(), "signature part");
    Child<Vek::GUIWidget>(part, "cards");
    AddFile("frames\\char_frame_war.proto_frm", ExportedFrame(page.Get()));

    Notify(m_Screen.Get(), KrySelectScreenGUI::kEnter);
    KrySelScreenCharFrame* frame = KrySelScreenCharFrame::Get();
    ASSERT_TRUE(frame);
    auto* signature =
        Vek::VekCast<Vek::GUIWidget>(frame->FindObject(VekString("signature part"), nullptr, VEK_GROUP_MULTIPLE));
    ASSERT_TRUE(signature);
    auto* shown = Vek::VekCast<Vek::GUIWidget>(signature->FindObject(VekString("cards"), nullptr, VEK_GROUP_MULTIPLE));
    ASSERT_TRUE(shown);
    // The outer cards are turned by equal angles in opposite directions, like a held hand. The
    // widget keeps the number of its place in its name, which is why card 48 is "card3" although
    // just two are shown.
    struct Case {
        const char* name;
        u32 id;
        f32 x, angle;
    } cases[] = {{"card1", 50, 53, 0.3f}, {"card3", 48, 392, -0.3f}};
    for (const Case& c : cases) {
        auto* w = Vek::VekCast<KryCardWidget>(shown->FindObject(VekString(c.name), nullptr, VEK_GROUP_MULTIPLE));
        ASSERT_TRUE(w) << c.name;
        ASSERT_TRUE(w->GetCard()) << c.name;
        EXPECT_EQ(w->GetCard()->GetCardId(), c.id) << c.name;
        EXPECT_TRUE(w->GetCard()->m_Preview);
        EXPECT_EQ(w->GetShownState(), 4) << c.name;
        EXPECT_FLOAT_EQ(w->m_Position.m_X, c.x) << c.name;
        EXPECT_FLOAT_EQ(w->m_Rotation, c.angle) << c.name;
    }
    EXPECT_FALSE(shown->FindObject(VekString("card2"), nullptr, VEK_GROUP_MULTIPLE)) << "the rogue's card";
    // The window has shown a preview of card 50 by now. The hero must still have the same object,
    // the same number of cards, and a variant index of -1, which shows that the preview's state
    // was not set on it.
    EXPECT_EQ(hero->GetCardById(50), own) << "the hero keeps its own card";
    EXPECT_EQ(hero->GetCardCount(), count);
    EXPECT_EQ(own->GetCurrentVariantIndex(), -1) << "and its state";
    Notify(frame, KrySelScreenCharFrame::kClose);
    for (int i = 0; i < 40 && KrySelScreenCharFrame::Get(); ++i) Frame(0.05f);
}

// The game's own cards table: each class's window shows all three of its
// signature cards, and a card under the pointer shows its tooltip.
TEST_F(ChooseHeroTest, EachClassShowsItsThreeSignatureCardsWithTheirTooltips) {
    // Reads the table shipped with the content, so the test notices when an edit leaves a class
    // with fewer than three signature cards.
    std::ifstream file(std::string(VEK_CONTENT_DIR) + "/kry_demo/data/kryvane_cards.csv");
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    Vek::RefPtr<Vek::DataMatrix> table(new Vek::DataMatrix("data\\kryvane_cards.csv"));
    Vek::RefPtr<Vek::VectorFile> csv(new Vek::VectorFile);
    csv->m_Data.assign(text.begin(), text.end());
    ASSERT_TRUE(table->Load(csv.Get()));
    m_Game->m_CardsTable = table;
    m_Game->OnTablesChanged();
    Vek::RefPtr<Vek::GUIFrame> page(new Vek::GUIFrame("char_frame", 560, 330, 0));
    Vek::GUIWidget* part = Child<Vek::GUIWidget>(page.Get(), "signature part");
    part->m_Position = {0, 100, 0};
    Child<Vek::GUIWidget>(part, "cards");
    // One page is stored under three names, because each class opens its own file and the layout
    // does not matter here.
    for (const char* name :
         {"frames\\char_frame_war.proto_frm", "frames\\char_frame_rog.proto_frm", "frames\\char_frame_mag.proto_frm"})
        AddFile(name, ExportedFrame(page.Get()));
    Vek::TooltipSystem* tooltips = Vek::TooltipSystem::Get();
    ASSERT_TRUE(tooltips);
    for (u8 c = 0; c < 3; ++c) {
        SCOPED_TRACE(int(c));
        // Setting the hero in the game does not go through the class buttons, so the screen has to
        // be refreshed before it opens the window for this class.
        m_Game->SetCurrentCharacter(Hero(c));
        m_Screen->RefreshCharacter();
        Notify(m_Screen.Get(), KrySelectScreenGUI::kEnter);
        KrySelScreenCharFrame* frame = KrySelScreenCharFrame::Get();
        ASSERT_TRUE(frame);
        auto* signature =
            Vek::VekCast<Vek::GUIWidget>(frame->FindObject(VekString("signature part"), nullptr, VEK_GROUP_MULTIPLE));
        ASSERT_TRUE(signature);
        auto* cards =
            Vek::VekCast<Vek::GUIWidget>(signature->FindObject(VekString("cards"), nullptr, VEK_GROUP_MULTIPLE));
        ASSERT_TRUE(cards);
        std::vector<KryCardWidget*> shown;
        for (const char* name : {"card1", "card2", "card3"})
            if (auto* w = Vek::VekCast<KryCardWidget>(cards->FindObject(VekString(name), nullptr, VEK_GROUP_MULTIPLE)))
                shown.push_back(w);
        ASSERT_EQ(shown.size(), 3u);
        // Away from the cards no tooltip; on the middle card one, after its delay.
        Vek::Root* root = Vek::Root::Get();
        root->OnInputEvent(Vek::kInputCursorInWindow, 1, 0);
        root->m_Input.m_CursorX = root->m_Input.m_CursorY = 0;
        for (int i = 0; i < 10; ++i) Frame(0.05f);
        // The request flag is cleared after the tooltips have had half a second to settle. If one
        // further frame sets it again, something under the far corner is asking for a tooltip.
        tooltips->m_Requested = false;
        Frame(0.05f);
        EXPECT_FALSE(tooltips->m_Requested);
        root->m_Input.m_CursorX = s32(shown[1]->m_ScreenPos.m_X);
        root->m_Input.m_CursorY = s32(shown[1]->m_ScreenPos.m_Y);
        bool asked = false;
        // Waits up to half a second and stops at the first frame with a tooltip that has lines. An
        // empty tooltip does not count as shown.
        for (int i = 0; i < 10 && !asked; ++i) {
            Frame(0.05f);
            asked = tooltips->m_Requested && tooltips->m_Content && !tooltips->m_Content->m_Lines.empty();
        }
        EXPECT_TRUE(asked);
        // Get() gives the one open window, so it must be closed completely before the next class
        // opens its own.
        Notify(frame, KrySelScreenCharFrame::kClose);
        for (int i = 0; i < 40 && KrySelScreenCharFrame::Get(); ++i) Frame(0.05f);
    }
}

TEST_F(ChooseHeroTest, TheGoldenKeysOfTheHerosProgressAreGivenOnce) {
    KryCharacter* warrior = Hero(0);
    // Into freeplay without a spacing of keys: stage 2.
    warrior->m_FreeplayLevel = 1;
    warrior->m_OptionFlags[4] = false;
    Frame(0.05f);
    EXPECT_EQ(warrior->m_GoldenKeys, 2);
    EXPECT_EQ(warrior->m_CollectedGoldenKeys, 2u);
    EXPECT_TRUE(warrior->m_OptionFlags[4]);
    KryEnableQuestMasteringFrame* word = InHud<KryEnableQuestMasteringFrame>();
    ASSERT_TRUE(word);
    EXPECT_FALSE(Notify(word, KryEnableQuestMasteringFrame::kClose));
    m_Hud->RemoveObject(word);
    // Keys spent are not given again, not even on the next visit.
    warrior->m_GoldenKeys = 0;
    Reopen();
    Frame(0.05f);
    EXPECT_EQ(warrior->m_GoldenKeys, 0);
    EXPECT_FALSE(InHud<KryEnableQuestMasteringFrame>());
    // A hero at the start of its way gets none, and no word; keys it holds
    // from before the check stay (the count due would have set them to 0).
    KryCharacter* rogue = Hero(1);
    rogue->m_OptionFlags[4] = false;
    rogue->m_GoldenKeys = 5;
    Notify(m_Screen.Get(), KrySelectScreenGUI::kRogue);
    Frame(0.05f);
    EXPECT_EQ(rogue->m_GoldenKeys, 5);
    EXPECT_TRUE(rogue->m_OptionFlags[4]);
    EXPECT_FALSE(InHud<KryEnableQuestMasteringFrame>());
    // One that holds fewer than its progress gives is raised to the count.
    KryCharacter* mage = Hero(2);
    mage->m_FreeplayLevel = 1;
    mage->m_OptionFlags[4] = false;
    // The mage holds one key and is due two. The result is 2 and not 3, so the count is raised to
    // what is due rather than added to.
    mage->m_GoldenKeys = 1;
    Notify(m_Screen.Get(), KrySelectScreenGUI::kMage);
    Frame(0.05f);
    EXPECT_EQ(mage->m_GoldenKeys, 2);
    EXPECT_TRUE(InHud<KryEnableQuestMasteringFrame>());
}

TEST_F(ChooseHeroTest, TheChatButtonBlinksAndOpensTheDisclaimerWithoutALogin) {
    Vek::GUIButton* chat = m_Screen->m_ChatButton.Get();
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->GetEventID(), KrySelectScreenGUI::kChat);
    // White with zero alpha: the glow is there but cannot be seen at first.
    EXPECT_EQ(m_Screen->m_ChatGlow->m_Color.m_Value, 0x00FFFFFFu);
    const f32 w = f32(Vek::Root::Get()->GetScreenWidth());
    // The button is 90 wide and its right edge keeps 70 from the screen's edge, so the place
    // follows the screen's width.
    EXPECT_FLOAT_EQ(chat->m_Position.m_X, w - 90 - 70);
    // A hundred steps of 0.05 s make 5 s, well inside the time when the second icon stands alone,
    // so small rounding errors in the clock do not matter.
    for (int i = 0; i < 100; ++i) Frame(0.05f);
    EXPECT_EQ(m_Screen->m_ChatTwitchIcon->m_Color.m_Value, 0u) << "5 s: the second service's turn";
    EXPECT_EQ(m_Screen->m_ChatMixerIcon->m_Color.m_Value, 0xFFFFFFFFu);

    EXPECT_FALSE(Notify(m_Screen.Get(), KrySelectScreenGUI::kChat));
    KryE3Frame* disclaimer = InHud<KryE3Frame>();
    ASSERT_TRUE(disclaimer) << "no login stored";
    EXPECT_EQ(disclaimer->GetName(), "disclaimer");
    EXPECT_EQ(disclaimer->GetLabel(), "streamers_disc_title");
    m_Hud->RemoveObject(disclaimer);
    // A stored user name is enough to pass the disclaimer. The old one was removed from the HUD
    // before, so finding one now would mean that it was opened again.
    m_Settings->SetNetworkValue(false, "twitch_username", "Streamer");
    Notify(m_Screen.Get(), KrySelectScreenGUI::kChat);
    EXPECT_FALSE(InHud<KryE3Frame>()) << "a login is stored";
}

TEST_F(ChooseHeroTest, ALockedHeroGlowsUntilItsClassIsFree) {
    m_Game->m_ClassFlags[1] = 0;
    Reopen();
    Vek::EffectInstObj* glow = m_Screen->m_LockedEffect.Get();
    ASSERT_TRUE(glow);
    // The effect must be in the list drawn below the heroes; in another one it could cover the
    // figure it belongs to.
    const auto& under = m_Screen->m_Under.Members();
    EXPECT_NE(std::find(under.begin(), under.end(), glow), under.end()) << "drawn under the heroes";
    // The glow object exists from the opening on, even while a free hero is shown. It is finished
    // then, and is started again when a locked hero comes into view instead of being made anew.
    EXPECT_TRUE(glow->IsFinished()) << "the warrior is free";
    Notify(m_Screen.Get(), KrySelectScreenGUI::kRogue);
    EXPECT_FALSE(glow->IsFinished());
    for (int i = 0; i < 10; ++i) Frame(0.05f);
    EXPECT_NEAR(glow->m_Power, 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(glow->m_Position.m_X, m_Screen->m_HeroBase.m_X + 40) << "the rogue stands further right";
    Notify(m_Screen.Get(), KrySelectScreenGUI::kWarrior);
    EXPECT_TRUE(glow->IsFinished());
    // One frame of 0.1 s is too short for the whole fade, so the power is below full. The check
    // looks only for the beginning of the fade.
    Frame(0.1f);
    EXPECT_LT(glow->m_Power, 1.0f) << "it fades with the notice";
}

// The heroes face the viewer and now and then close their eyes: the lids
// ("eyes") show for 0.1 to 0.2 s at a time, and the eyes stay open at
// least 0.3 s between blinks.
TEST_F(ChooseHeroTest, TheHeroFacesTheViewerAndBlinks) {
    // Builds just enough of a figure for the screen to show: the warrior's appearance name,
    // sixteen directions, four body types, one state, and the two parts that matter. With sixteen
    // directions the expected index 8 is half a turn from 0.
    Vek::RefPtr<Vek::HierHierarchy> body(new Vek::HierHierarchy(Hero(0)->GetAppearanceFile()));
    body->m_DirectionCount = 16;
    for (u32 d = 0; d < 16; ++d) body->InsertObject(new Vek::HierDirection, Vek::HierHierarchy::kDirectionsGroup, 1);
    for (u32 s = 0; s < 4; ++s) body->InsertObject(new Vek::HierBodyType, Vek::HierHierarchy::kBodyTypesGroup, 1);
    Vek::HierState* standing = new Vek::HierState("default");
    body->InsertObject(standing, Vek::HierHierarchy::kStatesGroup, 1);
    body->SetDefaultState(standing);
    for (const char* name : {"war1_head", "eyes"}) {
        auto* part = new Vek::HierBodyPart(name);
        part->m_BodyTypeSlot = 1;
        // The lids start hidden and the head shown. The blink is then visible to the test as the
        // "eyes" part being switched on.
        part->m_StateFlags = {name[0] == 'e' ? Vek::HierBodyPart::kStateHide : Vek::HierBodyPart::kStateShow};
        body->InsertObject(part, Vek::HierHierarchy::kBodyPartsGroup, 1);
    }
    // Takes the body out of the shared manager when the test ends, even if an assertion returns
    // early. It is declared after the RefPtr, so it is destroyed first, while the body still
    // exists.
    struct Registered {
        Vek::HierHierarchy* m_Body;
        ~Registered() { Vek::HierarchyManager::Get()->RemoveObject(m_Body); }
    } registered{body.Get()};
    Vek::HierarchyManager::Get()->InsertObject(body.Get());
    // The screen made by the fixture was opened before this body was registered, so it has to be
    // made again to find the figure.
    Reopen();
    Vek::HierHierachyWidget* hero = m_Screen->m_HeroWidgets[0].Get();
    ASSERT_TRUE(hero && hero->GetInstance());
    EXPECT_EQ(hero->GetDirection(), 8) << "facing the viewer";
    Vek::HierHierarchyInstance* figure = hero->GetInstance();
    EXPECT_FALSE(figure->GetBodyPartEnabled("eyes"));

    Vek::GetRandomEngine().Seed(73);
    constexpr f32 kStep = 0.02f;
    s32 blinks = 0;
    f32 closedFor = 0, openFor = 0, longestClosed = 0, shortestOpen = 100;
    bool wasClosed = false;
    // 1000 steps of 0.02 s give 20 s of watching. The lids are read once per frame, so a measured
    // time can be off by about one step, which the limits at the end allow for.
    for (s32 i = 0; i < 1000; ++i) {
        Frame(kStep);
        const bool closed = figure->GetBodyPartEnabled("eyes");
        if (closed && !wasClosed) {
            // The first blink is left out: the time before it began with the opening of the
            // screen, not with the end of another blink, and may be shorter than the minimum.
            if (blinks++ > 0) shortestOpen = std::min(shortestOpen, openFor);
            // Both timers start again when the lids close. The open time then grows from the
            // reopening to the next closing, which is exactly the pause compared above.
            closedFor = openFor = 0;
        }
        (closed ? closedFor : openFor) += kStep;
        longestClosed = std::max(longestClosed, closedFor);
        wasClosed = closed;
    }
    EXPECT_GE(blinks, 6) << "20 s with waits of 3.2 s at most";
    // The shortest possible round is 0.1 s closed and 0.3 s open, and 20 / 0.4 gives 50.
    EXPECT_LE(blinks, 50);
    EXPECT_LE(longestClosed, 0.2f + kStep + 1e-4f);
    EXPECT_GE(shortestOpen, 0.3f - kStep - 1e-4f);
}

TEST(ChooseHeroClasses, EveryClassRegisters) {
    // Pairs each class with the parent it must be registered under. The two concrete warnings name
    // KryConfirmStartGame, so both the shared base and its children are checked.
    VekTest::ExpectClassesRegistered({
        {"KrySelectScreenGUI", {"AppObject"}, false},
        {"KrySelectScreenGUIBase", {"AppObject"}, false},
        {"KrySelScreenCharFrame", {"GUIFrame"}, false},
        {"KryCharacterSlotSelectFrame", {"GUIFrame"}, false},
        {"KryConfirmStartGame", {"GUIFrame"}, true},
        {"KryConfirmStartGameLowHP", {"KryConfirmStartGame"}, false},
        {"KryConfirmStartGameCannotResurrect", {"KryConfirmStartGame"}, false},
        {"KryGameMasteredDialog", {"GUIFrame"}, false},
        {"KryEnableQuestMasteringFrame", {"GUIFrame"}, false},
        {"KryE3Frame", {"GUIFrame"}, false},
        {"KryGUICharUnlockFrame", {"GUIFrame"}, false},
        {"KryGUILostDaredevilDialog", {"GUIFrame"}, false},
        {"KryFlexiSlider", {"KryFlexiSliderBase"}, false},
    });
}

// ---- the select-screen helpers -------------------------------------------------------------------

TEST(SelectScreenHelpers, EasingBandsAndSwap) {
    using namespace KrySelectScreen;
    EXPECT_FLOAT_EQ(EaseInOut2(0.5f), 0.125f);
    // An input past the end is held at 1 instead of running on.
    EXPECT_FLOAT_EQ(EaseInOut2(2.0f), 1.0f);
    // The band is 80 away at 0 and 20 away halfway, so most of the way is covered in the first
    // half. A negative time gives no shift at all.
    EXPECT_FLOAT_EQ(BandShift(0.5f), 20.0f);
    EXPECT_FLOAT_EQ(BandShift(0.0f), 80.0f);
    EXPECT_FLOAT_EQ(BandShift(-1.0f), 0.0f);
    // Both wider aspect ratios put the hero at -510, while the narrow 1.33 moves it 80 to the
    // right.
    EXPECT_FLOAT_EQ(CharacterPosition(1.78f).m_X, -510.0f);
    EXPECT_FLOAT_EQ(CharacterPosition(1.5f).m_X, -510.0f);
    EXPECT_FLOAT_EQ(CharacterPosition(1.33f).m_X, -430.0f);
    // Halfway through a swap both heroes are half transparent, 255 / 2 cut to 127, and both stand
    // left of the resting place at 0. The new one is allowed a tolerance because its curve runs
    // past the target before it settles.
    const SwapPlacement half = PlaceSwap(0.0f, 0.5f);
    EXPECT_FLOAT_EQ(half.m_PreviousX, -62.5f);
    EXPECT_EQ(half.m_PreviousAlpha, 127);
    EXPECT_NEAR(half.m_CurrentX, -21.9f, 0.05f) << "the overshoot";
    EXPECT_EQ(half.m_CurrentAlpha, 127);
    // With no time left in the swap, the current hero stands exactly on its base position and is
    // fully opaque.
    const SwapPlacement rest = PlaceSwap(-510.0f, 0.0f);
    EXPECT_FLOAT_EQ(rest.m_CurrentX, -510.0f);
    EXPECT_EQ(rest.m_CurrentAlpha, 255);
}

TEST(SelectScreenHelpers, TheChatIconsTakeTurnsWhileNoBotIsConnected) {
    // One icon is full at 0 and 2.9 s, the other at 4 and 6.9 s, and 3.5 and 7.5 s fall in the
    // middle of the change between them. There the four colour channels fade together, 0xFF
    // becoming 0x7F, so the two icons add up to about one.
    struct Case {
        f32 clock;
        u32 twitch, mixer;
    } cases[] = {
        {0.0f, 0xFFFFFFFFu, 0u}, {2.9f, 0xFFFFFFFFu, 0u}, {3.5f, 0x7F7F7F7Fu, 0x7F7F7F7Fu},
        {4.0f, 0u, 0xFFFFFFFFu}, {6.9f, 0u, 0xFFFFFFFFu},  {7.5f, 0x7F7F7F7Fu, 0x7F7F7F7Fu},
    };
    for (const Case& c : cases) {
        const KrySelectScreen::ChatIcons icons = KrySelectScreen::ChatIconsWhileDisconnected(c.clock);
        EXPECT_EQ(icons.m_Twitch.m_Value, c.twitch) << c.clock;
        EXPECT_EQ(icons.m_Mixer.m_Value, c.mixer) << c.clock;
    }
}

TEST(SelectScreenHelpers, TheEyesBlinkBriefly) {
    Vek::RandomEngine rng(7);
    KrySelectScreen::BlinkClock clock;
    // Step returns 1 when the eyes close, -1 when they open and 0 when nothing changes. The timer
    // is negative while they are closed and counts back towards 0.
    EXPECT_EQ(clock.Step(0.01f, rng), 1) << "closed at once from 0";
    EXPECT_LT(clock.m_Timer, -0.1f + 1e-6f);
    EXPECT_GE(clock.m_Timer, -0.2f);
    // At least 0.1 s of closure was drawn, so 0.05 s cannot end it. At most 0.15 s can then be
    // left, so the following step of 0.2 s is sure to open the eyes and draw the next wait.
    EXPECT_EQ(clock.Step(0.05f, rng), 0);
    EXPECT_EQ(clock.Step(0.2f, rng), -1);
    EXPECT_GE(clock.m_Timer, 0.3f);
    EXPECT_LE(clock.m_Timer, 3.2f);
}

}  // namespace
