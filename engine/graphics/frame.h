#pragma once
// The frame: beginning (device loss, scene, redirection into the
// post-process target), ending and presenting, clearing and viewports, and
// the post-process chain.

#include "compat/d3d/gfx_device.h"
#include "engine/graphics/graphics_types.h"

#include <atomic>

namespace Vek {
namespace Graphics {

// Raised by screens while they want the picture post-processed, lowered
// when they go; copied into the post-process counter at every frame start.
extern std::atomic<s32> PostProcessRequests;

// The frame start of the post-process chain: clears the post-process flags
// and takes the requested level count (PostProcessRequests) as the levels
// that this frame opens. The application calls it before BeginRendering.
void BeginFramePostProcess();

// False when no frame can be drawn now.
bool BeginRendering();
// Flushes, ends the scene and presents; the present's success.
bool EndRendering();
// Clears the current target's viewport (the depth buffer too when asked
// and present).
bool Clear(bool depth, f32 z, u32 color);
bool ApplyViewport();
// The pixels of the target drawing goes to: the current render target's
// viewport, or the back buffer's.
ScreenRect GetViewport();
// Asks for a pass of this frame's post-processing: kPostProcessSaturation
// with the saturation strength, kPostProcessSeparableBlur with the blur
// strength (other flags take no strength).
void RequestPostProcess(u32 flag, f32 strength);
// This frame's post-process flags (PostProcessFlag bits) and the
// saturation strength; the flags are set whole, without a strength.
u32 GetPostProcessFlags();
void SetPostProcessFlags(u32 flags);
f32 GetPostProcessSaturation();
// The colour the post-processed picture is drawn with.
void SetPostProcessColor(u32 color);
// Closes one post-process level.
void EndPostProcess();
// One pass from target A into target B with the current flags; then the two swap.
void PostProcessPass();
bool PresentVideo();
bool PresentVideo_Stretch();
bool PresentVideo_WindowStretch();
bool PresentRenderTexture();
void MouseDelayFix();

}  // namespace Graphics
}  // namespace Vek
