#include "engine/graphics/textures/sprite_outline.h"

#include "engine/core/root/convex_clip.h"
#include "engine/core/root/point.h"
#include "engine/graphics/device_texture.h"
#include "engine/graphics/textures/texture.h"

#include <algorithm>
#include <cmath>

namespace Vek {

namespace {

using Polygon = ConvexPolygon<Point2D<f32>, 16>;

// Keeps the part of the polygon where a x + b y <= c.
void Clip(Polygon& p, f32 a, f32 b, f32 c) {
    ClipConvex(
        p, [&](const Point2D<f32>& q) { return a * q.m_X + b * q.m_Y - c; },
        [](const Point2D<f32>& u, const Point2D<f32>& v, f32 t) {
            return Point2D<f32>{u.m_X + t * (v.m_X - u.m_X), u.m_Y + t * (v.m_Y - u.m_Y)};
        });
}

}  // namespace

SpriteOutline FitSpriteOutline(const PixelBuffer& image, s32 x, s32 y, s32 w, s32 h) {
    SpriteOutline out;
    const s64 iw = image.m_Width, ih = image.m_Height;
    if (w <= 0 || h <= 0 || iw <= 0 || ih <= 0 || image.m_Pixels.size() < size_t(iw * ih)) return out;
    // Extremes over the visible texels of x, y, x + 2y and x - 2y, the
    // texels relative to the sprite's top-left one.
    s64 minX = INT64_MAX, maxX = INT64_MIN, minY = INT64_MAX, maxY = INT64_MIN;
    s64 minP = INT64_MAX, maxP = INT64_MIN, minM = INT64_MAX, maxM = INT64_MIN;
    // Past the image's edges a sample may wrap round to the far side.
    const auto wrap = [](s64 v, s64 n) { return ((v % n) + n) % n; };
    for (s64 r = -1; r <= s64(h); ++r) {
        const u32* row = image.m_Pixels.data() + size_t(wrap(s64(y) + r, ih) * iw);
        const auto shows = [&](s64 c) { return (row[wrap(s64(x) + c, iw)] >> 24) != 0; };
        s64 l = -1;
        while (l <= s64(w) && !shows(l)) ++l;
        if (l > s64(w)) continue;
        s64 e = s64(w);
        while (!shows(e)) --e;
        minX = std::min(minX, l), maxX = std::max(maxX, e), minY = std::min(minY, r), maxY = std::max(maxY, r);
        minP = std::min(minP, l + 2 * r), maxP = std::max(maxP, e + 2 * r);
        minM = std::min(minM, l - 2 * r), maxM = std::max(maxM, e - 2 * r);
    }
    if (minX > maxX) return out;
    // A bilinear sample reads the texels whose centres lie within one texel
    // of it on each axis: each visible texel (i, j) counts as the square
    // from (i - 0.5, j - 0.5) to (i + 1.5, j + 1.5).
    Polygon p;
    const f32 fw = f32(w), fh = f32(h);
    for (const Point2D<f32>& corner : {Point2D<f32>{0, 0}, {fw, 0}, {fw, fh}, {0, fh}}) p.Add(corner);
    Clip(p, -1, 0, -(f32(minX) - 0.5f));
    Clip(p, 1, 0, f32(maxX) + 1.5f);
    Clip(p, 0, -1, -(f32(minY) - 0.5f));
    Clip(p, 0, 1, f32(maxY) + 1.5f);
    Clip(p, -1, -2, -(f32(minP) - 1.5f));
    Clip(p, 1, 2, f32(maxP) + 4.5f);
    Clip(p, -1, 2, -(f32(minM) - 3.5f));
    Clip(p, 1, -2, f32(maxM) + 2.5f);
    if (p.m_Count < 3) return out;
    if (p.m_Count > SpriteOutline::kMaxPoints) {
        // Rounding split a corner: its bounding rectangle holds it too.
        f32 l = p.m_P[0].m_X, r = l, t = p.m_P[0].m_Y, b = t;
        for (u32 i = 1; i < p.m_Count; ++i) {
            l = std::min(l, p.m_P[i].m_X), r = std::max(r, p.m_P[i].m_X);
            t = std::min(t, p.m_P[i].m_Y), b = std::max(b, p.m_P[i].m_Y);
        }
        p.m_Count = 0;
        for (const Point2D<f32>& corner : {Point2D<f32>{l, t}, {r, t}, {r, b}, {l, b}}) p.Add(corner);
    }
    out.m_Count = p.m_Count;
    for (u32 i = 0; i < p.m_Count; ++i) {
        out.m_S[i] = std::clamp(p.m_P[i].m_X / fw, 0.0f, 1.0f);
        out.m_T[i] = std::clamp(p.m_P[i].m_Y / fh, 0.0f, 1.0f);
    }
    return out;
}

const SpriteOutline* Texture::GetSpriteOutline(u32 n) {
    if (n >= m_Sprites.size() || m_Sprites[n].IsComposite() || !m_DeviceTexture || m_Mip != 0) return nullptr;
    if (!m_OutlinesTried) {
        m_OutlinesTried = true;
        PixelBuffer image(m_Width, m_Height);
        if (image.Empty() || !Graphics::CopyImageFromTexture(image, m_DeviceTexture, 0, 0, m_Width, m_Height))
            return nullptr;
        m_Outlines.assign(m_Sprites.size(), SpriteOutline{});
        m_Fitted.assign(m_Sprites.size(), false);
        for (size_t i = 0; i < m_Sprites.size(); ++i) {
            const SpriteEntry& e = m_Sprites[i];
            if (e.IsComposite()) continue;
            // The texels the entry's u and v span; an entry that does not
            // span whole texels keeps its rectangle.
            const f32 l = std::min(e.m_LeftU, e.m_RightU) * f32(m_Width), r = std::max(e.m_LeftU, e.m_RightU) * f32(m_Width);
            const f32 t = std::min(e.m_TopV, e.m_BottomV) * f32(m_Height), b = std::max(e.m_TopV, e.m_BottomV) * f32(m_Height);
            const auto whole = [](f32 v) { return std::fabs(v - std::round(v)) < 1e-3f && std::fabs(v) < 1e6f; };
            if (!whole(l) || !whole(r) || !whole(t) || !whole(b)) continue;
            SpriteOutline o = FitSpriteOutline(image, s32(std::lround(l)), s32(std::lround(t)),
                                               s32(std::lround(r - l)), s32(std::lround(b - t)));
            if (o.m_Count == 0 && (r - l < 0.5f || b - t < 0.5f)) continue;
            // The entry's own u and v may run backwards (a mirrored sprite).
            for (u32 k = 0; k < o.m_Count; ++k) {
                if (e.m_LeftU > e.m_RightU) o.m_S[k] = 1 - o.m_S[k];
                if (e.m_TopV > e.m_BottomV) o.m_T[k] = 1 - o.m_T[k];
            }
            m_Outlines[i] = o;
            m_Fitted[i] = true;
        }
        m_OutlineEntries.assign(m_Sprites.begin(), m_Sprites.end());
    }
    // An entry changed since the fit keeps its rectangle.
    if (n >= m_Outlines.size() || n >= m_OutlineEntries.size() || !m_Fitted[n]) return nullptr;
    const SpriteEntry &now = m_Sprites[n], &then = m_OutlineEntries[n];
    if (now.m_LeftU != then.m_LeftU || now.m_RightU != then.m_RightU || now.m_TopV != then.m_TopV ||
        now.m_BottomV != then.m_BottomV || now.m_Width != then.m_Width || now.m_Height != then.m_Height)
        return nullptr;
    return &m_Outlines[n];
}

}  // namespace Vek
