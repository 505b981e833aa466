#pragma once
// An image in memory: width x height pixels 0xAARRGGBB (bytes B, G, R, A),
// row after row, no padding.

#include "engine/core/types.h"

#include <vector>

namespace Vek {

struct PixelBuffer {
    PixelBuffer() = default;
    // A size of 2^30 pixels or more is refused: the buffer stays empty.
    PixelBuffer(u32 width, u32 height);

    // Writes the colour into every pixel.
    void Fill(u32 color);
    bool Empty() const { return m_Pixels.empty(); }

    std::vector<u32> m_Pixels;
    u32 m_Width = 0;
    u32 m_Height = 0;
};

}  // namespace Vek
