// The cook's level on the fixture room: the key's chance by the pots left,
// the key rooms (their pots, outcome, record, door and emergencies), the
// opening lockdown tour with its door times and springs, and the key's
// flight to the lock.

#include "game/objects/kry_container_obj.h"
#include "game/objects/kry_door_obj.h"
#include "game/objects/kry_drop_obj.h"
#include "game/quests/kry_quest_objects.h"
#include "tests/game/quests/quest_fixture.h"
#include "tests/support/record_serializator.h"

#include <gtest/gtest.h>

namespace KryTest {
namespace {

class CookQuestTest : public QuestTest {
protected:
    KryDoorObj* AddDoor(f32 x, f32 y) {
        Vek::RefPtr<KryDoorObj> door(new KryDoorObj());
        door->SetPos(x, y);
        door->m_LockOffset = {0, -20};
        return m_Dungeon->AddObject(door.Get(), false) ? door.Get() : nullptr;
    }
    KryContainerObj* AddPot(f32 x, f32 y) {
        Vek::RefPtr<KryContainerObj> pot(new KryContainerObj());
        pot->m_Kind = KryContainerObj::kCookBarrel;
        pot->SetPos(x, y);
        return m_Dungeon->AddObject(pot.Get(), false) ? pot.Get() : nullptr;
    }
    // A key room over x in [500, 900], y in [300, 500], its door at (700, 300).
    KryCookDoorCtrlObj* AddRoom() {
        Vek::RefPtr<KryCookDoorCtrlObj> room(new KryCookDoorCtrlObj());
        room->SetPos(700, 350);
        room->m_Polygon = {{500, 300}, {900, 300}, {900, 500}, {500, 500}};
        return m_Dungeon->AddObject(room.Get(), false) ? room.Get() : nullptr;
    }
};

TEST_F(CookQuestTest, TheKeyChanceRisesAsThePotsRunOut) {
    struct Case {
        s32 m_Left, m_Initial;
        u8 m_QuestLevel;
        s32 m_Chance;
    };
    for (const Case c : {Case{4, 10, 2, 0}, Case{3, 10, 2, 44}, Case{2, 10, 2, 62}, Case{1, 10, 2, 81},
                         Case{0, 10, 2, 100}, Case{5, 10, 1, 0}, Case{3, 10, 4, 41}, Case{1, 0, 3, 0}}) {
        SCOPED_TRACE(c.m_Left);
        EXPECT_EQ(KryCookDoorCtrlObj::KeyChance(c.m_Left, c.m_Initial, c.m_QuestLevel), c.m_Chance);
    }
    // The spring reaches its goal without overshoot.
    Vek::Point2D_f32 p{0, 0}, v{0, 0};
    for (int i = 0; i < 200; ++i) {
        p = Kry::SmoothDamp2D(p, {100, 0}, v, 0.01f, 0.3f);
        EXPECT_LE(p.m_X, 100.0f);
    }
    EXPECT_NEAR(p.m_X, 100.0f, 0.5f);
}

TEST_F(CookQuestTest, ARoomCountsItsPotsAndItsLastPotHoldsTheKey) {
    KryDoorObj* door = AddDoor(700, 300);
    KryCookDoorCtrlObj* room = AddRoom();
    KryContainerObj* inside = AddPot(600, 400);
    KryContainerObj* outside = AddPot(300, 400);
    ASSERT_TRUE(door && room && inside && outside);
    room->NotifyStartGame(m_Dungeon.Get());
    EXPECT_EQ(room->Door(), door);
    EXPECT_EQ(room->m_InitialCount, 1);
    EXPECT_EQ(room->m_RemainingCount, 1);
    EXPECT_EQ(KryCookDoorCtrlObj::FindAtPoint(600, 400), room);
    EXPECT_EQ(KryCookDoorCtrlObj::FindAtPoint(300, 400), nullptr);
    // The containers reach the rooms through the level's slots.
    const KryDungeonHooks& hooks = KryGetDungeonHooks();
    ASSERT_TRUE(hooks.m_RollCookBarrelOutcome && hooks.m_FindCookDoorArea);
    EXPECT_EQ(hooks.m_FindCookDoorArea(600, 400), room);
    EXPECT_EQ(hooks.m_RollCookBarrelOutcome(outside), -1);
    EXPECT_EQ(hooks.m_RollCookBarrelOutcome(inside), 1);
    EXPECT_EQ(room->m_KeyGiven, 1);
    EXPECT_EQ(room->m_RemainingCount, 0);
    // Once given the key never comes again.
    room->m_RemainingCount = 1;
    for (int i = 0; i < 50; ++i) {
        room->m_RemainingCount = 1;
        const s32 k = hooks.m_RollCookBarrelOutcome(inside);
        EXPECT_TRUE(k >= 2 && k <= 10) << k;
    }

    // The record keeps the counts, the key and the outline.
    room->m_RemainingCount = 0;
    Vek::RefPtr<KryCookDoorCtrlObj> copy = RoundTrip(room);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->m_InitialCount, 1);
    EXPECT_EQ(copy->m_KeyGiven, 1);
    EXPECT_EQ(copy->m_Polygon, room->m_Polygon);
    EXPECT_EQ(copy->Door(), nullptr);
    // An outline larger than its record is refused.
    VekTest::RecordSerializator out(false);
    ASSERT_TRUE(room->Serialize(&out, m_Dungeon.Get()));
    auto& bytes = out.m_File->m_Data;
    const size_t countAt = bytes.size() - 4 * 8 - 4;
    bytes[countAt] = char(0xFF);
    bytes[countAt + 1] = char(0xFF);
    VekTest::RecordSerializator in(true);
    in.m_File->m_Data = bytes;
    Vek::RefPtr<KryCookDoorCtrlObj> bad(new KryCookDoorCtrlObj());
    EXPECT_FALSE(bad->Serialize(&in, m_Dungeon.Get()));
}

TEST_F(CookQuestTest, TheDoorOfARoomIsTheNearestAndEmergenciesOpenIt) {
    KryDoorObj* far = AddDoor(850, 300);
    KryDoorObj* near = AddDoor(720, 300);
    KryCookDoorCtrlObj* room = AddRoom();
    ASSERT_TRUE(far && near && room);
    far->m_LockState = near->m_LockState = KryDoorObj::kLocked;
    // Of two doors the nearer serves; without pots the door opens at once.
    room->NotifyStartGame(m_Dungeon.Get());
    EXPECT_EQ(room->Door(), near);
    Frame(0.01f);
    EXPECT_LE(near->m_LockState, 1.0f);
    EXPECT_EQ(room->m_KeyGiven, 1);

    // The key was given but is gone: the room opens after a second, and
    // while a key lies in the level it is looked for once a second.
    near->m_LockState = KryDoorObj::kLocked;
    Vek::RefPtr<KryDropObj> key(new KryDropObj());
    key->m_Kind = KryDropObj::kQuestKey;
    key->SetPos(600, 450);
    m_Dungeon->AddObject(key.Get(), false);
    Frames(0.1f, 25);
    EXPECT_FLOAT_EQ(near->m_LockState, KryDoorObj::kLocked);
    EXPECT_GT(room->m_CheckTimer, 0.0f);
    m_Dungeon->RemoveObject(key.Get(), 0);
    Frames(0.1f, 11);
    EXPECT_LE(near->m_LockState, 1.0f);

    // A room with no door near keeps none and opens nothing.
    Vek::RefPtr<KryCookDoorCtrlObj> lonely(new KryCookDoorCtrlObj());
    lonely->SetPos(200, 700);
    m_Dungeon->AddObject(lonely.Get(), false);
    lonely->NotifyStartGame(m_Dungeon.Get());
    EXPECT_EQ(lonely->Door(), nullptr);
    Frame(0.01f);
    EXPECT_EQ(lonely->m_KeyGiven, 0);
}

TEST_F(CookQuestTest, TheLockdownVisitsEveryDoorFromTheCookOutwardAndReturns) {
    KryMonsterObj* cook = QuestBoss(-1, 1000, 400);
    ASSERT_TRUE(cook);
    KryDoorObj* d2 = AddDoor(600, 300);
    KryDoorObj* d1 = AddDoor(800, 300);
    KryDoorObj* d3 = AddDoor(300, 300);
    ASSERT_TRUE(d1 && d2 && d3);
    Vek::RefPtr<KryCookLockdownCtrlObj> tour(new KryCookLockdownCtrlObj());
    tour->SetPos(500, 500);
    m_Dungeon->AddObject(tour.Get(), false);
    tour->NotifyStartGame(m_Dungeon.Get());
    EXPECT_EQ(KryCookLockdownCtrlObj::Cook().Get(), cook);
    ASSERT_EQ(tour->m_Doors.size(), 3u);
    EXPECT_EQ(tour->m_Doors[0].Get(), d1);
    EXPECT_EQ(tour->m_Doors[2].Get(), d3);
    EXPECT_EQ(d1->m_VoiceLine, 61);
    EXPECT_TRUE(m_Dungeon->m_CinematicMode);
    EXPECT_TRUE(m_Dungeon->IsForcedActiveObj(cook));

    // Each door: the spring settings on the way and the delay after locking.
    std::vector<f32> smooth, speed, delay;
    std::vector<s32> lockedAt;
    s32 phase = tour->m_Phase;
    for (int i = 0; i < 4000 && tour->IsInGrid(); ++i) {
        Frame(0.01f);
        if (tour->m_Phase == phase) continue;
        phase = tour->m_Phase;
        if (phase == KryCookLockdownCtrlObj::kToDoor) {
            smooth.push_back(tour->m_SmoothTime);
            speed.push_back(tour->m_MaxSpeed);
            EXPECT_EQ(m_Dungeon->m_CameraTarget.Get(), tour.Get());
        }
        if (phase == KryCookLockdownCtrlObj::kClosing) {
            delay.push_back(tour->m_DoorDelay);
            lockedAt.push_back(tour->m_DoorIndex);
        }
    }
    EXPECT_FALSE(tour->IsInGrid());
    ASSERT_EQ(delay.size(), 3u);
    EXPECT_NEAR(smooth[0], 0.3f, 1e-5f);
    EXPECT_NEAR(smooth[1], 0.25f, 1e-5f);
    EXPECT_NEAR(smooth[2], 0.2f, 1e-5f);
    EXPECT_EQ(speed, (std::vector<f32>{3000, 3800, 4600}));
    EXPECT_NEAR(delay[0], 1.3f, 1e-5f);
    EXPECT_NEAR(delay[1], 1.2f, 1e-5f);
    EXPECT_NEAR(delay[2], 1.1f, 1e-5f);
    for (KryDoorObj* d : {d1, d2, d3}) EXPECT_GE(d->m_LockState, KryDoorObj::kLocked);
    EXPECT_FALSE(m_Dungeon->m_CinematicMode);
    EXPECT_EQ(m_Dungeon->m_CameraTarget.Get(), m_Obj.Get());
    EXPECT_EQ(m_Recorder.m_Lines, std::vector<u32>{0});
}

TEST_F(CookQuestTest, ALockdownWithoutDoorsOrCookEndsCleanly) {
    // No cook: the controller goes at once.
    Vek::RefPtr<KryCookLockdownCtrlObj> none(new KryCookLockdownCtrlObj());
    m_Dungeon->AddObject(none.Get(), false);
    KryCookLockdownCtrlObj::Cook().Reset(nullptr);
    none->NotifyStartGame(m_Dungeon.Get());
    EXPECT_FALSE(none->IsInGrid());

    // A cook but no door: sweep, welcome and straight back.
    ASSERT_TRUE(QuestBoss(-1, 1000, 400));
    Vek::RefPtr<KryCookLockdownCtrlObj> tour(new KryCookLockdownCtrlObj());
    m_Dungeon->AddObject(tour.Get(), false);
    tour->NotifyStartGame(m_Dungeon.Get());
    for (int i = 0; i < 2000 && tour->IsInGrid(); ++i) {
        Frame(0.01f);
        EXPECT_NE(tour->m_Phase, KryCookLockdownCtrlObj::kClosing);
    }
    EXPECT_FALSE(tour->IsInGrid());
    EXPECT_FALSE(m_Dungeon->m_CinematicMode);

    // A tour saved under way starts over shortly after loading.
    tour->m_Timer = 3.0f;
    Vek::RefPtr<KryCookLockdownCtrlObj> copy = RoundTrip(tour.Get());
    ASSERT_TRUE(copy);
    EXPECT_FLOAT_EQ(copy->m_SavedTimer, -0.1f);
}

TEST_F(CookQuestTest, TheKeyFliesToTheLockAndTheDoorOpens) {
    KryDoorObj* door = AddDoor(700, 300);
    KryCookDoorCtrlObj* room = AddRoom();
    ASSERT_TRUE(door && room);
    door->m_LockState = KryDoorObj::kLocked;
    room->NotifyStartGame(m_Dungeon.Get());
    room->m_InitialCount = room->m_RemainingCount = 1;
    // Made as the drop makes it: by name at the pick-up spot.
    Vek::RefPtr<KryDungObj> made = KryCreateDungObj("KryKeyFlightCtrlObj");
    auto* flight = Vek::VekCast<KryKeyFlightCtrlObj>(made.Get());
    ASSERT_TRUE(flight);
    flight->SetPos(800, 450);
    ASSERT_TRUE(m_Dungeon->AddObject(flight, false));
    m_Dungeon->SetCinematicMode(true);
    EXPECT_EQ(m_Dungeon->m_CameraTarget.Get(), flight);
    EXPECT_EQ(flight->m_Room.Get(), room);
    EXPECT_NEAR(flight->m_CameraGoal.m_Y, 280.0f, 1e-3f);
    f32 t = 0, openedAt = -1;
    for (int i = 0; i < 2000 && flight->IsInGrid(); ++i) {
        Frame(0.01f);
        t += 0.01f;
        if (openedAt < 0 && door->m_LockState <= 1.0f) openedAt = t;
    }
    EXPECT_FALSE(flight->IsInGrid());
    EXPECT_GT(openedAt, 0.5f);
    EXPECT_LE(door->m_LockState, 1.0f);
    EXPECT_FALSE(m_Dungeon->m_CinematicMode);
    EXPECT_EQ(m_Dungeon->m_CameraTarget.Get(), m_Obj.Get());

    // A key taken outside every room gives the camera back at once.
    Vek::RefPtr<KryDungObj> stray = KryCreateDungObj("KryKeyFlightCtrlObj");
    stray->SetPos(200, 400);
    ASSERT_TRUE(m_Dungeon->AddObject(stray.Get(), false));
    m_Dungeon->SetCinematicMode(true);
    Frame(0.01f);
    EXPECT_FALSE(stray->IsInGrid());
    EXPECT_FALSE(m_Dungeon->m_CinematicMode);
}

}  // namespace
}  // namespace KryTest
