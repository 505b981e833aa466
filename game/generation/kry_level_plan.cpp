#include "game/generation/kry_level_plan.h"

#include "engine/core/root/log.h"
#include "game/generation/kry_random_rule_set.h"
#include "game/generation/kry_tileset.h"

#include <chrono>
#include <cstdio>
#include <queue>

namespace {

Vek::RefPtr<KryDungeonBase> MakeDungeon(const VekString& className) {
    Vek::Class* cls = nullptr;
    if (!className.empty())
        cls = Vek::Class::FindClass(className);
    else if (!(cls = Vek::Class::FindClass("KryDungeon")))
        cls = KryDungeonBase::StaticGetClass();
    Vek::RefPtr<Vek::RefObj> made(cls ? cls->CreateObject("dungeon") : nullptr);
    Vek::RefPtr<KryDungeonBase> dungeon(Vek::VekCast<KryDungeonBase>(made.Get()));
    if (!dungeon) Vek::Log(Vek::kLogError, "KryGenerateLevel -> %s makes no dungeon", className.c_str());
    return dungeon;
}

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

bool KryLevelPlan::Connects(s32 from, s32 to) const {
    if (from < 0 || to < 0 || size_t(from) >= m_PathNodes.size() || size_t(to) >= m_PathNodes.size()) return false;
    std::vector<std::vector<u32>> next(m_PathNodes.size());
    for (auto [a, b] : m_PathLinks) {
        next[a].push_back(b);
        next[b].push_back(a);
    }
    std::vector<bool> seen(m_PathNodes.size());
    std::queue<u32> work;
    work.push(u32(from));
    seen[u32(from)] = true;
    while (!work.empty()) {
        const u32 n = work.front();
        work.pop();
        if (n == u32(to)) return true;
        for (u32 m : next[n])
            if (!seen[m]) {
                seen[m] = true;
                work.push(m);
            }
    }
    return false;
}

f32 KryLevelPathLength(KryDungeonBase* dungeon) {
    KryTileset* tileset = dungeon ? Vek::VekCast<KryTileset>(dungeon->m_Tileset.Get()) : nullptr;
    f32 length = 0;
    if (!tileset) return length;
    for (const KryTileRecord& r : dungeon->m_Templates)
        if (KryTileTemplate* tile = tileset->FindTemplate(r.m_TemplateName)) length += tile->GetPathLength();
    return length;
}

KryLevelRun KryGenerateLevel(KryRandomRuleSet* rules, const KryMapGenParams& params, u32 seed, s32 tries,
                             const VekString& dungeonClass) {
    KryLevelRun run;
    run.m_Seed = seed;
    Vek::RefPtr<KryDungeonBase> dungeon = MakeDungeon(dungeonClass);
    if (!rules || !dungeon) return run;
    KryMapGenParams p = params;
    p.m_Seed = seed;
    const auto begin = std::chrono::steady_clock::now();
    KryDungeonBase* done = rules->GenerateRandomDungeon(p, dungeon.Get(), tries);
    run.m_Milliseconds = std::chrono::duration<f64, std::milli>(std::chrono::steady_clock::now() - begin).count();
    run.m_Success = done != nullptr;
    if (run.m_Success) {
        run.m_Dungeon = done;
        run.m_Tiles = u32(done->m_Templates.size());
        run.m_PathLength = KryLevelPathLength(done);
    }
    return run;
}

KryLevelPlan KryMakeLevelPlan(KryDungeonBase* dungeon) {
    KryLevelPlan plan;
    if (!dungeon || !dungeon->HasGrid()) return plan;
    const f32 scale = dungeon->m_VerticalScale;
    plan.m_GridWidth = dungeon->m_GridWidth;
    plan.m_GridHeight = dungeon->m_GridHeight;
    plan.m_Width = f32(plan.m_GridWidth) * kKryCellSize;
    plan.m_Height = f32(plan.m_GridHeight) * kKryCellSize;
    for (u32 y = 0; y < plan.m_GridHeight; ++y)
        for (u32 x = 0; x < plan.m_GridWidth; ++x) {
            const KryDungCell& cell = dungeon->Cell(x, y);
            plan.m_Floor.push_back(cell.m_CenterOnFloor);
            const size_t regular =
                cell.m_Walls.size() -
                std::min<size_t>(cell.m_Walls.size(), size_t(cell.m_LowWallCount) + cell.m_TempWallCount);
            for (size_t i = 0; i < cell.m_Walls.size(); ++i) {
                const KryWallSegment& w = cell.m_Walls[i];
                const u8 kind = i < regular ? 0 : (i < regular + cell.m_LowWallCount ? 3 : 4);
                plan.m_Walls.push_back({w.m_X0, w.m_Y0, w.m_X1, w.m_Y1, kind});
            }
        }
    for (u32 i = 0; i < dungeon->m_PathNodes.size(); ++i) {
        const KryPathNode& n = dungeon->m_PathNodes[i];
        plan.m_PathNodes.emplace_back(f32(n.m_X), f32(n.m_Y));
        for (const KryPathLink& l : n.m_Links)
            if (l.m_Target > i) plan.m_PathLinks.emplace_back(i, l.m_Target);
    }
    // The tiles as the geometry placed them: the widened map starts at (0, 0).
    KryTileset* tileset = Vek::VekCast<KryTileset>(dungeon->m_Tileset.Get());
    std::vector<std::pair<KryTileTemplate*, const KryTileRecord*>> tiles;
    KryBounds map;
    for (const KryTileRecord& r : dungeon->m_Templates) {
        KryTileTemplate* tile = tileset ? tileset->FindTemplate(r.m_TemplateName) : nullptr;
        if (!tile) continue;
        const KryBounds b = tile->GetBounds().Moved(r.m_X, r.m_Y);
        if (tiles.empty()) map = b;
        map.m_MinX = std::min(map.m_MinX, b.m_MinX);
        map.m_MinY = std::min(map.m_MinY, b.m_MinY);
        tiles.emplace_back(tile, &r);
    }
    const s32 moveX = 10 - map.m_MinX, moveY = 10 - map.m_MinY;
    for (size_t i = 0; i < tiles.size(); ++i) {
        auto [tile, record] = tiles[i];
        std::vector<Vek::Point2D_f32> outline;
        for (const Vek::Point2D_s32& p : tile->m_Outline)
            outline.emplace_back(f32(p.m_X + record->m_X + moveX), f32(p.m_Y + record->m_Y + moveY) * scale);
        const KryBounds b = tile->GetBounds().Moved(record->m_X + moveX, record->m_Y + moveY);
        const Vek::Point2D_f32 centre(f32(b.m_MinX + b.m_MaxX) * 0.5f, f32(b.m_MinY + b.m_MaxY) * 0.5f * scale);
        if (i == 0) plan.m_Start = centre;
        const u8 exitFunction = dungeon->m_MapGenParams.m_ExitFunction;
        if (i > 0 && exitFunction != 0 && record->m_Function == exitFunction && !plan.m_HasExit) {
            plan.m_Exit = centre;
            plan.m_HasExit = true;
        }
        plan.m_TileOutlines.push_back(std::move(outline));
    }
    if (!tiles.empty()) plan.m_StartNode = NearestNode(plan, plan.m_Start);
    if (plan.m_HasExit) plan.m_ExitNode = NearestNode(plan, plan.m_Exit);
    return plan;
}

VekString KryLevelRunLine(const KryLevelRun& run) {
    char line[160];
    std::snprintf(line, sizeof line, "seed %u %s tiles %u path %.1f ms %.2f", run.m_Seed,
                  run.m_Success ? "ok" : "failed", run.m_Tiles, run.m_PathLength, run.m_Milliseconds);
    return line;
}
