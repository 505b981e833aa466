#include "game/cards/kry_card_classes.h"

#define KRY_IMPLEMENT_CARD(Cls, BaseCls) \
    VEK_IMPLEMENT_CLASS(Cls, #Cls,       \
                        Vek::ClassSpec<Cls>().ByName().Stored().Props(&KryRegisterCardVariantsGroup).Base<BaseCls>())

VEK_IMPLEMENT_CLASS(
    KryElementWeaponCard, "KryElementWeaponCard",
    Vek::ClassSpec<KryElementWeaponCard>().Stored().Props(&KryRegisterCardVariantsGroup).Base<KryArtifactCard>())
KRY_IMPLEMENT_CARD(KryBurningAxeCard, KryElementWeaponCard)
KRY_IMPLEMENT_CARD(KryChaoticTiara, KryArtifactCard)
KRY_IMPLEMENT_CARD(KryClawsCard, KryArtifactCard)
KRY_IMPLEMENT_CARD(KryClaymoreCard, KryArtifactCard)
KRY_IMPLEMENT_CARD(KryFanCard, KryArtifactCard)
KRY_IMPLEMENT_CARD(KryFrozenFlailCard, KryElementWeaponCard)
KRY_IMPLEMENT_CARD(KryRelicRageCard, KryArtifactCard)
KRY_IMPLEMENT_CARD(KrySkeletonBeltCard, KryArtifactCard)
KRY_IMPLEMENT_CARD(KryStaffOfLightning, KryArtifactCard)
KRY_IMPLEMENT_CARD(KryViperCloakCard, KryArtifactCard)
VEK_IMPLEMENT_CLASS(
    KryMoveCardBase, "KryMoveCardBase",
    Vek::ClassSpec<KryMoveCardBase>().Stored().Props(&KryRegisterCardVariantsGroup).Base<KrySpellCard>())
KRY_IMPLEMENT_CARD(KryChargeCard, KryMoveCardBase)
KRY_IMPLEMENT_CARD(KryColdNovaCard, KrySpellCard)
KRY_IMPLEMENT_CARD(KryFearCard, KrySpellCard)
KRY_IMPLEMENT_CARD(KryJumpCard, KryMoveCardBase)
KRY_IMPLEMENT_CARD(KryKnockCard, KrySpellCard)
KRY_IMPLEMENT_CARD(KrySwordStormCard, KrySpellCard)
KRY_IMPLEMENT_CARD(KryTelepOthersCard, KrySpellCard)
KRY_IMPLEMENT_CARD(KryTeleportCard, KryMoveCardBase)
KRY_IMPLEMENT_CARD(KryThrowCard, KrySpellCard)
