// The game-length slider: where a mod value stands on the track and back, the
// limits the hero's reach and the quest entrance set, and the length a chosen
// value gives.

#include "game/screens/kry_flexi_slider.h"

#include "engine/core/root/input_source.h"
#include "engine/core/root/root.h"
#include "engine/gui/base/tooltip_system.h"
#include "game/app/kryvane_game.h"

#include "tests/game/app/game_fixture.h"
#include "tests/game/screens/frame_files.h"

#include <gtest/gtest.h>

#include <string>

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

// Over the quest entrance's marker the slider names it; while the pad
// drives the GUI its right stick moves the value, and the mouse-emulating
// pad does not.
TEST_F(FlexiSliderTest, TheQuestEntranceIsNamedAndThePadsStickMovesTheKnob) {
    AddStrings("cc_flexi_quest_entrance = \"The quest's entrance\"\n");
    Vek::RefPtr<KryvaneGame> game(new KryvaneGame("Kryvane Game"));
    game->SetPacksComplete(false);
    // Games of 5 to 45 mod.
    const std::string globals = "Name;Value;\ng_game_mod_min;5;\ng_game_mod_max;45;\n";
    KryTest::LoadGlobals(game.Get(), globals);
    Vek::RefPtr<KryFlexiSlider> slider(new KryFlexiSlider("flexi_slider"));
    slider->m_Texture = new Vek::Texture("fixture");
    slider->SetSize(60, 460);
    slider->m_UnlockedShare = 1;
    const KryFlexiScale scale = KryFlexiScale::Current();
    slider->SetBoss(scale.ModAt(0.5f));
    slider->SetValueImmediate(scale.ModAt(0.25f));
    Vek::TooltipSystem* tips = Vek::TooltipSystem::Get();
    ASSERT_TRUE(tips);
    Vek::InputState& input = Vek::Root::Get()->GetInput();
    auto tipAt = [&](f32 mx, f32 my) {
        tips->StartTooltip(0, 0, 1, 1, nullptr, 0);
        input.m_CursorX = s32(mx);
        input.m_CursorY = s32(my);
        slider->UpdateAt(0.01f, 100, 50, 0);
        const auto& lines = tips->m_Content->m_Lines;
        auto* text = lines.empty() ? nullptr : dynamic_cast<const Vek::ToolTipText*>(lines.front());
        return text && text->m_Text == "The quest's entrance";
    };
    const f32 markerY = 50 + slider->KnobY(scale, slider->m_Boss);
    EXPECT_TRUE(tipAt(100 + 30 + 20, markerY));
    EXPECT_TRUE(tipAt(100 + 30 + 20, markerY + 15));
    EXPECT_FALSE(tipAt(100 + 30 + 20, markerY + 40)) << "below the marker";
    EXPECT_FALSE(tipAt(100 + 30 + 60, markerY)) << "right of the marker";

    Vek::RefPtr<Vek::VekController> pad(new Vek::VekController());
    input.m_ActiveController = pad.Get();
    input.m_PadInput = true;
    pad->m_RightStickY = -1;  // down: a longer game
    const f32 before = slider->m_Value;
    for (int i = 0; i < 5; ++i) slider->UpdateAt(0.01f, 100, 50, 0);
    EXPECT_NEAR(slider->m_Value, before + 5 * 20 * 0.01f, 1e-4f);
    game->SetPadNavigation(true);
    input.m_Controllers.push_back(pad.Get());
    const f32 emulated = slider->m_Value;
    slider->UpdateAt(0.01f, 100, 50, 0);
    EXPECT_FLOAT_EQ(slider->m_Value, emulated) << "the pad moves the mouse instead";
    input.m_Controllers.clear();
    game->SetPadNavigation(false);
    input.m_ActiveController = nullptr;
    input.m_PadInput = false;
}

}  // namespace
