#pragma once
// The windows the HUD opens, stacks and closes, found by their class: those
// of this library by their singletons, those of the game's other screens
// (cards, stats, the town's NPC window, ...) by class name among the HUD
// layer's and the application's objects, so that the HUD works with
// whichever of them exist.

#include "engine/gui/gui_frame.h"

namespace KryHudWindows {

// The object of the class (or one deriving from it) among the HUD layer's
// children and then the application's; null when there is none or the
// class is not registered.
Vek::Object* Find(const char* className);
// The same as a frame that is not closing (state 2).
Vek::GUIFrame* FindOpenFrame(const char* className);

Vek::GUIFrame* CardsWindow();
Vek::GUIFrame* StatsWindow();
Vek::GUIFrame* NpcWindow();
Vek::GUIFrame* LevelUpWindow();
// The cauldron of the HUD's cauldron manager, or null.
Vek::Object* HudCauldron();
// Takes the frame out of every parent at once (no fading close).
void Release(Vek::Object* frame);

constexpr const char* kCardsFrame = "KryGUICardsFrame";
constexpr const char* kStatsFrame = "KryGUIStatsFrame";
constexpr const char* kNpcFrame = "KryGUINPCFrame";
constexpr const char* kSelectScreenCharFrame = "KrySelectScreenGUI";
constexpr const char* kClassUnlockMessage = "KryGUICharUnlockFrame";
constexpr const char* kQuestMasterFrame = "KryQuestMasterFrame";
constexpr const char* kGameCloseConfirm = "KryGameCloseConfirmFrame";
constexpr const char* kIdentifySequence = "KryGuiIdentifyCardSequence";
constexpr const char* kCardDiscoFrame = "KryGUICardDiscoFrame";
constexpr const char* kControlsFrame = "KryControlsFrame";
constexpr const char* kSummaryFrame = "KrySummaryFrame";
constexpr const char* kGameBotOptions = "KryGameBotOptionsFrame";
constexpr const char* kCrosscutScreen = "KryCrosscutScreen";
constexpr const char* kStunLayer = "KryStunLayer";
constexpr const char* kCauldronControls = "KryGUICauldronControls";
constexpr const char* kCauldronMgr = "KryGUICauldronMgr";

}  // namespace KryHudWindows
