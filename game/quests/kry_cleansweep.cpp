/*
 * Runs a ring that closes in on a caster and kills the ordinary monsters it passes, from the
 * outside inward. SetCaster() has to come before CollectTargets(), which fixes the list of
 * victims; monsters that arrive later are not added. Each update advances the timer, sweeps what
 * lies outside the shrinking ring and moves the effect along with the caster. The object leaves
 * the dungeon once the list is empty and the ring's particles are gone.
 */
#include "game/quests/kry_cleansweep.h"

#include "engine/graphics/transforms.h"
#include "engine/particles/effect_instance.h"
#include "engine/particles/particle_io.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/dungeon/objects/kry_saved_place.h"
#include "game/objects/kry_object_services.h"
#include "game/spells/kry_spell_kit.h"

#include <algorithm>

using namespace KrySpellKit;

VEK_IMPLEMENT_CLASS(KryArchdemonCleansweepCtrlObj, "KryArchdemonCleansweepCtrlObj",
                    Vek::ClassSpec<KryArchdemonCleansweepCtrlObj>().UnnamedOnly().Base<KryDungObj>())

namespace {

KryMonsterObj* LiveMonster(const Vek::WeakPtr<KryDungObj>& ref) {
    auto* m = Vek::VekCast<KryMonsterObj>(ref.Get());
    return m && !m->IsDead() ? m : nullptr;
}

f32 DistSqTo(const KryDungObj* o, Vek::Point2D_f32 c) {
    const f32 dx = o->m_X - c.m_X, dy = o->m_Y - c.m_Y;
    return dx * dx + dy * dy;
}

}  // namespace

KryArchdemonCleansweepCtrlObj::KryArchdemonCleansweepCtrlObj() {
    m_Flags = 0x10940;
    m_Ring = KryObj::MakeEffect("effects\\arch_cleansweep_fx.vek");
}

KryArchdemonCleansweepCtrlObj::~KryArchdemonCleansweepCtrlObj() = default;

// A caster that is not a monster leaves the reference null and the position unchanged.
void KryArchdemonCleansweepCtrlObj::SetCaster(KryDungObj* caster) {
    auto* m = Vek::VekCast<KryMonsterObj>(caster);
    m_Caster.Reset(m);
    if (m) {
        const Vek::Point2D_f32 p = m->GetRenderPos();
        SetPos(p.m_X, p.m_Y);
        if (m->GetState() == DMS_MOVE_TO_DEST) m->EnterState(DMS_IDLE, true, -1);
    }
    m_Centre = GetPos();
}

void KryArchdemonCleansweepCtrlObj::CollectTargets(f32 radius) {
    m_SweepRadius = radius;
    KryMonsterObj* caster = LiveMonster(m_Caster);
    m_Centre = caster ? caster->GetPos() : GetPos();
    m_Targets.clear();
    if (KryDungeonBase* dungeon = KryDungeonBase::GetCurrent())
        dungeon->CollectMonsterRefsInRadius(m_Centre.m_X, m_Centre.m_Y, radius, kDungObjNeverTarget, m_Targets);
    // The caster stands inside its own radius and would otherwise be listed as a victim.
    if (caster)
        m_Targets.erase(std::remove_if(m_Targets.begin(), m_Targets.end(),
                                       [caster](const auto& t) { return t.Get() == caster; }),
                        m_Targets.end());
    const Vek::Point2D_f32 c = m_Centre;
    std::stable_sort(m_Targets.begin(), m_Targets.end(),
                     [c](const auto& a, const auto& b) { return DistSqTo(a.Get(), c) > DistSqTo(b.Get(), c); });
}

f32 KryArchdemonCleansweepCtrlObj::RingRadius() const {
    // Shrinks from 1.33 times the sweep radius to zero in one second. For a radius of 600 it is
    // 798 at the start, 399 at 0.5 s and 0 from 1 s on, when no remaining target is inside it any
    // more.
    return (1.0f - std::min(1.0f, m_Timer)) * 1.33f * m_SweepRadius;
}

void KryArchdemonCleansweepCtrlObj::SweepTargets() {
    const f32 r = RingRadius();
    // Bosses are taken off the list and so survive the sweep. Null and dead entries go too, which
    // lets the list run empty.
    m_Targets.erase(std::remove_if(m_Targets.begin(), m_Targets.end(),
                                   [](const auto& t) {
                                       auto* m = Vek::VekCast<KryMonsterObj>(t.Get());
                                       return !m || m->IsDead() || m->m_BossData;
                                   }),
                    m_Targets.end());
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    for (size_t i = m_Targets.size(); i-- > 0;) {
        auto* m = Vek::VekCast<KryMonsterObj>(m_Targets[i].Get());
        if (!m || DistSqTo(m, GetPos()) < r * r) continue;
        m->m_Hearts = 0;
        if (!m->IsTriggered()) m->Trigger(0, nullptr, false);
        // A monster that cannot take damage yet stays listed and is tried again on the next
        // update.
        if (!m->IsAcceptingDamage(false)) continue;
        m->TryPlaceAtSmoothedPos(dungeon);
        m->EnterState(DMS_DEAD, false, -1);
    }
}

void KryArchdemonCleansweepCtrlObj::Update(VekTime vdt, KryDungeonBase* dungeon) {
    if (!dungeon) return;
    const f32 dt = f32(vdt);
    m_Timer += dt;
    KryMonsterObj* caster = LiveMonster(m_Caster);
    if (caster) m_Centre = caster->GetPos();
    SweepTargets();
    // Ends the retries after six seconds, so a target that never accepts damage cannot keep this
    // object alive.
    if (m_Timer > 6.0f) m_Targets.clear();
    // Once the caster is let go, the ring stays where it is while its particles run out.
    if (m_Targets.empty() && m_Timer > 0.75f) m_Caster.Reset(nullptr);
    if (m_Ring) m_Ring->Update(dt, 0, 0, 0, 0, 1.0f);
    // A missing effect counts as finished.
    if (m_Targets.empty() && m_Timer > 0.5f && (!m_Ring || m_Ring->GetParticleCount() == 0)) {
        dungeon->RemoveObject(this, 0);
        return;
    }
    caster = LiveMonster(m_Caster);
    if (caster && IsInGrid()) {
        const Vek::Point2D_f32 p = caster->GetRenderPos();
        dungeon->MoveObject(this, p.m_X - m_X, p.m_Y - m_Y);
    }
}

void KryArchdemonCleansweepCtrlObj::RenderFloor(VekTime, KryDungeonBase* dungeon) {
    if (!m_Ring || !dungeon) return;
    // The old transform is put back at the end, or later drawing would inherit the 5.33 scale.
    const GfxMatrix saved = Vek::Graphics::GetTransform();
    Vek::Graphics::ScaleTransform(1.0f, 1.0f / VerticalScale(dungeon));
    Vek::Graphics::TranslateTransform(m_X, m_Y);
    Vek::Graphics::ScaleTransform(5.33f, 5.33f);
    m_Ring->FlushPendingUpdate(0, 0, 0, 0, 1.0f);
    Vek::Graphics::SetTransform(saved);
}

// m_Centre is not written; Update() sets it again while the caster lives.
bool KryArchdemonCleansweepCtrlObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    io.F32(m_SweepRadius).F32(m_Timer).U8(m_ReservedByte).Bool(m_ReservedFlag);
    // The sweep ends once its timer passes half a second with no target left.
    return io.Ok() && SerializeRefList(dungeon, io, m_Targets) && SerializeRef(dungeon, ser, m_Caster) &&
           KrySavedRange(io.Loading(), "KryArchdemonCleansweepCtrlObj::Serialize")
               .Distance("radius", m_SweepRadius)
               .Real("timer", m_Timer, 0, 1.0e6f)
               .Ok();
}
