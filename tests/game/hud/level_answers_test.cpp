// What the running level asks of the HUD's game: the hero's cards a boss
// locks and the open slots' state, the cards a save deactivates and the item
// cards a thief picks from, the jump card's landing, the stun layer, and
// what the game root, the open game and the launcher's windows answer.

#include "engine/platform/media/subtitles.h"
#include "game/app/character/kry_character.h"
#include "game/app/levels/kry_flexi_game.h"
#include "game/cards/classes/kry_move_cards.h"
#include "game/cards/kry_card.h"
#include "game/cards/kry_card_variant.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/dungeon/kry_dungeon_game.h"
#include "game/objects/kry_stun_objs.h"
#include "launcher/menu/lum_feedback_window.h"
#include "tests/game/hud/hud_level_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Drives the running level's answers from outside: most tests put the hero, the game root or the
// stun layer into a known state and then read it back through KryDungeonGame. Cards come from the
// hero and are found again by id or by slot, so the tables must be loaded before a test creates
// one. The last test leaves the level out and watches the HUD's subtitles while a boss object is
// destroyed.
class LevelAnswersTest : public KryTest::HudLevelTest {
protected:
    LevelAnswersTest() { m_Game->LoadTables(); }
    // A value-returning helper cannot use ASSERT, so an id without a card is reported as a failure
    // and null still goes back to the caller.
    KryCard* Card(u32 id) {
        auto* card = dynamic_cast<KryCard*>(m_Hero->CreateCard(id));
        EXPECT_TRUE(card) << id;
        return card;
    }
    // The cards of the ids that the cards table holds.
    std::vector<KryCard*> Cards(u32 count) {
        std::vector<KryCard*> out;
        // Ids without a card are skipped, so the result can be shorter than count, but it stays in
        // ascending id order, which the listing test relies on.
        for (u32 id = 0; id < count; ++id)
            if (auto* card = dynamic_cast<KryCard*>(m_Hero->CreateCard(id))) out.push_back(card);
        return out;
    }
    KryDungeonGame& Level() { return KryDungeonGame::Get(); }
};

// Two of the three slots are filled here. With card 0 locked the answer stays true because of card
// 1; with both locked it must turn false although card 2, in no slot, is still unlocked.
TEST_F(LevelAnswersTest, LockedCardsAndTheOpenSlots) {
    m_Hero->SetCardSlots(3);
    KryCard* a = Card(0);
    KryCard* b = Card(1);
    KryCard* outside = Card(2);
    m_Hero->SetCardSlot(0, a, nullptr, 0, true, false);
    m_Hero->SetCardSlot(1, b, nullptr, 0, true, false);
    EXPECT_TRUE(Level().AnyOpenSlotHoldsUnlockedCard());
    Level().LockCard(0);
    EXPECT_TRUE(a->IsBossBlocked());
    EXPECT_FALSE(b->IsBossBlocked());
    EXPECT_TRUE(Level().AnyOpenSlotHoldsUnlockedCard());
    Level().LockCard(1);
    // An unlocked card outside the slots does not count.
    EXPECT_FALSE(outside->IsBossBlocked());
    EXPECT_FALSE(Level().AnyOpenSlotHoldsUnlockedCard());
    // Nothing is expected of these calls except that they return: an id without a card must be
    // harmless.
    Level().LockCard(200);  // no such card
    Level().LockCard(1000);
}

TEST_F(LevelAnswersTest, ActiveCardsEndAndItemCardsAreListedInIdOrder) {
    const std::vector<KryCard*> cards = Cards(16);
    std::vector<u32> usable, items;
    for (KryCard* c : cards)
        if (auto* u = Vek::VekCast<KryUsableCard>(c)) {
            u->StartActive();
            usable.push_back(c->GetCardId());
            // Item cards are gathered inside the usable branch, in id order, so the size and index
            // comparisons below also require that the level lists no others.
            if (Vek::VekCast<KryItemCard>(c)) items.push_back(c->GetCardId());
        }
    ASSERT_FALSE(usable.empty());
    // The second item card is the one changed below; its values must turn up in entry 1, not in
    // the first entry.
    ASSERT_GE(items.size(), 2u);
    Level().DeactivateActiveCards();
    for (u32 id : usable) EXPECT_FALSE(m_Hero->GetCardById(id)->IsActive()) << id;

    auto* item = Vek::VekCast<KryItemCard>(m_Hero->GetCardById(items[1])->GetCardObject());
    // The state is set twice, and the listing must report the later one, 3.
    item->SetVariantState(2, nullptr);
    item->SetVariantState(3, nullptr);
    item->SetCharges(5);
    std::vector<KryItemCardInfo> listed;
    Level().GetItemCards(listed);
    ASSERT_EQ(listed.size(), items.size());
    for (size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(listed[i].m_Card, m_Hero->GetCardById(items[i])->GetCardObject());
    const KryItemCardInfo& info = listed[1];
    EXPECT_EQ(info.m_Charges, 5);
    EXPECT_EQ(info.m_RequiredLevel, item->GetReq());
    // This has to hold before going on, as the rarity check below dereferences the current
    // variant.
    ASSERT_TRUE(info.m_HasVariant);
    EXPECT_EQ(info.m_State, 3);
    EXPECT_EQ(info.m_Rarity, item->GetCurrentVariant()->GetRarity());
}

// The jump card must exist and also lie in a slot before the level gives a landing. The expected
// point and flag are read from the card itself, so the test checks that they are passed on, not
// how they are computed.
TEST_F(LevelAnswersTest, TheSlottedJumpCardGivesItsLanding) {
    Vek::Point2D_f32 p;
    bool lands = true;
    EXPECT_FALSE(Level().GetJumpLanding(m_Dungeon.Get(), m_Player.Get(), p, lands)) << "no jump card";
    KryCard* jump = Card(22);
    ASSERT_TRUE(Vek::VekCast<KryJumpCard>(jump));
    EXPECT_FALSE(Level().GetJumpLanding(m_Dungeon.Get(), m_Player.Get(), p, lands)) << "not slotted";
    m_Hero->SetCardSlots(3);
    m_Hero->SetCardSlot(0, jump, nullptr, 0, true, false);
    ASSERT_TRUE(Level().GetJumpLanding(m_Dungeon.Get(), m_Player.Get(), p, lands));
    auto* card = Vek::VekCast<KryJumpCard>(jump);
    EXPECT_EQ(p.m_X, card->GetLandingPoint().m_X);
    EXPECT_EQ(p.m_Y, card->GetLandingPoint().m_Y);
    EXPECT_EQ(lands, card->IsPossible());
    m_Hero->SetCardSlot(0, nullptr, nullptr, 0, true, false);
}

TEST_F(LevelAnswersTest, TheStunLayerSlowsStopsAndGoes) {
    f32 value = -1;
    // Without a layer the query answers false, and stopping or removing must do no harm.
    EXPECT_FALSE(Level().GetStunValue(value));
    Level().StopStunStars();
    Level().RemoveStunLayer();
    KryStunLayer::Show(3);
    KryStunLayer* layer = KryStunLayer::Get();
    ASSERT_TRUE(layer);
    // Presence and elapsed time get different values, so reading back 0.5 shows which of the two
    // the level reports.
    layer->m_Presence = 0.5f;
    layer->m_Elapsed = 1.0f;
    ASSERT_TRUE(Level().GetStunValue(value));
    EXPECT_EQ(value, 0.5f);
    Level().StopStunStars();
    for (const KryStunLayer::Star& s : layer->m_Stars) EXPECT_GE(s.m_Capture, 0.0f);
    // The layer pointer is not used after this call; the checks ask Get() and the level afresh.
    Level().RemoveStunLayer();
    EXPECT_EQ(KryStunLayer::Get(), nullptr);
    EXPECT_FALSE(Level().GetStunValue(value));
}

TEST_F(LevelAnswersTest, TheRootTheOpenGameAndTheFeedbackWindow) {
    Vek::RefPtr<KryFlexiGame> game(new KryFlexiGame("0_maze"));
    m_Hero->InsertObject(game.Get());
    m_Hero->SetCurrentGame(game.Get());
    ASSERT_EQ(m_Hero->GetOpenGame(), game.Get());
    // Each case pairs a setter on the root or the open game with the level's matching answer.
    // Answers are widened to s32 so that flags and a difficulty fit one table: a flag gives 1 when
    // on, a freeplay level of 3 gives 3, and all give 0 when off.
    struct Case {
        const char* m_Name;
        void (*m_Set)(KryvaneGame& root, KryFlexiGame& game, bool on);
        s32 (*m_Answer)(KryDungeonGame& level);
        s32 m_On;
    };
    const Case kCases[] = {
        {"green screen", [](KryvaneGame& r, KryFlexiGame&, bool on) { r.m_GreenScreen = on; },
         [](KryDungeonGame& l) { return s32(l.IsGreenScreen()); }, 1},
        {"boss override", [](KryvaneGame& r, KryFlexiGame&, bool on) { r.m_BossOverride = on; },
         [](KryDungeonGame& l) { return s32(l.IsBossOverride()); }, 1},
        {"unlocked difficulty", [](KryvaneGame&, KryFlexiGame& g, bool on) { g.m_FreeplayLevel = on ? 3 : 0; },
         [](KryDungeonGame& l) { return s32(l.GetUnlockedDifficulty()); }, 3},
    };
    for (const Case& c : kCases) {
        c.m_Set(*m_Game, *game, true);
        EXPECT_EQ(c.m_Answer(Level()), c.m_On) << c.m_Name;
        c.m_Set(*m_Game, *game, false);
        EXPECT_EQ(c.m_Answer(Level()), 0) << c.m_Name;
    }
    EXPECT_FALSE(Level().IsFeedbackWindowOpen());
    {
        // The window is only constructed, not shown, and that already counts as open; releasing
        // the reference at the end of the scope must end it.
        Vek::RefPtr<LumFeedbackWindow> window(new LumFeedbackWindow("feedback"));
        EXPECT_TRUE(Level().IsFeedbackWindowOpen());
    }
    EXPECT_FALSE(Level().IsFeedbackWindowOpen());
    m_Hero->RemoveObject(game.Get());
}

// A story boss that goes during its intro takes the intro's subtitles along.
TEST_F(LevelAnswersTest, ABossGoneInItsIntroEndsTheIntrosSubtitles) {
    // The idle boss is the control: its going must leave the subtitles in place, while the one in
    // its intro must take them along.
    for (const bool intro : {false, true}) {
        m_Hud->m_Subtitles = std::make_unique<Vek::VekSubtitles>();
        {
            // The boss goes when this reference is released at the closing brace, so the check has
            // to stand after the inner scope.
            Vek::RefPtr<KryMonsterObj> boss(new KryMonsterObj());
            boss->m_State = intro ? DMS_QUEST_INTRO : DMS_IDLE;
        }
        EXPECT_EQ(m_Hud->GetSubtitles() == nullptr, intro) << intro;
    }
    // Clears subtitles that are left if the intro pass fails its check, as EXPECT does not end the
    // test.
    m_Hud->StopSubtitles();
}

}  // namespace
