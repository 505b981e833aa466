#pragma once
// Levels generated for a look at them (tools/levelgen, the tests, the
// content builder): one level per seed from a rule set, with what a plan
// of it shows in world coordinates, and its summary line.

#include "engine/core/root/point.h"
#include "game/app/levels/kry_map_gen_params.h"
#include "game/dungeon/kry_dungeon_base.h"

#include <utility>
#include <vector>

class KryRandomRuleSet;

// The dungeon levels are generated into where the game's own level class
// is missing: it asks for the function tiles and accepts path lengths as
// the game's levels do (one request of the exit function, from 85 % of the
// requested length, or 35 % for function 9; those the counts ask for in
// [20 %, 80 %); lengths within a window that widens with the attempt).
class KryPlanDungeon : public KryDungeonBase {
    VEK_DECLARE_CLASS(KryPlanDungeon)
    explicit KryPlanDungeon(const VekString& name = VekString("dungeon")) : KryDungeonBase(name) {}

    void MapGen_DrawRandomLists(std::vector<KrySpecialTileRequest>& requests, Vek::RandomEngine& random) override;
    // Within [(0.9 - min(0.001 a, 0.1)) L - 600, (1.1 + min(0.003 a, 0.3)) L + 1200] for attempt a.
    bool MapGen_IsPathLengthAccepted(f32 pathLength, s32 attempt) override;
    static bool InWindow(f32 requested, f32 pathLength, s32 attempt);
};

struct KryPlanSegment {
    f32 m_X0 = 0, m_Y0 = 0, m_X1 = 0, m_Y1 = 0;
    // Walls: 0 regular, 3 low, 4 temporary.
    u8 m_Kind = 0;
};

// What a plan of a level shows, in world units (y scaled by the vertical scale).
struct KryLevelPlan {
    f32 m_Width = 0, m_Height = 0;
    u32 m_GridWidth = 0, m_GridHeight = 0;
    // Cell by cell, rows first: whether the cell's centre lies on the floor.
    std::vector<bool> m_Floor;
    std::vector<KryPlanSegment> m_Walls;
    std::vector<Vek::Point2D_f32> m_PathNodes;
    // Each link once, as node index pairs.
    std::vector<std::pair<u32, u32>> m_PathLinks;
    // The node pairs that a door joins, locked or not (each once).
    std::vector<std::pair<u32, u32>> m_DoorLinks;
    std::vector<std::vector<Vek::Point2D_f32>> m_TileOutlines;
    // The centres of the start tile and of the exit tile (the tile given the
    // level's exit function), and the path nodes nearest to them (-1: none).
    Vek::Point2D_f32 m_Start, m_Exit;
    bool m_HasExit = false;
    s32 m_StartNode = -1, m_ExitNode = -1;

    // Whether the path graph joins the two nodes (through doors too).
    bool Connects(s32 from, s32 to) const;
    // Node by node, whether the path graph joins it to the node (none for a bad one).
    std::vector<bool> Reached(s32 from) const;
};

// One generated level.
struct KryLevelRun {
    u32 m_Seed = 0;
    bool m_Success = false;
    u32 m_Tiles = 0;
    f32 m_PathLength = 0;
    f64 m_Milliseconds = 0;
    Vek::RefPtr<KryDungeonBase> m_Dungeon;
};

// Generates the level of the seed: a new dungeon of the class (KryDungeon
// when that exists and the name is empty, else KryPlanDungeon) laid out and
// built by the rule set with up to tries attempts.
KryLevelRun KryGenerateLevel(KryRandomRuleSet* rules, const KryMapGenParams& params, u32 seed, s32 tries,
                             const VekString& dungeonClass = VekString());
// The generated path length of a level: the sum of its tiles' path lengths.
f32 KryLevelPathLength(KryDungeonBase* dungeon);
KryLevelPlan KryMakeLevelPlan(KryDungeonBase* dungeon);
// What keeps a generated level from being whole, one line each: a path
// graph in pieces (every node must reach the start node, the first node
// without one), wall lines that end open or turn their floor side (every
// point where walls start is where as many end), walls doubled along one
// line. Empty when there is nothing.
std::vector<VekString> KryCheckLevel(KryDungeonBase* dungeon, const KryLevelPlan& plan);
// "seed <n> <ok|failed> tiles <n> path <length> ms <time>"
VekString KryLevelRunLine(const KryLevelRun& run);
