#pragma once
// The frame: beginning (device loss, scene, redirection into the
// post-process target), ending and presenting, clearing and viewports, and
// the post-process chain.

#include "engine/graphics/graphics_state.h"

namespace Vek {
namespace Graphics {

// False when no frame can be drawn now.
bool BeginRendering();
// Flushes, ends the scene and presents; the present's success.
bool EndRendering();
// Clears the current target's viewport (the depth buffer too when asked
// and present).
bool Clear(bool depth, f32 z, u32 color);
bool ApplyViewport();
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
