#pragma once
// The spell objects the level makes and reads, as far as the level needs
// them for now: the statue that opens a portal, lobbed objects with the
// space they reserve, missiles, electric bolts, fire, icicles, the
// boss-fight camera, falling rocks and the rogue's decoys.

#include "engine/core/root/singleton.h"
#include "game/dungeon/kry_dung_ifaces.h"
#include "game/objects/kry_level_objects.h"

// The statue that opens a portal; one at most, reached process-wide.
// It is the level's way on: its entrance kind is 0 whatever its tileset.
class KryErectusObj : public KryEntranceObj, public KryIErectus {
    VEK_DECLARE_CLASS(KryErectusObj)
    KryErectusObj();
    ~KryErectusObj() override;
    static KryErectusObj* GetInstance();
    u8 GetMode() const override { return m_Mode; }
    // Types 0, 1 and 2 take the statue and glow of the maze, the catacombs
    // and hell; the sprite is drawn when a texture is given.
    void Setup(u8 type, u32 sprite, Vek::Texture* texture, f32 x, f32 y, s32 spriteX, s32 spriteY);
    // Above mode 1 the visible player coming near discovers the exit.
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void Render(VekTime dt, KryDungeonBase* dungeon) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;

    u8 m_Mode = 0;
    u8 m_Type = 0;
};

// Floor kept free for a landing: a negative life lasts until removed.
class KryReservedSpaceObj : public KryDungObj, public KryIReservedSpace {
    VEK_DECLARE_CLASS(KryReservedSpaceObj)
    KryReservedSpaceObj() = default;
    void Setup(f32 radius, f32 life, const char* label, u32 flags) override;
    void Update(VekTime dt, KryDungeonBase* dungeon) override;

    f32 m_Life = -1.0f;
    VekString m_Label;
};

// Flies from its start to its target in a second and lands there: with
// "kry_shake" the level quakes; the space it holds goes with it.
class KryLobObj final : public KryDungObj, public KryILob {
    VEK_DECLARE_CLASS(KryLobObj)
    static constexpr f32 kFlightTime = 1.0f;
    KryLobObj();
    static void* operator new(size_t size);
    static void operator delete(void* p);
    u8 GetLobKind() const override { return m_Kind; }
    void ThrowFromMonster(KryDungObj* thrower, u8 kind, s32 a, s32 b, KryDungObj* space, Vek::Point2D_f32 startOffset,
                          Vek::Point2D_f32 target) override;
    void ThrowToPosition(u8 kind, s32 a, s32 b, KryDungObj* target, s32 c, Vek::Point2D_f32 from,
                         Vek::Point2D_f32 to) override;
    void SetMarked(bool marked) override { m_Marked = marked; }
    void SetTag(u8 tag) override { m_Tag = tag; }
    KryDungObj* GetOwner() const override { return m_Owner.Get(); }
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    // What the landing leaves: a web lob a spider web, a trap seed a trap.
    void Land(KryDungeonBase* dungeon);
    static constexpr u8 kWebLob = 9, kElectricTrapSeed = 13, kElementalTrapSeed = 14;

    u8 m_Kind = 0, m_Tag = 0;
    bool m_Marked = false;
    Vek::Point2D_f32 m_From, m_To;
    f32 m_Time = 0;
    Vek::WeakPtr<KryDungObj> m_Space;
    // The monster that threw it.
    Vek::WeakPtr<KryDungObj> m_Owner;
};

// A projectile flying straight on, or turning toward its homing target, until
// a wall stops it, it hits or its time ends.
class KryMissileObj final : public KryDungObj, public KryIMissile {
    VEK_DECLARE_CLASS(KryMissileObj)
    static constexpr f32 kSpeed = 600.0f, kLife = 2.0f, kHomingTurn = 8.0f;
    KryMissileObj();
    static void* operator new(size_t size);
    static void operator delete(void* p);
    void Launch(KryDungObj* source, u8 kind, s32 damage, u32 ownerFlags, f32 factor, Vek::Point2D_f32 start,
                Vek::Point2D_f32 direction) override;
    void ShootFrom(KryDungObj* source, u8 kind, s32 a, s32 b, s32 c, s32 d, s32 e, f32 factor, s32 f,
                   Vek::Point2D_f32 target) override;
    void SetStraightFlight(f32 value, Vek::Point2D_f32 target) override;
    void SetTargetObj(KryDungObj* target) override { m_Target.Reset(target); }
    void SetFlightValue(f32 value) override { m_FlightValue = value; }
    void SetHitChance(f32 percent) override { m_HitChance = percent; }
    void SetTurnFactor(f32 factor) override { m_Turn = factor; }
    KryDungObj* GetSource() const override { return m_Source.Get(); }
    u8 GetMissileKind() const override { return m_Kind; }
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    s32 OnWallCollision(KryDungeonBase* dungeon, f32 nx, f32 ny, bool isLowWall) override;
    // A missile of the hero ends on the first monster its circle meets, which
    // takes its damage (with the kind's fire, ice or poison flag).
    void HitMonsterOfHero(KryDungeonBase* dungeon);

    u8 m_Kind = 0;
    s32 m_Damage = 0;
    u32 m_FlightBits = 0;
    Vek::Point2D_f32 m_Velocity, m_StraightTarget;
    f32 m_StraightDelay = 0, m_FlightValue = 0, m_Time = 0;
    f32 m_HitChance = 100.0f, m_Turn = 0;
    Vek::WeakPtr<KryDungObj> m_Source, m_Target;
    bool m_Stopped = false;
};

// Flies at the globals' "electric_bolt_speed" times its speed factor until
// its life time ends; it waits while its running time is negative.
class KryElectricBoltObj final : public KryDungObj, public KryIElectricBolt {
    VEK_DECLARE_CLASS(KryElectricBoltObj)
    KryElectricBoltObj();
    static void* operator new(size_t size);
    static void operator delete(void* p);
    void Launch(f32 lifeTime, u32 look, s32 zero, KryDungObj* owner, f32 speedFactor, Vek::Point2D_f32 from,
                Vek::Point2D_f32 direction) override;
    void SetRunningTime(f32 seconds) override { m_Time = seconds; }
    KryDungObj* GetOwner() const override { return m_Owner.Get(); }
    void Update(VekTime dt, KryDungeonBase* dungeon) override;

    f32 m_Phases[2] = {};
    Vek::Point2D_f32 m_Velocity;
    f32 m_LifeTime = 4.0f, m_Time = 0;
    u32 m_Look = 1;
    Vek::WeakPtr<KryDungObj> m_Owner;
};

// A burning area: grows by stacks, refuses to grow again within 0.5 s, and
// burns out 5 s after it last grew.
class KryFireObj final : public KryDungObj, public KryIFire {
    VEK_DECLARE_CLASS(KryFireObj)
    static constexpr f32 kBurnTime = 5.0f;
    KryFireObj();
    static void* operator new(size_t size);
    static void operator delete(void* p);
    void Init(s32 amount, f32 size, f32 x, f32 y) override;
    s32 GetStackCount() const override { return m_Stacks; }
    f32 GetFireRadius() const override { return m_Radius; }
    bool Grow(f32 growth, s32 n) override;
    void Update(VekTime dt, KryDungeonBase* dungeon) override;

    s32 m_Stacks = 1;
    f32 m_SinceGrowth = 1000.0f;
};

class KryBlindSpotObj : public KryDungObj, public KryIBlindSpot {
    VEK_DECLARE_CLASS(KryBlindSpotObj)
    KryBlindSpotObj();
    void Init(f32 time, f32 x, f32 y) override;
    // Goes when its time runs out.
    void Update(VekTime dt, KryDungeonBase* dungeon) override;

    f32 m_Time = 0;
};

class KryIcicleObj : public KryDungObj, public KryIIcicle {
    VEK_DECLARE_CLASS(KryIcicleObj)
    static constexpr f32 kLife = 10.0f;
    KryIcicleObj();
    void Setup(f32 x, f32 y) override;
    u8 GetDirection() const override { return m_Direction; }
    void AddDecal(KryDungObj* decal) override { m_Decals.emplace_back(decal); }
    void Update(VekTime dt, KryDungeonBase* dungeon) override;

    u8 m_Direction = 0;
    f32 m_Time = 0;
    std::vector<Vek::WeakPtr<KryDungObj>> m_Decals;
};

// The camera target while bosses are fought: aims between the player and
// the first live boss; without one it hands the camera back and leaves.
class KryCamCtrlBossFight : public KryDungObj, public KryICamCtrlBossFight {
    VEK_DECLARE_CLASS(KryCamCtrlBossFight)
    KryCamCtrlBossFight();
    void Init(KryDungObj* boss, f32 x, f32 y) override;
    void QueueBoss(KryDungObj* boss) override { m_Bosses.emplace_back(boss); }
    Vek::Point2D_f32 GetAimPos() override;
    void Update(VekTime dt, KryDungeonBase* dungeon) override;

    std::vector<Vek::WeakPtr<KryDungObj>> m_Bosses;
};

// A falling rock: it waits its delay, lands on its target with a quake
// and dust, and is gone.
class KryAvalangeObj : public KryDungObj, public KryIAvalanche {
    VEK_DECLARE_CLASS(KryAvalangeObj)
    KryAvalangeObj();
    bool IsActive() const override { return m_Active != 0; }
    void Setup(f32 fallDelay, u8 deluxe, u8 damage, u8 kind, u8 zero, Vek::Point2D_f32 target) override;
    void SetMovementValues(const f32 values[3]) override { std::copy(values, values + 3, m_Movement); }
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;

    u8 m_Active = 1;
    u8 m_Deluxe = 0, m_Damage = 0, m_Kind = 0;
    // Below 0 while it waits.
    f32 m_Timer = 0;
    f32 m_Movement[3] = {};
};

// The rogue's decoys.
class KryRogueDecoyCtrlObj : public KryDungObj, public Vek::SingletonEx<KryRogueDecoyCtrlObj> {
    VEK_DECLARE_CLASS(KryRogueDecoyCtrlObj)
    KryRogueDecoyCtrlObj();

    std::vector<Vek::WeakPtr<KryDungObj>> m_Decoys;
};

// The spells library's start-up: fills the dungeon's slots for these objects.
void KryInstallSpells();
