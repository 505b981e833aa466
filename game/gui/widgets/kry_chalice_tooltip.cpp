/*
 * Draws up to three chalices in a row on a tooltip line, using the level given at construction and
 * a flag looked up there. Without the texture, Render draws nothing.
 */
#include "game/gui/widgets/kry_chalice_tooltip.h"

#include "engine/graphics/render_state.h"
#include "engine/graphics/textures/texture_manager.h"
#include "launcher/core/lum_achiev_manager.h"

#include <algorithm>

KryChaliceTooltipContainer::KryChaliceTooltipContainer(u32 achievement, s32 level)
    : Vek::ToolTipContainer(Vek::kToolTipLineCustom), m_Level(level) {
    m_Width = kWidth;
    if (LumAchievManager* manager = LumAchievManager::Get()) m_Single = !manager->IsLevelDefined(achievement, 1);
    if (Vek::Texture* t = Vek::TextureManager::Get()->GetResource("textures\\launcher_gui.tex", true)) {
        // The RefPtr takes its own reference, so the one GetResource handed over is released.
        m_Texture = t;
        t->Release();
    }
}

void KryChaliceTooltipContainer::Render(f32 alpha) {
    if (!m_Texture) return;
    const u32 a = u32(std::clamp(alpha, 0.0f, 1.0f) * 255.0f) << 24;
    const f32 x0 = f32(m_X), y0 = f32(m_Y) + 20;
    struct C {
        f32 x;
        u32 sprite, glow;
        bool lit;
    };
    const C cs[3] = {{54, 131, 132, m_Level >= 1}, {100, 133, 134, m_Level >= 2}, {146, 135, 136, m_Level >= 3}};
    for (const C& c : cs) {
        // For a single-level achievement at level 3 the first two are skipped, and the third keeps
        // its place at x 146.
        if (m_Single && m_Level == 3 && c.sprite != 135) continue;
        // Unlit chalices get black with the same alpha, so they fade along with the lit ones.
        const Vek::Color color(c.lit ? a | 0xFFFFFFu : a);
        m_Texture->DrawSprite(x0 + c.x, y0, c.lit ? c.sprite : 137, 0, 0.4f, 0.4f, 0, color);
        if (c.lit) {
            Vek::Graphics::SetBlendMode(Vek::Graphics::kBlendAdditiveAlpha);
            m_Texture->DrawSprite(x0 + c.x - 3, y0, c.glow, 0, 0.4f, 0.4f, 0, Vek::Color(a | 0xFFFFFFu));
            Vek::Graphics::SetBlendMode(Vek::Graphics::kBlendAlpha);
        }
    }
}
