// Doors and stairs on the game level: the near and far side of a door
// never answer the same node; a door's state record reads back (without
// the voice flag in older records); a locked entrance ignores clicks until
// its lock breaks, then takes the hero; entrance records read back and
// refuse texture names outside the packages and outlines beyond 64 points.

#include "game/objects/kry_door_obj.h"
#include "game/objects/kry_entrance_obj.h"
#include "tests/game/objects/objects_fixture.h"
#include "tests/support/record_serializator.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace KryTest {
namespace {

// Both helpers hand back an object that is already in the level, or null when adding it failed, so
// each test asserts the pointer before using it.
class DoorsAndStairs : public ObjectsTest {
protected:
    // The door stands at (600, 400). The offsets of -400 and +400 are set before MapGenNotify
    // runs, and its two sides are then found at the nodes of x = 200 and x = 1000.
    KryDoorObj* Door(f32 lock) {
        auto* door = new KryDoorObj();
        door->Setup(0, 8, 0, nullptr, Vek::Color(0xffffffffu), 7, false, false, lock, 600, 400, 1, 1, 0, 0, 0, 0, 0, 0,
                    0, 0);
        door->m_NodeOffsets[0] = {-400, 0};
        door->m_NodeOffsets[1] = {400, 0};
        if (!Add(door)) return nullptr;
        door->MapGenNotify(nullptr, m_Dungeon.Get(), -1);
        return door;
    }
    // The outline is given relative to the position passed with it: at (1000, 400) it spans x 940
    // to 1060 and y 320 to 420, so a point such as (1000, 380) hits it.
    KryEntranceObj* Stairs(u8 kind, f32 lock) {
        auto* e = new KryEntranceObj();
        e->Setup(kind, 4, 0, nullptr, Vek::Color(0xffffffffu), lock, 1000, 400, 1, 1, 0, 0, 0, 0);
        e->SetHitPolygon({{-60, -80}, {60, -80}, {60, 20}, {-60, 20}}, 1000, 400);
        return Add(e);
    }
};

TEST_F(DoorsAndStairs, TheNearAndTheFarSideOfADoorAreNeverTheSameNode) {
    KryDoorObj* door = Door(KryDoorObj::kUnlocked);
    ASSERT_TRUE(door);
    const s32 a = door->GetDoorNode(0), b = door->GetDoorNode(1);
    // With one node for both sides the near and far checks below could not tell them apart, so the
    // test stops here.
    ASSERT_NE(a, b);
    EXPECT_EQ(a, Node(200, 400));
    EXPECT_EQ(b, Node(1000, 400));
    // At 300 side a is 100 away and side b 700; at 900 it is the other way round. At 600 both are
    // 400 away, so either may be the near one as long as the far one is the other.
    for (const f32 x : {300.0f, 600.0f, 900.0f}) {
        const s32 near = door->GetNearNode({x, 400}, m_Dungeon.Get());
        const s32 far = door->GetFarNode({x, 400}, m_Dungeon.Get());
        EXPECT_NE(near, far) << x;
        EXPECT_TRUE((near == a && far == b) || (near == b && far == a)) << x;
        if (x < 600) EXPECT_EQ(near, a);
        if (x > 600) EXPECT_EQ(near, b);
    }
}

TEST_F(DoorsAndStairs, ADoorsStateRecordReadsBackAndOlderRecordsHaveNoVoiceFlag) {
    KryDoorObj* door = Door(KryDoorObj::kLocked);
    ASSERT_TRUE(door);
    door->m_Open = false;
    door->m_VoicePlayed = true;
    for (const u8 version : {u8(7), u8(6)}) {
        m_Dungeon->m_RecordVersion = version;
        VekTest::RecordSerializator out(false);
        ASSERT_TRUE(door->SerializeState(&out, m_Dungeon.Get()));
        // Versions above 6 add one byte for the voice flag to the two bytes of the older record.
        EXPECT_EQ(out.m_File->m_Data.size(), version > 6 ? 3u : 2u);
        // Both fields are changed before reading, so the values checked below must come from the
        // record. In version 6 nothing restores the voice flag and it stays false.
        door->m_LockState = KryDoorObj::kUnlocked;
        door->m_VoicePlayed = false;
        VekTest::RecordSerializator in(true);
        in.m_File->m_Data = out.m_File->m_Data;
        ASSERT_TRUE(door->SerializeState(&in, m_Dungeon.Get()));
        EXPECT_FLOAT_EQ(door->m_LockState, KryDoorObj::kLocked) << u32(version);
        EXPECT_EQ(door->m_VoicePlayed, version > 6);
        EXPECT_FALSE(door->m_Open);
        door->m_VoicePlayed = true;
    }
    // A cut record fails.
    VekTest::RecordSerializator cut(true);
    // The level is still at version 6 after the loop, whose record takes two bytes; the read runs
    // out after the first.
    cut.m_File->m_Data = {1};
    EXPECT_FALSE(door->SerializeState(&cut, m_Dungeon.Get()));
}

TEST_F(DoorsAndStairs, ALockedEntranceIgnoresClicksUntilItsLockBreaks) {
    KryEntranceObj* stairs = Stairs(0, 2.0f);
    ASSERT_TRUE(stairs);
    // The point lies on the outline even while locked, so the click below is turned down by the
    // lock and not by a miss.
    EXPECT_TRUE(stairs->HitTest(m_Dungeon.Get(), 1000, 380, true, false));
    EXPECT_FALSE(stairs->IsPickable());
    ClickOn(stairs);
    EXPECT_NE(m_Obj->GetActionObject(), stairs);
    EXPECT_FLOAT_EQ(stairs->m_HighlightFade, 0.0f);

    stairs->BreakLock();
    // The level runs for 6 frames of 0.1 s, 0.6 s in all, before the entrance has to be pickable.
    Frames(0.1f, 6);
    EXPECT_TRUE(stairs->IsPickable());
    ClickOn(stairs);
    EXPECT_EQ(m_Obj->m_State, KryPlayerObj::kStateActing);
    EXPECT_EQ(m_Obj->GetActionObject(), stairs);
}

TEST_F(DoorsAndStairs, AnEntranceRecordReadsBackAndRefusesNamesAndOutlinesOutOfBounds) {
    KryEntranceObj* stairs = Stairs(1, 0.0f);
    ASSERT_TRUE(stairs);
    stairs->m_PathNode = 2;
    VekTest::RecordSerializator out(false);
    ASSERT_TRUE(stairs->Serialize(&out, m_Dungeon.Get()));
    Vek::RefPtr<KryEntranceObj> back(new KryEntranceObj());
    VekTest::RecordSerializator in(true);
    in.m_File->m_Data = out.m_File->m_Data;
    ASSERT_TRUE(back->Serialize(&in, m_Dungeon.Get()));
    // Reading must use up exactly what was written; a field read in another width than it was
    // written would leave the position off the end.
    EXPECT_EQ(in.m_File->m_Position, s32(in.m_File->m_Data.size()));
    EXPECT_EQ(back->m_Kind, 1);
    EXPECT_EQ(back->m_PathNode, 2);
    EXPECT_EQ(back->m_HitPolygon.m_Points, stairs->m_HitPolygon.m_Points);

    // A texture name that leaves the packages.
    for (const char* name : {"..\\..\\secret.tex", "/etc/passwd", "c:\\x.tex"}) {
        Vek::RefPtr<Vek::Texture> named(new Vek::Texture(name));
        stairs->m_Texture = named;
        VekTest::RecordSerializator o(false);
        // Writing takes the name as it is; the refusal comes from the reader.
        ASSERT_TRUE(stairs->Serialize(&o, m_Dungeon.Get()));
        VekTest::RecordSerializator i(true);
        i.m_File->m_Data = o.m_File->m_Data;
        VekTest::LogCapture log;
        Vek::RefPtr<KryEntranceObj> bad(new KryEntranceObj());
        EXPECT_FALSE(bad->Serialize(&i, m_Dungeon.Get())) << name;
        EXPECT_TRUE(log.Contains("is no entry of the packages")) << name;
    }
    // Without the last bad name, the refusals below can only be due to the outline.
    stairs->m_Texture = nullptr;

    // An outline of more than 64 points is cut when it is set, and refused in a record.
    std::vector<Vek::Point2D_s32> many(80, {1, 1});
    {
        VekTest::LogCapture log;
        stairs->SetHitPolygon(many, 0, 0);
        EXPECT_EQ(stairs->m_HitPolygon.m_Points.size(), KryHitPolygon::kMaxPoints);
    }
    // Assigning the points directly goes around the cut in SetHitPolygon, so Serialize meets 65
    // points, one over the limit.
    stairs->m_HitPolygon.m_Points.assign(65, {1, 1});
    VekTest::RecordSerializator o(false);
    EXPECT_FALSE(stairs->Serialize(&o, m_Dungeon.Get())) << "not written either";
    stairs->m_HitPolygon.m_Points.clear();
    VekTest::RecordSerializator i(true);
    // The reader gets whatever the refused write left behind and must fail on that as well.
    i.m_File->m_Data = o.m_File->m_Data;
    VekTest::LogCapture log;
    Vek::RefPtr<KryEntranceObj> bad(new KryEntranceObj());
    EXPECT_FALSE(bad->Serialize(&i, m_Dungeon.Get()));
}

}  // namespace
}  // namespace KryTest
