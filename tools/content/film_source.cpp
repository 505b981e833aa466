#include "tools/content/film_source.h"

#include "tools/content/canvas.h"
#include "tools/content/theora_writer.h"

#include <cmath>
#include <fstream>
#include <vector>
#include <sstream>

namespace VekContent {

namespace {

// Raised whenever the pictures below change, so that cached films are made again.
constexpr int kFilmLookVersion = 4;
constexpr f32 kPi = 3.14159265f;

f32 Smooth(f32 t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// The night sky behind both looks, with a glow at (gx, gy) (fractions of
// the picture) and mist drifting by phase (0..1 over the film).
void Sky(Canvas& c, f32 gx, f32 gy, f32 glow, f32 phase) {
    const s32 w = c.Width(), h = c.Height();
    const f32 cx = gx * w, cy = gy * h, radius = 0.45f * h;
    // Two waves of mist along x, periodic in the phase so a loop closes;
    // the band they light lies low in the picture.
    std::vector<f32> mist(static_cast<size_t>(w)), band(static_cast<size_t>(h));
    for (s32 x = 0; x < w; ++x)
        mist[size_t(x)] = 0.5f + 0.25f * std::sin(2 * kPi * (x / f32(w) * 2 + phase)) +
                          0.25f * std::sin(2 * kPi * (x / f32(w) * 3 - phase));
    for (s32 y = 0; y < h; ++y) {
        const f32 d = (y / f32(h) - 0.72f) * 6;
        band[size_t(y)] = 0.35f / (1 + d * d * d * d);
    }
    // Sky from deep blue to dusk, a warm glow and pale mist added over it.
    const f32 top[3] = {0x0B, 0x10, 0x24}, bottom[3] = {0x2A, 0x16, 0x30};
    const f32 light[3] = {0xFF, 0xD8, 0x90}, pale[3] = {0xB8, 0xA8, 0xD0};
    for (s32 y = 0; y < h; ++y) {
        const f32 t = h > 1 ? y / f32(h - 1) : 0.0f;
        for (s32 x = 0; x < w; ++x) {
            const f32 dx = (x - cx) / radius, dy = (y - cy) / radius;
            const f32 q = 1 + 1.6f * (dx * dx + dy * dy);
            const f32 a = std::min(glow / (q * q), 1.0f), b = band[size_t(y)] * mist[size_t(x)];
            u32 rgb = 0;
            for (s32 k = 0; k < 3; ++k) {
                f32 v = top[k] + (bottom[k] - top[k]) * t;
                v += (light[k] - v) * a;
                v += (pale[k] - v) * b;
                rgb = rgb << 8 | u32(std::clamp(v + 0.5f, 0.0f, 255.0f));
            }
            c.Set(x, y, 0xFF000000u | rgb);
        }
    }
}

// Pale smoke drifting over black, fading out towards the edges; the phase
// (0..1 over the film) closes a loop.
void Smoke(Canvas& c, f32 phase, f32 strength) {
    const s32 w = c.Width(), h = c.Height();
    for (s32 y = 0; y < h; ++y) {
        const f32 v = y / f32(h);
        const f32 edgeY = Smooth(v * 4) * Smooth((1 - v) * 4);
        for (s32 x = 0; x < w; ++x) {
            const f32 u = x / f32(w);
            const f32 edge = edgeY * Smooth(u * 5) * Smooth((1 - u) * 5);
            const f32 wisp = 0.5f + 0.22f * std::sin(2 * kPi * (u * 3 + phase) + 4 * v) +
                             0.18f * std::sin(2 * kPi * (u * 5 - phase) - 6 * v) +
                             0.1f * std::sin(2 * kPi * (v * 4 + 2 * phase) + 3 * u);
            const f32 a = std::clamp(wisp * wisp * edge * strength, 0.0f, 1.0f);
            // Over the night sky's darkest blue, so that the picture's edge
            // melts into the sky behind the logo.
            const f32 base[3] = {0x0B, 0x10, 0x24}, pale[3] = {0xB0, 0xA4, 0xB8};
            u32 rgb = 0;
            for (s32 k = 0; k < 3; ++k) rgb = rgb << 8 | u32(std::clamp(base[k] + (pale[k] - base[k]) * a, 0.0f, 255.0f));
            c.Set(x, y, 0xFF000000u | rgb);
        }
    }
}

Canvas Frame(const FilmSpec& spec, const Canvas& title, s32 n, s32 frames) {
    Canvas c(spec.m_Width, spec.m_Height, 0xFF000000u);
    if (spec.m_Look == "smoke" || spec.m_Look == "smoke-loop") {
        const bool loop = spec.m_Look == "smoke-loop";
        const f32 t = frames > 1 ? f32(n) / f32(loop ? frames : frames - 1) : 1.0f;
        // The opening's smoke thickens from nothing into the loop's first picture.
        Smoke(c, loop ? t : 0.0f, loop ? 1.0f : Smooth(t * 1.2f));
        return c;
    }
    const f32 t = frames > 1 ? f32(n) / f32(frames - 1) : 1.0f;
    const f32 seconds = f32(n) / f32(spec.m_Fps);
    if (spec.m_Look == "loop") {
        const f32 a = 2 * kPi * f32(n) / f32(frames);
        Sky(c, 0.5f + 0.18f * std::cos(a), 0.42f + 0.08f * std::sin(a), 0.55f, f32(n) / f32(frames));
        return c;
    }
    // The opening: the glow rises, the title comes and goes, and the last
    // frame is the loop's first picture, so the loop follows without a cut.
    const f32 rise = Smooth(t * 1.25f);
    Sky(c, 0.5f + 0.18f, 0.42f + 0.45f * (1 - rise), 0.55f * rise, 0.0f);
    const f32 shown = title.Empty() ? 0.0f : Smooth((t - 0.3f) / 0.25f) * (1 - Smooth((t - 0.8f) / 0.18f));
    const f32 dark = 1 - Smooth(seconds / 0.8f);
    for (s32 y = 0; y < c.Height(); ++y)
        for (s32 x = 0; x < c.Width(); ++x) {
            if (shown > 0) c.Blend(x, y, title.At(x, y), shown);
            if (dark > 0) c.Blend(x, y, 0xFF000000u, dark);
        }
    return c;
}

std::string Key(const FilmSpec& spec, const std::string& fontBytes) {
    std::ostringstream key;
    key << "film " << kFilmLookVersion << ' ' << spec.m_Width << 'x' << spec.m_Height << ' ' << spec.m_Seconds << ' '
        << spec.m_Fps << ' ' << spec.m_Look << ' ' << spec.m_Title << ' ' << fontBytes.size() << '\n';
    return key.str();
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    if (in) bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace

bool BuildFilm(Context& ctx, const VekString& entry, const FilmSpec& spec, const fs::path& cache) {
    if (spec.m_Width < 16 || spec.m_Height < 16 || spec.m_Seconds <= 0 || spec.m_Fps <= 0 ||
        (spec.m_Look != "opening" && spec.m_Look != "loop" && spec.m_Look != "smoke" && spec.m_Look != "smoke-loop"))
        return ctx.Error(entry, "bad film description");
    const std::string fontBytes = spec.m_Font.empty() ? std::string() : ctx.Read(spec.m_Font);
    const std::string key = Key(spec, fontBytes);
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
        if (!title.Text(fontBytes, spec.m_Title, spec.m_Height / 6, 0xFFF4E2B8u, 0, 0, spec.m_Width, spec.m_Height * 4 / 5))
            return ctx.Error(entry, "the title font cannot be used");
    }
    const s32 frames = std::max(1, s32(std::lround(spec.m_Seconds * spec.m_Fps)));
    TheoraSpec theora;
    theora.m_Width = spec.m_Width;
    theora.m_Height = spec.m_Height;
    theora.m_Frames = frames;
    theora.m_FpsNumerator = spec.m_Fps;
    theora.m_FpsDenominator = 1;
    theora.m_KeyframeInterval = spec.m_Fps * 2;
    theora.m_Quality = 48;
    s32 drawn = -1;
    Canvas picture;
    theora.m_Picture = [&](int n, int x, int y, int, int) {
        if (n != drawn) {
            picture = Frame(spec, title, n, frames);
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
