#pragma once
// The quests and bosses: this header gathers the quest objects, and holds
// those the level so far only tests and reads (the cursed chest).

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
#include "game/quests/kry_quest_finale.h"
#include "game/spells/kry_erectus.h"

#include <vector>

class KryLevelGeometryBuilder;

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

// The quests library's start-up: fills the dungeon's slots for these objects.
void KryInstallQuests();
