/*
 * Passes object references through a saved record and takes a monster through hidden travel. A
 * controller asks TeleportPrologue on each update: it makes an idle monster disappear, waits for
 * the hidden state and a target, and with -1 hands the travel to the caller. Appear ends it by
 * placing the monster and clearing the 0x20000 flag that Disappear set.
 */
#include "game/creatures/ai/kry_ai_support.h"

#include "engine/core/files/object_serializator.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/monsters/monster_level.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/dungeon/kry_dungeon_base.h"

namespace KryAISupport {

u8 LevelVersion() {
    KryDungeonBase* d = KryDungeonBase::GetCurrent();
    return d ? d->m_RecordVersion : KryDungeonBase::kRecordVersion;
}

bool SerializeRef(Vek::ObjectSerializator* ser, Vek::WeakPtr<KryDungObj>& ref) {
    KryDungeonBase* d = KryDungeonBase::GetCurrent();
    if (d) return d->SerializeObjectRef(&ref, ser);
    // With no current level one zero id is written, or one id is read and dropped, and ref stays
    // as it was.
    u32 id = 0;
    return ser->Serialize32(&id, 1) == 1;
}

bool SerializeUnkeptRef(Vek::ObjectSerializator* ser) {
    u32 id = 0;
    return ser->Serialize32(&id, 1) == 1;
}

void MoveOnto(KryDungeonBase* dungeon, KryMonsterObj* monster, f32 x, f32 y) {
    // Both flags are off just for the move, then the whole flag word is put back. MoveObject takes
    // an offset, not a point.
    const u32 flags = monster->m_Flags;
    monster->m_Flags &= ~u32(kDungObjCollideWalls | kDungObjSolid);
    dungeon->MoveObject(monster, x - monster->m_X, y - monster->m_Y);
    monster->m_Flags = flags;
}

void SetTravelLight(KryMonsterObj* monster) {
    if (monster->m_Light) monster->m_Light->m_Flags |= 0x2;
}

void ClearTravelLight(KryMonsterObj* monster) {
    if (monster->m_Light) monster->m_Light->m_Flags &= ~u8(0x2);
}

void Disappear(KryMonsterObj* monster, s8 param) {
    monster->EnterState(DMS_DISAPPEAR, false, param);
    monster->m_Flags = (monster->m_Flags & ~u32(0x83)) | 0x20000;
}

s32 TeleportPrologue(KryMonsterObj* monster, KryDungeonBase* dungeon, Vek::WeakPtr<KryDungObj>& target) {
    if (monster->m_State == DMS_IDLE) {
        Disappear(monster, TRANS_TELEPORT);
        return KryMonsterAIControllerBase::kSkipState;
    }
    if (monster->m_State != DMS_HIDDEN) return KryMonsterAIControllerBase::kRunState;
    // A target found here is used from the next update on; with no player the search repeats then.
    if (!target.Get()) {
        target = KryMonsterLevel::Player(dungeon);
        return KryMonsterAIControllerBase::kSkipState;
    }
    return -1;
}

void Appear(KryDungeonBase* dungeon, KryMonsterObj* monster, f32 x, f32 y, s8 param) {
    // MoveOnto restores the old flags, so 0x3 has to be set after it. Without a level SetPos alone
    // moves the monster.
    if (dungeon) MoveOnto(dungeon, monster, x, y);
    monster->SetPos(x, y);
    monster->m_Flags |= 0x3;
    ClearTravelLight(monster);
    monster->EnterState(DMS_APPEAR, false, param);
    monster->m_Flags &= ~u32(0x20000);
    monster->m_DecisionTimer = 1.0f;
    // The ghost's anchor still holds the place it left, so anchor and destination are both set to
    // the new point.
    if (monster->GetMoveStyle() == kMoveGhost && monster->m_MoveData) {
        auto* g = static_cast<KryGhostMoveData*>(monster->m_MoveData);
        g->m_AnchorX = x;
        g->m_AnchorY = y;
        monster->SetDestination(x, y);
    }
}

}  // namespace KryAISupport
