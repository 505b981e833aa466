// Particle effects on the recording device, which draws nothing: the figure
// is the CPU side of stepping effect instances (ageing, moving, curves,
// emission) and staging their quads into the renderer's batch.

#include "bench/bench_package.h"
#include "engine/graphics/textures/texture.h"
#include "engine/particles/effect_instance.h"
#include "engine/particles/particle_effect.h"
#include "engine/particles/rect_emitter.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace Vek;

constexpr int kEffects = 100;
constexpr int kParticles = 200;

// Owns everything the benchmark draws with, in dependency order: device, texture, effect, then the
// instances pointing at that effect.
struct Scene {
    Scene() {
        m_Ok = VekBench::StartRecordingDevice(1280, 720);
        m_Texture = new Texture("sparks");
        m_Texture->CreateEmpty(64, 64);
        // Four 16 x 16 cells along the top row, the last from x = 48 to 64, exactly the width of
        // the texture.
        for (int i = 0; i < 4; ++i) m_Texture->AddSprite(i * 16, 0, i * 16 + 16, 16, 8, 8);

        // A spray of long-lived, turning, fading sparks under gravity: every
        // particle follows four curves and is drawn rotated.
        m_Effect = new ParticleEffect("spray");
        m_Effect->m_EffectTime = 1000;
        auto* e = new RectEmitter("sparks");
        e->m_BurstParticles = kParticles;
        e->m_EmitRate = 1e6f;
        e->m_EmitEnd = 1000;
        // A life this long keeps particles from running out between frames, so the count checked
        // after the first frame also holds for the timed ones.
        e->m_LifeMin = e->m_LifeMax = 1e6f;
        e->m_RectSize = {40, 10};
        e->m_Speed = {0, -30};
        e->m_SpeedVariation = {20, 10};
        e->m_Gravity = {0, 1};
        e->m_RotationMode = 1;
        e->m_SpriteMode = 0;
        // Sprites 1 to 4 are the four cells added above.
        e->m_SpriteMin = 1;
        e->m_SpriteMax = 4;
        e->m_SpinCurve = {{0, -1, 1}, {1, -3, 3}};
        e->m_SizeCurve = {{0, 0.5f, 1}, {1, 2, 3}};
        e->m_AlphaCurve = {{0, 255, 255}, {1, 0, 0}};
        e->SetTexture(m_Texture.Get());
        m_Effect->InsertObject(e, 0, 1);
        for (int i = 0; i < kEffects; ++i) {
            m_Instances.emplace_back(new EffectInstanceBase());
            m_Instances.back()->SetEffect(m_Effect.Get());
        }
    }
    // Members would be destroyed only after this body, with the device already stopped, so they
    // are let go here by hand: instances first, then the effect they were given, then its texture,
    // and the device last.
    ~Scene() {
        m_Instances.clear();
        m_Effect = nullptr;
        m_Texture = nullptr;
        VekBench::StopRecordingDevice();
    }
    bool m_Ok = false;
    RefPtr<Texture> m_Texture;
    RefPtr<ParticleEffect> m_Effect;
    std::vector<std::unique_ptr<EffectInstanceBase>> m_Instances;
};

void BM_StepAndStage100EffectsOf200Particles(benchmark::State& state) {
    Scene scene;
    if (!scene.m_Ok) {
        state.SkipWithError("no device");
        return;
    }
    const f32 dt = 1.0f / 60;
    auto frame = [&] {
        for (int i = 0; i < kEffects; ++i) {
            // Lays the effects out ten to a row: number 37 sits at x = 840, y = 210, and the last,
            // 99, at 1080, 630, inside the 1280 x 720 target. Both calls take the same position.
            scene.m_Instances[size_t(i)]->Update(dt, 0, f32(i % 10) * 120, f32(i / 10) * 70, 0, 1);
            scene.m_Instances[size_t(i)]->FlushPendingUpdate(0, f32(i % 10) * 120, f32(i / 10) * 70, 0, 1);
        }
        Graphics::FlushBatch(false);
    };
    // One untimed frame fills the effects, so the burst of new particles stays out of the figure.
    VekBench::BeginRecordedFrame();
    frame();
    Graphics::EndRendering();
    u64 particles = 0;
    for (auto& inst : scene.m_Instances) particles += inst->GetParticleCount();
    // The item count below assumes full effects, 100 x 200 = 20,000 particles a frame; with any
    // other total the rate would be wrong, so the run is marked as failed.
    if (particles != u64(kEffects) * kParticles) state.SkipWithError("wrong particle count");
    VekBench::TimeRecordedFrames(state, frame);
    state.SetItemsProcessed(state.iterations() * kEffects * kParticles);
}

BENCHMARK(BM_StepAndStage100EffectsOf200Particles)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
