/*
 * Decides whether a heart shows: after its own moment in the row by its position alone, before it
 * by a fixed pattern shifted by time, layer and seed.
 */
#include "game/creatures/monsters/kry_hearts_pop_helper.h"

namespace {

constexpr u32 kPatternLength = 40;
constexpr u8 kPattern[kPatternLength] = {1, 1, 0, 1, 1, 0, 1, 1, 0, 1, 0, 1, 1, 0, 1, 0, 1, 0, 1, 1,
                                         0, 1, 0, 0, 1, 1, 1, 0, 1, 1, 0, 1, 0, 1, 1, 1, 0, 1, 0, 1};

}  // namespace

bool KryHeartsPopHelper::IsShown(u32 heart, u32 rowCount, f32 time, u32 extra, u32 seed, u32 layer, f32& fraction) {
    fraction = 0;
    if (rowCount == 0) return false;
    // In a row of 10 the first heart's moment is 0.55, the last one's 1.0.
    const f32 x = f32(heart + 1) / f32(rowCount) * 0.5f + 0.5f;
    const u32 cycled = heart % kPatternLength;
    if (time > x) return s64(cycled) < s64(rowCount) - s64(extra);
    const f32 phase = (time - x) * 10.0f;
    const s64 k = s64(phase);
    fraction = phase - f32(k);
    // At time 0.3 that first heart has phase -2.5, so k is -2 and fraction -0.5. The divisor is at
    // least 1, as cycled stays below 40.
    const u64 index = (u64(layer) + 3u * u64(cycled) + u64(seed) + u64(-k)) % (kPatternLength - cycled);
    return kPattern[index] != 0;
}
