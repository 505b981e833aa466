#pragma once
// The cards that load the hero's special attacks: the special arrows
// (cards 16, 21, 26, 29: kinds 0 to 3) with the quiver's bonus, and the fire
// and ice bolts (cards 33 and 40: kinds 4 and 5). A load fills the
// character's counter of the kind and makes the kind the chosen attack;
// the attack choice follows the card off the bar and through tilting.

#include "game/cards/kry_card.h"
#include "game/spells/kry_missile_obj.h"

// The attack kind of a special-attack card (0 to 5), or 6 for another id.
u8 KryAttackKindOfCard(u32 id);

class KrySpecialArrowCard : public KryItemCard {
    VEK_DECLARE_CLASS(KrySpecialArrowCard)
    static constexpr u8 kMaxArrows = 99;
    explicit KrySpecialArrowCard(const VekString& name = VekString("unnamed"));
    void UpdateCard(VekTime dt) override;
    void OnSlotChanged(s32 slot, bool value, bool silent) override;
    using KryItemCard::OnSlotChanged;
    void OnSlotBlocked(bool tilted) override;
    void BuildTooltip(Vek::ToolTip* tooltip, Vek::SpriteInfoArray* icons, KryCardVariant* variant) override;
    // The first placeholder takes the quiver's bonus.
    VekString LevelLineText(const VekString& text) const override;
    bool CanUse(KryCharacter* character) override;
    bool MakeEffect(KryCharacter* character) override;
    virtual u8 GetMaxArrows() const { return kMaxArrows; }
    // The arrows one load adds before the quiver's bonus: V0 + V1 x (L - 1)
    // of row 16 (row 29 for the epic arrows).
    s32 GetLoadCount() const;
    // 2 x State - 1 and 0 to 2 more: the poison ticks of a hit.
    s32 RollPoisonTicks() const;
    // The ice arrows' slow and freeze chances of the level (0 below level 1).
    f32 GetSlowChance() const;
    f32 GetFreezeChance() const;

    static constexpr f32 kSlowChances[3] = {0.5f, 0.66f, 0.75f};
    static constexpr f32 kFreezeChances[3] = {0.33f, 0.5f, 0.66f};
    u8 m_LastQuiverBonus = 0;

private:
    void FireQuiverRing(KryCharacter* character) const;
};

class KryQuiverCard : public KryArtifactCard {
    VEK_DECLARE_CLASS(KryQuiverCard)
    explicit KryQuiverCard(const VekString& name = VekString("unnamed")) : KryArtifactCard(name) {}
    // 5 x (State - 1) while the character's quiver (card 20) is slotted and
    // enabled, else 0.
    static u8 GetBonus(KryCharacter* character);
};

class KryIceAndFireBoltCard : public KrySpellCard, public KryIFireBurstCard {
    VEK_DECLARE_CLASS(KryIceAndFireBoltCard)
    explicit KryIceAndFireBoltCard(const VekString& name = VekString("unnamed"));
    void UpdateCard(VekTime dt) override;
    void OnSlotChanged(s32 slot, bool value, bool silent) override;
    using KrySpellCard::OnSlotChanged;
    void OnSlotBlocked(bool tilted) override;
    bool CanUse(KryCharacter* character) override;
    bool MakeEffect(KryCharacter* character) override;
    // V0 + V1 x (L - 1) of row 33 (L - 1 counts as -2 without a variant).
    virtual s32 GetMaxBolts() const;
    // The bolts' freeze factor of the level: 0.33, 0.5, 0.66.
    f32 GetVariantStateFactor() const;

    f32 GetBurstTimer() const override { return m_BurstTimer; }
    void StartBurst(f32 seconds, s32 charges) override {
        m_BurstTimer = seconds;
        m_BurstCount = charges;
    }
    bool UseBurstCharge() override;

    s32 m_BurstCount = 0;
    f32 m_BurstTimer = 0;
};
