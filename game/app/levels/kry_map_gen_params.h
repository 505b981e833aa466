#pragma once
// The parameters of one map generation: filled by level entry, copied into
// the generated dungeon (which keeps and saves them) and read by the
// dungeon's map-generation hooks.

#include "engine/core/types.h"

struct KryMapGenParams {
    VekString m_TilesetName;
    VekString m_RuleSetName;
    u32 m_Seed = 0;
    f32 m_RequestedPathLength = 0;
    // How far the run stands inside the tileset's share of the mod scale, 0..1.
    f32 m_BuildMod = 0;
    // Reward stands (tile function 6) and shrines (7).
    u8 m_StandCountA = 0;
    u8 m_StandCountB = 0;
    u8 m_SarcophagusCount = 0;
    // 1 on the last level of a tileset.
    u8 m_FinalLevel = 0;
    u8 m_StartFunction = 0;
    u8 m_ExitFunction = 0;
    u8 m_SpecialTile = 0;
    u8 m_EventTile = 0;
    // Counts for tile functions 13 and 14.
    u8 m_ExtraKinds[2] = {};
};
