#pragma once
// The working records of one generation attempt: tiles placed by the
// generator and the open ends of the growing map.

#include "game/generation/kry_prefab.h"

struct KryTileEntry;

struct KryPlacedTile {
    // Null for tiles built again from a saved level's records.
    KryTileEntry* m_Entry = nullptr;
    KryTileTemplate* m_Template = nullptr;
    // In map coordinates.
    KryBounds m_Bounds;
    // The tile's origin.
    s32 m_X = 0, m_Y = 0;
    // The function given to the tile, 0 for none.
    u8 m_Function = 0;
};

// A connector link of a placed tile that is still open.
struct KryOpenEnd {
    KryPlacedTile m_Tile;
    u32 m_Link = 0;
};
