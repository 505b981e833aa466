// One frame of a level with the game's own monsters and furniture, on the
// recording device, from the game's packages: N monsters of the content's
// monster table (their hierarchies, bodies and hearts drawn, woken as after
// a first hit and hunting the hero) among 400 chests, barrels and gold drops, with the
// update and the draw of all of them. Run for 100, 200 and 400 monsters to
// show how the frame grows with them.

#include "bench/bench_game.h"
#include "bench/bench_hunted_level.h"
#include "engine/core/root/random.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/monsters/monster_level.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/objects/kry_container_obj.h"
#include "game/objects/kry_drop_obj.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using namespace Vek;

constexpr int kObjects = 400;
constexpr u32 kGridW = 12, kGridH = 10;
// Ordinary monsters of the first three tilesets.
constexpr s32 kTypes[] = {101, 102, 103, 104, 105, 106, 201, 202, 203, 204, 301, 302, 303, 304, 305, 306};

using Hero = VekBench::CirclingHero;
using BenchLevel = VekBench::HuntedLevel;

// The game from its packages, started once for every run.
struct Game {
    Game() { m_Ok = VekBench::StartGame(VEK_PROGRAM_FOLDER, m_Game, m_Character); }
    bool m_Ok = false;
    RefPtr<KryvaneGame> m_Game;
    RefPtr<KryCharacter> m_Character;
};

struct Level {
    explicit Level(int monsters) {
        static Game game;
        if (!game.m_Ok) return;
        m_Dungeon = new BenchLevel();
        KryDungeonBase& d = *m_Dungeon;
        KryDungeonBase::SetCurrent(&d);
        const f32 w = kGridW * 400.0f, h = kGridH * 400.0f;
        m_Hero = new Hero();
        m_Dungeon->Lay(kGridW, kGridH, m_Hero.Get());
        RandomEngine random(23);
        while (m_Monsters < monsters) {
            const f32 x = 100 + f32(random.NextBelow(u32(w) - 200)), y = 100 + f32(random.NextBelow(u32(h) - 200));
            RefPtr<KryMonsterObj> m(new KryMonsterObj());
            m->Init(kTypes[m_Monsters % std::size(kTypes)], u8(random.NextBelow(16)), random, DMS_IDLE, false, 0, -100,
                    false, x, y);
            // Woken as after the hero's first hit: the hearts row shows.
            m->Unpack(false);
            m->Trigger(0, m_Hero.Get(), true);
            if (d.AddObject(m.Get(), true)) ++m_Monsters;
        }
        while (m_Objects < kObjects) {
            const f32 x = 50 + f32(random.NextBelow(u32(w) - 100)), y = 50 + f32(random.NextBelow(u32(h) - 100));
            RefPtr<KryDungObj> obj;
            if (m_Objects % 3 == 2) {
                RefPtr<KryDropObj> drop(new KryDropObj());
                drop->SetGoldAmount(u16(20 + m_Objects % 50));
                drop->SetPos(x, y);
                obj = drop.Get();
            } else {
                RefPtr<KryContainerObj> c(new KryContainerObj());
                c->Init(m_Objects % 3 == 0 ? 0 : 10, random, 0, false, x, y);
                obj = c.Get();
            }
            if (d.AddObject(obj.Get(), true)) ++m_Objects;
        }
        d.m_CameraX = s32(w / 2);
        d.m_CameraY = s32(h / 2);
        d.m_Zoom1 = 0.2f;  // the whole level in view
        m_Ok = true;
    }
    ~Level() {
        if (!m_Dungeon) return;
        KryDungeonBase::SetCurrent(nullptr);
        KryMonsterLevel::Forget(m_Dungeon.Get());
        m_Dungeon->ClearAllObjects();
        m_Dungeon = nullptr;
        m_Hero = nullptr;
    }
    // The monsters alive and woken, whose hearts the level draws.
    int Woken() {
        int woken = 0;
        for (u32 y = 0; y < kGridH; ++y)
            for (u32 x = 0; x < kGridW; ++x)
                for (KryDungObj* o = m_Dungeon->Cell(x, y).m_Head; o; o = o->m_Next)
                    if (auto* m = VekCast<KryMonsterObj>(o)) woken += !m->IsDead() && m->IsUnpacked();
        return woken;
    }
    bool m_Ok = false;
    int m_Monsters = 0, m_Objects = 0;
    RefPtr<BenchLevel> m_Dungeon;
    RefPtr<Hero> m_Hero;
};

void BM_ContentLevelFrame(benchmark::State& state) {
    Level level(int(state.range(0)));
    if (!level.m_Ok) {
        state.SkipWithError("the game could not be started from its packages");
        return;
    }
    VekBench::TimeHuntedFrames(state, *level.m_Dungeon);
    state.counters["monsters"] = level.m_Monsters;
    state.counters["woken"] = level.Woken();
    state.counters["objects"] = level.m_Objects;
    state.SetComplexityN(state.range(0));
}
// Every count times the same 600 frames (ten seconds of play) after the
// warm-up: the level changes as it is played (summoners call monsters,
// effects pile up), so spans of different lengths, as a timed run picks
// them, would compare different moments of the fight.
BENCHMARK(BM_ContentLevelFrame)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Iterations(600)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
