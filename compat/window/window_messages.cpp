/*
 * Turns SDL events into WindowMessage values that the program takes one at a time with
 * PeekWindowMessage. Queued messages go out first; only when there are none is SDL polled, and if
 * that gives nothing, a pending size change, a posted quit, a quit signal and the timer are tried
 * in that order. WaitWindowMessage idles between peeks and takes nothing out. The state is plain
 * globals for one thread, except the atomic quit signal.
 */
#include "compat/window/window_messages.h"

#include "compat/window/app_window.h"
#include "compat/window/clock.h"
#include "compat/window/cursor.h"
#include "compat/window/key_map.h"
#include "compat/window/main_window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <atomic>
#include <deque>

namespace {

std::deque<WindowMessage> g_Pending;
bool g_QuitPosted = false;
// 0 means that no signal is waiting.
std::atomic<int> g_QuitSignal{0};
uint32_t g_TimerInterval = 0;
uint32_t g_TimerLast = 0;
// True from SDL_DROPBEGIN to SDL_DROPCOMPLETE, while files gather for one message.
bool g_Dropping = false;
std::vector<std::string> g_DroppedFiles;
int g_LastDisplay = -1;
// A size or display change waits until the queue is drained: one message for
// all of them (a drag sends many).
bool g_SizeChangePending = false;

void Push(WindowMessageType type, int value = 0) {
    WindowMessage m;
    m.m_Type = type;
    m.m_Value = value;
    g_Pending.push_back(std::move(m));
}

void PushKey(WindowMessageType type, int vk, bool repeat) {
    WindowMessage m;
    m.m_Type = type;
    m.m_Key = vk;
    m.m_Repeat = repeat;
    g_Pending.push_back(std::move(m));
}

void PushChar(uint32_t cp) {
    WindowMessage m;
    m.m_Type = WindowMessageType::Char;
    m.m_CodePoint = cp;
    g_Pending.push_back(std::move(m));
}

void PushDrop() {
    // The swap moves the whole list into the message; a drop without files sends none.
    if (!g_DroppedFiles.empty()) {
        WindowMessage m;
        m.m_Type = WindowMessageType::DropFiles;
        m.m_Files.swap(g_DroppedFiles);
        g_Pending.push_back(std::move(m));
    }
    g_DroppedFiles.clear();
    g_Dropping = false;
}

bool IsMainWindowEvent(Uint32 windowId) {
    SDL_Window* w = GetMainWindow();
    return w && windowId == SDL_GetWindowID(w);
}

bool IsFullScreen() {
    SDL_Window* w = GetMainWindow();
    return w && (SDL_GetWindowFlags(w) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP));
}

void TranslateWindowEvent(const SDL_WindowEvent& e) {
    switch (e.event) {
    case SDL_WINDOWEVENT_CLOSE: Push(WindowMessageType::Close); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: Push(WindowMessageType::Activate, 1); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: Push(WindowMessageType::Activate, 0); break;
    case SDL_WINDOWEVENT_MINIMIZED: Push(WindowMessageType::Minimized); break;
    case SDL_WINDOWEVENT_MAXIMIZED: Push(WindowMessageType::Maximized); break;
    case SDL_WINDOWEVENT_RESTORED: Push(WindowMessageType::Restored); break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        if (!IsFullScreen()) g_SizeChangePending = true;
        break;
    case SDL_WINDOWEVENT_MOVED: {
        int display = GetWindowDisplay();
        if (display != g_LastDisplay && !IsFullScreen()) g_SizeChangePending = true;
        // Updated in full screen too, so a display change made there is not reported by a later
        // move.
        g_LastDisplay = display;
        break;
    }
    case SDL_WINDOWEVENT_EXPOSED: Push(WindowMessageType::Paint); break;
    case SDL_WINDOWEVENT_ENTER: TrackPointerInside(true); break;
    case SDL_WINDOWEVENT_LEAVE:
        TrackPointerInside(false);
        Push(WindowMessageType::MouseLeave);
        break;
    default: break;
    }
}

void Translate(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT: Push(WindowMessageType::Quit); break;
    case SDL_WINDOWEVENT:
        if (IsMainWindowEvent(e.window.windowID)) TranslateWindowEvent(e.window);
        break;
    case SDL_KEYDOWN: {
        int vk = VirtualKeyFromSdlKey(e.key.keysym.sym);
        if (vk) PushKey(WindowMessageType::KeyDown, vk, e.key.repeat != 0);
        // Follows the KeyDown: Enter queues KeyDown 0x0D and then Char 13.
        if (unsigned c = ControlCharFromSdlKey(e.key.keysym.sym)) PushChar(c);
        break;
    }
    case SDL_KEYUP: {
        int vk = VirtualKeyFromSdlKey(e.key.keysym.sym);
        if (vk) PushKey(WindowMessageType::KeyUp, vk, false);
        break;
    }
    case SDL_TEXTINPUT:
        for (uint32_t cp : DecodeUtf8(e.text.text)) PushChar(cp);
        break;
    case SDL_MOUSEMOTION:
        TrackPointer(e.motion.x, e.motion.y);
        Push(WindowMessageType::MouseMove);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        TrackPointer(e.button.x, e.button.y);
        int vk = VirtualKeyFromSdlButton(e.button.button);
        if (vk)
            PushKey(e.type == SDL_MOUSEBUTTONDOWN ? WindowMessageType::ButtonDown : WindowMessageType::ButtonUp,
                    vk, false);
        break;
    }
    case SDL_MOUSEWHEEL: {
        // A flipped wheel reports the opposite sign, which is undone here. Each event counts as
        // one step whatever its size: y = -3 sends -1.
        int y = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        if (y != 0) Push(WindowMessageType::Wheel, y > 0 ? 1 : -1);
        break;
    }
    case SDL_DROPBEGIN:
        g_DroppedFiles.clear();
        g_Dropping = true;
        break;
    case SDL_DROPFILE:
        if (e.drop.file) {
            g_DroppedFiles.emplace_back(e.drop.file);
            // SDL leaves the string of a drop event to the receiver, so it is freed after the
            // copy.
            SDL_free(e.drop.file);
        }
        // A file outside a begin and complete pair goes out at once, as no later event would send
        // it.
        if (!g_Dropping) PushDrop();
        break;
    case SDL_DROPTEXT:
        SDL_free(e.drop.file);
        break;
    case SDL_DROPCOMPLETE: PushDrop(); break;
    default: break;
    }
}

}  // namespace

bool PeekWindowMessage(WindowMessage& out) {
    // One event may give no message or several, so polling goes on until something is queued; what
    // is left over waits for later peeks.
    if (g_Pending.empty() && SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_Event e;
        while (g_Pending.empty() && SDL_PollEvent(&e)) Translate(e);
    }
    if (g_Pending.empty() && g_SizeChangePending) {
        g_SizeChangePending = false;
        Push(WindowMessageType::ExitSizeMove);
    }
    if (g_Pending.empty() && g_QuitPosted) {
        g_QuitPosted = false;
        Push(WindowMessageType::Quit);
    }
    if (g_Pending.empty()) {
        // The exchange takes the signal and clears the slot in one step, so one arriving in
        // between is not lost.
        if (int sig = g_QuitSignal.exchange(0)) Push(WindowMessageType::QuitSignal, sig);
    }
    if (g_Pending.empty() && g_TimerInterval && GetMainWindow()) {
        uint32_t now = GetMilliseconds();
        // Unsigned subtraction stays right across the clock's wrap: last 4294967290 and now 10
        // give 16.
        if (now - g_TimerLast >= g_TimerInterval) {
            // Counting restarts from now, so after a long delay one Timer is sent, not one for
            // each interval missed.
            g_TimerLast = now;
            Push(WindowMessageType::Timer);
        }
    }
    if (g_Pending.empty()) return false;
    out = std::move(g_Pending.front());
    g_Pending.pop_front();
    return true;
}

void WaitWindowMessage() {
    // A posted quit signal does not wake SDL's wait by itself, so this limit bounds how late it is
    // noticed.
    constexpr uint32_t kLongestWait = 10;
    if (!g_Pending.empty() || g_QuitPosted || g_QuitSignal.load()) return;
    uint32_t wait = kLongestWait;
    if (g_TimerInterval && GetMainWindow()) {
        uint32_t since = GetMilliseconds() - g_TimerLast;
        if (since >= g_TimerInterval) return;
        // Wakes in time for the timer: interval 50 with 45 gone waits 5, not 10.
        wait = std::min(wait, g_TimerInterval - since);
    }
    // A null event leaves the event in SDL's queue for the next peek.
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_WaitEventTimeout(nullptr, int(wait));
    else SleepMilliseconds(wait);
}

void PostQuitRequest() { g_QuitPosted = true; }

// The first signal stays until a peek takes it; until then further ones are refused with false.
bool PostQuitSignal(int signal) {
    int expected = 0;
    return g_QuitSignal.compare_exchange_strong(expected, signal);
}

// An interval of 0 stops the timer.
void StartWindowTimer(uint32_t intervalMs) {
    g_TimerInterval = intervalMs;
    g_TimerLast = GetMilliseconds();
}

// Clears what belongs to the previous window, but a waiting quit signal stays. The display is read
// afresh so that the first move is compared with the right one.
void ResetWindowMessages() {
    g_Pending.clear();
    g_SizeChangePending = false;
    g_QuitPosted = false;
    g_TimerInterval = 0;
    g_Dropping = false;
    g_DroppedFiles.clear();
    g_LastDisplay = GetWindowDisplay();
}

std::vector<uint32_t> DecodeUtf8(const char* text) {
    std::vector<uint32_t> out;
    if (!text) return out;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        unsigned char c = *p;
        // The lead byte tells how many bytes follow: 0xE2 gives 2. A stray continuation byte gives
        // -1 and is skipped.
        int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        if (extra < 0) {
            ++p;
            continue;
        }
        // The shifted mask keeps the lead byte's payload bits. E2 82 AC starts as 2, becomes 0x82
        // and ends as 0x20AC.
        uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        int i = 1;
        for (; i <= extra; ++i) {
            // The closing zero is no continuation byte either, so a cut-off sequence stops here
            // without reading past the text.
            if ((p[i] & 0xC0) != 0x80) break;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        if (i <= extra) {
            // Resumes at the byte that broke the sequence, which may start a character of its own.
            p += i;
            continue;
        }
        static const uint32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
        // Refuses overlong forms, surrogates and values past Unicode's end: C0 80 decodes to 0,
        // below the two-byte minimum 0x80.
        bool valid = cp >= kMin[extra] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        if (valid) out.push_back(cp);
        p += extra + 1;
    }
    return out;
}
