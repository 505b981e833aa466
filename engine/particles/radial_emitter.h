#pragma once
// Emits on a ring sector about the emit origin and sends particles outward
// along their angle; the emitter scale makes the ring an ellipse.

#include "engine/particles/particle_emitter.h"

#include <numbers>

namespace Vek {

class RadialEmitter : public ParticleEmitter {
    VEK_DECLARE_CLASS(RadialEmitter)
    explicit RadialEmitter(const VekString& name = VekString("unnamed"));

    s32 StepInstance(f32 dt, f32 x, f32 y, f32 z, f32 rotation, f32 alpha, bool render, void* data,
                     EffectInstanceBase* instance) override;
    // Own fields first, then the emitter's block.
    bool Serialize(ObjectSerializator* ser) override;
    s32 Emit(f32 dt, EmitterInstanceData* record, EffectInstanceBase* instance, const EffectPlacement& placement);

    // The setters below scale Emit Rate with the rate link.
    f32 GetAngleMinDegrees() const { return m_AngleMin * 57.29578f; }
    void SetAngleMinDegrees(const f32& degrees);
    f32 GetAngleMaxDegrees() const { return m_AngleMax * 57.29578f; }
    void SetAngleMaxDegrees(const f32& degrees);
    f32 GetDistMin() const { return m_DistMin; }
    void SetDistMin(const f32& d);
    f32 GetDistMax() const { return m_DistMax; }
    void SetDistMax(const f32& d);

    f32 m_SpeedMin = 100.0f, m_SpeedMax = 100.0f;
    f32 m_DistMin = 0.0f, m_DistMax = 0.0f;
    f32 m_AngleMin = -std::numbers::pi_v<f32> / 4, m_AngleMax = std::numbers::pi_v<f32> / 4;
    Point2D_f32 m_EmitterScale{1.0f, 1.0f};
    // Bursts spread their particles evenly over the angle range.
    bool m_UniformBursts = true;
};

}  // namespace Vek
