#pragma once
// An animation object: the resource of one object file, a named set of
// sprite-and-effect animations for one character or prop, its layers and
// the instances shown by the editor. Played by any number of instances.

#include "engine/animation/anim_obj_instance.h"
#include "engine/animation/anim_obj_layer.h"
#include "engine/animation/animation.h"

namespace Vek {

class AnimObj : public DynGroupHelper<Object>, public IDuplicatable {
    VEK_DECLARE_CLASS(AnimObj)
    static constexpr VekGroup kAnimationsGroup = 0;
    static constexpr VekGroup kEffectsGroup = 1;
    static constexpr VekGroup kLayersGroup = 2;
    static constexpr VekGroup kInstancesGroup = 3;
    // Layers without an ID get the smallest free one of 0..kMaxLayerId.
    static constexpr s32 kMaxLayerId = 127;

    explicit AnimObj(const VekString& name = VekString("unnamed"));

    // Gives a layer without an ID the smallest free one, makes the first
    // animation the default and binds unbound instances to this object.
    VekGroup InsertObject(Object* obj, VekGroup group = VEK_GROUP_DEFAULT, u32 flags = 0,
                          RefObj* param = nullptr) override;
    bool Serialize(ObjectSerializator* ser) override;
    // Takes the loaded default animation, recomputes every component's layer
    // mask and the default layer mask.
    void PostLoad() override;

    Animation* GetDefaultAnimation() const { return m_DefaultAnimation.Get(); }
    // Only an animation of this object, or none.
    void SetDefaultAnimation(Animation* animation);
    // Every instance of the "Instances" group rebuilds its nodes.
    void RebuildInstances();
    // The subtree masks of the top-level layers enabled by default.
    void RecomputeDefaultLayerMask();

    StdListDynGroup<Animation> m_Animations;
    StdListDynGroup<AnimEffect> m_Effects;
    StdListDynGroup<AnimObjLayer> m_Layers;
    StdListDynGroup<AnimObjInstance> m_Instances;
    RefPtr<Animation> m_DefaultAnimation;
    LayerMask m_DefaultLayerMask;
    // Stored, edited and saved only.
    f32 m_AngleOffset = 0.0f;
    u16 m_Directions = 1;

private:
    // The default animation named by the file, set once the tree is read.
    Animation* m_LoadedDefault = nullptr;
};

}  // namespace Vek
