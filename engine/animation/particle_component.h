#pragma once
// A render component that plays a particle effect, one effect instance per
// node, with keyed position, rotation, scale and power.

#include "engine/animation/key_track.h"
#include "engine/animation/render_component.h"
#include "engine/particles/effect_inst_obj.h"
#include "engine/particles/particle_effect.h"

namespace Vek {

// A particle node: the effect instance it owns, or none.
struct ParticleNode : RenderNode {
    ~ParticleNode() override;
    RefPtr<EffectInstObj> m_Instance;
};

class ParticleComponent : public RenderComponent {
    VEK_DECLARE_CLASS(ParticleComponent)
    explicit ParticleComponent(const VekString& name = VekString("unnamed"));

    bool Serialize(ObjectSerializator* ser) override;

    // Particle keys stay in normalized time: nothing is rescaled.
    void Rescale(f32 newLength, f32 oldLength, RescaleSet& visited) override {}
    void RenderNode(VekTime arg, u16 direction, f32 time, f32 previousTime, f32 blend, Node* node,
                    Color colour) override;
    bool UpdateNode(Node* node, VekTime dt, u16 direction, f32 time, f32 previousTime, f32 blend) override;
    // A node of a name-matched take-over keeps the running instance when
    // it plays this component's effect.
    Node* CreateNode(u16 direction, const LayerMask& mask, Node* next, f32 fadeState, f32 fadeSpeed,
                     Node* old) override;
    void ResetKeys() override;
    void CopyKeys(f32 from, f32 to, f32 destination) override;

    ParticleEffect* GetEffect() const { return m_Effect.Get(); }
    // Rebuilds the owning object's instances.
    void SetEffect(ParticleEffect* effect);

    RefPtr<ParticleEffect> m_Effect;
    KeyTrack<Point2D_f32> m_PositionTrack{Point2D_f32(0, 0)};
    KeyTrack<f32> m_RotationTrack{0.0f};
    KeyTrack<f32> m_ScaleTrack{1.0f};
    // Scales the instance's power.
    KeyTrack<u8> m_AlphaTrack{u8(255)};
};

}  // namespace Vek
