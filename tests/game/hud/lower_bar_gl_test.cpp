// The lower bar drawn from the game's packages: the liquid of each orb
// stands as high as the hero's health and mana and follows them; the open
// slots show the hero's cards and the locked ones the cover; low health
// reddens the screen's edges and a freeze frosts them.

#include "compat/d3d/gl/gl_device.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/graphics_state.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/transforms.h"
#include "engine/particles/effect_inst_obj.h"
#include "game/app/character/kry_card_interface.h"
#include "game/cards/kry_card.h"
#include "game/dungeon/lum_shared_render_target.h"
#include "game/gui/look/kry_break_widget.h"
#include "game/gui/widgets/kry_gui_ball.h"
#include "game/hud/kry_gui_lower_bar.h"
#include "game/hud/kry_health_ball.h"
#include "game/hud/kry_hud_common.h"
#include "game/hud/kry_mana_ball.h"
#include "game/hud/kry_mana_band.h"
#include "tests/game/hud/hud_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {

using namespace KryTest;

class LowerBarOnGl : public HudGlTest {
protected:
    void SetUp() override {
        HudGlTest::SetUp();
        m_Bar = new KryGUILowerBar("Lower Bar", true);
    }
    void TearDown() override {
        m_Bar = nullptr;
        HudGlTest::TearDown();
    }
    void Run(f32 seconds) {
        Steps(int(seconds * 20), 0.05f, [&](f32 dt) { m_Bar->Update(dt); });
    }
    std::vector<u32> Frame() {
        return Draw([&] { m_Bar->Render(0); });
    }
    // The share of liquid on a vertical line through the orb, from 70 units
    // above its centre to 70 below, right of the glass's gleam; the white
    // drops rising in it count. Of three lines 10 units apart the fullest:
    // a shard or a soul floating on one line hides the liquid there only.
    f32 Filled(const std::vector<u32>& px, Vek::Point2D_f32 c, bool (*liquid)(u32)) const {
        f32 best = 0;
        for (f32 dx : {15.0f, 25.0f, 35.0f}) {
            int n = 0, lit = 0;
            for (f32 y = c.m_Y - 70; y <= c.m_Y + 70; y += 2, ++n)
                if (const u32 p = At(px, c.m_X + dx, y); liquid(p) || (Red(p) > 200 && Green(p) > 200 && Blue(p) > 200))
                    ++lit;
            best = std::max(best, f32(lit) / f32(n));
        }
        return best;
    }
    // Pixels inside a slot (99 units apart from x = 512 on) that are not
    // dark: a card's picture, not the empty slot's black.
    int Lit(const std::vector<u32>& px, int slot) const {
        const f32 x = 512 + 99.0f * f32(slot), y = 978;
        return Count(px, x - 30, y - 40, x + 30, y + 30, [](u32 c) { return Red(c) + Green(c) + Blue(c) > 150; });
    }
    // The pixels of the part of the liquid target that an orb's disc shows
    // that differ between the orb's own drawing (render) and its layers
    // drawn whole into its square, from `top` down (whole), 0 when they are
    // alike. With `outside`, the pixels drawn (not the clear black) outside
    // that part by the orb and by the whole layers.
    int LiquidCutDiffers(const KryGUIBall& orb, const std::function<void()>& render, f32 top,
                         const std::function<void()>& whole, int (*outside)[2] = nullptr) {
        LumSharedRenderTargetBase& target = KryGUIBall::LiquidTarget();
        constexpr s32 kWidth = KryGUIBall::kLiquidSquares * KryGUIBall::kLiquidSquare;
        // The whole layers go into squares of the texels the orb's own pass
        // gave them, which comes first.
        s32 square = 0;
        const auto liquid = [&](bool drawWhole) {
            BeginFrame(0xFF000000u);
            Vek::Graphics::SetScreenProjection(Vek::ScreenRect{0, 0, 1920, 1080}, 0.5f);
            if (drawWhole) {
                const Vek::ScreenRect part = KryGUIBall::LiquidPart(square);
                EXPECT_TRUE(target.BeginRender(part, {0, 0, kWidth, 256}, true));
                target.ClearRect(part, 0xFF000000u);
                Vek::Graphics::SetClipRect(nullptr);
                Vek::Graphics::TranslateTransform(f32(orb.m_LiquidSquare * KryGUIBall::kLiquidSquare), top);
                whole();
                target.EndRender();
            } else {
                // The pass clears only what the discs show: what it draws
                // outside is counted from a clear target.
                const Vek::ScreenRect part = target.PartAt(kKryLiquidPart);
                if (target.GetTexture() && target.BeginRender(part, {0, 0, kWidth, 256}, true)) {
                    target.ClearWhole(0xFF000000u);
                    target.EndRender();
                }
                render();
                square = s32(std::lround(256 * KryGUIBall::LiquidTexelsPerUnit(target)));
            }
            Vek::Graphics::FlushBatch();
            GfxSurface* surface = nullptr;
            std::vector<u32> px;
            if (target.GetTexture() && GfxSucceeded(target.GetTexture()->GetSurfaceLevel(0, &surface))) {
                px = ReadPixels(surface);
                surface->Release();
            }
            EXPECT_TRUE(Vek::Graphics::EndRendering());
            return px;
        };
        const std::vector<u32> cut = liquid(false), all = liquid(true);
        const u32 w = target.GetTextureWidth(), h = target.GetTextureHeight();
        if (cut.empty() || cut.size() != all.size() || cut.size() != size_t(w) * h) return -1;
        const Vek::ClipRect shown = KryGUIBall::DiscTexels(KryGUIBall::LiquidUv(orb.m_LiquidSquare, target), w, h);
        int wrong = 0;
        if (outside) (*outside)[0] = (*outside)[1] = 0;
        // The colours: the target keeps alpha for another part, which the
        // orb's pass makes opaque where the disc shows.
        constexpr u32 kRgb = 0xFFFFFFu;
        for (u32 y = 0; y < h; ++y)
            for (u32 x = 0; x < w; ++x) {
                const size_t i = size_t(y) * w + x;
                if (f32(x) >= shown.m_Left && f32(x) < shown.m_Right && f32(y) >= shown.m_Top && f32(y) < shown.m_Bottom)
                    wrong += (cut[i] & kRgb) != (all[i] & kRgb);
                else if (outside) {
                    (*outside)[0] += (cut[i] & kRgb) != 0;
                    (*outside)[1] += (all[i] & kRgb) != 0;
                }
            }
        return wrong;
    }
    Vek::RefPtr<KryGUILowerBar> m_Bar;
};

TEST_F(LowerBarOnGl, TheLiquidStandsAsHighAsHealthAndMana) {
    Run(2);
    std::vector<u32> px = Frame();
    Keep(px, "orbs_full");
    const Vek::Point2D_f32 life = m_Bar->HealthBall()->GetOrbCentre(), mana = m_Bar->ManaBall()->GetOrbCentre();
    EXPECT_GT(Filled(px, life, Reddish), 0.9f);
    EXPECT_GT(Filled(px, mana, Bluish), 0.9f);

    m_Hero->m_HitPoints = 25;
    m_Hero->m_Mana = 20;
    Run(3);
    px = Frame();
    Keep(px, "orbs_low");
    EXPECT_NEAR(Filled(px, life, Reddish), 0.25f, 0.12f);
    EXPECT_NEAR(Filled(px, mana, Bluish), 0.5f, 0.12f);
    // Above the liquid, beside the glass's gleam at its upper left: the
    // orb's dark glass.
    EXPECT_TRUE(Dark(At(px, life.m_X + 30, life.m_Y - 20)));
    EXPECT_TRUE(Dark(At(px, mana.m_X + 30, mana.m_Y - 20)));
}

// A frame of the bar draws both orbs' liquid in one pass over their one
// target: drawing goes there once and back to the screen once, the
// liquid target is made once.
TEST_F(LowerBarOnGl, AFrameDrawsBothOrbsLiquidInOnePass) {
    auto* device = static_cast<GfxGlDevice*>(Vek::Graphics::GetState().m_Device);
    Run(2);
    Frame();
    const GfxTexture* liquid = KryGUIBall::LiquidTarget().GetTexture();
    ASSERT_TRUE(liquid);
    for (const u16 mana : {40, 10}) {
        m_Hero->m_Mana = mana;
        Run(0.5f);
        const uint64_t before = device->TargetChanges();
        Frame();
        EXPECT_EQ(device->TargetChanges() - before, 2u) << mana;
        EXPECT_EQ(KryGUIBall::LiquidTarget().GetTexture(), liquid);
    }
}

// The liquid target holds as many texels a unit as the screen has pixels a
// unit, at most one: the fixture's window has a pixel for two units, a
// smaller logical screen fewer units a pixel. Its pass shades about the
// fragments of the texels it holds.
TEST_F(LowerBarOnGl, TheLiquidTargetHoldsATexelAPixel) {
    Run(2);
    KryGUIBall* orbs[] = {m_Bar->HealthBall(), m_Bar->ManaBall()};
    const struct {
        s32 m_UnitsHigh;
        f32 m_TexelsPerUnit;
    } cases[] = {{1080, 0.5f}, {540, 1.0f}, {270, 1.0f}};
    u64 shaded[std::size(cases)] = {};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const s32 high = cases[i].m_UnitsHigh;
        Draw(
            [&] {
                Vek::Graphics::SetScreenProjection(Vek::ScreenRect{0, 0, high * 16 / 9, high}, 0.5f);
                KryGUIBall::DrawLiquids(orbs);
            },
            &shaded[i]);
        EXPECT_FLOAT_EQ(KryGUIBall::LiquidTexelsPerUnit(KryGUIBall::LiquidTarget()), cases[i].m_TexelsPerUnit) << high;
    }
    ASSERT_GT(shaded[1], 0u);
    EXPECT_LT(f32(shaded[0]), 0.35f * f32(shaded[1]));
    EXPECT_EQ(shaded[1], shaded[2]);
}

// The pass clears and makes opaque only the texels the discs show, the only
// ones read: for orbs that draw no liquid it shades fewer fragments than the
// part holds texels (at a texel a unit; a clear of part of a target is a
// drawn quad), and every texel the hero's orbs show is opaque.
TEST_F(LowerBarOnGl, TheLiquidPassMakesOpaqueOnlyWhatTheDiscsShow) {
    Run(2);
    LumSharedRenderTargetBase& target = KryGUIBall::LiquidTarget();
    Vek::RefPtr<KryGUIBall> plain[2] = {new KryGUIBall, new KryGUIBall};
    plain[1]->m_LiquidSquare = 1;
    KryGUIBall* empty[] = {plain[0].Get(), plain[1].Get()};
    KryGUIBall* orbs[] = {m_Bar->HealthBall(), m_Bar->ManaBall()};
    const auto pass = [](std::span<KryGUIBall* const> list) {
        Vek::Graphics::SetScreenProjection(Vek::ScreenRect{0, 0, 960, 540}, 0.5f);
        KryGUIBall::DrawLiquids(list);
    };
    u64 shaded = 0;
    Draw([&] { pass(empty); }, &shaded);
    const Vek::ScreenRect part = target.PartAt(kKryLiquidPart);
    ASSERT_EQ(part.m_Bottom - part.m_Top, 256);
    ASSERT_GT(shaded, 0u) << "the driver counts the fragments it shades";
    EXPECT_LT(shaded, u64(part.m_Right - part.m_Left) * u64(part.m_Bottom - part.m_Top));
    std::vector<u32> texels;
    Draw([&] {
        pass(orbs);
        Vek::Graphics::FlushBatch();
        GfxSurface* surface = nullptr;
        if (target.GetTexture() && GfxSucceeded(target.GetTexture()->GetSurfaceLevel(0, &surface))) {
            texels = ReadPixels(surface);
            surface->Release();
        }
    });
    const u32 w = target.GetTextureWidth(), h = target.GetTextureHeight();
    ASSERT_EQ(texels.size(), size_t(w) * h);
    for (const KryGUIBall* orb : orbs) {
        const Vek::ClipRect shown = KryGUIBall::DiscTexels(KryGUIBall::LiquidUv(orb->m_LiquidSquare, target), w, h);
        int clear = 0;
        for (u32 y = u32(std::max(0.0f, shown.m_Top)); f32(y) < shown.m_Bottom && y < h; ++y)
            for (u32 x = u32(std::max(0.0f, shown.m_Left)); f32(x) < shown.m_Right && x < w; ++x)
                clear += (texels[size_t(y) * w + x] >> 24) != 0xFFu;
        EXPECT_EQ(clear, 0) << orb->m_LiquidSquare;
    }
}

// Held back, as while presents are paced, a frame of the bar draws both
// orbs' liquid before the screen's picture, which then changes target no
// more: two changes in all. The liquid still follows health and mana.
class LowerBarHeldBack : public LowerBarOnGl {
protected:
    void SetUp() override {
        m_VSync = 1;
        LowerBarOnGl::SetUp();
        for (int i = 0; i < 2 * GfxPresentPacer::kProbePresents && !Device()->HoldingBack(); ++i) {
            ASSERT_TRUE(Vek::Graphics::BeginRendering());
            ASSERT_TRUE(Vek::Graphics::EndRendering());
        }
        ASSERT_TRUE(Device()->HoldingBack());
    }
    static GfxGlDevice* Device() { return static_cast<GfxGlDevice*>(Vek::Graphics::GetState().m_Device); }
    std::vector<u32> Frame(uint64_t* changes) {
        const uint64_t before = Device()->TargetChanges();
        std::vector<u32> px = LowerBarOnGl::Frame();
        *changes = Device()->TargetChanges() - before;
        return px;
    }
};

TEST_F(LowerBarHeldBack, BothOrbsLiquidIsDrawnBeforeTheScreenAndFollowsItsValue) {
    const Vek::Point2D_f32 life = m_Bar->HealthBall()->GetOrbCentre(), mana = m_Bar->ManaBall()->GetOrbCentre();
    const struct {
        u16 m_Health, m_Mana;
        f32 m_Life, m_Blue;
    } steps[] = {{100, 40, 1, 1}, {25, 20, 0.25f, 0.5f}, {60, 10, 0.6f, 0.25f}};
    for (const auto& step : steps) {
        m_Hero->m_HitPoints = step.m_Health;
        m_Hero->m_Mana = step.m_Mana;
        Run(3);
        uint64_t changes = 0;
        const std::vector<u32> px = Frame(&changes);
        EXPECT_EQ(changes, 2u) << step.m_Health;
        EXPECT_NEAR(Filled(px, life, Reddish), step.m_Life, 0.12f) << step.m_Health;
        EXPECT_NEAR(Filled(px, mana, Bluish), step.m_Blue, 0.12f) << step.m_Mana;
    }
}

// Both orbs as the base drawing of their liquids gave them, stored in
// tests/data/game/hud/orbs.txt (VEK_UPDATE_DUMPS=1 writes it): the square
// about each disc in blocks of 8 x 8 pixels, the sums of their red, green
// and blue, with the souls and shards taken out and the waves set, as the
// liquid stands and sinks, with green mana, chilled and poisoned, and while
// the bar slides in.
TEST_F(LowerBarOnGl, TheOrbsLookAsTheyDid) {
    constexpr const char* kPath = VEK_TEST_DATA_DIR "/game/hud/orbs.txt";
    KryGUIHealthBall* health = m_Bar->HealthBall();
    KryGUIManaBall* mana = m_Bar->ManaBall();
    const auto still = [&] {
        for (size_t i = 0; i < health->m_Layers.size(); ++i) {
            KryOrbLayer& layer = *health->m_Layers[i];
            for (KryOrbSoul* s : layer.m_Souls) delete s;
            layer.m_Souls.clear();
            layer.m_WaveAngle = 0.4f + 0.9f * f32(i);
            layer.m_Scroll = 11.0f + 23.0f * f32(i);
        }
        for (size_t i = 0; i < mana->m_Bands.size(); ++i) {
            KryManaBand& band = *mana->m_Bands[i];
            for (KryManaShard* s : band.m_Shards) {
                s->Release();
                delete s;
            }
            band.m_Shards.clear();
            band.m_Phase = 1.3f + 2.1f * f32(i);
            band.m_Scroll = 7.0f + 31.0f * f32(i);
        }
    };
    const struct {
        u16 m_Health, m_Mana, m_Green;
        f32 m_Seconds, m_Chill, m_Shown;
        bool m_Poisoned;
        const char* m_Moment;
    } steps[] = {{100, 40, 0, 2, 0, 1, false, "full"},
                 {25, 20, 10, 0.3f, 0, 1, false, "sinking"},
                 {25, 20, 10, 3, 0, 1, false, "low"},
                 {60, 30, 5, 3, 0.7f, 1, true, "chilled and poisoned"},
                 {80, 35, 0, 3, 0, 0.6f, false, "sliding in"}};
    std::ostringstream out;
    for (const auto& step : steps) {
        m_Hero->m_HitPoints = step.m_Health;
        m_Hero->m_Mana = step.m_Mana;
        m_Hero->m_GreenMana = step.m_Green;
        m_Hero->m_PoisonTimer = step.m_Poisoned ? 5.0f : 0.0f;
        Run(step.m_Seconds);
        still();
        m_Bar->m_ChillLevel = step.m_Chill;
        m_Bar->m_Overlay = Vek::Color(step.m_Chill > 0 ? 0xFF406080u : 0xFF000000u);
        m_Bar->m_Shown = step.m_Shown;
        const std::vector<u32> px = Frame();
        const f32 slide = 230 * (1 - step.m_Shown) * (1 - step.m_Shown);
        for (const Vek::Point2D_f32 c : {health->GetOrbCentre(), mana->GetOrbCentre()}) {
            out << step.m_Moment << (c.m_X < 960 ? " health" : " mana") << "\n";
            for (int by = 0; by < 10; ++by) {
                for (int bx = 0; bx < 10; ++bx) {
                    u32 sum[3] = {};
                    for (int y = 0; y < 8; ++y)
                        for (int x = 0; x < 8; ++x) {
                            const u32 p = At(px, c.m_X - 79 + f32(2 * (8 * bx + x)), c.m_Y + slide - 79 + f32(2 * (8 * by + y)));
                            sum[0] += Red(p);
                            sum[1] += Green(p);
                            sum[2] += Blue(p);
                        }
                    out << (bx ? " " : "") << sum[0] << "," << sum[1] << "," << sum[2];
                }
                out << "\n";
            }
        }
    }
    if (VekTest::CheckStoredTable(out.str(), kPath, VEK_TEST_BINARY_DIR "/orbs.txt")) GTEST_SKIP() << "wrote " << kPath;
}

// Each layer of the life orb's liquid is opaque below its rim and hides the
// layer before it: that one is drawn only down to a little below the rim.
// The orb's liquid is the picture that the layers drawn whole give, while
// the health stands, falls, rises and the poison tints it.
TEST_F(LowerBarOnGl, TheLiquidCutWhereTheNextLayerHidesItGivesTheWholePicture) {
    KryGUIHealthBall* orb = m_Bar->HealthBall();
    Vek::Texture* t = orb->m_GuiTexture.Get();
    ASSERT_TRUE(t);
    const auto compare = [&](const char* moment) {
        const bool poisoned = m_Hero->m_PoisonTimer > 0;
        EXPECT_EQ(LiquidCutDiffers(*orb, [&] { orb->Render(0); }, 48,
                                   [&] {
                                       for (const auto& layer : orb->m_Layers)
                                           layer->Render(t, poisoned, false, Vek::Color(0xFF000000u), 1000);
                                   }),
                  0)
            << moment;
    };
    Run(2);
    compare("standing full");
    // Outside what the disc shows, the target is left clear but for souls
    // floating out there.
    int outside[2] = {};
    EXPECT_EQ(LiquidCutDiffers(*orb, [&] { orb->Render(0); }, 48,
                               [&] {
                                   for (const auto& layer : orb->m_Layers)
                                       layer->Render(t, false, false, Vek::Color(0xFF000000u), 1000);
                               },
                               &outside),
              0);
    // 20000 texels at a texel a unit.
    const f32 k = KryGUIBall::LiquidTexelsPerUnit(KryGUIBall::LiquidTarget());
    EXPECT_GT(f32(outside[1]), 20000 * k * k);
    EXPECT_LT(outside[0], outside[1] / 10);
    // Standing, the first four layers are cut to their top quarter.
    const f32 h = f32(t->GetSprite(213)->Height());
    for (size_t i = 0; i + 1 < orb->m_Layers.size(); ++i)
        EXPECT_LT(orb->m_Layers[i]->RowsShownUnder(*orb->m_Layers[i + 1], h, 208), h / 4) << "layer " << i;
    m_Hero->m_HitPoints = 25;
    Run(0.2f);
    compare("falling");
    Run(3);
    compare("standing low");
    m_Hero->m_HitPoints = 95;
    Run(0.15f);
    compare("rising");
    // Layers risen above the first end above its bottom, which shows below
    // them.
    orb->m_Layers[0]->m_Level = 60;
    for (size_t i = 1; i < orb->m_Layers.size(); ++i) orb->m_Layers[i]->m_Level = -20;
    compare("crossed");
    m_Hero->m_PoisonTimer = 5;
    for (int step = 0; step < 12; ++step) {
        Run(0.25f);
        compare("poisoned");
    }
}

// The mana orb's green band is opaque from its top and hides the blue band
// below there: the blue one is drawn only down to a little below the green
// one's top. The orb's liquid is the picture of both drawn whole, without
// green mana, with some, and while the bands spring to new levels.
TEST_F(LowerBarOnGl, TheBlueBandCutWhereTheGreenHidesItGivesTheWholePicture) {
    KryGUIManaBall* orb = m_Bar->ManaBall();
    const auto compare = [&](const char* moment) {
        int outside[2] = {};
        EXPECT_EQ(LiquidCutDiffers(*orb, [&] { orb->Render(0); }, 54,
                                   [&] {
                                       for (const auto& band : orb->m_Bands) band->Draw();
                                   },
                                   &outside),
                  0)
            << moment;
        // Outside what the disc shows, only shards floating out there.
        EXPECT_LT(outside[0], outside[1] / 10) << moment;
    };
    const struct {
        u16 m_Mana, m_Green;
        f32 m_Seconds;
        const char* m_Moment;
    } steps[] = {{40, 0, 2, "no green"},
                 {40, 15, 0.15f, "green rising"},
                 {40, 15, 3, "green standing"},
                 {10, 5, 0.2f, "falling"}};
    for (const auto& step : steps) {
        m_Hero->m_Mana = step.m_Mana;
        m_Hero->m_GreenMana = step.m_Green;
        Run(step.m_Seconds);
        compare(step.m_Moment);
    }
    // The green band above the blue one hides all of it.
    orb->m_Bands[1]->m_Level = 10;
    orb->m_Bands[0]->m_Level = 60;
    compare("crossed");
}

// An orb's disc shows nothing of the liquid target outside the texels that
// DiscTexels names for its square: a target of any colour elsewhere, the
// other orb's square too, gives the same picture, one of those texels
// changed (the part taken four texels narrower) another.
TEST_F(LowerBarOnGl, TheDiscShowsOnlyTheTexelsNamedForIt) {
    LumSharedRenderTargetBase& target = KryGUIBall::LiquidTarget();
    constexpr s32 kWidth = KryGUIBall::kLiquidSquares * KryGUIBall::kLiquidSquare;
    const auto disc = [&](u32 square, u32 around, f32 narrower) {
        return Draw([&] {
            ASSERT_TRUE(target.BeginRender(kWidth, 256, {0, 0, kWidth, 256}));
            Vek::Graphics::Clear(false, 0.0f, around);
            Vek::Graphics::SetClipRect(nullptr);
            const u32 w = target.GetTextureWidth(), h = target.GetTextureHeight();
            const Vek::ClipRect uv = KryGUIBall::LiquidUv(square, w, h);
            Vek::ClipRect r = KryGUIBall::DiscTexels(uv, w, h);
            r = {r.m_Left + narrower, r.m_Top + narrower, r.m_Right - narrower, r.m_Bottom - narrower};
            // A gradient over the named texels.
            const Vek::BasicVertex quad[4] = {{r.m_Left, r.m_Top, 0, 0xFFFF0000u},
                                              {r.m_Right, r.m_Top, 0, 0xFF00FF00u},
                                              {r.m_Right, r.m_Bottom, 0, 0xFF0000FFu},
                                              {r.m_Left, r.m_Bottom, 0, 0xFFFFFF00u}};
            Vek::Graphics::SetTexture(nullptr);
            Vek::Graphics::AddQuad(quad);
            target.EndRender();
            Vek::Graphics::SetTexture(target.GetTexture());
            // Off the pixel grid as well as on it.
            KryGUIBall::DrawTexturedDisc(400, 500, 80, uv);
            KryGUIBall::DrawTexturedDisc(700.6f, 500.3f, 80, uv);
            Vek::Graphics::FlushBatch();
        });
    };
    const auto differ = [](const std::vector<u32>& a, const std::vector<u32>& b) {
        int n = 0;
        for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
        return n;
    };
    for (u32 square = 0; square < u32(KryGUIBall::kLiquidSquares); ++square) {
        const std::vector<u32> black = disc(square, 0xFF000000u, 0), magenta = disc(square, 0xFFFF00FFu, 0);
        ASSERT_EQ(black.size(), magenta.size());
        EXPECT_GT(Count(black, 320, 420, 480, 580, [](u32 c) { return Red(c) + Green(c) + Blue(c) > 100; }), 4000)
            << "square " << square;
        EXPECT_EQ(differ(black, magenta), 0) << "square " << square;
        EXPECT_GT(differ(disc(square, 0xFF000000u, 4), disc(square, 0xFFFF00FFu, 4)), 50) << "square " << square;
    }
}

// The orbs' liquid is opaque in its target, so a disc is opaque: the plate
// under it is drawn but for a square in the disc's middle. Each orb's
// plate and disc give the picture of the plate drawn whole, on the pixel
// grid and off it, and shade fewer fragments.
TEST_F(LowerBarOnGl, ThePlateUnderTheDiscGivesTheWholePicture) {
    Run(2);
    LumSharedRenderTargetBase& target = KryGUIBall::LiquidTarget();
    const struct {
        KryGUIBall* m_Orb;
        u32 m_Plate;
    } orbs[] = {{m_Bar->HealthBall(), 219}, {m_Bar->ManaBall(), 224}};
    for (const auto& orb : orbs) {
        Vek::Texture* t = orb.m_Orb->m_GuiTexture.Get();
        ASSERT_TRUE(t);
        // The orb's own drawing fills its target.
        Draw([&] { orb.m_Orb->Render(0); });
        ASSERT_TRUE(target.GetTexture());
        const u32 square = orb.m_Orb->m_LiquidSquare;
        for (f32 off : {0.0f, 0.3f, 0.7f}) {
            const auto frame = [&](bool cut, u64& shaded) {
                return Draw(
                    [&] {
                        Vek::Graphics::TranslateTransform(960 + off, 540 + off);
                        if (cut) {
                            KryHud::DrawPlateAndLiquid(t, orb.m_Plate, Vek::Color(0xFFFFFFFFu), target, square);
                            return;
                        }
                        t->DrawSprite(0, 0, orb.m_Plate, 0, 1, 1, 0, Vek::Color(0xFFFFFFFFu));
                        Vek::Graphics::FlushBatch();
                        Vek::Graphics::SetTexture(target.GetTexture());
                        KryGUIBall::DrawTexturedDisc(0, 0, 80, KryGUIBall::LiquidUv(square, target));
                        Vek::Graphics::FlushBatch();
                    },
                    &shaded);
            };
            u64 cutShaded = 0, wholeShaded = 0;
            const std::vector<u32> cut = frame(true, cutShaded), whole = frame(false, wholeShaded);
            ASSERT_EQ(cut.size(), whole.size());
            int wrong = 0;
            for (size_t i = 0; i < cut.size(); ++i) wrong += cut[i] != whole[i];
            EXPECT_EQ(wrong, 0) << orb.m_Plate << " at " << off;
            EXPECT_GT(Count(whole, 960 - 90, 540 - 90, 960 + 90, 540 + 90, [](u32 c) { return c != 0xFF000000u; }),
                      5000);
            ASSERT_GT(wholeShaded, 0u) << "the driver counts the fragments it shades";
            EXPECT_LT(cutShaded + 1500, wholeShaded) << orb.m_Plate << " at " << off;
        }
    }
}

// A sprite of a clear colour changes no pixel in the blend modes where
// LeavesPictureAlone lets it be left out (alpha, additive by alpha,
// subtractive), and does in one that adds its colour whole.
TEST_F(LowerBarOnGl, AClearSpriteIsLeftOutOnlyWhereItChangesNothing) {
    Vek::Texture* t = m_Bar->m_Texture.Get();
    ASSERT_TRUE(t);
    const Vek::Color clear(0x00FFFFFFu);
    const auto frame = [&](u32 mode, bool drawClear, bool* leftOut) {
        return Draw([&] {
            KryHud::BlendAlpha();
            t->BlitSprite(0, 1080, 155, 0, Vek::Color(0xFFFFFFFFu));
            Vek::Graphics::SetBlendMode(mode);
            t->BlitSprite(0, 1080, 155, 0, Vek::Color(0xFFFFFFFFu));
            if (leftOut) *leftOut = KryHud::LeavesPictureAlone(clear);
            if (drawClear) t->DrawSprite(300, 900, 152, 0.3f, 1.5f, 1.5f, 0, clear);
            KryHud::BlendAlpha();
        });
    };
    for (u32 mode : {1u, 2u, 3u, 5u}) {
        bool leftOut = false;
        const std::vector<u32> with = frame(mode, true, &leftOut), without = frame(mode, false, nullptr);
        int differ = 0;
        for (size_t i = 0; i < with.size(); ++i) differ += with[i] != without[i];
        EXPECT_EQ(leftOut, mode != 3) << "mode " << mode;
        if (leftOut)
            EXPECT_EQ(differ, 0) << "mode " << mode;
        else
            EXPECT_GT(differ, 1000) << "mode " << mode;
    }
    EXPECT_FALSE(KryHud::LeavesPictureAlone(Vek::Color(0x01FFFFFFu)));
}

TEST_F(LowerBarOnGl, TheOpenSlotsShowTheCardsAndTheLockedOnesTheCover) {
    m_Game->LoadTables();
    m_Hero->SetCardSlots(4);
    // Slotted cards at card level 1 (a card without a level shows the empty frame).
    for (s32 slot = 0; slot < 3; ++slot) {
        auto* card = dynamic_cast<KryCard*>(m_Hero->CreateCard(u32(slot)));
        ASSERT_TRUE(card);
        card->SetVariantState(2, nullptr);
        m_Hero->SetCardSlot(slot, card, nullptr, 0, true, false);
    }
    m_Hero->m_HitPoints = 50;
    // Long enough for the fourth slot's padlock to open.
    Run(6);
    const std::vector<u32> px = Frame();
    Keep(px, "slots");
    // A card fills its slot with its frame and icon; the fourth open slot is
    // empty and dark, the fifth lies under the cover with its padlock.
    for (int slot = 0; slot < 3; ++slot) EXPECT_GT(Lit(px, slot), 50) << "slot " << slot;
    EXPECT_LT(Lit(px, 3), 20);
    EXPECT_GT(Count(px, 926 - 20, 1009 - 20, 926 + 20, 1009 + 20, [](u32 c) { return Red(c) > 110; }), 20)
        << "the padlock of slot 5";
    // The health potion's picture is red (a usable card stands 25 units
    // higher; a hurt hero can drink it, so it is not dimmed).
    EXPECT_GT(Count(px, 512 - 30, 915, 512 + 30, 975, Reddish), 40);
}

// A bought slot's padlock breaks where the slot's number lay: it shakes
// there while the unlock waits, and once broken it is gone from the bar.
TEST_F(LowerBarOnGl, ABoughtSlotsPadlockBreaksWhereItsNumberLay) {
    Run(2);
    // The hero buys a fourth slot: the character starts the bar's padlock
    // (through the HUD's slot once the HUD's start-up has filled it).
    m_Hero->SetCardSlots(4);
    if (!m_Bar->m_Unlocking) m_Bar->StartPadlock();
    Run(1);
    // The same moment with and without what the bar's effects group holds.
    const std::vector<u32> with = Frame();
    Keep(with, "padlock_breaking");
    std::vector<Vek::RefPtr<Vek::AppObject>> held(m_Bar->m_Gfx.Members().begin(), m_Bar->m_Gfx.Members().end());
    for (const auto& o : held) m_Bar->RemoveObject(o.Get(), VEK_GROUP_MULTIPLE);
    const std::vector<u32> without = Frame();
    for (const auto& o : held) m_Bar->InsertObject(o.Get(), KryGUILowerBar::kGroupGfx, 1);
    // The first extra slot: x = 1920 - 1093, on B - 71.
    const f32 x = 827, y = 1009;
    int differs = 0;
    for (f32 py = y - 28; py < y + 28; py += 2)
        for (f32 px = x - 24; px < x + 24; px += 2)
            differs += !VekTest::ColorNear(At(with, px, py), At(without, px, py), 8);
    EXPECT_GT(differs, 120) << "the padlock over the slot";
    Run(3);
    for (Vek::AppObject* o : m_Bar->m_Gfx.Members())
        EXPECT_FALSE(Vek::VekCast<KryBreakWidget>(o)) << "gone once broken";
    EXPECT_EQ(m_Bar->GetExtraSlotsUnlocked(), 1);
    EXPECT_FALSE(m_Bar->m_Unlocking);
}

// The cover over the locked slots is opaque: the bar and the right piece
// under it are drawn only up to its edge. The bar's picture is the one
// they give drawn whole: a tint of alpha 254 draws them whole and moves
// no pixel by more than 2 (1 a layer where the cover's edge lies over
// the cover). With each number of unlocked slots, and while
// a padlock breaks and the cover bounces back.
TEST_F(LowerBarOnGl, ThePiecesUnderTheCoverGiveTheWholePicture) {
    const auto compare = [&](const char* moment) {
        m_Bar->m_Tint = Vek::Color(0xFFFFFFFFu);
        const std::vector<u32> cut = Frame();
        m_Bar->m_Tint = Vek::Color(0xFEFFFFFFu);
        const std::vector<u32> whole = Frame();
        m_Bar->m_Tint = Vek::Color(0xFFFFFFFFu);
        int wrong = 0;
        for (size_t i = 0; i < cut.size(); ++i) wrong += !VekTest::ColorNear(cut[i], whole[i], 2);
        EXPECT_EQ(wrong, 0) << moment;
    };
    Run(2);
    for (u8 slots : {0, 3, 7}) {
        m_Bar->SetExtraSlotsUnlocked(slots);
        compare(slots == 0 ? "none unlocked" : slots == 3 ? "three unlocked" : "all unlocked");
    }
    m_Bar->SetExtraSlotsUnlocked(2);
    m_Bar->m_Unlocking = true;
    for (f32 progress : {0.3f, 0.6f, 0.9f}) {
        m_Bar->m_UnlockProgress = progress;
        compare("unlocking");
    }
}

// The locks' overlay over the cover is mostly clear and is drawn only over
// its rows that show: the bar is the picture of the overlay drawn whole,
// with slots locked, while a padlock breaks and while the locks fade.
TEST_F(LowerBarOnGl, TheLocksOverlayDrawnWhereItShowsGivesTheWholePicture) {
    Run(2);
    Frame();
    const std::vector<Vek::ClipRect> bands = m_Bar->m_LockBands;
    ASSERT_FALSE(bands.empty());
    f32 rows = 0;
    for (const Vek::ClipRect& b : bands) rows += b.m_Bottom - b.m_Top;
    EXPECT_LT(rows, KryHud::SpriteH(m_Bar->m_Texture.Get(), 157) / 2);
    // Also a third of a pixel off the grid, where filtering reads the rows
    // next to those that show.
    f32 offset = 0;
    const auto frame = [&] {
        return Draw([&] {
            Vek::Graphics::TranslateTransform(0, offset);
            m_Bar->Render(0);
        });
    };
    const auto compare = [&](const char* moment) {
        for (f32 at : {0.0f, 0.7f}) {
            offset = at;
            const std::vector<u32> cut = frame();
            m_Bar->m_LockBands.clear();
            const std::vector<u32> whole = frame();
            m_Bar->m_LockBands = bands;
            int wrong = 0;
            for (size_t i = 0; i < cut.size(); ++i) wrong += cut[i] != whole[i];
            EXPECT_EQ(wrong, 0) << moment << " at " << at;
        }
    };
    for (u8 slots : {0, 3}) {
        m_Bar->SetExtraSlotsUnlocked(slots);
        compare(slots == 0 ? "none unlocked" : "three unlocked");
    }
    m_Bar->m_Unlocking = true;
    m_Bar->m_UnlockProgress = 0.5f;
    compare("unlocking");
    m_Bar->m_Unlocking = false;
    m_Bar->m_LockedCoverAlpha = 0.4f;
    compare("fading");
}

TEST_F(LowerBarOnGl, LowHealthReddensTheEdgesAndAFreezeFrostsTheScreen) {
    const auto edge = [&](const std::vector<u32>& px) { return Count(px, 0, 400, 60, 600, Reddish); };
    Run(1);
    std::vector<u32> px = Draw([&] { m_Bar->DrawScreenVignette(); });
    EXPECT_EQ(edge(px), 0);
    m_Hero->m_HitPoints = 10;
    Run(1);
    px = Draw([&] { m_Bar->DrawScreenVignette(); });
    Keep(px, "low_health");
    EXPECT_GT(edge(px), 500);

    m_Bar->m_FrozenLevel = 1;
    px = Draw([&] { m_Bar->DrawFreezeOverlay(); });
    Keep(px, "frozen");
    // Light frost, white with a blue cast, along the top edge.
    EXPECT_GT(Count(px, 0, 0, 1920, 200, [](u32 c) { return Blue(c) > 120 && Blue(c) >= Red(c) + 10; }), 2000);
}

}  // namespace
