// The golden shower's coins on the HUD layer: handed over through the game
// root's slot, they follow their bent curve for a second, are drawn with
// the coin of the dungeon sheet and go back to their pool when they arrive.

#include "game/app/kry_game_hooks.h"
#include "game/hud/kry_gui_coins.h"
#include "game/hud/kry_gui_layer.h"
#include "game/hud/kry_hud_common.h"
#include "game/spells/kry_golden_shower.h"
#include "tests/game/hud/hud_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace KryTest;

bool Golden(u32 c) { return Red(c) > 150 && Green(c) > 90 && Blue(c) < Green(c) && Red(c) > Blue(c) + 60; }

class GoldenCoins : public HudGlTest {
protected:
    void SetUp() override {
        HudGlTest::SetUp();
        m_SavedHooks = KryGetGameHooks();
        KryInstallHudCoins();
    }
    void TearDown() override {
        m_Layer = nullptr;
        KryGetGameHooks() = m_SavedHooks;
        HudGlTest::TearDown();
    }
    KryGoldenShowerParticle* Coin(f32 x, f32 y, f32 tx, f32 ty) {
        KryGoldenShowerParticle* coin = KryGoldenShowerParticle::Alloc();
        coin->Init();
        coin->m_Scale = 1.0f;
        coin->m_Texture = KryHud::LoadTexture("textures\\dungeon.tex");
        coin->m_Sprite = KryGoldenShowerObj::kCoinSprite;
        coin->m_StartX = x, coin->m_StartY = y;
        coin->m_TargetX = tx, coin->m_TargetY = ty;
        coin->m_ValueA = coin->m_ValueB = 40;
        return coin;
    }
    KryGameHooks m_SavedHooks;
    Vek::RefPtr<KryGUILayer> m_Layer;
};

TEST_F(GoldenCoins, ACoinFollowsItsCurveIsDrawnAndGoesAfterASecond) {
    const KryGameHooks& hooks = KryGetGameHooks();
    ASSERT_TRUE(hooks.m_AddFlyingCoin);
    // Without the layer the shower keeps the coin (and frees it).
    KryGoldenShowerParticle* early = Coin(0, 0, 0, 0);
    EXPECT_FALSE(hooks.m_AddFlyingCoin(early));
    KryGoldenShowerParticle::Free(early);

    m_Layer = new KryGUILayer("KryGUI");
    ASSERT_TRUE(hooks.m_AddFlyingCoin(Coin(400, 600, 550, 450)));
    ASSERT_EQ(m_Layer->m_Coins.Count(), 1u);
    // Halfway the ease is 0.5: a quarter of the start, half of the bent end,
    // a quarter of the end.
    m_Layer->m_Coins.Update(0.5f);
    KryGoldenShowerParticle* c = m_Layer->m_Coins.Coins()[0];
    EXPECT_FLOAT_EQ(c->m_State[0], 0.25f * 400 + 0.5f * 590 + 0.25f * 550);
    EXPECT_FLOAT_EQ(c->m_State[1], 0.25f * 600 + 0.5f * 490 + 0.25f * 450);
    const f32 x = c->m_State[0], y = c->m_State[1];
    std::vector<u32> px = Draw([&] { m_Layer->m_Coins.Render(); });
    Keep(px, "golden_coin");
    EXPECT_GT(Count(px, x - 16, y - 16, x + 16, y + 16, Golden), 20);
    EXPECT_EQ(Count(px, 300, 300, 480, 500, Golden), 0);
    // Still there a little before its second is over, gone at its end.
    m_Layer->m_Coins.Update(0.49f);
    EXPECT_EQ(m_Layer->m_Coins.Count(), 1u);
    m_Layer->m_Coins.Update(0.02f);
    EXPECT_EQ(m_Layer->m_Coins.Count(), 0u);
    // A coin still flying when the layer goes goes with it.
    hooks.m_AddFlyingCoin(Coin(400, 600, 550, 450));
    m_Layer = nullptr;
}

TEST_F(GoldenCoins, APickUpLightsTheGoldCounter) {
    m_Layer = new KryGUILayer("KryGUI");
    const KryGameHooks& hooks = KryGetGameHooks();
    ASSERT_TRUE(hooks.m_SetGoldHighlight && hooks.m_PulseGoldCounter);
    hooks.m_SetGoldHighlight(2.0f);
    EXPECT_FLOAT_EQ(m_Layer->m_Counters.m_ShowTimer[0], 2.0f);
    hooks.m_PulseGoldCounter(1.0f);
    EXPECT_FLOAT_EQ(m_Layer->m_Counters.m_ShowTimer[0], 2.0f);
}

}  // namespace
