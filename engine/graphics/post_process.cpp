/*
 * Runs the post-process passes over the image held in m_PostProcessA. BeginFramePostProcess loads
 * how many passes the frame has, and callers then add effect flags and strengths. Each
 * EndPostProcess call takes one from that count: the last draws the image to the back buffer, an
 * earlier one renders it into m_PostProcessB and swaps the two pointers, so m_PostProcessA holds
 * the newest result. A separable blur puts one more such pass in front of either.
 */
#include "engine/graphics/batch.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/graphics_state.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/render_target.h"
#include "engine/graphics/transforms.h"

#include <utility>

namespace Vek {
namespace Graphics {

namespace {

// Draws the bound image over (0, 0, width, height) with the post-process
// colour, sampling the part of the texture that uvOf covers.
void DrawPostProcessImage(f32 width, f32 height, const RenderTarget& uvOf) {
    GraphicsState& st = GetState();
    GfxMatrix saved = GetTransform();
    ResetTransform();
    DrawRect(0, 0, width, height, 0, st.m_PostProcessColor, 0, 0, f32(uvOf.m_Width) / f32(uvOf.m_TextureWidth),
             f32(uvOf.m_Height) / f32(uvOf.m_TextureHeight));
    SetTransform(saved);
    FlushBatch(false);
}

// The horizontal flag is up only during its own pass. The vertical flag stays set for the draw
// that follows, until EndPostProcess clears all flags.
void HorizontalPass() {
    GraphicsState& st = GetState();
    st.m_PostProcessFlags |= kPostProcessHorizontalPass;
    PostProcessPass();
    st.m_PostProcessFlags &= ~u32(kPostProcessHorizontalPass);
    st.m_PostProcessFlags |= kPostProcessVerticalPass;
}

}  // namespace

std::atomic<s32> PostProcessRequests{0};

void BeginFramePostProcess() {
    GraphicsState& st = GetState();
    st.m_PostProcessFlags = 0;
    // Copied once per frame, so a later change of the shared atomic does not disturb the countdown
    // already running.
    st.m_PostProcessCounter = PostProcessRequests.load();
}

// Flags add up, but a strength is overwritten, so the last saturation or blur request wins. For
// other flags the strength is ignored.
void RequestPostProcess(u32 flag, f32 strength) {
    GraphicsState& st = GetState();
    st.m_PostProcessFlags |= flag;
    if (flag & kPostProcessSaturation) st.m_Saturation = strength;
    if (flag & kPostProcessSeparableBlur) st.m_BlurStrength = strength;
}

u32 GetPostProcessFlags() { return GetState().m_PostProcessFlags; }

void SetPostProcessFlags(u32 flags) { GetState().m_PostProcessFlags = flags; }

f32 GetPostProcessSaturation() { return GetState().m_Saturation; }

void SetPostProcessColor(u32 color) { GetState().m_PostProcessColor = color; }

void EndPostProcess() {
    GraphicsState& st = GetState();
    if (st.m_PostProcessCounter == 0) return;
    u32 mode = st.m_RenderMode;
    SetRenderMode(kRenderModeEffect2D, true);
    SetBlendMode(kBlendAlpha);
    --st.m_PostProcessCounter;
    if (st.m_PostProcessA) {
        if (st.m_PostProcessCounter == 0) {
            if (st.m_PostProcessFlags & kPostProcessSeparableBlur) HorizontalPass();
            // After a horizontal pass m_PostProcessA is still the current target, so it has to be
            // left before it is read as a texture.
            SetRenderTarget(nullptr);
            SetTexture(st.m_PostProcessA->m_Texture);
            SetScreenProjection(ScreenRect{0, 0, LogicalWidth(), LogicalHeight()}, 0.5f);
            DrawPostProcessImage(f32(LogicalWidth()), f32(LogicalHeight()), *st.m_PostProcessA);
            SetTexture(nullptr);
        } else {
            if (st.m_PostProcessFlags & kPostProcessSeparableBlur) HorizontalPass();
            PostProcessPass();
        }
    }
    FlushBatch(false);
    st.m_PostProcessFlags = 0;
    SetRenderMode(mode, true);
}

// Needs m_PostProcessA to be set. The first call creates the second target at the window size
// divided by 1.5 and cut to whole pixels: 1280 x 720 gives 853 x 480.
void PostProcessPass() {
    GraphicsState& st = GetState();
    const InitSettings& s = GetSettings();
    f32 w = f32(s.m_WindowWidth) / 1.5f, h = f32(s.m_WindowHeight) / 1.5f;
    if (!st.m_PostProcessB) st.m_PostProcessB = RenderTarget::Create(u32(w), u32(h), false, false);
    SetRenderTarget(st.m_PostProcessB);
    SetTexture(st.m_PostProcessA->m_Texture);
    SetScreenProjection(ScreenRect{0, 0, s32(w), s32(h)}, 1.0f);
    SetBlendMode(kBlendAlpha);
    const RenderTarget& b = *st.m_PostProcessB;
    DrawPostProcessImage(f32(b.m_Width), f32(b.m_Height), b);
    std::swap(st.m_PostProcessA, st.m_PostProcessB);
    SetTexture(nullptr);
    SetScreenProjection(ScreenRect{0, 0, LogicalWidth(), LogicalHeight()}, 0.5f);
}

}  // namespace Graphics
}  // namespace Vek
