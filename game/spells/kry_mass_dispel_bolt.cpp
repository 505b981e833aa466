/*
 * Draws a curved lightning bolt between the hero and a monster for a limited time. Start works out
 * both end points once and builds the bolt effect, and Update ages it and keeps the object on the
 * monster. The object goes when its time is up or its target no longer exists. The target is held
 * weakly, so the bolt never keeps a monster alive.
 */
#include "game/spells/kry_mass_dispel_bolt.h"

#include "engine/animation/hier_instance.h"
#include "engine/core/root/allocator.h"
#include "engine/core/root/random.h"
#include "engine/graphics/render_state.h"
#include "engine/particles/lightning_fx.h"
#include "engine/particles/particle_io.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/dungeon/objects/kry_saved_place.h"
#include "game/dungeon/objects/kry_visual_base_obj.h"
#include "game/spells/kry_spell_follow.h"
#include "game/spells/kry_spell_kit.h"
#include "game/spells/kry_spell_support.h"

#include <cmath>

VEK_IMPLEMENT_CLASS(KryMassDispellObj, "KryMassDispellObj",
                    Vek::ClassSpec<KryMassDispellObj>().UnnamedOnly().Base<KryDungObj>())

namespace {

Vek::Allocator<KryMassDispellObj, KryMassDispellObj::kPoolChunk>& Pool() {
    // Built on the first call, so the pool is ready whenever the first object is allocated.
    static Vek::Allocator<KryMassDispellObj, KryMassDispellObj::kPoolChunk> pool;
    return pool;
}

}  // namespace

void* KryMassDispellObj::operator new(size_t) { return Pool().Allocate(); }
void KryMassDispellObj::operator delete(void* p) { Pool().Free(p); }

KryMassDispellObj::KryMassDispellObj() {
    m_Radius = 20.0f;
    m_Flags = 0xd50;
}

KryMassDispellObj::~KryMassDispellObj() = default;

void KryMassDispellObj::SetTarget(KryDungObj* obj) {
    KryTakeTarget<KryMonsterObj>(this, m_Target, obj);
}

Vek::Point2D_f32 KryMassDispellObj::EndPoint(KryDungeonBase* dungeon, KryDungObj* obj, s32 index, bool several) {
    const f32 vs = KrySpells::VerticalScale(dungeon);
    auto* monster = Vek::VekCast<KryMonsterObj>(obj);
    const f32 height = monster ? monster->m_HeartsHeight : 0.0f;
    // World y is divided by the vertical scale before the height is taken off, because the height
    // is in screen units. With several bolts, index 0 lands 28 units left of the monster and index
    // 1 lands 28 units right; a single bolt stays at its x.
    return {obj->m_X + 56.0f * f32(index) - (several ? 28.0f : 0.0f), obj->m_Y / vs - (height + 58.0f)};
}

void KryMassDispellObj::Start(KryDungObj* monster, s32 index, bool several) {
    m_Flag = false;
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    KryDungObj* hero = dungeon ? dungeon->GetPlayerObj() : nullptr;
    if (!monster || !hero) return;
    const f32 vs = KrySpells::VerticalScale(dungeon);
    Vek::Point2D_f32 staff{hero->m_X, hero->m_Y / vs};
    Vek::Point2D_f32 offset;
    auto* body = Vek::VekCast<KryVisualBaseObj>(hero);
    // Without a hierarchy instance or that reference point, the bolt starts at the hero's own
    // position.
    if (body && body->m_HierInst && body->m_HierInst->GetRefPointPosition(VekString("staff_core"), offset)) {
        staff.m_X += offset.m_X;
        staff.m_Y += offset.m_Y;
    }
    const Vek::Point2D_f32 end = EndPoint(dungeon, monster, index, several);
    const f32 dx = end.m_X - staff.m_X, dy = end.m_Y - staff.m_Y;
    const f32 len = std::sqrt(dx * dx + dy * dy);
    // The control point is the middle of the line, shifted by its length. For a 300 unit bolt it
    // moves up to 150 sideways and 100 to 150 towards smaller y, so the arc always bends upwards.
    const f32 r1 = Vek::RandFloat(-len / 2, len / 2);
    const f32 r2 = Vek::RandFloat(-len / 2, -len / 3);
    const Vek::Point2D_f32 control{staff.m_X + dx / 2 + r1, staff.m_Y + dy / 2 + r2};
    m_Bolt = new Vek::VekLightningFX("lfx", "Mass Dispell", end.m_X, end.m_Y, control.m_X, control.m_Y, staff.m_X,
                                     staff.m_Y);
    KrySpells::PlayAt(dungeon, "sound_kry\\magic_lightning.ogg", hero->GetPos());
}

void KryMassDispellObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    // Time runs at half speed, so the limit of 2 is reached after 4 seconds. Serialize checks the
    // same limit, so change both together.
    m_Time += 0.5f * f32(dt);
    if (m_Bolt) m_Bolt->Update(dt);
    KryDungObj* target = m_Target.Get();
    if (!target || m_Time >= 2.0f) {
        if (dungeon) dungeon->RemoveObject(this, 0);
        return;
    }
    KryMoveOnto(this, target->GetPos(), dungeon);
}

void KryMassDispellObj::RenderFront(VekTime, KryDungeonBase*) {
    if (m_Bolt) m_Bolt->Render(0);
}

void KryMassDispellObj::RenderAdditive(VekTime, KryDungeonBase*) {
    if (m_Bolt) m_Bolt->Render(0);
    Vek::Graphics::SetBlendMode(2);
}

bool KryMassDispellObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    // The bolt effect is not stored, which is why Update and the drawing methods test m_Bolt
    // first.
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    if (!io.F32(m_Time).Bool(m_Flag).Ok()) return false;
    // The bolt ends when its time reaches 2.
    if (!KrySavedRange(io.Loading(), "KryMassDispellObj::Serialize").Real("time", m_Time, 0, 2.0f).Ok()) return false;
    return KrySpellKit::SerializeRef(dungeon, ser, m_Target);
}
