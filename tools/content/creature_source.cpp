/*
 * Builds the animated hierarchies of heroes, monsters and props out of the pictures of an art
 * package. Each builder cuts frames from art sheets, reworks the pixels, and collects sprites,
 * parts and bounds per art direction in a Build. WriteBuild then writes the sprite sheet, turns
 * the Build into a hierarchy, checks it and saves it through the Context. Decoded pictures and
 * finished monster builds are kept in static maps for the whole run, so a monster made with "like"
 * has to come after the one it names. Positions count from the figure's foot point, with negative
 * y upwards.
 */
#include "tools/content/creature_source.h"

#include "engine/animation/hier_body_part.h"
#include "engine/animation/hier_element.h"
#include "engine/animation/hier_hierarchy.h"
#include "engine/animation/hier_polygon.h"
#include "engine/animation/hier_state.h"
#include "engine/core/files/basic_serializator.h"
#include "engine/core/files/vector_file.h"
#include "engine/graphics/textures/texture.h"
#include "tools/content/art_sheets.h"
#include "tools/content/texture_source.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>

namespace VekContent {

namespace {

using Vek::RefPtr;

// The arrays in PartSpec and Build are indexed by art direction, of which there are eight.
// Creature hierarchies have sixteen directions, and ArtOf picks the art direction that each of
// them shows.
constexpr s32 kArtDirections = 8;
constexpr s32 kCreatureDirections = 16;
constexpr s32 kAtlasWidth = 1024;
// Creatures are drawn at twice the art's size.
constexpr f32 kCreatureScale = 2.0f;

constexpr u8 kShow = Vek::HierBodyPart::kStateShow;
constexpr u8 kHide = Vek::HierBodyPart::kStateHide;

// The kind decides which classes MakeHierarchy and MakeElement create, and which array counts:
// sprites read m_Sprites, the other two read m_Points.
enum class PartKind { kSprite, kRefPoint, kEmitter };

// One body part as it is being made: its values, and per art direction the
// sprite it shows (0 none) or the point it marks, and its place in that
// direction's drawing order.
struct PartSpec {
    std::string m_Name;
    PartKind m_Kind = PartKind::kSprite;
    // Index into the turn table of MakeHierarchy: 0 torso, 1 head, 2 legs, 3 everything else.
    s32 m_Slot = 3;
    s32 m_Layer = 1;
    u8 m_Alpha = 255;
    f32 m_Amplitude = 2.0f, m_Speed = 6.0f, m_Phase = 0.0f;
    std::string m_Effect;
    std::array<s32, kArtDirections> m_Sprites{};
    std::array<Vek::Point2D_s32, kArtDirections> m_Points{};
    // Decides whether the part gets an element in this direction. Zero is a valid order and (0, 0)
    // a valid point, so neither could tell that a part is missing.
    std::array<bool, kArtDirections> m_Present{};
    std::array<s32, kArtDirections> m_Order{};
    // State name -> show or hide; other states leave the part as it is.
    std::map<std::string, u8> m_States;
};

// A plain value without pointers, so that BuildMonster can copy a whole build and change only its
// scale for a "like" variant.
struct Build {
    std::vector<SheetSprite> m_Sprites;
    std::vector<PartSpec> m_Parts;
    // In the hierarchy's order; the first is the default state.
    std::vector<std::string> m_States;
    s32 m_Directions = kCreatureDirections;
    f32 m_Scale = kCreatureScale;
    // Figure bounds per art direction (left, top, right, bottom, art pixels).
    std::array<std::array<s32, 4>, kArtDirections> m_Bounds{};
    // Name of the part that carries the bounds polygons. If no part has this name, MakeHierarchy
    // makes no polygons at all.
    std::string m_BoundsPart;
    // The texture entry (its own, or a sheet shared with another entry).
    VekString m_Texture;
    // When false, WriteBuild writes no sheet and the hierarchy uses the one named by m_Texture,
    // whose sprite ids must then match m_Sprites.
    bool m_OwnTexture = true;

    // Returns a sprite id that counts from one, because zero means "no picture". The first cut
    // added gets 1, and MakeElement reads it back as m_Sprites[id - 1].
    s32 AddSprite(const ArtCut& cut) {
        if (cut.Empty()) return 0;
        m_Sprites.push_back({cut.m_Picture, cut.m_OriginX, cut.m_OriginY});
        return s32(m_Sprites.size());
    }
    // Finds the part or creates it. The reference holds only until another new name is added,
    // since m_Parts may then move its elements. Parts enter the hierarchy in the order in which
    // they were first named here.
    PartSpec& Part(const std::string& name) {
        for (PartSpec& p : m_Parts)
            if (p.m_Name == name) return p;
        m_Parts.emplace_back();
        m_Parts.back().m_Name = name;
        return m_Parts.back();
    }
    // Adds to the drawing order of art direction a the part showing the cut.
    void Show(const std::string& name, s32 a, const ArtCut& cut, s32& order) {
        ShowSprite(name, a, AddSprite(cut), order);
    }
    void ShowSprite(const std::string& name, s32 a, s32 sprite, s32& order) {
        // Leaves before Part is called, so an empty cut creates no part and uses up no place in
        // the drawing order. BuildHero relies on this when it looks whether any "eyes" part
        // exists.
        if (!sprite) return;
        PartSpec& p = Part(name);
        p.m_Sprites[size_t(a)] = sprite;
        p.m_Present[size_t(a)] = true;
        p.m_Order[size_t(a)] = order++;
    }
    // Leaves the part's kind at sprite but gives it no sprite id. The caller must afterwards set
    // another kind, or fill in m_Sprites as BuildHero does for the mage's glows, because
    // MakeElement would otherwise index with id - 1 = -1.
    void Mark(const std::string& name, s32 a, Vek::Point2D_s32 point, s32& order) {
        PartSpec& p = Part(name);
        p.m_Points[size_t(a)] = point;
        p.m_Present[size_t(a)] = true;
        p.m_Order[size_t(a)] = order++;
    }
};

// ---- pictures -------------------------------------------------------------------------

u32 Channel(u32 c, int shift) { return (c >> shift) & 0xFFu; }
// Each channel stops at 255 so that a value that is too large cannot spill into its neighbour.
// FillBowl depends on this: its shade factor reaches 1.65, which turns a channel of 200 into 330.
u32 Argb(u32 a, u32 r, u32 g, u32 b) {
    return (std::min(a, 255u) << 24) | (std::min(r, 255u) << 16) | (std::min(g, 255u) << 8) | std::min(b, 255u);
}

// The art's shadows are near-black and translucent; the hierarchy has one of its own.
void StripShadow(ArtCut& cut) {
    Canvas& c = cut.m_Picture;
    for (s32 y = 0; y < c.Height(); ++y)
        for (s32 x = 0; x < c.Width(); ++x) {
            const u32 p = c.At(x, y);
            // All four tests must hold, so opaque black outlines (alpha 180 and up) stay and only
            // dark pixels that show through are cleared.
            if (Channel(p, 24) < 180 && Channel(p, 16) < 12 && Channel(p, 8) < 12 && Channel(p, 0) < 12) c.Set(x, y, 0);
        }
}

// Recolours towards the tint, keeping light and shade; a light above 1
// brightens the shade it keeps (ice out of dark stone).
void Tint(ArtCut& cut, u32 rgb, f32 light = 1.0f) {
    // Needed as more than a shortcut, because the mix below does not leave a picture alone even
    // for white. A grey of 100 would become 100 * 0.25 + 100 * 1.15, about 140.
    if (rgb == 0xFFFFFFu && light == 1.0f) return;
    Canvas& c = cut.m_Picture;
    const f32 tr = Channel(rgb, 16) / 255.0f, tg = Channel(rgb, 8) / 255.0f, tb = Channel(rgb, 0) / 255.0f;
    for (s32 y = 0; y < c.Height(); ++y)
        for (s32 x = 0; x < c.Width(); ++x) {
            const u32 p = c.At(x, y);
            if (!(p >> 24)) continue;
            const f32 r = Channel(p, 16), g = Channel(p, 8), b = Channel(p, 0);
            const f32 lum = (0.3f * r + 0.59f * g + 0.11f * b) * light;
            // A quarter of the pixel's own colour plus its brightness in the tint's colour. With a
            // pure red tint a grey of 100 gets about 140 in red and 25 in green and blue.
            auto mix = [&](f32 own, f32 t) { return u32(std::clamp(own * 0.25f + lum * t * 1.15f, 0.0f, 255.0f)); };
            c.Set(x, y, Argb(Channel(p, 24), mix(r, tr), mix(g, tg), mix(b, tb)));
        }
}

// The art's shadow creatures are all of dark translucent pixels: their
// shape in the colour, a little more opaque.
void Silhouette(ArtCut& cut, u32 rgb) {
    Canvas& c = cut.m_Picture;
    // Alpha is doubled and stops at 255: 100 becomes 200, and 128 or more becomes opaque. Pixels
    // with alpha 0 are left as they are.
    for (s32 y = 0; y < c.Height(); ++y)
        for (s32 x = 0; x < c.Width(); ++x)
            if (const u32 a = Channel(c.At(x, y), 24))
                c.Set(x, y, Argb(std::min(255u, a * 2), Channel(rgb, 16), Channel(rgb, 8), Channel(rgb, 0)));
}

// A soft halo round the shape's visible pixels in the colour.
ArtCut Glow(const ArtCut& shape, u32 rgb, s32 radius) {
    ArtCut out;
    if (shape.Empty()) return out;
    // The picture grows by the radius on every side to make room for the blur.
    const s32 w = shape.m_Picture.Width() + 2 * radius, h = shape.m_Picture.Height() + 2 * radius;
    std::vector<f32> a(size_t(w) * size_t(h), 0.0f);
    for (s32 y = 0; y < shape.m_Picture.Height(); ++y)
        for (s32 x = 0; x < shape.m_Picture.Width(); ++x)
            a[size_t(y + radius) * size_t(w) + size_t(x + radius)] = Channel(shape.m_Picture.At(x, y), 24) / 255.0f;
    // Box blurs along both axes, twice, spread the silhouette out.
    for (int pass = 0; pass < 4; ++pass) {
        // Passes 0 and 2 blur along x, passes 1 and 3 along y, which makes two blurs for each
        // axis.
        const bool horizontal = pass % 2 == 0;
        std::vector<f32> b(a.size(), 0.0f);
        // Half the radius per pass, because each axis is blurred twice. For a radius of 6 a pass
        // reaches 3 pixels and both reach 6, exactly the border added above.
        const s32 r = std::max(1, radius / 2);
        for (s32 y = 0; y < h; ++y)
            for (s32 x = 0; x < w; ++x) {
                f32 sum = 0;
                for (s32 k = -r; k <= r; ++k) {
                    const s32 xx = horizontal ? x + k : x, yy = horizontal ? y : y + k;
                    // Samples outside the picture count as zero while the divisor stays the same,
                    // so the halo fades towards the edge.
                    if (xx >= 0 && yy >= 0 && xx < w && yy < h) sum += a[size_t(yy) * size_t(w) + size_t(xx)];
                }
                b[size_t(y) * size_t(w) + size_t(x)] = sum / f32(2 * r + 1);
            }
        a.swap(b);
    }
    out.m_Picture = Canvas(w, h);
    // The origin moves with the added border, so the halo lies centred over its shape when both
    // are drawn at the same point.
    out.m_OriginX = shape.m_OriginX + radius;
    out.m_OriginY = shape.m_OriginY + radius;
    for (s32 y = 0; y < h; ++y)
        for (s32 x = 0; x < w; ++x) {
            // Blurring thins the silhouette, so it is strengthened again and capped at 1. A
            // blurred value of 0.3 becomes 0.66 and gives an alpha of 155; below 0.02 nothing is
            // drawn.
            const f32 v = std::min(1.0f, a[size_t(y) * size_t(w) + size_t(x)] * 2.2f);
            if (v > 0.02f)
                out.m_Picture.Set(x, y, Argb(u32(v * 235), Channel(rgb, 16), Channel(rgb, 8), Channel(rgb, 0)));
        }
    return out;
}

// A round glow of the radius, bright in its middle, centred on its origin.
ArtCut Disc(s32 radius, u32 rgb) {
    ArtCut out;
    out.m_Picture = Canvas(2 * radius, 2 * radius);
    out.m_OriginX = out.m_OriginY = radius;
    for (s32 y = 0; y < 2 * radius; ++y)
        for (s32 x = 0; x < 2 * radius; ++x) {
            // Measured from the pixel's middle (+ 0.5), which keeps the disc symmetric about an
            // origin that lies between pixels. The result is 0 in the centre and 1 at the rim.
            const f32 d = std::hypot(x + 0.5f - radius, y + 0.5f - radius) / f32(radius);
            if (d >= 1) continue;
            const f32 v = (1 - d) * (1 - d);
            // Whitens the inner third only: at d = 0.1 the colour goes 70 percent of the way to
            // white, and from d = 1/3 on it is the pure colour.
            const f32 core = std::max(0.0f, 1 - 3 * d);
            out.m_Picture.Set(x, y,
                              Argb(u32(v * 255), u32(Channel(rgb, 16) + (255 - Channel(rgb, 16)) * core),
                                   u32(Channel(rgb, 8) + (255 - Channel(rgb, 8)) * core),
                                   u32(Channel(rgb, 0) + (255 - Channel(rgb, 0)) * core)));
        }
    return out;
}

// A crystal: a diamond of two facets, light and dark, on a faint halo.
ArtCut Crystal(s32 size, u32 rgb) {
    ArtCut out = Disc(size, rgb);
    Canvas& c = out.m_Picture;
    // The diamond's half width and half height. A size of 7 gives 2 and 4, so the pixels run from
    // 5 to 9 across and from 3 to 11 down, within the disc's 14 by 14 picture.
    const s32 m = size, hw = size / 3, hh = size * 2 / 3;
    for (s32 y = -hh; y <= hh; ++y)
        for (s32 x = -hw; x <= hw; ++x)
            if (std::abs(x) * hh + std::abs(y) * hw <= hw * hh)
                c.Set(m + x, m + y,
                      x < 0 ? Argb(255, 200, 250, 255)
                            : Argb(255, Channel(rgb, 16) / 2, Channel(rgb, 8) / 2 + 40, Channel(rgb, 0)));
    return out;
}

// The shadow: a soft dark ellipse, centred on its origin.
ArtCut ShadowOval(s32 width, s32 height) {
    ArtCut out;
    out.m_Picture = Canvas(width, height);
    out.m_OriginX = width / 2;
    out.m_OriginY = height / 2;
    for (s32 y = 0; y < height; ++y)
        for (s32 x = 0; x < width; ++x) {
            // Distances are scaled by the half axes, so that d = 1 is the rim of the ellipse
            // whatever its proportions.
            const f32 dx = (x + 0.5f - width * 0.5f) / (width * 0.5f),
                      dy = (y + 0.5f - height * 0.5f) / (height * 0.5f);
            const f32 d = dx * dx + dy * dy;
            // The alpha falls from 180 in the middle to 0 at the rim. Halfway, at d = 0.5, it is
            // 150 * 0.25 + 30 * 0.5, about 52.
            if (d < 1) out.m_Picture.Set(x, y, Argb(u32(150 * (1 - d) * (1 - d) + 30 * (1 - d)), 0, 0, 0));
        }
    return out;
}

ArtCut Mirrored(const ArtCut& cut) {
    ArtCut out = cut;
    const s32 w = cut.m_Picture.Width();
    for (s32 y = 0; y < cut.m_Picture.Height(); ++y)
        for (s32 x = 0; x < w; ++x) out.m_Picture.Set(x, y, cut.m_Picture.At(w - 1 - x, y));
    // The origin is an edge between pixels, so it mirrors to w - x, while a pixel goes to w - 1 -
    // x. In a picture 10 wide an origin at 3 moves to 7, and the leftmost pixel stays three pixels
    // from it, on the other side.
    out.m_OriginX = w - cut.m_OriginX;
    return out;
}

// Recolours what a bowl holds: the ellipse inside its rim (across, the
// widest opaque extent of the picture's upper part; from far to near, the
// light rim in its middle column) takes the colour, opaque, keeping its
// shade. False when the picture shows no such rim.
bool FillBowl(ArtCut& cut, u32 rgb) {
    Canvas& c = cut.m_Picture;
    // Only the upper three fifths are searched, so a wide foot under the bowl does not count as
    // its extent.
    const s32 rows = c.Height() * 3 / 5;
    auto lum = [](u32 p) { return 0.3f * Channel(p, 16) + 0.59f * Channel(p, 8) + 0.11f * Channel(p, 0); };
    s32 left = c.Width(), right = -1, top = -1, bottom = -1;
    for (s32 y = 0; y < rows; ++y)
        for (s32 x = 0; x < c.Width(); ++x)
            if (Channel(c.At(x, y), 24) >= 200) left = std::min(left, x), right = std::max(right, x);
    if (right < left) return false;
    const s32 middle = (left + right) / 2;
    for (s32 y = 0; y < rows; ++y) {
        const u32 p = c.At(middle, y);
        // Follows the middle column: the first light, nearly opaque pixel is the far rim and the
        // last one the near rim. Dark contents between them do not end the search.
        if (Channel(p, 24) < 200 || lum(p) <= 60) continue;
        if (top < 0) top = y;
        bottom = y;
    }
    // Two pixels less than the measured half axes, so that the rim itself keeps its colour. With
    // left 10 and right 49 the extent is 40 and rx is 18.
    const f32 rx = (right - left + 1) * 0.5f - 2, ry = (bottom - top + 1) * 0.5f - 2;
    if (top < 0 || rx < 2 || ry < 2) return false;
    const f32 cx = (left + right + 1) * 0.5f, cy = (top + bottom + 1) * 0.5f;
    for (s32 y = top; y <= bottom; ++y)
        for (s32 x = left; x <= right; ++x) {
            const f32 dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
            if (dx * dx + dy * dy >= 1) continue;
            // Maps the old brightness to a factor from 0.45 (black) to 1.65 (white), which keeps
            // the shading of the contents visible in the new colour.
            const f32 f = 0.45f + 1.2f * lum(c.At(x, y)) / 255.0f;
            c.Set(x, y, Argb(255, u32(Channel(rgb, 16) * f), u32(Channel(rgb, 8) * f), u32(Channel(rgb, 0) * f)));
        }
    return true;
}

// The picture broken down a jagged line through its origin, the halves gap
// pixels apart and each sunk towards its outer edge: a pot split open.
ArtCut SplitApart(const ArtCut& cut, s32 gap) {
    const Canvas& c = cut.m_Picture;
    // How far the outer edges drop: a third of the gap, at least one pixel. The new picture is
    // larger by the gap across and by this drop downwards, so that moved pixels still fit.
    const s32 w = c.Width(), h = c.Height(), sink = std::max(1, gap / 3);
    ArtCut out;
    out.m_Picture = Canvas(w + gap, h + sink);
    for (s32 y = 0; y < h; ++y) {
        // The crack shifts by one pixel every two rows: rows 0 and 1 lie one to the left of the
        // origin, rows 2 and 3 on it, rows 4 and 5 one to the right, and then it repeats.
        const s32 crack = std::clamp(cut.m_OriginX + (y / 2) % 3 - 1, 1, w - 1);
        for (s32 x = 0; x < w; ++x) {
            const u32 p = c.At(x, y);
            if (!(p >> 24)) continue;
            const bool right = x >= crack;
            const s32 reach = right ? std::max(1, w - crack) : std::max(1, crack);
            // Zero beside the crack and growing outwards. With a sink of 2 and the crack at 10,
            // the left half's pixel at x = 9 drops by 0 and the one at x = 0 by 2.
            const s32 dy = (right ? x - crack : crack - x) * sink / reach;
            out.m_Picture.Set(right ? x + gap : x, y + dy, p);
        }
    }
    // Half the gap is added so that the opening, and not the left half, is centred on the old
    // origin.
    out.m_OriginX = cut.m_OriginX + gap / 2;
    out.m_OriginY = cut.m_OriginY;
    return out;
}

// The picture turned a quarter clockwise, lying on its origin: a body
// fallen where the art has no death picture.
ArtCut Fallen(const ArtCut& cut) {
    ArtCut out;
    const s32 w = cut.m_Picture.Width(), h = cut.m_Picture.Height();
    // Width and height change places. A pixel at (x, y) goes to (h - 1 - y, x), so the top of the
    // figure ends up at the right.
    out.m_Picture = Canvas(h, w);
    for (s32 y = 0; y < h; ++y)
        for (s32 x = 0; x < w; ++x) out.m_Picture.Set(h - 1 - y, x, cut.m_Picture.At(x, y));
    // The turned body is centred across its origin, with two rows reaching below it.
    out.m_OriginX = h / 2;
    out.m_OriginY = w - 2;
    return out;
}

// ---- sources ---------------------------------------------------------------------------

// The decoded pictures of the art, kept for the run of the tool.
const Canvas& ArtImage(Context& ctx, const std::string& reference) {
    // Keyed by the reference as written. Entries are not removed, and a std::map does not move its
    // nodes, so a returned reference stays valid while further pictures are loaded; BuildProp
    // holds one throughout.
    static std::map<std::string, Canvas> images;
    auto it = images.find(reference);
    if (it == images.end())
        it = images.emplace(reference, Canvas::Decode(ctx.Read(reference))).first;
    else
        ctx.Resolve(reference);
    return it->second;
}

// key=value words after the fixed arguments; false (reported) on a word without "=".
bool Options(Context& ctx, const std::string& where, const std::vector<std::string>& args, size_t from,
             std::map<std::string, std::string>& out) {
    for (size_t i = from; i < args.size(); ++i) {
        const size_t eq = args[i].find('=');
        // The key must not be empty, but the value may be. Only the first "=" separates: "a=b=c"
        // gives the key a and the value "b=c". A key that is repeated takes its last value.
        if (eq == std::string::npos || eq == 0) return ctx.Error(where, "'" + args[i] + "' is not KEY=VALUE");
        out[args[i].substr(0, eq)] = args[i].substr(eq + 1);
    }
    return true;
}

bool Rgb(const std::string& text, u32& rgb) {
    u32 c = 0;
    // The length is tested first because ParseColor also accepts eight digits with alpha. For six
    // digits it sets alpha to 255, which the mask below removes again.
    if (text.size() != 6 || !ParseColor(text, c)) return false;
    rgb = c & 0xFFFFFFu;
    return true;
}

bool Point(const std::string& text, s32& x, s32& y) {
    const size_t comma = text.find(',');
    // Reads "3,-5" as x = 3 and y = -5. When only the second number is bad, x has already been
    // changed, so the outputs count only after a true result.
    return comma != std::string::npos && ParseInt(text.substr(0, comma), x) && ParseInt(text.substr(comma + 1), y);
}

// The cut of a frame of the sheet in an art direction, without the art's
// shadow (unless the whole creature is a shadow).
ArtCut CutOf(Context& ctx, const ArtAnimation& anim, const std::string& section, s32 frame, s32 a,
             bool keepShadow = false) {
    const ArtFrame* f = anim.Find(section, frame, a);
    // A frame missing from the sheet is no error here. The empty cut is passed over by Show, or
    // replaced by the caller, as BuildMonster does with the stance.
    if (!f) return ArtCut();
    ArtCut cut = CutFrame(ArtImage(ctx, anim.m_Image), *f, 1.0f);
    if (!keepShadow) StripShadow(cut);
    return cut;
}

// The last frame of a section.
s32 LastFrame(const ArtAnimation& anim, const std::string& section) {
    auto s = anim.m_Sections.find(section);
    // A missing or empty section gives 0, so the result can be used as a frame number without a
    // further test.
    if (s == anim.m_Sections.end() || s->second.empty()) return 0;
    return s->second.rbegin()->first.first;
}

// ---- shared parts ------------------------------------------------------------------------

const std::vector<std::string> kPoseStates = {"stand", "walk", "attack", "death"};

// The states every creature has: default (the stance), the poses, the
// status looks the game switches (those without a part of their own change
// nothing, the movers tint the figure).
std::vector<std::string> CreatureStates(std::vector<std::string> own) {
    // The common states come first, so they have the same index in every creature: "default" is 0
    // and "slow_off" 10, and a creature's own states begin at 11.
    std::vector<std::string> states = {"default",    "stand",  "walk",    "attack",  "death",   "poison_on",
                                       "poison_off", "ice_on", "ice_off", "slow_on", "slow_off"};
    states.insert(states.end(), own.begin(), own.end());
    return states;
}

// A stance part: shown by default and "stand", hidden by the other poses.
void StanceStates(PartSpec& p) {
    p.m_States["default"] = p.m_States["stand"] = kShow;
    p.m_States["walk"] = p.m_States["attack"] = p.m_States["death"] = kHide;
}

// Hidden by default, shown by the named states and hidden by the others given.
void OptionalStates(PartSpec& p, const std::vector<std::string>& on, const std::vector<std::string>& off) {
    // Set before the two lists so that "on" may itself contain "default", as it does for the
    // winged rig's "legs" point. A name in both lists ends up hidden, because "off" is written
    // last.
    p.m_States["default"] = kHide;
    for (const std::string& s : on) p.m_States[s] = kShow;
    for (const std::string& s : off) p.m_States[s] = kHide;
}

// The whole figure of a pose as one part, shown only by its state.
void AddPosePart(Build& b, const std::string& name, const std::string& state, s32 a, const ArtCut& cut, s32& order) {
    // An empty cut adds no picture, but the Part call below still creates the part, so its states
    // are set even if this direction shows nothing.
    b.Show(name, a, cut, order);
    PartSpec& p = b.Part(name);
    p.m_Slot = 0;
    p.m_Amplitude = 1.5f;
    for (const std::string& s : kPoseStates) p.m_States[s] = s == state ? kShow : kHide;
    p.m_States["default"] = kHide;
}

// Shadow (layer 0) first: one oval for all directions, as wide as the
// first figure's feet.
void AddShadow(Build& b, s32 width, s32 a, s32& order) {
    // Looks for the oval that an earlier direction added, so all directions share one sprite. Only
    // the first call creates it; the widths passed later have no effect.
    s32 sprite = 0;
    for (const PartSpec& q : b.m_Parts)
        if (q.m_Name == "shadow")
            for (s32 s : q.m_Sprites) sprite = std::max(sprite, s);
    // The width is held between 24 and 90 and the height, a third of it, between 10 and 32. A
    // width of 60 gives an oval of 60 by 20.
    if (!sprite) sprite = b.AddSprite(ShadowOval(std::clamp(width, 24, 90), std::clamp(width / 3, 10, 32)));
    b.ShowSprite("shadow", a, sprite, order);
    PartSpec& p = b.Part("shadow");
    p.m_Layer = 0;
    p.m_Amplitude = 2.0f;
    p.m_States["death"] = kHide;
    p.m_States["default"] = p.m_States["stand"] = p.m_States["walk"] = p.m_States["attack"] = kShow;
}

// Status looks and reference points, after the figure; top is the figure's top.
void AddMarks(Build& b, s32 a, s32 top, s32& order) {
    // Each row holds the part, its effect, and the states that show and hide it. The top is a
    // negative y, so top / 2 is half way up the figure: a top of -60 puts the emitters at -30.
    // Death hides them as well.
    for (const auto& [name, effect, on, off] : std::vector<std::array<std::string, 4>>{
             {"status_poison", "effects\\status_poison.vek", "poison_on", "poison_off"},
             {"status_ice", "effects\\status_ice.vek", "ice_on", "ice_off"}}) {
        b.Mark(name, a, Vek::Point2D_s32(0, top / 2), order);
        PartSpec& p = b.Part(name);
        p.m_Kind = PartKind::kEmitter;
        p.m_Effect = effect;
        p.m_Slot = 0;
        OptionalStates(p, {on}, {off, "death"});
    }
    for (const char* name : {"hearts", "rp_stars"}) {
        // The points float above the head: with a top of -60 the hearts lie at -66 and the stars
        // at -74. The name's first letter tells the two apart.
        b.Mark(name, a, Vek::Point2D_s32(0, top - (name[0] == 'h' ? 6 : 14)), order);
        b.Part(name).m_Kind = PartKind::kRefPoint;
        b.Part(name).m_Slot = 0;
    }
}

// ---- writing ----------------------------------------------------------------------------------

VekString TextureOf(const VekString& entry) {
    // Replaces the ending, so "char\a.vek" gets the sheet "char\a.tex". An entry without a dot has
    // ".tex" appended.
    const size_t dot = entry.rfind('.');
    return (dot == VekString::npos ? entry : entry.substr(0, dot)) + ".tex";
}

// The art direction that direction d of a hierarchy of n directions shows.
s32 ArtOf(s32 d, s32 n) { return n == kCreatureDirections ? ArtDirectionOf(d) : d; }

// Makes the element of one part for hierarchy direction d with the values of art direction a. The
// part must be present in a, and a sprite part must have a sprite id of at least 1 there. Several
// hierarchy directions may show the same art direction, so the name carries d.
Vek::HierElement* MakeElement(const Build& b, const PartSpec& p, s32 a, s32 d) {
    const VekString name = p.m_Name + "_" + std::to_string(d);
    const s32 order = p.m_Order[size_t(a)];
    Vek::HierElement* e = nullptr;
    if (p.m_Kind == PartKind::kSprite) {
        auto* s = new Vek::HierElementSprite(name);
        const s32 id = p.m_Sprites[size_t(a)];
        const SheetSprite& pic = b.m_Sprites[size_t(id - 1)];
        s->m_SpriteId = id;
        s->m_Scale = Vek::Point2D_f32(b.m_Scale, b.m_Scale);
        // The rectangle lies round the hot point, in unscaled art pixels. A picture of 40 by 64
        // with its hot point at (20, 60) gives -20, -60, 20, 4.
        s->m_Rect[0] = -pic.m_HotX;
        s->m_Rect[1] = -pic.m_HotY;
        s->m_Rect[2] = s->m_Rect[0] + pic.m_Picture.Width();
        s->m_Rect[3] = s->m_Rect[1] + pic.m_Picture.Height();
        e = s;
    } else {
        if (p.m_Kind == PartKind::kRefPoint)
            e = new Vek::HierElementRefPoint(name);
        else
            e = new Vek::HierElementParticleEffect(name);
        const Vek::Point2D_s32& at = p.m_Points[size_t(a)];
        // A point carries no scale of its own, unlike the sprites above, so it is multiplied here.
        // At scale 2 the point (0, -33) becomes (0, -66).
        e->m_Offset = Vek::Point2D_s32(s32(std::lround(at.m_X * b.m_Scale)), s32(std::lround(at.m_Y * b.m_Scale)));
    }
    e->m_Depth = s16(order);
    return e;
}

RefPtr<Vek::HierHierarchy> MakeHierarchy(const Build& b, const VekString& entry) {
    // Filled in a fixed order: directions, body types and states first, then the parts, which need
    // the state list for their flags, then the elements, which need both their part and their
    // direction, and at last the polygons.
    RefPtr<Vek::HierHierarchy> h(new Vek::HierHierarchy(entry));
    // Named only: the hierarchy loads its sheet when it is loaded itself.
    RefPtr<Vek::Texture> sheet(new Vek::Texture(b.m_Texture));
    h->m_Texture = sheet;
    h->m_DirectionCount = b.m_Directions;
    for (s32 d = 0; d < b.m_Directions; ++d)
        h->InsertObject(new Vek::HierDirection(std::to_string(d)), Vek::HierHierarchy::kDirectionsGroup, 1);
    // Torso, head, legs and the rest: how far each slot's parts may turn from the body.
    // Only the head looks aside, by one step: the parts of neighbouring
    // pictures of the art do not meet.
    const s8 turn[4] = {0, 1, 0, 0};
    // One body type per slot, inserted in slot order, so that a part's m_BodyTypeSlot is the
    // position in this list.
    for (s8 t : turn) {
        auto* type = new Vek::HierBodyType;
        type->m_RotationConstraint = t;
        h->InsertObject(type, Vek::HierHierarchy::kBodyTypesGroup, 1);
    }
    std::vector<Vek::HierState*> states;
    for (const std::string& s : b.m_States) {
        states.push_back(new Vek::HierState(s));
        h->InsertObject(states.back(), Vek::HierHierarchy::kStatesGroup, 1);
    }
    if (!states.empty()) h->SetDefaultState(states.front());

    // Parts by name, for hanging in the elements and for finding the bounds part further down.
    std::map<std::string, Vek::HierBodyPart*> parts;
    for (const PartSpec& p : b.m_Parts) {
        Vek::HierBodyPart* part = nullptr;
        if (p.m_Kind == PartKind::kRefPoint)
            part = new Vek::HierBodyPartRefPoint(p.m_Name);
        else if (p.m_Kind == PartKind::kEmitter) {
            auto* emitter = new Vek::HierBodyPartPointEmitter(p.m_Name);
            emitter->m_EffectPath = p.m_Effect;
            part = emitter;
        } else
            part = new Vek::HierBodyPart(p.m_Name);
        part->m_BodyTypeSlot = p.m_Slot;
        part->m_Layer = p.m_Layer;
        // White with the part's alpha: the picture's colours stay and only its opacity changes. An
        // alpha of 230 gives 0xE6FFFFFF.
        part->m_Color = Vek::Color(u32(p.m_Alpha) << 24 | 0xFFFFFFu);
        part->m_MoveAmplitude = p.m_Amplitude;
        part->m_MoveSpeed = p.m_Speed;
        part->m_MovePhase = p.m_Phase;
        // One flag for each state, in the order of m_States. States the part does not mention stay
        // at "keep", and a name that this build does not have as a state is passed over without an
        // error.
        part->m_StateFlags.assign(b.m_States.size(), Vek::HierBodyPart::kStateKeep);
        for (const auto& [state, flag] : p.m_States) {
            auto it = std::find(b.m_States.begin(), b.m_States.end(), state);
            if (it != b.m_States.end()) part->m_StateFlags[size_t(it - b.m_States.begin())] = flag;
        }
        h->InsertObject(part, Vek::HierHierarchy::kBodyPartsGroup, 1);
        parts[p.m_Name] = part;
    }
    for (s32 d = 0; d < b.m_Directions; ++d) {
        // Props use the direction itself as index into the arrays of eight, so their number of
        // directions must not exceed kArtDirections.
        const s32 a = ArtOf(d, b.m_Directions);
        std::vector<const PartSpec*> drawn;
        for (const PartSpec& p : b.m_Parts)
            if (p.m_Present[size_t(a)]) drawn.push_back(&p);
        // The builders count the order separately in each direction, so the same part may lie in
        // front in one direction and behind in another. The sort brings the parts of this
        // direction into that sequence.
        std::stable_sort(drawn.begin(), drawn.end(), [a](const PartSpec* x, const PartSpec* y) {
            return x->m_Order[size_t(a)] < y->m_Order[size_t(a)];
        });
        for (const PartSpec* p : drawn) {
            Vek::HierElement* e = MakeElement(b, *p, a, d);
            // The same element object goes into both its body part and its direction; it is not
            // copied.
            parts[p->m_Name]->InsertObject(e, Vek::HierBodyPart::kElementsGroup, 1);
            h->Directions()[size_t(d)]->InsertObject(e, Vek::HierDirection::kElementsGroup, 1);
        }
    }
    // Both groups get the same rectangles, one for each hierarchy direction, and are tied to the
    // bounds part.
    if (auto it = parts.find(b.m_BoundsPart); it != parts.end()) {
        for (const char* group : {"Bounds", "Effects"}) {
            auto* g = new Vek::HierPolyGroup(group);
            for (s32 d = 0; d < b.m_Directions; ++d) {
                const auto& r = b.m_Bounds[size_t(ArtOf(d, b.m_Directions))];
                const f32 l = r[0] * b.m_Scale, t = r[1] * b.m_Scale, rr = r[2] * b.m_Scale, bb = r[3] * b.m_Scale;
                auto* polygon = new Vek::HierPolygon(std::to_string(d));
                polygon->m_Direction = d;
                // The corners run from the top left by the top right and bottom right to the
                // bottom left. Bounds of -20, -60, 20, 4 at scale 2 give x from -40 to 40 and y
                // from -120 to 8.
                polygon->m_Points = {{l, t}, {rr, t}, {rr, bb}, {l, bb}};
                g->InsertObject(polygon, Vek::HierPolyGroup::kPolygonsGroup, 1);
            }
            g->SetParentBodyPart(it->second);
            h->InsertObject(g, Vek::HierHierarchy::kPolyGroupsGroup, 1);
        }
    }
    return h;
}

bool WriteBuild(Context& ctx, const VekString& entry, Build& b, bool creature) {
    // The name is stored in the build itself, which is why b is not const. BuildMonster keeps that
    // same object in Builds, so a later "like" copy already carries the name of the sheet it
    // shares.
    if (b.m_Texture.empty()) b.m_Texture = TextureOf(entry);
    if (b.m_OwnTexture && !WriteSpriteSheet(ctx, b.m_Texture, b.m_Sprites, kAtlasWidth)) return false;
    RefPtr<Vek::HierHierarchy> h = MakeHierarchy(b, entry);
    // Checked before saving, so a hierarchy with problems is reported and its entry is not
    // written.
    const std::string problems = HierarchyProblems(h.Get(), creature);
    if (!problems.empty()) return ctx.Error(entry, problems);
    RefPtr<Vek::VectorFile> file(Vek::VectorFile::Create());
    Vek::BasicSerializator ser(file.Get(), false);
    if (!ser.SaveHierarchy(h.Get())) return ctx.Error(entry, "cannot be saved");
    return ctx.Write(entry, std::string(file->m_Data.begin(), file->m_Data.end()));
}

// The builds of this run by entry, for "like".
std::map<VekString, std::shared_ptr<Build>>& Builds() {
    static std::map<VekString, std::shared_ptr<Build>> builds;
    return builds;
}

// ---- heroes ----------------------------------------------------------------------------------

struct HeroClass {
    std::string m_Name;
    // Part names of the tiers 0..2 and of tier 3.
    std::string m_Prefix, m_Prefix3;
    std::string m_Weapon, m_Offhand;
};

const std::vector<HeroClass>& HeroClasses() {
    // The position in this list is the class number used by GlowsOf, HeroStates and BuildHero: 0
    // warrior, 1 rogue, 2 mage. Changing the order means changing those too. An empty m_Offhand
    // means that the stance gets no part for the "off" layer.
    static const std::vector<HeroClass> classes = {{"warrior", "war1", "war1", "sword", "shield"},
                                                   {"rogue", "arch1", "arch1", "bow", ""},
                                                   {"mage", "mag3", "mag4", "stick", ""}};
    return classes;
}

// The art's drawing order of the avatar's layers by art direction ("engine/hero_layers.txt").
bool ReadLayerOrder(Context& ctx, std::array<std::vector<std::string>, kArtDirections>& order) {
    const std::string file = "art:fantasycore/engine/hero_layers.txt";
    std::stringstream in(ctx.Read(file));
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("layer=", 0) != 0) continue;
        // What follows "layer=" is a direction from 0 to 7 and then the layer names.
        // "layer=2,legs,chest" makes legs and then chest the order of direction 2.
        std::stringstream items(line.substr(6));
        std::string item;
        s32 d = -1;
        if (!std::getline(items, item, ',') || !ParseInt(item, d) || d < 0 || d >= kArtDirections)
            return ctx.Error(file, "bad layer line");
        // A second line for the same direction replaces the first instead of adding to it.
        order[size_t(d)].clear();
        while (std::getline(items, item, ',')) order[size_t(d)].push_back(item);
    }
    for (const auto& o : order)
        if (o.empty()) return ctx.Error(file, "misses a direction");
    return true;
}

// The hands layer split into the hand on the weapon's side and the other;
// the weapon hand splits again into the fist over the weapon's box and the
// rest of the arm.
struct Hands {
    // m_WeaponSide is the whole hand on the weapon's side. m_Arm and m_Fist are the same hand cut
    // in two, so either the whole or the two pieces are drawn.
    ArtCut m_WeaponSide, m_Arm, m_Fist, m_Other;
};

Hands SplitHands(const ArtCut& hands, const ArtCut& weapon) {
    Hands out;
    s32 l = 0, t = 0, r = 0, bt = 0;
    if (!VisibleBounds(hands, l, t, r, bt)) return out;
    // The hands are cut in the middle of their visible box, and the half in which the weapon's
    // centre lies is the weapon's side. With hands from -12 to 14 the middle is 1; a weapon from 4
    // to 20 has its centre at 12, which makes it the right half. Without a weapon the right half
    // is taken as well.
    const s32 mid = (l + r) / 2;
    s32 wl = 0, wt = 0, wr = 0, wb = 0;
    const bool armed = VisibleBounds(weapon, wl, wt, wr, wb);
    const bool weaponRight = !armed || (wl + wr) / 2 >= mid;
    ArtCut left = Crop(hands, l, t, mid, bt), right = Crop(hands, mid, t, r, bt);
    out.m_WeaponSide = weaponRight ? right : left;
    out.m_Other = weaponRight ? left : right;
    // Without a weapon there is no box to cut by, so the arm stays whole and the fist empty.
    out.m_Arm = out.m_WeaponSide;
    if (!armed || out.m_WeaponSide.Empty()) return out;
    out.m_Fist = out.m_WeaponSide;
    const ArtCut& side = out.m_WeaponSide;
    for (s32 y = 0; y < side.m_Picture.Height(); ++y)
        for (s32 x = 0; x < side.m_Picture.Width(); ++x) {
            const s32 px = x - side.m_OriginX, py = y - side.m_OriginY;
            // Each pixel is cleared in exactly one of the two copies: inside the weapon's box in
            // the arm, outside it in the fist. Together they give the hand again without overlap.
            const bool inside = px >= wl && px < wr && py >= wt && py < wb;
            (inside ? out.m_Arm : out.m_Fist).m_Picture.Set(x, y, 0);
        }
    s32 a, b2, c, d;
    // A copy with nothing visible left becomes an empty cut, so that Show adds neither a sprite
    // nor a part for it.
    if (!VisibleBounds(out.m_Fist, a, b2, c, d)) out.m_Fist = ArtCut();
    if (!VisibleBounds(out.m_Arm, a, b2, c, d)) out.m_Arm = ArtCut();
    return out;
}

// Where the eyes of the art's bodies lie, in art pixels from the figure's
// foot point, in the art directions that show its face (south-east, south,
// south-west); every head of the art sits on the same body, the female
// body's three pixels higher.
struct EyeSpots {
    s32 m_Direction;
    Vek::Point2D_s32 m_Left, m_Right;
};
const EyeSpots kEyeSpots[] = {{5, {1, -39}, {3, -39}}, {6, {-2, -39}, {0, -39}}, {7, {-5, -39}, {-3, -39}}};
const EyeSpots kFemaleEyeSpots[] = {{5, {1, -42}, {3, -42}}, {6, {-2, -42}, {0, -42}}, {7, {-5, -43}, {-4, -43}}};

// Skin as the art's faces have it: opaque, warm and out of deep shadow.
bool IsSkin(u32 c) {
    const u32 r = Channel(c, 16), g = Channel(c, 8), b = Channel(c, 0);
    // Red must lead blue by at least 24, which keeps out greys such as steel: (200, 150, 120)
    // passes and (150, 150, 150) does not. Red below 56 counts as shadow.
    return Channel(c, 24) >= 200 && r >= 56 && r >= g && r >= b + 24;
}

// The art's faces have no eyes: two are painted into the head's picture
// of art direction a (its skin darkened) and the lids that close them,
// the head's picture around them as it was, are returned. Empty where the
// head shows no skin at the eyes (the back of the head, a helmet, a hood's
// shadow).
ArtCut PaintEyes(ArtCut& head, s32 a, bool female) {
    // Stays null for the directions that have no entry in the table, and those get no eyes.
    const EyeSpots* spots = nullptr;
    for (const EyeSpots& s : female ? kFemaleEyeSpots : kEyeSpots)
        if (s.m_Direction == a) spots = &s;
    if (!spots || head.Empty()) return ArtCut();
    Canvas& c = head.m_Picture;
    auto inside = [&](const Vek::Point2D_s32& p) {
        const s32 x = p.m_X + head.m_OriginX, y = p.m_Y + head.m_OriginY;
        return x >= 0 && y >= 0 && x < c.Width() && y < c.Height() && IsSkin(c.At(x, y));
    };
    // Both eyes must fall on skin. One alone is not painted, so a face that is half covered stays
    // unchanged.
    if (!inside(spots->m_Left) || !inside(spots->m_Right)) return ArtCut();
    // A pixel of the unchanged picture all round, so that the lids also
    // cover the eyes where the picture is filtered.
    ArtCut lids = Crop(head, spots->m_Left.m_X - 1, spots->m_Left.m_Y - 1, spots->m_Right.m_X + 2,
                       spots->m_Right.m_Y + 2);
    // The lids have been cropped before this loop because it changes the head in place; cropped
    // afterwards they would show the open eyes. Each eye keeps three tenths of its skin colour, so
    // a red of 200 becomes 60.
    for (const Vek::Point2D_s32& p : {spots->m_Left, spots->m_Right}) {
        const s32 x = p.m_X + head.m_OriginX, y = p.m_Y + head.m_OriginY;
        const u32 skin = c.At(x, y);
        c.Set(x, y, Argb(255, Channel(skin, 16) * 3 / 10, Channel(skin, 8) * 3 / 10, Channel(skin, 0) * 3 / 10));
    }
    return lids;
}

// The highest visible point of a cut (the tip of a staff or a blade).
Vek::Point2D_s32 TipOf(const ArtCut& cut) {
    // Rows are searched from the top and each from the left, so the first hit is the leftmost
    // pixel of the highest row. Faint pixels (alpha 64 or less) do not count. The result is
    // relative to the cut's origin, and is (0, 0) when nothing is found.
    for (s32 y = 0; y < cut.m_Picture.Height(); ++y)
        for (s32 x = 0; x < cut.m_Picture.Width(); ++x)
            if ((cut.m_Picture.At(x, y) >> 24) > 64) return Vek::Point2D_s32(x - cut.m_OriginX, y - cut.m_OriginY);
    return Vek::Point2D_s32();
}

// Glow parts of a class: name, colour, whether drawn behind the figure,
// alpha, and the states that show and hide it.
struct GlowSpec {
    std::string m_Name;
    u32 m_Rgb;
    bool m_Back;
    u8 m_Alpha;
    std::vector<std::string> m_On, m_Off;
};

std::vector<GlowSpec> GlowsOf(s32 cls, s32 tier) {
    const std::vector<std::string> looks = {"attack_normal", "attack_fire", "attack_ice", "attack_poison",
                                            "attack_epic"};
    // A glow for one attack look: that look shows it and the four others hide it, so changing the
    // look also puts out the glow of the one before.
    auto lookGlow = [&](const std::string& name, const std::string& look, u32 rgb, u8 alpha) {
        GlowSpec g{name, rgb, false, alpha, {look}, {}};
        for (const std::string& l : looks)
            if (l != look) g.m_Off.push_back(l);
        return g;
    };
    std::vector<GlowSpec> glows;
    if (cls == 0) {
        for (s32 n = 1; n <= 3; ++n) {
            // The three strengths differ only in opacity: 115, 170 and 225.
            const u8 alpha = u8(60 + 55 * n);
            glows.push_back(lookGlow("sword_glow_ice_" + std::to_string(n), "attack_ice", 0x80D0FF, alpha));
            glows.push_back(lookGlow("sword_glow_fire_" + std::to_string(n), "attack_fire", 0xFF8020, alpha));
        }
    } else if (cls == 1) {
        const std::string base = tier == 3 ? "attack_glow_" : "arrow_glow_";
        glows.push_back(lookGlow(base + "epic", "attack_epic", 0xFFE060, 230));
        glows.push_back(lookGlow(base + "poison", "attack_poison", 0x60FF40, 230));
        glows.push_back(lookGlow(base + "ice", "attack_ice", 0x80D0FF, 230));
        glows.push_back(lookGlow(base + "fire", "attack_fire", 0xFF8020, 230));
    } else {
        // The mage's glows are listed one by one because their states differ: some follow the
        // attack look, others are switched by on and off states of their own. Those marked as back
        // are placed behind the figure by BuildHero.
        glows = {{"staff_glow_w", 0xC0E0FF, false, 230, {"staff_el_on"}, {"staff_el_off"}},
                 {"staff_glow_w_2", 0xFFFFFF, false, 160, {"staff_el_on"}, {"staff_el_off"}},
                 {"staff_glow_n", 0xB080FF, false, 220, {"staff_dispell_on"}, {"staff_dispell_off"}},
                 {"staff_glow_ice",
                  0x80D0FF,
                  false,
                  220,
                  {"attack_ice"},
                  {"attack_normal", "attack_fire", "attack_poison", "attack_epic"}},
                 {"staff_glow_ice_b",
                  0x4090FF,
                  true,
                  160,
                  {"attack_ice"},
                  {"attack_normal", "attack_fire", "attack_poison", "attack_epic"}},
                 {"staff_glow_ice_f",
                  0xC0F0FF,
                  false,
                  180,
                  {"attack_ice"},
                  {"attack_normal", "attack_fire", "attack_poison", "attack_epic"}},
                 {"staff_glow_fire_b",
                  0xFF5010,
                  true,
                  170,
                  {"attack_fire"},
                  {"attack_normal", "attack_ice", "attack_poison", "attack_epic"}},
                 {"staff_glow_fire_f",
                  0xFFB040,
                  false,
                  190,
                  {"attack_fire"},
                  {"attack_normal", "attack_ice", "attack_poison", "attack_epic"}},
                 {"staff_core",
                  0xFFFFFF,
                  false,
                  255,
                  {"staff_dispell_on", "staff_el_on"},
                  {"staff_dispell_off", "staff_el_off"}},
                 {"hourglass_staff", 0xFFD060, false, 230, {"hourglass_on"}, {"hourglass_off"}}};
    }
    return glows;
}

std::vector<std::string> HeroStates(s32 cls) {
    std::vector<std::string> own = {"attack_normal", "attack_fire", "attack_ice", "attack_poison", "attack_epic"};
    if (cls == 1) own.insert(own.end(), {"bow_on", "bow_off"});
    if (cls == 2)
        own.insert(own.end(), {"staff_el_on", "staff_el_off", "staff_dispell_on", "staff_dispell_off", "hourglass_on",
                               "hourglass_off"});
    return CreatureStates(own);
}

}  // namespace

// Takes the class, the tier and then the layers as key=value. All eight art directions are cut and
// stacked first; glows, lids, slots and states are set afterwards, when the parts exist. Parts are
// matched by their names in those later steps, so a renamed part loses its settings.
bool BuildHero(Context& ctx, const VekString& entry, const std::string& where, const std::vector<std::string>& args) {
    s32 tier = -1;
    if (args.size() < 3 || !ParseInt(args[1], tier) || tier < 0 || tier > 3)
        return ctx.Error(where, "hero ENTRY CLASS TIER layer=NAME ...");
    const auto& classes = HeroClasses();
    auto cls = std::find_if(classes.begin(), classes.end(), [&](const HeroClass& c) { return c.m_Name == args[0]; });
    if (cls == classes.end()) return ctx.Error(where, "hero: unknown class " + args[0]);
    const s32 c = s32(cls - classes.begin());
    std::map<std::string, std::string> layers;
    if (!Options(ctx, where, args, 2, layers)) return false;
    // The art's avatar has a male and a female body, each with its own layers.
    std::string body = "male";
    if (auto it = layers.find("body"); it != layers.end()) {
        body = it->second;
        // Taken out of the map because each key that remains is read as a layer with an animation
        // file of its own.
        layers.erase(it);
        if (body != "male" && body != "female") return ctx.Error(where, "hero: body is male or female, not " + body);
    }
    // The layers a hero cannot do without. "off" is not among them; a missing one is treated as an
    // empty cut.
    for (const char* needed : {"head", "chest", "hands", "legs", "feet", "main"})
        if (!layers.count(needed)) return ctx.Error(where, std::string("hero: no layer ") + needed);
    std::map<std::string, ArtAnimation> anims;
    for (const auto& [type, name] : layers) {
        if (!ReadArtAnimation(ctx, "art:fantasycore/animations/avatar/" + body + "/" + name + ".txt", anims[type]))
            return false;
        if (ArtImage(ctx, anims[type].m_Image).Empty())
            return ctx.Error(where, anims[type].m_Image + " cannot be decoded");
    }
    std::array<std::vector<std::string>, kArtDirections> order;
    if (!ReadLayerOrder(ctx, order)) return false;

    // Starts the names of the figure's parts, so a mage of tier 3 has "mag4_torso" and one of a
    // lower tier "mag3_torso".
    const std::string p = tier == 3 ? cls->m_Prefix3 : cls->m_Prefix;
    Build b;
    b.m_States = HeroStates(c);
    b.m_BoundsPart = p + "_torso";
    const std::vector<GlowSpec> glows = GlowsOf(c, tier);
    for (s32 a = 0; a < kArtDirections; ++a) {
        auto cut = [&](const std::string& type, const std::string& section, s32 frame) {
            // The count test comes first because anims[type] would otherwise add an empty
            // animation for a layer that was not given.
            return layers.count(type) ? CutOf(ctx, anims[type], section, frame, a) : ArtCut();
        };
        std::map<std::string, ArtCut> stance;
        for (const auto& [type, name] : layers) stance[type] = cut(type, "stance", 0);
        // Feet and legs become one picture, drawn as a single part at the place of the legs in the
        // layer order.
        ArtCut legs = Stack({&stance["feet"], &stance["legs"]});
        const Hands hands = SplitHands(stance["hands"], stance["main"]);
        ArtCut figure =
            Stack({&legs, &stance["chest"], &stance["hands"], &stance["head"], &stance["main"], &stance["off"]});
        auto& bounds = b.m_Bounds[size_t(a)];
        // The bounds come from the whole stacked figure, weapon included. A direction in which
        // nothing is visible ends the build, since the shadow and marks below are placed by these
        // numbers.
        if (!VisibleBounds(figure, bounds[0], bounds[1], bounds[2], bounds[3]))
            return ctx.Error(where, "hero: direction " + std::to_string(a) + " draws nothing");
        s32 o = 0;
        // Three quarters of the figure's width: bounds from -20 to 28 are 48 wide and ask for a
        // shadow of 36.
        AddShadow(b, (bounds[2] - bounds[0]) * 3 / 4, a, o);
        for (const GlowSpec& g : glows)
            if (g.m_Back) {
                // Marked before any layer is shown, so these get lower order numbers than the
                // figure. So far they hold only the weapon's tip; their pictures are added after
                // the direction loop.
                b.Mark(g.m_Name, a, TipOf(stance["main"]), o);
            }
        for (const std::string& type : order[size_t(a)]) {
            if (type == "legs") {
                b.Show(p + "_legs", a, legs, o);
            } else if (type == "chest") {
                b.Show(p + "_torso", a, stance["chest"], o);
            } else if (type == "head") {
                // A copy, because PaintEyes darkens pixels in the picture it is given while
                // stance["head"] stays as cut.
                ArtCut head = stance["head"];
                const ArtCut lids = PaintEyes(head, a, body == "female");
                b.Show(p + "_head", a, head, o);
                // Follows the head at once, so the lids lie directly over the eyes they close.
                // Directions without lids add nothing.
                b.Show("eyes", a, lids, o);
            } else if (type == "hands") {
                b.Show(p + "_arm_left", a, hands.m_Other, o);
                // Only the warrior has the fist as a part of its own, after the rest of the arm.
                // The other classes show that hand whole.
                if (c == 0) {
                    b.Show(p + "_arm_right", a, hands.m_Arm, o);
                    b.Show(p + "_arm_sword", a, hands.m_Fist, o);
                } else {
                    b.Show(p + "_arm_right", a, hands.m_WeaponSide, o);
                }
                if (c == 1) {
                    // The rogue's arms without the bow are the same pictures.
                    b.Show("arm_left_def", a, hands.m_Other, o);
                    // These two stand in for the armed arms while "bow_off" is set; the states are
                    // given at the end of the function.
                    b.Show("arm_right_def", a, hands.m_WeaponSide, o);
                }
            } else if (type == "main") {
                b.Show(p + "_" + cls->m_Weapon, a, stance["main"], o);
                if (c == 2 && tier == 3)
                    b.Show(
                        p + "_crystal", a,
                        [&] {
                            ArtCut gem = Crystal(7, 0x40C0FF);
                            const Vek::Point2D_s32 tip = TipOf(stance["main"]);
                            // Subtracting the tip from the origin moves the picture onto the tip.
                            // With the origin at (7, 7) and the tip at (5, -50) the new origin is
                            // (2, 57), and the gem's middle then lies at 7 - 2 = 5 and 7 - 57 =
                            // -50.
                            gem.m_OriginX -= tip.m_X;
                            gem.m_OriginY -= tip.m_Y;
                            return gem;
                        }(),
                        o);
                // The glows of one colour share a picture.
                std::map<u32, s32> glowSprites;
                for (const GlowSpec& g : glows) {
                    if (g.m_Back) continue;
                    if (c == 2) {
                        // The mage's glows are only marked at the tip here, to fix their place in
                        // the drawing order. Their discs are made once the loop is done.
                        b.Mark(g.m_Name, a, TipOf(stance["main"]), o);
                        continue;
                    }
                    // A new key starts at 0, which means that its picture is not made yet. The
                    // warrior's six glows have two colours, so each direction adds two pictures
                    // rather than six.
                    s32& sprite = glowSprites[g.m_Rgb];
                    if (!sprite) sprite = b.AddSprite(Glow(stance["main"], g.m_Rgb, 6));
                    b.ShowSprite(g.m_Name, a, sprite, o);
                }
            } else if (type == "off" && !cls->m_Offhand.empty()) {
                b.Show(p + "_" + cls->m_Offhand, a, stance["off"], o);
            }
        }
        // The poses as whole figures.
        auto whole = [&](const std::string& section, s32 frame) {
            // Holds the cuts while the stack points into it. Inserting into a std::map does not
            // move its other elements, so the pointers stay good; a vector of cuts would not do
            // here.
            std::map<std::string, ArtCut> c2;
            std::vector<const ArtCut*> stack;
            for (const std::string& type : order[size_t(a)]) {
                if (type == "legs") {
                    c2["feet"] = cut("feet", section, frame);
                    c2["legs"] = cut("legs", section, frame);
                    stack.push_back(&c2["feet"]);
                    stack.push_back(&c2["legs"]);
                } else if (layers.count(type)) {
                    c2[type] = cut(type, section, frame);
                    stack.push_back(&c2[type]);
                }
            }
            return Stack(stack);
        };
        AddPosePart(b, p + "_pose_walk", "walk", a, whole("run", 2), o);
        AddPosePart(b, p + "_pose_attack", "attack", a, whole(c == 1 ? "shoot" : c == 2 ? "cast" : "swing", 2), o);
        // The chest's sheet decides which frame is the last, and all layers are cut at that same
        // frame so that they fit together.
        AddPosePart(b, p + "_corpse", "death", a, whole("die", LastFrame(anims["chest"], "die")), o);
        AddMarks(b, a, bounds[1], o);
    }
    // The mage's glows are discs at the staff's tip.
    for (const GlowSpec& g : glows) {
        PartSpec& part = b.Part(g.m_Name);
        // Set once per part, after all directions. Adding sprites below lengthens m_Sprites and
        // not m_Parts, so this reference stays valid.
        part.m_Alpha = g.m_Alpha;
        OptionalStates(part, g.m_On, g.m_Off);
        part.m_States["death"] = kHide;
        if (c != 2) continue;
        const ArtCut disc = Disc(g.m_Name.find("core") != std::string::npos ? 6 : 12, g.m_Rgb);
        for (s32 a = 0; a < kArtDirections; ++a) {
            if (!part.m_Present[size_t(a)]) continue;
            // Each direction needs a sprite of its own although the pixels are equal: MakeElement
            // places a sprite by its hot point and ignores m_Points, so the tip's position has to
            // go into the origin.
            ArtCut moved = disc;
            moved.m_OriginX -= part.m_Points[size_t(a)].m_X;
            moved.m_OriginY -= part.m_Points[size_t(a)].m_Y;
            part.m_Sprites[size_t(a)] = b.AddSprite(moved);
        }
    }
    // The lids move with the head; hidden but for a blink, and in no pose.
    if (b.m_Parts.end() != std::find_if(b.m_Parts.begin(), b.m_Parts.end(),
                                        [](const PartSpec& q) { return q.m_Name == "eyes"; })) {
        // Reached only when such a part was found, because Part would otherwise create one without
        // any picture for a hero whose head shows no eyes.
        PartSpec& eyes = b.Part("eyes");
        eyes.m_Slot = 1;
        eyes.m_Amplitude = 2.5f;
        eyes.m_States["default"] = kHide;
        for (const std::string& pose : kPoseStates) eyes.m_States[pose] = kHide;
    }
    // Slots, movement and stance states of the figure's parts.
    for (PartSpec& part : b.m_Parts) {
        // A part with a "default" state has been set up already (shadow, poses, glows, lids) and
        // must not be turned into a stance part.
        if (part.m_Kind != PartKind::kSprite || part.m_States.count("default")) continue;
        StanceStates(part);
        const std::string& n = part.m_Name;
        // Told by the name's ending, since its beginning changes with class and tier. Arms,
        // weapons, offhand and crystal match none of these and keep slot 3.
        if (n.find("_torso") != std::string::npos)
            part.m_Slot = 0, part.m_Amplitude = 2.0f;
        else if (n.find("_head") != std::string::npos)
            part.m_Slot = 1, part.m_Amplitude = 2.5f;
        else if (n.find("_legs") != std::string::npos)
            part.m_Slot = 2, part.m_Amplitude = 1.0f;
        else
            part.m_Amplitude = 2.5f;
    }
    if (c == 1)
        for (PartSpec& part : b.m_Parts) {
            const std::string& n = part.m_Name;
            // The bow states exchange two sets: "bow_on" shows the bow and the arms that hold it,
            // "bow_off" the two "_def" arms. By default the rogue holds the bow. This runs after
            // the loop above because it overrides the "default" written there.
            if (n == p + "_bow" || n == p + "_arm_right" || n == p + "_arm_left")
                part.m_States["bow_off"] = kHide, part.m_States["bow_on"] = kShow;
            if (n == "arm_left_def" || n == "arm_right_def") {
                part.m_States["default"] = part.m_States["bow_on"] = kHide;
                part.m_States["bow_off"] = kShow;
            }
        }
    return WriteBuild(ctx, entry, b, true);
}

// ---- monsters ---------------------------------------------------------------------------------

bool BuildMonster(Context& ctx, const VekString& entry, const std::string& where,
                  const std::vector<std::string>& args) {
    if (args.empty()) return ctx.Error(where, "monster ENTRY SHEET key=value ...");
    // A variant ("like=...") names no sheet of its own.
    const bool sheet = args[0].find('=') == std::string::npos;
    std::map<std::string, std::string> opt;
    if (!Options(ctx, where, args, sheet ? 1 : 0, opt)) return false;
    f32 scale = kCreatureScale;
    if (opt.count("scale") && (!ParseFloat(opt["scale"], scale) || scale <= 0 || scale > 6))
        return ctx.Error(where, "monster: bad scale");
    if (opt.count("like")) {
        auto it = Builds().find(opt["like"]);
        if (it == Builds().end())
            return ctx.Error(where, "monster: like " + opt["like"] + ", which is not built before");
        // A copy, so the build it came from keeps its own scale. Of the keys given only the scale
        // is applied; tint, alpha and the rest come with the copied pictures and parts. The
        // variant is not added to Builds, so another "like" cannot name it.
        Build b = *it->second;
        b.m_Scale = scale;
        b.m_OwnTexture = false;
        return WriteBuild(ctx, entry, b, true);
    }
    if (!sheet) return ctx.Error(where, "monster: no sheet and no like=");
    const std::string rig = opt.count("rig") ? opt["rig"] : "biped";
    if (rig != "biped" && rig != "crawler" && rig != "winged" && rig != "ghost")
        return ctx.Error(where, "monster: unknown rig " + rig);
    u32 tint = 0xFFFFFF;
    if (opt.count("tint") && !Rgb(opt["tint"], tint)) return ctx.Error(where, "monster: bad tint");
    // Changes two things in the cuts: the dark translucent pixels are kept instead of being
    // stripped as a shadow, and the tint becomes the colour of the shape instead of being mixed
    // in.
    const bool silhouette = opt.count("silhouette") && opt["silhouette"] == "1";
    s32 alpha = 255;
    if (opt.count("alpha") && (!ParseInt(opt["alpha"], alpha) || alpha < 32 || alpha > 255))
        return ctx.Error(where, "monster: bad alpha");
    ArtAnimation anim;
    if (!ReadArtAnimation(ctx, args[0], anim)) return false;
    if (ArtImage(ctx, anim.m_Image).Empty()) return ctx.Error(where, anim.m_Image + " cannot be decoded");
    auto section = [&](const std::string& wanted, const std::string& fallback) {
        return anim.m_Sections.count(wanted) ? wanted : fallback;
    };
    // A section named by "attack" is not checked here. If the sheet does not have it, the cut
    // below falls back to the stance.
    const std::string attack = opt.count("attack") ? opt["attack"] : section("swing", "cast");
    if (!anim.m_Sections.count("stance")) return ctx.Error(where, "monster: " + args[0] + " has no stance");

    auto b = std::make_shared<Build>();
    b->m_Scale = scale;
    b->m_States = CreatureStates({"melee", "electric_on", "electric_off", "wings_open", "wings_close"});
    b->m_BoundsPart = "torso";
    for (s32 a = 0; a < kArtDirections; ++a) {
        auto cut = [&](const std::string& s, s32 frame) {
            ArtCut c = CutOf(ctx, anim, s, frame, a, silhouette);
            // A frame that the sheet lacks is replaced by the first picture of the stance, so each
            // pose has something to show.
            if (c.Empty()) c = CutOf(ctx, anim, "stance", 0, a, silhouette);
            if (silhouette)
                Silhouette(c, tint);
            else
                Tint(c, tint);
            return c;
        };
        const ArtCut figure = cut("stance", 0);
        auto& r = b->m_Bounds[size_t(a)];
        if (!VisibleBounds(figure, r[0], r[1], r[2], r[3]))
            return ctx.Error(where, "monster: direction " + std::to_string(a) + " draws nothing");
        const s32 height = r[3] - r[1];
        s32 o = 0;
        AddShadow(*b, (r[2] - r[0]) * 3 / 4, a, o);
        // Bands, overlapping a little so that bobbing opens no gaps.
        const s32 legCut = r[3] - height * (rig == "crawler" ? 30 : 40) / 100;
        // Worked for a biped 60 high with its feet at 0: legs begin at -24 and the head ends at
        // -46. The torso is cut from -49 to -20 and the head down to -44, so torso and legs share
        // 4 rows, torso and head 5. A crawler's legs begin at -18.
        const s32 headCut = r[1] + height * 24 / 100;
        if (rig == "ghost") {
            b->Show("torso", a, figure, o);
        } else if (rig == "winged") {
            // The game takes a winged creature (a gargoyle) for one it may
            // point at while its "legs" show: a point at its feet, shown in
            // every pose, beside the drawn band.
            b->Show("legs_band", a, Crop(figure, r[0], legCut, r[2], r[3]), o);
            b->Mark("legs", a, Vek::Point2D_s32(0, 0), o);
            // Changed from sprite to point at once, so the state loop further down passes it over
            // and its own states stay.
            PartSpec& legs = b->Part("legs");
            legs.m_Kind = PartKind::kRefPoint;
            legs.m_Slot = 0;
            OptionalStates(legs, {"default", "stand", "walk", "attack"}, {"death"});
            b->Show("torso", a, Crop(figure, r[0], r[1], r[2], legCut + 4), o);
            // The stance's middle picture, its wings beaten the other way:
            // "wings_open" shows it in place of the figure, "wings_close"
            // brings the figure back, so alternating them flaps the wings.
            b->Show("pose_wings", a, cut("stance", LastFrame(anim, "stance") / 2), o);
        } else {
            // The legs are parted at x = 0, the foot point. Their names go on with a digit, which
            // HierarchyProblems demands of a part that begins with "leg_".
            b->Show("leg_0", a, Crop(figure, r[0], legCut, 0, r[3]), o);
            b->Show("leg_1", a, Crop(figure, 0, legCut, r[2], r[3]), o);
            if (rig == "biped") {
                b->Show("torso", a, Crop(figure, r[0], headCut - 3, r[2], legCut + 4), o);
                b->Show("head", a, Crop(figure, r[0], r[1], r[2], headCut + 2), o);
            } else {
                b->Show("torso", a, Crop(figure, r[0], r[1], r[2], legCut + 4), o);
            }
        }
        AddPosePart(*b, "pose_walk", "walk", a, cut(section("run", "stance"), 2), o);
        AddPosePart(*b, "pose_attack", "attack", a, cut(attack, 2), o);
        // Without a "die" section the stance is laid on its side. It has been tinted already, so
        // the colour is not applied twice.
        AddPosePart(*b, "corpse", "death", a,
                    anim.m_Sections.count("die") ? cut("die", LastFrame(anim, "die")) : Fallen(figure), o);
        AddMarks(*b, a, r[1], o);
        // Only the position is set for each direction; kind, effect and states follow once after
        // the loop.
        b->Mark("status_electric", a, Vek::Point2D_s32(0, r[1] / 2), o);
    }
    PartSpec& electric = b->Part("status_electric");
    electric.m_Kind = PartKind::kEmitter;
    electric.m_Effect = "effects\\status_electric.vek";
    OptionalStates(electric, {"electric_on"}, {"electric_off", "death"});
    // "melee" is the attack pose of the melee types.
    for (PartSpec& part : b->m_Parts) {
        // Done before the test below, which passes the pose parts over because they have their
        // "default" already. Together with the stance parts hidden on "melee" this exchanges the
        // figure for the attack picture.
        if (part.m_Name == "pose_attack") part.m_States["melee"] = kShow;
        if (part.m_Kind != PartKind::kSprite || part.m_States.count("default")) continue;
        StanceStates(part);
        part.m_States["melee"] = kHide;
        // Applied to the stance parts only. The poses follow in a loop of their own below, and the
        // shadow keeps its full alpha.
        part.m_Alpha = u8(alpha);
        const std::string& n = part.m_Name;
        if (n == "torso")
            part.m_Slot = 0, part.m_Amplitude = rig == "ghost" ? 6.0f : 2.0f, part.m_Speed = 12.0f;
        else if (n == "head")
            part.m_Slot = 1, part.m_Amplitude = 2.5f, part.m_Speed = 12.0f;
        else if (n == "legs")
            part.m_Slot = 2, part.m_Amplitude = 3.0f;
        else if (n.rfind("leg_", 0) == 0) {
            part.m_Slot = 2;
            part.m_Amplitude = 4.0f;
            // A quarter turn (pi / 2) between the two legs, so that they do not move in step.
            part.m_Phase = n == "leg_1" ? 1.5707963f : 0.0f;
        }
    }
    for (PartSpec& part : b->m_Parts) {
        // Must come after the loop above, which has treated this sprite as a stance part. The
        // states shown there are overwritten here, so that only "wings_open" shows the picture.
        if (part.m_Name == "pose_wings") {
            part.m_Slot = 0;
            part.m_Amplitude = 1.5f;
            for (const std::string& s : kPoseStates) part.m_States[s] = kHide;
            part.m_States["default"] = part.m_States["wings_close"] = kHide;
            part.m_States["wings_open"] = kShow;
        } else if (rig == "winged" && (part.m_Name == "torso" || part.m_Name == "legs_band")) {
            part.m_States["wings_open"] = kHide;
            part.m_States["wings_close"] = kShow;
        }
    }
    // The prefix also matches "pose_wings", which gets the alpha a second time without harm.
    for (PartSpec& part : b->m_Parts)
        if (part.m_Name.rfind("pose_", 0) == 0 || part.m_Name == "corpse") part.m_Alpha = u8(alpha);
    // Stored before writing, and as the same object, so the sheet's name that WriteBuild fills in
    // is there for later "like" variants.
    Builds()[entry] = b;
    return WriteBuild(ctx, entry, *b, true);
}

// ---- props ------------------------------------------------------------------------------------

bool BuildProp(Context& ctx, const VekString& entry, const std::string& where, const std::vector<std::string>& args) {
    s32 tile = 0;
    if (args.size() < 2 || !ParseInt(args[1], tile)) return ctx.Error(where, "prop ENTRY TILESET TILE key=value ...");
    std::map<std::string, std::string> opt;
    if (!Options(ctx, where, args, 2, opt)) return false;
    std::string image;
    std::map<s32, ArtFrame> tiles;
    if (!ReadArtTiles(ctx, args[0], image, tiles)) return false;
    auto it = tiles.find(tile);
    if (it == tiles.end()) return ctx.Error(where, "prop: " + args[0] + " has no tile " + args[1]);
    const Canvas& sheet = ArtImage(ctx, image);
    if (sheet.Empty()) return ctx.Error(where, image + " cannot be decoded");
    s32 directions = 1;
    if (opt.count("directions") && (!ParseInt(opt["directions"], directions) || directions < 1 || directions > 2))
        return ctx.Error(where, "prop: directions is 1 or 2");
    // "stages": further tiles of the table as directions 1, 2, ... (a prop
    // that its code turns to show it worn down), in place of the mirrored one.
    std::vector<const ArtFrame*> stages;
    if (opt.count("stages")) {
        if (opt.count("directions")) return ctx.Error(where, "prop: stages= and directions= exclude each other");
        std::stringstream list(opt["stages"]);
        std::string item;
        while (std::getline(list, item, ',')) {
            s32 id = 0;
            if (!ParseInt(item, id)) return ctx.Error(where, "prop: stages=TILE,TILE,...");
            auto stage = tiles.find(id);
            if (stage == tiles.end()) return ctx.Error(where, "prop: " + args[0] + " has no tile " + item);
            // Pointers into the table of tiles, which is not changed after it was read.
            stages.push_back(&stage->second);
        }
        // At most seven, because with the tile itself they make eight directions, the size of the
        // arrays in PartSpec and Build.
        if (stages.empty() || stages.size() >= size_t(kArtDirections))
            return ctx.Error(where, "prop: stages= names 1 to " + std::to_string(kArtDirections - 1) + " tiles");
        directions = 1 + s32(stages.size());
    }
    f32 scale = kCreatureScale;
    if (opt.count("scale") && (!ParseFloat(opt["scale"], scale) || scale <= 0 || scale > 6))
        return ctx.Error(where, "prop: bad scale");
    u32 tint = 0xFFFFFF;
    if (opt.count("tint") && !Rgb(opt["tint"], tint)) return ctx.Error(where, "prop: bad tint");
    f32 light = 1.0f;
    if (opt.count("light") && (!ParseFloat(opt["light"], light) || light < 1 || light > 4))
        return ctx.Error(where, "prop: light=F, 1 to 4");
    ArtCut picture = CutFrame(sheet, it->second, 1.0f);
    s32 l = 0, t = 0, r = 0, bt = 0;
    if (!VisibleBounds(picture, l, t, r, bt)) return ctx.Error(where, "prop: the tile draws nothing");
    // Starts at the visible top, so nothing is cut off without the option. With below=-20 all that
    // lies above y = -20 is dropped, and the bounds begin there too.
    s32 below = t;
    if (opt.count("below") && !ParseInt(opt["below"], below)) return ctx.Error(where, "prop: bad below");
    picture = Crop(picture, l, below, r, bt);
    // Before the fill, so that the contents get exactly the colour asked for and not one tinted on
    // top. The fill also comes after the crop, since it looks for the rim in the upper part of
    // what is left.
    Tint(picture, tint, light);
    if (picture.Empty()) return ctx.Error(where, "prop: nothing is left below " + opt["below"]);
    if (opt.count("fill")) {
        u32 fill = 0;
        if (!Rgb(opt["fill"], fill)) return ctx.Error(where, "prop: fill=RRGGBB");
        if (!FillBowl(picture, fill)) return ctx.Error(where, "prop: fill= finds no bowl's rim in the tile");
    }
    s32 fx = 0, fy = 0;
    const bool flame = opt.count("flame");
    if (flame && !Point(opt["flame"], fx, fy)) return ctx.Error(where, "prop: flame=X,Y");

    // A further tile of the same table as a part: "TILE" or "TILE@DX,DY"
    // (art pixels from the prop's origin), tinted like the body.
    auto extra = [&](const std::string& key, ArtCut& out, s32& dx, s32& dy) {
        dx = dy = 0;
        // A missing option is no failure: the cut stays empty, and no part is made for it.
        if (!opt.count(key)) return true;
        const std::string& v = opt[key];
        const size_t at = v.find('@');
        s32 id = 0;
        // "12@4,-10" is tile 12 moved by 4 and -10. Without an "@" the substr takes the whole text
        // and the offset stays 0, 0.
        if (!ParseInt(v.substr(0, at), id) || (at != std::string::npos && !Point(v.substr(at + 1), dx, dy)))
            return ctx.Error(where, "prop: " + key + "=TILE[@DX,DY]");
        auto t = tiles.find(id);
        if (t == tiles.end()) return ctx.Error(where, "prop: " + args[0] + " has no tile " + v.substr(0, at));
        out = CutFrame(sheet, t->second, 1.0f);
        s32 el = 0, et = 0, er = 0, eb = 0;
        if (!VisibleBounds(out, el, et, er, eb)) return ctx.Error(where, "prop: tile " + v + " draws nothing");
        out = Crop(out, el, et, er, eb);
        Tint(out, tint, light);
        // Taking the offset from the origin moves the picture by it: a dx of 4 draws the tile 4
        // art pixels further right.
        out.m_OriginX -= dx;
        out.m_OriginY -= dy;
        return true;
    };
    // "open": the picture of the used prop (state "consumed"); "lid": a part
    // on top that an opening moves away.
    ArtCut open, lid;
    s32 ox = 0, oy = 0, lx = 0, ly = 0;
    if (!extra("open", open, ox, oy) || !extra("lid", lid, lx, ly)) return false;
    // "split": the picture broken in two halves GAP art pixels apart, which
    // the state "split" shows in place of the whole one.
    s32 gap = 0;
    if (opt.count("split")) {
        if (!stages.empty()) return ctx.Error(where, "prop: split= and stages= exclude each other");
        if (!ParseInt(opt["split"], gap) || gap < 1 || gap > 64)
            return ctx.Error(where, "prop: split=GAP, 1 to 64 art pixels");
    }
    // Made from the finished picture, so the halves are already cropped, tinted and filled. A gap
    // of 0 means that no split was asked for.
    const ArtCut split = gap ? SplitApart(picture, gap) : ArtCut();

    Build b;
    b.m_Directions = directions;
    b.m_Scale = scale;
    b.m_States = {"default", "consumed", "death"};
    if (gap) b.m_States.push_back("split");
    b.m_BoundsPart = "body";
    for (s32 d = 0; d < directions; ++d) {
        s32 o = 0;
        // The second direction of "directions=2" is the first one mirrored; with stages each
        // further direction has a tile of its own instead.
        const bool mirror = d > 0 && stages.empty();
        if (d > 0 && !stages.empty()) {
            ArtCut stage = CutFrame(sheet, *stages[size_t(d - 1)], 1.0f);
            s32 sl = 0, st = 0, sr = 0, sb = 0;
            if (!VisibleBounds(stage, sl, st, sr, sb))
                return ctx.Error(where, "prop: stage " + std::to_string(d) + " draws nothing");
            stage = Crop(stage, sl, st, sr, sb);
            Tint(stage, tint, light);
            // A stage is cropped to what it shows and tinted, but "below" and "fill" do not reach
            // it. It brings its own bounds as well.
            b.Show("body", d, stage, o);
            b.m_Bounds[size_t(d)] = {sl, st, sr, sb};
        } else {
            b.Show("body", d, mirror ? Mirrored(picture) : picture, o);
            // Mirroring swaps and negates the sides: a prop from -10 to 16 lies from -16 to 10 in
            // its second direction.
            b.m_Bounds[size_t(d)] = {mirror ? -r : l, below, mirror ? -l : r, bt};
        }
        if (!open.Empty()) b.Show("open", d, mirror ? Mirrored(open) : open, o);
        if (!lid.Empty()) b.Show("lid", d, mirror ? Mirrored(lid) : lid, o);
        if (!split.Empty()) b.Show("split", d, mirror ? Mirrored(split) : split, o);
        // The flame's x changes sign with the picture, so it stays on the same spot of the prop.
        if (flame) b.Mark("flame", d, Vek::Point2D_s32(mirror ? -fx : fx, fy), o);
    }
    // Parts move by default, with an amplitude of 2. A prop stands still, so each of its pictures
    // is set to 0.
    b.Part("body").m_Amplitude = 0.0f;
    if (!open.Empty()) {
        b.Part("open").m_Amplitude = 0.0f;
        b.Part("open").m_States = {{"default", kHide}, {"consumed", kShow}, {"death", kShow}};
        // Body and open picture take turns: whatever state shows one hides the other, and death
        // counts as used.
        b.Part("body").m_States = {{"default", kShow}, {"consumed", kHide}, {"death", kHide}};
    }
    if (!lid.Empty()) b.Part("lid").m_Amplitude = 0.0f;
    if (!split.Empty()) {
        b.Part("split").m_Amplitude = 0.0f;
        b.Part("split").m_States = {{"default", kHide}, {"split", kShow}};
        // Written one by one here, and not as a whole map, so that the "consumed" and "death"
        // entries from the open picture survive when a prop has both.
        b.Part("body").m_States["default"] = kShow;
        b.Part("body").m_States["split"] = kHide;
    }
    if (flame) {
        b.Part("flame").m_Kind = PartKind::kEmitter;
        b.Part("flame").m_Effect = "effects\\torch_flame.vek";
    }
    // Not a creature, so the checks for sixteen directions and the reference points are left out.
    // The check of the leg names still runs.
    return WriteBuild(ctx, entry, b, false);
}

// ---- checks ------------------------------------------------------------------------------------

bool IsCreatureEntry(const VekString& entry) {
    // Each prefix has to match at position 0 and with backslashes, the form in which entries are
    // written.
    return entry.rfind("char\\", 0) == 0 || entry.rfind("hierarchies\\monsters\\", 0) == 0 ||
           entry.rfind("hierarchies\\bosses\\", 0) == 0;
}

std::string HierarchyProblems(Vek::HierHierarchy* h, bool creature) {
    // All problems are gathered, one per line, instead of stopping at the first. An empty text
    // means that none was found.
    std::string problems;
    auto add = [&](const std::string& p) { problems += (problems.empty() ? "" : "\n") + p; };
    for (Vek::HierBodyPart* part : h->BodyParts()) {
        const VekString& n = part->GetName();
        // The length is tested before n[4] is read, as "leg_" alone has no fifth character.
        // "leg_0" passes and "leg_a" is reported; "legs_band" does not begin with the prefix.
        if (n.rfind("leg_", 0) == 0 && (n.size() < 5 || n[4] < '0' || n[4] > '9'))
            add("part " + n + ": a part named leg_ goes on with the leg's digit");
    }
    if (!creature) return problems;
    s32 drawn = 0;
    for (Vek::HierDirection* d : h->Directions()) {
        bool sprite = false;
        // A direction counts as drawn as soon as one of its elements is a sprite. Points and
        // emitters do not count, but the shadow does, being a sprite too.
        for (Vek::HierElement* e : d->Elements()) sprite |= Vek::VekCast<Vek::HierElementSprite>(e) != nullptr;
        drawn += sprite;
    }
    if (h->m_DirectionCount < kCreatureDirections || drawn < kCreatureDirections)
        add("has " + std::to_string(std::min(drawn, h->m_DirectionCount)) +
            " directions that draw the creature; a creature needs 16");
    for (const char* point : {"hearts", "rp_stars"}) {
        Vek::HierBodyPart* found = nullptr;
        // Name and class must both match: a sprite or an emitter called "hearts" does not serve as
        // the point.
        for (Vek::HierBodyPart* part : h->BodyParts())
            if (part->GetName() == point && Vek::VekCast<Vek::HierBodyPartRefPoint>(part)) found = part;
        // The point has one element for each direction in which it is marked, so fewer elements
        // than directions means that it is missing somewhere.
        if (!found || s32(found->Elements().size()) < h->m_DirectionCount)
            add(std::string("lacks the reference point ") + point + (found ? " in some directions" : ""));
    }
    return problems;
}

}  // namespace VekContent
