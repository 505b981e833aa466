#pragma once
// The confirmation after a display change: it counts down eight seconds and
// goes back to the stored display settings unless "Yes" keeps the new ones.

#include "engine/gui/gui_button.h"
#include "engine/gui/gui_frame.h"
#include "engine/gui/gui_text_widget.h"

// The display settings (resolution, window mode, scaling, vertical sync) as
// they were before a change that the confirmation keeps or reverts: the
// windows that change the display note them first. Applying a full-screen
// size the display lacks may write a default one to the settings file, so
// the note, not the file, is what a revert goes back to.
void LumNoteDisplaySettings();
// Back to the noted display settings (else to those of the settings file),
// written to the file as they were; the other settings keep their values in
// memory.
void LumRevertDisplaySettings();
// The change was kept: the note goes.
void LumForgetDisplaySettings();

class LumWindowResolutionConfirm : public Vek::GUIFrame {
    VEK_DECLARE_CLASS(LumWindowResolutionConfirm)
    static constexpr f32 kRevertSeconds = 8.0f;

    // Imports "frames\confirm_resolution.proto_frm".
    explicit LumWindowResolutionConfirm(const VekString& name = VekString("unnamed"));
    ~LumWindowResolutionConfirm() override;
    // "Confirm Resolution", set up.
    static LumWindowResolutionConfirm* Create();

    void Setup();
    void UpdateLabel();
    // Back to the stored display, then closes.
    void Revert();
    // Writes the display and every other changed setting, then closes.
    void Keep();

    bool OnEvent(Vek::Event& event) override;
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    bool Import(u32 format, const VekString& path) override;

    Vek::GUITextWidget* m_Reverting = nullptr;
    Vek::GUIButton* m_Yes = nullptr;
    Vek::GUIButton* m_No = nullptr;
    f32 m_RevertTimer = kRevertSeconds;
    s32 m_ShownSeconds = 8;
};
