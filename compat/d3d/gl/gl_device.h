#pragma once
// The device over OpenGL 3.3 core. Rendering happens into framebuffer
// objects (the back buffer too); Present scales the back buffer into the
// window and swaps. Managed textures keep their level 0 in memory and upload
// it when they are next drawn with, so they can be locked from any thread.
// While presents are paced (see GfxFrameRepeat), clears and draws are held
// back until the present: a frame that repeats the one shown before is
// dropped without any GL work.

#include "compat/d3d/gfx_bindings.h"
#include "compat/d3d/gfx_pixels.h"
#include "compat/d3d/gl/gl_frame_repeat.h"
#include "compat/d3d/gl/gl_present_pacer.h"
#include "compat/d3d/gl/gl_programs.h"

#include <SDL2/SDL.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class GfxGlTexture;

// The context and window of one device, shared with the objects it made so
// that they know whether their GL names can still be deleted.
struct GfxGlContext {
    SDL_Window* m_Window = nullptr;
    SDL_GLContext m_Context = nullptr;
    bool m_Alive = false;
    // Raised whenever a texture or depth buffer is deleted: GL may hand its
    // name out again, so cached framebuffer attachments are stale.
    uint64_t m_Deletions = 0;
    GLint m_MaxTextureSize = 0;
    // The thread the context is current on; objects released on other
    // threads (loader threads) leave their GL names to it.
    std::thread::id m_Owner;
    enum NameKind { kTexture, kFramebuffer, kRenderbuffer, kBuffer, kNameKinds };
    std::mutex m_PendingMutex;
    std::vector<GLuint> m_Pending[kNameKinds];
    // Runs the device's held-back clears and draws (owner thread), so that
    // what follows sees their pixels; empty without a device.
    std::function<void()> m_RunHeldBack;
    // The back buffer whose pixels live in the window's own back buffer, or
    // null; and the window buffer that holds its picture now (GL_FRONT after
    // a swap of a double-buffered window).
    class GfxGlTexture* m_WindowTarget = nullptr;
    GLenum m_WindowReadBuffer = GL_BACK;

    bool OnOwnerThread() const { return std::this_thread::get_id() == m_Owner; }
    // Deletes a GL name of the kind now, or on the owner's next frame; nothing
    // once the context is gone.
    void Delete(NameKind kind, GLuint name);
    // Deletes a texture and its framebuffer.
    void DeleteTexture(GLuint texture, GLuint framebuffer);
    // Owner thread: deletes what other threads left behind and brings back
    // the textures other threads wait to lock.
    void DeletePending();

    // Another thread asks the owner to bring a texture's level 0 back into
    // memory; false when the owner did not take the request within the wait.
    bool RequestRestore(GfxGlTexture* texture);
    // Owner thread: serves the requests waiting.
    void ServeRestores();

    struct RestoreRequest {
        GfxGlTexture* m_Texture;
        bool m_Done;
    };
    std::mutex m_RestoreMutex;
    std::condition_variable m_Restored;
    std::vector<RestoreRequest*> m_Restores;
    std::atomic<bool> m_RestoresWaiting{false};
};

// Once uploaded, a texture's level 0 lives on the device only. A lock with
// kGfxLockDiscard then hands out a fresh piece of memory for its rectangle,
// uploaded at the next draw; any other lock brings level 0 back into memory
// first: read back at once on the context's thread, or by the context's
// thread on request when another thread locks.
class GfxGlTexture : public GfxMemoryTexture {
public:
    GfxGlTexture(std::shared_ptr<GfxGlContext> ctx, uint32_t width, uint32_t height, uint32_t levels,
                 uint32_t usage, GfxFormat format, GfxPool pool);
    // Level 0 made of these bytes (as GfxMemoryTexture takes them).
    GfxGlTexture(std::shared_ptr<GfxGlContext> ctx, uint32_t width, uint32_t height, uint32_t levels,
                 GfxFormat format, GfxPool pool, compat::PageVector<uint8_t>&& level0);
    ~GfxGlTexture() override;

    GfxResult LockRect(uint32_t level, GfxLockedRect* locked, const GfxRect* rect, uint32_t flags) override;
    GfxResult UnlockRect(uint32_t level) override;

    bool IsRenderTarget() const { return (m_Desc.m_Usage & kGfxUsageRenderTarget) != 0; }
    // The GL texture, created and brought up to date; context thread only.
    GLuint Id();
    // Level 0 is held in memory (before the first upload, or while locked).
    bool PixelsInMemory();
    // Context thread: reads level 0 back into memory when it is on the device only.
    void Restore();
    // The framebuffer with this texture as its colour (render targets).
    GLuint Framebuffer();
    // Changes whenever the content may have changed; never the same for two textures.
    uint64_t Stamp() const { return m_Stamp.load(std::memory_order_relaxed); }
    void Restamp();
    // Held-back draws that read this texture (owner thread). While any
    // does, a change goes to a new GL texture; they keep the old one, which
    // goes when the last lets go.
    void Hold(int change);
    // Every texel of the uploaded picture has alpha 1 (render targets: never known).
    bool Opaque() const { return m_Opaque; }
    // The device keeps only the picture's extent (from the top left, past
    // which every byte is zero, as the padding of images rounded up to
    // powers of two is), in a 2D texture of one level framed by one texel on
    // each side holding what a wrap of the full size reaches; draws sample it
    // through the fitted programs. Up to date after Id(); a change after the
    // upload brings the full size back for good.
    bool Fitted() const { return m_Fitted; }
    // The fitted texture's size, frame included (0 when not fitted).
    uint32_t FitWidth() const { return m_Fitted ? m_FitWidth : 0; }
    uint32_t FitHeight() const { return m_Fitted ? m_FitHeight : 0; }
    // From now on the device keeps the full size (context thread).
    void KeepFullSize();

protected:
    GfxResult FetchPixels(const GfxRect& rect) override;
    // The back buffer's pixels as the window holds them.
    GfxResult FetchWindowPixels(const GfxRect& rect);
    void OnChanged(const GfxRect& rect) override;
    void OnGenerateMips() override {
        std::lock_guard<std::recursive_mutex> lock(m_PixelsMutex);
        m_MipsDirty = true;
        Restamp();
    }

private:
    // A rectangle written while level 0 was on the device only.
    struct Piece {
        GfxRect m_Rect;
        uint32_t m_Flags = 0;
        // Short-lived (until the next draw): from the heap, reused frame after frame.
        std::vector<uint8_t> m_Bytes;
    };
    // Under m_PixelsMutex, on the context's thread.
    void UploadPieces();
    // A GL texture of this one's size, levels and format (level 0 from
    // level0 when given), bound.
    GLuint NewGlTexture(const uint8_t* level0);
    // A fitted texture of level0 when the texture may be fitted and that
    // saves a quarter of its texels or more; 0 otherwise.
    GLuint NewFittedTexture(const uint8_t* level0);
    // Back to the full size: level 0 into memory, the fitted texture let go.
    void Unfit();
    void ReadBack();
    void ReadBackFitted();
    // The rectangle of level 0 read from the device alone, rows top first
    // (owner thread; four-byte formats); false when it cannot be.
    bool ReadRectFromDevice(const GfxRect& r, std::vector<uint8_t>& bytes);

    std::shared_ptr<GfxGlContext> m_Ctx;
    GLuint m_Id = 0, m_Fbo = 0;
    bool m_Dirty = false, m_MipsDirty = false, m_Opaque = false;
    bool m_Fitted = false, m_NeverFit = false;
    // The fitted texture's size, frame included.
    uint32_t m_FitWidth = 0, m_FitHeight = 0;
    // After an upload from memory.
    void NoteOpacity();
    GfxRect m_DirtyRect;
    // Loader threads lock textures too: the memory side of level 0 (the
    // pixel store, the dirty rectangle, the pieces) is guarded by this.
    // Recursive: a render target's lock reads back through Framebuffer().
    std::recursive_mutex m_PixelsMutex;
    bool m_OnDeviceOnly = false;
    // Written under kGfxLockNoDirtyUpdate since the upload and not yet marked.
    bool m_QuietWrites = false;
    std::vector<Piece> m_Pieces;
    Piece m_OpenPiece;
    bool m_PieceLocked = false, m_Locking = false;
    // Threads waiting for level 0 to come back: it stays in memory meanwhile.
    int m_Waiters = 0;
    std::atomic<uint64_t> m_Stamp{0};
    std::atomic<int> m_HeldBy{0};
    std::atomic<bool> m_Rename{false};
    std::vector<GLuint> m_Retired;
};

// Whether every vertex's texture coordinates (two floats from byte 16 of
// each stride) lie between the centres of the outer texels of a texture of
// width x height: what is drawn with them samples no texel past its edges,
// whether the sampler wraps or clamps.
bool GfxGlCoordsInside(const uint8_t* vertices, size_t bytes, uint32_t stride, uint32_t width, uint32_t height);

class GfxGlDepthSurface : public GfxMemorySurface {
public:
    GfxGlDepthSurface(std::shared_ptr<GfxGlContext> ctx, uint32_t width, uint32_t height, GfxFormat format);
    ~GfxGlDepthSurface() override;
    GLuint Renderbuffer();

private:
    std::shared_ptr<GfxGlContext> m_Ctx;
    GLuint m_Id = 0;
};

template <class Interface>
class GfxGlBuffer : public GfxMemoryBuffer<Interface> {
public:
    GfxGlBuffer(std::shared_ptr<GfxGlContext> ctx, uint32_t bytes) : GfxMemoryBuffer<Interface>(bytes), m_Ctx(ctx) {}
    ~GfxGlBuffer() override { m_Ctx->Delete(GfxGlContext::kBuffer, m_Id); }
    // Binds the buffer to target with the bytes a draw reads, [begin, end), up to date.
    void Bind(GLenum target, size_t begin, size_t end);
    // The GL buffer; 0 until the buffer was first bound.
    GLuint Name() const { return m_Id; }

private:
    std::shared_ptr<GfxGlContext> m_Ctx;
    GLuint m_Id = 0;
    uint64_t m_UploadedVersion = ~0ull;
    size_t m_UploadedEnd = 0;
};

// Parameters of the built-in effect as the active pass left them.
struct GfxGlEffectConstants {
    GfxTexture* m_Texture = nullptr;
    GfxMatrix m_WorldViewProj3D, m_TextureTransform3D;
    float m_TexResX = 0, m_TexResY = 0, m_BlurStrength = 0, m_Saturation = 0;
};

// The states a clear or draw reads, apart from the objects bound.
struct GfxGlStates {
    uint32_t m_RenderStates[256] = {};
    uint32_t m_StageStates[2][33] = {};
    uint32_t m_SamplerStates[14] = {};
    GfxMatrix m_World, m_View, m_Projection;
    GfxViewport m_Viewport;
    float m_ClipPlanes[6][4] = {};
    GfxGlVertexStage m_Vs = kGlVsFixed;
    GfxGlPixelStage m_Ps = kGlPsFixed;
    GfxGlEffectConstants m_EffectConstants;
    // The scene light's mapping and ambient colour (its texture is stage 1's).
    float m_LightMap[4] = {};
    uint32_t m_LightAmbient = 0;
};

// What a clear or draw reads of the device's state. A held-back one keeps a
// reference on each object it names.
struct GfxGlDrawState : GfxGlStates {
    GfxTexture* m_Textures[2] = {};
    GfxSurface* m_RenderTarget = nullptr;
    GfxSurface* m_DepthStencil = nullptr;
    // The GL texture the draw samples, as it was when the draw was made
    // (whether fitted, and then its size with the frame).
    GLuint m_TextureName = 0;
    bool m_TextureFitted = false;
    uint32_t m_TextureFitSize[2] = {};
};

// A clear or draw held back until the present, with copies of its vertices
// and of the indices it reads (counted from 0).
struct GfxGlHeldBack {
    bool m_Clear = false;
    GfxGlDrawState m_State;
    // The draw writes alpha 1 everywhere (judged when it was made).
    bool m_Opaque = false;
    // The target's pixels a lit draw may reach, when known.
    bool m_HasFootprint = false;
    GfxRect m_Footprint;
    uint32_t m_ClearFlags = 0, m_ClearColor = 0;
    float m_ClearZ = 0;
    GLenum m_Mode = 0;
    uint32_t m_Stride = 0, m_Count = 0, m_MinIndex = 0;
    std::vector<uint8_t> m_Vertices;
    std::vector<uint16_t> m_Indices;
};

class GfxGlDevice : public GfxDevice, private GfxBindings, private GfxGlStates {
public:
    // A device drawing into window; null, with the reason, when GL is missing.
    static GfxGlDevice* Create(SDL_Window* window, GfxPresentParams* params, std::string* error);
    ~GfxGlDevice() override;

    GfxResult TestCooperativeLevel() override { return kGfxOk; }
    GfxResult Reset(GfxPresentParams* params) override;
    GfxResult GetDeviceCaps(GfxCaps* caps) override;
    GfxResult BeginScene() override;
    GfxResult EndScene() override;
    GfxResult Present(const GfxRect* source, const GfxRect* dest) override;
    GfxResult Clear(uint32_t flags, uint32_t color, float z) override;
    GfxResult SetRenderState(GfxRenderState state, uint32_t value) override;
    GfxResult SetTextureStageState(uint32_t stage, GfxStageState state, uint32_t value) override;
    GfxResult SetSamplerState(uint32_t sampler, GfxSamplerState state, uint32_t value) override;
    GfxResult SetTransform(GfxTransformKind kind, const GfxMatrix& m) override;
    GfxResult GetViewport(GfxViewport* vp) override;
    GfxResult SetViewport(const GfxViewport& vp) override;
    GfxResult SetClipPlane(uint32_t index, const float plane[4]) override;
    GfxResult SetTexture(uint32_t stage, GfxTexture* texture) override;
    GfxResult SetSceneLight(GfxTexture* light, const float map[4], uint32_t ambient) override;
    GfxResult GetRenderTarget(uint32_t index, GfxSurface** surface) override;
    GfxResult SetRenderTarget(uint32_t index, GfxSurface* surface) override;
    GfxResult GetDepthStencilSurface(GfxSurface** surface) override;
    GfxResult SetDepthStencilSurface(GfxSurface* surface) override;
    GfxResult CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, GfxFormat format,
                            GfxPool pool, GfxTexture** texture) override;
    GfxResult CreateTextureFromLevel0(uint32_t width, uint32_t height, uint32_t levels, GfxFormat format,
                                      GfxPool pool, compat::PageVector<uint8_t>& level0,
                                      GfxTexture** texture) override;
    GfxResult CreateDepthStencilSurface(uint32_t width, uint32_t height, GfxFormat format,
                                        GfxSurface** surface) override;
    GfxResult CreateOffscreenPlainSurface(uint32_t width, uint32_t height, GfxFormat format, GfxPool pool,
                                          GfxSurface** surface) override;
    GfxResult CreateVertexBuffer(uint32_t bytes, uint32_t usage, uint32_t fvf, GfxPool pool,
                                 GfxVertexBuffer** buffer) override;
    GfxResult CreateIndexBuffer(uint32_t bytes, uint32_t usage, GfxFormat format, GfxPool pool,
                                GfxIndexBuffer** buffer) override;
    GfxResult CreateEffect(GfxEffect** effect, std::string* errors) override;
    GfxResult SetStreamSource(uint32_t stream, GfxVertexBuffer* buffer, uint32_t offset, uint32_t stride) override;
    GfxResult SetIndices(GfxIndexBuffer* buffer) override;
    GfxResult SetFvf(uint32_t fvf) override;
    GfxResult ClearVertexShader() override;
    GfxResult ClearPixelShader() override;
    GfxResult DrawIndexedPrimitive(GfxPrimitive type, int32_t baseVertex, uint32_t minIndex, uint32_t numVertices,
                                   uint32_t startIndex, uint32_t primitives) override;
    GfxResult DrawPrimitive(GfxPrimitive type, uint32_t startVertex, uint32_t primitives) override;
    GfxResult DrawPrimitiveUp(GfxPrimitive type, uint32_t primitives, const void* vertices,
                              uint32_t stride) override;
    void FillWindowBlack(const GfxRect& rect) override;
    // Draws given to GL so far (for tests).
    uint64_t DrawsRun() const { return m_DrawsRun; }
    // Times drawing went to another framebuffer or attachment (for tests).
    uint64_t TargetChanges() const { return m_TargetChanges; }
    // Clears and draws are held back while frames may be left out.
    bool HoldingBack() const { return m_Repeat.IsOn(); }
    bool AcquireForThread() override;
    void ReleaseFromThread() override;

    // Called by the effect's passes.
    void SetEffectStages(GfxGlVertexStage vs, GfxGlPixelStage ps, const GfxGlEffectConstants& constants);
    GfxGlPrograms& Programs() { return m_Programs; }

private:
    explicit GfxGlDevice(std::shared_ptr<GfxGlContext> ctx);
    bool CreateBackBuffer();
    void SetDefaultStates();
    void ApplyPresentMode();
    // Binds the render target and depth surface for drawing; drawsToWindow
    // (may be null) tells whether it is the window's own framebuffer.
    bool BindTargets(uint32_t* width, uint32_t* height, bool* drawsToWindow = nullptr);
    // Counts a draw framebuffer with these attachments that differs from the last.
    void NoteTargets(GLuint framebuffer, GLuint colour, GLuint depth);
    // The back buffer's picture moves from the window into its texture, where
    // drawing goes from now on (a depth surface or a scaled present needs it).
    void LeaveWindow();
    // The program of the next draw, of these vertices (and the setup it was
    // made for), or null (logged) when there is none. A draw whose
    // coordinates keep its fitted texture's sampling inside the picture gets
    // the direct program (see SamplesFittedDirectly).
    GfxGlProgram* DrawProgram(GfxGlPixelSetup* setup, const uint8_t* vertices, size_t bytes, uint32_t stride);
    // Whether a draw of these vertices samples the fitted texture it samples
    // (see SampledTexture) through the fixed stages with coordinates inside
    // its picture, so that it needs no wrap or clamp of its own.
    bool SamplesFittedDirectly(GfxGlTexture& fitted, const uint8_t* vertices, size_t bytes, uint32_t stride);
    // opaque: the draw writes alpha 1 everywhere, so blending by its alpha is left out.
    void PrepareDraw(GfxGlProgram& p, bool opaque);
    bool WritesOpaque(const GfxGlPixelSetup& setup, const uint8_t* vertices, size_t bytes, uint32_t stride);
    // The device's draw state and a held-back one trade places.
    void SwapDrawState(GfxGlDrawState& s);
    // A copy of the device's draw state with references, and their release.
    void CopyDrawState(GfxGlDrawState& s);
    static void ReleaseDrawState(GfxGlDrawState& s);
    void HoldBack(GfxGlHeldBack&& h);
    // Runs what was held back, or lets it go.
    void RunHeldBack();
    // The order held-back work runs in: as given, but for work moved ahead
    // to join earlier work into its target where that changes no picture.
    std::vector<size_t> HeldBackOrder(const std::vector<GfxGlHeldBack>& held) const;
    void DropHeldBack();
    void RunClear(uint32_t flags, uint32_t color, float z);
    // The held-back draw with every vertex at one place.
    void RunUnseenDraw(GfxGlHeldBack& h);
    // A draw of count vertices, run now or held back.
    void Draw(GLenum mode, const uint8_t* vertices, uint32_t count, uint32_t stride);
    // Vertices, and indices counted from 0 (or the bound index buffer's from
    // startIndex when indices is null and indexed).
    // opaque: -1 to judge now.
    void RunDraw(GLenum mode, const void* vertices, size_t bytes, uint32_t stride, uint32_t count, bool indexed,
                 const uint16_t* indices, uint32_t startIndex, uint32_t minIndex, int opaque = -1);
    // What a draw of these vertices (and indices) depends on, for m_Repeat,
    // and which pixels of the back buffer it reads or replaces; corners: the
    // draw's triangles as vertex indices, six for each pair.
    void NoteDraw(const GfxGlPixelSetup& setup, const void* vertices, size_t bytes, uint32_t stride,
                  const std::vector<uint32_t>& corners, const void* indices = nullptr, size_t indexBytes = 0);
    // A vertex's position in back-buffer pixels, false where it is not in front.
    bool ToPixels(const uint8_t* vertex, const GfxMatrix& worldViewProj, float* px, float* py) const;
    // The pixels a draw of these vertices may reach (false: unknown).
    bool Footprint(const uint8_t* vertices, size_t bytes, uint32_t stride, GfxRect* area) const;
    // The pixels the four clip planes of a 2D clip rectangle leave to draws
    // of the fixed stages, when enabled.
    bool ClipPlanesArea(GfxRect* area) const;
    // Whether a draw gives every pixel it reaches a new value, whatever it
    // held: opaque, with no test that could keep the old one.
    bool OpaqueDraw(const GfxGlPixelSetup& setup, const uint8_t* vertices, size_t bytes, uint32_t stride);
    // The blend keeps the source where its alpha is 1 (source alpha or one,
    // over inverse source alpha, added).
    bool BlendsBySourceAlpha() const;
    // The draw is multiplied by the scene light: one is set and the blend
    // is linear in the destination without multiplying it by the source
    // colour, or picks the minimum or the maximum.
    bool LitDraw() const;
    // Binds the scene light and gives the program its mapping for a target
    // of height rows (toWindow: stored bottom row first).
    void ApplyLight(GfxGlProgram& p, uint32_t height, bool toWindow);
    // Whether two triangles (six corners) form an axis-aligned rectangle
    // drawn whole; area: the pixels it reaches for sure.
    bool RectangleOf(const uint8_t* vertices, size_t bytes, uint32_t stride, const uint32_t corners[6],
                     GfxRect* area) const;
    // The triangles of a list or a fan of two, as vertex indices.
    static std::vector<uint32_t> Corners(GfxPrimitive type, uint32_t count);
    // Draws into the back buffer are followed pixel by pixel (frames may be left out).
    bool TracksPixels() const { return m_Repeat.IsOn() && m_RenderTarget == m_BackBuffer; }
    void MixTexture(GfxTexture* texture);
    static int OnWindowEvent(void* device, SDL_Event* event);
    // Copies vertices into the streaming buffer and points the attributes at them.
    void StreamVertices(const void* data, size_t bytes, uint32_t stride);
    const uint8_t* StreamBytes(size_t first, size_t bytes) const;
    void ApplyBlendDepthCull(bool toWindow, bool opaque);
    void ApplyTexture(GfxGlProgram& p);
    // The texture the next draw samples, brought up to date, and whether it
    // is fitted (as it was when a held-back draw was made).
    GfxGlTexture* SampledTexture(bool* fitted);

    std::shared_ptr<GfxGlContext> m_Ctx;
    GfxPresentParams m_Params;
    std::vector<GfxGlHeldBack> m_HeldBack;
    // The GL texture a held-back draw samples while it runs (0: the bound
    // texture's current one), as GfxGlDrawState keeps it.
    GLuint m_TextureName = 0;
    bool m_TextureFitted = false;
    uint32_t m_TextureFitSize[2] = {};
    // The back buffer is drawn straight into the window (no depth surface, the
    // window's size): a present only swaps.
    bool m_WindowBacked = false;
    bool m_WindowHasFront = false;
    // Part of this frame was run already (something read its pixels).
    bool m_HeldBackRan = false;
    // Something held back draws into a render target other than the back
    // buffer: it runs even when the frame is left out, as later frames may
    // build on that target.
    bool m_HeldBackOffscreen = false;
    uint64_t m_DrawsRun = 0;
    uint64_t m_TargetChanges = 0;
    std::array<GLuint, 3> m_BoundTargets{~0u, ~0u, ~0u};
    // The indices of a held-back draw while it runs.
    GLuint m_HeldIndices = 0;
    bool m_InScene = false;

    GfxGlPrograms m_Programs;
    GLuint m_DrawFbo = 0, m_Vao = 0, m_Sampler = 0, m_EffectSampler = 0, m_EffectSamplerOneLevel = 0;
    // Samples fitted textures: clamped to their frame, the filters of the
    // sampler states.
    GLuint m_FitSampler = 0;
    // The scene light's: linear and clamped at its edges.
    GLuint m_LightSampler = 0;
    GLint m_FitSamplerFilter = -1;
    // Every draw's vertices are copied into this ring, one after the other.
    GLuint m_Ring = 0;
    size_t m_RingSize = size_t(512) << 10, m_RingOffset = 0;
    // What the draw framebuffer has attached, valid while no name was deleted.
    GLuint m_AttachedColor = 0, m_AttachedDepth = 0;
    uint64_t m_AttachedAt = ~0ull;
    // The parameters last given to the fixed-function sampler.
    GLint m_SamplerParams[4] = {-1, -1, -1, -1};
    GfxPresentPacer m_Pacer;
    GfxFrameRepeat m_Repeat;
    // The depth surfaces cleared since the last present.
    std::vector<GfxSurface*> m_ClearedDepths;
    // The window was exposed or changed: the next frame is presented.
    std::atomic<bool> m_WindowChanged{true};
};

class GfxGlSystem : public GfxSystem {
public:
    uint32_t GetAdapterModeCount(GfxFormat format) override;
    GfxResult EnumAdapterModes(GfxFormat format, uint32_t index, GfxDisplayModeDesc* mode) override;
    GfxResult GetAdapterDisplayMode(GfxDisplayModeDesc* mode) override;
    GfxResult GetDeviceCaps(GfxCaps* caps) override;
    GfxResult GetAdapterIdentifier(GfxAdapterIdentifier* id) override;
    GfxResult CreateDevice(SDL_Window* window, uint32_t flags, GfxPresentParams* params,
                           GfxDevice** device) override;
    int32_t GetDesktopRefreshRate() override;
    void GetScreenSize(int32_t* width, int32_t* height) override;

private:
    void ReadModes();

    std::vector<GfxDisplayModeDesc> m_Modes;
    bool m_ModesRead = false;
    GfxAdapterIdentifier m_Identifier;
};
