#pragma once
// The system cursor over the main window, mouse capture and the clipboard.

#include <string>

// Last pointer position in client coordinates, as the system or the
// window's events reported it. False while it is unknown.
bool GetCursorClientPos(int& x, int& y);
// True while the pointer is known to be inside the main window's client area
// (never while its position is unknown).
bool IsPointerInWindow();
// Forgets the pointer and reads it from the system where that can tell
// before any event: the desktop's pointer, or SDL's when the pointer is over
// the main window. Done when the main window is created.
void ReadPointerFromSystem();
// True while the main window has the keyboard focus.
bool HasKeyboardFocus();
// Moves the system cursor to a client point of the main window.
void SetCursorClientPos(int x, int y);
void ShowSystemCursor(bool show);
// Keeps mouse events coming to the window while a button is held outside it.
void SetMouseCapture(bool capture);
// The clipboard's text (UTF-8); empty when there is none.
std::string GetClipboardUtf8();

// Fed by the message translation.
void TrackPointer(int x, int y);
void TrackPointerInside(bool inside);
