// The hero's gold spills at his death: with the HUD installed, a hero with
// more than 5 gold who dies sends 60 coins flying from his screen point with
// the golden-shower coins, they are all gone a little after their second,
// and the death screen waits for them; with 5 gold or less none fly and the
// screen shows at once.

#include "game/creatures/player/kry_player_hooks.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/hud/kry_death_screen.h"
#include "game/spells/kry_golden_shower.h"
#include "tests/game/hud/hud_level_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class GoldSpillTest : public KryTest::HudLevelTest {
protected:
    ~GoldSpillTest() override {
        m_Hud->m_Coins.Clear();
        if (KryGuiDeathScreen* screen = KryGuiDeathScreen::Get()) m_Hud->RemoveObject(screen);
    }
};

TEST_F(GoldSpillTest, TheStartUpFillsTheSpill) { EXPECT_NE(KryGetPlayerHooks().m_StartGoldSpill, nullptr); }

TEST_F(GoldSpillTest, ADeathWithGoldSpillsSixtyCoinsThatFlyAndGo) {
    m_Hero->m_Gold = 500;
    m_Hero->m_HitPoints = 0;
    const Vek::Point2D_f32 at = m_Dungeon->WorldToScreen(m_Player->m_X, m_Player->m_Y);
    ASSERT_TRUE(m_Player->Die(m_Dungeon.Get(), "dung_killer_test"));
    ASSERT_TRUE(m_Hud->m_SpillActive);
    EXPECT_EQ(m_Hud->m_SpillCoins, 60);
    ASSERT_NE(KryGuiDeathScreen::Get(), nullptr);
    EXPECT_LT(KryGuiDeathScreen::Get()->m_Timer, 0.0f) << "the screen waits for the coins";

    size_t most = 0;
    bool moved = false;
    for (int frame = 0; frame < 20; ++frame) {
        Frame(0.05f);
        most = std::max(most, m_Hud->m_Coins.Count());
        for (const KryGoldenShowerParticle* c : m_Hud->m_Coins.Coins()) {
            EXPECT_EQ(c->m_Texture.Get(), m_Dungeon->m_DungeonTexture.Get()) << "the coins' art";
            // From the hero's point, spread by the start pair.
            EXPECT_GE(c->m_StartX, at.m_X);
            EXPECT_LE(c->m_StartX, at.m_X + 20);
            EXPECT_LE(c->m_StartY, at.m_Y + 15);
            if (c->m_State[0] != c->m_StartX || c->m_State[1] != c->m_StartY) moved = true;
        }
    }
    EXPECT_FALSE(m_Hud->m_SpillActive) << "every coin is out within a second";
    EXPECT_EQ(m_Hud->m_SpillCoins, 0);
    EXPECT_GT(most, 10u);
    EXPECT_TRUE(moved);
    for (int frame = 0; frame < 20 && m_Hud->m_Coins.Count() > 0; ++frame) Frame(0.05f);
    EXPECT_EQ(m_Hud->m_Coins.Count(), 0u) << "gone within two seconds of the death";
}

TEST_F(GoldSpillTest, FiveGoldOrLessSpillsNothing) {
    m_Hero->m_Gold = 5;
    m_Hero->m_HitPoints = 0;
    ASSERT_TRUE(m_Player->Die(m_Dungeon.Get(), "dung_killer_test"));
    EXPECT_FALSE(m_Hud->m_SpillActive);
    ASSERT_NE(KryGuiDeathScreen::Get(), nullptr);
    EXPECT_EQ(KryGuiDeathScreen::Get()->m_Timer, 0.0f) << "shown at once";
    Frame(0.05f);
    EXPECT_EQ(m_Hud->m_Coins.Count(), 0u);
}

}  // namespace
