// Frames of 1280 x 720 Ogg Theora video decoded (and converted to 32-bit
// pixels) per second: by one decoder on one thread, through the video kit's
// manager with its worker threads for one clip played as fast as frames come,
// and for several clips at once. Real time is 30 frames per second per clip.

#include "compat/video/theora_decoder.h"
#include "compat/video/video_manager.h"
#include "tests/compat/video/theora_writer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kWidth = 1280, kHeight = 720, kFrames = 90, kFps = 30;

// Moving gradients under drifting blocks and a little grain: detail and
// motion the encoder cannot skip, as in rendered game footage.
uint32_t Footage(int frame, int x, int y, int width, int height) {
    const double t = frame / double(kFps);
    int r = int(128 + 100 * std::sin(x * 0.01 + t * 2.0));
    int g = int(128 + 100 * std::sin(y * 0.013 - t * 1.5));
    int b = int(128 + 100 * std::sin((x + y) * 0.007 + t));
    if (((x + frame * 4) / 64 + (y + frame * 2) / 48) % 3 == 0) std::swap(r, b);
    uint32_t h = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u ^ uint32_t(frame) * 83492791u;
    int grain = int((h >> 13) & 15) - 8;
    auto c = [&](int v) { return uint32_t(std::clamp(v + grain, 0, 255)); };
    return 0xFF000000u | c(r) << 16 | c(g) << 8 | c(b);
}

const std::string& Clip() {
    static const std::string bytes = [] {
        VekTest::TheoraSpec spec;
        spec.m_Width = kWidth;
        spec.m_Height = kHeight;
        spec.m_Frames = kFrames;
        spec.m_FpsNumerator = kFps;
        spec.m_Quality = 48;
        spec.m_Picture = Footage;
        return VekTest::EncodeTheora(spec);
    }();
    return bytes;
}

video::MemorySource* Source() { return new video::MemorySource({Clip().begin(), Clip().end()}, "footage.ogv"); }

int Workers() {
    int n = int(std::thread::hardware_concurrency());
    return n <= 2 ? 1 : n - 1;
}

// One decoder on the benchmark's thread.
void BM_DecodeOneThread(benchmark::State& state) {
    video::TheoraDecoder decoder{std::unique_ptr<video::DataSource>(Source())};
    if (!decoder.Open()) {
        state.SkipWithError("no clip");
        return;
    }
    std::vector<uint8_t> pixels(size_t(kWidth) * kHeight * 4);
    int frames = 0, index = 0;
    for (auto _ : state) {
        if (!decoder.DecodeNext(pixels.data(), index)) {
            decoder.SeekTo(0, pixels.data(), index);
        }
        ++frames;
        benchmark::DoNotOptimize(pixels.data());
    }
    state.counters["frames/s"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodeOneThread)->Unit(benchmark::kMillisecond)->UseRealTime();

// Clips played through the manager as fast as their frames are decoded:
// each step waits for the next frame of every clip, takes it and moves the
// clocks on by one frame.
void BM_PlayThroughManager(benchmark::State& state) {
    const int clipCount = int(state.range(0));
    video::Manager manager(Workers());
    std::vector<video::Clip*> clips;
    for (int i = 0; i < clipCount; ++i) {
        video::Clip* clip = manager.CreateClip(Source(), video::kOutputBgrx, 25);
        if (!clip) {
            state.SkipWithError("no clip");
            return;
        }
        clip->SetAutoRestart(true);
        clips.push_back(clip);
    }
    int64_t frames = 0;
    for (auto _ : state) {
        for (video::Clip* clip : clips) {
            // One frame ahead is enough to take the next.
            clip->WaitForCache(1.0f / 25.0f, 10.0f);
            if (video::Frame* f = clip->DueFrame()) {
                benchmark::DoNotOptimize(f->Pixels()[0]);
                clip->PopFrame();
                ++frames;
            }
        }
        manager.Update(1.0f / kFps);
    }
    state.counters["frames/s"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    state.counters["x real time"] =
        benchmark::Counter(double(frames) / (double(kFps) * clipCount), benchmark::Counter::kIsRate);
    state.counters["workers"] = manager.WorkerCount();
}
BENCHMARK(BM_PlayThroughManager)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
