/*
 * Checks the game root through its class's property table and through the lookups that depend on
 * the current character. The first test walks the registered value, group and function properties,
 * then writes and reads fields through them, as a tool that knows only the names would. The second
 * installs small tables with Use, gives the game a hero, and reads back gossip counts, gold piles,
 * card and scroll rolls and a voice line. Its results come from the table cells and the hero's own
 * counters together, so both must be set before the calls.
 */
#include "engine/core/object/property.h"
#include "game/app/character/kry_character.h"
#include "tests/game/app/game_tables_fixture.h"

#include <list>

namespace {

using VekTest::GameTablesTest;

TEST_F(GameTablesTest, ThePropertyTableInItsOrder) {
    Vek::Class* cls = KryvaneGame::StaticGetClass();
    std::vector<VekString> values;
    // A property in a group is listed as path, backslash, name, so the same name in another group
    // would still show as a different entry.
    for (Vek::ValueProperty* p : cls->m_ValueProperties)
        values.push_back(p->m_GroupPath.empty() ? p->GetName() : p->m_GroupPath + "\\" + p->GetName());
    // The whole vector is compared, so a property that is added, renamed or moved has to change
    // here too.
    const std::vector<VekString> expected = {"Stored Monster Types",
                                             "Review Window Status",
                                             "Cur. Character",
                                             "Skip to Dungeon",
                                             "Balanser\\Gold Scale & Max",
                                             "Balanser\\Starting Gold",
                                             "Balanser\\FP0 - Gold per Mod",
                                             "Balanser\\FP1 - Gold per Mod",
                                             "Balanser\\FP2 - Gold per Mod",
                                             "Balanser\\FP3 - Gold per Mod",
                                             "Balanser\\Boss Scale & Max",
                                             "Balanser\\FP0 - Boss Points p Mod",
                                             "Balanser\\FP1 - Boss Points p Mod",
                                             "Balanser\\FP2 - Boss Points p Mod",
                                             "Balanser\\FP3 - Boss Points p Mod",
                                             "Balanser\\Cards End Mod",
                                             "Balanser\\Upgrade Cards At End Mod",
                                             "Balanser\\FP - Upgrade Cards p Mod",
                                             "Balanser\\FP0 - Exp p Mod",
                                             "Balanser\\FP1 - Exp p Mod",
                                             "Balanser\\FP2 - Exp p Mod",
                                             "Balanser\\FP3 - Exp p Mod",
                                             "Char. unlocked message seen",
                                             "Char. unlocked anim. seen",
                                             "Char. last seen scope size",
                                             "Dungeon visited"};
    EXPECT_EQ(values, expected);
    std::vector<std::pair<VekString, s32>> groups;
    // Names are paired with group numbers because the two orders differ: Daredevils is listed
    // second but has number 3.
    for (Vek::GroupProperty* g : cls->m_GroupProperties) groups.emplace_back(g->GetName(), g->m_GroupNumber);
    EXPECT_EQ(groups, (std::vector<std::pair<VekString, s32>>{
                          {"Characters", 0}, {"Daredevils", 3}, {"Tilesets", 1}, {"Populator Presets", 2}}));

    // The flags behind their properties, and the tutorial reset.
    Vek::ValueProperty* anim = cls->FindValueProperty("Char. unlocked anim. seen");
    ASSERT_NE(anim, nullptr);
    // Writing "1" sets bit 1 of the flags and so gives 2. The message property next to it still
    // reads "0", which shows that the two share the field but not the bit.
    EXPECT_TRUE(anim->SetValueString(m_Game.Get(), "1"));
    EXPECT_EQ(m_Game->m_ProgressFlags, 2);
    EXPECT_EQ(cls->FindValueProperty("Char. unlocked message seen")->GetValueString(m_Game.Get()), "0");
    EXPECT_EQ(cls->FindValueProperty("Cur. Character")->GetValueString(m_Game.Get()), "NULL Pointer");
    m_Game->m_SeenTutorials.set(7);
    m_Game->m_SeenTutorials.set(229);
    // The assertion guards the dereference of begin() on the next line, which would be undefined
    // for an empty list.
    ASSERT_EQ(cls->m_FunctionProperties.Size(), 1u);
    Vek::FunctionPropertyBase* reset = *cls->m_FunctionProperties.begin();
    EXPECT_EQ(reset->GetName(), ">> Reset Tutorials");
    reset->Invoke(m_Game.Get());
    EXPECT_TRUE(m_Game->m_SeenTutorials.none());
}

TEST_F(GameTablesTest, LookupsOfTheCurrentCharacter) {
    Use(&KryvaneGame::m_GlobalsTable,
        "name;Value;\r\n"
        "max_gold_pile_start;40;\r\n"
        "max_gold_pile_end;360;\r\n"
        "runic_lvl2_card_freq;3;\r\n");
    Use(&KryvaneGame::m_GossipTable,
        "gossip;id;char_id;mst_family;\r\n"
        "0;0;0;0;\r\n"
        "1;1;2;4;\r\n"
        "2;2;2;5;\r\n"
        "3;3;2;9;\r\n");
    Vek::RefPtr<KryCharacter> hero(new KryCharacter("hero", 2));
    m_Game->m_CurrentCharacter = hero.Get();
    // The states are indexed by gossip id. Gossip 0 has state 1 as well, but its row has family 0
    // and it adds nothing to the count.
    hero->m_GossipStates = {1, 1, 0, 2};
    EXPECT_EQ(m_Game->CountKnownFamilyGossips(), 1) << "family 4 is known; 5 is not, 9 is no family";

    // No games yet: the smallest piles, the large one rounded up to 250.
    m_Game->UpdateMaxGoldPile();
    EXPECT_EQ(m_Game->m_MaxGoldPile, 40);
    EXPECT_EQ(m_Game->m_LargeGoldPile, 250);

    Vek::RandomEngine rng(3);
    // With a frequency of 3 from the globals table, 7 lies above twice the frequency, so the card
    // is due; the counter then drops by 3 to 4.
    hero->m_RunicLevel2Counter = 7;
    EXPECT_TRUE(m_Game->IsRunicLevel2Card(rng));
    EXPECT_EQ(hero->m_RunicLevel2Counter, 4);
    // The pair is written in place in the character. Kind 0 has 2 drops against 10, so it is
    // chosen, and the true flag moves the result up by 2.
    hero->GetScrollCounterPair(true)[0] = 2;
    hero->GetScrollCounterPair(true)[1] = 10;
    EXPECT_EQ(m_Game->PickScrollDropKind(rng, true), 2);

    // A static local can be used in the lambda without a capture. It keeps its contents between
    // runs of the test, hence the clear.
    static std::vector<VekString> s_Files;
    s_Files.clear();
    KryVoiceLineHooks& hooks = KryvaneGame::GetVoiceLineHooks();
    const KryVoiceLineHooks saved = hooks;
    hooks.m_CanAddDialog = [] { return true; };
    hooks.m_AddDialog = [](const VekString&, const VekString& file, u32, u32, f32) { s_Files.push_back(file); };
    m_Game->PlayCharacterSound(13);
    // The hooks are shared by the whole program, so they are put back before the check, and later
    // tests do not call these lambdas.
    hooks = saved;
    EXPECT_EQ(s_Files, std::vector<VekString>{"voices\\mage_0_first.ogg"}) << "the current character's class";
    // Cleared while hero still holds the character, so the game goes into teardown without a
    // current one.
    m_Game->m_CurrentCharacter = nullptr;
}

}  // namespace
