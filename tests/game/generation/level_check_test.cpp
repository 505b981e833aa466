// The check of a generated level for what a player would see broken: a
// path in pieces, wall lines that end open or turn their floor side, walls
// lying twice on one line.

#include "game/generation/kry_level_plan.h"
#include "tests/game/generation/level_fixture.h"

#include <gtest/gtest.h>

namespace {

using Vek::RefPtr;

// A level of 2 x 2 cells with a square room (walls clockwise on screen, so
// that the floor lies on their right) and a path across it.
RefPtr<KryDungeonBase> SquareRoom() {
    RefPtr<KryDungeonBase> d(new KryDungeonBase("level"));
    d->CreateGrid(2, 2);
    const f32 c[4][2] = {{100, 100}, {700, 100}, {700, 700}, {100, 700}};
    for (int i = 0; i < 4; ++i) d->AddWallSegment(-1, -1, 0, c[i][0], c[i][1], c[(i + 1) % 4][0], c[(i + 1) % 4][1]);
    d->AddPathSegment(200, 400, 400, 400);
    d->AddPathSegment(400, 400, 600, 400);
    return d;
}

std::string Problems(KryDungeonBase* d) {
    std::string out;
    for (const VekString& p : KryCheckLevel(d, KryMakeLevelPlan(d))) out += p + "\n";
    return out;
}

TEST(LevelCheck, AClosedRoomWithOnePathIsWhole) {
    RefPtr<KryDungeonBase> d = SquareRoom();
    // The room's walls are cut at the cell borders: the pieces still join.
    EXPECT_EQ(Problems(d.Get()), "");
}

TEST(LevelCheck, OpenWallsDoubledWallsAndAPathInPiecesAreTold) {
    struct Case {
        const char* m_Name;
        void (*m_Break)(KryDungeonBase&);
        const char* m_Problem;
    };
    const Case cases[] = {
        {"a wall missing", [](KryDungeonBase& d) { d.Cell(0, 0).m_Walls.erase(d.Cell(0, 0).m_Walls.begin()); },
         "a wall line ends open"},
        {"a wall the other way round",
         [](KryDungeonBase& d) {
             KryWallSegment& w = d.Cell(1, 1).m_Walls.front();
             w.Init(w.End(), w.Start());
         },
         "a wall line ends open"},
        {"a wall lying twice", [](KryDungeonBase& d) { d.AddWallSegment(-1, -1, 0, 150, 100, 350, 100); },
         "walls are doubled at (250, 100)"},
        {"a path apart", [](KryDungeonBase& d) { d.AddPathSegment(200, 600, 300, 600); },
         "the path falls into pieces: 3 of 5 nodes reach the start"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Name);
        RefPtr<KryDungeonBase> d = SquareRoom();
        c.m_Break(*d);
        EXPECT_NE(Problems(d.Get()).find(c.m_Problem), std::string::npos) << Problems(d.Get());
    }
}

// A door joins the two pieces of a path whether it stands open or locked
// (an obelisk or a key opens it in the game).
TEST(LevelCheck, ADoorOpenOrLockedJoinsThePiecesOfThePath) {
    for (bool locked : {false, true}) {
        SCOPED_TRACE(locked);
        RefPtr<KryDungeonBase> d = SquareRoom();
        d->AddPathSegment(200, 600, 300, 600);
        ASSERT_EQ(d->m_PathNodes.size(), 5u);
        d->m_PathNodes[2].m_Paired = locked ? -3 - 100 : 3;
        d->m_PathNodes[3].m_Paired = locked ? -2 - 100 : 2;
        EXPECT_EQ(Problems(d.Get()), "");
        EXPECT_EQ(KryMakeLevelPlan(d.Get()).m_DoorLinks.size(), 1u);
    }
}

}  // namespace
