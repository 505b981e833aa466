#pragma once
// The convex outline of what a sprite shows: drawn in place of the sprite's
// rectangle it leaves out only fragments that would not change a pixel.

#include "engine/core/types.h"
#include "engine/graphics/pixel_buffer.h"

namespace Vek {

struct SpriteOutline {
    static constexpr u32 kMaxPoints = 8;
    // Points in the sprite's own unit square (0, 0 its top-left texel
    // corner, 1, 1 its bottom-right), in order around it. No points: the
    // sprite shows nothing.
    u32 m_Count = 0;
    f32 m_S[kMaxPoints] = {}, m_T[kMaxPoints] = {};
};

// The outline of the w x h texels at (x, y) of the image: the sprite's
// rectangle cut by the sides of the isometric diamond (slopes of one half)
// so that every texel of alpha above 0 that a bilinear sample inside the
// rectangle may read (its neighbours beyond the rectangle's edge too) lies
// within it. Samples past the image's edges are taken to wrap round.
SpriteOutline FitSpriteOutline(const PixelBuffer& image, s32 x, s32 y, s32 w, s32 h);

}  // namespace Vek
