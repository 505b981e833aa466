// Crumble, crash and cloak sprites on the recording device.

#include "engine/core/root/noise.h"
#include "engine/core/root/random.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/sprites/cloak_sprite.h"
#include "engine/graphics/sprites/crash_sprite.h"
#include "engine/graphics/sprites/crumble_sprite.h"
#include "engine/graphics/transforms.h"
#include "tests/engine/graphics/texture_fixture.h"

#include <cmath>
#include <cstring>
#include <numbers>

namespace {

using namespace Vek;

// Sets up a texture with two overlapping sprites of different size and a random engine in a known
// state, then leaves each test to build its own effect on them.
class SpriteEffects : public VekTest::TextureGraphics {
protected:
    void SetUp() override {
        TextureGraphics::SetUp();
        // Delays, directions, speeds and jitter are drawn at random; a fixed seed gives every run
        // the same values.
        GetRandomEngine().Seed(5);
        m_Tex = new Texture("fx");
        ASSERT_TRUE(m_Tex->CreateEmpty(128, 64));
        // Sprite 1: 100 x 40 with hot spot (50, 20); sprite 2: 20 x 10 at (0, 0).
        m_Tex->AddSprite(0, 0, 100, 40, 50, 20);
        m_Tex->AddSprite(0, 0, 20, 10, 4, 2);
    }
    void TearDown() override {
        // The texture has to go before the base class takes down the device that holds it.
        m_Tex = nullptr;
        TextureGraphics::TearDown();
    }
    RefPtr<CrumbleSprite> Crumble(f32 duration = 2, f32 tintTime = 1) {
        RefPtr<CrumbleSprite> c(new CrumbleSprite("c"));
        // A sprite placed with its hot spot at (200, 100), unturned and at scale 1. EXPECT is used
        // because ASSERT returns from the function without a value and so does not compile in one
        // that returns something.
        EXPECT_TRUE(c->Init(m_Tex.Get(), 1, 0, 0, 0, 200, 100, 0, 1, 1, Color(0xFFFFFFFFu), duration,
                            Color(0x80FF0000u), tintTime));
        return c;
    }
    RefPtr<Texture> m_Tex;
};

TEST_F(SpriteEffects, CrumbleGridAndPlacement) {
    RefPtr<CrumbleSprite> c = Crumble();
    // Four by three points enclose 3 x 2 cells. Points are stored row by row, so index 5 used
    // below is column 1, row 1, a point inside the grid.
    EXPECT_EQ(c->GetColumnPoints(), 4);
    EXPECT_EQ(c->GetRowPoints(), 3);
    EXPECT_EQ(c->Point(1, 0).m_X, 33);
    // Cells are a whole number of pixels wide: 100 / 3 gives 33, so the last column lies at 99.
    // The texture coordinate still runs to the full 100 pixels.
    EXPECT_EQ(c->Point(3, 2).m_X, 99);
    EXPECT_EQ(c->Point(3, 2).m_Y, 40);
    EXPECT_FLOAT_EQ(c->Point(3, 2).m_U, 100.0f / 128);
    // The position is the top-left corner and not the hot spot: 200 - 50 and 100 - 20.
    EXPECT_EQ(c->GetPosition(), Point3D_f32(150, 80, 0));
    EXPECT_EQ(c->m_CentreX, 50);
    EXPECT_EQ(c->m_CentreY, 20);
    for (s32 i = 0; i < 4; ++i) {
        const CrumbleSprite::GridPoint& p = c->Point(i, 1);
        EXPECT_GE(p.m_Delay, 0);
        // Points start at the latest after 0.7 of the duration, here 1.4 s, so each one has some
        // time left to move.
        EXPECT_LE(p.m_Delay, 0.7f * 2);
        // A point that does not move need not have a direction of length 1.
        if (p.m_Speed != 0) {
            EXPECT_NEAR(std::hypot(p.m_DirX, p.m_DirY), 1, 1e-5);
        }
    }

    RefPtr<CrumbleSprite> none(new CrumbleSprite("none"));
    EXPECT_FALSE(none->Init(nullptr, 1, 0, 0, 0, 0, 0, 0, 1, 1, Color(0), 2, Color(0), 0));
    // The last sprite is number 2, so 3 is refused like the null texture before it. Either way the
    // grid stays empty, and updating and drawing do nothing.
    EXPECT_FALSE(none->Init(m_Tex.Get(), 3, 0, 0, 0, 0, 0, 0, 1, 1, Color(0), 2, Color(0), 0));
    EXPECT_EQ(none->GetColumnPoints(), 0);
    EXPECT_TRUE(none->Update(0.1f));
    BeginFrame();
    none->Draw(Color(0xFFFFFFFFu));
    EXPECT_TRUE(PendingVertices().empty());
    // Quarter turn: the top-left corner lies left of the hot spot's column.
    RefPtr<CrumbleSprite> turned(new CrumbleSprite("t"));
    ASSERT_TRUE(turned->Init(m_Tex.Get(), 1, 0, 0, 0, 200, 100, std::numbers::pi_v<f32> / 2, 1, 1, Color(0), 2,
                             Color(0), 0));
    EXPECT_NEAR(turned->GetPosition().m_X, 220, 1e-4);
    EXPECT_NEAR(turned->GetPosition().m_Y, 50, 1e-4);
}

TEST_F(SpriteEffects, CrumbleStepsMotionAndTint) {
    RefPtr<CrumbleSprite> c = Crumble(2, 0);
    // A tint time of 0 is not divided by: the rate is 100, which ends the tint after 0.01 s.
    EXPECT_EQ(c->m_TintRate, 100);
    std::vector<CrumbleSprite::GridPoint> before = c->m_Grid;
    // Without their random delays the points start together, so the way they cover follows from
    // the time alone.
    for (CrumbleSprite::GridPoint& p : c->m_Grid) p.m_Delay = 0;
    c->Update(0.2f);
    // Motion advances in steps of 1/12 s. 0.2 s holds two whole steps, 0.1667 s; the remaining
    // 0.0333 s waits in the accumulator for the next update.
    EXPECT_NEAR(c->m_SteppedProgress, 2.0f / 12, 1e-6);
    EXPECT_NEAR(c->m_StepAccumulator, 0.2f - 2.0f / 12, 1e-6);
    const CrumbleSprite::GridPoint& p = c->m_Grid[5];
    EXPECT_NEAR(p.m_X, before[5].m_X + p.m_Speed * (2.0f / 12) * p.m_DirX, 1e-4);
    // Points that started moving turn grey; the tint is gone after 0.01 s.
    EXPECT_EQ(p.m_Color.R(), u8(0.2f * 0x50 + 0.8f * 255));
    EXPECT_EQ(c->m_TintTimer, -1);
    EXPECT_EQ(c->m_AddColor.A(), 0);

    // Duration 2, motion stop 0.6: no motion from 1.2 s of progress on.
    c->m_Progress = c->m_SteppedProgress = 1.2f;
    std::vector<CrumbleSprite::GridPoint> stopped = c->m_Grid;
    c->Update(0.1f);
    EXPECT_EQ(c->m_Grid[5].m_X, stopped[5].m_X);
}

TEST_F(SpriteEffects, CrumbleAssemblesAndDraws) {
    RefPtr<CrumbleSprite> c = Crumble();
    std::vector<CrumbleSprite::GridPoint> home = c->m_Grid;
    // A known delay makes the point's way computable: it travels for 2 - 0.5 = 1.5 s.
    c->m_Grid[5].m_Delay = 0.5f;
    c->ResetPieces();
    EXPECT_TRUE(c->IsAssembling());
    // Assembling plays the crumbling backwards, so the progress starts at the duration and counts
    // down.
    EXPECT_EQ(c->m_Progress, 2);
    EXPECT_EQ(c->m_Grid[5].m_Color, Color(0xFF505050u));
    EXPECT_NEAR(c->m_Grid[5].m_X, home[5].m_Speed * 2 * home[5].m_DirX, 1e-4);
    // Without steps the positions follow the exact time, which the fractions below need.
    c->m_SteppedMotion = false;
    // The progress falls to 2 - 1.25 = 0.75. The point is home once it reaches the delay 0.5, so
    // 0.25 of its 1.5 s remain, one sixth of the way.
    c->Update(1.25f);
    // Half-way (progress 0.75 of the 1.5 s the point travels) with the ramp colour.
    EXPECT_NEAR(c->m_Grid[5].m_X, home[5].m_X + (c->m_ScatteredGrid[5].m_X - home[5].m_X) * (0.25f / 1.5f), 1e-4);
    EXPECT_EQ(c->m_Grid[5].m_Color, c->m_Color);
    c->Update(0.25f);
    // At progress 0.5 the point has arrived, exactly and not just nearly, and the next update must
    // not carry it beyond its place.
    EXPECT_EQ(c->m_Grid[5].m_X, home[5].m_X);
    c->Update(0.25f);
    EXPECT_EQ(c->m_Grid[5].m_X, home[5].m_X);
    EXPECT_EQ(c->m_Angle, 0);

    EXPECT_EQ(c->m_TintTimer, -1);
    // The tint has run out by now, so it is set by hand to give Draw something to apply.
    c->m_AddColor = Color(0x80FF0000u);
    c->m_TintTimer = 0.5f;
    BeginFrame();
    // Draw sets a transform of its own and has to put this one back bit for bit, or whatever is
    // drawn next would be misplaced.
    GfxMatrix kept = Graphics::GetTransform();
    c->Draw(Color(0x80FFFFFFu));
    // The tint went through the stage constant of combine mode 2.
    EXPECT_EQ(Graphics::GetState().m_ConstantColor, 0x80FF0000u);
    std::vector<BasicVertex> v = DrawnVertices();
    // Six cells with four vertices each; neighbouring cells do not share vertices.
    ASSERT_EQ(v.size(), 6u * 4);
    // The second quad starts at column 0, row 1: the cells are drawn down each column before the
    // next column begins.
    EXPECT_EQ(v[4].m_X, c->Point(0, 1).m_X);
    EXPECT_EQ(v[4].m_Color, Color::Modulate(c->Point(0, 1).m_Color, Color(0x80FFFFFFu)).m_Value);
    EXPECT_EQ(Graphics::GetState().m_CombineMode, 1u);
    GfxMatrix now = Graphics::GetTransform();
    EXPECT_EQ(std::memcmp(&kept, &now, sizeof(GfxMatrix)), 0);
}

TEST_F(SpriteEffects, CrashBreaksWithJitteredGrid) {
    RefPtr<CrashSprite> crash(new CrashSprite("crash"));
    ASSERT_TRUE(crash->BreakSprite(m_Tex.Get(), 2, 1, 1, 30, 40, 0, 1, 1, Color(0xFF00FF00u), 5, 5));
    ASSERT_EQ(crash->m_Pieces.size(), 1u);
    const CrashPiece& one = crash->m_Pieces[0];
    // The hot spot (4, 2) is taken off the given place: 30 - 4 and 40 - 2.
    EXPECT_EQ(crash->GetPosition().m_X, 26);
    EXPECT_EQ(crash->GetPosition().m_Y, 38);
    // A single cell has only outer points, which are not jittered, so its corners are exact and
    // run clockwise from the top left.
    EXPECT_EQ(std::vector<f32>(one.m_X, one.m_X + 4), (std::vector<f32>{0, 20, 20, 0}));
    EXPECT_EQ(std::vector<f32>(one.m_Y, one.m_Y + 4), (std::vector<f32>{0, 0, 10, 10}));
    EXPECT_FLOAT_EQ(one.m_U[1], 20.0f / 128);
    // One reference is the fixture's, the other belongs to the crash sprite, which keeps the
    // texture for drawing.
    EXPECT_EQ(m_Tex->GetRefCount(), 2);

    ASSERT_TRUE(crash->BreakSprite(m_Tex.Get(), 1, 10, 4, 0, 0, 0, 1, 1, Color(0), 1, 2));
    // Breaking again replaces the earlier piece and does not add to it: 10 x 4 is 40, not 41.
    ASSERT_EQ(crash->m_Pieces.size(), 40u);
    for (size_t k = 0; k < crash->m_Pieces.size(); ++k) {
        // Corner 0's jitter stays within -0.5 .. 0.475 of a cell and the
        // texture coordinate moves with it.
        const CrashPiece& p = crash->m_Pieces[k];
        // A cell is 100 / 10 = 10 pixels wide, so both values are counted in cells and can be
        // compared. If only the corner were jittered, the picture would be stretched within the
        // piece.
        f32 cells = p.m_X[0] / 10, cellsU = p.m_U[0] / (100.0f / 128) * 10;
        // Pieces are stored column by column with four rows each, so the integer division k / 4 is
        // the column.
        f32 dx = cells - f32(k / 4);
        EXPECT_GE(dx, -0.5f - 1e-5);
        EXPECT_LE(dx, 0.475f + 1e-5);
        // The first column starts on the sprite's left edge, which stays straight.
        if (k < 4) {
            EXPECT_EQ(dx, 0);
        }
        EXPECT_NEAR(cells, cellsU, 1e-3);
        f32 speed = std::hypot(p.m_VelocityX, p.m_VelocityY);
        EXPECT_GE(speed, 1 - 1e-4);
        EXPECT_LE(speed, 2 + 1e-4);
    }
    EXPECT_FALSE(crash->BreakSprite(m_Tex.Get(), 3, 1, 1, 0, 0, 0, 1, 1, Color(0), 1, 2));
    EXPECT_FALSE(crash->BreakSprite(m_Tex.Get(), 1, 0, 1, 0, 0, 0, 1, 1, Color(0), 1, 2));
    // A failed call, for an unknown sprite or for no columns, leaves the pieces of the last good
    // one in place.
    EXPECT_EQ(crash->m_Pieces.size(), 40u);
}

TEST_F(SpriteEffects, CrashFliesFadesAndReleasesOnce) {
    RefPtr<CrashSprite> crash(new CrashSprite("crash"));
    crash->StartCrash(0, 0, 0, 0, 0, 0, 1, 1, Color(0), Color(0), 1, 1, false);
    // There is nothing broken yet, so there are no pieces to start.
    EXPECT_FALSE(crash->m_Running);
    ASSERT_TRUE(crash->BreakSprite(m_Tex.Get(), 2, 1, 1, 30, 40, 0, 1, 1, Color(0), 5, 5));
    f32 vx = crash->m_Pieces[0].m_VelocityX;
    crash->StartCrash(3, 3, 4, 4, 1, 1, 2, 1, Color(0xFFFFFFFFu), Color(0x00FFFFFFu), 1, 1, true);
    EXPECT_TRUE(crash->m_Running);
    EXPECT_EQ(crash->m_Remaining, 2);
    // The last argument, true, keeps the velocities given by BreakSprite; the ranges passed here
    // are then not used.
    EXPECT_EQ(crash->m_Pieces[0].m_VelocityX, vx);
    EXPECT_EQ(crash->m_Pieces[0].m_ScaleRate, 0);
    crash->Update(0.25f);
    // This crash runs at double speed: 0.25 s takes 0.5 off the remaining 2. The pieces move and
    // turn by the same 0.5, and with 1.5 of 2 left the alpha is 0.75 x 255, cut to 191.
    EXPECT_EQ(crash->m_Remaining, 1.5f);
    EXPECT_EQ(crash->m_Color.A(), 191);
    EXPECT_NEAR(crash->m_Pieces[0].m_X[1], 20 + vx * 0.5f, 1e-4);
    EXPECT_EQ(crash->m_Pieces[0].m_Angle, 0.5f);
    crash->StartCrash(3, 3, 4, 4, 1, 1, 1, 1, Color(0xFFFFFFFFu), Color(0x00FFFFFFu), 1, 1, true);
    crash->Update(0.5f);
    EXPECT_EQ(crash->m_Color.A(), 127);

    crash->StartCrash(3, 3, 4, 4, 0, 0, 1, 1, Color(0xFFFFFFFFu), Color(0xFFFFFFFFu), 2, 2, false);
    // With false the velocities are drawn anew from the given ranges; 3 to 3 leaves only 3.
    EXPECT_EQ(crash->m_Pieces[0].m_VelocityX, 3);
    EXPECT_EQ(crash->m_Pieces[0].m_ScaleRate, 1);
    // A piece turns and scales about its corner 0.
    crash->m_Pieces[0].m_Angle = std::numbers::pi_v<f32> / 2;
    crash->m_TintColor = Color(0x01000000u);
    BeginFrame();
    crash->Render(0);
    EXPECT_EQ(Graphics::GetState().m_ConstantColor, 0x01000000u);
    std::vector<BasicVertex> v = DrawnVertices();
    ASSERT_EQ(v.size(), 4u);
    f32 x0 = crash->GetPosition().m_X + crash->m_Pieces[0].m_X[0], y0 = crash->GetPosition().m_Y + crash->m_Pieces[0].m_Y[0];
    EXPECT_NEAR(v[0].m_X, x0, 1e-4);
    EXPECT_NEAR(v[1].m_X, x0, 1e-4);
    // Corner 1 lies 20 pixels right of corner 0, and a quarter turn puts it 20 pixels below.
    // Corner 0 itself does not move.
    EXPECT_NEAR(v[1].m_Y, y0 + 20, 1e-4);
    EXPECT_EQ(Graphics::GetState().m_CombineMode, 1u);

    // Time up: one release of its own reference, however often it is updated.
    crash->AddRef();
    // When its time is up the sprite releases itself once. The reference added just before stands
    // in for that one; without it the sprite would be destroyed while the test still uses it.
    crash->Update(1.5f);
    EXPECT_EQ(crash->GetRefCount(), 1);
    crash->Update(0.1f);
    EXPECT_EQ(crash->GetRefCount(), 1);
    Device()->m_Draws.clear();
    crash->Render(0);
    EXPECT_TRUE(DrawnVertices().empty());
}

TEST_F(SpriteEffects, CrashTakesOverCrumbleCells) {
    RefPtr<CrumbleSprite> c = Crumble();
    // Angle and scale are set before the takeover, so the pieces must begin where the crumbling
    // sprite was last seen and not at its unturned grid.
    c->m_Angle = 0.3f;
    c->m_Scale = 0.5f;
    RefPtr<CrashSprite> crash(new CrashSprite("crash"));
    ASSERT_TRUE(crash->BreakCrumbleSprite(m_Tex.Get(), Color(0xFFFFFFFFu), *c));
    ASSERT_EQ(crash->m_Pieces.size(), 6u);
    // Piece (1, 1) corner 2 is point (2, 2), placed as Draw's transform places it.
    const CrumbleSprite::GridPoint& p = c->Point(2, 2);
    // The point's distance from the hot spot (50, 20), already scaled. The turn is applied to it
    // next, and then position and hot spot are added again.
    f32 dx = 0.5f * (p.m_X - 50), dy = 0.5f * (p.m_Y - 20);
    const CrashPiece& piece = crash->m_Pieces[1 * 2 + 1];
    EXPECT_NEAR(piece.m_X[2], 150 + 50 + dx * std::cos(0.3f) + dy * std::sin(0.3f), 1e-4);
    EXPECT_NEAR(piece.m_Y[2], 80 + 20 - dx * std::sin(0.3f) + dy * std::cos(0.3f), 1e-4);
    EXPECT_EQ(piece.m_U[2], p.m_U);
    crash->StartCrash(3, 3, 4, 4, 0, 0, 1, 1, Color(0), Color(0), 1, 1, true);
    // Pieces taken from a crumble sprite have no velocity of their own, so keeping the old
    // velocities means standing still.
    EXPECT_EQ(crash->m_Pieces[0].m_VelocityX, 0);
}

TEST_F(SpriteEffects, CloakGridAndEase) {
    RefPtr<CloakSprite> cloak(new CloakSprite("cloak"));
    // Updating before a sprite is set must do no harm.
    EXPECT_TRUE(cloak->Update(1));
    // Three by two points around sprite 2, which is 20 x 10: two cells, so eight vertices further
    // down.
    cloak->SetSprite(m_Tex.Get(), 2, 3, 2);
    cloak->m_Duration = 2;
    cloak->m_StartColor = Color(0xFF000000u);
    cloak->m_EndColor = Color(0xFF0000FFu);
    cloak->m_EndOffset = Point3D_f32(10, 0, 0);
    // Equal amplitudes at both ends keep the strength at 3 whatever the ease, so that only the
    // noise varies.
    cloak->m_StartAmplitude = cloak->m_EndAmplitude = 3;
    cloak->m_NoiseScale = 1.5f;
    cloak->m_NoiseSpeed = 0.7f;
    cloak->SetPosition(Point3D_f32(100, 50, 0.5f));
    cloak->Update(0.5f);
    // A quarter of the duration has passed, and the ease is 2 x 0.25² = 0.125; the movement starts
    // slowly.
    EXPECT_FLOAT_EQ(cloak->GetEase(), 0.125f);
    // The third noise coordinate is time, 0.5 x 0.7 = 0.35, which makes the cloth move smoothly
    // from one update to the next.
    EXPECT_FLOAT_EQ(cloak->m_Offsets[4].m_X, PerlinNoise3D(0.75f, 0.75f, 0.35f) * 3);
    BeginFrame();
    cloak->Render(0);
    std::vector<BasicVertex> v = PendingVertices();
    ASSERT_EQ(v.size(), 8u);
    // The end offset of 10 counts by the ease, which adds 1.25; the hot spot's 4 and the noise
    // follow.
    EXPECT_FLOAT_EQ(v[0].m_X, 100 + 1.25f - 4 + cloak->m_Offsets[0].m_X);
    EXPECT_FLOAT_EQ(v[2].m_Y, 50 - 2 + 10 + cloak->m_Offsets[4].m_Y);
    EXPECT_EQ(v[5].m_U, 20.0f / 128);
    EXPECT_EQ(v[0].m_Z, 0.5f);
    // Blue is 0.125 x 255, cut to 31 or 0x1F. Alpha keeps its 0xFF because the alpha ease is still
    // off.
    EXPECT_EQ(v[0].m_Color, 0xFF00001Fu);

    cloak->Update(5);
    // Time past the end is cut off at the duration, so the ease stops at exactly 1.
    EXPECT_EQ(cloak->m_Elapsed, 2);
    EXPECT_EQ(cloak->GetEase(), 1);
    cloak->m_AlphaEase = true;
    // Empties the batch first, so that vertex 0 below comes from the new drawing.
    Graphics::FlushBatch();
    cloak->Render(0);
    // With the alpha ease on, the alpha has reached 0 when the ease reaches 1, while the colour is
    // the full end colour.
    EXPECT_EQ(PendingVertices()[0].m_Color, 0x000000FFu);
}

}  // namespace
