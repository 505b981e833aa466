#pragma once
// The spinning indicator shown while the launcher loads: it fills in, turns,
// and once told to fade out (m_FadingOut) vanishes within a quarter of a
// second and leaves its parent.

#include "engine/graphics/textures/texture.h"
#include "engine/gui/gui_widget.h"

class LumLoadingProgress : public Vek::GUIWidget {
    VEK_DECLARE_CLASS(LumLoadingProgress)
    // Placed at the screen's centre, 20 pixels up.
    explicit LumLoadingProgress(const VekString& name = VekString("unnamed"));

    // Always true.
    bool Update(VekTime dt) override;
    // Sprite 10 of the launcher texture; always true.
    bool Render(VekTime dt) override;

    Vek::RefPtr<Vek::Texture> m_Texture;
    f32 m_Fill = 0;
    f32 m_Angle = 0;
    f32 m_Alpha = 1;
    f32 m_X = 0;
    f32 m_Y = 0;
    f32 m_Scale = 0.5f;
    bool m_FadingOut = false;
};
