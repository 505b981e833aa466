// The level generation's reader: tileset files (object files of a tileset
// with its templates, prefabs, connectors, elements and rule sets), read
// through the tileset manager, and a level of each rule set generated and
// built and populated from it in a few attempts.

#include "fuzz/harness/fuzz_environment.h"
#include "fuzz/harness/fuzz_readers.h"
#include "game/generation/kry_generation_startup.h"
#include "game/generation/kry_level_plan.h"
#include "game/generation/kry_tileset_manager.h"
#include "tests/game/generation/tileset_fixtures.h"

namespace VekFuzz {

namespace {

constexpr const char* kTilesetPath = "tilesets\\fuzz.vek";

void FeedTileset(const uint8_t* data, size_t size) {
    Environment& env = Environment::Get();
    env.SetFile(kTilesetPath, data, size);
    Vek::RefPtr<KryTileset> tileset(KryTilesetManager::GetInstance()->GetTileset(kTilesetPath, true));
    if (tileset) {
        tileset->Release();
        for (KryTileTemplate* tile : tileset->GetTemplates()) {
            tile->GetPathLength();
            tile->GetBounds();
        }
        KryInstallGeneration();
        KryMapGenParams params;
        params.m_RequestedPathLength = 4000;
        params.m_StartFunction = 1;
        params.m_ExitFunction = 2;
        params.m_SarcophagusCount = 1;
        for (KryRandomRuleSet* rules : tileset->GetRuleSets()) {
            rules->RebuildConnectors();
            rules->HasFunction11Tile();
            KryLevelRun run = KryGenerateLevel(rules, params, 1, 2, "KryDungeonBase");
            if (run.m_Dungeon) KryMakeLevelPlan(run.m_Dungeon.Get());
        }
    }
    env.ClearFiles();
}

std::vector<std::string> TilesetSeeds() {
    Environment::Get();
    return {VekTest::SaveObjectFile(VekTest::MakeGridTileset("tilesets\\grid.vek").Get()),
            VekTest::SaveObjectFile(VekTest::MakeRealisticTileset("tilesets\\realistic.vek").Get()),
            VekTest::SaveObjectFile(VekTest::MakeFurnishedTileset("tilesets\\furnished.vek").Get())};
}

}  // namespace

std::vector<Reader> GenerationReaders() { return {{"tileset", &FeedTileset, &TilesetSeeds}}; }

}  // namespace VekFuzz
