/*
 * Acts as a graphics system and device that draw nothing but remember what they were asked. Device
 * calls become log lines in a GfxRecording, which the device shares with its textures, surfaces
 * and effects, while the system keeps a list of its own. State goes into maps and draws take
 * copies of their vertices, so both can be looked at afterwards. Log lines are kept as a format
 * with its values and become text when Calls() is asked for them. Failures come from result
 * queues, flags and preset results.
 */
#include "compat/d3d/recording_device.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// The attribute lets the compiler check the arguments against the format. It stands on a separate
// declaration because GCC does not take it on a definition.
std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* fmt, ...) {
    // Longer text is cut at 511 characters; vsnprintf still ends it with a zero.
    char buf[512];
    va_list args;
    va_start(args, fmt);
    vsnprintf(buf, sizeof(buf), fmt, args);
    va_end(args);
    return buf;
}

std::string RectText(const GfxRect* r) {
    // A null rectangle is written as "0", so it can be told from a rectangle of zeros, "0,0,0,0".
    return r ? Format("%d,%d,%d,%d", r->m_Left, r->m_Top, r->m_Right, r->m_Bottom) : std::string("0");
}

const char* RenderStateName(uint32_t s) {
    switch (s) {
        case kGfxRsZEnable: return "ZEnable";
        case kGfxRsZWriteEnable: return "ZWriteEnable";
        case kGfxRsAlphaTestEnable: return "AlphaTestEnable";
        case kGfxRsSrcBlend: return "SrcBlend";
        case kGfxRsDestBlend: return "DestBlend";
        case kGfxRsCullMode: return "CullMode";
        case kGfxRsZFunc: return "ZFunc";
        case kGfxRsAlphaRef: return "AlphaRef";
        case kGfxRsAlphaFunc: return "AlphaFunc";
        case kGfxRsDitherEnable: return "DitherEnable";
        case kGfxRsAlphaBlendEnable: return "AlphaBlendEnable";
        case kGfxRsLighting: return "Lighting";
        case kGfxRsClipPlaneEnable: return "ClipPlaneEnable";
        case kGfxRsBlendOp: return "BlendOp";
        case kGfxRsScissorTestEnable: return "ScissorTestEnable";
        case kGfxRsSeparateAlphaBlendEnable: return "SeparateAlphaBlendEnable";
        case kGfxRsSrcBlendAlpha: return "SrcBlendAlpha";
        case kGfxRsDestBlendAlpha: return "DestBlendAlpha";
        case kGfxRsBlendOpAlpha: return "BlendOpAlpha";
        default: return "?";
    }
}

const char* StageStateName(uint32_t s) {
    switch (s) {
        case kGfxTssColorOp: return "ColorOp";
        case kGfxTssColorArg1: return "ColorArg1";
        case kGfxTssColorArg2: return "ColorArg2";
        case kGfxTssAlphaOp: return "AlphaOp";
        case kGfxTssAlphaArg1: return "AlphaArg1";
        case kGfxTssAlphaArg2: return "AlphaArg2";
        case kGfxTssColorArg0: return "ColorArg0";
        case kGfxTssAlphaArg0: return "AlphaArg0";
        case kGfxTssConstant: return "Constant";
        default: return "?";
    }
}

const char* SamplerStateName(uint32_t s) {
    switch (s) {
        case kGfxSampAddressU: return "AddressU";
        case kGfxSampAddressV: return "AddressV";
        case kGfxSampMagFilter: return "MagFilter";
        case kGfxSampMinFilter: return "MinFilter";
        case kGfxSampMipFilter: return "MipFilter";
        default: return "?";
    }
}

const char* TransformName(uint32_t k) {
    // Anything that is neither world nor view is logged as Projection.
    return k == kGfxTransformWorld ? "World" : k == kGfxTransformView ? "View" : "Projection";
}

// Gives recorded objects a name for the log.
struct Labeled {
    std::string m_Label;
};

class RecordingTexture : public GfxMemoryTexture, public Labeled {
public:
    RecordingTexture(std::shared_ptr<GfxRecording> rec, const std::string& label, uint32_t w, uint32_t h,
                     uint32_t levels, uint32_t usage, GfxFormat format, GfxPool pool)
        : GfxMemoryTexture(w, h, levels, usage, format, pool), m_Rec(std::move(rec)) {
        m_Label = label;
    }
    GfxResult LockRect(uint32_t level, GfxLockedRect* locked, const GfxRect* rect, uint32_t flags) override {
        // Lets a caller see how its code copes with a failing lock. The base class is not reached,
        // so no lock stays open.
        if (m_Rec->m_FailLocks) {
            m_Rec->Log("LockRect %s failed", m_Label);
            return kGfxErrInvalidCall;
        }
        return GfxMemoryTexture::LockRect(level, locked, rect, flags);
    }

    // Counts changes to the contents. Record copies it into each draw, so two draws with the same
    // texture show whether it changed between them.
    uint64_t m_Changes = 0;

protected:
    // Adds no log line, unlike the making of mipmaps below.
    void OnChanged(const GfxRect&) override { ++m_Changes; }
    void OnGenerateMips() override { m_Rec->Log("GenerateMips " + m_Label); }

private:
    std::shared_ptr<GfxRecording> m_Rec;
};

class RecordingSurface : public GfxMemorySurface, public Labeled {
public:
    RecordingSurface(std::shared_ptr<GfxRecording> rec, const std::string& label, uint32_t w, uint32_t h,
                     GfxFormat format, GfxPool pool, bool lockable)
        : GfxMemorySurface(w, h, format, pool, lockable), m_Rec(std::move(rec)) {
        m_Label = label;
    }
    GfxResult LockRect(GfxLockedRect* locked, const GfxRect* rect, uint32_t flags) override {
        if (m_Rec->m_FailLocks) {
            m_Rec->Log("LockRect %s failed", m_Label);
            return kGfxErrInvalidCall;
        }
        return GfxMemorySurface::LockRect(locked, rect, flags);
    }

private:
    std::shared_ptr<GfxRecording> m_Rec;
};

// Holds no recording, so unlike textures and surfaces its locks are neither logged nor failed by
// m_FailLocks.
template <class Interface>
class RecordingBuffer : public GfxMemoryBuffer<Interface>, public Labeled {
public:
    RecordingBuffer(const std::string& label, uint32_t bytes) : GfxMemoryBuffer<Interface>(bytes) {
        m_Label = label;
    }
};

}  // namespace

// Copies the text to the end of m_Texts and keeps its place as an offset and a length. A pointer
// would go stale when m_Texts grows. With 10 characters stored already, "tex3" gets offset 10 and
// length 4.
void GfxRecording::PutText(Value& v, std::string_view text) {
    v.m_Text.m_At = uint32_t(m_Texts.size());
    v.m_Text.m_Size = uint32_t(text.size());
    m_Texts.append(text);
}

// Does printf's work for a stored line. Values are taken in the order of the conversions, one for
// each, so a line must hold at least as many as its format asks for, each of the matching kind.
std::string GfxRecording::Write(const Pending& line, const std::string& texts) {
    std::string out;
    const Value* v = line.m_Values;
    for (const char* f = line.m_Format; *f; ++f) {
        if (*f != '%') {
            out += *f;
            continue;
        }
        // A doubled percent sign gives one and takes no value.
        if (f[1] == '%') {
            out += *++f;
            continue;
        }
        // One conversion: its flags, width and precision, then the letter.
        char spec[16] = "%";
        // n stops at 14 at most, which leaves room in the 16 bytes for the letter and the closing
        // zero. For "%08x" spec becomes the same four characters, and 255 is written as 000000ff.
        size_t n = 1;
        while (f[1] && std::strchr("-+ #0123456789.", f[1]) && n < sizeof spec - 2) spec[n++] = *++f;
        const char kind = *++f;
        // The format ended within a conversion: what was written so far is returned.
        if (!kind) break;
        spec[n++] = kind;
        spec[n] = 0;
        char buf[64];
        switch (kind) {
            // Texts ignore width and precision and may be longer than buf.
            case 's': out.append(texts, v->m_Text.m_At, v->m_Text.m_Size); break;
            case 'g': snprintf(buf, sizeof buf, spec, v->m_Real), out += buf; break;
            case 'd': snprintf(buf, sizeof buf, spec, int(v->m_Int)), out += buf; break;
            // Other letters, such as u and x, take the value as unsigned.
            default: snprintf(buf, sizeof buf, spec, unsigned(v->m_Int)), out += buf; break;
        }
        ++v;
    }
    return out;
}

// Turns the waiting lines into text and adds them behind those already made. The reference is to
// the log itself, so it sees lines added by later calls of Calls() and is emptied by ClearCalls().
std::vector<std::string>& GfxRecording::Calls() {
    for (const Pending& line : m_Pending) m_Calls.push_back(Write(line, m_Texts));
    m_Pending.clear();
    // Cleared after the last line is written, as the waiting lines hold offsets into it.
    m_Texts.clear();
    return m_Calls;
}

void GfxRecording::ClearCalls() {
    m_Calls.clear();
    m_Pending.clear();
    m_Texts.clear();
}

// Finds an object's name for the log. The pointer is taken for a GfxObject, so it must point at
// that base. The first cast goes sideways to the Labeled base of the recorded classes; a surface
// that belongs to a texture is named after it, as in "backbuffer.0". Other objects give "?".
std::string GfxRecordingDevice::Label(const void* object) {
    if (!object) return "null";
    auto* obj = static_cast<const GfxObject*>(object);
    if (auto* l = dynamic_cast<const Labeled*>(obj)) return l->m_Label;
    if (auto* s = dynamic_cast<const GfxTextureSurface*>(obj)) return Label(s->Texture()) + ".0";
    return "?";
}

GfxRecordingDevice::GfxRecordingDevice(const GfxPresentParams& params, uint32_t flags)
    : m_Params(params), m_CreateFlags(flags), m_Rec(std::make_shared<GfxRecording>()) {
    m_Caps.m_MaxTextureWidth = m_Caps.m_MaxTextureHeight = 8192;
    m_Caps.m_VertexShaderVersion = m_Caps.m_PixelShaderVersion = 0x300;
    for (auto k : {kGfxTransformWorld, kGfxTransformView, kGfxTransformProjection}) m_Transforms[k] = GfxMatrixIdentity();
    // Last, as it needs the parameters and the recording set above.
    CreateBackBuffer();
}

GfxRecordingDevice::~GfxRecordingDevice() = default;

// Makes the back buffer anew from m_Params, at the start and after a successful Reset. It adds no
// log line of its own for the new objects.
void GfxRecordingDevice::CreateBackBuffer() {
    GfxSafeRelease(m_BackBuffer);
    GfxSafeRelease(m_AutoDepth);
    auto* tex = new RecordingTexture(m_Rec, "backbuffer", m_Params.m_BackBufferWidth, m_Params.m_BackBufferHeight, 1,
                                     kGfxUsageRenderTarget, kGfxFmtX8R8G8B8, kGfxPoolDefault);
    tex->GetSurfaceLevel(0, &m_BackBuffer);
    // Gives up this function's own reference; the surface just fetched stands for the texture from
    // here on.
    tex->Release();
    if (m_Params.m_EnableAutoDepthStencil)
        m_AutoDepth = new RecordingSurface(m_Rec, "autodepth", m_Params.m_BackBufferWidth,
                                           m_Params.m_BackBufferHeight, m_Params.m_AutoDepthStencilFormat,
                                           kGfxPoolDefault, false);
    TargetBackBuffer();
    // The viewport covers the whole new buffer with the full depth range, so one set for an old
    // size does not stay.
    m_Viewport = GfxViewport{0, 0, m_Params.m_BackBufferWidth, m_Params.m_BackBufferHeight, 0, 1};
}

// Compares only the start of a line, so "SetTexture" also finds "SetTextureStageState" lines and
// "DrawPrimitive" also finds "DrawPrimitiveUp". A space at the end of the prefix keeps them apart.
// Going through Calls() makes sure waiting lines are included.
std::vector<std::string> GfxRecordingDevice::CallsStartingWith(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& c : m_Rec->Calls())
        if (c.compare(0, prefix.size(), prefix) == 0) out.push_back(c);
    return out;
}

int GfxRecordingDevice::CountCalls(const std::string& prefix) const { return int(CallsStartingWith(prefix).size()); }

uint32_t GfxRecordingDevice::RenderState(GfxRenderState s) const {
    auto it = m_RenderStates.find(s);
    // A state never set reads as 0, the same as one set to 0.
    return it == m_RenderStates.end() ? 0 : it->second;
}

uint32_t GfxRecordingDevice::StageState(uint32_t stage, GfxStageState s) const {
    // The mask keeps the index within the two stages stored: stage 2 reads stage 0.
    auto it = m_StageStates[stage & 1].find(s);
    return it == m_StageStates[stage & 1].end() ? 0 : it->second;
}

uint32_t GfxRecordingDevice::SamplerState(uint32_t, GfxSamplerState s) const {
    // The sampler number is ignored, as SetSamplerState stores one value for a state whatever the
    // sampler. This gives the last value set on any of them.
    auto it = m_SamplerStates.find(s);
    return it == m_SamplerStates.end() ? 0 : it->second;
}

// Logs successes as well: the line gets " failed" added only where r is a failure. It returns r so
// that callers can log and return in one step.
GfxResult GfxRecordingDevice::Fail(const std::string& call, GfxResult r) {
    m_Rec->Log(call + (GfxFailed(r) ? " failed" : ""));
    return r;
}

// Takes one prepared result per call. With none left the device is fine and nothing is logged, so
// polling does not fill the log.
GfxResult GfxRecordingDevice::TestCooperativeLevel() {
    if (m_CooperativeResults.empty()) return kGfxOk;
    GfxResult r = m_CooperativeResults.front();
    m_CooperativeResults.pop_front();
    m_Rec->Log("TestCooperativeLevel %s", GfxResultName(r));
    return r;
}

GfxResult GfxRecordingDevice::Reset(GfxPresentParams* params) {
    GfxResult r = kGfxOk;
    if (!m_ResetResults.empty()) {
        r = m_ResetResults.front();
        m_ResetResults.pop_front();
    }
    m_Rec->Log("Reset %ux%u windowed=%d%s", params->m_BackBufferWidth, params->m_BackBufferHeight,
                      int(params->m_Windowed), GfxFailed(r) ? " failed" : "");
    // A failed reset keeps the old parameters and back buffer. The line above has already logged
    // the attempt with the size asked for.
    if (GfxFailed(r)) return r;
    m_Params = *params;
    CreateBackBuffer();
    return kGfxOk;
}

GfxResult GfxRecordingDevice::GetDeviceCaps(GfxCaps* caps) {
    *caps = m_Caps;
    return kGfxOk;
}

GfxResult GfxRecordingDevice::BeginScene() {
    // Scenes do not nest: a second begin fails and the open scene stays open.
    if (m_InScene) return Fail("BeginScene", kGfxErrInvalidCall);
    // Set only where the preset result is a success, so an EndScene after a failed begin fails
    // too.
    if (GfxSucceeded(m_BeginSceneResult)) m_InScene = true;
    return Fail("BeginScene", m_BeginSceneResult);
}

GfxResult GfxRecordingDevice::EndScene() {
    GfxResult r = m_InScene ? kGfxOk : kGfxErrInvalidCall;
    // Cleared in either case, so of two EndScene calls in a row the second fails.
    m_InScene = false;
    return Fail("EndScene", r);
}

GfxResult GfxRecordingDevice::Present(const GfxRect* source, const GfxRect* dest) {
    // The preset result holds for every call until it is changed; it is no queue like those of
    // Reset and TestCooperativeLevel.
    return Fail("Present src=" + RectText(source) + " dst=" + RectText(dest), m_PresentResult);
}

GfxResult GfxRecordingDevice::Clear(uint32_t flags, uint32_t color, float z) {
    m_Rec->Log("Clear %u %08x %g", flags, color, double(z));
    return kGfxOk;
}

GfxResult GfxRecordingDevice::SetRenderState(GfxRenderState state, uint32_t value) {
    // Setting a value the state already has is logged as well, so repeated calls can be seen in
    // the log.
    m_RenderStates[state] = value;
    m_Rec->Log("SetRenderState %s %u", RenderStateName(state), value);
    return kGfxOk;
}

GfxResult GfxRecordingDevice::SetTextureStageState(uint32_t stage, GfxStageState state, uint32_t value) {
    // Two stages are stored; a higher one is refused without a log line.
    if (stage > 1) return kGfxErrInvalidCall;
    m_StageStates[stage][state] = value;
    // The constant is written as eight hex digits, so 255 shows as 000000ff. Other values are
    // decimal.
    if (state == kGfxTssConstant)
        m_Rec->Log("SetTextureStageState %u %s %08x", stage, StageStateName(state), value);
    else
        m_Rec->Log("SetTextureStageState %u %s %u", stage, StageStateName(state), value);
    return kGfxOk;
}

GfxResult GfxRecordingDevice::SetSamplerState(uint32_t sampler, GfxSamplerState state, uint32_t value) {
    // Samplers share one map, and the sampler's number is kept only in the log line.
    m_SamplerStates[state] = value;
    m_Rec->Log("SetSamplerState %u %s %u", sampler, SamplerStateName(state), value);
    return kGfxOk;
}

GfxResult GfxRecordingDevice::SetTransform(GfxTransformKind kind, const GfxMatrix& m) {
    m_Transforms[kind] = m;
    m_Rec->Log("SetTransform %s", TransformName(kind));
    return kGfxOk;
}

GfxResult GfxRecordingDevice::GetViewport(GfxViewport* vp) {
    *vp = m_Viewport;
    return kGfxOk;
}

GfxResult GfxRecordingDevice::SetViewport(const GfxViewport& vp) {
    m_Viewport = vp;
    m_Rec->Log("SetViewport %u %u %u %u", vp.m_X, vp.m_Y, vp.m_Width, vp.m_Height);
    return kGfxOk;
}

GfxResult GfxRecordingDevice::SetClipPlane(uint32_t index, const float plane[4]) {
    // Planes 0 to 5 exist; others are refused and not logged.
    if (index >= 6) return kGfxErrInvalidCall;
    std::memcpy(m_ClipPlanes[index], plane, sizeof(m_ClipPlanes[index]));
    m_Rec->Log("SetClipPlane %u %g %g %g %g", index, double(plane[0]), double(plane[1]), double(plane[2]),
                      double(plane[3]));
    return kGfxOk;
}

GfxResult GfxRecordingDevice::SetTexture(uint32_t stage, GfxTexture* texture) {
    // A refused texture changes no log line, so a SetTexture line means the binding took place.
    if (GfxFailed(BindTexture(stage, texture))) return kGfxErrInvalidCall;
    m_Rec->Log("SetTexture %u %s", stage, Label(texture));
    return kGfxOk;
}

GfxResult GfxRecordingDevice::SetSceneLight(GfxTexture* light, const float map[4], uint32_t ambient) {
    if (light && !map) return kGfxErrInvalidCall;
    // The light is bound as the texture of stage 1, where Record looks for it. A null light
    // empties that stage and leaves the stored map and ambient colour as they were.
    BindTexture(1, light);
    if (light) {
        std::memcpy(m_SceneLightMap, map, sizeof m_SceneLightMap);
        m_SceneLightAmbient = ambient;
        m_Rec->Log("SetSceneLight %s %g %g %g %g %08x", Label(light), map[0], map[1], map[2], map[3],
                          ambient);
    } else {
        m_Rec->Log("SetSceneLight null");
    }
    return kGfxOk;
}

GfxResult GfxRecordingDevice::GetRenderTarget(uint32_t index, GfxSurface** surface) {
    return GiveRenderTarget(index, surface);
}

GfxResult GfxRecordingDevice::SetRenderTarget(uint32_t index, GfxSurface* surface) {
    // Only target 0 exists and it cannot be empty.
    if (index != 0 || !surface) return Fail("SetRenderTarget " + Label(surface), kGfxErrInvalidCall);
    Hold(m_RenderTarget, surface);
    GfxSurfaceDesc d;
    surface->GetDesc(&d);
    // As in Direct3D, a new target resets the viewport to its full size. This gets no SetViewport
    // line, so the log alone does not show it.
    m_Viewport = GfxViewport{0, 0, d.m_Width, d.m_Height, 0, 1};
    m_Rec->Log("SetRenderTarget 0 %s", Label(surface));
    return kGfxOk;
}

GfxResult GfxRecordingDevice::GetDepthStencilSurface(GfxSurface** surface) { return GiveDepthStencil(surface); }

GfxResult GfxRecordingDevice::SetDepthStencilSurface(GfxSurface* surface) {
    // Null is allowed here, unlike for the render target, and is logged as "null".
    Hold(m_DepthStencil, surface);
    m_Rec->Log("SetDepthStencilSurface %s", Label(surface));
    return kGfxOk;
}

GfxResult GfxRecordingDevice::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                            GfxFormat format, GfxPool pool, GfxTexture** texture) {
    // Built before the checks, so a failed call and a successful one show the same arguments.
    std::string call = Format("CreateTexture %u %u %u %u %u %u", width, height, levels, usage, format, pool);
    if (m_Rec->m_FailCreateTexture || width == 0 || height == 0 || GfxBytesPerPixel(format) == 0 ||
        width > m_Caps.m_MaxTextureWidth || height > m_Caps.m_MaxTextureHeight)
        return Fail(call, kGfxErrInvalidCall);
    // The number comes from a counter that textures, surfaces and buffers share, so tex4 may be
    // followed by depth5. A refused call uses up no number.
    std::string label = Format("tex%u", m_Rec->m_NextId++);
    *texture = new RecordingTexture(m_Rec, label, width, height, levels, usage, format, pool);
    m_Rec->Log(call + " -> " + label);
    return kGfxOk;
}

GfxResult GfxRecordingDevice::CreateDepthStencilSurface(uint32_t width, uint32_t height, GfxFormat format,
                                                        GfxSurface** surface) {
    // D16 is the one depth format accepted.
    if (width == 0 || height == 0 || format != kGfxFmtD16)
        return Fail(Format("CreateDepthStencilSurface %u %u %u", width, height, format), kGfxErrInvalidCall);
    std::string label = Format("depth%u", m_Rec->m_NextId++);
    *surface = new RecordingSurface(m_Rec, label, width, height, format, kGfxPoolDefault, false);
    m_Rec->Log("CreateDepthStencilSurface %u %u %u -> %s", width, height, format, label);
    return kGfxOk;
}

GfxResult GfxRecordingDevice::CreateOffscreenPlainSurface(uint32_t width, uint32_t height, GfxFormat format,
                                                          GfxPool pool, GfxSurface** surface) {
    if (width == 0 || height == 0 || GfxBytesPerPixel(format) == 0) return kGfxErrInvalidCall;
    // These surfaces are lockable, unlike the depth surfaces above. A refused call leaves no line
    // in the log.
    std::string label = Format("offscreen%u", m_Rec->m_NextId++);
    *surface = new RecordingSurface(m_Rec, label, width, height, format, pool, true);
    m_Rec->Log("CreateOffscreenPlainSurface %u %u %u -> %s", width, height, format, label);
    return kGfxOk;
}

GfxResult GfxRecordingDevice::CreateVertexBuffer(uint32_t bytes, uint32_t usage, uint32_t fvf, GfxPool pool,
                                                 GfxVertexBuffer** buffer) {
    // Usage, vertex format and pool appear in the log but do not change the buffer made.
    std::string label = Format("vb%u", m_Rec->m_NextId++);
    *buffer = new RecordingBuffer<GfxVertexBuffer>(label, bytes);
    m_Rec->Log("CreateVertexBuffer %u %u %u %u -> %s", bytes, usage, fvf, pool, label);
    return kGfxOk;
}

GfxResult GfxRecordingDevice::CreateIndexBuffer(uint32_t bytes, uint32_t usage, GfxFormat format, GfxPool pool,
                                                GfxIndexBuffer** buffer) {
    std::string label = Format("ib%u", m_Rec->m_NextId++);
    *buffer = new RecordingBuffer<GfxIndexBuffer>(label, bytes);
    m_Rec->Log("CreateIndexBuffer %u %u %u %u -> %s", bytes, usage, format, pool, label);
    return kGfxOk;
}

GfxResult GfxRecordingDevice::CreateEffect(GfxEffect** effect, std::string* errors) {
    if (m_FailEffect) {
        // The caller may pass null when it does not want the error text.
        if (errors) *errors = m_EffectErrors;
        return Fail("CreateEffect", kGfxFail);
    }
    *effect = new GfxRecordingEffect(m_Rec);
    m_Rec->Log("CreateEffect");
    return kGfxOk;
}

GfxResult GfxRecordingDevice::SetStreamSource(uint32_t stream, GfxVertexBuffer* buffer, uint32_t offset,
                                              uint32_t stride) {
    // One stream is kept; the stream number goes only into the log. Draws take their vertices from
    // this binding.
    BindStream(buffer, offset, stride);
    m_Rec->Log("SetStreamSource %u %s %u %u", stream, Label(buffer), offset, stride);
    return kGfxOk;
}

GfxResult GfxRecordingDevice::SetIndices(GfxIndexBuffer* buffer) {
    Hold(m_Indices, buffer);
    m_Rec->Log("SetIndices %s", Label(buffer));
    return kGfxOk;
}

GfxResult GfxRecordingDevice::SetFvf(uint32_t fvf) {
    m_Rec->Log("SetFvf %u", fvf);
    return kGfxOk;
}

GfxResult GfxRecordingDevice::ClearVertexShader() {
    m_Rec->Log("ClearVertexShader");
    return kGfxOk;
}

GfxResult GfxRecordingDevice::ClearPixelShader() {
    m_Rec->Log("ClearPixelShader");
    return kGfxOk;
}

GfxResult GfxRecordingDevice::DrawIndexedPrimitive(GfxPrimitive type, int32_t baseVertex, uint32_t minIndex,
                                                   uint32_t numVertices, uint32_t startIndex, uint32_t primitives) {
    m_Rec->Log("DrawIndexedPrimitive %u %d %u %u %u %u", type, baseVertex, minIndex, numVertices, startIndex,
                      primitives);
    // Finds the range of vertices the indices can reach. With offset 0, base 100, lowest index 4
    // and stride 24 it starts at 104 * 24 = 2496, and 10 vertices end at 2736. The sum is signed
    // because the base may be negative: -2 and 5 give vertex 3. The indices themselves are not
    // copied.
    size_t begin = m_StreamOffset + size_t(baseVertex + int32_t(minIndex)) * m_StreamStride;
    GfxRecordedDraw d{type, primitives, true, StreamBytes(begin, begin + size_t(numVertices) * m_StreamStride),
                      m_StreamStride};
    // Other kinds of draw leave the view matrix at its default.
    d.m_View = m_Transforms[kGfxTransformView];
    Record(std::move(d));
    return kGfxOk;
}

GfxResult GfxRecordingDevice::DrawPrimitive(GfxPrimitive type, uint32_t startVertex, uint32_t primitives) {
    m_Rec->Log("DrawPrimitive %u %u %u", type, startVertex, primitives);
    // A fan shares vertices: 2 triangles need 4. Every other type is counted as a list of
    // triangles, where 2 need 6.
    uint32_t count = type == kGfxTriangleFan ? primitives + 2 : primitives * 3;
    size_t begin = m_StreamOffset + size_t(startVertex) * m_StreamStride;
    Record(GfxRecordedDraw{type, primitives, false, StreamBytes(begin, begin + size_t(count) * m_StreamStride),
                           m_StreamStride});
    return kGfxOk;
}

GfxResult GfxRecordingDevice::DrawPrimitiveUp(GfxPrimitive type, uint32_t primitives, const void* vertices,
                                              uint32_t stride) {
    m_Rec->Log("DrawPrimitiveUp %u %u %u", type, primitives, stride);
    uint32_t count = type == kGfxTriangleFan ? primitives + 2 : primitives * 3;
    const auto* p = static_cast<const uint8_t*>(vertices);
    // The vertices are the caller's memory and may change after the call, so they are copied now.
    // The bound stream is not used.
    std::vector<uint8_t> bytes = SpareBytes();
    bytes.assign(p, p + size_t(count) * stride);
    Record(GfxRecordedDraw{type, primitives, false, std::move(bytes), stride});
    return kGfxOk;
}

// Hands out a byte vector that ClearDraws put aside, emptied but with its capacity, so that
// recording frame after frame need not allocate anew.
std::vector<uint8_t> GfxRecordingDevice::SpareBytes() {
    if (m_SpareBytes.empty()) return {};
    std::vector<uint8_t> bytes = std::move(m_SpareBytes.back());
    m_SpareBytes.pop_back();
    bytes.clear();
    return bytes;
}

std::vector<uint8_t> GfxRecordingDevice::StreamBytes(size_t begin, size_t end) {
    // Relies on the bound buffer being one that CreateVertexBuffer made, as those derive from
    // GfxMemoryBuffer.
    auto* vb = static_cast<GfxMemoryBuffer<GfxVertexBuffer>*>(m_Stream);
    // A draw without a buffer or reaching past its end is still recorded, with no vertices,
    // instead of reading beyond the bytes.
    if (!vb || begin > end || end > vb->m_Bytes.size()) return {};
    std::vector<uint8_t> bytes = SpareBytes();
    bytes.assign(vb->m_Bytes.begin() + begin, vb->m_Bytes.begin() + end);
    return bytes;
}

void GfxRecordingDevice::ClearDraws() {
    // Keeps the vertex memory of the dropped draws for SpareBytes. Vectors without capacity are
    // not worth keeping.
    for (GfxRecordedDraw& d : m_Draws)
        if (d.m_Vertices.capacity()) m_SpareBytes.push_back(std::move(d.m_Vertices));
    m_Draws.clear();
}

void GfxRecordingDevice::Record(GfxRecordedDraw draw) {
    // Notes the change count of both bound textures at the time of the draw. An empty stage, or a
    // texture of another class, gives a null cast and the draw's count keeps its default.
    for (int stage = 0; stage < 2; ++stage)
        if (auto* t = dynamic_cast<RecordingTexture*>(m_Textures[stage])) draw.m_TextureChanges[stage] = t->m_Changes;
    // Null when no light is set, as SetSceneLight binds it to stage 1.
    draw.m_SceneLight = m_Textures[1];
    m_Draws.push_back(std::move(draw));
}

void GfxRecordingDevice::FillWindowBlack(const GfxRect& rect) { m_Rec->Log("FillWindowBlack " + RectText(&rect)); }

bool GfxRecordingDevice::AcquireForThread() {
    // Succeeds at once and takes no lock; just the order of the calls is recorded.
    m_Rec->Log("AcquireForThread");
    return true;
}

void GfxRecordingDevice::ReleaseFromThread() { m_Rec->Log("ReleaseFromThread"); }

GfxRecordingEffect::~GfxRecordingEffect() {
    // Gives back the references SetTexture took.
    for (auto& [name, tex] : m_Textures) GfxSafeRelease(tex);
}

GfxResult GfxRecordingEffect::SetTechnique(const char* name) {
    m_Technique = name;
    m_Rec->Log("Effect.SetTechnique %s", name);
    return kGfxOk;
}

GfxResult GfxRecordingEffect::SetTexture(const char* param, GfxTexture* texture) {
    // The new texture's reference is taken before the old one is released. If both are the same
    // object and this is its last holder, the other order would destroy it. A null texture just
    // empties the parameter.
    if (texture) texture->AddRef();
    GfxSafeRelease(m_Textures[param]);
    m_Textures[param] = texture;
    m_Rec->Log("Effect.SetTexture %s %s", param, GfxRecordingDevice::Label(texture));
    return kGfxOk;
}

GfxResult GfxRecordingEffect::SetMatrix(const char* param, const GfxMatrix& m) {
    m_Matrices[param] = m;
    m_Rec->Log("Effect.SetMatrix %s", param);
    return kGfxOk;
}

GfxResult GfxRecordingEffect::SetFloat(const char* param, float value) {
    m_Floats[param] = value;
    m_Rec->Log("Effect.SetFloat %s %g", param, double(value));
    return kGfxOk;
}

GfxResult GfxRecordingEffect::Begin(uint32_t* passes, uint32_t flags) {
    m_Rec->Log("Effect.Begin %u%s", flags, GfxFailed(m_BeginResult) ? " failed" : "");
    // After a failure passes is left untouched, so the caller must test the result before using
    // it.
    if (GfxFailed(m_BeginResult)) return m_BeginResult;
    *passes = 1;
    return kGfxOk;
}

GfxResult GfxRecordingEffect::BeginPass(uint32_t pass) {
    m_Rec->Log("Effect.BeginPass %u", pass);
    return kGfxOk;
}

GfxResult GfxRecordingEffect::EndPass() {
    m_Rec->Log("Effect.EndPass");
    return kGfxOk;
}

GfxResult GfxRecordingEffect::End() {
    m_Rec->Log("Effect.End");
    return kGfxOk;
}

GfxRecordingSystem::GfxRecordingSystem() {
    // The desktop mode below is also one of the listed modes, so a search for it in the list
    // succeeds.
    m_Modes = {{640, 480, 60, kGfxFmtX8R8G8B8}, {1280, 720, 60, kGfxFmtX8R8G8B8}, {1920, 1080, 60, kGfxFmtX8R8G8B8}};
    m_DesktopMode = {1920, 1080, 60, kGfxFmtX8R8G8B8};
    m_Caps.m_MaxTextureWidth = m_Caps.m_MaxTextureHeight = 8192;
    m_Caps.m_VertexShaderVersion = m_Caps.m_PixelShaderVersion = 0x300;
}

uint32_t GfxRecordingSystem::GetAdapterModeCount(GfxFormat format) {
    return format == kGfxFmtX8R8G8B8 ? uint32_t(m_Modes.size()) : 0;
}

GfxResult GfxRecordingSystem::EnumAdapterModes(GfxFormat format, uint32_t index, GfxDisplayModeDesc* mode) {
    // The format test comes with the range test, so the same formats that count 0 modes enumerate
    // none.
    if (format != kGfxFmtX8R8G8B8 || index >= m_Modes.size()) return kGfxErrInvalidCall;
    *mode = m_Modes[index];
    return kGfxOk;
}

GfxResult GfxRecordingSystem::GetAdapterDisplayMode(GfxDisplayModeDesc* mode) {
    *mode = m_DesktopMode;
    return kGfxOk;
}

GfxResult GfxRecordingSystem::GetDeviceCaps(GfxCaps* caps) {
    *caps = m_Caps;
    return kGfxOk;
}

GfxResult GfxRecordingSystem::GetAdapterIdentifier(GfxAdapterIdentifier* id) {
    id->m_DeviceName = "recording";
    id->m_Description = "recording device";
    id->m_Driver = "none";
    return kGfxOk;
}

// Takes the next prepared result, or success when none is left. The line goes into the system's
// own list, as a failed call has no device whose recording could hold it.
GfxResult GfxRecordingSystem::CreateDevice(SDL_Window*, uint32_t flags, GfxPresentParams* params,
                                           GfxDevice** device) {
    GfxResult r = kGfxOk;
    if (!m_CreateResults.empty()) {
        r = m_CreateResults.front();
        m_CreateResults.pop_front();
    }
    m_Calls.push_back(Format("CreateDevice %u %ux%u windowed=%d refresh=%u%s", flags, params->m_BackBufferWidth,
                             params->m_BackBufferHeight, int(params->m_Windowed), params->m_FullScreenRefreshRate,
                             r != kGfxOk ? " failed" : ""));
    // Stricter than GfxFailed: any result other than kGfxOk makes no device and leaves the
    // caller's pointer as it was.
    if (r != kGfxOk) return r;
    *device = new GfxRecordingDevice(*params, flags);
    return kGfxOk;
}

void GfxRecordingSystem::GetScreenSize(int32_t* width, int32_t* height) {
    *width = m_ScreenWidth;
    *height = m_ScreenHeight;
}
