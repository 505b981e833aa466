// Action, attack, cast, stomp and control movers: how many actions play
// and for how long, which legs lift when, the steered lift and its shadow.

#include "game/creatures/movers/action_movers.h"
#include "tests/game/creatures/creature_fixture.h"

namespace {

using namespace Vek;
using namespace KryTest;

// The fixture adds nothing of its own. Y grows downwards here, so the tests subtract a lift from
// kY and add a push towards the floor.
class ActionMovers : public CreatureFigure {};

TEST_F(ActionMovers, ActionsPlayAtLeastOnceAndRepeatFromTheStart) {
    struct Case {
        s32 m_Actions;
        f32 m_Speed;
        f32 m_Lasts;
    };
    // Zero actions still play once, so the first case lasts 1 s without a restart; three actions
    // at speed 2 last 3 x 0.5 = 1.5 s with two restarts.
    for (const Case& c : {Case{0, 1, 1}, Case{1, 4, 0.25f}, Case{3, 2, 1.5f}}) {
        KryActionMover lunge(c.m_Speed, 10, 0, c.m_Actions);
        EXPECT_FLOAT_EQ(lunge.GetActionDuration(), 1 / c.m_Speed);
        f32 time = 0;
        std::vector<f32> restarts;
        // The 5 s cap lets a mover that never finishes fail the duration check instead of hanging
        // the test.
        while (!lunge.IsFinished() && time < 5) {
            const f32 before = lunge.m_T;
            lunge.Update(0.01f);
            time += 0.01f;
            // m_T climbs within an action, so a value below the one before the update marks the
            // start of the next action.
            if (lunge.m_T < before) restarts.push_back(time);
        }
        // Each restart drops what the frame went past the end.
        EXPECT_NEAR(time, c.m_Lasts, 0.011f * f32(std::max(c.m_Actions, 1))) << c.m_Actions << " actions";
        EXPECT_EQ(restarts.size(), size_t(std::max(c.m_Actions, 1) - 1));
    }
}

TEST_F(ActionMovers, TheSpidersLobHopsHigher) {
    EXPECT_FLOAT_EQ(KryActionMover().LiftForPart(4), 4);
    EXPECT_FLOAT_EQ(KrySpiderLobAttackMover().LiftForPart(-4), 35);
    auto* lob = new KrySpiderLobAttackMover(1, 0, 0, 1);
    // Setting m_T by hand pins the phase without an update. The expected hop is 1.5 x 13.5 x 2.5 =
    // 50.625, which puts the torso at 149.375.
    lob->m_T = 0.25f;
    m_Inst->InsertMover(lob);
    EXPECT_FLOAT_EQ(PoseOf("torso").m_Y, kY - 1.5f * (3.5f + 10) * 2.5f) << "at the top of its hop";
}

TEST_F(ActionMovers, TwoLegsLiftOneAfterTheOtherInEachStomp) {
    auto* stomp = new KryLegStompMover(1, 2, 1, 1);
    m_Inst->InsertMover(stomp);
    // f = 0.75 and f = 0.25: the fraction of the stomp left.
    stomp->m_T = 0.75f;
    // f runs down, so leg 1 goes first: f = 0.75 gives it u = 1.5 - 1 = 0.5, the peak of 8, and
    // leg 0 reaches the same u at f = 0.25.
    std::map<std::string, Pose> early = Poses();
    stomp->m_T = 0.25f;
    std::map<std::string, Pose> late = Poses();
    // u = clamp(2 f - k, 0, 1); lift 8 ((1 - cos 2 pi u) / 2)^2.
    EXPECT_EQ(early["leg_0"].m_Y, kY) << "u = 1.5 clamped to 1: down";
    EXPECT_FLOAT_EQ(early["leg_1"].m_Y, kY - 8);
    EXPECT_FLOAT_EQ(late["leg_0"].m_Y, kY - 8);
    EXPECT_EQ(late["leg_1"].m_Y, kY) << "u below 0: down";
    // The sine of 4.5 pi is 1, so the head sits the full 2 units lower, at 202.
    EXPECT_FLOAT_EQ(early["head"].m_Y, kY + 2 * Kry::Sin(6 * Kry::kPi * 0.75f)) << "the body shudders";
    // The torso shares slot 3 with both legs, so the digit in the name has to decide who lifts.
    EXPECT_EQ(early["torso"].m_Y, kY) << "slot 3 without a leg digit";
    EXPECT_EQ(early["legs"].m_Y, kY);
    stomp->m_NumLegs = 8;
    stomp->m_T = 0.25f;
    // The delay of leg k is k / (legs - 1), which was 1 for two legs and is 1/7 here: u is about
    // 0.357 and the lift about 5.27.
    EXPECT_FLOAT_EQ(PoseOf("leg_1").m_Y, kY - 8 * std::pow((1 - Kry::Cos(2 * Kry::kPi * (0.5f - 1.0f / 7))) / 2, 2.0f))
        << "eight legs in turn";
}

TEST_F(ActionMovers, OnlyPartsNamedLegWithADigitStomp) {
    EXPECT_EQ(KryLegStompMover::LegDigit("leg_3"), 3);
    EXPECT_EQ(KryLegStompMover::LegDigit("leg_7_front"), 7);
    // -1 means no digit. It must stay distinct from 0, which is a real leg.
    EXPECT_EQ(KryLegStompMover::LegDigit("leg_"), -1);
    EXPECT_EQ(KryLegStompMover::LegDigit("leg_x"), -1);
    EXPECT_EQ(KryLegStompMover::LegDigit("legs"), -1);
    EXPECT_EQ(KryLegStompMover::LegDigit("arm_1"), -1);
}

TEST_F(ActionMovers, ASteeredLiftFadesAndGrowsTheShadow) {
    auto* steer = new KryControllMover;
    steer->m_Dy = -100;
    m_Inst->InsertMover(steer);
    EXPECT_EQ(PoseOf("torso").m_Y, kY - 100);
    const Pose shadow = PoseOf("shadow");
    // At a lift of 100 the shadow has half its alpha, 127.5 cut to 127, and twice its size.
    EXPECT_EQ(shadow.m_Color >> 24, 127u);
    EXPECT_EQ(shadow.m_ScaleX, 2.0f);
    steer->m_Dy = 40;
    EXPECT_EQ(PoseOf("shadow").m_ScaleX, 1.0f) << "pushed down, the shadow stays";
    steer->Kill(1);
    Step(0.5f);
    EXPECT_FLOAT_EQ(PoseOf("torso").m_Y, kY + 40 * Kry::Quad(0.5f)) << "eased out while killed";
}

TEST_F(ActionMovers, TheCastLiftRisesToThreeQuartersOfItsHeight) {
    auto* cast = new KryMonsterCastMover;
    m_Inst->InsertMover(cast);
    EXPECT_EQ(cast->GetLift(), 0.0f);
    Step(1.5f);
    EXPECT_FLOAT_EQ(cast->GetLift(), 0.75f * 32);
    // The cosine of 1.5 pi is 0, so a sway of 4 comes on top of the 24 of lift and the torso
    // stands at 172.
    EXPECT_FLOAT_EQ(PoseOf("torso").m_Y, kY - (0.125f * 32 * (1 - Kry::Cos(Kry::kPi * 1.5f)) + 24));
    EXPECT_TRUE(cast->IsSerializable());
}

TEST_F(ActionMovers, NamedPartsSlideOutAndBack) {
    auto* slide = new KryHierPartMover(1);
    slide->AddPart("leg_1", 0, 10);
    // The second entry for the same part must be ignored; if it were added or replaced the first,
    // the leg would not stop at kY + 10.
    slide->AddPart("leg_1", 50, 50);
    slide->AddPart("leg", 7, 7);
    m_Inst->InsertMover(slide);
    Step(0.5f);
    std::map<std::string, Pose> p = Poses();
    EXPECT_FLOAT_EQ(p["leg_1"].m_Y, kY + 10) << "the first match, at the turning point";
    EXPECT_EQ(p["leg_0"].m_Y, kY) << "names compare whole";
    Step(0.25f);
    EXPECT_FLOAT_EQ(PoseOf("leg_1").m_Y, kY + 10 * Kry::Quad(0.5f));
}

}  // namespace
