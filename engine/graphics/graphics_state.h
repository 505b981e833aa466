#pragma once
// The renderer's one global state record: the device and its display
// geometry, the batch and the render-state cache, frames and render targets,
// transforms and clipping. The renderer is a set of functions over it; the
// record is private to the renderer (cmake/layers.txt), other libraries call
// the functions.

#include "compat/d3d/gfx_device.h"
#include "engine/core/root/init_settings.h"
#include "engine/graphics/graphics_types.h"

#include <functional>
#include <string>

namespace Vek {

class RenderTarget;

namespace Graphics {

struct GraphicsState {
    // Device, display modes and device loss.
    void* m_Module = nullptr;
    GfxCreateSystemFn m_CreateEntry = nullptr;
    GfxSystem* m_System = nullptr;
    GfxDevice* m_Device = nullptr;
    SDL_Window* m_Window = nullptr;
    // The window was made by the renderer (no main window was set).
    bool m_OwnsWindow = false;
    GfxPresentParams m_PresentParams;
    u32 m_DesiredWidth = 0, m_DesiredHeight = 0;
    GfxFormat m_BackBufferFormat = kGfxFmtUnknown;
    bool m_FullScreen = false;
    bool m_FullScreenModeChosen = false;
    bool m_ScalingOn = false;
    u32 m_VirtualWidth = 0, m_VirtualHeight = 0;
    u32 m_PictureX = 0, m_PictureY = 0, m_PictureWidth = 0, m_PictureHeight = 0;
    ScreenFitRect m_ScreenFit;
    u32 m_ChosenRefreshRate = 0;
    bool m_VistaStretch = false;
    GfxTexture* m_StretchTexture = nullptr;
    GfxSurface* m_StretchSurface = nullptr;
    GfxSurface* m_SavedBackBuffer = nullptr;
    GfxSurface* m_SavedDepthSurface = nullptr;
    bool m_DeviceLost = false;
    ScreenRect m_ScreenViewport;
    s32 m_DesktopRefresh = -1;
    std::function<void(int)> m_FatalErrorCallback;

    // Batch and render states.
    GfxVertexBuffer* m_VertexBuffer = nullptr;
    GfxIndexBuffer* m_IndexBuffer = nullptr;
    GfxEffect* m_Effect = nullptr;
    BasicVertex* m_LockedVertices = nullptr;
    u32 m_PendingCount = 0;
    u32 m_PrimitiveKind = 0;
    u32 m_RenderMode = kRenderModeNone;
    u32 m_BlendMode = 1;
    u32 m_CombineMode = 1;
    // Stage 0 samples its texture linearly (else the nearest texel).
    bool m_LinearFilter = true;
    u32 m_ConstantColor = 0xFFFFFFFFu;
    GfxTexture* m_BoundTexture = nullptr;
    bool m_AlphaTestEnabled = false;
    u8 m_AlphaRef = 5;
    u32 m_AlphaFunc = kGfxCmpGreaterEqual;
    bool m_DepthTest = false;
    bool m_DepthWrite = true;
    u32 m_DepthFunc = kGfxCmpLessEqual;
    // The scene light (a reference on its texture) and the render target it
    // lights (null: the back buffer).
    struct SceneLight {
        GfxTexture* m_Texture = nullptr;
        f32 m_Map[4] = {};
        u32 m_Ambient = 0;
        RenderTarget* m_Target = nullptr;
        // The device has it.
        bool m_Applied = false;
    } m_SceneLight;

    // Frames, render targets and post-processing.
    RenderTarget* m_RenderTargets = nullptr;
    RenderTarget* m_CurrentRenderTarget = nullptr;
    GfxSurface* m_SavedRenderTarget = nullptr;
    GfxSurface* m_SavedDepth = nullptr;
    s32 m_PostProcessCounter = 0;
    u32 m_PostProcessFlags = 0;
    f32 m_Saturation = 0;
    f32 m_BlurStrength = 0.5f;
    u32 m_PostProcessColor = 0xFFFFFFFFu;
    RenderTarget* m_PostProcessA = nullptr;
    RenderTarget* m_PostProcessB = nullptr;
    u32 m_PresentCounter = 0;
    bool m_BarToggle = true;
    // A scene begun by BeginRendering and not yet ended.
    bool m_InScene = false;
    // The open frame was given up by a reset (new display settings): its
    // end presents nothing.
    bool m_FrameDropped = false;
    // -1 until decided once per run.
    s32 m_MouseFix = -1;
    bool m_MouseFixLogOnce = true;
    ScreenRect m_CurrentViewport;

    // Transforms, projections and clipping.
    GfxMatrix m_View2D = GfxMatrixIdentity();
    GfxMatrix m_Projection2D = GfxMatrixIdentity();
    ScreenRect m_ScreenProjectionRect;
    GfxMatrix m_World3D = GfxMatrixIdentity();
    GfxMatrix m_View3D = GfxMatrixIdentity();
    GfxMatrix m_Projection3D = GfxMatrixIdentity();
    // The effect's 3D texture transform; identity so that textured 3D
    // shader drawing samples the texture as given.
    GfxMatrix m_TextureTransform3D = GfxMatrixIdentity();
    Camera3D m_Camera;
    GfxVector3 m_Eye{0, 0, 0}, m_Target{0, 0, 1}, m_Up{0, 1, 0};
    ClipRect m_ClipRect;
    bool m_ClipInScreenSpace = false;
    bool m_CustomClipPlanes = false;
    bool m_ClipPlanesDirty = false;
    GfxPlane m_ClipPlanes[4];
};

GraphicsState& GetState();

// The root's current display settings.
const InitSettings& GetSettings();
// The logical size of the 2D coordinate space (the window size when unset).
s32 LogicalWidth();
s32 LogicalHeight();

}  // namespace Graphics
}  // namespace Vek
