#pragma once
// The main window: creation, new display settings, the message pump and the
// window procedure that turns messages into the root's input events.

#include "engine/core/root/init_settings.h"

struct WindowMessage;

namespace Vek {

// Desktop sizes, -1 until first read.
struct DesktopMetrics {
    s32 m_ScreenWidth = -1;
    s32 m_ScreenHeight = -1;
    s32 m_WorkAreaWidth = -1;
    s32 m_WorkAreaHeight = -1;
    s32 m_CaptionHeight = -1;
    s32 m_RendererValue = -1;
};

namespace WindowSystem {

bool Init(const InitSettings& settings);
bool ReInit(const InitSettings& settings);
// Takes the window from the renderer and destroys it; the process does so
// after the root's release, once nothing draws into it.
void Destroy();
// Posts the quit message; always false.
bool RequestClose();
// Handles every waiting message; false once the quit message arrived (the
// window then waits hidden for Destroy) or the window is gone.
bool PumpMessages();
// Handles one message; false when it ended the window.
bool WindowProc(const WindowMessage& message);
bool GetClientSize(s32& width, s32& height);
DesktopMetrics& GetDesktopMetrics();
// Forgets the window-procedure state (tracking, capture, maximize, timer clock).
void ResetWindowProcState();

}  // namespace WindowSystem

// While set (the default) the arrow cursor shows over the window; cleared by an
// application that draws its own cursor.
void SetSystemCursorEnabled(bool enabled);
bool IsSystemCursorEnabled();

// Whether the window has the keyboard focus.
bool IsWindowFocused();
// Whether the system cursor is over the window's usable area.
bool IsCursorOverWindow();
// Feeds the system cursor to the root as a cursor move in logical coordinates.
void UpdateCursorFromSystem();
// Moves the system cursor to a client-area point.
void SetCursorToClientPoint(s32 x, s32 y);
VekString GetClipboardText();

}  // namespace Vek
