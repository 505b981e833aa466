#pragma once
// Spell objects on a fixture level: the monsters' fixture (game root with
// small tables, the fixture room with its path, monsters of the test types)
// with the game's own dungeon level, the real hero of a character of a class
// and the cards of a small cards table, and scripted frames in which the
// hero and then the grid are updated.

#include "game/app/character/kry_character.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/kry_dungeon_game.h"
#include "tests/game/creatures/monster_fixture.h"

#include <string>
#include <vector>

namespace KryTest {

class SpellTest : public MonsterTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The hero of the class (0 warrior, 1 rogue, 2 mage) at the level on the
    // path at (x, 400), facing east.
    void MakeHero(u8 heroClass, u8 level = 1, f32 x = 200.0f);
    // The card of the cards table's id at State 2..4 (card level 1..3) in a bar slot.
    IKryCard* SlotCard(u32 id, u8 state, u32 slot = 0);
    // A monster of a test type at the point in the game's level.
    KryMonsterObj* Place(s32 type, f32 x, f32 y, u8 hearts = 3);
    // One frame: the hero, then the level's objects; released objects go.
    void Frame(f32 dt);
    void Run(f32 seconds, f32 dt = 1.0f / 60.0f);
    // The level saved and read back into a new game level.
    Vek::RefPtr<KryDungeon> SaveAndLoad();

    template <class T>
    std::vector<T*> ObjectsOf(KryDungeonBase* d = nullptr) {
        std::vector<T*> out;
        (d ? d : m_Dungeon.Get())->ForEachObject([&out](KryDungObj* o) {
            if (auto* t = dynamic_cast<T*>(o)) out.push_back(t);
        });
        return out;
    }
    // The objects of exactly that class name.
    u32 Count(const char* className, KryDungeonBase* d = nullptr);

    Vek::RefPtr<KryCharacter> m_Hero;
    Vek::RefPtr<KryDungeon> m_Dungeon;
    Vek::RefPtr<KryPlayerObj> m_Obj;
    f32 m_Speed = 300.0f, m_SlowTime = 4.0f;
    KryDungeonGame* m_SavedGame = nullptr;
};

// The cards table of the spell tests: the rows of the game's content for the
// cards these tests put in slots.
std::string SpellCardsTable();

}  // namespace KryTest
