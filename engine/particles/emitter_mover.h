#pragma once
// Movers shift the point an element works from while the effect runs: the
// element adds up the offsets of its enabled movers.

#include "engine/core/object/class.h"
#include "engine/core/root/point.h"

namespace Vek {

class EffectElement;
class EffectInstanceBase;
class ObjectSerializator;

// Where and how an element is placed in a step.
struct EffectPlacement {
    f32 m_X = 0, m_Y = 0, m_Z = 0;
    f32 m_Rotation = 0;
};

class EmitterMover : public Object, public IDuplicatable {
    VEK_DECLARE_CLASS(EmitterMover)
    explicit EmitterMover(const VekString& name = VekString("unnamed")) : Object(name) {}

    virtual Point2D_f32 GetOffset(EffectElement* element, EffectInstanceBase* instance,
                                  const EffectPlacement& placement) = 0;
    // Version 1 and the enable flag; the object layer's block is not written.
    bool Serialize(ObjectSerializator* ser) override;

    bool m_Enabled = true;
};

// The sum of the offsets of the enabled movers of a group, in group order.
Point2D_f32 SumMoverOffsets(StdListDynGroup<EmitterMover>& movers, EffectElement* element,
                            EffectInstanceBase* instance, const EffectPlacement& placement);

// Harmonic (circular or elliptic) and noise motion inside a time window with
// fades.
class EmAutoMover : public EmitterMover {
    VEK_DECLARE_CLASS(EmAutoMover)
    explicit EmAutoMover(const VekString& name = VekString("unnamed")) : EmitterMover(name) {}

    Point2D_f32 GetOffset(EffectElement* element, EffectInstanceBase* instance,
                          const EffectPlacement& placement) override;
    bool Serialize(ObjectSerializator* ser) override;

    Point2D_f32 m_HarmonicRadius;
    Point2D_f32 m_HarmonicPeriod{1.0f, 1.0f};
    Point2D_f32 m_HarmonicTimeOffset;
    Point2D_f32 m_NoiseMovement;
    f32 m_NoiseSpeed = 1.0f;
    f32 m_StartTime = 0.0f;
    // 0 or less: no end.
    f32 m_EndTime = -1.0f;
    f32 m_FadeInTime = 0.0f;
    f32 m_FadeOutTime = 0.0f;
    // The window on the effect time (within the current loop) instead of the
    // instance's total time.
    bool m_WindowOnEffectTime = false;
    bool m_RotatedSpace = false;
};

}  // namespace Vek
