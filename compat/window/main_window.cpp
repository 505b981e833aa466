/*
 * Holds the main window's pointer in an atomic, without owning the window.
 */
#include "compat/window/main_window.h"

#include <atomic>

namespace {
std::atomic<SDL_Window*> g_MainWindow{nullptr};
}

SDL_Window* GetMainWindow() { return g_MainWindow.load(); }

void SetMainWindow(SDL_Window* window) { g_MainWindow.store(window); }
