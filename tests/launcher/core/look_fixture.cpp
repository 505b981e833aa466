/*
 * Gives GUI tests a skin whose sprites can be told apart, and turns recorded vertices back into
 * the sprites they show. Sprite n sits in a 32-texel cell at column n % 32, row n / 32:
 * SkinMetrics sizes it, AddSkinSprites places it there, and SpriteOf works back from a quad's
 * texture coordinates to n. No sprite may be larger than its cell, or it would run into its
 * neighbours.
 */
#include "tests/launcher/core/look_fixture.h"

#include "engine/graphics/textures/texture_manager.h"

#include <cmath>

namespace LumTest {

namespace {

constexpr s32 kCell = 32;
constexpr f32 kSkinSize = 1024;

// Sprites sized like the pieces they stand for (edges, corners, bars, the
// glow); the rest by a formula that gives neighbours different metrics.
struct Metrics {
    s32 m_W, m_H, m_HotX, m_HotY;
};
Metrics SkinMetrics(u32 n) {
    if (n == 27 || n == 28 || n == 38 || n == 39 || n == 50 || n == 51) return {16, 10, 0, 0};
    if (n == 33 || n == 34 || n == 44 || n == 45 || n == 53 || n == 54) return {10, 16, 0, 0};
    if ((n >= 29 && n <= 32) || (n >= 40 && n <= 43) || (n >= 46 && n <= 49)) return {20, 20, 10, 9};
    if (n >= 62 && n <= 85) return {9, 9, 4, 3};
    if (n == 5 || n == 92 || n == 93) return {14, 28, 0, 0};
    if (n == 3 || n == 4) return {9, 26, 0, 0};
    if (n == 61 || n == 35 || n == 60) return {14, 26, 0, 0};
    if (n == 26) return {32, 12, 16, 6};
    if (n == 55 || n == 56) return {16, 6, 8, 3};
    if (n == 1 || n == 94 || n == 95) return {12, 30, 0, 0};
    // Widths run from 12 to 20 and heights from 8 to 14, so these fit the cell. Sprite 100 is 19 x
    // 11 with its hot spot at (0, 1).
    return {12 + s32(n * 7 % 9), 8 + s32(n * 5 % 7), s32(n % 5), s32(n % 3)};
}

}  // namespace

s32 SkinW(u32 n) { return SkinMetrics(n).m_W; }
s32 SkinH(u32 n) { return SkinMetrics(n).m_H; }
s32 SkinHotX(u32 n) { return SkinMetrics(n).m_HotX; }
s32 SkinHotY(u32 n) { return SkinMetrics(n).m_HotY; }

void AddSkinSprites(Vek::Texture* skin) {
    for (u32 n = 1; n < kSkinSprites; ++n) {
        const s32 x = s32(n % 32) * kCell, y = s32(n / 32) * kCell;
        skin->AddSprite(x, y, x + SkinW(n), y + SkinH(n), SkinHotX(n), SkinHotY(n));
    }
}

std::vector<Quad> Quads(const std::vector<Vek::BasicVertex>& v) {
    std::vector<Quad> quads;
    // The first and third of four vertices are opposite corners. Testing i + 3 skips an incomplete
    // last group and copes with an empty vector.
    for (size_t i = 0; i + 3 < v.size(); i += 4)
        quads.push_back(Quad{v[i].m_X, v[i].m_Y, v[i + 2].m_X, v[i + 2].m_Y, v[i].m_U, v[i].m_V, v[i + 2].m_U,
                             v[i + 2].m_V, v[i].m_Color});
    return quads;
}

s32 SpriteOf(const Quad& q) {
    // A mirrored quad starts at the far side of its cell.
    const f32 u = std::min(q.m_U1, q.m_U2) * kSkinSize, v = std::min(q.m_V1, q.m_V2) * kSkinSize;
    // The small addition keeps a coordinate that rounding left just under a cell's edge in its own
    // cell. Sprite 35 starts at texel (96, 32): column 3, row 1, so 32 + 3 = 35.
    const s32 col = s32(std::floor(u / kCell + 1e-3f)), row = s32(std::floor(v / kCell + 1e-3f));
    const s32 n = row * 32 + col;
    return n > 0 && n < s32(kSkinSprites) ? n : -1;
}

void LookTest::SetUp() {
    GuiGraphicsTest::SetUp();
    m_Skin = new Vek::Texture("textures\\launcher_gui.tex");
    ASSERT_TRUE(m_Skin->CreateEmpty(1024, 1024));
    AddSkinSprites(m_Skin);
    // The skin has to be in the manager before the drawer is made, as the drawer takes it from
    // there.
    Vek::TextureManager::Get()->InsertObject(m_Skin);
    m_Drawer = new LumGUIDrawer();
    Vek::IGUIDrawer::Register(m_Drawer);
    Vek::IGUIDrawer::SetCurrent(m_Drawer);
    ASSERT_EQ(m_Drawer->GetSkin(), m_Skin);
    VekTest::MoveCursor(1000, 760);
    // Discards what was drawn so far, so that a test's first DrawnQuads holds only its own quads.
    Drawn();
}

void LookTest::TearDown() {
    m_Drawer = nullptr;
    GuiGraphicsTest::TearDown();
}

void ExpectSpriteQuad(const Quad& q, s32 sprite, f32 x1, f32 y1, f32 x2, f32 y2, u32 color) {
    EXPECT_EQ(SpriteOf(q), sprite);
    EXPECT_FLOAT_EQ(q.m_X1, x1) << "sprite " << sprite;
    EXPECT_FLOAT_EQ(q.m_Y1, y1) << "sprite " << sprite;
    EXPECT_FLOAT_EQ(q.m_X2, x2) << "sprite " << sprite;
    EXPECT_FLOAT_EQ(q.m_Y2, y2) << "sprite " << sprite;
    EXPECT_EQ(q.m_Color, color) << "sprite " << sprite;
}

}  // namespace LumTest
