#pragma once
// The GLSL programs that stand in for the fixed-function stages and for the
// techniques of the built-in effect.

#include "compat/d3d/gl/gl_functions.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>

enum GfxGlVertexStage { kGlVsFixed, kGlVsShader3D };

enum GfxGlPixelStage {
    kGlPsFixed,
    kGlPsSimple,
    kGlPsSimpleNoTex,
    kGlPsBlur,
    kGlPsBlurX,
    kGlPsBlurY,
    kGlPsBlurLuminance,
    kGlPsBlurYLuminance,
    kGlPsSaturation,
};

enum GfxGlUniform {
    kGlUWorldViewProj,
    kGlUWorld,
    kGlUTexTransform,
    kGlUClipPlanes,
    kGlUPixelAdjust,
    kGlUTex,
    kGlUAlphaRef,
    kGlUConst,
    kGlUTexRes,
    kGlUBlurStrength,
    kGlUSaturation,
    kGlUFlipY,
    kGlUFitSize,
    kGlUFitTexels,
    kGlULight,
    kGlULightMap,
    kGlUAmbient,
    kGlUViewport,
    kGlUniformCount,
};

// What shapes a pixel program besides its stage: whether a texture is bound,
// whether the scene light is applied, how a fitted texture is addressed, the
// alpha test's function (0 = off) and, for the fixed-function stage, per
// texture stage the colour and alpha op with arguments 0, 1 and 2. Each setup
// gets a program of its own that does only that work.
struct GfxGlPixelSetup {
    bool m_HasTex = false;
    // The texture is kept at its picture's extent (GfxGlTexture::Fitted).
    bool m_Fitted = false;
    // The colour is multiplied by the scene light at the pixel, with the
    // ambient colour added to the light when m_Ambient (not black).
    bool m_Lit = false;
    bool m_Ambient = false;
    // Per axis, a fitted texture's coordinates are clamped rather than wrapped.
    bool m_FitClamp[2] = {};
    // A fitted texture's coordinates stay inside its picture (see
    // GfxGlCoordsInside): the vertex stage moves them onto the fitted
    // texture, which the pixels sample as they come (fixed vertex stage).
    bool m_FitDirect = false;
    // The colour is multiplied by its alpha (a minimum or maximum blend whose
    // source factor is the source alpha).
    bool m_SourceByAlpha = false;
    int m_AlphaFunc = 0;
    int m_ColorOps[2][4] = {};
    int m_AlphaOps[2][4] = {};
};

// Whether the fixed stages of setup give alpha 1 at every pixel, knowing
// which of their inputs do: the vertices' colours, the texture (also true
// without one) and each stage's constant.
bool GfxGlFixedAlphaIsOne(const GfxGlPixelSetup& setup, bool diffuse, bool texture, const bool constants[2]);

class GfxGlProgram {
public:
    GLuint m_Id = 0;
    GLint m_Locations[kGlUniformCount] = {};

    GLint Location(GfxGlUniform u) const { return m_Locations[u]; }
    // True, remembering the value, when it differs from the one given last:
    // the caller uploads it then.
    bool Changed(GfxGlUniform u, const void* value, size_t bytes);

private:
    std::string m_Last[kGlUniformCount];
};

class GfxGlPrograms {
public:
    // The program of a stage pair, compiled on first use; null when it does
    // not build (the compiler's messages go to errors the first time, later
    // calls do not try again). The pixel stage is built for its setup.
    GfxGlProgram* Get(GfxGlVertexStage vs, GfxGlPixelStage ps, const GfxGlPixelSetup& setup,
                      std::string* errors = nullptr);
    // Deletes the programs; the context must be current.
    void Destroy();
    // The programs built so far.
    size_t Count() const { return m_Programs.size(); }

private:
    std::map<uint64_t, GfxGlProgram> m_Programs;
    std::set<uint64_t> m_Failed;
};
