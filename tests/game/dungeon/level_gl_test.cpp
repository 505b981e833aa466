// The game level drawn on the offscreen OpenGL device: the floor and the
// walls of the fixture room lit by the light map (dark at the ambient colour,
// bright where a light shines), and the automap over it.

#include "engine/graphics/batch.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/textures/texture_manager.h"
#include "game/dungeon/lum_shared_render_target.h"
#include "game/objects/kry_static_obj.h"
#include "tests/engine/graphics/texture_fixture.h"
#include "tests/game/dungeon/level_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace VekTest;

constexpr u32 kFloor = 0xFF8090A0u, kWall = 0xFFC03020u, kMarker = 0xFFFF00FFu;

// A lit object of the floor.
class LampObj : public KryDungObj {
public:
    LampObj(f32 x, f32 y, f32 radius) {
        SetPos(x, y);
        m_Flags = kDungObjNoFloorTest;
        SetLightParams(radius, Vek::Color(0xffffffffu), 0, false, false);
        m_Light->m_Fade = 1.0f;
    }
};

// A forced-active object that darkens the light map by its factor.
class Darkener : public KryDungObj {
public:
    explicit Darkener(f32 factor) : m_Factor(factor) {
        SetPos(300, 300);
        m_Flags = kDungObjNoFloorTest;
    }
    f32 GetLightFactor() override { return m_Factor; }
    f32 m_Factor;
};

class LevelGl : public GlTextureGraphics {
protected:
    LevelGl() {
        m_Width = 256;
        m_Height = 192;
    }
    void SetUp() override {
        GlTextureGraphics::SetUp();
        m_Setup = std::make_unique<KryTest::LevelSetup>();
        KryTest::LevelSetup::SetScreen(m_Width, m_Height);
        // The lower bar is hidden: the view is the whole screen.
        m_Setup->m_Game.m_LowerBar = 0.0f;
        m_Package->Add("textures\\floor.png", SolidPng(8, 8, kFloor));
        m_Package->Add("textures\\wall.png", SolidPng(8, 8, kWall));
        m_Package->Add("textures\\white.png", SolidPng(16, 16, 0xFFFFFFFFu));
        m_Package->Add("textures\\marker.png", SolidPng(16, 16, kMarker));
        m_Level = m_Setup->MakeLevel();
        for (auto [layer, path] : {std::pair{u8(1), "textures\\floor.png"}, std::pair{u8(6), "textures\\wall.png"}})
            m_Level->m_LayerTextures[layer] = Texture(path);
        // Sprites of one whole picture each, as many as the level draws.
        m_Level->m_LightLayer.m_LightTexture = Texture("textures\\white.png", 8);
        m_Level->m_DungeonTexture = Texture("textures\\white.png", 70);
        m_Level->m_GuiTexture = Texture("textures\\marker.png", 900);
        std::vector<std::array<f32, 4>> tiles;
        for (f32 x = 0; x < 1200; x += 400)
            for (f32 y = 0; y < 800; y += 400) tiles.push_back({x, y, x + 400, y + 400});
        KryTest::AddLayerQuads(*m_Level, 1, tiles, {100, 100, 1100, 700});
        KryTest::AddLayerQuads(*m_Level, 6, {{100, 60, 1100, 100}}, {});
        m_Level->m_Zoom1 = 0.2f;
        m_Level->m_LightLayer.m_AmbientColor = Vek::Color(0xff404040u);
    }
    void TearDown() override {
        m_Level = nullptr;
        m_Setup.reset();
        GlTextureGraphics::TearDown();
    }
    Vek::RefPtr<Vek::Texture> Texture(const char* path, u32 sprites = 0) {
        Vek::RefPtr<Vek::Texture> t(Vek::TextureManager::Get()->GetResource(path, true));
        t->Release();
        for (u32 i = 0; i < sprites; ++i) t->AddSprite(0, 0, s32(t->GetWidth()), s32(t->GetHeight()), 8, 8);
        return t;
    }
    // The level and, when asked, the automap over it.
    std::vector<uint32_t> Draw(bool automap = false, s32 cameraX = 600) {
        BeginFrame(0xFF000000u);
        m_Level->UpdateViewRect();
        m_Level->m_CameraX = cameraX;
        m_Level->m_CameraY = 400;
        m_Level->Render(0.016f);
        if (automap) m_Level->m_Automap.Render(0.016f, m_Level.Get());
        Vek::Graphics::FlushBatch();
        std::vector<uint32_t> px = ReadPixels();
        Vek::Graphics::EndRendering();
        return px;
    }
    uint32_t At(const std::vector<uint32_t>& px, f32 wx, f32 wy, f32 zoom = 0.2f) const {
        const int x = int((wx - 600) * zoom + 128), y = int((wy - 400) * zoom + 96);
        return px[size_t(y) * size_t(m_Width) + size_t(x)];
    }
    // The pixels of two pictures that differ by more than 2 in a channel.
    static size_t Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
        size_t n = 0;
        for (size_t i = 0; i < a.size(); ++i) n += ColorNear(a[i], b[i], 2) ? 0 : 1;
        return n;
    }
    // Each channel of a colour times a light value (0..255), as the light
    // map's multiply gives it.
    static uint32_t Lit(uint32_t color, uint32_t light) { return LitBy(color, light * 0x010101u); }
    // The same per channel of a light colour (0xRRGGBB).
    static uint32_t LitBy(uint32_t color, uint32_t light) {
        auto ch = [&](int shift) { return (((color >> shift) & 0xff) * ((light >> shift) & 0xff) / 255) << shift; };
        return 0xFF000000u | ch(16) | ch(8) | ch(0);
    }
    std::unique_ptr<KryTest::LevelSetup> m_Setup;
    Vek::RefPtr<KryDungeon> m_Level;
};

// Without lights the scene is the ambient colour times the floor and the
// walls; under a light the floor shows in its own colour; around the room
// the level is black.
TEST_F(LevelGl, FloorWallsAndTheLightMap) {
    Vek::RefPtr<LampObj> lamp(new LampObj(900, 500, 10));
    m_Level->AddObject(lamp.Get(), false);
    const std::vector<uint32_t> px = Draw();
    EXPECT_TRUE(ColorNear(At(px, 900, 500), kFloor, 3));
    EXPECT_TRUE(ColorNear(At(px, 300, 550), Lit(kFloor, 0x40), 3));
    EXPECT_TRUE(ColorNear(At(px, 600, 80), Lit(kWall, 0x40), 3));
    EXPECT_TRUE(ColorNear(At(px, 50, 400), 0xFF000000u, 1));
    // The light covers its sprite: 16 texels times its radius.
    EXPECT_TRUE(ColorNear(At(px, 900 - 70, 500), kFloor, 3));
    EXPECT_TRUE(ColorNear(At(px, 900 - 95, 500), Lit(kFloor, 0x40), 3));
    // A forced-active object that darkens the level by half dims the lit
    // spot; its own light is drawn again on top.
    class Dimmer : public LampObj {
    public:
        using LampObj::LampObj;
        f32 GetLightFactor() override { return 0.5f; }
    };
    Vek::RefPtr<Dimmer> dim(new Dimmer(300, 300, 5));
    m_Level->AddObject(dim.Get(), false);
    m_Level->AddForcedActiveObj(dim.Get());
    const std::vector<uint32_t> dark = Draw();
    const uint32_t half = Lit(kFloor, std::min(255u, 0x80u + 0x40u));
    EXPECT_TRUE(ColorNear(At(dark, 900, 500), half, 6));
    EXPECT_TRUE(ColorNear(At(dark, 300, 300), kFloor, 3));
}

// A light's sprite lays its colour into the light map weighted by its
// alpha: where the sprite is half transparent the floor is lit by half, so
// a sprite whose alpha falls off gives a light that falls off. Where two
// lights overlap the brighter one holds.
TEST_F(LevelGl, ALightIsWeightedByItsSpritesAlpha) {
    m_Package->Add("textures\\half.png", SolidPng(16, 16, 0x80FFFFFFu));
    m_Level->m_LightLayer.m_LightTexture = Texture("textures\\half.png", 8);
    Vek::RefPtr<LampObj> lamp(new LampObj(900, 500, 10));
    Vek::RefPtr<LampObj> weak(new LampObj(900 - 80, 500, 10));
    m_Level->AddObject(lamp.Get(), false);
    const std::vector<uint32_t> px = Draw();
    EXPECT_TRUE(ColorNear(At(px, 900, 500), Lit(kFloor, 0x80 + 0x40), 3)) << std::hex << At(px, 900, 500);
    EXPECT_TRUE(ColorNear(At(px, 300, 550), Lit(kFloor, 0x40), 3));
    weak->m_Light->m_Color = Vek::Color(0xFF404040u);
    m_Level->AddObject(weak.Get(), false);
    const std::vector<uint32_t> both = Draw();
    EXPECT_TRUE(ColorNear(At(both, 900 - 40, 500), Lit(kFloor, 0x80 + 0x40), 3)) << std::hex << At(both, 860, 500);
    EXPECT_TRUE(ColorNear(At(both, 900 - 150, 500), Lit(kFloor, 0x20 + 0x40), 3)) << std::hex << At(both, 750, 500);
}

// The light map's darkness is laid over the whole map only when it darkens:
// at alpha 0 the map is the one without a darkening object, and the least
// darkening (alpha 1) and a half one still dim the light by their alpha.
TEST_F(LevelGl, TheLightMapsDarknessIsLaidOnlyWhenItDarkens) {
    // The lights alone: the ambient colour is added over the darkness.
    m_Level->m_LightLayer.m_AmbientColor = Vek::Color(0xff000000u);
    Vek::RefPtr<LampObj> lamp(new LampObj(900, 500, 10));
    m_Level->AddObject(lamp.Get(), false);
    LumSharedRenderTargetBase& target = LumSharedRenderTarget<0>::Get();
    const auto lightMap = [&] {
        Draw();
        std::vector<uint32_t> px;
        GfxSurface* surface = nullptr;
        if (target.GetTexture() && GfxSucceeded(target.GetTexture()->GetSurfaceLevel(0, &surface))) {
            px = ReadPixels(surface);
            surface->Release();
        }
        return px;
    };
    const auto brightest = [](const std::vector<uint32_t>& px) {
        uint32_t m = 0;
        for (uint32_t c : px) m = std::max(m, (c >> 16) & 0xffu);
        return m;
    };
    const std::vector<uint32_t> plain = lightMap();
    ASSERT_FALSE(plain.empty());
    const uint32_t lit = brightest(plain);
    EXPECT_GT(lit, 240u);
    // Alpha (1 - factor) * 255 truncated: 0, 0 (the object's lights drawn
    // again over it), 1 and 127.
    const struct {
        f32 m_Factor;
        uint32_t m_Alpha;
    } cases[] = {{1.0f, 0}, {1.0f - 0.5f / 255, 0}, {1.0f - 1.5f / 255, 1}, {0.5f, 127}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_Factor);
        Vek::RefPtr<Darkener> dim(new Darkener(c.m_Factor));
        m_Level->AddObject(dim.Get(), false);
        m_Level->AddForcedActiveObj(dim.Get());
        const std::vector<uint32_t> px = lightMap();
        const uint32_t dimmed = (lit * (255 - c.m_Alpha) + 127) / 255;
        EXPECT_TRUE(ColorNear(0xFF000000u | brightest(px), 0xFF000000u | dimmed, 1)) << brightest(px);
        if (c.m_Alpha == 0) {
            EXPECT_EQ(px, plain);
        } else {
            EXPECT_LT(brightest(px), lit);
        }
        m_Level->RemoveForcedActiveObj(dim.Get());
    }
}

// The ambient colour is added into the light map after the darkness of
// forced-active objects: a lit pixel is the floor times the light plus the
// ambient colour per channel, saturating at 255 as the sum at each pixel
// did, and the darkness leaves the ambient colour as it is.
TEST_F(LevelGl, TheAmbientColourIsAddedIntoTheLightMapAndSaturates) {
    const struct {
        uint32_t m_Ambient, m_Light;
        f32 m_Darkness;          // the forced-active object's factor, 1 for none
        uint32_t m_Lit, m_Dark;  // the light map under the lamp and away from it
    } cases[] = {
        {0x404040u, 0x808080u, 1, 0xC0C0C0u, 0x404040u},
        {0x20C040u, 0x808080u, 1, 0xA0FFC0u, 0x20C040u},
        {0x606060u, 0xE0E0E0u, 1, 0xFFFFFFu, 0x606060u},
        {0x000000u, 0x808080u, 1, 0x808080u, 0x000000u},
        {0xFFFFFFu, 0x404040u, 1, 0xFFFFFFu, 0xFFFFFFu},
        {0x404040u, 0x808080u, 0.5f, 0x808080u, 0x404040u},
    };
    Vek::RefPtr<LampObj> lamp(new LampObj(900, 500, 10));
    m_Level->AddObject(lamp.Get(), false);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.m_Ambient << " over " << c.m_Light << " dimmed by "
                                        << c.m_Darkness);
        m_Level->m_LightLayer.m_AmbientColor = Vek::Color(0xFF000000u | c.m_Ambient);
        lamp->m_Light->m_Color = Vek::Color(0xFF000000u | c.m_Light);
        Vek::RefPtr<Darkener> dim(new Darkener(c.m_Darkness));
        if (c.m_Darkness < 1) {
            m_Level->AddObject(dim.Get(), false);
            m_Level->AddForcedActiveObj(dim.Get());
        }
        const std::vector<uint32_t> px = Draw();
        EXPECT_TRUE(ColorNear(At(px, 900, 500), LitBy(kFloor, c.m_Lit), 3)) << std::hex << At(px, 900, 500);
        EXPECT_TRUE(ColorNear(At(px, 300, 550), LitBy(kFloor, c.m_Dark), 3)) << std::hex << At(px, 300, 550);
        EXPECT_TRUE(ColorNear(At(px, 600, 80), LitBy(kWall, c.m_Dark), 3)) << std::hex << At(px, 600, 80);
        if (c.m_Darkness < 1) m_Level->RemoveForcedActiveObj(dim.Get());
    }
}

// A square of the main pass.
class SquareObj : public KryDungObj {
public:
    SquareObj(f32 x, f32 y, f32 half, u32 color) : m_Half(half), m_Color(color) {
        SetPos(x, y);
        m_Flags = kDungObjNoFloorTest | kDungObjRenderMain;
    }
    void Render(VekTime, KryDungeonBase* d) override {
        Vek::Graphics::SetTexture(nullptr);
        const f32 y = m_Y / d->m_VerticalScale;
        Vek::Graphics::DrawRect(m_X - m_Half, y - m_Half, m_X + m_Half, y + m_Half, 0, m_Color);
    }
    f32 m_Half;
    u32 m_Color;
};

// Whatever the scene draws is lit where it lands: a square out in the black
// around the room is lit as the room is, under a light too, and a clear
// square over the whole view changes no pixel.
TEST_F(LevelGl, TheSceneIsLitWhereverItDraws) {
    Vek::RefPtr<LampObj> lamp(new LampObj(900, 500, 10));
    Vek::RefPtr<SquareObj> square(new SquareObj(50, 400, 30, 0xFFC0C0C0u));
    Vek::RefPtr<SquareObj> lit(new SquareObj(1000, 560, 20, 0xFF20A0E0u));
    for (KryDungObj* o : std::initializer_list<KryDungObj*>{lamp.Get(), square.Get(), lit.Get()})
        m_Level->AddObject(o, false);
    const std::vector<uint32_t> px = Draw();
    EXPECT_TRUE(ColorNear(At(px, 50, 400), Lit(0xFFC0C0C0u, 0x40), 3)) << std::hex << At(px, 50, 400);
    Vek::RefPtr<SquareObj> veil(new SquareObj(600, 400, 2000, 0x00000000u));
    m_Level->AddObject(veil.Get(), false);
    const std::vector<uint32_t> whole = Draw();
    int wrong = 0;
    for (size_t i = 0; i < px.size(); ++i) wrong += !ColorNear(px[i], whole[i], 1);
    EXPECT_EQ(wrong, 0);
}

// The light map shares its target with another user's part below it: the
// view's outer pixels, from which the filter reads past the map's edge, are
// lit as the rest under the even ambient light.
TEST_F(LevelGl, TheViewsEdgesAreLitAsTheRestBesideAnotherPartOfTheTarget) {
    Vek::RefPtr<SquareObj> cover(new SquareObj(600, 400, 4000, 0xFFC0C0C0u));
    m_Level->AddObject(cover.Get(), false);
    Draw();
    LumSharedRenderTargetBase& target = LumSharedRenderTarget<0>::Get();
    BeginFrame(0xFF000000u);
    ASSERT_TRUE(target.BeginRender(target.Part(1, 512, 256), Vek::ScreenRect{0, 0, 512, 256}));
    target.ClearRect(target.PartAt(1), 0xFFFFFFFFu);
    target.EndRender();
    Vek::Graphics::EndRendering();
    const std::vector<uint32_t> px = Draw();
    EXPECT_GE(target.GetTextureHeight(), u32(target.PartAt(1).m_Bottom));
    const uint32_t lit = Lit(0xFFC0C0C0u, 0x40);
    int wrong = 0;
    for (uint32_t c : px) wrong += !ColorNear(c, lit, 3);
    EXPECT_EQ(wrong, 0);
}

// The open automap darkens the view (alpha 97 at half open) and shows the
// player's class icon at the player's place, a quarter of the view scale.
// A view that stands still draws its ground once and copies it from then
// on: the picture, lit by the light map, is the one drawn directly, and a
// change to the floor's pieces shows at once. A view whose zoom changes
// draws it anew.
TEST_F(LevelGl, AStillViewCopiesTheGroundItDrewAsItWouldDrawIt) {
    Vek::RefPtr<LampObj> lamp(new LampObj(900, 500, 10));
    m_Level->AddObject(lamp.Get(), false);
    const KryGroundCache& cache = m_Level->m_GroundCache;
    const std::vector<uint32_t> direct = Draw();
    std::vector<uint32_t> copied;
    for (u32 i = 0; i < KryGroundCache::kStillFrames; ++i) copied = Draw();
    ASSERT_EQ(cache.Copies(), 1u);
    copied = Draw();
    EXPECT_EQ(cache.Copies(), 2u);
    EXPECT_EQ(Differing(direct, copied), 0u);
    EXPECT_TRUE(ColorNear(At(copied, 900, 500), kFloor, 3));
    EXPECT_TRUE(ColorNear(At(copied, 300, 550), Lit(kFloor, 0x40), 3));

    // The floor of the cell under the lamp darkened by its vertices' colour.
    for (Vek::BasicVertex& v : m_Level->Cell(2, 1).m_Layers[kKryLayerFloor]) v.m_Color = 0xFF808080u;
    const std::vector<uint32_t> darker = Draw();
    EXPECT_FALSE(cache.Holds());
    EXPECT_TRUE(ColorNear(At(darker, 900, 500), Lit(kFloor, 0x80), 4));
    EXPECT_TRUE(ColorNear(At(darker, 300, 550), Lit(kFloor, 0x40), 3));

    // A view whose zoom changes draws the ground anew each frame.
    const u32 copies = cache.Copies();
    for (u32 i = 0; i <= 2 * KryGroundCache::kStillFrames; ++i) {
        m_Level->m_Zoom1 = i % 2 ? 0.25f : 0.2f;
        Draw();
    }
    EXPECT_EQ(cache.Copies(), copies);
}

// A square of the floor pass, and one of the main pass that leaves the
// additive blending it drew with.
class FloorSquareObj : public SquareObj {
public:
    FloorSquareObj(f32 x, f32 y, f32 half, u32 color) : SquareObj(x, y, half, color) {
        m_Flags = kDungObjNoFloorTest | kDungObjRenderFloor;
    }
    void RenderFloor(VekTime dt, KryDungeonBase* d) override { SquareObj::Render(dt, d); }
};
class AdditiveSquareObj : public SquareObj {
public:
    using SquareObj::SquareObj;
    void Render(VekTime dt, KryDungeonBase* d) override {
        Vek::Graphics::SetBlendMode(Vek::Graphics::kBlendAdditiveAlpha);
        SquareObj::Render(dt, d);
    }
};

// The walls (the still pieces of the main pass) are copied with the ground,
// and the picture is still the one drawn directly: a wall covers what stands
// behind it and what lies on the floor under it, what stands in front of it
// covers it, and it is alpha blended whatever the object before it left.
// A wall that goes shows at once.
TEST_F(LevelGl, TheWallsAreCopiedWithTheGroundInOrderWithWhatStands) {
    const auto wall = [this](f32 x0, f32 y0, f32 x1, f32 y1) {
        const Vek::BasicVertex quad[4] = {{x0, y0, 0, 0xffffffffu, 0, 0},
                                          {x1, y0, 0, 0xffffffffu, 1, 0},
                                          {x1, y1, 0, 0xffffffffu, 1, 1},
                                          {x0, y1, 0, 0xffffffffu, 0, 1}};
        Vek::RefPtr<KryStaticObj> piece(new KryStaticObj());
        piece->Setup(Texture("textures\\wall.png").Get(), quad, 1, (x0 + x1) / 2, y1, true);
        m_Level->AddObject(piece.Get(), false);
        return piece;
    };
    const u32 kBehind = 0xFF2040E0u, kFront = 0xFF20E040u, kUnder = 0xFFE0E020u;
    Vek::RefPtr<KryStaticObj> left = wall(500, 300, 600, 420), right = wall(600, 300, 700, 420);
    Vek::RefPtr<SquareObj> behind(new SquareObj(560, 400, 30, kBehind));
    Vek::RefPtr<SquareObj> front(new SquareObj(660, 430, 30, kFront));
    Vek::RefPtr<FloorSquareObj> under(new FloorSquareObj(600, 330, 20, kUnder));
    Vek::RefPtr<AdditiveSquareObj> glow(new AdditiveSquareObj(900, 415, 10, 0xFF404040u));
    for (KryDungObj* o : std::initializer_list<KryDungObj*>{behind.Get(), front.Get(), under.Get(), glow.Get()})
        m_Level->AddObject(o, false);
    const KryGroundCache& cache = m_Level->m_GroundCache;
    const std::vector<uint32_t> direct = Draw();
    std::vector<uint32_t> copied;
    for (u32 i = 0; i <= KryGroundCache::kStillFrames; ++i) copied = Draw();
    ASSERT_GT(cache.Copies(), 0u);
    EXPECT_EQ(Differing(direct, copied), 0u);
    for (const std::vector<uint32_t>* px : {&direct, static_cast<const std::vector<uint32_t>*>(&copied)}) {
        EXPECT_TRUE(ColorNear(At(*px, 530, 320), Lit(kWall, 0x40), 3)) << std::hex << At(*px, 530, 320);
        EXPECT_TRUE(ColorNear(At(*px, 680, 320), Lit(kWall, 0x40), 3)) << std::hex << At(*px, 680, 320);
        EXPECT_TRUE(ColorNear(At(*px, 560, 400), Lit(kWall, 0x40), 3)) << "behind the wall";
        EXPECT_TRUE(ColorNear(At(*px, 560, 425), Lit(kBehind, 0x40), 3)) << "below the wall";
        EXPECT_TRUE(ColorNear(At(*px, 660, 410), Lit(kFront, 0x40), 3)) << "in front of it";
        EXPECT_TRUE(ColorNear(At(*px, 600, 330), Lit(kWall, 0x40), 3)) << "under it";
    }

    // The right wall goes: its part of the view shows the floor, and the
    // object behind the left one stays hidden.
    m_Level->RemoveObject(right.Get(), 0.0f);
    const std::vector<uint32_t> gone = Draw();
    EXPECT_TRUE(ColorNear(At(gone, 680, 320), Lit(kFloor, 0x40), 3)) << std::hex << At(gone, 680, 320);
    EXPECT_TRUE(ColorNear(At(gone, 560, 400), Lit(kWall, 0x40), 3));
    for (u32 i = 0; i <= KryGroundCache::kStillFrames; ++i) copied = Draw();
    EXPECT_EQ(Differing(gone, copied), 0u);
}

// The trail's prints that no longer change are copied with the ground, and
// the picture is the one drawn directly, as well where a print reaches past
// the floor's edge; the prints that still change are drawn over the copy.
// A held print that changes draws the ground again, without it.
TEST_F(LevelGl, ThePrintsOfTheTrailThatNoLongerChangeAreCopiedWithTheGround) {
    m_Package->Add("textures\\print.png", SolidPng(64, 64, 0xFFFFFFFFu));
    m_Level->m_DungeonTexture = Texture("textures\\print.png", 70);
    const auto print = [this](f32 x, f32 y, u8 growth, f32 timer) {
        KryFootprint* fp = KryFootprint::Alloc();
        fp->m_X = x;
        fp->m_Y = y;
        fp->m_Growth = growth;
        fp->m_Timer = timer;
        fp->m_Brightness = 255;
        m_Level->Cell(u32(x / kKryCellSize), u32(y / kKryCellSize)).m_Footprints.push_back(fp);
        return fp;
    };
    print(400, 300, 255, -1.0f);
    KryFootprint* gold = print(800, 500, 255, 0.0f);
    // Half of it over the void past the floor.
    print(1100, 400, 255, -1.0f);
    const KryGroundCache& cache = m_Level->m_GroundCache;
    const std::vector<uint32_t> direct = Draw();
    EXPECT_EQ(m_Level->m_FootprintsDrawn, 3u);
    EXPECT_FALSE(ColorNear(At(direct, 400, 300), Lit(kFloor, 0x40), 3));
    EXPECT_FALSE(ColorNear(At(direct, 1110, 400), 0xFF000000u, 2));
    std::vector<uint32_t> copied;
    for (u32 i = 0; i <= KryGroundCache::kStillFrames; ++i) copied = Draw();
    ASSERT_GT(cache.Copies(), 0u);
    EXPECT_EQ(m_Level->m_FootprintsDrawn, 0u);
    EXPECT_EQ(Differing(direct, copied), 0u);

    // A new print, still growing, is drawn over the copy.
    print(600, 600, 0, -1.0f);
    const u32 builds = cache.Builds();
    Draw();
    EXPECT_EQ(m_Level->m_FootprintsDrawn, 1u);
    EXPECT_EQ(cache.Builds(), builds);

    // The gold print lights up again: the ground is drawn without the cache,
    // and drawn into it anew once the view stood still again, while the two
    // prints still change.
    gold->m_Timer = 0.5f;
    Draw();
    EXPECT_FALSE(cache.Holds());
    EXPECT_EQ(m_Level->m_FootprintsDrawn, 4u);
    std::vector<uint32_t> over;
    for (u32 i = 0; i < 4 * KryGroundCache::kStillFrames; ++i) over = Draw();
    EXPECT_EQ(cache.Builds(), builds + 1);
    EXPECT_EQ(m_Level->m_FootprintsDrawn, 2u);
    // Both have settled since: a cache drawn again holds them, and shows the same.
    m_Level->m_GroundCache.Free();
    const std::vector<uint32_t> held = Draw();
    EXPECT_EQ(cache.Builds(), builds + 2);
    EXPECT_EQ(m_Level->m_FootprintsDrawn, 0u);
    EXPECT_EQ(Differing(over, held), 0u);
}

// On a screen of more units than the target has pixels (two thirds of a
// pixel a unit, as the game's window gives it) the copy lands pixel for
// pixel, standing and walking: the view moves by whole pixels, and the
// ground drawn once follows it, until the view leaves the margin drawn round
// it and the ground is drawn again where the view stands.
TEST_F(LevelGl, TheGroundOfAScaledScreenIsCopiedPixelForPixel) {
    KryTest::LevelSetup::SetScreen(m_Width * 3 / 2, m_Height * 3 / 2);
    // The lower bar shows: the view ends above the screen's bottom, within a pixel.
    m_Setup->m_Game.m_LowerBar = 1.0f;
    // A floor of fine detail, which a copy half a pixel off would blur.
    std::vector<uint32_t> checks(64 * 64);
    for (size_t i = 0; i < checks.size(); ++i) checks[i] = ((i % 64) / 3 + (i / 64) / 3) % 2 ? kFloor : 0xFF202020u;
    m_Package->Add("textures\\checks.png", Png(64, 64, checks));
    m_Level->m_LayerTextures[kKryLayerFloor] = Texture("textures\\checks.png");
    Vek::RefPtr<LampObj> lamp(new LampObj(900, 500, 10));
    m_Level->AddObject(lamp.Get(), false);
    const KryGroundCache& cache = m_Level->m_GroundCache;
    // A walk of steps of less than a pixel, drawn directly: it lasts fewer
    // frames than the cache waits for.
    std::vector<s32> walk;
    for (s32 i = 0; i + 1 < s32(KryGroundCache::kStillFrames); ++i) walk.push_back(600 + 7 * i);
    std::vector<std::vector<uint32_t>> direct;
    for (s32 x : walk) direct.push_back(Draw(false, x));
    ASSERT_EQ(cache.Copies(), 0u);
    std::vector<uint32_t> copied;
    for (u32 i = 0; i <= KryGroundCache::kStillFrames; ++i) copied = Draw(false, walk[0]);
    ASSERT_GT(cache.Copies(), 0u);
    size_t floor = 0;
    for (uint32_t p : direct[0]) floor += ColorNear(p, kFloor, 3) ? 1 : 0;
    EXPECT_EQ(Differing(direct[0], copied), 0u);
    EXPECT_GT(floor, 100u);
    EXPECT_LT(floor, direct[0].size() / 2);

    // The same walk copied.
    const u32 builds = cache.Builds(), copies = cache.Copies();
    for (size_t i = 0; i < walk.size(); ++i) EXPECT_EQ(Differing(direct[i], Draw(false, walk[i])), 0u) << walk[i];
    EXPECT_EQ(cache.Builds(), builds);
    EXPECT_EQ(cache.Copies(), copies + walk.size());
    // Walking on, five pixels a frame, leaves the margin.
    for (s32 i = 1; i <= 40; ++i) Draw(false, walk.back() + 40 * i);
    EXPECT_GT(cache.Builds(), builds);
    EXPECT_EQ(cache.Copies(), copies + walk.size() + 40);
}

TEST_F(LevelGl, Automap) {
    m_Level->m_LightLayer.m_AmbientColor = Vek::Color(0xffffffffu);
    m_Level->m_Automap.m_State = KryAutomap::kOpen;
    m_Level->m_Automap.m_Open = 0.5f;
    const std::vector<uint32_t> px = Draw(true);
    EXPECT_TRUE(ColorNear(At(px, 1000, 600), Lit(kFloor, 255 - 97), 3));
    // The icon at half its alpha over the darkened floor and the player's
    // faint additive glow (5 % white): (255 + 92) / 2, 102 / 2, (255 + 112) / 2.
    const int x = int((200 - 600) * 0.05f + 128), y = int((390 - 400) * 0.05f + 96);
    EXPECT_TRUE(ColorNear(px[size_t(y) * size_t(m_Width) + size_t(x)], 0xFFAD33B7u, 3));
    EXPECT_TRUE(ColorNear(px[size_t(y) * size_t(m_Width) + size_t(x + 8)], Lit(kFloor, 255 - 97), 16));
    // Closed, it draws nothing.
    m_Level->m_Automap.m_Open = 0;
    const std::vector<uint32_t> plain = Draw(true);
    EXPECT_TRUE(ColorNear(At(plain, 1000, 600), kFloor, 3));
}

}  // namespace
