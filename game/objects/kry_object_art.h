#pragma once
// Whether the level's furniture can be drawn: the sheets, sprites and
// hierarchies that containers, sarcophagi, prize stands, fountains and
// hierarchy props draw.
// The content builder fails a tileset whose generated levels hold an object
// without them.

#include "engine/core/types.h"

#include <vector>

class KryDungObj;

// What the object lacks to be drawn, one line; empty when it is drawn (and
// for objects of other classes).
VekString KryObjectArtProblem(KryDungObj* obj);

// The same for what the population adds to a level: the golden chest in its
// variants, closed and open, and the fountains of every kind and tileset.
std::vector<VekString> KryPopulationArtProblems();

// The furniture classes the tilesets place.
enum class KryFurnitureKind : u8 { kNone, kBarrel, kChest, kSarcophagus, kRewardStand, kShrine, kFountain };
KryFurnitureKind KryFurnitureKindOf(KryDungObj* obj);
