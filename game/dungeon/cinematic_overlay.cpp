/*
 * Draws straight to the screen from the values passed in and keeps no state, so the caller has to
 * call again on each frame it wants the overlay. Both functions return early when there is nothing
 * to show.
 */
#include "game/dungeon/cinematic_overlay.h"

#include "engine/core/root/easing.h"
#include "engine/core/root/root.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/text/font.h"
#include "launcher/core/lum_gui_drawer.h"

#include <algorithm>
#include <numbers>

void KryDrawLetterbox(f32 lowerBarShown) {
    if (lowerBarShown >= 1) return;
    // Half shown gives 0.5, which eases to 0.5 and makes bands of 30 units.
    const f32 b = Vek::EaseInOutQuad(1 - lowerBarShown);
    if (b <= 0) return;
    Vek::Root* root = Vek::Root::Get();
    const f32 w = f32(root->GetScreenWidth()), h = f32(root->GetScreenHeight());
    Vek::Graphics::SetTexture(nullptr);
    Vek::Graphics::DrawRect(0, 0, w, 60 * b, 0, 0xff000000u);
    Vek::Graphics::DrawRect(0, h - 60 * b, w, h, 0, 0xff000000u);
}

void KryDrawSkipPrompt(f32 progress, f32 innerRadius, f32 outerRadius) {
    const f32 k = std::min(1.0f, progress);
    if (k <= 0) return;
    Vek::Root* root = Vek::Root::Get();
    const f32 h = f32(root->GetScreenHeight());
    // Progress goes into the alpha byte over white, so the text fades in.
    const Vek::Color color((u32(Vek::Color::ToChannel(k * 255)) << 24) | 0xffffffu);
    if (LumGUIDrawer* launcher = LumGUIDrawer::Get())
        if (Vek::Font* font = launcher->GetFont(1))
            font->RenderTextInRect({60, h - 60, 360, h}, 0, 4, root->GetString("skip_intro").c_str(), color, 1.2f);
    Vek::Graphics::SetTexture(nullptr);
    // The sweep grows with progress, half a turn at 0.5, while the ring's alpha stays fixed.
    Vek::Graphics::DrawRing(30, h - 30, 0, innerRadius, outerRadius, 0, 2 * std::numbers::pi_v<f32> * k, 0x80FFFFFFu,
                            0x80FFFFFFu, 1.0f);
}
