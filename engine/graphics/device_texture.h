#pragma once
// What texture resources ask of the device: creating, loading, writing,
// reading, filling, measuring and saving textures. Textures live in the
// managed pool; every lock happens under the texture-lock mutex. The caller
// owns the textures these return.

#include "compat/d3d/gfx_device.h"
#include "engine/core/files/file.h"
#include "engine/graphics/graphics_types.h"
#include "engine/graphics/pixel_buffer.h"

#include <mutex>
#include <vector>

namespace Vek {
namespace Graphics {

// Held around every lock and unlock of a device texture or surface, also by
// the code that fills textures of its own (the video player).
std::mutex& GetTextureLockMutex();

// An empty A8R8G8B8 texture of one level, or null.
GfxTexture* CreateTexture(u32 width, u32 height);
// A texture from an image file (read whole from its start); mip + 1 levels
// (mip -1 = a full chain); alphaFormat forces A8R8G8B8. The out sizes (may
// be null) receive the image's size. Null, logged, when nothing was made.
GfxTexture* LoadTexture(File* file, s32 mip, bool alphaFormat, u32* outWidth, u32* outHeight);
// The colour image with the grey alpha image merged into its alpha channel;
// the colour texture alone when the alpha image cannot be used.
// Queues the decoding of an image file that a texture is about to load, on
// the workers of an open decoded-files scope (nothing without one, and
// nothing for a file that is no image or is larger than the device takes).
// Whether the file opened.
bool PrepareImageFile(const VekString& path);

GfxTexture* CreateAlphaMergedTexture(File* colorFile, File* alphaFile, s32 mip, u32* outWidth, u32* outHeight);
// Writes the buffer into level 0 at (x, y).
bool DrawImageOnTexture(const PixelBuffer& buffer, u32 x, GfxTexture* texture, u32 y);
// Reads the rectangle of level 0 into the buffer (clipped to both).
bool CopyImageFromTexture(PixelBuffer& buffer, GfxTexture* texture, u32 x, u32 y, u32 width, u32 height);
// Fills width x height texels from the top-left corner.
bool FillRectTexture(GfxTexture* texture, u32 width, u32 height, u32 color);
// Level 0's size; the outputs stay unchanged on failure.
void GetTextuteExtent(u32& width, u32& height, GfxTexture* texture);
// Writes level 0 into the file as a TGA image.
bool SaveTextureToTGA(File* file, GfxTexture* texture);

}  // namespace Graphics
}  // namespace Vek
