/*
 * Looks up a named technique in a fixed table and hands its vertex and pixel stage, with the
 * parameters set so far, to the GL device. SetTechnique picks a row, the other setters fill
 * m_Values, and BeginPass passes both on through SetEffectStages. Calls go Begin, BeginPass,
 * EndPass, End; m_Begun makes the last three fail outside a Begin and End pair.
 * GfxGlDevice::CreateEffect makes the object, which holds a reference to the device and one to its
 * texture.
 */
#include "compat/d3d/gl/gl_device.h"

#include <cstring>

namespace {

struct Technique {
    const char* m_Name;
    // BeginPass only asks whether either is set. Each row sets at least one, so Simple3D too
    // reaches SetEffectStages and puts the fixed stages in place of those of an earlier pass.
    bool m_VertexShader, m_PixelShader;
    GfxGlVertexStage m_Vs;
    GfxGlPixelStage m_Ps;
};

// Simple3D uses no shaders: its pass hands drawing back to the fixed stages.
const Technique kTechniques[] = {
    {"Simple", false, true, kGlVsFixed, kGlPsSimple},
    {"SimpleNoTex", false, true, kGlVsFixed, kGlPsSimpleNoTex},
    {"Simple3D", true, true, kGlVsFixed, kGlPsFixed},
    {"Shader3D", true, true, kGlVsShader3D, kGlPsSimple},
    {"Shader3DNoTex", true, true, kGlVsShader3D, kGlPsSimpleNoTex},
    {"Blur", false, true, kGlVsFixed, kGlPsBlur},
    {"BlurX", false, true, kGlVsFixed, kGlPsBlurX},
    {"BlurY", false, true, kGlVsFixed, kGlPsBlurY},
    {"BlurLuminance", false, true, kGlVsFixed, kGlPsBlurLuminance},
    {"BlurYLuminance", false, true, kGlVsFixed, kGlPsBlurYLuminance},
    {"Saturation", false, true, kGlVsFixed, kGlPsSaturation},
};

class GlEffect : public GfxEffect {
public:
    explicit GlEffect(GfxGlDevice* device) : m_Device(device) {
        m_Device->AddRef();
        m_Values.m_WorldViewProj3D = m_Values.m_TextureTransform3D = GfxMatrix{};
    }
    ~GlEffect() override {
        GfxSafeRelease(m_Values.m_Texture);
        m_Device->Release();
    }

    GfxResult SetTechnique(const char* name) override {
        for (const Technique& t : kTechniques) {
            if (std::strcmp(t.m_Name, name) == 0) {
                m_Technique = &t;
                return kGfxOk;
            }
        }
        return kGfxErrInvalidCall;
    }
    GfxResult SetTexture(const char* param, GfxTexture* texture) override {
        if (std::strcmp(param, "Tex01") != 0) return kGfxErrInvalidCall;
        // The new reference is taken before the old one is dropped, so setting the texture already
        // held cannot free it on the way. Null just drops the held one.
        if (texture) texture->AddRef();
        GfxSafeRelease(m_Values.m_Texture);
        m_Values.m_Texture = texture;
        return kGfxOk;
    }
    GfxResult SetMatrix(const char* param, const GfxMatrix& m) override {
        // MatViewProj is accepted but not kept: setting it succeeds and leaves m_Values as it was.
        // An unknown name fails.
        if (std::strcmp(param, "matWorldViewProj3D") == 0) m_Values.m_WorldViewProj3D = m;
        else if (std::strcmp(param, "matTextureTransform3D") == 0) m_Values.m_TextureTransform3D = m;
        else if (std::strcmp(param, "MatViewProj") != 0) return kGfxErrInvalidCall;
        return kGfxOk;
    }
    GfxResult SetFloat(const char* param, float value) override {
        if (std::strcmp(param, "TexResX") == 0) m_Values.m_TexResX = value;
        else if (std::strcmp(param, "TexResY") == 0) m_Values.m_TexResY = value;
        else if (std::strcmp(param, "BlurStrength") == 0) m_Values.m_BlurStrength = value;
        else if (std::strcmp(param, "Saturation") == 0) m_Values.m_Saturation = value;
        else return kGfxErrInvalidCall;
        return kGfxOk;
    }
    GfxResult Begin(uint32_t* passes, uint32_t) override {
        // A second Begin before End fails too, and writes nothing to passes.
        if (!m_Technique || !passes || m_Begun) return kGfxErrInvalidCall;
        m_Begun = true;
        *passes = 1;
        return kGfxOk;
    }
    GfxResult BeginPass(uint32_t pass) override {
        if (!m_Begun || pass != 0) return kGfxErrInvalidCall;
        if (m_Technique->m_PixelShader || m_Technique->m_VertexShader)
            m_Device->SetEffectStages(m_Technique->m_Vs, m_Technique->m_Ps, m_Values);
        return kGfxOk;
    }
    // Leaves the device alone: the stages that BeginPass set are not taken back here or in End.
    GfxResult EndPass() override { return m_Begun ? kGfxOk : kGfxErrInvalidCall; }
    GfxResult End() override {
        if (!m_Begun) return kGfxErrInvalidCall;
        m_Begun = false;
        return kGfxOk;
    }

private:
    GfxGlDevice* m_Device;
    // The first technique is current until another is set.
    const Technique* m_Technique = &kTechniques[0];
    // Its m_Texture is an owned reference, released by SetTexture and the destructor, so it has to
    // start as null.
    GfxGlEffectConstants m_Values;
    bool m_Begun = false;
};

}  // namespace

// The techniques' programs are built when a pass first draws with them: a
// built program holds a good deal of the driver's memory, and most are only
// needed for passing effects. The fixed stages, built with the device, show
// that the driver takes this GLSL.
GfxResult GfxGlDevice::CreateEffect(GfxEffect** effect, std::string*) {
    if (!effect) return kGfxErrInvalidCall;
    *effect = new GlEffect(this);
    return kGfxOk;
}
