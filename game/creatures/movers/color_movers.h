#pragma once
// Movers that tint the figure: the shake and flash of a hit, a timed tint
// with soft edges (found again by its user id: 123 slow, 124 freeze, 201
// fear) and an endless blink.

#include "game/creatures/movers/kry_mover.h"

class KryHitMover : public KryMover {
    VEK_DECLARE_CLASS(KryHitMover)
    KRY_POOLED_MOVER(KryHitMover, 16)
    KryHitMover() : KryHitMover(4, 4, Vek::Color(0xFFFF0000u)) {}
    // A hit lasts 1 / speed seconds; a negative strength shakes as hard and
    // flashes the tint additively.
    KryHitMover(f32 strength, f32 speed, Vek::Color tint);

    void Update(f32 dt) override;
    void ApplyToElements(f32 value, Vek::HierDrawList& entries, Vek::HierHierarchyInstance* instance) override;

    // 1 at the hit, 0 at the end.
    f32 m_T = 1;
    f32 m_Strength;
    f32 m_Speed;
    f32 m_NoiseTime;
    Vek::Color m_Tint;
};

class KryColorizeMover : public KryMover {
    VEK_DECLARE_CLASS(KryColorizeMover)
    KRY_POOLED_MOVER(KryColorizeMover, 4)
    KryColorizeMover() = default;
    // A negative duration tints until the mover is killed.
    KryColorizeMover(f32 duration, Vek::Color multiColor, Vek::Color addColor, f32 fadeTime, f32 delay)
        : m_MultiColor(multiColor), m_AddColor(addColor), m_Duration(duration), m_Elapsed(-delay),
          m_FadeTime(fadeTime) {}

    void Update(f32 dt) override;
    // Fades the tint out over the time and ends; no time ends it at once.
    void Kill(f32 timeToDie) override;
    // Leaves the monster draw's outline copies alone.
    void ApplyToElements(f32 value, Vek::HierDrawList& entries, Vek::HierHierarchyInstance* instance) override;
    bool IsSerializable() override { return true; }
    bool Serialize(Vek::HierSerializeContext& ctx) override;
    // The tint's strength: rising over the fade time, falling over the last.
    f32 Strength() const;

    Vek::Color m_MultiColor{0xFFFFFFFFu};
    // Mixed into the entries only when its alpha is not 0.
    Vek::Color m_AddColor{0x00FF0000u};
    f32 m_Duration = 3;
    f32 m_Elapsed = 0;
    f32 m_FadeTime = 0.1f;
};

// Blinks towards the colour and back, a cycle of 2 / speed seconds; it never
// ends by itself.
class KryColorBlinkMover : public KryMover {
    VEK_DECLARE_CLASS(KryColorBlinkMover)
    KRY_POOLED_MOVER(KryColorBlinkMover, 16)
    KryColorBlinkMover() = default;
    KryColorBlinkMover(f32 speed, Vek::Color color) : m_Speed(speed), m_Color(color) {}

    void Update(f32 dt) override { Advance(m_Phase, m_Speed, dt); }
    void ApplyToElements(f32 value, Vek::HierDrawList& entries, Vek::HierHierarchyInstance* instance) override;

    f32 m_Phase = 0;
    f32 m_Speed = 1;
    Vek::Color m_Color{0xFFFF0000u};
};
