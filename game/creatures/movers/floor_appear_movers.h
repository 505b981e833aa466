#pragma once
// The rise out of the floor that the floor-appear renderer pairs with: the
// figure starts below its place and is eased up (or sinks when reversed);
// the jumping kind leaps out, hovers flapping its wings, and lands.

#include "game/creatures/movers/kry_mover.h"

class KryFloorAppearMover : public KryMover {
    VEK_DECLARE_CLASS(KryFloorAppearMover)
    // The jumping kind shares the pool.
    KRY_POOLED_MOVER(KryFloorAppearMover, 8)
    KryFloorAppearMover() = default;
    KryFloorAppearMover(f32 height, s32 easeType) : m_Height(height), m_EaseType(easeType) {}

    // Kill step; remaining falls by speed x dt to 0, where the mover ends.
    void Update(f32 dt) override;
    // Every entry moves down by Ease(remaining) x H; with the back-in ease
    // (type 10) the figure starts H below, overshoots up and settles.
    void ApplyToElements(f32 value, Vek::HierDrawList& entries, Vek::HierHierarchyInstance* instance) override;

    f32 m_Speed = 1;
    f32 m_Height = 100;
    f32 m_Remaining = 1;
    s32 m_EaseType = 10;
    // Sinks into the floor instead.
    bool m_Reverse = false;
};

class KryFloorAppearMoverJump : public KryFloorAppearMover {
    VEK_DECLARE_CLASS(KryFloorAppearMoverJump)
    KryFloorAppearMoverJump() : KryFloorAppearMover(200, 10) {}
    KryFloorAppearMoverJump(f32 height, s32 easeType) : KryFloorAppearMover(height, easeType) {}

    // Switches the wings ("wings_open", "wings_close") while it hovers.
    void ApplyToElements(f32 value, Vek::HierDrawList& entries, Vek::HierHierarchyInstance* instance) override;

    // The wings state applied last, shared by every jumping rise.
    static bool& LastWings();
};
