#pragma once
// Movers that bring a creature into view or take it out of view: drops from
// above with bounces and elastic settles, an eased fall, pops by scale, a
// squashing vanish and the spider's spring out of view. t is the progress
// 0..1 and H the height.

#include "game/creatures/movers/kry_mover.h"

// Drops in from above and bounces.
class KryAppearBounceMover : public KryMover {
    VEK_DECLARE_CLASS(KryAppearBounceMover)
    KRY_POOLED_MOVER(KryAppearBounceMover, 4)
    KryAppearBounceMover() = default;
    KryAppearBounceMover(f32 height, f32 duration) : m_Height(height), m_Speed(1.0f / duration) {}

    void Update(f32 dt) override { ProgressStep(m_T, m_Speed, dt); }
    void ApplyToElements(f32 value, Vek::HierDrawList& entries, Vek::HierHierarchyInstance* instance) override;

    f32 m_T = 0;
    f32 m_Height = 100;
    f32 m_Speed = 1;
};

// Drops in and settles elastically.
class KryAppearElasticMover : public KryMover {
    VEK_DECLARE_CLASS(KryAppearElasticMover)
    KRY_POOLED_MOVER(KryAppearElasticMover, 4)
    KryAppearElasticMover() = default;
    KryAppearElasticMover(f32 height, f32 speed) : m_Height(height), m_Speed(speed) {}

    void Update(f32 dt) override { ProgressStep(m_T, m_Speed, dt); }
    void ApplyToElements(f32 value, Vek::HierDrawList& entries, Vek::HierHierarchyInstance* instance) override;

    f32 m_T = 0;
    f32 m_Height = 100;
    f32 m_Speed = 1;
};

// An elastic drop to a middle height, then a bounce to the floor.
class KryAppearEalasticBounceMover : public KryMover {
    VEK_DECLARE_CLASS(KryAppearEalasticBounceMover)
    KRY_POOLED_MOVER(KryAppearEalasticBounceMover, 8)
    KryAppearEalasticBounceMover() = default;
    KryAppearEalasticBounceMover(f32 height, f32 midHeight, f32 time = 1.0f, f32 midTime = 0.8f)
        : m_Height(height), m_MidHeight(midHeight), m_MidPoint(midTime / time), m_Speed(1.0f / time) {}

    void Update(f32 dt) override { ProgressStep(m_T, m_Speed, dt); }
    void ApplyToElements(f32 value, Vek::HierDrawList& entries, Vek::HierHierarchyInstance* instance) override;

    f32 m_T = 0;
    f32 m_Height = 100;
    f32 m_MidHeight = 50;
    // The fraction of the run at which the bounce starts.
    f32 m_MidPoint = 0.8f;
    f32 m_Speed = 1;
};

// An eased fall, then one sine bounce.
class KryAppearSmoothFallMover : public KryMover {
    VEK_DECLARE_CLASS(KryAppearSmoothFallMover)
    KRY_POOLED_MOVER(KryAppearSmoothFallMover, 4)
    KryAppearSmoothFallMover() = default;
    KryAppearSmoothFallMover(f32 height, f32 fallTime, f32 bounceHeight, f32 bounceTime, s32 easeType)
        : m_Height(height), m_FallTime(fallTime), m_BounceHeight(bounceHeight), m_BounceTime(bounceTime),
          m_EaseType(easeType) {}

    // The kill runs over the whole time, not per second.
    void Update(f32 dt) override;
    void ApplyToElements(f32 value, Vek::HierDrawList& entries, Vek::HierHierarchyInstance* instance) override;

    f32 m_Elapsed = 0;
    f32 m_Height = 100;
    f32 m_FallTime = 0.8f;
    f32 m_BounceHeight = 30;
    f32 m_BounceTime = 0.2f;
    s32 m_EaseType = 1;
};

// Pops up by scale.
class KryAppearBounceScaleMover : public KryMover {
    VEK_DECLARE_CLASS(KryAppearBounceScaleMover)
    KRY_POOLED_MOVER(KryAppearBounceScaleMover, 4)
    KryAppearBounceScaleMover() = default;
    explicit KryAppearBounceScaleMover(f32 speed) : m_Speed(speed) {}

    void Update(f32 dt) override { ProgressStep(m_T, m_Speed, dt); }
    void ApplyToElements(f32 value, Vek::HierDrawList& entries, Vek::HierHierarchyInstance* instance) override;

    f32 m_T = 0;
    f32 m_Speed = 1;
};

// Grows from nothing with a back overshoot in 2/3 s.
class KryAppearScaleMover : public KryMover {
    VEK_DECLARE_CLASS(KryAppearScaleMover)
    KRY_POOLED_MOVER(KryAppearScaleMover, 4)
    KryAppearScaleMover() = default;

    void Update(f32 dt) override { ProgressStep(m_T, 1.5f, dt); }
    void ApplyToElements(f32 value, Vek::HierDrawList& entries, Vek::HierHierarchyInstance* instance) override;

    f32 m_T = 0;
};

// Squashes into nothing.
class KryDisappearBounceScaleMover : public KryMover {
    VEK_DECLARE_CLASS(KryDisappearBounceScaleMover)
    KRY_POOLED_MOVER(KryDisappearBounceScaleMover, 8)
    KryDisappearBounceScaleMover() = default;
    explicit KryDisappearBounceScaleMover(f32 duration) : m_Speed(1.0f / duration) {}

    void Update(f32 dt) override { ProgressStep(m_T, m_Speed, dt); }
    void ApplyToElements(f32 value, Vek::HierDrawList& entries, Vek::HierHierarchyInstance* instance) override;

    f32 m_T = 0;
    f32 m_Speed = 1;
};

// Squats, then springs up out of view.
class KryDisappearSpiderStyleMover : public KryMover {
    VEK_DECLARE_CLASS(KryDisappearSpiderStyleMover)
    KRY_POOLED_MOVER(KryDisappearSpiderStyleMover, 4)
    KryDisappearSpiderStyleMover() = default;
    KryDisappearSpiderStyleMover(f32 height, f32 duration) : m_Height(height), m_Speed(1.0f / duration) {}

    void Update(f32 dt) override { ProgressStep(m_T, m_Speed, dt); }
    void ApplyToElements(f32 value, Vek::HierDrawList& entries, Vek::HierHierarchyInstance* instance) override;

    f32 m_T = 0;
    f32 m_Height = 100;
    f32 m_Speed = 1;
};
