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
u32 GetBlendMode();
// Combine modes 1 texture x diffuse, 2 texture x diffuse + constant,
// 3 texture x diffuse x constant (alpha too).
void SetTextureCombineMode(u32 mode);
void SetTextureConstantColor(u32 color);
u32 GetTextureCombineMode();
u32 GetTextureConstantColor();
void SetAlphaTest(bool enable, u8 reference);
// Stage 0's texture sampled linearly (the default) or by its nearest texel,
// both ways: a texture drawn texel for pixel reads the same either way, and
// the nearest texel costs the software renderer less.
void SetTextureFiltering(bool linear);
bool GetTextureFiltering();
void ResetDepthState();
// Binds stage 0; false when the texture was bound already.
bool SetTexture(GfxTexture* texture);
// The texture bound to stage 0.
GfxTexture* GetTexture();
// The scene light over what is drawn into the current render target (see
// GfxDevice::SetSceneLight): the light's texture coordinates 0..u1 x 0..v1
// lie over area, in units of the current 2D transform, and the ambient
// colour is added. Drawing into another target is unlit until it comes back
// to this one. Null light: off.
void SetSceneLight(GfxTexture* light, const ClipRect& area, f32 u1, f32 v1, u32 ambient);
void ClearSceneLight();
// Whether what is drawn now is lit.
bool IsSceneLit();
// Gives the device the scene light when drawing goes to its target (the
// render target switch calls it); drops it (and the reference) when release.
void ApplySceneLight(bool release = false);

}  // namespace Graphics
}  // namespace Vek
