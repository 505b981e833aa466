// Saved files that cannot be used (cut short, zeroed, a folder in their
// place, values the game never writes, a newer version): each is kept where
// no save writes over it, the player is told, and nothing else of the save
// is lost; the save area's backup stays as it was while the session runs.

#include "engine/core/files/crc_trailer.h"
#include "game/app/character/kry_card_interface.h"
#include "launcher/core/lum_save_manager.h"
#include "tests/game/app/character_fixture.h"
#include "tests/game/app/record_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace {

using KryTest::ReadBytes;
using KryTest::WriteBytes;
using VekTest::LogCapture;
namespace fs = std::filesystem;

// How a file is damaged.
enum class Damage { kHalf, kZeros, kFolder };
const Damage kDamages[] = {Damage::kHalf, Damage::kZeros, Damage::kFolder};
const char* const kDamageNames[] = {"half", "zeros", "folder"};

struct DamagedSavesTest : KryTest::CharacterTest {
    // The whole save of the heroes of slots 1 and 3 (the mage with a level
    // file), saved twice so that the save area holds a backup of it.
    void SaveTwoHeroes() {
        Named(1, "Brann");
        KryCharacter* mage = Named(3, "Oda");
        mage->m_SeedValue = 4242;
        mage->SetExp(5000);
        mage->m_Gold = 77;
        m_Game->SetCurrentCharacter(mage);
        ASSERT_TRUE(m_Game->SaveGame(true, false));
        WriteBytes(SlotFile(3, "dung/0_maze_1.dung"), "the mage's level");
        ASSERT_TRUE(m_Game->SaveGame(true, false));
        m_Character = ReadBytes(SlotFile(3, "char.vek"));
        m_Cards = ReadBytes(SlotFile(3, "cards.dat"));
        m_GameData = ReadBytes(SlotFile(0, "kryvane.save"));
        ASSERT_TRUE(ReadBytes(Backup(3, "char.vek")) == m_Character);
    }
    fs::path Backup(u8 slot, const std::string& name) const {
        return Area() / "alice.files.backup" / "game_kry_v2" / ("slot_" + std::to_string(slot)) / name;
    }
    static void Damaged(const fs::path& file, const std::string& bytes, Damage damage) {
        fs::remove_all(file);
        if (damage == Damage::kFolder)
            fs::create_directories(file / "inside");
        else
            WriteBytes(file, damage == Damage::kHalf ? bytes.substr(0, bytes.size() / 2)
                                                     : std::string(bytes.size(), '\0'));
    }
    // The game ends (its root saves as it goes), the files are damaged, and a
    // new start reads the slots as the table task does.
    template <class Damage>
    void Restart(Damage damage) {
        m_Game = nullptr;
        damage();
        m_Game = new KryvaneGame("Kryvane Game");
        UseTables(m_Game.Get());
        m_Game->LoadCurrentCharacters();
        m_Game->SerializeGameData(true);
    }
    // The entries of a slot's folder whose names hold "_failed".
    std::vector<std::string> KeptAside(u8 slot) const {
        std::vector<std::string> kept;
        std::error_code ec;
        for (const auto& e : fs::recursive_directory_iterator(SlotFile(slot, ""), ec))
            if (e.path().filename().string().find("_failed") != std::string::npos)
                kept.push_back(fs::relative(e.path(), SlotFile(slot, "")).string());
        std::sort(kept.begin(), kept.end());
        return kept;
    }

    std::string m_Character, m_Cards, m_GameData;
};

TEST_F(DamagedSavesTest, ARefusedCharacterKeepsItsCardsItsLevelsAndTheBackup) {
    SaveTwoHeroes();
    // Besides the damages, a record read whole with experience no hero has.
    KryCharacter* mage = m_Game->FindCharacterBySlot(3);
    const u32 exp = mage->m_Exp;
    mage->m_Exp = 2684354566u;
    ASSERT_TRUE(mage->Save());
    const std::string unreachable = ReadBytes(SlotFile(3, "char.vek"));
    mage->m_Exp = exp;
    WriteBytes(SlotFile(3, "char.vek"), m_Character);
    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE(n < 3 ? kDamageNames[n] : "unreachable experience");
        LogCapture log;
        Restart([&] {
            fs::remove_all(SlotFile(3, ""));
            WriteBytes(SlotFile(3, "cards.dat"), m_Cards);
            WriteBytes(SlotFile(3, "dung/0_maze_1.dung"), "the mage's level");
            if (n < 3)
                Damaged(SlotFile(3, "char.vek"), m_Character, kDamages[n]);
            else
                WriteBytes(SlotFile(3, "char.vek"), unreachable);
        });
        KryCharacter* fresh = m_Game->FindCharacterBySlot(3);
        ASSERT_TRUE(fresh);
        EXPECT_FALSE(fresh->IsNamed()) << "a new hero plays the slot";
        EXPECT_EQ(m_Game->m_SaveProblems, std::vector<VekString>{"char.vek"});
        EXPECT_TRUE(m_Game->m_OthersSaves.empty()) << "told as not read";
        EXPECT_EQ(KeptAside(3), (std::vector<std::string>{"cards.dat_failed", "char.vek_failed", "dung_failed"}));
        if (n == 3) EXPECT_TRUE(log.Contains("char.vek of slot 3 holds more experience than the game gives"));
        EXPECT_TRUE(ReadBytes(SlotFile(3, "cards.dat_failed")) == m_Cards);

        // The new hero's first level entry clears its own levels only, and
        // its saves leave the backup with the intact hero.
        m_Game->SetCurrentCharacter(fresh);
        ASSERT_TRUE(m_Game->SaveGame(true, true));
        ASSERT_TRUE(m_Game->SaveGame(true, false));
        EXPECT_TRUE(log.Contains("the profile's backup is kept as it is"));
        EXPECT_TRUE(ReadBytes(Backup(3, "char.vek")) == m_Character);
        EXPECT_TRUE(ReadBytes(SlotFile(3, "dung_failed/0_maze_1.dung")) == "the mage's level");
        EXPECT_TRUE(ReadBytes(SlotFile(3, "cards.dat_failed")) == m_Cards);
        EXPECT_EQ(m_Game->FindCharacterBySlot(1)->GetName(), "Brann") << "the other slots play on";
        // The intact hero comes back for the next round.
        Restart([&] {
            fs::remove_all(SlotFile(3, ""));
            WriteBytes(SlotFile(3, "char.vek"), m_Character);
            WriteBytes(SlotFile(3, "cards.dat"), m_Cards);
        });
    }
}

// A save file whose bytes changed after it was written (one value that
// nothing else refuses: the hero's gold, the blocked card slots, a key), or
// one that lost its check, is refused as a damaged one: kept aside whole,
// told, and nothing of it taken. A hero with more level-up points than its
// experience gave is refused too, though its check holds.
TEST_F(DamagedSavesTest, AFileChangedSinceItWasWrittenIsRefused) {
    SaveTwoHeroes();
    KryCharacter* mage = m_Game->FindCharacterBySlot(3);
    mage->m_Gold = 78;
    mage->m_BlockedSlots = 0x4;
    m_Game->m_KeyTable[3] = 'M';
    ASSERT_TRUE(m_Game->SaveGame(true, false));
    const std::string changed[3] = {ReadBytes(SlotFile(3, "char.vek")), ReadBytes(SlotFile(3, "cards.dat")),
                                    ReadBytes(SlotFile(0, "kryvane.save"))};
    mage->m_LevelUpPoints = mage->m_Level;
    ASSERT_TRUE(mage->Save());
    const std::string points = ReadBytes(SlotFile(3, "char.vek"));
    const std::string intact[3] = {m_Character, m_Cards, m_GameData};
    const char* const names[3] = {"char.vek", "cards.dat", "kryvane.save"};
    // The bytes changed, the check as it was.
    auto withOldCheck = [](const std::string& now, const std::string& before) {
        return now.substr(0, now.size() - Vek::kCrcTrailerBytes) + before.substr(before.size() - Vek::kCrcTrailerBytes);
    };
    struct Case {
        std::string m_Name;
        u32 m_File;
        std::string m_Bytes;
    };
    std::vector<Case> cases;
    for (u32 f = 0; f < 3; ++f) {
        ASSERT_EQ(changed[f].size(), intact[f].size()) << names[f];
        cases.push_back({std::string(names[f]) + " changed", f, withOldCheck(changed[f], intact[f])});
        cases.push_back({std::string(names[f]) + " without its check", f,
                         intact[f].substr(0, intact[f].size() - Vek::kCrcTrailerBytes)});
    }
    cases.push_back({"more level-up points than levels", 0, points});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Name);
        const u8 slot = c.m_File == 2 ? 0 : 3;
        Restart([&] {
            for (u32 f = 0; f < 3; ++f) {
                fs::remove_all(SlotFile(f == 2 ? 0 : 3, std::string(names[f]) + "_failed"));
                WriteBytes(SlotFile(f == 2 ? 0 : 3, names[f]), f == c.m_File ? c.m_Bytes : intact[f]);
            }
        });
        EXPECT_EQ(m_Game->m_SaveProblems, std::vector<VekString>{names[c.m_File]});
        EXPECT_TRUE(ReadBytes(SlotFile(slot, std::string(names[c.m_File]) + "_failed")) == c.m_Bytes)
            << "kept aside whole";
        KryCharacter* hero = m_Game->FindCharacterBySlot(3);
        ASSERT_TRUE(hero);
        EXPECT_EQ(hero->IsNamed(), c.m_File != 0);
        EXPECT_NE(hero->m_Gold, 78u);
        EXPECT_NE(hero->m_BlockedSlots, 0x4);
        EXPECT_NE(m_Game->m_KeyTable[3], 'M');
        m_Game->m_SaveProblems.clear();
        fs::remove_all(SlotFile(3, "dung_failed"));
    }
}

TEST_F(DamagedSavesTest, ACardsFileNotReadWholeIsKeptAsideAndTold) {
    SaveTwoHeroes();
    // A record of a card whose tree does not load: the others still read.
    std::string record = m_Cards;
    record[6 + 5] = char(0x7F);
    record = KryTest::Resealed(record);
    const struct {
        const char* m_Name;
        std::string m_Bytes;
        bool m_Folder;
    } cases[] = {{"half", m_Cards.substr(0, m_Cards.size() / 2), false},
                 {"zeros", std::string(m_Cards.size(), '\0'), false},
                 {"folder", "", true},
                 {"a damaged card record", record, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_Name);
        Restart([&] {
            fs::remove_all(SlotFile(3, "cards.dat_failed"));
            fs::remove_all(SlotFile(3, "cards.dat"));
            if (c.m_Folder)
                fs::create_directories(SlotFile(3, "cards.dat/inside"));
            else
                WriteBytes(SlotFile(3, "cards.dat"), c.m_Bytes);
        });
        KryCharacter* mage = m_Game->FindCharacterBySlot(3);
        ASSERT_TRUE(mage);
        EXPECT_EQ(mage->GetName(), "Oda");
        EXPECT_EQ(m_Game->m_SaveProblems, std::vector<VekString>{"cards.dat"});
        EXPECT_EQ(KeptAside(3).front(), "cards.dat_failed");
        ASSERT_TRUE(m_Game->SaveGame(true, false));
        if (!c.m_Folder) EXPECT_TRUE(ReadBytes(SlotFile(3, "cards.dat_failed")) == c.m_Bytes) << "never written over";
        EXPECT_TRUE(ReadBytes(Backup(3, "cards.dat")) == m_Cards);
        EXPECT_FALSE(ReadBytes(SlotFile(3, "cards.dat")).empty()) << "the cards as they stand, saved";
    }
}

// A cards file of a newer version is kept aside whole and told like a
// damaged one; the hero then saves whole, its cards as they stand included,
// and the kept file is never written over.
TEST_F(DamagedSavesTest, ANewerCardsFileIsKeptAsideAndTheHeroSavesOn) {
    SaveTwoHeroes();
    std::string newer = m_Cards;
    newer[0] = char(9);
    Restart([&] { WriteBytes(SlotFile(3, "cards.dat"), newer); });
    EXPECT_EQ(m_Game->m_SaveProblems, std::vector<VekString>{"cards.dat"});
    EXPECT_EQ(KeptAside(3), std::vector<std::string>{"cards.dat_failed"});
    KryCharacter* mage = m_Game->FindCharacterBySlot(3);
    ASSERT_TRUE(mage);
    mage->m_Gold = 501;
    m_Game->SetCurrentCharacter(mage);
    EXPECT_TRUE(m_Game->SaveGame(true, false)) << "the hero's save goes through";
    EXPECT_TRUE(m_Game->m_LastSaveKept);
    EXPECT_TRUE(ReadBytes(SlotFile(3, "cards.dat_failed")) == newer) << "never written over";
    Restart([] {});
    EXPECT_TRUE(m_Game->m_SaveProblems.empty()) << "its own cards read back";
    EXPECT_EQ(m_Game->FindCharacterBySlot(3)->m_Gold, 501u);
}

// Another hero's file in the slot's place: another slot's or another
// class's hero (named or not), or another hero's cards. Each is refused and
// told, kept aside whole with what it would have cleared, and the slot's
// own files are not written over.
TEST_F(DamagedSavesTest, AnotherHerosFileIsRefusedAndNothingOfTheSlotIsLost) {
    SaveTwoHeroes();
    KryCharacter* other = Named(6, "Ilse");
    other->m_SeedValue = 77;
    ASSERT_TRUE(other->Save());
    ASSERT_TRUE(AddCharacter(4, "warrior")->Save());
    const std::string named = ReadBytes(SlotFile(1, "char.vek")), unnamed = ReadBytes(SlotFile(4, "char.vek")),
                      sameClass = ReadBytes(SlotFile(6, "char.vek"));
    const struct {
        const char* m_Name;
        const std::string& m_Bytes;
        const char* m_Logged;
    } heroes[] = {{"the warrior of slot 1", named, "char.vek of slot 3 holds the warrior of slot 1"},
                  {"an unnamed warrior", unnamed, "char.vek of slot 3 holds the warrior of slot 4"},
                  {"the mage of slot 6", sameClass, "char.vek of slot 3 holds the mage of slot 6"}};
    for (const auto& c : heroes) {
        SCOPED_TRACE(c.m_Name);
        LogCapture log;
        Restart([&] {
            fs::remove_all(SlotFile(3, ""));
            WriteBytes(SlotFile(3, "char.vek"), c.m_Bytes);
            WriteBytes(SlotFile(3, "cards.dat"), m_Cards);
            WriteBytes(SlotFile(3, "dung/0_maze_1.dung"), "the mage's level");
        });
        EXPECT_TRUE(log.Contains(c.m_Logged));
        KryCharacter* fresh = m_Game->FindCharacterBySlot(3);
        ASSERT_TRUE(fresh);
        EXPECT_EQ(fresh->m_Class, 2);
        EXPECT_FALSE(fresh->IsNamed());
        EXPECT_EQ(m_Game->m_SaveProblems, std::vector<VekString>{"char.vek"});
        EXPECT_EQ(m_Game->m_OthersSaves, std::vector<VekString>{"char.vek"}) << "told as another's";
        EXPECT_EQ(KeptAside(3), (std::vector<std::string>{"cards.dat_failed", "char.vek_failed", "dung_failed"}));
        EXPECT_TRUE(ReadBytes(SlotFile(3, "char.vek_failed")) == c.m_Bytes);
        EXPECT_TRUE(ReadBytes(SlotFile(3, "cards.dat_failed")) == m_Cards);
        EXPECT_TRUE(ReadBytes(SlotFile(3, "dung_failed/0_maze_1.dung")) == "the mage's level");
        EXPECT_EQ(m_Game->FindCharacterBySlot(1)->GetName(), "Brann");
    }

    // The cards end with their hero's mark: class, slot, seed and creation
    // date. Another hero's are kept aside and the hero plays on with its
    // own record; the cards of its slot's hero before it was named (seed 0)
    // and a file from before the mark still read.
    const size_t check = Vek::kCrcTrailerBytes;
    auto withSeed = [&](u16 seed) {
        std::string bytes = m_Cards;
        std::memcpy(bytes.data() + bytes.size() - check - 26, &seed, 2);
        return KryTest::Resealed(bytes);
    };
    std::string unmarked = m_Cards.substr(0, m_Cards.size() - check - 28);
    unmarked[0] = char(6);
    const std::string slotOne = ReadBytes(SlotFile(1, "cards.dat")), slotSix = ReadBytes(SlotFile(6, "cards.dat")),
                      otherProfile = withSeed(4243), beforeNaming = withSeed(0);
    const struct {
        const char* m_Name;
        const std::string& m_Bytes;
        bool m_Taken;
    } cards[] = {{"the warrior's of slot 1", slotOne, false},
                 {"the mage's of slot 6", slotSix, false},
                 {"another profile's mage of slot 3", otherProfile, false},
                 {"its own before it was named", beforeNaming, true},
                 {"its own, from before the mark", unmarked, true}};
    for (const auto& c : cards) {
        SCOPED_TRACE(c.m_Name);
        LogCapture log;
        Restart([&] {
            fs::remove_all(SlotFile(3, ""));
            WriteBytes(SlotFile(3, "char.vek"), m_Character);
            WriteBytes(SlotFile(3, "cards.dat"), c.m_Bytes);
        });
        KryCharacter* mage = m_Game->FindCharacterBySlot(3);
        ASSERT_TRUE(mage);
        EXPECT_EQ(mage->GetName(), "Oda");
        EXPECT_EQ(mage->m_Gold, 77u);
        if (c.m_Taken) {
            EXPECT_TRUE(m_Game->m_SaveProblems.empty());
            EXPECT_TRUE(KeptAside(3).empty());
            continue;
        }
        EXPECT_TRUE(log.Contains("cards.dat belongs to another hero"));
        EXPECT_EQ(m_Game->m_SaveProblems, std::vector<VekString>{"cards.dat"});
        EXPECT_EQ(m_Game->m_OthersSaves, std::vector<VekString>{"cards.dat"}) << "told as another's";
        EXPECT_EQ(KeptAside(3), std::vector<std::string>{"cards.dat_failed"});
        ASSERT_TRUE(m_Game->SaveGame(true, false));
        EXPECT_TRUE(ReadBytes(SlotFile(3, "cards.dat_failed")) == c.m_Bytes) << "never written over";
    }
}

TEST_F(DamagedSavesTest, ARefusedGameDataFileLeavesSlotOnesHeroCurrent) {
    SaveTwoHeroes();
    // Read whole, but with the warrior's current slot 5 (a rogue's slot):
    // the class slots follow the tutorials' text, two flags, 30 keys and two
    // more flags.
    u32 tutorials = 0;
    std::memcpy(&tutorials, m_GameData.data() + 4, 4);
    const size_t slots = 8 + tutorials + 2 + 30 + 2;
    ASSERT_LT(slots, m_GameData.size());
    ASSERT_EQ(u8(m_GameData[slots]), 1) << "the warrior's slot";
    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE(n < 3 ? kDamageNames[n] : "a slot of another class");
        Restart([&] {
            fs::remove_all(SlotFile(0, ""));
            if (n < 3) {
                Damaged(SlotFile(0, "kryvane.save"), m_GameData, kDamages[n]);
            } else {
                std::string bytes = m_GameData;
                bytes[slots] = 5;
                WriteBytes(SlotFile(0, "kryvane.save"), KryTest::Resealed(bytes));
            }
        });
        ASSERT_TRUE(m_Game->m_CurrentCharacter);
        EXPECT_EQ(m_Game->m_CurrentCharacter->m_SlotNumber, 1) << "not the fresh rogue of slot 2";
        EXPECT_EQ(m_Game->m_SaveProblems, std::vector<VekString>{"kryvane.save"});
        EXPECT_TRUE(m_Game->m_OthersSaves.empty()) << "told as not read";
        EXPECT_EQ(KeptAside(0), std::vector<std::string>{"kryvane.save_failed"});
        EXPECT_EQ(m_Game->FindCharacterBySlot(3)->GetName(), "Oda") << "the mage's files stay whole";
        EXPECT_TRUE(m_Game->m_ClassFlags[0] && m_Game->m_ClassFlags[2]) << "the heroes on disk can be played on";
    }
}

}  // namespace

// "kryvane.save" ends with the marks of the slots' heroes. A file whose
// marks name other heroes than the slots' files, and none that is there,
// is another profile's: kept aside as a damaged one, slot 1's hero current.
// A single mark that lags behind its slot, and a file from before the
// marks, still read.
TEST_F(DamagedSavesTest, AnotherProfilesGameDataIsRefused) {
    SaveTwoHeroes();
    KryCharacter* sixth = Named(6, "Ilse");
    sixth->m_SeedValue = 77;
    m_Game->SetCurrentCharacter(m_Game->FindCharacterBySlot(3));
    ASSERT_TRUE(m_Game->SaveGame(true, false));
    m_GameData = ReadBytes(SlotFile(0, "kryvane.save"));
    ASSERT_EQ(u8(m_GameData[1]), 3) << "the mage current";
    constexpr size_t kMark = KryHeroMark::kBytes, kMarks = KryvaneGame::kMaxSlot * kMark;
    ASSERT_GT(m_GameData.size(), kMarks + Vek::kCrcTrailerBytes);
    const size_t marks = m_GameData.size() - Vek::kCrcTrailerBytes - kMarks;
    auto mark = [&](const std::string& bytes, u8 slot) {
        KryHeroMark m;
        std::memcpy(&m.m_Class, bytes.data() + marks + (slot - 1) * kMark, 1);
        std::memcpy(&m.m_Slot, bytes.data() + marks + (slot - 1) * kMark + 1, 1);
        std::memcpy(&m.m_Seed, bytes.data() + marks + (slot - 1) * kMark + 2, 2);
        return m;
    };
    ASSERT_EQ(mark(m_GameData, 3).m_Seed, 4242);
    ASSERT_EQ(mark(m_GameData, 6).m_Seed, 77) << "a slot no class plays now keeps its hero's mark";
    ASSERT_FALSE(mark(m_GameData, 2).IsSet()) << "an unnamed hero marks nothing";
    auto withSeeds = [&](std::initializer_list<std::pair<u8, u16>> seeds) {
        std::string bytes = m_GameData;
        for (const auto& [slot, seed] : seeds) std::memcpy(bytes.data() + marks + (slot - 1) * kMark + 2, &seed, 2);
        return KryTest::Resealed(bytes);
    };
    // Only slot 2's mark, for a rogue this profile never named.
    auto onlyRogue = [&] {
        std::string bytes = withSeeds({{1, 0}, {3, 0}, {6, 0}});
        const KryHeroMark rogue{1, 2, 999, {2027, 1, 2, 3, 4, 5}};
        std::memcpy(bytes.data() + marks + kMark, &rogue.m_Class, 1);
        std::memcpy(bytes.data() + marks + kMark + 1, &rogue.m_Slot, 1);
        std::memcpy(bytes.data() + marks + kMark + 2, &rogue.m_Seed, 2);
        std::memcpy(bytes.data() + marks + kMark + 4, rogue.m_Date, 24);
        return KryTest::Resealed(bytes);
    };
    std::string beforeMarks = m_GameData.substr(0, marks);
    beforeMarks[0] = char(18);
    std::string misplaced = m_GameData;
    misplaced[marks + 2 * kMark + 1] = 6;
    misplaced = KryTest::Resealed(misplaced);
    const u16 brann = mark(m_GameData, 1).m_Seed;
    const struct {
        const char* m_Name;
        std::string m_Bytes;
        bool m_Taken;
        // Slot 3's hero file is damaged as well.
        bool m_MageDamaged = false;
    } cases[] = {{"another profile's", withSeeds({{1, u16(brann + 1)}, {3, 4243}, {6, 78}}), false},
                 {"another profile's, known by a slot no class plays", withSeeds({{1, 0}, {3, 0}, {6, 78}}), false},
                 {"another profile's, known by a slot without a named hero", onlyRogue(), false},
                 {"a mark in another slot's place", misplaced, false},
                 {"one slot's mark behind its hero", withSeeds({{3, 4243}}), true},
                 {"its own, its only named hero's file refused", withSeeds({{1, 0}, {6, 0}}), true, true},
                 {"from before the marks", beforeMarks, true}};
    const std::string mageFile = ReadBytes(SlotFile(3, "char.vek"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_Name);
        LogCapture log;
        Restart([&] {
            fs::remove_all(SlotFile(0, ""));
            WriteBytes(SlotFile(0, "kryvane.save"), c.m_Bytes);
            fs::remove_all(SlotFile(3, "char.vek_failed"));
            WriteBytes(SlotFile(3, "char.vek"), c.m_MageDamaged ? mageFile.substr(0, 40) : mageFile);
        });
        ASSERT_TRUE(m_Game->m_CurrentCharacter);
        if (c.m_MageDamaged) {
            EXPECT_EQ(m_Game->m_SaveProblems, std::vector<VekString>{"char.vek"}) << "the game data is taken";
            continue;
        }
        EXPECT_EQ(m_Game->FindCharacterBySlot(3)->GetName(), "Oda") << "the hero files stay whole";
        if (c.m_Taken) {
            EXPECT_TRUE(m_Game->m_SaveProblems.empty());
            EXPECT_EQ(m_Game->m_CurrentCharacter->m_SlotNumber, 3);
            continue;
        }
        EXPECT_EQ(m_Game->m_CurrentCharacter->m_SlotNumber, 1);
        EXPECT_EQ(m_Game->m_SaveProblems, std::vector<VekString>{"kryvane.save"});
        // Another profile's is told as such, a misplaced mark as damage.
        const bool anothers = std::string(c.m_Name).rfind("another profile's", 0) == 0;
        EXPECT_EQ(m_Game->m_OthersSaves, anothers ? std::vector<VekString>{"kryvane.save"} : std::vector<VekString>{});
        EXPECT_EQ(KeptAside(0), std::vector<std::string>{"kryvane.save_failed"});
        EXPECT_TRUE(ReadBytes(SlotFile(0, "kryvane.save_failed")) == c.m_Bytes);
        // The next save records the slots' own heroes, and reads back.
        ASSERT_TRUE(m_Game->SaveGame(true, false));
        EXPECT_TRUE(ReadBytes(SlotFile(0, "kryvane.save_failed")) == c.m_Bytes) << "never written over";
        const std::string saved = ReadBytes(SlotFile(0, "kryvane.save"));
        EXPECT_EQ(mark(saved, 6).m_Seed, 0) << "the refused file's marks are not taken";
        Restart([] {});
        EXPECT_TRUE(m_Game->m_SaveProblems.empty());
    }
}
