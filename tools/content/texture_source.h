#pragma once
// Textures of the program's packages: the ".tex" descriptor, its PNG image
// and, for sprite sheets, the binary sprite table ("_ex"), written through
// the engine's texture class.
//
// A sprite sheet source (".sprites") lists the sprites by number:
//
//   width 1024                      atlas width (the height follows, a power of two)
//   count 490                       sprites 1..489 exist; entry 0 is the whole image
//   font font:liberation/LiberationSans-Bold.ttf   the face of text and numbers
//   filler 24 24 : number FF303030 FFC8A050   size and look of every sprite not listed
//   image skin art:fantasycore/images/menus/modal_window.png    a named source picture
//   # number(s)  width height hot-x hot-y : layer | layer ...
//   5  40 24  0 12 : vgrad FF4A3A22 FF2A1E10 | frame 1 FFC8A050
//   458-489 24 24 12 12 : number FF202020 FFFFFFFF
//
// Layers are drawn in order over a transparent sprite; "at x y w h" before
// an operation narrows it to that rectangle of the sprite:
//   fill C | vgrad C1 C2 | hgrad C1 C2 | frame T C | round R C | ellipse C | radial C |
//   ring T C | line x0 y0 x1 y1 T C | text "label" PIXELS C | number FILL C |
//   image NAME sx sy sw sh [TINT] | copy N | mirror h|v | alpha F | mask | hole |
//   fade N (transparent at the top, opaque from N rows down) |
//   sphere LIT DARK (a ball lit from the upper left) | poly C x0 y0 x1 y1 ... (filled
//   polygon) | noise F (the colour darkened and lightened by up to F, a fixed pattern) |
//   ramp F (alpha falling from the top to the bottom, broken by a pattern of up to F) |
//   clear N (pixels no brighter than N in every channel become transparent) |
//   tri x0 y0 x1 y1 x2 y2 C (a filled triangle) | blur R (soften over R pixels) |
//   grey F (each pixel its luminance times F, alpha kept: art the code tints)
// A line "include SOURCE" reads another source's lines in its place.
// ("mask" keeps only what lies inside the ellipse of its rectangle, "hole"
// clears it).
// Colours are AARRGGBB (or RRGGBB, opaque) in hexadecimal.

#include "engine/core/types.h"
#include "tools/content/canvas.h"
#include "tools/content/content_context.h"

#include <vector>

namespace VekContent {

// The sheet "<path>.tex" from a ".sprites" source: the descriptor, the image
// "<path>.png" and the sprite table "<path>.png_ex".
bool BuildSpriteSheet(Context& ctx, const VekString& entry, const std::string& source);
// The same from the text of a ".sprites" source; messages name the source.
bool BuildSpriteSheetText(Context& ctx, const VekString& entry, const std::string& text, const std::string& source);

// One sprite of a sheet made in code: its picture and hot spot.
struct SheetSprite {
    Canvas m_Picture;
    s32 m_HotX = 0, m_HotY = 0;
};
// The sheet "<path>.tex" of the sprites 1..n in their order (sprite 0 is
// the whole image), packed into an atlas of the given width.
bool WriteSpriteSheet(Context& ctx, const VekString& entry, const std::vector<SheetSprite>& sprites, s32 atlasWidth);

// A texture of one picture (entry 0 only): "<path>.tex" and "<path>.png".
bool BuildPictureTexture(Context& ctx, const VekString& entry, const Canvas& picture);

// The image entry beside a ".tex" entry ("a\b.tex" -> "a\b.png").
VekString ImageEntryOf(const VekString& texEntry);

}  // namespace VekContent
