#pragma once
// The content of an animation: components with a direction window and a
// layer mask, and the time-event components that fire once per pass.

#include "engine/animation/layer_mask.h"
#include "engine/core/object/class.h"

#include <set>

namespace Vek {

class Animation;
class AnimComponent;

// Components already rescaled by one change of an animation's length.
using RescaleSet = std::set<AnimComponent*>;

class AnimComponent : public Object, public IDuplicatable {
    VEK_DECLARE_CLASS(AnimComponent)
    explicit AnimComponent(const VekString& name = VekString("unnamed")) : Object(name) {}

    bool Serialize(ObjectSerializator* ser) override;

    // The animation that holds the component, directly or through the
    // sprite components that hold it as a child; null without one.
    Animation* GetOwnerAnimation();
    // The bits of every layer that holds the component and of the layers
    // above them.
    void UpdateLayerMask();
    // The instances of the animation object that owns the component rebuild
    // their nodes (after a change of the component set).
    void RebuildOwnerInstances();
    // Within [Start Dir, Last Dir] and, unless the component's mask is
    // empty, sharing a bit with the instance's mask.
    bool IsActive(u16 direction, const LayerMask& mask) const {
        return m_StartDir <= direction && direction <= m_LastDir && (m_LayerMask.IsEmpty() || m_LayerMask.Intersects(mask));
    }

    // Computed from the layers, never saved.
    LayerMask m_LayerMask;
    u16 m_StartDir = 0;
    u16 m_LastDir = 0;
};

class TimeEventComponent : public AnimComponent {
    VEK_DECLARE_CLASS(TimeEventComponent)
    using AnimComponent::AnimComponent;

    bool Serialize(ObjectSerializator* ser) override;

    // Keeps the event at its absolute time (capped at 1) when the length of
    // the animation goes from oldLength to newLength; once per set.
    virtual void Rescale(f32 newLength, f32 oldLength, RescaleSet& visited);
    // The component's action.
    virtual void Fire() = 0;

    // Normalized time (0 to 1) at which the component fires.
    f32 m_EventTime = 0.0f;
};

}  // namespace Vek
