// Entering a level: a saved ".dung" file is read when it is there and
// whole, the level is generated otherwise with the parameters its place in
// the run gives, and the dungeon goes to the application.

#include "engine/core/files/basic_serializator.h"
#include "engine/core/files/file.h"
#include "engine/gui/base/tooltip_system.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kry_transitions.h"
#include "game/app/levels/kry_level_entry_hooks.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/dungeon/kry_dungeon_game.h"
#include "game/screens/kry_crosscut_screen.h"
#include "launcher/core/lum_app.h"
#include "launcher/core/lum_save_manager.h"
#include "program/game_libraries.h"
#include "tests/engine/gui/gui_test_support.h"
#include "tests/game/app/levels/run_fixture.h"
#include "tests/game/generation/tileset_fixtures.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using VekTest::LogCapture;

class LevelEntryTest : public KryTest::RunTest {
protected:
    LevelEntryTest() {
        // The application brings a tooltip system of its own.
        delete Vek::TooltipSystem::Get();
        m_App = new LumApp("Kryvane");
        m_App->AddRef();
        KryFlexiLevel::s_DungeonClassName = "KryDungeonBase";
        s_Regenerated = 0;
        KryGetLevelEntryHooks().m_MarkRegenerated = [](Vek::Object*) { ++s_Regenerated; };
        m_Hero = AddCharacter(1);
    }
    ~LevelEntryTest() override {
        Leave();
        KryGetLevelEntryHooks().m_MarkRegenerated = nullptr;
        KryFlexiLevel::s_DungeonClassName = "KryDungeon";
        m_App->Release();
    }

    static KryDungeonBase* Dungeon() { return KryDungeonBase::GetCurrent(); }
    // The level leaves the application (and goes).
    void Leave() {
        if (KryDungeonBase* d = Dungeon()) m_App->RemoveObject(d, VEK_GROUP_MULTIPLE);
    }
    // Writes the live level into its file of slot 1.
    void SaveLevel(const VekString& name) {
        Vek::DiskFile* file = LumSaveManager::Get()->OpenSlotFile(name, "wbc", "kry_v2", 1);
        ASSERT_TRUE(file);
        file->AddRef();
        {
            Vek::BasicSerializator ser(file, false);
            EXPECT_TRUE(ser.SaveHierarchy(Dungeon()));
        }
        file->Release();
    }
    KryFlexiLevel* Level(u32 i) { return m_Hero->GetOpenGame()->GetLevels()[i]; }
    // The first level entered (made anew), with its file and the name it is
    // kept aside under.
    struct FirstLevel {
        KryFlexiLevel* m_Level;
        std::filesystem::path m_File, m_Failed;
    };
    FirstLevel EnterFirstLevel() {
        m_Hero->GetOpenGame()->m_LevelsOpen = -1;
        EXPECT_TRUE(Level(0)->EnterGame());
        return {Level(0), LevelFile(1, "0_maze_0.dung"), LevelFile(1, "0_maze_0.dung_failed")};
    }
    void Frame(VekTime dt) {
        Vek::RefPtr<LumApp> hold(m_App);
        m_App->m_ActiveLayers.Update(dt);
        VekTest::EndFrame();
    }
    bool InApp(const char* className) const {
        std::vector<Vek::Object*> all;
        m_App->EnumObjects(VEK_GROUP_MULTIPLE, all);
        const Vek::Class* cls = Vek::Class::FindClass(className);
        return std::any_of(all.begin(), all.end(), [cls](Vek::Object* o) { return o->GetClass()->IsKindOf(cls); });
    }

    static inline int s_Regenerated = 0;
    // The HUD layer the level entry reaches, and the counters' reveal times it set.
    static inline Vek::AppObject* s_HudLayer = nullptr;
    static inline std::vector<f32> s_Reveals;
    LumApp* m_App = nullptr;
    KryCharacter* m_Hero = nullptr;
};

TEST_F(LevelEntryTest, ALevelIsGeneratedThenReadBackFromItsFile) {
    KryFlexiLevel* tutorial = Level(0);
    ASSERT_TRUE(tutorial->IsMazeTutorialLevel());
    ASSERT_TRUE(m_Game->EnterCurrentLevel()) << "the game root enters the character's current level";
    KryDungeonBase* made = Dungeon();
    ASSERT_TRUE(made);
    EXPECT_TRUE(m_App->HoldsChild(made, VEK_GROUP_MULTIPLE));
    const KryMapGenParams params = made->m_MapGenParams;
    EXPECT_EQ(params.m_RuleSetName, "tutorial");
    EXPECT_EQ(params.m_StartFunction, 1);
    EXPECT_EQ(params.m_ExitFunction, 4);
    EXPECT_EQ(params.m_StandCountA + params.m_StandCountB, 0);
    EXPECT_FLOAT_EQ(params.m_RequestedPathLength, 2500 * 1.5f);
    EXPECT_EQ(tutorial->m_Alloc->m_Cards, 0) << "the tutorial carries no card";
    EXPECT_TRUE(tutorial->IsVisited());
    EXPECT_EQ(m_Hero->m_LevelState, 3);
    EXPECT_EQ(m_Hero->GetCurrentLevel(), tutorial);
    EXPECT_EQ(s_Regenerated, 0);

    LogCapture log;
    EXPECT_FALSE(tutorial->EnterGame());
    EXPECT_TRUE(log.Contains("Dungeon is already created..."));

    // The level as the player left it, read back when the level is entered again.
    SaveLevel("dung\\0_maze_0.dung");
    const size_t tiles = made->m_Templates.size();
    Leave();
    ASSERT_FALSE(Dungeon());
    log.Clear();
    ASSERT_TRUE(tutorial->EnterGame());
    ASSERT_TRUE(Dungeon());
    EXPECT_FALSE(log.Contains("CREATING NEW DUNGEON"));
    EXPECT_EQ(Dungeon()->m_Templates.size(), tiles);
    EXPECT_EQ(Dungeon()->m_MapGenParams.m_Seed, params.m_Seed);
    EXPECT_EQ(s_Regenerated, 0) << "a loaded level is not marked made anew";
}

// A level opened brings the HUD's counters in after a while; the hero back
// through the town portal keeps the counters the town showed.
TEST_F(LevelEntryTest, ThePortalsReturnKeepsTheHudsCountersShown) {
    Vek::RefPtr<Vek::AppObject> layer(new Vek::AppObject(VekString("hud")));
    s_HudLayer = layer.Get();
    s_Reveals.clear();
    KryGameHooks& hooks = KryGetGameHooks();
    const KryGameHooks saved = hooks;
    hooks.m_HudLayer = [] { return s_HudLayer; };
    hooks.m_SetHudRevealTimer = [](f32 seconds) { s_Reveals.push_back(seconds); };
    ASSERT_TRUE(Level(0)->EnterGame());
    EXPECT_EQ(s_Reveals, std::vector<f32>{-2.0f}) << "a level opened";
    Leave();
    m_Hero->m_LevelState = 4;
    s_Reveals.clear();
    ASSERT_TRUE(Level(0)->EnterGame());
    EXPECT_TRUE(s_Reveals.empty()) << "back through the portal";
    EXPECT_EQ(m_Hero->m_LevelState, 3);
    hooks = saved;
    s_HudLayer = nullptr;
}

TEST_F(LevelEntryTest, AFileThatCannotBeUsedGivesANewLevel) {
    KryFlexiLevel* level = Level(0);
    m_Hero->GetOpenGame()->m_LevelsOpen = -1;
    const auto file = LevelFile(1, "0_maze_0.dung");
    const auto failed = LevelFile(1, "0_maze_0.dung_failed");

    // Unreadable: set aside in the slot folder, then made anew.
    KryTest::WriteBytes(file, "vEk\x01 this is no level");
    LogCapture log;
    ASSERT_TRUE(level->EnterGame());
    EXPECT_TRUE(log.Contains("CREATING NEW DUNGEON"));
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(std::filesystem::exists(failed));
    EXPECT_EQ(s_Regenerated, 1) << "a visited level made anew";
    Leave();

    // Another class at the root is no level either.
    std::filesystem::remove(failed);
    KryTest::WriteBytes(file, VekTest::SaveObjectFile(Vek::RefPtr<KryFlexiGame>(new KryFlexiGame("g")).Get()));
    ASSERT_TRUE(level->EnterGame());
    EXPECT_TRUE(std::filesystem::exists(failed));
    Leave();

    // A file of the corrupt size is not read; it is set aside too, where the
    // next save of the level does not write over it.
    for (size_t size : {size_t(5000000), size_t(4999999)}) {
        SCOPED_TRACE(size);
        std::filesystem::remove(failed);
        KryTest::WriteBytes(file, std::string(size, 'x'));
        log.Clear();
        ASSERT_TRUE(level->EnterGame());
        EXPECT_EQ(log.Contains("Skipping corrupt dung save file..."), size >= 5000000);
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_EQ(std::filesystem::file_size(failed), size);
        Leave();
    }
}

// A level file that holds what no level has: a folder in its place, a level
// record below the level's, a tile far outside any level, a grid larger than
// any level's. Each is kept aside and told, the level is made anew, and its
// next save takes the file's place.
TEST_F(LevelEntryTest, ALevelFileNoLevelCouldHaveWrittenIsKeptAsideAndTold) {
    const auto [level, file, failed] = EnterFirstLevel();
    KryDungeonBase* made = Dungeon();
    ASSERT_TRUE(made);
    SaveLevel("dung\\0_maze_0.dung");
    const std::string good = KryTest::ReadBytes(file);
    const std::vector<KryTileRecord> tiles = made->m_Templates;
    // The tiles at places of their own, saved as the level is.
    auto withTile = [&](s32 x) {
        made->m_Templates = tiles;
        made->m_Templates.back().m_X = x;
        made->m_Templates.back().m_Y = x;
        SaveLevel("dung\\0_maze_0.dung");
        made->m_Templates = tiles;
        return KryTest::ReadBytes(file);
    };
    const std::string farTile = withTile(2147483000), hugeGrid = withTile(1600000);
    Leave();

    // The level's own record once more below it: the root's child count
    // (after its class, identity, name and block) becomes 1, and the child
    // follows under an identity of its own.
    u32 classLength = 0, nameLength = 0, block = 0;
    std::memcpy(&classLength, good.data() + 4, 4);
    const size_t nameAt = 4 + 4 + classLength + 4;
    std::memcpy(&nameLength, good.data() + nameAt, 4);
    const size_t blockAt = nameAt + 4 + nameLength;
    std::memcpy(&block, good.data() + blockAt, 4);
    const size_t countAt = blockAt + block;
    ASSERT_EQ(good.substr(countAt, 4), std::string(4, '\0')) << "a level without children";
    std::string child = good.substr(4, countAt + 4 - 4);
    const u32 childId = 99999;
    std::memcpy(child.data() + 4 + classLength, &childId, 4);
    std::string nested = good.substr(0, countAt);
    const u32 one = 1, group = 0;
    nested.append(reinterpret_cast<const char*>(&one), 4);
    nested.append(reinterpret_cast<const char*>(&childId), 4);
    nested.append(reinterpret_cast<const char*>(&group), 4);
    nested += child + good.substr(countAt + 4);

    const struct {
        const char* m_Name;
        std::string m_Bytes;  // empty: a folder
        const char* m_Logged;
    } cases[] = {{"a folder", "", "0_maze_0.dung does not open"},
                 {"a level below the level", nested, "below the root, record skipped"},
                 {"a tile far away", farTile, "lies outside any level"},
                 {"a grid no level has", hugeGrid, "the map is too large"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_Name);
        std::filesystem::remove_all(failed);
        std::filesystem::remove_all(file);
        if (c.m_Bytes.empty())
            std::filesystem::create_directories(file / "inside");
        else
            KryTest::WriteBytes(file, c.m_Bytes);
        LogCapture log;
        ASSERT_TRUE(level->EnterGame());
        EXPECT_TRUE(log.Contains(c.m_Logged)) << c.m_Logged;
        EXPECT_TRUE(log.Contains("CREATING NEW DUNGEON"));
        EXPECT_TRUE(std::filesystem::exists(failed));
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_TRUE(log.Contains("the player is told of saved files not read: 0_maze_0.dung")) << "as the level is made";
        EXPECT_TRUE(InApp("LumMessageBox2"));
        EXPECT_EQ(KryDungeonBase::GetCurrent(), Dungeon());
        SaveLevel("dung\\0_maze_0.dung");
        EXPECT_TRUE(std::filesystem::is_regular_file(file));
        Leave();
    }
}

// A level file made with another seed than the level's is another level's
// or another hero's: kept aside and told, and the level made anew. A level
// whose seed is not known yet takes a file the generator could have made
// for it.
TEST_F(LevelEntryTest, AnotherLevelsFileIsKeptAsideAndTold) {
    const auto [level, file, failed] = EnterFirstLevel();
    KryDungeonBase* made = Dungeon();
    ASSERT_TRUE(made);
    const u32 seed = made->m_MapGenParams.m_Seed;
    EXPECT_TRUE(level->m_DungeonSeedKnown);
    EXPECT_EQ(level->m_DungeonSeed, seed);
    auto savedWith = [&](u32 s) {
        made->m_MapGenParams.m_Seed = s;
        SaveLevel("dung\\0_maze_0.dung");
        made->m_MapGenParams.m_Seed = seed;
        return KryTest::ReadBytes(file);
    };
    const std::string own = savedWith(seed), nearby = savedWith(level->GetLevelSeed() + 3),
                      foreign = savedWith(level->GetLevelSeed() ^ 0x80000000u);
    Leave();

    const struct {
        const char* m_Name;
        bool m_Known;
        const std::string& m_Bytes;
        bool m_Taken;
    } cases[] = {{"its own", true, own, true},
                 {"another level's", true, nearby, false},
                 {"another hero's", true, foreign, false},
                 {"one it could have made, its seed not known", false, nearby, true},
                 {"another hero's, its seed not known", false, foreign, false}};
    // Let go, a level read from its file saves itself over that file: a
    // refused one is set aside first and forgoes that save.
    static int forgone;
    static std::string atForgo;
    static std::filesystem::path failedPath;
    failedPath = failed;
    const auto installed = KryGetLevelEntryHooks().m_ForgoSave;
    KryGetLevelEntryHooks().m_ForgoSave = [](Vek::Object*) {
        ++forgone;
        atForgo = std::filesystem::exists(failedPath) ? KryTest::ReadBytes(failedPath) : std::string();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_Name);
        std::filesystem::remove_all(failed);
        KryTest::WriteBytes(file, c.m_Bytes);
        forgone = 0;
        atForgo.clear();
        level->m_DungeonSeedKnown = c.m_Known;
        level->m_DungeonSeed = seed;
        LogCapture log;
        ASSERT_TRUE(level->EnterGame());
        EXPECT_EQ(log.Contains("CREATING NEW DUNGEON"), !c.m_Taken);
        EXPECT_EQ(std::filesystem::exists(failed), !c.m_Taken);
        if (!c.m_Taken) {
            EXPECT_TRUE(log.Contains("0_maze_0.dung is another level's"));
            EXPECT_TRUE(KryTest::ReadBytes(failed) == c.m_Bytes) << "kept whole";
            EXPECT_TRUE(log.Contains("the player is told of saved files of others: 0_maze_0.dung"));
            EXPECT_EQ(forgone, 1) << "the refused level forgoes its save";
            EXPECT_TRUE(atForgo == c.m_Bytes) << "set aside before the refused level is let go";
        } else {
            EXPECT_EQ(forgone, 0);
        }
        EXPECT_TRUE(level->m_DungeonSeedKnown);
        EXPECT_EQ(level->m_DungeonSeed, Dungeon()->m_MapGenParams.m_Seed) << "the seed of the level played";
        Leave();
    }
    KryGetLevelEntryHooks().m_ForgoSave = installed;
}

TEST_F(LevelEntryTest, LaterLevelsAskTheGeneratorForTheirTiles) {
    KryFlexiGame* game = m_Hero->GetOpenGame();
    game->m_LevelsOpen = 2;
    KryFlexiLevel* second = Level(1);
    ASSERT_TRUE(second->EnterGame());
    ASSERT_TRUE(Dungeon());
    KryMapGenParams p = Dungeon()->m_MapGenParams;
    EXPECT_EQ(p.m_RuleSetName, "default_early");
    EXPECT_EQ(p.m_StartFunction, 3);
    EXPECT_EQ(p.m_ExitFunction, game->GetLevelCount() > 2 ? 4 : 2);
    EXPECT_EQ(p.m_FinalLevel, 0);
    EXPECT_EQ(second->m_Alloc->m_Cards, 1) << "the second level of the first game carries one card";
    EXPECT_LE(second->m_Alloc->m_LooseCards, 1) << "on a stand or lying loose";
    EXPECT_EQ(second->m_Alloc->m_GeneratedGold, second->m_Alloc->m_Gold);
    EXPECT_EQ(m_Hero->GetCurrentLevel(), second);
    EXPECT_EQ(game->m_LevelsOpen, -2);
    Leave();

    // Through the exit into the next level, as the crosscut screen leads there.
    m_Hero->AdvanceLevelLogic();
    ASSERT_TRUE(m_Game->EnterCurrentLevel());
    EXPECT_EQ(m_Hero->GetCurrentLevel(), game->GetLevels()[2]);
    Leave();

    // A game that reaches the end of its tileset ends in the tileset's exit.
    KryFlexiGame* long_game = PlayNextGame(m_Hero, 36.0f);
    ASSERT_TRUE(long_game && !long_game->IsQuestGame());
    long_game->m_LevelsOpen = s8(long_game->GetLevelCount());
    KryFlexiLevel* last = long_game->GetLevels().back();
    ASSERT_TRUE(last->IsTilesetFinalLevel(m_Tilesets[0]));
    EXPECT_FALSE(long_game->GetLevels()[0]->IsTilesetFinalLevel(m_Tilesets[0]));
    ASSERT_TRUE(last->EnterGame());
    ASSERT_TRUE(Dungeon());
    p = Dungeon()->m_MapGenParams;
    EXPECT_EQ(p.m_ExitFunction, 9);
    EXPECT_EQ(p.m_FinalLevel, 1);
    EXPECT_EQ(p.m_RuleSetName, "default_early") << "by where the game starts";
}

TEST_F(LevelEntryTest, QuestAndFaultyLevels) {
    LogCapture log;
    m_Hero->GetOpenGame()->m_LevelsOpen = 1;
    EXPECT_FALSE(Level(1)->EnterGame());
    EXPECT_TRUE(log.Contains("The level is not open yet..."));

    // The tutorial rule set missing: a default one makes the level.
    Vek::RefPtr<KryTileset> plain = VekTest::MakeCampaignTileset("tilesets\\plain.vek");
    plain->RemoveObject(plain->FindRuleSet("tutorial"), KryTileset::kGeneratorsGroup);
    AddFile("tilesets\\plain.vek", VekTest::SaveObjectFile(plain.Get()));
    m_Tilesets[0]->m_TilesetResource = "tilesets\\plain.vek";
    log.Clear();
    ASSERT_TRUE(Level(0)->EnterGame());
    EXPECT_TRUE(log.Contains("Could not find the tutorial ruleset"));
    ASSERT_TRUE(Dungeon());
    EXPECT_EQ(Dungeon()->m_MapGenParams.m_RuleSetName, "default_early");
    Leave();

    // A catacombs quest is played in the maze with the "antipope" rule sets.
    Vek::RefPtr<KryFlexiGame> quest(new KryFlexiGame("1_catacombs_quest", true));
    quest->m_TilesetByte = 0x51;
    m_Hero->InsertObject(quest.Get());
    m_Hero->SetCurrentGame(quest.Get());
    quest->SetupQuestGame(5);
    KryFlexiLevel* level = quest->GetLevels()[0];
    level->m_Alloc->m_Gold = u32(-20);
    log.Clear();
    ASSERT_TRUE(level->EnterGame());
    EXPECT_TRUE(log.Contains("Quest Gold Count Error !!!"));
    EXPECT_EQ(level->m_Alloc->m_Gold, 1000u);
    ASSERT_TRUE(Dungeon());
    const KryMapGenParams& p = Dungeon()->m_MapGenParams;
    EXPECT_EQ(p.m_RuleSetName, "antipope4") << "quest levels above 4 play quest 4";
    EXPECT_EQ(p.m_TilesetName, "tilesets\\maze.vek");
    EXPECT_FLOAT_EQ(p.m_RequestedPathLength, 7000.0f);
    EXPECT_EQ(p.m_ExitFunction, 2);
    Leave();

    // Without a balance tileset the level is only made current.
    quest->m_TilesetByte = 0x5F;
    log.Clear();
    EXPECT_FALSE(level->EnterGame());
    EXPECT_TRUE(log.Contains("Invalid tileset for this game..."));
    EXPECT_EQ(m_Hero->GetCurrentLevel(), level);
}

TEST_F(LevelEntryTest, TheGamesLevelClassIsEnteredAndStarted) {
    // The level class itself, with the dungeon's own slots.
    KryFlexiLevel::s_DungeonClassName = "KryDungeon";
    KryGetLevelEntryHooks().m_MarkRegenerated = nullptr;
    KryInstallGameLibraries();
    m_Hero->GetOpenGame()->m_LevelsOpen = -2;
    LogCapture log;
    ASSERT_TRUE(Level(1)->EnterGame());
    KryDungeonBase* level = Dungeon();
    ASSERT_TRUE(level);
    EXPECT_EQ(level->GetClass()->GetName(), "KryDungeon");
    EXPECT_TRUE(m_App->HoldsChild(level, VEK_GROUP_MULTIPLE));
    EXPECT_TRUE(log.Contains("Previously visitited dungeon was regenerated")) << "the level had been visited";
    EXPECT_EQ(level->m_MapGenParams.m_StartFunction, 3);
}

// The level asks the running game, that is the character, its open game and
// its current level; leaving through the exit goes by the crosscut screen
// into the next level.
TEST_F(LevelEntryTest, TheLevelPlaysInTheCharactersGameAndLeadsIntoTheNext) {
    KryFlexiLevel::s_DungeonClassName = "KryDungeon";
    KryGetLevelEntryHooks().m_MarkRegenerated = nullptr;
    KryInstallGameLibraries();
    KryFlexiGame* game = m_Hero->GetOpenGame();
    game->m_LevelsOpen = 2;
    ASSERT_TRUE(Level(1)->EnterGame());
    auto* level = Vek::VekCast<KryDungeon>(Dungeon());
    ASSERT_TRUE(level);
    EXPECT_EQ(level->m_LevelID, 1) << "the second level played";
    KryDungeonGame& asked = KryDungeonGame::Get();
    EXPECT_EQ(asked.GetSaveSlot(), 1);
    EXPECT_EQ(asked.GetGameName(), game->GetName());
    EXPECT_EQ(asked.GetCurrentLevelName(), Level(1)->GetName());
    EXPECT_EQ(asked.GetLevelCount(), s32(game->GetLevelCount()));
    EXPECT_EQ(asked.GetLevelState(), 3) << "inside the level";
    EXPECT_EQ(asked.GetLevelsOpenCounter(), -2);
    EXPECT_EQ(asked.GetCurrentPathIndex(), 0) << "the maze";
    f32 lo = 0, hi = 0;
    ASSERT_TRUE(asked.GetGameModRange(lo, hi));
    EXPECT_FLOAT_EQ(hi - lo, 115.0f / 3);
    ASSERT_TRUE(asked.HasAllocation());
    ASSERT_FALSE(Level(1)->m_Alloc->m_Monsters.empty());
    const auto& [lid, monsters] = *Level(1)->m_Alloc->m_Monsters.begin();
    s32 count = -1;
    ASSERT_TRUE(asked.FindMonsterCount(lid, count));
    EXPECT_EQ(count, s32(monsters.m_Total));
    EXPECT_FALSE(asked.FindMonsterCount(65000, count));
    Vek::RandomEngine random(3);
    std::vector<KrySpawnShare> shares;
    asked.AccumulateSpawnShares(0.0f, 1.0f, random, shares);
    EXPECT_FALSE(shares.empty()) << "the maze's paths hold monsters";
    const f32 before = game->m_GameTime;
    for (int frame = 0; frame < 3; ++frame) Frame(0.1f);
    EXPECT_GT(game->m_GameTime, before) << "the level's time is the game's";

    // Out through the exit: the crosscut screen comes, the character is one
    // level further, and from there the next level is entered.
    Vek::WeakPtr<Vek::Object> left(level);
    asked.StartCrosscutTransition(true);
    for (int frame = 0; frame < 4 && left.Get(); ++frame) Frame(0.25f);
    EXPECT_EQ(left.Get(), nullptr) << "the level is gone";
    EXPECT_EQ(m_Hero->GetCurrentLevel(), Level(2));
    EXPECT_TRUE(InApp("KryCrosscutScreen"));
    ASSERT_TRUE(KryCrosscutScreen::Get());
    KryCrosscutScreen::Get()->StartGameNow(m_Hero->GetCurrentLevel());
    for (int frame = 0; frame < 24 && !Dungeon(); ++frame) Frame(0.25f);
    EXPECT_FALSE(InApp("KryCrosscutScreen")) << "the level took its place";
    level = Vek::VekCast<KryDungeon>(Dungeon());
    ASSERT_TRUE(level);
    EXPECT_EQ(level->m_LevelID, 2);
    EXPECT_EQ(asked.GetCurrentLevelName(), Level(2)->GetName());
}

}  // namespace
