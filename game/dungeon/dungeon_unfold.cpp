// The unfold effect: the level's picture, drawn into a screen-size shared
// target, unfolds like paper tiles from the tile under the view centre;
// each finished tile starts its hidden neighbours, which slide out from
// under it with an overshooting ease.

#include "engine/core/root/log.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/render_state.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/dungeon/lum_shared_render_target.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Half the width and half the height of a diamond tile, so a full tile is 212 by 122 screen units.
constexpr f32 kHalfW = 106.0f, kHalfH = 61.0f;

// Odd rows sit half a tile to the right and rows lie half a tile apart, which makes the diamonds
// interlock. Tile (2, 3) has its centre at x = 424 + 106 = 530, y = 183.
void TileCentre(s32 c, s32 r, f32& x, f32& y) {
    x = 212.0f * f32(c) + ((r & 1) ? kHalfW : 0.0f);
    y = kHalfH * f32(r);
}

}  // namespace

void KryDungeonBase::SetupUnfoldEffect() {
    Vek::LogScope scope(Vek::kLogInfo, "KryDungeonBase::SetupUnfoldEffect()");
    Vek::Root* root = Vek::Root::Get();
    const f32 w = f32(root->GetScreenWidth()), h = f32(root->GetScreenHeight());
    // A screen of 1920 by 1080 gives 10 columns and 18 rows. The cap of 127 keeps column and row
    // numbers within the s8 fields of a tile.
    m_UnfoldColumns = u8(std::clamp(s32(w / 212.0f + 1.0f), 0, 127));
    m_UnfoldRows = u8(std::clamp(s32(h / 122.0f * 2.0f + 1.0f), 0, 127));
    m_UnfoldTiles.clear();
    // Indexed by column, then row. A mark is set when a tile is created, so no place is unfolded
    // twice.
    m_UnfoldMarks.assign(m_UnfoldColumns, std::vector<u8>(m_UnfoldRows, 0));
    m_UnfoldSpeed = 0.4f;
    m_UnfoldActive = 0;
    UpdateCamera(0);
    const Vek::Point2D_f32 point{(m_ViewRect[0] + m_ViewRect[2]) * 0.5f, (m_ViewRect[1] + m_ViewRect[3]) * 0.5f};
    for (s32 r = 0; r < m_UnfoldRows; ++r)
        for (s32 c = 0; c < m_UnfoldColumns; ++c) {
            f32 x, y;
            TileCentre(c, r, x, y);
            const s32 ix = s32(x), iy = s32(y);
            const Vek::Point2D_s32 diamond[4] = {{ix - 106, iy}, {ix, iy - 61}, {ix + 106, iy}, {ix, iy + 61}};
            // The first diamond that holds the view centre wins and ends the search. It becomes
            // the one tile without a hinge offset of its own set here; the others grow out of it.
            if (!Kry::PointInPolygon(point, diamond, 4)) continue;
            KryUnfoldTile first;
            first.m_X = x;
            first.m_Y = y;
            first.m_Column = s8(c);
            first.m_Row = s8(r);
            m_UnfoldTiles.push_back(first);
            m_UnfoldMarks[size_t(c)][size_t(r)] = 1;
            // Counts the tiles still unfolding. When no start tile is found it stays 0 and
            // UpdateUnfold returns at once.
            m_UnfoldActive = 1;
            return;
        }
    Vek::Log(Vek::kLogInfo, "unfolding point not found");
}

void KryDungeonBase::UpdateUnfold(VekTime dt) {
    if (m_UnfoldActive == 0) return;
    // The common speed factor climbs from 0.4 to 1 at 0.5 per unit of dt, so the ramp takes 1.2
    // units.
    m_UnfoldSpeed = std::min(1.0f, m_UnfoldSpeed + 0.5f * dt);
    const s32 cols = m_UnfoldColumns, rows = m_UnfoldRows;
    for (s32 i = s32(m_UnfoldTiles.size()) - 1; i >= 0; --i) {
        KryUnfoldTile& tile = m_UnfoldTiles[size_t(i)];
        const f32 before = tile.m_Progress;
        tile.m_Progress += tile.m_Speed * 8.0f * dt * m_UnfoldSpeed;
        // Passes only in the step where the progress crosses 1. Finished tiles stay in the list
        // because RenderUnfold still has to draw them.
        if (!(before < 1.0f && tile.m_Progress >= 1.0f)) continue;
        if (m_UnfoldActive > 0) --m_UnfoldActive;
        // A copy, since push_back may reallocate the vector and the sort moves its elements; the
        // reference must not be used after either.
        const KryUnfoldTile parent = tile;
        const s32 c = parent.m_Column, r = parent.m_Row;
        const bool odd = (r & 1) != 0;
        struct Next {
            bool m_Ok;
            s32 m_C, m_R;
            f32 m_Dx, m_Dy;
        };
        // The neighbours in the order lower left, upper right, upper left, lower right; the index
        // becomes m_HingeKind and selects the row of kHinge. On odd rows the right-hand neighbours
        // are one column on, on even rows the left-hand ones are one column back. From (2, 3) the
        // lower left is (2, 4), centred at (424, 244), which is the parent's centre plus (-106,
        // 61).
        const Next next[4] = {
            {(odd || c > 0) && r + 1 < rows, odd ? c : c - 1, r + 1, -kHalfW, kHalfH},
            {r > 0 && (!odd || c + 1 < cols), odd ? c + 1 : c, r - 1, kHalfW, -kHalfH},
            {r > 0 && (odd || c > 0), odd ? c : c - 1, r - 1, -kHalfW, -kHalfH},
            {r + 1 < rows && (!odd || c + 1 < cols), odd ? c + 1 : c, r + 1, kHalfW, kHalfH},
        };
        for (u32 kind = 0; kind < 4; ++kind) {
            const Next& n = next[kind];
            if (!n.m_Ok || n.m_C < 0 || n.m_C >= cols || m_UnfoldMarks[size_t(n.m_C)][size_t(n.m_R)]) continue;
            KryUnfoldTile t;
            t.m_X = parent.m_X + n.m_Dx;
            t.m_Y = parent.m_Y + n.m_Dy;
            // The offset from the parent is kept so that the tile can start at the parent's place
            // and slide out by this amount.
            t.m_HingeX = n.m_Dx;
            t.m_HingeY = n.m_Dy;
            t.m_Column = s8(n.m_C);
            t.m_Row = s8(n.m_R);
            t.m_HingeKind = kind;
            t.m_Speed = Vek::RandFloat(0.2f, 1.3f);
            // The start at or below zero delays the tile by a random moment, as RenderUnfold skips
            // it until its progress is positive.
            t.m_Progress = Vek::RandFloat(-0.1f, 0.0f);
            m_UnfoldMarks[size_t(n.m_C)][size_t(n.m_R)] = 1;
            m_UnfoldTiles.push_back(t);
            if (m_UnfoldActive < 255) ++m_UnfoldActive;
        }
        // Keeps the drawing order by row, so tiles lower on the screen cover those above them.
        std::stable_sort(m_UnfoldTiles.begin(), m_UnfoldTiles.end(),
                         [](const KryUnfoldTile& a, const KryUnfoldTile& b) { return a.m_Row < b.m_Row; });
    }
    if (m_UnfoldActive == 0) CleanupUnfoldEffect(true);
    // Input stays blocked while the speed ramp runs, not for the whole effect.
    if (m_UnfoldSpeed < 1.0f) Vek::Root::Get()->GetInput().BlockForFrame();
}

// Closes the shared target, blacks out the screen and draws the target's picture back as one
// shadow quad and one textured quad per visible tile.
void KryDungeonBase::RenderUnfold() {
    LumSharedRenderTargetBase& target = LumSharedRenderTarget<2>::Get();
    target.EndRender();
    Vek::Graphics::FillScreen(false, 0, 0xff000000u);
    Vek::Graphics::SetBlendMode(1);
    Vek::Root* root = Vek::Root::Get();
    const f32 w = f32(root->GetScreenWidth()), h = f32(root->GetScreenHeight());
    const Vek::ScreenRect pixels = Vek::Graphics::GetViewport();
    const f32 texW = f32(std::max(1u, target.GetTextureWidth())), texH = f32(std::max(1u, target.GetTextureHeight()));
    // The share of the texture that the viewport covers: 1920 pixels in a texture 2048 wide give
    // 0.9375.
    const f32 su = f32(pixels.m_Right - pixels.m_Left) / texW, sv = f32(pixels.m_Bottom - pixels.m_Top) / texH;
    for (const KryUnfoldTile& t : m_UnfoldTiles) {
        if (!(t.m_Progress > 0)) continue;
        const f32 m = std::min(t.m_Progress, 1.0f);
        const u32 g = u32(std::clamp(s32(255.0f * m), 0, 255));
        const u32 grey = 0xff000000u + g * 0x010101u;
        const f32 k = m - 1.0f;
        // Ease with overshoot: 0 at m = 0, about 1.088 at m = 0.5 and 1 again at m = 1. Above 1
        // the angle passes a quarter turn, so lift turns negative and the free edge rises about 7
        // units before it settles.
        const f32 e = 1.0f + k * k * (2.70158f * k + 1.70158f);
        const f32 a = e * std::numbers::pi_v<f32> / 2.0f;
        const f32 bx = t.m_X - t.m_HingeX * (1.0f - std::sin(a)), by = t.m_Y - t.m_HingeY * (1.0f - std::sin(a));
        const f32 lift = 50.0f * std::cos(a);
        // Final corners left, top, right, bottom; the far ones move.
        const Vek::Point2D_f32 fin[4] = {
            {t.m_X - kHalfW, t.m_Y}, {t.m_X, t.m_Y - kHalfH}, {t.m_X + kHalfW, t.m_Y}, {t.m_X, t.m_Y + kHalfH}};
        const Vek::Point2D_f32 far[4] = {
            {bx - kHalfW, by + lift}, {bx, by - kHalfH + lift}, {bx + kHalfW, by + lift}, {bx, by + kHalfH + lift}};
        // Which corners lie on the edge shared with the parent, for each hinge kind. Those stay at
        // their final place while the other two travel.
        static constexpr bool kHinge[4][4] = {{false, true, true, false},
                                              {true, false, false, true},
                                              {false, false, true, true},
                                              {true, true, false, false}};
        const bool* hinge = kHinge[t.m_HingeKind & 3];
        Vek::BasicVertex shadow[4], tile[4];
        for (u32 i = 0; i < 4; ++i) {
            const Vek::Point2D_f32 p = hinge[i] ? fin[i] : far[i];
            // Taken from the final corner, not the moving one, so a tile carries the same piece of
            // the picture throughout its motion.
            const f32 u = fin[i].m_X / w * su, v = fin[i].m_Y / h * sv;
            const u32 hingeShadow = t.m_HingeKind == 3 ? 0x00000000u : 0xff000000u;
            shadow[i] = {p.m_X, p.m_Y + 3.0f, 0, hinge[i] ? hingeShadow : grey, 0, 0};
            tile[i] = {p.m_X, p.m_Y, 0, hinge[i] ? ((grey & 0x00ffffffu) | (g << 24)) : grey, u, v};
        }
        Vek::Graphics::SetTexture(nullptr);
        Vek::Graphics::AddQuad(shadow);
        Vek::Graphics::SetTexture(target.GetTexture());
        Vek::Graphics::AddQuad(tile);
    }
}

void KryDungeonBase::CleanupUnfoldEffect(bool) {
    Vek::LogScope scope(Vek::kLogInfo, "KryDungeonBase::CleanupUnfoldEffect()");
    m_UnfoldTiles.clear();
    m_UnfoldMarks.clear();
    m_UnfoldActive = 0;
    // The picture of a whole view is not kept for the rest of the level:
    // the next user of the shared target makes it again.
    if (!LumSharedRenderTarget<2>::Get().IsRendering()) LumSharedRenderTarget<2>::Get().FreeTexture();
}
