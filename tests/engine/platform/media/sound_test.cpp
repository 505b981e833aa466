/*
 * Plays generated Ogg tones through the sound manager and checks the result from three sides: the
 * samples rendered by a loopback device, the state of the OpenAL sources, and the counters kept on
 * Sound and its instances. Two clocks are involved and the tests drive them separately. Render
 * moves the audio on, while Manager()->Update counts down replay timers and delayed starts and
 * frees instances whose source has ended. A test that waits for a sound to finish therefore
 * renders past its end first and updates afterwards. Many plays pass true as the last argument of
 * Play, which forces them past the replay timer and the instance limit.
 */
#include "engine/core/files/decoded_files.h"
#include "engine/core/object/property.h"
#include "engine/platform/media/audio_device.h"
#include "engine/platform/media/vorbis_decoder.h"
#include "tests/engine/platform/media/audio_fixture.h"

#include <AL/al.h>

#include <cmath>

namespace {

using namespace Vek;
using VekTest::AudioTest;
using VekTest::EncodeOggTone;
using VekTest::SourceFloat;
using VekTest::SourceInt;

class SoundTest : public AudioTest {
protected:
    // Both tones last half a second and differ in channel count alone. The durations matter to the
    // tests below, which render more or less than 0.5 s to have a sound ended or still playing.
    void SetUp() override {
        AudioTest::SetUp();
        AddFile("tone.ogg", EncodeOggTone(1, kRate, 0.5));
        AddFile("stereo.ogg", EncodeOggTone(2, kRate, 0.5));
    }
    // The slot must be one that Play returned and that is still in use. GetInstance gives null for
    // a freed slot, and a refused play returns -1, which the cast would turn into a huge index.
    static u32 SourceOf(Sound* sound, s32 slot) { return sound->GetInstance(u32(slot))->m_Source; }
};

TEST_F(SoundTest, PlayedSoundIsHeardOnTheLoopbackDevice) {
    RefPtr<Sound> sound = LoadSound("tone.ogg");
    ASSERT_TRUE(sound);
    EXPECT_NEAR(sound->m_Duration, 0.5, 0.001);
    // Silence before the play shows that the loudness measured next comes from this sound.
    EXPECT_LT(Render(0.1).Rms(), kSilence);

    ASSERT_EQ(sound->Play(), 0);
    EXPECT_EQ(sound->m_PlayingCount, 1);
    EXPECT_GT(Render(0.2).Rms(), 3000.0);

    // Played out, the manager frees the instance at its next update.
    Render(0.4);
    // 0.2 s and 0.4 s have been rendered since the play, more than the 0.5 s tone, so the source
    // has ended. The update passes no time at all: the instance is freed because its source is
    // done, not because game time went by.
    Manager()->Update(0.0f);
    EXPECT_EQ(sound->m_PlayingCount, 0);
    EXPECT_EQ(sound->GetInstance(0), nullptr);
    EXPECT_EQ(Manager()->GetActiveSourceCount(), 0u);
    EXPECT_LT(Render(0.1).Rms(), kSilence);
}

TEST_F(SoundTest, TenVolumeGroupsScaleTheOutput) {
    RefPtr<Sound> sound = LoadSound("tone.ogg");
    ASSERT_TRUE(sound);
    // Measures one group by itself. The play is forced because no manager update runs between
    // calls, so the replay timer would refuse the second one. The instance is stopped before
    // returning, so that it does not add to the next measurement.
    auto loudness = [&](u32 group) {
        s32 slot = sound->Play(1.0f, 0.0f, true, 1.0f, group, 0.0f, false, true);
        Render(0.02);  // past the start ramp
        f64 rms = Render(0.1).Rms();
        sound->Stop(u32(slot));
        return rms;
    };
    // Taken before a group volume is changed, this is the reference for the ratios below. Dividing
    // by it cancels the level of the tone itself.
    const f64 full = loudness(0);
    for (u32 group = 0; group < SoundManager::kGroupCount; ++group) {
        // Group 0 gets 0.1, group 3 gets 0.4 and group 9 gets 1.0, so a mix-up between two groups
        // would show as a wrong ratio.
        const f32 volume = 0.1f * f32(group + 1);
        Manager()->SetGroupVolume(group, volume);
        EXPECT_EQ(Manager()->GetGroupVolume(group), volume);
        EXPECT_NEAR(loudness(group) / full, volume, 0.02) << "group " << group;
    }

    // A playing instance changes at once; a paused one keeps its old gain.
    const s32 playing = sound->Play(1.0f, 0.0f, true, 1.0f, 3, 0.0f, false, true);
    const s32 paused = sound->Play(1.0f, 0.0f, true, 1.0f, 3, 0.0f, false, true);
    // The pause has to come before the volume change. This instance then keeps the 0.4 that the
    // loop gave group 3, while the playing one moves to 0.5.
    sound->PauseInstance(u32(paused));
    Manager()->SetGroupVolume(3, 0.5f);
    EXPECT_FLOAT_EQ(SourceFloat(SourceOf(sound.Get(), playing), AL_GAIN), 0.5f);
    EXPECT_FLOAT_EQ(SourceFloat(SourceOf(sound.Get(), paused), AL_GAIN), 0.4f);

    // Muted: silent, with every volume kept for the end of the mute.
    Manager()->SetMuted(true);
    EXPECT_EQ(Manager()->GetGroupVolume(3), 0.0f);
    // While muted, the plain getter reports 0 and this one still reports the stored volume, which
    // is what the sources return to afterwards.
    EXPECT_EQ(Manager()->GetUnmutedGroupVolume(3), 0.5f);
    EXPECT_FLOAT_EQ(SourceFloat(SourceOf(sound.Get(), playing), AL_GAIN), 0.0f);
    Manager()->SetMuted(false);
    EXPECT_FLOAT_EQ(SourceFloat(SourceOf(sound.Get(), playing), AL_GAIN), 0.5f);

    // No group 10: refused, and plays in it get the full volume.
    VekTest::LogCapture log;
    Manager()->SetGroupVolume(10, 0.2f);
    EXPECT_TRUE(log.Contains("SoundManager::SetGroupVolume -> no volume group 10"));
    EXPECT_EQ(Manager()->GetGroupVolume(10), 1.0f);
}

TEST_F(SoundTest, InstanceLimitAndReplayIntervalUnlessForced) {
    RefPtr<Sound> sound = LoadSound("tone.ogg");
    ASSERT_TRUE(sound);
    // No parameter file was added for this sound, so these are the defaults: three instances, 0.1
    // s apart.
    EXPECT_EQ(sound->m_MaxInstances, 3u);
    EXPECT_FLOAT_EQ(sound->m_MinReplayInterval, 0.1f);

    // Four plays in one frame: the replay timer blocks all but the first.
    EXPECT_EQ(sound->Play(), 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(sound->Play(), -1);
    EXPECT_EQ(sound->m_PlayingCount, 1);

    // 0.1 s apart: at most three overlap.
    Manager()->Update(0.1f);
    EXPECT_EQ(sound->Play(), 1);
    Manager()->Update(0.1f);
    EXPECT_EQ(sound->Play(), 2);
    Manager()->Update(0.1f);
    // The update before this has run the replay timer out again, so the refusal comes from the
    // limit of three alone.
    EXPECT_EQ(sound->Play(), -1);
    EXPECT_EQ(sound->m_PlayingCount, 3);

    // Forced plays pass both limits; the timer never falls below -1.
    EXPECT_EQ(sound->Play(1.0f, 0.0f, false, 1.0f, 0, 0.0f, false, true), 3);
    EXPECT_EQ(sound->Play(1.0f, 0.0f, false, 1.0f, 0, 0.0f, false, true), 4);
    EXPECT_EQ(sound->m_PlayingCount, 5);
    // Five seconds would carry the timer far below -1 if it were not held there. The instances
    // survive this update because no audio has been rendered, so their sources have not reached
    // the end.
    Manager()->Update(5.0f);
    EXPECT_FLOAT_EQ(sound->m_ReplayTimer, -1.0f);

    // A stopped slot is the next one used.
    sound->Stop(1);
    EXPECT_EQ(sound->m_PlayingCount, 4);
    EXPECT_EQ(sound->Play(1.0f, 0.0f, false, 1.0f, 0, 0.0f, false, true), 1);
    // Stop frees one slot for reuse, whereas StopAll also empties the slot table, so the slot
    // count drops to zero.
    sound->StopAll();
    EXPECT_EQ(sound->m_PlayingCount, 0);
    EXPECT_EQ(sound->GetSlotCount(), 0u);
    EXPECT_EQ(Manager()->GetActiveSourceCount(), 0u);
}

TEST_F(SoundTest, PanPlacesTheSourceAndStereoPlaysAtThreeQuarters) {
    RefPtr<Sound> mono = LoadSound("tone.ogg");
    RefPtr<Sound> stereo = LoadSound("stereo.ogg");
    ASSERT_TRUE(mono && stereo);
    // The rows all fit x = pan and z = 1 - pan * pan. For pan 0.5 that gives z = 1 - 0.25 = 0.75,
    // and at either extreme the source sits exactly beside the listener.
    const struct {
        f32 pan;
        f32 x, z;
    } cases[] = {{-1.0f, -1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 0.0f}, {0.5f, 0.5f, 0.75f}};
    for (const auto& c : cases) {
        const s32 slot = mono->Play(0.8f, c.pan, false, 1.25f, 0, 0.0f, false, true);
        const u32 source = SourceOf(mono.Get(), slot);
        ALfloat x, y, z;
        alGetSource3f(source, AL_POSITION, &x, &y, &z);
        EXPECT_FLOAT_EQ(x, c.x) << c.pan;
        EXPECT_FLOAT_EQ(y, 0.0f) << c.pan;
        EXPECT_FLOAT_EQ(z, c.z) << c.pan;
        // The position is relative to the listener, so panning does not depend on where the
        // listener is.
        EXPECT_EQ(SourceInt(source, AL_SOURCE_RELATIVE), AL_TRUE);
        EXPECT_FLOAT_EQ(SourceFloat(source, AL_PITCH), 1.25f);
        EXPECT_FLOAT_EQ(SourceFloat(source, AL_GAIN), 0.8f);
        mono->Stop(u32(slot));
    }
    // The distance to the source changes with the pan: 1 at pan 0, but about 0.9 at pan 0.5.
    // Without a distance model this cannot change the loudness.
    EXPECT_EQ(alGetInteger(AL_DISTANCE_MODEL), AL_NONE);

    // Pan -1 is heard on the left only.
    mono->Play(1.0f, -1.0f, true, 1.0f, 0, 0.0f, false, true);
    // Skips the start ramp, so that the levels are taken from the steady tone.
    Render(0.02);
    VekTest::Samples left = Render(0.1);
    EXPECT_GT(left.Rms(0), 3000.0);
    EXPECT_LT(left.Rms(1), left.Rms(0) * 0.05);
    mono->StopAll();

    const s32 slot = stereo->Play(0.8f, 0.0f, false, 1.0f, 0, 0.0f, false, true);
    // 0.8 * 0.75 = 0.6. The factor is applied again when the volume is set later: 0.4 * 0.75 =
    // 0.3.
    EXPECT_FLOAT_EQ(SourceFloat(SourceOf(stereo.Get(), slot), AL_GAIN), 0.6f);
    stereo->SetInstanceVolume(0.4f, u32(slot));
    EXPECT_FLOAT_EQ(SourceFloat(SourceOf(stereo.Get(), slot), AL_GAIN), 0.3f);
}

TEST_F(SoundTest, ParameterFileKeys) {
    // The parameters belong to the sound whose file name precedes "_ex" and are read when that
    // sound loads, so the file has to be added before LoadSound. The values for n and L differ
    // from the defaults of 3 and 0.1, which proves that they were read.
    AddFile("tone.ogg_ex",
            "# effect settings\n"
            "g:0.5 # half as loud\n"
            "d:0.25\n"
            "n:2\n"
            "L:0.3\n"
            "x:9\n"   // other keys are ignored
            "G:7\n"   // keys are case-sensitive
            "g:\n"    // two characters: ignored
            "q\n");
    RefPtr<Sound> sound = LoadSound("tone.ogg");
    ASSERT_TRUE(sound);
    EXPECT_FLOAT_EQ(sound->m_GainFactor, 0.5f);
    EXPECT_FLOAT_EQ(sound->m_DelayOffset, 0.25f);
    EXPECT_EQ(sound->m_MaxInstances, 2u);
    EXPECT_FLOAT_EQ(sound->m_MinReplayInterval, 0.3f);

    // Gain halved, start delayed by the offset.
    const s32 slot = sound->Play(0.8f);
    const u32 source = SourceOf(sound.Get(), slot);
    EXPECT_FLOAT_EQ(SourceFloat(source, AL_GAIN), 0.4f);
    EXPECT_FLOAT_EQ(sound->GetInstance(u32(slot))->m_Gain, 0.4f);
    EXPECT_EQ(SourceInt(source, AL_SOURCE_STATE), AL_PAUSED);
    // Rendering does not count towards the delay; only manager updates do.
    EXPECT_LT(Render(0.1).Rms(), kSilence);
    // 0.2 s is short of the 0.25 s offset, so the source stays paused. The replay timer has gone
    // from 0.3 to 0.1 in the same update.
    Manager()->Update(0.2f);
    EXPECT_EQ(SourceInt(source, AL_SOURCE_STATE), AL_PAUSED);
    EXPECT_FLOAT_EQ(sound->m_ReplayTimer, 0.1f);
    // 0.3 s in total is past the offset, so this update starts the source.
    Manager()->Update(0.1f);
    EXPECT_EQ(SourceInt(source, AL_SOURCE_STATE), AL_PLAYING);
    EXPECT_GT(Render(0.1).Rms(), 1000.0);

    // A raw play ignores gain factor and offset; n caps the instances.
    const s32 raw = sound->Play(0.8f, 0.0f, false, 1.0f, 0, 0.0f, true, true);
    EXPECT_FLOAT_EQ(SourceFloat(SourceOf(sound.Get(), raw), AL_GAIN), 0.8f);
    EXPECT_EQ(SourceInt(SourceOf(sound.Get(), raw), AL_SOURCE_STATE), AL_PLAYING);
    // Runs the replay timer out, so that the refusal below can come only from the limit of two
    // instances.
    Manager()->Update(1.0f);
    EXPECT_EQ(sound->Play(), -1);

    // A reload keeps d and g but takes the defaults for n and L again.
    AddFile("tone.ogg_ex", "n:4\n");
    // The new file sets n alone. n becomes 4, L falls back to 0.1 and g stays at 0.5 from the
    // first load. The reload also stops both playing instances.
    EXPECT_TRUE(Manager()->ReloadResource(sound.Get()));
    EXPECT_EQ(sound->m_PlayingCount, 0);
    EXPECT_EQ(sound->m_MaxInstances, 4u);
    EXPECT_FLOAT_EQ(sound->m_MinReplayInterval, 0.1f);
    EXPECT_FLOAT_EQ(sound->m_GainFactor, 0.5f);
}

// Focus changes pause and resume what they paused, never the game's own
// pauses or delayed starts, whether pause-when-inactive is on or off.
TEST_F(SoundTest, ActivationResumesOnlyWhatItPaused) {
    RefPtr<Sound> sound = LoadSound("tone.ogg");
    ASSERT_TRUE(sound);
    // Three instances cover the three cases: held is paused by the test, delayed is waiting for
    // its start, and playing is running. The first two each have a pause count of 1, which the
    // focus changes must leave as it is.
    const s32 held = sound->Play(1.0f, 0.0f, true, 1.0f, 0, 0.0f, false, true);
    sound->PauseInstance(u32(held));
    const s32 delayed = sound->Play(1.0f, 0.0f, true, 1.0f, 0, 0.5f, false, true);
    const s32 playing = sound->Play(1.0f, 0.0f, true, 1.0f, 0, 0.0f, false, true);
    auto state = [&](s32 slot) { return SourceInt(SourceOf(sound.Get(), slot), AL_SOURCE_STATE); };
    auto pauses = [&](s32 slot) { return sound->GetInstance(u32(slot))->m_PauseCount; };
    Root* root = Root::Get();
    // The root outlives this test's changes, so its setting is remembered here and put back after
    // the loop.
    const u8 before = root->m_PauseWhenInactive;
    root->m_AppActive = 1;
    for (u8 pauseWhenInactive : {0, 1}) {
        root->m_PauseWhenInactive = pauseWhenInactive;
        // A first value of 0 takes the focus away and 1 gives it back. With the setting off, the
        // playing sound goes on through both events.
        root->OnInputEvent(kInputActivation, 0, 0);
        EXPECT_EQ(state(playing), pauseWhenInactive ? AL_PAUSED : AL_PLAYING) << int(pauseWhenInactive);
        root->OnInputEvent(kInputActivation, 1, 0);
        EXPECT_EQ(state(playing), AL_PLAYING) << int(pauseWhenInactive);
        for (s32 slot : {held, delayed}) {
            EXPECT_EQ(state(slot), AL_PAUSED) << slot << " " << int(pauseWhenInactive);
            EXPECT_EQ(pauses(slot), 1) << slot << " " << int(pauseWhenInactive);
        }
    }
    root->m_PauseWhenInactive = before;
    // Pausing twice is one pause.
    Manager()->SetPaused(false);
    // False pauses and true resumes. The second call in a row adds nothing: held has its own pause
    // and one from the manager, so its count is 2 and not 3.
    Manager()->SetPaused(false);
    EXPECT_EQ(pauses(held), 2);
    Manager()->SetPaused(true);
    EXPECT_EQ(state(playing), AL_PLAYING);
    EXPECT_EQ(pauses(held), 1);
    // The delayed start still comes on time.
    Manager()->Update(0.51f);
    EXPECT_EQ(state(delayed), AL_PLAYING);
}

TEST_F(SoundTest, DelayedStartsPausesAndDeletedSounds) {
    RefPtr<Sound> sound = LoadSound("tone.ogg");
    ASSERT_TRUE(sound);
    const s32 slot = sound->Play(1.0f, 0.0f, true, 1.0f, 0, 0.5f);
    const u32 source = SourceOf(sound.Get(), slot);
    // 0.49 s is just short of the 0.5 s delay, and the next 0.02 s brings the total to 0.51 s.
    Manager()->Update(0.49f);
    EXPECT_EQ(SourceInt(source, AL_SOURCE_STATE), AL_PAUSED);
    Manager()->Update(0.02f);
    EXPECT_EQ(SourceInt(source, AL_SOURCE_STATE), AL_PLAYING);

    // One pause of its own and one of the whole manager: two resumes.
    sound->PauseInstance(u32(slot));
    // Pauses from the instance and from the manager add up in one count. The source plays again
    // only when the count is back to zero, in whichever order the two are lifted.
    Manager()->SetPaused(false);
    EXPECT_EQ(sound->GetInstance(u32(slot))->m_PauseCount, 2);
    sound->ResumeInstance(u32(slot));
    EXPECT_EQ(SourceInt(source, AL_SOURCE_STATE), AL_PAUSED);
    Manager()->SetPaused(true);
    EXPECT_EQ(SourceInt(source, AL_SOURCE_STATE), AL_PLAYING);
    // The root's pause hook does the same.
    GetRootHooks().m_Pause(false);
    EXPECT_EQ(SourceInt(source, AL_SOURCE_STATE), AL_PAUSED);
    GetRootHooks().m_Pause(true);
    EXPECT_EQ(SourceInt(source, AL_SOURCE_STATE), AL_PLAYING);

    // A sound deleted before its delayed start: the start is dropped.
    RefPtr<Sound> gone = LoadSound("stereo.ogg");
    gone->Play(1.0f, 0.0f, false, 1.0f, 0, 0.3f);
    // Drops the last reference while the start is still pending, which also takes the sound out of
    // the manager.
    gone = nullptr;
    EXPECT_EQ(Manager()->FindObject("stereo.ogg"), nullptr);
    Manager()->Update(0.5f);
    // The update has passed the 0.3 s delay of the deleted sound. The one source still counted
    // belongs to the first sound.
    EXPECT_EQ(Manager()->GetActiveSourceCount(), 1u);
}

TEST_F(SoundTest, PlaySoundByNameKeepsAnUnheldSoundLoaded) {
    Manager()->PlaySound("tone.ogg", 1.0f, 0.0f, 1.0f, 2);
    Sound* kept = VekCast<Sound>(Manager()->FindObject("tone.ogg"));
    ASSERT_TRUE(kept);
    // The pointer from FindObject adds no reference, so the single one is held on the manager's
    // side and keeps the sound alive while nobody else does.
    EXPECT_EQ(kept->GetRefCount(), 1);
    EXPECT_EQ(kept->m_PlayingCount, 1);
    EXPECT_EQ(kept->GetInstance(0)->m_Group, 2u);

    RefPtr<Sound> held = LoadSound("stereo.ogg");
    Manager()->Update(1.0f);
    Manager()->PlaySound("stereo.ogg");
    // The test already holds this sound, so PlaySound plays it without taking a reference of its
    // own. The count of 1 is the test's.
    EXPECT_EQ(held->GetRefCount(), 1);
    EXPECT_EQ(held->m_PlayingCount, 1);

    VekTest::LogCapture log;
    Manager()->PlaySound("missing.ogg");
    EXPECT_TRUE(log.Contains("Resource <missing.ogg> not found..."));
}

TEST_F(SoundTest, NamesOfOneFilePlayOneBufferThatOutlivesEachOfThem) {
    AddFile("alias.ogg", EncodeOggTone(1, kRate, 0.5));
    RefPtr<Sound> first = LoadSound("tone.ogg");
    RefPtr<Sound> alias = LoadSound("alias.ogg");
    RefPtr<Sound> other = LoadSound("stereo.ogg");
    ASSERT_TRUE(first && alias && other);
    // Encoded with the same arguments, alias.ogg has the same content as tone.ogg, and the content
    // decides whether a buffer is shared, not the name.
    EXPECT_EQ(alias->m_Buffer, first->m_Buffer);
    EXPECT_NE(other->m_Buffer, first->m_Buffer);
    EXPECT_NEAR(alias->m_Duration, 0.5, 0.001);

    // Both names play at once, and the one left plays after the other is gone.
    ASSERT_EQ(first->Play(), 0);
    ASSERT_EQ(alias->Play(), 0);
    EXPECT_GT(Render(0.2).Rms(), 3000.0);
    first = nullptr;
    Render(0.4);
    // Frees the instance that has played out and runs the replay timer down, so that the unforced
    // play below is accepted and gets slot 0 again.
    Manager()->Update(1.0f);
    ASSERT_EQ(alias->Play(), 0);
    EXPECT_GT(Render(0.2).Rms(), 3000.0);

    // A name loaded anew from other bytes gets a buffer of its own.
    const u32 shared = alias->m_Buffer;
    // The name was released above, so this is a new load, and it joins the buffer that alias has
    // kept alive.
    RefPtr<Sound> again = LoadSound("tone.ogg");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->m_Buffer, shared);
    RefPtr<File> stereo(Root::Get()->OpenFile("stereo.ogg", false));
    ASSERT_TRUE(stereo);
    // Loads other content into an existing sound. The sound must move to another buffer rather
    // than refill the shared one, which alias still plays; the channel count below shows that it
    // is still mono.
    ASSERT_TRUE(again->Load(stereo.Get()));
    EXPECT_NE(again->m_Buffer, shared);
    ALint channels = 0;
    alGetBufferi(shared, AL_CHANNELS, &channels);
    EXPECT_EQ(channels, 1);
}

TEST_F(SoundTest, FormatsAndBrokenFiles) {
    // Decoder order FL, C, FR, RL, RR, LFE, each channel at its own level
    // (a low tone: the encoder low-passes the LFE channel).
    const f32 level[6] = {0.05f, 0.1f, 0.15f, 0.2f, 0.25f, 0.4f};
    const std::string six = VekTest::EncodeOggVorbis(6, kRate, kRate / 2, [&](u32 f, u32 c) {
        return level[c] * std::sin(2.0f * f32(M_PI) * 80.0f * f32(f) / f32(kRate));
    });
    RefPtr<File> file(VekTest::MemoryFileOf(six));
    VorbisDecoder decoder;
    ASSERT_TRUE(decoder.Open(file.Get()));
    std::vector<s16> pcm(size_t(kRate / 2) * 6);
    // Decode counts bytes, so the expected result is the number of 16-bit samples times two.
    ASSERT_EQ(decoder.Decode(reinterpret_cast<u8*>(pcm.data()), u32(pcm.size() * 2), 6), pcm.size() * 2);
    // Our order FL, FR, C, LFE, RL, RR: each channel is nearest to the level it came from.
    const u32 expected[6] = {0, 2, 1, 5, 3, 4};
    for (u32 c = 0; c < 6; ++c) {
        f64 sum = 0;
        for (size_t f = 0; f < pcm.size() / 6; ++f) sum += f64(pcm[f * 6 + c]) * pcm[f * 6 + c];
        // The RMS of a sine is its peak divided by the square root of 2, so level 0.4 should give
        // about 0.283 on this scale. Vorbis is lossy, so the nearest level is looked for instead
        // of an equal one.
        const f64 rms = std::sqrt(sum / f64(pcm.size() / 6)) / 32767.0;
        u32 nearest = 0;
        for (u32 k = 1; k < 6; ++k)
            if (std::fabs(rms - level[k] / std::sqrt(2.0)) < std::fabs(rms - level[nearest] / std::sqrt(2.0)))
                nearest = k;
        EXPECT_EQ(nearest, expected[c]) << "channel " << c << " rms " << rms;
    }

    AddFile("six.ogg", six);
    AddFile("quad.ogg", EncodeOggTone(4, 22050, 0.2));
    AddFile("three.ogg", EncodeOggTone(3, 22050, 0.2));
    AddFile("five.ogg", EncodeOggTone(5, 22050, 0.2));
    // Starts with the Ogg signature but holds no stream, so it fails on opening and not on its
    // channel count.
    AddFile("broken.ogg", "OggS but not really an ogg file");
    RefPtr<Sound> sixSound = LoadSound("six.ogg");
    ASSERT_TRUE(sixSound);
    ALint channels = 0;
    alGetBufferi(sixSound->m_Buffer, AL_CHANNELS, &channels);
    EXPECT_EQ(channels, 6);
    RefPtr<Sound> quad = LoadSound("quad.ogg");
    ASSERT_TRUE(quad);
    alGetBufferi(quad->m_Buffer, AL_CHANNELS, &channels);
    EXPECT_EQ(channels, 4);

    VekTest::LogCapture log;
    EXPECT_FALSE(LoadSound("three.ogg"));
    EXPECT_FALSE(LoadSound("five.ogg"));
    // One message for three channels and one for five.
    EXPECT_EQ(log.Count("Ogg file -> unrecognized format..."), 2);
    EXPECT_FALSE(LoadSound("broken.ogg"));
    EXPECT_TRUE(log.Contains("Failed to open ogg file..."));
    EXPECT_TRUE(log.Contains("Could not load resource <broken.ogg>..."));
    // A failed load leaves no object behind under its name.
    EXPECT_EQ(Manager()->FindObject("broken.ogg"), nullptr);
}

TEST_F(SoundTest, SoundsDecodedAheadPlayTheDirectSamplesAndFailAtTheirLoadAlike) {
    AddFile("short.ogg", EncodeOggTone(1, 22050, 0.05));
    AddFile("three.ogg", EncodeOggTone(3, 22050, 0.2));
    AddFile("broken.ogg", "OggS but not really an ogg file");
    const char* names[] = {"tone.ogg", "stereo.ogg", "short.ogg", "three.ogg", "broken.ogg"};
    const char* errors[] = {"Ogg file -> unrecognized format...", "Failed to open ogg file..."};
    // What one load produced. For a failed load the sound's fields keep their zero values, so two
    // failures compare equal apart from their errors.
    struct Outcome {
        bool m_Loaded = false;
        f64 m_Duration = 0;
        ALint m_Size = 0;
        std::vector<s16> m_Heard;
        std::vector<int> m_Errors;
    };
    // Loads every name in turn and records the outcome. Both rounds run these same steps, so a
    // difference between them can come only from decoding ahead.
    auto loadAll = [&] {
        std::vector<Outcome> out;
        for (const char* name : names) {
            VekTest::LogCapture log;
            Outcome o;
            RefPtr<Sound> sound = LoadSound(name);
            o.m_Loaded = bool(sound);
            if (sound) {
                o.m_Duration = sound->m_Duration;
                alGetBufferi(sound->m_Buffer, AL_SIZE, &o.m_Size);
                EXPECT_EQ(sound->Play(), 0) << name;
                o.m_Heard = Render(0.1).m_Data;
                sound->StopAll();
            }
            // The counts follow the order of the errors array: the unrecognized format first, then
            // the failed open.
            for (const char* e : errors) o.m_Errors.push_back(log.Count(e));
            out.push_back(o);
        }
        // Each sound goes with its last holder, so the next round loads anew.
        Manager()->Update(1.0f);
        return out;
    };
    const std::vector<Outcome> direct = loadAll();
    std::vector<Outcome> ahead;
    {
        DecodedFiles::Scope scope;
        // The unusable files are prepared too. loadAll starts its log captures after this, so the
        // errors have to be logged at the load itself for both rounds to match.
        for (const char* name : names) Sound::PrepareFile(name);
        EXPECT_EQ(DecodedFiles::GetFileCount(), 5u);
        ahead = loadAll();
        EXPECT_EQ(DecodedFiles::GetFileCount(), 5u) << "every load took a file decoded ahead";
        EXPECT_EQ(DecodedFiles::GetHeldCount(), 0u) << "a loaded sound's samples are in its buffer alone";
    }
    for (size_t i = 0; i < std::size(names); ++i) {
        EXPECT_EQ(ahead[i].m_Loaded, direct[i].m_Loaded) << names[i];
        EXPECT_EQ(ahead[i].m_Duration, direct[i].m_Duration) << names[i];
        EXPECT_EQ(ahead[i].m_Size, direct[i].m_Size) << names[i];
        // The same buffer heard through the mixer's dither: within a step or two.
        ASSERT_EQ(ahead[i].m_Heard.size(), direct[i].m_Heard.size()) << names[i];
        for (size_t k = 0; k < direct[i].m_Heard.size(); ++k)
            ASSERT_LE(std::abs(ahead[i].m_Heard[k] - direct[i].m_Heard[k]), 2) << names[i] << " sample " << k;
        EXPECT_EQ(ahead[i].m_Errors, direct[i].m_Errors) << names[i];
    }
    EXPECT_TRUE(direct[0].m_Loaded && direct[1].m_Loaded && direct[2].m_Loaded);
    EXPECT_GT(direct[0].m_Size, 0);
    // three.ogg opens but has a refused channel count, while broken.ogg does not open at all, so
    // each logs one message and not the other.
    EXPECT_EQ(direct[3].m_Errors, (std::vector<int>{1, 0}));
    EXPECT_EQ(direct[4].m_Errors, (std::vector<int>{0, 1}));
}

TEST_F(SoundTest, ManagerGroupsAndProperties) {
    // One manager serves both classes and keeps them in separate groups: sounds in 0 and streams
    // in 1.
    EXPECT_EQ(Sound::StaticGetClass()->GetResourceManager(), Manager());
    EXPECT_EQ(SoundStream::StaticGetClass()->GetResourceManager(), Manager());
    EXPECT_EQ(Manager()->GetName(), "SoundManager");
    EXPECT_EQ(Manager()->GetReleaseOrder(), 0);
    EXPECT_EQ(Manager()->GetDefaultResource(), nullptr);
    EXPECT_EQ(Root::Get()->FindObject("SoundManager", nullptr, kRootResourceManagers), Manager());

    RefPtr<Sound> sound = LoadSound("tone.ogg");
    // Created by name and not loaded, so no file called other.ogg is needed.
    RefPtr<Object> made(VekCast<Object>(Sound::StaticGetClass()->CreateObject("other.ogg")));
    VekTest::LogCapture log;
    // Without a group argument the manager picks the group itself and returns its number.
    EXPECT_EQ(Manager()->InsertObject(made.Get()), 0);
    EXPECT_EQ(Manager()->InsertObject(made.Get(), 0), VEK_GROUP_NONE);
    EXPECT_TRUE(log.Contains("Resource <other.ogg> is already managed in SoundManager"));
    EXPECT_EQ(Manager()->InsertObject(made.Get(), 1), VEK_GROUP_NONE);
    // A Sound is not accepted into the stream group, nor into a group that does not exist. These
    // two refusals log under SoundManager::InsertObject, while the duplicate above has a message
    // of its own, hence the count of 2.
    EXPECT_EQ(Manager()->InsertObject(made.Get(), 5), VEK_GROUP_NONE);
    EXPECT_EQ(log.Count("SoundManager::InsertObject"), 2);

    std::vector<Object*> sounds;
    EXPECT_EQ(Manager()->EnumObjects(0, sounds), 2u);
    EXPECT_EQ(Manager()->EnumObjects(7, sounds), 0u);
    EXPECT_EQ(Manager()->RemoveObject(made.Get()), 1);
    EXPECT_EQ(Manager()->FindObject("other.ogg"), nullptr);

    // The reflected groups and the function property that reloads every sound.
    std::vector<std::pair<VekString, s32>> groups;
    for (GroupProperty* g : SoundManager::StaticGetClass()->m_GroupProperties)
        groups.emplace_back(g->GetName(), g->m_GroupNumber);
    EXPECT_EQ(groups, (std::vector<std::pair<VekString, s32>>{{"Sounds", 0}, {"Streams", 1}}));
    FunctionPropertyBase* reload = nullptr;
    for (FunctionPropertyBase* p : SoundManager::StaticGetClass()->m_FunctionProperties)
        if (p->GetName() == "Reload All Sounds") reload = p;
    ASSERT_TRUE(reload);
    sound->Play();
    // The reload stops the sound's playing instance, just as ReloadResource does for a single
    // sound.
    EXPECT_EQ(reload->Invoke(Manager()), 1);
    EXPECT_EQ(sound->m_PlayingCount, 0);
}

TEST_F(SoundTest, ReleasedByTheRootTheManagerStopsEverything) {
    RefPtr<Sound> held = LoadSound("stereo.ogg");
    held->Play(1.0f, 0.0f, true);
    Manager()->PlaySound("tone.ogg");
    // A weak pointer watches the sound without keeping it alive, so it can show later that the
    // manager let go of it.
    WeakPtr<Sound> kept(VekCast<Sound>(Manager()->FindObject("tone.ogg")));
    ASSERT_TRUE(kept);
    EXPECT_EQ(Manager()->GetActiveSourceCount(), 2u);

    VekTest::LogCapture log;
    // Removing the manager from the root is what triggers its release.
    Root::Get()->RemoveObject(Manager(), kRootResourceManagers);
    EXPECT_TRUE(log.Contains("Releasing resource manager for class: Sound"));
    EXPECT_EQ(Manager()->GetActiveSourceCount(), 0u);
    EXPECT_EQ(held->m_PlayingCount, 0);
    // The sound that PlaySound kept loaded goes; the held one stays with its holder.
    EXPECT_FALSE(kept);
    EXPECT_EQ(held->GetRefCount(), 1);
    Render(0.02);  // the stopped sources' declicking ramp
    EXPECT_LT(Render(0.1).Rms(), kSilence);
}

}  // namespace
