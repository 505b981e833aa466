/*
 * Asks SDL for each listed OpenGL function by name and fills gl only once all of them were found.
 */
#include "compat/d3d/gl/gl_functions.h"

#include <SDL2/SDL.h>

GfxGlFunctions gl;

bool GfxLoadGlFunctions(const char** missing) {
    // Filled on the side, so a failed load leaves gl as it was.
    GfxGlFunctions loaded;
#define GFX_GL_LOAD(type, name)                                                  \
    loaded.name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));     \
    if (!loaded.name) {                                                          \
        if (missing) *missing = "gl" #name;                                      \
        return false;                                                            \
    }
    GFX_GL_FUNCTIONS(GFX_GL_LOAD)
#undef GFX_GL_LOAD
    gl = loaded;
    return true;
}
