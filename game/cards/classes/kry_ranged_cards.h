#pragma once
// The cards with a reach round the hero: their reach, and for the ring
// waves and the fear aura round the hero also their use.

#include "game/cards/kry_card.h"

#define KRY_RANGED_CARD(Cls, BaseCls, Body)                                           \
    class Cls : public BaseCls {                                                      \
        VEK_DECLARE_CLASS(Cls)                                                        \
        explicit Cls(const VekString& name = VekString("unnamed")) : BaseCls(name) {} \
        Body                                                                          \
    };

// 200 units while a level with the hero runs.
KRY_RANGED_CARD(KryClawsCard, KryArtifactCard, f32 GetRange(Vek::Object* variant) const override;)
// V0, V1, V2 by level.
KRY_RANGED_CARD(KryClaymoreCard, KryArtifactCard, f32 GetRange(Vek::Object* variant) const override;)
// V0 + V1 x (level - 1) of the current variant while a level with the hero runs.
KRY_RANGED_CARD(KryFanCard, KryArtifactCard, f32 GetRange(Vek::Object* variant) const override;)
// A cold ring round the hero; usable in a spell position.
KRY_RANGED_CARD(
    KryColdNovaCard, KrySpellCard,
    u32 GetRangeIndex(Vek::Object*) const override { return 5; } f32 GetRange(Vek::Object* variant)
        const override { return kRangeSteps[GetRangeIndex(variant)]; } bool CanUse(KryCharacter* character) override;
    bool MakeEffect(KryCharacter* character) override;)
// 200 units while a level with the hero runs, else 50; the use stops the
// hero and sets the fear aura round it.
KRY_RANGED_CARD(KryFearCard, KrySpellCard, f32 GetRange(Vek::Object* variant) const override;
                bool CanUse(KryCharacter* character) override; bool MakeEffect(KryCharacter* character) override;)
// Range steps 4, 5, 6 by level, grown by the shock size bonus.
// The use knocks the monsters back with a ring round the hero.
KRY_RANGED_CARD(KryKnockCard, KrySpellCard, u32 GetRangeIndex(Vek::Object* variant) const override;
                f32 GetRange(Vek::Object * variant) const override; bool CanUse(KryCharacter* character) override;
                bool MakeEffect(KryCharacter* character) override;)
// A ring of blades round the hero after a short leap; usable in a spell position.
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
