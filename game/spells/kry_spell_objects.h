#pragma once
// The spell objects the level makes and reads, as far as the level needs
// them for now: the statue that opens a portal (kry_erectus.h), lobbed objects with the
// space they reserve, missiles, electric bolts, fire, icicles, the
// boss-fight camera and falling rocks.

#include "engine/core/root/singleton.h"
#include "game/dungeon/kry_dung_ifaces.h"
#include "game/objects/kry_level_objects.h"
#include "game/spells/kry_arrow_rain.h"
#include "game/spells/kry_avalanche.h"
#include "game/spells/kry_boss_camera.h"
#include "game/spells/kry_electric_objs.h"
#include "game/spells/kry_erectus.h"
#include "game/spells/kry_ice_objs.h"
#include "game/spells/kry_reserved_space.h"

// The spells library's start-up: fills the dungeon's slots for these objects.
void KryInstallSpells();
