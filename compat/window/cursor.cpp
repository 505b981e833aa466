/*
 * Keeps the last known pointer position in client coordinates, fed by window events through
 * TrackPointer and by a direct read from the system. Position queries answer from this stored
 * state without asking SDL, so they are as fresh as the last event translated. The state is plain
 * globals without a lock, so these calls belong on one thread.
 */
#include "compat/window/cursor.h"

#include "compat/window/main_window.h"

#include <SDL2/SDL.h>

namespace {
int g_X = 0, g_Y = 0;
bool g_Known = false;
bool g_Inside = false;
bool g_CursorShown = true;
}  // namespace

void TrackPointer(int x, int y) {
    g_X = x;
    g_Y = y;
    g_Known = true;
    int w = 0, h = 0;
    if (SDL_Window* win = GetMainWindow()) SDL_GetWindowSize(win, &w, &h);
    // The right and bottom edges count as outside: in a window 800 wide, x = 799 is inside and 800
    // is not. Without a window w and h stay 0, so no point is inside.
    g_Inside = x >= 0 && y >= 0 && x < w && y < h;
}

void TrackPointerInside(bool inside) { g_Inside = inside; }

bool GetCursorClientPos(int& x, int& y) {
    if (!g_Known) return false;
    x = g_X;
    y = g_Y;
    return true;
}

bool IsPointerInWindow() { return g_Known && g_Inside && GetMainWindow() != nullptr; }

void ReadPointerFromSystem() {
    g_Known = false;
    g_Inside = false;
    SDL_Window* w = GetMainWindow();
    if (!w) return;
    int x = 0, y = 0;
    if (SDL_GetMouseFocus() == w) {
        SDL_GetMouseState(&x, &y);
        TrackPointer(x, y);
        return;
    }
    // Only the X11 driver knows the desktop's pointer; elsewhere SDL answers
    // its own last position, which is no pointer's.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || SDL_strcmp(driver, "x11") != 0) return;
    int wx = 0, wy = 0;
    SDL_GetGlobalMouseState(&x, &y);
    SDL_GetWindowPosition(w, &wx, &wy);
    // Desktop position less the window's: pointer at 500, window at 300 gives client x 200.
    TrackPointer(x - wx, y - wy);
}

bool HasKeyboardFocus() {
    SDL_Window* w = GetMainWindow();
    return w && SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetKeyboardFocus() == w;
}

void SetCursorClientPos(int x, int y) {
    SDL_Window* w = GetMainWindow();
    if (!w) return;
    SDL_WarpMouseInWindow(w, x, y);
    TrackPointer(x, y);
}

void ShowSystemCursor(bool show) {
    if (show == g_CursorShown) return;
    g_CursorShown = show;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

void SetMouseCapture(bool capture) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE);
}

std::string GetClipboardUtf8() {
    std::string out;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return out;
    if (char* text = SDL_GetClipboardText()) {
        out = text;
        // SDL allocated the text, so it is freed here once copied.
        SDL_free(text);
    }
    return out;
}
