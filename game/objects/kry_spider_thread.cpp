/*
 * Draws a thin quad that drops from above, hangs and springs back, tied to the object given to
 * Setup. Update follows that object and moves m_Clock from 0 to 1 through the lowering and the
 * retracting; the hanging phase waits for the object's loss instead. GetLook turns phase and clock
 * into length and opacity, which Render uses for the quad.
 */
#include "game/objects/kry_spider_thread.h"

#include "engine/core/root/easing.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/textures/texture.h"
#include "engine/particles/particle_io.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/dungeon/objects/kry_saved_place.h"
#include "game/objects/kry_object_services.h"

#include <algorithm>

VEK_IMPLEMENT_CLASS(KrySpiderThreadObj, "KrySpiderThreadObj",
                    Vek::ClassSpec<KrySpiderThreadObj>().UnnamedOnly().Base<KryDungObj>())

KrySpiderThreadObj::KrySpiderThreadObj() { m_Flags = 59656; }

void KrySpiderThreadObj::Setup(KryDungObj* obj, Vek::Point2D_f32 anchor) {
    m_Object.Reset(obj);
    m_Anchor = anchor;
    if (obj) SetPos(obj->m_X, obj->m_Y - 1.0f);
}

void KrySpiderThreadObj::Update(VekTime vdt, KryDungeonBase* dungeon) {
    const f32 dt = f32(vdt);
    KryDungObj* spider = m_Object.Get();
    if (spider && !spider->IsDead()) {
        if (dungeon && IsInGrid()) dungeon->MoveObject(this, spider->m_X - m_X, spider->m_Y - 1.0f - m_Y);
    } else {
        // The loss is remembered but acted on only while hanging, so a thread still lowering
        // finishes first.
        m_SpiderLost = true;
    }
    if (m_Phase == 0) {
        // At 0.4 per second the lowering takes 2.5 seconds; retracting at 1.25 takes 0.8.
        m_Clock += 0.4f * dt;
        if (m_Clock >= 1.0f) {
            m_Phase = 1;
            m_Clock = 0;
        }
    } else if (m_Phase == 1) {
        if (m_SpiderLost) {
            m_Phase = 2;
            m_Clock = 0;
        }
    } else {
        m_Clock += 1.25f * dt;
        if (m_Clock >= 1.0f) m_Done = true;
    }
    if (m_Done && dungeon) dungeon->RemoveObject(this, 0);
}

void KrySpiderThreadObj::GetLook(f32& c, f32& d) const {
    if (m_Phase == 0) {
        c = Vek::EaseOutElastic(std::clamp(m_Clock, 0.0f, 1.0f));
        // Fully opaque at clock 0.25, well before the thread stops swinging.
        d = std::min(4.0f * m_Clock, 1.0f);
    } else if (m_Phase == 1) {
        c = d = 1.0f;
    } else {
        d = std::clamp(1.0f - m_Clock, 0.0f, 1.0f);
        // An ease that overshoots at both ends: clock 0.1 gives d 0.9 and a length of about 1.04,
        // so the thread stretches a little before it shrinks. At d 0.5 the length is 0.5.
        const f32 e = 2.0f * d;
        c = e < 1.0f ? 0.5f * e * e * (3.5949094f * e - 2.5949094f)
                     : 0.5f * ((e - 2.0f) * (e - 2.0f) * (3.5949094f * (e - 2.0f) + 2.5949094f) + 2.0f);
    }
}

void KrySpiderThreadObj::Render(VekTime, KryDungeonBase* dungeon) {
    Vek::Texture* tex = dungeon ? dungeon->m_DungeonTexture.Get() : nullptr;
    const Vek::SpriteEntry* e = tex ? tex->GetSprite(593) : nullptr;
    if (!e) return;
    f32 c = 0, d = 0;
    GetLook(c, d);
    // A scale of 0 or less would spoil the division below.
    const f32 vs = dungeon->m_VerticalScale > 0 ? dungeon->m_VerticalScale : 1.0f;
    const f32 bx = m_X + m_Anchor.m_X, by = (m_Y + m_Anchor.m_Y) / vs;
    const f32 top = by - 200.0f, bottom = by - 200.0f + 200.0f * c;
    // The top reaches an alpha of 32 at most and the bottom 255, so the thread fades out upwards.
    const u32 topColor = 0x00FFFFFFu | (u32(std::clamp(32.0f * d, 0.0f, 255.0f)) << 24);
    const u32 bottomColor = 0x00FFFFFFu | (u32(std::clamp(255.0f * d, 0.0f, 255.0f)) << 24);
    Vek::Graphics::SetTexture(tex->GetDeviceTexture());
    const Vek::BasicVertex quad[4] = {{bx - 1.5f, top, 0, topColor, e->m_LeftU, e->m_TopV},
                                      {bx + 1.5f, top, 0, topColor, e->m_RightU, e->m_TopV},
                                      {bx + 1.5f, bottom, 0, bottomColor, e->m_RightU, e->m_BottomV},
                                      {bx - 1.5f, bottom, 0, bottomColor, e->m_LeftU, e->m_BottomV}};
    Vek::Graphics::AddQuad(quad);
}

bool KrySpiderThreadObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    if (!io.F32(m_Anchor.m_X).F32(m_Anchor.m_Y).F32(m_Clock).Ok()) return false;
    // The thread's phases end when the clock reaches 1.
    if (!KrySavedRange(io.Loading(), "KrySpiderThreadObj::Serialize")
             .Place("anchor", m_Anchor)
             .Real("clock", m_Clock, 0, 1.0f)
             .Ok())
        return false;
    return KryObj::SerializeRef(ser, dungeon, m_Object);
}
