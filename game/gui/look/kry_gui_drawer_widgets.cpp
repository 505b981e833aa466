// Input boxes, key-select boxes, check boxes, scroll bars and the engine's
// list box in the game's look: a translucent dark field in a thin outline;
// the check mark and the scroll thumb wait for the deferred pass inside a
// frame. The text, caret and input handling stay the engine's.

#include "engine/core/root/root.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/render_state.h"
#include "engine/gui/gui_checkbox.h"
#include "engine/gui/gui_inputbox.h"
#include "engine/gui/gui_key_select_box.h"
#include "engine/gui/gui_listbox.h"
#include "engine/gui/gui_scrollbar.h"
#include "game/gui/look/kry_gui_drawer_base.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using Vek::Color;
namespace Graphics = Vek::Graphics;

namespace {

// Draws a disabled widget desaturated while it lives (on shader hardware);
// `Tinted` tells whether the caller must grey it itself.
class Desaturated {
public:
    // The saved mode, flags and saturation are what the destructor puts back, so the object must
    // outlive all drawing of its widget. An enabled widget changes no state at all.
    explicit Desaturated(bool disabled) {
        if (!disabled) return;
        if (!Graphics::AreShadersSupported()) {
            m_Tinted = true;
            return;
        }
        m_Active = true;
        m_RenderMode = Graphics::GetRenderMode();
        m_Flags = Graphics::GetPostProcessFlags();
        m_Saturation = Graphics::GetPostProcessSaturation();
        // Flushing first draws what is already queued in the old mode; otherwise earlier widgets
        // in the batch would lose their colour as well.
        Graphics::FlushBatch();
        Graphics::SetRenderMode(Graphics::kRenderModeEffect2D);
        Graphics::RequestPostProcess(Graphics::kPostProcessSaturation, 1.0f);
    }
    ~Desaturated() {
        if (!m_Active) return;
        // The widget's own queued drawing must go out while the effect is still on, so this flush
        // comes before any state is put back.
        Graphics::FlushBatch();
        Graphics::SetRenderMode(m_RenderMode);
        Graphics::RequestPostProcess(Graphics::kPostProcessSaturation, m_Saturation);
        Graphics::FlushBatch();
        // The flags go back last, after the request that restores the saturation, so they end
        // exactly as they were saved whatever that request does to them.
        Graphics::SetPostProcessFlags(m_Flags);
    }
    // A copy would restore the graphics state a second time.
    Desaturated(const Desaturated&) = delete;
    Desaturated& operator=(const Desaturated&) = delete;
    bool Tinted() const { return m_Tinted; }

private:
    u32 m_RenderMode = 0, m_Flags = 0;
    f32 m_Saturation = 0;
    // At most one of the two is set: m_Active when the effect runs, m_Tinted when there are no
    // shaders, neither for an enabled widget.
    bool m_Active = false, m_Tinted = false;
};

void Fill(const Vek::TextRect& r, f32 z, u32 color) {
    // Without this the rectangle would be drawn with whatever texture the last call left set.
    Graphics::SetTexture(nullptr);
    Graphics::DrawRect(r.m_Left, r.m_Top, r.m_Right, r.m_Bottom, z, color);
}

VekString Lookup(const VekString& key) { return Vek::Root::Get()->GetString(key); }

// The top of a check box's 22-pixel box, centred on the widget's height.
f32 BoxTop(const Vek::GUICheckbox* w, f32 y) { return y + f32(s32((w->m_Size.m_Y - 22) / 2)); }

}  // namespace

// --- input and key-select boxes ----------------------------------------------------------------

bool KryGUIDrawerBase::DrawInputbox(Vek::GUIInputbox* w, VekTime, f32 x, f32 y, f32 z, const Vek::ClipRect*) {
    Vek::RefPtr<Vek::Font> font(w->GetFont() ? w->GetFont() : GetFont(0));
    const Color color = w->m_FilterColor;
    Graphics::SetBlendMode(Graphics::kBlendAlpha);
    const Vek::TextRect r = w->GetRect(x, y, z);
    const f32 bz = w->m_Position.m_Z + z;
    Fill(r, bz, kDarkField);
    // DrawThinBox takes a corner and a size where Fill takes four edges, hence the subtractions.
    DrawThinBox(r.m_Left, r.m_Top, r.m_Right - r.m_Left, r.m_Bottom - r.m_Top, bz, color, 9);
    const f32 highlight = w->GetHighlight();
    // The outline is drawn a second time, additively, only under pad input; a check box glows with
    // other input too. A highlight above 1 counts as 1, and the blend mode must return to plain
    // alpha before the text.
    if (IsPadInput() && highlight > 0) {
        Graphics::SetBlendMode(Graphics::kBlendAdditiveAlpha);
        DrawThinBox(r.m_Left, r.m_Top, r.m_Right - r.m_Left, r.m_Bottom - r.m_Top, bz,
                    color.ScaleAlpha(std::min(highlight, 1.0f)), 9);
        Graphics::SetBlendMode(Graphics::kBlendAlpha);
    }
    const VekString text = GetDisplayText(w);
    const Vek::TextRect drawn = DrawInputText(r.m_Left, r.m_Top, r.m_Right, r.m_Bottom, font.Get(), text,
                                              w->GetCaretOffset(), w->m_Enabled, w->IsFocused(), w->m_BlinkTimer);
    // The click is resolved after drawing because the hit test needs the left edge that
    // DrawInputText returned, along with the same text and font. The caret was already drawn by
    // then, so the new offset shows from the next draw.
    if (w->m_Clicked && w->m_TextNavigation)
        w->SetCaretOffset(FindCaretPosition(drawn.m_Left, r.m_Top, r.m_Right, r.m_Bottom, font.Get(), text,
                                            w->m_ClickPosition.m_X, w->m_ClickPosition.m_Y));
    return true;
}

bool KryGUIDrawerBase::DrawKeySelectBox(Vek::GUIKeySelectBox* w, VekTime, f32 x, f32 y, f32 z, const Vek::ClipRect*) {
    Vek::RefPtr<Vek::Font> font(w->GetFont() ? w->GetFont() : GetFont(0));
    Graphics::SetBlendMode(Graphics::kBlendAlpha);
    const Vek::TextRect r = w->GetRect(x, y, z);
    const f32 bz = w->m_Position.m_Z + z;
    Fill(r, bz, kDarkField);
    DrawThinBox(r.m_Left, r.m_Top, r.m_Right - r.m_Left, r.m_Bottom - r.m_Top, bz, w->m_FilterColor, 9);
    // The text keeps 5 pixels from both sides: a box from 0 to 100 gives 5 to 95. A box 9 pixels
    // wide or less gives up the right margin, so 0 to 8 gives 5 to 8.
    const Vek::TextRect area{r.m_Left + 5, r.m_Top, r.m_Right - 4 > r.m_Left + 5 ? r.m_Right - 5 : r.m_Right,
                             r.m_Bottom};
    // While the timer runs a notice replaces the label, and m_Flash picks which of the two notices
    // it is.
    const bool timed = w->m_FlashTimer > 0;
    VekString text = timed ? Lookup(w->m_Flash ? w->m_ForbiddenKeyTextId : w->m_UsedKeyTextId) : w->GetLabel();
    Color color(timed ? 0xFFFF6464u : 0xFFFFFFFFu);
    if (w->IsFocused()) {
        // With focus the prompt replaces the label and the used-key notice, but the forbidden-key
        // notice stays until its timer ends. The used-key notice is therefore seen only on a box
        // without focus.
        if (!timed || !w->m_Flash) {
            text = Lookup("kry_select_key");
            color = Color(0xFFFFCDCDu);
        } else {
            color = Color(0xFFFF6464u);
        }
    }
    if (font)
        font->RenderTextInRect(area, bz, Vek::kTextCenter | Vek::kTextCenterVertically, text.c_str(), color, 1.2f);
    return true;
}

// --- check boxes -----------------------------------------------------------------------------------

bool KryGUIDrawerBase::DrawCheckbox(Vek::GUICheckbox* w, VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) {
    // The box goes first so that the mark lands on top of it. Both halves take the same parent
    // offsets and add the widget's own position themselves, so x, y and z are passed on unchanged.
    DrawCheckboxBox(w, dt, x, y, z, clip);
    if (IsInsideFrame(w))
        Defer(w, x, y, z);
    else
        DrawCheckboxMark(w, dt, x, y, z, clip);
    return true;
}

bool KryGUIDrawerBase::DrawCheckboxBox(Vek::GUICheckbox* w, VekTime, f32 ox, f32 oy, f32 oz, const Vek::ClipRect*) {
    const f32 x = w->m_Position.m_X + ox, y = w->m_Position.m_Y + oy, z = w->m_Position.m_Z + oz;
    // The offset is cut to whole pixels: a widget 31 high gives 4.5, so the box starts 4 below its
    // top. One 20 high gives -1, and the box starts 1 above it.
    const f32 top = BoxTop(w, y);
    // Lives to the end of the method, so the box, its glow and the label are all drawn under it.
    Desaturated grey(!w->m_Enabled);
    Color label = w->m_FilterColor;
    if (grey.Tinted()) label = Color::Modulate(label, Color(0xFFC8C8C8u));
    Graphics::SetBlendMode(Graphics::kBlendAlpha);
    Fill(Vek::TextRect{x, top, x + 22, top + 22}, z, kDarkField);
    DrawThinBox(x, top, 22, 22, z, w->m_FilterColor, 9);
    // Without a pad the glow is half as strong: a highlight of 0.8 scales the alpha by 0.4, with a
    // pad by 0.8. The product is capped at 1 where it is used.
    const f32 glow = IsPadInput() ? 1.0f : 0.5f;
    const f32 highlight = w->GetHighlight();
    if (highlight > 0) {
        Graphics::SetBlendMode(Graphics::kBlendAdditiveAlpha);
        DrawThinBox(x, top, 22, 22, z, w->m_FilterColor.ScaleAlpha(std::min(1.0f, highlight * glow)), 9);
        Graphics::SetBlendMode(Graphics::kBlendAlpha);
    }
    Vek::RefPtr<Vek::Font> font(w->GetFont() ? w->GetFont() : GetFont(0));
    if (font) {
        // The label starts 8 pixels after the 22-pixel box. Its area has the widget's full height,
        // so centring the text vertically lines it up with the box.
        const Vek::TextRect area{x + 30, y, x + w->m_Size.m_X, y + w->m_Size.m_Y};
        const VekString text = w->GetDisplayLabel();
        font->RenderTextInRect(area, z, Vek::kTextCenterVertically, text.c_str(), label, 1.2f);
        // The glow repeats the same text in the same place, added over the first pass.
        if (highlight > 0) {
            Graphics::SetBlendMode(Graphics::kBlendAdditiveAlpha);
            font->RenderTextInRect(area, z, Vek::kTextCenterVertically, text.c_str(),
                                   label.ScaleAlpha(std::min(1.0f, highlight * glow)), 1.2f);
            Graphics::SetBlendMode(Graphics::kBlendAlpha);
        }
    }
    return true;
}

bool KryGUIDrawerBase::DrawCheckboxMark(Vek::GUICheckbox* w, VekTime, f32 ox, f32 oy, f32 oz, const Vek::ClipRect*) {
    if (!w->m_Checked) return true;
    const f32 x = w->m_Position.m_X + ox, y = w->m_Position.m_Y + oy, z = w->m_Position.m_Z + oz;
    // The mark needs a guard of its own: the one in DrawCheckboxBox has ended by the time this
    // runs, directly or deferred.
    Desaturated grey(!w->m_Enabled);
    Graphics::SetBlendMode(Graphics::kBlendAlpha);
    // The position is the middle of the 22-pixel box, cut to whole pixels: x of 10.6 gives 21.6
    // and so 21.
    Blit(148, f32(s32(x + 11)), f32(s32(BoxTop(w, y) + 11)), z, Color(grey.Tinted() ? 0xFFC0C0C0u : 0xFFFFFFFFu));
    return true;
}

// --- scroll bars ------------------------------------------------------------------------------------

bool KryGUIDrawerBase::DrawScrollbar(Vek::GUIScrollbar* w, VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) {
    DrawScrollbarTrack(w, dt, x, y, z, clip);
    if (IsInsideFrame(w))
        Defer(w, x, y, z);
    else
        DrawScrollbarThumb(w, dt, x, y, z, clip);
    return true;
}

bool KryGUIDrawerBase::DrawScrollbarTrack(Vek::GUIScrollbar* w, VekTime, f32 ox, f32 oy, f32 oz,
                                          const Vek::ClipRect*) {
    const f32 x = w->m_Position.m_X + ox, y = w->m_Position.m_Y + oy, z = w->m_Position.m_Z + oz;
    const f32 length = w->m_Size.m_X, thickness = w->m_Size.m_Y;
    // The size is stored along the bar, not on screen: m_X is the length and m_Y the thickness in
    // both directions. A vertical bar of 200 by 16 is drawn 16 wide and 200 high.
    const f32 bw = w->m_Vertical ? thickness : length, bh = w->m_Vertical ? length : thickness;
    Color color = Color::Modulate(GetColor(10), w->m_FilterColor).ScaleAlpha(w->m_Enabled ? 0.5f : 0.25f);
    Graphics::SetBlendMode(Graphics::kBlendAlpha);
    Fill(Vek::TextRect{x, y, x + bw, y + bh}, z, w->m_Enabled ? kDarkField : kDarkFieldDisabled);
    DrawThinBox(x, y, bw, bh, z, color, 9);
    return true;
}

bool KryGUIDrawerBase::DrawScrollbarThumb(Vek::GUIScrollbar* w, VekTime, f32 ox, f32 oy, f32 oz,
                                          const Vek::ClipRect*) {
    // A disabled bar shows its track alone.
    if (!w->m_Enabled) return true;
    // The game's bars have no arrow buttons.
    w->m_DisplayArrows = false;
    const f32 x = w->m_Position.m_X + ox, y = w->m_Position.m_Y + oy, z = w->m_Position.m_Z + oz;
    // One pixel is left free at each end of the track, which is why start below begins at 1.
    const f32 thickness = w->m_Size.m_Y, track = w->m_Size.m_X - 2;
    const u32 total = w->m_Total, shown = w->m_Displayed;
    f32 thumb = thickness;
    // The thumb takes the shown share of the track. With a length of 202, 50 entries and 10 shown,
    // it is 40 of 200 pixels and each step is 160 / 40 = 4; index 40 moves it by 160, up to the
    // track's end. With no entries or one, it stays as long as the bar is thick.
    if (total > 1) thumb = f32(shown) / f32(total) * track;
    // The counts are unsigned, so the test prevents both a wrap below zero and a division by zero
    // when everything is shown.
    const f32 step = total > shown ? (track - thumb) / f32(total - shown) : 0.0f;
    f32 start = (w->m_Vertical ? y : x) + 1;
    if (total > 1) start += std::trunc(f32(w->GetThumbIndex()) * step);
    // A short thumb grows to 20 around its own middle: one of 8 moves back by 6.
    if (thumb < 20) {
        start -= (20 - thumb) / 2;
        thumb = 20;
    }
    auto draw = [&](Color color) {
        if (w->m_Vertical)
            DrawBarV(m_GuiTexture.Get(), x + thickness / 2, start, thumb, z, color);
        else
            DrawBarH(m_GuiTexture.Get(), start, y + thickness / 2, thumb, z, color);
    };
    Graphics::SetBlendMode(Graphics::kBlendAlpha);
    draw(w->m_FilterColor);
    // At most 89 for an opaque colour at full highlight (0.35 * 255 = 89.25), so it fits the byte.
    // When it comes to 0 the second draw is skipped.
    const u32 glow = u32(std::clamp(w->GetHighlight(), 0.0f, 1.0f) * 0.35f * f32(w->m_FilterColor.A()));
    if (glow > 0) {
        Graphics::SetBlendMode(Graphics::kBlendAdditiveAlpha);
        Color c = w->m_FilterColor;
        c.SetA(u8(glow));
        draw(c);
        Graphics::SetBlendMode(Graphics::kBlendAlpha);
    }
    return true;
}

// --- the engine's list box ---------------------------------------------------------------------------

bool KryGUIDrawerBase::DrawListbox(Vek::GUIListbox* w, VekTime, f32 x, f32 y, f32 z, const Vek::ClipRect*) {
    const Vek::TextRect r = w->GetRect(x, y, z);
    Graphics::SetTexture(nullptr);
    Graphics::DrawRectFrame(r.m_Left, r.m_Top, r.m_Right, r.m_Bottom, 0, 0xFFFFFFFFu);
    const char* label = w->GetLabel().c_str();
    char* end = nullptr;
    f32 scale = std::strtof(label, &end);
    // The label is read as the border's scale: "1.5" gives 1.5, while text that does not start
    // with a number, or one that is not finite, gives 1.
    if (end == label || !std::isfinite(scale)) scale = 1;
    DrawFrameBorder(r.m_Left, r.m_Top, r.m_Right, r.m_Bottom, 0, scale, Color(0xFFFF0000u), Color(0xFF00FF00u),
                    Color(0xFF0000FFu), Color(0xFFFF00FFu));
    return true;
}
