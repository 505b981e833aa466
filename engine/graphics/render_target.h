#pragma once
// Off-screen targets that callers draw into and then draw as textures.

#include "compat/d3d/gfx_device.h"
#include "engine/graphics/graphics_types.h"

namespace Vek {

class RenderTarget {
public:
    // Creates the texture and its surfaces. The texture has the next powers
    // of two, or with fitted the size asked for and one texel more each way:
    // a wrap reaches that column and row from either edge, and they hold what
    // the padding of a rounded-up texture holds.
    RenderTarget(u32 width, u32 height, bool depth, bool alpha, bool fitted = false);
    // Releases the surfaces and the texture. Callers unlink it first.
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // A new target linked at the head of the renderer's list.
    static RenderTarget* Create(u32 width, u32 height, bool depth, bool alpha, bool fitted = false);
    // Creates the texture and surfaces again after a device reset.
    void Recreate();
    // Lets go of the device objects before a reset; the target turns invalid.
    void ReleaseSurfaces();
    // Removes it from the renderer's list.
    void Unlink();

    GfxSurface* m_ColorSurface = nullptr;
    GfxSurface* m_DepthSurface = nullptr;
    RenderTarget* m_Next = nullptr;
    RenderTarget* m_Previous = nullptr;
    u32 m_TextureWidth = 0, m_TextureHeight = 0;
    u32 m_Width = 0, m_Height = 0;
    GfxTexture* m_Texture = nullptr;
    bool m_HasDepth = false;
    bool m_Valid = false;
    bool m_Alpha = false;
    bool m_Fitted = false;
    ScreenRect m_Viewport;

private:
    void CreateDepthSurface();
};

namespace Graphics {

// Draws into target, or into the back buffer for null; false when it is
// current already.
bool SetRenderTarget(RenderTarget* target);
// The target being drawn into; null for the back buffer.
RenderTarget* GetRenderTarget();
// Unlinks and deletes a target (null is ignored).
void DestroyRenderTarget(RenderTarget*& target);
void DestroyPostProcessTargets();

}  // namespace Graphics
}  // namespace Vek
