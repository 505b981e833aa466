/*
 * Prices a tier from a table; any tier past 4 costs 5.
 */
#include "game/npc/kry_quest_keys.h"

u32 KryQuestKeyPrice(u32 tier) {
    static const u32 kPrices[5] = {0, 0, 1, 3, 5};
    return tier < 5 ? kPrices[tier] : 5u;
}
