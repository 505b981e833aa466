#pragma once
// The game's HUD layer over the launcher for the tests: the packages given
// (from the build's program folder), a game root whose current character is
// a warrior, and the HUD layer in the application; all taken away again.

#include "engine/core/files/pac_package.h"
#include "engine/core/root/root.h"
#include "game/app/character/kry_character.h"
#include "game/app/kryvane_game.h"
#include "game/hud/kry_gui_layer.h"
#include "tests/game/app/game_fixture.h"

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace KryTest {

class HudLayerTest : public GameTest {
protected:
    explicit HudLayerTest(std::initializer_list<const char*> packages) {
        for (const char* name : packages) {
            auto* package = new Vek::PacPackage(
                (std::filesystem::path(VEK_PROGRAM_FOLDER) / (std::string(name) + ".pac")).string());
            Vek::Root::Get()->InsertObject(package, Vek::kRootPackages, 0);
            m_Packages.push_back(package);
        }
        m_Game = new KryvaneGame("Kryvane Game");
        m_Game->SetPacksComplete(false);
        m_Hero = new KryCharacter("warrior", 0);
        m_Game->InsertObject(m_Hero.Get());
        m_Game->m_CurrentCharacter = m_Hero.Get();
        m_Hud = new KryGUILayer("KryGUI");
        m_App->InsertObject(m_Hud.Get(), VEK_GROUP_DEFAULT, 0);
    }
    ~HudLayerTest() override {
        m_App->RemoveObject(m_Hud.Get());
        m_Game->m_CurrentCharacter = nullptr;
        for (Vek::Package* p : m_Packages) Vek::Root::Get()->RemoveObject(p, Vek::kRootPackages);
    }
    // One frame with the key pressed.
    void Press(u8 key) {
        Vek::Root::Get()->GetInput().m_Keys[key] = Vek::kKeyDown | Vek::kKeyPressed;
        Frame();
        Vek::Root::Get()->GetInput().m_Keys[key] = 0;
    }

    std::vector<Vek::Package*> m_Packages;
    Vek::RefPtr<KryvaneGame> m_Game;
    Vek::RefPtr<KryCharacter> m_Hero;
    Vek::RefPtr<KryGUILayer> m_Hud;
};

}  // namespace KryTest
