// "char.vek": the character's record of version 26 and the older versions.

#include "engine/core/files/basic_serializator.h"
#include "engine/core/files/vector_file.h"
#include "engine/core/object/property.h"
#include "engine/core/root/random.h"
#include "game/app/character/kry_card_interface.h"
#include "game/app/levels/kry_flexi_game.h"
#include "tests/game/app/character_fixture.h"
#include "tests/game/app/record_writer.h"

#include <gtest/gtest.h>

namespace {

using KryTest::ReadBytes;
using VekTest::LogCapture;

// Gives the tests a character whose fields mostly differ from a fresh one, so that a field lost or
// shifted in the record shows up in the comparison of the saved bytes.
struct CharacterFileTest : KryTest::CharacterTest {
    // A character with something in every field of its record.
    KryCharacter* RichCharacter(u8 slot) {
        KryCharacter* c = AddCharacter(slot, "Thora");
        c->m_StateFlags[1] = true;
        c->m_StateFlags[3] = true;
        c->m_ModeFlag = 0;
        c->m_Difficulty = 2;
        // 5000 lies between T(10) = 4500 and T(11) = 5500, so this makes level 10. A level gained
        // refills the hit points, so the call has to come before m_HitPoints is set to 9 below.
        c->SetExp(5000);
        c->m_BonusExp = 77;
        c->m_FreeplayLevel = 2;
        c->m_OpenCardSlots = 5;
        c->m_LevelState = 3;
        c->m_Gold = 1234;
        c->m_CollectedAdjGold = 2000;
        c->m_CollectedTotalGold = 3000;
        c->m_CorpseGold = 11;
        c->m_ChargeGold = 12;
        c->m_DropCounterB = 13;
        c->m_OneCoinPickups = 14;
        c->m_DropCounterA = 15;
        c->m_HitPoints = 9;
        c->m_Mana = 3;
        c->m_GoldenKeys = 4;
        c->m_CollectedGoldenKeys = 6;
        c->m_BoughtGoldenKeys = 2;
        c->m_Stars = 8;
        c->m_RageChargesBought = 3;
        for (u32 i = 0; i < 5; ++i) c->m_HealerCounters[i] = 100 + i;
        c->m_HealerFlags[1] = true;
        c->m_CutsceneFlag = c->m_SarcophagusFlag = true;
        c->m_PoisonTimer = 2.5f;
        c->SetGossipState(3, 2);
        c->SetGossipState(20, 1);
        c->SetGossipState(32, 2);
        c->m_KillCounts = {{101, 12}, {201, 3}};
        c->m_AttackChoiceEnabled[2] = 9;
        c->m_AttackChoice = 2;
        c->m_UpgradeCounters[4] = 7;
        c->m_CauldronFlag = true;
        c->m_CauldronLifePoints = 2;
        c->m_CauldronManaPoints = 1;
        c->m_DiscoveredCards = 5;
        c->m_CauldronDrops = 4;
        c->m_CauldronDraws = 3;
        c->m_CauldronGoldPaid = 90;
        c->m_FlyingDropCounter = 2;
        c->m_CauldronPrizes = 1;
        c->m_CauldronConfirm = true;
        // The empty list between two filled ones shows whether each inner list keeps its own
        // boundaries.
        c->m_LevelPrizes = {{1, 2, 3}, {}, {130}};
        c->m_ExpScrolls[3] = 7.5f;
        // Negative, so the sign has to survive the record too.
        c->m_RemainingGameExp = -20;
        c->m_HeartExpValue = 1.25f;
        c->m_FiveFlags[4] = true;
        c->m_Deaths = 3;
        c->m_DiedInThisGame = true;
        c->m_DeathsSinceTombstone = 1;
        c->m_Statistics[13] = 99;
        c->m_HeartsCrushed[KryCharacter::kHeartsPoisoned] = 31;
        c->m_LargestHitDealt = 6;
        c->m_Fountains = 4;
        c->m_CauldronPrizesLost = 2;
        c->m_PlaySpeedFactors[2] = 0.75f;
        c->m_BurnTimer = 0.5f;
        c->m_PoisonBottleTime = 1.5f;
        c->m_DivineShieldTime = 2.0f;
        c->m_DivineShieldLength = 4.0f;
        c->m_SeedValue = 4321;
        c->m_CreationDate = LumDateTime{2024, 2, 29, 23, 59, 58};
        c->m_StayAliveCounter = 6;
        c->m_CounterE = 123456;
        c->m_NoticeFlags[0] = c->m_NoticeFlags[3] = true;
        c->m_DiceLevel = 2;
        c->m_Generators = {5, 6, 7};
        c->m_RunicLevel2Counter = 4;
        c->m_RunicLevel3Counter = 5;
        c->AddUnlockedAchievement(43, 2);
        c->m_SequenceFlags[1] = true;
        c->m_OptionFlags[0] = true;
        c->m_OptionFlags[4] = c->m_OptionFlags[5] = true;
        KryFlexiGame* game = c->GetOpenGame();
        std::vector<KryFlexiLevel*> levels = game->GetLevels();
        // levels[1] is used from here on, so the first game must have at least two levels.
        EXPECT_GE(levels.size(), 2u);
        // The reset comes before the writes through m_Alloc, so that it cannot clear what they
        // set.
        levels[1]->ResetAllocation(true);
        levels[1]->m_Alloc->m_Gold = 500;
        levels[1]->m_Alloc->m_MagicCards = 2;
        // The total of 3 is the sum of the two records, 2 + 1. One record names a variant and the
        // other has an empty name, so both forms are written.
        levels[1]->m_Alloc->m_Monsters[101] = {3, nullptr, {{101, 2, "elite"}, {102, 1, ""}}};
        // A negative entry is a boss already killed: MonsterKilledNotify negates the entry it
        // matches.
        levels[1]->m_Alloc->m_BossEntries = {4, -2};
        levels[1]->m_SpecialSarcophagus = true;
        // Portal and corpse point at different levels of one game, so the loader has to restore
        // two separate references into the same set of objects.
        c->SetPortalLevel(levels[1]);
        c->SetCorpseLevel(levels[0]);
        // The variant is drawn at random, so its content differs between runs. The tests look only
        // at its level, 3, and at whether its bytes survive a round trip.
        c->GetCard(2)->CreateRandomVariant(0, 3, Vek::GetRandomEngine());
        c->SetCardSlot(1, c->GetCard(2), nullptr, 1, true, true);
        c->m_BlockedSlots = 0x4;
        c->m_SlotCooldowns[7] = 1.5f;
        return c;
    }
};

TEST(CharacterClasses, Register) {
    VekTest::ExpectClassesRegistered({
        {"KryCharacter", {"Object"}, false},
        {"KryFlexiGame", {"Object"}, false},
        {"KryFlexiLevel", {"Object"}, false},
    });
    // The editor's table, in its order.
    std::vector<VekString> names;
    for (auto* p : KryCharacter::StaticGetClass()->m_ValueProperties.Members()) names.push_back(p->GetDisplayName());
    // A property added to or taken from the class changes this count, and the first and last names
    // pin both ends of the table.
    ASSERT_EQ(names.size(), 37u);
    EXPECT_EQ(names.front(), "Type");
    EXPECT_EQ(names.back(), "Save Slot #");
}

TEST_F(CharacterFileTest, SavedCharactersReadBackByteForByte) {
    KryCharacter* hero = RichCharacter(4);
    ASSERT_TRUE(hero->Save());
    // Both files are read into memory now, because saving the loaded character later writes over
    // the same files of slot 4.
    const std::string first = ReadBytes(SlotFile(4, "char.vek"));
    const std::string cards = ReadBytes(SlotFile(4, "cards.dat"));
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(cards.empty());
    EXPECT_EQ(first.substr(0, 4), std::string("vEk\x01", 4));

    Vek::RefPtr<KryCharacter> loaded(m_Game->LoadCreateCharacters(4));
    // The load hands over one reference and the RefPtr adds its own. Releasing the first leaves
    // the RefPtr as the owner.
    loaded->Release();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetName(), "Thora");
    EXPECT_EQ(loaded->m_Level, hero->m_Level);
    EXPECT_EQ(loaded->m_Difficulty, 2);
    EXPECT_EQ(loaded->m_ModeFlag, 0);
    EXPECT_EQ(loaded->m_Gold, 1234u);
    EXPECT_EQ(loaded->GetGossipState(3), 2);
    EXPECT_EQ(loaded->m_CreationDate.m_Year, 2024);
    ASSERT_TRUE(loaded->GetOpenGame());
    EXPECT_EQ(loaded->GetOpenGame()->GetName(), hero->GetOpenGame()->GetName());
    ASSERT_TRUE(loaded->GetPortalLevel() && loaded->GetCorpseLevel());
    EXPECT_EQ(loaded->GetPortalLevel()->GetGame(), loaded->GetOpenGame());
    EXPECT_NE(loaded->GetPortalLevel(), loaded->GetCorpseLevel()) << "two objects, two identities";
    ASSERT_TRUE(loaded->GetPortalLevel()->m_Alloc);
    EXPECT_EQ(loaded->GetPortalLevel()->m_Alloc->m_Monsters[101].m_Records[0].m_VariantName, "elite");
    EXPECT_EQ(KryCharacter::GetCurrentVariantLevel(loaded->GetCard(2)), 3);
    EXPECT_EQ(loaded->FindCardSlot(loaded->GetCard(2)), 1);
    EXPECT_EQ(loaded->m_HeartsCrushed[KryCharacter::kHeartsPoisoned], 31u);
    EXPECT_EQ(loaded->m_LargestHitDealt, 6u);
    EXPECT_EQ(loaded->m_Fountains, 4);
    EXPECT_EQ(loaded->m_CauldronPrizesLost, 2u);

    // The loaded character writes the same bytes again.
    ASSERT_TRUE(loaded->Save());
    // This covers the fields not compared one by one above: a value dropped or changed while
    // loading would alter the second set of bytes.
    EXPECT_EQ(ReadBytes(SlotFile(4, "char.vek")), first);
    EXPECT_EQ(ReadBytes(SlotFile(4, "cards.dat")), cards);
}

// Loads one set of fields as written by each version from 1 to 26. Before each load the character
// gets values that differ from the expected defaults, so a field that an old record lacks shows
// whether the loader kept it, cleared it or derived it.
TEST_F(CharacterFileTest, EveryOlderVersionReadsWithItsDefaults) {
    KryTest::OldCharacter fields;
    fields.m_Class = 0;
    fields.m_FreeplayLevel = 1;
    // 300 is exactly T(3) = 50 * 3 * 2, so every version must arrive at level 3.
    fields.m_Exp = 300;
    for (u8 version = 1; version <= 26; ++version) {
        SCOPED_TRACE(int(version));
        KryCharacter* hero = AddCharacter(1);
        // Resetting a warrior in AddCharacter sets this flag to 1. It is cleared here so that a 1
        // after the load can come only from the record.
        m_Game->m_ClassFlags[0] = 0;
        hero->m_Difficulty = 1;
        hero->m_ModeFlag = 1;
        // Set to true because versions before 6 must clear it, whereas difficulty and mode keep
        // the values given here when the record lacks them.
        hero->m_CutsceneFlag = true;
        hero->m_HeartsCrushed[0] = hero->m_CardsSpent = 7;
        hero->m_Fountains = -1;
        const std::string record = KryTest::WriteCharacterRecord(version, fields);
        Vek::RefPtr<Vek::VectorFile> file(Vek::VectorFile::Create());
        file->Write(record.data(), u32(record.size()));
        // Writing leaves the position at the end of the file, so it goes back to the start before
        // the serializator reads.
        file->Seek(0, 0);
        Vek::BasicSerializator ser(file.Get(), false);
        // With a character passed in, the record is read into that object and the same pointer
        // comes back.
        ASSERT_EQ(ser.LoadHierarchy(hero, false, false), hero);
        EXPECT_FALSE(ser.HadLoadErrors());
        EXPECT_EQ(hero->m_Level, 3) << "the level follows the experience";
        EXPECT_EQ(hero->m_Difficulty, version >= 15 ? fields.m_Difficulty : 1);
        EXPECT_EQ(hero->m_ModeFlag, version >= 5 ? 0 : 1);
        EXPECT_EQ(hero->m_CutsceneFlag, version >= 6 && fields.m_Cutscene);
        // Before version 7 the flag is derived from the freeplay level, here 1, so it becomes
        // true. From version 7 on the stored false is read.
        EXPECT_EQ(hero->m_NoticeFlags[3], version >= 7 ? false : true) << "freeplay level above 0";
        EXPECT_EQ(hero->m_RunicLevel2Counter, version >= 2 ? 9 : 0);
        EXPECT_EQ(m_Game->m_ClassFlags[0], version <= 2 ? 1 : 0) << "the old class flag";
        EXPECT_EQ(hero->m_HealerCounters[4], version >= 19 ? 5u : 0u);
        EXPECT_EQ(hero->m_OptionFlags[6], version >= 26 ? false : true);
        EXPECT_EQ(hero->m_HeartsCrushed[0] + hero->m_CardsSpent, 0u) << "no run counters before version 28";
        EXPECT_EQ(hero->m_Fountains, 0);
        EXPECT_EQ(hero->m_CreationDate.m_Year, version >= 18 ? 2020 : 2018);
        // Scroll positions: 50 floats with negatives dropped, bytes, or counted floats.
        if (version <= 15)
            EXPECT_EQ(hero->m_HealthScrolls, (std::vector<f32>{2.5f, 3.5f}));
        else if (version >= 25)
            EXPECT_EQ(hero->m_HealthScrolls, (std::vector<f32>{2.5f, 3.5f}));
        else
            EXPECT_EQ(hero->m_HealthScrolls.size(), 3u) << "rebuilt: (3 - 0) / 2 + 10 + 2 - 10 positions to come";
        EXPECT_NE(hero->m_HealthScrolls.back(), 0.0f);
        // Takes the character out again, so that the next version starts with a fresh one in slot
        // 1.
        m_Game->RemoveObject(hero);
    }
}

// Class 1 is accepted only from version 13 on, so 12 and 13 test both sides of that limit. Version
// 0 lies just below the oldest one that loads.
TEST_F(CharacterFileTest, RecordsThatCannotBeReadAreRefused) {
    KryTest::OldCharacter fields;
    struct Case {
        const char* m_What;
        u8 m_Version;
        u8 m_Class;
        bool m_Loads;
    } cases[] = {{"a rogue before version 13", 12, 1, false},
                 {"a rogue of version 13", 13, 1, true},
                 {"version 0", 0, 0, false},
                 {"version 28", 28, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_What);
        fields.m_Class = c.m_Class;
        const std::string record = KryTest::WriteCharacterRecord(c.m_Version, fields);
        Vek::RefPtr<Vek::VectorFile> file(Vek::VectorFile::Create());
        file->Write(record.data(), u32(record.size()));
        file->Seek(0, 0);
        Vek::BasicSerializator ser(file.Get(), false);
        LogCapture log;
        // Without a target object the loader creates the character itself, so a refused record
        // shows as a null result.
        Vek::Object* root = ser.LoadHierarchy(nullptr, true, true);
        EXPECT_EQ(root != nullptr, c.m_Loads);
        // A created root belongs to the caller, who has to release it.
        if (root) root->Release();
    }
}

TEST_F(CharacterFileTest, GossipCountsAndDeadCharacters) {
    KryTest::OldCharacter fields;
    // 43 states against the 40 ids of the gossip table. The loader has to read past the three
    // extra bytes, or every later field would start three bytes early.
    fields.m_Gossip.assign(43, 1);
    fields.m_HitPoints = 0;
    fields.m_CauldronDrops = 9;
    fields.m_CauldronPrizes = 2;
    fields.m_Date = "2020";
    {
        LogCapture log;
        KryCharacter* hero = AddCharacter(1);
        const std::string record = KryTest::WriteCharacterRecord(26, fields);
        Vek::RefPtr<Vek::VectorFile> file(Vek::VectorFile::Create());
        file->Write(record.data(), u32(record.size()));
        file->Seek(0, 0);
        Vek::BasicSerializator ser(file.Get(), false);
        ASSERT_TRUE(ser.LoadHierarchy(hero, false, false));
        EXPECT_TRUE(log.Contains("Gossip count mismatch (43 vs 40)"));
        EXPECT_EQ(hero->m_GossipStates, std::vector<u8>(40, 1)) << "three extra states passed over";
        EXPECT_EQ(hero->m_Statistics[0], 7u) << "the fields after the gossips still line up";
        // The record holds 0 hit points. A dead character comes back with 1 hit point and with its
        // level state set to 1.
        EXPECT_EQ(hero->m_HitPoints, 1);
        EXPECT_EQ(hero->m_LevelState, 1);
        // The 9 open drops are turned into prizes: 2 stored prizes + 9 drops = 11, and no drops
        // remain.
        EXPECT_EQ(hero->m_CauldronDrops, 0u);
        EXPECT_EQ(hero->m_CauldronPrizes, 11u);
        EXPECT_EQ(hero->m_CreationDate.m_Year, 0) << "a date of the wrong length";
        m_Game->RemoveObject(hero);
    }
    // The opposite case: a record with fewer states than the table has ids. The list still gets
    // the table's size of 40, with ids 0 to 2 read from the record.
    fields.m_Gossip.assign(3, 2);
    KryCharacter* hero = AddCharacter(1);
    const std::string record = KryTest::WriteCharacterRecord(26, fields);
    Vek::RefPtr<Vek::VectorFile> file(Vek::VectorFile::Create());
    file->Write(record.data(), u32(record.size()));
    file->Seek(0, 0);
    Vek::BasicSerializator ser(file.Get(), false);
    LogCapture log;
    ASSERT_TRUE(ser.LoadHierarchy(hero, false, false));
    ASSERT_EQ(hero->m_GossipStates.size(), 40u);
    EXPECT_EQ(hero->m_GossipStates[2], 2);
    EXPECT_EQ(hero->m_GossipStates[3], 0) << "missing states stay 0";
}

}  // namespace
