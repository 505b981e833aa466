/*
 * Paints widgets and tooltips straight into the graphics layer with rectangles, outlines,
 * triangles and text. Two functions handed to the GUI framework's hooks during static
 * initialisation give it access to the drawer. A widget method adds the passed offset to the
 * widget's position, sets the common blend state, paints in shades of the filter colour and, in
 * most cases, finishes with OnWidgetDrawn. Frames instead draw their contents between their body
 * and their title bar, under a clip rectangle that follows the opening animation. Text binds a
 * glyph texture, so untextured drawing after it has to unbind that first. The input box, key box
 * and slider also read click or drag state while they draw.
 */
#include "engine/gui/gui_proto_drawer.h"

#include "engine/core/root/log.h"
#include "engine/core/root/root.h"
#include "engine/core/root/string_utils.h"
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
#include "engine/gui/gui_key_select_box.h"
#include "engine/gui/gui_listbox.h"
#include "engine/gui/gui_progressbar.h"
#include "engine/gui/gui_separator.h"
#include "engine/gui/gui_slider.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace Vek {

VEK_IMPLEMENT_CLASS(GUIProtoDrawer, "GUIProtoDrawer", ClassSpec<GUIProtoDrawer>().Base<IGUIDrawer>())

namespace {

IGUIDrawer* CreateProtoDrawer() { return new GUIProtoDrawer(); }
IGUIDrawer* ProtoDrawerInstance() { return GUIProtoDrawer::Get(); }

// The constant exists for its initialiser, which hands the two functions above to the GUI
// framework without an explicit call from anywhere.
const bool s_DefaultDrawerFilled = [] {
    GUIFrameworkHooks& hooks = GetGUIFrameworkHooks();
    SetHookIfEmpty(hooks.m_CreateDefaultDrawer, &CreateProtoDrawer);
    SetHookIfEmpty(hooks.m_DefaultDrawerInstance, &ProtoDrawerInstance);
    return true;
}();

// Colours are packed as alpha, red, green, blue from the top byte down. kDarkFill is therefore
// black at alpha 128 of 255, about half transparent, and what lies behind a box stays visible.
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

// Takes m_Size as (horizontal, vertical). The vertical separator, slider and progress bar store
// (length, thickness) instead and must build their rectangles themselves.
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

// A negative distance grows the rectangle: the 15 pixel box of a checkbox inset by -3 becomes 21
// pixels wide and high.
TextRect Inset(const TextRect& r, f32 d) { return TextRect{r.m_Left + d, r.m_Top + d, r.m_Right - d, r.m_Bottom - d}; }

// The hover test of the looks that show hover while input is blocked.
bool CursorOver(const TextRect& r) {
    // The edges count as inside, and a cursor outside the window hovers nothing, whatever its last
    // coordinates were.
    Root* root = Root::Get();
    const f32 cx = f32(root->GetInput().m_CursorX), cy = f32(root->GetInput().m_CursorY);
    return root->m_CursorInWindow && cx >= r.m_Left && cx <= r.m_Right && cy >= r.m_Top && cy <= r.m_Bottom;
}

// Sets position and colour only; the other vertex fields keep what BasicVertex gives them. Callers
// switch the primitive kind to 1 before a group of triangles and back to 0 after it, as rectangles
// and text follow.
void Triangle(f32 x1, f32 y1, f32 x2, f32 y2, f32 x3, f32 y3, u32 color) {
    BasicVertex v[3];
    v[0].m_X = x1, v[0].m_Y = y1, v[0].m_Color = color;
    v[1].m_X = x2, v[1].m_Y = y2, v[1].m_Color = color;
    v[2].m_X = x3, v[2].m_Y = y3, v[2].m_Color = color;
    Graphics::AddTriangle(v);
}

// The font of a widget, else the drawer's font 0.
Font* FontOr(IGUIDrawer* drawer, Font* own) { return own ? own : drawer->GetFont(0); }

// The rectangle (normalised), within the enclosing clip rectangle when there is one.
ClipRect ClipWithin(const TextRect& r, const ClipRect* clip) {
    return Graphics::IntersectClip(ClipRect{std::min(r.m_Left, r.m_Right), std::min(r.m_Top, r.m_Bottom),
                                            std::max(r.m_Left, r.m_Right), std::max(r.m_Top, r.m_Bottom)},
                                   clip);
}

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
    // The timer doubles as the button's opacity: it scales the alpha of rim, fill and label. A
    // negative value means nothing is drawn, and OnWidgetDrawn is not called either.
    const f32 t = w->m_AnimTimer;
    if (t < 0) return true;
    BeginLook();
    // A pressed button shrinks by one pixel on each side. The hover test below uses the shrunken
    // rectangle too.
    const TextRect r = Inset(WidgetRect(w, x, y), w->m_Pressed ? 1.0f : 0.0f);
    const Color f = w->m_FilterColor;
    Color state;
    // Disabled is tested first, so a disabled button never lights up under the cursor.
    if (!w->m_Enabled)
        state = Shade(f, 0.35f);
    else if (Root::Get()->IsCursorInRect(r.m_Left, r.m_Top, r.m_Right, r.m_Bottom))
        state = f.ScaleChannels(0.7f, 0.7f, 0.7f, 1.0f);
    else
        state = Shade(f, 0.55f);
    state = state.ScaleAlpha(t);
    // A toggle that is held down swaps its tones: the state colour goes to the rim and a dark
    // shade fills the body. Otherwise the rim is dark and the body shows the state.
    if (w->m_Toggle && w->m_Pressed) {
        Outline(Inset(r, 2), 4, state.m_Value);
        Fill(r, f.ScaleChannels(0.3f, 0.3f, 0.3f, t).m_Value);
    } else {
        Outline(Inset(r, 2), 4, Shade(f, 0.2f).ScaleAlpha(t).m_Value);
        Fill(r, state.m_Value);
    }
    if (Font* font = FontOr(this, w->GetFont())) {
        // Holds a reference to the font until the label is drawn, since GetFont hands out a plain
        // pointer.
        RefPtr<Font> hold(font);
        // The label fades with the button but ignores the filter colour. At a timer of 1 it is
        // 0xFFFFFFFF when enabled and 0xFF808080 when disabled.
        const u32 color = (u32(Color::ToChannel(t * 255)) << 24) | (w->m_Enabled ? 0xFFFFFFu : 0x808080u);
        // Raising only the top edge by 2 moves the vertical centre, and with it the label, up by
        // one pixel.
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
    // Eases the linear progress so that the movement slows towards the end: 0.5 gives 0.75 and 1
    // gives 1. A frame 200 high is thus 150 high at half progress.
    const f32 s = 2 * f - f * f;
    const f32 height = w->m_Size.m_Y;
    TextRect r = WidgetRect(w, x, y);
    r.m_Bottom = r.m_Top + height * s;
    // An appearing frame grows down from its top edge. A disappearing one is shifted by the
    // missing height, so its bottom edge stays put: at s = 0.75 and height 200, the top moves down
    // 50 and the bottom is back at 200.
    if (w->m_State == kFrameDisappearing) {
        r.m_Top += (1 - s) * height;
        r.m_Bottom += (1 - s) * height;
    }
    const f32 depth = w->m_Position.m_Z + z;

    // The clip state is saved before the changes below, among them the switch to no clipping for
    // the title bar.
    Graphics::SavedClip saved;
    const ClipRect frameClip = ClipWithin(r, clip);
    Graphics::SetClipRect(&frameClip);
    Graphics::SetClipInScreenSpace(true);

    BeginLook();
    const Color fc = w->m_FilterColor;
    // Maps a channel to a dark range: 0 gives 32 and 255 gives 63. The body keeps a hint of the
    // filter colour and is fully opaque, whatever alpha that colour has.
    auto body = [](u8 c) { return u32((f32(c) * 0.25f + 64) * 0.5f); };
    Fill(r, 0xFF000000u | (body(fc.R()) << 16) | (body(fc.G()) << 8) | body(fc.B()), depth);

    // The contents take input tests while they are drawn; what is drawn
    // after the frame does not.
    InputState& input = Root::Get()->GetInput();
    input.m_InputBlocked = 0;
    input.m_UnblockAtEndOfFrame = 1;
    // The contents get the plain offset, not the eased rectangle. They do not slide or shrink
    // during the animation; frameClip uncovers or hides them.
    w->RenderContents(dt, x, y, z, &frameClip);
    input.BlockForFrame();

    // The title bar and the outer rims lie outside frameClip and would be cut off by it. The look
    // is set again because the contents may have left another blend mode or texture.
    Graphics::SetClipRect(nullptr);
    BeginLook();
    Outline(r, 5, Shade(fc, 0.55f).m_Value);
    // The bar is 35 pixels high and ends 5 above the body. It is placed from the animated
    // rectangle, so it travels down with the top edge of a disappearing frame.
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
    // With post-processing registered and not suspended, the scene behind the frame is
    // desaturated, blurred and tinted. In the other cases a plain rectangle over the whole screen
    // dims it. Saturation, blur and rectangle alpha all scale with the frame's linear progress,
    // not the eased one of DrawFrame.
    if (w->m_PostProcessRegistered && !w->m_PostProcessSuspended) {
        if (w->m_Desaturate > 0) Graphics::RequestPostProcess(Graphics::kPostProcessSaturation, f * w->m_Desaturate);
        if (w->m_Blur > 0) Graphics::RequestPostProcess(Graphics::kPostProcessSeparableBlur, f * w->m_Blur);
        Graphics::SetPostProcessColor(w->m_PostProcessColor.m_Value);
        Graphics::EndPostProcess();
        return true;
    }
    BeginLook();
    Root* root = Root::Get();
    // The fade colour's own alpha is the final strength: 0x80000000 at progress 0.5 is drawn with
    // alpha 0x40.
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
        // The label starts 28 pixels in, clear of the box, whose tick reaches as far as 21 pixels
        // from the left edge.
        font->RenderTextInRect(TextRect{r.m_Left + 28, r.m_Top, r.m_Right, r.m_Bottom}, 0,
                               kTextWrap | kTextCenterVertically, w->GetDisplayLabel().c_str(),
                               Color(w->m_Enabled ? kWhite : kGrey), 1.2f);
    }
    // Centres the 15 pixel box vertically: a checkbox 25 high puts it 5 below the top.
    const f32 bx = r.m_Left + 3, by = r.m_Top + (w->m_Size.m_Y - 15) * 0.5f;
    const TextRect box{bx, by, bx + 15, by + 15};
    Fill(box, kDarkFill);
    Outline(Inset(box, 1), 2, Shade(f, 0.2f).m_Value);
    const Color rim = !w->m_Enabled ? Shade(f, 0.35f) : hovered ? Shade(f, 0.7f) : Shade(f, 0.55f);
    Outline(Inset(box, -2), 2, rim.m_Value);
    if (w->m_Checked) {
        // The tick overhangs the box by 3 on each side, giving a 21 pixel square. Its lower corner
        // column is at x 7.875, and the two triangles share the edge there from y 13.125 to 21: a
        // short stroke to the left edge and a long one to the top right corner.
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
    // The size is (length, thickness) in both directions. The band is 4 pixels wide in the middle
    // of the thickness: at x1 = 100 and thickness 20 it runs from 108.5 to 112.5. A vertical
    // separator shows no label.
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
            // The line starts 5 pixels after the label: x1 = 100 and a text 60 wide put its left
            // end at 165.
            band.m_Left = x1 + (measured.m_Right - measured.m_Left) + 5;
        }
    }
    // A label longer than the separator leaves no room for a line. With a length of 50 in the
    // example above, the band would run from 165 back to 150, so it is skipped.
    if (band.m_Right - band.m_Left > 0 && band.m_Bottom - band.m_Top > 0) {
        BeginLook();
        Fill(band, Shade(f, 0.7f).m_Value);
    }
    OnWidgetDrawn(w, x, y, z, w->m_Vertical ? 1 : 0);
    return true;
}

bool GUIProtoDrawer::DrawInnerFrame(GUIInnerFrame* w, VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip) {
    // A width of zero or less suppresses the outline only; OnWidgetDrawn still runs.
    if (w->m_Size.m_X > 0) {
        BeginLook();
        Outline(WidgetRect(w, x, y), 2, w->m_Color.m_Value, w->m_Position.m_Z + z);
    }
    OnWidgetDrawn(w, x, y, z, 0);
    return true;
}

namespace {

// The dark body and the two rims of the boxes that hold text.
void DrawTextBoxFrame(const TextRect& r, Color f, bool enabled) {
    // The bright rim lies outside the dark one, and it alone shows whether the box is enabled.
    Fill(Inset(r, 2), kDarkFill);
    Outline(Inset(r, 3), 2, Shade(f, 0.2f).m_Value);
    Outline(Inset(r, 1), 2, Shade(f, enabled ? 0.55f : 0.35f).m_Value);
}

// The arrow of a scroll bar box, pointing out of the bar.
enum class ArrowPoint { kUp, kDown, kLeft, kRight };
// All four arrows list their corners clockwise on the screen, like the two triangles of the
// checkbox tick. Keep that order for a new shape, or it may vanish where back faces are culled.
// The caller sets the primitive kind.
void DrawArrow(const TextRect& box, ArrowPoint to) {
    const TextRect t = Inset(box, 3);
    const f32 midX = (t.m_Left + t.m_Right) * 0.5f, midY = (t.m_Top + t.m_Bottom) * 0.5f;
    switch (to) {
        case ArrowPoint::kUp: Triangle(midX, t.m_Top, t.m_Right, t.m_Bottom, t.m_Left, t.m_Bottom, kWhite); break;
        case ArrowPoint::kDown: Triangle(t.m_Left, t.m_Top, t.m_Right, t.m_Top, midX, t.m_Bottom, kWhite); break;
        case ArrowPoint::kLeft: Triangle(t.m_Left, midY, t.m_Right, t.m_Top, t.m_Right, t.m_Bottom, kWhite); break;
        case ArrowPoint::kRight: Triangle(t.m_Left, t.m_Top, t.m_Right, midY, t.m_Left, t.m_Bottom, kWhite); break;
    }
}

}  // namespace

bool GUIProtoDrawer::DrawInputbox(GUIInputbox* w, VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip) {
    BeginLook();
    RefPtr<Font> font(FontOr(this, w->GetFont()));
    const TextRect r = w->GetRect(x, y, z);
    const VekString text = GetDisplayText(w);
    DrawTextBoxFrame(r, w->m_FilterColor, w->m_Enabled);
    // A click finds its character in the text as drawn (scrolled when long).
    const TextRect drawn = DrawInputText(r.m_Left, r.m_Top, r.m_Right, r.m_Bottom, font.Get(), text,
                                         w->GetCaretOffset(), w->m_Enabled, w->IsFocused(), w->m_BlinkTimer);
    // Runs after the text is drawn because only then is its scrolled left edge known. The moved
    // caret shows at the next draw.
    if (w->m_Clicked && w->m_TextNavigation)
        w->SetCaretOffset(FindCaretPosition(drawn.m_Left, r.m_Top, r.m_Right, r.m_Bottom, font.Get(), text,
                                            w->m_ClickPosition.m_X, w->m_ClickPosition.m_Y));
    OnWidgetDrawn(w, x, y, z, 0);
    return true;
}

bool GUIProtoDrawer::DrawKeySelectBox(GUIKeySelectBox* w, VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip) {
    BeginLook();
    RefPtr<Font> font(FontOr(this, w->GetFont()));
    const TextRect r = w->GetRect(x, y, z);
    DrawTextBoxFrame(r, w->m_FilterColor, w->m_Enabled);
    // The text keeps 5 pixels of margin on each side. In a box 8 wide, a right margin would put
    // the right edge at 3, left of the left edge at 5, so narrow boxes drop it.
    TextRect area{r.m_Left + 5, r.m_Top, w->m_Size.m_X > 9 ? r.m_Right - 5 : r.m_Right, r.m_Bottom};
    const VekString& label = w->GetLabel();
    // One star for each character, not each byte, so caret offsets counted in characters fit the
    // masked text as well.
    const VekString shown = w->m_Password ? VekString(Utf8CharCount(label), '*') : label;
    if (font) {
        // The caret after the first length + offset characters; text that
        // would put it beyond the area moves left, clipped to the area.
        const s64 upTo = s64(Utf8CharCount(shown)) + w->GetCaretOffset();
        // The caret offset counts from the end of the text: five characters and an offset of -2
        // measure the first three. An offset that points before the start is held at the empty
        // prefix.
        const VekString head = Utf8Prefix(shown, u32(std::max<s64>(upTo, 0)));
        const TextRect measured = head.empty() ? TextRect{} : font->GetTextRect(0, 0, head.c_str());
        f32 caretX = area.m_Left + (measured.m_Right - measured.m_Left);
        // For an area from 100 to 200 and a measured width of 130, the caret would be at 230. The
        // overflow of 30 moves the text's left edge to 70 and the caret to 200, the right edge of
        // the area.
        const f32 overflow = caretX - area.m_Right;
        TextRect textRect = area;
        // The clip state is saved and replaced only when the text is scrolled; otherwise the
        // pointer stays empty and the reset below does nothing.
        std::unique_ptr<Graphics::SavedClip> saved;
        if (overflow > 0) {
            saved = std::make_unique<Graphics::SavedClip>();
            const ClipRect box{area.m_Left, area.m_Top, area.m_Right, area.m_Bottom};
            Graphics::SetClipRect(&box);
            Graphics::SetClipInScreenSpace(true);
            textRect.m_Left -= overflow;
            caretX -= overflow;
        }
        font->RenderTextInRect(textRect, 0, kTextCenterVertically, shown.c_str(), Color(w->m_Enabled ? kWhite : kGrey),
                               1.2f);
        // Ends the text's clip before the caret is drawn. A scrolled caret stands one pixel right
        // of the area and would otherwise be cut off.
        saved.reset();
        // The caret blinks by being drawn only while the timer is above 0.7, and only in a
        // focused, enabled box.
        if (w->IsFocused() && w->m_BlinkTimer > 0.7f && w->m_Enabled) {
            Graphics::SetTexture(nullptr);
            Graphics::DrawLine(caretX + 1, area.m_Top, caretX + 1, area.m_Bottom, 1, 1, 0, kWhite);
        }
        // Passes the scrolled left edge, so that a click finds the character that was really drawn
        // under it.
        if (w->m_Clicked && w->m_TextNavigation)
            w->SetCaretOffset(FindCaretPosition(textRect.m_Left, area.m_Top, area.m_Right, area.m_Bottom, font.Get(),
                                                shown, w->m_ClickPosition.m_X, w->m_ClickPosition.m_Y));
    }
    OnWidgetDrawn(w, x, y, z, 0);
    return true;
}

bool GUIProtoDrawer::DrawScrollbar(GUIScrollbar* w, VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip) {
    BeginLook();
    const TextRect thumb = GetScrollbarThumbRect(w, x, y, z), track = GetScrollbarTrackRect(w, x, y, z);
    const Color f = w->m_FilterColor;
    Fill(track, kDarkFill);
    Outline(Inset(track, 1), 2, Shade(f, 0.2f).m_Value);
    // The look of a part that lights up under the cursor.
    auto partColor = [&](const TextRect& part) {
        // Nothing lights up while the thumb is dragged, not even the thumb, so passing over an
        // arrow on the way leaves it unchanged.
        if (!w->m_Enabled) return Shade(f, 0.35f);
        const f32 k = CursorOver(part) && !w->m_Dragging ? 0.7f : 0.55f;
        return f.ScaleChannels(k, k, k, 1.0f);
    };
    if (w->m_DisplayArrows) {
        const f32 x0 = w->m_Position.m_X + x, y0 = w->m_Position.m_Y + y;
        // The flag selects the arrow: false is the one at the start (up or left), true the one at
        // the end (down or right). The pointing directions below depend on this.
        const TextRect first = w->GetArrowRect(x0, y0, false), second = w->GetArrowRect(x0, y0, true);
        Fill(Inset(first, 1), partColor(first).m_Value);
        Fill(Inset(second, 1), partColor(second).m_Value);
        Graphics::SetPrimitiveKind(1);
        DrawArrow(first, w->m_Vertical ? ArrowPoint::kUp : ArrowPoint::kLeft);
        DrawArrow(second, w->m_Vertical ? ArrowPoint::kDown : ArrowPoint::kRight);
        Graphics::SetPrimitiveKind(0);
    }
    Fill(Inset(thumb, 1), partColor(thumb).m_Value);
    OnWidgetDrawn(w, x, y, z, w->m_Vertical ? 1 : 0);
    return true;
}

bool GUIProtoDrawer::DrawListbox(GUIListbox* w, VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip) {
    BeginLook();
    RefPtr<Font> font(FontOr(this, w->GetFont()));
    const TextRect r = WidgetRect(w, x, y);
    DrawTextBoxFrame(r, w->m_FilterColor, w->m_Enabled);
    GUIScrollbar* sb = w->GetScrollbar();
    // The scroll bar lives in the list box's coordinate space.
    if (sb) sb->m_Position = Point3D_f32(w->m_Position.m_X + w->m_Size.m_X - 20, w->m_Position.m_Y, 0);
    if (font) {
        // The partly shown last row ends at the list's edge.
        Graphics::SavedClip saved;
        const ClipRect rows = ClipWithin(r, clip);
        Graphics::SetClipRect(&rows);
        Graphics::SetClipInScreenSpace(true);
        const f32 rowHeight = f32(font->GetFontHeight()) * 1.5f;
        // Rows advance by whole pixels although their cells keep the fraction: a font height of 15
        // gives cells 22.5 high at a step of 22, so the fourth row starts 66 below the top.
        const f32 rowStep = std::trunc(rowHeight);
        const u64 firstRow = sb ? sb->GetScrollPosition() : 0;
        // The limit by item count covers short and empty lists. A scroll position past the last
        // item gives an empty loop.
        const u64 end = std::min<u64>(w->m_Items.size(), firstRow + w->GetVisibleRows());
        const f32 k = w->m_Enabled ? 0.5f : 0.25f;
        for (u64 i = firstRow; i < end; ++i) {
            const f32 top = r.m_Top + f32(i - firstRow) * rowStep;
            const TextRect cell{r.m_Left + 5, top, r.m_Right - 25, top + rowHeight};
            const GUIListboxItem& item = w->m_Items[i];
            Root* root = Root::Get();
            // In table mode the items hold keys, which are looked up at each draw; otherwise the
            // stored text is shown as it is.
            const VekString text = w->m_Table ? root->GetString(item.m_Text) : item.m_Text;
            const VekString text2 = w->m_Table ? root->GetString(item.m_Text2) : item.m_Text2;
            font->RenderTextInRect(cell, 0, kTextCenterVertically, text.c_str(), Color(kWhite), 1.2f);
            font->RenderTextInRect(cell, 0, kTextCenterVertically | kTextAlignRight, text2.c_str(), Color(kWhite),
                                   1.2f);
            // A negative selection matches no row. The highlight is added over the finished text
            // and brightens it instead of covering it, and alpha blending is restored for the next
            // row's text.
            if (s64(i) != w->m_Selected) continue;
            Graphics::SetBlendMode(Graphics::kBlendAdditiveAlpha);
            Fill(TextRect{r.m_Left + 1, top, r.m_Right - 18, top + rowHeight},
                 w->m_FilterColor.ScaleChannels(k, k, k, k).m_Value);
            Graphics::SetBlendMode(Graphics::kBlendAlpha);
        }
    }
    // Drawn after the block above has ended, so the bar is under the caller's clip and not the one
    // for the rows.
    if (sb) sb->RenderAt(dt, x, y, z, clip);
    OnWidgetDrawn(w, x, y, z, 0);
    return true;
}

bool GUIProtoDrawer::DrawSlider(GUISlider* w, VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip) {
    BeginLook();
    const f32 x1 = w->m_Position.m_X + x, y1 = w->m_Position.m_Y + y;
    const f32 length = w->m_Size.m_X, thickness = w->m_Size.m_Y;
    const Color f = w->m_FilterColor;
    // The track takes the middle half of the thickness: 20 gives a band from 5 to 15.
    const TextRect track = w->m_Vertical ? TextRect{x1 + thickness / 4, y1, x1 + 3 * thickness / 4, y1 + length}
                                         : TextRect{x1, y1 + thickness / 4, x1 + length, y1 + 3 * thickness / 4};
    Fill(track, kDarkFill);
    Outline(Inset(track, 1), 2, Shade(f, 0.2f).m_Value);
    // With a resolution of 0 or 1 there is no position to choose, and the knob is left out.
    if (w->GetResolution() > 1) {
        f32 d = w->GetKnobOffset();
        // A dragged knob follows the cursor smoothly instead of showing the stored position. With
        // the cursor at 260, a grab offset of 8 and x1 = 100, it sits at 152. For a length of 200
        // and a knob of 16 the limit is 184. The inner max keeps that limit from going below 0
        // when the knob is longer than the slider, as std::clamp requires ordered bounds.
        if (w->m_Dragging) {
            const InputState& in = Root::Get()->GetInput();
            const f32 along = f32(w->m_Vertical ? in.m_CursorY : in.m_CursorX) - f32(w->m_GrabOffset);
            d = std::clamp(along - (w->m_Vertical ? y1 : x1), 0.0f, std::max(length - w->m_KnobSize, 0.0f));
        }
        const TextRect knob = w->GetKnobRect(x1, y1, d);
        // A dragged knob stays lit even when the cursor has left it.
        const f32 k = !w->m_Enabled ? 0.35f : w->m_Dragging || CursorOver(knob) ? 0.7f : 0.55f;
        Fill(Inset(knob, 1), Shade(f, k).m_Value);
    }
    OnWidgetDrawn(w, x, y, z, w->m_Vertical ? 1 : 0);
    return true;
}

bool GUIProtoDrawer::DrawProgressbar(GUIProgressbar* w, VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip) {
    BeginLook();
    const f32 x1 = w->m_Position.m_X + x, y1 = w->m_Position.m_Y + y;
    const f32 width = w->m_Size.m_X, height = w->m_Size.m_Y;
    // A vertical bar's size is (length, thickness).
    const TextRect r =
        w->m_Vertical ? TextRect{x1, y1, x1 + height, y1 + width} : TextRect{x1, y1, x1 + width, y1 + height};
    Fill(r, Shade(w->m_FilterColor, 0.5f).m_Value);
    if (w->m_Progress != 0) {
        // A stored maximum of 0 (or a progress beyond it) fills the bar, no more.
        const f32 share = w->m_MaxProgress ? std::min(f32(w->m_Progress) / f32(w->m_MaxProgress), 1.0f) : 1.0f;
        // The length is the first size component in both directions: progress 3 of 10 on a bar 150
        // long fills 45 pixels, measured up from the bottom edge when vertical.
        const f32 fill = share * width;
        Fill(w->m_Vertical ? TextRect{r.m_Left, r.m_Bottom - fill, r.m_Right, r.m_Bottom}
                           : TextRect{r.m_Left, r.m_Top, r.m_Left + fill, r.m_Bottom},
             0xC040FF40u);
    }
    // Drawn last and one pixel outside the bar, so the fill does not cover the border.
    Outline(TextRect{r.m_Left - 1, r.m_Top - 1, r.m_Right + 1, r.m_Bottom + 1}, 3, 0xC0FFFFFFu);
    OnWidgetDrawn(w, x, y, z, w->m_Vertical ? 1 : 0);
    return true;
}

// --- tooltips ----------------------------------------------------------------------

void GUIProtoDrawer::DrawTooltipBackground(f32 width, f32 height, Color c, f32 alpha) {
    BeginLook();
    // Coordinates start at (0, 0), so the tooltip's place on the screen must come from a transform
    // set beforehand. The fill has 70 percent of the colour's alpha, scaled by the fade. Red is
    // kept while green and blue drop, which gives a warmer tone.
    const u8 a = Color::ToChannel(f32(Color::ToChannel(f32(c.A()) * 0.7f)) * alpha);
    const Color fill(c.R(), Color::ToChannel(f32(c.G()) * 0.7f), Color::ToChannel(f32(c.B()) * 0.7f), a);
    Graphics::DrawRect(0, 0, width, height, 0, fill.m_Value);
}

void GUIProtoDrawer::DrawTooltipFrame(f32 width, f32 height, Color c, f32 alpha) {
    BeginLook();
    const Color rim(c.R(), Color::ToChannel(f32(c.G()) * 0.9f), Color::ToChannel(f32(c.B()) * 0.7f),
                    Color::ToChannel(f32(c.A()) * 0.9f * alpha));
    // The thin outline blends over the wide one, so the border is denser where they overlap and
    // softer beside it.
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
    // Without a font the labelled delimiter is left out completely, its line included.
    if (!font) return;
    const TextRect m = font->GetTextRect(0, 0, text.c_str());
    const f32 tw = m.m_Right - m.m_Left, th = m.m_Bottom - m.m_Top;
    f32 tx = left;
    // A positive position is the fraction of the width where the label's centre goes. From 0 to
    // 400 at 0.5, a text 80 wide starts at 160, with lines from 0 to 155 and from 245 to 400. At
    // zero or below the label sits at the left edge and a single line starts at 85.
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
    // 4 is the thickness of the line that DrawTooltipDelimiter draws. A null pointer, an empty
    // label and a missing font all give this height.
    if (!line || line->m_Label.empty()) return 4.0f;
    Font* font = GetFont(line->m_LabelFontIndex);
    return font ? f32(font->GetFontHeight() + 2) : 4.0f;
}

}  // namespace Vek
