// The munitions row over the HUD layer: the row lists the slotted munition
// cards the hero holds ammunition for, keeps the selected kind valid and
// follows the counts frame by frame.

#include "game/app/kry_game_hooks.h"
#include "game/cards/kry_card.h"
#include "game/cards/kry_card_util.h"
#include "game/hud/kry_gui_special_arrows.h"
#include "tests/game/hud/hud_layer_fixture.h"

#include <gtest/gtest.h>

namespace {

class SpecialArrowsTest : public KryTest::HudLayerTest {
protected:
    SpecialArrowsTest() : HudLayerTest({"common", "kry_demo"}) {
        m_Game->LoadTables();
        // The munition cards are the archer's.
        if (const s32 restriction = KryCards::CardInt(16, "Klasa"); restriction > 0)
            m_Hero->m_Class = u8(restriction - 1);
    }

    // The munition card of the id, slotted unless told otherwise.
    IKryCard* Card(u32 id, s8 slot = 0) {
        IKryCard* card = m_Hero->CreateCard(id);
        if (card) card->SetSlot(slot);
        return card;
    }
    static std::vector<u8> Kinds() {
        std::vector<u8> kinds;
        if (KryGuiSpecialArrows* row = KryGuiSpecialArrows::Get())
            for (const auto& e : row->Entries()) kinds.push_back(e.m_Kind);
        return kinds;
    }
};

TEST_F(SpecialArrowsTest, TheHudMakesTheRowAndANewCharacterRebuildsItWithAValidChoice) {
    KryGuiSpecialArrows* row = KryGuiSpecialArrows::Get();
    ASSERT_TRUE(row);
    EXPECT_EQ(row->GetName(), VekString("Equipped Missiles"));
    EXPECT_TRUE(Kinds().empty());

    ASSERT_TRUE(Card(16));      // kind 0
    ASSERT_TRUE(Card(26));      // kind 2
    ASSERT_TRUE(Card(29, -1));  // kind 3, not slotted
    m_Hero->m_AttackChoiceEnabled[0] = 4;
    m_Hero->m_AttackChoiceEnabled[2] = 7;
    m_Hero->m_AttackChoiceEnabled[3] = 9;
    m_Hero->m_AttackChoice = 3;
    m_Game->SetCurrentCharacter(m_Hero.Get());
    EXPECT_EQ(Kinds(), (std::vector<u8>{0, 2}));
    EXPECT_EQ(m_Hero->m_AttackChoice, 0) << "an unshown choice falls to the first entry";
    EXPECT_EQ(row->Entries()[1].m_Count, 7);
    EXPECT_LT(row->Entries()[0].m_X, row->Entries()[1].m_X);

    // Using up a kind takes its icon away; a new load brings it back.
    m_Hero->m_AttackChoiceEnabled[0] = 0;
    Frame();
    EXPECT_EQ(Kinds(), (std::vector<u8>{2}));
    EXPECT_EQ(m_Hero->m_AttackChoice, 2);
    m_Hero->m_AttackChoiceEnabled[0] = 3;
    Frame();
    EXPECT_EQ(Kinds(), (std::vector<u8>{0, 2}));
    EXPECT_EQ(m_Hero->m_AttackChoice, 2) << "a valid choice stays";
}

TEST_F(SpecialArrowsTest, WithNoMunitionTheRowIsEmptyAndTheChoiceUnchanged) {
    m_Hero->m_AttackChoice = 4;
    ASSERT_TRUE(KryGetGameHooks().m_RebuildMunitions);
    KryGetGameHooks().m_RebuildMunitions();
    EXPECT_TRUE(Kinds().empty());
    EXPECT_EQ(m_Hero->m_AttackChoice, 4);
}

}  // namespace
