#pragma once
// Everything that flies in a straight or steered line and hits on contact:
// the hero's arrows and bolts, the monsters' bolts, axes and orbs, and the
// bolts of containers and traps. The missile kind (0..24) picks the look,
// light, speed, element, sounds and what a hit on a wall, a monster, the
// hero or anything else does.

#include "game/dungeon/kry_dung_ifaces.h"
#include "game/dungeon/objects/kry_dung_obj.h"

class KryDungeon;
class KryPlayerObj;

// The fire-bolt card's burst of extra bolts: the card keeps the burst's timer
// (counting down in its update) and charges.
class KryIFireBurstCard {
public:
    virtual ~KryIFireBurstCard() = default;
    virtual f32 GetBurstTimer() const = 0;
    virtual void StartBurst(f32 seconds, s32 charges) = 0;
    // Takes one charge; the last sets the timer to -8.
    virtual bool UseBurstCharge() = 0;
};

// The flight of the arcane spiral bolt (kind 15).
struct KryMissileSpiralState {
    f32 m_Phase = 0;
    f32 m_AmplitudeScale = 1.0f;
    f32 m_CenterX = 0, m_CenterY = 0;
};

class KryMissileObj final : public KryDungObj, public KryIMissile {
    VEK_DECLARE_CLASS(KryMissileObj)
public:
    static constexpr u8 kMaxKind = 24;
    enum MissileFlag : u16 {
        kSeeking = 0x1,
        kOrangeMark = 0x2,
        kSpawned = 0x4,
        kMagentaMark = 0x8,
        kDeflected = 0x10,
    };
    // The side byte (the base's colour-index byte) of the two sides.
    static constexpr u8 kMonsterSide = 1, kPlayerSide = 2;
    static constexpr u8 kNoSlot = 6;
    // The object flag of arcane bolts, axes and orbs: their hits play no effects.
    static constexpr u32 kNoEffectsFlag = 0x10000;

    KryMissileObj();
    ~KryMissileObj() override;
    static void* operator new(size_t size);
    static void operator delete(void* p);

    // ---- KryIMissile
    void Launch(KryDungObj* shooter, u8 kind, s8 damage, bool isPlayer, u8 chainCount, u8 bounceCount,
                f32 speedFactor, bool silent, Vek::Point2D_f32 start, Vek::Point2D_f32 direction) override;
    void ShootFrom(KryDungObj* shooter, u8 kind, s8 damage, bool isPlayer, u8 chainCount, u8 bounceCount,
                   f32 speedFactor, Vek::Point2D_f32 target) override;
    void SetSeekPoint(f32 seekTimer, Vek::Point2D_f32 point) override;
    void SetTargetObj(KryDungObj* target) override { m_Target.Reset(target); }
    void SetExcludedObj(KryDungObj* obj) override { m_Excluded.Reset(obj); }
    void SetHitChance(f32 percent) override { m_HitChance = percent; }
    void SetSpecialAttackSlot(u8 slot) override { m_SpecialSlot = slot; }
    void SetMissileFlags(u16 set, u16 clear) override { m_MissileFlags = u16((m_MissileFlags | set) & ~clear); }
    void SetSpiralScale(f32 scale) override {
        if (m_Spiral) m_Spiral->m_AmplitudeScale = scale;
    }
    KryDungObj* GetSource() const override { return m_Shooter.Get(); }
    u8 GetMissileKind() const override { return m_Kind; }
    s32 HitPlayer(KryDungObj* player, KryDungeonBase* dungeon) override;
    void Deflect(KryDungObj* player, KryDungeonBase* dungeon) override;
    // What a melee swing reads of the missile that struck: the split count is
    // the bounce count of arrows (the hero's splitting-arrow card sets it).
    Vek::Point2D_f32 GetMissileVelocity() const override { return m_Velocity; }
    s32 GetMissileDamage() const override { return m_Damage; }
    u32 GetMissileFlags() const override { return u32(m_MissileFlags) | (m_Flags & kNoEffectsFlag); }
    f32 GetSpeedValue() const override { return m_SpeedFactor; }
    u8 GetSplitCount() const override { return m_Kind <= 4 ? m_BounceCount : 0; }
    void ChainOnKill(KryDungeonBase* dungeon) override;
    void SetLastHit(KryDungObj* obj) override { m_Excluded.Reset(obj); }

    // ---- KryDungObj
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void Render(VekTime dt, KryDungeonBase* dungeon) override { DrawSprites(dungeon); }
    void RenderFront(VekTime dt, KryDungeonBase* dungeon) override { DrawSprites(dungeon); }
    void RenderTop(VekTime dt, KryDungeonBase* dungeon) override;
    void RenderFloor(VekTime dt, KryDungeonBase* dungeon) override;
    void OnActiveAreaChange(bool active, bool byWindow) override;
    s32 OnWallCollision(KryDungeonBase* dungeon, f32 nx, f32 ny, bool isLowWall) override;
    s32 OnObjectCollision(KryDungObj* other, KryDungeonBase* dungeon) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;
    // The shooter read with the level takes its reference.
    void OnLoaded(KryDungeonBase* dungeon) override;

    // ---- the kind's values
    // The kind's base speed times the speed factor.
    f32 GetSpeed() const;
    KryDamageRecord GetDamage() const;
    // 1.5, or the kind's own life off the floor.
    f32 ResetLife() const;
    static bool IsHomingKind(u8 kind) { return kind == 5 || kind == 6 || kind == 7 || kind == 9 || kind == 22; }
    static bool IsArcaneKind(u8 kind) { return (kind >= 13 && kind <= 18) || kind == 23; }
    static bool IsBouncingBolt(u8 kind) { return kind >= 19 && kind <= 21; }
    bool IsPlayerSide() const { return m_OutlineColor == kPlayerSide; }

    void PlayShootSound();
    void PlayWallHitSound(bool bounced);
    void PlayTargetHitSound();

    // A new missile from this one's place at the next monster; null at the
    // end of the chain.
    KryMissileObj* ChainToNextTarget(KryDungeon* dungeon, KryDungObj* hitObject);
    // Bouncing bolts (19-21) meeting an object.
    s32 TouchObject(KryDungObj* other, KryDungeonBase* dungeon);
    void BounceOffWall(f32 nx, f32 ny);
    void SteerTowards(f32 dt, Vek::Point2D_f32 target);
    void ExplodeFireBolt(KryDungeonBase* dungeon, KryDungObj* monster, f32 chance, s32 level);
    void ExplodeIceBolt(KryDungeonBase* dungeon, KryDungObj* monster);
    // Throws the monster away from the missile; the fallback hit when it cannot be thrown.
    void KnockBack(KryDungeonBase* dungeon, KryDungObj* monster, KryDamageRecord fallback);
    void HolyBoltHit(KryDungeonBase* dungeon, KryDungObj* monster);
    void IntuitionArrowHit(KryDungeonBase* dungeon, KryDungObj* monster);
    static void IntuitionHit(KryDungeonBase* dungeon, KryDungObj* monster);
    void TryArtifactShockwave(KryDungeonBase* dungeon);
    void TryQuiverShockwave(KryDungeonBase* dungeon, KryDungObj* tracked);
    void SpawnShockwave(KryDungeonBase* dungeon, u8 kind, u8 element, KryDungObj* tracked);
    void RefundSpecialAttack();
    // The end effect at the missile, then its removal.
    void End(KryDungeonBase* dungeon, bool endEffect = true);
    void DrawSprites(KryDungeonBase* dungeon);

    // Hits in a row that the hero's shield card did not block; shared by all
    // missiles and reset when a run starts (a game of the character opens).
    static inline s32 s_UnblockedHits = 0;
    // Starts the counter again when the character's open game is another.
    static void SyncRun();

    KryMissileSpiralState* m_Spiral = nullptr;
    Vek::RefPtr<KryDungObj> m_Shooter;
    Vek::WeakPtr<KryDungObj> m_Target;
    Vek::WeakPtr<KryDungObj> m_Excluded;
    Vek::WeakPtr<KryDungObj> m_LightFade;
    Vek::Point2D_f32 m_Velocity;
    Vek::Point2D_f32 m_LastTargetPoint;
    f32 m_HeightFactor = 1.0f;
    f32 m_Life = 0;
    f32 m_Age = 0;
    f32 m_HitChance = 100.0f;
    f32 m_SpeedFactor = 1.0f;
    f32 m_SeekTimer = 0;
    f32 m_EvaporateTimer = -1.0f;
    u16 m_MissileFlags = 0;
    s8 m_Damage = 0;
    u8 m_Kind = 6;
    u8 m_ChainCount = 0;
    u8 m_BounceCount = 0;
    u8 m_SpecialSlot = kNoSlot;
    // Removed in this frame already.
    bool m_Ended = false;
    // The shooter's slot while a level is read.
    KryDungObj* m_PendingShooter = nullptr;
};

// The missiles' start-up part: the speed of the arcane bolts is read from
// the globals, and the unblocked-hit counter starts again with each run.
void KryInstallMissiles();
