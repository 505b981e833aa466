// Hit, colour, fade, scale and jitter movers: the two ways a hit flashes,
// the timed tint's kill and its outline pass, the fades' directions and
// holds, the burst's anchored swell.

#include "game/creatures/monsters/monster_outline.h"
#include "game/creatures/movers/color_movers.h"
#include "game/creatures/movers/fade_movers.h"
#include "game/creatures/movers/jitter_movers.h"
#include "tests/game/creatures/creature_fixture.h"

namespace {

using namespace Vek;
using namespace KryTest;

class TintMovers : public CreatureFigure {
protected:
    void TearDown() override {
        // The outline switch is global, so it is cleared after each test; left on, it would give
        // neutral colours to the poses that later tests read.
        Kry::SetDrawingMonsterOutline(false);
        CreatureFigure::TearDown();
    }
};

// The sign of the speed picks the flash: 4 multiplies the tint into the sprite's colour, -4 puts
// it in the add colour. Two instances carry one mover each, so both poses can be compared at the
// same moment of the hit.
TEST_F(TintMovers, ANegativeHitShakesAsHardAndAddsItsTint) {
    HierHierarchyInstance* other = NewInstance();
    auto* plain = new KryHitMover(4, 4, Color(0xFF00FF00u));
    auto* added = new KryHitMover(-4, 4, Color(0xFF00FF00u));
    // The offsets below are compared for exact equality, so both shakes must read the noise at the
    // same time.
    added->m_NoiseTime = plain->m_NoiseTime;
    m_Inst->InsertMover(plain);
    other->InsertMover(added);
    Step(0.05f);
    Step(0.05f, 1, other);
    const Pose a = PoseOf("torso"), b = PoseOf("torso", other);
    EXPECT_EQ(a.m_X, b.m_X);
    EXPECT_EQ(a.m_Y, b.m_Y);
    EXPECT_NE(a.m_X, kX) << "it shakes";
    // c = (cos(pi 0.8 - pi) + 1) / 2 of the tint.
    const f32 c = (Kry::Cos(Kry::kPi * 0.8f - Kry::kPi) + 1) / 2;
    // At speed 4, 0.05 s brings the hit to 0.2, which leaves the 0.8 in the cosine. c is then
    // about 0.905, so the tint is still near its full strength.
    const Color tint = Color(0xFFFFFFFFu).Lerp(Color(0xFF00FF00u), c);
    EXPECT_EQ(a.m_Color, Color::Modulate(Color(0xFFFFFFFFu), tint).m_Value);
    EXPECT_EQ(a.m_AddColor, 0u);
    EXPECT_EQ(b.m_Color, 0xFFFFFFFFu);
    EXPECT_EQ(b.m_AddColor, Color(0u).Lerp(Color(0xFF00FF00u), c).m_Value);
    EXPECT_EQ(PoseOf("shadow").m_Color, 0xFFFFFFFFu) << "the shadow only shakes";
    // Four steps of 0.05 s reach 0.8 of the hit, so the mover is still there; the 0.06 s after
    // them take it past 1.
    Step(0.05f, 3);
    EXPECT_NE(m_Inst->GetFirstMover(), nullptr);
    Step(0.06f);
    EXPECT_EQ(m_Inst->GetFirstMover(), nullptr) << "a hit of speed 4 lasts a quarter second";
}

TEST_F(TintMovers, AnEndlessTintEndsOnlyWhenKilled) {
    auto* slow = new KryColorizeMover(-1, Color(0xFF8080FFu), Color(0x00FF0000u), 0.1f, 0);
    // This reference keeps the mover alive once the instance has dropped it, so that IsFinished
    // can still be asked after the end.
    RefPtr<KryColorizeMover> held(slow);
    slow->SetUserID(123);
    m_Inst->InsertMover(slow);
    Step(1.0f, 20);
    EXPECT_FALSE(slow->IsFinished());
    EXPECT_EQ(m_Inst->FindMover(123, KryColorizeMover::StaticGetClass()), slow);
    EXPECT_EQ(PoseOf("torso").m_AddColor, 0u) << "an add colour without alpha is left alone";
    EXPECT_EQ(PoseOf("torso").m_Color, Color::Modulate(Color(0xFFFFFFFFu), Color(0xFF8080FFu)).m_Value);
    slow->Kill(0.5f);
    // 0.25 s of the 0.5 s given to Kill leave half the strength; the second quarter second ends
    // the mover.
    Step(0.25f);
    EXPECT_NEAR(slow->Strength(), 0.5f, 1e-6) << "fading out over half a second";
    Step(0.25f);
    EXPECT_TRUE(slow->IsFinished());
    auto* quick = new KryColorizeMover(-1, Color(0xFF8080FFu), Color(0u), 0.1f, 0);
    m_Inst->InsertMover(quick);
    quick->Kill(0);
    Step(0.01f);
    EXPECT_EQ(m_Inst->GetFirstMover(), nullptr) << "no time ends it at once";
}

TEST_F(TintMovers, TheMonsterOutlineKeepsItsOwnColours) {
    m_Inst->InsertMover(new KryColorizeMover(3, Color(0xFF000000u), Color(0xFFFF0000u), 0.1f, 0));
    auto* burst = new KryMonsterExpMover(1, 0, 0, Color(0xFF208010u), 0);
    burst->m_T = 1;
    m_Inst->InsertMover(burst);
    Step(0.5f);
    // Proves the tint is at work before the switch is set. No step comes between the two readings,
    // so the switch alone accounts for the neutral colours.
    EXPECT_NE(PoseOf("torso").m_AddColor, 0u);
    Kry::SetDrawingMonsterOutline(true);
    const Pose outline = PoseOf("torso");
    EXPECT_EQ(outline.m_Color, 0xFFFFFFFFu);
    EXPECT_EQ(outline.m_AddColor, 0u);
}

TEST_F(TintMovers, FadesHideDuringTheirDelayAndArriveWhereTheySay) {
    m_Inst->InsertMover(new KryFadeMover(1, 0.5f, true));
    Step(0.25f);
    EXPECT_EQ(PoseOf("torso").m_Color >> 24, 0u) << "hidden while the delay lasts";
    HierHierarchyInstance* in = NewInstance();
    auto* slide = new KryDirectionalFadeMover(2, 30, -10, true);
    in->InsertMover(slide);
    // Read before any step, so this is the pose at time 0: the full offset and an alpha of 0.
    EXPECT_EQ(PoseOf("torso", in), (Pose{kX + 30, kY - 10, 1, 1, 0, 0x00FFFFFFu, 0})) << "starts away, unseen";
    Step(0.5f, 1, in);
    EXPECT_EQ(PoseOf("torso", in), Pose()) << "arrives in place, opaque";
    slide->m_Hold = true;
    Step(0.5f, 3, in);
    EXPECT_EQ(in->GetFirstMover(), slide) << "held";
    slide->m_Frozen = true;
    // Set back to the middle so that a running clock would show: 0.5 s at speed 2 would carry it
    // away from 0.5.
    slide->m_T = 0.5f;
    Step(0.5f, 1, in);
    EXPECT_EQ(slide->m_T, 0.5f) << "a frozen clock";
}

TEST_F(TintMovers, TheTransparencyHoldsUntilItsOwnerFadesItBack) {
    auto* ghost = new KryTransparentMover(0.4f, 0, 0);
    m_Inst->InsertMover(ghost);
    Step(0.01f);
    EXPECT_EQ(ghost->m_Stage, 1);
    EXPECT_EQ(PoseOf("head").m_Color >> 24, u32(255 * 0.4f)) << "no fade time reaches it at once";
    Step(1, 5);
    EXPECT_EQ(m_Inst->GetFirstMover(), ghost);
    // FadeBack alone leaves the pose as it is; the next step, with no fade time to spend, removes
    // the mover.
    ghost->FadeBack();
    EXPECT_EQ(PoseOf("head").m_Color >> 24, u32(255 * 0.4f));
    Step(0.01f);
    EXPECT_EQ(m_Inst->GetFirstMover(), nullptr);
}

TEST_F(TintMovers, TheSwellKeepsEachSpritesAnchor) {
    // No shake: only the scale about the anchor. The torso's sprite is 10 x 20
    // with its hot spot at (5, 20), the others' 8 x 8 at (4, 4).
    auto* swell = new KryMonsterShakeMover;
    swell->m_Amount = 0;
    swell->m_T = 0.5f;
    m_Inst->InsertMover(swell);
    // Half way through, the scale has grown by 0.15. The anchor lies at half the width and three
    // quarters of the height: 15 of the torso's 20, 6 of the head's 8. The torso therefore moves
    // by 0.15 * 5 = 0.75 and the head by 0.15 * -2 = -0.3.
    const f32 a = 0.3f * 0.5f;
    std::map<std::string, Pose> p = Poses();
    EXPECT_FLOAT_EQ(p["torso"].m_X, kX + a * (5 - 5));
    EXPECT_FLOAT_EQ(p["torso"].m_Y, kY + a * (20 - 15));
    EXPECT_FLOAT_EQ(p["head"].m_Y, kY + a * (4 - 6));
    EXPECT_FLOAT_EQ(p["head"].m_ScaleY, 1 + a);
    EXPECT_EQ(p["shadow"].m_Y, kY) << "shadow sprites keep their place";
    EXPECT_FLOAT_EQ(p["shadow"].m_ScaleX, 1 + a);
}

TEST_F(TintMovers, TheScatterEndsOnlyByAKillThatRunsTwiceAsFastWhileItSwells) {
    KryMonsterScatterMover scatter;
    scatter.Kill(1);
    // A quarter of the one second kill already brings the weight to 0.5, where the plain rate
    // would need half a second.
    scatter.Update(0.25f);
    EXPECT_FLOAT_EQ(scatter.m_Weight, 0.5f);
    KryMonsterExpMover burst;
    // Five seconds overshoot the swell by far, and the time stops at exactly 1. From there a kill
    // of 1 s followed by 2 s of updates does not finish it.
    burst.Update(5);
    EXPECT_EQ(burst.m_T, 1.0f);
    burst.Kill(1);
    burst.Update(2);
    EXPECT_FALSE(burst.IsFinished()) << "once swollen it waits for its owner";
}

}  // namespace
