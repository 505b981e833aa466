/*
 * Spreads a batch of spawns over time by comparing the share of the span that has passed with the
 * number already attempted. Setup, or a load through Serialize, fills the counters first; Update
 * then moves the object to its target, calls SpawnOne for what is due and finally has the dungeon
 * remove it. The attempts made so far are m_Total - m_Left, so both counts must be saved together.
 */
#include "game/creatures/monsters/kry_spawn_monster_control.h"

#include "engine/core/files/object_serializator.h"
#include "engine/core/root/allocator.h"
#include "engine/core/root/log.h"
#include "engine/core/root/random.h"
#include "engine/particles/particle_io.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/monsters/monster_level.h"
#include "game/dungeon/kry_dungeon_base.h"

#include <algorithm>
#include <cmath>

VEK_IMPLEMENT_CLASS(KrySpawnMonsterControlObj, "KrySpawnMonsterControlObj",
                    Vek::ClassSpec<KrySpawnMonsterControlObj>().UnnamedOnly().Base<KryDungObj>())

namespace {

Vek::Allocator<KrySpawnMonsterControlObj, KrySpawnMonsterControlObj::kPoolChunk>& Pool() {
    static Vek::Allocator<KrySpawnMonsterControlObj, KrySpawnMonsterControlObj::kPoolChunk> pool;
    return pool;
}

}  // namespace

// The size is ignored because a pool cell fits exactly this class; a larger derived class would
// need operators of its own.
void* KrySpawnMonsterControlObj::operator new(size_t) { return Pool().Allocate(); }

void KrySpawnMonsterControlObj::operator delete(void* p) { Pool().Free(p); }

void KrySpawnMonsterControlObj::Setup(f32 spread, f32 duration, Vek::Point2D_f32 point, u32 monsterType, u8 mode,
                                      u8 count) {
    m_Flags = 0x940;
    m_Spread = spread;
    m_Remaining = m_Duration = duration;
    SetPos(point.m_X, point.m_Y);
    m_Total = m_Left = count;
    m_MonsterType = monsterType;
    m_Mode = mode;
}

void KrySpawnMonsterControlObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    if (!dungeon) return;
    // Stopping at 0 makes the elapsed time equal the whole span on the last tick, so due reaches
    // m_Total before the removal below. With 5 monsters over 10 seconds, 4 seconds in gives 4 * 5
    // / 10 = 2 due.
    m_Remaining = std::max(m_Remaining - f32(dt), 0.0f);
    if (KryDungObj* target = m_Target.Get()) dungeon->MoveObject(this, target->m_X - m_X, target->m_Y - m_Y);
    // A span of 0 (or less) makes every monster due at once.
    const u8 due = m_Duration > 0 ? u8((m_Duration - m_Remaining) * f32(m_Total) / m_Duration) : m_Total;
    while (m_Left > 0 && m_Total - m_Left < due) {
        SpawnOne(dungeon);
        // Counted down even if SpawnOne found no room, so a crowded spot loses monsters instead of
        // holding up the loop.
        --m_Left;
    }
    if (m_Remaining <= 0) dungeon->RemoveObject(this, 0);
}

void KrySpawnMonsterControlObj::SpawnOne(KryDungeonBase* dungeon) {
    KryMonsterTypeData* type = KryMonsterTypeData::Get(s16(m_MonsterType), 0, -100);
    const f32 radius = type ? type->m_Radius : 20.0f;
    Vek::RandomEngine& rng = Vek::GetRandomEngine();
    for (int i = 0; i < 10; ++i) {
        const f32 x = m_X + Vek::RandFloat(-m_Spread, m_Spread), y = m_Y + Vek::RandFloat(-m_Spread, m_Spread);
        if (!KryMonsterLevel::IsFreeSpot(dungeon, x, y, radius)) continue;
        Vek::RefPtr<KryMonsterObj> m(new KryMonsterObj());
        m->Init(s32(m_MonsterType), u8(rng.Next() % 16), rng, m_Mode == 0 ? DMS_APPEAR : DMS_IDLE, true, 0, -100, false,
                x, y);
        if (!dungeon->AddObject(m.Get(), false)) return;
        if (m_Mode != 1) return;
        m->EnterState(DMS_APPEAR, false, TRANS_PIMP_RAIN);
        m->m_DecisionTimer = 2.5f;
        dungeon->AddForcedActiveObj(m.Get());
        // Played at the camera, not at the landing point. The pitch varies by up to five
        // semitones, a factor of about 1.33.
        dungeon->PlayDungSoundByName("sound_kry\\arrow_swoosh.ogg", 0, f32(dungeon->m_CameraX), f32(dungeon->m_CameraY),
                                     1.0f, Vek::RandFloat(1.0f, std::pow(1.0594631f, 5.0f)));
        return;
    }
}

bool KrySpawnMonsterControlObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    if (dungeon) {
        if (!dungeon->SerializeObjectRef(&m_Target, ser)) return false;
    } else {
        // Without a dungeon a single zero word takes the place of the target reference; on load it
        // is read and dropped.
        u32 none = 0;
        if (ser->Serialize32(&none, 1) != 1) return false;
    }
    Vek::BlockIO io(ser);
    io.F32(m_Spread).F32(m_Duration).F32(m_Remaining).U32(m_MonsterType).U8(m_Mode).U8(m_Total).U8(m_Left);
    if (!io.Ok()) return false;
    if (io.Loading()) {
        // An endless span would be turned into a count of spawns.
        if (!KryIsSavedFloat(m_Spread) || !KryIsSavedFloat(m_Duration) || !KryIsSavedFloat(m_Remaining)) {
            Vek::Log(Vek::kLogError, "KrySpawnMonsterControlObj::Serialize -> a span out of range (%g, %g, %g)",
                     f64(m_Spread), f64(m_Duration), f64(m_Remaining));
            return false;
        }
        // Never more left than in all, nor time beyond the span.
        m_Left = std::min(m_Left, m_Total);
        // A negative span counts as 0, which leaves no time and makes the next Update bring in the
        // rest at once.
        m_Remaining = m_Remaining >= 0 ? std::min(m_Remaining, std::max(m_Duration, 0.0f)) : 0.0f;
    }
    return true;
}
