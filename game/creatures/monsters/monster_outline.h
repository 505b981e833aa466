#pragma once
// The monster draw's outline pass: while the draw puts the four outline
// copies of a monster under its body, the tinting movers leave the entries'
// colours alone. A process-wide flag of the main thread.

namespace Kry {

bool IsDrawingMonsterOutline();
void SetDrawingMonsterOutline(bool drawing);

}  // namespace Kry
