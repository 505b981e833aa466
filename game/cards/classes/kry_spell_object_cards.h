#pragma once
// The spell cards whose use leaves an object of the spells in the level:
// the mana shield that holds the card's orbs, the rogue's decoys while the
// card's effect runs, the meteor's rock rain on the hero's target and the
// magic robe's orbs.

#include "game/cards/kry_card.h"
#include "game/spells/kry_magic_robe_orb.h"
#include "game/spells/kry_mana_shield.h"

class KryManaShieldCard : public KrySpellCard, public KryIManaShieldCard {
    VEK_DECLARE_CLASS(KryManaShieldCard)
public:
    explicit KryManaShieldCard(const VekString& name = VekString("unnamed")) : KrySpellCard(name) {}
    void LoadMatrixData(Vek::DataMatrix* cards, s32 row) override;
    // The spell card's fields, then the orbs the shield holds.
    bool SerializeFields(Vek::ObjectSerializator* ser, u8 version) override;
    // Fills the orbs of the card's level and raises the shield over the hero.
    bool MakeEffect(KryCharacter* character) override;
    // A level entered with orbs left raises the shield again.
    void UpdateCard(VekTime dt) override;
    void OnSlotChanged(s32 slot, bool value, bool silent) override;
    using KrySpellCard::OnSlotChanged;
    void OnEffectEnd() override;

    u8 GetLevelOrbs(u8 state) const override;
    s8 GetOrbs() const override { return m_Orbs; }
    void SetOrbs(s8 orbs) override { m_Orbs = orbs; }

    u8 m_LevelOrbs[3] = {};
    s8 m_Orbs = 0;
};

class KryDecoyCard : public KrySpellCard {
    VEK_DECLARE_CLASS(KryDecoyCard)
public:
    explicit KryDecoyCard(const VekString& name = VekString("unnamed")) : KrySpellCard(name) {}
    // A controller at the hero with one decoy per card level.
    bool MakeEffect(KryCharacter* character) override;
    // The decoys phase out and the controller goes.
    void OnEffectEnd() override;
};

class KryMeteorCard : public KrySpellCard {
    VEK_DECLARE_CLASS(KryMeteorCard)
public:
    explicit KryMeteorCard(const VekString& name = VekString("unnamed")) : KrySpellCard(name) {}
    // One rock per card level on the hero's target.
    bool MakeEffect(KryCharacter* character) override;
};

class KryClusterCard : public KrySpellCard {
    VEK_DECLARE_CLASS(KryClusterCard)
public:
    explicit KryClusterCard(const VekString& name = VekString("unnamed")) : KrySpellCard(name) {}
    // Pulls the monsters round the hero's target in towards it.
    bool MakeEffect(KryCharacter* character) override;
};

class KryMagicRobeCard : public KryArtifactCard, public KryIMagicRobeCard {
    VEK_DECLARE_CLASS(KryMagicRobeCard)
public:
    static constexpr u8 kMostOrbsPerLevel = 8;
    explicit KryMagicRobeCard(const VekString& name = VekString("unnamed")) : KryArtifactCard(name) {}
    void LoadMatrixData(Vek::DataMatrix* cards, s32 row) override;
    // The card's fields, then the regeneration and the orbs wanted.
    bool SerializeFields(Vek::ObjectSerializator* ser, u8 version) override;
    // Keeps the robe's orbs round the hero while it sits in a slot and grows
    // one more each recharge, up to its level's number.
    void UpdateCard(VekTime dt) override;
    // Regenerating an orb: the bar shows the part of the regeneration left.
    bool IsActive() const override { return m_RechargeTimer > 0; }
    f32 GetRechargeFraction() const override { return m_RechargeTimer; }
    f32 GetCooldownTime(KryCardVariant*) const override { return m_RechargeTime; }

    u8 GetOrbsPerLevel() const override { return m_OrbsPerLevel; }
    f32 GetKnockDistance() const override { return m_KnockDistance; }
    u8 GetLiveOrbs() const override { return m_LiveOrbs; }
    void SetLiveOrbs(u8 count) override { m_LiveOrbs = count; }
    void SetRechargeTimer(f32 timer) override { m_RechargeTimer = timer; }
    // The most orbs of the card's level.
    u32 MaxOrbs() const;

    u8 m_OrbsPerLevel = 0;
    f32 m_KnockDistance = 0;
    f32 m_RechargeTime = 1.0f;
    u8 m_Strength = 0;
    u8 m_LiveOrbs = 0;
    f32 m_RechargeTimer = 0;
};
