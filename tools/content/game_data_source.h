#pragma once
// The game's data: its tables, copied as they are and checked for what the
// game's readers cannot do without, and its balancer file, written through
// the game root's own object writer from a readable description.
//
//   table    ENTRY SOURCE.csv   one of the game's tables ("data\kryvane_*.csv",
//                               "data\network_*_commands.csv")
//   balancer ENTRY SOURCE.txt   "data\kryvane_full.kry"; the tables it names
//                               monsters of come from a package built before
//
// A failed check names the table, the row and the column.
//
// Balancer descriptions, one statement a line ("#" starts a comment):
//
//   gold_curve | cards_curve | upgrade_curve | boss_curve  X,Y X,Y ...
//   set "PROPERTY" VALUE...      a property of the object opened last (of the
//                                game root before the first preset or tileset), in its
//                                text form ("Balanser\Gold Scale & Max" 100000)
//   preset NAME CLASS TYPE...    a populator preset of the game root (a class
//                                of the populators), before the first tileset;
//                                every entry of the types is placed with it
//   tileset NAME                 a balance tileset of the game root
//   path NAME | backup NAME      a path of the tileset ("Paths", "Paths Backup")
//   group NAME ... end           a random group of the path
//   monster TYPE [NAME]          an entry of the path (or the open group),
//                                named after the monster table unless NAME
//   curve X,Y X,Y ...            the spawn curve of the entry opened last

#include "engine/core/object/ref_obj.h"
#include "tools/content/content_context.h"

#include <string>

class KryvaneGame;

namespace Vek {
class Object;
class ValueProperty;
}  // namespace Vek

namespace VekContent {

// A game root as the program makes one (its first construction registers
// the game's script interface, over the core's), but one that loads no
// packages of the game: it neither saves nor releases resource lists.
Vek::RefPtr<KryvaneGame> MakeGameRoot(const VekString& name);

// A value property of the object's class or its bases, by its registered
// name (group path, a backslash and the display name) or its display name.
Vek::ValueProperty* FindValueProperty(Vek::Object* obj, const std::string& name);

bool BuildGameTable(Context& ctx, const VekString& entry, const std::string& source);
bool BuildBalancer(Context& ctx, const VekString& entry, const std::string& source);
// The checks between the tables staged so far (rows both globals tables hold
// agree); run once the package's entries are built.
bool CheckGameTableSet(Context& ctx);

}  // namespace VekContent
