#pragma once
// Particle effects placed in a scene like any other application object:
// positioned, turned, scaled, faded, played at a speed of their own, told to
// die after a time, and able to leave the scene when they are done. The
// advanced form also swings, wanders with noise, spins and waits.

#include "engine/particles/effect_instance.h"
#include "engine/core/object/app_object.h"

namespace Vek {

class EffectInstObj : public AppObject, public EffectInstanceBase, public IPositionable, public IDuplicatable {
    VEK_DECLARE_CLASS(EffectInstObj)
    explicit EffectInstObj(const VekString& name = VekString("unnamed"), f32 x = 100, f32 y = 100, f32 z = 0);
    ~EffectInstObj() override;

    bool Update(VekTime dt) override;
    bool Render(VekTime frame) override;
    // The object layer's block only: the playing state is not saved.
    bool Serialize(ObjectSerializator* ser) override { return AppObject::Serialize(ser); }

    // time > 0 starts a countdown whose last fadeTime seconds fade the power
    // out; time <= 0 stops emission at once. With removeWhenDone the object
    // leaves its parents once its last particle died.
    void Kill(f32 time, f32 fadeTime, bool removeWhenDone);

    Point3D_f32 GetPosition() override { return m_Position; }
    void SetPosition(const Point3D_f32& position) override { m_Position = position; }
    // Instance objects are not duplicated.
    Object* Duplicate(const VekString& name) override { return nullptr; }

    Point3D_f32 m_Position;
    f32 m_PlaybackSpeed = 1.0f;
    f32 m_Rotation = 0.0f;
    Point2D_f32 m_Scale{1.0f, 1.0f};
    // 0 or less draws nothing.
    f32 m_Power = 1.0f;
    f32 m_FadeTime = 0.0f;
    // 0 or less: no countdown.
    f32 m_KillCountdown = -1.0f;

protected:
    // Leaves every parent while a reference of its own keeps it alive.
    void LeaveScene();
};

class EffectAdvInstObj : public EffectInstObj {
    VEK_DECLARE_CLASS(EffectAdvInstObj)
    explicit EffectAdvInstObj(const VekString& name = VekString("unnamed"), Point3D_f32 position = {},
                              Point2D_f32 harmonicRadius = {}, Point2D_f32 harmonicPeriod = {4.0f, 4.0f},
                              Point2D_f32 harmonicTimeOffset = {});

    bool Update(VekTime dt) override;
    bool Render(VekTime frame) override;
    // With auto orient a move turns the object towards it.
    void SetPosition(const Point3D_f32& position) override;

    bool GetAutoOrient() const { return (m_Flags & kAutoOrient) != 0; }
    void SetAutoOrient(const bool& on);

    Point2D_f32 m_HarmonicRadius;
    Point2D_f32 m_HarmonicPeriod;
    Point2D_f32 m_HarmonicTimeOffset;
    Point2D_f32 m_Offset;
    f32 m_AutoRotationSpeed = 0.0f;
    f32 m_Time = 0.0f;
    Point2D_f32 m_NoiseMovement;
    f32 m_NoiseSpeed = 1.0f;
    f32 m_Delay = 0.0f;
};

}  // namespace Vek
