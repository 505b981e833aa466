#pragma once
// The beta profile dialogs: LumWindowBeta offers a new beta profile or a
// change to an existing one, LumWindowNoBeta says that the product has no
// beta, LumWindowBetaWarning warns with Accept and Reject (both only close
// it). The first and the last are set up through their "Initialize"
// function property after construction.

#include "engine/gui/gui_button.h"
#include "engine/gui/gui_frame.h"
#include "engine/gui/gui_text_widget.h"

class LumPedestal;

class LumWindowBeta : public Vek::GUIFrame {
    VEK_DECLARE_CLASS(LumWindowBeta)
    // Imports "frames\beta_profile.proto_frm".
    explicit LumWindowBeta(const VekString& name = VekString("unnamed"));
    ~LumWindowBeta() override;

    // Binds the buttons; "btnChange" only while a beta profile exists. 0.
    s32 Initialize();
    bool OnEvent(Vek::Event& event) override;
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    bool Import(u32 format, const VekString& path) override;

    // The pedestal that goes on after a new beta profile (none here).
    Vek::RefPtr<LumPedestal> m_Pedestal;
    Vek::GUITextWidget* m_Message = nullptr;
    Vek::GUIButton* m_CreateButton = nullptr;
    Vek::GUIButton* m_ChangeButton = nullptr;
    Vek::GUIButton* m_CancelButton = nullptr;
};

class LumWindowNoBeta : public Vek::GUIFrame {
    VEK_DECLARE_CLASS(LumWindowNoBeta)
    // Imports "frames\no_beta.proto_frm" and fills in the message.
    explicit LumWindowNoBeta(const VekString& name = VekString("unnamed"));
    ~LumWindowNoBeta() override;

    // Event 1 closes it.
    bool OnEvent(Vek::Event& event) override;
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
};

class LumWindowBetaWarning : public Vek::GUIFrame {
    VEK_DECLARE_CLASS(LumWindowBetaWarning)
    // Imports "frames\beta_warning.proto_frm".
    explicit LumWindowBetaWarning(const VekString& name = VekString("unnamed"));

    s32 Initialize();
    // Events 1 and 2 log "not ready!" and close it.
    bool OnEvent(Vek::Event& event) override;
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    bool Import(u32 format, const VekString& path) override;

    Vek::GUITextWidget* m_Message = nullptr;
    Vek::GUIButton* m_AcceptButton = nullptr;
    Vek::GUIButton* m_RejectButton = nullptr;
};
