// The card classes, their rows of the cards table, their variants and their
// records in the character's file.

#include "engine/core/files/basic_serializator.h"
#include "engine/core/files/vector_file.h"
#include "engine/core/object/property.h"
#include "engine/core/resources/data_matrix.h"
#include "engine/core/root/random.h"
#include "game/cards/classes/kry_spell_object_cards.h"
#include "game/cards/kry_card.h"
#include "tests/game/cards/card_fixture.h"
#include "tests/support/record_serializator.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

namespace KryTest {
namespace {

// The record of one object alone, with a current-variant reference of four zero bytes.
class CardRecord : public VekTest::RecordSerializator {
public:
    explicit CardRecord(bool loading) : RecordSerializator(loading) {}
    u32 WriteU32(Vek::Object*) override {
        // The object passed in is ignored: whatever the card refers to, the record gets the same
        // four zero bytes, so its content doesn't depend on other objects.
        const u32 zero = 0;
        return u32(m_File->Write(&zero, 4));
    }
    // Reads the four bytes that WriteU32 writes. For a zero reference it answers false and leaves
    // the slot null. The records below carry such a zero and still load, so false here means "no
    // object", not a broken record.
    bool SerializeObjectPointer(void** slot, const Vek::Class*) override {
        u32 ref = 0;
        *slot = nullptr;
        return m_File->Read(&ref, 4) == 4 && ref != 0;
    }
};

// Builds a record by hand, one value after another. The type of the argument sets the width, so
// the casts at the calls matter: Put(u8(5)) adds one byte, Put(5) would add four and shift all
// that follows.
struct Bytes {
    std::string m_Data;
    template <class T>
    Bytes& Put(T v) {
        // Copied through memcpy, so the bytes are in the machine's own order, with no padding
        // between values.
        char raw[sizeof(T)];
        std::memcpy(raw, &v, sizeof(T));
        m_Data.append(raw, sizeof(T));
        return *this;
    }
};

// True only if the object accepts the record and has read exactly to its end. A reader that skips
// a field, or takes one that its version lacks, leaves the position off the size and fails here
// too.
bool LoadRecord(Vek::Object* obj, const std::string& bytes) {
    CardRecord ser(true);
    ser.m_File->m_Data.assign(bytes.begin(), bytes.end());
    return obj->Serialize(&ser) && ser.m_File->m_Position == s32(bytes.size());
}

// A whole card tree written and read back through an object file.
std::string Tree(Vek::Object* root) {
    Vek::RefPtr<Vek::VectorFile> out(Vek::VectorFile::Create());
    Vek::BasicSerializator ser(out.Get(), false);
    // An EXPECT, since the ASSERT macros return without a value and can't be used in a function
    // that returns a string.
    EXPECT_TRUE(ser.SaveHierarchy(root));
    return std::string(out->m_Data.begin(), out->m_Data.end());
}

// Reads the bytes of Tree() into new objects. The caller gets the object and the error flag apart,
// because a load may give an object and still have met errors.
Vek::RefPtr<Vek::Object> ReadTree(const std::string& bytes, bool& errors) {
    Vek::RefPtr<Vek::VectorFile> in(Vek::VectorFile::Create());
    in->m_Data.assign(bytes.begin(), bytes.end());
    Vek::BasicSerializator ser(in.Get(), false);
    Vek::RefPtr<Vek::Object> obj(ser.LoadHierarchy(nullptr, false, true));
    // Asked after LoadHierarchy, since the flag tells about the load that has just run.
    errors = ser.HadLoadErrors();
    return obj;
}

// The card written as a tree and read back; null unless it comes back without errors.
template <class T>
Vek::RefPtr<T> ThroughTree(T* card) {
    // Starts as true, so that a copy counts as good only once ReadTree has reported a load without
    // errors.
    bool errors = true;
    Vek::RefPtr<Vek::Object> copy = ReadTree(Tree(card), errors);
    return errors ? Vek::RefPtr<T>() : Vek::RefPtr<T>(Vek::VekCast<T>(copy.Get()));
}

using CardDataTest = CardTest;

TEST(CardClasses, TheBaseClassesRegisterWithTheirFactories) {
    VekTest::ExpectClassesRegistered({
        {"KryCard", {"Object", "IKryCard"}, true},
        {"KryArtifactCard", {"KryCard"}, false},
        {"KryEOTArtifactCard", {"KryArtifactCard"}, false},
        {"KryBookOfElementCard", {"KryArtifactCard"}, true},
        {"KryUsableCard", {"KryCard"}, true},
        {"KryItemCard", {"KryUsableCard"}, false},
        {"KryPotionCard", {"KryItemCard"}, false},
        {"KrySpellCard", {"KryUsableCard"}, false},
        {"KryCardVariant", {"Object"}, false},
        {"KryCardBaseParam", {"Object"}, true},
        {"KryCardMagicParam", {"KryCardBaseParam"}, false},
        {"KryCardUniversalParam", {"KryCardBaseParam"}, false},
        {"KryCardParamPortalHaggle", {"KryCardBaseParam"}, false},
        {"KryCardParamRobeArtemis", {"KryCardBaseParam"}, false},
    });
    // The properties, in their order.
    auto names = [](const char* cls) {
        // Collects the display names a class registers. They are compared as whole vectors, so a
        // property added, renamed or moved breaks the test. The expected list for KryItemCard has
        // none of KryCard's names: a class lists only its own properties, not those of its base.
        std::vector<std::string> out;
        for (Vek::ValueProperty* p : Vek::Class::FindClass(cls)->m_ValueProperties.Members())
            out.push_back(p->GetDisplayName().c_str());
        return out;
    };
    EXPECT_EQ(names("KryCard"), (std::vector<std::string>{"ID", "Pre Death Slot ID", "PopeStoleIt", "BossBlocked",
                                                         "Imposed", "Icon Sprite", "Cur. Variant"}));
    EXPECT_EQ(names("KryItemCard"),
              (std::vector<std::string>{"Max Charges", "Charge Cost", "Next Lev Charge Cost", "Drop Chance"}));
    EXPECT_EQ(names("KryCardVariant"), (std::vector<std::string>{"Seen", "State", "Rarity"}));
    EXPECT_EQ(names("KryCardMagicParam"), (std::vector<std::string>{"Type", "Level"}));
}

// Every row of the game's own cards table makes a card of the class its
// "Class" cell names, for the classes that may hold it.
TEST_F(CardDataTest, EveryRowOfTheGamesCardsTableMakesItsClass) {
    // If the file can't be opened the text stays empty, and the row count below stops the test
    // before any card is made.
    std::ifstream file(std::string(VEK_CONTENT_DIR) + "/kry_demo/data/kryvane_cards.csv");
    std::stringstream text;
    text << file.rdbuf();
    UseTable(&KryvaneGame::m_CardsTable, text.str());
    Vek::DataMatrix* cards = m_Game->m_CardsTable.Get();
    // The count includes the heading row, so more than 80 rows means at least 80 cards.
    ASSERT_GT(cards->GetRowCount(), 80);
    const s32 classCol = cards->GetCol("Class"), klasa = cards->GetCol("Klasa");
    u32 made = 0;
    for (u8 heroClass = 0; heroClass < 3; ++heroClass) {
        Vek::RefPtr<KryCharacter> hero(new KryCharacter("hero", heroClass));
        m_Game->InsertObject(hero.Get());
        // Row 0 holds the headings, so card ids run one behind the rows: row 1 is card 0, row 20
        // is card 19. The table has to list its ids without gaps for this to hold.
        for (s32 row = 1; row < cards->GetRowCount(); ++row) {
            const s32 restriction = cards->GetInt(row, klasa);
            // Klasa 0 is open to every hero; otherwise it is the hero's class plus one. A row with
            // Klasa 3 is tried only in the round of heroClass 2 and passed over in the other two.
            if (restriction != 0 && restriction != heroClass + 1) continue;
            IKryCard* card = hero->CreateCard(u32(row - 1));
            // Stops the test on a null card, which the next lines would dereference; the message
            // gives the card id.
            ASSERT_TRUE(card) << row - 1;
            EXPECT_EQ(card->GetCardObject()->GetClass()->GetName(), cards->GetString(row, classCol)) << row - 1;
            EXPECT_EQ(card->GetCardId(), row - 1);
            ++made;
        }
        // Each round takes its hero out of the game again, so the next class starts with its own
        // hero alone.
        m_Game->RemoveObject(hero.Get());
    }
    // Counts cards made, not rows: a row with Klasa 0 adds three, a restricted one adds one. The
    // bound keeps the test from passing when the filter above skips nearly all.
    EXPECT_GE(made, 82u);
}

TEST_F(CardDataTest, ACardIsMadeFromItsRowOrNotAtAll) {
    VekTest::LogCapture log;
    // A card made by name without a row.
    Vek::RefPtr<KrySpellCard> loose(new KrySpellCard("loose"));
    // Without a row the id is 255 and the slot -1, the values that stand for "none".
    EXPECT_EQ(loose->m_Id, 255);
    EXPECT_EQ(loose->m_Slot, -1);
    EXPECT_FALSE(loose->GetCurrentVariant());
    // The row's values.
    auto* fear = Card<KrySpellCard>(19);
    ASSERT_TRUE(fear);
    EXPECT_EQ(fear->m_Req, 7);
    EXPECT_EQ(fear->m_CardSprite, 1019);
    EXPECT_EQ(fear->m_MagicSprite, 1119);
    EXPECT_EQ(fear->m_NeedsTarget, 1);
    EXPECT_EQ(fear->m_CastMover, 0);
    // The arrays count from 0 for level 1: index 1 is the "L2 Coold" cell, 7, and index 2 of the
    // effect is "L3 Effect", 10.
    EXPECT_FLOAT_EQ(fear->m_Cooldown[1], 7.0f);
    EXPECT_FLOAT_EQ(fear->m_Effect[2], 10.0f);
    EXPECT_EQ(fear->m_ManaCost[2], 9);
    // The Heal row leaves its CMSprite cell empty, so the sprite comes from CSpr, 1009. Fear fills
    // both cells and keeps 1119 apart from 1019.
    EXPECT_EQ(Card<KrySpellCard>(9)->m_MagicSprite, 1009) << "no magic sprite: the card's own";
    // An artifact card takes its reserve from the same cost cells that give a spell its mana cost:
    // "L2 Cost" of row 24 is 3.
    EXPECT_EQ(Card<KryArtifactCard>(24)->m_Reserve[1], 3);
    EXPECT_EQ(Card<KryItemCard>(20)->m_Charges, 1);
    // Another class's card, a class that makes no card, a class that is no card.
    const std::string rows = FixtureCardsTable() + "40;KryCard;Abstract;0;1;1;;1;0;0;0;0;0;0;1;1;1;0;0;0;0;0;0;0;;;;\r\n" +
                             "41;KryCardVariant;Odd;0;1;1;;1;0;0;0;0;0;0;1;1;1;0;0;0;0;0;0;0;;;;\r\n" +
                             "42;KrySpellCard;Mage;3;1;1;;1;0;0;0;0;0;0;1;1;1;0;0;0;0;0;0;0;;;;\r\n" +
                             "43;KryNoSuchCard;Nothing;0;1;1;;1;0;0;0;0;0;0;1;1;1;0;0;0;0;0;0;0;;;;\r\n";
    UseTable(&KryvaneGame::m_CardsTable, rows);
    log.Clear();
    EXPECT_FALSE(m_Hero->CreateCard(40));
    EXPECT_TRUE(log.Contains("Failed to create card: Abstract"));
    EXPECT_FALSE(m_Hero->CreateCard(41));
    EXPECT_TRUE(log.Contains("Failed to create card: Odd"));
    // Emptied again so that the check for no lines at all covers just the two calls that follow.
    log.Clear();
    // The fixture's hero has class 0, which takes Klasa 0 and 1; this row has 3.
    EXPECT_FALSE(m_Hero->CreateCard(42)) << "a mage's card";
    EXPECT_FALSE(m_Hero->CreateCard(43));
    EXPECT_TRUE(log.Lines().empty()) << "a class restriction or a missing class says nothing";
}

TEST_F(CardDataTest, TheCurrentVariantFollowsTheVariantsGroup) {
    auto* card = Card<KrySpellCard>(9);
    card->Reset();
    KryCardVariant* first = Variant(0, 2, {});
    // State is the card level plus one: 1 is level 0, still unidentified, 2 to 4 are levels 1 to
    // 3, and 0 means the variant isn't held.
    KryCardVariant* unidentified = Variant(1, 1, {24});
    KryCardVariant* third = Variant(1, 3, {29});
    card->InsertObject(first, VEK_GROUP_DEFAULT, 1);
    card->InsertObject(unidentified, VEK_GROUP_DEFAULT, 1);
    card->InsertObject(third, VEK_GROUP_DEFAULT, 1);
    EXPECT_EQ(card->GetCurrentVariant(), first) << "a second variant leaves the current one";
    card->RemoveObject(first);
    // The unidentified variant comes earlier in the group but is passed over, as its state is 1.
    EXPECT_EQ(card->GetCurrentVariant(), third) << "the first left above level 0";
    card->RemoveObject(third);
    // The unidentified variant is still in the group, yet it can't become the current one, so
    // there is none.
    EXPECT_EQ(card->GetCurrentVariant(), nullptr);
    // Level changes: a drop advances the level; State 0 drops the variant.
    card->Reset();
    // The card has no variant after Reset(), so the first advance has to make the common one, at
    // state 2. Two more take it to 3 and 4, and the fourth is refused.
    EXPECT_TRUE(card->AdvanceLevel());
    EXPECT_EQ(card->GetVariantState(nullptr), 2) << "found";
    EXPECT_TRUE(card->AdvanceLevel());
    EXPECT_TRUE(card->AdvanceLevel());
    EXPECT_EQ(card->GetVariantState(nullptr), 4);
    EXPECT_FALSE(card->AdvanceLevel()) << "level 3 is the last";
    KryCardVariant* magic = Variant(1, 2, {29});
    card->InsertObject(magic, VEK_GROUP_DEFAULT, 1);
    card->SetCurrentVariant(magic);
    // A null variant means the current one, here the magic one. State 0 takes it out of the card,
    // which leaves one variant, and the common one becomes current with its own state, 4.
    card->SetVariantState(0, nullptr);
    EXPECT_EQ(card->GetVariantCount(), 1u);
    EXPECT_EQ(card->GetRarity(nullptr), 0) << "a dropped magic variant gives way to the common one";
    EXPECT_EQ(card->GetVariantState(nullptr), 4);
    // The glow of an active card.
    card->m_ActiveFraction = 0.5f;
    EXPECT_EQ(card->GetActiveGlow(), Vek::Color(255, 230, 62, 255));
    card->m_ActiveFraction = 0.1f;
    // With a tenth of the phase left the colour is seven tenths of the way from yellow to red; at
    // half it is still plain yellow, and at zero it is black.
    EXPECT_EQ(card->GetActiveGlow(), Vek::Color(255, 230, 62, 255).Lerp(Vek::Color(255, 0, 0, 255), 0.7f));
    card->m_ActiveFraction = 0;
    EXPECT_EQ(card->GetActiveGlow(), Vek::Color(0, 0, 0, 255));
}

TEST_F(CardDataTest, TheWholeCollectionSavesAndLoadsBackByteForByte) {
    // Cards of each base class with variants, parameters of every class and their fields set.
    auto* item = Found<KryItemCard>(20, 3, 0);
    item->SetCharges(6);
    item->m_RechargeFraction = 0.25f;
    // The two magic kinds and the universal parameter match row 35 of the fixture's legends table,
    // whose Params cell is "3,7".
    KryCardVariant* legend = Variant(2, 1, {3, 7});
    legend->InsertObject(new KryCardUniversalParam("KryCardUniversalParam_35", 35), VEK_GROUP_DEFAULT, 0);
    item->InsertObject(legend, VEK_GROUP_DEFAULT, 1);
    item->SetVariantSeen(true, legend);
    auto* spell = Found<KrySpellCard>(19, 2, 1);
    spell->m_ActiveFraction = 0.5f;
    spell->m_PopeStoleIt = true;
    KryCardVariant* robe = Variant(2, 4, {});
    auto* pulse = new KryCardParamRobeArtemis("robe");
    pulse->m_Phase = 0.75f;
    robe->InsertObject(pulse, VEK_GROUP_DEFAULT, 1);
    robe->InsertObject(new KryCardParamPortalHaggle("haggle"), VEK_GROUP_DEFAULT, 1);
    spell->InsertObject(robe, VEK_GROUP_DEFAULT, 1);
    // Makes a variant other than the first current, so the index compared below isn't just the
    // default.
    spell->SetCurrentVariant(robe);
    auto* ring = Found<KryEOTArtifactCard>(6, 4);
    ring->m_PreDeathSlot = 3;
    ring->m_Imposed = true;
    // Unlike the 5 in the card's row, so a copy that took Req from the table instead of the record
    // would show.
    ring->m_Req = 12;

    for (KryCard* card : std::vector<KryCard*>{item, spell, ring}) {
        SCOPED_TRACE(card->m_Id);
        const std::string bytes = Tree(card);
        bool errors = true;
        Vek::RefPtr<Vek::Object> copy = ReadTree(bytes, errors);
        auto* back = Vek::VekCast<KryCard>(copy.Get());
        ASSERT_TRUE(back);
        EXPECT_FALSE(errors);
        // Writing the copy again must give the same bytes. That catches a field that is written
        // but lost on reading; the comparisons below catch one that is never written, which the
        // bytes alone can't show.
        EXPECT_EQ(Tree(back), bytes);
        EXPECT_EQ(back->GetVariantCount(), card->GetVariantCount());
        // Compared by index, because the copy has variant objects of its own and the pointers
        // always differ.
        EXPECT_EQ(back->GetCurrentVariantIndex(), card->GetCurrentVariantIndex());
        EXPECT_EQ(back->m_Req, card->m_Req);
        EXPECT_EQ(back->m_PreDeathSlot, card->m_PreDeathSlot);
        EXPECT_EQ(back->m_Imposed, card->m_Imposed);
        EXPECT_EQ(back->m_PopeStoleIt, card->m_PopeStoleIt);
        EXPECT_FLOAT_EQ(back->GetRechargeFraction(), card->GetRechargeFraction());
        EXPECT_FLOAT_EQ(back->GetActiveFraction(), card->GetActiveFraction());
        EXPECT_EQ(back->GetCharges(), card->GetCharges());
        for (u32 i = 0; i < card->GetVariantCount(); ++i) {
            const KryCardVariant* a = card->VariantAt(i);
            const KryCardVariant* b = back->VariantAt(i);
            EXPECT_EQ(b->m_State, a->m_State);
            EXPECT_EQ(b->m_Rarity, a->m_Rarity);
            EXPECT_EQ(b->m_Seen, a->m_Seen);
            // Must hold before the loop below indexes both lists by the same number.
            ASSERT_EQ(b->Params().size(), a->Params().size());
            for (size_t p = 0; p < a->Params().size(); ++p) {
                EXPECT_EQ(b->Params()[p]->GetClass(), a->Params()[p]->GetClass());
                EXPECT_EQ(b->Params()[p]->m_Kind, a->Params()[p]->m_Kind);
            }
        }
    }
    // The whole collection through the slot's "cards.dat" of the save area is
    // the character's own test (the card collection tests of the game root).
}

// The robe's record holds its regeneration and the orbs it wants after the
// card's fields; what a record brings is kept within what a robe holds.
TEST_F(CardDataTest, TheMagicRobeKeepsItsRegenerationInItsRecord) {
    Vek::RefPtr<KryMagicRobeCard> robe(new KryMagicRobeCard("robe"));
    struct Case {
        f32 m_Fraction;
        u8 m_Wanted;
        f32 m_ReadFraction;
        u8 m_ReadWanted;
    };
    // One pair within range comes back unchanged. The second is above both limits and comes back
    // as 1.0 and 24. NaN has a case of its own, since it compares false with any bound and can
    // slip through a plain range check; it reads as 0.
    for (const Case& c : {Case{0.25f, 3, 0.25f, 3}, Case{7.0f, 200, 1.0f, 24}, Case{NAN, 0, 0.0f, 0}}) {
        SCOPED_TRACE(c.m_Fraction);
        robe->m_RechargeTimer = c.m_Fraction;
        robe->m_LiveOrbs = c.m_Wanted;
        Vek::RefPtr<KryMagicRobeCard> back = ThroughTree(robe.Get());
        ASSERT_TRUE(back);
        EXPECT_FLOAT_EQ(back->GetRechargeFraction(), c.m_ReadFraction);
        EXPECT_EQ(back->m_LiveOrbs, c.m_ReadWanted);
    }
}

// The mana shield card keeps the orbs its shield holds, so that a game
// saved while it runs raises the shield again; a card whose phase is over
// holds none.
TEST_F(CardDataTest, TheManaShieldKeepsItsOrbsWhileItsPhaseRuns) {
    Vek::RefPtr<KryManaShieldCard> card(new KryManaShieldCard("shield"));
    struct Case {
        f32 m_Active;
        s8 m_Orbs, m_Read;
    };
    // Three orbs come back while the phase runs and none once it is 0. The count is held between 0
    // and 100: 120 still fits an s8 and reads as 100, -4 reads as 0.
    for (const Case& c : {Case{0.5f, 3, 3}, Case{0.0f, 3, 0}, Case{0.5f, 120, 100}, Case{0.5f, -4, 0}}) {
        // The cast makes the trace print a number; an s8 would be printed as a character.
        SCOPED_TRACE(testing::Message() << c.m_Active << " " << int(c.m_Orbs));
        card->m_ActiveFraction = c.m_Active;
        card->SetOrbs(c.m_Orbs);
        Vek::RefPtr<KryManaShieldCard> back = ThroughTree(card.Get());
        ASSERT_TRUE(back);
        EXPECT_EQ(back->GetOrbs(), c.m_Read);
    }
}

TEST_F(CardDataTest, RecordsFromOutsideAreCheckedBeforeUse) {
    VekTest::LogCapture log;
    // The card's own block: version, current variant, Req (7), retired level and
    // flag, stolen, Req, death slot, imposed (3+), recharge, active (6+), charges.
    auto block = [](u8 version, u8 retired, u8 deathSlot) {
        Bytes b;
        b.Put(version).Put(u32(0));
        // Version 7 carries Req twice, and the two differ here, 20 and then 9, so the check for 9
        // shows which of them the card keeps.
        if (version >= 7) b.Put(u8(20));
        b.Put(retired).Put(u8(0)).Put(u8(0)).Put(u8(9)).Put(deathSlot);
        // The length follows the version: 15 bytes for version 2, 16 for version 4, 21 for version
        // 7. LoadRecord wants each byte read, so a field taken at the wrong version fails even if
        // its value looks right.
        if (version >= 3) b.Put(u8(1));
        b.Put(0.5f);
        if (version >= 6) b.Put(0.25f);
        b.Put(u8(5));
        return b.m_Data;
    };
    struct Case {
        const char* m_Name;
        u8 m_Version, m_Retired, m_DeathSlot;
        bool m_Loads;
        u32 m_Variants;
        u8 m_State;
        s8 m_Slot;
    };
    // Versions 1 to 7 are the accepted range, with 0 and 8 just outside it. A retired level makes
    // a variant in version 4 but not in version 5. Slot 255 and a slot past the bar both read as
    // -1, while 2 is kept.
    const Case cases[] = {
        {"version 7: the second Req stays", 7, 0, 255, true, 0, 0, -1},
        {"version 4, retired at level 1", 4, 1, 255, true, 1, 2, -1},
        {"version 4, retired at level 3", 4, 3, 2, true, 1, 3, 2},
        {"version 5 passes a retired level over", 5, 3, 255, true, 0, 0, -1},
        {"version 2: no active phase, no imposed mark", 2, 0, 255, true, 0, 0, -1},
        {"a death slot beyond the bar is none", 7, 0, 40, true, 0, 0, -1},
        {"a retired level beyond level 3", 4, 9, 255, false, 0, 0, -1},
        {"version 0", 0, 0, 255, false, 0, 0, -1},
        {"version 8", 8, 0, 255, false, 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Name);
        Vek::RefPtr<KryItemCard> card(new KryItemCard("item"));
        card->Reset();
        EXPECT_EQ(LoadRecord(card.Get(), block(c.m_Version, c.m_Retired, c.m_DeathSlot)), c.m_Loads);
        // A refused record may have filled part of the card, so its fields aren't looked at.
        if (!c.m_Loads) continue;
        EXPECT_EQ(card->m_Req, 9);
        EXPECT_EQ(card->GetVariantCount(), c.m_Variants);
        EXPECT_EQ(card->GetVariantState(nullptr), c.m_State);
        EXPECT_EQ(card->m_PreDeathSlot, c.m_Slot);
        EXPECT_EQ(card->m_Charges, 5);
        EXPECT_FLOAT_EQ(card->m_RechargeFraction, 0.5f);
        // A field that the version lacks gets its resting value: no active phase before version 6,
        // and not imposed before version 3.
        EXPECT_FLOAT_EQ(card->m_ActiveFraction, c.m_Version >= 6 ? 0.25f : 0.0f);
        EXPECT_EQ(card->m_Imposed, c.m_Version >= 3);
    }
    // A variant's block: version, seen, state, rarity; a parameter's: two
    // versions and the kind (the robe's phase after them).
    auto variant = [](u8 version, u8 state, u8 rarity) {
        return Bytes().Put(version).Put(u8(1)).Put(state).Put(rarity).m_Data;
    };
    // One object takes all four records in turn. State 4 and rarity 2 are the highest accepted,
    // and each refused record is wrong in one byte only.
    Vek::RefPtr<KryCardVariant> v(new KryCardVariant());
    EXPECT_TRUE(LoadRecord(v.Get(), variant(1, 4, 2)));
    EXPECT_EQ(v->m_State, 4);
    EXPECT_FALSE(LoadRecord(v.Get(), variant(2, 2, 0))) << "version 2";
    EXPECT_FALSE(LoadRecord(v.Get(), variant(1, 5, 0))) << "no card level 4";
    EXPECT_FALSE(LoadRecord(v.Get(), variant(1, 2, 3))) << "no rarity 3";
    auto param = [](u8 own, u8 base, s32 kind) { return Bytes().Put(own).Put(base).Put(kind).m_Data; };
    Vek::RefPtr<KryCardMagicParam> p(new KryCardMagicParam());
    EXPECT_TRUE(LoadRecord(p.Get(), param(1, 1, 23)));
    EXPECT_EQ(p->m_Kind, 23);
    // The parameter's class and its base class each check a version of their own, so each is made
    // wrong once while the other stays right.
    EXPECT_FALSE(LoadRecord(p.Get(), param(2, 1, 23)));
    EXPECT_FALSE(LoadRecord(p.Get(), param(1, 0, 23)));
    Vek::RefPtr<KryCardParamRobeArtemis> robe(new KryCardParamRobeArtemis());
    EXPECT_TRUE(LoadRecord(robe.Get(), Bytes().Put(u8(1)).Put(u8(1)).Put(s32(60)).Put(1.5f).m_Data));
    EXPECT_FLOAT_EQ(robe->m_Phase, 1.5f);
    // The NaN doesn't make the record fail: it loads, and the phase is set to -2 instead.
    EXPECT_TRUE(LoadRecord(robe.Get(), Bytes().Put(u8(1)).Put(u8(1)).Put(s32(60)).Put(std::nanf("")).m_Data));
    EXPECT_FLOAT_EQ(robe->m_Phase, -2.0f) << "a phase that is no number rests";
    // The same record without its last four bytes, so the read of the phase runs past the end.
    EXPECT_FALSE(LoadRecord(robe.Get(), Bytes().Put(u8(1)).Put(u8(1)).Put(s32(60)).m_Data)) << "cut short";
}

}  // namespace
}  // namespace KryTest
