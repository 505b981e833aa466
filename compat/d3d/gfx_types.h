/*
 * Gives the device layer its vocabulary: signed result codes, 32-bit enumerations and small
 * records with defaults. Results travel back from device calls and are tested by sign. State
 * enumerators such as GfxRenderState index tables inside the device, while GfxBlend, GfxCompare
 * and their like are the values stored there. The records carry rectangles, viewports,
 * descriptions and presentation settings by value and own no device object.
 */
#pragma once
// Values and records of the graphics device layer. The numeric values of the
// enumerations are those of the Direct3D 9 interface the renderer was written
// against, so state tables and recorded call logs read the same.

#include <cstdint>
#include <string>

// Signed on purpose: a failure code has its top bit set and so becomes negative. 0x80004005, for
// example, turns into -2147467259.
typedef int32_t GfxResult;

constexpr GfxResult kGfxOk = 0;
constexpr GfxResult kGfxFail = int32_t(0x80004005u);
constexpr GfxResult kGfxErrOutOfMemory = int32_t(0x8007000Eu);
constexpr GfxResult kGfxErrDeviceLost = int32_t(0x88760868u);
constexpr GfxResult kGfxErrDeviceNotReset = int32_t(0x88760869u);
constexpr GfxResult kGfxErrNotAvailable = int32_t(0x8876086Au);
constexpr GfxResult kGfxErrInvalidCall = int32_t(0x8876086Cu);
constexpr GfxResult kGfxErrInvalidData = int32_t(0x88760B59u);

// Any code that is not negative counts as success, so test with this and not by comparing with
// kGfxOk.
inline bool GfxSucceeded(GfxResult r) { return r >= 0; }
inline bool GfxFailed(GfxResult r) { return r < 0; }
// A short name and a description of a result code.
const char* GfxResultName(GfxResult r);
const char* GfxResultDescription(GfxResult r);

enum GfxFormat : uint32_t {
    kGfxFmtUnknown = 0,
    kGfxFmtR8G8B8 = 20,
    kGfxFmtA8R8G8B8 = 21,
    kGfxFmtX8R8G8B8 = 22,
    kGfxFmtA4R4G4B4 = 26,
    kGfxFmtL8 = 50,
    kGfxFmtD16 = 80,
    kGfxFmtIndex16 = 101,
};

// The GL device accepts render target textures in kGfxPoolDefault only.
enum GfxPool : uint32_t {
    kGfxPoolDefault = 0,
    kGfxPoolManaged = 1,
};

enum GfxUsage : uint32_t {
    kGfxUsageRenderTarget = 0x1,
    kGfxUsageWriteOnly = 0x8,
    kGfxUsageDynamic = 0x200,
};

// Single bits that may be combined with |.
enum GfxLockFlags : uint32_t {
    kGfxLockReadOnly = 0x10,
    kGfxLockDiscard = 0x2000,
    kGfxLockNoDirtyUpdate = 0x8000,
};

enum GfxClearFlags : uint32_t {
    kGfxClearTarget = 0x1,
    kGfxClearZBuffer = 0x2,
};

// Bits of a vertex layout. The GL device accepts exactly one combination, 0x2 | 0x40 | 0x100 =
// 0x142.
enum GfxFvf : uint32_t {
    kGfxFvfXyz = 0x2,
    kGfxFvfDiffuse = 0x40,
    kGfxFvfTex1 = 0x100,
};

enum GfxPrimitive : uint32_t {
    kGfxTriangleList = 4,
    kGfxTriangleFan = 6,
};

// These values select one of three matrices by comparison and are not array indices;
// kGfxTransformWorld is far above the other two.
enum GfxTransformKind : uint32_t {
    kGfxTransformView = 2,
    kGfxTransformProjection = 3,
    kGfxTransformWorld = 256,
};

// Each value is an index into the GL device's render state table, which accepts indices below 256.
// A new state has to stay under that limit.
enum GfxRenderState : uint32_t {
    kGfxRsZEnable = 7,
    kGfxRsZWriteEnable = 14,
    kGfxRsAlphaTestEnable = 15,
    kGfxRsSrcBlend = 19,
    kGfxRsDestBlend = 20,
    kGfxRsCullMode = 22,
    kGfxRsZFunc = 23,
    kGfxRsAlphaRef = 24,
    kGfxRsAlphaFunc = 25,
    kGfxRsDitherEnable = 26,
    kGfxRsAlphaBlendEnable = 27,
    kGfxRsLighting = 137,
    kGfxRsClipPlaneEnable = 152,
    kGfxRsBlendOp = 171,
    kGfxRsScissorTestEnable = 174,
    kGfxRsSeparateAlphaBlendEnable = 206,
    kGfxRsSrcBlendAlpha = 207,
    kGfxRsDestBlendAlpha = 208,
    kGfxRsBlendOpAlpha = 209,
};

enum GfxBlend : uint32_t {
    kGfxBlendZero = 1,
    kGfxBlendOne = 2,
    kGfxBlendSrcColor = 3,
    kGfxBlendInvSrcColor = 4,
    kGfxBlendSrcAlpha = 5,
    kGfxBlendInvSrcAlpha = 6,
    kGfxBlendDestAlpha = 7,
    kGfxBlendInvDestAlpha = 8,
    kGfxBlendDestColor = 9,
    kGfxBlendInvDestColor = 10,
};

enum GfxBlendOp : uint32_t {
    kGfxBlendOpAdd = 1,
    kGfxBlendOpSubtract = 2,
    kGfxBlendOpRevSubtract = 3,
    kGfxBlendOpMin = 4,
    kGfxBlendOpMax = 5,
};

enum GfxCompare : uint32_t {
    kGfxCmpNever = 1,
    kGfxCmpLess = 2,
    kGfxCmpEqual = 3,
    kGfxCmpLessEqual = 4,
    kGfxCmpGreater = 5,
    kGfxCmpNotEqual = 6,
    kGfxCmpGreaterEqual = 7,
    kGfxCmpAlways = 8,
};

// Names the winding that is thrown away, not the one that is kept.
enum GfxCull : uint32_t {
    kGfxCullNone = 1,
    kGfxCullCw = 2,
    kGfxCullCcw = 3,
};

// Indexes the second dimension of the GL device's stage table. kGfxTssConstant, 32, is the highest
// index SetTextureStageState lets through.
enum GfxStageState : uint32_t {
    kGfxTssColorOp = 1,
    kGfxTssColorArg1 = 2,
    kGfxTssColorArg2 = 3,
    kGfxTssAlphaOp = 4,
    kGfxTssAlphaArg1 = 5,
    kGfxTssAlphaArg2 = 6,
    kGfxTssColorArg0 = 26,
    kGfxTssAlphaArg0 = 27,
    kGfxTssConstant = 32,
};

enum GfxTextureOp : uint32_t {
    kGfxTopDisable = 1,
    kGfxTopSelectArg1 = 2,
    kGfxTopSelectArg2 = 3,
    kGfxTopModulate = 4,
    kGfxTopAdd = 7,
    kGfxTopMultiplyAdd = 25,
};

enum GfxTextureArg : uint32_t {
    kGfxTaDiffuse = 0,
    kGfxTaCurrent = 1,
    kGfxTaTexture = 2,
    kGfxTaConstant = 6,
};

// Indexes the sampler table; the GL device refuses values of 14 and above.
enum GfxSamplerState : uint32_t {
    kGfxSampAddressU = 1,
    kGfxSampAddressV = 2,
    kGfxSampMagFilter = 5,
    kGfxSampMinFilter = 6,
    kGfxSampMipFilter = 7,
};

enum GfxFilter : uint32_t {
    kGfxFilterNone = 0,
    kGfxFilterPoint = 1,
    kGfxFilterLinear = 2,
};

enum GfxAddress : uint32_t {
    kGfxAddressWrap = 1,
    kGfxAddressMirror = 2,
    kGfxAddressClamp = 3,
};

enum GfxCreateFlags : uint32_t {
    kGfxCreateSoftwareVertexProcessing = 0x20,
    kGfxCreateHardwareVertexProcessing = 0x40,
    kGfxCreateMultithreaded = 0x4,
};

enum GfxSwapEffect : uint32_t {
    kGfxSwapDiscard = 1,
    kGfxSwapFlip = 2,
    kGfxSwapCopy = 3,
};

constexpr uint32_t kGfxPresentFlagLockableBackBuffer = 0x1;
constexpr uint32_t kGfxPresentIntervalOne = 0x1;
constexpr uint32_t kGfxPresentIntervalImmediate = 0x80000000u;
constexpr uint32_t kGfxTextureCapsSquareOnly = 0x20;
// Effect Begin flag: the effect leaves the device states as its passes set them.
constexpr uint32_t kGfxEffectDoNotSaveState = 0x1;

// Right and bottom lie one past the last pixel, so width is right minus left: a whole 640x480
// picture is {0, 0, 640, 480}.
struct GfxRect {
    int32_t m_Left = 0, m_Top = 0, m_Right = 0, m_Bottom = 0;
};

// Position and size, unlike GfxRect, which holds two corners. Y counts down from the top of the
// target.
struct GfxViewport {
    uint32_t m_X = 0, m_Y = 0, m_Width = 0, m_Height = 0;
    float m_MinZ = 0, m_MaxZ = 1;
};

struct GfxLockedRect {
    // Bytes from the start of one row to the start of the next.
    int32_t m_Pitch = 0;
    void* m_Bits = nullptr;
};

struct GfxSurfaceDesc {
    GfxFormat m_Format = kGfxFmtUnknown;
    uint32_t m_Usage = 0;
    GfxPool m_Pool = kGfxPoolDefault;
    uint32_t m_Width = 0, m_Height = 0;
};

struct GfxDisplayModeDesc {
    uint32_t m_Width = 0, m_Height = 0, m_RefreshRate = 0;
    GfxFormat m_Format = kGfxFmtUnknown;
};

struct GfxCaps {
    uint32_t m_MaxTextureWidth = 0, m_MaxTextureHeight = 0, m_MaxTextureAspectRatio = 0;
    uint32_t m_TextureCaps = 0;
    // Shader versions as major << 8 | minor.
    uint32_t m_VertexShaderVersion = 0, m_PixelShaderVersion = 0;
};

struct GfxAdapterIdentifier {
    std::string m_DeviceName, m_Description, m_Driver;
};

// The GL device raises a back buffer width or height of 0 to 1. A full-screen refresh rate of 0
// leaves the choice to the display.
struct GfxPresentParams {
    uint32_t m_BackBufferWidth = 0, m_BackBufferHeight = 0;
    GfxFormat m_BackBufferFormat = kGfxFmtUnknown;
    uint32_t m_BackBufferCount = 0;
    uint32_t m_MultiSampleType = 0;
    GfxSwapEffect m_SwapEffect = kGfxSwapDiscard;
    bool m_Windowed = true;
    bool m_EnableAutoDepthStencil = false;
    GfxFormat m_AutoDepthStencilFormat = kGfxFmtUnknown;
    uint32_t m_Flags = 0;
    uint32_t m_FullScreenRefreshRate = 0;
    // The GL device turns vertical sync on only for kGfxPresentIntervalOne; the default 0 runs
    // without it, as kGfxPresentIntervalImmediate does.
    uint32_t m_PresentationInterval = 0;
};
