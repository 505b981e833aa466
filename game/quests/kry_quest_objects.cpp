/*
 * Lets the dungeon code ask about quest objects through hooks: whether a given controller exists,
 * what the cook quest tracks and how it tints the light, and how far the obelisks are.
 * KryInstallQuests fills these slots, then runs the start-up of the finale and the cook quest. The
 * callbacks look the objects up afresh on each call and keep no state here.
 */
#include "game/quests/kry_quest_objects.h"

#include "engine/core/root/root_hooks.h"
#include "engine/particles/particle_io.h"
#include "engine/core/root/log.h"
#include "game/dungeon/dungeon_hooks.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/objects/kry_furniture_objs.h"
#include "game/spells/kry_death_rage.h"

#include <algorithm>

#define KRY_QUEST_CLASS(Type, Parent) \
    VEK_IMPLEMENT_CLASS(Type, #Type, Vek::ClassSpec<Type>().UnnamedOnly().Base<Parent>())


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

// On false the outputs stay untouched. On true the tracked boss may still be null, as the
// controller can exist before one is bound.
bool GetCookQuest(KryDungObj*& tracked, Vek::Color& tint, f32& strength) {
    KryCookQuestCtrlObj* cook = KryCookQuestCtrlObj::Get();
    if (!cook) return false;
    tracked = cook->m_Boss.Get();
    tint = cook->CurrentColor();
    strength = cook->m_ColorizeStrength;
    return true;
}

// Appends to the list without clearing it first.
void GetObelisks(std::vector<KryObeliskState>& out) {
    for (auto* entry : Vek::AutoInstanceList<KryArchdemonObeliskCtrlObj>::Instances()) {
        const KryArchdemonObeliskCtrlObj* obelisk = Vek::AutoInstanceList<KryArchdemonObeliskCtrlObj>::Of(entry);
        out.push_back({u8(obelisk->m_State), obelisk->m_CompletionFade});
    }
}

}  // namespace

void KryInstallQuests() {
    KryDungeonHooks& h = KryGetDungeonHooks();
    Vek::SetHookIfEmpty(h.m_QuestControllerExists, &ControllerExists);
    Vek::SetHookIfEmpty(h.m_GetCookQuest, &GetCookQuest);
    Vek::SetHookIfEmpty(h.m_GetObelisks, &GetObelisks);
    KryInstallQuestFinale();
    KryInstallCookQuest();
}
