/*
 * Draws one turning sprite whose opacity is a fade-in factor times a fade-out factor. Update moves
 * both with elapsed time and takes the widget out of its parents once the fade-out drops below
 * zero.
 */
#include "launcher/core/lum_loading_progress.h"

#include "engine/core/root/root.h"
#include "engine/graphics/textures/texture_manager.h"

#include <algorithm>

VEK_IMPLEMENT_CLASS(LumLoadingProgress, "LumLoadingProgress",
                    Vek::ClassSpec<LumLoadingProgress>().ByName().Base<Vek::GUIWidget>())

LumLoadingProgress::LumLoadingProgress(const VekString& name) : Vek::GUIWidget(name) {
    Vek::Texture* texture = Vek::TextureManager::Get()->GetResource("textures\\launcher_gui.tex", true);
    m_Texture = texture;
    if (texture) texture->Release();
    Vek::Root* root = Vek::Root::Get();
    m_X = f32(root->GetScreenWidth()) * 0.5f;
    m_Y = f32(root->GetScreenHeight()) * 0.5f - 20;
}

bool LumLoadingProgress::Update(VekTime dt) {
    // Full after a sixth of a second: steps of 0.05 give 0.3, 0.6, 0.9, then 1.
    m_Fill = std::min(1.0f, m_Fill + 6 * dt);
    m_Angle += 6.1f * dt;
    if (m_FadingOut) m_Alpha -= 4 * dt;
    // Strictly below zero, so a fade that lands on exactly 0 leaves one update later.
    if (m_Alpha < 0) {
        m_Alpha = 0;
        // The walk that updates the indicator holds it until this step ends.
        RemoveFromParents();
    }
    return true;
}

bool LumLoadingProgress::Render(VekTime) {
    if (m_Texture)
        m_Texture->DrawSprite(m_X, m_Y, 10, m_Angle, m_Scale, m_Scale, 0,
                              Vek::Color(0xFFFFFFFFu).ScaleAlpha(m_Alpha * m_Fill));
    return true;
}
