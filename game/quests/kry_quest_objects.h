#pragma once
// The quest objects the level tests and reads, as far as the level needs
// them for now: the controllers of the statue cutscene and of the three
// death rages, the cook quest with its tint, the archdemon obelisks and the
// cursed chest.

#include "engine/core/object/auto_instance_list.h"
#include "engine/core/root/singleton.h"
#include "game/objects/kry_level_objects.h"

// A controller the level only asks for by its existence.
template <class T>
class KryQuestControllerObj : public KryDungObj, public Vek::SingletonEx<T> {
public:
    KryQuestControllerObj() { m_Flags = kDungObjNeverTarget | kDungObjNoFloorTest; }
};

class KryErectusCutsceneCtrlObj : public KryQuestControllerObj<KryErectusCutsceneCtrlObj> {
    VEK_DECLARE_CLASS(KryErectusCutsceneCtrlObj)
};

class KryDeathrageWarriorCtrlObj : public KryQuestControllerObj<KryDeathrageWarriorCtrlObj> {
    VEK_DECLARE_CLASS(KryDeathrageWarriorCtrlObj)
};

class KryDeathrageRogueCtrlObj : public KryQuestControllerObj<KryDeathrageRogueCtrlObj> {
    VEK_DECLARE_CLASS(KryDeathrageRogueCtrlObj)
};

class KryDeathrageMageCtrlObj : public KryQuestControllerObj<KryDeathrageMageCtrlObj> {
    VEK_DECLARE_CLASS(KryDeathrageMageCtrlObj)
};

// The cook quest: the object it tracks and the tint it lays over the level
// (its two colours blended by its blend value; a strength below 0 is off).
class KryCookQuestCtrlObj : public KryQuestControllerObj<KryCookQuestCtrlObj> {
    VEK_DECLARE_CLASS(KryCookQuestCtrlObj)

    Vek::WeakPtr<KryDungObj> m_Tracked;
    Vek::Color m_TintA = Vek::Color(0xffffffffu), m_TintB = Vek::Color(0xffffffffu);
    f32 m_Blend = 0;
    f32 m_Strength = -1.0f;
};

// An archdemon obelisk; every live one is in the process-wide registry.
class KryArchdemonObeliskCtrlObj : public KryDungObj, public Vek::AutoInstanceList<KryArchdemonObeliskCtrlObj> {
    VEK_DECLARE_CLASS(KryArchdemonObeliskCtrlObj)
    KryArchdemonObeliskCtrlObj();

    // 1 active, 2 fading in.
    u8 m_State = 0;
    f32 m_Fade = 0;
};

class KryCursedChestObj : public KryLevelPropObj, public KryICursedChest {
    VEK_DECLARE_CLASS(KryCursedChestObj)
    KryCursedChestObj() = default;
    bool IsClosed() const override { return m_Closed != 0; }
    bool IsBoss() override { return true; }
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;

    u8 m_Closed = 0;
};

// The quests library's start-up: fills the dungeon's slots for these objects.
void KryInstallQuests();
