#include "engine/core/root/root.h"
#include "engine/platform/media/audio_device.h"
#include "tests/engine/platform/media/audio_fixture.h"

#include <AL/al.h>

#include <cmath>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

namespace {

using namespace Vek;
using VekTest::AudioTest;
using VekTest::EncodeOggTone;
using VekTest::Samples;
using VekTest::SourceInt;

class StreamTest : public AudioTest {
protected:
    // Quiet (0.05) before 3 s, loud (0.5) after, 6 s of stereo.
    static std::string StepFile() {
        return VekTest::EncodeOggVorbis(2, kRate, 6 * kRate, [](u32 f, u32) {
            const f32 amplitude = f < 3 * kRate ? 0.05f : 0.5f;
            return amplitude * std::sin(2.0f * f32(M_PI) * 440.0f * f32(f) / f32(kRate));
        });
    }
    static constexpr f64 kQuiet = 2000.0;
    static constexpr f64 kLoud = 5000.0;

    RefPtr<SoundStream> Stream(const VekString& name) {
        RefPtr<SoundStream> s(Manager()->GetStream(name, nullptr, true, false));
        return s;
    }
    // Renders seconds of output in chunks faster than real time, letting the
    // worker refill after each; counts the chunks after which the source had
    // run dry.
    Samples Pump(SoundStream* stream, f64 seconds, f64 chunk = 0.25, u32* ranDry = nullptr) {
        Samples all;
        for (f64 done = 0.0; done < seconds - 1e-9; done += chunk) {
            Samples part = Render(std::min(chunk, seconds - done));
            all.m_Data.insert(all.m_Data.end(), part.m_Data.begin(), part.m_Data.end());
            if (ranDry && SourceInt(stream->GetSourceName(), AL_SOURCE_STATE) != AL_PLAYING) ++*ranDry;
            stream->WaitForRefill();
        }
        return all;
    }
    static s32 Queued(SoundStream* s) { return SourceInt(s->GetSourceName(), AL_BUFFERS_QUEUED); }
};

TEST_F(StreamTest, BufferSizesOfTheFormatsAndLoadErrors) {
    const struct {
        u32 channels, rate, bytes;
    } cases[] = {{2, 44100, 44100}, {1, 22050, 11024}, {6, 48000, 144000}, {4, 44100, 88200}, {1, 44100, 22050}};
    for (const auto& c : cases) {
        const VekString name = "f" + std::to_string(c.channels) + "_" + std::to_string(c.rate) + ".ogg";
        AddFile(name, EncodeOggTone(c.channels, c.rate, 0.3));
        RefPtr<SoundStream> s = Stream(name);
        ASSERT_TRUE(s) << name;
        EXPECT_EQ(s->GetDecodeBufferSize(), c.bytes) << name;
        EXPECT_EQ(s->GetChannels(), c.channels) << name;
        EXPECT_NEAR(s->GetDuration(), 0.3, 0.001) << name;
    }

    AddFile("three.ogg", EncodeOggTone(3, 22050, 0.2));
    AddFile("broken.ogg", "not an ogg file at all");
    VekTest::LogCapture log;
    EXPECT_FALSE(Stream("three.ogg"));
    EXPECT_TRUE(log.Contains("SoundStream::Unsupported ogg file format..."));
    EXPECT_FALSE(Stream("broken.ogg"));
    EXPECT_TRUE(log.Contains("SoundStream::Failed to open ogg file..."));
    EXPECT_TRUE(log.Contains("SoundManager::GetStream() -> Could not load broken.ogg"));
    Manager()->PlayStream(1.0f, "missing.ogg", 1);
    EXPECT_TRUE(log.Contains("SoundManager::GetStream() -> Could not load missing.ogg"));
    // Released as the test went, the good ones left the list; the failed never entered it.
    EXPECT_TRUE(Manager()->m_Streams.empty());
    EXPECT_EQ(Manager()->GetStream("", nullptr, false, false), nullptr);
}

TEST_F(StreamTest, ShortStreamEndsAndPlaysAgainFromTheStart) {
    AddFile("short.ogg", EncodeOggTone(2, kRate, 1.0));
    RefPtr<SoundStream> s = Stream("short.ogg");
    ASSERT_TRUE(s);
    // Nothing is decoded before it plays; its first half second is queued
    // as it starts, and the worker queues the rest (a second of audio fits
    // the queue).
    EXPECT_EQ(Queued(s.Get()), 0);
    EXPECT_FALSE(s->IsPlaying());
    ASSERT_TRUE(s->Play(false, 1, false));
    EXPECT_GE(Queued(s.Get()), 2);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_TRUE(s->m_Running);
    s->WaitForRefill();
    EXPECT_EQ(Queued(s.Get()), 4);

    // Its worker ends at its first refill; the queue still plays out.
    EXPECT_GT(Pump(s.Get(), 0.5).Rms(), kLoud);
    s->Join();
    EXPECT_FALSE(s->m_Running);
    EXPECT_TRUE(s->IsPlaying());
    Samples rest = Render(0.7);
    EXPECT_GT(rest.Rms(0, kRate / 2 - 500), kLoud);
    EXPECT_LT(rest.Rms(kRate / 2 + 500, kRate / 5), kSilence);
    EXPECT_FALSE(s->IsPlaying());

    // Played again it starts from the beginning, not with the old queue.
    ASSERT_TRUE(s->Play(false, 1, false));
    s->WaitForRefill();
    EXPECT_EQ(Queued(s.Get()), 4);
    Samples again = Pump(s.Get(), 1.2);
    EXPECT_GT(again.Rms(0, kRate - 500), kLoud);
    EXPECT_LT(again.Rms(kRate + 500, kRate / 10), kSilence);
    s->Join();
    EXPECT_FALSE(s->IsPlaying());

    // A one-shot stream of the manager goes once it has stopped.
    Manager()->PlayStream(0.5f, "short.ogg", 1);
    ASSERT_EQ(Manager()->m_Streams.size(), 2u);
    SoundStream* once = Manager()->m_Streams.back().m_Stream;
    EXPECT_EQ(once->GetRefCount(), 1);
    EXPECT_FLOAT_EQ(once->GetVolume(), 0.5f);
    Pump(once, 1.2);
    once->Join();
    Manager()->Update(0.016f);
    EXPECT_EQ(Manager()->m_Streams.size(), 1u);
}

// A stream whose worker can be held at a point until the test lets it go on.
class GatedStream : public SoundStream {
public:
    explicit GatedStream(const char* name) : SoundStream(name) {}
    void LetGo() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Go = true;
        m_Changed.notify_all();
    }

protected:
    // Worker: waits there until let go; sets arrived first (when given).
    void Hold(bool* arrived) {
        std::unique_lock<std::mutex> lock(m_Mutex);
        if (m_Go) return;
        if (arrived) *arrived = true;
        m_Changed.notify_all();
        m_Changed.wait(lock, [this] { return m_Go; });
    }
    std::mutex m_Mutex;
    std::condition_variable m_Changed;

private:
    bool m_Go = false;
};

// Held at the end of the file: a Play can land exactly while the stream is
// ending.
class EndGateStream : public GatedStream {
public:
    EndGateStream() : GatedStream("gate.ogg") {}
    void WaitForEnd() {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Changed.wait(lock, [this] { return m_AtEnd; });
    }

protected:
    void OnDecoderEnd() override { Hold(&m_AtEnd); }

private:
    bool m_AtEnd = false;
};

TEST_F(StreamTest, PlayWhileTheStreamEndsStartsIt) {
    for (bool loop : {false, true}) {
        RefPtr<EndGateStream> s(new EndGateStream);
        RefPtr<File> file(VekTest::MemoryFileOf(EncodeOggTone(2, kRate, 1.0)));
        ASSERT_TRUE(s->Load(file.Get()));
        ASSERT_TRUE(s->Play(false, 1, false));
        Render(0.3);
        s->WaitForEnd();
        // The worker has found the end and not yet decided to stop.
        ASSERT_TRUE(s->Play(loop, 1, false));
        s->LetGo();
        // The tail of the first play (0.7 s), then the start again.
        Samples out = Pump(s.Get(), 1.2);
        EXPECT_GT(out.Rms(u32(0.8 * kRate), u32(0.3 * kRate)), kLoud) << loop;
        if (loop) {
            EXPECT_TRUE(s->m_Running);
        }
        s->Close();
    }
}

// Its worker's thread, once it stops serving, lives on until let go, as a
// thread that waits for the processor does.
class LingeringStream : public GatedStream {
public:
    LingeringStream() : GatedStream("linger.ogg") {}

protected:
    void Run() override {
        SoundStream::Run();
        Hold(nullptr);
    }
};

TEST_F(StreamTest, AStreamThatPlayedOutStopsPlayingWhileItsThreadStillEnds) {
    RefPtr<LingeringStream> s(new LingeringStream);
    RefPtr<File> file(VekTest::MemoryFileOf(EncodeOggTone(2, kRate, 0.2)));
    ASSERT_TRUE(s->Load(file.Get()));
    ASSERT_TRUE(s->Play(false, 1, false));
    Pump(s.Get(), 0.1, 0.1);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_TRUE(s->m_Running);
    // Played out: nothing more comes, though the thread has not ended.
    Pump(s.Get(), 0.3, 0.1);
    EXPECT_TRUE(s->m_Running);
    EXPECT_FALSE(s->IsPlaying());
    s->LetGo();
    s->Join();
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(StreamTest, ThirtySecondsFasterThanRealTimeNeverRunDry) {
    AddFile("music.ogg", EncodeOggTone(2, kRate, 30.0));
    RefPtr<SoundStream> s = Stream("music.ogg");
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->Play(false, 1, false));
    // The worker fills the queue as it starts; a caller faster than real
    // time waits for that before its first second.
    s->WaitForRefill();
    u32 ranDry = 0;
    // Four buffers played between two refills.
    Samples out = Pump(s.Get(), 29.9, 1.0, &ranDry);
    EXPECT_EQ(ranDry, 0u);
    // No gap: every 10 ms of the 29.9 s is heard.
    u32 silent = 0;
    for (u32 f = 0; f + kRate / 100 <= out.Frames(); f += kRate / 100)
        if (out.Rms(f, kRate / 100) < kLoud) ++silent;
    EXPECT_EQ(silent, 0u);
    Pump(s.Get(), 0.5);
    s->Join();
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(StreamTest, LoopingStreamStartsOverAndResetsItsTime) {
    AddFile("loop.ogg", EncodeOggTone(2, kRate, 1.0));
    RefPtr<SoundStream> s = Stream("loop.ogg");
    ASSERT_TRUE(s && s->Play(true, 1, false));
    s->Update(0.25f);
    EXPECT_FLOAT_EQ(s->GetPlayedTime(), 0.25f);
    // The first refill after a buffer has played finds the end and starts the file over.
    Render(0.25);
    s->WaitForRefill();
    EXPECT_FLOAT_EQ(s->GetPlayedTime(), 0.0f);
    u32 ranDry = 0;
    Samples out = Pump(s.Get(), 3.5, 0.25, &ranDry);
    EXPECT_EQ(ranDry, 0u);
    for (u32 f = 0; f + kRate / 10 <= out.Frames(); f += kRate / 10) EXPECT_GT(out.Rms(f, kRate / 10), kLoud) << f;
    EXPECT_TRUE(s->IsPlaying());
}

TEST_F(StreamTest, FadesHoldOneReference) {
    AddFile("music.ogg", EncodeOggTone(2, kRate, 1.0));
    RefPtr<SoundStream> s = Stream("music.ogg");
    ASSERT_TRUE(s);
    s->SetVolume(0.8f);
    EXPECT_FLOAT_EQ(VekTest::SourceFloat(s->GetSourceName(), AL_GAIN), 0.6f);

    // Start -1: from the current volume.
    EXPECT_TRUE(Manager()->FadeStream(s.Get(), -1.0f, 0.0f, 1.0f));
    EXPECT_EQ(s->GetRefCount(), 2);
    Manager()->Update(0.5f);
    EXPECT_NEAR(s->GetVolume(), 0.4f, 1e-5);
    // A second fade while one runs keeps the single reference.
    EXPECT_TRUE(Manager()->FadeStream(s.Get(), 0.2f, 1.0f, 2.0f));
    EXPECT_FLOAT_EQ(s->GetVolume(), 0.2f);
    EXPECT_EQ(s->GetRefCount(), 2);
    Manager()->Update(1.0f);
    EXPECT_NEAR(s->GetVolume(), 0.6f, 1e-5);
    // A fade of 0 s ends the running one and gives its reference back.
    EXPECT_TRUE(Manager()->FadeStream(s.Get(), -1.0f, 0.3f, 0.0f));
    EXPECT_FLOAT_EQ(s->GetVolume(), 0.3f);
    EXPECT_EQ(s->GetRefCount(), 1);
    // A fade that runs out lands on its target.
    EXPECT_TRUE(Manager()->FadeStream(s.Get(), -1.0f, 0.9f, 0.5f));
    Manager()->Update(0.6f);
    EXPECT_FLOAT_EQ(s->GetVolume(), 0.9f);
    EXPECT_EQ(s->GetRefCount(), 1);

    // Only the fade holds this stream: it goes when the fade ends.
    SoundStream* loose = Manager()->GetStream("music.ogg", nullptr, true, false);
    ASSERT_TRUE(loose);
    EXPECT_TRUE(Manager()->FadeStream(loose, 1.0f, 0.0f, 0.1f));
    Manager()->Update(0.2f);
    EXPECT_EQ(Manager()->m_Streams.size(), 1u);

    RefPtr<SoundStream> outside(new SoundStream("music.ogg"));
    EXPECT_FALSE(Manager()->FadeStream(outside.Get(), 1.0f, 0.0f, 1.0f));
    EXPECT_FALSE(Manager()->SetReleaseWhenStopped(outside.Get(), true));
}

TEST_F(StreamTest, SeekOnPausedAndPlayingStreams) {
    AddFile("step.ogg", StepFile());
    RefPtr<SoundStream> s = Stream("step.ogg");
    ASSERT_TRUE(s && s->Play(false, 1, false));
    EXPECT_LT(Pump(s.Get(), 0.5).Rms(), kQuiet);

    // Paused: the queue is filled again from the new place, heard at once on resume.
    s->Pause();
    s->WaitForRefill();
    EXPECT_EQ(s->GetPauseCount(), 1);
    Render(0.02);  // the source's declicking ramp
    EXPECT_LT(Render(0.1).Rms(), kSilence);
    EXPECT_TRUE(s->Seek(4.0f));
    EXPECT_FLOAT_EQ(s->GetPlayedTime(), 4.0f);
    s->Resume();
    s->WaitForRefill();
    Samples resumed = Render(0.1);
    EXPECT_GT(resumed.Rms(kRate / 100, kRate / 20), kLoud);

    // Playing: what is queued plays first, the new place follows.
    EXPECT_TRUE(s->Seek(0.5f));
    EXPECT_FLOAT_EQ(s->GetPlayedTime(), 0.5f);
    Samples queued = Pump(s.Get(), 2.0);
    EXPECT_GT(queued.Rms(0, kRate), kLoud);
    Samples after = Pump(s.Get(), 1.0);
    EXPECT_LT(after.Rms(kRate / 2, kRate / 2), kQuiet);

    VekTest::LogCapture log;
    EXPECT_FALSE(s->Seek(100.0f));
    EXPECT_TRUE(log.Contains("SoundStream: Seek failed with code -131"));

    // Without a worker the main thread seeks; the queue is filled from
    // there as the stream plays, and heard at once.
    s->Close();
    EXPECT_FALSE(s->Seek(1.0f));
    AddFile("step2.ogg", StepFile());
    RefPtr<SoundStream> idle = Stream("step2.ogg");
    EXPECT_TRUE(idle->Seek(3.5f));
    EXPECT_TRUE(idle->Seek(3.0f));
    EXPECT_EQ(Queued(idle.Get()), 0);
    ASSERT_TRUE(idle->Play(false, 1, false));
    EXPECT_GT(Render(0.2).Rms(kRate / 100, kRate / 10), kLoud);
}

TEST_F(StreamTest, OneWorkerPerPlayingStreamJoinedOnStop) {
    static std::mutex mutex;
    static std::set<std::thread::id> threads;
    threads.clear();
    RootHooks saved = GetRootHooks();
    GetRootHooks().m_ThreadCrashHandlers = [](bool process, bool thread) {
        std::lock_guard<std::mutex> lock(mutex);
        if (!process && thread) threads.insert(std::this_thread::get_id());
    };

    AddFile("a.ogg", EncodeOggTone(2, kRate, 4.0));
    RefPtr<SoundStream> a = Stream("a.ogg");
    RefPtr<SoundStream> b = Stream("a.ogg");
    ASSERT_TRUE(a && b);
    EXPECT_FALSE(a->m_Running);
    ASSERT_TRUE(a->Play(false, 1, false) && b->Play(false, 1, false));
    // Playing again does not start a second worker.
    ASSERT_TRUE(a->Play(false, 1, false));
    a->WaitForRefill();
    b->WaitForRefill();
    {
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_EQ(threads.size(), 2u);
        EXPECT_FALSE(threads.count(std::this_thread::get_id()));
    }
    EXPECT_NE(a->m_SystemThread->get_id(), b->m_SystemThread->get_id());

    a->Close();
    EXPECT_FALSE(a->m_Running);
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_EQ(SourceInt(a->GetSourceName(), AL_BUFFERS_QUEUED), 0);
    EXPECT_FALSE(a->Play());
    // A stream deleted while it plays joins its worker first.
    EXPECT_TRUE(b->m_Running);
    b = nullptr;
    EXPECT_EQ(Manager()->m_Streams.size(), 1u);
    GetRootHooks() = saved;
}

TEST_F(StreamTest, ManagedStreamsOwnersVolumesAndReloads) {
    AddFile("m.ogg", EncodeOggTone(1, 22050, 0.5));
    int ownerA = 0, ownerB = 0;
    SoundStream* shared = Manager()->GetStream("m.ogg", nullptr, false, false);
    RefPtr<SoundStream> hold(shared);
    // Unowned, the stream is adopted by the first owner that asks.
    EXPECT_EQ(Manager()->GetStream("m.ogg", &ownerA, false, false), shared);
    EXPECT_EQ(Manager()->m_Streams.front().m_Owner, &ownerA);
    RefPtr<SoundStream> other(Manager()->GetStream("m.ogg", &ownerB, false, true));
    other->Release();
    EXPECT_NE(other.Get(), shared);
    EXPECT_EQ(Manager()->FindStream("m.ogg", &ownerA), shared);
    EXPECT_EQ(Manager()->FindStream("m.ogg", &ownerB), other.Get());
    EXPECT_EQ(Manager()->FindStream("m.ogg", nullptr), shared);
    EXPECT_EQ(Manager()->FindStream("n.ogg", nullptr), nullptr);
    RefPtr<Object> viaClass(Manager()->GetResource("m.ogg", false, SoundStream::StaticGetClass()));
    EXPECT_EQ(viaClass.Get(), static_cast<Object*>(shared));
    std::vector<Object*> listed;
    EXPECT_EQ(Manager()->EnumObjects(1, listed), 2u);

    // Group volumes reach the streams (mono: no channel factor).
    shared->SetVolume(0.8f);
    Manager()->SetGroupVolume(1, 0.5f);
    EXPECT_FLOAT_EQ(VekTest::SourceFloat(shared->GetSourceName(), AL_GAIN), 0.4f);
    EXPECT_TRUE(shared->Play(false, 4, false));
    EXPECT_FLOAT_EQ(VekTest::SourceFloat(shared->GetSourceName(), AL_GAIN), 0.8f);

    // Time runs only while it plays and is not paused.
    Manager()->Update(0.1f);
    EXPECT_FLOAT_EQ(shared->GetPlayedTime(), 0.1f);
    shared->Pause();
    Manager()->Update(0.1f);
    EXPECT_FLOAT_EQ(shared->GetPlayedTime(), 0.1f);
    shared->Resume();
    EXPECT_EQ(shared->GetPauseCount(), 0);

    // Reloading reopens the file by the stream's name.
    VekTest::LogCapture log;
    EXPECT_TRUE(Manager()->ReloadResource(shared));
    EXPECT_FALSE(shared->IsPlaying());
    EXPECT_FLOAT_EQ(shared->GetPlayedTime(), 0.0f);
    RefPtr<SoundStream> lost(new SoundStream("gone.ogg"));
    EXPECT_FALSE(Manager()->ReloadResource(lost.Get()));
    EXPECT_TRUE(log.Contains("Reload resource failed for SoundStream gone.ogg (file not found)"));

    // Group 1 takes a stream once; removing it unlinks the entry.
    EXPECT_EQ(Manager()->InsertObject(lost.Get()), 1);
    EXPECT_EQ(Manager()->InsertObject(lost.Get(), 1), VEK_GROUP_NONE);
    EXPECT_EQ(Manager()->RemoveObject(lost.Get()), 1);
    EXPECT_EQ(Manager()->RemoveObject(lost.Get(), 1), 0);
    EXPECT_EQ(lost->GetParentCount(), 0);
    EXPECT_EQ(Manager()->RemoveObject(other.Get(), 1), 1);
    EXPECT_EQ(Manager()->m_Streams.size(), 1u);
}

}  // namespace
