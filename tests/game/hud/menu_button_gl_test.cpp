// The HUD layer on the OpenGL device from the game's packages, without the
// launcher's save area: its frames make none (a later test would find it),
// and the statistics figures (F11) that the application draws last in the
// top right corner keep below the layer's menu button there.

#include "engine/core/files/cpp_package.h"
#include "engine/core/files/save_manager.h"
#include "engine/core/root/root.h"
#include "engine/gui/base/tooltip_system.h"
#include "game/hud/kry_gui_layer.h"
#include "launcher/core/lum_app.h"
#include "tests/game/hud/hud_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace KryTest;

bool Lit(u32 c) { return Red(c) + Green(c) + Blue(c) > 60; }

class MenuButtonOnGl : public HudGlTest {
protected:
    void SetUp() override {
        HudGlTest::SetUp();
        // The built-in package with the debug font, as the root's start adds it.
        m_BuiltIn = new Vek::CppPackage("_cpp_res_package");
        Vek::Root::Get()->InsertObject(m_BuiltIn.Get(), Vek::kRootPackages);
        // The application brings a tooltip system of its own.
        m_HadTooltips = Vek::TooltipSystem::Get() != nullptr;
        delete Vek::TooltipSystem::Get();
        m_App = new LumApp("Kryvane");
        m_Layer = new KryGUILayer("KryGUI");
    }
    void TearDown() override {
        m_Layer = nullptr;
        m_App = nullptr;
        if (m_HadTooltips && !Vek::TooltipSystem::Get()) new Vek::TooltipSystem();
        Vek::Root::Get()->RemoveObject(m_BuiltIn.Get(), Vek::kRootPackages);
        HudGlTest::TearDown();
    }
    bool m_HadTooltips = false;
    Vek::RefPtr<Vek::CppPackage> m_BuiltIn;
    Vek::RefPtr<LumApp> m_App;
    Vek::RefPtr<KryGUILayer> m_Layer;
};

TEST_F(MenuButtonOnGl, TheStatisticsFiguresKeepBelowTheMenuButton) {
    ASSERT_TRUE(m_App->m_DebugFont);
    m_App->m_StatsOverlay = 1;
    m_App->m_StatsText = "fps 60\nmem 1234 MB";
    const std::vector<u32> button = Draw([&] { m_Layer->Render(0); });
    const std::vector<u32> both = Draw([&] {
        m_Layer->Render(0);
        m_App->DrawStatsOverlay(0.01f);
    });
    Keep(both, "menu_button_and_figures");
    // The button's square, 54 units wide around its centre 28 units from the corner.
    ASSERT_GT(Count(button, 1866, 1, 1919, 55, &Lit), 100) << "the button";
    int changed = 0;
    for (f32 y = 1; y < 55; y += 2)
        for (f32 x = 1866; x < 1919; x += 2) changed += At(button, x, y) != At(both, x, y);
    EXPECT_EQ(changed, 0) << "figures over the button";
    EXPECT_GT(Count(both, 1720, 55, 1915, 200, &Lit), Count(button, 1720, 55, 1915, 200, &Lit)) << "the figures";
}

TEST_F(MenuButtonOnGl, ItsFramesMakeNoSaveArea) {
    ASSERT_EQ(Vek::SaveManager::GetIfExists(), nullptr);
    for (int i = 0; i < 5; ++i) m_Layer->Update(0.05f);
    EXPECT_EQ(Vek::SaveManager::GetIfExists(), nullptr);
}

}  // namespace
