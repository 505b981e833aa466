#pragma once
// Buying charges of item cards for gold: one charge, or as many as the gold
// covers up to the card's maximum; each takes its cost from the gold (never
// below 0) and from the collected adjusted gold (by the cost table's
// "card_charge_gold_per", not in mode 2), and counts for the achievements.

#include "engine/core/types.h"

class IKryCard;
class KryCharacter;

// One charge; false (nothing changed) without the gold or at the maximum.
bool KryChargeOne(KryCharacter* ch, IKryCard* card);
// Charges while the gold covers the cost and the card is not full; the
// number bought.
u32 KryChargeFull(KryCharacter* ch, IKryCard* card);

// The card widgets' charge operations on the selected widget's card.
void KryInstallCardCharging();
