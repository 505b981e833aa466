/*
 * Redirects drawing into an off-screen target between BeginRender and EndRender, and stacks up to
 * three parts in one texture. Part records a size, PartAt derives the place from all recorded
 * sizes, and BeginRender makes the target large enough for them. There is one set of saved state,
 * so passes can't nest, and the clears work only during a pass.
 */
#include "game/dungeon/lum_shared_render_target.h"

#include "engine/graphics/batch.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/render_target.h"
#include "engine/graphics/transforms.h"

#include <algorithm>

LumSharedRenderTargetBase::~LumSharedRenderTargetBase() { FreeTexture(); }

bool LumSharedRenderTargetBase::BeginRender(s32 width, s32 height, const Vek::ScreenRect& projection, bool fitted) {
    return BeginRender(Vek::ScreenRect{0, 0, width, height}, projection, fitted);
}

bool LumSharedRenderTargetBase::BeginRender(const Vek::ScreenRect& part, const Vek::ScreenRect& projection,
                                            bool fitted) {
    // A Begin during a pass is refused, since it would overwrite the saved target with this one
    // and EndRender could not get back.
    if (part.m_Left < 0 || part.m_Top < 0 || part.m_Right <= part.m_Left || part.m_Bottom <= part.m_Top || m_Rendering)
        return false;
    // Draws still queued belong to the old target and must go out before the switch.
    Vek::Graphics::FlushBatch();
    s32 width = part.m_Right, height = part.m_Bottom;
    for (u32 i = 0; i < kParts; ++i) {
        const Vek::ScreenRect p = PartAt(i);
        width = std::max(width, p.m_Right);
        height = std::max(height, p.m_Bottom);
    }
    // A target of a device that went away, one too small for its parts, or
    // one without the padding this user reads, is made again.
    if (m_Target && (!m_Target->m_Valid || m_Target->m_Width < u32(width) || m_Target->m_Height < u32(height) ||
                     (m_Target->m_Fitted && !fitted)))
        FreeTexture();
    if (!m_Target) {
        m_Target = Vek::RenderTarget::Create(u32(width), u32(height), false, m_Alpha, fitted);
        ++m_Made;
    }
    // Leaves before anything is saved or switched, so a failed Begin needs no EndRender.
    if (!m_Target->m_Valid) return false;
    m_SavedTarget = Vek::Graphics::GetRenderTarget();
    m_SavedProjection = Vek::Graphics::GetScreenProjection();
    m_SavedTransform = Vek::Graphics::GetTransform();
    m_Target->m_Viewport = part;
    Vek::Graphics::SetRenderTarget(m_Target);
    Vek::Graphics::SetScreenProjection(projection, 0.5f);
    m_Rendering = true;
    return true;
}

// Parts without a height take neither rows nor a gap: heights 100, 0 and 50 put part 2 at row 108.
Vek::ScreenRect LumSharedRenderTargetBase::PartAt(u32 part) const {
    s32 top = 0;
    for (u32 i = 0; i < part && i < kParts; ++i)
        if (m_PartHeights[i] > 0) top += m_PartHeights[i] + kPartGap;
    if (part >= kParts) return {0, top, 0, top};
    return {0, top, m_PartWidths[part], top + m_PartHeights[part]};
}

// A new height moves every part below it, so a rectangle got earlier for a higher number may be
// out of date; PartAt gives the present one.
Vek::ScreenRect LumSharedRenderTargetBase::Part(u32 part, s32 width, s32 height) {
    if (part >= kParts || width <= 0 || height <= 0) return {};
    m_PartWidths[part] = width;
    m_PartHeights[part] = height;
    return PartAt(part);
}

void LumSharedRenderTargetBase::EndRender() {
    if (!m_Rendering) return;
    // The pass's queued draws have to reach this target before the old one returns.
    Vek::Graphics::FlushBatch();
    Vek::Graphics::SetRenderTarget(m_SavedTarget);
    Vek::Graphics::SetScreenProjection(m_SavedProjection, 0.5f);
    Vek::Graphics::SetTransform(m_SavedTransform);
    m_SavedTarget = nullptr;
    m_Rendering = false;
}

void LumSharedRenderTargetBase::ClearWhole(u32 color) {
    if (!m_Rendering || !m_Target) return;
    // Uses the texture's own size, which can exceed the size asked for when the target is not
    // fitted.
    ClearRect({0, 0, s32(m_Target->m_TextureWidth), s32(m_Target->m_TextureHeight)}, color);
}

void LumSharedRenderTargetBase::ClearRect(const Vek::ScreenRect& r, u32 color) {
    if (!m_Rendering || !m_Target) return;
    const s32 w = s32(m_Target->m_TextureWidth), h = s32(m_Target->m_TextureHeight);
    const Vek::ScreenRect part{std::clamp(r.m_Left, 0, w), std::clamp(r.m_Top, 0, h), std::clamp(r.m_Right, 0, w),
                               std::clamp(r.m_Bottom, 0, h)};
    if (part.m_Left >= part.m_Right || part.m_Top >= part.m_Bottom) return;
    // The clear follows the viewport, so the pass's own is set aside and applied again afterwards.
    const Vek::ScreenRect viewport = m_Target->m_Viewport;
    m_Target->m_Viewport = part;
    Vek::Graphics::ApplyViewport();
    Vek::Graphics::Clear(false, 0, color);
    m_Target->m_Viewport = viewport;
    Vek::Graphics::ApplyViewport();
}

void LumSharedRenderTargetBase::FreeTexture() {
    // Ending the pass first puts the saved target back, so the one destroyed is no longer being
    // drawn into.
    if (m_Rendering) EndRender();
    Vek::Graphics::DestroyRenderTarget(m_Target);
}

// A later BeginRender may remake the target, so fetch the texture again after it and don't store
// it.
GfxTexture* LumSharedRenderTargetBase::GetTexture() const { return m_Target ? m_Target->m_Texture : nullptr; }

u32 LumSharedRenderTargetBase::GetTextureWidth() const { return m_Target ? m_Target->m_TextureWidth : 0; }

u32 LumSharedRenderTargetBase::GetTextureHeight() const { return m_Target ? m_Target->m_TextureHeight : 0; }
