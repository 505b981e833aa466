// Level generation over 1,000 seeds of a realistic fixture tileset (rooms,
// halls, corridors, dead ends and special rooms of eight functions): the
// whole level entry's work of the generator for each seed, from the layout
// attempts to the finished geometry. Counters give the median and the
// largest time of one level in milliseconds (goal: median 20, maximum 100).

#include "engine/core/root/root.h"
#include "engine/graphics/textures/texture_manager.h"
#include "game/generation/kry_generation_startup.h"
#include "tests/game/generation/level_dungeon.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

constexpr u32 kSeeds = 1000;

void BM_GenerateLevels(benchmark::State& state) {
    Vek::Root::Get();
    KryInstallGeneration();
    // The level's own textures, present as the game's packages have them.
    std::vector<Vek::RefPtr<Vek::Texture>> textures;
    for (const char* name : {"textures\\dungeon.tex", "textures\\gui_kry.tex"}) {
        textures.emplace_back(new Vek::Texture(name));
        Vek::TextureManager::Get()->InsertObject(textures.back().Get());
    }
    Vek::RefPtr<KryTileset> tileset = VekTest::MakeRealisticTileset("tilesets\\realistic.vek");
    KryRandomRuleSet* rules = tileset->FindRuleSet("default");
    KryMapGenParams params = VekTest::LevelParams(15000);
    params.m_SarcophagusCount = 2;
    params.m_StandCountA = 1;
    params.m_StandCountB = 1;
    params.m_FinalLevel = 1;
    std::vector<f64> times;
    u32 failed = 0;
    for (auto _ : state) {
        times.clear();
        for (u32 seed = 1; seed <= kSeeds; ++seed) {
            KryLevelRun run = KryGenerateLevel(rules, params, seed, 50000, "KryTestLevelDungeon");
            times.push_back(run.m_Milliseconds);
            failed += run.m_Success ? 0 : 1;
        }
    }
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["p90_ms"] = times[times.size() * 9 / 10];
    state.counters["max_ms"] = times.back();
    state.counters["failed"] = f64(failed);
}
BENCHMARK(BM_GenerateLevels)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
