// CPU time of a music stream's worker thread per second of music, on the
// loopback device: faster than real time (the decoding work alone) and at
// the real pace (with the worker's 50 ms wake-ups). And the time of a seek
// followed by the first block decoded, on a good file.

#include "engine/core/files/memory_file.h"
#include "engine/platform/media/audio_device.h"
#include "engine/platform/media/sound_manager.h"
#include "engine/platform/media/sound_stream.h"
#include "engine/platform/media/vorbis_decoder.h"
#include "tests/engine/platform/media/ogg_writer.h"

#include <AL/al.h>
#include <benchmark/benchmark.h>

#include <pthread.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace Vek;

constexpr u32 kRate = 44100;

// Stereo music: two tones and a little noise, so the decoder has real work.
const std::string& Music(f64 seconds) {
    static std::string made;
    static f64 length = 0;
    if (length != seconds) {
        u32 noise = 12345;
        made = VekTest::EncodeOggVorbis(2, kRate, u32(seconds * kRate), [&](u32 f, u32 c) {
            noise = noise * 1664525u + 1013904223u;
            const f64 t = f64(f) / kRate;
            return float(0.3 * std::sin(2 * M_PI * 220.0 * t) + 0.2 * std::sin(2 * M_PI * (330.0 + 110.0 * c) * t) +
                         0.02 * (f64(noise >> 8) / f64(1u << 24) - 0.5));
        });
        length = seconds;
    }
    return made;
}

f64 ThreadCpuSeconds(std::thread& thread) {
    clockid_t clock;
    if (pthread_getcpuclockid(thread.native_handle(), &clock) != 0) return 0.0;
    timespec ts{};
    clock_gettime(clock, &ts);
    return f64(ts.tv_sec) + f64(ts.tv_nsec) * 1e-9;
}

struct Usage {
    f64 m_Cpu = 0.0;      // the worker's CPU seconds
    f64 m_Decoded = 0.0;  // seconds of music it decoded: played plus queued
};

// Streams seconds of music, rendering a chunk at a time; paced, each chunk
// waits for its real time. The file is longer than that, so the worker still
// runs at the end.
Usage StreamMusic(f64 seconds, f64 chunk, bool paced) {
    const std::string& bytes = Music(seconds + 5.0);
    RefPtr<File> file(MemoryFile::CreateReadOnly(bytes.data(), s32(bytes.size())));
    RefPtr<SoundStream> stream(new SoundStream("music.ogg"));
    if (!stream->Load(file.Get()) || !stream->Play(false, 1, false)) return {};
    // The worker fills the queue as it starts.
    if (!paced) stream->WaitForRefill();
    std::vector<s16> out(size_t(chunk * kRate) * 2);
    const auto start = std::chrono::steady_clock::now();
    f64 done = 0.0;
    for (; done < seconds - 1e-9; done += chunk) {
        Audio::RenderLoopback(out.data(), u32(out.size() / 2));
        if (paced)
            std::this_thread::sleep_until(start + std::chrono::duration<f64>(done + chunk));
        else
            stream->WaitForRefill();
    }
    Usage usage;
    usage.m_Cpu = ThreadCpuSeconds(*stream->m_SystemThread);
    ALint queued = 0;
    alGetSourcei(stream->GetSourceName(), AL_BUFFERS_QUEUED, &queued);
    usage.m_Decoded = done + 0.25 * queued;
    return usage;
}

struct AudioSetup {
    AudioSetup() { Audio::InitLoopback(kRate); }
    ~AudioSetup() {
        delete SoundManager::GetIfExists();
        Audio::Shutdown();
    }
};

void Report(benchmark::State& state, const Usage& total) {
    state.counters["worker_cpu_ms_per_music_s"] = 1000.0 * total.m_Cpu / total.m_Decoded;
    state.counters["worker_cpu_percent"] = 100.0 * total.m_Cpu / total.m_Decoded;
}

void Run(benchmark::State& state, f64 music, f64 chunk, bool paced) {
    AudioSetup audio;
    Usage total;
    for (auto _ : state) {
        const Usage u = StreamMusic(music, chunk, paced);
        total.m_Cpu += u.m_Cpu;
        total.m_Decoded += u.m_Decoded;
    }
    Report(state, total);
}

void BM_StreamFasterThanRealTime(benchmark::State& state) { Run(state, 30.0, 0.25, false); }
BENCHMARK(BM_StreamFasterThanRealTime)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StreamRealTime(benchmark::State& state) { Run(state, 5.0, 0.01, true); }
BENCHMARK(BM_StreamRealTime)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

// Seeks to spread-out points of a 60-second file, each followed by 4096
// bytes decoded (what a stream does after a seek).
void BM_SeekAndDecode(benchmark::State& state) {
    const std::string& music = Music(60.0);
    RefPtr<File> file(MemoryFile::CreateReadOnly(music.data(), s32(music.size())));
    VorbisDecoder decoder;
    if (!decoder.Open(file.Get())) {
        state.SkipWithError("no decoder");
        return;
    }
    std::vector<u8> buffer(4096);
    f64 at = 0;
    for (auto _ : state) {
        at = std::fmod(at + 17.3, 59.0);
        benchmark::DoNotOptimize(decoder.SeekTime(at));
        benchmark::DoNotOptimize(decoder.Decode(buffer.data(), u32(buffer.size()), 2));
    }
}
BENCHMARK(BM_SeekAndDecode)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
