#pragma once
// Asks whether crash reports and feedback may be sent. Accepting (OK,
// Enter) records the agreement; declining (Cancel, Escape) leaves the empty
// marker file "nofeedback.txt" in the working folder, after which nothing is
// sent. Its label "lblPolicy" opens the privacy-policy page.

#include "engine/gui/gui_frame.h"
#include "engine/gui/gui_text_widget.h"

class LumWindowFeedbackAgreement : public Vek::GUIFrame {
    VEK_DECLARE_CLASS(LumWindowFeedbackAgreement)
    static constexpr s32 kAcceptEvent = 1;
    static constexpr s32 kDeclineEvent = 2;
    static constexpr u32 kPolicyColor = 0xFF8070FFu;

    explicit LumWindowFeedbackAgreement(const VekString& name = VekString("unnamed"));
    ~LumWindowFeedbackAgreement() override;

    bool Import(u32 format, const VekString& path) override;
    bool OnEvent(Vek::Event& event) override;
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    void Answer(bool accept);

    bool m_SavedCursorHidden = false;
    Vek::WeakPtr<Vek::GUITextWidget> m_PolicyLabel;
};
