#pragma once
// Information boxes the game shows the player: the launcher's message box
// titled "msg_tit_info" with an OK button.

#include "engine/core/types.h"

// In the launcher's window layer when it is there, else in the application;
// whenLauncherIsBack waits for the window layer of the menu that takes over
// from the game (the game has just handed back).
void KryShowInfoBox(const VekString& text, bool whenLauncherIsBack);
