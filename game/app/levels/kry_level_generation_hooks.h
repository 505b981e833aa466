#pragma once
// The slots through which the game's level entry reaches the level
// generation, which stands above the game root; the generation library
// fills them from its start-up call. An empty slot means that no level can
// be generated.

#include "engine/core/object/object.h"
#include "engine/core/root/random.h"
#include "engine/core/root/slot_list.h"
#include "game/app/levels/kry_map_gen_params.h"

#include <vector>

// A rule set of a tileset as the level entry chooses among them.
struct KryRuleSetInfo {
    Vek::Object* m_RuleSet = nullptr;
    VekString m_Name;
    // The range of game progress it is meant for, 0..1.
    f32 m_StartMod = 0;
    f32 m_EndMod = 0;
    f32 m_SarcophagusMultiplier = 1.0f;
};

struct KryLevelGenerationHooks {
    // The tileset stored at the path (shared), with one reference for the
    // caller; null (logged) when it cannot be read.
    Vek::Object* (*m_GetTileset)(const VekString& path) = nullptr;
    // Names ahead the pictures and sounds the tileset's levels load.
    void (*m_PrepareTilesetFiles)(Vek::Object* tileset) = nullptr;
    // The tileset's rule sets in their order.
    std::vector<KryRuleSetInfo> (*m_GetRuleSets)(Vek::Object* tileset) = nullptr;
    // Whether the rule set has a tile that provides function 11.
    bool (*m_HasFunction11Tile)(Vek::Object* ruleSet) = nullptr;
    // Draws the tileset's channel values for a new level of the rule set.
    void (*m_DrawChannelValues)(Vek::Object* tileset, Vek::RandomEngine& random, Vek::Object* ruleSet) = nullptr;
    // The tileset's "Build Mod", the progress its elements are chosen by (kept in [0, 1]).
    void (*m_SetBuildMod)(Vek::Object* tileset, f32 buildMod) = nullptr;
    // Lays out and builds a level of the rule set in the dungeon with up to
    // tries attempts; the finished dungeon, or null.
    Vek::Object* (*m_GenerateRandomDungeon)(Vek::Object* ruleSet, KryMapGenParams& params, Vek::Object* dungeon,
                                            s32 tries) = nullptr;
};

KryLevelGenerationHooks& KryGetLevelGenerationHooks();

// Every slot above, in order, for the check that the program fills them.
inline constexpr Vek::SlotEntry kKryLevelGenerationHookSlots[] = {
    VEK_SLOT(KryLevelGenerationHooks, m_GetTileset),
    VEK_SLOT(KryLevelGenerationHooks, m_PrepareTilesetFiles),
    VEK_SLOT(KryLevelGenerationHooks, m_GetRuleSets),
    VEK_SLOT(KryLevelGenerationHooks, m_HasFunction11Tile),
    VEK_SLOT(KryLevelGenerationHooks, m_DrawChannelValues),
    VEK_SLOT(KryLevelGenerationHooks, m_SetBuildMod),
    VEK_SLOT(KryLevelGenerationHooks, m_GenerateRandomDungeon),
};
VEK_SLOT_LIST_COVERS(KryLevelGenerationHooks, kKryLevelGenerationHookSlots);
