#pragma once
// The level generation's start-up: fills the slots of the dungeon and of the
// game's level entry through which they reach tilesets, rule sets, the
// generator and the level geometry (each slot only while it is empty).

void KryInstallGeneration();
