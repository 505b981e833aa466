/*
 * Connects the spell objects to the level at start-up by filling the dungeon's hook table.
 * KryInstallSpells sets the two statue hooks itself and then calls the installer of each spell
 * group in turn.
 */
#include "game/spells/kry_spell_objects.h"

#include "engine/animation/hier_instance.h"
#include "engine/core/root/allocator.h"
#include "engine/core/root/log.h"
#include "engine/core/root/random.h"
#include "engine/core/resources/data_matrix.h"
#include "engine/core/root/root_hooks.h"
#include "game/app/kryvane_game.h"
#include "engine/particles/particle_io.h"
#include "game/dungeon/dungeon_hooks.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/kry_dungeon_game.h"
#include "game/objects/kry_web_trap_objs.h"
#include "game/spells/kry_card_spells_startup.h"
#include "game/spells/kry_cluster_ctrl.h"
#include "game/spells/kry_cursed_monsters.h"
#include "game/spells/kry_linked_ctrl_obj.h"
#include "game/spells/kry_mana_shield.h"
#include "game/spells/kry_rogue_decoys.h"
#include "game/spells/kry_projectiles.h"
#include "launcher/core/lum_mod_config.h"

#include <algorithm>
#include <cmath>

// ---- start-up -------------------------------------------------------------------

namespace {

// The instance is looked up on each call and not at start-up, so the hook may be installed before
// a statue exists.
KryDungObj* GetErectus() { return KryErectusObj::GetInstance(); }

bool StartErectusAwakening(KryDungeonBase* dungeon) { return KryStartErectusAwakening(dungeon); }

}  // namespace

void KryInstallSpells() {
    // This must stay a reference: hooks set on a copy of the table would be lost on return.
    KryDungeonHooks& h = KryGetDungeonHooks();
    Vek::SetHookIfEmpty(h.m_GetErectus, &GetErectus);
    Vek::SetHookIfEmpty(h.m_StartErectusAwakening, &StartErectusAwakening);
    KryInstallProjectilesAndRages();
    KryInstallCardSpells();
    KryInstallManaShield();
    KryInstallDecoys();
    KryInstallCluster();
    KryInstallCursedMonsters();
    KryInstallLinkedObjects();
}
