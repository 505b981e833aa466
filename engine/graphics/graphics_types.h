#pragma once
// Values the renderer's functions exchange with their callers.

#include "engine/core/types.h"

namespace Vek {

// The vertex of every primitive: position, diffuse colour 0xAARRGGBB and one
// texture coordinate (24 bytes, in this order).
struct BasicVertex {
    f32 m_X = 0, m_Y = 0, m_Z = 0;
    u32 m_Color = 0;
    f32 m_U = 0, m_V = 0;
};
static_assert(sizeof(BasicVertex) == 24, "BasicVertex is 24 bytes");

// A rectangle in pixels: left, top, right, bottom.
struct ScreenRect {
    s32 m_Left = 0, m_Top = 0, m_Right = 0, m_Bottom = 0;
};

// The clip rectangle; left and right both zero means no clipping.
struct ClipRect {
    f32 m_Left = 0, m_Top = 0, m_Right = 0, m_Bottom = 0;
};

// The 3D camera: perspective or orthographic projection.
struct Camera3D {
    f32 m_FovY = 0.785398163f;
    f32 m_Aspect = 16.0f / 9.0f;
    f32 m_Near = 1.0f;
    f32 m_Far = 1400.0f;
    bool m_Orthographic = false;
    f32 m_OrthoWidth = 1680.0f;
    f32 m_OrthoHeight = 1080.0f;
};

namespace Graphics {

// One entry of the adapter's mode list.
struct DisplayMode {
    u32 m_Width = 0, m_Height = 0, m_RefreshRate = 0;
};

// Where the picture sits inside the screen in the window-covering mode.
struct ScreenFitRect {
    s32 m_X = 0, m_Y = 0, m_Width = 0, m_Height = 0;
};

// Blend modes and post-process flag bits.
enum BlendMode : u32 {
    kBlendAlpha = 1,
    kBlendAdditiveAlpha = 2,
    kBlendAdditive = 3,
    kBlendMultiply = 4,
    kBlendReverseSubtract = 5,
    kBlendMax = 6,
    kBlendMin = 7,
};

enum RenderMode : u32 {
    kRenderModeNone = 0,
    kRenderMode2D = 1,
    kRenderModeEffect2D = 2,
    kRenderMode3D = 3,
    kRenderModeEffect3D = 4,
};

enum PostProcessFlag : u32 {
    kPostProcessBlur = 1,
    kPostProcessSaturation = 2,
    kPostProcessSeparableBlur = 4,
    kPostProcessHorizontalPass = 8,
    kPostProcessVerticalPass = 16,
};

}  // namespace Graphics
}  // namespace Vek
