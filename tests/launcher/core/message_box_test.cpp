// The launcher's message boxes: the laid-out box and the one from the frame
// file, the choices they report, and the launcher's message-box routine that
// the core's slot calls (the translation importer among its callers).

#include "engine/core/files/vector_file.h"
#include "engine/core/resources/translation_importer.h"
#include "engine/core/root/root.h"
#include "engine/core/root/root_hooks.h"
#include "engine/graphics/frame.h"
#include "engine/gui/gui_events.h"
#include "launcher/core/lum_gui_layer.h"
#include "launcher/core/lum_message_box.h"
#include "launcher/core/lum_utils.h"
#include "tests/engine/gui/gui_test_support.h"
#include "tests/launcher/core/look_fixture.h"
#include "tests/support/memory_package.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace Vek;

constexpr u32 kEnter = 13, kEscape = 27;

// Records the results a box reports.
class Listener : public Object {
public:
    Listener() : Object("listener") {}
    // Each notification adds one entry to both vectors, so equal indices belong together. The
    // senders are plain pointers, kept for comparing addresses.
    bool OnEvent(Event& event) override {
        if (event.Is(GUINotifyEvent::Kind)) {
            m_Results.push_back(event.m_Param);
            m_Senders.push_back(event.m_Sender);
        }
        return true;
    }
    std::vector<s32> m_Results;
    std::vector<Object*> m_Senders;
};

class MessageBoxes : public VekTest::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        m_Listener = new Listener;
    }
    void TearDown() override {
        m_Listener = nullptr;
        GuiTest::TearDown();
    }
    RefPtr<Listener> m_Listener;
};

// A null widget ends only this helper, because ASSERT_NE returns from the function it stands in;
// the calling test carries on.
void ExpectPlace(const GUIWidget* w, f32 x, f32 y, f32 width, f32 height) {
    ASSERT_NE(w, nullptr);
    EXPECT_FLOAT_EQ(w->m_Position.m_X, x) << w->GetName();
    EXPECT_FLOAT_EQ(w->m_Position.m_Y, y) << w->GetName();
    EXPECT_FLOAT_EQ(w->m_Size.m_X, width) << w->GetName();
    EXPECT_FLOAT_EQ(w->m_Size.m_Y, height) << w->GetName();
}

TEST_F(MessageBoxes, TheLaidOutBoxPlacesOneButtonInTheMiddleAndTwoSymmetrically) {
    // Flag 1 asks for OK, 2 for Cancel and 3 for both; -1 marks a button that must be missing. In
    // the 700-wide box a lone 220-wide button starts at (700 - 220) / 2 = 240. With two, Cancel
    // covers 100 to 320 and OK 380 to 600, which leaves 100 free on either side.
    struct Case {
        s32 m_Flags;
        f32 m_Ok, m_Cancel;
    } cases[] = {{1, 240, -1}, {2, -1, 240}, {3, 380, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Flags);
        RefPtr<LumMessageBox2> box(new LumMessageBox2("Question"));
        EXPECT_EQ(box->GetLabel(), "Question");
        box->Setup(m_Listener.Get(), "Sure?", c.m_Flags, 0, false, false);
        ExpectPlace(box.Get(), (1024 - 700) / 2, (768 - 400) / 2, 700, 400);
        ExpectPlace(box->m_Label.Get(), 50, 50, 600, 300);
        EXPECT_EQ(box->GetMessage(), "Sure?");
        EXPECT_EQ(bool(box->m_OkButton), c.m_Ok >= 0);
        EXPECT_EQ(bool(box->m_CancelButton), c.m_Cancel >= 0);
        if (c.m_Ok >= 0) ExpectPlace(box->m_OkButton.Get(), c.m_Ok, 320, 220, 40);
        if (c.m_Cancel >= 0) ExpectPlace(box->m_CancelButton.Get(), c.m_Cancel, 320, 220, 40);
    }
}

TEST_F(MessageBoxes, ChoicesReachTheListenerAsOkOrCancel) {
    RefPtr<LumMessageBox2> box(new LumMessageBox2("Question"));
    box->Setup(m_Listener.Get(), "Sure?", 3, 0, false, false);
    // Put straight into the shown state, without running updates to get there.
    box->m_State = kFrameShown;
    box->m_Progress = 1;
    GUINotifyEvent ok(1, box->m_OkButton.Get());
    EXPECT_FALSE(box->OnEvent(ok));
    EXPECT_EQ(m_Listener->m_Results, (std::vector<s32>{kLumMessageBoxOk}));
    EXPECT_EQ(m_Listener->m_Senders.back(), box.Get());
    EXPECT_EQ(box->m_State, kFrameDisappearing);

    // The first choice left the box disappearing, so it is shown again before the second one.
    box->m_State = kFrameShown;
    GUINotifyEvent cancel(2, box->m_CancelButton.Get());
    box->OnEvent(cancel);
    EXPECT_EQ(m_Listener->m_Results.back(), kLumMessageBoxCancel);
    // Another widget's notification goes on; the box's own comes back unheard.
    GUINotifyEvent other(7, box->m_Label.Get());
    EXPECT_TRUE(box->OnEvent(other));
    GUINotifyEvent own(1, box.Get());
    EXPECT_FALSE(box->OnEvent(own));
    EXPECT_EQ(m_Listener->m_Results.size(), 2u);

    // A screen change centres it again.
    box->m_Position = Point3D_f32(0, 0, 0);
    // The position was zeroed first, so a handler that did nothing would fail the check: (1024 -
    // 700) / 2 = 162.
    ScreenChangedEvent changed;
    box->OnEvent(changed);
    EXPECT_FLOAT_EQ(box->m_Position.m_X, 162);

    // A listener gone before the choice hears nothing.
    m_Listener = nullptr;
    box->m_State = kFrameShown;
    box->OnEvent(ok);
    EXPECT_EQ(box->m_State, kFrameDisappearing);
}

TEST_F(MessageBoxes, EscapeCancelsAndEnterConfirmsUnlessInputIsBlocked) {
    // The keys go down in the same frame, and the results stand in the order they are reported; an
    // empty list means that no choice was made.
    struct Case {
        std::vector<u32> m_Keys;
        bool m_Blocked;
        std::vector<s32> m_Results;
    } cases[] = {{{kEscape}, false, {kLumMessageBoxCancel}},
                 {{kEnter}, false, {kLumMessageBoxOk}},
                 {{kEnter}, true, {}},
                 // Both in one frame: one choice, Cancel, and the box closes once.
                 {{kEscape, kEnter}, false, {kLumMessageBoxCancel}}};
    for (const Case& c : cases) {
        RefPtr<Listener> listener(new Listener);
        RefPtr<LumMessageBox2> box(new LumMessageBox2("Question"));
        box->Setup(listener.Get(), "Sure?", 3, 0, false, true);
        for (u32 key : c.m_Keys) VekTest::Press(key);
        // Set after the presses, so the keys really are down and only this flag keeps the box from
        // acting on them.
        VekTest::Input().m_InputBlocked = c.m_Blocked;
        // The result is the same with blocked input: a box that ignores the keys still holds back
        // what follows it.
        EXPECT_FALSE(box->UpdateAt(0.01f, 0, 0, 0)) << "modal: what comes after it waits";
        EXPECT_EQ(listener->m_Results, c.m_Results) << c.m_Keys.size() << " keys, first " << c.m_Keys[0];
        // The input state outlives the case, so keys, frame and block are put back before the next
        // one.
        for (u32 key : c.m_Keys) VekTest::Release(key);
        VekTest::EndFrame();
        VekTest::Input().m_InputBlocked = 0;
    }
}

// Adds a package in memory to the root, so that each test decides whether the frame file exists:
// it does only after AddFrameFile.
class FrameFileBoxes : public MessageBoxes {
protected:
    void SetUp() override {
        MessageBoxes::SetUp();
        m_Package = new VekTest::MemoryPackage;
        Root::Get()->InsertObject(m_Package, kRootPackages, 0);
    }
    void TearDown() override {
        Root::Get()->RemoveObject(m_Package, kRootPackages);
        MessageBoxes::TearDown();
    }
    // "frames\msgbox.proto_frm": a 400 x 250 frame with the message and two 120-wide buttons.
    void AddFrameFile() {
        // The frame is built from real widgets, exported and stored as bytes, so the box reads
        // what the exporter writes. Both buttons keep 30 from the sides: 30 on the left, and 400 -
        // (250 + 120) = 30 on the right.
        RefPtr<GUIFrame> frame(new GUIFrame("msgbox", 0, 0, 0));
        frame->SetSize(400, 250);
        frame->InsertObject(new GUITextWidget("lblMsg", "", false, nullptr, 20, 20, 0), kGuiWidgets, 1);
        frame->InsertObject(new GUIButton("btnOk", 30, 180, 0, 0, 1, true, false, 120, 40), kGuiWidgets, 1);
        frame->InsertObject(new GUIButton("btnCancel", 250, 180, 0, 0, 1, true, false, 120, 40), kGuiWidgets, 1);
        RefPtr<VectorFile> file(VectorFile::Create());
        ASSERT_TRUE(frame->ExportToFile(0, file.Get()));
        m_Package->Add("frames\\msgbox.proto_frm", VekTest::BytesOf(file.Get()));
    }
    VekTest::MemoryPackage* m_Package = nullptr;
};

TEST_F(FrameFileBoxes, TheFileGivesTheLookAndTheFlagsKeepTheButtons) {
    AddFrameFile();
    // The file must be in the package by now, because the constructor opens it.
    RefPtr<LumMessageBox> box(new LumMessageBox("Profiles"));
    EXPECT_EQ(box->GetLabel(), "Profiles");
    // Flag 1 keeps OK alone, so the file's Cancel button has to go and OK moves from 30 to (400 -
    // 120) / 2 = 140.
    box->Setup(m_Listener.Get(), "profile_delete", 1, 0, true);
    ASSERT_NE(box->m_Label, nullptr);
    EXPECT_TRUE(box->m_Label->m_Table) << "the message is a string id";
    EXPECT_EQ(box->GetMessage(), "profile_delete");
    ASSERT_NE(box->m_OkButton, nullptr);
    EXPECT_EQ(box->m_CancelButton, nullptr);
    EXPECT_EQ(box->FindObject("btnCancel", nullptr, VEK_GROUP_MULTIPLE), nullptr) << "removed from the frame";
    EXPECT_EQ(box->m_OkButton->GetEventID(), 1);
    EXPECT_EQ(box->m_OkButton->GetLabel(), "wnd_btn_ok");
    EXPECT_FLOAT_EQ(box->m_OkButton->m_Position.m_X, 140) << "alone: centred in the 400-wide frame";
    EXPECT_FLOAT_EQ(box->m_Position.m_X, (1024 - 400) / 2);
    // The Cancel button is gone at this point; the call has to cope with that and leave OK as it
    // is.
    box->SetCancelText("nothing happens");
    box->SetOkText("wnd_btn_yes");
    EXPECT_EQ(box->m_OkButton->GetLabel(), "wnd_btn_yes");

    box->m_State = kFrameShown;
    box->m_Progress = 1;
    GUINotifyEvent ok(1, box->m_OkButton);
    EXPECT_FALSE(box->OnEvent(ok));
    EXPECT_EQ(m_Listener->m_Results, (std::vector<s32>{kLumMessageBoxOk}));
}

TEST_F(FrameFileBoxes, WithoutTheFileTheBoxIsEmpty) {
    // Capturing starts before the box is made, since the constructor already logs the failure.
    VekTest::LogCapture log;
    RefPtr<LumMessageBox> box(new LumMessageBox("Profiles"));
    EXPECT_TRUE(log.Contains("Could not open file frames\\msgbox.proto_frm"));
    // Both buttons are asked for, yet without widgets from the file Setup has nothing to fill, and
    // the message is not kept either.
    box->Setup(m_Listener.Get(), "text", 3, 0, false);
    EXPECT_EQ(box->m_Label, nullptr);
    EXPECT_EQ(box->m_OkButton, nullptr);
    EXPECT_EQ(box->m_CancelButton, nullptr);
    EXPECT_EQ(box->GetMessage(), "");
}

// The launcher's routine, driven by a scripted message pump.
struct PumpScript {
    int m_Pumps = 0;
    LumMessageBox2* m_Box = nullptr;
    std::function<void(PumpScript&)> m_Step;
};
// The pump slot holds a plain function pointer without arguments, so ScriptedPump reaches the
// running test's script through this global.
PumpScript* g_Script = nullptr;

// Counts the call first, then looks up the open box, then runs the step, so a step sees pump 1 on
// the first call and the box as it is at that moment. Pumps 1 to 99 return true and the 100th
// false, which puts a bound on a box that never gets its answer.
bool ScriptedPump() {
    PumpScript& s = *g_Script;
    ++s.m_Pumps;
    if (LumGUILayer* layer = LumGUILayer::Get())
        s.m_Box = VekCast<LumMessageBox2>(layer->FindObject(VekString(), LumMessageBox2::StaticGetClass(), 0));
    if (s.m_Step) s.m_Step(s);
    return s.m_Pumps < 100;
}

// Replaces the message-box slot and the modal pump for one test and puts both back afterwards.
// Without a GUI layer the routine falls back to the recording system box; after StartLauncher it
// opens a LumMessageBox2 and pumps until there is an answer.
class LauncherMessageRoutine : public LumTest::LookTest {
protected:
    void SetUp() override {
        LookTest::SetUp();
        m_SavedSlot = GetRootHooks().m_ShowSystemMessageBox;
        m_SavedPump = g_LumModalBoxPump;
        g_LumModalBoxPump = &ScriptedPump;
        g_Script = &m_Script;
        // The window system's box as it would answer, and what it was asked.
        GetRootHooks().m_ShowSystemMessageBox = [](const VekString& caption, const VekString&, s32, s32) -> s32 {
            // A lambda with captures does not convert to a function pointer, so the captions go to
            // a static member. That member outlives the test and is therefore cleared in SetUp.
            s_SystemCaptions.push_back(caption);
            return kSystemBoxAnswerOk;
        };
        s_SystemCaptions.clear();
        // Must follow the assignment above: installing keeps the slot's current function as the
        // system box behind the launcher's routine. The other way round, the assignment would
        // overwrite the launcher's routine.
        LumInstallMessageBoxHook();
    }
    void TearDown() override {
        // The layer is released first, before LookTest::TearDown takes down what it was made on.
        m_Layer = nullptr;
        GetRootHooks().m_ShowSystemMessageBox = m_SavedSlot;
        g_LumModalBoxPump = m_SavedPump;
        g_Script = nullptr;
        LookTest::TearDown();
    }
    // The GUI layer exists; the modal box draws frames of its own.
    void StartLauncher() {
        m_Layer = new LumGUILayer("GUILayer");
        Graphics::EndRendering();
    }
    // Asks through the slot and returns once there is an answer. Buttons 0 is OK, 1 OK and Cancel,
    // 2 Yes and No, 3 Yes, No and Cancel. The fresh script resets the pump count and the box, so
    // what a test reads afterwards belongs to this call.
    s32 Ask(s32 buttons, u32 key) {
        m_Script = PumpScript{};
        m_Script.m_Step = [key](PumpScript& s) {
            // The key waits for the third pump, when the box has already been through two.
            if (s.m_Pumps == 3) VekTest::Press(key);
        };
        const s32 answer = GetRootHooks().m_ShowSystemMessageBox("Question", "Sure?", buttons, 3);
        VekTest::Release(key);
        return answer;
    }

    static inline std::vector<VekString> s_SystemCaptions;
    PumpScript m_Script;
    RefPtr<LumGUILayer> m_Layer;
    s32 (*m_SavedSlot)(const VekString&, const VekString&, s32, s32) = nullptr;
    bool (*m_SavedPump)() = nullptr;
};

TEST_F(LauncherMessageRoutine, BeforeTheLauncherRunsTheSystemBoxAnswers) {
    EXPECT_EQ(GetRootHooks().m_ShowSystemMessageBox, &LumShowMessageBox);
    EXPECT_EQ(Ask(1, kEscape), kSystemBoxAnswerOk);
    EXPECT_EQ(s_SystemCaptions, (std::vector<VekString>{"Question"}));
    // No pump ran, so the Escape was never pressed and the OK above is the recording box's fixed
    // reply.
    EXPECT_EQ(m_Script.m_Pumps, 0);
    LumInstallMessageBoxHook();
    // If the second install took the slot's current function for the system box, the routine would
    // end up calling itself.
    EXPECT_NE(LumGetSystemMessageBox(), &LumShowMessageBox) << "installing twice keeps the system box behind it";
}

TEST_F(LauncherMessageRoutine, OnceTheLauncherRunsItsOwnModalBoxAnswers) {
    StartLauncher();
    struct Case {
        s32 m_Buttons;
        u32 m_Key;
        s32 m_Answer;
    } cases[] = {{0, kEnter, kSystemBoxAnswerOk},
                 {1, kEnter, kSystemBoxAnswerOk},
                 {1, kEscape, kSystemBoxAnswerOther},
                 {2, kEnter, kSystemBoxAnswerYes},
                 {2, kEscape, kSystemBoxAnswerNo}};
    for (const Case& c : cases) {
        // The trace joins both values: 227 is buttons 2 with key 27, Escape.
        SCOPED_TRACE(c.m_Buttons * 100 + s32(c.m_Key));
        EXPECT_EQ(Ask(c.m_Buttons, c.m_Key), c.m_Answer);
        // The box outlasts the call: it stays in the layer while it disappears, so it can still be
        // checked through this pointer.
        ASSERT_NE(m_Script.m_Box, nullptr) << "a launcher message box was open in the GUI layer";
        EXPECT_EQ(m_Script.m_Box->GetLabel(), "Question");
        EXPECT_FALSE(m_Script.m_Box->m_Table) << "the caption is plain text";
        EXPECT_EQ(m_Script.m_Box->GetMessage(), "Sure?");
        EXPECT_EQ(bool(m_Script.m_Box->m_CancelButton), c.m_Buttons != 0);
        if (c.m_Buttons == 2) {
            EXPECT_EQ(m_Script.m_Box->m_OkButton->GetLabel(), "Yes");
        }
        EXPECT_EQ(m_Script.m_Box->m_State, kFrameDisappearing) << "it closes with the answer";
        EXPECT_TRUE(VekTest::Input().m_InputBlocked) << "the answering key goes no further";
        VekTest::EndFrame();
        // Removes the closing box so that the next case's search by class cannot find it.
        // m_Script.m_Box must not be used after this; the next Ask starts from a fresh script.
        m_Layer->m_Windows.Clear(m_Layer.Get(), LumGUILayer::kWindows);
    }
    EXPECT_TRUE(s_SystemCaptions.empty());
    // Plain text: backslashes are no markup, tabs become spaces.
    m_Script = PumpScript{};
    m_Script.m_Step = [](PumpScript& s) { VekTest::Press(kEnter); };
    GetRootHooks().m_ShowSystemMessageBox("C:\\", "\tlang_de\\main.utf8", 0, 0);
    VekTest::Release(kEnter);
    ASSERT_NE(m_Script.m_Box, nullptr);
    // The caption's single backslash comes back as two, the form in which the markup shows a plain
    // one. In the message the tab has become four spaces.
    EXPECT_EQ(m_Script.m_Box->GetLabel(), "C:\\\\");
    EXPECT_EQ(m_Script.m_Box->GetMessage(), "    lang_de\\\\main.utf8");
    VekTest::EndFrame();
    m_Layer->m_Windows.Clear(m_Layer.Get(), LumGUILayer::kWindows);
    // Yes, No and Cancel take the system box.
    EXPECT_EQ(Ask(3, kEnter), kSystemBoxAnswerOk);
    EXPECT_EQ(s_SystemCaptions.size(), 1u);
}

TEST_F(LauncherMessageRoutine, TheTranslationImporterShowsItsOutcomeInTheLauncherBox) {
    StartLauncher();
    VekString caption, message;
    m_Script = PumpScript{};
    m_Script.m_Step = [&](PumpScript& s) {
        // The texts are copied while the box is open, and only then does Enter close it. The
        // locals may be captured by reference because the importer returns only after the box is
        // done.
        if (s.m_Pumps == 2 && s.m_Box) {
            caption = s.m_Box->GetLabel();
            message = s.m_Box->GetMessage();
            VekTest::Press(kEnter);
        }
    };
    ImportTranslationCsv("no_such_table.csv", false);
    EXPECT_EQ(caption, "Error");
    // Index 0 means that the message begins with this text; more may follow it.
    EXPECT_EQ(message.find("Failed to process file 'no_such_table.csv'"), 0u) << message;
    EXPECT_TRUE(s_SystemCaptions.empty());
    VekTest::Release(kEnter);
}

}  // namespace
