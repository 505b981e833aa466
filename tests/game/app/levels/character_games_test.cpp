// The character's runs: new games and their names, the mod sums, advancing
// through a game, the current path, freeplay progress and the play speed.

#include "engine/core/root/random.h"
#include "game/app/character/kry_character.h"
#include "game/app/character/kry_character_run.h"
#include "launcher/core/lum_achiev_manager.h"
#include "tests/game/app/levels/run_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

using VekTest::LogCapture;

class CharacterGamesTest : public KryTest::RunTest {
protected:
    // A finished game of the length, inserted as the screens make one.
    KryFlexiGame* AddFinishedGame(KryCharacter* hero, f32 length) {
        KryFlexiGame* game = PlayNextGame(hero, length);
        VisitAllLevels(game);
        game->Close(true);
        return game;
    }
};

TEST_F(CharacterGamesTest, NewGamesAreNumberedNamedAndColoured) {
    KryCharacter* hero = AddCharacter(1);
    // 4 + 20 + 13: the maze's range ends at 38.33; 37 stays in it, 38.33 - 0.01 leaves it.
    for (f32 length : {20.0f, 13.0f, 1.33f, 0.0f, 10.0f}) PlayNextGame(hero, length);
    std::vector<KryFlexiGame*> games = hero->GetGames();
    std::reverse(games.begin(), games.end());
    std::vector<std::string> names;
    for (size_t i = 0; i < games.size(); ++i) {
        names.push_back(games[i]->GetName());
        const u8 scheme = games[i]->m_ColorScheme;
        if (games[i]->IsQuestGame()) {
            EXPECT_EQ(scheme, 0);
            continue;
        }
        EXPECT_GE(scheme, 1);
        EXPECT_LE(scheme, 7);
        if (i > 0) {
            EXPECT_NE(scheme, games[i - 1]->m_ColorScheme);
        }
        if (i > 1) {
            EXPECT_NE(scheme, games[i - 2]->m_ColorScheme);
        }
    }
    EXPECT_EQ(names, (std::vector<std::string>{"0_maze", "1_maze", "2_maze", "3_maze", "4_maze_quest", "5_catacombs"}));
    EXPECT_EQ(hero->GetOpenGame()->GetName(), "5_catacombs");

    // After the first game "game" comes 1; a game read from a file is not set up.
    Vek::RefPtr<KryCharacter> other(new KryCharacter("other", 0));
    Vek::RefPtr<KryFlexiGame> read(new KryFlexiGame("game"));
    read->m_TilesetByte = 0x00;
    other->InsertObject(read.Get(), KryCharacter::kGroupGames, 1);
    EXPECT_EQ(read->GetName(), "game");
    Vek::RefPtr<KryFlexiGame> next(new KryFlexiGame("", true));
    other->InsertObject(next.Get());
    EXPECT_EQ(next->GetName(), "1_maze");
    EXPECT_EQ(other->GetGames().front(), next.Get()) << "new games go to the front";

    // The end of the hell gives the hell's quest.
    Vek::RefPtr<KryFlexiGame> last(new KryFlexiGame("9_hell", true));
    last->m_TilesetByte = 0x02;
    last->m_ModLength = 115.05f - next->m_ModLength;
    other->InsertObject(last.Get(), KryCharacter::kGroupGames, 0);
    Vek::RefPtr<KryFlexiGame> after(new KryFlexiGame("", true));
    other->InsertObject(after.Get());
    EXPECT_EQ(after->GetName(), "10_hell_quest");
}

TEST_F(CharacterGamesTest, NoBalanceTilesetLeavesANumberedDefaultName) {
    while (m_Game->m_BalanceTilesets.Size()) m_Game->RemoveObject(m_Game->GetBalanceTilesets()[0], kKryGroupBalanceTilesets);
    KryCharacter* hero = AddCharacter(1);
    EXPECT_EQ(hero->GetOpenGame()->GetName(), "0_unnamed");
    EXPECT_EQ(hero->GetOpenGame()->GetTileset(), -1);
    Vek::RefPtr<KryFlexiGame> next(new KryFlexiGame("", true));
    hero->InsertObject(next.Get());
    EXPECT_EQ(next->GetName(), "1_unnamed");
}

// The developer's mod setting counts as reached before the first game: the
// games start there, in the tileset of that mod; a value that is no
// positive number counts as 0.
TEST_F(CharacterGamesTest, TheDevelopersModSettingStartsTheFirstGameLater) {
    const struct {
        const char* m_Value;
        const char* m_Name;
        f32 m_Before;
    } cases[] = {{"50", "0_catacombs", 50.0f}, {"100.5", "0_hell", 100.5f}, {"-3", "0_maze", 0.0f},
                 {"40x", "0_maze", 0.0f}, {"", "0_maze", 0.0f}};
    u8 slot = 1;
    for (const auto& c : cases) {
        setenv("KRY_DEV_MOD", c.m_Value, 1);
        KryCharacter* hero = AddCharacter(slot++);
        EXPECT_EQ(hero->GetOpenGame()->GetName(), c.m_Name) << c.m_Value;
        EXPECT_FLOAT_EQ(hero->GetModBeforeGame(hero->GetOpenGame()), c.m_Before) << c.m_Value;
    }
    unsetenv("KRY_DEV_MOD");
}

// Past the campaign the developer's freeplay setting unlocks that many
// difficulties, and the first game is played at the highest; short of the
// campaign's end, or out of range, it changes nothing. A hero past the
// campaign has seen the game-length frame.
TEST_F(CharacterGamesTest, TheDevelopersFreeplaySettingUnlocksDifficultiesPastTheCampaign) {
    const struct {
        const char *m_Mod, *m_Freeplay;
        u8 m_Unlocked;
    } cases[] = {{"116", "2", 2}, {"116", "4", 4}, {"116", "", 1}, {"116", "5", 1}, {"50", "3", 0}};
    u8 slot = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.m_Freeplay << " from mod " << c.m_Mod);
        setenv("KRY_DEV_MOD", c.m_Mod, 1);
        setenv("KRY_DEV_FREEPLAY", c.m_Freeplay, 1);
        KryCharacter* hero = AddCharacter(slot++);
        EXPECT_EQ(hero->m_FreeplayLevel, c.m_Unlocked);
        EXPECT_EQ(hero->GetOpenGame()->m_FreeplayLevel, c.m_Unlocked);
        EXPECT_EQ(hero->m_NoticeFlags[2], c.m_Unlocked > 0) << "the game-length frame seen in the campaign";
    }
    unsetenv("KRY_DEV_FREEPLAY");
    unsetenv("KRY_DEV_MOD");
}

// The developer's quest is played from the mod where the campaign brings
// it, as what is drawn by the mods reached (the stolen cards' guards) finds
// nothing at mod 0; a mod setting of its own wins.
TEST_F(CharacterGamesTest, TheDevelopersQuestStartsWhereTheCampaignBringsIt) {
    const struct {
        const char *m_Quest, *m_Mod;
        s32 m_Tileset;
        f32 m_From;
    } cases[] = {{"0", "", 0, 38.333f}, {"1", "", 1, 76.667f}, {"2:3", "", 2, 114.9f}, {"1", "50", 1, 50.0f}};
    u8 slot = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.m_Quest << " from mod " << c.m_Mod);
        setenv("KRY_DEV_QUEST", c.m_Quest, 1);
        setenv("KRY_DEV_MOD", c.m_Mod, 1);
        KryCharacter* hero = AddCharacter(slot++);
        KryFlexiGame* game = hero->GetOpenGame();
        EXPECT_TRUE(game->IsQuestGame());
        EXPECT_EQ(game->GetTileset(), c.m_Tileset);
        EXPECT_NEAR(game->GetCurrentMod(), c.m_From, 0.01f);
        EXPECT_EQ(hero->m_FreeplayLevel, 0);
    }
    unsetenv("KRY_DEV_QUEST");
    unsetenv("KRY_DEV_MOD");
}

// The developer's seed makes every fresh character's first game alike: the
// same seed, so the same levels; a value that is no seed of 1 to
// 4294967295 is refused aloud and the game takes a seed of its own.
TEST_F(CharacterGamesTest, TheDevelopersSeedMakesTheFirstGamesAlike) {
    auto layout = [](KryFlexiGame* game) {
        std::vector<std::pair<u32, f32>> levels;
        for (const auto& level : game->GetLevels()) levels.emplace_back(level->GetLevelSeed(), level->m_ModLength);
        return levels;
    };
    setenv("KRY_DEV_SEED", "4294967295", 1);
    KryCharacter* first = AddCharacter(1);
    KryCharacter* second = AddCharacter(2);
    KryFlexiGame* a = first->GetOpenGame();
    KryFlexiGame* b = second->GetOpenGame();
    EXPECT_EQ(a->m_RandomSeed, 4294967295u);
    EXPECT_EQ(b->m_RandomSeed, 4294967295u);
    ASSERT_FALSE(layout(a).empty());
    EXPECT_EQ(layout(a), layout(b));
    u8 slot = 3;
    for (const char* bad : {"0", "-7", "4294967296", "12x"}) {
        setenv("KRY_DEV_SEED", bad, 1);
        LogCapture log;
        KryCharacter* hero = AddCharacter(slot++);
        EXPECT_TRUE(log.Contains(std::string("KRY_DEV_SEED: \"") + bad + "\" is not a seed")) << bad;
        EXPECT_FALSE(log.Contains("the first game is made with seed")) << bad;
        EXPECT_NE(hero->GetOpenGame()->m_RandomSeed, 4294967295u) << bad;
    }
    unsetenv("KRY_DEV_SEED");
}

// The scrolls' places share out the first game's rewards: with the seed a
// fresh character gets the same ones however many shared draws came before.
TEST_F(CharacterGamesTest, TheDevelopersSeedPlacesTheScrollsAlike) {
    const Vek::RandomEngine shared = Vek::GetRandomEngine();
    setenv("KRY_DEV_SEED", "94851284", 1);
    Vek::GetRandomEngine().Seed(1);
    KryCharacter* hero = AddCharacter(1);
    const std::vector<f32> health = hero->m_HealthScrolls, mana = hero->m_ManaScrolls;
    const std::vector<f32> exp(std::begin(hero->m_ExpScrolls), std::end(hero->m_ExpScrolls));
    Vek::GetRandomEngine().Seed(2);
    hero->ResetToDefaults(false);
    unsetenv("KRY_DEV_SEED");
    Vek::GetRandomEngine() = shared;
    ASSERT_FALSE(health.empty());
    EXPECT_EQ(hero->m_HealthScrolls, health);
    EXPECT_EQ(hero->m_ManaScrolls, mana);
    EXPECT_EQ(std::vector<f32>(std::begin(hero->m_ExpScrolls), std::end(hero->m_ExpScrolls)), exp);
}

TEST_F(CharacterGamesTest, ModSumsAndAdvancingThroughAGame) {
    KryCharacter* hero = AddCharacter(1);
    KryFlexiGame* first = hero->GetOpenGame();
    const std::vector<KryFlexiLevel*> levels = first->GetLevels();
    ASSERT_GE(levels.size(), 3u);
    EXPECT_FLOAT_EQ(hero->GetTotalMod(), 0.0f);
    EXPECT_FLOAT_EQ(hero->GetReachedMod(), 0.0f);
    EXPECT_EQ(hero->GetCurrentLevel(), levels[0]);
    EXPECT_TRUE(hero->IsAtFirstLevel());
    EXPECT_TRUE(hero->IsFirstGameOfTileset());

    // Each step opens the next level; the last step completes the game.
    for (size_t i = 1; i < levels.size(); ++i) {
        EXPECT_FALSE(hero->AdvanceLevelLogic());
        EXPECT_EQ(hero->GetCurrentLevel(), levels[i]);
        EXPECT_EQ(first->m_LevelsOpen, s8(i + 1));
        EXPECT_FLOAT_EQ(hero->GetModAtCurrentLevel(), first->GetLevelStartOffset(levels[i]));
    }
    EXPECT_FALSE(hero->IsAtFirstLevel());
    EXPECT_FLOAT_EQ(hero->GetReachedMod(), first->GetLevelStartOffset(levels.back()));
    EXPECT_TRUE(hero->AdvanceLevelLogic());
    EXPECT_EQ(hero->m_LevelState, 2);
    EXPECT_TRUE(first->IsCompleted());
    EXPECT_FALSE(hero->AdvanceLevelLogic()) << "completed once";
    EXPECT_FLOAT_EQ(hero->GetTotalMod(), 0.0f) << "counted only once its last level was visited";
    EXPECT_FLOAT_EQ(m_Game->m_SlotSummary[0][0].m_TotalMod, hero->GetReachedMod());
    first->m_LevelsOpen = s8(-s32(first->GetLevelCount() + 1));
    EXPECT_FLOAT_EQ(hero->GetTotalMod(), 4.0f);

    KryFlexiGame* second = PlayNextGame(hero, 8.0f);
    EXPECT_FLOAT_EQ(hero->GetModBeforeGame(second), 4.0f);
    EXPECT_FLOAT_EQ(hero->GetModBeforeGame(first), 0.0f);
    EXPECT_FALSE(hero->IsFirstGameOfTileset()) << "the first game was a maze game too";
}

TEST_F(CharacterGamesTest, TheCurrentPathAndTheGoldenKeyStage) {
    KryCharacter* hero = AddCharacter(1);
    KryBalansTileset* tileset = nullptr;
    KryBalansPath* path = hero->GetCurrentPath(&tileset);
    ASSERT_TRUE(path);
    EXPECT_EQ(tileset, m_Tilesets[0]);
    const u32 seed = hero->GetGames().front()->m_RandomSeed;
    EXPECT_EQ(path, m_Tilesets[0]->m_Paths.Members()[seed % 2]) << "the newest game's seed XOR index 0";
    EXPECT_EQ(hero->GetGoldenKeyStage(), 0);

    // A freeplay game takes the random path of its tileset, 0 when out of range.
    KryFlexiGame* game = hero->GetOpenGame();
    game->m_FreeplayLevel = 1;
    game->m_TilesetByte = 0x02;
    hero->m_RandomPath = 7;
    EXPECT_EQ(hero->GetCurrentPath(&tileset), m_Tilesets[2]->m_Paths.Members()[0]);
    EXPECT_EQ(hero->m_RandomPath, 0);
    hero->m_RandomPath = 1;
    EXPECT_EQ(hero->GetCurrentPath(), m_Tilesets[2]->m_Paths.Members()[1]);

    // Past the campaign: the stage counts the key spacing beyond mod 115.
    struct Case {
        f32 m_Mod;
        u8 m_Freeplay;
        s32 m_Stage;
    } cases[] = {{10, 0, 0}, {57.4f, 0, 0}, {57.6f, 0, 1}, {95.8f, 0, 1}, {95.9f, 0, 2}, {115, 1, 2}, {176, 1, 5}};
    for (const Case& c : cases) {
        game->m_FreeplayLevel = 0;
        game->m_ModLength = c.m_Mod;
        game->m_LevelsOpen = s8(-s32(game->GetLevelCount() + 1));
        hero->m_FreeplayLevel = c.m_Freeplay;
        EXPECT_EQ(hero->GetGoldenKeyStage(), c.m_Stage) << c.m_Mod;
    }
    while (m_Game->m_BalanceTilesets.Size())
        m_Game->RemoveObject(m_Game->GetBalanceTilesets()[0], kKryGroupBalanceTilesets);
    LogCapture log;
    EXPECT_EQ(hero->GetCurrentPath(), nullptr);
    EXPECT_TRUE(log.Contains("KryCharacter::GetCurrentPath -> Could not find cur tileset"));
}

TEST_F(CharacterGamesTest, FreeplayRisesWhenItsFinishedGamesAreLongEnough) {
    Vek::RefPtr<LumAchievManager> achievements(new LumAchievManager);
    KryCharacter* hero = AddCharacter(1);
    KryFlexiGame* quest = PlayNextGame(hero, 0);
    // A game that is a hell quest starts freeplay at level 1.
    quest->m_TilesetByte = 0x12;
    quest->m_ModLength = 0;
    VisitAllLevels(hero->GetOpenGame());
    hero->GetOpenGame()->Close(true);
    hero->CreateSelectNewGame();
    EXPECT_EQ(hero->m_FreeplayLevel, 1);
    KryFlexiGame* game = hero->GetOpenGame();
    EXPECT_EQ(game->m_FreeplayLevel, 1);
    EXPECT_GE(game->GetTileset(), 0);
    EXPECT_EQ((achievements->GetRecord(42)->m_Progress & 0xFF), 1);

    // Freeplay games of 12 mods: the level rises after 30 mods of finished freeplay-1 games.
    std::vector<u8> levels;
    for (int i = 0; i < 4; ++i) {
        game->m_ModLength = 12.0f;
        game->RegenerateGameStructure(1.0f, 2.0f);
        VisitAllLevels(game);
        game->Close(true);
        levels.push_back(hero->m_FreeplayLevel);
        hero->CreateSelectNewGame();
        game = hero->GetOpenGame();
    }
    EXPECT_EQ(levels, (std::vector<u8>{1, 1, 1, 2}));
    EXPECT_FLOAT_EQ(hero->SumFreeplayMods(1), 36.0f);
    EXPECT_EQ(hero->m_FreeplayLevel, 2);
    EXPECT_EQ(game->m_FreeplayLevel, 2);
    EXPECT_EQ(hero->FindFreeplayGame(2), quest);
}

TEST_F(CharacterGamesTest, PlaySpeedFactorsLearnFromFinishedGames) {
    KryCharacter* hero = AddCharacter(1);
    KryFlexiGame* game = hero->GetOpenGame();
    // Without a time curve the expected time is 0: the game counts as played at speed 1.
    game->m_GameTime = 500.0f;
    hero->UpdatePlaySpeedFactors(game);
    for (f32 f : hero->m_PlaySpeedFactors) EXPECT_FLOAT_EQ(f, 1.0f);
    m_Game->m_ModTimeCurves[0] = {{0.0f, 10.0f}, {1.0f, 10.0f}};
    const f32 expected = m_Game->GetExpectedGameTime(0.0f, 0.0f, 0);
    ASSERT_GT(expected, 0.0f);
    game->m_GameTime = expected * 2.0f;
    hero->UpdatePlaySpeedFactors(game);
    // Band 0 (weight 0.5) moves half way to 2, band 1 (weight 0.25) a quarter.
    EXPECT_FLOAT_EQ(hero->m_PlaySpeedFactors[0], 1.5f);
    EXPECT_FLOAT_EQ(hero->m_PlaySpeedFactors[1], 1.25f);
    EXPECT_FLOAT_EQ(hero->m_PlaySpeedFactors[2], 1.0f);
    EXPECT_FLOAT_EQ(hero->GetPlayerGameTime(0.5f, 0.0f, 0), m_Game->GetExpectedGameTime(0.5f, 0.0f, 0) * 1.375f);
    EXPECT_EQ(Kry::GetQuestEstimatedPlayTime(1), 930u);
    EXPECT_EQ(Kry::GetQuestEstimatedPlayTime(7), 600u);
}

}  // namespace
