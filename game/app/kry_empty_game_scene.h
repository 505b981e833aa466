#pragma once
// The scene the game shows where its first level will be while characters
// have no levels yet: the game's logo on black. Escape saves and hands
// control back to the launcher.

#include "engine/core/object/app_object.h"

namespace Vek {
class Texture;
}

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
