#pragma once
// The game look's own content: the paper texture that frames and buttons are
// multiplied with, and the check that the game's interface sheet, fonts and
// sounds hold everything the look draws and plays, and that the sheets hold
// what the HUD and the screens draw.

#include "tools/content/content_context.h"

namespace VekContent {

// "<entry>" (a ".tex" texture of one picture, size x size) from a menu
// background of the free art: its stone grain turned into a warm, nearly
// white paper surface, mirrored into a tile that repeats without seams.
bool BuildPaper(Context& ctx, const VekString& entry, const std::string& source, s32 size);

// Run once the package is made: the sheet "textures\gui_kry.tex" has a
// visible picture for every sprite the look draws (frames, pieces, inline
// icons and input glyphs), and the look's paper, fonts and sounds are
// entries of the package; a failure names what is missing.
bool CheckGameLook(Context& ctx);

// Run once the package is made: every sheet of the package that the HUD or
// the game's screens draw from has a visible picture for each sprite they
// draw from it, and a package that makes the HUD's sheet
// "textures\gui_kry.tex" holds (or finds mounted) every frame and object
// file they import; a failure names the widget and the sprite or file.
bool CheckScreenArt(Context& ctx);

}  // namespace VekContent
