/*
 * Checks how the graphics device is chosen, started, lost, reset and shut down, using a recording
 * system whose modes and failures each test scripts. Setup for the system is stored before Start,
 * because the mode choice and device creation happen there; results for cooperative checks and
 * resets are queued on the device afterwards. Queued results are used up one per call, after which
 * calls succeed again. The tests then compare GraphicsState, the order of logged device calls, the
 * log text and the recorded message boxes and exits.
 */
#include "engine/core/root/root.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/graphics_device.h"
#include "engine/graphics/render_target.h"
#include "tests/engine/graphics/graphics_fixture.h"
#include "tests/support/test_support.h"

#include <algorithm>

namespace {

using namespace Vek;
using namespace Vek::Graphics;
using VekTest::LogCapture;
using VekTest::RecordingGraphics;
using VekTest::Shell;
using VekTest::WindowedSettings;

GfxDisplayModeDesc Mode(uint32_t w, uint32_t h, uint32_t hz) { return {w, h, hz, kGfxFmtX8R8G8B8}; }

// Index of the first log line starting with prefix; -1 when there is none.
int IndexOf(const std::vector<std::string>& calls, const std::string& prefix, int from = 0) {
    for (int i = from; i < int(calls.size()); ++i)
        if (calls[i].compare(0, prefix.size(), prefix) == 0) return i;
    return -1;
}

TEST(GraphicsHooks, RendererFillsTheRootHooks) {
    // The test starts no device, so the hooks have to be filled without one.
    const RootHooks& h = GetRootHooks();
    EXPECT_EQ(h.m_GraphicsInit, &DX8Graphics::Init);
    EXPECT_EQ(h.m_GraphicsReInit, &DX8Graphics::ReInit);
    EXPECT_EQ(h.m_Activation, &ClipCursorToPicture);
    EXPECT_EQ(h.m_Cursor, &WindowToVirtual);
    EXPECT_NE(h.m_Shutdown, nullptr);
}

// The name, then the modes, desktop rate and requested settings as input, then the expected back
// buffer, refresh rate and picture rectangle. The name becomes part of the test's name, so it must
// be unique and made of letters and digits.
struct ModeCase {
    const char* m_Name;
    std::vector<GfxDisplayModeDesc> m_Modes;
    int32_t m_DesktopRefresh;
    s32 m_Width, m_Height;
    u8 m_Mode;
    uint32_t m_BackWidth, m_BackHeight, m_Refresh;
    bool m_Scaling;
    uint32_t m_X, m_Y, m_PictureWidth, m_PictureHeight;
};

class ModeChoice : public RecordingGraphics, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ModeChoice, PicksModeRefreshAndPicture) {
    const ModeCase& c = GetParam();
    // Captures a copy of the case, so the stored function does not depend on the local reference.
    m_SystemSetup = [c](GfxRecordingSystem& s) {
        s.m_Modes = c.m_Modes;
        s.m_DesktopRefresh = c.m_DesktopRefresh;
    };
    InitSettings settings = WindowedSettings(c.m_Width, c.m_Height);
    settings.m_DisplayMode = c.m_Mode;
    settings.m_RefreshRate = -1;
    LogCapture log;
    ASSERT_TRUE(Start(settings));
    const GraphicsState& st = GetState();
    EXPECT_TRUE(st.m_FullScreen);
    EXPECT_FALSE(st.m_PresentParams.m_Windowed);
    EXPECT_EQ(st.m_PresentParams.m_BackBufferWidth, c.m_BackWidth);
    EXPECT_EQ(st.m_PresentParams.m_BackBufferHeight, c.m_BackHeight);
    EXPECT_EQ(st.m_PresentParams.m_FullScreenRefreshRate, c.m_Refresh);
    EXPECT_EQ(st.m_ScalingOn, c.m_Scaling);
    EXPECT_EQ(st.m_PictureX, c.m_X);
    EXPECT_EQ(st.m_PictureY, c.m_Y);
    EXPECT_EQ(st.m_PictureWidth, c.m_PictureWidth);
    EXPECT_EQ(st.m_PictureHeight, c.m_PictureHeight);
    // Derived from the expected back buffer. Only the 1920 by 1200 case exceeds it, which is why
    // the message can be matched with that size written out.
    bool tooBig = uint32_t(c.m_Width) > c.m_BackWidth || uint32_t(c.m_Height) > c.m_BackHeight;
    EXPECT_EQ(log.Contains("Desired resolution (1920x1200) is greater then any of supported"), tooBig);

    // Window pixels and the virtual size convert into each other.
    for (s32 p : {0, 7, 333, 1000}) {
        // Both conversions change x and y in place. Whole numbers lose fractions when the picture
        // is scaled, so the way there and back may be off by one pixel.
        s32 x = p, y = p / 2;
        WindowToVirtual(x, y);
        VirtualToWindow(x, y);
        EXPECT_LE(std::abs(x - p), 1);
        EXPECT_LE(std::abs(y - p / 2), 1);
    }
}

// Deliberately unsorted: the matching size appears at three rates with a smaller size between
// them, so neither the first nor the last entry is right in every case.
const std::vector<GfxDisplayModeDesc> kTwoSizes = {Mode(1920, 1080, 75), Mode(800, 600, 60), Mode(1920, 1080, 59),
                                                   Mode(1920, 1080, 60)};

// A 1280 by 720 picture is centred at (1920 - 1280) / 2 = 320 and (1080 - 720) / 2 = 180. A
// desktop rate of 60 picks 60 out of 59, 60 and 75, while a desktop rate of 1 sets no limit and
// gives 75. The 1920 by 1200 picture is scaled by 1080 / 1200 = 0.9 to a width of 1728, which
// leaves (1920 - 1728) / 2 = 96 on each side.
INSTANTIATE_TEST_SUITE_P(
    Graphics, ModeChoice,
    ::testing::Values(
        ModeCase{"DesktopRateLimits", kTwoSizes, 60, 1280, 720, kDisplayFullScreen, 1920, 1080, 60, false, 320, 180,
                 1280, 720},
        ModeCase{"NoLimitTakesHighest", kTwoSizes, 1, 1280, 720, 3, 1920, 1080, 75, false, 320, 180, 1280, 720},
        ModeCase{"TooBigScales", {Mode(1920, 1080, 60)}, 60, 1920, 1200, kDisplayFullScreen, 1920, 1080, 0, true, 96,
                 0, 1728, 1080}),
    [](const ::testing::TestParamInfo<ModeCase>& i) { return std::string(i.param.m_Name); });

class DeviceLife : public RecordingGraphics {};

TEST_F(DeviceLife, ScreenFitRectangleOfTheCoveringWindow) {
    struct Case {
        s32 m_Width, m_Height;
        u8 m_Keep;
        ScreenFitRect m_Expected;
    };
    // The desktop is 1920 by 1080. 1280 by 1024 grows to the full height, 1280 * 1080 / 1024 =
    // 1350 wide, with 285 left on each side. 1920 by 800 already has the full width and is centred
    // with 140 above and below. Without proportional scaling the rectangle stays zero.
    const Case cases[] = {{1280, 1024, 1, {285, 0, 1350, 1080}},
                          {1920, 800, 1, {0, 140, 1920, 800}},
                          {1280, 1024, 0, {0, 0, 0, 0}}};
    for (const Case& c : cases) {
        InitSettings s = WindowedSettings(c.m_Width, c.m_Height);
        s.m_DisplayMode = kDisplayBorderless;
        s.m_ProportionalScaling = c.m_Keep;
        ASSERT_TRUE(Start(s));
        const ScreenFitRect& f = GetState().m_ScreenFit;
        EXPECT_EQ(f.m_X, c.m_Expected.m_X);
        EXPECT_EQ(f.m_Y, c.m_Expected.m_Y);
        EXPECT_EQ(f.m_Width, c.m_Expected.m_Width);
        EXPECT_EQ(f.m_Height, c.m_Expected.m_Height);
        EXPECT_FALSE(GetState().m_FullScreen);
        if (c.m_Keep) {
            ASSERT_TRUE(BeginRendering());
            EXPECT_TRUE(EndRendering());
            // Present logs edges and not sizes, so the first case reads 285,0,1635,1080.
            std::string dst = std::to_string(f.m_X) + "," + std::to_string(f.m_Y) + "," +
                              std::to_string(f.m_X + f.m_Width) + "," + std::to_string(f.m_Y + f.m_Height);
            EXPECT_EQ(Device()->CallsStartingWith("Present").back(), "Present src=0 dst=" + dst);
        }
        // Each case needs a fresh start, so the device is shut down before the next pass.
        DX8Graphics::ShutDown();
    }
}

TEST_F(DeviceLife, RestoreSetsExactlyTheListedStates) {
    ASSERT_TRUE(Start(WindowedSettings(640, 480)));
    std::vector<std::string> states;
    for (const std::string& c : Device()->Calls())
        if (c.rfind("SetRenderState", 0) == 0 || c.rfind("SetTextureStageState", 0) == 0 || c.rfind("SetSamplerState", 0) == 0)
            states.push_back(c);
    const std::vector<std::string> expected = {
        "SetRenderState CullMode 1",          "SetRenderState Lighting 0",
        "SetRenderState ZEnable 0",           "SetRenderState ZWriteEnable 1",
        "SetRenderState ZFunc 4",             "SetRenderState DitherEnable 1",
        "SetRenderState AlphaBlendEnable 1",  "SetRenderState SrcBlend 5",
        "SetRenderState DestBlend 6",         "SetRenderState AlphaTestEnable 0",
        "SetRenderState AlphaRef 5",          "SetRenderState AlphaFunc 7",
        "SetTextureStageState 0 ColorOp 4",   "SetTextureStageState 0 ColorArg1 2",
        "SetTextureStageState 0 ColorArg2 0", "SetTextureStageState 0 Constant ffffffff",
        "SetTextureStageState 0 AlphaOp 4",   "SetTextureStageState 0 AlphaArg1 2",
        "SetTextureStageState 0 AlphaArg2 0", "SetSamplerState 0 MinFilter 2",
        "SetSamplerState 0 MagFilter 2",      "SetSamplerState 0 MipFilter 2"};
    EXPECT_EQ(states, expected);
    const GraphicsState& st = GetState();
    // The cached values must agree with the states just sent. The setters skip a value that equals
    // the cached one, so a mismatch would leave the device in the wrong state.
    EXPECT_EQ(st.m_BlendMode, 1u);
    EXPECT_EQ(st.m_CombineMode, 1u);
    EXPECT_EQ(st.m_RenderMode, 0u);
    EXPECT_EQ(st.m_AlphaRef, 5);
    EXPECT_EQ(Device()->m_Viewport.m_Width, 640u);
    // Both buffers are sized for 1000 quads: 1000 * 6 indices of 2 bytes are 12000 bytes, and 1000
    // * 4 vertices of 24 bytes are 96000.
    EXPECT_EQ(Device()->CountCalls("CreateIndexBuffer 12000"), 1);
    EXPECT_EQ(Device()->CountCalls("CreateVertexBuffer 96000"), 1);
}

TEST_F(DeviceLife, NotResetRunsReleaseResetRestore) {
    ASSERT_TRUE(Start(WindowedSettings(640, 480)));
    RenderTarget* rt = RenderTarget::Create(100, 50, false, true);
    GfxTexture* before = rt->m_Texture;
    // The extra reference keeps the old texture alive, so its address cannot be reused for the new
    // one. It also lets the last Release show that nobody else still held it.
    before->AddRef();

    // One result for each BeginRendering below: two frames are skipped while the device is lost,
    // with a single log line for both, and the third finds it ready for a reset.
    Device()->m_CooperativeResults = {kGfxErrDeviceLost, kGfxErrDeviceLost, kGfxErrDeviceNotReset};
    Device()->ClearCalls();
    LogCapture log;
    EXPECT_FALSE(BeginRendering());
    EXPECT_FALSE(BeginRendering());
    EXPECT_EQ(log.Count("Graphics: device lost"), 1);
    EXPECT_EQ(Device()->CountCalls("BeginScene"), 0);

    // This one call resets the device, rebuilds everything and opens the scene.
    ASSERT_TRUE(BeginRendering());
    const std::vector<std::string>& calls = Device()->Calls();
    int reset = IndexOf(calls, "Reset 640x480");
    // The 100 by 50 target gets a 128 by 64 texture, each side rounded up to a power of two. The
    // searches start at the reset, and a missing call gives -1, which breaks the chain of
    // comparisons below.
    int texture = IndexOf(calls, "CreateTexture 128 64 1 1 21 0", reset);
    int effect = IndexOf(calls, "CreateEffect", reset);
    int buffer = IndexOf(calls, "CreateVertexBuffer", reset);
    int states = IndexOf(calls, "SetRenderState CullMode 1", reset);
    int scene = IndexOf(calls, "BeginScene", reset);
    EXPECT_GE(reset, 0);
    EXPECT_LT(reset, texture);
    EXPECT_LT(texture, effect);
    EXPECT_LT(effect, buffer);
    EXPECT_LT(buffer, states);
    EXPECT_LT(states, scene);
    EXPECT_TRUE(log.Contains("Graphics: device restored"));
    EXPECT_TRUE(rt->m_Valid);
    EXPECT_NE(rt->m_Texture, before) << "the render target got a new texture";
    EXPECT_EQ(before->Release(), 0u) << "the old texture was let go before the reset";
    EXPECT_TRUE(EndRendering());
    DestroyRenderTarget(rt);
}

TEST_F(DeviceLife, FailedResetSkipsTheFrameAndReInitReportsIt) {
    ASSERT_TRUE(Start(WindowedSettings(640, 480)));
    Device()->m_CooperativeResults = {kGfxErrDeviceNotReset};
    Device()->m_ResetResults = {kGfxErrInvalidCall};
    EXPECT_FALSE(BeginRendering());

    // ReInit tries the reset twice. Two failures make it return false and log both codes; with a
    // single failure queued, as further down, the second try succeeds.
    Device()->m_ResetResults = {kGfxErrInvalidCall, kGfxErrInvalidCall};
    LogCapture log;
    EXPECT_FALSE(DX8Graphics::ReInit(WindowedSettings(800, 600)));
    EXPECT_TRUE(log.Contains("DX8 Graphics reinit failed: -2005530516 -2005530516"));

    Device()->m_ResetResults = {kGfxErrInvalidCall};
    EXPECT_TRUE(DX8Graphics::ReInit(WindowedSettings(800, 600)));
    EXPECT_EQ(GetState().m_PresentParams.m_BackBufferCount, 1u);
    EXPECT_EQ(Device()->m_Params.m_BackBufferWidth, 800u);
}

TEST_F(DeviceLife, FatalStartFailuresReachTheCallbackAndExit) {
    std::vector<int> codes;
    // The callback refers to the local vector, so it is removed at the end of the test before the
    // vector goes away.
    SetFatalErrorCallback([&codes](int code) { codes.push_back(code); });
    m_SystemSetup = [](GfxRecordingSystem& s) { s.m_Modes.clear(); };
    EXPECT_FALSE(Start(WindowedSettings(640, 480)));
    EXPECT_EQ(codes, std::vector<int>{99001});
    EXPECT_EQ(Shell().m_Boxes, std::vector<std::string>{"Critical Failure 99001"});
    EXPECT_EQ(Shell().m_Exits, std::vector<int>{99001});
    DX8Graphics::ShutDown();

    codes.clear();
    // The recorded boxes and exits would otherwise still hold those of the first failure.
    Shell() = VekTest::ShellCalls();
    m_SystemSetup = [](GfxRecordingSystem& s) { s.m_CreateResults = {kGfxFail, kGfxFail, kGfxFail}; };
    EXPECT_FALSE(Start(WindowedSettings(640, 480)));
    // Creation is tried three times before the start is given up. The callback receives 99002 here
    // while the process exit code is 0, unlike the first case, where both are 99001.
    EXPECT_EQ(System()->m_Calls.size(), 3u);
    EXPECT_EQ(codes, std::vector<int>{99002});
    EXPECT_EQ(Shell().m_Boxes, std::vector<std::string>{"VEK DX9 Error"});
    EXPECT_EQ(Shell().m_Exits, std::vector<int>{0});
    SetFatalErrorCallback(nullptr);
}

TEST_F(DeviceLife, SecondAttemptUsesSoftwareVertexProcessing) {
    m_SystemSetup = [](GfxRecordingSystem& s) { s.m_CreateResults = {kGfxFail}; };
    LogCapture log;
    ASSERT_TRUE(Start(WindowedSettings(640, 480)));
    ASSERT_EQ(System()->m_Calls.size(), 2u);
    // The space after the number keeps a longer number from matching. Between the attempts 64 + 4
    // becomes 32 + 4: one flag is exchanged and the other stays.
    EXPECT_EQ(System()->m_Calls[0].rfind("CreateDevice 68 ", 0), 0u);
    EXPECT_EQ(System()->m_Calls[1].rfind("CreateDevice 36 ", 0), 0u);
    EXPECT_TRUE(log.Contains("Error: FAIL error description:"));
    EXPECT_TRUE(log.Contains("Failed to create D3D device - first attempt"));
    EXPECT_TRUE(log.Contains("Adapter name: recording Adapter dec: recording device, Driver: none"));
}

}  // namespace
