#include "engine/graphics/render_state.h"

#include "engine/core/root/log.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/graphics_state.h"

namespace Vek {
namespace Graphics {

namespace {

struct BlendRow {
    u32 m_Op, m_Src, m_Dest;
};

// Modes 1..7; MAX and MIN ignore the factors.
const BlendRow kBlendModes[7] = {
    {kGfxBlendOpAdd, kGfxBlendSrcAlpha, kGfxBlendInvSrcAlpha},
    {kGfxBlendOpAdd, kGfxBlendSrcAlpha, kGfxBlendOne},
    {kGfxBlendOpAdd, kGfxBlendOne, kGfxBlendOne},
    {kGfxBlendOpAdd, kGfxBlendDestColor, kGfxBlendZero},
    {kGfxBlendOpRevSubtract, kGfxBlendSrcAlpha, kGfxBlendOne},
    {kGfxBlendOpMax, kGfxBlendSrcAlpha, kGfxBlendOne},
    {kGfxBlendOpMin, kGfxBlendSrcAlpha, kGfxBlendOne},
};

GfxDevice* Device() { return GetState().m_Device; }

}  // namespace

void LoadEffect() {
    GraphicsState& st = GetState();
    GfxSafeRelease(st.m_Effect);
    std::string errors;
    GfxResult r = st.m_Device->CreateEffect(&st.m_Effect, &errors);
    if (GfxSucceeded(r)) return;
    st.m_Effect = nullptr;
    if (!errors.empty()) Log(kLogError, "%s", errors.c_str());
    else Log(kLogError, "Shader failed to load, no errors were returned. HR: %d", r);
}

bool AreShadersSupported() {
    GfxCaps caps;
    if (!Device() || GfxFailed(Device()->GetDeviceCaps(&caps))) return false;
    return caps.m_VertexShaderVersion >= 0x200 && caps.m_PixelShaderVersion >= 0x200;
}

void SetBlendMode(u32 mode) {
    GraphicsState& st = GetState();
    if (mode == st.m_BlendMode) return;
    FlushBatch(false);
    st.m_BlendMode = mode;
    if (mode < 1 || mode > 7 || !Device()) return;
    const BlendRow& row = kBlendModes[mode - 1];
    Device()->SetRenderState(kGfxRsBlendOp, row.m_Op);
    Device()->SetRenderState(kGfxRsSrcBlend, row.m_Src);
    Device()->SetRenderState(kGfxRsDestBlend, row.m_Dest);
}

void SetTextureCombineMode(u32 mode) {
    GraphicsState& st = GetState();
    if (mode == st.m_CombineMode) return;
    FlushBatch(false);
    st.m_CombineMode = mode;
    GfxDevice* d = Device();
    if (!d) return;
    switch (mode) {
        case 1:
            d->SetTextureStageState(0, kGfxTssColorOp, kGfxTopModulate);
            d->SetTextureStageState(0, kGfxTssColorArg1, kGfxTaTexture);
            d->SetTextureStageState(0, kGfxTssColorArg2, kGfxTaCurrent);
            d->SetTextureStageState(1, kGfxTssColorOp, kGfxTopDisable);
            break;
        case 2:
            d->SetTextureStageState(0, kGfxTssColorOp, kGfxTopMultiplyAdd);
            d->SetTextureStageState(0, kGfxTssColorArg0, kGfxTaConstant);
            d->SetTextureStageState(0, kGfxTssColorArg1, kGfxTaTexture);
            d->SetTextureStageState(0, kGfxTssColorArg2, kGfxTaCurrent);
            d->SetTextureStageState(1, kGfxTssColorOp, kGfxTopDisable);
            break;
        case 3:
            d->SetTextureStageState(0, kGfxTssColorOp, kGfxTopModulate);
            d->SetTextureStageState(0, kGfxTssColorArg0, kGfxTaCurrent);
            d->SetTextureStageState(0, kGfxTssColorArg1, kGfxTaTexture);
            d->SetTextureStageState(1, kGfxTssColorOp, kGfxTopModulate);
            d->SetTextureStageState(1, kGfxTssColorArg0, kGfxTaCurrent);
            d->SetTextureStageState(1, kGfxTssColorArg1, kGfxTaConstant);
            d->SetTextureStageState(1, kGfxTssAlphaOp, kGfxTopModulate);
            d->SetTextureStageState(1, kGfxTssAlphaArg0, kGfxTaCurrent);
            d->SetTextureStageState(1, kGfxTssAlphaArg1, kGfxTaConstant);
            break;
        default:
            break;
    }
}

void SetTextureConstantColor(u32 color) {
    GraphicsState& st = GetState();
    if (color == st.m_ConstantColor) return;
    FlushBatch(false);
    st.m_ConstantColor = color;
    if (!Device()) return;
    Device()->SetTextureStageState(0, kGfxTssConstant, color);
    Device()->SetTextureStageState(1, kGfxTssConstant, color);
}

u32 GetTextureCombineMode() { return GetState().m_CombineMode; }

u32 GetTextureConstantColor() { return GetState().m_ConstantColor; }

void SetAlphaTest(bool enable, u8 reference) {
    GraphicsState& st = GetState();
    bool enableChanged = enable != st.m_AlphaTestEnabled;
    bool refChanged = reference != st.m_AlphaRef;
    bool funcChanged = st.m_AlphaFunc != kGfxCmpGreaterEqual;
    if (!enableChanged && !refChanged && !funcChanged) return;
    FlushBatch(false);
    st.m_AlphaTestEnabled = enable;
    st.m_AlphaRef = reference;
    st.m_AlphaFunc = kGfxCmpGreaterEqual;
    if (!Device()) return;
    if (enableChanged) Device()->SetRenderState(kGfxRsAlphaTestEnable, enable ? 1 : 0);
    if (refChanged) Device()->SetRenderState(kGfxRsAlphaRef, reference);
    if (funcChanged) Device()->SetRenderState(kGfxRsAlphaFunc, kGfxCmpGreaterEqual);
}

void ResetDepthState() {
    GraphicsState& st = GetState();
    bool testChanged = st.m_DepthTest, writeChanged = !st.m_DepthWrite;
    bool funcChanged = st.m_DepthFunc != kGfxCmpLessEqual;
    if (!testChanged && !writeChanged && !funcChanged) return;
    FlushBatch(false);
    st.m_DepthTest = false;
    st.m_DepthWrite = true;
    st.m_DepthFunc = kGfxCmpLessEqual;
    if (!Device()) return;
    if (testChanged) Device()->SetRenderState(kGfxRsZEnable, 0);
    if (writeChanged) Device()->SetRenderState(kGfxRsZWriteEnable, 1);
    if (funcChanged) Device()->SetRenderState(kGfxRsZFunc, kGfxCmpLessEqual);
}

bool SetTexture(GfxTexture* texture) {
    GraphicsState& st = GetState();
    if (texture == st.m_BoundTexture) return false;
    FlushBatch(false);
    if (Device()) Device()->SetTexture(0, texture);
    st.m_BoundTexture = texture;
    return true;
}

}  // namespace Graphics
}  // namespace Vek
