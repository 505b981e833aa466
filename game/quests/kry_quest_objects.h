#pragma once
// The quests and bosses: this header gathers the quest objects, and holds
// those the level so far only tests and reads (the statue cutscene's
// controller, the archdemon obelisks and intro, the cursed chest).

#include "engine/core/object/auto_instance_list.h"
#include "engine/core/root/singleton.h"
#include "game/objects/kry_level_objects.h"
#include "game/quests/kry_angel.h"
#include "game/quests/kry_arch_urn.h"
#include "game/quests/kry_archdemon_undead.h"
#include "game/quests/kry_cleansweep.h"
#include "game/quests/kry_comment_obj.h"
#include "game/quests/kry_cook_carrot.h"
#include "game/quests/kry_cook_quest.h"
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

// An archdemon obelisk; every live one is in the process-wide registry.
class KryArchdemonObeliskCtrlObj : public KryDungObj, public Vek::AutoInstanceList<KryArchdemonObeliskCtrlObj> {
    VEK_DECLARE_CLASS(KryArchdemonObeliskCtrlObj)
    KryArchdemonObeliskCtrlObj();
    void Setup(u8 type, f32 doorX, f32 doorY);

    u8 m_Type = 0;
    Vek::Point2D_f32 m_Door;
    // 1 active, 2 fading in.
    u8 m_State = 0;
    f32 m_Fade = 0;
};

class KryCursedChestObj : public KryDropHolderHelper<KryLevelPropObj>, public KryICursedChest {
    VEK_DECLARE_CLASS(KryCursedChestObj)
    KryCursedChestObj() = default;
    // The facing follows the containers' rule.
    void Setup(s8 direction, bool opened, f32 x, f32 y);
    bool IsClosed() const override { return m_Closed != 0; }
    bool IsBoss() override { return true; }
    u32 GetSlotCount() override { return 6; }
    // The prop's record, the closed byte, then the drop slots.
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;

    u8 m_Closed = 0;
    bool m_Mirrored = false;
};

// A plain controller placed by a quest room's element.
class KryQuestPointCtrlObj : public KryDungObj {
public:
    KryQuestPointCtrlObj() { m_Flags = kDungObjNeverTarget | kDungObjNoFloorTest; }
};

class KryArchdemonIntroCtrlObj : public KryQuestPointCtrlObj {
    VEK_DECLARE_CLASS(KryArchdemonIntroCtrlObj)

    Vek::Point2D_f32 m_Trigger;
    s32 m_Type = 0;
};

// The quests library's start-up: fills the dungeon's slots for these objects.
void KryInstallQuests();
