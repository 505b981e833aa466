#pragma once
// One package of the program from its description ("package.txt" in the
// package's source folder): every entry is made into the staging folder,
// the staging folder is packed into the ".pac" archive, and the archive is
// then loaded back entry by entry through the engine (validation.h).
//
// Lines of a description, one entry (or one family of entries) each:
//
//   copy    ENTRY SOURCE                  a file as it is (sounds, string and data
//                                         tables, definitions, TrueType files)
//   sheet   ENTRY SOURCE.sprites          a sprite sheet (texture_source.h)
//   picture ENTRY SOURCE WIDTH HEIGHT     a texture of one picture, scaled
//   logo    ENTRY WIDTH HEIGHT FONT TITLE [SUBTITLE]   a logo screen's picture
//   lava    ENTRY SIDE                    a square of molten rock that tiles
//   avatars COUNT LIST FONT               "textures\avatar_00.tex" (the placeholder)
//                                         and avatars 1..COUNT: the portraits the list
//                                         names (one a line), then numbered pictures
//   font    ENTRY TTF-ENTRY POINTS [cache SIDE] [shadow X Y COLOR]
//   frame   ENTRY SOURCE.frm              a frame file (frame_source.h)
//   object  ENTRY SOURCE.frm              an object file of a widget tree (frame_source.h)
//   film    ENTRY WIDTH HEIGHT SECONDS opening|loop [FONT TITLE]
//   table   ENTRY SOURCE.csv              a table of the game, checked (game_data_source.h)
//   balancer ENTRY SOURCE.txt             the game's balancer file (game_data_source.h)
//   tileset ENTRY SOURCE.tileset          a dungeon tileset and its texture (tileset_source.h)
//   hero | monster | prop ENTRY ...       a body-part hierarchy with its sprite
//                                         sheet (creature_source.h)
//   effect  ENTRY TEXTURE SPRITE key=value ...   a particle effect of one emitter
//   effects SOURCE                        particle effects with their emitters
//                                         (both: effect_source.h)
//   dungeon_sounds                        every category of the level's sound set
//                                         has a file among the package's entries
//
// Sources are references as Context::Resolve reads them; entries are
// resource keys with backslashes.

#include "tools/content/content_context.h"

#include <string>
#include <vector>

namespace VekContent {

struct PackageJob {
    fs::path m_Content;
    fs::path m_Art;
    fs::path m_Stage;
    fs::path m_Cache;
    fs::path m_Archive;
    // Packages built before this one that its entries refer to (fonts of frames).
    std::vector<fs::path> m_With;
    // Written for the build system: the archive and every file read for it.
    fs::path m_DepFile;
};

// True when the archive was written and every entry loaded back cleanly; a
// failed build leaves no archive behind.
bool BuildPackage(const PackageJob& job);

}  // namespace VekContent
