#pragma once
// Texture creation, image loading and saving, and surface copies on top of
// any device of the device layer.

#include "compat/d3d/gfx_device.h"

#include <memory>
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

// An image file's pixels as its decoder gave them: R, G, B, A bytes, rows
// top first, and the format the file's pixels map to.
struct GfxDecodedImage {
    uint32_t m_Width = 0, m_Height = 0;
    GfxFormat m_Format = kGfxFmtUnknown;
    struct StbFree {
        void operator()(unsigned char* p) const;
    };
    std::unique_ptr<unsigned char, StbFree> m_Decoded;
    std::vector<uint8_t> m_Dds;
    const unsigned char* Pixels() const { return m_Decoded ? m_Decoded.get() : m_Dds.empty() ? nullptr : m_Dds.data(); }
};

// Decodes an image file (the formats GfxCreateTextureFromFileInMemory reads)
// without a device; it touches nothing but the image, so it may run on any
// thread. kGfxErrInvalidData (and an empty image) when it does not decode.
GfxResult GfxDecodeImageFileInMemory(const void* data, size_t size, GfxDecodedImage* image);

// The texture GfxCreateTextureFromFileInMemory makes of a file, made of the
// file's decoded image.
GfxResult GfxCreateTextureFromImage(GfxDevice* device, const GfxDecodedImage& image, uint32_t levels,
                                    GfxFormat format, GfxPool pool, GfxImageInfo* info, GfxTexture** texture);

// Copies (point-sampled when the sizes differ) with format conversion.
// Null rectangles are whole surfaces.
GfxResult GfxLoadSurfaceFromSurface(GfxSurface* dest, const GfxRect* destRect, GfxSurface* source,
                                    const GfxRect* sourceRect);

// Rebuilds the lower mip levels of a texture from level 0.
GfxResult GfxFilterTexture(GfxTexture* texture);

// Level 0 as an uncompressed 32-bit TGA file.
GfxResult GfxSaveTextureToTgaInMemory(GfxTexture* texture, std::vector<uint8_t>* file);
