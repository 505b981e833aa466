#pragma once
// The scene the game shows where its first level will be when the level
// cannot be entered (no tileset in the packages): the game's logo on black.
// Escape saves and hands control back to the launcher.

#include "engine/core/object/app_object.h"

namespace Vek {
class Texture;
}

// On the Escape action: logs "<who> -> Escape: the game saves and hands
// back" and leaves with a save (KryvaneGame::SaveAndLeave); true when control
// went back to the launcher (not while the player is asked about a failed
// save).
bool KryLeaveGameOnEscape(const char* who);

class KryEmptyGameScene : public Vek::AppObject {
    VEK_DECLARE_CLASS(KryEmptyGameScene)
    explicit KryEmptyGameScene(const VekString& name);
    ~KryEmptyGameScene() override;

    bool Update(VekTime dt) override;
    bool Render(VekTime dt) override;

    // A scene of this kind stands: its Escape is the way out, not the HUD's menu.
    static bool IsShown() { return s_Shown > 0; }

    Vek::RefPtr<Vek::Texture> m_Logo;
    // The first frame drawn was logged.
    bool m_Drawn = false;

private:
    static inline u32 s_Shown = 0;
};
