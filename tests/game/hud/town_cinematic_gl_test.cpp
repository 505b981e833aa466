// The town song's overlay on the HUD layer: the black bands at the top and
// the bottom of the screen come in as the lower bar goes away, and the
// prompt's ring fills at the bottom left while a key is held.

#include "engine/core/root/input_state.h"
#include "engine/core/root/root.h"
#include "engine/core/script/script_manager.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/render_state.h"
#include "game/hud/kry_gui_layer.h"
#include "game/hud/kry_gui_lower_bar.h"
#include "game/town/kry_town.h"
#include "program/game_libraries.h"
#include "tests/game/hud/hud_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace KryTest;

bool Black(u32 c) { return Red(c) < 16 && Green(c) < 16 && Blue(c) < 16; }
bool Light(u32 c) { return Red(c) > 120 && Green(c) > 120 && Blue(c) > 120; }

class TownCinematicOnGl : public HudGlTest {
protected:
    void SetUp() override {
        // The game root offers the town's functions to its song.
        KryInstallGameLibraries();
        HudGlTest::SetUp();
        // A game root made earlier in the run, before the town was installed,
        // offered the script engine the game's interface without the town's.
        AngelScript::asIScriptEngine* engine = Vek::ScriptManager::Get()->m_Engine;
        bool offered = false;
        for (AngelScript::asUINT i = 0; i < engine->GetGlobalFunctionCount() && !offered; ++i)
            offered = std::string(engine->GetGlobalFunctionByIndex(i)->GetNamespace()) == "KryTownClassic";
        if (!offered) KryRegisterTownScriptFunctions(engine);
        m_Layer = new KryGUILayer("KryGUI");
        m_Bar = new KryGUILowerBar("Lower Bar", true);
        m_Town = new KryTownClassic("town");
        m_Town->m_Active = true;
    }
    void TearDown() override {
        Vek::InputState& input = Vek::Root::Get()->GetInput();
        input.ReleaseKey('A');
        input.EndFrame(0, 1920, 1080);
        m_Town = nullptr;
        m_Bar = nullptr;
        m_Layer = nullptr;
        HudGlTest::TearDown();
    }
    // The layer over a grey screen.
    std::vector<u32> Frame() {
        return Draw([&] {
            Vek::Graphics::SetTexture(nullptr);
            Vek::Graphics::DrawRect(0, 0, 1920, 1080, 0, 0xFF606060u);
            m_Layer->Render(0);
        });
    }
    // Black pixels of the bottom band, beside the prompt.
    int Band(const std::vector<u32>& px) const { return Count(px, 400, 1022, 1920, 1080, Black); }
    int Ring(const std::vector<u32>& px) const { return Count(px, 16, 1036, 44, 1064, Light); }
    void Step(f32 dt) {
        m_Bar->Update(dt);
        m_Town->Update(dt);
        Vek::Root::Get()->GetInput().EndFrame(dt, 1920, 1080);
    }

    Vek::RefPtr<KryGUILayer> m_Layer;
    Vek::RefPtr<KryGUILowerBar> m_Bar;
    Vek::RefPtr<KryTownClassic> m_Town;
};

TEST_F(TownCinematicOnGl, TheSongsBandsComeAsTheBarGoesAndAHeldKeyFillsTheSkipRing) {
    const std::vector<u32> before = Frame();
    EXPECT_EQ(Band(before), 0);
    EXPECT_EQ(Ring(before), 0);
    ASSERT_TRUE(m_Town->PlayTownSong());
    for (int i = 0; i < 20; ++i) Step(0.05f);
    const std::vector<u32> banded = Frame();
    Keep(banded, "town_cinematic_bands");
    EXPECT_GT(Band(banded), 1500 * 50 / 4 * 3 / 4) << "most of a 60-unit band";
    EXPECT_GT(Count(banded, 400, 0, 1920, 50, Black), 1500 * 50 / 4 * 3 / 4) << "the top band";
    EXPECT_EQ(Ring(banded), 0) << "no key held";
    // Half a second of holding: the ring is full, the song not yet skipped.
    Vek::Root::Get()->GetInput().PressKey('A');
    for (int i = 0; i < 10; ++i) Step(0.05f);
    ASSERT_TRUE(m_Town->IsCinematic());
    const std::vector<u32> held = Frame();
    Keep(held, "town_cinematic_skip");
    EXPECT_GT(Ring(held), 60) << "a disc of radius 15";
    EXPECT_EQ(Count(held, 400, 0, 1920, 1080, Light), Count(banded, 400, 0, 1920, 1080, Light))
        << "the prompt stays at the left";
    // Skipped at 0.75 s: the bar is back whole at once, its level-up button
    // coming back after it.
    for (int i = 0; i < 5; ++i) Step(0.05f);
    EXPECT_FALSE(m_Town->IsCinematic());
    EXPECT_EQ(m_Bar->m_Shown, 1.0f);
    EXPECT_EQ(m_Bar->m_LevelUpButtonAlpha, -5.0f);
    EXPECT_EQ(Band(Frame()), 0);
}

}  // namespace
