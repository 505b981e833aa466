#pragma once
// The spell objects on the game's dungeon level: the fixture room of the
// dungeon tests with its path (200,400)-(600,400)-(1000,400), the real hero
// of a warrior with 10 hit points and 20 mana, monsters of the creature
// tests' tables, a cards table with the cards the spells read, and scripted
// frames of the level.

#include "game/app/character/kry_character.h"
#include "game/creatures/monsters/kry_monster_casting_obj.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/dungeon/dungeon_hooks.h"
#include "game/dungeon/kry_dungeon.h"
#include "tests/game/creatures/monster_fixture.h"

#include <vector>

namespace KryTest {

class SpellLevelTest : public MonsterTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A monster of the type at the point with that many hearts, unpacked.
    KryMonsterObj* Place(s32 type, f32 x, f32 y, u8 hearts = 3);
    // A monster of type 101 at the point in its casting state, casting an
    // axe throw; its cast, or null when none could be made.
    KryMonsterCastingObj* PlaceCaster(f32 x, f32 y);
    // The monster keeps its place through the frames (it still acts otherwise).
    void Hold(KryMonsterObj* m) { m_Held.push_back({Vek::WeakPtr<KryDungObj>(m), m->GetPos()}); }
    // The card at the level (1..3) in the slot, ready; null when it cannot be made.
    IKryCard* Slot(u32 id, u8 level, s32 slot = 0);
    // One frame of the level's objects (not the hero), dt each; the removed go.
    void Frame(f32 dt);
    void Frames(f32 dt, int n) {
        for (int i = 0; i < n; ++i) Frame(dt);
    }
    template <class T>
    std::vector<T*> ObjectsOf() {
        std::vector<T*> out;
        m_Dungeon->ForEachObject([&](KryDungObj* o) {
            if (auto* t = dynamic_cast<T*>(o)) out.push_back(t);
        });
        return out;
    }
    // The object written with the level record and read back into a fresh
    // object of its class (references resolved against the same level).
    template <class T>
    Vek::RefPtr<T> RoundTrip(T* obj);

    Vek::RefPtr<KryCharacter> m_Hero;
    Vek::RefPtr<KryDungeon> m_Dungeon;
    Vek::RefPtr<KryPlayerObj> m_Obj;
    f32 m_Speed = 300.0f, m_SlowTime = 4.0f;
    KryDungeonHooks m_SavedDungeonHooks;
    std::vector<std::pair<Vek::WeakPtr<KryDungObj>, Vek::Point2D_f32>> m_Held;
};

// Writes the object's record and reads it into a new object of its class.
Vek::RefPtr<KryDungObj> RoundTripRecord(KryDungObj* obj, KryDungeonBase* dungeon);

template <class T>
Vek::RefPtr<T> SpellLevelTest::RoundTrip(T* obj) {
    Vek::RefPtr<KryDungObj> copy = RoundTripRecord(obj, m_Dungeon.Get());
    return Vek::RefPtr<T>(Vek::VekCast<T>(copy.Get()));
}

}  // namespace KryTest
