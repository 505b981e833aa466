/*
 * Places particles on a ring sector and gives them a velocity along the same direction. Emit works
 * out the turned origin once, then its place lambda sets up each particle for a given angle,
 * either evenly stepped or random. The angle and distance setters report the old and new extent to
 * ScaleRateWithExtent before they store the value. Angles are kept in radians and shown in
 * degrees.
 */
#include "engine/particles/radial_emitter.h"

#include "engine/core/object/property.h"
#include "engine/particles/effect_instance.h"
#include "engine/particles/particle_io.h"
#include "engine/particles/rect_emitter.h"

#include <algorithm>
#include <cmath>

namespace Vek {

namespace {

void RegisterRadialProps(CppClass* c) {
    using E = RadialEmitter;
    c->AddValueProperty(new MemberProp<f32>("Speed Min", MemberOffset(&E::m_SpeedMin)));
    c->AddValueProperty(new MemberProp<f32>("Speed Max", MemberOffset(&E::m_SpeedMax)));
    // Distances and angles go through their setters because a change of extent may alter the emit
    // rate; the speeds are written directly.
    c->AddValueProperty(MakeGetSetProp<&E::GetDistMin, &E::SetDistMin>("Center. Dist. Min"));
    c->AddValueProperty(MakeGetSetProp<&E::GetDistMax, &E::SetDistMax>("Center. Dist. Max"));
    c->AddValueProperty(MakeGetSetProp<&E::GetAngleMinDegrees, &E::SetAngleMinDegrees>("Angle Min"));
    c->AddValueProperty(MakeGetSetProp<&E::GetAngleMaxDegrees, &E::SetAngleMaxDegrees>("Angle Max"));
    c->AddValueProperty(new MemberProp<bool>("Uniform Bursts", MemberOffset(&E::m_UniformBursts)));
    c->AddValueProperty(new MemberProp<Point2D_f32>("Advanced\\Emitter Scale", MemberOffset(&E::m_EmitterScale)));
    RegisterEmitterGroupProps(c);
}

// The ring's area, floored at 100.
f32 RingArea(f32 dmin, f32 dmax) { return std::max(100.0f, dmax * dmax - dmin * dmin); }

}  // namespace

VEK_IMPLEMENT_CLASS(RadialEmitter, "RadialEmitter",
                    ClassSpec<RadialEmitter>().ByName().Stored().Props(&RegisterRadialProps).Base<ParticleEmitter>())

RadialEmitter::RadialEmitter(const VekString& name) : ParticleEmitter(name) { m_EmitRate = 10; }

void RadialEmitter::SetAngleMinDegrees(const f32& degrees) {
    const f32 a = degrees * 0.017453292f;
    // This has to come before the assignment, since the old range is read from the members. The
    // other setters keep the same order.
    ScaleRateWithExtent(m_AngleMax - m_AngleMin, m_AngleMax - a);
    m_AngleMin = a;
}

void RadialEmitter::SetAngleMaxDegrees(const f32& degrees) {
    const f32 a = degrees * 0.017453292f;
    ScaleRateWithExtent(m_AngleMax - m_AngleMin, a - m_AngleMin);
    m_AngleMax = a;
}

void RadialEmitter::SetDistMin(const f32& d) {
    ScaleRateWithExtent(RingArea(m_DistMin, m_DistMax), RingArea(d, m_DistMax));
    m_DistMin = d;
}

void RadialEmitter::SetDistMax(const f32& d) {
    // With both distances 0 the old extent is the floor of 100; a new maximum of 20 gives 400.
    ScaleRateWithExtent(RingArea(m_DistMin, m_DistMax), RingArea(m_DistMin, d));
    m_DistMax = d;
}

bool RadialEmitter::Serialize(ObjectSerializator* ser) {
    BlockIO io(ser);
    u8 version = 0;
    if (!io.Version(3, 0, 3, &version)) return false;
    io.F32(m_SpeedMin).F32(m_SpeedMax).F32(m_AngleMin).F32(m_AngleMax).F32(m_DistMin).F32(m_DistMax);
    // A version 1 block holds neither of the next two fields, so both keep the value they had.
    if (version >= 2) io.Bool(m_UniformBursts);
    if (version >= 3) io.Point(m_EmitterScale);
    return io.Ok() && ParticleEmitter::Serialize(ser);
}

s32 RadialEmitter::StepInstance(f32 dt, f32 x, f32 y, f32 z, f32 rotation, f32 alpha, bool render, void* data,
                                EffectInstanceBase* instance) {
    return StepEmitting(this, dt, x, y, z, rotation, alpha, render, data, instance);
}

s32 RadialEmitter::Emit(f32 dt, EmitterInstanceData* record, EffectInstanceBase* instance,
                        const EffectPlacement& placement) {
    using namespace ParticleRandom;
    const s32 n = GetEmitCount(dt, record, instance);
    if (n <= 0) return 0;
    const Point2D_f32 moved = GetMoverOffset(instance, placement);
    const f32 r = placement.m_Rotation;
    const f32 cr = std::cos(r), sr = std::sin(r);
    // "Position" turns with the placement, while the mover's offset is added as it comes.
    const f32 cx = placement.m_X + moved.m_X + m_Position.m_X * cr - m_Position.m_Y * sr;
    const f32 cy = placement.m_Y + moved.m_Y + m_Position.m_X * sr + m_Position.m_Y * cr;
    const f32 te = instance->GetEffectTime();
    auto place = [&](Particle* p, f32 a) {
        const f32 d = Between(m_DistMin, m_DistMax);
        // Angle 0 points towards -y and a quarter turn towards +x. With a = 0, d = 10, speed 100
        // and scale 1, the particle starts at (cx, cy - 10) and moves at (0, -100).
        const f32 s = std::sin(a), c = std::cos(a);
        p->m_X = cx + s * d * m_EmitterScale.m_X;
        p->m_Y = cy - c * d * m_EmitterScale.m_Y;
        const f32 speed = Between(m_SpeedMin, m_SpeedMax);
        p->m_VX = s * speed * m_EmitterScale.m_X;
        p->m_VY = -c * speed * m_EmitterScale.m_Y;
        p->m_Angle += r;
        AddParticle(record, p);
    };
    if (m_UniformBursts && m_BurstParticles != 0) {
        f32 a = m_AngleMin + r;
        // Dividing by n, not n - 1, leaves the maximum angle free, so on a full circle the first
        // and last particle don't coincide. Four particles from -45 to 45 degrees sit at -45,
        // -22.5, 0 and 22.5, plus the placement's rotation.
        const f32 step = (m_AngleMax - m_AngleMin) / f32(n);
        for (s32 i = 0; i < n; ++i, a += step) place(NewParticle(te, u32(i)), a);
        return n;
    }
    for (s32 i = 0; i < n; ++i) {
        const f32 a = Between(m_AngleMin, m_AngleMax) + r;
        place(NewParticle(te, u32(i)), a);
    }
    return n;
}

}  // namespace Vek
