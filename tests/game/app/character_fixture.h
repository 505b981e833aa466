#pragma once
// A game root over small data tables, in a save area with the current
// profile "alice" whose slots belong to the game folder "kry_v2".
//
// Tables: experience T(n) = 50 n (n - 1) for levels n = 1..50, reached at
// mod 2.3 n; 40 gossip ids, the monster families 1..7 told by gossips 25..31;
// monsters of the families 1..8 (type 101 shown as 101, 102 counted under
// 101, 103 without a shown type, 801 of the family 8); cards 0..79, of every
// class but 10 (the warrior's), 11 and 16 (the rogue's; 16 an attack card)
// and 12 (the mage's); 14 is an artifact, 57 and 79 items; cards 3, 4 and 5
// may take one legend each (38, 39, 40).

#include "game/app/character/kry_character.h"
#include "game/app/character/kry_game_data.h"
#include "game/app/kryvane_game.h"
#include "tests/launcher/core/launcher_fixture.h"

#include <filesystem>
#include <string>
#include <vector>

namespace KryTest {

class CharacterTest : public LumTest::LauncherTest {
protected:
    CharacterTest();
    ~CharacterTest() override;

    // Replaces a table of the game root.
    void SetTable(KryGameData::Table table, const std::string& csv);
    // Gives another game root the fixture's tables.
    void UseTables(KryvaneGame* game) const;
    // A character of the slot's class, reset, in the game root.
    KryCharacter* AddCharacter(u8 slot, const VekString& name = "hero");
    // The same, named by the player.
    KryCharacter* Named(u8 slot, const VekString& name);
    // The temporary files of writes that did not finish, in the save area.
    std::vector<std::string> Temporaries() const;
    std::filesystem::path SlotFile(u8 slot, const std::string& name) const {
        return Files() / "game_kry_v2" / ("slot_" + std::to_string(slot)) / name;
    }

    Vek::RefPtr<KryvaneGame> m_Game;
    Vek::RefPtr<Vek::DataMatrix> m_Tables[kKryDataTableCount];
};

// A character test whose save area lies in memory (when /dev/shm is there):
// for tests that write many files, where syncing to a disk costs time and
// shows nothing the test looks for.
class InMemoryCharacterTest : public CharacterTest {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

private:
    static inline std::string s_OldBase;
    static inline bool s_HadBase = false;
};

// The standard tables.
std::string GlobalsCsv();
std::string ExpCsv();
std::string GossipCsv();
std::string CardsCsv();
// The bytes of a whole file.
std::string ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::string& bytes);

}  // namespace KryTest
