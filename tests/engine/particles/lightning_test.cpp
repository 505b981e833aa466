// The lightning bolt: presets, the ribbon and its outline, reveal and
// fade-out, kinks, and a particle effect spraying along the bolt.

#include "engine/graphics/frame.h"
#include "engine/particles/lightning_fx.h"
#include "engine/particles/polygon_shape_emitter.h"
#include "tests/engine/particles/particle_fixture.h"
#include "tests/support/test_support.h"

#include <cmath>

namespace {

using namespace Vek;
using VekTest::LogCapture;

// The shared preset has its random parts switched off, so vertex positions can be compared with
// exact numbers. Presets sit in a static table looked up by name, so a test that changes m_Preset
// registers it again before making its bolt.
class Lightning : public VekTest::ParticleGraphics {
protected:
    void SetUp() override {
        VekTest::ParticleGraphics::SetUp();
        m_Preset.m_WidthNoiseAmount = 0;
        m_Preset.m_WobbleAmplitude = 0;
        m_Preset.m_KinkCount = 0;
        m_Preset.m_InitialReveal = 1;
        m_Preset.m_BuildOutline = 1;
        m_Preset.m_Texture = SpriteTexture();
        VekLightningFX::AddPreset(m_Preset, "test");
    }
    void TearDown() override {
        // The preset table outlives a test. MissingPresetsAndRemovalWhenFaded counts on it
        // becoming empty, so the names used here have to go after each test.
        for (const char* name : {"test", "default", "other", "sparks"}) VekLightningFX::ErasePreset(name);
        m_Preset.m_Texture = nullptr;
        VekTest::ParticleGraphics::TearDown();
    }
    // A straight bolt from (0, 100) to (200, 100) (middle half way).
    RefPtr<VekLightningFX> Bolt(const char* preset = "test") {
        return RefPtr<VekLightningFX>(new VekLightningFX("bolt", preset, 0, 100, 100, 100, 200, 100));
    }
    // Renders one frame and reads its vertices while the frame is still open. Render also rebuilds
    // m_Outline, so tests call this before they look at the outline or let particles spray along
    // it.
    std::vector<BasicVertex> Draw(VekLightningFX* bolt) {
        BeginFrame();
        bolt->Render(0);
        std::vector<BasicVertex> v = DrawnVertices();
        Graphics::EndRendering();
        return v;
    }
    // Takes the two edge vertices of one cross-section: (0, 85) and (0, 115) are 30 apart and give
    // 15.
    static f32 HalfWidth(const BasicVertex& c, const BasicVertex& d) {
        return std::sqrt((c.m_X - d.m_X) * (c.m_X - d.m_X) + (c.m_Y - d.m_Y) * (c.m_Y - d.m_Y)) / 2;
    }
    LightningPreset m_Preset;
};

TEST_F(Lightning, RibbonOfSegmentsAndItsOutline) {
    RefPtr<VekLightningFX> bolt = Bolt();
    std::vector<BasicVertex> v = Draw(bolt.Get());
    ASSERT_EQ(v.size(), 8u * 4);
    // Eight segments have nine cross-sections with a corner on each side, 9 x 2 = 18. Corners 0 to
    // 8 run from the end to the start, 9 to 17 back to the end.
    ASSERT_EQ(bolt->m_Outline.size(), 18u);
    // Corners 8 and 9: the start's two edge vertices (A and B of the first quad).
    EXPECT_FLOAT_EQ(bolt->m_Outline[8].m_X, v[1].m_X);
    EXPECT_FLOAT_EQ(bolt->m_Outline[8].m_Y, v[1].m_Y);
    EXPECT_FLOAT_EQ(bolt->m_Outline[9].m_Y, v[0].m_Y);
    EXPECT_FLOAT_EQ((v[0].m_Y + v[1].m_Y) / 2, 100) << "the ribbon starts at the start point";
    EXPECT_FLOAT_EQ((v[0].m_X + v[1].m_X) / 2, 0);
    // In each quad vertices 0 and 1 form the edge nearer the start, 2 and 3 the edge nearer the
    // end.
    const BasicVertex* last = &v[7 * 4];
    EXPECT_NEAR((last[2].m_X + last[3].m_X) / 2, 200, 1e-3f) << "and ends at the end point";
    // The outline runs from the end along one side and back along the other.
    EXPECT_NEAR(bolt->m_Outline[0].m_X, 200, 1e-3f);
    EXPECT_NEAR(bolt->m_Outline[17].m_X, 200, 1e-3f);
    // Each segment is 200 / 8 = 25 long, so corner 4 lies four segments before the end, at x =
    // 100.
    EXPECT_FLOAT_EQ(bolt->m_Outline[4].m_X, last[2].m_X - 4 * 25);

    // Tapered ends: half the width and at most a quarter of the alpha.
    EXPECT_NEAR(HalfWidth(v[0], v[1]), 15, 1e-3f);
    EXPECT_NEAR(HalfWidth(last[2], last[3]), 15, 1e-3f);
    EXPECT_NEAR(HalfWidth(v[4 * 4 + 2], v[4 * 4 + 3]), 30, 1e-3f) << "the middle (t = 5/8)";
    // A quarter of 255 is 63 in whole numbers; the extra 1 leaves room for rounding.
    EXPECT_LE(v[0].m_Color >> 24, 255u / 4 + 1);
    EXPECT_LE(last[2].m_Color >> 24, 255u / 4 + 1);
    EXPECT_EQ(v[3 * 4 + 2].m_Color >> 24, 255u);
}

TEST_F(Lightning, RevealFromTheEndAndFadeFromTheMiddle) {
    m_Preset.m_InitialReveal = 0.5f;
    VekLightningFX::AddPreset(m_Preset, "test");
    RefPtr<VekLightningFX> bolt = Bolt();
    std::vector<BasicVertex> v = Draw(bolt.Get());
    ASSERT_EQ(v.size(), 32u);
    // The far end of quad i sits at t = (i + 1) / 8, V = 1 - t.
    for (int i = 0; i < 8; ++i) {
        // Quad 3 ends at V = 0.5 and is just shown, quad 2 at V = 0.625 is still hidden. Eighths
        // are exact in binary, so the comparison at the border is reliable.
        const bool shown = 1.0f - f32(i + 1) / 8 <= 0.5f;
        EXPECT_EQ((v[size_t(i) * 4 + 2].m_Color >> 24) > 0, shown) << i;
    }
    // This one step has to bring the reveal from 0.5 up to 1.
    bolt->Update(1.0f / 7);
    EXPECT_FLOAT_EQ(bolt->m_Reveal, 1);
    v = Draw(bolt.Get());
    EXPECT_GT(v[2].m_Color >> 24, 0u) << "the whole bolt after 1/7 s";

    // Fade-out 0.5: the middle half is blank, the rest at half alpha and width.
    bolt->m_FadeOut = 0.5f;
    v = Draw(bolt.Get());
    // Quads 2, 3 and 4 end at V = 0.625, 0.5 and 0.375 and are blank; 0, 1, 5 and 6 keep 255 x 0.5
    // = 127.5, cut to 127. Quad 7 is left out because it ends in the taper.
    for (int i = 0; i < 7; ++i) {
        const f32 V = 1.0f - f32(i + 1) / 8;
        const u32 a = v[size_t(i) * 4 + 2].m_Color >> 24;
        if (std::fabs(V - 0.5f) < 0.25f) {
            EXPECT_EQ(a, 0u) << i;
        } else if (V >= 0.1f && V <= 0.9f) {
            EXPECT_EQ(a, 127u) << i;
        }
    }
    EXPECT_NEAR(HalfWidth(v[1 * 4 + 2], v[1 * 4 + 3]), 15, 1e-3f);
    bolt->m_FadeOut = 1;
    // A full fade submits no vertices at all, while a partial one keeps the quads and sets their
    // alpha to 0.
    EXPECT_TRUE(Draw(bolt.Get()).empty()) << "fully faded";
}

TEST_F(Lightning, KinksJitterAndSitBetweenTheEnds) {
    m_Preset.m_KinkCount = 5;
    m_Preset.m_JitterChance = 99;
    // With an interval of 0 even a short update is due for a jitter.
    m_Preset.m_JitterIntervalMin = m_Preset.m_JitterIntervalMax = 0;
    VekLightningFX::AddPreset(m_Preset, "test");
    RefPtr<VekLightningFX> bolt = Bolt();
    ASSERT_EQ(bolt->m_Kinks.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        // Five kinks split the bolt into six equal parts, so kink i sits at t = (i + 1) / 6, from
        // 1/6 to 5/6.
        Point2D_f32 k = bolt->KinkAt(f32(i + 1) / 6);
        EXPECT_NEAR(k.m_X, bolt->m_Kinks[i].m_X, 1e-3f) << i;
        EXPECT_NEAR(k.m_Y, bolt->m_Kinks[i].m_Y, 1e-3f) << i;
        EXPECT_LE(std::fabs(bolt->m_Kinks[i].m_X), 15);
    }
    // The offset is zero at both ends, which keeps the ribbon attached to its start and end points
    // however the kinks fall.
    EXPECT_EQ(bolt->KinkAt(0), Point2D_f32());
    EXPECT_EQ(bolt->KinkAt(1), Point2D_f32());
    std::vector<BasicVertex> v = Draw(bolt.Get());
    EXPECT_FLOAT_EQ((v[0].m_Y + v[1].m_Y) / 2, 100);
    EXPECT_NEAR((v[31].m_X + v[30].m_X) / 2, 200, 1e-3f);
    EXPECT_NEAR((v[31].m_Y + v[30].m_Y) / 2, 100, 1e-3f);

    // A copy, since Update changes the kinks in place.
    const std::vector<Point2D_f32> before = bolt->m_Kinks;
    bolt->Update(0.01f);
    for (size_t i = 0; i < 5; ++i) EXPECT_NE(bolt->m_Kinks[i], before[i]) << "a chance of 99 redraws each kink";
}

TEST_F(Lightning, MissingPresetsAndRemovalWhenFaded) {
    LogCapture log;
    // "test" stays registered, so the table is not empty and the bolt below does not register
    // "default" by itself. Both lookups fail and both messages appear.
    VekLightningFX::ErasePreset("default");
    RefPtr<VekLightningFX> fallback = Bolt("nope");
    EXPECT_TRUE(log.Contains("VekLightningFX preset nope not found, reverting to defaults"));
    EXPECT_TRUE(log.Contains("VekLightningFX preset default not found, will remove on the first update"));
    EXPECT_EQ(fallback->m_Preset, nullptr);
    EXPECT_TRUE(Draw(fallback.Get()).empty());

    RefPtr<AppObject> scene(new AppObject("scene"));
    scene->SetGroupCount(1);
    auto* group = new StdListDynGroup<AppObject>();
    scene->SetGroup(0, group);
    // The weak pointer does not keep the bolt alive, so it turns null once the scene lets go of
    // it.
    WeakPtr<VekLightningFX> lost(new VekLightningFX("lost", "nope"));
    scene->InsertObject(lost.Get(), 0, 1);
    scene->Update(0.01f);
    EXPECT_EQ(lost.Get(), nullptr) << "a bolt without a preset ends itself at its first update";

    // The first bolt made while the table is empty registers "default".
    VekLightningFX::ErasePreset("test");
    ASSERT_EQ(VekLightningFX::GetPresetCount(), 0u);
    RefPtr<VekLightningFX> first = Bolt("default");
    EXPECT_NE(VekLightningFX::FindPreset("default"), nullptr);
    EXPECT_EQ(first->m_Particles, nullptr) << "no effect path, no particle instance";

    // Life 0.2, then a fade of 0.4 s, then removal.
    m_Preset.m_Life = 0.2f;
    m_Preset.m_RemoveWhenFaded = 1;
    VekLightningFX::AddPreset(m_Preset, "test");
    WeakPtr<VekLightningFX> brief(new VekLightningFX("brief", "test"));
    scene->InsertObject(brief.Get(), 0, 1);
    // Two steps reach 0.25 s, past the life of 0.2 but before the end of the fade at 0.2 + 0.4 =
    // 0.6, so the bolt must still exist.
    for (int i = 0; i < 2; ++i) scene->Update(0.125f);
    ASSERT_TRUE(brief.Get());
    EXPECT_GE(brief->m_FadeOut, 0.0f);
    // Four more steps reach 0.75 s. The pointer is tested each time because the bolt may vanish
    // before the last one.
    for (int i = 0; i < 4 && brief.Get(); ++i) scene->Update(0.125f);
    EXPECT_EQ(brief.Get(), nullptr);
    // The scene gives up the group before the test deletes it; the other order would leave the
    // scene with a dangling pointer.
    scene->SetGroupCount(0);
    delete group;
}

TEST_F(Lightning, ParticlesAlongTheBoltsOutline) {
    RefPtr<ParticleEffect> sparks = VekTest::MakeEffect(100);
    auto* e = new PolygonShapeEmitter("along");
    // The emitter takes its polygon from the instance that plays it, here the one inside the bolt,
    // and not from points of its own.
    e->m_ExpectProvider = true;
    e->m_EmitType = IPolyProvider::kClosedOutline;
    e->m_EmitRate = 100;
    e->m_EmitEnd = 1000;
    // A life of 10 s outlasts the 0.4 s played, so no particle dies before the checks.
    e->m_LifeMin = e->m_LifeMax = 10;
    sparks->InsertObject(e, 0, 1);
    // The effect must be reachable under its path before the bolt is made, as the test expects
    // m_Particles right after construction.
    AddEffectFile("fx\\sparks.vek", sparks.Get());
    m_Preset.m_EffectPath = "fx\\sparks.vek";
    VekLightningFX::AddPreset(m_Preset, "sparks");
    RefPtr<VekLightningFX> bolt = Bolt("sparks");
    ASSERT_NE(bolt->m_Particles, nullptr);
    EXPECT_NE(VekCast<IPolyProvider>(static_cast<EffectInstanceBase*>(bolt->m_Particles.get())), nullptr);
    Draw(bolt.Get());  // builds the outline
    for (int i = 0; i < 4; ++i) {
        bolt->Update(0.1f);
        Draw(bolt.Get());
    }
    // The closed outline holds both long sides, 200 each, plus the two short ends, so it is longer
    // than 400.
    EXPECT_GT(bolt->m_OutlineLength, 400.0f);
    EXPECT_NEAR(bolt->m_OutlineMin.m_X, 0, 1e-3f);
    EXPECT_NEAR(bolt->m_OutlineMax.m_X, 200, 1e-3f);
    EmitterInstanceData* r = bolt->m_Particles->GetEmitterRecord(0);
    ASSERT_NE(r, nullptr);
    ASSERT_GT(r->Count(), 10u);
    for (Particle* p = r->m_First; p; p = p->m_Next) {
        EXPECT_GE(p->m_X, -1e-3f);
        EXPECT_LE(p->m_X, 200 + 1e-3f);
        // The ribbon's full half width is 30, so its edges lie between y = 70 and y = 130.
        EXPECT_NEAR(p->m_Y, 100, 30 + 1e-3f) << "on the ribbon's edges";
    }
}

}  // namespace
