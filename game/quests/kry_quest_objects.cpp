#include "game/quests/kry_quest_objects.h"

#include "engine/core/root/root_hooks.h"
#include "engine/particles/particle_io.h"
#include "game/dungeon/dungeon_hooks.h"

#define KRY_QUEST_CLASS(Type, Parent) \
    VEK_IMPLEMENT_CLASS(Type, #Type, Vek::ClassSpec<Type>().UnnamedOnly().Base<Parent>())

KRY_QUEST_CLASS(KryErectusCutsceneCtrlObj, KryDungObj)
KRY_QUEST_CLASS(KryDeathrageWarriorCtrlObj, KryDungObj)
KRY_QUEST_CLASS(KryDeathrageRogueCtrlObj, KryDungObj)
KRY_QUEST_CLASS(KryDeathrageMageCtrlObj, KryDungObj)
KRY_QUEST_CLASS(KryCookQuestCtrlObj, KryDungObj)
KRY_QUEST_CLASS(KryArchdemonObeliskCtrlObj, KryDungObj)
KRY_QUEST_CLASS(KryCursedChestObj, KryLevelPropObj)

KryArchdemonObeliskCtrlObj::KryArchdemonObeliskCtrlObj() { m_Flags = kDungObjNeverTarget; }

bool KryCursedChestObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryLevelPropObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    return io.U8(m_Closed).Ok();
}

namespace {

bool ControllerExists(KryQuestController kind) {
    switch (kind) {
        case KryQuestController::kErectusCutscene: return KryErectusCutsceneCtrlObj::Exists();
        case KryQuestController::kDeathrageWarrior: return KryDeathrageWarriorCtrlObj::Exists();
        case KryQuestController::kDeathrageRogue: return KryDeathrageRogueCtrlObj::Exists();
        case KryQuestController::kDeathrageMage: return KryDeathrageMageCtrlObj::Exists();
        case KryQuestController::kCookQuest: return KryCookQuestCtrlObj::Exists();
    }
    return false;
}

bool GetCookQuest(KryDungObj*& tracked, Vek::Color& tint, f32& strength) {
    KryCookQuestCtrlObj* cook = KryCookQuestCtrlObj::Get();
    if (!cook) return false;
    tracked = cook->m_Tracked.Get();
    tint = cook->m_TintA.Lerp(cook->m_TintB, cook->m_Blend);
    strength = cook->m_Strength;
    return true;
}

void GetObelisks(std::vector<KryObeliskState>& out) {
    for (auto* entry : Vek::AutoInstanceList<KryArchdemonObeliskCtrlObj>::Instances()) {
        const KryArchdemonObeliskCtrlObj* obelisk = Vek::AutoInstanceList<KryArchdemonObeliskCtrlObj>::Of(entry);
        out.push_back({obelisk->m_State, obelisk->m_Fade});
    }
}

}  // namespace

void KryInstallQuests() {
    KryDungeonHooks& h = KryGetDungeonHooks();
    Vek::SetHookIfEmpty(h.m_QuestControllerExists, &ControllerExists);
    Vek::SetHookIfEmpty(h.m_GetCookQuest, &GetCookQuest);
    Vek::SetHookIfEmpty(h.m_GetObelisks, &GetObelisks);
}
