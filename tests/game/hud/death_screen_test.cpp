// The death screen over a run: it carries its share button, shows nothing
// for its first seconds, ignores keys for a second after it appears, and
// then a key leads on: back to town while the hero can pay its
// resurrection, to the hall of fame when it cannot. It says what the key
// leads to and where the carried gold went, in English and German.

#include "engine/core/files/pac_package.h"
#include "engine/core/root/root.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kry_transitions.h"
#include "game/app/kryvane_game.h"
#include "game/hud/kry_death_screen.h"
#include "game/hud/kry_gui_layer.h"
#include "tests/game/hud/hud_layer_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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
    // The toll doubles with each death, this one counted: 2000 for the
    // first, 4000 for the second, ...
    for (const Case c : {Case{2500, 0, true}, Case{2500, 1, false}, Case{1500, 0, false}}) {
        m_Hero->m_Difficulty = 2;
        m_Hero->m_Gold = c.gold;
        m_Hero->m_CorpseGold = 0;
        m_Hero->m_Deaths = c.deaths;
        KryGuiDeathScreen* screen = Die();
        EXPECT_EQ(screen->m_Toll, 2000 << c.deaths);
        EXPECT_EQ(screen->m_GoldLost, std::min<s32>(s32(c.gold), 2000 << c.deaths));
        // The screen tells what the death really takes.
        m_Hero->PlayerDeadNotify();
        EXPECT_EQ(s64(c.gold) - s64(m_Hero->m_CorpseGold), screen->m_GoldLost) << c.deaths << " deaths";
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

TEST_F(DeathScreenTest, ItSaysWhatTheKeyLeadsToAndWhereTheGoldWent) {
    KryGameHooks& hooks = KryGetGameHooks();
    const bool ready = hooks.m_StartScreensReady;
    for (const bool town : {false, true}) {
        hooks.m_StartScreensReady = town;
        KryGuiDeathScreen* screen = Die();
        EXPECT_STREQ(screen->MessageKey(), town ? "dung_death_you_dead" : "dung_death_you_dead_rise");
        m_Hud->RemoveObject(screen);
    }
    hooks.m_StartScreensReady = ready;
    struct Case {
        u8 difficulty;
        u32 gold, corpseGold, tombstone;
    };
    // A normal death leaves the carried gold, with what an earlier one left,
    // at the tombstone; a casual hero keeps its gold.
    for (const Case c : {Case{1, 120, 0, 120}, Case{1, 120, 30, 150}, Case{0, 120, 0, 0}}) {
        m_Hero->m_Difficulty = c.difficulty;
        m_Hero->m_Gold = c.gold;
        m_Hero->m_CorpseGold = c.corpseGold;
        KryGuiDeathScreen* screen = Die();
        EXPECT_EQ(screen->m_TombstoneGold, c.tombstone) << c.gold << " + " << c.corpseGold;
        m_Hud->RemoveObject(screen);
        m_Hero->PlayerDeadNotify();
        if (c.difficulty) {
            EXPECT_EQ(m_Hero->m_CorpseGold, c.tombstone) << "the tombstone keeps what the screen says";
        }
    }
}

// The death line names the killer as the monster table names it: in German
// in the nominative, which the line asks for.
TEST_F(DeathScreenTest, TheDeathLineNamesTheKillerInItsLanguage) {
    Vek::Root* root = Vek::Root::Get();
    const struct {
        const char* m_Package;
        const char* m_Ending;
    } languages[] = {{"kry_lang_en_demo", "Cause of death: Rotting Zombie."},
                     {"kry_lang_de_demo", "Todesursache: Fauler Zombie."}};
    for (const auto& language : languages) {
        auto* package = new Vek::PacPackage(
            (std::filesystem::path(VEK_PROGRAM_FOLDER) / (std::string(language.m_Package) + ".pac")).string());
        root->InsertObject(package, Vek::kRootPackages, 0);
        root->m_StringTable.Clear();
        root->LoadStringTable("kry_demo_main.utf8");
        root->LoadStringTable("kry_demo_common.utf8");
        Vek::RefPtr<KryGuiDeathScreen> screen(
            new KryGuiDeathScreen("Death Screen", root->GetString("monster_602_name"), false));
        const std::string line = screen->m_Info.c_str();
        EXPECT_GE(line.size(), std::string(language.m_Ending).size()) << line;
        EXPECT_EQ(line.substr(line.size() - std::min(line.size(), std::string(language.m_Ending).size())),
                  language.m_Ending)
            << line;
        screen = nullptr;
        root->RemoveObject(package, Vek::kRootPackages);
    }
    root->m_StringTable.Clear();
}

}  // namespace
