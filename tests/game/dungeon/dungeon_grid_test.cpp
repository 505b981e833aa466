/*
 * Exercises the collision grid of a dungeon level through the shared fixture room. One
 * parameterised test runs a table of moves, each with a fresh level, mover and optional obstacle,
 * and compares the end position, return value, hit counters and cell. The other tests cover
 * placement checks, cell lookup at the borders, and the list links and references held while an
 * object is in a cell. Removal parks an object's reference in m_DeferredRelease, and the level's
 * Update empties that list, so several tests depend on the order of add, remove and update. The
 * last test checks the segment distance helper on its own.
 */
#include "tests/game/dungeon/dungeon_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using KryTest::TestDungeon;
using KryTest::TestObj;

// Flag 0x1 makes walls matter to an object and flag 0x2 makes other solid objects matter. A mover
// that lacks one of them passes through that kind of obstacle.
constexpr u32 kWalls = kDungObjCollideWalls, kSolid = kDungObjSolid;

// One move in the fixture room (walls around (100, 100)-(1100, 700)), with
// an optional second solid object and, for the wedge, two walls meeting at
// a narrow angle at (100, 300) inside cell (0, 0).
struct MoveCase {
    const char* m_Name;
    Vek::Point2D_f32 m_Start;
    Vek::Point2D_f32 m_Delta;
    u32 m_Flags;
    // What the mover returns when it is told of a wall hit or an object hit. The answer steers the
    // rest of the move, so the same geometry can end differently.
    s32 m_WallAnswer, m_ObjectAnswer;
    std::optional<Vek::Point2D_f32> m_Other;
    bool m_Wedge, m_LowWall;
    Vek::Point2D_f32 m_End;
    // Expected return of MoveObject. It does not simply mean that the path was cut short: a move
    // stopped at contact by object answer 2 still expects false.
    bool m_Result;
    // Expected number of hit calls on the mover. For the wedge m_WallHits is a lower bound,
    // otherwise it is exact.
    s32 m_WallHits, m_ObjectHits;
};

// Radii are 20 throughout. A wall at y = 100 therefore stops the centre at 100 + 20 + 0.01 =
// 120.01, and two objects touch at a centre distance of 40, so an obstacle at x = 350 gives
// contact at 310. An obstacle at 330 already overlaps a mover at 300, which is pushed back to 290.
// One at y = 341 is 41 to the side and is missed by 1.
const MoveCase kMoves[] = {
    {"tiny step ignored", {600, 400}, {0.02f, 0.02f}, kWalls, 1, 1, {}, false, false, {600, 400}, false, 0, 0},
    {"small step carried out", {600, 400}, {0.03f, 0.02f}, kWalls, 1, 1, {}, false, false, {600.03f, 400.02f}, false, 0, 0},
    {"free move", {600, 400}, {50, -30}, kWalls | kSolid, 1, 1, {}, false, false, {650, 370}, false, 0, 0},
    {"into a wall ends 0.01 beyond the radius", {600, 150}, {0, -60}, kWalls, 1, 1, {}, false, false, {600, 120.01f}, true, 1, 0},
    {"wall approached from behind", {600, 50}, {0, 60}, kWalls, 1, 1, {}, false, false, {600, 110}, false, 0, 0},
    {"wall answer 0 cancels", {600, 150}, {0, -60}, kWalls, 0, 1, {}, false, false, {600, 150}, true, 1, 0},
    {"without flag 0x1 walls are ignored", {600, 150}, {0, -60}, kSolid, 1, 1, {}, false, false, {600, 90}, false, 0, 0},
    {"slides along a wall", {600, 130}, {40, -30}, kWalls, 1, 1, {}, false, false, {640, 120.01f}, true, 1, 0},
    {"wedge corner stays", {250, 300}, {-150, 0}, kWalls, 1, 1, {}, true, false, {250, 300}, true, 3, 0},
    {"low wall blocks", {600, 500}, {0, 80}, kWalls, 1, 1, {}, false, true, {600, 529.99f}, true, 1, 0},
    {"low wall passed with 0x8000", {600, 500}, {0, 80}, kWalls | kDungObjPassLowWalls, 1, 1, {}, false, true, {600, 580}, false, 0, 0},
    {"object hit stops", {300, 300}, {40, 0}, kSolid, 1, 1, Vek::Point2D_f32(350, 300), false, false, {300, 300}, true, 0, 1},
    {"object answer -1 passes", {300, 300}, {40, 0}, kSolid, 1, -1, Vek::Point2D_f32(350, 300), false, false, {340, 300}, false, 0, 1},
    {"object answer 0 ends", {300, 300}, {40, 0}, kSolid, 1, 0, Vek::Point2D_f32(350, 300), false, false, {300, 300}, true, 0, 1},
    {"other answer stops at contact", {300, 300}, {40, 0}, kSolid, 1, 2, Vek::Point2D_f32(350, 300), false, false, {310, 300}, false, 0, 1},
    {"overlap moves back", {300, 300}, {10, 0}, kSolid, 1, 2, Vek::Point2D_f32(330, 300), false, false, {290, 300}, false, 0, 1},
    {"object behind ignored", {300, 300}, {40, 0}, kSolid, 1, 1, Vek::Point2D_f32(260, 300), false, false, {340, 300}, false, 0, 0},
    {"object beside ignored", {300, 300}, {40, 0}, kSolid, 1, 1, Vek::Point2D_f32(320, 341), false, false, {340, 300}, false, 0, 0},
    {"contact beyond the step ignored", {300, 300}, {10, 0}, kSolid, 1, 1, Vek::Point2D_f32(360, 300), false, false, {310, 300}, false, 0, 0},
    {"across a cell border", {390, 300}, {20, 0}, kSolid, 1, 1, {}, false, false, {410, 300}, false, 0, 0},
};

class GridMove : public ::testing::TestWithParam<MoveCase> {};

TEST_P(GridMove, MovesWithCollisions) {
    const MoveCase& c = GetParam();
    Vek::RefPtr<TestDungeon> d(new TestDungeon);
    KryTest::BuildFixtureRoom(*d);
    if (c.m_Wedge) {
        // The two walls meet at (100, 300) and open towards larger x. The mover starts about 47
        // from each, beyond its radius of 20, and heads straight for the corner, where sliding
        // along one wall leads into the other. The expected end is the start position.
        d->AddWallSegment(-1, -1, 0, 400, 200, 100, 300);
        d->AddWallSegment(-1, -1, 0, 100, 300, 400, 400);
    }
    // The mover comes from y = 500 towards this wall at y = 550, so a blocked move ends at 550 -
    // 20 - 0.01 = 529.99.
    if (c.m_LowWall) d->AddWallSegment(-1, -1, kKryWallLow, 500, 550, 700, 550);
    Vek::RefPtr<TestObj> mover(new TestObj(c.m_Start.m_X, c.m_Start.m_Y, 20, c.m_Flags));
    mover->m_WallAnswer = c.m_WallAnswer;
    mover->m_ObjectAnswer = c.m_ObjectAnswer;
    // With false as second argument the object is inserted without the placement test, so a start
    // position that overlaps something is accepted too.
    ASSERT_TRUE(d->AddObject(mover.Get(), false));
    Vek::RefPtr<TestObj> other;
    if (c.m_Other) {
        other = new TestObj(c.m_Other->m_X, c.m_Other->m_Y, 20, kSolid);
        ASSERT_TRUE(d->AddObject(other.Get(), false));
    }
    EXPECT_EQ(d->MoveObject(mover.Get(), c.m_Delta.m_X, c.m_Delta.m_Y), c.m_Result);
    EXPECT_NEAR(mover->m_X, c.m_End.m_X, 0.001f);
    EXPECT_NEAR(mover->m_Y, c.m_End.m_Y, 0.001f);
    // The number of slide attempts in the corner is left open; only a minimum is required.
    if (c.m_Wedge)
        EXPECT_GE(mover->m_WallHits, c.m_WallHits);
    else
        EXPECT_EQ(mover->m_WallHits, c.m_WallHits);
    // A low wall that blocks raises this counter as well as m_WallHits, so the blocked case
    // expects 1 in both.
    EXPECT_EQ(mover->m_LowWallHits, c.m_LowWall && !(c.m_Flags & kDungObjPassLowWalls) ? 1 : 0);
    EXPECT_EQ(mover->m_ObjectHits, c.m_ObjectHits);
    // The other object answers back only to a hit (answer 1).
    if (other) {
        // The second condition covers cases with answer 1 but no contact, such as an object behind
        // the mover, where neither side may be called.
        EXPECT_EQ(other->m_ObjectHits, c.m_ObjectAnswer == 1 && c.m_ObjectHits ? 1 : 0);
    }
    // A move must also relink the mover into the cell of its new position. Going from x = 390 to
    // 410 crosses the border at 400, so the column changes from 0 to 1.
    EXPECT_EQ(mover->m_CellX, d->CellXOf(mover->m_X));
    EXPECT_EQ(mover->m_CellY, d->CellYOf(mover->m_Y));
}

INSTANTIATE_TEST_SUITE_P(Cases, GridMove, ::testing::ValuesIn(kMoves),
                         [](const ::testing::TestParamInfo<MoveCase>& info) {
                             // Test names may hold only letters, digits and underscores, and must
                             // stay distinct after the replacement. The cast to u8 keeps a
                             // negative char out of isalnum, where it would be undefined.
                             std::string n = info.param.m_Name;
                             for (char& ch : n)
                                 if (!std::isalnum(u8(ch))) ch = '_';
                             return n;
                         });

// Placement tests of AddObject with test = true, as a table.
TEST(DungeonGrid, PlacementTests) {
    struct Case {
        Vek::Point2D_f32 m_Pos;
        u32 m_Flags;
        bool m_WithOther;
        bool m_Placed;
    };
    const Case cases[] = {
        {{600, 400}, kWalls | kSolid, false, true},
        {{50, 300}, 0, false, false},                        // outside the floor
        {{50, 300}, kDungObjNoFloorTest, false, true},      // outside the floor, no floor test
        {{600, 110}, kWalls, false, false},                  // within its radius of a wall
        {{600, 110}, 0, false, true},                        // walls do not matter without 0x1
        {{600, 400}, kSolid, true, false},                   // on a solid object
        {{600, 400}, kWalls, true, true},                    // objects do not matter without 0x2
    };
    for (const Case& c : cases) {
        // Each case gets its own level, so an object placed by an earlier case cannot block a
        // later one.
        Vek::RefPtr<TestDungeon> d(new TestDungeon);
        KryTest::BuildFixtureRoom(*d);
        // The grid's reference is the only one to this object. It lies about 14 from (600, 400),
        // well inside the contact distance of 40.
        if (c.m_WithOther) d->AddObject(new TestObj(610, 410, 20, kSolid), false);
        Vek::RefPtr<TestObj> o(new TestObj(c.m_Pos.m_X, c.m_Pos.m_Y, 20, c.m_Flags));
        EXPECT_EQ(d->AddObject(o.Get(), true), c.m_Placed) << c.m_Pos.m_X << "," << c.m_Pos.m_Y << " " << c.m_Flags;
        // A refused object must not be left linked: its column stays negative.
        EXPECT_EQ(o->m_CellX >= 0, c.m_Placed);
    }
}

// Cell borders and points outside the map: x = 400 is column 1, x = -10
// column 0; x = -400 lies in no cell for the floor test but is clamped into
// column 0 for insertion.
TEST(DungeonGrid, CellsOfPointsAndBorders) {
    Vek::RefPtr<TestDungeon> d(new TestDungeon);
    KryTest::BuildFixtureRoom(*d);
    EXPECT_EQ(d->CellXOf(400), 1);
    EXPECT_EQ(d->CellXOf(399.9f), 0);
    EXPECT_EQ(d->CellXOf(-10), 0);
    // Huge values end in the last column and NaN in column 0. Converting either directly to an
    // integer would be undefined.
    EXPECT_EQ(d->CellXOf(1e30f), 3);
    EXPECT_EQ(d->CellXOf(std::nanf("")), 0);
    // Without walls and with its centre marked as floor, the whole cell counts as floor. The
    // answers below then depend only on whether the point has a cell: 1600 would be column 4, one
    // past the last.
    d->Cell(0, 0).m_Walls.clear();
    d->Cell(0, 0).m_CenterOnFloor = true;
    EXPECT_TRUE(d->IsPointOnFloor(-10, 10));
    EXPECT_FALSE(d->IsPointOnFloor(-400, 10));
    EXPECT_FALSE(d->IsPointOnFloor(1600, 10));
    Vek::RefPtr<TestObj> o(new TestObj(-400, -2000));
    ASSERT_TRUE(d->AddObject(o.Get(), false));
    EXPECT_EQ(o->m_CellX, 0);
    EXPECT_EQ(o->m_CellY, 0);
}

// Adding an object that is already in a grid is refused and logged, and
// removing one that is in none does nothing.
TEST(DungeonGrid, AddTwiceRefusedRemoveTwiceIgnored) {
    Vek::RefPtr<TestDungeon> d(new TestDungeon);
    KryTest::BuildFixtureRoom(*d);
    Vek::RefPtr<TestObj> a(new TestObj(600, 400)), b(new TestObj(610, 400));
    ASSERT_TRUE(d->AddObject(a.Get(), false));
    ASSERT_TRUE(d->AddObject(b.Get(), false));
    {
        VekTest::LogCapture log;
        EXPECT_FALSE(d->AddObject(a.Get(), false));
        EXPECT_TRUE(log.Contains("already in a grid"));
    }
    // One reference belongs to the test and one to the grid; the refused second add must not take
    // a third.
    EXPECT_EQ(a->GetRefCount(), 2);
    // New objects go to the front of the cell's list, so b, added last, is the head and points to
    // a.
    EXPECT_EQ(d->Cell(1, 1).m_Head, b.Get());
    EXPECT_EQ(b->m_Next, a.Get());
    d->RemoveObject(a.Get(), 0.5f);
    EXPECT_EQ(a->m_Removed, 1);
    EXPECT_EQ(a->m_CellX, -1);
    EXPECT_EQ(b->m_Next, nullptr);
    d->RemoveObject(a.Get(), 0.5f);
    EXPECT_EQ(a->m_Removed, 1);
    // The grid's reference to a waits here for the next update, and the ignored second removal
    // must not add another entry.
    EXPECT_EQ(d->m_DeferredRelease.size(), 1u);
}

// An object removed during another object's update stays alive until the
// level's update ends; then only the test's reference is left.
TEST(DungeonGrid, RemovedObjectsLiveUntilTheFrameEnds) {
    Vek::RefPtr<TestDungeon> d(new TestDungeon);
    KryTest::BuildFixtureRoom(*d);
    auto* victim = new TestObj(620, 400);
    // The victim is held by the grid alone, so this weak pointer turns null as soon as the level
    // lets go of it.
    Vek::WeakPtr<KryDungObj> watch(victim);
    Vek::RefPtr<TestObj> killer(new TestObj(600, 400));
    d->AddObject(victim, false);
    // Both objects share cell (1, 1). The killer is added last and so precedes the victim in the
    // list, which means the removed object is the one linked behind the one being updated.
    d->AddObject(killer.Get(), false);
    bool aliveAfterRemove = false;
    killer->m_OnUpdate = [&](KryDungeonBase* level) {
        level->RemoveObject(victim, 0);
        aliveAfterRemove = watch.Get() != nullptr;
    };
    d->Update(0.1f);
    EXPECT_TRUE(aliveAfterRemove);
    EXPECT_EQ(watch.Get(), nullptr);
    EXPECT_TRUE(d->m_DeferredRelease.empty());
}

// The objects sit in two different cells, (1, 1) and (2, 1). Clearing gives their references back
// at once, with no update needed, and m_Removed stays 0 because the removal callback is not run.
TEST(DungeonGrid, ClearAllObjectsUnlinksWithoutCalls) {
    Vek::RefPtr<TestDungeon> d(new TestDungeon);
    KryTest::BuildFixtureRoom(*d);
    Vek::RefPtr<TestObj> a(new TestObj(600, 400)), b(new TestObj(1000, 600));
    d->AddObject(a.Get(), false);
    d->AddObject(b.Get(), false);
    d->ClearAllObjects();
    EXPECT_EQ(a->m_CellX, -1);
    EXPECT_EQ(a->m_Removed, 0);
    EXPECT_EQ(a->GetRefCount(), 1);
    EXPECT_EQ(b->GetRefCount(), 1);
    EXPECT_EQ(d->Cell(1, 1).m_Head, nullptr);
}

// Results are squared distances, and these inputs give exact integers. Crossing segments give 0.
// In the third case the nearest points are (10, 0) and (13, 4), so 3 * 3 + 4 * 4 = 25, which
// checks that the distance is taken to the end point and not to the extended line.
TEST(DungeonGrid, SegmentDistances) {
    using P = Vek::Point2D_f32;
    EXPECT_EQ(KryDungeonBase::SegmentDistanceSq(P(0, 0), P(10, 0), P(5, -5), P(5, 5)), 0);
    EXPECT_EQ(KryDungeonBase::SegmentDistanceSq(P(0, 0), P(10, 0), P(5, 3), P(5, 8)), 9);
    EXPECT_EQ(KryDungeonBase::SegmentDistanceSq(P(0, 0), P(10, 0), P(13, 4), P(20, 4)), 25);
    EXPECT_EQ(KryDungeonBase::SegmentDistanceSq(P(0, 0), P(10, 0), P(2, 1), P(8, 1)), 1);
}

}  // namespace
