#pragma once
// The button in the main menu's bottom-right corner with the current
// avatar ("avatar button"): a click, the pad's Menu button or Escape opens
// the launcher menu window, or closes it when it is open. It fades in when
// the menu shows it and plays a glint when the cursor first moves over it.

#include "engine/core/object/app_object.h"
#include "engine/core/root/point.h"
#include "engine/graphics/textures/texture.h"

class LumMenuAvatarButton : public Vek::AppObject {
    VEK_DECLARE_CLASS(LumMenuAvatarButton)
    explicit LumMenuAvatarButton(const VekString& name = VekString("unnamed"));
    ~LumMenuAvatarButton() override;

    void UpdateLayout();
    // Closes the launcher menu window of the GUI layer, or opens one.
    static void ToggleMenuWindow();
    bool Update(VekTime dt) override;
    bool Render(VekTime dt) override;
    // An end event (id 1) makes the button leave. Always true.
    bool OnEvent(Vek::Event& event) override;

    Vek::RefPtr<Vek::Texture> m_Texture;
    Vek::Point2D_f32 m_Position;
    f32 m_Opacity = 0;
    s32 m_PictureHeight = 0;
    s32 m_BarHeight = 0;
    f32 m_GlintTime = 0;
    bool m_GlintActive = false;
    bool m_HoverLatched = false;
    bool m_WindowOpen = false;
    bool m_Visible = false;
};
