#pragma once
// The convex outline of what a sprite shows: drawn in place of the sprite's
// rectangle it leaves out only fragments that would not change a pixel.

#include "engine/core/types.h"
#include "engine/graphics/graphics_types.h"
#include "engine/graphics/pixel_buffer.h"

namespace Vek {

struct SpriteOutline {
    static constexpr u32 kMaxPoints = 12;
    // Points in the sprite's own unit square (0, 0 its top-left texel
    // corner, 1, 1 its bottom-right), in order around it. No points: the
    // sprite shows nothing.
    u32 m_Count = 0;
    f32 m_S[kMaxPoints] = {}, m_T[kMaxPoints] = {};
};

// The outline of the w x h texels at (x, y) of the image: the sprite's
// rectangle cut by the sides of the isometric diamond (slopes of one half)
// and by diagonals (round figures, orbs) so that every texel of alpha above 0 that a bilinear sample inside the
// rectangle may read (its neighbours beyond the rectangle's edge too) lies
// within it. Samples past the image's edges are taken to wrap round.
SpriteOutline FitSpriteOutline(const PixelBuffer& image, s32 x, s32 y, s32 w, s32 h);

// The part of the sprite's unit square the outline covers (0 to 1).
f32 OutlineArea(const SpriteOutline& outline);

// The outline's points on a sprite quad (top-left, top-right, bottom-right,
// bottom-left, a parallelogram): positions and texture coordinates follow
// its sides (top-left -> top-right) and (top-left -> bottom-left); z and
// colour are the first corner's. Writes outline.m_Count points.
u32 PlaceOutline(const BasicVertex* quad, const SpriteOutline& outline, BasicVertex* points);

// A convex polygon as a fan of quads from its first point; the last may be a
// triangle, its fourth corner repeating its third. Writes at most
// 2 * count vertices and answers how many.
u32 FanQuads(const BasicVertex* points, u32 count, BasicVertex* out);

}  // namespace Vek
