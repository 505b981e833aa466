#pragma once
// The cards with a reach round the hero, for now with their reach alone
// (what each does in play comes with the card).

#include "game/cards/kry_card.h"

#define KRY_RANGED_CARD(Cls, BaseCls, Body)                                            \
    class Cls : public BaseCls {                                                       \
        VEK_DECLARE_CLASS(Cls)                                                         \
        explicit Cls(const VekString& name = VekString("unnamed")) : BaseCls(name) {} \
        Body                                                                           \
    };

// 200 units while a level with the hero runs.
KRY_RANGED_CARD(KryClawsCard, KryArtifactCard, f32 GetRange(Vek::Object* variant) const override;)
// V0, V1, V2 by level.
KRY_RANGED_CARD(KryClaymoreCard, KryArtifactCard, f32 GetRange(Vek::Object* variant) const override;)
// V0 + V1 x (level - 1) of the current variant while a level with the hero runs.
KRY_RANGED_CARD(KryFanCard, KryArtifactCard, f32 GetRange(Vek::Object* variant) const override;)
KRY_RANGED_CARD(KryColdNovaCard, KrySpellCard, u32 GetRangeIndex(Vek::Object*) const override { return 5; }
                f32 GetRange(Vek::Object* variant) const override { return kRangeSteps[GetRangeIndex(variant)]; })
// 200 units while a level with the hero runs, else 50.
KRY_RANGED_CARD(KryFearCard, KrySpellCard, f32 GetRange(Vek::Object* variant) const override;)
// Range steps 4, 5, 6 by level, grown by the shock size bonus.
KRY_RANGED_CARD(KryKnockCard, KrySpellCard, u32 GetRangeIndex(Vek::Object* variant) const override;
                f32 GetRange(Vek::Object* variant) const override;)
KRY_RANGED_CARD(KrySwordStormCard, KrySpellCard, u32 GetRangeIndex(Vek::Object*) const override { return 7; }
                f32 GetRange(Vek::Object* variant) const override { return kRangeSteps[GetRangeIndex(variant)]; })
// The monsters taken within 300 units.
KRY_RANGED_CARD(KryTelepOthersCard, KrySpellCard, f32 GetRange(Vek::Object*) const override { return m_Reach; }
                f32 m_Reach = 300.0f;)
// V0 x (1 + (level - 1) x V2).
KRY_RANGED_CARD(KryThrowCard, KrySpellCard, f32 GetRange(Vek::Object* variant) const override;)

#undef KRY_RANGED_CARD
