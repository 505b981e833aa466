#pragma once
// What the benches that draw with GL alone share: the process's CPU time and
// a window with a GL 3.3 core context.

#include <SDL2/SDL.h>
#include <time.h>

#include <cstdio>

#include "compat/d3d/gl/gl_functions.h"

namespace VekBenchGl {

// The CPU time of every thread of the process, in seconds.
inline double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

struct Window {
    SDL_Window* m_Window = nullptr;
    SDL_GLContext m_Context = nullptr;
};

// A window of the size with a GL 3.3 core context and the GL functions
// loaded (SDL's video started before); says why not on stderr, as `name`.
inline bool OpenWindow(const char* name, int width, int height, Uint32 flags, Window* out) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    out->m_Window = SDL_CreateWindow(name, 0, 0, width, height, SDL_WINDOW_OPENGL | flags);
    out->m_Context = out->m_Window ? SDL_GL_CreateContext(out->m_Window) : nullptr;
    const char* missing = nullptr;
    if (!out->m_Context || !GfxLoadGlFunctions(&missing)) {
        std::fprintf(stderr, "%s: no OpenGL 3.3 context: %s\n", name, missing ? missing : SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace VekBenchGl
