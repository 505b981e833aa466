/*
 * Scatters particles over a rectangle and gives each a fixed velocity plus a random spread. Emit
 * has a plain path for an unturned placement and a second one that turns offset and velocity by
 * the same angle. Serialize writes or reads the rectangle's block through SerializeRect, then the
 * base emitter's. RegisterEmitterGroupProps also serves the other emitters here.
 */
#include "engine/particles/rect_emitter.h"

#include "engine/core/object/property.h"
#include "engine/particles/effect_instance.h"
#include "engine/particles/particle_io.h"

#include <cmath>

namespace Vek {

namespace {

void RegisterRectProps(CppClass* c) {
    using E = RectEmitter;
    c->AddValueProperty(new MemberProp<Point2D_f32>("Speed", MemberOffset(&E::m_Speed)));
    c->AddValueProperty(new MemberProp<Point2D_f32>("Speed Variation", MemberOffset(&E::m_SpeedVariation)));
    // Goes through the setter, so an edit of the size also reaches the emit rate.
    c->AddValueProperty(MakeGetSetProp<&E::GetRectSize, &E::SetRectSize>("Rect Size"));
    RegisterEmitterGroupProps(c);
}

}  // namespace

void RegisterEmitterGroupProps(CppClass* c) {
    c->AddGroupProperty(new GroupProperty("Affectors", 0, 0, ParticleAffector::StaticGetClass()));
    c->AddGroupProperty(new GroupProperty("Movers", 0, 1, EmitterMover::StaticGetClass()));
}

VEK_IMPLEMENT_CLASS(RectEmitter, "RectEmitter",
                    ClassSpec<RectEmitter>().ByName().Stored().Props(&RegisterRectProps).Base<ParticleEmitter>())

void RectEmitter::SetRectSize(const Point2D_f32& size) {
    // Absolute values let a negative size count like a positive one. The half-extents are
    // multiplied as they are: 100 by 100 gives 10000, and 50 by 100 gives 5000. The old size must
    // still be in m_RectSize here.
    ScaleRateWithExtent(std::fabs(m_RectSize.m_X) * std::fabs(m_RectSize.m_Y), std::fabs(size.m_X) * std::fabs(size.m_Y));
    m_RectSize = size;
}

bool RectEmitter::SerializeRect(ObjectSerializator* ser) {
    BlockIO io(ser);
    if (!io.Version(1, 1, 1)) return false;
    return io.Point(m_Speed).Point(m_SpeedVariation).Point(m_RectSize).Ok();
}

bool RectEmitter::Serialize(ObjectSerializator* ser) {
    // The order of the two blocks is the stored layout; a failure in the first leaves the second
    // untouched.
    return SerializeRect(ser) && ParticleEmitter::Serialize(ser);
}

s32 RectEmitter::StepInstance(f32 dt, f32 x, f32 y, f32 z, f32 rotation, f32 alpha, bool render, void* data,
                              EffectInstanceBase* instance) {
    return StepEmitting(this, dt, x, y, z, rotation, alpha, render, data, instance);
}

s32 RectEmitter::Emit(f32 dt, EmitterInstanceData* record, EffectInstanceBase* instance,
                      const EffectPlacement& placement) {
    using namespace ParticleRandom;
    const s32 n = GetEmitCount(dt, record, instance);
    if (n <= 0) return 0;
    const Point2D_f32 moved = GetMoverOffset(instance, placement);
    const f32 px = placement.m_X + moved.m_X, py = placement.m_Y + moved.m_Y;
    const f32 te = instance->GetEffectTime();
    const f32 r = placement.m_Rotation;
    // Without rotation the sine and cosine work falls away, and NewParticle's angle stays as it
    // is.
    if (r == 0) {
        for (s32 i = 0; i < n; ++i) {
            Particle* p = NewParticle(te, u32(i));
            p->m_X = px + m_Position.m_X + Signed() * m_RectSize.m_X;
            p->m_Y = py + m_Position.m_Y + Signed() * m_RectSize.m_Y;
            p->m_VX = m_Speed.m_X + Signed() * m_SpeedVariation.m_X;
            p->m_VY = m_Speed.m_Y + Signed() * m_SpeedVariation.m_Y;
            AddParticle(record, p);
        }
        return n;
    }
    const f32 s = std::sin(r), c = std::cos(r);
    for (s32 i = 0; i < n; ++i) {
        Particle* p = NewParticle(te, u32(i));
        // The y draw comes before the x draw here, and again for the velocity, the reverse of the
        // path above. Swapping them changes which random number each component gets.
        const f32 ly = m_Position.m_Y + Signed() * m_RectSize.m_Y;
        const f32 lx = m_Position.m_X + Signed() * m_RectSize.m_X;
        p->m_X = px + lx * c - ly * s;
        p->m_Y = py + lx * s + ly * c;
        const f32 vy = m_Speed.m_Y + Signed() * m_SpeedVariation.m_Y;
        const f32 vx = m_Speed.m_X + Signed() * m_SpeedVariation.m_X;
        // The velocity turns with the rectangle: at a quarter turn a speed of (0, -15) becomes
        // (15, 0).
        p->m_VX = vx * c - vy * s;
        p->m_VY = vx * s + vy * c;
        p->m_Angle += r;
        AddParticle(record, p);
    }
    return n;
}

}  // namespace Vek
