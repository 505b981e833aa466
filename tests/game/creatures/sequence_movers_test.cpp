// Level-up, crosscut entry and boss idle movers: the ceremony's part slots
// and landing shakes, the entry walk's turns, the boss's planted legs.

#include "game/creatures/movers/sequence_movers.h"
#include "tests/game/creatures/creature_fixture.h"

namespace {

using namespace Vek;
using namespace KryTest;

class SequenceMovers : public CreatureFigure {};

TEST_F(SequenceMovers, AHeroClassWithoutPartsOnlyFadesTheShadow) {
    auto* ceremony = new KryLeveUpMover;
    ceremony->Setup(3, 0, false, 1, 0);
    EXPECT_TRUE(ceremony->m_PartNames.empty());
    m_Inst->InsertMover(ceremony);
    Step(0.5f);
    for (const auto& [part, pose] : Poses())
        if (part == "shadow")
            EXPECT_EQ(pose.m_Color >> 24, u32(0.5f * 255)) << "(1 - d) of the alpha";
        else
            EXPECT_EQ(pose, Pose()) << part;
}

TEST_F(SequenceMovers, EachOfEightPartsHasItsSlotAndEveryLandingShakes) {
    auto* ceremony = new KryLeveUpMover;
    ceremony->Setup(0, 2, true, 3.5f, 0);
    ASSERT_EQ(ceremony->m_PartNames.size(), 8u);
    EXPECT_EQ(ceremony->m_PartNames[1], "legs");
    RefPtr<HierMover> held(ceremony);
    m_Inst->InsertMover(ceremony);
    // 0.4375 s a part, frames of 0.04 s: part k lands in the first frame
    // whose movers see t at or past 10.9375 k frames. The last one shakes
    // once its slot index passes 8 after the end.
    std::vector<int> shakes;
    f32 last = -1;
    int finished = 0;
    for (int frame = 1; frame <= 110 && !finished; ++frame) {
        Step(0.04f);
        if (ceremony->m_Shake > last) shakes.push_back(frame);
        last = ceremony->m_Shake;
        if (ceremony->IsFinished()) finished = frame;
    }
    EXPECT_EQ(shakes, (std::vector<int>{12, 23, 34, 45, 56, 67, 78, 92}));
    // Past 1.25 and once the shake of the frames 92 to 95 has run out.
    EXPECT_EQ(finished, 101);
}

TEST_F(SequenceMovers, TheCeremonyEndsWhenItsShakeRunsOutExactlyAtZero) {
    KryLeveUpMover ceremony;
    ceremony.Setup(0, 0, true, 1, 0);
    ceremony.m_T = 1.5f;
    ceremony.m_Shake = 0.5f;
    ceremony.Update(0.125f);
    EXPECT_EQ(ceremony.m_Shake, 0.0f);
    EXPECT_TRUE(ceremony.IsFinished());
}

TEST_F(SequenceMovers, AnArrivingPartFliesInFromItsPlaceInARowBelow) {
    auto* ceremony = new KryLeveUpMover;
    ceremony->Setup(1, 0, true, 1, 0);
    // The fourth of eight parts ("arm_left") half way in.
    ceremony->m_T = 3.5f / 8;
    m_Inst->InsertMover(ceremony);
    std::map<std::string, Pose> p = Poses();
    EXPECT_EQ(p["arm_left"].m_Color >> 24, 255u);
    EXPECT_FLOAT_EQ(p["arm_left"].m_Y, kY + 250);
    EXPECT_FLOAT_EQ(p["arm_left"].m_X, kX + 0.5f * (110 * 3 - 55 * 7));
    EXPECT_EQ(p["head"].m_Color >> 24, 0u) << "not due yet";
    EXPECT_EQ(p["legs"].m_Color >> 24, 255u) << "landed";
    EXPECT_EQ(p["leg_0"], Pose()) << "no name matches";
}

TEST_F(SequenceMovers, TheEntryWalkTurnsItsInstanceAndWorksWithoutOne) {
    auto* walk = new KryCCEnterMover(m_Inst, 5, 1, true, 40, 0);
    EXPECT_EQ(m_Inst->GetCurrentDir(), 5) << "turned at once";
    m_Inst->InsertMover(walk);
    Step(0.5f);
    EXPECT_EQ(m_Inst->GetCurrentDir(), 5);
    Step(0.4f);
    EXPECT_EQ(m_Inst->GetCurrentDir(), 1) << "turned on arrival";
    EXPECT_EQ(m_Inst->GetFirstMover(), nullptr);

    HierHierarchyInstance* other = NewInstance();
    other->SetCurrentDir(3);
    other->InsertMover(new KryCCEnterMover(nullptr, 5, 1, true, 40, 0));
    Step(0.25f, 1, other);
    const Pose p = PoseOf("shadow", other);
    EXPECT_FLOAT_EQ(p.m_X, kX - 40 * 0.7f);
    EXPECT_EQ(p.m_Color, Color(0xFFFFFFFFu).ScaleChannels(0.3f, 0.3f, 0.3f, 0.3f).m_Value);
    Step(0.75f, 1, other);
    EXPECT_EQ(other->GetFirstMover(), nullptr);
    EXPECT_EQ(other->GetCurrentDir(), 3) << "nothing to turn";
}

TEST_F(SequenceMovers, TheBossBreathesOverPlantedLegs) {
    FigurePart("legs")->SetName("leg_left");
    auto* idle = new HierMoverBossIdle(1);
    idle->SetAddColor(Color(0x80FF0000u));
    m_Inst->InsertMover(idle);
    Step(0.5f);
    std::map<std::string, Pose> p = Poses();
    const f32 legs = std::fabs(Kry::Sin(2 * 0.5f)) * 2;
    EXPECT_FLOAT_EQ(p["leg_left"].m_Y, kY) << "the legs stay planted";
    EXPECT_FLOAT_EQ(p["torso"].m_Y, kY - std::fabs(Kry::Sin(0.5f)) * 3.5f + legs);
    EXPECT_EQ(p["torso"].m_AddColor, 0u) << "the add colour scales what the entry adds";
    EXPECT_EQ(p["shadow"].m_Y, kY);
    EXPECT_EQ(p["shadow"].m_Color, 0xFEFFFFFFu);
}

}  // namespace
