// The lower bar's level-up button, lit while the hero has a point to spend:
// a click on it opens the level-up window, a quick one too whose press and
// release fall into one frame.

#include "engine/core/files/pac_package.h"
#include "engine/core/root/root.h"
#include "game/app/character/kry_character.h"
#include "game/app/kryvane_game.h"
#include "game/hud/kry_gui_layer.h"
#include "game/hud/kry_gui_lower_bar.h"
#include "game/hud/kry_hud_common.h"
#include "game/hud/kry_hud_windows.h"
#include "tests/game/app/game_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

class LevelUpButtonTest : public KryTest::GameTest {
protected:
    LevelUpButtonTest() {
        for (const char* name : {"common", "kry_demo", "kry_lang_en_demo"}) {
            auto* package = new Vek::PacPackage((fs::path(VEK_PROGRAM_FOLDER) / (std::string(name) + ".pac")).string());
            Vek::Root::Get()->InsertObject(package, Vek::kRootPackages, 0);
            m_Packages.push_back(package);
        }
        m_Game = new KryvaneGame("Kryvane Game");
        m_Game->SetPacksComplete(false);
        m_Hero = new KryCharacter("rogue", 1);
        m_Game->InsertObject(m_Hero.Get());
        m_Game->m_CurrentCharacter = m_Hero.Get();
        m_Hud = new KryGUILayer("KryGUI");
        m_App->InsertObject(m_Hud.Get(), VEK_GROUP_DEFAULT, 0);
    }
    ~LevelUpButtonTest() override {
        m_App->RemoveObject(m_Hud.Get());
        m_Game->m_CurrentCharacter = nullptr;
        for (Vek::Package* p : m_Packages) Vek::Root::Get()->RemoveObject(p, Vek::kRootPackages);
    }

    std::vector<Vek::Package*> m_Packages;
    Vek::RefPtr<KryvaneGame> m_Game;
    Vek::RefPtr<KryCharacter> m_Hero;
    Vek::RefPtr<KryGUILayer> m_Hud;
};

TEST_F(LevelUpButtonTest, AClickOpensTheWindowAlsoAQuickOneWithinOneFrame) {
    for (const bool quick : {false, true}) {
        SCOPED_TRACE(quick ? "press and release in one frame" : "press, then release");
        if (Vek::GUIFrame* open = KryHudWindows::LevelUpWindow()) open->Close(true);
        for (int i = 0; i < 10; ++i) Frame();
        ASSERT_EQ(KryHudWindows::LevelUpWindow(), nullptr);
        KryGUILowerBar* bar = KryGUILowerBar::Get();
        ASSERT_NE(bar, nullptr);
        m_Hero->m_LevelUpPoints = 1;
        bar->Show(0);
        // The button lights and fades in over the bar's left end.
        for (int i = 0; i < 40; ++i) Frame();
        ASSERT_TRUE(bar->m_LevelUpGlowActive);
        Vek::InputState& input = Vek::Root::Get()->GetInput();
        input.m_CursorX = bar->m_Wide ? 64 : 44;
        input.m_CursorY = KryHud::UsableHeight() - 214;
        Frame();
        if (quick) {
            input.m_Keys[Vek::VK_LBUTTON] = Vek::kKeyPressed | Vek::kKeyReleased;
            Frame();
        } else {
            input.m_Keys[Vek::VK_LBUTTON] = Vek::kKeyDown | Vek::kKeyPressed;
            Frame();
            input.m_Keys[Vek::VK_LBUTTON] = Vek::kKeyReleased;
            Frame();
        }
        input.m_Keys[Vek::VK_LBUTTON] = 0;
        EXPECT_NE(KryHudWindows::LevelUpWindow(), nullptr);
    }
}

}  // namespace
