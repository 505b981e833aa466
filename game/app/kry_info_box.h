#pragma once
// Boxes the game shows the player: the launcher's message box titled
// "msg_tit_info" with an OK button, or a question with two answers.

#include "engine/core/types.h"

namespace Vek {
class Object;
}

// In the launcher's window layer when it is there, else in the application;
// whenLauncherIsBack waits for the window layer of the menu that takes over
// from the game (the game has just handed back).
void KryShowInfoBox(const VekString& text, bool whenLauncherIsBack);

// A question with two answers whose labels are string ids: the listener
// hears the box's OK (Enter) or Cancel (Escape) choice. The box stops the
// input of this frame, so the key that led to it does not answer it too.
void KryShowQuestionBox(const VekString& text, const VekString& okLabel, const VekString& cancelLabel,
                        Vek::Object* listener);
