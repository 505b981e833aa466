/*
 * Drives whole frames against a recording device and checks the calls, state and log messages they
 * leave. A frame runs from BeginRendering to EndRendering, with post-process levels and render
 * targets switched in between. The tests set the shared GraphicsState directly to reach a
 * situation, then clear the recorded calls so that only the step under test is seen. Device
 * results can be preset to make a present or a scene start fail.
 */
#include "engine/graphics/batch.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/render_target.h"
#include "tests/engine/graphics/graphics_fixture.h"
#include "tests/support/test_support.h"

namespace {

using namespace Vek;
using namespace Vek::Graphics;
using VekTest::LogCapture;
using VekTest::WindowedSettings;

class Frame : public VekTest::RecordingGraphics {
protected:
    void SetUp() override {
        RecordingGraphics::SetUp();
        ASSERT_TRUE(Start(WindowedSettings(960, 540)));
    }
};

TEST_F(Frame, NestedPostProcessLevelsRunTheirPasses) {
    GraphicsState& st = GetState();
    // Two levels are open, so two EndPostProcess calls are needed before drawing reaches the back
    // buffer.
    st.m_PostProcessCounter = 2;
    Device()->ClearCalls();
    ASSERT_TRUE(BeginRendering());
    ASSERT_NE(st.m_PostProcessA, nullptr);
    // The target is smaller than the 960 x 540 window but has the same 16:9 shape.
    EXPECT_EQ(st.m_PostProcessA->m_Width, 640u);
    EXPECT_EQ(st.m_PostProcessA->m_Height, 360u);
    EXPECT_EQ(st.m_CurrentRenderTarget, st.m_PostProcessA);
    // The target is cleared before the frame is drawn into it.
    const std::vector<std::string>& calls = Device()->Calls();
    std::string intoA = "SetRenderTarget 0 " + GfxRecordingDevice::Label(st.m_PostProcessA->m_ColorSurface);
    auto at = std::find(calls.begin(), calls.end(), intoA);
    ASSERT_NE(at, calls.end());
    // Makes sure that the three calls after the found one exist before they are indexed.
    ASSERT_GE(calls.end() - at, 4);
    EXPECT_EQ(at[1], "SetDepthStencilSurface null");
    EXPECT_EQ(at[2], "SetViewport 0 0 640 360");
    EXPECT_EQ(at[3], "Clear 1 ff000000 1");

    SetRenderMode(kRenderMode2D);
    DrawRect(0, 0, 100, 100, 0, 0xFFFFFFFFu);
    // EndPostProcess resets the flags to 0, so each level needs its own set just before it is
    // closed.
    st.m_PostProcessFlags = kPostProcessSaturation;
    Device()->ClearCalls();
    EndPostProcess();
    EXPECT_EQ(Device()->CallsStartingWith("Effect.SetTechnique"), std::vector<std::string>{"Effect.SetTechnique Saturation"});
    EXPECT_EQ(st.m_CurrentRenderTarget, st.m_PostProcessA) << "drawing continues into the processed image";
    EXPECT_EQ(st.m_RenderMode, 1u);
    EXPECT_EQ(st.m_PostProcessFlags, 0u);

    st.m_PostProcessFlags = kPostProcessSeparableBlur;
    Device()->ClearCalls();
    EndPostProcess();
    // The blur takes two passes, X and then Y, and as this is the last level the final pass lands
    // in the back buffer.
    EXPECT_EQ(Device()->CallsStartingWith("Effect.SetTechnique"),
              (std::vector<std::string>{"Effect.SetTechnique BlurX", "Effect.SetTechnique BlurY"}));
    EXPECT_EQ(Device()->CallsStartingWith("SetRenderTarget").back(), "SetRenderTarget 0 backbuffer.0");
    EXPECT_EQ(st.m_CurrentRenderTarget, nullptr);
    EXPECT_EQ(st.m_PostProcessCounter, 0);

    Device()->ClearCalls();
    EndPostProcess();
    EXPECT_TRUE(Device()->Calls().empty()) << "no open level, nothing happens";
    EXPECT_TRUE(EndRendering());
}

// The post-process targets live while a window asks for post-processing:
// the first frame nobody does lets them go, and the next request makes them
// again.
TEST_F(Frame, PostProcessTargetsLiveWhileAWindowAsksForThem) {
    GraphicsState& st = GetState();
    // One frame as an application runs it. A level is closed only if BeginFramePostProcess left
    // one open, which follows from the request count.
    const auto frame = [&] {
        BeginFramePostProcess();
        ASSERT_TRUE(BeginRendering());
        if (st.m_PostProcessCounter > 0) {
            st.m_PostProcessFlags = kPostProcessSeparableBlur;
            EndPostProcess();
        }
        EXPECT_TRUE(EndRendering());
    };
    ++PostProcessRequests;
    frame();
    ASSERT_NE(st.m_PostProcessA, nullptr);
    ASSERT_NE(st.m_PostProcessB, nullptr);
    const RenderTarget* a = st.m_PostProcessA;
    frame();
    // The kept target may have moved to the other slot, so both are compared with it.
    EXPECT_TRUE(st.m_PostProcessA == a || st.m_PostProcessB == a) << "kept while asked for";
    --PostProcessRequests;
    frame();
    EXPECT_EQ(st.m_PostProcessA, nullptr);
    EXPECT_EQ(st.m_PostProcessB, nullptr);
    // A frame that opens a level of its own without a request keeps its target.
    st.m_PostProcessCounter = 1;
    // BeginFramePostProcess is not called here: the level comes from the counter alone, while no
    // request is held.
    ASSERT_TRUE(BeginRendering());
    EXPECT_NE(st.m_PostProcessA, nullptr);
    EndPostProcess();
    EXPECT_TRUE(EndRendering());
    ++PostProcessRequests;
    frame();
    ASSERT_NE(st.m_PostProcessA, nullptr);
    EXPECT_EQ(st.m_PostProcessA->m_Width, 640u);
    EXPECT_EQ(Device()->CallsStartingWith("Effect.SetTechnique").back(), "Effect.SetTechnique BlurY");
    // The request count is not part of GetState(), so every increment in this test is paired with
    // a decrement.
    --PostProcessRequests;
}

TEST_F(Frame, LevelLeftOpenIsClosedAtTheEnd) {
    // Opens a level that no EndPostProcess closes; EndRendering has to report it, still succeed
    // and leave no target set.
    GetState().m_PostProcessCounter = 1;
    ASSERT_TRUE(BeginRendering());
    LogCapture log;
    EXPECT_TRUE(EndRendering());
    EXPECT_TRUE(log.Contains("DX9:EndRendering:PostProcessCounter was not zero! Value 1"));
    EXPECT_EQ(GetState().m_CurrentRenderTarget, nullptr);
}

TEST_F(Frame, RenderTargetsHavePowerOfTwoTextures) {
    RenderTarget* rt = RenderTarget::Create(300, 200, false, false);
    ASSERT_TRUE(rt->m_Valid);
    EXPECT_EQ(rt->m_TextureWidth, 512u);
    EXPECT_EQ(rt->m_TextureHeight, 256u);
    // The share of the texture that the target covers, 300 / 512 and 200 / 256. Both fractions are
    // exact in binary, so they can be compared for equality.
    EXPECT_EQ(f32(rt->m_Width) / f32(rt->m_TextureWidth), 0.5859375f);
    EXPECT_EQ(f32(rt->m_Height) / f32(rt->m_TextureHeight), 0.78125f);
    EXPECT_EQ(Device()->CountCalls("CreateTexture 512 256 1 1 22 0"), 1) << "without alpha: X8R8G8B8";
    EXPECT_EQ(GetState().m_RenderTargets, rt);

    ASSERT_TRUE(BeginRendering());
    Device()->ClearCalls();
    EXPECT_TRUE(SetRenderTarget(rt));
    // Setting the target that is already current changes nothing and returns false.
    EXPECT_FALSE(SetRenderTarget(rt));
    EXPECT_EQ(Device()->RenderState(kGfxRsSeparateAlphaBlendEnable), 0u);
    EXPECT_EQ(Device()->m_Viewport.m_Width, 300u);
    EXPECT_TRUE(SetRenderTarget(nullptr));
    EXPECT_EQ(Device()->m_Viewport.m_Width, 960u);

    RenderTarget* alpha = RenderTarget::Create(64, 64, false, true);
    SetRenderTarget(alpha);
    EXPECT_EQ(Device()->RenderState(kGfxRsSeparateAlphaBlendEnable), 1u);
    // With the maximum, a translucent draw cannot lower the alpha the target already holds: 0x80
    // over 0xFF stays 0xFF.
    EXPECT_EQ(Device()->RenderState(kGfxRsBlendOpAlpha), u32(kGfxBlendOpMax));
    SetRenderTarget(nullptr);
    EXPECT_TRUE(EndRendering());
    DestroyRenderTarget(alpha);
    DestroyRenderTarget(rt);
    EXPECT_EQ(GetState().m_RenderTargets, nullptr);
}

TEST_F(Frame, BackBufferWithoutSavedSurfaceIsReported) {
    RenderTarget* rt = RenderTarget::Create(32, 32, false, false);
    // Writing the field directly skips SetRenderTarget, so no back buffer surface has been saved
    // when the target is left.
    GetState().m_CurrentRenderTarget = rt;
    LogCapture log;
    Device()->ClearCalls();
    EXPECT_TRUE(SetRenderTarget(nullptr));
    EXPECT_TRUE(log.Contains("Original surface was not saved properly!"));
    // Even after the error the viewport returns to the full window.
    EXPECT_EQ(Device()->CallsStartingWith("SetViewport"), std::vector<std::string>{"SetViewport 0 0 960 540"});
    // The state must not keep pointing at the target once it is destroyed.
    GetState().m_CurrentRenderTarget = nullptr;
    DestroyRenderTarget(rt);
}

TEST_F(Frame, FailedPresentIsLoggedWithItsRectangles) {
    ASSERT_TRUE(BeginRendering());
    Device()->m_PresentResult = kGfxErrDeviceLost;
    LogCapture log;
    EXPECT_FALSE(EndRendering());
    std::vector<std::string> m = log.Messages();
    auto at = std::find(m.begin(), m.end(), "PresentVideo()");
    ASSERT_NE(at, m.end());
    // The message is followed by the lines with its details; at least six must be there before
    // they are read by position.
    ASSERT_GE(m.end() - at, 7);
    EXPECT_EQ(at[2], "DX8:EndRendering:Present != D3D_OK (" + std::to_string(kGfxErrDeviceLost) + ")");
    EXPECT_EQ(at[4], "src: 0");
    EXPECT_EQ(at[5], "dst: 0");

    // Presenting works again, so the failure that follows can only come from the scene start.
    Device()->m_PresentResult = kGfxOk;
    Device()->m_BeginSceneResult = kGfxFail;
    EXPECT_FALSE(BeginRendering());
    EXPECT_TRUE(log.Contains("DX8:BeginRendering != D3D_OK"));
}

TEST_F(Frame, ClearLeavesOutTheMissingDepthBuffer) {
    ASSERT_TRUE(BeginRendering());
    Device()->ClearCalls();
    // Depth clearing is asked for, but with no depth buffer only the colour flag, 1, may reach the
    // device.
    EXPECT_TRUE(Clear(true, 1.0f, 0xFF102030u));
    EXPECT_EQ(Device()->Calls().back(), "Clear 1 ff102030 1");
    EXPECT_TRUE(EndRendering());
}

// Has no SetUp of its own, because the test must fill in the display modes before it calls Start.
class StretchedFrame : public VekTest::RecordingGraphics {};

TEST_F(StretchedFrame, StretchPresentsRepaintTheBarsEveryThirtyFrames) {
    // The only mode is 1920 x 1080 while 1920 x 1200 is requested. At 1080 lines the 16:10 picture
    // is 1728 wide, which leaves (1920 - 1728) / 2 = 96 pixels on each side; the right bar starts
    // at 96 + 1728 = 1824.
    m_SystemSetup = [](GfxRecordingSystem& s) { s.m_Modes = {{1920, 1080, 60, kGfxFmtX8R8G8B8}}; };
    InitSettings s = WindowedSettings(1920, 1200);
    s.m_DisplayMode = kDisplayFullScreen;
    ASSERT_TRUE(Start(s));
    ASSERT_TRUE(GetState().m_VistaStretch);
    EXPECT_EQ(Device()->CallsStartingWith("SetRenderTarget").back(),
              "SetRenderTarget 0 " + GfxRecordingDevice::Label(GetState().m_StretchSurface));
    std::vector<size_t> fans;
    for (int frame = 1; frame <= 60; ++frame) {
        ASSERT_TRUE(BeginRendering());
        // Cleared after BeginRendering, so that only the draws made by EndRendering are counted.
        Device()->m_Draws.clear();
        ASSERT_TRUE(EndRendering());
        fans.push_back(Device()->m_Draws.size());
        if (frame == 30 || frame == 60) {
            // The bar left of the picture, then the one right of it (x offset 96).
            ASSERT_EQ(Device()->m_Draws.size(), 2u);
            const auto* v = reinterpret_cast<const BasicVertex*>(Device()->m_Draws[1].m_Vertices.data());
            EXPECT_EQ(v[0].m_X, frame == 30 ? 0.0f : 1824.0f);
            EXPECT_EQ(v[1].m_X, frame == 30 ? 96.0f : 1920.0f);
            EXPECT_EQ(v[0].m_Color, 0xFF000000u);
        }
    }
    // Of the 60 frames only 30 and 60 may make the second draw, the one that paints a bar.
    EXPECT_EQ(std::count(fans.begin(), fans.end(), 2u), 2);
}

}  // namespace
