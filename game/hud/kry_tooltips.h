#pragma once
// The HUD's hover tooltips: started with the tooltip system at a point and
// a width, with the game drawer, and filled line by line (text of a string,
// font index, text flags, colour, margins, scale 1.2).

#include "engine/core/root/color.h"
#include "engine/core/types.h"

namespace Vek {
class ToolTip;
}

namespace KryTooltips {

// Placement codes of the HUD: 8 above, 9 above and centred, 10 above and
// left of the point, 4 centred vertically, 6 left and centred vertically.
Vek::ToolTip* Start(f32 x, f32 y, f32 width, s32 placement, s32 height = 100);
// One line of text (already looked up).
void Add(Vek::ToolTip* tip, const VekString& text, s32 font, s32 flags, u32 color, s32 left = 0, s32 top = 0,
         s32 right = 0, s32 bottom = 0);
void Delimiter(Vek::ToolTip* tip);
// A tooltip of one line.
void Line(f32 x, f32 y, f32 width, s32 placement, const VekString& text, s32 font, s32 flags, u32 color);
// A title in white, a delimiter and a second line in grey.
void TwoLines(f32 x, f32 y, f32 width, s32 placement, const VekString& title, const VekString& second);

constexpr u32 kTitle = 0xfffcda92, kWhite = 0xffffffff, kGrey = 0xffa4a4a4;

}  // namespace KryTooltips
