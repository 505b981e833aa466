#include "engine/gui/gui_proto_drawer.h"

#include "engine/core/root/log.h"
#include "engine/core/root/root.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/text/font_manager.h"
#include "engine/graphics/transforms.h"
#include "engine/gui/base/tooltip.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_checkbox.h"
#include "engine/gui/gui_frame.h"
#include "engine/gui/gui_inner_frame.h"
#include "engine/gui/gui_separator.h"

#include <algorithm>

namespace Vek {

VEK_IMPLEMENT_CLASS(GUIProtoDrawer, "GUIProtoDrawer", ClassSpec<GUIProtoDrawer>().Base<IGUIDrawer>())

namespace {

IGUIDrawer* CreateProtoDrawer() { return new GUIProtoDrawer(); }
IGUIDrawer* ProtoDrawerInstance() { return GUIProtoDrawer::Get(); }

const bool s_DefaultDrawerFilled = [] {
    GUIFrameworkHooks& hooks = GetGUIFrameworkHooks();
    SetHookIfEmpty(hooks.m_CreateDefaultDrawer, &CreateProtoDrawer);
    SetHookIfEmpty(hooks.m_DefaultDrawerInstance, &ProtoDrawerInstance);
    return true;
}();

constexpr u32 kWhite = 0xFFFFFFFFu;
constexpr u32 kGrey = 0xFF808080u;
constexpr u32 kDarkFill = 0x80000000u;

// F x k: red, green and blue scaled, alpha kept.
Color Shade(Color c, f32 k) { return c.ScaleChannels(k, k, k, 1.0f); }

// Every look draws untextured in alpha blending.
void BeginLook() {
    Graphics::SetBlendMode(Graphics::kBlendAlpha);
    Graphics::SetTexture(nullptr);
}

TextRect WidgetRect(const GUIWidget* w, f32 x, f32 y) {
    const f32 x1 = w->m_Position.m_X + x, y1 = w->m_Position.m_Y + y;
    return TextRect{x1, y1, x1 + w->m_Size.m_X, y1 + w->m_Size.m_Y};
}

// Rectangles are untextured: text drawn before them leaves its glyph
// texture bound.
void Fill(const TextRect& r, u32 color, f32 z = 0) {
    Graphics::SetTexture(nullptr);
    Graphics::DrawRect(r.m_Left, r.m_Top, r.m_Right, r.m_Bottom, z, color);
}

void Outline(const TextRect& r, f32 width, u32 color, f32 z = 0) {
    Graphics::SetTexture(nullptr);
    Graphics::DrawRectOutline(r.m_Left, r.m_Top, r.m_Right, r.m_Bottom, z, width, color);
}

TextRect Inset(const TextRect& r, f32 d) { return TextRect{r.m_Left + d, r.m_Top + d, r.m_Right - d, r.m_Bottom - d}; }

// The hover test of the looks that show hover while input is blocked.
bool CursorOver(const TextRect& r) {
    Root* root = Root::Get();
    const f32 cx = f32(root->GetInput().m_CursorX), cy = f32(root->GetInput().m_CursorY);
    return root->m_CursorInWindow && cx >= r.m_Left && cx <= r.m_Right && cy >= r.m_Top && cy <= r.m_Bottom;
}

void Triangle(f32 x1, f32 y1, f32 x2, f32 y2, f32 x3, f32 y3, u32 color) {
    BasicVertex v[3];
    v[0].m_X = x1, v[0].m_Y = y1, v[0].m_Color = color;
    v[1].m_X = x2, v[1].m_Y = y2, v[1].m_Color = color;
    v[2].m_X = x3, v[2].m_Y = y3, v[2].m_Color = color;
    Graphics::AddTriangle(v);
}

// The font of a widget, else the drawer's font 0.
Font* FontOr(IGUIDrawer* drawer, Font* own) { return own ? own : drawer->GetFont(0); }

}  // namespace

GUIProtoDrawer::GUIProtoDrawer() = default;

GUIProtoDrawer::~GUIProtoDrawer() = default;

Font* GUIProtoDrawer::GetFont(s32 index) { return FontManager::Get()->GetFont(kDebugFontName, false); }

Color GUIProtoDrawer::GetColor(s32 kind) {
    switch (kind) {
        case kGuiColorPostProcess: return Color(0xFFB9B9B9u);
        case kGuiColorNoShaderFade: return Color(0x80000000u);
        default: return Color(kWhite);
    }
}

f32 GUIProtoDrawer::GetScale(s32 kind) {
    switch (kind) {
        case kGuiScaleAppearSpeed: return 1.5f;
        case kGuiScaleDisappearSpeed: return 2.2f;
        case kGuiScaleSwapSpeed: return 1.5f;
        case kGuiScaleBlur:
        case kGuiScaleDesaturate: return 1.0f;
        default: return 0.0f;
    }
}

// --- widgets ---------------------------------------------------------------------

bool GUIProtoDrawer::DrawButton(GUIButton* w, VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip) {
    const f32 t = w->m_AnimTimer;
    if (t < 0) return true;
    BeginLook();
    const TextRect r = Inset(WidgetRect(w, x, y), w->m_Pressed ? 1.0f : 0.0f);
    const Color f = w->m_FilterColor;
    Color state;
    if (!w->m_Enabled)
        state = Shade(f, 0.35f);
    else if (Root::Get()->IsCursorInRect(r.m_Left, r.m_Top, r.m_Right, r.m_Bottom))
        state = f.ScaleChannels(0.7f, 0.7f, 0.7f, 1.0f);
    else
        state = Shade(f, 0.55f);
    state = state.ScaleAlpha(t);
    if (w->m_Toggle && w->m_Pressed) {
        Outline(Inset(r, 2), 4, state.m_Value);
        Fill(r, f.ScaleChannels(0.3f, 0.3f, 0.3f, t).m_Value);
    } else {
        Outline(Inset(r, 2), 4, Shade(f, 0.2f).ScaleAlpha(t).m_Value);
        Fill(r, state.m_Value);
    }
    if (Font* font = FontOr(this, w->GetFont())) {
        RefPtr<Font> hold(font);
        const u32 color = (u32(Color::ToChannel(t * 255)) << 24) | (w->m_Enabled ? 0xFFFFFFu : 0x808080u);
        const TextRect area{r.m_Left, r.m_Top - 2, r.m_Right, r.m_Bottom};
        SpriteInfoArray* icons = w->GetSpriteInfoArray();
        font->RenderTextInRect(area, 0, kTextCenter | kTextCenterVertically, w->GetDisplayLabel().c_str(), Color(color),
                               1.2f, icons ? icons->m_Count : 0, icons ? icons->m_Entries : nullptr);
    }
    OnWidgetDrawn(w, x, y, z, 0);
    return true;
}

bool GUIProtoDrawer::DrawFrame(GUIFrame* w, VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip) {
    RefPtr<Font> font(FontOr(this, w->GetFont()));
    const f32 f = w->m_Progress;
    const f32 s = 2 * f - f * f;
    const f32 height = w->m_Size.m_Y;
    TextRect r = WidgetRect(w, x, y);
    r.m_Bottom = r.m_Top + height * s;
    if (w->m_State == kFrameDisappearing) {
        r.m_Top += (1 - s) * height;
        r.m_Bottom += (1 - s) * height;
    }
    const f32 depth = w->m_Position.m_Z + z;

    Graphics::SavedClip saved;
    const ClipRect frameClip =
        Graphics::IntersectClip(ClipRect{std::min(r.m_Left, r.m_Right), std::min(r.m_Top, r.m_Bottom),
                                         std::max(r.m_Left, r.m_Right), std::max(r.m_Top, r.m_Bottom)},
                                clip);
    Graphics::SetClipRect(&frameClip);
    Graphics::SetClipInScreenSpace(true);

    BeginLook();
    const Color fc = w->m_FilterColor;
    auto body = [](u8 c) { return u32((f32(c) * 0.25f + 64) * 0.5f); };
    Fill(r, 0xFF000000u | (body(fc.R()) << 16) | (body(fc.G()) << 8) | body(fc.B()), depth);

    // The contents take input tests while they are drawn; what is drawn
    // after the frame does not.
    InputState& input = Root::Get()->GetInput();
    input.m_InputBlocked = 0;
    input.m_UnblockAtEndOfFrame = 1;
    w->RenderContents(dt, x, y, z, &frameClip);
    input.BlockForFrame();

    Graphics::SetClipRect(nullptr);
    BeginLook();
    Outline(r, 5, Shade(fc, 0.55f).m_Value);
    const TextRect titleBar{r.m_Left - 5, r.m_Top - 40, r.m_Right + 5, r.m_Top - 5};
    Outline(TextRect{r.m_Left - 5, r.m_Top - 40, r.m_Right + 5, r.m_Bottom + 5}, 3, Shade(fc, 0.2f).m_Value);
    Fill(titleBar, Shade(fc, 0.55f).m_Value);
    if (font)
        font->RenderTextInRect(titleBar, depth, kTextCenter | kTextCenterVertically, w->GetDisplayLabel().c_str(), fc,
                               1.2f);
    // The frame being swapped in is not in the tree yet: it is drawn here.
    if (w->m_State == kFrameSwappingOut && w->m_SwapTarget) w->m_SwapTarget->RenderAt(dt, x, y, z, clip);
    return true;
}

bool GUIProtoDrawer::DrawFrameBackground(GUIFrame* w, VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip) {
    if (!w->m_FadeBackground) return true;
    const f32 f = w->m_Progress;
    if (w->m_PostProcessRegistered && !w->m_PostProcessSuspended) {
        if (w->m_Desaturate > 0) Graphics::RequestPostProcess(Graphics::kPostProcessSaturation, f * w->m_Desaturate);
        if (w->m_Blur > 0) Graphics::RequestPostProcess(Graphics::kPostProcessSeparableBlur, f * w->m_Blur);
        Graphics::SetPostProcessColor(w->m_PostProcessColor.m_Value);
        Graphics::EndPostProcess();
        return true;
    }
    BeginLook();
    Root* root = Root::Get();
    Graphics::DrawRect(0, 0, f32(root->GetScreenWidth()), f32(root->GetScreenHeight()), 0,
                       w->m_NoShaderFadeColor.ScaleAlpha(f).m_Value);
    return true;
}

bool GUIProtoDrawer::DrawCheckbox(GUICheckbox* w, VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip) {
    BeginLook();
    const TextRect r = WidgetRect(w, x, y);
    const bool hovered = CursorOver(r);
    const Color f = w->m_FilterColor;
    if (Font* font = FontOr(this, w->GetFont())) {
        RefPtr<Font> hold(font);
        font->RenderTextInRect(TextRect{r.m_Left + 28, r.m_Top, r.m_Right, r.m_Bottom}, 0,
                               kTextWrap | kTextCenterVertically, w->GetDisplayLabel().c_str(),
                               Color(w->m_Enabled ? kWhite : kGrey), 1.2f);
    }
    const f32 bx = r.m_Left + 3, by = r.m_Top + (w->m_Size.m_Y - 15) * 0.5f;
    const TextRect box{bx, by, bx + 15, by + 15};
    Fill(box, kDarkFill);
    Outline(Inset(box, 1), 2, Shade(f, 0.2f).m_Value);
    const Color rim = !w->m_Enabled ? Shade(f, 0.35f) : hovered ? Shade(f, 0.7f) : Shade(f, 0.55f);
    Outline(Inset(box, -2), 2, rim.m_Value);
    if (w->m_Checked) {
        const TextRect t = Inset(box, -3);
        const f32 W = t.m_Right - t.m_Left, H = t.m_Bottom - t.m_Top;
        const f32 midX = t.m_Left + 0.375f * W, midY = t.m_Top + 0.625f * H;
        Graphics::SetPrimitiveKind(1);
        Triangle(t.m_Left, t.m_Top + 0.375f * H, midX, midY, midX, t.m_Bottom, kWhite);
        Triangle(midX, midY, t.m_Right, t.m_Top, midX, t.m_Bottom, kWhite);
        Graphics::SetPrimitiveKind(0);
    }
    OnWidgetDrawn(w, x, y, z, 0);
    return true;
}

bool GUIProtoDrawer::DrawSeparator(GUISeparator* w, VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip) {
    BeginLook();
    const f32 x1 = w->m_Position.m_X + x, y1 = w->m_Position.m_Y + y;
    const f32 length = w->m_Size.m_X, thickness = w->m_Size.m_Y;
    const Color f = w->m_FilterColor;
    TextRect band;
    if (w->m_Vertical) {
        const f32 cx = x1 + thickness * 0.5f + 0.5f;
        band = TextRect{cx - 2, y1, cx + 2, y1 + length};
    } else {
        const f32 cy = y1 + thickness * 0.5f + 0.5f;
        band = TextRect{x1, cy - 2, x1 + length, cy + 2};
        const VekString label = w->GetDisplayLabel();
        Font* font = label.empty() ? nullptr : FontOr(this, w->GetFont());
        if (font) {
            RefPtr<Font> hold(font);
            const TextRect measured = font->GetTextRect(0, 0, label.c_str());
            font->RenderTextInRect(TextRect{x1, y1, x1 + length, y1 + thickness}, 0, kTextCenterVertically,
                                   label.c_str(), Shade(f, 0.8f), 1.2f);
            band.m_Left = x1 + (measured.m_Right - measured.m_Left) + 5;
        }
    }
    if (band.m_Right - band.m_Left > 0 && band.m_Bottom - band.m_Top > 0) {
        BeginLook();
        Fill(band, Shade(f, 0.7f).m_Value);
    }
    OnWidgetDrawn(w, x, y, z, w->m_Vertical ? 1 : 0);
    return true;
}

bool GUIProtoDrawer::DrawInnerFrame(GUIInnerFrame* w, VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip) {
    if (w->m_Size.m_X > 0) {
        BeginLook();
        Outline(WidgetRect(w, x, y), 2, w->m_Color.m_Value, w->m_Position.m_Z + z);
    }
    OnWidgetDrawn(w, x, y, z, 0);
    return true;
}

// The looks of the input box, the key select box, the scroll bar, the list
// box, the slider and the progress bar come with those widgets.
bool GUIProtoDrawer::DrawInputbox(GUIInputbox*, VekTime, f32, f32, f32, const ClipRect*) { return true; }
bool GUIProtoDrawer::DrawKeySelectBox(GUIKeySelectBox*, VekTime, f32, f32, f32, const ClipRect*) { return true; }
bool GUIProtoDrawer::DrawScrollbar(GUIScrollbar*, VekTime, f32, f32, f32, const ClipRect*) { return true; }
bool GUIProtoDrawer::DrawListbox(GUIListbox*, VekTime, f32, f32, f32, const ClipRect*) { return true; }
bool GUIProtoDrawer::DrawSlider(GUISlider*, VekTime, f32, f32, f32, const ClipRect*) { return true; }
bool GUIProtoDrawer::DrawProgressbar(GUIProgressbar*, VekTime, f32, f32, f32, const ClipRect*) { return true; }

// --- tooltips ----------------------------------------------------------------------

void GUIProtoDrawer::DrawTooltipBackground(f32 width, f32 height, Color c, f32 alpha) {
    BeginLook();
    const u8 a = Color::ToChannel(f32(Color::ToChannel(f32(c.A()) * 0.7f)) * alpha);
    const Color fill(c.R(), Color::ToChannel(f32(c.G()) * 0.7f), Color::ToChannel(f32(c.B()) * 0.7f), a);
    Graphics::DrawRect(0, 0, width, height, 0, fill.m_Value);
}

void GUIProtoDrawer::DrawTooltipFrame(f32 width, f32 height, Color c, f32 alpha) {
    BeginLook();
    const Color rim(c.R(), Color::ToChannel(f32(c.G()) * 0.9f), Color::ToChannel(f32(c.B()) * 0.7f),
                    Color::ToChannel(f32(c.A()) * 0.9f * alpha));
    Graphics::DrawRectOutline(0, 0, width, height, 0, 3, rim.m_Value);
    Graphics::DrawRectOutline(0, 0, width, height, 0, 1, rim.m_Value);
}

void GUIProtoDrawer::DrawTooltipDelimiter(const VekString& label, s32 labelFontIndex, f32 labelPosition, f32 left,
                                          f32 top, f32 right, f32 bottom, Color color, f32 alpha, bool vertical) {
    if (vertical) {
        Log(kLogWarning, "vertical separator not implemented in proto drawer ttips");
        return;
    }
    BeginLook();
    const u32 line = color.ScaleChannels(1.0f, 0.9f, 0.7f, 0.9f).ScaleAlpha(alpha).m_Value;
    const f32 cy = (bottom - top) * 0.5f + top;
    if (label.empty()) {
        Graphics::DrawRect(left, cy - 2, right, cy + 2, 0, line);
        return;
    }
    const VekString text = Root::Get()->GetString(label);
    Font* font = GetFont(labelFontIndex);
    if (!font) return;
    const TextRect m = font->GetTextRect(0, 0, text.c_str());
    const f32 tw = m.m_Right - m.m_Left, th = m.m_Bottom - m.m_Top;
    f32 tx = left;
    if (labelPosition > 0) {
        tx = (right - left) * labelPosition - tw * 0.5f + left;
        Graphics::DrawRect(left, cy - 2, tx - 5, cy + 2, 0, line);
        Graphics::DrawRect(tx + tw + 5, cy - 2, right, cy + 2, 0, line);
    } else {
        Graphics::DrawRect(left + tw + 5, cy - 2, right, cy + 2, 0, line);
    }
    font->RenderText(tx, cy + th * 0.5f - 4, 0, text.c_str(), color.ScaleAlpha(alpha));
}

f32 GUIProtoDrawer::GetDelimiterHeight(const ToolTipDelimiter* line) {
    if (!line || line->m_Label.empty()) return 4.0f;
    Font* font = GetFont(line->m_LabelFontIndex);
    return font ? f32(font->GetFontHeight() + 2) : 4.0f;
}

}  // namespace Vek
