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

class AppObjectGroup : public StdListDynGroup<AppObject> {
public:
    // Draws the members from the last to the first, so the newest (updated
    // first) is drawn on top. Always true.
    bool RenderAll(VekTime dt);
};

}  // namespace Vek
