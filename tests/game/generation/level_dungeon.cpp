#include "tests/game/generation/level_dungeon.h"

#include <cstdio>

namespace VekTest {

VEK_IMPLEMENT_CLASS(LevelDungeon, "KryTestLevelDungeon",
                    Vek::ClassSpec<LevelDungeon>().ByName().Stored().Base<KryDungeonBase>())

void LevelDungeon::MapGen_DrawRandomLists(std::vector<KrySpecialTileRequest>& requests, Vek::RandomEngine& random) {
    const KryMapGenParams& p = m_MapGenParams;
    const f32 length = p.m_RequestedPathLength;
    requests.push_back({p.m_ExitFunction, Vek::WordToFloat(random.Next(), 0.85f * length, 0.9f * length)});
    const std::pair<u8, u8> counts[] = {{5, p.m_SarcophagusCount}, {8, p.m_FinalLevel},    {6, p.m_StandCountA},
                                        {7, p.m_StandCountB},      {11, p.m_SpecialTile},  {12, p.m_EventTile},
                                        {13, p.m_ExtraKinds[0]},   {14, p.m_ExtraKinds[1]}};
    for (auto [function, count] : counts)
        for (u8 i = 0; i < count; ++i)
            requests.push_back({function, Vek::WordToFloat(random.Next(), 0.2f * length, 0.8f * length)});
}

bool LevelDungeon::InWindow(f32 requested, f32 pathLength, s32 attempt) {
    const f64 lower = (0.9 - std::min(0.001 * attempt, 0.1)) * requested - 600;
    const f64 upper = (1.1 + std::min(0.003 * attempt, 0.3)) * requested + 1200;
    return lower <= pathLength && pathLength <= upper;
}

bool LevelDungeon::MapGen_IsPathLengthAccepted(f32 pathLength, s32 attempt) {
    if (!InWindow(m_MapGenParams.m_RequestedPathLength, pathLength, attempt)) return false;
    m_AcceptedLength = pathLength;
    m_AcceptedAttempt = attempt;
    return true;
}

KryMapGenParams LevelParams(f32 requestedPathLength) {
    KryMapGenParams p;
    p.m_RequestedPathLength = requestedPathLength;
    p.m_StartFunction = 1;
    p.m_ExitFunction = 2;
    return p;
}

std::string DumpLevel(KryDungeonBase* dungeon) {
    std::string out;
    char line[200];
    for (const KryTileRecord& r : dungeon->m_Templates) {
        std::snprintf(line, sizeof line, "tile %s %d %d %d\n", r.m_TemplateName.c_str(), r.m_X, r.m_Y, r.m_Function);
        out += line;
    }
    std::snprintf(line, sizeof line, "grid %u x %u\n", dungeon->m_GridWidth, dungeon->m_GridHeight);
    out += line;
    for (u32 y = 0; y < dungeon->m_GridHeight; ++y) {
        out += "floor ";
        for (u32 x = 0; x < dungeon->m_GridWidth; ++x) out += dungeon->Cell(x, y).m_CenterOnFloor ? '#' : '.';
        out += '\n';
    }
    u32 walls = 0;
    for (u32 y = 0; y < dungeon->m_GridHeight; ++y)
        for (u32 x = 0; x < dungeon->m_GridWidth; ++x) walls += u32(dungeon->Cell(x, y).m_Walls.size());
    std::snprintf(line, sizeof line, "walls %u\n", walls);
    out += line;
    for (u32 i = 0; i < dungeon->m_PathNodes.size(); ++i) {
        const KryPathNode& n = dungeon->m_PathNodes[i];
        std::snprintf(line, sizeof line, "node %u %d %d ->", i, n.m_X, n.m_Y);
        out += line;
        for (const KryPathLink& l : n.m_Links) out += " " + std::to_string(l.m_Target);
        out += '\n';
    }
    return out;
}

}  // namespace VekTest
