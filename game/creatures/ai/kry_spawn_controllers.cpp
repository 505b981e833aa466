/*
 * Registers the spawn controllers under the class names by which a saved stack finds them, and
 * reads or writes their records. Each record starts with the base's part, which holds the
 * controllers further down the stack, and ends with the controller's own fields.
 */
#include "game/creatures/ai/kry_spawn_controllers.h"

#include "engine/core/files/object_serializator.h"
#include "engine/particles/particle_io.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/dungeon/objects/kry_saved_place.h"

VEK_IMPLEMENT_CLASS(KryAISpiderSpawn, "KryAISpiderSpawn",
                    Vek::ClassSpec<KryAISpiderSpawn>().OneFactory().Base<KryMonsterAIControllerBase>())
VEK_IMPLEMENT_CLASS(KryAIGargoyleSpawn, "KryAIGargoyleSpawn",
                    Vek::ClassSpec<KryAIGargoyleSpawn>().OneFactory().Base<KryAISpiderSpawn>())
VEK_IMPLEMENT_CLASS(KryAIGhostSpawn, "KryAIGhostSpawn",
                    Vek::ClassSpec<KryAIGhostSpawn>().OneFactory().Base<KryMonsterAIControllerBase>())

KryAISpiderSpawn::KryAISpiderSpawn(s32 node, s32 link, s32 reverseLink, f32 fraction, f32 timer)
    : m_Node(node), m_Link(link), m_ReverseLink(reverseLink), m_Fraction(fraction), m_Timer(timer) {}

// The same chain reads and writes, so its order is the record's layout; the gargoyle inherits it.
// The indices aren't checked against the path here: PlayerPassed does that on each call.
bool KryAISpiderSpawn::Serialize(Vek::ObjectSerializator* ser, KryMonsterObj* monster) {
    if (!KryMonsterAIControllerBase::Serialize(ser, monster)) return false;
    Vek::BlockIO io(ser);
    // The spider comes out when its timer runs out (below 0 it waits for the hero).
    return io.S32(m_Node).S32(m_Link).S32(m_ReverseLink).F32(m_Fraction).F32(m_Timer).Ok() &&
           KrySavedRange(io.Loading(), "KryAISpiderSpawn::Serialize").Real("timer", m_Timer, -1.0e6f, 60.0f).Ok();
}

KryAIGhostSpawn::KryAIGhostSpawn(KryDungObj* host) : m_Host(host) {}

bool KryAIGhostSpawn::Serialize(Vek::ObjectSerializator* ser, KryMonsterObj* monster) {
    if (!KryMonsterAIControllerBase::Serialize(ser, monster)) return false;
    if (KryDungeonBase* d = KryDungeonBase::GetCurrent()) return d->SerializeObjectRef(&m_Host, ser);
    // Without a level the id is passed over and m_Host keeps its value.
    u32 id = 0;
    return ser->Serialize32(&id, 1) == 1;
}
