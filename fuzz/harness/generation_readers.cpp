// The level generation's reader: tileset files (object files of a tileset
// with its templates, prefabs, connectors, elements and rule sets), read
// through the tileset manager and prepared for generation.

#include "fuzz/harness/fuzz_environment.h"
#include "fuzz/harness/fuzz_readers.h"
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
        for (KryRandomRuleSet* rules : tileset->GetRuleSets()) {
            rules->RebuildConnectors();
            rules->HasFunction11Tile();
        }
    }
    env.ClearFiles();
}

std::vector<std::string> TilesetSeeds() {
    Environment::Get();
    return {VekTest::SaveObjectFile(VekTest::MakeGridTileset("tilesets\\grid.vek").Get()),
            VekTest::SaveObjectFile(VekTest::MakeRealisticTileset("tilesets\\realistic.vek").Get())};
}

}  // namespace

std::vector<Reader> GenerationReaders() { return {{"tileset", &FeedTileset, &TilesetSeeds}}; }

}  // namespace VekFuzz
