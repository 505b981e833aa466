#pragma once
// Message boxes, the web browser and the end of the process, each behind a
// hook that tests can replace.

#include "compat/log_handler.h"

enum MessageBoxButtons { kMessageBoxOk, kMessageBoxYesNo, kMessageBoxOkCancel, kMessageBoxYesNoCancel };
// Cancel also stands for a box closed without a button.
enum MessageBoxAnswer { kMessageBoxAnswerOk, kMessageBoxAnswerYes, kMessageBoxAnswerNo, kMessageBoxAnswerCancel };
enum MessageBoxIcon { kMessageBoxIconNone, kMessageBoxIconInformation, kMessageBoxIconWarning, kMessageBoxIconError };

typedef MessageBoxAnswer (*MessageBoxHook)(const char* title, const char* text, MessageBoxButtons buttons);
typedef void (*ExitHook)(int code);
typedef bool (*WebPageHook)(const char* url);

// Shows a modal box; a box that cannot be shown (no display, nothing to draw
// it with) logs its title and text and answers as a closed box does: Cancel,
// No, or Ok for a box with Ok alone. The hook is not told the icon.
MessageBoxAnswer ShowMessageBox(const char* title, const char* text, MessageBoxButtons buttons,
                                MessageBoxIcon icon = kMessageBoxIconError);
// Opens the address in the user's browser (xdg-open, started without a shell).
bool OpenWebPage(const char* url);
// Ends the process with the code (through the hook when one is set, which
// may return).
void ExitProgram(int code);

// Where a box that could not be shown is told.
compat::LogChannel& WindowLog();

// Null restores the standard behaviour.
void SetMessageBoxHook(MessageBoxHook hook);
void SetWebPageHook(WebPageHook hook);
void SetExitHook(ExitHook hook);
