#pragma once
// The dungeon's tilesets ("tilesets\<name>.vek") from themes of our own:
//
//   tileset ENTRY SOURCE.tileset
//
// A theme source describes the art (a piece table of the free isometric art
// and what each piece stands for), the connectors, the rule sets and the
// tiles, each tile as a map of isometric cells. The builder bakes the pieces
// into the theme's layer texture, writes the tileset through the engine's
// object writer, checks every tile, and then generates levels of every rule
// set through the generator and fails on any level that does not come out
// whole. Statements, one a line ("#" starts a comment outside maps):
//
//   texture ENTRY                   the layer texture baked from the pieces
//   background ENTRY                the texture under the level, an entry the
//                                   package made before the tileset
//   art PIECES [offset N]           the art's piece table (lines "img=PATH" and
//                                   "tile=ID,X,Y,W,H,HOTX,HOTY"; the image path is
//                                   relative to the table's folder's parent); a
//                                   theme may read several, each table's pieces
//                                   numbered ID + N
//   low PIECE BASE HEIGHT [fade N] [clear N]  a piece of its own: the lower
//                                   part of BASE, HEIGHT pixels above its anchor
//                                   and what is below, its top N rows fading in,
//                                   its pixels no brighter than N left out
//   cell W H                        the art's floor diamond in pixels
//   scale S                         tileset units per art pixel
//   ambient AARRGGBB | footsteps DARK GOLD   the tileset's colours
//   tint AARRGGBB                   multiplies the colours of every piece
//   include SOURCE                  the statements of another source, here
//   floor PIECE[:WEIGHT]...         floor variants, one drawn per cell and level
//   decor CHANCE PIECE[:WEIGHT]...  a decoration on a floor cell by chance
//   wall KEY[,KEY...] PIECE[:WEIGHT]...   wall pieces of cells whose floor
//                                   neighbours are KEY: the sides se, sw, nw, ne
//                                   joined by "+" ("se+sw"), or, with floor only
//                                   at corners, the corners s, w, n, e ("s+e");
//                                   "*" serves every other key; "none" draws
//                                   nothing there
//   light PIECE glow AARRGGBB RADIUS   the lamp of "L" cells and its glow (RADIUS in cells)
//   connector NAME SIDE WIDTH PARTNER  an opening of WIDTH cells on side ne, se,
//                                   sw or nw, joined by the connector PARTNER
//   rules NAME [start N] [end N] [sarcophagi F] [seeds N] [path MIN-MAX] functions F...
//                                   a rule set (progress window in 1/200) and the
//                                   function numbers levels of it may ask for;
//                                   "seeds" and "path" set how many levels of it
//                                   the check makes and their path lengths. A quest's rule set ("questN",
//                                   "antipopeN") fails the check unless each of
//                                   its levels holds one story boss with the
//                                   quest finale's controller within 200 of it
//   check seeds N path MIN-MAX      the levels generated of every rule set
//   tile NAME [weight W] [function F | functions F...] [openings all|N|N+|N-M]
//        [mirror] [rules NAME,...]
//     MAP ROWS
//     STATEMENTS
//   end
//
// Map rows run down-left on screen (cell v), their characters down-right
// (cell u): "#" wall, "." floor, "~" nothing, "*" floor with the tile's path
// hub (the centre of the floor when none), "o" a pillar (a wall among
// floor), "L" a lamp, "r" floor with a reference point facing the hub, "@"
// floor where a function's reference point stands, other lower-case letters
// floor cells that statements name. Floor on the map's edge is an opening,
// which must fit a connector of that side and width. "openings" makes one
// tile per set of the map's openings of that size (the others walled up),
// named after the tile and the sides kept, sharing the tile's weight;
// "mirror" adds the tile mirrored left to right (NAME_mirror).
// Statements of a tile:
//
//   sprite PIECE at MARK [DX,DY] [layer N | standing]   a piece of the art at
//                                   the cell (moved by DX,DY tileset units)
//   element CLASS at MARK [DX,DY] ["PROPERTY" VALUE]...  a tileset element by
//                                   class, its "Position" at the cell; a VALUE
//                                   "piece:N" is the sprite of the art's piece N
//                                   at the theme's scale, drawn from the theme's
//                                   texture (a door's outline is then its closed
//                                   picture's rectangle); "cell:M" is the centre
//                                   of the tile's cell M, "offset:M" the way from
//                                   the element to it; a door's two nodes,
//                                   which must lie on the tile's path, cut it: the
//                                   stretch between them goes, only the door
//                                   joins them; a sprite prop's "Sprite"
//                                   piece:N (one or more) fills its list; a
//                                   "Hierarchy" or "Effect" names one that
//                                   the package builds before the tileset;
//                                   "outline" POINTS (one
//                                   token, points "DX,DY" in tileset units
//                                   from the element or cell marks, three or
//                                   more) is the polygon an element with one
//                                   (a door, an entrance, a wall) is clicked by
//   (MARK may also be a side, ne, se, sw or nw: the middle of the tile's
//   opening there; a copy without that opening goes without the element)
//   for F[,F...] STATEMENT           the element only in the tile's function F
//
// Walls follow the floor's edge (floor on their right), closed across joined
// tiles; the path runs from the hub to the middle of every opening.

#include "engine/core/types.h"
#include "tools/content/content_context.h"

#include <string>

namespace VekContent {

bool BuildTileset(Context& ctx, const VekString& entry, const std::string& source);

}  // namespace VekContent
