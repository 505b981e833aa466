/*
 * Supplies the shared setup and checking helpers for graphics tests, which run the engine either
 * against a recording device or against a real OpenGL device. In both cases message boxes and
 * exits are diverted into one shared record, cleared at each setup. Recording tests call Start,
 * then BeginFrame, draw, and read back the captured draw calls. OpenGL tests get a device during
 * setup, draw, and read back pixels. Both flush the engine's batch before reading vertices or
 * pixels, as queued quads would otherwise be absent.
 */
#include "tests/engine/graphics/graphics_fixture.h"

#include "compat/window/message_box.h"
#include "engine/core/root/root.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/device_texture.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/graphics_device.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/transforms.h"

#include <SDL2/SDL.h>
#include <stb/stb_image_write.h>

#include <cstdio>
#include <cstdlib>

namespace VekTest {

using namespace Vek;

namespace {

// The override is a plain function pointer with no room for a fixture, so the setup callback and
// the created system pass through these globals.
std::function<void(GfxRecordingSystem&)> g_Setup;
GfxRecordingSystem* g_System = nullptr;

// The callback runs before the engine receives the system, so it can shape what Init will see.
// g_System only observes; TearDown clears it without deleting the object.
GfxSystem* CreateRecordingSystem() {
    auto* s = new GfxRecordingSystem();
    if (g_Setup) g_Setup(*s);
    g_System = s;
    return s;
}

MessageBoxAnswer RecordBox(const char* title, const char*, MessageBoxButtons) {
    Shell().m_Boxes.push_back(title);
    return kMessageBoxAnswerNo;
}

// Returns to the caller, so engine code after an exit request keeps running in the test.
void RecordExit(int code) { Shell().m_Exits.push_back(code); }

void StartShellHooks() {
    Shell() = ShellCalls();
    SetMessageBoxHook(&RecordBox);
    SetExitHook(&RecordExit);
}

void StopShellHooks() {
    SetMessageBoxHook(nullptr);
    SetExitHook(nullptr);
}

// The video subsystem and the GL library stay loaded for the whole run:
// unloading the driver between tests would drop what it keeps in its globals.
class VideoEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        ASSERT_EQ(SDL_GL_LoadLibrary(nullptr), 0) << SDL_GetError();
    }
};

::testing::Environment* const g_Video = ::testing::AddGlobalTestEnvironment(new VideoEnvironment);

}  // namespace

ShellCalls& Shell() {
    static ShellCalls calls;
    return calls;
}

InitSettings WindowedSettings(int width, int height) {
    InitSettings s;
    s.m_WindowWidth = width;
    s.m_WindowHeight = height;
    s.m_DisplayMode = kDisplayWindowed;
    s.m_VSync = 0;
    s.m_DepthBuffer = 0;
    s.m_ProportionalScaling = 0;
    return s;
}

void RecordingGraphics::SetUp() {
    StartShellHooks();
    GfxSetCreateSystemOverride(&CreateRecordingSystem);
}

// The engine shuts down first, while the hooks still record any box or exit raised on the way.
void RecordingGraphics::TearDown() {
    DX8Graphics::ShutDown();
    GfxSetCreateSystemOverride(nullptr);
    g_Setup = nullptr;
    g_System = nullptr;
    StopShellHooks();
}

// m_SystemSetup must be assigned before this call, because it is copied for use when Init creates
// the system.
bool RecordingGraphics::Start(const InitSettings& settings) {
    g_Setup = m_SystemSetup;
    Root::Get()->m_Settings = settings;
    return DX8Graphics::Init(settings);
}

GfxRecordingSystem* RecordingGraphics::System() const { return g_System; }

// The cast is unchecked, so it holds only while the current device came from the recording system.
GfxRecordingDevice* RecordingGraphics::Device() const {
    return static_cast<GfxRecordingDevice*>(Graphics::GetState().m_Device);
}

void RecordingGraphics::BeginFrame() {
    ASSERT_TRUE(Graphics::BeginRendering());
    Graphics::SetRenderMode(Graphics::kRenderMode2D);
    Graphics::SetBlendMode(1);
    // Clearing comes last so that the records hold only what the test does after this point.
    Device()->ClearCalls();
    Device()->m_Draws.clear();
}

// A quad is two triangles, so an indexed draw of 12 primitives counts as 6 quads. Nothing is
// flushed here, so quads still in the batch are not counted.
std::vector<uint32_t> RecordingGraphics::DrawnQuadCounts() const {
    std::vector<uint32_t> counts;
    for (const GfxRecordedDraw& d : Device()->m_Draws)
        if (d.m_Indexed) counts.push_back(d.m_Primitives / 2);
    return counts;
}

// Joins the vertices of all recorded draws in order, reading the raw bytes as BasicVertex, so
// other vertex layouts must not be mixed in. The records are then emptied, and a second call
// returns only newer draws.
std::vector<BasicVertex> RecordingGraphics::Drawn() {
    Graphics::FlushBatch(false);
    std::vector<BasicVertex> out;
    for (const GfxRecordedDraw& d : Device()->m_Draws) {
        const auto* v = reinterpret_cast<const BasicVertex*>(d.m_Vertices.data());
        out.insert(out.end(), v, v + d.m_Vertices.size() / sizeof(BasicVertex));
    }
    Device()->m_Draws.clear();
    return out;
}

void GlGraphics::SetUp() {
    StartShellHooks();
    InitSettings s = WindowedSettings(m_Width, m_Height);
    s.m_VSync = m_VSync;
    Root::Get()->m_Settings = s;
    // A missing GL context is a failure here, never a skip.
    ASSERT_TRUE(DX8Graphics::Init(s)) << "OpenGL device: " << SDL_GetError();
    ASSERT_NE(Graphics::GetState().m_Device, nullptr);
}

void GlGraphics::TearDown() {
    DX8Graphics::ShutDown();
    StopShellHooks();
}

void GlGraphics::BeginFrame(uint32_t clearColor) {
    ASSERT_TRUE(Graphics::BeginRendering());
    Graphics::SetRenderMode(Graphics::kRenderMode2D);
    Graphics::SetBlendMode(1);
    Graphics::SetScreenProjection(ScreenRect{0, 0, m_Width, m_Height}, 0.5f);
    Graphics::ResetTransform();
    Graphics::Clear(false, 1.0f, clearColor);
}

// The right and bottom edges are excluded: x from 10 to 12 and y from 0 to 1 covers two pixels.
// Rows are m_Width apart, so px must come from a surface of that width.
int GlGraphics::CountIn(const std::vector<uint32_t>& px, int x1, int y1, int x2, int y2,
                        bool (*accept)(uint32_t)) const {
    int n = 0;
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x)
            if (accept(px[size_t(y) * size_t(m_Width) + size_t(x)])) ++n;
    return n;
}

int GlGraphics::WhiteIn(const std::vector<uint32_t>& px, int x1, int y1, int x2, int y2) const {
    return CountIn(px, x1, y1, x2, y2,
                   [](uint32_t p) { return ((p >> 16) & 255) > 200 && ((p >> 8) & 255) > 200 && (p & 255) > 200; });
}

// Reorders 0xAARRGGBB values into R, G, B, A bytes, so 0x00102030 is written as 10 20 30 FF. Alpha
// is forced to opaque.
void GlGraphics::SavePng(const std::vector<uint32_t>& px, const std::string& path) const {
    std::vector<uint8_t> rgba(px.size() * 4);
    for (size_t i = 0; i < px.size(); ++i) {
        rgba[i * 4 + 0] = uint8_t(px[i] >> 16);
        rgba[i * 4 + 1] = uint8_t(px[i] >> 8);
        rgba[i * 4 + 2] = uint8_t(px[i]);
        rgba[i * 4 + 3] = 255;
    }
    stbi_write_png(path.c_str(), m_Width, m_Height, 4, rgba.data(), m_Width * 4);
}

std::vector<uint32_t> GlGraphics::ReadPixels(GfxSurface* surface) const {
    Graphics::FlushBatch(false);
    GfxDevice* d = Graphics::GetState().m_Device;
    GfxSurface* s = surface;
    // Null selects the current render target. A passed surface gains a reference here to balance
    // the Release below, leaving the caller's own intact.
    if (!s) d->GetRenderTarget(0, &s);
    else s->AddRef();
    GfxSurfaceDesc desc;
    s->GetDesc(&desc);
    std::vector<uint32_t> out(size_t(desc.m_Width) * desc.m_Height);
    GfxLockedRect l;
    EXPECT_EQ(s->LockRect(&l, nullptr, kGfxLockReadOnly), kGfxOk);
    // A surface without alpha reads as opaque.
    uint32_t opaque = desc.m_Format == kGfxFmtX8R8G8B8 ? 0xFF000000u : 0;
    // Source rows advance by the pitch in bytes, which may exceed the width times four, while the
    // output is tightly packed.
    for (uint32_t y = 0; y < desc.m_Height; ++y)
        for (uint32_t x = 0; x < desc.m_Width; ++x)
            out[y * desc.m_Width + x] =
                reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(l.m_Bits) + y * l.m_Pitch)[x] | opaque;
    s->UnlockRect();
    s->Release();
    return out;
}

// Copies the whole render target on each call; to test many pixels, call ReadPixels once and index
// the result.
uint32_t GlGraphics::Pixel(int x, int y) const { return ReadPixels()[size_t(y) * m_Width + x]; }

GfxTexture* GlGraphics::MakeTexture(uint32_t width, uint32_t height, const std::vector<uint32_t>& texels) const {
    GfxTexture* t = Graphics::CreateTexture(width, height);
    PixelBuffer b(width, height);
    b.m_Pixels = texels;
    EXPECT_TRUE(Graphics::DrawImageOnTexture(b, 0, t, 0));
    return t;
}

::testing::AssertionResult ColorNear(uint32_t actual, uint32_t expected, int tolerance) {
    // Compares each byte, alpha included, with an inclusive limit: 10 against 12 passes at
    // tolerance 2 and fails at 1.
    for (int shift = 0; shift < 32; shift += 8) {
        int a = int((actual >> shift) & 255), e = int((expected >> shift) & 255);
        if (std::abs(a - e) > tolerance) {
            char buf[64];
            std::snprintf(buf, sizeof(buf), "%08x is not %08x", actual, expected);
            return ::testing::AssertionFailure() << buf;
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace VekTest
