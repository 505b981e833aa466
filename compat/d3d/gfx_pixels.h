#pragma once
// Pixel formats in memory and the pixel stores behind lockable textures and
// surfaces, shared by both device implementations.

#include "compat/d3d/gfx_device.h"
#include "compat/page_memory.h"

#include <vector>

// 0 for formats that have no memory layout here.
uint32_t GfxBytesPerPixel(GfxFormat format);
// One pixel as 0xAARRGGBB (alpha 255 for formats without alpha, grey for L8).
uint32_t GfxReadArgb(GfxFormat format, const uint8_t* p);
void GfxWriteArgb(GfxFormat format, uint8_t* p, uint32_t argb);
bool GfxRectValid(const GfxRect& r, uint32_t width, uint32_t height);
// Whether width x height texels of the format take exactly that many bytes
// (the layout of a level 0 handed to a device whole).
bool GfxLevel0Fits(GfxFormat format, uint32_t width, uint32_t height, size_t bytes);

// The pixels of one texture level or surface, rows top to bottom, no padding.
class GfxPixelStore {
public:
    // Without inMemory the bytes are made (zero) by the first EnsureBytes.
    void Allocate(GfxFormat format, uint32_t width, uint32_t height, bool inMemory = true);
    void EnsureBytes();
    GfxResult Lock(GfxLockedRect* locked, const GfxRect* rect, uint32_t flags);
    // The rectangle and flags of the lock that ends.
    GfxResult Unlock(GfxRect* rect, uint32_t* flags);

    GfxFormat m_Format = kGfxFmtUnknown;
    uint32_t m_Width = 0, m_Height = 0, m_Pitch = 0;
    compat::PageVector<uint8_t> m_Bytes;
    bool m_Locked = false;
    GfxRect m_LockRect;
    uint32_t m_LockFlags = 0;
};

// A texture whose level 0 lives in memory; lower levels exist only on the
// device side. Subclasses hear of locks, dirty rectangles and mip rebuilds.
class GfxMemoryTexture : public GfxTexture {
public:
    // Without pixelsInMemory level 0 gets its memory when it is first locked
    // (render targets that live on the device side).
    GfxMemoryTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, GfxFormat format,
                     GfxPool pool, bool pixelsInMemory = true);
    // Level 0 takes the bytes over: the store's size, rows top first (checked by the device).
    GfxMemoryTexture(uint32_t width, uint32_t height, uint32_t levels, GfxFormat format, GfxPool pool,
                     compat::PageVector<uint8_t>&& level0);

    uint32_t GetLevelCount() override { return m_Levels; }
    GfxResult GetLevelDesc(uint32_t level, GfxSurfaceDesc* desc) override;
    GfxResult GetSurfaceLevel(uint32_t level, GfxSurface** surface) override;
    GfxResult LockRect(uint32_t level, GfxLockedRect* locked, const GfxRect* rect, uint32_t flags) override;
    GfxResult UnlockRect(uint32_t level) override;
    GfxResult AddDirtyRect(const GfxRect* rect) override;
    GfxResult GenerateMips() override;

    const GfxSurfaceDesc& Desc() const { return m_Desc; }
    GfxPixelStore& Pixels() { return m_Pixels; }

protected:
    // Before a lock: the device-side image inside rect is brought into memory.
    virtual GfxResult FetchPixels(const GfxRect& rect) { return kGfxOk; }
    // Level 0 changed inside rect.
    virtual void OnChanged(const GfxRect& rect) {}
    virtual void OnGenerateMips() {}

    GfxSurfaceDesc m_Desc;
    uint32_t m_Levels = 1;
    GfxPixelStore m_Pixels;
};

// Level 0 of a texture seen as a surface; holds a reference to the texture.
class GfxTextureSurface : public GfxSurface {
public:
    explicit GfxTextureSurface(GfxMemoryTexture* texture);
    ~GfxTextureSurface() override;

    GfxResult GetDesc(GfxSurfaceDesc* desc) override;
    GfxResult LockRect(GfxLockedRect* locked, const GfxRect* rect, uint32_t flags) override;
    GfxResult UnlockRect() override;

    GfxMemoryTexture* Texture() const { return m_Texture; }

private:
    GfxMemoryTexture* m_Texture;
};

// A stand-alone surface: off-screen plain surfaces keep their pixels in
// memory; depth surfaces cannot be locked.
class GfxMemorySurface : public GfxSurface {
public:
    GfxMemorySurface(uint32_t width, uint32_t height, GfxFormat format, GfxPool pool, bool lockable);

    GfxResult GetDesc(GfxSurfaceDesc* desc) override;
    GfxResult LockRect(GfxLockedRect* locked, const GfxRect* rect, uint32_t flags) override;
    GfxResult UnlockRect() override;

protected:
    GfxSurfaceDesc m_Desc;
    bool m_Lockable;
    GfxPixelStore m_Pixels;
};

// Vertex and index buffers kept in memory; the device reads m_Bytes when it draws.
template <class Interface>
class GfxMemoryBuffer : public Interface {
public:
    explicit GfxMemoryBuffer(uint32_t bytes) : m_Bytes(bytes) {}

    GfxResult Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags) override {
        if (m_Locked || offset > m_Bytes.size() || !data) return kGfxErrInvalidCall;
        if (size == 0) size = uint32_t(m_Bytes.size()) - offset;
        if (offset + size > m_Bytes.size()) return kGfxErrInvalidCall;
        m_Locked = true;
        *data = m_Bytes.data() + offset;
        return kGfxOk;
    }
    GfxResult Unlock() override {
        if (!m_Locked) return kGfxErrInvalidCall;
        m_Locked = false;
        ++m_Version;
        return kGfxOk;
    }

    std::vector<uint8_t> m_Bytes;
    bool m_Locked = false;
    // Raised by every unlock; the device uploads when it changed.
    uint64_t m_Version = 0;
};
