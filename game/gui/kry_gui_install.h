#pragma once
// The game GUI look's start-up call: fills the game root's slots for it.

void KryInstallGui();
