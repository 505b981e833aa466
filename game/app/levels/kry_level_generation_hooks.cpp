/*
 * Holds the program's single set of generation slots, created on first use.
 */
#include "game/app/levels/kry_level_generation_hooks.h"

KryLevelGenerationHooks& KryGetLevelGenerationHooks() {
    static KryLevelGenerationHooks hooks;
    return hooks;
}
