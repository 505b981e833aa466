// Sprites as quads of the renderer's batch, and hit tests against drawn sprites.

#include "engine/graphics/batch.h"
#include "engine/graphics/device_texture.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/textures/texture.h"

#include <cmath>

namespace Vek {

namespace {

// The parts of a composite entry that exist in a table of count entries.
bool PartRange(const SpriteEntry& e, u32 count, u32& first, u32& last) {
    first = e.FirstPart();
    last = e.LastPart();
    // Parts 5 to 9 in a table of 8 become 5 to 7; a first part of 8 leaves an empty range and
    // gives false. The count must be above 0, or count - 1 wraps; callers have checked their
    // sprite number against the table by then.
    if (last >= count) last = count - 1;
    return first <= last;
}

}  // namespace

// Places the corners relative to the hot spot, so (x, y) is where the hot spot lands and also the
// centre of the turn. With a width of 32, a hot spot of 8 and sx 2, the quad runs from x - 16 to x
// + 48.
void Texture::DrawEntry(const SpriteEntry& e, f32 x, f32 y, f32 c, f32 s, bool rotated, f32 sx, f32 sy, f32 z,
                        const u32 colors[4], SpriteVertexHook hook, void* user) {
    f32 w = f32(e.Width()), h = f32(e.Height()), hx = f32(e.m_HotX), hy = f32(e.m_HotY);
    f32 lx[2] = {-sx * hx, sx * (w - hx)};
    f32 ly[2] = {-sy * hy, sy * (h - hy)};
    // Corners go top-left, top-right, bottom-right, bottom-left; the colors array follows the same
    // order.
    static constexpr int kCornerX[4] = {0, 1, 1, 0};
    static constexpr int kCornerY[4] = {0, 0, 1, 1};
    const f32 u[2] = {e.m_LeftU, e.m_RightU};
    const f32 v[2] = {e.m_TopV, e.m_BottomV};
    BasicVertex quad[4];
    for (int k = 0; k < 4; ++k) {
        f32 ox = lx[kCornerX[k]], oy = ly[kCornerY[k]];
        BasicVertex& q = quad[k];
        if (rotated) {
            q.m_X = x + ox * c - oy * s;
            q.m_Y = y + ox * s + oy * c;
        } else {
            q.m_X = x + ox;
            q.m_Y = y + oy;
        }
        q.m_Z = z;
        q.m_Color = colors[k];
        q.m_U = u[kCornerX[k]];
        q.m_V = v[kCornerY[k]];
    }
    // The hook runs once per drawn entry, on finished positions, colours and texture coordinates,
    // before the quad joins the batch.
    if (hook) hook(quad, user);
    Graphics::AddQuad(quad);
}

// Takes n as a plain entry. A composite one keeps part numbers in its u fields, so BlitSprite
// resolves those before drawing.
void Texture::BlitSpritePart(f32 x, f32 y, u32 n, f32 z, Color color) {
    if (n >= m_Sprites.size()) return;
    Graphics::SetTexture(m_DeviceTexture);
    const u32 colors[4] = {color.m_Value, color.m_Value, color.m_Value, color.m_Value};
    DrawEntry(m_Sprites[n], x, y, 1, 0, false, 1, 1, z, colors, nullptr, nullptr);
}

void Texture::BlitSprite(f32 x, f32 y, u32 n, f32 z, Color color) {
    if (n >= m_Sprites.size()) return;
    const SpriteEntry& e = m_Sprites[n];
    if (!e.IsComposite()) {
        BlitSpritePart(x, y, n, z, color);
        return;
    }
    u32 first, last;
    if (!PartRange(e, GetSpriteCount(), first, last)) return;
    Graphics::SetTexture(m_DeviceTexture);
    const u32 colors[4] = {color.m_Value, color.m_Value, color.m_Value, color.m_Value};
    // All parts share one position, and their own hot spots put them in place. A part is drawn as
    // a plain entry, without looking for parts of its own.
    for (u32 p = first; p <= last; ++p) DrawEntry(m_Sprites[p], x, y, 1, 0, false, 1, 1, z, colors, nullptr, nullptr);
}

void Texture::DrawSpritePart(f32 x, f32 y, u32 n, f32 angle, f32 sx, f32 sy, f32 z, Color color) {
    if (n >= m_Sprites.size()) return;
    Graphics::SetTexture(m_DeviceTexture);
    const u32 colors[4] = {color.m_Value, color.m_Value, color.m_Value, color.m_Value};
    DrawEntry(m_Sprites[n], x, y, std::cos(angle), std::sin(angle), angle != 0, sx, sy, z, colors, nullptr,
              nullptr);
}

void Texture::DrawSprite(f32 x, f32 y, u32 n, f32 angle, f32 sx, f32 sy, f32 z, Color color) {
    DrawSpriteWithCallback(x, y, n, angle, sx, sy, z, color, nullptr, nullptr);
}

void Texture::DrawSpriteWithCallback(f32 x, f32 y, u32 n, f32 angle, f32 sx, f32 sy, f32 z, Color color,
                                     SpriteVertexHook hook, void* user) {
    if (n >= m_Sprites.size()) return;
    const SpriteEntry& e = m_Sprites[n];
    u32 first = n, last = n;
    // A plain entry keeps the range n to n, so the loop below draws it once.
    if (e.IsComposite() && !PartRange(e, GetSpriteCount(), first, last)) return;
    Graphics::SetTexture(m_DeviceTexture);
    const u32 colors[4] = {color.m_Value, color.m_Value, color.m_Value, color.m_Value};
    f32 c = std::cos(angle), s = std::sin(angle);
    for (u32 p = first; p <= last; ++p) DrawEntry(m_Sprites[p], x, y, c, s, angle != 0, sx, sy, z, colors, hook, user);
}

void Texture::DrawSpritePartGradient(f32 x, f32 y, u32 n, f32 angle, f32 sx, f32 sy, f32 z, Color topLeft,
                                     Color topRight, Color bottomRight, Color bottomLeft) {
    if (n >= m_Sprites.size()) return;
    Graphics::SetTexture(m_DeviceTexture);
    const u32 colors[4] = {topLeft.m_Value, topRight.m_Value, bottomRight.m_Value, bottomLeft.m_Value};
    DrawEntry(m_Sprites[n], x, y, std::cos(angle), std::sin(angle), angle != 0, sx, sy, z, colors, nullptr,
              nullptr);
}

// Undoes DrawEntry: turns the offset back by the angle, divides by the scale and adds the hot
// spot. With no turn, a hot spot of 8 and a scale of 2, a point 10 to the right of x gives column
// 13.
bool Texture::HitLocal(const SpriteEntry& e, f32 angle, f32 sx, f32 sy, f32 px, f32 py, f32 x, f32 y, s32& ix,
                       s32& iy) const {
    f32 dx = px - x, dy = py - y;
    f32 c = std::cos(angle), s = std::sin(angle);
    f32 lx = dx * c + dy * s, ly = -dx * s + dy * c;
    // A sprite scaled to nothing cannot be hit, and the divisions below need nonzero scales.
    if (sx == 0 || sy == 0) return false;
    f32 fx = f32(e.m_HotX) + lx / sx, fy = f32(e.m_HotY) + ly / sy;
    // Written as negations so that NaN coordinates are refused too, before the conversion to
    // integers.
    if (!(fx >= 0) || !(fy >= 0)) return false;
    // The right and bottom edges are outside, which keeps ix below the width and iy below the
    // height.
    if (fx >= f32(e.Width()) || fy >= f32(e.Height())) return false;
    ix = s32(fx);
    iy = s32(fy);
    return true;
}

bool Texture::HitTestSpritePart(u32 n, f32 angle, f32 sx, f32 sy, f32 px, f32 py, bool pixelTest, s32 threshold,
                                f32 x, f32 y) {
    if (n >= m_Sprites.size()) return false;
    const SpriteEntry& e = m_Sprites[n];
    s32 ix = 0, iy = 0;
    if (!HitLocal(e, angle, sx, sy, px, py, x, y, ix, iy)) return false;
    if (!pixelTest) return true;
    if (e.Width() == 0 || e.Height() == 0 || !m_DeviceTexture) return false;
    // The entry's left and top fractions give its first texel: a left u of 0.25 in a texture 256
    // wide, plus ix 3, is column 67.
    f32 tx = f32(m_Width) * e.m_LeftU + f32(ix), ty = f32(m_Height) * e.m_TopV + f32(iy);
    if (!(tx >= 0 && ty >= 0 && tx < f32(m_Width) && ty < f32(m_Height))) return false;
    PixelBuffer texel(1, 1);
    if (!Graphics::CopyImageFromTexture(texel, m_DeviceTexture, u32(tx), u32(ty), 1, 1)) return false;
    // Alpha is the top byte and must exceed the threshold: 0 accepts any texel that is not fully
    // transparent, 255 accepts none.
    return s32(texel.m_Pixels[0] >> 24) > threshold;
}

bool Texture::HitTestSprite(u32 n, f32 angle, f32 sx, f32 sy, f32 px, f32 py, bool pixelTest, s32 threshold, f32 x,
                            f32 y) {
    if (n >= m_Sprites.size()) return false;
    const SpriteEntry& e = m_Sprites[n];
    if (!e.IsComposite()) return HitTestSpritePart(n, angle, sx, sy, px, py, pixelTest, threshold, x, y);
    s32 ix = 0, iy = 0;
    // The composite's own entry holds the bounding rectangle, which rejects distant points before
    // any texel is read. Without the pixel test it decides alone, so gaps between parts count as
    // hits.
    if (!HitLocal(e, angle, sx, sy, px, py, x, y, ix, iy)) return false;
    if (!pixelTest) return true;
    u32 first, last;
    if (!PartRange(e, GetSpriteCount(), first, last)) return false;
    for (u32 p = first; p <= last; ++p)
        if (HitTestSpritePart(p, angle, sx, sy, px, py, true, threshold, x, y)) return true;
    return false;
}

}  // namespace Vek
