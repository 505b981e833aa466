/*
 * Turns image files held in memory into textures in two stages. A decode without a device lays the
 * pixels out as a level 0 with power-of-two sides, then a creation step either hands those bytes
 * to the device or converts them texel by texel. DDS files go to their own reader and other files
 * to stb_image; both yield R, G, B, A pixels that FillLevel0 reorders. Surface copies and TGA
 * saving work under locks, with 32-bit ARGB as the meeting point between formats.
 */
#include "compat/d3d/gfx_image.h"

#include "compat/d3d/gfx_dds.h"
#include "compat/d3d/gfx_pixels.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <climits>
#include <memory>

namespace {

// Smallest power of two not below v: 300 gives 512, 256 stays 256 and 0 gives 1. The bound on p
// ends the loop before a shift could wrap p to 0 and never finish, so a v above 0x80000000 yields
// 0x80000000.
uint32_t NextPowerOfTwo(uint32_t v) {
    uint32_t p = 1;
    while (p < v && p < 0x80000000u) p <<= 1;
    return p;
}

// The format of the decoder's component count: L8 for grey, X8R8G8B8 for
// colour without alpha, else A8R8G8B8.
GfxFormat OwnFormat(int components) {
    // Two components, grey with alpha, take the last branch together with four, so their alpha is
    // kept.
    return components == 1 ? kGfxFmtL8 : components == 3 ? kGfxFmtX8R8G8B8 : kGfxFmtA8R8G8B8;
}

}  // namespace

GfxResult GfxCreateTexture(GfxDevice* device, uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                           GfxFormat format, GfxPool pool, GfxTexture** texture) {
    if (!device || !texture) return kGfxErrInvalidCall;
    // Must come before the device call. Unknown means X8R8G8B8 here, not an image's own format, so
    // GfxCreateTextureFromImage settles Unknown itself first.
    if (format == kGfxFmtR8G8B8 || format == kGfxFmtUnknown) format = kGfxFmtX8R8G8B8;
    return device->CreateTexture(width, height, levels, usage, format, pool, texture);
}

GfxResult GfxGetImageInfoFromFileInMemory(const void* data, size_t size, GfxImageInfo* info) {
    // stb_image takes the length as an int, hence the upper bound on size.
    if (!data || !info || size == 0 || size > size_t(INT_MAX)) return kGfxErrInvalidCall;
    if (GfxIsDds(data, size))
        return GfxReadDdsInfo(data, size, info->m_Width, info->m_Height, info->m_Format) ? kGfxOk : kGfxErrInvalidData;
    int w = 0, h = 0, comp = 0;
    // Reads the header without decoding; comp receives the file's own component count, from which
    // OwnFormat picks the format.
    if (!stbi_info_from_memory(static_cast<const unsigned char*>(data), int(size), &w, &h, &comp) || w <= 0 || h <= 0)
        return kGfxErrInvalidData;
    info->m_Width = uint32_t(w);
    info->m_Height = uint32_t(h);
    info->m_Format = OwnFormat(comp);
    return kGfxOk;
}

// The limits are handed out as soon as the caps are read, so a caller gets them even when the
// image turns out too large; with no device or failed caps they stay unwritten. The rounded size
// is what counts: an image 1100 wide needs 2048 and fails against a limit of 1600.
bool GfxImageFitsDevice(GfxDevice* device, const GfxImageInfo& info, uint32_t* maxWidth, uint32_t* maxHeight) {
    GfxCaps caps;
    if (!device || GfxFailed(device->GetDeviceCaps(&caps))) return false;
    if (maxWidth) *maxWidth = caps.m_MaxTextureWidth;
    if (maxHeight) *maxHeight = caps.m_MaxTextureHeight;
    // A device that names no largest size leaves the check to its CreateTexture.
    return (caps.m_MaxTextureWidth == 0 || NextPowerOfTwo(info.m_Width) <= caps.m_MaxTextureWidth) &&
           (caps.m_MaxTextureHeight == 0 || NextPowerOfTwo(info.m_Height) <= caps.m_MaxTextureHeight);
}

namespace {

// A rounded-up level 0 larger than this is refused: no device takes it.
constexpr uint64_t kLevel0Limit = uint64_t(1) << 30;

// Whether a texture of this format keeps the bytes of an image of that
// format as they are: the same format, or alpha for an image whose alpha is
// all opaque (the layout writes 255 there, as the decoders do).
bool KeepsImageBytes(GfxFormat image, GfxFormat texture) {
    // The reverse pair does not qualify: an A8R8G8B8 image may hold alpha below 255, which an
    // X8R8G8B8 texture must not keep.
    return image == texture || (image == kGfxFmtX8R8G8B8 && texture == kGfxFmtA8R8G8B8);
}

// R, G, B, A pixels, rows top first, into level 0 of the image's own format.
void FillLevel0(const uint8_t* rgba, GfxDecodedImage* image) {
    // The image's size and format must be set before this call. A 5 by 3 X8R8G8B8 image gets a
    // pitch of 8 * 4 = 32 and 32 * 4 = 128 bytes; its rows start at 0, 32 and 64, and the zero
    // fill supplies the border.
    const uint32_t w = image->m_Width, h = image->m_Height;
    const uint32_t bpp = GfxBytesPerPixel(image->m_Format);
    const size_t pitch = size_t(NextPowerOfTwo(w)) * bpp;
    image->m_Level0.assign(pitch * NextPowerOfTwo(h), 0);
    const bool opaque = image->m_Format == kGfxFmtX8R8G8B8;
    for (uint32_t y = 0; y < h; ++y) {
        // Source rows are packed at the image's real width, while destination rows step by the
        // rounded-up pitch.
        const uint8_t* src = rgba + size_t(y) * size_t(w) * 4;
        uint8_t* dst = image->m_Level0.data() + size_t(y) * pitch;
        // Gives the same bytes as GfxWriteArgb would for the two 32-bit formats, without a switch
        // per pixel. KeepsImageBytes relies on the 0xFF written for opaque images.
        if (bpp == 4) {
            // B, G, R, A: the common case and the bulk of a level's loading.
            for (uint32_t x = 0; x < w; ++x, src += 4, dst += 4) {
                dst[0] = src[2];
                dst[1] = src[1];
                dst[2] = src[0];
                dst[3] = opaque ? 0xFF : src[3];
            }
            continue;
        }
        // For L8 the write computes a luminance; its weights add up to 1, so a grey pixel of 100,
        // 100, 100 is stored as 100 again.
        for (uint32_t x = 0; x < w; ++x, src += 4, dst += bpp)
            GfxWriteArgb(image->m_Format, dst,
                         uint32_t(src[3]) << 24 | uint32_t(src[0]) << 16 | uint32_t(src[1]) << 8 | src[2]);
    }
}

}  // namespace

GfxResult GfxDecodeImageFileInMemory(const void* data, size_t size, GfxDecodedImage* image) {
    if (!data || !image || size == 0 || size > size_t(INT_MAX)) return kGfxErrInvalidCall;
    *image = GfxDecodedImage();
    GfxImageInfo header;
    GfxResult r = GfxGetImageInfoFromFileInMemory(data, size, &header);
    if (GfxFailed(r)) return r;
    // Tested on the header, before a decoder allocates pixels. Four bytes per texel are counted
    // even for L8: 16384 by 16384 is exactly the limit and passes, while 16385 by 16384 rounds up
    // to 32768 by 16384 and is refused.
    if (uint64_t(NextPowerOfTwo(header.m_Width)) * NextPowerOfTwo(header.m_Height) * 4 > kLevel0Limit)
        return kGfxErrInvalidCall;
    if (GfxIsDds(data, size)) {
        std::vector<uint8_t> rgba;
        // The reader is given the image's own fields to fill, so a failure has to reset them to
        // leave the image empty.
        if (!GfxDecodeDds(data, size, rgba, image->m_Width, image->m_Height, image->m_Format)) {
            *image = GfxDecodedImage();
            return kGfxErrInvalidData;
        }
        FillLevel0(rgba.data(), image);
        return kGfxOk;
    }
    int iw = 0, ih = 0, comp = 0;
    // Asking for 4 components makes the output R, G, B, A whatever the file holds, while comp
    // still reports the file's count. The unique_ptr frees the pixels on every return below.
    std::unique_ptr<unsigned char, void (*)(void*)> decoded(
        stbi_load_from_memory(static_cast<const unsigned char*>(data), int(size), &iw, &ih, &comp, 4),
        &stbi_image_free);
    // The header said what the decoder must give.
    if (!decoded || uint32_t(iw) != header.m_Width || uint32_t(ih) != header.m_Height) return kGfxErrInvalidData;
    // Nothing is stored in the image until the decode has succeeded, so the failure above leaves
    // it empty. FillLevel0 reads these three fields.
    image->m_Width = uint32_t(iw);
    image->m_Height = uint32_t(ih);
    image->m_Format = OwnFormat(comp);
    FillLevel0(decoded.get(), image);
    return kGfxOk;
}

GfxResult GfxCreateTextureFromFileInMemory(GfxDevice* device, const void* data, size_t size, uint32_t levels,
                                           GfxFormat format, GfxPool pool, GfxImageInfo* info,
                                           GfxTexture** texture) {
    if (!device || !data || !texture || size == 0 || size > size_t(INT_MAX)) return kGfxErrInvalidCall;
    *texture = nullptr;
    GfxImageInfo header;
    GfxResult r = GfxGetImageInfoFromFileInMemory(data, size, &header);
    if (GfxFailed(r)) return r;
    // GfxCreateTextureFromImage repeats this test for callers that decoded by themselves; here it
    // spares the decode.
    if (!GfxImageFitsDevice(device, header)) return kGfxErrInvalidCall;
    // A local image, so it does not matter if the texture takes its level 0 away.
    GfxDecodedImage image;
    r = GfxDecodeImageFileInMemory(data, size, &image);
    if (GfxFailed(r)) return r;
    return GfxCreateTextureFromImage(device, image, levels, format, pool, info, texture);
}

GfxResult GfxCreateTextureFromImage(GfxDevice* device, GfxDecodedImage& image, uint32_t levels, GfxFormat format,
                                    GfxPool pool, GfxImageInfo* info, GfxTexture** texture) {
    if (!device || !texture) return kGfxErrInvalidCall;
    *texture = nullptr;
    const uint32_t w = image.m_Width, h = image.m_Height, tw = NextPowerOfTwo(w), th = NextPowerOfTwo(h);
    // Refuses an image whose buffer does not match its size and format, including an empty one:
    // its size rounds up to 1 by 1, but its format has no bytes per pixel.
    if (!GfxLevel0Fits(image.m_Format, tw, th, image.m_Level0.size())) return kGfxErrInvalidCall;
    const GfxImageInfo own{w, h, image.m_Format};
    if (!GfxImageFitsDevice(device, own)) return kGfxErrInvalidCall;
    // Without this, GfxCreateTexture would turn Unknown into X8R8G8B8 and a grey image would lose
    // its L8 format.
    if (format == kGfxFmtUnknown) format = image.m_Format;
    if (format == kGfxFmtR8G8B8) format = kGfxFmtX8R8G8B8;
    GfxTexture* tex = nullptr;
    if (KeepsImageBytes(image.m_Format, format)) {
        // The buffer goes by non-const reference and may be taken over, so nothing after this call
        // reads m_Level0.
        GfxResult r = device->CreateTextureFromLevel0(tw, th, levels, format, pool, image.m_Level0, &tex);
        if (GfxFailed(r)) return r;
    } else {
        GfxResult r = GfxCreateTexture(device, tw, th, levels, 0, format, pool, &tex);
        if (GfxFailed(r)) return r;
        GfxSurfaceDesc desc;
        // The format is asked of the texture instead of assumed, since the writes below must
        // follow what the device really keeps.
        tex->GetLevelDesc(0, &desc);
        GfxLockedRect locked;
        r = tex->LockRect(0, &locked, nullptr, 0);
        if (GfxFailed(r)) {
            tex->Release();
            return r;
        }
        // Texel by texel through the image's own format, which keeps what
        // every format takes of the file's pixels.
        const uint32_t from = GfxBytesPerPixel(image.m_Format), to = GfxBytesPerPixel(desc.m_Format);
        // Source rows are tw texels apart, not w: a 5 wide A8R8G8B8 image reads 20 bytes of each
        // 32 byte row.
        for (uint32_t y = 0; y < h; ++y) {
            const uint8_t* src = image.m_Level0.data() + size_t(y) * tw * from;
            uint8_t* dst = static_cast<uint8_t*>(locked.m_Bits) + size_t(y) * size_t(locked.m_Pitch);
            for (uint32_t x = 0; x < w; ++x, src += from, dst += to)
                GfxWriteArgb(desc.m_Format, dst, GfxReadArgb(image.m_Format, src));
        }
        tex->UnlockRect(0);
    }
    // Comes after the unlock, because the lower levels are built from the finished level 0.
    if (tex->GetLevelCount() > 1) tex->GenerateMips();
    // Reports the image, not the texture: a 600 by 400 file reads 600 by 400 although its texture
    // is 1024 by 512.
    if (info) {
        info->m_Width = w;
        info->m_Height = h;
        info->m_Format = image.m_Format;
    }
    *texture = tex;
    return kGfxOk;
}

GfxResult GfxLoadSurfaceFromSurface(GfxSurface* dest, const GfxRect* destRect, GfxSurface* source,
                                    const GfxRect* sourceRect) {
    if (!dest || !source) return kGfxErrInvalidCall;
    GfxSurfaceDesc dd, sd;
    if (GfxFailed(dest->GetDesc(&dd)) || GfxFailed(source->GetDesc(&sd))) return kGfxErrInvalidCall;
    GfxRect dr = destRect ? *destRect : GfxRect{0, 0, int32_t(dd.m_Width), int32_t(dd.m_Height)};
    GfxRect sr = sourceRect ? *sourceRect : GfxRect{0, 0, int32_t(sd.m_Width), int32_t(sd.m_Height)};
    // Also turns down empty rectangles, which keeps dw and dh above zero for the divisions below.
    if (!GfxRectValid(dr, dd.m_Width, dd.m_Height) || !GfxRectValid(sr, sd.m_Width, sd.m_Height))
        return kGfxErrInvalidCall;
    GfxLockedRect src, dst;
    GfxResult r = source->LockRect(&src, &sr, kGfxLockReadOnly);
    if (GfxFailed(r)) return r;
    // On surfaces backed by a GfxPixelStore a second lock fails, so copying a surface onto itself
    // ends here, with the source unlocked again.
    r = dest->LockRect(&dst, &dr, 0);
    if (GfxFailed(r)) {
        source->UnlockRect();
        return r;
    }
    uint32_t dw = uint32_t(dr.m_Right - dr.m_Left), dh = uint32_t(dr.m_Bottom - dr.m_Top);
    uint32_t sw = uint32_t(sr.m_Right - sr.m_Left), sh = uint32_t(sr.m_Bottom - sr.m_Top);
    uint32_t sbpp = GfxBytesPerPixel(sd.m_Format), dbpp = GfxBytesPerPixel(dd.m_Format);
    for (uint32_t y = 0; y < dh; ++y) {
        // Rounds down to the nearest source row: 4 rows into 2 take rows 0 and 2, and 2 rows into
        // 4 take 0, 0, 1, 1. The offsets count from the rectangle's corner, where m_Bits points.
        const uint8_t* srow = static_cast<const uint8_t*>(src.m_Bits) + size_t(uint64_t(y) * sh / dh) * size_t(src.m_Pitch);
        uint8_t* drow = static_cast<uint8_t*>(dst.m_Bits) + size_t(y) * size_t(dst.m_Pitch);
        for (uint32_t x = 0; x < dw; ++x) {
            uint32_t sx = uint32_t(uint64_t(x) * sw / dw);
            GfxWriteArgb(dd.m_Format, drow + size_t(x) * dbpp, GfxReadArgb(sd.m_Format, srow + size_t(sx) * sbpp));
        }
    }
    dest->UnlockRect();
    source->UnlockRect();
    return kGfxOk;
}

GfxResult GfxFilterTexture(GfxTexture* texture) {
    if (!texture) return kGfxErrInvalidCall;
    return texture->GenerateMips();
}

GfxResult GfxSaveTextureToTgaInMemory(GfxTexture* texture, std::vector<uint8_t>* file) {
    if (!texture || !file) return kGfxErrInvalidCall;
    GfxSurfaceDesc desc;
    GfxResult r = texture->GetLevelDesc(0, &desc);
    if (GfxFailed(r)) return r;
    uint32_t bpp = GfxBytesPerPixel(desc.m_Format);
    if (bpp == 0) return kGfxErrInvalidCall;
    GfxLockedRect locked;
    r = texture->LockRect(0, &locked, nullptr, kGfxLockReadOnly);
    if (GfxFailed(r)) return r;
    // Packed without row padding, as stb_image_write expects for TGA, whatever the texture's pitch
    // is.
    std::vector<uint8_t> rgba(size_t(desc.m_Width) * desc.m_Height * 4);
    for (uint32_t y = 0; y < desc.m_Height; ++y) {
        const uint8_t* src = static_cast<const uint8_t*>(locked.m_Bits) + size_t(y) * size_t(locked.m_Pitch);
        uint8_t* dst = rgba.data() + size_t(y) * desc.m_Width * 4;
        for (uint32_t x = 0; x < desc.m_Width; ++x, src += bpp, dst += 4) {
            uint32_t argb = GfxReadArgb(desc.m_Format, src);
            // Reorders to R, G, B, A: 0x80FF4020 becomes FF 40 20 80.
            dst[0] = uint8_t(argb >> 16);
            dst[1] = uint8_t(argb >> 8);
            dst[2] = uint8_t(argb);
            dst[3] = uint8_t(argb >> 24);
        }
    }
    texture->UnlockRect(0);
    // Cleared this late so that the failures above leave the caller's vector as it was.
    file->clear();
    // A global of stb_image_write that also governs later TGA writes elsewhere in the program.
    stbi_write_tga_with_rle = 0;
    // The writer delivers the file in several pieces, so each one is appended. The lambda captures
    // nothing, as it must convert to a plain function pointer; the vector arrives through ctx.
    auto append = [](void* ctx, void* data, int n) {
        auto* out = static_cast<std::vector<uint8_t>*>(ctx);
        out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + n);
    };
    if (!stbi_write_tga_to_func(append, file, int(desc.m_Width), int(desc.m_Height), 4, rgba.data()))
        return kGfxFail;
    return kGfxOk;
}
