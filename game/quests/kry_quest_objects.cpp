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

KRY_QUEST_CLASS(KryErectusCutsceneCtrlObj, KryDungObj)
KRY_QUEST_CLASS(KryCookQuestCtrlObj, KryDungObj)
KRY_QUEST_CLASS(KryArchdemonObeliskCtrlObj, KryDungObj)
KRY_QUEST_CLASS(KryCursedChestObj, KryLevelPropObj)
KRY_QUEST_CLASS(KryCookDoorCtrlObj, KryDungObj)
KRY_QUEST_CLASS(KryCookLockdownCtrlObj, KryDungObj)
KRY_QUEST_CLASS(KryArchdemonIntroCtrlObj, KryDungObj)
KRY_QUEST_CLASS(KryArchdemonSarcoCtrlObj, KryDungObj)
KRY_QUEST_CLASS(KryArchdemonUndeadHeroCtrlObj, KryDungObj)
KRY_QUEST_CLASS(KryArchUrnObj, KryStaticSpriteObj)
KRY_QUEST_CLASS(KryCookCarrotObj, KryDungObj)
KRY_QUEST_CLASS(KryArchdemonCleansweepCtrlObj, KryDungObj)

KryCookCarrotObj::KryCookCarrotObj() { m_Flags = kDungObjNeverTarget | kDungObjNoFloorTest; }

void KryCookCarrotObj::Setup(KryDungObj* pot, Vek::Point2D_f32 start, u8 counter, f32 height, f32 flightTime) {
    m_Pot = pot;
    m_Start = start;
    m_Counter = counter;
    m_Height = height;
    m_FlightTime = flightTime;
    m_Time = 0;
    SetPos(start.m_X, start.m_Y);
}

void KryCookCarrotObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    KryDungObj* pot = m_Pot.Get();
    m_Time += dt;
    const f32 t = m_FlightTime > 0 ? std::min(m_Time / m_FlightTime, 1.0f) : 1.0f;
    if (pot) {
        SetPos(m_Start.m_X + (pot->m_X - m_Start.m_X) * t, m_Start.m_Y + (pot->m_Y - m_Start.m_Y) * t);
        m_Z = 4.0f * m_Height * t * (1.0f - t);
    }
    if ((t >= 1.0f || !pot) && dungeon) dungeon->RemoveObject(this, 0);
}

KryArchdemonCleansweepCtrlObj::KryArchdemonCleansweepCtrlObj() { m_Flags = kDungObjNeverTarget | kDungObjNoFloorTest; }

void KryArchdemonCleansweepCtrlObj::Update(VekTime, KryDungeonBase* dungeon) {
    if (!m_Caster.Get() && dungeon) dungeon->RemoveObject(this, 0);
}

KryArchdemonObeliskCtrlObj::KryArchdemonObeliskCtrlObj() { m_Flags = kDungObjNeverTarget; }

void KryArchdemonObeliskCtrlObj::Setup(u8 type, f32 doorX, f32 doorY) {
    m_Type = type;
    m_Door = {doorX, doorY};
}

void KryCursedChestObj::Setup(s8 direction, bool opened, f32 x, f32 y) {
    Vek::RandomEngine& random = Vek::GetRandomEngine();
    m_Closed = opened ? 0 : 1;
    m_Mirrored = KryPropFacesLeft(direction, random);
    SetPos(x, y);
}

void KryCookDoorCtrlObj::Setup(const std::vector<Vek::Point2D_s32>& polygon, KryLevelGeometryBuilder* context, f32 x,
                               f32 y, Vek::Point2D_f32 base) {
    m_Polygon = KryWorldPolygon(polygon, context, base);
    SetPos(x, y);
}

void KryArchdemonUndeadHeroCtrlObj::MapGenNotify(Vek::Object*, KryDungeonBase* dungeon, s32) {
    if (!dungeon) return;
    KryDungObj* found = nullptr;
    dungeon->ForEachObject([&](KryDungObj* o) {
        const f32 dx = o->m_X - m_SarcoSearch.m_X, dy = o->m_Y - m_SarcoSearch.m_Y;
        if (!found && Vek::VekCast<KrySarcophagusObj>(o) && dx * dx + dy * dy <= 300.0f * 300.0f) found = o;
    });
    m_Sarcophagus.Reset(found);
    if (!found) Vek::Log(Vek::kLogWarning, "Sarcophag for quest not found!");
}

KryArchUrnObj::KryArchUrnObj() {
    m_Flags = kDungObjRenderMain | kDungObjSerializable | kDungObjCollideWalls;
    m_Radius = 20.0f;
}

void KryArchUrnObj::Init(f32 x, f32 y, Vek::RandomEngine& random) {
    SetPos(x, y);
    m_Sprite = 561 + random.Next() % 3;
}

bool KryCursedChestObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryLevelPropObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    return io.U8(m_Closed).Ok() && SerializeDropSlots(ser);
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
