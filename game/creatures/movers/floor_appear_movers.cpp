/*
 * Moves a figure vertically out of the floor as m_Remaining runs from 1 to 0. Both kinds share
 * that clock and its Update, and differ in how they turn it into an offset, where positive is
 * down.
 */
#include "game/creatures/movers/floor_appear_movers.h"

#include "engine/animation/hier_hierarchy.h"

using namespace Vek;
using namespace Kry;

KRY_IMPLEMENT_MOVER(KryFloorAppearMover, HierMover)
KRY_IMPLEMENT_MOVER(KryFloorAppearMoverJump, KryFloorAppearMover)

void KryFloorAppearMover::Update(f32 dt) {
    KillStep(dt);
    f32 left = m_Remaining;
    Advance(left, -m_Speed, dt);
    // Clamping to exactly 0 is what lets the equality test below end the mover.
    m_Remaining = std::max(left, 0.0f);
    if (m_Remaining == 0) m_Finished = true;
}

void KryFloorAppearMover::ApplyToElements(f32, HierDrawList& entries, HierHierarchyInstance*) {
    const f32 x = m_Reverse ? 1 - m_Remaining : m_Remaining;
    const f32 offset = Ease(m_EaseType, x) * m_Height;
    for (HierDrawEntry& e : entries) e.m_Y += offset;
}

bool& KryFloorAppearMoverJump::LastWings() {
    static bool s_Wings = false;
    return s_Wings;
}

void KryFloorAppearMoverJump::ApplyToElements(f32, HierDrawList& entries, HierHierarchyInstance* instance) {
    const f32 a = m_Reverse ? m_Remaining : 1 - m_Remaining;
    const f32 h = m_Height;
    f32 o;
    if (a < 0.5f) {
        // With h = 200 the leap goes from 200 below the place to 150 above it, where the hover
        // takes over.
        o = h - 1.75f * h * Ease(m_EaseType, 2 * a);
    } else if (a < 0.9f) {
        // Hovering: two flaps of the wings and a small drift.
        const f32 u = (a - 0.5f) / 0.39999998f;
        const bool wings = u < 0.25f || (u >= 0.5f && u < 0.75f);
        if (wings != LastWings()) {
            LastWings() = wings;
            if (instance && instance->GetHierarchy())
                instance->GetHierarchy()->ApplyState(instance, wings ? "wings_open" : "wings_close", 0.05f);
        }
        const f32 n = Noise(0.19f * u, 0, 0);
        // The drift is faded to 0 at both ends of the hover, so the offset joins the leap and the
        // landing without a jump.
        const f32 d = std::min(16 * (1 - std::fabs(2 * u - 1)), 1.0f);
        o = 25 * d * n - 0.75f * h;
    } else {
        o = 0.75f * h * ((a - 0.9f) / 0.100000024f - 1);
    }
    // Needs a height other than 0. At the top k is -0.75, which scales the other entries by 1.375
    // and shifts them against the sign used at the start.
    const f32 k = o / h;
    const Point2D_f32 s = Shadow();
    ForEachPart(
        entries, instance, [&](HierDrawEntry& e, const HierBodyPart*) { e.m_Y += o; },
        [&](HierDrawEntry& e, const HierBodyPart*) {
            e.m_X -= 30 * k * s.m_X;
            e.m_Y -= 30 * k * s.m_Y;
            Scale(e, 1 - 0.5f * k);
        });
}
