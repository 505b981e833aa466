// The light map: the lights of the objects around the view, the queued
// one-frame sprites and the additive objects are drawn into a small shared
// render target, darkened by the forced-active objects' light factors, with
// the ambient colour added last; the scene drawn after it is multiplied by it.

#include "engine/core/root/easing.h"
#include "engine/core/root/noise.h"
#include "engine/core/root/root.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/transforms.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/dungeon/lum_shared_render_target.h"

#include <algorithm>
#include <cmath>

namespace {

struct LightLists {
    std::vector<std::pair<KryDungObj*, KryDungObjLight*>> m_Deferred;
    std::vector<KryDungObj*> m_Additive;
};

LightLists& Lists() {
    static LightLists lists;
    return lists;
}

}  // namespace

// The level's render targets go with it: a target kept past the level
// would keep a device texture that the launcher's round trip gives away.
KryDungeonLightLayer::~KryDungeonLightLayer() {
    KryLevelTarget().FreeTexture();
}

void KryDungeonLightLayer::DrawLight(KryDungObj* obj, KryDungObjLight* light, KryDungeonBase* dungeon, VekTime dt,
                                     Vek::Color tint) {
    light->m_Time += dt;
    if (light->m_Fade < 0) {
        light->m_Fade += 4.0f * dt;
        if (light->m_Fade >= 0) {
            light->m_Fade = 0;
            light->m_Radius = 0;
            obj->SetLight(nullptr);
            return;
        }
    } else if (light->m_Flags & 2) {
        light->m_Fade = std::max(0.0f, light->m_Fade - 2.0f * dt);
    } else {
        light->m_Fade = std::min(1.0f, light->m_Fade + 4.0f * dt);
    }
    if (light->m_Fade == 0 || light->m_Radius <= 0 || !m_LightTexture) return;
    const f32 t = light->m_Time;
    Vek::Color color = light->m_Color;
    f32 radius = light->m_Radius;
    auto scale = [](Vek::Color c, f32 f) { return c.ScaleChannels(f, f, f, f); };
    if (light->m_Flicker == 1) {
        color = scale(color, Vek::PerlinNoise3D(t, 3.33f * t, 5.33f * t) * 0.1f + 0.9f);
    } else if (light->m_Flicker == 2) {
        color = scale(color, Vek::PerlinNoise3D(t, 1.33f * t, 3.33f * t) * 0.05f + 0.95f);
        radius *= Vek::PerlinNoise3D(0.13f * t, 0.23f * t, 0.33f * t) * 0.03f + 1.0f;
    }
    color = Vek::Color::Modulate(scale(color, Vek::EaseInOutQuad(std::fabs(light->m_Fade))), tint);
    m_LightTexture->DrawSprite(obj->m_X, obj->m_Y / dungeon->m_VerticalScale, light->m_Sprite, 0, radius, radius, 0,
                               color);
}

bool KryDungeonLightLayer::Render(VekTime dt, KryDungeonBase* d) {
    // The map shares its target with other users' parts: it is drawn with
    // a texel more to the right and below, of the light past its edge, which
    // the linear filter reaches from the view's last pixels as it reached
    // the clamped edge of a target of the map's own size.
    LumSharedRenderTargetBase& target = KryLevelTarget();
    if (m_RTSizeX <= 0 || m_RTSizeY <= 0 || !d->HasGrid() ||
        !target.BeginRender(target.Part(kKryLightPart, m_RTSizeX + 1, m_RTSizeY + 1), Vek::ScreenRect{0, 0, 1024, 1024},
                            true))
        return false;
    Vek::Graphics::Clear(false, 0, 0xff000000u);
    Vek::Graphics::SetClipRect(nullptr);
    const f32 z = d->GetViewZoom();
    const f32 hw = (d->m_ViewRect[2] - d->m_ViewRect[0]) / 2 / z, hh = (d->m_ViewRect[3] - d->m_ViewRect[1]) / 2 / z;
    const f32 cx = f32(d->m_CameraX), cy = f32(d->m_CameraY), vs = d->m_VerticalScale;
    const Vek::ScreenRect world{s32(cx - hw), s32(cy / vs - hh), s32(cx + hw), s32(cy / vs + hh)};
    const f32 offset = f32(Vek::Root::Get()->GetScreenWidth()) / f32(m_RTSizeX) * 0.7f;
    Vek::Graphics::SetScreenProjection(world, offset);
    // The projection spreads the world over the map and its extra texel: the
    // transform draws the world as over the map alone.
    const f32 ox = f32(world.m_Left) + offset, oy = f32(world.m_Top) + offset;
    Vek::Graphics::ResetTransform();
    Vek::Graphics::TranslateTransform(ox, oy);
    Vek::Graphics::ScaleTransform(f32(m_RTSizeX) / f32(m_RTSizeX + 1), f32(m_RTSizeY) / f32(m_RTSizeY + 1));
    Vek::Graphics::TranslateTransform(-ox, -oy);
    // Flat fills reach the extra texel too.
    const f32 fillRight = f32(world.m_Right) + f32(world.m_Right - world.m_Left),
              fillBottom = f32(world.m_Bottom) + f32(world.m_Bottom - world.m_Top);
    Vek::Color tint;
    d->GetLightTint(tint);

    LightLists& lists = Lists();
    // Lights of one object drawn now or kept for the additive group.
    auto gather = [&](KryDungObj* o) {
        if (KryDungObjLight* light = o->m_Light) {
            if (light->m_Flags & 1)
                lists.m_Deferred.emplace_back(o, light);
            else
                DrawLight(o, light, d, dt, tint);
        }
        if (o->m_Flags & kDungObjRenderAdditive) lists.m_Additive.push_back(o);
    };
    auto drawDeferred = [&] {
        Vek::Graphics::SetBlendMode(2);
        for (auto [o, light] : lists.m_Deferred)
            if (o->m_Light == light) DrawLight(o, light, d, dt, tint);
    };
    auto bindLights = [&] {
        Vek::Graphics::SetTexture(m_LightTexture ? m_LightTexture->GetDeviceTexture() : nullptr);
        Vek::Graphics::SetBlendMode(6);
    };

    lists.m_Deferred.clear();
    lists.m_Additive.clear();
    bindLights();
    const s32 lastX = s32(d->m_GridWidth) - 1, lastY = s32(d->m_GridHeight) - 1;
    const s32 x0 = KryClampTrunc((cx - hw - 500) / kKryCellSize, lastX),
              x1 = KryClampTrunc((cx + hw + 500) / kKryCellSize, lastX);
    const s32 y0 = KryClampTrunc((cy - hh * vs - 500) / kKryCellSize, lastY);
    const s32 y1 = KryClampTrunc((cy + hh * vs + 500) / kKryCellSize, lastY);
    for (s32 y = y0; y <= y1; ++y)
        for (s32 x = x0; x <= x1; ++x)
            for (KryDungObj* o = d->Cell(u32(x), u32(y)).m_Head; o; o = o->m_Next) gather(o);
    drawDeferred();
    if (d->m_DungeonTexture)
        for (const KryDungeonBase::QueuedSprite& q : KryDungeonBase::GetSpriteQueue())
            d->m_DungeonTexture->DrawSprite(q.m_X, q.m_Y, q.m_Sprite, 0, q.m_Scale, q.m_Scale, 0,
                                            Vek::Color(q.m_Color));
    KryDungeonBase::GetSpriteQueue().clear();
    for (KryDungObj* o : lists.m_Additive) o->RenderAdditive(dt, d);

    f32 f = 1.0f;
    for (const Vek::WeakPtr<KryDungObj>& h : d->m_ForcedActive)
        if (KryDungObj* o = h.Get()) f *= o->GetLightFactor();
    Vek::Graphics::SetBlendMode(1);
    Vek::Graphics::SetTexture(nullptr);
    // The darkness over the whole map; at alpha 0 it would change no texel.
    const u32 alpha = u32(std::clamp(s32((1.0f - f) * 255.0f), 0, 255));
    if (alpha > 0)
        Vek::Graphics::DrawRect(f32(world.m_Left), f32(world.m_Top), fillRight, fillBottom, 0, alpha << 24);
    if (f < 1.0f) {
        lists.m_Deferred.clear();
        lists.m_Additive.clear();
        bindLights();
        for (const Vek::WeakPtr<KryDungObj>& h : d->m_ForcedActive)
            if (KryDungObj* o = h.Get()) gather(o);
        drawDeferred();
        for (KryDungObj* o : lists.m_Additive) o->RenderAdditive(dt, d);
    }
    // The ambient colour is added into the map rather than at every lit
    // pixel: the sum saturates at each texel as the lit pixel's clamp did, and
    // a lit draw is only multiplied by the map.
    const u32 ambient = m_AmbientColor.m_Value & 0xFFFFFFu;
    if (ambient) {
        Vek::Graphics::SetBlendMode(3);
        Vek::Graphics::SetTexture(nullptr);
        Vek::Graphics::DrawRect(f32(world.m_Left), f32(world.m_Top), fillRight, fillBottom, 0, 0xFF000000u | ambient);
    }
    target.EndRender();

    const f32 tw = f32(std::max(1u, target.GetTextureWidth())), th = f32(std::max(1u, target.GetTextureHeight()));
    const f32 u1 = f32(m_RTSizeX) / tw, v1 = f32(m_RTSizeY) / th;
    const Vek::ClipRect area{cx - hw, cy / vs - hh, cx + hw + 1, cy / vs + hh + 1};
    Vek::Graphics::SetSceneLight(target.GetTexture(), area, u1, v1, 0);
    Vek::Graphics::SetBlendMode(1);
    return true;
}
