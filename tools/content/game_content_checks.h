#pragma once
// Checks between the game's entries, run once a package's entries are made:
// every row of the monster and boss tables names a hierarchy that exists and
// skills the monsters cast, and every category of the level's sound set has
// a file.

#include "tools/content/content_context.h"

namespace VekContent {

// An entry the package has made so far; a file of the packages mounted now
// (another package built before).
bool IsPackageEntry(const Context& ctx, const VekString& entry);
bool IsMountedFile(const VekString& path);

// When the package holds "data\kryvane_monsters.csv" (or the bosses table
// "data\kryvane_bosses.csv"): the "hier" cell of every row names an entry
// of the package or a file of the packages mounted; a failure names the row.
bool CheckMonsterHierarchies(Context& ctx);

// When the package holds the monster table: every skill that a row of it or
// of the bosses table names ("skills", "on_trigger") is one the monsters
// cast, and every monster type the skill summons has its row.
bool CheckMonsterSkills(Context& ctx);

// Each category of the level's sound set has at least one of its files
// among the package's entries; a failure names the category and its files.
bool CheckDungeonSoundSet(Context& ctx);

}  // namespace VekContent
