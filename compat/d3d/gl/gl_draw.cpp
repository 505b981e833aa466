// The GL device's draws: each draw's program, textures, blending and light,
// and the vertices streamed to it.
#include "compat/d3d/gl/gl_convert.h"
#include "compat/d3d/gl/gl_device.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <string_view>

using namespace gfx_gl;

namespace {

// A factor outside the listed ones falls back to GL_ONE, so an odd state value still gives a valid
// blend.
GLenum GlBlend(uint32_t b) {
    switch (b) {
        case kGfxBlendZero: return GL_ZERO;
        case kGfxBlendOne: return GL_ONE;
        case kGfxBlendSrcColor: return GL_SRC_COLOR;
        case kGfxBlendInvSrcColor: return GL_ONE_MINUS_SRC_COLOR;
        case kGfxBlendSrcAlpha: return GL_SRC_ALPHA;
        case kGfxBlendInvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
        case kGfxBlendDestAlpha: return GL_DST_ALPHA;
        case kGfxBlendInvDestAlpha: return GL_ONE_MINUS_DST_ALPHA;
        case kGfxBlendDestColor: return GL_DST_COLOR;
        case kGfxBlendInvDestColor: return GL_ONE_MINUS_DST_COLOR;
        default: return GL_ONE;
    }
}

// MIN and MAX ignore the factors in both interfaces.
GLenum GlBlendOp(uint32_t op) {
    switch (op) {
        case kGfxBlendOpSubtract: return GL_FUNC_SUBTRACT;
        case kGfxBlendOpRevSubtract: return GL_FUNC_REVERSE_SUBTRACT;
        case kGfxBlendOpMin: return GL_MIN;
        case kGfxBlendOpMax: return GL_MAX;
        // Add and any value not listed above both end up here.
        default: return GL_FUNC_ADD;
    }
}

// Always and any value not listed pass every fragment.
GLenum GlCompare(uint32_t c) {
    switch (c) {
        case kGfxCmpNever: return GL_NEVER;
        case kGfxCmpLess: return GL_LESS;
        case kGfxCmpEqual: return GL_EQUAL;
        case kGfxCmpLessEqual: return GL_LEQUAL;
        case kGfxCmpGreater: return GL_GREATER;
        case kGfxCmpNotEqual: return GL_NOTEQUAL;
        case kGfxCmpGreaterEqual: return GL_GEQUAL;
        default: return GL_ALWAYS;
    }
}

GLint GlAddress(uint32_t a) {
    return a == kGfxAddressMirror ? GL_MIRRORED_REPEAT : a == kGfxAddressClamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
}

// GL packs the minifying and the mipmap filter into one value. With no mip filter only one level
// is read; a mip filter other than none or point counts as linear. Linear with point mips, for
// example, gives GL_LINEAR_MIPMAP_NEAREST.
GLint GlMinFilter(uint32_t min, uint32_t mip) {
    bool linear = min == kGfxFilterLinear;
    if (mip == kGfxFilterNone) return linear ? GL_LINEAR : GL_NEAREST;
    if (mip == kGfxFilterPoint) return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
}

}  // namespace

void GfxGlDevice::SetEffectStages(GfxGlVertexStage vs, GfxGlPixelStage ps, const GfxGlEffectConstants& c) {
    m_Vs = vs;
    m_Ps = ps;
    // The new texture is referenced before the old one is released: when both are the same
    // texture, releasing first could drop its last reference.
    if (c.m_Texture) c.m_Texture->AddRef();
    GfxSafeRelease(m_EffectConstants.m_Texture);
    // The copy carries the texture pointer along; the reference taken above now belongs to it.
    m_EffectConstants = c;
}

// Sets blending, depth, culling and clip distances from the render states, turning each one off
// explicitly where it is not wanted, since GL keeps them from the draw before. PrepareDraw calls
// it once BindTargets has told whether the window is the target.
void GfxGlDevice::ApplyBlendDepthCull(bool toWindow, bool opaque) {
    const uint32_t* rs = m_RenderStates;
    // Blending by a source alpha of 1 keeps nothing of the old picture: the
    // software rasteriser then skips reading it, and what lies under it.
    if (rs[kGfxRsAlphaBlendEnable] && !(opaque && BlendsBySourceAlpha())) {
        // Without separate alpha blending, the alpha channel takes the colour's operation and
        // factors.
        bool separate = rs[kGfxRsSeparateAlphaBlendEnable] != 0;
        gl.Enable(GL_BLEND);
        gl.BlendEquationSeparate(GlBlendOp(rs[kGfxRsBlendOp]),
                                 GlBlendOp(separate ? rs[kGfxRsBlendOpAlpha] : rs[kGfxRsBlendOp]));
        gl.BlendFuncSeparate(GlBlend(rs[kGfxRsSrcBlend]), GlBlend(rs[kGfxRsDestBlend]),
                             GlBlend(separate ? rs[kGfxRsSrcBlendAlpha] : rs[kGfxRsSrcBlend]),
                             GlBlend(separate ? rs[kGfxRsDestBlendAlpha] : rs[kGfxRsDestBlend]));
    } else {
        gl.Disable(GL_BLEND);
    }
    // Needs both the state and a bound depth buffer. Disabling the test also stops depth writes in
    // GL, so the depth mask can stay as it is in the other branch.
    if (rs[kGfxRsZEnable] && m_DepthStencil) {
        gl.Enable(GL_DEPTH_TEST);
        gl.DepthFunc(GlCompare(rs[kGfxRsZFunc]));
        gl.DepthMask(rs[kGfxRsZWriteEnable] ? GL_TRUE : GL_FALSE);
    } else {
        gl.Disable(GL_DEPTH_TEST);
    }
    // Rows of render targets are stored top first, so a clockwise triangle on
    // screen is counter-clockwise in GL's window coordinates there.
    uint32_t cull = rs[kGfxRsCullMode];
    if (cull == kGfxCullCw || cull == kGfxCullCcw) {
        gl.Enable(GL_CULL_FACE);
        // The winding named front is the one that looks clockwise on screen, whichever way the
        // rows run. Culling clockwise triangles is then GL_FRONT and culling counter-clockwise
        // ones GL_BACK for both kinds of target.
        gl.FrontFace(toWindow ? GL_CW : GL_CCW);
        gl.CullFace(cull == kGfxCullCw ? GL_FRONT : GL_BACK);
    } else {
        gl.Disable(GL_CULL_FACE);
    }
    // Bit i of the state stands for plane i: a value of 5 enables distances 0 and 2 and disables 1
    // and 3.
    for (GLenum i = 0; i < 4; ++i) {
        if (rs[kGfxRsClipPlaneEnable] & (1u << i))
            gl.Enable(GL_CLIP_DISTANCE0 + i);
        else
            gl.Disable(GL_CLIP_DISTANCE0 + i);
    }
}

// Binds texture unit 0 with its sampler object and sends the sizes a fitted texture needs. The
// program must already be in use, because the uniform calls act on the current one.
void GfxGlDevice::ApplyTexture(GfxGlProgram& p) {
    bool fixed = m_Ps == kGlPsFixed;
    bool fitted = false;
    // Asked before the bind: it may make the texture go back to its full size, and that has to be
    // settled before its name is taken.
    GfxGlTexture* tex = SampledTexture(&fitted);
    gl.ActiveTexture(GL_TEXTURE0);
    // A nonzero m_TextureName takes the place of the texture's own name; with neither, nothing is
    // bound.
    gl.BindTexture(GL_TEXTURE_2D, m_TextureName ? m_TextureName : tex ? tex->Id() : 0);
    const GLint unit = 0;
    if (p.Changed(kGlUTex, &unit, sizeof(unit))) gl.Uniform1i(p.Location(kGlUTex), unit);
    if (fitted) {
        // Coordinates of the full size are wrapped or clamped in the program,
        // or moved onto the fitted texture by the vertex stage (see
        // DrawProgram); both need the two sizes.
        const uint32_t* ss = m_SamplerStates;
        GfxSurfaceDesc desc;
        tex->GetLevelDesc(0, &desc);
        const float size[2] = {float(desc.m_Width), float(desc.m_Height)};
        if (p.Changed(kGlUFitSize, size, sizeof(size))) gl.Uniform2f(p.Location(kGlUFitSize), size[0], size[1]);
        // The fitted size must belong to the name bound above, so it comes from m_TextureFitSize
        // when m_TextureName is used.
        const float texels[2] = {float(m_TextureName ? m_TextureFitSize[0] : tex->FitWidth()),
                                 float(m_TextureName ? m_TextureFitSize[1] : tex->FitHeight())};
        if (p.Changed(kGlUFitTexels, texels, sizeof(texels)))
            gl.Uniform2f(p.Location(kGlUFitTexels), texels[0], texels[1]);
        // One filter both ways (see SampledTexture).
        const GLint filter = !fixed || ss[kGfxSampMagFilter] == kGfxFilterLinear ? GL_LINEAR : GL_NEAREST;
        // One sampler object serves all fitted draws here; its last filter is remembered so that
        // it is set again only on a change.
        if (filter != m_FitSamplerFilter) {
            gl.SamplerParameteri(m_FitSampler, GL_TEXTURE_MIN_FILTER, filter);
            gl.SamplerParameteri(m_FitSampler, GL_TEXTURE_MAG_FILTER, filter);
            m_FitSamplerFilter = filter;
        }
        gl.BindSampler(0, m_FitSampler);
        return;
    }
    // A texture of one level samples it alike with or without mipmap
    // filtering; without, the software rasteriser works out no level of detail.
    const bool oneLevel = tex && tex->GetLevelCount() == 1;
    if (fixed) {
        const uint32_t* ss = m_SamplerStates;
        // With one level the mip filter is taken as none, so linear minifying gives GL_LINEAR
        // instead of GL_LINEAR_MIPMAP_LINEAR.
        const GLint params[4] = {GlMinFilter(ss[kGfxSampMinFilter], oneLevel ? kGfxFilterNone : ss[kGfxSampMipFilter]),
                                 ss[kGfxSampMagFilter] == kGfxFilterLinear ? GL_LINEAR : GL_NEAREST,
                                 GlAddress(ss[kGfxSampAddressU]), GlAddress(ss[kGfxSampAddressV])};
        const GLenum names[4] = {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER, GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T};
        for (int i = 0; i < 4; ++i) {
            // m_SamplerParams mirrors what m_Sampler holds, so both must be changed together or a
            // later change would be skipped.
            if (params[i] == m_SamplerParams[i]) continue;
            gl.SamplerParameteri(m_Sampler, names[i], params[i]);
            m_SamplerParams[i] = params[i];
        }
    }
    // A bound sampler object overrides the texture's own parameters, so the filters and addressing
    // above hold for whichever texture is on the unit.
    gl.BindSampler(0, fixed ? m_Sampler : oneLevel ? m_EffectSamplerOneLevel : m_EffectSampler);
}

// Picks the texture the draw samples: stage 0 for the fixed pixel stage, the effect's own
// otherwise. It also settles whether that is a fitted one, which both DrawProgram and ApplyTexture
// need to agree on. The result may be null; *fitted is written on every path.
GfxGlTexture* GfxGlDevice::SampledTexture(bool* fitted) {
    auto* tex = static_cast<GfxGlTexture*>(m_Ps == kGlPsFixed ? m_Textures[0] : m_EffectConstants.m_Texture);
    if (m_TextureName) {
        *fitted = m_TextureFitted;
        return tex;
    }
    if (!tex) {
        *fitted = false;
        return tex;
    }
    // Called for its effect on the texture, not for the name: Fitted() is read only after it.
    tex->Id();
    // The fitted programs sample as the full size does with wrapping or
    // clamping and one filter both ways (the effect's sampler wraps and
    // filters linearly); other states take the full size back.
    const uint32_t* ss = m_SamplerStates;
    if (tex->Fitted() && m_Ps == kGlPsFixed &&
        (ss[kGfxSampAddressU] == kGfxAddressMirror || ss[kGfxSampAddressV] == kGfxAddressMirror ||
         (ss[kGfxSampMinFilter] == kGfxFilterLinear) != (ss[kGfxSampMagFilter] == kGfxFilterLinear))) {
        // Id() is called again after the request, so that Fitted() below reports the state after
        // the change. Linear minifying with point magnifying leads here; wrapping on U with
        // clamping on V does not.
        tex->KeepFullSize();
        tex->Id();
    }
    *fitted = tex->Fitted();
    return tex;
}

// Gathers the states that shape the shader into a setup and gets the program for it. The draw
// calls use it to refuse a draw and to obtain the setup for NoteDraw; RunDraw calls it again when
// the draw is issued. Null means the render target has no texture or the program could not be had.
// In the first case setupOut is left untouched, in the second it is filled.
GfxGlProgram* GfxGlDevice::DrawProgram(GfxGlPixelSetup* setupOut, const uint8_t* vertices, size_t bytes,
                                       uint32_t stride) {
    if (!TextureOf(m_RenderTarget)) return nullptr;
    std::string errors;
    GfxGlPixelSetup setup;
    GfxGlTexture* sampled = SampledTexture(&setup.m_Fitted);
    setup.m_HasTex = sampled != nullptr;
    setup.m_AlphaFunc = m_RenderStates[kGfxRsAlphaTestEnable] ? int(m_RenderStates[kGfxRsAlphaFunc]) : 0;
    setup.m_Lit = LitDraw();
    // Only the colour bytes count: 0xFF000000 is no ambient light.
    setup.m_Ambient = (m_LightAmbient & 0xFFFFFFu) != 0;
    // A fitted texture is addressed as the sampler states ask (the effect's
    // sampler wraps), unless the draw's coordinates never reach its edges.
    const uint32_t* ss = m_SamplerStates;
    setup.m_FitClamp[0] = m_Ps == kGlPsFixed && ss[kGfxSampAddressU] == kGfxAddressClamp;
    setup.m_FitClamp[1] = m_Ps == kGlPsFixed && ss[kGfxSampAddressV] == kGfxAddressClamp;
    // This is what the vertices are passed in for. The same states can thus give different
    // programs for different coordinates.
    setup.m_FitDirect = sampled && setup.m_Fitted && SamplesFittedDirectly(*sampled, vertices, bytes, stride);
    const uint32_t* rs = m_RenderStates;
    const uint32_t op = rs[kGfxRsBlendOp];
    // MIN and MAX ignore the blend factors, so with them a source-alpha factor is passed to the
    // program through the setup instead.
    setup.m_SourceByAlpha = rs[kGfxRsAlphaBlendEnable] && (op == kGfxBlendOpMax || op == kGfxBlendOpMin) &&
                            rs[kGfxRsSrcBlend] == kGfxBlendSrcAlpha;
    if (m_Ps == kGlPsFixed) {
        // Each of the two stages is an operation followed by its three arguments, for colour and
        // alpha alike. They are filled in only for the fixed pixel stage, so an effect's program
        // does not vary with stage states it does not use.
        for (int s = 0; s < 2; ++s) {
            const uint32_t* t = m_StageStates[s];
            const uint32_t c[4] = {t[kGfxTssColorOp], t[kGfxTssColorArg0], t[kGfxTssColorArg1], t[kGfxTssColorArg2]};
            const uint32_t a[4] = {t[kGfxTssAlphaOp], t[kGfxTssAlphaArg0], t[kGfxTssAlphaArg1], t[kGfxTssAlphaArg2]};
            for (int i = 0; i < 4; ++i) {
                setup.m_ColorOps[s][i] = int(c[i]);
                setup.m_AlphaOps[s][i] = int(a[i]);
            }
        }
    }
    if (setupOut) *setupOut = setup;
    GfxGlProgram* p = m_Programs.Get(m_Vs, m_Ps, setup, &errors);
    if (!p && !errors.empty())
        GfxLog().Write(0, "GL device: the program of stages %d/%d does not build: %s", int(m_Vs), int(m_Ps),
                       errors.c_str());
    return p;
}

// Tells whether every pixel's alpha is known to be one. False means no more than not known, and it
// is the answer for all effects; blending then stays on, which gives the right picture for any
// alpha.
bool GfxGlDevice::WritesOpaque(const GfxGlPixelSetup& setup, const uint8_t* vertices, size_t bytes, uint32_t stride) {
    if (m_Ps != kGlPsFixed) return false;
    // Colours are stored B, G, R, A from byte 12 of each vertex.
    bool diffuse = true;
    // Alpha is the fourth byte of the colour, 12 + 3 = 15. With a stride of 24 the loop looks at
    // bytes 15, 39, 63 and so on, and ends at the first that is not 255.
    for (size_t a = 15; a < bytes && diffuse; a += stride) diffuse = vertices[a] == 255;
    auto* t = static_cast<GfxGlTexture*>(m_Textures[0]);
    // Brought up to date first: what it holds now is what the draw samples.
    if (t) t->Id();
    // The constant's alpha is its top byte.
    const bool constants[2] = {(m_StageStates[0][kGfxTssConstant] >> 24) == 255,
                               (m_StageStates[1][kGfxTssConstant] >> 24) == 255};
    return GfxGlFixedAlphaIsOne(setup, diffuse, !t || t->Opaque(), constants);
}

// Brings all GL state in line with the device's states for one draw. The targets come first,
// because their height and orientation feed the viewport, the culling, the flip and the light. The
// program comes before its uniforms.
void GfxGlDevice::PrepareDraw(GfxGlProgram& program, bool opaque) {
    GfxGlProgram* p = &program;
    uint32_t w = 0, h = 0;
    bool toWindow = false;
    BindTargets(&w, &h, &toWindow);
    const GfxViewport& vp = m_Viewport;
    // GL counts window rows from the bottom. In a window 600 high, a viewport at row 50 and 100
    // high starts at 600 - 50 - 100 = 450. A render target is stored top row first and takes the
    // row as it is.
    gl.Viewport(GLint(vp.m_X), toWindow ? GLint(h - vp.m_Y - vp.m_Height) : GLint(vp.m_Y), GLsizei(vp.m_Width),
                GLsizei(vp.m_Height));
    gl.DepthRange(vp.m_MinZ, vp.m_MaxZ);
    ApplyBlendDepthCull(toWindow, opaque);
    const float flip = toWindow ? 1.0f : -1.0f;

    gl.UseProgram(p->m_Id);
    if (m_Vs == kGlVsFixed) {
        GfxMatrix wvp = GfxMatrixMultiply(GfxMatrixMultiply(m_World, m_View), m_Projection);
        // Sent untransposed: the rows in memory become GL's columns, which matches the row-vector
        // product that ToPixels works out.
        if (p->Changed(kGlUWorldViewProj, &wvp, sizeof(wvp)))
            gl.UniformMatrix4fv(p->Location(kGlUWorldViewProj), 1, GL_FALSE, &wvp.m[0][0]);
        if (p->Changed(kGlUWorld, &m_World, sizeof(m_World)))
            gl.UniformMatrix4fv(p->Location(kGlUWorld), 1, GL_FALSE, &m_World.m[0][0]);
    } else {
        // An effect brings its matrix already multiplied; the device's world, view and projection
        // are not used for it.
        const GfxMatrix& wvp = m_EffectConstants.m_WorldViewProj3D;
        const GfxMatrix& tt = m_EffectConstants.m_TextureTransform3D;
        if (p->Changed(kGlUWorldViewProj, &wvp, sizeof(wvp)))
            gl.UniformMatrix4fv(p->Location(kGlUWorldViewProj), 1, GL_FALSE, &wvp.m[0][0]);
        if (p->Changed(kGlUTexTransform, &tt, sizeof(tt)))
            gl.UniformMatrix4fv(p->Location(kGlUTexTransform), 1, GL_FALSE, &tt.m[0][0]);
    }
    // A plane that is not enabled reads as zero: some drivers keep clipping
    // by the distances the shader writes while the plane is disabled.
    float planes[4][4] = {};
    for (uint32_t i = 0; i < 4; ++i)
        if (m_RenderStates[kGfxRsClipPlaneEnable] & (1u << i))
            std::memcpy(planes[i], m_ClipPlanes[i], sizeof(planes[i]));
    if (p->Changed(kGlUClipPlanes, planes, sizeof(planes)))
        gl.Uniform4fv(p->Location(kGlUClipPlanes), 4, &planes[0][0]);
    // Half a pixel in clip space, where the viewport is 2 wide: at 800 pixels, 1/800 is half of
    // 2/800. The sign of the second value follows the flip, so the picture shifts the same way in
    // both kinds of target. ToPixels applies the same shift and must be kept in step. An empty
    // viewport gives 0 instead of a division by zero.
    const float adjust[2] = {vp.m_Width ? 1.0f / float(vp.m_Width) : 0.0f,
                             vp.m_Height ? -flip / float(vp.m_Height) : 0.0f};
    if (p->Changed(kGlUPixelAdjust, adjust, sizeof(adjust)))
        gl.Uniform2f(p->Location(kGlUPixelAdjust), adjust[0], adjust[1]);
    if (p->Changed(kGlUFlipY, &flip, sizeof(flip))) gl.Uniform1f(p->Location(kGlUFlipY), flip);
    // Kept on the scale of 0 to 255, not brought to 0 to 1.
    const float alphaRef = float(m_RenderStates[kGfxRsAlphaRef] & 255);
    if (p->Changed(kGlUAlphaRef, &alphaRef, sizeof(alphaRef))) gl.Uniform1f(p->Location(kGlUAlphaRef), alphaRef);
    if (m_Ps == kGlPsFixed) {
        float constants[8];
        // Four floats for each stage: stage 1 starts at constants + 4.
        for (int s = 0; s < 2; ++s) UnpackArgb(m_StageStates[s][kGfxTssConstant], constants + 4 * s);
        if (p->Changed(kGlUConst, constants, sizeof(constants))) gl.Uniform4fv(p->Location(kGlUConst), 2, constants);
    } else {
        const GfxGlEffectConstants& e = m_EffectConstants;
        const float res[2] = {e.m_TexResX, e.m_TexResY};
        if (p->Changed(kGlUTexRes, res, sizeof(res))) gl.Uniform2f(p->Location(kGlUTexRes), res[0], res[1]);
        if (p->Changed(kGlUBlurStrength, &e.m_BlurStrength, sizeof(float)))
            gl.Uniform1f(p->Location(kGlUBlurStrength), e.m_BlurStrength);
        if (p->Changed(kGlUSaturation, &e.m_Saturation, sizeof(float)))
            gl.Uniform1f(p->Location(kGlUSaturation), e.m_Saturation);
    }
    // The light goes first: it makes unit 1 active, and ApplyTexture then leaves unit 0 active.
    ApplyLight(*p, h, toWindow);
    ApplyTexture(*p);
    // Bound before StreamVertices and the index buffer's binding in RunDraw, because a vertex
    // array object records both.
    gl.BindVertexArray(m_Vao);
}

// Tells whether the draw's own colour is to be multiplied by the light in texture 1. The aim is
// that a picture built from lit draws equals the lit picture.
bool GfxGlDevice::LitDraw() const {
    const uint32_t* rs = m_RenderStates;
    if (!m_Textures[1]) return false;
    if (!rs[kGfxRsAlphaBlendEnable]) return true;
    const uint32_t op = rs[kGfxRsBlendOp], src = rs[kGfxRsSrcBlend], dest = rs[kGfxRsDestBlend];
    if (op == kGfxBlendOpMin || op == kGfxBlendOpMax) return true;
    // out = A(src) + B(src) * dest: lighting A while dest is lit lights out,
    // unless A or B reads a colour (the destination's or the source's).
    const bool byAlpha = src == kGfxBlendZero || src == kGfxBlendOne || src == kGfxBlendSrcAlpha ||
                         src == kGfxBlendInvSrcAlpha || src == kGfxBlendDestAlpha || src == kGfxBlendInvDestAlpha;
    // Ordinary blending gives a*S + (1-a)*D; with S and D both scaled by a light L, that is L
    // times the unlit result. With a destination factor of the source colour it would be S*L *
    // D*L, which applies the light twice.
    return byAlpha && dest != kGfxBlendSrcColor && dest != kGfxBlendInvSrcColor;
}

void GfxGlDevice::ApplyLight(GfxGlProgram& p, uint32_t height, bool toWindow) {
    // GL gives a negative location for a uniform the program does not have; such a program needs
    // none of what follows.
    if (p.Location(kGlULight) < 0) return;
    auto* light = static_cast<GfxGlTexture*>(m_Textures[1]);
    // The sizes of a fitted texture are sent for unit 0 alone, so the light is kept at full size,
    // and this is asked before its name is taken below.
    if (light && light->Fitted()) light->KeepFullSize();
    gl.ActiveTexture(GL_TEXTURE1);
    gl.BindTexture(GL_TEXTURE_2D, light ? light->Id() : 0);
    // Clamped: a view's outer pixels take the light at its own edge, not
    // the light of the opposite one nor what the rest of its target holds.
    gl.BindSampler(1, m_LightSampler);
    const GLint unit = 1;
    if (p.Changed(kGlULight, &unit, sizeof(unit))) gl.Uniform1i(p.Location(kGlULight), unit);
    // The pixel centred at (x, y) in the viewport, rows top first, lies at
    // x + 0.5 + left in window coordinates and, in a target stored top row
    // first, at y + 0.5 + top; in the window, at height - (y + 0.5 + top).
    const float* m = m_LightMap;
    const float left = float(m_Viewport.m_X) + 0.5f, top = float(m_Viewport.m_Y) + 0.5f;
    // The light map is scale and offset per axis for viewport pixels, rewritten here for window
    // coordinates. Take m[0] = 0.5, m[1] = 0 and a viewport at column 10: left is 10.5 and the
    // offset -5.25, so the first pixel's centre, 10.5, gives 0. For a window the row runs the
    // other way: at height 600 and top 0.5, row 0 has its centre at 599.5, and -599.5*m[2] + m[3]
    // + 599.5*m[2] gives m[3] again.
    const float map[4] = {m[0], m[1] - left * m[0], toWindow ? -m[2] : m[2],
                          toWindow ? m[3] + (float(height) - top) * m[2] : m[3] - top * m[2]};
    if (p.Changed(kGlULightMap, map, sizeof(map))) gl.Uniform4fv(p.Location(kGlULightMap), 1, map);
    const GfxViewport& vp = m_Viewport;
    // The same rectangle that PrepareDraw gives to gl.Viewport, with the row counted from the
    // bottom for the window.
    const float viewport[4] = {float(vp.m_X), float(toWindow ? height - vp.m_Y - vp.m_Height : vp.m_Y),
                               float(vp.m_Width), float(vp.m_Height)};
    if (p.Changed(kGlUViewport, viewport, sizeof(viewport))) gl.Uniform4fv(p.Location(kGlUViewport), 1, viewport);
    float ambient[4];
    UnpackArgb(m_LightAmbient, ambient);
    if (p.Changed(kGlUAmbient, ambient, sizeof(ambient))) gl.Uniform4fv(p.Location(kGlUAmbient), 1, ambient);
}

// Mixes in which texture it is and also its stamp, so that a texture drawn to since counts as
// different although its pointer is the same. Null mixes as two zero values.
void GfxGlDevice::MixTexture(GfxTexture* texture) {
    auto* t = static_cast<GfxGlTexture*>(texture);
    m_Repeat.MixValue(t);
    m_Repeat.MixValue(t ? t->Stamp() : 0);
}

// Takes a position as a row vector through m to pixels. In a viewport 800 wide at 0, the middle of
// clip space gives (0 + 1/800 + 1) * 0.5 * 800 = 400.5. False means that the position cannot be
// used, and the callers then give up on the whole shape.
bool GfxGlDevice::ToPixels(const uint8_t* vertex, const GfxMatrix& m, float* px, float* py) const {
    float p[3];
    std::memcpy(p, vertex, sizeof p);
    float c[4];
    for (int j = 0; j < 4; ++j) c[j] = p[0] * m.m[0][j] + p[1] * m.m[1][j] + p[2] * m.m[2][j] + m.m[3][j];
    // A point behind the eye or outside the depth range would be clipped, which changes the shape.
    // The negated tests also turn away values that are not numbers.
    if (!(c[3] > 0) || !(c[2] >= 0 && c[2] <= c[3])) return false;
    // With the shift the vertex stage gives; rows top first.
    const GfxViewport& vp = m_Viewport;
    *px = float(vp.m_X) + (c[0] / c[3] + 1.0f / float(vp.m_Width) + 1) * 0.5f * float(vp.m_Width);
    *py = float(vp.m_Y) + (1 - (c[1] / c[3] - 1.0f / float(vp.m_Height))) * 0.5f * float(vp.m_Height);
    return std::isfinite(*px) && std::isfinite(*py);
}

// Gives a box of pixels that holds all the vertices, for NoteDraw. It can do so only for the fixed
// vertex stage, whose matrices are the device's own. The stride test covers the 12 bytes of a
// position and keeps the loop from standing still at a stride of 0.
bool GfxGlDevice::Footprint(const uint8_t* vertices, size_t bytes, uint32_t stride, GfxRect* area) const {
    if (m_Vs != kGlVsFixed || stride < 12 || m_Viewport.m_Width == 0 || m_Viewport.m_Height == 0) return false;
    const GfxMatrix m = GfxMatrixMultiply(GfxMatrixMultiply(m_World, m_View), m_Projection);
    float x0 = 1e30f, x1 = -1e30f, y0 = 1e30f, y1 = -1e30f;
    // Vertices that no index names are included too; that can only widen the box.
    for (size_t o = 0; o + 12 <= bytes; o += stride) {
        float px, py;
        if (!ToPixels(vertices + o, m, &px, &py)) return false;
        x0 = std::min(x0, px), x1 = std::max(x1, px), y0 = std::min(y0, py), y1 = std::max(y1, py);
    }
    // Without a vertex the limits still hold their starting values, with x0 above x1.
    if (x0 > x1) return false;
    // Every pixel the triangles may reach, within the viewport.
    const GfxViewport& vp = m_Viewport;
    // Rounded outward with a pixel to spare: from 10.5 to 20.5 gives 9 to 22. A box outside the
    // viewport can come out empty or inverted, and the method still returns true.
    area->m_Left = int32_t(std::max(float(vp.m_X), std::floor(x0) - 1));
    area->m_Top = int32_t(std::max(float(vp.m_Y), std::floor(y0) - 1));
    area->m_Right = int32_t(std::min(float(vp.m_X + vp.m_Width), std::ceil(x1) + 1));
    area->m_Bottom = int32_t(std::min(float(vp.m_Y + vp.m_Height), std::ceil(y1) + 1));
    return true;
}

// Turns four enabled clip planes into the box of pixels they leave. All four bits must be set, as
// a missing side leaves the region open. The world matrix is left out, unlike in Footprint, so the
// planes are taken as lying in world space.
bool GfxGlDevice::ClipPlanesArea(GfxRect* area) const {
    if (m_Vs != kGlVsFixed || (m_RenderStates[kGfxRsClipPlaneEnable] & 15u) != 15u || m_Viewport.m_Width == 0 ||
        m_Viewport.m_Height == 0)
        return false;
    // The corners where the side planes (0, 1) meet the top and bottom ones
    // (2, 3) on the plane z = 0 that 2D draws lie in, in pixels.
    const GfxMatrix m = GfxMatrixMultiply(m_View, m_Projection);
    float x0 = 1e30f, x1 = -1e30f, y0 = 1e30f, y1 = -1e30f, cx = 0, cy = 0;
    for (int i : {0, 1})
        for (int j : {2, 3}) {
            const float* a = m_ClipPlanes[i];
            const float* b = m_ClipPlanes[j];
            // At z = 0 each plane is a line, and the two are solved by Cramer's rule. For x = 10,
            // (1, 0, 0, -10), and y = 20, (0, 1, 0, -20), det is 1 and the corner is (10, 20).
            // Parallel lines have a det near 0 and no corner.
            const float det = a[0] * b[1] - b[0] * a[1];
            if (!(std::fabs(det) > 1e-12f)) return false;
            const float corner[3] = {(a[1] * b[3] - b[1] * a[3]) / det, (b[0] * a[3] - a[0] * b[3]) / det, 0};
            cx += corner[0] / 4, cy += corner[1] / 4;
            float px, py;
            if (!ToPixels(reinterpret_cast<const uint8_t*>(corner), m, &px, &py)) return false;
            x0 = std::min(x0, px), x1 = std::max(x1, px), y0 = std::min(y0, py), y1 = std::max(y1, py);
        }
    // The planes face the region between them.
    for (int i = 0; i < 4; ++i) {
        const float* p = m_ClipPlanes[i];
        // The centre of the four corners must lie on the kept side of each plane. If one plane
        // keeps x >= 10 and the other x <= 5, the centre 7.5 fails, since nothing is left between
        // them.
        if (!(p[0] * cx + p[1] * cy + p[3] >= 0)) return false;
    }
    // Keeps the values within what int32_t can hold before the conversions below; a value that is
    // not a number fails too.
    if (!(std::fabs(x0) < 1e9f && std::fabs(x1) < 1e9f && std::fabs(y0) < 1e9f && std::fabs(y1) < 1e9f)) return false;
    // One pixel wider on each side, and not cut to the viewport, unlike Footprint.
    area->m_Left = int32_t(std::floor(x0) - 1);
    area->m_Top = int32_t(std::floor(y0) - 1);
    area->m_Right = int32_t(std::ceil(x1) + 1);
    area->m_Bottom = int32_t(std::ceil(y1) + 1);
    return true;
}

// Tells whether the draw replaces what lies under every pixel it covers. An alpha test or a depth
// test could leave old pixels standing, so either one rules it out.
bool GfxGlDevice::OpaqueDraw(const GfxGlPixelSetup& setup, const uint8_t* vertices, size_t bytes, uint32_t stride) {
    const uint32_t* rs = m_RenderStates;
    if (m_Vs != kGlVsFixed || m_Ps != kGlPsFixed || rs[kGfxRsAlphaTestEnable] ||
        (rs[kGfxRsZEnable] && m_DepthStencil) || m_Viewport.m_Width == 0 || m_Viewport.m_Height == 0)
        return false;
    if (!rs[kGfxRsAlphaBlendEnable]) return true;
    // The states are checked first, so that the vertices are walked only when the answer depends
    // on them.
    return BlendsBySourceAlpha() && WritesOpaque(setup, vertices, bytes, stride);
}

// True when the result is S*a + D*(1-a) or S + D*(1-a). At a = 1 both are just S, for the alpha
// channel as well, because separate alpha blending is off. It says nothing about the alpha itself;
// the callers pair it with WritesOpaque.
bool GfxGlDevice::BlendsBySourceAlpha() const {
    const uint32_t* rs = m_RenderStates;
    return !rs[kGfxRsSeparateAlphaBlendEnable] && rs[kGfxRsBlendOp] == kGfxBlendOpAdd &&
           (rs[kGfxRsSrcBlend] == kGfxBlendSrcAlpha || rs[kGfxRsSrcBlend] == kGfxBlendOne) &&
           rs[kGfxRsDestBlend] == kGfxBlendInvSrcAlpha;
}

// Recognises two triangles that together fill an upright rectangle, and gives the pixels they are
// sure to cover. Any doubt returns false.
bool GfxGlDevice::RectangleOf(const uint8_t* vertices, size_t bytes, uint32_t stride, const uint32_t corners[6],
                              GfxRect* area) const {
    // Culling or clip planes could drop parts of it.
    if (m_RenderStates[kGfxRsCullMode] != kGfxCullNone || (m_RenderStates[kGfxRsClipPlaneEnable] & 15)) return false;
    const GfxMatrix m = GfxMatrixMultiply(GfxMatrixMultiply(m_World, m_View), m_Projection);
    float x[6], y[6];
    // A corner past the vertices fails the size test, as does the ~0u that DrawIndexedPrimitive
    // puts in for an index below minIndex.
    for (int i = 0; i < 6; ++i)
        if (size_t(corners[i]) * stride + 12 > bytes ||
            !ToPixels(vertices + size_t(corners[i]) * stride, m, &x[i], &y[i]))
            return false;
    // Two distinct values on each axis, and each triangle leaves out another
    // corner, diagonally opposite: together they cover the rectangle.
    const float x0 = *std::min_element(x, x + 6), x1 = *std::max_element(x, x + 6);
    const float y0 = *std::min_element(y, y + 6), y1 = *std::max_element(y, y + 6);
    int missing[2][2] = {};
    for (int t = 0; t < 2; ++t) {
        bool seen[2][2] = {};
        for (int k = 0; k < 3; ++k) {
            const int i = 3 * t + k;
            // Compared exactly: each corner must sit on the outermost values, so a rotated or
            // slanted shape fails.
            if ((x[i] != x0 && x[i] != x1) || (y[i] != y0 && y[i] != y1)) return false;
            seen[x[i] == x1][y[i] == y1] = true;
        }
        int n = 0;
        for (int a = 0; a < 2; ++a)
            for (int b = 0; b < 2; ++b)
                if (!seen[a][b]) {
                    missing[t][0] = a;
                    missing[t][1] = b;
                    ++n;
                }
        // Exactly one unused corner means three different ones. A triangle that repeats a corner,
        // or a shape of no width or height, leaves out more.
        if (n != 1) return false;
    }
    // For a square with corners 0, 1, 2 and 3 in turn, triangle 0 1 2 leaves out 3 and triangle 0
    // 2 3 leaves out 1. These differ on both axes, so the triangles share a diagonal. With the
    // same side missing on either axis, they would overlap and leave a gap.
    if (missing[0][0] == missing[1][0] || missing[0][1] == missing[1][1]) return false;
    // The pixels whose centres lie at least a quarter pixel inside, within the viewport.
    const GfxViewport& vp = m_Viewport;
    // Rounded inward, the opposite of Footprint, since these pixels are reported as replaced. From
    // 10.5 to 20.5 gives 11 to 20, with the right end left out: pixels 11 to 19.
    area->m_Left = int32_t(std::max(float(vp.m_X), std::ceil(x0 - 0.25f)));
    area->m_Top = int32_t(std::max(float(vp.m_Y), std::ceil(y0 - 0.25f)));
    area->m_Right = int32_t(std::min(float(vp.m_X + vp.m_Width), std::floor(x1 - 0.75f) + 1));
    area->m_Bottom = int32_t(std::min(float(vp.m_Y + vp.m_Height), std::floor(y1 - 0.75f) + 1));
    return true;
}

// Tells m_Repeat what the draw does to the back buffer, then mixes in what shapes the draw's
// picture. The draw calls run it after DrawProgram, which has made sure that the render target has
// a texture, and before the draw is issued or held back.
void GfxGlDevice::NoteDraw(const GfxGlPixelSetup& setup, const void* vertices, size_t bytes, uint32_t stride,
                           const std::vector<uint32_t>& corners, const void* indices, size_t indexBytes) {
    // A depth test against a buffer not found in m_ClearedDepths makes the draw depend on what was
    // there before.
    const bool readsOldDepth =
        m_RenderStates[kGfxRsZEnable] && m_DepthStencil &&
        std::find(m_ClearedDepths.begin(), m_ClearedDepths.end(), m_DepthStencil) == m_ClearedDepths.end();
    if (m_RenderTarget == m_BackBuffer) {
        const auto* v = static_cast<const uint8_t*>(vertices);
        GfxRect area;
        if (!m_Repeat.IsOn()) {
            m_Repeat.BackBufferDrawn(readsOldDepth);
        } else if (!readsOldDepth && OpaqueDraw(setup, v, bytes, stride)) {
            // It reads nothing of the old picture; its rectangles replace what
            // lay under them.
            m_Repeat.BackBufferOverwritten(GfxRect{});
            // Six corners make two triangles. Those that form no rectangle are passed over, so
            // their pixels are not claimed as replaced.
            for (size_t q = 0; q + 6 <= corners.size(); q += 6)
                if (RectangleOf(v, bytes, stride, corners.data() + q, &area)) m_Repeat.BackBufferOverwritten(area);
        } else if (Footprint(v, bytes, stride, &area)) {
            m_Repeat.BackBufferDrawn(readsOldDepth, &area);
        } else {
            // No box could be worked out, so the draw is reported without an area.
            m_Repeat.BackBufferDrawn(readsOldDepth);
        }
    } else {
        // The target's contents change, so it gets a new stamp; MixTexture then tells it apart
        // when a later draw samples it.
        TextureOf(m_RenderTarget)->Restamp();
    }
    if (!m_Repeat.IsOn()) return;
    m_Repeat.MixValue('D');
    m_Repeat.MixValue(m_StreamStride);
    m_Repeat.MixValue(m_RenderTarget);
    m_Repeat.MixValue(m_DepthStencil);
    // The state arrays are mixed whole, so even a state this draw does not use makes a difference.
    m_Repeat.Mix(m_RenderStates, sizeof m_RenderStates);
    m_Repeat.Mix(m_StageStates, sizeof m_StageStates);
    m_Repeat.Mix(m_SamplerStates, sizeof m_SamplerStates);
    m_Repeat.MixValue(m_World);
    m_Repeat.MixValue(m_View);
    m_Repeat.MixValue(m_Projection);
    m_Repeat.MixValue(m_Viewport);
    m_Repeat.Mix(m_ClipPlanes, sizeof m_ClipPlanes);
    m_Repeat.MixValue(m_Vs);
    m_Repeat.MixValue(m_Ps);
    for (GfxTexture* t : m_Textures) MixTexture(t);
    // Without a texture here LitDraw is false, and the light's values are left out.
    if (m_Textures[1]) {
        m_Repeat.MixValue(m_LightMap);
        m_Repeat.MixValue(m_LightAmbient);
    }
    if (m_Vs != kGlVsFixed || m_Ps != kGlPsFixed) {
        const GfxGlEffectConstants& e = m_EffectConstants;
        MixTexture(e.m_Texture);
        m_Repeat.MixValue(e.m_WorldViewProj3D);
        m_Repeat.MixValue(e.m_TextureTransform3D);
        const float values[4] = {e.m_TexResX, e.m_TexResY, e.m_BlurStrength, e.m_Saturation};
        m_Repeat.MixValue(values);
    }
    // The contents are mixed, not the buffer's address, so vertices rewritten in place are
    // noticed.
    m_Repeat.Mix(vertices, bytes);
    if (indices) m_Repeat.Mix(indices, indexBytes);
}

// Copies the vertices into a ring buffer and points the attributes at them. PrepareDraw must have
// bound the vertex array, which records the pointers.
void GfxGlDevice::StreamVertices(const void* data, size_t bytes, uint32_t stride) {
    gl.BindBuffer(GL_ARRAY_BUFFER, m_Ring);
    // Taken when the rest of the ring is too short. The size grows only if the draw exceeds the
    // whole ring: 10000 bytes with a ring of 4096 make it 8192, then 16384.
    if (m_RingOffset + bytes > m_RingSize) {
        // A new store: draws still reading the old one keep it.
        while (m_RingSize < bytes) m_RingSize *= 2;
        gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_RingSize), nullptr, GL_STREAM_DRAW);
        m_RingOffset = 0;
    }
    // Unsynchronised mapping does not wait for the GPU. That holds because the offset only moves
    // forward within one store, so no earlier draw reads the range being written.
    void* dst = gl.MapBufferRange(GL_ARRAY_BUFFER, GLintptr(m_RingOffset), GLsizeiptr(bytes),
                                  GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT | GL_MAP_INVALIDATE_RANGE_BIT);
    if (dst) {
        std::memcpy(dst, data, bytes);
        gl.UnmapBuffer(GL_ARRAY_BUFFER);
    }
    auto at = [this](size_t o) { return reinterpret_cast<const void*>(m_RingOffset + o); };
    // Position at byte 0, colour at 12 and texture coordinates at 16 make 24 bytes, the least
    // stride the draw calls accept. GL_BGRA puts the stored blue, green, red and alpha in order
    // for the shader.
    gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, GLsizei(stride), at(0));
    gl.VertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, GLsizei(stride), at(12));
    gl.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, GLsizei(stride), at(16));
    // Rounded up to a multiple of 256, so 300 bytes move the offset by 512.
    m_RingOffset += (bytes + 255) & ~size_t(255);
}

// The vertices a draw reads from the stream source, or null when they lie outside it.
const uint8_t* GfxGlDevice::StreamBytes(size_t first, size_t bytes) const {
    const auto* vb = static_cast<const GfxMemoryBuffer<GfxVertexBuffer>*>(m_Stream);
    // A stride under 24 is refused too, as the attributes set in StreamVertices would read into
    // the next vertex.
    if (!vb || m_StreamStride < 24 || first + bytes > vb->m_Bytes.size()) return nullptr;
    return vb->m_Bytes.data() + first;
}

// Draws triangle lists with 16-bit indices. The numVertices vertices from baseVertex + minIndex
// are what gets noted, copied and streamed. The draw then runs at once or is held back with copies
// of its data.
GfxResult GfxGlDevice::DrawIndexedPrimitive(GfxPrimitive type, int32_t baseVertex, uint32_t minIndex,
                                            uint32_t numVertices, uint32_t startIndex, uint32_t primitives) {
    // Worked out in 64 bits, so a negative base is seen as such: base -4 with minIndex 4 starts at
    // vertex 0, while base -5 gives -1 and is refused.
    int64_t firstVertex = int64_t(baseVertex) + minIndex;
    size_t bytes = size_t(numVertices) * m_StreamStride;
    const uint8_t* data =
        firstVertex < 0 ? nullptr : StreamBytes(m_StreamOffset + size_t(firstVertex) * m_StreamStride, bytes);
    if (!data || !m_Indices || type != kGfxTriangleList) return kGfxErrInvalidCall;
    if (primitives == 0) return kGfxOk;
    GfxGlPixelSetup setup;
    if (!DrawProgram(&setup, data, bytes, m_StreamStride)) return kGfxErrInvalidCall;
    // The copied vertices start at minIndex: index i reads vertex i - minIndex.
    const uint32_t count = primitives * 3;
    const auto& indexBytes = static_cast<GfxGlBuffer<GfxIndexBuffer>*>(m_Indices)->m_Bytes;
    // Both values are cut to the buffer. With 10 indices, a start of 6 and 2 triangles, first is
    // byte 12 and 4 indices are left; a start past the end leaves none.
    const size_t first = std::min(indexBytes.size(), size_t(startIndex) * 2);
    const size_t indexCount = std::min(indexBytes.size() - first, size_t(count) * 2) / 2;
    // Only a frame that may be left out asks which pixels its draws replace.
    std::vector<uint32_t> corners(TracksPixels() ? indexCount - indexCount % 6 : 0);
    for (size_t i = 0; i < corners.size(); ++i) {
        uint16_t index;
        std::memcpy(&index, indexBytes.data() + first + 2 * i, 2);
        // An index below minIndex has no vertex in the copied range; ~0u makes RectangleOf turn
        // those six corners down.
        corners[i] = index >= minIndex ? index - minIndex : ~0u;
    }
    NoteDraw(setup, data, bytes, m_StreamStride, corners, indexBytes.data() + first, indexCount * 2);
    // The same indices reach other vertices under another minIndex. The base needs no mixing, as
    // the vertices themselves were mixed.
    m_Repeat.MixValue(minIndex);
    if (!HoldingBack()) {
        // Null indices make RunDraw read them from the bound index buffer, beginning at
        // startIndex.
        RunDraw(GL_TRIANGLES, data, bytes, m_StreamStride, count, true, nullptr, startIndex, minIndex);
        return kGfxOk;
    }
    GfxGlHeldBack held;
    held.m_Mode = GL_TRIANGLES;
    held.m_Stride = m_StreamStride;
    // Copied, because the buffer may be rewritten before the held draw runs.
    held.m_Vertices.assign(data, data + bytes);
    // Indices past the buffer's end draw nothing.
    held.m_Indices.resize(indexCount - indexCount % 3);
    std::memcpy(held.m_Indices.data(), indexBytes.data() + first, held.m_Indices.size() * 2);
    held.m_Count = uint32_t(held.m_Indices.size());
    held.m_MinIndex = minIndex;
    HoldBack(std::move(held));
    return kGfxOk;
}

GfxResult GfxGlDevice::DrawPrimitive(GfxPrimitive type, uint32_t startVertex, uint32_t primitives) {
    // A fan shares its first vertex and an edge, so two triangles take 4 vertices against 6 in a
    // list.
    uint32_t count = type == kGfxTriangleFan ? primitives + 2 : primitives * 3;
    const uint8_t* data =
        StreamBytes(m_StreamOffset + size_t(startVertex) * m_StreamStride, size_t(count) * m_StreamStride);
    if (!data) return kGfxErrInvalidCall;
    if (primitives == 0) return kGfxOk;
    GfxGlPixelSetup setup;
    if (!DrawProgram(&setup, data, size_t(count) * m_StreamStride, m_StreamStride)) return kGfxErrInvalidCall;
    NoteDraw(setup, data, size_t(count) * m_StreamStride, m_StreamStride,
             TracksPixels() ? Corners(type, count) : std::vector<uint32_t>{});
    // The same vertices give other triangles as a fan than as a list, so the type counts too.
    m_Repeat.MixValue(type);
    Draw(type == kGfxTriangleFan ? GL_TRIANGLE_FAN : GL_TRIANGLES, data, count, m_StreamStride);
    return kGfxOk;
}

// Draws from the caller's memory. Its size cannot be checked here, so vertices must hold count *
// stride bytes for the count worked out below.
GfxResult GfxGlDevice::DrawPrimitiveUp(GfxPrimitive type, uint32_t primitives, const void* vertices, uint32_t stride) {
    if (!vertices || stride < 24) return kGfxErrInvalidCall;
    if (primitives == 0) return kGfxOk;
    uint32_t count = type == kGfxTriangleFan ? primitives + 2 : primitives * 3;
    const auto* bytes = static_cast<const uint8_t*>(vertices);
    GfxGlPixelSetup setup;
    if (!DrawProgram(&setup, bytes, size_t(count) * stride, stride)) return kGfxErrInvalidCall;
    NoteDraw(setup, bytes, size_t(count) * stride, stride,
             TracksPixels() ? Corners(type, count) : std::vector<uint32_t>{});
    m_Repeat.MixValue(type);
    // NoteDraw mixes the stream's stride, which this draw does not use, so its own is added.
    m_Repeat.MixValue(stride);
    Draw(type == kGfxTriangleFan ? GL_TRIANGLE_FAN : GL_TRIANGLES, static_cast<const uint8_t*>(vertices), count,
         stride);
    return kGfxOk;
}

// Writes the vertices as corners of a triangle list, six to a possible rectangle, for NoteDraw. A
// fan counts only with 4 vertices; others give nothing. A list drops what does not fill a six: 9
// vertices give 6 corners.
std::vector<uint32_t> GfxGlDevice::Corners(GfxPrimitive type, uint32_t count) {
    if (type == kGfxTriangleFan) return count == 4 ? std::vector<uint32_t>{0, 1, 2, 0, 2, 3} : std::vector<uint32_t>{};
    std::vector<uint32_t> corners(count - count % 6);
    for (uint32_t i = 0; i < corners.size(); ++i) corners[i] = i;
    return corners;
}

void GfxGlDevice::Draw(GLenum mode, const uint8_t* vertices, uint32_t count, uint32_t stride) {
    const size_t bytes = size_t(count) * stride;
    if (!HoldingBack()) {
        RunDraw(mode, vertices, bytes, stride, count, false, nullptr, 0, 0);
        return;
    }
    GfxGlHeldBack held;
    held.m_Mode = mode;
    held.m_Stride = stride;
    held.m_Count = count;
    // The held draw needs its own copy, since the caller's memory need not outlast the call.
    held.m_Vertices.assign(vertices, vertices + bytes);
    HoldBack(std::move(held));
}

// Issues one draw with the device's states as they stand at this moment. Indices come from the
// array if one is given, otherwise from the bound index buffer at startIndex. A negative opaque
// asks for it to be worked out here.
void GfxGlDevice::RunDraw(GLenum mode, const void* vertices, size_t bytes, uint32_t stride, uint32_t count,
                          bool indexed, const uint16_t* indices, uint32_t startIndex, uint32_t minIndex, int opaque) {
    GfxGlPixelSetup setup;
    GfxGlProgram* p = DrawProgram(&setup, static_cast<const uint8_t*>(vertices), bytes, stride);
    if (!p) return;
    if (opaque < 0)
        opaque = m_RenderStates[kGfxRsAlphaBlendEnable] &&
                 WritesOpaque(setup, static_cast<const uint8_t*>(vertices), bytes, stride);
    PrepareDraw(*p, opaque != 0);
    StreamVertices(vertices, bytes, stride);
    ++m_DrawsRun;
    if (!indexed) {
        // Starts at vertex 0, because the attribute pointers already hold the offset into the
        // ring.
        gl.DrawArrays(mode, 0, GLsizei(count));
        return;
    }
    size_t offset = 0;
    if (indices) {
        if (!m_HeldIndices) gl.GenBuffers(1, &m_HeldIndices);
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_HeldIndices);
        gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(count) * 2, indices, GL_STREAM_DRAW);
    } else {
        offset = size_t(startIndex) * 2;
        // The byte range the draw reads: a start of 6 with 6 indices is bytes 12 to 24.
        static_cast<GfxGlBuffer<GfxIndexBuffer>*>(m_Indices)->Bind(GL_ELEMENT_ARRAY_BUFFER, offset,
                                                                   offset + size_t(count) * 2);
    }
    // The streamed vertices begin at minIndex, so the base takes it off again: with minIndex 100,
    // index 103 reads vertex 3.
    gl.DrawElementsBaseVertex(mode, GLsizei(count), GL_UNSIGNED_SHORT, reinterpret_cast<const void*>(offset),
                              -GLint(minIndex));
}

// True when every vertex's texture coordinates stay at least half a texel inside a texture of this
// size. For a width of 64 that is 0.5 to 63.5 texels. Points within a triangle lie between its
// vertices, so linear filtering never reaches across an edge, and wrapping and clamping make no
// difference.
bool GfxGlCoordsInside(const uint8_t* vertices, size_t bytes, uint32_t stride, uint32_t width, uint32_t height) {
    // The coordinates end at byte 24 of a vertex. Data without one whole vertex proves nothing and
    // gives false.
    if (stride < 24 || bytes < stride || width == 0 || height == 0) return false;
    const float w = float(width), h = float(height);
    for (size_t at = 0; at + stride <= bytes; at += stride) {
        float uv[2];
        std::memcpy(uv, vertices + at + 16, sizeof uv);
        const float x = uv[0] * w, y = uv[1] * h;
        // Written so that a coordinate that is not a number fails.
        if (!(x >= 0.5f && x <= w - 0.5f && y >= 0.5f && y <= h - 0.5f)) return false;
    }
    return true;
}

bool GfxGlDevice::SamplesFittedDirectly(GfxGlTexture& fitted, const uint8_t* vertices, size_t bytes, uint32_t stride) {
    // An effect's vertex stage has a texture transform, so the stored coordinates do not tell
    // where it samples.
    if (m_Ps != kGlPsFixed || m_Vs != kGlVsFixed) return false;
    GfxSurfaceDesc desc;
    fitted.GetLevelDesc(0, &desc);
    // Checked against the size of level 0, the full size the coordinates are meant for, not
    // against the fitted one.
    return GfxGlCoordsInside(vertices, bytes, stride, desc.m_Width, desc.m_Height);
}
