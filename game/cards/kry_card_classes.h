#pragma once
// The concrete card classes of the cards table.

#include "game/cards/classes/kry_ammo_cards.h"
#include "game/cards/classes/kry_armour_cards.h"
#include "game/cards/classes/kry_artifact_cards.h"
#include "game/cards/classes/kry_item_cards.h"
#include "game/cards/classes/kry_move_cards.h"
#include "game/cards/classes/kry_ranged_cards.h"
#include "game/cards/classes/kry_spell_cards.h"
#include "game/cards/classes/kry_spell_object_cards.h"
#include "game/cards/kry_card.h"
