#pragma once
// A saved place, size or speed of a dungeon object: finite and within the
// largest level, since the grid, the camera and the drawing turn them into
// whole numbers.

#include "game/dungeon/kry_dungeon_base.h"

#include <cmath>

inline bool KryIsSavedPlace(f32 v) {
    return std::isfinite(v) && std::fabs(v) <= f32(KryDungeonBase::kMaxTileCoordinate);
}
