// The affector base's ticks and windows, and the emitter movers.

#include "engine/particles/emitter_mover.h"
#include "tests/engine/particles/particle_fixture.h"

#include <cmath>

namespace {

using namespace Vek;

// Counts ticks and the particles each tick would act on.
class TickCounter : public ParticleAffector {
public:
    // Adds one to m_Ticks per call and walks the emitter's particle list. A particle counts in
    // m_Touched once for each tick that finds it inside the life window, so that sum grows with
    // ticks as well as particles.
    void AffectParticles(EmitterInstanceData* record, EffectInstanceBase*, f32, f32, f32, f32, f32, f32) override {
        ++m_Ticks;
        for (Particle* p = record->m_First; p; p = p->m_Next)
            if (InLifeWindow(*p)) ++m_Touched;
    }
    u64 m_Ticks = 0, m_Touched = 0;
};

// An effect with one emitter, a counting affector on it and an instance that plays it. The emitter
// and the counter are plain pointers into the effect. m_Effect is declared before m_Inst, so the
// instance is destroyed first.
struct Rig {
    explicit Rig(f32 effectTime = 100.0f) {
        m_Effect = VekTest::MakeEffect(effectTime);
        m_Emitter = VekTest::AddPointEmitter(m_Effect.Get(), 0);
        m_Counter = new TickCounter;
        m_Emitter->InsertObject(m_Counter, ParticleEmitter::kAffectorsGroup, 1);
        // The effect is set last, after the emitter and the affector are in place, so the instance
        // starts with the complete tree.
        m_Inst.SetEffect(m_Effect.Get());
    }
    void Frame(f32 dt) {
        m_Inst.Update(dt, 0, 0, 0, 0, 1);
        m_Inst.FlushPendingUpdate(0, 0, 0, 0, 1);
    }
    RefPtr<ParticleEffect> m_Effect;
    RectEmitter* m_Emitter;
    TickCounter* m_Counter;
    EffectInstanceBase m_Inst;
};

// The default frequency gives 40 ticks a second. At 60 frames a second some frames have no tick,
// and a tick near the edge of a second may fall on either side, hence 39 to 41.
TEST(Affectors, TicksFollowTheFrequencyNotTheFrameRate) {
    Rig rig;
    std::vector<u64> perSecond;
    for (int second = 0; second < 5; ++second) {
        const u64 before = rig.m_Counter->m_Ticks;
        for (int i = 0; i < 60; ++i) rig.Frame(1.0f / 60);
        perSecond.push_back(rig.m_Counter->m_Ticks - before);
    }
    for (u64 n : perSecond) {
        EXPECT_GE(n, 39u);
        EXPECT_LE(n, 41u);
    }

    // One step of 0.5 s gives exactly 20 ticks, whatever the phase.
    for (f32 phase : {0.0f, 0.004f, 0.0249f, 0.013f}) {
        // A new rig for each phase starts the count at zero. Ticks are 0.025 s apart, so 0.0249
        // starts just before one; 0.5 s still holds exactly 20.
        Rig r;
        r.m_Inst.m_TotalTime = 3.0f + phase;
        r.m_Inst.StepElements(0.5f, 0, 0, 0, 0, 1, false);
        EXPECT_EQ(r.m_Counter->m_Ticks, 20u) << phase;
    }
}

TEST(Affectors, WindowsFrequencyAndCap) {
    struct Case {
        const char* m_What;
        f32 m_Frequency, m_Start, m_End;
        f32 m_At, m_Step;
        bool m_Enabled;
        u64 m_Ticks;
    };
    // The first case steps from 2.875 to 3.125 with a window that ends at 3. Just 0.125 s of it
    // counts, and 0.125 x 40 = 5 ticks. Without the cap the last case would ask for 5e29 ticks in
    // one step.
    const Case cases[] = {
        {"only the part inside the window", 40, 2, 3, 2.875f, 0.25f, true, 5},
        {"outside the window", 40, 2, 3, 3.5f, 0.5f, true, 0},
        {"disabled", 40, 0, 1000, 1, 0.5f, false, 0},
        {"frequency 0", 0, 0, 1000, 1, 0.5f, true, 0},
        {"negative frequency", -40, 0, 1000, 1, 0.5f, true, 0},
        {"huge frequency is capped", 1e30f, 0, 1000, 1, 0.5f, true, ParticleAffector::kMaxTicksPerStep},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.m_Counter->m_UpdateFrequency = c.m_Frequency;
        rig.m_Counter->m_EffectTimeStart = c.m_Start;
        rig.m_Counter->m_EffectTimeEnd = c.m_End;
        rig.m_Counter->m_Enabled = c.m_Enabled;
        // The window is tested against the effect time, while the ticks are timed by the total
        // time. They are set apart on purpose: total time 0 gives each case the same tick phase.
        rig.m_Inst.m_EffectTime = c.m_At;
        rig.m_Inst.m_TotalTime = 0;
        rig.m_Inst.StepElements(c.m_Step, 0, 0, 0, 0, 1, false);
        EXPECT_EQ(rig.m_Counter->m_Ticks, c.m_Ticks) << c.m_What;
    }
}

TEST(Affectors, LifeWindowOfTheParticles) {
    Rig rig;
    rig.m_Emitter->m_BurstParticles = 1;
    rig.m_Emitter->m_EmitRate = 1000;
    rig.m_Emitter->m_LifeMin = rig.m_Emitter->m_LifeMax = 2;
    // The life window is a share of the particle's life: 0.5 of 2 s means from age 1 s on.
    rig.m_Counter->m_LifeStart = 0.5f;
    // At 1000 a second the emitter makes its particle within this first frame. After eight more
    // frames its age is at most 0.9 s, and after the last four it has passed 1 s.
    rig.Frame(0.1f);
    rig.m_Counter->m_Touched = 0;
    for (int i = 0; i < 8; ++i) rig.Frame(0.1f);
    EXPECT_EQ(rig.m_Counter->m_Touched, 0u) << "age below 1 s";
    for (int i = 0; i < 4; ++i) rig.Frame(0.1f);
    EXPECT_GT(rig.m_Counter->m_Touched, 0u) << "from age 1 s on";
}

TEST(Affectors, BlockRoundTrip) {
    TickCounter a;
    a.m_UpdateFrequency = 20;
    a.m_LifeStart = 0.25f;
    a.m_LifeEnd = 0.75f;
    a.m_Enabled = false;
    a.m_EffectTimeStart = 1;
    a.m_EffectTimeEnd = 2;
    // The object lives on the stack. The extra reference keeps its count above zero, so a handle
    // taken during the save cannot delete it.
    a.AddRef();
    std::string block = VekTest::SaveBlock(&a);
    // One version byte, five floats and one flag: 1 + 20 + 1 = 22. The version comes first, which
    // is why block[0] is changed below.
    ASSERT_EQ(block.size(), 22u);
    TickCounter b;
    b.AddRef();
    ASSERT_TRUE(VekTest::LoadBlock(&b, block));
    EXPECT_EQ(b.m_UpdateFrequency, 20.0f);
    EXPECT_EQ(b.m_LifeEnd, 0.75f);
    EXPECT_FALSE(b.m_Enabled);
    EXPECT_EQ(b.m_EffectTimeEnd, 2.0f);
    block[0] = 2;
    EXPECT_FALSE(VekTest::LoadBlock(&b, block));
}

// An instance stopped at (effect time, total time).
struct Clock : EffectInstanceBase {
    Clock(f32 effectTime, f32 totalTime) {
        m_EffectTime = effectTime;
        m_TotalTime = totalTime;
    }
};

TEST(Movers, HarmonicNoiseWindowsAndFades) {
    RefPtr<EmAutoMover> m(new EmAutoMover("m"));
    m->m_HarmonicRadius = {10, 10};
    m->m_HarmonicPeriod = {2, 2};
    auto at = [&](f32 total, f32 effect = 0, f32 rotation = 0) {
        Clock c(effect, total);
        return m->GetOffset(nullptr, &c, EffectPlacement{0, 0, 0, rotation});
    };
    struct Expect {
        f32 m_T, m_X, m_Y;
    };
    // With radius 10 and period 2 the motion is x = 10 sin(pi t), y = 10 cos(pi t): it starts at
    // the top, is fully right after a quarter and at the bottom after half a period.
    for (const Expect& e : {Expect{0, 0, 10}, Expect{0.5f, 10, 0}, Expect{1, 0, -10}}) {
        Point2D_f32 o = at(e.m_T);
        EXPECT_NEAR(o.m_X, e.m_X, 1e-4f) << e.m_T;
        EXPECT_NEAR(o.m_Y, e.m_Y, 1e-4f) << e.m_T;
    }
    // Harmonic motion replaces noise.
    m->m_NoiseMovement = {100, 100};
    EXPECT_NEAR(at(0.5f).m_X, 10, 1e-4f);
    m->m_HarmonicRadius = {0, 0};
    EXPECT_NE(at(0.37f).m_X, 0.0f) << "noise alone moves";
    m->m_NoiseMovement = {0, 0};
    m->m_HarmonicRadius = {10, 10};

    // Fade in from Start Time 1 over 2 s.
    m->m_StartTime = 1;
    m->m_FadeInTime = 2;
    EXPECT_EQ(at(0.5f).m_X, 0.0f) << "before the start";
    // The offset runs on a circle of radius 10: its length is 10 x the weight.
    auto weight = [&](f32 t) {
        // Using the length makes the result independent of where on the circle the mover is at
        // time t.
        Point2D_f32 o = at(t);
        return std::sqrt(o.m_X * o.m_X + o.m_Y * o.m_Y) / 10.0f;
    };
    EXPECT_NEAR(weight(2.0f), 0.5f, 1e-4f);
    // The fade is eased, not linear. A quarter of the way in gives 2 x 0.25 x 0.25 = 0.125, while
    // the halfway point at 2.0 is exactly 0.5.
    EXPECT_NEAR(weight(1.5f), 0.125f, 1e-4f);
    EXPECT_NEAR(weight(3.25f), 1.0f, 1e-4f);

    // Fade out before End Time 5 over 1 s; nothing after it.
    m->m_StartTime = 0;
    m->m_FadeInTime = 0;
    m->m_EndTime = 5;
    m->m_FadeOutTime = 1;
    EXPECT_NEAR(weight(4.5f), 0.5f, 1e-4f);
    EXPECT_NEAR(at(5.0f).m_X, 0.0f, 1e-4f);
    EXPECT_EQ(at(5.5f).m_X, 0.0f);
    m->m_EndTime = -1;
    // The tolerance is wider here because the angle is computed from a large time, where a float
    // has fewer digits left for the fraction.
    EXPECT_NEAR(weight(1000.25f), 1.0f, 1e-3f) << "no end";

    // The window on the effect time, the motion on the total time.
    m->m_WindowOnEffectTime = true;
    m->m_StartTime = 1;
    // The total time of 2.5 is inside the window and would give x = 10, but the effect time of 0.5
    // is before the start. The next line swaps the roles: the effect time opens the window and the
    // total time gives the position.
    EXPECT_EQ(at(2.5f, 0.5f).m_X, 0.0f);
    EXPECT_NEAR(at(0.5f, 1.5f).m_X, 10, 1e-4f);

    // Rotated space turns the offset with the placement.
    m->m_WindowOnEffectTime = false;
    m->m_StartTime = 0;
    m->m_RotatedSpace = true;
    // The offset 10, 0 turned by a quarter turn becomes 0, 10.
    Point2D_f32 o = at(0.5f, 0, 3.14159265f / 2);
    EXPECT_NEAR(o.m_X, 0, 1e-4f);
    EXPECT_NEAR(o.m_Y, 10, 1e-4f);

    // A period of 0 leaves its axis at rest.
    m->m_RotatedSpace = false;
    // A period of 0 must not be divided by. The x axis stays at exactly 0, and y is 10 cos(pi /
    // 2), which is 0 too; the last check makes sure that no NaN comes out.
    m->m_HarmonicPeriod = {0, 2};
    o = at(0.5f);
    EXPECT_EQ(o.m_X, 0.0f);
    EXPECT_NEAR(o.m_Y, 0, 1e-4f);
    EXPECT_FALSE(std::isnan(o.m_Y));
}

TEST(Movers, EnabledMoversMoveTheEmitPoint) {
    Rig rig;
    rig.m_Emitter->m_EmitRate = 10;
    auto* a = new EmAutoMover("a");
    a->m_HarmonicRadius = {10, 0};
    a->m_HarmonicPeriod = {4, 4};
    auto* b = new EmAutoMover("b");
    b->m_HarmonicRadius = {0, 5};
    auto* off = new EmAutoMover("off");
    off->m_HarmonicRadius = {1000, 1000};
    off->m_Enabled = false;
    for (EmAutoMover* m : {a, b, off}) rig.m_Emitter->InsertObject(m, ParticleEmitter::kMoversGroup, 1);
    rig.m_Inst.m_TotalTime = 1.0f;
    rig.m_Inst.StepElements(0.1f, 0, 100, 100, 0, 1, false);
    auto* record = static_cast<EmitterInstanceData*>(rig.m_Inst.GetRecord(0));
    ASSERT_NE(record->m_First, nullptr);
    // The offsets of the enabled movers add up: a is a quarter through its period and gives 10 in
    // x, b gives 5 in y, on top of the emit point 100, 100. The disabled one would have shifted it
    // by up to 1000.
    EXPECT_NEAR(record->m_First->m_X, 110, 1e-3f);
    EXPECT_NEAR(record->m_First->m_Y, 105, 1e-3f);
}

TEST(Movers, BlockRoundTrip) {
    RefPtr<EmAutoMover> m(new EmAutoMover("m"));
    m->m_HarmonicRadius = {1, 2};
    m->m_NoiseSpeed = 3;
    m->m_EndTime = 4;
    m->m_RotatedSpace = true;
    m->m_Enabled = false;
    std::string block = VekTest::SaveBlock(m.Get());
    // Two bytes come before the mover's own version byte, then 13 floats and two flags: 57 bytes
    // in all. The version under test is therefore at index 2 and not at 0.
    ASSERT_EQ(block.size(), 2u + 1 + 8 * 4 + 5 * 4 + 2);
    RefPtr<EmAutoMover> back(new EmAutoMover("b"));
    ASSERT_TRUE(VekTest::LoadBlock(back.Get(), block));
    EXPECT_EQ(back->m_HarmonicRadius, Point2D_f32(1, 2));
    EXPECT_EQ(back->m_EndTime, 4.0f);
    EXPECT_TRUE(back->m_RotatedSpace);
    // One flag is saved as true and the other left false, so reading them in the wrong order would
    // show.
    EXPECT_FALSE(back->m_WindowOnEffectTime);
    EXPECT_FALSE(back->m_Enabled);
    block[2] = 2;
    EXPECT_FALSE(VekTest::LoadBlock(back.Get(), block));
}

}  // namespace
