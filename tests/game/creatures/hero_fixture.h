#pragma once
// The real hero on the fixture room's path (200,400)-(600,400)-(1000,400) of
// a game level, with a warrior of 10 hit points; the view shows the room.
// Scripted mouse input and frames of the hero and the level's objects.

#include "engine/core/root/root.h"
#include "game/app/character/kry_character.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/dungeon/kry_dungeon.h"
#include "tests/game/creatures/monster_fixture.h"

namespace KryTest {

constexpr u8 kLeftMouse = 0x01, kRightMouse = 0x02;

class HeroLevelTest : public MonsterTest {
protected:
    void SetUp() override;
    void TearDown() override;
    s32 Node(s32 x, s32 y) { return m_Dungeon->GetPathNodeFromPoint(x, y); }
    // The cursor over a world point.
    void PointAt(f32 x, f32 y);
    // Nothing held, the cursor at the corner, nothing blocked, no pad.
    static void ResetInput();
    void Press(u8 key) { Vek::Root::Get()->GetInput().m_Keys[key] = Vek::kKeyDown | Vek::kKeyPressed; }
    void Release(u8 key) { Vek::Root::Get()->GetInput().m_Keys[key] = Vek::kKeyReleased; }
    // One frame: the hero, then the level's objects; the key edges pass.
    void Frame(f32 dt);
    // A woken monster of the type with its hearts, added to the level.
    KryMonsterObj* Place(s32 type, f32 x, f32 y, u8 hearts);

    f32 m_Speed = 300.0f, m_SlowTime = 4.0f;
    Vek::RefPtr<KryCharacter> m_Hero;
    Vek::RefPtr<KryDungeon> m_Dungeon;
    Vek::RefPtr<KryPlayerObj> m_Obj;
};

}  // namespace KryTest
