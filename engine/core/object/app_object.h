#pragma once
// The base of everything updated and drawn each frame, and the group that
// draws its members.

#include "engine/core/object/class.h"

namespace Vek {

class AppObject : public DynGroupHelper<Object> {
    VEK_DECLARE_CLASS(AppObject)
    explicit AppObject(const VekString& name = VekString()) : DynGroupHelper<Object>(name) {}

    virtual bool Render(VekTime dt) { return true; }
};

// Calls Render of each member, in list order or from the last to the first,
// over a snapshot that holds a reference on each member across its call:
// drawing may change the group (the rule for objects that end themselves,
// dyn_group.h).
void RenderMembers(const std::list<AppObject*>& members, VekTime dt, bool lastFirst);

class AppObjectGroup : public StdListDynGroup<AppObject> {
public:
    // Draws the members from the last to the first, so the newest (updated
    // first) is drawn on top. Always true.
    bool RenderAll(VekTime dt);
};

}  // namespace Vek
