// The town's night sky and trees: the clouds' drift and their cover of the
// moon, the haze's clear ring about the moon, the moon's hand-over to the
// clouds, and the trees' sway and glide.

#include "engine/core/root/random.h"
#include "engine/graphics/textures/polygon_texture_manager.h"
#include "engine/graphics/textures/texture.h"
#include "game/town/kry_town.h"
#include "game/town/kry_town_sky.h"
#include "tests/game/app/game_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class TownNightSky : public KryTest::GameTest {
protected:
    TownNightSky() {
        Vek::GetRandomEngine().Seed(11);
        m_Town = new KryTownClassic("town");
        m_Town->m_Active = true;
        // Polygon 5: a moon of 20 x 20 pixels; 6 to 15: clouds of 40 x 20.
        Vek::RefPtr<Vek::Texture> texture(new Vek::Texture("test\\sky.png"));
        texture->SetSpriteSpace(256, 256);
        m_Sky = new Vek::PolygonTexture("test\\sky.ptx");
        m_Sky->SetTexture(texture.Get());
        auto rect = [](s32 x, s32 y, s32 w, s32 h) {
            return std::vector<Vek::Point2D_s32>{{x, y}, {x + w, y},     {x + w, y + h},
                                                 {x, y}, {x + w, y + h}, {x, y + h}};
        };
        for (s32 n = 1; n <= 15; ++n) m_Sky->RegisterPolygon(n == 5 ? rect(0, 0, 20, 20) : rect(0, 0, 40, 20));
        Vek::PolygonTextureManager::Get()->InsertObject(m_Sky.Get());
    }
    ~TownNightSky() override {
        Vek::PolygonTextureManager::Get()->RemoveObject(m_Sky.Get());
        Vek::GetRandomEngine() = m_SavedRandom;
    }
    // A clouds billboard of 4000 x 1000 about the origin, with its clouds.
    Vek::RefPtr<KrYTownCloudsBillboard> MakeClouds() {
        Vek::RefPtr<KrYTownCloudsBillboard> c(new KrYTownCloudsBillboard(VekString("clouds")));
        c->SetPolygonTexture(VekString("test\\sky.ptx"));
        c->AttachToTown(m_Town.Get());
        c->m_Pos = {0, 0, 1000};
        c->m_Width = 4000;
        c->m_Height = 1000;
        c->BuildHazeGrid();
        c->CreateClouds(KrYTownCloudsBillboard::kCloudCount, false);
        return c;
    }

    Vek::RandomEngine m_SavedRandom = Vek::GetRandomEngine();
    Vek::RefPtr<KryTownClassic> m_Town;
    Vek::RefPtr<Vek::PolygonTexture> m_Sky;
};

TEST_F(TownNightSky, TheCloudsHideTheMoonByItsCentreAndRimPoints) {
    Vek::RefPtr<KrYTownCloudsBillboard> clouds = MakeClouds();
    clouds->m_MoonPosition = {100, 300};
    clouds->m_MoonScale = 2.0f;  // the rim points lie 20 units from the centre
    struct Case {
        const char* what;
        f32 x, y, scale;
        f32 visibility;
    };
    // A cloud of 40 x 20 pixels is drawn centred at its point.
    const Case cases[] = {
        {"a large cloud over the whole moon", 100, 300, 3.0f, 0.0f},
        {"a thin cloud over the centre and the side points", 100, 300, 1.25f, 0.4f},
        {"a cloud over the right rim only", 135, 300, 1.0f, 0.8f},
        // Off the rim, where half the whole texture's height would put a
        // test point.
        {"a cloud beside the moon", 356, 300, 1.0f, 1.0f},
        {"a cloud far away", -1500, 300, 3.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clouds->Clouds().clear();
        auto cloud = std::make_unique<KryTownCloud>();
        cloud->m_X = c.x;
        cloud->m_Y = c.y;
        cloud->m_Scale = c.scale;
        clouds->Clouds().push_back(std::move(cloud));
        clouds->MeasureMoonCover();
        EXPECT_NEAR(clouds->GetMoonVisibility(), c.visibility, 1e-5f);
    }
    // The moon billboard's displacement moves the clouds with it.
    clouds->Clouds().front()->m_X = 135;
    clouds->Clouds().front()->m_Scale = 1.0f;
    clouds->m_CloudOffset = {-30, 0, 0};
    clouds->MeasureMoonCover();
    EXPECT_NEAR(clouds->GetMoonVisibility(), 0.6f, 1e-5f);
    clouds->m_RenderClouds = false;
    clouds->MeasureMoonCover();
    EXPECT_EQ(clouds->GetMoonVisibility(), 1.0f);
}

TEST_F(TownNightSky, TheMoonHandsTheCloudsItsPlaceSizeAndDisplacement) {
    Vek::RefPtr<KrYTownCloudsBillboard> clouds = MakeClouds();
    Vek::RefPtr<KrYTownMoonBillboard> moon(new KrYTownMoonBillboard(VekString("Moon")));
    moon->AttachToTown(m_Town.Get());
    moon->m_Pos = {500, 700, 1000};
    moon->m_Width = 1600;
    moon->m_RefWidth = 128;
    moon->InitFromFrames();
    moon->Render(0);
    EXPECT_EQ(clouds->m_MoonPosition.m_X, 500.0f);
    EXPECT_EQ(clouds->m_MoonPosition.m_Y, 700.0f);
    EXPECT_EQ(clouds->m_MoonScale, 12.5f);
    EXPECT_EQ(clouds->m_CloudOffset.m_X, 0.0f);
    moon->m_Pos = {520, 690, 1000};
    moon->Render(0);
    EXPECT_EQ(clouds->m_CloudOffset.m_X, 20.0f);
    EXPECT_EQ(clouds->m_CloudOffset.m_Y, -10.0f);

    // The haze is clear at the moon and whole beyond its falloff.
    clouds->m_MoonPosition = {clouds->HazeGrid(0)[12].m_X, clouds->HazeGrid(0)[12].m_Y};
    clouds->ColourHaze();
    EXPECT_EQ(clouds->HazeGrid(0)[12].m_Color >> 24, 0u);
    EXPECT_EQ(clouds->HazeGrid(0)[49].m_Color >> 24, 255u);
    EXPECT_EQ(clouds->HazeGrid(1)[12].m_Color >> 24, 159u);
}

TEST_F(TownNightSky, CloudsDriftByWindAndSizeAndAreReplacedAtTheLeft) {
    Vek::RefPtr<KrYTownCloudsBillboard> clouds = MakeClouds();
    struct Case {
        f32 wind, height, speed;
    };
    for (const Case& c : {Case{3, 0, 50}, Case{3, 1500, 300}, Case{3, 3000, 550}, Case{3, 9000, 550}, Case{5, 0, 100},
                          Case{5, 3000, 600}, Case{4, 750, 200}}) {
        m_Town->m_Wind = c.wind;
        EXPECT_NEAR(clouds->CloudSpeed(c.height), c.speed, 1e-3f) << c.wind << " " << c.height;
    }
    m_Town->m_Wind = 3;
    ASSERT_EQ(clouds->GetClouds().size(), 30u);
    for (const auto& c : clouds->GetClouds()) {
        EXPECT_GE(c->m_Polygon, 6);
        EXPECT_LE(c->m_Polygon, 15);
        EXPECT_GE(c->m_Y, -200.0f - 1.0f);
    }
    // Long enough for every cloud to leave on the right.
    for (int i = 0; i < 2000; ++i) clouds->Update(0.1f, 0);
    ASSERT_EQ(clouds->GetClouds().size(), 30u);
    for (size_t i = 1; i < clouds->GetClouds().size(); ++i)
        EXPECT_LE(clouds->GetClouds()[i - 1]->m_Height, clouds->GetClouds()[i]->m_Height);
    for (const auto& c : clouds->GetClouds()) EXPECT_LE(c->m_X - c->m_RightReach, 2000.0f);
    // The same global seed makes the same sky.
    Vek::GetRandomEngine().Seed(11);
    Vek::RefPtr<KrYTownCloudsBillboard> again = MakeClouds();
    Vek::GetRandomEngine().Seed(11);
    Vek::RefPtr<KrYTownCloudsBillboard> same = MakeClouds();
    for (size_t i = 0; i < 30; ++i) EXPECT_EQ(again->GetClouds()[i]->m_X, same->GetClouds()[i]->m_X);
}

TEST_F(TownNightSky, TreesLeanMoreInAGustAndGlideOnlyWhenAsked) {
    Vek::RefPtr<KryTownCameraFrame> a(new KryTownCameraFrame(VekString("Hero")));
    Vek::RefPtr<KryTownCameraFrame> b(new KryTownCameraFrame(VekString("Town Mid")));
    Vek::RefPtr<KrYTownTreeBillboard> tree(new KrYTownTreeBillboard(VekString("tree")));
    tree->AttachToTown(m_Town.Get());
    tree->m_Pos = {0, 0, 100};
    tree->AddFrameForCameraFrame(a.Get());
    tree->m_Pos = {300, 0, 100};
    tree->AddFrameForCameraFrame(b.Get());
    tree->InitFromFrames();
    tree->m_Anchor = {0, -450};
    tree->m_SkewScale = 0.5f;

    m_Town->m_Wind = 3;
    for (int i = 0; i < 10; ++i) tree->Update(0.1f, 0);
    EXPECT_NEAR(tree->m_AnimTime, 3.0f, 1e-4f);  // the clock runs by the wind
    const f32 calm = tree->SkewAngle();
    EXPECT_GE(calm, -0.15f);
    EXPECT_LE(calm, 0.1f);
    m_Town->m_Wind = 5;
    EXPECT_NEAR(tree->SkewAngle() - calm, 0.03f, 1e-5f);
    tree->m_OverwriteSkew = true;
    tree->m_SkewMin = tree->m_SkewMax = 0.1f;
    EXPECT_NEAR(tree->SkewAngle(), 0.05f + 0.03f, 1e-6f);

    // Without "Smooth Move" the tree stands where its frames say at once.
    tree->SetCameraFrames(a.Get(), b.Get(), false, 0.5f);
    EXPECT_EQ(tree->GetPosition().m_X, 150.0f);
    tree->Update(0.1f, 0.5f);
    EXPECT_EQ(tree->GetPosition().m_X, 150.0f);
    EXPECT_EQ(tree->m_Velocity.m_X, 0.0f);
    // With it the tree glides there within about a second.
    tree->m_SmoothMove = true;
    tree->SetCameraFrames(a.Get(), b.Get(), false, 1.0f);
    EXPECT_EQ(tree->GetPosition().m_X, 150.0f);
    tree->Update(0.05f, 1.0f);
    EXPECT_GT(tree->GetPosition().m_X, 150.0f);
    EXPECT_LT(tree->GetPosition().m_X, 300.0f);
    for (int i = 0; i < 40; ++i) tree->Update(0.05f, 1.0f);
    EXPECT_NEAR(tree->GetPosition().m_X, 300.0f, 1.0f);
    // A place set directly is also the target: no glide back.
    tree->SetPosition({-50, 0, 100});
    tree->Update(0.05f, 1.0f);
    EXPECT_NEAR(tree->GetPosition().m_X, -50.0f, 0.5f);
}

TEST_F(TownNightSky, TheMoonlightFollowsTheCameraTheCloudsAndTheCover) {
    Vek::RefPtr<KryTownVolumetric> light(new KryTownVolumetric(VekString("Town hazes")));
    light->m_Town = m_Town.Get();
    light->m_TownDepth = 1000;
    light->m_CathedralDepth = 3000;
    struct Case {
        f32 z, w1, w2, w3;
    };
    f32 t[3];
    for (const Case& c : {Case{0, 1, 0, 0}, Case{500, 0.5f, 0.5f, 0}, Case{1000, 0, 1, 0}, Case{2500, 0, 0.25f, 0.75f},
                          Case{3000, 0, 0, 1}, Case{9000, 0, 0, 1}}) {
        light->Targets(c.z, t);
        EXPECT_NEAR(t[0], c.w1, 1e-5f) << c.z;
        EXPECT_NEAR(t[1], c.w2, 1e-5f) << c.z;
        EXPECT_NEAR(t[2], c.w3, 1e-5f) << c.z;
    }
    // Clouds over the moon dim every fan.
    Vek::RefPtr<KrYTownCloudsBillboard> clouds = MakeClouds();
    clouds->m_MoonCovered[0] = clouds->m_MoonCovered[1] = true;
    light->Targets(1000, t);
    EXPECT_NEAR(t[1], 0.6f, 1e-5f);

    // The first frame shows the target at once, later ones follow smoothly.
    light->Follow(1000, 0.05f);
    EXPECT_NEAR(light->m_Power[1], 0.6f, 1e-5f);
    clouds->m_MoonCovered[0] = clouds->m_MoonCovered[1] = false;
    light->Follow(1000, 0.05f);
    EXPECT_GT(light->m_Power[1], 0.6f);
    EXPECT_LT(light->m_Power[1], 0.9f);
    for (int i = 0; i < 60; ++i) light->Follow(1000, 0.05f);
    EXPECT_NEAR(light->m_Power[1], 1.0f, 1e-3f);
    // A disabled town puts every fan out.
    m_Town->m_Enabled = false;
    light->Targets(1000, t);
    EXPECT_EQ(t[0] + t[1] + t[2], 0.0f);
}

}  // namespace
