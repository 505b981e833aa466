/*
 * Creates, loads, merges, reads, writes and saves textures on the device held in GetState().
 * Loading reads the whole file, checks its header, obtains the decoded image (possibly prepared
 * earlier through PrepareImageFile) and builds the texture from it. Pixel work locks level 0 under
 * the texture-lock mutex, lets the mutex go while pixels are copied, and takes it again to unlock.
 * Three formats are accessed directly; drawing and reading convert others through an A8R8G8B8
 * staging surface.
 */
#include "engine/graphics/device_texture.h"

#include "compat/d3d/gfx_image.h"
#include "engine/core/files/decoded_files.h"
#include "engine/core/files/file_key.h"
#include "engine/core/root/root.h"
#include "engine/graphics/graphics_state.h"

#include <algorithm>
#include <cstring>

namespace Vek {
namespace Graphics {

namespace {

Root* R() { return Root::Get(); }

// Keeps the upper four bits of each channel: 0xFF8040C3 becomes 0xF84C.
u16 ToA4R4G4B4(u32 c) {
    return u16(((c >> 28) & 15) << 12 | ((c >> 20) & 15) << 8 | ((c >> 12) & 15) << 4 | ((c >> 4) & 15));
}

// Puts each four-bit value in the upper half of its channel and leaves the lower half zero, so
// 0xF84C becomes 0xF08040C0 and the round trip loses the low bits.
u32 FromA4R4G4B4(u16 v) {
    return u32((v >> 12) & 15) << 28 | u32((v >> 8) & 15) << 20 | u32((v >> 4) & 15) << 12 | u32(v & 15) << 4;
}

// Accepts a null texture, so the callers need no check of their own; desc is usable only when this
// returns true.
bool LevelDesc(GfxTexture* texture, GfxSurfaceDesc* desc) {
    return texture && GfxSucceeded(texture->GetLevelDesc(0, desc));
}

// Rows are m_Pitch bytes apart, which can be more than the width times the pixel size, so rows
// must be stepped in bytes.
u8* Row(const GfxLockedRect& l, u32 row) { return static_cast<u8*>(l.m_Bits) + size_t(row) * size_t(l.m_Pitch); }

// Writes rows x cols pixels of the buffer into a locked A8R8G8B8,
// X8R8G8B8 or A4R4G4B4 area.
void WritePixels(const PixelBuffer& b, GfxFormat format, const GfxLockedRect& l, u32 x, u32 y, u32 cols, u32 rows) {
    for (u32 r = 0; r < rows; ++r) {
        // Source rows are a full buffer width apart even when fewer columns are written, so a
        // clipped image does not slant.
        const u32* src = b.m_Pixels.data() + size_t(r) * b.m_Width;
        if (format == kGfxFmtA4R4G4B4) {
            u16* dst = reinterpret_cast<u16*>(Row(l, y + r)) + x;
            for (u32 c = 0; c < cols; ++c) dst[c] = ToA4R4G4B4(src[c]);
        } else {
            u32* dst = reinterpret_cast<u32*>(Row(l, y + r)) + x;
            // The top byte of X8R8G8B8 carries no alpha, so it is set to opaque.
            if (format == kGfxFmtX8R8G8B8)
                for (u32 c = 0; c < cols; ++c) dst[c] = src[c] | 0xFF000000u;
            else
                std::memcpy(dst, src, size_t(cols) * 4);
        }
    }
}

void ReadPixels(PixelBuffer& b, GfxFormat format, const GfxLockedRect& l, u32 cols, u32 rows) {
    // Nothing is clipped here: the caller must keep cols and rows within both the buffer and the
    // locked area.
    for (u32 r = 0; r < rows; ++r) {
        u32* dst = b.m_Pixels.data() + size_t(r) * b.m_Width;
        if (format == kGfxFmtA4R4G4B4) {
            const u16* src = reinterpret_cast<const u16*>(Row(l, r));
            for (u32 c = 0; c < cols; ++c) dst[c] = FromA4R4G4B4(src[c]);
        } else {
            const u32* src = reinterpret_cast<const u32*>(Row(l, r));
            // The unused byte may hold anything in the texture, so the buffer receives full alpha
            // instead.
            if (format == kGfxFmtX8R8G8B8)
                for (u32 c = 0; c < cols; ++c) dst[c] = src[c] | 0xFF000000u;
            else
                std::memcpy(dst, src, size_t(cols) * 4);
        }
    }
}

// What an image file decodes to: a GfxDecodedImage, or null when it does not decode.
std::shared_ptr<const void> DecodeImageFile(const std::vector<u8>& bytes) {
    // Besides decoding, this function's address ties the calls to DecodedFiles together: Take,
    // ClaimPath and Prepare must all be given the same one. The shared pointer still destroys the
    // image correctly although its type is void.
    auto image = std::make_shared<GfxDecodedImage>();
    if (GfxFailed(GfxDecodeImageFileInMemory(bytes.data(), bytes.size(), image.get()))) return nullptr;
    return image;
}

// An image file's header, read before anything is decoded.
bool ReadHeader(const std::vector<u8>& bytes, GfxImageInfo& header) {
    return !bytes.empty() && GfxSucceeded(GfxGetImageInfoFromFileInMemory(bytes.data(), bytes.size(), &header));
}

GfxTexture* LoadTextureBytes(const std::vector<u8>& bytes, s32 mip, GfxFormat format, GfxImageInfo* info) {
    GfxDevice* d = GetState().m_Device;
    GfxImageInfo header;
    // Only the header has been read so far, so a broken or oversized image is refused before the
    // cost of decoding it.
    if (!d || !ReadHeader(bytes, header)) return nullptr;
    u32 maxWidth = 0, maxHeight = 0;
    if (!GfxImageFitsDevice(d, header, &maxWidth, &maxHeight)) {
        R()->Log(kLogError, "DX8::Texture -> Image of %u x %u is larger than the device's largest texture (%u x %u)",
                 header.m_Width, header.m_Height, maxWidth, maxHeight);
        return nullptr;
    }
    // Decoded ahead by a worker, or here; the texture takes its level 0 over.
    const auto image = DecodedFiles::Take<GfxDecodedImage>(&DecodeImageFile, bytes);
    GfxTexture* t = nullptr;
    if (!image || GfxFailed(GfxCreateTextureFromImage(d, *image, u32(mip + 1), format, kGfxPoolManaged, info, &t)))
        return nullptr;
    return t;
}

// These are the formats that WritePixels and ReadPixels can handle in place; others need a staging
// surface.
bool DirectFormat(GfxFormat f) { return f == kGfxFmtA8R8G8B8 || f == kGfxFmtX8R8G8B8 || f == kGfxFmtA4R4G4B4; }

}  // namespace

GfxTexture* CreateTexture(u32 width, u32 height) {
    GfxTexture* t = nullptr;
    GfxDevice* d = GetState().m_Device;
    if (!d || GfxFailed(GfxCreateTexture(d, width, height, 1, 0, kGfxFmtA8R8G8B8, kGfxPoolManaged, &t)) || !t) {
        R()->Log(kLogError, "DX8::Texture -> Can't create texture of size: %d x %d", width, height);
        return nullptr;
    }
    return t;
}

GfxTexture* LoadTexture(File* file, s32 mip, bool alphaFormat, u32* outWidth, u32* outHeight) {
    if (!file || file->GetSize() <= 0) {
        R()->Log(kLogError, "DX8::Texture -> Failed create... (empty file)");
        return nullptr;
    }
    GfxImageInfo info;
    // Without alphaFormat the unknown format lets the image itself decide the texture's format.
    GfxTexture* t = LoadTextureBytes(ReadWholeFile(file), mip, alphaFormat ? kGfxFmtA8R8G8B8 : kGfxFmtUnknown, &info);
    if (!t) {
        R()->Log(kLogError, "DX8::Texture -> Failed create... (D3DXCreateTextureFromFileInMemoryEx) ");
        return nullptr;
    }
    // The sizes come from the image, not from the texture, and are left alone on failure.
    if (outWidth) *outWidth = info.m_Width;
    if (outHeight) *outHeight = info.m_Height;
    return t;
}

bool PrepareImageFile(const VekString& path) {
    if (!DecodedFiles::IsOpen()) return false;
    // Named ahead before: it was found then.
    if (!DecodedFiles::ClaimPath(&DecodeImageFile, path)) return true;
    File* file = DecodedFiles::OpenFile(path);
    if (!file) return false;
    std::vector<u8> bytes = ReadWholeFile(file);
    // The bytes are already copied out, so the file can go before the decoding is queued.
    file->Release();
    GfxImageInfo header;
    GfxDevice* d = GetState().m_Device;
    // These are the same checks LoadTextureBytes makes, so no worker decodes an image that loading
    // would refuse. The result is true either way, since it reports only that the file opened.
    if (d && ReadHeader(bytes, header) && GfxImageFitsDevice(d, header))
        DecodedFiles::Prepare(&DecodeImageFile, std::move(bytes));
    return true;
}

GfxTexture* CreateAlphaMergedTexture(File* colorFile, File* alphaFile, s32 mip, u32* outWidth, u32* outHeight) {
    // A8R8G8B8 is forced because the merge below writes the alpha byte of four-byte texels. From
    // here on every failure returns this texture, which the caller owns, and releases the alpha
    // one if it exists.
    GfxTexture* color = LoadTexture(colorFile, mip, true, outWidth, outHeight);
    if (!color) return nullptr;
    // GetTextuteExtent leaves its outputs alone when it fails; starting from 0 then makes the
    // merge loops do nothing.
    u32 cw = 0, ch = 0;
    GetTextuteExtent(cw, ch, color);

    GfxImageInfo info;
    // L8 has one byte per texel, which the merge reads as the alpha value.
    GfxTexture* alpha = LoadTextureBytes(ReadWholeFile(alphaFile), mip, kGfxFmtL8, &info);
    if (!alpha) {
        R()->Log(kLogError, "DX8::Texture -> Failed to load alpha...(D3DXCreateTextureFromFileInMemoryEx)");
        return color;
    }
    if (outWidth) *outWidth = info.m_Width;
    if (outHeight) *outHeight = info.m_Height;
    u32 aw = 0, ah = 0;
    GetTextuteExtent(aw, ah, alpha);
    // The texture sizes are compared, not the file sizes, because one pair of loops walks both
    // locked areas.
    if (aw != cw || ah != ch) {
        R()->Log(kLogError, "DX8::CreateAlphaMergedTexture -> alpha and color tex of difefrent size...");
        alpha->Release();
        return color;
    }

    GfxLockedRect cl, al;
    bool colorLocked = false, alphaLocked = false;
    {
        std::lock_guard<std::mutex> lock(GetTextureLockMutex());
        colorLocked = GfxSucceeded(color->LockRect(0, &cl, nullptr, kGfxLockNoDirtyUpdate));
        alphaLocked = GfxSucceeded(alpha->LockRect(0, &al, nullptr, kGfxLockNoDirtyUpdate));
        if (!colorLocked || !alphaLocked) {
            // If just one lock succeeded it is undone at once, so neither texture is released or
            // returned while locked.
            if (colorLocked) color->UnlockRect(0);
            if (alphaLocked) alpha->UnlockRect(0);
        }
    }
    if (!colorLocked || !alphaLocked) {
        R()->Log(kLogError, "DX8::CreateAlphaMergedTexture -> Failed to lock alpha texture...");
        alpha->Release();
        return color;
    }
    for (u32 y = 0; y < ch; ++y) {
        u8* dst = Row(cl, y);
        const u8* src = Row(al, y);
        // In memory an A8R8G8B8 texel is ordered blue, green, red, alpha, so alpha is the byte at
        // offset 3.
        for (u32 x = 0; x < cw; ++x) dst[x * 4 + 3] = src[x];
    }
    {
        std::lock_guard<std::mutex> lock(GetTextureLockMutex());
        color->UnlockRect(0);
        alpha->UnlockRect(0);
    }
    // True for any mip but 0. The lower levels were made before the merge and still hold the old
    // alpha, so they are rebuilt from level 0.
    if (mip + 1 != 1) {
        GfxFilterTexture(color);
        color->AddDirtyRect(nullptr);
    }
    alpha->Release();
    return color;
}

bool DrawImageOnTexture(const PixelBuffer& buffer, u32 x, GfxTexture* texture, u32 y) {
    GfxSurfaceDesc desc;
    if (!LevelDesc(texture, &desc)) {
        R()->Log(kLogError, "Failed to get level desc...");
        return false;
    }
    // Only the part of the image that falls inside the texture is written.
    if (x >= desc.m_Width || y >= desc.m_Height || buffer.Empty()) return false;
    // The check above keeps these subtractions from wrapping. A 100 pixel wide image at x = 200 in
    // a 256 wide texture writes 56 columns.
    u32 cols = std::min(buffer.m_Width, desc.m_Width - x), rows = std::min(buffer.m_Height, desc.m_Height - y);

    bool direct = DirectFormat(desc.m_Format);
    GfxSurface* level = nullptr;
    GfxSurface* staging = nullptr;
    GfxLockedRect locked;
    // Right and bottom are exclusive. The same rectangle serves for the lock, the surface copy and
    // the dirty region.
    GfxRect rect{s32(x), s32(y), s32(x + cols), s32(y + rows)};
    bool ok = false;
    {
        std::lock_guard<std::mutex> lock(GetTextureLockMutex());
        if (direct) {
            // Every pixel of the rectangle is written: its old content is not needed.
            ok = GfxSucceeded(texture->LockRect(0, &locked, &rect, kGfxLockDiscard));
        } else if (GfxSucceeded(texture->GetSurfaceLevel(0, &level)) &&
                   GfxSucceeded(GetState().m_Device->CreateOffscreenPlainSurface(cols, rows, kGfxFmtA8R8G8B8,
                                                                                  kGfxPoolDefault, &staging))) {
            ok = GfxSucceeded(staging->LockRect(&locked, nullptr, kGfxLockNoDirtyUpdate));
        }
    }
    if (!ok) {
        R()->Log(kLogWarning, "DrawImageOnTexture -> Failed to lock texture...");
        // Either surface may exist here, as the failure can come after one or both were created.
        GfxSafeRelease(staging);
        GfxSafeRelease(level);
        return false;
    }
    // The offset is 0, 0 in both cases: a lock with a rectangle points at that rectangle's corner,
    // and the staging surface is only as large as the clipped image.
    WritePixels(buffer, direct ? desc.m_Format : kGfxFmtA8R8G8B8, locked, 0, 0, cols, rows);
    {
        std::lock_guard<std::mutex> lock(GetTextureLockMutex());
        if (direct) {
            texture->UnlockRect(0);
        } else {
            staging->UnlockRect();
            // This copy converts from A8R8G8B8 to the texture's own format; the staging surface
            // must be unlocked first.
            GfxLoadSurfaceFromSurface(level, &rect, staging, nullptr);
        }
    }
    GfxSafeRelease(staging);
    GfxSafeRelease(level);
    texture->AddDirtyRect(&rect);
    // Only level 0 was written, so a texture with more levels has them filtered again to match.
    if (texture->GetLevelCount() > 1) GfxFilterTexture(texture);
    return true;
}

bool CopyImageFromTexture(PixelBuffer& buffer, GfxTexture* texture, u32 x, u32 y, u32 width, u32 height) {
    GfxSurfaceDesc desc;
    if (!LevelDesc(texture, &desc)) {
        R()->Log(kLogError, "Failed to get level desc...");
        return false;
    }
    // The sums are made in 64 bits: with x = 16 and width 0xFFFFFFFF a 32-bit sum would wrap to 15
    // and put the right edge left of x.
    GfxRect rect{s32(x), s32(y), s32(std::min<u64>(u64(x) + width, desc.m_Width)),
                 s32(std::min<u64>(u64(y) + height, desc.m_Height))};
    GfxLockedRect locked;
    bool ok;
    {
        std::lock_guard<std::mutex> lock(GetTextureLockMutex());
        // The position is tested first, so no lock is tried with an empty or inverted rectangle.
        ok = x < desc.m_Width && y < desc.m_Height && GfxSucceeded(texture->LockRect(0, &locked, &rect, kGfxLockReadOnly));
    }
    if (!ok) {
        R()->Log(kLogWarning, "CopyImageFromTexture -> Failed to lock texture...");
        return false;
    }
    // The buffer is not resized: the copy covers what texture, buffer and request have in common,
    // and the remaining pixels keep their values.
    u32 cols = std::min({desc.m_Width - x, buffer.m_Width, width});
    u32 rows = std::min({desc.m_Height - y, buffer.m_Height, height});
    if (DirectFormat(desc.m_Format)) {
        ReadPixels(buffer, desc.m_Format, locked, cols, rows);
        // The guard is created after ReadPixels, so the mutex is not held during the copy.
        std::lock_guard<std::mutex> lock(GetTextureLockMutex());
        texture->UnlockRect(0);
        return true;
    }

    GfxSurface* level = nullptr;
    GfxSurface* staging = nullptr;
    {
        std::lock_guard<std::mutex> lock(GetTextureLockMutex());
        // The first lock is of no use for a format that needs converting, and has to end before
        // the surface can be copied.
        texture->UnlockRect(0);
        // The chain stops at the first failure. Both pointers start as null, so the releases below
        // can tell what was created.
        ok = GfxSucceeded(texture->GetSurfaceLevel(0, &level)) &&
             GfxSucceeded(GetState().m_Device->CreateOffscreenPlainSurface(
                 u32(rect.m_Right - rect.m_Left), u32(rect.m_Bottom - rect.m_Top), kGfxFmtA8R8G8B8, kGfxPoolDefault,
                 &staging)) &&
             GfxSucceeded(GfxLoadSurfaceFromSurface(staging, nullptr, level, &rect)) &&
             GfxSucceeded(staging->LockRect(&locked, nullptr, kGfxLockReadOnly));
    }
    if (ok) {
        ReadPixels(buffer, kGfxFmtA8R8G8B8, locked, cols, rows);
        std::lock_guard<std::mutex> lock(GetTextureLockMutex());
        staging->UnlockRect();
    }
    GfxSafeRelease(staging);
    GfxSafeRelease(level);
    return ok;
}

bool FillRectTexture(GfxTexture* texture, u32 width, u32 height, u32 color) {
    GfxSurfaceDesc desc;
    if (!LevelDesc(texture, &desc)) {
        R()->Log(kLogError, "FillRectTexture: Failed to get level desc...");
        return false;
    }
    GfxLockedRect locked;
    {
        std::lock_guard<std::mutex> lock(GetTextureLockMutex());
        if (GfxFailed(texture->LockRect(0, &locked, nullptr, 0))) return false;
    }
    // Clamped so that the fill cannot run past the locked level; an oversized request fills the
    // whole of it.
    width = std::min(width, desc.m_Width);
    height = std::min(height, desc.m_Height);
    // The colour is given as A8R8G8B8 and converted once, not for each texel. X8R8G8B8 is not
    // among the formats filled here.
    if (desc.m_Format == kGfxFmtA4R4G4B4) {
        u16 v = ToA4R4G4B4(color);
        for (u32 r = 0; r < height; ++r) std::fill_n(reinterpret_cast<u16*>(Row(locked, r)), width, v);
    } else if (desc.m_Format == kGfxFmtA8R8G8B8) {
        for (u32 r = 0; r < height; ++r) std::fill_n(reinterpret_cast<u32*>(Row(locked, r)), width, color);
    } else {
        R()->Log(kLogWarning, "Unsupported texture format for FillRectTexture");
        // The texture is still locked on this path and must be unlocked before returning.
        std::lock_guard<std::mutex> lock(GetTextureLockMutex());
        texture->UnlockRect(0);
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(GetTextureLockMutex());
        texture->UnlockRect(0);
    }
    GfxRect rect{0, 0, s32(width), s32(height)};
    texture->AddDirtyRect(&rect);
    return true;
}

void GetTextuteExtent(u32& width, u32& height, GfxTexture* texture) {
    GfxSurfaceDesc desc;
    if (!LevelDesc(texture, &desc)) {
        R()->Log(kLogError, "GetTextuteExtent: Failed to get level desc...");
        return;
    }
    width = desc.m_Width;
    height = desc.m_Height;
}

bool SaveTextureToTGA(File* file, GfxTexture* texture) {
    std::vector<uint8_t> bytes;
    // The image is encoded in memory first, so a failure to encode leaves the file untouched.
    if (!file || GfxFailed(GfxSaveTextureToTgaInMemory(texture, &bytes))) {
        R()->Log(kLogError, "SaveTextureToTGA failed on D3DXSaveTextureToFileInMemory");
        return false;
    }
    // A partial write counts as a failure too, though the bytes already written stay in the file.
    if (file->Write(bytes.data(), u32(bytes.size())) != s32(bytes.size())) {
        R()->Log(kLogError, "SaveTextureToTGA -> Failed to write the file");
        return false;
    }
    return true;
}

}  // namespace Graphics
}  // namespace Vek
