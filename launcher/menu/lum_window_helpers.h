#pragma once
// Small helpers of the launcher's windows: finding a frame's widgets by name
// anywhere below it, the frame's close animation without a return frame,
// texts of the string table, and the e-mail shape the forms accept.

#include "engine/core/root/root.h"
#include "engine/gui/gui_frame.h"

#include <string_view>

// The first widget of that name (any name for an empty one) below the root (depth first, in list order)
// whose class is or derives from T; null when there is none.
Vek::GUIWidget* LumFindWidget(Vek::Object* root, const VekString& name, const Vek::Class* cls);
template <class T>
T* LumFind(Vek::Object* root, const VekString& name) {
    return static_cast<T*>(LumFindWidget(root, name, T::StaticGetClass()));
}

// Imports the frame file (opened through the root's packages; a missing
// file is logged there and changes nothing); the frame keeps its name. With
// clear, the frame's widgets go first. Whether the file was read.
bool LumImportFrameFile(Vek::GUIFrame* frame, const char* path, bool clear = false);

// Unless the frame is already disappearing: the drawer hears GUI event 7
// (a frame closes), and the frame starts to disappear at once.
void LumStartDisappearing(Vek::GUIFrame* frame);

// The text of a string-table key.
inline const VekString& LumText(const VekString& key) { return Vek::Root::Get()->GetString(key); }
// The key with one number put in by the format ("avatar_%d").
VekString LumKey(const char* format, s32 number);

// An address of the form the forms accept: a first '@', no second one after
// it, and its last '.' at least two places behind the '@' and not last.
bool LumIsValidEmail(std::string_view text);

// Whether the address may carry a form with the player's data: https, or
// plain http to a loopback host (127.x.x.x, localhost or [::1]) for tests.
bool LumIsFormAddressAllowed(const VekString& address);

// The launcher menu's share dialog titled by the key, its owner told the
// chosen target (1 Facebook, 2 Twitter), under the launcher's application;
// false (logged) without one.
bool LumOpenShareDialog(const VekString& titleKey, Vek::Object* owner);
// Whether the event is the share dialog's answer.
bool LumIsShareAnswer(const Vek::Event& event);

// Plays the sound once while an audio device and its context exist.
void LumPlaySound(const VekString& name);
