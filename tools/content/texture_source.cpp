#include "tools/content/texture_source.h"

#include "engine/core/files/vector_file.h"
#include "engine/graphics/textures/texture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace VekContent {

namespace {

using Vek::RefPtr;

struct SpriteSpec {
    s32 m_Width = 0, m_Height = 0, m_HotX = 0, m_HotY = 0;
    // The layers, each a list of tokens.
    std::vector<std::vector<std::string>> m_Layers;
    u32 m_Line = 0;
};

struct SheetSpec {
    s32 m_AtlasWidth = 1024;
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
    if (t.size() < at + 5 || t[at + 4] != ":") return false;
    if (!ParseInt(t[at], s.m_Width) || !ParseInt(t[at + 1], s.m_Height) || !ParseInt(t[at + 2], s.m_HotX) ||
        !ParseInt(t[at + 3], s.m_HotY) || s.m_Width <= 0 || s.m_Height <= 0 || s.m_Width > 2048 || s.m_Height > 2048)
        return false;
    s.m_Layers = SplitLayers(t, at + 5);
    return true;
}

bool ParseSheet(Context& ctx, const std::string& text, const std::string& source, SheetSpec& spec) {
    if (text.empty()) return ctx.Error(source, "describes no sprites");
    bool ok = true;
    for (const SourceLine& line : SplitSourceLines(text)) {
        const std::vector<std::string>& t = line.m_Tokens;
        const std::string where = Where(source, line);
        if (t[0] == "width" && t.size() == 2) {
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
            spec.m_HasFiller = true;
            if (t.size() < 4 || t[3] != ":" || !ParseInt(t[1], spec.m_Filler.m_Width) ||
                !ParseInt(t[2], spec.m_Filler.m_Height)) {
                ok = ctx.Error(where, "bad filler");
                continue;
            }
            spec.m_Filler.m_HotX = spec.m_Filler.m_Width / 2;
            spec.m_Filler.m_HotY = spec.m_Filler.m_Height / 2;
            spec.m_Filler.m_Layers = SplitLayers(t, 4);
            spec.m_Filler.m_Line = line.m_Number;
        } else {
            // A sprite number or range.
            s32 first = 0, last = 0;
            const size_t dash = t[0].find('-');
            const bool numbers = dash == std::string::npos
                                     ? ParseInt(t[0], first) && (last = first, true)
                                     : ParseInt(t[0].substr(0, dash), first) && ParseInt(t[0].substr(dash + 1), last);
            SpriteSpec s;
            s.m_Line = line.m_Number;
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

class SheetPainter {
public:
    SheetPainter(Context& ctx, const SheetSpec& spec, const std::string& source)
        : m_Ctx(ctx), m_Spec(spec), m_Source(source) {}

    const SpriteSpec& Spec(s32 n) const {
        auto it = m_Spec.m_Sprites.find(n);
        return it != m_Spec.m_Sprites.end() ? it->second : m_Spec.m_Filler;
    }

    // The sprite's picture, drawn on first use.
    const Canvas* Picture(s32 n) {
        auto done = m_Drawn.find(n);
        if (done != m_Drawn.end()) return &done->second;
        if (m_Drawing.count(n)) {
            m_Ctx.Error(m_Source, "sprite " + std::to_string(n) + " copies itself");
            return nullptr;
        }
        m_Drawing.insert({n, true});
        const SpriteSpec& s = Spec(n);
        Canvas c(s.m_Width, s.m_Height);
        bool ok = true;
        for (const std::vector<std::string>& layer : s.m_Layers) ok &= Layer(n, s, c, layer);
        m_Drawing.erase(n);
        if (!ok) return nullptr;
        return &(m_Drawn[n] = std::move(c));
    }

private:
    bool Fail(const SpriteSpec& s, const std::string& what) {
        return m_Ctx.Error(m_Source + ":" + std::to_string(s.m_Line), what);
    }

    bool Layer(s32 n, const SpriteSpec& s, Canvas& c, std::vector<std::string> t) {
        s32 x = 0, y = 0, w = c.Width(), h = c.Height();
        if (!t.empty() && t[0] == "at") {
            if (t.size() < 6 || !ParseInt(t[1], x) || !ParseInt(t[2], y) || !ParseInt(t[3], w) || !ParseInt(t[4], h))
                return Fail(s, "bad 'at'");
            t.erase(t.begin(), t.begin() + 5);
        }
        if (t.empty()) return Fail(s, "empty layer");
        const std::string& op = t[0];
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
                    const f32 dx = (i + 0.5f) / w * 2 - 1, dy = (j + 0.5f) / h * 2 - 1;
                    const f32 d = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
                    c.Blend(x + i, y + j, c1, (1 - d) * (1 - d));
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
            const s32 px = std::max(6, std::min(h * 11 / 20, w * 2 / 5));
            if (!c.Text(m_Spec.m_Font, std::to_string(n), px, c2, x, y, w, h))
                return Fail(s, "number needs a usable font");
        } else if (op == "image" && t.size() >= 2) {
            auto it = m_Spec.m_Images.find(t[1]);
            if (it == m_Spec.m_Images.end()) return Fail(s, "unknown image " + t[1]);
            const Canvas& image = it->second;
            s32 sx = 0, sy = 0, sw = image.Width(), sh = image.Height();
            u32 tint = 0xFFFFFFFFu;
            if (t.size() >= 6 && !(ParseInt(t[2], sx) && ParseInt(t[3], sy) && ParseInt(t[4], sw) && ParseInt(t[5], sh)))
                return Fail(s, "bad image rectangle");
            if (t.size() >= 7 && !color(6, tint)) return Fail(s, "bad tint");
            if (sx < 0 || sy < 0 || sw <= 0 || sh <= 0 || sx + sw > image.Width() || sy + sh > image.Height())
                return Fail(s, "image rectangle outside " + t[1]);
            c.Draw(image, sx, sy, sw, sh, x, y, w, h, tint);
        } else if (op == "copy" && number(1, f1)) {
            const Canvas* other = Picture(s32(f1));
            if (!other) return false;
            c.Draw(*other, 0, 0, other->Width(), other->Height(), x, y, w, h);
        } else if (op == "mirror" && t.size() == 2 && (t[1] == "h" || t[1] == "v")) {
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

struct Placement {
    s32 m_Number = 0;
    s32 m_X = 0, m_Y = 0;
};

// Shelves of sprites, tallest first (then by number), left to right; sizes
// are those of sprites 1..n (index 0 unused).
std::vector<Placement> Pack(const std::vector<std::pair<s32, s32>>& sizes, s32 atlasWidth, s32& height) {
    std::vector<s32> order;
    for (s32 n = 1; n < s32(sizes.size()); ++n) order.push_back(n);
    std::stable_sort(order.begin(), order.end(), [&](s32 a, s32 b) { return sizes[a].second > sizes[b].second; });
    std::vector<Placement> placed;
    s32 x = 0, y = 0, shelf = 0;
    for (s32 n : order) {
        const s32 w = sizes[n].first + 2 * kPadding, h = sizes[n].second + 2 * kPadding;
        if (x + w > atlasWidth && x > 0) {
            x = 0;
            y += shelf;
            shelf = 0;
        }
        placed.push_back({n, x + kPadding, y + kPadding});
        x += w;
        shelf = std::max(shelf, h);
    }
    height = 1;
    while (height < y + shelf) height *= 2;
    std::sort(placed.begin(), placed.end(), [](const Placement& a, const Placement& b) { return a.m_Number < b.m_Number; });
    return placed;
}

// The sprite's picture with its edge repeated over its padding (so a
// sprite that fills the atlas, like a bolt's beam, repeats without seams).
void PasteExtruded(Canvas& atlas, const Canvas& p, s32 x, s32 y) {
    for (s32 j = -kPadding; j < p.Height() + kPadding; ++j)
        for (s32 i = -kPadding; i < p.Width() + kPadding; ++i) {
            const s32 si = std::clamp(i, 0, p.Width() - 1), sj = std::clamp(j, 0, p.Height() - 1);
            if (x + i >= 0 && y + j >= 0 && x + i < atlas.Width() && y + j < atlas.Height())
                atlas.Set(x + i, y + j, p.At(si, sj));
        }
}

std::string Bytes(Vek::VectorFile* file) { return std::string(file->m_Data.begin(), file->m_Data.end()); }

std::string Descriptor(const VekString& image, const VekString& sprites) {
    std::string text = "# Written by the content tool.\nc:" + image + "\n";
    if (!sprites.empty()) text += "s:" + sprites + "\n";
    return text;
}

}  // namespace

VekString ImageEntryOf(const VekString& texEntry) {
    return texEntry.substr(0, texEntry.size() - (texEntry.size() >= 4 ? 4 : 0)) + ".png";
}

namespace {

// The atlas of the sprites (pictures and hot spots of 1..n, index 0 unused)
// with its sprite table and descriptor.
bool WriteAtlas(Context& ctx, const VekString& entry, s32 atlasWidth, const std::vector<const Canvas*>& pictures,
                const std::vector<std::pair<s32, s32>>& hotSpots) {
    std::vector<std::pair<s32, s32>> sizes(pictures.size());
    for (size_t n = 1; n < pictures.size(); ++n) sizes[n] = {pictures[n]->Width(), pictures[n]->Height()};
    s32 height = 0;
    const std::vector<Placement> placed = Pack(sizes, atlasWidth, height);
    if (height > 8192)
        return ctx.Error(entry, "the sprites do not fit into an atlas " + std::to_string(atlasWidth) + " pixels wide");
    Canvas atlas(atlasWidth, height);
    RefPtr<Vek::Texture> texture(new Vek::Texture(entry));
    texture->SetSpriteSpace(u32(atlasWidth), u32(height));
    texture->ResetSprites(atlasWidth, height);
    for (const Placement& p : placed) {
        const Canvas& picture = *pictures[size_t(p.m_Number)];
        PasteExtruded(atlas, picture, p.m_X, p.m_Y);
        const auto& [hx, hy] = hotSpots[size_t(p.m_Number)];
        texture->AddSprite(p.m_X, p.m_Y, p.m_X + picture.Width(), p.m_Y + picture.Height(), hx, hy);
    }
    RefPtr<Vek::VectorFile> table(new Vek::VectorFile);
    if (!texture->SaveTextureExData(table.Get())) return ctx.Error(entry, "the sprite table cannot be written");
    const VekString image = ImageEntryOf(entry), sprites = image + "_ex";
    return ctx.Write(image, atlas.Png()) && ctx.Write(sprites, Bytes(table.Get())) &&
           ctx.Write(entry, Descriptor(image, sprites));
}

}  // namespace

bool BuildSpriteSheet(Context& ctx, const VekString& entry, const std::string& source) {
    const std::string text = ctx.Read(source);
    return !text.empty() && BuildSpriteSheetText(ctx, entry, text, source);
}

bool BuildSpriteSheetText(Context& ctx, const VekString& entry, const std::string& text, const std::string& source) {
    SheetSpec spec;
    if (!ParseSheet(ctx, text, source, spec)) return false;
    SheetPainter painter(ctx, spec, source);
    std::vector<const Canvas*> pictures(size_t(spec.m_Count), nullptr);
    std::vector<std::pair<s32, s32>> hotSpots(size_t(spec.m_Count));
    bool ok = true;
    for (s32 n = 1; n < spec.m_Count; ++n) {
        pictures[size_t(n)] = painter.Picture(n);
        ok &= pictures[size_t(n)] != nullptr;
        const SpriteSpec& s = painter.Spec(n);
        hotSpots[size_t(n)] = {s.m_HotX, s.m_HotY};
    }
    return ok && WriteAtlas(ctx, entry, spec.m_AtlasWidth, pictures, hotSpots);
}

bool WriteSpriteSheet(Context& ctx, const VekString& entry, const std::vector<SheetSprite>& sprites, s32 atlasWidth) {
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
