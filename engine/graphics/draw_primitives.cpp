/*
 * Turns rectangles, lines, rings, discs and grids into four-corner quads and hands each one to the
 * batch through AddQuad. The rectangle calls lead down to DrawRectGradient, which gives each
 * corner its colour and texture coordinates. Curved shapes first build a list of angles and then
 * emit one quad between neighbouring angles. No state is kept here between calls, and only
 * FillScreen changes the texture in use.
 */
#include "engine/graphics/draw_primitives.h"

#include "engine/graphics/batch.h"
#include "engine/graphics/graphics_state.h"
#include "engine/graphics/render_state.h"

#include <cmath>
#include <vector>

namespace Vek {
namespace Graphics {

namespace {

constexpr f32 kPi = 3.14159265358979f;
constexpr f32 kRingStep = kPi / 16;

// The corners must follow the outline, in either direction: the index buffer cuts a quad into
// corners 0, 1, 2 and 2, 3, 0, so swapping two neighbours would fold it.
void Quad(const BasicVertex& a, const BasicVertex& b, const BasicVertex& c, const BasicVertex& d) {
    const BasicVertex q[4] = {a, b, c, d};
    AddQuad(q);
}

// Angles from start in steps while below end, then end itself.
std::vector<f32> Edges(f32 start, f32 end, f32 step) {
    std::vector<f32> a{start};
    // Multiplying by k instead of adding up steps keeps rounding errors from growing. From 0 to 1
    // in steps of 0.4 gives 0, 0.4, 0.8, 1; a step of zero gives just the two ends.
    for (s32 k = 1; step > 0 && start + f32(k) * step < end; ++k) a.push_back(start + f32(k) * step);
    a.push_back(end);
    return a;
}

// Angle 0 points up because y falls by the cosine. m_Side of 1 runs clockwise and -1 mirrors x;
// m_XScale stretches x alone. For texturing, u carries the angle in radians and v is 1 on the
// outer edge, 0 on the inner.
struct RingSpec {
    f32 m_Cx, m_Cy, m_Z, m_Inner, m_Outer, m_XScale, m_Side;
    u32 m_InnerColor, m_OuterColor;

    BasicVertex Outer(f32 a) const {
        return {m_Cx + m_Side * std::sin(a) * m_XScale * m_Outer, m_Cy - std::cos(a) * m_Outer, m_Z, m_OuterColor, a, 1};
    }
    BasicVertex Inner(f32 a) const {
        return {m_Cx + m_Side * std::sin(a) * m_XScale * m_Inner, m_Cy - std::cos(a) * m_Inner, m_Z, m_InnerColor, a, 0};
    }
    void Segment(f32 a, f32 b) const { Quad(Outer(a), Outer(b), Inner(b), Inner(a)); }
};

// Multiplies the alpha byte of color by f.
u32 FadeAlpha(u32 color, f32 f) {
    // Truncates: alpha 255 at 0.5 becomes 127. f has to stay within 0 to 1, as Fade gives it.
    u32 a = u32(s32(f32(color >> 24) * f));
    return (color & 0x00FFFFFFu) | (a << 24);
}

// With limits 0, 100, 300, 400 the value 25 gives 0.25, 200 gives 1 and 350 gives 0.5. The first
// test also guards the divisions: each is reached only when its range is wider than zero.
f32 Fade(f32 s, f32 inStart, f32 inEnd, f32 outStart, f32 outEnd) {
    if (s < inStart || s > outEnd) return 0;
    if (s < inEnd) return (s - inStart) / (inEnd - inStart);
    if (s > outStart) return 1 - (s - outStart) / (outEnd - outStart);
    return 1;
}

}  // namespace

void FillScreen(bool extended, f32 z, u32 color) {
    SetTexture(nullptr);
    f32 x1 = 0, y1 = 0, x2 = f32(LogicalWidth()), y2 = f32(LogicalHeight());
    if (extended) {
        const InitSettings& s = GetSettings();
        x1 = y1 = -1000000.0f;
        x2 = f32(s.m_WindowWidth) + 1000000.0f;
        y2 = f32(s.m_WindowHeight) + 1000000.0f;
    }
    DrawRect(x1, y1, x2, y2, z, color, 0, 0, 0, 0);
}

void DrawRect(f32 x1, f32 y1, f32 x2, f32 y2, f32 z, u32 color, f32 uA, f32 vA, f32 uB, f32 vB) {
    DrawRectGradient(x1, y1, x2, y2, z, color, color, color, color, uA, vA, uB, vB);
}

void DrawRectGradient(f32 x1, f32 y1, f32 x2, f32 y2, f32 z, u32 tl, u32 tr, u32 br, u32 bl, f32 uA, f32 vA, f32 uB,
                      f32 vB) {
    Quad({x1, y1, z, tl, uA, vA}, {x2, y1, z, tr, uB, vA}, {x2, y2, z, br, uB, vB}, {x1, y2, z, bl, uA, vB});
}

void DrawRectFrame(f32 x1, f32 y1, f32 x2, f32 y2, f32 z, u32 color) {
    DrawRect(x1, y1, x2, y1 + 1, z, color);
    DrawRect(x1, y2, x2 + 1, y2 + 1, z, color);
    DrawRect(x1, y1, x1 + 1, y2, z, color);
    DrawRect(x2, y1, x2 + 1, y2, z, color);
}

void DrawRectOutline(f32 x1, f32 y1, f32 x2, f32 y2, f32 z, f32 w, u32 color) {
    // The side strips take in the corners and the other two fill the gap between them, so nothing
    // is covered twice and a translucent colour stays even.
    DrawRect(x1 - w, y1 - w, x1, y2 + w, z, color);
    DrawRect(x2, y1 - w, x2 + w, y2 + w, z, color);
    DrawRect(x1, y1 - w, x2, y1, z, color);
    DrawRect(x1, y2, x2, y2 + w, z, color);
}

void DrawLine(f32 x1, f32 y1, f32 x2, f32 y2, f32 startWidth, f32 endWidth, f32 z, u32 color) {
    f32 dx = x2 - x1, dy = y2 - y1;
    f32 length = std::sqrt(dx * dx + dy * dy);
    // (nx, ny) becomes a normal half a unit long, so a width of 4 puts the corners 2 to each side.
    // For a line without length dx and dy are 0 and the quad shrinks to a point.
    f32 scale = length > 0 ? 0.5f / length : 0.5f;
    f32 nx = dy * scale, ny = -dx * scale;
    Quad({x1 + nx * startWidth, y1 + ny * startWidth, z, color, 0, 0},
         {x2 + nx * endWidth, y2 + ny * endWidth, z, color, 1, 0},
         {x2 - nx * endWidth, y2 - ny * endWidth, z, color, 1, 1},
         {x1 - nx * startWidth, y1 - ny * startWidth, z, color, 0, 1});
}

void DrawRectTiled(f32 x1, f32 y1, f32 x2, f32 y2, f32 z, u32 color, f32 tw, f32 th, f32 ox, f32 oy) {
    DrawRectTiledGradient(x1, y1, x2, y2, z, color, color, color, color, tw, th, ox, oy);
}

void DrawRectTiledGradient(f32 x1, f32 y1, f32 x2, f32 y2, f32 z, u32 tl, u32 tr, u32 br, u32 bl, f32 tw, f32 th,
                           f32 ox, f32 oy) {
    // Coordinates count tiles: x from 100 to 180 with origin 20 and tile width 40 gives u from 2
    // to 4, two repeats. Tile sizes must not be zero.
    DrawRectGradient(x1, y1, x2, y2, z, tl, tr, br, bl, (x1 - ox) / tw, (y1 - oy) / th, (x2 - ox) / tw,
                     (y2 - oy) / th);
}

void DrawRing(f32 cx, f32 cy, f32 z, f32 innerRadius, f32 outerRadius, f32 startAngle, f32 endAngle, u32 innerColor,
              u32 outerColor, f32 xScale) {
    RingSpec ring{cx, cy, z, innerRadius, outerRadius, xScale, 1, innerColor, outerColor};
    std::vector<f32> a = Edges(startAngle, endAngle, kRingStep);
    for (size_t i = 1; i < a.size(); ++i) ring.Segment(a[i - 1], a[i]);
}

void DrawRingClosed(f32 cx, f32 cy, f32 z, f32 innerRadius, f32 outerRadius, u32 innerColor, u32 outerColor,
                    f32 xScale) {
    RingSpec ring{cx, cy, z, innerRadius, outerRadius, xScale, -1, innerColor, outerColor};
    std::vector<f32> a;
    // Gives 32 angles, 0 to 31 steps; the closing segment below reuses the first angle itself, so
    // its corners meet the first segment exactly.
    for (s32 k = 0; f32(k) * kRingStep < 2 * kPi; ++k) a.push_back(f32(k) * kRingStep);
    for (size_t i = 1; i < a.size(); ++i) ring.Segment(a[i - 1], a[i]);
    ring.Segment(a.back(), a.front());
}

void DrawDisc(s32 segments, f32 cx, f32 cy, f32 z, f32 radius, f32 startAngle, f32 endAngle, u32 color, f32 uc,
              f32 vc, f32 ur, f32 vr) {
    if (segments <= 0) return;
    BasicVertex centre{cx, cy, z, color, uc, vc};
    auto rim = [&](f32 a) {
        return BasicVertex{cx + std::sin(a) * radius, cy - std::cos(a) * radius, z, color, uc + std::sin(a) * ur,
                           vc - std::cos(a) * vr};
    };
    std::vector<f32> a = Edges(startAngle, endAngle, 2 * kPi / f32(segments));
    for (size_t i = 1; i < a.size(); ++i) Quad(centre, rim(a[i - 1]), rim(a[i]), centre);
}

void DrawFadedGrid(s32 columns, s32 rows, f32 x, f32 y, f32 width, f32 height, f32 uA, f32 vA, f32 uB, f32 vB,
                   u32 color, f32 inStart, f32 inEnd, f32 outStart, f32 outEnd) {
    if (columns <= 0 || rows <= 0) return;
    auto vertex = [&](s32 i, s32 j) {
        f32 fx = f32(i) / f32(columns), fy = f32(j) / f32(rows);
        f32 px = x + width * fx, py = y + height * fy;
        // The fade limits are in the units of x + y. Alpha is worked out only at the corners and
        // blended in between, so a finer grid follows the fade more closely.
        return BasicVertex{px, py, 0, FadeAlpha(color, Fade(px + py, inStart, inEnd, outStart, outEnd)),
                           uA + (uB - uA) * fx, vA + (vB - vA) * fy};
    };
    for (s32 i = 0; i < columns; ++i)
        for (s32 j = 0; j < rows; ++j) Quad(vertex(i, j), vertex(i + 1, j), vertex(i + 1, j + 1), vertex(i, j + 1));
}

}  // namespace Graphics
}  // namespace Vek
