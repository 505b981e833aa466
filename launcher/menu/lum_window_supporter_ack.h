#pragma once
// Thanks a supporter and offers to send a nickname and an e-mail address to
// the game's supporter list (a web form of the settings). Send posts the
// form in the background and closes the window; the answer's observer tells
// the player whether the server took it (a message box either way) and then
// leaves. Deny and postpone close the window; so does a click outside.

#include "engine/core/object/app_object.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_frame.h"
#include "engine/gui/gui_inputbox.h"

// The characters a nickname may hold: ASCII letters and digits, marks, the
// accented letters of the supported languages and the space.
const VekString& LumSupporterNickCharacters();

class LumWindowSupporterAcknowledgement : public Vek::GUIFrame {
    VEK_DECLARE_CLASS(LumWindowSupporterAcknowledgement)
    static constexpr s32 kSendEvent = 1;
    static constexpr s32 kDenyEvent = 2;
    static constexpr s32 kPostponeEvent = 3;
    static constexpr u32 kNickLength = 48;
    static constexpr u32 kEmailLength = 254;

    explicit LumWindowSupporterAcknowledgement(const VekString& name = VekString("unnamed"));
    ~LumWindowSupporterAcknowledgement() override;

    void BindWidgets();
    void SetupWidgets();
    bool HasNick() const;
    bool IsEmailValid() const;
    // Posts the form; false when nothing could be sent.
    bool SendInfo();

    bool OnEvent(Vek::Event& event) override;
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;

    Vek::WeakPtr<Vek::GUIInputbox> m_Nick;
    Vek::WeakPtr<Vek::GUIInputbox> m_Email;
    Vek::WeakPtr<Vek::GUIButton> m_Send;
    Vek::WeakPtr<Vek::GUIButton> m_Deny;
    Vek::WeakPtr<Vek::GUIButton> m_Postpone;
    s32 m_TimeoutMs = 30000;
};

// Hears the answer of the supporter form, tells the player and leaves.
class SupporterAckResponseObserver : public Vek::AppObject {
    VEK_DECLARE_CLASS(SupporterAckResponseObserver)
    explicit SupporterAckResponseObserver(const VekString& name = VekString("unnamed"));
    bool OnEvent(Vek::Event& event) override;
};

// The message box of the supporter form's outcome, under the launcher's application.
void LumShowSupporterMessage(bool sent);
