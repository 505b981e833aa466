/*
 * Ties effect instances to the render nodes of an animation. CreateNode gives a node an instance
 * and inserts it into the effect, or takes over the one of a matched old node; UpdateNode then
 * moves it along the keyed tracks, and RenderNode sets its power from the keyed alpha, the
 * instance colour and the fade before drawing. The node shares the instance with the effect, so
 * its destructor has to detach it. Loading fetches the effect by path from the effect manager.
 */
#include "engine/animation/particle_component.h"

#include "engine/core/object/property.h"
#include "engine/particles/effect_manager.h"

namespace Vek {

namespace {

void RegisterParticleProps(CppClass* c) {
    using P = ParticleComponent;
    // Writes go through SetEffect, so changing the effect here also rebuilds the owner's
    // instances.
    c->AddValueProperty(MakeGetSetProp<&P::GetEffect, &P::SetEffect>("Effect", ParticleEffect::StaticGetClass()));
}

ParticleNode* AsParticleNode(RenderNode* node) { return static_cast<ParticleNode*>(node); }

// The alpha key at the time scaled by the instance colour's alpha, truncated.
f32 ScaledAlpha(const ParticleComponent* component, f32 time, Color colour) {
    // The product is formed in integers and divided by 256, not 255: key 200 with alpha 128 gives
    // 100, and 255 with 255 gives 254.
    return f32(u32(component->m_AlphaTrack.Evaluate(time)) * colour.A() / 256u);
}

}  // namespace

VEK_IMPLEMENT_CLASS(ParticleComponent, "ParticleComponent",
                    ClassSpec<ParticleComponent>().ByName().Stored().Props(&RegisterParticleProps).Base<RenderComponent>())

// The instance leaves the effect with the node; it goes unless someone else holds it.
ParticleNode::~ParticleNode() {
    if (EffectInstObj* instance = m_Instance.Get()) instance->RemoveFromParents();
}

ParticleComponent::ParticleComponent(const VekString& name) : RenderComponent(name) {}

void ParticleComponent::SetEffect(ParticleEffect* effect) {
    m_Effect = effect;
    RebuildOwnerInstances();
}

bool ParticleComponent::Serialize(ObjectSerializator* ser) {
    if (!RenderComponent::Serialize(ser)) return false;
    BlockIO io(ser);
    if (!io.Version(1, 1, 1)) return false;
    bool hasEffect = bool(m_Effect);
    VekString path = hasEffect ? m_Effect->GetName() : VekString();
    io.OptionalString(hasEffect, path);
    if (io.Ok() && io.Loading() && hasEffect) {
        // The manager's reference becomes the component's.
        m_Effect = nullptr;
        ParticleEffect* effect = EffectManager::Get()->GetEffect(path, true);
        m_Effect = effect;
        if (effect) effect->Release();
    }
    // The order of the tracks is part of the stored format; the first one that fails stops the
    // rest.
    return io.Ok() && m_PositionTrack.Serialize(io) && m_RotationTrack.Serialize(io) && m_ScaleTrack.Serialize(io) &&
           m_AlphaTrack.Serialize(io);
}

void ParticleComponent::ResetKeys() {
    m_PositionTrack.Reset();
    m_RotationTrack.Reset();
    m_ScaleTrack.Reset();
    m_AlphaTrack.Reset();
}

void ParticleComponent::CopyKeys(f32 from, f32 to, f32 destination) {
    m_PositionTrack.CopyKeys(from, to, destination);
    m_RotationTrack.CopyKeys(from, to, destination);
    m_ScaleTrack.CopyKeys(from, to, destination);
    m_AlphaTrack.CopyKeys(from, to, destination);
}

RenderNode* ParticleComponent::CreateNode(u16, const LayerMask&, Node* next, f32 fadeState, f32 fadeSpeed,
                                          Node* old) {
    auto* node = new ParticleNode;
    InitNode(node, next, fadeState, fadeSpeed);
    if (!m_Effect) return node;
    if (old && old->m_Component && old->m_Component->GetClass() == ParticleComponent::StaticGetClass()) {
        // The exact class test above makes this cast valid. The instance is moved, not shared,
        // because the old node's destructor detaches whatever it still holds.
        ParticleNode* taken = AsParticleNode(old);
        if (taken->m_Instance && taken->m_Instance->GetEffect() == m_Effect.Get())
            node->m_Instance = std::move(taken->m_Instance);
        return node;
    }
    node->m_Instance = new EffectInstObj("anim_inst", 100, 100, 0);
    m_Effect->InsertObject(node->m_Instance.Get(), VEK_GROUP_DEFAULT);
    return node;
}

bool ParticleComponent::UpdateNode(Node* node, VekTime dt, u16 direction, f32 time, f32 previousTime, f32 blend) {
    using KeyTrackDetail::Lerp;
    // The fade step comes first; true means the caller deletes the node, so the instance is not
    // moved again.
    if (RenderComponent::UpdateNode(node, dt, direction, time, previousTime, blend)) return true;
    EffectInstObj* instance = AsParticleNode(node)->m_Instance.Get();
    // Written as a negation so that a NaN time is rejected as well.
    if (!(time >= 0 && time <= 1) || !instance) return false;
    Point2D_f32 p = m_PositionTrack.Evaluate(time);
    f32 r = m_RotationTrack.Evaluate(time);
    f32 k = m_ScaleTrack.Evaluate(time);
    if (node->m_MatchedOld) {
        if (blend >= 1) {
            node->m_MatchedOld = nullptr;
        } else if (auto* old = VekCast<ParticleComponent>(node->m_MatchedOld.Get())) {
            // The outgoing component is read at its own animation's time: an old x of 10 and a new
            // x of 20 at blend 0.25 give 12.5.
            p = Lerp(old->m_PositionTrack.Evaluate(previousTime), p, blend);
            r = Lerp(old->m_RotationTrack.Evaluate(previousTime), r, blend);
            k = Lerp(old->m_ScaleTrack.Evaluate(previousTime), k, blend);
        }
    }
    instance->SetPosition(Point3D_f32(p.m_X, p.m_Y, 0));
    instance->m_Rotation = r;
    instance->m_Scale = Point2D_f32(k, k);
    // The node's reference keeps the instance through its own update.
    instance->Update(dt);
    return false;
}

void ParticleComponent::RenderNode(VekTime arg, u16, f32 time, f32, f32 blend, Node* node, Color colour) {
    EffectInstObj* instance = AsParticleNode(node)->m_Instance.Get();
    if (!(time >= 0 && time <= 1) || !instance) return;
    f32 a = ScaledAlpha(this, time, colour);
    if (auto* old = VekCast<ParticleComponent>(node->m_MatchedOld.Get())) {
        const f32 o = ScaledAlpha(old, time, colour);
        a = f32(u32(KeyTrackDetail::Lerp(o, a, blend)));
    }
    // Fade strength scales the alpha before it is cut to a byte: 200 at strength 0.5 becomes 100,
    // a power of about 0.39.
    instance->m_Power = f32(u32(a * node->Strength()) & 0xFFu) / 255.0f;
    instance->Render(arg);
}

}  // namespace Vek
