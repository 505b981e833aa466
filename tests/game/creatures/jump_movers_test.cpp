// Jump, leap, fall and flight movers: delays, the fall's keel, the turn
// through the directions, the hover that follows its target.

#include "game/creatures/movers/jump_movers.h"
#include "tests/game/creatures/creature_fixture.h"

#include <numbers>

namespace {

using namespace Vek;
using namespace KryTest;

class JumpMovers : public CreatureFigure {};

TEST_F(JumpMovers, AFallEndsAQuarterTurnToItsKeelSide) {
    // The two sides differ in the sign of the turn alone: +pi / 2 for right, -pi / 2 for left. A
    // new instance per pass keeps the first fall from adding to the second one's pose.
    for (bool right : {false, true}) {
        auto* fall = new KryFallDownMover(150, 1, right, 0);
        HierHierarchyInstance* i = NewInstance();
        i->InsertMover(fall);
        // Writing the elapsed time directly poses the fall at one exact moment, with no sum of
        // frame steps in between.
        fall->m_Elapsed = 0.95f;
        const Pose p = PoseOf("head", i);
        EXPECT_FLOAT_EQ(p.m_Rotation, (right ? 1 : -1) * std::numbers::pi_v<f32> / 2);
        EXPECT_FLOAT_EQ(p.m_Y, kY - 150 * 0.5f) << "down from its top at a = 0.5";
        EXPECT_EQ(PoseOf("shadow", i).m_Rotation, 0.0f) << "the shadow does not turn";
    }
}

TEST_F(JumpMovers, DelayedMoversLeaveTheFigureAloneUntilTheirTime) {
    m_Inst->InsertMover(new KryFallDownMover(150, 1, true, 0.2f));
    m_Inst->InsertMover(new KryAccelMover(1, 0.2f, 50, 0));
    m_Inst->InsertMover(new KrySmashMover(100, 0.5f, 0.2f));
    // Three steps of 0.05 s reach 0.15 s, short of the common delay of 0.2 s, so no part may
    // differ from the resting pose. The next step of 0.1 s passes it, and the torso rises: a
    // smaller y is higher.
    Step(0.05f, 3);
    for (const auto& [part, pose] : Poses()) EXPECT_EQ(pose, Pose()) << part;
    Step(0.1f);
    EXPECT_LT(PoseOf("torso").m_Y, kY);
}

TEST_F(JumpMovers, TheFlexHopStartsAfterItsDelayAndTakesAQuarterSecondAndAHalf) {
    // Frames that do not meet the delay's end: the time past it counts.
    auto* hop = new KryJumpFlexMover(0.25f, 1, false, 0.3f);
    // The loop still asks the mover whether it is finished after the instance may have let it go,
    // so the test holds a reference of its own.
    RefPtr<HierMover> held(hop);
    m_Inst->InsertMover(hop);
    f32 time = 0, started = -1;
    while (!hop->IsFinished() && time < 2) {
        Step(0.07f);
        time += 0.07f;
        if (started < 0 && hop->m_T > 0) started = time;
    }
    // Four frames of 0.07 s end at 0.28 s, before the delay is over; the fifth ends at 0.35 s. In
    // the same way the eighth ends at 0.56 s and the ninth, at 0.63 s, is the first past 0.6125 s.
    EXPECT_NEAR(started, 0.35f, 1e-5) << "the first frame past 0.3 s";
    EXPECT_NEAR(time, 0.63f, 1e-5) << "0.3 + 2.5 / 8 = 0.6125, reached in the frame up to 0.63";
    KryJumpFlexMover late(0.25f, 1, false, 0.3f);
    late.Update(0.35f);
    // Of the 0.35 s, 0.3 s are delay; the remaining 0.05 s advance the phase at 8 per second, to
    // 0.4.
    EXPECT_NEAR(late.m_T, 8 * 0.05f, 1e-5);
}

TEST_F(JumpMovers, TheRotationTurnsTwoCirclesCounterClockwise) {
    m_Inst->SetCurrentDir(3);
    m_Inst->InsertMover(new KryRotateMover(1, 16, false, 0));
    std::vector<int> seen;
    for (int k = 0; k < 20; ++k) {
        Step(0.05f);
        seen.push_back(m_Inst->GetCurrentDir());
    }
    // k = trunc(16 elapsed + 0.5) steps back from 3 over 8 directions, as
    // the movers saw elapsed before each update.
    std::vector<int> expected;
    for (int f = 0; f < 20; ++f) {
        // Frame 1 gives int(0.8 + 0.5) = 1 and direction 2; frame 5 gives int(4 + 0.5) = 4 and 3 -
        // 4 = -1. C++ keeps the minus sign in -1 % 8, so 8 is added and the remainder taken again,
        // which gives 7.
        const int k = int(f32(f) * 0.05f * 16 + 0.5f);
        expected.push_back(((3 - k) % 8 + 8) % 8);
    }
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(m_Inst->GetFirstMover(), nullptr) << "done after its second";
    EXPECT_FALSE(KryRotateMover::Busy());
}

TEST_F(JumpMovers, TheHoverFollowsItsTargetWithoutPassingIt) {
    KryFlyingMover fly(2);
    EXPECT_GE(fly.m_Phase, -5000);
    EXPECT_LT(fly.m_Phase, -4000);
    fly.m_Hover = fly.m_TargetHover = 12;
    fly.Update(0.5f);
    EXPECT_EQ(fly.m_Hover, 12) << "at its target it stays";
    fly.m_TargetHover = 20;
    fly.m_FollowRate = 1;
    fly.Update(0.5f);
    // The gap of 8 closes by half at rate 1 over 0.5 s: 12 becomes 16. At rate 10 the same time
    // would carry it far past 20, which is what the clamp below is for.
    EXPECT_FLOAT_EQ(fly.m_Hover, 16);
    fly.m_FollowRate = 10;
    fly.Update(0.5f);
    EXPECT_EQ(fly.m_Hover, 20) << "a step past the target stops at it";
    EXPECT_FALSE(fly.IsFinished());
}

TEST_F(JumpMovers, ALeapRisesWithEachPartsBobAndComesBack) {
    auto* leap = new KryLeapMover(100, 1, 40, 0);
    m_Inst->InsertMover(leap);
    // The phase is written directly to look at single moments. The torso bobs by 3.5 and the legs
    // by 2, so at the top they are lifted by 107 and 104, and both have moved 0.125 * 40 = 5 to
    // the side.
    leap->m_T = 0.5625f;
    // Phase 2 begins at its top: e = 1, lifted by 2 amplitudes + the height.
    std::map<std::string, Pose> p = Poses();
    EXPECT_FLOAT_EQ(p["torso"].m_Y, kY - (2 * 3.5f + 100));
    EXPECT_FLOAT_EQ(p["legs"].m_Y, kY - (2 * 2 + 100));
    EXPECT_FLOAT_EQ(p["torso"].m_X, kX + 0.125f * 40);
    EXPECT_FLOAT_EQ(p["shadow"].m_ScaleX, 1.1f * 1.375f);
    leap->m_T = 0.875f;
    EXPECT_FLOAT_EQ(PoseOf("torso").m_X, kX + Kry::Quad(0.5f) * 40) << "on the way back";
}

}  // namespace
