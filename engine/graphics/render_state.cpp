/*
 * Mirrors the device's render state in GraphicsState, so that a repeated setting costs neither a
 * flush nor a device call. A setter compares with the cached value, flushes the queued geometry so
 * that it is still drawn with the old state, stores the new value and then tells the device.
 * Without a device only the cache changes. The scene light also depends on the current render
 * target: SetSceneLight records the target and ApplySceneLight turns the light on or off as
 * drawing enters or leaves it.
 */
#include "engine/graphics/render_state.h"

#include "engine/core/root/log.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/graphics_state.h"
#include "engine/graphics/transforms.h"

#include <cmath>
#include <cstring>

namespace Vek {
namespace Graphics {

namespace {

// One row of device values for a blend mode: the operation and the source and destination factors.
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

// Can be called again to reload, as the old effect is released first. On failure the effect stays
// null and the error text, or else the result code, is logged.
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

// False without a device or when its caps can't be read; otherwise both the vertex and the pixel
// shader version must reach 0x200.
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
    // A mode outside the table leaves the device with the previous factors. Going 2, 0, 2 sends
    // row 2 again, because the cache held 0 in between.
    if (mode < 1 || mode > 7 || !Device()) return;
    // The table starts at mode 1, so mode 4 reads index 3, destination colour times source.
    const BlendRow& row = kBlendModes[mode - 1];
    Device()->SetRenderState(kGfxRsBlendOp, row.m_Op);
    Device()->SetRenderState(kGfxRsSrcBlend, row.m_Src);
    Device()->SetRenderState(kGfxRsDestBlend, row.m_Dest);
}

u32 GetBlendMode() { return GetState().m_BlendMode; }

void SetTextureFiltering(bool linear) {
    GraphicsState& st = GetState();
    if (linear == st.m_LinearFilter) return;
    FlushBatch(false);
    st.m_LinearFilter = linear;
    if (!Device()) return;
    const u32 filter = linear ? kGfxFilterLinear : kGfxFilterPoint;
    Device()->SetSamplerState(0, kGfxSampMinFilter, filter);
    Device()->SetSamplerState(0, kGfxSampMagFilter, filter);
}

bool GetTextureFiltering() { return GetState().m_LinearFilter; }

// An unlisted mode is cached, but the device keeps the stages of the mode before it.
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
            // Ends the chain after stage 0, so whatever mode 3 left in stage 1 has no effect.
            d->SetTextureStageState(1, kGfxTssColorOp, kGfxTopDisable);
            break;
        case 2:
            // Multiply-add computes arg0 + arg1 x arg2, which is why the constant sits in arg0.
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

// Goes to both stages whatever the combine mode, since mode 2 reads the constant in stage 0 and
// mode 3 in stage 1. The colour therefore survives a later change of mode.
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

// Pixels pass when their alpha is at least the reference: with 128, alpha 127 is dropped and 128
// is kept. The three differences are worked out before the cache is overwritten, so only the
// states that differ are sent.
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
    // The goal is test off and write on, so a set test flag or a cleared write flag means a
    // change.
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

// Textures are compared by pointer, and the cache takes no reference of its own. Null unbinds.
bool SetTexture(GfxTexture* texture) {
    GraphicsState& st = GetState();
    if (texture == st.m_BoundTexture) return false;
    FlushBatch(false);
    if (Device()) Device()->SetTexture(0, texture);
    st.m_BoundTexture = texture;
    return true;
}

GfxTexture* GetTexture() { return GetState().m_BoundTexture; }

// Turns the area into a linear map from viewport pixels to light coordinates, u = x * map[0] +
// map[1] and v = y * map[2] + map[3]. The map is fixed at this call, so a later change of
// transform does not move the light.
void SetSceneLight(GfxTexture* light, const ClipRect& area, f32 u1, f32 v1, u32 ambient) {
    GraphicsState& st = GetState();
    GraphicsState::SceneLight next;
    if (light) {
        // The area's corners in pixels of the viewport, centres at whole
        // numbers, as the device places vertices.
        const GfxMatrix m = GfxMatrixMultiply(GetTransform(), st.m_Projection2D);
        const GfxVector3 a = GfxVec3TransformCoord(GfxVector3{area.m_Left, area.m_Top, 0}, m);
        const GfxVector3 b = GfxVec3TransformCoord(GfxVector3{area.m_Right, area.m_Bottom, 0}, m);
        const ScreenRect vp = GetViewport();
        const f32 w = f32(vp.m_Right - vp.m_Left), h = f32(vp.m_Bottom - vp.m_Top);
        // Clip space runs from -1 to 1. In a viewport 800 wide, corners at -0.5 and 0.5 become
        // pixels 200 and 600; with u1 = 1 the scale is 0.0025 and the offset -0.5, so pixel 200
        // reads 0 and pixel 600 reads 1.
        const f32 x0 = (a.x + 1) * 0.5f * w, x1 = (b.x + 1) * 0.5f * w;
        // Clip space y points up and pixel rows count down, hence the flipped sign.
        const f32 y0 = (1 - a.y) * 0.5f * h, y1 = (1 - b.y) * 0.5f * h;
        const f32 su = u1 / (x1 - x0), sv = v1 / (y1 - y0);
        const f32 map[4] = {su, -x0 * su, sv, -y0 * sv};
        // An area without width or height divides by zero. The map is then not finite, next stays
        // empty and the light is turned off.
        bool finite = true;
        for (f32 v : map) finite = finite && std::isfinite(v);
        if (finite) {
            next.m_Texture = light;
            std::memcpy(next.m_Map, map, sizeof map);
            next.m_Ambient = ambient;
            next.m_Target = st.m_CurrentRenderTarget;
        }
    }
    GraphicsState::SceneLight& cur = st.m_SceneLight;
    if (next.m_Texture == cur.m_Texture && std::memcmp(next.m_Map, cur.m_Map, sizeof cur.m_Map) == 0 &&
        next.m_Ambient == cur.m_Ambient && next.m_Target == cur.m_Target)
        return;
    FlushBatch(false);
    // The new reference is taken before the old one is dropped, because both can be the same
    // texture with only the map or ambient changed.
    if (next.m_Texture) next.m_Texture->AddRef();
    GfxSafeRelease(cur.m_Texture);
    // Carries over whether the device has a light now; ApplySceneLight needs this to know that
    // there is one to turn off.
    next.m_Applied = cur.m_Applied;
    cur = next;
    ApplySceneLight();
}

void ClearSceneLight() { SetSceneLight(nullptr, ClipRect{}, 0, 0, 0); }

bool IsSceneLit() {
    const GraphicsState& st = GetState();
    return st.m_SceneLight.m_Texture && st.m_SceneLight.m_Target == st.m_CurrentRenderTarget;
}

void ApplySceneLight(bool release) {
    GraphicsState& st = GetState();
    GraphicsState::SceneLight& l = st.m_SceneLight;
    // Read before the release branch resets the struct. A device that was lit must still be told
    // to stop, even though the light's data is gone by then.
    const bool applied = l.m_Applied;
    if (release) {
        GfxSafeRelease(l.m_Texture);
        l = GraphicsState::SceneLight{};
    }
    // An unlit device is left alone.
    l.m_Applied = IsSceneLit();
    if (st.m_Device && (l.m_Applied || applied))
        st.m_Device->SetSceneLight(l.m_Applied ? l.m_Texture : nullptr, l.m_Map, l.m_Ambient);
}

}  // namespace Graphics
}  // namespace Vek
