#pragma once
// The launcher's main menu, the state the start-up ends in. While it exists
// the store pads steer the launcher's action set and the pad drives a
// cursor; when a hosted game hands back, it loads the launcher's resources
// again and opens a new menu. The menu's own pictures and windows are not
// here yet.

#include "engine/core/object/app_object.h"

class LumMainMenu : public Vek::AppObject {
    VEK_DECLARE_CLASS(LumMainMenu)

    // fromGame: the launcher takes over from a game; showChangelog: a new
    // version runs. Registers GainControl as the hosted game's return hook.
    explicit LumMainMenu(const VekString& name, bool fromGame = false, bool showChangelog = false);
    ~LumMainMenu() override;

    // A hosted game has ended: the launcher's resources load again and a new
    // menu follows.
    static void GainControl(Vek::Object* game);
    // Readies the menu for a return from a game.
    void PrepareReturnFromGame();

    u8 m_FromGame = 0;
    u8 m_ShowChangelog = 0;
    // The two return flags.
    u8 m_ReturnFromGame = 0;
    u8 m_ReturnPending = 0;
};
