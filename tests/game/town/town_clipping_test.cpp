// The town's billboards cut to their clip quads: the quad between two
// frames' clip points, the planes through the eye and its edges, and a
// billboard drawn on the OpenGL device (offscreen) by the town.

#include "engine/core/root/root.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/graphics_state.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/textures/polygon_texture_manager.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/graphics/transforms.h"
#include "game/town/kry_town.h"
#include "game/town/kry_town_billboards.h"
#include "game/town/kry_town_sky.h"
#include "tests/engine/graphics/texture_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

namespace {

// A town whose eye stands at the origin, looking along +z, with one
// billboard "town_bill_8" (a layer of polygon 15 of town3.ptx) of
// 800 x 800 units at depth 1000 and its frame for the camera frame "Hero".
struct ClipScene {
    ClipScene() {
        m_Town = new KryTown("town");
        m_Town->m_Active = true;
        m_Hero = new KryTownCameraFrame("Hero");
        m_Town->InsertObject(m_Hero.Get(), KryTown::kCameraFrames, 0);
        m_Board = new KrYTownBillboard("town_bill_8");
        m_Board->m_Pos = {100, -50, 1000};
        m_Board->m_Width = m_Board->m_Height = 800;
        m_Board->m_RefWidth = 64;
        m_Town->InsertObject(m_Board.Get(), KryTown::kBillboards, 0);
        m_Board->AttachToTown(m_Town.Get());
        m_Board->AddFrameForCameraFrame(m_Hero.Get());
        m_Board->InitFromFrames();
        m_Town->SetCameraFrames(m_Hero.Get(), m_Hero.Get(), true, 0);
    }
    KryTownBillboardFrame* Frame() const { return m_Board->GetFrames().front(); }
    // Clip points in percent: x from the left edge, y from the lower one,
    // turning clockwise as the eye sees them.
    void SetClip(f32 x0, f32 y0, f32 x1, f32 y1) {
        const Vek::Point2D_f32 p[4] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
        for (u32 i = 0; i < 4; ++i) Frame()->SetClipPoint(i, p[i]);
    }

    Vek::RefPtr<KryTown> m_Town;
    Vek::RefPtr<KryTownCameraFrame> m_Hero;
    Vek::RefPtr<KrYTownBillboard> m_Board;
};

f32 Side(const GfxPlane& p, f32 x, f32 y, f32 z) { return p.a * x + p.b * y + p.c * z + p.d; }

TEST(TownClipping, ThePlanesPassThroughTheEyeAndTheQuadsEdgesAndFaceItsInside) {
    ClipScene scene;
    // The billboard spans x -300..500 and y -450..350.
    scene.SetClip(25, 50, 75, 100);
    const Vek::Point3D_f32* q = scene.m_Board->GetClipQuad();
    const Vek::Point3D_f32 expected[4] = {{-100, -50, 1000}, {-100, 350, 1000}, {300, 350, 1000}, {300, -50, 1000}};
    for (u32 i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(q[i].m_X, expected[i].m_X) << i;
        EXPECT_FLOAT_EQ(q[i].m_Y, expected[i].m_Y) << i;
        EXPECT_FLOAT_EQ(q[i].m_Z, expected[i].m_Z) << i;
    }

    // The eye moves: the planes pass through where it stands.
    Vek::RefPtr<KryTownCameraFrame> away(new KryTownCameraFrame("Away"));
    away->m_Position = {40, 30, -200};
    scene.m_Town->InsertObject(away.Get(), KryTown::kCameraFrames, 0);
    scene.m_Town->SetCameraFrames(away.Get(), away.Get(), true, 0);
    scene.m_Board->SetClipPlanes();
    const GfxPlane* planes = scene.m_Board->GetClipPlanes();
    const Vek::Graphics::GraphicsState& st = Vek::Graphics::GetState();
    EXPECT_TRUE(st.m_CustomClipPlanes);
    for (u32 i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const GfxPlane& p = planes[i];
        EXPECT_NEAR(p.a * p.a + p.b * p.b + p.c * p.c, 1, 1e-5f);
        EXPECT_NEAR(Side(p, 40, 30, -200), 0, 1e-3f);
        EXPECT_NEAR(Side(p, q[i].m_X, q[i].m_Y, q[i].m_Z), 0, 1e-2f);
        EXPECT_NEAR(Side(p, q[(i + 1) % 4].m_X, q[(i + 1) % 4].m_Y, q[(i + 1) % 4].m_Z), 0, 1e-2f);
        EXPECT_GT(Side(p, 100, 150, 1000), 1) << "the quad's middle";
        EXPECT_EQ(std::memcmp(&st.m_ClipPlanes[i], &p, sizeof p), 0) << "installed in the renderer";
    }
    // Beyond each edge, on the billboard and farther back, lies outside.
    const f32 outside[4][2] = {{-120, 150}, {100, 370}, {320, 150}, {100, -70}};
    for (u32 i = 0; i < 4; ++i)
        for (f32 depth : {1.0f, 3.0f}) {
            const f32 x = 40 + (outside[i][0] - 40) * depth, y = 30 + (outside[i][1] - 30) * depth;
            EXPECT_LT(Side(planes[i], x, y, -200 + 1200 * depth), 0) << "edge " << i << " depth " << depth;
        }

    // Between two frames the quad follows the camera factor.
    Vek::RefPtr<KryTownBillboardFrame> wide(new KryTownBillboardFrame("Away"));
    wide->SetMasterFrame(away.Get());
    wide->m_Position = scene.m_Board->m_Pos;
    wide->m_Width = wide->m_Height = 800;
    scene.m_Board->InsertObject(wide.Get(), 0, 0);
    const Vek::Point2D_f32 all[4] = {{0, 0}, {0, 100}, {100, 100}, {100, 0}};
    for (u32 i = 0; i < 4; ++i) wide->SetClipPoint(i, all[i]);
    scene.m_Town->SetCameraFrames(scene.m_Hero.Get(), away.Get(), false, 0.5f);
    EXPECT_FLOAT_EQ(q[0].m_X, -200);
    EXPECT_FLOAT_EQ(q[0].m_Y, -250);
    EXPECT_FLOAT_EQ(q[2].m_X, 400);
    EXPECT_FLOAT_EQ(q[2].m_Y, 350);
    scene.m_Board->Update(0, 1.0f);
    EXPECT_FLOAT_EQ(q[0].m_X, -300);
    EXPECT_FLOAT_EQ(q[2].m_Y, 350);
    Vek::Graphics::SetClipRect(nullptr);
    EXPECT_FALSE(st.m_CustomClipPlanes);
}

// Each kind of billboard installs its planes as it draws while the town
// clips, and leaves the renderer's planes alone while it does not.
TEST(TownClipping, EveryKindOfBillboardCutsItselfWhileTheTownClips) {
    ClipScene scene;
    scene.SetClip(10, 10, 90, 90);
    const std::function<KrYTownBillboard*()> kinds[] = {
        [] { return new KrYTownBillboard("town_bill_8"); },    [] { return new KrYTownTreeBillboard("tree"); },
        [] { return new KrYTownCloudsBillboard("clouds"); },   [] { return new KrYTownHealerBillboard("healer"); },
        [] { return new KrYTownBarmaidBillboard("barmaid"); }, [] { return new KrYTownGypsyBillboard("gypsy"); },
        [] { return new KrYTownSageBillboard("sage"); },       [] { return new KrYTownHeroBillboard("hero"); },
    };
    const Vek::Graphics::GraphicsState& st = Vek::Graphics::GetState();
    for (const auto& make : kinds) {
        Vek::RefPtr<KrYTownBillboard> b(make());
        SCOPED_TRACE(b->GetClass()->GetName().c_str());
        b->m_Pos = scene.m_Board->m_Pos;
        b->m_Width = b->m_Height = 800;
        b->m_RefWidth = 800;
        b->AttachToTown(scene.m_Town.Get());
        b->AddFrameForCameraFrame(scene.m_Hero.Get());
        b->SetCameraFrames(scene.m_Hero.Get(), scene.m_Hero.Get(), true, 0);
        const Vek::Point2D_f32 p[4] = {{10, 10}, {10, 90}, {90, 90}, {90, 10}};
        for (u32 i = 0; i < 4; ++i) b->GetFrames().front()->SetClipPoint(i, p[i]);
        for (bool clipping : {false, true}) {
            scene.m_Town->m_Clipping = clipping;
            Vek::Graphics::SetClipRect(nullptr);
            b->Render(0);
            EXPECT_EQ(st.m_CustomClipPlanes, clipping);
        }
        EXPECT_FLOAT_EQ(b->GetClipQuad()[2].m_X, 100 + 320);
        EXPECT_EQ(std::memcmp(st.m_ClipPlanes, b->GetClipPlanes(), sizeof st.m_ClipPlanes), 0);
        Vek::Graphics::SetClipRect(nullptr);
    }
}

class TownClippingOnGl : public VekTest::GlTextureGraphics {
protected:
    void SetUp() override {
        m_Width = m_Height = 128;
        GlTextureGraphics::SetUp();
        m_Package->m_Files["test\\white.png"] = VekTest::SolidPng(64, 64, 0xFFFFFFFFu);
        m_Picture = Vek::TextureManager::Get()->GetResource("test\\white.png", false);
        ASSERT_TRUE(m_Picture && m_Picture->GetDeviceTexture());
        m_Polygons = new Vek::PolygonTexture("textures\\town_poly\\town3.ptx");
        m_Polygons->SetTexture(m_Picture);
        for (s32 n = 1; n <= 15; ++n)
            m_Polygons->RegisterPolygon({{0, 0}, {64, 0}, {64, 64}, {0, 0}, {64, 64}, {0, 64}});
        Vek::PolygonTextureManager::Get()->InsertObject(m_Polygons.Get());
    }
    void TearDown() override {
        Vek::PolygonTextureManager::Get()->RemoveObject(m_Polygons.Get());
        m_Polygons = nullptr;
        GlTextureGraphics::TearDown();
    }
    // The town drawn, then a red square at the top left corner of the screen.
    std::vector<u32> Draw(ClipScene& scene) {
        BeginFrame(0xFF000000u);
        scene.m_Town->Render(0);
        Vek::Graphics::SetTexture(nullptr);
        Vek::Graphics::DrawRect(0, 0, 4, 4, 0, 0xFFFF0000u);
        std::vector<u32> px = ReadPixels();
        EXPECT_TRUE(Vek::Graphics::EndRendering());
        return px;
    }
    u32 At(const std::vector<u32>& px, const Vek::Point2D_f32& p) const {
        const f32 k = f32(m_Width) / f32(Vek::Root::Get()->GetScreenWidth());
        const int x = int(std::floor(p.m_X * k)), y = int(std::floor(p.m_Y * k));
        return x >= 0 && y >= 0 && x < m_Width && y < m_Height ? px[size_t(y) * size_t(m_Width) + size_t(x)] : 0;
    }

    Vek::Texture* m_Picture = nullptr;
    Vek::RefPtr<Vek::PolygonTexture> m_Polygons;
};

TEST_F(TownClippingOnGl, ABillboardIsCutToWhatTheEyeSeesThroughItsClipQuadWhileTheTownClips) {
    ClipScene scene;
    // At noon. The billboard's white picture (x -300..500, y -450..350)
    // fills the view (about -233..233 each way); the quad lies within.
    scene.m_Town->m_DayPhase = 0;
    scene.SetClip(25, 40, 55, 70);
    const Vek::Point2D_f32 lowLeft = scene.m_Town->Project({-100, -130, 1000});
    const Vek::Point2D_f32 upRight = scene.m_Town->Project({140, 110, 1000});
    const f32 pad = 4.0f * f32(Vek::Root::Get()->GetScreenWidth()) / f32(m_Width);
    struct Probe {
        const char* what;
        Vek::Point2D_f32 at;
        bool inside;
    };
    const f32 midX = (lowLeft.m_X + upRight.m_X) / 2, midY = (lowLeft.m_Y + upRight.m_Y) / 2;
    const Probe probes[] = {
        {"the quad's middle", {midX, midY}, true},
        {"just inside its left edge", {lowLeft.m_X + pad, midY}, true},
        {"just left of it", {lowLeft.m_X - pad, midY}, false},
        {"just right of it", {upRight.m_X + pad, midY}, false},
        {"just above it", {midX, upRight.m_Y - pad}, false},
        {"just below it", {midX, lowLeft.m_Y + pad}, false},
    };
    for (bool clipping : {false, true}) {
        SCOPED_TRACE(clipping ? "clipping" : "not clipping");
        scene.m_Town->m_Clipping = clipping;
        const std::vector<u32> px = Draw(scene);
        for (const Probe& p : probes)
            EXPECT_EQ(At(px, p.at), p.inside || !clipping ? 0xFFFFFFFFu : 0xFF000000u) << p.what;
        // The town turns the planes off after its billboards.
        EXPECT_EQ(px[size_t(m_Width) + 1], 0xFFFF0000u);
        EXPECT_FALSE(Vek::Graphics::GetState().m_CustomClipPlanes);
    }
}

// A picture whose lower rows are opaque: what lies behind it there is
// never seen. The band must reach the bottom and be drawn by the triangles.
TEST_F(TownClippingOnGl, APolygonsOpaqueRowsAreTheBandThatReachesItsBottom) {
    std::vector<u32> ground(64 * 64, 0xFF3C5A2Au);
    for (size_t i = 0; i < 16 * 64; ++i) ground[i] = 0x80FFFFFFu;
    ground[40 * 64 + 5] = 0xFE3C5A2Au;
    m_Package->m_Files["test\\ground.png"] = VekTest::Png(64, 64, ground);
    m_Package->m_Files["test\\clear.png"] = VekTest::SolidPng(64, 64, 0x00FFFFFFu);
    struct Case {
        const char* m_Picture;
        std::vector<Vek::Point2D_s32> m_Triangles;
        s32 m_From;
    };
    const std::vector<Vek::Point2D_s32> whole = {{0, 0}, {64, 0}, {64, 64}, {0, 0}, {64, 64}, {0, 64}};
    const Case cases[] = {
        {"test\\white.png", whole, 0},
        {"test\\clear.png", whole, 64},
        {"test\\ground.png", whole, 41},
        // Half the rectangle drawn: the band is not all shown.
        {"test\\white.png", {{0, 0}, {64, 0}, {64, 64}}, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Picture);
        Vek::Texture* picture = Vek::TextureManager::Get()->GetResource(c.m_Picture, false);
        ASSERT_TRUE(picture && picture->GetDeviceTexture());
        Vek::RefPtr<Vek::PolygonTexture> polygons(new Vek::PolygonTexture("test\\case.ptx"));
        polygons->SetTexture(picture);
        const s32 n = polygons->RegisterPolygon(c.m_Triangles);
        EXPECT_EQ(KrYTownBillboard::OpaqueRowsFrom(*polygons, u32(n)), c.m_From);
    }
}

// A billboard drawn in the town that records the clip rectangle it is drawn in.
struct ClipProbe : KrYTownBillboard {
    explicit ClipProbe(const char* name) : KrYTownBillboard(VekString(name)) {}
    bool Render(VekTime) override {
        m_Clipped = Vek::Graphics::GetClipRect(&m_Rect);
        return true;
    }
    bool m_Clipped = false;
    Vek::ClipRect m_Rect;
};

// The ground's opaque picture covers the view below its top edge: a
// billboard behind it is drawn only above that row, one before it whole,
// and nothing is cut while the town clips or the ground is not drawn.
TEST_F(TownClippingOnGl, BillboardsBehindAnOpaqueGroundAcrossTheViewAreCutAboveIt) {
    ClipScene scene;
    // The ground's white picture spans x -300..500 and y -800..0.
    scene.Frame()->m_Position = scene.m_Board->m_Pos = {100, -400, 1000};
    Vek::RefPtr<ClipProbe> behind(new ClipProbe("behind")), before(new ClipProbe("before"));
    behind->m_Pos = {0, 0, 5000};
    before->m_Pos = {0, 0, 500};
    for (ClipProbe* p : {behind.Get(), before.Get()}) scene.m_Town->InsertObject(p, KryTown::kBillboards, 0);
    // Its top row less one for the filter, in the viewport's pixels.
    const f32 k = f32(Vek::Graphics::GetViewport().m_Bottom) / f32(Vek::Root::Get()->GetScreenHeight());
    const f32 row = scene.m_Town->Project({100, -12.5f, 1000}).m_Y * k;
    struct Case {
        const char* m_What;
        bool m_Clipping, m_GroundDrawn, m_Cut;
    };
    for (const Case& c : {Case{"cut", false, true, true}, Case{"the town clips", true, true, false},
                          Case{"the ground not drawn", false, false, false}}) {
        SCOPED_TRACE(c.m_What);
        scene.m_Town->m_Clipping = c.m_Clipping;
        scene.m_Board->m_RenderOn = c.m_GroundDrawn;
        Draw(scene);
        EXPECT_EQ(behind->m_Clipped, c.m_Cut);
        EXPECT_FALSE(before->m_Clipped);
        if (!c.m_Cut) continue;
        EXPECT_FLOAT_EQ(behind->m_Rect.m_Top, 0);
        EXPECT_GE(behind->m_Rect.m_Bottom, row);
        EXPECT_LE(behind->m_Rect.m_Bottom, row + 4);
        EXPECT_GT(row, 0.5f * f32(m_Height));
    }
}

}  // namespace
