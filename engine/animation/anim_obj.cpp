/*
 * Holds the animations, effects, layers and instances of one animation object in four groups and
 * keeps the values derived from them. Insertion hands out layer IDs, picks a first default
 * animation and binds instances. Loading takes two steps: Serialize reads the object's own block
 * and notes the default animation, and PostLoad applies it and recomputes the layer masks, which
 * need the finished tree.
 */
#include "engine/animation/anim_obj.h"

#include "engine/animation/anim_obj_manager.h"
#include "engine/core/files/object_serializator.h"
#include "engine/core/object/property.h"
#include "engine/core/root/log.h"
#include "engine/particles/particle_io.h"

namespace Vek {

namespace {

void RegisterAnimObjProps(CppClass* c) {
    using O = AnimObj;
    c->AddValueProperty(new MemberProp<u16>("Directions", MemberOffset(&O::m_Directions)));
    c->AddValueProperty(new MemberProp<f32>("Ang 2 Dir Map. Offset", MemberOffset(&O::m_AngleOffset)));
    // Edits go through the setter, so an animation of another object is refused here too.
    c->AddValueProperty(MakeGetSetProp<&O::GetDefaultAnimation, &O::SetDefaultAnimation>(
        "Default Anim.", Animation::StaticGetClass()));
    c->AddGroupProperty(new GroupProperty("Animations", 0, O::kAnimationsGroup, Animation::StaticGetClass()));
    c->AddGroupProperty(new GroupProperty("Effects", 0, O::kEffectsGroup, AnimEffect::StaticGetClass()));
    c->AddGroupProperty(new GroupProperty("Layers", 0, O::kLayersGroup, AnimObjLayer::StaticGetClass()));
    c->AddGroupProperty(new GroupProperty("Instances", 0, O::kInstancesGroup, AnimObjInstance::StaticGetClass()));
}

// The smallest ID that no layer of the group uses, or -1 when 0..max are taken.
s32 FreeLayerId(const std::list<AnimObjLayer*>& layers, s32 max) {
    s32 id = 0;
    // The list need not be sorted by ID, so each hit restarts the search from the front with the
    // next candidate. With IDs 1, 0, 3 the candidate goes from 0 to 1 to 2, and a full pass
    // without a hit returns 2.
    for (auto it = layers.begin(); it != layers.end() && id <= max;) {
        if ((*it)->m_Id == id) {
            ++id;
            it = layers.begin();
        } else {
            ++it;
        }
    }
    return id <= max ? id : -1;
}

}  // namespace

VEK_IMPLEMENT_CLASS(AnimObj, "AnimObj",
                    ClassSpec<AnimObj>().ByName().Stored().Manager(&AnimObjManagerGetter).Props(&RegisterAnimObjProps)
                        .Base<Object>().Base<IDuplicatable>())

AnimObj::AnimObj(const VekString& name) : DynGroupHelper<Object>(name) {
    SetGroupCount(4);
    SetGroup(kAnimationsGroup, &m_Animations);
    SetGroup(kEffectsGroup, &m_Effects);
    SetGroup(kLayersGroup, &m_Layers);
    SetGroup(kInstancesGroup, &m_Instances);
    m_Animations.m_Flags = kGroupHoldsRefs | kGroupSerialized;
    m_Effects.m_Flags = kGroupHoldsRefs | kGroupSerialized;
    m_Layers.m_Flags = kGroupHoldsRefs | kGroupSerialized;
    // Without kGroupSerialized the instances stay out of the file, unlike the other three groups.
    m_Instances.m_Flags = kGroupUpdated | kGroupHoldsRefs;
}

VekGroup AnimObj::InsertObject(Object* obj, VekGroup group, u32 flags, RefObj* param) {
    // The instances are not stored: one that a file places there would hold
    // its object, which holds it (neither would ever be freed).
    if (VekCast<AnimObjInstance>(obj) && IsLoadingObjectFile()) {
        Log(kLogError, "AnimObj::InsertObject(%s) -> instances are not loaded from files", GetName().c_str());
        return VEK_GROUP_NONE;
    }
    AnimObjLayer* layer = VekCast<AnimObjLayer>(obj);
    // A negative ID means none was given; a layer that brings its own ID keeps it. The search runs
    // before the insertion, so a full object refuses the layer without changing it.
    if (layer && layer->m_Id < 0) {
        const s32 id = FreeLayerId(m_Layers.Members(), kMaxLayerId);
        if (id < 0) {
            Log(kLogWarning, "AnimObj: Maximum layers reached...");
            return VEK_GROUP_NONE;
        }
        layer->m_Id = id;
    }
    // The insertion comes before the steps below because SetDefaultAnimation accepts only an
    // animation that already belongs to this object.
    const VekGroup result = DynGroupHelper<Object>::InsertObject(obj, group, flags, param);
    if (result == kAnimationsGroup) {
        if (!m_DefaultAnimation) SetDefaultAnimation(VekCast<Animation>(obj));
    } else if (result == kInstancesGroup) {
        AnimObjInstance* instance = VekCast<AnimObjInstance>(obj);
        // An instance bound to another object keeps that binding and still joins the group; only a
        // warning is logged.
        if (!instance->GetAnimObj())
            instance->SetAnimObj(this);
        else if (instance->GetAnimObj() != this)
            Log(kLogWarning, "AnimObj::InsertObject -> Instance assigned to another AnimObj insreted");
    }
    return result;
}

void AnimObj::SetDefaultAnimation(Animation* animation) {
    // Null passes this check and clears the default.
    if (animation && animation->GetAnimObj() != this) {
        Log(kLogWarning, "AnimObj - Can't set default anim (must be child anim)");
        return;
    }
    m_DefaultAnimation = animation;
}

void AnimObj::RebuildInstances() {
    // Only members of the group are reached; an instance that is bound to this object but not in
    // the group keeps its nodes.
    for (AnimObjInstance* instance : m_Instances.Members()) instance->RebuildNodes();
}

void AnimObj::RecomputeDefaultLayerMask() {
    m_DefaultLayerMask.Clear();
    for (AnimObjLayer* layer : m_Layers.Members())
        if (layer->m_EnabledByDefault) m_DefaultLayerMask |= layer->GetSubtreeMask();
}

bool AnimObj::Serialize(ObjectSerializator* ser) {
    DynGroupHelper<Object>::Serialize(ser);
    BlockIO io(ser);
    u8 version = 0;
    if (!io.Version(2, 1, 2, &version)) return false;
    io.U16(m_Directions).F32(m_AngleOffset);
    if (io.Loading()) {
        // The default animation follows once the tree is read (PostLoad);
        // until then the first animation inserted stands in for it.
        m_DefaultAnimation = nullptr;
        // Reset before reading, so PostLoad cannot pick up a pointer left from an earlier load.
        m_LoadedDefault = nullptr;
        if (io.Fits(1, 4)) ser->SerializeObjectPointer(&m_LoadedDefault);
    } else if (io.Ok() && ser->WriteU32(m_DefaultAnimation.Get()) != 4) {
        io.Fail();
    }
    // PostLoad computes this mask again from the layers, so an object from a version 1 block,
    // which has no mask, gets one as well.
    if (version >= 2) m_DefaultLayerMask.Serialize(io);
    return io.Ok();
}

void AnimObj::PostLoad() {
    // A default that the file names but that is no animation of this object
    // leaves the first animation as the default.
    if (Animation* loaded = m_LoadedDefault) {
        // Cleared before use, so a repeated PostLoad does not override a default chosen since.
        m_LoadedDefault = nullptr;
        SetDefaultAnimation(loaded);
    }
    // Components directly in the top-level layers are handled here, those of nested layers by the
    // recursive call on each child. A component held by several layers may be computed more than
    // once with the same result, since UpdateLayerMask starts from an empty mask.
    for (AnimObjLayer* layer : m_Layers.Members()) {
        for (AnimComponent* c : layer->m_Components.Members()) c->UpdateLayerMask();
        for (AnimObjLayer* child : layer->m_Layers.Members()) child->UpdateSubtreeComponentMasks();
    }
    RecomputeDefaultLayerMask();
}

}  // namespace Vek
