/*
 * Builds, fades and deletes the linked lists of render nodes. A component makes its nodes and
 * steps their fades, while the free functions walk a list through a pointer to the current link,
 * so the head needs no special case on insertion or removal. ReevaluateRenderNodes and
 * MatchRenderNodesByName start the fades and leave fading-out nodes in the list; UpdateRenderNodes
 * later deletes those whose fade has finished.
 */
#include "engine/animation/render_component.h"

#include "engine/core/root/log.h"
#include "engine/particles/particle_io.h"

#include <algorithm>
#include <limits>

namespace Vek {

VEK_IMPLEMENT_CLASS(RenderComponent, "RenderComponent", ClassSpec<RenderComponent>().Base<AnimComponent>())

namespace {

// A fade-out of no strength left: the node ends at its next update.
constexpr f32 kFadeOutEnding = -std::numeric_limits<f32>::min();

// The fade-out of a node: a shown node starts at -1, a node fading in turns
// into a fade-out of the same strength (one that has not begun to show,
// at 1, ends rather than turning into 0, which is shown).
void FadeOut(RenderNode* node, f32 fadeSpeed) {
    // A node at 0.25 has strength 0.75 and goes to -0.75, which has the same strength, so the
    // drawing does not jump. A node already fading out just takes the new speed.
    if (node->m_FadeState == 0)
        node->m_FadeState = -1;
    else if (node->m_FadeState > 0)
        node->m_FadeState = std::min(node->m_FadeState - 1, kFadeOutEnding);
    node->m_FadeSpeed = fadeSpeed;
}

// Unlinks the node, then deletes it through its component.
void UnlinkAndDelete(RenderNode* node) {
    node->m_Next = nullptr;
    RenderComponent* component = node->m_Component.Get();
    component->DeleteNode(node);
}

}  // namespace

bool RenderComponent::Serialize(ObjectSerializator* ser) {
    if (!AnimComponent::Serialize(ser)) {
        Log(kLogInfo, "RenderComponent -> parent ser failed");
        return false;
    }
    BlockIO io(ser);
    u8 version = 0;
    if (!io.Version(2, 1, 2, &version)) return false;
    // Just version 1 blocks carry the two directions at this point; version 2 has no data after
    // the version.
    if (version == 1) io.U16(m_StartDir).U16(m_LastDir);
    return io.Ok();
}

RenderNode* RenderComponent::InitNode(Node* node, Node* next, f32 fadeState, f32 fadeSpeed) {
    node->m_Component = this;
    node->m_FadeState = fadeState;
    node->m_FadeSpeed = fadeSpeed;
    node->m_Next = next;
    return node;
}

RenderNode* RenderComponent::CreateNode(u16, const LayerMask&, Node* next, f32 fadeState, f32 fadeSpeed, Node*) {
    return InitNode(new Node, next, fadeState, fadeSpeed);
}

bool RenderComponent::UpdateNode(Node* node, VekTime dt, u16, f32, f32, f32) {
    f32& w = node->m_FadeState;
    if (w > 0) {
        w -= node->m_FadeSpeed * dt;
        // Clamped at 0, since a negative state would read as a fade-out. At speed 2, a step of 0.1
        // takes a new node from 1 to 0.8.
        if (w <= 0) w = 0;
    } else if (w < 0) {
        w += node->m_FadeSpeed * dt;
        // The state is now 0 or above, which would read as shown or fading in, so the node has to
        // go.
        if (w >= 0) return true;
    }
    return false;
}

// The record goes last: its reference may be the last one on this component.
void RenderComponent::DeleteNode(Node* node) { delete node; }

void RenderComponent::Reevaluate(Node* node, u16 direction, const LayerMask& mask, f32 fadeSpeed) {
    if (!IsActive(direction, mask)) {
        FadeOut(node, fadeSpeed);
        return;
    }
    // Turns a fade-out back into a fade-in of equal strength: -0.75 becomes 0.25, and -1 becomes
    // 0, fully shown.
    if (node->m_FadeState < 0) {
        node->m_FadeSpeed = fadeSpeed;
        node->m_FadeState += 1;
    }
}

void RenderComponent::StartFadeOut(Node* node, f32 fadeSpeed) { FadeOut(node, fadeSpeed); }

RenderNode* UpdateRenderNodes(RenderNode* list, VekTime dt, u16 direction, f32 time, f32 previousTime, f32 blend) {
    RenderNode** link = &list;
    while (RenderNode* node = *link) {
        if (node->m_Component->UpdateNode(node, dt, direction, time, previousTime, blend)) {
            *link = node->m_Next;
            UnlinkAndDelete(node);
        } else {
            link = &node->m_Next;
        }
    }
    return list;
}

RenderNode* ReevaluateRenderNodes(const std::vector<RenderComponent*>& group, RenderNode* list, u16 direction,
                                  const LayerMask& mask, f32 value) {
    const f32 fadeSpeed = 1.0f / value;
    RenderNode** link = &list;
    for (size_t i = group.size(); i-- > 0;) {
        RenderComponent* component = group[i];
        // The list must be in the group's reverse order. With group A, B, C and list C, A, an
        // activated B finds A at the link and is inserted before it; A is matched on the next
        // pass.
        if (*link && (*link)->m_Component.Get() == component) {
            component->Reevaluate(*link, direction, mask, fadeSpeed);
            link = &(*link)->m_Next;
        } else if (component->IsActive(direction, mask)) {
            RenderNode* node = component->CreateNode(direction, mask, *link, 1, fadeSpeed, nullptr);
            *link = node;
            link = &node->m_Next;
        }
    }
    return list;
}

RenderNode* MatchRenderNodesByName(RenderNode* oldList, u16 direction, f32 fadeSpeed, const LayerMask& mask,
                                   const std::vector<RenderComponent*>& components) {
    size_t used = 0;
    RenderNode* list = oldList;
    RenderNode** link = &list;
    auto fadeIn = [&](RenderComponent* component, RenderNode* next) {
        RenderNode* node = component->CreateNode(direction, mask, next, 1, fadeSpeed, nullptr);
        *link = node;
        link = &node->m_Next;
    };
    while (RenderNode* old = *link) {
        const VekString& name = old->m_Component->GetName();
        // The search starts after the last match, so a component is used at most once. Old nodes
        // A, X, B against components A, C, B give A, X fading out, C fading in, B.
        size_t found = used;
        while (found < components.size() && components[found]->GetName() != name) ++found;
        if (found == components.size()) {
            old->m_Component->StartFadeOut(old, fadeSpeed);
            link = &old->m_Next;
            continue;
        }
        for (; used < found; ++used) fadeIn(components[used], old);
        RenderNode* next = old->m_Next;
        // Starts at 0, fully shown: the cross-fade comes from the matched old component, not from
        // the node's fade.
        RenderNode* node = components[found]->CreateNode(direction, mask, next, 0, fadeSpeed, old);
        // The old component's reference moves to the new node.
        RenderComponent* oldComponent = old->m_Component.Get();
        // The raw pointer stays valid after the move because the new node now holds the reference.
        node->m_MatchedOld = std::move(old->m_Component);
        old->m_Next = nullptr;
        oldComponent->DeleteNode(old);
        *link = node;
        link = &node->m_Next;
        used = found + 1;
    }
    for (; used < components.size(); ++used) fadeIn(components[used], nullptr);
    return list;
}

std::vector<RenderComponent*> ActiveFromLast(const std::vector<RenderComponent*>& group, u16 direction,
                                             const LayerMask& mask) {
    std::vector<RenderComponent*> active;
    for (size_t i = group.size(); i-- > 0;)
        if (group[i]->IsActive(direction, mask)) active.push_back(group[i]);
    return active;
}

void DeleteRenderNodes(RenderNode*& list) {
    while (RenderNode* node = list) {
        // Advanced first, so the list never points at a deleted node.
        list = node->m_Next;
        UnlinkAndDelete(node);
    }
}

}  // namespace Vek
