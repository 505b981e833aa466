/*
 * Holds the state shared by level objects and the small geometry helpers they use. Serialize runs
 * the same field chain for saving and loading, then does the same for an optional light. Lights
 * come from one shared pool; SetLight hands the old record back, so an object owns at most one.
 * World y is squashed by the dungeon's vertical scale, which the sprite hit test has to allow for.
 */
#include "game/dungeon/objects/kry_dung_obj.h"

#include "engine/core/files/object_serializator.h"
#include "engine/core/root/allocator.h"
#include "engine/core/root/easing.h"
#include "engine/core/root/log.h"
#include "engine/core/root/random.h"
#include "engine/graphics/textures/texture.h"
#include "engine/particles/particle_io.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/dungeon/objects/kry_saved_place.h"

#include <algorithm>
#include <cmath>
#include <numbers>

VEK_IMPLEMENT_CLASS(KryDungObj, "KryDungObj", Vek::ClassSpec<KryDungObj>().Base<Vek::RefObj>())

namespace {

// Built on first use, so static initialisation order does not matter. Records taken here must
// return through Free, not delete.
Vek::Allocator<KryDungObjLight, 32>& LightPool() {
    static Vek::Allocator<KryDungObjLight, 32> pool;
    return pool;
}

}  // namespace

const Vek::Color KryDungObj::kOutlineColors[kOutlineColorCount] = {
    Vek::Color(0xffffe1b9u), Vek::Color(0xffff1919u), Vek::Color(0xff19ff40u), Vek::Color(0xff80e180u),
    Vek::Color(0xff1980ffu),
};

KryDungObjLight* KryDungObjLight::Alloc() { return LightPool().New(); }

void KryDungObjLight::Free(KryDungObjLight* light) { LightPool().Delete(light); }

void KryDungObjLight::FadeOut() {
    // A fade already below zero stays as it is, so repeated calls do not turn the light back on.
    // Zero needs its own case because negating it gives no negative value.
    if (m_Fade > 0)
        m_Fade = -m_Fade;
    else if (m_Fade == 0)
        m_Fade = -0.001f;
}

KryDungObj::~KryDungObj() {
    KryDungObjLight::Free(m_Light);
    m_Light = nullptr;
}

void KryDungObj::RenderPreview(VekTime, const Vek::Point2D_s32&) {
    Vek::Log(Vek::kLogWarning, "Preview not available for %s", GetClass()->GetName().c_str());
}

void KryDungObj::SetLight(KryDungObjLight* light) {
    // Setting the record already held must not free it, or m_Light would point at a returned
    // record.
    if (m_Light && m_Light != light) KryDungObjLight::Free(m_Light);
    m_Light = light;
}

bool KryDungObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase*) {
    Vek::BlockIO io(ser);
    io.F32(m_X).F32(m_Y).F32(m_Radius).U32(m_Flags).U8(m_OutlineColor);
    bool hasLight = m_Light != nullptr;
    io.Bool(hasLight);
    if (!io.Ok()) return false;
    // The comparison in KryIsSavedPlace also rejects NaN and infinities. The fields are already
    // overwritten when this fails, so the caller must discard the object.
    if (io.Loading())
        for (f32 v : {m_X, m_Y, m_Radius})
            if (!KryIsSavedPlace(v)) {
                Vek::Log(Vek::kLogError, "KryDungObj::Serialize -> a place or size outside any level: %g", v);
                return false;
            }
    if (!hasLight) {
        // A save without a light also removes one that the object had before loading.
        if (io.Loading()) SetLight(nullptr);
        return true;
    }
    if (io.Loading() && !m_Light) m_Light = KryDungObjLight::Alloc();
    KryDungObjLight& l = *m_Light;
    io.ColorValue(l.m_Color).F32(l.m_Radius).U32(l.m_Sprite).F32(l.m_Time).F32(l.m_Fade);
    io.U8(l.m_Flicker).U8(l.m_Flags);
    return io.Ok();
}

void KryDungObj::SetLightParams(f32 radius, Vek::Color color, u8 flicker, bool spriteFive, bool deferred) {
    if (radius <= 0) {
        // The record stays owned here so that it can still fade; it is not returned to the pool.
        if (m_Light) m_Light->FadeOut();
        return;
    }
    KryDungObjLight* light = KryDungObjLight::Alloc();
    if (!light) {
        SetLight(nullptr);
        return;
    }
    light->m_Color = color;
    light->m_Radius = radius;
    light->m_Sprite = spriteFive ? 5 : 6;
    // A random start keeps lights created together from sharing the same time.
    light->m_Time = Vek::RandFloat(-20000.0f, -19000.0f);
    light->m_Fade = 0;
    light->m_Flicker = flicker;
    light->m_Flags = deferred ? 1 : 0;
    SetLight(light);
}

bool KryDungObj::HitTestSprite(KryDungeonBase* dungeon, bool rectTest, bool pixelTest, Vek::Texture* texture,
                               u32 sprite, s32 margin, f32 scaleX, f32 scaleY, f32 px, f32 py) {
    const f32 s = dungeon ? dungeon->m_VerticalScale : 1.0f;
    if (rectTest) {
        const Vek::SpriteEntry* e = texture ? texture->GetSprite(sprite) : nullptr;
        if (!e) return false;
        // The rectangle is in world units, so vertical sizes shrink by s. With m_Y 100, hot spot
        // 20, height 40, scale 1 and s 0.5, it spans y 90 to 110.
        f32 left = m_X - f32(e->m_HotX);
        f32 right = left + f32(e->Width()) * std::fabs(scaleX);
        f32 top = m_Y - f32(e->m_HotY) * s;
        f32 bottom = top + f32(e->Height()) * std::fabs(scaleY) * s;
        if (margin) {
            left -= f32(margin);
            right += f32(margin);
            top -= f32(margin);
            bottom += f32(margin);
        }
        if (!(left <= px && px <= right && top <= py && py <= bottom)) return false;
    }
    if (pixelTest) {
        if (!texture) return false;
        // Dividing both y values by s undoes the squash, because the texture's pixels are
        // unsquashed.
        if (!texture->HitTestSprite(sprite, 0.0f, scaleX, scaleY, px, py / s, true, 200, m_X, m_Y / s)) return false;
    }
    return true;
}

namespace Kry {

u8 EaseInOutQuadByte(const f32* t) {
    const f32 e = Vek::EaseInOutQuad(*t);
    // The fraction is cut off: t = 0.25 eases to 0.125, 15.875 becomes 15, and the result is 143.
    return u8(128 + s32(e * 127.0f));
}

u8 GetDirectionSector16FromDelta(f32 dx, f32 dy) {
    constexpr f32 kTwoPi = 2.0f * std::numbers::pi_v<f32>;
    // The added pi/16 is half a sector, which puts the axes in mid-sector. For (0, 1) the angle is
    // 0.5 sectors, and the offset of 10 gives sector 10; (1, 0) gives 6.
    f32 a = std::numbers::pi_v<f32> / 16.0f - std::atan2(dx, dy);
    while (a < 0) a += kTwoPi;
    while (a >= kTwoPi) a -= kTwoPi;
    return u8(s32(a / kTwoPi * 16.0f + 10.0f) % 16);
}

Vek::Point2D_f32 SmoothDamp2D(Vek::Point2D_f32 current, Vek::Point2D_f32 target, Vek::Point2D_f32& velocity, f32 dt,
                              f32 smoothTime) {
    const f32 omega = 2.0f / std::max(smoothTime, 1e-4f);
    const f32 x = omega * dt;
    // Approximates exp(-x) and stays stable for long steps. With smoothTime 0.1 and dt 0.05, x is
    // 1 and k about 0.368; a resting point 10 away ends about 7.4 away.
    const f32 k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const f32 cx = current.m_X - target.m_X, cy = current.m_Y - target.m_Y;
    const f32 tx = (velocity.m_X + omega * cx) * dt, ty = (velocity.m_Y + omega * cy) * dt;
    velocity = {(velocity.m_X - omega * tx) * k, (velocity.m_Y - omega * ty) * k};
    return {target.m_X + (cx + tx) * k, target.m_Y + (cy + ty) * k};
}

bool PointInPolygon(Vek::Point2D_f32 p, const Vek::Point2D_s32* points, u32 count) {
    bool inside = false;
    for (u32 i = 0, j = count ? count - 1 : 0; i < count; j = i++) {
        const f32 xi = f32(points[i].m_X), yi = f32(points[i].m_Y);
        const f32 xj = f32(points[j].m_X), yj = f32(points[j].m_Y);
        // The strict test on both ends skips horizontal edges, so yj - yi is never zero here, and
        // counts a shared vertex consistently.
        if ((yi > p.m_Y) != (yj > p.m_Y) && p.m_X < (xj - xi) * (p.m_Y - yi) / (yj - yi) + xi) inside = !inside;
    }
    return inside;
}

}  // namespace Kry
