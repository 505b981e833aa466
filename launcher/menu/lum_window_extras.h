#pragma once
// The extras dialog: switches for the support of RGB lighting devices. The
// Logitech switch also starts the device at once when it is turned on.

#include "engine/gui/gui_checkbox.h"
#include "engine/gui/gui_frame.h"

class LumWindowExtras : public Vek::GUIFrame {
    VEK_DECLARE_CLASS(LumWindowExtras)
    // Imports "frames\wnd_extras.proto_frm" and sets the switches.
    explicit LumWindowExtras(const VekString& name = VekString("unnamed"));
    ~LumWindowExtras() override;

    // The confirming button (event 1) stores both switches and closes.
    bool OnEvent(Vek::Event& event) override;
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;

    Vek::WeakPtr<Vek::GUICheckbox> m_Razer;
    Vek::WeakPtr<Vek::GUICheckbox> m_Logitech;
};
