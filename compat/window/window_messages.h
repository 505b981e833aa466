#pragma once
// The main window's messages: SDL events turned into the messages of a
// Windows-style window procedure, plus quit requests and the window timer.

#include <cstdint>
#include <string>
#include <vector>

enum class WindowMessageType {
    Quit,        // the posted quit message or the end of the session
    QuitSignal,  // SIGINT or SIGTERM arrived; m_Value holds the signal number
    Close,       // the window's close button
    Activate,    // m_Value 1 active, 0 inactive
    Minimized,
    Maximized,
    Restored,
    ExitSizeMove,  // the window's size changed or it moved to another display; one for
                   // all such changes since the queue was last drained
    Paint,
    Timer,
    KeyDown,  // m_Key virtual-key code, m_Repeat for auto-repeat
    KeyUp,
    Char,  // m_CodePoint
    MouseMove,
    MouseLeave,
    ButtonDown,  // m_Key VK_LBUTTON, VK_RBUTTON, VK_MBUTTON, VK_XBUTTON1 or VK_XBUTTON2
    ButtonUp,
    Wheel,      // m_Value +1 away from the user, -1 towards
    DropFiles,  // m_Files in drop order
};

struct WindowMessage {
    WindowMessageType m_Type = WindowMessageType::Quit;
    int m_Key = 0;
    bool m_Repeat = false;
    uint32_t m_CodePoint = 0;
    int m_Value = 0;
    std::vector<std::string> m_Files;
};

// Takes the next message; false when none is waiting. Messages of the SDL
// queue come first, then a posted quit, then a quit signal, then the timer.
bool PeekWindowMessage(WindowMessage& out);
// Blocks until PeekWindowMessage has something to give: an SDL event, a posted
// quit, a quit signal or the window timer's next tick. Without a timer it
// returns after at most 10 ms, so a quit signal is seen soon.
void WaitWindowMessage();
// Asks for a Quit message once the queue is empty.
void PostQuitRequest();
// Records a quit request from a signal handler (async-signal-safe). Returns
// false when an earlier request has not been taken yet.
bool PostQuitSignal(int signal);
// From now on a Timer message is due every intervalMs milliseconds.
void StartWindowTimer(uint32_t intervalMs);
// Forgets pending messages, a posted quit and the timer (a new window starts clean).
void ResetWindowMessages();

// Code points of UTF-8 text; malformed bytes are skipped.
std::vector<uint32_t> DecodeUtf8(const char* text);
