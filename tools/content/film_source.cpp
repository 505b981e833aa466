#include "tools/content/film_source.h"

#include "tools/content/canvas.h"
#include "tools/content/theora_writer.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

namespace VekContent {

namespace {

// Raised whenever the pictures below change, so that cached films are made again.
constexpr int kFilmLookVersion = 7;
constexpr f32 kPi = 3.14159265f;

// The paintings of the free art the films are made of, and its fog.
constexpr const char* kBadlands = "art:fantasycore/images/menus/backgrounds/badlands.png";
constexpr const char* kObelisk = "art:empyrean_campaign/images/cutscenes/obelisk.png";
constexpr const char* kIcePalace = "art:fantasycore/images/menus/backgrounds/ice_palace.png";
constexpr const char* kFireTemple = "art:fantasycore/images/menus/backgrounds/fire_temple.png";
constexpr const char* kFog = "art:empyrean_campaign/images/parallax/fog.png";

f32 Smooth(f32 t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

f32 Lerp(f32 a, f32 b, f32 t) { return a + (b - a) * t; }

struct Rgb {
    f32 r = 0, g = 0, b = 0;
};

Rgb Mix(const Rgb& a, const Rgb& b, f32 t) { return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t)}; }

Rgb FromColor(u32 c) { return {f32(c >> 16 & 0xFF), f32(c >> 8 & 0xFF), f32(c & 0xFF)}; }

u32 ToColor(const Rgb& c) {
    auto q = [](f32 v) { return u32(std::clamp(v + 0.5f, 0.0f, 255.0f)); };
    return 0xFF000000u | q(c.r) << 16 | q(c.g) << 8 | q(c.b);
}

// A picture sampled between its pixels (bilinear): colours clamped at the
// edges, and the alpha of a tiling picture (the fog) wrapped.
class Sampler {
public:
    explicit Sampler(const Canvas& c) : m_W(c.Width()), m_H(c.Height()) {
        m_Rgb.resize(size_t(m_W) * size_t(m_H));
        m_Alpha.resize(m_Rgb.size());
        for (s32 y = 0; y < m_H; ++y)
            for (s32 x = 0; x < m_W; ++x) {
                const u32 p = c.At(x, y);
                m_Rgb[size_t(y) * size_t(m_W) + size_t(x)] = FromColor(p);
                m_Alpha[size_t(y) * size_t(m_W) + size_t(x)] = f32(p >> 24) / 255.0f;
            }
    }
    s32 Width() const { return m_W; }
    s32 Height() const { return m_H; }

    Rgb Color(f32 x, f32 y) const {
        x = std::clamp(x - 0.5f, 0.0f, f32(m_W - 1));
        y = std::clamp(y - 0.5f, 0.0f, f32(m_H - 1));
        const s32 x0 = s32(x), y0 = s32(y), x1 = std::min(x0 + 1, m_W - 1), y1 = std::min(y0 + 1, m_H - 1);
        const f32 fx = x - f32(x0), fy = y - f32(y0);
        const Rgb top = Mix(At(x0, y0), At(x1, y0), fx), bottom = Mix(At(x0, y1), At(x1, y1), fx);
        return Mix(top, bottom, fy);
    }
    f32 WrappedAlpha(f32 x, f32 y) const {
        x -= 0.5f;
        y -= 0.5f;
        const f32 fx0 = std::floor(x), fy0 = std::floor(y);
        const f32 fx = x - fx0, fy = y - fy0;
        const s32 x0 = Wrap(s32(fx0), m_W), y0 = Wrap(s32(fy0), m_H);
        const s32 x1 = Wrap(x0 + 1, m_W), y1 = Wrap(y0 + 1, m_H);
        const f32 top = Lerp(A(x0, y0), A(x1, y0), fx), bottom = Lerp(A(x0, y1), A(x1, y1), fx);
        return Lerp(top, bottom, fy);
    }

private:
    static s32 Wrap(s32 v, s32 n) { return ((v % n) + n) % n; }
    const Rgb& At(s32 x, s32 y) const { return m_Rgb[size_t(y) * size_t(m_W) + size_t(x)]; }
    f32 A(s32 x, s32 y) const { return m_Alpha[size_t(y) * size_t(m_W) + size_t(x)]; }

    s32 m_W, m_H;
    std::vector<Rgb> m_Rgb;
    std::vector<f32> m_Alpha;
};

// Fog drifting by: two layers of the tiling fog picture, at two scales and
// in two directions; shift is in fog pixels. The picture's alpha stays
// below a half (a tenth on average); the density is about 1 where it is thick.
f32 FogDensity(const Sampler& fog, f32 u, f32 v, f32 shift) {
    const f32 a = fog.WrappedAlpha(u * 700 + shift, v * 420 + 0.15f * shift);
    const f32 b = fog.WrappedAlpha(u * 420 - 0.6f * shift + 311, v * 260 + 97);
    return std::min(1.5f, (a * 0.6f + b * 0.4f) * 4.5f);
}

// One camera move over one painting. The view is given by its centre and its
// height as fractions of the painting, at the start and at the end of the shot.
struct Shot {
    const char* m_Art;
    f32 m_Start = 0, m_End = 0;
    f32 m_X0, m_Y0, m_H0;
    f32 m_X1, m_Y1, m_H1;
    // A light in the painting (fraction of it), its colour and strength, and
    // how it moves: 0 steady glow, 1 a torch that flickers, 2 lightning.
    f32 m_LightX, m_LightY, m_LightRadius;
    u32 m_LightColor;
    f32 m_Light;
    s32 m_LightKind;
    // Mist low in the picture: its colour, strength and drift (fog pixels a second).
    u32 m_FogColor;
    f32 m_Fog;
    f32 m_Drift;
    // How much of the picture's brightness is kept (the menu's background is darker).
    f32 m_Exposure;
};

// The menu's background: the temple's balcony at dusk, with mist and the
// warm light of its lamps. The opening ends on this picture, and the loop
// keeps it, its mist and its flicker closing after kLoopSeconds.
constexpr f32 kLoopSeconds = 10.0f;
constexpr Shot kRest = {.m_Art = kFireTemple,
                        .m_X0 = 0.5f,
                        .m_Y0 = 0.52f,
                        .m_H0 = 0.94f,
                        .m_X1 = 0.5f,
                        .m_Y1 = 0.52f,
                        .m_H1 = 0.94f,
                        .m_LightX = 0.76f,
                        .m_LightY = 0.74f,
                        .m_LightRadius = 0.22f,
                        .m_LightColor = 0xFFFF9040u,
                        .m_Light = 0.30f,
                        .m_LightKind = 1,
                        .m_FogColor = 0xFFC8B8C0u,
                        .m_Fog = 0.30f,
                        .m_Drift = 18.0f,
                        .m_Exposure = 0.78f};

// The opening: four paintings, each slowly explored, one melting into the next.
constexpr f32 kCrossfade = 1.6f;
const Shot kOpening[] = {
    // The road down to the gate in the rock.
    {kBadlands, 0.0f, 8.6f, 0.36f, 0.56f, 0.96f, 0.60f, 0.46f, 0.62f, 0.655f, 0.42f, 0.16f, 0xFFB8F0FFu, 0.45f, 0,
     0xFFA0B8B8u, 0.45f, 22.0f, 1.0f},
    // The obelisk that calls the lightning.
    {kObelisk, 7.0f, 16.4f, 0.40f, 0.50f, 0.80f, 0.52f, 0.42f, 0.66f, 0.49f, 0.70f, 0.18f, 0xFFC8C8FFu, 0.25f, 2,
     0xFF8888A8u, 0.35f, -16.0f, 0.85f},
    // The frozen halls.
    {kIcePalace, 14.8f, 23.8f, 0.50f, 0.34f, 0.72f, 0.46f, 0.60f, 0.88f, 0.52f, 0.42f, 0.28f, 0xFFD8F0FFu, 0.25f, 0,
     0xFFD0E0F0u, 0.50f, 26.0f, 1.0f},
    // Back to the temple, where the menu rests.
    {kFireTemple, 22.2f, 31.0f, 0.30f, 0.40f, 0.62f, kRest.m_X1, kRest.m_Y1, kRest.m_H1, kRest.m_LightX, kRest.m_LightY,
     kRest.m_LightRadius, kRest.m_LightColor, kRest.m_Light, kRest.m_LightKind, kRest.m_FogColor, kRest.m_Fog,
     kRest.m_Drift, kRest.m_Exposure},
};
constexpr f32 kOpeningSeconds = 31.0f;

// The game's film: down the road towards the gate, into the maze.
const Shot kDescent[] = {
    {kBadlands, 0.0f, 5.0f, 0.58f, 0.50f, 0.90f, 0.655f, 0.45f, 0.30f, 0.655f, 0.42f, 0.12f, 0xFFB8F0FFu, 0.7f, 0,
     0xFFA0B8B8u, 0.45f, 30.0f, 1.0f},
};

struct Paintings {
    std::vector<std::pair<std::string, Sampler>> m_Pictures;
    const Sampler* Find(const std::string& art) const {
        for (const auto& [name, s] : m_Pictures)
            if (name == art) return &s;
        return nullptr;
    }
};

// Brightness of a shot's light at a time: steady, a torch, or lightning.
f32 LightLevel(s32 kind, f32 t) {
    if (kind == 1)
        return 0.85f + 0.10f * std::sin(2 * kPi * 3 * t / kLoopSeconds) +
               0.05f * std::sin(2 * kPi * 7 * t / kLoopSeconds + 1.3f);
    if (kind == 2) {
        // Strikes at fixed moments, each a bright flash fading in a third of a second.
        f32 level = 0.4f;
        for (f32 at : {1.3f, 2.0f, 5.6f, 7.9f}) {
            const f32 d = t - at;
            if (d >= 0 && d < 0.35f) level += 2.2f * (1 - d / 0.35f);
        }
        return level;
    }
    return 0.8f + 0.2f * std::sin(2 * kPi * t / 4.0f);
}

// The colour of one pixel of a shot at film time t (shot time st), u, v in 0..1.
struct ShotView {
    const Shot* m_Shot;
    const Sampler* m_Picture;
    f32 m_Left, m_Top, m_Scale;  // painting pixels of the view's corner, per output fraction
    f32 m_LightU, m_LightV, m_LightR, m_Level, m_Flash;
    f32 m_FogShift;
    f32 m_Aspect;
};

ShotView MakeView(const Shot& s, const Sampler* picture, f32 st, f32 aspect, f32 fogTime) {
    ShotView v{&s, picture, 0, 0, 0, 0, 0, 0, 0, 0, 0, aspect};
    const f32 k = Smooth(s.m_End > s.m_Start ? st / (s.m_End - s.m_Start) : 0.0f);
    const f32 pw = f32(picture->Width()), ph = f32(picture->Height());
    // The view's height in painting pixels, no wider than the painting.
    f32 h = Lerp(s.m_H0, s.m_H1, k) * ph;
    h = std::min(h, pw / aspect);
    const f32 w = h * aspect;
    const f32 cx = std::clamp(Lerp(s.m_X0, s.m_X1, k) * pw, w / 2, pw - w / 2);
    const f32 cy = std::clamp(Lerp(s.m_Y0, s.m_Y1, k) * ph, h / 2, ph - h / 2);
    v.m_Left = cx - w / 2;
    v.m_Top = cy - h / 2;
    v.m_Scale = h;
    v.m_LightU = (s.m_LightX * pw - v.m_Left) / w;
    v.m_LightV = (s.m_LightY * ph - v.m_Top) / h;
    v.m_LightR = s.m_LightRadius * ph / h;
    v.m_Level = LightLevel(s.m_LightKind, s.m_LightKind == 1 ? fogTime : st);
    v.m_Flash = s.m_LightKind == 2 ? std::max(0.0f, v.m_Level - 1.0f) * 0.25f : 0.0f;
    v.m_FogShift = s.m_Drift * fogTime;
    return v;
}

Rgb ShadeShot(const ShotView& v, const Sampler& fog, f32 u, f32 y, f32 fogBlend, f32 fogShiftBack) {
    const Shot& s = *v.m_Shot;
    Rgb c = v.m_Picture->Color(v.m_Left + u * v.m_Scale * v.m_Aspect, v.m_Top + y * v.m_Scale);
    const f32 e = s.m_Exposure * (1 + v.m_Flash);
    c = {c.r * e, c.g * e, c.b * e};
    // The light: a soft additive glow about its place.
    const f32 dx = (u - v.m_LightU) * v.m_Aspect, dy = y - v.m_LightV;
    const f32 q = (dx * dx + dy * dy) / std::max(v.m_LightR * v.m_LightR, 1e-4f);
    const f32 glow = s.m_Light * v.m_Level / (1 + 3 * q * q);
    const Rgb light = FromColor(s.m_LightColor);
    c = {c.r + light.r * glow, c.g + light.g * glow, c.b + light.b * glow};
    // Mist, thicker towards the ground; for the loop two drifts blended so it closes.
    f32 mist = FogDensity(fog, u, y, v.m_FogShift);
    if (fogBlend > 0) mist = Lerp(mist, FogDensity(fog, u, y, fogShiftBack), fogBlend);
    const f32 ground = 0.25f + 0.75f * Smooth((y - 0.25f) / 0.75f);
    c = Mix(c, FromColor(s.m_FogColor), std::clamp(mist * s.m_Fog * ground, 0.0f, 1.0f));
    return c;
}

// Darker edges, and a darker band at the top where the menu puts its logo.
f32 Vignette(f32 u, f32 v, f32 top) {
    const f32 dx = (u - 0.5f) * 2, dy = (v - 0.55f) * 2;
    return (1 - 0.28f * (dx * dx + dy * dy) * 0.5f) * (1 - top * (1 - Smooth(v / 0.38f)));
}

// The shots at film time t; with logoBand, the top darkens over the last
// seconds as the menu's logo is about to come.
Canvas DrawShots(const Paintings& art, const Sampler& fog, const Shot* shots, size_t count, f32 t, f32 end, s32 width,
                 s32 height, bool logoBand) {
    Canvas c(width, height, 0xFF000000u);
    const f32 aspect = f32(width) / f32(height);
    // The shots seen at t, and how much of each.
    std::vector<std::pair<ShotView, f32>> seen;
    for (size_t i = 0; i < count; ++i) {
        const Shot& s = shots[i];
        if (t < s.m_Start || t > s.m_End + 1e-4f) continue;
        const f32 in = i == 0 ? 1.0f : Smooth((t - s.m_Start) / kCrossfade);
        for (auto& [view, weight] : seen) weight *= 1 - in;
        // The last shot's mist and light run on the loop's clock, ending where the loop begins.
        const f32 fogTime = i + 1 == count ? t - end : t - s.m_Start;
        seen.push_back({MakeView(s, art.Find(s.m_Art), t - s.m_Start, aspect, fogTime), in});
    }
    const f32 dark = 1 - Smooth(t / 1.4f);
    const f32 top = logoBand ? 0.35f * Smooth((t - (end - 4)) / 4) : 0.0f;
    for (s32 y = 0; y < height; ++y) {
        const f32 v = (f32(y) + 0.5f) / f32(height);
        for (s32 x = 0; x < width; ++x) {
            const f32 u = (f32(x) + 0.5f) / f32(width);
            Rgb sum;
            for (const auto& [view, weight] : seen) {
                if (weight <= 0.001f) continue;
                const Rgb p = ShadeShot(view, fog, u, v, 0, 0);
                sum = {sum.r + p.r * weight, sum.g + p.g * weight, sum.b + p.b * weight};
            }
            const f32 k = Vignette(u, v, top) * (1 - dark);
            c.Set(x, y, ToColor({sum.r * k, sum.g * k, sum.b * k}));
        }
    }
    return c;
}

// The loop: the resting picture; its mist drifts on and is blended with
// the drift of one loop earlier, so that the last frame leads into the first.
Canvas DrawLoop(const Paintings& art, const Sampler& fog, f32 t, s32 width, s32 height) {
    Canvas c(width, height, 0xFF000000u);
    const f32 aspect = f32(width) / f32(height);
    const ShotView view = MakeView(kRest, art.Find(kRest.m_Art), 0, aspect, t);
    const f32 blend = t / kLoopSeconds;
    const f32 back = kRest.m_Drift * (t - kLoopSeconds);
    for (s32 y = 0; y < height; ++y) {
        const f32 v = (f32(y) + 0.5f) / f32(height);
        for (s32 x = 0; x < width; ++x) {
            const f32 u = (f32(x) + 0.5f) / f32(width);
            const Rgb p = ShadeShot(view, fog, u, v, blend, back);
            const f32 k = Vignette(u, v, 0.35f);
            c.Set(x, y, ToColor({p.r * k, p.g * k, p.b * k}));
        }
    }
    return c;
}

// The logo's smoke: pale light over black, its brightness its opacity (the
// films say so in their comment), thickest in a band across the middle and
// melting into nothing at the edges. The opening's smoke thickens into the
// loop's first picture; the loop closes as the mist above does.
Canvas DrawSmoke(const Sampler& fog, f32 t, f32 seconds, bool loop, s32 width, s32 height) {
    Canvas c(width, height, 0xFF000000u);
    const Rgb pale = FromColor(0xFFE8E0F0u);
    const f32 strength = loop ? 1.0f : Smooth(t / seconds * 1.15f);
    const f32 drift = 30.0f;
    const f32 shift = loop ? drift * t : 0.0f, back = drift * (t - seconds), blend = loop ? t / seconds : 0.0f;
    for (s32 y = 0; y < height; ++y) {
        const f32 v = (f32(y) + 0.5f) / f32(height);
        const f32 dy = (v - 0.55f) / 0.42f;
        for (s32 x = 0; x < width; ++x) {
            const f32 u = (f32(x) + 0.5f) / f32(width);
            const f32 dx = (u - 0.5f) / 0.48f;
            const f32 edge = std::max(0.0f, 1 - (dx * dx + dy * dy));
            f32 d = FogDensity(fog, u * 1.4f, v * 0.7f, shift);
            if (blend > 0) d = Lerp(d, FogDensity(fog, u * 1.4f, v * 0.7f, back), blend);
            const f32 a = std::clamp(d * 0.8f * edge * std::sqrt(edge) * strength, 0.0f, 0.85f);
            c.Set(x, y, ToColor({pale.r * a, pale.g * a, pale.b * a}));
        }
    }
    return c;
}

std::string Key(const FilmSpec& spec, const std::string& fontBytes, size_t artBytes) {
    std::ostringstream key;
    key << "film " << kFilmLookVersion << ' ' << spec.m_Width << 'x' << spec.m_Height << ' ' << spec.m_Seconds << ' '
        << spec.m_Fps << ' ' << spec.m_Look << ' ' << spec.m_Title << ' ' << fontBytes.size() << ' ' << artBytes
        << '\n';
    return key.str();
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    if (in) bytes << in.rdbuf();
    return bytes.str();
}

// The paintings a look is made of.
std::vector<std::string> ArtOf(const std::string& look) {
    if (look == "smoke" || look == "smoke-loop") return {kFog};
    if (look == "loop") return {kFog, kFireTemple};
    if (look == "descent") return {kFog, kBadlands};
    return {kFog, kBadlands, kObelisk, kIcePalace, kFireTemple};
}

}  // namespace

bool BuildFilm(Context& ctx, const VekString& entry, const FilmSpec& spec, const fs::path& cache) {
    if (spec.m_Width < 16 || spec.m_Height < 16 || spec.m_Seconds <= 0 || spec.m_Fps <= 0 ||
        (spec.m_Look != "opening" && spec.m_Look != "loop" && spec.m_Look != "smoke" && spec.m_Look != "smoke-loop" &&
         spec.m_Look != "descent"))
        return ctx.Error(entry, "bad film description");
    if (spec.m_Look == "opening" && std::fabs(spec.m_Seconds - kOpeningSeconds) > 0.01f)
        return ctx.Error(entry, "the opening runs " + std::to_string(s32(kOpeningSeconds)) + " seconds");
    if (spec.m_Look == "loop" && std::fabs(spec.m_Seconds - kLoopSeconds) > 0.01f)
        return ctx.Error(entry, "the loop runs " + std::to_string(s32(kLoopSeconds)) + " seconds");
    const std::string fontBytes = spec.m_Font.empty() ? std::string() : ctx.Read(spec.m_Font);
    // Every painting is read (and so named in the dependencies) also when the film comes from the cache.
    Paintings art;
    size_t artBytes = 0;
    for (const std::string& name : ArtOf(spec.m_Look)) {
        const std::string bytes = ctx.Read(name);
        artBytes += bytes.size();
        const Canvas picture = Canvas::Decode(bytes);
        if (picture.Empty()) return ctx.Error(entry, name + " cannot be decoded");
        art.m_Pictures.emplace_back(name, Sampler(picture));
    }
    const std::string key = Key(spec, fontBytes, artBytes);
    fs::path cached = cache / fs::path(ctx.StagePath(entry)).filename();
    fs::path cachedKey = cached;
    cachedKey += ".key";
    if (ReadAll(cachedKey) == key) {
        std::string film = ReadAll(cached);
        if (!film.empty()) return ctx.Write(entry, film);
    }

    Canvas title;
    if (!spec.m_Title.empty()) {
        title = Canvas(spec.m_Width, spec.m_Height);
        // A long title is set smaller, inside a margin of a twentieth of the width.
        if (!title.Text(fontBytes, spec.m_Title, spec.m_Height / 6, 0xFFF4E2B8u, spec.m_Width / 20, 0,
                        spec.m_Width - spec.m_Width / 10, spec.m_Height * 4 / 5, true))
            return ctx.Error(entry, "the title font cannot be used");
    }
    const Sampler& fog = *art.Find(kFog);
    // What loops behind the idle menu moves slowly: half the frames are
    // enough, and the soft smoke is coded at half its size and shown twice
    // as large (its films say so in their comments).
    const bool smoke = spec.m_Look == "smoke" || spec.m_Look == "smoke-loop";
    const bool idle = spec.m_Look == "loop" || spec.m_Look == "smoke-loop";
    const s32 scale = smoke ? 2 : 1;
    const f32 fps = idle ? f32(spec.m_Fps) / 2 : f32(spec.m_Fps);
    const s32 frames = std::max(1, s32(std::lround(spec.m_Seconds * fps)));
    const s32 width = spec.m_Width / scale, height = spec.m_Height / scale;
    TheoraSpec theora;
    theora.m_Width = width;
    theora.m_Height = height;
    theora.m_Frames = frames;
    theora.m_FpsNumerator = spec.m_Fps;
    theora.m_FpsDenominator = idle ? 2 : 1;
    theora.m_KeyframeInterval = spec.m_Fps * 2;
    theora.m_Quality = 48;
    if (smoke) theora.m_Comments = {{"ALPHA", "light"}, {"SCALE", std::to_string(scale)}};
    s32 drawn = -1;
    Canvas picture;
    theora.m_Picture = [&](int n, int x, int y, int, int) {
        if (n != drawn) {
            // The opening's and the game film's last frame is their end; a loop's frames share out its length.
            const f32 t = frames > 1 ? spec.m_Seconds * f32(n) / f32(idle ? frames : frames - 1) : spec.m_Seconds;
            if (smoke)
                picture = DrawSmoke(fog, t, spec.m_Seconds, spec.m_Look == "smoke-loop", width, height);
            else if (spec.m_Look == "loop")
                picture = DrawLoop(art, fog, t, spec.m_Width, spec.m_Height);
            else if (spec.m_Look == "descent")
                picture = DrawShots(art, fog, kDescent, std::size(kDescent), t, spec.m_Seconds, spec.m_Width,
                                    spec.m_Height, false);
            else
                picture = DrawShots(art, fog, kOpening, std::size(kOpening), t, kOpeningSeconds, spec.m_Width,
                                    spec.m_Height, true);
            if (!title.Empty()) {
                // The title comes and goes in the middle of the film.
                const f32 k = t / spec.m_Seconds;
                const f32 shown = Smooth((k - 0.3f) / 0.25f) * (1 - Smooth((k - 0.8f) / 0.18f));
                if (shown > 0)
                    for (s32 py = 0; py < picture.Height(); ++py)
                        for (s32 px = 0; px < picture.Width(); ++px) picture.Blend(px, py, title.At(px, py), shown);
            }
            drawn = n;
        }
        return picture.At(x, y);
    };
    const std::string film = EncodeTheora(theora);
    if (film.empty()) return ctx.Error(entry, "the Theora encoder refused the film");
    std::error_code ec;
    fs::create_directories(cache, ec);
    std::ofstream(cached, std::ios::binary | std::ios::trunc) << film;
    std::ofstream(cachedKey, std::ios::binary | std::ios::trunc) << key;
    return ctx.Write(entry, film);
}

}  // namespace VekContent
