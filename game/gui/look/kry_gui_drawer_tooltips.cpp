// Separators (ornamental lines with an optional label set into them), inner
// frames (thin outlines) and tooltips (a dark shadowed box, its paper and
// border, and the delimiter lines between its rows) in the game's look.

#include "engine/core/root/root.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/transforms.h"
#include "engine/gui/base/tooltip.h"
#include "engine/gui/gui_inner_frame.h"
#include "engine/gui/gui_separator.h"
#include "game/gui/look/kry_gui_drawer_base.h"
#include "game/gui/look/kry_gui_params.h"

#include <algorithm>
#include <cmath>

using Vek::Color;
namespace Graphics = Vek::Graphics;

namespace {

// Frame numbers in the GUI texture for one separator style: the cap at each end and the piece
// repeated between them.
struct SeparatorSprites {
    u32 m_Start, m_Tile, m_End;
};

// Styles 6 and 7 share tile 130 and differ in their caps. Style 5 and anything unlisted fall to
// the default set.
SeparatorSprites SpritesOf(s32 style) {
    switch (style) {
        case 6: return {129, 130, 131};
        case 7: return {263, 130, 264};
        case 8: return {132, 133, 137};
        default: return {126, 127, 128};
    }
}

// The offset is measured before flipping: DrawSeparatorLine adds it to the centre line and then
// reflects the result. Style 6 flipped returns -6, so the label ends up at cy + 6, while unflipped
// it sits at cy + 10.
f32 LabelOffset(s32 style, bool flip) {
    if (style == 8) return flip ? 3.0f : 1.0f;
    if (style == 6 || style == 7) return flip ? -6.0f : 10.0f;
    return 2.0f;
}

}  // namespace

// --- separators ------------------------------------------------------------------------------------

bool KryGUIDrawerBase::DrawSeparator(Vek::GUISeparator* w, VekTime, f32 x, f32 y, f32 z, const Vek::ClipRect*) {
    Vek::RefPtr<Vek::Font> font(w->GetFont() ? w->GetFont() : GetFont(0));
    // These values stand when the widget carries no KryGUISeparatorParam: the plain style with a
    // centred label.
    s32 style = 5, align = 2;
    bool flip = false, mirror = false, middle = true;
    if (KryGUISeparatorParam* p = FindParam<KryGUISeparatorParam>(w)) {
        style = p->m_Style;
        align = p->m_TextAlign;
        flip = p->m_Flip;
        mirror = p->m_Mirror;
        middle = p->m_MiddleDecoration;
    }
    const f32 sx = w->m_Size.m_X, sy = w->m_Size.m_Y;
    // m_Size.m_X stays the length of the line even when it is vertical, so the two sizes swap
    // roles in finding the centre. A vertical 200 by 10 separator at the origin covers 10 across
    // and 200 down, giving a centre of (5, 100).
    const f32 cx = w->m_Position.m_X + x + (w->m_Vertical ? sy : sx) / 2;
    const f32 cy = w->m_Position.m_Y + y + (w->m_Vertical ? sx : sy) / 2;
    Vek::SpriteInfoArray* icons = w->GetSpriteInfoArray();
    Graphics::SetBlendMode(Graphics::kBlendAlpha);
    DrawSeparatorLine(cx, cy, sx, w->m_Vertical, flip, mirror, w->m_Position.m_Z + z, w->m_FilterColor, style,
                      w->GetDisplayLabel(), align, font.Get(), icons ? icons->m_Count : 0,
                      icons ? icons->m_Entries : nullptr, middle);
    return true;
}

void KryGUIDrawerBase::DrawSeparatorLine(f32 cx, f32 cy, f32 length, bool vertical, bool flip, bool mirror, f32 z,
                                         Color color, s32 style, const VekString& text, s32 textAlign,
                                         Vek::Font* font, u32 iconCount, const Vek::SpriteInfo* icons,
                                         bool middleDecoration) {
    // Out-of-range styles become 5 here, so the sprite choice and label offset below agree on one
    // style.
    if (style < 5 || style > 8) style = 5;
    const GfxMatrix saved = Graphics::GetTransform();
    Graphics::SavedClip savedClip;
    // A quarter turn about the centre lets the horizontal layout below serve vertical lines too.
    if (vertical) Graphics::RotateTransform(cx, cy, -1.5708f);
    if (flip || mirror) {
        // The scale works about the origin, so it is wrapped in a shift to the centre and back.
        // The line is thus reflected in place: mirrored, a point at cx + 10 lands at cx - 10.
        Graphics::TranslateTransform(cx, cy);
        Graphics::ScaleTransform(mirror ? -1.0f : 1.0f, flip ? -1.0f : 1.0f);
        Graphics::TranslateTransform(-cx, -cy);
    }
    Vek::Texture* skin = m_GuiTexture.Get();
    const SeparatorSprites s = SpritesOf(style);
    // A vertical line drops its label even if text was supplied, and so does a line without a
    // font.
    const bool labelled = !vertical && !text.empty() && font;
    f32 tw = 0;
    if (labelled) {
        const Vek::TextRect extent = font->GetTextRect(0, 0, text.c_str(), 500, iconCount, icons);
        tw = extent.m_Right - extent.m_Left;
    }
    const f32 l0 = cx - length / 2, l1 = cx + length / 2;
    // A stretch of the line with the caps at the ends it has; mirrored, the caps trade places.
    const u32 startCap = mirror ? s.m_End : s.m_Start, endCap = mirror ? s.m_Start : s.m_End;
    // Blit puts a sprite's hot spot at the given point, so the tiled part begins where the start
    // cap's right side ends. With a cap 20 wide and its hot spot at 5, tiling starts at from + 15.
    // At the other end it stops at the end cap's left side.
    auto stretch = [&](f32 from, f32 to, bool withStart, bool withEnd, u32 tile) {
        const f32 a = withStart ? from + f32(SpriteW(startCap) - SpriteHotX(startCap)) : from;
        const f32 b = withEnd ? to - f32(SpriteHotX(endCap)) : to;
        DrawSpriteTiledH(skin, tile, a, cy, b - a, z, 0, 0, color, color);
        if (withStart) Blit(startCap, from, cy, z, color);
        if (withEnd) Blit(endCap, to, cy, z, color);
    };
    // Style 8's ornament about a gap of the given half width at the centre.
    auto ornamented = [&](f32 gap) {
        const f32 leftEdge = cx - gap - f32(SpriteW(134)), rightEdge = cx + gap + f32(SpriteW(135));
        const f32 a = l0 + f32(SpriteW(startCap) - SpriteHotX(startCap)), b = l1 - f32(SpriteHotX(endCap));
        DrawSpriteTiledH(skin, 133, a, cy, leftEdge - a, z, 0, 0, color, color);
        DrawSpriteTiledH(skin, 136, rightEdge, cy, b - rightEdge, z, 0, 0, color, color);
        // Adding the hot spot cancels Blit's own shift, which puts the sprite's left edge exactly
        // on leftEdge.
        Blit(134, leftEdge + f32(SpriteHotX(134)), cy, z, color);
        Blit(135, cx + gap + f32(SpriteHotX(135)), cy, z, color);
        Blit(startCap, l0, cy, z, color);
        Blit(endCap, l1, cy, z, color);
    };
    f32 labelLeft = 0;
    if (!labelled) {
        if (style == 8 && middleDecoration)
            ornamented(0);
        else
            stretch(l0, l1, true, true, s.m_Tile);
    } else if (style == 8 && middleDecoration) {
        labelLeft = cx - tw / 2;
        // free is the space on one side of the label, so the test below amounts to the label
        // taking at most half the length. At length 300, a label of 100 leaves 100 a side and
        // keeps the ornament; one of 160 leaves 70 and 160 > 140, so plain stretches are drawn.
        // This branch ignores textAlign.
        const f32 free = (length - tw) / 2;
        if (tw <= 2 * free) {
            ornamented(tw / 2 + 3);
        } else {
            stretch(l0, labelLeft - 3, true, false, 133);
            stretch(labelLeft + tw + 3, l1, false, true, 133);
        }
    } else if (textAlign == 0) {
        labelLeft = l0;
        // The line takes what the label leaves, 3 units away from it, and has caps at both ends.
        // If the remainder is narrower than the end cap, the label stands alone.
        if (l1 - (l0 + tw + 3) >= f32(SpriteW(endCap))) stretch(l0 + tw + 3, l1, true, true, s.m_Tile);
    } else if (textAlign == 1) {
        labelLeft = l1 - tw;
        if ((labelLeft - 3) - l0 >= f32(SpriteW(startCap))) stretch(l0, labelLeft - 3, true, true, s.m_Tile);
    } else {
        // Any align value other than 0 and 1 centres the label. The two pieces carry a cap at
        // their outer ends and stay open towards the text.
        labelLeft = cx - tw / 2;
        stretch(l0, labelLeft - 3, true, false, s.m_Tile);
        stretch(labelLeft + tw + 3, l1, false, true, s.m_Tile);
    }
    if (labelled) {
        // The label reads the right way round: its box mirrored, the text not.
        Graphics::SetTransform(saved);
        f32 left = labelLeft;
        // Reflecting the box about cx turns its right edge into the left one, hence the extra tw.
        // With cx 100, labelLeft 20 and tw 30, the box 20 to 50 becomes 150 to 180.
        if (mirror) left = 2 * cx - labelLeft - tw;
        f32 y = cy + LabelOffset(style, flip);
        if (flip) y = 2 * cy - y;
        // The box reaches 30 units above and below y, and vertical centring puts the middle of the
        // text on y.
        font->RenderTextInRect(Vek::TextRect{left, y - 30, left + tw + 1, y + 30}, z, Vek::kTextCenterVertically,
                               text.c_str(), color, 1.2f, iconCount, icons);
    }
    // Without a label the rotation or reflection is still in force here and must not leak into
    // later drawing.
    Graphics::SetTransform(saved);
}

bool KryGUIDrawerBase::DrawInnerFrame(Vek::GUIInnerFrame* w, VekTime, f32 x, f32 y, f32 z, const Vek::ClipRect*) {
    // Style 9 applies unless the widget has a KryGUIInnerFrameParam.
    s32 style = 9;
    if (auto* p = static_cast<KryGUIInnerFrameParam*>(
            w->FindObject(VekString(), KryGUIInnerFrameParam::StaticGetClass(), VEK_GROUP_MULTIPLE)))
        style = p->m_Style;
    Graphics::SetBlendMode(Graphics::kBlendAlpha);
    DrawThinBox(w->m_Position.m_X + x, w->m_Position.m_Y + y, w->m_Size.m_X, w->m_Size.m_Y, w->m_Position.m_Z + z,
                w->m_Color, style);
    return true;
}

// --- tooltips -----------------------------------------------------------------------------------------

void KryGUIDrawerBase::DrawTooltipBackground(f32 w, f32 h, Color, f32 alpha) {
    const f32 b = f32(kTooltipInset);
    // Both factors ramp from 0 at a size of 50 to 1 at 175, since 125 * 0.008 = 1.
    const f32 fw = std::clamp((w - 50) * 0.008f, 0.0f, 1.0f), fh = std::clamp((h - 50) * 0.008f, 0.0f, 1.0f);
    const s32 s0 = s32(alpha * 128);
    // The larger dimension sets the shadow strength, between half and full. At alpha 1 that is 64
    // for a box up to 50 each way and 128 once either side reaches 175.
    const s32 shadow = s32((std::max(fw, fh) * 0.5f + 0.5f) * f32(s0));
    auto white = [](f32 a) { return Color((u32(std::clamp(a, 0.0f, 255.0f)) << 24) | 0xFFFFFFu); };
    Graphics::SetBlendMode(Graphics::kBlendAlpha);
    if (Vek::Texture* skin = m_GuiTexture.Get()) {
        const Color corner = white(f32(shadow));
        skin->DrawSprite(w + b, h + b, 314, 0, 3.5f, 3.5f, 0, corner);
        // The lower bound of 1 keeps the scale divisions below from dividing by zero.
        const s32 rh = std::max(SpriteH(315), 1), bw = std::max(SpriteW(316), 1);
        // The far ends of the two shadow strips weaken with their own dimension, while the ends at
        // the bottom right corner keep the full shadow value. A tooltip of height 50 has a side
        // strip fading to nothing.
        const Color side = white(f32(shadow) * fh), bottom = white(f32(shadow) * fw);
        skin->DrawSpritePartGradient(w + b, h + b, 315, 0, 3.5f, (2 * b + h) / f32(rh), 0, side, side, corner, corner);
        skin->DrawSpritePartGradient(w + b, h + b, 316, 0, (2 * b + w) / f32(bw), 3.5f, 0, bottom, corner, corner,
                                     bottom);
    }
    Graphics::SetTexture(nullptr);
    const f32 x1 = 5 - b, y1 = 5 - b, x2 = w + b - 5, y2 = h + b - 5;
    Graphics::DrawRectOutline(x1, y1, x2, y2, 0, 5, GetColor(18).ScaleAlpha(alpha).m_Value);
    Graphics::DrawRect(x1, y1, x2, y2, 0, GetColor(4).ScaleAlpha(alpha).m_Value);
    const Color border = GetColor(10).ScaleAlpha(alpha);
    const f32 l = 4 - b, t = 4 - b, r = w + b - 4, bb = h + b - 4;
    Vek::Texture* skin = m_GuiTexture.Get();
    // Each border edge starts past one corner sprite and is shortened by both, so tiles don't run
    // under the corners. Going clockwise from the top left, the corners are 298, 299, 300 and 301.
    DrawSpriteTiledH(skin, 302, l + f32(SpriteW(298)), t, (r - l) - f32(SpriteW(298) + SpriteW(299)), 0, 0, 0, border,
                     border);
    DrawSpriteTiledV(skin, 303, r, t + f32(SpriteH(299)), (bb - t) - f32(SpriteH(299) + SpriteH(300)), 0, 0, 0, border,
                     border);
    DrawSpriteTiledH(skin, 304, l + f32(SpriteW(301)), bb, (r - l) - f32(SpriteW(301) + SpriteW(300)), 0, 0, 0, border,
                     border);
    DrawSpriteTiledV(skin, 305, l, t + f32(SpriteH(298)), (bb - t) - f32(SpriteH(298) + SpriteH(301)), 0, 0, 0, border,
                     border);
    Blit(298, l, t, 0, border);
    Blit(299, r, t, 0, border);
    Blit(300, r, bb, 0, border);
    Blit(301, l, bb, 0, border);
}

// Tints what is already on screen by multiplying the paper texture over it, then lays the edge
// strips and corners on top. It therefore belongs after DrawTooltipBackground, whose fill it
// darkens.
void KryGUIDrawerBase::DrawTooltipFrame(f32 w, f32 h, Color, f32 alpha) {
    const f32 b = f32(kTooltipInset);
    const f32 l = -b, t = -b, r = w + b, bb = h + b;
    if (m_PaperTexture) {
        Graphics::SetTexture(nullptr);
        Graphics::SetBlendMode(Graphics::kBlendMultiply);
        DrawTiledRect(l, t, r, bb, 0, m_PaperTexture.Get(), Color(0xFFFFFFFFu).ScaleAlpha(alpha), 0, 0);
        // The edge sprites below rely on their alpha channel, so multiply blending has to end
        // here.
        Graphics::SetBlendMode(Graphics::kBlendAlpha);
    }
    // Alpha enters twice, so the frame fades faster than a plain alpha would: 0.5 gives 127, then
    // 63.
    const u32 a = u32(f32(u32(std::clamp(alpha, 0.0f, 1.0f) * 255)) * alpha);
    const Color full((a << 24) | 0xFFFFFFu), clear(0x00FFFFFFu);
    Vek::Texture* skin = m_GuiTexture.Get();
    // Draws one edge in three strips: fading in over half of corner c1, solid, then fading out
    // over half of corner c2. For a span of 200 with corners 40 and 60 long, these are 20, 150 and
    // 30. The running offset carries the tile pattern on from strip to strip.
    auto side = [&](bool vertical, u32 frame, f32 along, f32 from, f32 to, u32 c1, u32 c2) {
        const f32 in = f32(vertical ? SpriteH(c1) : SpriteW(c1)) / 2, out = f32(vertical ? SpriteH(c2) : SpriteW(c2)) / 2;
        const f32 middle = (to - from) - in - out;
        // When the half corners use up the whole span, the edge is left out and the corners alone
        // form that side.
        if (middle <= 0) return;
        f32 offset = 0;
        auto strip = [&](f32 at, f32 len, Color c0, Color c1c) {
            if (vertical)
                DrawSpriteTiledV(skin, frame, along, at, len, 0, offset, 0, c0, c1c);
            else
                DrawSpriteTiledH(skin, frame, at, along, len, 0, offset, 0, c0, c1c);
            offset += len;
        };
        strip(from, in, clear, full);
        strip(from + in, middle, full, full);
        strip(from + in + middle, out, full, clear);
    };
    side(false, 310, t, l, r, 306, 307);
    side(true, 311, r, t, bb, 307, 308);
    // Strips run left to right or top to bottom, so the bottom edge names its left corner, 309,
    // first.
    side(false, 312, bb, l, r, 309, 308);
    side(true, 313, l, t, bb, 306, 309);
    Blit(306, l, t, 0, full);
    Blit(307, r, t, 0, full);
    Blit(308, r, bb, 0, full);
    Blit(309, l, bb, 0, full);
}

// Draws a rule centred in the given rectangle. A vertical one ignores the label; a horizontal one
// breaks around it.
void KryGUIDrawerBase::DrawTooltipDelimiter(const VekString& label, s32 labelFontIndex, f32 labelPosition, f32 left,
                                            f32 top, f32 right, f32 bottom, Color color, f32 alpha, bool vertical) {
    const Color line = Color::Modulate(GetColor(10), color).ScaleAlpha(alpha * 0.5f);
    const Color textColor = GetColor(0).ScaleAlpha(alpha);
    Vek::Texture* skin = m_GuiTexture.Get();
    Graphics::SetBlendMode(Graphics::kBlendAlpha);
    if (vertical) {
        DrawSpriteTiledV(skin, 305, (left + right) / 2, top, bottom - top, 0, 0, 0, line, line);
        return;
    }
    const f32 y = (top + bottom) / 2;
    Vek::Font* font = GetFont(labelFontIndex);
    if (label.empty() || !font) {
        DrawSpriteTiledH(skin, 302, left, y, right - left, 0, 0, 0, line, line);
        return;
    }
    // The label is a key for the string lookup, so measuring must use the looked-up text.
    const VekString text = Vek::Root::Get()->GetString(label);
    const Vek::TextRect extent = font->GetTextRect(0, 0, text.c_str());
    const f32 tw = extent.m_Right - extent.m_Left;
    f32 textLeft = left;
    if (labelPosition > 0) {
        // labelPosition is the fraction of the width at which the label's centre sits. For a row
        // from 0 to 200, position 0.5 and text 40 wide, f is 80: the line covers 0 to 75, the text
        // 80 to 120, and the line resumes at 125.
        const f32 f = (right - left) * labelPosition - tw / 2;
        textLeft = left + f;
        DrawSpriteTiledH(skin, 302, left, y, f - 5, 0, 0, 0, line, line);
        const f32 from = left + f + tw + 5;
        // The pattern offset equals from - left, 125 in that example, so the tiles line up as if
        // the rule ran on behind the text.
        DrawSpriteTiledH(skin, 302, from, y, right - from, 0, (f - 5) + tw + 10, 0, line, line);
    } else {
        // A position of 0 or less puts the label at the left edge, with the line only to its
        // right.
        DrawSpriteTiledH(skin, 302, left + tw + 5, y, right - (left + tw + 5), 0, 0, 0, line, line);
    }
    font->RenderTextInRect(Vek::TextRect{textLeft, y - 30, textLeft + tw + 1, y + 30}, 0, Vek::kTextCenterVertically,
                           text.c_str(), textColor, 1.2f);
}

// Rows without a label, or whose font is missing, take 4 units, as does a null line. A labelled
// row takes the font height plus 2, so a font 16 high gives 18.
f32 KryGUIDrawerBase::GetDelimiterHeight(const Vek::ToolTipDelimiter* line) {
    if (!line || line->m_Label.empty()) return 4.0f;
    Vek::Font* font = GetFont(line->m_LabelFontIndex);
    return font ? f32(font->GetFontHeight() + 2) : 4.0f;
}
