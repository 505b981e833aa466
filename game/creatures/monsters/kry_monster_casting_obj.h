#pragma once
// The visible cast of a monster: up to three skill bubbles over the caster,
// the coloured light, the hero's dispel (holding the attack on the bubbles
// breaks the cast) and the moment each bubble completes, when its skill is
// executed. It removes itself once every bubble is finished and its light
// has faded, or at once when the caster is gone.

#include "engine/core/object/ref_obj.h"
#include "engine/core/root/point.h"
#include "game/dungeon/kry_dung_ifaces.h"
#include "game/dungeon/objects/kry_dung_obj.h"
#include "game/objects/kry_skill_bubble.h"

#include <memory>
#include <vector>

class KryMonsterObj;
class KryMonsterScatterMover;
namespace Vek {
class EffectInstanceBase;
class HierMover;
class VekLightningFX;
}

// The skills of the monsters table's "skills" and "on_trigger" columns.
enum KryMonsterSkill : u8 {
    BMS_AXE_THROW = 0,
    BMS_ORB_THROW = 1,
    BMS_BLAZE_TELP = 2,
    BMS_FREEZE_TELP = 3,
    BMS_POISON_TELP = 4,
    BMS_BONER = 5,
    BMS_CALL_EXP_POISON = 6,
    BMS_CHARGE = 7,
    BMS_GANGBANG = 8,
    BMS_GIVE_BONESHIELD = 9,
    BMS_HEAL_1 = 10,
    BMS_HEAL_3 = 12,
    BMS_METEOR = 13,
    BMS_AVAL = 14,
    BMS_AVAL_DELUXE = 15,
    BMS_AVAL_SIMP = 16,
    BMS_SPIDER_SPIT = 17,
    BMS_SUM_PIMPS = 18,
    BMS_SUM_PIMPS_RAIN = 19,
    BMS_TELP = 30,
    BMS_TELP_OTHERS = 31,
    BMS_TURN_OTHERS_POISON = 33,
    BMS_CARROT_COOK = 38,
    BMS_FIRE_ELM_LNK = 39,
    BMS_POISON_ELM = 44,
    BMS_ARCHMETEOR = 45,
    BMS_SPIDER_SPIT_SMALL = 65,
    BMS_DO_NOTHING = 71,
    BMS_MANA_BURN = 72,
    BMS_SUM_ARCH_MIXED = 75,
    BMS_SUM_ARCH_POISON = 78,
    BMS_ARCH_CLEANSWEEP = 79,
    BMS_ARCHMETEOR_MULT = 80,
    BMS_COUNT = 81,
};

class KryMonsterCastingObj : public KryDungObj, public KryIMonsterCasting {
    VEK_DECLARE_CLASS(KryMonsterCastingObj)
    static constexpr u32 kPoolChunk = 8;
    static constexpr u32 kMaxBubbles = 3;
    // skillSpec: a skill (bit 0x80 clear) or 0x80 and above: drawn from the type.
    static constexpr u8 kSkillsOfType = 0x80;

    KryMonsterCastingObj();
    ~KryMonsterCastingObj() override;
    static void* operator new(size_t size);
    static void operator delete(void* p);

    // The cast of a monster entering its casting state; null without a
    // caster or when no skill of its type can be cast now.
    static KryMonsterCastingObj* Create(KryMonsterObj* caster, bool nonDispellable, u8 skillSpec);
    // Whether the skill may be chosen now.
    static bool CanCastSkill(u8 skill, KryDungeonBase* dungeon, KryMonsterObj* caster);
    // What a completed bubble does; (dx, dy) is its offset from the object.
    void ExecuteSkill(u8 skill, KryDungeonBase* dungeon, f32 dx, f32 dy);
    // The monster types the skill brings in by itself (rings, bursts,
    // circles, spores), without the level's random types; each needs its row
    // in the monster table for the skill to work.
    static const std::vector<s32>& SummonedTypes(u8 skill);
    bool AreBubblesDone(bool full) const;
    // The hero's dispel completed.
    void Dispel(KryDungeonBase* dungeon) override;
    f32 GetDispelProgress() const override { return m_DispelProgress; }
    // A spell or missile of the hero broke one bubble (kind 1 dispel, 2 lightning).
    void FinishBubble(u8 kind, u32 index);
    void DispelAllWithLightning(KryDungeonBase* dungeon);
    // A dispel bolt from the hero's staff to the bubble of the slot, added to
    // the level; false when none could be made.
    bool LaunchDispelBolt(KryDungeonBase* dungeon, u32 slot);
    // A dispelling ring's hit: a bolt to each bubble, then every bubble
    // broken by lightning; the number of bolts.
    u32 DispelWithBolts(KryDungeonBase* dungeon);
    // The cast of a monster in its casting state that a dispel may break, or null.
    static KryMonsterCastingObj* DispellableOf(KryDungObj* monster);

    // ---- the summoning steps
    void SparkSummon(s32 type, f32 spread, u32 count, KryMonsterObj* owner, s32 rescale, Vek::Point2D_f32 centre);
    void SummonRing(s32 type, u32 count, f32 radius, KryMonsterObj* owner, s32 rescale, u32 linkFlag,
                    Vek::Point2D_f32 centre, Vek::Point2D_f32 direction);
    void SummonRingList(const std::vector<s32>& types, f32 radius, KryMonsterObj* owner, s32 rescale, u32 linkFlag,
                        Vek::Point2D_f32 centre, Vek::Point2D_f32 direction);
    // count monsters appearing on a circle, each at a distance drawn from
    // [minRadius, maxRadius); a direction whose three tries fail stays empty.
    static void SummonInCircle(KryDungeonBase* dungeon, s32 type, s32 rescale, f32 minRadius, f32 maxRadius,
                               u32 count, Vek::Point2D_f32 centre, u32 linkBit);

    // ---- dungeon-object operations
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void Render(VekTime dt, KryDungeonBase* dungeon) override;
    void RenderTop(VekTime dt, KryDungeonBase* dungeon) override;
    void RenderAdditive(VekTime dt, KryDungeonBase* dungeon) override;
    void OnActiveAreaChange(bool active, bool byWindow) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;
    bool HitTest(KryDungeonBase* dungeon, f32 x, f32 y, bool boundsTest, bool pixelTest) override;

    KryMonsterObj* GetCaster() const;
    f32 BubbleX(u32 i) const { return m_X - f32(m_Count - 1) * 28.0f + 56.0f * f32(i); }
    // The cast still runs: some bubble is unfinished.
    bool IsBusy() const;

    // The dispellable casts inside the active area (the mass dispel acts
    // while it is above 0); the level resets it.
    static s32& DispellableCount();
    // The cast the hero is dispelling now.
    static KryMonsterCastingObj* ActiveDispelTarget();

    Vek::RefPtr<KrySkillBubble> m_Bubbles[kMaxBubbles];
    Vek::WeakPtr<KryDungObj> m_Caster;
    Vek::WeakPtr<Vek::HierMover> m_ScatterMover;
    // Kept at a screen offset from the object (the mana burn's lightning).
    Vek::WeakPtr<Vek::VekLightningFX> m_AttachedEffect;
    Vek::Point2D_f32 m_AttachOffset;
    f32 m_BubbleY = 0;
    f32 m_DispelProgress = 0;
    u8 m_Count = 0;
    s8 m_Selected = 0;
    bool m_NonDispellable = false;
    u8 m_BossCast = 0;
    s32 m_DispelSound = -1;
    // The sparks over the selected bubble while the hero dispels; it stops
    // emitting when he lets go and lives on with the object.
    std::unique_ptr<Vek::EffectInstanceBase> m_DispelEffect;
    Vek::WeakPtr<KryDungObj> m_GroundRing;
    // The last ring's age; below 0 while none was shown.
    f32 m_RingAge = -1.0f;
    // Seconds since the light began to fade.
    static constexpr f32 kLightFadeTime = 0.25f;
    f32 m_LightFadeTime = 0;

private:
    void DispelStep(f32 dt, f32 rate, bool instant);
    void RewardDispel(KryDungeonBase* dungeon);
    void DropDispelOrbs(KryDungeonBase* dungeon);
    void PunishCaster(KryDungeonBase* dungeon);
    void ShowCastRing(KryDungeonBase* dungeon);
    // The floating text over the row that says the dispel must be held.
    void ShowTapHint(KryDungeonBase* dungeon, KryMonsterObj* caster, bool padMode);
    static constexpr u32 kDispelTutorial = 110;
    // The ring shockwave of the dispel card's legend, when it is slotted.
    void CardShockwave(KryDungeonBase* dungeon);
    static constexpr u32 kShockwaveCard = 41, kShockwaveParam = 58, kDispelAchievement = 22;
    // The skills whose procedure is longer (monster_skills.cpp).
    void ElementTeleport(KryMonsterObj* caster, u8 element);
    void BoneShield(KryDungeonBase* dungeon, KryMonsterObj* caster, bool others);
    void HealSkill(KryDungeonBase* dungeon, KryMonsterObj* caster, u8 skill);
    void TeleportOthers(KryDungeonBase* dungeon, KryMonsterObj* caster, f32 dx, f32 dy);
    void TurnOthersPoisonous(KryDungeonBase* dungeon, KryMonsterObj* caster);
    void PimpRain(KryDungeonBase* dungeon);
    void FallingRock(KryDungeonBase* dungeon, KryMonsterObj* caster, u8 skill);
    void RockSlide(KryDungeonBase* dungeon, KryMonsterObj* caster, u8 skill);
    void Carrot(KryDungeonBase* dungeon, KryMonsterObj* caster);
    void ManaBurn(KryDungeonBase* dungeon, f32 dx, f32 dy);
    void Cleansweep(KryDungeonBase* dungeon, KryMonsterObj* caster);
    void ElementWave(KryDungeonBase* dungeon, KryMonsterObj* caster, u8 skill);
    void ArchdemonWave(KryDungeonBase* dungeon, KryMonsterObj* caster, u8 skill, f32 dx, f32 dy);

    // The spot the skills come from: the object plus the bubble offset.
    f32 m_SourceDx = 0, m_SourceDy = 0;
};

// Fills the monster hooks of the casting state.
void KryInstallMonsterCasting();
