// The launcher's look of check boxes, separators, input boxes, list boxes,
// scroll bars, sliders and progress bars.

#include "engine/core/root/root.h"
#include "engine/core/root/string_utils.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/transforms.h"
#include "engine/gui/gui_checkbox.h"
#include "engine/gui/gui_inputbox.h"
#include "engine/gui/gui_listbox.h"
#include "engine/gui/gui_progressbar.h"
#include "engine/gui/gui_separator.h"
#include "engine/gui/gui_slider.h"
#include "launcher/core/lum_gui_drawer.h"

#include <algorithm>
#include <cmath>

using Vek::Color;
namespace Graphics = Vek::Graphics;

namespace {

// Opaque white: used as a multiplying colour it leaves a sprite or text in its own colours.
constexpr u32 kWhite = 0xFFFFFFFFu;

}  // namespace

// Four looks come from two flags. Enabled draws sprite 11, with 12 on top when checked. Disabled
// and checked draws 11 with 13 on top. Disabled and unchecked draws 98 alone. The label is drawn
// only when the widget or slot 0 gives a font, but the box itself doesn't depend on one.
bool LumGUIDrawer::DrawCheckbox(Vek::GUICheckbox* w, VekTime, f32 x, f32 y, f32, const Vek::ClipRect*) {
    const f32 x1 = w->m_Position.m_X + x, y1 = w->m_Position.m_Y + y;
    const f32 x2 = x1 + w->m_Size.m_X, y2 = y1 + w->m_Size.m_Y;
    Vek::Font* font = w->GetFont() ? w->GetFont() : GetFont(0);
    LumDisabledLook disabled;
    // A box that is disabled but checked passes true here, just like an enabled one, so the tint
    // alone doesn't tell the two apart. The grey label colour and sprite 13 do that. Begin must
    // come before the first draw, because its result tints the label and all the sprites, and End
    // follows the last of them.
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
    // The sprites are centred on the full height, while the label's rectangle stops 4 short of the
    // bottom. With y1 = 0 and y2 = 40 the box is centred at 20 and the text at 18.
    const f32 bx = x1 + 13, by = (y1 + y2) / 2;
    if (w->m_Enabled) {
        BlitSkin(11, bx, by, k);
        // The hover glow is the same sprite added onto itself. Alpha blending has to be back
        // before the check mark is drawn, or the mark would be added to the picture too.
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

// The two end pieces keep their natural widths and the middle piece is tiled between them, so a
// longer line repeats the pattern instead of stretching it. Each piece takes its height from its
// own sprite, measured down from the same top.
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
    // The size is stored as length first and thickness second, whichever way the separator runs. A
    // vertical one therefore uses m_X as its height on screen.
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
        // The maximum keeps the rectangle from turning upside down under small text. A text height
        // of 20 gives c - 6 to c + 10, while a height of 4 or less gives an empty rectangle at c -
        // 6, about which the text is centred.
        font->RenderTextInRect(Vek::TextRect{x1, c - 6, end, c - 10 + std::max(4.0f, th)}, 0,
                               Vek::kTextCenterVertically, label.c_str(),
                               w->m_FilterColor.ScaleChannels(0.8f, 0.8f, 0.8f, 1.0f), 1.2f);
        start = x1 + tw + 5;
    }
    // The line begins 5 past the measured label, so a label as wide as the separator leaves no
    // room and no line is drawn. Without a label or a font, start is still x1 and the line takes
    // the whole length.
    if (start < end) DrawSeparatorLine(start, end, c + 3);
    return true;
}

// --- input boxes ----------------------------------------------------------------------

u32 LumGUIDrawer::GetCaretByteOffset(const VekString& text, s64 characters) {
    // Turns a count of UTF-8 characters into a byte offset by stepping over one whole character
    // per turn. For "aéb", where é takes two bytes, 2 characters give offset 3. A zero or negative
    // count gives 0, and a count past the end gives the size of the text, so the result is a valid
    // argument for substr.
    u32 byte = 0;
    for (s64 c = 0; c < characters && byte < text.size(); ++c) {
        ++byte;
        // Continuation bytes belong to the character before them.
        while (byte < text.size() && (u8(text[byte]) & 0xC0) == 0x80) ++byte;
    }
    return byte;
}

// Returns the offset of the next space, tab or newline, or the text's size if there is none. An
// offset already on such a character comes back unchanged. Comparing single bytes works for UTF-8,
// since the bytes of multi-byte characters are all 0x80 or above.
u32 LumGUIDrawer::FindWordEnd(const VekString& text, u32 byte) {
    while (byte < text.size() && text[byte] != ' ' && text[byte] != '\t' && text[byte] != '\n') ++byte;
    return byte;
}

void LumGUIDrawer::DrawMultilineInputText(Vek::Font* font, const VekString& text, s32 caretOffset, bool enabled,
                                          bool focused, f32 blinkTimer, const Vek::TextRect& r) {
    if (!font) return;
    const Vek::TextRect inset{r.m_Left + 10, r.m_Top + 10, r.m_Right - 10, r.m_Bottom - 10};
    // The caret offset counts from the end of the text: 0 is behind the last character. For
    // "hello" with an offset of -2 the sum is 3, so the caret stands between "hel" and "lo".
    const u32 caret = GetCaretByteOffset(text, s64(Vek::Utf8CharCount(text)) + caretOffset);
    // Wrapping moves a word to the next line as a whole. Measuring only up to a caret inside the
    // word could find it still fitting on the line above, so the measured part runs to the word's
    // end.
    const u32 wordEnd = FindWordEnd(text, caret);
    VekString shown = text.substr(0, caret);
    // The caret mark goes into the drawn copy only. The measurement below uses the plain text, so
    // the scroll position doesn't jump as the caret blinks.
    if (focused && enabled && blinkTimer > 0.7f) shown += "\\s6";
    shown += text.substr(caret);

    Vek::SpriteInfoArray* icons = m_InlineIcons.Get();
    const u32 iconCount = icons ? icons->m_Count : 0;
    const Vek::SpriteInfo* entries = icons ? icons->m_Entries : nullptr;
    const Vek::Point2D_f32 end =
        font->GetTextEndInRect(inset, text.substr(0, wordEnd).c_str(), 1.2f, iconCount, entries);
    // The view moves up by whole lines: the top line is never cut in half.
    const f32 limit = inset.m_Bottom - f32(font->GetMaxBearingYDown());
    const f32 step = f32(font->GetFontHeight()) * 1.2f;
    // Rounds the overshoot up to whole lines. With a limit of 100, a step of 24 and a text end at
    // 130, 30 / 24 rounds up to 2 and the text moves up by 48, ending at 82. The test on step
    // prevents a division by zero for a font without height.
    const f32 shift = end.m_Y > limit && step > 0 ? -std::ceil((end.m_Y - limit) / step) * step : 0;

    // The clip set below is not put back by hand, so this object has to be created before the clip
    // changes and live until the text is drawn.
    Graphics::SavedClip saved;
    Vek::ClipRect current;
    const bool had = Graphics::GetClipRect(&current);
    // Intersecting with the clip already in force keeps a box inside a clipped parent from drawing
    // outside that parent.
    const Vek::ClipRect box = Graphics::IntersectClip(
        Vek::ClipRect{inset.m_Left, inset.m_Top, inset.m_Right, inset.m_Bottom}, had ? &current : nullptr);
    Graphics::SetClipRect(&box);
    // The rectangle's bottom is pushed far down so that it doesn't limit the number of lines laid
    // out. What is visible is decided by the clip alone.
    font->RenderTextInRect(
        Vek::TextRect{inset.m_Left, inset.m_Top + shift, inset.m_Right, inset.m_Bottom + shift + 1000000}, 0,
        Vek::kTextWrap, shown.c_str(), Color(enabled ? kWhite : 0xFF808080u), 1.2f, iconCount, entries);
}

// Fill, frame and glow come first so that the text lies on top of them. A multi-line box returns
// right after its text, so the click handling at the end applies to single-line boxes only.
bool LumGUIDrawer::DrawInputbox(Vek::GUIInputbox* w, VekTime, f32 x, f32 y, f32 z, const Vek::ClipRect*) {
    Vek::Font* font = w->GetFont() ? w->GetFont() : GetFont(0);
    Graphics::SetTexture(nullptr);
    Graphics::SetBlendMode(Graphics::kBlendAlpha);
    const Vek::TextRect r = w->GetRect(x, y, z);
    const VekString text = GetDisplayText(w);
    Vek::IGUIDrawer* drawer = Vek::IGUIDrawer::GetCurrent();
    Graphics::DrawRect(r.m_Left, r.m_Top, r.m_Right, r.m_Bottom, 0,
                       (drawer ? drawer->GetColor(6) : GetColor(6)).m_Value);
    const f32 width = r.m_Right - r.m_Left, height = r.m_Bottom - r.m_Top;
    DrawWindowFrame(r.m_Left, r.m_Top, width, height, 1, 1.0f);
    if (LumIsCursorMode()) {
        Graphics::SetBlendMode(Graphics::kBlendAdditiveAlpha);
        DrawWindowFrame(r.m_Left, r.m_Top, width, height, 1, w->GetHighlight() * 0.6f);
        Graphics::SetBlendMode(Graphics::kBlendAlpha);
    }
    if (w->m_MultipleLines) {
        DrawMultilineInputText(font, text, w->GetCaretOffset(), w->m_Enabled, w->IsFocused(), w->m_BlinkTimer, r);
        return true;
    }
    // A click finds its character in the text as drawn (scrolled when long).
    const Vek::TextRect drawn = DrawInputText(r.m_Left, r.m_Top, r.m_Right, r.m_Bottom, font, text, w->GetCaretOffset(),
                                              w->m_Enabled, w->IsFocused(), w->m_BlinkTimer);
    if (w->m_Clicked && w->m_TextNavigation)
        w->SetCaretOffset(FindCaretPosition(drawn.m_Left, r.m_Top, r.m_Right, r.m_Bottom, font, text,
                                            w->m_ClickPosition.m_X, w->m_ClickPosition.m_Y));
    return true;
}

// --- lists ---------------------------------------------------------------------------------

bool LumGUIDrawer::DrawListbox(Vek::GUIListbox* w, VekTime, f32 x, f32 y, f32, const Vek::ClipRect*) {
    Vek::Font* font = w->GetFont() ? w->GetFont() : GetFont(0);
    Graphics::SetTexture(nullptr);
    Graphics::SetBlendMode(Graphics::kBlendAlpha);
    const f32 x1 = w->m_Position.m_X + x, y1 = w->m_Position.m_Y + y;
    const f32 width = w->m_Size.m_X, height = w->m_Size.m_Y, x2 = x1 + width, y2 = y1 + height;
    Vek::GUIScrollbar* sb = w->GetScrollbar();
    if (sb) {
        // This position leaves out x and y, unlike x1 and y1, because it is in the same space as
        // the list's own m_Position. The bar's length is the first size component: a list 200 high
        // gets a bar 194 long, starting 3 down and so leaving 3 at the bottom.
        sb->m_Position = Vek::Point3D_f32(w->m_Position.m_X + width + 20, w->m_Position.m_Y + 3, 0);
        sb->m_Size = Vek::Point2D_f32(height - 6, 20);
    }
    // During an animation the first row follows the smooth position, not the target row. The value
    // is held at 0 or above before the cast, since a negative one would become a huge row number.
    const u32 first = !sb               ? 0
                      : sb->m_Animating ? u32(std::max(0, LumWhole(sb->m_SmoothPosition + 0.375f)))
                                        : sb->m_ScrollPos;
    const u32 count = u32(w->m_Items.size());
    // The sum is made in 64 bits so that it can't wrap before being cut to the item count. If
    // first lies beyond the last item, last ends up below it and both row loops simply don't run.
    const u32 last = u32(std::min<u64>(u64(first) + w->GetVisibleRows(), count));
    const f32 lineHeight = font ? f32(font->GetFontHeight()) : 0;
    // Rows are spaced by a whole number, so each starts at the same fraction of a pixel as y1,
    // while the height of a row keeps its fraction. Without a font both are 0.
    const f32 pitch = f32(LumWhole(1.5f * lineHeight)), rowHeight = 1.5f * lineHeight;
    auto rowTop = [&](u32 i) { return y1 + f32(i - first) * pitch; };

    Vek::IGUIDrawer* drawer = Vek::IGUIDrawer::GetCurrent();
    const Color lit = drawer ? drawer->GetColor(5) : GetColor(5);
    Vek::Root* root = Vek::Root::Get();
    const Vek::InputState& input = root->GetInput();
    const f32 cx = f32(input.m_CursorX), cy = f32(input.m_CursorY);
    // Highlights are drawn before the panel, and the texts after it. The panel colour thus lies
    // over the highlights but not over the texts, and a fully opaque panel colour would hide the
    // highlights.
    for (u32 i = first; i < last; ++i) {
        const f32 top = rowTop(i), bottom = top + rowHeight;
        Color c;
        // Selection is tested first, so the selected row keeps the full colour even under the
        // cursor. Other rows under the cursor get the same colour at alpha 40. A negative
        // selection matches no row.
        if (s32(i) == w->m_Selected) {
            c = lit;
        } else if (LumIsCursorMode() && !input.m_InputBlocked && root->m_CursorInWindow && cx >= x1 && cx <= x2 &&
                   cy >= top && cy <= bottom) {
            c = lit;
            c.SetA(40);
        } else {
            continue;
        }
        Graphics::SetBlendMode(Graphics::kBlendAdditiveAlpha);
        Graphics::DrawRect(x1, top, x2, bottom, 0, c.m_Value);
        Graphics::SetBlendMode(Graphics::kBlendAlpha);
    }
    Graphics::DrawRect(x1, y1, x2, y2, 0, GetPanelColor().m_Value);
    DrawWindowFrame(x1, y1, width, height, 1, 1.0f);
    if (!font) return true;
    for (u32 i = first; i < last; ++i) {
        const Vek::GUIListboxItem& item = w->m_Items[i];
        const Vek::TextRect row{x1 + 5, rowTop(i), x2 - 25, rowTop(i) + rowHeight};
        // With a table, the item's two strings are keys to look up; without one they are the texts
        // themselves.
        const VekString text = w->m_Table ? root->GetString(item.m_Text) : item.m_Text;
        const VekString text2 = w->m_Table ? root->GetString(item.m_Text2) : item.m_Text2;
        font->RenderTextInRect(row, 0, Vek::kTextCenterVertically, text.c_str(), Color(kWhite), 1.2f);
        font->RenderTextInRect(row, 0, Vek::kTextCenterVertically | Vek::kTextAlignRight, text2.c_str(), Color(kWhite),
                               1.2f);
    }
    return true;
}

// The end pieces keep their natural heights and the middle is tiled between them. The width comes
// from the sprites, so the rectangle's right edge has no effect.
void LumGUIDrawer::DrawScrollThumb(const Vek::TextRect& r, f32 alpha) {
    const Color c = Color(kWhite).ScaleAlpha(alpha);
    const f32 topEnd = r.m_Top + f32(SpriteH(52)), bottomStart = r.m_Bottom - f32(SpriteH(97));
    DrawSpriteStretched(52, c, r.m_Left, r.m_Top, r.m_Left + f32(SpriteW(52)), topEnd);
    DrawSpriteTiledV(96, c, r.m_Left, topEnd, r.m_Left + f32(SpriteW(52)), bottomStart);
    DrawSpriteStretched(97, c, r.m_Left, bottomStart, r.m_Left + f32(SpriteW(97)), r.m_Bottom);
}

bool LumGUIDrawer::DrawScrollbar(Vek::GUIScrollbar* w, VekTime, f32 x, f32 y, f32 z, const Vek::ClipRect*) {
    // The launcher's bars have no arrow buttons.
    w->m_DisplayArrows = false;
    // Both rectangles are asked for after the arrows are switched off, so the helpers see the bar
    // without them.
    const Vek::TextRect thumb = GetScrollbarThumbRect(w, x, y, z);
    const Vek::TextRect track = GetScrollbarTrackRect(w, x, y, z);
    Graphics::SetBlendMode(Graphics::kBlendAlpha);
    Graphics::SetTexture(nullptr);
    Graphics::DrawRect(track.m_Left, track.m_Top, track.m_Right, track.m_Bottom, 0, GetPanelColor().m_Value);
    // With nothing to display in the bar, the empty track and its frame are still drawn. The glow
    // is a second, additive pass of the thumb at up to 0.3 of the highlight level.
    if (w->m_Displayed != 0) {
        DrawScrollThumb(thumb, 1.0f);
        if (w->GetHighlight() > 0) {
            Graphics::SetBlendMode(Graphics::kBlendAdditiveAlpha);
            DrawScrollThumb(thumb, w->GetHighlight() * 0.3f);
            Graphics::SetBlendMode(Graphics::kBlendAlpha);
        }
    }
    // The frame is not centred on the track. For a track from 100 to 120 across, it starts at 97
    // and is 21 wide, ending at 118; vertically it stands out by 2 at both ends.
    DrawWindowFrame(track.m_Left - 3, track.m_Top - 2, track.m_Right - track.m_Left + 1,
                    track.m_Bottom - track.m_Top + 4, 1, 1.0f);
    return true;
}

// --- sliders and progress bars --------------------------------------------------------------

namespace {

// A glow level moved 3 per second towards 1 while on, else towards 0.
f32 FadeGlow(f32 level, bool on, VekTime dt) { return std::clamp(level + (on ? 3 : -3) * dt, 0.0f, 1.0f); }

// The clip rectangle narrowed to the rectangle, in screen space.
void NarrowClip(const Vek::ClipRect& r) {
    // The new clip stays in force after the return, so a caller needs a SavedClip in scope first.
    // Because it intersects with the current clip, a second call can only narrow it further.
    Vek::ClipRect current;
    const bool had = Graphics::GetClipRect(&current);
    const Vek::ClipRect clip = Graphics::IntersectClip(r, had ? &current : nullptr);
    Graphics::SetClipRect(&clip);
}

}  // namespace

// The glow level moves here, and DrawSlider only reads it. A full fade takes a third of a second:
// a step of 0.1 s changes the level by 0.3.
bool LumGUIDrawer::UpdateSlider(Vek::GUISlider* w, VekTime dt, f32, f32, f32) {
    w->m_GlowLevel = FadeGlow(w->m_GlowLevel, w->m_GlowEnabled, dt);
    return true;
}

bool LumGUIDrawer::UpdateProgressbar(Vek::GUIProgressbar* w, VekTime dt, f32, f32, f32) {
    w->m_GlowLevel = FadeGlow(w->m_GlowLevel, w->m_GlowEnabled, dt);
    return true;
}

// Draws one of two looks. With at least two steps and no knob size it is a bar filled up to the
// value; otherwise it is a track with a knob, or a bare track when there are fewer than two steps.
bool LumGUIDrawer::DrawSlider(Vek::GUISlider* w, VekTime, f32 x, f32 y, f32, const Vek::ClipRect*) {
    Graphics::SetTexture(nullptr);
    Graphics::SetBlendMode(Graphics::kBlendAlpha);
    const f32 knobSize = w->m_KnobSize;
    const u32 n = w->m_Resolution, v = w->m_Value;
    const f32 x1 = w->m_Position.m_X + x, y1 = w->m_Position.m_Y + y;
    const f32 length = w->m_Size.m_X, thickness = w->m_Size.m_Y;
    const bool vertical = w->m_Vertical;
    // The track takes the middle half of the thickness: for 40 it runs from 10 to 30. The knob's
    // rectangle further down uses the full thickness.
    const Vek::TextRect track =
        vertical ? Vek::TextRect{x1 + thickness / 4, y1, x1 + thickness / 4 + thickness / 2, y1 + length}
                 : Vek::TextRect{x1, y1 + thickness / 4, x1 + length, y1 + thickness / 4 + thickness / 2};
    const f32 trackStart = vertical ? track.m_Top : track.m_Left;
    const f32 trackEnd = vertical ? track.m_Bottom : track.m_Right;

    // The knob along the track.
    Vek::Root* root = Vek::Root::Get();
    const Vek::InputState& input = root->GetInput();
    // Two steps are the least that give a knob a range to move in. The test also guards the
    // division by n - 1 below, which would be by zero for n = 1 and would wrap for n = 0.
    bool hasKnob = n >= 2, lit = false;
    f32 knobStart = trackStart;
    if (hasKnob) {
        if (w->m_Dragging) {
            const f32 cursor = f32(vertical ? input.m_CursorY : input.m_CursorX);
            // While dragged, the knob follows the cursor smoothly instead of standing at the
            // value's step. The grab offset keeps it from jumping to the cursor. The outer maximum
            // wins, so a knob longer than the track stays at the track's start.
            knobStart = std::max(trackStart, std::min(cursor - f32(w->m_GrabOffset), trackEnd - knobSize));
        } else {
            // The knob's own size is taken off the travel, so the last step ends flush with the
            // track. With 11 steps, value 5, a track of 200 and a knob of 20, the knob starts 90
            // along.
            knobStart = trackStart + f32(LumWhole(f32(v) / f32(n - 1) * (trackEnd - trackStart - knobSize)));
        }
        const Vek::TextRect knob = vertical ? Vek::TextRect{x1, knobStart, x1 + thickness, knobStart + knobSize}
                                            : Vek::TextRect{knobStart, y1, knobStart + knobSize, y1 + thickness};
        const f32 cx = f32(input.m_CursorX), cy = f32(input.m_CursorY);
        // Dragging alone keeps the knob lit, even when the cursor has left it.
        lit = w->m_Dragging || (root->m_CursorInWindow && cx >= knob.m_Left && cx <= knob.m_Right && cy >= knob.m_Top &&
                                cy <= knob.m_Bottom);
    }

    const Color filter = w->m_FilterColor;
    if (n > 1 && knobSize <= 0) {
        // A fill bar: black, then in the filter colour up to the value.
        Graphics::SavedClip saved;
        Graphics::SetClipInScreenSpace(true);
        const f32 fillEnd = x1 + f32(v) / f32(n) * length;
        DrawBar3(track.m_Left, track.m_Top - 4, track.m_Right, track.m_Bottom, 2, 88, 89, true, Color(0xFF000000u));
        // At 0 nothing is filled: the coloured bar is not drawn at all.
        if (fillEnd > x1) {
            // The coloured bar is drawn at full length and cut by the clip, so its pattern lines
            // up with the black one below. A value of 3 with a resolution of 10 and a length of
            // 200 shows the first 60.
            NarrowClip(Vek::ClipRect{x1, track.m_Top - 4, fillEnd, track.m_Bottom});
            DrawBar3(track.m_Left, track.m_Top - 4, track.m_Right, track.m_Bottom, 2, 88, 89, true, filter);
        }
        // The same fillEnd test as above means the narrowed clip is in force here, so the glow
        // covers only the filled part.
        if (fillEnd > x1 && w->m_GlowLevel > 0.001f) {
            Graphics::SetBlendMode(Graphics::kBlendAdditiveAlpha);
            Color glow = filter;
            glow.SetA(Color::ToChannel(w->m_GlowPower * w->m_GlowLevel * f32(filter.A())));
            DrawBar3(track.m_Left, track.m_Top - 4, track.m_Right, track.m_Bottom, 2, 88, 89, true, glow);
            Graphics::SetBlendMode(Graphics::kBlendAlpha);
        }
    } else {
        // The track up to the knob in the filter colour.
        const f32 c = (track.m_Top + track.m_Bottom) / 2 - 2;
        const f32 quarter = f32(SpriteH(16) >> 2);
        DrawSpriteStretched(2, filter, x1 - 5, c - quarter, x1 - 5 + f32(SpriteW(16)) / 2, c + quarter);
        if (hasKnob) {
            const f32 from = x1 + f32(SpriteW(2)) / 2 + 2;
            // The maximum keeps the strip from getting a negative width when the knob stands near
            // the start.
            const f32 to = std::max(from, knobStart + knobSize - f32(SpriteW(87)) / 2 + 5);
            DrawSpriteTiledH(88, filter, from, c - quarter, to, c + quarter);
        }
    }
    DrawBar3Centred(16, 86, 87, 10, track);
    // The skin is called directly here, so it is checked for null. The step test matches hasKnob,
    // so knobStart has been worked out.
    if (n > 1 && knobSize > 0 && m_Skin) {
        const f32 cx = vertical ? (track.m_Left + track.m_Right) / 2 : knobStart + knobSize / 2;
        const f32 cy = vertical ? knobStart + knobSize / 2 : (track.m_Top + track.m_Bottom) / 2;
        m_Skin->DrawSprite(cx, cy, 17, 0, 1, 1, 0, Color(kWhite));
        // Focus counts over the whole slider, not just the knob, and swaps length and thickness
        // for a vertical one.
        const bool focus =
            w->m_RequireFocusUnderPad &&
            root->IsCursorInRect(x1, y1, x1 + (vertical ? thickness : length), y1 + (vertical ? length : thickness));
        if (lit || focus)
            m_Skin->DrawSprite(cx, cy, 18, 0, 1, 1, 0, Color(kWhite));
        else
            m_Skin->DrawSprite(cx, cy, 19, 0, 1, 1, 0, Color(0xFFC8AA4Cu));
    }
    return true;
}

// Called once for the fill and again, with a lower or higher alpha and additive blending, for the
// glow. The strip is laid out for the whole bar and clipped to the fill, so its pattern stays
// still as progress grows.
void LumGUIDrawer::DrawProgressFill(Vek::GUIProgressbar* w, const Vek::TextRect& fill, f32 x1, f32 x2, f32 top,
                                    f32 bottom, f32 alpha) {
    const Color c = w->m_FilterColor.ScaleAlpha(alpha);
    {
        Graphics::SavedClip saved;
        NarrowClip(Vek::ClipRect{fill.m_Left, fill.m_Top, fill.m_Right, fill.m_Bottom});
        DrawSpriteStretched(89, c, x2 - f32(SpriteW(89)) / 2 - 10, top, x2 - 10, bottom);
        const f32 from = x1 + f32(SpriteW(2)) / 2 + 2;
        DrawSpriteTiledH(88, c, from, top, from + std::max(0.0f, x2 - x1 - 14), bottom);
    }
    // Drawn after the clip's scope has closed, since this end piece reaches beyond the fill's
    // right edge and would be cut off by it.
    DrawSpriteStretched(57, c, fill.m_Right - 1, top, fill.m_Right - 1 + f32(SpriteW(57)), bottom);
}

bool LumGUIDrawer::DrawProgressbar(Vek::GUIProgressbar* w, VekTime, f32 x, f32 y, f32, const Vek::ClipRect*) {
    Graphics::SetTexture(nullptr);
    Graphics::SetBlendMode(Graphics::kBlendAlpha);
    const f32 x1 = w->m_Position.m_X + x, y1 = w->m_Position.m_Y + y;
    const f32 length = w->m_Size.m_X, thickness = w->m_Size.m_Y;
    const f32 x2 = x1 + (w->m_Vertical ? thickness : length), y2 = y1 + (w->m_Vertical ? length : thickness);
    const f32 room = length - 42, s0 = x1 + 20;
    // For a length of 242 the room is 200, so 25 of 100 gives 50 and a horizontal fill runs from
    // x1 + 20 to x1 + 70. Testing for zero progress first also avoids dividing by a maximum of 0
    // on an idle bar.
    const f32 f = w->m_Progress != 0 ? f32(w->m_Progress) / f32(w->m_MaxProgress) * room : 0;
    const Vek::TextRect fill = w->m_Vertical ? Vek::TextRect{s0, y2 - f, x2, y2} : Vek::TextRect{s0, y1, s0 + f, y2};
    const f32 c = (y1 + y2) / 2 - 2, half = f32(SpriteH(88)) / 2;
    const f32 groove = x1 + f32(SpriteW(2)) / 2 + 2;
    {
        // The groove shows only beyond the fill.
        Graphics::SavedClip saved;
        Graphics::SetClipInScreenSpace(true);
        NarrowClip(Vek::ClipRect{fill.m_Right, fill.m_Top, s0 + room, y2});
        Graphics::DrawRect(groove, c - half, groove + std::max(0.0f, x2 - x1 - 14), c + half, 0, 0xFF1E0A00u);
    }
    if (w->m_Progress != 0) {
        DrawProgressFill(w, fill, x1, x2, c - half, c + half, 1.0f);
        if (w->m_GlowLevel > 0.001f) {
            Graphics::SetBlendMode(Graphics::kBlendAdditiveAlpha);
            DrawProgressFill(w, fill, x1, x2, c - half, c + half, w->m_GlowPower * w->m_GlowLevel);
            Graphics::SetBlendMode(Graphics::kBlendAlpha);
        }
    }
    // Drawn last, so the frame covers the edges of the groove and the fill. Alpha blending is
    // already back by then, whether or not there was a glow.
    DrawBar3Centred(1, 94, 95, 0, Vek::TextRect{x1, y1, x2, y2});
    return true;
}
