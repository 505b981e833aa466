#pragma once
// The GLSL programs that stand in for the fixed-function stages and for the
// techniques of the built-in effect.

#include "compat/d3d/gl/gl_functions.h"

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
    kGlUHasTex,
    kGlUAlphaFunc,
    kGlUAlphaRef,
    kGlUColorOps,
    kGlUAlphaOps,
    kGlUConst,
    kGlUTexRes,
    kGlUBlurStrength,
    kGlUSaturation,
    kGlUniformCount,
};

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
    // calls do not try again).
    GfxGlProgram* Get(GfxGlVertexStage vs, GfxGlPixelStage ps, std::string* errors = nullptr);
    // Deletes the programs; the context must be current.
    void Destroy();

private:
    std::map<int, GfxGlProgram> m_Programs;
    std::set<int> m_Failed;
};
