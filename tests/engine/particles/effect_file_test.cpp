// Effect files: the object-file blocks of the effect, its emitter, movers
// and affectors, loading through the manager, and damaged files.

#include "engine/core/object/property.h"
#include "engine/particles/effect_inst_element.h"
#include "engine/particles/emitter_mover.h"
#include "tests/engine/particles/particle_fixture.h"
#include "tests/support/test_support.h"

namespace {

using namespace Vek;
using VekTest::LogCapture;

// Writes effects to object-file bytes, registers them under a path and loads them through the
// effect manager, then compares fields, log lines and the bytes of a second save. RichEffect
// supplies an effect with many unusual values, so a field lost on the way shows up. Other tests
// change chosen bytes of a good block or file to see which versions are accepted and what a
// damaged one leaves behind. The manager returns the same effect for a path it has already loaded,
// so each new set of bytes needs a path of its own.
class EffectFiles : public VekTest::ParticleGraphics {
protected:
    // An effect with a rectangular emitter that sets every field away from
    // its default, one mover and a second, default emitter.
    RefPtr<ParticleEffect> RichEffect() {
        RefPtr<ParticleEffect> e = VekTest::MakeEffect(2.5f, 3, 0.25f);
        e->m_SpeedMultiplier = 1.5f;
        e->m_RotationOffset = 0.125f;
        auto* r = new RectEmitter("sparks");
        r->m_Speed = {3, -4};
        r->m_SpeedVariation = {1, 2};
        r->m_RectSize = {10, 20};
        r->m_BlendMode = 3;
        r->m_ZOffset = 0.5f;
        r->m_LifeMin = 0.5f;
        r->m_LifeMax = 1.5f;
        r->m_EmitStart = 0.1f;
        r->m_EmitEnd = 2.0f;
        r->m_SpriteFrameTime = 0.05f;
        r->m_SpriteMode = 1;
        r->m_RotationMode = 4;
        r->m_ColorMode = 2;
        r->m_AddOrder = 1;
        r->m_SpriteMin = 2;
        r->m_SpriteMax = 3;
        r->m_Gravity = {0, 98};
        r->m_PartStretch = {1.5f, 0.5f};
        r->m_SpeedStretch = {0.001f, 0};
        r->m_EmitRate = 12;
        r->m_BurstParticles = 0;
        r->m_EmitRateNoise = 2;
        r->m_EmitNoiseSpeed = 3;
        r->m_EmitFadeIn = 0.25f;
        r->m_EnableRender = false;
        r->m_Position = {7, -7};
        r->m_DetailInfluence = 0.5f;
        r->m_LinkRateToSize = true;
        // A key holds its time, then the minimum and the maximum: the middle one means 3 to 4 at
        // time 0.5.
        r->m_SizeCurve = {{0, 1, 2}, {0.5f, 3, 4}, {1, 0, 0}};
        r->m_AlphaCurve = {{0, 0, 255}, {1, 128, 128}};
        ColorCurveKey k0, k1;
        k1.m_T = 1;
        k1.m_RedMin = 10;
        k1.m_BlueMax = 20;
        r->m_ColorCurve = {k0, k1};
        r->SetTexture(SpriteTexture(4));
        auto* mover = new EmAutoMover("circle");
        mover->m_HarmonicRadius = {5, 5};
        mover->m_EndTime = 2;
        r->InsertObject(mover, ParticleEmitter::kMoversGroup, 1);
        e->InsertObject(r, ParticleEffect::kElementsGroup, 1);
        // Added after the rectangular emitter, so it is element 1; the round trip test relies on
        // that order.
        VekTest::AddPointEmitter(e.Get(), 5);
        return e;
    }
};

TEST_F(EffectFiles, RectangularEmitterEffectRoundTripsByteForByte) {
    // The name has to be set before saving: the loaded effect carries its path as its name, and
    // the second save would otherwise differ from the first.
    RefPtr<ParticleEffect> effect = RichEffect();
    // The manager names a loaded effect after its path.
    effect->SetName("fx\\sparks.vek");
    const std::string bytes = VekTest::SaveObjectFile(effect.Get());
    ASSERT_FALSE(bytes.empty());
    AddFile("fx\\sparks.vek", bytes);

    ParticleEffect* loaded = EffectManager::Get()->GetEffect("fx\\sparks.vek", false);
    ASSERT_NE(loaded, nullptr);
    // Keeps the effect alive through the checks below, since GetEffect returns a plain pointer.
    RefPtr<ParticleEffect> hold(loaded);
    EXPECT_EQ(loaded->GetName(), "fx\\sparks.vek");
    EXPECT_EQ(loaded->m_EffectTime, 2.5f);
    EXPECT_EQ(loaded->m_ResetTime, 0.25f);
    EXPECT_EQ(loaded->m_Loops, 3);
    EXPECT_EQ(loaded->m_SpeedMultiplier, 1.5f);
    EXPECT_EQ(loaded->m_RotationOffset, 0.125f);
    ASSERT_EQ(loaded->GetElementCount(), 2u);
    EXPECT_EQ(loaded->Elements()[0]->GetName(), "sparks");
    EXPECT_EQ(loaded->Elements()[1]->GetName(), "emitter");
    auto* r = VekCast<RectEmitter>(loaded->Elements()[0]);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->m_RectSize, Point2D_f32(10, 20));
    EXPECT_EQ(r->m_SizeCurve.size(), 3u);
    EXPECT_EQ(r->m_SizeCurve[1].m_Max, 4.0f);
    EXPECT_EQ(r->m_ColorCurve[1].m_BlueMax, 20.0f);
    EXPECT_EQ(r->GetTexture(), SpriteTexture());
    EXPECT_EQ(r->m_Movers.Size(), 1u);
    // Loading builds the effect alone and must not leave an instance registered with it.
    EXPECT_EQ(loaded->m_Instances.Size(), 0u);
    EXPECT_EQ(EffectManager::Get()->GetEffect("fx\\sparks.vek", false), loaded) << "loaded once";

    // Comparing the whole second save also covers the many fields that have no check of their own
    // above.
    EXPECT_EQ(VekTest::SaveObjectFile(loaded), bytes);
}

TEST_F(EffectFiles, EmptyEffectLoadsAndPlays) {
    RefPtr<ParticleEffect> e = VekTest::LoadEffectFile(VekTest::SaveObjectFile(VekTest::MakeEffect(1.0f, 1).Get()));
    ASSERT_TRUE(e);
    EffectInstanceBase inst;
    inst.SetEffect(e.Get());
    // One loop means one repeat after the first pass, so the run lasts 2 s. After 1.5 s it is half
    // a second into the second pass, and after 2.5 s it is past the end.
    VekTest::StepTimes(inst, 3, 0.5f);
    EXPECT_EQ(inst.GetParticleCount(), 0u);
    EXPECT_EQ(inst.GetEffectTime(), 0.5f) << "one repeat from 0";
    EXPECT_FALSE(inst.IsFinished());
    VekTest::StepTimes(inst, 2, 0.5f);
    EXPECT_TRUE(inst.IsFinished());
}

TEST_F(EffectFiles, EmitterBlockVersions) {
    RefPtr<RectEmitter> r(new RectEmitter("r"));
    r->m_EmitRate = 7;
    std::string block = VekTest::SaveBlock(r.Get());
    // Rect block (version and six floats), the element byte, then the
    // emitter's version byte.
    ASSERT_GT(block.size(), 27u);
    EXPECT_EQ(block[0], 1);
    EXPECT_EQ(block[25], 1);
    EXPECT_EQ(block[26], 2);

    struct Case {
        const char* m_What;
        size_t m_At;
        char m_Byte;
        // Bytes added at the end of the block, for a version that reads more values than the
        // current one.
        std::string m_Tail;
        bool m_Ok;
    };
    // The emitter still takes versions 0 and 1, and version 1 expects one more byte and two words
    // at the end. Unknown values in any of the three leading bytes must be refused.
    const Case cases[] = {
        {"version 0", 26, 0, "", true},
        {"version 1 with its legacy values", 26, 1, std::string(1, '\x01') + VekTest::Word(5) + VekTest::Word(6), true},
        {"version 3", 26, 3, "", false},
        {"element byte 2", 25, 2, "", false},
        {"rect version 2", 0, 2, "", false},
    };
    for (const Case& c : cases) {
        std::string bytes = block;
        bytes[c.m_At] = c.m_Byte;
        bytes += c.m_Tail;
        RefPtr<RectEmitter> back(new RectEmitter("b"));
        EXPECT_EQ(VekTest::LoadBlock(back.Get(), bytes), c.m_Ok) << c.m_What;
        if (c.m_Ok) {
            // The rate still being 7 shows that the fields after the version byte were read from
            // the right places.
            EXPECT_EQ(back->m_EmitRate, 7.0f) << c.m_What;
        }
    }
}

TEST_F(EffectFiles, DamagedEffectsAreLoggedAndEmpty) {
    RefPtr<ParticleEffect> effect = VekTest::MakeEffect(2.0f, 1);
    VekTest::AddPointEmitter(effect.Get(), 7);
    const std::string good = VekTest::SaveObjectFile(effect.Get());
    // The default size curve: two keys (0, 1, 1) and (1, 1, 1).
    const std::string sizeCurve = VekTest::Word(2) + VekTest::Bytes({0, 1, 1, 1, 1, 1});
    // patched relies on finding its text: replace throws when the position is npos. This check
    // makes a changed default curve fail here with a clear message.
    ASSERT_NE(good.find(sizeCurve), std::string::npos);

    // Works on a copy of the good bytes and changes the first match, so each case has a single
    // kind of damage.
    auto patched = [&](const std::string& from, const std::string& to) {
        std::string bytes = good;
        bytes.replace(bytes.find(from), from.size(), to);
        return bytes;
    };
    struct Case {
        const char* m_What;
        std::string m_Bytes;
    };
    // The curve cases change the four bytes of the key count and leave the keys as they are. A
    // count of 0 or 1 is refused because a curve needs two keys, and a huge count must be refused
    // instead of being trusted for reading.
    const Case cases[] = {
        {"no keys", patched(sizeCurve, VekTest::Word(0) + sizeCurve.substr(4))},
        {"one key", patched(sizeCurve, VekTest::Word(1) + sizeCurve.substr(4))},
        {"more keys than the file holds", patched(sizeCurve, VekTest::Word(0x10000000) + sizeCurve.substr(4))},
        {"more keys than a key index reaches", patched(sizeCurve, VekTest::Word(256) + sizeCurve.substr(4))},
        {"cut short", good.substr(0, good.size() - 40)},
        {"effect version 2", patched(std::string(1, '\x01') + VekTest::Bytes({2, 0, 1}),
                                     std::string(1, '\x02') + VekTest::Bytes({2, 0, 1}))},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case needs its own path, because the manager would answer a known path with the
        // effect it already holds.
        std::string path = "fx\\damaged" + std::to_string(n++) + ".vek";
        AddFile(path, c.m_Bytes);
        // A new capture in each round makes sure that the message found belongs to this case.
        LogCapture log;
        ParticleEffect* e = EffectManager::Get()->GetEffect(path, false);
        ASSERT_NE(e, nullptr) << c.m_What;
        // A damaged file still gives an effect, but one without elements: whatever was read before
        // the damage is dropped too.
        EXPECT_EQ(e->GetElementCount(), 0u) << c.m_What;
        EXPECT_TRUE(log.Contains("EffectManager -> Effect <" + path + "> is damaged, it stays empty")) << c.m_What;
        EffectInstanceBase inst;
        inst.SetEffect(e);
        // The empty effect must also be playable, so callers need no special case for it.
        VekTest::StepTimes(inst, 3, 0.1f);
        EXPECT_EQ(inst.GetParticleCount(), 0u) << c.m_What;
    }
}

TEST_F(EffectFiles, MissingAndForeignFilesGiveNoEffect) {
    LogCapture log;
    EXPECT_EQ(EffectManager::Get()->GetEffect("fx\\none.vek", false), nullptr);
    EXPECT_TRUE(log.Contains("Effect Resource <fx\\none.vek> not found..."));
    RefPtr<EmAutoMover> mover(new EmAutoMover("m"));
    AddFile("fx\\mover.vek", VekTest::SaveObjectFile(mover.Get()));
    // A well-formed file whose object is not an effect gives null, like a missing file and unlike
    // a damaged effect, which comes back empty.
    EXPECT_EQ(EffectManager::Get()->GetEffect("fx\\mover.vek", false), nullptr);
    EXPECT_TRUE(log.Contains("Could not load resource <fx\\mover.vek>..."));
}

TEST_F(EffectFiles, AnEffectThatNestsItselfIsRefused) {
    RefPtr<ParticleEffect> effect = VekTest::MakeEffect();
    auto* nested = new EffectInstElement("self");
    effect->InsertObject(nested, 0, 1);
    // The effect needs its path as its name before saving, so that the nested element's reference
    // leads back to the same file.
    effect->SetName("fx\\self.vek");
    nested->SetEffect(effect.Get());
    AddFile("fx\\self.vek", VekTest::SaveObjectFile(effect.Get()));
    // The effect refers to itself just long enough to be saved; the link is undone so that the two
    // do not stay tied together.
    nested->SetEffect(nullptr);
    LogCapture log;
    ParticleEffect* e = EffectManager::Get()->GetEffect("fx\\self.vek", false);
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(log.Contains("EffectManager::GetEffect -> Effect <fx\\self.vek> contains itself"));
    ASSERT_EQ(e->GetElementCount(), 1u);
    // The element itself survives the load and loses just its effect, which ends the recursion.
    EXPECT_EQ(VekCast<EffectInstElement>(e->Elements()[0])->GetEffect(), nullptr);
}

}  // namespace

namespace {

// Reloading an effect that nothing holds keeps it alive and mapped.
TEST_F(EffectFiles, ReloadingAnUnheldEffectKeepsIt) {
    RefPtr<ParticleEffect> effect = VekTest::MakeEffect(1.0f, 1);
    effect->SetName("fx\\unheld.vek");
    AddFile("fx\\unheld.vek", VekTest::SaveObjectFile(effect.Get()));
    ParticleEffect* loaded = EffectManager::Get()->GetEffect("fx\\unheld.vek", false);
    ASSERT_NE(loaded, nullptr);
    // No RefPtr is taken on purpose, as the test is about an effect that only the manager knows.
    // An equal count after the reload shows that no reference was left over or lost.
    const s32 refs = loaded->GetRefCount();
    EXPECT_TRUE(EffectManager::Get()->ReloadResource(loaded));
    EXPECT_EQ(loaded->GetRefCount(), refs);
    // The same address must still be returned for the path: the reload refills the existing
    // object, so plain pointers to it stay usable.
    EXPECT_EQ(EffectManager::Get()->GetEffect("fx\\unheld.vek", false), loaded);
}

}  // namespace
