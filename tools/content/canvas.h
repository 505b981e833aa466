#pragma once
// An RGBA picture the content tool draws its art into: fills, gradients,
// frames, discs, scaled copies of other pictures and text through FreeType.
// Colours are 0xAARRGGBB with straight alpha; drawing blends over what is
// there. Every operation gives the same pixels on every machine.

#include "engine/core/types.h"

#include <string>
#include <vector>

namespace VekContent {

class Canvas {
public:
    Canvas() = default;
    Canvas(s32 width, s32 height, u32 color = 0);

    s32 Width() const { return m_Width; }
    s32 Height() const { return m_Height; }
    bool Empty() const { return m_Width <= 0 || m_Height <= 0; }
    bool operator==(const Canvas& o) const {
        return m_Width == o.m_Width && m_Height == o.m_Height && m_Pixels == o.m_Pixels;
    }
    // A hash of the pixels, for finding equal pictures.
    u64 Hash() const;
    u32 At(s32 x, s32 y) const { return m_Pixels[size_t(y) * size_t(m_Width) + size_t(x)]; }
    void Set(s32 x, s32 y, u32 color) { m_Pixels[size_t(y) * size_t(m_Width) + size_t(x)] = color; }
    // Blends the colour over pixel (x, y), its alpha scaled by coverage 0..1;
    // points outside are ignored.
    void Blend(s32 x, s32 y, u32 color, f32 coverage = 1.0f);

    // Rectangles are x, y, width, height; parts outside the picture are cut off.
    void FillRect(s32 x, s32 y, s32 w, s32 h, u32 color);
    // Top to bottom (vertical) or left to right.
    void Gradient(s32 x, s32 y, s32 w, s32 h, u32 from, u32 to, bool vertical);
    // A frame of the given thickness inside the rectangle.
    void Frame(s32 x, s32 y, s32 w, s32 h, s32 thickness, u32 color);
    // A rectangle with corners rounded by radius, with an anti-aliased edge.
    void RoundRect(s32 x, s32 y, s32 w, s32 h, f32 radius, u32 color);
    // A filled ellipse inside the rectangle, anti-aliased.
    void Ellipse(s32 x, s32 y, s32 w, s32 h, u32 color);
    // A ring between the ellipse of the rectangle and the one inset by thickness.
    void Ring(s32 x, s32 y, s32 w, s32 h, f32 thickness, u32 color);
    // A thick anti-aliased line.
    void Line(f32 x0, f32 y0, f32 x1, f32 y1, f32 thickness, u32 color);
    // A filled anti-aliased triangle.
    void Triangle(f32 x0, f32 y0, f32 x1, f32 y1, f32 x2, f32 y2, u32 color);
    // A box blur of the radius over the rectangle (alpha-weighted), run
    // twice for a soft falloff.
    void Blur(s32 x, s32 y, s32 w, s32 h, s32 radius);
    // Every pixel of the rectangle turned to its luminance times the factor
    // (capped at white), alpha kept: art that the code tints.
    void Grey(s32 x, s32 y, s32 w, s32 h, f32 factor);
    // The source rectangle of another picture scaled (bilinear) into the
    // destination rectangle and blended over it, tinted by the colour.
    void Draw(const Canvas& source, s32 sx, s32 sy, s32 sw, s32 sh, s32 dx, s32 dy, s32 dw, s32 dh,
              u32 tint = 0xFFFFFFFFu);
    // Copies the picture unblended to (x, y).
    void Paste(const Canvas& source, s32 x, s32 y);
    // Multiplies every alpha by the factor.
    void ScaleAlpha(f32 factor);
    // Keeps what lies inside the ellipse of the rectangle: every alpha
    // outside it (and outside the rectangle) becomes 0, softly at its edge;
    // with inside false, what lies inside it is cleared instead.
    void MaskEllipse(s32 x, s32 y, s32 w, s32 h, bool inside = true);

    // The text rendered with a TrueType file at a pixel size, centred in the
    // rectangle; false when the font cannot be used. With fit, a line wider
    // than the rectangle is set smaller, so that it fits its width.
    bool Text(const std::string& ttfBytes, const std::string& utf8, s32 pixels, u32 color, s32 x, s32 y, s32 w, s32 h,
              bool fit = false);

    // The picture as a PNG file (RGBA, rows top first).
    std::string Png() const;
    // Decodes a PNG (or any image stb reads); empty on failure.
    static Canvas Decode(const std::string& bytes);

private:
    s32 m_Width = 0;
    s32 m_Height = 0;
    std::vector<u32> m_Pixels;
};

// A rectangle of a picture's pixels, from (x0, y0) to (x1, y1) exclusive.
struct PixelRect {
    s32 m_X0, m_Y0, m_X1, m_Y1;
};

// The parts of a picture that a quad drawing it must cover: cells of `cell`
// pixels holding a texel within one of a texel with alpha (the linear
// filter's reach), runs of a row joined and equal runs of the next rows
// joined to them. A fragment outside them samples nothing but clear
// texels, so drawing only them shows the same picture with fewer fragments.
std::vector<PixelRect> DrawnRects(const Canvas& c, s32 cell);

// The colour with its alpha scaled by factor.
u32 WithAlpha(u32 color, f32 factor);
// Channel-wise mix of two colours, t in 0..1.
u32 Mix(u32 a, u32 b, f32 t);

}  // namespace VekContent
