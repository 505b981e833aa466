#pragma once
// Throw control: carries a dungeon object (a monster, the hero, a barrel) in
// a hop to a target point. It keeps the landing spot reserved, moves the
// object along the line while it is drawn raised on a sine arc, and applies
// the landing effects (shockwaves, fire, stun, slow, cold, a script event)
// when it arrives. Every leap, knock-back, jump and hurl goes through it.
// The archdemon's variant floats slowly and lets ducks drop during its
// flight.

#include "game/dungeon/kry_dung_ifaces.h"
#include "game/dungeon/objects/kry_dung_obj.h"

class KryThrowControlBaseObj : public KryDungObj {
    VEK_DECLARE_CLASS(KryThrowControlBaseObj)
    // Throw flags.
    enum Flag : u32 {
        kStartDamage = 0x1,
        kLandShockwave1 = 0x2,
        kShortSpeedFactor = 0x4,
        kLandCold = 0x8,
        kLandStunFire = 0x10,
        kLandSlow = 0x20,
        kLandFire = 0x40,
        kLandStun = 0x80,
        kLandShockwave0 = 0x100,
        kLandScriptEvent = 0x200,
        kUntargetable = 0x400,
    };
    KryThrowControlBaseObj();

    // Sets up the throw of obj to (x, y); false when the landing spot is
    // refused, the object died of the start damage or cannot be thrown, or
    // it refuses its throw sequence (nothing is carried then). On true the
    // caller adds the controller to the level.
    bool TrySetupThrow(KryDungObj* obj, KryDungeonBase* dungeon, u32 flags, f32 speedFactor, f32 heightFactor,
                       KryDamageRecord damage, bool skipPlacementTest, f32 x, f32 y);
    // The form of the creatures: no damage for null; floorTest: test the spot.
    bool TrySetupThrow(KryDungObj* obj, KryDungeonBase* dungeon, u32 flags, f32 speedFactor, f32 heightFactor,
                       const KryDamageRecord* damage, bool floorTest, f32 x, f32 y) {
        return TrySetupThrow(obj, dungeon, flags, speedFactor, heightFactor, damage ? *damage : KryDamageRecord{},
                             !floorTest, x, y);
    }
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    // Height, travelled, speed, distance, saved flags, throw flags, damage,
    // the object and the reservation, the chances and the start.
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;
    f32 GetRemainingDuration() const { return m_Distance - m_Travelled; }
    // The carried object's height above its position now.
    virtual f32 GetHeight() const;

    // A crouch (strength, time) or a landing bounce added to a figure's
    // hierarchy; the creatures fill it with their jump mover.
    static inline void (*s_AddJumpMover)(KryDungObj* obj, f32 strength, f32 time, bool hero) = nullptr;

    Vek::WeakPtr<KryDungObj> m_Object;
    Vek::WeakPtr<KryDungObj> m_Reservation;
    f32 m_StartX = 0, m_StartY = 0;
    // The target (the reservation's position).
    f32 m_EndX = 0, m_EndY = 0;
    KryDamageRecord m_Damage{1, 0, 0};
    f32 m_ArcHeight = 0;
    // Negative: a start delay in seconds.
    f32 m_Travelled = 0;
    f32 m_Speed = 0;
    f32 m_Distance = 1.0f;
    u32 m_SavedFlags = 0;
    f32 m_FreezeChance = 1.0f, m_IcicleChance = 1.0f;
    u32 m_Style = 0;
    bool m_Finished = false;

protected:
    // Reserves the landing spot (placement-tested unless skipped); false when refused.
    bool Reserve(KryDungObj* obj, KryDungeonBase* dungeon, const char* label, bool test, f32 x, f32 y);
    void RemoveReservation(KryDungeonBase* dungeon);
    // Moves the object and the controller along the line to the reservation.
    void Advance(KryDungeonBase* dungeon, KryDungObj* obj, f32 step);
    // Ends a finished throw and waits out a start delay: false when the update stops there.
    bool UpdateStart(KryDungeonBase* dungeon, KryDungObj* obj, f32 dt);
    // Puts the object on the reservation, restores its flags and ends its throw.
    void PutDown(KryDungeonBase* dungeon, KryDungObj* obj);
    void LandingEffects(KryDungeonBase* dungeon, KryDungObj* obj);
};

class KryThrowControlObj : public KryThrowControlBaseObj, public KryIThrowControl {
    VEK_DECLARE_CLASS(KryThrowControlObj)
    static constexpr u32 kPoolChunk = 16;
    KryThrowControlObj() = default;
    static void* operator new(size_t size);
    static void operator delete(void* p);
    using KryThrowControlBaseObj::TrySetupThrow;
    // The level's form: a damage byte taken at the start, a floor-test flag.
    bool TrySetupThrow(KryDungObj* monster, KryDungeonBase* dungeon, s32 style, f32 speedFactor, f32 heightFactor,
                       u8 damage, s32 floorTest, Vek::Point2D_f32 target) override;
};

class KryArchdemonThrowControlObj : public KryThrowControlBaseObj {
    VEK_DECLARE_CLASS(KryArchdemonThrowControlObj)
    static constexpr u32 kPoolChunk = 2;
    KryArchdemonThrowControlObj() = default;
    static void* operator new(size_t size);
    static void operator delete(void* p);
    // No throw flags, always a placement test, slower and lower.
    bool TrySetupThrow(KryDungObj* obj, KryDungeonBase* dungeon, f32 speedFactor, f32 heightFactor,
                       KryDamageRecord damage, f32 x, f32 y);
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;
    f32 GetHeight() const override;

    f32 m_BobPhase = 0;
    f32 m_LiftPhase = 0;
    s32 m_DucksLeft = 2;
    f32 m_DuckTimer = 0;

private:
    void SpawnDuck(KryDungeonBase* dungeon, KryDungObj* carried);
};
