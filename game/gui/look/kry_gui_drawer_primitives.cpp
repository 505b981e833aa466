// The building blocks of the game's look: tiled strips written straight into
// the sprite batch, the easing of frame transitions and the composite pieces
// (outlines, bars, frames, ornaments, button shapes) the widget looks combine.

#include "engine/core/root/root.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/transforms.h"
#include "engine/gui/gui_frame.h"
#include "game/gui/look/kry_gui_drawer_base.h"

#include <algorithm>
#include <cmath>

using Vek::Color;
namespace Graphics = Vek::Graphics;

namespace {

// More tiles than any screen shows: a length from a damaged file.
constexpr s32 kMaxTiles = 1 << 16;

// A composite sprite counts as missing, because the strips and edges here read one texture
// rectangle per sprite. Callers must handle null.
const Vek::SpriteEntry* Entry(Vek::Texture* texture, u32 frame) {
    const Vek::SpriteEntry* e = texture ? texture->GetSprite(frame) : nullptr;
    return e && !e->IsComposite() ? e : nullptr;
}

void Bind(Vek::Texture* texture) { Graphics::SetTexture(texture ? texture->GetDeviceTexture() : nullptr); }

// Channel by channel c0 (1 - s) + c1 s, truncated.
u32 Blend(Color c0, Color c1, f32 s) {
    // The share s is expected in 0 to 1. Halfway between 255 and 0 gives 127, since the fraction
    // is dropped.
    auto mix = [s](u8 a, u8 b) { return u32(s32(f32(a) * (1 - s) + f32(b) * s)) & 0xFFu; };
    return (mix(c0.A(), c1.A()) << 24) | (mix(c0.R(), c1.R()) << 16) | (mix(c0.G(), c1.G()) << 8) |
           mix(c0.B(), c1.B());
}

// The tiled strip along x (vertical false) or y, one quad per tile.
void TiledStrip(Vek::Texture* texture, u32 frame, f32 x, f32 y, f32 length, f32 z, f32 offset, f32 overlap,
                Color c0, Color c1, f32 scaleAcross, bool vertical) {
    Bind(texture);
    // Written as a negated comparison so that a length that is not a number is refused as well as
    // zero and negative ones. Callers rely on this when their corners leave no room for an edge.
    if (!(length > 0)) return;
    const Vek::SpriteEntry* e = Entry(texture, frame);
    if (!e || !texture->GetWidth() || !texture->GetHeight()) return;
    const f32 tile = f32(vertical ? e->Height() : e->Width());
    // Besides the division by zero this bounds the loop: a tile 16 long allows a strip of up to
    // 1048576 units.
    if (tile <= 0 || length / tile > f32(kMaxTiles)) return;
    // An overlap as long as the tile would never move on.
    const f32 v = overlap < tile ? std::max(overlap, 0.0f) : 0.0f;
    const f32 texW = f32(texture->GetWidth()), texH = f32(texture->GetHeight());
    // Brings the offset into the range from 0 up to one tile. With a tile of 32 an offset of 70
    // becomes 6, and a negative one becomes 0.
    f32 o = offset >= tile ? std::fmod(offset, tile) : std::max(offset, 0.0f);
    f32 pos = 0;
    u32 p = c0.m_Value;
    while (pos < length) {
        while (o >= tile) o -= tile;
        // Tiles after the first start v before the end of the last one. With tile 32, length 70
        // and overlap 1 they cover 0 to 32, 31 to 63 and 62 to 70.
        const f32 start = pos - std::min(pos, v);
        // The offset shortens the first tile, and the length cuts the last. With tile 32, offset
        // 10, length 70 and no overlap the pieces are 22, 32 and 16 long.
        f32 seg = tile - o;
        if (start + seg > length) seg = length - start;
        if (seg <= 0) break;
        pos = start + seg;
        // The colour at the end of a tile is the start colour of the next, so the gradient has no
        // steps at the joints. The last tile takes c1 itself, free of rounding.
        const u32 end = pos >= length ? c1.m_Value : Blend(c0, c1, pos / length);
        Vek::BasicVertex q[4];
        if (!vertical) {
            // The strip is shifted by the hot spot as a sprite would be. Across the strip the
            // scale also applies to the hot spot, so the strip grows about its line y.
            const f32 x0 = x + start - f32(e->m_HotX), x1 = x0 + seg;
            const f32 y0 = y - f32(e->m_HotY) * scaleAcross, y1 = y0 + f32(e->Height()) * scaleAcross;
            const f32 u0 = e->m_LeftU + o / texW, u1 = u0 + seg / texW;
            q[0] = {x0, y0, z, p, u0, e->m_TopV};
            q[1] = {x1, y0, z, end, u1, e->m_TopV};
            q[2] = {x1, y1, z, end, u1, e->m_BottomV};
            q[3] = {x0, y1, z, p, u0, e->m_BottomV};
        } else {
            // A strip along y ignores scaleAcross, for which DrawSpriteTiledV passes 1.
            const f32 x0 = x - f32(e->m_HotX), x1 = x0 + f32(e->Width());
            const f32 y0 = y + start - f32(e->m_HotY), y1 = y0 + seg;
            const f32 v0 = e->m_TopV + o / texH, v1 = v0 + seg / texH;
            q[0] = {x0, y0, z, p, e->m_LeftU, v0};
            q[1] = {x1, y0, z, p, e->m_RightU, v0};
            q[2] = {x1, y1, z, end, e->m_RightU, v1};
            q[3] = {x0, y1, z, end, e->m_LeftU, v1};
        }
        Graphics::AddQuad(q);
        // After a full tile this reaches the tile's length, and the top of the loop wraps it back
        // to 0.
        o += seg;
        p = end;
    }
}

// Starts at 0, ends at 1 and overshoots between: u 0.6 gives about 1.10. A slide driven by it goes
// past its goal and comes back.
f32 EaseOutBack(f32 u) {
    const f32 d = u - 1;
    return d * d * (2.70158f * d + 1.70158f) + 1;
}

// The tables below fill these four by position, so their order must not change.
struct CapSet {
    u32 m_Left, m_LeftSlanted, m_Right, m_RightSlanted;
};

}  // namespace

// --- tiled strips --------------------------------------------------------------------------

void KryGUIDrawerBase::DrawSpriteTiledH(Vek::Texture* texture, u32 frame, f32 x, f32 y, f32 length, f32 z, f32 offset,
                                        f32 overlap, Color c0, Color c1) {
    TiledStrip(texture, frame, x, y, length, z, offset, overlap, c0, c1, 1.0f, false);
}

void KryGUIDrawerBase::DrawSpriteTiledHScaled(Vek::Texture* texture, u32 frame, f32 x, f32 y, f32 length, f32 z,
                                              f32 offset, f32 overlap, Color color, f32 scaleY) {
    TiledStrip(texture, frame, x, y, length, z, offset, overlap, color, color, scaleY, false);
}

void KryGUIDrawerBase::DrawSpriteTiledV(Vek::Texture* texture, u32 frame, f32 x, f32 y, f32 length, f32 z, f32 offset,
                                        f32 overlap, Color c0, Color c1) {
    TiledStrip(texture, frame, x, y, length, z, offset, overlap, c0, c1, 1.0f, true);
}

// Draws one tiled line that fades in, stays even and fades out. With no middle it draws nothing,
// the fades included, so callers must leave room for one.
void KryGUIDrawerBase::DrawFadedStrip(Vek::Texture* texture, u32 frame, f32 x, f32 y, f32 fadeIn, f32 middle,
                                      f32 fadeOut, f32 z, f32 offset, Color color, bool vertical) {
    if (middle <= 0) return;
    // The ends keep the hue and lose the alpha, so the strip fades without shifting towards black.
    const Color clear = color.ScaleAlpha(0);
    auto strip = [&](f32 at, f32 length, Color a, Color b) {
        if (length <= 0) return;
        if (vertical)
            KryGUIDrawerBase::DrawSpriteTiledV(texture, frame, x, at, length, z, offset, 0, a, b);
        else
            KryGUIDrawerBase::DrawSpriteTiledH(texture, frame, at, y, length, z, offset, 0, a, b);
        // Moves the texture on with the strip, so the pattern runs through the joints. Lengths 20,
        // 100 and 20 start at offset, offset + 20 and offset + 120.
        offset += length;
    };
    const f32 start = vertical ? y : x;
    strip(start, fadeIn, clear, color);
    strip(start + fadeIn, middle, color, color);
    strip(start + fadeIn + middle, fadeOut, color, clear);
}

void KryGUIDrawerBase::DrawTiledRect(f32 l, f32 t, f32 r, f32 b, f32 z, Vek::Texture* texture, Color color, f32 ox,
                                     f32 oy) {
    Bind(texture);
    if (!texture || !texture->GetWidth() || !texture->GetHeight()) return;
    const f32 w = f32(texture->GetWidth()), h = f32(texture->GetHeight());
    // The position cancels out, so the pattern starts at the rectangle's corner and is shifted by
    // ox and oy: ox 64 on a texture 256 wide gives -0.25. Coordinates outside 0 to 1 rely on the
    // texture repeating.
    const f32 u0 = (l - (l + ox)) / w, v0 = (t - (t + oy)) / h;
    Graphics::DrawRect(l, t, r, b, z, color.m_Value, u0, v0, u0 + (r - l) / w, v0 + (b - t) / h);
}

// --- easing of transitions ------------------------------------------------------------------

Vek::Point2D_f32 KryGUIDrawerBase::GetFrameSlideOffset(Vek::GUIFrame* frame) {
    // A third of the screen in whole units: 1920 gives 640 and 1000 gives 333.
    const f32 third = f32(Vek::Root::Get()->GetScreenWidth() / 3);
    const f32 t = frame->m_Progress;
    // The frame coming in starts a third of the screen to the left and ends in place. The one
    // going out is in place at progress 1 and a third to the right at 0, so its ease runs on 1 -
    // t.
    if (frame->m_State == Vek::kFrameSwappedIn) return Vek::Point2D_f32(-third * (1 - EaseOutBack(t)), 0);
    if (frame->m_State == Vek::kFrameSwappingOut) return Vek::Point2D_f32(third * EaseOutBack(1 - t), 0);
    return Vek::Point2D_f32(0, 0);
}

f32 KryGUIDrawerBase::GetFrameFadeAlpha(Vek::GUIFrame* frame) {
    const f32 t = frame->m_Progress;
    // Incoming frames are opaque from half their progress. Others stay opaque down to a quarter
    // and then fade quickly: progress 0.1 gives 0.4.
    if (frame->m_State == Vek::kFrameAppearing || frame->m_State == Vek::kFrameSwappedIn) return std::min(1.0f, 2 * t);
    return t >= 0.25f ? 1.0f : 4 * t;
}

// --- outlines and bars ------------------------------------------------------------------------

void KryGUIDrawerBase::DrawThinBox(f32 x, f32 y, f32 w, f32 h, f32 z, Color color, s32 style) {
    Vek::Texture* skin = m_GuiTexture.Get();
    // Style 10 exchanges the top-left and bottom-right corners, and the other two are shared by
    // both looks.
    const u32 tl = style == 10 ? 142 : 138, tr = 139, br = style == 10 ? 143 : 140, bl = 141;
    // Edges run between the corners, so their lengths follow the sprites. A box 100 wide with
    // corners 8 and 6 wide has a top edge 86 long from x + 8. If the corners leave nothing,
    // TiledStrip skips the edge.
    DrawSpriteTiledH(skin, 144, x + f32(SpriteW(tl)), y, w - f32(SpriteW(tl) + SpriteW(tr)), z, 0, 0, color, color);
    DrawSpriteTiledV(skin, 145, x + w, y + f32(SpriteH(tr)), h - f32(SpriteH(tr) + SpriteH(br)), z, 0, 0, color, color);
    DrawSpriteTiledH(skin, 146, x + f32(SpriteW(bl)), y + h, w - f32(SpriteW(bl) + SpriteW(br)), z, 0, 0, color, color);
    DrawSpriteTiledV(skin, 147, x, y + f32(SpriteH(tl)), h - f32(SpriteH(tl) + SpriteH(bl)), z, 0, 0, color, color);
    Blit(tl, x, y, z, color);
    Blit(tr, x + w, y, z, color);
    Blit(br, x + w, y + h, z, color);
    Blit(bl, x, y + h, z, color);
}

void KryGUIDrawerBase::DrawBarV(Vek::Texture* texture, f32 x, f32 y, f32 height, f32 z, Color color) {
    const Vek::SpriteEntry* top = Entry(texture, 149);
    const Vek::SpriteEntry* bottom = Entry(texture, 150);
    // Without both caps the extent of the middle is unknown, so the bar is not drawn.
    if (!top || !bottom) return;
    // The middle runs from the lower edge of the top cap to the upper edge of the bottom one. A
    // top cap 20 high with its hot spot at 4 ends at y + 16.
    const f32 from = y + f32(top->Height() - top->m_HotY), to = y + height - f32(bottom->m_HotY);
    DrawSpriteTiledV(texture, 151, x, from, to - from, z, 0, 0, color, color);
    texture->DrawSprite(x, y, 149, 0, 1, 1, z, color);
    texture->DrawSprite(x, y + height, 150, 0, 1, 1, z, color);
}

void KryGUIDrawerBase::DrawBarH(Vek::Texture* texture, f32 x, f32 y, f32 width, f32 z, Color color) {
    const Vek::SpriteEntry* left = Entry(texture, 852);
    const Vek::SpriteEntry* right = Entry(texture, 854);
    if (!left || !right) return;
    // The same reckoning as in DrawBarV turned along x: from the right edge of the left cap to the
    // left edge of the right cap.
    const f32 from = x + f32(s32(left->Width()) - left->m_HotX), to = x + width - f32(right->m_HotX);
    DrawSpriteTiledH(texture, 853, from, y, to - from, z, 0, 0, color, color);
    texture->DrawSprite(x, y, 852, 0, 1, 1, z, color);
    texture->DrawSprite(x + width, y, 854, 0, 1, 1, z, color);
}

// The points lie inside l and r, and the rectangle shrinks to make room. With l 0, r 200 and
// points of 26 it spans 26 to 174, and the tips reach 0 and 200 at half height. The bar is
// untextured, so a caller must bind its texture again afterwards.
void KryGUIDrawerBase::DrawPointedBar(f32 l, f32 t, f32 r, f32 b, f32 z, Color color, f32 leftPoint, f32 rightPoint) {
    Graphics::SetTexture(nullptr);
    Graphics::DrawRect(l + leftPoint, t, r - rightPoint, b, z, color.m_Value);
    const f32 m = (t + b) / 2;
    const u32 c = color.m_Value;
    if (leftPoint > 0) {
        const Vek::BasicVertex tri[3] = {{l + leftPoint, t, z, c, 0, 0}, {l + leftPoint, b, z, c, 0, 0}, {l, m, z, c, 0, 0}};
        Graphics::AddTriangle(tri);
    }
    if (rightPoint > 0) {
        const Vek::BasicVertex tri[3] = {
            {r - rightPoint, t, z, c, 0, 0}, {r, m, z, c, 0, 0}, {r - rightPoint, b, z, c, 0, 0}};
        Graphics::AddTriangle(tri);
    }
    // The quads of the callers go on as quads.
    Graphics::SetPrimitiveKind(0);
}

// The four colours go clockwise from the top-left corner. The edges lie inside the rectangle and
// blend between the colours of the corners they join, so the border can carry a gradient all the
// way round.
void KryGUIDrawerBase::DrawFrameBorder(f32 l, f32 t, f32 r, f32 b, f32 z, f32 scale, Color c0, Color c1, Color c2,
                                       Color c3) {
    Vek::Texture* skin = m_GuiTexture.Get();
    if (!skin) return;
    skin->DrawSprite(l, t, 319, 0, scale, scale, z, c0);
    skin->DrawSprite(r, t, 320, 0, scale, scale, z, c1);
    skin->DrawSprite(r, b, 321, 0, scale, scale, z, c2);
    skin->DrawSprite(l, b, 322, 0, scale, scale, z, c3);
    // Each edge one stretched quad between its corners, the colours of the
    // corners it joins at its ends.
    auto edge = [&](u32 n, f32 x1, f32 y1, f32 x2, f32 y2, u32 a, u32 bb, u32 c, u32 d) {
        const Vek::SpriteEntry* e = Entry(skin, n);
        // A missing sprite or corners that meet leave the edge out. Otherwise the ends would cross
        // and turn the quad over.
        if (!e || x2 <= x1 || y2 <= y1) return;
        Bind(skin);
        Graphics::DrawRectGradient(x1, y1, x2, y2, z, a, bb, c, d, e->m_LeftU, e->m_TopV, e->m_RightU, e->m_BottomV);
    };
    const f32 wTL = f32(SpriteW(319)) * scale, hTL = f32(SpriteH(319)) * scale;
    const f32 wTR = f32(SpriteW(320)) * scale, hTR = f32(SpriteH(320)) * scale;
    const f32 wBR = f32(SpriteW(321)) * scale, hBR = f32(SpriteH(321)) * scale;
    const f32 wBL = f32(SpriteW(322)) * scale, hBL = f32(SpriteH(322)) * scale;
    const f32 top = f32(SpriteH(323)) * scale, right = f32(SpriteW(324)) * scale;
    const f32 bottom = f32(SpriteH(325)) * scale, left = f32(SpriteW(326)) * scale;
    edge(323, l + wTL, t, r - wTR, t + top, c0.m_Value, c1.m_Value, c1.m_Value, c0.m_Value);
    edge(324, r - right, t + hTR, r, b - hBR, c1.m_Value, c1.m_Value, c2.m_Value, c2.m_Value);
    edge(325, l + wBL, b - bottom, r - wBR, b, c3.m_Value, c2.m_Value, c2.m_Value, c3.m_Value);
    edge(326, l, t + hTL, l + left, b - hBL, c0.m_Value, c0.m_Value, c3.m_Value, c3.m_Value);
}

// --- frames ------------------------------------------------------------------------------------

void KryGUIDrawerBase::DrawStretchedFrame(f32 l, f32 t, f32 r, f32 b, f32 z, Color color) {
    // Each corner is built from three sprites laid over one another at the same point, in this
    // order.
    const u32 corners[4][3] = {{13, 14, 15}, {16, 17, 18}, {19, 20, 21}, {22, 23, 24}};
    const f32 at[4][2] = {{l + 1, t + 1}, {r - 1, t + 1}, {r - 1, b - 1}, {l + 1, b - 1}};
    // The corners take 41 units at each end, and the edges are stretched over the rest. A frame
    // 282 wide has 200 left, which gives a scale of 20. At 82 or less there is no edge to draw.
    const f32 across = (r - l - 82) / 10, down = (b - t - 82) / 10;
    if (across > 0) {
        Blit(25, l + 41, t + 1, z, color, across, 2);
        Blit(27, l + 41, b - 1, z, color, across, 2);
    }
    if (down > 0) {
        Blit(26, r - 1, t + 41, z, color, 2, down);
        Blit(28, l + 1, t + 41, z, color, 2, down);
    }
    for (u32 c = 0; c < 4; ++c)
        for (u32 n : corners[c]) Blit(n, at[c][0], at[c][1], z, color, 2, 2);
}

void KryGUIDrawerBase::DrawOrnamentFrame(f32 l, f32 t, f32 r, f32 b, f32 z, Color color, u8 corners) {
    Vek::Texture* skin = m_GuiTexture.Get();
    // One bit per corner, clockwise from the top left: 1, 2, 4, 8. A value of 5 shows the top-left
    // and bottom-right corners.
    const bool tl = corners & 1, tr = corners & 2, br = corners & 4, bl = corners & 8;
    // Where an edge ends: at the corner's extent, or at the perpendicular edge's thickness.
    const f32 topFrom = l + f32(tl ? SpriteW(29) : SpriteW(36)), topTo = r - f32(tr ? SpriteW(30) : SpriteW(34));
    const f32 bottomFrom = l + f32(bl ? SpriteW(32) : SpriteW(36)), bottomTo = r - f32(br ? SpriteW(31) : SpriteW(34));
    const f32 leftFrom = t + f32(tl ? SpriteH(29) : SpriteH(33)), leftTo = b - f32(bl ? SpriteH(32) : SpriteH(35));
    const f32 rightFrom = t + f32(tr ? SpriteH(30) : SpriteH(33)), rightTo = b - f32(br ? SpriteH(31) : SpriteH(35));
    // The top and right edges overlap their tiles by one unit, while the bottom and left ones lay
    // them end to end.
    DrawSpriteTiledH(skin, 33, topFrom, t, topTo - topFrom, z, 0, 1, color, color);
    DrawSpriteTiledV(skin, 34, r, rightFrom, rightTo - rightFrom, z, 0, 1, color, color);
    DrawSpriteTiledH(skin, 35, bottomFrom, b, bottomTo - bottomFrom, z, 0, 0, color, color);
    DrawSpriteTiledV(skin, 36, l, leftFrom, leftTo - leftFrom, z, 0, 0, color, color);
    if (tl) Blit(29, l, t, z, color);
    if (tr) Blit(30, r, t, z, color);
    if (br) Blit(31, r, b, z, color);
    if (bl) Blit(32, l, b, z, color);
    const Color half = color.ScaleAlpha(0.5f);
    // A row of decoration in three parts, two end pieces and a tiled middle that fills what they
    // leave. In a frame 600 wide with inset 81 and ends 20 wide, the middle starts at l + 101 and
    // is 398 long.
    auto row = [&](f32 y, f32 inset, u32 left, u32 middle, u32 right) {
        const f32 wl = f32(SpriteW(left)), wr = f32(SpriteW(right));
        Blit(left, l + inset, y, z, half);
        Blit(right, r - inset - wr, y, z, half);
        DrawSpriteTiledH(skin, middle, l + inset + wl, y, (r - l) - (wl + wr + 2 * inset), z, 0, 0, half, half);
    };
    row(t + 19, 81, 37, 38, 39);
    row(t + 83, 33, 40, 41, 42);
}

void KryGUIDrawerBase::DrawOrnateFrame(f32 l, f32 t, f32 r, f32 b, f32 z, Color color) {
    Vek::Texture* skin = m_GuiTexture.Get();
    // The right side is placed one unit further out, and the centre is taken from that edge so
    // that both halves stay equally long.
    const f32 r1 = r + 1, cx = (l + r1) / 2;
    const Color deco = color.ScaleAlpha(0.5f);
    auto tiledH = [&](u32 n, f32 from, f32 to, f32 y, Color c) {
        DrawSpriteTiledH(skin, n, from, y, to - from, z, 0, 0, c, c);
    };
    auto tiledV = [&](u32 n, f32 x, f32 from, f32 to, Color c) {
        DrawSpriteTiledV(skin, n, x, from, to - from, z, 0, 0, c, c);
    };
    // Edges in two halves about the centre pieces, then the pieces over them.
    const f32 half49 = f32(SpriteW(49)) / 2, half50 = f32(SpriteW(50)) / 2;
    // The top edge stops at both sides of the centre piece, whose half width is taken off each
    // half. The bottom edge does the same with its own piece.
    tiledH(51, l + f32(SpriteW(45)), cx - half49, t, color);
    tiledH(51, cx + half49, r1 - f32(SpriteW(46)), t, color);
    tiledH(53, l + f32(SpriteW(48)), cx - half50, b, color);
    tiledH(53, cx + half50, r1 - f32(SpriteW(47)), b, color);
    tiledV(52, r1, t + f32(SpriteH(46)), b - f32(SpriteH(47)), color);
    tiledV(54, l, t + f32(SpriteH(45)), b - f32(SpriteH(48)), color);
    Blit(45, l, t, z, color);
    Blit(46, r1, t, z, color);
    Blit(47, r1, b, z, color);
    Blit(48, l, b, z, color);
    Blit(49, cx, t, z, color);
    Blit(50, cx, b, z, color);
    // The rows of decoration under the top and over the bottom.
    auto row = [&](f32 y, u32 start, u32 left, u32 a, u32 m, u32 c, u32 right, u32 end) {
        // The row is laid out from the centre: three pieces 30 units apart, end pieces 82 units in
        // from the sides, and tiled parts filling the gaps. On a frame too narrow for them the
        // tiled parts vanish and the pieces stay.
        Blit(start, l + 82, y, z, deco);
        tiledH(left, l + 82 + f32(SpriteW(start)), cx - 30, y, deco);
        tiledH(right, cx + 30, r1 - 82 - f32(SpriteW(end)), y, deco);
        Blit(a, cx - 30, y, z, deco);
        Blit(m, cx, y, z, deco);
        Blit(c, cx + 30, y, z, deco);
        Blit(end, r1 - 82, y, z, deco);
    };
    row(t + 21, 55, 56, 57, 58, 59, 60, 61);
    row(b - 22, 62, 63, 64, 65, 66, 67, 68);
    // The inner band.
    tiledH(71, l + 20 + f32(SpriteW(70)), r1 - 20 - f32(SpriteW(72)), t + 83, deco);
    tiledH(78, l + 20 + f32(SpriteW(74)), r1 - 20 - f32(SpriteW(75)), t + 86, deco);
    tiledV(79, r1 - 20, t + 86, b - 82, deco);
    tiledV(80, l + 20, t + 86, b - 82, deco);
    Blit(69, l + 20, t + 83, z, deco);
    Blit(70, l + 20, t + 83, z, deco);
    Blit(72, r1 - 20, t + 83, z, deco);
    Blit(73, r1 - 20, t + 83, z, deco);
    Blit(74, l + 20, t + 86, z, deco);
    Blit(75, r1 - 20, t + 86, z, deco);
    Blit(76, r1 - 20, b - 82, z, deco);
    Blit(77, l + 20, b - 82, z, deco);
}

void KryGUIDrawerBase::DrawFrameTitle(f32 l, f32 t, f32 r, f32, f32 z, const VekString& title, Vek::Font* font,
                                      Color color) {
    if (!font) return;
    // The title's box keeps 60 units free at each side. Its middle is 52 below the top, which is
    // where the two ornaments are placed.
    const Vek::TextRect box{l + 60, t + 20, r - 60, t + 84};
    const Vek::TextRect extent = font->GetTextRect(0, 0, title.c_str(), 500);
    const f32 tw = extent.m_Right - extent.m_Left;
    font->RenderTextInRect(box, z, Vek::kTextCenter | Vek::kTextCenterVertically, title.c_str(), color, 1.2f);
    const f32 wl = f32(SpriteW(43)), wr = f32(SpriteW(44));
    // The space left on each side once the text, both ornaments and 10 spare units are taken off.
    // A box of 400 with text 200 and ornaments of 40 leaves 55, so the left one is placed at l +
    // 123.
    const f32 g = ((box.m_Right - box.m_Left) - tw - wl - wr - 10) / 2;
    // A long title drops its ornaments. The text has already been drawn and stays.
    if (g < 0) return;
    Blit(43, l + 60 + g + wl / 2 - 12, t + 52, z, color);
    Blit(44, r - 60 - g - wr / 2 + 12, t + 52, z, color);
}

// Draws the four sides as faded strips and then the corners named by the bits, as in
// DrawOrnamentFrame. The phase shifts the pattern along the sides, so borders with different
// phases do not look alike.
void KryGUIDrawerBase::DrawRunningGlowBorder(f32 l, f32 t, f32 r, f32 b, f32 z, Color color, f32 phase, u8 corners) {
    Vek::Texture* skin = m_GuiTexture.Get();
    const bool tl = corners & 1, tr = corners & 2, br = corners & 4, bl = corners & 8;
    // One end of a side: the gap and the fade.
    struct End {
        f32 m_Gap, m_Fade;
    };
    auto end = [](bool present, f32 halfCorner, f32 thickness) {
        // With a corner the side starts at half the corner's size and fades in over the other
        // half, under the sprite. Without one it starts at the very end and fades over the
        // thickness of the side it meets.
        return present ? End{halfCorner, halfCorner} : End{0, thickness};
    };
    auto side = [&](bool vertical, u32 frame, f32 along, f32 from, f32 to, End a, End c, f32 offset) {
        // A side from 0 to 300 with a 40 wide corner at the start and none at the end, where the
        // neighbour is 12 thick, starts at 20, is 280 long and has an even part of 248.
        const f32 start = from + a.m_Gap, length = (to - c.m_Gap) - start;
        const f32 middle = length - a.m_Fade - c.m_Fade;
        if (middle <= 0) return;
        DrawFadedStrip(skin, frame, vertical ? along : start, vertical ? start : along, a.m_Fade, middle, c.m_Fade, z,
                       offset, color, vertical);
    };
    const f32 topThick = f32(SpriteH(9)), rightThick = f32(SpriteW(10)), bottomThick = f32(SpriteH(11)),
              leftThick = f32(SpriteW(12));
    // Offsets are fractions of the side's own tile: a tile 64 wide and phase 0.25 give 48. The top
    // and bottom count against the phase and the upright sides with it.
    side(false, 9, t, l, r, end(tl, f32(SpriteW(1)) / 2, leftThick), end(tr, f32(SpriteW(2)) / 2, rightThick),
         f32(SpriteW(9)) * (1 - phase));
    side(true, 10, r, t, b, end(tr, f32(SpriteH(2)) / 2, topThick), end(br, f32(SpriteH(3)) / 2, bottomThick),
         f32(SpriteH(10)) * phase);
    side(false, 11, b, l, r, end(bl, f32(SpriteW(4)) / 2, leftThick), end(br, f32(SpriteW(3)) / 2, rightThick),
         f32(SpriteW(11)) * (1.3f - phase));
    side(true, 12, l, t, b, end(tl, f32(SpriteH(1)) / 2, topThick), end(bl, f32(SpriteH(4)) / 2, bottomThick),
         f32(SpriteH(12)) * phase);
    if (tl) Blit(1, l, t, z, color);
    if (tr) Blit(2, r, t, z, color);
    if (br) Blit(3, r, b, z, color);
    if (bl) Blit(4, l, b, z, color);
}

// Takes a position and size, unlike the other borders here, which take four edges. It lays the
// sides first and the corners over their faded ends.
void KryGUIDrawerBase::DrawFadedBorder(f32 x, f32 y, f32 w, f32 h, f32 z, Color color, u8 corners) {
    Vek::Texture* skin = m_GuiTexture.Get();
    // A bit chooses between two sprites for its corner. A clear bit still draws a corner, whereas
    // DrawRunningGlowBorder leaves it out.
    const u32 c[4] = {corners & 1 ? 290u : 286u, corners & 2 ? 291u : 287u, corners & 4 ? 292u : 288u,
                      corners & 8 ? 293u : 289u};
    // Set by a side whose corners overlap, and read after the four sides have been tried.
    bool clip = false;
    // One side between two corners, each end a half-corner gap and a half-corner fade.
    auto side = [&](bool vertical, u32 frame, f32 along, f32 from, f32 length, f32 halfA, f32 halfB) {
        f32 fadeA = halfA, fadeB = halfB;
        Color full = color;
        f32 middle = length - 2 * halfA - 2 * halfB;
        if (middle <= 0) {
            const f32 room = length - halfA - halfB;
            // The two half corners alone are longer than the side. Nothing of it can be shown, and
            // the corners must be cut to the border's box.
            if (room < 0) {
                clip = true;
                return;
            }
            // Both fades share what is left and peak lower.
            fadeA = fadeB = room / 2;
            // The peak falls with the shortened fades, so their slope stays about the same. A side
            // of 60 between half corners of 20 leaves 20, fades of 10 and a peak of half the
            // alpha. A corner of size 0 counts as 1 to avoid the division.
            const f32 ratio = ((halfA > 0 ? fadeA / halfA : 1) + (halfB > 0 ? fadeB / halfB : 1)) / 2;
            full = color.ScaleAlpha(ratio);
            middle = 0;
        }
        const f32 start = from + halfA;
        const Color clear = color.ScaleAlpha(0);
        f32 offset = 0;
        auto strip = [&](f32 at, f32 len, Color a, Color bb) {
            if (len <= 0) return;
            if (vertical)
                DrawSpriteTiledV(skin, frame, along, at, len, z, offset, 0, a, bb);
            else
                DrawSpriteTiledH(skin, frame, at, along, len, z, offset, 0, a, bb);
            // The offset is shared by the three strips, so the pattern continues from one to the
            // next.
            offset += len;
        };
        strip(start, fadeA, clear, full);
        strip(start + fadeA, middle, full, full);
        strip(start + fadeA + middle, fadeB, full, clear);
    };
    side(false, 294, y, x, w, f32(SpriteW(c[0])) / 2, f32(SpriteW(c[1])) / 2);
    side(true, 295, x + w, y, h, f32(SpriteH(c[1])) / 2, f32(SpriteH(c[2])) / 2);
    side(false, 296, y + h, x, w, f32(SpriteW(c[3])) / 2, f32(SpriteW(c[2])) / 2);
    side(true, 297, x, y, h, f32(SpriteH(c[0])) / 2, f32(SpriteH(c[3])) / 2);
    // The pointer is declared outside the condition so that the saved clip lasts until the corners
    // are drawn, and it stays empty when no clip is needed.
    std::unique_ptr<Graphics::SavedClip> saved;
    if (clip) {
        saved = std::make_unique<Graphics::SavedClip>();
        Vek::ClipRect current;
        const bool had = Graphics::GetClipRect(&current);
        // The corners are cut to the border's own box, with one more unit above and below, and
        // stay within the clip already in force.
        const Vek::ClipRect box = Graphics::IntersectClip(Vek::ClipRect{x, y - 1, x + w, y + h + 1}, had ? &current : nullptr);
        Graphics::SetClipRect(&box);
    }
    Blit(c[0], x, y, z, color);
    Blit(c[1], x + w, y, z, color);
    Blit(c[2], x + w, y + h, z, color);
    Blit(c[3], x, y + h, z, color);
}

// --- button shapes --------------------------------------------------------------------------------

namespace {

// The caps and middle of a shape kind (2 or 3) in one of the four sets.
struct ShapeSprites {
    // The cap sprites of one look. Kind 3 repeats the same sprite for the plain and the slanted
    // cap, as DrawShape slants kind 2 alone.
    CapSet m_Caps;
    u32 m_Middle[2];
    // Used as soon as one end is slanted, even if the other is straight.
    u32 m_MiddleSlanted[2];
    // The sprite that is the whole of kind 4. It is 0 in the rows of kind 2, where it is not read.
    u32 m_Single;
};

// By routine: 4x, tiled, glow, 2x; [0] kind 2, [1] kind 3 (kind 4 uses m_Single of [1]).
constexpr ShapeSprites kShapes[4][2] = {
    {{{83, 81, 84, 82}, {85, 85}, {85, 85}, 0}, {{86, 86, 87, 87}, {88, 88}, {88, 88}, 89}},
    {{{92, 90, 93, 91}, {94, 95}, {94, 95}, 0}, {{96, 96, 97, 97}, {98, 99}, {98, 99}, 100}},
    {{{105, 103, 106, 104}, {107, 108}, {107, 108}, 0}, {{109, 109, 110, 110}, {111, 112}, {111, 112}, 113}},
    {{{116, 114, 117, 115}, {120, 121}, {118, 119}, 0}, {{122, 122, 123, 123}, {124, 124}, {124, 124}, 125}},
};

// The values index the rows of kShapes, so a change to one needs the same change in the other.
enum ShapeRoutine { k4x = 0, kTiled = 1, kGlow = 2, k2x = 3 };

}  // namespace

// The shapes share their layout: caps at the ends (a slanted cap moved in
// by the slant), the middle between the caps' inner ends, drawn by routine.
static void DrawShape(KryGUIDrawerBase& d, ShapeRoutine routine, f32 l, f32 t, f32 r, f32 b, f32 z, s32 kind,
                      Color color, f32 leftSlant, f32 rightSlant, f32 phase) {
    // Other kinds have no shape, so a button of such a type passes through the shape calls without
    // a mark.
    if (kind != 2 && kind != 3 && kind != 4) return;
    Vek::Texture* skin = d.GetSkin();
    const ShapeSprites& s = kShapes[routine][kind == 2 ? 0 : 1];
    // The 4x and 2x sprites are enlarged by their factor, while the tiled and glow sets are drawn
    // at their own size.
    const f32 scale = routine == k4x ? 4.0f : routine == k2x ? 2.0f : 1.0f;
    const f32 cx = (l + r) / 2, my = (t + b) / 2;
    if (kind == 4) {
        d.Blit(s.m_Single, cx, my, z, color, scale, scale);
        return;
    }
    const bool slantL = kind == 2 && leftSlant > 0, slantR = kind == 2 && rightSlant > 0;
    const u32 capL = slantL ? s.m_Caps.m_LeftSlanted : s.m_Caps.m_Left;
    const u32 capR = slantR ? s.m_Caps.m_RightSlanted : s.m_Caps.m_Right;
    const f32 xl = l + (slantL ? leftSlant : 0), xr = r - (slantR ? rightSlant : 0);
    // The inner edge of the left cap, from its hot spot to its right side. With l 100, a slant of
    // 26, a cap 20 wide, its hot spot at 15 and scale 2, the cap stands at 126 and ends at 136.
    const f32 innerL = xl + f32(d.SpriteW(capL) - d.SpriteHotX(capL)) * scale;
    const f32 innerR = xr - f32(d.SpriteHotX(capR)) * scale;
    const u32* middle = slantL || slantR ? s.m_MiddleSlanted : s.m_Middle;
    switch (routine) {
        case k4x: {
            // A missing sprite would have width 0, so the divisor is at least 1.
            const f32 w = f32(std::max(d.SpriteW(middle[0]), 1));
            // One sprite stretched over the gap, its hot spot moved by the same factor. A sprite 8
            // wide with hot spot 4 over a gap of 160 has scale 20 and is placed 80 from the start.
            if (innerR > innerL) d.Blit(middle[0], innerL + f32(d.SpriteHotX(middle[0])) * (innerR - innerL) / w, my, z,
                                        color, (innerR - innerL) / w, scale);
            break;
        }
        case k2x: {
            // The 2x shape has a sprite for each half of the middle, and they meet at the centre
            // of the button. A half whose cap already reaches the centre is left out.
            const f32 wa = f32(std::max(d.SpriteW(middle[0]), 1)), wb = f32(std::max(d.SpriteW(middle[1]), 1));
            if (cx > innerL) d.Blit(middle[0], innerL + f32(d.SpriteHotX(middle[0])) * (cx - innerL) / wa, my, z, color,
                                    (cx - innerL) / wa, scale);
            if (innerR > cx) d.Blit(middle[1], cx + f32(d.SpriteHotX(middle[1])) * (innerR - cx) / wb, my, z, color,
                                    (innerR - cx) / wb, scale);
            break;
        }
        case kTiled:
            for (u32 layer : {middle[0], middle[1]})
                KryGUIDrawerBase::DrawSpriteTiledH(skin, layer, innerL, my, innerR - innerL, z, 0, 0, color, color);
            break;
        case kGlow: {
            // The layers run on under the caps' inner halves, fading there.
            const f32 fadeL = f32(d.SpriteW(capL)) / 2, fadeR = f32(d.SpriteW(capR)) / 2;
            // Both layers move by their own width for each unit of phase, so at whole phases they
            // are back where they began and the motion has no jump. DrawFadedStrip draws nothing
            // when the caps leave no gap.
            for (u32 layer : {middle[0], middle[1]})
                KryGUIDrawerBase::DrawFadedStrip(skin, layer, innerL - fadeL, my, fadeL, innerR - innerL, fadeR, z,
                                                 f32(d.SpriteW(layer)) * phase, color, false);
            break;
        }
    }
    // The caps come last and lie over the ends of the middle.
    d.Blit(capL, xl, my, z, color, scale, scale);
    d.Blit(capR, xr, my, z, color, scale, scale);
}

// The phase matters to the glow alone, so this and the other two still shapes pass 0.
void KryGUIDrawerBase::DrawButtonShape4x(f32 l, f32 t, f32 r, f32 b, f32 z, s32 kind, Color color, f32 leftSlant,
                                         f32 rightSlant) {
    DrawShape(*this, k4x, l, t, r, b, z, kind, color, leftSlant, rightSlant, 0);
}

void KryGUIDrawerBase::DrawButtonShape2x(f32 l, f32 t, f32 r, f32 b, f32 z, s32 kind, Color color, f32 leftSlant,
                                         f32 rightSlant) {
    DrawShape(*this, k2x, l, t, r, b, z, kind, color, leftSlant, rightSlant, 0);
}

void KryGUIDrawerBase::DrawButtonShapeTiled(f32 l, f32 t, f32 r, f32 b, f32 z, s32 kind, Color color, f32 leftSlant,
                                            f32 rightSlant) {
    DrawShape(*this, kTiled, l, t, r, b, z, kind, color, leftSlant, rightSlant, 0);
}

// The phase may grow without limit, as a running timer does, because TiledStrip reduces the offset
// made from it to within one tile.
void KryGUIDrawerBase::DrawButtonShapeGlow(f32 l, f32 t, f32 r, f32 b, f32 z, s32 kind, f32 phase, Color color,
                                           f32 leftSlant, f32 rightSlant) {
    DrawShape(*this, kGlow, l, t, r, b, z, kind, color, leftSlant, rightSlant, phase);
}
