// The radial, polygon-shape, masked rectangular and particle-spawning
// emitters.

#include "engine/core/object/property.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/particles/masked_rect_emitter.h"
#include "engine/particles/part_part_emitter.h"
#include "engine/particles/polygon_shape_emitter.h"
#include "engine/particles/radial_emitter.h"
#include "tests/engine/particles/particle_fixture.h"
#include "tests/engine/particles/probe_element.h"
#include "tests/support/test_support.h"

#include <cmath>
#include <numbers>

namespace {

using namespace Vek;
using VekTest::LogCapture;

constexpr f32 kPi = std::numbers::pi_v<f32>;

class ShapedEmitters : public VekTest::PlayingEffect {
protected:
    // Emitters of this fixture start still particles that live long.
    template <class E>
    E* Make(E* e, f32 rate = 10) {
        // Sets only what keeps particles countable: with 100 s of life none dies during these
        // short tests. MakeWith then replaces m_Effect by a new effect holding just this element,
        // so an emitter from an earlier call is no longer part of the effect under test.
        e->m_EmitRate = rate;
        e->m_EmitEnd = 1000;
        e->m_LifeMin = e->m_LifeMax = 100;
        return MakeWith(e);
    }
    // Tests that use this expect exactly n particles after a single Frame of 0.01 s. It must
    // follow Make, which sets the rate itself.
    void Burst(ParticleEmitter* e, u32 n) {
        e->m_BurstParticles = n;
        e->m_EmitRate = 1000;
    }
};

// Angle 0 points up and angles grow clockwise on the screen, where y runs down. Four particles
// over 360 degrees lie 90 apart, starting at the lower limit: -180, -90, 0 and 90. The upper limit
// 180 gets no particle of its own, as it would double the one at -180.
TEST_F(ShapedEmitters, RadialUniformBurstCoversTheRange) {
    auto* e = Make(new RadialEmitter("r"));
    ValueProperty* min = RadialEmitter::StaticGetClass()->FindValueProperty("Angle Min");
    ValueProperty* max = RadialEmitter::StaticGetClass()->FindValueProperty("Angle Max");
    ASSERT_TRUE(min && max);
    // Set through the property because its text is in degrees, while the emitter's angles are in
    // radians.
    EXPECT_TRUE(min->SetValueString(e, "-180"));
    EXPECT_TRUE(max->SetValueString(e, "180"));
    EXPECT_EQ(max->GetValueString(e), "180.000");
    Burst(e, 4);
    // The velocities below are compared by list index, so the order in which particles join the
    // list matters here.
    e->m_AddOrder = 1;
    // Equal limits take the chance out of the speed; each velocity is then 10 times a unit vector.
    e->m_SpeedMin = e->m_SpeedMax = 10;
    Play();
    Frame(0.01f, 50, 50);
    std::vector<Particle*> ps = List();
    ASSERT_EQ(ps.size(), 4u);
    const f32 expected[4][2] = {{0, 10}, {-10, 0}, {0, -10}, {10, 0}};  // down, left, up, right
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(ps[size_t(i)]->m_VX, expected[i][0], 1e-3f) << i;
        EXPECT_NEAR(ps[size_t(i)]->m_VY, expected[i][1], 1e-3f) << i;
        EXPECT_NEAR(ps[size_t(i)]->m_X, 50, 1e-4f) << "no distance: all at the origin";
    }
}

TEST_F(ShapedEmitters, RadialRingScaleAndRotation) {
    auto* e = Make(new RadialEmitter("r"));
    Burst(e, 50);
    // Without the even spacing the directions are random, so the checks below test ranges for 50
    // particles and not single values.
    e->m_UniformBursts = false;
    e->m_DistMin = 10;
    e->m_DistMax = 20;
    e->m_EmitterScale = {2, 1};
    e->m_Position = {0, -5};
    Play();
    Frame(0.01f, 0, 0, kPi / 2);
    // "Position" (0, -5) turned by pi / 2 moves the origin to (5, 0).
    for (Particle* p : List()) {
        // Undoes the emitter step by step: the moved origin is taken off, then the stretch of 2
        // along x, which leaves a plain ring of radius 10 to 20. The stretch stays on the screen's
        // x axis although the emitter is turned by a quarter; if it turned along, y would have to
        // be divided instead.
        const f32 dx = (p->m_X - 5) / 2, dy = p->m_Y;
        const f32 d = std::sqrt(dx * dx + dy * dy);
        // The small margin covers rounding in the turn, the scale and the square root.
        EXPECT_GE(d, 10 - 1e-3f);
        EXPECT_LE(d, 20 + 1e-3f);
        // Angles from -pi/4 to pi/4, turned right: the particles fly right.
        EXPECT_GT(p->m_VX, 0);
    }
}

TEST_F(ShapedEmitters, RadialRateLinkAndBlocks) {
    auto* e = Make(new RadialEmitter("r"), 10);
    e->m_LinkRateToSize = true;
    ValueProperty* max = RadialEmitter::StaticGetClass()->FindValueProperty("Angle Max");
    // The default range is 90 degrees, from -45 to 45. Raising the upper limit to 135 makes it
    // 180, twice the span, so the linked rate goes from 10 to 20.
    max->SetValueString(e, "135");  // span from pi/2 to pi
    EXPECT_NEAR(e->m_EmitRate, 20, 1e-4f);
    e->SetDistMax(5);
    EXPECT_NEAR(e->m_EmitRate, 20, 1e-4f) << "both areas under the floor of 100";
    // Growing from the floor of 100 to 20 x 20 = 400 is a factor of 4, which takes the rate from
    // 20 to 80.
    e->SetDistMax(20);
    EXPECT_NEAR(e->m_EmitRate, 80, 1e-3f);
    // With a burst count set, a change of size leaves the rate alone even though the link is still
    // on.
    e->m_BurstParticles = 3;
    e->SetDistMax(40);
    EXPECT_NEAR(e->m_EmitRate, 80, 1e-3f) << "bursts keep the rate";

    RefPtr<RadialEmitter> r(new RadialEmitter("b"));
    EXPECT_EQ(r->m_EmitRate, 10.0f);
    r->m_UniformBursts = false;
    r->m_EmitterScale = {2, 3};
    // The first byte is the version. To make the oldest layout, the version byte is replaced, the
    // next 24 bytes are kept and bytes 25 to 33 are cut out: one byte for the uniform flag and
    // eight for the two floats of the scale.
    std::string block = VekTest::SaveBlock(r.Get());
    EXPECT_EQ(block[0], 3);
    // Version 1: no uniform flag and no scale.
    std::string v1 = std::string(1, '\x01') + block.substr(1, 24) + block.substr(34);
    RefPtr<RadialEmitter> fresh(new RadialEmitter("v1"));
    ASSERT_TRUE(VekTest::LoadBlock(fresh.Get(), v1));
    // Values the old block does not carry end up as true and (1, 1), not as those of the emitter
    // that was saved.
    EXPECT_TRUE(fresh->m_UniformBursts);
    EXPECT_EQ(fresh->m_EmitterScale, Point2D_f32(1, 1));
    std::string v4 = block;
    v4[0] = 4;
    // A version above the current 3 is refused. The same object must still accept a good block
    // afterwards, which the next lines check.
    EXPECT_FALSE(VekTest::LoadBlock(fresh.Get(), v4));
    ASSERT_TRUE(VekTest::LoadBlock(fresh.Get(), block));
    EXPECT_FALSE(fresh->m_UniformBursts);
    EXPECT_EQ(fresh->m_EmitterScale, Point2D_f32(2, 3));
}

// A square of side 10. The first corner is not repeated at the end, so the edge from (0, 10) back
// to (0, 0) exists only where an outline is treated as closed.
const std::vector<Point2D_f32> kSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};

TEST(PolygonShapes, OutlineSamplingAndLength) {
    Point2D_f32 min, max;
    f32 length = 0;
    // Closed, the outline is 4 x 10 = 40 long and includes the edge back to the first corner.
    MeasurePolygon(kSquare, IPolyProvider::kClosedOutline, min, max, length);
    EXPECT_EQ(length, 40);
    EXPECT_EQ(min, Point2D_f32(0, 0));
    EXPECT_EQ(max, Point2D_f32(10, 10));
    const Point2D_f32 corners[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    for (int i = 0; i < 4; ++i) {
        Point2D_f32 s;
        // The position is a share of the length: 0.25 x 40 = 10 along the outline is exactly the
        // second corner. These products are exact in binary, so the points can be compared without
        // a margin.
        ASSERT_TRUE(PolygonShapeEmitter::SampleOutline(kSquare, length, 0.25f * f32(i), s));
        EXPECT_EQ(s, corners[i]) << i;
    }
    MeasurePolygon(kSquare, IPolyProvider::kOpenOutline, min, max, length);
    EXPECT_EQ(length, 30) << "the closing edge is not part of an open outline";
    // A step of 1/64 is exact in binary, so the loop really reaches 1. There the sample lies 30
    // along the outline, at (0, 10), which is an end of the closing edge and not on it; hence the
    // strict comparisons with 0 and 10.
    for (f32 u = 0; u <= 1.0f; u += 1.0f / 64) {
        Point2D_f32 s;
        ASSERT_TRUE(PolygonShapeEmitter::SampleOutline(kSquare, length, u, s));
        EXPECT_FALSE(s.m_X == 0 && s.m_Y > 0 && s.m_Y < 10) << "on the closing edge at " << u;
    }
    // No corners is valid input and gives (-1, -1) for both bounds.
    MeasurePolygon({}, 0, min, max, length);
    EXPECT_EQ(min, Point2D_f32(-1, -1));
    EXPECT_EQ(max, Point2D_f32(-1, -1));
    EXPECT_EQ(Point2D_s32(3, 4).Length(), 5.0f);
    // Close to the largest case whose sum of squares fits a signed 32-bit integer: 2 x 32767 x
    // 32767 = 2147352578, below 2147483647. With 32768 the sum would no longer fit. The expected
    // value passes through f32 before the root, as rounding there is part of the result.
    EXPECT_FLOAT_EQ(Point2D_s32(-32767, 32767).Length(), f32(std::sqrt(f64(f32(2 * 32767 * 32767)))));
}

TEST(PolygonShapes, InsideTestOnTruncatedCorners) {
    struct Case {
        const char* m_What;
        std::vector<Point2D_f32> m_Corners;
        f32 m_X, m_Y;
        bool m_Inside;
    };
    // The left side is at 0.9, so a point at x = 0.5 is outside by the exact numbers, but inside
    // once 0.9 is cut to 0.
    const std::vector<Point2D_f32> nearZero = {{0.9f, 0}, {10, 0}, {10, 10}, {0.9f, 10}};
    const Case cases[] = {
        {"centre", kSquare, 5, 5, true},
        {"outside", kSquare, 15, 5, false},
        {"corners at 0.9 count as 0", nearZero, 0.5f, 5, true},
        {"at the height of the lower ends", {{0, 0}, {10, 5}, {0, 10}}, 2, 5, true},
        {"fewer than 3 corners hold everything", {{0, 0}, {1, 1}}, 500, -500, true},
        {"triangle, outside the slope", {{0, 0}, {10, 0}, {0, 10}}, 8, 8, false},
    };
    // The point at the lower ends has the same height as the corner (10, 5), where two edges meet.
    // A test that counts crossings must count that corner once; twice or not at all would put the
    // point outside. The last triangle point lies within the bounds but beyond the slope, as 8 + 8
    // is more than 10.
    for (const Case& c : cases)
        EXPECT_EQ(PolygonShapeEmitter::IsPointInPolygon(c.m_X, c.m_Y, c.m_Corners), c.m_Inside) << c.m_What;
}

// An instance that offers a 20 x 10 box as its polygon.
class BoxProvider : public EffectInstanceBase, public IPolyProvider {
public:
    // GetClass below reports the plain instance class, so this override is the one place where the
    // polygon interface becomes visible. The cast has to be done here, with the full type known:
    // IPolyProvider is a second base, and its address differs from that of the object.
    void* CastTo(const Class* target) override {
        if (target == IPolyProvider::StaticGetClass()) return static_cast<IPolyProvider*>(this);
        return EffectInstanceBase::CastTo(target);
    }
    Class* GetClass() const override { return EffectInstanceBase::StaticGetClass(); }
    // The getters return references to members, which are valid only as long as the provider
    // itself.
    const std::vector<Point2D_f32>& GetPolyPoints() override { return m_Points; }
    const f32& GetPolyLength() override { return m_Length; }
    const Point2D_f32& GetPolyMin() override { return m_Min; }
    const Point2D_f32& GetPolyMax() override { return m_Max; }
    const u32& GetPolyMode() override { return m_Mode; }
    std::vector<Point2D_f32> m_Points = {{100, 100}, {120, 100}, {120, 110}, {100, 110}};
    // Written by hand and not measured, so it has to follow the points: 2 x (20 + 10) = 60. The
    // same goes for the bounds.
    f32 m_Length = 60;
    Point2D_f32 m_Min{100, 100}, m_Max{120, 110};
    u32 m_Mode = 0;
};

TEST_F(ShapedEmitters, PolygonInsideOwnOrProvided) {
    auto* e = Make(new PolygonShapeEmitter("p"), 100);
    e->SetPolygon(kSquare);
    Play();
    // Placed at x = 1000, the emitter's own square must appear shifted to 1000 to 1010, with y
    // still from 0 to 10.
    Frame(0.5f, 1000, 0);
    ASSERT_FALSE(List().empty());
    for (Particle* p : List()) {
        EXPECT_GE(p->m_X, 1000);
        EXPECT_LE(p->m_X, 1010);
        EXPECT_GE(p->m_Y, 0);
        EXPECT_LE(p->m_Y, 10);
    }

    // Expecting a provider, with the rate link: twice the box, twice the rate.
    e->m_ExpectProvider = true;
    e->m_LinkRateToSize = true;
    BoxProvider provider;
    provider.SetEffect(m_Effect.Get());
    // One second at a rate of 100. The box covers 20 x 10 = 200 against the square's 10 x 10 =
    // 100, which doubles the tries to about 200.
    provider.StepElements(1.0f, 0, 0, 0, 0, 1, false);
    const u32 made = provider.GetParticleCount();
    EXPECT_GT(made, 150u) << "about 200 tries inside a box that is the polygon";
    // The doubled rate holds for this instance's step only. Were it stored in the shared emitter,
    // each further step would double it again.
    EXPECT_EQ(e->m_EmitRate, 100.0f);
    for (Particle* p = provider.GetEmitterRecord(0)->m_First; p; p = p->m_Next) {
        EXPECT_GE(p->m_X, 100);
        EXPECT_LE(p->m_X, 120);
    }
    provider.SetEffect(nullptr);

    // A loaded polygon without corners puts everything at (-1, -1).
    RefPtr<PolygonShapeEmitter> empty(new PolygonShapeEmitter("e"));
    ASSERT_TRUE(VekTest::LoadBlock(empty.Get(), VekTest::SaveBlock(empty.Get())));
    EXPECT_EQ(empty->m_BoundsMin, Point2D_f32(-1, -1));
    std::string block = VekTest::SaveBlock(e);
    RefPtr<PolygonShapeEmitter> back(new PolygonShapeEmitter("b"));
    ASSERT_TRUE(VekTest::LoadBlock(back.Get(), block));
    // The bounds and length belong to the corners, so a loaded emitter must have both: four
    // corners and 40 around them.
    EXPECT_EQ(back->m_Polygon, kSquare);
    EXPECT_EQ(back->m_OutlineLength, 40.0f);
    EXPECT_TRUE(back->m_ExpectProvider);
    // A version byte of 2 is newer than the emitter knows and is refused.
    block[0] = 2;
    EXPECT_FALSE(VekTest::LoadBlock(back.Get(), block));
    std::string huge = VekTest::SaveBlock(e);
    // Overwrites the corner count, which follows the first 1 + 16 + 1 + 4 = 22 bytes. The new
    // count is 268435456; at eight bytes a corner that would be 2 GiB, so the load has to fail on
    // the count and not try to read them.
    huge.replace(1 + 16 + 1 + 4, 4, VekTest::Word(0x10000000));
    EXPECT_FALSE(VekTest::LoadBlock(back.Get(), huge)) << "corner count beyond the file";
}

class MaskedEmitters : public ShapedEmitters {
protected:
    // A 4 x 4 mask texture of the pixels, sprite 1 covering it.
    Texture* MaskTexture(const std::vector<u32>& pixels, const char* path = "fx\\mask.png") {
        AddFile(path, VekTest::Png(4, 4, pixels));
        Texture* t = TextureManager::Get()->GetResource(path, false);
        // A fresh texture has one sprite, number 0. The check keeps a second call with the same
        // path from adding sprite 1 twice.
        if (t->GetSpriteCount() == 1) t->AddSprite(0, 0, 4, 4, 2, 2);
        return t;
    }
    MaskedRectEmitter* MakeMasked(u32 pixel) {
        auto* e = Make(new MaskedRectEmitter("m"));
        Burst(e, 200);
        e->SetMaskSprite(1);
        // Each mask gets a path of its own. With a shared one the texture manager could return the
        // texture loaded earlier, with the pixels of the previous case.
        const std::string path = "fx\\mask" + std::to_string(m_Masks++) + ".png";
        e->SetMaskTexture(MaskTexture(std::vector<u32>(16, pixel), path.c_str()));
        return e;
    }
    int m_Masks = 0;
    u32 Emitted() {
        // Starts the current effect on the instance anew, so the result counts the particles of
        // one burst.
        Play();
        Frame(0.01f);
        return u32(List().size());
    }
};

TEST_F(MaskedEmitters, MaskValuesDecide) {
    MakeMasked(0xFF000000u);
    EXPECT_EQ(Emitted(), 200u) << "255 keeps every candidate";
    MakeMasked(0x00000000u);
    EXPECT_EQ(Emitted(), 0u);
    // An alpha of 1 is the smallest value above nothing, and still no candidate passes.
    MakeMasked(0x01000000u);
    EXPECT_EQ(Emitted(), 0u) << "1 keeps none either";
    // 128 of 255 keeps about half of the 200 candidates. The spread around 100 is about 7, so the
    // limits of 60 and 140 are more than five times that away and chance hardly ever breaks them.
    MaskedRectEmitter* e = MakeMasked(0x80000000u);
    EXPECT_EQ(e->GetMask()[0], 128);
    const u32 half = Emitted();
    EXPECT_GT(half, 60u);
    EXPECT_LT(half, 140u);
}

TEST_F(MaskedEmitters, ChannelsMultiplyAndTheLastCell) {
    MaskedRectEmitter* e = MakeMasked(0xC864140Au);  // a 200, r 100, g 20, b 10
    // Each setter rebuilds the mask at once, so GetMask can be read directly after it.
    e->SetMaskMultiply(2);
    EXPECT_EQ(e->GetMask()[0], 255) << "200 x 2 stays at 255";
    // The factor of 2 still applies: red 100 becomes 200.
    e->SetMaskChannel(MaskedRectEmitter::kChannelRed);
    EXPECT_EQ(e->GetMask()[0], 200);
    e->SetMaskMultiply(1);
    e->SetMaskTexture(MaskTexture(std::vector<u32>(16, 0xFF0A141Fu), "fx\\mean.png"));  // r 10, g 20, b 31
    e->SetMaskChannel(MaskedRectEmitter::kChannelMean);
    EXPECT_EQ(e->GetMask()[0], 20) << "61 / 3 truncated";
    e->SetMaskMultiply(-1);
    EXPECT_EQ(e->GetMask()[0], 0) << "a negative product stays a byte";
    // A position of exactly 1 would give 1.0 x 4 = 4, one past the end, so it is held at the last
    // cell, 3. 0.99 gives 3.96, cut to 3.
    EXPECT_EQ(MaskedRectEmitter::MaskCell(4, 1.0f), 3u);
    EXPECT_EQ(MaskedRectEmitter::MaskCell(4, 0.99f), 3u);
    EXPECT_EQ(MaskedRectEmitter::MaskCell(4, 0.0f), 0u);
}

TEST_F(MaskedEmitters, SavesItsChannelAndRebuildsOnLoad) {
    // Only green is set and alpha is 0, so a mask read from the wrong channel shows up as 0 in
    // place of 255.
    MaskedRectEmitter* e = MakeMasked(0x0000FF00u);
    e->SetMaskChannel(MaskedRectEmitter::kChannelGreen);
    EXPECT_EQ(e->GetMask()[0], 255);
    std::string block = VekTest::SaveBlock(e);
    RefPtr<MaskedRectEmitter> back(new MaskedRectEmitter("b"));
    ASSERT_TRUE(VekTest::LoadBlock(back.Get(), block));
    EXPECT_EQ(back->GetMaskChannel(), MaskedRectEmitter::kChannelGreen);
    EXPECT_EQ(back->GetMaskTexture(), e->GetMaskTexture());
    ASSERT_EQ(back->GetMask().size(), 16u);
    EXPECT_EQ(back->GetMask()[0], 255);
    // A block of the first version has no channel: alpha.
    std::string v1 = block.substr(0, block.size() - 1);
    const std::string path = e->GetMaskTexture()->GetName();
    // The version byte of the mask part is found by counting back from the end, once the channel
    // byte has been cut off. The tail is 14 bytes plus the texture name: for a name of 12
    // characters the version sits 26 bytes before the end. The assert below stops the test if the
    // layout has moved.
    const size_t at = v1.size() - (1 + 4 + 1 + 4 + path.size() + 4);
    ASSERT_EQ(v1[at], 2);
    v1[at] = 1;
    ASSERT_TRUE(VekTest::LoadBlock(back.Get(), v1));
    EXPECT_EQ(back->GetMaskChannel(), MaskedRectEmitter::kChannelAlpha);
    EXPECT_EQ(back->GetMask()[0], 0);
}

TEST_F(MaskedEmitters, BadSpritesAndUnreadableTextures) {
    LogCapture log;
    MaskedRectEmitter* e = MakeMasked(0xFF000000u);
    // The texture has sprites 0 and 1 only. A bad number must empty the old mask, not leave it in
    // use.
    e->SetMaskSprite(7);
    EXPECT_TRUE(log.Contains("MaskedRectEmitter::UpdateMask() -> Can't extract mask - invalid sprite id "
                             "(multisprite or out of range)"));
    EXPECT_TRUE(e->GetMask().empty());
    e->SetMaskSprite(1);
    EXPECT_FALSE(e->GetMask().empty());
    // Extraction has to lock the texture. The multiplier is set merely to start it again, and
    // locks work again right after, so the frames below are not affected.
    Device()->Recording().m_FailLocks = true;
    e->SetMaskMultiply(1);
    Device()->Recording().m_FailLocks = false;
    EXPECT_TRUE(log.Contains("Failed to extract mask from texture..."));
    EXPECT_TRUE(e->GetMask().empty());
    // Without a mask the whole rectangle emits: Rect Size is the full extent.
    e->m_RectSize = {100, 50};
    EXPECT_EQ(Emitted(), 200u);
    for (Particle* p : List()) {
        EXPECT_LE(std::fabs(p->m_X), 50);
        EXPECT_LE(std::fabs(p->m_Y), 25);
    }
}

class SpawningEmitters : public ShapedEmitters {
protected:
    // A source emitter with one particle per burst, then the spawner.
    PartPartEmitter* MakePair(f32 angleDegrees) {
        // Make builds a new effect with the source as element 0; the spawner is inserted after it
        // and becomes element 1. List(1) and the emitter id of 0 depend on this order.
        auto* source = Make(new RectEmitter("source"));
        source->m_RectSize = {0, 0};
        Burst(source, 1);
        source->m_RotationMode = 1;
        // Both keys have equal limits and the same angle, so the source particle keeps one
        // rotation, in radians, for its whole life.
        source->m_SpinCurve = {{0, angleDegrees * kPi / 180, angleDegrees * kPi / 180},
                               {1, angleDegrees * kPi / 180, angleDegrees * kPi / 180}};
        m_Spawner = new PartPartEmitter("spawn");
        m_Spawner->m_EmitRate = 1000;
        m_Spawner->m_BurstParticles = 1;
        m_Spawner->m_EmitEnd = 1000;
        m_Spawner->m_LifeMin = m_Spawner->m_LifeMax = 100;
        // Angle 0 is straight up, so all turning in the results comes from the source particle.
        m_Spawner->m_AngleMin = m_Spawner->m_AngleMax = 0;
        m_Spawner->m_SpeedMin = m_Spawner->m_SpeedMax = 10;
        m_Spawner->m_EmitterId = 0;
        m_Effect->InsertObject(m_Spawner, 0, 1);
        return m_Spawner;
    }
    // Owned by the effect and not by the fixture; the next MakePair puts another spawner here.
    PartPartEmitter* m_Spawner = nullptr;
};

TEST_F(SpawningEmitters, AimedByTheSourcesRotation) {
    struct Case {
        f32 m_Degrees;
        Point2D_f32 m_Offset;
        Point2D_f32 m_Velocity, m_Position;
    };
    // The source's rotation turns the upward aim: 90 degrees makes it point right, (10, 0). The
    // offset turns with it: its y runs forward along the aim, so (0, 10) lands at (0, -10)
    // unturned and at (10, 0) turned by 90, while its x runs sideways.
    const Case cases[] = {
        {90, {0, 0}, {10, 0}, {0, 0}},
        {0, {0, 10}, {0, -10}, {0, -10}},
        {90, {0, 10}, {10, 0}, {10, 0}},
        {0, {5, 0}, {0, -10}, {5, 0}},
    };
    for (const Case& c : cases) {
        PartPartEmitter* s = MakePair(c.m_Degrees);
        s->m_Offset = c.m_Offset;
        Play();
        Frame(0.01f, 0, 0);
        std::vector<Particle*> spawned = List(1);
        // One frame is enough: the source is stepped first, so the spawner already finds the
        // particle born in the same frame.
        ASSERT_EQ(spawned.size(), 1u) << c.m_Degrees;
        EXPECT_NEAR(spawned[0]->m_VX, c.m_Velocity.m_X, 1e-4f) << c.m_Degrees;
        EXPECT_NEAR(spawned[0]->m_VY, c.m_Velocity.m_Y, 1e-4f) << c.m_Degrees;
        // At speed 10 a move over 0.01 s would be 0.1, far beyond the margin, so this also checks
        // that a new particle is not moved in its first frame.
        EXPECT_NEAR(spawned[0]->m_X, c.m_Position.m_X, 1e-4f) << c.m_Degrees;
        EXPECT_NEAR(spawned[0]->m_Y, c.m_Position.m_Y, 1e-4f) << c.m_Degrees;
    }
}

TEST_F(SpawningEmitters, LifeWindowAndSourcesThatCannotBe) {
    PartPartEmitter* s = MakePair(0);
    s->m_LifeStart = 0.5f;
    // Without bursts the spawner emits steadily: 8 a second is one for each frame of 0.125 s.
    s->m_BurstParticles = 0;
    s->m_EmitRate = 8;
    auto* source = VekCast<RectEmitter>(m_Effect->Elements()[0]);
    source->m_LifeMin = source->m_LifeMax = 1;
    Play();
    Frame(0.125f);
    // With the frame before, this makes 4 x 0.125 = 0.5 s of the source's one second of life. The
    // two frames further down bring it to 0.75 s, inside the window.
    for (int i = 0; i < 3; ++i) Frame(0.125f);
    EXPECT_TRUE(List(1).empty()) << "the source is in the first half of its life";
    for (int i = 0; i < 2; ++i) Frame(0.125f);
    EXPECT_FALSE(List(1).empty());

    struct Case {
        const char* m_What;
        u32 m_Id;
    };
    // With the probe added the elements are 0 to 2: the spawner is 1, the probe 2, and 3 is the
    // first number past the end. The last id would be -1 if read as signed, and so would slip
    // through a signed comparison with the count.
    for (const Case& c : {Case{"itself", 1}, Case{"another kind of element", 2}, Case{"beyond the elements", 3},
                          Case{"far beyond", 0xFFFFFFFFu}}) {
        PartPartEmitter* p = MakePair(0);
        m_Effect->InsertObject(new VekTest::ProbeElement, 0, 1);
        p->m_EmitterId = c.m_Id;
        Play();
        for (int i = 0; i < 3; ++i) Frame(0.125f);
        EXPECT_TRUE(List(1).empty()) << c.m_What;
    }
}

}  // namespace
