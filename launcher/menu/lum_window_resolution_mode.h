#pragma once
// The window-mode dialog: three toggle buttons for windowed, full screen and
// borderless; a switch takes effect at once and hands over to the
// confirmation.

#include "engine/core/root/singleton.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_frame.h"

class LumWindowResolutionMode : public Vek::GUIFrame, public Vek::SingletonEx<LumWindowResolutionMode> {
    VEK_DECLARE_CLASS(LumWindowResolutionMode)

    // Imports "frames\graphics_mode_dialog.proto_frm" and sets itself up.
    explicit LumWindowResolutionMode(const VekString& name = VekString("unnamed"));
    ~LumWindowResolutionMode() override;

    // Each mode button toggled when its mode is the settings' one.
    void RefreshToggles();
    void SetMode(s32 mode);

    bool OnEvent(Vek::Event& event) override;
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    bool RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;

    Vek::WeakPtr<Vek::GUIButton> m_Fullscreen;
    Vek::WeakPtr<Vek::GUIButton> m_Window;
    Vek::WeakPtr<Vek::GUIButton> m_Borderless;
};
