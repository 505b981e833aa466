#pragma once
// Monsters on a fixture level: a game root with small tables of its own
// (globals, monster types, boss stages), the fixture room of the dungeon
// tests with its path, a hero that records what is done to it, the test
// figure as every monster's body, and scripted frames.

#include "engine/core/resources/data_matrix.h"
#include "game/app/kryvane_game.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "tests/game/creatures/creature_fixture.h"

#include <map>
#include <string>
#include <vector>

namespace KryTest {

// A semicolon table: a header and rows, each record ending with ";" CR LF.
std::string CsvTable(const std::vector<std::string>& header, const std::vector<std::vector<std::string>>& rows);
// A cards table of the rows: id, class, name, Klasa, Req, the three
// cooldowns, effects and costs, targeted, var0..var3.
std::string CardsTable(const std::vector<std::vector<std::string>>& rows);
// The monsters table of the tests: the default cells of every column, and
// the rows of the test types with the cells they change.
std::string MonstersTable(const std::vector<std::pair<s32, std::map<std::string, std::string>>>& rows);
// The types the tests use.
std::string DefaultMonsters();
std::string DefaultBosses();
// Globals and dungeon globals, with the values of the map replacing the defaults.
std::string GlobalsTable(const std::map<std::string, f32>& values = {});

// The hero: what monsters do to it is recorded.
class TestPlayer : public KryPlayerObj {
    VEK_DECLARE_CLASS(TestPlayer)
    TestPlayer();
    s32 Damage(KryDungObj* source, KryDamageRecord& record, KryDungeonBase*, f32, f32) override {
        m_Hits.push_back(record);
        m_HitTimes.push_back(m_Clock);
        return 1;
    }
    bool IsDamageable() override { return true; }
    bool Stun(KryDungObj*, f32) override {
        ++m_Stuns;
        return true;
    }
    std::vector<KryDamageRecord> m_Hits;
    std::vector<f32> m_HitTimes;
    f32 m_Clock = 0;
    s32 m_Stuns = 0;
};

// The level: its player is the test hero; objects within 500 units of it
// are in the activation range.
class MonsterLevel : public KryDungeonBase {
    VEK_DECLARE_CLASS(MonsterLevel)
    explicit MonsterLevel(const VekString& name = VekString("monster_level")) : KryDungeonBase(name) {}
    KryDungObj* GetPlayer() override { return m_Player.Get(); }
    bool IsInActivationRange(KryDungObj* obj) override;
    KryDungObj* GetPadSelectedObject() const override { return m_PadSelected.Get(); }
    Vek::WeakPtr<KryDungObj> m_Player;
    Vek::WeakPtr<KryDungObj> m_PadSelected;
};

class MonsterTest : public CreatureFigure {
protected:
    void SetUp() override;
    void TearDown() override;

    // Replaces a table of the game root.
    void UseTable(Vek::RefPtr<Vek::DataMatrix> KryvaneGame::*member, const std::string& text);
    // A new monster of the type at the point, added to the level.
    KryMonsterObj* Spawn(s32 type, f32 x, f32 y, u8 state = DMS_IDLE, bool keepState = false, u8 bossLevel = 0,
                         s32 rescale = -100);
    // n frames of the level's objects, dt each.
    void Frames(f32 dt, int n = 1);
    void PlacePlayer(f32 x, f32 y);
    // The fixture room of the dungeon tests, built again.
    void BuildLevel();

public:
    void AddWall(f32 x0, f32 y0, f32 x1, f32 y1);

protected:
    Vek::RefPtr<KryvaneGame> m_Game;
    Vek::RefPtr<MonsterLevel> m_Level;
    Vek::RefPtr<TestPlayer> m_Player;
    f32 m_Clock = 0;
};

}  // namespace KryTest
