/*
 * Holds the outline flag in file-local storage; it starts false and changes only through the
 * setter.
 */
#include "game/creatures/monsters/monster_outline.h"

namespace Kry {

namespace {
bool s_DrawingOutline = false;
}

bool IsDrawingMonsterOutline() { return s_DrawingOutline; }
void SetDrawingMonsterOutline(bool drawing) { s_DrawingOutline = drawing; }

}  // namespace Kry
