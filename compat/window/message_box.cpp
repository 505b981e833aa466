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

MessageBoxAnswer ShowMessageBox(const char* title, const char* text, MessageBoxButtons buttons) {
    if (MessageBoxHook hook = g_MessageBoxHook.load()) return hook(title, text, buttons);
    const SDL_MessageBoxButtonData ok[] = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kMessageBoxAnswerOk, "OK"}};
    const SDL_MessageBoxButtonData yesNo[] = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kMessageBoxAnswerYes, "Yes"},
                                              {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kMessageBoxAnswerNo, "No"}};
    bool askYesNo = buttons == kMessageBoxYesNo;
    SDL_MessageBoxData data{SDL_MESSAGEBOX_ERROR, GetMainWindow(), title, text, askYesNo ? 2 : 1,
                            askYesNo ? yesNo : ok, nullptr};
    int pressed = -1;
    if (SDL_ShowMessageBox(&data, &pressed) != 0 || pressed < 0)
        return askYesNo ? kMessageBoxAnswerNo : kMessageBoxAnswerOk;
    return MessageBoxAnswer(pressed);
}

bool OpenWebPage(const char* url) {
    if (WebPageHook hook = g_WebPageHook.load()) return hook(url);
    if (!url || !*url) return false;
    char program[] = "xdg-open";
    char* argv[] = {program, const_cast<char*>(url), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) return false;
    int status = 0;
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
