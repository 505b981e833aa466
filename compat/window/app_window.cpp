/*
 * Creates, changes and destroys the application's window through SDL and answers questions about
 * it and its display. The window itself is kept behind GetMainWindow and SetMainWindow, so the
 * functions here look it up on each call and cope with there being none. The state held here is
 * the text of the last creation error and the handler for a lost X display.
 */
#include "compat/window/app_window.h"

#include "compat/window/cursor.h"
#include "compat/window/hidden_window.h"
#include "compat/window/main_window.h"

#include <SDL2/SDL.h>
#include <X11/Xlib.h>
#include <unistd.h>

namespace {

std::string g_Error;
DisplayLostFn g_DisplayLost = nullptr;

// Xlib ends the process itself if an I/O error handler returns. Leaving by _exit skips the atexit
// functions and static destructors, which might still try to use the dead connection.
int OnDisplayLost(Display*) {
    if (g_DisplayLost) g_DisplayLost();
    _exit(1);
}

Uint32 ModeFlags(const AppWindowSpec& spec) {
    switch (spec.m_Mode) {
    case kAppWindowFullScreen: return SDL_WINDOW_FULLSCREEN;
    case kAppWindowBorderless: return SDL_WINDOW_FULLSCREEN_DESKTOP;
    default: return spec.m_Resizable ? SDL_WINDOW_RESIZABLE : 0;
    }
}

// The display mode nearest to the requested size and refresh rate.
void ChooseFullScreenMode(SDL_Window* w, const AppWindowSpec& spec) {
    // The pixel format stays 0, for which SDL takes the desktop's. When no mode fits, the window's
    // mode setting is left as it was.
    SDL_DisplayMode want{};
    want.w = spec.m_Width;
    want.h = spec.m_Height;
    want.refresh_rate = spec.m_RefreshRate;
    SDL_DisplayMode got{};
    int display = SDL_GetWindowDisplayIndex(w);
    if (SDL_GetClosestDisplayMode(display < 0 ? 0 : display, &want, &got)) SDL_SetWindowDisplayMode(w, &got);
}

}  // namespace

void SetDisplayLostHandler(DisplayLostFn handler) {
    g_DisplayLost = handler;
    // A null handler gives Xlib its default behaviour back.
    XSetIOErrorHandler(handler ? &OnDisplayLost : nullptr);
}

bool CreateAppWindow(const AppWindowSpec& spec) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        // Our own handlers decide about SIGINT and SIGTERM; closing the window
        // is a message of its own, not a quit.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            g_Error = SDL_GetError();
            return false;
        }
    }
    // The device keeps its depth in surfaces of its own: the window's
    // picture needs none.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    // Both attributes affect only windows created after they are set.
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | ModeFlags(spec);
    SDL_Window* w = SDL_CreateWindow(spec.m_Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     spec.m_Width, spec.m_Height, flags & ~Uint32(SDL_WINDOW_FULLSCREEN));
    if (!w) {
        g_Error = SDL_GetError();
        return false;
    }
    // The order matters: the mode is looked up on the display the window is on, so the window must
    // exist first, and it must be set before the switch for full screen to use it.
    if (spec.m_Mode == kAppWindowFullScreen) {
        ChooseFullScreenMode(w, spec);
        SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN);
    }
    SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
    SDL_StartTextInput();
    SetMainWindow(w);
    ReadPointerFromSystem();
    return true;
}

bool ApplyAppWindowSpec(const AppWindowSpec& spec, bool sizeOrModeChanged) {
    SDL_Window* w = GetMainWindow();
    if (!w) return false;
    SDL_SetWindowTitle(w, spec.m_Title.c_str());
    // Done on every call, even with sizeOrModeChanged false, so a new refresh rate alone also
    // takes effect.
    if (spec.m_Mode == kAppWindowFullScreen) {
        ChooseFullScreenMode(w, spec);
        SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN);
    } else if (sizeOrModeChanged) {
        if (spec.m_Mode == kAppWindowBorderless) {
            SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN_DESKTOP);
        } else {
            // Full screen is left first, because SDL does not change whether a window is resizable
            // while it is full screen.
            SDL_SetWindowFullscreen(w, 0);
            SDL_SetWindowResizable(w, spec.m_Resizable ? SDL_TRUE : SDL_FALSE);
            SDL_SetWindowSize(w, spec.m_Width, spec.m_Height);
        }
    }
    ConfineCursor(w, nullptr);
    return true;
}

void DestroyAppWindow() {
    SDL_Window* w = GetMainWindow();
    if (!w) return;
    // Unregistered before it is destroyed, so the main window pointer does not outlive the window.
    SetMainWindow(nullptr);
    SDL_DestroyWindow(w);
}

void HideAppWindow() {
    if (SDL_Window* w = GetMainWindow()) SDL_HideWindow(w);
}

// Success does not clear the text, so it means something only after CreateAppWindow has returned
// false.
std::string GetAppWindowError() { return g_Error; }

bool GetWindowClientSize(int& width, int& height) {
    SDL_Window* w = GetMainWindow();
    if (!w) return false;
    SDL_GetWindowSize(w, &width, &height);
    return true;
}

// Falls back to display 0 without a window or when SDL cannot tell, so the result can be passed on
// as an index.
static int CurrentDisplay() {
    SDL_Window* w = GetMainWindow();
    int d = w ? SDL_GetWindowDisplayIndex(w) : 0;
    return d < 0 ? 0 : d;
}

bool GetDesktopSize(int& width, int& height) {
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(CurrentDisplay(), &mode) != 0) return false;
    width = mode.w;
    height = mode.h;
    return true;
}

// Unlike the desktop size, this leaves out areas the system reserves, such as panels. On failure
// the outputs stay untouched.
bool GetDesktopUsableSize(int& width, int& height) {
    SDL_Rect r{};
    if (SDL_GetDisplayUsableBounds(CurrentDisplay(), &r) != 0) return false;
    width = r.w;
    height = r.h;
    return true;
}

// Also 0 when the window system does not report border sizes.
int GetCaptionHeight() {
    SDL_Window* w = GetMainWindow();
    int top = 0;
    if (!w || SDL_GetWindowBordersSize(w, &top, nullptr, nullptr, nullptr) != 0) return 0;
    return top;
}

// Negative when there is no window or SDL fails; unlike CurrentDisplay, it does not fall back to
// 0.
int GetWindowDisplay() {
    SDL_Window* w = GetMainWindow();
    return w ? SDL_GetWindowDisplayIndex(w) : -1;
}

bool IsWindowForeground() {
    SDL_Window* w = GetMainWindow();
    return w && (SDL_GetWindowFlags(w) & SDL_WINDOW_INPUT_FOCUS);
}
