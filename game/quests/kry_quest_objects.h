#pragma once
// The quests and bosses: this header gathers the quest objects, and holds
// those the level so far only tests and reads (the statue cutscene's
// controller).

#include "engine/core/object/auto_instance_list.h"
#include "engine/core/root/singleton.h"
#include "game/objects/kry_level_objects.h"
#include "game/quests/kry_angel.h"
#include "game/quests/kry_arch_urn.h"
#include "game/quests/kry_archdemon_intro.h"
#include "game/quests/kry_archdemon_obelisk.h"
#include "game/quests/kry_archdemon_undead.h"
#include "game/quests/kry_cleansweep.h"
#include "game/quests/kry_comment_obj.h"
#include "game/quests/kry_cook_carrot.h"
#include "game/quests/kry_cook_quest.h"
#include "game/quests/kry_cursed_chest.h"
#include "game/quests/kry_quest_finale.h"

#include <vector>

class KryLevelGeometryBuilder;

// A controller the level only asks for by its existence.
template <class T>
class KryQuestControllerObj : public KryDungObj, public Vek::SingletonEx<T> {
public:
    KryQuestControllerObj() { m_Flags = kDungObjNeverTarget | kDungObjNoFloorTest; }
};

class KryErectusCutsceneCtrlObj : public KryQuestControllerObj<KryErectusCutsceneCtrlObj> {
    VEK_DECLARE_CLASS(KryErectusCutsceneCtrlObj)
};


// The quests library's start-up: fills the dungeon's slots for these objects.
void KryInstallQuests();
