#include "tests/game/dungeon/dungeon_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <set>

namespace {

using KryTest::TestDungeon;

// 0 - 1 - 2, 1 - 3 - 4 - 2 (a loop 1-2-4-3), 4 - 5, 5 and 6 paired, 6 - 7,
// and node 8 without links.
void BuildGraph(KryDungeonBase& d) {
    d.AddPathSegment(0, 0, 300, 0);
    d.AddPathSegment(300, 0, 600, 0);
    d.AddPathSegment(300, 0, 300, 400);
    d.AddPathSegment(300, 400, 700, 400);
    d.AddPathSegment(600, 0, 700, 400);
    d.AddPathSegment(700, 400, 1000, 400);
    d.AddPathSegment(1000, 410, 1000, 800);
    d.m_PathNodes[5].m_Paired = 6;
    d.m_PathNodes[6].m_Paired = 5;
    KryPathNode lone;
    lone.m_X = lone.m_Y = 2000;
    d.m_PathNodes.push_back(lone);
}

f32 Length(const KryPathNode& a, const KryPathNode& b) {
    return f32(std::sqrt(f64(b.m_X - a.m_X) * (b.m_X - a.m_X) + f64(b.m_Y - a.m_Y) * (b.m_Y - a.m_Y)));
}

// Every simple path from s to t over the neighbours, the shortest one.
f32 BruteForceDistance(const KryDungeonBase& d, s32 s, s32 t) {
    f32 best = FLT_MAX;
    std::vector<bool> on(d.m_PathNodes.size(), false);
    std::function<void(s32, f32)> walk = [&](s32 n, f32 length) {
        if (n == t) {
            best = std::min(best, length);
            return;
        }
        on[n] = true;
        for (s32 m : d.GetNodeNeighbours(n))
            if (!on[m]) walk(m, length + Length(d.m_PathNodes[n], d.m_PathNodes[m]));
        on[n] = false;
    };
    walk(s, 0);
    return best;
}

TEST(DungeonPath, SegmentsShareNodesByCoordinates) {
    Vek::RefPtr<TestDungeon> d(new TestDungeon);
    d->AddPathSegment(0, 0, 100, 0);
    d->AddPathSegment(100, 0, 100, 100);
    ASSERT_EQ(d->m_PathNodes.size(), 3u);
    EXPECT_EQ(d->m_PathNodes[1].m_Links.size(), 2u);
    EXPECT_EQ(d->FindLinkIndex(1, 2), 1);
    EXPECT_EQ(d->FindLinkIndex(0, 2), -1);
    const KryPathLink& l = d->m_PathNodes[0].m_Links[0];
    EXPECT_EQ(l.m_Target, 1);
    EXPECT_EQ(l.m_Side, 1);
    EXPECT_EQ(l.m_Trodden, 0);
    EXPECT_EQ(d->GetNodeNeighbours(1), (std::vector<s32>{0, 2}));
}

// Distances on the fixture graph equal the shortest simple path of a brute
// force search for every pair of nodes (the target's own length).
TEST(DungeonPath, DistancesMatchABruteForceSearch) {
    Vek::RefPtr<TestDungeon> d(new TestDungeon);
    BuildGraph(*d);
    const s32 n = s32(d->m_PathNodes.size());
    for (s32 s = 0; s < n; ++s)
        for (s32 t = 0; t < n; ++t) {
            const f32 expected = s == t ? 0.0f : BruteForceDistance(*d, s, t);
            EXPECT_NEAR(d->GetPathDistance(s, t), expected, 0.01f) << s << " -> " << t;
        }
    EXPECT_NEAR(d->GetPathDistance(0, 4), 600 + std::sqrt(170000.0f), 0.01f);
    EXPECT_EQ(d->GetPathDistance(0, 8), FLT_MAX);
}

TEST(DungeonPath, NodeFromPoint) {
    Vek::RefPtr<TestDungeon> d(new TestDungeon);
    BuildGraph(*d);
    // 9 units from node 1 and 5 from a node after it: the first within 10 wins.
    d->m_PathNodes[3].m_X = 305;
    d->m_PathNodes[3].m_Y = 9;
    EXPECT_EQ(d->GetPathNodeFromPoint(300, 9), 1);
    EXPECT_EQ(d->GetPathNodeFromPoint(1, 1), 0);
    VekTest::LogCapture log;
    EXPECT_EQ(d->GetPathNodeFromPoint(1990, 1900), 8);
    EXPECT_EQ(log.Count("Node in range not found, returning closest point: node 8"), 1);
}

TEST(DungeonPath, NearestPoints) {
    Vek::RefPtr<TestDungeon> d(new TestDungeon);
    EXPECT_EQ(d->GetNearestPathPoint(10, 10), FLT_MAX);
    EXPECT_EQ(d->GetNearestPointOnPath(10, 10), Vek::Point2D_f32(0, 0));
    BuildGraph(*d);
    EXPECT_FLOAT_EQ(d->GetNearestPathPoint(150, 30), 900);
    EXPECT_EQ(d->GetNearestPointOnPath(150, 30), Vek::Point2D_f32(150, 0));
    EXPECT_EQ(d->GetNearestPointOnPath(-50, -50), Vek::Point2D_f32(0, 0));
    EXPECT_FLOAT_EQ(d->GetNearestPathPoint(1010, 600), 100);
}

TEST(DungeonPath, AdvanceAlongPath) {
    Vek::RefPtr<TestDungeon> d(new TestDungeon);
    BuildGraph(*d);
    s32 from = -2, to = -2;
    f32 fraction = -1, travelled = -1;
    // Shorter than the rest of the link: stays on it.
    Vek::Point2D_f32 p = d->AdvanceAlongPath(0, 1, 0.5f, 100, -1, &from, &to, &fraction, &travelled, false, 0, 0);
    EXPECT_EQ(p, Vek::Point2D_f32(250, 0));
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 1);
    EXPECT_NEAR(fraction, 0.5f + 100.0f / 300.0f, 1e-6);
    EXPECT_EQ(travelled, 100);
    // Past node 1, steered towards (300, 400): down to node 3.
    p = d->AdvanceAlongPath(0, 1, 0, 500, -1, &from, &to, &fraction, &travelled, false, 300, 400);
    EXPECT_EQ(p, Vek::Point2D_f32(300, 200));
    EXPECT_EQ(from, 1);
    EXPECT_EQ(to, 3);
    EXPECT_FLOAT_EQ(fraction, 0.5f);
    // Steered towards (600, 0): along to node 2.
    p = d->AdvanceAlongPath(0, 1, 0, 500, -1, &from, &to, &fraction, &travelled, false, 600, 0);
    EXPECT_EQ(p, Vek::Point2D_f32(500, 0));
    EXPECT_EQ(to, 2);
    // A dead end answers the last node with to = -1.
    p = d->AdvanceAlongPath(6, 7, 0.5f, 5000, -1, &from, &to, &fraction, &travelled, false, 1000, 5000);
    EXPECT_EQ(p, Vek::Point2D_f32(1000, 800));
    EXPECT_EQ(from, 7);
    EXPECT_EQ(to, -1);
    EXPECT_EQ(fraction, 0);
    EXPECT_FLOAT_EQ(travelled, 195);
    // With pairs, 5 jumps to 6 for nothing; without, 5 is a dead end.
    p = d->AdvanceAlongPath(4, 5, 0, 400, -1, &from, &to, &fraction, &travelled, true, 1000, 800);
    EXPECT_EQ(p, Vek::Point2D_f32(1000, 510));
    EXPECT_EQ(from, 6);
    EXPECT_EQ(to, 7);
    p = d->AdvanceAlongPath(4, 5, 0, 400, -1, &from, &to, &fraction, &travelled, false, 1000, 800);
    EXPECT_EQ(to, -1);
    EXPECT_EQ(from, 5);
}

// Random walks: a walk ends on a link at the walked distance; at a node
// without links or on a level without path it ends at once; the random
// point can lie on any link of a node, its last link included.
TEST(DungeonPath, RandomWalksAndPoints) {
    Vek::RefPtr<TestDungeon> d(new TestDungeon);
    EXPECT_EQ(d->GetRandomPathPoint(), Vek::Point2D_f32(0, 0));
    s32 from = -2, to = -2;
    f32 left = -1;
    EXPECT_EQ(d->RandomWalkFromNode(100, 0, &from, &to, &left), Vek::Point2D_f32(0, 0));
    EXPECT_EQ(to, -1);
    BuildGraph(*d);
    EXPECT_EQ(d->RandomWalkFromNode(100, 8, &from, &to, &left), Vek::Point2D_f32(2000, 2000));
    EXPECT_EQ(from, 8);
    EXPECT_EQ(to, -1);
    Vek::GetRandomEngine().Seed(11);
    for (u32 i = 0; i < 50; ++i) {
        const Vek::Point2D_f32 p = d->RandomWalkFromNode(350, 0, &from, &to, &left);
        ASSERT_GE(to, 0);
        const KryPathNode& a = d->m_PathNodes[from];
        const KryPathNode& b = d->m_PathNodes[to];
        ASSERT_LE(left, Length(a, b));
        const f32 t = left / Length(a, b);
        EXPECT_NEAR(p.m_X, a.m_X + (b.m_X - a.m_X) * t, 1.0f);
        EXPECT_NEAR(p.m_Y, a.m_Y + (b.m_Y - a.m_Y) * t, 1.0f);
    }
}

// On a square A-B-C-D-A the link D-A is the last link of both its nodes:
// random points reach it too.
TEST(DungeonPath, RandomPointsReachEveryLink) {
    Vek::RefPtr<TestDungeon> d(new TestDungeon);
    d->AddPathSegment(0, 0, 100, 0);
    d->AddPathSegment(100, 0, 100, 100);
    d->AddPathSegment(100, 100, 0, 100);
    d->AddPathSegment(0, 100, 0, 0);
    Vek::GetRandomEngine().Seed(3);
    u32 onLast = 0;
    for (u32 i = 0; i < 400; ++i) {
        const Vek::Point2D_f32 p = d->GetRandomPathPoint();
        ASSERT_TRUE(p.m_X == 0 || p.m_X == 100 || p.m_Y == 0 || p.m_Y == 100);
        if (p.m_X == 0 && p.m_Y > 0 && p.m_Y < 100) ++onLast;
    }
    EXPECT_GT(onLast, 50u);
}

}  // namespace
