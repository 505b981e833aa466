/*
 * Registers the card classes with the Vek class system, one entry for each class, giving its
 * direct base and the shared property group KryRegisterCardVariantsGroup. The macro covers the
 * concrete cards; the two intermediate classes, KryElementWeaponCard and KryMoveCardBase, are
 * written out because they go without ByName. A new card needs both its class declaration and an
 * entry here with the same base.
 */
#include "game/cards/kry_card_classes.h"

// #Cls makes the class identifier the registered name, so renaming a class also changes the name
// it is looked up by. BaseCls is given by hand and has to agree with the base in the class
// declaration.
#define KRY_IMPLEMENT_CARD(Cls, BaseCls) \
    VEK_IMPLEMENT_CLASS(Cls, #Cls,       \
                        Vek::ClassSpec<Cls>().ByName().Stored().Props(&KryRegisterCardVariantsGroup).Base<BaseCls>())

// This line registers "KryBookOfFireCard" with ByName, Stored, the variants group and
// Base<KryBookOfElementCard>.
KRY_IMPLEMENT_CARD(KryBookOfFireCard, KryBookOfElementCard)
KRY_IMPLEMENT_CARD(KryBookOfIceCard, KryBookOfElementCard)
KRY_IMPLEMENT_CARD(KryBloodyArmorCard, KryArtifactCard)
KRY_IMPLEMENT_CARD(KryBootsCard, KryArtifactCard)
VEK_IMPLEMENT_CLASS(
    KryElementWeaponCard, "KryElementWeaponCard",
    Vek::ClassSpec<KryElementWeaponCard>().Stored().Props(&KryRegisterCardVariantsGroup).Base<KryArtifactCard>())
KRY_IMPLEMENT_CARD(KryBurningAxeCard, KryElementWeaponCard)
KRY_IMPLEMENT_CARD(KryChaoticTiara, KryArtifactCard)
KRY_IMPLEMENT_CARD(KryClawsCard, KryArtifactCard)
KRY_IMPLEMENT_CARD(KryClaymoreCard, KryArtifactCard)
KRY_IMPLEMENT_CARD(KryCorruptedRingCard, KryArtifactCard)
KRY_IMPLEMENT_CARD(KryDemonicRingCard, KryArtifactCard)
KRY_IMPLEMENT_CARD(KryElectricHelmetCard, KryArtifactCard)
KRY_IMPLEMENT_CARD(KryFanCard, KryArtifactCard)
KRY_IMPLEMENT_CARD(KryFrozenFlailCard, KryElementWeaponCard)
KRY_IMPLEMENT_CARD(KryHelmetCard, KryArtifactCard)
KRY_IMPLEMENT_CARD(KryQuiverCard, KryArtifactCard)
KRY_IMPLEMENT_CARD(KryRabbitCard, KryArtifactCard)
KRY_IMPLEMENT_CARD(KryRelicRageCard, KryArtifactCard)
KRY_IMPLEMENT_CARD(KryShadowSwordCard, KryArtifactCard)
KRY_IMPLEMENT_CARD(KrySkeletonBeltCard, KryArtifactCard)
KRY_IMPLEMENT_CARD(KryStaffOfLightning, KryArtifactCard)
KRY_IMPLEMENT_CARD(KryViperCloakCard, KryArtifactCard)
KRY_IMPLEMENT_CARD(KrySpecialArrowCard, KryItemCard)
VEK_IMPLEMENT_CLASS(
    KryMoveCardBase, "KryMoveCardBase",
    Vek::ClassSpec<KryMoveCardBase>().Stored().Props(&KryRegisterCardVariantsGroup).Base<KrySpellCard>())
KRY_IMPLEMENT_CARD(KryChargeCard, KryMoveCardBase)
KRY_IMPLEMENT_CARD(KryColdNovaCard, KrySpellCard)
KRY_IMPLEMENT_CARD(KryFearCard, KrySpellCard)
KRY_IMPLEMENT_CARD(KryIceAndFireBoltCard, KrySpellCard)
KRY_IMPLEMENT_CARD(KryJumpCard, KryMoveCardBase)
KRY_IMPLEMENT_CARD(KryKnockCard, KrySpellCard)
KRY_IMPLEMENT_CARD(KryMightyBlowCard, KrySpellCard)
KRY_IMPLEMENT_CARD(KrySwordStormCard, KrySpellCard)
KRY_IMPLEMENT_CARD(KryTelepOthersCard, KrySpellCard)
KRY_IMPLEMENT_CARD(KryTeleportCard, KryMoveCardBase)
KRY_IMPLEMENT_CARD(KryThrowCard, KrySpellCard)
