#pragma once
// SDL keys and mouse buttons as the Windows virtual-key codes the program uses.

#include <SDL2/SDL_keycode.h>

// Virtual-key code of an SDL key; 0 when the key has none.
int VirtualKeyFromSdlKey(SDL_Keycode key);
// Virtual-key code of an SDL mouse button (1 left, 2 right, 4 middle, 5 and 6 the
// extra buttons); 0 for any other button.
int VirtualKeyFromSdlButton(int button);
// The character a key types besides its text (backspace 8, tab 9, enter 13,
// escape 27); 0 for other keys.
unsigned ControlCharFromSdlKey(SDL_Keycode key);
