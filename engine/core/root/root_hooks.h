#pragma once
// Slots through which the root reaches the window system, the renderer and
// the audio device. Each module fills its slots at start, only while empty.

#include "engine/core/root/init_settings.h"

namespace Vek {

class Object;

// The launcher's system message box: the buttons shown, the icon and what
// the user chose.
enum SystemBoxButtons : s32 {
    kSystemBoxOk = 0,
    kSystemBoxOkCancel = 1,
    kSystemBoxYesNo = 2,
    kSystemBoxYesNoCancel = 3,
};
enum SystemBoxIcon : s32 {
    kSystemBoxIconInformation = 0,
    kSystemBoxIconWarning = 1,
    kSystemBoxIconError = 2,
    kSystemBoxIconQuestion = 3,
};
enum SystemBoxAnswer : s32 {
    kSystemBoxAnswerOk = 0,
    kSystemBoxAnswerYes = 1,
    kSystemBoxAnswerNo = 2,
    // Cancel, or the box was closed.
    kSystemBoxAnswerOther = 3,
};

struct RootHooks {
    bool (*m_WindowInit)(const InitSettings&) = nullptr;
    bool (*m_GraphicsInit)(const InitSettings&) = nullptr;
    bool (*m_AudioInit)() = nullptr;
    bool (*m_GraphicsReInit)(const InitSettings&) = nullptr;
    bool (*m_WindowReInit)(const InitSettings&) = nullptr;
    bool (*m_AudioReInit)(const InitSettings&) = nullptr;
    // Closes the audio device once the resource managers (and the sounds
    // they kept) are gone.
    void (*m_AudioShutdown)() = nullptr;
    bool (*m_Close)() = nullptr;
    void (*m_Shutdown)() = nullptr;
    void (*m_Pause)(bool running) = nullptr;
    void (*m_Activation)(bool active) = nullptr;
    void (*m_Cursor)(s32& x, s32& y) = nullptr;
    void (*m_ThreadCrashHandlers)(bool process, bool thread) = nullptr;
    // An error that Boost reports (its text); never returns. Filled by the
    // crash handlers; while empty the error is logged and the process aborts.
    void (*m_BoostError)(const char* what) = nullptr;
    // Registers the core script features when the script manager exists.
    void (*m_RegisterCoreScripts)() = nullptr;
    // A modal message box with a choice of buttons and an icon (caption,
    // UTF-8 text, buttons, icon); answers the button pressed. The window
    // system fills it and the launcher may take it over.
    s32 (*m_ShowSystemMessageBox)(const VekString& caption, const VekString& text, s32 buttons, s32 icon) = nullptr;
    // At shutdown, for each resource manager before it is told to shut down:
    // deletes the preview object of a manager that is an external
    // previewable. The particle library fills it.
    void (*m_DeleteManagerPreview)(Object* manager) = nullptr;
};

RootHooks& GetRootHooks();

// Stores fn in slot only when the slot is still empty.
template <class Fn>
void SetHookIfEmpty(Fn& slot, Fn fn) {
    if (!slot) slot = fn;
}

// Called by worker threads when they start: installs the per-thread crash handlers.
inline void CallThreadCrashHook() {
    if (GetRootHooks().m_ThreadCrashHandlers) GetRootHooks().m_ThreadCrashHandlers(false, true);
}

// The store platform as the root sees it: updated every frame, deleted at shutdown.
class IStorePlatform {
public:
    virtual ~IStorePlatform() = default;
    virtual void Update(VekTime dt) = 0;
};

}  // namespace Vek
