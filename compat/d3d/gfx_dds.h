#pragma once
// DDS image files: the header read on its own, and the top level decoded to
// R, G, B, A bytes. Uncompressed files of 8 to 32 bits per pixel with colour,
// luminance and alpha masks, and DXT1, DXT3 and DXT5 blocks (the device has
// no compressed formats, so blocks are decoded here).

#include "compat/d3d/gfx_types.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Whether the bytes begin like a DDS file.
bool GfxIsDds(const void* data, size_t size);

// Size and the device format the pixels map to (A8R8G8B8 with alpha, L8 for
// luminance, else X8R8G8B8); false when the header is damaged, names a layout
// this reader does not decode, or the pixels it announces are not all there.
bool GfxReadDdsInfo(const void* data, size_t size, uint32_t& width, uint32_t& height, GfxFormat& format);

// The top level as width x height x 4 bytes, rows top first; false as above.
bool GfxDecodeDds(const void* data, size_t size, std::vector<uint8_t>& rgba, uint32_t& width, uint32_t& height,
                  GfxFormat& format);
