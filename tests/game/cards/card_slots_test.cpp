// What the monsters and the hero read of the cards through their slots,
// filled by the cards library's start-up.

#include "engine/core/root/random.h"
#include "game/app/kryvane_game.h"
#include "game/cards/classes/kry_artifact_cards.h"
#include "game/cards/kry_card.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/monsters/monster_hooks.h"
#include "game/creatures/player/kry_player_hooks.h"
#include "game/objects/kry_level_objects.h"
#include "tests/game/cards/card_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace KryTest {
namespace {

class CardSlotsTest : public CardTest {
protected:
    // Counts the dropped orbs in the level: the cast gives null for other objects, and the
    // comparison adds 0 or 1.
    u32 Orbs() {
        u32 n = 0;
        m_Level->ForEachObject([&n](KryDungObj* o) { n += Vek::VekCast<KryDroppedOrbObj>(o) != nullptr; });
        return n;
    }
    // The orb collector at level 2, slotted, with a legendary variant of a
    // magic kind and legends; then one frame.
    void SlotLegendaryOrbCollector(s32 magic, std::initializer_list<s32> legends) {
        auto* artifact = Found<KryArtifactCard>(24, 3, 0);
        // State 3 is level 2. Found has already given the card a common variant of the same level,
        // so this one must be made current before it counts.
        KryCardVariant* v = Variant(2, 3, {magic});
        for (s32 legend : legends) v->InsertObject(new KryCardUniversalParam("u", legend), VEK_GROUP_DEFAULT, 1);
        artifact->InsertObject(v, VEK_GROUP_DEFAULT, 1);
        artifact->SetCurrentVariant(v);
        // The bonus record is filled by the cards' frame update. Without this frame the hooks and
        // the record would not yet reflect the new variant.
        CardFrame(0.02f);
    }
};

TEST_F(CardSlotsTest, TheMonstersSeeTheHerosCards) {
    struct Case {
        const char* m_Name;
        u32 m_Id;
        u8 m_State;
        s32 m_Slot;
        bool m_Tilted;
        bool m_Owned, m_Usable, m_Ready;
    };
    // The first three rows use the same card 24, so each pass has to leave it out of any slot for
    // the next one.
    const Case cases[] = {
        {"slotted", 24, 3, 1, false, true, true, true},
        {"in the collection only", 24, 2, -1, false, true, false, false},
        {"in a tilted slot", 24, 2, 2, true, true, false, false},
        {"not the hero's", 77, 2, -1, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Name);
        // A slot's bit is its number plus one: slot 2 sets 1 << 3 = 8.
        m_Hero->m_BlockedSlots = c.m_Tilted ? u16(1u << (c.m_Slot + 1)) : 0;
        if (c.m_Owned) Found<KryArtifactCard>(c.m_Id, c.m_State, c.m_Slot);
        const KryMonsterCard card = KryMonsterCardOf(c.m_Id);
        EXPECT_EQ(card.m_Owned, c.m_Owned);
        EXPECT_EQ(card.m_Usable, c.m_Usable);
        EXPECT_EQ(card.m_Ready, c.m_Ready);
        // The level handed to the monsters is the variant's state, 2 to 4, not the level from 1 to
        // 3.
        if (c.m_Owned) EXPECT_EQ(card.m_Level, c.m_State);
        if (c.m_Slot >= 0) m_Hero->SetCardSlot(c.m_Slot, nullptr, nullptr, 1, true, true);
    }
    m_Hero->m_BlockedSlots = 0;
    // A spell's phase, a parameter's level, a cell of the row, a card's class.
    auto* fear = Found<KrySpellCard>(19, 2, 0);
    // Card 19 cannot be used without a target.
    m_Player->m_Target = Spawn(101, 1100, 400);
    ASSERT_TRUE(fear->Use(m_Hero.Get()));
    // Activity 1 is the active phase; Deactivate cuts it short and the card passes straight to 2,
    // the recharge.
    EXPECT_EQ(KryMonsterCardOf(19).m_Activity, 1);
    fear->Deactivate();
    EXPECT_EQ(KryMonsterCardOf(19).m_Activity, 2);
    EXPECT_TRUE(KryMonsterCardOf(19).m_Recharging);
    fear->GetCurrentVariant()->InsertObject(new KryCardMagicParam("Param", 24), VEK_GROUP_DEFAULT, 1);
    KryMonsterHooks& hooks = KryGetMonsterHooks();
    u8 level = 0;
    ASSERT_TRUE(hooks.m_FindVariantParam && hooks.m_FindVariantParam(19, 24, level));
    // The level reported for a parameter is again the state of its variant, here 2 for level 1.
    EXPECT_EQ(level, 2);
    EXPECT_FALSE(hooks.m_FindVariantParam(19, 25, level));
    EXPECT_FLOAT_EQ(hooks.m_GetCardValue(24, 1), 0.15f);
    Card<KryEOTArtifactCard>(6);
    EXPECT_TRUE(KryMonsterCardOf(6).m_OfClass) << "card 6 is bound to the rings' class";
}

TEST_F(CardSlotsTest, TheStaffOfLightningRollsTheBoltsOfAHitByItsLevel) {
    KryMonsterHooks& hooks = KryGetMonsterHooks();
    ASSERT_TRUE(hooks.m_RollBoltCount) << "the monsters' hit throws no bolt without the roll";
    // Asked before the first Found, while the hero still has no staff at all.
    EXPECT_EQ(hooks.m_RollBoltCount(), 0u) << "no staff, no bolt";
    struct Case {
        u8 m_State;
        u32 m_Most;
        f32 m_Chance;
    };
    // State, largest number of bolts, and chance that a hit throws any: a level 1 staff throws at
    // most 3, on a quarter of the hits.
    const Case cases[] = {{2, 3, 0.25f}, {3, 4, 0.33f}, {4, 5, 0.5f}};
    Vek::GetRandomEngine().Seed(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.m_State));
        ASSERT_TRUE(Found<KryStaffOfLightning>(32, c.m_State, 0));
        u32 thrown = 0, most = 0;
        for (int i = 0; i < 2000; ++i) {
            const u32 n = hooks.m_RollBoltCount();
            // Counts hits that throw at least one bolt, however many, since that is what the
            // chance describes.
            thrown += n > 0;
            most = std::max(most, n);
        }
        EXPECT_EQ(most, c.m_Most);
        // Over 2000 rolls the standard deviation is at most about 0.011 (at a chance of 0.5), so
        // 0.04 allows more than three of them.
        EXPECT_NEAR(f32(thrown) / 2000.0f, c.m_Chance, 0.04f);
        m_Hero->SetCardSlot(0, nullptr, nullptr, 1, true, true);
    }
}

// A staff the hero only holds in the collection throws nothing from the
// monsters he hits (its bolts are not even rolled); slotted, it does.
TEST_F(CardSlotsTest, TheStaffThrowsBoltsFromHitMonstersOnlyWhileSlotted) {
    KryMonsterHooks& hooks = KryGetMonsterHooks();
    static u32 s_Rolls = 0;
    // Puts the real roll back when the test ends, also when an ASSERT leaves it early; later tests
    // share these hooks.
    struct Restore {
        u32 (*m_Roll)();
        ~Restore() { KryGetMonsterHooks().m_RollBoltCount = m_Roll; }
    } restore{hooks.m_RollBoltCount};
    hooks.m_RollBoltCount = [] { return ++s_Rolls, 0u; };
    s_Rolls = 0;
    KryMonsterObj* m = Spawn(101, 700, 400);
    // Without a slot argument the card stays in the collection.
    ASSERT_TRUE(Found<KryStaffOfLightning>(32, 4));
    m->TryLightningBolts(m_Level.Get(), m_Player.Get());
    EXPECT_EQ(s_Rolls, 0u) << "a staff in the collection";
    m_Hero->SetCardSlot(0, Card(32), nullptr, 1, true, true);
    m->TryLightningBolts(m_Level.Get(), m_Player.Get());
    EXPECT_EQ(s_Rolls, 1u) << "the slotted staff";
}

TEST_F(CardSlotsTest, AMonsterKilledWhileTheOrbCollectorIsSlottedDropsOrbs) {
    // Row 24's chance at level 3 (a monster of two hearts) ("var2") is 0.2: over many kills about a fifth drop orbs.
    m_Hero->m_Level = 1;
    Found<KryArtifactCard>(24, 4, 0);
    ASSERT_TRUE(KryMonsterCardOf(24).m_Ready);
    ASSERT_TRUE(KryMonsterCardOf(24).m_Usable);
    u32 dropping = 0;
    for (int i = 0; i < 200; ++i) {
        const u32 before = Orbs();
        KryMonsterObj* m = Spawn(102, 600, 400);
        ASSERT_GT(m->m_MaxHearts, 0);
        ASSERT_TRUE(m->Kill());
        // Counts kills that dropped something, not orbs: a kill with several orbs still adds one.
        // The expected number is 200 * 0.2 = 40 with a deviation of about 6, well inside the
        // bounds.
        dropping += Orbs() > before;
        // Clears away this kill's orbs and keeps the level from filling up; the player is then
        // placed anew for the next kill.
        m_Level->ClearAllObjects();
        PlacePlayer(1000, 400);
    }
    EXPECT_GT(dropping, 20u);
    EXPECT_LT(dropping, 70u);
    // Out of its slot, none.
    m_Hero->SetCardSlot(0, nullptr, nullptr, 1, true, true);
    // Starts from a level the last pass above has emptied, so a single orb found afterwards would
    // come from these kills.
    for (int i = 0; i < 50; ++i) {
        KryMonsterObj* m = Spawn(101, 600, 400);
        ASSERT_TRUE(m->Kill());
    }
    EXPECT_EQ(Orbs(), 0u);
}

TEST_F(CardSlotsTest, TheHeroReadsTheFramesBonuses) {
    SlotLegendaryOrbCollector(19, {102, 105});
    KryPlayerHooks& hooks = KryGetPlayerHooks();
    ASSERT_TRUE(hooks.m_BonusWord && hooks.m_LegendSum && hooks.m_LegendCount);
    EXPECT_FLOAT_EQ(hooks.m_BonusWord(55), 2.0f) << "two more health at level 2";
    // The hero's own 10 health plus the 2 of the bonus word.
    EXPECT_EQ(m_Hero->GetEffectiveMaxHitPoints(), 12);
    EXPECT_NEAR(hooks.m_LegendSum(102), 0.6f, 1e-6f);
    EXPECT_EQ(hooks.m_LegendCount(105), 1);
    // Legend 54 is not on the card, and a legend nobody carries counts as 0.
    EXPECT_EQ(hooks.m_LegendCount(54), 0);
}

TEST_F(CardSlotsTest, TheRunsValuesForTheDungeonObjectsComeFromTheSlottedCards) {
    SlotLegendaryOrbCollector(3, {50, 82});
    // A reference to the live record, so the same name shows the new values after the second frame
    // below.
    const KryPassiveBonusRecord& bonus = KryvaneGame::Get()->m_PassiveBonus;
    const u32 lightning = u32(KryPassiveBonusRecord::LegendChanceWord(50));
    const u32 conversion = u32(KryPassiveBonusRecord::LegendCounterWord(82));
    EXPECT_NEAR(bonus.Float(KryPassiveBonusRecord::kDropBonus), 0.2f, 1e-6f) << "magic kind 3 at level 2";
    EXPECT_NEAR(bonus.Float(lightning), 0.15f, 1e-6f) << "legend 50 at level 2";
    EXPECT_FLOAT_EQ(bonus.Value(conversion), 2.0f) << "legend 82's counter at level 2";
    // Out of its slot, the next frame has none of them.
    m_Hero->SetCardSlot(0, nullptr, nullptr, 1, true, true);
    // The record is cleared and filled again in each frame, so a card out of its slot leaves
    // nothing behind; no separate removal of its bonuses is needed.
    CardFrame(0.02f);
    EXPECT_FLOAT_EQ(bonus.Float(KryPassiveBonusRecord::kDropBonus), 0.0f);
    EXPECT_FLOAT_EQ(bonus.Float(lightning), 0.0f);
    EXPECT_FLOAT_EQ(bonus.Value(conversion), 0.0f);
}

}  // namespace
}  // namespace KryTest
