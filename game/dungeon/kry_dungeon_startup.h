#pragma once
// The dungeon library's start-up call: fills the level entry's slots of the
// game root with the live level's operations.

void KryInstallDungeon();
