// Damaged and hostile save files: counts at the bytes the file has left and
// one past, files cut at every length, names that would leave the slot.

#include "engine/core/files/basic_serializator.h"
#include "engine/core/files/crc_trailer.h"
#include "engine/core/files/vector_file.h"
#include "game/app/levels/kry_flexi_level.h"
#include "tests/game/app/character_fixture.h"
#include "tests/game/app/record_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace {

using KryTest::ReadBytes;
using KryTest::WriteBytes;
using VekTest::LogCapture;

// Overwrites four bytes in place, in the machine's own byte order; memcpy allows an offset that is
// not a multiple of four. There is no range check, so at + 4 must not pass the end of bytes.
void PutU32(std::string& bytes, size_t at, u32 value) { std::memcpy(bytes.data() + at, &value, 4); }

// The card table is set in the constructor, before a test body can add a character.
// LoadsAsCharacter feeds bytes straight to the serializator without a file on disk, so a test can
// patch a record and read it back at once.
struct HostileSavesTest : KryTest::InMemoryCharacterTest {
    HostileSavesTest() {
        // Three cards keep a fresh character quick to make.
        SetTable(KryGameData::kCards,
                 "ID;Class;Name;Klasa;Req;L1 Cost;L2 Cost;L3 Cost;CSpr;CMSprite;L1 Coold;L2 Coold;L3 Coold;L1 Effect;"
                 "L2 Effect;L3 Effect;Drop;\n"
                 "0;KrySpellCard;a;0;1;1;2;3;1;;1;1;1;0;0;0;0;\n1;KryItemCard;b;0;1;1;2;3;1;;1;1;1;0;0;0;0;\n"
                 "2;KryArtifactCard;c;0;1;1;2;3;1;;1;1;1;0;0;0;0;\n");
    }
    // Reads a character record the way a slot's file is read.
    bool LoadsAsCharacter(const std::string& bytes) {
        Vek::RefPtr<Vek::VectorFile> file(Vek::VectorFile::Create());
        file->Write(bytes.data(), u32(bytes.size()));
        file->Seek(0, 0);
        Vek::BasicSerializator ser(file.Get(), false);
        Vek::Object* root = ser.LoadHierarchyOfClass(KryCharacter::StaticGetClass(), true, true);
        // A root may come back although errors were met on the way, so both are asked. The
        // reference the load hands over is dropped afterwards, whatever the outcome.
        const bool ok = root && !ser.HadLoadErrors();
        if (root) root->Release();
        return ok;
    }
};

TEST_F(HostileSavesTest, CountsAreCheckedAgainstTheBytesLeft) {
    // In "char.vek": each count at the most the rest of the file could hold
    // passes its check, one more is refused before anything is made of it.
    std::map<std::string, size_t> offsets;
    const std::string record = KryTest::WriteCharacterRecord(26, KryTest::OldCharacter(), &offsets);
    ASSERT_TRUE(LoadsAsCharacter(record));
    const struct {
        const char* m_Field;
        const char* m_What;
        u32 m_ItemBytes;
    } counts[] = {{"gossip", "gossip states", 1},
                  {"kills", "kill counts", 8},
                  {"health scrolls", "scroll positions", 4},
                  {"generators", "generators", 4},
                  {"achievements", "unlocked achievements", 4}};
    for (const auto& c : counts) {
        SCOPED_TRACE(c.m_Field);
        ASSERT_TRUE(offsets.count(c.m_Field));
        const size_t at = offsets[c.m_Field];
        // The most items that fit behind the four-byte count. With a record of 1000 bytes, a count
        // at 100 and items of 8 bytes this is (1000 - 100 - 4) / 8 = 112, and 113 must be refused.
        const u32 limit = u32((record.size() - at - 4) / c.m_ItemBytes);
        std::string bytes = record;
        {
            PutU32(bytes, at, limit);
            LogCapture log;
            // The result is left open: bytes of later fields are now taken for items, so the load
            // may still fail further on. What matters is that the count itself is not reported.
            LoadsAsCharacter(bytes);
            EXPECT_FALSE(log.Contains(std::string(c.m_What) + ": " + std::to_string(limit) + " of")) << "at the limit";
        }
        PutU32(bytes, at, limit + 1);
        LogCapture log;
        EXPECT_FALSE(LoadsAsCharacter(bytes));
        EXPECT_TRUE(log.Contains(std::string(c.m_What) + ": " + std::to_string(limit + 1) + " of")) << "one past";
    }

    // In "kryvane.save": the tutorials' text and the death records.
    KryTest::OldGameData data;
    const std::string game = KryTest::WriteGameData(18, data);
    const std::filesystem::path file = SlotFile(0, "kryvane.save");
    const struct {
        const char* m_What;
        size_t m_At;
        u32 m_ItemBytes;
    } gameCounts[] = {{"a text", 4, 1}, {"daredevils", game.size() - 8 - 4, 24}};
    for (const auto& c : gameCounts) {
        SCOPED_TRACE(c.m_What);
        // The daredevils' count lies 12 bytes before the end, so 8 bytes follow it and 8 / 24
        // gives a limit of 0: a count of 0 passes and 1 is already too many.
        const u32 limit = u32((game.size() - c.m_At - 4) / c.m_ItemBytes);
        std::string bytes = game;
        PutU32(bytes, c.m_At, limit);
        WriteBytes(file, bytes);
        {
            LogCapture log;
            m_Game->SerializeGameData(true);
            EXPECT_FALSE(log.Contains(std::string(c.m_What) + ": " + std::to_string(limit) + " of"));
        }
        PutU32(bytes, c.m_At, limit + 1);
        // The load at the limit may have set its file aside too; that copy has to go so that the
        // next one gets the plain name which is read below.
        std::filesystem::remove(SlotFile(0, "kryvane.save_failed"));
        WriteBytes(file, bytes);
        LogCapture log;
        EXPECT_FALSE(m_Game->SerializeGameData(true));
        EXPECT_TRUE(log.Contains(std::string(c.m_What) + ": " + std::to_string(limit + 1) + " of"));
        EXPECT_EQ(ReadBytes(SlotFile(0, "kryvane.save_failed")), bytes) << "kept as it was";
        std::filesystem::remove(SlotFile(0, "kryvane.save_failed"));
    }

    // In "cards.dat": the record count and a record's length.
    KryCharacter* hero = AddCharacter(1);
    ASSERT_TRUE(hero->SerializeCardStates(false));
    const std::string cards = ReadBytes(SlotFile(1, "cards.dat"));
    // What its check covers.
    const size_t covered = cards.size() - Vek::kCrcTrailerBytes;
    for (size_t at : {size_t(1), size_t(3)}) {
        SCOPED_TRACE(at);
        std::string bytes = cards;
        if (at == 1) {
            // The count is a single byte at offset 1, and the check reckons five bytes a record
            // after the first two bytes. With 62 covered bytes 12 records fit, so 13 is written;
            // the result fits the byte up to 1276 covered bytes.
            bytes[1] = char((covered - 2) / 5 + 1);
        } else {
            // The bytes left are counted from the length field's own start at offset 3: 62 covered
            // bytes leave 59, and 60 is one too many.
            PutU32(bytes, 3, u32(covered - 3 + 1));
        }
        // The check is renewed over the changed bytes, so that the refusal comes from the count or
        // length and not from a failed check.
        bytes = KryTest::Resealed(bytes);
        WriteBytes(SlotFile(1, "cards.dat"), bytes);
        LogCapture log;
        EXPECT_FALSE(hero->SerializeCardStates(true));
        EXPECT_TRUE(log.Contains(at == 1 ? "card records: " : "a card record: ")) << "one past the bytes left";
        EXPECT_EQ(ReadBytes(SlotFile(1, "cards.dat_failed")), bytes);
        std::filesystem::remove(SlotFile(1, "cards.dat_failed"));
    }
}

TEST_F(HostileSavesTest, FilesCutAtEveryLengthAreRefused) {
    KryCharacter* hero = AddCharacter(1, "Brann");
    hero->m_StateFlags[1] = true;
    m_Game->SetCurrentCharacter(hero);
    ASSERT_TRUE(m_Game->SaveGame(true, false));
    const std::string character = ReadBytes(SlotFile(1, "char.vek"));
    const std::string cards = ReadBytes(SlotFile(1, "cards.dat"));
    const std::string game = ReadBytes(SlotFile(0, "kryvane.save"));
    ASSERT_FALSE(character.empty() || cards.empty() || game.empty());

    int refused = 0;
    // What an earlier round kept aside goes, so that each round keeps its
    // file under the first name.
    auto clearKept = [this](u8 slot) {
        for (const auto& e : std::filesystem::directory_iterator(SlotFile(slot, "")))
            if (e.path().filename().string().find("_failed") != std::string::npos) std::filesystem::remove_all(e);
    };
    // The cut runs from the empty file to one byte short of the whole. cards.dat is written afresh
    // so that char.vek is the only damaged file of the round.
    for (size_t length = 0; length < character.size(); ++length) {
        clearKept(1);
        WriteBytes(SlotFile(1, "char.vek"), character.substr(0, length));
        WriteBytes(SlotFile(1, "cards.dat"), cards);
        LogCapture log;
        Vek::RefPtr<KryCharacter> loaded(m_Game->LoadCreateCharacters(1));
        // RefPtr takes a reference of its own, so the one from LoadCreateCharacters is given back
        // at once. A refused file still yields a character, but one without a name.
        loaded->Release();
        refused += !loaded->IsNamed() && log.Contains("it is kept as char.vek_failed");
        if (length % 97 == 0) {
            EXPECT_EQ(ReadBytes(SlotFile(1, "char.vek_failed")), character.substr(0, length));
        }
    }
    EXPECT_EQ(refused, int(character.size()));

    refused = 0;
    for (size_t length = 0; length < cards.size(); ++length) {
        clearKept(1);
        WriteBytes(SlotFile(1, "cards.dat"), cards.substr(0, length));
        LogCapture log;
        refused += !hero->SerializeCardStates(true) && log.Contains("cards.dat of slot 1 is damaged");
    }
    EXPECT_EQ(refused, int(cards.size()));

    // Set after the save, so the files below hold the earlier value for this key; a partly used
    // file would replace the 'M'.
    m_Game->m_KeyTable[3] = 'M';
    refused = 0;
    for (size_t length = 0; length < game.size(); ++length) {
        clearKept(0);
        WriteBytes(SlotFile(0, "kryvane.save"), game.substr(0, length));
        LogCapture log;
        refused += !m_Game->SerializeGameData(true) && log.Contains("kryvane.save is damaged");
    }
    EXPECT_EQ(refused, int(game.size()));
    EXPECT_EQ(m_Game->m_KeyTable[3], 'M') << "nothing of a refused file is used";
}

TEST_F(HostileSavesTest, ALevelNamedWithAPathMakesNoFileName) {
    KryCharacter* hero = AddCharacter(1, "Brann");
    hero->m_StateFlags[1] = true;
    KryFlexiLevel* level = hero->GetCurrentLevel();
    ASSERT_TRUE(level);
    level->SetName("..\\..\\..\\alice.profile");
    ASSERT_TRUE(hero->Save());
    Vek::RefPtr<KryCharacter> loaded(m_Game->LoadCreateCharacters(1));
    loaded->Release();
    ASSERT_TRUE(loaded->GetCurrentLevel());
    EXPECT_EQ(loaded->GetCurrentLevel()->GetName(), "..\\..\\..\\alice.profile") << "a name is only data";
    VekString name;
    LogCapture log;
    // The name came through saving and loading unchanged; it is stopped here, where a file name
    // would be made from it.
    EXPECT_FALSE(KryLevelSaveFileName(loaded->GetOpenGame()->GetName(), loaded->GetCurrentLevel()->GetName(), name));
    EXPECT_TRUE(log.Contains("refused the level name"));
}

}  // namespace
