/*
 * Stores a mask as two 64-bit values, with the lower-numbered word of each pair in the low half.
 */
#include "engine/animation/layer_mask.h"

#include "engine/particles/particle_io.h"

namespace Vek {

void LayerMask::Serialize(BlockIO& io) {
    u64 low = u64(m_Words[0]) | u64(m_Words[1]) << 32;
    u64 high = u64(m_Words[2]) | u64(m_Words[3]) << 32;
    io.U64(low).U64(high);
    // A failed read leaves the mask unchanged.
    if (!io.Loading() || !io.Ok()) return;
    m_Words[0] = u32(low);
    m_Words[1] = u32(low >> 32);
    m_Words[2] = u32(high);
    m_Words[3] = u32(high >> 32);
}

}  // namespace Vek
