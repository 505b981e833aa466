// The archdemon's intro: the trigger line watched after the start delay, the
// angel's landing, speech and take-off with the hero's reply, the turn
// towards the angel, and the record that restarts a cinematic under way.

#include "game/quests/kry_quest_objects.h"
#include "tests/game/quests/quest_fixture.h"

#include <gtest/gtest.h>

namespace KryTest {
namespace {

using ArchdemonIntroTest = QuestTest;

// Sectors split the circle into sixteen steps of 22.5 degrees, so a quarter turn is four: +Y gives
// 10, +X 6, -Y 2 and -X 14. Two equal points have no heading and give 10, the same as straight
// along +Y.
TEST_F(ArchdemonIntroTest, DirectionSectorsPointFromTheSecondPointToTheFirst) {
    struct Case {
        f32 m_X, m_Y;
        s32 m_Sector;
    };
    for (const Case c : {Case{0, 100, 10}, Case{100, 0, 6}, Case{0, -100, 2}, Case{-100, 0, 14}, Case{0, 0, 10}}) {
        SCOPED_TRACE(testing::Message() << c.m_X << "," << c.m_Y);
        // Both points are shifted by (300, 200), so the result must depend on their difference
        // alone.
        EXPECT_EQ(Kry::GetDirectionSector16(c.m_X + 300, c.m_Y + 200, 300, 200), c.m_Sector);
    }
}

TEST_F(ArchdemonIntroTest, AHeroPastTheLineMeetsTheAngelAfterTheStartDelay) {
    Vek::RefPtr<KryArchdemonIntroCtrlObj> intro(new KryArchdemonIntroCtrlObj());
    intro->SetPos(400, 300);
    // The hero starts right of the line.
    intro->m_Trigger = {m_Obj->m_X - 50, 0};
    intro->m_Type = 1;
    ASSERT_TRUE(m_Dungeon->AddObject(intro.Get(), false));
    intro->NotifyStartGame(m_Dungeon.Get());

    // Eight frames make exactly 2.0 s, as quarter seconds add up without rounding; the controller
    // still waits then and starts on the ninth. The later waits are counted the same way.
    Frames(0.25f, 8);
    EXPECT_EQ(intro->m_State, KryArchdemonIntroCtrlObj::kWaiting);
    EXPECT_FALSE(m_Dungeon->m_CinematicMode);
    Frame(0.25f);
    ASSERT_EQ(intro->m_State, KryArchdemonIntroCtrlObj::kLanding);
    EXPECT_TRUE(m_Dungeon->m_CinematicMode);
    EXPECT_TRUE(m_Obj->m_Flags & kDungObjPlayerStep);
    const std::vector<KryAngelObj*> angels = ObjectsOf<KryAngelObj>();
    ASSERT_EQ(angels.size(), 1u);
    EXPECT_EQ(angels[0]->GetPos(), intro->GetPos());

    // After a second the angel speaks and the hero turns to it.
    Frames(0.25f, 4);
    EXPECT_EQ(intro->m_State, KryArchdemonIntroCtrlObj::kLanding);
    Frame(0.25f);
    ASSERT_EQ(intro->m_State, KryArchdemonIntroCtrlObj::kSpeaking);
    EXPECT_EQ(s_Subtitles, std::vector<std::string>{"angel_2"});
    // The hero may have no animation instance here, so his facing is checked only when there is
    // one. The angel's place is the first point, which gives the heading from the hero to it.
    if (m_Obj->m_HierInst) {
        EXPECT_EQ(m_Obj->m_HierInst->GetCurrentDir(), Kry::GetDirectionSector16(400, 300, m_Obj->m_X, m_Obj->m_Y));
    }
    // Without a voice the speech lasts 3.5 s; then the hero answers and the angel leaves.
    Frames(0.25f, 14);
    EXPECT_EQ(intro->m_State, KryArchdemonIntroCtrlObj::kSpeaking);
    EXPECT_TRUE(m_Recorder.m_Lines.empty());
    Frame(0.25f);
    ASSERT_EQ(intro->m_State, KryArchdemonIntroCtrlObj::kReply);
    EXPECT_EQ(m_Recorder.m_Lines, std::vector<u32>{63});
    // This is the last use of the raw pointer: an angel taking off leaves the level within the
    // next frames, and this list does not keep it alive.
    EXPECT_EQ(angels[0]->m_State, KryAngelObj::kTakeOff);
    Frame(0.25f);
    // The reply outlasts one frame and ends on the second, when the controller removes itself and
    // gives back control; the test's own reference keeps it readable afterwards.
    EXPECT_TRUE(intro->IsInGrid());
    Frame(0.25f);
    EXPECT_FALSE(intro->IsInGrid());
    EXPECT_FALSE(m_Dungeon->m_CinematicMode);
    EXPECT_FALSE(m_Obj->m_Flags & kDungObjPlayerStep);
}

TEST_F(ArchdemonIntroTest, AHeroLeftOfTheLineOrJumpingIsNotCaught) {
    Vek::RefPtr<KryArchdemonIntroCtrlObj> intro(new KryArchdemonIntroCtrlObj());
    intro->SetPos(800, 300);
    // One unit beyond the hero is not reached. Below, a line exactly at his X does catch him, so
    // the comparison includes equality.
    intro->m_Trigger = {m_Obj->m_X + 1, 0};
    ASSERT_TRUE(m_Dungeon->AddObject(intro.Get(), false));
    // Three seconds outlast the delay seen in the test above, so only the line holds the
    // controller back.
    Frames(0.5f, 6);
    EXPECT_EQ(intro->m_State, KryArchdemonIntroCtrlObj::kWaiting);
    intro->m_Trigger.m_X = m_Obj->m_X;
    m_Obj->m_State = KryPlayerObj::kStateActing;
    m_Obj->m_Action = KryPlayerObj::kActionJump;
    Frame(0.1f);
    EXPECT_EQ(intro->m_State, KryArchdemonIntroCtrlObj::kWaiting);
    // Only the state is reset and m_Action still says jump, so a jump blocks the trigger only
    // while the hero is acting.
    m_Obj->m_State = KryPlayerObj::kStateStanding;
    Frame(0.1f);
    EXPECT_EQ(intro->m_State, KryArchdemonIntroCtrlObj::kLanding);
}

TEST_F(ArchdemonIntroTest, ACinematicUnderWayIsSavedToStartOverSoonAfterLoading) {
    Vek::RefPtr<KryArchdemonIntroCtrlObj> intro(new KryArchdemonIntroCtrlObj());
    intro->SetPos(400, 300);
    intro->m_Trigger = {650, 420};
    intro->m_Type = 1;
    intro->m_State = KryArchdemonIntroCtrlObj::kSpeaking;
    intro->m_Timer = 2.0f;
    Vek::RefPtr<KryArchdemonIntroCtrlObj> copy = RoundTrip(intro.Get());
    ASSERT_TRUE(copy);
    // The running time of 2.0 is not stored; a short negative delay takes its place, and the state
    // loads as waiting, so the scene plays again from its beginning.
    EXPECT_FLOAT_EQ(copy->m_SavedTimer, -0.1f);
    EXPECT_EQ(copy->m_Type, 1);
    EXPECT_EQ(copy->m_Trigger, intro->m_Trigger);
    EXPECT_EQ(copy->m_State, KryArchdemonIntroCtrlObj::kWaiting);
    // A waiting controller keeps its delay.
    intro->m_State = KryArchdemonIntroCtrlObj::kWaiting;
    intro->m_Timer = -1.5f;
    copy = RoundTrip(intro.Get());
    ASSERT_TRUE(copy);
    EXPECT_FLOAT_EQ(copy->m_SavedTimer, -1.5f);
}

}  // namespace
}  // namespace KryTest
