#pragma once
// Brings a number of monsters of one type into the level over a time span,
// evenly spread over it, at free points of a square around itself; it may
// follow a target so that they keep arriving around it. Removes itself when
// its time is up.

#include "game/dungeon/kry_dung_ifaces.h"
#include "game/dungeon/objects/kry_dung_obj.h"

class KrySpawnMonsterControlObj : public KryDungObj, public KryISpawnControl {
    VEK_DECLARE_CLASS(KrySpawnMonsterControlObj)
    static constexpr u32 kPoolChunk = 16;
    KrySpawnMonsterControlObj() = default;
    static void* operator new(size_t size);
    static void operator delete(void* p);

    // Mode 1: the monsters drop in from the sky; 0: they appear.
    void Setup(f32 spread, f32 duration, Vek::Point2D_f32 point, u32 monsterType, u8 mode, u8 count);
    void SetupSpawn(f32 spread, f32 duration, Vek::Point2D_f32 point, u32 monsterType, u8 mode, u8 count) override {
        Setup(spread, duration, point, monsterType, mode, count);
    }
    void SetFollowed(KryDungObj* target) override { m_Target.Reset(target); }
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;
    // One monster at a free point of the square; none after 10 tries.
    void SpawnOne(KryDungeonBase* dungeon);

    Vek::WeakPtr<KryDungObj> m_Target;
    f32 m_Spread = 0;
    f32 m_Duration = 0;
    f32 m_Remaining = 0;
    u32 m_MonsterType = 0;
    u8 m_Mode = 0;
    u8 m_Total = 0;
    u8 m_Left = 0;
};
