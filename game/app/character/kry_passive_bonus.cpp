#include "game/app/character/kry_passive_bonus.h"

namespace {

// Legends whose chances the words from 18 and from 36 sum, in word order.
constexpr u32 kChanceLegendsA[16] = {35, 44, 46, 39, 48, 49, 50, 51, 57, 60, 61, 62, 68, 71, 72, 79};
constexpr u32 kChanceLegendsB[18] = {88, 89, 90, 91, 95, 99, 98, 100, 101, 93, 85, 52, 75, 77, 70, 102, 103, 63};
// Legends whose slotted parameters the words from 67 and from 85 count.
constexpr u32 kCounterLegendsA[16] = {43, 54, 81, 82, 87, 92, 69, 108, 64, 111, 123, 118, 116, 104, 105, 117};
constexpr u32 kCounterLegendsB[4] = {106, 113, 114, 120};

template <u32 N>
s32 Find(const u32 (&list)[N], u32 legend, s32 first) {
    for (u32 i = 0; i < N; ++i)
        if (list[i] == legend) return first + s32(i);
    return -1;
}

}  // namespace

s32 KryPassiveBonusRecord::LegendChanceWord(u32 legend) {
    const s32 w = Find(kChanceLegendsA, legend, 18);
    return w >= 0 ? w : Find(kChanceLegendsB, legend, 36);
}

s32 KryPassiveBonusRecord::LegendCounterWord(u32 legend) {
    const s32 w = Find(kCounterLegendsA, legend, 67);
    return w >= 0 ? w : Find(kCounterLegendsB, legend, 85);
}
