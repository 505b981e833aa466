#pragma once
// Affectors that act relative to a place: a point placed by an offset mode
// that pulls or swirls particles, and a floor segment they bounce off.

#include "engine/core/root/point.h"
#include "engine/particles/particle_affector.h"

namespace Vek {

class AffPointBase : public ParticleAffector {
    VEK_DECLARE_CLASS(AffPointBase)
    // 0 step position + rotated (Offset + emitter "Position"); 1 step
    // position + rotated Offset; 2 step position + Offset; 3 and above the
    // Offset in world coordinates.
    static constexpr u8 kOffsetWorld = 3;

    explicit AffPointBase(const VekString& name = VekString("unnamed")) : ParticleAffector(name) {}
    bool Serialize(ObjectSerializator* ser) override;
    // The point of this tick for rotation r, step position P and emitter offset E.
    Point2D_f32 GetPoint(f32 r, const Point2D_f32& P, const Point2D_f32& E) const;

    Point2D_f32 m_Offset;
    u8 m_OffsetMode = 0;
};

class AffPointGravity : public AffPointBase {
    VEK_DECLARE_CLASS(AffPointGravity)
    static constexpr u8 kAlongLine = 1;

    explicit AffPointGravity(const VekString& name = VekString("unnamed")) : AffPointBase(name) {}
    void AffectParticles(EmitterInstanceData* record, EffectInstanceBase* instance, f32 x, f32 y, f32 z,
                         f32 emitterX, f32 emitterY, f32 rotation) override;
    bool Serialize(ObjectSerializator* ser) override;

    // 1: pull along the line to the point (x) with a sideways swirl (y);
    // other values: a pull per axis.
    u8 m_Mode = 0;
    Point2D_f32 m_Strength{10.0f, 10.0f};
    f32 m_Accelerate = 0.99f;
};

class AffFloorBounce : public ParticleAffector {
    VEK_DECLARE_CLASS(AffFloorBounce)
    explicit AffFloorBounce(const VekString& name = VekString("unnamed")) : ParticleAffector(name) {}
    void AffectParticles(EmitterInstanceData* record, EffectInstanceBase* instance, f32 x, f32 y, f32 z,
                         f32 emitterX, f32 emitterY, f32 rotation) override;
    bool Serialize(ObjectSerializator* ser) override;

    // Left end of the segment.
    Point2D_f32 m_FloorOffset{0.0f, -200.0f};
    // x: length to the right; y: spread of the floor height below the offset.
    Point2D_f32 m_FloorRange{200.0f, 20.0f};
    Point2D_f32 m_YBounce{0.7f, 0.9f};
    Point2D_f32 m_XBounce{-5.0f, 5.0f};
    // 0 from the step position, 1 plus the rotated emitter "Position", 2 and above absolute.
    u8 m_Positioning = 0;
    // Ticks back within which a crossing still bounces; 0 or less: any.
    f32 m_FallDetect = 2.0f;
};

}  // namespace Vek
