// The character's card collection and "cards.dat".

#include "engine/core/files/basic_serializator.h"
#include "engine/core/files/vector_file.h"
#include "engine/core/root/random.h"
#include "game/app/character/kry_card_interface.h"
#include "game/cards/kry_card.h"
#include "tests/game/app/character_fixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using KryTest::ReadBytes;
using KryTest::WriteBytes;
using VekTest::LogCapture;

// Packs values end to end in memory order, with no padding between them. The argument's type sets
// the width written, so callers cast: Put(u8(3)) adds one byte, Put(0.5f) four. Each Put returns
// the object, which lets a record read as one chain.
struct Bytes {
    std::string m_Data;
    template <class T>
    Bytes& Put(T v) {
        char raw[sizeof(T)];
        std::memcpy(raw, &v, sizeof(T));
        m_Data.append(raw, sizeof(T));
        return *this;
    }
};

// A card's object tree as "cards.dat" holds it from version 5 on.
std::string CardTree(KryCard* card) {
    Vek::RefPtr<Vek::VectorFile> out(Vek::VectorFile::Create());
    Vek::BasicSerializator ser(out.Get(), false);
    EXPECT_TRUE(ser.SaveHierarchy(card));
    // The bytes are copied out, so the string still holds the card's state after the file is gone
    // and the card has been reset or changed.
    return std::string(out->m_Data.begin(), out->m_Data.end());
}

// A whole "cards.dat": records {id, data}, the slots (0xFFFF empty).
std::string CardsFile(u8 version, const std::vector<std::pair<u8, std::string>>& records, std::vector<u16> slots) {
    Bytes b;
    b.Put(version).Put(u8(records.size()));
    for (const auto& [id, data] : records) {
        // The length counts its own four bytes as well as the data: a record with 10 bytes of data
        // is written with length 14. The reader passes over an unknown card by this number.
        b.Put(id).Put(u32(4 + data.size()));
        b.m_Data += data;
    }
    // The file has room for exactly ten slots. A shorter list is filled up with empty ones, so
    // {0xFFFF, 6, 5} is written as those three and seven more 0xFFFF.
    slots.resize(10, 0xFFFF);
    for (u16 s : slots) b.Put(s);
    // The mask of blocked slots. Bit n + 1 stands for slot n, so 0x6 blocks slots 0 and 1.
    b.Put(u16(0x6));
    // One cooldown for each of the ten slots, as floats; slot 3 alone gets a value that the tests
    // can recognise.
    for (int n = 0; n < 10; ++n) b.Put(n == 3 ? 2.5f : 0.0f);
    return b.m_Data;
}

struct CardCollectionTest : KryTest::CharacterTest {
    // Gives null for an id the character does not hold, since a dynamic_cast of null is null.
    // Tests that use the result directly rely on the card being in that class's collection.
    KryCard* Card(KryCharacter* c, u32 id) { return dynamic_cast<KryCard*>(c->GetCardById(id)); }
};

TEST(CardClasses, Register) {
    VekTest::ExpectClassesRegistered({
        {"IKryCard", {}, true},
        {"KryCard", {"Object", "IKryCard"}, true},
        {"KryArtifactCard", {"KryCard"}, false},
        {"KryUsableCard", {"KryCard"}, true},
        {"KryItemCard", {"KryUsableCard"}, false},
        {"KrySpellCard", {"KryUsableCard"}, false},
        {"KryMoveCardBase", {"KrySpellCard"}, true},
        {"KryJumpCard", {"KryMoveCardBase"}, false},
        {"KryChargeCard", {"KryMoveCardBase"}, false},
        {"KryTeleportCard", {"KryMoveCardBase"}, false},
        {"KryRelicRageCard", {"KryArtifactCard"}, false},
        {"KryChaoticTiara", {"KryArtifactCard"}, false},
        {"KryClawsCard", {"KryArtifactCard"}, false},
        {"KryKnockCard", {"KrySpellCard"}, false},
        {"KryCardVariant", {"Object"}, false},
    });
}

TEST_F(CardCollectionTest, ACharacterHoldsTheCardsOfItsClass) {
    // Both characters share the common cards, and the class cards come on top: 76 + 1 for the
    // warrior, 76 + 2 for the rogue.
    KryCharacter* warrior = AddCharacter(1);
    KryCharacter* rogue = AddCharacter(2);
    EXPECT_TRUE(Card(warrior, 10));
    EXPECT_FALSE(Card(warrior, 11)) << "a rogue's card";
    EXPECT_TRUE(Card(rogue, 11));
    EXPECT_EQ(warrior->m_CommonCardCount, 76);
    EXPECT_EQ(warrior->m_FirstClassCardId, 10);
    EXPECT_EQ(warrior->GetCardCount(), 77u);
    EXPECT_EQ(rogue->GetCardCount(), 78u);
    EXPECT_EQ(warrior->CreateCard(11), nullptr) << "restricted to another class";
    EXPECT_EQ(Card(warrior, 3)->GetReq(), 3) << "the row's data";
    EXPECT_TRUE(dynamic_cast<KryItemCard*>(Card(warrior, 1)));
}

TEST_F(CardCollectionTest, CardsFileReadsBackByteForByte) {
    // The state is written, wiped, read back and written again. Comparing the two files as bytes
    // also catches fields that no single check below names.
    KryCharacter* hero = AddCharacter(1);
    // Magic variants ask for a level above the card's.
    hero->m_Level = 20;
    // The first argument is the variant's kind, 0 normal and 1 magic, the second its level. The
    // variants are random, so a read that rolled them anew instead of restoring them would show in
    // the second file.
    Card(hero, 2)->CreateRandomVariant(0, 3, Vek::GetRandomEngine());
    Card(hero, 2)->CreateRandomVariant(1, 1, Vek::GetRandomEngine());
    Card(hero, 2)->SetVariantSeen(1, true);
    Card(hero, 4)->CreateRandomVariant(0, 2, Vek::GetRandomEngine());
    Card(hero, 4)->m_PreDeathSlot = 3;
    dynamic_cast<KryItemCard*>(Card(hero, 1))->m_Charges = 7;
    hero->SetCardSlot(0, Card(hero, 2), nullptr, 1, true, true);
    hero->SetCardSlot(5, Card(hero, 1), nullptr, 1, true, true);
    // Bits 1 and 6, which are slots 0 and 5, the two filled above.
    hero->m_BlockedSlots = 0x42;
    hero->m_SlotCooldowns[5] = 3.25f;
    ASSERT_TRUE(hero->SerializeCardStates(false));
    const std::string first = ReadBytes(SlotFile(1, "cards.dat"));
    EXPECT_EQ(u8(first[0]), 8);
    // Each of the warrior's 77 cards has a record, also those that were never found.
    EXPECT_EQ(u8(first[1]), 77);
    // The last seven bytes are the letters CRC and four more bytes.
    EXPECT_EQ(first.substr(first.size() - 7, 3), "CRC") << "the file ends with its check";

    hero->ResetCardsAndSlots();
    // Cleared by hand, so that the 0x42 expected after the read has to come from the file.
    hero->m_BlockedSlots = 0;
    ASSERT_TRUE(hero->SerializeCardStates(true));
    EXPECT_EQ(hero->FindCardSlot(Card(hero, 2)), 0);
    EXPECT_EQ(hero->FindCardSlot(Card(hero, 1)), 5);
    EXPECT_EQ(Card(hero, 2)->GetVariantCount(), 2u);
    EXPECT_EQ(KryCharacter::GetCurrentVariantLevel(Card(hero, 2)), 3);
    EXPECT_EQ(Card(hero, 4)->GetPreDeathSlot(), 3);
    EXPECT_EQ(Card(hero, 1)->GetCharges(), 7);
    EXPECT_EQ(hero->m_BlockedSlots, 0x42);
    EXPECT_FLOAT_EQ(hero->m_SlotCooldowns[5], 3.25f);
    ASSERT_TRUE(hero->SerializeCardStates(false));
    EXPECT_EQ(ReadBytes(SlotFile(1, "cards.dat")), first);
}

TEST_F(CardCollectionTest, OlderAndNewerCardsFiles) {
    KryCharacter* hero = AddCharacter(1);
    // Version 4: the cards' own fields; a retired level makes a common variant.
    Bytes spell;
    // The values differ so that each can be told apart after the read: 3 returns as the variant's
    // level, 9 as the requirement and 0.5 as the recharge fraction. The item below has one more
    // byte at its end, its 5 charges.
    spell.Put(u8(3)).Put(u8(0)).Put(u8(0)).Put(u8(9)).Put(u8(255)).Put(u8(1)).Put(0.5f);
    Bytes item;
    item.Put(u8(0)).Put(u8(0)).Put(u8(0)).Put(u8(1)).Put(u8(255)).Put(u8(0)).Put(0.0f).Put(u8(5));
    WriteBytes(SlotFile(1, "cards.dat"), CardsFile(4, {{0, spell.m_Data}, {1, item.m_Data}}, {0}));
    ASSERT_TRUE(hero->SerializeCardStates(true));
    EXPECT_EQ(KryCharacter::GetCurrentVariantLevel(Card(hero, 0)), 3);
    EXPECT_TRUE(Card(hero, 0)->IsImposed());
    EXPECT_EQ(Card(hero, 0)->GetReq(), 9);
    EXPECT_FLOAT_EQ(dynamic_cast<KryUsableCard*>(Card(hero, 0))->m_RechargeFraction, 0.5f);
    EXPECT_EQ(Card(hero, 1)->GetCharges(), 5);
    EXPECT_EQ(Card(hero, 1)->GetVariantCount(), 0u) << "retired level 0: no variant";
    EXPECT_EQ(hero->FindCardSlot(Card(hero, 0)), 0);
    EXPECT_EQ(hero->m_BlockedSlots, 0x6);
    EXPECT_FLOAT_EQ(hero->m_SlotCooldowns[3], 2.5f);

    // Version 5: trees. An id the character lacks is passed over by its
    // length; a card without a record is reset; a card with a death slot
    // stays out of the hand; 0xFFFF is an empty slot.
    Card(hero, 5)->CreateRandomVariant(0, 2, Vek::GetRandomEngine());
    Card(hero, 6)->CreateRandomVariant(0, 4, Vek::GetRandomEngine());
    // Set before the tree is taken, so the record of card 6 carries the death slot.
    Card(hero, 6)->m_PreDeathSlot = 1;
    const std::string five = CardTree(Card(hero, 5)), six = CardTree(Card(hero, 6));
    // Card 8 gets a variant in memory but no record in the file, so the read has to take it away
    // again.
    Card(hero, 8)->CreateRandomVariant(0, 2, Vek::GetRandomEngine());
    {
        LogCapture log;
        // The unknown card 11 comes first on purpose: cards 5 and 6 are found only if the reader
        // skips exactly its record. The file names card 6 for slot 1 and card 5 for slot 2, and
        // its empty slot 0 must clear the card 0 left there by the version 4 file.
        WriteBytes(SlotFile(1, "cards.dat"), CardsFile(5, {{11, six}, {5, five}, {6, six}}, {0xFFFF, 6, 5}));
        ASSERT_TRUE(hero->SerializeCardStates(true));
        EXPECT_TRUE(log.Contains("Card 11 load skipped (card not found)"));
    }
    EXPECT_EQ(KryCharacter::GetCurrentVariantLevel(Card(hero, 5)), 2);
    EXPECT_EQ(KryCharacter::GetCurrentVariantLevel(Card(hero, 6)), 4);
    EXPECT_EQ(Card(hero, 8)->GetVariantCount(), 0u) << "no record: reset";
    EXPECT_EQ(hero->FindCardSlot(Card(hero, 6)), -1) << "held before the death";
    EXPECT_EQ(hero->FindCardSlot(Card(hero, 5)), 2);
    EXPECT_FALSE(hero->m_CardSlots[0]);

    // Version 9 is refused; the cards stay as they were.
    LogCapture log;
    // This file has no records, so a reader that went on past the version would reset card 5. Its
    // level 2 below shows that the refusal comes before any card is touched.
    WriteBytes(SlotFile(1, "cards.dat"), CardsFile(9, {}, {}));
    EXPECT_FALSE(hero->SerializeCardStates(true));
    EXPECT_TRUE(log.Contains("Bad cards.dat version"));
    EXPECT_EQ(KryCharacter::GetCurrentVariantLevel(Card(hero, 5)), 2);
}

// Files before version 8 hold the knock spell, the invisibility potion and
// the quickening bracer at their former ids 64, 81 and 17: each record and
// slot comes back to the card's id now.
TEST_F(CardCollectionTest, OlderCardsFilesHoldMovedCardsAtTheirFormerIds) {
    KryCharacter* hero = AddCharacter(1);
    Card(hero, 17)->CreateRandomVariant(0, 3, Vek::GetRandomEngine());
    const std::string knock = CardTree(Card(hero, 17));
    // Card 17 is emptied after its tree is taken, so the level 3 below can come only from the
    // record under id 64.
    hero->ResetCardsAndSlots();
    // Id 17 is both the knock spell's id now and the bracer's former one. An old id must therefore
    // be translated once: going through the table again would carry 64 past 17 to the bracer.
    WriteBytes(SlotFile(1, "cards.dat"), CardsFile(6, {{64, knock}}, {0xFFFF, 0xFFFF, 64}));
    ASSERT_TRUE(hero->SerializeCardStates(true));
    EXPECT_EQ(KryCharacter::GetCurrentVariantLevel(Card(hero, 17)), 3);
    EXPECT_EQ(hero->FindCardSlot(Card(hero, 17)), 2);
    EXPECT_EQ(Card(hero, 64)->GetVariantCount(), 0u);
}

TEST_F(CardCollectionTest, SlotsAndTheSpecialAttack) {
    KryCharacter* rogue = AddCharacter(2);
    rogue->SetCardSlot(2, Card(rogue, 3), nullptr, 1, true, true);
    // Placing a card that already sits in a slot moves it: slot 2 is emptied and the occupied
    // count stays at 1.
    rogue->SetCardSlot(4, Card(rogue, 3), nullptr, 1, true, true);
    EXPECT_FALSE(rogue->m_CardSlots[2]) << "a card sits in one slot";
    EXPECT_EQ(rogue->FindCardSlot(Card(rogue, 3)), 4);
    EXPECT_EQ(Card(rogue, 3)->GetSlot(), 4);
    EXPECT_EQ(rogue->m_OccupiedSlots, 1);
    // Counts out of range are ignored, not clamped: both 2 and 11 leave the three open slots as
    // they were.
    for (u8 count : {2, 11}) {
        rogue->SetCardSlots(count);
        EXPECT_EQ(rogue->m_OpenCardSlots, 3);
    }
    rogue->SetCardSlots(5);
    EXPECT_EQ(rogue->m_OpenCardSlots, 5);
    EXPECT_EQ(rogue->GetGossipState(9), 1);

    EXPECT_EQ(rogue->SelectAttackCard(true), nullptr) << "no special arrows loaded";
    EXPECT_EQ(rogue->m_AttackChoice, 6);
    // Loaded arrows are not enough; the matching card must also be in the bar, so the selection
    // still finds nothing.
    for (u8& count : rogue->m_AttackChoiceEnabled) count = 5;
    EXPECT_EQ(rogue->SelectAttackCard(true), nullptr) << "no special arrows in the bar";
    // The attack choice is an index in this order: 0 is card 16, 1 is card 21, 2 is card 26 and 3
    // is card 29.
    const u32 arrowCards[4] = {16, 21, 26, 29};
    for (s32 i = 0; i < 4; ++i) rogue->SetCardSlot(i, Card(rogue, arrowCards[i]), nullptr, 1.0f, true, true);
    EXPECT_EQ(rogue->SelectAttackCard(true), Card(rogue, 16));
    EXPECT_EQ(rogue->m_AttackChoice, 0);
    Card(rogue, 16)->m_BossBlocked = true;
    rogue->NextAttackCard();
    EXPECT_EQ(rogue->m_AttackChoice, 1) << "card 21";
    rogue->PrevAttackCard();
    EXPECT_EQ(rogue->m_AttackChoice, 3) << "wrapping past the blocked card 16 to card 29";
    // With no usable card left, the search has to end after one round and keep the old choice.
    for (u32 id : {21u, 26u, 29u}) Card(rogue, id)->m_BossBlocked = true;
    rogue->NextAttackCard();
    EXPECT_EQ(rogue->m_AttackChoice, 3) << "all four disabled: the choice stays";
    // Empties the arrow slots, which leaves card 3 in slot 4 as the one card that can be drawn, so
    // the random pick has a known result.
    for (s32 i = 0; i < 4; ++i) rogue->SetCardSlot(i, nullptr, nullptr, 1.0f, true, true);
    // Dungeon events tilt a hand card whose slot is free of it.
    rogue->m_BlockedSlots = 0;
    EXPECT_EQ(rogue->DisableRandomSlotCard(), Card(rogue, 3));
    // Slot 4 is bit 5, as the mask's bits start one above the slot number.
    EXPECT_EQ(rogue->m_BlockedSlots, 1 << 5);
    EXPECT_EQ(rogue->DisableRandomSlotCard(), nullptr) << "the only hand card is tilted already";
    // Identifying costs nothing without anything to identify.
    EXPECT_EQ(rogue->GetIdentifyCost(), 0);
    rogue->m_Level = 20;
    Card(rogue, 5)->CreateRandomVariant(0, 2, Vek::GetRandomEngine());
    Card(rogue, 5)->CreateRandomVariant(1, 1, Vek::GetRandomEngine());
    rogue->RefreshUnidentifiedCounts();
    EXPECT_EQ(rogue->m_UnidentifiedCounts[0], 1);
    EXPECT_EQ(rogue->GetIdentifyCost(), 20);

    KryCharacter* warrior = AddCharacter(1);
    // A value set by hand, to show that the call leaves it alone.
    warrior->m_AttackChoice = 4;
    warrior->NextAttackCard();
    EXPECT_EQ(warrior->m_AttackChoice, 4) << "a warrior has no attack choice";
}

TEST_F(CardCollectionTest, VariantGrantsAndTheOldCard) {
    KryCharacter* hero = AddCharacter(1);
    hero->m_Level = 50;
    // Cards 3, 4 and 5 may take a legend once they are found.
    EXPECT_EQ(hero->GrantLegend(Vek::GetRandomEngine()), nullptr) << "no card found yet";
    for (u32 id : {3u, 4u, 5u}) Card(hero, id)->CreateRandomVariant(0, 2, Vek::GetRandomEngine());
    // A fixed seed makes the grants fall in the same order on every run.
    Vek::RandomEngine rng(7);
    // The first legendary variant never goes to card 4.
    Vek::Object* first = hero->GrantLegend(rng);
    ASSERT_TRUE(first);
    EXPECT_EQ(Card(hero, 4)->GetVariantCount(), 1u);
    EXPECT_EQ(hero->GetGossipState(8), 1);
    // Each card takes one legend, so three found cards allow three grants and the fourth returns
    // null. Whatever the order, all three cards then hold a normal variant at index 0 and the
    // legend at index 1.
    ASSERT_TRUE(hero->GrantLegend(rng));
    ASSERT_TRUE(hero->GrantLegend(rng)) << "now card 4 may take one";
    EXPECT_EQ(hero->GrantLegend(rng), nullptr) << "every legend is taken";
    for (u32 id : {3u, 4u, 5u}) {
        ASSERT_EQ(Card(hero, id)->GetVariantCount(), 2u) << id;
        KryCardVariant* legend = Card(hero, id)->VariantAt(1);
        EXPECT_EQ(legend->m_Rarity, 2);
        EXPECT_EQ(legend->m_State, 1) << "found, not identified";
        // Card 3 has legend 38, card 4 has 39 and card 5 has 40.
        EXPECT_EQ(legend->GetLegendId(), s32(35 + id));
    }

    // The old card 57 gives way to card 79.
    for (u32 id : {57u, 79u}) Card(hero, id)->Reset();
    Card(hero, 57)->CreateRandomVariant(0, 3, Vek::GetRandomEngine());
    Card(hero, 57)->CreateRandomVariant(1, 2, Vek::GetRandomEngine());
    hero->SetCardSlot(6, Card(hero, 57), nullptr, 1, true, true);
    // Moves the variants and the slot to card 79 and takes card 57 out of the collection, so
    // looking it up gives null from here on.
    hero->MigrateLegacyCard();
    EXPECT_EQ(hero->GetCardById(57), nullptr);
    EXPECT_EQ(hero->FindCardSlot(Card(hero, 79)), 6);
    ASSERT_EQ(Card(hero, 79)->GetVariantCount(), 2u);
    EXPECT_EQ(Card(hero, 79)->GetVariantInfo(0).m_Level, 3) << "the normal level of the old card";
    EXPECT_EQ(Card(hero, 79)->GetVariantInfo(u32(Card(hero, 79)->GetCurrentVariantIndex())).m_Kind, 1)
        << "the magic variant moved over and is current";
}

}  // namespace
