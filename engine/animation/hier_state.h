#pragma once
// A named show/hide preset of a hierarchy. What a state does is kept in the
// body parts: one byte per state index (0 show, 1 hide, 2 leave as it is).

#include "engine/core/object/class.h"

namespace Vek {

class HierState : public DynGroupHelper<Object>, public IDuplicatable {
    VEK_DECLARE_CLASS(HierState)
    explicit HierState(const VekString& name = VekString("unnamed")) : DynGroupHelper<Object>(name) {}

    // A state named exactly "xxxxtouchmenot" is left out of saved files.
    bool IsSerializable() override;
    bool Serialize(ObjectSerializator* ser) override;
};

}  // namespace Vek
