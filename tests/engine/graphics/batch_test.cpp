/*
 * Drives the batching layer against a recording device and checks the resulting log of device
 * calls and draws. Primitives added are held back until a flush, which comes from a full batch, a
 * change of primitive kind or state, or the end of the frame. Many tests therefore add a quad,
 * clear the log and then trigger the flush, so that only the calls of that step are compared. The
 * state setters share cached values in GraphicsState, and a call that repeats the cached value
 * must leave the log empty.
 */
#include "engine/graphics/batch.h"
#include "engine/graphics/device_texture.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/transforms.h"
#include "tests/engine/graphics/graphics_fixture.h"
#include "tests/support/test_support.h"

namespace {

using namespace Vek;
using namespace Vek::Graphics;
using VekTest::LogCapture;
using VekTest::WindowedSettings;

// A white 10 by 10 square, its corners in order around the edge. The bounds test relies on these
// coordinates, and kQuad[0] to kQuad[2] serve elsewhere as a single triangle.
const BasicVertex kQuad[4] = {{0, 0, 0, 0xFFFFFFFFu, 0, 0},
                              {10, 0, 0, 0xFFFFFFFFu, 1, 0},
                              {10, 10, 0, 0xFFFFFFFFu, 1, 1},
                              {0, 10, 0, 0xFFFFFFFFu, 0, 1}};

class Batch : public VekTest::RecordingGraphics {
protected:
    // The device has to be running before BeginFrame, and each test then starts inside an open
    // frame.
    void SetUp() override {
        RecordingGraphics::SetUp();
        ASSERT_TRUE(Start(WindowedSettings(640, 480)));
        BeginFrame();
    }
    // The cast holds because the fixture's device hands out recording effects; with no effect
    // loaded the result is null.
    GfxRecordingEffect* Effect() const { return static_cast<GfxRecordingEffect*>(GetState().m_Effect); }
    // The lines of the log that set render or stage states.
    std::vector<std::string> StateCalls() const {
        std::vector<std::string> out;
        // rfind with position 0 can match only at the start, so this is a prefix test.
        for (const std::string& c : Device()->Calls())
            if (c.rfind("SetRenderState", 0) == 0 || c.rfind("SetTextureStageState", 0) == 0) out.push_back(c);
        return out;
    }
};

TEST_F(Batch, QuadsAreDrawnInBatchesOfTheBufferSize) {
    // Quads added one by one are flushed at 999, one short of the 1000 that the bulk call below
    // reaches: 999 + 999 + 502 = 2500.
    for (int i = 0; i < 2500; ++i) AddQuad(kQuad);
    EXPECT_TRUE(EndRendering());
    EXPECT_EQ(DrawnQuadCounts(), (std::vector<uint32_t>{999, 999, 502}));
    // A full batch of 999 quads has 999 * 4 = 3996 vertices and 999 * 2 = 1998 triangles.
    EXPECT_EQ(Device()->CountCalls("DrawIndexedPrimitive 4 0 0 3996 0 1998"), 2);

    BeginFrame();
    std::vector<BasicVertex> many;
    for (int i = 0; i < 2500; ++i) many.insert(many.end(), kQuad, kQuad + 4);
    AddQuads(many.data(), 2500);
    EXPECT_TRUE(EndRendering());
    EXPECT_EQ(DrawnQuadCounts(), (std::vector<uint32_t>{1000, 1000, 500}));
    // The last flush of a frame leaves the buffer unlocked: nothing is added
    // until the next frame selects a render mode.
    AddQuad(kQuad);
    EXPECT_EQ(GetState().m_LockedVertices, nullptr);
}

TEST_F(Batch, TrianglesCountAgainstTheSameLimit) {
    SetRenderMode(kRenderMode3D);
    // The limit counts primitives and not vertices: 1500 triangles split into 1000 and 500,
    // although 1000 triangles need only 3000 vertices where 1000 quads need 4000.
    std::vector<BasicVertex> tris(3 * 1500, kQuad[0]);
    AddTriangles(tris.data(), 1500);
    FlushBatch(false);
    ASSERT_EQ(Device()->m_Draws.size(), 2u);
    EXPECT_EQ(Device()->m_Draws[0].m_Primitives, 1000u);
    EXPECT_FALSE(Device()->m_Draws[0].m_Indexed);
    EXPECT_EQ(Device()->m_Draws[1].m_Primitives, 500u);
}

// Quads and triangles take the batch to their own kind: what was pending of
// the other kind is drawn as what it was first.
TEST_F(Batch, MixedQuadsAndTrianglesKeepTheirKind) {
    const BasicVertex tri[3] = {kQuad[0], kQuad[1], kQuad[2]};
    for (u32 mode : {kRenderMode2D, kRenderMode3D}) {
        SetRenderMode(mode);
        // Cleared after the mode is selected, so a draw caused by the switch itself is not
        // counted.
        Device()->m_Draws.clear();
        AddQuad(kQuad);
        AddQuad(kQuad);
        // The single and the bulk call join one batch because both add triangles. Only the change
        // of kind before and after them forces a draw, which gives three draws for five calls.
        AddTriangle(tri);
        AddTriangles(tri, 1);
        AddQuads(kQuad, 1);
        FlushBatch(false);
        ASSERT_EQ(Device()->m_Draws.size(), 3u) << mode;
        EXPECT_TRUE(Device()->m_Draws[0].m_Indexed) << mode;
        EXPECT_EQ(Device()->m_Draws[0].m_Primitives, 4u) << mode;  // two quads, two triangles each
        EXPECT_FALSE(Device()->m_Draws[1].m_Indexed) << mode;
        EXPECT_EQ(Device()->m_Draws[1].m_Primitives, 2u) << mode;
        EXPECT_TRUE(Device()->m_Draws[2].m_Indexed) << mode;
        EXPECT_EQ(Device()->m_Draws[2].m_Primitives, 2u) << mode;
    }
}

TEST_F(Batch, BlendModesSetTheirStates) {
    // Indexed by blend mode; row 0 is a placeholder that the loop does not visit.
    const char* expected[8][3] = {{},
                                  {"BlendOp 1", "SrcBlend 5", "DestBlend 6"},
                                  {"BlendOp 1", "SrcBlend 5", "DestBlend 2"},
                                  {"BlendOp 1", "SrcBlend 2", "DestBlend 2"},
                                  {"BlendOp 1", "SrcBlend 9", "DestBlend 1"},
                                  {"BlendOp 3", "SrcBlend 5", "DestBlend 2"},
                                  {"BlendOp 5", "SrcBlend 5", "DestBlend 2"},
                                  {"BlendOp 4", "SrcBlend 5", "DestBlend 2"}};
    // Mode 1 comes last because it is the mode in force after start: asked for first, it would
    // match the cached value and log nothing. Ending on it also sets up the unchanged-mode check
    // below.
    for (u32 mode : {2u, 3u, 4u, 5u, 6u, 7u, 1u}) {
        Device()->ClearCalls();
        SetBlendMode(mode);
        std::vector<std::string> want;
        for (const char* s : expected[mode]) want.push_back(std::string("SetRenderState ") + s);
        EXPECT_EQ(StateCalls(), want) << "mode " << mode;
    }

    // An unchanged mode neither flushes nor touches the device; a change flushes first.
    AddQuad(kQuad);
    Device()->ClearCalls();
    SetBlendMode(1);
    EXPECT_TRUE(Device()->Calls().empty());
    SetBlendMode(2);
    const std::vector<std::string>& calls = Device()->Calls();
    // Without a draw in the log this is end(), which is not less than any other position, so the
    // comparison below fails.
    auto draw = std::find_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("Draw", 0) == 0; });
    auto blend = std::find(calls.begin(), calls.end(), "SetRenderState BlendOp 1");
    EXPECT_LT(draw, blend) << "the pending quad is drawn before the state changes";

    // Unknown modes are only cached.
    Device()->ClearCalls();
    // The cache takes 8 although no state is set. Going back to mode 1 is then a real change and
    // sends all three blend states again.
    SetBlendMode(8);
    EXPECT_TRUE(StateCalls().empty());
    EXPECT_EQ(GetState().m_BlendMode, 8u);
    SetBlendMode(1);
    EXPECT_EQ(StateCalls().size(), 3u);
}

TEST_F(Batch, TextureFilteringSetsBothFiltersOfStageZero) {
    // Reduces each draw to the bare word \"Draw\", so the order of draws and filter changes can be
    // compared without the draw's arguments.
    auto samplerCalls = [this] {
        std::vector<std::string> out;
        for (const std::string& c : Device()->Calls()) {
            if (c.rfind("Draw", 0) == 0) out.push_back("Draw");
            else if (c.rfind("SetSamplerState", 0) == 0) out.push_back(c);
        }
        return out;
    };
    EXPECT_TRUE(GetTextureFiltering());
    AddQuad(kQuad);
    Device()->ClearCalls();
    SetTextureFiltering(true);
    EXPECT_TRUE(Device()->Calls().empty());
    // The pending quad is drawn with the filter it was added under.
    SetTextureFiltering(false);
    EXPECT_EQ(samplerCalls(), (std::vector<std::string>{"Draw", "SetSamplerState 0 MinFilter 1",
                                                        "SetSamplerState 0 MagFilter 1"}));
    EXPECT_FALSE(GetTextureFiltering());
    Device()->ClearCalls();
    SetTextureFiltering(true);
    // The earlier change already drew the quad and nothing is pending now, so no draw comes before
    // these two calls.
    EXPECT_EQ(samplerCalls(),
              (std::vector<std::string>{"SetSamplerState 0 MinFilter 2", "SetSamplerState 0 MagFilter 2"}));
}

TEST_F(Batch, CombineModesSetTheirStageStates) {
    // The log is not cleared first: the exact comparison also requires that setup leaves no state
    // calls behind.
    SetTextureCombineMode(2);
    EXPECT_EQ(StateCalls(), (std::vector<std::string>{
                                "SetTextureStageState 0 ColorOp 25", "SetTextureStageState 0 ColorArg0 6",
                                "SetTextureStageState 0 ColorArg1 2", "SetTextureStageState 0 ColorArg2 1",
                                "SetTextureStageState 1 ColorOp 1"}));
    Device()->ClearCalls();
    SetTextureCombineMode(3);
    EXPECT_EQ(StateCalls(), (std::vector<std::string>{
                                "SetTextureStageState 0 ColorOp 4", "SetTextureStageState 0 ColorArg0 1",
                                "SetTextureStageState 0 ColorArg1 2", "SetTextureStageState 1 ColorOp 4",
                                "SetTextureStageState 1 ColorArg0 1", "SetTextureStageState 1 ColorArg1 6",
                                "SetTextureStageState 1 AlphaOp 4", "SetTextureStageState 1 AlphaArg0 1",
                                "SetTextureStageState 1 AlphaArg1 6"}));
    Device()->ClearCalls();
    SetTextureCombineMode(1);
    EXPECT_EQ(StateCalls(), (std::vector<std::string>{
                                "SetTextureStageState 0 ColorOp 4", "SetTextureStageState 0 ColorArg1 2",
                                "SetTextureStageState 0 ColorArg2 1", "SetTextureStageState 1 ColorOp 1"}));

    Device()->ClearCalls();
    // The colour goes to both stages, and the repeated call adds nothing, so two lines remain and
    // not four.
    SetTextureConstantColor(0x80402010u);
    SetTextureConstantColor(0x80402010u);
    EXPECT_EQ(StateCalls(), (std::vector<std::string>{"SetTextureStageState 0 Constant 80402010",
                                                      "SetTextureStageState 1 Constant 80402010"}));
    Device()->ClearCalls();
    // Only the enable state is logged: the reference value 5 is already set when the device
    // starts, and the second call changes nothing.
    SetAlphaTest(true, 5);
    SetAlphaTest(true, 5);
    EXPECT_EQ(StateCalls(), std::vector<std::string>{"SetRenderState AlphaTestEnable 1"});
}

TEST_F(Batch, EffectFlushPicksTheTechniqueOfThePostProcessFlags) {
    GfxTexture* tex = CreateTexture(32, 16);
    SetRenderMode(kRenderModeEffect2D);
    GraphicsState& st = GetState();
    st.m_BlurStrength = 0.75f;
    struct Case {
        u32 m_Flags;
        bool m_Texture;
        const char* m_Technique;
    };
    // The order of the rows matters. Flag 4 alone picks no technique and keeps the previous one,
    // so its row has to follow the one that selects \"Blur\". The combined rows show precedence:
    // with 8, 16 and 2 set, 8 wins and gives \"BlurX\"; without 8, bit 2 turns \"BlurY\" into
    // \"BlurYLuminance\".
    const Case cases[] = {{0, true, "Simple"},
                          {0, false, "SimpleNoTex"},
                          {8 | 16 | 2, true, "BlurX"},
                          {16 | 2, true, "BlurYLuminance"},
                          {16, true, "BlurY"},
                          {2 | 1, true, "BlurLuminance"},
                          {2, true, "Saturation"},
                          {1, true, "Blur"},
                          {4, true, "Blur"}};
    for (const Case& c : cases) {
        SetTexture(c.m_Texture ? tex : nullptr);
        st.m_PostProcessFlags = c.m_Flags;
        AddQuad(kQuad);
        // Texture and flags are set and the quad is added before the log is cleared, so the counts
        // below belong to the one flush.
        Device()->ClearCalls();
        FlushBatch(false);
        EXPECT_EQ(Effect()->m_Technique, c.m_Technique) << "flags " << c.m_Flags;
        EXPECT_EQ(Device()->CountCalls("Effect.SetTechnique"), c.m_Flags == 4 ? 0 : 1) << "flags 4 keeps the last one";
        EXPECT_EQ(Device()->CountCalls("Effect.Begin 1"), 1);
        EXPECT_EQ(Device()->CountCalls("DrawIndexedPrimitive"), 1);
    }
    // The strength is converted on its way to the effect: 0.75 in the state arrives as 0.5. The
    // two resolutions are the 32 by 16 size of the texture.
    EXPECT_FLOAT_EQ(Effect()->m_Floats["BlurStrength"], 0.5f);
    EXPECT_FLOAT_EQ(Effect()->m_Floats["TexResX"], 32.0f);
    EXPECT_FLOAT_EQ(Effect()->m_Floats["TexResY"], 16.0f);
    st.m_PostProcessFlags = 0;
    // The texture is deselected before the test gives up its reference.
    SetTexture(nullptr);
    tex->Release();
}

TEST_F(Batch, TexturedShaderDrawingIn3DGetsAnIdentityTextureMatrix) {
    GfxTexture* tex = CreateTexture(8, 8);
    SetRenderMode(kRenderModeEffect3D);
    SetTexture(tex);
    const BasicVertex tri[3] = {kQuad[0], kQuad[1], kQuad[2]};
    AddTriangle(tri);
    FlushBatch(false);
    EXPECT_EQ(Effect()->m_Technique, "Shader3D");
    EXPECT_EQ(Effect()->m_Matrices["matTextureTransform3D"], GfxMatrixIdentity());
    // One triangle, drawn without indices.
    EXPECT_EQ(Device()->CountCalls("DrawPrimitive 4 0 1"), 1);
    SetTexture(nullptr);
    tex->Release();
}

// A capture's box is what was added, under the transform each primitive
// was added with; an empty capture and one ended twice report nothing.
TEST_F(Batch, BoundsCaptureCoversWhatWasAddedUnderItsTransform) {
    ClipRect box;
    BeginBoundsCapture();
    EXPECT_FALSE(EndBoundsCapture(box));
    BeginBoundsCapture();
    TranslateTransform(100, 50);
    AddQuad(kQuad);
    // The scale acts inside the earlier translation. The quad covers 100 to 110 by 50 to 60; the
    // triangle reaches 100 + 10 * 3 = 130 and 50 + 10 * 2 = 70. Scaling the offset as well would
    // put the left edge at 300.
    ScaleTransform(3, 2);
    const BasicVertex tri[3] = {kQuad[0], kQuad[1], kQuad[2]};
    AddTriangles(tri, 1);
    ASSERT_TRUE(EndBoundsCapture(box));
    EXPECT_FLOAT_EQ(box.m_Left, 100);
    EXPECT_FLOAT_EQ(box.m_Top, 50);
    EXPECT_FLOAT_EQ(box.m_Right, 130);
    EXPECT_FLOAT_EQ(box.m_Bottom, 70);
    EXPECT_FALSE(EndBoundsCapture(box));
    // Nothing widens a box once the capture has ended.
    AddQuad(kQuad);
    // A new capture starts empty, so the quad added between the two captures does not count.
    BeginBoundsCapture();
    EXPECT_FALSE(EndBoundsCapture(box));
    // A 3D primitive has no screen box of its own: the box takes everything.
    SetRenderMode(kRenderMode3D);
    BeginBoundsCapture();
    AddTriangle(tri);
    ASSERT_TRUE(EndBoundsCapture(box));
    EXPECT_LT(box.m_Left, -1e20f);
    EXPECT_GT(box.m_Bottom, 1e20f);
}

// Separate from Batch because the effect has to be lost before the first frame begins, while Batch
// opens a frame in SetUp.
class BatchWithoutEffect : public VekTest::RecordingGraphics {};

TEST_F(BatchWithoutEffect, ShaderModesFallBackOrRefuse) {
    ASSERT_TRUE(Start(WindowedSettings(640, 480)));
    // The effect is gone (as after a failed load).
    Device()->m_FailEffect = true;
    // Set after Start, since the device exists only from then on. The second LoadEffect must
    // therefore also clear the pointer left by the first load.
    Device()->m_EffectErrors = "Simple: syntax error";
    LogCapture log;
    LoadEffect();
    EXPECT_TRUE(log.Contains("Simple: syntax error"));
    ASSERT_EQ(GetState().m_Effect, nullptr);
    BeginFrame();
    SetRenderMode(kRenderModeEffect2D);
    // The state holds the mode really in force and not the one asked for, here and for the 3D
    // request below.
    EXPECT_EQ(GetState().m_RenderMode, 1u);
    EXPECT_TRUE(log.Contains("DX9: Shader not loaded, cannot switch to shader based rendering!"));
    SetRenderMode(kRenderModeEffect3D);
    EXPECT_EQ(GetState().m_RenderMode, 3u);
    EXPECT_TRUE(log.Contains("Render in 3D with shaders selected but no effect, switching to fixed"));
    EXPECT_TRUE(EndRendering());
}

}  // namespace
