// The game-length slider: where a mod value stands on the track and back, the
// limits the hero's reach and the quest entrance set, and the length a chosen
// value gives.

#include "game/screens/kry_flexi_slider.h"

#include "tests/game/app/game_fixture.h"

#include <gtest/gtest.h>

namespace {

using KryTest::GameTest;

TEST(FlexiTrack, MarksOwnTheirBandsAndDragsSnapOntoThem) {
    const f32 s = 0.05f;
    struct Case {
        f32 fraction, track;
    } toTrack[] = {
        {0.0f, 0.0f},
        {0.00005f, 0.0f},
        {0.25f, 0.25f},
        {0.25005f, 0.25f},
        {0.2502f, 0.25f + s + 0.0002f * 4 * (0.25f - 2 * s)},  // just past the mark: its band's edge
        {0.5f, 0.5f},
        {0.625f, 0.5f + s + 0.125f * 4 * (0.25f - 2 * s)},
        {0.99995f, 1.0f},
        {0.1f, s + 0.1f * 4 * (0.25f - 2 * s)},
    };
    for (const Case& c : toTrack) EXPECT_NEAR(KryFlexiTrack::ToTrack(c.fraction, s), c.track, 1e-5f) << c.fraction;
    // A knob let go a quarter band from a mark lands on it; at the band's edge too.
    for (f32 mark : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
        if (mark > 0) EXPECT_FLOAT_EQ(KryFlexiTrack::ToValue(mark - s / 4, s), mark);
        if (mark < 1) EXPECT_FLOAT_EQ(KryFlexiTrack::ToValue(mark + s / 4, s), mark);
        if (mark > 0) EXPECT_FLOAT_EQ(KryFlexiTrack::ToValue(mark - s, s), mark);
    }
    // Off the bands the two mappings undo each other.
    for (f32 f : {0.1f, 0.3f, 0.6f, 0.9f})
        EXPECT_NEAR(KryFlexiTrack::ToValue(KryFlexiTrack::ToTrack(f, s), s), f, 1e-5f) << f;
    // Without snapping the track is the straight line.
    for (f32 f : {0.1f, 0.3f, 0.6f}) {
        EXPECT_NEAR(KryFlexiTrack::ToTrack(f, 0), f, 1e-6f);
        EXPECT_NEAR(KryFlexiTrack::ToValue(f, 0), f, 1e-6f);
    }
}

using FlexiSliderTest = GameTest;

// The scale of a hero that has played 10 mod, with games of 5 to 45 mod.
TEST_F(FlexiSliderTest, TheLengthFollowsTheReachAndTheQuestEntrance) {
    const KryFlexiScale scale{10, 5, 45};
    EXPECT_FLOAT_EQ(scale.Fraction(scale.ModAt(0.75f)), 0.75f);
    struct Case {
        f32 share, boss, chosen;
        f32 lower, upper, length;
    } cases[] = {
        {1.0f, 80, 15, 15, 55, 5},   // the shortest game
        {1.0f, 80, 35, 15, 55, 25},  // the middle of the track
        {1.0f, 80, 99, 15, 55, 45},  // beyond the longest game
        {1.0f, 80, 3, 15, 55, 5},    // above the played part
        {0.5f, 80, 99, 15, 35, 25},  // half the track unlocked
        {1.0f, 50, 48, 15, 50, 40},  // 2 before the entrance: up to it
        {1.0f, 50, 47, 15, 50, 35},  // 3 before: a shortest game before it
        {1.0f, 50, 99, 15, 50, 40},  // the entrance bounds the track
        {0.5f, 37, 99, 15, 32, 22},  // the entrance 2 beyond the reach
        {0.5f, 60, 99, 15, 35, 25},  // the entrance far beyond
        {1.0f, 12, 40, 15, 55, 30},  // the entrance already passed
    };
    for (const Case& c : cases) {
        Vek::RefPtr<KryFlexiSlider> slider(new KryFlexiSlider("flexi_slider"));
        slider->m_UnlockedShare = c.share;
        slider->m_Boss = c.boss;
        slider->ComputeLimits(scale);
        slider->m_Value = c.chosen;
        slider->ClampValue(scale);
        EXPECT_FLOAT_EQ(slider->m_Lower, c.lower) << c.boss << " " << c.share;
        EXPECT_FLOAT_EQ(slider->m_Upper, c.upper) << c.boss << " " << c.share;
        EXPECT_FLOAT_EQ(slider->m_Value - scale.m_Played, c.length) << c.boss << " " << c.chosen;
    }
}

TEST_F(FlexiSliderTest, TheKnobStandsOnTheMarks) {
    const KryFlexiScale scale{10, 5, 45};
    Vek::RefPtr<KryFlexiSlider> slider(new KryFlexiSlider("flexi_slider"));
    slider->SetSize(60, 460);
    slider->m_TopMargin = 30;
    slider->SetBottomMargin(30);
    slider->m_KnobSnapping = 20;
    EXPECT_FLOAT_EQ(slider->KnobY(scale, scale.ModAt(0.5f)), 30 + 400 * 0.5f);
    EXPECT_FLOAT_EQ(slider->KnobY(scale, scale.ModAt(0)), 30);
    EXPECT_FLOAT_EQ(slider->KnobY(scale, scale.ModAt(1)), 430);
    EXPECT_NEAR(slider->KnobY(scale, scale.ModAt(0.5002f)), 30 + 400 * 0.55f, 0.1f) << "the band's edge";
}

}  // namespace
