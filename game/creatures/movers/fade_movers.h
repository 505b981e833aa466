#pragma once
// Movers that fade the figure: in place, sliding away (or in), and to a
// partial transparency and back.

#include "game/creatures/movers/kry_mover.h"

class KryFadeMover : public KryTimedMover {
    VEK_DECLARE_CLASS(KryFadeMover)
    KRY_POOLED_MOVER(KryFadeMover, 4)
    KryFadeMover() : KryTimedMover(1, 0) {}
    KryFadeMover(f32 duration, f32 delay, bool fadeIn) : KryTimedMover(duration, -delay), m_FadeIn(fadeIn) {}

    // The figure is hidden while the delay lasts.
    void ApplyToElements(f32 value, Vek::HierDrawList& entries, Vek::HierHierarchyInstance* instance) override;

    bool m_FadeIn = false;
};

// Slides away by (dx, dy) while fading out, or in from there while fading in.
class KryDirectionalFadeMover : public KryMover {
    VEK_DECLARE_CLASS(KryDirectionalFadeMover)
    KRY_POOLED_MOVER(KryDirectionalFadeMover, 4)
    KryDirectionalFadeMover() = default;
    KryDirectionalFadeMover(f32 speed, f32 dx, f32 dy, bool reverse)
        : m_Dx(dx), m_Dy(dy), m_Speed(speed), m_Reverse(reverse) {}

    void Update(f32 dt) override;
    void ApplyToElements(f32 value, Vek::HierDrawList& entries, Vek::HierHierarchyInstance* instance) override;

    f32 m_Dx = 0;
    f32 m_Dy = 0;
    f32 m_Speed = 2;
    f32 m_T = 0;
    bool m_Reverse = false;
    // Stays faded and moved at the end until its owner removes it.
    bool m_Hold = false;
    // Stops the clock while set.
    bool m_Frozen = false;
};

// Fades to minAlpha and holds (stage 1); FadeBack fades back and ends.
class KryTransparentMover : public KryMover {
    VEK_DECLARE_CLASS(KryTransparentMover)
    KRY_POOLED_MOVER(KryTransparentMover, 2)
    KryTransparentMover() = default;
    // No fade time reaches minAlpha on the first update.
    KryTransparentMover(f32 minAlpha, f32 fadeTime, f32 delay)
        : m_MinAlpha(minAlpha), m_Rate(fadeTime > 0 ? 1.0f / fadeTime : 1000000.0f), m_T(-delay) {}

    void Update(f32 dt) override;
    void ApplyToElements(f32 value, Vek::HierDrawList& entries, Vek::HierHierarchyInstance* instance) override;
    bool IsSerializable() override { return m_Saved; }
    bool Serialize(Vek::HierSerializeContext& ctx) override;
    // Stage 2 from t = 0: back to full alpha, then the mover ends.
    void FadeBack() {
        m_Stage = 2;
        m_T = 0;
    }

    bool m_Saved = false;
    f32 m_MinAlpha = 0.5f;
    f32 m_Rate = 2;
    // 0 fading, 1 holding, 2 fading back.
    s32 m_Stage = 0;
    f32 m_T = 0;
};
