#pragma once
// Sprites attached to an effect: one per particle of an emitter of the same
// effect, or one per playing instance at the instance's position.

#include "engine/core/root/color.h"
#include "engine/graphics/textures/texture.h"
#include "engine/particles/effect_element.h"
#include "engine/particles/emitter_mover.h"

namespace Vek {

// Colour modes shared by both: 0 Color A to Color B by progress, 1 by the
// effect's progress (particles) or A alone while endless (effect sprites),
// 2 by the parity of the random word, 3 by the random fraction, 4 by noise,
// 5 the particle's own colour (particles); others white.

class ParAttachedSprite : public EffectElement {
    VEK_DECLARE_CLASS(ParAttachedSprite)
    explicit ParAttachedSprite(const VekString& name = VekString("unnamed")) : EffectElement(name) {}
    ~ParAttachedSprite() override = default;

    // Draws only; never changes particles and holds none of its own.
    s32 StepInstance(f32 dt, f32 x, f32 y, f32 z, f32 rotation, f32 alpha, bool render, void* data,
                     EffectInstanceBase* instance) override;
    void* CreateInstanceData() override { return nullptr; }
    void DestroyInstanceData(void*) override {}
    s32 GetFillArea(void*, EffectInstanceBase*) override { return 0; }
    bool Serialize(ObjectSerializator* ser) override;

    Texture* GetTexture() const { return m_Texture.Get(); }
    void SetTexture(Texture* texture) { m_Texture = texture; }
    u32 GetEmitterId() const { return m_EmitterId; }
    void SetEmitterId(const u32& id) { m_EmitterId = u8(id); }

    bool m_EnableRender = true;
    // The decorated emitter's index in the effect, kept in 8 bits.
    u8 m_EmitterId = 0;
    RefPtr<Texture> m_Texture;
    Point2D_u32 m_SpriteRange{1, 1};
    Point2D_f32 m_EffectWindow{0.0f, 1.0f};
    Point2D_f32 m_EffectFade;
    Point2D_f32 m_LifeWindow{0.0f, 1.0f};
    Point2D_f32 m_PartFade{1.0f, 1.0f};
    u8 m_BlendMode = 2;
    Color m_ColorA{0xFFFFFFFFu};
    Color m_ColorB{0xFFFFFFFFu};
    u8 m_ColorMode = 0;
    f32 m_ColorNoiseSpeed = 1.0f;
    Point2D_f32 m_Size{1.0f, 1.0f};
    f32 m_PartSizeContrib = 0.0f;
    f32 m_EndSizeMulti = 1.0f;
    f32 m_SizeVariation = 0.0f;
    Point2D_f32 m_RotationOffset;
    Point2D_f32 m_RotationSpeed;
    f32 m_PartRotContrib = 0.0f;
};

// What an effect sprite keeps per instance.
struct AttachedSpriteRecord {
    f32 m_KillProgress = 0;
    f32 m_Elapsed = 0;
    u32 m_RandomWord = 0;
    f32 m_RandomFraction = 0;
};

class EffectAttachedSprite : public GroupedEffectElement {
    VEK_DECLARE_CLASS(EffectAttachedSprite)
    explicit EffectAttachedSprite(const VekString& name = VekString("unnamed"));
    ~EffectAttachedSprite() override;

    // Draws only and answers no particles; its clocks run in drawing steps.
    s32 StepInstance(f32 dt, f32 x, f32 y, f32 z, f32 rotation, f32 alpha, bool render, void* data,
                     EffectInstanceBase* instance) override;
    void* CreateInstanceData() override;
    void DestroyInstanceData(void* data) override;
    s32 GetFillArea(void* data, EffectInstanceBase* instance) override;
    void ResetInstanceData(bool clear, void* data, EffectInstanceBase* instance) override;
    bool Serialize(ObjectSerializator* ser) override;

    Texture* GetTexture() const { return m_Texture.Get(); }
    void SetTexture(Texture* texture) { m_Texture = texture; }
    u32 GetEmitterId() const { return m_EmitterId; }
    void SetEmitterId(const u32& id) { m_EmitterId = u8(id); }

    // The span progress (0 at the start trim, not capped at 1).
    f32 SpanProgress(const AttachedSpriteRecord& r, EffectInstanceBase* instance) const;
    Color PickColor(const AttachedSpriteRecord& r, EffectInstanceBase* instance, f32 u) const;
    // Sprite min when the range holds one sprite, else min + frame mod range size.
    u32 PickSprite(u32 frame) const;

    StdListDynGroup<EmitterMover> m_Movers;
    bool m_EnableRender = true;
    // Kept and saved, not used.
    u8 m_EmitterId = 0;
    RefPtr<Texture> m_Texture;
    Point2D_u32 m_SpriteRange{1, 1};
    f32 m_AnimationFps = 0.0f;
    f32 m_InstStartTrim = 0.0f;
    f32 m_InstFadeIn = 0.0f;
    f32 m_InstEndTrim = 0.0f;
    f32 m_InstFadeOut = 0.0f;
    f32 m_KillFadeOut = 0.0f;
    f32 m_EffectStartTrim = 0.0f;
    f32 m_EffectFadeStart = 0.0f;
    f32 m_EffectEndTrim = 0.0f;
    f32 m_EffectFadeEnd = 0.0f;
    f32 m_AlphaNoiseSpeed = 1.0f;
    f32 m_AlphaNoiseScale = 0.0f;
    u8 m_BlendMode = 2;
    Color m_ColorA{0xFFFFFFFFu};
    Color m_ColorB{0xFFFFFFFFu};
    u8 m_ColorMode = 0;
    f32 m_ColorNoiseSpeed = 1.0f;
    Point2D_f32 m_Size{1.0f, 1.0f};
    f32 m_ScaleNoiseSpeed = 1.0f;
    f32 m_ScaleNoiseScale = 0.0f;
    Point2D_f32 m_PositionOffset;
    Point2D_f32 m_RotationOffset;
    Point2D_f32 m_RotationSpeed;
};

}  // namespace Vek
