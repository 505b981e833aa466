/*
 * Opens a frame, ends it and brings the picture to the window, with its state in the GraphicsState
 * that GetState returns. BeginRendering deals with a lost device, opens the scene and may redirect
 * drawing into the post-process target; drawing may start only after it returns true. EndRendering
 * flushes the batch and chooses one present path, and each path closes the scene before it
 * presents. Clear and ApplyViewport flush first, because quads already queued belong to the old
 * picture or viewport.
 */
#include "engine/graphics/frame.h"

#include "engine/core/files/user_files.h"
#include "engine/core/root/root.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/device_texture.h"
#include "engine/graphics/graphics_device.h"
#include "engine/graphics/graphics_state.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/render_target.h"
#include "engine/graphics/transforms.h"

#include <cerrno>
#include <cstdio>

namespace Vek {
namespace Graphics {

namespace {

Root* R() { return Root::Get(); }

bool EndScene() {
    // Cleared before the call, so the flag is down even when the device reports an error.
    GetState().m_InScene = false;
    if (GfxSucceeded(GetState().m_Device->EndScene())) return true;
    R()->Log(kLogWarning, "DX8:EndRendering:EndScene != D3D_OK");
    return false;
}

void LogRect(const char* label, const GfxRect* r) {
    if (r) R()->Log(kLogWarning, "%s: %ld %ld, %ld %ld", label, long(r->m_Left), long(r->m_Top), long(r->m_Right),
                    long(r->m_Bottom));
    else R()->Log(kLogWarning, "%s: 0", label);
}

bool Present(const char* path, const GfxRect* source, const GfxRect* dest) {
    GfxResult r = GetState().m_Device->Present(source, dest);
    if (GfxSucceeded(r)) return true;
    R()->Log(kLogWarning, "%s", path);
    R()->Log(kLogWarning, "-----------------------------------------");
    R()->Log(kLogWarning, "DX8:EndRendering:Present != D3D_OK (%ld)", long(r));
    R()->Log(kLogWarning, "last err: %ld", long(errno));
    LogRect("src", source);
    LogRect("dst", dest);
    R()->Log(kLogWarning, "-----------------------------------------");
    return false;
}

bool MouseFixOn() {
    GraphicsState& st = GetState();
    // A negative value means not decided yet: the marker file is looked up once and the answer
    // kept, so a file added later counts only after ShutDown has reset the state.
    if (st.m_MouseFix < 0) {
        st.m_MouseFix = UserMarkerExists("mousefix.txt") && IsVistaOrLater() ? 1 : 0;
    }
    return st.m_MouseFix == 1;
}

// Draws at once, past the batch, so anything queued must have been flushed before.
void DrawFan(f32 x0, f32 y0, f32 x1, f32 y1, u32 color) {
    const BasicVertex fan[4] = {{x0, y0, 0, color, 0, 0}, {x1, y0, 0, color, 1, 0}, {x1, y1, 0, color, 1, 1},
                                {x0, y1, 0, color, 0, 1}};
    GetState().m_Device->DrawPrimitiveUp(kGfxTriangleFan, 2, fan, sizeof(BasicVertex));
}

}  // namespace

bool BeginRendering() {
    GraphicsState& st = GetState();
    if (!st.m_Device || !HandleDeviceLoss()) return false;
    if (GfxFailed(st.m_Device->BeginScene())) {
        R()->Log(kLogWarning, "DX8:BeginRendering != D3D_OK");
        return false;
    }
    st.m_InScene = true;
    // A drop noted by ReInit concerned the earlier frame; left set, it would stop this one from
    // being presented.
    st.m_FrameDropped = false;
    // A frame begins unlit.
    ClearSceneLight();
    // Device and cached value are cleared together, since the cache must tell what is really
    // bound.
    st.m_Device->SetTexture(0, nullptr);
    st.m_BoundTexture = nullptr;
    st.m_RenderMode = kRenderModeNone;
    if (st.m_PostProcessCounter > 0) {
        const InitSettings& s = GetSettings();
        // Made on first use at two thirds of the window: 1920x1080 gives 1280x720.
        if (!st.m_PostProcessA)
            st.m_PostProcessA = RenderTarget::Create(u32(f32(s.m_WindowWidth) / 1.5f), u32(f32(s.m_WindowHeight) / 1.5f),
                                                     s.m_DepthBuffer != 0, false);
        st.m_CurrentRenderTarget = nullptr;
        SetRenderTarget(st.m_PostProcessA);
        // The target may hold an older picture: start from black.
        Clear(true, 1.0f, 0xFF000000u);
    } else if (PostProcessRequests.load() == 0 && (st.m_PostProcessA || st.m_PostProcessB)) {
        // No window asks for post-processing any more: the targets are made
        // again when one does.
        DestroyPostProcessTargets();
    }
    return true;
}

bool EndRendering() {
    GraphicsState& st = GetState();
    if (!st.m_Device) return false;
    if (st.m_FrameDropped) {
        st.m_FrameDropped = false;
        return false;
    }
    FlushBatch(true);
    // A level was left open: the counter and the target are put back so that presenting works on
    // the main target again.
    if (st.m_PostProcessCounter > 0) {
        R()->Log(kLogWarning, "DX9:EndRendering:PostProcessCounter was not zero! Value %d", st.m_PostProcessCounter);
        st.m_PostProcessCounter = 0;
        SetRenderTarget(nullptr);
    }
    if (MouseFixOn()) MouseDelayFix();
    // Scaled fullscreen goes through the stretch texture when there is one, else through a
    // stretching present; unscaled fullscreen presents as it is. OnDeviceRestored switches
    // m_ScalingOn off for a moment to force the plain path here.
    if (st.m_FullScreen && st.m_ScalingOn) return st.m_VistaStretch ? PresentRenderTexture() : PresentVideo_Stretch();
    if (st.m_FullScreen) return PresentVideo();
    const InitSettings& s = GetSettings();
    if (s.m_DisplayMode == kDisplayBorderless && s.m_ProportionalScaling) return PresentVideo_WindowStretch();
    return PresentVideo();
}

bool PresentVideo() {
    if (!EndScene()) return false;
    return Present("PresentVideo()", nullptr, nullptr);
}

bool PresentVideo_Stretch() {
    GraphicsState& st = GetState();
    if (!EndScene()) return false;
    s32 x = s32(st.m_PictureX), y = s32(st.m_PictureY), w = s32(st.m_PictureWidth), h = s32(st.m_PictureHeight);
    // The frame fills only the virtual size at the top left of the back buffer; the present
    // stretches that part to the picture rectangle.
    GfxRect source{0, 0, s32(st.m_VirtualWidth), s32(st.m_VirtualHeight)};
    GfxRect dest{x, y, x + w, y + h};
    if (!Present("PresentVideo_Stretch()", &source, &dest)) return false;
    // The stretched present leaves the bars beside the picture alone, so every 30th success
    // blackens the left and top or the right and bottom ones, in turn; each side comes up once in
    // 60 presents.
    if (++st.m_PresentCounter > 29) {
        st.m_PresentCounter = 0;
        s32 bw = s32(st.m_PresentParams.m_BackBufferWidth), bh = s32(st.m_PresentParams.m_BackBufferHeight);
        if (st.m_BarToggle) {
            if (x > 0) PaintWindowBlack(0, y, x, y + h);
            if (y > 0) PaintWindowBlack(x, 0, x + w, y);
        } else {
            if (x > 0) PaintWindowBlack(x + w, y, bw, y + h);
            if (y > 0) PaintWindowBlack(x, y + h, x + w, bh);
        }
        st.m_BarToggle = !st.m_BarToggle;
    }
    return true;
}

bool PresentVideo_WindowStretch() {
    const ScreenFitRect& f = GetState().m_ScreenFit;
    if (!EndScene()) return false;
    GfxRect dest{f.m_X, f.m_Y, f.m_X + f.m_Width, f.m_Y + f.m_Height};
    return Present("PresentVideo_WindowStretch()", nullptr, &dest);
}

bool PresentRenderTexture() {
    GraphicsState& st = GetState();
    GfxDevice* d = st.m_Device;
    // The frame was drawn into m_StretchTexture, so the real back buffer has to be current before
    // the texture is drawn onto it.
    if (!st.m_SavedBackBuffer || GfxFailed(d->SetRenderTarget(0, st.m_SavedBackBuffer)))
        R()->Log(kLogWarning, "DX8->EndRendering Failed to set render target... (1)");
    if (GfxFailed(d->SetTexture(0, st.m_StretchTexture)))
        R()->Log(kLogWarning, "DX8->EndRendering Failed to set render texture... (1)");
    d->SetRenderState(kGfxRsSrcBlend, kGfxBlendSrcAlpha);
    d->SetRenderState(kGfxRsDestBlend, kGfxBlendInvSrcAlpha);
    st.m_View2D = GfxMatrixIdentity();
    d->SetTransform(kGfxTransformView, st.m_View2D);
    // Mirroring keeps linear filtering from mixing in the opposite edge of the picture; wrapping
    // is set again below, as tiled drawing needs it.
    d->SetSamplerState(0, kGfxSampAddressU, kGfxAddressMirror);
    d->SetSamplerState(0, kGfxSampAddressV, kGfxAddressMirror);
    const InitSettings& s = GetSettings();
    SetScreenProjection(ScreenRect{0, 0, s.m_WindowWidth, s.m_WindowHeight}, 0.5f);

    f32 vw = f32(st.m_VirtualWidth), vh = f32(st.m_VirtualHeight);
    f32 bw = f32(st.m_PresentParams.m_BackBufferWidth), bh = f32(st.m_PresentParams.m_BackBufferHeight);
    // The picture rectangle is in back-buffer pixels, but the projection spans the virtual size.
    // For 800x600 on 1920x1080 a picture from x 240 to 1680 becomes 100 to 700.
    f32 x0 = f32(st.m_PictureX) * vw / bw, x1 = f32(st.m_PictureX + st.m_PictureWidth) * vw / bw;
    f32 y0 = f32(st.m_PictureY) * vh / bh, y1 = f32(st.m_PictureY + st.m_PictureHeight) * vh / bh;
    DrawFan(x0, y0, x1, y1, 0xFFFFFFFFu);
    d->SetSamplerState(0, kGfxSampAddressU, kGfxAddressWrap);
    d->SetSamplerState(0, kGfxSampAddressV, kGfxAddressWrap);

    if (++st.m_PresentCounter > 29) {
        st.m_PresentCounter = 0;
        d->SetTexture(0, nullptr);
        if (x0 > 0) {
            if (st.m_BarToggle) DrawFan(0, y0, x0, y1, 0xFF000000u);
            else DrawFan(x1, y0, vw, y1, 0xFF000000u);
        }
        if (y0 > 0) {
            if (st.m_BarToggle) DrawFan(x0, 0, x1, y0, 0xFF000000u);
            else DrawFan(x0, y1, x1, vh, 0xFF000000u);
        }
        st.m_BarToggle = !st.m_BarToggle;
    }
    if (!EndScene()) return false;
    GfxResult r = d->Present(nullptr, nullptr);
    if (GfxFailed(r)) {
        R()->Log(kLogWarning, "DX8:EndRendering:Present != D3D_OK, result:%ld", long(r));
        return false;
    }
    // The next frame has to go into the texture again; a failure is logged, but this frame has
    // been presented and counts as a success.
    if (!st.m_StretchSurface || GfxFailed(d->SetRenderTarget(0, st.m_StretchSurface)))
        R()->Log(kLogWarning, "DX8->EndRendering Failed to set render target... (2)");
    else
        d->SetDepthStencilSurface(st.m_SavedDepthSurface);
    return true;
}

void MouseDelayFix() {
    GraphicsState& st = GetState();
    GfxSurface* target = nullptr;
    if (GfxFailed(st.m_Device->GetRenderTarget(0, &target))) {
        R()->Log(kLogWarning, "Failed to get render target... (mouse delay fix)");
        return;
    }
    GfxSurfaceDesc desc;
    if (GfxFailed(target->GetDesc(&desc))) {
        R()->Log(kLogWarning, "Failed to get level desc... (mouse delay fix)");
        target->Release();
        return;
    }
    {
        std::lock_guard<std::mutex> lock(GetTextureLockMutex());
        GfxLockedRect locked;
        GfxRect rect{0, 0, 2, 2};
        // Locking even a 2x2 corner for reading makes the processor wait until the graphics card
        // has finished its queue, so frames cannot pile up and delay the cursor. It needs the
        // lockable back buffer that SetCommonPresentParams asks for.
        if (GfxSucceeded(target->LockRect(&locked, &rect, kGfxLockReadOnly | kGfxLockNoDirtyUpdate))) {
            target->UnlockRect();
        } else if (st.m_MouseFixLogOnce) {
            st.m_MouseFixLogOnce = false;
            R()->Log(kLogWarning, "mouse delay fix -> Failed to lock texture...");
        }
    }
    // GetRenderTarget added a reference; each way out after it has to give it back.
    target->Release();
}

bool Clear(bool depth, f32 z, u32 color) {
    GraphicsState& st = GetState();
    FlushBatch(false);
    if (!st.m_Device) return false;
    u32 flags = kGfxClearTarget;
    // Asking to clear a depth buffer that the target does not have would make the whole call fail,
    // colour included.
    bool hasDepth = st.m_CurrentRenderTarget ? st.m_CurrentRenderTarget->m_DepthSurface != nullptr
                                             : GetSettings().m_DepthBuffer != 0;
    if (depth && hasDepth) flags |= kGfxClearZBuffer;
    GfxResult r = st.m_Device->Clear(flags, color, z);
    if (GfxFailed(r)) {
        R()->Log(kLogWarning, "DX8:Clear != D3D_OK (%d)", r);
        return false;
    }
    return true;
}

bool ApplyViewport() {
    GraphicsState& st = GetState();
    FlushBatch(false);
    if (!st.m_Device) return false;
    ScreenRect r = st.m_CurrentRenderTarget ? st.m_CurrentRenderTarget->m_Viewport : st.m_ScreenViewport;
    st.m_CurrentViewport = r;
    GfxViewport vp{u32(r.m_Left), u32(r.m_Top), u32(r.m_Right - r.m_Left), u32(r.m_Bottom - r.m_Top), 0, 1};
    return GfxSucceeded(st.m_Device->SetViewport(vp));
}

ScreenRect GetViewport() {
    const GraphicsState& st = GetState();
    return st.m_CurrentRenderTarget ? st.m_CurrentRenderTarget->m_Viewport : st.m_ScreenViewport;
}

}  // namespace Graphics
}  // namespace Vek
