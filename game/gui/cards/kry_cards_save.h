#pragma once
// The card screens save the collection ("cards.dat") as soon as a card
// moved or changed its variant.

// False when it was not written; the player is then asked as after a failed
// save of the hero (try again, or leave without saving).
bool KrySaveCardCollection();

// After a fusion or a downgrade, whose runes and gold live in the hero's file
// and whose card in "cards.dat": the game's save writes both together. False
// when it failed; the player is then asked as after any failed save.
bool KrySaveGameAfterCardChange();
