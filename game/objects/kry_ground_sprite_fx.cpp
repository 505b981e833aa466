/*
 * Draws a stack of ground sprites that fade, spin, scale and change colour on one shared clock,
 * and can tie them to another object. Update moves the effect to the followed object, advances
 * m_Clock and, if asked to, removes the effect once its longest layer has ended. RenderGround
 * works out the look from m_Clock and changes no field, so the picture stands still while Update
 * is not called.
 */
#include "game/objects/kry_ground_sprite_fx.h"

#include "engine/animation/hier_crumble_renderer.h"
#include "engine/core/root/allocator.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/transforms.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/objects/kry_level_objects.h"

#include <algorithm>

VEK_IMPLEMENT_CLASS(KryGroundSpriteFXObj, "KryGroundSpriteFXObj",
                    Vek::ClassSpec<KryGroundSpriteFXObj>().UnnamedOnly().Base<KryDungObj>())

namespace {

Vek::Allocator<KryGroundSpriteFXObj, KryGroundSpriteFXObj::kPoolChunk>& Pool() {
    static Vek::Allocator<KryGroundSpriteFXObj, KryGroundSpriteFXObj::kPoolChunk> pool;
    return pool;
}

}  // namespace

// With a fade-in that starts at 1 and lasts 2, t = 2 gives 0.5. A fade-in length of 0 does not
// reach the division, since no t is both at and below the start.
f32 KryGroundSpriteFXObj::Layer::AlphaAt(f32 t) const {
    if (t < m_FadeInStart) return 0.0f;
    if (t < m_FadeInStart + m_FadeInLength) return (t - m_FadeInStart) / m_FadeInLength;
    if (t < m_FadeOutStart) return 1.0f;
    if (t < End()) return m_FadeOutLength > 0 ? 1.0f - (t - m_FadeOutStart) / m_FadeOutLength : 0.0f;
    return 0.0f;
}

KryGroundSpriteFXObj::KryGroundSpriteFXObj() { m_Flags = kDungObjNeverTarget | kDungObjNoFloorTest | kDungObjRenderGround; }

KryGroundSpriteFXObj::~KryGroundSpriteFXObj() = default;

void* KryGroundSpriteFXObj::operator new(size_t) { return Pool().Allocate(); }

void KryGroundSpriteFXObj::operator delete(void* p) { Pool().Free(p); }

bool KryGroundSpriteFXObj::SetTexture(const char* name) {
    m_Texture = name ? KryLoadPropTexture(VekString(name)) : nullptr;
    return m_Texture.Get() != nullptr;
}

f32 KryGroundSpriteFXObj::GetLifetime() const {
    f32 end = 0;
    for (const Layer& l : m_Layers) end = std::max(end, l.End());
    return end;
}

void KryGroundSpriteFXObj::Follow(KryDungObj* obj) {
    m_Followed.Reset(obj);
    // Reset on each call, so a caller who wants the effect below the object has to set this after
    // Follow.
    m_FollowBelow = false;
    m_Following = obj != nullptr;
    if (obj) SetPos(obj->m_X, obj->m_Y - 1.0f);
}

void KryGroundSpriteFXObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    if (m_Following) {
        if (KryDungObj* obj = m_Followed.Get()) {
            const Vek::Point2D_f32 p = obj->GetAimPos();
            SetPos(p.m_X, m_FollowBelow ? p.m_Y + 5.0f : p.m_Y - 5.0f);
        } else {
            // Once the followed object is gone, the effect stays at its last place and plays on.
            m_Following = false;
        }
    }
    m_Clock += f32(dt);
    if (m_RemoveWhenDone && dungeon && m_Clock > GetLifetime()) dungeon->RemoveObject(this, 0);
}

void KryGroundSpriteFXObj::RenderGround(VekTime, KryDungeonBase* dungeon) {
    if (!m_Texture || !dungeon) return;
    const f32 p = m_ScaleDuration > 0 ? std::min(m_Clock / m_ScaleDuration, 1.0f) : 1.0f;
    const f32 s = m_ScaleFrom + (m_ScaleTo - m_ScaleFrom) * Vek::HierEase(s32(m_Easing), p);
    // The colour follows the uneased scale, not the progress: growing from 0.5 to 1.5, it reaches
    // the end colour halfway, at scale 1.
    const f32 c = std::clamp(m_ScaleFrom + (m_ScaleTo - m_ScaleFrom) * p, 0.0f, 1.0f);
    const f32 vs = dungeon->m_VerticalScale > 0 ? dungeon->m_VerticalScale : 1.0f;
    const auto saved = Vek::Graphics::GetTransform();
    Vek::Graphics::ScaleTransform(1.0f, 1.0f / vs);
    Vek::Graphics::TranslateTransform(m_X + m_OffsetX, m_Y + m_OffsetY);
    // Drawn from last to first, so the first layer ends up on top.
    for (auto it = m_Layers.rbegin(); it != m_Layers.rend(); ++it) {
        const f32 alpha = it->AlphaAt(m_Clock);
        if (alpha <= 0) continue;
        Vek::Graphics::SetBlendMode(it->m_BlendMode);
        const Vek::Color color = it->m_StartColor.Lerp(it->m_EndColor, c).ScaleAlpha(alpha);
        const f32 scale = it->m_Scale * s;
        m_Texture->DrawSprite(0, 0, it->m_Sprite, it->m_Spin * m_Clock, scale, scale, 0, color);
    }
    Vek::Graphics::SetBlendMode(1);
    Vek::Graphics::SetTransform(saved);
}

void KryGroundSpriteFXObj::SetPos(f32 x, f32 y) {
    m_TargetX = x;
    m_TargetY = y;
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    // Inside a cell the dungeon does the move and is given a difference, so m_X and m_Y must still
    // hold the old position here.
    if (m_CellX < 0 || !dungeon)
        KryDungObj::SetPos(x, y);
    else
        dungeon->MoveObject(this, x - m_X, y - m_Y);
}

void KryGroundSpriteFXObj::MoveBy(f32 dx, f32 dy) {
    KryDungObj::MoveBy(dx, dy);
    m_TargetX += dx;
    m_TargetY += dy;
}
