#pragma once
// The game screens' start-up call: fills the game root's slots for the
// crosscut screen (kry_crosscut_screen.h) and the character select screen
// (kry_select_screen.h).

#include "game/screens/kry_crosscut_screen.h"

void KryInstallScreens();
