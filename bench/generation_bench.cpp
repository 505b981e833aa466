// Level generation over 1,000 seeds of a realistic fixture tileset (rooms,
// halls, corridors, dead ends and special rooms of eight functions), and of
// each of the program's own tilesets read from its packages next to the
// program (with their textures, on the recording device): the whole level
// entry's work of the generator for each seed, from the layout attempts to
// the finished geometry. Counters give the median and the largest time of
// one level in milliseconds (goal: median 20, maximum 100).

#include "engine/core/files/pac_package.h"
#include "engine/core/root/root.h"
#include "engine/graphics/textures/texture_manager.h"
#include "game/generation/kry_generation_startup.h"
#include "game/generation/kry_tileset_manager.h"
#include "tests/game/generation/level_dungeon.h"
#include "tools/content/validation.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

constexpr u32 kSeeds = 1000;

// The level's own textures, present as the game's packages have them.
void StartLevels() {
    static bool started = false;
    if (started) return;
    started = true;
    Vek::Root::Get();
    KryInstallGeneration();
    static std::vector<Vek::RefPtr<Vek::Texture>> textures;
    for (const char* name : {"textures\\dungeon.tex", "textures\\gui_kry.tex"}) {
        textures.emplace_back(new Vek::Texture(name));
        Vek::TextureManager::Get()->InsertObject(textures.back().Get());
    }
}

void GenerateLevels(benchmark::State& state, KryRandomRuleSet* rules) {
    if (!rules) {
        state.SkipWithError("no rule set");
        return;
    }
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

void BM_GenerateLevels(benchmark::State& state) {
    StartLevels();
    Vek::RefPtr<KryTileset> tileset = VekTest::MakeRealisticTileset("tilesets\\realistic.vek");
    GenerateLevels(state, tileset->FindRuleSet("default"));
}
BENCHMARK(BM_GenerateLevels)->Iterations(1)->Unit(benchmark::kMillisecond);

// A tileset of the program's packages, its texture on the recording device.
void GenerateProgramLevels(benchmark::State& state, const char* path) {
    StartLevels();
    static bool mounted = false;
    if (!mounted) {
        mounted = true;
        if (!VekContent::StartHeadlessGraphics()) return state.SkipWithError("no recording device");
        for (const char* name : {"kry_demo", "kry_full"})
            Vek::Root::Get()->InsertObject(new Vek::PacPackage(std::string(VEK_PROGRAM_FOLDER "/") + name + ".pac"),
                                           Vek::kRootPackages, 0);
    }
    Vek::RefPtr<KryTileset> tileset(KryTilesetManager::GetInstance()->GetTileset(path, true));
    if (tileset) tileset->Release();
    GenerateLevels(state, tileset ? tileset->FindRuleSet("default_1") : nullptr);
}
void BM_GenerateMazeLevels(benchmark::State& state) { GenerateProgramLevels(state, "tilesets\\maze.vek"); }
void BM_GenerateCatacombsLevels(benchmark::State& state) { GenerateProgramLevels(state, "tilesets\\cat.vek"); }
void BM_GenerateHellLevels(benchmark::State& state) { GenerateProgramLevels(state, "tilesets\\hell.vek"); }
BENCHMARK(BM_GenerateMazeLevels)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerateCatacombsLevels)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerateHellLevels)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
