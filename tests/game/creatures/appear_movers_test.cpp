// Appear, disappear and teleport movers: the figure/shadow split, the
// jumping rise's shared wings, the teleport's late-leaving parts.

#include "game/creatures/movers/appear_movers.h"
#include "engine/animation/hier_element_instance.h"
#include "game/creatures/movers/floor_appear_movers.h"
#include "game/creatures/movers/teleport_movers.h"
#include "tests/game/creatures/creature_fixture.h"

namespace {

using namespace Vek;
using namespace KryTest;

class AppearMovers : public CreatureFigure {
protected:
    // The wings flag is static and outlives the mover and the figure, so without this reset a test
    // that ends with open wings would change how the next one starts.
    void TearDown() override {
        KryFloorAppearMoverJump::LastWings() = false;
        CreatureFigure::TearDown();
    }
    // Whether the arm, which the wings states hide and show, is shown.
    bool ArmShown(HierHierarchyInstance* i) { return i->GetBodyPartEnabled("arm_left"); }
};

TEST_F(AppearMovers, ShadowPartsFadeAndShiftWhereTheFigureIsLifted) {
    // Half way through an eased fall of 100 with its bounce still to come.
    auto* fall = new KryAppearSmoothFallMover(100, 1, 30, 0.5f, 1);
    // Placing the clock by hand avoids summing steps, so the eased value is exact.
    fall->m_Elapsed = 0.75f;
    m_Inst->InsertMover(fall);
    const Pose torso = PoseOf("torso"), shadow = PoseOf("shadow");
    // Ease 1 at 0.75 is 0.875: 12.5 above the floor; fully shown past a third.
    EXPECT_FLOAT_EQ(torso.m_Y, kY - 12.5f);
    EXPECT_EQ(torso.m_Color, 0xFFFFFFFFu);
    // The shadow's offsets scale with the part of the fall still to come, 1 - 0.875 = 0.125: 3.75
    // to the left, 1.5 up and an eighth larger.
    EXPECT_FLOAT_EQ(shadow.m_X, kX - 30 * 0.125f);
    EXPECT_FLOAT_EQ(shadow.m_Y, kY - 12 * 0.125f);
    EXPECT_FLOAT_EQ(shadow.m_ScaleX, 1.125f);
    EXPECT_EQ(shadow.m_Color >> 24, 127u) << "2 x 0.75 - 1 of the alpha";
}

TEST_F(AppearMovers, AReversedFloorRiseSinksTheFigure) {
    auto* sink = new KryFloorAppearMover(80, 10);
    sink->m_Reverse = true;
    m_Inst->InsertMover(sink);
    EXPECT_EQ(PoseOf("torso").m_Y, kY) << "in place at the start";
    Step(0.5f);
    EXPECT_FLOAT_EQ(PoseOf("shadow").m_Y, kY + 80 * Kry::BackIn(0.5f));
    // The steps add up to 0.99, just short of the end, so the mover is still there to be measured;
    // the next 0.02 passes 1 and the instance drops it.
    Step(0.49f);
    EXPECT_GT(PoseOf("torso").m_Y, kY + 70) << "almost all of it below the floor";
    Step(0.02f);
    EXPECT_EQ(m_Inst->GetFirstMover(), nullptr);
}

TEST_F(AppearMovers, JumpingRisesShareOneWingsFlag) {
    // Two rises hovering at once: a = 0.55 (wings open) and a = 0.65 (closed).
    HierHierarchyInstance* second = NewInstance();
    auto* a = new KryFloorAppearMoverJump(100, 1);
    auto* b = new KryFloorAppearMoverJump(100, 1);
    a->m_Remaining = 0.45f;
    b->m_Remaining = 0.35f;
    m_Inst->InsertMover(a);
    second->InsertMover(b);
    // Drawing is what runs the switch: a mover compares the wings it wants with the shared flag
    // and changes its instance's state only when they differ. The flag starts false, so this draw
    // opens the wings.
    Poses(m_Inst);
    EXPECT_TRUE(KryFloorAppearMoverJump::LastWings());
    EXPECT_FALSE(ArmShown(m_Inst)) << "opened: the arm is hidden";
    Poses(m_Inst);
    EXPECT_TRUE(ArmShown(second)) << "no switch while the shared value stays";
    // This mover wants closed wings and finds the flag true, left by the other figure, so it
    // switches back. The order of the draws therefore decides the outcome.
    Poses(second);
    EXPECT_FALSE(KryFloorAppearMoverJump::LastWings());
    EXPECT_TRUE(ArmShown(second));
    Poses(m_Inst);
    EXPECT_TRUE(KryFloorAppearMoverJump::LastWings()) << "the first one opens them again";
    // Out of the hover nothing switches.
    a->m_Remaining = 0.05f;
    // The last draw hid the arm, so it is shown by hand to give the landing draw a known start.
    m_Inst->SetBodyPartShow("arm_left", true, 0);
    Poses(m_Inst);
    EXPECT_TRUE(ArmShown(m_Inst));
    EXPECT_NEAR(PoseOf("torso").m_Y, kY - 75 * 0.5f, 1e-3) << "landing: 0.75 H x (0.05 / 0.1 - 1)";
}

TEST_F(AppearMovers, TheMageVanishRunsToItsEndAndBackWhenAsked) {
    auto* vanish = new KryMageElectroDisappear;
    // The instance lets go of the mover when it ends, so this reference keeps it alive for the
    // checks after that.
    RefPtr<KryMageElectroDisappear> held(vanish);
    m_Inst->InsertMover(vanish);
    vanish->Kill(0.5f);
    Step(0.1f, 5);
    EXPECT_EQ(vanish->m_P, 1.0f);
    EXPECT_FALSE(vanish->IsFinished()) << "a kill with time does not end it";
    EXPECT_EQ(PoseOf("head").m_Color >> 24, 0u);
    EXPECT_EQ(PoseOf("head").m_ScaleY, 0.0f);
    vanish->m_Back = true;
    // Going back takes m_P down by 0.6 in 0.2 s, from 1 to 0.4; the same step again would pass 0,
    // which ends the mover.
    Step(0.2f);
    EXPECT_NEAR(vanish->m_P, 0.4f, 1e-6);
    // The tint's weight of 0.6 is 1 - m_P.
    EXPECT_EQ(PoseOf("torso").m_AddColor, Color(0u).Lerp(Color(0xFF0000FFu), 0.6f).m_Value);
    Step(0.2f);
    EXPECT_TRUE(vanish->IsFinished());
    EXPECT_EQ(vanish->GetInstance(), nullptr);
}

TEST_F(AppearMovers, TeleportingPartsLeaveByTheirBobPhaseAndEmittersFade) {
    // An emitter part beside the figure: the teleport fades it with the glow.
    auto* glow = new HierBodyPartPointEmitter("glow");
    m_Figure->InsertObject(glow, HierHierarchy::kBodyPartsGroup, 1);
    for (u32 d = 0; d < 8; ++d) VekTest::AddElement(m_Figure.Get(), glow, d, new HierElementParticleEffect("spark"));
    // The tables are rebuilt after the new part and its eight elements are in, one for each
    // direction. The instance is created only then, because m_Inst dates from before the part
    // existed.
    m_Figure->BuildElementTables();
    HierHierarchyInstance* i = NewInstance();
    auto* teleport = new KryTeleportMover(1, false, true, 0, 0);
    // u = 0.75: b = Q(0.75) = 0.875.
    teleport->m_T = 0.75f;
    i->InsertMover(teleport);
    const f32 b = 0.875f, d = b - 0.5f;
    std::map<std::string, Pose> poses = Poses(i);
    EXPECT_FLOAT_EQ(poses["torso"].m_Y, kY - 150 * Kry::Quad((b - 0.5f) / 0.5f));
    // The head's threshold is 0.65 where the torso's is 0.5, so at b = 0.875 its progress is 0.225
    // / 0.65, about 0.35, against 0.75 for the torso.
    EXPECT_FLOAT_EQ(poses["head"].m_Y, kY - 150 * Kry::Quad((b - 0.65f) / 0.65f)) << "bob phase 1.5 leaves later";
    const f32 g = Kry::BackOut(1 - 2 * d);
    EXPECT_FLOAT_EQ(poses["torso"].m_ScaleX, g);
    // With d = 0.375 the first two components are 223 and 95 after truncation.
    EXPECT_EQ(poses["torso"].m_AddColor, Color(u8(255 * d + 128), u8(255 * d), 0xFF, 0xFF).m_Value);
    EXPECT_EQ(poses["torso"].m_Color, 0xFFFFFFFFu);
    // The alpha is 255 x 0.25, cut to 63, while sprite parts keep their full colour and shrink
    // instead.
    EXPECT_EQ(poses["glow"].m_Color >> 24, u32(255 * (1 - 2 * d))) << "the emitter part fades";
    EXPECT_EQ(poses["shadow"].m_Color >> 24, 0u);
    EXPECT_TRUE(teleport->IsSerializable());
    // Only the third argument differs from the mover above, so it alone decides whether the
    // teleport is saved.
    EXPECT_FALSE(KryTeleportMover(1, false, false, 0, 0).IsSerializable());
}

TEST_F(AppearMovers, ADisappearingTeleportSpeedsUpItsFirstHalf) {
    KryTeleportMover out(1, false, false, 0, 0), in(1, true, false, 0, 0);
    out.Update(0.2f);
    in.Update(0.2f);
    // The first half runs at 1.25 times the speed, so 0.2 s count as 0.25. From 0.5 on the plain
    // rate returns: 0.5 + 0.2 = 0.7.
    EXPECT_FLOAT_EQ(out.m_T, 0.25f);
    EXPECT_FLOAT_EQ(in.m_T, 0.2f);
    out.m_T = 0.5f;
    out.Update(0.2f);
    EXPECT_FLOAT_EQ(out.m_T, 0.7f);
}

}  // namespace
