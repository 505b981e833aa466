#pragma once
// Rectangles, lines, rings, discs and grids as quads in the batch, drawn with
// the current texture, blend and combine modes and transform. Angles are
// radians from straight up; colours are 0xAARRGGBB.

#include "engine/core/types.h"

namespace Vek {
namespace Graphics {

// One untextured quad over the logical screen (extended: the screen plus a
// million units on every side).
void FillScreen(bool extended, f32 z, u32 color);
void DrawRect(f32 x1, f32 y1, f32 x2, f32 y2, f32 z, u32 color, f32 uA = 0, f32 vA = 0, f32 uB = 1, f32 vB = 1);
void DrawRectGradient(f32 x1, f32 y1, f32 x2, f32 y2, f32 z, u32 topLeft, u32 topRight, u32 bottomRight,
                      u32 bottomLeft, f32 uA = 0, f32 vA = 0, f32 uB = 1, f32 vB = 1);
// A one-unit outline.
void DrawRectFrame(f32 x1, f32 y1, f32 x2, f32 y2, f32 z, u32 color);
// An outline of the width outside the rectangle.
void DrawRectOutline(f32 x1, f32 y1, f32 x2, f32 y2, f32 z, f32 width, u32 color);
void DrawLine(f32 x1, f32 y1, f32 x2, f32 y2, f32 startWidth, f32 endWidth, f32 z, u32 color);
// The texture repeats every tile, counted from the origin.
void DrawRectTiled(f32 x1, f32 y1, f32 x2, f32 y2, f32 z, u32 color, f32 tileWidth, f32 tileHeight, f32 originX,
                   f32 originY);
void DrawRectTiledGradient(f32 x1, f32 y1, f32 x2, f32 y2, f32 z, u32 topLeft, u32 topRight, u32 bottomRight,
                           u32 bottomLeft, f32 tileWidth, f32 tileHeight, f32 originX, f32 originY);
// A clockwise ring segment from start to end.
void DrawRing(f32 cx, f32 cy, f32 z, f32 innerRadius, f32 outerRadius, f32 startAngle, f32 endAngle, u32 innerColor,
              u32 outerColor, f32 xScale);
void DrawRingClosed(f32 cx, f32 cy, f32 z, f32 innerRadius, f32 outerRadius, u32 innerColor, u32 outerColor,
                    f32 xScale);
// A disc sector as a fan of triangles (quads with a repeated centre).
void DrawDisc(s32 segments, f32 cx, f32 cy, f32 z, f32 radius, f32 startAngle, f32 endAngle, u32 color, f32 uCentre,
              f32 vCentre, f32 uRadius, f32 vRadius);
// A grid of quads whose alpha fades in and out along x + y.
void DrawFadedGrid(s32 columns, s32 rows, f32 x, f32 y, f32 width, f32 height, f32 uA, f32 vA, f32 uB, f32 vB,
                   u32 color, f32 fadeInStart, f32 fadeInEnd, f32 fadeOutStart, f32 fadeOutEnd);

}  // namespace Graphics
}  // namespace Vek
