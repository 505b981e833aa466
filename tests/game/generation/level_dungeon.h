#pragma once
// Levels generated in the tests and the benchmark: the plans' dungeon,
// keeping what it accepted.

#include "game/dungeon/kry_dungeon_base.h"
#include "game/generation/kry_level_plan.h"
#include "tests/game/generation/tileset_fixtures.h"

#include <string>

namespace VekTest {

class LevelDungeon : public KryPlanDungeon {
    VEK_DECLARE_CLASS(LevelDungeon)
    explicit LevelDungeon(const VekString& name = VekString("dungeon")) : KryPlanDungeon(name) {}

    // Keeps the accepted length and its attempt.
    bool MapGen_IsPathLengthAccepted(f32 pathLength, s32 attempt) override;

    // The last accepted path length and its attempt.
    f32 m_AcceptedLength = -1;
    s32 m_AcceptedAttempt = -1;
};

// Parameters of a level: start function 1, exit function 2.
KryMapGenParams LevelParams(f32 requestedPathLength);

// A readable dump of a generated level: its tiles, grid, floor, walls and path.
std::string DumpLevel(KryDungeonBase* dungeon);

}  // namespace VekTest
