#pragma once
// The abstract element of a particle effect. An element keeps no running
// state: each playing instance owns one opaque record per element, which
// the element creates, steps, copies, resets and destroys itself.

#include "engine/core/object/class.h"

namespace Vek {

class EffectInstanceBase;
class ObjectSerializator;

class EffectElement : public Object, public IDuplicatable {
    VEK_DECLARE_CLASS(EffectElement)
    explicit EffectElement(const VekString& name = VekString("unnamed")) : Object(name) {}

    // Advances the record by dt (dt <= 0 only draws), draws when render is
    // set, and answers the live particles it holds for the instance.
    virtual s32 StepInstance(f32 dt, f32 x, f32 y, f32 z, f32 rotation, f32 alpha, bool render, void* data,
                             EffectInstanceBase* instance) = 0;
    virtual void* CreateInstanceData() = 0;
    virtual void CopyInstanceData(void* source, void* target) {}
    virtual void DestroyInstanceData(void* data) = 0;
    // Moves the record's particles without stepping them.
    virtual void TranslateInstanceData(f32 dx, f32 dy, void* data, EffectInstanceBase* instance) {}
    // Estimated screen area in pixels that the record covers.
    virtual s32 GetFillArea(void* data, EffectInstanceBase* instance) = 0;
    // With clear the record is emptied; without it an element may keep it.
    virtual void ResetInstanceData(bool clear, void* data, EffectInstanceBase* instance) {}

    // One version byte, 1.
    bool Serialize(ObjectSerializator* ser) override;
};

// The element layer with child groups: its block hands the serialized groups'
// members over as child records, then writes the element's version byte.
template <>
bool DynGroupHelper<EffectElement>::Serialize(ObjectSerializator* ser);

using GroupedEffectElement = DynGroupHelper<EffectElement>;

}  // namespace Vek
