#pragma once
// A melee swing: the short-lived object through which every close-combat
// blow and every projectile impact on a creature is shown and resolved. It
// draws a curved blade trail over its target; when the trail is half drawn
// the blow lands or misses, deals its damage and the side effects of the
// hero's cards (burning, chilling, poison, stun, knock-back, fear, shields,
// shadow swords, split missiles, bolt and orb bursts); it removes itself once
// the trail has faded.

#include "engine/core/root/color.h"
#include "engine/core/root/point.h"
#include "game/dungeon/kry_dung_ifaces.h"
#include "game/dungeon/objects/kry_dung_obj.h"
#include "game/dungeon/kry_trail.h"

#include <memory>

namespace Vek {
class EffectInstanceBase;
}

class KrySwistObj final : public KryDungObj, public KryISwist {
    VEK_DECLARE_CLASS(KrySwistObj)
    static constexpr u32 kPoolChunk = 4;
    static constexpr u32 kHandToHand = 666;
    // Swing flags.
    enum Flag : u32 {
        kNeverAbsorbed = 0x1,
        kStun = 0x2,
        kBurn = 0x4,
        kSlow = 0x8,
        kFreeze = 0x10,
        kAbsorbed = 0x20,
        kShieldItself = 0x40,
        kShieldBreaker = 0x80,
        kWake = 0x100,
        kFear = 0x400,
        kShockwaveOnKill = 0x800,
        kSecondary = 0x1000,
        kCannotMiss = 0x2000,
        kPoison = 0x4000,
        kKnockBack = 0x8000,
        kBoltBurst = 0x10000,
        kLeap = 0x20000,
        kOrbBurst = 0x40000,
        kShadowSword = 0x80000,
        kExtraElement = 0x100000,
        kBoltsOnKill = 0x200000,
        kShockwaveKind3 = 0x400000,
        kBoltsOnHit = 0x800000,
        kRageSound = 0x1000000,
        kRageAnyFamily = 0x2000000,
    };

    KrySwistObj();
    ~KrySwistObj() override;
    static void* operator new(size_t size);
    static void operator delete(void* p);

    // The swing over the target with its look, flags, damage and the missile
    // that caused it; type is the missile kind whose card effects are rolled
    // (666: the missile's own, or a blow in hand-to-hand combat).
    void SetupSwistOverEnemy(KryDungObj* target, KryDungeonBase* dungeon, u32 look, u32 flags,
                             KryDamageRecord damage, KryDungObj* missile, u32 type);
    // The older form: {look, flags, damage amount, element bits, type}.
    void SetupSwistOverEnemy(KryDungObj* monster, const f32 values[5]) override;
    void SetSwingValue(f32 value) override { m_HitFactor = value; }
    // Makes, sets up and adds a swing; the swing, or null.
    static KrySwistObj* Strike(KryDungeonBase* dungeon, KryDungObj* target, u32 look, u32 flags,
                               KryDamageRecord damage, KryDungObj* missile, u32 type, f32 hitFactor);

    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void RenderFront(VekTime dt, KryDungeonBase* dungeon) override;

    // The chance (0..100) that the blow lands on the monster.
    s32 GetHitChance(KryDungObj* monster) const;
    // The curve point at t, relative to the swing.
    Vek::Point2D_f32 CurvePoint(f32 t) const;

    // Told of every blow that lands on a monster, with the swing's flags: the
    // relic rage counts it, or plays its sound with flag 0x1000000 (the cards
    // fill it).
    static inline void (*s_OnBlowLanded)(KryDungObj* monster, u32 flags) = nullptr;
    // The mighty blow's leap from the struck monster to another (the card fills it).
    static inline void (*s_LeapAt)(KryDungObj* monster) = nullptr;
    // The fire or ice bolt's burst: true when one burst was used (the card fills it).
    static inline bool (*s_UseBoltBurst)(bool killed) = nullptr;

    KryTrail m_Trail{0.25f};
    f32 m_Progress = 0;
    Vek::Point2D_f32 m_P0, m_P1, m_P2;
    std::unique_ptr<Vek::EffectInstanceBase> m_Effect;
    f32 m_EffectStep = 0;
    u32 m_Look = 0;
    u32 m_Frame = 11;
    Vek::Color m_Color = Vek::Color(0x80FFFFFFu);
    Vek::Color m_ConstantColor = Vek::Color(0xFFFFFFFFu);
    f32 m_WidthA = 1.0f, m_WidthB = 0.8f;
    u32 m_BlendMode = 1;
    u32 m_CombineMode = 1;
    Vek::WeakPtr<KryDungObj> m_Target;
    Vek::RefPtr<KryDungObj> m_Missile;
    Vek::RefPtr<Vek::Object> m_ArrowCard;
    KryDamageRecord m_Damage{1, 0, 0};
    f32 m_HitFactor = 1.0f;
    u32 m_SwingFlags = 0;
    bool m_Resolved = false;

private:
    void RollHitEffects(KryDungeonBase* dungeon, KryDungObj* monster, u32 type);
    void SetupCurve(KryDungeonBase* dungeon);
    void SetupCurveOverShield(KryDungeonBase* dungeon, KryDungObj* monster);
    void ApplyLook();
    void ApplyElementTint();
    void PlaySwingSounds(KryDungeonBase* dungeon);
    void ResolveHit(KryDungeonBase* dungeon, Vek::Point2D_f32 direction);
    void HitMagicShield(KryDungObj* monster, KryIMonster* part);
    void FeedRelicRage(KryDungObj* monster, KryIMonster* part);
    void TryMightyBlowLeap(KryDungeonBase* dungeon, KryDungObj* monster);
    void TriggerShadowSwords(KryDungeonBase* dungeon, KryDungObj* monster);
    void SplitMissile(KryDungeonBase* dungeon, KryDungObj* target);
    void TryBoltBurst(KryDungeonBase* dungeon, KryDungObj* monster, bool killed);
    void TryOrbBurst(KryDungeonBase* dungeon, KryDungObj* monster);
    void SetTargetOnFire(KryDungeonBase* dungeon, KryDungObj* monster);
    void ApplyKnockBack(KryDungeonBase* dungeon, KryDungObj* monster);
};
