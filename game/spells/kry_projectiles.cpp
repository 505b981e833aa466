/*
 * Runs the missiles' start-up first and the fire's second.
 */
#include "game/spells/kry_projectiles.h"

#include "game/spells/kry_fire_obj.h"
#include "game/spells/kry_missile_obj.h"

void KryInstallProjectilesAndRages() {
    KryInstallMissiles();
    KryInstallFire();
}
