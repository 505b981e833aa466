#pragma once
// The card screens save the collection ("cards.dat") as soon as a card
// moved or changed its variant.

// False when it was not written; the player is then asked as after a failed
// save of the hero (try again, or leave without saving).
bool KrySaveCardCollection();
