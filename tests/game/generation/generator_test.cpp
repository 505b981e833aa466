// Random dungeon generation on the fixture tilesets: layouts, requests,
// path lengths and the failures that end a level.

#include "game/app/levels/kry_level_generation_hooks.h"
#include "game/generation/kry_random_rule_set.h"
#include "game/generation/kry_tileset_manager.h"
#include "tests/game/generation/level_fixture.h"
#include "tests/support/memory_package.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

using Vek::RefPtr;
using VekTest::GenerationTest;
using VekTest::LevelDungeon;
using VekTest::LogCapture;

constexpr const char* kDumpPath = VEK_TEST_DATA_DIR "/generation/grid_levels.txt";

std::string DumpSeeds(KryRandomRuleSet* rules, u32 first, u32 last) {
    std::string out;
    for (u32 seed = first; seed <= last; ++seed) {
        KryLevelRun run = KryGenerateLevel(rules, VekTest::LevelParams(4000), seed, 50, "KryTestLevelDungeon");
        out += "== seed " + std::to_string(seed) + (run.m_Success ? " ok\n" : " failed\n");
        if (run.m_Dungeon) out += VekTest::DumpLevel(run.m_Dungeon.Get());
    }
    return out;
}

// The stored dump: set VEK_UPDATE_TEST_DATA to write it anew.
TEST_F(GenerationTest, AFixedSeedGivesTheStoredLayout) {
    RefPtr<KryTileset> t = VekTest::MakeGridTileset("tilesets\\grid.vek");
    const std::string dump = DumpSeeds(t->FindRuleSet("default"), 1, 6);
    EXPECT_EQ(DumpSeeds(VekTest::MakeGridTileset("tilesets\\grid.vek")->FindRuleSet("default"), 1, 6), dump);
    if (std::getenv("VEK_UPDATE_TEST_DATA")) std::ofstream(kDumpPath, std::ios::binary) << dump;
    EXPECT_EQ(dump, VekTest::ReadFileBytes(kDumpPath));
}

TEST_F(GenerationTest, LevelsKeepTheirPathLengthInTheWindowAndJoinStartToExit) {
    RefPtr<KryTileset> t = VekTest::MakeRealisticTileset("tilesets\\realistic.vek");
    KryRandomRuleSet* rules = t->FindRuleSet("default");
    const f32 requested = 12000;
    for (u32 seed = 100; seed < 130; ++seed) {
        SCOPED_TRACE(seed);
        KryMapGenParams params = VekTest::LevelParams(requested);
        params.m_SarcophagusCount = 1;
        KryLevelRun run = KryGenerateLevel(rules, params, seed, 500, "KryTestLevelDungeon");
        ASSERT_TRUE(run.m_Success);
        auto* level = Vek::VekCast<LevelDungeon>(run.m_Dungeon.Get());
        ASSERT_TRUE(level);
        EXPECT_FLOAT_EQ(level->m_AcceptedLength, run.m_PathLength);
        EXPECT_TRUE(KryPlanDungeon::InWindow(requested, run.m_PathLength, level->m_AcceptedAttempt));
        KryLevelPlan plan = KryMakeLevelPlan(run.m_Dungeon.Get());
        ASSERT_TRUE(plan.m_HasExit);
        EXPECT_TRUE(plan.Connects(plan.m_StartNode, plan.m_ExitNode));
        EXPECT_EQ(level->m_Templates.front().m_Function, 1);
        EXPECT_EQ(level->m_MapGenParams.m_TilesetName, "tilesets\\realistic.vek");
        EXPECT_EQ(level->m_MapGenParams.m_RuleSetName, "default");
    }
}

TEST_F(GenerationTest, ATilesetWithoutDeadEndsFailsAtOnceWithTheReason) {
    RefPtr<KryTileset> t = VekTest::MakeGridTileset("tilesets\\open.vek", 400, false);
    LogCapture log;
    KryLevelRun run =
        KryGenerateLevel(t->FindRuleSet("default"), VekTest::LevelParams(4000), 1, 50000, "KryTestLevelDungeon");
    EXPECT_FALSE(run.m_Success);
    EXPECT_TRUE(
        log.Contains("No compatible tiles close connector <conn_n> of tile <start>: no layout can be "
                     "finished (start function 1, requested path length 4000.0)"));
    // Not one attempt was made.
    EXPECT_FALSE(log.Contains("KryRandomRuleSet::GenerateRandomDungeon... -> Scope opened"));
}

// Tiles of 4000 units lay out paths far longer than the 100 asked for: no
// attempt comes near, so the generation gives up after its first few
// hundred instead of running all 50000.
TEST_F(GenerationTest, ARequestNoLayoutComesNearGivesUpEarlyWithTheReason) {
    RefPtr<KryTileset> t = VekTest::MakeGridTileset("tilesets\\wide.vek", 4000);
    KryMapGenParams params = VekTest::LevelParams(100);
    auto dungeon = RefPtr<LevelDungeon>(new LevelDungeon);
    LogCapture log;
    EXPECT_EQ(t->FindRuleSet("default")->GenerateRandomDungeon(params, dungeon.Get(), 50000), nullptr);
    EXPECT_TRUE(log.Contains("no layout of 200 attempts came near the requested path length 100.0"));
    EXPECT_EQ(log.Count("KryRandomRuleSet::GenerateRandomDungeon... -> Scope opened"),
              KryRandomRuleSet::kGiveUpAttempts);
    // A request that a layout comes near is never given up so early.
    EXPECT_TRUE(KryRandomRuleSet::IsNearPathLength(0.79f * 20000 - 600, 20000));
    EXPECT_TRUE(KryRandomRuleSet::IsNearPathLength(1.41f * 20000 + 1200, 20000));
    EXPECT_FALSE(KryRandomRuleSet::IsNearPathLength(8000, 100));
}

// A path length longer than the most tiles an attempt grows can lay out
// ends at once with one line, and one that the attempts stopped at the
// tile limit fall short of ends after the first few hundred; one the
// window reaches at its widest is tried.
TEST_F(GenerationTest, APathLengthOutOfReachFailsFastWithOneLine) {
    RefPtr<KryTileset> t = VekTest::MakeGridTileset("tilesets\\grid.vek");
    KryRandomRuleSet* rules = t->FindRuleSet("default");
    rules->RebuildConnectors();
    f32 longest = 0;
    for (const KryTileEntry& e : rules->m_TileTable) longest = std::max(longest, e.m_PathLength);
    // The grid's rooms average half the longest tile's path length.
    const f32 reach = f32(KryRandomRuleSet::kMaxPlacedTiles) * longest;
    struct Case {
        f32 m_Length;
        s32 m_Tries;
        s32 m_Attempts;
        bool m_GivesUp;
    };
    // No stand tile: the first series (stand count 1) ends at its first attempt.
    for (const Case& c : {Case{reach * 4, 50000, 0, true}, Case{reach * 1.3f + 1000, 3, 0, true},
                          Case{reach * 1.02f, 1, 2, false}, Case{reach * 0.75f, 400, 201, true}}) {
        KryMapGenParams params = VekTest::LevelParams(c.m_Length);
        params.m_StandCountA = 1;
        auto dungeon = RefPtr<LevelDungeon>(new LevelDungeon);
        LogCapture log;
        EXPECT_EQ(rules->GenerateRandomDungeon(params, dungeon.Get(), c.m_Tries), nullptr) << c.m_Length;
        EXPECT_EQ(log.Count("Scope opened") - 1, c.m_Attempts) << c.m_Length;
        EXPECT_EQ(log.Count("is out of reach"), c.m_GivesUp ? 1 : 0) << c.m_Length;
        EXPECT_EQ(dungeon->m_MapGenParams.m_RequestedPathLength, c.m_Attempts ? c.m_Length : 0.0f);
    }
}

TEST_F(GenerationTest, ARequestNoTileProvidesEndsEverySeriesAtItsFirstAttempt) {
    RefPtr<KryTileset> t = VekTest::MakeGridTileset("tilesets\\grid.vek");
    KryMapGenParams params = VekTest::LevelParams(4000);
    params.m_ExitFunction = 9;
    params.m_StandCountA = 2;
    params.m_StandCountB = 1;
    auto dungeon = RefPtr<LevelDungeon>(new LevelDungeon);
    LogCapture log;
    EXPECT_EQ(t->FindRuleSet("default")->GenerateRandomDungeon(params, dungeon.Get(), 50000), nullptr);
    EXPECT_TRUE(log.Contains("No compatible tiles for function 9 (request 1 of 1, from path length"));
    // Series with stand counts (2, 1), (1, 1), (1, 0) and (0, 0), one attempt each.
    EXPECT_EQ(log.Count("KryRandomRuleSet::GenerateRandomDungeon... -> Scope opened"), 4);
    EXPECT_EQ(params.m_StandCountA, 0);
    EXPECT_EQ(params.m_StandCountB, 0);
    EXPECT_EQ(params.m_Seed, 4u);
    // Without a start tile of the function.
    params.m_StartFunction = 3;
    log.Clear();
    EXPECT_EQ(t->FindRuleSet("default")->GenerateRandomDungeon(params, dungeon.Get(), 50000), nullptr);
    EXPECT_TRUE(log.Contains("Could not find starting tile (function = 3)"));
    EXPECT_EQ(log.Count("KryRandomRuleSet::GenerateRandomDungeon... -> Scope opened"), 1);
}

TEST_F(GenerationTest, UnplacedSarcophagiAreDiscardedAndTheRequestsWaitForTheirThreshold) {
    // The dungeon base asks for the exit and the sarcophagi; the grid theme
    // has no sarcophagus rooms.
    RefPtr<KryTileset> t = VekTest::MakeGridTileset("tilesets\\grid.vek");
    KryMapGenParams params = VekTest::LevelParams(4000);
    params.m_SarcophagusCount = 3;
    LogCapture log;
    KryLevelRun run = KryGenerateLevel(t->FindRuleSet("default"), params, 5, 50, "KryDungeonBase");
    ASSERT_TRUE(run.m_Success);
    EXPECT_TRUE(log.Contains("Map generation warning - 3 function tiles (sarcophagi) discarded"));
    // The exit was placed once the path had reached half the requested length.
    f32 before = 0;
    KryTileset* tileset = t.Get();
    for (const KryTileRecord& r : run.m_Dungeon->m_Templates) {
        if (r.m_Function == 2) break;
        before += tileset->FindTemplate(r.m_TemplateName)->GetPathLength();
    }
    EXPECT_GE(before, 0.5f * 4000 - 400);
}

TEST_F(GenerationTest, CandidatesPickByLinkCountAndFunction) {
    RefPtr<KryTileset> t = VekTest::MakeGridTileset("tilesets\\grid.vek");
    KryRandomRuleSet* rules = t->FindRuleSet("default");
    rules->RebuildConnectors();
    const KryTileEntry* start = nullptr;
    for (const KryTileEntry& e : rules->m_TileTable)
        if (e.m_Template->GetName() == "start") start = &e;
    ASSERT_TRUE(start);
    const KryConnectorLink& up = start->m_Links[0];
    Vek::RandomEngine random(3);
    for (int i = 0; i < 50; ++i) {
        const KryTileCandidate* deadEnd = rules->PickCandidate(up, 1, 1, 0, random);
        ASSERT_TRUE(deadEnd);
        EXPECT_EQ(deadEnd->m_Entry->m_Template->GetName(), "room_s");
        const KryTileCandidate* branch = rules->PickCandidate(up, 3, 100, 0, random);
        ASSERT_TRUE(branch);
        EXPECT_GE(branch->m_Entry->m_Links.size(), 3u);
        const KryTileCandidate* exit = rules->PickCandidate(up, 1, 100, 2, random);
        ASSERT_TRUE(exit);
        EXPECT_EQ(exit->m_Entry->m_Template->GetName(), "exit_s");
    }
    EXPECT_EQ(rules->PickCandidate(up, 5, 100, 0, random), nullptr);
    EXPECT_EQ(rules->PickStartTile(1, random), start);
    EXPECT_EQ(rules->PickStartTile(7, random), nullptr);
}

TEST_F(GenerationTest, APlacementKeepsClearOfTilesAndOfTheRoomDeadEndsNeed) {
    RefPtr<KryTileset> t = VekTest::MakeGridTileset("tilesets\\grid.vek");
    KryRandomRuleSet* rules = t->FindRuleSet("default");
    rules->RebuildConnectors();
    auto entry = [&](const char* name) {
        for (KryTileEntry& e : rules->m_TileTable)
            if (e.m_Template->GetName() == name) return &e;
        return static_cast<KryTileEntry*>(nullptr);
    };
    KryTileEntry* corridor = entry("room_ns");
    KryTileEntry* cross = entry("room_nesw");
    ASSERT_TRUE(corridor && cross);
    std::vector<KryPlacedTile> placed{{corridor, corridor->m_Template, corridor->m_Template->GetBounds(), 0, 0, 0}};
    // A corridor above the corridor, joined through its south connector.
    const KryTileCandidate* above = nullptr;
    for (const KryTileCandidate& c : corridor->m_Links[0].m_Candidates)
        if (c.m_Entry == corridor) above = &c;
    ASSERT_TRUE(above);
    std::deque<KryOpenEnd> queue;
    const KryBounds at = above->m_Entry->m_Template->GetBounds().Moved(above->m_Dx, above->m_Dy);
    EXPECT_TRUE(rules->CanPlaceTile(placed, *above, queue, at, 0, 0));
    // A tile already there refuses it, unless it is the parent.
    placed.push_back({cross, cross->m_Template, cross->m_Template->GetBounds().Moved(0, -200), 0, -200, 0});
    EXPECT_FALSE(rules->CanPlaceTile(placed, *above, queue, at, 0, 0));
    EXPECT_TRUE(rules->CanPlaceTile(placed, *above, queue, at, 0, -200));
    placed.pop_back();
    // The smallest dead end that an open end will need takes the room.
    KryPlacedTile side{cross, cross->m_Template, cross->m_Template->GetBounds().Moved(400, -200), 400, -200, 0};
    queue.push_back({side, 3});
    EXPECT_FALSE(rules->CanPlaceTile(placed, *above, queue, at, 0, 0));
}

// The game's level entry reaches the generation through its slots only.
TEST_F(GenerationTest, TheLevelEntrysSlotsLoadATilesetAndGenerateALevel) {
    VekTest::MemoryPackage* package = new VekTest::MemoryPackage;
    Vek::Root::Get()->InsertObject(package, Vek::kRootPackages, 0);
    package->Add("tilesets\\grid.vek", VekTest::SaveObjectFile(VekTest::MakeGridTileset("grid").Get()));
    const KryLevelGenerationHooks& hooks = KryGetLevelGenerationHooks();
    ASSERT_TRUE(hooks.m_GetTileset && hooks.m_GetRuleSets && hooks.m_HasFunction11Tile && hooks.m_DrawChannelValues &&
                hooks.m_GenerateRandomDungeon);
    RefPtr<Vek::Object> tileset(hooks.m_GetTileset("tilesets\\grid.vek"));
    ASSERT_TRUE(tileset);
    tileset->Release();
    EXPECT_EQ(tileset->GetRefCount(), 1);
    std::vector<KryRuleSetInfo> rules = hooks.m_GetRuleSets(tileset.Get());
    ASSERT_EQ(rules.size(), 1u);
    EXPECT_EQ(rules[0].m_Name, "default");
    EXPECT_FLOAT_EQ(rules[0].m_EndMod, 1.0f);
    EXPECT_FALSE(hooks.m_HasFunction11Tile(rules[0].m_RuleSet));
    Vek::RandomEngine random(1);
    hooks.m_DrawChannelValues(tileset.Get(), random, rules[0].m_RuleSet);
    EXPECT_EQ(Vek::VekCast<KryTileset>(tileset.Get())->GetCurrentRuleSet(), rules[0].m_RuleSet);
    RefPtr<LevelDungeon> dungeon(new LevelDungeon);
    KryMapGenParams params = VekTest::LevelParams(4000);
    params.m_Seed = 3;
    EXPECT_EQ(hooks.m_GenerateRandomDungeon(rules[0].m_RuleSet, params, dungeon.Get(), 100), dungeon.Get());
    EXPECT_EQ(dungeon->m_Tileset.Get(), tileset.Get());
    EXPECT_GT(dungeon->m_GridWidth, 0u);
    EXPECT_EQ(hooks.m_GetTileset("tilesets\\none.vek"), nullptr);
    Vek::Root::Get()->RemoveObject(package, Vek::kRootPackages);
}

}  // namespace
