/*
 * Creates off-screen targets, keeps them in a doubly linked list headed in GraphicsState, and
 * switches the device between them and the back buffer. The list lets targets outlive their device
 * objects: ReleaseSurfaces drops the surfaces and texture, and Recreate builds them again in the
 * same object. SetRenderTarget saves the back buffer's surfaces when drawing leaves it and puts
 * them back on return. Destroying a target switches away from it, unlinks it and then deletes it.
 */
#include "engine/graphics/render_target.h"
#include "engine/graphics/render_state.h"

#include "compat/d3d/gfx_image.h"
#include "engine/core/root/root.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/graphics_state.h"

namespace Vek {

namespace {

// Smallest power of two not below v: 640 gives 1024, 512 stays 512 and 0 gives 1. The cap at
// 0x80000000 stops the loop for larger values, where another shift would give 0 and never end.
u32 PowerOfTwo(u32 v) {
    u32 p = 1;
    while (p < v && p < 0x80000000u) p <<= 1;
    return p;
}

Root* R() { return Root::Get(); }

}  // namespace

// A 640 x 480 target gets a 1024 x 512 texture, or 641 x 481 when fitted. Failure to get the
// texture or its surface is logged and leaves m_Valid false; nothing is thrown.
RenderTarget::RenderTarget(u32 width, u32 height, bool depth, bool alpha, bool fitted)
    : m_TextureWidth(fitted ? width + 1 : PowerOfTwo(width)), m_TextureHeight(fitted ? height + 1 : PowerOfTwo(height)),
      m_Width(width), m_Height(height),
      m_HasDepth(depth), m_Alpha(alpha), m_Fitted(fitted), m_Viewport{0, 0, s32(width), s32(height)} {
    GfxDevice* d = Graphics::GetState().m_Device;
    if (!d || GfxFailed(GfxCreateTexture(d, m_TextureWidth, m_TextureHeight, 1, kGfxUsageRenderTarget,
                                         alpha ? kGfxFmtA8R8G8B8 : kGfxFmtR8G8B8, kGfxPoolDefault, &m_Texture))) {
        m_Texture = nullptr;
        R()->Log(kLogError, "DX8::RenderTarget* -> Can't create texture of size: %d x %d", width, height);
        return;
    }
    if (!m_Texture) {
        R()->Log(kLogError, "DX8::RenderTarget* -> Bad Texture ");
        return;
    }
    if (GfxFailed(m_Texture->GetSurfaceLevel(0, &m_ColorSurface))) {
        m_ColorSurface = nullptr;
        R()->Log(kLogError, "DX8::RenderTarget* -> Can't acces surface of texture");
        return;
    }
    // A failed depth surface does not make the target invalid; it is then used without depth.
    if (m_HasDepth) CreateDepthSurface();
    m_Valid = true;
}

RenderTarget::~RenderTarget() { ReleaseSurfaces(); }

// The target is linked and returned even when its texture could not be created, so m_Valid tells
// whether it can be drawn into.
RenderTarget* RenderTarget::Create(u32 width, u32 height, bool depth, bool alpha, bool fitted) {
    auto* rt = new RenderTarget(width, height, depth, alpha, fitted);
    Graphics::GraphicsState& st = Graphics::GetState();
    rt->m_Next = st.m_RenderTargets;
    if (st.m_RenderTargets) st.m_RenderTargets->m_Previous = rt;
    st.m_RenderTargets = rt;
    return rt;
}

void RenderTarget::CreateDepthSurface() {
    GfxDevice* d = Graphics::GetState().m_Device;
    GfxFormat format = Graphics::GetSettings().m_DepthBuffer ? kGfxFmtD16 : kGfxFmtUnknown;
    if (GfxFailed(d->CreateDepthStencilSurface(m_TextureWidth, m_TextureHeight, format, &m_DepthSurface))) {
        m_DepthSurface = nullptr;
        R()->Log(kLogError, "Backbuffer for RT creation failed");
    }
}

// Uses the stored texture size, so the rounding isn't done again. The old image is not carried
// over.
void RenderTarget::Recreate() {
    ReleaseSurfaces();
    GfxDevice* d = Graphics::GetState().m_Device;
    if (!d || GfxFailed(GfxCreateTexture(d, m_TextureWidth, m_TextureHeight, 1, kGfxUsageRenderTarget,
                                         m_Alpha ? kGfxFmtA8R8G8B8 : kGfxFmtR8G8B8, kGfxPoolDefault, &m_Texture))) {
        m_Texture = nullptr;
        R()->Log(kLogError, "DX8::_ResetDevice -> Can't create texture of size: %d x %d", m_TextureWidth,
                 m_TextureHeight);
        return;
    }
    if (GfxFailed(m_Texture->GetSurfaceLevel(0, &m_ColorSurface))) {
        m_ColorSurface = nullptr;
        R()->Log(kLogError, "DX8::_ResetDevice -> Can't access surface of texture");
        return;
    }
    m_Valid = true;
    if (m_HasDepth) CreateDepthSurface();
}

// Sizes, flags and list links stay, which is all Recreate needs.
void RenderTarget::ReleaseSurfaces() {
    GfxSafeRelease(m_ColorSurface);
    GfxSafeRelease(m_DepthSurface);
    GfxSafeRelease(m_Texture);
    m_Valid = false;
}

// The links are cleared at the end, so a second call changes nothing: with no neighbours and not
// at the head, there is nothing to patch.
void RenderTarget::Unlink() {
    Graphics::GraphicsState& st = Graphics::GetState();
    if (m_Previous) m_Previous->m_Next = m_Next;
    else if (st.m_RenderTargets == this) st.m_RenderTargets = m_Next;
    if (m_Next) m_Next->m_Previous = m_Previous;
    m_Next = m_Previous = nullptr;
}

namespace Graphics {

bool SetRenderTarget(RenderTarget* target) {
    GraphicsState& st = GetState();
    if (target == st.m_CurrentRenderTarget) return false;
    FlushBatch(false);
    GfxDevice* d = st.m_Device;
    if (!d) return false;
    GfxViewport current;
    d->GetViewport(&current);
    ScreenRect r = target ? target->m_Viewport : st.m_ScreenViewport;
    if (target) {
        if (target->m_Alpha) {
            d->SetRenderState(kGfxRsSeparateAlphaBlendEnable, 1);
            // Alpha keeps the larger of old and new: a sprite of alpha 128 over an opaque 255
            // leaves 255, so the finished image gets no holes there.
            d->SetRenderState(kGfxRsBlendOpAlpha, kGfxBlendOpMax);
        } else {
            d->SetRenderState(kGfxRsSeparateAlphaBlendEnable, 0);
        }
        // Saved only when coming from the back buffer. Between two off-screen targets the device
        // would hand out the previous target's surface instead.
        if (!st.m_CurrentRenderTarget) {
            if (!st.m_SavedRenderTarget && GfxFailed(d->GetRenderTarget(0, &st.m_SavedRenderTarget))) {
                st.m_SavedRenderTarget = nullptr;
                R()->Log(kLogError, "GetRenderTargetfail <SetRenderTarget>");
            }
            if (GetSettings().m_DepthBuffer && !st.m_SavedDepth &&
                GfxFailed(d->GetDepthStencilSurface(&st.m_SavedDepth))) {
                st.m_SavedDepth = nullptr;
                R()->Log(kLogError, "GetDepthStencilSurface <SetRenderTarget>");
            }
        }
        if (GfxFailed(d->SetRenderTarget(0, target->m_ColorSurface)))
            R()->Log(kLogError, "SetRenderTarget <SetRenderTarget>");
        d->SetDepthStencilSurface(target->m_DepthSurface);
        st.m_CurrentRenderTarget = target;
    } else if (st.m_SavedRenderTarget) {
        st.m_CurrentRenderTarget = nullptr;
        d->SetRenderTarget(0, st.m_SavedRenderTarget);
        d->SetDepthStencilSurface(st.m_SavedDepth);
        // Gives back the references taken on leaving the back buffer, so the next departure
        // fetches its surfaces anew.
        GfxSafeRelease(st.m_SavedRenderTarget);
        GfxSafeRelease(st.m_SavedDepth);
    } else {
        R()->Log(kLogError, "Original surface was not saved properly!");
    }
    // The texture can be larger than the target, so the viewport confines drawing to the size
    // asked for, such as 640 x 480 within 1024 x 512.
    d->SetViewport(GfxViewport{u32(r.m_Left), u32(r.m_Top), u32(r.m_Right - r.m_Left), u32(r.m_Bottom - r.m_Top), 0, 1});
    // Comes after m_CurrentRenderTarget has changed, as the light is matched against it.
    ApplySceneLight();
    return true;
}

RenderTarget* GetRenderTarget() { return GetState().m_CurrentRenderTarget; }

void DestroyRenderTarget(RenderTarget*& target) {
    if (!target) return;
    // Done before the delete, so that neither the device nor m_CurrentRenderTarget is left on a
    // deleted target.
    if (GetState().m_CurrentRenderTarget == target) SetRenderTarget(nullptr);
    target->Unlink();
    delete target;
    target = nullptr;
}

// Both pointers end up null, and PostProcessPass creates the second target again when it needs it.
void DestroyPostProcessTargets() {
    DestroyRenderTarget(GetState().m_PostProcessA);
    DestroyRenderTarget(GetState().m_PostProcessB);
}

}  // namespace Graphics
}  // namespace Vek
