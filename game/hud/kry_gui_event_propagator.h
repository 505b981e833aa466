#pragma once
// A relay for the GUI events of widgets that the town's NPC window makes
// outside its own widget tree: they are made children of a propagator, and
// the events they raise to their parents reach the NPC window.

#include "engine/core/object/class.h"

class KryGUIEventPropagator : public Vek::DynGroupHelper<Vek::Object> {
    VEK_DECLARE_CLASS(KryGUIEventPropagator)
    explicit KryGUIEventPropagator(const VekString& name = VekString("unnamed"));
    ~KryGUIEventPropagator() override;

    // The NPC window's answer to the event; true (swallowed) without one.
    bool OnEvent(Vek::Event& event) override;

    Vek::StdListDynGroup<Vek::Object> m_Objects;
};
