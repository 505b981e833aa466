// The level generation's reader: tileset files (object files of a tileset
// with its templates, prefabs, connectors, elements and rule sets), read
// through the tileset manager, and a level of each rule set generated and
// built and populated from it in a few attempts.

#include "engine/core/object/class.h"
#include "fuzz/harness/fuzz_environment.h"
#include "fuzz/harness/fuzz_readers.h"
#include "game/generation/kry_game_elements.h"
#include "game/generation/kry_generation_startup.h"
#include "game/generation/kry_level_plan.h"
#include "game/generation/kry_tileset_manager.h"
#include "tests/game/generation/tileset_fixtures.h"

#include <algorithm>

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

// The furnished tileset with one point element of every class (the rooms'
// tutorial, dialogue and boss controls among them) in its start tile.
Vek::RefPtr<KryTileset> EveryPointElementTileset() {
    Vek::RefPtr<KryTileset> t = VekTest::MakeFurnishedTileset("tilesets\\elements.vek");
    std::vector<KryTileTemplate*> tiles = t->GetTemplates();
    auto start =
        std::find_if(tiles.begin(), tiles.end(), [](KryTileTemplate* tile) { return tile->m_FunctionKind == 1; });
    if (start == tiles.end()) return t;
    const KryBounds b = (*start)->GetBounds();
    s32 i = 0;
    for (Vek::Class* c : Vek::Class::AllClasses()) {
        if (!c->IsKindOf(KryPointElement::StaticGetClass()) || c->IsAbstract()) continue;
        Vek::RefPtr<Vek::RefObj> made(c->CreateObject(c->GetName()));
        auto* element = dynamic_cast<KryPointElement*>(made.Get());
        if (!element) continue;
        element->m_Position = {b.m_MinX + 40 + 30 * (i % 8), b.m_MinY + 40 + 30 * (i / 8 % 8)};
        ++i;
        (*start)->InsertObject(element, KryPrefab::kElementsGroup, 1);
    }
    return t;
}

std::vector<std::string> TilesetSeeds() {
    Environment::Get();
    return {VekTest::SaveObjectFile(VekTest::MakeGridTileset("tilesets\\grid.vek").Get()),
            VekTest::SaveObjectFile(VekTest::MakeRealisticTileset("tilesets\\realistic.vek").Get()),
            VekTest::SaveObjectFile(VekTest::MakeFurnishedTileset("tilesets\\furnished.vek").Get()),
            VekTest::SaveObjectFile(EveryPointElementTileset().Get())};
}

}  // namespace

std::vector<Reader> GenerationReaders() { return {{"tileset", &FeedTileset, &TilesetSeeds}}; }

}  // namespace VekFuzz
