/*
 * Lowers or raises the alpha of all draw entries from a clock that Update advances and
 * ApplyToElements reads. A negative clock is a delay, and each kind treats it in its own way: the
 * plain fade hides the figure, the sliding one leaves it untouched.
 */
#include "game/creatures/movers/fade_movers.h"

using namespace Vek;
using namespace Kry;

KRY_IMPLEMENT_MOVER(KryFadeMover, HierMover)
KRY_IMPLEMENT_MOVER(KryDirectionalFadeMover, HierMover)
KRY_IMPLEMENT_MOVER(KryTransparentMover, HierMover)

void KryFadeMover::ApplyToElements(f32, HierDrawList& entries, HierHierarchyInstance*) {
    if (m_Elapsed < 0) {
        for (HierDrawEntry& e : entries) SetAlpha(e, 0);
        return;
    }
    const f32 q = Quad(m_Elapsed / m_Duration);
    const f32 f = m_FadeIn ? q : 1 - q;
    for (HierDrawEntry& e : entries) ScaleAlpha(e, f);
}

void KryDirectionalFadeMover::Update(f32 dt) {
    if (m_Frozen) return;
    // The delay counts in seconds, not scaled by m_Speed, and stops at exactly 0 before the slide
    // starts.
    if (m_T < 0) {
        m_T = std::min(m_T + dt, 0.0f);
    } else if (m_T < 1) {
        Advance(m_T, m_Speed, dt);
        m_T = std::min(m_T, 1.0f);
    } else if (!m_Hold) {
        // Ends one update after m_T reaches 1, so the end pose can still be drawn.
        m_Finished = true;
    }
}

void KryDirectionalFadeMover::ApplyToElements(f32, HierDrawList& entries, HierHierarchyInstance*) {
    if (m_T < 0) return;
    const f32 a = m_Reverse ? 1 - m_T : m_T;
    for (HierDrawEntry& e : entries) {
        // The slide starts slower than the fade: at a = 0.5 the figure has moved a quarter of the
        // way and lost half its alpha.
        e.m_X += m_Dx * a * a;
        e.m_Y += m_Dy * a * a;
        ScaleAlpha(e, 1 - a);
    }
}

void KryTransparentMover::Update(f32 dt) {
    if (m_T < 0) {
        m_T = std::min(m_T + dt, 0.0f);
        return;
    }
    Advance(m_T, m_Rate, dt);
    m_T = std::min(m_T, 1.0f);
    if (m_T < 1) return;
    if (m_Stage == 0)
        m_Stage = 1;
    else if (m_Stage == 2)
        m_Finished = true;
}

void KryTransparentMover::ApplyToElements(f32, HierDrawList& entries, HierHierarchyInstance*) {
    const f32 t = m_T;
    // With m_MinAlpha 0.5, t = 0.5 gives 0.75 in either direction. Stage 1 keeps t at 1 and so
    // stays at m_MinAlpha.
    const f32 f = m_Stage == 2 ? m_MinAlpha + (1 - m_MinAlpha) * t : m_MinAlpha + (1 - m_MinAlpha) * (1 - t);
    for (HierDrawEntry& e : entries) ScaleAlpha(e, f);
}

bool KryTransparentMover::Serialize(HierSerializeContext& ctx) {
    if (!KryMover::Serialize(ctx)) return false;
    BlockIO io(ctx.m_Serializator);
    io.F32(m_MinAlpha).F32(m_Rate).S32(m_Stage).F32(m_T);
    return EndBlock(io, "KryTransparentMover", {m_MinAlpha, m_Rate, m_T});
}
