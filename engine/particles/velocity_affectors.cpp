/*
 * Four affectors that steer particles by changing their velocity alone. Each walks the record's
 * linked list, skips particles outside the life window and edits m_VX and m_VY in place. No
 * strength is scaled by a time step, so the effect adds up per call. AffForce gives one push to
 * the whole list, AffPerlinNoise one that depends on position, AffTurns bends the path, and
 * AffSpeedControl changes the speed along it.
 */
#include "engine/particles/velocity_affectors.h"

#include "engine/core/object/property.h"
#include "engine/core/root/noise.h"
#include "engine/particles/effect_instance.h"
#include "engine/particles/particle.h"
#include "engine/particles/particle_io.h"

#include <cmath>

namespace Vek {

namespace {

void RegisterForceProps(CppClass* c) {
    using A = AffForce;
    c->AddValueProperty(new MemberProp<Point2D_f32>("Force Vector", MemberOffset(&A::m_Force)));
    c->AddValueProperty(new MemberProp<Point2D_f32>("Noise Size", MemberOffset(&A::m_NoiseSize)));
    c->AddValueProperty(new MemberProp<f32>("Noise Speed", MemberOffset(&A::m_NoiseSpeed)));
}

void RegisterPerlinProps(CppClass* c) {
    using A = AffPerlinNoise;
    c->AddValueProperty(new MemberProp<Point2D_f32>("Force", MemberOffset(&A::m_Force)));
    c->AddValueProperty(new MemberProp<f32>("Scale", MemberOffset(&A::m_Scale)));
    c->AddValueProperty(new MemberProp<f32>("Anim. Speed", MemberOffset(&A::m_AnimSpeed)));
    c->AddValueProperty(new MemberProp<u32>("Percentage", MemberOffset(&A::m_Percentage)));
}

void RegisterTurnsProps(CppClass* c) {
    using A = AffTurns;
    c->AddValueProperty(new MemberProp<f32>("Angular Force", MemberOffset(&A::m_AngularForce)));
    c->AddValueProperty(MakeGetSetProp<&A::GetTurnChancePercent, &A::SetTurnChancePercent>("Random Turn Chance"));
    c->AddValueProperty(
        MakeGetSetProp<&A::GetTurnAngleDegrees, &A::SetTurnAngleDegrees>("Random Turn Min,Max Angle"));
    c->AddValueProperty(new MemberProp<f32>("Sinus Turns Size", MemberOffset(&A::m_SinusTurnsSize)));
    c->AddValueProperty(new MemberProp<f32>("Sinus Turns Frequency", MemberOffset(&A::m_SinusTurnsFrequency)));
}

void RegisterSpeedProps(CppClass* c) {
    using A = AffSpeedControl;
    c->AddValueProperty(new MemberProp<f32>("Max Speed", MemberOffset(&A::m_MaxSpeed)));
    c->AddValueProperty(new MemberProp<f32>("Min Speed", MemberOffset(&A::m_MinSpeed)));
    c->AddValueProperty(new MemberProp<f32>("Speed Multiply", MemberOffset(&A::m_SpeedMultiply)));
    c->AddValueProperty(new MemberProp<f32>("Speed Add", MemberOffset(&A::m_SpeedAdd)));
}

// Turns the particle's velocity by a.
void TurnVelocity(Particle& p, f32 a) {
    Point2D_f32 v(p.m_VX, p.m_VY);
    v.Rotate(a);
    p.m_VX = v.m_X;
    p.m_VY = v.m_Y;
}

}  // namespace

VEK_IMPLEMENT_CLASS(AffForce, "AffForce",
                    ClassSpec<AffForce>().ByName().Stored().Props(&RegisterForceProps).Base<ParticleAffector>())
VEK_IMPLEMENT_CLASS(AffPerlinNoise, "AffPerlinNoise",
                    ClassSpec<AffPerlinNoise>().ByName().Stored().Props(&RegisterPerlinProps).Base<ParticleAffector>())
VEK_IMPLEMENT_CLASS(AffTurns, "AffTurns",
                    ClassSpec<AffTurns>().ByName().Stored().Props(&RegisterTurnsProps).Base<ParticleAffector>())
VEK_IMPLEMENT_CLASS(AffSpeedControl, "AffSpeedControl",
                    ClassSpec<AffSpeedControl>().ByName().Stored().Props(&RegisterSpeedProps).Base<ParticleAffector>())

bool AffForce::Serialize(ObjectSerializator* ser) {
    // The base block comes first here, as in AffTurns and AffSpeedControl; AffPerlinNoise stores
    // its own block first. Changing either order breaks the reading of stored data.
    if (!ParticleAffector::Serialize(ser)) return false;
    BlockIO io(ser);
    if (!io.Version(1, 1, 1)) return false;
    return io.Point(m_Force).Point(m_NoiseSize).F32(m_NoiseSpeed).Ok();
}

void AffForce::AffectParticles(EmitterInstanceData* record, EffectInstanceBase* instance, f32, f32, f32, f32, f32,
                               f32) {
    Point2D_f32 f = m_Force;
    // A zero noise size skips both noise lookups and leaves the plain force.
    if (!(m_NoiseSize == Point2D_f32())) {
        const f32 t = m_NoiseSpeed * instance->GetTotalTime();
        // The two components follow different paths through the noise, so they don't rise and fall
        // together. Both depend on time alone, hence one value serves all particles of this call.
        f.m_X += PerlinNoise3D(t, 0.5f - 0.33f * t, 1.33f) * m_NoiseSize.m_X;
        f.m_Y += PerlinNoise3D(0.5f - 0.1f * t, 0.66f, t) * m_NoiseSize.m_Y;
    }
    for (Particle* p = record->m_First; p; p = p->m_Next) {
        if (!InLifeWindow(*p)) continue;
        // Without noise, a force of (0, 5) has added 15 to m_VY after three calls.
        p->m_VX += f.m_X;
        p->m_VY += f.m_Y;
    }
}

bool AffPerlinNoise::Serialize(ObjectSerializator* ser) {
    BlockIO io(ser);
    if (!io.Version(1, 1, 1)) return false;
    io.Point(m_Force).F32(m_Scale).F32(m_AnimSpeed).U32(m_Percentage);
    return io.Ok() && ParticleAffector::Serialize(ser);
}

Object* AffPerlinNoise::Duplicate(const VekString& name) {
    auto* copy = new AffPerlinNoise(name);
    // The base settings are copied here and the own fields one by one below. A new field needs a
    // line here as well as in Serialize, or copies fall back to its default.
    CopySettingsTo(*copy);
    copy->m_Force = m_Force;
    copy->m_Scale = m_Scale;
    copy->m_AnimSpeed = m_AnimSpeed;
    copy->m_Percentage = m_Percentage;
    return copy;
}

void AffPerlinNoise::AffectParticles(EmitterInstanceData* record, EffectInstanceBase* instance, f32, f32, f32, f32,
                                     f32, f32) {
    const f32 w = instance->GetTotalTime() * m_AnimSpeed;
    for (Particle* p = record->m_First; p; p = p->m_Next) {
        if (!InLifeWindow(*p)) continue;
        // The draw is made anew for each particle in each call, so the affected set keeps
        // changing.
        if (ParticleRandom::Word() % 100 > m_Percentage) continue;
        const f32 sx = p->m_X * m_Scale, sy = p->m_Y * m_Scale;
        p->m_VX += m_Force.m_X * PerlinNoise3D(sx, sy, w);
        // The shifted position and the reversed time make the y push differ from the x push at the
        // same spot.
        p->m_VY += m_Force.m_Y * PerlinNoise3D(sx + 1, sy - 1, 10.23f - w);
    }
}

Point2D_f32 AffTurns::GetTurnAngleDegrees() const {
    return {m_RandomTurnAngle.m_X * 180.0f / 3.1415927f, m_RandomTurnAngle.m_Y * 180.0f / 3.1415927f};
}

void AffTurns::SetTurnAngleDegrees(const Point2D_f32& degrees) {
    // Stored in radians, as TurnVelocity needs them: 90 degrees becomes about 1.5708. m_X is the
    // lower end and m_Y the upper one.
    m_RandomTurnAngle = {degrees.m_X / 180.0f * 3.1415927f, degrees.m_Y / 180.0f * 3.1415927f};
}

bool AffTurns::Serialize(ObjectSerializator* ser) {
    if (!ParticleAffector::Serialize(ser)) return false;
    BlockIO io(ser);
    if (!io.Version(1, 1, 1)) return false;
    io.F32(m_AngularForce).F32(m_RandomTurnChance).Point(m_RandomTurnAngle).F32(m_SinusTurnsSize)
        .F32(m_SinusTurnsFrequency);
    return io.Ok();
}

void AffTurns::AffectParticles(EmitterInstanceData* record, EffectInstanceBase*, f32, f32, f32, f32, f32, f32) {
    for (Particle* p = record->m_First; p; p = p->m_Next) {
        if (!InLifeWindow(*p)) continue;
        // The squares are summed in f64, so a large velocity doesn't overflow f32 on the way. A
        // particle at rest has no direction to turn and would cause a division by zero.
        const f32 d = f32(std::sqrt(f64(p->m_VX) * p->m_VX + f64(p->m_VY) * p->m_VY));
        if (d == 0) continue;
        // Both components are saved first, because the line for m_VY needs m_VX as it was before
        // the push.
        const f32 vx = p->m_VX, vy = p->m_VY;
        // The push is at right angles to the motion and has the length of m_AngularForce. With
        // velocity (3, 4) and force 10 it adds (-8, 6), giving (-5, 10), so the particle also
        // gains speed.
        p->m_VX += m_AngularForce * (-vy / d);
        p->m_VY += m_AngularForce * (vx / d);
        // The chance is a fraction held against a draw from 0 to 1. At 0 the first test fails and
        // no random number is used up.
        if (m_RandomTurnChance > 0 && m_RandomTurnChance > ParticleRandom::Unit())
            TurnVelocity(*p, ParticleRandom::Between(m_RandomTurnAngle.m_X, m_RandomTurnAngle.m_Y));
        // The turn swings with the particle's age: at age 0 the cosine is 1 and the turn is the
        // full size, later it shrinks, changes sign and comes back. A size of 0 or less turns it
        // off.
        if (m_SinusTurnsSize > 0)
            TurnVelocity(*p, m_SinusTurnsSize * f32(std::cos(f64(m_SinusTurnsFrequency) * p->m_Age)));
    }
}

bool AffSpeedControl::Serialize(ObjectSerializator* ser) {
    if (!ParticleAffector::Serialize(ser)) return false;
    BlockIO io(ser);
    if (!io.Version(1, 1, 1)) return false;
    return io.F32(m_MaxSpeed).F32(m_MinSpeed).F32(m_SpeedMultiply).F32(m_SpeedAdd).Ok();
}

void AffSpeedControl::AffectParticles(EmitterInstanceData* record, EffectInstanceBase*, f32, f32, f32, f32, f32,
                                      f32) {
    for (Particle* p = record->m_First; p; p = p->m_Next) {
        if (!InLifeWindow(*p)) continue;
        // The factor acts once per call, so 0.9 leaves about 73 percent of the speed after three
        // calls.
        p->m_VX *= m_SpeedMultiply;
        p->m_VY *= m_SpeedMultiply;
        const f32 s = std::sqrt(p->m_VX * p->m_VX + p->m_VY * p->m_VY);
        // Adding speed and both limits need a direction, so a particle at rest stays at rest even
        // with a minimum speed set.
        if (s == 0) continue;
        if (m_SpeedAdd != 0) {
            p->m_VX += p->m_VX / s * m_SpeedAdd;
            p->m_VY += p->m_VY / s * m_SpeedAdd;
        }
        // A limit of 0 or less is off. With no speed added, a speed of 200 and a maximum of 50,
        // both components are multiplied by 0.25, which keeps the direction.
        if (m_MaxSpeed > 0 && s > m_MaxSpeed) {
            p->m_VX *= m_MaxSpeed / s;
            p->m_VY *= m_MaxSpeed / s;
        }
        if (m_MinSpeed > 0 && m_MinSpeed > s) {
            p->m_VX *= m_MinSpeed / s;
            p->m_VY *= m_MinSpeed / s;
        }
    }
}

}  // namespace Vek
