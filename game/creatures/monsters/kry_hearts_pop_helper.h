#pragma once
// When the flickering extra hearts of a row show: heart i of a row of n at
// time t (the heartbeat timer + 1), with d extra hearts, a seed fixed for the
// monster's life and the drawing layer (0 or 1).

#include "engine/core/types.h"

struct KryHeartsPopHelper {
    // Whether the heart shows; fraction gets its phase in (-1, 0].
    static bool IsShown(u32 heart, u32 rowCount, f32 time, u32 extra, u32 seed, u32 layer, f32& fraction);
};
