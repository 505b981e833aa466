#include "tests/game/dungeon/dungeon_fixture.h"
#include "tests/support/walked_ring.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using KryTest::TestDungeon;

std::vector<KryFootprint*> Trail(const KryPathLink& l) {
    std::vector<KryFootprint*> out;
    for (KryFootprint* f = l.m_FootHead; f; f = f->m_Next) out.push_back(f);
    return out;
}

// Footprints every 28 units up to the trodden share, alternating feet,
// continued where the last call stopped.
TEST(DungeonFootprints, PlacedAlongTroddenLinks) {
    Vek::RefPtr<TestDungeon> d(new TestDungeon);
    d->CreateGrid(4, 4);
    d->AddPathSegment(100, 200, 200, 200);
    KryPathLink& l = d->m_PathNodes[0].m_Links[0];
    l.SetTrodden(500);
    EXPECT_EQ(d->PlaceFootprints(0, 0, 0, -1.0f), 1);
    EXPECT_EQ(l.m_NextFootprint, 280);
    l.SetTrodden(1000);
    EXPECT_EQ(d->PlaceFootprints(0, 0, 0, -1.0f), 2);
    EXPECT_EQ(l.m_NextFootprint, 840);
    EXPECT_EQ(d->PlaceFootprints(0, 0, 0, -1.0f), 0);
    const std::vector<KryFootprint*> t = Trail(l);
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0]->m_X, 128);
    EXPECT_EQ(t[1]->m_X, 156);
    EXPECT_EQ(t[2]->m_X, 184);
    EXPECT_EQ(t[0]->m_Y, 200);
    EXPECT_EQ(t[0]->m_SideVariant & 1, 0);
    EXPECT_EQ(t[1]->m_SideVariant & 1, 1);
    EXPECT_EQ(t[2]->m_SideVariant & 1, 0);
    EXPECT_EQ(t[2]->m_Angle, s16(s32(std::atan2(-1.0f, 0.0f) * 1000)));
    for (KryFootprint* f : t) {
        EXPECT_LE(f->m_SideVariant >> 1, 2);
        EXPECT_GE(f->m_Brightness, 70);
        EXPECT_LE(f->m_Brightness, 123);
    }
    EXPECT_EQ(d->Cell(0, 0).m_Footprints.size(), 3u);
    // A footprint beyond the grid is skipped without advancing the spacing.
    d->AddPathSegment(1500, 100, 1700, 100);
    KryPathLink& out = d->m_PathNodes[2].m_Links[0];
    out.SetTrodden(1000);
    EXPECT_EQ(d->PlaceFootprints(2, 0, 0, -1.0f), 3);
    EXPECT_EQ(out.m_NextFootprint, s16(84.0f / 200 * 1000));
}

TEST(DungeonFootprints, Colours) {
    KryFootprintDrawSettings s;
    s.m_BaseColor = Vek::Color(35, 35, 35, 255);
    s.m_HighlightColor = Vek::Color(218, 165, 32, 128);
    KryFootprint fp;
    fp.m_Growth = 255;
    fp.m_Brightness = 100;
    fp.m_Timer = -1;
    EXPECT_EQ(KryDungeonBase::GetFootprintColor(s, fp).A(), 100);
    fp.m_Timer = 0;
    EXPECT_EQ(KryDungeonBase::GetFootprintColor(s, fp), s.m_HighlightColor);
    fp.m_Timer = 0.66f;
    EXPECT_EQ(KryDungeonBase::GetFootprintColor(s, fp), Vek::Color(0xffffffffu));
    fp.m_Timer = 1.0f;
    EXPECT_EQ(KryDungeonBase::GetFootprintColor(s, fp).R(), 35);
    fp.m_Timer = 0.83f;
    const Vek::Color mid = KryDungeonBase::GetFootprintColor(s, fp);
    EXPECT_GT(mid.R(), 35);
    EXPECT_LT(mid.R(), 255);
}

// A ring 0-1-2-3-0 with a tail 3-4: walking every link of the ring makes
// node 0 complete; the reverse links light up, flashing away from the node.
TEST(DungeonFootprints, CompletionLightsUpWalkedStretches) {
    Vek::RefPtr<TestDungeon> d(new TestDungeon);
    d->CreateGrid(10, 10);
    const f32 view[4] = {0, 0, 800, 600};
    std::copy(view, view + 4, d->m_ViewRect);
    d->m_CameraX = 300;
    d->m_CameraY = 300;
    d->AddPathSegment(100, 100, 500, 100);
    d->AddPathSegment(500, 100, 500, 500);
    d->AddPathSegment(500, 500, 100, 500);
    d->AddPathSegment(100, 500, 100, 100);
    d->AddPathSegment(100, 500, 100, 900);
    EXPECT_EQ(d->FindLoop(0), (std::vector<u32>{0, 1, 2, 3}));
    EXPECT_TRUE(d->FindLoop(4).empty());
    EXPECT_FALSE(d->CheckNodeCompletion(0));
    // Walk the ring forwards: every ring link trodden to 1000.
    for (u32 n = 0; n < 4; ++n) {
        const s32 l = d->FindLinkIndex(s32(n), s32((n + 1) % 4));
        d->m_PathNodes[n].m_Links[l].SetTrodden(1000);
        d->PlaceFootprints(n, u32(l), 255, -1.0f);
    }
    std::vector<std::pair<u32, u32>> leaving;
    EXPECT_TRUE(d->IsLoopComplete(d->FindLoop(0), &leaving));
    EXPECT_EQ(leaving, (std::vector<std::pair<u32, u32>>{{3, 2}}));
    // The tail is not walked: node 3, whose loop leaves into it, is incomplete.
    EXPECT_FALSE(d->CheckNodeCompletion(3));
    d->m_PathNodes[3].m_Links[2].SetTrodden(1000);
    d->PlaceFootprints(3, 2, 255, -1.0f);
    EXPECT_TRUE(d->IsNodeComplete(0));
    EXPECT_TRUE(d->CheckNodeCompletion(0));
    for (u32 n = 0; n < 4; ++n) {
        const s32 back = d->FindLinkIndex(s32((n + 1) % 4), s32(n));
        EXPECT_TRUE(d->m_PathNodes[(n + 1) % 4].m_Links[back].IsCompleted()) << n;
    }
    // Visible footprints got a rising running value, invisible ones 0.
    bool rising = false;
    for (u32 y = 0; y < 10; ++y)
        for (u32 x = 0; x < 10; ++x)
            for (KryFootprint* f : d->Cell(x, y).m_Footprints) rising = rising || f->m_Timer > 1.0f;
    EXPECT_TRUE(rising);
}

// A long walked loop with spurs (a junction every eighth node) completes as
// a whole, however many nodes it has: every reverse link lights up.
TEST(DungeonFootprints, ALongWalkedLoopCompletesWhole) {
    Vek::RefPtr<TestDungeon> d(new TestDungeon);
    constexpr s32 kNodes = 320;
    VekTest::BuildWalkedRing(*d, kNodes);
    ASSERT_TRUE(d->CheckNodeCompletion(0));
    for (const KryPathNode& node : d->m_PathNodes)
        for (const KryPathLink& link : node.m_Links) EXPECT_TRUE(link.IsCompleted());
    // One link of the far side not walked: nothing completes.
    for (KryPathNode& node : d->m_PathNodes)
        for (KryPathLink& link : node.m_Links) link.m_Completed = 0;
    d->m_PathNodes[kNodes / 2].m_Links[0].SetTrodden(0);
    const s32 back = d->FindLinkIndex(s32(d->m_PathNodes[kNodes / 2].m_Links[0].m_Target), kNodes / 2);
    d->m_PathNodes[d->m_PathNodes[kNodes / 2].m_Links[0].m_Target].m_Links[back].SetTrodden(0);
    EXPECT_FALSE(d->CheckNodeCompletion(0));
}

// The trail ahead: reachable links are raised to meet the reverse trail;
// a node reached by the walk is marked visited once.
TEST(DungeonFootprints, AdvanceTrailAndMarking) {
    Vek::RefPtr<TestDungeon> d(new TestDungeon);
    d->CreateGrid(10, 10);
    d->AddPathSegment(100, 100, 500, 100);
    d->AddPathSegment(500, 100, 900, 100);
    std::vector<std::pair<u32, u32>> out;
    EXPECT_FALSE(d->AdvanceTrail(-1, -1, 1, out));
    EXPECT_FALSE(d->AdvanceTrail(100, -1, 1, out));
    // The far end's reverse link was walked half way: 200 units reach it.
    d->m_PathNodes[2].m_Links[0].SetTrodden(500);
    EXPECT_TRUE(d->AdvanceTrail(200, 0, 1, out));
    EXPECT_EQ(d->m_PathNodes[1].m_Links[1].Trodden(), 500);
    EXPECT_FALSE(d->m_PathNodes[1].m_Links[1].m_FootHead == nullptr);
    d->MarkNodesVisited(true, {{1, 0}});
    EXPECT_TRUE(d->m_PathNodes[1].m_Visited);
    d->MarkNodesVisited(false, {{2, 0}});
    EXPECT_FALSE(d->m_PathNodes[2].m_Visited);
    // Spacing carries across a node into its untrodden links.
    d->m_PathNodes[0].m_Links[0].m_NextFootprint = 900;
    d->m_PathNodes[0].m_Links[0].m_Side = -1;
    d->m_PathNodes[1].m_Links[1].SetTrodden(0);
    d->SyncFootprintSpacing(0, 1);
    EXPECT_EQ(d->m_PathNodes[1].m_Links[1].m_Side, -1);
    EXPECT_EQ(d->m_PathNodes[1].m_Links[1].m_NextFootprint, -100);
}

}  // namespace
