/*
 * Generates a level for one seed with a rule set, measures the time it took, and turns the built
 * dungeon into a plain plan that can be drawn or checked. KryGenerateLevel creates the dungeon and
 * hands it to the rule set, which calls back into the dungeon class for its tile requests and path
 * limits. KryMakeLevelPlan then copies walls, path and tile outlines out of the dungeon, and
 * KryCheckLevel reads that plan together with the same dungeon, so both must belong to one level.
 * The plan keeps no pointers into the dungeon.
 */
#include "game/generation/kry_level_plan.h"

#include "engine/core/root/log.h"
#include "engine/core/root/random.h"
#include "game/generation/kry_random_rule_set.h"
#include "game/generation/kry_tileset.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <queue>

namespace {

// Returns null, after logging an error, when the class is not found or what it creates is not a
// dungeon.
Vek::RefPtr<KryDungeonBase> MakeDungeon(const VekString& className) {
    Vek::Class* cls = nullptr;
    if (!className.empty()) {
        cls = Vek::Class::FindClass(className);
    } else {
        // The game's level when the program has it, looked up without a complaint.
        cls = Vek::Class::FindClassQuietly("KryDungeon");
        if (!cls) cls = KryPlanDungeon::StaticGetClass();
    }
    // The new object is held under its general type first, so it is released again if the cast to
    // a dungeon fails.
    Vek::RefPtr<Vek::RefObj> made(cls ? cls->CreateObject("dungeon") : nullptr);
    Vek::RefPtr<KryDungeonBase> dungeon(Vek::VekCast<KryDungeonBase>(made.Get()));
    if (!dungeon) Vek::Log(Vek::kLogError, "KryGenerateLevel -> %s makes no dungeon", className.c_str());
    return dungeon;
}

// Compares squared distances, which order the nodes the same way without a root. Of equally near
// nodes the lowest index wins, and an empty plan gives -1.
s32 NearestNode(const KryLevelPlan& plan, const Vek::Point2D_f32& p) {
    s32 best = -1;
    f32 bestDistance = 0;
    for (size_t i = 0; i < plan.m_PathNodes.size(); ++i) {
        const f32 dx = plan.m_PathNodes[i].m_X - p.m_X, dy = plan.m_PathNodes[i].m_Y - p.m_Y;
        const f32 d = dx * dx + dy * dy;
        if (best < 0 || d < bestDistance) {
            best = s32(i);
            bestDistance = d;
        }
    }
    return best;
}

}  // namespace

VEK_IMPLEMENT_CLASS(KryPlanDungeon, "KryPlanDungeon",
                    Vek::ClassSpec<KryPlanDungeon>().ByName().Stored().Base<KryDungeonBase>())

void KryPlanDungeon::MapGen_DrawRandomLists(std::vector<KrySpecialTileRequest>& requests, Vek::RandomEngine& random) {
    // Each request takes one word from the engine, the exit first, so changing the order or a
    // count shifts the values of all requests after it. For a length of 1000 the exit is asked for
    // between 850 and 900, or from 350 for function 9, and the others between 200 and 800.
    const KryMapGenParams& p = m_MapGenParams;
    const f32 length = p.m_RequestedPathLength;
    requests.push_back(
        {p.m_ExitFunction, Vek::WordToFloat(random.Next(), (p.m_ExitFunction == 9 ? 0.35f : 0.85f) * length, 0.9f * length)});
    // Pairs of tile function and number of requests. A count of zero adds no request and draws
    // nothing.
    const std::pair<u8, u8> counts[] = {{5, p.m_SarcophagusCount}, {8, p.m_FinalLevel},    {6, p.m_StandCountA},
                                        {7, p.m_StandCountB},      {11, p.m_SpecialTile},  {12, p.m_EventTile},
                                        {13, p.m_ExtraKinds[0]},   {14, p.m_ExtraKinds[1]}};
    for (auto [function, count] : counts)
        for (u8 i = 0; i < count; ++i)
            requests.push_back({function, Vek::WordToFloat(random.Next(), 0.2f * length, 0.8f * length)});
}

bool KryPlanDungeon::InWindow(f32 requested, f32 pathLength, s32 attempt) {
    // For a requested length of 10000, attempt 0 accepts 8400 to 12200. The window is widest from
    // attempt 100 on, at 7400 to 15200. The fixed 600 and 1200 leave room even when the requested
    // length is small.
    const f64 lower = (0.9 - std::min(0.001 * attempt, 0.1)) * requested - 600;
    const f64 upper = (1.1 + std::min(0.003 * attempt, 0.3)) * requested + 1200;
    return lower <= pathLength && pathLength <= upper;
}

bool KryPlanDungeon::MapGen_IsPathLengthAccepted(f32 pathLength, s32 attempt) {
    return InWindow(m_MapGenParams.m_RequestedPathLength, pathLength, attempt);
}

bool KryLevelPlan::Connects(s32 from, s32 to) const {
    // A node out of range at either end gives false, and a valid node always connects to itself.
    const std::vector<bool> reached = Reached(from);
    return to >= 0 && size_t(to) < reached.size() && reached[size_t(to)];
}

// Searches breadth first from the node. Path links and door links are entered in both directions,
// as the plan stores each pair only once. Their indices must lie below the node count.
std::vector<bool> KryLevelPlan::Reached(s32 from) const {
    std::vector<bool> seen(m_PathNodes.size());
    if (from < 0 || size_t(from) >= m_PathNodes.size()) return seen;
    std::vector<std::vector<u32>> next(m_PathNodes.size());
    for (const auto* links : {&m_PathLinks, &m_DoorLinks})
        for (auto [a, b] : *links) {
            next[a].push_back(b);
            next[b].push_back(a);
        }
    std::queue<u32> work;
    work.push(u32(from));
    seen[u32(from)] = true;
    while (!work.empty()) {
        const u32 n = work.front();
        work.pop();
        for (u32 m : next[n])
            if (!seen[m]) {
                // Marked when queued rather than when taken out, so no node enters the queue
                // twice.
                seen[m] = true;
                work.push(m);
            }
    }
    return seen;
}

f32 KryLevelPathLength(KryDungeonBase* dungeon) {
    KryTileset* tileset = dungeon ? Vek::VekCast<KryTileset>(dungeon->m_Tileset.Get()) : nullptr;
    f32 length = 0;
    if (!tileset) return length;
    // Tiles whose template the tileset does not know add nothing to the sum, and a level without a
    // tileset has length 0.
    for (const KryTileRecord& r : dungeon->m_Templates)
        if (KryTileTemplate* tile = tileset->FindTemplate(r.m_TemplateName)) length += tile->GetPathLength();
    return length;
}

KryLevelRun KryGenerateLevel(KryRandomRuleSet* rules, const KryMapGenParams& params, u32 seed, s32 tries,
                             const VekString& dungeonClass) {
    // The seed is filled in before anything can fail, so a failed run still says which level it
    // was. Without rules or a dungeon the time stays 0 as well.
    KryLevelRun run;
    run.m_Seed = seed;
    Vek::RefPtr<KryDungeonBase> dungeon = MakeDungeon(dungeonClass);
    if (!rules || !dungeon) return run;
    // Works on a copy, so the caller's parameters keep their own seed and can be used for a whole
    // series of levels.
    KryMapGenParams p = params;
    p.m_Seed = seed;
    const auto begin = std::chrono::steady_clock::now();
    KryDungeonBase* done = rules->GenerateRandomDungeon(p, dungeon.Get(), tries);
    run.m_Milliseconds = std::chrono::duration<f64, std::milli>(std::chrono::steady_clock::now() - begin).count();
    run.m_Success = done != nullptr;
    if (run.m_Success) {
        // The run takes its own reference here, which keeps the level alive after the local one
        // ends. A failed run has its time but no dungeon.
        run.m_Dungeon = done;
        run.m_Tiles = u32(done->m_Templates.size());
        run.m_PathLength = KryLevelPathLength(done);
    }
    return run;
}

// Gives an empty plan for a null dungeon or one without a grid. It only reads the dungeon, so it
// can be called again at any time after the geometry is built.
KryLevelPlan KryMakeLevelPlan(KryDungeonBase* dungeon) {
    KryLevelPlan plan;
    if (!dungeon || !dungeon->HasGrid()) return plan;
    const f32 scale = dungeon->m_VerticalScale;
    plan.m_GridWidth = dungeon->m_GridWidth;
    plan.m_GridHeight = dungeon->m_GridHeight;
    plan.m_Width = f32(plan.m_GridWidth) * kKryCellSize;
    plan.m_Height = f32(plan.m_GridHeight) * kKryCellSize;
    // Rows are the outer loop, so the floor flag of cell (x, y) ends up at index y * m_GridWidth +
    // x.
    for (u32 y = 0; y < plan.m_GridHeight; ++y)
        for (u32 x = 0; x < plan.m_GridWidth; ++x) {
            const KryDungCell& cell = dungeon->Cell(x, y);
            plan.m_Floor.push_back(cell.m_CenterOnFloor);
            const size_t regular =
                cell.m_Walls.size() -
                std::min<size_t>(cell.m_Walls.size(), size_t(cell.m_LowWallCount) + cell.m_TempWallCount);
            for (size_t i = 0; i < cell.m_Walls.size(); ++i) {
                const KryWallSegment& w = cell.m_Walls[i];
                // The kind follows from the wall's place in the list, regular before low before
                // temporary, and must match the order CompactWalls keeps.
                const u8 kind = i < regular ? 0 : (i < regular + cell.m_LowWallCount ? 3 : 4);
                plan.m_Walls.push_back({w.m_X0, w.m_Y0, w.m_X1, w.m_Y1, kind});
            }
        }
    for (u32 i = 0; i < dungeon->m_PathNodes.size(); ++i) {
        const KryPathNode& n = dungeon->m_PathNodes[i];
        plan.m_PathNodes.emplace_back(f32(n.m_X), f32(n.m_Y));
        // A link stored at both of its nodes is taken only from the lower index, which also drops
        // a link from a node to itself.
        for (const KryPathLink& l : n.m_Links)
            if (l.m_Target > i) plan.m_PathLinks.emplace_back(i, l.m_Target);
        // A locked door's nodes keep their partner as -partner - 100: the
        // door is still the way, once whatever holds it has opened it.
        const s32 partner = n.m_Paired <= -100 ? -n.m_Paired - 100 : n.m_Paired;
        if (partner > s32(i) && size_t(partner) < dungeon->m_PathNodes.size())
            plan.m_DoorLinks.emplace_back(i, u32(partner));
    }
    // The tiles as the geometry placed them: the widened map starts at (0, 0).
    KryTileset* tileset = Vek::VekCast<KryTileset>(dungeon->m_Tileset.Get());
    std::vector<std::pair<KryTileTemplate*, const KryTileRecord*>> tiles;
    KryBounds map;
    for (const KryTileRecord& r : dungeon->m_Templates) {
        KryTileTemplate* tile = tileset ? tileset->FindTemplate(r.m_TemplateName) : nullptr;
        if (!tile) continue;
        const KryBounds b = tile->GetBounds().Moved(r.m_X, r.m_Y);
        // The first known tile replaces the default bounds, which would otherwise count as part of
        // the map. Only the minimum is followed after that, as the shift needs nothing else.
        if (tiles.empty()) map = b;
        map.m_MinX = std::min(map.m_MinX, b.m_MinX);
        map.m_MinY = std::min(map.m_MinY, b.m_MinY);
        tiles.emplace_back(tile, &r);
    }
    // The same shift as in InitGeometry; if the two differed, the outlines and centres would slide
    // away from the walls and path nodes. A smallest x of -190 moves everything by 200.
    const s32 moveX = 10 - map.m_MinX, moveY = 10 - map.m_MinY;
    for (size_t i = 0; i < tiles.size(); ++i) {
        auto [tile, record] = tiles[i];
        std::vector<Vek::Point2D_f32> outline;
        for (const Vek::Point2D_s32& p : tile->m_Outline)
            outline.emplace_back(f32(p.m_X + record->m_X + moveX), f32(p.m_Y + record->m_Y + moveY) * scale);
        const KryBounds b = tile->GetBounds().Moved(record->m_X + moveX, record->m_Y + moveY);
        const Vek::Point2D_f32 centre(f32(b.m_MinX + b.m_MaxX) * 0.5f, f32(b.m_MinY + b.m_MaxY) * 0.5f * scale);
        // The first record with a known template counts as the start tile. The exit is the first
        // later tile with the exit function, and an exit function of 0 means that none is looked
        // for.
        if (i == 0) plan.m_Start = centre;
        const u8 exitFunction = dungeon->m_MapGenParams.m_ExitFunction;
        if (i > 0 && exitFunction != 0 && record->m_Function == exitFunction && !plan.m_HasExit) {
            plan.m_Exit = centre;
            plan.m_HasExit = true;
        }
        plan.m_TileOutlines.push_back(std::move(outline));
    }
    // Without tiles the start is only the default point, so its node stays -1 instead of naming
    // whichever node lies nearest.
    if (!tiles.empty()) plan.m_StartNode = NearestNode(plan, plan.m_Start);
    if (plan.m_HasExit) plan.m_ExitNode = NearestNode(plan, plan.m_Exit);
    return plan;
}

std::vector<VekString> KryCheckLevel(KryDungeonBase* dungeon, const KryLevelPlan& plan) {
    std::vector<VekString> problems;
    char text[200];
    if (!dungeon || !dungeon->HasGrid()) return {"the level has no grid"};
    if (plan.m_PathNodes.empty()) {
        problems.push_back("the level has no path");
    } else {
        // A plan without a start node is searched from node 0, which exists because the list is
        // not empty here.
        const std::vector<bool> seen = plan.Reached(std::max(plan.m_StartNode, 0));
        const u32 reached = u32(std::count(seen.begin(), seen.end(), true));
        if (reached < plan.m_PathNodes.size()) {
            std::snprintf(text, sizeof text, "the path falls into pieces: %u of %zu nodes reach the start", reached,
                          plan.m_PathNodes.size());
            problems.push_back(text);
        }
        if (plan.m_HasExit && (plan.m_ExitNode < 0 || !seen[size_t(plan.m_ExitNode)]))
            problems.push_back("the path does not lead from the start to the exit");
    }
    // Every point where a wall starts is where as many end: the lines close.
    std::map<std::pair<s64, s64>, s32> balance;
    // Rounds to eighths of a unit, so ends that differ by a tiny fraction share a key: 100.02 and
    // 100 both give 800.
    auto key = [](f32 x, f32 y) { return std::pair<s64, s64>(std::llround(x * 8.0), std::llround(y * 8.0)); };
    u32 doubled = 0;
    for (u32 cy = 0; cy < dungeon->m_GridHeight; ++cy)
        for (u32 cx = 0; cx < dungeon->m_GridWidth; ++cx) {
            const std::vector<KryWallSegment>& walls = dungeon->Cell(cx, cy).m_Walls;
            for (size_t i = 0; i < walls.size(); ++i) {
                const KryWallSegment& a = walls[i];
                // Starts add one and ends take one away, so a closed line leaves 0 at all its
                // corners. A loose end leaves 1 or -1, and two walls that both start at a point
                // leave 2, the sign of a line that turns round.
                ++balance[key(a.m_X0, a.m_Y0)];
                --balance[key(a.m_X1, a.m_Y1)];
                // Another wall on the same line over a stretch of it.
                const f64 ax = a.m_X1 - a.m_X0, ay = a.m_Y1 - a.m_Y0, len = std::hypot(ax, ay);
                // Too short to have a direction, and the length is a divisor below. Its ends are
                // already in the balance.
                if (len < 1e-3) continue;
                for (size_t j = i + 1; j < walls.size(); ++j) {
                    const KryWallSegment& b = walls[j];
                    // The distances of b's two ends from the line through a. Both must be within
                    // half a unit for b to lie along it.
                    const f64 d0 = ((b.m_X0 - a.m_X0) * ay - (b.m_Y0 - a.m_Y0) * ax) / len;
                    const f64 d1 = ((b.m_X1 - a.m_X0) * ay - (b.m_Y1 - a.m_Y0) * ax) / len;
                    if (std::fabs(d0) > 0.5 || std::fabs(d1) > 0.5) continue;
                    const f64 t0 = ((b.m_X0 - a.m_X0) * ax + (b.m_Y0 - a.m_Y0) * ay) / len;
                    const f64 t1 = ((b.m_X1 - a.m_X0) * ax + (b.m_Y1 - a.m_Y0) * ay) / len;
                    // The positions of b's ends along a are put in order, so b's direction does
                    // not matter. For a from 0 to 100, b from 90 to 200 shares 10 and is reported,
                    // while b from 100 on shares 0. The counter rises only for real overlaps, and
                    // the first three get a message.
                    if (std::min(std::max(t0, t1), len) - std::max(std::min(t0, t1), 0.0) > 1.0 && doubled++ < 3) {
                        std::snprintf(text, sizeof text, "walls are doubled at (%.0f, %.0f)", a.m_X0 + ax * 0.5,
                                      a.m_Y0 + ay * 0.5);
                        problems.push_back(text);
                    }
                }
            }
        }
    u32 open = 0;
    // Also limited to three messages. The map is ordered by x and then y, so the open points with
    // the smallest x are the ones named.
    for (const auto& [point, count] : balance)
        if (count != 0 && open++ < 3) {
            std::snprintf(text, sizeof text, "a wall line ends open or turns its floor side at (%.0f, %.0f)", f64(point.first) / 8.0,
                          f64(point.second) / 8.0);
            problems.push_back(text);
        }
    return problems;
}

VekString KryLevelRunLine(const KryLevelRun& run) {
    char line[160];
    // A failed run prints its zeros for tiles and path, so each line has the same fields.
    std::snprintf(line, sizeof line, "seed %u %s tiles %u path %.1f ms %.2f", run.m_Seed,
                  run.m_Success ? "ok" : "failed", run.m_Tiles, run.m_PathLength, run.m_Milliseconds);
    return line;
}
