#pragma once
// What a device keeps bound: the textures of its two stages, the render
// target and depth surface with the back buffer and automatic depth surface
// that they return to, the vertex stream and the index buffer. Every slot
// holds one reference on its object. The devices derive from it.

#include "compat/d3d/gfx_device.h"

class GfxBindings {
public:
    GfxBindings() = default;
    GfxBindings(const GfxBindings&) = delete;
    GfxBindings& operator=(const GfxBindings&) = delete;
    ~GfxBindings() { ReleaseBindings(); }

    // A reference on the new object, the old one released.
    template <class T>
    static void Hold(T*& slot, T* object) {
        if (object) object->AddRef();
        GfxSafeRelease(slot);
        slot = object;
    }

protected:
    GfxResult BindTexture(uint32_t stage, GfxTexture* texture) {
        if (stage > 1) return kGfxErrInvalidCall;
        Hold(m_Textures[stage], texture);
        return kGfxOk;
    }
    void BindStream(GfxVertexBuffer* buffer, uint32_t offset, uint32_t stride) {
        Hold(m_Stream, buffer);
        m_StreamOffset = offset;
        m_StreamStride = stride;
    }
    // The bound render target or depth surface with a reference for the caller.
    GfxResult GiveRenderTarget(uint32_t index, GfxSurface** surface) const {
        if (index != 0 || !surface || !m_RenderTarget) return kGfxErrInvalidCall;
        return Give(m_RenderTarget, surface);
    }
    GfxResult GiveDepthStencil(GfxSurface** surface) const {
        if (!surface) return kGfxErrInvalidCall;
        return m_DepthStencil ? Give(m_DepthStencil, surface) : kGfxErrNotAvailable;
    }
    // Drawing goes to the back buffer and its automatic depth surface again.
    void TargetBackBuffer() {
        Hold(m_RenderTarget, m_BackBuffer);
        Hold(m_DepthStencil, m_AutoDepth);
    }
    // What a reset lets go of: textures, stream and indices.
    void ReleaseDrawBindings() {
        for (GfxTexture*& t : m_Textures) GfxSafeRelease(t);
        GfxSafeRelease(m_Stream);
        GfxSafeRelease(m_Indices);
    }
    void ReleaseBindings() {
        ReleaseDrawBindings();
        GfxSafeRelease(m_RenderTarget);
        GfxSafeRelease(m_DepthStencil);
        GfxSafeRelease(m_BackBuffer);
        GfxSafeRelease(m_AutoDepth);
    }

    GfxTexture* m_Textures[2] = {};
    GfxSurface* m_RenderTarget = nullptr;
    GfxSurface* m_DepthStencil = nullptr;
    GfxSurface* m_BackBuffer = nullptr;
    GfxSurface* m_AutoDepth = nullptr;
    GfxVertexBuffer* m_Stream = nullptr;
    uint32_t m_StreamOffset = 0, m_StreamStride = 0;
    GfxIndexBuffer* m_Indices = nullptr;

private:
    static GfxResult Give(GfxSurface* held, GfxSurface** surface) {
        held->AddRef();
        *surface = held;
        return kGfxOk;
    }
};
