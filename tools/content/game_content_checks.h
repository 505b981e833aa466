#pragma once
// Checks between the game's entries, run once a package's entries are made:
// every row of the monster and boss tables names a hierarchy that exists and
// skills the monsters cast, every card of the cards table has its picture and
// its texts, and every category of the level's sound set has a file.

#include "engine/graphics/textures/texture.h"
#include "tools/content/canvas.h"
#include "tools/content/content_context.h"

namespace VekContent {

// An entry the package has made so far; a file of the packages mounted now
// (another package built before).
bool IsPackageEntry(const Context& ctx, const VekString& entry);
bool IsMountedFile(const VekString& path);

// A sprite sheet the package has made, read back from the stage.
struct StagedSheet {
    Canvas m_Atlas;
    Vek::RefPtr<Vek::Texture> m_Texture;
    // Sprite n is in the sheet's table; it shows (some pixel of it is not
    // transparent).
    bool Has(u32 n) const;
    bool Shows(u32 n) const;
    // The pixels of sprite n (empty when the table lacks it).
    Canvas Picture(u32 n) const;
};
// False, with an error naming the sheet, when its picture or sprite table
// cannot be read back.
bool ReadStagedSheet(Context& ctx, const VekString& sheet, StagedSheet& out);

// When the package holds "data\kryvane_monsters.csv" (or the bosses table
// "data\kryvane_bosses.csv"): the "hier" cell of every row names an entry
// of the package or a file of the packages mounted; a failure names the row.
bool CheckMonsterHierarchies(Context& ctx);

// When the package holds the gossip table "data\\kryvane_gossip.csv": the
// "image" cell of every row is empty (no picture) or names an entry of the
// package or a file of the packages mounted, and so do the voice of the
// first paragraph of the row's "audio" ("x.ogg" -> "x_0.ogg") and, for a
// bestiary gossip ("mst_family" above 0), the voice itself; a failure names
// the row.
bool CheckGossipFiles(Context& ctx);

// When the package holds the monster table: every skill that a row of it or
// of the bosses table names ("skills", "on_trigger") is one the monsters
// cast, and every monster type the skill summons has its row.
bool CheckMonsterSkills(Context& ctx);

// When the package holds the cards table "data\\kryvane_cards.csv" and the
// card pictures "textures\\kry_card_icons.tex": the picture of every card
// (sprite id + 1) is there and shows. When the package holds the cards'
// string file "kry_demo_cards.utf8" and a cards table is mounted or made:
// the package's string files give every card its title, name, full name,
// tooltip and gender ("crd_N_short", "_name", "_full", "_ttip_desc_core",
// "_name_gg"), every legend of its "legends" cell its title, full name,
// description and a tooltip line ("crd_leg_K_short", "_full", "_desc",
// "crd_param_leg_K_..._tt"), and every magic property its word for each
// gender ("crd_param_K_f", "_m", "_n") and its tooltip line. A failure names
// the card and legend, or the magic property.
bool CheckCardFacesAndTexts(Context& ctx);
// Every row of the bosses table has its name ("boss_<id>_name", the boss
// bar's title) in the string files of a package that holds the game's common
// strings.
bool CheckBossNames(Context& ctx);

// Every picture of the paged tutorials that the package makes
// ("textures\\tut\\ID_SECTION.tex") shows its sprite 1, and no two of them
// show the same picture: each section has one of its own subject. A failure
// names the sheets.
bool CheckTutorialPictures(Context& ctx);

// Each category of the level's sound set has at least one of its files
// among the package's entries; a failure names the category and its files.
bool CheckDungeonSoundSet(Context& ctx);

}  // namespace VekContent
