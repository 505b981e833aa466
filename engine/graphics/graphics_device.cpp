/*
 * Creates, resets and releases the graphics device, picks the display mode and converts between
 * window and picture coordinates, all on the one GraphicsState behind GetState. Init makes the
 * system object, fills the present parameters, creates the device, then runs SetupVistaStretch and
 * OnDeviceRestored in that order. ReInit and HandleDeviceLoss first release what lives in the
 * default pool, reset the device and run the same two steps again. ShutDown puts the state back so
 * that Init can follow. The hooks at the end connect these calls to the engine root during static
 * initialisation.
 */
#include "engine/graphics/graphics_device.h"

#include "compat/window/hidden_window.h"
#include "compat/window/message_box.h"
#include "engine/core/root/log.h"
#include "engine/core/root/root.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/graphics_script_init.h"
#include "engine/graphics/graphics_state.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/render_target.h"
#include "engine/graphics/transforms.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

namespace Vek {
namespace Graphics {

namespace {

constexpr s32 kNoModesError = 99001;
constexpr s32 kNoDeviceError = 99002;

VekString g_DownloadPageUrl = "https://www.khronos.org/opengl/wiki/Getting_Started#Downloading_OpenGL";

Root* R() { return Root::Get(); }

void SetCommonPresentParams(const InitSettings& s) {
    GfxPresentParams& pp = GetState().m_PresentParams;
    pp.m_BackBufferCount = 1;
    pp.m_MultiSampleType = 0;
    // Present accepts source and destination rectangles only with the copy swap effect, which in
    // turn allows one back buffer; both stretching present paths depend on it.
    pp.m_SwapEffect = kGfxSwapCopy;
    pp.m_Flags = kGfxPresentFlagLockableBackBuffer;
    pp.m_EnableAutoDepthStencil = s.m_DepthBuffer != 0;
    // Set even without a depth buffer; Init and ResetForSettings replace it with the unknown
    // format after calling BuildPresentParams.
    pp.m_AutoDepthStencilFormat = kGfxFmtD16;
    pp.m_PresentationInterval = s.m_VSync ? kGfxPresentIntervalOne : kGfxPresentIntervalImmediate;
}

GfxFormat DesktopFormat() {
    GfxDisplayModeDesc mode;
    GraphicsState& st = GetState();
    if (st.m_System && GfxSucceeded(st.m_System->GetAdapterDisplayMode(&mode))) return mode.m_Format;
    return kGfxFmtX8R8G8B8;
}

// Reports an unrecoverable start-up failure and ends the process; the
// title and text may show the code (%d).
void Fatal(s32 code, const char* title, const char* text, s32 exitCode) {
    if (GetState().m_FatalErrorCallback) GetState().m_FatalErrorCallback(code);
    char titleText[128], bodyText[512];
    // Both texts are printf formats given one integer, so they may hold a single %d and no other
    // conversion; a literal percent sign must be doubled.
    std::snprintf(titleText, sizeof(titleText), title, code);
    std::snprintf(bodyText, sizeof(bodyText), text, code);
    ShowMessageBox(titleText, bodyText, kMessageBoxOk);
    ExitProgram(exitCode);
}

// Releases what lives in the default pool, before a reset.
void ReleaseDefaultPoolResources() {
    // The device refuses a reset while a default-pool resource is alive. The vertex pointer is
    // dropped with the buffer it pointed into. Render targets lose only their surfaces: the
    // objects stay in the list and OnDeviceRestored fills them again through Recreate.
    GraphicsState& st = GetState();
    GfxSafeRelease(st.m_VertexBuffer);
    GfxSafeRelease(st.m_IndexBuffer);
    GfxSafeRelease(st.m_Effect);
    ApplySceneLight(true);
    st.m_LockedVertices = nullptr;
    DestroyPostProcessTargets();
    for (RenderTarget* rt = st.m_RenderTargets; rt; rt = rt->m_Next) rt->ReleaseSurfaces();
}

void ReleaseStretchSurfaces() {
    GraphicsState& st = GetState();
    GfxSafeRelease(st.m_SavedBackBuffer);
    GfxSafeRelease(st.m_StretchSurface);
    GfxSafeRelease(st.m_SavedDepthSurface);
    GfxSafeRelease(st.m_StretchTexture);
}

// Makes the device's own back buffer and depth surface current again.
bool RestoreSavedBackBuffer() {
    GraphicsState& st = GetState();
    if (!st.m_SavedBackBuffer || GfxFailed(st.m_Device->SetRenderTarget(0, st.m_SavedBackBuffer))) return false;
    st.m_Device->SetDepthStencilSurface(st.m_SavedDepthSurface);
    return true;
}

// Both targets share the back buffer's depth surface, so it is set again along with either one.
bool SetStretchSurfaceCurrent() {
    GraphicsState& st = GetState();
    if (!st.m_StretchSurface || GfxFailed(st.m_Device->SetRenderTarget(0, st.m_StretchSurface))) return false;
    st.m_Device->SetDepthStencilSurface(st.m_SavedDepthSurface);
    return true;
}

// False only for fullscreen without any mode, because ChooseDisplayMode takes the last entry of
// the list. keepFormat lets a window keep the format it had before; fullscreen asks the desktop
// again either way.
bool BuildPresentParams(const InitSettings& settings, const std::vector<DisplayMode>& modes, bool keepFormat) {
    GraphicsState& st = GetState();
    if (st.m_FullScreen) {
        if (modes.empty()) return false;
        ChooseDisplayMode(settings, modes);
    } else {
        if (!keepFormat) st.m_BackBufferFormat = DesktopFormat();
        if (settings.m_DisplayMode == kDisplayBorderless) SetWindowStretchPresentParams(settings);
        else SetWindowedPresentParams(settings);
    }
    return true;
}

// Room for 1000 quads. The index pattern is the same for every batch, so it is written once here,
// while the vertex buffer is dynamic. A buffer that cannot be created leaves a null pointer, which
// OnDeviceRestored checks.
void CreateBatchBuffers() {
    GraphicsState& st = GetState();
    const u32 fvf = kGfxFvfXyz | kGfxFvfDiffuse | kGfxFvfTex1;
    if (GfxFailed(st.m_Device->CreateVertexBuffer(1000 * 4 * sizeof(BasicVertex), kGfxUsageDynamic | kGfxUsageWriteOnly,
                                                  fvf, kGfxPoolDefault, &st.m_VertexBuffer))) {
        st.m_VertexBuffer = nullptr;
        R()->Log(kLogError, "Failed to create Vertex Buffer for BasicVertex");
        return;
    }
    if (GfxFailed(st.m_Device->CreateIndexBuffer(1000 * 6 * sizeof(u16), kGfxUsageWriteOnly, kGfxFmtIndex16,
                                                 kGfxPoolDefault, &st.m_IndexBuffer))) {
        st.m_IndexBuffer = nullptr;
        R()->Log(kLogError, "Failed to create Index Buffer for BasicVertex");
        return;
    }
    void* data = nullptr;
    if (GfxFailed(st.m_IndexBuffer->Lock(0, 0, &data, 0))) {
        R()->Log(kLogError, "Can't lock Index buffer");
        return;
    }
    u16* idx = static_cast<u16*>(data);
    for (u16 q = 0; q < 1000; ++q) {
        u16 b = u16(q * 4);
        // Two triangles per quad: q = 2 starts at vertex 8 and gets 8, 9, 10, 10, 11, 8. The
        // highest index is 3999, well within 16 bits.
        const u16 quad[6] = {b, u16(b + 1), u16(b + 2), u16(b + 2), u16(b + 3), b};
        std::copy(quad, quad + 6, idx + q * 6);
    }
    st.m_IndexBuffer->Unlock();
    st.m_LockedVertices = nullptr;
}

// A reset returns the device to its defaults, so this runs after each one. ResetStateCache must
// record the same values: alpha reference 5 and depth writes on, for example, appear in both.
// Change one together with the other, or the cache will claim states the device does not have.
void SetRestoreStates() {
    GfxDevice* d = GetState().m_Device;
    // With culling on, quads whose corners run the other way would vanish, such as those of
    // DrawRingClosed.
    d->SetRenderState(kGfxRsCullMode, kGfxCullNone);
    d->SetRenderState(kGfxRsLighting, 0);
    d->SetRenderState(kGfxRsZEnable, 0);
    d->SetRenderState(kGfxRsZWriteEnable, 1);
    d->SetRenderState(kGfxRsZFunc, kGfxCmpLessEqual);
    d->SetRenderState(kGfxRsDitherEnable, 1);
    d->SetRenderState(kGfxRsAlphaBlendEnable, 1);
    d->SetRenderState(kGfxRsSrcBlend, kGfxBlendSrcAlpha);
    d->SetRenderState(kGfxRsDestBlend, kGfxBlendInvSrcAlpha);
    d->SetRenderState(kGfxRsAlphaTestEnable, 0);
    d->SetRenderState(kGfxRsAlphaRef, 5);
    d->SetRenderState(kGfxRsAlphaFunc, kGfxCmpGreaterEqual);
    d->SetTextureStageState(0, kGfxTssColorOp, kGfxTopModulate);
    d->SetTextureStageState(0, kGfxTssColorArg1, kGfxTaTexture);
    d->SetTextureStageState(0, kGfxTssColorArg2, kGfxTaDiffuse);
    d->SetTextureStageState(0, kGfxTssConstant, 0xFFFFFFFFu);
    d->SetTextureStageState(0, kGfxTssAlphaOp, kGfxTopModulate);
    d->SetTextureStageState(0, kGfxTssAlphaArg1, kGfxTaTexture);
    d->SetTextureStageState(0, kGfxTssAlphaArg2, kGfxTaDiffuse);
    d->SetSamplerState(0, kGfxSampMinFilter, kGfxFilterLinear);
    d->SetSamplerState(0, kGfxSampMagFilter, kGfxFilterLinear);
    d->SetSamplerState(0, kGfxSampMipFilter, kGfxFilterLinear);
}

// Goes together with SetRestoreStates. The bar counter starts over too, so the first bars are
// painted 30 presents after a reset.
void ResetStateCache() {
    GraphicsState& st = GetState();
    st.m_CombineMode = 1;
    st.m_BlendMode = 1;
    st.m_LinearFilter = true;
    st.m_ConstantColor = 0xFFFFFFFFu;
    st.m_BoundTexture = nullptr;
    st.m_RenderMode = kRenderModeNone;
    st.m_AlphaTestEnabled = false;
    st.m_AlphaRef = 5;
    st.m_AlphaFunc = kGfxCmpGreaterEqual;
    st.m_DepthTest = false;
    st.m_DepthWrite = true;
    st.m_DepthFunc = kGfxCmpLessEqual;
    st.m_PresentCounter = 0;
    st.m_BarToggle = true;
    st.m_ClipRect = ClipRect();
    st.m_ClipInScreenSpace = false;
    st.m_ClipPlanesDirty = false;
}

void ConfinePicture(s32 left, s32 top, s32 right, s32 bottom) {
    const int rect[4] = {left, top, right - left, bottom - top};
    ConfineCursor(GetState().m_Window, rect);
}

}  // namespace

GraphicsState& GetState() {
    // Created on the first call, so code running during static initialisation may use it. ShutDown
    // assigns a fresh value to this same object, so references taken earlier keep pointing at the
    // live state.
    static GraphicsState state;
    return state;
}

const InitSettings& GetSettings() { return Root::Get()->GetSettings(); }

s32 LogicalWidth() {
    const InitSettings& s = GetSettings();
    return s.m_LogicalWidth ? s.m_LogicalWidth : s.m_WindowWidth;
}

s32 LogicalHeight() {
    const InitSettings& s = GetSettings();
    return s.m_LogicalHeight ? s.m_LogicalHeight : s.m_WindowHeight;
}

std::mutex& GetTextureLockMutex() {
    static std::mutex mutex;
    return mutex;
}

ScreenFitRect ScaledImageRect() { return GetState().m_ScreenFit; }

// Returns the modes in rising order of width, height and refresh rate, an order ChooseDisplayMode
// depends on. The list is empty when the context cannot be created or no mode is found; a mode
// that cannot be read is skipped.
std::vector<DisplayMode> EnumDisplayModes() {
    GraphicsState& st = GetState();
    std::vector<DisplayMode> modes;
    if (!st.m_System) {
        // Asked before the device exists (the start-up's settings): made here.
        R()->Log(kLogInfo, "No device");
        if (!DX8Graphics::CreateContext()) {
            R()->Log(kLogWarning, "Context creation failed");
            return modes;
        }
    }
    u32 count = st.m_System->GetAdapterModeCount(kGfxFmtX8R8G8B8);
    R()->Log(kLogInfo, "Found %u supported modes", count);
    for (u32 i = 0; i < count; ++i) {
        GfxDisplayModeDesc m;
        if (GfxFailed(st.m_System->EnumAdapterModes(kGfxFmtX8R8G8B8, i, &m))) continue;
        R()->Log(kLogInfo, "Adding mode %u %u %u", m.m_Width, m.m_Height, m.m_RefreshRate);
        modes.push_back(DisplayMode{m.m_Width, m.m_Height, m.m_RefreshRate});
    }
    R()->Log(kLogInfo, "Sorting");
    std::sort(modes.begin(), modes.end(), [](const DisplayMode& a, const DisplayMode& b) {
        if (a.m_Width != b.m_Width) return s32(a.m_Width) < s32(b.m_Width);
        if (a.m_Height != b.m_Height) return s32(a.m_Height) < s32(b.m_Height);
        return s32(a.m_RefreshRate) < s32(b.m_RefreshRate);
    });
    return modes;
}

// Needs a sorted list with at least one entry. It starts from the largest mode and takes the first
// smaller one that holds the desired size; larger modes after it then fail the test against the
// best. With proportional scaling a mode must also have the aspect ratio of the largest.
void ChooseDisplayMode(const InitSettings& settings, const std::vector<DisplayMode>& modes) {
    GraphicsState& st = GetState();
    const DisplayMode& largest = modes.back();
    u32 bestW = largest.m_Width, bestH = largest.m_Height, bestRefresh = 0;
    f64 native = f64(largest.m_Width) / f64(largest.m_Height);

    s32 limit = settings.m_RefreshRate;
    // -1 asks for the desktop rate, which is read once and kept; a desktop rate of 1 or less, like
    // other settings below 1, means no limit.
    if (limit == -1) {
        if (st.m_DesktopRefresh == -1) st.m_DesktopRefresh = st.m_System->GetDesktopRefreshRate();
        limit = st.m_DesktopRefresh <= 1 ? INT_MAX : st.m_DesktopRefresh;
    } else if (limit < 1) {
        limit = INT_MAX;
    }

    R()->Log(kLogInfo, "resolutions: ");
    for (const DisplayMode& m : modes) {
        f64 ratio = f64(m.m_Width) / f64(m.m_Height);
        R()->Log(kLogInfo, "        %4dx%d %dHz (ratio: %f)", m.m_Width, m.m_Height, m.m_RefreshRate, ratio);
        if (m.m_Width < st.m_DesiredWidth || m.m_Height < st.m_DesiredHeight) continue;
        R()->Log(kLogInfo, "            big enough");
        if (m.m_Width > bestW || m.m_Height > bestH) continue;
        // The tolerance lets near matches pass: 1366x768 (1.7786) counts as the shape of 1920x1080
        // (1.7778), while 1280x1024 (1.25) does not.
        if (settings.m_ProportionalScaling && std::fabs(ratio - native) >= 0.005) continue;
        if (m.m_Width != bestW || m.m_Height != bestH) {
            bestW = m.m_Width;
            bestH = m.m_Height;
            bestRefresh = m.m_RefreshRate;
            R()->Log(kLogInfo, "              ok");
        } else if (m.m_RefreshRate > bestRefresh) {
            // Tests the rate held so far, not the new one, so the climb stops at the first rate
            // that reaches the limit: with 60, 75 and 120 Hz and a limit of 70 the result is 75.
            if (s32(bestRefresh) < limit) {
                bestRefresh = m.m_RefreshRate;
                R()->Log(kLogInfo, "              ok");
            } else {
                R()->Log(kLogInfo, "              skipped");
            }
        }
    }
    if (bestW < st.m_DesiredWidth || bestH < st.m_DesiredHeight)
        R()->Log(kLogWarning, "Desired resolution (%dx%d) is greater then any of supported", st.m_DesiredWidth,
                 st.m_DesiredHeight);
    R()->Log(kLogInfo, "Scaling to: X %d Y %d", bestW, bestH);

    GfxPresentParams& pp = st.m_PresentParams;
    pp.m_BackBufferWidth = bestW;
    pp.m_BackBufferHeight = bestH;
    SetCommonPresentParams(settings);
    pp.m_Windowed = false;
    pp.m_FullScreenRefreshRate = bestRefresh;
    st.m_ChosenRefreshRate = bestRefresh;
    R()->Log(kLogInfo, "D3D9: Selected refreshrate: %d", bestRefresh);
    pp.m_BackBufferFormat = st.m_BackBufferFormat = DesktopFormat();
    st.m_FullScreenModeChosen = true;

    // Copied here because m_DesiredWidth and m_DesiredHeight are overwritten with the mode's size
    // at the end; callers must set them again before the next choice.
    u32 dw = st.m_DesiredWidth, dh = st.m_DesiredHeight;
    if (dw > bestW || dh > bestH || settings.m_ProportionalScaling) {
        R()->Log(kLogInfo, "DX9 proportional scalling on: %d x %d (aspect: %1.3f)", bestW, bestH,
                 f64(bestW) / f64(bestH));
        st.m_ScalingOn = true;
        st.m_VirtualWidth = dw;
        st.m_VirtualHeight = dh;
        st.m_PictureX = st.m_PictureY = 0;
        f64 a = f64(dw) / f64(dh), b = f64(bestW) / f64(bestH);
        // Fits the requested shape into the mode with bars on one axis. 800x600 in 1920x1080 is
        // the narrower shape: full height 1080, width 1440 and 240 left on each side. 1280x720 in
        // 1280x1024 takes the full width, with height 720 and 152 above and below.
        if (b >= a) {
            st.m_PictureHeight = bestH;
            st.m_PictureWidth = u32(s32(f64(bestH) * a + 0.5));
            st.m_PictureX = (bestW - st.m_PictureWidth) / 2;
        } else {
            st.m_PictureWidth = bestW;
            st.m_PictureHeight = u32(s32(f64(bestW) / a + 0.5));
            st.m_PictureY = (bestH - st.m_PictureHeight) / 2;
        }
    } else {
        R()->Log(kLogInfo, "DX9 proportional scalling off: %d x %d (aspect: %1.3f)", bestW, bestH,
                 f64(bestW) / f64(bestH));
        st.m_ScalingOn = false;
        st.m_VirtualWidth = st.m_PictureWidth = dw;
        st.m_VirtualHeight = st.m_PictureHeight = dh;
        // The picture keeps its own size and sits in the middle: 1280x720 in 1920x1080 starts at
        // 320, 180. The unsigned subtraction cannot wrap, since this branch is reached only when
        // both sizes fit.
        st.m_PictureX = (bestW - dw) >> 1;
        st.m_PictureY = (bestH - dh) >> 1;
    }
    st.m_DesiredWidth = bestW;
    st.m_DesiredHeight = bestH;
    R()->Log(kLogInfo, "orig aspect : %f  (%dx%d)", native, largest.m_Width, largest.m_Height);
}

void SetWindowedPresentParams(const InitSettings& settings) {
    GraphicsState& st = GetState();
    GfxPresentParams& pp = st.m_PresentParams;
    pp.m_BackBufferWidth = st.m_DesiredWidth;
    pp.m_BackBufferHeight = st.m_DesiredHeight;
    pp.m_BackBufferFormat = st.m_BackBufferFormat;
    SetCommonPresentParams(settings);
    pp.m_Windowed = true;
    pp.m_FullScreenRefreshRate = 0;
    st.m_ScalingOn = false;
    st.m_FullScreenModeChosen = false;
    st.m_PictureX = st.m_PictureY = 0;
}

void SetWindowStretchPresentParams(const InitSettings& settings) {
    GraphicsState& st = GetState();
    SetWindowedPresentParams(settings);
    st.m_ScreenFit = ScreenFitRect();
    if (!settings.m_ProportionalScaling) return;
    s32 sw = 0, sh = 0;
    st.m_System->GetScreenSize(&sw, &sh);
    f32 dw = f32(st.m_DesiredWidth), dh = f32(st.m_DesiredHeight);
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
    // Finds the largest rectangle of the requested shape inside the screen and centres it.
    // 1280x720 on 1920x1200 is the wider shape: width 1920, height 1080 and 60 above. The check
    // before keeps the divisions away from zero.
    if (f32(sw) / f32(sh) >= dw / dh) {
        s32 w = s32(f32(sh) / dh * dw);
        st.m_ScreenFit = ScreenFitRect{(sw - w) / 2, 0, w, sh};
    } else {
        s32 h = s32(f32(sw) / dw * dh);
        st.m_ScreenFit = ScreenFitRect{0, (sh - h) / 2, sw, h};
    }
}

// Has to run after the device is created or reset, with the scaling decision already made. It only
// prepares the texture and keeps references to the surfaces; OnDeviceRestored makes the texture
// the target. Without scaling it returns and leaves m_VistaStretch as it was. If the texture
// cannot be made, frames go through PresentVideo_Stretch instead.
void SetupVistaStretch(const InitSettings& settings) {
    GraphicsState& st = GetState();
    if (!IsVistaOrLater() || !st.m_ScalingOn) return;
    if (GfxFailed(st.m_Device->CreateTexture(u32(settings.m_WindowWidth), u32(settings.m_WindowHeight), 1,
                                             kGfxUsageRenderTarget, st.m_BackBufferFormat, kGfxPoolDefault,
                                             &st.m_StretchTexture))) {
        st.m_StretchTexture = nullptr;
        R()->Log(kLogInfo, "No Vista stretch available!");
        st.m_VistaStretch = false;
        return;
    }
    R()->Log(kLogInfo, "Switching to special stretch on Vista...");
    // Each of these calls adds a reference that ReleaseStretchSurfaces gives back. A null back
    // buffer or stretch surface makes the functions that switch targets return false.
    if (GfxFailed(st.m_Device->GetRenderTarget(0, &st.m_SavedBackBuffer))) {
        st.m_SavedBackBuffer = nullptr;
        R()->Log(kLogWarning, "Failed to obtain the render target");
    }
    if (GfxFailed(st.m_StretchTexture->GetSurfaceLevel(0, &st.m_StretchSurface))) {
        st.m_StretchSurface = nullptr;
        R()->Log(kLogWarning, "Failed to get render surface level...");
    }
    if (GfxFailed(st.m_Device->GetDepthStencilSurface(&st.m_SavedDepthSurface))) {
        st.m_SavedDepthSurface = nullptr;
        R()->Log(kLogWarning, "Failed to get depth surface...");
    }
    st.m_VistaStretch = true;
}

void OnDeviceLost() {
    GraphicsState& st = GetState();
    // HandleDeviceLoss can come here on every frame of a loss; only the first is logged.
    if (st.m_DeviceLost) return;
    R()->Log(kLogInfo, "Graphics: device lost");
    st.m_DeviceLost = true;
}

// Runs after the first creation as well as after each reset. Resources come first, then device
// states and their cache, then the viewport, and last the cleared frame for scaled fullscreen,
// which needs the earlier steps.
void OnDeviceRestored(const InitSettings& settings) {
    GraphicsState& st = GetState();
    GfxDevice* d = st.m_Device;
    if (st.m_FullScreen)
        PaintWindowBlack(0, 0, s32(st.m_PresentParams.m_BackBufferWidth), s32(st.m_PresentParams.m_BackBufferHeight));

    for (RenderTarget* rt = st.m_RenderTargets; rt; rt = rt->m_Next) rt->Recreate();
    u32 ppw = u32(f32(settings.m_WindowWidth) / 1.5f), pph = u32(f32(settings.m_WindowHeight) / 1.5f);
    if (st.m_PostProcessA) {
        DestroyRenderTarget(st.m_PostProcessA);
        st.m_PostProcessA = RenderTarget::Create(ppw, pph, settings.m_DepthBuffer != 0, false);
    }
    if (st.m_PostProcessB) {
        DestroyRenderTarget(st.m_PostProcessB);
        st.m_PostProcessB = RenderTarget::Create(ppw, pph, false, false);
    }

    LoadEffect();
    CreateBatchBuffers();
    if (!st.m_VertexBuffer || !st.m_IndexBuffer) return;

    SetRestoreStates();
    ResetStateCache();

    ScreenRect& vp = st.m_ScreenViewport;
    // Unscaled fullscreen draws straight into the centred picture, hence the offset: 1280x720 on
    // 1920x1080 gives 320, 180, 1600, 900. In a window the offset is 0.
    vp = ScreenRect{s32(st.m_PictureX), s32(st.m_PictureY), s32(st.m_PictureX) + settings.m_WindowWidth,
                    s32(st.m_PictureY) + settings.m_WindowHeight};
    ApplyViewport();
    if (st.m_FullScreen && st.m_FullScreenModeChosen) ConfinePicture(vp.m_Left, vp.m_Top, vp.m_Right, vp.m_Bottom);

    if (st.m_FullScreen && st.m_ScalingOn) {
        // Scaled frames are drawn from 0, 0 at the virtual size and stretched on present, so the
        // picture offset must not be in the viewport.
        vp = ScreenRect{0, 0, settings.m_WindowWidth, settings.m_WindowHeight};
        if (st.m_VistaStretch && !RestoreSavedBackBuffer())
            R()->Log(kLogWarning, "DX8->ResetDevice Failed to set render target...");
        st.m_InScene = GfxSucceeded(d->BeginScene());
        ApplyViewport();
        Clear(!st.m_VistaStretch, 1.0f, 0);
        // Presents one cleared frame from the real back buffer: with m_ScalingOn down,
        // EndRendering takes the plain path instead of stretching. It has to go up again at once,
        // or later frames would appear unscaled.
        st.m_ScalingOn = false;
        EndRendering();
        st.m_ScalingOn = true;
        ClipCursorToPicture(true);
        if (st.m_VistaStretch && !SetStretchSurfaceCurrent())
            R()->Log(kLogWarning, "DX8->ResetDevice Failed to set render target...");
        ApplyViewport();
    }

    if (st.m_DeviceLost) {
        st.m_DeviceLost = false;
        R()->Log(kLogInfo, "Graphics: device restored");
    }
}

void ReleaseDeviceResources() {
    GraphicsState& st = GetState();
    ReleaseDefaultPoolResources();
    if (st.m_VistaStretch) {
        // The back buffer has to be current before the stretch surface is released, because the
        // device holds its own reference to the current target and the reset would fail.
        // m_VistaStretch stays set, as the settings have not changed.
        if (!RestoreSavedBackBuffer())
            R()->Log(kLogWarning, "DX8:BeginRendering -> SetRenderTarget failed at reset atempt");
        ReleaseStretchSurfaces();
    }
}

// While the device is lost it cannot be reset, so the answer is false and the next frame asks
// again. Once it can be reset, its resources are released, the device is reset and they are
// rebuilt. A failed reset also returns false and leaves the attempt to the next frame.
bool HandleDeviceLoss() {
    GraphicsState& st = GetState();
    if (!st.m_Device) return false;
    GfxResult r = st.m_Device->TestCooperativeLevel();
    if (r == kGfxErrDeviceLost) {
        OnDeviceLost();
        return false;
    }
    if (r == kGfxErrDeviceNotReset) {
        // A device that can be reset has been lost, whether or not the loss
        // itself was seen.
        OnDeviceLost();
        ReleaseDeviceResources();
        if (GfxFailed(st.m_Device->Reset(&st.m_PresentParams))) return false;
        SetupVistaStretch(GetSettings());
        OnDeviceRestored(GetSettings());
    }
    return true;
}

// In a window this is the desktop's rate. A failed query returns 4294967295, which callers have to
// tell from a real rate.
u32 GetRefreshRate() {
    GraphicsState& st = GetState();
    if (st.m_FullScreen) return st.m_ChosenRefreshRate;
    GfxDisplayModeDesc mode;
    GfxResult r = st.m_System ? st.m_System->GetAdapterDisplayMode(&mode) : kGfxErrNotAvailable;
    if (GfxFailed(r)) {
        R()->Log(kLogError, "Graphics::GetRefreshRate failed (%d)", r);
        return u32(-1);
    }
    return mode.m_RefreshRate;
}

// With a fixed yes, scaling alone decides whether the stretch texture is tried, and the marker
// file alone decides about the mouse fix.
bool IsVistaOrLater() { return true; }

// For 800x600 shown 1440 wide from x 240, window x 960 gives 720 * 800 / 1440 + 0.5 = 400.5, cut
// to 400. Points on the bars fall outside the virtual size. In a window, or with an empty picture,
// x and y stay as they are.
void WindowToVirtual(s32& x, s32& y) {
    GraphicsState& st = GetState();
    if (!st.m_FullScreen || !st.m_PictureWidth || !st.m_PictureHeight) return;
    x = s32((f64(x) - f64(st.m_PictureX)) * f64(st.m_VirtualWidth) / f64(st.m_PictureWidth) + 0.5);
    y = s32((f64(y) - f64(st.m_PictureY)) * f64(st.m_VirtualHeight) / f64(st.m_PictureHeight) + 0.5);
}

void VirtualToWindow(s32& x, s32& y) {
    GraphicsState& st = GetState();
    if (!st.m_FullScreen || !st.m_VirtualWidth || !st.m_VirtualHeight) return;
    x = s32(f64(st.m_PictureX) + (f64(x) - 0.5) * f64(st.m_PictureWidth) / f64(st.m_VirtualWidth));
    y = s32(f64(st.m_PictureY) + (f64(y) - 0.5) * f64(st.m_PictureHeight) / f64(st.m_VirtualHeight));
}

void ClipCursorToPicture(bool confine) {
    GraphicsState& st = GetState();
    if (!st.m_FullScreen) return;
    if (!confine) {
        ConfineCursor(st.m_Window, nullptr);
        return;
    }
    ConfinePicture(s32(st.m_PictureX), s32(st.m_PictureY), s32(st.m_PictureX + st.m_PictureWidth),
                   s32(st.m_PictureY + st.m_PictureHeight));
}

void SetFatalErrorCallback(std::function<void(int)> callback) { GetState().m_FatalErrorCallback = std::move(callback); }

void SetWindow(SDL_Window* window) {
    GraphicsState& st = GetState();
    if (window == st.m_Window) return;
    // A device stays with the window it was made for.
    if (st.m_Device) DX8Graphics::ShutDown();
    // ShutDown already destroys an owned window along with the device, so this handles an owned
    // window that has no device.
    if (st.m_OwnsWindow) DestroyHiddenWindow(st.m_Window);
    st.m_Window = window;
    st.m_OwnsWindow = false;
}

SDL_Window* GetWindow() { return GetState().m_Window; }

void PaintWindowBlack(s32 left, s32 top, s32 right, s32 bottom) {
    if (GfxDevice* d = GetState().m_Device) d->FillWindowBlack(GfxRect{left, top, right, bottom});
}

void SetDownloadPageUrl(const VekString& url) { g_DownloadPageUrl = url; }

bool AcquireDevice() {
    GfxDevice* d = GetState().m_Device;
    return d && d->AcquireForThread();
}

void ReleaseDevice() {
    if (GfxDevice* d = GetState().m_Device) d->ReleaseFromThread();
}

}  // namespace Graphics

namespace DX8Graphics {

using namespace Graphics;

// Loads the library, finds its entry point and creates the system object; the numbered log lines
// show how far it came. Without the library or the entry point the user is offered the download
// page and the program exits. A failed creation only returns false.
bool CreateContext() {
    GraphicsState& st = GetState();
    R()->Log(kLogInfo, "CreateContext: 1");
    st.m_World3D = GfxMatrixIdentity();
    R()->Log(kLogInfo, "CreateContext: 2");
    st.m_Module = GfxLoadModule();
    R()->Log(kLogInfo, "CreateContext: 3");
    if (st.m_Module) {
        R()->Log(kLogInfo, "CreateContext: 4");
        st.m_CreateEntry = GfxGetCreateSystem(st.m_Module);
        R()->Log(kLogInfo, "CreateContext: 5");
        if (st.m_CreateEntry) {
            R()->Log(kLogInfo, "CreateContext: 6");
            st.m_System = st.m_CreateEntry();
            if (st.m_System) {
                R()->Log(kLogInfo, "Context created");
                return true;
            }
            R()->Log(kLogError, "Failed to create LPDIRECT3D9");
            return false;
        }
        R()->Log(kLogWarning, "Direct3DCreate9 not found in d3d9.dll !");
    } else {
        R()->Log(kLogWarning, "d3d9.dll not found !");
    }
    MessageBoxAnswer answer = ShowMessageBox(
        "DirectX Required",
        "This game requires Microsoft DirectX 9 to run. DirectX is a free download from Microsoft which will "
        "enhance\nthe multimedia capabilities of this computer.\n\nWould you like to download and install the "
        "latest version of DierctX now?",
        kMessageBoxYesNo);
    if (answer == kMessageBoxAnswerYes) OpenWebPage(g_DownloadPageUrl.c_str());
    ExitProgram(0);
    return false;
}

bool Init(const InitSettings& settings) {
    GraphicsState& st = GetState();
    LogScope scope(kLogInfo, "Vek::DX8Graphics::Init");
    R()->Log(kLogInfo, "IsSystemXP: %d", 0);
    if (!st.m_System && !CreateContext()) return false;

    GfxCaps caps;
    if (GfxSucceeded(st.m_System->GetDeviceCaps(&caps))) {
        R()->Log(kLogInfo, "d3d caps - max texture: %d, %d", caps.m_MaxTextureWidth, caps.m_MaxTextureHeight);
        R()->Log(kLogInfo, "d3d caps - max texture aspect: %d", caps.m_MaxTextureAspectRatio);
        if (caps.m_TextureCaps & kGfxTextureCapsSquareOnly) R()->Log(kLogWarning, "d3d caps - textures must be square");
    }

    st.m_DesiredWidth = u32(settings.m_WindowWidth);
    st.m_DesiredHeight = u32(settings.m_WindowHeight);
    st.m_BackBufferFormat = kGfxFmtUnknown;
    st.m_PresentParams = GfxPresentParams();
    st.m_FullScreen = settings.m_DisplayMode != kDisplayWindowed && settings.m_DisplayMode != kDisplayBorderless;
    st.m_ScreenViewport = ScreenRect{0, 0, settings.m_WindowWidth, settings.m_WindowHeight};

    std::vector<Graphics::DisplayMode> modes = EnumDisplayModes();
    if (modes.empty()) {
        Fatal(kNoModesError, "Critical Failure %d",
              "Video subsystem initialization ended with error code %d.\nThis might be caused by outdated "
              "graphics card drivers or multi-display management software.\nPlease restart the game to launch in "
              "safe mode ",
              kNoModesError);
        return false;
    }
    // The result needs no check: it is false only without modes, and that case has just been dealt
    // with.
    BuildPresentParams(settings, modes, false);
    st.m_PresentParams.m_AutoDepthStencilFormat = settings.m_DepthBuffer ? kGfxFmtD16 : kGfxFmtUnknown;

    // A window made here is destroyed by ShutDown; one given through SetWindow is left to its
    // owner.
    if (!st.m_Window) {
        st.m_Window = CreateHiddenWindow(settings.m_WindowWidth, settings.m_WindowHeight);
        st.m_OwnsWindow = st.m_Window != nullptr;
    }

    // Up to three attempts: hardware vertex processing, software, then software with the
    // back-buffer count set again, since the device layer gets a pointer to the parameters and may
    // change them. Anything but kGfxOk counts as a failure, and the device pointer is set to null
    // after each.
    GfxResult r = st.m_System->CreateDevice(st.m_Window, kGfxCreateHardwareVertexProcessing | kGfxCreateMultithreaded,
                                            &st.m_PresentParams, &st.m_Device);
    if (r < 0) R()->Log(kLogError, "Error: %s error description: %s\n", GfxResultName(r), GfxResultDescription(r));
    if (r != kGfxOk) {
        st.m_Device = nullptr;
        R()->Log(kLogWarning, "Failed to create D3D device - first attempt");
        r = st.m_System->CreateDevice(st.m_Window, kGfxCreateSoftwareVertexProcessing | kGfxCreateMultithreaded,
                                      &st.m_PresentParams, &st.m_Device);
        if (r != kGfxOk) {
            st.m_Device = nullptr;
            st.m_PresentParams.m_BackBufferCount = 1;
            R()->Log(kLogError, "Failed to create D3D device - second attempt");
            r = st.m_System->CreateDevice(st.m_Window, kGfxCreateSoftwareVertexProcessing | kGfxCreateMultithreaded,
                                          &st.m_PresentParams, &st.m_Device);
            if (r != kGfxOk) {
                st.m_Device = nullptr;
                R()->Log(kLogError, "Failed to create D3D device - third attempt");
                Fatal(kNoDeviceError, "VEK DX9 Error",
                      "Could not initialize the game because of problems with graphic drivers.\nPlease make sure "
                      "you are using the latest DirectX and graphic card drivers.",
                      0);
                return false;
            }
        }
    }

    SetupVistaStretch(settings);
    OnDeviceRestored(settings);

    GfxAdapterIdentifier id;
    st.m_System->GetAdapterIdentifier(&id);
    R()->Log(kLogInfo, "Adapter name: %s Adapter dec: %s, Driver: %s", id.m_DeviceName.c_str(),
             id.m_Description.c_str(), id.m_Driver.c_str());
    InitGraphicsScriptFeatures();
    return true;
}

namespace {

// Releases what the device keeps in its default pool, resets it for the
// settings and restores it.
bool ResetForSettings(const InitSettings& settings) {
    GraphicsState& st = GetState();
    ReleaseDefaultPoolResources();
    if (st.m_VistaStretch) {
        if (!RestoreSavedBackBuffer()) R()->Log(kLogWarning, "ReInit->ResetDevice Failed to set render target...");
        // SetupVistaStretch leaves the flag alone when the new settings do not scale; an old true
        // would make a later release look for surfaces that are gone.
        st.m_VistaStretch = false;
    }
    ReleaseStretchSurfaces();
    // These references would also block the reset. With them gone no redirection is active, so the
    // current target is cleared too.
    GfxSafeRelease(st.m_SavedRenderTarget);
    GfxSafeRelease(st.m_SavedDepth);
    st.m_CurrentRenderTarget = nullptr;

    // ChooseDisplayMode may have left the size of the old display mode here, so the requested size
    // has to be set again.
    st.m_DesiredWidth = u32(settings.m_WindowWidth);
    st.m_DesiredHeight = u32(settings.m_WindowHeight);
    st.m_FullScreen = settings.m_DisplayMode != kDisplayWindowed && settings.m_DisplayMode != kDisplayBorderless;
    if (!BuildPresentParams(settings, EnumDisplayModes(), true)) {
        // Without any fullscreen mode the settings cannot be applied.
        R()->Log(kLogError, "DX8 Graphics reinit failed: %d %d", kGfxErrNotAvailable, kGfxErrInvalidCall);
        return false;
    }
    st.m_PresentParams.m_AutoDepthStencilFormat = settings.m_DepthBuffer ? kGfxFmtD16 : kGfxFmtUnknown;
    if (st.m_OwnsWindow && !st.m_FullScreen) ResizeWindow(st.m_Window, settings.m_WindowWidth, settings.m_WindowHeight);

    GfxResult r = st.m_Device->Reset(&st.m_PresentParams);
    if (GfxFailed(r)) {
        st.m_PresentParams.m_BackBufferCount = 1;
        r = st.m_Device->Reset(&st.m_PresentParams);
        if (GfxFailed(r)) {
            R()->Log(kLogError, "DX8 Graphics reinit failed: %d %d", r, kGfxErrInvalidCall);
            return false;
        }
    }
    SetupVistaStretch(settings);
    OnDeviceRestored(settings);
    return true;
}

}  // namespace

bool ReInit(const InitSettings& settings) {
    GraphicsState& st = GetState();
    LogScope scope(kLogInfo, "Vek::DX8Graphics::ReInit");
    if (!st.m_Device) return false;
    // New settings may come while a frame is open (the application presents
    // it at its next update): it was drawn for the old settings and the
    // reset loses it, so its scene ends here and its end presents nothing.
    const bool frameOpen = st.m_InScene;
    if (frameOpen) {
        // Quads still queued belong to the abandoned frame; drawn later, they would turn up in the
        // first new one.
        st.m_PendingCount = 0;
        st.m_Device->EndScene();
        st.m_InScene = false;
    }
    const bool ok = ResetForSettings(settings);
    // Set only after the reset: OnDeviceRestored may call EndRendering for its cleared frame,
    // which would otherwise skip that present and use up the flag.
    st.m_FrameDropped = frameOpen;
    return ok;
}

// Releases dependents before what they depend on: resources before the device, the device before
// the system, and the library last, as the objects' code lives in it.
bool ShutDown() {
    GraphicsState& st = GetState();
    LogScope scope(kLogInfo, "Vek::DX8Graphics::ShutDown");
    if (st.m_Device) {
        SetRenderTarget(nullptr);
        GfxSafeRelease(st.m_VertexBuffer);
        GfxSafeRelease(st.m_IndexBuffer);
        ReleaseStretchSurfaces();
        GfxSafeRelease(st.m_SavedRenderTarget);
        GfxSafeRelease(st.m_SavedDepth);
        GfxSafeRelease(st.m_Effect);
        ApplySceneLight(true);
        DestroyPostProcessTargets();
        GfxSafeRelease(st.m_Device);
    }
    GfxSafeRelease(st.m_System);
    if (st.m_OwnsWindow) DestroyHiddenWindow(st.m_Window);
    if (st.m_Module) GfxFreeModule(st.m_Module);

    // Back to the state before the first Init; callers keep their render
    // targets, the fatal-error callback and the window system's window stay.
    std::function<void(int)> callback = std::move(st.m_FatalErrorCallback);
    // Taken out before the state is replaced: the list survives without surfaces, so
    // OnDeviceRestored can recreate them after the next Init.
    RenderTarget* targets = st.m_RenderTargets;
    SDL_Window* window = st.m_OwnsWindow ? nullptr : st.m_Window;
    for (RenderTarget* rt = targets; rt; rt = rt->m_Next) rt->ReleaseSurfaces();
    st = GraphicsState();
    st.m_FatalErrorCallback = std::move(callback);
    st.m_RenderTargets = targets;
    st.m_Window = window;
    return true;
}

}  // namespace DX8Graphics

namespace {

void ShutDownHook() { DX8Graphics::ShutDown(); }

// The text goes in as an argument, not as the format, so percent signs in it are printed as they
// are.
void LogDeviceLayerLine(int level, const char* text) { Root::Get()->Log(level, "%s", text); }

// The initialiser does the work: it runs during static initialisation, sends the device layer's
// log lines to Root and registers the hooks; the value itself carries no information.
const bool g_HooksSet = [] {
    GfxLog().SetHandler(&LogDeviceLayerLine);
    RootHooks& h = GetRootHooks();
    SetHookIfEmpty(h.m_GraphicsInit, &DX8Graphics::Init);
    SetHookIfEmpty(h.m_GraphicsReInit, &DX8Graphics::ReInit);
    SetHookIfEmpty(h.m_Shutdown, &ShutDownHook);
    SetHookIfEmpty(h.m_Activation, &Graphics::ClipCursorToPicture);
    SetHookIfEmpty(h.m_Cursor, &Graphics::WindowToVirtual);
    return true;
}();

}  // namespace
}  // namespace Vek
