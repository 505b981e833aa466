// The death screen over a run: it carries its share button, shows nothing
// for its first seconds, ignores keys for a second after it appears, and
// then a key leads on: back to town while the hero can pay its
// resurrection, to the hall of fame when it cannot.

#include "engine/core/files/pac_package.h"
#include "engine/core/root/root.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_transitions.h"
#include "game/app/kryvane_game.h"
#include "game/hud/kry_death_screen.h"
#include "game/hud/kry_gui_layer.h"
#include "tests/game/app/game_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

class DeathScreenTest : public KryTest::GameTest {
protected:
    DeathScreenTest() {
        for (const char* name : {"kry_demo", "kry_lang_en_demo"}) {
            auto* package = new Vek::PacPackage((fs::path(VEK_PROGRAM_FOLDER) / (std::string(name) + ".pac")).string());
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
    ~DeathScreenTest() override {
        for (const char* name : {"KryDeathTownTransition", "KryPermaDeathSelectTransition"})
            for (Vek::Object* o : InApp(name)) m_App->RemoveObject(o);
        if (KryGuiDeathScreen* screen = KryGuiDeathScreen::Get()) m_Hud->RemoveObject(screen);
        m_App->RemoveObject(m_Hud.Get());
        m_Game->m_CurrentCharacter = nullptr;
        for (Vek::Package* p : m_Packages) Vek::Root::Get()->RemoveObject(p, Vek::kRootPackages);
    }
    KryGuiDeathScreen* Die() {
        Vek::RefPtr<KryGuiDeathScreen> screen(new KryGuiDeathScreen("Death Screen", VekString("Hellhound"), false));
        m_Hud->InsertObject(screen.Get(), KryGUILayer::kGroupObjects, 0);
        return screen.Get();
    }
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

TEST_F(DeathScreenTest, ItCarriesItsShareButtonAndWaitsBeforeAKeyLeadsOn) {
    m_Hero->m_Gold = 500;
    // A normal hero that keeps its daredevil mark loses it (code 0).
    m_Hero->m_ModeFlag = 1;
    KryGuiDeathScreen* screen = Die();
    ASSERT_NE(screen->m_ShareButton.Get(), nullptr) << "the share button is the screen's child";
    EXPECT_LT(screen->m_Timer, 0.0f);
    // Shown at once, a key in its first second does nothing.
    screen->m_Timer = 0;
    Press('A');
    EXPECT_EQ(KryDeathTownTransition::Get(), nullptr);
    for (int i = 0; i < 25; ++i) Frame(0.05f);
    Press('A');
    ASSERT_NE(KryDeathTownTransition::Get(), nullptr);
    EXPECT_EQ(KryDeathTownTransition::Get()->m_DaredevilLost, 0);
    EXPECT_EQ(KryPermaDeathSelectTransition::Get(), nullptr);
}

TEST_F(DeathScreenTest, AnInsaneHeroThatCannotPayGoesToTheHallOfFame) {
    struct Case {
        u32 gold;
        u16 deaths;
        bool pays;
    };
    // The toll doubles with each death: 1000, 2000, ...
    for (const Case c : {Case{1500, 0, true}, Case{1500, 1, false}}) {
        m_Hero->m_Difficulty = 2;
        m_Hero->m_Gold = c.gold;
        m_Hero->m_Deaths = c.deaths;
        KryGuiDeathScreen* screen = Die();
        EXPECT_EQ(screen->m_Toll, 1000 << c.deaths);
        EXPECT_EQ(screen->m_GoldLost, std::min<s32>(s32(c.gold), 1000 << c.deaths));
        screen->m_Timer = 1.5f;
        Press('A');
        EXPECT_EQ(KryDeathTownTransition::Get() != nullptr, c.pays) << c.deaths << " deaths";
        ASSERT_EQ(KryPermaDeathSelectTransition::Get() != nullptr, !c.pays) << c.deaths << " deaths";
        if (!c.pays) {
            EXPECT_EQ(KryPermaDeathSelectTransition::Get()->m_HallOfFameTab, 2);
        }
        for (const char* name : {"KryDeathTownTransition", "KryPermaDeathSelectTransition"})
            for (Vek::Object* o : InApp(name)) m_App->RemoveObject(o);
        // The hero paid: it keeps its slot when the screen goes.
        if (c.pays) m_Hud->RemoveObject(screen);
    }
}

}  // namespace
