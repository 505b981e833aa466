#pragma once
// Artifact cards that act while they sit in a slot, counting hits: the relic
// rage counts the hero's blows on one monster family and turns the blow that
// completes a combo into a strong strike; the chaotic tiara counts the hits
// the hero takes and answers every so many with a heal or a missile ring.

#include "engine/core/root/random.h"
#include "game/cards/kry_card.h"
#include "game/creatures/player/kry_player_cards.h"

class KryRelicRageCard : public KryArtifactCard, public KryIRelicRage {
    VEK_DECLARE_CLASS(KryRelicRageCard)
    static constexpr u32 kStages = 8;
    explicit KryRelicRageCard(const VekString& name = VekString("unnamed")) : KryArtifactCard(name) {}
    bool SerializeFields(Vek::ObjectSerializator* ser, u8 version) override;
    void UpdateCard(VekTime dt) override;
    bool IsActive() const override { return true; }
    f32 GetActiveFraction() const override { return m_Shown; }
    f32 GetRechargeFraction() const override { return m_Shown > 0.01f ? m_Shown : 0.01f; }

    void AddHit(s32 family);
    bool IsComboComplete(s32 family) override;
    bool CanHit(KryDungObj* monster) const override;
    void CountSwing(KryDungObj* monster, bool combo, bool counts) override;
    // A semitone higher per stage.
    void PlayHitSound() const;

    s32 m_Thresholds[kStages] = {7, 6, 5, 2, 2, 2, 2, 2};
    s32 m_Family = 0;
    s32 m_Hits = 0;
    s32 m_Stage = 0;
    f32 m_Shown = 0;
};

class KryChaoticTiara : public KryArtifactCard, public KryIHitCounter {
    VEK_DECLARE_CLASS(KryChaoticTiara)
    explicit KryChaoticTiara(const VekString& name = VekString("unnamed")) : KryArtifactCard(name) {}
    void LoadMatrixData(Vek::DataMatrix* cards, s32 row) override;
    bool SerializeFields(Vek::ObjectSerializator* ser, u8 version) override;
    // One burst a frame while the counter has reached the threshold.
    void UpdateCard(VekTime dt) override;
    bool IsActive() const override { return true; }
    void CountHit() override { ++m_Counter; }
    // The threshold of the level; the largest integer below level 1.
    s32 GetThreshold() const;
    f32 GetActiveFraction() const override;

    void Heal();
    void ReleaseRing();

    s32 m_Thresholds[3] = {};
    s32 m_Counter = 0;
};

// Raises the potions, and from level 2 the cooldowns, and at level 3 the
// gold drops, while it sits in a slot.
class KrySkeletonBeltCard : public KryArtifactCard {
    VEK_DECLARE_CLASS(KrySkeletonBeltCard)
    explicit KrySkeletonBeltCard(const VekString& name = VekString("unnamed")) : KryArtifactCard(name) {}
    void NotifyParams(VekTime dt) override;
    // A whole number 0..99 below V2.
    bool RollChance() const;
};

// Keeps the viper floor under the hero while it sits in a slot.
class KryViperCloakCard : public KryArtifactCard {
    VEK_DECLARE_CLASS(KryViperCloakCard)
    explicit KryViperCloakCard(const VekString& name = VekString("unnamed")) : KryArtifactCard(name) {}
    void UpdateCard(VekTime dt) override;

    bool m_FloorOn = false;
};

// The burning axe (look 1, fire) and the frozen flail (look 2, ice) give the
// hero's attack their look while slotted.
class KryElementWeaponCard : public KryArtifactCard {
    VEK_DECLARE_CLASS(KryElementWeaponCard)
    explicit KryElementWeaponCard(const VekString& name = VekString("unnamed"), u8 look = 0)
        : KryArtifactCard(name), m_Look(look) {}
    void OnSlotChanged(s32 slot, bool value, bool silent) override;
    using KryArtifactCard::OnSlotChanged;

    u8 m_Look;
};

class KryBurningAxeCard : public KryElementWeaponCard {
    VEK_DECLARE_CLASS(KryBurningAxeCard)
    explicit KryBurningAxeCard(const VekString& name = VekString("unnamed")) : KryElementWeaponCard(name, 1) {}
};

class KryFrozenFlailCard : public KryElementWeaponCard {
    VEK_DECLARE_CLASS(KryFrozenFlailCard)
    explicit KryFrozenFlailCard(const VekString& name = VekString("unnamed")) : KryElementWeaponCard(name, 2) {}
};

// The hero raises the charged staff while it sits in a slot.
class KryStaffOfLightning : public KryArtifactCard {
    VEK_DECLARE_CLASS(KryStaffOfLightning)
    explicit KryStaffOfLightning(const VekString& name = VekString("unnamed")) : KryArtifactCard(name) {}
    void OnSlotChanged(s32 slot, bool value, bool silent) override;
    // The electric bolts a hit on a monster sets off: with a chance of 0.25,
    // 0.33 or 0.5 (level 1 or no variant, 2, 3) a count of 1 to 3, 4 or 5, else 0.
    u32 RollBoltCount(Vek::RandomEngine& rng) const;
    using KryArtifactCard::OnSlotChanged;
};
