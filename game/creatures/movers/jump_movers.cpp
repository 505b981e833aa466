/*
 * Turns a mover's clock into offsets, scales, fades and rotations on the draw entries of a figure
 * and its floor shadow. Update moves the clock on and fades the weight; ApplyToElements reads the
 * clock and computes the pose from it, so the two can run at different rates. Movers without an
 * Update here take the one of KryTimedMover, which stops the clock at the duration. ForEachPart
 * splits figure from shadow and skips entries without a body part. KryRotateMover is the
 * exception: it turns the instance and leaves the entries alone.
 */
#include "game/creatures/movers/jump_movers.h"

#include "engine/animation/hier_hierarchy.h"

using namespace Vek;
using namespace Kry;

KRY_IMPLEMENT_MOVER(KryJumpMover, HierMover)
KRY_IMPLEMENT_MOVER(KryKangarooJumpMover, HierMover)
KRY_IMPLEMENT_MOVER(KryJumpFloatMover, HierMover)
KRY_IMPLEMENT_MOVER(KryJumpFlexMover, HierMover)
KRY_IMPLEMENT_MOVER(KryLeapMover, HierMover)
KRY_IMPLEMENT_MOVER(KryFallDownMover, HierMover)
KRY_IMPLEMENT_MOVER(KryAccelMover, HierMover)
KRY_IMPLEMENT_MOVER(KrySmashMover, HierMover)
KRY_IMPLEMENT_MOVER(KryRotateMover, HierMover)
KRY_IMPLEMENT_MOVER(KryFlyingMover, HierMover)

namespace {

// The shadow of a jumping figure: it fades to 70 % and grows by 30 % at the
// top of the jump, shifted along the floor.
void JumpShadow(HierDrawEntry& e, f32 s) {
    // At s = 1 an alpha of 200 becomes 140, at s = 0.5 it becomes 170. Size is left to the caller:
    // the plain jump enlarges the shadow, the kangaroo jump shrinks it.
    SetAlpha(e, 0.7f * Alpha(e) + 0.3f * Alpha(e) * (1 - s));
    e.m_X += -20 * s;
    e.m_Y += -8 * s;
}

}  // namespace

// ---- jumps --------------------------------------------------------------------------

void KryJumpMover::ApplyToElements(f32, HierDrawList& entries, HierHierarchyInstance* instance) {
    // Two half sine waves share the duration, 60 % and 40 %. Both are zero where they meet, so the
    // figure touches the floor without a jerk. With height 100 over 0.6 s it peaks at 100 after
    // 0.18 s, lands at 0.36 s and peaks at 40 after 0.48 s.
    const f32 d = m_Duration, e1 = m_Elapsed;
    f32 s, lift;
    if (e1 < 0.6f * d) {
        s = Sin(e1 / (0.6f * d) * kPi);
        lift = m_Height * s;
    } else {
        s = Sin((e1 - 0.6f * d) / (0.4f * d) * kPi);
        lift = 0.4f * m_Height * s;
    }
    ForEachPart(
        entries, instance, [&](HierDrawEntry& e, const HierBodyPart*) { e.m_Y -= lift; },
        [&](HierDrawEntry& e, const HierBodyPart*) {
            if (!m_ShadowEffect) return;
            JumpShadow(e, s);
            Scale(e, 1 + 0.3f * s);
        });
}

void KryKangarooJumpMover::ApplyToElements(f32, HierDrawList& entries, HierHierarchyInstance* instance) {
    const f32 u = m_Elapsed / m_Duration;
    const f32 s = Sin(u * kPi);
    const f32 lift = m_Height * s;
    // f runs 0, 1, 0 over the jump with its top at half time; it drives both the stretch and the
    // bob, so both vanish at take-off and landing.
    const f32 f = Quad(1 - std::fabs(2 * u - 1));
    const f32 wq = QuadOut(m_Weight);
    auto bob = [&](const HierBodyPart* p) { return std::fabs(f * p->m_MoveSpeed) * wq * p->m_MoveAmplitude; };
    // The legs' bob is needed before any entry moves, hence the separate search. The first part
    // with "legs" in its name counts; without one the reference stays 0.
    f32 legs = 0;
    for (const HierDrawEntry& e : entries) {
        const HierBodyPart* p = Part(e, instance);
        if (p && p->GetName().find("legs") != VekString::npos) {
            legs = bob(p);
            break;
        }
    }
    ForEachPart(
        entries, instance,
        [&](HierDrawEntry& e, const HierBodyPart* p) {
            // Parts shift by a quarter of their bob's difference from the legs, so the legs get no
            // shift of their own.
            e.m_Y += 0.25f * (legs - bob(p));
            e.m_Y -= lift;
            e.m_ScaleY *= 1 + 0.125f * f;
        },
        [&](HierDrawEntry& e, const HierBodyPart*) {
            if (!m_ShadowEffect) return;
            JumpShadow(e, s);
            e.m_ScaleX = 0.7f * e.m_ScaleX + 0.3f * e.m_ScaleX * (1 - s);
            e.m_ScaleY = 0.7f * e.m_ScaleY + 0.3f * e.m_ScaleY * (1 - s);
        });
}

void KryJumpFloatMover::Update(f32 dt) {
    // The kill step gets dt as a fraction of the whole time: with the default 2.7 s, a frame of
    // 0.027 s passes 0.01.
    const f32 total = TotalTime();
    DurationStep(m_Elapsed, total, dt, dt / total);
}

void KryJumpFloatMover::ApplyToElements(f32, HierDrawList& entries, HierHierarchyInstance* instance) {
    const f32 e1 = m_Elapsed;
    f32 h = 0;
    // The order of the tests keeps the divisions defined: a rise or fall time of 0 never reaches
    // its own branch. In the fall, the defaults at 2.6 s give half the height, 25.
    if (e1 <= 0)
        h = 0;
    else if (e1 <= m_RiseTime)
        h = m_Height * BackOut(e1 / m_RiseTime);
    else if (e1 <= m_RiseTime + m_FloatTime)
        h = m_Height + 5 * Noise(0.019f * e1, 0.005f * e1, e1 / 0.011f);
    else if (e1 < TotalTime())
        h = m_Height * (1 - (e1 - m_RiseTime - m_FloatTime) / m_FallTime);
    // The shadow follows the height as a share of m_Height, which therefore must not be zero.
    const f32 k = h / m_Height;
    ForEachPart(
        entries, instance, [&](HierDrawEntry& e, const HierBodyPart*) { e.m_Y -= h; },
        [&](HierDrawEntry& e, const HierBodyPart*) { LayShadow(e, 1, -30 * k, -12 * k, 1 + k); });
}

void KryJumpFlexMover::Update(f32 dt) {
    // A delay holds back the kill fade too. With m_T at -0.1 and dt 0.15, the remaining 0.05 s at
    // speed 8 brings m_T to 0.4 in the same frame.
    if (!(m_T < 2.5f)) return;
    if (m_T < 0) {
        m_T += dt;
        if (m_T <= 0) return;
        // The frame goes on with the time left after the delay.
        dt = m_T;
        m_T = 0;
    }
    KillStep(dt);
    Advance(m_T, m_Speed, dt);
    if (m_T >= 2.5f) {
        m_T = 2.5f;
        m_Finished = true;
    }
}

void KryJumpFlexMover::ApplyToElements(f32, HierDrawList& entries, HierHierarchyInstance* instance) {
    const f32 t = m_T;
    if (!(t > 0)) return;
    // b falls from 1 to 0 at t = 0.5, rises to 1.5 at t = 1.5 and settles at 1, so the pieces join
    // and the height ends unchanged.
    f32 b;
    if (t < 0.5f) {
        const f32 a = 2 * t - 1;
        b = std::fabs(a * a * a);
    } else if (t < 1.5f) {
        b = 1.5f * Quad(t - 0.5f);
    } else {
        b = 1.5f - 0.5f * Quad(t - 1.5f);
    }
    // A flex power of 0.2 turns b = 0 into a height of 0.8 and b = 1.5 into 1.1. The player's
    // figure then sinks by 11 or rises by 5.5.
    const f32 c = (b - 1) * m_FlexPower + 1;
    ForEachPart(
        entries, instance,
        [&](HierDrawEntry& e, const HierBodyPart*) {
            e.m_ScaleY *= c;
            if (m_ForPlayer) e.m_Y += 55 * (1 - c);
        },
        [](HierDrawEntry&, const HierBodyPart*) {});
}

// ---- leap -----------------------------------------------------------------------------

KryLeapMover::KryLeapMover(s8 strength, f32 dirX, f32 dirY) {
    // Strength 4 gives 50 units, height 180 and speed 1.6, so 0.625 s. The vertical scale is read
    // here once; a later change of level does not alter the offset.
    const f32 n = f32(strength);
    m_Dx = dirX * (5 * n + 30);
    m_Dy = dirY * (5 * n + 30) / VerticalScale();
    m_Height = 20 * n + 100;
    m_Speed = 1 / (n / 16 + 0.375f);
}

void KryLeapMover::Update(f32 dt) {
    Advance(m_T, m_Speed, dt);
    KillStep(dt);
    if (m_T >= 1) {
        m_T = 1;
        m_Finished = true;
    }
}

void KryLeapMover::ApplyToElements(f32, HierDrawList& entries, HierHierarchyInstance* instance) {
    const f32 t = m_T;
    // The last quarter slides every entry back, shadows and entries without a part included; lift
    // and scale have already returned to zero by then.
    if (t >= 0.75f) {
        // Back from the leap offset to its place.
        const f32 q = Quad(1 - 4 * (t - 0.75f));
        for (HierDrawEntry& e : entries) {
            e.m_X += q * m_Dx;
            e.m_Y += q * m_Dy;
        }
        return;
    }
    const f32 u = t / 0.75f;
    f32 e1, move;
    if (t < 0.5625f) {
        e1 = Quad(u / 0.75f);
        move = 0.125f * e1;
    } else {
        // b reaches its limit of 0.25 at u = 0.875, t about 0.656. There e1 is 0 and move is 1, so
        // the figure has landed at the full offset and waits there until t = 0.75.
        const f32 b = std::clamp(2 * (u - 0.75f), 0.0f, 0.25f);
        e1 = 1 - 4 * b;
        move = 0.125f + 0.875f * (1 - e1);
    }
    const Point2D_f32 s = Shadow();
    for (HierDrawEntry& e : entries) {
        const HierBodyPart* p = Part(e, instance);
        e.m_X += move * m_Dx;
        e.m_Y += move * m_Dy;
        e.m_ScaleX += 0.1f * e1;
        e.m_ScaleY += 0.1f * e1;
        if (!p) continue;
        const f32 c = 2 * p->m_MoveAmplitude + m_Height;
        if (IsFigure(p)) {
            e.m_Y -= e1 * c;
        } else {
            e.m_X += 0.5f * e1 * c * s.m_X;
            e.m_Y += 0.5f * e1 * c * s.m_Y;
            Scale(e, 1 + 0.375f * e1);
        }
    }
}

// ---- falls, drifts, slams ------------------------------------------------------------------

void KryFallDownMover::ApplyToElements(f32, HierDrawList& entries, HierHierarchyInstance* instance) {
    if (m_Elapsed < 0) return;
    // The fall is complete at nine tenths of the duration.
    const f32 a = std::min(m_Elapsed / m_Duration * 1.1111112f, 1.0f);
    // The lift peaks at a = 0.5 and ends at half of m_Height, where the figure lies turned.
    const f32 b = a < 0.5f ? 2 * a : 1.5f - a;
    // The turn starts only at a = 0.25; the max holds it at zero before that. At a = 0.625 it is
    // half done, an eighth of a full turn.
    const f32 r = std::max((a - 0.25f) / 0.75f * 1.5707964f, 0.0f);
    ForEachPart(
        entries, instance,
        [&](HierDrawEntry& e, const HierBodyPart*) {
            e.m_Y -= m_Height * b;
            e.m_Rotation += f32(m_Keel) * r;
        },
        [&](HierDrawEntry& e, const HierBodyPart*) { LayShadow(e, 1 - 0.5f * a, -20 * b, -8 * b, 1 + a); });
}

void KryAccelMover::ApplyToElements(f32, HierDrawList& entries, HierHierarchyInstance* instance) {
    if (m_Elapsed < 0) return;
    // The offset is the acceleration times the squared time, without a factor of one half: m_Ay =
    // -100 gives -25 after 0.5 s.
    const f32 g = m_Elapsed * m_Elapsed;
    const f32 d2 = m_Duration * m_Duration;
    ForEachPart(
        entries, instance,
        [&](HierDrawEntry& e, const HierBodyPart*) {
            e.m_X += m_Ax * g;
            e.m_Y += m_Ay * g;
        },
        [&](HierDrawEntry& e, const HierBodyPart*) {
            // The shadow follows the sideways drift but not m_Ay, which counts as height above the
            // floor.
            const f32 u = m_Elapsed / m_Duration;
            LayShadow(e, 1 - 0.5f * u, m_Ax * g - 20 * g / d2, -8 * g / d2, 1 + u);
        });
}

void KrySmashMover::ApplyToElements(f32, HierDrawList& entries, HierHierarchyInstance* instance) {
    if (m_Elapsed < 0) return;
    // The slam takes the last 15 %. Its fourth power starts gently: halfway through it the figure
    // still has about 94 % of its height.
    const f32 c = 0.85f * m_Duration;
    f32 d;
    if (m_Elapsed < c) {
        d = Quad(m_Elapsed / c);
    } else {
        const f32 a = (m_Elapsed - c) / (m_Duration - c);
        d = 1 - a * a * a * a;
    }
    ForEachPart(
        entries, instance, [&](HierDrawEntry& e, const HierBodyPart*) { e.m_Y -= m_Height * d; },
        [&](HierDrawEntry& e, const HierBodyPart*) {
            if (m_ShadowEffect) LayShadow(e, 1 - 0.5f * d, -20 * d, -8 * d, 1 + d);
        });
}

// ---- turning ----------------------------------------------------------------------------

bool& KryRotateMover::Busy() {
    static bool s_Busy = false;
    return s_Busy;
}

void KryRotateMover::ApplyToElements(f32, HierDrawList&, HierHierarchyInstance* instance) {
    if (m_Elapsed < 0 || Busy() || !instance || !instance->GetHierarchy()) return;
    const s32 n = instance->GetHierarchy()->m_DirectionCount;
    if (n < 1) return;
    Busy() = true;
    // Fixed once, because later runs would read the already turned direction and add the steps
    // again.
    if (m_StartDir == kFromInstance) m_StartDir = instance->GetCurrentDir();
    // Adding 0.5 rounds to the nearest step. With 8 directions, start 3 and 16 steps counted down,
    // a quarter of the time gives k = 4 and -4 + 3 + 8 = 7, direction 7.
    const s64 k = Trunc(m_Elapsed / m_Duration * f32(m_Steps) + 0.5f);
    const u8 step = u8(s64(m_StepSign) * k + s64(m_StartDir) + n);
    instance->SetCurrentDir(u8(step % n));
    Busy() = false;
}

// ---- flying --------------------------------------------------------------------------------

KryFlyingMover::KryFlyingMover(f32 speedMulti) : m_Phase(RandFloat(-5000, -4000)), m_SpeedMulti(speedMulti) {}

void KryFlyingMover::Update(f32 dt) {
    KillStep(dt);
    m_Phase += m_SpeedMulti * dt;
    // Towards the target, never past it.
    const f32 gap = m_TargetHover - m_Hover;
    // The gap closes by a share of itself, so the approach slows down. Once the rate times dt
    // reaches 1, the hover lands on the target instead of overshooting.
    const f32 step = m_FollowRate * gap * dt;
    m_Hover = std::fabs(step) >= std::fabs(gap) ? m_TargetHover : m_Hover + step;
}

void KryFlyingMover::ApplyToElements(f32, HierDrawList& entries, HierHierarchyInstance* instance) {
    f32 h = m_Hover;
    const f32 w = QuadOut(m_Weight);
    // Sway and lift read the noise along different paths of the same phase, so they wander apart
    // yet stay smooth. Tiny hovers skip the noise.
    const f32 b = m_Phase * m_FollowRate;
    f32 a = h / 2;
    if (h / 2 > 0.1f) a = Noise(b, 666 - 0.666f * b, 0.1f * b) * h / 2;
    if (h > 0.1f) h = Noise(-b, 0.2f * b, 333 - 0.333f * b) * h;
    const Point2D_f32 sd = Shadow();
    ForEachPart(
        entries, instance,
        [&](HierDrawEntry& e, const HierBodyPart* p) {
            const f32 s = Sin(p->m_MoveSpeed * m_Phase + p->m_MovePhase);
            e.m_Y -= (s * p->m_MoveAmplitude + h) * w;
            e.m_X += a;
        },
        [&](HierDrawEntry& e, const HierBodyPart* p) {
            const f32 s = Sin(p->m_MoveSpeed * m_Phase + p->m_MovePhase);
            // The shadow shows half the bob and a quarter of the hover, along the shadow
            // direction.
            const f32 f = w * (0.5f * s * p->m_MoveAmplitude + 0.25f * h);
            e.m_X += f * sd.m_X + 0.5f * a;
            e.m_Y += f * sd.m_Y;
        });
}

bool KryFlyingMover::Serialize(HierSerializeContext& ctx) {
    if (!KryMover::Serialize(ctx)) return false;
    BlockIO io(ctx.m_Serializator);
    // The order of the fields is the saved layout; reading and writing share this chain.
    io.F32(m_Phase).F32(m_SpeedMulti).F32(m_Hover).F32(m_TargetHover).F32(m_FollowRate);
    return EndBlock(io, "KryFlyingMover", {m_Phase, m_SpeedMulti, m_Hover, m_TargetHover, m_FollowRate});
}
