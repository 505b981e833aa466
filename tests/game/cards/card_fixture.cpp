/*
 * Sets up the world in which the card tests run: small cards and legends tables, and one hero of
 * class 0 who is the game's current character. SetUp() builds on the monster fixture and
 * TearDown() undoes the steps before handing back to it, so no card, slot or passive bonus carries
 * over to the next test. The remaining helpers make variants, put texts into the engine's string
 * table and advance the hero's cards.
 */
#include "tests/game/cards/card_fixture.h"

#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "game/cards/kry_cards_startup.h"

namespace KryTest {

// The tests check these cells by value, so a change here has to be made there too. Klasa is 0 in
// each row, which lets the fixture's hero hold all of them. The ids have gaps: Fear is the eighth
// card listed, but is asked for as 19.
std::string FixtureCardsTable() {
    return CsvTable(
        {"id", "Class", "Name", "Klasa", "Req", "CSpr", "CMSprite", "DSpr", "L1 Coold", "L2 Coold", "L3 Coold",
         "L1 Effect", "L2 Effect", "L3 Effect", "L1 Cost", "L2 Cost", "L3 Cost", "targeted", "cast_mover", "Drop",
         "var0", "var1", "var2", "var3", "legends", "lvl2_upg", "lvl3_upg"},
        {
            {"0", "KryPotionCard", "Health Potion", "0", "1", "1000", "", "97", "20", "17", "14", "0", "0", "0", "60",
             "90", "130", "0", "0", "0.05", "30", "40", "50", "0", "", "sm", "smld"},
            {"1", "KryPotionCard", "Mana Potion", "0", "1", "1001", "", "99", "20", "17", "14", "5", "6", "7", "70",
             "100", "140", "0", "0", "0.05", "3", "5", "8", "0", "", "ml", "mltd"},
            {"6", "KryEOTArtifactCard", "Ring of Life", "0", "5", "1006", "", "143", "0", "0", "0", "0", "0", "0", "1",
             "2", "3", "0", "0", "0", "2", "1.5", "1", "0", "", "sm", "smld"},
            {"7", "KryPotionCard", "Divine Potion", "0", "1", "1007", "", "101", "20", "17", "14", "8", "10", "12",
             "80", "110", "150", "0", "0", "0.05", "0", "0", "0", "0", "", "ml", "mltd"},
            {"8", "KryEOTArtifactCard", "Ring of Mana", "0", "5", "1008", "", "143", "0", "0", "0", "0", "0", "0", "1",
             "2", "3", "0", "0", "0", "0", "2", "1", "0", "", "sd", "sdta"},
            {"9", "KrySpellCard", "Heal", "0", "3", "1009", "", "143", "8", "7", "6", "0", "0", "0", "5", "6", "7",
             "0", "1", "0", "0", "0", "0", "0", "", "tm", "tmls"},
            {"10", "KryPotionCard", "Rejuvenation", "0", "1", "1010", "", "103", "20", "17", "14", "0", "0", "0",
             "60", "90", "130", "0", "0", "0.05", "40", "2", "3", "0", "", "sa", "samd"},
            {"19", "KrySpellCard", "Fear", "0", "7", "1019", "1119", "143", "8", "7", "6", "6", "8", "10", "7", "8",
             "9", "1", "0", "0", "0", "0", "0", "0", "", "ml", "mltd"},
            {"20", "KryItemCard", "Quiver", "0", "6", "1020", "", "133", "20", "17", "14", "0", "0", "0", "25", "40",
             "60", "0", "0", "0.5", "0", "0", "0", "0", "", "sd", "sdta"},
            {"24", "KryArtifactCard", "Orb Collector", "0", "1", "1024", "", "143", "0", "0", "0", "0", "0", "0", "2",
             "3", "4", "0", "0", "0", "0.1", "0.15", "0.2", "0", "KryCardUniversalParam-35,KryCardParamPortalHaggle",
             "sm", "smld"},
            {"30", "KryArtifactCard", "Thorn Mail", "0", "1", "1030", "", "143", "0", "0", "0", "0", "0", "0", "30",
             "30", "30", "0", "0", "0", "0", "0", "0", "0", "ZALGO!", "sm", "smld"},
            {"32", "KryStaffOfLightning", "Staff of Lightning", "0", "1", "1032", "", "143", "0", "0", "0", "0", "0",
             "0", "1", "2", "3", "0", "0", "0", "0", "0.15", "0", "0", "", "sm", "smld"},
        });
}

// Row 35 is a full legend, and the Orb Collector's legends cell names its number. Row 40 leaves
// the sprite and the parameters empty.
std::string FixtureLegendsTable() {
    return CsvTable({"kind", "Sprite", "EquipSound", "Name", "ParticleEffect", "Params"},
                    {{"35", "935", "sound_kry\\legend.ogg", "legend_35", "default", "3,7"},
                     {"40", "", "default", "default", "default", ""}});
}

void CardTest::SetUp() {
    // The base fixture goes first here and last in TearDown(), so the hero and his cards live
    // wholly within its lifetime.
    MonsterTest::SetUp();
    UseTable(&KryvaneGame::m_GlobalsTable, GlobalsTable({{"drop_card_level_diff", 2.0f}}));
    UseTable(&KryvaneGame::m_CardsTable, FixtureCardsTable());
    UseTable(&KryvaneGame::m_LegendsTable, FixtureLegendsTable());
    m_Hero = new KryCharacter("warrior", 0);
    m_Game->InsertObject(m_Hero.Get());
    // Above every Req in the fixture table, where the highest is 7.
    m_Hero->m_Level = 10;
    m_Hero->m_MaxHitPoints = m_Hero->m_HitPoints = 10;
    m_Hero->m_MaxMana = m_Hero->m_Mana = 20;
    m_Game->m_CurrentCharacter = m_Hero.Get();
    m_Game->m_PassiveBonus.Clear();
    KryInstallCards();
}

void CardTest::TearDown() {
    // The cards go while the hero is still in the game and is its current character. The current
    // character is cleared next, before the hero is removed and the fixture lets go of him.
    m_Hero->ResetCardsAndSlots();
    m_Game->m_CurrentCharacter = nullptr;
    m_Game->m_PassiveBonus.Clear();
    m_Game->RemoveObject(m_Hero.Get());
    m_Hero = nullptr;
    MonsterTest::TearDown();
}

// Makes a variant with one magic parameter for each kind; Variant(2, 1, {3, 7}) has rarity 2,
// state 1 and two parameters. It belongs to no card yet: the caller inserts it into one.
KryCardVariant* CardTest::Variant(u8 rarity, u8 state, std::initializer_list<s32> kinds) {
    auto* v = new KryCardVariant(rarity == 0 ? "common" : "Variant");
    v->m_Rarity = rarity;
    v->m_State = state;
    for (s32 kind : kinds) v->InsertObject(new KryCardMagicParam("Param", kind), VEK_GROUP_DEFAULT, 1);
    return v;
}

void CardTest::SetTexts(const std::map<std::string, std::string>& texts) {
    Vek::StringTable& table = Vek::Root::Get()->m_StringTable;
    // A key already in the table gets the new text, and keys not named keep theirs.
    for (const auto& [key, text] : texts) table.m_Strings[VekString(key)] = std::make_unique<VekString>(text);
}

// Advances only the hero's cards by dt; nothing else in the game is updated.
void CardTest::CardFrame(f32 dt) { m_Hero->UpdateCards(dt); }

}  // namespace KryTest
