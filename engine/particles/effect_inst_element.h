#pragma once
// An element that plays another particle effect as part of its own: one
// inner instance per outer instance, stepped and drawn inside a window of
// the outer time line, offset, turned, sped up or slowed down, faded in and
// out and optionally moved by movers.

#include "engine/particles/effect_element.h"
#include "engine/particles/emitter_mover.h"

namespace Vek {

class ParticleEffect;

class EffectInstElement : public GroupedEffectElement {
    VEK_DECLARE_CLASS(EffectInstElement)
    explicit EffectInstElement(const VekString& name = VekString("unnamed"));
    ~EffectInstElement() override;

    // Steps only in drawing steps of the outer instance.
    s32 StepInstance(f32 dt, f32 x, f32 y, f32 z, f32 rotation, f32 alpha, bool render, void* data,
                     EffectInstanceBase* instance) override;
    // A new inner instance playing the element's current effect.
    void* CreateInstanceData() override;
    void CopyInstanceData(void* source, void* target) override;
    void DestroyInstanceData(void* data) override;
    s32 GetFillArea(void* data, EffectInstanceBase* instance) override { return 0; }
    bool Serialize(ObjectSerializator* ser) override;

    ParticleEffect* GetEffect() const { return m_Effect; }
    void SetEffect(ParticleEffect* effect);
    Point2D_f32 GetWindow() const { return {m_EffectStart, m_EffectEnd}; }
    void SetWindow(const Point2D_f32& w) {
        m_EffectStart = w.m_X;
        m_EffectEnd = w.m_Y;
    }
    Point2D_f32 GetFades() const { return {m_FadeIn, m_FadeOut}; }
    void SetFades(const Point2D_f32& f) {
        m_FadeIn = f.m_X;
        m_FadeOut = f.m_Y;
    }
    // Shown in degrees.
    f32 GetAngleDegrees() const { return m_Angle * 57.29578f; }
    void SetAngleDegrees(const f32& degrees) { m_Angle = degrees * 0.017453292f; }

    StdListDynGroup<EmitterMover> m_Movers;
    f32 m_EffectStart = 0.0f, m_EffectEnd = 1.0f;
    f32 m_FadeIn = 0.0f, m_FadeOut = 0.0f;
    // Kept and saved, not used.
    f32 m_Reserved[2] = {1.0f, 1.0f};
    Point3D_f32 m_Position;
    f32 m_Speed = 1.0f;
    f32 m_Angle = 0.0f;
    f32 m_Power = 1.0f;
    ParticleEffect* m_Effect = nullptr;
    bool m_EnableRender = true;
    bool m_LocalSpace = false;
};

}  // namespace Vek
