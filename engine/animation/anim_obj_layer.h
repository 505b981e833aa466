#pragma once
// A named, switchable subset of an animation object's components. Layers
// nest; a layer with an ID of 0 or more stands for one bit of the layer
// masks, and a component takes the bits of the layers that hold it and of
// their ancestors.

#include "engine/animation/anim_component.h"
#include "engine/core/object/dyn_group_helper.h"

namespace Vek {

class AnimObj;

class AnimObjLayer : public DynGroupHelper<Object>, public IDuplicatable {
    VEK_DECLARE_CLASS(AnimObjLayer)
    static constexpr VekGroup kComponentsGroup = 0;
    static constexpr VekGroup kLayersGroup = 1;

    explicit AnimObjLayer(const VekString& name = VekString("unnamed"));

    // Refuses a layer that would contain itself; refreshes the masks below
    // the change and, for a top-level layer, rebuilds the object's instances.
    VekGroup InsertObject(Object* obj, VekGroup group = VEK_GROUP_DEFAULT, u32 flags = 0,
                          RefObj* param = nullptr) override;
    s32 RemoveObject(Object* obj, VekGroup group = VEK_GROUP_MULTIPLE) override;
    bool Serialize(ObjectSerializator* ser) override;

    // False when the layer is this one or one of its ancestors.
    bool CanContain(AnimObjLayer* layer);
    // ORs this layer's bit and those of its ancestors into the mask; a layer
    // without an ID ends the ascent.
    void AddLayerBits(LayerMask& mask);
    // The layer masks of every component below this layer.
    void UpdateSubtreeComponentMasks();
    // The bits of this layer and of the layers below it (none below a layer
    // without an ID); refreshes the cached mask.
    LayerMask GetSubtreeMask();
    bool GetEnabledByDefault() const { return m_EnabledByDefault; }
    // Recomputes the default layer mask of the object the layer sits in.
    void SetEnabledByDefault(bool enabled);
    // Sets the alpha of every colour key of the layer's sprite components
    // (not those of its child layers).
    void SetSpriteKeyAlpha(u8 alpha);
    // The object of which this is a top-level layer, or null.
    AnimObj* GetAnimObj();

    StdVectorDynGroup<AnimComponent> m_Components;
    StdVectorDynGroup<AnimObjLayer> m_Layers;
    // Negative: the layer has no bit.
    s32 m_Id = -1;
    LayerMask m_SubtreeMask;
    bool m_EnabledByDefault = false;
};

}  // namespace Vek
