#pragma once
// Levels generated in the tests and the benchmark: a dungeon that asks for
// an exit tile and accepts path lengths within a window that widens with the
// attempt, as the game's levels do.

#include "game/dungeon/kry_dungeon_base.h"
#include "game/generation/kry_level_plan.h"
#include "tests/game/generation/tileset_fixtures.h"

#include <string>

namespace VekTest {

class LevelDungeon : public KryDungeonBase {
    VEK_DECLARE_CLASS(LevelDungeon)
    explicit LevelDungeon(const VekString& name = VekString("dungeon")) : KryDungeonBase(name) {}

    // One request of the exit function in [0.85, 0.9) of the requested
    // length, then those the counts ask for in [0.2, 0.8).
    void MapGen_DrawRandomLists(std::vector<KrySpecialTileRequest>& requests, Vek::RandomEngine& random) override;
    // Within [(0.9 - min(0.001 a, 0.1)) L - 600, (1.1 + min(0.003 a, 0.3)) L + 1200] for attempt a.
    bool MapGen_IsPathLengthAccepted(f32 pathLength, s32 attempt) override;
    static bool InWindow(f32 requested, f32 pathLength, s32 attempt);

    // The last accepted path length and its attempt.
    f32 m_AcceptedLength = -1;
    s32 m_AcceptedAttempt = -1;
};

// Parameters of a level: start function 1, exit function 2.
KryMapGenParams LevelParams(f32 requestedPathLength);

// A readable dump of a generated level: its tiles, grid, floor, walls and path.
std::string DumpLevel(KryDungeonBase* dungeon);

}  // namespace VekTest
