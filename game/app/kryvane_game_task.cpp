#include "game/app/kryvane_game.h"

// The table task runs first on the loading layer's thread; until the data
// tables are read here it has nothing to load.
bool KryvaneGame::Execute() { return true; }
