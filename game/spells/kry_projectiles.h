#pragma once
// What the monsters shoot and throw, for now the least of each: a missile
// that flies to its aim point and hurts the first object of the other side
// it meets, an object lobbed to a point that hurts the hero where it lands,
// the electric bolt of electric monsters, the corpse copy a spore leaves and
// the fires that monsters test.

#include "engine/core/object/auto_instance_list.h"
#include "game/dungeon/objects/kry_dung_obj.h"

class KryMissileObj : public KryDungObj {
    VEK_DECLARE_CLASS(KryMissileObj)
    static constexpr f32 kSpeed = 500.0f;
    static constexpr f32 kLifeTime = 5.0f;
    KryMissileObj();
    static void* operator new(size_t size);
    static void operator delete(void* p);

    // Starts on the shooter's circle towards the aim point.
    void ShootFrom(KryDungObj* shooter, u32 kind, u16 damage, f32 speedFactor, f32 aimX, f32 aimY);
    // Starts at a point along a direction.
    void Launch(KryDungObj* shooter, u32 kind, u16 damage, f32 x, f32 y, f32 dirX, f32 dirY);
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    // The hit the missile deals: fire, ice or poison by its kind.
    KryDamageRecord GetDamage() const;

    Vek::WeakPtr<KryDungObj> m_Shooter;
    u32 m_Kind = 0;
    u16 m_DamageAmount = 0;
    // 0..100.
    f32 m_HitChance = 100.0f;
    f32 m_AimX = 0, m_AimY = 0;
    f32 m_DirX = 0, m_DirY = 0;
    f32 m_Speed = kSpeed;
    f32 m_Turn = 0;
    // 0x4: straight far flight past the aim point.
    u32 m_MissileFlags = 0;
    f32 m_Age = 0;
    bool m_ShotByMonster = true;
};

class KryLobObj : public KryDungObj {
    VEK_DECLARE_CLASS(KryLobObj)
    static constexpr f32 kFlightTime = 0.8f;
    static constexpr f32 kHitRadius = 40.0f;
    KryLobObj();
    static void* operator new(size_t size);
    static void operator delete(void* p);

    void ThrowFromMonster(KryDungObj* thrower, u32 kind, u16 damage, f32 x, f32 y);
    void Update(VekTime dt, KryDungeonBase* dungeon) override;

    Vek::WeakPtr<KryDungObj> m_Owner;
    u32 m_Kind = 0;
    u16 m_DamageAmount = 0;
    f32 m_StartX = 0, m_StartY = 0, m_EndX = 0, m_EndY = 0;
    f32 m_Time = 0;
};

class KryElectricBoltObj : public KryDungObj {
    VEK_DECLARE_CLASS(KryElectricBoltObj)
    KryElectricBoltObj();
    // The bolt waits while its running time is negative.
    void Launch(f32 lifeTime, u32 look, KryDungObj* owner, f32 speedFactor, f32 x, f32 y, f32 dirX, f32 dirY);
    void Update(VekTime dt, KryDungeonBase* dungeon) override;

    Vek::WeakPtr<KryDungObj> m_Source;
    f32 m_LifeTime = 4.0f;
    f32 m_Running = 0;
    u32 m_Look = 1;
    f32 m_VelX = 0, m_VelY = 0;
};

// The copy of a dead monster's body left at its place for a time.
class KryBlindSpotObj : public KryDungObj {
    VEK_DECLARE_CLASS(KryBlindSpotObj)
    KryBlindSpotObj() { m_Flags = kDungObjNoFloorTest; }
    void Init(f32 time, f32 x, f32 y);
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    f32 m_Time = 0;
};

class KryFireObj : public KryDungObj, public Vek::AutoInstanceList<KryFireObj> {
    VEK_DECLARE_CLASS(KryFireObj)
    KryFireObj() { m_Flags = kDungObjNoFloorTest; }
    // Whether the object's circle overlaps a live fire.
    static bool TouchesAnyFire(KryDungObj* obj);
};

// The spells library's start-up call: fills the monsters' slots.
void KryInstallSpells();
