#pragma once
// The system cursor over the main window, mouse capture and the clipboard.

#include <string>

// Last pointer position in client coordinates, as the window's events reported it.
// False before the first report.
bool GetCursorClientPos(int& x, int& y);
// True while the pointer is inside the main window's client area.
bool IsPointerInWindow();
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
