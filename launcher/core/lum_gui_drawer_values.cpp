// The launcher's look of check boxes, separators, input boxes, list boxes,
// scroll bars, sliders and progress bars.

#include "engine/core/root/root.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/render_state.h"
#include "engine/gui/gui_checkbox.h"
#include "engine/gui/gui_separator.h"
#include "launcher/core/lum_gui_drawer.h"

#include <algorithm>

using Vek::Color;
namespace Graphics = Vek::Graphics;

namespace {

constexpr u32 kWhite = 0xFFFFFFFFu;

}  // namespace

bool LumGUIDrawer::DrawCheckbox(Vek::GUICheckbox* w, VekTime, f32 x, f32 y, f32, const Vek::ClipRect*) {
    const f32 x1 = w->m_Position.m_X + x, y1 = w->m_Position.m_Y + y;
    const f32 x2 = x1 + w->m_Size.m_X, y2 = y1 + w->m_Size.m_Y;
    Vek::Font* font = w->GetFont() ? w->GetFont() : GetFont(0);
    LumDisabledLook disabled;
    const Color tint = disabled.Begin(w->m_Enabled || w->m_Checked);
    if (font) {
        Vek::SpriteInfoArray* icons = w->GetSpriteInfoArray();
        font->RenderTextInRect(Vek::TextRect{x1 + 38, y1, x2, y2 - 4}, 0, Vek::kTextWrap | Vek::kTextCenterVertically,
                               w->GetDisplayLabel().c_str(),
                               Color::Modulate(Color(w->m_Enabled ? kWhite : 0xFF808080u), tint), 1.2f,
                               icons ? icons->m_Count : 0, icons ? icons->m_Entries : nullptr);
    }
    Graphics::SetTexture(nullptr);
    const Color k = Color::Modulate(Color(kWhite), tint);
    const f32 bx = x1 + 13, by = (y1 + y2) / 2;
    if (w->m_Enabled) {
        BlitSkin(11, bx, by, k);
        if (LumIsCursorMode() && Vek::Root::Get()->IsCursorInRect(x1 + 3, y1, x2, y2 - 4)) {
            Graphics::SetBlendMode(Graphics::kBlendAdditiveAlpha);
            BlitSkin(11, bx, by, k);
            Graphics::SetBlendMode(Graphics::kBlendAlpha);
        }
        if (w->m_Checked) BlitSkin(12, bx, by, k);
    } else if (w->m_Checked) {
        BlitSkin(11, bx, by, k);
        BlitSkin(13, bx, by, k);
    } else {
        BlitSkin(98, bx, by, k);
    }
    disabled.End();
    return true;
}

void LumGUIDrawer::DrawSeparatorLine(f32 start, f32 end, f32 top) {
    const Color white(kWhite);
    const f32 leftEnd = start + f32(SpriteW(37)), rightStart = end - f32(SpriteW(91));
    DrawSpriteStretched(37, white, start, top, leftEnd, top + f32(SpriteH(37)));
    DrawSpriteStretched(91, white, rightStart, top, end, top + f32(SpriteH(91)));
    DrawSpriteTiledH(90, white, leftEnd, top, rightStart, top + f32(SpriteH(90)));
}

bool LumGUIDrawer::DrawSeparator(Vek::GUISeparator* w, VekTime, f32 x, f32 y, f32, const Vek::ClipRect*) {
    Graphics::SetTexture(nullptr);
    Graphics::SetBlendMode(Graphics::kBlendAlpha);
    const f32 x1 = w->m_Position.m_X + x, y1 = w->m_Position.m_Y + y;
    const f32 length = w->m_Size.m_X, thickness = w->m_Size.m_Y;
    if (w->m_Vertical) {
        // The launcher has no vertical separator look: a red bar shows where one is.
        const f32 cx = x1 + thickness / 2 + 0.5f;
        if (length > 0) Graphics::DrawRect(cx - 2, y1, cx + 2, y1 + length, 0, 0xFFFF0000u);
        return true;
    }
    const f32 c = y1 + thickness / 2 + 0.5f;
    f32 start = x1;
    const f32 end = x1 + length;
    const VekString label = w->GetDisplayLabel();
    Vek::Font* font = w->GetFont() ? w->GetFont() : GetFont(0);
    if (!label.empty() && font) {
        const Vek::TextRect extent = font->GetTextRect(0, 0, label.c_str());
        const f32 tw = extent.m_Right - extent.m_Left, th = extent.m_Bottom - extent.m_Top;
        font->RenderTextInRect(Vek::TextRect{x1, c - 6, end, c - 10 + std::max(4.0f, th)}, 0,
                               Vek::kTextCenterVertically, label.c_str(),
                               w->m_FilterColor.ScaleChannels(0.8f, 0.8f, 0.8f, 1.0f), 1.2f);
        start = x1 + tw + 5;
    }
    if (start < end) DrawSeparatorLine(start, end, c + 3);
    return true;
}

// The value widgets come with the engine's list box, scroll bar, slider,
// progress bar and input box.
bool LumGUIDrawer::DrawInputbox(Vek::GUIInputbox*, VekTime, f32, f32, f32, const Vek::ClipRect*) { return true; }
bool LumGUIDrawer::DrawScrollbar(Vek::GUIScrollbar*, VekTime, f32, f32, f32, const Vek::ClipRect*) { return true; }
bool LumGUIDrawer::DrawListbox(Vek::GUIListbox*, VekTime, f32, f32, f32, const Vek::ClipRect*) { return true; }
bool LumGUIDrawer::DrawSlider(Vek::GUISlider*, VekTime, f32, f32, f32, const Vek::ClipRect*) { return true; }
bool LumGUIDrawer::DrawProgressbar(Vek::GUIProgressbar*, VekTime, f32, f32, f32, const Vek::ClipRect*) { return true; }
bool LumGUIDrawer::UpdateSlider(Vek::GUISlider*, VekTime, f32, f32, f32) { return true; }
bool LumGUIDrawer::UpdateProgressbar(Vek::GUIProgressbar*, VekTime, f32, f32, f32) { return true; }
