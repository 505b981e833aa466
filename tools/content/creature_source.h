#pragma once
// The game's creatures and props as body-part hierarchies, cut from the
// free art's animation sheets and written through the engine's object
// writer, each with its sprite sheet "<entry without .vek>.tex":
//
//   hero    ENTRY CLASS TIER [body=male|female] head=L chest=L hands=L legs=L feet=L main=L [off=L]
//   monster ENTRY SHEET [rig=biped|crawler|winged|ghost] [tint=RRGGBB]
//           [scale=F] [alpha=A] [attack=SECTION] [silhouette=1] [like=ENTRY]
//   prop    ENTRY TILESET TILE [directions=1|2 | stages=TILE,...] [below=Y]
//           [flame=X,Y] [tint=RRGGBB] [light=F, 1 to 4: brightens the tinted shade] [scale=F]
//           [fill=RRGGBB] [split=GAP]
//
// A hero is made of the layers L of the art's avatar ("leather_chest" ...)
// of the male body (the default) or the female one,
// with the part names and states the hero's code addresses for its class
// (warrior, rogue or mage) and tier (0 to 3); a monster of one animation
// sheet, cut into head, torso and legs by its rig; a prop of one picture of
// a tileset, with a flame emitter when "flame" names its point; its second
// direction is the picture mirrored, or with "stages" each further
// direction is the next named tile (a rock whole, cracked, broken); with
// "split" the state "split" shows the picture broken in two halves GAP art
// pixels apart (a pot split open); "fill" colours what the picture's bowl
// holds (the dark between its far and near rim).
// "silhouette=1" takes a creature the art draws as a shadow as a shape in
// the tint (the art's shadows are taken off all others). "like"
// takes the sprite sheet of a monster built before in the same package, so
// a variant differs only in size and keeps one texture.
//
// Creatures (heroes and monsters) have 16 directions, each pair of
// neighbours drawn from one of the art's eight; the reference points
// "hearts" and "rp_stars" above the head; the polygon groups "Bounds" and
// "Effects" round the figure; the art's stance as the figure of the states
// "default" and "stand", its walk, attack and death pictures as the single
// parts that the states "walk", "attack" and "death" show; a shadow on
// layer 0; and emitter parts for the poison and ice looks that the states
// "poison_on" and "ice_on" show ("effects\status_poison.vek",
// "effects\status_ice.vek", built before in the package).

#include "engine/core/types.h"
#include "tools/content/content_context.h"

#include <string>
#include <vector>

namespace Vek {
class HierHierarchy;
}

namespace VekContent {

bool BuildHero(Context& ctx, const VekString& entry, const std::string& where, const std::vector<std::string>& args);
bool BuildMonster(Context& ctx, const VekString& entry, const std::string& where, const std::vector<std::string>& args);
bool BuildProp(Context& ctx, const VekString& entry, const std::string& where, const std::vector<std::string>& args);

// Whether an entry is drawn as a creature ("char\...", "hierarchies\monsters\..."
// and "hierarchies\bosses\..."): such hierarchies must pass the creature checks.
bool IsCreatureEntry(const VekString& entry);
// What a hierarchy lacks, one problem a line (empty when it is fine): every
// hierarchy's parts named "leg_" go on with a digit; a creature draws a
// sprite in each of at least 16 directions and has the reference points
// "hearts" and "rp_stars" in all of them.
std::string HierarchyProblems(Vek::HierHierarchy* hierarchy, bool creature);

}  // namespace VekContent
