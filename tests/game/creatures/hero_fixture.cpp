/*
 * Sets the real player object up in a KryDungeon on top of the level MonsterTest::SetUp has made,
 * and steps both by hand. SetUp makes that dungeon the current one; TearDown gives the place back
 * to m_Level before the base class cleans up. In between, a test writes keys and cursor into the
 * root's shared input state and calls Frame, which updates the hero, then the grid objects, and
 * last reduces the key edges to held or up.
 */
#include "tests/game/creatures/hero_fixture.h"

#include "engine/core/root/random.h"
#include "tests/game/dungeon/dungeon_fixture.h"

#include <cstring>

namespace KryTest {

void HeroLevelTest::SetUp() {
    MonsterTest::SetUp();
    m_Game->m_Cells.m_PlayerBaseMoveSpeed = &m_Speed;
    m_Game->m_Cells.m_PlayerSlowSpeed = &m_Speed;
    m_Game->m_Cells.m_IceSlowTimePlayer = &m_SlowTime;
    // The row is found by its key text, so the fixture does not depend on the row order. With its
    // multipliers at 1 the difficulty leaves the slow time unscaled.
    for (u32 i = 0; i < KryvaneGame::kDifficultyMultiplierCount; ++i)
        if (std::strcmp(KryvaneGame::kDifficultyMultiplierRows[i], "mult_player_slow_time_%d") == 0)
            for (f32& m : m_Game->m_DifficultyMultipliers[i]) m = 1.0f;
    m_Hero = new KryCharacter("warrior", 0);
    m_Hero->m_MaxHitPoints = m_Hero->m_HitPoints = 10;
    m_Game->InsertObject(m_Hero.Get());
    m_Game->m_CurrentCharacter = m_Hero.Get();
    m_Game->ResetKeyTable();

    // The base fixture's player leaves m_Level here; from now on the hero is m_Obj in m_Dungeon.
    m_Level->RemoveObject(m_Player.Get(), 0);
    m_Dungeon = new KryDungeon("game_level");
    BuildFixtureRoom(*m_Dungeon);
    m_Dungeon->m_ViewRect[2] = 1280;
    m_Dungeon->m_ViewRect[3] = 720;
    m_Dungeon->m_CameraX = 600;
    m_Dungeon->m_CameraY = 400;
    KryDungeonBase::SetCurrent(m_Dungeon.Get());
    m_Obj = new KryPlayerObj;
    m_Dungeon->m_Player = m_Obj.Get();
    m_Obj->Init(m_Dungeon.Get(), Node(200, 400), 8, 0);
    m_Obj->m_InputLockTime = -1;
    m_Dungeon->AddObject(m_Obj.Get(), false);

    ResetInput();
    Vek::Root::Get()->m_CursorInWindow = 1;
}

void HeroLevelTest::TearDown() {
    ResetInput();
    Vek::Root::Get()->m_CursorInWindow = 0;
    // The objects go while m_Dungeon is still the current dungeon. m_Obj keeps its own reference
    // until further down, so the hero outlives the clearing.
    m_Dungeon->ClearAllObjects();
    m_Dungeon->m_Player = nullptr;
    m_Dungeon->m_DeferredRelease.clear();
    m_Dungeon->m_PurgeMonsterTypes = false;
    m_Dungeon = nullptr;
    KryDungeonBase::SetCurrent(m_Level.Get());
    m_Game->m_CurrentCharacter = nullptr;
    m_Obj = nullptr;
    MonsterTest::TearDown();
}

void HeroLevelTest::ResetInput() {
    // The root's input outlives a test: each starts from none held, the
    // cursor at the corner, nothing blocked and no pad.
    Vek::InputState& input = Vek::Root::Get()->GetInput();
    std::memset(input.m_Keys, 0, sizeof(input.m_Keys));
    input.m_CursorX = input.m_CursorY = 0;
    input.m_ActiveController = nullptr;
    input.m_PadInput = 0;
    input.m_InputBlocked = 0;
}

void HeroLevelTest::PointAt(f32 x, f32 y) {
    const Vek::Point2D_f32 s = m_Dungeon->WorldToScreen(x, y);
    Vek::InputState& input = Vek::Root::Get()->GetInput();
    // Adding a half before the cast rounds a positive coordinate to the nearest pixel: 12.6
    // becomes 13, where the bare cast would give 12.
    input.m_CursorX = s32(s.m_X + 0.5f);
    input.m_CursorY = s32(s.m_Y + 0.5f);
}

void HeroLevelTest::Frame(f32 dt) {
    m_Dungeon->m_LastScaledDt = dt;
    m_Obj->Update(dt, m_Dungeon.Get(), 0);
    m_Dungeon->UpdateGridObjects(dt);
    m_Dungeon->m_DeferredRelease.clear();
    // A key pressed and let go within the frame is up once the frame ends.
    for (u8& k : Vek::Root::Get()->GetInput().m_Keys)
        k = (k & Vek::kKeyDown) && !((k & Vek::kKeyPressed) && (k & Vek::kKeyReleased)) ? u8(Vek::kKeyDown) : u8(0);
}

// Returns null when the level refuses the monster; the local reference then frees it. On success
// the level holds it and the caller gets a plain pointer. The hearts are set before Unpack, so it
// wakes with the given count as both its current and its maximum hearts.
KryMonsterObj* HeroLevelTest::Place(s32 type, f32 x, f32 y, u8 hearts) {
    Vek::RefPtr<KryMonsterObj> m(new KryMonsterObj());
    m->Init(u16(type), 0, Vek::GetRandomEngine(), DMS_IDLE, false, 0, -100, false, x, y);
    m->m_Hearts = m->m_MaxHearts = hearts;
    m->Unpack(false);
    return m_Dungeon->AddObject(m.Get(), false) ? m.Get() : nullptr;
}

}  // namespace KryTest
