/*
 * Holds the timed and the drawn components of one animation and turns them into what a running
 * instance needs. BuildNodes makes a fresh render list, CrossFadeNodes joins an old list with the
 * nodes of this animation, and FireTimeEvents runs the events passed in a step. All three pick
 * components by direction and layer mask. Inserting or removing a component makes the owning
 * AnimObj, if there is one, rebuild its instances.
 */
#include "engine/animation/animation.h"

#include "engine/animation/anim_obj.h"
#include "engine/core/object/property.h"
#include "engine/core/root/log.h"
#include "engine/particles/particle_io.h"

namespace Vek {

namespace {

void RegisterAnimationProps(CppClass* c) {
    using A = Animation;
    c->AddValueProperty(new MemberProp<f32>("Anim Length", MemberOffset(&A::m_Length)));
    c->AddValueProperty(MakeGetSetProp<&A::GetExpandTrimLength, &A::ExpandTrimLength>("Expand/Trim Length"));
    c->AddGroupProperty(new GroupProperty("Event Components", 0, A::kEventGroup, TimeEventComponent::StaticGetClass()));
    c->AddGroupProperty(new GroupProperty("Render Components", 0, A::kRenderGroup, RenderComponent::StaticGetClass()));
}

}  // namespace

VEK_IMPLEMENT_CLASS(Animation, "Animation",
                    ClassSpec<Animation>().ByName().Stored().Props(&RegisterAnimationProps).Base<Object>().Base<IDuplicatable>())
VEK_IMPLEMENT_CLASS(AnimEffect, "AnimEffect", ClassSpec<AnimEffect>().Base<Object>().Base<IDuplicatable>())

Animation::Animation(const VekString& name) : DynGroupHelper<Object>(name) {
    SetGroupCount(2);
    SetGroup(kEventGroup, &m_EventComponents);
    SetGroup(kRenderGroup, &m_RenderComponents);
    m_EventComponents.m_Flags = kGroupHoldsRefs | kGroupSerialized;
    m_RenderComponents.m_Flags = kGroupHoldsRefs | kGroupSerialized;
}

AnimObj* Animation::GetAnimObj() { return VekCast<AnimObj>(FindParent(VekString(), AnimObj::StaticGetClass())); }

VekGroup Animation::InsertObject(Object* obj, VekGroup group, u32 flags, RefObj* param) {
    if (AnimComponent* component = VekCast<AnimComponent>(obj)) {
        Animation* owner = component->GetOwnerAnimation();
        // A component already in this animation passes the test; one owned by another has to be
        // removed there first.
        if (owner && owner != this) {
            Log(kLogWarning, "Can not insert component into multiple animations");
            return VEK_GROUP_NONE;
        }
    }
    if (VekCast<RenderComponent>(obj)) group = kRenderGroup;
    const VekGroup result = DynGroupHelper<Object>::InsertObject(obj, group, flags, param);
    if (result == VEK_GROUP_NONE) return result;
    if (AnimObj* owner = GetAnimObj()) owner->RebuildInstances();
    return result;
}

s32 Animation::RemoveObject(Object* obj, VekGroup group) {
    const s32 removed = DynGroupHelper<Object>::RemoveObject(obj, group);
    if (removed)
        if (AnimObj* owner = GetAnimObj()) owner->RebuildInstances();
    return removed;
}

bool Animation::Serialize(ObjectSerializator* ser) {
    DynGroupHelper<Object>::Serialize(ser);
    BlockIO io(ser);
    if (!io.Version(1, 1, 1)) return false;
    io.F32(m_Length);
    return io.Ok();
}

void Animation::ExpandTrimLength(f32 delta) {
    const f32 newLength = m_Length + delta;
    // The negated test also turns down a NaN, which a plain comparison with zero would let
    // through. With a length of 2, a delta of -2 gives 0 and is refused before any component is
    // touched.
    if (!(newLength > 0) || delta == 0) return;
    const f32 oldLength = m_Length;
    m_Length = newLength;
    // One set goes through both loops, so later Rescale calls can see what earlier ones recorded.
    // With a length of 2, an event at 0.5 happens after 1 second; a delta of 1 makes the length 3,
    // and the event has to move to 1/3 to stay there.
    RescaleSet visited;
    for (RenderComponent* c : m_RenderComponents.Members()) c->Rescale(newLength, oldLength, visited);
    for (TimeEventComponent* c : m_EventComponents.Members()) c->Rescale(newLength, oldLength, visited);
}

RenderNode* Animation::BuildNodes(u16 direction, const LayerMask& mask) {
    RenderNode* list = nullptr;
    for (RenderComponent* c : m_RenderComponents.Members())
        if (c->IsActive(direction, mask)) list = c->CreateNode(direction, mask, list, 0, 0, nullptr);
    return list;
}

RenderNode* Animation::CrossFadeNodes(RenderNode* oldList, u16 direction, const LayerMask& mask, f32 fadeSpeed,
                                      bool match) {
    const std::vector<RenderComponent*> incoming = ActiveFromLast(m_RenderComponents.Members(), direction, mask);
    if (match) return MatchRenderNodesByName(oldList, direction, fadeSpeed, mask, incoming);
    // The new nodes in group order, after the old ones fading out.
    RenderNode* fresh = nullptr;
    // The components arrive last first and each node goes in front, so incoming C, B, A becomes
    // the list A, B, C.
    for (RenderComponent* c : incoming) fresh = c->CreateNode(direction, mask, fresh, 1, fadeSpeed, nullptr);
    if (!oldList) return fresh;
    RenderNode* last = oldList;
    // One walk starts the fade-out of each old node and finds the tail where the new nodes are
    // attached. The early return above guarantees at least one old node.
    for (RenderNode* n = oldList; n; n = n->m_Next) {
        n->m_Component->StartFadeOut(n, fadeSpeed);
        last = n;
    }
    last->m_Next = fresh;
    return oldList;
}

void Animation::FireTimeEvents(f32 oldTime, f32 newTime, const LayerMask& mask, u16 direction) {
    // An action may change the group: the due components are held first.
    std::vector<RefPtr<TimeEventComponent>> due;
    // The start of the step is excluded and its end included, so touching steps fire an event
    // once: with steps 0.2 to 0.5 and 0.5 to 0.7, an event at 0.5 fires in the first. An event at
    // 0 needs a step that starts below 0.
    for (TimeEventComponent* c : m_EventComponents.Members())
        if (oldTime < c->m_EventTime && c->m_EventTime <= newTime && c->IsActive(direction, mask)) due.emplace_back(c);
    for (const RefPtr<TimeEventComponent>& c : due) c->Fire();
}

}  // namespace Vek
