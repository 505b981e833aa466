/*
 * Converts single texels to and from 32-bit ARGB and keeps level 0 of textures and surfaces in
 * system memory. GfxPixelStore owns the bytes and allows one lock at a time. GfxMemoryTexture
 * builds on it: it fetches pixels before a lock, reports changes on unlock and passes mip
 * generation on to a hook. GfxTextureSurface forwards to its texture, while GfxMemorySurface has a
 * store of its own. Every lock has to be paired with an unlock, since the unlock is what announces
 * written pixels.
 */
#include "compat/d3d/gfx_pixels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

uint32_t GfxBytesPerPixel(GfxFormat format) {
    switch (format) {
        case kGfxFmtA8R8G8B8:
        case kGfxFmtX8R8G8B8:
            return 4;
        case kGfxFmtA4R4G4B4:
        case kGfxFmtD16:
            return 2;
        case kGfxFmtL8:
            return 1;
        default:
            // Zero marks a format without a known layout; GfxLevel0Fits and GfxPixelStore::Lock
            // refuse it on that basis.
            return 0;
    }
}

uint32_t GfxReadArgb(GfxFormat format, const uint8_t* p) {
    switch (format) {
        case kGfxFmtA8R8G8B8:
            return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
        case kGfxFmtX8R8G8B8:
            return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | 0xFF000000u;
        case kGfxFmtA4R4G4B4: {
            uint32_t v = uint32_t(p[0]) | uint32_t(p[1]) << 8;
            uint32_t a = (v >> 12) & 15, r = (v >> 8) & 15, g = (v >> 4) & 15, b = v & 15;
            // Multiplying by 17 repeats the four bits, so 0 stays 0, 8 becomes 136 and 15 reaches
            // the full 255.
            return (a * 17) << 24 | (r * 17) << 16 | (g * 17) << 8 | (b * 17);
        }
        case kGfxFmtL8:
            // Copies the grey value into all three colours: 0x40 gives 0xFF404040.
            return 0xFF000000u | uint32_t(p[0]) * 0x010101u;
        default:
            return 0;
    }
}

void GfxWriteArgb(GfxFormat format, uint8_t* p, uint32_t argb) {
    uint32_t a = argb >> 24, r = (argb >> 16) & 255, g = (argb >> 8) & 255, b = argb & 255;
    switch (format) {
        case kGfxFmtA8R8G8B8:
        case kGfxFmtX8R8G8B8:
            p[0] = uint8_t(b);
            p[1] = uint8_t(g);
            p[2] = uint8_t(r);
            p[3] = format == kGfxFmtX8R8G8B8 ? 0xFF : uint8_t(a);
            break;
        case kGfxFmtA4R4G4B4: {
            // Keeps the top four bits of each channel: 0x8F is stored as 8 and reads back as 0x88.
            uint32_t v = (a >> 4) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | (b >> 4);
            p[0] = uint8_t(v);
            p[1] = uint8_t(v >> 8);
            break;
        }
        case kGfxFmtL8:
            // The weights add up to 1, so greys survive unchanged; pure red becomes 54. Alpha is
            // dropped.
            p[0] = uint8_t(std::lround(0.2126 * r + 0.7152 * g + 0.0722 * b));
            break;
        default:
            break;
    }
}

// Right and bottom are exclusive, and empty rectangles are invalid. The signed tests come first,
// so no negative value reaches the unsigned casts.
bool GfxRectValid(const GfxRect& r, uint32_t width, uint32_t height) {
    return r.m_Left >= 0 && r.m_Top >= 0 && r.m_Left < r.m_Right && r.m_Top < r.m_Bottom &&
           uint32_t(r.m_Right) <= width && uint32_t(r.m_Bottom) <= height;
}

// The byte count must match exactly, without row padding: 64 by 32 in A4R4G4B4 takes 4096 bytes.
bool GfxLevel0Fits(GfxFormat format, uint32_t width, uint32_t height, size_t bytes) {
    const uint32_t bpp = GfxBytesPerPixel(format);
    return bpp != 0 && width != 0 && height != 0 && uint64_t(width) * height * bpp == bytes;
}

// This version copies and leaves level0 as it was. The new texture is released if it cannot be
// locked, and the caller's pointer is set only at the end.
GfxResult GfxDevice::CreateTextureFromLevel0(uint32_t width, uint32_t height, uint32_t levels, GfxFormat format,
                                             GfxPool pool, compat::PageVector<uint8_t>& level0,
                                             GfxTexture** texture) {
    if (!texture || !GfxLevel0Fits(format, width, height, level0.size())) return kGfxErrInvalidCall;
    *texture = nullptr;
    GfxTexture* t = nullptr;
    GfxResult r = CreateTexture(width, height, levels, 0, format, pool, &t);
    if (GfxFailed(r)) return r;
    GfxLockedRect locked;
    r = t->LockRect(0, &locked, nullptr, 0);
    if (GfxFailed(r)) {
        t->Release();
        return r;
    }
    const size_t row = size_t(width) * GfxBytesPerPixel(format);
    // Row by row, because the locked pitch may be wider than the packed source rows.
    for (uint32_t y = 0; y < height; ++y)
        std::memcpy(static_cast<uint8_t*>(locked.m_Bits) + size_t(y) * size_t(locked.m_Pitch),
                    level0.data() + size_t(y) * row, row);
    t->UnlockRect(0);
    *texture = t;
    return kGfxOk;
}

void GfxPixelStore::Allocate(GfxFormat format, uint32_t width, uint32_t height, bool inMemory) {
    m_Format = format;
    m_Width = width;
    m_Height = height;
    m_Pitch = width * GfxBytesPerPixel(format);
    // Dropping the old bytes matters, since EnsureBytes allocates only when there are none.
    m_Bytes.clear();
    if (inMemory) EnsureBytes();
}

// Bytes that already exist are kept, so calling this before every lock does not lose pixels.
void GfxPixelStore::EnsureBytes() {
    if (m_Bytes.empty()) m_Bytes = compat::ZeroedPages<uint8_t>(size_t(m_Pitch) * m_Height);
}

GfxResult GfxPixelStore::Lock(GfxLockedRect* locked, const GfxRect* rect, uint32_t flags) {
    GfxRect r = rect ? *rect : GfxRect{0, 0, int32_t(m_Width), int32_t(m_Height)};
    if (!locked || m_Locked || m_Pitch == 0 || !GfxRectValid(r, m_Width, m_Height)) return kGfxErrInvalidCall;
    uint32_t bpp = GfxBytesPerPixel(m_Format);
    locked->m_Pitch = int32_t(m_Pitch);
    // Points at the rectangle's corner, while the pitch stays that of the full width: left 2, top
    // 3 in an 8 wide L8 store is byte 26. The bytes must have been allocated before.
    locked->m_Bits = m_Bytes.data() + size_t(r.m_Top) * m_Pitch + size_t(r.m_Left) * bpp;
    m_Locked = true;
    // Remembered for Unlock, which hands both back so the owner knows what may have been written.
    m_LockRect = r;
    m_LockFlags = flags;
    return kGfxOk;
}

GfxResult GfxPixelStore::Unlock(GfxRect* rect, uint32_t* flags) {
    if (!m_Locked) return kGfxErrInvalidCall;
    m_Locked = false;
    if (rect) *rect = m_LockRect;
    if (flags) *flags = m_LockFlags;
    return kGfxOk;
}

namespace {

// Halves the longer side down to 1: 8 by 2 has 4 levels.
uint32_t FullChainLevels(uint32_t w, uint32_t h) {
    uint32_t levels = 1;
    for (uint32_t s = std::max(w, h); s > 1; s >>= 1) ++levels;
    return levels;
}

}  // namespace

GfxMemoryTexture::GfxMemoryTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                   GfxFormat format, GfxPool pool, bool pixelsInMemory) {
    m_Desc.m_Format = format;
    m_Desc.m_Usage = usage;
    m_Desc.m_Pool = pool;
    m_Desc.m_Width = width;
    m_Desc.m_Height = height;
    uint32_t full = FullChainLevels(width, height);
    // Zero asks for the full chain, and a larger count is cut to it: 10 levels for 8 by 2 become
    // 4.
    m_Levels = levels == 0 || levels > full ? full : levels;
    m_Pixels.Allocate(format, width, height, pixelsInMemory);
}

// Passes false for pixelsInMemory so that no zeroed buffer is allocated only to be replaced. The
// size of level0 is not checked here; it must be the pitch times the height.
GfxMemoryTexture::GfxMemoryTexture(uint32_t width, uint32_t height, uint32_t levels, GfxFormat format,
                                   GfxPool pool, compat::PageVector<uint8_t>&& level0)
    : GfxMemoryTexture(width, height, levels, 0, format, pool, false) {
    m_Pixels.m_Bytes = std::move(level0);
}

GfxResult GfxMemoryTexture::GetLevelDesc(uint32_t level, GfxSurfaceDesc* desc) {
    if (level >= m_Levels || !desc) return kGfxErrInvalidCall;
    *desc = m_Desc;
    // A side never drops below 1: level 2 of an 8 by 2 texture is 2 by 1.
    desc->m_Width = std::max(1u, m_Desc.m_Width >> level);
    desc->m_Height = std::max(1u, m_Desc.m_Height >> level);
    return kGfxOk;
}

GfxResult GfxMemoryTexture::GetSurfaceLevel(uint32_t level, GfxSurface** surface) {
    if (level != 0 || !surface) return kGfxErrInvalidCall;
    *surface = new GfxTextureSurface(this);
    return kGfxOk;
}

GfxResult GfxMemoryTexture::LockRect(uint32_t level, GfxLockedRect* locked, const GfxRect* rect, uint32_t flags) {
    GfxRect r = rect ? *rect : GfxRect{0, 0, int32_t(m_Desc.m_Width), int32_t(m_Desc.m_Height)};
    // Tests the lock before FetchPixels runs, so a second lock fails without disturbing bytes the
    // first holder is using.
    if (level != 0 || m_Pixels.m_Locked || !GfxRectValid(r, m_Desc.m_Width, m_Desc.m_Height))
        return kGfxErrInvalidCall;
    m_Pixels.EnsureBytes();
    GfxResult result = FetchPixels(r);
    if (GfxFailed(result)) return result;
    return m_Pixels.Lock(locked, &r, flags);
}

GfxResult GfxMemoryTexture::UnlockRect(uint32_t level) {
    GfxRect rect;
    uint32_t flags = 0;
    if (level != 0 || GfxFailed(m_Pixels.Unlock(&rect, &flags))) return kGfxErrInvalidCall;
    // Read-only locks and those that asked for no dirty update report nothing; AddDirtyRect can
    // report the change later.
    if (!(flags & (kGfxLockReadOnly | kGfxLockNoDirtyUpdate))) OnChanged(rect);
    return kGfxOk;
}

// Clips instead of refusing: on a 64 wide texture a right edge of 100 becomes 64. A rectangle
// entirely outside reports nothing and still succeeds.
GfxResult GfxMemoryTexture::AddDirtyRect(const GfxRect* rect) {
    GfxRect r = rect ? *rect : GfxRect{0, 0, int32_t(m_Desc.m_Width), int32_t(m_Desc.m_Height)};
    r.m_Left = std::max(r.m_Left, 0);
    r.m_Top = std::max(r.m_Top, 0);
    r.m_Right = std::min(r.m_Right, int32_t(m_Desc.m_Width));
    r.m_Bottom = std::min(r.m_Bottom, int32_t(m_Desc.m_Height));
    if (r.m_Left < r.m_Right && r.m_Top < r.m_Bottom) OnChanged(r);
    return kGfxOk;
}

GfxResult GfxMemoryTexture::GenerateMips() {
    if (m_Levels > 1) OnGenerateMips();
    return kGfxOk;
}

// The reference taken here and released in the destructor keeps the texture alive as long as the
// surface.
GfxTextureSurface::GfxTextureSurface(GfxMemoryTexture* texture) : m_Texture(texture) { m_Texture->AddRef(); }

GfxTextureSurface::~GfxTextureSurface() { m_Texture->Release(); }

GfxResult GfxTextureSurface::GetDesc(GfxSurfaceDesc* desc) { return m_Texture->GetLevelDesc(0, desc); }

GfxResult GfxTextureSurface::LockRect(GfxLockedRect* locked, const GfxRect* rect, uint32_t flags) {
    return m_Texture->LockRect(0, locked, rect, flags);
}

GfxResult GfxTextureSurface::UnlockRect() { return m_Texture->UnlockRect(0); }

GfxMemorySurface::GfxMemorySurface(uint32_t width, uint32_t height, GfxFormat format, GfxPool pool, bool lockable)
    : m_Lockable(lockable) {
    m_Desc.m_Format = format;
    m_Desc.m_Pool = pool;
    m_Desc.m_Width = width;
    m_Desc.m_Height = height;
    // A surface that is not lockable gets no pixel memory, and its lock calls are refused.
    if (lockable) m_Pixels.Allocate(format, width, height);
}

GfxResult GfxMemorySurface::GetDesc(GfxSurfaceDesc* desc) {
    if (!desc) return kGfxErrInvalidCall;
    *desc = m_Desc;
    return kGfxOk;
}

GfxResult GfxMemorySurface::LockRect(GfxLockedRect* locked, const GfxRect* rect, uint32_t flags) {
    if (!m_Lockable) return kGfxErrInvalidCall;
    return m_Pixels.Lock(locked, rect, flags);
}

GfxResult GfxMemorySurface::UnlockRect() {
    if (!m_Lockable) return kGfxErrInvalidCall;
    // The rectangle and flags are not needed, as this surface has no change to report.
    return m_Pixels.Unlock(nullptr, nullptr);
}
