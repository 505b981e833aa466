#pragma once
// Cached render-state setters: each does nothing when the value is already
// set and flushes the batch before it changes the device. Also the built-in
// effect.

#include "compat/d3d/gfx_device.h"
#include "engine/graphics/graphics_types.h"

namespace Vek {
namespace Graphics {

void LoadEffect();
bool AreShadersSupported();
// Blend modes 1..7 (alpha, additive by alpha, additive, multiply, reverse
// subtract, max, min); other values are only cached.
void SetBlendMode(u32 mode);
// Combine modes 1 texture x diffuse, 2 texture x diffuse + constant,
// 3 texture x diffuse x constant (alpha too).
void SetTextureCombineMode(u32 mode);
void SetTextureConstantColor(u32 color);
u32 GetTextureCombineMode();
u32 GetTextureConstantColor();
void SetAlphaTest(bool enable, u8 reference);
void ResetDepthState();
// Binds stage 0; false when the texture was bound already.
bool SetTexture(GfxTexture* texture);

}  // namespace Graphics
}  // namespace Vek
