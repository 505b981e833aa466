#pragma once
// The game look's own content: the paper texture that frames and buttons are
// multiplied with, and the check that the game's interface sheet, fonts and
// sounds hold everything the look draws and plays.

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

}  // namespace VekContent
