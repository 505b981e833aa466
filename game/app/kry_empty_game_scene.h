#pragma once
// The scene the game shows where its first level will be when the level
// cannot be entered (no tileset in the packages): the game's logo on black.
// Escape saves and hands control back to the launcher.

#include "engine/core/object/app_object.h"

namespace Vek {
class Texture;
}

// On the Escape action: logs "<who> -> Escape: the game saves and hands
// back", saves the game and hands control back to the launcher; true then.
bool KryLeaveGameOnEscape(const char* who);

class KryEmptyGameScene : public Vek::AppObject {
    VEK_DECLARE_CLASS(KryEmptyGameScene)
    explicit KryEmptyGameScene(const VekString& name);
    ~KryEmptyGameScene() override;

    bool Update(VekTime dt) override;
    bool Render(VekTime dt) override;

    Vek::RefPtr<Vek::Texture> m_Logo;
    // The first frame drawn was logged.
    bool m_Drawn = false;
};
