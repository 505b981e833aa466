/*
 * Provides two message boxes and a blocking routine built on the second. One box takes its widgets
 * from a frame file and the other creates them in Setup; both pass events to AnswerEvent, which
 * turns a button's event into Choose, and Choose closes the box and reports to a weakly held
 * listener. LumRunModalMessageBox puts a box in the GUI layer, runs its own update and draw loop
 * until a listener hears the choice, and maps that to a system answer. Message and button texts
 * can be set only after Setup, since the widget pointers are null until then.
 */
#include "launcher/core/lum_message_box.h"

#include "compat/window/clock.h"
#include "engine/core/object/property.h"
#include "engine/core/root/root.h"
#include "engine/core/root/root_hooks.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/transforms.h"
#include "engine/gui/gui_events.h"
#include "engine/platform/app/window_system.h"
#include "engine/platform/input/pad_emulator.h"
#include "launcher/core/lum_app.h"
#include "launcher/core/lum_gui_drawer.h"
#include "launcher/core/lum_gui_layer.h"
#include "launcher/core/lum_utils.h"

#include <algorithm>

namespace {

constexpr const char* kFrameFile = "frames\\msgbox.proto_frm";
// Event ids that Setup gives the buttons and that Choose takes. They are separate from the button
// flags passed to Setup and from the result codes a listener receives; Result translates to the
// latter.
constexpr s32 kOkEvent = 1;
constexpr s32 kCancelEvent = 2;
constexpr u32 kVkEnter = 13;
constexpr u32 kVkEscape = 27;

template <class Box>
void RegisterMessageProps(Vek::CppClass* c) {
    c->AddValueProperty(Vek::MakeGetSetProp<&Box::GetMessage, &Box::SetMessage>("Controls\\Message"));
}

// The result event for a button's choice.
Vek::GUINotifyEvent Result(s32 button, Vek::Object* box) {
    // Any value other than kOkEvent counts as a cancel.
    return Vek::GUINotifyEvent(button == kOkEvent ? kLumMessageBoxOk : kLumMessageBoxCancel, box);
}

// Tells a listener still alive of the choice.
void Report(Vek::WeakPtr<Vek::Object>& listener, s32 button, Vek::Object* box) {
    if (Vek::Object* alive = listener.Get()) {
        Vek::GUINotifyEvent result = Result(button, box);
        alive->OnEvent(result);
    }
}

// Both boxes' answer to an event: their own comes back unheard, a screen
// change centres them, an OK or Cancel button makes the choice, anything
// else goes on.
template <class Box>
bool AnswerEvent(Box* box, Vek::Event& event) {
    // Tested first, so a notify event sent by the box itself is not taken for a button press, even
    // when its m_Param matches.
    if (event.m_Sender == box) return false;
    if (event.Is(Vek::ScreenChangedEvent::Kind)) {
        box->CenterFrame();
        return false;
    }
    if (event.Is(Vek::GUINotifyEvent::Kind) && (event.m_Param == kOkEvent || event.m_Param == kCancelEvent)) {
        box->Choose(event.m_Param);
        return false;
    }
    return true;
}

void SetButtonText(Vek::GUIButton* button, const VekString& text) {
    // The button may be null because Setup was not asked for it or has not run. Otherwise the text
    // is treated as a string id, which is what m_Table stands for.
    if (!button) return;
    button->m_Table = true;
    button->SetLabel(text);
}

}  // namespace

VEK_IMPLEMENT_CLASS(
    LumMessageBox, "LumMessageBox",
    Vek::ClassSpec<LumMessageBox>().ByName().Stored().Props(&RegisterMessageProps<LumMessageBox>).Base<Vek::GUIFrame>())
VEK_IMPLEMENT_CLASS(LumMessageBox2, "LumMessageBox2",
                    Vek::ClassSpec<LumMessageBox2>()
                        .ByName()
                        .Stored()
                        .Props(&RegisterMessageProps<LumMessageBox2>)
                        .Base<Vek::GUIFrame>())

// --- LumMessageBox ---------------------------------------------------------------

LumMessageBox::LumMessageBox(const VekString& name) : Vek::GUIFrame(name) {
    SetSize(300, 200);
    if (Vek::File* file = Vek::Root::Get()->OpenFile(kFrameFile, true)) {
        // Nulled before the widgets are cleared, so no pointer is left to a removed widget.
        m_Label = nullptr;
        m_OkButton = m_CancelButton = nullptr;
        m_Widgets.Clear(this, Vek::kGuiWidgets);
        ImportFromFile(0, file);
        file->Release();
    }
    // Whatever the import did, these stay null until Setup looks the widgets up by name.
    m_Label = nullptr;
    m_OkButton = m_CancelButton = nullptr;
    m_Listener.Reset(nullptr);
    // The file's frame name does not replace the box's own.
    SetName(name);
    SetLabel(name);
}

LumMessageBox::~LumMessageBox() { m_Listener.Reset(nullptr); }

VekString LumMessageBox::GetMessage() const { return m_Label ? m_Label->GetLabel() : VekString(); }

void LumMessageBox::SetMessage(const VekString& text) {
    if (m_Label) m_Label->SetLabel(text);
}

void LumMessageBox::Setup(Vek::Object* listener, const VekString& message, s32 buttons, s32, bool localize) {
    // The frame file decides which widgets exist, so each of the three pointers is checked for
    // null before use below.
    m_Label = Vek::VekCast<Vek::GUITextWidget>(
        FindObject("lblMsg", Vek::GUITextWidget::StaticGetClass(), VEK_GROUP_MULTIPLE));
    m_CancelButton =
        Vek::VekCast<Vek::GUIButton>(FindObject("btnCancel", Vek::GUIButton::StaticGetClass(), VEK_GROUP_MULTIPLE));
    m_OkButton =
        Vek::VekCast<Vek::GUIButton>(FindObject("btnOk", Vek::GUIButton::StaticGetClass(), VEK_GROUP_MULTIPLE));
    m_Listener.Reset(listener);
    // The caption is treated as a string id regardless of localize, which governs the message
    // alone.
    m_Table = true;
    if (m_Label) {
        m_Label->m_Table = localize;
        m_Label->SetLabel(message);
    }
    // Takes the member pointer by reference: a button that was not asked for is removed and its
    // member nulled, which the centring below and the text setters rely on.
    auto place = [&](Vek::GUIButton*& button, s32 flag, s32 eventId, const char* text) {
        if (!button) return;
        if (buttons & flag) {
            button->SetEventID(eventId);
            button->SetLabel(text);
        } else {
            RemoveObject(button, VEK_GROUP_MULTIPLE);
            button = nullptr;
        }
    };
    place(m_CancelButton, kLumMessageBoxCancelButton, kCancelEvent, "wnd_btn_cancel");
    place(m_OkButton, kLumMessageBoxOkButton, kOkEvent, "wnd_btn_ok");
    // A lone button is centred: 100 wide in a frame of 300, it goes to x = (300 - 100) * 0.5 =
    // 100. With both buttons or neither, this yields null and nothing moves.
    if (Vek::GUIButton* single = !m_OkButton ? m_CancelButton : !m_CancelButton ? m_OkButton : nullptr)
        single->SetPosition(
            Vek::Point3D_f32((m_Size.m_X - single->m_Size.m_X) * 0.5f, single->m_Position.m_Y, single->m_Position.m_Z));
    CenterFrame();
    // Comes last, when the remaining buttons are at their final places.
    RebuildPadNavigation(false);
}

void LumMessageBox::SetOkText(const VekString& text) { SetButtonText(m_OkButton, text); }

void LumMessageBox::SetCancelText(const VekString& text) { SetButtonText(m_CancelButton, text); }

void LumMessageBox::Choose(s32 button) {
    // The box is still used after Close, so the caller must hold a reference until Report returns.
    // The GUI layer's event relay holds one for each window it calls.
    Close(false);
    Report(m_Listener, button, this);
}

bool LumMessageBox::OnEvent(Vek::Event& event) { return AnswerEvent(this, event); }

// --- LumMessageBox2 ----------------------------------------------------------------

LumMessageBox2::LumMessageBox2(const VekString& name) : Vek::GUIFrame(name) {
    SetSize(300, 200);
    SetLabel(name);
    m_FilterColor = LumGUIDrawer::OpaquePanelColor();
}

LumMessageBox2::~LumMessageBox2() {
    m_Listener.Reset(nullptr);
    m_Label = nullptr;
    m_OkButton = nullptr;
    m_CancelButton = nullptr;
}

VekString LumMessageBox2::GetMessage() const { return m_Label ? m_Label->GetLabel() : VekString(); }

void LumMessageBox2::SetMessage(const VekString& text) {
    if (m_Label) m_Label->SetLabel(text);
}

// Call this once per box: each call inserts a new label and new buttons instead of reusing earlier
// ones.
void LumMessageBox2::Setup(Vek::Object* listener, const VekString& message, s32 buttons, s32, bool localize,
                           bool modal) {
    SetSize(700, 400);
    m_Label =
        new Vek::GUITextWidget("lbl", message, localize, nullptr, 50, 50, 0, Vek::Color(0xFFFFFFFFu), 22, 600, 300);
    InsertObject(m_Label.Get(), VEK_GROUP_DEFAULT);
    m_Listener.Reset(listener);
    m_Modal = modal;
    m_Table = true;
    m_Label->m_Table = localize;
    m_Label->SetLabel(message);
    // Has to come before the buttons are made, because their pad targets are worked out from the
    // frame's m_Position.
    CenterFrame();

    const bool both = (buttons & kLumMessageBoxOkButton) && (buttons & kLumMessageBoxCancelButton);
    auto make = [&](const char* name, s32 eventId, f32 x, bool selected) {
        Vek::RefPtr<Vek::GUIButton> button(new Vek::GUIButton(name, x, 320, 0, eventId, 1, true, true, 220, 40));
        // Pad targets use screen coordinates, while the button's own position is relative to the
        // frame. A frame at x 290 with a button at 240 gives left = 530 and an aim point at 640,
        // the button's middle.
        const f32 left = m_Position.m_X + x, top = m_Position.m_Y + 320;
        if (m_PadLayer)
            m_PadLayer->AddTarget(selected, std::uintptr_t(button.Get()), true, -1, left + 110, top + 30, left, top,
                                  left + 220, top + 40, 0, 1.0f);
        InsertObject(button.Get(), VEK_GROUP_DEFAULT);
        return button;
    };
    // In a frame 700 wide, a lone button of 220 is centred at (700 - 220) / 2 = 240. A pair at 100
    // and 380 leaves margins of 100 and a gap of 60.
    if (buttons & kLumMessageBoxCancelButton)
        m_CancelButton = make("wnd_btn_cancel", kCancelEvent, both ? 100 : 240, false);
    if (buttons & kLumMessageBoxOkButton) m_OkButton = make("wnd_btn_ok", kOkEvent, both ? 380 : 240, true);
}

void LumMessageBox2::SetOkText(const VekString& text) { SetButtonText(m_OkButton.Get(), text); }

void LumMessageBox2::SetCancelText(const VekString& text) { SetButtonText(m_CancelButton.Get(), text); }

void LumMessageBox2::SetLabelTooltipIcon(Vek::SpriteInfoArray* icon) {
    if (m_Label) m_Label->SetSpriteInfoArray(icon);
}

void LumMessageBox2::Choose(s32 button) {
    // OK and Cancel each have their own flag for Close, where the other box passes false for both.
    Close(button == kOkEvent ? m_ForceCloseOnOk : m_ForceCloseOnCancel);
    Report(m_Listener, button, this);
}

bool LumMessageBox2::OnEvent(Vek::Event& event) { return AnswerEvent(this, event); }

bool LumMessageBox2::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    // The box may go with its choice (its listener lets it go): it holds itself.
    Vek::RefPtr<LumMessageBox2> self(this);
    Vek::InputState& input = Vek::Root::Get()->GetInput();
    // One choice a frame: Escape and Enter together cancel.
    if (input.IsKeyPressed(kVkEscape))
        Choose(kCancelEvent);
    else if (input.IsKeyPressed(kVkEnter))
        Choose(kOkEvent);
    Vek::GUIFrame::UpdateAt(dt, x, y, z);
    return !m_Modal;
}

// --- the launcher's message-box routine -------------------------------------------------

namespace {

// The handler found in the root's hook when this launcher's own was installed; null before that.
LumSystemMessageBoxFn g_SystemMessageBox = nullptr;
// Set while the modal loop runs, so a second request is refused instead of nesting another loop.
bool g_ModalBoxRunning = false;

// Hears the modal box's choice.
class ModalAnswer : public Vek::Object {
public:
    ModalAnswer() : Vek::Object("answer") {}
    bool OnEvent(Vek::Event& event) override {
        if (event.Is(Vek::GUINotifyEvent::Kind)) m_Result = event.m_Param;
        return true;
    }
    // 0 means no answer yet, and the modal loop runs for as long as it stays so.
    s32 m_Result = 0;
};

// Plain text in the fonts' text form: backslashes doubled (else they start
// markup), tabs as spaces (the fonts have no tab glyph).
VekString AsFontText(const VekString& text) {
    // A path such as C:\logs comes out as C:\\logs, and each tab becomes four spaces.
    VekString out;
    for (char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\t')
            out += "    ";
        else
            out += c;
    }
    return out;
}

// One picture: the box alone on a black screen, and the cursor.
void DrawModalFrame(LumMessageBox2* box, VekTime dt) {
    Vek::Root* root = Vek::Root::Get();
    Vek::Graphics::BeginFramePostProcess();
    // When rendering cannot begin, this picture is dropped and EndRendering is not called, which
    // keeps the two paired.
    if (!Vek::Graphics::BeginRendering()) return;
    Vek::Graphics::SetRenderMode(Vek::Graphics::kRenderMode2D);
    Vek::Graphics::SetBlendMode(Vek::Graphics::kBlendAlpha);
    Vek::Graphics::SetScreenProjection(Vek::ScreenRect{0, 0, root->GetScreenWidth(), root->GetScreenHeight()}, 0.5f);
    Vek::Graphics::ResetTransform();
    Vek::Graphics::SetClipRect(nullptr);
    Vek::Graphics::Clear(false, 0.0f, 0xFF000000u);
    box->RenderAt(dt, 0, 0, 0, nullptr);
    if (LumApp* app = LumApp::Get()) app->DrawCursor();
    Vek::Graphics::EndRendering();
}

}  // namespace

// Replaceable message pump for the modal loop. Returning false ends the loop without an answer,
// which the caller sees as kSystemBoxAnswerOther.
bool (*g_LumModalBoxPump)() = &Vek::WindowSystem::PumpMessages;

void LumInstallMessageBoxHook() {
    auto& slot = Vek::GetRootHooks().m_ShowSystemMessageBox;
    // Installing twice would otherwise save this launcher's own function as the previous handler,
    // and falling back to it would lead straight back here.
    if (slot == &LumShowMessageBox) return;
    g_SystemMessageBox = slot;
    slot = &LumShowMessageBox;
}

LumSystemMessageBoxFn LumGetSystemMessageBox() { return g_SystemMessageBox; }

s32 LumRunModalMessageBox(const VekString& caption, const VekString& text, s32 buttons) {
    LumGUILayer* layer = LumGUILayer::Get();
    // -1 means no box was shown: there is no GUI layer, another modal box is running, or the
    // button kind is out of range.
    if (!layer || g_ModalBoxRunning || buttons < Vek::kSystemBoxOk || buttons > Vek::kSystemBoxYesNo) return -1;
    g_ModalBoxRunning = true;
    Vek::Root* root = Vek::Root::Get();
    Vek::InputState& input = root->GetInput();
    // The box holds its listener weakly, so this reference is what keeps the answer object alive
    // during the loop.
    Vek::RefPtr<ModalAnswer> answer(new ModalAnswer);
    Vek::RefPtr<LumMessageBox2> box(new LumMessageBox2(AsFontText(caption)));
    // Every kind other than plain OK gets both buttons, so the Yes/No case below can use both
    // pointers unchecked.
    const s32 flags =
        buttons == Vek::kSystemBoxOk ? kLumMessageBoxOkButton : kLumMessageBoxOkButton | kLumMessageBoxCancelButton;
    box->Setup(answer.Get(), AsFontText(text), flags, 0, false, true);
    // The caption and the texts are plain texts, not string ids.
    box->m_Table = false;
    if (buttons == Vek::kSystemBoxYesNo) {
        // Turned off so that "Yes" and "No" are shown as written, since Setup's default labels are
        // string ids.
        box->m_OkButton->m_Table = false;
        box->m_OkButton->SetLabel("Yes");
        box->m_CancelButton->m_Table = false;
        box->m_CancelButton->SetLabel("No");
    }
    layer->InsertObject(box.Get(), VEK_GROUP_DEFAULT);

    // The application's frame begun before this call is shown first: the
    // loop draws frames of its own.
    LumApp* app = LumApp::Get();
    if (app && app->m_FrameBegun) {
        Vek::Graphics::EndRendering();
        // That frame has just been ended, so the flag must no longer report it as open.
        app->m_FrameBegun = false;
    }
    u32 clock = GetMilliseconds();
    // The answer is tested before the pump, so no further messages are handled once a choice is
    // made.
    while (answer->m_Result == 0 && g_LumModalBoxPump()) {
        const u32 now = GetMilliseconds();
        // The unsigned difference stays right when the millisecond counter wraps. A stall of 3
        // seconds counts as 0.1, so the box never takes a large step.
        const VekTime dt = std::clamp(f32(now - clock) / 1000.0f, 0.0f, 0.1f);
        clock = now;
        box->UpdateAt(dt, 0, 0, 0);
        DrawModalFrame(box.Get(), dt);
        // The loop stands in for the application's frame, so it ends the input frame itself, after
        // the box has read its keys.
        input.EndFrame(dt, root->GetScreenWidth(), root->GetScreenHeight());
        if (answer->m_Result == 0) SleepMilliseconds(1);
    }
    // The key or click that answered goes no further this frame.
    input.BlockForFrame();
    g_ModalBoxRunning = false;
    const bool yesNo = buttons == Vek::kSystemBoxYesNo;
    // Yes and No travel as OK and Cancel and are told apart only here. Cancel on any other kind,
    // like a stopped pump, gives kSystemBoxAnswerOther.
    if (answer->m_Result == kLumMessageBoxOk) return yesNo ? Vek::kSystemBoxAnswerYes : Vek::kSystemBoxAnswerOk;
    if (answer->m_Result == kLumMessageBoxCancel && yesNo) return Vek::kSystemBoxAnswerNo;
    return Vek::kSystemBoxAnswerOther;
}
