/*
 * Implements affectors that steer particles by a point and bounce them off a floor strip. Both
 * walk the record's list from m_First, skip particles outside their life window and change the
 * rest in place, without unlinking any. The reference point or floor is worked out once per call
 * from the placement, the emitter position and the rotation. When serialized, each class lets its
 * base go first and then handles its own version byte and fields, so the order of calls is the
 * stream layout.
 */
#include "engine/particles/point_affectors.h"

#include "engine/core/object/property.h"
#include "engine/particles/particle.h"
#include "engine/particles/particle_io.h"

#include <cmath>

namespace Vek {

namespace {

void RegisterPointProps(CppClass* c) {
    c->AddValueProperty(new MemberProp<Point2D_f32>("Offset", MemberOffset(&AffPointBase::m_Offset)));
    c->AddValueProperty(new MemberProp<u8>("Offset Mode", MemberOffset(&AffPointBase::m_OffsetMode)));
}

void RegisterGravityProps(CppClass* c) {
    using A = AffPointGravity;
    c->AddValueProperty(new MemberProp<u8>("Mode", MemberOffset(&A::m_Mode)));
    c->AddValueProperty(new MemberProp<Point2D_f32>("Strength", MemberOffset(&A::m_Strength)));
    c->AddValueProperty(new MemberProp<f32>("Accelerate", MemberOffset(&A::m_Accelerate)));
}

void RegisterFloorProps(CppClass* c) {
    using A = AffFloorBounce;
    c->AddValueProperty(new MemberProp<Point2D_f32>("Floor Offset", MemberOffset(&A::m_FloorOffset)));
    c->AddValueProperty(new MemberProp<Point2D_f32>("Floor Range", MemberOffset(&A::m_FloorRange)));
    c->AddValueProperty(new MemberProp<Point2D_f32>("Y Bounce Multiplier (Min,Max)", MemberOffset(&A::m_YBounce)));
    c->AddValueProperty(new MemberProp<Point2D_f32>("X Bounce Offset (Min,Max)", MemberOffset(&A::m_XBounce)));
    c->AddValueProperty(new MemberProp<u8>("Floor Positioning", MemberOffset(&A::m_Positioning)));
    c->AddValueProperty(new MemberProp<f32>("Fall Detect", MemberOffset(&A::m_FallDetect)));
}

Point2D_f32 Rotated(Point2D_f32 p, f32 r) { return p.Rotate(r); }

}  // namespace

VEK_IMPLEMENT_CLASS(AffPointBase, "AffPointBase",
                    ClassSpec<AffPointBase>().Props(&RegisterPointProps).Base<ParticleAffector>())
VEK_IMPLEMENT_CLASS(AffPointGravity, "AffPointGravity",
                    ClassSpec<AffPointGravity>().ByName().Stored().Props(&RegisterGravityProps).Base<AffPointBase>())
VEK_IMPLEMENT_CLASS(AffFloorBounce, "AffFloorBounce",
                    ClassSpec<AffFloorBounce>().ByName().Stored().Props(&RegisterFloorProps).Base<ParticleAffector>())

bool AffPointBase::Serialize(ObjectSerializator* ser) {
    if (!ParticleAffector::Serialize(ser)) return false;
    BlockIO io(ser);
    if (!io.Version(1, 1, 1)) return false;
    return io.Point(m_Offset).U8(m_OffsetMode).Ok();
}

// With r = 0, P = (100, 50), E = (10, 0) and an offset of (5, 0), mode 0 gives (115, 50), modes 1
// and 2 give (105, 50), and any other value gives the offset itself, (5, 0). Modes 1 and 2 differ
// only once r turns the offset.
Point2D_f32 AffPointBase::GetPoint(f32 r, const Point2D_f32& P, const Point2D_f32& E) const {
    switch (m_OffsetMode) {
        case 0: return P + Rotated(m_Offset + E, r);
        case 1: return P + Rotated(m_Offset, r);
        case 2: return P + m_Offset;
        default: return m_Offset;
    }
}

bool AffPointGravity::Serialize(ObjectSerializator* ser) {
    if (!AffPointBase::Serialize(ser)) return false;
    BlockIO io(ser);
    if (!io.Version(1, 1, 1)) return false;
    return io.Point(m_Strength).F32(m_Accelerate).U8(m_Mode).Ok();
}

void AffPointGravity::AffectParticles(EmitterInstanceData* record, EffectInstanceBase*, f32 x, f32 y, f32,
                                      f32 emitterX, f32 emitterY, f32 rotation) {
    const Point2D_f32 g = GetPoint(rotation, {x, y}, {emitterX, emitterY});
    for (Particle* p = record->m_First; p; p = p->m_Next) {
        if (!InLifeWindow(*p)) continue;
        if (m_Mode == kAlongLine) {
            Point2D_f32 d(g.m_X - p->m_X, g.m_Y - p->m_Y);
            const f32 l = f32(std::sqrt(f64(d.m_X) * d.m_X + f64(d.m_Y) * d.m_Y));
            // A particle exactly on the point keeps d = (0, 0), which avoids dividing by zero; it
            // gets no pull, only the Accelerate factor.
            if (l != 0) d = Point2D_f32(d.m_X / l, d.m_Y / l);
            // Strength X acts along the line to the point and Strength Y at right angles to it:
            // for d = (1, 0) and a strength of (2, 3) the velocity changes by (2, -3).
            p->m_VX += m_Strength.m_X * d.m_X + m_Strength.m_Y * d.m_Y;
            p->m_VY += m_Strength.m_X * d.m_Y - m_Strength.m_Y * d.m_X;
        } else {
            // Here each axis is pulled by a fixed amount whatever the distance, and an axis
            // already level with the point is left alone.
            if (p->m_X > g.m_X) p->m_VX -= m_Strength.m_X;
            else if (g.m_X > p->m_X) p->m_VX += m_Strength.m_X;
            if (p->m_Y > g.m_Y) p->m_VY -= m_Strength.m_Y;
            else if (g.m_Y > p->m_Y) p->m_VY += m_Strength.m_Y;
        }
        p->m_VX *= m_Accelerate;
        p->m_VY *= m_Accelerate;
    }
}

bool AffFloorBounce::Serialize(ObjectSerializator* ser) {
    if (!ParticleAffector::Serialize(ser)) return false;
    BlockIO io(ser);
    u8 version = 0;
    if (!io.Version(3, 1, 3, &version)) return false;
    io.Point(m_FloorOffset).Point(m_FloorRange).Point(m_YBounce);
    // Older blocks hold only the X of the bounce offset, and version 1 has no Fall Detect; the
    // gaps get fixed values. Saving keeps version at 3, so it writes every field.
    if (version >= 3) {
        io.Point(m_XBounce);
    } else {
        io.F32(m_XBounce.m_X);
        if (io.Loading()) m_XBounce.m_Y = 5.0f;
    }
    io.U8(m_Positioning);
    if (version >= 2)
        io.F32(m_FallDetect);
    else if (io.Loading())
        m_FallDetect = 0;
    return io.Ok();
}

void AffFloorBounce::AffectParticles(EmitterInstanceData* record, EffectInstanceBase*, f32 x, f32 y, f32,
                                     f32 emitterX, f32 emitterY, f32 rotation) {
    Point2D_f32 o = m_FloorOffset;
    if (m_Positioning == 0) o = o + Point2D_f32(x, y);
    else if (m_Positioning == 1) o = o + Point2D_f32(x, y) + Rotated({emitterX, emitterY}, rotation);
    const bool detect = m_FallDetect > 0;
    // Fall Detect as a time factor for the velocity: 2 at an update frequency of 50 gives 0.04.
    const f32 k = detect ? m_FallDetect / m_UpdateFrequency : 0.0f;
    for (Particle* p = record->m_First; p; p = p->m_Next) {
        // Y grows downwards, so only falling particles can hit the floor. The negated comparison
        // also skips a NaN velocity.
        if (!InLifeWindow(*p) || !(p->m_VY >= 0.00001f)) continue;
        if (p->m_X < o.m_X || p->m_X > o.m_X + m_FloorRange.m_X) continue;
        // Spreads the floor in depth: with o.m_Y = 250 and a range Y of 20, a particle whose
        // fraction is 0.5 lands at 260.
        const f32 h = o.m_Y + p->m_RandomFraction * m_FloorRange.m_Y;
        if (p->m_Y < h) continue;
        // Accepts only particles that crossed the floor recently. With h = 250, k = 0.04 and a
        // fall speed of 100, one at 252 was at 248 and bounces; one at 260 was at 256, already
        // below, and falls on.
        if (detect && !(h >= p->m_Y - p->m_VY * k)) continue;
        p->m_Y = h;
        p->m_VY = -p->m_VY;
        const f32 m = ParticleRandom::Between(m_YBounce.m_X, m_YBounce.m_Y);
        p->m_VX *= m;
        p->m_VY *= m;
        // Added after the scaling, so the sideways offset is not damped by the bounce multiplier.
        p->m_VX += ParticleRandom::Between(m_XBounce.m_X, m_XBounce.m_Y);
    }
}

}  // namespace Vek
