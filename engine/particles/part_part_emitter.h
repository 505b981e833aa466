#pragma once
// Particles that emit particles: every live particle of another emitter of
// the same instance (within a part of its life) starts new ones, aimed
// relative to its drawn rotation.

#include "engine/particles/particle_emitter.h"

#include <numbers>

namespace Vek {

class PartPartEmitter : public ParticleEmitter {
    VEK_DECLARE_CLASS(PartPartEmitter)
    explicit PartPartEmitter(const VekString& name = VekString("unnamed")) : ParticleEmitter(name) {}

    s32 StepInstance(f32 dt, f32 x, f32 y, f32 z, f32 rotation, f32 alpha, bool render, void* data,
                     EffectInstanceBase* instance) override;
    bool Serialize(ObjectSerializator* ser) override;
    // Only the source particles place the new ones: no placement, movers or
    // "Position" enter.
    s32 Emit(f32 dt, EmitterInstanceData* record, EffectInstanceBase* instance, const EffectPlacement& placement);

    f32 GetAngleMinDegrees() const { return m_AngleMin * 57.29578f; }
    void SetAngleMinDegrees(const f32& degrees) { m_AngleMin = degrees * 0.017453292f; }
    f32 GetAngleMaxDegrees() const { return m_AngleMax * 57.29578f; }
    void SetAngleMaxDegrees(const f32& degrees) { m_AngleMax = degrees * 0.017453292f; }

    f32 m_SpeedMin = 0.0f, m_SpeedMax = 20.0f;
    f32 m_AngleMin = -std::numbers::pi_v<f32>, m_AngleMax = std::numbers::pi_v<f32>;
    // The source element's index in the effect; it must be a particle emitter.
    u32 m_EmitterId = 0;
    f32 m_LifeStart = 0.0f, m_LifeEnd = 1.0f;
    // x to the source's right, y ahead of it.
    Point2D_f32 m_Offset;
};

}  // namespace Vek
