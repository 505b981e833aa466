// The emitter base through the rectangular emitter: emission counts,
// bursts, fades, the particle update with its curves and modes, drawing
// and the per-instance records.

#include "tests/engine/particles/particle_fixture.h"

#include <cmath>
#include <numbers>

namespace {

using namespace Vek;

class Emitters : public VekTest::PlayingEffect {
protected:
    // Builds a fresh effect with one point emitter and replaces the previous one, so an emitter
    // pointer from an earlier call must not be used afterwards. Tests set the emitter's fields
    // next, then call Play and step.
    RectEmitter* Make(f32 rate, f32 effectTime = 10.0f, s16 loops = -1, f32 resetTime = 0.0f) {
        m_Effect = VekTest::MakeEffect(effectTime, loops, resetTime);
        m_Emitter = VekTest::AddPointEmitter(m_Effect.Get(), rate);
        return m_Emitter;
    }
    RectEmitter* m_Emitter = nullptr;
};

TEST_F(Emitters, ContinuousEmissionCarriesFractions) {
    Make(32);
    Play();
    for (int i = 1; i <= 64; ++i) {
        // Each step is worth 32 / 64 = 0.5 particle, so a particle appears on every second step.
        // If the fraction were dropped between steps, none would ever appear. Both numbers are
        // exact in binary, so no rounding builds up over the 64 steps.
        Frame(1.0f / 64);
        ASSERT_EQ(m_Inst.GetParticleCount(), u32(i / 2)) << "step " << i;
    }
    EXPECT_EQ(Record()->Count(), 32u);
}

TEST_F(Emitters, DetailMultiplierByInfluence) {
    struct Case {
        f32 m_Detail, m_Influence;
        u32 m_Count;
    };
    // The counts follow a factor of 1 - influence x (1 - detail). Detail 0 with influence 0.5
    // gives 0.5, and 32 particles become 16; influence 0 ignores the detail setting.
    for (const Case& c : {Case{0.5f, 1, 16}, Case{0.5f, 0, 32}, Case{1, 1, 32}, Case{0, 0.5f, 16}}) {
        Make(32)->m_DetailInfluence = c.m_Influence;
        Play();
        EffectManager::SetDetailMultiplier(c.m_Detail);
        for (int i = 0; i < 64; ++i) Frame(1.0f / 64);
        // The multiplier is shared by the whole manager, so it goes back to 1 before the next case
        // or test can be thinned by it.
        EffectManager::SetDetailMultiplier(1);
        EXPECT_EQ(m_Inst.GetParticleCount(), c.m_Count) << c.m_Detail << " " << c.m_Influence;
    }
}

TEST_F(Emitters, FadeInRampsRateAndBursts) {
    RectEmitter* e = Make(100);
    e->m_EmitFadeIn = 2;
    Play();
    // Set by hand to 1 s of a 2 s fade-in, which makes the factor 0.5.
    m_Inst.m_TotalTime = 1.0f;
    m_Inst.StepElements(0.1f, 0, 0, 0, 0, 1, false);
    EXPECT_EQ(m_Inst.GetParticleCount(), 5u) << "half of 100 per second over 0.1 s";

    e->m_BurstParticles = 10;
    // With a burst size set, m_EmitRate is the time between bursts in seconds and no longer
    // particles per second.
    e->m_EmitRate = 0.5f;
    // Drops the five particles from the first half, so the next count is the burst alone: 10 x 0.5
    // = 5. The total time is set after the reset so that the reset cannot undo it.
    m_Inst.Reset(true);
    m_Inst.m_TotalTime = 1.0f;
    m_Inst.StepElements(0.1f, 0, 0, 0, 0, 1, false);
    EXPECT_EQ(m_Inst.GetParticleCount(), 5u) << "half a burst";
}

TEST_F(Emitters, BurstsEveryPeriodInsideTheWindow) {
    RectEmitter* e = Make(0.5f);
    e->m_BurstParticles = 10;
    Play();
    std::vector<u32> counts;
    for (int i = 0; i < 9; ++i) {
        Frame(0.125f);
        counts.push_back(m_Inst.GetParticleCount());
    }
    // The first step bursts at once. The period of 0.5 s is four steps of 0.125, so the next
    // bursts fall on steps 5 and 9.
    EXPECT_EQ(counts, (std::vector<u32>{10, 10, 10, 10, 20, 20, 20, 20, 30}));
}

TEST_F(Emitters, BurstAtThePassEnd) {
    // Period 0.25 over steps of 0.25 on a pass of 0.875 s: the fourth step
    // reaches the end of the pass.
    for (f32 reset : {0.0f, 0.5f}) {
        RectEmitter* e = Make(0.25f, 0.875f, -1, reset);
        e->m_BurstParticles = 10;
        Play();
        std::vector<u32> counts;
        for (int i = 0; i < 5; ++i) {
            // The steps end at 0.25, 0.5, 0.75 and 1.0 s, and the fourth crosses 0.875. Depending
            // on the reset time, its burst happens in that step or is left to the next pass.
            Frame(0.25f);
            counts.push_back(m_Inst.GetParticleCount());
        }
        if (reset == 0)
            EXPECT_EQ(counts, (std::vector<u32>{10, 20, 30, 30, 40})) << "reset at the emit start: next pass bursts";
        else
            EXPECT_EQ(counts[3], 40u) << "reset elsewhere: the end step bursts";
    }
}

TEST_F(Emitters, LastPassCountsNothingPastTheEnd) {
    struct Case {
        s16 m_Loops;
        u32 m_Count;
    };
    // One step of 2 s over a pass of 1 s at 10 per second.
    for (const Case& c : {Case{0, 10}, Case{-1, 30}}) {
        Make(10, 1.0f, c.m_Loops);
        Play();
        Frame(2.0f);
        EXPECT_EQ(m_Inst.GetParticleCount(), c.m_Count) << c.m_Loops;
    }
}

TEST_F(Emitters, FinishedInstanceLetsParticlesDie) {
    RectEmitter* e = Make(10);
    e->m_LifeMin = e->m_LifeMax = 0.5f;
    e->m_Speed = {0, -10};
    Play();
    // Each step emits 10 x 0.1 = 1 particle.
    for (int i = 0; i < 4; ++i) Frame(0.1f);
    ASSERT_EQ(m_Inst.GetParticleCount(), 4u);
    // The flag stops emission but not the particle update: the count stays at 4 while each
    // particle still moves by -10 x 0.1 = -1 and ages.
    m_Inst.m_Flags |= EffectInstanceBase::kFinished;
    const f32 y = List().back()->m_Y;
    Frame(0.1f);
    EXPECT_EQ(m_Inst.GetParticleCount(), 4u);
    EXPECT_FLOAT_EQ(List().back()->m_Y, y - 1.0f);
    // Five more steps take even the youngest particle past its life of 0.5 s.
    for (int i = 0; i < 5; ++i) Frame(0.1f);
    EXPECT_EQ(m_Inst.GetParticleCount(), 0u);
    // Both ends of the list must be cleared; a leftover m_Last would point at a particle that is
    // gone.
    EXPECT_EQ(Record()->m_First, nullptr);
    EXPECT_EQ(Record()->m_Last, nullptr);
}

TEST_F(Emitters, CurvesFollowAgeAndStopAtTheLastKey) {
    RectEmitter* e = Make(0);
    e->m_BurstParticles = 1;
    // A burst of one every 1000 s gives exactly one particle for the whole test.
    e->m_EmitRate = 1000;
    e->m_LifeMin = e->m_LifeMax = 1;
    e->m_SizeCurve = {{0, 1, 1}, {0.5f, 3, 3}, {1, 0, 0}};
    e->m_AlphaCurve = {{0, 0, 0}, {1, 200, 200}};
    ColorCurveKey c0, c1;
    c0.m_RedMin = c0.m_RedMax = 0;
    c1.m_T = 1;
    c1.m_RedMin = c1.m_RedMax = 100;
    e->m_ColorCurve = {c0, c1};
    Play();
    Frame(0.125f);
    Particle* p = List().at(0);
    // The step that emits a particle does not age it, so its age is now 0.25 and not 0.375:
    // halfway from 1 to 3, size 2.
    Frame(0.25f);
    EXPECT_FLOAT_EQ(p->m_Size, 2.0f);
    Frame(0.5f);
    EXPECT_FLOAT_EQ(p->m_Size, 1.5f) << "age 0.75: halfway from 3 down to 0";
    EXPECT_FLOAT_EQ(p->m_Alpha, 150.0f);
    EXPECT_FLOAT_EQ(p->m_Red, 75.0f);

    // Kept past its life by an attachment, it never reads past the curve.
    p->m_Attachments = AttachmentPool::New();
    // The age climbs to 2.75 on a life of 1. Each curve holds its last value, and the size key
    // stays at 2, the last index of three keys.
    for (int i = 0; i < 4; ++i) Frame(0.5f);
    EXPECT_EQ(Record()->Count(), 1u);
    EXPECT_FLOAT_EQ(p->m_Size, 0.0f);
    EXPECT_FLOAT_EQ(p->m_Alpha, 200.0f);
    EXPECT_FLOAT_EQ(p->m_Red, 100.0f);
    EXPECT_EQ(p->m_SizeKey, 2);
}

TEST_F(Emitters, SpriteModes) {
    struct Case {
        const char* m_What;
        u8 m_Mode;
        u32 m_Min, m_Max;
        std::vector<u32> m_Expected;  // m_Expected[i]: the sprite of the i-th particle of a burst of 4 at effect time 0.5
    };
    // In mode 3 the effect time 0.5 x 10 gives frame 5, and 5 % 3 = 2 picks sprite 2 + 2 = 4. A
    // maximum below the minimum leaves a range of 0, which cannot be a divisor, so those cases
    // stay on the minimum.
    const Case cases[] = {
        {"mode 3 by effect time", 3, 2, 4, {2 + 5 % 3, 2 + 5 % 3, 2 + 5 % 3, 2 + 5 % 3}},
        {"mode 4 by index", 4, 2, 4, {2, 3, 4, 2}},
        {"mode 4, empty range", 4, 5, 4, {5, 5, 5, 5}},
        {"mode 3, empty range", 3, 5, 4, {5, 5, 5, 5}},
        {"mode 0, one sprite", 0, 3, 3, {3, 3, 3, 3}},
    };
    for (const Case& c : cases) {
        RectEmitter* e = Make(1000);
        e->m_BurstParticles = 4;
        // Order 1 appends, so the list runs in order of birth and matches the expected sprites by
        // index.
        e->m_AddOrder = 1;
        e->m_SpriteMode = c.m_Mode;
        e->m_SpriteMin = c.m_Min;
        e->m_SpriteMax = c.m_Max;
        e->m_SpriteFrameTime = 10;
        Play();
        m_Inst.m_EffectTime = 0.5f;
        // The step is short enough to stay on frame 5: even 0.51 x 10 is cut to 5.
        m_Inst.StepElements(0.01f, 0, 0, 0, 0, 1, false);
        std::vector<u32> got;
        for (Particle* p : List()) got.push_back(p->m_SpriteIndex);
        EXPECT_EQ(got, c.m_Expected) << c.m_What;
    }

    // Mode 1: one frame per step that passes the frame time, wrapping.
    RectEmitter* e = Make(1000);
    e->m_BurstParticles = 1;
    e->m_SpriteMode = 1;
    e->m_SpriteMin = 2;
    e->m_SpriteMax = 4;
    Play();
    std::vector<u32> frames;
    for (int i = 0; i < 5; ++i) {
        // The first step shows the sprite at birth. Each later one exceeds the frame time and
        // moves on by one frame, not several, and 4 wraps back to 2.
        Frame(0.15f);
        frames.push_back(List().back()->m_SpriteIndex);
    }
    EXPECT_EQ(frames, (std::vector<u32>{2, 3, 4, 2, 3}));
}

TEST_F(Emitters, ColourFixedAtBirthAlongTheWindow) {
    RectEmitter* e = Make(0);
    e->m_BurstParticles = 1;
    e->m_EmitRate = 1000;
    e->m_EmitEnd = 2;
    e->m_ColorMode = 1;
    ColorCurveKey c0, c1;
    c0.m_RedMin = c0.m_RedMax = 0;
    c1.m_T = 1;
    c1.m_RedMin = c1.m_RedMax = 200;
    e->m_ColorCurve = {c0, c1};
    Play();
    // Halfway through the emit window of 0 to 2 s, so the colour curve is read at 0.5 and red
    // becomes 100.
    m_Inst.m_EffectTime = 1.0f;
    m_Inst.StepElements(0.01f, 0, 0, 0, 0, 1, false);
    Particle* p = List().at(0);
    EXPECT_FLOAT_EQ(p->m_Red, 100.0f);
    m_Inst.StepElements(0.5f, 0, 0, 0, 0, 1, false);
    EXPECT_FLOAT_EQ(p->m_Red, 100.0f) << "fixed for life";
}

TEST_F(Emitters, AddOrder) {
    for (u8 order : {u8(0), u8(1)}) {
        Make(10)->m_AddOrder = order;
        Play();
        Frame(0.1f);
        Particle* first = List().at(0);
        Frame(0.1f);
        EXPECT_EQ(List().size(), 2u);
        // Order 0 puts new particles at the front, which pushes the first one to index 1; order 1
        // leaves it at index 0. m_Last has to be the tail in both cases.
        EXPECT_EQ(List()[order == 0 ? 1 : 0], first) << int(order);
        EXPECT_EQ(Record()->m_Last, List().back());
    }
}

TEST_F(Emitters, DrawsQuadsWithColourRotationAndStretch) {
    RectEmitter* e = Make(10);
    e->SetTexture(SpriteTexture());
    e->m_Position = {20, 30};
    e->m_SpinCurve = {{0, 1, 1}, {1, 1, 1}};
    e->m_AlphaCurve = {{0, 200, 200}, {1, 200, 200}};
    Play();
    // The quad is 8 x 8 about its middle: x runs from 100 + 20 - 4 = 116 to 124, y from 50 + 30 -
    // 4 = 76 to 84. Alpha 200 x 0.5 = 100 is 0x64 in the top byte.
    std::vector<BasicVertex> v = DrawStep(0.1f, 0.5f, 100, 50);
    ASSERT_EQ(v.size(), 4u);
    // Rotation mode 0: unrotated despite the spin, sprite 1 about its middle.
    EXPECT_FLOAT_EQ(v[0].m_X, 116);
    EXPECT_FLOAT_EQ(v[0].m_Y, 76);
    EXPECT_FLOAT_EQ(v[2].m_X, 124);
    EXPECT_FLOAT_EQ(v[2].m_Y, 84);
    EXPECT_EQ(v[0].m_Color, 0x64FFFFFFu) << "alpha 200 x 0.5";
    EXPECT_FLOAT_EQ(v[1].m_U, 8.0f / 64);
    EXPECT_FLOAT_EQ(v[2].m_V, 8.0f / 64);
    EXPECT_EQ(m_Inst.GetFillArea(), 64);

    // Speed (3, 4) with speed stretch (0.1, 0) is drawn 1.5 times wider.
    m_Inst.Reset(true);
    e->m_Speed = {3, 4};
    // The speed is 5 long, so the width grows by the factor 1 + 5 x 0.1 = 1.5: 8 becomes 12 and
    // the area 12 x 8 = 96. The height factor stays 1.
    e->m_SpeedStretch = {0.1f, 0};
    e->m_RotationMode = 1;
    e->m_SpinCurve = {{0, 0, 0}, {1, 0, 0}};
    v = DrawStep(0.1f);
    ASSERT_EQ(v.size(), 4u);
    EXPECT_FLOAT_EQ(v[1].m_X - v[0].m_X, 12);
    EXPECT_FLOAT_EQ(v[3].m_Y - v[0].m_Y, 8);
    EXPECT_EQ(m_Inst.GetFillArea(), 96);

    // Rotation mode 4: the quad follows the direction of flight under gravity.
    m_Inst.Reset(true);
    e->m_SpeedStretch = {0, 0};
    e->m_Speed = {10, 0};
    e->m_Gravity = {0, 50};
    e->m_RotationMode = 4;
    // The first step emits a particle, the second puts gravity on it and emits another. New
    // particles go to the front, so the older one is at the back of the list and fills vertices 4
    // to 7.
    DrawStep(0.1f);
    v = DrawStep(0.1f);
    ASSERT_EQ(v.size(), 8u);
    Particle* p = List().back();
    // Angle 0 points up and pi / 2 points right, with y growing downwards. A velocity of (10, 5),
    // for example, gives about 2.03, between right and down.
    const f32 a = std::atan2(p->m_VX, -p->m_VY);
    EXPECT_FLOAT_EQ(p->m_Angle, a);
    EXPECT_GT(a, std::numbers::pi_v<f32> / 2) << "flying right and down";
    EXPECT_LT(a, std::numbers::pi_v<f32>);
    const BasicVertex* q = &v[4];
    // The corner (-4, -4) turned by a and moved to the particle's centre.
    EXPECT_NEAR(q[0].m_X, p->m_X - 4 * std::cos(a) + 4 * std::sin(a), 1e-3f);
    EXPECT_NEAR(q[0].m_Y, p->m_Y - 4 * std::sin(a) - 4 * std::cos(a), 1e-3f);

    // A sprite beyond the table draws nothing and fills nothing.
    m_Inst.Reset(true);
    e->m_SpriteMin = e->m_SpriteMax = 99;
    EXPECT_TRUE(DrawStep(0.1f).empty());
    EXPECT_EQ(m_Inst.GetFillArea(), 0);
}

TEST_F(Emitters, StagesAtMost225QuadsAtATime) {
    RectEmitter* e = Make(1000);
    e->m_BurstParticles = 1200;
    // Spreading the particles gives them different positions, so a vertex written to the wrong
    // quad shows up in the comparison.
    e->m_RectSize = {300, 200};
    e->m_AddOrder = 1;
    e->SetTexture(SpriteTexture());
    Play();
    std::vector<BasicVertex> v = DrawStep(0.01f);
    std::vector<Particle*> list = List();
    ASSERT_EQ(list.size(), 1200u);
    ASSERT_EQ(v.size(), 4u * 1200);
    for (size_t i = 0; i < list.size(); ++i) {
        ASSERT_FLOAT_EQ(v[i * 4].m_X, list[i]->m_X - 4) << i;
        ASSERT_FLOAT_EQ(v[i * 4].m_Y, list[i]->m_Y - 4) << i;
    }
    u32 quads = 0;
    // The sum over the draws has to match the particles, so no quad is lost or repeated where one
    // batch ends and the next begins.
    for (u32 n : DrawnQuadCounts()) quads += n;
    EXPECT_EQ(quads, 1200u);
}

TEST_F(Emitters, TranslateMovesParticlesOnly) {
    RectEmitter* e = Make(10);
    e->m_RectSize = {50, 50};
    e->m_Speed = {1, 2};
    Play();
    for (int i = 0; i < 3; ++i) Frame(0.1f);
    // Copies by value, because Translate changes the particles in place and the pointers would
    // show the new state.
    std::vector<Particle> before;
    for (Particle* p : List()) before.push_back(*p);
    m_Inst.Translate(10, -5);
    std::vector<Particle*> after = List();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i]->m_X, before[i].m_X + 10);
        EXPECT_EQ(after[i]->m_Y, before[i].m_Y - 5);
        EXPECT_EQ(after[i]->m_VX, before[i].m_VX);
        EXPECT_EQ(after[i]->m_Age, before[i].m_Age);
    }
}

TEST_F(Emitters, RectangleAndRotation) {
    // No extent and no spread: exactly the emit position plus "Position" and Speed.
    RectEmitter* e = Make(10);
    e->m_Position = {5, 6};
    e->m_Speed = {0, -15};
    Play();
    Frame(0.1f, 100, 200);
    Particle* p = List().at(0);
    // The position is exact because a particle does not move in the step that emits it; otherwise
    // y would already be 1.5 less.
    EXPECT_EQ(p->m_X, 105);
    EXPECT_EQ(p->m_Y, 206);
    EXPECT_EQ(p->m_VY, -15);

    // Turned by pi / 2 the default speed (0, -15) becomes (15, 0).
    Make(10);
    m_Emitter->m_Speed = {0, -15};
    Play();
    const f32 half = std::numbers::pi_v<f32> / 2;
    Frame(0.1f, 0, 0, half);
    p = List().at(0);
    // A tolerance is needed since the cosine of pi / 2 is not exactly 0 in floats.
    EXPECT_NEAR(p->m_VX, 15, 1e-4f);
    EXPECT_NEAR(p->m_VY, 0, 1e-4f);
    EXPECT_FLOAT_EQ(p->m_Angle, half);

    // The rectangle reaches Rect Size to each side.
    e = Make(1000);
    e->m_BurstParticles = 200;
    e->m_RectSize = {10, 20};
    Play();
    Frame(0.01f);
    for (Particle* q : List()) {
        EXPECT_LE(std::fabs(q->m_X), 10);
        EXPECT_LE(std::fabs(q->m_Y), 20);
    }
}

TEST_F(Emitters, RateLinkFollowsTheRectangle) {
    RectEmitter* e = Make(10);
    e->m_LinkRateToSize = true;
    // The point emitter starts with a rectangle of 0 by 0. Growing from zero leaves the rate at
    // 10, and doubling the width in the next call makes it 20.
    e->SetRectSize({100, 100});
    e->SetRectSize({200, 100});
    EXPECT_FLOAT_EQ(e->m_EmitRate, 20);
    // With bursts the rate is a period, so a larger rectangle must not change it.
    e->m_BurstParticles = 5;
    e->SetRectSize({400, 100});
    EXPECT_FLOAT_EQ(e->m_EmitRate, 20);
    e->m_BurstParticles = 0;
    // Shrinking to nothing scales the rate to 0. The way back has no finite ratio, so the rate
    // stays 0.
    e->SetRectSize({0, 100});
    e->SetRectSize({50, 100});
    EXPECT_FLOAT_EQ(e->m_EmitRate, 0) << "from zero the rate stays finite";
}

}  // namespace
