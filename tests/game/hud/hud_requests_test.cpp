// What the game asks of the HUD in a level, through the slots the HUD's
// start-up fills: the antidote's bottle flies from the hero into the health
// orb, which cures the poison and, with the corrupted ring slotted, sends it
// out as a ring of poison bolts; the first kill of a monster type asks for
// the new-monster notice; a new crosscut screen clears the game notices.

#include "game/app/character/kry_character.h"
#include "game/cards/classes/kry_item_cards.h"
#include "game/cards/kry_card.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/hud/kry_gui_notifications.h"
#include "game/hud/kry_health_ball.h"
#include "game/screens/kry_game_screens.h"
#include "game/spells/kry_missile_obj.h"
#include "tests/game/hud/hud_level_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

class HudRequestsTest : public KryTest::HudLevelTest {
protected:
    HudRequestsTest() { m_Game->LoadTables(); }
    // The card of the id at card level state - 1, in the bar's slot when slot >= 0.
    KryCard* Card(u32 id, u8 state, s32 slot) {
        auto* card = dynamic_cast<KryCard*>(m_Hero->CreateCard(id));
        EXPECT_TRUE(card);
        if (!card) return nullptr;
        card->SetVariantState(2, nullptr);  // a card without a variant takes a common one at level 1
        card->SetVariantState(state, nullptr);
        if (slot >= 0) m_Hero->SetCardSlot(slot, card, nullptr, 0, true, false);
        return card;
    }
    size_t Missiles() {
        size_t n = 0;
        m_Dungeon->ForEachObject([&](KryDungObj* o) { n += dynamic_cast<KryMissileObj*>(o) != nullptr; });
        return n;
    }
};

TEST_F(HudRequestsTest, TheAntidotesBottleFliesFromTheHeroIntoTheOrbWhichCuresThePoison) {
    m_Hero->SetCardSlots(3);
    auto* antidote = dynamic_cast<KryItemCard*>(Card(5, 2, 0));
    ASSERT_TRUE(antidote);
    antidote->m_Charges = 2;
    KryGUIHealthBall* orb = KryGUIHealthBall::Get();
    ASSERT_TRUE(orb);
    Frame();
    ASSERT_EQ(orb->m_FlightClock, 400.0f) << "no flight before the use";
    EXPECT_EQ(orb->m_AntidoteCard.Get(), antidote) << "the character's antidote, in whatever slot";
    m_Hero->SetPoisonTime(6.0f);
    ASSERT_TRUE(antidote->Use(m_Hero.Get()));
    EXPECT_EQ(orb->m_FlightClock, -1.0f) << "the bottle appears over the hero";
    EXPECT_LE(m_Hero->m_PoisonTimer, 0.02f) << "the orb cured the poison";
    // From above the hero's screen point (relative to the orb's centre) into the orb.
    const Vek::Point2D_f32 hero = m_Dungeon->WorldToScreen(m_Player->m_X, m_Player->m_Y);
    const Vek::Point2D_f32 centre = orb->GetOrbCentre();
    EXPECT_FLOAT_EQ(orb->m_FlightStart.m_X, hero.m_X - centre.m_X);
    EXPECT_FLOAT_EQ(orb->m_FlightStart.m_Y, hero.m_Y - 140 - centre.m_Y);
    // It materialises for a second, flies in 2 / 4.5 s and settles in the orb.
    f32 nearest = 1e9f;
    bool reached = false;
    for (int i = 0; i < 200 && !reached; ++i) {
        Frame(0.01f);
        nearest = std::min(nearest, std::hypot(orb->m_FlightPos.m_X, orb->m_FlightPos.m_Y));
        reached = orb->m_FlightClock >= 2.0f;
    }
    EXPECT_TRUE(reached);
    EXPECT_LT(nearest, 0.15f * std::hypot(orb->m_FlightStart.m_X, orb->m_FlightStart.m_Y)) << "into the orb";
}

// The corrupted ring (card 14) sends the cured poison out: 6, 8 or 12 bolts by
// its card level, never more than the whole seconds of poison, and none
// while it is not slotted.
TEST_F(HudRequestsTest, ACureWithTheCorruptedRingSlottedSendsOutARingOfPoisonBolts) {
    struct Case {
        u8 state;
        f32 poison;
        bool slotted;
        size_t bolts;
    };
    m_Hero->SetCardSlots(3);
    KryGUIHealthBall* orb = KryGUIHealthBall::Get();
    ASSERT_TRUE(orb);
    for (const Case& c : {Case{3, 4.5f, true, 4}, Case{2, 20, true, 6}, Case{3, 20, true, 8}, Case{4, 20, true, 12},
                          Case{4, 20, false, 0}}) {
        SCOPED_TRACE(testing::Message() << "card state " << int(c.state) << ", poison " << c.poison);
        m_Hero->ResetCardsAndSlots();
        Card(14, c.state, c.slotted ? 1 : -1);
        m_Hero->SetPoisonTime(c.poison);
        orb->CurePoison();
        EXPECT_EQ(Missiles(), c.bolts);
        EXPECT_LE(m_Hero->m_PoisonTimer, 0.02f);
        m_Dungeon->ForEachObject([&](KryDungObj* o) {
            if (auto* bolt = dynamic_cast<KryMissileObj*>(o)) {
                EXPECT_EQ(bolt->m_Kind, 22) << "poison bolts";
                EXPECT_TRUE(bolt->IsPlayerSide());
            }
        });
        std::vector<KryDungObj*> bolts;
        m_Dungeon->ForEachObject([&](KryDungObj* o) {
            if (dynamic_cast<KryMissileObj*>(o)) bolts.push_back(o);
        });
        for (KryDungObj* b : bolts) m_Dungeon->RemoveObject(b, 0);
    }
}

TEST_F(HudRequestsTest, TheFirstKillOfAMonsterTypeAsksForTheNewMonsterNotice) {
    KryGUINotifications* notices = KryGUINotifications::Get();
    ASSERT_TRUE(notices);
    ASSERT_TRUE(notices->m_PendingGame.empty());
    m_Hero->AddKill(502);
    ASSERT_EQ(notices->m_PendingGame.size(), 1u);
    const KryGUIGameNotificationWidget* notice = notices->m_PendingGame.front().Get();
    EXPECT_EQ(notice->m_Kind, KryGUIGameNotificationWidget::kMonster);
    EXPECT_EQ(notice->m_Subject, m_Game->GetMonsterIcon(502)) << "the monster's icon";
    EXPECT_EQ(notice->m_Portrait, 759u);
    m_Hero->AddKill(502);
    EXPECT_EQ(notices->m_PendingGame.size(), 1u) << "only the first kill";
}

TEST_F(HudRequestsTest, ANewCrosscutScreenClearsTheGameNoticesButNotTheLevelUps) {
    KryGUINotifications* notices = KryGUINotifications::Get();
    ASSERT_TRUE(notices);
    notices->AddGossipNotification(4);
    Frame();
    ASSERT_EQ(notices->m_Game.Size(), 1u) << "one shown";
    notices->AddDeathRageNotification();
    notices->AddLevelUpNotification(3);
    ASSERT_EQ(notices->m_PendingGame.size(), 1u) << "one waiting";
    Vek::RefPtr<KryCrosscutScreen> crosscut(new KryCrosscutScreen("CrossCut"));
    EXPECT_EQ(notices->m_Game.Size(), 0u);
    EXPECT_TRUE(notices->m_PendingGame.empty());
    EXPECT_EQ(notices->m_PendingLevelUps.size() + notices->m_LevelUps.Size(), 1u);
}

}  // namespace
