// The level's view: the camera smoothing around the HUD windows, the view
// rectangle above the lower bar at several resolutions, the pad cursor, the
// light tint, and the base's unfold effect and earthshake.

#include "engine/core/root/root.h"
#include "engine/graphics/device_texture.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/gui/base/tooltip_system.h"
#include "launcher/core/lum_app.h"
#include "launcher/core/lum_message_box.h"
#include "tests/engine/graphics/texture_fixture.h"
#include "tests/game/dungeon/level_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace KryTest;

class LevelView : public LevelTest {};

// The offset follows the free part of the screen with a critically damped
// spring; a one-second step lands almost on the target without overshoot.
TEST_F(LevelView, CameraSmoothing) {
    Vek::RefPtr<KryDungeon> d = MakeLevel();
    KryHudWindow cards;
    cards.m_X = 880;
    m_Game.m_Cards = cards;
    const f32 expected[3][2] = {{8.89181519f, 955.540955f}, {28.8015594f, 1369.58752f}, {52.7716064f, 1472.28394f}};
    for (const auto& e : expected) {
        d->UpdateCamera(1.0f / 60);
        EXPECT_FLOAT_EQ(d->m_CameraOffsetX, e[0]);
        EXPECT_FLOAT_EQ(d->m_CameraOffsetVelocity, e[1]);
    }
    EXPECT_EQ(d->m_CameraX, 200 + s32(expected[2][0]));
    d->m_CameraOffsetX = d->m_CameraOffsetVelocity = 0;
    d->UpdateCamera(1.0f);
    EXPECT_FLOAT_EQ(d->m_CameraOffsetX, 197.993317f);
    // A disappearing window and the stats window on the other side.
    cards.m_Disappearing = true;
    m_Game.m_Cards = cards;
    KryHudWindow stats;
    stats.m_X = 0;
    stats.m_Width = 300;
    m_Game.m_Stats = stats;
    for (int i = 0; i < 200; ++i) d->UpdateCamera(1.0f / 60);
    EXPECT_NEAR(d->m_CameraOffsetX, -150.0f, 0.01f);
    m_Game.m_Stats.reset();
    for (int i = 0; i < 200; ++i) d->UpdateCamera(1.0f / 60);
    EXPECT_NEAR(d->m_CameraOffsetX, 0.0f, 0.01f);
}

// The view leaves the lower bar's 145 pixels out while it is shown; hidden,
// the camera is lifted by 72.5 vertical-scale units less 100.
TEST_F(LevelView, ViewRectangleAtResolutions) {
    struct Case {
        s32 m_W, m_H;
        std::optional<f32> m_Bar;
        f32 m_Bottom, m_Lift;
    };
    for (const Case& c :
         {Case{1280, 720, {}, 575, 0}, Case{1280, 720, 1.0f, 575, 0}, Case{1280, 720, 0.0f, 720, -27.5f},
          Case{1920, 1080, 0.5f, 1007.5f, -13.75f}, Case{800, 600, 0.0f, 600, -27.5f},
          Case{1920, 1080, 0.25f, 1080 - 145 + 145 * 0.875f, -24.0625f}}) {
        SetScreen(c.m_W, c.m_H);
        m_Game.m_LowerBar = c.m_Bar;
        Vek::RefPtr<KryDungeon> d = MakeLevel();
        d->UpdateViewRect();
        EXPECT_EQ(d->m_ViewRect[0], 0);
        EXPECT_EQ(d->m_ViewRect[1], 0);
        EXPECT_EQ(d->m_ViewRect[2], f32(c.m_W));
        EXPECT_FLOAT_EQ(d->m_ViewRect[3], c.m_Bottom) << c.m_W << " " << (c.m_Bar ? *c.m_Bar : -1);
        d->UpdateCamera(0);
        EXPECT_EQ(d->m_CameraY, s32(400 + c.m_Lift)) << c.m_W;
    }
    // With a vertical scale of 2 the hidden bar lifts the camera by 45 down.
    m_Game.m_LowerBar = 0.0f;
    Vek::RefPtr<KryDungeon> d = MakeLevel();
    d->m_VerticalScale = 2;
    d->UpdateCamera(0);
    EXPECT_EQ(d->m_CameraY, 445);
}

TEST_F(LevelView, CursorAndTint) {
    Vek::RefPtr<KryDungeon> d = MakeLevel();
    d->UpdateViewRect();
    d->UpdateCamera(0);
    Vek::InputState& input = Vek::Root::Get()->GetInput();
    input.m_CursorX = 640;
    input.m_CursorY = 300;
    Vek::Point2D_f32 p;
    d->GetCursorWorldPos(p);
    EXPECT_FLOAT_EQ(p.m_X, 200);
    EXPECT_FLOAT_EQ(p.m_Y, 400 + 300 - 287.5f);
    m_Game.m_PadPointer = Vek::Point2D_f32{900, 350};
    input.m_PadInput = 1;
    d->GetCursorWorldPos(p);
    EXPECT_FLOAT_EQ(p.m_X, 900);

    Vek::Color tint;
    d->GetLightTint(tint);
    EXPECT_EQ(tint.m_Value, 0xffffffffu);
    d->m_GameSpeedFactor = 0.5f;
    d->GetLightTint(tint);
    EXPECT_EQ(tint.m_Value, 0xffc0c0ffu);
    d->m_GameSpeedFactor = 1;
    KryHudWindow open;
    open.m_Appearance = 1;
    m_Game.m_Cards = open;
    d->GetLightTint(tint);
    EXPECT_EQ(tint.m_Value, 0xff8e8e8eu);
}

// The tile grid of a 1920 x 1080 screen; the first tile is the one under
// the view centre and finishes after about 0.3 s at the starting speed;
// finished tiles start their neighbours; the last one ends the effect.
TEST_F(LevelView, UnfoldEffect) {
    SetScreen(1920, 1080);
    Vek::RefPtr<KryDungeon> d = MakeLevel();
    d->UpdateViewRect();
    d->SetupUnfoldEffect();
    EXPECT_EQ(d->m_UnfoldColumns, 10);
    EXPECT_EQ(d->m_UnfoldRows, 18);
    ASSERT_EQ(d->m_UnfoldTiles.size(), 1u);
    const KryUnfoldTile first = d->m_UnfoldTiles[0];
    EXPECT_EQ(first.m_Speed, 1.0f);
    EXPECT_EQ(first.m_Progress, 0.0f);
    EXPECT_EQ(d->m_UnfoldActive, 1);
    EXPECT_EQ(d->m_UnfoldSpeed, 0.4f);
    // The view centre (960, 467.5) lies in its diamond.
    EXPECT_LE(std::fabs(first.m_X - 960) / 106 + std::fabs(first.m_Y - 467.5f) / 61, 1.0f);
    Vek::InputState& input = Vek::Root::Get()->GetInput();
    int frames = 0;
    while (d->m_UnfoldTiles.size() == 1 && frames < 100) {
        input.m_InputBlocked = 0;
        d->UpdateUnfold(0.05f);
        ++frames;
    }
    EXPECT_EQ(frames, 6);
    EXPECT_EQ(d->m_UnfoldTiles.size(), 5u);
    EXPECT_EQ(d->m_UnfoldActive, 4);
    EXPECT_TRUE(input.m_InputBlocked);
    for (size_t i = 1; i < d->m_UnfoldTiles.size(); ++i) {
        EXPECT_LE(d->m_UnfoldTiles[i - 1].m_Row, d->m_UnfoldTiles[i].m_Row);
        EXPECT_GE(d->m_UnfoldTiles[i].m_Speed, 0.2f);
        EXPECT_LT(d->m_UnfoldTiles[i].m_Speed, 1.3f);
    }
    for (int i = 0; i < 2000 && d->m_UnfoldActive; ++i) d->UpdateUnfold(0.05f);
    EXPECT_EQ(d->m_UnfoldActive, 0);
    EXPECT_TRUE(d->m_UnfoldTiles.empty());
    // Every tile of the grid existed once.
    d->SetupUnfoldEffect();
    d->CleanupUnfoldEffect(false);
    EXPECT_EQ(d->m_UnfoldActive, 0);
    EXPECT_TRUE(d->m_UnfoldMarks.empty());
}

// A level made anew where its file could not be read says so once it has
// unfolded, in a box titled by the title's string id.
TEST_F(LevelView, ARemadeLevelSaysSoUnderItsTitle) {
    delete Vek::TooltipSystem::Get();
    LumApp* app = new LumApp("Kryvane");
    app->AddRef();
    {
        Vek::RefPtr<KryDungeon> d = MakeLevel();
        d->m_Regenerated = true;
        d->SetupUnfoldEffect();
        d->CleanupUnfoldEffect(true);
        auto* box = Vek::VekCast<LumMessageBox2>(app->FindObject(VekString(), LumMessageBox2::StaticGetClass()));
        ASSERT_TRUE(box);
        EXPECT_EQ(box->GetName(), "msg_tit_info");
        app->RemoveObject(box, VEK_GROUP_MULTIPLE);
    }
    app->Release();
}

TEST_F(LevelView, EarthshakeAndQuake) {
    Vek::RefPtr<KryDungeon> d = MakeLevel();
    d->AddEarthshake(0.5f);
    EXPECT_EQ(d->m_ShakeStrength, 0.5f);
    EXPECT_EQ(d->m_ShakeKickTimer, 0.2f);
    EXPECT_EQ(d->m_ShakeEffectTimer, 0.0f);
    d->m_ShakeKickTimer = 0;
    d->AddEarthshake(-0.3f);
    EXPECT_FLOAT_EQ(d->m_ShakeStrength, 0.2f);
    EXPECT_EQ(d->m_ShakeKickTimer, 0.0f);
    d->SetEarthshake(0);
    EXPECT_EQ(d->m_ShakeStrength, 0.0f);
    // The quake only moves the camera down, the x stays.
    d->m_QuakeTimer = 0.5f;
    for (f32 c : {0.31f, 1.7f, 12.4f, 40.0f}) {
        d->m_WrapClock = c;
        Vek::Point2D_f32 p{100, 100};
        d->ApplyCameraShake(p);
        EXPECT_EQ(p.m_X, 100);
        EXPECT_GE(p.m_Y, 100);
        EXPECT_LE(p.m_Y, 100 + 29.75f);
    }
    // A new sway blends from the current one.
    d->StartCameraBlend(2.0f, 0.5f, 30, 10);
    EXPECT_EQ(d->m_CameraSway.m_AmpToX, 30);
    EXPECT_EQ(d->m_CameraSway.m_AmpFromX, 0);
    EXPECT_EQ(d->m_CameraSway.m_Blend, 0);
    EXPECT_EQ(d->m_CameraSway.m_BlendRate, 2.0f);
    d->m_CameraSway.m_Phase = 3599.99f;
    d->m_CameraSway.m_SpeedFrom = d->m_CameraSway.m_SpeedTo = 1;
    d->UpdateCamera(0.1f);
    EXPECT_NEAR(d->m_CameraSway.m_Phase, 0.09f, 1e-3f);
}

// The same texture and variant are not recoloured twice.
TEST_F(LevelView, RandomColourVariants) {
    Vek::RefPtr<KryDungeon> d = MakeLevel();
    Vek::RefPtr<Vek::Texture> texture(new Vek::Texture("layer"));
    d->m_LayerTextures[0] = texture;
    m_Game.m_ColorScheme = 3;
    VekTest::LogCapture log;
    d->RandomColorTextures();
    d->RandomColorTextures();
    EXPECT_EQ(log.Count("KryDungeon::RandomColorTextures(3)"), 1);
    m_Game.m_ColorScheme = 0;
    d->RandomColorTextures();
    EXPECT_EQ(log.Count("KryDungeon::RandomColorTextures(0)"), 1);
}

// Recolouring real pixels: the layer's sprites change and a level without a
// background recolours only the layer, with a clean log; variant 0 brings
// back the pixels of the files.
class LevelColours : public VekTest::TextureGraphics, public LevelSetup {
protected:
    Vek::RefPtr<Vek::Texture> Load(const char* name, u32 color) {
        AddFile(name, VekTest::SolidPng(8, 8, color));
        return Vek::RefPtr<Vek::Texture>(Vek::TextureManager::Get()->GetResource(name, false));
    }
    static u32 Texel(Vek::Texture* t) {
        Vek::PixelBuffer b(1, 1);
        EXPECT_TRUE(Vek::Graphics::CopyImageFromTexture(b, t->GetDeviceTexture(), 2, 2, 1, 1));
        return b.m_Pixels[0];
    }
};

TEST_F(LevelColours, VariantsWithAndWithoutBackground) {
    constexpr u32 kRed = 0xFFC02010u;
    Vek::RefPtr<KryDungeon> d = MakeLevel();
    Vek::RefPtr<Vek::Texture> layer = Load("tex\\layer.png", kRed);
    ASSERT_NE(layer->GetDeviceTexture(), nullptr);
    layer->AddSprite(0, 0, 8, 8, 0, 0);
    d->m_LayerTextures[0] = layer;
    VekTest::LogCapture log;
    m_Game.m_ColorScheme = 3;
    d->RandomColorTextures();
    EXPECT_NE(Texel(layer.Get()), kRed);

    Vek::RefPtr<Vek::Texture> background = Load("tex\\background.png", kRed);
    d->m_BackgroundTexture = background;
    m_Game.m_ColorScheme = 5;
    d->RandomColorTextures();
    const u32 variant5 = Texel(background.Get());
    EXPECT_NE(variant5, kRed);

    m_Game.m_ColorScheme = 0;
    d->RandomColorTextures();
    EXPECT_EQ(Texel(layer.Get()), kRed);
    EXPECT_EQ(Texel(background.Get()), kRed);
    m_Game.m_ColorScheme = 5;
    d->RandomColorTextures();
    EXPECT_EQ(Texel(background.Get()), variant5) << "a variant gives the same colours each time";
    EXPECT_EQ(log.Count("KryDungeon::RandomColorTextures("), 4);
    for (const std::string& line : log.Lines()) EXPECT_EQ(line.find("TextureModifier"), std::string::npos) << line;
}

}  // namespace
