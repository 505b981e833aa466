#pragma once
// Small tilesets built in code for the generation tests, the benchmark and
// the fuzz seeds: connectors, rectangular tile templates with connector
// instances, walls and paths, and rule sets over them.

#include "engine/core/root/point.h"
#include "game/generation/kry_prefab.h"
#include "game/generation/kry_random_rule_set.h"
#include "game/generation/kry_tileset.h"

#include <string>
#include <vector>

namespace VekTest {

// A connector in the tileset's "Connectors" group.
KryConnector* AddConnector(KryTileset* tileset, const std::string& name);
// Makes each the other's other side.
void PairConnectors(KryConnector* a, KryConnector* b);

// A template in "Templates" with a rectangular outline inset by inset units.
KryTileTemplate* AddTemplate(KryTileset* tileset, const std::string& name, s32 width, s32 height, u8 functionKind = 0,
                             s32 inset = 10);
// An instance of the connector in the template's "Connectors" group.
KryPrefabInstElement* AddConnectorInstance(KryTileTemplate* tile, KryConnector* connector, s32 x, s32 y);
// A geometry element (function 0 walls, 1 path, 3 low walls, 4 inside walls).
KryGeomElement* AddGeom(KryPrefab* prefab, u8 function, const std::vector<Vek::Point2D_s32>& points,
                        bool closed = false, f32 weight = 1.0f);
// A rule set in "Dungeon Generators" with one random tile per template.
KryRandomRuleSet* AddRuleSet(KryTileset* tileset, const std::string& name,
                             const std::vector<std::pair<KryTileTemplate*, f32>>& tiles);

// The object file of the tree, and the tree read back from one (null on failure).
std::string SaveObjectFile(Vek::Object* root);
Vek::RefPtr<Vek::Object> LoadObjectFile(const std::string& bytes);

// A theme of square rooms on a grid joined by four connectors (n, e, s, w;
// n fits s and e fits w): one tile per combination of openings, dead ends
// included, a start tile (function 1) and an exit tile (function 2), with
// walls around every room, open at its openings, and paths from its centre
// to each opening. Its rule set is named "default". Rooms are cell x cell
// tileset units; y is half of x on screen (stride 20 x 10).
Vek::RefPtr<KryTileset> MakeGridTileset(const std::string& name, s32 cell = 400, bool withDeadEnds = true);

// The grid theme with more variety, as a level's tileset has it: rooms of
// two sizes, corridors, extra function rooms (sarcophagus 5, reward stands
// 6 and 7, functions 8, 11 and 12) and weights that favour corridors.
Vek::RefPtr<KryTileset> MakeRealisticTileset(const std::string& name);

// The realistic theme as level entry asks for it: start tiles for the first
// and the later levels (functions 1 and 3), exit tiles for every kind of exit
// (2, 4 and 9), the special rooms, and the rule sets "default_early" (the
// first half of the tileset's range), "default_late", "tutorial", "quest1"
// to "quest4" and "antipope1" to "antipope4".
Vek::RefPtr<KryTileset> MakeCampaignTileset(const std::string& name);

// The grid theme furnished as a level's tileset is: an entrance (type 1)
// in the start rooms and the stairs on (type 0) in the exit rooms, a chest
// beside each, and a populator of barrels in its rule set.
Vek::RefPtr<KryTileset> MakeFurnishedTileset(const std::string& name);

}  // namespace VekTest
