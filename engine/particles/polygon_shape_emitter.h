#pragma once
// Emits inside a polygon or along its outline: its own polygon from the
// effect file, or the polygon the effect instance offers when it is a
// polygon provider and the emitter expects one.

#include "engine/particles/particle_emitter.h"
#include "engine/particles/poly_provider.h"

namespace Vek {

class PolygonShapeEmitter : public ParticleEmitter {
    VEK_DECLARE_CLASS(PolygonShapeEmitter)
    explicit PolygonShapeEmitter(const VekString& name = VekString("unnamed")) : ParticleEmitter(name) {}

    s32 StepInstance(f32 dt, f32 x, f32 y, f32 z, f32 rotation, f32 alpha, bool render, void* data,
                     EffectInstanceBase* instance) override;
    // Own fields and the corners first, then the emitter's block.
    bool Serialize(ObjectSerializator* ser) override;
    s32 Emit(f32 dt, EmitterInstanceData* record, EffectInstanceBase* instance, const EffectPlacement& placement);

    // Sets the own polygon and recomputes the derived fields.
    void SetPolygon(const std::vector<Point2D_f32>& corners);
    void UpdateDerived();

    // Crossings of the ray towards +x with the edges of the truncated corners;
    // fewer than 3 corners hold every point.
    static bool IsPointInPolygon(f32 x, f32 y, const std::vector<Point2D_f32>& corners);
    // The point at u (0..1) of the outline's length, walking from corner 0;
    // false (sample unchanged) when the walk ends without a hit.
    static bool SampleOutline(const std::vector<Point2D_f32>& corners, f32 length, f32 u, Point2D_f32& sample);

    std::vector<Point2D_f32> m_Polygon;
    f32 m_OutlineLength = 0.0f;
    Point2D_f32 m_BoundsMin, m_BoundsMax;
    Point2D_f32 m_Speed;
    Point2D_f32 m_SpeedVariation;
    u32 m_EmitType = IPolyProvider::kInside;
    bool m_ExpectProvider = false;
};

}  // namespace Vek
