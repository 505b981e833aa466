// The mana orb's shards follow the hero's mana shard by shard: a band holds
// 15 shards per 35 units of its height (at most one per point of mana), a
// gain makes new shards appear and sinks ordinary ones, green mana takes
// the sunk shards' places.

#include "game/hud/kry_mana_ball.h"
#include "tests/game/hud/hud_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace KryTest;

class ManaOrb : public HudGlTest {
protected:
    void SetUp() override {
        HudGlTest::SetUp();
        Settle();
    }
    // Max 100, half full, no green: the band's level reached, the shards risen.
    void Settle() {
        m_Orb = nullptr;
        m_Hero->m_MaxMana = 100;
        m_Hero->m_Mana = 50;
        m_Hero->m_GreenMana = 0;
        m_Orb = new KryGUIManaBall("Mana");
        Steps(200, 0.05f, [&](f32 dt) { m_Orb->Update(dt); });
    }
    void TearDown() override {
        m_Orb = nullptr;
        HudGlTest::TearDown();
    }
    int InState(s32 band, s32 state, s32 kind = -1) const {
        int n = 0;
        for (const KryManaShard* s : m_Orb->m_Bands[size_t(band)]->m_Shards)
            if (s->m_State == state && (kind < 0 || s->m_Kind == kind)) ++n;
        return n;
    }
    Vek::RefPtr<KryGUIManaBall> m_Orb;
};

TEST_F(ManaOrb, HalfFullHoldsThirtyOneShardsAndNoGreen) {
    EXPECT_EQ(m_Orb->m_Bands[0]->CountLiveShards(0), 31u);
    EXPECT_EQ(m_Orb->m_Bands[1]->CountLiveShards(1), 0u);
    EXPECT_NEAR(m_Orb->m_Bands[0]->m_Level, 73.5f, 1.0f);
}

TEST_F(ManaOrb, GreenManaTakesThePlacesOfSunkShards) {
    m_Hero->m_GreenMana = 10;
    m_Orb->Update(0.02f);
    EXPECT_EQ(m_Orb->m_Bands[0]->CountLiveShards(0), 25u);
    EXPECT_EQ(InState(0, KryManaShard::Sink), 6);
    EXPECT_EQ(InState(1, KryManaShard::Appear, 1), 6);
}

TEST_F(ManaOrb, AGainSinksTheSurplusAndSpawnsTheGain) {
    struct Case {
        int gain, appear, sink;
        f32 scale;
    };
    // +30: 50 wanted, 19 more than there are; +1: one shard, spread less.
    for (const Case c : {Case{30, 30, 11, 1.0f}, Case{1, 1, 0, 0.2f}}) {
        Settle();
        m_Hero->m_Mana = u16(50 + c.gain);
        m_Orb->Update(0.02f);
        EXPECT_EQ(InState(0, KryManaShard::Appear), c.appear) << "+" << c.gain;
        EXPECT_EQ(InState(0, KryManaShard::Sink), c.sink) << "+" << c.gain;
        for (const KryManaShard* s : m_Orb->m_Bands[0]->m_Shards)
            if (s->m_State == KryManaShard::Appear) {
                EXPECT_LE(std::fabs(s->m_X), 70.25f * c.scale) << "+" << c.gain;
            }
    }
}

TEST_F(ManaOrb, ALossFadesTheSurplusWithoutSpawning) {
    m_Hero->m_Mana = 20;
    m_Orb->Update(0.02f);
    EXPECT_EQ(InState(0, KryManaShard::Appear), 0);
    // 29.4 units of band: 12 shards.
    EXPECT_EQ(m_Orb->m_Bands[0]->CountLiveShards(0), 12u);
}

}  // namespace
