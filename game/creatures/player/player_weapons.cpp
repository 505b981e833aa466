// The weapon flourish: the hero's weapon arm, weapon, shield and glow parts
// thrust out along their offsets and back.

#include "engine/animation/hier_instance.h"
#include "game/app/character/kry_character.h"
#include "game/creatures/movers/action_movers.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/creatures/player/player_game.h"

#include <cstdio>

using namespace KryHero;

namespace {

// Gives every listed part the same offset, so parts that must stay together belong in one call.
void AddAll(KryHierPartMover* mover, std::initializer_list<const char*> names, f32 dx, f32 dy) {
    for (const char* name : names) mover->AddPart(VekString(name), dx, dy);
}

}  // namespace

// Returns null without a player or a hierarchy instance. Otherwise the mover gets its parts first,
// is then inserted into the player's hierarchy, and is returned already inserted, so a caller must
// not insert it again.
KryHierPartMover* KryPlayerObj::PlayWeaponFlourish(KryPlayerObj* player) {
    if (!player || !player->m_HierInst) return nullptr;
    const u8 tier = LevelTier(KryHero::Level());
    auto* mover = new KryHierPartMover(0.3f);
    switch (Class()) {
        case 0: AddWarriorWeaponParts(mover); break;
        case 1: AddRogueWeaponParts(mover, tier); break;
        case 2: AddMageWeaponParts(mover, tier); break;
        // For another class the mover is still inserted and returned, just without parts.
        default: break;
    }
    player->m_HierInst->InsertMover(mover, true);
    return mover;
}

void KryPlayerObj::AddWarriorWeaponParts(KryHierPartMover* mover) {
    // The sword moves 15 against 6 for its arm, so it reaches out past the hand; the left arm and
    // the shield go the opposite way.
    AddAll(mover, {"war1_arm_sword", "war1_arm_right"}, 0, -6);
    AddAll(mover, {"war1_sword"}, 0, -15);
    AddAll(mover, {"war1_arm_left"}, 0, 3);
    AddAll(mover, {"war1_shield"}, 0, 5);
    char name[32];
    // Builds six names, sword_glow_ice_1 to sword_glow_fire_3. Their offset must equal that of
    // war1_sword, or the glow would leave the blade.
    for (s32 n = 1; n <= 3; ++n) {
        std::snprintf(name, sizeof(name), "sword_glow_ice_%d", n);
        mover->AddPart(VekString(name), 0, -15);
        std::snprintf(name, sizeof(name), "sword_glow_fire_%d", n);
        mover->AddPart(VekString(name), 0, -15);
    }
}

void KryPlayerObj::AddRogueWeaponParts(KryHierPartMover* mover, u8 tier) {
    AddAll(mover, {"arch1_arm_right"}, 0, 3);
    AddAll(mover, {"arch1_arm_left", "arm_right_def"}, 0, -6);
    AddAll(mover, {"arm_left_def"}, 0, 3);
    AddAll(mover, {"arch1_bow"}, 0, -10);
    // Tier 3 and up moves the attack glows, lower tiers the arrow glows, both by the bow's own
    // -10.
    if (tier >= 3)
        AddAll(mover, {"attack_glow_epic", "attack_glow_poison", "attack_glow_ice", "attack_glow_fire"}, 0, -10);
    else
        AddAll(mover, {"arrow_glow_epic", "arrow_glow_poison", "arrow_glow_ice", "arrow_glow_fire"}, 0, -10);
}

void KryPlayerObj::AddMageWeaponParts(KryHierPartMover* mover, u8 tier) {
    if (tier >= 3) {
        AddAll(mover, {"mag4_arm_right"}, 0, -6);
        AddAll(mover, {"mag4_stick", "mag4_crystal"}, 0, -15);
        AddAll(mover, {"mag4_arm_left"}, 0, 2);
    } else {
        AddAll(mover, {"mag3_arm_right"}, 0, -6);
        AddAll(mover, {"mag3_stick"}, 0, -15);
        AddAll(mover, {"mag3_arm_left"}, 0, 2);
    }
    // Both sticks move by -15, so one list of glows fits either tier.
    AddAll(mover,
           {"staff_glow_w", "staff_glow_w_2", "staff_glow_n", "staff_glow_ice", "staff_glow_ice_b", "staff_glow_ice_f",
            "staff_glow_fire_b", "staff_glow_fire_f", "staff_core", "hourglass_staff"},
           0, -15);
}
