// The language choice and the languages dialog over two language folders in
// the working folder: English, and German that declares itself a community
// translation.

#include "engine/core/files/file_registry.h"
#include "engine/core/root/root.h"
#include "engine/gui/base/tooltip_system.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_sprite_widget.h"
#include "launcher/core/lum_globals.h"
#include "launcher/core/lum_message_box.h"
#include "launcher/menu/lum_window_language_select.h"
#include "launcher/menu/lum_window_languages.h"
#include "tests/engine/gui/gui_test_support.h"
#include "tests/launcher/core/test_game.h"
#include "tests/launcher/menu/window_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace Vek;
namespace fs = std::filesystem;

// Runs each test with the temporary folder as the working folder, where two small language folders
// are written. The settings support both languages and start in English, and the two window frames
// hold just the controls that the windows need.
class LanguageWindows : public LumTest::WindowTest {
protected:
    // m_Cwd is set before the body changes the folder, so it holds the old one. The destructor
    // goes back to it while m_Temp, a member of the base class, still exists.
    LanguageWindows() : m_Cwd(fs::current_path()) {
        fs::current_path(m_Temp.Path());
        // This file gives each language's name in that language, launcher.utf8 the names as
        // English speakers say them. A button joins the two, "Deutsch (German)", and shows a
        // single name where both are the same, "English".
        m_Temp.Write("lang_en/international.utf8", "lang_en = \"English\"\nlang_de = \"Deutsch\"\n");
        m_Temp.Write("lang_en/launcher.utf8", "lang_en = \"English\"\nlang_de = \"German\"\nproduct_launcher = "
                                              "\"Lumhaven\"\nproduct_kry = \"Kryvane\"\ngreeting = \"Hello\"\n");
        m_Temp.Write("lang_en/config.utf8", "config:launcher:is_comunity = \"false\"\n");
        m_Temp.Write("lang_de/launcher.utf8", "lang_en = \"Englisch\"\nlang_de = \"Deutsch\"\ngreeting = \"Hallo\"\n");
        m_Temp.Write("lang_de/config.utf8", "config:launcher:is_comunity = \"true\"\nconfig:kry:is_stale = \"True\"\n");
        // German is listed first on purpose, so that English at the top can only come from the
        // window's own ordering.
        m_Settings->m_SupportedLanguages = {"de", "en"};
        m_Settings->m_LauncherLanguage = "en";
        // Saved so that the file says "en". The restart test changes the language in memory and
        // expects to read this value back.
        m_Settings->Save();
        m_Settings->ReloadLanguagePackages(true);

        auto* select = new GUIFrame("select_language", 0, 0, 0);
        select->SetSize(424, 368);
        // The pattern for the language buttons. Its position (112, 70) is where the first button
        // goes, and the others are laid out from there.
        auto* templ = Add(select, new GUIButton("btnLangTemplate", 112, 70, 0, 0, 1, true, false, 200, 40));
        templ->SetLabel("template");
        Add(templ, new GUISpriteWidget("icoComunity"));
        Add(select, new GUITextWidget("txtUrl", "wnd_lang_community_link", true, nullptr, 62, 240, 0));
        Add(select, new GUIButton("btnOk", 122, 296, 0, 0, 1, true, true, 180, 40));
        AddFrame("frames\\select_language.proto_frm", select);

        auto* languages = new GUIFrame("window_languages_steam", 0, 0, 0);
        languages->SetSize(520, 280);
        auto* rows = Add(languages, new GUIWidget("grp_langs", 30, 60, 0));
        // The pattern for the product rows. Its height of 80 is the distance between rows, and
        // also what the dialog grows by for its second row.
        auto* row = Add(rows, new GUIWidget("product_0", 0, 0, 0));
        row->SetSize(460, 80);
        Add(row, new GUITextWidget("lbl_title", "", false, nullptr, 0, 20, 0));
        Add(row, new GUIButton("btn_lang", 220, 20, 0, 0, 1, true, false, 240, 40));
        auto* buttons = Add(languages, new GUIWidget("grp_buttons", 30, 200, 0));
        Add(buttons, new GUIButton("btn_more", 0, 0, 0, 0, 1, true, true, 220, 40));
        Add(buttons, new GUIButton("btn_ok", 240, 0, 0, 0, 1, true, true, 220, 40));
        AddFrame("frames\\window_languages_steam.proto_frm", languages);
        AddFrame("frames\\msgbox.proto_frm", new GUIFrame("msgbox", 0, 0, 0));
    }
    ~LanguageWindows() override {
        // The language packages belong to the root object, which the fixture does not own, so they
        // are taken out here. Otherwise the next test would start with the texts of this one.
        Root* root = Root::Get();
        for (const char* name : {"lang_en", "lang_de"})
            if (Object* package = root->FindObject(name, nullptr, kRootPackages)) root->RemoveObject(package, kRootPackages);
        fs::current_path(m_Cwd);
    }
    static std::vector<std::string> Labels(LumWindowLanguageSelect* window) {
        std::vector<std::string> labels;
        for (const auto& entry : window->m_Entries) labels.push_back(entry.m_Button.Get()->GetLabel());
        return labels;
    }
    // Reads the registry and not m_LauncherLanguage, because the two differ while a choice waits
    // for OK.
    VekString StoredMainLanguage() const {
        return m_Settings->m_Registry->GetValues({LumGetGlobalKeys()[kLumKeyMainLanguage]}, kLumSectionGlobal, "")[0];
    }
    static VekString Text(const char* key) { return Root::Get()->GetString(key); }

    fs::path m_Cwd;
};

TEST_F(LanguageWindows, ButtonsInOrderWithTheirLabelsMarksAndLayout) {
    RefPtr<LumWindowLanguageSelect> window(new LumWindowLanguageSelect("launcher language"));
    ASSERT_EQ(window->m_Entries.size(), 2u);
    EXPECT_EQ(window->m_Entries[0].m_Code, "en") << "English first";
    EXPECT_EQ(window->m_Entries[1].m_Code, "de");
    EXPECT_EQ(Labels(window.Get()), (std::vector<std::string>{"English", "Deutsch (German)"}));
    EXPECT_EQ(window->m_Selected, 0);
    GUIButton* en = window->m_Entries[0].m_Button.Get();
    GUIButton* de = window->m_Entries[1].m_Button.Get();
    EXPECT_TRUE(en->m_Pressed && en->m_Toggle);
    EXPECT_FALSE(de->m_Pressed);
    // The event number is 1000 plus the index of the entry, so the tests below choose German with
    // 1001.
    EXPECT_EQ(en->GetEventID(), 1000);
    EXPECT_EQ(de->GetEventID(), 1001);
    EXPECT_EQ(window->m_Entries[0].m_Icon.Get()->m_Color.m_Value, LumWindowLanguageSelect::kMarkNone);
    EXPECT_EQ(window->m_Entries[1].m_Icon.Get()->m_Color.m_Value, LumWindowLanguageSelect::kMarkCommunity);
    // One column of two: the frame grows by one row; OK keeps its distance to the bottom.
    EXPECT_FLOAT_EQ(en->m_Position.m_Y, 70);
    // Rows are 65 apart, so the second button is at 70 + 65 = 135, in the same column.
    EXPECT_FLOAT_EQ(de->m_Position.m_Y, 135);
    EXPECT_FLOAT_EQ(de->m_Position.m_X, 112);
    EXPECT_FLOAT_EQ(window->m_Size.m_Y, 368 + 65);
    EXPECT_FLOAT_EQ(window->m_Size.m_X, 424);
    EXPECT_FLOAT_EQ(window->m_OkButton.Get()->m_Position.m_Y, 296 + 65);
    // The pattern button is only copied from; left in the window it would be one more button that
    // stands for no language.
    EXPECT_EQ(window->FindObject("btnLangTemplate", nullptr, VEK_GROUP_MULTIPLE), nullptr);
    // The packages were read for the labels only: the table is English again.
    EXPECT_EQ(Text("greeting"), "Hello");
}

TEST_F(LanguageWindows, TheMarkExplainsItselfAndTheLinkLightsUnderTheCursor) {
    AddStrings("wnd_lang_comunity_transl_tip = \"By the community\"\n");
    RefPtr<LumWindowLanguageSelect> window(new LumWindowLanguageSelect("launcher language"));
    Show(window.Get());
    TooltipRequestEvent plain(1000, window->m_Entries[0].m_Button.Get());
    // The request counts as handled with or without a mark; only the content of the tooltip system
    // tells the two cases apart.
    EXPECT_TRUE(window->OnEvent(plain));
    EXPECT_EQ(TooltipSystem::Get()->m_Content, nullptr) << "no mark, no tooltip";
    TooltipRequestEvent marked(1001, window->m_Entries[1].m_Button.Get());
    EXPECT_TRUE(window->OnEvent(marked));
    EXPECT_NE(TooltipSystem::Get()->m_Content, nullptr);
    // The tooltip is placed 22 above the top of the button, which lies at 135 within the window.
    EXPECT_EQ(TooltipSystem::Get()->m_Y, s32(window->m_Position.m_Y + 135 - 22));
    EXPECT_EQ(window->m_MarkIcons->m_Entries[0].m_Color.m_Value, LumWindowLanguageSelect::kMarkCommunity);

    GUITextWidget* link = window->m_Link.Get();
    // The cursor starts in the corner, away from the link, so that the first colour is the resting
    // one.
    VekTest::Input().m_CursorX = 0;
    VekTest::Input().m_CursorY = 0;
    Step(window.Get());
    EXPECT_EQ(link->m_Color.m_Value, 0xFF8070FFu);
    VekTest::Input().m_CursorX = s32(window->m_Position.m_X + link->m_Position.m_X + 5);
    VekTest::Input().m_CursorY = s32(window->m_Position.m_Y + link->m_Position.m_Y + 5);
    Step(window.Get());
    EXPECT_EQ(link->m_Color.m_Value, 0xFFFFFFFFu);
}

TEST_F(LanguageWindows, SevenLanguagesMakeTwoColumns) {
    // Given out of order to show the sorting: English first, the rest by code. Only English has a
    // folder here, but each of the seven still gets a button.
    m_Settings->m_SupportedLanguages = {"pl", "cs", "en", "ru", "it", "fr", "es"};
    RefPtr<LumWindowLanguageSelect> window(new LumWindowLanguageSelect("launcher language"));
    std::vector<std::string> codes;
    for (const auto& entry : window->m_Entries) codes.push_back(entry.m_Code);
    EXPECT_EQ(codes, (std::vector<std::string>{"en", "cs", "es", "fr", "it", "pl", "ru"}));
    GUIButton* last = window->m_Entries[6].m_Button.Get();
    // A column holds six buttons, so the seventh starts a new one, 240 to the right and again at
    // the top. The height therefore grows by five rows, 368 + 325 = 693, and the width by one
    // column to 664.
    EXPECT_FLOAT_EQ(last->m_Position.m_X, 112 + 240);
    EXPECT_FLOAT_EQ(last->m_Position.m_Y, 70);
    EXPECT_FLOAT_EQ(window->m_Size.m_Y, 368 + 5 * 65);
    EXPECT_FLOAT_EQ(window->m_Size.m_X, 424 + 240);
}

TEST_F(LanguageWindows, OkTakesTheChosenLanguageAtOnceWhenOnItsOwn) {
    RefPtr<LumWindowLanguageSelect> window(new LumWindowLanguageSelect("launcher language"));
    Show(window.Get());
    GUIButton* de = window->m_Entries[1].m_Button.Get();
    GUINotifyEvent click(1001, de);
    window->OnEvent(click);
    EXPECT_TRUE(de->m_Pressed);
    EXPECT_FALSE(window->m_Entries[0].m_Button.Get()->m_Pressed);
    // The buttons are toggles, so a second click would release this one if the window did not
    // press it again. One language must stay chosen.
    window->OnEvent(click);
    EXPECT_TRUE(de->m_Pressed) << "a second click keeps the choice";
    GUINotifyEvent ok(1, window->m_OkButton.Get());
    // Opened on its own, the window applies the choice at once: the setting changes and the texts
    // are loaded anew. Opened from the languages dialog it leaves the loading to that dialog.
    window->OnEvent(ok);
    EXPECT_EQ(m_Settings->m_LauncherLanguage, "de");
    EXPECT_EQ(Text("greeting"), "Hallo");
    EXPECT_EQ(Text("lang_en"), "Englisch");
    EXPECT_EQ(window->m_State, kFrameDisappearing);
}

// A pad reaches every control of the language question and of the languages window.
TEST_F(LanguageWindows, APadReachesEveryControl) {
    RefPtr<LumWindowLanguageSelect> select(new LumWindowLanguageSelect("launcher language"));
    Show(select.Get());
    // One update runs before the check, so the windows are examined as they are in use. The helper
    // lists the controls a pad cannot reach, and an empty list means there are none.
    Step(select.Get());
    EXPECT_EQ(LumTest::ControlsWithoutPadTarget(select.Get()), std::vector<std::string>{});
    RefPtr<LumWindowLanguages> languages(LumWindowLanguages::Create());
    Show(languages.Get());
    Step(languages.Get());
    EXPECT_EQ(LumTest::ControlsWithoutPadTarget(languages.Get()), std::vector<std::string>{});
}

// The first start's question answers Return with OK: the chosen language.
TEST_F(LanguageWindows, ReturnTakesTheChosenLanguage) {
    RefPtr<LumWindowLanguageSelect> window(new LumWindowLanguageSelect("launcher language"));
    Show(window.Get());
    GUINotifyEvent click(1001, window->m_Entries[1].m_Button.Get());
    window->OnEvent(click);
    // Key 13 is Return. The click before it matters: without it the window would close with
    // English still chosen.
    Step(window.Get(), {13});
    EXPECT_EQ(m_Settings->m_LauncherLanguage, "de");
    EXPECT_EQ(window->m_State, kFrameDisappearing);
}

TEST_F(LanguageWindows, AnUnlistedLanguageSelectsNothingButTheWindowStillCloses) {
    m_Settings->m_LauncherLanguage = "fr";
    RefPtr<LumWindowLanguageSelect> window(new LumWindowLanguageSelect("launcher language"));
    // French is not among the supported languages, so no entry matches and the index stays -1. The
    // buttons then keep the label of their pattern.
    EXPECT_EQ(window->m_Selected, -1);
    EXPECT_EQ(window->m_Entries[0].m_Button.Get()->GetLabel(), "template");
    Show(window.Get());
    Step(window.Get(), {27});
    EXPECT_EQ(window->m_State, kFrameDisappearing);
    // Closing without a valid choice leaves the setting as it was, even though no button stands
    // for it.
    EXPECT_EQ(m_Settings->m_LauncherLanguage, "fr");

    // Without the template the window shows no languages and closes all the same.
    AddFrame("frames\\select_language.proto_frm", new GUIFrame("select_language", 0, 0, 0));
    RefPtr<LumWindowLanguageSelect> bare(new LumWindowLanguageSelect("launcher language"));
    EXPECT_TRUE(bare->m_Entries.empty());
    Show(bare.Get());
    Step(bare.Get(), {27});
    EXPECT_EQ(bare->m_State, kFrameDisappearing);
}

TEST_F(LanguageWindows, TheDialogKeepsItsStartingTextsUntilOkWritesAndLoadsThem) {
    RefPtr<LumWindowLanguages> window(LumWindowLanguages::Create());
    // The dialog has to be in the layer before it can swap places with the language window.
    m_Layer->InsertObject(window.Get(), LumGUILayer::kWindows, 0);
    Show(window.Get());
    ASSERT_EQ(window->m_Rows.size(), 2u);
    // Looks the button up at each call, so it reads the caption as it is now and not as it was at
    // the start.
    auto caption = [&](u32 row) {
        return VekCast<GUIButton>(window->m_Rows[row].m_Widget->FindObject("btn_lang", nullptr, VEK_GROUP_MULTIPLE))
            ->GetLabel();
    };
    auto title = [&](u32 row) {
        return VekCast<GUITextWidget>(window->m_Rows[row].m_Widget->FindObject("lbl_title", nullptr, VEK_GROUP_MULTIPLE))
            ->GetLabel();
    };
    EXPECT_EQ(title(0), "Lumhaven");
    EXPECT_EQ(title(1), "Kryvane");
    EXPECT_EQ(caption(0), "English");
    EXPECT_EQ(caption(1), "English");
    EXPECT_FLOAT_EQ(window->m_Rows[1].m_Widget->m_Position.m_Y, 80);
    EXPECT_FLOAT_EQ(window->m_Size.m_Y, 280 + 80);
    EXPECT_FLOAT_EQ(window->m_Buttons->m_Position.m_Y, 280);

    // The launcher row swaps to the choice; choosing German there comes back
    // with the caption in both names while the texts stay English.
    GUINotifyEvent row(1000, nullptr);
    window->OnEvent(row);
    // FinishSwap returns the window that is now in front: here the language choice, and further
    // down the dialog again.
    auto* select = VekCast<LumWindowLanguageSelect>(FinishSwap(window.Get()));
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->GetName(), "launcher language");
    GUINotifyEvent german(1001, select->m_Entries[1].m_Button.Get());
    select->OnEvent(german);
    // Applies the choice as its OK would. The setting in memory changes, while the loaded texts
    // and the stored value stay English until the dialog's own OK.
    select->Apply();
    EXPECT_EQ(m_Settings->m_LauncherLanguage, "de");
    EXPECT_EQ(caption(0), "Deutsch (German)");
    EXPECT_EQ(Text("greeting"), "Hello");
    EXPECT_EQ(StoredMainLanguage(), "en") << "pending until OK";
    EXPECT_EQ(FinishSwap(select), window.Get());

    GUINotifyEvent ok(1, window->m_OkButton);
    window->OnEvent(ok);
    EXPECT_EQ(StoredMainLanguage(), "de");
    EXPECT_EQ(Text("greeting"), "Hallo");
    EXPECT_EQ(window->m_State, kFrameDisappearing);
    // No game is running here, so the new language needs no restart and no question is asked.
    EXPECT_EQ(m_Layer->FindObject(VekString(), LumMessageBox::StaticGetClass(), VEK_GROUP_MULTIPLE), nullptr);
}

TEST_F(LanguageWindows, ARestartIsAskedOnlyWhenTheHostedGamesFontSetWouldChange) {
    struct Case {
        bool m_Game;
        u8 m_FontSet;
        bool m_Asks;
    } cases[] = {{false, 2, false}, {true, 0, false}, {true, 1, false}, {true, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.m_Game << " " << int(c.m_FontSet));
        std::unique_ptr<LumTest::TestGame> game(c.m_Game ? new LumTest::TestGame : nullptr);
        // The game is reference-counted but held by a unique_ptr, so it gets a reference here. At
        // the end release() gives up the pointer without deleting it, and Release() drops that
        // reference.
        if (game) game->AddRef();
        // Set before the dialog is created and confirmed, so that its OK finds this value.
        m_Settings->m_GameLanguageDataStates[1] = c.m_FontSet;
        RefPtr<LumWindowLanguages> window(LumWindowLanguages::Create());
        m_Layer->InsertObject(window.Get(), LumGUILayer::kWindows, 0);
        Show(window.Get());
        GUINotifyEvent ok(1, window->m_OkButton);
        window->OnEvent(ok);
        auto* box = VekCast<LumMessageBox>(m_Layer->FindObject(VekString(), LumMessageBox::StaticGetClass(), VEK_GROUP_MULTIPLE));
        EXPECT_EQ(box != nullptr, c.m_Asks);
        if (box) {
            EXPECT_EQ(box->GetLabel(), "wnd_langs_confirm_title");
            // Rejecting reloads the settings from the file and closes the dialog.
            m_Settings->m_LauncherLanguage = "de";
            GUINotifyEvent reject(kLumMessageBoxCancel, box);
            window->OnEvent(reject);
            EXPECT_EQ(m_Settings->m_LauncherLanguage, "en");
            EXPECT_EQ(window->m_State, kFrameDisappearing);
            // Box and dialog are both taken out of the layer, as a box left behind would be found
            // by the next case and taken for its own.
            m_Layer->RemoveObject(box, VEK_GROUP_MULTIPLE);
        }
        m_Layer->RemoveObject(window.Get(), VEK_GROUP_MULTIPLE);
        if (game) game.release()->Release();
    }
}

}  // namespace
