#pragma once
// A hidden window an OpenGL context can be made for (also under the
// offscreen video driver). The video subsystem must be running.

struct SDL_Window;

// Null when it cannot be made.
SDL_Window* CreateHiddenWindow(int width, int height);
void DestroyHiddenWindow(SDL_Window* window);
// Resizes a window the caller owns.
void ResizeWindow(SDL_Window* window, int width, int height);
// Confines the cursor to rect (window pixels: left, top, width, height) or,
// with rect null, frees it.
void ConfineCursor(SDL_Window* window, const int* rect);
