#pragma once
// The character's runs over small balance data: the character tests' tables
// with the rows the games, their rewards and level entry read, three balance
// tilesets of equal weight ("maze", "catacombs", "hell", so each holds
// 115 / 3 mods) with two paths each, the balancer's curves, and a campaign
// tileset "tilesets\maze.vek" that level entry can generate levels from.
//
// Monster types 101 (hp 1, xpc 1), 102 (hp 2, xpc 1.5, shown as 101), 201,
// 301, 401 and 501 (hp 2..5, xpc 1).

#include "game/app/levels/kry_balans_tileset.h"
#include "game/app/levels/kry_flexi_game.h"
#include "tests/game/app/character_fixture.h"

#include <map>
#include <string>

namespace KryTest {

class RunTest : public CharacterTest {
protected:
    RunTest();
    ~RunTest() override;

    // Gives another game root the fixture's tables, curves and balance tilesets.
    void UseRunData(KryvaneGame* game);
    // Sets a row of the globals table (the fixture's other rows stay).
    void SetGlobal(const std::string& row, const std::string& value);
    // Replaces one of the game root's tables.
    void SetRootTable(Vek::RefPtr<Vek::DataMatrix> KryvaneGame::*member, const std::string& csv);
    // A balance monster entry of the type in the path, over the window.
    static KryBalansMonster* AddMonster(KryBalansPath* path, u32 type, f32 start, f32 end, f32 scale);
    // The character's open game closed as finished, and the next one set up
    // as the screens do: a quest game by its seed, any other of the length.
    KryFlexiGame* PlayNextGame(KryCharacter* character, f32 length);
    // Every level of the game visited: the last one open and visited.
    static void VisitAllLevels(KryFlexiGame* game);
    // The slot's level files, relative to the slot folder.
    std::filesystem::path LevelFile(u8 slot, const std::string& name) const { return SlotFile(slot, "dung") / name; }

    KryBalansTileset* m_Tilesets[3] = {};
    std::map<std::string, std::string> m_Globals;
    Vek::RefPtr<Vek::DataMatrix> m_Quests;

private:
    void GiveBalance(KryvaneGame* game);
};

}  // namespace KryTest
