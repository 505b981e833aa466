// Movers, and the queries that collect an instance's entries: hit tests,
// bounds, reference points and the "Bounds" outline.

#include "engine/animation/hier_element_instance.h"
#include "tests/engine/animation/hier_fixture.h"
#include "tests/support/test_support.h"

#include <cmath>
#include <numbers>

namespace {

using namespace Vek;

// sin(t) = 0.5 at t = pi / 6.
constexpr f32 kSixth = std::numbers::pi_v<f32> / 6;

// The tests work on m_Knight, the hierarchy, and m_Inst, one instance of it. Part settings such as
// m_MoveAmplitude and m_Layer are written to the hierarchy's parts, while movers, direction and
// part visibility are set on the instance. The mover tests update the instance and then compare
// rendered quads; the query tests ask the hierarchy about points, bounds and outlines.
class HierMovers : public VekTest::KnightInstance {};

TEST_F(HierMovers, TheIdleBobMovesPartsAgainstTheLegs) {
    Body()->m_MoveAmplitude = 7;
    m_Inst->InsertMover(new HierMoverIdle);
    // Taken after the insertion but before time has passed: sin(0) is 0, so these are the resting
    // positions and the differences below come from the update alone.
    const std::vector<Quad> still = RenderQuads(m_Inst);
    m_Inst->Update(kSixth, 0, 0);
    const std::vector<Quad> bobbed = RenderQuads(m_Inst);
    ASSERT_EQ(bobbed.size(), 2u);
    // The body rises by 0.5 x 7 = 3.5 and sinks by 0.5 x 3.5 = 1.75 with the legs, which leaves
    // -1.75; negative y is up.
    EXPECT_NEAR(bobbed[0].m_Y - still[0].m_Y, -1.75f, 1e-4) << "0.5 x 7 up, 0.5 x 3.5 down with the legs";
    EXPECT_NEAR(bobbed[1].m_Y, still[1].m_Y, 1e-4) << "the legs themselves stay";
    EXPECT_EQ(bobbed[0].m_Color, 0xFEFEFEFEu) << "the white mask over white";
    // With the legs on layer 0, that layer yields exactly one quad, and its colour can be compared
    // with the one from the body's layer.
    Legs()->m_Layer = 0;
    const std::vector<Quad> shadow = RenderQuads(m_Inst, 0);
    ASSERT_EQ(shadow.size(), 1u);
    EXPECT_EQ(shadow[0].m_Color, 0xFEFFFFFFu) << "layer 0 only loses alpha";
}

TEST_F(HierMovers, WalkingBouncesUpAndMovesShadowsAlongTheGround) {
    // Every part gets the same amplitude, so the body and the legs, now the shadow, both swing by
    // 0.5 x 4 = 2 at this time.
    for (HierBodyPart* p : m_Knight->BodyParts()) p->m_MoveAmplitude = 4;
    Legs()->m_Layer = 0;
    m_Inst->InsertMover(new HierMoverWalk);
    const std::vector<Quad> body0 = RenderQuads(m_Inst, 1), shadow0 = RenderQuads(m_Inst, 0);
    m_Inst->Update(kSixth, 0, 0);
    EXPECT_NEAR(RenderQuads(m_Inst, 1)[0].m_Y - body0[0].m_Y, -2, 1e-4);
    EXPECT_EQ(RenderQuads(m_Inst, 0)[0].m_X, shadow0[0].m_X) << "no ground direction yet";
    // The direction is one static value shared by the movers, so the next render picks it up
    // without another update. The swing of 2 is multiplied by it: 2 x -1 = -2 in x and 2 x -0.4 =
    // -0.8 in y.
    HierMover::GroundBob() = Point2D_f32(-1.0f, -0.4f);
    const std::vector<Quad> shadow = RenderQuads(m_Inst, 0);
    EXPECT_NEAR(shadow[0].m_X - shadow0[0].m_X, -2, 1e-4);
    EXPECT_NEAR(shadow[0].m_Y - shadow0[0].m_Y, -0.8f, 1e-4);
}

TEST_F(HierMovers, TheColorizerRisesHoldsAndFalls) {
    HierMoverColorizer flash(3.0f);
    EXPECT_EQ(flash.GetKillSpeed(), 1.0f / 3);
    struct Step {
        f32 m_Dt, m_Strength;
    };
    // The steps add up to 0.5, 1, 2 and 2.5 seconds of a 3 second life. Strength climbs during the
    // first second, stays at 1, and drops during the last one, so half a second before the end it
    // is 0.5 again.
    for (const Step& s : {Step{0.5f, 0.5f}, Step{0.5f, 1.0f}, Step{1.0f, 1.0f}, Step{0.5f, 0.5f}}) {
        flash.Update(s.m_Dt);
        EXPECT_NEAR(flash.Strength(), s.m_Strength, 1e-5) << flash.m_Elapsed;
    }
    EXPECT_FALSE(flash.IsFinished());
    // Takes the total to 3.01 seconds, slightly past the end, so that rounding in the summed steps
    // cannot decide the result.
    flash.Update(0.51f);
    EXPECT_TRUE(flash.IsFinished());

    HierMoverColorizer brief(0.5f);
    f32 most = 0;
    // Ten steps of 0.05 cover the whole half-second life. That is shorter than the one second
    // rise, so full strength is out of reach.
    for (int k = 0; k < 10; ++k) {
        brief.Update(0.05f);
        most = std::max(most, brief.Strength());
    }
    EXPECT_LE(most, 0.5f);
    EXPECT_TRUE(HierMoverColorizer(0).IsFinished());

    // On the entries: the multiply colour replaces, the add colour scales.
    auto* c = new HierMoverColorizer(3.0f);
    c->m_MultiplyColor = Color(0xFF808080u);
    c->m_AddColor = Color(0x80FF0000u);
    m_Inst->InsertMover(c);
    // Half a second into the rise the strength is 0.5, the factor used in the colour checks below.
    m_Inst->Update(0.5f, 0, 0);
    HierDrawList& list = HierLists::RenderList();
    // Called directly on the shared render list, so the checks read what a single pass writes into
    // the entries.
    c->ApplyToElements(0, list, m_Inst);
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list[0].m_Color, Color(0xFF808080u));
    // 255 x 0.5 = 127.5, cut to 127. The multiply colour above arrives whole although the strength
    // is only half.
    EXPECT_EQ(list[0].m_AddColor.R(), 127);
    // Alpha is blended towards 255 instead of 0: 128 x 0.5 + 255 x 0.5 = 191.5, cut to 191.
    EXPECT_EQ(list[0].m_AddColor.A(), u8(128 * 0.5f + 255 * 0.5f));
}

TEST_F(HierMovers, KilledMoversFadeAndLeaveTheList) {
    auto* slow = new HierMoverIdle;
    auto* now = new HierMoverWalk;
    auto* gone = new HierMoverWalk;
    m_Inst->InsertMover(slow);
    m_Inst->InsertMover(now, true);
    m_Inst->InsertMover(gone, true);
    // Keeps this mover alive after the list drops it, so its links can still be read. The mover in
    // gone has no such holder and must not be touched after the update.
    RefPtr<HierMover> held(now);
    slow->Kill(0.5f);
    now->Kill(0);
    // A negative time ends the mover at the next update, just as 0 does.
    gone->Kill(-1);
    EXPECT_TRUE(slow->IsBeingKilled());
    m_Inst->UpdateMovers(0.25f);
    EXPECT_EQ(m_Inst->GetFirstMover(), slow);
    // Two neighbours leave in the same pass, so the walk over the list must cope with removing the
    // mover it stands on, twice in a row.
    EXPECT_EQ(slow->GetNext(), nullptr);
    EXPECT_EQ(now->GetInstance(), nullptr) << "held elsewhere, it keeps no link";
    EXPECT_EQ(now->GetNext(), nullptr);
    // 0.25 + 0.25 reaches the 0.5 seconds given to Kill, and the last mover goes.
    m_Inst->UpdateMovers(0.25f);
    EXPECT_EQ(m_Inst->GetFirstMover(), nullptr);
}

TEST_F(HierMovers, TheListHoldsOneReferenceAndMoversChangeListsCleanly) {
    RefPtr<HierMover> a(new HierMoverIdle), b(new HierMoverWalk), m(new HierMoverColorizer);
    m_Inst->InsertMover(b.Get());
    m_Inst->InsertMover(a.Get());
    // Without the flag a mover goes to the head, with it to the tail: b, then a in front, then m
    // behind gives a, b, m.
    m_Inst->InsertMover(m.Get(), true);
    EXPECT_EQ(m_Inst->GetFirstMover(), a.Get());
    EXPECT_EQ(a->GetNext(), b.Get());
    EXPECT_EQ(b->GetNext(), m.Get());
    // One reference is the local RefPtr's and one the list's.
    EXPECT_EQ(m->GetRefCount(), 2);
    m_Inst->RemoveMover(m.Get());
    EXPECT_EQ(b->GetNext(), nullptr);
    EXPECT_EQ(m->GetRefCount(), 1);
    HierHierarchyInstance* other = Instance(m_Knight);
    // Inserting a mover that already has an instance takes it out of the old list first. The count
    // stays at 2 because the old list's reference goes as the new one comes.
    other->InsertMover(b.Get());
    EXPECT_EQ(a->GetNext(), nullptr) << "b left the first list";
    EXPECT_EQ(other->GetFirstMover(), b.Get());
    EXPECT_EQ(b->GetRefCount(), 2);
    // An id of -1 and a null class filter nothing, so the head is returned.
    EXPECT_EQ(m_Inst->FindMover(-1, nullptr), a.Get());
    EXPECT_EQ(other->FindMover(-1, HierMoverIdle::StaticGetClass()), nullptr);
    // The class test accepts derived classes: a walk mover is found when the base class is asked
    // for.
    EXPECT_EQ(other->FindMoverByClass(HierMover::StaticGetClass()), b.Get());
}

// A mover of the test that moves every entry 20 pixels right.
class Test_Shift : public HierMover {
    VEK_DECLARE_CLASS(Test_Shift)
    void Update(f32) override {}
    // Adds to the position instead of setting it, so a second pass over the same entries would
    // show as a shift of 40.
    void ApplyToElements(f32, HierDrawList& entries, HierHierarchyInstance*) override {
        for (HierDrawEntry& e : entries) e.m_X += 20;
    }
};
VEK_IMPLEMENT_CLASS(Test_Shift, "Test_Shift", ClassSpec<Test_Shift>().UnnamedOnly().Stored().Base<HierMover>())

TEST_F(HierMovers, AHitTestAfterALayerOneRenderTestsTheDrawnEntries) {
    // The body is drawn from (-5, -20) to (5, 0) plus the position.
    RenderQuads(m_Inst, 1, 100, 100);
    // Passing false allows reuse: the position (0, 0) given here is ignored and the body still
    // lies at x 95 to 105, y 80 to 100.
    EXPECT_TRUE(m_Knight->HitTest(m_Inst, false, 0, 0, Point2D_f32(100, 90))) << "the render's entries";
    EXPECT_FALSE(m_Knight->HitTest(m_Inst, true, 0, 0, Point2D_f32(100, 90))) << "rebuilt at (0, 0)";
    // The rebuild just above replaced the render's entries, so the same flag now answers for the
    // body around (0, 0).
    EXPECT_TRUE(m_Knight->HitTest(m_Inst, false, 0, 0, Point2D_f32(0, -10)));
    // Another instance's hit test clears the mark.
    RenderQuads(m_Inst, 1, 100, 100);
    HierHierarchyInstance* other = Instance(m_Knight);
    EXPECT_FALSE(m_Knight->HitTest(other, false, 0, 0, Point2D_f32(100, 90)));
    EXPECT_FALSE(m_Knight->HitTest(m_Inst, false, 0, 0, Point2D_f32(100, 90)));
    // Layer 0 renders leave the mark alone.
    RenderQuads(m_Inst, 1, 100, 100);
    RenderQuads(m_Inst, 0, 300, 300);
    EXPECT_TRUE(m_Knight->HitTest(m_Inst, false, 0, 0, Point2D_f32(100, 90)));
}

TEST_F(HierMovers, AReusedRenderIsNotMovedTwice) {
    m_Inst->InsertMover(new Test_Shift);
    RenderQuads(m_Inst, 1, 0, 0);
    // The shifted body covers x 15 to 25. Shifted again it would cover 35 to 45, which the point
    // at 40 on the next line would hit.
    EXPECT_TRUE(m_Knight->HitTest(m_Inst, false, 0, 0, Point2D_f32(20, -10))) << "as drawn";
    EXPECT_FALSE(m_Knight->HitTest(m_Inst, false, 0, 0, Point2D_f32(40, -10))) << "not shifted again";
    EXPECT_TRUE(m_Knight->HitTest(m_Inst, true, 0, 0, Point2D_f32(20, -10))) << "a rebuild shifts once";
}

TEST_F(HierMovers, HitsNeedAVisiblePart) {
    EXPECT_TRUE(m_Knight->HitTest(m_Inst, true, 0, 0, Point2D_f32(0, -10)));
    // The time of 0 hides the part at once; no update follows before the next hit test.
    m_Inst->SetBodyPartShow("body", false, 0);
    EXPECT_FALSE(m_Knight->HitTest(m_Inst, true, 0, 0, Point2D_f32(0, -10)));
}

TEST_F(HierMovers, BoundsCoverTheVisibleSprites) {
    HierRect r = m_Inst->GetBounds();
    EXPECT_EQ(r.m_Left, -5);
    EXPECT_EQ(r.m_Top, -20);
    // The legs set the right and bottom edges, the body the left and top. With the legs hidden,
    // only the body's 10 by 20 box remains.
    EXPECT_EQ(r.m_Right, 104);
    EXPECT_EQ(r.m_Bottom, 14);
    m_Inst->SetBodyPartShow("legs", false, 0);
    r = m_Knight->GetBounds(m_Inst, 100, 100);
    EXPECT_EQ(r.m_Left, 95);
    EXPECT_EQ(r.m_Top, 80);
    EXPECT_EQ(r.m_Right, 105);
    EXPECT_EQ(r.m_Bottom, 100);
}

TEST_F(HierMovers, ReferencePointsAreFoundBySubstring) {
    auto* staff = new HierBodyPartRefPoint("staff");
    m_Knight->InsertObject(staff, HierHierarchy::kBodyPartsGroup, 1);
    auto* core = new HierElementRefPoint("staff_core");
    core->m_Offset = Point2D_s32(3, -30);
    auto* tip = new HierElementRefPoint("tip_core_2");
    tip->m_Offset = Point2D_s32(6, -40);
    VekTest::AddElement(m_Knight, staff, 0, core);
    VekTest::AddElement(m_Knight, staff, 0, tip);
    // The elements were added after the knight was set up, so its tables are rebuilt before an
    // instance is made from it.
    m_Knight->BuildElementTables();
    HierHierarchyInstance* i = Instance(m_Knight);
    Point2D_f32 at;
    EXPECT_TRUE(i->GetRefPointPosition("staff", at));
    EXPECT_EQ(at, Point2D_f32(3, -30));
    EXPECT_TRUE(i->GetRefPointPosition("core", at));
    EXPECT_EQ(at, Point2D_f32(6, -40)) << "the last one collected";
    EXPECT_FALSE(i->GetRefPointPosition("hilt", at));
    // A failed search overwrites the output with zero; it does not leave the (6, -40) of the
    // search before.
    EXPECT_EQ(at, Point2D_f32(0, 0));
    i->SetBodyPartShow("staff", false, 0);
    EXPECT_FALSE(i->GetRefPointPosition("core", at)) << "a hidden part";
}

TEST_F(HierMovers, IsPointInBoundsUsesTheRequestedDirection) {
    EXPECT_TRUE(m_Knight->IsPointInBounds(m_Inst, Point2D_f32(0, -10), 0, 0));
    EXPECT_FALSE(m_Knight->IsPointInBounds(m_Inst, Point2D_f32(50, -10), 0, 0));
    EXPECT_TRUE(m_Knight->IsPointInBounds(m_Inst, Point2D_f32(200, 190), 200, 200)) << "around the position";
    m_Inst->SetCurrentDir(4);
    EXPECT_EQ(m_Inst->GetAppliedDir(), 0) << "no update yet";
    // The outline follows the direction asked for by SetCurrentDir, although the applied one is
    // still 0. In direction 4 it lies around x 50 and no longer covers x 0.
    EXPECT_TRUE(m_Knight->IsPointInBounds(m_Inst, Point2D_f32(50, -10), 0, 0));
    EXPECT_FALSE(m_Knight->IsPointInBounds(m_Inst, Point2D_f32(0, -10), 0, 0));
    // Scaled entries scale the outline.
    class Test_Double : public HierMover {
    public:
        void Update(f32) override {}
        void ApplyToElements(f32, HierDrawList& entries, HierHierarchyInstance*) override {
            for (HierDrawEntry& e : entries) e.m_ScaleX = e.m_ScaleY = 2;
        }
    };
    m_Inst->SetCurrentDir(0);
    m_Inst->InsertMover(new Test_Double);
    // Doubling moves the corner (-5, -20) to (-10, -40), so x 8 is inside and x 11 is not.
    EXPECT_TRUE(m_Knight->IsPointInBounds(m_Inst, Point2D_f32(8, -30), 0, 0));
    EXPECT_FALSE(m_Knight->IsPointInBounds(m_Inst, Point2D_f32(11, -30), 0, 0));
}

TEST_F(HierMovers, PointInPolygonIsTheEvenOddTest) {
    const std::vector<Point2D_f32> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    EXPECT_TRUE(PointInPolygon(square, Point2D_f32(5, 5)));
    // The right edge is outside while the left edge is inside, so two polygons sharing a vertical
    // edge do not both claim a point on it.
    EXPECT_FALSE(PointInPolygon(square, Point2D_f32(10, 5)));
    EXPECT_TRUE(PointInPolygon(square, Point2D_f32(0, 5)));
    EXPECT_FALSE(PointInPolygon({}, Point2D_f32(0, 0)));
}

TEST_F(HierMovers, OutlinesFollowTheirParentPart) {
    std::vector<Point2D_f32> points;
    EXPECT_TRUE(m_Knight->BuildPolygon(m_Inst, "Bounds", points, 10, 20));
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[0], Point2D_f32(10 - 5, 20 - 20)) << "moved to the entry and the body's offset";
    EXPECT_FALSE(m_Knight->BuildPolygon(m_Inst, "Cape", points, 0, 0));
    m_Inst->SetBodyPartShow("body", false, 0);
    EXPECT_FALSE(m_Knight->BuildPolygon(m_Inst, "Bounds", points, 0, 0)) << "no visible body";
    // The body is still hidden here, so the success below shows that an outline without a parent
    // depends neither on a part's visibility nor on the position passed in.
    m_Knight->FindPolyGroup("Bounds")->SetParentBodyPart(nullptr);
    EXPECT_TRUE(m_Knight->BuildPolygon(m_Inst, "Bounds", points, 10, 20));
    EXPECT_EQ(points[0], Point2D_f32(-5, -20)) << "without a parent, unmoved";
}

}  // namespace
