// Floor decals, spoken lines, drop colliders and stars on the game level:
// each decal style comes up and fades by its age; a line waits its appear
// time, then closes the lines it outranks or closes itself when a line of
// higher priority talks, talks at least five seconds and goes; a dropped
// star comes up collected and sends its sparks, a placed one wakes for a
// time by the hero's way to it and vanishes unless touched; their records
// read back and refuse what no saved object holds.

#include "game/objects/kry_combat_objects.h"
#include "game/objects/kry_small_objects.h"
#include "tests/game/objects/objects_fixture.h"
#include "tests/support/record_serializator.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>

namespace KryTest {
namespace {

using SmallObjects = ObjectsTest;

// Builds a decal at scale 2 with sprite 7 and no start delay, then overwrites its age, so a test
// can look at one moment of its life without stepping. The decal is not added to the level, and
// the caller must take the raw pointer into a RefPtr.
KryDecalObj* Decal(u8 style, bool quick, f32 lifetime, f32 age) {
    auto* d = new KryDecalObj();
    d->Setup(2.0f, 0.0f, 7, lifetime, style, quick, 0.0f, 600, 400);
    d->m_Age = age;
    return d;
}

// Each row sets a style, a lifetime and an age and compares the look computed from them. Only
// GetLook is called, so the rows do not depend on one another.
TEST_F(SmallObjects, EachDecalStyleComesUpAndFadesByItsAge) {
    struct Case {
        const char* m_What;
        u8 m_Style;
        bool m_Quick;
        f32 m_Lifetime, m_Age;
        bool m_Shown;
        f32 m_ScaleX, m_ScaleY;
        u8 m_Alpha, m_Red;
        bool m_AlphaTest;
        u8 m_AlphaRef;
        bool m_Added;
        u8 m_AddedGreen;
    };
    // Fades run on the time left, and the alpha is cut down to a whole number: at age 8.5 of 10
    // there are 1.5 s left of a 3 s fade, so 255 x 0.5 gives 127. The quick fade reaches the same
    // 127 at 9.75, with 0.25 s left of 0.5 s. At 2.1754 the popping styles overshoot their full
    // scale of 2. The shrinking row uses one factor for size and alpha: 2 x 0.9375 = 1.875 and 255
    // x 0.9375 = 239.
    const Case cases[] = {
        {"waiting its start delay", 0, false, 10, -1.0f, false, 0, 0, 0, 0, false, 0, false, 0},
        {"at its lifetime", 0, false, 10, 10.0f, false, 0, 0, 0, 0, false, 0, false, 0},
        {"spreading", 0, false, 10, 0.25f, true, 2, 2, 255, 255, true, 127, false, 0},
        {"spread", 0, false, 10, 0.5f, true, 2, 2, 255, 255, false, 0, false, 0},
        {"fading over 3 s", 0, false, 10, 8.5f, true, 2, 2, 127, 255, false, 0, false, 0},
        {"quick: not yet fading", 0, true, 10, 8.5f, true, 2, 2, 255, 255, false, 0, false, 0},
        {"quick: fading over 0.5 s", 0, true, 10, 9.75f, true, 2, 2, 127, 255, false, 0, false, 0},
        {"lying forever", 0, false, -1, 100.0f, true, 2, 2, 255, 255, false, 0, false, 0},
        {"style 1 growing", 1, false, 10, 0.05f, true, 1.75f, 1.75f, 255, 255, false, 0, false, 0},
        {"style 1 fading", 1, false, 10, 8.5f, true, 2, 2, 127, 255, false, 0, false, 0},
        {"style 2 popping", 2, false, 10, 0.1f, true, 2.17540f, 2.17540f, 255, 255, false, 0, false, 0},
        {"style 2 reddening", 2, false, 10, 7.0f, true, 2, 2, 255, 223, false, 0, false, 0},
        {"style 2 shrinking", 2, false, 10, 9.0f, true, 1.875f, 1.875f, 239, 159, false, 0, false, 0},
        {"style 3 rising", 3, false, 10, 0.15f, true, 2, 2.17540f, 255, 255, false, 0, true, 64},
        {"style 3 lit", 3, false, 10, 0.5f, true, 2, 2, 255, 255, false, 0, true, 32},
        {"style 3 risen", 3, false, 10, 0.6f, true, 2, 2, 255, 255, false, 0, false, 0},
        {"style 3 sinking", 3, false, 10, 8.5f, true, 2, 1.75f, 127, 255, false, 0, false, 0},
    };
    for (const Case& c : cases) {
        Vek::RefPtr<KryDecalObj> d(Decal(c.m_Style, c.m_Quick, c.m_Lifetime, c.m_Age));
        const KryDecalObj::Look look = d->GetLook();
        // An assertion, because the remaining checks mean nothing if the decal is shown when it
        // should be hidden or the reverse. The first such row ends the whole test.
        ASSERT_EQ(look.m_Shown, c.m_Shown) << c.m_What;
        // The zeros in the hidden rows are fillers and not an expected look, so nothing more is
        // compared for them.
        if (!c.m_Shown) continue;
        EXPECT_NEAR(look.m_ScaleX, c.m_ScaleX, 1e-4f) << c.m_What;
        EXPECT_NEAR(look.m_ScaleY, c.m_ScaleY, 1e-4f) << c.m_What;
        EXPECT_EQ(look.m_Color.A(), c.m_Alpha) << c.m_What;
        EXPECT_EQ(look.m_Color.R(), c.m_Red) << c.m_What;
        EXPECT_EQ(look.m_AlphaTest, c.m_AlphaTest) << c.m_What;
        // The reference value is compared only where the alpha test is on. The spreading row
        // expects 127 halfway through the first half second, and at 0.5 s the test is already off.
        if (c.m_AlphaTest) {
            EXPECT_EQ(look.m_AlphaRef, c.m_AlphaRef) << c.m_What;
        }
        EXPECT_EQ(look.m_AddColor, c.m_Added) << c.m_What;
        if (c.m_Added) {
            // The added green may differ by one step, which leaves room for rounding of the
            // computed colour.
            EXPECT_NEAR(look.m_Added.G(), c.m_AddedGreen, 1) << c.m_What;
        }
    }
}

TEST_F(SmallObjects, ADelayedDecalShowsAfterItsDelayAndGoesAtItsLifetime) {
    auto* d = new KryDecalObj();
    d->Setup(1.0f, 0.5f, 7, 3.0f, 2, false, 2.0f, 600, 400);
    // Keeps the decal alive after the level lets go of it, so that IsInGrid can still be asked at
    // the end.
    Vek::RefPtr<KryDecalObj> hold(d);
    ASSERT_TRUE(Add(d));
    // Four half-second steps use up the 2 s delay exactly, and at that point the decal is still
    // hidden. It takes the extra 0.01 s to show it.
    Step(d, 0.5f, 4);
    EXPECT_FALSE(d->GetLook().m_Shown) << "still waiting";
    Step(d, 0.01f, 1);
    EXPECT_TRUE(d->GetLook().m_Shown);
    EXPECT_LT(d->GetLook().m_ScaleX, 0.5f) << "popping up from small";
    // The lifetime of 3 s counts from the end of the delay: 0.01 + 5 x 0.5 = 2.51 s is still
    // within it, and the next step to 3.01 s takes the decal out of the grid.
    Step(d, 0.5f, 5);
    EXPECT_TRUE(d->IsInGrid());
    Step(d, 0.5f, 1);
    EXPECT_FALSE(d->IsInGrid());
}

TEST_F(SmallObjects, ADecalRecordReadsBackAndOneWithoutTimesIsRefused) {
    Vek::RefPtr<KryDecalObj> d(Decal(3, true, 12.0f, 1.5f));
    d->m_Rotation = 0.75f;
    d->m_Frozen = true;
    Vek::RefPtr<KryDecalObj> back = CopyByRecord(d.Get());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->m_Sprite, 7u);
    EXPECT_FLOAT_EQ(back->m_Scale, 2.0f);
    EXPECT_FLOAT_EQ(back->m_Rotation, 0.75f);
    EXPECT_FLOAT_EQ(back->m_Age, 1.5f);
    EXPECT_FLOAT_EQ(back->m_Lifetime, 12.0f);
    EXPECT_EQ(back->m_Style, 3);
    EXPECT_TRUE(back->m_QuickFade);
    EXPECT_TRUE(back->m_Frozen);
    d->m_Age = std::numeric_limits<f32>::quiet_NaN();
    EXPECT_FALSE(CopyByRecord(d.Get()));
    // Puts a valid age back, so that the next refusal can come from the style alone. Style 3 was
    // read back above, and 4 is the first value past it.
    d->m_Age = 0;
    d->m_Style = 4;
    EXPECT_FALSE(CopyByRecord(d.Get()));
}

TEST_F(SmallObjects, AShrapnelPieceFliesItsArcLandsOnItsPointLeavesADecalAndFades) {
    // The level may hold decals already, so the landing is checked as one more than this count.
    const size_t decals = All<KryDecalObj>().size();
    Vek::RefPtr<KryShrapnelObj> piece(new KryShrapnelObj());
    // The way is 500 units and takes 1 s. The delay of 0.5 s comes on top, so the piece has not
    // moved after the first two quarter-second steps.
    piece->Setup(1.0f, 3, nullptr, DECAL_CRATER, "", 0.5f, 40.0f, false, 500, 400, 1000, 400);
    ASSERT_TRUE(Add(piece.Get()));
    EXPECT_FLOAT_EQ(piece->m_FlightTime, 1.0f);
    Step(piece.Get(), 0.25f, 2);
    EXPECT_FLOAT_EQ(piece->m_X, 500) << "waiting its delay";
    Step(piece.Get(), 0.25f, 2);
    EXPECT_FLOAT_EQ(piece->m_X, 750);
    // Halfway along, at x 750, the start height of 40 has sunk to 20, and the arc adds 150 to it.
    EXPECT_NEAR(piece->Lift(), 150 + 20, 1e-3f) << "the arc's top and half the start height";
    Step(piece.Get(), 0.3f, 1);
    // Both steps together would bring the flight to 1.1 s of 1 s. The position must stop at the
    // target and not run 50 units past it.
    Step(piece.Get(), 0.3f, 1);
    EXPECT_FLOAT_EQ(piece->m_X, 1000) << "the last step lands on the point";
    EXPECT_NEAR(piece->Lift(), 0, 1e-3f);
    // The fade has not begun in the step that lands the piece. It then takes two steps of 0.125 s,
    // and the piece is still in the grid after the first.
    EXPECT_FLOAT_EQ(piece->m_Fade, 0);
    EXPECT_NEAR(piece->m_Angle, 12 * 1.05f, 1e-4f) << "it spins while it flies";
    EXPECT_EQ(All<KryDecalObj>().size(), decals + 1);
    Step(piece.Get(), 0.125f, 1);
    EXPECT_TRUE(piece->IsInGrid());
    Step(piece.Get(), 0.125f, 1);
    EXPECT_FALSE(piece->IsInGrid()) << "faded in a quarter second";
}

TEST_F(SmallObjects, AShrapnelRecordReadsBackAndOneWithoutAFlightIsRefused) {
    Vek::RefPtr<KryShrapnelObj> piece(new KryShrapnelObj());
    // The flight time follows from the distance and the speed: 300 units at 500 a second give the
    // 0.6 s expected below.
    piece->Setup(1.5f, 4, nullptr, DECAL_CRATER, "effects\\shrapnel_smoke.vek", 0, 30.0f, false, 500, 400, 800, 400);
    piece->m_Time = 0.2f;
    Vek::RefPtr<KryShrapnelObj> back = CopyByRecord(piece.Get());
    ASSERT_TRUE(back);
    EXPECT_FLOAT_EQ(back->m_Velocity.m_X, 500);
    EXPECT_FLOAT_EQ(back->m_Time, 0.2f);
    EXPECT_FLOAT_EQ(back->m_FlightTime, 0.6f);
    EXPECT_FLOAT_EQ(back->m_Distance, 300);
    EXPECT_FLOAT_EQ(back->m_Scale, 1.5f);
    EXPECT_EQ(back->m_Sprite, 4u);
    EXPECT_EQ(back->m_Preset, s32(DECAL_CRATER));
    EXPECT_FLOAT_EQ(back->m_Height, 30);
    EXPECT_STREQ(back->m_Effect.c_str(), "effects\\shrapnel_smoke.vek");
    piece->m_FlightTime = -1;
    EXPECT_FALSE(CopyByRecord(piece.Get()));
    // Restores the good flight time, so that the infinite velocity is the only bad value in the
    // second refused record.
    piece->m_FlightTime = 0.6f;
    piece->m_Velocity.m_Y = std::numeric_limits<f32>::infinity();
    EXPECT_FALSE(CopyByRecord(piece.Get()));
}

// A line without voice, at the level.
KryDialogObj* Line(const char* text, s32 priority, f32 appear = 1.0f) {
    // The empty second string means no voice, so the talking time does not depend on a sound file.
    // The constructor takes the appear time before the priority, the other way round from this
    // helper.
    return new KryDialogObj(VekString(text), VekString(), 890, Vek::Color(0xC89B0000u), appear, priority);
}

// Follows one line through its states in order, with steps that stop just before and just after
// each change.
TEST_F(SmallObjects, ALineAppearsOpensTalksFiveSecondsClosesAndGoes) {
    Vek::RefPtr<KryDialogObj> hold(Line("Hello", 0));
    KryDialogObj* line = Add(hold.Get());
    ASSERT_TRUE(line);
    EXPECT_EQ(line->m_State, KryDialogObj::kAppearing);
    EXPECT_GE(line->m_BubbleHeight, 90.0f);
    Step(line, 0.5f, 1);
    EXPECT_FALSE(line->IsShown());
    Step(line, 0.5f, 1);
    EXPECT_EQ(line->m_State, KryDialogObj::kOpening);
    Step(line, 0.125f, 2);
    EXPECT_EQ(line->m_State, KryDialogObj::kTalking);
    // The rate is the share of the talk done per second, so a line without a voice takes exactly
    // the least talking time.
    EXPECT_FLOAT_EQ(line->m_Rate, 1.0f / KryDialogObj::kMinTalkTime);
    Step(line, 0.25f, 1);
    EXPECT_LT(line->GetLook().m_Chars, 1.0f) << "the text is still being revealed";
    // With the quarter second before it this makes 4.75 s of talking, still under five. The next
    // 0.3 s passes the limit and starts the closing.
    Step(line, 0.25f, 18);
    EXPECT_EQ(line->m_State, KryDialogObj::kTalking);
    Step(line, 0.3f, 1);
    EXPECT_EQ(line->m_State, KryDialogObj::kClosing);
    Step(line, 0.3f, 1);
    EXPECT_EQ(line->m_State, KryDialogObj::kClosing);
    Step(line, 0.3f, 1);
    EXPECT_EQ(line->m_State, KryDialogObj::kDone);
    EXPECT_FALSE(line->IsShown());
    // The line is done and hidden already; it is given one more update before it is expected out
    // of the grid.
    Step(line, 0.05f, 1);
    EXPECT_FALSE(line->IsInGrid());
}

TEST_F(SmallObjects, ANewLineClosesTheLinesItDoesNotYieldToOrClosesItself) {
    struct Case {
        s32 m_First, m_Second;
        bool m_SecondSpeaks;
    };
    // The first row is the only one where the newcomer has the lower priority, and it gives way.
    // With equal priorities, 0 and 0 or 1 and 1, the newer line speaks.
    for (const Case& c : {Case{1, 0, false}, Case{0, 0, true}, Case{0, 1, true}, Case{1, 1, true}}) {
        Vek::RefPtr<KryDialogObj> first(Line("first", c.m_First, 0.0f));
        ASSERT_TRUE(Add(first.Get()));
        Step(first.Get(), 0.05f, 1);
        ASSERT_EQ(first->m_State, KryDialogObj::kOpening);
        Vek::RefPtr<KryDialogObj> second(Line("second", c.m_Second, 0.5f));
        ASSERT_TRUE(Add(second.Get()));
        // Step moves only the object it is given. The first line must be talking before the second
        // one's appear time runs out, because the second decides at that moment who closes.
        Step(first.Get(), 0.25f, 2);
        ASSERT_EQ(first->m_State, KryDialogObj::kTalking);
        Step(second.Get(), 0.25f, 2);
        EXPECT_EQ(second->m_State, c.m_SecondSpeaks ? KryDialogObj::kOpening : KryDialogObj::kDone)
            << c.m_First << " " << c.m_Second;
        // The first line is done without another step of its own, so the second line ends it
        // within its own update and skips the closing time.
        EXPECT_EQ(first->m_State, c.m_SecondSpeaks ? KryDialogObj::kDone : KryDialogObj::kTalking)
            << c.m_First << " " << c.m_Second;
        // Both lines are taken off the level, so that a line left talking cannot decide the
        // outcome of the next row.
        Remove(first.Get());
        Remove(second.Get());
    }
}

TEST_F(SmallObjects, ALineWhoseVoiceIsMissingTalksItsLeastTimeWithAWarning) {
    // The capture must start before the line is made, because the warning is logged while the line
    // is constructed.
    VekTest::LogCapture log;
    Vek::RefPtr<KryDialogObj> line(new KryDialogObj(VekString("Hm"), VekString("voices\\no_such_line.ogg"), 890,
                                                    Vek::Color(0xC89B0000u), 0.0f, 0));
    EXPECT_TRUE(log.Contains("Audio dialogue not found voices\\no_such_line.ogg"));
    ASSERT_TRUE(Add(line.Get()));
    Step(line.Get(), 0.05f, 1);
    Step(line.Get(), 0.25f, 1);
    EXPECT_EQ(line->m_State, KryDialogObj::kTalking);
    EXPECT_FLOAT_EQ(line->m_Rate, 1.0f / KryDialogObj::kMinTalkTime);
}

TEST_F(SmallObjects, ALinesRecordReadsBackAndOneInNoStateIsRefused) {
    Vek::RefPtr<KryDialogObj> line(Line("Back again", 3));
    // The fields are set by hand on a line that is not on the level, with values unlike those of a
    // fresh line, so a field left out of the record would show.
    line->m_State = KryDialogObj::kTalking;
    line->m_Rate = 0.2f;
    line->m_Progress = 0.4f;
    line->m_ScreenY = 333.0f;
    line->m_SpeedY = -12.0f;
    Vek::RefPtr<KryDialogObj> back = CopyByRecord(line.Get());
    ASSERT_TRUE(back);
    EXPECT_STREQ(back->m_Text.c_str(), "Back again");
    EXPECT_EQ(back->m_Priority, 3);
    EXPECT_EQ(back->m_Portrait, 890u);
    EXPECT_FLOAT_EQ(back->m_BubbleHeight, line->m_BubbleHeight);
    EXPECT_EQ(back->m_State, KryDialogObj::kTalking);
    EXPECT_FLOAT_EQ(back->m_Rate, 0.2f);
    EXPECT_FLOAT_EQ(back->m_Progress, 0.4f);
    EXPECT_FLOAT_EQ(back->m_ScreenY, 333.0f);
    EXPECT_FLOAT_EQ(back->m_SpeedY, -12.0f);
    // The two values lie on either side of the named states, so both ends of the range check are
    // tried.
    for (s32 state : {-1, 5}) {
        line->m_State = state;
        EXPECT_FALSE(CopyByRecord(line.Get())) << state;
    }
}

TEST_F(SmallObjects, ADropCollidersRectangleIsCentredAndItsRecordRefusesNegativeSizes) {
    Vek::RefPtr<KryDropColliderObj> c(new KryDropColliderObj());
    c->SetPos(0, 0);
    f32 r[4];
    c->GetRect(r);
    // A new collider is 100 by 100: placed at the origin it reaches 50 to each side, given as
    // left, top, right and bottom.
    EXPECT_EQ(std::vector<f32>(r, r + 4), (std::vector<f32>{-50, -50, 50, 50}));
    c->m_Width = 40;
    c->m_Height = 10;
    Vek::RefPtr<KryDropColliderObj> back = CopyByRecord(c.Get());
    ASSERT_TRUE(back);
    EXPECT_FLOAT_EQ(back->m_Width, 40);
    EXPECT_FLOAT_EQ(back->m_Height, 10);
    c->m_Height = -1;
    EXPECT_FALSE(CopyByRecord(c.Get()));
}


// ---- stars ----------------------------------------------------------------------

class Stars : public ObjectsTest {
protected:
    void SetUp() override {
        ObjectsTest::SetUp();
        std::map<std::string, f32> rows;
        // Every row gets the same factor of 2, so the expected timeout does not depend on which
        // row the star picks.
        for (int i = 0; i <= 6; ++i) rows["timed_star_timeout_mod_" + std::to_string(i)] = 2.0f;
        UseGlobals(rows);
        HeroTo(200, 400);
    }
    // MoveObject takes an offset, so the target position is turned into the difference from where
    // the hero stands now.
    void HeroTo(f32 x, f32 y) { m_Dungeon->MoveObject(m_Obj.Get(), x - m_Obj->m_X, y - m_Obj->m_Y); }
    // The position is set before the star is added. The caller should check the result and hold a
    // reference if the star may leave the level during the test.
    KryStarObj* Star(f32 x, f32 y, s32 state = KryStarObj::kHidden) {
        auto* star = new KryStarObj(state);
        star->SetPos(x, y);
        return Add(star);
    }
};

TEST_F(Stars, ADroppedStarComesUpCollectedAndSendsItsSparkWithoutEverBeingTimed) {
    const u16 before = m_Hero->m_Stars;
    // A dropped star is marked collected from the start, so after being shown it goes straight to
    // collecting and does not pass through the timed state.
    Vek::RefPtr<KryStarObj> star(KryStarObj::Drop(m_Dungeon.Get(), 900, 400));
    ASSERT_TRUE(star);
    EXPECT_EQ(star->m_State, KryStarObj::kAppearing);
    EXPECT_EQ(star->m_Collected, 1);
    Step(star.Get(), 0.25f, 2);
    EXPECT_EQ(star->m_State, KryStarObj::kShown) << "up in half a second";
    // Three steps make 0.75 s of the one second shown; the fourth completes it. The hero's count
    // still stands then, since it grows only when the spark is sent.
    Step(star.Get(), 0.25f, 3);
    EXPECT_EQ(star->m_State, KryStarObj::kShown);
    Step(star.Get(), 0.25f, 1);
    EXPECT_EQ(star->m_State, KryStarObj::kCollecting) << "shown for a second";
    EXPECT_EQ(m_Hero->m_Stars, before);
    Step(star.Get(), 0.25f, 1);
    EXPECT_EQ(star->m_State, KryStarObj::kDone);
    EXPECT_EQ(m_Hero->m_Stars, before + 1) << "its one spark, credited without the counter";
    EXPECT_FALSE(star->IsInGrid());
}

TEST_F(Stars, SparksLeaveAtEachSixteenthOfTheCollectUntilNoneIsLeft) {
    const u16 before = m_Hero->m_Stars;
    KryStarObj* star = Star(900, 400, KryStarObj::kShown);
    ASSERT_TRUE(star);
    Vek::RefPtr<KryStarObj> hold(star);
    star->m_SparksLeft = 3;
    // SetState is called directly here and not through Collect, so the mark that Collect would
    // leave is set by hand.
    star->m_Collected = 1;
    star->SetState(KryStarObj::kCollecting);
    // The counts fit sparks leaving at phase 0, 1/16 and 2/16 while the phase grows by 0.03 a
    // step: 0.06 is still below 0.0625, 0.09 is past it and 0.15 is past 0.125. The last two
    // entries show that nothing more leaves once the three are gone.
    const int expected[] = {1, 1, 2, 2, 3, 3, 3};
    for (int n : expected) {
        Step(star, 0.03f, 1);
        EXPECT_EQ(star->m_SparksEmitted, n) << star->m_Phase;
    }
    EXPECT_EQ(star->m_SparksLeft, 0);
    EXPECT_EQ(m_Hero->m_Stars, before + 3);
}

TEST_F(Stars, APlacedStarWakesForItsWayTimeAndVanishesUnlessTheHeroTouchesIt) {
    KryStarObj* star = Star(1000, 400);
    ASSERT_TRUE(star);
    Vek::RefPtr<KryStarObj> hold(star);
    Step(star, 0.1f, 3);
    EXPECT_EQ(star->m_State, KryStarObj::kHidden) << "the hero is 800 away";
    HeroTo(600, 400);
    Step(star, 0.1f, 1);
    EXPECT_EQ(star->m_State, KryStarObj::kAppearing);
    // 400 along the path, all nodes under the star and the hero: 400 x 0.01 x 2 + 5.
    EXPECT_FLOAT_EQ(star->m_Timeout, 13.0f);
    Step(star, 0.5f, 2);
    Step(star, 0.5f, 2);
    EXPECT_EQ(star->m_State, KryStarObj::kTimed);
    // 25 half-second steps make 12.5 s, still under the timeout of 13; two more pass it.
    Step(star, 0.5f, 25);
    EXPECT_EQ(star->m_State, KryStarObj::kTimed);
    Step(star, 0.5f, 2);
    EXPECT_EQ(star->m_State, KryStarObj::kVanishing);
    const u16 before = m_Hero->m_Stars;
    // The hero is put right on the star, so only its vanishing state can keep it from being
    // collected.
    HeroTo(1000, 400);
    Step(star, 0.5f, 2);
    EXPECT_EQ(m_Hero->m_Stars, before) << "a vanishing star is not taken";
    EXPECT_FALSE(star->IsInGrid());
}

TEST_F(Stars, TheHeroTouchingATimedStarCollectsItAndAWrongCollectChangesNothing) {
    KryStarObj* star = Star(700, 400, KryStarObj::kTimed);
    ASSERT_TRUE(star);
    Vek::RefPtr<KryStarObj> hold(star);
    const u16 before = m_Hero->m_Stars;
    // 50 units from the star is close enough to touch it. A touch leaves the mark 2, where a
    // dropped star carries 1.
    HeroTo(650, 400);
    Step(star, 0.05f, 1);
    EXPECT_EQ(star->m_Collected, 2);
    EXPECT_EQ(star->m_State, KryStarObj::kCollecting);
    Step(star, 0.1f, 3);
    EXPECT_EQ(m_Hero->m_Stars, before + 1);

    VekTest::LogCapture log;
    // The mark is forced to 1 so that Collect meets a star already taken and only logs it.
    star->m_Collected = 1;
    star->Collect(false);
    EXPECT_TRUE(log.Contains("Star::Collect: already collected"));
    Vek::RefPtr<KryStarObj> vanishing(new KryStarObj(KryStarObj::kVanishing));
    vanishing->Collect(true);
    EXPECT_TRUE(log.Contains("Star::Collect: wrong state (4)"));
    // The refused call must leave the star unmarked; a mark set before the state check would stay
    // behind.
    EXPECT_EQ(vanishing->m_Collected, 0);
}

TEST_F(Stars, AStarsRecordReadsBackAndOneInNoStateIsRefused) {
    Vek::RefPtr<KryStarObj> star(new KryStarObj(KryStarObj::kTimed));
    star->m_SparksLeft = 2;
    star->m_Phase = 0.5f;
    star->m_Timeout = 17.0f;
    star->m_Elapsed = 4.0f;
    star->m_GlowB = 0.25f;
    star->m_Collected = 2;
    Vek::RefPtr<KryStarObj> back = CopyByRecord(star.Get());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->m_State, KryStarObj::kTimed);
    EXPECT_EQ(back->m_SparksLeft, 2);
    EXPECT_FLOAT_EQ(back->m_Phase, 0.5f);
    EXPECT_FLOAT_EQ(back->m_Timeout, 17.0f);
    EXPECT_FLOAT_EQ(back->m_Elapsed, 4.0f);
    // The test does not set this value, so it is compared with whatever the constructor gave the
    // star.
    EXPECT_FLOAT_EQ(back->m_GlowA, star->m_GlowA);
    EXPECT_FLOAT_EQ(back->m_GlowB, 0.25f);
    EXPECT_EQ(back->m_Collected, 2);
    struct Case {
        s32 m_State, m_Sparks;
        f32 m_Phase;
    };
    // Each row spoils one field and keeps the others valid: a state past the last or below the
    // first, a negative number of sparks, and a phase that is not a number.
    for (const Case& c : {Case{7, 1, 0}, Case{-1, 1, 0}, Case{3, -1, 0}, Case{3, 1, NAN}}) {
        star->m_State = c.m_State;
        star->m_SparksLeft = c.m_Sparks;
        star->m_Phase = c.m_Phase;
        EXPECT_FALSE(CopyByRecord(star.Get())) << c.m_State << " " << c.m_Sparks;
    }
}

}  // namespace
}  // namespace KryTest
