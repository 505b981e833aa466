#pragma once
// Emits over a rectangle (half-extents Rect Size about the emit position
// plus "Position", turned with the placement) with a velocity spread about
// a fixed vector.

#include "engine/particles/particle_emitter.h"

namespace Vek {

class RectEmitter : public ParticleEmitter {
    VEK_DECLARE_CLASS(RectEmitter)
    explicit RectEmitter(const VekString& name = VekString("unnamed")) : ParticleEmitter(name) {}

    s32 StepInstance(f32 dt, f32 x, f32 y, f32 z, f32 rotation, f32 alpha, bool render, void* data,
                     EffectInstanceBase* instance) override;
    // Own fields first, then the emitter's block.
    bool Serialize(ObjectSerializator* ser) override;

    // With the rate link on and no bursts, the emit rate follows the area.
    Point2D_f32 GetRectSize() const { return m_RectSize; }
    void SetRectSize(const Point2D_f32& size);

    s32 Emit(f32 dt, EmitterInstanceData* record, EffectInstanceBase* instance, const EffectPlacement& placement);

    Point2D_f32 m_Speed{0.0f, -15.0f};
    Point2D_f32 m_SpeedVariation;
    Point2D_f32 m_RectSize{100.0f, 100.0f};

protected:
    bool SerializeRect(ObjectSerializator* ser);
};

// The emitter group properties every concrete emitter shows.
void RegisterEmitterGroupProps(CppClass* c);

}  // namespace Vek
