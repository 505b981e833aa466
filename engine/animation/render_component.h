#pragma once
// Components drawn while an animation runs, one render node per playing
// instance, and the node lists that the instances keep and rebuild.
//
// A node's fade state w: 0 fully shown; in (0, 1] fading in, counting down
// to 0; in [-1, 0) fading out, counting up to 0, where the node ends.

#include "engine/animation/anim_component.h"
#include "engine/core/root/color.h"

#include <vector>

namespace Vek {

struct RenderNode;

class RenderComponent : public AnimComponent {
    VEK_DECLARE_CLASS(RenderComponent)
    using AnimComponent::AnimComponent;
    // Inside the class, RenderNode names the drawing operation.
    using Node = ::Vek::RenderNode;

    bool Serialize(ObjectSerializator* ser) override;

    // The node protocol. time and previousTime are the normalized times of
    // the current and of the outgoing animation, blend the eased cross-fade.
    virtual void Rescale(f32 newLength, f32 oldLength, RescaleSet& visited) {}
    virtual void RenderNode(VekTime arg, u16 direction, f32 time, f32 previousTime, f32 blend, Node* node,
                            Color colour) {}
    // One fade step; true when a fade-out finished (the caller deletes the node).
    virtual bool UpdateNode(Node* node, VekTime dt, u16 direction, f32 time, f32 previousTime, f32 blend);
    // A node of this component ahead of next, holding a reference on it; old
    // is the node it takes over in a name-matched cross-fade.
    virtual Node* CreateNode(u16 direction, const LayerMask& mask, Node* next, f32 fadeState, f32 fadeSpeed,
                             Node* old);
    // Releases the component and the matched old component and frees the node.
    virtual void DeleteNode(Node* node);
    // Fades the node in or out by whether the component is active.
    virtual void Reevaluate(Node* node, u16 direction, const LayerMask& mask, f32 fadeSpeed);
    virtual void StartFadeOut(Node* node, f32 fadeSpeed);
    virtual void ResetKeys() {}
    virtual void CopyKeys(f32 from, f32 to, f32 destination) {}

protected:
    // Fills the base record of a node made by a derived class.
    Node* InitNode(Node* node, Node* next, f32 fadeState, f32 fadeSpeed);
};

struct RenderNode {
    virtual ~RenderNode() = default;

    // By which the node's drawing is faded: 1 shown, 1 - w fading in, -w fading out.
    f32 Strength() const { return m_FadeState == 0 ? 1.0f : m_FadeState > 0 ? 1.0f - m_FadeState : -m_FadeState; }

    RefPtr<RenderComponent> m_Component;
    f32 m_FadeState = 0.0f;
    f32 m_FadeSpeed = 0.0f;
    // The component whose node this one took over in a name-matched
    // cross-fade; its keyed values blend into this one's until the blend ends.
    RefPtr<RenderComponent> m_MatchedOld;
    RenderNode* m_Next = nullptr;
};

// Each node's update, head to tail; nodes whose fade-out finished are
// unlinked and deleted. Returns the new head.
RenderNode* UpdateRenderNodes(RenderNode* list, VekTime dt, u16 direction, f32 time, f32 previousTime, f32 blend);
// Walks the group from its last member while it walks the list from its
// head: a member's node is re-evaluated, an active member without one gets a
// node fading in, inserted in place. Nodes fade at 1 / value per second.
RenderNode* ReevaluateRenderNodes(const std::vector<RenderComponent*>& group, RenderNode* list, u16 direction,
                                  const LayerMask& mask, f32 value);
// Hands the old nodes over to the new components of the same name (in the
// order given), fades the others out and fades the unmatched new ones in.
RenderNode* MatchRenderNodesByName(RenderNode* oldList, u16 direction, f32 fadeSpeed, const LayerMask& mask,
                                   const std::vector<RenderComponent*>& components);
// The active members of a group from the last to the first.
std::vector<RenderComponent*> ActiveFromLast(const std::vector<RenderComponent*>& group, u16 direction,
                                             const LayerMask& mask);
// Deletes every node of the list through its component and empties it.
void DeleteRenderNodes(RenderNode*& list);

}  // namespace Vek
