// The sprite table of a texture.

#include "engine/graphics/textures/texture.h"

#include <cstdlib>

namespace Vek {

s32 Texture::AddDefaultSprite(s32 w, s32 h) {
    SpriteEntry e;
    // The stored size is the magnitude, while the fractions below keep the sign: w = -64 gives
    // width 64 and a negative m_RightU, which mirrors the sprite.
    u32 aw = u32(std::abs(w)), ah = u32(std::abs(h));
    e.m_Width = u16(aw & SpriteEntry::kWidthMask);
    e.m_Height = u16(ah);
    e.m_HotX = s16(aw / 2);
    e.m_HotY = s16(ah / 2);
    e.m_LeftU = 0;
    e.m_RightU = f32(w) / f32(m_Width);
    e.m_TopV = 0;
    e.m_BottomV = f32(h) / f32(m_Height);
    m_Sprites.push_back(e);
    return s32(m_Sprites.size()) - 1;
}

void Texture::FillEntry(SpriteEntry& e, s32 x1, s32 y1, s32 x2, s32 y2, s32 hotX, s32 hotY) const {
    f32 w = f32(m_Width), h = f32(m_Height);
    e = SpriteEntry();
    // Widened to 64 bits so that the difference of two extreme coordinates cannot overflow.
    // Swapped corners are allowed: x1 = 40, x2 = 8 gives width 32 with m_LeftU above m_RightU.
    e.m_Width = u16(u32(std::abs(s64(x2) - x1)) & SpriteEntry::kWidthMask);
    e.m_Height = u16(std::abs(s64(y2) - y1));
    e.m_HotX = s16(hotX);
    e.m_HotY = s16(hotY);
    // Without a size (no device texture) there is nothing to be a fraction of.
    e.m_LeftU = w > 0 ? f32(x1) / w : 0;
    e.m_RightU = w > 0 ? f32(x2) / w : 0;
    e.m_TopV = h > 0 ? f32(y1) / h : 0;
    e.m_BottomV = h > 0 ? f32(y2) / h : 0;
}

s32 Texture::AddSprite(s32 x1, s32 y1, s32 x2, s32 y2, s32 hotX, s32 hotY) {
    m_Sprites.emplace_back();
    FillEntry(m_Sprites.back(), x1, y1, x2, y2, hotX, hotY);
    return s32(m_Sprites.size()) - 1;
}

bool Texture::SetSprite(u32 n, s32 x1, s32 y1, s32 x2, s32 y2, s32 hotX, s32 hotY) {
    if (n >= m_Sprites.size()) return false;
    FillEntry(m_Sprites[n], x1, y1, x2, y2, hotX, hotY);
    return true;
}

void Texture::ResetSprites(s32 w, s32 h) {
    m_Sprites.clear();
    // The product is taken in 64 bits to avoid overflow. A zero side or one negative side falls
    // back to the texture's own size, but two negative sides pass: -64 by -32 gives 2048.
    if (s64(w) * s64(h) > 0) AddDefaultSprite(w, h);
    else AddDefaultSprite(s32(m_Width), s32(m_Height));
}

}  // namespace Vek
