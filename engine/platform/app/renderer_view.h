#pragma once
// The renderer's picture placement as the window system needs it.

#include "engine/core/types.h"

namespace Vek::RendererView {

// The screen rectangle {left, top, width, height} of the scaled game image in
// borderless mode with proportional scaling; false when there is none.
bool GetScaledImageRect(s32 rect[4]);
// Turns a point of the game image into the window point where it shows.
void CorrectCursorPoint(s32& x, s32& y);

}  // namespace Vek::RendererView
