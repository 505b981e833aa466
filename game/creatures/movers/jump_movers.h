#pragma once
// Movers that lift the figure off the floor and bring it down again: plain
// and bouncing jumps, a floating jump, a squash-and-stretch hop, a leap, a
// fall onto one side, an accelerating drift, a slam, a turn through the
// body's directions and the hover of flying creatures. A delay d is kept as
// a negative elapsed time -d; while it lasts the mover changes nothing.

#include "game/creatures/movers/kry_mover.h"

// A jump with a second, lower hop.
class KryJumpMover : public KryTimedMover {
    VEK_DECLARE_CLASS(KryJumpMover)
    KRY_POOLED_MOVER(KryJumpMover, 4)
    KryJumpMover() : KryTimedMover(0.6f, 0) {}
    KryJumpMover(f32 height, f32 duration, bool shadowEffect)
        : KryTimedMover(duration, 0), m_Height(height), m_ShadowEffect(shadowEffect) {}

    void ApplyToElements(f32 value, Vek::HierDrawList& entries, Vek::HierHierarchyInstance* instance) override;

    f32 m_Height = 100;
    bool m_ShadowEffect = true;
};

// A jump that stretches the figure and keeps the legs planted longer.
class KryKangarooJumpMover : public KryTimedMover {
    VEK_DECLARE_CLASS(KryKangarooJumpMover)
    KRY_POOLED_MOVER(KryKangarooJumpMover, 4)
    KryKangarooJumpMover() : KryTimedMover(0.6f, 0) {}
    KryKangarooJumpMover(f32 height, f32 duration) : KryTimedMover(duration, 0), m_Height(height) {}

    void ApplyToElements(f32 value, Vek::HierDrawList& entries, Vek::HierHierarchyInstance* instance) override;

    f32 m_Height = 100;
    bool m_ShadowEffect = true;
};

// Rises, floats with a little drift, falls.
class KryJumpFloatMover : public KryMover {
    VEK_DECLARE_CLASS(KryJumpFloatMover)
    KRY_POOLED_MOVER(KryJumpFloatMover, 4)
    KryJumpFloatMover() = default;
    KryJumpFloatMover(f32 height, f32 riseTime, f32 floatTime, f32 fallTime)
        : m_Height(height), m_RiseTime(riseTime), m_FloatTime(floatTime), m_FallTime(fallTime) {}

    // The kill runs over the whole time, not per second.
    void Update(f32 dt) override;
    void ApplyToElements(f32 value, Vek::HierDrawList& entries, Vek::HierHierarchyInstance* instance) override;
    f32 TotalTime() const { return m_RiseTime + m_FloatTime + m_FallTime; }

    f32 m_Elapsed = 0;
    f32 m_Height = 50;
    f32 m_RiseTime = 0.5f;
    f32 m_FloatTime = 2.0f;
    f32 m_FallTime = 0.2f;
};

// Squash, stretch and settle of the figure's height.
class KryJumpFlexMover : public KryMover {
    VEK_DECLARE_CLASS(KryJumpFlexMover)
    KRY_POOLED_MOVER(KryJumpFlexMover, 8)
    KryJumpFlexMover() = default;
    KryJumpFlexMover(f32 flexPower, f32 speedMult, bool forPlayer, f32 delay)
        : m_T(-delay), m_FlexPower(flexPower), m_Speed(8 * speedMult), m_ForPlayer(forPlayer) {}

    void Update(f32 dt) override;
    void ApplyToElements(f32 value, Vek::HierDrawList& entries, Vek::HierHierarchyInstance* instance) override;

    // 0..2.5; negative while the delay lasts.
    f32 m_T = 0;
    f32 m_FlexPower = 0.2f;
    f32 m_Speed = 8;
    // The player's figure also sinks as it squashes.
    bool m_ForPlayer = false;
};

// A leap out by (dx, dy) and back, rising with the figure's bob.
class KryLeapMover : public KryMover {
    VEK_DECLARE_CLASS(KryLeapMover)
    KRY_POOLED_MOVER(KryLeapMover, 16)
    KryLeapMover() = default;
    KryLeapMover(f32 height, f32 speed, f32 dx, f32 dy) : m_Dx(dx), m_Dy(dy), m_Height(height), m_Speed(speed) {}
    // A leap of strength n along the direction: 30 + 5 n units (y on the
    // level's vertical scale), 100 + 20 n high, over 0.375 + n / 16 s.
    KryLeapMover(s8 strength, f32 dirX, f32 dirY);

    void Update(f32 dt) override;
    void ApplyToElements(f32 value, Vek::HierDrawList& entries, Vek::HierHierarchyInstance* instance) override;

    f32 m_Dx = 0;
    f32 m_Dy = 0;
    f32 m_Height = 30;
    f32 m_Speed = 1;
    f32 m_T = 0;
};

// Falls over onto one side, up to a quarter turn.
class KryFallDownMover : public KryTimedMover {
    VEK_DECLARE_CLASS(KryFallDownMover)
    KRY_POOLED_MOVER(KryFallDownMover, 4)
    KryFallDownMover() : KryTimedMover(1, 0) {}
    KryFallDownMover(f32 height, f32 duration, bool keelRight, f32 delay)
        : KryTimedMover(duration, -delay), m_Height(height), m_Keel(keelRight ? 1 : -1) {}

    void ApplyToElements(f32 value, Vek::HierDrawList& entries, Vek::HierHierarchyInstance* instance) override;

    f32 m_Height = 150;
    // +1 right, -1 left.
    s8 m_Keel = -1;
};

// Drifts away with a constant acceleration.
class KryAccelMover : public KryTimedMover {
    VEK_DECLARE_CLASS(KryAccelMover)
    KRY_POOLED_MOVER(KryAccelMover, 4)
    KryAccelMover() : KryTimedMover(1, 0) {}
    KryAccelMover(f32 duration, f32 delay, f32 ax, f32 ay) : KryTimedMover(duration, -delay), m_Ax(ax), m_Ay(ay) {}

    void ApplyToElements(f32 value, Vek::HierDrawList& entries, Vek::HierHierarchyInstance* instance) override;

    f32 m_Ax = 0;
    f32 m_Ay = -100;
};

// A slow rise and a fast slam.
class KrySmashMover : public KryTimedMover {
    VEK_DECLARE_CLASS(KrySmashMover)
    KRY_POOLED_MOVER(KrySmashMover, 4)
    KrySmashMover() : KryTimedMover(0.5f, 0) {}
    KrySmashMover(f32 height, f32 duration, f32 delay) : KryTimedMover(duration, -delay), m_Height(height) {}

    void ApplyToElements(f32 value, Vek::HierDrawList& entries, Vek::HierHierarchyInstance* instance) override;

    f32 m_Height = 100;
    bool m_ShadowEffect = true;
};

// Turns the instance through its directions; the entries stay as they are.
class KryRotateMover : public KryTimedMover {
    VEK_DECLARE_CLASS(KryRotateMover)
    KRY_POOLED_MOVER(KryRotateMover, 4)
    static constexpr u8 kFromInstance = 255;
    KryRotateMover() : KryTimedMover(1, 0) {}
    KryRotateMover(f32 duration, u8 steps, bool clockwise, f32 delay)
        : KryTimedMover(duration, -delay), m_Steps(steps), m_StepSign(clockwise ? 1 : -1) {}

    // Turning rebuilds the instance's outlines, which runs the movers again:
    // a process-wide flag keeps that inner run from turning.
    void ApplyToElements(f32 value, Vek::HierDrawList& entries, Vek::HierHierarchyInstance* instance) override;
    static bool& Busy();

    // The instance's direction is taken at the first turn.
    u8 m_StartDir = kFromInstance;
    u8 m_Steps = 16;
    // +1 clockwise, -1 the other way.
    s8 m_StepSign = -1;
};

// The continuous hover of a flying creature, lifted by a hover height that
// follows its target; lives until its owner ends it.
class KryFlyingMover : public KryMover {
    VEK_DECLARE_CLASS(KryFlyingMover)
    KryFlyingMover() = default;
    // The phase starts at a random point of [-5000, -4000).
    explicit KryFlyingMover(f32 speedMulti);

    void Update(f32 dt) override;
    void ApplyToElements(f32 value, Vek::HierDrawList& entries, Vek::HierHierarchyInstance* instance) override;
    bool IsSerializable() override { return true; }
    bool Serialize(Vek::HierSerializeContext& ctx) override;

    f32 m_Phase = 0;
    f32 m_SpeedMulti = 1;
    f32 m_Hover = 0;
    f32 m_TargetHover = 0;
    f32 m_FollowRate = 1;
};
