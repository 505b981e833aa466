#pragma once
// The abstract element that owns particles: per instance it keeps a list of
// particle records, ages, moves and recolours them, lets its affectors act
// on them, emits new ones at a rate or in bursts and draws them as quads.
// Where a particle starts and how fast it flies is the concrete emitter's.

#include "engine/core/root/point.h"
#include "engine/graphics/textures/texture.h"
#include "engine/particles/effect_element.h"
#include "engine/particles/emitter_mover.h"
#include "engine/particles/particle.h"
#include "engine/particles/particle_affector.h"

namespace Vek {

class BlockIO;

class ParticleEmitter : public GroupedEffectElement {
    VEK_DECLARE_CLASS(ParticleEmitter)
    static constexpr VekGroup kAffectorsGroup = 0;
    static constexpr VekGroup kMoversGroup = 1;
    // Quads written before they are handed to the batch.
    static constexpr u32 kStagingQuads = 225;
    // A step never starts more particles than this (damaged rates).
    static constexpr s32 kMaxEmitPerStep = 100000;
    // Curves hold at least two keys and no more than the u8 key index reaches.
    static constexpr u32 kMinCurveKeys = 2;
    static constexpr u32 kMaxCurveKeys = 255;

    explicit ParticleEmitter(const VekString& name = VekString("unnamed"));
    ~ParticleEmitter() override;

    void* CreateInstanceData() override;
    void DestroyInstanceData(void* data) override;
    void TranslateInstanceData(f32 dx, f32 dy, void* data, EffectInstanceBase* instance) override;
    s32 GetFillArea(void* data, EffectInstanceBase* instance) override;
    void ResetInstanceData(bool clear, void* data, EffectInstanceBase* instance) override;
    bool Serialize(ObjectSerializator* ser) override;

    // Ages, moves and recolours the record's particles, frees the dead ones
    // and runs the affectors; answers the particles kept.
    s32 UpdateParticles(f32 dt, EmitterInstanceData* record, EffectInstanceBase* instance, f32 x, f32 y, f32 z,
                        f32 rotation);
    // Particles to start in this step, at rateFactor times Emit Rate.
    s32 GetEmitCount(f32 dt, EmitterInstanceData* record, EffectInstanceBase* instance, f32 rateFactor = 1.0f);
    // A particle initialised except position, velocity and link; te is the
    // effect time at emission, index its place within the emission batch.
    Particle* NewParticle(f32 te, u32 index);
    void AddParticle(EmitterInstanceData* record, Particle* p);
    // Draws the first count particles.
    void RenderParticles(EmitterInstanceData* record, s32 count, f32 z, f32 alpha);
    // The sum of the offsets of the enabled movers.
    Point2D_f32 GetMoverOffset(EffectInstanceBase* instance, const EffectPlacement& placement);

    Texture* GetTexture() const { return m_Texture.Get(); }
    void SetTexture(Texture* texture) { m_Texture = texture; }
    Point2D_f32 GetEmitWindow() const { return {m_EmitStart, m_EmitEnd}; }
    void SetEmitWindow(const Point2D_f32& w) {
        m_EmitStart = w.m_X;
        m_EmitEnd = w.m_Y;
    }
    Point2D_f32 GetLifeRange() const { return {m_LifeMin, m_LifeMax}; }
    void SetLifeRange(const Point2D_f32& r) {
        m_LifeMin = r.m_X;
        m_LifeMax = r.m_Y;
    }
    Point2D_u32 GetSpriteRange() const { return {m_SpriteMin, m_SpriteMax}; }
    void SetSpriteRange(const Point2D_u32& r) {
        m_SpriteMin = r.m_X;
        m_SpriteMax = r.m_Y;
    }
    // Shown multiplied by 1000.
    Point2D_f32 GetSpeedStretchShown() const { return {m_SpeedStretch.m_X * 1000.0f, m_SpeedStretch.m_Y * 1000.0f}; }
    void SetSpeedStretchShown(const Point2D_f32& s) { m_SpeedStretch = {s.m_X * 0.001f, s.m_Y * 0.001f}; }

    StdListDynGroup<ParticleAffector> m_Affectors;
    StdListDynGroup<EmitterMover> m_Movers;

    Point2D_f32 m_Position;
    f32 m_EmitStart = 0.0f, m_EmitEnd = 1.0f;
    RefPtr<Texture> m_Texture;
    u32 m_SpriteMin = 1, m_SpriteMax = 1;
    f32 m_SpriteFrameTime = 0.1f;
    // Saved and edited; not read by the emitter.
    f32 m_ZOffset = 0.0f;
    f32 m_LifeMin = 1.0f, m_LifeMax = 1.0f;
    Point2D_f32 m_PartStretch{1.0f, 1.0f};
    Point2D_f32 m_SpeedStretch;
    Point2D_f32 m_Gravity;
    // Particles per second, or seconds between bursts.
    f32 m_EmitRate = 25.0f;
    // 0: continuous emission.
    u32 m_BurstParticles = 0;
    f32 m_EmitRateNoise = 0.0f;
    f32 m_EmitNoiseSpeed = 0.0f;
    f32 m_EmitFadeIn = 0.0f;
    f32 m_DetailInfluence = 1.0f;
    u8 m_BlendMode = 1;
    u8 m_RotationMode = 0;
    u8 m_AddOrder = 0;
    u8 m_SpriteMode = 0;
    u8 m_ColorMode = 0;
    Curve m_SizeCurve;
    Curve m_SpinCurve;
    Curve m_AlphaCurve;
    ColorCurve m_ColorCurve;
    bool m_EnableRender = true;
    bool m_LinkRateToSize = false;

protected:
    // The rate link of the shaped emitters: with "Link Em. Rate to Size" and
    // no bursts, Emit Rate is scaled by newExtent / oldExtent; it is left
    // alone when the old extent is zero.
    void ScaleRateWithExtent(f32 oldExtent, f32 newExtent);
    // The factor as such (1 where the link does not apply).
    f32 ExtentFactor(f32 oldExtent, f32 newExtent) const;

    // The step of a concrete emitter whose emit step is
    // self->Emit(dt, record, instance, placement).
    template <class Self>
    s32 StepEmitting(Self* self, f32 dt, f32 x, f32 y, f32 z, f32 rotation, f32 alpha, bool render, void* data,
                     EffectInstanceBase* instance) {
        return RunStep(dt, x, y, z, rotation, alpha, render, data, instance,
                       [self](f32 step, EmitterInstanceData* record, EffectInstanceBase* inst,
                              const EffectPlacement& at) { return self->Emit(step, record, inst, at); });
    }
    // The step of every concrete emitter: particles first, then emission by
    // emit(dt, record, instance, placement), then drawing when asked.
    template <class EmitFn>
    s32 RunStep(f32 dt, f32 x, f32 y, f32 z, f32 rotation, f32 alpha, bool render, void* data,
                EffectInstanceBase* instance, EmitFn emit) {
        auto* record = static_cast<EmitterInstanceData*>(data);
        if (!record) return 0;
        if (dt > 0) {
            s32 n = UpdateParticles(dt, record, instance, x, y, z, rotation);
            n += emit(dt, record, instance, EffectPlacement{x, y, z, rotation});
            if (render) RenderParticles(record, n, z, alpha);
            return n;
        }
        if (!render) return 0;
        const s32 n = s32(record->Count());
        RenderParticles(record, n, z, alpha);
        return n;
    }
private:
    bool SerializeCurve(BlockIO& io, Curve& curve, const char* what);
};

}  // namespace Vek
