// The orbs' base (heartbeat, shake, liquid disc), the trail ribbon, flying
// sprites and collectibles, the floating text and the game-length preview.

#include "engine/core/root/root.h"
#include "engine/graphics/batch.h"
#include "engine/particles/effect_inst_obj.h"
#include "game/app/character/kry_character.h"
#include "game/app/kryvane_game.h"
#include "game/dungeon/kry_trail.h"
#include "game/gui/widgets/kry_flying_sprite.h"
#include "game/gui/widgets/kry_gui_ball.h"
#include "tests/engine/gui/gui_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

using namespace Vek;

// Six hundred steps of 0.01 make 6 seconds, longer than the 4.36 seconds of an unheld beat, so a
// scale still at 0.4 afterwards can come from the hold alone.
TEST(GuiBall, AHeldPulseStaysAtItsPeakUntilLetGoThenEnds) {
    RefPtr<KryGUIBall> ball(new KryGUIBall("ball"));
    EffectInstObj back, front, eyes;
    ball->m_PulseEffectA = &back;
    ball->m_PulseEffectB = &front;
    ball->m_PulseEndEffect = &eyes;
    // Phase 0 starts a beat and -1 means at rest; the loops below wait for -1.
    ball->m_PulsePhase = 0;
    ball->m_PulseHold = true;
    // Starts above any scale the beat is expected to reach, so the first step replaces it.
    f32 least = 1;
    for (int i = 0; i < 600; ++i) {
        ball->UpdatePulse(0.01f);
        least = std::min(least, ball->m_PulseScale);
    }
    EXPECT_FLOAT_EQ(ball->m_PulseScale, 0.4f);
    EXPECT_NEAR(least, -0.1f, 0.01f) << "the small shrink first";
    EXPECT_FALSE(back.IsFinished());
    ball->m_PulseHold = false;
    f32 t = 0;
    // The limit of 10 seconds turns a beat that never ends into a failed expectation instead of a
    // hang.
    while (ball->m_PulsePhase > -1 && t < 10) {
        ball->UpdatePulse(0.01f);
        t += 0.01f;
    }
    EXPECT_EQ(ball->m_PulsePhase, -1);
    // Compared exactly: the scale has to be reset at the end of the beat, not merely fade close to
    // zero.
    EXPECT_EQ(ball->m_PulseScale, 0);
    EXPECT_TRUE(back.IsFinished() && front.IsFinished() && eyes.IsFinished());
    // Unheld, one beat lasts 3 pi / 4 + 2 seconds.
    ball->m_PulsePhase = 0;
    t = 0;
    while (ball->m_PulsePhase > -1 && t < 10) {
        // A step ten times finer than before, since t can run past the true end by up to one step
        // and the tolerance is 0.01.
        ball->UpdatePulse(0.001f);
        t += 0.001f;
    }
    EXPECT_NEAR(t, 3 * 3.14159265f / 4 + 2, 0.01f);
}

TEST(GuiBall, TheShakeMovesInWholeStepsOfItsStrength) {
    RefPtr<KryGUIBall> ball(new KryGUIBall("ball"));
    Point2D_f32 at;
    ball->GetShakeOffset(at);
    // With no strength set the offset is exactly zero, so an orb at rest does not move.
    EXPECT_EQ(at, Point2D_f32(0, 0));
    ball->m_ShakeStrength = 0.5f;
    std::set<f32> seen;
    for (int i = 0; i < 400; ++i) {
        ball->GetShakeOffset(at);
        for (f32 v : {at.m_X, at.m_Y}) {
            EXPECT_LE(std::fabs(v), 10.0f);
            // Doubling a multiple of 0.5 gives a whole number: 3.5 becomes 7 and passes, while 3.3
            // becomes 6.6 and fails against 7.
            EXPECT_FLOAT_EQ(v * 2, std::round(v * 2));
            seen.insert(v);
        }
    }
    // Steps of 0.5 between -10 and 10 allow 41 values; both axes add to the one set, 800 samples
    // in all, so more than 20 different ones shows a real spread.
    EXPECT_GT(seen.size(), 20u);
}

class GuiBallDisc : public VekTest::GuiGraphicsTest {};

// The disc's bounding square shows the part of its texture asked for, a
// part of another width than height too (as the liquid target's squares).
TEST_F(GuiBallDisc, TheDiscShowsThePartOfItsTextureAskedFor) {
    // The third rectangle is 0.3125 wide and 0.625 high, so mixing up the two axes would show
    // there, while the two square ones would hide it.
    for (const Vek::ClipRect uv : {Vek::ClipRect{0, 0, 1, 1}, Vek::ClipRect{0.25f, 0.25f, 0.75f, 0.75f},
                                   Vek::ClipRect{0.59375f, 0.1875f, 0.90625f, 0.8125f}}) {
        KryGUIBall::DrawTexturedDisc(100, 100, 50, uv);
        const std::vector<BasicVertex> v = Drawn();
        // The same 128 vertices are expected on each pass, so Drawn() has to hand over just what
        // was drawn since it was last read.
        ASSERT_EQ(v.size(), 32u * 4);
        f32 low[2] = {1e9f, 1e9f}, high[2] = {-1e9f, -1e9f};
        for (const BasicVertex& p : v) {
            const f32 r = std::hypot(p.m_X - 100, p.m_Y - 100);
            EXPECT_TRUE(r < 1e-3f || std::fabs(r - 50) < 1e-3f) << r;
            // The texture follows the disc's place in its square.
            EXPECT_NEAR(p.m_U, uv.m_Left + (p.m_X - 50) / 100 * (uv.m_Right - uv.m_Left), 1e-5f);
            // With the third rectangle a vertex at y = 150 gives 0.1875 + 1 * 0.625 = 0.8125, the
            // bottom edge, and the centre at y = 100 gives 0.5.
            EXPECT_NEAR(p.m_V, uv.m_Top + (p.m_Y - 50) / 100 * (uv.m_Bottom - uv.m_Top), 1e-5f);
            low[0] = std::min(low[0], p.m_U), high[0] = std::max(high[0], p.m_U);
            low[1] = std::min(low[1], p.m_V), high[1] = std::max(high[1], p.m_V);
        }
        // The checks on single vertices would also pass for part of a disc; the extremes show that
        // the rim reaches all four sides of the square.
        EXPECT_NEAR(low[0], uv.m_Left, 1e-4f);
        EXPECT_NEAR(high[0], uv.m_Right, 1e-4f);
        EXPECT_NEAR(low[1], uv.m_Top, 1e-4f);
        EXPECT_NEAR(high[1], uv.m_Bottom, 1e-4f);
    }
}

// --- the trail -------------------------------------------------------------------------------------

TEST(Trail, PointsComeAndGoWithTheirAge) {
    // The argument is the lifetime in seconds. AddPoint first moves the trail's clock on by its
    // first argument, then stamps a new point with that time.
    KryTrail trail(0.5f);
    trail.AddPoint(0.1f, 0, true, 0, 0);
    ASSERT_EQ(trail.m_Points.size(), 1u) << "the first point is always taken";
    trail.AddPoint(0.1f, 0, true, 0.5f, 0.5f);
    EXPECT_EQ(trail.m_Points.size(), 1u) << "a move of less than one unit";
    trail.AddPoint(0.1f, 0, true, 10, 0);
    trail.AddPoint(0.1f, 0, true, 20, 0);
    ASSERT_EQ(trail.m_Points.size(), 3u);
    // The oldest is cut to exactly the lifetime, on its way to the next.
    trail.AddPoint(0.25f, 0, false, 0, 0);
    ASSERT_EQ(trail.m_Points.size(), 3u);
    EXPECT_NEAR(trail.m_Clock - trail.m_Points.back().m_T, 0.5f, 1e-5);
    // The points are stamped 0.1, 0.3 and 0.4 and the clock is now 0.65, so the cut falls at 0.15.
    // That is a quarter of the way from 0.1 to 0.3, hence x = 2.5 between 0 and 10. The oldest
    // point sits at the back.
    EXPECT_NEAR(trail.m_Points.back().m_X, 2.5f, 1e-3);
    // With false the call ages the trail without adding a point; one more second is twice the
    // lifetime, so even the newest point expires.
    for (int i = 0; i < 5; ++i) trail.AddPoint(0.2f, 0, false, 0, 0);
    EXPECT_TRUE(trail.m_Points.empty());
    // A long jump with points before it is subdivided along a curve.
    KryTrail curve(1.0f);
    curve.AddPoint(0.01f, 10, true, 0, 0);
    curve.AddPoint(0.01f, 10, true, 10, 0);
    // The second argument is the step length: a jump of 35 over steps of 10 is the 3.5 named
    // below, and the two inserted points join the three given ones.
    curve.AddPoint(0.01f, 10, true, 45, 0);
    EXPECT_EQ(curve.m_Points.size(), 5u) << "3.5 steps insert two points";
    // A step length of 0 turns the subdivision off, so the same jump keeps its three points.
    KryTrail straight(1.0f);
    straight.AddPoint(0.01f, 0, true, 0, 0);
    straight.AddPoint(0.01f, 0, true, 10, 0);
    straight.AddPoint(0.01f, 0, true, 45, 0);
    EXPECT_EQ(straight.m_Points.size(), 3u);
}

class TrailDrawing : public VekTest::GuiGraphicsTest {};

TEST_F(TrailDrawing, OnePointDrawsNothingAndEachSegmentOneQuad) {
    KryTrail trail(1.0f);
    trail.AddPoint(0.1f, 0, true, 0, 0);
    trail.Draw(nullptr, 0, 4, 0, 0xFFFFFFFFu);
    EXPECT_TRUE(Drawn().empty());
    trail.AddPoint(0.1f, 0, true, 10, 0);
    trail.AddPoint(0.1f, 0, true, 20, 0);
    trail.Draw(nullptr, 0, 4, 0, 0xFFFFFFFFu);
    const std::vector<BasicVertex> v = Drawn();
    ASSERT_EQ(v.size(), 8u);
    // The head 4 wide, the tail nothing.
    EXPECT_NEAR(std::fabs(v[0].m_Y - v[3].m_Y), 4, 1e-4);
    // The trail runs along x, so its width shows as a difference in y. Vertices 0 and 3 are the
    // near end of the first quad, 5 and 6 the far end of the second.
    EXPECT_NEAR(std::fabs(v[5].m_Y - v[6].m_Y), 0, 1e-4);
}

// --- flying sprites, collectibles and the floating text ------------------------------------------

class Flying : public VekTest::GuiTest {};

TEST_F(Flying, ASpriteFliesOnItsCurveAndLeavesItsLayerAtTheTarget) {
    RefPtr<AppObject> layer(new AppObject("layer"));
    // The test keeps its own reference, so the sprite can still be read after it has left the
    // layer.
    RefPtr<KryFlyingSprite> sprite(new KryFlyingSprite("fly", nullptr, 3, 100, 500, 300, 500, 0));
    layer->InsertObject(sprite.Get());
    EXPECT_EQ(sprite->m_Control, Point2D_f32(200, 300));
    sprite->Update(0.5f);
    // Halfway along the curve the ends weigh a quarter each and the control point a half: x = 25 +
    // 100 + 75 = 200 and y = 125 + 150 + 125 = 400.
    EXPECT_NEAR(sprite->m_Position.m_X, 200, 1e-3);
    EXPECT_NEAR(sprite->m_Position.m_Y, 400, 1e-3);
    // This brings the flight to 1.1 seconds; the sprite has to stop exactly on the target rather
    // than run past it.
    sprite->Update(0.6f);
    EXPECT_EQ(sprite->m_Position, Point2D_f32(300, 500));
    EXPECT_TRUE(sprite->m_Arrived);
    std::vector<Object*> left;
    layer->EnumObjects(VEK_GROUP_MULTIPLE, left);
    EXPECT_TRUE(left.empty());
}

TEST_F(Flying, ACollectibleCreditsOnceArrivedOrNot) {
    RefPtr<KryvaneGame> game(new KryvaneGame("Kryvane Game"));
    RefPtr<KryCharacter> hero(new KryCharacter("hero"));
    // The collectible is given no hero; what it credits goes to the game's current character.
    game->m_CurrentCharacter = hero.Get();
    {
        RefPtr<KryFlyingCollectible> key(new KryFlyingCollectible(0, "key", 2, 0, 0, 100, 100));
        EXPECT_EQ(key->m_Sprite, 363);
        // Too short to arrive, so the credit checked after the block has to come from the
        // collectible's end.
        key->Update(0.3f);
    }
    EXPECT_EQ(hero->m_GoldenKeys, 1u) << "gone in flight, still counted";
    EXPECT_EQ(hero->m_CollectedGoldenKeys, 1u);
    {
        RefPtr<KryFlyingCollectible> star(new KryFlyingCollectible(0, "star", 1, 0, 0, 100, 100));
        EXPECT_EQ(star->m_Sprite, 549);
        star->Update(1.5f);
        // Checked while the star still exists, so arriving gives the credit by itself; the check
        // after the block shows that its end adds no second one.
        EXPECT_EQ(hero->m_Stars, 1u);
    }
    EXPECT_EQ(hero->m_Stars, 1u) << "arrived, then gone: once";
    // The hero is declared after the game and so released before it; clearing the pointer keeps
    // the game from holding on to a hero that is gone.
    game->m_CurrentCharacter = nullptr;
}

TEST_F(Flying, AFloatingTextLivesThreeSeconds) {
    RefPtr<GUIWidget> parent(new GUIWidget("parent"));
    // The parent takes the text over, and the raw pointer is good only until the parent drops it,
    // so it is not read after the last loop.
    auto* text = new KryFloatingTextWidget("Hello", Point3D_f32(10, 20, 0));
    parent->InsertObject(text, kGuiWidgets, 1);
    text->m_Velocity = Point2D_f32(10, -20);
    f32 t = 0;
    for (; t < 2.9f; t += 0.05f) parent->UpdateAt(0.05f, 0, 0, 0);
    EXPECT_EQ(parent->m_Widgets.Size(), 1u);
    EXPECT_NEAR(text->m_Position.m_X, 10 + 10 * t, 0.1f);
    // Four more steps add 0.2 seconds, which carries the text from about 2.9 past its 3 seconds.
    for (int i = 0; i < 4; ++i) parent->UpdateAt(0.05f, 0, 0, 0);
    EXPECT_EQ(parent->m_Widgets.Size(), 0u);
}

// The game-length preview over a slider of the test.
class SliderUnderTest : public KryFlexiSliderBase {
public:
    SliderUnderTest() : KryFlexiSliderBase("slider") {}
    // Counts the calls but still runs the base, so the slider behaves as it does in the game.
    void ApplyValue() override {
        KryFlexiSliderBase::ApplyValue();
        ++m_Applied;
    }
    int m_Applied = 0;
};

TEST_F(Flying, ThePreviewDragsTheSliderAndLetsItGo) {
    RefPtr<GUIWidget> frame(new GUIWidget("flexi"));
    auto* slider = new SliderUnderTest();
    frame->InsertObject(slider, kGuiWidgets, 1);
    slider->m_Minimum = 1;
    slider->m_Maximum = 5;
    RefPtr<KryFlexiFrameController> preview(new KryFlexiFrameController("preview"));
    preview->m_Frame = frame.Get();
    preview->m_From = slider->m_Minimum;
    preview->m_To = slider->m_Maximum;
    preview->m_Speed = 3;
    // Marks the slider as driven by hand; the preview has to clear the mark when it is destroyed.
    slider->m_Driven = 1;
    // Each loop uses a comma expression: the update runs first, then 0.01 is added to t, so t
    // measures how long a state lasts to within a step.
    f32 t = 0;
    while (preview->m_State == 0) t += (preview->Update(0.01f), 0.01f);
    EXPECT_NEAR(t, 1.0f, 0.02f) << "fades in over a second";
    t = 0;
    while (preview->m_State == 1) t += (preview->Update(0.01f), 0.01f);
    // The way from 1 to 5 takes a third of a second at speed 3, so the speed counts whole passes
    // over the range per second, not slider units.
    EXPECT_NEAR(t, 1.0f / 3, 0.02f);
    EXPECT_FLOAT_EQ(slider->m_Value, 5);
    EXPECT_TRUE(VekTest::Input().m_InputBlocked) << "nothing else takes the input meanwhile";
    t = 0;
    while (preview->m_Alpha > 0) t += (preview->Update(0.01f), 0.01f);
    // Counted from the end of the drag, so any wait before the fade is part of the 4/3 seconds.
    EXPECT_NEAR(t, 4.0f / 3, 0.02f);
    EXPECT_GT(slider->m_Applied, 0);
    // Drops the preview while the frame and its slider still exist, since its end has to reach the
    // slider.
    preview = nullptr;
    EXPECT_EQ(slider->m_Driven, 0) << "let go";
}

}  // namespace
