#pragma once
// Affectors that act on the velocity alone: a constant or noisy push, a push
// from a noise field over the particle's position, steering, and speed
// limits. Each change is made once per tick.

#include "engine/core/root/point.h"
#include "engine/particles/particle_affector.h"

#include <numbers>

namespace Vek {

class AffForce : public ParticleAffector {
    VEK_DECLARE_CLASS(AffForce)
    explicit AffForce(const VekString& name = VekString("unnamed")) : ParticleAffector(name) {}
    void AffectParticles(EmitterInstanceData* record, EffectInstanceBase* instance, f32 x, f32 y, f32 z,
                         f32 emitterX, f32 emitterY, f32 rotation) override;
    bool Serialize(ObjectSerializator* ser) override;

    Point2D_f32 m_Force;
    Point2D_f32 m_NoiseSize;
    f32 m_NoiseSpeed = 1.0f;
};

class AffPerlinNoise : public ParticleAffector {
    VEK_DECLARE_CLASS(AffPerlinNoise)
    explicit AffPerlinNoise(const VekString& name = VekString("unnamed")) : ParticleAffector(name) {}
    void AffectParticles(EmitterInstanceData* record, EffectInstanceBase* instance, f32 x, f32 y, f32 z,
                         f32 emitterX, f32 emitterY, f32 rotation) override;
    // Its own fields first, then the affector's block.
    bool Serialize(ObjectSerializator* ser) override;
    // A new affector of the name with every setting copied.
    Object* Duplicate(const VekString& name) override;

    Point2D_f32 m_Force{10.0f, 10.0f};
    f32 m_Scale = 0.001f;
    f32 m_AnimSpeed = 0.0f;
    // Acts on a particle in a tick with the chance (p + 1) / 100.
    u32 m_Percentage = 50;
};

class AffTurns : public ParticleAffector {
    VEK_DECLARE_CLASS(AffTurns)
    explicit AffTurns(const VekString& name = VekString("unnamed")) : ParticleAffector(name) {}
    void AffectParticles(EmitterInstanceData* record, EffectInstanceBase* instance, f32 x, f32 y, f32 z,
                         f32 emitterX, f32 emitterY, f32 rotation) override;
    bool Serialize(ObjectSerializator* ser) override;

    // Shown in percent.
    f32 GetTurnChancePercent() const { return m_RandomTurnChance * 100.0f; }
    void SetTurnChancePercent(const f32& percent) { m_RandomTurnChance = percent * 0.01f; }
    // Shown in degrees.
    Point2D_f32 GetTurnAngleDegrees() const;
    void SetTurnAngleDegrees(const Point2D_f32& degrees);

    f32 m_AngularForce = 10.0f;
    f32 m_RandomTurnChance = 0.0f;
    Point2D_f32 m_RandomTurnAngle{-std::numbers::pi_v<f32>, std::numbers::pi_v<f32>};
    f32 m_SinusTurnsSize = 10.0f;
    f32 m_SinusTurnsFrequency = 1.0f;
};

class AffSpeedControl : public ParticleAffector {
    VEK_DECLARE_CLASS(AffSpeedControl)
    explicit AffSpeedControl(const VekString& name = VekString("unnamed")) : ParticleAffector(name) {}
    void AffectParticles(EmitterInstanceData* record, EffectInstanceBase* instance, f32 x, f32 y, f32 z,
                         f32 emitterX, f32 emitterY, f32 rotation) override;
    bool Serialize(ObjectSerializator* ser) override;

    // 0 or less: no limit.
    f32 m_MaxSpeed = -1.0f;
    f32 m_MinSpeed = -1.0f;
    f32 m_SpeedMultiply = 1.0f;
    f32 m_SpeedAdd = 0.0f;
};

}  // namespace Vek
