#include "engine/graphics/batch.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/transforms.h"
#include "tests/engine/graphics/graphics_fixture.h"

#include <cmath>

namespace {

using namespace Vek;
using namespace Vek::Graphics;
using VekTest::WindowedSettings;

const BasicVertex kQuad[4] = {{0, 0, 0, 0xFFFFFFFFu, 0, 0},
                              {10, 0, 0, 0xFFFFFFFFu, 1, 0},
                              {10, 10, 0, 0xFFFFFFFFu, 1, 1},
                              {0, 10, 0, 0xFFFFFFFFu, 0, 1}};

void ExpectMatrix(const GfxMatrix& m, const std::vector<std::pair<int, float>>& nonZero) {
    for (int i = 0; i < 16; ++i) {
        float want = 0;
        for (const auto& [index, v] : nonZero)
            if (index == i) want = v;
        EXPECT_NEAR(m.m[i / 4][i % 4], want, 1e-6f) << "_" << i / 4 + 1 << i % 4 + 1;
    }
}

void ExpectPlane(const float* p, float a, float b, float c, float d) {
    EXPECT_NEAR(p[0], a, 1e-5f);
    EXPECT_NEAR(p[1], b, 1e-5f);
    EXPECT_NEAR(p[2], c, 1e-5f);
    EXPECT_NEAR(p[3], d, 1e-4f);
}

class Transforms : public VekTest::RecordingGraphics {
protected:
    void SetUp() override {
        RecordingGraphics::SetUp();
        ASSERT_TRUE(Start(WindowedSettings(1280, 720)));
        BeginFrame();
    }
    // Draws one quad so that the clip planes are brought up to date.
    void Draw() {
        AddQuad(kQuad);
        FlushBatch(false);
    }
};

TEST_F(Transforms, ProjectionMatricesFollowTheirFormulas) {
    SetScreenProjection(ScreenRect{0, 0, 1280, 720}, 0.5f);
    // S(1, -1, 1) x T(-0.5, 0.5, 0) x OrthoOffCenterLH(0, 1280, -720, 0, 0, 1)
    ExpectMatrix(Device()->Transform(kGfxTransformProjection),
                 {{0, 2.0f / 1280}, {5, -2.0f / 720}, {10, 1}, {12, -1 - 1.0f / 1280}, {13, 1 + 1.0f / 720}, {15, 1}});
    SetScreenProjection(ScreenRect{100, 50, 300, 150}, 1.0f);
    ExpectMatrix(GetState().m_Projection2D,
                 {{0, 2.0f / 200}, {5, -2.0f / 100}, {10, 1}, {12, -2 - 2.0f / 200}, {13, 2 + 2.0f / 100}, {15, 1}});

    Camera3D camera;
    SetProjection3D(camera);
    float ys = std::cos(camera.m_FovY / 2) / std::sin(camera.m_FovY / 2);
    ExpectMatrix(Device()->Transform(kGfxTransformProjection),
                 {{0, ys / (16.0f / 9)}, {5, ys}, {10, 1400.0f / 1399}, {11, 1}, {14, -1400.0f / 1399}});
    camera.m_Orthographic = true;
    SetProjection3D(camera);
    ExpectMatrix(GetState().m_Projection3D, {{0, 2.0f / 1680}, {5, 2.0f / 1080}, {10, 1.0f / 1399}, {14, -1.0f / 1399}, {15, 1}});

    SetView3D({0, 0, -10}, {0, 0, 0}, {0, 1, 0});
    ExpectMatrix(Device()->Transform(kGfxTransformView), {{0, 1}, {5, 1}, {10, 1}, {14, 10}, {15, 1}});
}

TEST_F(Transforms, ClipRectBecomesFourPlanes) {
    ClipRect r{10, 20, 110, 220};
    SetClipRect(&r);
    Draw();
    EXPECT_EQ(Device()->RenderState(kGfxRsClipPlaneEnable), 15u);
    ExpectPlane(Device()->m_ClipPlanes[0], 1, 0, 0, -10);
    ExpectPlane(Device()->m_ClipPlanes[1], -1, 0, 0, 110);
    ExpectPlane(Device()->m_ClipPlanes[2], 0, 1, 0, -20);
    ExpectPlane(Device()->m_ClipPlanes[3], 0, -1, 0, 220);
    ClipRect out;
    EXPECT_TRUE(GetClipRect(&out));
    EXPECT_EQ(out.m_Right, 110);

    // Drawing coordinates move with the transform unless the rectangle is in screen space.
    TranslateTransform(100, 0);
    Draw();
    ExpectPlane(Device()->m_ClipPlanes[0], 1, 0, 0, -10);
    SetClipInScreenSpace(true);
    Draw();
    ExpectPlane(Device()->m_ClipPlanes[0], 1, 0, 0, 90);
    ExpectPlane(Device()->m_ClipPlanes[1], -1, 0, 0, 10);
    ExpectPlane(Device()->m_ClipPlanes[3], 0, -1, 0, 220);
    SetClipInScreenSpace(false);
    ResetTransform();

    ClipRect none{0, 10, 0, 50};
    SetClipRect(&none);
    Draw();
    EXPECT_EQ(Device()->RenderState(kGfxRsClipPlaneEnable), 0u);
    EXPECT_FALSE(GetClipRect(nullptr));

    GfxPlane planes[4] = {{1, 0, 0, 0}, {-1, 0, 0, 5}, {0, 1, 0, 0}, {0, -1, 0, 5}};
    SetClipRect(&r);
    SetClipPlanes(planes);
    EXPECT_FALSE(GetClipRect(&out));
}

TEST_F(Transforms, ThreeDClipPlanesPassThroughTheEye) {
    SetRenderMode(kRenderMode3D);
    SetView3D({5, 5, -20}, {0, 0, 0}, {0, 1, 0});
    ClipRect r{100, 100, 500, 400};
    SetClipRect(&r);
    const BasicVertex tri[3] = {kQuad[0], kQuad[1], kQuad[2]};
    AddTriangle(tri);
    FlushBatch(false);
    EXPECT_EQ(Device()->RenderState(kGfxRsClipPlaneEnable), 15u);
    for (int i = 0; i < 4; ++i) {
        const float* p = Device()->m_ClipPlanes[i];
        EXPECT_NEAR(p[0] * 5 + p[1] * 5 + p[2] * -20 + p[3], 0, 1e-3f);
        EXPECT_NEAR(p[0] * p[0] + p[1] * p[1] + p[2] * p[2], 1, 1e-4f);
    }
}

TEST_F(Transforms, RotateTaperAndSkewMapPointsAsStated) {
    for (u32 mode : {kRenderMode2D, kRenderMode3D}) {
        SetRenderMode(mode);
        ResetTransform();
        RotateTransform(30, 40, 0.7f);
        RotateTransform(30, 40, -0.7f);
        GfxMatrix m = GetTransform();
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(m.m[i / 4][i % 4], GfxMatrixIdentity().m[i / 4][i % 4], 1e-5f);
    }
    SetRenderMode(kRenderMode2D);
    ResetTransform();
    TaperTransform(0.5f, 100, 40, true);
    GfxVector3 a = GfxVec3TransformCoord({100, 0, 0}, GetTransform());
    GfxVector3 b = GfxVec3TransformCoord({100, 40, 0}, GetTransform());
    EXPECT_NEAR(a.x, 100, 1e-4f);
    EXPECT_NEAR(a.y, 10, 1e-4f);
    EXPECT_NEAR(b.y, 30, 1e-4f);

    // A positive rotation turns counter-clockwise on screen (y down).
    ResetTransform();
    RotateTransform(0, 0, float(M_PI / 2));
    GfxVector3 c = GfxVec3TransformCoord({10, 0, 0}, GetTransform());
    EXPECT_NEAR(c.x, 0, 1e-4f);
    EXPECT_NEAR(c.y, -10, 1e-4f);
    EXPECT_EQ(Device()->Transform(kGfxTransformView), GetTransform());

    ResetTransform();
    SkewTransform(float(M_PI / 4));
    EXPECT_NEAR(GfxVec3TransformCoord({0, 10, 0}, GetTransform()).x, 10, 1e-4f);
}

}  // namespace
