// The death screen over a run: it carries its share button, shows nothing
// for its first seconds, ignores keys for a second after it appears, and
// then a key leads on: back to town while the hero can pay its
// resurrection, to the hall of fame when it cannot.

#include "engine/core/root/root.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_transitions.h"
#include "game/app/kryvane_game.h"
#include "game/hud/kry_death_screen.h"
#include "game/hud/kry_gui_layer.h"
#include "tests/game/hud/hud_layer_fixture.h"

#include <gtest/gtest.h>

namespace {

class DeathScreenTest : public KryTest::HudLayerTest {
protected:
    DeathScreenTest() : HudLayerTest({"kry_demo", "kry_lang_en_demo"}) {}
    ~DeathScreenTest() override {
        for (const char* name : {"KryDeathTownTransition", "KryPermaDeathSelectTransition"})
            for (Vek::Object* o : InApp(name)) m_App->RemoveObject(o);
        if (KryGuiDeathScreen* screen = KryGuiDeathScreen::Get()) m_Hud->RemoveObject(screen);
    }
    KryGuiDeathScreen* Die() {
        Vek::RefPtr<KryGuiDeathScreen> screen(new KryGuiDeathScreen("Death Screen", VekString("Hellhound"), false));
        m_Hud->InsertObject(screen.Get(), KryGUILayer::kGroupObjects, 0);
        return screen.Get();
    }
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
