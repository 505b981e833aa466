#pragma once
// The cards with a reach round the hero: their reach, and for the ring
// waves and the fear aura round the hero also their use.

#include "game/cards/kry_card.h"

class KryMonsterObj;

#define KRY_RANGED_CARD(Cls, BaseCls, Body)                                           \
    class Cls : public BaseCls {                                                      \
        VEK_DECLARE_CLASS(Cls)                                                        \
        explicit Cls(const VekString& name = VekString("unnamed")) : BaseCls(name) {} \
        Body                                                                          \
    };

// 200 units while a level with the hero runs.
KRY_RANGED_CARD(KryClawsCard, KryArtifactCard, f32 GetRange(Vek::Object* variant) const override;)
// The monsters within its reach (V0, V1, V2 by level) take V3, V3 + 1,
// V3 + 2 more damage.
class KryClaymoreCard : public KryArtifactCard {
    VEK_DECLARE_CLASS(KryClaymoreCard)
    explicit KryClaymoreCard(const VekString& name = VekString("unnamed")) : KryArtifactCard(name) {}
    void LoadMatrixData(Vek::DataMatrix* cards, s32 row) override;
    f32 GetRange(Vek::Object* variant) const override;
    // The bonus of the card's level; 0 unless the card is ready.
    s8 GetDamageBonus() const;

    f32 m_Reaches[3] = {};
    s8 m_DamageBonuses[3] = {};
};

// An aura round the hero (range V0 + V1 x i by level index i) that slows
// the monsters walking at him and speeds up those walking away, by the
// factor V2 + V3 x i.
class KryFanCard : public KryArtifactCard {
    VEK_DECLARE_CLASS(KryFanCard)
    explicit KryFanCard(const VekString& name = VekString("unnamed")) : KryArtifactCard(name) {}
    void LoadMatrixData(Vek::DataMatrix* cards, s32 row) override;
    // The range of the current variant while a level with the hero runs.
    f32 GetRange(Vek::Object* variant) const override;
    // Keeps the aura while the card is ready in a level with the hero.
    void UpdateCard(VekTime dt) override;
    // The factor on the monster's walking speed: 1 outside the range, else
    // 1 + f x (the way from the hero to the monster . the monster's way on).
    f32 GetMonsterSpeedFactor(KryDungeonBase* dungeon, const KryMonsterObj* monster) const;

    f32 m_Ranges[3] = {};
    f32 m_SpeedFactors[3] = {};
    s32 m_AuraLevel = -10;
    Vek::WeakPtr<KryDungObj> m_Aura;
};
// A cold ring round the hero that follows him while it grows; usable in a
// spell position. V2 and V3 are chances: the ring freezes a slowed monster
// by V2 + (L - 1) x V3 and shatters a body by 0.5 x (L - 1).
KRY_RANGED_CARD(
    KryColdNovaCard, KrySpellCard,
    u32 GetRangeIndex(Vek::Object*) const override { return 5; } f32 GetRange(Vek::Object* variant)
        const override { return kRangeSteps[GetRangeIndex(variant)]; } bool CanUse(KryCharacter* character) override;
    void LoadMatrixData(Vek::DataMatrix* cards, s32 row) override; bool MakeEffect(KryCharacter* character) override;
    f32 GetFreezeChance() const; f32 GetShatterChance() const; f32 m_FreezeBase = 0; f32 m_FreezeStep = 0;)
// 200 units while a level with the hero runs, else 50; the use stops the
// hero and sets the fear aura round it.
KRY_RANGED_CARD(KryFearCard, KrySpellCard, f32 GetRange(Vek::Object* variant) const override;
                bool CanUse(KryCharacter* character) override; bool MakeEffect(KryCharacter* character) override;)
// Range steps 4, 5, 6 by level, grown by the shock size bonus.
// The use knocks the monsters back with a ring round the hero.
KRY_RANGED_CARD(KryKnockCard, KrySpellCard, u32 GetRangeIndex(Vek::Object* variant) const override;
                f32 GetRange(Vek::Object * variant) const override; bool CanUse(KryCharacter* character) override;
                bool MakeEffect(KryCharacter* character) override;)
// A ring of blades round the hero after a short leap, following him while it
// grows; usable in a spell position.
KRY_RANGED_CARD(
    KrySwordStormCard, KrySpellCard,
    u32 GetRangeIndex(Vek::Object*) const override { return 7; } f32 GetRange(Vek::Object* variant)
        const override { return kRangeSteps[GetRangeIndex(variant)]; } bool CanUse(KryCharacter* character) override;
    bool MakeEffect(KryCharacter* character) override;)
// The monsters taken within 300 units.
// The use sends up to 2, 4, 8 of them (by level) away.
KRY_RANGED_CARD(
    KryTelepOthersCard, KrySpellCard,
    f32 GetRange(Vek::Object*) const override { return m_Reach; } const char* GetNoTargetTextId()
        const override { return "card_no_target_range"; } bool CanUse(KryCharacter* character) override;
    bool MakeEffect(KryCharacter* character) override; u32 GetMoveCount() const; f32 m_Reach = 300.0f;)
// V0 x (1 + (level - 1) x V2).
// The use throws a blade that strikes the monsters within the reach.
KRY_RANGED_CARD(
    KryThrowCard, KrySpellCard, f32 GetRange(Vek::Object* variant) const override;
    bool CanUse(KryCharacter* character) override; bool HasTarget() const override; const char* GetNoTargetTextId()
        const override { return "card_no_target_range"; } bool MakeEffect(KryCharacter* character) override;)

#undef KRY_RANGED_CARD
