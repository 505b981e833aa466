// The save of a game played in the program (tests/data/played_saves, the
// seeds of the save-file targets), read back as the game reads it over the
// content's tables: each hero whole and named, its cards as its own, the
// game data over those heroes. A format change that breaks the saves players
// keep fails here.

#include "engine/core/files/basic_serializator.h"
#include "fuzz/harness/fuzz_environment.h"
#include "fuzz/harness/fuzz_readers.h"
#include "game/app/character/kry_character.h"
#include "game/app/kryvane_game.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Vek::RefPtr;
using VekTest::LogCapture;

const fs::path kPlayed = VEK_TEST_DATA_DIR "/played_saves";

// A file over the bytes, which must outlive it.
RefPtr<Vek::File> FileOf(const fs::path& path, const std::string& bytes) {
    return VekFuzz::Environment::MemoryFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                            path.filename().c_str());
}

std::vector<fs::path> Below(const fs::path& dir, const std::string& suffix) {
    std::vector<fs::path> found;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (e.is_regular_file() && name.size() >= suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            found.push_back(e.path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

TEST(PlayedSaves, EachFileReadsBackWhole) {
    ASSERT_TRUE(fs::is_directory(kPlayed));
    RefPtr<KryvaneGame> game = VekFuzz::GameWithContentTables();

    // The heroes, each with its slot's cards.
    const std::vector<fs::path> heroes = Below(kPlayed, "char.vek");
    ASSERT_FALSE(heroes.empty());
    for (const fs::path& path : heroes) {
        SCOPED_TRACE(path.string());
        LogCapture log;
        const std::string bytes = VekTest::ReadFileBytes(path);
        RefPtr<Vek::File> file = FileOf(path, bytes);
        Vek::BasicSerializator ser(file.Get(), false);
        RefPtr<Vek::Object> loaded(ser.LoadHierarchyOfClass(KryCharacter::StaticGetClass(), true, false));
        ASSERT_TRUE(loaded);
        loaded->Release();
        KryCharacter* hero = Vek::VekCast<KryCharacter>(loaded.Get());
        ASSERT_TRUE(hero) << "read as a character";
        EXPECT_FALSE(ser.HadLoadErrors());
        EXPECT_TRUE(hero->IsNamed());
        EXPECT_GT(hero->m_Gold, 0u) << "the played hero's gold";
        const std::string slot = path.parent_path().filename().string();
        hero->m_SlotNumber = u8(std::stoi(slot.substr(slot.find('_') + 1)));
        // The game's reader of a slot's hero takes it too: a file from before
        // the check.
        if (KryCharacter* read = KryvaneGame::ReadCharacter(FileOf(path, bytes).Get(), hero->m_SlotNumber, nullptr)) {
            EXPECT_FALSE(read->m_FileChecked);
            read->Release();
        } else {
            ADD_FAILURE() << "refused by the game's reader";
        }
        hero->CreateAllCards();
        hero->ReloadCardData();
        game->InsertObject(hero);

        const fs::path cards = path.parent_path() / "cards.dat";
        ASSERT_TRUE(fs::is_regular_file(cards));
        KryCharacter::CardsRead outcome = KryCharacter::CardsRead::kDamaged;
        const std::string cardBytes = VekTest::ReadFileBytes(cards);
        EXPECT_TRUE(hero->ReadCardStates(FileOf(cards, cardBytes).Get(), &outcome));
        EXPECT_EQ(outcome, KryCharacter::CardsRead::kWhole);
    }

    // The game data, whose marks name those heroes.
    const std::vector<fs::path> data = Below(kPlayed, "kryvane.save");
    ASSERT_EQ(data.size(), 1u);
    {
        LogCapture log;
        const std::string bytes = VekTest::ReadFileBytes(data[0]);
        EXPECT_TRUE(game->ReadGameData(FileOf(data[0], bytes).Get()));
        EXPECT_FALSE(log.Contains("damaged")) << "nothing refused";
    }

    // A level needs its tileset to be read whole: the played levels seed
    // the level readers' targets.
    EXPECT_FALSE(Below(kPlayed, ".dung").empty());
    VekFuzz::Environment::Get().ClearFiles();
}

// A hero's file from before the check whose experience was damaged (a level-1
// hero's raised to 10,485,760, the experience of level 50, but within what
// the game could give) reads whole by itself; beside the game data that knows
// the hero at level 1 it is refused, and the player told.
TEST(PlayedSaves, AnUncheckedHeroWhoseExperienceContradictsItsLevelIsRefused) {
    RefPtr<KryvaneGame> game = VekFuzz::GameWithContentTables();
    const fs::path damaged = VEK_TEST_DATA_DIR "/hostile-inputs/char_vek-2-exp-of-level-50";
    const std::string bytes = VekTest::ReadFileBytes(damaged);
    LogCapture log;
    KryCharacter* hero = KryvaneGame::ReadCharacter(FileOf(damaged, bytes).Get(), 1, nullptr);
    ASSERT_TRUE(hero) << "nothing in the file itself says it is damaged";
    EXPECT_EQ(hero->m_Level, KryCharacter::kMaxLevel);
    hero->CreateAllCards();
    game->InsertObject(hero);
    hero->Release();
    game->SetCurrentCharacter(hero);

    const std::string data = VekTest::ReadFileBytes(kPlayed / "slot_0" / "kryvane.save");
    EXPECT_TRUE(game->ReadGameData(FileOf("kryvane.save", data).Get())) << "the game data is whole";
    EXPECT_TRUE(log.Contains("char.vek of slot 1 holds the experience of level 50, kryvane.save level 1"));
    EXPECT_EQ(game->m_SaveProblems, std::vector<VekString>{"char.vek"});
    ASSERT_EQ(game->FindCharacterBySlot(1), hero);
    EXPECT_FALSE(hero->IsNamed()) << "a new hero plays the slot";
    EXPECT_EQ(hero->m_Level, 1);
    VekFuzz::Environment::Get().ClearFiles();
}

}  // namespace
