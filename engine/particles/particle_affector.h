#pragma once
// The base of the affectors: children of an emitter that change its
// particles after they moved, in fixed ticks at an update frequency, within
// a window of the effect's time line and of each particle's life.

#include "engine/core/object/class.h"

namespace Vek {

class EffectInstanceBase;
class ObjectSerializator;
struct EmitterInstanceData;
struct Particle;

class ParticleAffector : public Object, public IDuplicatable {
    VEK_DECLARE_CLASS(ParticleAffector)
    // Ticks of one step are capped: a step never walks the particles more
    // often than this.
    static constexpr u64 kMaxTicksPerStep = 1000;

    explicit ParticleAffector(const VekString& name = VekString("unnamed")) : Object(name) {}

    // One tick over every particle of the record inside the life window.
    virtual void AffectParticles(EmitterInstanceData* record, EffectInstanceBase* instance, f32 x, f32 y, f32 z,
                                 f32 emitterX, f32 emitterY, f32 rotation) = 0;
    bool Serialize(ObjectSerializator* ser) override;

    // The ticks of a step of dt for the instance.
    u64 GetTickCount(f32 dt, EffectInstanceBase* instance) const;
    // Runs the step's ticks.
    void Apply(f32 dt, EmitterInstanceData* record, EffectInstanceBase* instance, f32 x, f32 y, f32 z, f32 rotation,
               f32 emitterX, f32 emitterY);
    // Whether the particle's age lies in [life x life start, life x life end].
    bool InLifeWindow(const Particle& p) const;
    // Gives another affector this one's frequency, windows and enable flag.
    void CopySettingsTo(ParticleAffector& other) const;

    f32 m_UpdateFrequency = 40.0f;
    f32 m_LifeStart = 0.0f;
    f32 m_LifeEnd = 1.0f;
    f32 m_EffectTimeStart = 0.0f;
    f32 m_EffectTimeEnd = 1000.0f;
    bool m_Enabled = true;
};

}  // namespace Vek
