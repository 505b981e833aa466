/*
 * Shows one particle effect as a level object that lives as long as the effect does. SetEffect
 * loads the effect and arms self-removal. Update then follows the attached object, counts the
 * start delay down, steps the particles and takes the object out of the level at the end. Two
 * positions are kept: m_X/m_Y is the level's, m_RenderX/m_RenderY is where particles are emitted
 * and drawn, and SetPos lets the two drift apart while a split range is set. Kill, a lost followed
 * object and a split all end the effect through the instance's finished flag.
 */
#include "game/objects/kry_part_fx_obj.h"

#include "engine/core/files/object_serializator.h"
#include "engine/core/object/property.h"
#include "engine/core/root/allocator.h"
#include "engine/core/root/root_hooks.h"
#include "engine/particles/effect_manager.h"
#include "engine/particles/particle_io.h"
#include "game/dungeon/dungeon_hooks.h"
#include "game/dungeon/dungeon_types.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/dungeon/objects/kry_saved_place.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

VEK_IMPLEMENT_CLASS(KryPartFXObj, "KryPartFXObj", Vek::ClassSpec<KryPartFXObj>().UnnamedOnly().Base<KryDungObj>())

namespace {

Vek::Allocator<KryPartFXObj, KryPartFXObj::kPoolChunk>& Pool() {
    static Vek::Allocator<KryPartFXObj, KryPartFXObj::kPoolChunk> pool;
    return pool;
}

// The flag alone is not enough: it stops the emission while live particles are still on screen.
bool Finished(const Vek::EffectInstanceBase& i) { return i.IsFinished() && i.GetParticleCount() == 0; }

}  // namespace

KryPartFXObj::KryPartFXObj() {
    m_Radius = 20.0f;
    m_Flags = 0x840;
}

KryPartFXObj::~KryPartFXObj() = default;

// The size is ignored because the pool's slots are made for KryPartFXObj, so a larger derived
// class needs its own operators.
void* KryPartFXObj::operator new(size_t) { return Pool().Allocate(); }

void KryPartFXObj::operator delete(void* p) { Pool().Free(p); }

bool KryPartFXObj::SetEffect(f32 startDelay, const char* name, f32 offsetX, f32 offsetY) {
    m_Instance.reset();
    Vek::ParticleEffect* effect = name ? Vek::EffectManager::Get()->GetEffect(VekString(name), false) : nullptr;
    if (effect) {
        m_Instance = std::make_unique<Vek::EffectInstanceBase>();
        m_Instance->SetEffect(effect);
        m_Flags |= kHasEffect;
    } else {
        m_Flags &= ~kHasEffect;
    }
    m_OffsetX = offsetX;
    m_OffsetY = offsetY;
    m_StartDelay = startDelay;
    m_AutoRelease = true;
    return m_Instance != nullptr;
}

// With a null object, clearWhenNone decides the outcome: true leaves the effect playing where it
// is, false keeps m_Following set, so the next Update finds nothing to follow and finishes an
// auto-releasing effect.
void KryPartFXObj::AttachTo(KryDungObj* obj, bool front, bool clearWhenNone) {
    m_Followed = obj;
    m_FollowFront = front;
    if (!obj) {
        if (clearWhenNone) m_Following = false;
        return;
    }
    // Turned off before SetPos so that the jump to the new object does not split; a caller that
    // wants a split range sets it after attaching.
    m_SplitRange = -1.0f;
    const Vek::Point2D_f32 p = obj->GetRenderPos();
    SetPos(p.m_X, front ? p.m_Y + 1.0f : p.m_Y - 1.0f);
    m_Following = true;
}

void KryPartFXObj::Kill() {
    m_AutoRelease = true;
    if (m_Instance) m_Instance->m_Flags |= Vek::EffectInstanceBase::kFinished;
}

f32 KryPartFXObj::Perspective(KryDungeonBase* dungeon) const {
    // Callers divide the drawn y by this and add the offset afterwards, unscaled: at scale 0.5, y
    // 100 with offset 10 gives 210.
    return dungeon && dungeon->m_VerticalScale > 0 ? dungeon->m_VerticalScale : 1.0f;
}

void KryPartFXObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    if (!m_Instance) return;
    if (m_Following) {
        if (KryDungObj* obj = m_Followed.Get()) {
            const Vek::Point2D_f32 p = obj->GetRenderPos();
            SetPos(p.m_X, m_FollowFront ? p.m_Y + 5.0f : p.m_Y - 5.0f);
        } else {
            m_Following = false;
            if (m_AutoRelease) m_Instance->m_Flags |= Vek::EffectInstanceBase::kFinished;
        }
    } else {
        m_RenderX = m_X;
        m_RenderY = m_Y;
    }
    // The delay runs on unscaled time, and the step that uses it up does not advance the
    // particles: 0.35 at steps of 0.1 ends near -0.05 on the fourth, and the fifth is the first to
    // emit.
    if (m_StartDelay > 0) {
        m_StartDelay -= f32(dt);
    } else {
        m_Instance->Update(f32(dt) * m_Scale, 0, m_RenderX + m_OffsetX, m_OffsetY + m_RenderY / Perspective(dungeon), 0,
                           1.0f);
    }
    // Stays last, since the removal may drop the final reference to this object.
    if (m_AutoRelease && Finished(*m_Instance) && dungeon) dungeon->RemoveObject(this, 0);
}

void KryPartFXObj::MapGenNotify(Vek::Object* element, KryDungeonBase* dungeon, s32) {
    if (!m_Instance || !element || element->GetClass()->GetName() != "KryPartFxElement") return;
    Vek::ValueProperty* p = element->GetClass()->FindValueProperty("Start Updates");
    const s32 steps = p ? std::atoi(p->GetValueString(element).c_str()) : 0;
    const f32 y = m_OffsetY + m_RenderY / Perspective(dungeon);
    // "20" gives 2 s of head start; text that is no number or a negative one gives none, and the
    // cap of 255 bounds the work at 25.5 s.
    for (s32 i = 0; i < std::min(steps, 255); ++i) m_Instance->Update(0.1f, 0, m_RenderX + m_OffsetX, y, 0, 1.0f);
}

void KryPartFXObj::Draw(KryDungeonBase* dungeon) {
    if (!m_Instance || m_StartDelay > 0) return;
    m_Instance->FlushPendingUpdate(0, m_RenderX + m_OffsetX, m_OffsetY + m_RenderY / Perspective(dungeon), 0, m_Opacity);
}

void KryPartFXObj::SetPos(f32 x, f32 y) {
    m_RenderX = x;
    m_RenderY = y;
    if (m_CellX < 0) {
        KryDungObj::SetPos(x, y);
        return;
    }
    if (!m_Instance) return;
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    // Inside the same grid column and the range in y, just the drawn position moves and m_X/m_Y
    // stay as the anchor. With range 50 and anchor y 100, y 130 returns here while y 160 splits.
    if (m_SplitRange > 0 && dungeon) {
        // The inner max keeps the upper bound from falling below 0, which std::clamp does not
        // allow.
        const s32 column = std::clamp(s32(x / kKryCellSize), 0, std::max(s32(dungeon->m_GridWidth) - 1, 0));
        if (column == m_CellX && std::fabs(m_Y - y) <= m_SplitRange) return;
        // The old particles stay behind in a copy that fades where it is.
        Vek::RefPtr<KryPartFXObj> left(new KryPartFXObj());
        left->m_Flags = m_Flags;
        left->m_OffsetX = m_OffsetX;
        left->m_OffsetY = m_OffsetY;
        left->m_RenderX = m_X;
        left->m_RenderY = m_Y;
        left->KryDungObj::SetPos(m_X, m_Y);
        left->m_AutoRelease = true;
        left->m_Instance = std::move(m_Instance);
        left->m_Instance->m_Flags |= Vek::EffectInstanceBase::kFinished;
        m_Instance = std::make_unique<Vek::EffectInstanceBase>();
        // The effect is read from the copy because m_Instance was moved into it above.
        m_Instance->SetEffect(left->m_Instance->GetEffect());
        dungeon->AddObject(left.Get(), false);
    }
    if (dungeon)
        dungeon->MoveObject(this, x - m_X, y - m_Y);
    else
        KryDungObj::SetPos(x, y);
}

void KryPartFXObj::MoveBy(f32 dx, f32 dy) {
    KryDungObj::MoveBy(dx, dy);
    m_RenderX = m_X;
    m_RenderY = m_Y;
}

bool KryPartFXObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    io.F32(m_OffsetX).F32(m_OffsetY).F32(m_RenderX).F32(m_RenderY).F32(m_SplitRange).F32(m_StartDelay).F32(m_Scale);
    io.Bool(m_FollowFront).Bool(m_AutoRelease).Bool(m_Following).Bool(m_LocalSpace);
    if (!io.Ok()) return false;
    // The effect starts after its delay and runs at its scale of the level's time.
    if (!KrySavedRange(io.Loading(), "KryPartFXObj::Serialize")
             .Place("offset x", m_OffsetX)
             .Place("offset y", m_OffsetY)
             .Place("drawn x", m_RenderX)
             .Place("drawn y", m_RenderY)
             .Real("start delay", m_StartDelay, -1.0e6f, 60.0f)
             .Real("time scale", m_Scale, 0, 16.0f)
             .Ok())
        return false;
    if (dungeon) {
        if (!dungeon->SerializeObjectRef(&m_Followed, ser)) return false;
    } else {
        u32 none = 0;
        if (ser->Serialize32(&none, 1) != 1) return false;
    }
    // The flag goes ahead of the instance so that loading knows whether to make an empty one to
    // fill or to drop the present one.
    bool has = m_Instance != nullptr;
    if (!io.Bool(has).Ok()) return false;
    if (io.Loading()) m_Instance.reset(has ? new Vek::EffectInstanceBase() : nullptr);
    return !has || m_Instance->Serialize(ser);
}

void KryPartFXObj::InstallHooks() {
    KryDungeonHooks& h = KryGetDungeonHooks();
    Vek::SetHookIfEmpty(
        h.m_MakePartFx, +[](const char* effect, f32 start) -> KryDungObj* {
            auto* fx = new KryPartFXObj();
            // This reference passes to the caller on success; on failure the Release below gives
            // it back and frees the object.
            fx->AddRef();
            if (fx->SetEffect(start, effect, 0, 0)) return fx;
            fx->Release();
            return nullptr;
        });
    Vek::SetHookIfEmpty(
        h.m_AttachPartFx, +[](KryDungObj* fx, KryDungObj* obj, bool inFront) {
            if (auto* p = Vek::VekCast<KryPartFXObj>(fx)) p->AttachTo(obj, inFront, true);
        });
    Vek::SetHookIfEmpty(
        h.m_MarkPartFx, +[](KryDungObj* fx) {
            if (auto* p = Vek::VekCast<KryPartFXObj>(fx)) p->m_LocalSpace = true;
        });
}
