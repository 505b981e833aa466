// Sprites per second through the batch: AddQuad and the flushes that draw it,
// on the OpenGL device (run with SDL_VIDEODRIVER=offscreen for Mesa's
// software renderer). The frame's present is left out of the timing.

#include "engine/core/root/root.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/device_texture.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/graphics_device.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/transforms.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace Vek;

// At 128 sprites a row, 10000 of them fill 78 full rows and 16 places of the next, which is what
// the positions in DrawSprites rely on to stay inside the 256 pixel window.
constexpr int kSprites = 10000;

struct Renderer {
    Renderer() {
        InitSettings s;
        s.m_WindowWidth = s.m_WindowHeight = 256;
        s.m_VSync = 0;
        s.m_ProportionalScaling = 0;
        Root::Get()->m_Settings = s;
        m_Ok = DX8Graphics::Init(s);
        // When Init fails the loop makes no texture, so m_Textures stays empty; DrawSprites tests
        // m_Ok before it indexes the vector.
        for (int i = 0; m_Ok && i < 16; ++i) {
            GfxTexture* t = Graphics::CreateTexture(16, 16);
            // Each texture gets its own opaque grey. The factor repeats one byte three times and i
            // stops at 15, so no byte carries into the next: 15 * 0x0F = 0xE1 gives 0xFFE1E1E1.
            Graphics::FillRectTexture(t, 16, 16, 0xFF000000u | u32(i) * 0x0F0F0F);
            m_Textures.push_back(t);
        }
    }
    ~Renderer() {
        // The textures came from the device, so they are released while it still exists.
        for (GfxTexture* t : m_Textures) t->Release();
        DX8Graphics::ShutDown();
    }
    bool m_Ok = false;
    std::vector<GfxTexture*> m_Textures;
};

Renderer& GetRenderer() {
    // Built on the first call and shared by both benchmarks, so the device and the textures are
    // set up once, outside the timed loops.
    static Renderer r;
    return r;
}

// textures must lie between 1 and 16: it is the divisor that picks the texture, and m_Textures
// holds 16.
void DrawSprites(benchmark::State& state, int textures) {
    Renderer& r = GetRenderer();
    if (!r.m_Ok) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    BasicVertex quad[4] = {{0, 0, 0, 0xFFFFFFFFu, 0, 0},
                           {2, 0, 0, 0xFFFFFFFFu, 1, 0},
                           {2, 2, 0, 0xFFFFFFFFu, 1, 1},
                           {0, 2, 0, 0xFFFFFFFFu, 0, 1}};
    for (auto _ : state) {
        state.PauseTiming();
        Graphics::BeginRendering();
        Graphics::SetRenderMode(Graphics::kRenderMode2D);
        Graphics::SetBlendMode(1);
        state.ResumeTiming();
        for (int i = 0; i < kSprites; ++i) {
            // With 1 the same texture is set for every sprite; with 16 it differs from one sprite
            // to the next, which is the worst case for batching by texture.
            Graphics::SetTexture(r.m_Textures[size_t(i % textures)]);
            // Sprites lie side by side in a grid of 2 pixel steps: i = 300 gives column 44 and row
            // 2, so x = 88 and y = 4. The last column starts at 254 and ends at the window's edge,
            // 256.
            f32 x = f32(i % 128) * 2, y = f32(i / 128 % 128) * 2;
            for (int c = 0; c < 4; ++c) {
                // Corners run around the quad: 1 and 2 are on the right, 2 and 3 at the bottom.
                // Only the positions change; colours and texture coordinates stay as set above.
                quad[c].m_X = x + (c == 1 || c == 2 ? 2.0f : 0.0f);
                quad[c].m_Y = y + (c >= 2 ? 2.0f : 0.0f);
            }
            Graphics::AddQuad(quad);
        }
        // Flushed while the clock runs, so that quads still waiting in the batch are paid for in
        // this pass.
        Graphics::FlushBatch(false);
        state.PauseTiming();
        Graphics::EndRendering();
        // The clock has to be running again at the end of the pass, because the next one begins by
        // pausing it.
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kSprites);
}

void BM_SpritesOneTexture(benchmark::State& state) { DrawSprites(state, 1); }
void BM_Sprites16Textures(benchmark::State& state) { DrawSprites(state, 16); }

BENCHMARK(BM_SpritesOneTexture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sprites16Textures)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
