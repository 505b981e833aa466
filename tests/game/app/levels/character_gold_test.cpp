// Gold and the card-slot hint, the cauldron, the chance roll and the
// cauldron's prizes, the scroll positions and the level prizes.

#include "engine/core/root/random.h"
#include "game/app/character/kry_card_interface.h"
#include "game/app/character/kry_character.h"
#include "game/app/character/kry_character_run.h"
#include "launcher/core/lum_achiev_manager.h"
#include "tests/game/app/levels/run_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using VekTest::LogCapture;

// The character is made in the constructor, which gtest runs before SetUp, so AddCharacter can
// build on nothing but what the base class constructor has prepared. Each test gets a new fixture
// and with it a new character, which is why some checks below compare counters with plain numbers.
class CharacterGoldTest : public KryTest::RunTest {
protected:
    CharacterGoldTest() { m_Hero = AddCharacter(1); }
    KryCharacter* m_Hero;
};

TEST_F(CharacterGoldTest, GoldAndTheCardSlotHint) {
    // The first two rows pin the limit for 3 open slots: 399 gold is too little, 400 is enough.
    // With 10 slots even a million gold gives no hint. The same character goes through the rows,
    // so the last one also shows a timer of -5 going back to 0.
    struct Case {
        u8 m_OpenSlots;
        u32 m_Gold;
        f32 m_Timer;
    } cases[] = {{3, 399, 0.0f}, {3, 400, -5.0f}, {9, 1000, -5.0f}, {10, 1000000, 0.0f}};
    for (const Case& c : cases) {
        m_Hero->m_OpenCardSlots = c.m_OpenSlots;
        m_Hero->m_Gold = c.m_Gold;
        m_Hero->UpdateSlotPurchaseHint();
        EXPECT_FLOAT_EQ(m_Hero->m_SlotHintTimer, c.m_Timer) << int(c.m_OpenSlots) << " " << c.m_Gold;
    }
    m_Hero->m_Gold = 0;
    m_Hero->m_OneCoinPickups = 0;
    const u32 adjusted = m_Hero->m_CollectedAdjGold;
    // A pickup of exactly 1 raises the one-coin counter, while the 30 after it raises just the
    // gold sums.
    m_Hero->AddGold(1);
    m_Hero->AddGold(30);
    EXPECT_EQ(m_Hero->m_Gold, 31u);
    EXPECT_EQ(m_Hero->m_CollectedAdjGold, adjusted + 31);
    EXPECT_EQ(m_Hero->m_OneCoinPickups, 1u);
    // Plain u32 addition would wrap here: 0xFFFFFFF0 is 16 short of the wrap, so adding 100 would
    // leave 84 gold.
    m_Hero->m_Gold = 0xFFFFFFF0u;
    m_Hero->AddGold(100);
    EXPECT_EQ(m_Hero->m_Gold, 0xFFFFFFFFu) << "gold stops at the most a u32 holds";

    // The lower bar shows the hint while it has fewer than 7 slots.
    static std::vector<int> shown;
    // Static, like the list above, so that the lambdas can reach both without a capture. The list
    // is cleared because statics outlive one run of the test.
    static s32 slots = 5;
    shown.clear();
    KryGetCharacterRunHooks().m_LowerBarShownSlots = [] { return slots; };
    KryGetCharacterRunHooks().m_SetBuySlotHint = [](bool on) { shown.push_back(on); };
    m_Hero->m_SlotHintTimer = -5.0f;
    m_Hero->UpdateSlotHint(0.1f);
    slots = 7;
    m_Hero->UpdateSlotHint(0.1f);
    // The timer runs from 0.15 to 0.05 and then stops at 0 instead of going to -0.05. The first of
    // these two calls still shows the hint and the second switches it off. Together with the call
    // at 5 slots that makes 1, 1, 0; the call at 7 slots adds no entry.
    m_Hero->m_SlotHintTimer = 0.15f;
    slots = 3;
    m_Hero->UpdateSlotHint(0.1f);
    m_Hero->UpdateSlotHint(0.1f);
    EXPECT_FLOAT_EQ(m_Hero->m_SlotHintTimer, 0.0f);
    EXPECT_EQ(shown, (std::vector<int>{1, 1, 0}));
    // The hooks are shared by the whole program, so they are reset for the tests that follow. The
    // checks above are EXPECTs, which do not leave the function, so a failed one cannot skip this.
    KryGetCharacterRunHooks() = KryCharacterRunHooks();
}

TEST_F(CharacterGoldTest, TheCauldronCostsMoreWithEveryDrawAndRefusesWhatCannotBePaid) {
    Vek::RefPtr<LumAchievManager> achievements(new LumAchievManager);
    AddStrings("achiev_0_33_3_max = \"100\"\nachiev_0_41_3_max = \"100000\"\n");
    // One gold short of the price of 50, to test the refusal right at its edge.
    m_Hero->m_Gold = 49;
    m_Hero->SetCauldronDrops(3);
    EXPECT_TRUE(m_Hero->m_CauldronFlag);
    EXPECT_EQ(m_Hero->GetCauldronPrice(), 50u) << "the first draw costs the base";
    LogCapture log;
    EXPECT_EQ(m_Hero->BuyCauldron(), -1);
    EXPECT_TRUE(log.Contains("Not enough gold to buy a cauldron"));
    EXPECT_EQ(m_Hero->m_Gold, 49u) << "nothing paid, nothing wrapped";
    EXPECT_EQ(m_Hero->m_CauldronDrops, 3u);

    m_Hero->m_Gold = 1000;
    m_Hero->SetCauldronLifePoints(4);
    // The purchase returns the 3 drops it used up, and the draw counter grows by drops, not by
    // purchases.
    EXPECT_EQ(m_Hero->BuyCauldron(), 3);
    EXPECT_EQ(m_Hero->m_Gold, 950u);
    EXPECT_EQ(m_Hero->m_CauldronDraws, 3u);
    EXPECT_EQ(m_Hero->m_CauldronGoldPaid, 50u);
    EXPECT_EQ(m_Hero->m_CauldronPriceBase, 110u) << "50 + 3 drops x 20";
    // In the sums below, 3 and 10 are 0+1+2 and 0+1+2+3+4, so 3 x 50 + 3 x 20 = 210 equals 50 + 70
    // + 90, three draws at a rising base. The 235 is the 50 already paid plus the current price of
    // 185. The last result, 150 + 97.5 = 247.5, loses its fraction.
    EXPECT_EQ(m_Hero->m_CauldronDrops + m_Hero->m_CauldronLifePoints, 0u);
    // ((3 x 50 + 3 x 20) - (50 + 110)) x 1.5 = 75 more than the base.
    EXPECT_EQ(m_Hero->GetCauldronPrice(), 185u);
    // Two draws more: ((5 x 50 + 10 x 20) - (235 + 150)) x 1.5 = 97.5 over the base of 150.
    EXPECT_EQ(m_Hero->GetCauldronPriceAfter(2), 247u);
    // One, although BuyCauldron was called twice: the refused purchase does not count. Record 41
    // holds the 50 gold paid.
    EXPECT_EQ(achievements->GetRecord(33)->m_Progress, 1);
    EXPECT_EQ(achievements->GetRecord(41)->m_Progress, 50);
    m_Hero->SetCauldronDrops(20);
    EXPECT_EQ(achievements->GetRecord(53)->m_Level, 2u) << "20 / 9 drops";
}

TEST_F(CharacterGoldTest, TheChanceRollAndThePrizeDrawsForFixedSeeds) {
    // Starts outside the range 0 to 3, so the check below proves that a successful roll writes the
    // value.
    u32 value = 9;
    ASSERT_TRUE(Kry::RollChance(100, value)) << "a sure roll starts a new run of failures";
    EXPECT_LT(value, 4u);
    // A chance of -1 cannot succeed by itself, which leaves the count of failures in a row as the
    // cause of the 16th result. That count lives on between calls, so the sure roll above is
    // needed to start it afresh.
    for (int i = 0; i < 15; ++i) EXPECT_FALSE(Kry::RollChance(-1, value)) << i;
    EXPECT_TRUE(Kry::RollChance(-1, value)) << "the 16th roll in a row succeeds";
    Vek::GetRandomEngine().Seed(42);
    std::string rolls;
    // A failure adds a dash and a success its value, which is below 4 and so fits one digit. The
    // longest run of dashes expected is 5, so the forced success after 15 failures plays no part
    // here.
    for (int i = 0; i < 12; ++i) rolls += Kry::RollChance(50, value) ? char('0' + value) : '-';
    EXPECT_EQ(rolls, "-----21-0-03");

    // The game root's prize amounts: the largest gold pile and the chalice.
    m_Game->m_MaxGoldPile = 100;
    m_Game->m_LargeGoldPile = 500;
    // Each call seeds the generator anew, so the three strings do not depend on each other's
    // draws. A prize is written as type, "x" and count, with a "c" if a card came with it:
    // "1x1500" is type 1 with a count of 1500.
    auto draws = [&](u32 seed, auto draw) {
        Vek::GetRandomEngine().Seed(seed);
        std::string out;
        for (int i = 0; i < 10; ++i) {
            u8 type = 0;
            u32 count = 0;
            IKryCard* card = nullptr;
            draw(type, count, card);
            out += std::to_string(type) + "x" + std::to_string(count) + (card ? "c" : "") + " ";
        }
        return out;
    };
    const std::string gold = draws(7, [&](u8& t, u32& c, IKryCard*& card) {
        m_Hero->GetRandomPrizeGold(t, c, card, 0, 0, 0, 100);
    });
    EXPECT_EQ(gold, "4x1 1x1500 11x1 11x1 4x1 11x1 11x1 11x1 11x1 11x1 ") << "no card candidates, mana reserved";
    const std::string silver = draws(7, [&](u8& t, u32& c, IKryCard*& card) { m_Hero->GetRandomPrizeSilver(t, c, card); });
    EXPECT_EQ(silver, "3x20 1x1000 9x1 3x20 9x1 8x1 9x1 10x1 9x1 8x1 ") << "bonus exp: 20% of level 2's 100";
    const std::string bronze = draws(7, [&](u8& t, u32& c, IKryCard*& card) {
        m_Hero->GetRandomPrizeBronze(t, c, card, {});
    });
    EXPECT_EQ(bronze, "1x67 1x40 1x44 1x59 1x63 1x85 1x48 1x42 1x40 1x67 ") << "no item card with charges to take";

    // Without card candidates the card prizes become discoveries; bronze gold lies in [40, 100].
    Vek::GetRandomEngine().Seed(9);
    // Checks what holds for each draw instead of a fixed sequence. The last argument is 0 here,
    // not the 100 used above, and mana points are among the allowed results. The 1500 is three
    // times the large pile of 500 set above, and the upper limit for bronze is the largest pile,
    // 100.
    for (int i = 0; i < 300; ++i) {
        u8 type;
        u32 count;
        IKryCard* card;
        m_Hero->GetRandomPrizeGold(type, count, card, 0, 0, 0, 0);
        EXPECT_TRUE(type == kKryPrizeDiscovery || type == kKryPrizeHitPoints || type == kKryPrizeManaPoints ||
                    (type == kKryPrizeGold && count == 1500))
            << int(type);
        m_Hero->GetRandomPrizeBronze(type, count, card, {});
        if (type == kKryPrizeGold) {
            EXPECT_GE(count, 40u);
            EXPECT_LE(count, 100u);
        }
    }
}

TEST_F(CharacterGoldTest, PrizesGoWhereTheirTypeSays) {
    m_Game->m_PassiveBonus.AddInt(KryPassiveBonusRecord::kMaxHealthBonus, 3);
    const u16 maxHp = m_Hero->m_MaxHitPoints, hp = m_Hero->m_HitPoints;
    const size_t scrolls = m_Hero->m_HealthScrolls.size();
    // Two points raise the maximum by 2 and the passive bonus adds its 3 once for the prize, not
    // per point. The current hit points rise by 2 without the bonus, and the bonus costs no
    // scrolls.
    m_Hero->ApplyPrize(kKryPrizeHitPoints, 2, nullptr);
    EXPECT_EQ(m_Hero->m_MaxHitPoints, maxHp + 2 + 3);
    EXPECT_EQ(m_Hero->m_HitPoints, hp + 2);
    EXPECT_EQ(m_Hero->m_HealthScrolls.size(), scrolls - 2) << "two future health scrolls go";
    const u32 gold = m_Hero->m_Gold;
    m_Hero->ApplyPrize(kKryPrizeGold, 70, nullptr);
    EXPECT_EQ(m_Hero->m_Gold, gold + 70);
    m_Hero->ApplyPrize(kKryPrizeGoldenKeys, 2, nullptr);
    EXPECT_EQ(m_Hero->m_GoldenKeys, 2);
    const u32 bonus = m_Hero->m_BonusExp;
    m_Hero->ApplyPrize(kKryPrizeBonusExp, 40, nullptr);
    EXPECT_EQ(m_Hero->m_BonusExp, bonus + 40);
    m_Hero->ApplyPrize(kKryPrizeUpgradeMagic, 3, nullptr);
    EXPECT_EQ(m_Hero->m_UpgradeCounters[1], 3);
    // Cleared first, so the check below shows that the discovery prize sets it.
    m_Hero->m_OptionFlags[0] = false;
    m_Hero->ApplyPrize(kKryPrizeDiscovery, 2, nullptr);
    EXPECT_EQ(m_Hero->m_DiscoveredCards, 2);
    EXPECT_TRUE(m_Hero->m_OptionFlags[0]);
    IKryCard* item = nullptr;
    // Takes the first item card the character holds; the charges prize is the one prize here that
    // needs a card.
    for (u32 i = 0; i < m_Hero->GetCardCount() && !item; ++i)
        if (m_Hero->GetCard(i)->GetCardKind() == kKryItemCard) item = m_Hero->GetCard(i);
    ASSERT_TRUE(item);
    const u8 charges = item->GetCharges();
    m_Hero->ApplyPrize(kKryPrizeCharges, 2, item);
    EXPECT_EQ(item->GetCharges(), charges + 2);
    // The count goes up by one per call whatever the amount: seven prizes were applied, among them
    // 70 gold and 40 experience.
    EXPECT_EQ(m_Hero->m_CauldronPrizesFound, 7u) << "each prize taken is counted";
    LogCapture log;
    m_Hero->ApplyPrize(12, 1, nullptr);
    EXPECT_EQ(m_Hero->m_CauldronPrizesFound, 7u) << "a wrong prize is not";
    EXPECT_TRUE(log.Contains("KryGUICauldronControls::ApplyPrize() : ERROR - incorrect prize (12)!!!"));
}

TEST_F(CharacterGoldTest, ScrollPositionsMoveWithTheGames) {
    // Future scrolls lie past the position; the rest stays where it is.
    m_Hero->m_HealthScrolls = {1, 9, 2, 8, 3, 7};
    // The first argument, 0, picks the health list. Past 5 lie 9, 8 and 7; two of them go and the
    // third ends up behind 1, 2 and 3. The checks leave open which one survives.
    m_Hero->RemoveFutureScrolls(0, 2, 5.0f);
    std::vector<f32> kept = m_Hero->m_HealthScrolls;
    ASSERT_EQ(kept.size(), 4u);
    EXPECT_EQ(std::vector<f32>(kept.begin(), kept.begin() + 3), (std::vector<f32>{1, 2, 3}));
    EXPECT_GT(kept[3], 5.0f);
    LogCapture log;
    // Two positions lie past 2, the 3 and the survivor, so five cannot be removed. Those two still
    // go, and the 2 itself stays because it is not past the limit.
    m_Hero->RemoveFutureScrolls(0, 5, 2.0f);
    EXPECT_TRUE(log.Contains("Not enough scrolls to relocate (5, 2)"));
    EXPECT_EQ(m_Hero->m_HealthScrolls, (std::vector<f32>{1, 2}));

    // A finished game moves the scrolls it did not give up to past the character's mods.
    KryFlexiGame* game = m_Hero->GetOpenGame();
    for (KryFlexiLevel* level : game->GetLevels()) level->m_Alloc->m_HPScrolls = level->m_Alloc->m_ManaScrolls = 0;
    // One health scroll lies in the game while two positions, 1 and 3, fall within its 4 mods. One
    // position is therefore left over and moves on; 60 is outside the game.
    game->GetLevels()[0]->m_Alloc->m_HPScrolls = 1;
    m_Hero->m_HealthScrolls = {1, 3, 60};
    VisitAllLevels(game);
    // The negative of the level count plus one marks the last level as visited, for example -5
    // with four levels. The character's total counts the game's mods from then on.
    game->m_LevelsOpen = s8(-s32(game->GetLevelCount() + 1));
    m_Hero->RelocateUncollectedScrolls(true);
    EXPECT_GE(m_Hero->m_HealthScrolls[0], 4.0f) << "past the 4 mods played";
    EXPECT_LT(m_Hero->m_HealthScrolls[0], 7.0f);
    EXPECT_FLOAT_EQ(m_Hero->m_HealthScrolls[1], 3.0f) << "one scroll lay in the game";
    // An abandoned game keeps as many of its own positions as scrolls lay in it.
    m_Hero->m_HealthScrolls = {0.5f, 1, 3, 60};
    // Three positions lie in the game and one scroll was placed there, so one position is kept and
    // two are dropped. With the 60 from outside that leaves two.
    m_Hero->RelocateUncollectedScrolls(false);
    EXPECT_EQ(m_Hero->m_HealthScrolls.size(), 2u);
    EXPECT_FLOAT_EQ(m_Hero->m_HealthScrolls[0], 60.0f);

    // A new position lies past the open game.
    std::vector<f32> list;
    m_Hero->AddScrollPosition(list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_GE(list[0], 4.0f);
    EXPECT_LT(list[0], 7.0f);

    // Shuffling moves positions between the lists and loses none.
    m_Hero->m_HealthScrolls = {1, 2, 3, 4, 5};
    m_Hero->m_ManaScrolls = {10, 20};
    m_Hero->ShuffleScrollLists();
    std::vector<f32> all = m_Hero->m_HealthScrolls;
    all.insert(all.end(), m_Hero->m_ManaScrolls.begin(), m_Hero->m_ManaScrolls.end());
    // Sorted because the shuffle may leave the values in any order and in either list; what counts
    // is that the same seven come back.
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (std::vector<f32>{1, 2, 3, 4, 5, 10, 20}));

    // A level takes the health scrolls in (start, end] and the exp scrolls in [start, end).
    KryFlexiGame* next = PlayNextGame(m_Hero, 4.0f);
    m_Hero->m_HealthScrolls = {4.0f, 5.0f};
    m_Hero->m_ManaScrolls.clear();
    // Parks the other scrolls at 100, far past this game, which runs from mod 4 to 8. Only the two
    // positions set next can fall into a level.
    std::fill(std::begin(m_Hero->m_ExpScrolls), std::end(m_Hero->m_ExpScrolls), 100.0f);
    m_Hero->m_ExpScrolls[0] = 4.0f;
    m_Hero->m_ExpScrolls[1] = 5.0f;
    // Must follow the changes to the lists, as it shares the scrolls out again. With both bounds
    // at 1 the 4 mods split into four levels of one mod, the first from 4 to 5.
    next->RegenerateGameStructure(1.0f, 1.0f);
    const std::vector<KryFlexiLevel*> levels = next->GetLevels();
    ASSERT_EQ(levels.size(), 4u);
    EXPECT_EQ(levels[0]->m_Alloc->m_HPScrolls, 1) << "5 ends the first level";
    EXPECT_EQ(levels[0]->m_Alloc->m_ExpScrolls, 1) << "4 starts it";
    EXPECT_EQ(levels[1]->m_Alloc->m_ExpScrolls, 1) << "5 starts the second";
    u8 hp = 0, mana = 0;
    next->CountAllocatedScrolls(hp, mana);
    // The health scroll at 4 sits on the open start of the first level and so belongs to no level
    // of this game, which leaves the one at 5.
    EXPECT_EQ(hp, 1);
}

TEST_F(CharacterGoldTest, LevelPrizes) {
    LogCapture log;
    m_Hero->ClearAllLevelPrizes();
    // With no level stored, the lookup logs an error and gives 130 instead of reading past the
    // list.
    EXPECT_EQ(m_Hero->GetLevelPrize(5, 0), 130);
    EXPECT_TRUE(log.Contains("PRIZES -> GetLevelPrize error"));
    // Returns the new prize's index within its level, 0 and then 1. Adding to level 2 grows the
    // list to three entries, for levels 0 to 2.
    EXPECT_EQ(m_Hero->AddLevelPrize(2, 7), 0u);
    EXPECT_EQ(m_Hero->AddLevelPrize(2, 9), 1u);
    EXPECT_EQ(m_Hero->m_LevelPrizes.size(), 3u);
    m_Hero->SetLevelPrize(2, 1, 0x81);
    EXPECT_EQ(m_Hero->GetLevelPrize(2, 1), 0x81);
    // Level 4 is past the three stored, so this is refused and logged, and the list does not grow
    // as it does when adding; the last number in the message is the list's size.
    m_Hero->SetLevelPrize(4, 0, 1);
    EXPECT_TRUE(log.Contains("PRIZES -> SetLevelPrize error (4, 0, 3)"));
    // Empties the level but keeps its entry: the error for level 8 further down still reports a
    // size of 3.
    m_Hero->ClearLevelPrizes(2);
    EXPECT_TRUE(log.Contains("PRIZES -> Clear Level Prizes (2)"));
    EXPECT_EQ(m_Hero->GetLevelPrize(2, 0), 130);
    m_Hero->ClearLevelPrizes(8);
    EXPECT_TRUE(log.Contains("PRIZES -> ClearLevelPrizes error (8, 3)"));

    // A prize of state 1 not yet taken keeps the game from counting as cleared.
    KryFlexiGame* game = m_Hero->GetOpenGame();
    // Monsters are removed first, so that the prize alone decides the results below.
    for (KryFlexiLevel* level : game->GetLevels()) level->m_Alloc->m_Monsters.clear();
    EXPECT_TRUE(game->IsFullyCleared());
    m_Hero->AddLevelPrize(1, 0x01);
    EXPECT_FALSE(game->IsFullyCleared());
    // 0x81 is the earlier 0x01 with the top bit set, which makes the prize count as taken.
    m_Hero->SetLevelPrize(1, 0, 0x81);
    EXPECT_TRUE(game->IsFullyCleared());
}

}  // namespace
