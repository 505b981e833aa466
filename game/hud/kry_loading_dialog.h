#pragma once
// A small modal frame with a message and a turning spinner while something
// loads; it closes itself at the loader's loading-finished event. Nothing
// updated after it in a frame takes input while it is open.

#include "engine/gui/gui_frame.h"
#include "engine/gui/gui_sprite_widget.h"
#include "engine/gui/gui_text_widget.h"

class KryLoadingDialog : public Vek::GUIFrame {
    VEK_DECLARE_CLASS(KryLoadingDialog)
    explicit KryLoadingDialog(const VekString& name = VekString("unnamed"), const VekString& message = VekString());

    // Shown as it is, not looked up in the string table.
    void SetMessage(const VekString& text);
    bool OnEvent(Vek::Event& event) override;
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;

    // Radians a second.
    static constexpr f32 kSpinSpeed = 4.0f;

    Vek::GUITextWidget* m_Label = nullptr;
    Vek::GUISpriteWidget* m_Spinner = nullptr;
    bool m_Closing = false;
};
