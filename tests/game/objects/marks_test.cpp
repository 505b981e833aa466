// Marks on the floor of the game level: a landing marker waits out its
// delay unseen, closes in over its whole duration and reads back at its
// elapsed time; a fade mark springs up from its growth and fades, a walk
// mark fades slower; a skill bubble grows in even while its cast is held,
// fills at its rate, trembles past 60 % and is done only once it has shrunk
// away after its finish.

#include "game/objects/kry_level_objects.h"
#include "game/objects/kry_skill_bubble.h"
#include "tests/game/objects/objects_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace KryTest {
namespace {

class Marks : public ObjectsTest {};

TEST_F(Marks, AMarkerWaitsOutItsDelayThenClosesInForItsWholeDuration) {
    Vek::RefPtr<KryDungObj> added(m_Dungeon->AddTargetMarker(0.5f, 1.0f, 0.3f, 1, 600, 400));
    auto* marker = Vek::VekCast<KryTargetMarkerObj>(added.Get());
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->m_Flags, 0x920u);
    Frames(0.1f, 3);
    EXPECT_FALSE(marker->GetLook().m_Shown);
    Frame(0.1f);
    KryTargetMarkerObj::Look look = marker->GetLook();
    ASSERT_TRUE(look.m_Shown);
    // Elapsed 0.1 of 1: fading in, corners far out.
    EXPECT_NEAR(look.m_Alpha, 102, 1);
    EXPECT_NEAR(look.m_Offset, 14.7f, 1e-3f);
    EXPECT_NEAR(look.m_Scale, 0.892f, 1e-3f);

    marker->m_Elapsed = 0.85f;
    Vek::RefPtr<KryTargetMarkerObj> copy = CopyByRecord(marker);
    ASSERT_TRUE(copy);
    EXPECT_FLOAT_EQ(copy->m_Elapsed, 0.85f);
    EXPECT_FLOAT_EQ(copy->m_Duration, 1.0f);
    EXPECT_FLOAT_EQ(copy->m_Size, 0.5f);
    EXPECT_EQ(copy->m_Style, 1);
    // The last quarter second shrinks it; at its duration it goes.
    look = marker->GetLook();
    EXPECT_EQ(look.m_Alpha, 255);
    EXPECT_NEAR(look.m_Scale, 0.3108f, 1e-3f);
    Frame(0.1f);
    EXPECT_TRUE(marker->IsInGrid());
    Frame(0.1f);
    EXPECT_FALSE(marker->IsInGrid());
}

TEST_F(Marks, AFadeMarkSpringsUpFromItsGrowthAndAWalkMarkFadesSlower) {
    struct Case {
        f32 m_Growth;
        bool m_Walk;
        f32 m_Scale;
        int m_Frames;
    };
    // Fade 1: the back-out curve is 1 at its end, the elastic one 0 at its start.
    for (const Case& c : {Case{1.0f, false, 1.0f, 5}, Case{0.0f, false, 0.0f, 5}, Case{1.0f, true, 1.0f, 6}}) {
        auto* mark = new KryTargetFadeOutObj();
        mark->Setup(c.m_Growth, m_Dungeon->m_DungeonTexture.Get(), 600, 400, c.m_Walk);
        Vek::RefPtr<KryTargetFadeOutObj> hold(Add(mark));
        ASSERT_TRUE(hold);
        EXPECT_EQ(mark->m_Flags, KryTargetFadeOutObj::kFlags);
        EXPECT_NEAR(mark->Scale(), c.m_Scale, 1e-4f) << c.m_Growth << c.m_Walk;
        if (c.m_Walk) {
            EXPECT_EQ(mark->Colour().A(), 0);
        }
        Frames(0.06f, c.m_Frames - 1);
        EXPECT_TRUE(mark->IsInGrid()) << c.m_Walk;
        Frames(0.06f, 1);
        EXPECT_FALSE(mark->IsInGrid()) << c.m_Walk;
    }
}

TEST_F(Marks, ASkillBubbleFillsAtItsRateAndIsDoneOnlyAfterShrinkingAway) {
    Vek::RefPtr<KrySkillBubble> held(new KrySkillBubble(-1, KrySkillBubble::kCharging, 0.5f));
    EXPECT_EQ(held->m_Icon, 172);
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(held->Update(true, 1.0f, nullptr, 0.1f, 0, 0));
    EXPECT_FLOAT_EQ(held->m_Scale, 1.0f);
    EXPECT_FLOAT_EQ(held->m_Fill, 0.0f);
    for (int i = 0; i < 10; ++i) held->Update(false, 1.5f, nullptr, 0.1f, 0, 0);
    EXPECT_NEAR(held->m_Fill, 0.75f, 1e-4f);
    // Beyond 60 % it trembles within (fill - 0.6) x 3, unless told not to.
    bool moved = false;
    for (int i = 0; i < 20; ++i) {
        const Vek::Point2D_f32 o = held->ShakeOffset();
        EXPECT_LE(std::fabs(o.m_X), 0.45f + 1e-4f);
        moved = moved || o.m_X != 0;
    }
    EXPECT_TRUE(moved);
    held->m_Shake = false;
    EXPECT_EQ(held->ShakeOffset().m_X, 0.0f);

    Vek::RefPtr<KrySkillBubble> empty(new KrySkillBubble(-2, KrySkillBubble::kCharging, 0));
    EXPECT_EQ(empty->m_Icon, 223);
    for (int i = 0; i < 10; ++i) empty->Update(false, 1.0f, nullptr, 0.1f, 0, 0);
    EXPECT_FLOAT_EQ(empty->m_Fill, 0.0f);
    EXPECT_FLOAT_EQ(KrySkillBubble(5, KrySkillBubble::kResting, 1.0f).m_Fill, 1.0f);

    held->Finish(KrySkillBubble::kDispel);
    EXPECT_TRUE(held->m_Finished);
    EXPECT_FALSE(held->Update(false, 1.0f, nullptr, 0.2f, 0, 0));
    int frames = 1;
    while (!held->Update(false, 1.0f, nullptr, 0.2f, 0, 0) && frames < 200) ++frames;
    EXPECT_FLOAT_EQ(held->m_Scale, 0.0f);
    EXPECT_FALSE(held->m_FinishEffect);
    EXPECT_LT(frames, 200);
}

}  // namespace
}  // namespace KryTest
