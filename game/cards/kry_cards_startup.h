#pragma once
// The cards library's start-up: fills the hero's slot for the lower bar's
// part of its frame (the slot keys use their cards; the cards run their
// timers) and the jump, charge and teleport targets the hero reads.

#include "engine/core/types.h"

class KryCharacter;
class KryDungeonBase;
class KryUsableCard;

void KryInstallCards();

// One frame of the hero's slotted cards: the pad's slot selection follows
// the shoulders; with slotKeys (no lower bar whose card widgets take them) a
// pressed slot key (actions 11 to 20 for slots 0 to 9) or pad button 0 on
// the pad's slot uses the slot's card when it can be used; then the
// character's cards run their timers.
void KryUpdateSlotCards(KryCharacter* character, VekTime dt, KryDungeonBase* dungeon, bool slotKeys = true);

// The developer's cards ("KRY_DEV_CARDS") of a hero whose bar is empty, once
// a hero: for a level made anew before its first frame, so that a cinematic
// as it starts already sees them.
void KryApplyDevCards(KryCharacter* character);

// The slot the pad has selected, and its frame: the shoulders step it to the
// next slot below or above that holds a usable card or is tilted; a slot that
// no longer qualifies gives way to the nearest lower one, the lowest, or 0.
s32& KryPadSelectedSlot();

// The developer's report ("KRY_DEV_REPORT=1") of a card used from a slot,
// with the mana and charges left; nothing without it.
void KryReportCardUse(const KryUsableCard& card, const KryCharacter& character, u32 slot);
// What follows a use from a bar slot (0 to 9): the slot key's light on the
// lighting peripherals in the colour of the card's kind, the hero's weapon
// flourish for a card whose row asks for it (in a running dungeon with a
// player object), and the developer's report.
void KryShowSlotCardUse(const KryUsableCard& card, const KryCharacter& character, u32 slot, KryDungeonBase* dungeon);
void KryUpdatePadSlot(KryCharacter& character, s32& selected);
