#pragma once
// Position rules shared by the files that live in memory.

#include "engine/core/types.h"

#include <algorithm>

namespace Vek::MemorySpan {

// Bytes a transfer of count can take at the position; none when the position
// lies outside [0, size).
inline s32 Available(s32 position, s32 size, u32 count) {
    if (position < 0 || position >= size) return 0;
    return s32(std::min<s64>(count, s64(size) - position));
}

// Moves position to offset (origin 0), position + offset (1) or size + offset
// (2), without clamping, and returns the position before the move; any other
// origin leaves it and returns 0.
inline s32 Seek(s32& position, s32 size, s32 offset, s32 origin) {
    s32 before = position;
    switch (origin) {
    case 0: position = offset; break;
    case 1: position = s32(s64(position) + offset); break;
    case 2: position = s32(s64(size) + offset); break;
    default: return 0;
    }
    return before;
}

}  // namespace Vek::MemorySpan
