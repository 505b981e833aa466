/*
 * Reports no scaled image rectangle and leaves cursor points unchanged.
 */
#include "engine/platform/app/renderer_view.h"

namespace Vek::RendererView {

bool GetScaledImageRect(s32 rect[4]) { return false; }

void CorrectCursorPoint(s32& x, s32& y) {}

}  // namespace Vek::RendererView
