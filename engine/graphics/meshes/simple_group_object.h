#pragma once
// An application object that renders its child objects over an optional
// full-screen background colour (drawn only when its alpha is not 0).
// Record: u8 version 1, the children, u32 background.

#include "engine/core/object/app_object.h"
#include "engine/core/root/color.h"

namespace Vek {

class SimpleGroupObject : public AppObject, public IDuplicatable {
    VEK_DECLARE_CLASS(SimpleGroupObject)
    explicit SimpleGroupObject(const VekString& name = VekString("unnamed"));

    // Updates every child, whatever the group's flags.
    bool Update(VekTime dt) override;
    bool Render(VekTime frame) override;
    bool Serialize(ObjectSerializator* ser) override;

    Color GetBackground() const { return m_Background; }
    void SetBackground(const Color& c) { m_Background = c; }

    StdListDynGroup<AppObject> m_Objects;
    Color m_Background = Color(128, 128, 128, 0);
};

}  // namespace Vek
