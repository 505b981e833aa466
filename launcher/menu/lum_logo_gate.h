#pragma once
// One emblem of the animated logo drawn as if a pen traced it: a sprite of
// the logo texture revealed stroke by stroke along a path of points (pairs
// of "NavPoints", each stroke a band whose width varies along it), with a
// dust effect at the pen tip and a tracer trail. Gates are stored in object
// files ("data\lumlogo_gate.vek", "data\lumlogo_gate_underscore.vek").
//
// Records: LumGPoint u8 version 1, f32 width, f32 x, f32 y; LumLogoGate u8
// version 1, f32 duration, then the points of both groups as children.

#include "engine/core/object/app_object.h"
#include "engine/core/root/point.h"
#include "engine/graphics/textures/texture.h"
#include "engine/particles/effect_instance.h"

#include <memory>

namespace Vek {
class ParticleEffect;
class File;
}  // namespace Vek

class LumGPoint : public Vek::AppObject {
    VEK_DECLARE_CLASS(LumGPoint)
    explicit LumGPoint(const VekString& name = VekString("unnamed"));
    bool Serialize(Vek::ObjectSerializator* ser) override;
    // A translucent square of the point's width (for editing).
    bool Render(VekTime dt) override;
    Vek::Point2D_f32 m_Pos;
    f32 m_Width = 20.0f;
};

class LumLogoGate : public Vek::AppObject {
    VEK_DECLARE_CLASS(LumLogoGate)
    enum : VekGroup { kNavPoints = 0, kParticlePath = 1 };
    explicit LumLogoGate(const VekString& name = VekString("unnamed"));
    ~LumLogoGate() override;

    void Setup(Vek::Texture* texture, s32 sprite, f32 scaleY, f32 x, f32 y, const VekString& dustEffect,
               const VekString& tracerEffect, f32 scaleX);
    void SetPosition(f32 scaleX, f32 scaleY, f32 x, f32 y);
    void Play();
    // The "Play" function property.
    s32 PlayFromProperty();
    bool IsFinished() const { return m_Elapsed >= m_Duration; }
    bool Update(VekTime dt) override;
    bool Render(VekTime dt) override;
    // Points added outside a load are appended; during a load, put in front.
    VekGroup InsertObject(Vek::Object* obj, VekGroup group = VEK_GROUP_DEFAULT, u32 flags = 0,
                          Vek::RefObj* param = nullptr) override;
    bool Serialize(Vek::ObjectSerializator* ser) override;
    void PostLoad() override;
    // An end event (id 1) makes the gate leave; other events are accepted.
    bool OnEvent(Vek::Event& event) override;
    // A gate from an object file whose root is a gate, with one reference
    // for the caller; null for a missing file or any other content.
    static LumLogoGate* Load(const VekString& path);

    Vek::StdVectorDynGroup<LumGPoint> m_NavPoints;
    Vek::StdVectorDynGroup<LumGPoint> m_ParticlePath;
    f32 m_Elapsed = 0;
    f32 m_Duration = 2.0f;
    f32 m_NavLength = 0;
    f32 m_SpriteLeft = 0, m_SpriteRight = 0, m_SpriteTop = 0, m_SpriteBottom = 0;
    Vek::RefPtr<Vek::Texture> m_Texture;
    s32 m_Sprite = 0;
    Vek::Point2D_f32 m_Pos;
    std::unique_ptr<Vek::EffectInstanceBase> m_Dust;
    Vek::ParticleEffect* m_DustEffect = nullptr;
    std::unique_ptr<Vek::EffectInstanceBase> m_Tracer;
    Vek::ParticleEffect* m_TracerEffect = nullptr;
    Vek::Point2D_f32 m_Head;
    f32 m_EffectPower = 1.0f;
    bool m_Loading = false;
    bool m_Playing = false;

private:
    void SetEffect(const VekString& name, std::unique_ptr<Vek::EffectInstanceBase>& instance,
                   Vek::ParticleEffect*& effect);
};
