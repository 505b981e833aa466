/*
 * Tints and shakes a creature's draw entries over time. Update moves each mover's clock, and
 * ApplyToElements turns that clock into a strength and mixes it into the entries of the frame,
 * which it changes in place. The hit and the blink shape theirs with HalfWave, while the timed
 * tint uses the straight ramps of Strength. White is the neutral end of each multiplied tint.
 */
#include "game/creatures/movers/color_movers.h"

#include "game/creatures/monsters/monster_outline.h"

using namespace Vek;
using namespace Kry;

KRY_IMPLEMENT_MOVER(KryHitMover, HierMover)
KRY_IMPLEMENT_MOVER(KryColorizeMover, HierMover)
KRY_IMPLEMENT_MOVER(KryColorBlinkMover, HierMover)

namespace {

const Color kWhite(0xFFFFFFFFu);

// (cos(pi u - pi) + 1) / 2: 0 at u = 0, 1 at u = 1.
f32 HalfWave(f32 u) { return (Cos(kPi * u - kPi) + 1) / 2; }

}  // namespace

// ---- hit ------------------------------------------------------------------------------

KryHitMover::KryHitMover(f32 strength, f32 speed, Color tint)
    : m_Strength(strength), m_Speed(speed), m_NoiseTime(Rand(20)), m_Tint(tint) {}

void KryHitMover::Update(f32 dt) {
    // The noise clock starts at a random point, so two hits struck together do not shake in step.
    m_NoiseTime += 50 * dt;
    if (m_T < 0) return;
    KillStep(dt);
    Advance(m_T, -m_Speed, dt);
    if (m_T <= 0) {
        m_T = 0;
        m_Finished = true;
    }
}

void KryHitMover::ApplyToElements(f32, HierDrawList& entries, HierHierarchyInstance* instance) {
    // The shake fades with Quad(m_T) and the tint with HalfWave: at m_T = 0.5 the tint is at half
    // strength.
    const f32 q = Quad(m_T);
    const f32 nt = m_NoiseTime;
    const f32 nx = Noise(nt, 0.5f * nt, 0.33f * nt);
    const f32 ny = Noise(0.3f - 0.33f * nt, nt + 0.2f, 0.5f * nt + 0.1f);
    const f32 power = std::fabs(m_Strength) * q;
    const f32 c = HalfWave(m_T);
    const Color tint = kWhite.Lerp(m_Tint, c);
    for (HierDrawEntry& e : entries) {
        // Each entry shakes, but only the figure's own parts take the tint below.
        e.m_X += nx * power;
        e.m_Y += 0.5f * ny * power;
        const HierBodyPart* p = Part(e, instance);
        if (!p || !IsFigure(p)) continue;
        if (m_Strength > 0)
            e.m_Color = Color::Modulate(e.m_Color, tint);
        else
            e.m_AddColor = e.m_AddColor.Lerp(m_Tint, c);
    }
}

// ---- colourize ------------------------------------------------------------------------------

void KryColorizeMover::Update(f32 dt) {
    // The clock starts at minus the delay: a delay of 1 and a duration of 3 end after 4 seconds. A
    // negative duration passes both tests and runs on.
    if (m_Elapsed >= m_Duration && m_Duration >= 0) return;
    m_Elapsed += dt;
    if (m_Duration >= 0 && m_Elapsed >= m_Duration) {
        m_Elapsed = m_Duration;
        m_Finished = true;
    }
}

void KryColorizeMover::Kill(f32 timeToDie) {
    if (!(timeToDie > 0)) {
        m_Finished = true;
        return;
    }
    // Jumps to the point of the timeline where the falling edge starts. Kill(0.5) gives elapsed
    // 0.5 of 1 with a fade of 0.5, so strength is 1 now and 0.5 a quarter second later. An endless
    // tint gets a real duration this way.
    m_FadeTime = timeToDie;
    m_Elapsed = timeToDie;
    m_Duration = 2 * timeToDie;
}

f32 KryColorizeMover::Strength() const {
    if (m_Elapsed <= 0) return 0;
    // With a duration of 3 and a fade of 0.1, both 0.05 and 2.95 give 0.5. A fade time of 0
    // reaches neither division.
    if (m_Elapsed < m_FadeTime) return m_Elapsed / m_FadeTime;
    if (m_Duration > 0 && m_FadeTime > 0 && m_Elapsed > m_Duration - m_FadeTime)
        return (m_Duration - m_Elapsed) / m_FadeTime;
    return 1;
}

void KryColorizeMover::ApplyToElements(f32, HierDrawList& entries, HierHierarchyInstance* instance) {
    if (IsDrawingMonsterOutline()) return;
    const f32 k = Strength();
    const Color multiply = kWhite.Lerp(m_MultiColor, k);
    const bool add = m_AddColor.A() != 0;
    ForEachPart(
        entries, instance,
        [&](HierDrawEntry& e, const HierBodyPart*) {
            e.m_Color = Color::Modulate(e.m_Color, multiply);
            if (add) e.m_AddColor = e.m_AddColor.Lerp(m_AddColor, k);
        },
        [](HierDrawEntry&, const HierBodyPart*) {});
}

bool KryColorizeMover::Serialize(HierSerializeContext& ctx) {
    if (!KryMover::Serialize(ctx)) return false;
    BlockIO io(ctx.m_Serializator);
    // The order of the fields is the block's layout. Elapsed is among them, so a tint resumes
    // partway or still in its delay.
    io.F32(m_Elapsed).F32(m_Duration).F32(m_FadeTime).ColorValue(m_MultiColor).ColorValue(m_AddColor);
    return EndBlock(io, "KryColorizeMover", {m_Elapsed, m_Duration, m_FadeTime});
}

// ---- blink --------------------------------------------------------------------------------

void KryColorBlinkMover::ApplyToElements(f32, HierDrawList& entries, HierHierarchyInstance* instance) {
    // Phase 0 is white, 1 the full colour, 2 white again.
    const f32 c = HalfWave(m_Phase);
    auto channel = [c](u8 v) { return Color::ToChannel(f32(v) * c + 255 * (1 - c)); };
    const Color blink(channel(m_Color.R()), channel(m_Color.G()), channel(m_Color.B()), channel(m_Color.A()));
    ForEachPart(
        entries, instance,
        [&](HierDrawEntry& e, const HierBodyPart*) { e.m_Color = Color::Modulate(e.m_Color, blink); },
        [](HierDrawEntry&, const HierBodyPart*) {});
}
