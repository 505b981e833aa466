#include "engine/graphics/batch.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/render_target.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/graphics/transforms.h"
#include "game/dungeon/kry_level_geometry_builder.h"
#include "game/dungeon/lum_shared_render_target.h"
#include "tests/engine/graphics/texture_fixture.h"
#include "tests/game/dungeon/dungeon_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

namespace {

using namespace VekTest;
using KryTest::TestDungeon;

constexpr u32 kFloor = 0xFF406080u, kWall = 0xFFC03020u;

// A square drawn in world units at the object's position.
class BoxObj : public KryTest::TestObj {
public:
    BoxObj(f32 x, f32 y, f32 half, u32 color, u32 flags) : TestObj(x, y, 20, flags), m_Half(half), m_Color(color) {}
    void Render(VekTime, KryDungeonBase* d) override { Draw(d); }
    void RenderFloor(VekTime, KryDungeonBase* d) override { Draw(d); }
    void Draw(KryDungeonBase* d) {
        Vek::Graphics::SetTexture(nullptr);
        const f32 y = m_Y / d->m_VerticalScale;
        Vek::Graphics::DrawRect(m_X - m_Half, y - m_Half, m_X + m_Half, y + m_Half, 0, m_Color);
    }
    f32 m_Half;
    u32 m_Color;
};

// A box with a body that shows through what stands in front of it.
class FigureObj : public BoxObj {
public:
    FigureObj(f32 x, f32 y, f32 half, u32 color) : BoxObj(x, y, half, color, kDungObjRenderMain) {}
    bool HasFigure() override { return m_Figure; }
    void RenderFigure(VekTime, KryDungeonBase* d) override { Draw(d); }
    bool m_Figure = true;
};

class DungeonGl : public GlTextureGraphics {
protected:
    DungeonGl() {
        m_Width = 256;
        m_Height = 192;
    }
    void SetUp() override {
        GlTextureGraphics::SetUp();
        m_Package->Add("textures\\floor.png", SolidPng(8, 8, kFloor));
        m_Package->Add("textures\\wall.png", SolidPng(8, 8, kWall));
        m_Dungeon = new TestDungeon;
        KryTest::BuildFixtureRoom(*m_Dungeon);
        for (auto [layer, path] : {std::pair{u8(1), "textures\\floor.png"}, std::pair{u8(6), "textures\\wall.png"}}) {
            Vek::Texture* t = Vek::TextureManager::Get()->GetResource(path, true);
            m_Dungeon->m_LayerTextures[layer] = t;
            t->Release();
        }
        // Floor tiles of one cell each, clipped to the room.
        std::vector<std::array<f32, 4>> tiles;
        for (f32 x = 0; x < 1200; x += 400)
            for (f32 y = 0; y < 800; y += 400) tiles.push_back({x, y, x + 400, y + 400});
        KryTest::AddLayerQuads(*m_Dungeon, 1, tiles, {100, 100, 1100, 700});
        // A wall strip along the top edge.
        KryTest::AddLayerQuads(*m_Dungeon, 6, {{100, 60, 1100, 100}}, {});
        m_Dungeon->m_CameraX = 600;
        m_Dungeon->m_CameraY = 400;
        m_Dungeon->m_Zoom1 = 0.2f;
        // A white ambient colour leaves the scene as drawn under the light map.
        m_Dungeon->m_LightLayer.m_AmbientColor = Vek::Color(0xffffffffu);
    }
    void TearDown() override {
        m_Dungeon = nullptr;
        GlTextureGraphics::TearDown();
    }
    // The frame starts in the colour an earlier frame left.
    std::vector<uint32_t> Draw(uint32_t before = 0xFF000000u) {
        BeginFrame(before);
        m_Dungeon->Render(0.016f);
        Vek::Graphics::FlushBatch();
        std::vector<uint32_t> px = ReadPixels();
        Vek::Graphics::EndRendering();
        return px;
    }
    // The screen pixel of a world point: (w - camera) x 0.2 + centre.
    uint32_t At(const std::vector<uint32_t>& px, f32 wx, f32 wy) const {
        const int x = int((wx - 600) * 0.2f + 128), y = int((wy - 400) * 0.2f + 96);
        return px[size_t(y) * size_t(m_Width) + size_t(x)];
    }
    Vek::RefPtr<TestDungeon> m_Dungeon;
};

// The fixture room: floor inside the walls, the wall strip on top, black
// around it, the objects of the floor and main passes, drawn in y order.
TEST_F(DungeonGl, FixtureRoomIsDrawn) {
    m_Dungeon->AddObject(new BoxObj(300, 300, 40, 0xFF20C020u, kDungObjRenderFloor), false);
    m_Dungeon->AddObject(new BoxObj(600, 400, 40, 0xFFFFFFFFu, kDungObjRenderMain), false);
    // Two overlapping boxes: the one further down is drawn later, on top.
    m_Dungeon->AddObject(new BoxObj(900, 520, 40, 0xFF0000FFu, kDungObjRenderMain), false);
    m_Dungeon->AddObject(new BoxObj(900, 500, 40, 0xFFFFFF00u, kDungObjRenderMain), false);
    const std::vector<uint32_t> px = Draw();
    EXPECT_TRUE(ColorNear(At(px, 250, 550), kFloor));
    EXPECT_TRUE(ColorNear(At(px, 1050, 150), kFloor));
    EXPECT_TRUE(ColorNear(At(px, 600, 80), kWall));
    EXPECT_TRUE(ColorNear(At(px, 50, 400), 0xFF000000u));
    EXPECT_TRUE(ColorNear(At(px, 600, 750), 0xFF000000u));
    EXPECT_TRUE(ColorNear(At(px, 300, 300), 0xFF20C020u));
    EXPECT_TRUE(ColorNear(At(px, 600, 400), 0xFFFFFFFFu));
    EXPECT_TRUE(ColorNear(At(px, 900, 510), 0xFF0000FFu));
    EXPECT_TRUE(ColorNear(At(px, 900, 470), 0xFFFFFF00u));
    // The room's edges land where the camera puts them: x 100 at pixel 28.
    EXPECT_TRUE(ColorNear(px[size_t(120) * 256 + 29], kFloor));
    EXPECT_TRUE(ColorNear(px[size_t(120) * 256 + 26], 0xFF000000u));
}

// A creature behind a pillar shows through it faintly; where nothing stands
// in front of it, it is drawn as it is.
TEST_F(DungeonGl, ACreatureBehindAPillarShowsThroughIt) {
    constexpr u32 kPillar = 0xFFC03020u, kBody = 0xFFFFFFFFu;
    m_Dungeon->AddObject(new FigureObj(600, 400, 40, kBody), false);
    m_Dungeon->AddObject(new BoxObj(640, 420, 40, kPillar, kDungObjRenderMain), false);
    const std::vector<uint32_t> px = Draw();
    EXPECT_TRUE(ColorNear(At(px, 575, 385), kBody)) << std::hex << At(px, 575, 385);
    const uint32_t through = At(px, 625, 400);
    const auto red = [](uint32_t c) { return int(c >> 16 & 0xFF); };
    const auto green = [](uint32_t c) { return int(c >> 8 & 0xFF); };
    EXPECT_GT(green(through), green(kPillar) + 30) << std::hex << through;
    EXPECT_LT(green(through), green(kBody) - 30) << std::hex << through;
    EXPECT_GE(red(through), red(kPillar));
    // The pillar beside the body is the pillar alone.
    EXPECT_TRUE(ColorNear(At(px, 670, 440), kPillar)) << std::hex << At(px, 670, 440);
    // The target goes with the level: the next level makes its own.
    EXPECT_TRUE(KryLevelTarget().GetTexture());
    m_Dungeon = nullptr;
    EXPECT_FALSE(KryLevelTarget().GetTexture());
}

// The see-through's part keeps nothing of an earlier pass where a body
// stands now: a body that moves over where it stood shows as it does in a
// target made anew, behind a pillar that hides both places.
TEST_F(DungeonGl, TheSeeThroughShowsNoBodyOfAnEarlierFrame) {
    constexpr u32 kBody = 0xFF30E0F0u;
    auto* body = new FigureObj(600, 400, 40, kBody);
    m_Dungeon->AddObject(body, false);
    m_Dungeon->AddObject(new BoxObj(700, 460, 160, 0xFFC03020u, kDungObjRenderMain), false);
    const std::vector<uint32_t> before = Draw();
    body->m_X = 660;
    const std::vector<uint32_t> moved = Draw();
    KryLevelTarget().FreeTexture();
    const std::vector<uint32_t> fresh = Draw();
    ASSERT_EQ(moved.size(), fresh.size());
    int differ = 0, changed = 0;
    for (size_t i = 0; i < moved.size(); ++i) {
        differ += moved[i] != fresh[i];
        changed += moved[i] != before[i];
    }
    EXPECT_EQ(differ, 0);
    EXPECT_GT(changed, 50);
}

// When the light map's part grows smaller, the see-through's part moves up
// within the same target, and what it held lies lower in it than before:
// here a body 40 rows below where it stood. Two bodies standing there now,
// whose boxes join into one round that place, show as in a target made anew.
TEST_F(DungeonGl, TheSeeThroughShowsNothingOfItsPartBeforeThePartMoved) {
    auto* first = new FigureObj(600, 400, 40, 0xFF30E0F0u);
    m_Dungeon->AddObject(first, false);
    m_Dungeon->AddObject(new BoxObj(700, 460, 160, 0xFFC03020u, kDungObjRenderMain), false);
    Draw();
    const Vek::ScreenRect was = KryLevelTarget().PartAt(kKrySeeThroughPart);
    const u32 made = KryLevelTarget().Made();
    first->m_Figure = false;
    // 40 rows at 0.2 pixels a unit: the first body's old pixels now lie
    // under these two, whose corners overlap.
    m_Dungeon->AddObject(new FigureObj(580, 580, 20, 0xFF20F040u), false);
    m_Dungeon->AddObject(new FigureObj(620, 620, 20, 0xFF20F040u), false);
    m_Dungeon->m_LightLayer.m_RTSizeY -= 40;
    const std::vector<uint32_t> moved = Draw();
    EXPECT_EQ(KryLevelTarget().PartAt(kKrySeeThroughPart).m_Top, was.m_Top - 40);
    EXPECT_EQ(KryLevelTarget().Made(), made) << "the same target";
    KryLevelTarget().FreeTexture();
    const std::vector<uint32_t> fresh = Draw();
    ASSERT_EQ(moved.size(), fresh.size());
    int differ = 0;
    for (size_t i = 0; i < moved.size(); ++i) differ += moved[i] != fresh[i];
    EXPECT_EQ(differ, 0);
}

// The see-through lays each body faintly over the level and leaves every
// other pixel as the level drew it: bodies behind a pillar, two bodies that
// overlap (laid over once), three where the box joining the last two reaches
// the first, which touches neither, and one across the view's left edge.
TEST_F(DungeonGl, TheSeeThroughChangesOnlyTheBodies) {
    struct Body {
        f32 x, y, half;
    };
    constexpr u32 kBody = 0xFF30E0F0u;
    const Body bodies[] = {{600, 400, 40}, {880, 300, 60}, {940, 340, 60}, {330, 685, 35},
                           {430, 730, 30}, {365, 785, 45}, {20, 500, 120}};
    std::vector<FigureObj*> figures;
    for (const Body& b : bodies) {
        figures.push_back(new FigureObj(b.x, b.y, b.half, kBody));
        m_Dungeon->AddObject(figures.back(), false);
    }
    m_Dungeon->AddObject(new BoxObj(640, 420, 40, 0xFFC03020u, kDungObjRenderMain), false);
    m_Dungeon->AddObject(new BoxObj(900, 380, 50, 0xFF2020C0u, kDungObjRenderMain), false);
    // In front of the first of the three, where the joined box reaches it.
    m_Dungeon->AddObject(new BoxObj(345, 710, 20, 0xFFC03020u, kDungObjRenderMain), false);
    const std::vector<uint32_t> shown = Draw();
    for (FigureObj* f : figures) f->m_Figure = false;
    const std::vector<uint32_t> level = Draw();

    // How far the pixel's centre lies inside a body (negative outside), in pixels.
    const auto inside = [&](int x, int y) {
        f32 best = -1e9f;
        for (const Body& b : bodies) {
            const f32 l = (b.x - b.half - 600) * 0.2f + 128, r = (b.x + b.half - 600) * 0.2f + 128;
            const f32 t = (b.y - b.half - 400) * 0.2f + 96, u = (b.y + b.half - 400) * 0.2f + 96;
            const f32 cx = f32(x) + 0.5f, cy = f32(y) + 0.5f;
            best = std::max(best, std::min({cx - l, r - cx, cy - t, u - cy}));
        }
        return best;
    };
    const f32 a = f32(0x60) / 255.0f;
    int changedOutside = 0, wrongInside = 0, laidOver = 0;
    for (int y = 0; y < m_Height; ++y)
        for (int x = 0; x < m_Width; ++x) {
            const size_t i = size_t(y) * size_t(m_Width) + size_t(x);
            const f32 depth = inside(x, y);
            if (depth < -1.0f) {
                changedOutside += shown[i] != level[i];
            } else if (depth > 1.0f) {
                ++laidOver;
                for (int shift : {0, 8, 16}) {
                    const f32 want = f32(level[i] >> shift & 0xFF) * (1 - a) + f32(kBody >> shift & 0xFF) * a;
                    if (std::abs(f32(shown[i] >> shift & 0xFF) - want) > 2.5f) {
                        ++wrongInside;
                        break;
                    }
                }
            }
        }
    EXPECT_EQ(changedOutside, 0);
    EXPECT_EQ(wrongInside, 0);
    EXPECT_GT(laidOver, 400);

    // The part has the view's pixels, the target a texel to spare each way
    // past its parts, and the picture is the one a target rounded up to
    // powers of two gives.
    LumSharedRenderTargetBase& target = KryLevelTarget();
    const Vek::ScreenRect part = target.PartAt(kKrySeeThroughPart);
    EXPECT_EQ(part.m_Right - part.m_Left, m_Width);
    EXPECT_EQ(part.m_Bottom - part.m_Top, m_Height);
    const u32 w = target.GetTextureWidth(), h = target.GetTextureHeight();
    EXPECT_GE(w, u32(part.m_Right) + 1);
    EXPECT_GE(h, u32(part.m_Bottom) + 1);
    EXPECT_LT(u64(w) * h, u64(std::bit_ceil(w)) * std::bit_ceil(h));
    target.FreeTexture();
    target.m_Target = Vek::RenderTarget::Create(w - 1, h - 1, false, true);
    for (FigureObj* f : figures) f->m_Figure = true;
    const std::vector<uint32_t> rounded = Draw();
    EXPECT_EQ(target.GetTextureHeight(), std::bit_ceil(h - 1));
    int differ = 0;
    for (size_t i = 0; i < shown.size(); ++i) differ += shown[i] != rounded[i];
    EXPECT_EQ(differ, 0);
}

// The unfold lays the level's picture on its tiles: a finished tile shows
// the level as drawn without the effect, lit once under a grey ambient
// colour, also where the screen's units are twice the window's pixels, and
// the view around the tile is black.
TEST_F(DungeonGl, AFinishedUnfoldTileShowsTheLevelBeneathIt) {
    m_Dungeon->m_LightLayer.m_AmbientColor = Vek::Color(0xff808080u);
    auto& settings = Vek::Root::Get()->m_Settings;
    settings.m_LogicalWidth = m_Width * 2;
    settings.m_LogicalHeight = m_Height * 2;
    m_Dungeon->AddObject(new BoxObj(600, 400, 100, 0xFF20C040u, kDungObjRenderMain), false);
    m_Dungeon->AddObject(new BoxObj(760, 440, 60, 0xFFE0E020u, kDungObjRenderMain), false);
    const auto draw = [&] {
        BeginFrame();
        Vek::Graphics::SetScreenProjection(Vek::ScreenRect{0, 0, m_Width * 2, m_Height * 2}, 0.5f);
        m_Dungeon->Render(0.016f);
        Vek::Graphics::FlushBatch();
        std::vector<uint32_t> px = ReadPixels();
        Vek::Graphics::EndRendering();
        return px;
    };
    const std::vector<uint32_t> level = draw();
    KryUnfoldTile tile;
    tile.m_X = f32(m_Width);
    tile.m_Y = f32(m_Height);
    tile.m_Progress = 1;
    m_Dungeon->m_UnfoldTiles = {tile};
    m_Dungeon->m_UnfoldActive = 1;
    // A target left at its drawn size by another user (a frame's
    // transition) is made again with the padding the tiles read past the
    // view's edges.
    LumSharedRenderTargetBase& target = LumSharedRenderTarget<2>::Get();
    ASSERT_TRUE(target.BeginRender(m_Width, m_Height, Vek::ScreenRect{0, 0, m_Width, m_Height}, true));
    target.EndRender();
    EXPECT_EQ(target.GetTextureWidth(), u32(m_Width) + 1);
    const std::vector<uint32_t> shown = draw();
    EXPECT_EQ(target.GetTextureWidth(), 256u);
    EXPECT_EQ(target.GetTextureHeight(), 256u);
    settings.m_LogicalWidth = settings.m_LogicalHeight = 0;

    int wrongOnTile = 0, onTile = 0, litAround = 0;
    for (int y = 0; y < m_Height; ++y)
        for (int x = 0; x < m_Width; ++x) {
            const size_t i = size_t(y) * size_t(m_Width) + size_t(x);
            // The diamond of 106 x 61 screen units around the view's centre, in pixels.
            const f32 d = std::fabs(f32(x) + 0.5f - f32(m_Width) / 2) / 53 +
                          std::fabs(f32(y) + 0.5f - f32(m_Height) / 2) / 30.5f;
            // The tile's picture is filtered: only pixels within a flat
            // patch of the level's picture must be kept exactly.
            bool flat = x > 0 && y > 0 && x + 1 < m_Width && y + 1 < m_Height;
            for (int k = 0; flat && k < 9; ++k)
                flat = ColorNear(level[i + size_t((k / 3 - 1) * m_Width + k % 3 - 1)], level[i], 2);
            if (d < 0.8f && flat) {
                ++onTile;
                wrongOnTile += !ColorNear(shown[i], level[i], 2);
            } else if (d > 1.3f) {
                litAround += !ColorNear(shown[i], 0xFF000000u);
            }
        }
    EXPECT_GT(onTile, 1200);
    EXPECT_EQ(wrongOnTile, 0);
    EXPECT_EQ(litAround, 0);
}

// Where the level draws nothing the view is black, whatever the frame held
// before: with no background, and past a background's tiled edge.
TEST_F(DungeonGl, WhatTheLevelLeavesEmptyIsBlackWhateverWasThere) {
    constexpr u32 kStale = 0xFF00FF00u, kBackground = 0xFF2040C0u;
    m_Package->Add("textures\\back.png", SolidPng(8, 8, kBackground));
    std::vector<uint32_t> px = Draw(kStale);
    EXPECT_TRUE(ColorNear(At(px, 50, 400), 0xFF000000u)) << std::hex << At(px, 50, 400);
    EXPECT_TRUE(ColorNear(At(px, 600, 750), 0xFF000000u)) << std::hex << At(px, 600, 750);
    EXPECT_TRUE(ColorNear(At(px, 250, 550), kFloor));

    Vek::Texture* t = Vek::TextureManager::Get()->GetResource("textures\\back.png", true);
    m_Dungeon->m_BackgroundTexture = t;
    t->Release();
    // The background reaches five cells past the grid's right edge: the
    // camera looks across that edge.
    const f32 edge = f32((m_Dungeon->m_GridWidth + 5) * 400);
    m_Dungeon->m_CameraX = s32(edge);
    px = Draw(kStale);
    const uint32_t inside = px[size_t(96) * 256 + 100], past = px[size_t(96) * 256 + 160];
    EXPECT_TRUE(ColorNear(inside, kBackground)) << std::hex << inside;
    EXPECT_TRUE(ColorNear(past, 0xFF000000u)) << std::hex << past;
}

// A disabled layer is not drawn; a level without cells draws black only.
TEST_F(DungeonGl, LayersAndEmptyLevel) {
    m_Dungeon->m_LayerEnabled[1] = false;
    std::vector<uint32_t> px = Draw();
    EXPECT_TRUE(ColorNear(At(px, 250, 550), 0xFF000000u));
    EXPECT_TRUE(ColorNear(At(px, 600, 80), kWall));
    m_Dungeon->FreeLevelGeometry();
    px = Draw();
    EXPECT_EQ(WhiteIn(px, 0, 0, m_Width, m_Height), 0);
    EXPECT_TRUE(ColorNear(px[0], 0xFF000000u));
}

// Level pieces drawn fitted to what their sprites show give the picture of
// their whole rectangles, with far fewer pixels covered: a floor diamond
// with a soft edge, a wall with a clear top margin, a sprite drawn
// mirrored, one cut by the clip rectangle, one that shows nothing, and an
// opaque neighbour in the sheet that the diamond's edge samples into.
class FittedPiecesGl : public GlTextureGraphics {
protected:
    FittedPiecesGl() {
        m_Width = 256;
        m_Height = 192;
    }
};

TEST_F(FittedPiecesGl, PiecesFittedToTheirSpritesDrawTheSamePicture) {
    // Two diamonds, one with clear texels around it as the sheets have, one
    // at the sheet's left edge with an opaque piece at the right edge, which
    // its samples reach as the texture wraps; a wall under a clear margin.
    constexpr int kW = 256, kH = 128;
    std::vector<uint32_t> sheet(size_t(kW) * kH, 0u);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
            const float d = std::fabs(x + 0.5f - 32) / 32 + std::fabs(y + 0.5f - 16) / 16;
            const uint32_t a = uint32_t(std::clamp((1 - d) * 12.0f, 0.0f, 1.0f) * 255);
            const uint32_t c = a << 24 | uint32_t(x * 4) << 16 | uint32_t(y * 8) << 8 | 0x80u;
            sheet[size_t(y + 2) * kW + size_t(x + 2)] = c;
            sheet[size_t(y + 40) * kW + size_t(x)] = c;
            if (x < 32) sheet[size_t(y + 40) * kW + size_t(x + 224)] = 0xFFFF2020u;
            if (y >= 12) sheet[size_t(y + 2) * kW + size_t(x + 100)] = 0xFF000000u | uint32_t(x * 3 + y) * 0x010101u;
        }
    // A clear piece at the bottom edge, under which the top row wraps round.
    for (int x = 100; x < 164; ++x) sheet[size_t(x)] = 0xFF20FF20u;
    m_Package->Add("textures\\pieces.png", Png(kW, kH, sheet));
    Vek::Texture* t = Vek::TextureManager::Get()->GetResource("textures\\pieces.png", true);
    Vek::RefPtr<Vek::Texture> texture(t);
    t->Release();
    const u32 diamond = u32(texture->AddSprite(2, 2, 66, 34, 32, 16));
    const u32 beside = u32(texture->AddSprite(0, 40, 64, 72, 32, 16));
    const u32 wall = u32(texture->AddSprite(100, 2, 164, 34, 32, 32));
    const u32 mirrored = u32(texture->AddSprite(164, 2, 100, 34, 32, 32));
    const u32 empty = u32(texture->AddSprite(120, 80, 150, 100, 15, 10));
    const u32 bottom = u32(texture->AddSprite(100, 96, 164, 128, 32, 16));
    ASSERT_NE(texture->GetSpriteOutline(diamond), nullptr);
    EXPECT_EQ(texture->GetSpriteOutline(empty)->m_Count, 0u);

    struct Piece {
        u32 m_Sprite;
        f32 m_X, m_Y, m_Scale;
        bool m_Clipped;
    };
    const Piece pieces[] = {{diamond, 60.5f, 40.25f, 1.5f, false}, {beside, 140, 60, 2.5f, false},
                            {wall, 70, 150, 1.25f, false},        {mirrored, 200, 150, 1.0f, false},
                            {beside, 200, 60, 2.0f, true},        {empty, 120, 120, 1.0f, false},
                            {bottom, 60, 100, 1.5f, false}};
    // Every piece's quads, as its rectangle or fitted, and the area they cover.
    const auto draw = [&](bool fitted, f32& area) {
        KryLevelGeometryBuilder b(nullptr, false, false, true, nullptr);
        for (const Piece& p : pieces) {
            const Vek::SpriteEntry* e = texture->GetSprite(p.m_Sprite);
            b.m_Clip = p.m_Clipped ? KryClipRect{190, 40, 260, 75} : KryClipRect{};
            const f32 x0 = p.m_X - f32(e->m_HotX) * p.m_Scale, y0 = p.m_Y - f32(e->m_HotY) * p.m_Scale;
            const f32 x1 = x0 + f32(e->Width()) * p.m_Scale, y1 = y0 + f32(e->Height()) * p.m_Scale;
            const Vek::BasicVertex quad[4] = {{x0, y0, 0, 0xFFFFFFFFu, e->m_LeftU, e->m_TopV},
                                              {x1, y0, 0, 0xFFFFFFFFu, e->m_RightU, e->m_TopV},
                                              {x1, y1, 0, 0xFFFFFFFFu, e->m_RightU, e->m_BottomV},
                                              {x0, y1, 0, 0xFFFFFFFFu, e->m_LeftU, e->m_BottomV}};
            b.AddQuad(1, quad, fitted ? texture->GetSpriteOutline(p.m_Sprite) : nullptr);
        }
        std::vector<Vek::BasicVertex> v;
        b.AppendShown(1, 0, u32(b.m_LayerVertices[1].size()), v);
        area = 0;
        for (size_t q = 0; q + 4 <= v.size(); q += 4)
            for (size_t k : {1u, 2u}) {
                const Vek::BasicVertex &a = v[q], &m = v[q + k], &n = v[q + k + 1];
                area += std::fabs((m.m_X - a.m_X) * (n.m_Y - a.m_Y) - (n.m_X - a.m_X) * (m.m_Y - a.m_Y)) / 2;
            }
        BeginFrame(0xFF406080u);
        Vek::Graphics::SetTexture(texture->GetDeviceTexture());
        Vek::Graphics::AddQuads(v.data(), u32(v.size() / 4));
        Vek::Graphics::FlushBatch();
        std::vector<uint32_t> px = ReadPixels();
        Vek::Graphics::EndRendering();
        return px;
    };
    f32 rectArea = 0, fittedArea = 0;
    const std::vector<uint32_t> whole = draw(false, rectArea), fitted = draw(true, fittedArea);
    int wrong = 0;
    for (size_t i = 0; i < whole.size(); ++i) wrong += whole[i] != fitted[i];
    EXPECT_EQ(wrong, 0);
    EXPECT_LT(fittedArea, 0.7f * rectArea) << fittedArea << " of " << rectArea;
    // The diamond alone: about half its rectangle.
    const Vek::SpriteOutline& o = *texture->GetSpriteOutline(diamond);
    f32 a = 0;
    for (u32 i = 0; i < o.m_Count; ++i) {
        const u32 j = (i + 1) % o.m_Count;
        a += o.m_S[i] * o.m_T[j] - o.m_S[j] * o.m_T[i];
    }
    EXPECT_LT(std::fabs(a) / 2, 0.65f);
}

}  // namespace
