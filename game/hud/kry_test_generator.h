#pragma once
// A developer's load test of the sprite effects: Space shatters 500 copies
// of a monster's sprite over the screen, Backspace crumbles 500 and blows
// them apart. Nothing in the game makes it; with KRY_DEV_STRESS=1 the HUD
// layer puts one into the application.

#include "engine/core/object/app_object.h"
#include "engine/graphics/sprites/crash_sprite.h"

#include <memory>
#include <vector>

class TestGenerator : public Vek::AppObject {
    VEK_DECLARE_CLASS(TestGenerator)
    explicit TestGenerator(const VekString& name = VekString("unnamed"));
    ~TestGenerator() override;

    bool Update(VekTime dt) override;
    bool Render(VekTime dt) override;

    std::vector<Vek::RefPtr<Vek::CrashSprite>> m_Sprites;
};
