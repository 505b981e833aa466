/*
 * Keeps the still part of the dungeon floor in a render target and copies it to the screen, in
 * place of drawing the pieces each frame. RenderWith describes the view as a key, waits until it
 * has been steady for some frames, has Build draw the ground with a margin into the target, and
 * then lets Copy place it at the whole-pixel distance the view has moved since. Build also marks
 * the blocks the ground touches in a KryBlockCover, whose merged rectangles limit what Copy draws.
 * A hash over vertices, textures and footprints tells when the held picture is out of date.
 */
#include "game/dungeon/kry_ground_cache.h"

#include "engine/core/root/convex_clip.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/render_target.h"
#include "engine/graphics/textures/texture.h"
#include "engine/graphics/transforms.h"
#include "game/dungeon/dungeon_types.h"
#include "game/dungeon/kry_dungeon_base.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace {

// The ground's tile layers, drawn before anything stands on them.
constexpr u8 kGroundLayers = 5;

// Rounds towards minus infinity, where plain division rounds towards zero: with d = 8, -1 gives
// -((1 + 7) / 8) = -1 and not 0. Blocks left of or above pixel 0 thus keep their full size. d must
// be positive.
s32 FloorDiv(s32 v, s32 d) { return v >= 0 ? v / d : -((-v + d - 1) / d); }

// A whole number within a thousandth, or false.
bool Whole(f32 v, s32& out) {
    const f32 r = std::round(v);
    // The negated comparison also refuses NaN, and the limit of a million keeps the conversion to
    // s32 in range.
    if (!(std::fabs(v - r) < 1e-3f) || std::fabs(r) > 1e6f) return false;
    out = s32(r);
    return true;
}

}  // namespace

// The cell bounds are inclusive and must lie within the grid. Build's cover pass and VertexHash
// both walk the pieces through here, so they agree on which ones count: those with the main render
// flag whose StillQuads is not null.
void KryGroundCache::ForEachStillPiece(KryDungeonBase& d, const s32* cells, const StillPieceFn& piece) {
    for (s32 y = cells[1]; y <= cells[3]; ++y)
        for (s32 x = cells[0]; x <= cells[2]; ++x)
            for (KryDungObj* o = d.m_Cells[x][y].m_Head; o; o = o->m_Next) {
                const Vek::Texture* texture = nullptr;
                if (!(o->m_Flags & kDungObjRenderMain)) continue;
                if (const std::vector<Vek::BasicVertex>* vs = o->StillQuads(texture)) piece(o, *vs, texture);
            }
}

// Target pixels per screen unit along one axis. An empty projection gives 0, which MakeKey refuses
// before UnitAt can divide by it.
f32 KryGroundCache::ScaleOf(const Key::View& k, bool x) {
    const s32 units = x ? k.m_Projection[2] - k.m_Projection[0] : k.m_Projection[3] - k.m_Projection[1];
    const s32 pixels = x ? k.m_Viewport[2] - k.m_Viewport[0] : k.m_Viewport[3] - k.m_Viewport[1];
    return units > 0 ? f32(pixels) / f32(units) : 0.0f;
}

// The inverse mapping, from pixel to screen unit. With a viewport of 0 to 800 over a projection of
// 0 to 400 the scale is 2, so pixel 100 is unit 50, while pixel 101 is 50.5 and fails the
// whole-unit test.
f32 KryGroundCache::UnitAt(const Key::View& k, s32 px, bool x) {
    return f32(px - k.m_Viewport[x ? 0 : 1]) / ScaleOf(k, x) + f32(k.m_Projection[x ? 0 : 1]);
}

// The grid is anchored at pixel 0 and not at the rectangle's corner, so its outer blocks may reach
// past the rectangle; Rects trims them. Right and bottom are exclusive, hence the - 1: with blocks
// of 8, pixels 5 to 20 take columns 0 to 2. An empty rectangle gives no blocks.
void KryBlockCover::Reset(s32 left, s32 top, s32 right, s32 bottom) {
    m_Left = left, m_Top = top, m_Right = std::max(left, right), m_Bottom = std::max(top, bottom);
    m_Col0 = FloorDiv(m_Left, kBlock);
    m_Row0 = FloorDiv(m_Top, kBand);
    m_Cols = m_Right > m_Left ? FloorDiv(m_Right - 1, kBlock) - m_Col0 + 1 : 0;
    m_Rows = m_Bottom > m_Top ? FloorDiv(m_Bottom - 1, kBand) - m_Row0 + 1 : 0;
    m_Marks.assign(size_t(m_Cols) * size_t(m_Rows), 0);
}

void KryBlockCover::AddAll() { std::fill(m_Marks.begin(), m_Marks.end(), u8(1)); }

// Marks each block that the polygon, widened by the margin, may touch. It works band by band, so a
// slanted shape marks only its own span in each band and not its whole bounding box. Marks only
// accumulate until the next Reset.
void KryBlockCover::AddConvex(const f32* xs, const f32* ys, u32 count, f32 margin) {
    if (count == 0 || count > kMaxPoints || m_Cols == 0 || m_Rows == 0) return;
    f32 top = ys[0], bottom = ys[0];
    for (u32 i = 0; i < count; ++i) {
        if (!std::isfinite(xs[i]) || !std::isfinite(ys[i])) return;
        top = std::min(top, ys[i]), bottom = std::max(bottom, ys[i]);
    }
    const f32 gridTop = f32(m_Row0 * kBand), gridBottom = f32((m_Row0 + m_Rows) * kBand);
    if (bottom + margin < gridTop || top - margin >= gridBottom) return;
    // The extent is limited to the grid before the conversion to s32, so a polygon reaching far
    // outside still gives valid band numbers.
    const s32 r0 = std::max(0, s32(std::floor((std::max(top - margin, gridTop) - gridTop) / kBand)));
    const s32 r1 = std::min(m_Rows - 1, s32(std::floor((std::min(bottom + margin, gridBottom - 1) - gridTop) / kBand)));
    struct Point {
        f32 m_X, m_Y;
    };
    for (s32 r = r0; r <= r1; ++r) {
        // The polygon's extent across the band's rows of pixels, widened by
        // the margin.
        const f32 b0 = gridTop + f32(r * kBand) - margin, b1 = gridTop + f32((r + 1) * kBand) + margin;
        Vek::ConvexPolygon<Point, kMaxPoints + 2> band;
        for (u32 i = 0; i < count; ++i) band.Add({xs[i], ys[i]});
        const auto split = [](const Point& a, const Point& b, f32 t) {
            return Point{a.m_X + (b.m_X - a.m_X) * t, a.m_Y + (b.m_Y - a.m_Y) * t};
        };
        // Cutting a convex polygon by a half plane adds at most one corner, so the two cuts fit in
        // the two spare places of the array.
        Vek::ClipConvex(band, [b0](const Point& p) { return b0 - p.m_Y; }, split);
        Vek::ClipConvex(band, [b1](const Point& p) { return p.m_Y - b1; }, split);
        f32 lo = INFINITY, hi = -INFINITY;
        for (u32 i = 0; i < band.m_Count; ++i) lo = std::min(lo, band.m_P[i].m_X), hi = std::max(hi, band.m_P[i].m_X);
        // When no corner is left in the band, lo stays at plus infinity and hi at minus infinity.
        if (!(lo <= hi)) continue;
        const f32 gridLeft = f32(m_Col0 * kBlock);
        lo = (lo - margin - gridLeft) / kBlock, hi = (hi + margin - gridLeft) / kBlock;
        if (hi < 0 || lo >= f32(m_Cols)) continue;
        const s32 c0 = std::max(0, s32(std::floor(lo))), c1 = std::min(m_Cols - 1, s32(std::floor(hi)));
        if (c0 <= c1) std::fill_n(m_Marks.begin() + ptrdiff_t(size_t(r) * size_t(m_Cols) + size_t(c0)), c1 - c0 + 1, u8(1));
    }
}

// Turns the marks into rectangles that do not overlap. A run of marked columns extends the
// rectangle above it only if both its ends match: columns 2 to 4 marked in two bands give one
// rectangle, and columns 2 to 5 in the third band start another.
void KryBlockCover::Rects(std::vector<Vek::ScreenRect>& out) const {
    out.clear();
    // The rectangle each run of the band above grew, by its first and end column.
    std::unordered_map<u64, size_t> open, next;
    for (s32 r = 0; r < m_Rows; ++r) {
        next.clear();
        const u8* row = m_Marks.data() + size_t(r) * size_t(m_Cols);
        for (s32 c = 0; c < m_Cols;) {
            if (!row[c]) {
                ++c;
                continue;
            }
            const s32 first = c;
            while (c < m_Cols && row[c]) ++c;
            // The end column c is exclusive; both columns fit in 32 bits, so no two different runs
            // share a key.
            const u64 runKey = (u64(u32(first)) << 32) | u32(c);
            const s32 bottom = std::min(m_Bottom, (m_Row0 + r + 1) * kBand);
            auto it = open.find(runKey);
            if (it != open.end()) {
                out[it->second].m_Bottom = bottom;
                next[runKey] = it->second;
            } else {
                next[runKey] = out.size();
                out.push_back({std::max(m_Left, (m_Col0 + first) * kBlock), std::max(m_Top, (m_Row0 + r) * kBand),
                               std::min(m_Right, (m_Col0 + c) * kBlock), bottom});
            }
        }
        // Only the runs of the band just read can grow further. A gap of one band therefore ends a
        // rectangle, even if the same columns are marked again below.
        open.swap(next);
    }
}

// Describes what the ground's picture depends on apart from its pieces. False means that this view
// cannot be cached, and the caller must then not use the key, which may be half filled.
bool KryGroundCache::MakeKey(KryDungeonBase& d, Key& key) const {
    // Lava moves every frame.
    if (d.m_BackgroundMode == 1 && d.m_BackgroundTexture) return false;
    Key::View& view = key.m_View;
    const GfxMatrix transform = Vek::Graphics::GetTransform();
    std::memcpy(view.m_Transform, transform.m, sizeof view.m_Transform);
    // The translation is taken out of the view and kept apart, so that a scrolled view still
    // compares equal and PixelsMoved can judge the distance alone.
    key.m_Offset[0] = view.m_Transform[12], key.m_Offset[1] = view.m_Transform[13];
    view.m_Transform[12] = view.m_Transform[13] = 0;
    if (!std::isfinite(key.m_Offset[0]) || !std::isfinite(key.m_Offset[1])) return false;
    const Vek::ScreenRect p = Vek::Graphics::GetScreenProjection(), v = Vek::Graphics::GetViewport();
    const s32 projection[4] = {p.m_Left, p.m_Top, p.m_Right, p.m_Bottom}, viewport[4] = {v.m_Left, v.m_Top, v.m_Right, v.m_Bottom};
    std::memcpy(view.m_Projection, projection, sizeof projection);
    std::memcpy(view.m_Viewport, viewport, sizeof viewport);
    // The view in the target's pixels, widened to whole cells within the
    // viewport; its corners must fall on whole screen units, so that the
    // cache's pixels are the target's.
    for (u32 i = 0; i < 4; ++i) {
        const bool x = i % 2 == 0;
        const f32 scale = ScaleOf(view, x);
        if (!(scale > 0)) return false;
        const f32 px = (d.m_ViewRect[i] - f32(projection[x ? 0 : 1])) * scale + f32(viewport[x ? 0 : 1]);
        if (!std::isfinite(px) || std::fabs(px) > 1e6f) return false;
        const s32 b = x ? KryBlockCover::kBlock : KryBlockCover::kBand;
        // Left and top round down and right and bottom round up to whole blocks. With blocks of 8,
        // a left edge at -3.2 becomes -8 and is then clamped to the viewport, and a right edge at
        // 17.5 becomes 24.
        const s32 whole = i < 2 ? FloorDiv(s32(std::floor(px)), b) * b : FloorDiv(s32(std::ceil(px)) + b - 1, b) * b;
        view.m_Pixels[i] = std::clamp(whole, viewport[x ? 0 : 1], viewport[x ? 2 : 3]);
        if (!Whole(UnitAt(view, view.m_Pixels[i], x), view.m_Units[i])) return false;
    }
    if (view.m_Pixels[0] >= view.m_Pixels[2] || view.m_Pixels[1] >= view.m_Pixels[3]) return false;
    for (u8 layer = 0; layer < kGroundLayers; ++layer) {
        const Vek::Texture* t = d.m_LayerTextures[layer].Get();
        // Comparing the device texture and not the wrapper makes a newly created texture count as
        // a changed view.
        view.m_Textures[layer] = t ? static_cast<const void*>(t->GetDeviceTexture()) : nullptr;
        if (d.m_LayerEnabled[layer]) view.m_Flags |= 1u << layer;
    }
    Vek::Texture* background = d.m_BackgroundTexture.Get();
    view.m_Textures[kGroundLayers] = background ? static_cast<const void*>(background->GetDeviceTexture()) : nullptr;
    // The low bits hold the enabled layers, so the mode starts at bit 8 to stay clear of them.
    view.m_Flags |= u32(d.m_BackgroundMode) << 8;
    return true;
}

bool KryGroundCache::PixelsMoved(const Key::View& k, const f32* from, const f32* to, s32* moved) {
    for (u32 i = 0; i < 2; ++i)
        if (!Whole((to[i] - from[i]) * ScaleOf(k, i == 0), moved[i])) return false;
    return true;
}

// The value depends on the order of the walk and on device texture addresses, so it is meaningful
// only when compared with another one of the same run over the same cells.
u64 KryGroundCache::VertexHash(KryDungeonBase& d, const s32* cells) const {
    u64 h = 0x243F6A8885A308D3ull;
    const auto mix = [&h](u64 w) {
        h = (h ^ w) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
    };
    const auto vertices = [&mix](const std::vector<Vek::BasicVertex>& vs) {
        // The length goes in first, so that quads passing from one list to the next change the
        // hash even when the bytes follow in the same order.
        mix(vs.size());
        const u8* bytes = reinterpret_cast<const u8*>(vs.data());
        for (size_t i = 0; i + 8 <= vs.size() * sizeof(Vek::BasicVertex); i += 8) {
            u64 w;
            std::memcpy(&w, bytes + i, 8);
            mix(w);
        }
    };
    for (s32 y = cells[1]; y <= cells[3]; ++y)
        for (s32 x = cells[0]; x <= cells[2]; ++x)
            for (u8 layer = 0; layer < kGroundLayers; ++layer) vertices(d.Cell(u32(x), u32(y)).m_Layers[layer]);
    ForEachStillPiece(d, cells, [&](KryDungObj*, const std::vector<Vek::BasicVertex>& vs, const Vek::Texture* texture) {
        vertices(vs);
        mix(u64(reinterpret_cast<uintptr_t>(texture ? texture->GetDeviceTexture() : nullptr)));
    });
    mix(d.GroundFootprintsHash(cells, m_BuildNumber));
    return h;
}

// Draws the ground for the view in m_Last, which must be set beforehand. On false the target could
// not be begun, and m_Held and m_Built stay as they were.
bool KryGroundCache::Build(KryDungeonBase& d, const s32* cells, DrawFn draw) {
    const Key::View& k = m_Last.m_View;
    const f32 sx = ScaleOf(k, true), sy = ScaleOf(k, false);
    // The view and the margin round it, on whole screen units, and the
    // cells under them: those the level asked for and as many more as the
    // margin reaches, as far as the margin's world units make them.
    Built b;
    std::memcpy(b.m_Offset, m_Last.m_Offset, sizeof b.m_Offset);
    s32 units[4];
    bool margin = true;
    for (u32 i = 0; i < 4 && margin; ++i) {
        const bool x = i % 2 == 0;
        b.m_Pixels[i] = k.m_Pixels[i] + (i < 2 ? -kMargin : kMargin);
        margin = Whole(UnitAt(k, b.m_Pixels[i], x), units[i]);
    }
    const f32 zx = std::fabs(k.m_Transform[0]), zy = std::fabs(k.m_Transform[5]);
    // The margin in cells: pixels are divided by the scale and the zoom to get world units, then
    // by the cell size. A reach of 1.2 asks for 2 more cells on each side. A zoom of zero makes
    // this infinite or NaN, and the test below then drops the margin.
    const f32 reach[2] = {f32(kMargin) / (sx * zx) / kKryCellSize, f32(kMargin) / (sy * zy) * d.m_VerticalScale / kKryCellSize};
    s32 more[2] = {0, 0};
    for (u32 i = 0; i < 2 && margin; ++i) {
        margin = std::isfinite(reach[i]) && reach[i] >= 0 && reach[i] <= 16;
        if (margin) more[i] = s32(std::ceil(reach[i]));
    }
    // Without a margin of whole units the target holds the view alone.
    if (!margin) {
        std::memcpy(b.m_Pixels, k.m_Pixels, sizeof b.m_Pixels);
        std::memcpy(units, k.m_Units, sizeof units);
        more[0] = more[1] = 0;
    }
    const s32 last[2] = {s32(d.m_GridWidth) - 1, s32(d.m_GridHeight) - 1};
    // The wider range may pass the edge of the grid, and the cells are used as indexes later, so
    // it is clamped here.
    for (u32 i = 0; i < 4; ++i)
        b.m_Cells[i] = std::clamp(i < 2 ? cells[i] - more[i % 2] : cells[i] + more[i % 2], 0, last[i % 2]);

    const s32 w = b.m_Pixels[2] - b.m_Pixels[0], h = b.m_Pixels[3] - b.m_Pixels[1];
    // Read before the target is begun, so that the ground is drawn in it under the level's own
    // transform; the cover pass below uses the same matrix.
    const GfxMatrix transform = Vek::Graphics::GetTransform();
    {
        // The level's clip holds the view; the margin is drawn too.
        const Vek::Graphics::SavedClip clip;
        Vek::Graphics::SetClipRect(nullptr);
        if (!m_Target.BeginRender(w, h, Vek::ScreenRect{units[0], units[1], units[2], units[3]}, true)) return false;
        m_Target.ClearWhole(0xff000000u);
        Vek::Graphics::SetTransform(transform);
        // What the last build held is drawn anew.
        if (++m_BuildNumber == 0) m_BuildNumber = 1;
        // Emptied before the draw and read by the cover pass after it, so quads added while
        // m_Building is set also count towards the area to copy.
        m_Covered.clear();
        m_Building = true;
        draw(b.m_Cells[0], b.m_Cells[1], b.m_Cells[2], b.m_Cells[3]);
        m_Building = false;
        m_Target.EndRender();
    }

    // The cells of the screen the ground's pieces touch.
    m_Cover.Reset(b.m_Pixels[0], b.m_Pixels[1], b.m_Pixels[2], b.m_Pixels[3]);
    if (d.m_BackgroundTexture && d.m_BackgroundMode == 0) {
        // A background of this mode counts as filling the whole target, so the single pieces need
        // no test.
        m_Cover.AddAll();
    } else {
        const auto& m = transform.m;
        // Takes quads of four vertices through the transform into target pixels, the space in
        // which m_Cover was reset.
        const auto cover = [&](const std::vector<Vek::BasicVertex>& vs) {
            for (size_t q = 0; q + 4 <= vs.size(); q += 4) {
                f32 xs[4], ys[4];
                for (u32 i = 0; i < 4; ++i) {
                    const Vek::BasicVertex& p = vs[q + i];
                    xs[i] = (p.m_X * m[0][0] + p.m_Y * m[1][0] + m[3][0] - f32(k.m_Projection[0])) * sx +
                            f32(k.m_Viewport[0]);
                    ys[i] = (p.m_X * m[0][1] + p.m_Y * m[1][1] + m[3][1] - f32(k.m_Projection[1])) * sy +
                            f32(k.m_Viewport[1]);
                }
                // A pixel and a half covers where the device puts pixel
                // centres and the rounding of its edges.
                m_Cover.AddConvex(xs, ys, 4, 1.5f);
            }
        };
        for (s32 y = b.m_Cells[1]; y <= b.m_Cells[3]; ++y)
            for (s32 x = b.m_Cells[0]; x <= b.m_Cells[2]; ++x)
                for (u8 layer = 0; layer < kGroundLayers; ++layer)
                    if (d.m_LayerEnabled[layer]) cover(d.Cell(u32(x), u32(y)).m_Layers[layer]);
        // The walls stand past the floor's edges.
        ForEachStillPiece(d, b.m_Cells,
                          [&](KryDungObj*, const std::vector<Vek::BasicVertex>& vs, const Vek::Texture*) { cover(vs); });
        cover(m_Covered);
    }
    m_Cover.Rects(m_Rects);
    // Taken after m_BuildNumber was raised, because the later comparisons in RenderWith hash with
    // that same number.
    b.m_Hash = VertexHash(d, b.m_Cells);
    m_Built = b;
    m_Held = true;
    m_HeldMade = m_Target.Made();
    ++m_Builds;
    return true;
}

// Subtracting the movement takes the present view back to where the target was drawn. If the
// target holds pixels -64 to 864 and the view is 0 to 800, a move of 50 needs -50 to 750 and fits;
// a move of 70 needs -70 and does not. The cells asked for must lie within the built ones as well.
bool KryGroundCache::Covers(const s32* moved, const s32* cells) const {
    const s32* p = m_Last.m_View.m_Pixels;
    const s32* b = m_Built.m_Pixels;
    const s32* c = m_Built.m_Cells;
    return p[0] - moved[0] >= b[0] && p[1] - moved[1] >= b[1] && p[2] - moved[0] <= b[2] && p[3] - moved[1] <= b[3] &&
           cells[0] >= c[0] && cells[1] >= c[1] && cells[2] <= c[2] && cells[3] <= c[3];
}

void KryGroundCache::Copy(const s32* moved) {
    const Key::View& k = m_Last.m_View;
    const auto ux = [&](s32 px) { return UnitAt(k, px, true); };
    const auto uy = [&](s32 py) { return UnitAt(k, py, false); };
    const f32 tw = f32(std::max(1u, m_Target.GetTextureWidth())), th = f32(std::max(1u, m_Target.GetTextureHeight()));
    const s32* b = m_Built.m_Pixels;
    const GfxMatrix saved = Vek::Graphics::GetTransform();
    const u32 blend = Vek::Graphics::GetBlendMode();
    const bool linear = Vek::Graphics::GetTextureFiltering();
    // The corners are already in screen units, so the level's transform must not apply again. It
    // is put back at the end together with the blend mode and the filtering.
    Vek::Graphics::ResetTransform();
    Vek::Graphics::SetBlendMode(1);
    // Texel for pixel.
    Vek::Graphics::SetTextureFiltering(false);
    Vek::Graphics::SetTexture(m_Target.GetTexture());
    for (const Vek::ScreenRect& r : m_Rects) {
        // The rectangle where it lies now, within the view.
        const s32 l = std::max(r.m_Left + moved[0], k.m_Pixels[0]), t = std::max(r.m_Top + moved[1], k.m_Pixels[1]);
        const s32 rr = std::min(r.m_Right + moved[0], k.m_Pixels[2]), bb = std::min(r.m_Bottom + moved[1], k.m_Pixels[3]);
        if (l >= rr || t >= bb) continue;
        // Texture coordinates undo the movement and the target's origin: with the target starting
        // at -64 and a move of 10, screen pixel 0 reads texel 0 - 10 + 64 = 54.
        Vek::Graphics::DrawRect(ux(l), uy(t), ux(rr), uy(bb), 0, 0xffffffffu, f32(l - moved[0] - b[0]) / tw,
                                f32(t - moved[1] - b[1]) / th, f32(rr - moved[0] - b[0]) / tw,
                                f32(bb - moved[1] - b[1]) / th);
    }
    Vek::Graphics::SetTexture(nullptr);
    Vek::Graphics::SetTextureFiltering(linear);
    Vek::Graphics::SetBlendMode(blend);
    Vek::Graphics::SetTransform(saved);
    ++m_Copies;
    // A copy counts as use, so the target is freed only after a run of frames without one.
    m_Idle = 0;
}

// Draws the ground for the given inclusive cells, either from the target or directly through draw.
// Each call counts as one frame for the still and idle counters.
void KryGroundCache::RenderWith(KryDungeonBase& d, s32 x0, s32 y0, s32 x1, s32 y1, DrawFn draw) {
    const s32 cells[4] = {x0, y0, x1, y1};
    Key key;
    if (!MakeKey(d, key)) {
        m_HaveLast = m_Held = false;
        m_Still = 0;
    } else {
        // The view as it stood the frame before, or moved by whole pixels.
        s32 step[2];
        // m_HaveLast comes first, since m_Last is out of date after a frame whose key could not be
        // made.
        const bool same = m_HaveLast && key.m_View == m_Last.m_View &&
                          PixelsMoved(key.m_View, m_Last.m_Offset, key.m_Offset, step);
        m_Last = key;
        m_HaveLast = true;
        if (!same) {
            m_Held = false;
            m_Still = 0;
        } else if (m_Still < kStillFrames) {
            ++m_Still;
        }
    }
    if (m_HaveLast) {
        // A target made again (a lost device) holds nothing, and a change
        // to the floor's pieces shows at once.
        const Vek::RenderTarget* t = m_Target.m_Target;
        // The cheap tests stand before the hash, which walks all built cells. A change resets
        // m_Still, so a floor that keeps changing is drawn directly and not rebuilt every frame.
        if (m_Held && (!t || !t->m_Valid || m_Target.Made() != m_HeldMade || VertexHash(d, m_Built.m_Cells) != m_Built.m_Hash)) {
            m_Held = false;
            m_Still = 0;
        }
        s32 moved[2] = {0, 0};
        // A view that left what the target holds draws it again where it stands.
        if (m_Held && !(PixelsMoved(m_Last.m_View, m_Built.m_Offset, m_Last.m_Offset, moved) && Covers(moved, cells)))
            m_Held = false;
        if (!m_Held && m_Still >= kStillFrames && Build(d, cells, draw)) moved[0] = moved[1] = 0;
        if (m_Held) {
            Copy(moved);
            return;
        }
        // A target that cannot be made is tried again once the view has
        // stood still as long again.
        if (m_Still >= kStillFrames) m_Still = 0;
    }
    draw(x0, y0, x1, y1);
    // Reached only when nothing was copied. Once more than kIdleFrames such frames have passed in
    // a row, the target's memory is given back.
    if (++m_Idle > kIdleFrames && m_Target.m_Target) Free();
}

// m_Held must fall with the texture, or the next frame could take the freed picture for a usable
// one.
void KryGroundCache::Free() {
    m_Held = false;
    m_Target.FreeTexture();
}
