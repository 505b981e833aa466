#pragma once
// Render targets shared by number: instance N is made on first use, grows
// to the largest size asked for and lives until the process ends. Begin
// saves where drawing went (target, projection, transform) and draws into
// the target; End puts that back.

#include "compat/d3d/gfx_device.h"
#include "engine/graphics/graphics_types.h"

namespace Vek {
class RenderTarget;
}

class LumSharedRenderTargetBase {
public:
    LumSharedRenderTargetBase() = default;
    ~LumSharedRenderTargetBase();
    LumSharedRenderTargetBase(const LumSharedRenderTargetBase&) = delete;
    LumSharedRenderTargetBase& operator=(const LumSharedRenderTargetBase&) = delete;

    // The target at least width x height (remade when smaller), a viewport
    // of width x height with the projection; false without a device target.
    // A user that samples no further than a texel past the part it drew
    // passes fitted: a target made for it has the size asked for rather
    // than powers of two. One made so is remade rounded up for a user that
    // does not.
    bool BeginRender(s32 width, s32 height, const Vek::ScreenRect& projection, bool fitted = false);
    // The same with a viewport of the texture's pixels part (one of Part's):
    // a target made, or made again, holds every part asked for.
    bool BeginRender(const Vek::ScreenRect& part, const Vek::ScreenRect& projection, bool fitted = false);
    // Users that draw into one target side by side take a part of it each,
    // by number: the parts lie one under the other in number order, kPartGap
    // rows apart, at the left edge, each as wide and as high as its user
    // last asked. What one user draws so stays its own, and the device draws
    // the parts of one frame without changing target between them, unless
    // a draw between reads a part's texels close to another's.
    static constexpr u32 kParts = 3;
    static constexpr s32 kPartGap = 8;
    Vek::ScreenRect Part(u32 part, s32 width, s32 height);
    // Where part lies now (empty before its user asked).
    Vek::ScreenRect PartAt(u32 part) const;
    // Back to the saved target, projection (offset 0.5) and transform.
    void EndRender();
    // While rendering, clears the whole texture rather than the viewport:
    // the device clears a whole target without drawing, a part of one with
    // a drawn quad of its pixels.
    void ClearWhole(u32 color);
    // While rendering, clears the texture's pixels r, clamped to it: a part
    // of a target the device clears with a drawn quad of its pixels, as above.
    void ClearRect(const Vek::ScreenRect& r, u32 color);
    // Drops the target; the next Begin makes it again.
    void FreeTexture();
    GfxTexture* GetTexture() const;
    // The target's texture size (0 without one).
    u32 GetTextureWidth() const;
    u32 GetTextureHeight() const;
    bool IsRendering() const { return m_Rendering; }
    // Counts the targets made: a user that keeps what its target holds from
    // one pass to the next sees a new one by it.
    u32 Made() const { return m_Made; }

    Vek::RenderTarget* m_Target = nullptr;
    Vek::RenderTarget* m_SavedTarget = nullptr;
    Vek::ScreenRect m_SavedProjection;
    GfxMatrix m_SavedTransform = GfxMatrixIdentity();
    bool m_Rendering = false;
    // The target keeps an alpha channel (set before it is first made).
    bool m_Alpha = false;

private:
    u32 m_Made = 0;
    s32 m_PartWidths[kParts] = {}, m_PartHeights[kParts] = {};
};

template <u32 N>
class LumSharedRenderTarget : public LumSharedRenderTargetBase {
public:
    static LumSharedRenderTarget& Get() {
        static LumSharedRenderTarget instance;
        return instance;
    }
};

// The level's target: the light map, the creatures seen through walls and
// the orbs' liquid, in parts by these numbers, with an alpha channel for the
// creatures. The screen's draws read the first two parts before the liquid
// is drawn; lying below both, the liquid is drawn with them all the same.
constexpr u32 kKryLightPart = 0, kKrySeeThroughPart = 1, kKryLiquidPart = 2;
inline LumSharedRenderTargetBase& KryLevelTarget() {
    LumSharedRenderTargetBase& target = LumSharedRenderTarget<0>::Get();
    target.m_Alpha = true;
    return target;
}
