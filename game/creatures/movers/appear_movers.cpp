/*
 * Turns a mover's progress into height, scale and opacity for creatures that appear or vanish.
 * Each ApplyToElements works out its curve once per call, then applies it to the entries; most use
 * ForEachPart, whose first callback handles the figure and whose second lays the shadow. Appearing
 * movers end at no offset and full size, so the creature does not jump when they are done. The
 * smooth fall counts elapsed time, the others a progress value.
 */
#include "game/creatures/movers/appear_movers.h"

using namespace Vek;
using namespace Kry;

KRY_IMPLEMENT_MOVER(KryAppearBounceMover, HierMover)
KRY_IMPLEMENT_MOVER(KryAppearElasticMover, HierMover)
KRY_IMPLEMENT_MOVER(KryAppearEalasticBounceMover, HierMover)
KRY_IMPLEMENT_MOVER(KryAppearSmoothFallMover, HierMover)
KRY_IMPLEMENT_MOVER(KryAppearBounceScaleMover, HierMover)
KRY_IMPLEMENT_MOVER(KryAppearScaleMover, HierMover)
KRY_IMPLEMENT_MOVER(KryDisappearBounceScaleMover, HierMover)
KRY_IMPLEMENT_MOVER(KryDisappearSpiderStyleMover, HierMover)

void KryAppearBounceMover::ApplyToElements(f32, HierDrawList& entries, HierHierarchyInstance* instance) {
    // While m_T is below 0 the figure stays at full height and fully transparent.
    const f32 u = std::max(m_T, 0.0f);
    const f32 b = BounceOut(u);
    ForEachPart(
        entries, instance,
        [&](HierDrawEntry& e, const HierBodyPart*) {
            e.m_Y -= (1 - b) * m_Height;
            ScaleAlpha(e, std::min(2 * u, 1.0f));
        },
        [&](HierDrawEntry& e, const HierBodyPart*) { LayShadow(e, b, -20 * (1 - b), -8 * (1 - b), b); });
}

void KryAppearElasticMover::ApplyToElements(f32, HierDrawList& entries, HierHierarchyInstance* instance) {
    const f32 u = std::max(m_T, 0.0f);
    const f32 e1 = ElasticOut(u);
    // The elastic curve swings past 1, so opacity has its own ramp, complete at a quarter of the
    // run. The swing carries the figure briefly below its resting place.
    const f32 fade = std::min(4 * u, 1.0f);
    ForEachPart(
        entries, instance,
        [&](HierDrawEntry& e, const HierBodyPart*) {
            e.m_Y -= (1 - e1) * m_Height;
            ScaleAlpha(e, fade);
        },
        [&](HierDrawEntry& e, const HierBodyPart*) { LayShadow(e, fade, -20 * (1 - e1), -8 * (1 - e1), e1); });
}

void KryAppearEalasticBounceMover::ApplyToElements(f32, HierDrawList& entries, HierHierarchyInstance* instance) {
    f32 v;
    // Both branches give m_MidHeight at the joint, so there is no jump. With the defaults the
    // height goes from 100 to 50 at t = 0.8 and to 0 at t = 1. m_MidPoint must lie above 0 and
    // below 1.
    if (m_T <= m_MidPoint)
        v = (1 - ElasticOut(m_T / m_MidPoint)) * (m_Height - m_MidHeight) + m_MidHeight;
    else
        v = (1 - BounceOut((m_T - m_MidPoint) / (1 - m_MidPoint))) * m_MidHeight;
    const f32 k = v / m_Height;
    ForEachPart(
        entries, instance, [&](HierDrawEntry& e, const HierBodyPart*) { e.m_Y -= v; },
        [&](HierDrawEntry& e, const HierBodyPart*) { LayShadow(e, 1, -20 * k, -8 * k, 1 - k); });
}

void KryAppearSmoothFallMover::Update(f32 dt) {
    const f32 duration = m_FallTime + m_BounceTime;
    DurationStep(m_Elapsed, duration, dt, dt / duration);
}

void KryAppearSmoothFallMover::ApplyToElements(f32, HierDrawList& entries, HierHierarchyInstance* instance) {
    const f32 c = m_Elapsed / m_FallTime;
    // c grows beyond 1 during the bounce; the fades need the clamped d to stay at full strength.
    const f32 d = std::clamp(c, 0.0f, 1.0f);
    // Stays 0 once both phases are over. In the bounce the sine makes one arch: with the defaults,
    // elapsed 0.9 is its middle and gives the full 30.
    f32 v = 0;
    if (m_Elapsed <= 0)
        v = m_Height;
    else if (m_Elapsed <= m_FallTime)
        v = m_Height * (1 - Ease(m_EaseType, c));
    else if (m_Elapsed <= m_FallTime + m_BounceTime)
        v = m_BounceHeight * Sin((m_Elapsed - m_FallTime) / m_BounceTime * kPi);
    const f32 k = v / m_Height;
    ForEachPart(
        entries, instance,
        [&](HierDrawEntry& e, const HierBodyPart*) {
            e.m_Y -= v;
            ScaleAlpha(e, std::min(3 * d, 1.0f));
        },
        [&](HierDrawEntry& e, const HierBodyPart*) {
            // No shadow shows in the first half of the fall; at d = 0.75 it has half its strength.
            LayShadow(e, d <= 0.5f ? 0.0f : 2 * d - 1, -30 * k, -12 * k, 1 + k);
        });
}

void KryAppearBounceScaleMover::ApplyToElements(f32, HierDrawList& entries, HierHierarchyInstance* instance) {
    const f32 b = BounceOut(m_T);
    ForEachPart(
        entries, instance,
        [&](HierDrawEntry& e, const HierBodyPart*) {
            // Set, not multiplied: this replaces a scale the entry already had. Width starts at
            // half, height at nothing.
            e.m_ScaleX = 0.5f + 0.5f * b;
            e.m_ScaleY = b;
            ScaleAlpha(e, std::min(2 * m_T, 1.0f));
        },
        [&](HierDrawEntry& e, const HierBodyPart*) { LayShadow(e, b, 0, 0, b); });
}

void KryAppearScaleMover::ApplyToElements(f32, HierDrawList& entries, HierHierarchyInstance*) {
    const f32 s = BackOut(m_T);
    // Shadows are scaled like the figure here, as no parts are told apart.
    for (HierDrawEntry& e : entries) Scale(e, s);
}

void KryDisappearBounceScaleMover::ApplyToElements(f32, HierDrawList& entries, HierHierarchyInstance* instance) {
    // Runs the curve backwards, from full size at t = 0. The fade below covers only the second
    // half of the run.
    const f32 v = BackInOut(1 - m_T);
    ForEachPart(
        entries, instance,
        [&](HierDrawEntry& e, const HierBodyPart*) {
            e.m_ScaleX = 0.5f + 0.5f * v;
            e.m_ScaleY = v;
            ScaleAlpha(e, std::min(2 * (1 - m_T), 1.0f));
        },
        [&](HierDrawEntry& e, const HierBodyPart*) { LayShadow(e, v, 0, 0, v); });
}

void KryDisappearSpiderStyleMover::ApplyToElements(f32, HierDrawList& entries, HierHierarchyInstance* instance) {
    const f32 t = m_T;
    f32 s = 1.25f;
    // Squats to 0.75 by t = 0.5, stretches to 1.25 by t = 0.6, then keeps that. The pieces meet at
    // those values; at t = 0.55 the scale is 0.875.
    if (t < 0.5f)
        s = 1 - 0.25f * Quad(2 * t);
    else if (t < 0.6f)
        s = 0.75f + 0.5f * Quad(10 * (t - 0.5f));
    // The rise starts as the squat ends: at t = 0.75 a quarter of the height is reached.
    const f32 v = t > 0.5f ? m_Height * Quad(2 * (t - 0.5f)) : 0.0f;
    const f32 e1 = 1 - v / m_Height;
    ForEachPart(
        entries, instance,
        [&](HierDrawEntry& e, const HierBodyPart*) {
            e.m_ScaleY *= s;
            e.m_Y -= v;
            // Fades over the last fifth, so at t = 0.9 half the opacity is left.
            ScaleAlpha(e, t > 0.8f ? 1 - 5 * (t - 0.8f) : 1.0f);
        },
        [&](HierDrawEntry& e, const HierBodyPart*) { LayShadow(e, e1, -40 * (1 - e1), -16 * (1 - e1), e1); });
}
