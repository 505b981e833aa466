#pragma once
// Steps the launcher's windows share: finding their widgets by name and
// class, the keys and pad buttons they answer, and what they ask of the
// running program (a hosted game, a loaded level).

#include "engine/gui/gui_frame.h"
#include "engine/gui/gui_text_widget.h"
#include "launcher/menu/lum_menu_common.h"

// The direct child of that name and class in any group, or null.
template <class W>
W* LumFindWidget(Vek::Object* parent, const char* name) {
    return parent ? Vek::VekCast<W>(parent->FindObject(name, W::StaticGetClass(), VEK_GROUP_MULTIPLE)) : nullptr;
}

// Pressed this frame, input not blocked.
bool LumKeyPressed(u32 key);
bool LumEscapePressed();
// Enter pressed this frame, without Alt (Alt+Enter switches the display).
bool LumEnterPressed();
// The active controller's button, input not blocked.
bool LumPadButtonPressed(u32 button);
bool LumPadButtonHeld(u32 button);
// A game is hosted (LumGameBase exists).
bool LumIsGameHosted();
// LumApp holds an object named "dungeon": a game level is loaded.
bool LumIsLevelLoaded();
// A mouse press this frame outside the frame, while no game is hosted.
bool LumClickedOutsideInLauncher(Vek::GUIWidget* frame, f32 x, f32 y, f32 z);
// The pad emulator singleton, created when missing.
void LumEnsurePadEmulator();
// Where a label's text lies (one line, by its alignment) in the label's
// rectangle at the offset: a link reacts there, not in the rest of its box.
Vek::TextRect LumLinkTextRect(Vek::GUITextWidget* label, f32 x, f32 y, f32 z);

// Sends the frame a GUI notification with the id, itself as sender.
void LumNotifySelf(Vek::GUIFrame* frame, s32 id);

// What a dialog key does: nothing, close the dialog, or the dialog's own event id (0 and up).
constexpr s32 kLumDialogKeyIgnored = -1;
constexpr s32 kLumDialogKeyCloses = -2;
// While the dialog is shown, Return answers its default (returnAction) and
// Escape cancels (escapeAction); the key taken is used up for the frame.
// True when one was.
bool LumAnswerDialogKeys(Vek::GUIFrame* dialog, s32 returnAction, s32 escapeAction);
// Creates the target's swap from the frame with its look copied.
bool LumSwapTo(Vek::GUIFrame* frame, Vek::GUIFrame* target);
// The display-changed event from the sender to every parent in turn until
// one refuses.
void LumNotifyDisplayChanged(Vek::Object* sender);
// The launcher's GUI layer, or null.
Vek::Object* LumGetGuiLayer();

namespace Vek {
class GUIListbox;
}

// Pad navigation of the launcher's windows. The id of the selected target
// (0 for none), so that a rebuilt layer keeps it selected.
std::uintptr_t LumSelectedPadTarget(Vek::GUIFrame* frame);
// A target of the frame's layer; selected when its id is the remembered one.
void LumAddPadTarget(Vek::GUIFrame* frame, std::uintptr_t id, std::uintptr_t remembered, f32 left, f32 top,
                     f32 right, f32 bottom, f32 pointX, f32 pointY);
// The rectangle and point of a visible list row whose top-left is (x, y),
// rows h high.
struct LumRowTarget {
    f32 m_Left, m_Top, m_Right, m_Bottom, m_X, m_Y;
};
using LumRowTargetFn = LumRowTarget (*)(f32 x, f32 y, f32 h);
// Targets for the list's visible rows: row i from the first shown row f at
// x = frame x + list x, y = frame y + list y + (i - f) h.
void LumAddListRowTargets(Vek::GUIFrame* frame, Vek::GUIListbox* list, std::uintptr_t remembered, LumRowTargetFn row);
// The id of a list row's target.
std::uintptr_t LumListRowTargetId(Vek::GUIListbox* list, s32 row);
// With free input and the cursor in the window, in the left half of the
// frame and within its height: below 70 % of its height the list scrolls
// one row down, above 40 % one row up.
void LumEdgeScrollList(Vek::GUIFrame* frame, Vek::GUIListbox* list);
// A game pad drives the launcher (the pad-in-use flag, no negative pad-cursor count).
bool LumIsPadInUse();
// Imports the frame file (opened with the missing-file warning) into the
// frame in place of its child widgets; the frame keeps its object name. The
// base of the windows' Import overrides.
bool LumReplaceFrameContents(Vek::GUIFrame* frame, u32 format, const VekString& path);

// A launcher window by its class name, set up as its opener's Part has it
// (the options and profile windows through their Create); other classes
// through their name factory. Null (quietly) while the class is missing.
Vek::Object* LumCreateLauncherWindow(const char* className, const VekString& name);
