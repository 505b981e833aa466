#pragma once
// Dialogs with a message and an OK button, a Cancel button or both, that
// report the choice to a listener (held weakly) as a GUINotifyEvent with
// 99008 for OK and 99009 for Cancel. LumMessageBox takes its look from the
// frame file "frames\msgbox.proto_frm" (a text widget "lblMsg", buttons
// "btnOk" and "btnCancel"); LumMessageBox2 is built in code, 700 x 400, and
// answers Escape and Enter itself. A caller sets a box up and inserts it into
// a GUI layer.
//
// The launcher's message-box routine (LumShowMessageBox) shows a modal
// LumMessageBox2 while the launcher runs: LumInstallMessageBoxHook puts it
// into the core's message-box slot.

#include "engine/gui/gui_button.h"
#include "engine/gui/gui_frame.h"
#include "engine/gui/gui_text_widget.h"

constexpr s32 kLumMessageBoxOk = 99008;
constexpr s32 kLumMessageBoxCancel = 99009;
// Button flags of the set-up calls.
constexpr s32 kLumMessageBoxOkButton = 1;
constexpr s32 kLumMessageBoxCancelButton = 2;

class LumMessageBox : public Vek::GUIFrame {
    VEK_DECLARE_CLASS(LumMessageBox)
    // 300 x 200, the contents imported from "frames\msgbox.proto_frm".
    explicit LumMessageBox(const VekString& name = VekString("unnamed"));
    ~LumMessageBox() override;

    // The message (a string id when localize is set) and the buttons of the
    // flags; a single button is centred; the box is centred on the screen.
    void Setup(Vek::Object* listener, const VekString& message, s32 buttons, s32 unused, bool localize);
    // A string id for the button's label; nothing when it has no such button.
    void SetOkText(const VekString& text);
    void SetCancelText(const VekString& text);
    // The label's text, or "" without a label.
    VekString GetMessage() const;
    void SetMessage(const VekString& text);

    bool OnEvent(Vek::Event& event) override;
    // Closes the box and tells the listener (button event 1 OK, 2 Cancel).
    void Choose(s32 button);

    Vek::GUITextWidget* m_Label = nullptr;
    Vek::GUIButton* m_OkButton = nullptr;
    Vek::GUIButton* m_CancelButton = nullptr;
    Vek::WeakPtr<Vek::Object> m_Listener;
};

class LumMessageBox2 : public Vek::GUIFrame {
    VEK_DECLARE_CLASS(LumMessageBox2)
    // 300 x 200 and empty until Setup; the title is the name.
    explicit LumMessageBox2(const VekString& name = VekString("unnamed"));
    ~LumMessageBox2() override;

    // 700 x 400: the message in a 600 x 300 label at (50, 50), the buttons of
    // the flags 220 x 40 at y 320 (both: 100 and 380; one: 240), centred on
    // the screen. A modal box stops the update of what comes after it.
    void Setup(Vek::Object* listener, const VekString& message, s32 buttons, s32 unused, bool localize, bool modal);
    void SetOkText(const VekString& text);
    void SetCancelText(const VekString& text);
    // Replaces the icon of the label's tooltip (null for none).
    void SetLabelTooltipIcon(Vek::SpriteInfoArray* icon);
    VekString GetMessage() const;
    void SetMessage(const VekString& text);

    bool OnEvent(Vek::Event& event) override;
    // Escape chooses Cancel, Enter OK; false while modal.
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    // Closes the box (forced as its flag for the button says) and tells the
    // listener (button event 1 OK, 2 Cancel).
    void Choose(s32 button);

    Vek::RefPtr<Vek::GUITextWidget> m_Label;
    Vek::RefPtr<Vek::GUIButton> m_OkButton;
    Vek::RefPtr<Vek::GUIButton> m_CancelButton;
    Vek::WeakPtr<Vek::Object> m_Listener;
    bool m_Modal = false;
    bool m_ForceCloseOnCancel = false;
    bool m_ForceCloseOnOk = false;
};

// Puts the launcher's routine into the core's message-box slot; the routine
// it replaces shows the boxes the launcher cannot (before it runs, and for
// Yes, No and Cancel). The launcher's start-up calls it once.
void LumInstallMessageBoxHook();
// The routine the slot held before, or null.
using LumSystemMessageBoxFn = s32 (*)(const VekString& caption, const VekString& text, s32 buttons, s32 icon);
LumSystemMessageBoxFn LumGetSystemMessageBox();

// A modal LumMessageBox2 in the newest GUI layer: until the user chooses,
// each turn pumps the window's messages, updates the box and draws it alone
// on a black screen. Buttons 0 OK, 1 OK and Cancel, 2 Yes and No; answers 0
// OK, 1 Yes, 2 No, 3 anything else (Cancel, Escape, the window closed). Only
// while a GUI layer exists and no other such box runs; otherwise -1.
s32 LumRunModalMessageBox(const VekString& caption, const VekString& text, s32 buttons);
// The message pump of the modal box (the window system's; tests put their own).
extern bool (*g_LumModalBoxPump)();
