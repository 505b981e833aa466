#include "tests/game/dungeon/dungeon_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace {

using KryTest::TestDungeon;
using KryTest::TestObj;

void ExpectSegment(const KryWallSegment& s, f32 x0, f32 y0, f32 x1, f32 y1, f32 nx, f32 ny) {
    EXPECT_FLOAT_EQ(s.m_X0, x0);
    EXPECT_FLOAT_EQ(s.m_Y0, y0);
    EXPECT_FLOAT_EQ(s.m_X1, x1);
    EXPECT_FLOAT_EQ(s.m_Y1, y1);
    EXPECT_FLOAT_EQ(s.m_NX, nx);
    EXPECT_FLOAT_EQ(s.m_NY, ny);
}

// A segment is cut at the cell borders into pieces that keep its direction
// and normal; the reversed segment gives the reversed pieces.
TEST(DungeonWalls, SegmentsAreCutAtCellBorders) {
    Vek::RefPtr<TestDungeon> d(new TestDungeon);
    d->CreateGrid(4, 3);
    d->AddWallSegment(-1, -1, 0, 390, 100, 810, 100);
    ASSERT_EQ(d->Cell(0, 0).m_Walls.size(), 1u);
    ASSERT_EQ(d->Cell(1, 0).m_Walls.size(), 1u);
    ASSERT_EQ(d->Cell(2, 0).m_Walls.size(), 1u);
    ExpectSegment(d->Cell(0, 0).m_Walls[0], 390, 100, 400, 100, 0, -1);
    ExpectSegment(d->Cell(1, 0).m_Walls[0], 400, 100, 800, 100, 0, -1);
    ExpectSegment(d->Cell(2, 0).m_Walls[0], 800, 100, 810, 100, 0, -1);
    d->AddWallSegment(-1, -1, 0, 810, 100, 390, 100);
    ExpectSegment(d->Cell(0, 0).m_Walls[1], 400, 100, 390, 100, 0, 1);
    ExpectSegment(d->Cell(1, 0).m_Walls[1], 800, 100, 400, 100, 0, 1);
    ExpectSegment(d->Cell(2, 0).m_Walls[1], 810, 100, 800, 100, 0, 1);
    // A diagonal is cut in x and then in y, y interpolated along it.
    d->AddWallSegment(-1, -1, 0, 300, 300, 500, 500);
    ExpectSegment(d->Cell(0, 0).m_Walls[2], 300, 300, 400, 400, 0.70710677f, -0.70710677f);
    ExpectSegment(d->Cell(1, 1).m_Walls[0], 400, 400, 500, 500, 0.70710677f, -0.70710677f);
    // Zero length stores nothing; pieces outside the map go to the border cells.
    d->AddWallSegment(-1, -1, 0, 50, 50, 50, 50);
    EXPECT_EQ(d->Cell(0, 0).m_Walls.size(), 3u);
    d->AddWallSegment(-1, -1, 0, -100, 900, 100, 900);
    ASSERT_EQ(d->Cell(0, 2).m_Walls.size(), 1u);
    ExpectSegment(d->Cell(0, 2).m_Walls[0], -100, 900, 100, 900, 0, -1);
}

// Kinds are kept in their order in the vector (regular, low, temporary),
// counted per cell; removing the temporary ones restores the saved centre
// flags and repairs the floor flags.
TEST(DungeonWalls, TemporaryWallsAreRemoved) {
    Vek::RefPtr<TestDungeon> d(new TestDungeon);
    KryTest::BuildFixtureRoom(*d);
    d->AddWallSegment(-1, -1, kKryWallTemporary, 450, 300, 750, 300);
    d->AddWallSegment(-1, -1, kKryWallLow, 450, 350, 750, 350);
    d->AddWallSegment(-1, -1, kKryWallRegular, 450, 380, 750, 380);
    KryDungCell& c = d->Cell(1, 0);
    ASSERT_EQ(c.m_Walls.size(), 4u);
    EXPECT_EQ(c.m_LowWallCount, 1);
    EXPECT_EQ(c.m_TempWallCount, 1);
    EXPECT_EQ(c.m_Walls[1].m_Y0, 380);
    EXPECT_EQ(c.m_Walls[2].m_Y0, 350);
    EXPECT_EQ(c.m_Walls[3].m_Y0, 300);
    c.m_CenterOnFloor = false;
    {
        VekTest::LogCapture log;
        d->RemoveTempWallColliders();
        EXPECT_TRUE(log.Contains("KryDungeon::RemoveTempWallColliders()"));
    }
    EXPECT_EQ(c.m_Walls.size(), 3u);
    EXPECT_EQ(c.m_TempWallCount, 0);
    EXPECT_EQ(c.m_LowWallCount, 1);
    EXPECT_TRUE(c.m_CenterOnFloor);
}

// The floor test counts the crossings between the point and the cell
// centre; the repair inverts a centre flag that most neighbour midpoints
// disagree with, in the fixed cell order, and reports it.
TEST(DungeonWalls, FloorFlagsAndRepair) {
    Vek::RefPtr<TestDungeon> d(new TestDungeon);
    KryTest::BuildFixtureRoom(*d);
    struct Probe {
        f32 m_X, m_Y;
        bool m_Floor;
    };
    const Probe probes[] = {{150, 150, true},  {600, 400, true},  {1050, 650, true}, {50, 300, false},
                            {1150, 300, false}, {600, 750, false}, {1400, 900, false}, {650, 90, false}};
    for (const Probe& p : probes) EXPECT_EQ(d->IsPointOnFloor(p.m_X, p.m_Y), p.m_Floor) << p.m_X << "," << p.m_Y;
    // Break two centre flags: one inside the room, one outside.
    d->Cell(1, 0).m_CenterOnFloor = false;
    d->Cell(3, 0).m_CenterOnFloor = true;
    EXPECT_FALSE(d->IsPointOnFloor(600, 150));
    {
        VekTest::LogCapture log;
        d->FixCellFloorFlags();
        EXPECT_TRUE(log.Contains("Fixing cell geom center(1,0) - 5 vs 0"));
        EXPECT_TRUE(log.Contains("Fixing cell geom center(3,0) - 3 vs 0"));
        EXPECT_EQ(log.Count("Fixing cell geom center"), 2);
    }
    for (u32 x = 0; x < 4; ++x)
        for (u32 y = 0; y < 3; ++y) EXPECT_EQ(d->Cell(x, y).m_CenterOnFloor, x < 3 && y < 2) << x << "," << y;
    for (const Probe& p : probes) EXPECT_EQ(d->IsPointOnFloor(p.m_X, p.m_Y), p.m_Floor) << p.m_X << "," << p.m_Y;
}

// A line to the centre that runs through a corner of the room crosses the
// wall once; one that only touches a vertex crosses nothing.
TEST(DungeonWalls, FloorTestThroughAVertex) {
    Vek::RefPtr<TestDungeon> d(new TestDungeon);
    d->CreateGrid(2, 2);
    KryTest::AddRoomWalls(*d, 100, 100, 300, 300);
    // A triangle inside the room whose apex the line from (150, 260) to the
    // centre touches.
    d->AddWallSegment(-1, -1, 0, 175, 230, 220, 260);
    d->AddWallSegment(-1, -1, 0, 220, 260, 230, 290);
    d->AddWallSegment(-1, -1, 0, 230, 290, 175, 230);
    d->Cell(0, 0).m_CenterOnFloor = true;
    struct Probe {
        f32 m_X, m_Y;
        bool m_Floor;
    };
    const Probe probes[] = {
        {350, 350, false},  // through the corner (300, 300)
        {250, 150, true},   // inside, no wall between
        {350, 200, false},  // through the wall at (300, 200)
        {150, 260, true},   // touching the triangle's apex (175, 230)
    };
    for (const Probe& p : probes) EXPECT_EQ(d->IsPointOnFloor(p.m_X, p.m_Y), p.m_Floor) << p.m_X << "," << p.m_Y;
    {
        VekTest::LogCapture log;
        d->FixCellFloorFlags();
        EXPECT_EQ(log.Count("Fixing cell geom center"), 0);
    }
    EXPECT_TRUE(d->Cell(0, 0).m_CenterOnFloor);
}

// A cell whose flag four neighbours confirm and four contradict stays.
TEST(DungeonWalls, RepairKeepsATie) {
    Vek::RefPtr<TestDungeon> d(new TestDungeon);
    d->CreateGrid(3, 3);
    for (u32 x = 0; x < 3; ++x)
        for (u32 y = 0; y < 3; ++y) d->Cell(x, y).m_CenterOnFloor = y == 0 || (y == 1 && x == 0);
    d->Cell(1, 1).m_CenterOnFloor = true;
    VekTest::LogCapture log;
    d->FixCellGeomCenter(1, 1);
    EXPECT_TRUE(d->Cell(1, 1).m_CenterOnFloor);
    EXPECT_EQ(log.Count("Fixing cell geom center"), 0);
}

// Drop colliders: the rectangle of any object the hook knows.
class DropCollider : public TestObj {
public:
    DropCollider(f32 x, f32 y) : TestObj(x, y) {}
};

bool DropRect(KryDungObj* o, f32 r[4]) {
    if (!dynamic_cast<DropCollider*>(o)) return false;
    r[0] = o->m_X - 50;
    r[1] = o->m_Y - 50;
    r[2] = o->m_X + 50;
    r[3] = o->m_Y + 50;
    return true;
}

TEST(DungeonWalls, FreeDropPositionsLeaveColliders) {
    Vek::RefPtr<TestDungeon> d(new TestDungeon);
    KryTest::BuildFixtureRoom(*d);
    auto saved = KryGetDungeonHooks().m_GetDropColliderRect;
    KryGetDungeonHooks().m_GetDropColliderRect = &DropRect;
    d->AddObject(new DropCollider(600, 400), false);
    EXPECT_EQ(d->GetFreeDropPos(300, 300), Vek::Point2D_f32(300, 300));
    ASSERT_NE(d->FindDropColliderAt(600, 400), nullptr);
    // At the centre all four distances are 61: the left candidate wins.
    Vek::GetRandomEngine().Seed(7);
    const Vek::Point2D_f32 p = d->GetFreeDropPos(600, 400);
    EXPECT_GE(p.m_X, 600 - 61 - 10);
    EXPECT_LE(p.m_X, 600 - 61 + 10);
    EXPECT_GE(p.m_Y, 400 - 30);
    EXPECT_LE(p.m_Y, 400 + 30);
    EXPECT_EQ(d->FindDropColliderAt(p.m_X, p.m_Y), nullptr);
    // Colliders packed around the point push further out, recursively.
    for (f32 dx : {-110.0f, 110.0f})
        for (f32 dy : {-110.0f, 0.0f, 110.0f}) d->AddObject(new DropCollider(600 + dx, 400 + dy), false);
    d->AddObject(new DropCollider(600, 290), false);
    d->AddObject(new DropCollider(600, 510), false);
    for (u32 seed = 1; seed < 20; ++seed) {
        Vek::GetRandomEngine().Seed(seed);
        const Vek::Point2D_f32 q = d->GetFreeDropPos(600, 400);
        EXPECT_EQ(d->FindDropColliderAt(q.m_X, q.m_Y), nullptr) << seed;
    }
    KryGetDungeonHooks().m_GetDropColliderRect = saved;
}

}  // namespace
