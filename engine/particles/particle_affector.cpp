/*
 * Decides how many fixed ticks an affector runs in a step and runs them. Apply asks GetTickCount,
 * which measures the step's overlap with the effect time window and counts the tick boundaries
 * crossed, then calls the derived AffectParticles that often. No tick remainder is stored: the
 * phase is worked out anew from the instance's total time, so one affector can serve many
 * instances.
 */
#include "engine/particles/particle_affector.h"

#include "engine/core/object/property.h"
#include "engine/particles/effect_instance.h"
#include "engine/particles/particle.h"
#include "engine/particles/particle_effect.h"
#include "engine/particles/particle_io.h"

#include <cmath>

namespace Vek {

namespace {

void RegisterAffectorProps(CppClass* c) {
    using A = ParticleAffector;
    c->AddValueProperty(new MemberProp<bool>("Enable affector", MemberOffset(&A::m_Enabled)));
    c->AddValueProperty(new MemberProp<f32>("Update Frequency", MemberOffset(&A::m_UpdateFrequency)));
    c->AddValueProperty(new MemberProp<f32>("Part. Life Start", MemberOffset(&A::m_LifeStart)));
    c->AddValueProperty(new MemberProp<f32>("Part. Life End", MemberOffset(&A::m_LifeEnd)));
    c->AddValueProperty(new MemberProp<f32>("Effect Time Start", MemberOffset(&A::m_EffectTimeStart)));
    c->AddValueProperty(new MemberProp<f32>("Effect Time End", MemberOffset(&A::m_EffectTimeEnd)));
}

}  // namespace

VEK_IMPLEMENT_CLASS(ParticleAffector, "ParticleAffector",
                    ClassSpec<ParticleAffector>().Props(&RegisterAffectorProps).Base<Object>().Base<IDuplicatable>())

bool ParticleAffector::Serialize(ObjectSerializator* ser) {
    BlockIO io(ser);
    if (!io.Version(1, 1, 1)) return false;
    io.F32(m_UpdateFrequency).F32(m_LifeStart).F32(m_LifeEnd).Bool(m_Enabled).F32(m_EffectTimeStart)
        .F32(m_EffectTimeEnd);
    return io.Ok();
}

u64 ParticleAffector::GetTickCount(f32 dt, EffectInstanceBase* instance) const {
    const f64 f = m_UpdateFrequency;
    // The negated test also turns away a NaN frequency; a frequency of 0 or less means no ticks
    // and keeps the divisions below valid.
    if (!m_Enabled || !instance || !instance->GetEffect() || !(f > 0)) return 0;
    const ParticleEffect* effect = instance->GetEffect();
    // A copy, because TimeWindowOverlap shortens the step it is given by reference.
    f64 s = dt;
    const f64 o = TimeWindowOverlap<f64>(instance->GetEffectTime(), s, effect->m_EffectTime, effect->m_ResetTime,
                                         m_EffectTimeStart, m_EffectTimeEnd);
    if (!(o > 0)) return 0;
    const f64 tf = f64(instance->GetTotalTime()) * f;
    // Seconds since the last tick boundary. At 40 ticks per second and a total time of 1.01, tf is
    // 40.4 and phase 0.01; an overlap of 0.02 then gives 0.03 x 40 = 1.2, so one tick, the one due
    // at 1.025.
    const f64 phase = (tf - std::trunc(tf)) / f;
    const f64 n = std::trunc((phase + o) * f);
    if (!(n > 0)) return 0;
    // Compared as f64 before the cast, since converting a value too large for u64 is undefined.
    return n >= f64(kMaxTicksPerStep) ? kMaxTicksPerStep : u64(n);
}

void ParticleAffector::Apply(f32 dt, EmitterInstanceData* record, EffectInstanceBase* instance, f32 x, f32 y, f32 z,
                             f32 rotation, f32 emitterX, f32 emitterY) {
    // The count is taken once, before the first tick. Note that rotation moves to the end of the
    // argument list in the call.
    for (u64 n = GetTickCount(dt, instance); n > 0; --n)
        AffectParticles(record, instance, x, y, z, emitterX, emitterY, rotation);
}

void ParticleAffector::CopySettingsTo(ParticleAffector& other) const {
    // Only the base settings are copied; what a derived affector adds is left to it.
    other.m_UpdateFrequency = m_UpdateFrequency;
    other.m_LifeStart = m_LifeStart;
    other.m_LifeEnd = m_LifeEnd;
    other.m_EffectTimeStart = m_EffectTimeStart;
    other.m_EffectTimeEnd = m_EffectTimeEnd;
    other.m_Enabled = m_Enabled;
}

bool ParticleAffector::InLifeWindow(const Particle& p) const {
    // Multiplying instead of dividing by the life lets a particle with life 0 and age 0 pass
    // without a special case.
    return p.m_Age >= p.m_Life * m_LifeStart && p.m_Age <= p.m_Life * m_LifeEnd;
}

}  // namespace Vek
