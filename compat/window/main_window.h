#pragma once
// The program's one window. Whoever creates it (the window system, or the
// renderer when there is none) registers it here. Windows that the renderer
// draws into must be created with SDL_WINDOW_OPENGL.

struct SDL_Window;

SDL_Window* GetMainWindow();
void SetMainWindow(SDL_Window* window);
