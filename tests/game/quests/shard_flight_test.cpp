// The shard's flight on the fixture room with a hell wall at (600, 400):
// picked up, the shard rises, flies to the wall's side the hero stands on,
// bursts there and counts a hit; the angel lands at the wall's node and
// speaks the line of that hit; the camera returns to the hero. A level
// without a wall gives the camera back at once.

#include "game/objects/kry_drop_obj.h"
#include "game/quests/kry_angel.h"
#include "game/quests/kry_shard_flight.h"
#include "game/spells/kry_hell_objects.h"
#include "tests/game/quests/quest_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace KryTest {
namespace {

class ShardFlightTest : public QuestTest {
protected:
    KryHellWall2Obj* Wall() {
        Vek::RefPtr<KryHellWall2Obj> wall(new KryHellWall2Obj);
        wall->Setup({{-50, -100}, {50, -100}, {50, 100}, {-50, 100}}, nullptr, true, 600, 400, {600, 400}, 610, 401);
        return m_Dungeon->AddObject(wall.Get(), false) ? wall.Get() : nullptr;
    }
    KryHellWallColumnObj* Column(f32 x) {
        Vek::RefPtr<KryHellWallColumnObj> column(new KryHellWallColumnObj);
        column->Setup(3, 4, 1, x, 400);
        return m_Dungeon->AddObject(column.Get(), false) ? column.Get() : nullptr;
    }
    // The shard picked up as the hero picks up a drop.
    KryShardFlightCtrlObj* PickUpShard(f32 x, f32 y) {
        Vek::RefPtr<KryDropObj> drop(new KryDropObj());
        if (!drop->InitOtherType(KryDropObj::kQuestStone)) return nullptr;
        drop->SetPos(x, y);
        if (!m_Dungeon->AddObject(drop.Get(), false)) return nullptr;
        drop->PickUp(m_Dungeon.Get(), false);
        auto flights = ObjectsOf<KryShardFlightCtrlObj>();
        return flights.empty() ? nullptr : flights.front();
    }
    // The hero is set down beyond the wall, which blocks him otherwise.
    void MoveHero(f32 x, f32 y) {
        const u32 flags = m_Obj->m_Flags;
        m_Obj->m_Flags &= ~u32(kDungObjSolid | kDungObjCollideWalls);
        m_Dungeon->MoveObject(m_Obj.Get(), x - m_Obj->m_X, y - m_Obj->m_Y);
        m_Obj->m_Flags = flags;
        m_Obj->m_DrawnX = x;
        m_Obj->m_DrawnY = y;
    }
    // Frames of 10 ms until the flight leaves its state or the level.
    void RunWhile(KryShardFlightCtrlObj* flight, s32 state, int most = 2000) {
        for (int i = 0; i < most && flight->IsInGrid() && flight->m_State == state; ++i) Frame(0.01f);
    }
};

TEST_F(ShardFlightTest, AShardFliesToTheWallCountsAHitAndTheAngelSpeaksItsLine) {
    KryHellWall2Obj* wall = Wall();
    ASSERT_TRUE(wall);
    Vek::RefPtr<KryHellWall2Obj> heldWall(wall);
    KryHellWallColumnObj* west = Column(350);
    KryHellWallColumnObj* east = Column(850);
    ASSERT_TRUE(west && east);

    // The hero stands west of the wall: the shard aims at (450, 250), the camera 200 below.
    KryShardFlightCtrlObj* flight = PickUpShard(300, 400);
    ASSERT_TRUE(flight);
    Vek::RefPtr<KryShardFlightCtrlObj> held(flight);
    EXPECT_EQ(m_Dungeon->m_CameraTarget.Get(), flight);
    EXPECT_TRUE(m_Dungeon->m_CinematicMode);
    EXPECT_FALSE(flight->IsSerializationEnabled()) << "a level saved meanwhile leaves it out";
    EXPECT_EQ(flight->m_CameraGoal, (Vek::Point2D_f32{450, 450}));
    EXPECT_NEAR(flight->m_ShardDistanceLeft, std::sqrt(150.0f * 150.0f + 150.0f * 150.0f), 1e-2f);
    // The fixture has no effect files: without its shard effect the flight
    // arrives by its distance counter. The first half second only the shard rises.
    EXPECT_FALSE(flight->m_Shard.Get());
    const Vek::Point2D_f32 start = flight->GetPos();
    Frames(0.1f, 4);
    EXPECT_EQ(flight->GetPos(), start);
    EXPECT_EQ(flight->m_ShardPos, (Vek::Point2D_f32{300, 400}));
    // The camera point never moves more than 1050 units a second.
    Vek::Point2D_f32 last = flight->GetPos();
    for (int i = 0; i < 2000 && flight->m_State == KryShardFlightCtrlObj::kFlight; ++i) {
        Frame(0.01f);
        const Vek::Point2D_f32 now = flight->GetPos();
        EXPECT_LE(std::hypot(now.m_X - last.m_X, now.m_Y - last.m_Y), 10.5f + 1e-3f);
        last = now;
    }
    // The burst: the wall counts one hit from the west and bursts the west column only.
    ASSERT_EQ(flight->m_State, KryShardFlightCtrlObj::kHit);
    EXPECT_TRUE(flight->m_ShardArrived);
    EXPECT_EQ(wall->m_State, 1);
    EXPECT_TRUE(west->m_Burst);
    EXPECT_FALSE(east->m_Burst);
    EXPECT_GT(m_Dungeon->m_ShakeStrength + m_Dungeon->m_ShakeEffectTimer, 0.0f);
    RunWhile(flight, KryShardFlightCtrlObj::kHit);
    ASSERT_EQ(flight->m_State, KryShardFlightCtrlObj::kAngelLands);
    auto* angel = Vek::VekCast<KryAngelObj>(flight->m_Angel.Get());
    ASSERT_TRUE(angel);
    EXPECT_EQ(angel->GetPos(), (Vek::Point2D_f32{610, 401}));
    RunWhile(flight, KryShardFlightCtrlObj::kAngelLands);
    EXPECT_EQ(s_Subtitles, (std::vector<std::string>{"angel_3"}));
    RunWhile(flight, KryShardFlightCtrlObj::kAngelSpeaks);
    EXPECT_NEAR(flight->m_StateTime, 0.0f, 0.011f);
    EXPECT_EQ(angel->m_State, KryAngelObj::kTakeOff);
    for (int i = 0; i < 2000 && flight->IsInGrid(); ++i) Frame(0.01f);
    EXPECT_FALSE(flight->IsInGrid());
    EXPECT_FALSE(m_Dungeon->m_CinematicMode);
    EXPECT_EQ(m_Dungeon->m_CameraTarget.Get(), m_Obj.Get());
    // The wall still stands: the hero says nothing.
    EXPECT_TRUE(std::find(m_Recorder.m_Lines.begin(), m_Recorder.m_Lines.end(), 64u) == m_Recorder.m_Lines.end());

    // The second shard from the east opens the wall; the angel's other line,
    // and the hero's line once the wall is gone.
    MoveHero(900, 400);
    KryShardFlightCtrlObj* second = PickUpShard(950, 400);
    ASSERT_TRUE(second);
    Vek::RefPtr<KryShardFlightCtrlObj> heldSecond(second);
    EXPECT_EQ(second->m_CameraGoal, (Vek::Point2D_f32{680, 630}));
    RunWhile(second, KryShardFlightCtrlObj::kFlight);
    EXPECT_EQ(wall->m_State, 2);
    EXPECT_TRUE(east->m_Burst);
    for (int i = 0; i < 3000 && second->IsInGrid(); ++i) Frame(0.01f);
    EXPECT_FALSE(second->IsInGrid());
    EXPECT_EQ(s_Subtitles, (std::vector<std::string>{"angel_3", "angel_4"}));
    EXPECT_FALSE(wall->IsInGrid());
    EXPECT_TRUE(std::find(m_Recorder.m_Lines.begin(), m_Recorder.m_Lines.end(), 64u) != m_Recorder.m_Lines.end());
    EXPECT_EQ(m_Dungeon->m_CameraTarget.Get(), m_Obj.Get());
}

TEST_F(ShardFlightTest, WithoutAWallTheCameraReturnsAtOnce) {
    KryShardFlightCtrlObj* flight = PickUpShard(300, 400);
    ASSERT_TRUE(flight);
    Vek::RefPtr<KryShardFlightCtrlObj> held(flight);
    Frame(0.01f);
    EXPECT_FALSE(flight->IsInGrid());
    EXPECT_FALSE(m_Dungeon->m_CinematicMode);
    EXPECT_EQ(m_Dungeon->m_CameraTarget.Get(), m_Obj.Get());
    EXPECT_TRUE(ObjectsOf<KryAngelObj>().empty());
}

}  // namespace
}  // namespace KryTest
