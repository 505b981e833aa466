// The velocity, point and floor affectors: one tick on particles placed by
// the test, ticks through an emitter's step, and their data blocks.

#include "engine/core/object/property.h"
#include "engine/particles/point_affectors.h"
#include "engine/particles/velocity_affectors.h"
#include "tests/engine/particles/particle_fixture.h"

#include <cmath>
#include <numbers>

namespace {

using namespace Vek;

// Places particles by hand in the record of a playing effect, runs one affector over them and
// compares the new speeds and positions with worked values. Most tests call the affector directly
// through Tick, which ages and moves nothing, so a particle keeps its place between two ticks
// unless the affector changes it. The force test also goes through StepElements, which shows how
// many ticks a time step makes. The last test needs no playing effect: it saves affectors to byte
// blocks, alters version bytes and loads them again.
constexpr f32 kPi = std::numbers::pi_v<f32>;

// Particles placed by hand into the record of a playing effect.
class AffectorRig : public ::testing::Test {
protected:
    // The emitter goes into the effect before the instance takes the effect, because Add and Tick
    // both work on the instance's record 0, which belongs to that emitter.
    void SetUp() override {
        m_Effect = VekTest::MakeEffect(100);
        m_Emitter = VekTest::AddPointEmitter(m_Effect.Get(), 0);
        m_Inst.SetEffect(m_Effect.Get());
    }
    void TearDown() override { m_Inst.SetEffect(nullptr); }
    EmitterInstanceData* Record() { return m_Inst.GetEmitterRecord(0); }
    // The particle comes from the shared record pool and is linked into record 0, so the returned
    // pointer is good until ClearParticles. The defaults, age 0 of 100, put it at the very start
    // of its life, which matters for affectors with a life window.
    Particle* Add(f32 x, f32 y, f32 vx, f32 vy, f32 age = 0, f32 life = 100) {
        Particle* p = ParticleRecordPool::New();
        p->m_X = x;
        p->m_Y = y;
        p->m_VX = vx;
        p->m_VY = vy;
        p->m_Age = age;
        p->m_Life = life;
        m_Emitter->AddParticle(Record(), p);
        return p;
    }
    // One tick at the step position (x, y), emitter "Position" (ex, ey) and rotation r.
    void Tick(ParticleAffector& a, f32 x = 0, f32 y = 0, f32 ex = 0, f32 ey = 0, f32 r = 0) {
        a.AffectParticles(Record(), &m_Inst, x, y, 0, ex, ey, r);
    }
    static f32 Speed(const Particle* p) { return std::sqrt(p->m_VX * p->m_VX + p->m_VY * p->m_VY); }

    RefPtr<ParticleEffect> m_Effect;
    // A plain pointer to the emitter added to m_Effect, good as long as that effect is.
    RectEmitter* m_Emitter = nullptr;
    EffectInstanceBase m_Inst;
};

TEST_F(AffectorRig, ForceAddsItsVectorEveryTick) {
    auto* force = new AffForce("push");
    force->m_Force = {0, 100};
    // Inserting the affector into the emitter's affector group is what lets StepElements reach it;
    // the other tests skip this and pass theirs to Tick.
    m_Emitter->InsertObject(force, ParticleEmitter::kAffectorsGroup, 1);
    Particle* p = Add(0, 0, 0, 0);
    // 0.5 s at 40 ticks a second is 20 ticks, each adding the whole vector: 20 x 100 = 2000. The
    // force is per tick, not per second.
    m_Inst.StepElements(0.5f, 0, 0, 0, 0, 1, false);
    EXPECT_EQ(p->m_VY, 2000.0f) << "20 ticks in half a second at 40 Hz";
    EXPECT_EQ(p->m_VX, 0.0f);
    // Halving the frequency halves the gain: 10 more ticks add 1000 to the 2000 already there.
    force->m_UpdateFrequency = 20;
    m_Inst.StepElements(0.5f, 0, 0, 0, 0, 1, false);
    EXPECT_EQ(p->m_VY, 3000.0f);

    // Outside the life window a particle is left alone.
    force->m_LifeStart = 0.5f;
    // Age 1 of 10 is 0.1 of the life, below the window's start at 0.5; the particle of age 9
    // further down is at 0.9 and inside it.
    Particle* young = Add(0, 0, 0, 0, 1, 10);
    Tick(*force);
    EXPECT_EQ(young->m_VY, 0.0f);
    force->m_NoiseSize = {5, 5};
    m_Inst.m_TotalTime = 3.7f;
    Particle* old = Add(0, 0, 0, 0, 9, 10);
    Tick(*force);
    // Without noise the new particle would end at exactly 100, so any other value shows that noise
    // took part. Its sign and size are left open.
    EXPECT_NE(old->m_VY, 100.0f) << "noise added";
}

TEST_F(AffectorRig, NoiseFieldActsByPercentage) {
    AffPerlinNoise noise("n");
    // An object on the stack gets a reference of its own, so that one taken and dropped during the
    // test cannot bring its count to zero and have it deleted. The other stack affectors do the
    // same.
    noise.AddRef();
    // Uneven steps spread the thousand particles over the field, so they do not share one sample
    // point.
    for (int i = 0; i < 1000; ++i) Add(123.4f + f32(i) * 7.3f, 567.8f + f32(i) * 3.1f, 0, 0);
    // Counts the particles that gained speed and stops them again, so the next tick is counted
    // from rest.
    auto moved = [&] {
        int n = 0;
        for (Particle* p = Record()->m_First; p; p = p->m_Next) {
            if (p->m_VX != 0 || p->m_VY != 0) ++n;
            p->m_VX = p->m_VY = 0;
        }
        return n;
    };
    // The percentage includes its upper end: 99 moves all thousand particles, and 0 still moves
    // about 1 in 100, some 10 of them. The bounds 1 and 30 leave room for chance.
    noise.m_Percentage = 99;
    Tick(noise);
    EXPECT_EQ(moved(), 1000);
    noise.m_Percentage = 0;
    Tick(noise);
    const int few = moved();
    EXPECT_GE(few, 1);
    EXPECT_LE(few, 30) << "about one in a hundred";

    noise.m_EffectTimeStart = 2;
    noise.m_EffectTimeEnd = 3;
    noise.m_Enabled = false;
    noise.m_Scale = 0.5f;
    // The copy has to carry the time window, the enabled flag and the noise settings; the
    // percentage it is checked for is the 0 left from the tick above.
    RefPtr<Object> copy(noise.Duplicate("copy"));
    auto* c = VekCast<AffPerlinNoise>(copy.Get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetName(), "copy");
    EXPECT_EQ(c->m_EffectTimeStart, 2.0f);
    EXPECT_EQ(c->m_EffectTimeEnd, 3.0f);
    EXPECT_FALSE(c->m_Enabled);
    EXPECT_EQ(c->m_Scale, 0.5f);
    EXPECT_EQ(c->m_Percentage, 0u);
}

TEST_F(AffectorRig, TurnsSteerAndSpin) {
    AffTurns turns("t");
    turns.AddRef();
    // With the oscillating turn off, the angular force at its default is left: (100, 0) becomes
    // (100, 10). It adds a sideways part instead of rotating, so the speed grows to about 100.5. A
    // particle at rest has no direction to turn from and stays at rest.
    turns.m_SinusTurnsSize = 0;
    Particle* right = Add(0, 0, 100, 0);
    Particle* still = Add(0, 0, 0, 0);
    Tick(turns);
    EXPECT_FLOAT_EQ(right->m_VX, 100);
    EXPECT_FLOAT_EQ(right->m_VY, 10) << "turned towards +y";
    EXPECT_FLOAT_EQ(Speed(right), std::sqrt(100.0f * 100 + 10 * 10));
    EXPECT_EQ(still->m_VX, 0.0f);
    EXPECT_EQ(still->m_VY, 0.0f);

    // A sure random turn of exactly 90 degrees, set through the shown units.
    turns.m_AngularForce = 0;
    // The properties are looked up by their shown names because their text uses other units than
    // the fields: "100" percent is stored as 1.0, and 90 degrees as pi / 2 radians, then read back
    // as degrees with two decimals.
    ValueProperty* chance = AffTurns::StaticGetClass()->FindValueProperty("Random Turn Chance");
    ValueProperty* angle = AffTurns::StaticGetClass()->FindValueProperty("Random Turn Min,Max Angle");
    ASSERT_TRUE(chance && angle);
    chance->SetValueString(&turns, "100");
    EXPECT_FLOAT_EQ(turns.m_RandomTurnChance, 1.0f);
    // Equal minimum and maximum take the chance out of the angle, as the chance of 1 does for the
    // turn itself, so the result can be checked exactly.
    angle->SetValueString(&turns, "90, 90");
    EXPECT_NEAR(turns.m_RandomTurnAngle.m_X, kPi / 2, 1e-6f);
    EXPECT_EQ(angle->GetValueString(&turns), "90.00, 90.00");
    right->m_VX = 100;
    right->m_VY = 0;
    // This turn is a true rotation: (100, 0) becomes (0, 100) with the speed kept.
    Tick(turns);
    EXPECT_NEAR(right->m_VX, 0, 1e-3f);
    EXPECT_NEAR(right->m_VY, 100, 1e-3f);

    // The oscillating turn: size x cos(frequency x age) radians.
    turns.m_RandomTurnChance = 0;
    turns.m_SinusTurnsSize = 0.5f;
    turns.m_SinusTurnsFrequency = 2;
    right->m_VX = 100;
    right->m_VY = 0;
    right->m_Age = 0.25f;
    Tick(turns);
    // Frequency 2 x age 0.25 gives cos(0.5), so the turn is about 0.44 radians and the velocity
    // becomes roughly (90.5, 42.5).
    const f32 a = 0.5f * std::cos(0.5f);
    EXPECT_NEAR(right->m_VX, 100 * std::cos(a), 1e-3f);
    EXPECT_NEAR(right->m_VY, 100 * std::sin(a), 1e-3f);
}

TEST_F(AffectorRig, SpeedControlLimits) {
    struct Case {
        const char* m_What;
        f32 m_Min, m_Max, m_Multiply, m_Add;
        f32 m_Speed, m_Expected;
    };
    // A limit of -1 is switched off. In the addition case the factor 50 / 80 comes from the speed
    // before the addition but is applied to 80 + 10, giving 56.25, above the maximum of 50. A
    // standing particle has no direction, so neither the minimum nor the addition moves it.
    const Case cases[] = {
        {"lifted to the minimum", 50, -1, 1, 0, 10, 50},
        {"above the minimum", 50, -1, 1, 0, 80, 80},
        {"brought down to the maximum", -1, 50, 1, 0, 80, 50},
        {"halved", -1, -1, 0.5f, 0, 80, 40},
        {"added along the motion", -1, -1, 1, 5, 80, 85},
        {"limit measured before the addition", -1, 50, 1, 10, 80, 50.0f * 90 / 80},
        {"standing", 50, -1, 2, 10, 0, 0},
    };
    for (const Case& c : cases) {
        AffSpeedControl s("s");
        s.AddRef();
        s.m_MinSpeed = c.m_Min;
        s.m_MaxSpeed = c.m_Max;
        s.m_SpeedMultiply = c.m_Multiply;
        s.m_SpeedAdd = c.m_Add;
        // (0.6, 0.8) has length 1, so the particle starts at the speed of the case, for example
        // (6, 8) for 10.
        Particle* p = Add(0, 0, c.m_Speed * 0.6f, c.m_Speed * 0.8f);
        Tick(s);
        EXPECT_NEAR(Speed(p), c.m_Expected, 1e-3f) << c.m_What;
        // Emptying the record keeps the next case from ticking old particles; p must not be used
        // after this.
        ClearParticles(Record());
    }
}

TEST_F(AffectorRig, PointGravity) {
    AffPointGravity g("g");
    g.AddRef();
    struct Mode {
        u8 m_Mode;
        Point2D_f32 m_Point;
    };
    // Step position (100, 100), emitter offset (10, 0), offset (5, 0), turned by pi / 2.
    for (const Mode& m : {Mode{0, {100, 115}}, Mode{1, {100, 105}}, Mode{2, {105, 100}}, Mode{3, {5, 0}}}) {
        g.m_Offset = {5, 0};
        g.m_OffsetMode = m.m_Mode;
        // Mode 0 turns both offsets: (15, 0) becomes (0, 15). Mode 1 turns the affector's offset
        // and leaves out the emitter's, mode 2 adds the affector's offset unturned, and mode 3
        // takes it as the point itself.
        Point2D_f32 at = g.GetPoint(kPi / 2, {100, 100}, {10, 0});
        EXPECT_NEAR(at.m_X, m.m_Point.m_X, 1e-4f) << int(m.m_Mode);
        EXPECT_NEAR(at.m_Y, m.m_Point.m_Y, 1e-4f) << int(m.m_Mode);
    }

    // Per axis towards the world point (500, 300); nothing on a level axis.
    g.m_Offset = {500, 300};
    g.m_OffsetMode = AffPointBase::kOffsetWorld;
    g.m_Accelerate = 1;
    Particle* level = Add(400, 300, 0, 0);
    Particle* below = Add(600, 400, 0, 0);
    // The far-off step position shows that a world point does not depend on where the effect is.
    Tick(g, 9999, 9999);
    EXPECT_EQ(level->m_VX, 10.0f);
    EXPECT_EQ(level->m_VY, 0.0f);
    EXPECT_EQ(below->m_VX, -10.0f);
    EXPECT_EQ(below->m_VY, -10.0f);
    g.m_Accelerate = 0.99f;
    Tick(g);
    // The factor is applied after the pull: (10 + 10) x 0.99 = 19.8. The other order would give
    // 19.9.
    EXPECT_FLOAT_EQ(level->m_VX, 20 * 0.99f);

    // Along the line, only the sideways part: a swirl.
    ClearParticles(Record());
    g.m_Mode = AffPointGravity::kAlongLine;
    // The first strength acts along the line to the point, the second across it. From (500, 200)
    // to (500, 300) the line runs along y, so the 10 must land wholly in x; which way it swirls is
    // left open.
    g.m_Strength = {0, 10};
    g.m_Accelerate = 1;
    Particle* p = Add(500, 200, 0, 0);
    Tick(g);
    EXPECT_NEAR(p->m_VX * 0 + p->m_VY * 1, 0, 1e-4f) << "perpendicular to the line to the point";
    EXPECT_NEAR(std::fabs(p->m_VX), 10, 1e-4f);
}

TEST_F(AffectorRig, FloorBounceWithFallDetection) {
    AffFloorBounce f("floor");
    f.AddRef();
    f.m_FloorOffset = {0, 0};
    f.m_FloorRange = {200, 0};
    f.m_Positioning = 2;
    f.m_YBounce = {0.5f, 0.5f};
    f.m_XBounce = {0, 0};
    // At 40 ticks a second a speed of 400 is 10 per tick, so a depth of 15 was crossed 1.5 ticks
    // ago and is caught, while 25 is 2.5 ticks and is let go.
    Particle* near = Add(50, 15, 10, 400);
    Particle* deep = Add(60, 25, 10, 400);
    Particle* rising = Add(70, 5, 10, -400);
    Particle* off = Add(250, 5, 10, 400);
    Tick(f);
    EXPECT_EQ(near->m_Y, 0.0f);
    EXPECT_EQ(near->m_VY, -200.0f);
    // The sideways speed is halved along with the vertical one, although the X bounce is 0.
    EXPECT_EQ(near->m_VX, 5.0f);
    EXPECT_EQ(deep->m_Y, 25.0f) << "fell through more than two ticks ago";
    EXPECT_EQ(rising->m_VY, -400.0f);
    EXPECT_EQ(off->m_VY, 400.0f) << "beyond the segment";
    f.m_FallDetect = 0;
    Tick(f);
    EXPECT_EQ(deep->m_Y, 0.0f) << "no fall limit";

    // Relative to the emit position (and emitter offset), with each
    // particle's own height within the spread.
    ClearParticles(Record());
    f.m_Positioning = 1;
    f.m_FloorRange = {200, 20};
    // The fall limit is still 0 from above and has to be: 10 below the floor at 0.25 per tick is
    // 40 ticks of falling.
    Particle* p = Add(150, 40, 0, 10);
    p->m_RandomFraction = 0.5f;
    Tick(f, 100, 20, 0, 5, kPi / 2);
    EXPECT_FLOAT_EQ(p->m_X, 150);
    EXPECT_NEAR(p->m_Y, 20 + 0 + 10, 1e-4f) << "floor at 20, spread 20 x 0.5; offset (0, 5) turned lies along x";
}

TEST(AffectorBlocks, RoundTripsAndVersions) {
    struct Case {
        const char* m_What;
        RefPtr<ParticleAffector> m_Affector;
        // The position, in the saved block, of the version byte that belongs to the affector's own
        // data; m_Written is the version expected there.
        size_t m_OwnVersionAt;
        u8 m_Written;
    };
    auto* force = new AffForce("f");
    force->m_Force = {1, 2};
    auto* noise = new AffPerlinNoise("n");
    noise->m_Percentage = 7;
    auto* turns = new AffTurns("t");
    turns->m_SinusTurnsFrequency = 3;
    auto* speed = new AffSpeedControl("s");
    speed->m_SpeedAdd = 4;
    auto* gravity = new AffPointGravity("g");
    gravity->m_Mode = 1;
    auto* floor = new AffFloorBounce("b");
    floor->m_FallDetect = 6;
    // The table's references keep the affectors alive to the end of the test, which is why the
    // plain floor pointer can still be saved after the loop.
    Case cases[] = {
        {"force", force, 22, 1}, {"noise", noise, 0, 1},      {"turns", turns, 22, 1},
        {"speed", speed, 22, 1}, {"gravity", gravity, 32, 1}, {"floor", floor, 22, 3},
    };
    for (Case& c : cases) {
        const std::string block = VekTest::SaveBlock(c.m_Affector.Get());
        ASSERT_GT(block.size(), c.m_OwnVersionAt) << c.m_What;
        EXPECT_EQ(u8(block[c.m_OwnVersionAt]), c.m_Written) << c.m_What;
        RefPtr<Object> fresh(VekCast<Object>(c.m_Affector->GetClass()->CreateObject("fresh")));
        ASSERT_TRUE(VekTest::LoadBlock(fresh.Get(), block)) << c.m_What;
        // Saving the loaded object again and comparing whole blocks covers the fields that are not
        // checked by name.
        EXPECT_EQ(VekTest::SaveBlock(fresh.Get()), block) << c.m_What;
        std::string bad = block;
        // One version above the written one must be refused, not read as if it were known.
        bad[c.m_OwnVersionAt] = char(c.m_Written + 1);
        EXPECT_FALSE(VekTest::LoadBlock(fresh.Get(), bad)) << c.m_What;
    }

    // Older floor blocks: version 2 has one X bounce value, version 1 no fall detection.
    const std::string v3 = VekTest::SaveBlock(floor);
    // Builds a version 2 block: the version byte at 22 is replaced, bytes 23 to 50 are kept, the
    // four bytes at 51 are dropped as the second value of the pair, and the rest follows from 55.
    std::string v2 = v3.substr(0, 22) + '\x02' + v3.substr(23, 24 + 4) + v3.substr(23 + 28 + 4);
    RefPtr<AffFloorBounce> back(new AffFloorBounce("b2"));
    // Starting from a pair that differs from the expected one proves that the load wrote both
    // values.
    back->m_XBounce = {-1, -1};
    ASSERT_TRUE(VekTest::LoadBlock(back.Get(), v2));
    EXPECT_EQ(back->m_XBounce, Point2D_f32(-5, 5));
    EXPECT_EQ(back->m_FallDetect, 6.0f);
    // Fall detection is the last value, so cutting four bytes gives version 1. The object still
    // holds 6 from the load before; reading 0 shows that the loader resets the field when the
    // block lacks it.
    std::string v1 = v2.substr(0, v2.size() - 4);
    v1[22] = 1;
    ASSERT_TRUE(VekTest::LoadBlock(back.Get(), v1));
    EXPECT_EQ(back->m_FallDetect, 0.0f);
    std::string v0 = v1;
    v0[22] = 0;
    EXPECT_FALSE(VekTest::LoadBlock(back.Get(), v0));
}

}  // namespace
