/*
 * Hands every event to whatever NPC window is open at that moment. The window is looked up again
 * each time, so closing it leaves no stale pointer here.
 */
#include "game/hud/kry_gui_event_propagator.h"

#include "engine/core/object/property.h"
#include "game/hud/kry_hud_windows.h"

namespace {

void RegisterPropagatorProps(Vek::CppClass* c) {
    c->AddGroupProperty(new Vek::GroupProperty("Objects", 0, 0, Vek::Object::StaticGetClass()));
}

}  // namespace

VEK_IMPLEMENT_CLASS(KryGUIEventPropagator, "KryGUIEventPropagator",
                    Vek::ClassSpec<KryGUIEventPropagator>().ByName().Props(&RegisterPropagatorProps).Base<Vek::Object>())

KryGUIEventPropagator::KryGUIEventPropagator(const VekString& name) : Vek::DynGroupHelper<Vek::Object>(name) {
    SetGroupCount(1);
    SetGroup(0, &m_Objects);
    m_Objects.m_Flags = Vek::kGroupHoldsRefs;
}

// Releases the members while m_Objects still exists; it is destroyed only after this body has run.
KryGUIEventPropagator::~KryGUIEventPropagator() { ReleaseGroups(true); }

bool KryGUIEventPropagator::OnEvent(Vek::Event& event) {
    if (Vek::Object* npc = KryHudWindows::NpcWindow()) return npc->OnEvent(event);
    return true;
}
