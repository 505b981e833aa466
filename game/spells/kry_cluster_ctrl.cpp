/*
 * Pulls the monsters round a centre towards it, in a wave that spreads outward. CollectTargets
 * gathers them once, and Update then calls PullStep each frame, which throws those the wave has
 * reached and strikes the centre monster, if there is one, for each of them. The centre follows a
 * living target and otherwise stays where it last was. The object needs its position, and its
 * target if it has one, before CollectTargets is called, and it removes itself when no targets or
 * particles are left.
 */
#include "game/spells/kry_cluster_ctrl.h"

#include "engine/core/root/root_hooks.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/transforms.h"
#include "engine/particles/effect_instance.h"
#include "engine/particles/effect_manager.h"
#include "engine/particles/particle_io.h"
#include "game/app/character/kry_card_interface.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/player/kry_player_hooks.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/dungeon/objects/kry_saved_place.h"
#include "game/objects/kry_swist_obj.h"
#include "game/objects/kry_throw_control.h"
#include "game/spells/kry_spell_follow.h"
#include "game/spells/kry_spell_kit.h"
#include "game/spells/kry_spell_support.h"

#include <algorithm>
#include <cmath>

VEK_IMPLEMENT_CLASS(KryClusterCtrlObj, "KryClusterCtrlObj",
                    Vek::ClassSpec<KryClusterCtrlObj>().UnnamedOnly().Base<KryDungObj>())
VEK_IMPLEMENT_CLASS(KryDelayedSwist, "KryDelayedSwist", Vek::ClassSpec<KryDelayedSwist>().UnnamedOnly().Base<KryDungObj>())

using namespace KrySpellKit;

namespace {

// Gives null for a vanished object, one that isn't a monster, and a dead one alike.
KryMonsterObj* LiveMonster(const Vek::WeakPtr<KryDungObj>& ref) {
    auto* m = Vek::VekCast<KryMonsterObj>(ref.Get());
    return m && !m->IsDead() ? m : nullptr;
}

}  // namespace

KryClusterCtrlObj::KryClusterCtrlObj(u8 swingStrength, bool spareFlag)
    : m_SwingStrength(swingStrength), m_SpareFlag(spareFlag) {
    m_Radius = 20.0f;
    m_Flags = 0x10940;
    Vek::EffectManager* manager = Vek::EffectManager::Get();
    // The effect is optional: without a manager or the effect, m_Effect stays null, and the
    // methods that use it test for that.
    if (Vek::ParticleEffect* fx = manager ? manager->GetEffect(VekString("effects\\cluster_fx.vek"), false) : nullptr) {
        m_Effect = std::make_unique<Vek::EffectInstanceBase>();
        m_Effect->SetEffect(fx);
        m_Effect->m_Flags &= u8(~Vek::EffectInstanceBase::kFinished);
    }
}

KryClusterCtrlObj::~KryClusterCtrlObj() = default;

void KryClusterCtrlObj::SetTarget(KryDungObj* obj) {
    KryMonsterObj* monster = KryTakeTarget<KryMonsterObj>(this, m_Target, obj);
    if (!monster) return;
    // A monster on its way somewhere stops to be pulled round.
    if (monster->GetState() == DMS_MOVE_TO_DEST) monster->EnterState(DMS_IDLE, 0.0f, -1);
    m_Centre = GetPos();
}

void KryClusterCtrlObj::CollectTargets(f32 radius) {
    m_CollectRadius = radius;
    KryMonsterObj* centreMonster = LiveMonster(m_Target);
    m_Centre = centreMonster ? centreMonster->GetPos() : GetPos();
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    if (!dungeon) return;
    dungeon->CollectMonsterRefsInRadius(m_Centre.m_X, m_Centre.m_Y, radius, kDungObjNeverTarget, m_Targets);
    KryDungObj* centre = m_Target.Get();
    // Takes out the centre monster, which can't be pulled to itself. With no centre, the
    // comparison is with null and drops empty references instead.
    m_Targets.erase(std::remove_if(m_Targets.begin(), m_Targets.end(),
                                   [centre](const Vek::WeakPtr<KryDungObj>& r) { return r.Get() == centre; }),
                    m_Targets.end());
    const Vek::Point2D_f32 c = m_Centre;
    // Sorts the farthest first and empty references last. PullStep walks the list from the back,
    // so the nearest monsters are thrown first.
    std::stable_sort(m_Targets.begin(), m_Targets.end(),
                     [c](const Vek::WeakPtr<KryDungObj>& a, const Vek::WeakPtr<KryDungObj>& b) {
                         const KryDungObj *x = a.Get(), *y = b.Get();
                         if (!x || !y) return x != nullptr;
                         return KrySpells::DistSq(x->GetPos(), c) > KrySpells::DistSq(y->GetPos(), c);
                     });
}

void KryClusterCtrlObj::PullStep(KryDungeonBase* dungeon) {
    if (!dungeon) return;
    IKryCard* card = CardOfClass(kCardId, nullptr);
    const u8 state = VariantState(card);
    u32 style = KRY_THROW_THROW;
    if (card && state >= 3) style |= KRY_THROW_STUN;
    // The wave covers 1.33 radii per second: with radius 500 it is at 332.5 after half a second
    // and reaches the full radius after about 0.75.
    const f32 reach = m_Elapsed * 1.33f * m_CollectRadius;
    // Walking backwards lets an entry be erased without shifting those still to be visited; the
    // next loop relies on the same.
    for (size_t i = m_Targets.size(); i-- > 0;) {
        KryDungObj* o = m_Targets[i].Get();
        if (!o || !o->IsThrowable()) m_Targets.erase(m_Targets.begin() + s64(i));
    }
    for (size_t i = m_Targets.size(); i-- > 0;) {
        KryDungObj* monster = m_Targets[i].Get();
        if (!monster || !monster->IsThrowable()) continue;
        if (KrySpells::DistSq(monster->GetPos(), GetPos()) > reach * reach) continue;
        const Vek::Point2D_f32 d{m_Centre.m_X - monster->m_X, m_Centre.m_Y - monster->m_Y};
        const f32 dist = KrySpells::Length(d);
        // A monster exactly on the centre keeps a zero vector, which avoids a division by zero.
        const Vek::Point2D_f32 u = dist > 0 ? Vek::Point2D_f32{d.m_X / dist, d.m_Y / dist} : d;
        Vek::RefPtr<KryThrowControlObj> control(new KryThrowControlObj());
        // Tries landing points from near the centre back to the monster itself. At a distance of
        // 150 they lie 140, 130 and so on down to 0 units along its way, and the first that is
        // accepted is used.
        for (s32 k = 1; k <= 15; ++k) {
            const f32 along = dist - f32(k) * dist / 15.0f;
            const f32 x = monster->m_X + u.m_X * along, y = monster->m_Y + u.m_Y * along;
            if (control->KryThrowControlBaseObj::TrySetupThrow(monster, dungeon, style, 1.0f, 0.1f, nullptr, true, x,
                                                               y)) {
                dungeon->AddObject(control.Get(), false);
                break;
            }
        }
        // One swing for each monster reached, even if no landing point was found for it, so a
        // bigger crowd hurts the centre monster more. A strength of 0 turns this off.
        if (KryMonsterObj* centre = LiveMonster(m_Target); centre && m_SwingStrength > 0) {
            u32 flags = 0x1000;
            if (state == 4 && Counts(card)) flags |= 0x800;
            Vek::RefPtr<KrySwistObj> swing(new KrySwistObj());
            swing->SetupSwistOverEnemy(centre, dungeon, 0, flags, KryDamageRecord{m_SwingStrength, 0}, nullptr, 666);
            swing->SetSwingValue(1.0f);
            dungeon->AddObject(swing.Get(), false);
        }
        // Each monster gets one attempt only, whether or not the throw succeeded.
        m_Targets.erase(m_Targets.begin() + s64(i));
    }
}

void KryClusterCtrlObj::Update(VekTime dtIn, KryDungeonBase* dungeon) {
    const f32 dt = f32(dtIn);
    m_Elapsed += dt;
    KryMonsterObj* centre = LiveMonster(m_Target);
    if (centre) m_Centre = centre->GetPos();
    PullStep(dungeon);
    // By now the wave has passed the full radius, so the centre monster is let go.
    if (m_Targets.empty() && m_Elapsed > 0.75f) m_Target.Reset(nullptr);
    if (m_Effect) m_Effect->Update(dt, 0, 0, 0, 0, 1.0f);
    // With the targets gone, the object still waits for the last particles, so the effect isn't
    // cut off.
    if (m_Targets.empty() && m_Elapsed > 0.5f && (!m_Effect || m_Effect->GetParticleCount() == 0)) {
        if (dungeon) dungeon->RemoveObject(this, 0);
        return;
    }
    // Looked up again because the target may have been released above; the older pointer would
    // keep following it.
    if ((centre = LiveMonster(m_Target))) KryMoveOnto(this, centre->GetRenderPos(), dungeon);
}

void KryClusterCtrlObj::RenderFloor(VekTime, KryDungeonBase* dungeon) {
    if (!m_Effect) return;
    const auto saved = Vek::Graphics::GetTransform();
    Vek::Graphics::ScaleTransform(1.0f, 1.0f / KrySpells::VerticalScale(dungeon));
    Vek::Graphics::TranslateTransform(m_X, m_Y);
    // Size goes by level: 0.33 at index 0, 0.66 at 1 and 0.99 at 2.
    const f32 s = f32(m_LevelIndex) * 0.33f + 0.33f;
    Vek::Graphics::ScaleTransform(s, s);
    m_Effect->FlushPendingUpdate(0, 0, 0, 0, 1.0f);
    Vek::Graphics::SetBlendMode(1);
    Vek::Graphics::SetTransform(saved);
}

// The order of the fields is the saved format, so it must stay the same for reading and writing.
bool KryClusterCtrlObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    if (!io.F32(m_CollectRadius).F32(m_Elapsed).U8(m_SwingStrength).Bool(m_SpareFlag).Ok()) return false;
    // It ends once its time passes half a second with no target left.
    if (!KrySavedRange(io.Loading(), "KryClusterCtrlObj::Serialize")
             .Distance("radius", m_CollectRadius)
             .Real("elapsed", m_Elapsed, 0, 1.0e6f)
             .Ok())
        return false;
    if (!SerializeRefList(dungeon, io, m_Targets)) return false;
    if (!SerializeRef(dungeon, ser, m_Target)) return false;
    // The centre isn't saved; it restarts from the position, and Update replaces it if the target
    // is alive.
    if (io.Loading()) m_Centre = GetPos();
    return true;
}

// ---- delayed swing ----------------------------------------------------------------

KryDelayedSwist::KryDelayedSwist(f32 delay, KryDungObj* swing) : m_Swing(swing), m_Delay(delay) {
    m_Radius = 20.0f;
    m_Flags = 0x2840;
}

void KryDelayedSwist::Update(VekTime dt, KryDungeonBase* dungeon) {
    // Without a dungeon the delay still runs down, and the swing is added on the first later
    // update that has one.
    m_Delay -= f32(dt);
    if (m_Delay > 0 || !dungeon) return;
    if (m_Swing) dungeon->AddObject(m_Swing.Get(), false);
    dungeon->RemoveObject(this, 0);
}

// ---- start-up -------------------------------------------------------------------

KryClusterCtrlObj* KryStartPointCluster(KryDungeonBase* dungeon, f32 x, f32 y) {
    if (!dungeon) return nullptr;
    // No target is set here, so the monsters are pulled to the bare point and the strength of 1
    // leads to no swings.
    Vek::RefPtr<KryClusterCtrlObj> cluster(new KryClusterCtrlObj(1, true));
    cluster->SetPos(x, y);
    // Comes after SetPos, because without a target the object's own position is the centre of the
    // search.
    cluster->CollectTargets(500.0f);
    return dungeon->AddObject(cluster.Get(), false) ? cluster.Get() : nullptr;
}

namespace {

// The slot expects no result, so the returned cluster is dropped here.
void PointCluster(KryDungeonBase* dungeon, f32 x, f32 y) { KryStartPointCluster(dungeon, x, y); }

}  // namespace

void KryInstallCluster() { Vek::SetHookIfEmpty(KryGetPlayerHooks().m_Cluster, &PointCluster); }
