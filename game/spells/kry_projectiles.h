#pragma once
// The start-up of the spells' missiles, lobbed objects, fire, death rages,
// decoys, mana shield, statue portal and the card spells' small objects:
// their classes' values read from the globals and the slots of the level,
// the creatures and the hero that they fill.

void KryInstallProjectilesAndRages();
