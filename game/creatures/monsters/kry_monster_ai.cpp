/*
 * Saves and loads a monster's controllers as a chain from the top of the stack down, and pushes,
 * pops and searches that stack. SerializeLink handles one controller and calls its Serialize,
 * whose base part calls SerializeLink for the next, so the chain is walked by recursion. The
 * static s_Depth carries the depth through those virtual calls, which have no parameter for it.
 */
#include "game/creatures/monsters/kry_monster_ai.h"

#include "engine/core/files/object_serializator.h"
#include "engine/core/root/log.h"
#include "engine/particles/particle_io.h"
#include "game/creatures/ai/kry_ai_behaviours.h"
#include "game/creatures/ai/kry_ai_controllers.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "launcher/core/lum_front_end.h"

VEK_IMPLEMENT_CLASS(KryMonsterAIControllerBase, "KryMonsterAIControllerBase",
                    Vek::ClassSpec<KryMonsterAIControllerBase>().Base<Vek::RefObj>())

bool KryMonsterAIControllerBase::Serialize(Vek::ObjectSerializator* ser, KryMonsterObj* monster) {
    return SerializeLink(ser, monster, m_Next, s_Depth);
}

bool KryMonsterAIControllerBase::SerializeStack(Vek::ObjectSerializator* ser, KryMonsterObj* monster,
                                                Vek::RefPtr<KryMonsterAIControllerBase>& head) {
    // The count starts at 0 for each stack and is put back afterwards, so a call made inside
    // another one doesn't disturb the outer count.
    const u32 saved = s_Depth;
    s_Depth = 0;
    const bool ok = SerializeLink(ser, monster, head, 0);
    s_Depth = saved;
    return ok;
}

// A controller's base part comes before its own fields in the spawn controllers, so A above B is
// stored as: true, A's name, true, B's name, false, B's fields, A's fields.
bool KryMonsterAIControllerBase::SerializeLink(Vek::ObjectSerializator* ser, KryMonsterObj* monster,
                                               Vek::RefPtr<KryMonsterAIControllerBase>& slot, u32 depth) {
    Vek::BlockIO io(ser);
    bool present = slot.Get() != nullptr;
    if (!io.Bool(present).Ok()) {
        Vek::Log(Vek::kLogError, "KryMonsterAIControllerBase::Serialize -> Fatal failure");
        return false;
    }
    if (!present) {
        // A saved empty link also drops whatever the slot held before loading.
        if (io.Loading()) slot = nullptr;
        return true;
    }
    // Bounds the recursion, in writing as well as in loading; a deeper stack fails as a whole.
    if (depth >= kMaxSavedDepth) {
        Vek::Log(Vek::kLogError, "KryMonsterAIControllerBase::Serialize -> stack deeper than %u", kMaxSavedDepth);
        return false;
    }
    VekString name = io.Loading() ? VekString() : slot->GetClass()->GetName();
    if (!io.String(name).Ok()) return false;
    if (io.Loading()) {
        Vek::Class* cls = LumFindClass(name.c_str());
        if (!cls) {
            Vek::Log(Vek::kLogError, "KryMonsterAIControllerBase::Serialize -> Could not find class: %s", name.c_str());
            return false;
        }
        // Only a controller class is made.
        if (!cls->IsKindOf(KryMonsterAIControllerBase::StaticGetClass()) || cls->IsAbstract()) return false;
        Vek::RefObj* made = cls->CreateObjectUnnamed();
        auto* controller = Vek::VekCast<KryMonsterAIControllerBase>(made);
        if (!controller) {
            // Nobody owns an object of the wrong kind yet. Taking and dropping one reference
            // brings its count back to 0, which frees it.
            if (made && made->GetRefCount() == 0) {
                made->AddRef();
                made->Release();
            }
            return false;
        }
        // The slot owns the controller before its fields are read; if that fails, clearing the
        // slot below frees it.
        slot = controller;
    }
    const u32 saved = s_Depth;
    // The base Serialize reads this as the depth of the next link.
    s_Depth = depth + 1;
    const bool ok = slot->Serialize(ser, monster);
    s_Depth = saved;
    if (!ok) {
        Vek::Log(Vek::kLogError, "KryMonsterAIControllerBase::Serialize -> Failed to load obj of class: %s",
                 name.c_str());
        if (io.Loading()) slot = nullptr;
        return false;
    }
    return true;
}

// ---- the monster's stack -------------------------------------------------------

void KryMonsterObj::PushAIController(KryMonsterAIControllerBase* controller) {
    if (!controller) return;
    // Keeps the controller alive through Start even if Start takes it off the stack again. It is
    // linked in first, so Start already sees it on top.
    Vek::RefPtr<KryMonsterAIControllerBase> hold(controller);
    controller->m_Next = m_AIHead;
    m_AIHead = controller;
    controller->Start(this, KryDungeonBase::GetCurrent());
}

void KryMonsterObj::PopAIController() {
    if (!m_AIHead) return;
    // Stop runs while the controller is still on the stack, and this reference keeps it alive
    // until the end.
    Vek::RefPtr<KryMonsterAIControllerBase> top = m_AIHead;
    top->Stop(this, KryDungeonBase::GetCurrent());
    // If Stop itself changed the top, the stack is left as Stop made it.
    if (m_AIHead.Get() != top.Get()) return;
    m_AIHead = top->m_Next;
    // Otherwise a popped controller that someone still holds would keep the rest of the stack
    // alive.
    top->m_Next = nullptr;
}

bool KryMonsterObj::IsInMoveController() const {
    // Looks through the whole stack, so a controller covered by others counts too.
    for (KryMonsterAIControllerBase* c = m_AIHead.Get(); c; c = c->m_Next.Get())
        if (Vek::VekCast<KryAITeleport>(c) || Vek::VekCast<KryAISpiderChase>(c) || Vek::VekCast<KryAITeleportBolt>(c))
            return true;
    return false;
}

bool KryMonsterObj::IsEscaping() const {
    for (KryMonsterAIControllerBase* c = m_AIHead.Get(); c; c = c->m_Next.Get())
        if (Vek::VekCast<KryAIEscape>(c)) return true;
    return false;
}

// Asks the top controller alone, unlike the searches above; an empty stack or an unknown class
// name gives false.
bool KryMonsterObj::TopControllerIs(const char* className) const {
    const Vek::Class* cls = LumFindClass(className);
    return m_AIHead && cls && m_AIHead->CastTo(cls) != nullptr;
}
