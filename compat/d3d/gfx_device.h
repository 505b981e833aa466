#pragma once
// The graphics device layer: a Direct3D-9-shaped device with its textures,
// surfaces, buffers and built-in effect, behind which sit an OpenGL 3.3
// implementation and a recording one for tests. Objects are reference counted
// and start with one reference held by whoever created or fetched them.

#include "compat/d3d/gfx_math.h"
#include "compat/d3d/gfx_types.h"
#include "compat/log_handler.h"
#include "compat/page_memory.h"

#include <atomic>

struct SDL_Window;

class GfxObject {
public:
    GfxObject(const GfxObject&) = delete;
    GfxObject& operator=(const GfxObject&) = delete;

    uint32_t AddRef() { return ++m_Refs; }
    // Deletes the object when the last reference goes; returns the count left.
    uint32_t Release();

protected:
    GfxObject() = default;
    virtual ~GfxObject() = default;

private:
    std::atomic<uint32_t> m_Refs{1};
};

class GfxSurface : public GfxObject {
public:
    virtual GfxResult GetDesc(GfxSurfaceDesc* desc) = 0;
    // rect null = the whole surface.
    virtual GfxResult LockRect(GfxLockedRect* locked, const GfxRect* rect, uint32_t flags) = 0;
    virtual GfxResult UnlockRect() = 0;
};

class GfxTexture : public GfxObject {
public:
    virtual uint32_t GetLevelCount() = 0;
    virtual GfxResult GetLevelDesc(uint32_t level, GfxSurfaceDesc* desc) = 0;
    virtual GfxResult GetSurfaceLevel(uint32_t level, GfxSurface** surface) = 0;
    virtual GfxResult LockRect(uint32_t level, GfxLockedRect* locked, const GfxRect* rect, uint32_t flags) = 0;
    virtual GfxResult UnlockRect(uint32_t level) = 0;
    // Marks a rectangle of level 0 (null = all) for upload.
    virtual GfxResult AddDirtyRect(const GfxRect* rect) = 0;
    // Rebuilds the lower levels from level 0.
    virtual GfxResult GenerateMips() = 0;
};

class GfxVertexBuffer : public GfxObject {
public:
    // size 0 = to the end of the buffer.
    virtual GfxResult Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags) = 0;
    virtual GfxResult Unlock() = 0;
};

class GfxIndexBuffer : public GfxObject {
public:
    virtual GfxResult Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags) = 0;
    virtual GfxResult Unlock() = 0;
};

// The built-in effect. Parameters: Tex01 (texture), MatViewProj,
// matWorldViewProj3D, matTextureTransform3D (matrices), TexResX, TexResY,
// BlurStrength, Saturation (floats). Techniques: Simple, SimpleNoTex,
// Simple3D, Shader3D, Shader3DNoTex, Blur, BlurX, BlurY, BlurLuminance,
// BlurYLuminance, Saturation; one pass each.
class GfxEffect : public GfxObject {
public:
    virtual GfxResult SetTechnique(const char* name) = 0;
    virtual GfxResult SetTexture(const char* param, GfxTexture* texture) = 0;
    virtual GfxResult SetMatrix(const char* param, const GfxMatrix& m) = 0;
    virtual GfxResult SetFloat(const char* param, float value) = 0;
    virtual GfxResult Begin(uint32_t* passes, uint32_t flags) = 0;
    virtual GfxResult BeginPass(uint32_t pass) = 0;
    virtual GfxResult EndPass() = 0;
    virtual GfxResult End() = 0;
};

class GfxDevice : public GfxObject {
public:
    virtual GfxResult TestCooperativeLevel() = 0;
    virtual GfxResult Reset(GfxPresentParams* params) = 0;
    virtual GfxResult GetDeviceCaps(GfxCaps* caps) = 0;

    virtual GfxResult BeginScene() = 0;
    virtual GfxResult EndScene() = 0;
    // Null rectangles: the whole back buffer into the whole window.
    virtual GfxResult Present(const GfxRect* source, const GfxRect* dest) = 0;
    // Clears the viewport of the current render target.
    virtual GfxResult Clear(uint32_t flags, uint32_t color, float z) = 0;

    virtual GfxResult SetRenderState(GfxRenderState state, uint32_t value) = 0;
    virtual GfxResult SetTextureStageState(uint32_t stage, GfxStageState state, uint32_t value) = 0;
    virtual GfxResult SetSamplerState(uint32_t sampler, GfxSamplerState state, uint32_t value) = 0;
    virtual GfxResult SetTransform(GfxTransformKind kind, const GfxMatrix& m) = 0;
    virtual GfxResult GetViewport(GfxViewport* vp) = 0;
    virtual GfxResult SetViewport(const GfxViewport& vp) = 0;
    virtual GfxResult SetClipPlane(uint32_t index, const float plane[4]) = 0;
    virtual GfxResult SetTexture(uint32_t stage, GfxTexture* texture) = 0;
    // The light of the scene: while a texture is set (it takes stage 1's
    // slot), each draw's colour, not its alpha, is multiplied by the
    // texture's colour at the draw's pixel plus the ambient colour, clamped
    // to 1 - unless a factor of its blend reads a colour (a multiply: what
    // it multiplies is lit already). A pixel whose centre is at (x, y) in
    // the viewport (whole numbers, rows top first) samples
    // u = x * map[0] + map[1], v = y * map[2] + map[3]. Null: unlit.
    virtual GfxResult SetSceneLight(GfxTexture* light, const float map[4], uint32_t ambient) = 0;

    virtual GfxResult GetRenderTarget(uint32_t index, GfxSurface** surface) = 0;
    virtual GfxResult SetRenderTarget(uint32_t index, GfxSurface* surface) = 0;
    // Fails with kGfxErrNotAvailable when no depth surface is set.
    virtual GfxResult GetDepthStencilSurface(GfxSurface** surface) = 0;
    virtual GfxResult SetDepthStencilSurface(GfxSurface* surface) = 0;

    virtual GfxResult CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                    GfxFormat format, GfxPool pool, GfxTexture** texture) = 0;
    // A texture (not a render target) whose level 0 is made of the bytes
    // given: width x height texels of the format, rows top first without
    // padding. A device that keeps level 0 in memory takes them over (they
    // are left empty); this one copies them in through a lock.
    virtual GfxResult CreateTextureFromLevel0(uint32_t width, uint32_t height, uint32_t levels, GfxFormat format,
                                              GfxPool pool, compat::PageVector<uint8_t>& level0,
                                              GfxTexture** texture);
    virtual GfxResult CreateDepthStencilSurface(uint32_t width, uint32_t height, GfxFormat format,
                                                GfxSurface** surface) = 0;
    virtual GfxResult CreateOffscreenPlainSurface(uint32_t width, uint32_t height, GfxFormat format,
                                                  GfxPool pool, GfxSurface** surface) = 0;
    virtual GfxResult CreateVertexBuffer(uint32_t bytes, uint32_t usage, uint32_t fvf, GfxPool pool,
                                         GfxVertexBuffer** buffer) = 0;
    virtual GfxResult CreateIndexBuffer(uint32_t bytes, uint32_t usage, GfxFormat format, GfxPool pool,
                                        GfxIndexBuffer** buffer) = 0;
    // The built-in effect; errors receives the compiler's messages on failure.
    virtual GfxResult CreateEffect(GfxEffect** effect, std::string* errors) = 0;

    virtual GfxResult SetStreamSource(uint32_t stream, GfxVertexBuffer* buffer, uint32_t offset, uint32_t stride) = 0;
    virtual GfxResult SetIndices(GfxIndexBuffer* buffer) = 0;
    virtual GfxResult SetFvf(uint32_t fvf) = 0;
    // Back to the fixed-function vertex or pixel stage.
    virtual GfxResult ClearVertexShader() = 0;
    virtual GfxResult ClearPixelShader() = 0;
    virtual GfxResult DrawIndexedPrimitive(GfxPrimitive type, int32_t baseVertex, uint32_t minIndex,
                                           uint32_t numVertices, uint32_t startIndex, uint32_t primitives) = 0;
    virtual GfxResult DrawPrimitive(GfxPrimitive type, uint32_t startVertex, uint32_t primitives) = 0;
    virtual GfxResult DrawPrimitiveUp(GfxPrimitive type, uint32_t primitives, const void* vertices,
                                      uint32_t stride) = 0;

    // Paints a rectangle of the window black, outside the presented picture.
    virtual void FillWindowBlack(const GfxRect& rect) = 0;
    // The device is used by one thread at a time: the thread that stops
    // drawing releases it, the next one acquires it.
    virtual bool AcquireForThread() = 0;
    virtual void ReleaseFromThread() = 0;
};

class GfxSystem : public GfxObject {
public:
    virtual uint32_t GetAdapterModeCount(GfxFormat format) = 0;
    virtual GfxResult EnumAdapterModes(GfxFormat format, uint32_t index, GfxDisplayModeDesc* mode) = 0;
    virtual GfxResult GetAdapterDisplayMode(GfxDisplayModeDesc* mode) = 0;
    virtual GfxResult GetDeviceCaps(GfxCaps* caps) = 0;
    virtual GfxResult GetAdapterIdentifier(GfxAdapterIdentifier* id) = 0;
    virtual GfxResult CreateDevice(SDL_Window* window, uint32_t flags, GfxPresentParams* params,
                                   GfxDevice** device) = 0;
    // The desktop's vertical refresh rate; 0 or 1 when unknown.
    virtual int32_t GetDesktopRefreshRate() = 0;
    virtual void GetScreenSize(int32_t* width, int32_t* height) = 0;
};

typedef GfxSystem* (*GfxCreateSystemFn)();

// Starts the video subsystem the device layer runs on; null when it cannot.
void* GfxLoadModule();
// The entry that creates the system object of a loaded module.
GfxCreateSystemFn GfxGetCreateSystem(void* module);
void GfxFreeModule(void* module);
// Replaces the system the module creates (tests install the recording one);
// null restores the OpenGL one.
void GfxSetCreateSystemOverride(GfxCreateSystemFn fn);
// Where the device layer reports why something failed (a device it could not create).
compat::LogChannel& GfxLog();

template <class T>
void GfxSafeRelease(T*& obj) {
    if (obj) obj->Release();
    obj = nullptr;
}
