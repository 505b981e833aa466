// Using cards: the price in mana, charges and gold, the active phase and the
// recharge of each base class; potions and the rings of life and mana.

#include "engine/core/root/random.h"
#include "game/app/kryvane_game.h"
#include "engine/gui/base/tooltip.h"
#include "game/cards/kry_card.h"
#include "tests/game/cards/card_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace KryTest {
namespace {

// A spell whose use makes nothing: it must not be paid for.
class FizzlingSpell : public KrySpellCard {
public:
    bool MakeEffect(KryCharacter*) override { return false; }
};

class CardUseTest : public CardTest {
protected:
    // The card's timers for the seconds, in frames of 0.25 s.
    void Run(KryCard* card, f32 seconds) {
        for (f32 t = 0; t < seconds - 1e-4f; t += 0.25f) card->UpdateCard(0.25f);
    }
    KryMonsterObj* Target() {
        KryMonsterObj* m = Spawn(101, 1100, 400);
        m_Player->m_Target = m;
        return m;
    }
};

TEST_F(CardUseTest, SpellsPayTheirLevelsManaAndRechargeOverTheirCooldown) {
    struct Case {
        u8 m_State;
        u16 m_ManaAfter;
        f32 m_Cooldown;
    };
    // Spell 9: 5, 6, 7 mana; cooldown 8, 7, 6 s; no active phase.
    for (const Case& c : {Case{2, 15, 8}, Case{3, 14, 7}, Case{4, 13, 6}}) {
        SCOPED_TRACE(int(c.m_State));
        m_Hero->m_Mana = 20;
        auto* spell = Found<KrySpellCard>(9, c.m_State, 0);
        ASSERT_TRUE(spell);
        EXPECT_EQ(spell->GetManaCost(nullptr), 20 - c.m_ManaAfter);
        ASSERT_TRUE(spell->Use(m_Hero.Get()));
        EXPECT_EQ(m_Hero->m_Mana, c.m_ManaAfter);
        EXPECT_FALSE(spell->IsActive());
        EXPECT_FLOAT_EQ(spell->GetRechargeFraction(), 1.0f);
        EXPECT_FALSE(spell->Use(m_Hero.Get())) << "while it recharges";
        EXPECT_EQ(m_Hero->m_Mana, c.m_ManaAfter);
        Run(spell, c.m_Cooldown / 2);
        EXPECT_NEAR(spell->GetRechargeFraction(), 0.5f, 1e-4f);
        Run(spell, c.m_Cooldown / 2 + 0.25f);
        EXPECT_FLOAT_EQ(spell->GetRechargeFraction(), 0.0f);
        EXPECT_TRUE(spell->CanUse(m_Hero.Get())) << "ready again";
    }
    // Too little mana, and the mana the artifacts hold is not there to spend.
    auto* spell = Found<KrySpellCard>(9, 2, 0);
    m_Hero->m_Mana = 4;
    EXPECT_FALSE(spell->CanUse(m_Hero.Get()));
    m_Hero->m_Mana = 6;
    m_Hero->m_ReservedMana = 2;
    EXPECT_FALSE(spell->CanUse(m_Hero.Get()));
    m_Hero->m_ReservedMana = 1;
    EXPECT_TRUE(spell->CanUse(m_Hero.Get()));
}

TEST_F(CardUseTest, ASpellWithAnEffectTimeIsActiveThenRecharges) {
    auto* fear = Found<KrySpellCard>(19, 2, 0);
    EXPECT_FALSE(fear->CanUse(m_Hero.Get())) << "it needs a target";
    Target();
    ASSERT_TRUE(fear->Use(m_Hero.Get()));
    EXPECT_EQ(m_Hero->m_Mana, 13);
    EXPECT_TRUE(fear->IsActive());
    EXPECT_EQ(fear->GetActivityState(), 1);
    Run(fear, 3);
    EXPECT_NEAR(fear->GetActiveFraction(), 0.5f, 1e-4f);
    EXPECT_NEAR(fear->GetRechargeFraction(), 0.5f, 1e-4f);
    Run(fear, 3.25f);
    EXPECT_FALSE(fear->IsActive());
    EXPECT_NEAR(fear->GetRechargeFraction(), 1.0f, 0.25f / 8) << "the recharge has begun";
    EXPECT_EQ(fear->GetActivityState(), 2);
    Run(fear, 8.25f);
    EXPECT_EQ(fear->GetActivityState(), 0);
    // Leaving its slot ends an active spell at once and starts its recharge.
    ASSERT_TRUE(fear->Use(m_Hero.Get()));
    m_Hero->SetCardSlot(0, nullptr, nullptr, 1.0f, false, true);
    EXPECT_FALSE(fear->IsActive());
    EXPECT_FLOAT_EQ(fear->GetRechargeFraction(), 1.0f);
}

TEST_F(CardUseTest, WhileTheManaPotionIsActiveSpellsAreFree) {
    auto* potion = Found<KryPotionCard>(1, 2, 1);
    auto* spell = Found<KrySpellCard>(9, 2, 0);
    potion->m_Charges = 2;
    m_Hero->m_Mana = 10;
    ASSERT_TRUE(potion->Use(m_Hero.Get()));
    EXPECT_EQ(m_Hero->m_Mana, 13) << "3 mana drunk";
    EXPECT_EQ(potion->m_Charges, 1);
    EXPECT_TRUE(potion->IsActive()) << "for its 5 seconds";
    m_Hero->m_Mana = 0;
    // Mana recovery (kind 30) would refund a cast: a free cast tells no parameter.
    spell->GetCurrentVariant()->InsertObject(new KryCardMagicParam("Param", 30), VEK_GROUP_DEFAULT, 1);
    EXPECT_EQ(spell->GetManaCost(nullptr), 0);
    ASSERT_TRUE(spell->Use(m_Hero.Get()));
    EXPECT_EQ(m_Hero->m_Mana, 0);
    Run(potion, 5.25f);
    EXPECT_FALSE(potion->IsActive());
    EXPECT_EQ(spell->GetManaCost(nullptr), 5);
}

TEST_F(CardUseTest, ItemsPayACharge) {
    auto* item = Found<KryItemCard>(20, 2, 0);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->m_Charges, 1) << "after the reset";
    ASSERT_TRUE(item->Use(m_Hero.Get()));
    EXPECT_EQ(item->m_Charges, 0);
    EXPECT_FLOAT_EQ(item->GetRechargeFraction(), 1.0f);
    Run(item, 20.25f);
    EXPECT_FALSE(item->CanUse(m_Hero.Get())) << "no charge left";
    item->SetCharges(1);
    EXPECT_TRUE(item->CanUse(m_Hero.Get()));
    // Outside a level only the town's cards are used.
    KryDungeonBase::SetCurrent(nullptr);
    EXPECT_FALSE(item->CanUse(m_Hero.Get()));
    KryDungeonBase::SetCurrent(m_Level.Get());
    // An item that keeps its phase when it leaves its slot.
    ASSERT_TRUE(item->Use(m_Hero.Get()));
    m_Hero->SetCardSlot(0, nullptr, nullptr, 1.0f, false, true);
    EXPECT_FLOAT_EQ(item->GetRechargeFraction(), 1.0f);
}

TEST_F(CardUseTest, ChargesTheirMaximumAndTheirGold) {
    struct Case {
        const char* m_Name;
        u8 m_State;
        std::initializer_list<s32> m_Kinds;
        u8 m_Max;
        u32 m_Cost, m_Next;
    };
    // Card 20: 25, 40, 60 gold a charge; kind 21 adds L + 1 charges, kind
    // 22 takes 0.1 (L + 1) off the price.
    const Case cases[] = {
        {"level 1", 2, {}, 4, 25, 40},
        {"level 2", 3, {}, 8, 40, 60},
        {"level 3", 4, {}, 12, 60, 60},
        {"level 1, one more charge", 2, {21}, 5, 25, 40},
        {"level 3, three more", 4, {21}, 15, 60, 60},
        {"level 1, a tenth off", 2, {22}, 4, 22, 36},
        {"level 2, a fifth off", 3, {22}, 8, 32, 48},
    };
    auto* item = Card<KryItemCard>(20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Name);
        item->Reset();
        item->InsertObject(Variant(1, c.m_State, c.m_Kinds));
        EXPECT_EQ(item->GetMaxCharges(nullptr), c.m_Max);
        EXPECT_EQ(item->GetChargeCost(nullptr), c.m_Cost);
        EXPECT_EQ(item->GetNextLevelChargeCost(nullptr), c.m_Next);
    }
    // A lower level cuts the charges down to its maximum.
    item->Reset();
    KryCardVariant* v = Variant(0, 4, {});
    item->InsertObject(v);
    item->SetCharges(12);
    item->SetVariantState(2, nullptr);
    EXPECT_EQ(item->m_Charges, 4);
    // Charges given back are paid for at the present price, but not in mode 2.
    m_Hero->m_Gold = 100;
    item->SetCharges(3);
    EXPECT_TRUE(item->RefundCharges());
    EXPECT_EQ(m_Hero->m_Gold, 175u);
    EXPECT_EQ(item->m_Charges, 0);
    m_Hero->m_Difficulty = 2;
    item->SetCharges(3);
    EXPECT_TRUE(item->RefundCharges());
    EXPECT_EQ(m_Hero->m_Gold, 175u);
    EXPECT_EQ(item->m_Charges, 0);
    EXPECT_EQ(item->m_DropChance, 127) << "0.5 of 255, truncated";
}

TEST_F(CardUseTest, ManaCostsWithTheirParametersNeverFallBelowOne) {
    auto* spell = Card<KrySpellCard>(9);
    struct Case {
        const char* m_Name;
        u8 m_State;
        std::initializer_list<s32> m_Kinds;
        u8 m_Cost, m_Level, m_Next;
    };
    // Kind 23 takes L + 1 off; the next level's cost is 6 (from level 1) or
    // 7 (from levels 2 and 3).
    const Case cases[] = {
        {"level 1", 2, {}, 5, 5, 6},
        {"level 2, less 2", 3, {23}, 4, 6, 5},
        {"level 3, less 9", 4, {23, 23, 23}, 1, 7, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Name);
        spell->Reset();
        spell->InsertObject(Variant(1, c.m_State, c.m_Kinds));
        EXPECT_EQ(spell->GetManaCost(nullptr), c.m_Cost);
        EXPECT_EQ(spell->GetLevelManaCost(nullptr), c.m_Level) << "the level's own mana";
        EXPECT_EQ(spell->GetNextLevelManaCost(nullptr), c.m_Next);
    }
}

TEST_F(CardUseTest, AUseThatMakesNothingCostsNothing) {
    Vek::RefPtr<FizzlingSpell> spell(new FizzlingSpell());
    m_Hero->InsertObject(spell.Get(), KryCharacter::kGroupCards, 1);
    spell->SetCardId(9);
    spell->LoadMatrixData(m_Game->m_CardsTable.Get(), m_Game->m_CardsTable->GetRow("9"));
    spell->CreateCommonVariant(2);
    EXPECT_TRUE(spell->CanUse(m_Hero.Get()));
    EXPECT_FALSE(spell->Use(m_Hero.Get()));
    EXPECT_EQ(m_Hero->m_Mana, 20);
    EXPECT_FLOAT_EQ(spell->GetRechargeFraction(), 0.0f);
    m_Hero->RemoveObject(spell.Get());
}

TEST_F(CardUseTest, EveryParameterHearsOfAUseAndTheUseStands) {
    // The portal haggle answers false; the health vials after it still come.
    auto* spell = Card<KrySpellCard>(9);
    spell->Reset();
    KryCardVariant* v = Variant(2, 3, {});
    v->InsertObject(new KryCardParamPortalHaggle("haggle"), VEK_GROUP_DEFAULT, 1);
    v->InsertObject(new KryCardMagicParam("Param", 29), VEK_GROUP_DEFAULT, 1);
    spell->InsertObject(v);
    m_Hero->m_HitPoints = 5;
    EXPECT_TRUE(spell->Use(m_Hero.Get()));
    EXPECT_EQ(m_Hero->m_HitPoints, 7) << "two vials at level 2";
}

TEST_F(CardUseTest, CardUseListenersHearEveryUseUntilTheyGo) {
    struct Listener : Vek::Object {
        bool OnEvent(Vek::Event& e) override {
            if (e.Is(kKryCardUsedEvent)) m_Heard.push_back(e.m_Sender);
            return true;
        }
        std::vector<Vek::Object*> m_Heard;
    };
    Vek::RefPtr<Listener> listener(new Listener());
    KryUsableCard::AddCardUsedListener(listener.Get());
    auto* item = Found<KryItemCard>(20, 2, 0);
    ASSERT_TRUE(item->Use(m_Hero.Get()));
    ASSERT_EQ(listener->m_Heard.size(), 1u);
    EXPECT_EQ(listener->m_Heard[0], item);
    listener = nullptr;
    item->SetCharges(1);
    item->m_RechargeFraction = 0;
    EXPECT_TRUE(item->Use(m_Hero.Get())) << "a listener that went is dropped";
}

TEST_F(CardUseTest, PotionsRestoreTheirAmountsTimesTheirStrength) {
    m_Hero->m_MaxHitPoints = 100;
    m_Hero->m_MaxMana = 100;
    struct Case {
        const char* m_Name;
        u32 m_Id;
        u8 m_State;
        f32 m_Bonus;
        u16 m_Health, m_Mana;
    };
    const Case cases[] = {
        {"health, level 1", 0, 2, 0, 40, 50},
        {"health, level 3", 0, 4, 0, 60, 50},
        {"health with a quarter more", 0, 2, 0.25f, 47, 50},
        {"mana, level 2", 1, 3, 0, 10, 55},
        {"rejuvenation, half again, mana up to its maximum", 10, 2, 0.5f, 70, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Name);
        m_Hero->m_HitPoints = 10;
        m_Hero->m_Mana = 50;
        m_Game->m_PassiveBonus.Clear();
        m_Game->m_PassiveBonus.SetFloat(KryPassiveBonusRecord::kPotionBonus, c.m_Bonus);
        auto* potion = Found<KryPotionCard>(c.m_Id, c.m_State, 0);
        ASSERT_TRUE(potion->Use(m_Hero.Get()));
        EXPECT_EQ(m_Hero->m_HitPoints, c.m_Health);
        EXPECT_EQ(m_Hero->m_Mana, c.m_Mana);
        EXPECT_EQ(potion->m_Charges, 0);
    }
}

TEST_F(CardUseTest, APotionTheHeroDoesNotNeedIsRefusedWithItsReason) {
    VekTest::LogCapture log;
    SetTexts({{"crd_cannot_drink_potion_hp", "Your health is full."},
              {"crd_cannot_drink_potion_mana", "Your mana is full."}});
    auto* health = Found<KryPotionCard>(0, 2, 0);
    auto* rejuvenation = Found<KryPotionCard>(10, 2, 1);
    Vek::ToolTip tooltip;
    // Full health: the health potion is refused; rejuvenation at full mana but low health is drunk.
    EXPECT_FALSE(health->Use(m_Hero.Get()));
    EXPECT_TRUE(health->IsUseRefused(&tooltip, m_Hero.Get(), Vek::Color(0xFFFF0000u)));
    m_Hero->m_HitPoints = 5;
    EXPECT_FALSE(rejuvenation->IsUseRefused(&tooltip, m_Hero.Get(), Vek::Color(0xFFFF0000u)));
    EXPECT_TRUE(rejuvenation->Use(m_Hero.Get()));
    EXPECT_EQ(m_Hero->m_HitPoints, 10);
    // Both full: refused, naming the mana.
    rejuvenation->SetCharges(1);
    rejuvenation->m_RechargeFraction = 0;
    EXPECT_FALSE(rejuvenation->Use(m_Hero.Get()));
    EXPECT_TRUE(rejuvenation->IsUseRefused(&tooltip, m_Hero.Get(), Vek::Color(0xFFFF0000u)));
    ASSERT_EQ(tooltip.m_Lines.size(), 2u);
    EXPECT_EQ(static_cast<Vek::ToolTipText*>(tooltip.m_Lines[0])->m_Text, "Your health is full.");
    EXPECT_EQ(static_cast<Vek::ToolTipText*>(tooltip.m_Lines[1])->m_Text, "Your mana is full.");
}

TEST_F(CardUseTest, TheDivinePotionsShieldLastsItsEffectTime) {
    auto* potion = Found<KryPotionCard>(7, 3, 0);
    ASSERT_TRUE(potion->Use(m_Hero.Get()));
    EXPECT_FLOAT_EQ(m_Hero->m_DivineShieldTime, 10.0f);
    EXPECT_TRUE(potion->IsActive());
    Run(potion, 4);
    EXPECT_TRUE(potion->IsActive());
    // Ended early (the card left the bar at a boss, say), the shield lasts a moment longer.
    potion->Deactivate();
    EXPECT_FLOAT_EQ(m_Hero->m_DivineShieldTime, 0.25f);
}

TEST_F(CardUseTest, TheRingsGiveAPointAtTheirIntervals) {
    auto* life = Found<KryEOTArtifactCard>(6, 2, 0);
    m_Hero->m_HitPoints = 5;
    life->UpdateCard(5.0f);
    EXPECT_EQ(m_Hero->m_HitPoints, 7) << "two intervals of 2 s";
    EXPECT_FLOAT_EQ(life->m_TickTimer, 1.0f);
    // At full health the timer rests; unslotted it is lost.
    m_Hero->m_HitPoints = 10;
    life->UpdateCard(1.5f);
    EXPECT_FLOAT_EQ(life->m_TickTimer, 0.0f);
    // A ring of mana whose row gives an interval of 0 gives nothing and never spins.
    auto* mana = Found<KryEOTArtifactCard>(8, 2, 1);
    m_Hero->m_Mana = 10;
    mana->UpdateCard(1.0f);
    EXPECT_EQ(m_Hero->m_Mana, 10);
    mana->SetVariantState(3, nullptr);
    mana->UpdateCard(4.5f);
    EXPECT_EQ(m_Hero->m_Mana, 12) << "level 2: every 2 s";
    // In the hardest mode the rings work only while the hero has a target.
    m_Hero->m_Difficulty = 2;
    m_Hero->m_HitPoints = 5;
    EXPECT_TRUE(life->IsDisabled());
    life->UpdateCard(5.0f);
    EXPECT_EQ(m_Hero->m_HitPoints, 5);
    Target();
    EXPECT_FALSE(life->IsDisabled());
    life->UpdateCard(2.5f);
    EXPECT_EQ(m_Hero->m_HitPoints, 6);
}

TEST_F(CardUseTest, PotionParametersCountTheLargestWhateverTheOrder) {
    auto* a = Card<KryArtifactCard>(24);
    auto* b = Card<KryArtifactCard>(30);
    a->Reset();
    b->Reset();
    a->InsertObject(Variant(1, 2, {1}));
    b->InsertObject(Variant(1, 4, {1}));
    m_Hero->SetCardSlot(0, a, nullptr, 1, true, true);
    m_Hero->SetCardSlot(1, b, nullptr, 1, true, true);
    for (bool forward : {true, false}) {
        m_Game->m_PassiveBonus.Clear();
        // A card that adds to the potions' word (the skeleton belt does).
        m_Game->m_PassiveBonus.AddFloat(KryPassiveBonusRecord::kPotionBonus, 0.05f);
        (forward ? a : b)->NotifyParams(0.02f);
        (forward ? b : a)->NotifyParams(0.02f);
        EXPECT_NEAR(KryPotionBonus(), 0.35f, 1e-6f) << forward;
    }
}

}  // namespace
}  // namespace KryTest
