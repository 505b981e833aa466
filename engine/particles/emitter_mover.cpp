/*
 * Computes the offsets that displace an element's working point, and saves and loads the settings
 * behind them. SumMoverOffsets asks each enabled mover of a group for its offset and adds the
 * answers. EmAutoMover first turns its time window into a weight, then computes a noise or
 * harmonic motion, rotates it on request and scales it by the weight. GetOffset stores nothing
 * between calls, so the result depends on the settings, the instance's clocks and the placement
 * alone.
 */
#include "engine/particles/emitter_mover.h"

#include "engine/core/object/property.h"
#include "engine/core/root/noise.h"
#include "engine/particles/effect_instance.h"
#include "engine/particles/particle_io.h"

#include <cmath>
#include <numbers>

namespace Vek {

namespace {

void RegisterMoverProps(CppClass* c) {
    c->AddValueProperty(new MemberProp<bool>("Enable mover", MemberOffset(&EmitterMover::m_Enabled)));
}

void RegisterAutoMoverProps(CppClass* c) {
    using M = EmAutoMover;
    c->AddValueProperty(new MemberProp<Point2D_f32>("Harmonic Radius", MemberOffset(&M::m_HarmonicRadius)));
    c->AddValueProperty(new MemberProp<Point2D_f32>("Harmonic Period", MemberOffset(&M::m_HarmonicPeriod)));
    c->AddValueProperty(new MemberProp<Point2D_f32>("Harmonic T. Offset", MemberOffset(&M::m_HarmonicTimeOffset)));
    c->AddValueProperty(new MemberProp<Point2D_f32>("Noise movement", MemberOffset(&M::m_NoiseMovement)));
    c->AddValueProperty(new MemberProp<f32>("Noise speed", MemberOffset(&M::m_NoiseSpeed)));
    c->AddValueProperty(new MemberProp<f32>("Start Time", MemberOffset(&M::m_StartTime)));
    c->AddValueProperty(new MemberProp<f32>("End Time", MemberOffset(&M::m_EndTime)));
    c->AddValueProperty(new MemberProp<f32>("Fade in time", MemberOffset(&M::m_FadeInTime)));
    c->AddValueProperty(new MemberProp<f32>("Fade out time", MemberOffset(&M::m_FadeOutTime)));
    c->AddValueProperty(new MemberProp<bool>("Start/End in effect time", MemberOffset(&M::m_WindowOnEffectTime)));
    c->AddValueProperty(new MemberProp<bool>("Move in rotated space", MemberOffset(&M::m_RotatedSpace)));
}

// The fade curve over f in [0, 2].
f32 Ease2(f32 f) { return f < 1.0f ? 0.5f * f * f : 1.0f - 0.5f * (2.0f - f) * (2.0f - f); }

}  // namespace

VEK_IMPLEMENT_CLASS(EmitterMover, "EmitterMover",
                    ClassSpec<EmitterMover>().Props(&RegisterMoverProps).Base<Object>().Base<IDuplicatable>())
VEK_IMPLEMENT_CLASS(EmAutoMover, "EmAutoMover",
                    ClassSpec<EmAutoMover>().ByName().Stored().Props(&RegisterAutoMoverProps).Base<EmitterMover>())

bool EmitterMover::Serialize(ObjectSerializator* ser) {
    BlockIO io(ser);
    if (!io.Version(1, 1, 1)) return false;
    return io.Bool(m_Enabled).Ok();
}

Point2D_f32 SumMoverOffsets(StdListDynGroup<EmitterMover>& movers, EffectElement* element,
                            EffectInstanceBase* instance, const EffectPlacement& placement) {
    Point2D_f32 sum;
    for (EmitterMover* m : movers.Members()) {
        if (!m->m_Enabled) continue;
        sum = sum + m->GetOffset(element, instance, placement);
    }
    return sum;
}

bool EmAutoMover::Serialize(ObjectSerializator* ser) {
    if (!EmitterMover::Serialize(ser)) return false;
    BlockIO io(ser);
    if (!io.Version(1, 1, 1)) return false;
    // The values are passed without names, so the order of these calls is the stored layout, and
    // changing it would make existing data load into the wrong fields.
    io.Point(m_HarmonicRadius).Point(m_HarmonicPeriod).Point(m_HarmonicTimeOffset).Point(m_NoiseMovement);
    io.F32(m_NoiseSpeed).F32(m_StartTime).F32(m_EndTime).F32(m_FadeInTime).F32(m_FadeOutTime);
    io.Bool(m_RotatedSpace).Bool(m_WindowOnEffectTime);
    return io.Ok();
}

Point2D_f32 EmAutoMover::GetOffset(EffectElement*, EffectInstanceBase* instance, const EffectPlacement& placement) {
    if (!instance) return {};
    const f32 t = m_WindowOnEffectTime ? instance->GetEffectTime() : instance->GetTotalTime();
    if (t < m_StartTime || (m_EndTime > 0 && t > m_EndTime)) return {};
    f32 w = 1.0f;
    // Ease2 runs over 0 to 2, hence the factor 2. With a start of 2 and a fade of 1, t = 2.25
    // gives Ease2(0.5) = 0.125 and t = 2.5 gives 0.5. A fade time of 0 never reaches the division,
    // because t is already at or past the start.
    if (t < m_StartTime + m_FadeInTime) w = Ease2(2.0f * (t - m_StartTime) / m_FadeInTime);
    // Multiplying lets a fade-out that overlaps the fade-in weaken it further instead of replacing
    // it.
    if (m_EndTime > m_StartTime && t > m_EndTime - m_FadeOutTime)
        w *= Ease2(2.0f * (1.0f - (t - (m_EndTime - m_FadeOutTime)) / m_FadeOutTime));

    // The motion runs on the total time whichever clock drives the window, so a restart of the
    // effect time does not make the phase jump.
    const f32 m = instance->GetTotalTime();
    Point2D_f32 o;
    if (!(m_NoiseMovement == Point2D_f32())) {
        const f32 h = m_NoiseSpeed * m;
        o.m_X = PerlinNoise3D(h, 0.5f * h, 0.1f * h) * m_NoiseMovement.m_X;
        o.m_Y = PerlinNoise3D(0.1f * h + 0.1f, 0.2f - 0.6f * h, 0.33f - h) * m_NoiseMovement.m_Y;
    }
    // These lines assign rather than add, so a nonzero radius on either axis replaces the noise
    // offset on both. With radius 10, period 4 and no time offset, the motion starts at (0, 10)
    // and reaches (10, 0) after 1.
    if (!(m_HarmonicRadius == Point2D_f32())) {
        // An axis with a period of 0 stays at rest instead of dividing by it.
        const f64 tau = 2.0 * std::numbers::pi;
        const Point2D_f32& T = m_HarmonicPeriod;
        o.m_X = T.m_X == 0 ? 0.0f
                           : f32(std::sin(tau * (f64(m_HarmonicTimeOffset.m_X) + m) / T.m_X) * m_HarmonicRadius.m_X);
        o.m_Y = T.m_Y == 0 ? 0.0f
                           : f32(std::cos(tau * (f64(m_HarmonicTimeOffset.m_Y) + m) / T.m_Y) * m_HarmonicRadius.m_Y);
    }
    // A quarter turn takes (10, 0) to (0, 10), so the motion follows the element's orientation.
    if (m_RotatedSpace) {
        const f32 c = std::cos(placement.m_Rotation), s = std::sin(placement.m_Rotation);
        o = Point2D_f32(o.m_X * c - o.m_Y * s, o.m_X * s + o.m_Y * c);
    }
    return Point2D_f32(o.m_X * w, o.m_Y * w);
}

}  // namespace Vek
