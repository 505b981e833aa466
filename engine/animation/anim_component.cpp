/*
 * Links animation components to whatever holds them: walks up the parent links find the owning
 * animation and collect the layer bits that decide when a component shows. A time event stores the
 * component block first and its own block after it, so saving and loading must keep that order.
 * Its normalized time depends on the animation's length and has to be rescaled when that length
 * changes.
 */
#include "engine/animation/anim_component.h"

#include "engine/animation/anim_obj.h"
#include "engine/core/object/property.h"
#include "engine/particles/particle_io.h"

#include <algorithm>

namespace Vek {

namespace {

void RegisterComponentProps(CppClass* c) {
    c->AddValueProperty(new MemberProp<u16>("Start Dir", MemberOffset(&AnimComponent::m_StartDir)));
    c->AddValueProperty(new MemberProp<u16>("Last Dir", MemberOffset(&AnimComponent::m_LastDir)));
}

void RegisterTimeEventProps(CppClass* c) {
    c->AddValueProperty(new MemberProp<f32>("Event time", MemberOffset(&TimeEventComponent::m_EventTime)));
}

}  // namespace

VEK_IMPLEMENT_CLASS(AnimComponent, "AnimComponent",
                    ClassSpec<AnimComponent>().Props(&RegisterComponentProps).Base<Object>().Base<IDuplicatable>())
VEK_IMPLEMENT_CLASS(TimeEventComponent, "TimeEventComponent",
                    ClassSpec<TimeEventComponent>().Props(&RegisterTimeEventProps).Base<AnimComponent>())

bool AnimComponent::Serialize(ObjectSerializator* ser) {
    BlockIO io(ser);
    u8 version = 0;
    // A version 1 block leaves m_StartDir and m_LastDir as they are here.
    if (!io.Version(2, 1, 2, &version)) return false;
    // Version 1 kept the direction window in the render component's block.
    if (version >= 2) io.U16(m_StartDir).U16(m_LastDir);
    return io.Ok();
}

Animation* AnimComponent::GetOwnerAnimation() {
    Object* at = this;
    while (at) {
        // At each level a parent animation is preferred; only without one does the walk climb to a
        // parent component and look again.
        if (Object* a = at->FindParent(VekString(), Animation::StaticGetClass())) return VekCast<Animation>(a);
        at = at->FindParent(VekString(), AnimComponent::StaticGetClass());
    }
    return nullptr;
}

void AnimComponent::RebuildOwnerInstances() {
    if (Animation* animation = GetOwnerAnimation())
        if (AnimObj* owner = animation->GetAnimObj()) owner->RebuildInstances();
}

void AnimComponent::UpdateLayerMask() {
    // Cleared first, so bits of a layer that no longer holds the component do not linger. Parents
    // that are not layers are passed over.
    m_LayerMask.Clear();
    for (ParentLink* l = m_Parents; l; l = l->m_Next)
        if (AnimObjLayer* layer = VekCast<AnimObjLayer>(l->m_Parent)) layer->AddLayerBits(m_LayerMask);
}

bool TimeEventComponent::Serialize(ObjectSerializator* ser) {
    if (!AnimComponent::Serialize(ser)) return false;
    BlockIO io(ser);
    if (!io.Version(1, 1, 1)) return false;
    io.F32(m_EventTime);
    return io.Ok();
}

void TimeEventComponent::Rescale(f32 newLength, f32 oldLength, RescaleSet& visited) {
    // A second visit in the same change would scale the event twice.
    if (!visited.insert(this).second) return;
    // For example, 0.5 in a length of 2 becomes 0.25 when the length grows to 4; shrunk to 0.5, it
    // would be 2 and is capped at 1.
    m_EventTime = std::min(m_EventTime * oldLength / newLength, 1.0f);
}

}  // namespace Vek
