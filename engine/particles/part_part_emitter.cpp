/*
 * Starts new particles at the live particles of another emitter in the same effect instance. Emit
 * finds that emitter's record through the instance, asks GetEmitCount once how many particles each
 * source gets, then walks the source list, building with NewParticle and linking with AddParticle
 * into its own record. The source record is only read. Angles are held in radians, while the
 * property accessors work in degrees.
 */
#include "engine/particles/part_part_emitter.h"

#include "engine/core/object/property.h"
#include "engine/particles/effect_instance.h"
#include "engine/particles/particle_io.h"
#include "engine/particles/rect_emitter.h"

#include <cmath>

namespace Vek {

namespace {

void RegisterPartPartProps(CppClass* c) {
    using E = PartPartEmitter;
    c->AddValueProperty(new MemberProp<u32>("Emitter ID", MemberOffset(&E::m_EmitterId)));
    c->AddValueProperty(new MemberProp<f32>("Speed Min", MemberOffset(&E::m_SpeedMin)));
    c->AddValueProperty(new MemberProp<f32>("Speed Max", MemberOffset(&E::m_SpeedMax)));
    c->AddValueProperty(MakeGetSetProp<&E::GetAngleMinDegrees, &E::SetAngleMinDegrees>("Angle Min"));
    c->AddValueProperty(MakeGetSetProp<&E::GetAngleMaxDegrees, &E::SetAngleMaxDegrees>("Angle Max"));
    c->AddValueProperty(new MemberProp<f32>("Part. Life Start", MemberOffset(&E::m_LifeStart)));
    c->AddValueProperty(new MemberProp<f32>("Part. Life End", MemberOffset(&E::m_LifeEnd)));
    c->AddValueProperty(new MemberProp<Point2D_f32>("Offset", MemberOffset(&E::m_Offset)));
    RegisterEmitterGroupProps(c);
}

}  // namespace

VEK_IMPLEMENT_CLASS(PartPartEmitter, "PartPartEmitter",
                    ClassSpec<PartPartEmitter>().ByName().Stored().Props(&RegisterPartPartProps).Base<ParticleEmitter>())

bool PartPartEmitter::Serialize(ObjectSerializator* ser) {
    BlockIO io(ser);
    if (!io.Version(1, 1, 1)) return false;
    io.F32(m_SpeedMin).F32(m_SpeedMax).F32(m_AngleMin).F32(m_AngleMax).F32(m_LifeStart).F32(m_LifeEnd);
    io.U32(m_EmitterId).Point(m_Offset);
    // The base block follows this class's own block, so stored data depends on that order as well
    // as on the field order above. A failure in the own block skips the base.
    return io.Ok() && ParticleEmitter::Serialize(ser);
}

s32 PartPartEmitter::StepInstance(f32 dt, f32 x, f32 y, f32 z, f32 rotation, f32 alpha, bool render, void* data,
                                  EffectInstanceBase* instance) {
    return StepEmitting(this, dt, x, y, z, rotation, alpha, render, data, instance);
}

s32 PartPartEmitter::Emit(f32 dt, EmitterInstanceData* record, EffectInstanceBase* instance, const EffectPlacement&) {
    using namespace ParticleRandom;
    // Another kind of element, or an index beyond the effect, has no particles to read.
    EmitterInstanceData* source = instance ? instance->GetEmitterRecord(m_EmitterId) : nullptr;
    // Filling the list being walked would let the loop chase its own new particles. Two empty
    // lists also compare equal, both being null, and end here before GetEmitCount touches the
    // accumulator.
    if (!source || source == record || source->m_First == record->m_First) return 0;
    // The count holds for each source particle: 3 with 10 matching sources makes 30. It is asked
    // once because GetEmitCount advances the record's accumulator.
    const s32 n = GetEmitCount(dt, record, instance);
    if (n <= 0) return 0;
    const f32 te = instance->GetEffectTime();
    s32 made = 0;
    // Both loops test the cap, so it bounds the whole step; once it is reached, sources further
    // down the list get nothing.
    for (const Particle* q = source->m_First; q && made < kMaxEmitPerStep; q = q->m_Next) {
        const f32 f = q->m_Age / q->m_Life;
        if (f < m_LifeStart || f > m_LifeEnd) continue;
        const f32 a = q->m_Angle + q->m_Spin;
        const f32 sa = std::sin(a), ca = std::cos(a);
        for (s32 i = 0; i < n && made < kMaxEmitPerStep; ++i, ++made) {
            const f32 b = a + Between(m_AngleMin, m_AngleMax);
            Particle* p = NewParticle(te, u32(i));
            p->m_X = q->m_X;
            p->m_Y = q->m_Y;
            const f32 s = Between(m_SpeedMin, m_SpeedMax);
            // Heading 0 points to negative y and a quarter turn to positive x: b = 0 with s = 20
            // gives the velocity (0, -20).
            p->m_VX = std::sin(b) * s;
            p->m_VY = -std::cos(b) * s;
            // Turns the offset with the source: at a = 0 an offset of (3, 5) moves the new
            // particle by (3, -5).
            p->m_X += m_Offset.m_Y * sa + m_Offset.m_X * ca;
            p->m_Y += -m_Offset.m_Y * ca + m_Offset.m_X * sa;
            // Added, not assigned, to keep the random angle that NewParticle gives in rotation
            // mode 2. In modes 3 and up AddParticle replaces it with the heading of the velocity,
            // which must be set by then.
            p->m_Angle += a;
            AddParticle(record, p);
        }
    }
    return made;
}

}  // namespace Vek
