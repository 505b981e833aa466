#pragma once
// Two small frames of the game: the developer's jump to a place on the mod
// scale, and the question whether the player likes the game (a yes leads to
// the review page, a no to the feedback window).

#include "engine/gui/gui_checkbox.h"
#include "engine/gui/gui_frame.h"
#include "engine/gui/gui_inputbox.h"
#include "engine/gui/gui_sprite_widget.h"
#include "engine/gui/gui_text_widget.h"

#include <vector>

// The mod a typed text names: a whole number, or "q1".."q3" for the end of
// that balance tileset's share of the mod scale (the ends given in order);
// -1 for anything else.
s32 KryJumpToModValue(const VekString& text, const std::vector<f32>& tilesetEnds);

class KryGUIJumpToModDialog : public Vek::GUIFrame {
    VEK_DECLARE_CLASS(KryGUIJumpToModDialog)
    explicit KryGUIJumpToModDialog(const VekString& name = VekString("unnamed"));

    enum : s32 { kSubmit = 101 };

    bool OnEvent(Vek::Event& event) override;
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    void ShowError(bool shown);

    Vek::WeakPtr<Vek::GUIInputbox> m_Input;
    Vek::WeakPtr<Vek::GUITextWidget> m_Error;
    f32 m_ErrorTime = 0;
};

class KryGUIReviewFrame : public Vek::GUIFrame {
    VEK_DECLARE_CLASS(KryGUIReviewFrame)
    explicit KryGUIReviewFrame(const VekString& name = VekString("unnamed"));
    ~KryGUIReviewFrame() override;

    enum : s32 {
        kPositive = 101,
        kNegative = 102,
        kDontShow = 103,
        kReview = 105,
        kFeedback = 106,
        kClose = 109,
    };
    // Where a yes leads.
    static constexpr const char* kReviewPage = "https://kryvane.example/review";

    bool OnEvent(Vek::Event& event) override;
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    void LoadLayout(const char* file);

    Vek::WeakPtr<Vek::GUIButton> m_Answers[2];
    Vek::WeakPtr<Vek::GUISpriteWidget> m_Glows[2];
    Vek::WeakPtr<Vek::GUICheckbox> m_DontShow;
    bool m_PadTargetsPending = true;
};
