// The character's rules: experience and levels, health and poison, the
// divine shield, death and the tombstone, gossip and kills, the reset.

#include "engine/core/object/property.h"
#include "engine/core/root/random.h"
#include "game/app/character/kry_card_interface.h"
#include "game/app/levels/kry_flexi_game.h"
#include "game/cards/kry_card.h"
#include "launcher/core/lum_achiev_manager.h"
#include "tests/game/app/character_fixture.h"

#include <gtest/gtest.h>

namespace {

using VekTest::LogCapture;

// The tests fill the character's slots with their own; each gives back the
// slots it found (those the game's libraries filled, when a test of the run
// installed them before).
struct CharacterRulesTest : KryTest::CharacterTest {
    // The hooks are global, so lambdas left in them would still be called in later tests.
    ~CharacterRulesTest() override { KryGetCharacterHooks() = m_Found; }
    // A copy by value, taken before the test body can change the hooks.
    const KryCharacterHooks m_Found = KryGetCharacterHooks();
};

// --- experience and levels ---------------------------------------------------------------------

TEST_F(CharacterRulesTest, LevelsFollowTheExperienceTable) {
    KryCharacter* hero = AddCharacter(1);
    // m_From sets the level a case starts at, and m_Exp is then the experience whose effect is
    // checked.
    struct Case {
        u32 m_From;
        u32 m_Exp;
        u8 m_Level;
        u8 m_PointsGained;
        bool m_Changed;
    } cases[] = {
        {0, 99, 1, 0, false},     // one short of T(2) = 100
        {0, 100, 2, 1, true},     // exactly T(2)
        {0, 600, 4, 3, true},     // three levels at once
        {1000, 150, 2, 0, true},  // down from level 5, no level-up effects
        {0, 1000000, 50, 49, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Exp);
        hero->m_Exp = c.m_From;
        hero->m_Level = 1;
        // Brings the character to the level of m_From first: 1000 is T(5), so that case starts at
        // level 5. Points and hit points are set afterwards, so that only the second update shows
        // in them.
        hero->UpdateLevelFromExp();
        hero->m_LevelUpPoints = 0;
        hero->m_HitPoints = 1;
        hero->m_Exp = c.m_Exp;
        EXPECT_EQ(hero->UpdateLevelFromExp(), c.m_Changed);
        EXPECT_EQ(hero->m_Level, c.m_Level);
        EXPECT_EQ(hero->m_LevelUpPoints, c.m_PointsGained);
        // Hit points were set to 1, so they tell whether the refill happened. Falling from level 5
        // to 2 gains no points and must leave them at 1.
        EXPECT_EQ(hero->m_HitPoints, c.m_PointsGained ? hero->GetEffectiveMaxHitPoints() : 1) << "the full heal";
    }
    EXPECT_FALSE(hero->UpdateLevelFromExp()) << "level 50 is the last";
    EXPECT_EQ(m_Game->m_SlotSummary[0][0].m_Level, 50u) << "the slot table follows";

    // "Level" sets the experience of its level; 0 and 51 change nothing.
    Vek::ValueProperty* level = KryCharacter::StaticGetClass()->FindValueProperty("Level");
    ASSERT_TRUE(level);
    EXPECT_TRUE(level->SetValueString(hero, "10"));
    // T(10) = 50 * 10 * 9 = 4500, the least experience of level 10.
    EXPECT_EQ(hero->m_Exp, 4500u);
    EXPECT_EQ(hero->m_Level, 10);
    for (const char* ignored : {"0", "51"}) {
        level->SetValueString(hero, ignored);
        EXPECT_EQ(hero->m_Level, 10);
    }
    // The look changes with the level: the warrior at level 10 uses the second file, and the mage
    // at level 5 in the next test uses the first.
    EXPECT_EQ(hero->GetAppearanceFile(), "char\\warrior2.vek");
}

TEST_F(CharacterRulesTest, LevelUpsRaiseRageGossipsAndTheProgressBit) {
    KryCharacter* hero = AddCharacter(1);
    // T(9) = 3600, one level below the one that charges the rage.
    hero->m_Exp = 50 * 9 * 8;
    hero->UpdateLevelFromExp();
    ASSERT_EQ(hero->m_Level, 9);
    // Cleared so that a true after the next call can come only from reaching level 10.
    hero->m_StateFlags[0] = false;
    hero->SetExp(4500);
    EXPECT_TRUE(hero->m_StateFlags[0]) << "rage charged from level 10";
    KryCharacter* mage = AddCharacter(3);
    // T(4) = 600 raises gossip 4 alone; T(5) = 1000 below raises gossip 5 and the progress bit.
    mage->SetExp(600);
    EXPECT_EQ(mage->GetGossipState(4), 1);
    EXPECT_EQ(mage->GetGossipState(5), 0);
    m_Game->m_ProgressFlags = 0;
    mage->SetExp(1000);
    EXPECT_EQ(mage->GetGossipState(5), 1);
    // 4 is 1 << 2, and 2 is the mage's class index.
    EXPECT_EQ(m_Game->m_ProgressFlags & 4, 4);
    EXPECT_EQ(mage->GetAppearanceFile(), "char\\mage1.vek");
}

TEST_F(CharacterRulesTest, ExperienceParametersAndKills) {
    KryCharacter* hero = AddCharacter(1);
    // The first game spans mods 0..4: h = 0, o = 100 x 1.7 / 2.3 = 73.
    LogCapture log;
    // The game ends at mod 4. Level 1 is reached at mod 2.3 and level 2 at 4.6, so mod 4 lies 1.7
    // / 2.3 of the way to T(2) = 100: 73.9, cut to 73.
    hero->ComputeExpParams(true);
    EXPECT_EQ(hero->m_RemainingGameExp, 73) << "the boost of a game of the shortest length is 1";
    EXPECT_TRUE(log.Contains("EXP_PARAMS: Computed game alloc exp: 73"));
    // The budget is shared by the experience the game's monsters and bosses are worth.
    f32 worth = 0;
    for (const KryFlexiLevel* level : hero->GetOpenGame()->GetLevels()) worth += level->ComputeMonsterXP();
    // The sum is a divisor in the next check, so the test stops here if the game holds nothing
    // worth experience.
    ASSERT_GT(worth, 0.01f);
    EXPECT_FLOAT_EQ(hero->m_HeartExpValue, 0.9f * 73 / worth);
    hero->m_Exp = 50;
    hero->ComputeExpParams(true);
    // 73 - 50 = 23 is just above the lower limit of 73 * 0.3 = 21.9, so the difference wins.
    EXPECT_EQ(hero->m_RemainingGameExp, 23) << "max(73 - 50, 73 x 0.3)";

    // With nothing left of the budget a heart's worth halves down to 1.
    hero->m_RemainingGameExp = 1;
    hero->m_HeartExpValue = 8;
    for (f32 expected : {4.0f, 2.0f, 1.0f, 1.0f}) {
        hero->ComputeExpParams(false);
        EXPECT_FLOAT_EQ(hero->m_HeartExpValue, expected);
    }

    // Each case gives the worth of a heart, the bonus left, the monster, and what the character
    // should gain. The gains stay below T(2) = 100, so no level-up takes part.
    struct Kill {
        f32 m_HeartValue;
        u32 m_Bonus;
        KryKilledMonster m_Monster;
        u32 m_Gained;
        u32 m_BonusLeft;
    } kills[] = {
        {0.0f, 0, {101, kKryMonsterCounterRegistered, 2, 1.0f}, 1, 0},  // still 1
        {2.0f, 0, {101, 0, 4, 1.0f}, 10, 0},                            // (4 + 1) x 1 x 2
        {2.0f, 100, {101, 0, 4, 1.0f}, 20, 80},                         // the bonus pays it twice
        {2.0f, 15, {101, 0, 4, 1.0f}, 20, 0},
        {2.0f, 0, {101, kKryMonsterOneExp, 9, 5.0f}, 1, 0},
        {0.5f, 0, {0, 0, 0, 0, true, 7, 3}, 15, 0},  // 3 hearts x 10 x 0.5
    };
    // Not const, because MonsterKilledNotify can change the flags of the monster passed to it.
    for (Kill& k : kills) {
        hero->m_Exp = 0;
        hero->m_Level = 1;
        hero->m_HeartExpValue = k.m_HeartValue;
        hero->m_BonusExp = k.m_Bonus;
        hero->m_RemainingGameExp = 100;
        hero->MonsterKilledNotify(k.m_Monster);
        EXPECT_EQ(hero->m_Exp, k.m_Gained);
        // The bonus falls by the whole doubled gain, not by the extra half: 100 - 20 = 80. With
        // only 15 left the kill still pays 20, and the bonus stops at 0.
        EXPECT_EQ(hero->m_BonusExp, k.m_BonusLeft);
        // Only the plain worth is taken from the game's budget. A doubled gain of 20 lowers it by
        // 10, from 100 to 90.
        EXPECT_EQ(hero->m_RemainingGameExp, s32(100 - (k.m_Bonus ? k.m_Gained / 2 : k.m_Gained)));
    }
}

// --- health, poison, the divine shield ---------------------------------------------------------

TEST_F(CharacterRulesTest, PoisonTicksAndTheShield) {
    KryCharacter* hero = AddCharacter(1);
    hero->m_HitPoints = 10;
    hero->SetPoisonTime(3.7f);
    EXPECT_FLOAT_EQ(hero->m_PoisonTimer, 3.7f);
    EXPECT_FLOAT_EQ(hero->m_PoisonTickInterval, 2.0f);
    EXPECT_GE(hero->m_PoisonBottleTime, 3.0f);
    // A cure deals the whole seconds left at once: 3.7 gives three ticks, so 10 hit points become
    // 7, and the rest of 0.7 is dropped.
    EXPECT_TRUE(hero->UpdatePoison(false, 0.1f, false, true)) << "cured: the three ticks at once";
    EXPECT_EQ(hero->m_HitPoints, 7);
    // 2.0 - 0.1 * 2 = 1.8, where the 2 is the dungeon table's row for difficulty 1.
    EXPECT_FLOAT_EQ(hero->m_PoisonTickInterval, 1.8f) << "faster by 0.1 x the normal speed-up 2";
    EXPECT_EQ(hero->m_PoisonTimer, 0.0f);

    hero->SetPoisonTime(0.5f);
    // The timer falls by the time passed divided by the tick interval, 0.4 / 2 = 0.2. The call
    // returns true once the poison has run out, so false here.
    EXPECT_FALSE(hero->UpdatePoison(false, 0.4f, false, false)) << "0.5 to 0.3: no whole tick";
    EXPECT_EQ(hero->m_HitPoints, 7);
    EXPECT_FALSE(hero->UpdatePoison(false, 1.0f, true, false)) << "nothing while the level closes";
    EXPECT_TRUE(hero->UpdatePoison(false, 1.0f, false, false));

    hero->SetPoisonTime(4.0f);
    const f32 bottle = hero->m_PoisonBottleTime;
    // Poison that is still running is extended. The bottle time grows by 0.5 to 1 times the 2
    // added seconds, the two limits in the globals table, which gives 1 to 2.
    hero->SetPoisonTime(6.0f);
    EXPECT_FLOAT_EQ(hero->m_PoisonTimer, 6.0f);
    EXPECT_GE(hero->m_PoisonBottleTime, bottle + 1.0f) << "a share of the two more seconds";
    EXPECT_LE(hero->m_PoisonBottleTime, bottle + 2.0f);

    hero->m_HitPoints = 2;
    // Ends the old poison first, so that the next call starts a new one of 5 instead of comparing
    // it with the 6 still running.
    hero->m_PoisonTimer = 0;
    hero->SetPoisonTime(5.0f);
    // The short interval fits enough ticks into one second to use up both hit points.
    hero->m_PoisonTickInterval = 0.5f;
    EXPECT_FALSE(hero->UpdatePoison(false, 1.0f, false, false));
    EXPECT_EQ(hero->m_HitPoints, 0) << "never below 0";
    EXPECT_FALSE(hero->UpdatePoison(false, 1.0f, false, false)) << "nothing without hit points";

    hero->StartDivineShield(5);
    // A second shield adds to a running one, both to the time left and to the full length: 5 + 2 =
    // 7.
    hero->StartDivineShield(2);
    EXPECT_FLOAT_EQ(hero->m_DivineShieldTime, 7);
    EXPECT_FLOAT_EQ(hero->m_DivineShieldLength, 7);
    EXPECT_FALSE(hero->UpdateDivineShield(6.9f));
    // 6.9 + 0.2 is more than 7, so the shield ends and its time is set to exactly 0 instead of
    // going below.
    EXPECT_TRUE(hero->UpdateDivineShield(0.2f));
    EXPECT_EQ(hero->m_DivineShieldTime, 0.0f);
    // Once the shield has run out, the length starts over at 1 and does not grow to 8.
    hero->StartDivineShield(1);
    EXPECT_FLOAT_EQ(hero->m_DivineShieldLength, 1) << "a new shield";

    hero->m_HitPoints = 8;
    // 8 + 5 would be 13, and the warrior's maximum of 10 caps it.
    hero->AddHealthVials(5);
    EXPECT_EQ(hero->m_HitPoints, 10);
}

// --- death and the tombstone -----------------------------------------------------------------

TEST_F(CharacterRulesTest, DeathMovesTheGoldToTheTombstone) {
    // Gold and pool are given before and after one death. On insane 5000 - 2000 leaves 3000 for
    // the pool, and a loss of 8000 leaves nothing. In the last case 0xFFFFFFF0 + 0x100 would wrap
    // to 0xF0 in 32 bits, so the pool has to stop at its largest value.
    struct Case {
        const char* m_What;
        u8 m_Difficulty;
        u8 m_Freeplay;
        u16 m_DeathsBefore;
        u32 m_Gold;
        u32 m_Corpse;
        u32 m_CorpseAfter;
        u32 m_GoldAfter;
    } cases[] = {
        {"casual: nothing lost", 0, 0, 0, 500, 200, 200, 500},
        {"normal: the pool", 1, 0, 0, 500, 200, 700, 0},
        {"insane third death: 8000 lost", 2, 0, 2, 5000, 0, 0, 0},
        {"insane first death: 2000 lost", 2, 0, 0, 5000, 0, 3000, 0},
        {"freeplay 2: a quarter lost", 1, 2, 0, 1000, 0, 750, 0},
        {"freeplay 3: 150 % stops at 0", 1, 3, 0, 1000, 0, 0, 0},
        {"no wrap of a full pool", 1, 0, 0, 0xFFFFFFF0u, 0x100, 0xFFFFFFFFu, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_What);
        KryCharacter* hero = AddCharacter(1);
        hero->m_Difficulty = c.m_Difficulty;
        // The freeplay loss follows the open game's level, so it is set there and not on the
        // character.
        hero->GetOpenGame()->m_FreeplayLevel = c.m_Freeplay;
        hero->m_Deaths = c.m_DeathsBefore;
        hero->m_Gold = c.m_Gold;
        hero->m_CorpseGold = c.m_Corpse;
        hero->PlayerDeadNotify();
        EXPECT_EQ(hero->m_Deaths, c.m_DeathsBefore + 1);
        EXPECT_TRUE(hero->m_DiedInThisGame);
        EXPECT_EQ(hero->m_CorpseGold, c.m_CorpseAfter);
        EXPECT_EQ(hero->m_Gold, c.m_GoldAfter);
        // A casual death leaves no corpse, and so no count of deaths since the tombstone either.
        EXPECT_EQ(hero->GetCorpseLevel() != nullptr, c.m_Difficulty != 0);
        EXPECT_EQ(hero->m_DeathsSinceTombstone, c.m_Difficulty != 0 ? 1 : 0);
        // Any death tells the gossips 2 and 24, a casual one included.
        EXPECT_EQ(hero->GetGossipState(2), 1);
        EXPECT_EQ(hero->GetGossipState(24), 1);
        m_Game->RemoveObject(hero);
    }
}

// The hook lambdas capture nothing, so what they read and record lies in static members.
struct HandHooks {
    static inline s32 s_Filled = 0;
    static inline std::vector<std::string> s_Calls;
};

TEST_F(CharacterRulesTest, TheTombstoneGivesTheGoldAndTheHandBack) {
    KryCharacter* hero = AddCharacter(1);
    hero->m_Gold = 5;
    hero->m_CorpseGold = 700;
    hero->SetCorpseLevel(hero->GetCurrentLevel());
    hero->m_DeathsSinceTombstone = 2;
    KryCharacterHooks& hooks = KryGetCharacterHooks();
    hooks.m_FilledHandSlots = [] { return HandHooks::s_Filled; };
    // Records which way the hand was reset, so the order of decisions can be compared as one list
    // at the end.
    hooks.m_ResetHand = [](bool restore) { HandHooks::s_Calls.push_back(restore ? "restore" : "reset"); };
    hooks.m_AskRestoreHand = [] { HandHooks::s_Calls.push_back("ask"); };
    hero->TombstoneFoundNotify();
    EXPECT_EQ(hero->m_Gold, 705u);
    EXPECT_EQ(hero->m_CorpseGold, 0u);
    EXPECT_FALSE(hero->GetCorpseLevel());
    EXPECT_EQ(hero->m_DeathsSinceTombstone, 0);
    // The four finds take the four ways in turn. With no card to put back the hand is reset; with
    // a card that remembers its slot and an empty hand it is restored. Once a slot is filled the
    // player is asked, and a restore mark on a card restores without asking.
    hero->GetCard(3)->SetPreDeathSlot(2);
    hero->TombstoneFoundNotify();
    HandHooks::s_Filled = 1;
    hero->TombstoneFoundNotify();
    hero->GetCard(5)->SetRestoreMark(true);
    hero->TombstoneFoundNotify();
    EXPECT_EQ(HandHooks::s_Calls, (std::vector<std::string>{"reset", "restore", "ask", "restore"}));

    // A death rage charge costs more on insane: 1.3 per charge bought and the next.
    hero->m_Difficulty = 2;
    // 1000 * 1.3 = 1300 for the first charge and 1000 * 1.3 * 1.3 = 1690 after one was bought. On
    // normal the price stays at 1000 whatever was bought.
    EXPECT_EQ(hero->GetDeathRageChargeCost(), 1300u);
    hero->m_RageChargesBought = 1;
    EXPECT_EQ(hero->GetDeathRageChargeCost(), 1690u);
    hero->m_Difficulty = 1;
    EXPECT_EQ(hero->GetDeathRageChargeCost(), 1000u);
    hero->SetExp(1000000);
    // Rising to level 50 has charged the rage, so the flag is cleared before asking whether it can
    // be charged.
    hero->m_StateFlags[0] = false;
    hero->m_Gold = 999;
    EXPECT_FALSE(hero->CanChargeDeathRage());
    hero->m_Gold = 1000;
    EXPECT_TRUE(hero->CanChargeDeathRage());
}

// --- gossip and kills ----------------------------------------------------------------------------

TEST_F(CharacterRulesTest, GossipStatesRiseAndStayInRange) {
    KryCharacter* hero = AddCharacter(1);
    // Static, so that the hook can reach it without a capture.
    static std::vector<std::string> told;
    KryGetCharacterHooks().m_GossipRaised = [](u32 id, u8 from, u8 to) {
        told.push_back(std::to_string(id) + ":" + std::to_string(from) + ">" + std::to_string(to));
    };
    LogCapture log;
    hero->SetGossipState(3, 1);
    hero->SetGossipState(3, 2);
    // The states are 0 to 2 and the table's ids 0 to 39, so this call and the next are refused and
    // logged, which makes the count of 2 below.
    hero->SetGossipState(3, 3);
    hero->SetGossipState(40, 1);
    hero->RaiseGossip(3);
    EXPECT_EQ(hero->GetGossipState(3), 2) << "raising only lifts a 0";
    EXPECT_EQ(log.Count("SetGossipState(): incorrect id or state"), 2);
    EXPECT_EQ(hero->GetGossipState(99), 0);
    EXPECT_TRUE(log.Contains("GetGossipState(): incorrect id"));
    // The hook hears of real changes only: the two refused calls and the raise of a gossip already
    // at 2 leave no entry.
    EXPECT_EQ(told, (std::vector<std::string>{"3:0>1", "3:1>2"}));
}

TEST_F(CharacterRulesTest, KillLedgers) {
    KryCharacter* hero = AddCharacter(1);
    // The 10th kill of a shown type tells its family's gossip, once.
    for (int n = 1; n <= 9; ++n) EXPECT_EQ(hero->AddKill(101), u32(n));
    EXPECT_EQ(hero->GetGossipState(25), 0);
    EXPECT_EQ(hero->AddKill(101), 10u);
    EXPECT_EQ(hero->GetGossipState(25), 1);
    // State 2 lies above what a kill sets, so the 11th kill must not bring it back to 1.
    hero->SetGossipState(25, 2);
    hero->AddKill(101);
    EXPECT_EQ(hero->GetGossipState(25), 2);
    // Type 102 is counted under its shown type 101; 103 has none.
    hero->m_KillCounts.clear();
    EXPECT_EQ(hero->AddKill(102), 1u);
    // The entry is made for 101; type 102 gets none of its own.
    EXPECT_EQ(hero->m_KillCounts.size(), 1u);
    EXPECT_EQ(hero->m_KillCounts[0].m_TypeId, 101u);
    EXPECT_EQ(hero->AddKill(103), 0u);
    EXPECT_EQ(hero->GetMonsterCount(103), 0u);
    // Six families told open gossip 7.
    for (u32 id = 25; id <= 30; ++id) hero->SetGossipState(id, 1);
    // Starts at 9, so that one kill is the tenth and tells gossip 31 for family 7.
    hero->m_KillCounts = {{701, 9}};
    hero->AddKill(701);
    EXPECT_EQ(hero->GetGossipState(31), 1);
    EXPECT_EQ(hero->GetGossipState(7), 1);
    hero->m_KillCounts = {{101, 4}, {102, 3}, {701, 2}};
    // 4 + 3 + 2 = 9 kills of three types. 101 and 102 share family 1, which leaves two families
    // and 4 + 3 = 7 kills in the first.
    EXPECT_EQ(hero->CountKills(), 9u);
    EXPECT_EQ(hero->CountKilledTypes(), 3u);
    EXPECT_EQ(hero->CountKilledFamilies(), 2u);
    EXPECT_EQ(hero->CountFamilyKills(1), 7u);

    // The level's count of monsters still alive.
    KryFlexiLevel* level = hero->GetCurrentLevel();
    ASSERT_TRUE(level);
    hero->RegisterLevelMonster(101);
    hero->RegisterLevelMonster(101);
    // Type 1001 is not in the monster table, so it is not registered, and the level keeps a single
    // entry.
    hero->RegisterLevelMonster(1001);
    ASSERT_TRUE(level->m_Alloc);
    EXPECT_EQ(level->m_Alloc->m_Monsters.size(), 1u);
    KryKilledMonster monster{101, kKryMonsterCounterRegistered, 1, 1};
    hero->MonsterKilledNotify(monster);
    EXPECT_EQ(level->m_Alloc->m_Monsters[101].m_Total, 1);
    // The notification writes back into the monster: the flag tells that its place in the level's
    // count has been given up.
    EXPECT_TRUE(monster.m_Flags & kKryMonsterCounterCleared);
    LogCapture log;
    // With the count already at 0 a further kill is logged as a mismatch and the flag stays clear,
    // so the count cannot go below 0.
    level->m_Alloc->m_Monsters[101].m_Total = 0;
    KryKilledMonster again{101, kKryMonsterCounterRegistered, 1, 1};
    hero->MonsterKilledNotify(again);
    EXPECT_TRUE(log.Contains("MonsterKilledNotify -> Monster count mismatch (101)"));
    EXPECT_FALSE(again.m_Flags & kKryMonsterCounterCleared);
    KryKilledMonster stranger{201, kKryMonsterCounterRegistered, 1, 1};
    hero->MonsterKilledNotify(stranger);
    EXPECT_TRUE(log.Contains("MonsterKilledNotify -> Monster type not found! (201)"));
    // A boss's entry is negated: the first of its level, the length of its
    // heart list (not its id).
    level->m_Alloc->m_BossEntries = {3, 2, 2};
    // The boss has id 3 and a heart list of length 2. The search goes by length, so the entry 3
    // stays as it is and the first 2 turns negative. A second such kill skips the -2 and takes the
    // next 2.
    KryKilledMonster boss{0, 0, 0, 0, true, 3, 2};
    hero->MonsterKilledNotify(boss);
    EXPECT_EQ(level->m_Alloc->m_BossEntries, (std::vector<s16>{3, -2, 2}));
    hero->MonsterKilledNotify(boss);
    EXPECT_EQ(level->m_Alloc->m_BossEntries, (std::vector<s16>{3, -2, -2}));
}

TEST_F(CharacterRulesTest, KillsRaiseTheFamilysAdeptAchievementAtItsThresholds) {
    Vek::RefPtr<LumAchievManager> achievements(new LumAchievManager);
    // Family 1 counts for achievement 7, family 2 for 11, which has no thresholds.
    AddStrings("achiev_0_07_1 = \"a\"\nachiev_0_07_1_max = \"2\"\nachiev_0_07_2 = \"b\"\nachiev_0_07_2_max = \"3\"\n"
               "achiev_0_07_3 = \"c\"\nachiev_0_07_3_max = \"4\"\nachiev_0_11_3 = \"d\"\n");
    KryCharacter* hero = AddCharacter(1);
    // Registers each monster before killing it, so that the level has a count to lower and no
    // mismatch is logged.
    auto kill = [hero](u32 type) {
        hero->RegisterLevelMonster(type);
        KryKilledMonster monster{type, kKryMonsterCounterRegistered, 1, 1};
        hero->MonsterKilledNotify(monster);
    };
    const LumAchievManager::Record* demons = achievements->GetRecord(7);
    // The thresholds are 2, 3 and 4 kills, so the level rises on each of the kills 2 to 4 and
    // stays at 3 on the fifth.
    const u32 levels[] = {0, 1, 2, 3, 3};
    for (u32 n = 1; n <= 5; ++n) {
        kill(101);
        EXPECT_EQ(demons->m_Level, levels[n - 1]) << n << " kills";
        EXPECT_EQ(demons->m_Progress, s32(std::min(n, 4u))) << "capped at the last threshold";
    }
    kill(201);
    EXPECT_EQ(achievements->GetRecord(11)->m_Level, 0u) << "no threshold, no level";
}

TEST_F(CharacterRulesTest, QuestBossesAndAchievements) {
    Vek::RefPtr<LumAchievManager> achievements(new LumAchievManager);
    AddStrings("achiev_0_18_1 = \"one\"\nachiev_0_18_2 = \"two\"\n");
    KryCharacter* rogue = AddCharacter(2);
    // Quest bosses have negative ids, and the gossip they raise is the id without its sign: -13
    // tells gossip 13.
    rogue->QuestBossKilledNotify(-13);
    EXPECT_EQ(achievements->GetRecord(18)->m_Progress, 2) << "the rogue's bit";
    EXPECT_EQ(achievements->GetRecord(18)->m_Level, 1u);
    EXPECT_EQ(rogue->GetGossipState(13), 1);
    EXPECT_EQ(achievements->GetRecord(67)->m_Level, 1u) << "no cauldron draw bought";
    KryCharacter* warrior = AddCharacter(1);
    warrior->m_Difficulty = 2;
    warrior->QuestBossKilledNotify(-1);
    // The progress is a set of bits, one for each class: the rogue's 2 and the warrior's 1 make 3.
    // The level counts the classes, so it is now 2.
    EXPECT_EQ(achievements->GetRecord(18)->m_Progress, 3);
    EXPECT_EQ(achievements->GetRecord(18)->m_Level, 2u);
    EXPECT_EQ(achievements->GetRecord(68)->m_Level, 1u) << "insane, no healer bought";
    LogCapture log;
    warrior->QuestBossKilledNotify(-5);
    EXPECT_TRUE(log.Contains("Quest achievement: wrong boss id (-5)"));
}

// --- the reset and the first game -----------------------------------------------------------------

TEST_F(CharacterRulesTest, AResetMakesANewCharacterWithItsFirstGame) {
    KryCharacter* mage = AddCharacter(3);
    EXPECT_EQ(mage->m_HitPoints, 5);
    EXPECT_EQ(mage->m_MaxMana, 10);
    // The mage starts with 5 hit points and 10 mana, and the lists hold 50 - 5 = 45 and 50 - 10 =
    // 40 positions. The warrior's two counts are the other way round.
    EXPECT_EQ(mage->m_HealthScrolls.size(), 45u);
    EXPECT_EQ(mage->m_ManaScrolls.size(), 40u);
    for (size_t k = 0; k < mage->m_HealthScrolls.size(); ++k) {
        EXPECT_GE(mage->m_HealthScrolls[k], f32(k + 1)) << "row k + 1's range";
        EXPECT_LE(mage->m_HealthScrolls[k], f32(k + 2));
    }
    // Index 9 is row 10 of the scroll table, whose experience range starts at 2 * 10 = 20.
    EXPECT_GE(mage->m_ExpScrolls[9], 20.0f);
    KryCharacter* warrior = AddCharacter(1);
    EXPECT_EQ(warrior->m_HealthScrolls.size(), 40u);
    EXPECT_EQ(warrior->m_ManaScrolls.size(), 45u);
    EXPECT_EQ(m_Game->m_ClassFlags[0], 1);

    // Everything of a run goes; the slot's files stay unless asked.
    warrior->SetExp(5000);
    warrior->m_Gold = 900;
    // 60 states, more than the table's 40 ids, so the reset has to restore the length as well as
    // the values.
    warrior->m_GossipStates.assign(60, 2);
    warrior->m_KillCounts = {{101, 3}};
    warrior->m_Deaths = 4;
    warrior->m_OpenCardSlots = 7;
    // A second game, so that the single game found after the reset shows that the old ones were
    // removed.
    warrior->InsertObject(new KryFlexiGame("1_maze", true));
    // Puts a char.vek into the slot, so that the two resets below can show that only the one with
    // true deletes it.
    ASSERT_TRUE(warrior->Save());
    warrior->ResetToDefaults(false);
    EXPECT_EQ(warrior->m_Level, 1);
    EXPECT_EQ(warrior->m_Exp, 0u);
    EXPECT_EQ(warrior->m_Gold, 0u);
    EXPECT_EQ(warrior->m_GossipStates, std::vector<u8>(40, 0));
    EXPECT_TRUE(warrior->m_KillCounts.empty());
    EXPECT_EQ(warrior->m_Deaths, 0);
    EXPECT_EQ(warrior->m_OpenCardSlots, 3);
    EXPECT_EQ(warrior->m_AttackChoice, 6);
    EXPECT_EQ(warrior->m_CauldronPriceBase, 50u);
    EXPECT_FLOAT_EQ(warrior->m_SlotHintTimer, 0.0f) << "-10, then the purchase hint as it becomes current";
    EXPECT_EQ(warrior->m_Difficulty, 1);
    ASSERT_EQ(warrior->GetGames().size(), 1u);
    KryFlexiGame* game = warrior->GetGames()[0];
    EXPECT_EQ(game->GetName(), "0_unnamed") << "numbered, without a balance tileset to name it after";
    EXPECT_EQ(warrior->GetOpenGame(), game);
    // The first game gets the shortest length in the globals table, g_game_mod_min = 4.
    EXPECT_FLOAT_EQ(game->m_ModLength, 4.0f);
    ASSERT_GE(game->GetLevelCount(), 2u);
    EXPECT_EQ(warrior->GetCurrentLevel(), game->GetLevels()[0]);
    // The reset also makes its character the current one, so here the warrior has taken over from
    // the mage.
    EXPECT_EQ(m_Game->m_CurrentCharacter, warrior);
    EXPECT_TRUE(std::filesystem::exists(SlotFile(1, "char.vek")));
    warrior->ResetToDefaults(true);
    EXPECT_FALSE(std::filesystem::exists(SlotFile(1, "char.vek")));
    EXPECT_TRUE(std::filesystem::exists(SlotFile(1, "").parent_path())) << "the slot folder stays";

    // Slot 0 means no slot. There is no folder to clear then, and the call only logs.
    warrior->m_SlotNumber = 0;
    LogCapture log;
    warrior->ClearDungeonSaves();
    EXPECT_TRUE(log.Contains("Can not clear saves on character with no slot"));
}

}  // namespace
