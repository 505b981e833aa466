#pragma once
// Spell cards that throw something at the monsters or act round the hero:
// the arrow rain, the holy bolt, the lightning, the frozen spear, the ice
// wall, the barrage, the ice blast, the mass dispel, the disenchant, the
// poison nova, the disarmor and the intuition.

#include "game/cards/kry_card.h"

// Usable while the hero stands, walks or swings (and a level with the hero runs).
class KryArrowRainCard : public KrySpellCard {
    VEK_DECLARE_CLASS(KryArrowRainCard)
    explicit KryArrowRainCard(const VekString& name = VekString("unnamed"));
    void LoadMatrixData(Vek::DataMatrix* cards, s32 row) override;
    bool CanUse(KryCharacter* character) override;
    bool MakeEffect(KryCharacter* character) override;
    // V0 + (L - 1) x V1; never below 0.
    s32 GetArrowCount() const;
    // Arrows between two aimed ones; 0 without arrows.
    static s32 AimInterval(s32 level, s32 arrows);

    s32 m_BaseArrows = 0;
    s32 m_ArrowStep = 0;
};

class KryHolyBoltCard : public KrySpellCard {
    VEK_DECLARE_CLASS(KryHolyBoltCard)
    explicit KryHolyBoltCard(const VekString& name = VekString("unnamed"));
    bool CanUse(KryCharacter* character) override;
    // A live target no holy bolt has marked yet.
    bool HasTarget() const override;
    const char* GetNoTargetTextId() const override;
    bool MakeEffect(KryCharacter* character) override;
    // Half the target's hearts, at least 1 while it has any.
    static s8 DamageFor(u8 hearts);
};

class KryLightningCard : public KrySpellCard {
    VEK_DECLARE_CLASS(KryLightningCard)
    explicit KryLightningCard(const VekString& name = VekString("unnamed"));
    void LoadMatrixData(Vek::DataMatrix* cards, s32 row) override;
    bool HasTarget() const override;
    const char* GetNoTargetTextId() const override { return "card_no_target"; }
    bool MakeEffect(KryCharacter* character) override;
    s32 GetHops() const { return m_Hops[LevelIndex()]; }

    s32 m_Hops[3] = {};
};

class KryFrozenSpearCard : public KrySpellCard {
    VEK_DECLARE_CLASS(KryFrozenSpearCard)
    explicit KryFrozenSpearCard(const VekString& name = VekString("unnamed"));
    // A live target farther than 200 units.
    bool HasTarget() const override;
    const char* GetNoTargetTextId() const override { return "card_no_target"; }
    bool MakeEffect(KryCharacter* character) override;
    // 4, 6, 9 by level.
    u8 GetSpearValue() const;
};

class KryIceWallCard : public KrySpellCard {
    VEK_DECLARE_CLASS(KryIceWallCard)
    explicit KryIceWallCard(const VekString& name = VekString("unnamed"));
    bool HasTarget() const override;
    const char* GetNoTargetTextId() const override { return "card_no_target"; }
    bool MakeEffect(KryCharacter* character) override;
};

class KryBarrageCard : public KrySpellCard {
    VEK_DECLARE_CLASS(KryBarrageCard)
    explicit KryBarrageCard(const VekString& name = VekString("unnamed"));
    bool CanUse(KryCharacter* character) override;
    // A live target farther than 200 units that still fights.
    bool HasTarget() const override;
    const char* GetNoTargetTextId() const override { return "card_no_target"; }
    bool MakeEffect(KryCharacter* character) override;
    // The missiles of the level: "var0".."var2" of the card's row, never below 0.
    s32 GetMissileCount() const;
};

class KryIceBlastCard : public KrySpellCard {
    VEK_DECLARE_CLASS(KryIceBlastCard)
    explicit KryIceBlastCard(const VekString& name = VekString("unnamed"));
    void LoadMatrixData(Vek::DataMatrix* cards, s32 row) override;
    bool CanUse(KryCharacter* character) override;
    const char* GetNoTargetTextId() const override { return "card_no_target"; }
    bool MakeEffect(KryCharacter* character) override;
    // V0 + V1 x L.
    f32 GetStrength() const;

    f32 m_Strength[2] = {};
};

class KryMassDispellCard : public KrySpellCard {
    VEK_DECLARE_CLASS(KryMassDispellCard)
    explicit KryMassDispellCard(const VekString& name = VekString("unnamed"));
    s32 GetFrameSprite() const override { return 1170; }
    const char* GetNoTargetTextId() const override { return "card_no_target_range"; }
    bool MakeEffect(KryCharacter* character) override;
    // While active the dispel keeps running round the hero.
    void UpdateCard(VekTime dt) override;
    // Starts the dispel round the hero unless one runs.
    bool StartDispel() const;
};

class KryDisenchantCard : public KrySpellCard {
    VEK_DECLARE_CLASS(KryDisenchantCard)
    explicit KryDisenchantCard(const VekString& name = VekString("unnamed"));
    // While active the monsters' magic is held (and shown, flickering in the
    // last second).
    void NotifyParams(VekTime dt) override;
};

// A ring of poison missiles round the hero: 6, 8, 12 by level.
class KryPoisonNovaCard : public KrySpellCard {
    VEK_DECLARE_CLASS(KryPoisonNovaCard)
    explicit KryPoisonNovaCard(const VekString& name = VekString("unnamed"));
    bool MakeEffect(KryCharacter* character) override;
    u32 GetMissileCount() const;
};

// Strips the armour of the monsters on screen.
class KryDisarmorCard : public KrySpellCard {
    VEK_DECLARE_CLASS(KryDisarmorCard)
    explicit KryDisarmorCard(const VekString& name = VekString("unnamed"));
    const char* GetNoTargetTextId() const override { return "card_no_target_range"; }
    bool MakeEffect(KryCharacter* character) override;
    // The monsters count for the card while it sits in the bar.
    void OnSlotChanged(s32 slot, bool value, bool silent) override;
    using KrySpellCard::OnSlotChanged;
};

// Its active phase is the intuition the hero's missiles read.
class KryIntuitionCard : public KrySpellCard {
    VEK_DECLARE_CLASS(KryIntuitionCard)
    explicit KryIntuitionCard(const VekString& name = VekString("unnamed"));
    bool MakeEffect(KryCharacter* character) override;
};

// Summons the hero's golem; while it stands the card shows its health and
// may be cast again for the re-cast mana to summon it anew.
class KryGolemCard : public KrySpellCard {
    VEK_DECLARE_CLASS(KryGolemCard)
    explicit KryGolemCard(const VekString& name = VekString("unnamed"));
    void LoadMatrixData(Vek::DataMatrix* cards, s32 row) override;
    void UpdateCard(VekTime dt) override;
    s32 GetFrameSprite() const override { return 1170; }
    // A live target that still fights.
    bool HasTarget() const override;
    const char* GetNoTargetTextId() const override { return "card_no_target_range"; }
    bool CanUse(KryCharacter* character) override;
    bool Use(KryCharacter* character) override;
    // The re-cast mana while the golem stands, else the level's.
    u8 GetLevelManaCost(KryCardVariant* variant) const override;
    // The golem's share of its hearts; 0 without a golem.
    static f32 GolemHealth();

    u8 m_RecastCost = 0;
};

// While active and slotted the heal card refills a health vial every
// interval of its level, under a warm light round the hero.
class KryHealSpellCard : public KrySpellCard {
    VEK_DECLARE_CLASS(KryHealSpellCard)
    explicit KryHealSpellCard(const VekString& name = VekString("unnamed"));
    void LoadMatrixData(Vek::DataMatrix* cards, s32 row) override;
    void UpdateCard(VekTime dt) override;
    bool MakeEffect(KryCharacter* character) override;
    void StartLight();
    void StopLight();

    f32 m_Intervals[3] = {};
    f32 m_VialTimer = 0;
    Vek::WeakPtr<KryDungObj> m_Light;
};
