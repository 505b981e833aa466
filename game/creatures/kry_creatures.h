#pragma once
// The creatures library's start-up call: binds the monster's script
// methods and the mover factories to the game's script interface and fills
// the game root's slots for the monster types.

void KryInstallCreatures();
// Fills what the sound waves ask of the monsters (part of KryInstallCreatures).
void KryInstallSoundwaves();
// Fills the monster slots for death and drops (part of KryInstallCreatures).
void KryInstallMonsterDeath();
// Fills the monster slots for the hearts row and the marks.
void KryInstallMonsterOverlay();
// Fills the character's slots for its level-ups and kills.
void KryInstallCharacterHooks();
// Fills the hero's slots for the run: the town portal's level.
void KryInstallPlayerRunHooks();
