// Texture loading and sprite drawing on the recording device, which keeps
// textures in memory and draws nothing: the figures are the CPU side of the
// texture code (PNG decoding, sprite tables, corner maths and batching).

#include "bench/bench_package.h"
#include "compat/d3d/recording_device.h"
#include "engine/core/files/memory_file.h"
#include "engine/core/files/package.h"
#include "engine/core/files/vector_file.h"
#include "engine/core/root/root.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/graphics_device.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/textures/texture.h"

#include <benchmark/benchmark.h>
#include <stb/stb_image_write.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace Vek;

using VekBench::BenchPackage;

// Makes the atlas in memory once: the PNG and its sprite table go into the package as two entries,
// and the benchmarks load them from there.
struct Setup {
    Setup() {
        m_Ok = VekBench::StartRecordingDevice(1280, 720);
        m_Package = new BenchPackage;
        Root::Get()->InsertObject(m_Package, kRootPackages);

        // A 2048 x 2048 atlas of 32 x 32 cells and its table of 1000 sprites.
        const int size = 2048;
        std::vector<u8> rgba(size_t(size) * size * 4);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                u8* p = &rgba[(size_t(y) * size + x) * 4];
                // The channels vary from pixel to pixel, so the PNG decoder gets real work instead
                // of one flat colour. Alpha alternates between 255 and 128 from cell to cell like
                // a chessboard.
                p[0] = u8(x * 7 + y);
                p[1] = u8(y * 3);
                p[2] = u8((x ^ y) & 0xFF);
                p[3] = u8(((x / 32) + (y / 32)) & 1 ? 255 : 128);
            }
        std::string png;
        // The writer hands its output to the callback, which appends it to the string passed as
        // context. The last argument is the length of a row in bytes, 2048 x 4 = 8192.
        stbi_write_png_to_func(
            [](void* ctx, void* data, int n) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), n); },
            &png, size, size, 4, rgba.data(), size * 4);
        m_Package->m_Files["atlas.png"] = png;
        RefPtr<Texture> t(new Texture("table"));
        t->CreateEmpty(size, size);
        // 64 cells to a row, starting at cell 1: sprite 999 lies in column 39 of row 15, at x =
        // 1248, y = 480. These 999 come on top of sprite 0, which makes the 1000 the load
        // benchmark expects.
        for (int i = 1; i < 1000; ++i) t->AddSprite(i % 64 * 32, i / 64 * 32, i % 64 * 32 + 32, i / 64 * 32 + 32, 16, 16);
        // A scratch texture without pixels of its own serves only to write the table in the
        // engine's format.
        RefPtr<VectorFile> ex(new VectorFile);
        t->SaveTextureExData(ex.Get());
        m_Package->m_Files["atlas.png_ex"] = std::string(ex->m_Data.begin(), ex->m_Data.end());
    }
    ~Setup() {
        Root::Get()->RemoveObject(m_Package, kRootPackages);
        VekBench::StopRecordingDevice();
    }
    bool m_Ok = false;
    BenchPackage* m_Package = nullptr;
};

Setup& GetSetup() {
    static Setup s;
    return s;
}

void BM_LoadAtlas2048With1000Sprites(benchmark::State& state) {
    Setup& s = GetSetup();
    if (!s.m_Ok) {
        state.SkipWithError("no device");
        return;
    }
    for (auto _ : state) {
        // A new texture and a newly opened file on each pass, so that every iteration decodes the
        // whole PNG again.
        RefPtr<Texture> t(new Texture("atlas.png"));
        RefPtr<File> f(s.m_Package->OpenFile("atlas.png"));
        // The sprite count shows that the table was read along with the picture; pixels alone
        // would not give 1000.
        if (!t->Load(f.Get()) || t->GetSpriteCount() != 1000) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(t->GetDeviceTexture());
    }
}

void BM_DrawSprites10000OneTexture(benchmark::State& state) {
    Setup& s = GetSetup();
    RefPtr<Texture> t(new Texture("atlas.png"));
    RefPtr<File> f(s.m_Package->OpenFile("atlas.png"));
    if (!s.m_Ok || !t->Load(f.Get())) {
        state.SkipWithError("no texture");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        VekBench::BeginRecordedFrame();
        state.ResumeTiming();
        // Fills the 1280 x 720 target in rows of 128: the last sprite, 9999, is drawn at x = 150,
        // y = 702. The number 1 + i % 999 runs through 1 to 999 and never picks sprite 0. Angle
        // and unequal scales change or skew the corners, so the full corner maths is run.
        for (int i = 0; i < 10000; ++i)
            t->DrawSprite(f32(i % 128) * 10, f32(i / 128) * 9, u32(1 + i % 999), f32(i) * 0.01f, 1.25f, 0.75f, 0,
                          Color(0xFFFFFFFFu));
        // Timed as well: quads still waiting in the batch would otherwise go uncounted.
        Graphics::FlushBatch(false);
        state.PauseTiming();
        Graphics::EndRendering();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}

BENCHMARK(BM_LoadAtlas2048With1000Sprites)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawSprites10000OneTexture)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
