// The application's frame as the recording device sees it.

#include "engine/platform/app/app.h"

#include "compat/window/cursor.h"
#include "engine/core/files/cpp_package.h"
#include "engine/core/root/root.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/text/font.h"
#include "engine/graphics/graphics_state.h"
#include "tests/engine/graphics/graphics_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

using namespace Vek;

// Writes its calls into a list shared by all layers of a test, so the list shows the order between
// them.
class Layer : public AppObject {
public:
    Layer(const char* name, std::vector<std::string>* trace) : AppObject(name), m_Trace(trace) {}
    bool Update(VekTime dt) override {
        m_Trace->push_back(std::string("update ") + GetName());
        return true;
    }
    bool Render(VekTime dt) override {
        m_Trace->push_back(std::string("render ") + GetName());
        return true;
    }
    std::vector<std::string>* m_Trace;
};

class AppFrame : public VekTest::RecordingGraphics {
protected:
    void SetUp() override {
        RecordingGraphics::SetUp();
        ASSERT_TRUE(Start(VekTest::WindowedSettings(640, 360)));
        Root* root = Root::Get();
        root->m_Input.Reset();
        // The cursor is drawn only while it is in the window, so each test starts with it inside,
        // at (100, 50).
        root->m_CursorInWindow = 1;
        TrackPointer(100, 50);
        // The built-in package with the debug font, as the root's VekInit adds it.
        m_BuiltIn = new CppPackage("_cpp_res_package");
        root->InsertObject(m_BuiltIn, kRootPackages);
        m_App = new App("App");
        // Forgets the calls made during set-up, so index 0 is the first call of the first update.
        Device()->ClearCalls();
        Device()->m_Draws.clear();
    }
    void TearDown() override {
        // The App goes before the package that serves its font. The root's pointer and input state
        // are put back as well, so they do not leak into the next test.
        m_App = nullptr;
        Root::Get()->RemoveObject(m_BuiltIn, kRootPackages);
        Root::Get()->m_CursorInWindow = 0;
        Root::Get()->m_Input.Reset();
        RecordingGraphics::TearDown();
    }
    size_t IndexOf(const std::string& prefix) const {
        const auto& calls = Device()->Calls();
        // A match counts only at the start of a call's text; rfind with position 0 looks nowhere
        // else. The result is the first such call, or npos.
        auto it = std::find_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
        return it == calls.end() ? std::string::npos : size_t(it - calls.begin());
    }
    RefPtr<App> m_App;
    CppPackage* m_BuiltIn = nullptr;
};

TEST_F(AppFrame, EmptyApplicationClearsToBlackAndDrawsTheCursor) {
    m_App->Update(0.016f);

    // Begun, not presented: the present comes with the next update.
    EXPECT_EQ(IndexOf("BeginScene"), 0u);
    EXPECT_EQ(IndexOf("Present"), std::string::npos);
    size_t clear = IndexOf("Clear 1 ff000000 0");
    ASSERT_NE(clear, std::string::npos);
    EXPECT_EQ(Graphics::GetState().m_RenderMode, u32(Graphics::kRenderMode2D));
    EXPECT_EQ(Device()->RenderState(kGfxRsAlphaBlendEnable), 1u);
    EXPECT_EQ(Device()->RenderState(kGfxRsSrcBlend), u32(kGfxBlendSrcAlpha));
    EXPECT_EQ(Device()->RenderState(kGfxRsDestBlend), u32(kGfxBlendInvSrcAlpha));
    const GfxMatrix& p = Device()->Transform(kGfxTransformProjection);
    // Maps 640 pixels onto the range from -1 to 1, which is 2 wide, and turns y over so that it
    // runs down. The extra 1 / 640 in the offset is half a pixel: x = 0.5 lands exactly on the
    // left edge, 2 x 0.5 / 640 - 1 - 1 / 640 = -1. The height works the same way.
    EXPECT_NEAR(p.m[0][0], 2.0f / 640, 1e-6f);
    EXPECT_NEAR(p.m[1][1], -2.0f / 360, 1e-6f);
    EXPECT_NEAR(p.m[3][0], -1 - 1.0f / 640, 1e-6f);
    EXPECT_NEAR(p.m[3][1], 1 + 1.0f / 360, 1e-6f);

    // The second update presents the first frame and sends its batch, so the draws can be looked
    // at only now.
    m_App->Update(0.016f);
    size_t present = IndexOf("Present");
    ASSERT_NE(present, std::string::npos);
    EXPECT_LT(clear, present);
    // The first frame's batch: the shadow and the arrow, in that order.
    ASSERT_FALSE(Device()->m_Draws.empty());
    const GfxRecordedDraw& draw = Device()->m_Draws.front();
    // Two triangles each for the shadow and the arrow, from four corners each.
    EXPECT_EQ(draw.m_Primitives, 4u);
    ASSERT_GE(draw.m_Vertices.size(), 8 * sizeof(BasicVertex));
    BasicVertex v[8];
    std::memcpy(v, draw.m_Vertices.data(), sizeof(v));
    // The shadow is the arrow moved by (-1, 2), in black at half alpha. The arrow's first corner
    // is the pointer position itself.
    const f32 expected[8][2] = {{99, 52}, {109, 72}, {104, 72}, {99, 77}, {100, 50}, {110, 70}, {105, 70}, {100, 75}};
    const u32 colors[8] = {0x80000000, 0x80000000, 0x80000000, 0x80000000,
                           0xFFFFFFFF, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(v[i].m_X, expected[i][0]) << i;
        EXPECT_EQ(v[i].m_Y, expected[i][1]) << i;
        EXPECT_EQ(v[i].m_Color, colors[i]) << i;
    }
}

TEST_F(AppFrame, NewestActiveLayerUpdatesFirstAndDrawsLastIdleOnesRest) {
    std::vector<std::string> trace;
    m_App->InsertObject(new Layer("old", &trace), kAppActiveLayers, 0);
    m_App->InsertObject(new Layer("new", &trace), kAppActiveLayers, 0);
    m_App->InsertObject(new Layer("parked", &trace), kAppIdleLayers, 0);
    m_App->Update(0.016f);
    // Updates run from the newest layer to the oldest and drawing runs the other way, so the
    // newest ends up on top. The parked layer is not called at all.
    EXPECT_EQ(trace, (std::vector<std::string>{"update new", "update old", "render old", "render new"}));
    // With an active layer present the App does not clear the screen itself.
    EXPECT_EQ(IndexOf("Clear "), std::string::npos);
}

TEST_F(AppFrame, NoCursorOutsideTheWindowOrForAPadWithoutCursor) {
    Root::Get()->m_CursorInWindow = 0;
    m_App->Update(0.016f);
    // The pointer is back inside, so the pad alone has to hide the cursor. The third update is
    // there to send what the second would have left in the batch.
    Root::Get()->m_CursorInWindow = 1;
    Root::Get()->m_Input.m_PadInput = 1;
    m_App->Update(0.016f);
    m_App->Update(0.016f);
    EXPECT_TRUE(Device()->m_Draws.empty());
    EXPECT_EQ(Device()->CountCalls("Clear 1 ff000000"), 3);
}

TEST_F(AppFrame, FailedFrameStartDrawsNothing) {
    Device()->m_BeginSceneResult = kGfxErrInvalidCall;
    // A failed frame start is not an error for the caller: Update still returns true, and the next
    // frame runs normally.
    EXPECT_TRUE(m_App->Update(0.016f));
    EXPECT_EQ(IndexOf("Clear "), std::string::npos);
    Device()->m_BeginSceneResult = kGfxOk;
    m_App->Update(0.016f);
    EXPECT_NE(IndexOf("Clear 1 ff000000"), std::string::npos);
}

TEST_F(AppFrame, StatisticsOverlayDrawsWithTheDebugFont) {
    ASSERT_NE(m_App->m_DebugFont, nullptr);
    EXPECT_EQ(m_App->m_DebugFont->GetName(), kDebugFontName);
    m_App->m_StatsOverlay = 1;
    // A whole second: the text is made and drawn, right-aligned in the
    // rectangle (640 - 200, 5) - (640 - 5, 200).
    m_App->Update(1.0f);
    ASSERT_FALSE(m_App->m_StatsText.empty());
    // Without this the glyphs would wait in the batch until the next update and none would be
    // recorded.
    Graphics::FlushBatch();
    size_t glyphs = 0;
    f32 right = 0;
    for (const GfxRecordedDraw& d : Device()->m_Draws) {
        const auto* v = reinterpret_cast<const BasicVertex*>(d.m_Vertices.data());
        for (size_t i = 0; i < d.m_Vertices.size() / sizeof(BasicVertex); ++i) {
            // The cursor is near x = 100 and the figures start no further left than 640 - 200 =
            // 440, so 400 separates the two.
            if (v[i].m_X < 400) continue;  // the cursor
            ++glyphs;
            EXPECT_LE(v[i].m_X, 635.0f);
            EXPECT_GE(v[i].m_Y, 5.0f);
            EXPECT_LE(v[i].m_Y, 200.0f);
            right = std::max(right, v[i].m_X);
        }
    }
    // "fps N" and "mem N MB": at least eight glyphs of four corners.
    EXPECT_GE(glyphs, 8u * 4);
    // Being inside the rectangle would also hold for left-aligned text; this shows that the text
    // reaches the right side.
    EXPECT_GT(right, 620.0f);
}

// A layer that shows something in the top right corner keeps the figures
// below it for the frame it draws it in.
class CornerLayer : public AppObject {
public:
    CornerLayer(App* app, f32 bottom) : AppObject("corner"), m_App(app), m_Bottom(bottom) {}
    bool Render(VekTime) override {
        // Called again in each Render, because the limit lasts for one frame only.
        m_App->KeepStatsOverlayBelow(m_Bottom);
        return true;
    }
    App* m_App;
    f32 m_Bottom;
};

TEST_F(AppFrame, ALayerInTheTopRightCornerKeepsTheStatisticsBelowItForItsFrame) {
    m_App->m_StatsOverlay = 1;
    // The text is set by hand. The short frames below stay under the second after which it would
    // be made anew, so the same glyphs are measured each time.
    m_App->m_StatsText = "fps 60\nmem 10 MB";
    // The highest row of the figures' glyphs (right of the cursor) in a frame.
    auto top = [&] {
        Device()->m_Draws.clear();
        m_App->Update(0.016f);
        Graphics::FlushBatch();
        // Stays this large when no glyph is found, which the check of corner below then catches.
        f32 y = 1e9f;
        for (const GfxRecordedDraw& d : Device()->m_Draws) {
            const auto* v = reinterpret_cast<const BasicVertex*>(d.m_Vertices.data());
            for (size_t i = 0; i < d.m_Vertices.size() / sizeof(BasicVertex); ++i)
                if (v[i].m_X >= 400) y = std::min(y, v[i].m_Y);
        }
        return y;
    };
    const f32 corner = top();
    ASSERT_LT(corner, 20.0f);
    // The test keeps its own reference, so the layer outlives its removal from the App.
    RefPtr<CornerLayer> layer(new CornerLayer(m_App.Get(), 60));
    m_App->InsertObject(layer.Get(), kAppActiveLayers, 0);
    EXPECT_GE(top(), 60.0f);
    m_App->RemoveObject(layer.Get(), kAppActiveLayers);
    // Equal without a margin, as the same text is drawn at the same place.
    EXPECT_EQ(top(), corner) << "back in the corner without it";
}

}  // namespace
