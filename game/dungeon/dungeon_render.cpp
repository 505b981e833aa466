// One frame of the level: the background, the nine tile layers of the
// visible cells, the footprint trail and the dungeon objects in their
// sorted passes, then the screen-space effects.

#include "engine/graphics/batch.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/transforms.h"
#include "game/dungeon/dungeon_hooks.h"
#include "game/dungeon/kry_dungeon_base.h"

#include <algorithm>
#include <cmath>

namespace {

// The pass lists, reused every frame.
struct PassLists {
    std::vector<KryDungObj*> m_Main, m_Front, m_Ground, m_Top, m_Floor;
};

PassLists& Passes() {
    static PassLists lists;
    return lists;
}

s32 TruncIndex(f32 v, s32 last) {
    if (!(v >= 0)) return 0;
    if (v >= f32(last)) return last;
    return s32(v);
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

void RenderBackground(KryDungeonBase& d) {
    Vek::Texture* texture = d.m_BackgroundTexture.Get();
    if (!texture) {
        Vek::Graphics::FillScreen(false, 0, 0xff000000u);
        return;
    }
    Vek::Graphics::SetTexture(texture->GetDeviceTexture());
    if (d.m_BackgroundMode == 0)
        Vek::Graphics::DrawRectTiled(-2000.0f, -2000.0f, f32((d.m_GridWidth + 5) * 400),
                                     f32(s32(f32(d.m_GridHeight) * 400.0f / d.m_VerticalScale) + 2000), 0,
                                     0xffffffffu, f32(texture->GetWidth()), f32(texture->GetHeight()), 0, 0);
}

}  // namespace

bool KryDungeonBase::Render(VekTime dt) {
    SetCurrent(this);
    if (!m_Cells) {
        Vek::Graphics::FillScreen(false, 0, 0xff000000u);
        return true;
    }
    Vek::Graphics::FlushBatch();
    Vek::Graphics::SetClipRect(nullptr);
    UpdateViewRect();
    const f32 z = GetViewZoom();
    const f32 hw = (m_ViewRect[2] - m_ViewRect[0]) / 2 / z, hh = (m_ViewRect[3] - m_ViewRect[1]) / 2 / z;
    Vek::Graphics::TranslateTransform(f32(s32((m_ViewRect[0] + m_ViewRect[2]) / 2)),
                                      f32(s32((m_ViewRect[1] + m_ViewRect[3]) / 2)));
    Vek::Graphics::ScaleTransform(z, z);
    Vek::Graphics::TranslateTransform(-f32(m_CameraX), -f32(m_CameraY) / m_VerticalScale);
    Vek::Graphics::FlushBatch();
    // The view rectangle is in screen units.
    const bool screenSpaceClip = Vek::Graphics::IsClipInScreenSpace();
    Vek::Graphics::SetClipInScreenSpace(true);
    const Vek::ClipRect clip{m_ViewRect[0], m_ViewRect[1], m_ViewRect[2], m_ViewRect[3]};
    Vek::Graphics::SetClipRect(&clip);
    RenderBackground(*this);

    const s32 lastX = s32(m_GridWidth) - 1, lastY = s32(m_GridHeight) - 1;
    const f32 cx = f32(m_CameraX), cy = f32(m_CameraY);
    const s32 x0 = TruncIndex((cx - hw - 200) / kKryCellSize, lastX);
    const s32 x1 = TruncIndex((cx + hw + 200) / kKryCellSize, lastX);
    const s32 y0 = TruncIndex((cy - hh * m_VerticalScale - 200) / kKryCellSize, lastY);
    const s32 y1 = TruncIndex((cy + hh * m_VerticalScale + 350) / kKryCellSize, lastY);
    for (u8 layer = 0; layer <= 4; ++layer) RenderTileLayer(*this, layer, x0, y0, x1, y1);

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

    KryFootprintDrawSettings trail;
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
    DrawFootprints(trail, dt);

    // An object removed while it draws stays alive in the deferred-release
    // list until the next update ends.
    auto pass = [this, dt](const std::vector<KryDungObj*>& list, bool reverse,
                           void (KryDungObj::*draw)(VekTime, KryDungeonBase*)) {
        if (reverse)
            for (auto it = list.rbegin(); it != list.rend(); ++it) ((*it)->*draw)(dt, this);
        else
            for (KryDungObj* o : list) (o->*draw)(dt, this);
    };
    pass(p.m_Floor, true, &KryDungObj::RenderFloor);
    for (u8 layer = 5; layer <= 8; ++layer) RenderTileLayer(*this, layer, x0, y0, x1, y1);
    RenderOverlayPass(1);
    pass(p.m_Ground, false, &KryDungObj::RenderGround);
    RenderOverlayPass(2);
    pass(p.m_Main, false, &KryDungObj::Render);
    RenderTileLayer(*this, kKryLayerWallsFrontSort, x0, y0, x1, y1);
    pass(p.m_Front, false, &KryDungObj::RenderFront);

    const GfxMatrix saved = Vek::Graphics::GetTransform();
    Vek::Graphics::ResetTransform();
    {
        std::vector<Vek::RefPtr<Vek::EffectInstObj>> effects(m_Effects.begin(), m_Effects.end());
        for (const Vek::RefPtr<Vek::EffectInstObj>& e : effects) e->Render(dt);
    }
    Vek::Graphics::SetTransform(saved);
    pass(p.m_Top, false, &KryDungObj::RenderTop);

    Vek::Graphics::FlushBatch();
    Vek::Graphics::SetClipRect(nullptr);
    Vek::Graphics::SetClipInScreenSpace(screenSpaceClip);
    Vek::Graphics::ResetTransform();
    return true;
}
