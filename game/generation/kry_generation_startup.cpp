/*
 * Adapts the generation classes to two tables of function pointers, one for the dungeon code and
 * one for the game's level entry. KryInstallGeneration puts the adapters in their slots; a call
 * through a slot that takes a plain Vek::Object casts it to a tileset or a rule set and forwards
 * to that object's own method. When the cast fails, most adapters do nothing or return false, null
 * or an empty list, while PopulateLevel still runs and hands on the null rule set.
 * RebuildLevelGeometry carries logic of its own: it turns the tile records of a saved level back
 * into placed tiles before it builds the geometry.
 */
#include "game/generation/kry_generation_startup.h"

#include "game/app/levels/kry_level_generation_hooks.h"
#include "game/dungeon/dungeon_hooks.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/app/character/kry_character.h"
#include "game/app/kryvane_game.h"
#include "game/generation/kry_level_population.h"
#include "game/generation/kry_random_rule_set.h"
#include "game/generation/kry_tileset_manager.h"

#include "engine/core/root/log.h"

namespace {

KryTileset* AsTileset(Vek::Object* o) { return Vek::VekCast<KryTileset>(o); }
KryRandomRuleSet* AsRuleSet(Vek::Object* o) { return Vek::VekCast<KryRandomRuleSet>(o); }

// Asks the same manager as GetTileset below, but with the second argument false instead of true;
// keep the two apart, as they serve different hook tables.
Vek::Object* FindTileset(const VekString& name) { return KryTilesetManager::GetInstance()->GetTileset(name, false); }

// On false the output is left untouched, so the caller must test the result before it reads the
// colours.
bool GetTilesetColors(Vek::Object* o, KryTilesetColors& out) {
    KryTileset* t = AsTileset(o);
    if (!t) return false;
    out.m_Ambient = t->m_AmbientLight;
    out.m_Footstep = t->m_FootstepColorDark;
    out.m_FootstepGold = t->m_FootstepColorGold;
    return true;
}

bool GetTilesetDimensions(Vek::Object* o, s32& x, s32& y) {
    KryTileset* t = AsTileset(o);
    if (!t) return false;
    x = t->m_SubTileStride.m_X;
    y = t->m_SubTileStride.m_Y;
    return true;
}

// A saved level: its placed tiles again from the tile records, built
// without making the objects that the level file holds.
bool RebuildLevelGeometry(KryDungeonBase* dungeon) {
    KryTileset* tileset = AsTileset(dungeon->m_Tileset.Get());
    if (!tileset) return false;
    std::vector<KryPlacedTile> tiles;
    // One missing template ends the rebuild before InitGeometry is reached, so the dungeon never
    // gets geometry from only part of its records.
    for (const KryTileRecord& r : dungeon->m_Templates) {
        KryTileTemplate* tile = tileset->FindTemplate(r.m_TemplateName);
        if (!tile) {
            Vek::Log(Vek::kLogError, "Could not find %s template in %s", r.m_TemplateName.c_str(),
                     tileset->GetName().c_str());
            return false;
        }
        // The bounds are moved by the record's position: with bounds from x 0 to 100 and m_X 300,
        // the placed tile covers x 300 to 400.
        tiles.push_back({nullptr, tile, tile->GetBounds().Moved(r.m_X, r.m_Y), r.m_X, r.m_Y, r.m_Function});
    }
    // An empty name asks for "default", and a name the tileset does not know falls back to
    // "default" as well. The rebuild fails only when that one is missing too, and the log then
    // shows the name as stored, which may be empty.
    const VekString& name = dungeon->m_MapGenParams.m_RuleSetName;
    KryRandomRuleSet* rules = tileset->FindRuleSet(name.empty() ? VekString("default") : name);
    if (!rules) rules = tileset->FindRuleSet("default");
    if (!rules) {
        Vek::Log(Vek::kLogError, "Could not find rule set %s in %s", name.c_str(), tileset->GetName().c_str());
        return false;
    }
    rules->InitGeometry(dungeon, tiles, true);
    return true;
}

void InitGeometry(Vek::Object* ruleSet, KryDungeonBase* dungeon, std::vector<KryPlacedTile>& tiles, bool skip) {
    if (KryRandomRuleSet* rules = AsRuleSet(ruleSet)) rules->InitGeometry(dungeon, tiles, skip);
}

void PopulateDungeon(Vek::Object* ruleSet, KryDungeonBase* dungeon, Vek::RandomEngine& random, f32 pathLength) {
    if (KryRandomRuleSet* rules = AsRuleSet(ruleSet)) rules->PopulateDungeon(pathLength, dungeon, random);
}

// The population also depends on the current character: without a game or a character it gets a
// null level, and its code must accept that.
void PopulateLevel(Vek::Object* ruleSet, KryDungeonBase* dungeon, Vek::RandomEngine& random, f32 pathLength,
                   bool singleTile) {
    KryvaneGame* root = KryvaneGame::Get();
    KryCharacter* character = root ? root->m_CurrentCharacter : nullptr;
    KryLevelPopulation(dungeon, random, pathLength, character ? character->GetCurrentLevel() : nullptr)
        .Run(AsRuleSet(ruleSet), singleTile);
}

Vek::Object* GetTileset(const VekString& path) { return KryTilesetManager::GetInstance()->GetTileset(path, true); }

void PrepareTilesetFiles(Vek::Object* o) {
    if (KryTileset* t = AsTileset(o)) t->PrepareFiles();
}

// The entries keep the order of the tileset's own list and carry the rule set's pointer beside
// copied values, so an entry can be handed back to the adapters that take a rule set.
std::vector<KryRuleSetInfo> GetRuleSets(Vek::Object* o) {
    std::vector<KryRuleSetInfo> out;
    if (KryTileset* t = AsTileset(o))
        for (KryRandomRuleSet* r : t->GetRuleSets())
            out.push_back({r, r->GetName(), r->GetStartModNorm(), r->GetEndModNorm(), r->m_SarcophagusMultiplier});
    return out;
}

bool HasFunction11Tile(Vek::Object* ruleSet) {
    KryRandomRuleSet* rules = AsRuleSet(ruleSet);
    return rules && rules->HasFunction11Tile();
}

void DrawChannelValues(Vek::Object* tileset, Vek::RandomEngine& random, Vek::Object* ruleSet) {
    if (KryTileset* t = AsTileset(tileset)) t->DrawChannelValues(random, AsRuleSet(ruleSet));
}

void SetBuildMod(Vek::Object* tileset, f32 buildMod) {
    if (KryTileset* t = AsTileset(tileset)) t->SetBuildMod(buildMod);
}

// Both objects must cast before the generator starts; otherwise the result is null and params stay
// unchanged.
Vek::Object* GenerateRandomDungeon(Vek::Object* ruleSet, KryMapGenParams& params, Vek::Object* dungeon, s32 tries) {
    KryRandomRuleSet* rules = AsRuleSet(ruleSet);
    KryDungeonBase* level = Vek::VekCast<KryDungeonBase>(dungeon);
    return rules && level ? rules->GenerateRandomDungeon(params, level, tries) : nullptr;
}

// F is deduced from the slot and from the function alike, so an adapter whose signature differs
// from its slot's does not compile.
template <class F>
void Fill(F& slot, F value) {
    if (!slot) slot = value;
}

}  // namespace

// Must run before the first call through either table that relies on these adapters. A second run
// changes nothing, because the slots are filled by then.
void KryInstallGeneration() {
    KryDungeonHooks& d = KryGetDungeonHooks();
    Fill(d.m_FindTileset, &FindTileset);
    Fill(d.m_GetTilesetColors, &GetTilesetColors);
    Fill(d.m_GetTilesetDimensions, &GetTilesetDimensions);
    Fill(d.m_RebuildLevelGeometry, &RebuildLevelGeometry);
    Fill(d.m_InitGeometry, &InitGeometry);
    Fill(d.m_PopulateDungeon, &PopulateDungeon);
    Fill(d.m_PopulateLevel, &PopulateLevel);
    KryLevelGenerationHooks& g = KryGetLevelGenerationHooks();
    Fill(g.m_GetTileset, &GetTileset);
    Fill(g.m_PrepareTilesetFiles, &PrepareTilesetFiles);
    Fill(g.m_GetRuleSets, &GetRuleSets);
    Fill(g.m_HasFunction11Tile, &HasFunction11Tile);
    Fill(g.m_DrawChannelValues, &DrawChannelValues);
    Fill(g.m_SetBuildMod, &SetBuildMod);
    Fill(g.m_GenerateRandomDungeon, &GenerateRandomDungeon);
}
