/*
 * Supplies what the tests share for generating levels and comparing them. LevelParams fills the
 * request, and the dungeon leaves the verdict on a path length to KryPlanDungeon, noting the last
 * one accepted. DumpLevel then turns the level into text, so that two levels compare as strings.
 */
#include "tests/game/generation/level_dungeon.h"

#include <cstdio>

namespace VekTest {

// Tests pass this quoted name to KryGenerateLevel to get this dungeon.
VEK_IMPLEMENT_CLASS(LevelDungeon, "KryTestLevelDungeon",
                    Vek::ClassSpec<LevelDungeon>().ByName().Stored().Base<KryPlanDungeon>())

bool LevelDungeon::MapGen_IsPathLengthAccepted(f32 pathLength, s32 attempt) {
    // A refusal returns before the fields are written, so they keep the last accepted values.
    if (!KryPlanDungeon::MapGen_IsPathLengthAccepted(pathLength, attempt)) return false;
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
    // Only the total is written: walls that differ in place but not in number dump alike.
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
