// Generated games: their structure against a stored dump, the level lengths,
// the reward allocation's budgets, the game's states and set-ups.

#include "engine/core/object/property.h"
#include "engine/core/root/random.h"
#include "game/app/character/kry_character.h"
#include "tests/game/app/levels/run_fixture.h"
#include "tests/support/record_serializator.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>

namespace {

using KryTest::RunTest;
using VekTest::LogCapture;

// Plays and rebuilds games under a hero and checks them by their fields, their DumpStructure text
// and the lines they log. Most tests take the hero's open game from AddCharacter or insert a
// KryFlexiGame by hand, set its raw fields to reach the state wanted, run one step of the game's
// life and read the result back. The random generator and the game hooks are shared beyond a
// single game, so tests that depend on a given draw seed the generator first and the hook is put
// back after use. A LogCapture has to exist before the call whose lines are read.
constexpr const char* kDumpPath = VEK_TEST_DATA_DIR "/levels/generated_games.txt";

// The value of a "NAME: %d" line of the log, -1 when there is none.
s64 Logged(const LogCapture& log, const std::string& name) {
    // The first match wins, so a second pass of the same calculation needs the log cleared before
    // it, or the old total is read. The match includes the colon: "FLEXI CARDS" does not pick up a
    // line that only starts alike. For "FLEXI GOLD: 120" the name has 10 characters, and the
    // number is read from position 12.
    for (const std::string& m : log.Messages())
        if (m.rfind(name + ": ", 0) == 0) return std::stoll(m.substr(name.size() + 2));
    return -1;
}

class FlexiGameTest : public RunTest {
protected:
    // A character of slot 1 reset with the shared generator at the seed,
    // then playing games of the lengths.
    std::string PlayRun(u32 seed, const std::vector<f32>& lengths) {
        // The first character of the process draws the process's seed.
        KryCharacter::GetProcessSeed();
        // Seeding comes after that draw so that a run starts from the same generator state whether
        // or not the process seed existed before it.
        Vek::GetRandomEngine().Seed(seed);
        KryCharacter* hero = AddCharacter(1);
        std::string out = "== seed " + std::to_string(seed) + "\n" + hero->GetOpenGame()->DumpStructure();
        // A null game adds nothing to the dump, so the text holds the opening game and those that
        // PlayNextGame returned.
        for (f32 length : lengths)
            if (KryFlexiGame* game = PlayNextGame(hero, length)) out += game->DumpStructure();
        // The hero leaves so that the next run can set up slot 1 anew. The result is plain text by
        // now and refers to nothing of the hero's.
        m_Game->RemoveObject(hero, VEK_GROUP_MULTIPLE);
        return out;
    }
};

// The stored dump: set VEK_UPDATE_TEST_DATA to write it anew.
TEST_F(FlexiGameTest, FixedSeedsGiveTheStoredGames) {
    // Through the maze, its quest, the catacombs, their quest and into the hell
    // (the lengths of quest games are not asked for).
    const std::vector<f32> lengths = {16, 12, 16, 0, 9, 16, 16, 0, 16};
    // Both seeds are played twice in one process and in the same order, so state that leaks from
    // one run into the next shows as a difference even before the stored file is looked at.
    std::string dump;
    for (u32 seed : {1u, 2u}) dump += PlayRun(seed, lengths);
    EXPECT_EQ(PlayRun(1, lengths) + PlayRun(2, lengths), dump) << "the same again";
    // The write stands before the comparison, and the temporary stream closes at the end of its
    // statement, so the read below sees the complete new file. Binary mode keeps the line ends as
    // they are in the dump.
    if (std::getenv("VEK_UPDATE_TEST_DATA")) std::ofstream(kDumpPath, std::ios::binary) << dump;
    EXPECT_EQ(dump, VekTest::ReadFileBytes(kDumpPath));
    // After an update the dump equals its own file whatever it holds. This check still fails if
    // the run stopped short of the quest, the catacombs or the hell.
    for (const char* kind : {"_quest", "_catacombs", "_hell"}) EXPECT_NE(dump.find(kind), std::string::npos) << kind;
}

TEST_F(FlexiGameTest, LevelLengthsFillTheGameWithinTheirRange) {
    KryCharacter* hero = AddCharacter(1);
    KryFlexiGame* first = hero->GetOpenGame();
    EXPECT_EQ(first->GetName(), "0_maze");
    ASSERT_FALSE(first->GetLevels().empty());
    EXPECT_FLOAT_EQ(first->GetLevels()[0]->m_ModLength, 1.5f) << "(min + max) / 2 for the first game, any seed";
    EXPECT_EQ(first->m_LevelsOpen, 1);

    // A game needs at least two levels of length 1 or more. A length of 1.5 cannot hold them: the
    // division fails with a log line and gives two levels, while the game's own length stays 1.5,
    // so the sum is not compared. A length of 0 becomes 4 before the division and therefore fits.
    struct Case {
        f32 m_Length;
        bool m_Fits;
    } cases[] = {{4, true}, {7.3f, true}, {16, true}, {1.5f, false}, {0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Length);
        Vek::RefPtr<KryFlexiGame> game(new KryFlexiGame("5_maze", true));
        hero->InsertObject(game.Get(), KryCharacter::kGroupGames, 1);
        game->m_ModLength = c.m_Length;
        LogCapture log;
        game->RegenerateGameStructure(1.0f, 2.0f);
        const f32 length = c.m_Length == 0 ? 4.0f : c.m_Length;
        EXPECT_FLOAT_EQ(game->m_ModLength, length) << "a length of 0 takes the shortest game's";
        const std::vector<KryFlexiLevel*> levels = game->GetLevels();
        ASSERT_GE(levels.size(), 2u);
        f32 sum = 0;
        for (size_t i = 0; i < levels.size(); ++i) {
            EXPECT_EQ(levels[i]->GetName(), std::to_string(i));
            // The small allowance is for float rounding when the game's length is spread over its
            // levels.
            EXPECT_GE(levels[i]->m_ModLength, 1.0f - 1e-5f);
            sum += levels[i]->m_ModLength;
        }
        EXPECT_EQ(log.Contains("Failed to divide game into levels"), !c.m_Fits);
        if (c.m_Fits)
            EXPECT_NEAR(sum, length, 1e-4f);
        else
            EXPECT_EQ(levels.size(), 2u) << "two levels at the shortest length";
        // The same seed gives the same levels.
        std::vector<f32> before;
        // The lengths are copied and the levels fetched anew after the second call, so the
        // comparison does not rely on the earlier level pointers outliving a regeneration.
        for (KryFlexiLevel* l : levels) before.push_back(l->m_ModLength);
        game->RegenerateGameStructure(1.0f, 2.0f);
        std::vector<f32> again;
        for (KryFlexiLevel* l : game->GetLevels()) again.push_back(l->m_ModLength);
        EXPECT_EQ(again, before);
        hero->RemoveObject(game.Get(), KryCharacter::kGroupGames);
    }
}

TEST_F(FlexiGameTest, TheAllocationSpendsTheGamesBudgets) {
    KryCharacter* hero = AddCharacter(1);
    const std::vector<f32> lengths = {16, 12, 16, 0, 9, 16};
    // The bound is inclusive: with six lengths, seven games are looked at, the opening one and one
    // after each game played.
    for (size_t g = 0; g <= lengths.size(); ++g) {
        KryFlexiGame* game = hero->GetOpenGame();
        ASSERT_TRUE(game);
        SCOPED_TRACE(game->GetName());
        if (!game->IsQuestGame()) {
            // Counts are added to what an allocation already holds, so the levels are emptied
            // first. Otherwise the sums would include an earlier pass and exceed the logged
            // budgets.
            for (KryFlexiLevel* level : game->GetLevels()) level->ResetAllocation(true);
            LogCapture log;
            game->ComputeLevelAllocations();
            // The keys are the ends of the log's own names, so each sum finds its budget line as
            // "FLEXI " plus the key.
            std::map<std::string, s64> sums;
            u32 milestones = 0;
            s32 largest = 0;
            for (KryFlexiLevel* level : game->GetLevels()) {
                const KryLevelAlloc& a = *level->m_Alloc;
                sums["GOLD"] += a.m_Gold;
                sums["CARDS"] += a.m_Cards;
                sums["CARD UPGRADES"] += a.m_UpgradeCards;
                sums["MAGIC CARDS"] += a.m_MagicCards;
                sums["LEGENDARY CARDS"] += a.m_LegendaryCards;
                sums["COMPONENTS"] += a.m_Components;
                sums["GOLDEN KEYS"] += a.m_GoldenKeys;
                // Counts the levels that cross a sixteen-mod mark. Each of them brings one upgrade
                // card and one magic card on top of the logged budget: with a budget of 5 and two
                // such levels, the sum has to be 7.
                milestones += level->SpansSixteenModMark();
                for (s16 b : a.m_BossEntries) {
                    EXPECT_GE(b, 2);
                    largest = std::max<s32>(largest, b);
                }
            }
            for (auto& [name, sum] : sums) {
                const u32 extra = name == "CARD UPGRADES" || name == "MAGIC CARDS" ? milestones : 0;
                EXPECT_EQ(sum, Logged(log, "FLEXI " + name) + extra) << name;
            }
            EXPECT_GT(sums["GOLD"], 0);
            const std::vector<s16>& last = game->GetLevels().back()->m_Alloc->m_BossEntries;
            // With no boss anywhere, largest stays 0 and the search fails, so this also demands
            // that the last level has a boss. Earlier levels may hold one of equal size.
            EXPECT_NE(std::find(last.begin(), last.end(), largest), last.end()) << "the biggest boss comes last";
            if (game->IsFirstGame()) {
                EXPECT_EQ(sums["COMPONENTS"] + sums["MAGIC CARDS"] + sums["LEGENDARY CARDS"], 0);
                EXPECT_TRUE(game->GetLevels().front()->m_Alloc->m_BossEntries.empty())
                    << "a game from mod 0 keeps its first level free of bosses";
            }
            // A second pass logs the same totals, adds the counts again and replaces the gold.
            log.Clear();
            game->ComputeLevelAllocations();
            EXPECT_EQ(Logged(log, "FLEXI GOLD"), sums["GOLD"]);
            // This pass runs without a reset on purpose: 10 cards become 20, while the gold stays
            // at one budget. A caller that wants fresh counts has to reset the levels first.
            s64 cards = 0, gold = 0;
            for (KryFlexiLevel* level : game->GetLevels()) {
                cards += level->m_Alloc->m_Cards;
                gold += level->m_Alloc->m_Gold;
            }
            EXPECT_EQ(cards, 2 * sums["CARDS"]);
            EXPECT_EQ(gold, sums["GOLD"]);
        }
        // The last round only checks, as there is no length left to play. The game pointer is
        // fetched again at the top of the loop because the open game changes here.
        if (g < lengths.size()) PlayNextGame(hero, lengths[g]);
    }
}

TEST_F(FlexiGameTest, LevelStatesFollowTheCounter) {
    KryCharacter* hero = AddCharacter(1);
    Vek::RefPtr<KryFlexiGame> game(new KryFlexiGame("", true));
    hero->InsertObject(game.Get());
    game->m_ModLength = 5.0f;
    // With the shortest and the longest level both 1, a length of 5 can only give five levels,
    // which the state strings below rely on.
    game->RegenerateGameStructure(1.0f, 1.0f);
    const std::vector<KryFlexiLevel*> levels = game->GetLevels();
    ASSERT_EQ(levels.size(), 5u);
    // The counter's magnitude is the number of the furthest open level, counted from one, and a
    // negative sign says that it was visited. So 3 means two levels passed and the third open but
    // not entered, and -3 the same with the third entered. One past the last level, -6 for five
    // levels, means that all are passed and the game is closed.
    struct Case {
        s8 m_Counter;
        // Per level: open, visited, passed.
        const char* m_States;
    } cases[] = {
        {3, "ovp ovp o-- --- ---"},
        {-3, "ovp ovp ov- --- ---"},
        {1, "o-- --- --- --- ---"},
        {-6, "ovp ovp ovp ovp ovp"},
    };
    for (const Case& c : cases) {
        game->m_LevelsOpen = c.m_Counter;
        std::string states;
        for (KryFlexiLevel* l : levels)
            states += std::string(states.empty() ? "" : " ") + (l->IsOpen() ? "o" : "-") +
                      (l->IsVisited() ? "v" : "-") + (l->IsPassed() ? "p" : "-");
        EXPECT_EQ(states, c.m_States) << int(c.m_Counter);
    }
    EXPECT_TRUE(game->IsClosed());
    EXPECT_EQ(levels[4]->GetNextLevel(), nullptr);
    EXPECT_EQ(levels[1]->GetNextLevel(), levels[2]);
    // The level at index 2 mixes in 3, its number counted from one.
    EXPECT_EQ(levels[2]->GetLevelSeed(), game->m_RandomSeed ^ 3u);

    LogCapture log;
    // The counter is still -6 from the last case, so the game is closed and a further Close only
    // logs.
    game->Close(true);
    EXPECT_TRUE(log.Contains("KryFlexiLevel::Close() -> Cannot close a game which is not open"));
    // Opens the game again with two levels open: index 3 is refused, index 1 is accepted.
    game->m_LevelsOpen = 2;
    levels[3]->SetAsCurrent();
    EXPECT_TRUE(log.Contains("KryFlexiLevel::SetAsCurrent -> The level is not open"));
    levels[1]->SetAsCurrent();
    EXPECT_EQ(hero->GetCurrentLevel(), levels[1]);
    // An ordinary game closes even when told that it was not finished: five levels give -(5 + 1).
    // A quest game behaves differently and stays open.
    game->Close(false);
    EXPECT_EQ(game->m_LevelsOpen, -6);
    EXPECT_TRUE(game->IsClosed());
}

TEST_F(FlexiGameTest, QuestGamesAndTheirStages) {
    KryCharacter* hero = AddCharacter(1);
    hero->m_CollectedAdjGold = 0;
    Vek::RefPtr<KryFlexiGame> quest(new KryFlexiGame("1_maze_quest", true));
    // The high four bits hold the quest level and the low four the tileset, here level 1 in
    // tileset 0. The byte is set before the insertion, since a game without a tileset would be set
    // up on joining the hero.
    quest->m_TilesetByte = 0x10;
    hero->InsertObject(quest.Get());
    EXPECT_EQ(quest->GetName(), "1_maze_quest") << "a game with its tileset is not set up again";
    hero->SetCurrentGame(quest.Get());
    quest->SetupQuestGame(77);
    ASSERT_EQ(quest->GetLevelCount(), 1u);
    KryFlexiLevel* level = quest->GetLevels()[0];
    EXPECT_EQ(level->GetName(), "quest");
    EXPECT_EQ(hero->GetCurrentLevel(), level);
    EXPECT_EQ(quest->m_RandomSeed, 77u);
    EXPECT_EQ(hero->m_RemainingGameExp, 1500);
    // Gold at the start mod 4 is below the reward: the bonus tops it up, capped at 0.3 x 1200.
    EXPECT_EQ(level->m_Alloc->m_Gold, 1200u);
    EXPECT_EQ(level->m_Alloc->m_BonusGold, 360u);
    LogCapture log;
    // Setting up is refused while the quest has its level, so a Close, which empties the levels,
    // has to come between two set-ups.
    quest->SetupQuestGame(78);
    EXPECT_TRUE(log.Contains("KryFlexiGame::SetupQuestGame() -> Levels not empty"));
    EXPECT_EQ(quest->GetQuestDropCount(), 3u);

    quest->Close(false);
    EXPECT_EQ(quest->GetLevelCount(), 0u);
    EXPECT_EQ(quest->GetQuestLevel(), 1) << "not finished: the stage stays";
    EXPECT_FALSE(quest->IsClosed());
    // Starting from stage 1, each finished quest moves up by one: 2, 3, 4, 5. The second 5 shows
    // that the stage stops there. A closed quest can be set up again.
    for (u8 stage : {2, 3, 4, 5, 5}) {
        quest->SetupQuestGame(79);
        quest->Close(true);
        EXPECT_EQ(quest->GetQuestLevel(), stage);
        EXPECT_TRUE(quest->IsClosed());
    }
    u32 most = 0;
    for (int i = 0; i < 50; ++i) most = std::max(most, quest->GetQuestDropCount());
    EXPECT_LE(most, 7u);
    // A quest game answers 1 whatever the experience, unlike an ordinary game whose levels are
    // worth nothing, which hands back the whole amount.
    EXPECT_EQ(quest->ComputePerHeartXP(500), 1.0f);
}

// Healing in a quest neither passes its level nor fells its boss; a record
// of version 3 kept both in one flag and reads as it did.
TEST_F(FlexiGameTest, HealingAndTheQuestBossKeepTheirOwnFlags) {
    KryCharacter* hero = AddCharacter(1);
    Vek::RefPtr<KryFlexiGame> quest(new KryFlexiGame("1_hell_quest", true));
    quest->m_TilesetByte = 0x12;
    hero->InsertObject(quest.Get());
    hero->SetCurrentGame(quest.Get());
    quest->SetupQuestGame(5);
    KryFlexiLevel* level = quest->GetLevels()[0];
    // The hero is brought down to one hit point so that refreshing the vials has something to
    // heal.
    hero->m_HitPoints = 1;
    hero->RefreshVials(false);
    EXPECT_TRUE(quest->IsHealed());
    EXPECT_FALSE(quest->IsQuestBossDefeated());
    EXPECT_FALSE(level->IsPassed());
    quest->SetQuestBossDefeated();
    EXPECT_TRUE(level->IsPassed());

    // Both flags survive the record apart.
    for (const auto [healed, boss] : {std::pair{true, false}, {false, true}, {true, true}}) {
        // Both games are made afresh for each pair, so a flag found in the loaded one can only
        // have come from the record.
        Vek::RefPtr<KryFlexiGame> stored(new KryFlexiGame("g", true));
        stored->m_TilesetByte = 0x12;
        if (healed) stored->SetHealed();
        if (boss) stored->SetQuestBossDefeated();
        Vek::RefPtr<KryFlexiGame> loaded(new KryFlexiGame("g"));
        ASSERT_TRUE(VekTest::LoadBlock(loaded.Get(), VekTest::SaveBlock(stored.Get())));
        EXPECT_EQ(loaded->IsHealed(), healed);
        EXPECT_EQ(loaded->IsQuestBossDefeated(), boss);
    }

    // Version 3: the same record without the last byte and one flag for both.
    for (const u8 tilesetByte : {u8(0x12), u8(0x02)})
        for (const bool flag : {false, true}) {
            SCOPED_TRACE(testing::Message() << int(tilesetByte) << " " << flag);
            Vek::RefPtr<KryFlexiGame> stored(new KryFlexiGame("g", true));
            stored->m_TilesetByte = tilesetByte;
            stored->m_ColorScheme = 2;
            // The flag goes in raw, past SetHealed and SetQuestBossDefeated, because the old
            // record knew just this one.
            stored->m_Flags[0] = flag;
            std::string bytes = VekTest::SaveBlock(stored.Get());
            ASSERT_FALSE(bytes.empty());
            // Turns the current record into the old one: the last byte goes and the first, the
            // version, becomes 3. The check for an empty block above guards both edits. A new
            // field in the record would make dropping one byte insufficient.
            bytes.pop_back();
            bytes[0] = 3;
            Vek::RefPtr<KryFlexiGame> loaded(new KryFlexiGame("g"));
            ASSERT_TRUE(VekTest::LoadBlock(loaded.Get(), bytes));
            EXPECT_EQ(loaded->IsHealed(), flag);
            EXPECT_EQ(loaded->IsQuestBossDefeated(), flag);
            // The color scheme and the quest level show that the other fields still read from
            // their right places. The two tileset bytes give quest levels 1 and 0, as 0x12 >> 4 is
            // 1 and 0x02 >> 4 is 0.
            EXPECT_EQ(loaded->m_ColorScheme, 2);
            EXPECT_EQ(loaded->GetQuestLevel(), tilesetByte >> 4);
        }
}

TEST_F(FlexiGameTest, TilesetFreeplayPlaceAndRuleSets) {
    KryCharacter* hero = AddCharacter(1);
    Vek::RefPtr<KryFlexiGame> game(new KryFlexiGame("7_maze", true));
    hero->InsertObject(game.Get(), KryCharacter::kGroupGames, 1);
    // Changing the tileset renames the game but keeps the number in front, so 7_maze turns into
    // 7_hell.
    game->SetTileset(2);
    EXPECT_EQ(game->GetName(), "7_hell");
    game->SetTileset(9);
    EXPECT_EQ(game->GetName(), "7_hell") << "an index without a tileset keeps the name";

    // A freeplay game lies within its tileset's range, past its first 4 mods in the maze.
    game->m_FreeplayLevel = 1;
    game->m_ModLength = 6.0f;
    for (u32 seed = 1; seed <= 20; ++seed) {
        Vek::GetRandomEngine().Seed(seed);
        game->SetTileset(0);
        const f32 ref = game->SetRandomFRModRef();
        EXPECT_GE(ref, 4.0f);
        // The maze ends at 115 / 3, about 38.33, so a game of length 6 has to start between 4 and
        // about 32.33 to lie wholly inside.
        EXPECT_LE(ref + game->m_ModLength, 115.0f / 3 + 1e-4f);
    }
    // A reference past the range is pulled back on reading: 100 gives about 32.33. The stored
    // value stays 100, as the read without a tileset shows further down.
    game->m_FreeplayModRef = 100.0f;
    EXPECT_FLOAT_EQ(game->GetCurrentMod(), 115.0f / 3 - 6.0f) << "kept inside the range";
    game->SetTileset(-1);
    LogCapture log;
    EXPECT_EQ(game->SetRandomFRModRef(), 0.0f);
    EXPECT_TRUE(log.Contains("KryFlexiGame::SetRandomFRModRef -> Failed to get tileset"));
    EXPECT_FLOAT_EQ(game->GetCurrentMod(), 100.0f) << "no tileset: the reference itself";
    EXPECT_EQ(game->SelectRandomRuleset().m_RuleSet, nullptr);

    // Rule-set windows are half-open: a game at the middle of the maze takes the late one.
    game->m_FreeplayLevel = 0;
    // With freeplay off, the current mod comes from the cached start, which the cases overwrite to
    // place the game without playing up to it.
    game->SetTileset(0);
    hero->SetCurrentGame(game.Get());
    const f32 end = m_Game->GetTilesetModRange(m_Tilesets[0]).second;
    // The range is split at its half. With an end near 38.33, a start of 19.13 is still early and
    // 19.17 is late.
    struct Case {
        f32 m_Start;
        const char* m_RuleSet;
    } cases[] = {{0.0f, "default_early"}, {end * 0.499f, "default_early"}, {end * 0.5f, "default_late"}};
    for (const Case& c : cases) {
        game->m_StartModCache = c.m_Start;
        EXPECT_EQ(game->SelectRandomRuleset().m_Name, c.m_RuleSet) << c.m_Start;
    }
    game->m_StartModCache = end;
    // The pick without a tileset above may have left the same line in the log, so it is cleared to
    // tie the message to this call.
    log.Clear();
    EXPECT_EQ(game->SelectRandomRuleset().m_RuleSet, nullptr) << "the end of the range is in no window";
    EXPECT_TRUE(log.Contains("KryFlexiGame::SelectRandomRuleset() -> vector is empty"));
}

TEST_F(FlexiGameTest, PerHeartExperienceAndBosses) {
    KryCharacter* hero = AddCharacter(1);
    KryFlexiGame* game = hero->GetOpenGame();
    f32 worth = 0;
    // The worth of the whole game is the sum over its levels, and the experience is divided by it:
    // 1000 over a worth of 250 would give 4 for each heart.
    for (KryFlexiLevel* level : game->GetLevels()) worth += level->ComputeMonsterXP();
    ASSERT_GT(worth, 1.0f);
    EXPECT_FLOAT_EQ(game->ComputePerHeartXP(1000), 1000 / worth);
    // Without allocations the levels have no worth to divide by, so the experience comes back
    // undivided. The warning starts at 10: 9 passes silently.
    for (KryFlexiLevel* level : game->GetLevels()) level->m_Alloc.reset();
    LogCapture log;
    EXPECT_FLOAT_EQ(game->ComputePerHeartXP(9), 9.0f);
    EXPECT_FALSE(log.Contains("High exp, low hearts"));
    EXPECT_FLOAT_EQ(game->ComputePerHeartXP(10), 10.0f);
    EXPECT_TRUE(log.Contains("KryFlexiGame::ComputePerHeartXP -> High exp, low hearts!"));

    // At mod 0 the boss levels lie in [3, 2]: the level is 3; at 115 in [4, 5].
    KryBossPick pick = game->PickBoss();
    EXPECT_EQ(pick.m_Level, 3);
    // The hook returns the level it was given plus 1000, so the type proves that it was called
    // with the very level that the pick reports.
    KryGetFlexiGameHooks().m_PickBossType = [](u8 level, Vek::RandomEngine&) { return s32(1000 + level); };
    game->m_StartModCache = 115.0f;
    for (int i = 0; i < 20; ++i) {
        pick = game->PickBoss();
        EXPECT_GE(pick.m_Level, 4);
        EXPECT_LE(pick.m_Level, 5);
        EXPECT_EQ(pick.m_Type, 1000 + pick.m_Level);
    }
    // The hooks are shared by the process. Left in place, this one would decide the boss types of
    // later tests too.
    KryGetFlexiGameHooks().m_PickBossType = nullptr;
}

TEST_F(FlexiGameTest, PropertiesReadAndWriteTheFields) {
    std::vector<VekString> names;
    for (auto* p : KryFlexiGame::StaticGetClass()->m_ValueProperties.Members()) names.push_back(p->GetDisplayName());
    // The lists are compared in order, so moving a property fails here as well as renaming one.
    EXPECT_EQ(names, (std::vector<VekString>{"Tileset", "ModLength", "Random Seed", "Quest Level", "Levels Open",
                                             "Last Level Visited", "Game closed", "Game Time", "Player Level On Start",
                                             "Freeplay Level", "Freeplay Mod Ref", "Color Scheme"}));
    std::vector<VekString> functions;
    for (auto* p : KryFlexiGame::StaticGetClass()->m_FunctionProperties.Members()) functions.push_back(p->GetName());
    EXPECT_EQ(functions, (std::vector<VekString>{"Regenerate game structure", "Compute Level Allocations",
                                                 "Set as current", "Close game"}));
    Vek::RefPtr<KryFlexiGame> game(new KryFlexiGame("g"));
    auto set = [&](const char* name, const char* text) {
        return KryFlexiGame::StaticGetClass()->FindValueProperty(name)->SetValueString(game.Get(), text);
    };
    auto get = [&](const char* name) {
        return KryFlexiGame::StaticGetClass()->FindValueProperty(name)->GetValueString(game.Get());
    };
    EXPECT_EQ(get("Tileset"), "-1");
    set("Quest Level", "3");
    // Both values share one byte, so writing the quest level must leave the tileset's half alone,
    // here the -1 of a game without a tileset.
    EXPECT_EQ(game->GetTileset(), -1) << "the quest level keeps the tileset";
    set("Levels Open", "4");
    set("Last Level Visited", "1");
    // The two properties are halves of one signed counter: "Levels Open" sets the magnitude and
    // "Last Level Visited" the sign, so 4 and 1 make -4.
    EXPECT_EQ(game->m_LevelsOpen, -4);
    set("Levels Open", "2");
    EXPECT_EQ(game->m_LevelsOpen, -2) << "the magnitude keeps the sign";
    set("Random Seed", "-5");
    EXPECT_EQ(game->m_RandomSeed, u32(-5));
    EXPECT_EQ(get("ModLength"), "0.000");
    LogCapture log;
    Vek::RefPtr<KryFlexiLevel> other(new KryFlexiLevel("l"));
    // A property of the game used on a level is refused and logged instead of writing into an
    // object of another class.
    EXPECT_FALSE(KryFlexiGame::StaticGetClass()->FindValueProperty("Game Time")->SetValueString(other.Get(), "1"));
    EXPECT_TRUE(log.Contains("GetSetMemberProp -> SetValue failed"));
}

TEST_F(FlexiGameTest, DataWithoutScalesDividesByNothing) {
    // Tilesets without weight share no mods; a level of length 0; equal game lengths.
    for (KryBalansTileset* t : m_Tilesets) t->m_ModWeight = 0.0f;
    // The shortest game is 4 long as well, so the range of game lengths has no width. This and the
    // weights are set before the hero is added, because adding it builds its first game from them.
    SetGlobal("g_game_mod_max", "4");
    KryCharacter* hero = AddCharacter(1);
    KryFlexiGame* game = hero->GetOpenGame();
    ASSERT_GE(game->GetLevelCount(), 2u);
    game->GetLevels()[0]->m_ModLength = 0.0f;
    for (KryFlexiLevel* level : game->GetLevels()) level->ResetAllocation(true);
    LogCapture log;
    game->ComputeLevelAllocations();
    s64 gold = 0;
    for (KryFlexiLevel* level : game->GetLevels()) {
        gold += level->m_Alloc->m_Gold;
        // A division of zero by zero would show here as a weight that is not finite, even if the
        // gold happened to add up.
        EXPECT_TRUE(std::isfinite(level->m_Alloc->m_Weight));
    }
    EXPECT_EQ(gold, Logged(log, "FLEXI GOLD"));
    EXPECT_EQ(game->SelectRandomRuleset().m_Name, "default_early") << "a range without width is progress 0";
    // Every level of length 0: the gold is shared evenly.
    for (KryFlexiLevel* level : game->GetLevels()) {
        level->m_ModLength = 0.0f;
        // The reset follows the new length, so that the next pass starts without the weights and
        // counts of the previous one.
        level->ResetAllocation(true);
    }
    log.Clear();
    game->ComputeLevelAllocations();
    gold = 0;
    for (KryFlexiLevel* level : game->GetLevels()) gold += level->m_Alloc->m_Gold;
    EXPECT_EQ(gold, Logged(log, "FLEXI GOLD"));
    // A freeplay key spacing of 0 gives no keys and the campaign's last stage.
    SetTable(KryGameData::kCosts, "Name;Value;\ngolden_key_fp_spacing;0;\n");
    hero->m_FreeplayLevel = 1;
    EXPECT_EQ(hero->GetGoldenKeyStage(), 2);
}

}  // namespace
