/*
 * Turns the text of a sprite sheet, a list of finished pictures or one picture into entries
 * written through the Context. A sheet's text is first parsed whole into a SheetSpec, includes and
 * all, so fonts, images and copied sprites may be named after the lines that use them.
 * SheetPainter then draws sprites 1 to count - 1 on demand and keeps the canvases, to which the
 * later steps hold plain pointers. WriteAtlas merges equal pictures, has Pack place them on a
 * Skyline, pastes them with their padding and writes image, sprite table and descriptor. Sprite
 * lists made in code join at WriteAtlas, while a single picture skips the atlas and gets no sprite
 * table.
 */
#include "tools/content/texture_source.h"

#include "engine/core/files/vector_file.h"
#include "engine/graphics/textures/texture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <tuple>

namespace VekContent {

namespace {

using Vek::RefPtr;

// What one sprite line or the filler line says. A line for a range is copied to every number in
// it, so the same spec may serve many sprites.
struct SpriteSpec {
    s32 m_Width = 0, m_Height = 0, m_HotX = 0, m_HotY = 0;
    // The layers, each a list of tokens.
    std::vector<std::vector<std::string>> m_Layers;
    // Line number and file are kept for errors found while drawing, long after the text has been
    // parsed.
    u32 m_Line = 0;
    // The source that lists it (an included one, or the sheet's).
    std::string m_File;
};

// The parsed sheet. SheetPainter keeps a reference to it, so it must outlive the painter and stay
// unchanged while sprites are drawn.
struct SheetSpec {
    s32 m_AtlasWidth = 1024;
    // One more than the highest sprite number, as entry 0 counts too. The default of 1 means a
    // sheet without sprites, so a listed sprite needs a count line.
    s32 m_Count = 1;
    std::string m_Font;
    SpriteSpec m_Filler;
    bool m_HasFiller = false;
    std::map<std::string, Canvas> m_Images;
    std::map<s32, SpriteSpec> m_Sprites;
};

// Padding around each sprite in the atlas; its inner pixel repeats the
// sprite's edge so that filtering at the edges of tiled pieces shows no seam.
constexpr s32 kPadding = 2;

// Only a token that is exactly "|" divides layers. Empty layers are dropped, so a doubled or
// trailing bar does no harm, and a line with nothing after its colon gives a fully transparent
// sprite.
std::vector<std::vector<std::string>> SplitLayers(const std::vector<std::string>& tokens, size_t from) {
    std::vector<std::vector<std::string>> layers(1);
    for (size_t i = from; i < tokens.size(); ++i) {
        if (tokens[i] == "|") {
            layers.emplace_back();
            continue;
        }
        layers.back().push_back(tokens[i]);
    }
    layers.erase(std::remove_if(layers.begin(), layers.end(), [](const auto& l) { return l.empty(); }), layers.end());
    return layers;
}

// "w h hx hy : layers" from position at.
bool ParseGeometry(const std::vector<std::string>& t, size_t at, SpriteSpec& s) {
    // With at = 1, "5 40 24 0 12 : fill C" has its colon at t[5]. The size test comes first so
    // that the indexes below exist.
    if (t.size() < at + 5 || t[at + 4] != ":") return false;
    // Sides must be 1 to 2048 pixels. The hot spot has no limits and may lie outside the sprite.
    if (!ParseInt(t[at], s.m_Width) || !ParseInt(t[at + 1], s.m_Height) || !ParseInt(t[at + 2], s.m_HotX) ||
        !ParseInt(t[at + 3], s.m_HotY) || s.m_Width <= 0 || s.m_Height <= 0 || s.m_Width > 2048 || s.m_Height > 2048)
        return false;
    s.m_Layers = SplitLayers(t, at + 5);
    return true;
}

// Adds the lines to spec and goes on after a bad one, so that one run reports as many mistakes as
// possible. Included sources fill the same spec, which is why a sprite listed in two of them
// counts as listed twice.
bool ParseLines(Context& ctx, const std::string& text, const std::string& source, SheetSpec& spec, s32 depth) {
    if (text.empty()) return ctx.Error(source, "describes no sprites");
    bool ok = true;
    for (const SourceLine& line : SplitSourceLines(text)) {
        const std::vector<std::string>& t = line.m_Tokens;
        const std::string where = Where(source, line);
        if (t[0] == "include" && t.size() == 2) {
            // Another source's lines, as if they stood here.
            if (depth >= 4) {
                // The sheet itself is depth 0, so includes may nest four deep and an include line
                // at depth 4 is refused. This also ends a source that includes itself.
                ok = ctx.Error(where, "includes nested too deep");
                continue;
            }
            ok &= ParseLines(ctx, ctx.Read(t[1]), t[1], spec, depth + 1);
        } else if (t[0] == "width" && t.size() == 2) {
            ok &= ParseInt(t[1], spec.m_AtlasWidth) || ctx.Error(where, "bad width");
        } else if (t[0] == "count" && t.size() == 2) {
            ok &= (ParseInt(t[1], spec.m_Count) && spec.m_Count >= 1) || ctx.Error(where, "bad count");
        } else if (t[0] == "font" && t.size() == 2) {
            spec.m_Font = ctx.Read(t[1]);
            ok &= !spec.m_Font.empty();
        } else if (t[0] == "image" && t.size() == 3) {
            Canvas image = Canvas::Decode(ctx.Read(t[2]));
            if (image.Empty()) ok = ctx.Error(where, "image " + t[2] + " cannot be decoded");
            spec.m_Images[t[1]] = std::move(image);
        } else if (t[0] == "filler") {
            // Set even if the line turns out bad, so that ParseSheet does not add a complaint
            // about missing sprites to the real error.
            spec.m_HasFiller = true;
            if (t.size() < 4 || t[3] != ":" || !ParseInt(t[1], spec.m_Filler.m_Width) ||
                !ParseInt(t[2], spec.m_Filler.m_Height)) {
                ok = ctx.Error(where, "bad filler");
                continue;
            }
            // The filler line has no hot spot of its own and gets the middle: 24 by 24 gives 12,
            // 12, and an odd side rounds down.
            spec.m_Filler.m_HotX = spec.m_Filler.m_Width / 2;
            spec.m_Filler.m_HotY = spec.m_Filler.m_Height / 2;
            spec.m_Filler.m_Layers = SplitLayers(t, 4);
            spec.m_Filler.m_Line = line.m_Number;
            spec.m_Filler.m_File = source;
        } else {
            // A sprite number or range.
            s32 first = 0, last = 0;
            // "458-489" is cut at the dash into 458 and 489, while a lone "5" becomes the range 5
            // to 5. A known word with the wrong number of tokens, such as "width" without a value,
            // also ends up here and is reported as not a sprite line.
            const size_t dash = t[0].find('-');
            const bool numbers = dash == std::string::npos
                                     ? ParseInt(t[0], first) && (last = first, true)
                                     : ParseInt(t[0].substr(0, dash), first) && ParseInt(t[0].substr(dash + 1), last);
            SpriteSpec s;
            s.m_Line = line.m_Number;
            s.m_File = source;
            if (!numbers || first < 1 || last < first || !ParseGeometry(t, 1, s)) {
                ok = ctx.Error(where, "not a sprite line");
                continue;
            }
            for (s32 n = first; n <= last; ++n) {
                if (spec.m_Sprites.count(n)) ok = ctx.Error(where, "sprite " + std::to_string(n) + " listed twice");
                spec.m_Sprites[n] = s;
            }
        }
    }
    return ok;
}

// These checks wait until all lines are read because the count and filler lines may stand after
// the sprites. Only the first missing number is reported, as a forgotten filler would otherwise
// give a message for each gap.
bool ParseSheet(Context& ctx, const std::string& text, const std::string& source, SheetSpec& spec) {
    bool ok = ParseLines(ctx, text, source, spec, 0);
    for (const auto& [n, s] : spec.m_Sprites)
        if (n >= spec.m_Count) ok = ctx.Error(source, "sprite " + std::to_string(n) + " is beyond the count");
    if (!spec.m_HasFiller)
        for (s32 n = 1; n < spec.m_Count; ++n)
            if (!spec.m_Sprites.count(n)) {
                ok = ctx.Error(source, "sprite " + std::to_string(n) + " is missing and there is no filler");
                break;
            }
    return ok;
}

// Draws sprites from the spec and remembers them by number, so a sprite that others copy is drawn
// once. It owns the canvases it hands out, and their pointers are valid only as long as the
// painter lives.
class SheetPainter {
public:
    SheetPainter(Context& ctx, const SheetSpec& spec, const std::string& source)
        : m_Ctx(ctx), m_Spec(spec), m_Source(source) {}

    // Numbers that are not listed fall back to the filler, for the picture and the hot spot alike.
    const SpriteSpec& Spec(s32 n) const {
        auto it = m_Spec.m_Sprites.find(n);
        return it != m_Spec.m_Sprites.end() ? it->second : m_Spec.m_Filler;
    }

    // The sprite's picture, drawn on first use.
    const Canvas* Picture(s32 n) {
        auto done = m_Drawn.find(n);
        if (done != m_Drawn.end()) return &done->second;
        // A number still in m_Drawing is being drawn further up the call chain. If 5 copies 6 and
        // 6 copies 5, Picture(5) calls Picture(6), which asks for 5 again and gets null here, so
        // both fail instead of recursing forever.
        if (m_Drawing.count(n)) {
            m_Ctx.Error(m_Source, "sprite " + std::to_string(n) + " copies itself");
            return nullptr;
        }
        m_Drawing.insert({n, true});
        const SpriteSpec& s = Spec(n);
        Canvas c(s.m_Width, s.m_Height);
        bool ok = true;
        // The remaining layers run even after one has failed, so that their errors are reported
        // too.
        for (const std::vector<std::string>& layer : s.m_Layers) ok &= Layer(n, s, c, layer);
        // Must come before the early return, or a later request for a failed sprite would be taken
        // for one that copies itself.
        m_Drawing.erase(n);
        if (!ok) return nullptr;
        // A std::map does not move its elements when others are added, so pointers returned
        // earlier stay valid while more sprites are drawn.
        return &(m_Drawn[n] = std::move(c));
    }

private:
    bool Fail(const SpriteSpec& s, const std::string& what) {
        // Names the file and line that described the sprite, which for an included line is the
        // included source and not the sheet.
        return m_Ctx.Error((s.m_File.empty() ? m_Source : s.m_File) + ":" + std::to_string(s.m_Line), what);
    }

    // Draws one layer onto c over what earlier layers left there. The tokens are taken by value
    // because an "at" prefix is cut off them. Each branch tests the operation together with its
    // arguments, so a known operation with a missing or malformed argument usually falls through
    // to the last branch and is reported as a bad layer.
    bool Layer(s32 n, const SpriteSpec& s, Canvas& c, std::vector<std::string> t) {
        // Without "at" the rectangle is the whole sprite.
        s32 x = 0, y = 0, w = c.Width(), h = c.Height();
        if (!t.empty() && t[0] == "at") {
            if (t.size() < 6 || !ParseInt(t[1], x) || !ParseInt(t[2], y) || !ParseInt(t[3], w) || !ParseInt(t[4], h))
                return Fail(s, "bad 'at'");
            t.erase(t.begin(), t.begin() + 5);
        }
        if (t.empty()) return Fail(s, "empty layer");
        // A reference into t, so it may be taken only after the "at" tokens are erased.
        const std::string& op = t[0];
        // Both helpers return false for a token that is not there, so the branches need no size
        // check of their own for these arguments.
        auto color = [&](size_t i, u32& v) { return i < t.size() && ParseColor(t[i], v); };
        auto number = [&](size_t i, f32& v) { return i < t.size() && ParseFloat(t[i], v); };
        u32 c1 = 0, c2 = 0;
        f32 f1 = 0, f2 = 0, f3 = 0, f4 = 0, f5 = 0;
        if (op == "fill" && color(1, c1)) {
            c.FillRect(x, y, w, h, c1);
        } else if ((op == "vgrad" || op == "hgrad") && color(1, c1) && color(2, c2)) {
            c.Gradient(x, y, w, h, c1, c2, op == "vgrad");
        } else if (op == "frame" && number(1, f1) && color(2, c1)) {
            c.Frame(x, y, w, h, s32(f1), c1);
        } else if (op == "round" && number(1, f1) && color(2, c1)) {
            c.RoundRect(x, y, w, h, f1, c1);
        } else if (op == "ellipse" && color(1, c1)) {
            c.Ellipse(x, y, w, h, c1);
        } else if (op == "radial" && color(1, c1)) {
            // Full colour at the centre, fading smoothly to nothing at the ellipse's edge.
            for (s32 j = 0; j < h; ++j)
                for (s32 i = 0; i < w; ++i) {
                    // Pixel centres are mapped to -1..1 across the rectangle: for w = 4 the
                    // columns fall at -0.75, -0.25, 0.25 and 0.75.
                    const f32 dx = (i + 0.5f) / w * 2 - 1, dy = (j + 0.5f) / h * 2 - 1;
                    const f32 d = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
                    // The squared falloff drops quickly near the middle and flattens out at the
                    // rim: halfway out the weight is 0.25, not 0.5.
                    c.Blend(x + i, y + j, c1, (1 - d) * (1 - d));
                }
        } else if (op == "sphere" && color(1, c1) && color(2, c2)) {
            // A ball lit from the upper left: the lit colour, shading to the
            // dark one, with a soft edge.
            const f32 lx = -0.45f, ly = -0.55f, lz = 0.70f;
            for (s32 j = 0; j < h; ++j)
                for (s32 i = 0; i < w; ++i) {
                    const f32 dx = (i + 0.5f) / w * 2 - 1, dy = (j + 0.5f) / h * 2 - 1, d2 = dx * dx + dy * dy;
                    // Outside the ball, and also what keeps the square root below from a negative
                    // argument.
                    if (d2 >= 1) continue;
                    // The depth of the unit sphere at this point, which makes (dx, dy, nz) its
                    // surface normal. The light vector is already about one long, so the dot
                    // product needs no scaling.
                    const f32 nz = std::sqrt(1 - d2);
                    const f32 l = std::clamp(dx * lx + dy * ly + nz * lz, 0.0f, 1.0f);
                    // The distance to the rim in pixels, capped at 1, so only the outermost pixel
                    // fades. A ball 20 pixels across has radius 10, and at 0.95 of it the edge is
                    // 0.5.
                    const f32 edge = std::clamp((1 - std::sqrt(d2)) * f32(std::min(w, h)) / 2, 0.0f, 1.0f);
                    // Squaring the light deepens the shadow: a point lit at 0.5 takes a mix factor
                    // of 0.25.
                    c.Blend(x + i, y + j, Mix(c2, c1, l * l), edge);
                }
        } else if (op == "poly" && color(1, c1) && t.size() >= 8 && (t.size() - 2) % 2 == 0) {
            // A filled polygon through the points (sprite coordinates), its
            // edge anti-aliased by 4 x 4 samples a pixel.
            std::vector<f32> px, py;
            for (size_t k = 2; k + 1 < t.size(); k += 2) {
                if (!number(k, f1) || !number(k + 1, f2)) return Fail(s, "bad poly point");
                // The points are shifted by the rectangle's corner but not scaled to its size or
                // clipped to it.
                px.push_back(x + f1);
                py.push_back(y + f2);
            }
            auto inside = [&](f32 qx, f32 qy) {
                bool in = false;
                // Even-odd rule: each edge crossed to the right of the point flips the answer.
                // Because one end is compared with > and the other with its opposite, a corner
                // shared by two edges is not counted twice by a ray passing through it, and a
                // level edge is skipped before the division by its zero height.
                for (size_t a = 0, b = px.size() - 1; a < px.size(); b = a++)
                    if ((py[a] > qy) != (py[b] > qy) && qx < (px[b] - px[a]) * (qy - py[a]) / (py[b] - py[a]) + px[a])
                        in = !in;
                return in;
            };
            const f32 minX = *std::min_element(px.begin(), px.end()), maxX = *std::max_element(px.begin(), px.end());
            const f32 minY = *std::min_element(py.begin(), py.end()), maxY = *std::max_element(py.begin(), py.end());
            // The loop covers the polygon's bounding box cut to the canvas, so points may lie
            // outside the sprite.
            for (s32 j = std::max(0, s32(minY)); j <= std::min(c.Height() - 1, s32(maxY)); ++j)
                for (s32 i = std::max(0, s32(minX)); i <= std::min(c.Width() - 1, s32(maxX)); ++i) {
                    s32 hits = 0;
                    for (s32 sy = 0; sy < 4; ++sy)
                        for (s32 sx = 0; sx < 4; ++sx) hits += inside(i + (sx + 0.5f) / 4, j + (sy + 0.5f) / 4) ? 1 : 0;
                    // The share of the 16 samples inside is the coverage: 8 hits blend the colour
                    // at half strength.
                    if (hits) c.Blend(i, j, c1, f32(hits) / 16);
                }
        } else if (op == "ramp" && number(1, f1)) {
            // Alpha from opaque at the top to clear at the bottom, broken by a
            // fixed crystalline pattern of up to F: frost that grows inwards.
            for (s32 j = 0; j < h; ++j)
                for (s32 i = 0; i < w; ++i) {
                    const s32 X = x + i, Y = y + j;
                    // The rectangle may reach beyond the sprite, and At and Set are given only
                    // coordinates on the canvas.
                    if (X < 0 || Y < 0 || X >= c.Width() || Y >= c.Height()) continue;
                    // Dividing by 3 gives blocks of 3 by 3 pixels the same hash. It depends on the
                    // position alone, so every build draws the same pattern.
                    u32 hsh = u32(X / 3) * 2654435761u ^ u32(Y / 3) * 40503u;
                    hsh = (hsh ^ (hsh >> 15)) * 2246822519u;
                    const f32 n = f32((hsh >> 8) & 255) / 255.0f - 0.5f;
                    // As n runs from -0.5 to 0.5, an F of 0.4 shifts the ramp by at most 0.2
                    // either way.
                    const f32 a = std::clamp(1.0f - (j + 0.5f) / h + n * f1, 0.0f, 1.0f);
                    const u32 p = c.At(X, Y);
                    // Scales the alpha already there, so clear pixels stay clear, and leaves the
                    // colour bits as they are.
                    c.Set(X, Y, (u32(f32(p >> 24) * a) << 24) | (p & 0xFFFFFFu));
                }
        } else if (op == "noise" && number(1, f1)) {
            // Darkens and lightens the colour by a fixed pattern (alpha kept).
            for (s32 j = 0; j < h; ++j)
                for (s32 i = 0; i < w; ++i) {
                    const s32 X = x + i, Y = y + j;
                    if (X < 0 || Y < 0 || X >= c.Width() || Y >= c.Height()) continue;
                    u32 hsh = u32(X) * 374761393u + u32(Y) * 668265263u;
                    hsh = (hsh ^ (hsh >> 13)) * 1274126177u;
                    // Runs from -F to F. With F = 0.1 a channel of 200 ends up between about 180
                    // and 220. All three channels share the factor, so the pixel changes in
                    // brightness rather than hue, except where a channel is clamped at 255.
                    const f32 v = (f32((hsh >> 8) & 255) / 255.0f - 0.5f) * 2 * f1;
                    const u32 p = c.At(X, Y);
                    auto ch = [&](s32 sh) { return u32(std::clamp(f32((p >> sh) & 255) * (1 + v), 0.0f, 255.0f)) << sh; };
                    c.Set(X, Y, (p & 0xFF000000u) | ch(16) | ch(8) | ch(0));
                }
        } else if (op == "ring" && number(1, f1) && color(2, c1)) {
            c.Ring(x, y, w, h, f1, c1);
        } else if (op == "line" && number(1, f1) && number(2, f2) && number(3, f3) && number(4, f4) &&
                   number(5, f5) && color(6, c1)) {
            c.Line(x + f1, y + f2, x + f3, y + f4, f5, c1);
        } else if (op == "text" && t.size() == 4 && number(2, f1) && color(3, c1)) {
            if (!c.Text(m_Spec.m_Font, t[1], s32(f1), c1, x, y, w, h)) return Fail(s, "text needs a usable font");
        } else if (op == "number" && color(1, c1) && color(2, c2)) {
            c.RoundRect(x, y, w, h, std::min(w, h) * 0.2f, c1);
            c.Frame(x, y, w, h, 1, WithAlpha(c2, 0.5f));
            // The digits are sized to fit both sides but never below 6 pixels: for 24 by 24, the
            // smaller of 13 and 9 gives 9.
            const s32 px = std::max(6, std::min(h * 11 / 20, w * 2 / 5));
            if (!c.Text(m_Spec.m_Font, std::to_string(n), px, c2, x, y, w, h))
                return Fail(s, "number needs a usable font");
        } else if (op == "image" && t.size() >= 2) {
            auto it = m_Spec.m_Images.find(t[1]);
            if (it == m_Spec.m_Images.end()) return Fail(s, "unknown image " + t[1]);
            const Canvas& image = it->second;
            // The whole picture is used unless four more numbers name a part of it. A tint can
            // only follow those four.
            s32 sx = 0, sy = 0, sw = image.Width(), sh = image.Height();
            u32 tint = 0xFFFFFFFFu;
            if (t.size() >= 6 && !(ParseInt(t[2], sx) && ParseInt(t[3], sy) && ParseInt(t[4], sw) && ParseInt(t[5], sh)))
                return Fail(s, "bad image rectangle");
            if (t.size() >= 7 && !color(6, tint)) return Fail(s, "bad tint");
            if (sx < 0 || sy < 0 || sw <= 0 || sh <= 0 || sx + sw > image.Width() || sy + sh > image.Height())
                return Fail(s, "image rectangle outside " + t[1]);
            c.Draw(image, sx, sy, sw, sh, x, y, w, h, tint);
        } else if (op == "copy" && number(1, f1)) {
            // Draws the other sprite first if need be, by way of Picture and back into this
            // method. The canvas in progress is a local of the outer Picture call, so the nested
            // drawing does not touch it.
            const Canvas* other = Picture(s32(f1));
            // No message here, as Picture or the layer that failed has already given one.
            if (!other) return false;
            c.Draw(*other, 0, 0, other->Width(), other->Height(), x, y, w, h);
        } else if (op == "tri" && number(1, f1) && number(2, f2) && number(3, f3) && number(4, f4) && number(5, f5) &&
                   t.size() == 8 && color(7, c1)) {
            f32 f6 = 0;
            if (!number(6, f6)) return Fail(s, "bad tri");
            c.Triangle(x + f1, y + f2, x + f3, y + f4, x + f5, y + f6, c1);
        } else if (op == "blur" && number(1, f1)) {
            c.Blur(x, y, w, h, s32(f1));
        } else if (op == "grey" && number(1, f1)) {
            c.Grey(x, y, w, h, f1);
        } else if (op == "mirror" && t.size() == 2 && (t[1] == "h" || t[1] == "v")) {
            // Needs a second canvas, since flipping in place would overwrite pixels still to be
            // read. It turns everything drawn so far and ignores an "at" rectangle, as do alpha,
            // clear and fade.
            Canvas m(c.Width(), c.Height());
            for (s32 j = 0; j < c.Height(); ++j)
                for (s32 i = 0; i < c.Width(); ++i)
                    m.Set(i, j, t[1] == "h" ? c.At(c.Width() - 1 - i, j) : c.At(i, c.Height() - 1 - j));
            c = std::move(m);
        } else if (op == "alpha" && number(1, f1)) {
            c.ScaleAlpha(f1);
        } else if ((op == "mask" || op == "hole") && t.size() == 1) {
            c.MaskEllipse(x, y, w, h, op == "mask");
        } else if (op == "clear" && number(1, f1)) {
            // Pixels dark to that level in every channel become transparent.
            for (s32 j = 0; j < c.Height(); ++j)
                for (s32 i = 0; i < c.Width(); ++i) {
                    const u32 p = c.At(i, j);
                    // With a level of 16, the colour 10, 16, 3 is cleared and 10, 17, 3 is kept.
                    if (f32((p >> 16) & 255) <= f1 && f32((p >> 8) & 255) <= f1 && f32(p & 255) <= f1) c.Set(i, j, 0);
                }
        } else if (op == "fade" && number(1, f1) && f1 >= 1) {
            // Transparent at the top, opaque from f1 rows down.
            for (s32 j = 0; j < c.Height() && j < s32(f1); ++j)
                for (s32 i = 0; i < c.Width(); ++i) c.Set(i, j, WithAlpha(c.At(i, j), (j + 0.5f) / f1));
        } else {
            return Fail(s, "bad layer '" + op + "'");
        }
        return true;
    }

    Context& m_Ctx;
    const SheetSpec& m_Spec;
    std::string m_Source;
    std::map<s32, Canvas> m_Drawn;
    std::map<s32, bool> m_Drawing;
};

// Where a packed picture lies in the atlas. The corner is that of the picture itself, inside its
// padding.
struct Placement {
    s32 m_Number = 0;
    s32 m_X = 0, m_Y = 0;
};

// A skyline of the atlas: the height filled so far along each run of columns.
struct Skyline {
    // Runs are kept from left to right without gaps and together span the atlas width, so the
    // first one starts at column 0.
    struct Run {
        s32 m_X, m_Y, m_Width;
    };
    explicit Skyline(s32 width) : m_Width(width), m_Runs{{0, 0, width}} {}

    // Where a block w wide would rest if its left edge stood on run i: its
    // bottom, or -1 when it runs past the right edge. A block wider than the
    // atlas takes the whole width.
    s32 RestOn(size_t i, s32 w) const {
        if (m_Runs[i].m_X + w > m_Width) {
            if (m_Runs[i].m_X > 0) return -1;
            w = m_Width;
        }
        // The block rests on the highest run beneath it, and any lower space under it is lost to
        // later blocks.
        s32 y = 0;
        for (size_t j = i; j < m_Runs.size() && m_Runs[j].m_X < m_Runs[i].m_X + w; ++j)
            y = std::max(y, m_Runs[j].m_Y);
        return y;
    }

    // The block's top left corner: the lowest resting place, the leftmost
    // of equals.
    std::pair<s32, s32> Place(s32 w, s32 h) {
        // A place is always found, because a block on the first run never gets -1. Example: in an
        // atlas 1024 wide, a 44 by 28 block goes to 0, 0. A 28 by 28 block would then rest at 28
        // on the first run but at 0 on the second, so it goes to 44, 0.
        size_t best = 0;
        s32 bestY = -1;
        for (size_t i = 0; i < m_Runs.size(); ++i) {
            const s32 y = RestOn(i, w);
            if (y >= 0 && (bestY < 0 || y < bestY)) best = i, bestY = y;
        }
        const s32 x = m_Runs[best].m_X, right = std::min(m_Width, x + w);
        std::vector<Run> runs(m_Runs.begin(), m_Runs.begin() + std::ptrdiff_t(best));
        runs.push_back({x, bestY + h, right - x});
        for (size_t j = best; j < m_Runs.size(); ++j) {
            const Run& r = m_Runs[j];
            // Runs wholly under the new block vanish, and one that sticks out to its right keeps
            // only that part.
            if (r.m_X + r.m_Width <= right) continue;
            const s32 from = std::max(r.m_X, right);
            runs.push_back({from, r.m_Y, r.m_X + r.m_Width - from});
        }
        m_Runs.clear();
        // Neighbours of equal height become one run. In the example above, the two blocks leave a
        // run 72 wide at height 28, followed by one 952 wide at 0.
        for (const Run& r : runs) {
            if (!m_Runs.empty() && m_Runs.back().m_Y == r.m_Y)
                m_Runs.back().m_Width += r.m_Width;
            else
                m_Runs.push_back(r);
        }
        m_Top = std::max(m_Top, bestY + h);
        return {x, bestY};
    }

    s32 m_Width;
    std::vector<Run> m_Runs;
    s32 m_Top = 0;
};

// Tallest first (then by number), each as low and then as far left as it
// fits; sizes are those of sprites 1..n (index 0 unused). The height is the
// next power of two.
std::vector<Placement> Pack(const std::vector<std::pair<s32, s32>>& sizes, s32 atlasWidth, s32& height) {
    std::vector<s32> order;
    for (s32 n = 1; n < s32(sizes.size()); ++n) order.push_back(n);
    // Being stable, the sort leaves sprites of equal height in number order, so the same input
    // gives the same atlas.
    std::stable_sort(order.begin(), order.end(), [&](s32 a, s32 b) { return sizes[a].second > sizes[b].second; });
    std::vector<Placement> placed;
    Skyline skyline(atlasWidth);
    for (s32 n : order) {
        // The padding is reserved on both sides, so a 40 by 24 sprite takes up 44 by 28, and its
        // corner is moved in by the padding again below.
        const auto [x, y] = skyline.Place(sizes[n].first + 2 * kPadding, sizes[n].second + 2 * kPadding);
        placed.push_back({n, x + kPadding, y + kPadding});
    }
    // A filled height of 28 becomes 32. With nothing to pack the height stays 1.
    height = 1;
    while (height < skyline.m_Top) height *= 2;
    // Back in number order, so that number k is found at index k - 1, which WriteAtlas relies on.
    std::sort(placed.begin(), placed.end(), [](const Placement& a, const Placement& b) { return a.m_Number < b.m_Number; });
    return placed;
}

// The sprite's picture with its edge repeated over its padding (so a
// sprite that fills the atlas, like a bolt's beam, repeats without seams).
void PasteExtruded(Canvas& atlas, const Canvas& p, s32 x, s32 y) {
    for (s32 j = -kPadding; j < p.Height() + kPadding; ++j)
        for (s32 i = -kPadding; i < p.Width() + kPadding; ++i) {
            // Coordinates in the padding are clamped to the nearest pixel of the picture: for a
            // width of 24, columns -2 and -1 read column 0, and 24 and 25 read column 23.
            const s32 si = std::clamp(i, 0, p.Width() - 1), sj = std::clamp(j, 0, p.Height() - 1);
            if (x + i >= 0 && y + j >= 0 && x + i < atlas.Width() && y + j < atlas.Height())
                atlas.Set(x + i, y + j, p.At(si, sj));
        }
}

std::string Bytes(Vek::VectorFile* file) { return std::string(file->m_Data.begin(), file->m_Data.end()); }

// An empty sprites name leaves out the "s:" line, as for a texture of one picture.
std::string Descriptor(const VekString& image, const VekString& sprites) {
    std::string text = "# Written by the content tool.\nc:" + image + "\n";
    if (!sprites.empty()) text += "s:" + sprites + "\n";
    return text;
}

}  // namespace

// Drops the last four characters whatever they are. A shorter name is kept whole, so "abc" becomes
// "abc.png".
VekString ImageEntryOf(const VekString& texEntry) {
    return texEntry.substr(0, texEntry.size() - (texEntry.size() >= 4 ? 4 : 0)) + ".png";
}

namespace {

// The atlas of the sprites (pictures and hot spots of 1..n, index 0 unused)
// with its sprite table and descriptor.
bool WriteAtlas(Context& ctx, const VekString& entry, s32 atlasWidth, const std::vector<const Canvas*>& pictures,
                const std::vector<std::pair<s32, s32>>& hotSpots) {
    // Sprites with the same picture share its place: the packed ones are
    // 1..k, and each sprite keeps the number of the one it shows.
    std::vector<size_t> shown(pictures.size());
    // firstOf[k] is the sprite whose picture is packed as k, with index 0 as a dummy. If sprite 3
    // looks like sprite 1, shown is 0, 1, 2, 1 and firstOf is 0, 1, 2, so only two pictures are
    // packed.
    std::vector<size_t> firstOf(1);
    std::map<std::tuple<s32, s32, u64>, std::vector<size_t>> byLook;
    std::vector<std::pair<s32, s32>> sizes(1);
    for (size_t n = 1; n < pictures.size(); ++n) {
        const Canvas& p = *pictures[n];
        std::vector<size_t>& same = byLook[{p.Width(), p.Height(), p.Hash()}];
        // The hash only narrows the search. The pixels are compared as well, since different
        // pictures may share a hash.
        const auto it = std::find_if(same.begin(), same.end(), [&](size_t k) { return *pictures[firstOf[k]] == p; });
        if (it != same.end()) {
            shown[n] = *it;
            continue;
        }
        shown[n] = firstOf.size();
        same.push_back(firstOf.size());
        firstOf.push_back(n);
        sizes.push_back({p.Width(), p.Height()});
    }
    s32 height = 0;
    const std::vector<Placement> packed = Pack(sizes, atlasWidth, height);
    // The height is a power of two, so 8192 still passes and the next step, 16384, does not. The
    // check comes before the canvas of that size is made.
    if (height > 8192)
        return ctx.Error(entry, "the sprites do not fit into an atlas " + std::to_string(atlasWidth) + " pixels wide");
    Canvas atlas(atlasWidth, height);
    RefPtr<Vek::Texture> texture(new Vek::Texture(entry));
    texture->SetSpriteSpace(u32(atlasWidth), u32(height));
    texture->ResetSprites(atlasWidth, height);
    for (const Placement& p : packed) PasteExtruded(atlas, *pictures[firstOf[size_t(p.m_Number)]], p.m_X, p.m_Y);
    // Adds an entry for every sprite number in order, including those that share a picture, since
    // each has its own hot spot.
    for (size_t n = 1; n < pictures.size(); ++n) {
        const Placement& p = packed[shown[n] - 1];
        const auto& [hx, hy] = hotSpots[n];
        texture->AddSprite(p.m_X, p.m_Y, p.m_X + pictures[n]->Width(), p.m_Y + pictures[n]->Height(), hx, hy);
    }
    RefPtr<Vek::VectorFile> table(new Vek::VectorFile);
    if (!texture->SaveTextureExData(table.Get())) return ctx.Error(entry, "the sprite table cannot be written");
    const VekString image = ImageEntryOf(entry), sprites = image + "_ex";
    // The descriptor goes last and is written only if the image and the table it names were
    // written.
    return ctx.Write(image, atlas.Png()) && ctx.Write(sprites, Bytes(table.Get())) &&
           ctx.Write(entry, Descriptor(image, sprites));
}

}  // namespace

bool BuildSpriteSheet(Context& ctx, const VekString& entry, const std::string& source) {
    const std::string text = ctx.Read(source);
    return !text.empty() && BuildSpriteSheetText(ctx, entry, text, source);
}

// Any parse error stops the build before anything is drawn or written.
bool BuildSpriteSheetText(Context& ctx, const VekString& entry, const std::string& text, const std::string& source) {
    SheetSpec spec;
    if (!ParseSheet(ctx, text, source, spec)) return false;
    SheetPainter painter(ctx, spec, source);
    // Indexed by sprite number, with index 0 left null. The pointers refer to canvases owned by
    // painter, which therefore has to live until WriteAtlas returns.
    std::vector<const Canvas*> pictures(size_t(spec.m_Count), nullptr);
    std::vector<std::pair<s32, s32>> hotSpots(size_t(spec.m_Count));
    bool ok = true;
    for (s32 n = 1; n < spec.m_Count; ++n) {
        pictures[size_t(n)] = painter.Picture(n);
        // A failed sprite does not end the loop, so errors in the others are reported in the same
        // run. The null pointer never reaches WriteAtlas, because ok is tested first.
        ok &= pictures[size_t(n)] != nullptr;
        const SpriteSpec& s = painter.Spec(n);
        hotSpots[size_t(n)] = {s.m_HotX, s.m_HotY};
    }
    return ok && WriteAtlas(ctx, entry, spec.m_AtlasWidth, pictures, hotSpots);
}

bool WriteSpriteSheet(Context& ctx, const VekString& entry, const std::vector<SheetSprite>& sprites, s32 atlasWidth) {
    // One longer than the list, because sprite i of the list becomes number i + 1. The pointers
    // refer to the caller's pictures and are used only during this call.
    std::vector<const Canvas*> pictures(sprites.size() + 1, nullptr);
    std::vector<std::pair<s32, s32>> hotSpots(sprites.size() + 1);
    for (size_t i = 0; i < sprites.size(); ++i) {
        if (sprites[i].m_Picture.Empty()) return ctx.Error(entry, "sprite " + std::to_string(i + 1) + " is empty");
        pictures[i + 1] = &sprites[i].m_Picture;
        hotSpots[i + 1] = {sprites[i].m_HotX, sprites[i].m_HotY};
    }
    return WriteAtlas(ctx, entry, atlasWidth, pictures, hotSpots);
}

bool BuildPictureTexture(Context& ctx, const VekString& entry, const Canvas& picture) {
    if (picture.Empty()) return ctx.Error(entry, "has no picture");
    const VekString image = ImageEntryOf(entry);
    return ctx.Write(image, picture.Png()) && ctx.Write(entry, Descriptor(image, ""));
}

}  // namespace VekContent
