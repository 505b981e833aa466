// The pause menu: Escape in a run opens it over a world that stands still;
// continuing closes it, "Leave and save" saves the game and hands back to
// the launcher, the options page changes the game's tips and clock, and the
// launcher's achievements and avatars open filled from the packages a game
// has (the launcher's own package is unloaded then).

#include "engine/core/files/pac_package.h"
#include "engine/core/root/root.h"
#include "engine/gui/gui_events.h"
#include "game/app/character/kry_character.h"
#include "game/app/kryvane_game.h"
#include "game/hud/kry_gui_layer.h"
#include "game/hud/kry_in_game_menu.h"
#include "launcher/core/lum_message_box.h"
#include "launcher/menu/lum_feedback_button.h"
#include "tests/game/hud/hud_layer_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class InGameMenuTest : public KryTest::HudLayerTest {
protected:
    InGameMenuTest() : HudLayerTest({"common", "kry_demo", "kry_lang_en_demo"}) {}
    ~InGameMenuTest() override {
        for (const char* name : {"KryInGameMenu", "KryOptionsMenu", "LumWindowAchievements", "LumWindowAvatars",
                                 "LumFeedbackButton"})
            for (Vek::Object* o : InApp(name)) m_App->RemoveObject(o);
        Vek::Root::Get()->m_StringTable.Clear();
    }
    // The command of a button or box of the frame, as its click sends it.
    template <class T>
    bool Command(Vek::GUIFrame* frame, const char* widget) {
        T* w = KryFindFrameWidget<T>(frame, widget);
        EXPECT_NE(w, nullptr) << widget;
        if (!w) return false;
        Vek::GUINotifyEvent notify(w->m_EventID, w);
        return frame->OnEvent(notify);
    }
    // A frame takes commands that swap it once it has opened.
    void FramesUntilShown(Vek::GUIFrame* frame) {
        for (int i = 0; i < 40 && frame->m_State != Vek::kFrameShown; ++i) Frame(0.1f);
    }
    void FramesUntilGone(const char* className) {
        for (int i = 0; i < 40 && !InApp(className).empty(); ++i) Frame(0.1f);
    }
    // Escape opens the menu, and its options button the options page.
    KryOptionsMenu* OpenOptions() {
        Press(0x1B);
        EXPECT_NE(KryInGameMenu::Get(), nullptr);
        if (!KryInGameMenu::Get()) return nullptr;
        FramesUntilShown(KryInGameMenu::Get());
        Command<Vek::GUIButton>(KryInGameMenu::Get(), "options");
        for (int i = 0; i < 10; ++i) Frame(0.1f);
        std::vector<Vek::Object*> pages = InApp("KryOptionsMenu");
        EXPECT_EQ(pages.size(), 1u);
        return pages.size() == 1 ? Vek::VekCast<KryOptionsMenu>(pages[0]) : nullptr;
    }
    // The same for a named hero of the difficulty, with the game's texts.
    KryOptionsMenu* OpenOptionsOfNamedHero(u8 difficulty) {
        m_Hero->m_StateFlags[1] = true;
        m_Hero->m_Difficulty = difficulty;
        Vek::Root::Get()->LoadStringTable("kry_demo_main.utf8");
        return OpenOptions();
    }
    // What a widget shows of its text (a key when it looks it up) is the
    // table's text of the key, not its answer for a missing key.
    static void ExpectShows(bool table, const VekString& text, const char* key) {
        Vek::Root* root = Vek::Root::Get();
        const VekString shown = table ? root->GetString(text) : text;
        EXPECT_EQ(shown, root->GetString(key)) << key;
        EXPECT_EQ(shown.find("String not found"), VekString::npos) << shown.c_str();
    }
};

TEST_F(InGameMenuTest, EscapeOpensTheMenuOnceAndContinueClosesIt) {
    Press(0x1B);
    KryInGameMenu* menu = KryInGameMenu::Get();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(InApp("KryInGameMenu").size(), 1u);
    for (const char* button : {"back", "options", "achievements", "avatars", "main_menu", "quit"})
        EXPECT_NE(KryFindFrameWidget<Vek::GUIButton>(menu, button), nullptr) << button;
    // Escape again does not stack a second menu.
    Press(0x1B);
    EXPECT_EQ(InApp("KryInGameMenu").size(), 1u);
    Command<Vek::GUIButton>(menu, "back");
    FramesUntilGone("KryInGameMenu");
    EXPECT_EQ(KryInGameMenu::Get(), nullptr);
    EXPECT_EQ(s_Returns, 0);
}

TEST_F(InGameMenuTest, LeaveAndSaveSavesAndLeadsToTheSelectScreenOverTheTown) {
    const fs::path games = Files() / "game_kry_v2";
    fs::remove_all(games);
    Press(0x1B);
    ASSERT_NE(KryInGameMenu::Get(), nullptr);
    Command<Vek::GUIButton>(KryInGameMenu::Get(), "main_menu");
    EXPECT_EQ(s_Returns, 0) << "the select screen, not the launcher";
    EXPECT_FALSE(m_Game->IsSavePromptOpen());
    EXPECT_TRUE(fs::exists(games)) << "the run was saved";
    const auto transitions = InApp("KryMenuSelectTransition");
    EXPECT_EQ(transitions.size(), 1u);
    for (Vek::Object* o : transitions) m_App->RemoveObject(o);
}

// The save path of Escape: a save that fails asks to try again or to leave
// unsaved, and the menu hands back only on the player's answer.
TEST_F(InGameMenuTest, LeaveAndSaveAsksWhenTheSaveFails) {
    AddStrings("kry_msg_save_failed = \"The game could not be saved.\"\n");
    const fs::path games = Files() / "game_kry_v2";
    fs::remove_all(games);
    std::ofstream(games) << "in the way";
    Press(0x1B);
    ASSERT_NE(KryInGameMenu::Get(), nullptr);
    Command<Vek::GUIButton>(KryInGameMenu::Get(), "main_menu");
    EXPECT_TRUE(m_Game->IsSavePromptOpen()) << "the player is asked";
    EXPECT_EQ(s_Returns, 0);
    m_Game->AnswerSavePrompt(kLumMessageBoxCancel);
    EXPECT_FALSE(m_Game->IsSavePromptOpen());
    EXPECT_EQ(s_Returns, 1) << "left without saving";
    EXPECT_TRUE(fs::is_regular_file(games)) << "nothing was written";
    fs::remove(games);
}

TEST_F(InGameMenuTest, TheOptionsPageSetsTipsAndClock) {
    m_Game->m_ShowTips = 1;
    m_Game->m_ShowClock = 0;
    KryOptionsMenu* options = OpenOptions();
    ASSERT_NE(options, nullptr);
    // An unnamed hero has no difficulty to change.
    EXPECT_EQ(KryFindFrameWidget<Vek::GUIButton>(options, "btn_difficulty"), nullptr);
    KryFindFrameWidget<Vek::GUICheckbox>(options, "chk_tips")->m_Checked = true;
    Command<Vek::GUICheckbox>(options, "chk_tips");
    KryFindFrameWidget<Vek::GUICheckbox>(options, "chk_clock")->m_Checked = true;
    Command<Vek::GUICheckbox>(options, "chk_clock");
    EXPECT_EQ(m_Game->m_ShowTips, 0);
    EXPECT_EQ(m_Game->m_ShowClock, 1);
    Command<Vek::GUIButton>(options, "btn_back");
    FramesUntilGone("KryOptionsMenu");
    EXPECT_TRUE(InApp("KryOptionsMenu").empty());
}

// An insane hero's difficulty button is shut and its tooltip says why, as
// text rather than a key of the string table.
TEST_F(InGameMenuTest, AnInsaneHerosDifficultyButtonShowsWhyItIsShut) {
    KryOptionsMenu* options = OpenOptionsOfNamedHero(2);
    ASSERT_NE(options, nullptr);
    auto* button = KryFindFrameWidget<Vek::GUIButton>(options, "btn_difficulty");
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->m_Enabled);
    ExpectShows(button->m_Table, button->GetTooltipText(), "igm_difficulty_disabled_tip");
}

// A named hero's difficulty dialog shows its title as the table gives it.
TEST_F(InGameMenuTest, TheDifficultyDialogShowsItsTitle) {
    KryOptionsMenu* options = OpenOptionsOfNamedHero(1);
    ASSERT_NE(options, nullptr);
    FramesUntilShown(options);
    Command<Vek::GUIButton>(options, "btn_difficulty");
    auto* box = Vek::VekCast<LumMessageBox2>(options->m_DifficultyDialog.Get());
    ASSERT_NE(box, nullptr);
    ExpectShows(box->m_Table, box->GetLabel(), "igm_difficulty_change_title");
}

// The daredevil mark that the question before casual speaks of is named
// where the hero got it: on the choice of a difficulty that carries it.
TEST_F(InGameMenuTest, TheDaredevilMarkIsNamedWhereTheHeroChoseIt) {
    Vek::Root* root = Vek::Root::Get();
    auto lower = [](VekString text) {
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        return text;
    };
    for (const char* language : {"kry_lang_en_demo", "kry_lang_de_demo"}) {
        auto* package = new Vek::PacPackage((fs::path(VEK_PROGRAM_FOLDER) / (std::string(language) + ".pac")).string());
        root->InsertObject(package, Vek::kRootPackages, 0);
        root->m_StringTable.Clear();
        root->LoadStringTable("kry_demo_main.utf8");
        const VekString mark = lower(root->GetString("daredevil_hall_of_fame_mode_0"));
        for (const char* key : {"wnd_diff_normal_desc2", "wnd_diff_insane_desc2", "igm_difficulty_to_casual_daredevil"})
            EXPECT_NE(lower(root->GetString(key)).find(mark), VekString::npos)
                << language << " " << key << ": " << root->GetString(key).c_str();
        root->RemoveObject(package, Vek::kRootPackages);
    }
}

// The windows swapped in from the menu come with their widgets.
TEST_F(InGameMenuTest, AchievementsAndAvatarsOpenWithTheirWidgets) {
    const struct {
        const char* m_Button;
        const char* m_Class;
        const char* m_Widget;
    } cases[] = {{"achievements", "LumWindowAchievements", "grpAchievements"},
                 {"avatars", "LumWindowAvatars", "tree"}};
    for (const auto& c : cases) {
        Press(0x1B);
        ASSERT_NE(KryInGameMenu::Get(), nullptr) << c.m_Button;
        FramesUntilShown(KryInGameMenu::Get());
        Command<Vek::GUIButton>(KryInGameMenu::Get(), c.m_Button);
        for (int i = 0; i < 10; ++i) Frame(0.1f);
        std::vector<Vek::Object*> windows = InApp(c.m_Class);
        ASSERT_EQ(windows.size(), 1u) << c.m_Class;
        EXPECT_NE(windows[0]->FindObject(VekString(c.m_Widget), nullptr, VEK_GROUP_MULTIPLE), nullptr) << c.m_Class;
        Vek::VekCast<Vek::GUIFrame>(windows[0])->Close(false);
        FramesUntilGone(c.m_Class);
        ASSERT_NE(KryInGameMenu::Get(), nullptr) << "the menu comes back after " << c.m_Class;
        Command<Vek::GUIButton>(KryInGameMenu::Get(), "back");
        FramesUntilGone("KryInGameMenu");
    }
}

// The game keeps the feedback button hidden; the menu lets it show while it
// is open and hides it again as it goes.
TEST_F(InGameMenuTest, TheFeedbackButtonShowsWhileTheMenuIsOpen) {
    Vek::RefPtr<LumFeedbackButton> button(new LumFeedbackButton("feedback_button"));
    m_App->InsertObject(button.Get(), VEK_GROUP_DEFAULT, 0);
    m_App->m_FeedbackButton = button.Get();
    button->RequestHide(true);
    Press(0x1B);
    ASSERT_NE(KryInGameMenu::Get(), nullptr);
    EXPECT_EQ(button->m_HideCount, 0);
    EXPECT_GT(button->m_ShowTimer, 0) << "it slides out";
    Command<Vek::GUIButton>(KryInGameMenu::Get(), "back");
    FramesUntilGone("KryInGameMenu");
    EXPECT_EQ(button->m_HideCount, 1);
}

}  // namespace
