/*
 * Gathers the card class headers and generates the cards that add nothing to their base, so that
 * one include gives every class registered in kry_card_classes.cpp.
 */
#pragma once
// The concrete card classes of the cards table, for now with the behaviour of
// their base class: what each card does in play comes with the card.

#include "game/cards/classes/kry_artifact_cards.h"
#include "game/cards/classes/kry_item_cards.h"
#include "game/cards/classes/kry_move_cards.h"
#include "game/cards/classes/kry_ranged_cards.h"
#include "game/cards/classes/kry_spell_cards.h"
#include "game/cards/classes/kry_spell_object_cards.h"
#include "game/cards/kry_card.h"

// There is no access label after VEK_DECLARE_CLASS, so the constructor has whatever access that
// macro leaves in force. The name only passes through to the base.
#define KRY_CARD_CLASS(Cls, BaseCls)                                                  \
    class Cls : public BaseCls {                                                      \
        VEK_DECLARE_CLASS(Cls)                                                        \
        explicit Cls(const VekString& name = VekString("unnamed")) : BaseCls(name) {} \
    };

// A card that gets behaviour of its own leaves this list for a written-out class; its registration
// can stay as it is while the base does.
KRY_CARD_CLASS(KryBookOfFireCard, KryBookOfElementCard)
KRY_CARD_CLASS(KryBookOfIceCard, KryBookOfElementCard)
KRY_CARD_CLASS(KryBloodyArmorCard, KryArtifactCard)
KRY_CARD_CLASS(KryBootsCard, KryArtifactCard)
KRY_CARD_CLASS(KryCorruptedRingCard, KryArtifactCard)
KRY_CARD_CLASS(KryDemonicRingCard, KryArtifactCard)
KRY_CARD_CLASS(KryElectricHelmetCard, KryArtifactCard)
KRY_CARD_CLASS(KryHelmetCard, KryArtifactCard)
KRY_CARD_CLASS(KryQuiverCard, KryArtifactCard)
KRY_CARD_CLASS(KryRabbitCard, KryArtifactCard)
KRY_CARD_CLASS(KryShadowSwordCard, KryArtifactCard)
KRY_CARD_CLASS(KrySpecialArrowCard, KryItemCard)
KRY_CARD_CLASS(KryIceAndFireBoltCard, KrySpellCard)
KRY_CARD_CLASS(KryMightyBlowCard, KrySpellCard)

#undef KRY_CARD_CLASS
