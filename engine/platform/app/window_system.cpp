/*
 * Connects the window layer to the engine's root: it creates and reshapes the window and turns
 * window messages into input events. Its functions are offered to the root as hooks during static
 * initialisation. PumpMessages hands each message to WindowProc, which returns false only for
 * Quit; RequestClose merely posts a quit request. Pointer positions pass through
 * UpdateCursorFromSystem, which maps window pixels to the logical size. g_Proc remembers state
 * between messages and is reset by Init, while g_Closed stays set from Quit until Destroy or a
 * successful Init.
 */
#include "engine/platform/app/window_system.h"

#include "compat/window/app_window.h"
#include "compat/window/clock.h"
#include "compat/window/cursor.h"
#include "compat/window/main_window.h"
#include "compat/window/message_box.h"
#include "compat/window/window_messages.h"
#include "engine/core/root/root.h"
#include "engine/graphics/graphics_device.h"
#include "engine/platform/app/crash_handlers.h"
#include "engine/platform/online/store_compat_log.h"

#include <csignal>

namespace Vek {

namespace {

struct ProcState {
    bool m_WasMaximized = false;
    // Whether the pointer was last reported as inside, so that mouse moves send an event only on a
    // change.
    bool m_Tracking = false;
    // Presses minus releases; the mouse capture ends when a release brings this below one.
    s32 m_CaptureCount = 0;
    // Tells a clock that has not started from one that started at 0.
    bool m_TimerClockSet = false;
    u32 m_TimerClock = 0;
};

ProcState g_Proc;
DesktopMetrics g_Metrics;
// Set while ReInit applies a specification, so that a nested call returns false at once.
bool g_ReInitRunning = false;
// The quit message arrived: the pump is over, the window stays (hidden) until
// the renderer has let go of it.
bool g_Closed = false;
bool g_SystemCursor = true;
s32 g_Display = -1;

AppWindowSpec SpecFrom(const InitSettings& s) {
    AppWindowSpec spec;
    spec.m_Title = s.m_Caption;
    spec.m_Width = s.m_WindowWidth;
    spec.m_Height = s.m_WindowHeight;
    spec.m_RefreshRate = s.m_RefreshRate;
    spec.m_Mode = s.m_DisplayMode;
    spec.m_Resizable = s.m_Resizable != 0;
    return spec;
}

// The screen and work area sizes change only when their query succeeds, so a failure keeps the
// last known ones. The caption height is taken as it comes.
void RefreshMetrics() {
    DesktopMetrics& m = g_Metrics;
    int w = -1, h = -1;
    if (GetDesktopSize(w, h)) {
        m.m_ScreenWidth = w;
        m.m_ScreenHeight = h;
    }
    if (GetDesktopUsableSize(w, h)) {
        m.m_WorkAreaWidth = w;
        m.m_WorkAreaHeight = h;
    }
    m.m_CaptionHeight = GetCaptionHeight();
}

bool AnyMetricUnknown() {
    const DesktopMetrics& m = g_Metrics;
    return m.m_ScreenWidth < 0 || m.m_ScreenHeight < 0 || m.m_WorkAreaWidth < 0 || m.m_WorkAreaHeight < 0 ||
           m.m_CaptionHeight < 0;
}

// When true, Timer messages drive the root's update through TimerUpdate.
bool UpdatesFromTimer(const InitSettings& s) {
    return s.m_VSync && (s.m_DisplayMode == kDisplayWindowed || s.m_DisplayMode == kDisplayBorderless);
}

bool ScaledBorderless(const InitSettings& s) {
    return s.m_DisplayMode == kDisplayBorderless && s.m_ProportionalScaling;
}

// After a move or resize: the back buffer follows the client area, unless
// that already has the size of the settings (a size the program set itself).
void Resynchronise() {
    Root* root = Root::Get();
    const InitSettings& s = root->m_Settings;
    s32 w = 0, h = 0;
    if (WindowSystem::GetClientSize(w, h) &&
        (w != s.m_WindowWidth || h != s.m_WindowHeight || s.m_DisplayMode != kDisplayWindowed)) {
        // The changes go into a copy because s is the root's live object, and ReInit finds out
        // what changed by comparing with it.
        InitSettings copy = root->m_Settings;
        copy.m_WindowWidth = w;
        copy.m_WindowHeight = h;
        copy.m_DisplayMode = kDisplayWindowed;
        root->VekInit(copy);
    }
    g_Display = GetWindowDisplay();
    RefreshMetrics();
}

// What the system cursor looks like over the window.
void UpdateSystemCursor() {
    // Hidden only if the program turned it off, the window is in front and the pointer is over it;
    // otherwise the user would lose the pointer outside the game.
    bool hide = !g_SystemCursor && IsWindowForeground() && IsCursorOverWindow();
    ShowSystemCursor(!hide);
}

void TimerUpdate() {
    Root* root = Root::Get();
    if (!g_Proc.m_TimerClockSet) {
        g_Proc.m_TimerClock = GetMilliseconds();
        g_Proc.m_TimerClockSet = true;
    }
    u32 now = GetMilliseconds();
    // Waits until 5 ms have passed since the last update, so the step handed on is at least 0.005
    // s. The unsigned subtraction stays right when the counter wraps: 3 - 4294967294 gives 5.
    while (now - g_Proc.m_TimerClock < 5) {
        SleepMilliseconds(1);
        now = GetMilliseconds();
    }
    if (!root->Update(f32(f64(now - g_Proc.m_TimerClock) / 1000.0))) SleepMilliseconds(1);
    // now was read before the root's update, so the time that update took counts towards the next
    // step.
    g_Proc.m_TimerClock = now;
}

// The display server went away: nothing can be drawn or asked of the window
// any more, and the program ends where it is.
void DisplayLost() { Root::Get()->Log(kLogError, "The connection to the display is lost: the program ends"); }

// Runs from WindowProc as an ordinary message, not inside a signal handler, which is why it may
// write to the log.
void QuitSignal(int sig) {
    const char* text = sig == SIGINT ? "Interruption (SIGINT)" : "Termination request (SIGTERM)";
    Root::Get()->Log(kLogWarning, "%s", text);
    WindowSystem::RequestClose();
}

void MouseButton(const WindowMessage& m, bool down) {
    Root* root = Root::Get();
    // The click lands where the pointer was when it came.
    UpdateCursorFromSystem();
    // A press counts over the window only; the release of a button held
    // down counts wherever the captured pointer is, or the button would
    // stay down and no later click would be taken.
    const InputState& input = root->m_Input;
    // The key is checked against both bounds before it indexes m_Keys.
    const bool held = m.m_Key >= 0 && u32(m.m_Key) < kKeyCount && (input.m_Keys[m.m_Key] & kKeyDown);
    if (IsCursorOverWindow() || (!down && held)) root->OnInputEvent(down ? kInputKeyDown : kInputKeyUp, m.m_Key, 0);
    if (down) {
        // With two buttons down and one released the count goes from 2 to 1, and the capture stays
        // for the other button.
        ++g_Proc.m_CaptureCount;
        SetMouseCapture(true);
    } else if (--g_Proc.m_CaptureCount < 1) {
        SetMouseCapture(false);
    }
}

void DropFiles(const WindowMessage& m) {
    Root* root = Root::Get();
    root->m_DroppedFiles.clear();
    // The root gets the list in reverse: files a, b, c are stored as c, b, a. It is complete
    // before the root is notified.
    for (auto it = m.m_Files.rbegin(); it != m.m_Files.rend(); ++it) root->m_DroppedFiles.push_back(*it);
    root->NotifyFilesDropped();
}

void RegisterHooks() {
    RouteCompatLog(WindowLog());
    RootHooks& hooks = GetRootHooks();
    SetHookIfEmpty(hooks.m_WindowInit, &WindowSystem::Init);
    SetHookIfEmpty(hooks.m_WindowReInit, &WindowSystem::ReInit);
    SetHookIfEmpty(hooks.m_Close, &WindowSystem::RequestClose);
    SetHookIfEmpty(hooks.m_ThreadCrashHandlers, &InstallCrashHandlers);
    SetHookIfEmpty(
        hooks.m_ShowSystemMessageBox,
        +[](const VekString& caption, const VekString& text, s32 buttons, s32 icon) -> s32 {
            // Both arrays are indexed by the engine's constants, so their order must follow those.
            // A button value out of range falls back to a plain OK box, an icon value to no icon.
            const MessageBoxButtons kinds[] = {kMessageBoxOk, kMessageBoxOkCancel, kMessageBoxYesNo,
                                               kMessageBoxYesNoCancel};
            const MessageBoxIcon icons[] = {kMessageBoxIconInformation, kMessageBoxIconWarning, kMessageBoxIconError,
                                            kMessageBoxIconInformation};
            MessageBoxButtons kind =
                buttons >= kSystemBoxOk && buttons <= kSystemBoxYesNoCancel ? kinds[buttons] : kMessageBoxOk;
            MessageBoxIcon look =
                icon >= kSystemBoxIconInformation && icon <= kSystemBoxIconQuestion ? icons[icon] : kMessageBoxIconNone;
            switch (ShowMessageBox(caption.c_str(), text.c_str(), kind, look)) {
                case kMessageBoxAnswerOk: return kSystemBoxAnswerOk;
                case kMessageBoxAnswerYes: return kSystemBoxAnswerYes;
                case kMessageBoxAnswerNo: return kSystemBoxAnswerNo;
                case kMessageBoxAnswerCancel: break;
            }
            return kSystemBoxAnswerOther;
        });
}

// The comma expression calls RegisterHooks while this variable is initialised, normally before
// main, so what GetRootHooks returns must be usable that early.
const bool g_HooksRegistered = (RegisterHooks(), true);

}  // namespace

namespace WindowSystem {

bool Init(const InitSettings& settings) {
    if (AnyMetricUnknown()) RefreshMetrics();
    // Both resets come before the window is created, so they cannot discard anything the new
    // window reports.
    ResetWindowMessages();
    ResetWindowProcState();
    if (!CreateAppWindow(SpecFrom(settings))) {
        Root::Get()->Log(kLogError, "Vek::WindowSystem::Init -> Could not create the window: %s",
                         GetAppWindowError().c_str());
        return false;
    }
    // Lets PumpMessages work again after an earlier Quit.
    g_Closed = false;
    SetDisplayLostHandler(&DisplayLost);
    Graphics::SetWindow(GetMainWindow());
    StartWindowTimer(10);
    g_Display = GetWindowDisplay();
    // Asked again because the answers can depend on the window, which exists only now.
    RefreshMetrics();
    return true;
}

void Destroy() {
    // Graphics lets go of the window first, so it is not left holding one that has been destroyed.
    Graphics::SetWindow(nullptr);
    DestroyAppWindow();
    g_Closed = false;
}

bool ReInit(const InitSettings& settings) {
    if (g_ReInitRunning) return false;
    g_ReInitRunning = true;
    if (!GetMainWindow()) {
        g_ReInitRunning = false;
        return false;
    }
    const InitSettings& current = Root::Get()->m_Settings;
    // Compared with the root's current settings, so the new ones must not be stored there before
    // this call, or nothing would count as changed.
    bool changed = settings.m_DisplayMode != current.m_DisplayMode || settings.m_WindowWidth != current.m_WindowWidth ||
                   settings.m_WindowHeight != current.m_WindowHeight ||
                   settings.m_ProportionalScaling != current.m_ProportionalScaling ||
                   settings.m_Resizable != current.m_Resizable;
    ApplyAppWindowSpec(SpecFrom(settings), changed);
    g_ReInitRunning = false;
    return true;
}

// Nothing closes here: the window is hidden and the pump stops once the Quit message is handled.
// The Close message and both termination signals take this same path.
bool RequestClose() {
    PostQuitRequest();
    return false;
}

bool PumpMessages() {
    if (!GetMainWindow() || g_Closed) return false;
    WindowMessage m;
    while (PeekWindowMessage(m)) {
        // A Quit ends the loop at once; messages behind it are not handled.
        if (!WindowProc(m)) return false;
        // The frame sees a click where it happened: what follows a release
        // (the pointer moving on) waits for the next frame.
        if (m.m_Type == WindowMessageType::ButtonUp) break;
    }
    // Tested again because handling a message may have taken the window away.
    return GetMainWindow() != nullptr && !g_Closed;
}

bool WindowProc(const WindowMessage& m) {
    Root* root = Root::Get();
    const InitSettings& s = root->m_Settings;
    switch (m.m_Type) {
        case WindowMessageType::Quit:
            // The normal end of a run: no warning.
            root->Log(kLogInfo, "WM_QUIT received");
            // Destroyed after the root's release (Destroy): the renderer's device
            // and the GL driver live as long as the window.
            HideAppWindow();
            g_Closed = true;
            return false;
        case WindowMessageType::QuitSignal: QuitSignal(m.m_Value); break;
        case WindowMessageType::Close: RequestClose(); break;
        case WindowMessageType::Activate: root->OnInputEvent(kInputActivation, m.m_Value, 0); break;
        case WindowMessageType::Minimized:
            if (s.m_DisplayMode != kDisplayFullScreen) root->m_Minimized = 1;
            break;
        case WindowMessageType::Maximized:
            root->m_Minimized = 0;
            g_Proc.m_WasMaximized = true;
            Resynchronise();
            break;
        case WindowMessageType::Restored:
            root->m_Minimized = 0;
            // Needed only if the window has been maximised since the last reset of g_Proc; its
            // client size may then differ from the settings.
            if (g_Proc.m_WasMaximized) Resynchronise();
            break;
        case WindowMessageType::ExitSizeMove: Resynchronise(); break;
        case WindowMessageType::Paint:
            // A zero step updates the inactive program for the repaint without moving its time on.
            if (!root->m_AppActive) root->DynGroupHelper<Object>::Update(0.0f);
            break;
        case WindowMessageType::Timer:
            if (UpdatesFromTimer(s)) TimerUpdate();
            break;
        case WindowMessageType::KeyDown:
            // A held key counts as one press; repeated characters still arrive through Char, which
            // has no such test.
            if (!m.m_Repeat) root->OnInputEvent(kInputKeyDown, m.m_Key, 0);
            break;
        case WindowMessageType::KeyUp: root->OnInputEvent(kInputKeyUp, m.m_Key, 0); break;
        case WindowMessageType::Char: root->OnInputEvent(kInputChar, s32(m.m_CodePoint), 0); break;
        case WindowMessageType::MouseMove:
            // In this mode the picture can be smaller than the window, so the pointer may leave it
            // without a MouseLeave message, and each move has to test the position. In the other
            // modes a move already means that the pointer is inside.
            if (ScaledBorderless(s)) {
                bool inside = IsCursorOverWindow();
                if (inside != g_Proc.m_Tracking) {
                    g_Proc.m_Tracking = inside;
                    root->OnInputEvent(kInputCursorInWindow, inside ? 1 : 0, 0);
                }
            } else if (!g_Proc.m_Tracking) {
                g_Proc.m_Tracking = true;
                root->OnInputEvent(kInputCursorInWindow, 1, 0);
            }
            UpdateSystemCursor();
            UpdateCursorFromSystem();
            break;
        case WindowMessageType::MouseLeave:
            root->OnInputEvent(kInputCursorInWindow, 0, 0);
            g_Proc.m_Tracking = false;
            UpdateSystemCursor();
            break;
        case WindowMessageType::ButtonDown: MouseButton(m, true); break;
        case WindowMessageType::ButtonUp: MouseButton(m, false); break;
        case WindowMessageType::Wheel:
            // Only the direction is passed on: a value of 3 gives 1, and -2 gives -1.
            if (IsCursorOverWindow()) root->OnInputEvent(kInputWheel, m.m_Value > 0 ? 1 : -1, 0);
            break;
        case WindowMessageType::DropFiles: DropFiles(m); break;
    }
    return true;
}

// On failure width and height keep the caller's values.
bool GetClientSize(s32& width, s32& height) {
    int w = 0, h = 0;
    if (!GetWindowClientSize(w, h)) return false;
    width = w;
    height = h;
    return true;
}

DesktopMetrics& GetDesktopMetrics() { return g_Metrics; }

void ResetWindowProcState() { g_Proc = ProcState(); }

}  // namespace WindowSystem

void SetSystemCursorEnabled(bool enabled) {
    g_SystemCursor = enabled;
    // Applied at once instead of waiting for the next mouse move.
    UpdateSystemCursor();
}

bool IsSystemCursorEnabled() { return g_SystemCursor; }

bool IsWindowFocused() { return HasKeyboardFocus(); }

// In scaled borderless mode only the picture counts, not the bars beside it. With a picture 1440
// wide at x = 240, a pointer at x = 100 is in the window but not over it. Without a usable picture
// rectangle the whole window counts.
bool IsCursorOverWindow() {
    if (!IsPointerInWindow()) return false;
    const InitSettings& s = Root::Get()->m_Settings;
    if (!ScaledBorderless(s)) return true;
    int x = 0, y = 0;
    if (!GetCursorClientPos(x, y)) return false;
    const Graphics::ScreenFitRect r = Graphics::ScaledImageRect();
    if (r.m_Width <= 0 || r.m_Height <= 0) return true;
    return x >= r.m_X && x <= r.m_X + r.m_Width && y >= r.m_Y && y <= r.m_Y + r.m_Height;
}

// Reports the pointer to the root in logical coordinates. The divisor depends on the mode: the
// scaled picture, the whole screen or the window size. If the position or that size is not known,
// no event is sent.
void UpdateCursorFromSystem() {
    int px = 0, py = 0;
    if (!GetCursorClientPos(px, py)) return;
    Root* root = Root::Get();
    const InitSettings& s = root->m_Settings;
    // A logical size of 0 means the window size, which makes the windowed mapping one to one.
    s32 lw = s.m_LogicalWidth ? s.m_LogicalWidth : s.m_WindowWidth;
    s32 lh = s.m_LogicalHeight ? s.m_LogicalHeight : s.m_WindowHeight;
    s32 x = 0, y = 0;
    const Graphics::ScreenFitRect r = Graphics::ScaledImageRect();
    if (ScaledBorderless(s) && r.m_Width > 0 && r.m_Height > 0) {
        // With a picture 1440 wide at x = 240 and a logical width of 800, a pointer at 960 gives
        // 800 * 720 / 1440 = 400; in the left bar the result is negative. The s64 keeps the
        // product from overflowing.
        x = s32(s64(lw) * (px - r.m_X) / r.m_Width);
        y = s32(s64(lh) * (py - r.m_Y) / r.m_Height);
    } else if (s.m_DisplayMode == kDisplayBorderless) {
        const DesktopMetrics& m = g_Metrics;
        if (m.m_ScreenWidth <= 0 || m.m_ScreenHeight <= 0) return;
        // A borderless window is taken to cover the screen, so the size comes from g_Metrics and
        // not from the settings.
        x = s32(s64(lw) * px / m.m_ScreenWidth);
        y = s32(s64(lh) * py / m.m_ScreenHeight);
    } else {
        if (s.m_WindowWidth <= 0 || s.m_WindowHeight <= 0) return;
        x = s32(s64(lw) * px / s.m_WindowWidth);
        y = s32(s64(lh) * py / s.m_WindowHeight);
    }
    root->OnInputEvent(kInputCursorMove, x, y);
}

// The opposite direction to UpdateCursorFromSystem: the logical point becomes a window point
// before the pointer is moved.
void SetCursorToClientPoint(s32 x, s32 y) {
    Graphics::VirtualToWindow(x, y);
    SetCursorClientPos(x, y);
}

VekString GetClipboardText() { return GetClipboardUtf8(); }

}  // namespace Vek
