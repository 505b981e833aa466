#pragma once
// Creating the main window and adapting it to new display settings.

#include <string>

enum AppWindowMode : int {
    kAppWindowWindowed = 0,
    kAppWindowFullScreen = 1,
    kAppWindowBorderless = 2,
};

struct AppWindowSpec {
    std::string m_Title;  // UTF-8
    int m_Width = 0;      // client area (windowed) or display mode
    int m_Height = 0;
    int m_RefreshRate = 0;
    int m_Mode = kAppWindowWindowed;
    bool m_Resizable = false;
};

// Starts SDL video when needed and creates the main window, centred on the
// desktop (borderless: covering it). False, with the reason logged to
// GetAppWindowError, when it cannot be created.
bool CreateAppWindow(const AppWindowSpec& spec);
// Applies title, mode and size to the existing window. False without a window.
bool ApplyAppWindowSpec(const AppWindowSpec& spec, bool sizeOrModeChanged);
// Destroys the main window (the message queue then reports no window).
void DestroyAppWindow();
// Takes the main window off the screen; it lives on until destroyed.
void HideAppWindow();
// Text of the last failure of this module.
std::string GetAppWindowError();

// Called when the connection to the display server breaks. The program can
// run no further then (the graphics driver is inside a call that cannot
// return), so the process ends right after the call, with exit code 1 and
// without running static destructors over a live engine.
using DisplayLostFn = void (*)();
void SetDisplayLostHandler(DisplayLostFn handler);

bool GetWindowClientSize(int& width, int& height);
// Size and usable size of the display showing the window (or the first one).
bool GetDesktopSize(int& width, int& height);
bool GetDesktopUsableSize(int& width, int& height);
// Height of the window's title bar; 0 when the window has none or it is unknown.
int GetCaptionHeight();
// Index of the display showing most of the window; -1 without a window.
int GetWindowDisplay();
// True when the main window has the keyboard focus.
bool IsWindowForeground();
