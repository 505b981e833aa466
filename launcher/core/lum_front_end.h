#pragma once
// What the libraries above the core install at start for it: the launcher
// menu its main menu, which the start-up and the loader open, and the game
// its start. Windows the start-up shows are created by their class names.

#include "engine/core/files/decoded_files.h"
#include "engine/core/object/app_object.h"

#include <memory>

namespace Vek {
class GUIFrame;
class GUIWidget;
class Texture;
}  // namespace Vek

struct LumFrontEndHooks {
    // A new main menu, no reference held yet, as new makes it (fromGame: the
    // launcher takes over from a game; showChangelog: a new version runs);
    // null while no menu is installed.
    Vek::AppObject* (*m_CreateMainMenu)(const VekString& name, bool fromGame, bool showChangelog) = nullptr;
    // Readies a menu for the return from a game: its two return flags and
    // its pedestals' return step.
    void (*m_PrepareReturnFromGame)(Vek::AppObject* menu) = nullptr;
    // Starts the hosted game with a backdrop (or none); the game installs it.
    void (*m_StartGame)(Vek::Object* backdrop) = nullptr;
    // Called as the hand-over to the hosted game begins: the files its
    // loading reads first start decoding; the scope returned keeps them
    // until the game, started, opens its own. Null when the game starts
    // nothing ahead.
    std::unique_ptr<Vek::DecodedFiles::Scope> (*m_PrepareGameStart)() = nullptr;
    // The feedback button fades away while more requests than releases are
    // out (immediate: gone at once); nothing while it does not exist.
    void (*m_RequestFeedbackHide)(bool immediate) = nullptr;
    void (*m_ReleaseFeedbackHide)() = nullptr;
    // The feedback button slides out and glows for that long; nothing while
    // it does not exist.
    void (*m_NudgeFeedback)(f32 seconds) = nullptr;
    // The feedback window is open.
    bool (*m_FeedbackWindowOpen)() = nullptr;
    // The launcher's options window, set up and centred in the launcher's
    // look, for a game to show (no reference held yet).
    Vek::GUIFrame* (*m_CreateOptionsWindow)() = nullptr;
    // The launcher's window that presents the newly unlocked avatar beside a
    // game's summary frame (no reference held yet, not inserted); its close
    // unlocks the avatar. The summary then receives the command
    // kAvatarUnlockDone once the avatar is back on it.
    Vek::GUIFrame* (*m_CreateAvatarUnlock)(Vek::GUIFrame* summary, s32 avatar) = nullptr;
    static constexpr s32 kAvatarUnlockDone = 40;
    // The avatar made the profile's flies back from the closed window onto
    // the summary, which steps it (true while it flies) and draws it on top;
    // its landing sends kAvatarUnlockDone.
    bool (*m_StepAvatarFlyer)(f32 dt) = nullptr;
    void (*m_DrawAvatarFlyer)() = nullptr;
    // The launcher's avatar widget inside the holder (made there with the
    // holder's event id for its tooltip requests) shows the avatar as the
    // unlock window shows its picture (unlocked, not pressed by clicks).
    bool (*m_ShowAvatarIn)(Vek::GUIWidget* holder, s32 avatar) = nullptr;
    // The avatar's picture (a placeholder when it has none), with a
    // reference for the caller.
    Vek::Texture* (*m_LoadAvatarPicture)(s32 avatar) = nullptr;
};

LumFrontEndHooks& LumGetFrontEndHooks();

// The registered class of that name, or null, quietly.
Vek::Class* LumFindClass(const char* className);
// A new object of a registered class (no reference held yet), or null,
// quietly, while the class is not registered.
Vek::Object* LumCreateByClassName(const char* className, const VekString& name);
