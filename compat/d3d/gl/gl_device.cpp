// The GL device: its context and window, presenting, targets, clears and
// the states it records.
#include "compat/d3d/gl/gl_device.h"
#include "compat/d3d/gl/gl_convert.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <string_view>

using namespace gfx_gl;

namespace {

bool SameRect(const GfxRect& a, const GfxRect& b) {
    return a.m_Left == b.m_Left && a.m_Top == b.m_Top && a.m_Right == b.m_Right && a.m_Bottom == b.m_Bottom;
}

// Edges beyond the window count as covering it. Present uses this to decide whether black must be
// laid down around the picture first.
bool CoversWindow(const GfxRect& r, int w, int h) {
    return r.m_Left <= 0 && r.m_Top <= 0 && r.m_Right >= w && r.m_Bottom >= h;
}

}  // namespace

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
    // SDL reads these attributes when it creates the context, so they have to be set before
    // SDL_GL_CreateContext.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        *error = std::string("SDL_GL_CreateContext: ") + SDL_GetError();
        // Each early return undoes what succeeded before it; this unload pairs with the load
        // above.
        SDL_GL_UnloadLibrary();
        return nullptr;
    }
    // Stays null when making the context current fails, which is how the error text below tells an
    // SDL failure from a GL function that was not found.
    const char* missing = nullptr;
    if (SDL_GL_MakeCurrent(window, context) != 0 || !GfxLoadGlFunctions(&missing)) {
        *error = missing ? std::string("missing ") + missing : std::string(SDL_GetError());
        SDL_GL_DeleteContext(context);
        SDL_GL_UnloadLibrary();
        return nullptr;
    }
    // Shared with the textures, depth surfaces and index buffers the device creates, so the record
    // can outlast the device. m_Alive tells its other holders whether the context still exists.
    auto ctx = std::make_shared<GfxGlContext>();
    ctx->m_Window = window;
    ctx->m_Context = context;
    ctx->m_Alive = true;
    ctx->m_Owner = std::this_thread::get_id();
    gl.GetIntegerv(GL_MAX_TEXTURE_SIZE, &ctx->m_MaxTextureSize);
    // The constructor issues GL calls, so it can run only now that the context is current and the
    // functions are loaded. From here on, releasing the device cleans up the context and library
    // as well.
    auto* dev = new GfxGlDevice(ctx);
    dev->m_Params = *params;
    dev->ApplyPresentMode();
    if (!dev->CreateBackBuffer() || !dev->m_Programs.Get(kGlVsFixed, kGlPsFixed, GfxGlPixelSetup{}, error)) {
        dev->Release();
        return nullptr;
    }
    dev->SetDefaultStates();
    // The callback captures a bare device pointer; the destructor clears it before the device goes
    // away.
    ctx->m_RunHeldBack = [dev] { dev->RunHeldBack(); };
    return dev;
}

// Expects the context to be current on the calling thread. Creates the GL objects that last as
// long as the device; those tied to the back buffer's size come from CreateBackBuffer.
GfxGlDevice::GfxGlDevice(std::shared_ptr<GfxGlContext> ctx) : m_Ctx(std::move(ctx)) {
    SDL_AddEventWatch(&GfxGlDevice::OnWindowEvent, this);
    gl.GenFramebuffers(1, &m_DrawFbo);
    // A core profile context cannot draw without a vertex array object bound.
    gl.GenVertexArrays(1, &m_Vao);
    gl.BindVertexArray(m_Vao);
    // Three attributes, as many as the one vertex layout SetFvf accepts: position, diffuse colour
    // and texture coordinate.
    for (GLuint i = 0; i < 3; ++i) gl.EnableVertexAttribArray(i);
    gl.GenBuffers(1, &m_Ring);
    gl.BindBuffer(GL_ARRAY_BUFFER, m_Ring);
    // Null data reserves the storage without filling it.
    gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_RingSize), nullptr, GL_STREAM_DRAW);
    gl.GenSamplers(1, &m_Sampler);
    gl.GenSamplers(1, &m_EffectSampler);
    gl.SamplerParameteri(m_EffectSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    gl.SamplerParameteri(m_EffectSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.SamplerParameteri(m_EffectSampler, GL_TEXTURE_WRAP_S, GL_REPEAT);
    gl.SamplerParameteri(m_EffectSampler, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // Differs from m_EffectSampler in its minifying filter alone. A mipmap filter on a texture
    // without its lower levels makes the texture incomplete, and it would then read as black.
    gl.GenSamplers(1, &m_EffectSamplerOneLevel);
    gl.SamplerParameteri(m_EffectSamplerOneLevel, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.SamplerParameteri(m_EffectSamplerOneLevel, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.SamplerParameteri(m_EffectSamplerOneLevel, GL_TEXTURE_WRAP_S, GL_REPEAT);
    gl.SamplerParameteri(m_EffectSamplerOneLevel, GL_TEXTURE_WRAP_T, GL_REPEAT);
    gl.GenSamplers(1, &m_LightSampler);
    gl.SamplerParameteri(m_LightSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.SamplerParameteri(m_LightSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping keeps linear filtering at the border from mixing in texels of the opposite edge.
    gl.SamplerParameteri(m_LightSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.SamplerParameteri(m_LightSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.GenSamplers(1, &m_FitSampler);
    gl.SamplerParameteri(m_FitSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.SamplerParameteri(m_FitSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// The event watch goes first so that no window event reaches a device half torn down. The context
// is then made current, because the GL deletions below need it.
GfxGlDevice::~GfxGlDevice() {
    SDL_DelEventWatch(&GfxGlDevice::OnWindowEvent, this);
    SDL_GL_MakeCurrent(m_Ctx->m_Window, m_Ctx->m_Context);
    // Cleared before the list is dropped, so nobody holding the context record can ask for the
    // held-back work again. The work is dropped and not run, as no present will follow.
    m_Ctx->m_RunHeldBack = nullptr;
    DropHeldBack();
    // References are let go while the context is current and m_Alive is still true. Whoever shares
    // m_Ctx beyond this point finds m_Alive false.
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

// Marks the window as changed so that the next Present does not treat its picture as already
// there. Moves and the pointer entering or leaving are skipped, as they leave the contents alone.
// SDL may call a watch from whichever thread adds the event, and it ignores the return value.
int GfxGlDevice::OnWindowEvent(void* device, SDL_Event* event) {
    auto* self = static_cast<GfxGlDevice*>(device);
    if (event->type == SDL_WINDOWEVENT && event->window.windowID == SDL_GetWindowID(self->m_Ctx->m_Window) &&
        event->window.event != SDL_WINDOWEVENT_MOVED && event->window.event != SDL_WINDOWEVENT_ENTER &&
        event->window.event != SDL_WINDOWEVENT_LEAVE)
        self->m_WindowChanged = true;
    return 0;
}

// Applies the vertical sync and full-screen settings in m_Params and restarts the pacer with them.
// m_Params must be filled in first, as Create and Reset do.
void GfxGlDevice::ApplyPresentMode() {
    const bool vsync = m_Params.m_PresentationInterval == kGfxPresentIntervalOne;
    // The interval is read back after being set, since a successful call alone does not show that
    // the driver uses it. The pacer is told when the request was not taken.
    const bool taken = SDL_GL_SetSwapInterval(vsync ? 1 : 0) == 0 && SDL_GL_GetSwapInterval() == (vsync ? 1 : 0);
    SDL_Window* w = m_Ctx->m_Window;
    SDL_DisplayMode current{};
    int display = SDL_GetWindowDisplayIndex(w);
    // An unknown display index falls back to display 0, and an unknown mode gives a rate of 0. A
    // full-screen rate that was asked for replaces either result.
    int refresh = SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &current) == 0 ? current.refresh_rate : 0;
    if (!m_Params.m_Windowed && m_Params.m_FullScreenRefreshRate) refresh = int(m_Params.m_FullScreenRefreshRate);
    m_Pacer.Reset(vsync, refresh, !taken);
    if (!m_Params.m_Windowed) {
        SDL_DisplayMode mode{0, int(m_Params.m_BackBufferWidth), int(m_Params.m_BackBufferHeight),
                             int(m_Params.m_FullScreenRefreshRate), nullptr};
        // The mode is set before the switch, because SDL uses the stored mode when it enters real
        // full screen.
        SDL_SetWindowDisplayMode(w, &mode);
        SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN);
    } else if ((SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN) {
        // SDL's desktop full-screen flag contains the plain full-screen bit, so both are masked
        // and compared. Only a window in real full screen is switched back; a borderless desktop
        // one stays as it is.
        SDL_SetWindowFullscreen(w, 0);
    }
}

// Replaces the back buffer and automatic depth surface, then chooses between drawing straight into
// the window and drawing into a texture. It depends on ApplyPresentMode having run, since a
// full-screen switch can alter the drawable size measured here.
bool GfxGlDevice::CreateBackBuffer() {
    GfxSafeRelease(m_BackBuffer);
    GfxSafeRelease(m_AutoDepth);
    uint32_t w = std::max(1u, m_Params.m_BackBufferWidth), h = std::max(1u, m_Params.m_BackBufferHeight);
    auto* tex = new GfxGlTexture(m_Ctx, w, h, 1, kGfxUsageRenderTarget, kGfxFmtX8R8G8B8, kGfxPoolDefault);
    tex->GetSurfaceLevel(0, &m_BackBuffer);
    // The surface holds its own reference to the texture, so this gives up the creator's one and
    // tex stays valid below.
    tex->Release();
    if (m_Params.m_EnableAutoDepthStencil) m_AutoDepth = new GfxGlDepthSurface(m_Ctx, w, h, kGfxFmtD16);
    // Without a depth surface and at the window's size the back buffer is the
    // window's own: no copy at each present.
    int ww = 0, wh = 0;
    SDL_GL_GetDrawableSize(m_Ctx->m_Window, &ww, &wh);
    // Drawable size is in pixels: a 1280x720 back buffer in a window with a 2560x1440 drawable
    // gets a texture and is scaled at each present.
    m_WindowBacked = !m_AutoDepth && uint32_t(ww) == w && uint32_t(wh) == h;
    m_Ctx->m_WindowTarget = m_WindowBacked ? TextureOf(m_BackBuffer) : nullptr;
    m_Ctx->m_WindowReadBuffer = GL_BACK;
    // A single-buffered window (an offscreen surface) keeps its picture in
    // the back buffer after a swap.
    GLint front = GL_NONE;
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.GetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_FRONT_LEFT, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE,
                                           &front);
    // Asking for the front buffer's attachment can raise an error on some framebuffers. Reading
    // errors until none is left keeps it out of the check at the end, which would otherwise report
    // a failed back buffer.
    while (gl.GetError() != GL_NO_ERROR) {
    }
    m_WindowHasFront = front != GL_NONE;
    // A texture behind the back buffer only where drawing goes there.
    if (!m_WindowBacked) tex->Id();
    TargetBackBuffer();
    m_Viewport = GfxViewport{0, 0, w, h, 0, 1};
    return gl.GetError() == GL_NO_ERROR;
}

// Has to follow CreateBackBuffer, because depth testing starts enabled only when m_AutoDepth
// exists. Only the recorded tables change here; no GL call is made.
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
        // Stage 0 starts by multiplying texture and current colour while taking alpha from the
        // texture alone; stage 1 starts switched off.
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

// Resources created by the caller stay alive; the back buffer, depth surface, bindings and states
// start afresh. Size, mode and default states are applied in that order because each step reads
// what the one before it set.
GfxResult GfxGlDevice::Reset(GfxPresentParams* params) {
    if (!params) return kGfxErrInvalidCall;
    // Held-back work was recorded for the targets about to be replaced, so it is discarded and not
    // run.
    DropHeldBack();
    ReleaseDrawBindings();
    GfxSafeRelease(m_EffectConstants.m_Texture);
    m_Params = *params;
    ApplyPresentMode();
    // The new back buffer's first picture must reach the window even if it matches the last one
    // shown.
    m_Repeat.Force();
    if (!CreateBackBuffer()) return kGfxErrNotAvailable;
    SetDefaultStates();
    // A reset in the middle of a scene ends it, so the next BeginScene succeeds.
    m_InScene = false;
    return kGfxOk;
}

GfxResult GfxGlDevice::GetDeviceCaps(GfxCaps* caps) {
    *caps = GfxCaps{};
    caps->m_MaxTextureWidth = caps->m_MaxTextureHeight = uint32_t(m_Ctx->m_MaxTextureSize);
    // Version 3.0 in the major << 8 | minor form: 3 << 8 is 0x300.
    caps->m_VertexShaderVersion = caps->m_PixelShaderVersion = 0x300;
    return kGfxOk;
}

// Scenes do not nest: a second begin without an end fails and changes nothing.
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

// Ends a frame in one of three ways: a repeated picture is left out, a back buffer living in the
// window is swapped, and a texture is copied to the window and then swapped. All three wait on the
// pacer, so a frame left out takes its time slot too.
GfxResult GfxGlDevice::Present(const GfxRect* source, const GfxRect* dest) {
    GfxGlTexture* bb = TextureOf(m_BackBuffer);
    int ww = 0, wh = 0;
    SDL_GL_GetDrawableSize(m_Ctx->m_Window, &ww, &wh);
    GfxRect s =
        source ? *source : GfxRect{0, 0, int32_t(m_Params.m_BackBufferWidth), int32_t(m_Params.m_BackBufferHeight)};
    GfxRect d = dest ? *dest : GfxRect{0, 0, ww, wh};
    // Where presents are paced, the driver copies every picture into the
    // window by hand: a picture that is already there is not copied again.
    if (m_WindowChanged.exchange(false)) m_Repeat.Force();
    // Ten 32-bit integers without padding, so their raw bytes can be hashed. The window size is
    // part of the key: the same frame in a resized window counts as a new picture.
    const int32_t key[10] = {s.m_Left, s.m_Top,   s.m_Right,  s.m_Bottom, d.m_Left,
                             d.m_Top,  d.m_Right, d.m_Bottom, ww,         wh};
    const uint64_t presentKey =
        uint64_t(std::hash<std::string_view>()(std::string_view(reinterpret_cast<const char*>(key), sizeof key)));
    // The list of cleared depth surfaces holds for one frame.
    m_ClearedDepths.clear();
    const bool leftOut = m_Repeat.EndFrame(presentKey, GfxPresentPacer::Clock::now(), m_Pacer.IsPacing());
    // A frame left out needs none of its drawing, unless part of it ran or
    // later frames build on what it drew elsewhere.
    if (leftOut && !m_HeldBackRan && !m_HeldBackOffscreen)
        DropHeldBack();
    else
        RunHeldBack();
    // Both flags describe the frame just ended, so they are reset after the decision above has
    // read them.
    m_HeldBackRan = m_HeldBackOffscreen = false;
    if (leftOut) {
        const GfxPresentPacer::Clock::duration wait = m_Pacer.BeforePresent(GfxPresentPacer::Clock::now());
        if (wait > GfxPresentPacer::Clock::duration::zero()) std::this_thread::sleep_for(wait);
        return kGfxOk;
    }
    // A back buffer drawn in the window at its size is only swapped.
    const GfxRect whole{0, 0, int32_t(bb->Desc().m_Width), int32_t(bb->Desc().m_Height)};
    // A swap can neither crop nor scale. If an 800x600 back buffer meets a window now 1024x768,
    // the picture moves to a texture here and the copying path below shows it. Presents keep to
    // that path until CreateBackBuffer decides anew.
    if (m_WindowBacked && (!SameRect(s, whole) || !SameRect(d, whole) || ww != whole.m_Right || wh != whole.m_Bottom))
        LeaveWindow();
    if (m_WindowBacked) {
        const GfxPresentPacer::Clock::duration wait = m_Pacer.BeforePresent(GfxPresentPacer::Clock::now());
        if (wait > GfxPresentPacer::Clock::duration::zero()) std::this_thread::sleep_for(wait);
        SDL_GL_SwapWindow(m_Ctx->m_Window);
        // An offscreen surface's swap does nothing: the frame's work is
        // sent on here, not kept to pile up behind the next ones.
        gl.Flush();
        // After the swap the finished picture is in the front buffer, so later reads of the back
        // buffer's contents must go there until drawing starts again.
        if (m_WindowHasFront) m_Ctx->m_WindowReadBuffer = GL_FRONT;
        return gl.GetError() == GL_NO_ERROR ? kGfxOk : kGfxErrInvalidCall;
    }
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, bb->Framebuffer());
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The scissor test limits blits as well as clears, so one left on would cut the picture.
    gl.Disable(GL_SCISSOR_TEST);
    if (!CoversWindow(d, ww, wh)) {
        // Clears obey the colour mask; a channel masked off by an earlier draw would keep old
        // contents in the border.
        gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        gl.ClearColor(0, 0, 0, 1);
        gl.Clear(GL_COLOR_BUFFER_BIT);
    }
    bool same = s.m_Right - s.m_Left == d.m_Right - d.m_Left && s.m_Bottom - s.m_Top == d.m_Bottom - d.m_Top;
    // The texture has its top row at y 0, while the window counts y from the bottom, so the
    // destination is given upside down. In a window 720 high, a full picture goes from y 720 to y
    // 0. Equal sizes copy texel for texel; others are filtered.
    gl.BlitFramebuffer(s.m_Left, s.m_Top, s.m_Right, s.m_Bottom, d.m_Left, wh - d.m_Top, d.m_Right, wh - d.m_Bottom,
                       GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
    const GfxPresentPacer::Clock::duration wait = m_Pacer.BeforePresent(GfxPresentPacer::Clock::now());
    if (wait > GfxPresentPacer::Clock::duration::zero()) std::this_thread::sleep_for(wait);
    SDL_GL_SwapWindow(m_Ctx->m_Window);
    return gl.GetError() == GL_NO_ERROR ? kGfxOk : kGfxErrInvalidCall;
}

// Blackens part of the window's buffer without swapping. The next present is forced even for an
// empty rectangle, since the force comes before that check.
void GfxGlDevice::FillWindowBlack(const GfxRect& r) {
    m_Repeat.Force();
    int ww = 0, wh = 0;
    SDL_GL_GetDrawableSize(m_Ctx->m_Window, &ww, &wh);
    if (r.m_Right <= r.m_Left || r.m_Bottom <= r.m_Top) return;
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    gl.Enable(GL_SCISSOR_TEST);
    // Turns the top-based rectangle into GL's bottom-based one: with a window 480 high, top 10 and
    // bottom 30 give y 450 and height 20.
    gl.Scissor(r.m_Left, wh - r.m_Bottom, r.m_Right - r.m_Left, r.m_Bottom - r.m_Top);
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.ClearColor(0, 0, 0, 1);
    gl.Clear(GL_COLOR_BUFFER_BIT);
    gl.Disable(GL_SCISSOR_TEST);
}

// Binds the current render target and depth surface for drawing and reports their size. On false,
// width and height are untouched. drawsToWindow tells the caller that y runs upwards, so its
// rectangles need flipping.
bool GfxGlDevice::BindTargets(uint32_t* width, uint32_t* height, bool* drawsToWindow) {
    GfxGlTexture* colour = TextureOf(m_RenderTarget);
    if (!colour) return false;
    if (drawsToWindow) *drawsToWindow = false;
    if (m_WindowBacked && m_RenderTarget == m_BackBuffer) {
        if (m_DepthStencil) {
            // The window's framebuffer cannot take the device's own depth surface, so the picture
            // moves to its texture and binding goes on below.
            LeaveWindow();
        } else {
            gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            NoteTargets(0, 0, 0);
            // New drawing lands in the back buffer, so the current picture is to be read from
            // there and no longer from the front.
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
    // Equal ids alone do not prove equal objects, as GL may give a deleted object's id to a new
    // one. A changed deletion count therefore forces attaching again. A depthId of 0 detaches the
    // depth buffer.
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

// Counts real changes of target, so binding the same three again leaves the counter alone. The
// window itself is noted as 0, 0, 0.
void GfxGlDevice::NoteTargets(GLuint framebuffer, GLuint colour, GLuint depth) {
    const std::array<GLuint, 3> bound{framebuffer, colour, depth};
    if (bound == m_BoundTargets) return;
    m_BoundTargets = bound;
    ++m_TargetChanges;
}

// Moves the back buffer from the window into its texture, keeping what has been drawn. Further
// calls do nothing, and only CreateBackBuffer can make it window-backed again.
void GfxGlDevice::LeaveWindow() {
    if (!m_WindowBacked) return;
    m_WindowBacked = false;
    GfxGlTexture* bb = TextureOf(m_BackBuffer);
    const int w = int(bb->Desc().m_Width), h = int(bb->Desc().m_Height);
    const GLuint target = bb->Framebuffer();
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // The latest picture is in the front buffer after a swap and in the back buffer once drawing
    // has begun; m_WindowReadBuffer keeps track of which.
    gl.ReadBuffer(m_Ctx->m_WindowReadBuffer);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    gl.Disable(GL_SCISSOR_TEST);
    // Flipped vertically: the window's bottom row, y 0, becomes the texture's last row.
    gl.BlitFramebuffer(0, 0, w, h, 0, h, w, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    gl.ReadBuffer(GL_BACK);
    m_Ctx->m_WindowTarget = nullptr;
    // A value the deletion count will not reach, so the next BindTargets attaches its textures
    // afresh.
    m_AttachedAt = ~0ull;
}

// Validates, tells the repeat detection about the clear, then either queues it or runs it at once.
// A depth clear without a depth surface fails before anything is recorded.
GfxResult GfxGlDevice::Clear(uint32_t flags, uint32_t color, float z) {
    GfxGlTexture* target = TextureOf(m_RenderTarget);
    if (!target || ((flags & kGfxClearZBuffer) && !m_DepthStencil)) return kGfxErrInvalidCall;
    const uint32_t w = target->Desc().m_Width, h = target->Desc().m_Height;
    // Everything that shapes the result goes into the frame's fingerprint, so two frames that
    // differ only in clear colour are not taken for the same picture.
    if (m_Repeat.IsOn()) {
        m_Repeat.MixValue('C');
        m_Repeat.MixValue(m_RenderTarget);
        m_Repeat.MixValue(m_Viewport);
        m_Repeat.MixValue(flags);
        m_Repeat.MixValue(color);
        m_Repeat.MixValue(z);
    }
    // The clear reaches no further than the viewport, so it counts as whole only when the viewport
    // starts at 0, 0 and spans the target.
    const bool whole =
        m_Viewport.m_X == 0 && m_Viewport.m_Y == 0 && m_Viewport.m_Width >= w && m_Viewport.m_Height >= h;
    if (m_RenderTarget == m_BackBuffer) {
        m_Repeat.BackBufferCleared(whole && (flags & kGfxClearTarget));
        const GfxViewport& vp = m_Viewport;
        if (flags & kGfxClearTarget)
            m_Repeat.BackBufferOverwritten(
                GfxRect{int32_t(vp.m_X), int32_t(vp.m_Y), int32_t(vp.m_X + vp.m_Width), int32_t(vp.m_Y + vp.m_Height)});
    } else
        target->Restamp();
    // A partial clear leaves old depth values behind, so the surface is listed only after a whole
    // one.
    if ((flags & kGfxClearZBuffer) && whole) m_ClearedDepths.push_back(m_DepthStencil);
    // While draws are held back the clear has to join them, or it would run ahead of draws issued
    // earlier. It is also discarded with them when Present drops the frame.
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

// Issues the clear with the targets and viewport in force when it runs. Quietly does nothing
// without a usable render target.
void GfxGlDevice::RunClear(uint32_t flags, uint32_t color, float z) {
    uint32_t w = 0, h = 0;
    bool toWindow = false;
    if (!BindTargets(&w, &h, &toWindow)) return;
    GLbitfield mask = 0;
    if ((flags & kGfxClearZBuffer) && m_DepthStencil) {
        // GL applies the depth and colour write masks to clears, so both are opened first;
        // otherwise a state left by an earlier draw could turn the clear into nothing.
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
    // A texture target keeps its top row at y 0 and takes the viewport as it is. The window needs
    // a flip: height 600, viewport y 100 and height 200 give 600 - 100 - 200 = 300.
    gl.Scissor(GLint(vp.m_X), toWindow ? GLint(h - vp.m_Y - vp.m_Height) : GLint(vp.m_Y), GLsizei(vp.m_Width),
               GLsizei(vp.m_Height));
    gl.Clear(mask);
    gl.Disable(GL_SCISSOR_TEST);
}

// Only records the value; no GL call is made. The range check protects the table, and unknown
// states below 256 are stored without complaint.
GfxResult GfxGlDevice::SetRenderState(GfxRenderState state, uint32_t value) {
    if (uint32_t(state) >= 256) return kGfxErrInvalidCall;
    m_RenderStates[state] = value;
    return kGfxOk;
}

GfxResult GfxGlDevice::SetTextureStageState(uint32_t stage, GfxStageState state, uint32_t value) {
    // The two stages are numbered 0 and 1, and state 32 is still a valid index.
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
    if (kind == kGfxTransformWorld)
        m_World = m;
    else if (kind == kGfxTransformView)
        m_View = m;
    else if (kind == kGfxTransformProjection)
        m_Projection = m;
    else
        return kGfxErrInvalidCall;
    return kGfxOk;
}

GfxResult GfxGlDevice::GetViewport(GfxViewport* vp) {
    *vp = m_Viewport;
    return kGfxOk;
}

GfxResult GfxGlDevice::SetViewport(const GfxViewport& vp) {
    GfxSurfaceDesc d;
    // The viewport must lie inside the render target: on a target 800 wide, x 200 with width 600
    // just fits and width 601 is refused. Without a render target every viewport is refused.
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

// Sets or, with a null light, removes the scene light. It uses texture slot 1, the same one
// SetTexture reaches with stage 1, so the later call wins. map is needed only with a light;
// without one, map and ambient are zeroed.
GfxResult GfxGlDevice::SetSceneLight(GfxTexture* light, const float map[4], uint32_t ambient) {
    if (light && (!map || !dynamic_cast<GfxGlTexture*>(light))) return kGfxErrInvalidCall;
    BindTexture(1, light);
    if (light)
        std::memcpy(m_LightMap, map, sizeof m_LightMap);
    else
        std::memset(m_LightMap, 0, sizeof m_LightMap);
    m_LightAmbient = light ? ambient : 0;
    return kGfxOk;
}

GfxResult GfxGlDevice::GetRenderTarget(uint32_t index, GfxSurface** surface) {
    return GiveRenderTarget(index, surface);
}

// Accepts index 0 and render target textures only, so the target cannot be removed with null.
GfxResult GfxGlDevice::SetRenderTarget(uint32_t index, GfxSurface* surface) {
    GfxGlTexture* tex = TextureOf(surface);
    if (index != 0 || !tex || !tex->IsRenderTarget()) return kGfxErrInvalidCall;
    Hold(m_RenderTarget, surface);
    // The viewport springs back to the whole new target, so a caller wanting a smaller one must
    // set it after this call.
    m_Viewport = GfxViewport{0, 0, tex->Desc().m_Width, tex->Desc().m_Height, 0, 1};
    return kGfxOk;
}

GfxResult GfxGlDevice::GetDepthStencilSurface(GfxSurface** surface) { return GiveDepthStencil(surface); }

// Null is allowed and removes the depth surface; depth clears then fail until another is set.
GfxResult GfxGlDevice::SetDepthStencilSurface(GfxSurface* surface) {
    if (surface && !dynamic_cast<GfxGlDepthSurface*>(surface)) return kGfxErrInvalidCall;
    Hold(m_DepthStencil, surface);
    return kGfxOk;
}

GfxResult GfxGlDevice::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, GfxFormat format,
                                     GfxPool pool, GfxTexture** texture) {
    // No GL call here: loader threads create textures too.
    GlFormat f;
    // Read once when the device was created, which lets this check run on threads that have no GL
    // context.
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
    // The bytes now belong to the texture, and clearing leaves the caller's vector in a known
    // empty state. When the checks above refuse the call, the caller keeps its bytes.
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
    // Zero bytes per pixel marks a format without a memory layout, kGfxFmtD16 being a depth format
    // made by CreateDepthStencilSurface instead.
    if (!surface || width == 0 || height == 0 || GfxBytesPerPixel(format) == 0) return kGfxErrInvalidCall;
    *surface = new GfxMemorySurface(width, height, format, pool, true);
    return kGfxOk;
}

GfxResult GfxGlDevice::CreateVertexBuffer(uint32_t bytes, uint32_t, uint32_t, GfxPool, GfxVertexBuffer** buffer) {
    // Vertex buffers live in plain memory and need no context, whereas index buffers are given
    // m_Ctx. Usage, vertex format and pool are ignored.
    if (!buffer || bytes == 0) return kGfxErrInvalidCall;
    *buffer = new GfxMemoryBuffer<GfxVertexBuffer>(bytes);
    return kGfxOk;
}

GfxResult GfxGlDevice::CreateIndexBuffer(uint32_t bytes, uint32_t, GfxFormat format, GfxPool, GfxIndexBuffer** buffer) {
    // Indices are 16 bits wide; no other index format is accepted.
    if (!buffer || bytes == 0 || format != kGfxFmtIndex16) return kGfxErrInvalidCall;
    *buffer = new GfxGlBuffer<GfxIndexBuffer>(m_Ctx, bytes);
    return kGfxOk;
}

GfxResult GfxGlDevice::SetStreamSource(uint32_t stream, GfxVertexBuffer* buffer, uint32_t offset, uint32_t stride) {
    // There is a single vertex stream, number 0.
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

// Returns to the fixed vertex program that SetDefaultStates starts with; the pixel side is chosen
// separately.
GfxResult GfxGlDevice::ClearVertexShader() {
    m_Vs = kGlVsFixed;
    return kGfxOk;
}

GfxResult GfxGlDevice::ClearPixelShader() {
    m_Ps = kGlPsFixed;
    return kGfxOk;
}

// A GL context can be current on one thread at a time, so the thread that had it must call
// ReleaseFromThread first. The owner is updated only once the switch has succeeded.
bool GfxGlDevice::AcquireForThread() {
    if (SDL_GL_MakeCurrent(m_Ctx->m_Window, m_Ctx->m_Context) != 0) return false;
    m_Ctx->m_Owner = std::this_thread::get_id();
    return true;
}

void GfxGlDevice::ReleaseFromThread() {
    // Held-back work needs the context, so it runs before this thread gives it up.
    RunHeldBack();
    SDL_GL_MakeCurrent(m_Ctx->m_Window, nullptr);
    // SDL frees its per-thread data only for threads it started itself.
    SDL_TLSCleanup();
}
