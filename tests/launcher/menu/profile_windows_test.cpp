// The profile name window and the profile management window over a save
// area on disk: names typed, checked, created, renamed and deleted.

#include "engine/core/files/save_manager.h"
#include "engine/core/root/root.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_listbox.h"
#include "launcher/core/lum_message_box.h"
#include "launcher/core/lum_profile.h"
#include "launcher/menu/lum_window_manage_profiles.h"
#include "launcher/menu/lum_window_profile.h"
#include "tests/engine/gui/gui_test_support.h"
#include "tests/launcher/menu/window_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace Vek;
namespace fs = std::filesystem;

constexpr u32 kEnter = 13, kEscape = 27;

// Registers hand-built frames under the paths of the real frame files, with the controls the
// windows look for. The control names are the contract: a renamed txtProfName would leave a window
// without its m_Input.
class ProfileWindows : public LumTest::WindowTest {
protected:
    ProfileWindows() {
        // '!' is missing from the characters on purpose, so that a test can type one and see it
        // dropped. "player" supplies the name of the default profile made when the last one is
        // deleted.
        AddStrings("supported_input_characters = \"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 .\"\n"
                   "player = \"Player\"\n");
        auto* frame = new GUIFrame("profile", 0, 0, 0);
        frame->SetSize(460, 270);
        Add(frame, new GUITextWidget("lblMsg", "", true, nullptr, 30, 50, 0));
        // The warning line is placed from this top of 110 and height of 32, so a change here moves
        // the position expected below.
        Add(frame, new GUIInputbox("txtProfName", 80, 110, 0, 300, 32));
        Add(frame, new GUIButton("btnCancel", 40, 206, 0, 0, 1, true, true, 180, 40));
        Add(frame, new GUIButton("btnOk", 240, 206, 0, 0, 1, true, true, 180, 40));
        AddFrame("frames\\profile.proto_frm", frame);

        auto* manage = new GUIFrame("manage_profiles", 0, 0, 0);
        manage->SetSize(580, 420);
        Add(manage, new GUIListbox("lstProfiles", 30, 60, 0, 340, 320));
        for (const char* name : {"btnNew", "btnRename", "btnDelete", "btnApply"})
            Add(manage, new GUIButton(name, 390, 60, 0, 0, 1, true, true, 160, 40));
        AddFrame("frames\\manage_profiles.proto_frm", manage);
        // An empty frame is enough for the delete question, as Delete sends the answer as an event
        // instead of pressing a button.
        AddFrame("frames\\msgbox.proto_frm", new GUIFrame("msgbox", 0, 0, 0));
    }

    // The profile matters for kModeRename, where its name fills the input; the modes for a new one
    // pass null. Setup must come before Show, since it decides the title, the message and the
    // input's text.
    RefPtr<LumWindowProfile> NameWindow(s32 mode, LumProfile* profile = nullptr) {
        RefPtr<LumWindowProfile> window(new LumWindowProfile("new_profile"));
        window->Setup(mode, profile, nullptr);
        Show(window.Get());
        return window;
    }
    // Typed into the shown window, which was drawn and updated first.
    static void Type(LumWindowProfile* window, const std::string& text) {
        Step(window);
        // Characters go in one by one through OnChar, so the input's own filter and length limit
        // act on them as they would on real typing.
        for (unsigned char c : text) window->m_Input->OnChar(c);
    }
    // The warning line's key, empty without one.
    static VekString Warning(LumWindowProfile* window) {
        // Looked up afresh at each call: a new warning replaces the old widget and a faded one is
        // removed, so a pointer kept from earlier could be stale.
        auto* line = VekCast<GUITextWidget>(window->FindObject("lblWarning", nullptr, VEK_GROUP_MULTIPLE));
        return line ? line->GetLabel() : VekString();
    }
    // A saved profile is a pair, the file Ann.profile and the directory Ann.files, and both must
    // be there.
    bool OnDisk(const VekString& name) const {
        return fs::is_regular_file(Area() / (name + ".profile")) && fs::is_directory(Area() / (name + ".files"));
    }
    // Not the opposite of OnDisk: with one half of the pair left behind both return false, so a
    // partial delete or rename fails the test.
    bool Gone(const VekString& name) const {
        return !fs::exists(Area() / (name + ".profile")) && !fs::exists(Area() / (name + ".files"));
    }
};

// A name may have up to 16 characters. Device names are refused in any case and with an extension
// ("con", "LPT1.x"), while "Console" merely starts like one and passes.
TEST(ProfileNames, TheRulesOfANameAndItsFileNames) {
    struct Case {
        const char* m_Name;
        // Null when the name is accepted.
        const char* m_Refusal;
    } cases[] = {
        {"Ann", nullptr},
        {"Ann Bell 2", nullptr},
        {"", "wnd_prof_msg_name_empty"},
        {"ABCDEFGHIJKLMNOPQ", "wnd_prof_msg_name_too_long"},
        {"ABCDEFGHIJKLMNOP", nullptr},
        // Outside the supported characters, or no file name whatever they allow.
        {"Ann!", "wnd_prof_msg_name_empty"},
        {"a/b", "wnd_prof_msg_name_empty"},
        {"a\\b", "wnd_prof_msg_name_empty"},
        {"a..b", "wnd_prof_msg_name_empty"},
        {"a:b", "wnd_prof_msg_name_empty"},
        {"a\tb", "wnd_prof_msg_name_empty"},
        {".hidden", "wnd_prof_msg_name_empty"},
        {"dot.", "wnd_prof_msg_name_empty"},
        {"con", "wnd_prof_msg_name_empty"},
        {"LPT1.x", "wnd_prof_msg_name_empty"},
        {"Console", nullptr},
    };
    Root::Get()->m_StringTable.Clear();
    RefPtr<VectorFile> file(VectorFile::Create());
    // The table allows the dot, slashes, colon and tab on purpose: "a/b" then passes the character
    // check and must be refused by the file name rules. '!' stays out, so "Ann!" tests the
    // character check itself.
    const std::string table = "supported_input_characters = \"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                              "0123456789 ./\\\\:\t\"\n";
    file->Write(table.data(), u32(table.size()));
    file->Seek(0, 0);
    Root::Get()->m_StringTable.Load(file.Get());
    for (const Case& c : cases) {
        const char* refusal = LumProfileNameRefusal(c.m_Name);
        // EXPECT_STREQ takes two nulls as equal and a null against a text as a failure, so
        // accepted names need no branch of their own.
        EXPECT_STREQ(refusal, c.m_Refusal) << '"' << c.m_Name << '"';
    }
    // The root's string table is shared, so this wide character set must not reach the tests that
    // follow.
    Root::Get()->m_StringTable.Clear();
}

TEST_F(ProfileWindows, ANewNameTypedIsTrimmedCreatedCurrentAndOnDisk) {
    RefPtr<LumWindowProfile> window = NameWindow(LumWindowProfile::kModeNew);
    ASSERT_NE(window->m_Input, nullptr);
    EXPECT_EQ(window->GetLabel(), "wnd_prof_title_new");
    EXPECT_EQ(window->m_Message->GetLabel(), "wnd_prof_msg_new");
    EXPECT_EQ(window->m_OkButton->GetEventID(), 2);
    EXPECT_EQ(GUIWidget::GetFocusedWidget(), window->m_Input);
    // Two steps clean the name: typing drops the '!' and leaves "  Bob  ", then confirming trims
    // the spaces and leaves "Bob".
    Type(window.Get(), "  Bob!  ");
    EXPECT_EQ(window->m_Input->GetLabel(), "  Bob  ") << "'!' is not a supported character";
    // Enter takes the same path as the OK button, and the trimmed name is written back into the
    // input.
    Step(window.Get(), {kEnter});
    EXPECT_EQ(window->m_Input->GetLabel(), "Bob");
    EXPECT_EQ(window->m_State, kFrameDisappearing);
    auto* bob = VekCast<LumProfile>(m_Saves->GetCurrentProfile());
    ASSERT_NE(bob, nullptr);
    EXPECT_EQ(bob->GetName(), "Bob");
    EXPECT_FALSE(bob->m_Beta);
    EXPECT_TRUE(OnDisk("Bob"));

    RefPtr<LumWindowProfile> beta = NameWindow(LumWindowProfile::kModeNewBeta);
    Type(beta.Get(), "Tess");
    // Confirm is called directly here, as Enter has been covered above; the beta mode differs in
    // the flag it sets on the new profile.
    beta->Confirm();
    auto* tess = VekCast<LumProfile>(m_Saves->GetCurrentProfile());
    ASSERT_TRUE(tess && tess->GetName() == "Tess");
    EXPECT_TRUE(tess->m_Beta);
}

TEST_F(ProfileWindows, RefusedNamesShowTheirWarningForFourSeconds) {
    AddProfile("Ann");
    RefPtr<LumWindowProfile> window = NameWindow(LumWindowProfile::kModeNew);
    // Spaces pass the input's filter but are trimmed on confirming, so three of them count as an
    // empty name.
    Type(window.Get(), "   ");
    window->Confirm();
    EXPECT_EQ(Warning(window.Get()), "wnd_prof_msg_name_empty");
    // A refusal keeps the window open for another try.
    EXPECT_EQ(window->m_State, kFrameShown);

    window->m_Input->SetLabel("Ann");
    window->Confirm();
    EXPECT_EQ(Warning(window.Get()), "wnd_prof_msg_exists");
    EXPECT_EQ(window->FindObject("lblWarning", nullptr, VEK_GROUP_MULTIPLE)->GetName(), "lblWarning");
    std::vector<Object*> children;
    window->EnumObjects(kGuiWidgets, children);
    // FindObject returns a single match and would hide a leftover line, so the children themselves
    // are counted.
    EXPECT_EQ(std::count_if(children.begin(), children.end(),
                            [](Object* o) { return o->GetName() == "lblWarning"; }),
              1)
        << "a new warning replaces the old one";
    auto* line = VekCast<GUITextWidget>(window->FindObject("lblWarning", nullptr, VEK_GROUP_MULTIPLE));
    EXPECT_EQ(line->m_Color.m_Value, 0xFFFF4040u);
    // The input's top plus one and a half times its height: 110 + 48 = 158, which is 16 below its
    // lower edge at 142.
    EXPECT_FLOAT_EQ(line->m_Position.m_Y, 110 + 1.5f * 32);

    // Sixteen characters fit, the seventeenth is refused with the too-long line.
    window->m_Input->SetLabel("");
    // The input was emptied first because text already in it counts towards the limit. 'Q', the
    // seventeenth character, is dropped and raises the warning without any Confirm.
    Type(window.Get(), "ABCDEFGHIJKLMNOPQ");
    EXPECT_EQ(window->m_Input->GetLabel(), "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(Warning(window.Get()), "wnd_prof_msg_name_too_long");

    // The case counts: "ann" is free.
    window->m_Input->SetLabel("ann");
    window->Confirm();
    EXPECT_EQ(m_Saves->GetCurrentProfile()->GetName(), "ann");

    // The line fades within the last second and goes after four.
    RefPtr<LumWindowProfile> other = NameWindow(LumWindowProfile::kModeNew);
    // Nothing was typed, so this raises the empty name warning and starts its four seconds.
    other->Confirm();
    // The checks follow the line's age: 30 steps of 0.1 make 3.0 seconds, still opaque; 5 more
    // make 3.5, partly faded; 6 more make 4.1, just past the end, so that rounding can't leave it
    // standing.
    for (int i = 0; i < 30; ++i) Step(other.Get(), {}, 0.1f);
    line = VekCast<GUITextWidget>(other->FindObject("lblWarning", nullptr, VEK_GROUP_MULTIPLE));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->m_Color.A(), 0xFF);
    for (int i = 0; i < 5; ++i) Step(other.Get(), {}, 0.1f);
    line = VekCast<GUITextWidget>(other->FindObject("lblWarning", nullptr, VEK_GROUP_MULTIPLE));
    ASSERT_NE(line, nullptr);
    EXPECT_LT(line->m_Color.A(), 0xFF);
    for (int i = 0; i < 6; ++i) Step(other.Get(), {}, 0.1f);
    EXPECT_EQ(other->FindObject("lblWarning", nullptr, VEK_GROUP_MULTIPLE), nullptr);
}

TEST_F(ProfileWindows, RenameMovesTheFilesAndItsOwnNameTouchesNothing) {
    LumProfile* ann = AddProfile("Ann");
    // With false the profile is added without becoming the current one, so Ann stays current.
    AddProfile("Bob", false);
    // The rename has to move real files, so both profiles are written out first.
    m_Saves->Save();
    ASSERT_TRUE(OnDisk("Ann"));
    RefPtr<LumWindowProfile> window = NameWindow(LumWindowProfile::kModeRename, ann);
    EXPECT_EQ(window->m_Input->GetLabel(), "Ann");
    EXPECT_EQ(window->GetLabel(), "wnd_prof_title_ren");
    // Bob belongs to another profile: the rename is refused, and the same window then accepts a
    // free name.
    window->m_Input->SetLabel("Bob");
    window->Confirm();
    EXPECT_EQ(Warning(window.Get()), "wnd_prof_msg_exists");
    window->m_Input->SetLabel("Cleo");
    window->Confirm();
    EXPECT_EQ(ann->GetName(), "Cleo");
    EXPECT_TRUE(OnDisk("Cleo"));
    EXPECT_TRUE(Gone("Ann"));
    EXPECT_EQ(window->m_State, kFrameDisappearing);

    RefPtr<LumWindowProfile> same = NameWindow(LumWindowProfile::kModeRename, ann);
    // The input still holds "Cleo", the profile's own name. It must not be refused as existing,
    // and the files must survive a rename onto themselves.
    same->Confirm();
    EXPECT_EQ(same->m_State, kFrameDisappearing);
    EXPECT_TRUE(OnDisk("Cleo"));
}

TEST_F(ProfileWindows, EscapeCancelsAndAnOutsideClickClosesAtOnce) {
    RefPtr<LumWindowProfile> window = NameWindow(LumWindowProfile::kModeNew);
    Step(window.Get(), {kEscape});
    EXPECT_EQ(window->m_State, kFrameDisappearing);
    // No profile was added in this test, so null shows that cancelling created none.
    EXPECT_EQ(m_Saves->GetCurrentProfile(), nullptr);

    RefPtr<LumWindowProfile> other = NameWindow(LumWindowProfile::kModeNew);
    // The cursor is moved to the screen's corner, outside the window, before the step that
    // delivers the click.
    VekTest::Input().m_CursorX = 2;
    VekTest::Input().m_CursorY = 2;
    EXPECT_FALSE(Step(other.Get(), {1}));
    EXPECT_EQ(other->m_State, kFrameDisappearing);
}

class ManageProfiles : public ProfileWindows {
protected:
    // The list is filled from the profiles that exist by then, so tests add theirs before calling
    // this.
    RefPtr<LumWindowManageProfiles> Manager() {
        RefPtr<LumWindowManageProfiles> window(LumWindowManageProfiles::Create());
        m_Layer->InsertObject(window.Get(), LumGUILayer::kWindows, 0);
        Show(window.Get());
        return window;
    }
    // Joins the two texts of a row with '|', colour codes included: Ann's row reads
    // "\^FFAA00Ann|0".
    static std::vector<std::string> Rows(LumWindowManageProfiles* window) {
        std::vector<std::string> rows;
        for (const GUIListboxItem& item : window->m_List->m_Items) rows.push_back(item.m_Text + "|" + item.m_Text2);
        return rows;
    }
    // Asks to delete the selected row and answers the question.
    static void Delete(LumWindowManageProfiles* window, bool yes) {
        // The window's event numbers used in these tests are 3 for new, 4 for rename and 5 for
        // delete; all but new act on the selected row.
        LumNotify(window, 5);
        RefPtr<GUIFrame> box = FinishSwap(window);
        // A failed ASSERT returns from this helper alone, and the calling test carries on with its
        // next line.
        ASSERT_TRUE(box && VekCast<LumMessageBox>(box.Get()));
        EXPECT_EQ(box->GetLabel(), "wnd_prof_msgbox_confirm_delete_title");
        EXPECT_EQ(box->GetName(), "wnd_prof_msgbox_confirm_delete_title");
        Show(box.Get());
        // The message box takes 1 as yes and 2 as no.
        GUINotifyEvent answer(yes ? 1 : 2, nullptr);
        box->OnEvent(answer);
        EXPECT_EQ(FinishSwap(box.Get()), window) << "the answer returns to the list";
    }
    static void LumNotify(GUIFrame* window, s32 id) {
        GUINotifyEvent event(id, window);
        window->OnEvent(event);
    }
};

TEST_F(ManageProfiles, TheListShowsEveryProfileAndKeepsTheCurrentOne) {
    AddProfile("Ann", false);
    LumProfile* beta = AddProfile("Tess");
    beta->m_Beta = true;
    AddProfile("Bob", false);
    RefPtr<LumWindowManageProfiles> window = Manager();
    ASSERT_NE(window->m_List, nullptr);
    // Rows keep the order in which the profiles were added, not the alphabet's, and a beta profile
    // has a mark after its name.
    EXPECT_EQ(Rows(window.Get()),
              (std::vector<std::string>{"\\^FFAA00Ann|0", "\\^FFAA00Tess beta\\^^|0", "\\^FFAA00Bob|0"}));
    // Tess, the one profile added as current, is in row 1.
    EXPECT_EQ(window->m_List->m_Selected, 1);
    EXPECT_EQ(m_Saves->GetCurrentProfile(), beta);

    // Escape keeps the choice; Apply switches to the selected row.
    window->m_List->m_Selected = 2;
    Step(window.Get(), {kEscape});
    EXPECT_EQ(m_Saves->GetCurrentProfile(), beta);
    // The first window is already closing after Escape, so Apply is tried on a new one.
    RefPtr<LumWindowManageProfiles> again = Manager();
    again->m_List->m_Selected = 2;
    Step(again.Get(), {kEnter});
    EXPECT_EQ(m_Saves->GetCurrentProfile()->GetName(), "Bob");
    EXPECT_EQ(again->m_State, kFrameDisappearing);
}

// A pad reaches every control of the profiles window and of the name window.
TEST_F(ManageProfiles, APadReachesEveryControl) {
    AddProfile("Ann");
    AddProfile("Bob", false);
    RefPtr<LumWindowManageProfiles> window = Manager();
    Step(window.Get());
    // Compared with an empty list instead of testing a flag, so that a failure prints the controls
    // a pad can't reach.
    EXPECT_EQ(LumTest::ControlsWithoutPadTarget(window.Get()), std::vector<std::string>{});
    RefPtr<LumWindowProfile> name(new LumWindowProfile("new_profile"));
    name->Setup(LumWindowProfile::kModeNew, nullptr, nullptr);
    Show(name.Get());
    Step(name.Get());
    EXPECT_EQ(LumTest::ControlsWithoutPadTarget(name.Get()), std::vector<std::string>{});
}

TEST_F(ManageProfiles, NewAndRenameSwapToTheNameWindowWhichRefreshesTheList) {
    AddProfile("Ann");
    RefPtr<LumWindowManageProfiles> window = Manager();
    LumNotify(window.Get(), 3);
    RefPtr<GUIFrame> name = FinishSwap(window.Get());
    auto* dialog = VekCast<LumWindowProfile>(name.Get());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetName(), "new_profile");
    Show(dialog);
    Type(dialog, "Zoe");
    dialog->Confirm();
    // The list is refreshed by the Confirm itself, before the swap back has finished.
    EXPECT_EQ(Rows(window.Get()).size(), 2u);
    EXPECT_EQ(window->m_List->m_Selected, 1) << "the new current profile";
    EXPECT_TRUE(OnDisk("Zoe"));
    EXPECT_EQ(FinishSwap(dialog), window.Get()) << "closing returns to the list";

    // Zoe is current while Ann's row is selected, so the name found in the rename window proves
    // that it follows the selection.
    window->m_List->m_Selected = 0;
    LumNotify(window.Get(), 4);
    RefPtr<GUIFrame> rename = FinishSwap(window.Get());
    ASSERT_TRUE(rename && rename->GetName() == "rename_profile");
    EXPECT_EQ(VekCast<LumWindowProfile>(rename.Get())->m_Input->GetLabel(), "Ann");
}

TEST_F(ManageProfiles, DeleteAsksFirstAndRemovesOnlyThatProfilesFiles) {
    AddProfile("Ann", false);
    // "Ann" is the beginning of "Annie", so a delete that matched files by prefix would take both.
    AddProfile("Annie");
    m_Saves->Save();
    RefPtr<LumWindowManageProfiles> window = Manager();
    window->m_List->m_Selected = 0;
    Delete(window.Get(), false);
    EXPECT_TRUE(OnDisk("Ann")) << "No keeps it";

    // The question took the window's place, so it has to be shown again before the next request.
    Show(window.Get());
    window->m_List->m_Selected = 0;
    Delete(window.Get(), true);
    EXPECT_TRUE(Gone("Ann"));
    EXPECT_TRUE(OnDisk("Annie"));
    // The deleted profile wasn't the current one, so the current one must not change.
    EXPECT_EQ(m_Saves->GetCurrentProfile()->GetName(), "Annie");
    EXPECT_EQ(Rows(window.Get()), (std::vector<std::string>{"\\^FFAA00Annie|0"}));

    // The last one leaves a fresh default profile, saved and current.
    Show(window.Get());
    window->m_List->m_Selected = 0;
    Delete(window.Get(), true);
    EXPECT_TRUE(Gone("Annie"));
    ASSERT_NE(m_Saves->GetCurrentProfile(), nullptr);
    // The name comes from the "player" string that the fixture adds.
    EXPECT_EQ(m_Saves->GetCurrentProfile()->GetName(), "Player");
    EXPECT_TRUE(OnDisk("Player"));
    // The list isn't left empty: the new default profile is in row 0 and selected.
    EXPECT_EQ(window->m_List->m_Selected, 0);
}

}  // namespace
