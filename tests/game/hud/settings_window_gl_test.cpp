// The launcher's settings window opened from the game's options page: set
// up and drawn in the launcher's look over the game, it shows all that it
// shows in the launcher (volume sliders, title, captions, check marks).

#include "engine/core/files/pac_package.h"
#include "engine/core/root/root.h"
#include "engine/gui/base/gui_drawer.h"
#include "engine/gui/gui_events.h"
#include "game/gui/kry_gui_install.h"
#include "game/gui/look/kry_gui_drawer.h"
#include "game/hud/kry_in_game_menu.h"
#include "launcher/core/lum_gui_drawer.h"
#include "launcher/menu/lum_window_options.h"
#include "tests/game/hud/hud_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace KryTest;

// Captures the same window twice as pixels, first created directly under the launcher's drawer,
// then reached through the options page's settings event under the game's drawer, and compares the
// two captures pixel by pixel. The current drawer is global state, so the test switches it between
// the captures and clears it before it ends.
class SettingsWindowOnGl : public HudGlTest {};

TEST_F(SettingsWindowOnGl, OverTheGameItIsDrawnAsInTheLauncher) {
    auto* lang = new Vek::PacPackage((std::filesystem::path(VEK_PROGRAM_FOLDER) / "lang_en.pac").string());
    Vek::Root::Get()->InsertObject(lang, Vek::kRootPackages, 0);
    Vek::Root::Get()->LoadStringTable("launcher.utf8");
    KryInstallGui();
    Vek::RefPtr<LumGUIDrawer> launcher(new LumGUIDrawer());
    Vek::IGUIDrawer::Register(launcher.Get());
    Vek::RefPtr<KryGUIDrawer> game(new KryGUIDrawer());
    Vek::IGUIDrawer::Register(game.Get());
    // Both captures get the same fade, state and progress, so none of these can make them differ.
    auto draw = [&](Vek::GUIFrame* window) {
        window->SetFadeBackground(false);
        window->SetState(Vek::kFrameShown);
        window->m_Progress = 1;
        return Draw([&] { window->RenderAt(0, 0, 0, 0, nullptr); });
    };
    // In the launcher.
    Vek::IGUIDrawer::SetCurrent(launcher.Get());
    std::vector<u32> inLauncher;
    {
        Vek::RefPtr<LumWindowOptions> window(LumWindowOptions::Create());
        inLauncher = draw(window.Get());
    }
    // The game's options page swaps to it.
    Vek::IGUIDrawer::SetCurrent(game.Get());
    Vek::RefPtr<KryOptionsMenu> page(new KryOptionsMenu("Options"));
    page->SetState(Vek::kFrameShown);
    Vek::GUINotifyEvent settings(KryOptionsMenu::kSettings,
                                 KryFindFrameWidget<Vek::GUIButton>(page.Get(), "btn_settings"));
    page->OnEvent(settings);
    // A raw pointer into the page's swap target, so the page has to outlive the second capture.
    auto* window = Vek::VekCast<LumWindowOptions>(page->m_SwapTarget.Get());
    ASSERT_NE(window, nullptr);
    const std::vector<u32> overGame = draw(window);
    Keep(inLauncher, "settings_in_launcher");
    Keep(overGame, "settings_over_game");
    // The loop below indexes both captures with one counter, so unequal sizes must stop the test
    // here.
    ASSERT_EQ(overGame.size(), inLauncher.size());
    size_t differ = 0, drawn = 0;
    for (size_t i = 0; i < overGame.size(); ++i) {
        differ += overGame[i] != inLauncher[i];
        // The mask drops the top byte: 0xFF000000 counts as undrawn, 0xFF000001 as drawn.
        drawn += (inLauncher[i] & 0xFFFFFFu) != 0;
    }
    // Two blank captures would also have no differing pixels, so equality means something only
    // with enough drawn ones.
    EXPECT_GT(drawn, 50000u) << "the window is drawn";
    EXPECT_EQ(differ, 0u);
    EXPECT_EQ(Vek::IGUIDrawer::GetCurrent(), game.Get()) << "the game's drawer is current again";
    // Lets go of the page while its drawer is still registered.
    page = nullptr;
    Vek::IGUIDrawer::SetCurrent(nullptr);
    Vek::IGUIDrawer::UnregisterAll();
    Vek::Root::Get()->RemoveObject(lang, Vek::kRootPackages);
}

}  // namespace
