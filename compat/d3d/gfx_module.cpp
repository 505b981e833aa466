/*
 * Starts SDL video and hands out the function that creates the graphics system, the override if
 * one is set and the GL one otherwise; the address of a static int serves as the module handle.
 */
#include "compat/d3d/gfx_device.h"
#include "compat/d3d/gl/gl_device.h"

#include <SDL2/SDL.h>

#include <atomic>

namespace {

std::atomic<GfxCreateSystemFn> g_Override{nullptr};
int g_ModuleToken = 0;

GfxSystem* CreateGlSystem() { return new GfxGlSystem(); }

}  // namespace

void* GfxLoadModule() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
    return &g_ModuleToken;
}

GfxCreateSystemFn GfxGetCreateSystem(void* module) {
    if (module != &g_ModuleToken) return nullptr;
    GfxCreateSystemFn fn = g_Override.load();
    return fn ? fn : &CreateGlSystem;
}

void GfxFreeModule(void* module) {
    // SDL counts subsystem starts, so each successful load needs one free.
    if (module == &g_ModuleToken) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GfxSetCreateSystemOverride(GfxCreateSystemFn fn) { g_Override.store(fn); }

compat::LogChannel& GfxLog() {
    static compat::LogChannel channel;
    return channel;
}
