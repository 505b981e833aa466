// One frame of the level: the light map, then lit by it the background
// (tiled or the lava), the nine tile layers of the visible cells, the
// footprint trail and the dungeon objects in their sorted passes, the
// screen-space effects and the unfold effect; the top pass unlit. While the
// ground cache holds the ground, the walls come with it: what is drawn
// between the ground and the walls, and what stands behind a wall, has the
// walls over it drawn again within its box.

#include "engine/core/root/noise.h"
#include "engine/core/root/root.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/transforms.h"
#include "game/dungeon/dungeon_hooks.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/dungeon/lum_shared_render_target.h"

#include <algorithm>
#include <cmath>

namespace {

// The pass lists, reused every frame.
struct PassLists {
    std::vector<KryDungObj*> m_Main, m_Front, m_Ground, m_Top, m_Floor, m_Figures, m_Still;
    // Boxes in screen units: of the main pass's still pieces (kNoBox for the
    // other objects), and of what was drawn under them.
    std::vector<Vek::ClipRect> m_Boxes, m_Under;
};

PassLists& Passes() {
    static PassLists lists;
    return lists;
}

void RenderTileLayer(KryDungeonBase& d, u8 layer, s32 x0, s32 y0, s32 x1, s32 y1) {
    if (!d.m_LayerEnabled[layer]) return;
    Vek::Texture* texture = d.m_LayerTextures[layer].Get();
    Vek::Graphics::SetTexture(texture ? texture->GetDeviceTexture() : nullptr);
    for (s32 y = y0; y <= y1; ++y)
        for (s32 x = x0; x <= x1; ++x) {
            const std::vector<Vek::BasicVertex>& v = d.Cell(u32(x), u32(y)).m_Layers[layer];
            if (v.size() >= 4) Vek::Graphics::AddQuads(v.data(), u32(v.size() / 4));
        }
}

// trunc(v) kept within a range that the grid loops survive.
s32 SafeTrunc(f32 v) { return v == v ? s32(std::clamp(v, -1.0e6f, 1.0e6f)) : 0; }

// The first and one past the last 300-unit step covering lo..hi.
void LavaRange(f32 lo, f32 hi, s32& first, s32& end) {
    first = SafeTrunc(lo / 300.0f);
    if (first <= 0) --first;
    end = 1 - SafeTrunc(hi / -300.0f);
}

// The animated lava: a grid of 300-unit quads over the view whose corners
// heave with the noise and whose texture drifts with the level clock.
void RenderLava(KryDungeonBase& d) {
    const f32 z = d.GetViewZoom();
    const f32 hw = (d.m_ViewRect[2] - d.m_ViewRect[0]) / 2 / z, hh = (d.m_ViewRect[3] - d.m_ViewRect[1]) / 2 / z;
    const f32 cx = f32(d.m_CameraX), cy = f32(d.m_CameraY), vs = d.m_VerticalScale, c = d.m_LevelClock;
    s32 i0, i1, j0, j1;
    LavaRange(cx - hw, cx + hw, i0, i1);
    LavaRange(cy - hh * vs - 50.0f, cy + hh * vs + 50.0f, j0, j1);
    if (i1 <= i0 || j1 <= j0 || (i1 - i0) > 4096 || (j1 - j0) > 4096) return;
    const u32 cols = u32(i1 - i0 + 1);
    static std::vector<Vek::BasicVertex> points;
    points.resize(size_t(cols) * size_t(j1 - j0 + 1));
    for (s32 j = j0; j <= j1; ++j)
        for (s32 i = i0; i <= i1; ++i) {
            const f32 x = 300.0f * f32(i), y = 300.0f * f32(j) / vs;
            const f32 w = 10.0f * Vek::PerlinNoise3D(1.5f * c, x, y) - 100.0f * Vek::PerlinNoise3D(x, y, 0.1f * c);
            const u32 g = u32(std::clamp(SafeTrunc(w) + 200, 0, 255));
            points[size_t(j - j0) * cols + size_t(i - i0)] = {x, y + w, 0, 0xff000000u + g * 0x010101u, 0, 0};
        }
    const f32 su = -15.0f * c / 512.0f, sv = -5.0f * c / 512.0f;
    for (s32 j = j0; j < j1; ++j)
        for (s32 i = i0; i < i1; ++i) {
            const size_t at = size_t(j - j0) * cols + size_t(i - i0);
            Vek::BasicVertex q[4] = {points[at], points[at + 1], points[at + 1 + cols], points[at + cols]};
            const f32 u[4] = {su, su + 1, su + 1, su}, v[4] = {sv, sv, sv + 1, sv + 1};
            for (u32 k = 0; k < 4; ++k) {
                q[k].m_U = u[k];
                q[k].m_V = v[k];
            }
            Vek::Graphics::AddQuad(q);
        }
}

// Creatures behind walls and pillars show through them: their bodies are
// drawn again into a target of their own and laid faintly over the level.
// Where nothing stands in front, the figure lies on itself and changes
// nothing. Only the boxes the bodies cover are laid over: the target is
// transparent everywhere else.
constexpr u32 kSeeThroughColor = 0x60FFFFFFu;

struct PixelBox {
    s32 m_Left, m_Top, m_Right, m_Bottom;
};

bool Overlap(const PixelBox& a, const PixelBox& b) {
    return a.m_Left < b.m_Right && b.m_Left < a.m_Right && a.m_Top < b.m_Bottom && b.m_Top < a.m_Bottom;
}

// Joins overlapping boxes until none overlap, so that no pixel is laid over
// twice. Each box joins every kept box it reaches, growing as it does, and
// the kept ones never overlap one another: a pass over the kept boxes per
// join, not over every pair per join.
void MergeOverlapping(std::vector<PixelBox>& boxes) {
    static std::vector<PixelBox> kept;
    kept.clear();
    for (PixelBox b : boxes) {
        for (size_t j = 0; j < kept.size();) {
            if (!Overlap(b, kept[j])) {
                ++j;
                continue;
            }
            const PixelBox& k = kept[j];
            b = {std::min(b.m_Left, k.m_Left), std::min(b.m_Top, k.m_Top), std::max(b.m_Right, k.m_Right),
                 std::max(b.m_Bottom, k.m_Bottom)};
            kept[j] = kept.back();
            kept.pop_back();
            // The grown box may reach kept boxes already passed.
            j = 0;
        }
        kept.push_back(b);
    }
    boxes.swap(kept);
}

// The target's whole pixels that a box in screen units touches, within the
// target's w x h; false when none.
bool ToPixels(const Vek::ClipRect& box, const Vek::ScreenRect& view, s32 w, s32 h, PixelBox& out) {
    const f32 vw = f32(std::max(1, view.m_Right - view.m_Left)), vh = f32(std::max(1, view.m_Bottom - view.m_Top));
    const auto px = [](f32 v, s32 limit) { return s32(std::clamp(v, 0.0f, f32(limit))); };
    // A pixel of margin against rounding.
    out = {px(std::floor((box.m_Left - f32(view.m_Left)) * f32(w) / vw) - 1, w),
           px(std::floor((box.m_Top - f32(view.m_Top)) * f32(h) / vh) - 1, h),
           px(std::ceil((box.m_Right - f32(view.m_Left)) * f32(w) / vw) + 1, w),
           px(std::ceil((box.m_Bottom - f32(view.m_Top)) * f32(h) / vh) + 1, h)};
    return out.m_Left < out.m_Right && out.m_Top < out.m_Bottom;
}

void RenderSeeThrough(KryDungeonBase& d, const std::vector<KryDungObj*>& main, VekTime dt) {
    std::vector<KryDungObj*>& figures = Passes().m_Figures;
    figures.clear();
    for (KryDungObj* o : main)
        if (o->HasFigure()) figures.push_back(o);
    if (figures.empty()) return;
    // The part has the pixels of the surface the level draws to, so that
    // the bodies land on it pixel for pixel.
    const Vek::ScreenRect pixels = Vek::Graphics::GetViewport();
    const s32 w = pixels.m_Right - pixels.m_Left, h = pixels.m_Bottom - pixels.m_Top;
    if (w <= 0 || h <= 0) return;
    LumSharedRenderTargetBase& target = KryLevelTarget();
    const GfxMatrix transform = Vek::Graphics::GetTransform();
    const Vek::ScreenRect view = Vek::Graphics::GetScreenProjection();
    // The bodies are read back at their own pixels: the target needs no
    // padding to powers of two.
    const Vek::ScreenRect part = target.Part(kKrySeeThroughPart, w, h);
    if (!target.BeginRender(part, view, true)) return;
    // The part is kept clear from one pass to the next but for the boxes
    // the last pass drew bodies in: those are cleared, not the whole of it.
    // A target made anew, a part moved, or a body that drew nowhere that it
    // could tell clears the whole part.
    static std::vector<PixelBox> boxes;
    static u32 keptIn = 0;
    static Vek::ScreenRect keptAt{};
    static bool keptClear = false;
    const bool same = keptAt.m_Left == part.m_Left && keptAt.m_Top == part.m_Top &&
                      keptAt.m_Right == part.m_Right && keptAt.m_Bottom == part.m_Bottom;
    if (!keptClear || keptIn != target.Made() || !same) target.ClearRect(part, 0x00000000u);
    else
        for (const PixelBox& b : boxes)
            target.ClearRect({part.m_Left + b.m_Left, part.m_Top + b.m_Top, part.m_Left + b.m_Right,
                              part.m_Top + b.m_Bottom},
                             0x00000000u);
    keptIn = target.Made();
    keptAt = part;
    keptClear = true;
    Vek::Graphics::SetTransform(transform);
    Vek::Graphics::SetBlendMode(1);
    boxes.clear();
    for (KryDungObj* o : figures) {
        Vek::Graphics::BeginBoundsCapture();
        o->RenderFigure(dt, &d);
        Vek::ClipRect box;
        PixelBox covered;
        if (!Vek::Graphics::EndBoundsCapture(box)) keptClear = false;
        else if (ToPixels(box, view, w, h, covered)) boxes.push_back(covered);
    }
    target.EndRender();
    MergeOverlapping(boxes);
    const f32 tw = f32(std::max(1u, target.GetTextureWidth())), th = f32(std::max(1u, target.GetTextureHeight()));
    const f32 sx = f32(view.m_Right - view.m_Left) / f32(std::max(1, w));
    const f32 sy = f32(view.m_Bottom - view.m_Top) / f32(std::max(1, h));
    const f32 pu = f32(part.m_Left), pv = f32(part.m_Top);
    Vek::Graphics::ResetTransform();
    Vek::Graphics::SetTexture(target.GetTexture());
    Vek::Graphics::SetBlendMode(1);
    for (const PixelBox& b : boxes)
        Vek::Graphics::DrawRect(f32(view.m_Left) + f32(b.m_Left) * sx, f32(view.m_Top) + f32(b.m_Top) * sy,
                                f32(view.m_Left) + f32(b.m_Right) * sx, f32(view.m_Top) + f32(b.m_Bottom) * sy, 0,
                                kSeeThroughColor, (pu + f32(b.m_Left)) / tw, (pv + f32(b.m_Top)) / th,
                                (pu + f32(b.m_Right)) / tw, (pv + f32(b.m_Bottom)) / th);
    Vek::Graphics::SetTexture(nullptr);
    Vek::Graphics::SetTransform(transform);
}

bool Overlap(const Vek::ClipRect& a, const Vek::ClipRect& b) {
    return a.m_Left < b.m_Right && b.m_Left < a.m_Right && a.m_Top < b.m_Bottom && b.m_Top < a.m_Bottom;
}

// A box that overlaps nothing.
constexpr Vek::ClipRect kNoBox{INFINITY, INFINITY, -INFINITY, -INFINITY};

// The box in screen units of quads under the current transform.
Vek::ClipRect QuadsBox(const std::vector<Vek::BasicVertex>& quads) {
    const GfxMatrix m = Vek::Graphics::GetTransform();
    Vek::ClipRect b = kNoBox;
    for (const Vek::BasicVertex& v : quads) {
        const GfxVector3 p = GfxVec3TransformCoord(GfxVector3{v.m_X, v.m_Y, v.m_Z}, m);
        b = {std::min(b.m_Left, p.x), std::min(b.m_Top, p.y), std::max(b.m_Right, p.x), std::max(b.m_Bottom, p.y)};
    }
    return b;
}

// The main pass's still pieces of the cells, in their order.
void DrawStillPieces(KryDungeonBase& d, s32 x0, s32 y0, s32 x1, s32 y1, VekTime dt) {
    std::vector<KryDungObj*>& list = Passes().m_Still;
    list.clear();
    const s32 cells[4] = {x0, y0, x1, y1};
    KryGroundCache::ForEachStillPiece(
        d, cells, [&list](KryDungObj* o, const std::vector<Vek::BasicVertex>&, const Vek::Texture*) { list.push_back(o); });
    std::stable_sort(list.begin(), list.end(), &KryDungeonBase::DrawOrderLess);
    for (KryDungObj* o : list) o->Render(dt, &d);
}

// Draws again, clipped to the box and the view, the still pieces of the
// main pass from position `from` on that reach the box.
void RedrawStillPieces(KryDungeonBase& d, const std::vector<KryDungObj*>& main, size_t from,
                       const Vek::ClipRect& box, const Vek::ClipRect& view, VekTime dt) {
    const std::vector<Vek::ClipRect>& boxes = Passes().m_Boxes;
    // On whole units, and one more each side: the scissor holds every pixel
    // the box reaches into.
    const Vek::ClipRect grown{std::floor(box.m_Left) - 1, std::floor(box.m_Top) - 1, std::ceil(box.m_Right) + 1,
                              std::ceil(box.m_Bottom) + 1};
    const Vek::ClipRect within = Vek::Graphics::IntersectClip(grown, &view);
    if (!(within.m_Right > within.m_Left && within.m_Bottom > within.m_Top)) return;
    // The next object finds the state the one before left, as it does
    // without the copy.
    const u32 blend = Vek::Graphics::GetBlendMode();
    GfxTexture* bound = Vek::Graphics::GetTexture();
    bool clipped = false;
    for (size_t j = from; j < main.size(); ++j) {
        if (!Overlap(boxes[j], within)) continue;
        if (!clipped) Vek::Graphics::SetClipRect(&within);
        clipped = true;
        main[j]->Render(dt, &d);
    }
    if (!clipped) return;
    Vek::Graphics::SetClipRect(&view);
    Vek::Graphics::SetBlendMode(blend);
    Vek::Graphics::SetTexture(bound);
}

void RenderBackground(KryDungeonBase& d) {
    Vek::Texture* texture = d.m_BackgroundTexture.Get();
    if (!texture) return;
    Vek::Graphics::SetTexture(texture->GetDeviceTexture());
    if (d.m_BackgroundMode == 0)
        Vek::Graphics::DrawRectTiled(-2000.0f, -2000.0f, f32((d.m_GridWidth + 5) * 400),
                                     f32(s32(f32(d.m_GridHeight) * 400.0f / d.m_VerticalScale) + 2000), 0,
                                     0xffffffffu, f32(texture->GetWidth()), f32(texture->GetHeight()), 0, 0);
    else if (d.m_BackgroundMode == 1)
        RenderLava(d);
}

}  // namespace

bool KryDungeonBase::Render(VekTime dt) {
    SetCurrent(this);
    if (!m_Cells) {
        Vek::Graphics::FillScreen(false, 0, 0xff000000u);
        return true;
    }
    Vek::Root* root = Vek::Root::Get();
    // The unfold's picture has the pixels of the surface it is laid on.
    const Vek::ScreenRect pixels = Vek::Graphics::GetViewport();
    const bool unfold =
        m_UnfoldActive > 0 && LumSharedRenderTarget<2>::Get().BeginRender(
                                  pixels.m_Right - pixels.m_Left, pixels.m_Bottom - pixels.m_Top,
                                  Vek::ScreenRect{0, 0, root->GetScreenWidth(), root->GetScreenHeight()});
    // Black, as the screen around the tiles: where the level draws nothing
    // (past its background near the map's edges) a tile shows no colour.
    if (unfold) LumSharedRenderTarget<2>::Get().ClearWhole(0xff000000u);
    Vek::Graphics::FlushBatch();
    Vek::Graphics::SetClipRect(nullptr);
    // The screen under the level is black before anything is drawn: where
    // nothing lands (the void between walls, past the background's edges,
    // the strip under the lower bar) no earlier frame shows through. A
    // clear of the viewport does it without shading a fragment; the unfold
    // target was cleared above.
    if (!unfold) Vek::Graphics::Clear(false, 0, 0xff000000u);
    UpdateViewRect();
    const f32 z = GetViewZoom();
    const f32 hw = (m_ViewRect[2] - m_ViewRect[0]) / 2 / z, hh = (m_ViewRect[3] - m_ViewRect[1]) / 2 / z;
    // The view moves across the screen by whole pixels: its move is rounded
    // to the nearest pixel (a screen unit can be less than one), so that the
    // ground drawn once lies pixel for pixel under the view as it walks.
    f32 centre[2] = {f32(s32((m_ViewRect[0] + m_ViewRect[2]) / 2)), f32(s32((m_ViewRect[1] + m_ViewRect[3]) / 2))};
    {
        const Vek::ScreenRect p = Vek::Graphics::GetScreenProjection(), v = Vek::Graphics::GetViewport();
        const f32 move[2] = {centre[0] - z * f32(m_CameraX), centre[1] - z * f32(m_CameraY) / m_VerticalScale};
        const s32 units[2] = {p.m_Right - p.m_Left, p.m_Bottom - p.m_Top}, pixels[2] = {v.m_Right - v.m_Left, v.m_Bottom - v.m_Top};
        const s32 origin[2] = {p.m_Left, p.m_Top};
        for (u32 i = 0; i < 2; ++i) {
            if (units[i] <= 0 || pixels[i] <= 0) continue;
            const f32 scale = f32(pixels[i]) / f32(units[i]);
            const f32 at = (move[i] - f32(origin[i])) * scale;
            if (std::isfinite(at) && std::fabs(at) < 1e7f) centre[i] += (std::round(at) - at) / scale;
        }
    }
    Vek::Graphics::TranslateTransform(centre[0], centre[1]);
    Vek::Graphics::ScaleTransform(z, z);
    Vek::Graphics::TranslateTransform(-f32(m_CameraX), -f32(m_CameraY) / m_VerticalScale);
    Vek::Graphics::FlushBatch();
    // The light map first: everything up to the top pass is lit as it is
    // drawn (the see-through bodies and the unfold's tiles as they are laid
    // over, in the target they are drawn into).
    const bool lit = m_LightLayer.Render(dt, this);
    // The view rectangle is in screen units.
    const bool screenSpaceClip = Vek::Graphics::IsClipInScreenSpace();
    Vek::Graphics::SetClipInScreenSpace(true);
    const Vek::ClipRect clip{m_ViewRect[0], m_ViewRect[1], m_ViewRect[2], m_ViewRect[3]};
    Vek::Graphics::SetClipRect(&clip);

    const s32 lastX = s32(m_GridWidth) - 1, lastY = s32(m_GridHeight) - 1;
    const f32 cx = f32(m_CameraX), cy = f32(m_CameraY);
    const s32 x0 = KryClampTrunc((cx - hw - 200) / kKryCellSize, lastX);
    const s32 x1 = KryClampTrunc((cx + hw + 200) / kKryCellSize, lastX);
    const s32 y0 = KryClampTrunc((cy - hh * m_VerticalScale - 200) / kKryCellSize, lastY);
    const s32 y1 = KryClampTrunc((cy + hh * m_VerticalScale + 350) / kKryCellSize, lastY);
    KryFootprintDrawSettings& trail = m_TrailLook;
    trail = KryFootprintDrawSettings();
    trail.m_X0 = x0;
    trail.m_Y0 = y0;
    trail.m_X1 = x1;
    trail.m_Y1 = y1;
    KryTilesetColors colors;
    auto getColors = KryGetDungeonHooks().m_GetTilesetColors;
    if (m_Tileset && getColors && getColors(m_Tileset.Get(), colors)) {
        trail.m_BaseColor = colors.m_Footstep;
        trail.m_HighlightColor = colors.m_FootstepGold;
    }
    // The ground cache holds the walls too, and the prints of the trail that
    // no longer change, which lie between the two.
    const auto ground = [this, dt, &trail](s32 cx0, s32 cy0, s32 cx1, s32 cy1) {
        RenderBackground(*this);
        for (u8 layer = 0; layer <= 4; ++layer) RenderTileLayer(*this, layer, cx0, cy0, cx1, cy1);
        if (!m_GroundCache.Building()) return;
        KryFootprintDrawSettings held = trail;
        held.m_X0 = cx0;
        held.m_Y0 = cy0;
        held.m_X1 = cx1;
        held.m_Y1 = cy1;
        held.m_Ground = m_GroundCache.BuildNumber();
        held.m_IntoGround = true;
        DrawFootprints(held, dt);
        DrawStillPieces(*this, cx0, cy0, cx1, cy1, dt);
    };
    // The unfold draws into a target of its own.
    const u32 copies = m_GroundCache.Copies();
    if (unfold) ground(x0, y0, x1, y1);
    else m_GroundCache.Render(*this, x0, y0, x1, y1, ground);
    const bool stillCopied = !unfold && m_GroundCache.Copies() != copies;

    PassLists& p = Passes();
    p.m_Main.clear();
    p.m_Front.clear();
    p.m_Ground.clear();
    p.m_Top.clear();
    p.m_Floor.clear();
    for (s32 y = y0; y <= y1; ++y)
        for (s32 x = x0; x <= x1; ++x)
            for (KryDungObj* o = m_Cells[x][y].m_Head; o; o = o->m_Next) {
                if (o->m_Flags & kDungObjRenderMain) p.m_Main.push_back(o);
                if (o->m_Flags & kDungObjRenderFront) p.m_Front.push_back(o);
                if (o->m_Flags & kDungObjRenderGround) p.m_Ground.push_back(o);
                if (o->m_Flags & kDungObjRenderTop) p.m_Top.push_back(o);
                if (o->m_Flags & kDungObjRenderFloor) p.m_Floor.push_back(o);
            }
    for (std::vector<KryDungObj*>* list : {&p.m_Main, &p.m_Front, &p.m_Ground, &p.m_Top})
        std::stable_sort(list->begin(), list->end(), &DrawOrderLess);
    // With the walls copied with the ground, what is drawn between the
    // ground and them is drawn over them, and they again over it: the boxes
    // of what was drawn, and of each wall.
    p.m_Boxes.assign(p.m_Main.size(), kNoBox);
    p.m_Under.clear();
    if (stillCopied)
        for (size_t i = 0; i < p.m_Main.size(); ++i) {
            const Vek::Texture* texture = nullptr;
            if (const std::vector<Vek::BasicVertex>* quads = p.m_Main[i]->StillQuads(texture))
                p.m_Boxes[i] = QuadsBox(*quads);
        }
    const auto under = [&p, stillCopied](auto&& draw) {
        if (!stillCopied) return draw();
        Vek::Graphics::BeginBoundsCapture();
        draw();
        Vek::ClipRect box;
        if (Vek::Graphics::EndBoundsCapture(box)) p.m_Under.push_back(box);
    };

    trail.m_Ground = stillCopied ? m_GroundCache.BuildNumber() : 0;
    under([&] { m_FootprintsDrawn = DrawFootprints(trail, dt); });

    // An object removed while it draws stays alive in the deferred-release
    // list until the next update ends.
    auto pass = [this, dt](const std::vector<KryDungObj*>& list, bool reverse,
                           void (KryDungObj::*draw)(VekTime, KryDungeonBase*)) {
        if (reverse)
            for (auto it = list.rbegin(); it != list.rend(); ++it) ((*it)->*draw)(dt, this);
        else
            for (KryDungObj* o : list) (o->*draw)(dt, this);
    };
    for (auto it = p.m_Floor.rbegin(); it != p.m_Floor.rend(); ++it) under([&] { (*it)->RenderFloor(dt, this); });
    for (u8 layer = 5; layer <= 8; ++layer) under([&] { RenderTileLayer(*this, layer, x0, y0, x1, y1); });
    under([&] { RenderOverlayPass(1); });
    for (KryDungObj* o : p.m_Ground) under([&] { o->RenderGround(dt, this); });
    under([&] { RenderOverlayPass(2); });
    if (!stillCopied) {
        pass(p.m_Main, false, &KryDungObj::Render);
    } else {
        for (const Vek::ClipRect& box : p.m_Under) RedrawStillPieces(*this, p.m_Main, 0, box, clip, dt);
        // The other objects of the main pass, each with the walls in front
        // of it drawn again over it.
        for (size_t i = 0; i < p.m_Main.size(); ++i) {
            const Vek::Texture* texture = nullptr;
            if (const std::vector<Vek::BasicVertex>* quads = p.m_Main[i]->StillQuads(texture)) {
                // The state a wall leaves.
                if (quads->size() >= 4) {
                    Vek::Graphics::SetBlendMode(Vek::Graphics::kBlendAlpha);
                    Vek::Graphics::SetTexture(texture ? texture->GetDeviceTexture() : nullptr);
                }
                continue;
            }
            Vek::Graphics::BeginBoundsCapture();
            p.m_Main[i]->Render(dt, this);
            Vek::ClipRect box;
            if (Vek::Graphics::EndBoundsCapture(box)) RedrawStillPieces(*this, p.m_Main, i + 1, box, clip, dt);
        }
    }
    RenderTileLayer(*this, kKryLayerWallsFrontSort, x0, y0, x1, y1);
    pass(p.m_Front, false, &KryDungObj::RenderFront);
    RenderSeeThrough(*this, p.m_Main, dt);

    const GfxMatrix saved = Vek::Graphics::GetTransform();
    Vek::Graphics::ResetTransform();
    {
        std::vector<Vek::RefPtr<Vek::EffectInstObj>> effects(m_Effects.begin(), m_Effects.end());
        for (const Vek::RefPtr<Vek::EffectInstObj>& e : effects) e->Render(dt);
    }
    Vek::Graphics::SetTransform(saved);
    if (unfold) {
        RenderUnfold();
        Vek::Graphics::SetTransform(saved);
    }
    // The top pass is unlit and, past a light map, not clipped to the view.
    Vek::Graphics::ClearSceneLight();
    if (lit) Vek::Graphics::SetClipRect(nullptr);
    pass(p.m_Top, false, &KryDungObj::RenderTop);

    Vek::Graphics::FlushBatch();
    Vek::Graphics::SetClipRect(nullptr);
    Vek::Graphics::SetClipInScreenSpace(screenSpaceClip);
    Vek::Graphics::ResetTransform();
    return true;
}
