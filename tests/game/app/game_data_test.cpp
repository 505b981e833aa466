// "kryvane.save": the game-wide save data of version 19 and its older versions.

#include "engine/core/files/object_serializator.h"
#include "game/app/kry_record.h"
#include "game/gui/widgets/kry_daredevil.h"
#include "tests/game/app/character_fixture.h"
#include "tests/game/app/record_writer.h"

#include <gtest/gtest.h>

namespace {

using KryTest::ReadBytes;
using KryTest::WriteBytes;
using VekTest::LogCapture;

// Works on the game-wide save file in slot folder 0, apart from the characters in slots 1 to 3.
// The tests call ThreeCharacters first, because they use the results of FindCharacterBySlot and
// FindCharacterByClass directly: slots 1 and 2 and the classes 0 to 2 must be filled.
struct GameDataTest : KryTest::CharacterTest {
    std::filesystem::path GameData() const { return SlotFile(0, "kryvane.save"); }

    void ThreeCharacters() {
        for (u8 slot = 1; slot <= 3; ++slot) AddCharacter(slot)->m_StateFlags[1] = true;
    }
};

TEST_F(GameDataTest, SavedGameDataReadsBackByteForByte) {
    ThreeCharacters();
    m_Game->SetCurrentCharacter(m_Game->FindCharacterBySlot(2));
    m_Game->m_ProgressFlags = 5;
    m_Game->m_LastSeenScopeSize = 2;
    m_Game->SetTutorialSeen(0, true);
    m_Game->SetTutorialSeen(229, true);
    m_Game->m_KeyTable[28] = 'P';
    m_Game->m_MouseSwap = 1;
    // An entry of char mode 1, which the load does not fill in from the characters, so it has to
    // come back from the file.
    m_Game->m_SlotSummary[2][1] = {"Ysolde", 12, 30.5f, 1, 2};
    // What a load fills in from the named characters of char mode 0.
    for (u8 c = 0; c < 3; ++c) {
        // Set before the first save because the load fills these entries in anyway; left empty
        // here, they would make the second save differ from the first.
        const KryCharacter* hero = m_Game->FindCharacterByClass(c);
        m_Game->m_SlotSummary[c][0] = {hero->GetName(), hero->m_Level, hero->GetTotalMod(), hero->m_ModeFlag,
                                       hero->m_Difficulty};
    }
    m_Game->m_ShowClock = 1;
    m_Game->m_SmartWalk = 1;
    m_Game->m_ReviewWindowStatus = 3;
    m_Game->m_DungeonVisited = 1;
    Vek::RefPtr<KryDaredevil> devil(new KryDaredevil("fallen"));
    devil->m_Depth = 4242;
    m_Game->InsertObject(devil.Get(), kKryGroupDaredevils, 1);

    LogCapture log;
    ASSERT_TRUE(m_Game->SaveGame(true, false));
    EXPECT_TRUE(log.Contains("KryvaneGame::SaveGame -> Game data saved"));
    const std::string first = ReadBytes(GameData());
    ASSERT_GT(first.size(), 2u);
    // Byte 0 is the format version and byte 1 the slot of the current character. The letters CRC
    // begin seven bytes before the end, which leaves four bytes after them.
    EXPECT_EQ(u8(first[0]), 20);
    EXPECT_EQ(first.substr(first.size() - 7, 3), "CRC") << "the file ends with its check";
    EXPECT_EQ(u8(first[1]), 2) << "the current character's slot";

    // Values are changed after the save so that finding them again proves the load put them back.
    // The current character moves to slot 1 for the same reason.
    m_Game->m_ProgressFlags = 0;
    m_Game->SetTutorialSeen(229, false);
    m_Game->m_SlotSummary[2][1] = KrySlotSummary();
    m_Game->m_Daredevils.Clear(m_Game.Get(), kKryGroupDaredevils);
    m_Game->SetCurrentCharacter(m_Game->FindCharacterBySlot(1));
    ASSERT_TRUE(m_Game->SerializeGameData(true));
    EXPECT_EQ(m_Game->m_CurrentCharacter->m_SlotNumber, 2);
    EXPECT_EQ(m_Game->m_ProgressFlags, 5);
    EXPECT_TRUE(m_Game->m_SeenTutorials[229]);
    EXPECT_EQ(m_Game->m_KeyTable[28], 'P');
    EXPECT_EQ(m_Game->m_SlotSummary[2][1].m_Name, "Ysolde");
    EXPECT_EQ(m_Game->m_SlotSummary[2][1].m_Difficulty, 2u);
    ASSERT_EQ(m_Game->m_Daredevils.Size(), 1u);
    EXPECT_EQ(Vek::VekCast<KryDaredevil>(*m_Game->m_Daredevils.begin())->m_Depth, 4242);

    ASSERT_TRUE(m_Game->SaveGame(true, false));
    EXPECT_EQ(ReadBytes(GameData()), first);
}

TEST_F(GameDataTest, EveryOlderVersionReadsWithItsDefaults) {
    ThreeCharacters();
    KryTest::OldGameData old;
    // One game object goes through the versions from the oldest up, so the lines below put back
    // what an earlier round may have changed. m_MouseEmulation and m_DungeonVisited are not put
    // back: they change once, at versions 12 and 14, and in rising order no later round expects
    // the earlier value.
    for (u8 version = 1; version <= KryvaneGame::kGameDataVersion; ++version) {
        SCOPED_TRACE(int(version));
        m_Game->ResetKeyTable();
        m_Game->m_NoResurrectionStartWarning = 1;
        m_Game->m_SlotSummary[0][1] = KrySlotSummary();
        m_Game->m_CurrentSlot[0] = 1;
        WriteBytes(GameData(), KryTest::WriteGameData(version, old));
        ASSERT_TRUE(m_Game->SerializeGameData(true));
        // How many key entries a file of the version holds; entries past that keep what
        // ResetKeyTable gave them. Version 13 holds 29, so entry 28 reads 'K' from the file while
        // entry 29 stays 0x09.
        const u32 keys = version < 2 ? 0 : version <= 12 ? 28 : version <= 14 ? 29 : 30;
        EXPECT_EQ(m_Game->m_KeyTable[0], keys ? 'Z' : 0x01);
        EXPECT_EQ(m_Game->m_KeyTable[28], keys >= 29 ? 'K' : kKryUnboundKey);
        EXPECT_EQ(m_Game->m_KeyTable[29], keys >= 30 ? 'K' : 0x09) << "Tab";
        EXPECT_EQ(m_Game->m_SeenTutorials[2], version >= 4);
        EXPECT_FALSE(m_Game->m_SeenTutorials[1]);
        EXPECT_FALSE(m_Game->m_SeenTutorials[12]) << "bits past the text are cleared";
        EXPECT_EQ(m_Game->m_NoResurrectionStartWarning, version >= 17 ? 0 : 1);
        // The fields depend on the version: the name is read from 3 on, mode flag and total mod
        // from 6, the difficulty from 18. A version 10 file gives "Brann", 1 and 9.5, with the
        // difficulty at its default of 1.
        const KrySlotSummary& entry = m_Game->m_SlotSummary[0][1];
        EXPECT_EQ(entry.m_Name, version >= 3 ? "Brann" : "");
        EXPECT_EQ(entry.m_ModeFlag, version >= 6 ? 1 : 0);
        EXPECT_FLOAT_EQ(entry.m_TotalMod, version >= 6 ? 9.5f : 0.0f);
        EXPECT_EQ(entry.m_Difficulty, version >= 18 ? 2u : 1u);
        EXPECT_EQ(m_Game->m_CurrentSlot[0], version >= 3 ? 4 : 1);
        ASSERT_TRUE(m_Game->FindCharacterByClass(0));
        EXPECT_EQ(m_Game->FindCharacterByClass(0)->m_SlotNumber, version >= 3 ? 4 : 1)
            << "the warrior follows its slot";
        EXPECT_EQ(m_Game->m_MouseEmulation, version >= 12 ? 0 : 1);
        EXPECT_EQ(m_Game->m_EyeTrackingMaster, 0) << "cleared after every load";
        EXPECT_EQ(m_Game->m_DungeonVisited, version >= 14 ? 1 : 0);
        EXPECT_EQ(m_Game->m_CrosscutKeyLock, 0);
    }
}

TEST_F(GameDataTest, ANewerFileIsKeptAndADamagedOneSetAside) {
    ThreeCharacters();
    std::string newer = KryTest::WriteGameData(KryvaneGame::kGameDataVersion, KryTest::OldGameData());
    newer[0] = char(KryvaneGame::kGameDataVersion + 1);
    WriteBytes(GameData(), newer);
    {
        LogCapture log;
        EXPECT_FALSE(m_Game->SerializeGameData(true));
        EXPECT_TRUE(log.Contains("KryvaneGame::SerializeGameData(true) -> bad version"));
        EXPECT_TRUE(m_Game->m_GameDataRefused);
        EXPECT_EQ(m_Game->m_KeyTable[0], 0x01) << "nothing of it was read";
    }
    {
        LogCapture log;
        // The return value speaks for the characters; that the game data was skipped shows in the
        // log and in the unchanged file.
        EXPECT_TRUE(m_Game->SaveGame(true, false)) << "the characters are saved";
        EXPECT_FALSE(log.Contains("Game data saved"));
        EXPECT_TRUE(log.Contains("kryvane.save of a newer version is kept"));
    }
    EXPECT_EQ(ReadBytes(GameData()), newer) << "never written over";
    EXPECT_TRUE(std::filesystem::exists(SlotFile(1, "char.vek")));

    // A file cut short is set aside whole; the defaults stay.
    m_Game->m_GameDataRefused = false;
    const std::string whole = KryTest::WriteGameData(KryvaneGame::kGameDataVersion, KryTest::OldGameData());
    // Unlike the newer file, this one is moved away under another name, so nothing is left in its
    // place to protect and m_GameDataRefused stays false.
    WriteBytes(GameData(), whole.substr(0, whole.size() - 3));
    LogCapture log;
    EXPECT_FALSE(m_Game->SerializeGameData(true));
    EXPECT_TRUE(log.Contains("kryvane.save is damaged"));
    EXPECT_EQ(m_Game->m_KeyTable[0], 0x01);
    EXPECT_FALSE(std::filesystem::exists(GameData()));
    EXPECT_EQ(ReadBytes(SlotFile(0, "kryvane.save_failed")), whole.substr(0, whole.size() - 3));
    EXPECT_FALSE(m_Game->m_GameDataRefused);
}

}  // namespace
