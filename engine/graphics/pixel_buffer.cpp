/*
 * Allocates an image filled with 0 and refills it with one colour.
 */
#include "engine/graphics/pixel_buffer.h"

#include <algorithm>

namespace Vek {

PixelBuffer::PixelBuffer(u32 width, u32 height) {
    // Multiplied in 64 bits, as 65536 x 65536 would wrap to 0 in 32. A refused size leaves width
    // and height at 0 too.
    u64 count = u64(width) * height;
    if (count >= (u64(1) << 30)) return;
    m_Pixels.assign(size_t(count), 0);
    m_Width = width;
    m_Height = height;
}

void PixelBuffer::Fill(u32 color) { std::fill(m_Pixels.begin(), m_Pixels.end(), color); }

}  // namespace Vek
