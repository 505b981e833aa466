/*
 * Nests the layers of an animation object and keeps the layer masks of its components in step with
 * that nesting. A removal, or an insertion into a layer with an ID, changes the group through
 * DynGroupHelper first, then recomputes masks downward and asks the owning AnimObj to rebuild its
 * instances. Bits are gathered in two directions: AddLayerBits climbs the parent links, while
 * GetSubtreeMask descends the layers group. These recursions count on InsertObject refusing a
 * layer that would close a cycle.
 */
#include "engine/animation/anim_obj_layer.h"

#include "engine/animation/anim_obj.h"
#include "engine/animation/sprite_component.h"
#include "engine/core/object/property.h"
#include "engine/core/root/log.h"
#include "engine/particles/particle_io.h"

#include <unordered_set>

namespace Vek {

namespace {

void RegisterLayerProps(CppClass* c) {
    using L = AnimObjLayer;
    c->AddValueProperty(MakeGetSetProp<&L::GetEnabledByDefault, &L::SetEnabledByDefault>("Enabled by Default"));
    c->AddValueProperty(new MemberProp<s32>("ID", MemberOffset(&L::m_Id)));
    c->AddGroupProperty(new GroupProperty("Components", 0, L::kComponentsGroup, AnimComponent::StaticGetClass()));
    // The class is being built: the callback has it as c.
    c->AddGroupProperty(new GroupProperty("Layers", 0, L::kLayersGroup, c));
}

}  // namespace

VEK_IMPLEMENT_CLASS(AnimObjLayer, "AnimObjLayer",
                    ClassSpec<AnimObjLayer>().ByName().Stored().Props(&RegisterLayerProps).Base<Object>().Base<IDuplicatable>())

AnimObjLayer::AnimObjLayer(const VekString& name) : DynGroupHelper<Object>(name) {
    SetGroupCount(2);
    SetGroup(kComponentsGroup, &m_Components);
    SetGroup(kLayersGroup, &m_Layers);
    m_Components.m_Flags = kGroupHoldsRefs | kGroupSerialized;
    m_Layers.m_Flags = kGroupHoldsRefs | kGroupSerialized;
}

AnimObj* AnimObjLayer::GetAnimObj() { return VekCast<AnimObj>(FindParent(VekString(), AnimObj::StaticGetClass())); }

// Climbs the parent links from this layer with a work list. A layer can have several parents, so
// the seen set queues a shared ancestor once. If A holds B and B holds C, then C asked about A
// visits C, B and A, and refuses.
bool AnimObjLayer::CanContain(AnimObjLayer* layer) {
    std::unordered_set<AnimObjLayer*> seen;
    std::vector<AnimObjLayer*> work{this};
    while (!work.empty()) {
        AnimObjLayer* at = work.back();
        work.pop_back();
        if (at == layer) return false;
        for (ParentLink* l = at->m_Parents; l; l = l->m_Next)
            if (AnimObjLayer* parent = VekCast<AnimObjLayer>(l->m_Parent); parent && seen.insert(parent).second)
                work.push_back(parent);
    }
    return true;
}

void AnimObjLayer::AddLayerBits(LayerMask& mask) {
    if (m_Id < 0) return;
    // An ID for which BitOfId gives a negative number sets nothing here, but the ascent to the
    // parents still goes on.
    if (const s32 bit = LayerMask::BitOfId(m_Id); bit >= 0) mask.Set(u32(bit), true);
    for (ParentLink* l = m_Parents; l; l = l->m_Next)
        if (AnimObjLayer* parent = VekCast<AnimObjLayer>(l->m_Parent)) parent->AddLayerBits(mask);
}

// A component held by several layers of the subtree is refreshed once per path, which costs time
// but gives the same mask.
void AnimObjLayer::UpdateSubtreeComponentMasks() {
    for (AnimComponent* c : m_Components.Members()) c->UpdateLayerMask();
    for (AnimObjLayer* child : m_Layers.Members()) child->UpdateSubtreeComponentMasks();
}

// Rebuilds the cached mask from nothing on each call and refreshes the caches of the child layers
// on the way. A layer without an ID returns an empty mask before the descent, so the caches below
// it stay as they were.
LayerMask AnimObjLayer::GetSubtreeMask() {
    m_SubtreeMask.Clear();
    if (m_Id < 0) return m_SubtreeMask;
    if (const s32 bit = LayerMask::BitOfId(m_Id); bit >= 0) m_SubtreeMask.Set(u32(bit), true);
    for (AnimObjLayer* child : m_Layers.Members()) m_SubtreeMask |= child->GetSubtreeMask();
    return m_SubtreeMask;
}

void AnimObjLayer::SetEnabledByDefault(bool enabled) {
    m_EnabledByDefault = enabled;
    if (AnimObj* owner = GetAnimObj()) owner->RecomputeDefaultLayerMask();
}

void AnimObjLayer::SetSpriteKeyAlpha(u8 alpha) {
    for (AnimComponent* c : m_Components.Members())
        if (SpriteComponent* sprite = VekCast<SpriteComponent>(c))
            for (auto& key : sprite->m_ColorTrack.m_Keys) key.m_Value.SetA(alpha);
}

VekGroup AnimObjLayer::InsertObject(Object* obj, VekGroup group, u32 flags, RefObj* param) {
    AnimObjLayer* layer = VekCast<AnimObjLayer>(obj);
    if (layer && !CanContain(layer)) {
        Log(kLogWarning, "Cannot insert layer into it's child");
        return VEK_GROUP_NONE;
    }
    const VekGroup result = DynGroupHelper<Object>::InsertObject(obj, group, flags, param);
    // Without an ID this layer passes on no bits, so the refresh and the rebuild below are
    // skipped.
    if (m_Id < 0) return result;
    if (result == VEK_GROUP_NONE) return result;
    if (result == kLayersGroup)
        layer->UpdateSubtreeComponentMasks();
    else if (result == kComponentsGroup)
        VekCast<AnimComponent>(obj)->UpdateLayerMask();
    if (AnimObj* owner = GetAnimObj()) owner->RebuildInstances();
    return result;
}

s32 AnimObjLayer::RemoveObject(Object* obj, VekGroup group) {
    // The group may hold the last reference; this one keeps the object alive for the mask updates
    // after the removal.
    RefPtr<Object> keep(obj);
    const s32 removed = DynGroupHelper<Object>::RemoveObject(obj, group);
    if (removed) {
        // The masks are recomputed after the unlinking, when this layer is no longer among the
        // parents.
        if (AnimComponent* component = VekCast<AnimComponent>(obj))
            component->UpdateLayerMask();
        else if (AnimObjLayer* layer = VekCast<AnimObjLayer>(obj))
            layer->UpdateSubtreeComponentMasks();
        if (AnimObj* owner = GetAnimObj()) owner->RebuildInstances();
    }
    return removed;
}

bool AnimObjLayer::Serialize(ObjectSerializator* ser) {
    DynGroupHelper<Object>::Serialize(ser);
    BlockIO io(ser);
    if (!io.Version(1, 1, 1)) return false;
    io.S32(m_Id);
    // When saving, the cached mask is brought up to date before it is written; when loading, the
    // stored value is taken as it is.
    if (!io.Loading()) GetSubtreeMask();
    m_SubtreeMask.Serialize(io);
    io.Bool(m_EnabledByDefault);
    return io.Ok();
}

}  // namespace Vek
