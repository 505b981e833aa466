/*
 * Shows modal boxes through SDL, opens web pages with xdg-open and ends the process. Each of these
 * first loads its hook and, when one is set, hands the whole call over and does nothing further
 * itself. The hooks are atomics, so they can be swapped from another thread; a call that has
 * already loaded one still uses it.
 */
#include "compat/window/message_box.h"

#include "compat/window/main_window.h"

#include <SDL2/SDL.h>

#include <atomic>
#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

std::atomic<MessageBoxHook> g_MessageBoxHook{nullptr};
std::atomic<WebPageHook> g_WebPageHook{nullptr};
std::atomic<ExitHook> g_ExitHook{nullptr};

}  // namespace

MessageBoxAnswer ShowMessageBox(const char* title, const char* text, MessageBoxButtons buttons,
                                MessageBoxIcon icon) {
    if (MessageBoxHook hook = g_MessageBoxHook.load()) return hook(title, text, buttons);
    const int enter = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, escape = SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    // The number in the middle is the button's id, and it is the MessageBoxAnswer itself, so the
    // pressed id needs only a cast at the end. The lone OK answers to both Enter and Escape.
    const SDL_MessageBoxButtonData ok[] = {{enter | escape, kMessageBoxAnswerOk, "OK"}};
    const SDL_MessageBoxButtonData yesNo[] = {{enter, kMessageBoxAnswerYes, "Yes"}, {escape, kMessageBoxAnswerNo, "No"}};
    const SDL_MessageBoxButtonData okCancel[] = {{enter, kMessageBoxAnswerOk, "OK"},
                                                 {escape, kMessageBoxAnswerCancel, "Cancel"}};
    const SDL_MessageBoxButtonData yesNoCancel[] = {{enter, kMessageBoxAnswerYes, "Yes"},
                                                    {0, kMessageBoxAnswerNo, "No"},
                                                    {escape, kMessageBoxAnswerCancel, "Cancel"}};
    struct Set {
        const SDL_MessageBoxButtonData* m_Buttons;
        int m_Count;
        // The answer when no button was pressed or the box could not be shown.
        MessageBoxAnswer m_Closed;
    };
    // The order must follow MessageBoxButtons, whose value is the index: kMessageBoxOkCancel is 2
    // and picks okCancel.
    const Set sets[] = {{ok, 1, kMessageBoxAnswerOk},
                        {yesNo, 2, kMessageBoxAnswerNo},
                        {okCancel, 2, kMessageBoxAnswerCancel},
                        {yesNoCancel, 3, kMessageBoxAnswerCancel}};
    // A value outside the enum falls back to the lone OK rather than index past the array.
    const Set& set = sets[buttons >= kMessageBoxOk && buttons <= kMessageBoxYesNoCancel ? buttons : kMessageBoxOk];
    Uint32 flags = icon == kMessageBoxIconWarning ? SDL_MESSAGEBOX_WARNING
                   : icon == kMessageBoxIconError ? SDL_MESSAGEBOX_ERROR
                                                  : SDL_MESSAGEBOX_INFORMATION;
    SDL_MessageBoxData data{flags, GetMainWindow(), title, text, set.m_Count, set.m_Buttons, nullptr};
    int pressed = -1;
    // The box is shown by a child process, which can fail to reach the
    // display server when the machine is busy: a second try then shows it.
    bool shown = false;
    for (int attempt = 0; attempt < 2 && !shown; ++attempt) shown = SDL_ShowMessageBox(&data, &pressed) == 0;
    if (!shown) {
        // Indexed by MessageBoxAnswer, so the names must keep that enum's order.
        static const char* const kAnswers[] = {"Ok", "Yes", "No", "Cancel"};
        WindowLog().Write(1, "Message box \"%s\" could not be shown (%s); it said: %s; answered %s", title ? title : "",
                          SDL_GetError(), text ? text : "", kAnswers[set.m_Closed]);
        return set.m_Closed;
    }
    // SDL sets -1 when the box is closed without a button.
    return pressed < 0 ? set.m_Closed : MessageBoxAnswer(pressed);
}

compat::LogChannel& WindowLog() {
    // Made on first use, so it also works for callers that run during static initialisation.
    static compat::LogChannel channel;
    return channel;
}

bool OpenWebPage(const char* url) {
    if (WebPageHook hook = g_WebPageHook.load()) return hook(url);
    if (!url || !*url) return false;
    char program[] = "xdg-open";
    char* argv[] = {program, const_cast<char*>(url), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) return false;
    int status = 0;
    // Blocks until xdg-open ends, which also reaps the child. Only a normal exit with status 0
    // counts as success; an end by signal does not.
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void ExitProgram(int code) {
    if (ExitHook hook = g_ExitHook.load()) {
        hook(code);
        return;
    }
    std::exit(code);
}

void SetMessageBoxHook(MessageBoxHook hook) { g_MessageBoxHook.store(hook); }
void SetWebPageHook(WebPageHook hook) { g_WebPageHook.store(hook); }
void SetExitHook(ExitHook hook) { g_ExitHook.store(hook); }
