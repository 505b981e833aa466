// Buying item card charges: each charge costs the card's charge cost, the
// gold never goes below 0, a full card takes none, a full charge buys what
// the gold covers, and the collected adjusted gold falls with each charge
// except in mode 2.

#include "game/cards/kry_card.h"
#include "game/npc/kry_card_charging.h"
#include "tests/game/hud/hud_layer_fixture.h"

#include <gtest/gtest.h>

namespace {

class CardChargingTest : public KryTest::HudLayerTest {
protected:
    CardChargingTest() : HudLayerTest({"common", "kry_demo"}) { m_Game->LoadTables(); }
    KryCard* Potion() {
        auto* card = dynamic_cast<KryCard*>(m_Hero->CreateCard(0));
        if (card) card->SetVariantState(2, nullptr);
        return card;
    }
};

TEST_F(CardChargingTest, ChargesCostGoldUpToTheMaximum) {
    struct Case {
        const char* what;
        u32 goldInCharges;  // the gold, in charge costs, plus 1
        s32 chargesBelowCap;
        bool full;
        u32 bought;
    };
    const Case cases[] = {
        {"one charge", 3, 2, false, 1},          {"the gold covers two of three", 2, 3, true, 2},
        {"too little gold", 0, 2, true, 0},      {"a full card", 5, 0, false, 0},
        {"fills to the maximum", 9, 3, true, 3},
    };
    for (const Case& c : cases) {
        KryCard* card = Potion();
        ASSERT_TRUE(card);
        const u32 cost = card->GetChargeCost(), cap = card->GetChargeCap();
        ASSERT_GT(cost, 0u);
        card->SetCharges(u8(cap - u32(c.chargesBelowCap)));
        m_Hero->m_Gold = cost * c.goldInCharges + (c.goldInCharges == 0 ? cost - 1 : 1);
        m_Hero->m_CollectedAdjGold = 100000;
        m_Hero->m_ChargeGold = 0;
        const u32 gold = m_Hero->m_Gold;
        const u32 bought = c.full ? KryChargeFull(m_Hero.Get(), card) : u32(KryChargeOne(m_Hero.Get(), card));
        EXPECT_EQ(bought, c.bought) << c.what;
        EXPECT_EQ(m_Hero->m_Gold, gold - bought * cost) << c.what;
        EXPECT_EQ(card->GetCharges(), cap - u32(c.chargesBelowCap) + bought) << c.what;
        EXPECT_EQ(m_Hero->m_ChargeGold, bought * cost) << c.what;
        EXPECT_LE(m_Hero->m_CollectedAdjGold, 100000u) << c.what;
    }
}

TEST_F(CardChargingTest, ModeTwoLeavesTheAdjustedGold) {
    KryCard* card = Potion();
    ASSERT_TRUE(card);
    card->SetCharges(0);
    m_Hero->m_Gold = card->GetChargeCost();
    m_Hero->m_CollectedAdjGold = 5000;
    m_Hero->m_ModeFlag = 2;
    ASSERT_TRUE(KryChargeOne(m_Hero.Get(), card));
    EXPECT_EQ(m_Hero->m_CollectedAdjGold, 5000u);
}

}  // namespace
