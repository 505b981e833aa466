// A fusion or a downgrade keeps the runes, the gold and the card at once:
// the game's save writes the hero and "cards.dat" together, a damaged
// collection set aside stays as it was, and a save that fails asks the
// player.

#include "game/app/kryvane_game.h"
#include "game/gui/cards/kry_cards_save.h"
#include "tests/game/app/character_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using KryTest::ReadBytes;
using KryTest::WriteBytes;

struct CardChangeSaveTest : KryTest::CharacterTest {
    KryCharacter* Hero() {
        KryCharacter* hero = Named(1, "Brann");
        m_Game->m_CurrentCharacter = hero;
        return hero;
    }
    ~CardChangeSaveTest() override {
        if (m_Game) m_Game->m_CurrentCharacter = nullptr;
    }
};

TEST_F(CardChangeSaveTest, TheRunesGoldAndCollectionAreWrittenTogether) {
    KryCharacter* hero = Hero();
    const std::string damaged = "not a collection of cards";
    WriteBytes(SlotFile(1, "cards.dat"), damaged);
    EXPECT_FALSE(hero->SerializeCardStates(true));
    hero->m_Gold = 77;
    hero->m_UpgradeCounters[2] = 5;
    ASSERT_TRUE(KrySaveGameAfterCardChange());
    EXPECT_FALSE(m_Game->IsSavePromptOpen());
    EXPECT_EQ(ReadBytes(SlotFile(1, "cards.dat_failed")), damaged) << "the damaged collection is kept aside";
    EXPECT_NE(ReadBytes(SlotFile(1, "cards.dat")), damaged);
    const std::string saved = ReadBytes(SlotFile(1, "char.vek"));
    EXPECT_FALSE(saved.empty());
    hero->m_Gold = 78;
    ASSERT_TRUE(KrySaveGameAfterCardChange());
    EXPECT_NE(ReadBytes(SlotFile(1, "char.vek")), saved) << "the hero's gold is written at once";
}

TEST_F(CardChangeSaveTest, ASaveThatFailsAsksThePlayer) {
    Hero();
    const std::filesystem::path slot = SlotFile(1, "cards.dat").parent_path();
    std::filesystem::remove_all(slot);
    WriteBytes(slot, "in the way");
    EXPECT_FALSE(KrySaveGameAfterCardChange());
    EXPECT_TRUE(m_Game->IsSavePromptOpen()) << "told as a failed save";
    std::filesystem::remove(slot);
}

}  // namespace
