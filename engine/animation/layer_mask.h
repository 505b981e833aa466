#pragma once
// The 128-bit masks of animation layers: bit n stands for layer ID n.

#include "engine/core/types.h"

namespace Vek {

class BlockIO;

struct LayerMask {
    static constexpr u32 kBits = 128;

    // Word 0 holds bits 0-31, word 3 bits 96-127.
    u32 m_Words[4] = {};

    bool operator==(const LayerMask&) const = default;

    bool IsEmpty() const { return !(m_Words[0] | m_Words[1] | m_Words[2] | m_Words[3]); }
    bool Intersects(const LayerMask& o) const {
        return (m_Words[0] & o.m_Words[0]) | (m_Words[1] & o.m_Words[1]) | (m_Words[2] & o.m_Words[2]) |
               (m_Words[3] & o.m_Words[3]);
    }
    // Bits 128 and above read as clear and are never set.
    bool Test(u32 bit) const { return bit < kBits && (m_Words[bit / 32] >> (bit % 32)) & 1u; }
    void Set(u32 bit, bool on) {
        if (bit >= kBits) return;
        const u32 m = 1u << (bit % 32);
        m_Words[bit / 32] = on ? m_Words[bit / 32] | m : m_Words[bit / 32] & ~m;
    }
    void Clear() { *this = LayerMask(); }
    LayerMask& operator|=(const LayerMask& o) {
        for (u32 i = 0; i < 4; ++i) m_Words[i] |= o.m_Words[i];
        return *this;
    }

    // The bit of a layer ID of 0 or more: its low 8 bits when they are
    // 0-127; -1 (no bit) for 128-255 and for negative IDs.
    static s32 BitOfId(s32 id) {
        if (id < 0) return -1;
        const s32 low = id & 0xFF;
        return low < s32(kBits) ? low : -1;
    }

    // Stored as two u64: bits 0-63, then bits 64-127.
    void Serialize(BlockIO& io);
};

}  // namespace Vek
