#include "compat/d3d/gl/gl_device.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <chrono>
#include <cstring>
#include <functional>
#include <string_view>

namespace {

struct GlFormat {
    GLint m_Internal;
    GLenum m_Format, m_Type;
    GLint m_Swizzle[4];
};

// The 8-bit formats of textures are unsized: the driver then keeps their
// texels in the order they come in (RGBA8 it reorders), which the software
// rasteriser's fast path for simple textured draws needs. Render targets
// (target) keep RGBA8: there, a minimum blend into the other order comes out
// wrong.
bool GlFormatOf(GfxFormat f, GlFormat* out, bool target = false) {
    const GLint rgba = target ? GL_RGBA8 : GL_RGBA;
    switch (f) {
        case kGfxFmtA8R8G8B8:
            *out = {rgba, GL_BGRA, GL_UNSIGNED_BYTE, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}};
            return true;
        case kGfxFmtX8R8G8B8:
            *out = {rgba, GL_BGRA, GL_UNSIGNED_BYTE, {GL_RED, GL_GREEN, GL_BLUE, GL_ONE}};
            return true;
        case kGfxFmtA4R4G4B4:
            *out = {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}};
            return true;
        case kGfxFmtL8:
            *out = {GL_R8, GL_RED, GL_UNSIGNED_BYTE, {GL_RED, GL_RED, GL_RED, GL_ONE}};
            return true;
        default:
            return false;
    }
}

GLenum GlBlend(uint32_t b) {
    switch (b) {
        case kGfxBlendZero: return GL_ZERO;
        case kGfxBlendOne: return GL_ONE;
        case kGfxBlendSrcColor: return GL_SRC_COLOR;
        case kGfxBlendInvSrcColor: return GL_ONE_MINUS_SRC_COLOR;
        case kGfxBlendSrcAlpha: return GL_SRC_ALPHA;
        case kGfxBlendInvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
        case kGfxBlendDestAlpha: return GL_DST_ALPHA;
        case kGfxBlendInvDestAlpha: return GL_ONE_MINUS_DST_ALPHA;
        case kGfxBlendDestColor: return GL_DST_COLOR;
        case kGfxBlendInvDestColor: return GL_ONE_MINUS_DST_COLOR;
        default: return GL_ONE;
    }
}

// MIN and MAX ignore the factors in both interfaces.
GLenum GlBlendOp(uint32_t op) {
    switch (op) {
        case kGfxBlendOpSubtract: return GL_FUNC_SUBTRACT;
        case kGfxBlendOpRevSubtract: return GL_FUNC_REVERSE_SUBTRACT;
        case kGfxBlendOpMin: return GL_MIN;
        case kGfxBlendOpMax: return GL_MAX;
        default: return GL_FUNC_ADD;
    }
}

GLenum GlCompare(uint32_t c) {
    switch (c) {
        case kGfxCmpNever: return GL_NEVER;
        case kGfxCmpLess: return GL_LESS;
        case kGfxCmpEqual: return GL_EQUAL;
        case kGfxCmpLessEqual: return GL_LEQUAL;
        case kGfxCmpGreater: return GL_GREATER;
        case kGfxCmpNotEqual: return GL_NOTEQUAL;
        case kGfxCmpGreaterEqual: return GL_GEQUAL;
        default: return GL_ALWAYS;
    }
}

GLint GlAddress(uint32_t a) {
    return a == kGfxAddressMirror ? GL_MIRRORED_REPEAT : a == kGfxAddressClamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
}

GLint GlMinFilter(uint32_t min, uint32_t mip) {
    bool linear = min == kGfxFilterLinear;
    if (mip == kGfxFilterNone) return linear ? GL_LINEAR : GL_NEAREST;
    if (mip == kGfxFilterPoint) return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
}

GfxGlTexture* TextureOf(GfxSurface* s) {
    auto* ts = dynamic_cast<GfxTextureSurface*>(s);
    return ts ? static_cast<GfxGlTexture*>(ts->Texture()) : nullptr;
}

void UnpackArgb(uint32_t c, float out[4]) {
    out[0] = float((c >> 16) & 255) / 255.0f;
    out[1] = float((c >> 8) & 255) / 255.0f;
    out[2] = float(c & 255) / 255.0f;
    out[3] = float(c >> 24) / 255.0f;
}

bool SameRect(const GfxRect& a, const GfxRect& b) {
    return a.m_Left == b.m_Left && a.m_Top == b.m_Top && a.m_Right == b.m_Right && a.m_Bottom == b.m_Bottom;
}

bool CoversWindow(const GfxRect& r, int w, int h) {
    return r.m_Left <= 0 && r.m_Top <= 0 && r.m_Right >= w && r.m_Bottom >= h;
}

}  // namespace

// ---- textures, surfaces, buffers -------------------------------------------

GfxGlTexture::GfxGlTexture(std::shared_ptr<GfxGlContext> ctx, uint32_t width, uint32_t height, uint32_t levels,
                           uint32_t usage, GfxFormat format, GfxPool pool)
    : GfxMemoryTexture(width, height, levels, usage, format, pool, (usage & kGfxUsageRenderTarget) == 0),
      m_Ctx(std::move(ctx)) {
    Restamp();
}

GfxGlTexture::GfxGlTexture(std::shared_ptr<GfxGlContext> ctx, uint32_t width, uint32_t height, uint32_t levels,
                           GfxFormat format, GfxPool pool, compat::PageVector<uint8_t>&& level0)
    : GfxMemoryTexture(width, height, levels, format, pool, std::move(level0)), m_Ctx(std::move(ctx)) {
    Restamp();
}

void GfxGlTexture::Restamp() {
    static std::atomic<uint64_t> stamps{0};
    m_Stamp.store(++stamps, std::memory_order_relaxed);
    if (m_HeldBy.load(std::memory_order_relaxed) > 0 && !IsRenderTarget()) m_Rename = true;
}

namespace {

void DeleteNames(GfxGlContext::NameKind kind, GLsizei n, const GLuint* names) {
    switch (kind) {
        case GfxGlContext::kTexture: gl.DeleteTextures(n, names); break;
        case GfxGlContext::kFramebuffer: gl.DeleteFramebuffers(n, names); break;
        case GfxGlContext::kRenderbuffer: gl.DeleteRenderbuffers(n, names); break;
        default: gl.DeleteBuffers(n, names); break;
    }
}

}  // namespace

void GfxGlContext::Delete(NameKind kind, GLuint name) {
    if (!m_Alive || !name) return;
    if (!OnOwnerThread()) {
        std::lock_guard<std::mutex> lock(m_PendingMutex);
        m_Pending[kind].push_back(name);
        return;
    }
    DeleteNames(kind, 1, &name);
    // GL may hand a texture's or depth buffer's name out again.
    if (kind == kTexture || kind == kRenderbuffer) ++m_Deletions;
}

void GfxGlContext::DeleteTexture(GLuint texture, GLuint framebuffer) {
    Delete(kFramebuffer, framebuffer);
    Delete(kTexture, texture);
}

bool GfxGlContext::RequestRestore(GfxGlTexture* texture) {
    RestoreRequest request{texture, false};
    std::unique_lock<std::mutex> lock(m_RestoreMutex);
    m_Restores.push_back(&request);
    m_RestoresWaiting = true;
    // The owner may wait for a lock this thread holds: the wait is bounded
    // while the request is not taken.
    if (m_Restored.wait_for(lock, std::chrono::seconds(5), [&] { return request.m_Done; })) return true;
    auto it = std::find(m_Restores.begin(), m_Restores.end(), &request);
    if (it != m_Restores.end()) {
        m_Restores.erase(it);
        return false;
    }
    // Taken: the owner is reading it back now.
    m_Restored.wait(lock, [&] { return request.m_Done; });
    return true;
}

void GfxGlContext::ServeRestores() {
    if (!m_RestoresWaiting.exchange(false)) return;
    std::vector<RestoreRequest*> taken;
    {
        std::lock_guard<std::mutex> lock(m_RestoreMutex);
        taken.swap(m_Restores);
    }
    for (RestoreRequest* r : taken) r->m_Texture->Restore();
    {
        std::lock_guard<std::mutex> lock(m_RestoreMutex);
        for (RestoreRequest* r : taken) r->m_Done = true;
    }
    m_Restored.notify_all();
}

void GfxGlContext::DeletePending() {
    ServeRestores();
    std::vector<GLuint> pending[kNameKinds];
    {
        std::lock_guard<std::mutex> lock(m_PendingMutex);
        for (int k = 0; k < kNameKinds; ++k) pending[k].swap(m_Pending[k]);
    }
    // Framebuffers before the textures they show.
    for (NameKind k : {kFramebuffer, kTexture, kRenderbuffer, kBuffer}) {
        if (pending[k].empty()) continue;
        DeleteNames(k, GLsizei(pending[k].size()), pending[k].data());
        if (k == kTexture || k == kRenderbuffer) ++m_Deletions;
    }
}

GfxGlTexture::~GfxGlTexture() {
    for (GLuint name : m_Retired) m_Ctx->Delete(GfxGlContext::kTexture, name);
    m_Ctx->DeleteTexture(m_Id, m_Fbo);
}

void GfxGlTexture::Hold(int change) {
    if (m_HeldBy.fetch_add(change, std::memory_order_relaxed) + change > 0) return;
    for (GLuint name : m_Retired) m_Ctx->Delete(GfxGlContext::kTexture, name);
    m_Retired.clear();
}

GLuint GfxGlTexture::Id() {
    std::lock_guard<std::recursive_mutex> lock(m_PixelsMutex);
    GlFormat f{};
    GlFormatOf(m_Desc.m_Format, &f);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // A change after the upload brings the full size back.
    if (m_Fitted && (m_Dirty || !m_Pieces.empty())) Unfit();
    // Held-back draws keep the picture they were made with: a change goes to
    // a new GL texture, which starts as a copy where level 0 lives only on
    // the device.
    if (m_Id && m_HeldBy.load(std::memory_order_relaxed) > 0 && (m_Dirty || !m_Pieces.empty()) &&
        m_Rename.exchange(false)) {
        const GLuint old = m_Id;
        m_Retired.push_back(old);
        m_Id = 0;
        if (m_OnDeviceOnly) {
            m_Id = NewGlTexture(nullptr);
            GLuint read = 0;
            gl.GenFramebuffers(1, &read);
            gl.BindFramebuffer(GL_READ_FRAMEBUFFER, read);
            gl.FramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, old, 0);
            gl.ReadBuffer(GL_COLOR_ATTACHMENT0);
            gl.CopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, GLsizei(m_Desc.m_Width), GLsizei(m_Desc.m_Height));
            gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
            gl.DeleteFramebuffers(1, &read);
        }
        if (m_Levels > 1) m_MipsDirty = true;
    }
    if (!m_Id) {
        // A render target starts black and transparent; its pixels come into
        // memory only when it is locked.
        // Zeros whose pages nobody writes cost no more than reading them.
        compat::PageVector<uint8_t> zeros;
        const uint8_t* level0 = m_Pixels.m_Bytes.data();
        if (m_Pixels.m_Bytes.empty()) {
            zeros = compat::ZeroedPages<uint8_t>(size_t(m_Pixels.m_Pitch) * m_Pixels.m_Height);
            level0 = zeros.data();
        }
        m_Id = NewFittedTexture(level0);
        if (!m_Id) m_Id = NewGlTexture(level0);
        m_Dirty = false;
        m_QuietWrites = false;
        NoteOpacity();
    } else if (m_Dirty) {
        gl.BindTexture(GL_TEXTURE_2D, m_Id);
        const GfxRect& r = m_DirtyRect;
        uint32_t bpp = GfxBytesPerPixel(m_Desc.m_Format);
        gl.PixelStorei(GL_UNPACK_ROW_LENGTH, GLint(m_Desc.m_Width));
        gl.TexSubImage2D(GL_TEXTURE_2D, 0, r.m_Left, r.m_Top, r.m_Right - r.m_Left, r.m_Bottom - r.m_Top,
                         f.m_Format, f.m_Type,
                         m_Pixels.m_Bytes.data() + size_t(r.m_Top) * m_Pixels.m_Pitch + size_t(r.m_Left) * bpp);
        gl.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        m_Dirty = false;
        if (r.m_Left == 0 && r.m_Top == 0 && uint32_t(r.m_Right) == m_Desc.m_Width &&
            uint32_t(r.m_Bottom) == m_Desc.m_Height)
            m_QuietWrites = false;
        NoteOpacity();
    }
    UploadPieces();
    if (m_MipsDirty && !m_Fitted) {
        gl.BindTexture(GL_TEXTURE_2D, m_Id);
        gl.GenerateMipmap(GL_TEXTURE_2D);
        m_MipsDirty = false;
    }
    // The device holds level 0 now: memory keeps no second copy, unless a
    // lock is open, another thread waits for it or it holds writes that
    // were never marked for upload.
    if (!IsRenderTarget() && !m_OnDeviceOnly && !m_Pixels.m_Locked && !m_Locking && !m_QuietWrites &&
        m_Waiters == 0) {
        decltype(m_Pixels.m_Bytes)().swap(m_Pixels.m_Bytes);
        m_OnDeviceOnly = true;
    }
    return m_Id;
}

GLuint GfxGlTexture::NewGlTexture(const uint8_t* level0) {
    GlFormat f{};
    GlFormatOf(m_Desc.m_Format, &f, IsRenderTarget());
    GLuint id = 0;
    gl.GenTextures(1, &id);
    gl.BindTexture(GL_TEXTURE_2D, id);
    gl.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    for (uint32_t l = 0; l < m_Levels; ++l)
        gl.TexImage2D(GL_TEXTURE_2D, GLint(l), f.m_Internal, GLsizei(std::max(1u, m_Desc.m_Width >> l)),
                      GLsizei(std::max(1u, m_Desc.m_Height >> l)), 0, f.m_Format, f.m_Type, l == 0 ? level0 : nullptr);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(m_Levels - 1));
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, f.m_Swizzle[0]);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, f.m_Swizzle[1]);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, f.m_Swizzle[2]);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, f.m_Swizzle[3]);
    return id;
}

namespace {

// One past the last byte that is not zero; 0 when all are.
size_t NonZeroEnd(const uint8_t* p, size_t n) {
    while (n >= 8) {
        uint64_t word;
        std::memcpy(&word, p + n - 8, 8);
        if (word) break;
        n -= 8;
    }
    while (n > 0 && p[n - 1] == 0) --n;
    return n;
}

// Textures below this many texels keep their full size.
constexpr uint64_t kFitLeast = 64 * 64;

}  // namespace

GLuint GfxGlTexture::NewFittedTexture(const uint8_t* level0) {
    const uint32_t bpp = GfxBytesPerPixel(m_Desc.m_Format);
    const uint32_t w = m_Desc.m_Width, h = m_Desc.m_Height;
    GlFormat f{};
    if (m_NeverFit || IsRenderTarget() || m_Levels != 1 || !level0 || m_Pixels.m_Bytes.empty() || bpp == 0 ||
        uint64_t(w) * h < kFitLeast || !GlFormatOf(m_Desc.m_Format, &f))
        return 0;
    // The extent: the rows up to the last that is not all zero, the columns
    // up to the last that is not zero in any of them.
    const size_t pitch = m_Pixels.m_Pitch, rowBytes = size_t(w) * bpp;
    uint32_t fh = h;
    while (fh > 0 && NonZeroEnd(level0 + size_t(fh - 1) * pitch, rowBytes) == 0) --fh;
    size_t usedBytes = 0;
    for (uint32_t y = 0; y < fh && usedBytes < rowBytes; ++y) {
        const uint8_t* row = level0 + size_t(y) * pitch;
        if (const size_t end = NonZeroEnd(row + usedBytes, rowBytes - usedBytes)) usedBytes += end;
    }
    const uint32_t fw = std::max<uint32_t>(1, uint32_t((usedBytes + bpp - 1) / bpp));
    fh = std::max<uint32_t>(1, fh);
    if (uint64_t(fw + 2) * (fh + 2) * 4 > uint64_t(w) * h * 3 || GLint(fw + 2) > m_Ctx->m_MaxTextureSize ||
        GLint(fh + 2) > m_Ctx->m_MaxTextureSize)
        return 0;

    m_FitWidth = fw + 2;
    m_FitHeight = fh + 2;
    GLuint id = 0;
    gl.GenTextures(1, &id);
    gl.BindTexture(GL_TEXTURE_2D, id);
    // One level without mipmap filtering, set before the store is made so
    // that the driver allocates no other.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    gl.TexImage2D(GL_TEXTURE_2D, 0, f.m_Internal, GLsizei(m_FitWidth), GLsizei(m_FitHeight), 0, f.m_Format, f.m_Type,
                  nullptr);
    gl.PixelStorei(GL_UNPACK_ROW_LENGTH, GLint(w));
    gl.TexSubImage2D(GL_TEXTURE_2D, 0, 1, 1, GLsizei(fw), GLsizei(fh), f.m_Format, f.m_Type, level0);
    gl.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // Each texel of the frame holds the full-size texel a wrap reaches from
    // the picture's edge: zero past a padded edge, the opposite edge's texel
    // where the picture fills the size.
    std::vector<uint8_t> strip;
    auto frame = [&](uint32_t x, uint32_t y, uint32_t cols, uint32_t rows) {
        strip.clear();
        for (uint32_t r = 0; r < rows; ++r)
            for (uint32_t c = 0; c < cols; ++c) {
                const uint8_t* t = level0 + size_t((y + r + h - 1) % h) * pitch + size_t((x + c + w - 1) % w) * bpp;
                strip.insert(strip.end(), t, t + bpp);
            }
        gl.TexSubImage2D(GL_TEXTURE_2D, 0, GLint(x), GLint(y), GLsizei(cols), GLsizei(rows), f.m_Format, f.m_Type,
                         strip.data());
    };
    frame(0, 0, m_FitWidth, 1);
    frame(0, m_FitHeight - 1, m_FitWidth, 1);
    frame(0, 1, 1, fh);
    frame(m_FitWidth - 1, 1, 1, fh);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, f.m_Swizzle[0]);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, f.m_Swizzle[1]);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, f.m_Swizzle[2]);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, f.m_Swizzle[3]);
    m_Fitted = true;
    return id;
}

void GfxGlTexture::KeepFullSize() {
    std::lock_guard<std::recursive_mutex> lock(m_PixelsMutex);
    if (m_Fitted) Unfit();
}

void GfxGlTexture::Unfit() {
    ReadBack();
    if (m_HeldBy.load(std::memory_order_relaxed) > 0) m_Retired.push_back(m_Id);
    else m_Ctx->Delete(GfxGlContext::kTexture, m_Id);
    m_Id = 0;
    m_Fitted = false;
    m_NeverFit = true;
    m_Rename = false;
    // Memory holds all of level 0 now; it goes up whole.
    m_Dirty = false;
}

void GfxGlTexture::ReadBackFitted() {
    GlFormat f{};
    GlFormatOf(m_Desc.m_Format, &f);
    const uint32_t bpp = GfxBytesPerPixel(m_Desc.m_Format);
    std::vector<uint8_t> framed(size_t(m_FitWidth) * m_FitHeight * bpp);
    gl.BindTexture(GL_TEXTURE_2D, m_Id);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.PixelStorei(GL_PACK_ROW_LENGTH, 0);
    gl.GetTexImage(GL_TEXTURE_2D, 0, f.m_Format, f.m_Type, framed.data());
    // Past the extent every byte is zero, as the fresh store is.
    m_Pixels.EnsureBytes();
    const size_t pitch = m_Pixels.m_Pitch, fitRow = size_t(m_FitWidth) * bpp;
    for (uint32_t y = 0; y + 2 < m_FitHeight; ++y)
        std::memcpy(m_Pixels.m_Bytes.data() + size_t(y) * pitch, framed.data() + size_t(y + 1) * fitRow + bpp,
                    fitRow - 2 * bpp);
    // Pieces written since go into memory, which goes up whole next.
    for (const Piece& p : m_Pieces) {
        const size_t row = size_t(p.m_Rect.m_Right - p.m_Rect.m_Left) * bpp;
        for (int32_t y = p.m_Rect.m_Top; y < p.m_Rect.m_Bottom; ++y)
            std::memcpy(m_Pixels.m_Bytes.data() + size_t(y) * pitch + size_t(p.m_Rect.m_Left) * bpp,
                        p.m_Bytes.data() + size_t(y - p.m_Rect.m_Top) * row, row);
    }
    if (!m_Pieces.empty()) {
        std::vector<Piece>().swap(m_Pieces);
        m_DirtyRect = GfxRect{0, 0, int32_t(m_Desc.m_Width), int32_t(m_Desc.m_Height)};
        m_Dirty = true;
    }
    m_OnDeviceOnly = false;
}

bool GfxGlTexture::ReadRectFromDevice(const GfxRect& r, std::vector<uint8_t>& bytes) {
    if (!m_Id || IsRenderTarget() || !m_Pieces.empty() ||
        (m_Desc.m_Format != kGfxFmtA8R8G8B8 && m_Desc.m_Format != kGfxFmtX8R8G8B8))
        return false;
    const int32_t w = r.m_Right - r.m_Left, h = r.m_Bottom - r.m_Top;
    bytes.assign(size_t(w) * size_t(h) * 4, 0);
    // A fitted texture holds the picture's extent one texel in from its
    // frame; past the extent every byte is zero.
    int32_t x0 = r.m_Left, y0 = r.m_Top, x1 = r.m_Right, y1 = r.m_Bottom, shift = 0;
    if (m_Fitted) {
        x1 = std::min(x1, int32_t(m_FitWidth) - 2);
        y1 = std::min(y1, int32_t(m_FitHeight) - 2);
        shift = 1;
    }
    if (x1 <= x0 || y1 <= y0) return true;
    GLuint fbo = 0;
    gl.GenFramebuffers(1, &fbo);
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    gl.FramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_Id, 0);
    bool ok = gl.CheckFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (ok) {
        gl.ReadBuffer(GL_COLOR_ATTACHMENT0);
        gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
        gl.PixelStorei(GL_PACK_ROW_LENGTH, GLint(w));
        gl.ReadPixels(x0 + shift, y0 + shift, x1 - x0, y1 - y0, GL_BGRA, GL_UNSIGNED_BYTE,
                      bytes.data() + (size_t(y0 - r.m_Top) * size_t(w) + size_t(x0 - r.m_Left)) * 4);
        gl.PixelStorei(GL_PACK_ROW_LENGTH, 0);
        ok = gl.GetError() == GL_NO_ERROR;
    }
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    gl.DeleteFramebuffers(1, &fbo);
    while (gl.GetError() != GL_NO_ERROR) {
    }
    return ok;
}

void GfxGlTexture::UploadPieces() {
    if (m_Pieces.empty()) return;
    GlFormat f{};
    GlFormatOf(m_Desc.m_Format, &f);
    gl.BindTexture(GL_TEXTURE_2D, m_Id);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    for (const Piece& p : m_Pieces) {
        gl.TexSubImage2D(GL_TEXTURE_2D, 0, p.m_Rect.m_Left, p.m_Rect.m_Top, p.m_Rect.m_Right - p.m_Rect.m_Left,
                         p.m_Rect.m_Bottom - p.m_Rect.m_Top, f.m_Format, f.m_Type, p.m_Bytes.data());
        // Opaque stays opaque while every piece is; what was not, stays not.
        if (m_Opaque && m_Desc.m_Format == kGfxFmtA8R8G8B8)
            for (size_t i = 3; i < p.m_Bytes.size() && m_Opaque; i += 4) m_Opaque = p.m_Bytes[i] == 255;
    }
    std::vector<Piece>().swap(m_Pieces);
}

void GfxGlTexture::ReadBack() {
    if (!m_OnDeviceOnly || !m_Ctx->m_Alive) return;
    if (m_Fitted) {
        ReadBackFitted();
        return;
    }
    UploadPieces();
    GlFormat f{};
    GlFormatOf(m_Desc.m_Format, &f);
    m_Pixels.EnsureBytes();
    gl.BindTexture(GL_TEXTURE_2D, m_Id);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.PixelStorei(GL_PACK_ROW_LENGTH, 0);
    gl.GetTexImage(GL_TEXTURE_2D, 0, f.m_Format, f.m_Type, m_Pixels.m_Bytes.data());
    m_OnDeviceOnly = false;
}

void GfxGlTexture::Restore() {
    std::lock_guard<std::recursive_mutex> lock(m_PixelsMutex);
    ReadBack();
}

bool GfxGlTexture::PixelsInMemory() {
    std::lock_guard<std::recursive_mutex> lock(m_PixelsMutex);
    return !m_OnDeviceOnly;
}

GfxResult GfxGlTexture::LockRect(uint32_t level, GfxLockedRect* locked, const GfxRect* rect, uint32_t flags) {
    const GfxRect r = rect ? *rect : GfxRect{0, 0, int32_t(m_Desc.m_Width), int32_t(m_Desc.m_Height)};
    std::unique_lock<std::recursive_mutex> lock(m_PixelsMutex);
    if (level != 0 || !locked || m_Pixels.m_Locked || m_PieceLocked || !GfxRectValid(r, m_Desc.m_Width, m_Desc.m_Height))
        return kGfxErrInvalidCall;
    // A lock of the rectangle alone hands out the open piece, its bytes filled.
    const size_t pitch = size_t(r.m_Right - r.m_Left) * GfxBytesPerPixel(m_Desc.m_Format);
    const auto lockPiece = [&] {
        m_OpenPiece.m_Rect = r;
        m_OpenPiece.m_Flags = flags;
        m_PieceLocked = true;
        locked->m_Pitch = int32_t(pitch);
        locked->m_Bits = m_OpenPiece.m_Bytes.data();
        return kGfxOk;
    };
    if (m_OnDeviceOnly && (flags & kGfxLockDiscard)) {
        // Every byte of the rectangle is written anew: nothing to read back.
        m_OpenPiece.m_Bytes.assign(pitch * size_t(r.m_Bottom - r.m_Top), 0);
        return lockPiece();
    }
    // Only the rectangle comes back; level 0 stays on the device.
    if (m_OnDeviceOnly && (flags & kGfxLockReadOnly) && m_Ctx->m_Alive && m_Ctx->OnOwnerThread() &&
        ReadRectFromDevice(r, m_OpenPiece.m_Bytes))
        return lockPiece();
    if (m_OnDeviceOnly) {
        if (m_Ctx->OnOwnerThread()) {
            ReadBack();
        } else {
            ++m_Waiters;
            lock.unlock();
            const bool served = m_Ctx->RequestRestore(this);
            lock.lock();
            --m_Waiters;
            if (!served || m_OnDeviceOnly || m_Pixels.m_Locked || m_PieceLocked) {
                GfxLog().Write(0, "GfxGlTexture::LockRect -> level 0 could not be brought back from the device");
                return kGfxErrInvalidCall;
            }
        }
    }
    // Draws run while the lock fetches its pixels keep them in memory.
    m_Locking = true;
    const GfxResult result = GfxMemoryTexture::LockRect(level, locked, &r, flags);
    m_Locking = false;
    return result;
}

GfxResult GfxGlTexture::UnlockRect(uint32_t level) {
    std::lock_guard<std::recursive_mutex> lock(m_PixelsMutex);
    if (level != 0) return kGfxErrInvalidCall;
    if (m_PieceLocked) {
        m_PieceLocked = false;
        if (!(m_OpenPiece.m_Flags & kGfxLockReadOnly)) {
            m_Pieces.push_back(std::move(m_OpenPiece));
            Restamp();
        }
        m_OpenPiece = Piece{};
        return kGfxOk;
    }
    const bool quiet = m_Pixels.m_Locked && (m_Pixels.m_LockFlags & kGfxLockNoDirtyUpdate) &&
                       !(m_Pixels.m_LockFlags & kGfxLockReadOnly);
    GfxResult result = GfxMemoryTexture::UnlockRect(level);
    if (GfxSucceeded(result) && quiet && m_Id) m_QuietWrites = true;
    return result;
}

void GfxGlTexture::NoteOpacity() {
    // Without an alpha channel it samples an alpha of one, whatever was
    // drawn into it.
    if (m_Desc.m_Format == kGfxFmtX8R8G8B8) m_Opaque = true;
    else if (IsRenderTarget() || m_Pixels.m_Bytes.empty()) m_Opaque = false;
    else if (m_Desc.m_Format != kGfxFmtA8R8G8B8) m_Opaque = false;
    else {
        const auto& b = m_Pixels.m_Bytes;
        bool all = true;
        for (size_t i = 3; i < b.size() && all; i += 4) all = b[i] == 255;
        m_Opaque = all;
    }
}

GLuint GfxGlTexture::Framebuffer() {
    GLuint id = Id();
    if (!m_Fbo) {
        gl.GenFramebuffers(1, &m_Fbo);
        gl.BindFramebuffer(GL_READ_FRAMEBUFFER, m_Fbo);
        gl.FramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, id, 0);
    }
    return m_Fbo;
}

GfxResult GfxGlTexture::FetchPixels(const GfxRect& r) {
    // Held-back draws into render targets come first.
    if (IsRenderTarget() && m_Ctx->m_RunHeldBack && m_Ctx->OnOwnerThread()) m_Ctx->m_RunHeldBack();
    if (m_Ctx->m_WindowTarget == this) return FetchWindowPixels(r);
    if (!IsRenderTarget() || !m_Id) return kGfxOk;
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, Framebuffer());
    gl.ReadBuffer(GL_COLOR_ATTACHMENT0);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.PixelStorei(GL_PACK_ROW_LENGTH, GLint(m_Desc.m_Width));
    gl.ReadPixels(r.m_Left, r.m_Top, r.m_Right - r.m_Left, r.m_Bottom - r.m_Top, GL_BGRA, GL_UNSIGNED_BYTE,
                  m_Pixels.m_Bytes.data() + size_t(r.m_Top) * m_Pixels.m_Pitch + size_t(r.m_Left) * 4);
    gl.PixelStorei(GL_PACK_ROW_LENGTH, 0);
    return gl.GetError() == GL_NO_ERROR ? kGfxOk : kGfxErrInvalidCall;
}

GfxResult GfxGlTexture::FetchWindowPixels(const GfxRect& r) {
    // The window's rows run bottom first.
    int ww = 0, wh = 0;
    SDL_GL_GetDrawableSize(m_Ctx->m_Window, &ww, &wh);
    const int width = r.m_Right - r.m_Left, height = r.m_Bottom - r.m_Top;
    std::vector<uint8_t> rows(size_t(width) * 4 * size_t(height));
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    gl.ReadBuffer(m_Ctx->m_WindowReadBuffer);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.PixelStorei(GL_PACK_ROW_LENGTH, 0);
    gl.ReadPixels(r.m_Left, wh - r.m_Bottom, width, height, GL_BGRA, GL_UNSIGNED_BYTE, rows.data());
    gl.ReadBuffer(GL_BACK);
    for (int y = 0; y < height; ++y)
        std::memcpy(m_Pixels.m_Bytes.data() + size_t(r.m_Top + y) * m_Pixels.m_Pitch + size_t(r.m_Left) * 4,
                    rows.data() + size_t(height - 1 - y) * size_t(width) * 4, size_t(width) * 4);
    return gl.GetError() == GL_NO_ERROR ? kGfxOk : kGfxErrInvalidCall;
}

void GfxGlTexture::OnChanged(const GfxRect& r) {
    std::lock_guard<std::recursive_mutex> lock(m_PixelsMutex);
    Restamp();
    // On the device only: what was written is on the device or in the pieces.
    if (m_OnDeviceOnly) return;
    if (!m_Dirty) {
        m_DirtyRect = r;
    } else {
        m_DirtyRect.m_Left = std::min(m_DirtyRect.m_Left, r.m_Left);
        m_DirtyRect.m_Top = std::min(m_DirtyRect.m_Top, r.m_Top);
        m_DirtyRect.m_Right = std::max(m_DirtyRect.m_Right, r.m_Right);
        m_DirtyRect.m_Bottom = std::max(m_DirtyRect.m_Bottom, r.m_Bottom);
    }
    m_Dirty = true;
}

GfxGlDepthSurface::GfxGlDepthSurface(std::shared_ptr<GfxGlContext> ctx, uint32_t width, uint32_t height,
                                     GfxFormat format)
    : GfxMemorySurface(width, height, format, kGfxPoolDefault, false), m_Ctx(std::move(ctx)) {}

GfxGlDepthSurface::~GfxGlDepthSurface() { m_Ctx->Delete(GfxGlContext::kRenderbuffer, m_Id); }

GLuint GfxGlDepthSurface::Renderbuffer() {
    if (!m_Id) {
        gl.GenRenderbuffers(1, &m_Id);
        gl.BindRenderbuffer(GL_RENDERBUFFER, m_Id);
        gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, GLsizei(m_Desc.m_Width),
                               GLsizei(m_Desc.m_Height));
    }
    return m_Id;
}

template <class Interface>
void GfxGlBuffer<Interface>::Bind(GLenum target, size_t, size_t end) {
    const auto& bytes = this->m_Bytes;
    end = std::min(end, bytes.size());
    if (!m_Id) gl.GenBuffers(1, &m_Id);
    gl.BindBuffer(target, m_Id);
    // A new store of just the bytes up to the end of the draw: the driver
    // never waits for a draw that still reads the old one.
    if (m_UploadedVersion != this->m_Version || end > m_UploadedEnd) {
        gl.BufferData(target, GLsizeiptr(end), bytes.data(), GL_STREAM_DRAW);
        m_UploadedVersion = this->m_Version;
        m_UploadedEnd = end;
    }
}

template class GfxGlBuffer<GfxVertexBuffer>;
template class GfxGlBuffer<GfxIndexBuffer>;

// ---- device -----------------------------------------------------------------

GfxGlDevice* GfxGlDevice::Create(SDL_Window* window, GfxPresentParams* params, std::string* error) {
    if (!window) {
        *error = "no window";
        return nullptr;
    }
    // The device holds the GL driver: the functions it loads stay valid for
    // its whole life, whatever happens to windows meanwhile.
    if (SDL_GL_LoadLibrary(nullptr) != 0) {
        *error = std::string("SDL_GL_LoadLibrary: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        *error = std::string("SDL_GL_CreateContext: ") + SDL_GetError();
        SDL_GL_UnloadLibrary();
        return nullptr;
    }
    const char* missing = nullptr;
    if (SDL_GL_MakeCurrent(window, context) != 0 || !GfxLoadGlFunctions(&missing)) {
        *error = missing ? std::string("missing ") + missing : std::string(SDL_GetError());
        SDL_GL_DeleteContext(context);
        SDL_GL_UnloadLibrary();
        return nullptr;
    }
    auto ctx = std::make_shared<GfxGlContext>();
    ctx->m_Window = window;
    ctx->m_Context = context;
    ctx->m_Alive = true;
    ctx->m_Owner = std::this_thread::get_id();
    gl.GetIntegerv(GL_MAX_TEXTURE_SIZE, &ctx->m_MaxTextureSize);
    auto* dev = new GfxGlDevice(ctx);
    dev->m_Params = *params;
    dev->ApplyPresentMode();
    if (!dev->CreateBackBuffer() || !dev->m_Programs.Get(kGlVsFixed, kGlPsFixed, GfxGlPixelSetup{}, error)) {
        dev->Release();
        return nullptr;
    }
    dev->SetDefaultStates();
    ctx->m_RunHeldBack = [dev] { dev->RunHeldBack(); };
    return dev;
}

GfxGlDevice::GfxGlDevice(std::shared_ptr<GfxGlContext> ctx) : m_Ctx(std::move(ctx)) {
    SDL_AddEventWatch(&GfxGlDevice::OnWindowEvent, this);
    gl.GenFramebuffers(1, &m_DrawFbo);
    gl.GenVertexArrays(1, &m_Vao);
    gl.BindVertexArray(m_Vao);
    for (GLuint i = 0; i < 3; ++i) gl.EnableVertexAttribArray(i);
    gl.GenBuffers(1, &m_Ring);
    gl.BindBuffer(GL_ARRAY_BUFFER, m_Ring);
    gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_RingSize), nullptr, GL_STREAM_DRAW);
    gl.GenSamplers(1, &m_Sampler);
    gl.GenSamplers(1, &m_EffectSampler);
    gl.SamplerParameteri(m_EffectSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    gl.SamplerParameteri(m_EffectSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.SamplerParameteri(m_EffectSampler, GL_TEXTURE_WRAP_S, GL_REPEAT);
    gl.SamplerParameteri(m_EffectSampler, GL_TEXTURE_WRAP_T, GL_REPEAT);
    gl.GenSamplers(1, &m_EffectSamplerOneLevel);
    gl.SamplerParameteri(m_EffectSamplerOneLevel, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.SamplerParameteri(m_EffectSamplerOneLevel, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.SamplerParameteri(m_EffectSamplerOneLevel, GL_TEXTURE_WRAP_S, GL_REPEAT);
    gl.SamplerParameteri(m_EffectSamplerOneLevel, GL_TEXTURE_WRAP_T, GL_REPEAT);
    gl.GenSamplers(1, &m_LightSampler);
    gl.SamplerParameteri(m_LightSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.SamplerParameteri(m_LightSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.SamplerParameteri(m_LightSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.SamplerParameteri(m_LightSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.GenSamplers(1, &m_FitSampler);
    gl.SamplerParameteri(m_FitSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.SamplerParameteri(m_FitSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

GfxGlDevice::~GfxGlDevice() {
    SDL_DelEventWatch(&GfxGlDevice::OnWindowEvent, this);
    SDL_GL_MakeCurrent(m_Ctx->m_Window, m_Ctx->m_Context);
    m_Ctx->m_RunHeldBack = nullptr;
    DropHeldBack();
    ReleaseBindings();
    GfxSafeRelease(m_EffectConstants.m_Texture);
    m_Programs.Destroy();
    gl.DeleteFramebuffers(1, &m_DrawFbo);
    gl.DeleteVertexArrays(1, &m_Vao);
    gl.DeleteBuffers(1, &m_Ring);
    if (m_HeldIndices) gl.DeleteBuffers(1, &m_HeldIndices);
    gl.DeleteSamplers(1, &m_Sampler);
    gl.DeleteSamplers(1, &m_EffectSampler);
    gl.DeleteSamplers(1, &m_EffectSamplerOneLevel);
    gl.DeleteSamplers(1, &m_FitSampler);
    gl.DeleteSamplers(1, &m_LightSampler);
    m_Ctx->m_Alive = false;
    SDL_GL_MakeCurrent(m_Ctx->m_Window, nullptr);
    SDL_GL_DeleteContext(m_Ctx->m_Context);
    SDL_GL_UnloadLibrary();
}

int GfxGlDevice::OnWindowEvent(void* device, SDL_Event* event) {
    auto* self = static_cast<GfxGlDevice*>(device);
    if (event->type == SDL_WINDOWEVENT && event->window.windowID == SDL_GetWindowID(self->m_Ctx->m_Window) &&
        event->window.event != SDL_WINDOWEVENT_MOVED && event->window.event != SDL_WINDOWEVENT_ENTER &&
        event->window.event != SDL_WINDOWEVENT_LEAVE)
        self->m_WindowChanged = true;
    return 0;
}

void GfxGlDevice::ApplyPresentMode() {
    const bool vsync = m_Params.m_PresentationInterval == kGfxPresentIntervalOne;
    const bool taken = SDL_GL_SetSwapInterval(vsync ? 1 : 0) == 0 && SDL_GL_GetSwapInterval() == (vsync ? 1 : 0);
    SDL_Window* w = m_Ctx->m_Window;
    SDL_DisplayMode current{};
    int display = SDL_GetWindowDisplayIndex(w);
    int refresh = SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &current) == 0 ? current.refresh_rate : 0;
    if (!m_Params.m_Windowed && m_Params.m_FullScreenRefreshRate) refresh = int(m_Params.m_FullScreenRefreshRate);
    m_Pacer.Reset(vsync, refresh, !taken);
    if (!m_Params.m_Windowed) {
        SDL_DisplayMode mode{0, int(m_Params.m_BackBufferWidth), int(m_Params.m_BackBufferHeight),
                             int(m_Params.m_FullScreenRefreshRate), nullptr};
        SDL_SetWindowDisplayMode(w, &mode);
        SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN);
    } else if ((SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN) {
        SDL_SetWindowFullscreen(w, 0);
    }
}

bool GfxGlDevice::CreateBackBuffer() {
    GfxSafeRelease(m_BackBuffer);
    GfxSafeRelease(m_AutoDepth);
    uint32_t w = std::max(1u, m_Params.m_BackBufferWidth), h = std::max(1u, m_Params.m_BackBufferHeight);
    auto* tex = new GfxGlTexture(m_Ctx, w, h, 1, kGfxUsageRenderTarget, kGfxFmtX8R8G8B8, kGfxPoolDefault);
    tex->GetSurfaceLevel(0, &m_BackBuffer);
    tex->Release();
    if (m_Params.m_EnableAutoDepthStencil) m_AutoDepth = new GfxGlDepthSurface(m_Ctx, w, h, kGfxFmtD16);
    // Without a depth surface and at the window's size the back buffer is the
    // window's own: no copy at each present.
    int ww = 0, wh = 0;
    SDL_GL_GetDrawableSize(m_Ctx->m_Window, &ww, &wh);
    m_WindowBacked = !m_AutoDepth && uint32_t(ww) == w && uint32_t(wh) == h;
    m_Ctx->m_WindowTarget = m_WindowBacked ? TextureOf(m_BackBuffer) : nullptr;
    m_Ctx->m_WindowReadBuffer = GL_BACK;
    // A single-buffered window (an offscreen surface) keeps its picture in
    // the back buffer after a swap.
    GLint front = GL_NONE;
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.GetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_FRONT_LEFT, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &front);
    while (gl.GetError() != GL_NO_ERROR) {
    }
    m_WindowHasFront = front != GL_NONE;
    // A texture behind the back buffer only where drawing goes there.
    if (!m_WindowBacked) tex->Id();
    TargetBackBuffer();
    m_Viewport = GfxViewport{0, 0, w, h, 0, 1};
    return gl.GetError() == GL_NO_ERROR;
}

void GfxGlDevice::SetDefaultStates() {
    std::memset(m_RenderStates, 0, sizeof(m_RenderStates));
    m_RenderStates[kGfxRsZEnable] = m_AutoDepth ? 1 : 0;
    m_RenderStates[kGfxRsZWriteEnable] = 1;
    m_RenderStates[kGfxRsSrcBlend] = kGfxBlendOne;
    m_RenderStates[kGfxRsDestBlend] = kGfxBlendZero;
    m_RenderStates[kGfxRsCullMode] = kGfxCullCcw;
    m_RenderStates[kGfxRsZFunc] = kGfxCmpLessEqual;
    m_RenderStates[kGfxRsAlphaFunc] = kGfxCmpAlways;
    m_RenderStates[kGfxRsLighting] = 1;
    m_RenderStates[kGfxRsBlendOp] = kGfxBlendOpAdd;
    m_RenderStates[kGfxRsSrcBlendAlpha] = kGfxBlendOne;
    m_RenderStates[kGfxRsDestBlendAlpha] = kGfxBlendZero;
    m_RenderStates[kGfxRsBlendOpAlpha] = kGfxBlendOpAdd;
    for (uint32_t s = 0; s < 2; ++s) {
        uint32_t* t = m_StageStates[s];
        std::memset(t, 0, sizeof(m_StageStates[s]));
        t[kGfxTssColorOp] = s == 0 ? kGfxTopModulate : kGfxTopDisable;
        t[kGfxTssAlphaOp] = s == 0 ? kGfxTopSelectArg1 : kGfxTopDisable;
        t[kGfxTssColorArg1] = t[kGfxTssAlphaArg1] = kGfxTaTexture;
        t[kGfxTssColorArg2] = t[kGfxTssAlphaArg2] = kGfxTaCurrent;
        t[kGfxTssColorArg0] = t[kGfxTssAlphaArg0] = kGfxTaCurrent;
        t[kGfxTssConstant] = 0xFFFFFFFFu;
    }
    std::memset(m_SamplerStates, 0, sizeof(m_SamplerStates));
    m_SamplerStates[kGfxSampAddressU] = m_SamplerStates[kGfxSampAddressV] = kGfxAddressWrap;
    m_SamplerStates[kGfxSampMagFilter] = m_SamplerStates[kGfxSampMinFilter] = kGfxFilterPoint;
    m_SamplerStates[kGfxSampMipFilter] = kGfxFilterNone;
    m_World = m_View = m_Projection = GfxMatrixIdentity();
    std::memset(m_ClipPlanes, 0, sizeof(m_ClipPlanes));
    m_Vs = kGlVsFixed;
    m_Ps = kGlPsFixed;
}

GfxResult GfxGlDevice::Reset(GfxPresentParams* params) {
    if (!params) return kGfxErrInvalidCall;
    DropHeldBack();
    ReleaseDrawBindings();
    GfxSafeRelease(m_EffectConstants.m_Texture);
    m_Params = *params;
    ApplyPresentMode();
    m_Repeat.Force();
    if (!CreateBackBuffer()) return kGfxErrNotAvailable;
    SetDefaultStates();
    m_InScene = false;
    return kGfxOk;
}

GfxResult GfxGlDevice::GetDeviceCaps(GfxCaps* caps) {
    *caps = GfxCaps{};
    caps->m_MaxTextureWidth = caps->m_MaxTextureHeight = uint32_t(m_Ctx->m_MaxTextureSize);
    caps->m_VertexShaderVersion = caps->m_PixelShaderVersion = 0x300;
    return kGfxOk;
}

GfxResult GfxGlDevice::BeginScene() {
    if (m_InScene) return kGfxErrInvalidCall;
    m_InScene = true;
    m_Ctx->DeletePending();
    return kGfxOk;
}

GfxResult GfxGlDevice::EndScene() {
    if (!m_InScene) return kGfxErrInvalidCall;
    m_InScene = false;
    return kGfxOk;
}

GfxResult GfxGlDevice::Present(const GfxRect* source, const GfxRect* dest) {
    GfxGlTexture* bb = TextureOf(m_BackBuffer);
    int ww = 0, wh = 0;
    SDL_GL_GetDrawableSize(m_Ctx->m_Window, &ww, &wh);
    GfxRect s = source ? *source : GfxRect{0, 0, int32_t(m_Params.m_BackBufferWidth), int32_t(m_Params.m_BackBufferHeight)};
    GfxRect d = dest ? *dest : GfxRect{0, 0, ww, wh};
    // Where presents are paced, the driver copies every picture into the
    // window by hand: a picture that is already there is not copied again.
    if (m_WindowChanged.exchange(false)) m_Repeat.Force();
    const int32_t key[10] = {s.m_Left, s.m_Top, s.m_Right, s.m_Bottom, d.m_Left, d.m_Top, d.m_Right, d.m_Bottom, ww, wh};
    const uint64_t presentKey = uint64_t(std::hash<std::string_view>()(
        std::string_view(reinterpret_cast<const char*>(key), sizeof key)));
    m_ClearedDepths.clear();
    const bool leftOut = m_Repeat.EndFrame(presentKey, GfxPresentPacer::Clock::now(), m_Pacer.IsPacing());
    // A frame left out needs none of its drawing, unless part of it ran or
    // later frames build on what it drew elsewhere.
    if (leftOut && !m_HeldBackRan && !m_HeldBackOffscreen) DropHeldBack();
    else RunHeldBack();
    m_HeldBackRan = m_HeldBackOffscreen = false;
    if (leftOut) {
        const GfxPresentPacer::Clock::duration wait = m_Pacer.BeforePresent(GfxPresentPacer::Clock::now());
        if (wait > GfxPresentPacer::Clock::duration::zero()) std::this_thread::sleep_for(wait);
        return kGfxOk;
    }
    // A back buffer drawn in the window at its size is only swapped.
    const GfxRect whole{0, 0, int32_t(bb->Desc().m_Width), int32_t(bb->Desc().m_Height)};
    if (m_WindowBacked && (!SameRect(s, whole) || !SameRect(d, whole) || ww != whole.m_Right || wh != whole.m_Bottom))
        LeaveWindow();
    if (m_WindowBacked) {
        const GfxPresentPacer::Clock::duration wait = m_Pacer.BeforePresent(GfxPresentPacer::Clock::now());
        if (wait > GfxPresentPacer::Clock::duration::zero()) std::this_thread::sleep_for(wait);
        SDL_GL_SwapWindow(m_Ctx->m_Window);
        // An offscreen surface's swap does nothing: the frame's work is
        // sent on here, not kept to pile up behind the next ones.
        gl.Flush();
        if (m_WindowHasFront) m_Ctx->m_WindowReadBuffer = GL_FRONT;
        return gl.GetError() == GL_NO_ERROR ? kGfxOk : kGfxErrInvalidCall;
    }
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, bb->Framebuffer());
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    gl.Disable(GL_SCISSOR_TEST);
    if (!CoversWindow(d, ww, wh)) {
        gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        gl.ClearColor(0, 0, 0, 1);
        gl.Clear(GL_COLOR_BUFFER_BIT);
    }
    bool same = s.m_Right - s.m_Left == d.m_Right - d.m_Left && s.m_Bottom - s.m_Top == d.m_Bottom - d.m_Top;
    gl.BlitFramebuffer(s.m_Left, s.m_Top, s.m_Right, s.m_Bottom, d.m_Left, wh - d.m_Top, d.m_Right, wh - d.m_Bottom,
                       GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
    const GfxPresentPacer::Clock::duration wait = m_Pacer.BeforePresent(GfxPresentPacer::Clock::now());
    if (wait > GfxPresentPacer::Clock::duration::zero()) std::this_thread::sleep_for(wait);
    SDL_GL_SwapWindow(m_Ctx->m_Window);
    return gl.GetError() == GL_NO_ERROR ? kGfxOk : kGfxErrInvalidCall;
}

void GfxGlDevice::FillWindowBlack(const GfxRect& r) {
    m_Repeat.Force();
    int ww = 0, wh = 0;
    SDL_GL_GetDrawableSize(m_Ctx->m_Window, &ww, &wh);
    if (r.m_Right <= r.m_Left || r.m_Bottom <= r.m_Top) return;
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    gl.Enable(GL_SCISSOR_TEST);
    gl.Scissor(r.m_Left, wh - r.m_Bottom, r.m_Right - r.m_Left, r.m_Bottom - r.m_Top);
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.ClearColor(0, 0, 0, 1);
    gl.Clear(GL_COLOR_BUFFER_BIT);
    gl.Disable(GL_SCISSOR_TEST);
}

bool GfxGlDevice::BindTargets(uint32_t* width, uint32_t* height, bool* drawsToWindow) {
    GfxGlTexture* colour = TextureOf(m_RenderTarget);
    if (!colour) return false;
    if (drawsToWindow) *drawsToWindow = false;
    if (m_WindowBacked && m_RenderTarget == m_BackBuffer) {
        if (m_DepthStencil) {
            LeaveWindow();
        } else {
            gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            NoteTargets(0, 0, 0);
            m_Ctx->m_WindowReadBuffer = GL_BACK;
            *width = colour->Desc().m_Width;
            *height = colour->Desc().m_Height;
            if (drawsToWindow) *drawsToWindow = true;
            return true;
        }
    }
    GLuint colourId = colour->Id();
    auto* depth = dynamic_cast<GfxGlDepthSurface*>(m_DepthStencil);
    GLuint depthId = depth ? depth->Renderbuffer() : 0;
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, m_DrawFbo);
    NoteTargets(m_DrawFbo, colourId, depthId);
    if (colourId != m_AttachedColor || depthId != m_AttachedDepth || m_AttachedAt != m_Ctx->m_Deletions) {
        gl.FramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colourId, 0);
        gl.FramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthId);
        m_AttachedColor = colourId;
        m_AttachedDepth = depthId;
        m_AttachedAt = m_Ctx->m_Deletions;
    }
    *width = colour->Desc().m_Width;
    *height = colour->Desc().m_Height;
    return true;
}

void GfxGlDevice::NoteTargets(GLuint framebuffer, GLuint colour, GLuint depth) {
    const std::array<GLuint, 3> bound{framebuffer, colour, depth};
    if (bound == m_BoundTargets) return;
    m_BoundTargets = bound;
    ++m_TargetChanges;
}

void GfxGlDevice::LeaveWindow() {
    if (!m_WindowBacked) return;
    m_WindowBacked = false;
    GfxGlTexture* bb = TextureOf(m_BackBuffer);
    const int w = int(bb->Desc().m_Width), h = int(bb->Desc().m_Height);
    const GLuint target = bb->Framebuffer();
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    gl.ReadBuffer(m_Ctx->m_WindowReadBuffer);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    gl.Disable(GL_SCISSOR_TEST);
    gl.BlitFramebuffer(0, 0, w, h, 0, h, w, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    gl.ReadBuffer(GL_BACK);
    m_Ctx->m_WindowTarget = nullptr;
    m_AttachedAt = ~0ull;
}

GfxResult GfxGlDevice::Clear(uint32_t flags, uint32_t color, float z) {
    GfxGlTexture* target = TextureOf(m_RenderTarget);
    if (!target || ((flags & kGfxClearZBuffer) && !m_DepthStencil)) return kGfxErrInvalidCall;
    const uint32_t w = target->Desc().m_Width, h = target->Desc().m_Height;
    if (m_Repeat.IsOn()) {
        m_Repeat.MixValue('C');
        m_Repeat.MixValue(m_RenderTarget);
        m_Repeat.MixValue(m_Viewport);
        m_Repeat.MixValue(flags);
        m_Repeat.MixValue(color);
        m_Repeat.MixValue(z);
    }
    const bool whole = m_Viewport.m_X == 0 && m_Viewport.m_Y == 0 && m_Viewport.m_Width >= w && m_Viewport.m_Height >= h;
    if (m_RenderTarget == m_BackBuffer) {
        m_Repeat.BackBufferCleared(whole && (flags & kGfxClearTarget));
        const GfxViewport& vp = m_Viewport;
        if (flags & kGfxClearTarget)
            m_Repeat.BackBufferOverwritten(GfxRect{int32_t(vp.m_X), int32_t(vp.m_Y), int32_t(vp.m_X + vp.m_Width),
                                                   int32_t(vp.m_Y + vp.m_Height)});
    }
    else target->Restamp();
    if ((flags & kGfxClearZBuffer) && whole) m_ClearedDepths.push_back(m_DepthStencil);
    if (HoldingBack()) {
        GfxGlHeldBack held;
        held.m_Clear = true;
        held.m_ClearFlags = flags;
        held.m_ClearColor = color;
        held.m_ClearZ = z;
        HoldBack(std::move(held));
    } else {
        RunClear(flags, color, z);
    }
    return kGfxOk;
}

void GfxGlDevice::RunClear(uint32_t flags, uint32_t color, float z) {
    uint32_t w = 0, h = 0;
    bool toWindow = false;
    if (!BindTargets(&w, &h, &toWindow)) return;
    GLbitfield mask = 0;
    if ((flags & kGfxClearZBuffer) && m_DepthStencil) {
        gl.DepthMask(GL_TRUE);
        gl.ClearDepth(z);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (flags & kGfxClearTarget) {
        float c[4];
        UnpackArgb(color, c);
        gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        gl.ClearColor(c[0], c[1], c[2], c[3]);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    // Only the viewport is cleared.
    gl.Enable(GL_SCISSOR_TEST);
    const GfxViewport& vp = m_Viewport;
    gl.Scissor(GLint(vp.m_X), toWindow ? GLint(h - vp.m_Y - vp.m_Height) : GLint(vp.m_Y), GLsizei(vp.m_Width),
               GLsizei(vp.m_Height));
    gl.Clear(mask);
    gl.Disable(GL_SCISSOR_TEST);
}

GfxResult GfxGlDevice::SetRenderState(GfxRenderState state, uint32_t value) {
    if (uint32_t(state) >= 256) return kGfxErrInvalidCall;
    m_RenderStates[state] = value;
    return kGfxOk;
}

GfxResult GfxGlDevice::SetTextureStageState(uint32_t stage, GfxStageState state, uint32_t value) {
    if (stage > 1 || uint32_t(state) > 32) return kGfxErrInvalidCall;
    m_StageStates[stage][state] = value;
    return kGfxOk;
}

GfxResult GfxGlDevice::SetSamplerState(uint32_t sampler, GfxSamplerState state, uint32_t value) {
    if (sampler != 0 || uint32_t(state) >= 14) return kGfxErrInvalidCall;
    m_SamplerStates[state] = value;
    return kGfxOk;
}

GfxResult GfxGlDevice::SetTransform(GfxTransformKind kind, const GfxMatrix& m) {
    if (kind == kGfxTransformWorld) m_World = m;
    else if (kind == kGfxTransformView) m_View = m;
    else if (kind == kGfxTransformProjection) m_Projection = m;
    else return kGfxErrInvalidCall;
    return kGfxOk;
}

GfxResult GfxGlDevice::GetViewport(GfxViewport* vp) {
    *vp = m_Viewport;
    return kGfxOk;
}

GfxResult GfxGlDevice::SetViewport(const GfxViewport& vp) {
    GfxSurfaceDesc d;
    if (!m_RenderTarget || GfxFailed(m_RenderTarget->GetDesc(&d)) || vp.m_X + vp.m_Width > d.m_Width ||
        vp.m_Y + vp.m_Height > d.m_Height)
        return kGfxErrInvalidCall;
    m_Viewport = vp;
    return kGfxOk;
}

GfxResult GfxGlDevice::SetClipPlane(uint32_t index, const float plane[4]) {
    if (index >= 6) return kGfxErrInvalidCall;
    std::memcpy(m_ClipPlanes[index], plane, sizeof(m_ClipPlanes[index]));
    return kGfxOk;
}

GfxResult GfxGlDevice::SetTexture(uint32_t stage, GfxTexture* texture) { return BindTexture(stage, texture); }

GfxResult GfxGlDevice::SetSceneLight(GfxTexture* light, const float map[4], uint32_t ambient) {
    if (light && (!map || !dynamic_cast<GfxGlTexture*>(light))) return kGfxErrInvalidCall;
    BindTexture(1, light);
    if (light) std::memcpy(m_LightMap, map, sizeof m_LightMap);
    else std::memset(m_LightMap, 0, sizeof m_LightMap);
    m_LightAmbient = light ? ambient : 0;
    return kGfxOk;
}

GfxResult GfxGlDevice::GetRenderTarget(uint32_t index, GfxSurface** surface) {
    return GiveRenderTarget(index, surface);
}

GfxResult GfxGlDevice::SetRenderTarget(uint32_t index, GfxSurface* surface) {
    GfxGlTexture* tex = TextureOf(surface);
    if (index != 0 || !tex || !tex->IsRenderTarget()) return kGfxErrInvalidCall;
    Hold(m_RenderTarget, surface);
    m_Viewport = GfxViewport{0, 0, tex->Desc().m_Width, tex->Desc().m_Height, 0, 1};
    return kGfxOk;
}

GfxResult GfxGlDevice::GetDepthStencilSurface(GfxSurface** surface) { return GiveDepthStencil(surface); }

GfxResult GfxGlDevice::SetDepthStencilSurface(GfxSurface* surface) {
    if (surface && !dynamic_cast<GfxGlDepthSurface*>(surface)) return kGfxErrInvalidCall;
    Hold(m_DepthStencil, surface);
    return kGfxOk;
}

GfxResult GfxGlDevice::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                     GfxFormat format, GfxPool pool, GfxTexture** texture) {
    // No GL call here: loader threads create textures too.
    GlFormat f;
    GLint max = m_Ctx->m_MaxTextureSize;
    bool rt = (usage & kGfxUsageRenderTarget) != 0;
    if (!texture || width == 0 || height == 0 || width > uint32_t(max) || height > uint32_t(max) ||
        !GlFormatOf(format, &f) || (rt && GfxBytesPerPixel(format) != 4) || (rt && pool != kGfxPoolDefault))
        return kGfxErrInvalidCall;
    *texture = new GfxGlTexture(m_Ctx, width, height, rt ? 1 : levels, usage, format, pool);
    return kGfxOk;
}

GfxResult GfxGlDevice::CreateTextureFromLevel0(uint32_t width, uint32_t height, uint32_t levels, GfxFormat format,
                                               GfxPool pool, compat::PageVector<uint8_t>& level0,
                                               GfxTexture** texture) {
    // As CreateTexture: no GL call, loader threads come here too.
    GlFormat f;
    const uint32_t max = uint32_t(m_Ctx->m_MaxTextureSize);
    if (!texture || width > max || height > max || !GlFormatOf(format, &f) ||
        !GfxLevel0Fits(format, width, height, level0.size()))
        return kGfxErrInvalidCall;
    *texture = new GfxGlTexture(m_Ctx, width, height, levels, format, pool, std::move(level0));
    level0.clear();
    return kGfxOk;
}

GfxResult GfxGlDevice::CreateDepthStencilSurface(uint32_t width, uint32_t height, GfxFormat format,
                                                 GfxSurface** surface) {
    if (!surface || width == 0 || height == 0 || format != kGfxFmtD16) return kGfxErrInvalidCall;
    *surface = new GfxGlDepthSurface(m_Ctx, width, height, format);
    return kGfxOk;
}

GfxResult GfxGlDevice::CreateOffscreenPlainSurface(uint32_t width, uint32_t height, GfxFormat format, GfxPool pool,
                                                   GfxSurface** surface) {
    if (!surface || width == 0 || height == 0 || GfxBytesPerPixel(format) == 0) return kGfxErrInvalidCall;
    *surface = new GfxMemorySurface(width, height, format, pool, true);
    return kGfxOk;
}

GfxResult GfxGlDevice::CreateVertexBuffer(uint32_t bytes, uint32_t, uint32_t, GfxPool, GfxVertexBuffer** buffer) {
    if (!buffer || bytes == 0) return kGfxErrInvalidCall;
    *buffer = new GfxMemoryBuffer<GfxVertexBuffer>(bytes);
    return kGfxOk;
}

GfxResult GfxGlDevice::CreateIndexBuffer(uint32_t bytes, uint32_t, GfxFormat format, GfxPool, GfxIndexBuffer** buffer) {
    if (!buffer || bytes == 0 || format != kGfxFmtIndex16) return kGfxErrInvalidCall;
    *buffer = new GfxGlBuffer<GfxIndexBuffer>(m_Ctx, bytes);
    return kGfxOk;
}

GfxResult GfxGlDevice::SetStreamSource(uint32_t stream, GfxVertexBuffer* buffer, uint32_t offset, uint32_t stride) {
    if (stream != 0) return kGfxErrInvalidCall;
    BindStream(buffer, offset, stride);
    return kGfxOk;
}

GfxResult GfxGlDevice::SetIndices(GfxIndexBuffer* buffer) {
    Hold(m_Indices, buffer);
    return kGfxOk;
}

GfxResult GfxGlDevice::SetFvf(uint32_t fvf) {
    // Every vertex is position, diffuse colour and one texture coordinate.
    return fvf == (kGfxFvfXyz | kGfxFvfDiffuse | kGfxFvfTex1) ? kGfxOk : kGfxErrInvalidCall;
}

GfxResult GfxGlDevice::ClearVertexShader() {
    m_Vs = kGlVsFixed;
    return kGfxOk;
}

GfxResult GfxGlDevice::ClearPixelShader() {
    m_Ps = kGlPsFixed;
    return kGfxOk;
}

void GfxGlDevice::SetEffectStages(GfxGlVertexStage vs, GfxGlPixelStage ps, const GfxGlEffectConstants& c) {
    m_Vs = vs;
    m_Ps = ps;
    if (c.m_Texture) c.m_Texture->AddRef();
    GfxSafeRelease(m_EffectConstants.m_Texture);
    m_EffectConstants = c;
}

void GfxGlDevice::ApplyBlendDepthCull(bool toWindow, bool opaque) {
    const uint32_t* rs = m_RenderStates;
    // Blending by a source alpha of 1 keeps nothing of the old picture: the
    // software rasteriser then skips reading it, and what lies under it.
    if (rs[kGfxRsAlphaBlendEnable] && !(opaque && BlendsBySourceAlpha())) {
        bool separate = rs[kGfxRsSeparateAlphaBlendEnable] != 0;
        gl.Enable(GL_BLEND);
        gl.BlendEquationSeparate(GlBlendOp(rs[kGfxRsBlendOp]),
                                 GlBlendOp(separate ? rs[kGfxRsBlendOpAlpha] : rs[kGfxRsBlendOp]));
        gl.BlendFuncSeparate(GlBlend(rs[kGfxRsSrcBlend]), GlBlend(rs[kGfxRsDestBlend]),
                             GlBlend(separate ? rs[kGfxRsSrcBlendAlpha] : rs[kGfxRsSrcBlend]),
                             GlBlend(separate ? rs[kGfxRsDestBlendAlpha] : rs[kGfxRsDestBlend]));
    } else {
        gl.Disable(GL_BLEND);
    }
    if (rs[kGfxRsZEnable] && m_DepthStencil) {
        gl.Enable(GL_DEPTH_TEST);
        gl.DepthFunc(GlCompare(rs[kGfxRsZFunc]));
        gl.DepthMask(rs[kGfxRsZWriteEnable] ? GL_TRUE : GL_FALSE);
    } else {
        gl.Disable(GL_DEPTH_TEST);
    }
    // Rows of render targets are stored top first, so a clockwise triangle on
    // screen is counter-clockwise in GL's window coordinates there.
    uint32_t cull = rs[kGfxRsCullMode];
    if (cull == kGfxCullCw || cull == kGfxCullCcw) {
        gl.Enable(GL_CULL_FACE);
        gl.FrontFace(toWindow ? GL_CW : GL_CCW);
        gl.CullFace(cull == kGfxCullCw ? GL_FRONT : GL_BACK);
    } else {
        gl.Disable(GL_CULL_FACE);
    }
    for (GLenum i = 0; i < 4; ++i) {
        if (rs[kGfxRsClipPlaneEnable] & (1u << i)) gl.Enable(GL_CLIP_DISTANCE0 + i);
        else gl.Disable(GL_CLIP_DISTANCE0 + i);
    }
}

void GfxGlDevice::ApplyTexture(GfxGlProgram& p) {
    bool fixed = m_Ps == kGlPsFixed;
    bool fitted = false;
    GfxGlTexture* tex = SampledTexture(&fitted);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, m_TextureName ? m_TextureName : tex ? tex->Id() : 0);
    const GLint unit = 0;
    if (p.Changed(kGlUTex, &unit, sizeof(unit))) gl.Uniform1i(p.Location(kGlUTex), unit);
    if (fitted) {
        // Coordinates of the full size are wrapped or clamped in the program,
        // or moved onto the fitted texture by the vertex stage (see
        // DrawProgram); both need the two sizes.
        const uint32_t* ss = m_SamplerStates;
        GfxSurfaceDesc desc;
        tex->GetLevelDesc(0, &desc);
        const float size[2] = {float(desc.m_Width), float(desc.m_Height)};
        if (p.Changed(kGlUFitSize, size, sizeof(size))) gl.Uniform2f(p.Location(kGlUFitSize), size[0], size[1]);
        const float texels[2] = {float(m_TextureName ? m_TextureFitSize[0] : tex->FitWidth()),
                                 float(m_TextureName ? m_TextureFitSize[1] : tex->FitHeight())};
        if (p.Changed(kGlUFitTexels, texels, sizeof(texels)))
            gl.Uniform2f(p.Location(kGlUFitTexels), texels[0], texels[1]);
        // One filter both ways (see SampledTexture).
        const GLint filter = !fixed || ss[kGfxSampMagFilter] == kGfxFilterLinear ? GL_LINEAR : GL_NEAREST;
        if (filter != m_FitSamplerFilter) {
            gl.SamplerParameteri(m_FitSampler, GL_TEXTURE_MIN_FILTER, filter);
            gl.SamplerParameteri(m_FitSampler, GL_TEXTURE_MAG_FILTER, filter);
            m_FitSamplerFilter = filter;
        }
        gl.BindSampler(0, m_FitSampler);
        return;
    }
    // A texture of one level samples it alike with or without mipmap
    // filtering; without, the software rasteriser works out no level of detail.
    const bool oneLevel = tex && tex->GetLevelCount() == 1;
    if (fixed) {
        const uint32_t* ss = m_SamplerStates;
        const GLint params[4] = {GlMinFilter(ss[kGfxSampMinFilter], oneLevel ? kGfxFilterNone : ss[kGfxSampMipFilter]),
                                 ss[kGfxSampMagFilter] == kGfxFilterLinear ? GL_LINEAR : GL_NEAREST,
                                 GlAddress(ss[kGfxSampAddressU]), GlAddress(ss[kGfxSampAddressV])};
        const GLenum names[4] = {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER, GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T};
        for (int i = 0; i < 4; ++i) {
            if (params[i] == m_SamplerParams[i]) continue;
            gl.SamplerParameteri(m_Sampler, names[i], params[i]);
            m_SamplerParams[i] = params[i];
        }
    }
    gl.BindSampler(0, fixed ? m_Sampler : oneLevel ? m_EffectSamplerOneLevel : m_EffectSampler);
}

GfxGlTexture* GfxGlDevice::SampledTexture(bool* fitted) {
    auto* tex = static_cast<GfxGlTexture*>(m_Ps == kGlPsFixed ? m_Textures[0] : m_EffectConstants.m_Texture);
    if (m_TextureName) {
        *fitted = m_TextureFitted;
        return tex;
    }
    if (!tex) {
        *fitted = false;
        return tex;
    }
    tex->Id();
    // The fitted programs sample as the full size does with wrapping or
    // clamping and one filter both ways (the effect's sampler wraps and
    // filters linearly); other states take the full size back.
    const uint32_t* ss = m_SamplerStates;
    if (tex->Fitted() && m_Ps == kGlPsFixed &&
        (ss[kGfxSampAddressU] == kGfxAddressMirror || ss[kGfxSampAddressV] == kGfxAddressMirror ||
         (ss[kGfxSampMinFilter] == kGfxFilterLinear) != (ss[kGfxSampMagFilter] == kGfxFilterLinear))) {
        tex->KeepFullSize();
        tex->Id();
    }
    *fitted = tex->Fitted();
    return tex;
}

GfxGlProgram* GfxGlDevice::DrawProgram(GfxGlPixelSetup* setupOut, const uint8_t* vertices, size_t bytes,
                                       uint32_t stride) {
    if (!TextureOf(m_RenderTarget)) return nullptr;
    std::string errors;
    GfxGlPixelSetup setup;
    GfxGlTexture* sampled = SampledTexture(&setup.m_Fitted);
    setup.m_HasTex = sampled != nullptr;
    setup.m_AlphaFunc = m_RenderStates[kGfxRsAlphaTestEnable] ? int(m_RenderStates[kGfxRsAlphaFunc]) : 0;
    setup.m_Lit = LitDraw();
    setup.m_Ambient = (m_LightAmbient & 0xFFFFFFu) != 0;
    // A fitted texture is addressed as the sampler states ask (the effect's
    // sampler wraps), unless the draw's coordinates never reach its edges.
    const uint32_t* ss = m_SamplerStates;
    setup.m_FitClamp[0] = m_Ps == kGlPsFixed && ss[kGfxSampAddressU] == kGfxAddressClamp;
    setup.m_FitClamp[1] = m_Ps == kGlPsFixed && ss[kGfxSampAddressV] == kGfxAddressClamp;
    setup.m_FitDirect = sampled && setup.m_Fitted && SamplesFittedDirectly(*sampled, vertices, bytes, stride);
    const uint32_t* rs = m_RenderStates;
    const uint32_t op = rs[kGfxRsBlendOp];
    setup.m_SourceByAlpha = rs[kGfxRsAlphaBlendEnable] && (op == kGfxBlendOpMax || op == kGfxBlendOpMin) &&
                            rs[kGfxRsSrcBlend] == kGfxBlendSrcAlpha;
    if (m_Ps == kGlPsFixed) {
        for (int s = 0; s < 2; ++s) {
            const uint32_t* t = m_StageStates[s];
            const uint32_t c[4] = {t[kGfxTssColorOp], t[kGfxTssColorArg0], t[kGfxTssColorArg1], t[kGfxTssColorArg2]};
            const uint32_t a[4] = {t[kGfxTssAlphaOp], t[kGfxTssAlphaArg0], t[kGfxTssAlphaArg1], t[kGfxTssAlphaArg2]};
            for (int i = 0; i < 4; ++i) {
                setup.m_ColorOps[s][i] = int(c[i]);
                setup.m_AlphaOps[s][i] = int(a[i]);
            }
        }
    }
    if (setupOut) *setupOut = setup;
    GfxGlProgram* p = m_Programs.Get(m_Vs, m_Ps, setup, &errors);
    if (!p && !errors.empty())
        GfxLog().Write(0, "GL device: the program of stages %d/%d does not build: %s", int(m_Vs), int(m_Ps),
                       errors.c_str());
    return p;
}

bool GfxGlDevice::WritesOpaque(const GfxGlPixelSetup& setup, const uint8_t* vertices, size_t bytes,
                               uint32_t stride) {
    if (m_Ps != kGlPsFixed) return false;
    // Colours are stored B, G, R, A from byte 12 of each vertex.
    bool diffuse = true;
    for (size_t a = 15; a < bytes && diffuse; a += stride) diffuse = vertices[a] == 255;
    auto* t = static_cast<GfxGlTexture*>(m_Textures[0]);
    // Brought up to date first: what it holds now is what the draw samples.
    if (t) t->Id();
    const bool constants[2] = {(m_StageStates[0][kGfxTssConstant] >> 24) == 255,
                               (m_StageStates[1][kGfxTssConstant] >> 24) == 255};
    return GfxGlFixedAlphaIsOne(setup, diffuse, !t || t->Opaque(), constants);
}

void GfxGlDevice::PrepareDraw(GfxGlProgram& program, bool opaque) {
    GfxGlProgram* p = &program;
    uint32_t w = 0, h = 0;
    bool toWindow = false;
    BindTargets(&w, &h, &toWindow);
    const GfxViewport& vp = m_Viewport;
    gl.Viewport(GLint(vp.m_X), toWindow ? GLint(h - vp.m_Y - vp.m_Height) : GLint(vp.m_Y), GLsizei(vp.m_Width),
                GLsizei(vp.m_Height));
    gl.DepthRange(vp.m_MinZ, vp.m_MaxZ);
    ApplyBlendDepthCull(toWindow, opaque);
    const float flip = toWindow ? 1.0f : -1.0f;

    gl.UseProgram(p->m_Id);
    if (m_Vs == kGlVsFixed) {
        GfxMatrix wvp = GfxMatrixMultiply(GfxMatrixMultiply(m_World, m_View), m_Projection);
        if (p->Changed(kGlUWorldViewProj, &wvp, sizeof(wvp)))
            gl.UniformMatrix4fv(p->Location(kGlUWorldViewProj), 1, GL_FALSE, &wvp.m[0][0]);
        if (p->Changed(kGlUWorld, &m_World, sizeof(m_World)))
            gl.UniformMatrix4fv(p->Location(kGlUWorld), 1, GL_FALSE, &m_World.m[0][0]);
    } else {
        const GfxMatrix& wvp = m_EffectConstants.m_WorldViewProj3D;
        const GfxMatrix& tt = m_EffectConstants.m_TextureTransform3D;
        if (p->Changed(kGlUWorldViewProj, &wvp, sizeof(wvp)))
            gl.UniformMatrix4fv(p->Location(kGlUWorldViewProj), 1, GL_FALSE, &wvp.m[0][0]);
        if (p->Changed(kGlUTexTransform, &tt, sizeof(tt)))
            gl.UniformMatrix4fv(p->Location(kGlUTexTransform), 1, GL_FALSE, &tt.m[0][0]);
    }
    // A plane that is not enabled reads as zero: some drivers keep clipping
    // by the distances the shader writes while the plane is disabled.
    float planes[4][4] = {};
    for (uint32_t i = 0; i < 4; ++i)
        if (m_RenderStates[kGfxRsClipPlaneEnable] & (1u << i))
            std::memcpy(planes[i], m_ClipPlanes[i], sizeof(planes[i]));
    if (p->Changed(kGlUClipPlanes, planes, sizeof(planes)))
        gl.Uniform4fv(p->Location(kGlUClipPlanes), 4, &planes[0][0]);
    const float adjust[2] = {vp.m_Width ? 1.0f / float(vp.m_Width) : 0.0f,
                             vp.m_Height ? -flip / float(vp.m_Height) : 0.0f};
    if (p->Changed(kGlUPixelAdjust, adjust, sizeof(adjust)))
        gl.Uniform2f(p->Location(kGlUPixelAdjust), adjust[0], adjust[1]);
    if (p->Changed(kGlUFlipY, &flip, sizeof(flip))) gl.Uniform1f(p->Location(kGlUFlipY), flip);
    const float alphaRef = float(m_RenderStates[kGfxRsAlphaRef] & 255);
    if (p->Changed(kGlUAlphaRef, &alphaRef, sizeof(alphaRef))) gl.Uniform1f(p->Location(kGlUAlphaRef), alphaRef);
    if (m_Ps == kGlPsFixed) {
        float constants[8];
        for (int s = 0; s < 2; ++s) UnpackArgb(m_StageStates[s][kGfxTssConstant], constants + 4 * s);
        if (p->Changed(kGlUConst, constants, sizeof(constants))) gl.Uniform4fv(p->Location(kGlUConst), 2, constants);
    } else {
        const GfxGlEffectConstants& e = m_EffectConstants;
        const float res[2] = {e.m_TexResX, e.m_TexResY};
        if (p->Changed(kGlUTexRes, res, sizeof(res))) gl.Uniform2f(p->Location(kGlUTexRes), res[0], res[1]);
        if (p->Changed(kGlUBlurStrength, &e.m_BlurStrength, sizeof(float)))
            gl.Uniform1f(p->Location(kGlUBlurStrength), e.m_BlurStrength);
        if (p->Changed(kGlUSaturation, &e.m_Saturation, sizeof(float)))
            gl.Uniform1f(p->Location(kGlUSaturation), e.m_Saturation);
    }
    ApplyLight(*p, h, toWindow);
    ApplyTexture(*p);
    gl.BindVertexArray(m_Vao);
}

bool GfxGlDevice::LitDraw() const {
    const uint32_t* rs = m_RenderStates;
    if (!m_Textures[1]) return false;
    if (!rs[kGfxRsAlphaBlendEnable]) return true;
    const uint32_t op = rs[kGfxRsBlendOp], src = rs[kGfxRsSrcBlend], dest = rs[kGfxRsDestBlend];
    if (op == kGfxBlendOpMin || op == kGfxBlendOpMax) return true;
    // out = A(src) + B(src) * dest: lighting A while dest is lit lights out,
    // unless A or B reads a colour (the destination's or the source's).
    const bool byAlpha = src == kGfxBlendZero || src == kGfxBlendOne || src == kGfxBlendSrcAlpha ||
                         src == kGfxBlendInvSrcAlpha || src == kGfxBlendDestAlpha || src == kGfxBlendInvDestAlpha;
    return byAlpha && dest != kGfxBlendSrcColor && dest != kGfxBlendInvSrcColor;
}

void GfxGlDevice::ApplyLight(GfxGlProgram& p, uint32_t height, bool toWindow) {
    if (p.Location(kGlULight) < 0) return;
    auto* light = static_cast<GfxGlTexture*>(m_Textures[1]);
    if (light && light->Fitted()) light->KeepFullSize();
    gl.ActiveTexture(GL_TEXTURE1);
    gl.BindTexture(GL_TEXTURE_2D, light ? light->Id() : 0);
    // Clamped: a view's outer pixels take the light at its own edge, not
    // the light of the opposite one nor what the rest of its target holds.
    gl.BindSampler(1, m_LightSampler);
    const GLint unit = 1;
    if (p.Changed(kGlULight, &unit, sizeof(unit))) gl.Uniform1i(p.Location(kGlULight), unit);
    // The pixel centred at (x, y) in the viewport, rows top first, lies at
    // x + 0.5 + left in window coordinates and, in a target stored top row
    // first, at y + 0.5 + top; in the window, at height - (y + 0.5 + top).
    const float* m = m_LightMap;
    const float left = float(m_Viewport.m_X) + 0.5f, top = float(m_Viewport.m_Y) + 0.5f;
    const float map[4] = {m[0], m[1] - left * m[0], toWindow ? -m[2] : m[2],
                          toWindow ? m[3] + (float(height) - top) * m[2] : m[3] - top * m[2]};
    if (p.Changed(kGlULightMap, map, sizeof(map))) gl.Uniform4fv(p.Location(kGlULightMap), 1, map);
    const GfxViewport& vp = m_Viewport;
    const float viewport[4] = {float(vp.m_X), float(toWindow ? height - vp.m_Y - vp.m_Height : vp.m_Y),
                               float(vp.m_Width), float(vp.m_Height)};
    if (p.Changed(kGlUViewport, viewport, sizeof(viewport))) gl.Uniform4fv(p.Location(kGlUViewport), 1, viewport);
    float ambient[4];
    UnpackArgb(m_LightAmbient, ambient);
    if (p.Changed(kGlUAmbient, ambient, sizeof(ambient))) gl.Uniform4fv(p.Location(kGlUAmbient), 1, ambient);
}

void GfxGlDevice::MixTexture(GfxTexture* texture) {
    auto* t = static_cast<GfxGlTexture*>(texture);
    m_Repeat.MixValue(t);
    m_Repeat.MixValue(t ? t->Stamp() : 0);
}

bool GfxGlDevice::ToPixels(const uint8_t* vertex, const GfxMatrix& m, float* px, float* py) const {
    float p[3];
    std::memcpy(p, vertex, sizeof p);
    float c[4];
    for (int j = 0; j < 4; ++j) c[j] = p[0] * m.m[0][j] + p[1] * m.m[1][j] + p[2] * m.m[2][j] + m.m[3][j];
    if (!(c[3] > 0) || !(c[2] >= 0 && c[2] <= c[3])) return false;
    // With the shift the vertex stage gives; rows top first.
    const GfxViewport& vp = m_Viewport;
    *px = float(vp.m_X) + (c[0] / c[3] + 1.0f / float(vp.m_Width) + 1) * 0.5f * float(vp.m_Width);
    *py = float(vp.m_Y) + (1 - (c[1] / c[3] - 1.0f / float(vp.m_Height))) * 0.5f * float(vp.m_Height);
    return std::isfinite(*px) && std::isfinite(*py);
}

bool GfxGlDevice::Footprint(const uint8_t* vertices, size_t bytes, uint32_t stride, GfxRect* area) const {
    if (m_Vs != kGlVsFixed || stride < 12 || m_Viewport.m_Width == 0 || m_Viewport.m_Height == 0) return false;
    const GfxMatrix m = GfxMatrixMultiply(GfxMatrixMultiply(m_World, m_View), m_Projection);
    float x0 = 1e30f, x1 = -1e30f, y0 = 1e30f, y1 = -1e30f;
    for (size_t o = 0; o + 12 <= bytes; o += stride) {
        float px, py;
        if (!ToPixels(vertices + o, m, &px, &py)) return false;
        x0 = std::min(x0, px), x1 = std::max(x1, px), y0 = std::min(y0, py), y1 = std::max(y1, py);
    }
    if (x0 > x1) return false;
    // Every pixel the triangles may reach, within the viewport.
    const GfxViewport& vp = m_Viewport;
    area->m_Left = int32_t(std::max(float(vp.m_X), std::floor(x0) - 1));
    area->m_Top = int32_t(std::max(float(vp.m_Y), std::floor(y0) - 1));
    area->m_Right = int32_t(std::min(float(vp.m_X + vp.m_Width), std::ceil(x1) + 1));
    area->m_Bottom = int32_t(std::min(float(vp.m_Y + vp.m_Height), std::ceil(y1) + 1));
    return true;
}

bool GfxGlDevice::ClipPlanesArea(GfxRect* area) const {
    if (m_Vs != kGlVsFixed || (m_RenderStates[kGfxRsClipPlaneEnable] & 15u) != 15u || m_Viewport.m_Width == 0 ||
        m_Viewport.m_Height == 0)
        return false;
    // The corners where the side planes (0, 1) meet the top and bottom ones
    // (2, 3) on the plane z = 0 that 2D draws lie in, in pixels.
    const GfxMatrix m = GfxMatrixMultiply(m_View, m_Projection);
    float x0 = 1e30f, x1 = -1e30f, y0 = 1e30f, y1 = -1e30f, cx = 0, cy = 0;
    for (int i : {0, 1})
        for (int j : {2, 3}) {
            const float* a = m_ClipPlanes[i];
            const float* b = m_ClipPlanes[j];
            const float det = a[0] * b[1] - b[0] * a[1];
            if (!(std::fabs(det) > 1e-12f)) return false;
            const float corner[3] = {(a[1] * b[3] - b[1] * a[3]) / det, (b[0] * a[3] - a[0] * b[3]) / det, 0};
            cx += corner[0] / 4, cy += corner[1] / 4;
            float px, py;
            if (!ToPixels(reinterpret_cast<const uint8_t*>(corner), m, &px, &py)) return false;
            x0 = std::min(x0, px), x1 = std::max(x1, px), y0 = std::min(y0, py), y1 = std::max(y1, py);
        }
    // The planes face the region between them.
    for (int i = 0; i < 4; ++i) {
        const float* p = m_ClipPlanes[i];
        if (!(p[0] * cx + p[1] * cy + p[3] >= 0)) return false;
    }
    if (!(std::fabs(x0) < 1e9f && std::fabs(x1) < 1e9f && std::fabs(y0) < 1e9f && std::fabs(y1) < 1e9f)) return false;
    area->m_Left = int32_t(std::floor(x0) - 1);
    area->m_Top = int32_t(std::floor(y0) - 1);
    area->m_Right = int32_t(std::ceil(x1) + 1);
    area->m_Bottom = int32_t(std::ceil(y1) + 1);
    return true;
}

bool GfxGlDevice::OpaqueDraw(const GfxGlPixelSetup& setup, const uint8_t* vertices, size_t bytes, uint32_t stride) {
    const uint32_t* rs = m_RenderStates;
    if (m_Vs != kGlVsFixed || m_Ps != kGlPsFixed || rs[kGfxRsAlphaTestEnable] || (rs[kGfxRsZEnable] && m_DepthStencil) ||
        m_Viewport.m_Width == 0 || m_Viewport.m_Height == 0)
        return false;
    if (!rs[kGfxRsAlphaBlendEnable]) return true;
    return BlendsBySourceAlpha() && WritesOpaque(setup, vertices, bytes, stride);
}

bool GfxGlDevice::BlendsBySourceAlpha() const {
    const uint32_t* rs = m_RenderStates;
    return !rs[kGfxRsSeparateAlphaBlendEnable] && rs[kGfxRsBlendOp] == kGfxBlendOpAdd &&
           (rs[kGfxRsSrcBlend] == kGfxBlendSrcAlpha || rs[kGfxRsSrcBlend] == kGfxBlendOne) &&
           rs[kGfxRsDestBlend] == kGfxBlendInvSrcAlpha;
}

bool GfxGlDevice::RectangleOf(const uint8_t* vertices, size_t bytes, uint32_t stride, const uint32_t corners[6],
                              GfxRect* area) const {
    // Culling or clip planes could drop parts of it.
    if (m_RenderStates[kGfxRsCullMode] != kGfxCullNone || (m_RenderStates[kGfxRsClipPlaneEnable] & 15)) return false;
    const GfxMatrix m = GfxMatrixMultiply(GfxMatrixMultiply(m_World, m_View), m_Projection);
    float x[6], y[6];
    for (int i = 0; i < 6; ++i)
        if (size_t(corners[i]) * stride + 12 > bytes || !ToPixels(vertices + size_t(corners[i]) * stride, m, &x[i], &y[i]))
            return false;
    // Two distinct values on each axis, and each triangle leaves out another
    // corner, diagonally opposite: together they cover the rectangle.
    const float x0 = *std::min_element(x, x + 6), x1 = *std::max_element(x, x + 6);
    const float y0 = *std::min_element(y, y + 6), y1 = *std::max_element(y, y + 6);
    int missing[2][2] = {};
    for (int t = 0; t < 2; ++t) {
        bool seen[2][2] = {};
        for (int k = 0; k < 3; ++k) {
            const int i = 3 * t + k;
            if ((x[i] != x0 && x[i] != x1) || (y[i] != y0 && y[i] != y1)) return false;
            seen[x[i] == x1][y[i] == y1] = true;
        }
        int n = 0;
        for (int a = 0; a < 2; ++a)
            for (int b = 0; b < 2; ++b)
                if (!seen[a][b]) {
                    missing[t][0] = a;
                    missing[t][1] = b;
                    ++n;
                }
        if (n != 1) return false;
    }
    if (missing[0][0] == missing[1][0] || missing[0][1] == missing[1][1]) return false;
    // The pixels whose centres lie at least a quarter pixel inside, within the viewport.
    const GfxViewport& vp = m_Viewport;
    area->m_Left = int32_t(std::max(float(vp.m_X), std::ceil(x0 - 0.25f)));
    area->m_Top = int32_t(std::max(float(vp.m_Y), std::ceil(y0 - 0.25f)));
    area->m_Right = int32_t(std::min(float(vp.m_X + vp.m_Width), std::floor(x1 - 0.75f) + 1));
    area->m_Bottom = int32_t(std::min(float(vp.m_Y + vp.m_Height), std::floor(y1 - 0.75f) + 1));
    return true;
}

void GfxGlDevice::NoteDraw(const GfxGlPixelSetup& setup, const void* vertices, size_t bytes, uint32_t stride,
                           const std::vector<uint32_t>& corners, const void* indices, size_t indexBytes) {
    const bool readsOldDepth =
        m_RenderStates[kGfxRsZEnable] && m_DepthStencil &&
        std::find(m_ClearedDepths.begin(), m_ClearedDepths.end(), m_DepthStencil) == m_ClearedDepths.end();
    if (m_RenderTarget == m_BackBuffer) {
        const auto* v = static_cast<const uint8_t*>(vertices);
        GfxRect area;
        if (!m_Repeat.IsOn()) {
            m_Repeat.BackBufferDrawn(readsOldDepth);
        } else if (!readsOldDepth && OpaqueDraw(setup, v, bytes, stride)) {
            // It reads nothing of the old picture; its rectangles replace what
            // lay under them.
            m_Repeat.BackBufferOverwritten(GfxRect{});
            for (size_t q = 0; q + 6 <= corners.size(); q += 6)
                if (RectangleOf(v, bytes, stride, corners.data() + q, &area)) m_Repeat.BackBufferOverwritten(area);
        } else if (Footprint(v, bytes, stride, &area)) {
            m_Repeat.BackBufferDrawn(readsOldDepth, &area);
        } else {
            m_Repeat.BackBufferDrawn(readsOldDepth);
        }
    } else {
        TextureOf(m_RenderTarget)->Restamp();
    }
    if (!m_Repeat.IsOn()) return;
    m_Repeat.MixValue('D');
    m_Repeat.MixValue(m_StreamStride);
    m_Repeat.MixValue(m_RenderTarget);
    m_Repeat.MixValue(m_DepthStencil);
    m_Repeat.Mix(m_RenderStates, sizeof m_RenderStates);
    m_Repeat.Mix(m_StageStates, sizeof m_StageStates);
    m_Repeat.Mix(m_SamplerStates, sizeof m_SamplerStates);
    m_Repeat.MixValue(m_World);
    m_Repeat.MixValue(m_View);
    m_Repeat.MixValue(m_Projection);
    m_Repeat.MixValue(m_Viewport);
    m_Repeat.Mix(m_ClipPlanes, sizeof m_ClipPlanes);
    m_Repeat.MixValue(m_Vs);
    m_Repeat.MixValue(m_Ps);
    for (GfxTexture* t : m_Textures) MixTexture(t);
    if (m_Textures[1]) {
        m_Repeat.MixValue(m_LightMap);
        m_Repeat.MixValue(m_LightAmbient);
    }
    if (m_Vs != kGlVsFixed || m_Ps != kGlPsFixed) {
        const GfxGlEffectConstants& e = m_EffectConstants;
        MixTexture(e.m_Texture);
        m_Repeat.MixValue(e.m_WorldViewProj3D);
        m_Repeat.MixValue(e.m_TextureTransform3D);
        const float values[4] = {e.m_TexResX, e.m_TexResY, e.m_BlurStrength, e.m_Saturation};
        m_Repeat.MixValue(values);
    }
    m_Repeat.Mix(vertices, bytes);
    if (indices) m_Repeat.Mix(indices, indexBytes);
}

void GfxGlDevice::StreamVertices(const void* data, size_t bytes, uint32_t stride) {
    gl.BindBuffer(GL_ARRAY_BUFFER, m_Ring);
    if (m_RingOffset + bytes > m_RingSize) {
        // A new store: draws still reading the old one keep it.
        while (m_RingSize < bytes) m_RingSize *= 2;
        gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_RingSize), nullptr, GL_STREAM_DRAW);
        m_RingOffset = 0;
    }
    void* dst = gl.MapBufferRange(GL_ARRAY_BUFFER, GLintptr(m_RingOffset), GLsizeiptr(bytes),
                                  GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT | GL_MAP_INVALIDATE_RANGE_BIT);
    if (dst) {
        std::memcpy(dst, data, bytes);
        gl.UnmapBuffer(GL_ARRAY_BUFFER);
    }
    auto at = [this](size_t o) { return reinterpret_cast<const void*>(m_RingOffset + o); };
    gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, GLsizei(stride), at(0));
    gl.VertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, GLsizei(stride), at(12));
    gl.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, GLsizei(stride), at(16));
    m_RingOffset += (bytes + 255) & ~size_t(255);
}

// The vertices a draw reads from the stream source, or null when they lie outside it.
const uint8_t* GfxGlDevice::StreamBytes(size_t first, size_t bytes) const {
    const auto* vb = static_cast<const GfxMemoryBuffer<GfxVertexBuffer>*>(m_Stream);
    if (!vb || m_StreamStride < 24 || first + bytes > vb->m_Bytes.size()) return nullptr;
    return vb->m_Bytes.data() + first;
}

GfxResult GfxGlDevice::DrawIndexedPrimitive(GfxPrimitive type, int32_t baseVertex, uint32_t minIndex,
                                            uint32_t numVertices, uint32_t startIndex, uint32_t primitives) {
    int64_t firstVertex = int64_t(baseVertex) + minIndex;
    size_t bytes = size_t(numVertices) * m_StreamStride;
    const uint8_t* data = firstVertex < 0 ? nullptr : StreamBytes(m_StreamOffset + size_t(firstVertex) * m_StreamStride, bytes);
    if (!data || !m_Indices || type != kGfxTriangleList) return kGfxErrInvalidCall;
    if (primitives == 0) return kGfxOk;
    GfxGlPixelSetup setup;
    if (!DrawProgram(&setup, data, bytes, m_StreamStride)) return kGfxErrInvalidCall;
    // The copied vertices start at minIndex: index i reads vertex i - minIndex.
    const uint32_t count = primitives * 3;
    const auto& indexBytes = static_cast<GfxGlBuffer<GfxIndexBuffer>*>(m_Indices)->m_Bytes;
    const size_t first = std::min(indexBytes.size(), size_t(startIndex) * 2);
    const size_t indexCount = std::min(indexBytes.size() - first, size_t(count) * 2) / 2;
    // Only a frame that may be left out asks which pixels its draws replace.
    std::vector<uint32_t> corners(TracksPixels() ? indexCount - indexCount % 6 : 0);
    for (size_t i = 0; i < corners.size(); ++i) {
        uint16_t index;
        std::memcpy(&index, indexBytes.data() + first + 2 * i, 2);
        corners[i] = index >= minIndex ? index - minIndex : ~0u;
    }
    NoteDraw(setup, data, bytes, m_StreamStride, corners, indexBytes.data() + first, indexCount * 2);
    m_Repeat.MixValue(minIndex);
    if (!HoldingBack()) {
        RunDraw(GL_TRIANGLES, data, bytes, m_StreamStride, count, true, nullptr, startIndex, minIndex);
        return kGfxOk;
    }
    GfxGlHeldBack held;
    held.m_Mode = GL_TRIANGLES;
    held.m_Stride = m_StreamStride;
    held.m_Vertices.assign(data, data + bytes);
    // Indices past the buffer's end draw nothing.
    held.m_Indices.resize(indexCount - indexCount % 3);
    std::memcpy(held.m_Indices.data(), indexBytes.data() + first, held.m_Indices.size() * 2);
    held.m_Count = uint32_t(held.m_Indices.size());
    held.m_MinIndex = minIndex;
    HoldBack(std::move(held));
    return kGfxOk;
}

GfxResult GfxGlDevice::DrawPrimitive(GfxPrimitive type, uint32_t startVertex, uint32_t primitives) {
    uint32_t count = type == kGfxTriangleFan ? primitives + 2 : primitives * 3;
    const uint8_t* data = StreamBytes(m_StreamOffset + size_t(startVertex) * m_StreamStride, size_t(count) * m_StreamStride);
    if (!data) return kGfxErrInvalidCall;
    if (primitives == 0) return kGfxOk;
    GfxGlPixelSetup setup;
    if (!DrawProgram(&setup, data, size_t(count) * m_StreamStride, m_StreamStride)) return kGfxErrInvalidCall;
    NoteDraw(setup, data, size_t(count) * m_StreamStride, m_StreamStride,
             TracksPixels() ? Corners(type, count) : std::vector<uint32_t>{});
    m_Repeat.MixValue(type);
    Draw(type == kGfxTriangleFan ? GL_TRIANGLE_FAN : GL_TRIANGLES, data, count, m_StreamStride);
    return kGfxOk;
}

GfxResult GfxGlDevice::DrawPrimitiveUp(GfxPrimitive type, uint32_t primitives, const void* vertices,
                                       uint32_t stride) {
    if (!vertices || stride < 24) return kGfxErrInvalidCall;
    if (primitives == 0) return kGfxOk;
    uint32_t count = type == kGfxTriangleFan ? primitives + 2 : primitives * 3;
    const auto* bytes = static_cast<const uint8_t*>(vertices);
    GfxGlPixelSetup setup;
    if (!DrawProgram(&setup, bytes, size_t(count) * stride, stride)) return kGfxErrInvalidCall;
    NoteDraw(setup, bytes, size_t(count) * stride, stride,
             TracksPixels() ? Corners(type, count) : std::vector<uint32_t>{});
    m_Repeat.MixValue(type);
    m_Repeat.MixValue(stride);
    Draw(type == kGfxTriangleFan ? GL_TRIANGLE_FAN : GL_TRIANGLES, static_cast<const uint8_t*>(vertices), count,
         stride);
    return kGfxOk;
}

std::vector<uint32_t> GfxGlDevice::Corners(GfxPrimitive type, uint32_t count) {
    if (type == kGfxTriangleFan) return count == 4 ? std::vector<uint32_t>{0, 1, 2, 0, 2, 3} : std::vector<uint32_t>{};
    std::vector<uint32_t> corners(count - count % 6);
    for (uint32_t i = 0; i < corners.size(); ++i) corners[i] = i;
    return corners;
}

void GfxGlDevice::Draw(GLenum mode, const uint8_t* vertices, uint32_t count, uint32_t stride) {
    const size_t bytes = size_t(count) * stride;
    if (!HoldingBack()) {
        RunDraw(mode, vertices, bytes, stride, count, false, nullptr, 0, 0);
        return;
    }
    GfxGlHeldBack held;
    held.m_Mode = mode;
    held.m_Stride = stride;
    held.m_Count = count;
    held.m_Vertices.assign(vertices, vertices + bytes);
    HoldBack(std::move(held));
}

void GfxGlDevice::RunDraw(GLenum mode, const void* vertices, size_t bytes, uint32_t stride, uint32_t count,
                          bool indexed, const uint16_t* indices, uint32_t startIndex, uint32_t minIndex, int opaque) {
    GfxGlPixelSetup setup;
    GfxGlProgram* p = DrawProgram(&setup, static_cast<const uint8_t*>(vertices), bytes, stride);
    if (!p) return;
    if (opaque < 0)
        opaque = m_RenderStates[kGfxRsAlphaBlendEnable] &&
                 WritesOpaque(setup, static_cast<const uint8_t*>(vertices), bytes, stride);
    PrepareDraw(*p, opaque != 0);
    StreamVertices(vertices, bytes, stride);
    ++m_DrawsRun;
    if (!indexed) {
        gl.DrawArrays(mode, 0, GLsizei(count));
        return;
    }
    size_t offset = 0;
    if (indices) {
        if (!m_HeldIndices) gl.GenBuffers(1, &m_HeldIndices);
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_HeldIndices);
        gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(count) * 2, indices, GL_STREAM_DRAW);
    } else {
        offset = size_t(startIndex) * 2;
        static_cast<GfxGlBuffer<GfxIndexBuffer>*>(m_Indices)->Bind(GL_ELEMENT_ARRAY_BUFFER, offset,
                                                                   offset + size_t(count) * 2);
    }
    gl.DrawElementsBaseVertex(mode, GLsizei(count), GL_UNSIGNED_SHORT, reinterpret_cast<const void*>(offset),
                              -GLint(minIndex));
}

bool GfxGlCoordsInside(const uint8_t* vertices, size_t bytes, uint32_t stride, uint32_t width, uint32_t height) {
    if (stride < 24 || bytes < stride || width == 0 || height == 0) return false;
    const float w = float(width), h = float(height);
    for (size_t at = 0; at + stride <= bytes; at += stride) {
        float uv[2];
        std::memcpy(uv, vertices + at + 16, sizeof uv);
        const float x = uv[0] * w, y = uv[1] * h;
        // Written so that a coordinate that is not a number fails.
        if (!(x >= 0.5f && x <= w - 0.5f && y >= 0.5f && y <= h - 0.5f)) return false;
    }
    return true;
}

bool GfxGlDevice::SamplesFittedDirectly(GfxGlTexture& fitted, const uint8_t* vertices, size_t bytes, uint32_t stride) {
    if (m_Ps != kGlPsFixed || m_Vs != kGlVsFixed) return false;
    GfxSurfaceDesc desc;
    fitted.GetLevelDesc(0, &desc);
    return GfxGlCoordsInside(vertices, bytes, stride, desc.m_Width, desc.m_Height);
}

void GfxGlDevice::CopyDrawState(GfxGlDrawState& s) {
    static_cast<GfxGlStates&>(s) = *this;
    if (GfxTexture* t = s.m_EffectConstants.m_Texture) {
        t->AddRef();
        static_cast<GfxGlTexture*>(t)->Hold(1);
    }
    for (int i = 0; i < 2; ++i) {
        s.m_Textures[i] = m_Textures[i];
        if (s.m_Textures[i]) {
            s.m_Textures[i]->AddRef();
            static_cast<GfxGlTexture*>(s.m_Textures[i])->Hold(1);
        }
    }
    s.m_RenderTarget = m_RenderTarget;
    if (s.m_RenderTarget) s.m_RenderTarget->AddRef();
    s.m_DepthStencil = m_DepthStencil;
    if (s.m_DepthStencil) s.m_DepthStencil->AddRef();
    // Uploaded now: what the texture holds when drawn is what the draw shows.
    bool fitted = false;
    GfxGlTexture* sampled = SampledTexture(&fitted);
    s.m_TextureName = sampled ? sampled->Id() : 0;
    s.m_TextureFitted = fitted;
    s.m_TextureFitSize[0] = sampled ? sampled->FitWidth() : 0;
    s.m_TextureFitSize[1] = sampled ? sampled->FitHeight() : 0;
}

void GfxGlDevice::ReleaseDrawState(GfxGlDrawState& s) {
    for (GfxTexture** t : {&s.m_EffectConstants.m_Texture, &s.m_Textures[0], &s.m_Textures[1]}) {
        if (*t) static_cast<GfxGlTexture*>(*t)->Hold(-1);
        GfxSafeRelease(*t);
    }
    GfxSafeRelease(s.m_RenderTarget);
    GfxSafeRelease(s.m_DepthStencil);
}

void GfxGlDevice::SwapDrawState(GfxGlDrawState& s) {
    std::swap(static_cast<GfxGlStates&>(*this), static_cast<GfxGlStates&>(s));
    std::swap(m_Textures, s.m_Textures);
    std::swap(m_RenderTarget, s.m_RenderTarget);
    std::swap(m_DepthStencil, s.m_DepthStencil);
    std::swap(m_TextureName, s.m_TextureName);
    std::swap(m_TextureFitted, s.m_TextureFitted);
    std::swap(m_TextureFitSize, s.m_TextureFitSize);
}

void GfxGlDevice::HoldBack(GfxGlHeldBack&& held) {
    CopyDrawState(held.m_State);
    if (!held.m_Clear && m_RenderStates[kGfxRsAlphaBlendEnable]) {
        GfxGlPixelSetup setup;
        if (DrawProgram(&setup, held.m_Vertices.data(), held.m_Vertices.size(), held.m_Stride))
            held.m_Opaque = WritesOpaque(setup, held.m_Vertices.data(), held.m_Vertices.size(), held.m_Stride);
    }
    // Where a lit draw lands bounds what it reads of the light.
    if (!held.m_Clear && m_Textures[1]) {
        held.m_HasFootprint = Footprint(held.m_Vertices.data(), held.m_Vertices.size(), held.m_Stride, &held.m_Footprint);
        GfxRect clip;
        if (held.m_HasFootprint && ClipPlanesArea(&clip)) {
            GfxRect& f = held.m_Footprint;
            f = {std::max(f.m_Left, clip.m_Left), std::max(f.m_Top, clip.m_Top), std::min(f.m_Right, clip.m_Right),
                 std::min(f.m_Bottom, clip.m_Bottom)};
        }
    }
    if (m_RenderTarget != m_BackBuffer) m_HeldBackOffscreen = true;
    m_HeldBack.push_back(std::move(held));
}

namespace {

// A part of a texture in texels, [x0, x1) x [y0, y1).
struct GfxGlTexels {
    int64_t m_X0 = 0, m_Y0 = 0, m_X1 = 0, m_Y1 = 0;
    bool Meets(const GfxGlTexels& o) const {
        return m_X0 < o.m_X1 && o.m_X0 < m_X1 && m_Y0 < o.m_Y1 && o.m_Y0 < m_Y1;
    }
    void Join(const GfxGlTexels& o) {
        m_X0 = std::min(m_X0, o.m_X0);
        m_Y0 = std::min(m_Y0, o.m_Y0);
        m_X1 = std::max(m_X1, o.m_X1);
        m_Y1 = std::max(m_Y1, o.m_Y1);
    }
};

constexpr GfxGlTexels kGlAllTexels{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};

GfxGlTexels ViewportTexels(const GfxViewport& vp) {
    return {vp.m_X, vp.m_Y, int64_t(vp.m_X) + vp.m_Width, int64_t(vp.m_Y) + vp.m_Height};
}

// The texels of the scene light that the draw's fragments can read: its
// mapping of the centres of the pixels the draw reaches (the viewport's when
// unknown), a texel each way for the linear filter and one more against
// rounding.
GfxGlTexels LightTexels(const GfxGlHeldBack& h, const GfxTexture* light) {
    const GfxGlDrawState& s = h.m_State;
    const GfxSurfaceDesc& desc = static_cast<const GfxGlTexture*>(light)->Desc();
    const float* m = s.m_LightMap;
    const GfxViewport& vp = s.m_Viewport;
    float x0 = 0, y0 = 0, x1 = float(vp.m_Width) - 1, y1 = float(vp.m_Height) - 1;
    if (h.m_HasFootprint) {
        x0 = std::max(x0, float(h.m_Footprint.m_Left - int64_t(vp.m_X)));
        y0 = std::max(y0, float(h.m_Footprint.m_Top - int64_t(vp.m_Y)));
        x1 = std::min(x1, float(h.m_Footprint.m_Right - int64_t(vp.m_X)) - 1);
        y1 = std::min(y1, float(h.m_Footprint.m_Bottom - int64_t(vp.m_Y)) - 1);
    }
    if (x0 > x1 || y0 > y1) return {};
    auto range = [](float scale, float offset, float p0, float p1, float texels, int64_t& lo, int64_t& hi) {
        const float a = (scale * p0 + offset) * texels, b = (scale * p1 + offset) * texels;
        if (!std::isfinite(a) || !std::isfinite(b) || std::fabs(a) > 1e9f || std::fabs(b) > 1e9f) return false;
        lo = int64_t(std::floor(std::min(a, b) - 0.5f)) - 1;
        hi = int64_t(std::floor(std::max(a, b) - 0.5f)) + 3;
        return true;
    };
    GfxGlTexels t;
    if (!range(m[0], m[1], x0, x1, float(desc.m_Width), t.m_X0, t.m_X1) ||
        !range(m[2], m[3], y0, y1, float(desc.m_Height), t.m_Y0, t.m_Y1))
        return kGlAllTexels;
    return t;
}

// The texels of stage 0's texture that a fixed-function draw can read: the
// span of its vertices' coordinates, two texels more each way for the
// linear filter and rounding. All of them when a coordinate is not a
// number, or when the span reaches past an edge the sampler does not clamp
// at (the filter then reads the opposite edge).
GfxGlTexels SampledTexels(const GfxGlHeldBack& h, const GfxTexture* texture) {
    const GfxGlDrawState& s = h.m_State;
    if (s.m_Vs != kGlVsFixed || s.m_Ps != kGlPsFixed || h.m_Stride < 24 || h.m_Vertices.size() < h.m_Stride)
        return kGlAllTexels;
    const GfxSurfaceDesc& desc = static_cast<const GfxGlTexture*>(texture)->Desc();
    const float w = float(desc.m_Width), hh = float(desc.m_Height);
    float u0 = INFINITY, u1 = -INFINITY, v0 = INFINITY, v1 = -INFINITY;
    for (size_t at = 0; at + h.m_Stride <= h.m_Vertices.size(); at += h.m_Stride) {
        float uv[2];
        std::memcpy(uv, h.m_Vertices.data() + at + 16, sizeof uv);
        if (!std::isfinite(uv[0]) || !std::isfinite(uv[1]) || std::fabs(uv[0]) > 1e4f || std::fabs(uv[1]) > 1e4f)
            return kGlAllTexels;
        u0 = std::min(u0, uv[0]);
        u1 = std::max(u1, uv[0]);
        v0 = std::min(v0, uv[1]);
        v1 = std::max(v1, uv[1]);
    }
    GfxGlTexels t{int64_t(std::floor(u0 * w)) - 2, int64_t(std::floor(v0 * hh)) - 2, int64_t(std::floor(u1 * w)) + 3,
                  int64_t(std::floor(v1 * hh)) + 3};
    const bool clampU = s.m_SamplerStates[kGfxSampAddressU] == kGfxAddressClamp,
               clampV = s.m_SamplerStates[kGfxSampAddressV] == kGfxAddressClamp;
    if ((!clampU && (t.m_X0 < 0 || t.m_X1 > int64_t(desc.m_Width))) ||
        (!clampV && (t.m_Y0 < 0 || t.m_Y1 > int64_t(desc.m_Height))))
        return kGlAllTexels;
    return t;
}

// What one held-back clear or draw writes and reads.
struct GfxGlWork {
    const GfxSurface* m_Target = nullptr;
    GfxGlTexels m_Written;
    const GfxSurface* m_Depth = nullptr;
    // Textures read, with the part of each.
    std::pair<const GfxTexture*, GfxGlTexels> m_Reads[3];
    size_t m_ReadCount = 0;
};

// Work into one target that runs together: what all of it writes and reads.
struct GfxGlRun {
    const GfxSurface* m_Target = nullptr;
    const GfxTexture* m_Texture = nullptr;
    GfxGlTexels m_Written;
    std::vector<const GfxSurface*> m_Depths;
    std::vector<std::pair<const GfxTexture*, GfxGlTexels>> m_Reads;
    std::vector<size_t> m_Items;

    bool Reads(const GfxTexture* t, const GfxGlTexels& part) const {
        for (const auto& [read, texels] : m_Reads)
            if (read == t && texels.Meets(part)) return true;
        return false;
    }
    bool MustPrecede(const GfxGlWork& w, const GfxTexture* texture) const {
        if (m_Target == w.m_Target && m_Written.Meets(w.m_Written)) return true;
        if (Reads(texture, w.m_Written)) return true;
        for (size_t i = 0; i < w.m_ReadCount; ++i)
            if (w.m_Reads[i].first == m_Texture && w.m_Reads[i].second.Meets(m_Written)) return true;
        return w.m_Depth && std::find(m_Depths.begin(), m_Depths.end(), w.m_Depth) != m_Depths.end();
    }
    void Add(const GfxGlWork& w, size_t item) {
        if (m_Items.empty()) m_Written = w.m_Written;
        else m_Written.Join(w.m_Written);
        if (w.m_Depth && std::find(m_Depths.begin(), m_Depths.end(), w.m_Depth) == m_Depths.end())
            m_Depths.push_back(w.m_Depth);
        for (size_t i = 0; i < w.m_ReadCount; ++i) {
            const auto& [t, part] = w.m_Reads[i];
            // A copy: clang refuses to capture a structured binding.
            const auto texture = t;
            auto it =
                std::find_if(m_Reads.begin(), m_Reads.end(), [texture](const auto& r) { return r.first == texture; });
            if (it == m_Reads.end()) m_Reads.emplace_back(t, part);
            else it->second.Join(part);
        }
        m_Items.push_back(item);
    }
};

// The position from n on of the first draw of the run into held[order[n]]'s
// target that samples one of the textures; order.size() when none does.
size_t FirstDrawSampling(const std::vector<GfxGlHeldBack>& held, const std::vector<size_t>& order, size_t n,
                         const std::vector<const GfxTexture*>& textures) {
    const GfxSurface* target = held[order[n]].m_State.m_RenderTarget;
    for (size_t k = n; k < order.size() && held[order[k]].m_State.m_RenderTarget == target; ++k) {
        if (held[order[k]].m_Clear) continue;
        const GfxGlDrawState& s = held[order[k]].m_State;
        for (const GfxTexture* t : {s.m_Textures[0], s.m_Textures[1], s.m_EffectConstants.m_Texture})
            if (t && std::find(textures.begin(), textures.end(), t) != textures.end()) return k;
    }
    return order.size();
}

}  // namespace

std::vector<size_t> GfxGlDevice::HeldBackOrder(const std::vector<GfxGlHeldBack>& held) const {
    // Work goes as early as what it depends on lets it, into the first run
    // of work for its target from there: after all work that writes what it
    // reads or reads what it writes, that writes where it writes, or that
    // uses its depth surface. The pictures stay the same, and the
    // rasteriser, which starts over on each change of target, changes fewer
    // times: parts of one target drawn around other targets' work join up.
    std::vector<GfxGlRun> runs;
    for (size_t i = 0; i < held.size(); ++i) {
        const GfxGlDrawState& s = held[i].m_State;
        GfxGlWork w;
        w.m_Target = s.m_RenderTarget;
        w.m_Written = ViewportTexels(s.m_Viewport);
        w.m_Depth = s.m_DepthStencil;
        if (!held[i].m_Clear) {
            if (const GfxTexture* t = s.m_Textures[0]) w.m_Reads[w.m_ReadCount++] = {t, SampledTexels(held[i], t)};
            if (const GfxTexture* t = s.m_EffectConstants.m_Texture) w.m_Reads[w.m_ReadCount++] = {t, kGlAllTexels};
            // Stage 1 holds only the scene light, read through its mapping.
            if (const GfxTexture* light = s.m_Textures[1])
                w.m_Reads[w.m_ReadCount++] = {light, LightTexels(held[i], light)};
        }
        const GfxTexture* texture = TextureOf(const_cast<GfxSurface*>(w.m_Target));
        // The last run it must follow; it joins the first run for its target
        // from there (that one too), else starts one right after it.
        std::ptrdiff_t last = -1;
        for (std::ptrdiff_t r = std::ptrdiff_t(runs.size()); r-- > 0;)
            if (runs[size_t(r)].MustPrecede(w, texture)) {
                last = r;
                break;
            }
        size_t at = size_t(std::max<std::ptrdiff_t>(last, 0));
        while (at < runs.size() && runs[at].m_Target != w.m_Target) ++at;
        if (at == runs.size()) {
            at = size_t(last + 1);
            GfxGlRun run;
            run.m_Target = w.m_Target;
            run.m_Texture = texture;
            runs.insert(runs.begin() + std::ptrdiff_t(at), std::move(run));
        }
        runs[at].Add(w, i);
    }
    std::vector<size_t> order;
    order.reserve(held.size());
    for (const GfxGlRun& run : runs) order.insert(order.end(), run.m_Items.begin(), run.m_Items.end());
    return order;
}

void GfxGlDevice::RunUnseenDraw(GfxGlHeldBack& h) {
    if (h.m_Stride < 12 || h.m_Vertices.size() < h.m_Stride) return;
    // Every vertex at the first one's place: no triangle has an area.
    std::vector<uint8_t> vertices = h.m_Vertices;
    for (size_t at = h.m_Stride; at + h.m_Stride <= vertices.size(); at += h.m_Stride)
        std::memcpy(vertices.data() + at, vertices.data(), 12);
    SwapDrawState(h.m_State);
    RunDraw(h.m_Mode, vertices.data(), vertices.size(), h.m_Stride, h.m_Count, !h.m_Indices.empty(), h.m_Indices.data(),
            0, h.m_MinIndex, h.m_Opaque);
    SwapDrawState(h.m_State);
}

void GfxGlDevice::RunHeldBack() {
    if (m_HeldBack.empty()) return;
    std::vector<GfxGlHeldBack> held;
    held.swap(m_HeldBack);
    const std::vector<size_t> order = HeldBackOrder(held);
    // The targets drawn so far in this frame.
    std::vector<const GfxTexture*> drawn;
    const GfxSurface* target = nullptr;
    for (size_t n = 0; n < order.size(); ++n) {
        GfxGlHeldBack& h = held[order[n]];
        if (h.m_State.m_RenderTarget != target) {
            target = h.m_State.m_RenderTarget;
            // The software rasteriser waits for the drawing of a picture
            // when a draw first samples it, and sends off first what is
            // queued for the target then: a run that begins with a clear
            // would have it drawn on its own. A draw that reaches no pixel,
            // with the state of the run's first draw that samples such a
            // picture, takes that wait while nothing is queued.
            const size_t first = FirstDrawSampling(held, order, n, drawn);
            if (first != n && first < order.size()) RunUnseenDraw(held[order[first]]);
            if (const GfxTexture* t = TextureOf(const_cast<GfxSurface*>(target))) drawn.push_back(t);
        }
        SwapDrawState(h.m_State);
        if (h.m_Clear)
            RunClear(h.m_ClearFlags, h.m_ClearColor, h.m_ClearZ);
        else
            RunDraw(h.m_Mode, h.m_Vertices.data(), h.m_Vertices.size(), h.m_Stride, h.m_Count, !h.m_Indices.empty(),
                    h.m_Indices.data(), 0, h.m_MinIndex, h.m_Opaque);
        SwapDrawState(h.m_State);
        ReleaseDrawState(h.m_State);
    }
    m_HeldBackRan = true;
}

void GfxGlDevice::DropHeldBack() {
    for (GfxGlHeldBack& h : m_HeldBack) ReleaseDrawState(h.m_State);
    m_HeldBack.clear();
}

bool GfxGlDevice::AcquireForThread() {
    if (SDL_GL_MakeCurrent(m_Ctx->m_Window, m_Ctx->m_Context) != 0) return false;
    m_Ctx->m_Owner = std::this_thread::get_id();
    return true;
}

void GfxGlDevice::ReleaseFromThread() {
    RunHeldBack();
    SDL_GL_MakeCurrent(m_Ctx->m_Window, nullptr);
    // SDL frees its per-thread data only for threads it started itself.
    SDL_TLSCleanup();
}
