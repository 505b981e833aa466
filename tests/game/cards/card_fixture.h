#pragma once
// Cards of a hero on the monsters' fixture level: a cards table and a
// legends table of a few rows with round figures, a warrior of level 10
// with 10 of 10 health and 20 of 20 mana as the current character, and
// texts of the string table set by the test.
//
// Cards (levels 1, 2, 3):
//   0 health potion: heals 30, 40, 50; 60, 90, 130 gold a charge; cooldown 20, 17, 14
//   1 mana potion: restores 3, 5, 8; active for 5, 6, 7 s (spells are free meanwhile)
//   6 ring of life: a health point every 2, 1.5, 1 s; holds 1, 2, 3 mana
//   8 ring of mana: a mana point every 0 (a broken row), 2, 1 s
//   9 spell: 5, 6, 7 mana; cooldown 8, 7, 6; no effect time
//   19 spell that needs a target: 7, 8, 9 mana; active 6, 8, 10 s; cooldown 8, 7, 6
//   20 item: 25, 40, 60 gold a charge; cooldown 20, 17, 14; drop chance 0.5
//   24 artifact: holds 2, 3, 4 mana; legends "KryCardUniversalParam-35,KryCardParamPortalHaggle"
//   30 artifact that holds 30 mana

#include "game/app/character/kry_character.h"
#include "game/cards/kry_card.h"
#include "tests/game/creatures/monster_fixture.h"

#include <map>
#include <string>

namespace KryTest {

class CardTest : public MonsterTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The hero's card of the id, made when it has none.
    template <class T = KryCard>
    T* Card(u32 id) {
        IKryCard* c = m_Hero->GetCardById(id);
        if (!c) c = m_Hero->CreateCard(id);
        return dynamic_cast<T*>(c);
    }
    // The card with a common variant at the state (2..4), in the slot (-1: none).
    template <class T = KryCard>
    T* Found(u32 id, u8 state, s32 slot = -1) {
        T* card = Card<T>(id);
        if (!card) return nullptr;
        card->Reset();
        card->CreateCommonVariant(state);
        if (slot >= 0) m_Hero->SetCardSlot(slot, card, nullptr, 1.0f, true, true);
        return card;
    }
    // A variant of the rarity and state with magic parameters of the kinds.
    static KryCardVariant* Variant(u8 rarity, u8 state, std::initializer_list<s32> kinds);
    // Texts of the current language.
    static void SetTexts(const std::map<std::string, std::string>& texts);
    // The hero's card update of one frame (the record cleared first).
    void CardFrame(f32 dt);

    Vek::RefPtr<KryCharacter> m_Hero;
};

// The rows of the fixture's cards table, and its legends table.
std::string FixtureCardsTable();
std::string FixtureLegendsTable();

}  // namespace KryTest
