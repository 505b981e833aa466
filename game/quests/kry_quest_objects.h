#pragma once
// The quests and bosses: this header gathers the quest objects and the
// quests library's start-up.

#include "engine/core/object/auto_instance_list.h"
#include "engine/core/root/singleton.h"
#include "game/objects/kry_comment_obj.h"
#include "game/objects/kry_level_objects.h"
#include "game/quests/kry_angel.h"
#include "game/quests/kry_arch_urn.h"
#include "game/quests/kry_archdemon_intro.h"
#include "game/quests/kry_archdemon_obelisk.h"
#include "game/quests/kry_archdemon_undead.h"
#include "game/quests/kry_cleansweep.h"
#include "game/quests/kry_cook_carrot.h"
#include "game/quests/kry_cook_quest.h"
#include "game/quests/kry_cursed_chest.h"
#include "game/quests/kry_pope_intro.h"
#include "game/quests/kry_quest_finale.h"
#include "game/spells/kry_erectus.h"

#include <vector>

class KryLevelGeometryBuilder;


// The quests library's start-up: fills the dungeon's slots for these objects.
void KryInstallQuests();
