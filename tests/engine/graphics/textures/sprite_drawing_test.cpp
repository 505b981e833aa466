// Sprite-table operations, sprite quads in the batch and hit tests.

#include "engine/graphics/batch.h"
#include "engine/graphics/device_texture.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/textures/sprite_info.h"
#include "engine/graphics/textures/texture.h"
#include "tests/engine/graphics/texture_fixture.h"

#include <cmath>
#include <numbers>

namespace {

using namespace Vek;

class SpriteDrawing : public VekTest::TextureGraphics {
protected:
    // Each test gets a fresh 64 x 32 sheet whose table holds only entry 0, the whole texture, so
    // the first sprite added is number 1.
    void SetUp() override {
        TextureGraphics::SetUp();
        m_Tex = new Texture("sheet");
        ASSERT_TRUE(m_Tex->CreateEmpty(64, 32));
    }
    void TearDown() override {
        m_Tex = nullptr;
        TextureGraphics::TearDown();
    }
    // Entries 1, 2 plain, 3 composite of 1..2.
    void AddComposite() {
        // The part numbers below are fixed, so this has to run before a test adds sprites of its
        // own.
        m_Tex->AddSprite(0, 0, 8, 4, 0, 0);
        // A hot spot of -8 puts this part 8 pixels to the right of the common position, directly
        // beside the first one.
        m_Tex->AddSprite(8, 0, 16, 4, -8, 0);
        m_Tex->Sprites().emplace_back();
        m_Tex->Sprites().back().SetParts(1, 2);
        m_Tex->Sprites().back().m_Width = 16;
        m_Tex->Sprites().back().m_Height = 4;
    }
    RefPtr<Texture> m_Tex;
};

TEST_F(SpriteDrawing, TableOperations) {
    RefPtr<Texture> t(new Texture("wide"));
    ASSERT_TRUE(t->CreateEmpty(512, 256));
    u32 n = u32(t->AddDefaultSprite(300, 200));
    EXPECT_EQ(n, 1u);
    const SpriteEntry* e = t->GetSprite(n);
    EXPECT_EQ(e->Width(), 300u);
    EXPECT_EQ(e->Height(), 200u);
    EXPECT_EQ(e->m_HotX, 150);
    EXPECT_EQ(e->m_HotY, 100);
    // 300 / 512; the bottom is 200 / 256 = 0.78125.
    EXPECT_EQ(e->m_RightU, 0.5859375f);
    EXPECT_EQ(e->m_BottomV, 0.78125f);

    // A negative width is stored as its size, 5, with the hot spot at 5 / 2 rounded down. The sign
    // survives in the texture coordinate, which mirrors the picture.
    e = t->GetSprite(u32(t->AddDefaultSprite(-5, 4)));
    EXPECT_EQ(e->Width(), 5u);
    EXPECT_EQ(e->m_HotX, 2);
    EXPECT_LT(e->m_RightU, 0);

    // The left edge, 10, lies beyond the right one, 4. The width is the distance, 6, and the
    // coordinates keep the reversed order.
    e = t->GetSprite(u32(t->AddSprite(10, 20, 4, 30, 0, 0)));
    EXPECT_EQ(e->Width(), 6u);
    EXPECT_EQ(e->Height(), 10u);
    EXPECT_EQ(e->m_LeftU, 10.0f / 512);
    EXPECT_EQ(e->m_RightU, 4.0f / 512);

    u32 count = t->GetSpriteCount();
    // The index equal to the count is already outside the table: the call fails and must not grow
    // it.
    EXPECT_FALSE(t->SetSprite(count, 0, 0, 1, 1, 0, 0));
    EXPECT_EQ(t->GetSpriteCount(), count);
    ASSERT_TRUE(t->SetSprite(1, 0, 0, 16, 8, 3, 4));
    EXPECT_EQ(t->GetSprite(1)->Width(), 16u);
    EXPECT_EQ(t->GetSprite(1)->m_HotY, 4);

    t->ResetSprites(0, 0);
    ASSERT_EQ(t->GetSpriteCount(), 1u);
    EXPECT_EQ(t->GetSprite(0)->Width(), 512u);

    RefPtr<SpriteInfoArray> icons(SpriteInfoArray::CreateSingle(t.Get(), 0, 5, 1, 2, 0.75f));
    EXPECT_EQ(icons->GetRefCount(), 1);
    ASSERT_EQ(icons->m_Count, 1u);
    EXPECT_EQ(icons->m_Entries[0].m_Texture.Get(), t.Get());
    EXPECT_EQ(icons->m_Entries[0].m_SpacingBefore, 5.0f);
    EXPECT_EQ(icons->m_Entries[0].m_Scale, 0.75f);
    EXPECT_EQ(icons->m_Entries[0].m_Color, Color(0xFFFFFFFFu));
    EXPECT_EQ(icons->m_Entries[0].m_Alpha, -1.0f);
    // One reference is held here and one by the icon entry.
    EXPECT_EQ(t->GetRefCount(), 2);
}

TEST_F(SpriteDrawing, QuadCornersForEveryForm) {
    u32 n = u32(m_Tex->AddSprite(0, 0, 32, 16, 16, 8));
    BeginFrame();
    // The hot spot is the centre of the 32 x 16 sprite. A quarter turn clockwise takes the corner
    // (-16, -8) to (8, -16), hence (108, 84) in the table below.
    m_Tex->DrawSprite(100, 100, n, std::numbers::pi_v<f32> / 2, 1, 1, 0.25f, Color(0x80FF0000u));
    m_Tex->DrawSprite(100, 100, n, 0, 2, 0.5f, 0, Color(0));
    m_Tex->BlitSprite(100, 100, n, 0, Color(0));
    std::vector<BasicVertex> v = PendingVertices();
    ASSERT_EQ(v.size(), 12u);
    EXPECT_EQ(Graphics::GetState().m_BoundTexture, m_Tex->GetDeviceTexture());
    struct Corner {
        f32 m_X, m_Y, m_U, m_V;
    };
    const Corner want[12] = {
        {108, 84, 0, 0},  {108, 116, 0.5f, 0}, {92, 116, 0.5f, 0.5f}, {92, 84, 0, 0.5f},
        {68, 96, 0, 0},   {132, 96, 0.5f, 0},  {132, 104, 0.5f, 0.5f}, {68, 104, 0, 0.5f},
        {84, 92, 0, 0},   {116, 92, 0.5f, 0},  {116, 108, 0.5f, 0.5f}, {84, 108, 0, 0.5f},
    };
    for (int i = 0; i < 12; ++i) {
        // Positions allow a small error because the sine and cosine of a rounded pi / 2 are not
        // exact. Texture coordinates are not turned, so they must match exactly.
        EXPECT_NEAR(v[i].m_X, want[i].m_X, 1e-4) << i;
        EXPECT_NEAR(v[i].m_Y, want[i].m_Y, 1e-4) << i;
        EXPECT_EQ(v[i].m_U, want[i].m_U) << i;
        EXPECT_EQ(v[i].m_V, want[i].m_V) << i;
    }
    EXPECT_EQ(v[0].m_Z, 0.25f);
    EXPECT_EQ(v[3].m_Color, 0x80FF0000u);

    Graphics::FlushBatch();
    m_Tex->DrawSpritePartGradient(0, 0, n, 0, 1, 1, 0, Color(1), Color(2), Color(3), Color(4));
    v = PendingVertices();
    ASSERT_EQ(v.size(), 4u);
    // The four colours follow the corner order of the quads above: top left, top right, bottom
    // right, bottom left.
    EXPECT_EQ(std::vector<u32>({v[0].m_Color, v[1].m_Color, v[2].m_Color, v[3].m_Color}),
              std::vector<u32>({1, 2, 3, 4}));
    EXPECT_TRUE(Graphics::EndRendering());
}

TEST_F(SpriteDrawing, CompositeEntriesDrawTheirParts) {
    AddComposite();
    BeginFrame();
    m_Tex->DrawSprite(50, 60, 3, 0, 1, 1, 0, Color(0xFFFFFFFFu));
    std::vector<BasicVertex> v = PendingVertices();
    ASSERT_EQ(v.size(), 8u);
    // Each part is placed by its own hot spot at the common position.
    EXPECT_EQ(v[0].m_X, 50);
    // The second part starts at 50 - (-8) = 58 and is 8 wide, so it ends at 66.
    EXPECT_EQ(v[4].m_X, 58);
    EXPECT_EQ(v[5].m_X, 66);
    EXPECT_EQ(v[4].m_U, 8.0f / 64);
    Graphics::FlushBatch();

    m_Tex->BlitSprite(50, 60, 3, 0, Color(0));
    EXPECT_EQ(PendingVertices().size(), 8u);
    Graphics::FlushBatch();
    // The part form draws the composite entry itself.
    m_Tex->DrawSpritePart(50, 60, 3, 0, 1, 1, 0, Color(0));
    m_Tex->BlitSpritePart(50, 60, 3, 0, Color(0));
    // One quad from each of the two calls; drawing the parts instead would give 16 vertices.
    EXPECT_EQ(PendingVertices().size(), 8u);
    Graphics::FlushBatch();

    struct HookLog {
        int m_Calls = 0;
    } hookLog;
    // The callback runs once for each part and may change the quad before it reaches the batch, so
    // the same corner of both quads, vertices 2 and 6, ends up at -7.
    m_Tex->DrawSpriteWithCallback(
        0, 0, 3, 0.5f, 1, 1, 0, Color(0),
        [](BasicVertex* quad, void* user) {
            ++static_cast<HookLog*>(user)->m_Calls;
            quad[2].m_X = -7;
            return true;
        },
        &hookLog);
    EXPECT_EQ(hookLog.m_Calls, 2);
    v = PendingVertices();
    ASSERT_EQ(v.size(), 8u);
    EXPECT_EQ(v[2].m_X, -7);
    EXPECT_EQ(v[6].m_X, -7);
    Graphics::FlushBatch();

    // Reversed, out-of-table and partly out-of-table parts.
    m_Tex->Sprites()[3].SetParts(2, 1);
    m_Tex->DrawSprite(0, 0, 3, 0, 1, 1, 0, Color(0));
    // The table ends at entry 3, so this number and 99 below draw nothing.
    m_Tex->DrawSprite(0, 0, 4, 0, 1, 1, 0, Color(0));
    m_Tex->BlitSpritePart(0, 0, 99, 0, Color(0));
    EXPECT_EQ(PendingVertices().size(), 0u);
    // The range is cut at the end of the table, leaving entries 2 and 3. Entry 3 is the composite
    // itself and is drawn as a plain quad; following its parts again would never end.
    m_Tex->Sprites()[3].SetParts(2, 0xFFFFFFFFu);
    m_Tex->DrawSprite(0, 0, 3, 0, 1, 1, 0, Color(0));
    EXPECT_EQ(PendingVertices().size(), 8u);
    EXPECT_TRUE(Graphics::EndRendering());
}

TEST_F(SpriteDrawing, HitTests) {
    // Column x of the 4 x 1 strip at (4, 4) has alpha 0x40 * x.
    PixelBuffer strip(4, 1);
    for (u32 x = 0; x < 4; ++x) strip.m_Pixels[x] = (0x40u * x) << 24 | 0xFFFFFFu;
    ASSERT_TRUE(Graphics::DrawImageOnTexture(strip, 4, m_Tex->GetDeviceTexture(), 4));
    u32 n = u32(m_Tex->AddSprite(4, 4, 8, 5, 0, 0));
    // Every query places the sprite's hot spot at (10, 20), so the unscaled 4 x 1 strip covers x
    // from 10 to 14 and y from 20 to 21. The left and top edges belong to it, the right one does
    // not.
    auto hit = [&](u32 sprite, f32 px, f32 py, bool pixel, s32 threshold, f32 angle = 0, f32 sx = 1, f32 sy = 1) {
        return m_Tex->HitTestSprite(sprite, angle, sx, sy, px, py, pixel, threshold, 10, 20);
    };
    EXPECT_TRUE(hit(n, 10, 20, false, 0));
    EXPECT_TRUE(hit(n, 13.9f, 20.9f, false, 0));
    EXPECT_FALSE(hit(n, 9.5f, 20, false, 0));
    EXPECT_FALSE(hit(n, 10, 19.5f, false, 0));
    EXPECT_FALSE(hit(n, 14, 20, false, 0));
    EXPECT_FALSE(hit(n, 10, 20, false, 0, 0, 0, 1));
    EXPECT_FALSE(hit(n, 10, 20, false, 0, 0, 1, 0));
    // Turned by a quarter clockwise the strip runs down from (10, 20).
    EXPECT_TRUE(hit(n, 9.5f, 23.5f, false, 0, std::numbers::pi_v<f32> / 2));
    // This point lies inside the unturned strip, so it fails only if the angle is taken into
    // account.
    EXPECT_FALSE(hit(n, 12, 20.5f, false, 0, std::numbers::pi_v<f32> / 2));
    // Scaled by 4 and 2 the strip reaches from (10, 20) to (26, 22).
    EXPECT_TRUE(hit(n, 25.5f, 21.5f, false, 0, 0, 4, 2));
    EXPECT_FALSE(hit(n, 26, 21, false, 0, 0, 4, 2));
    // Alpha must exceed the threshold.
    EXPECT_FALSE(hit(n, 12.5f, 20.5f, true, 0x80));
    // x = 12.5 falls in column 2, whose alpha is 0x80: above 0x7F, but not above 0x80.
    EXPECT_TRUE(hit(n, 12.5f, 20.5f, true, 0x7F));
    EXPECT_FALSE(hit(n, 10.5f, 20.5f, true, 0));
    EXPECT_FALSE(hit(n + 1, 10, 20, false, 0));

    // A composite answers for its bounding rectangle, and with the pixel
    // test for any of its parts.
    m_Tex->Sprites().emplace_back();
    SpriteEntry& c = m_Tex->Sprites().back();
    // Both ends name the same entry, so the composite has a single part. Its rectangle, 8 x 2, is
    // made larger than that part to tell the two tests apart.
    c.SetParts(n, n);
    c.m_Width = 8;
    c.m_Height = 2;
    u32 comp = m_Tex->GetSpriteCount() - 1;
    // Offset (7, 1) is inside the 8 x 2 rectangle but outside the 4 x 1 part, so the pixel test
    // below misses.
    EXPECT_TRUE(hit(comp, 17, 21, false, 0));
    EXPECT_FALSE(hit(comp, 17, 21, true, 0));
    EXPECT_TRUE(hit(comp, 13.5f, 20.5f, true, 0));
    EXPECT_FALSE(hit(comp, 18.5f, 20, false, 0));
}

class GlSprites : public VekTest::GlGraphics {};

TEST_F(GlSprites, SpritesLandTexelExact) {
    std::vector<u32> texels(16 * 8);
    // Green is 255 - i, different for each of the 128 texels, so a sample taken one texel off
    // shows up. Full alpha keeps the background from mixing in.
    for (u32 i = 0; i < texels.size(); ++i) texels[i] = 0xFF000000u | (i * 2) << 16 | (255 - i) << 8 | (i & 7) * 30;
    {
        // The inner block ends the texture's life before the fixture's teardown.
        RefPtr<Texture> t(new Texture("gl sheet"));
        ASSERT_TRUE(t->CreateEmpty(16, 8));
        PixelBuffer b(16, 8);
        b.m_Pixels = texels;
        ASSERT_TRUE(Graphics::DrawImageOnTexture(b, 0, t->GetDeviceTexture(), 0));
        u32 left = u32(t->AddSprite(2, 1, 6, 4, 0, 0));
        // The hot spot of -4 joins this piece to the right of the first, so the composite shows
        // sheet columns 2 to 8 as one strip of 7.
        u32 right = u32(t->AddSprite(6, 1, 9, 4, -4, 0));
        t->Sprites().emplace_back();
        t->Sprites().back().SetParts(left, right);
        u32 comp = t->GetSpriteCount() - 1;

        BeginFrame();
        t->DrawSprite(20, 30, comp, 0, 1, 1, 0, Color(0xFFFFFFFFu));
        // Turned a quarter clockwise about its hot spot (the top-left corner).
        t->DrawSprite(50, 10, left, std::numbers::pi_v<f32> / 2, 1, 1, 0, Color(0xFFFFFFFFu));
        std::vector<u32> px = ReadPixels();
        for (u32 y = 0; y < 3; ++y)
            for (u32 x = 0; x < 7; ++x)
                EXPECT_EQ(px[size_t(30 + y) * 64 + 20 + x], texels[size_t(1 + y) * 16 + 2 + x]) << x << "," << y;
        // Column 27 is the first one past the strip and must still show the background.
        EXPECT_EQ(px[size_t(30) * 64 + 27], 0xFF000000u);
        // After the turn a sheet column runs down the screen and a row runs left: texel (2 + x, 1
        // + y) lands at pixel (49 - y, 10 + x).
        for (u32 y = 0; y < 3; ++y)
            for (u32 x = 0; x < 4; ++x)
                EXPECT_EQ(px[size_t(10 + x) * 64 + 49 - y], texels[size_t(1 + y) * 16 + 2 + x]) << x << "," << y;
        // Unbinds the texture while it is still alive, since the reference held here ends with the
        // block.
        Graphics::SetTexture(nullptr);
        EXPECT_TRUE(Graphics::EndRendering());
    }
}

}  // namespace
