#pragma once
// One animation of an animation object: a timeline from 0 to 1 that takes
// "Anim Length" seconds at speed 1, with event components fired once per
// pass and render components drawn while it runs.

#include "engine/animation/render_component.h"
#include "engine/core/object/dyn_group_helper.h"

namespace Vek {

class AnimObj;

class Animation : public DynGroupHelper<Object>, public IDuplicatable {
    VEK_DECLARE_CLASS(Animation)
    static constexpr VekGroup kEventGroup = 0;
    static constexpr VekGroup kRenderGroup = 1;

    explicit Animation(const VekString& name = VekString("unnamed"));

    // Refuses a component of another animation; render components always go
    // into the render group. A change rebuilds the animation object's instances.
    VekGroup InsertObject(Object* obj, VekGroup group = VEK_GROUP_DEFAULT, u32 flags = 0,
                          RefObj* param = nullptr) override;
    s32 RemoveObject(Object* obj, VekGroup group = VEK_GROUP_MULTIPLE) override;
    bool Serialize(ObjectSerializator* ser) override;

    // "Expand/Trim Length": reads 0; writing d changes the length by d and
    // keeps every component's times at their absolute times.
    f32 GetExpandTrimLength() const { return 0.0f; }
    void ExpandTrimLength(f32 delta);

    // The nodes of the active render components, the last member first.
    RenderNode* BuildNodes(u16 direction, const LayerMask& mask);
    // The nodes of a cross-fade to this animation from the old list: with
    // match, old nodes hand over to components of the same name.
    RenderNode* CrossFadeNodes(RenderNode* oldList, u16 direction, const LayerMask& mask, f32 fadeSpeed, bool match);
    // Fires, in group order, the active event components whose time lies
    // in (oldTime, newTime].
    void FireTimeEvents(f32 oldTime, f32 newTime, const LayerMask& mask, u16 direction);

    // The animation object holding the animation, or null.
    AnimObj* GetAnimObj();
    const std::vector<RenderComponent*>& RenderComponents() const { return m_RenderComponents.Members(); }
    const std::vector<TimeEventComponent*>& EventComponents() const { return m_EventComponents.Members(); }

    f32 m_Length = 1.0f;
    StdVectorDynGroup<TimeEventComponent> m_EventComponents;
    StdVectorDynGroup<RenderComponent> m_RenderComponents;
};

// The element class of an animation object's "Effects" group; nothing
// derives from it.
class AnimEffect : public Object, public IDuplicatable {
    VEK_DECLARE_CLASS(AnimEffect)
    explicit AnimEffect(const VekString& name = VekString("unnamed")) : Object(name) {}
};

}  // namespace Vek
