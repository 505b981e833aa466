// The card screens save the collection at once: what they wrote reads back,
// a damaged "cards.dat" set aside is never written over, and a write that
// fails asks the player as a failed save does.

#include "game/app/character/kry_card_interface.h"
#include "game/app/kryvane_game.h"
#include "game/cards/kry_card.h"
#include "game/gui/cards/kry_cards_save.h"
#include "tests/game/app/character_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using KryTest::ReadBytes;
using KryTest::WriteBytes;

struct CardScreensSaveTest : KryTest::CharacterTest {
    KryCharacter* Hero() {
        KryCharacter* hero = AddCharacter(1);
        m_Game->m_CurrentCharacter = hero;
        return hero;
    }
    ~CardScreensSaveTest() override {
        if (m_Game) m_Game->m_CurrentCharacter = nullptr;
    }
};

TEST_F(CardScreensSaveTest, ACardMovedReadsBackFromTheSavedCollection) {
    KryCharacter* hero = Hero();
    IKryCard* potion = hero->GetCardById(0);
    ASSERT_TRUE(potion);
    hero->SetCardSlot(2, potion, nullptr, 1, true, true);
    ASSERT_TRUE(KrySaveCardCollection());
    hero->ResetCardsAndSlots();
    ASSERT_TRUE(hero->SerializeCardStates(true));
    EXPECT_EQ(hero->FindCardSlot(hero->GetCardById(0)), 2);
    EXPECT_FALSE(m_Game->IsSavePromptOpen());
}

TEST_F(CardScreensSaveTest, ADamagedCollectionSetAsideIsNotWrittenOver) {
    KryCharacter* hero = Hero();
    const std::string damaged = "not a collection of cards";
    WriteBytes(SlotFile(1, "cards.dat"), damaged);
    EXPECT_FALSE(hero->SerializeCardStates(true));
    ASSERT_EQ(ReadBytes(SlotFile(1, "cards.dat_failed")), damaged) << "set aside as it was";
    hero->SetCardSlot(0, hero->GetCardById(0), nullptr, 1, true, true);
    ASSERT_TRUE(KrySaveCardCollection());
    EXPECT_EQ(ReadBytes(SlotFile(1, "cards.dat_failed")), damaged);
    EXPECT_NE(ReadBytes(SlotFile(1, "cards.dat")), damaged);
}

TEST_F(CardScreensSaveTest, ACollectionThatCannotBeWrittenAsksThePlayer) {
    Hero();
    // The slot's folder cannot be made: a file stands in its place.
    const std::filesystem::path slot = SlotFile(1, "cards.dat").parent_path();
    std::filesystem::remove_all(slot);
    WriteBytes(slot, "in the way");
    EXPECT_FALSE(KrySaveCardCollection());
    EXPECT_TRUE(m_Game->IsSavePromptOpen()) << "told as a failed save";
    std::filesystem::remove(slot);
}

}  // namespace
