/*
 * Creates, resizes and destroys SDL windows for OpenGL and limits where the cursor may go; null
 * windows are ignored.
 */
#include "compat/window/hidden_window.h"

#include <SDL2/SDL.h>

SDL_Window* CreateHiddenWindow(int width, int height) {
    // A width or height of 0 or less becomes 1: 0 by 600 asks for 1 by 600.
    return SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width > 0 ? width : 1,
                            height > 0 ? height : 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
}

void DestroyHiddenWindow(SDL_Window* window) {
    if (window) SDL_DestroyWindow(window);
}

void ResizeWindow(SDL_Window* window, int width, int height) {
    if (window && width > 0 && height > 0) SDL_SetWindowSize(window, width, height);
}

void ConfineCursor(SDL_Window* window, const int* rect) {
    if (!window) return;
    if (!rect) {
        SDL_SetWindowMouseRect(window, nullptr);
        return;
    }
    SDL_Rect r{rect[0], rect[1], rect[2], rect[3]};
    SDL_SetWindowMouseRect(window, &r);
}
