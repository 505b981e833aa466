// The GL device's textures, surfaces and buffers: their GL names, uploads,
// fitting, read-backs and restores.
#include "compat/d3d/gl/gl_convert.h"
#include "compat/d3d/gl/gl_device.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <string_view>

using namespace gfx_gl;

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

// Gives the texture a number no other texture has had in this process, so a changed stamp means
// changed contents. Where held-back draws still use a texture that is no render target, it also
// arms m_Rename, which makes the next Id() put the change into a new GL name.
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

// May be called from any thread. GL calls belong to the thread that owns the context, so other
// threads queue the name here and DeletePending deletes it later. Name 0 means nothing was made,
// and once m_Alive is false the call does nothing.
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
    // The request lives on this thread's stack and the owner gets a pointer to it. The function
    // must therefore not return while the owner may still write m_Done.
    RestoreRequest request{texture, false};
    std::unique_lock<std::mutex> lock(m_RestoreMutex);
    m_Restores.push_back(&request);
    m_RestoresWaiting = true;
    // The owner may wait for a lock this thread holds: the wait is bounded
    // while the request is not taken.
    if (m_Restored.wait_for(lock, std::chrono::seconds(5), [&] { return request.m_Done; })) return true;
    // Still in the list means the owner has not taken it. It is erased under the same mutex the
    // owner takes the list with, so no pointer to it is left behind.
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
    // The flag spares the mutex when nobody waits. It is cleared before the list is taken: a
    // request added after that sets it again, and at worst the next call finds an empty list.
    if (!m_RestoresWaiting.exchange(false)) return;
    std::vector<RestoreRequest*> taken;
    {
        std::lock_guard<std::mutex> lock(m_RestoreMutex);
        taken.swap(m_Restores);
    }
    // Runs without m_RestoreMutex, as Restore takes the texture's own lock and reads from GL.
    // Other threads can add requests meanwhile.
    for (RestoreRequest* r : taken) r->m_Texture->Restore();
    {
        std::lock_guard<std::mutex> lock(m_RestoreMutex);
        // Set under the mutex so that a waiting thread cannot miss it between its test and its
        // sleep. Once the lock is released that thread may return and its request is gone, so
        // nothing touches r after this block.
        for (RestoreRequest* r : taken) r->m_Done = true;
    }
    m_Restored.notify_all();
}

// For the owner's thread: it serves waiting read-backs, then deletes the names other threads
// queued. The lists are swapped out under the mutex, so no thread has to wait for the GL calls.
// m_Deletions rises once for a batch, not once for a name; it tells that names may be reused, not
// how many went.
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

// Counts the held-back draws that use this texture. fetch_add returns the old count, so a count of
// 1 with a change of -1 gives 0 here, and the retired names, which those draws could still refer
// to, are deleted. While the sum stays above 0 they are kept.
void GfxGlTexture::Hold(int change) {
    if (m_HeldBy.fetch_add(change, std::memory_order_relaxed) + change > 0) return;
    for (GLuint name : m_Retired) m_Ctx->Delete(GfxGlContext::kTexture, name);
    m_Retired.clear();
}

// Returns the GL name with all changes applied, and needs the context current. The order matters:
// a changed fitted texture goes back to full size, a changed held one gets a new name, level 0 is
// made or updated, the pieces go on top, the mipmaps are built from the result, and last the copy
// in memory is dropped.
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
        // Otherwise memory still holds level 0, and with m_Id at 0 the creation below uploads it
        // whole.
        if (m_OnDeviceOnly) {
            m_Id = NewGlTexture(nullptr);
            GLuint read = 0;
            gl.GenFramebuffers(1, &read);
            gl.BindFramebuffer(GL_READ_FRAMEBUFFER, read);
            gl.FramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, old, 0);
            gl.ReadBuffer(GL_COLOR_ATTACHMENT0);
            // Copies into the bound texture, which is the new one: NewGlTexture leaves it bound.
            gl.CopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, GLsizei(m_Desc.m_Width), GLsizei(m_Desc.m_Height));
            gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
            gl.DeleteFramebuffers(1, &read);
        }
        // The new name's smaller levels have storage but no picture yet.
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
        // A result of 0 means the picture is not worth fitting or must not be fitted, and the
        // full-size texture is made instead.
        m_Id = NewFittedTexture(level0);
        if (!m_Id) m_Id = NewGlTexture(level0);
        m_Dirty = false;
        // The whole of memory went up, so writes that were never marked are on the device too.
        m_QuietWrites = false;
        // Must come before the bytes are dropped further down, as it scans them.
        NoteOpacity();
    } else if (m_Dirty) {
        gl.BindTexture(GL_TEXTURE_2D, m_Id);
        const GfxRect& r = m_DirtyRect;
        uint32_t bpp = GfxBytesPerPixel(m_Desc.m_Format);
        // Makes GL step a full texture row between the rows of a smaller rectangle, which relies
        // on rows without padding. With 4 bytes a texel, a width of 256 and a rectangle at left
        // 10, top 2, the data starts at 2 * 1024 + 40 = 2088.
        gl.PixelStorei(GL_UNPACK_ROW_LENGTH, GLint(m_Desc.m_Width));
        gl.TexSubImage2D(GL_TEXTURE_2D, 0, r.m_Left, r.m_Top, r.m_Right - r.m_Left, r.m_Bottom - r.m_Top, f.m_Format,
                         f.m_Type,
                         m_Pixels.m_Bytes.data() + size_t(r.m_Top) * m_Pixels.m_Pitch + size_t(r.m_Left) * bpp);
        gl.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        m_Dirty = false;
        // Only an upload of the full area is sure to include the unmarked writes. A smaller
        // rectangle may have missed them, so the flag stays and memory is kept.
        if (r.m_Left == 0 && r.m_Top == 0 && uint32_t(r.m_Right) == m_Desc.m_Width &&
            uint32_t(r.m_Bottom) == m_Desc.m_Height)
            m_QuietWrites = false;
        NoteOpacity();
    }
    // After level 0, which the pieces overwrite in part, and before the mipmaps, which must show
    // them.
    UploadPieces();
    if (m_MipsDirty && !m_Fitted) {
        gl.BindTexture(GL_TEXTURE_2D, m_Id);
        gl.GenerateMipmap(GL_TEXTURE_2D);
        m_MipsDirty = false;
    }
    // The device holds level 0 now: memory keeps no second copy, unless a
    // lock is open, another thread waits for it or it holds writes that
    // were never marked for upload.
    if (!IsRenderTarget() && !m_OnDeviceOnly && !m_Pixels.m_Locked && !m_Locking && !m_QuietWrites && m_Waiters == 0) {
        // Swapping with an empty container gives the memory back; clear() could keep the capacity.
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
    // Sizes halve at each level and stop at 1: level 7 of a 256x64 texture is 2x1. Only level 0
    // gets a picture, the others just storage. A null level0 leaves that level undefined as well.
    for (uint32_t l = 0; l < m_Levels; ++l)
        gl.TexImage2D(GL_TEXTURE_2D, GLint(l), f.m_Internal, GLsizei(std::max(1u, m_Desc.m_Width >> l)),
                      GLsizei(std::max(1u, m_Desc.m_Height >> l)), 0, f.m_Format, f.m_Type, l == 0 ? level0 : nullptr);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    // GL's default maximum is far higher than the levels made here, and a chain that ends early
    // would make the texture incomplete for mipmap filtering.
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
    // Takes whole words from the end, then single bytes. With n = 20 and the last non-zero byte at
    // index 9, bytes 12 to 19 go as one word, the next word stops the loop at n = 12, and the byte
    // loop ends at 10. memcpy allows any alignment.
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

// Makes a smaller texture that holds just the used top left part of the picture with a frame one
// texel wide around it. Returns 0, having changed nothing, where the full size should be kept. On
// success m_FitWidth and m_FitHeight include the frame, so the picture itself is 2 less each way.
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
    // Each row is searched only past the width found so far. If one row ends at byte 40 and a
    // later one at byte 100, the second search starts at 40, finds 60 and gives 100. A full width
    // ends the loop early.
    for (uint32_t y = 0; y < fh && usedBytes < rowBytes; ++y) {
        const uint8_t* row = level0 + size_t(y) * pitch;
        if (const size_t end = NonZeroEnd(row + usedBytes, rowBytes - usedBytes)) usedBytes += end;
    }
    // Rounds up to whole texels: 41 bytes at 4 a texel make 11. An all-zero picture still keeps
    // one texel, as a texture cannot be empty.
    const uint32_t fw = std::max<uint32_t>(1, uint32_t((usedBytes + bpp - 1) / bpp));
    fh = std::max<uint32_t>(1, fh);
    // Fits only where the framed size takes at most three quarters of the full one. For 256x256
    // the limit is 196608: a used part of 100x60 gives 102 * 62 * 4 = 25296 and fits, one of
    // 220x230 gives 222 * 232 * 4 = 206016 and does not.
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
    // Source rows are still w texels apart, though just fw of each are read.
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
                // Frame position x stands for column x - 1 of the full picture, wrapped; adding w
                // first keeps the unsigned sum from going below zero. With w = 256 and fw = 100, x
                // = 0 gives column 255 and x = 101 gives column 100, the first past the used part.
                const uint8_t* t = level0 + size_t((y + r + h - 1) % h) * pitch + size_t((x + c + w - 1) % w) * bpp;
                strip.insert(strip.end(), t, t + bpp);
            }
        gl.TexSubImage2D(GL_TEXTURE_2D, 0, GLint(x), GLint(y), GLsizei(cols), GLsizei(rows), f.m_Format, f.m_Type,
                         strip.data());
    };
    // The top and bottom strips include the corners, so the side strips cover just the fh rows
    // between them.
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

// Uploads nothing itself: the fitted texture is read back and its name dropped, and the next Id()
// makes the full-size one. It reads from GL, so the context must be current.
void GfxGlTexture::KeepFullSize() {
    std::lock_guard<std::recursive_mutex> lock(m_PixelsMutex);
    if (m_Fitted) Unfit();
}

// The caller holds m_PixelsMutex. The read-back comes first, as it needs the old name. m_NeverFit
// then stops the next Id() from fitting the picture again.
void GfxGlTexture::Unfit() {
    ReadBack();
    // Held-back draws still refer to the name, so it is deleted when Hold reaches 0.
    if (m_HeldBy.load(std::memory_order_relaxed) > 0)
        m_Retired.push_back(m_Id);
    else
        m_Ctx->Delete(GfxGlContext::kTexture, m_Id);
    m_Id = 0;
    m_Fitted = false;
    m_NeverFit = true;
    // The next Id() makes a new name anyway, so no change of name is due.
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
    // Undoes the frame: picture row y is framed row y + 1, starting one texel in. With m_FitWidth
    // = 102 and 4 bytes a texel a framed row is 408 bytes, of which 400 are copied from offset 4.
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
        // Being dirty while fitted makes the next Id() call Unfit, and the pieces reach GL with
        // the full-size upload.
        m_Dirty = true;
    }
    m_OnDeviceOnly = false;
}

// Reads one rectangle into tightly packed rows and leaves level 0 on the device. False means the
// caller must bring back the whole level instead, as for other formats or when pieces still wait
// for their upload.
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
        // Cuts the read to the part the device holds. With a used part of 100x60, a rectangle of
        // columns 90 to 120 and rows 50 to 70 reads 10x10 texels from (91, 51); the rest of the
        // 30x20 result stays zero.
        x1 = std::min(x1, int32_t(m_FitWidth) - 2);
        y1 = std::min(y1, int32_t(m_FitHeight) - 2);
        shift = 1;
    }
    // Nothing of the rectangle is on the device, and the zeros are already the right answer.
    if (x1 <= x0 || y1 <= y0) return true;
    GLuint fbo = 0;
    gl.GenFramebuffers(1, &fbo);
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    gl.FramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_Id, 0);
    bool ok = gl.CheckFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (ok) {
        gl.ReadBuffer(GL_COLOR_ATTACHMENT0);
        gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
        // The result's rows keep the width asked for, even where the read was cut narrower.
        gl.PixelStorei(GL_PACK_ROW_LENGTH, GLint(w));
        gl.ReadPixels(x0 + shift, y0 + shift, x1 - x0, y1 - y0, GL_BGRA, GL_UNSIGNED_BYTE,
                      bytes.data() + (size_t(y0 - r.m_Top) * size_t(w) + size_t(x0 - r.m_Left)) * 4);
        gl.PixelStorei(GL_PACK_ROW_LENGTH, 0);
        ok = gl.GetError() == GL_NO_ERROR;
    }
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    gl.DeleteFramebuffers(1, &fbo);
    // Clears remaining error flags, so a later check does not take them for its own.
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
    // In the order they were written, so where pieces overlap the latest one wins.
    for (const Piece& p : m_Pieces) {
        gl.TexSubImage2D(GL_TEXTURE_2D, 0, p.m_Rect.m_Left, p.m_Rect.m_Top, p.m_Rect.m_Right - p.m_Rect.m_Left,
                         p.m_Rect.m_Bottom - p.m_Rect.m_Top, f.m_Format, f.m_Type, p.m_Bytes.data());
        // Opaque stays opaque while every piece is; what was not, stays not.
        if (m_Opaque && m_Desc.m_Format == kGfxFmtA8R8G8B8)
            for (size_t i = 3; i < p.m_Bytes.size() && m_Opaque; i += 4) m_Opaque = p.m_Bytes[i] == 255;
    }
    std::vector<Piece>().swap(m_Pieces);
}

// Brings level 0 into memory; the caller holds m_PixelsMutex and the context is current. It does
// nothing once the context is gone, so LockRect tests m_OnDeviceOnly again after a restore.
void GfxGlTexture::ReadBack() {
    if (!m_OnDeviceOnly || !m_Ctx->m_Alive) return;
    if (m_Fitted) {
        ReadBackFitted();
        return;
    }
    // Pieces are newer than the texture, so they go up before it is read.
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

// Called by ServeRestores on the owner's thread for a LockRect waiting on another one.
void GfxGlTexture::Restore() {
    std::lock_guard<std::recursive_mutex> lock(m_PixelsMutex);
    ReadBack();
}

bool GfxGlTexture::PixelsInMemory() {
    std::lock_guard<std::recursive_mutex> lock(m_PixelsMutex);
    return !m_OnDeviceOnly;
}

// Memory may hold no copy of level 0, so there are several ways. A discarding lock gets a zeroed
// piece of its own, and a read-only lock on the owner's thread gets a piece read from the device.
// Other locks first bring all of level 0 back, through the owner if need be, and then use the base
// class. One lock can be open at a time, and only on level 0.
GfxResult GfxGlTexture::LockRect(uint32_t level, GfxLockedRect* locked, const GfxRect* rect, uint32_t flags) {
    const GfxRect r = rect ? *rect : GfxRect{0, 0, int32_t(m_Desc.m_Width), int32_t(m_Desc.m_Height)};
    std::unique_lock<std::recursive_mutex> lock(m_PixelsMutex);
    if (level != 0 || !locked || m_Pixels.m_Locked || m_PieceLocked ||
        !GfxRectValid(r, m_Desc.m_Width, m_Desc.m_Height))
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
            // Stops Id() from dropping the restored bytes again before this thread has its lock
            // back.
            ++m_Waiters;
            // Restore takes this same mutex on the owner's thread, so waiting with it held would
            // block both.
            lock.unlock();
            const bool served = m_Ctx->RequestRestore(this);
            lock.lock();
            --m_Waiters;
            // The mutex was open during the wait, so another thread may have locked the texture,
            // and the state is tested anew.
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
        // A written piece waits in m_Pieces for the next Id(); a read-only one is thrown away.
        if (!(m_OpenPiece.m_Flags & kGfxLockReadOnly)) {
            m_Pieces.push_back(std::move(m_OpenPiece));
            Restamp();
        }
        m_OpenPiece = Piece{};
        return kGfxOk;
    }
    // Read before the base class closes the lock these flags belong to.
    const bool quiet = m_Pixels.m_Locked && (m_Pixels.m_LockFlags & kGfxLockNoDirtyUpdate) &&
                       !(m_Pixels.m_LockFlags & kGfxLockReadOnly);
    GfxResult result = GfxMemoryTexture::UnlockRect(level);
    // The GL texture lacks these bytes and no dirty rectangle tells of them, so memory must be
    // kept. Without a GL name yet there is no need: the first upload takes everything.
    if (GfxSucceeded(result) && quiet && m_Id) m_QuietWrites = true;
    return result;
}

void GfxGlTexture::NoteOpacity() {
    // Without an alpha channel it samples an alpha of one, whatever was
    // drawn into it.
    if (m_Desc.m_Format == kGfxFmtX8R8G8B8)
        m_Opaque = true;
    else if (IsRenderTarget() || m_Pixels.m_Bytes.empty())
        m_Opaque = false;
    else if (m_Desc.m_Format != kGfxFmtA8R8G8B8)
        m_Opaque = false;
    else {
        const auto& b = m_Pixels.m_Bytes;
        bool all = true;
        // Steps over the fourth byte of each texel, its alpha, and stops at the first that is not
        // 255.
        for (size_t i = 3; i < b.size() && all; i += 4) all = b[i] == 255;
        m_Opaque = all;
    }
}

GLuint GfxGlTexture::Framebuffer() {
    GLuint id = Id();
    // Attached once and kept. Restamp does not arm a change of name for render targets, so for
    // them the attachment stays valid.
    if (!m_Fbo) {
        gl.GenFramebuffers(1, &m_Fbo);
        gl.BindFramebuffer(GL_READ_FRAMEBUFFER, m_Fbo);
        gl.FramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, id, 0);
    }
    return m_Fbo;
}

// Copies a rectangle of a render target into its place in m_Pixels, whose bytes must exist
// already. For other textures there is nothing to fetch and the call succeeds.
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
    // Turns the top-down rectangle into GL's bottom-up rows. In a window 600 high, rows 100 to 150
    // are read from 600 - 150 = 450. The first row read is then row 149, which is why the copy
    // below runs through them backwards.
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
    // Keeps one rectangle around all changes since the last upload: (0,0,10,10) and (50,50,60,60)
    // give (0,0,60,60). The texels between go up too, which changes nothing, as memory holds their
    // current values.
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
    // Made at first use, when the context must be current; the constructor makes no GL call.
    if (!m_Id) {
        gl.GenRenderbuffers(1, &m_Id);
        gl.BindRenderbuffer(GL_RENDERBUFFER, m_Id);
        // The storage has 16 bits of depth whatever format m_Desc names.
        gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, GLsizei(m_Desc.m_Width),
                               GLsizei(m_Desc.m_Height));
    }
    return m_Id;
}

template <class Interface>
void GfxGlBuffer<Interface>::Bind(GLenum target, size_t, size_t end) {
    const auto& bytes = this->m_Bytes;
    // A draw's end may lie past the buffer, and BufferData must not read beyond its bytes.
    end = std::min(end, bytes.size());
    if (!m_Id) gl.GenBuffers(1, &m_Id);
    gl.BindBuffer(target, m_Id);
    // A new store of just the bytes up to the end of the draw: the driver
    // never waits for a draw that still reads the old one.
    if (m_UploadedVersion != this->m_Version || end > m_UploadedEnd) {
        // Goes up from byte 0 each time. With the contents unchanged, a draw ending at 400 uploads
        // 400 bytes, one ending at 300 reuses them, and one ending at 900 uploads all 900.
        gl.BufferData(target, GLsizeiptr(end), bytes.data(), GL_STREAM_DRAW);
        m_UploadedVersion = this->m_Version;
        m_UploadedEnd = end;
    }
}

// The template's body is in this source file, so the two kinds in use are instantiated here for
// other files to link with.
template class GfxGlBuffer<GfxVertexBuffer>;
template class GfxGlBuffer<GfxIndexBuffer>;
