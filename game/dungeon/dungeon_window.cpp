// The active window of cells around the view, the per-frame object update,
// the search for the object under the cursor, the screen and world
// transforms, the objects that stay active at any distance and the floor disc.

#include "engine/core/root/root.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/textures/texture.h"
#include "game/dungeon/kry_dungeon_base.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// trunc(v) kept within a range that any grid index arithmetic survives.
s32 SafeTrunc(f32 v) {
    // NaN is the one value unequal to itself. The clamp comes before the cast, which is undefined
    // for values outside the integer's range, and leaves room for the offsets added later.
    if (!(v == v)) return 0;
    return s32(std::clamp(v, -1.0e9f, 1.0e9f));
}

struct ViewHalf {
    f32 m_W, m_H;
};

// Half the view's size at the current zoom: 1920 pixels give 960 at zoom 1 and 480 at zoom 2. The
// height is still in screen proportions, so callers multiply it by m_VerticalScale to get world
// units.
ViewHalf HalfView(const KryDungeonBase& d) {
    const f32 zoom = d.GetViewZoom();
    return {(d.m_ViewRect[2] - d.m_ViewRect[0]) * 0.5f / zoom, (d.m_ViewRect[3] - d.m_ViewRect[1]) * 0.5f / zoom};
}

}  // namespace

// Gives the inclusive range of cells to keep active, three cells wider than the view on each side.
// With the camera at x = 4000 and a half width of 960, columns 7 to 12 are in view and 4 to 15 are
// active.
void KryDungeonBase::ComputeActiveWindow(s32& x0, s32& x1, s32& y0, s32& y1) {
    f32 m = 0;
    // The extra margin counts only while the countdown runs; otherwise it is put back to 300,
    // ready for the next countdown.
    if (m_WindowCountdown > 0)
        m = f32(m_WindowMargin);
    else
        m_WindowMargin = 300;
    const ViewHalf half = HalfView(*this);
    const f32 cx = f32(m_CameraX), cy = f32(m_CameraY);
    x0 = SafeTrunc((cx - half.m_W - m) / kKryCellSize) - 3;
    x1 = SafeTrunc((half.m_W + cx + m) / kKryCellSize) + 3;
    y0 = SafeTrunc((cy - (half.m_H + m) * m_VerticalScale) / kKryCellSize) - 3;
    y1 = SafeTrunc(((half.m_H + m) * m_VerticalScale + cy) / kKryCellSize) + 3;
    // Keeps the upper bound at 0 or more on an empty grid, as std::clamp needs ordered bounds.
    const s32 lastX = std::max(0, s32(m_GridWidth) - 1), lastY = std::max(0, s32(m_GridHeight) - 1);
    x0 = std::clamp(x0, 0, lastX);
    x1 = std::clamp(x1, 0, lastX);
    y0 = std::clamp(y0, 0, lastY);
    y1 = std::clamp(y1, 0, lastY);
}

// Works out the new window, tells objects whose cells entered or left it, then updates a list of
// the objects inside and stamps their cells.
void KryDungeonBase::UpdateGridObjects(f32 dt) {
    if (!m_Cells) return;
    if (!(m_WindowCountdown > 0)) m_WindowMargin = 300;
    s32 n[4];
    // The window arrays hold x0, y0, x1, y1, while the out parameters come as x0, x1, y0, y1,
    // hence the crossed indices.
    ComputeActiveWindow(n[0], n[2], n[1], n[3]);
    const s32 o[4] = {m_ActiveWindow[0], m_ActiveWindow[1], m_ActiveWindow[2], m_ActiveWindow[3]};
    auto inside = [](const s32* w, s32 x, s32 y) { return x >= w[0] && x <= w[2] && y >= w[1] && y <= w[3]; };
    // Tells each object of a cell, holding them across the calls.
    std::vector<Vek::RefPtr<KryDungObj>> told;
    // The references are gathered before the first call, because OnActiveAreaChange may unlink
    // objects and so break a walk along m_Next.
    auto tell = [&](s32 x, s32 y, bool active) {
        told.clear();
        for (KryDungObj* obj = m_Cells[x][y].m_Head; obj; obj = obj->m_Next) told.emplace_back(obj);
        for (const Vek::RefPtr<KryDungObj>& obj : told) obj->OnActiveAreaChange(active, true);
    };
    // A negative right edge means there is no earlier window, so the whole new one is reported as
    // entered.
    if (o[2] < 0) {
        for (s32 y = n[1]; y <= n[3]; ++y)
            for (s32 x = n[0]; x <= n[2]; ++x) tell(x, y, true);
    } else {
        // The box around both windows holds every cell that can change. Going from columns 4..15
        // to 5..16, column 4 is told false, column 16 true, and those between hear nothing. The
        // limits guard against an old window that exceeds the grid.
        const s32 bx0 = std::min(o[0], n[0]), by0 = std::min(o[1], n[1]);
        const s32 bx1 = std::min(std::max(o[2], n[2]), s32(m_GridWidth) - 1);
        const s32 by1 = std::min(std::max(o[3], n[3]), s32(m_GridHeight) - 1);
        for (s32 y = std::max(0, by0); y <= by1; ++y)
            for (s32 x = std::max(0, bx0); x <= bx1; ++x) {
                const bool wasIn = inside(o, x, y), isIn = inside(n, x, y);
                if (wasIn && !isIn)
                    tell(x, y, false);
                else if (isIn && !wasIn)
                    tell(x, y, true);
            }
    }
    for (u32 i = 0; i < 4; ++i) m_ActiveWindow[i] = n[i];
    // The list is a snapshot, so an object that changes cells during its update is neither skipped
    // nor updated twice.
    m_UpdateList.clear();
    for (s32 y = n[1]; y <= n[3]; ++y)
        for (s32 x = n[0]; x <= n[2]; ++x)
            for (KryDungObj* obj = m_Cells[x][y].m_Head; obj; obj = obj->m_Next) m_UpdateList.push_back(obj);
    OnLevelEvent(1, n[0], n[1], n[2], n[3], dt);
    // Objects removed meanwhile stay alive in the deferred-release list.
    for (size_t i = 0; i < m_UpdateList.size(); ++i) {
        KryDungObj* obj = m_UpdateList[i];
        // A negative cell marks an object taken out of the grid since the list was made.
        if (obj->m_CellX < 0) continue;
        // The flags act separately: one replaces the speed factor by 1, the other the time step by
        // m_LastScaledDt. A plain object at factor 0.5 and dt 0.02 gets 0.01.
        const f32 f = (obj->m_Flags & kDungObjIgnoreGameSpeed) ? 1.0f : m_GameSpeedFactor;
        const f32 step = (obj->m_Flags & kDungObjPlayerStep) ? f * m_LastScaledDt : f * dt;
        obj->Update(step, this);
    }
    // Stamped after the updates, so during them a cell still shows the clock of its previous
    // active frame.
    for (s32 y = n[1]; y <= n[3]; ++y)
        for (s32 x = n[0]; x <= n[2]; ++x) m_Cells[x][y].m_ActiveStamp = m_LevelClock;
}

// Finds the object to highlight and, separately, the one a click would act on. Both are cleared
// first, so an early return leaves neither.
void KryDungeonBase::UpdateHoveredObject() {
    Vek::Root* root = Vek::Root::Get();
    const Vek::InputState& input = root->GetInput();
    const Vek::Point2D_f32 w = ScreenToWorld(f32(input.m_CursorX), f32(input.m_CursorY));
    m_Hovered.Reset();
    m_HoveredInRange.Reset();
    if (!m_Cells || !root->IsMouseInputActive() ||
        !root->IsCursorInRect(m_ViewRect[0], m_ViewRect[1], m_ViewRect[2], m_ViewRect[3]) || m_CinematicMode)
        return;
    const s32 lastX = s32(m_GridWidth) - 1, lastY = s32(m_GridHeight) - 1;
    // The range reaches 200 units to the left, right and top but 600 downwards, so that objects
    // standing below the cursor whose pictures rise over it are found too. At y = 1000 rows 2 to 4
    // are searched.
    const s32 x0 = std::clamp(SafeTrunc((w.m_X - 200) / kKryCellSize), 0, lastX);
    const s32 x1 = std::clamp(SafeTrunc((w.m_X + 200) / kKryCellSize), 0, lastX);
    const s32 y0 = std::clamp(SafeTrunc((w.m_Y - 200) / kKryCellSize), 0, lastY);
    const s32 y1 = std::clamp(SafeTrunc((w.m_Y + 600) / kKryCellSize), 0, lastY);
    m_HoverList.clear();
    for (s32 y = y0; y <= y1; ++y)
        for (s32 x = x0; x <= x1; ++x)
            for (KryDungObj* obj = m_Cells[x][y].m_Head; obj; obj = obj->m_Next)
                if ((obj->m_Flags & kDungObjHoverable) && obj->HitTest(this, w.m_X, w.m_Y, true, false))
                    m_HoverList.push_back(obj);
    if (m_HoverList.empty()) return;
    // A single box hit is accepted without the picture test.
    if (m_HoverList.size() == 1) {
        KryDungObj* obj = m_HoverList[0];
        m_Hovered.Reset(obj);
        if (IsInActivationRange(obj)) m_HoveredInRange.Reset(obj);
        return;
    }
    std::stable_sort(m_HoverList.begin(), m_HoverList.end(), &DrawOrderLess);
    // From the front: the first object whose picture holds the point is the
    // hovered one, and a click acts on it when it is in reach. What lies
    // behind it takes no click (a click on a drop out of reach never takes
    // the stairs it lies on), unless it is in reach and lets the search
    // through.
    bool pointed = false;
    for (auto it = m_HoverList.rbegin(); it != m_HoverList.rend(); ++it) {
        KryDungObj* obj = *it;
        if (!obj->HitTest(this, w.m_X, w.m_Y, false, true)) continue;
        pointed = true;
        // The hovered object stays the first one hit, while m_HoveredInRange is overwritten as the
        // search passes through. With a pick-through object in reach in front of another in reach,
        // the front one is hovered and the rear one takes the click.
        if (!m_Hovered.Get()) m_Hovered.Reset(obj);
        if (!IsInActivationRange(obj)) break;
        m_HoveredInRange.Reset(obj);
        if (!(obj->m_Flags & kDungObjPickThrough)) break;
    }
    // Within boxes only, on no picture: the front-most is hovered, and takes
    // the click in reach.
    if (!pointed) {
        KryDungObj* front = m_HoverList.back();
        m_Hovered.Reset(front);
        if (IsInActivationRange(front)) m_HoveredInRange.Reset(front);
    }
}

// Inverse of WorldToScreen; the centre of the view maps to the camera. For a view from 0 to 1920
// at zoom 1 and a camera at 4000, screen x = 480 gives 3040 + 0.25 * 1920 = 3520. The view
// rectangle must not be empty, as its size is a divisor.
Vek::Point2D_f32 KryDungeonBase::ScreenToWorld(f32 sx, f32 sy) const {
    const ViewHalf h = HalfView(*this);
    const f32 l = m_ViewRect[0], t = m_ViewRect[1], r = m_ViewRect[2], b = m_ViewRect[3];
    return {f32(m_CameraX) - h.m_W + (sx - l) / (r - l) * 2 * h.m_W,
            f32(m_CameraY) - h.m_H * m_VerticalScale + (sy - t) / (b - t) * 2 * h.m_H * m_VerticalScale};
}

Vek::Point2D_f32 KryDungeonBase::WorldToScreen(f32 wx, f32 wy) const {
    const ViewHalf h = HalfView(*this);
    const f32 l = m_ViewRect[0], t = m_ViewRect[1], r = m_ViewRect[2], b = m_ViewRect[3];
    return {(wx - (f32(m_CameraX) - h.m_W)) * (r - l) / (2 * h.m_W) + l,
            (wy - (f32(m_CameraY) - h.m_H * m_VerticalScale)) * (b - t) / (2 * h.m_H * m_VerticalScale) + t};
}

Vek::Point2D_f32 KryDungeonBase::GetMouseWorldPos() const {
    const Vek::InputState& input = Vek::Root::Get()->GetInput();
    return ScreenToWorld(f32(input.m_CursorX), f32(input.m_CursorY));
}

// The list holds weak handles, so it does not keep an object alive. Null and objects already
// listed are ignored.
void KryDungeonBase::AddForcedActiveObj(KryDungObj* obj) {
    if (!obj || IsForcedActiveObj(obj)) return;
    m_ForcedActive.emplace_back(obj);
}

void KryDungeonBase::RemoveForcedActiveObj(KryDungObj* obj) {
    for (Vek::WeakPtr<KryDungObj>& h : m_ForcedActive)
        if (obj && h.Get() == obj) {
            h.Reset();
            break;
        }
    // Sweeps out the handle just reset together with those whose objects have died, even when obj
    // is null.
    m_ForcedActive.erase(std::remove_if(m_ForcedActive.begin(), m_ForcedActive.end(),
                                        [](const Vek::WeakPtr<KryDungObj>& h) { return !h.Get(); }),
                         m_ForcedActive.end());
}

bool KryDungeonBase::IsForcedActiveObj(KryDungObj* obj) const {
    // Without this test null would match the handle of a dead object, whose Get also returns null.
    if (!obj) return false;
    for (const Vek::WeakPtr<KryDungObj>& h : m_ForcedActive)
        if (h.Get() == obj) return true;
    return false;
}

// Draws a circle on the floor as a fan of eight triangles, textured with the ellipse that fits
// inside the sprite's rectangle. Dividing by the vertical scale flattens it: at a scale of 2, a
// radius of 100 is drawn 100 wide and 50 high to each side.
void KryDungeonBase::DrawFloorDisc(f32 x, f32 y, f32 radius, u32 sprite, Vek::Color color, f32 alphaFactor) {
    if (!m_DungeonTexture) return;
    const Vek::SpriteEntry* e = m_DungeonTexture->GetSprite(sprite);
    if (!e) return;
    Vek::Graphics::SetTexture(m_DungeonTexture->GetDeviceTexture());
    const f32 cu = (e->m_LeftU + e->m_RightU) * 0.5f, cv = (e->m_TopV + e->m_BottomV) * 0.5f;
    const f32 hu = (e->m_RightU - e->m_LeftU) * 0.5f, hv = (e->m_BottomV - e->m_TopV) * 0.5f;
    const u32 argb = color.ScaleAlpha(alphaFactor).m_Value;
    const f32 sy = y / m_VerticalScale, ry = radius / m_VerticalScale;
    constexpr f32 kStep = std::numbers::pi_v<f32> / 4.0f;
    // The end angle of one triangle is computed as the start angle of the next, so their edges
    // meet without a gap.
    for (u32 i = 0; i < 8; ++i) {
        const f32 a0 = kStep * f32(i), a1 = kStep * f32(i + 1);
        Vek::BasicVertex tri[3];
        tri[0] = {x, sy, 0, argb, cu, cv};
        tri[1] = {x + std::cos(a0) * radius, sy + std::sin(a0) * ry, 0, argb, cu + std::cos(a0) * hu,
                  cv + std::sin(a0) * hv};
        tri[2] = {x + std::cos(a1) * radius, sy + std::sin(a1) * ry, 0, argb, cu + std::cos(a1) * hu,
                  cv + std::sin(a1) * hv};
        Vek::Graphics::AddTriangle(tri);
    }
}
