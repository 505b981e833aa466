#pragma once
// One numbered rectangle of a texture's sprite table.

#include "engine/core/types.h"

#include <bit>

namespace Vek {

// Plain entries cut a rectangle out of the texture (texture coordinates are
// fractions of the texture's size); a composite entry stands for the
// entries first..last, drawn together at one position, and its size and
// hot spot describe the bounding rectangle of the whole picture.
struct SpriteEntry {
    static constexpr u16 kComposite = 1;
    static constexpr u16 kWidthMask = 0x7FFF;

    u16 m_Flags = 0;
    // Only the low 15 bits are used.
    u16 m_Width = 0;
    u16 m_Height = 0;
    s16 m_HotX = 0;
    s16 m_HotY = 0;
    // A composite entry keeps its first and last part numbers in the bits of
    // left u and right u.
    f32 m_LeftU = 0;
    f32 m_RightU = 0;
    f32 m_TopV = 0;
    f32 m_BottomV = 0;

    bool IsComposite() const { return (m_Flags & kComposite) != 0; }
    u32 Width() const { return m_Width & kWidthMask; }
    u32 Height() const { return m_Height; }
    u32 FirstPart() const { return std::bit_cast<u32>(m_LeftU); }
    u32 LastPart() const { return std::bit_cast<u32>(m_RightU); }
    void SetParts(u32 first, u32 last) {
        m_Flags |= kComposite;
        m_LeftU = std::bit_cast<f32>(first);
        m_RightU = std::bit_cast<f32>(last);
    }
};
static_assert(sizeof(SpriteEntry) == 28, "sprite entry layout");

}  // namespace Vek
