// The town's pictures and its object tree; see town_source.h.

#include "tools/content/town_source.h"

#include "engine/core/files/basic_serializator.h"
#include "engine/core/files/vector_file.h"
#include "engine/graphics/textures/polygon_texture.h"
#include "engine/particles/effect_manager.h"
#include "game/town/kry_town.h"
#include "game/town/kry_town_billboards.h"
#include "game/town/kry_town_particles.h"
#include "game/town/kry_town_sky.h"
#include "tools/content/canvas.h"
#include "tools/content/texture_source.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace VekContent {

namespace {

using Vek::Point3D_f32;
using Vek::RefPtr;

constexpr const char* kGrass = "art:fantasycore/images/tilesets/tileset_grassland.png";
constexpr const char* kSnow = "art:fantasycore/images/tilesets/tileset_snowplains.png";
constexpr const char* kObelisk = "art:fantasycore/images/npcs/return_obelisk1.png";
constexpr const char* kHealer = "art:fantasycore/images/npcs/peasant_woman1.png";
constexpr const char* kSage = "art:fantasycore/images/npcs/guild_man1.png";
constexpr const char* kBarmaid = "art:fantasycore/images/npcs/peasant_woman2.png";
constexpr const char* kGypsy = "art:fantasycore/images/npcs/wandering_trader1.png";
constexpr const char* kNebula = "art:empyrean_campaign/images/parallax/nebula.png";
constexpr const char* kSpace = "art:empyrean_campaign/images/parallax/space.png";
constexpr const char* kFog = "art:empyrean_campaign/images/parallax/fog.png";

// One picture of a polygon texture: drawn by a function into a picture of
// its own size, then packed. A placed picture keeps its place in the
// polygon: its corner at (m_X, m_Y) from the point it is drawn at, each
// pixel m_Size polygon units wide.
struct Picture {
    u32 m_Polygon;
    Canvas m_Canvas;
    bool m_Placed = false;
    f32 m_X = 0, m_Y = 0, m_Size = 1;
    // Hit-tested by its shape (the clouds over the moon): keeps the whole
    // rectangle rather than only its drawn parts.
    bool m_Whole = false;
};

// A picture drawn where a centred one of its width and the height h stood,
// grown upward to its own height: its foot stays where that one's was.
Picture Raised(u32 polygon, Canvas c, s32 h) {
    const f32 w = f32(c.Width()), top = f32(h) / 2 - f32(c.Height());
    return {polygon, std::move(c), true, -std::floor(w / 2), top, 1};
}

// A picture that a billboard drawing at (baseX, baseY) with scale (k, -k)
// shows at the town's rectangle from (left, top), w x h town units.
Picture Placed(u32 polygon, Canvas c, f32 baseX, f32 baseY, f32 k, f32 left, f32 top, f32 w) {
    const f32 size = w / k / f32(std::max(c.Width(), 1));
    return {polygon, std::move(c), true, (left - baseX) / k, (baseY - top) / k, size};
}

class Art {
public:
    explicit Art(Context& ctx) : m_Ctx(ctx) {}
    const Canvas& Image(const char* ref) {
        auto it = m_Images.find(ref);
        if (it != m_Images.end()) return it->second;
        Canvas c = Canvas::Decode(m_Ctx.Read(ref));
        if (c.Empty()) m_Ctx.Error(ref, "cannot be decoded");
        return m_Images[ref] = c;
    }
    // A rectangle of an image scaled to w x h, tinted.
    Canvas Cut(const char* ref, s32 x, s32 y, s32 w, s32 h, s32 dw, s32 dh, u32 tint = 0xFFFFFFFFu) {
        Canvas c(dw, dh);
        const Canvas& src = Image(ref);
        if (!src.Empty()) c.Draw(src, x, y, w, h, 0, 0, dw, dh, tint);
        return c;
    }

private:
    Context& m_Ctx;
    std::map<std::string, Canvas> m_Images;
};

// A soft round glow.
Canvas Glow(s32 w, s32 h, u32 color) {
    Canvas c(w, h);
    for (s32 i = 0; i < 8; ++i) {
        const s32 dx = w * i / 18, dy = h * i / 18;
        c.Ellipse(dx, dy, w - 2 * dx, h - 2 * dy, (color & 0x00FFFFFFu) | (u32(8 + i * 5) << 24));
    }
    return c;
}

// The packed texture of the pictures and its ".ptx": every polygon is its
// picture's rectangle as two triangles; numbers not given are empty.
bool WritePolygonTexture(Context& ctx, const std::string& name, std::vector<Picture> pictures) {
    const s32 width = 2048;
    s32 x = 4, y = 4, row = 0;
    struct Place {
        s32 m_X, m_Y, m_W, m_H;
        const Picture* m_Picture = nullptr;
    };
    std::map<u32, Place> places;
    for (const Picture& p : pictures) {
        const s32 w = p.m_Canvas.Width(), h = p.m_Canvas.Height();
        if (x + w + 2 > width) x = 4, y += row + 2, row = 0;
        places[p.m_Polygon] = {x, y, w, h, &p};
        x += w + 2;
        row = std::max(row, h);
    }
    s32 height = 64;
    while (height < y + row + 4) height *= 2;
    Canvas atlas(width, height);
    for (const Picture& p : pictures) atlas.Paste(p.m_Canvas, places[p.m_Polygon].m_X, places[p.m_Polygon].m_Y);
    const VekString tex = VekString("textures\\town_poly\\") + name.c_str() + ".tex";
    if (!BuildPictureTexture(ctx, tex, atlas)) return false;

    std::vector<u8> out = {'V', 'P', 'T', 'X', 1};
    auto put = [&out](const auto v) {
        u8 b[sizeof v];
        std::memcpy(b, &v, sizeof v);
        out.insert(out.end(), b, b + sizeof v);
    };
    put(u32(tex.size()));
    out.insert(out.end(), tex.begin(), tex.end());
    const u32 count = places.empty() ? 1 : places.rbegin()->first + 1;
    put(count);
    put(u32(width));
    put(u32(height));
    auto polygon = [&](const Place& p) {
        const Picture* placed = p.m_Picture && p.m_Picture->m_Placed ? p.m_Picture : nullptr;
        for (s32 v : {p.m_X, p.m_Y, p.m_X + p.m_W, p.m_Y + p.m_H, placed ? 0 : p.m_W / 2, placed ? 0 : p.m_H / 2})
            put(u16(v));
        // The whole rectangle's corners in polygon units; a part's corners
        // lie on whole units outside its pixels, their texture coordinates
        // on the whole rectangle's mapping.
        const s32 left = placed ? s32(placed->m_X) : 0, top = placed ? s32(placed->m_Y) : 0;
        const s32 right = placed ? s32(placed->m_X + f32(p.m_W) * placed->m_Size) : p.m_W;
        const s32 bottom = placed ? s32(placed->m_Y + f32(p.m_H) * placed->m_Size) : p.m_H;
        std::vector<PixelRect> parts = {{0, 0, p.m_W, p.m_H}};
        if (p.m_Picture && !p.m_Picture->m_Whole && right > left && bottom > top)
            for (s32 cell = 16; cell <= 1024; cell *= 2)
                if ((parts = DrawnRects(p.m_Picture->m_Canvas, cell)).size() * 6 <= Vek::PolygonTexture::kMaxVertices)
                    break;
        put(u32(parts.size() * 6));
        auto unit = [](s32 from, s32 to, s32 pixels, s32 px, bool up) {
            const f64 at = f64(from) + f64(px) * f64(to - from) / f64(pixels);
            return std::clamp(s32(up ? std::ceil(at) : std::floor(at)), std::min(from, to), std::max(from, to));
        };
        for (const PixelRect& r : parts) {
            const s32 x[2] = {unit(left, right, p.m_W, r.m_X0, false), unit(left, right, p.m_W, r.m_X1, true)};
            const s32 y[2] = {unit(top, bottom, p.m_H, r.m_Y0, false), unit(top, bottom, p.m_H, r.m_Y1, true)};
            const s32 corner[6][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
            for (const auto& c : corner) {
                const s32 px = x[c[0]], py = y[c[1]];
                put(px);
                put(py);
                const f64 u = px == right ? f64(p.m_W) : f64(px - left) * f64(p.m_W) / f64(right - left);
                const f64 v = py == bottom ? f64(p.m_H) : f64(py - top) * f64(p.m_H) / f64(bottom - top);
                put(f32(f64(p.m_X) + u) / f32(width));
                put(f32(f64(p.m_Y) + v) / f32(height));
            }
        }
    };
    polygon({0, 0, width, height});
    for (u32 n = 1; n < count; ++n) {
        auto it = places.find(n);
        polygon(it != places.end() ? it->second : Place{0, 0, 2, 2});
    }
    const VekString entry = VekString("textures\\town_poly\\") + name.c_str() + ".ptx";
    return ctx.Write(entry, std::string(out.begin(), out.end()));
}

// A lamp post with its lantern.
Canvas Lamp() {
    Canvas c(40, 160);
    c.FillRect(18, 30, 5, 130, 0xFF2A2118u);
    c.FillRect(10, 18, 21, 22, 0xFF3A2C1Eu);
    c.FillRect(13, 21, 15, 16, 0xFFFFD27Au);
    return c;
}

// The ground: grass tufts over a green falling into the distance.
Canvas Ground(Art& art, s32 w, s32 h, u32 seed) {
    Canvas c(w, h);
    c.Gradient(0, 0, w, h, 0xFF3C5A2Au, 0xFF1E3014u, true);
    u32 r = seed;
    auto next = [&r] { return r = r * 1103515245u + 12345u, (r >> 8) & 0xFFFF; };
    for (s32 i = 0; i < w / 6; ++i) {
        const s32 x = s32(next() % u32(w)), y = s32(next() % u32(h));
        c.Draw(art.Image(kGrass), 1385, 457, 64, 32, x - 32, y - 16, 64, 32, 0x60FFFFFFu);
    }
    // Its far edge fades into what stands behind it.
    const s32 fade = std::min(h / 4, 32);
    for (s32 y = 0; y < fade; ++y)
        for (s32 x = 0; x < w; ++x) {
            const u32 p = c.At(x, y);
            c.Set(x, y, (p & 0x00FFFFFFu) | (u32(((p >> 24) * u32(y)) / u32(fade)) << 24));
        }
    return c;
}

struct Layout {
    KryTown* m_Town;
    std::vector<KryTownCameraFrame*> m_Frames;
};

KryTownCameraFrame* AddCamera(Layout& l, const char* name, Point3D_f32 p) {
    RefPtr<KryTownCameraFrame> f(new KryTownCameraFrame(VekString(name)));
    f->m_Position = p;
    l.m_Town->InsertObject(f.Get(), KryTown::kCameraFrames, 1);
    l.m_Frames.push_back(f.Get());
    return f.Get();
}

// A billboard standing at one place in every view, fogged by its depth.
void AddBillboard(Layout& l, KrYTownBillboard* b, Point3D_f32 p, f32 width, f32 height, s32 refWidth,
                  const char* texture, f32 fog) {
    RefPtr<KrYTownBillboard> held(b);
    b->m_Pos = p;
    b->m_Width = width;
    b->m_Height = height;
    b->m_RefWidth = refWidth;
    b->m_Fog = fog;
    if (texture) b->SetPolygonTexture(VekString("textures\\town_poly\\") + texture);
    for (KryTownCameraFrame* f : l.m_Frames) b->AddFrameForCameraFrame(f);
    l.m_Town->InsertObject(b, KryTown::kBillboards, 1);
}

// The particles among the billboards, each effect scaled by its size: a fog
// bank before the trees, the leaves a gust blows over the middle of the
// town, the fireworks of the town's cheer over the cathedral.
void AddParticles(Layout& l) {
    struct Place {
        const char* m_Name;
        const char* m_Effect;
        Point3D_f32 m_At;
        f32 m_Scale;
        f32 m_Fog;
    };
    static const Place kPlaces[] = {
        {"fog_town_0", "effects\\town_fog_bank.vek", {1300, -250, 1200}, 5.0f, 0.2f},
        {"leaves_town_0", "effects\\town_leaves.vek", {1300, -150, -3000}, 3.0f, 0.0f},
        {"fireworks_town_0", "effects\\town_fireworks.vek", {2700, 1100, 900}, 4.0f, 0.0f},
    };
    Vek::EffectManager* effects = Vek::EffectManager::Get();
    for (const Place& p : kPlaces) {
        auto* b = new KrYTownParticleBillboard(VekString(p.m_Name));
        if (effects) b->SetEffect(effects->GetEffect(VekString(p.m_Effect), false));
        AddBillboard(l, b, p.m_At, p.m_Scale, p.m_Scale, 1024, nullptr, p.m_Fog);
    }
}

// Single trees before the town's houses and beside the heroes, swaying by
// the wind about their feet.
void AddTrees(Layout& l) {
    struct Place {
        const char* m_Name;
        u32 m_Polygon;
        Point3D_f32 m_At;
        f32 m_Offset;
    };
    static const Place kPlaces[] = {
        {"town_tree_0", 20, {-750, -150, 200}, 0.0f},
        {"town_tree_1", 21, {2800, -150, 250}, 3.7f},
        {"town_tree_2", 22, {3350, -100, 450}, 7.1f},
        {"chsel_tree_0", 23, {-3300, -150, 400}, 11.3f},
    };
    for (const Place& p : kPlaces) {
        auto* t = new KrYTownTreeBillboard(VekString(p.m_Name));
        t->m_PolygonNumber = p.m_Polygon;
        t->m_Anchor = Vek::Point2D_f32(p.m_At.m_X, p.m_At.m_Y - 450);
        t->m_SkewNoiseOffset = p.m_Offset;
        t->m_SkewScale = 0.35f;
        AddBillboard(l, t, p.m_At, 600, 900, 120, "town2.ptx", 0.0f);
    }
}

std::string Save(Vek::Object* root) {
    RefPtr<Vek::VectorFile> file(new Vek::VectorFile);
    Vek::BasicSerializator ser(file.Get(), false);
    if (!ser.SaveHierarchy(root)) return std::string();
    return std::string(file->m_Data.begin(), file->m_Data.end());
}

}  // namespace

bool BuildTown(Context& ctx, const VekString& entry) {
    Art art(ctx);
    const u32 errors = ctx.ErrorCount();
    // The pictures. The outdoor tileset's pieces: the ruined hall (the
    // cathedral), the log hut, trees, fences and stumps.
    auto ruin = [&](s32 w, s32 h) { return art.Cut(kGrass, 0, 0, 294, 351, w, h); };
    auto hut = [&](s32 w, s32 h, u32 tint = 0xFFFFFFFFu) { return art.Cut(kGrass, 90, 532, 138, 135, w, h, tint); };
    auto tree = [&](s32 n, s32 scale) {
        static const s32 kTrees[][4] = {{406, 0, 120, 180},  {120, 351, 119, 184}, {953, 0, 122, 148},
                                        {1075, 0, 118, 140}, {1193, 0, 123, 130},  {0, 351, 120, 190},
                                        {526, 0, 117, 176},  {643, 0, 115, 168}};
        const s32* t = kTrees[n % 8];
        return art.Cut(kGrass, t[0], t[1], t[2], t[3], t[2] * scale / 100, t[3] * scale / 100);
    };
    // A row of whole trees with lamps before them, its foot along the
    // picture's lower edge: the row ends with the last tree that fits in
    // the width, and the picture is as tall as its tallest tree (at least
    // h), a clear pixel above and beside the trees.
    auto grove = [&](s32 w, s32 h, s32 first, bool lamps) {
        struct Standing {
            Canvas m_Tree;
            s32 m_X, m_Lift;
        };
        std::vector<Standing> row;
        s32 height = h;
        for (s32 i = 0, x = 1;; ++i) {
            Canvas t = tree(first + i * 3, 150 + (i * 37) % 60);
            if (x + t.Width() > w - 1) break;
            const s32 lift = (i % 3) * 6, step = t.Width() * 2 / 3;
            height = std::max(height, t.Height() + lift + 1);
            row.push_back({std::move(t), x, lift});
            x += step;
        }
        Canvas c(w, height);
        for (const Standing& s : row) {
            const Canvas& t = s.m_Tree;
            c.Draw(t, 0, 0, t.Width(), t.Height(), s.m_X, height - t.Height() - s.m_Lift, t.Width(), t.Height());
        }
        if (lamps)
            for (s32 x = 60; x < w; x += 340) {
                const Canvas lamp = Lamp();
                c.Draw(lamp, 0, 0, lamp.Width(), lamp.Height(), x, height - lamp.Height(), lamp.Width(),
                       lamp.Height());
            }
        return c;
    };
    auto fences = [&](s32 w, s32 h) {
        Canvas c(w, h);
        for (s32 x = 0; x < w; x += 80)
            c.Draw(art.Image(kGrass), 1299, (x / 80) % 2 ? 459 : 409, 42, 46, x, h - 92, 84, 92);
        for (s32 x = 150; x < w; x += 420) {
            const Canvas lamp = Lamp();
            c.Draw(lamp, 0, 0, lamp.Width(), lamp.Height(), x + 7, h - 106, 25, 100);
        }
        return c;
    };
    // The lanterns' glows, of lamps whose lantern stands at height y.
    auto lampGlows = [&](s32 w, s32 h, s32 first, s32 step, s32 y, s32 side) {
        Canvas c(w, h);
        for (s32 x = first; x < w; x += step) {
            const Canvas g = Glow(side, side, 0xFFFFC060u);
            c.Draw(g, 0, 0, side, side, x + 20 - side / 2, y - side / 2, side, side);
        }
        return c;
    };
    // The hut's lit windows.
    auto windows = [&](s32 w, s32 h) {
        Canvas c(w, h);
        const Canvas g = Glow(w / 4, h / 4, 0xFFFFB040u);
        c.Draw(g, 0, 0, g.Width(), g.Height(), w * 35 / 100, h * 45 / 100, g.Width(), g.Height());
        return c;
    };
    Canvas mountains(1024, 256);
    {
        const Canvas& fog = art.Image(kFog);
        if (!fog.Empty()) mountains.Draw(fog, 0, 512, 1024, 256, 0, 0, 1024, 256, 0xFF506078u);
        // The ridge: a jagged line of peaks cut out of the fog.
        u32 r = 7;
        s32 prev = 120;
        for (s32 x = 0; x < 1024; x += 32) {
            r = r * 1103515245u + 12345u;
            const s32 top = 40 + s32((r >> 8) % 110);
            mountains.Triangle(f32(x), f32(prev), f32(x + 32), f32(top), f32(x), 256, 0xFF2C3648u);
            mountains.Triangle(f32(x + 32), f32(top), f32(x + 32), 256, f32(x), 256, 0xFF2C3648u);
            prev = top;
        }
    }
    Canvas moon(128, 128);
    {
        const Canvas& space = art.Image(kSpace);
        moon.Ellipse(8, 8, 112, 112, 0xFFF4EEDAu);
        if (!space.Empty()) moon.Draw(space, 200, 200, 64, 64, 8, 8, 112, 112, 0x40FFFFFFu);
        moon.MaskEllipse(8, 8, 112, 112);
    }
    // The clouds: soft heaps of grey-blue puffs, lit from above, each of
    // its own shape; the moon's halo.
    std::vector<Picture> sky = {{1, mountains}, {3, Glow(128, 128, 0xFFE8F0FFu)}, {5, moon}};
    for (u32 n = 6; n <= 15; ++n) {
        const s32 w = 160 + s32(n % 4) * 32, h = 56 + s32(n % 3) * 12;
        Canvas c(w, h);
        u32 r = n * 2654435761u;
        auto next = [&r] { return r = r * 1103515245u + 12345u, (r >> 8) & 0xFFFF; };
        for (s32 i = 0; i < 9; ++i) {
            const s32 pw = w / 3 + s32(next() % u32(w / 4)), ph = h / 2 + s32(next() % u32(h / 3));
            const s32 px = s32(next() % u32(w - pw)), py = h - ph - s32(next() % u32(h / 4 + 1));
            c.Ellipse(px, py, pw, ph, 0x30A8B0C4u);
            c.Ellipse(px + pw / 8, py + ph / 10, pw * 3 / 4, ph / 2, 0x28E0E6F0u);
        }
        Picture cloud{n, c};
        cloud.m_Whole = true;
        sky.push_back(std::move(cloud));
    }
    // A crow of our own, in five pieces of one size: body, eyes, both with
    // the beak open, and its claws over the perch.
    auto crow = [](bool open, bool eyes, bool claws) {
        Canvas c(28, 24);
        if (claws) {
            c.Line(11, 19, 10, 23, 1.5f, 0xFF3A3020u);
            c.Line(15, 19, 16, 23, 1.5f, 0xFF3A3020u);
            return c;
        }
        if (eyes) {
            c.Ellipse(19, 5, 3, 3, 0xFFF0E8C0u);
            return c;
        }
        c.Ellipse(3, 8, 17, 12, 0xFF16161Cu);
        c.Triangle(3, 12, 0, 18, 7, 16, 0xFF16161Cu);
        c.Ellipse(14, 2, 10, 10, 0xFF1C1C24u);
        if (open) {
            c.Triangle(22, 5, 28, 3, 23, 8, 0xFF504030u);
            c.Triangle(22, 8, 28, 11, 22, 10, 0xFF504030u);
        } else {
            c.Triangle(22, 5, 28, 7, 22, 9, 0xFF504030u);
        }
        return c;
    };
    bool ok = true;
    ok &= WritePolygonTexture(ctx, "crows",
                              {{1, crow(false, false, false)},
                               {2, crow(false, true, false)},
                               {3, crow(true, false, false)},
                               {4, crow(true, true, false)},
                               {5, crow(false, false, true)}});
    ok &= WritePolygonTexture(ctx, "cathedral1",
                              {{1, ruin(294, 351)},
                               {26, Glow(120, 120, 0xFFFFD080u)},
                               {28, Glow(74, 88, 0xFFFFFFFFu)},
                               {29, ruin(294, 351)}});
    ok &= WritePolygonTexture(ctx, "cathedral2", sky);
    // The haze bands over the sky: the art's fog, the upper half for the
    // band behind the clouds, the lower for the one before them.
    {
        Canvas haze(512, 256);
        const Canvas& fog = art.Image(kFog);
        if (!fog.Empty()) {
            haze.Draw(fog, 0, 0, fog.Width(), fog.Height() / 2, 0, 0, 512, 128, 0x50FFFFFFu);
            haze.Draw(fog, 0, fog.Height() / 2, fog.Width(), fog.Height() / 2, 0, 128, 512, 128, 0x40FFFFFFu);
        }
        ok &= BuildPictureTexture(ctx, VekString("textures\\town\\hazes_center.tex"), haze);
    }
    // The moonlight's fans, one for each view: soft rays falling from the
    // hot spot at the top.
    {
        std::vector<SheetSprite> fans;
        for (s32 k = 0; k < 3; ++k) {
            const s32 w = 40, h = 28;
            Canvas c(w, h);
            u32 r = 17u + u32(k) * 31u;
            for (s32 i = 0; i < 5; ++i) {
                r = r * 1103515245u + 12345u;
                const f32 end = 4.0f + f32(i) * 8.0f + f32((r >> 8) % 4), spread = 0.8f + f32((r >> 12) % 2);
                c.Triangle(20, 0, end - spread, f32(h), end + spread, f32(h), 0x22E8F0FFu);
            }
            c.Blur(0, 0, w, h, 1);
            // The rays fade out towards their ends.
            for (s32 y = 0; y < h; ++y)
                for (s32 x = 0; x < w; ++x) {
                    const u32 p = c.At(x, y);
                    c.Set(x, y, (p & 0x00FFFFFFu) | (u32(((p >> 24) * u32(h - y)) / u32(h)) << 24));
                }
            fans.push_back({c, 20, 0});
        }
        ok &= WriteSpriteSheet(ctx, VekString("textures\\town\\town_hazes.tex"), fans, 256);
    }
    ok &= WritePolygonTexture(ctx, "town2",
                              {{1, hut(140, 137)},
                               {2, windows(140, 137)},
                               Raised(14, grove(1024, 300, 0, true), 300),
                               {15, lampGlows(1024, 300, 60, 340, 300 - 131, 56)},
                               {16, lampGlows(1024, 300, 230, 680, 300 - 131, 40)},
                               {20, tree(0, 100)},
                               {21, tree(5, 100)},
                               {22, tree(6, 100)},
                               {23, tree(1, 100)}});
    // The healer's barrels, her hanging sign and her two vials.
    auto barrel = [](s32 w, s32 h) {
        Canvas c(w, h);
        c.RoundRect(0, 0, w, h, f32(w) / 4, 0xFF6A4424u);
        c.Gradient(w / 6, 0, w / 3, h, 0x30FFFFFFu, 0x00FFFFFFu, false);
        for (s32 y : {h / 5, h * 4 / 5 - 2}) c.FillRect(0, y, w, 2, 0xFF2E2A26u);
        c.Ellipse(1, 0, w - 2, h / 6, 0xFF8A6036u);
        return c;
    };
    auto sign = [] {
        Canvas c(34, 30);
        c.Line(8, 0, 8, 8, 1.0f, 0xFF3A3020u);
        c.Line(26, 0, 26, 8, 1.0f, 0xFF3A3020u);
        c.RoundRect(1, 8, 32, 21, 3.0f, 0xFF7A5230u);
        c.Frame(1, 8, 32, 21, 1, 0xFF3E2816u);
        // A red cross: the healer's.
        c.FillRect(15, 11, 5, 15, 0xFFC02020u);
        c.FillRect(10, 16, 15, 5, 0xFFC02020u);
        return c;
    };
    auto vial = [](u32 color) {
        Canvas c(12, 18);
        c.FillRect(4, 0, 4, 3, 0xFF8A6036u);
        c.FillRect(4, 3, 4, 5, 0xC0D8E0E8u);
        c.Ellipse(0, 6, 12, 12, 0xD0D8E0E8u);
        c.Ellipse(1, 8, 10, 9, color);
        c.Ellipse(3, 9, 3, 3, 0xA0FFFFFFu);
        return c;
    };
    ok &= WritePolygonTexture(ctx, "town3",
                              {{1, hut(140, 137, 0xFFB0B0B0u)},
                               {4, sign()},
                               {12, windows(140, 137)},
                               {13, hut(140, 137)},
                               // The far ground, half again as wide as its
                               // billboard: its sides lie outside every view.
                               {15, Ground(art, 1536, 256, 3)},
                               {16, barrel(18, 24)},
                               {18, barrel(16, 22)},
                               {20, art.Cut(kHealer, 0, 0, 31, 51, 62, 102)},
                               {22, vial(0xFFD01818u)},
                               {23, vial(0xFF2040E0u)}});
    // The tavern with the barmaid before its door: its pictures keep their
    // places in the town (the billboard stands at x = y = 0, drawn at scale
    // 1, its lamp and barrels at 2, the far glow at 4, the barmaid at 0.3
    // from her own offset).
    auto pane = [](s32 w, s32 h) {
        Canvas c(w, h);
        c.FillRect(0, 0, w, h, 0xFFFFC870u);
        c.FillRect(w / 2 - 1, 0, 2, h, 0xFF5A3A20u);
        c.FillRect(0, h / 2 - 1, w, 2, 0xFF5A3A20u);
        return c;
    };
    auto keg = [] {
        Canvas c(40, 48);
        c.FillRect(4, 2, 32, 44, 0xFF6A4424u);
        for (s32 y : {8, 22, 36}) c.FillRect(3, y, 34, 4, 0xFF3A2A1Cu);
        c.Ellipse(4, 0, 32, 6, 0xFF7E5430u);
        return c;
    };
    auto tavernSign = [](bool lit) {
        Canvas c(146, 186);
        c.Line(73, 0, 73, 95, 3.0f, 0xFF2A2118u);
        c.Line(20, 95, 73, 70, 2.0f, 0xFF3A3020u);
        c.Line(126, 95, 73, 70, 2.0f, 0xFF3A3020u);
        c.FillRect(6, 95, 134, 86, 0xFF3A2A1Cu);
        c.FillRect(12, 101, 122, 74, lit ? 0xFF8A5A30u : 0xFF4E3A28u);
        // A mug of ale.
        const u32 mug = lit ? 0xFFFFD27Au : 0xFF8A7A60u;
        c.FillRect(56, 116, 30, 46, mug);
        c.FillRect(86, 124, 10, 6, mug);
        c.FillRect(90, 124, 6, 28, mug);
        c.FillRect(86, 146, 10, 6, mug);
        c.Ellipse(52, 108, 38, 14, lit ? 0xFFFFFFF0u : 0xFFB0A898u);
        return c;
    };
    ok &= WritePolygonTexture(ctx, "town4",
                              {{1, fences(1024, 128)},
                               {2, lampGlows(1024, 128, 150, 420, 128 - 6 - 82, 40)},
                               Placed(3, hut(310, 290, 0xFFE0C0A0u), 0, 0, 1, 960, -40, 620),
                               Placed(4, pane(70, 140), 0, 0, 1, 1190, -470, 70),
                               Placed(5, pane(40, 50), 0, 0, 1, 1030, -360, 40),
                               Placed(6, pane(40, 50), 0, 0, 1, 1100, -360, 40),
                               Placed(7, pane(40, 50), 0, 0, 1, 1330, -360, 40),
                               Placed(8, Lamp(), 0, 0, 2, 900, -380, 60),
                               Placed(9, keg(), 0, 0, 2, 985, -555, 50),
                               Placed(10, keg(), 0, 0, 2, 1040, -575, 44),
                               Placed(11, Glow(200, 120, 0xFFFFB040u), 0, 0, 2, 990, -260, 440),
                               Placed(12, Glow(130, 100, 0xFFFFB040u), 0, 0, 4, 2120, -240, 260),
                               Placed(14, tavernSign(false), 0, 0, 1, 1414, -166, 146),
                               Placed(16, tavernSign(true), 0, 0, 1, 1414, -166, 146),
                               Placed(17, Glow(140, 140, 0xFFFFD080u), 0, 0, 1, 2560, -40, 280),
                               Placed(20, art.Cut(kBarmaid, 0, 0, 25, 52, 50, 104), -154, -57, 0.3f, 1093, -316, 164)});
    ok &= WritePolygonTexture(ctx, "town6", {{20, art.Cut(kSage, 0, 0, 30, 56, 60, 112)}});
    ok &= WritePolygonTexture(ctx, "town1",
                              {{1, hut(140, 137, 0xFFD8A088u)},
                               {2, windows(140, 137)},
                               // The patch of light at her feet.
                               {18, Glow(40, 16, 0x60FFD8A0u)},
                               {20, art.Cut(kGypsy, 0, 0, 29, 58, 58, 116)}});
    ok &= WritePolygonTexture(ctx, "town5",
                              {{1, art.Cut(kObelisk, 0, 0, 128, 128, 128, 128)},
                               {2, Glow(128, 128, 0xFF80C0FFu)},
                               {17, Glow(16, 16, 0xFFFFFFFFu)}});
    ok &= WritePolygonTexture(ctx, "chsel1",
                              {Raised(4, grove(1024, 320, 1, false), 320),
                               {7, Glow(160, 160, 0xFFC0FF80u)},
                               {8, Glow(120, 120, 0xFFC0FF80u)},
                               {9, Glow(90, 90, 0xFFC0FF80u)}});
    ok &= WritePolygonTexture(ctx, "chsel2", {Raised(1, grove(1024, 300, 2, false), 300)});
    ok &= WritePolygonTexture(ctx, "chsel3", {{1, Ground(art, 1024, 128, 11)}});
    // The sky: the nebula over a blue, its tint breathing in the game.
    ok &= BuildSpriteSheetText(ctx, VekString("textures\\town\\sky.tex"),
                               std::string("width 1024\ncount 2\nfiller 1 1 : fill 00000000\nimage nebula ") + kNebula +
                                   "\n\n1 1024 1024 512 512 : at 0 0 1024 1024 fill FF6A8CC4 | at 0 0 1024 1024 image "
                                   "nebula 0 0 1024 1024 70FFFFFF\n",
                               "town sky");
    if (!ok || ctx.ErrorCount() != errors) return false;

    // The scene: the camera looks along +z; x to the right, y up.
    RefPtr<KryTownClassic> town(new KryTownClassic(VekString("town")));
    Layout l{town.Get(), {}};
    AddCamera(l, "Hero", {-1300, -200, -6500});
    AddCamera(l, "PreHero", {-1300, 100, -6800});
    AddCamera(l, "Forest", {0, -200, -6700});
    AddCamera(l, "Town Mid", {1300, -200, -6500});
    AddCamera(l, "Healer", {650, -450, -3600});
    AddCamera(l, "Barmaid", {1300, -450, -3600});
    AddCamera(l, "Sage", {1350, -450, -3600});
    AddCamera(l, "Gypsy", {2200, -450, -3600});
    AddCamera(l, "Portal", {1850, -420, -3400});
    AddCamera(l, "CathCloseup1", {2500, 100, -4200});
    AddCamera(l, "CathCloseup2", {2650, 150, -2400});
    AddCamera(l, "CathCloseup3", {2700, 100, -800});
    AddCamera(l, "CrossCut", {2700, 50, 300});
    AddBillboard(l, new KrYTownSkyBillboard(VekString("sky")), {1300, 2500, 40000}, 44000, 44000, 1024, nullptr, 0);
    AddBillboard(l, new KrYTownMoonBillboard(VekString("Moon")), {5200, 6200, 30000}, 1600, 1600, 128, nullptr, 0);
    AddBillboard(l, new KrYTownMountainsBillboard(VekString("cath_bill_4")), {1300, 1100, 15000}, 13000, 3250, 1024,
                 nullptr, 0.35f);
    AddBillboard(l, new KrYTownBillboard(VekString("chsel_bill_5")), {-900, 700, 5000}, 6500, 1900, 1024, nullptr,
                 0.3f);
    AddBillboard(l, new KrYTownBillboard(VekString("town_bill_4")), {1700, 560, 2600}, 6000, 1760, 1024, nullptr,
                 0.15f);
    AddBillboard(l, new KrYTownBillboard(VekString("town_bill_8")), {1300, -1300, 1500}, 11000, 2750, 1024, nullptr,
                 0.1f);
    AddBillboard(l, new KrYTownCathedralBillboard(VekString("cath_bill_3")), {2700, 290, 500}, 900, 1075, 294, nullptr,
                 0.05f);
    AddBillboard(l, new KrYTownBillboard(VekString("town_bill_2")), {-300, -346, 300}, 520, 508, 140, nullptr, 0.0f);
    AddBillboard(l, new KrYTownHealerBillboard(VekString("healer")), {400, -346, 0}, 520, 508, 140, nullptr, 0.0f);
    AddBillboard(l, new KrYTownBarmaidBillboard(VekString("barmaid")), {0, 0, 50}, 1024, 1024, 1024, nullptr, 0.0f);
    AddBillboard(l, new KrYTownSageBillboard(VekString("sage")), {1430, -520, -100}, 3072, 3072, 1024, nullptr, 0.0f);
    AddBillboard(l, new KrYTownGypsyBillboard(VekString("gypsy")), {2250, -346, 0}, 520, 508, 140, nullptr, 0.0f);
    AddBillboard(l, new KrYTownPortalBillboard(VekString("portal")), {1800, -420, -200}, 420, 420, 128, nullptr, 0.0f);
    AddBillboard(l, new KrYTownBillboard(VekString("town_bill_7")), {1300, -700, -600}, 4600, 575, 1024, nullptr, 0.0f);
    AddBillboard(l, new KrYTownHeroBillboard(VekString("chsel_bill_8")), {-1500, -250, 800}, 4200, 1310, 1024, nullptr,
                 0.0f);
    AddBillboard(l, new KrYTownBillboard(VekString("chsel_bill_3")), {0, -1150, -1800}, 8000, 1000, 1024, nullptr,
                 0.0f);
    // The night sky before the sky picture: haze, clouds and the moon. It
    // reaches down only a little below the tree line: what lies behind the
    // trees and mountains is not drawn for nothing.
    AddBillboard(l, new KrYTownCloudsBillboard(VekString("clouds")), {1300, 5800, 29990}, 40000, 6400, 1024, nullptr,
                 0);
    AddTrees(l);
    AddParticles(l);
    const std::string bytes = Save(town.Get());
    if (bytes.empty()) return ctx.Error(entry, "cannot be written");
    return ctx.Write(entry, bytes);
}

}  // namespace VekContent
