/*
 * Draws one texture sprite posed by position, rotation, scale and colour key tracks, with child
 * components behind and in front of it. The component holds what its instances share, while each
 * instance has a SpriteNode with fade state and two lists of child nodes. CreateNode builds that
 * tree, UpdateNode, Reevaluate and StartFadeOut pass changes down it, RenderNode draws it and
 * DeleteNode frees it. Adding or removing a child rebuilds the owner's instances, because existing
 * nodes were built from the earlier groups.
 */
#include "engine/animation/sprite_component.h"

#include "engine/core/object/property.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/transforms.h"

namespace Vek {

namespace {

void RegisterSpriteProps(CppClass* c) {
    using S = SpriteComponent;
    c->AddValueProperty(MakeGetSetProp<&S::GetTexture, &S::SetTexture>("Texture", Texture::StaticGetClass()));
    // These properties reach their fields by offset, so the type given here must have the same
    // width as the member it names. The texture above goes through its getter and setter instead.
    c->AddValueProperty(new MemberProp<u16>("Sprite ID Min", MemberOffset(&S::m_SpriteIdMin)));
    c->AddValueProperty(new MemberProp<u16>("Sprite ID Max", MemberOffset(&S::m_SpriteIdMax)));
    c->AddValueProperty(new MemberProp<f32>("Sprite Frame Time", MemberOffset(&S::m_SpriteFrameTime)));
    c->AddValueProperty(new MemberProp<u16>("Sprite Dir Off", MemberOffset(&S::m_SpriteDirOffset)));
    c->AddValueProperty(new MemberProp<u16>("Blend Mode", MemberOffset(&S::m_BlendMode)));
    c->AddGroupProperty(new GroupProperty("Back", 0, S::kBackGroup, RenderComponent::StaticGetClass()));
    c->AddGroupProperty(new GroupProperty("Front", 0, S::kFrontGroup, RenderComponent::StaticGetClass()));
}

// The cast is unchecked: it holds only for nodes made by SpriteComponent::CreateNode.
SpriteNode* AsSpriteNode(RenderNode* node) { return static_cast<SpriteNode*>(node); }

// The child nodes of a group for a new sprite node, in reverse group order.
RenderNode* CreateChildNodes(const std::vector<RenderComponent*>& group, u16 direction, const LayerMask& mask,
                             f32 fadeState, f32 fadeSpeed) {
    RenderNode* list = nullptr;
    // Each new node receives the list so far as its next node, so active members A, B, C end up as
    // C, B, A. Inactive members get no node at all.
    for (RenderComponent* c : group)
        if (c->IsActive(direction, mask)) list = c->CreateNode(direction, mask, list, fadeState, fadeSpeed, nullptr);
    return list;
}

void FadeOutChildren(RenderNode* list, f32 fadeSpeed) {
    for (RenderNode* n = list; n; n = n->m_Next) n->m_Component->StartFadeOut(n, fadeSpeed);
}

void RenderChildren(RenderNode* list, VekTime arg, u16 direction, f32 time, f32 previousTime, f32 blend,
                    Color colour) {
    for (RenderNode* n = list; n; n = n->m_Next)
        n->m_Component->RenderNode(arg, direction, time, previousTime, blend, n, colour);
}

}  // namespace

VEK_IMPLEMENT_CLASS(SpriteComponent, "SpriteComponent",
                    ClassSpec<SpriteComponent>().ByName().Stored().Props(&RegisterSpriteProps).Base<RenderComponent>())

SpriteComponent::SpriteComponent(const VekString& name) : DynGroupHelper<RenderComponent>(name) {
    SetGroupCount(2);
    SetGroup(kBackGroup, &m_Back);
    SetGroup(kFrontGroup, &m_Front);
    m_Back.m_Flags = kGroupHoldsRefs | kGroupSerialized;
    m_Front.m_Flags = kGroupHoldsRefs | kGroupSerialized;
}

// The rebuild runs only when the base class took the object; a refused insert leaves the instances
// untouched.
VekGroup SpriteComponent::InsertObject(Object* obj, VekGroup group, u32 flags, RefObj* param) {
    const VekGroup result = DynGroupHelper<RenderComponent>::InsertObject(obj, group, flags, param);
    if (result != VEK_GROUP_NONE) RebuildOwnerInstances();
    return result;
}

s32 SpriteComponent::RemoveObject(Object* obj, VekGroup group) {
    const s32 removed = DynGroupHelper<RenderComponent>::RemoveObject(obj, group);
    if (removed) RebuildOwnerInstances();
    return removed;
}

// Saving and loading run through the same calls, so their order is the file layout: group data,
// base component, then this class's versioned block with fields, texture and tracks. Moving a
// field would misread files already saved.
bool SpriteComponent::Serialize(ObjectSerializator* ser) {
    DynGroupHelper<RenderComponent>::Serialize(ser);
    if (!RenderComponent::Serialize(ser)) return false;
    BlockIO io(ser);
    if (!io.Version(1, 1, 1)) return false;
    io.U16(m_BlendMode).U16(m_SpriteIdMin).U16(m_SpriteIdMax).U16(m_SpriteDirOffset).F32(m_SpriteFrameTime);
    io.TextureRef(m_Texture);
    return io.Ok() && m_PositionTrack.Serialize(io) && m_RotationTrack.Serialize(io) && m_ScaleTrack.Serialize(io) &&
           m_ColorTrack.Serialize(io);
}

void SpriteComponent::Rescale(f32 newLength, f32 oldLength, RescaleSet& visited) {
    // A component reachable through several parents is rescaled once per visited set. A second
    // pass would apply the length change to its keys again.
    if (!visited.insert(this).second) return;
    m_PositionTrack.RescaleKeys(newLength, oldLength);
    m_RotationTrack.RescaleKeys(newLength, oldLength);
    m_ScaleTrack.RescaleKeys(newLength, oldLength);
    m_ColorTrack.RescaleKeys(newLength, oldLength);
    for (RenderComponent* c : m_Back.Members()) c->Rescale(newLength, oldLength, visited);
    for (RenderComponent* c : m_Front.Members()) c->Rescale(newLength, oldLength, visited);
}

// Resets this sprite's own tracks only; unlike Rescale and CopyKeys it does not go down into the
// children.
void SpriteComponent::ResetKeys() {
    m_PositionTrack.Reset();
    m_RotationTrack.Reset();
    m_ScaleTrack.Reset();
    m_ColorTrack.Reset();
}

void SpriteComponent::CopyKeys(f32 from, f32 to, f32 destination) {
    for (RenderComponent* c : m_Back.Members()) c->CopyKeys(from, to, destination);
    for (RenderComponent* c : m_Front.Members()) c->CopyKeys(from, to, destination);
    m_PositionTrack.CopyKeys(from, to, destination);
    m_RotationTrack.CopyKeys(from, to, destination);
    m_ScaleTrack.CopyKeys(from, to, destination);
    m_ColorTrack.CopyKeys(from, to, destination);
}

RenderNode* SpriteComponent::CreateNode(u16 direction, const LayerMask& mask, Node* next, f32 fadeState,
                                        f32 fadeSpeed, Node* old) {
    auto* node = new SpriteNode;
    InitNode(node, next, fadeState, fadeSpeed);
    // The cast gives null both without an old node and for an old node of another type; either way
    // the children are built anew.
    if (auto* taken = dynamic_cast<SpriteNode*>(old)) {
        // A name-matched take-over: the children hand over by name as well.
        node->m_Back = MatchRenderNodesByName(taken->m_Back, direction, fadeSpeed, mask,
                                              ActiveFromLast(m_Back.Members(), direction, mask));
        node->m_Front = MatchRenderNodesByName(taken->m_Front, direction, fadeSpeed, mask,
                                               ActiveFromLast(m_Front.Members(), direction, mask));
        // The matched lists now belong to the new node. Clearing them here keeps a later
        // DeleteNode on the old one from freeing the same children.
        taken->m_Back = taken->m_Front = nullptr;
    } else {
        // New children start with the fade state and speed of the sprite itself, so the whole tree
        // fades in together.
        node->m_Back = CreateChildNodes(m_Back.Members(), direction, mask, fadeState, fadeSpeed);
        node->m_Front = CreateChildNodes(m_Front.Members(), direction, mask, fadeState, fadeSpeed);
    }
    return node;
}

bool SpriteComponent::UpdateNode(Node* node, VekTime dt, u16 direction, f32 time, f32 previousTime, f32 blend) {
    // True from the base class ends the update at once, leaving the child lists as they were.
    if (RenderComponent::UpdateNode(node, dt, direction, time, previousTime, blend)) return true;
    SpriteNode* sprite = AsSpriteNode(node);
    // The returned head is stored back, since the update may change which node comes first.
    sprite->m_Back = UpdateRenderNodes(sprite->m_Back, dt, direction, time, previousTime, blend);
    sprite->m_Front = UpdateRenderNodes(sprite->m_Front, dt, direction, time, previousTime, blend);
    return false;
}

void SpriteComponent::DeleteNode(Node* node) {
    SpriteNode* sprite = AsSpriteNode(node);
    // The child lists are reached through the node, so they have to go before the base class
    // deletes it.
    DeleteRenderNodes(sprite->m_Back);
    DeleteRenderNodes(sprite->m_Front);
    RenderComponent::DeleteNode(node);
}

void SpriteComponent::Reevaluate(Node* node, u16 direction, const LayerMask& mask, f32 fadeSpeed) {
    // A sprite that is no longer active fades out with its whole tree, and its children are not
    // matched against the mask.
    if (!IsActive(direction, mask)) {
        StartFadeOut(node, fadeSpeed);
        return;
    }
    RenderComponent::Reevaluate(node, direction, mask, fadeSpeed);
    SpriteNode* sprite = AsSpriteNode(node);
    // The children fade at the reciprocal: ReevaluateRenderNodes takes a duration.
    if (m_Back.Size()) sprite->m_Back = ReevaluateRenderNodes(m_Back.Members(), sprite->m_Back, direction, mask, fadeSpeed);
    // An empty group skips the call and keeps its node list unchanged.
    if (m_Front.Size())
        sprite->m_Front = ReevaluateRenderNodes(m_Front.Members(), sprite->m_Front, direction, mask, fadeSpeed);
}

void SpriteComponent::StartFadeOut(Node* node, f32 fadeSpeed) {
    RenderComponent::StartFadeOut(node, fadeSpeed);
    // The children need their own fade-out, because RenderNode applies the sprite's strength to
    // the sprite's colour alone.
    FadeOutChildren(AsSpriteNode(node)->m_Back, fadeSpeed);
    FadeOutChildren(AsSpriteNode(node)->m_Front, fadeSpeed);
}

void SpriteComponent::RenderNode(VekTime arg, u16 direction, f32 time, f32 previousTime, f32 blend, Node* node,
                                 Color colour) {
    using KeyTrackDetail::Lerp;
    // Written as a negated range test so that a NaN time is rejected too.
    if (!(time >= 0 && time <= 1)) return;
    Point2D_f32 p = m_PositionTrack.Evaluate(time);
    f32 r = m_RotationTrack.Evaluate(time);
    Point2D_f32 k = m_ScaleTrack.Evaluate(time);
    Color c = Color::Modulate(m_ColorTrack.Evaluate(time), colour);
    if (node->m_MatchedOld) {
        // Once the blend is complete the old component is let go, and later frames use the new
        // pose alone. Until then the poses mix: at blend 0.25, an old x of 10 and a new x of 20
        // give 12.5.
        if (blend >= 1) {
            node->m_MatchedOld = nullptr;
        } else if (auto* old = VekCast<SpriteComponent>(node->m_MatchedOld.Get())) {
            p = Lerp(old->m_PositionTrack.Evaluate(previousTime), p, blend);
            r = Lerp(old->m_RotationTrack.Evaluate(previousTime), r, blend);
            k = Lerp(old->m_ScaleTrack.Evaluate(previousTime), k, blend);
            // The old colour is read at the current time.
            c = Lerp(Color::Modulate(old->m_ColorTrack.Evaluate(time), colour), c, blend);
        }
    }
    c.SetA(Color::ToChannel(f32(c.A()) * node->Strength()));

    SpriteNode* sprite = AsSpriteNode(node);
    // Without child nodes a single draw call takes the whole pose, and the graphics transform
    // stays untouched.
    if (!sprite->m_Back && !sprite->m_Front) {
        if (!m_Texture) return;
        Graphics::SetBlendMode(m_BlendMode);
        m_Texture->DrawSprite(p.m_X, p.m_Y, m_SpriteIdMin, r, k.m_X, k.m_Y, 0, c);
        return;
    }
    // Children share the sprite's transform; they fade by their own nodes.
    const GfxMatrix saved = Graphics::GetTransform();
    // The pose goes into the current transform here, so the sprite below is drawn at 0, 0 without
    // rotation or scale of its own. The order of the three calls matters, as matrix products do
    // not commute.
    Graphics::TranslateTransform(p.m_X, p.m_Y);
    Graphics::ScaleTransform(k.m_X, k.m_Y);
    Graphics::RotateTransform(0, 0, -r);
    RenderChildren(sprite->m_Back, arg, direction, time, previousTime, blend, colour);
    if (m_Texture) {
        // Set after the back children have drawn, since a child sprite sets a blend mode of its
        // own.
        Graphics::SetBlendMode(m_BlendMode);
        m_Texture->BlitSprite(0, 0, m_SpriteIdMin, 0, c);
    }
    RenderChildren(sprite->m_Front, arg, direction, time, previousTime, blend, colour);
    // Without this, whatever is drawn next would inherit this sprite's position, scale and
    // rotation.
    Graphics::SetTransform(saved);
}

}  // namespace Vek
