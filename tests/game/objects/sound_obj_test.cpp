// Sound objects on the game level (without an audio device: what each
// frame gives the voice): shared sources of one sound are heard as one from
// their weighted centre, registering twice leaves one entry; a sound out of
// reach is silent and fades in again; an interval sound plays again after
// its interval; a source whose followed object is gone fades out and goes;
// records read back, an object never set up removes itself; without an
// audio device a named source stays (silent, its name kept in its record)
// and a record naming no sound is reported once and dropped.

#include "engine/platform/media/audio_device.h"
#include "engine/platform/media/sound.h"
#include "game/objects/kry_sound_obj.h"
#include "tests/game/objects/objects_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace KryTest {
namespace {

class SoundObjects : public ObjectsTest {
protected:
    void SetUp() override {
        ObjectsTest::SetUp();
        m_Dungeon->m_CameraX = 600;
        m_Dungeon->m_CameraY = 400;
        m_Sound = Vek::RefPtr<Vek::Sound>(new Vek::Sound(VekString("sound_kry\\test_loop.ogg")));
    }
    KrySoundObj* Source(f32 x, f32 y, bool shared, bool loop, f32 interval = 0) {
        Vek::RefPtr<KrySoundObj> s(new KrySoundObj());
        s->Init(1.0f, "", shared, loop, interval, 1.0f, x, y);
        s->SetSound(m_Sound.Get(), shared);
        return Add(s.Get());
    }
    f32 Gain(f32 x, f32 y) { return m_Dungeon->ComputeSoundAttenuation(1.0f, x, y).m_Volume; }

    Vek::RefPtr<Vek::Sound> m_Sound;
};

TEST_F(SoundObjects, SharedSourcesSoundAsOneFromTheirWeightedCentre) {
    // Two at the same distance on either side of the listener, far enough
    // to be heard at less than full gain.
    f32 d = 50;
    while (d < 5000 && Gain(600 - d, 400) >= 0.9f) d += 50;
    const f32 g = Gain(600 - d, 400);
    ASSERT_GT(g, 0.0f);
    ASSERT_LT(g, 1.0f);
    ASSERT_FLOAT_EQ(Gain(600 + d, 400), g);
    KrySoundObj* a = Source(600 - d, 400, true, true);
    KrySoundObj* b = Source(600 + d, 400, true, true);
    ASSERT_TRUE(a && b);
    ASSERT_EQ(KrySoundObj::SharedGroup(m_Sound.Get())->size(), 2u);
    for (int i = 0; i < 25; ++i) {
        a->Update(0.05f, m_Dungeon.Get());
        b->Update(0.05f, m_Dungeon.Get());
    }
    // The loudest (the first of equals) plays for both at the midpoint:
    // min(1, ((S - g) / S)^2 / 4 + g) with S = 2 g.
    EXPECT_NEAR(a->m_AppliedVolume, 0.0625f + g, 1e-4f);
    EXPECT_NEAR(a->m_AppliedFrom.m_X, 600.0f, 1e-3f);
    EXPECT_EQ(b->m_AppliedVolume, 0.0f);

    // A second registration is refused and leaves one entry.
    a->RegisterShared();
    EXPECT_EQ(KrySoundObj::SharedGroup(m_Sound.Get())->size(), 2u);
    Remove(b);
    Remove(a);
    EXPECT_EQ(KrySoundObj::SharedGroup(m_Sound.Get()), nullptr);
}

TEST_F(SoundObjects, ASourceOutOfReachIsSilentAndAnIntervalSoundPlaysAgainAfterItsInterval) {
    KrySoundObj* s = Source(650, 400, false, false, 3.0f);
    ASSERT_TRUE(s);
    // It fades in over a second.
    s->Update(0.5f, m_Dungeon.Get());
    EXPECT_NEAR(s->m_AppliedVolume, 0.5f * Gain(650, 400), 1e-4f);
    EXPECT_FLOAT_EQ(s->m_Countdown, 3.0f);
    for (int i = 0; i < 5; ++i) s->Update(0.5f, m_Dungeon.Get());
    EXPECT_FLOAT_EQ(s->m_Countdown, 0.5f);
    // At 3 s after the first play it plays again.
    s->Update(0.5f, m_Dungeon.Get());
    EXPECT_FLOAT_EQ(s->m_Countdown, 3.0f);
    EXPECT_NEAR(s->m_AppliedVolume, Gain(650, 400), 1e-4f);

    // Far from the listener: silent.
    m_Dungeon->m_CameraX = 20000;
    s->Update(0.05f, m_Dungeon.Get());
    EXPECT_EQ(s->m_AppliedVolume, 0.0f);
    m_Dungeon->m_CameraX = 600;
    s->Update(0.05f, m_Dungeon.Get());
    EXPECT_GT(s->m_AppliedVolume, 0.0f);
}

TEST_F(SoundObjects, ASourceWhoseFollowedObjectIsGoneFadesOutAndGoes) {
    KryMonsterObj* m = Place(301, 700, 400, 10);
    KrySoundObj* s = Source(600, 400, false, true);
    ASSERT_TRUE(m && s);
    Vek::RefPtr<KrySoundObj> hold(s);
    s->m_Followed = m;
    s->m_Follows = true;
    s->Update(0.05f, m_Dungeon.Get());
    EXPECT_NEAR(s->m_X, m->GetRenderPos().m_X, 0.5f);
    Remove(m);
    s->Update(0.05f, m_Dungeon.Get());
    EXPECT_NEAR(s->m_FadeOut, 0.95f, 1e-4f);
    Step(s, 0.1f, 12);
    EXPECT_FALSE(s->IsInGrid());

    // Never set up: it removes itself.
    Vek::RefPtr<KrySoundObj> bare(new KrySoundObj());
    ASSERT_TRUE(Add(bare.Get()));
    bare->Update(0.05f, m_Dungeon.Get());
    EXPECT_FALSE(bare->IsInGrid());
}

TEST_F(SoundObjects, ARecordReadsBack) {
    KrySoundObj* s = Source(650, 420, false, true, 4.0f);
    ASSERT_TRUE(s);
    s->m_Volume = 0.7f;
    s->m_Pitch = 1.25f;
    s->m_DistanceMultiplier = 3.0f;
    s->m_FadeIn = 0.5f;
    Vek::RefPtr<KrySoundObj> copy = CopyByRecord(s);
    ASSERT_TRUE(copy);
    EXPECT_FLOAT_EQ(copy->m_Volume, 0.7f);
    EXPECT_FLOAT_EQ(copy->m_Pitch, 1.25f);
    EXPECT_FLOAT_EQ(copy->m_Interval, 4.0f);
    EXPECT_FLOAT_EQ(copy->m_DistanceMultiplier, 3.0f);
    EXPECT_FLOAT_EQ(copy->m_FadeIn, 0.5f);
    EXPECT_FLOAT_EQ(copy->m_FadeOut, -1.0f);
    EXPECT_TRUE(copy->m_Loop);
    EXPECT_FALSE(copy->m_Shared);
    EXPECT_EQ(copy->m_Voice, -1);
    EXPECT_FLOAT_EQ(copy->m_X, 650.0f);
}

TEST_F(SoundObjects, WithoutAnAudioDeviceANamedSourceStaysSilentAndARecordNamingNoSoundIsDropped) {
    ASSERT_FALSE(Vek::Audio::IsAvailable());
    VekTest::LogCapture log;
    Vek::RefPtr<KrySoundObj> torch(new KrySoundObj());
    torch->Init(1.0f, "sound_kry\\dung_torch_loop.ogg", true, true, 10.0f, 3.0f, 620, 400);
    ASSERT_TRUE(Add(torch.Get()));
    Step(torch.Get(), 0.1f, 5);
    EXPECT_TRUE(torch->IsInGrid());
    EXPECT_EQ(torch->m_AppliedVolume > 0.0f, true);
    Vek::RefPtr<KrySoundObj> copy = CopyByRecord(torch.Get());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->m_SoundName, VekString("sound_kry\\dung_torch_loop.ogg"));
    EXPECT_TRUE(copy->m_Shared);
    EXPECT_EQ(log.Count("KrySoundObj"), 0);

    // A record that names no sound (as older ones made without a device):
    // one clear line as it loads, and it goes at its first update.
    Vek::RefPtr<KrySoundObj> unnamed = CopyByRecord(torch.Get());
    ASSERT_TRUE(unnamed);
    unnamed->m_SoundName = VekString();
    Vek::RefPtr<KrySoundObj> read = CopyByRecord(unnamed.Get());
    ASSERT_TRUE(read);
    EXPECT_EQ(log.Count("record names no sound"), 1);
    ASSERT_TRUE(Add(read.Get()));
    read->Update(0.05f, m_Dungeon.Get());
    EXPECT_FALSE(read->IsInGrid());
    EXPECT_EQ(log.Count("sound not set"), 0);
    Remove(torch.Get());
}

}  // namespace
}  // namespace KryTest
