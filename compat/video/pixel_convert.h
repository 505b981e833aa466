#pragma once
// Y'CbCr pictures (BT.601, studio range) to 32-bit pixels.

#include <theora/codec.h>

#include <cstdint>

namespace video {

// Writes the picture rectangle (x, y, width, height) of the planes as pixels
// of four bytes B, G, R, A, rows packed one after another. A is 255, or with
// lightIsAlpha the brightest of the three channels, which are then divided
// by it (light over black becomes that colour at that opacity).
void ConvertToBgra(const th_ycbcr_buffer planes, th_pixel_fmt format, int x, int y, int width, int height, uint8_t* out,
                   bool lightIsAlpha = false);

}  // namespace video
