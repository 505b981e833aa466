/*
 * Puts a game with one warrior, the HUD layer and the crosscut screen into the application, so a
 * test can drive the screen through its members. The hero is inserted and made current before the
 * screen is created, because the picture of his games is built from him. The destructor takes the
 * objects out again, so that nothing of one test reaches the next.
 */
#pragma once
// The crosscut screen in the application over a game root with one warrior,
// the HUD layer beside it.

#include "game/app/character/kry_character.h"
#include "game/hud/kry_gui_layer.h"
#include "game/screens/kry_crosscut_screen.h"
#include "tests/game/app/game_fixture.h"

namespace KryTest {

class CrosscutFixture : public GameTest {
protected:
    CrosscutFixture() {
        m_Game = new KryvaneGame("Kryvane Game");
        m_Game->SetPacksComplete(false);
        m_Hero = new KryCharacter("warrior", 0);
        m_Game->InsertObject(m_Hero.Get());
        // He has seen the crosscut's intro.
        m_Hero->m_StateFlags[3] = true;
        m_Game->SetCurrentCharacter(m_Hero.Get());
        m_Hud = new KryGUILayer("KryGUI");
        m_App->InsertObject(m_Hud.Get(), VEK_GROUP_DEFAULT, 0);
        m_Screen = new KryCrosscutScreen("CrossCut");
        m_App->InsertObject(m_Screen.Get(), VEK_GROUP_DEFAULT, 1);
    }
    ~CrosscutFixture() override {
        // Transitions that a test started are still in the application; they are found by class
        // name.
        for (const char* name : {"KryDungeonCrosscutTransition", "KryMenuSelectTransition", "KryTownTownTransition", "KryCrosscutScreen"})
            for (Vek::Object* o : InApp(name)) m_App->RemoveObject(o, VEK_GROUP_MULTIPLE);
        m_App->RemoveObject(m_Hud.Get());
        m_Screen = nullptr;
        m_Game->SetCurrentCharacter(nullptr);
    }
    KryFlexiGame* Open() const { return m_Hero->GetOpenGame(); }

    Vek::RefPtr<KryvaneGame> m_Game;
    Vek::RefPtr<KryCharacter> m_Hero;
    Vek::RefPtr<KryGUILayer> m_Hud;
    Vek::RefPtr<KryCrosscutScreen> m_Screen;
};

}  // namespace KryTest
