#pragma once
// Texture creation, image loading and saving, and surface copies on top of
// any device of the device layer.

#include "compat/d3d/gfx_device.h"
#include "compat/page_memory.h"

#include <vector>

struct GfxImageInfo {
    uint32_t m_Width = 0, m_Height = 0;
    // The format the file's pixels map to.
    GfxFormat m_Format = kGfxFmtUnknown;
};

// A texture in the nearest format the device keeps (R8G8B8 becomes X8R8G8B8).
GfxResult GfxCreateTexture(GfxDevice* device, uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                           GfxFormat format, GfxPool pool, GfxTexture** texture);

// The size and own format of an image file from its header alone; nothing
// is decoded. kGfxErrInvalidData when no reader knows the file.
GfxResult GfxGetImageInfoFromFileInMemory(const void* data, size_t size, GfxImageInfo* info);

// Whether a texture for the image (its size rounded up to powers of two)
// stays within the device's largest texture; the largest size in maxWidth
// and maxHeight when they are given.
bool GfxImageFitsDevice(GfxDevice* device, const GfxImageInfo& info, uint32_t* maxWidth = nullptr,
                        uint32_t* maxHeight = nullptr);

// Decodes an image file (PNG, JPEG, TGA, BMP, DDS with uncompressed or DXT1,
// DXT3 and DXT5 pixels, ...) into a new texture whose size is the image's
// rounded up to powers of two; the image sits unscaled at the top left, the
// rest is transparent black. levels 0 = a full mip chain; format
// kGfxFmtUnknown = the file's own (L8 for grey, X8R8G8B8 without alpha).
// The size is read and checked against the device first: an image too large
// for it is refused before anything is decoded (kGfxErrInvalidCall).
GfxResult GfxCreateTextureFromFileInMemory(GfxDevice* device, const void* data, size_t size, uint32_t levels,
                                           GfxFormat format, GfxPool pool, GfxImageInfo* info,
                                           GfxTexture** texture);

// An image file's pixels as a texture of the file's own format keeps its
// level 0: the image's size rounded up to powers of two, rows top first
// without padding, the image at the top left and zero past it.
struct GfxDecodedImage {
    uint32_t m_Width = 0, m_Height = 0;
    // The format the file's pixels map to: A8R8G8B8, X8R8G8B8 or L8.
    GfxFormat m_Format = kGfxFmtUnknown;
    compat::PageVector<uint8_t> m_Level0;
};

// Decodes an image file (the formats GfxCreateTextureFromFileInMemory reads)
// without a device; it touches nothing but the image, so it may run on any
// thread. kGfxErrInvalidData (and an empty image) when it does not decode;
// kGfxErrInvalidCall for an image whose rounded-up level 0 would pass 1 GiB.
GfxResult GfxDecodeImageFileInMemory(const void* data, size_t size, GfxDecodedImage* image);

// The texture GfxCreateTextureFromFileInMemory makes of a file, made of the
// file's decoded image. A texture that keeps the image's bytes (its own
// format, or alpha for colour without it) takes its level 0 over through
// GfxDevice::CreateTextureFromLevel0; another format is converted from it,
// which leaves the image as it was.
GfxResult GfxCreateTextureFromImage(GfxDevice* device, GfxDecodedImage& image, uint32_t levels, GfxFormat format,
                                    GfxPool pool, GfxImageInfo* info, GfxTexture** texture);

// Copies (point-sampled when the sizes differ) with format conversion.
// Null rectangles are whole surfaces.
GfxResult GfxLoadSurfaceFromSurface(GfxSurface* dest, const GfxRect* destRect, GfxSurface* source,
                                    const GfxRect* sourceRect);

// Rebuilds the lower mip levels of a texture from level 0.
GfxResult GfxFilterTexture(GfxTexture* texture);

// Level 0 as an uncompressed 32-bit TGA file.
GfxResult GfxSaveTextureToTgaInMemory(GfxTexture* texture, std::vector<uint8_t>* file);
