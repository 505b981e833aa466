// The game root's table task on the game's own content: the memory string
// package, the 16 tables, the cached cells, the balancer file with its
// tilesets, the play-time curves and the difficulty multipliers, as the
// loading layer's thread runs it at every start of the game.

#include "engine/core/files/pac_package.h"
#include "engine/core/root/root.h"
#include "game/app/kryvane_game.h"

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>

namespace {

// The game's packages as its package loader leaves them mounted.
struct MountedGame {
    MountedGame() {
        // The task loads its memory package by name from the program's folder.
        if (chdir(VEK_PROGRAM_FOLDER) != 0) return;
        for (const char* name : {"kry_demo.pac", "kry_full.pac"}) {
            auto* package = new Vek::PacPackage(name);
            Vek::Root::Get()->InsertObject(package, Vek::kRootPackages, 0);
        }
    }
};

void BM_TableTask(benchmark::State& state) {
    static MountedGame mounted;
    size_t tilesets = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Vek::RefPtr<KryvaneGame> game(new KryvaneGame("Kryvane Game"));
        state.ResumeTiming();
        const bool ok = game->Execute();
        state.PauseTiming();
        if (!ok) state.SkipWithError("the table task failed");
        tilesets = game->GetBalanceTilesets().size();
        // The tables go with the game, so the next run reads them again; it
        // started no game, so it neither saves nor lets go of resource lists.
        game->SetPacksComplete(false);
        game = nullptr;
        state.ResumeTiming();
    }
    state.counters["tilesets"] = double(tilesets);
}
BENCHMARK(BM_TableTask)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
