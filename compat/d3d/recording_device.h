#pragma once
// A device that draws nothing: it records every call as a line of text, keeps
// the states it was given, keeps textures in memory and answers with results
// a test injects (device lost, not reset, failed lock, failed present...).

#include "compat/d3d/gfx_bindings.h"
#include "compat/d3d/gfx_device.h"
#include "compat/d3d/gfx_pixels.h"

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// What the recording objects of one device share: the call log and the
// injected failures. Textures keep it alive after the device has gone.
struct GfxRecording {
    // Locks of textures and surfaces fail while this is set.
    bool m_FailLocks = false;
    bool m_FailCreateTexture = false;
    uint32_t m_NextId = 1;

    // Logs a call as a printf format (a literal: %d %u %x %g %s with flags and
    // widths) and its values; the line is written when the log is read.
    template <class... Values>
    void Log(const char* format, const Values&... values) {
        static_assert(sizeof...(Values) <= kMaxValues, "too many values for one line");
        Pending& line = m_Pending.emplace_back();
        line.m_Format = format;
        Value* v = line.m_Values;
        (Put(*v++, values), ...);
    }
    void Log(const std::string& line) { Log("%s", line); }
    // The lines logged so far.
    std::vector<std::string>& Calls();
    void ClearCalls();

private:
    static constexpr int kMaxValues = 8;
    union Value {
        int64_t m_Int;
        double m_Real;
        struct {
            uint32_t m_At, m_Size;
        } m_Text;
    };
    struct Pending {
        const char* m_Format;
        Value m_Values[kMaxValues];
    };
    template <class T>
    void Put(Value& v, const T& value) {
        if constexpr (std::is_floating_point_v<T>)
            v.m_Real = double(value);
        else if constexpr (std::is_pointer_v<std::decay_t<T>>)
            PutText(v, value ? std::string_view(value) : std::string_view("(null)"));
        else if constexpr (std::is_convertible_v<const T&, std::string_view>)
            PutText(v, std::string_view(value));
        else
            v.m_Int = int64_t(value);
    }
    void PutText(Value& v, std::string_view text);
    static std::string Write(const Pending& line, const std::string& texts);

    std::vector<std::string> m_Calls;
    std::vector<Pending> m_Pending;
    // The text values of the pending lines, one after the other.
    std::string m_Texts;
};

// One draw call with a copy of the vertices it used and the view transform
// it was drawn with.
struct GfxRecordedDraw {
    GfxPrimitive m_Type = kGfxTriangleList;
    uint32_t m_Primitives = 0;
    bool m_Indexed = false;
    std::vector<uint8_t> m_Vertices;
    uint32_t m_Stride = 0;
    GfxMatrix m_View = GfxMatrixIdentity();
    // How often level 0 of the textures bound to stages 0 and 1 had changed
    // when it was drawn (0 for none bound).
    uint64_t m_TextureChanges[2] = {};
    // The scene light it was drawn under (null when unlit).
    const GfxTexture* m_SceneLight = nullptr;
};

class GfxRecordingDevice : public GfxDevice, private GfxBindings {
public:
    GfxRecordingDevice(const GfxPresentParams& params, uint32_t flags);
    ~GfxRecordingDevice() override;

    // Lines of the log that start with prefix.
    std::vector<std::string> CallsStartingWith(const std::string& prefix) const;
    int CountCalls(const std::string& prefix) const;
    void ClearCalls() { m_Rec->ClearCalls(); }
    std::vector<std::string>& Calls() { return m_Rec->Calls(); }
    GfxRecording& Recording() { return *m_Rec; }
    uint32_t RenderState(GfxRenderState s) const;
    uint32_t StageState(uint32_t stage, GfxStageState s) const;
    uint32_t SamplerState(uint32_t sampler, GfxSamplerState s) const;
    const GfxMatrix& Transform(GfxTransformKind kind) { return m_Transforms[kind]; }
    // The label of a recorded object ("tex3", "backbuffer", ...), "null" for none.
    static std::string Label(const void* object);

    GfxResult TestCooperativeLevel() override;
    GfxResult Reset(GfxPresentParams* params) override;
    GfxResult GetDeviceCaps(GfxCaps* caps) override;
    GfxResult BeginScene() override;
    GfxResult EndScene() override;
    GfxResult Present(const GfxRect* source, const GfxRect* dest) override;
    GfxResult Clear(uint32_t flags, uint32_t color, float z) override;
    GfxResult SetRenderState(GfxRenderState state, uint32_t value) override;
    GfxResult SetTextureStageState(uint32_t stage, GfxStageState state, uint32_t value) override;
    GfxResult SetSamplerState(uint32_t sampler, GfxSamplerState state, uint32_t value) override;
    GfxResult SetTransform(GfxTransformKind kind, const GfxMatrix& m) override;
    GfxResult GetViewport(GfxViewport* vp) override;
    GfxResult SetViewport(const GfxViewport& vp) override;
    GfxResult SetClipPlane(uint32_t index, const float plane[4]) override;
    GfxResult SetTexture(uint32_t stage, GfxTexture* texture) override;
    GfxResult SetSceneLight(GfxTexture* light, const float map[4], uint32_t ambient) override;
    GfxResult GetRenderTarget(uint32_t index, GfxSurface** surface) override;
    GfxResult SetRenderTarget(uint32_t index, GfxSurface* surface) override;
    GfxResult GetDepthStencilSurface(GfxSurface** surface) override;
    GfxResult SetDepthStencilSurface(GfxSurface* surface) override;
    GfxResult CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, GfxFormat format,
                            GfxPool pool, GfxTexture** texture) override;
    GfxResult CreateDepthStencilSurface(uint32_t width, uint32_t height, GfxFormat format,
                                        GfxSurface** surface) override;
    GfxResult CreateOffscreenPlainSurface(uint32_t width, uint32_t height, GfxFormat format, GfxPool pool,
                                          GfxSurface** surface) override;
    GfxResult CreateVertexBuffer(uint32_t bytes, uint32_t usage, uint32_t fvf, GfxPool pool,
                                 GfxVertexBuffer** buffer) override;
    GfxResult CreateIndexBuffer(uint32_t bytes, uint32_t usage, GfxFormat format, GfxPool pool,
                                GfxIndexBuffer** buffer) override;
    GfxResult CreateEffect(GfxEffect** effect, std::string* errors) override;
    GfxResult SetStreamSource(uint32_t stream, GfxVertexBuffer* buffer, uint32_t offset, uint32_t stride) override;
    GfxResult SetIndices(GfxIndexBuffer* buffer) override;
    GfxResult SetFvf(uint32_t fvf) override;
    GfxResult ClearVertexShader() override;
    GfxResult ClearPixelShader() override;
    GfxResult DrawIndexedPrimitive(GfxPrimitive type, int32_t baseVertex, uint32_t minIndex, uint32_t numVertices,
                                   uint32_t startIndex, uint32_t primitives) override;
    GfxResult DrawPrimitive(GfxPrimitive type, uint32_t startVertex, uint32_t primitives) override;
    GfxResult DrawPrimitiveUp(GfxPrimitive type, uint32_t primitives, const void* vertices,
                              uint32_t stride) override;
    void FillWindowBlack(const GfxRect& rect) override;
    bool AcquireForThread() override;
    void ReleaseFromThread() override;

    // Injected results; an empty queue answers success.
    std::deque<GfxResult> m_CooperativeResults;
    std::deque<GfxResult> m_ResetResults;
    GfxResult m_PresentResult = kGfxOk;
    GfxResult m_BeginSceneResult = kGfxOk;
    bool m_FailEffect = false;
    std::string m_EffectErrors;
    GfxCaps m_Caps;

    GfxPresentParams m_Params;
    uint32_t m_CreateFlags = 0;
    GfxViewport m_Viewport;
    float m_ClipPlanes[6][4] = {};
    float m_SceneLightMap[4] = {};
    uint32_t m_SceneLightAmbient = 0;
    std::vector<GfxRecordedDraw> m_Draws;
    // Forgets the recorded draws, keeping their vertex buffers for the next ones.
    void ClearDraws();

private:
    void CreateBackBuffer();
    // Records the draw with the change counts of the bound textures.
    void Record(GfxRecordedDraw draw);
    GfxResult Fail(const std::string& call, GfxResult r);

    // A copy of the bytes [begin, end) of the bound stream, empty when they
    // lie outside it.
    std::vector<uint8_t> StreamBytes(size_t begin, size_t end);
    std::vector<uint8_t> SpareBytes();

    std::shared_ptr<GfxRecording> m_Rec;
    std::vector<std::vector<uint8_t>> m_SpareBytes;
    std::map<uint32_t, uint32_t> m_RenderStates;
    std::map<uint32_t, uint32_t> m_StageStates[2];
    std::map<uint32_t, uint32_t> m_SamplerStates;
    std::map<uint32_t, GfxMatrix> m_Transforms;
    bool m_InScene = false;
};

// The recorded effect: remembers its parameters and logs its calls.
class GfxRecordingEffect : public GfxEffect {
public:
    explicit GfxRecordingEffect(std::shared_ptr<GfxRecording> rec) : m_Rec(std::move(rec)) {}
    ~GfxRecordingEffect() override;

    GfxResult SetTechnique(const char* name) override;
    GfxResult SetTexture(const char* param, GfxTexture* texture) override;
    GfxResult SetMatrix(const char* param, const GfxMatrix& m) override;
    GfxResult SetFloat(const char* param, float value) override;
    GfxResult Begin(uint32_t* passes, uint32_t flags) override;
    GfxResult BeginPass(uint32_t pass) override;
    GfxResult EndPass() override;
    GfxResult End() override;

    std::string m_Technique;
    std::map<std::string, float> m_Floats;
    std::map<std::string, GfxMatrix> m_Matrices;
    std::map<std::string, GfxTexture*> m_Textures;
    GfxResult m_BeginResult = kGfxOk;

private:
    std::shared_ptr<GfxRecording> m_Rec;
};

class GfxRecordingSystem : public GfxSystem {
public:
    GfxRecordingSystem();

    uint32_t GetAdapterModeCount(GfxFormat format) override;
    GfxResult EnumAdapterModes(GfxFormat format, uint32_t index, GfxDisplayModeDesc* mode) override;
    GfxResult GetAdapterDisplayMode(GfxDisplayModeDesc* mode) override;
    GfxResult GetDeviceCaps(GfxCaps* caps) override;
    GfxResult GetAdapterIdentifier(GfxAdapterIdentifier* id) override;
    GfxResult CreateDevice(SDL_Window* window, uint32_t flags, GfxPresentParams* params,
                           GfxDevice** device) override;
    int32_t GetDesktopRefreshRate() override { return m_DesktopRefresh; }
    void GetScreenSize(int32_t* width, int32_t* height) override;

    // The adapter's X8R8G8B8 modes, in the order the adapter lists them.
    std::vector<GfxDisplayModeDesc> m_Modes;
    GfxDisplayModeDesc m_DesktopMode;
    int32_t m_DesktopRefresh = 60;
    int32_t m_ScreenWidth = 1920, m_ScreenHeight = 1080;
    GfxCaps m_Caps;
    // Results of the next CreateDevice calls; empty = success.
    std::deque<GfxResult> m_CreateResults;
    std::vector<std::string> m_Calls;
};
