// Conversions the GL device's files share: formats, surfaces' textures,
// packed colours.
#pragma once

#include "compat/d3d/gl/gl_device.h"

namespace gfx_gl {

struct GlFormat {
    GLint m_Internal;
    GLenum m_Format, m_Type;
    GLint m_Swizzle[4];
};

// The 8-bit formats of textures are unsized: the driver then keeps their
// texels in the order they come in (RGBA8 it reorders), which the software
// rasteriser's fast path for simple textured draws needs. Render targets
// (target) keep RGBA8: there, a minimum blend into the other order comes out
// wrong.
inline bool GlFormatOf(GfxFormat f, GlFormat* out, bool target = false) {
    const GLint rgba = target ? GL_RGBA8 : GL_RGBA;
    switch (f) {
        case kGfxFmtA8R8G8B8:
            *out = {rgba, GL_BGRA, GL_UNSIGNED_BYTE, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}};
            return true;
        case kGfxFmtX8R8G8B8:
            *out = {rgba, GL_BGRA, GL_UNSIGNED_BYTE, {GL_RED, GL_GREEN, GL_BLUE, GL_ONE}};
            return true;
        case kGfxFmtA4R4G4B4:
            *out = {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}};
            return true;
        case kGfxFmtL8: *out = {GL_R8, GL_RED, GL_UNSIGNED_BYTE, {GL_RED, GL_RED, GL_RED, GL_ONE}}; return true;
        default: return false;
    }
}

inline GfxGlTexture* TextureOf(GfxSurface* s) {
    auto* ts = dynamic_cast<GfxTextureSurface*>(s);
    return ts ? static_cast<GfxGlTexture*>(ts->Texture()) : nullptr;
}

inline void UnpackArgb(uint32_t c, float out[4]) {
    out[0] = float((c >> 16) & 255) / 255.0f;
    out[1] = float((c >> 8) & 255) / 255.0f;
    out[2] = float(c & 255) / 255.0f;
    out[3] = float(c >> 24) / 255.0f;
}

}  // namespace gfx_gl
