/*
 * Rasterises shapes, pictures and text in software into one array of packed pixels. The curved and
 * slanted shapes measure a signed distance from each pixel's centre, turn it into coverage over a
 * ramp one pixel wide and pass it to Blend, which clips and composites. Blur, Grey and Paste
 * replace pixels through Set, which has no bounds check, so they clip for themselves. FreeType
 * supplies the glyphs and stb the image files, while DrawnRects only reads a finished picture.
 */
#include "tools/content/canvas.h"

#include "engine/core/files/file_key.h"
#include "engine/core/resources/text_reader.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>

namespace VekContent {

namespace {

f32 Channel(u32 color, s32 shift) { return f32((color >> shift) & 0xFF); }

u32 Pack(f32 a, f32 r, f32 g, f32 b) {
    // Clamping before adding the half keeps each value at 255 or less, so no channel spills into
    // its neighbour; 127.5 becomes 128.
    auto c = [](f32 v) { return u32(std::clamp(v, 0.0f, 255.0f) + 0.5f); };
    return c(a) << 24 | c(r) << 16 | c(g) << 8 | c(b);
}

// Straight-alpha "over".
u32 Over(u32 dst, u32 src, f32 coverage) {
    // Returns an opaque colour exactly as given, without a trip through floats.
    if (coverage >= 1.0f && (src >> 24) == 0xFF) return src;
    const f32 sa = Channel(src, 24) / 255.0f * std::clamp(coverage, 0.0f, 1.0f);
    if (sa <= 0) return dst;
    const f32 da = Channel(dst, 24) / 255.0f;
    // Straight alpha needs the colour divided by the resulting alpha. A source of alpha 0.5 over a
    // destination of 0.5 gives 0.75, with the source making up 0.5 / 0.75, two thirds, of the
    // colour.
    const f32 oa = sa + da * (1 - sa);
    if (oa <= 0) return 0;
    auto mix = [&](s32 shift) { return (Channel(src, shift) * sa + Channel(dst, shift) * da * (1 - sa)) / oa; };
    return Pack(oa * 255, mix(16), mix(8), mix(0));
}

// stb may deliver the file in several pieces, so each is appended to the string passed as context.
void AppendBytes(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), size_t(size));
}

// Coverage of a pixel by a shape given as a signed distance (negative inside).
f32 EdgeCoverage(f32 distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

}  // namespace

// The colour bits stay even when alpha reaches 0, and a factor above 1 saturates: alpha 200 times
// 1.5 gives 255.
u32 WithAlpha(u32 color, f32 factor) {
    return (color & 0x00FFFFFFu) | u32(std::clamp(std::lround(Channel(color, 24) * factor), 0l, 255l)) << 24;
}

// Alpha is mixed like the other channels and doesn't weight them, so a clear end still contributes
// its colour bits: halfway from 0x00000000 to 0xFFFFFFFF is 0x80808080.
u32 Mix(u32 a, u32 b, f32 t) {
    auto m = [&](s32 shift) { return Channel(a, shift) + (Channel(b, shift) - Channel(a, shift)) * t; };
    return Pack(m(24), m(16), m(8), m(0));
}

// Negative sizes count as 0 and are clamped before the conversion to size_t, where -1 would become
// a huge number.
Canvas::Canvas(s32 width, s32 height, u32 color)
    : m_Width(std::max(width, 0)), m_Height(std::max(height, 0)),
      m_Pixels(size_t(std::max(width, 0)) * size_t(std::max(height, 0)), color) {}

void Canvas::Blend(s32 x, s32 y, u32 color, f32 coverage) {
    // Lets the shape methods walk boxes that reach beyond the picture without clipping them first.
    if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) return;
    u32& p = m_Pixels[size_t(y) * size_t(m_Width) + size_t(x)];
    p = Over(p, color, coverage);
}

// Covers the pixels but not the size, so 2x8 and 4x4 pictures of one colour hash alike; operator==
// compares the dimensions too.
u64 Canvas::Hash() const {
    return Vek::KeyOfBytes(reinterpret_cast<const u8*>(m_Pixels.data()), m_Pixels.size() * sizeof(u32)).m_Hash;
}

void Canvas::FillRect(s32 x, s32 y, s32 w, s32 h, u32 color) {
    for (s32 j = std::max(y, 0); j < std::min(y + h, m_Height); ++j)
        for (s32 i = std::max(x, 0); i < std::min(x + w, m_Width); ++i) Blend(i, j, color);
}

void Canvas::Gradient(s32 x, s32 y, s32 w, s32 h, u32 from, u32 to, bool vertical) {
    // One less than the length, so the last row or column reaches the end colour exactly: 5 rows
    // use t = 0, 0.25, 0.5, 0.75 and 1. The minimum of 1 avoids dividing by zero for a single row.
    const s32 steps = std::max((vertical ? h : w) - 1, 1);
    for (s32 j = 0; j < h; ++j)
        for (s32 i = 0; i < w; ++i) Blend(x + i, y + j, Mix(from, to, f32(vertical ? j : i) / f32(steps)));
}

void Canvas::Frame(s32 x, s32 y, s32 w, s32 h, s32 thickness, u32 color) {
    // Half the shorter side at most, so opposite bars can't overlap: a 10x4 frame of thickness 5
    // gets bars of 2.
    const s32 t = std::min({thickness, w / 2, h / 2});
    if (t <= 0) return;
    FillRect(x, y, w, t, color);
    FillRect(x, y + h - t, w, t, color);
    // The side bars run between the top and bottom ones, because a translucent colour blended
    // twice would darken the corners.
    FillRect(x, y + t, t, h - 2 * t, color);
    FillRect(x + w - t, y + t, t, h - 2 * t, color);
}

void Canvas::RoundRect(s32 x, s32 y, s32 w, s32 h, f32 radius, u32 color) {
    // A radius too big for the rectangle shrinks to half its shorter side; 40x10 with radius 20
    // gets 5 and becomes a pill.
    const f32 r = std::min({radius, w * 0.5f, h * 0.5f});
    const f32 cx = x + w * 0.5f, cy = y + h * 0.5f;
    // Half extents of the inner box left when the radius is taken off each side. The shape is
    // everything within r of that box, which rounds the corners and keeps the sides straight.
    const f32 hx = w * 0.5f - r, hy = h * 0.5f - r;
    for (s32 j = y; j < y + h; ++j)
        for (s32 i = x; i < x + w; ++i) {
            const f32 qx = std::max(std::fabs(i + 0.5f - cx) - hx, 0.0f);
            const f32 qy = std::max(std::fabs(j + 0.5f - cy) - hy, 0.0f);
            Blend(i, j, color, EdgeCoverage(std::sqrt(qx * qx + qy * qy) - r));
        }
}

// The thickness is so large that the ring's inner edge never takes effect, leaving only the outer
// one.
void Canvas::Ellipse(s32 x, s32 y, s32 w, s32 h, u32 color) { Ring(x, y, w, h, 1e6f, color); }

void Canvas::Ring(s32 x, s32 y, s32 w, s32 h, f32 thickness, u32 color) {
    if (w <= 0 || h <= 0) return;
    const f32 cx = x + w * 0.5f, cy = y + h * 0.5f, rx = w * 0.5f, ry = h * 0.5f;
    for (s32 j = y; j < y + h; ++j)
        for (s32 i = x; i < x + w; ++i) {
            const f32 dx = (i + 0.5f - cx) / rx, dy = (j + 0.5f - cy) / ry;
            // Distance in pixels from the outer edge, approximated by the smaller radius.
            const f32 d = (std::sqrt(dx * dx + dy * dy) - 1.0f) * std::min(rx, ry);
            // The second term cuts the hole. With thickness 2, a pixel 1 inside the outer edge has
            // d = -1 and is fully covered, while one 3 inside gives 3 - 2 = 1 and gets nothing.
            const f32 coverage = std::min(EdgeCoverage(d), EdgeCoverage(-d - thickness));
            Blend(i, j, color, coverage);
        }
}

void Canvas::Line(f32 x0, f32 y0, f32 x1, f32 y1, f32 thickness, u32 color) {
    const s32 left = s32(std::floor(std::min(x0, x1) - thickness)), right = s32(std::ceil(std::max(x0, x1) + thickness));
    const s32 top = s32(std::floor(std::min(y0, y1) - thickness)), bottom = s32(std::ceil(std::max(y0, y1) + thickness));
    // The lower bound keeps a line whose ends coincide from dividing by zero; it comes out as a
    // round dot.
    const f32 vx = x1 - x0, vy = y1 - y0, len2 = std::max(vx * vx + vy * vy, 1e-6f);
    for (s32 j = top; j <= bottom; ++j)
        for (s32 i = left; i <= right; ++i) {
            const f32 px = i + 0.5f - x0, py = j + 0.5f - y0;
            // The nearest point of the segment as a fraction of its length. Clamping it to the
            // ends measures distances beyond them from the end point, which gives the line round
            // caps.
            const f32 t = std::clamp((px * vx + py * vy) / len2, 0.0f, 1.0f);
            const f32 dx = px - t * vx, dy = py - t * vy;
            Blend(i, j, color, EdgeCoverage(std::sqrt(dx * dx + dy * dy) - thickness * 0.5f));
        }
}

void Canvas::Triangle(f32 x0, f32 y0, f32 x1, f32 y1, f32 x2, f32 y2, u32 color) {
    // Signed distance to each edge, inside positive for either winding.
    const f32 area = (x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0);
    // Corners on one line enclose nothing and have no inside, so nothing is drawn.
    if (std::fabs(area) < 1e-6f) return;
    const f32 sign = area > 0 ? 1.0f : -1.0f;
    auto edge = [&](f32 ax, f32 ay, f32 bx, f32 by, f32 px, f32 py) {
        const f32 ex = bx - ax, ey = by - ay, len = std::max(std::sqrt(ex * ex + ey * ey), 1e-6f);
        return sign * (ex * (py - ay) - ey * (px - ax)) / len;
    };
    const s32 left = s32(std::floor(std::min({x0, x1, x2}))) - 1, right = s32(std::ceil(std::max({x0, x1, x2}))) + 1;
    const s32 top = s32(std::floor(std::min({y0, y1, y2}))) - 1, bottom = s32(std::ceil(std::max({y0, y1, y2}))) + 1;
    for (s32 j = top; j <= bottom; ++j)
        for (s32 i = left; i <= right; ++i) {
            const f32 px = i + 0.5f, py = j + 0.5f;
            const f32 d = std::min({edge(x0, y0, x1, y1, px, py), edge(x1, y1, x2, y2, px, py), edge(x2, y2, x0, y0, px, py)});
            // d is the distance to the nearest edge, positive inside, while EdgeCoverage wants
            // negative inside, hence the sign. A pixel centre 0.25 inside gets coverage 0.75.
            Blend(i, j, color, EdgeCoverage(-d));
        }
}

void Canvas::Blur(s32 x, s32 y, s32 w, s32 h, s32 radius) {
    if (radius <= 0) return;
    // The clipped rectangle is all the blur reads or writes; the picture around it doesn't bleed
    // in.
    const s32 x0 = std::max(x, 0), y0 = std::max(y, 0), x1 = std::min(x + w, m_Width), y1 = std::min(y + h, m_Height);
    if (x1 <= x0 || y1 <= y0) return;
    // Premultiplied channels, so that transparent pixels add no colour.
    const s32 bw = x1 - x0, bh = y1 - y0;
    std::vector<f32> buf(size_t(bw) * size_t(bh) * 4), tmp(buf.size());
    for (s32 j = 0; j < bh; ++j)
        for (s32 i = 0; i < bw; ++i) {
            const u32 c = At(x0 + i, y0 + j);
            const f32 a = Channel(c, 24) / 255.0f;
            f32* o = &buf[(size_t(j) * size_t(bw) + size_t(i)) * 4];
            o[0] = Channel(c, 16) * a, o[1] = Channel(c, 8) * a, o[2] = Channel(c, 0) * a, o[3] = a;
        }
    // One direction at a time gives the same box as a square window for far fewer reads: with
    // radius 4, 9 + 9 per pixel instead of 81.
    auto pass = [&](std::vector<f32>& from, std::vector<f32>& to, bool vertical) {
        for (s32 j = 0; j < bh; ++j)
            for (s32 i = 0; i < bw; ++i) {
                f32 sum[4] = {0, 0, 0, 0};
                for (s32 k = -radius; k <= radius; ++k) {
                    const s32 si = vertical ? i : i + k, sj = vertical ? j + k : j;
                    if (si < 0 || sj < 0 || si >= bw || sj >= bh) continue;
                    const f32* p = &from[(size_t(sj) * size_t(bw) + size_t(si)) * 4];
                    for (s32 c = 0; c < 4; ++c) sum[c] += p[c];
                }
                f32* o = &to[(size_t(j) * size_t(bw) + size_t(i)) * 4];
                // The divisor stays the full window even where samples were skipped, so the
                // rectangle's border blurs as if clear pixels lay around it. With radius 1, an
                // opaque row's end pixel drops to 2/3 in one pass.
                for (s32 c = 0; c < 4; ++c) o[c] = sum[c] / f32(2 * radius + 1);
            }
    };
    for (s32 round = 0; round < 2; ++round) {
        // Each round goes through tmp and back, so the result is in buf for the write below.
        pass(buf, tmp, false);
        pass(tmp, buf, true);
    }
    for (s32 j = 0; j < bh; ++j)
        for (s32 i = 0; i < bw; ++i) {
            const f32* p = &buf[(size_t(j) * size_t(bw) + size_t(i)) * 4];
            const f32 a = p[3];
            // Takes the alpha weight out again; a pixel with no alpha becomes black instead of
            // dividing by zero.
            auto ch = [&](f32 v) { return u32(std::clamp(a > 0 ? v / a : 0.0f, 0.0f, 255.0f) + 0.5f); };
            Set(x0 + i, y0 + j, (u32(std::clamp(a * 255.0f, 0.0f, 255.0f) + 0.5f) << 24) | (ch(p[0]) << 16) | (ch(p[1]) << 8) |
                                    ch(p[2]));
        }
}

void Canvas::Grey(s32 x, s32 y, s32 w, s32 h, f32 factor) {
    for (s32 j = std::max(y, 0); j < std::min(y + h, m_Height); ++j)
        for (s32 i = std::max(x, 0); i < std::min(x + w, m_Width); ++i) {
            const u32 c = At(i, j);
            // The weights add up to 1, green counting most. Pure red at factor 1 gives 76.245,
            // which is cut to 76.
            const f32 l = (0.299f * Channel(c, 16) + 0.587f * Channel(c, 8) + 0.114f * Channel(c, 0)) * factor;
            const u32 v = u32(std::clamp(l, 0.0f, 255.0f));
            Set(i, j, (c & 0xFF000000u) | (v << 16) | (v << 8) | v);
        }
}

void Canvas::Draw(const Canvas& source, s32 sx, s32 sy, s32 sw, s32 sh, s32 dx, s32 dy, s32 dw, s32 dh, u32 tint) {
    if (source.Empty() || sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
    // Reads one channel at a point of the source. Texel centres lie at .5, so u = 3.5 hits texel 3
    // exactly and u = 4 mixes texels 3 and 4 equally.
    auto sample = [&](f32 u, f32 v, s32 shift) {
        // Bilinear, clamped to the source rectangle.
        const f32 fx = std::clamp(u - 0.5f, f32(sx), f32(sx + sw - 1));
        const f32 fy = std::clamp(v - 0.5f, f32(sy), f32(sy + sh - 1));
        // At doesn't check its arguments, so the indices are held inside the picture where the
        // rectangle runs past its right or bottom edge.
        const s32 x0 = std::clamp(s32(fx), 0, source.m_Width - 1), y0 = std::clamp(s32(fy), 0, source.m_Height - 1);
        const s32 x1 = std::min(x0 + 1, std::min(sx + sw - 1, source.m_Width - 1));
        const s32 y1 = std::min(y0 + 1, std::min(sy + sh - 1, source.m_Height - 1));
        const f32 ax = fx - x0, ay = fy - y0;
        // Colours weighted by alpha, so transparent texels give no dark fringe.
        auto texel = [&](s32 x, s32 y) {
            const u32 c = source.At(x, y);
            return shift == 24 ? Channel(c, 24) : Channel(c, shift) * Channel(c, 24) / 255.0f;
        };
        const f32 top = texel(x0, y0) * (1 - ax) + texel(x1, y0) * ax;
        const f32 bottom = texel(x0, y1) * (1 - ax) + texel(x1, y1) * ax;
        return top * (1 - ay) + bottom * ay;
    };
    // Several samples per pixel when shrinking a lot.
    const s32 nx = std::clamp(sw / dw, 1, 4), ny = std::clamp(sh / dh, 1, 4);
    for (s32 j = 0; j < dh; ++j)
        for (s32 i = 0; i < dw; ++i) {
            f32 a = 0, r = 0, g = 0, b = 0;
            for (s32 q = 0; q < ny; ++q)
                for (s32 p = 0; p < nx; ++p) {
                    const f32 u = sx + (i + (p + 0.5f) / nx) * sw / dw, v = sy + (j + (q + 0.5f) / ny) * sh / dh;
                    a += sample(u, v, 24);
                    r += sample(u, v, 16);
                    g += sample(u, v, 8);
                    b += sample(u, v, 0);
                }
            const f32 n = f32(nx * ny);
            a /= n;
            if (a <= 0) continue;
            // Averages the alpha-weighted sums and undoes the weight in one factor. For an opaque
            // sample of red 200 and a clear one, a is 127.5 and k is 255 / 127.5 / 2 = 1, so red
            // stays 200 while alpha halves.
            const f32 k = 255.0f / a / n;
            const u32 c = Pack(a * Channel(tint, 24) / 255.0f, r * k * Channel(tint, 16) / 255.0f,
                               g * k * Channel(tint, 8) / 255.0f, b * k * Channel(tint, 0) / 255.0f);
            Blend(dx + i, dy + j, c);
        }
}

// Clear pixels are copied as well and erase what was there, unlike with Draw.
void Canvas::Paste(const Canvas& source, s32 x, s32 y) {
    for (s32 j = 0; j < source.m_Height; ++j)
        for (s32 i = 0; i < source.m_Width; ++i)
            if (x + i >= 0 && y + j >= 0 && x + i < m_Width && y + j < m_Height) Set(x + i, y + j, source.At(i, j));
}

void Canvas::ScaleAlpha(f32 factor) {
    for (u32& p : m_Pixels) p = WithAlpha(p, factor);
}

void Canvas::MaskEllipse(s32 x, s32 y, s32 w, s32 h, bool inside) {
    // Radii of at least half a pixel keep an empty rectangle from dividing by zero.
    const f32 cx = x + w * 0.5f, cy = y + h * 0.5f, rx = std::max(w * 0.5f, 0.5f), ry = std::max(h * 0.5f, 0.5f);
    // Walks the whole picture, not just the rectangle, since with inside set everything beyond the
    // ellipse has to be cleared too.
    for (s32 j = 0; j < m_Height; ++j)
        for (s32 i = 0; i < m_Width; ++i) {
            const f32 dx = (i + 0.5f - cx) / rx, dy = (j + 0.5f - cy) / ry;
            const f32 d = (std::sqrt(dx * dx + dy * dy) - 1.0f) * std::min(rx, ry);
            u32& p = m_Pixels[size_t(j) * size_t(m_Width) + size_t(i)];
            p = WithAlpha(p, inside ? EdgeCoverage(d) : 1 - EdgeCoverage(d));
        }
}

bool Canvas::Text(const std::string& ttfBytes, const std::string& utf8, s32 pixels, u32 color, s32 x, s32 y, s32 w,
                  s32 h, bool fit) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return false;
    FT_Face face = nullptr;
    // FreeType reads the font from ttfBytes without copying it, so the string must stay alive
    // until the face is released. The size is set only if the face opened.
    bool ok = FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(ttfBytes.data()), FT_Long(ttfBytes.size()),
                                 0, &face) == 0 &&
              FT_Set_Pixel_Sizes(face, 0, FT_UInt(std::max(pixels, 1))) == 0;
    std::vector<u32> codes;
    Vek::TextCursor cursor(utf8);
    for (u32 code = 0; ok && !cursor.AtEnd();) {
        // Malformed UTF-8 fails the whole call before anything is drawn.
        if (!Vek::TextReader::NextCodePoint(cursor, code)) {
            ok = false;
            break;
        }
        codes.push_back(code);
    }
    // The pen width first, then the glyphs, on a baseline that centres the
    // face's ascender-to-descender box.
    auto measure = [&] {
        // Advances are in 1/64 pixel and are cut to whole pixels one by one, just as the drawing
        // loop does, so the measured width matches the drawn one.
        s32 advance = 0;
        for (u32 code : codes)
            if (ok && FT_Load_Char(face, code, FT_LOAD_DEFAULT) == 0) advance += s32(face->glyph->advance.x >> 6);
        return advance;
    };
    s32 width = measure();
    if (ok && fit && width > w && w > 0) {
        // Scales the size by the ratio of widths: 24 pixels at a width of 300 in a space of 200
        // become 16. Hinted advances don't shrink exactly in step, so the line is measured again
        // for centring.
        ok = FT_Set_Pixel_Sizes(face, 0, FT_UInt(std::max<s64>(1, s64(pixels) * w / width))) == 0;
        width = measure();
    }
    if (ok) {
        const s32 ascender = s32(face->size->metrics.ascender >> 6), descender = s32(face->size->metrics.descender >> 6);
        s32 penX = x + (w - width) / 2;
        // The descender is negative, so subtracting it yields the full height. With y = 0, h = 40,
        // ascender 19 and descender -5, the baseline is (40 - 24) / 2 + 19 = 27.
        const s32 baseline = y + (h - (ascender - descender)) / 2 + ascender;
        for (u32 code : codes) {
            if (FT_Load_Char(face, code, FT_LOAD_RENDER) != 0) continue;
            const FT_GlyphSlot g = face->glyph;
            for (u32 r = 0; r < g->bitmap.rows; ++r)
                for (u32 c = 0; c < g->bitmap.width; ++c) {
                    // Rows are pitch bytes apart, which can be more than the glyph's width.
                    const u8 coverage = g->bitmap.buffer[s64(r) * g->bitmap.pitch + c];
                    Blend(penX + g->bitmap_left + s32(c), baseline - g->bitmap_top + s32(r), color, coverage / 255.0f);
                }
            penX += s32(g->advance.x >> 6);
        }
    }
    // The face belongs to the library and goes first; it is still null if the font couldn't be
    // opened.
    if (face) FT_Done_Face(face);
    FT_Done_FreeType(library);
    return ok;
}

std::string Canvas::Png() const {
    // PNG wants the bytes as R, G, B, A; shifting them out makes the result independent of the
    // machine's byte order.
    std::vector<u8> rgba(m_Pixels.size() * 4);
    for (size_t i = 0; i < m_Pixels.size(); ++i) {
        const u32 p = m_Pixels[i];
        rgba[i * 4 + 0] = u8(p >> 16);
        rgba[i * 4 + 1] = u8(p >> 8);
        rgba[i * 4 + 2] = u8(p);
        rgba[i * 4 + 3] = u8(p >> 24);
    }
    std::string png;
    // An empty picture yields an empty string.
    if (!Empty())
        stbi_write_png_to_func(&AppendBytes, &png, m_Width, m_Height, 4, rgba.data(), m_Width * 4);
    return png;
}

Canvas Canvas::Decode(const std::string& bytes) {
    int w = 0, h = 0, channels = 0;
    // Asking for 4 channels makes stb expand grey or RGB images, so the loop can count on four
    // bytes per pixel.
    stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), int(bytes.size()), &w, &h,
                                          &channels, 4);
    if (!data) return Canvas();
    Canvas c(w, h);
    for (s32 i = 0; i < w * h; ++i)
        c.m_Pixels[size_t(i)] = u32(data[i * 4 + 3]) << 24 | u32(data[i * 4]) << 16 | u32(data[i * 4 + 1]) << 8 |
                                u32(data[i * 4 + 2]);
    stbi_image_free(data);
    return c;
}

std::vector<PixelRect> DrawnRects(const Canvas& c, s32 cell) {
    // The cell size must be above 0. Division rounds up, so 100 pixels in cells of 32 give 4
    // columns, the last only 4 pixels wide.
    const s32 w = c.Width(), h = c.Height(), cols = (w + cell - 1) / cell, rows = (h + cell - 1) / cell;
    std::vector<u8> marked(size_t(cols) * size_t(rows), 0);
    for (s32 y = 0; y < h; ++y)
        for (s32 x = 0; x < w; ++x) {
            if ((c.At(x, y) >> 24) == 0) continue;
            // A drawn pixel marks its neighbours' cells too: with cells of 32, one at x = 31 marks
            // columns 0 and 1.
            for (s32 ny = std::max(y - 1, 0); ny <= std::min(y + 1, h - 1); ++ny)
                for (s32 nx = std::max(x - 1, 0); nx <= std::min(x + 1, w - 1); ++nx)
                    marked[size_t(ny / cell) * size_t(cols) + size_t(nx / cell)] = 1;
        }
    std::vector<PixelRect> rects;
    // Indices, because rects may move its elements as it grows.
    std::vector<size_t> open;  // rects that end at the row above
    for (s32 r = 0; r < rows; ++r) {
        std::vector<size_t> now;
        for (s32 k = 0; k < cols;) {
            if (!marked[size_t(r) * size_t(cols) + size_t(k)]) {
                ++k;
                continue;
            }
            const s32 from = k;
            while (k < cols && marked[size_t(r) * size_t(cols) + size_t(k)]) ++k;
            const s32 x0 = from * cell, x1 = std::min(k * cell, w), y1 = std::min((r + 1) * cell, h);
            // Only a run with exactly the same left and right ends extends a rectangle; any other
            // starts a new one, so the results never overlap.
            auto joined = std::find_if(open.begin(), open.end(),
                                       [&](size_t i) { return rects[i].m_X0 == x0 && rects[i].m_X1 == x1; });
            if (joined != open.end()) {
                rects[*joined].m_Y1 = y1;
                now.push_back(*joined);
            } else {
                rects.push_back({x0, r * cell, x1, y1});
                now.push_back(rects.size() - 1);
            }
        }
        // Rectangles not extended in this row drop out here, so none can continue across a gap.
        open = std::move(now);
    }
    return rects;
}

}  // namespace VekContent
