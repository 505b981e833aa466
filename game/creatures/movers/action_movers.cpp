/*
 * Moves a creature's draw entries for lunges, casting, stomps, steering and sliding parts. Update
 * only advances a mover's progress; ApplyToElements then derives the offsets from that progress
 * and adds them to the entries, so nothing accumulates in the mover. The lunges share one Update
 * and differ in how they shape the path. Up is negative y, and shadows are laid separately from
 * the figure so that they can show its height.
 */
#include "game/creatures/movers/action_movers.h"

using namespace Vek;
using namespace Kry;

VEK_IMPLEMENT_CLASS(KryGenericActionMover, "KryGenericActionMover",
                    ClassSpec<KryGenericActionMover>().Base<HierMover>())
KRY_IMPLEMENT_MOVER(KryActionMover, KryGenericActionMover)
KRY_IMPLEMENT_MOVER(KrySpiderLobAttackMover, KryActionMover)
KRY_IMPLEMENT_MOVER(KryZombiePlantAttackMover, KryGenericActionMover)
KRY_IMPLEMENT_MOVER(KryMonsterCastMover, HierMover)
KRY_IMPLEMENT_MOVER(KryLegStompMover, HierMover)
KRY_IMPLEMENT_MOVER(KryControllMover, HierMover)
KRY_IMPLEMENT_MOVER(KryHierPartMover, HierMover)

namespace {

// (cos(pi a - pi) + 1) / 2.
f32 HalfWave(f32 a) { return (Cos(a * kPi - kPi) + 1) / 2; }

}  // namespace

// ---- lunges ---------------------------------------------------------------------------------

void KryGenericActionMover::Update(f32 dt) {
    Advance(m_T, m_Speed, dt);
    KillStep(dt);
    if (!(m_T >= 1)) return;
    // The counter is unsigned, so taking 1 from 0 would wrap to 255. With three actions it goes 3,
    // 2, 1, 0, and the mover finishes at the end of the third.
    if (m_ActionsLeft > 0) --m_ActionsLeft;
    if (m_ActionsLeft == 0) {
        // Exactly 1 puts the lunge curve back at zero offset, so the creature ends where it
        // started.
        m_T = 1;
        m_Finished = true;
    } else {
        m_T = 0;
    }
}

void KryActionMover::ApplyToElements(f32, HierDrawList& entries, HierHierarchyInstance* instance) {
    // a runs from 0 to 2 over one action. HalfWave gives 0 at a = 0, 1 at a = 1 (t = 0.5, full
    // reach) and 0 again at a = 2.
    const f32 a = 2 * m_T;
    const f32 b = Sin(a * kPi);
    const f32 d = HalfWave(a);
    const Point2D_f32 s = Shadow();
    for (HierDrawEntry& e : entries) {
        e.m_X += d * m_Dx;
        e.m_Y += d * m_Dy;
        const HierBodyPart* p = Part(e, instance);
        // The hop belongs to the way out only: beyond a = 1 the sine is negative and would push
        // the figure into the floor. Entries without a part have already taken the lunge offset.
        if (!(a < 1) || !p) continue;
        const f32 lift = LiftForPart(p->m_MoveAmplitude);
        if (IsFigure(p)) {
            // At t = 0.25 the sine is 1: an amplitude of 4 lifts a plain lunge by 6, and the
            // spider's lob, with its lift of 35, by 52.5.
            e.m_Y -= 1.5f * lift * b;
        } else {
            LayShadow(e, 1, 1.5f * b * lift * s.m_X, 1.5f * b * lift * s.m_Y, 1 - 0.1f * b);
        }
    }
}

void KryZombiePlantAttackMover::ApplyToElements(f32, HierDrawList& entries, HierHierarchyInstance* instance) {
    const f32 a = 2 * m_T;
    const f32 e1 = HalfWave(a);
    for (HierDrawEntry& e : entries) {
        const HierBodyPart* p = Part(e, instance);
        // Everything outside slot 0 stays where it is, so the plant remains rooted while it
        // strikes.
        if (!p || p->m_BodyTypeSlot != 0) continue;
        e.m_X += m_Dx * e1;
        e.m_Y += m_Dy * e1;
        if (a < 1) e.m_Y -= Sin(a * kPi) * p->m_MoveAmplitude * 1.5f;
    }
}

// ---- casting -------------------------------------------------------------------------------------

f32 KryMonsterCastMover::GetLift() const {
    // Must match the second term of c in ApplyToElements, or what is drawn above the figure drifts
    // from it. The bob is left out.
    return QuadOut(m_Weight) * 0.75f * (m_T < 1 ? BackOut(m_T) * m_Height : m_Height);
}

void KryMonsterCastMover::ApplyToElements(f32, HierDrawList& entries, HierHierarchyInstance* instance) {
    const f32 a = m_T < 1 ? BackOut(m_T) * m_Height : m_Height;
    // The first term bobs between 0 and a quarter of the height every two seconds, the second
    // holds three quarters. At height 32 and full weight, the risen caster floats between 24 and
    // 32. The height must not be 0, as c is divided by it.
    const f32 c = 0.125f * m_Height * (1 - Cos(kPi * m_T)) + 0.75f * a * QuadOut(m_Weight);
    const f32 d = 1 - c / m_Height;
    ForEachPart(
        entries, instance, [&](HierDrawEntry& e, const HierBodyPart*) { e.m_Y -= c; },
        [&](HierDrawEntry& e, const HierBodyPart*) { LayShadow(e, d, -20 * (1 - d), -8 * (1 - d), d); });
}

bool KryMonsterCastMover::Serialize(HierSerializeContext& ctx) {
    if (!KryMover::Serialize(ctx)) return false;
    BlockIO io(ctx.m_Serializator);
    io.F32(m_T).F32(m_Height);
    return EndBlock(io, "KryMonsterCastMover", {m_T, m_Height});
}

// ---- stomps ----------------------------------------------------------------------------------------

void KryLegStompMover::Update(f32 dt) {
    KillStep(dt);
    Advance(m_T, -m_Speed, dt);
    if (m_T <= 0) {
        m_T = 0;
        m_Finished = true;
    }
}

s32 KryLegStompMover::LegDigit(const VekString& name) {
    // The length test comes first because name[4] is read after it. Only one digit counts:
    // "leg_12" gives 1.
    if (name.size() < 5 || name.compare(0, 4, "leg_") != 0 || name[4] < '0' || name[4] > '9') return -1;
    return name[4] - '0';
}

void KryLegStompMover::ApplyToElements(f32, HierDrawList& entries, HierHierarchyInstance* instance) {
    const f32 f = m_T - std::trunc(m_T);
    const f32 b = QuadOut(m_Weight) * m_Scale;
    // Keeps a single leg from dividing by zero.
    const f32 divisor = m_NumLegs < 3 ? 1.0f : f32(m_NumLegs - 1);
    for (HierDrawEntry& e : entries) {
        const HierBodyPart* p = Part(e, instance);
        if (!p) continue;
        if (p->m_BodyTypeSlot == 0) {
            // The body shudders three times a stomp.
            e.m_Y += 2 * b * Sin(6 * kPi * f);
        } else if (p->m_BodyTypeSlot == 1) {
            e.m_Y += 2 * b * (1 - Cos(2 * kPi * f));
            e.m_X += 3 * b * Noise(10 * m_T, -20 * m_T, 0);
        } else if (const s32 k = LegDigit(p->GetName()); k >= 0) {
            // f falls from 1 to 0 within a stomp, so the highest digit lifts first. With 8 legs,
            // leg 7 peaks at f = 0.75 and leg 0 at f = 0.25, each by 8 * b.
            const f32 u = std::clamp(2 * f - f32(k) / divisor, 0.0f, 1.0f);
            const f32 lift = (1 - Cos(2 * kPi * u)) / 2;
            e.m_Y -= 8 * b * lift * lift;
        }
    }
}

// ---- steering ----------------------------------------------------------------------------------------

void KryControllMover::ApplyToElements(f32, HierDrawList& entries, HierHierarchyInstance* instance) {
    // The offset eases out with the squared weight during a kill. A weight below 0 is cut off
    // first, since squaring would make it positive again.
    const f32 a = IsBeingKilled() ? Quad(std::max(m_Weight, 0.0f)) : 1.0f;
    // Only upward offsets count: at a = 1, a dy of -50 gives 0.5, and -100 or beyond gives 1.
    const f32 c = std::clamp(-0.01f * a * m_Dy, 0.0f, 1.0f);
    ForEachPart(
        entries, instance,
        [&](HierDrawEntry& e, const HierBodyPart*) {
            e.m_X += a * m_Dx;
            e.m_Y += a * m_Dy;
        },
        [&](HierDrawEntry& e, const HierBodyPart*) { LayShadow(e, 1 - 0.5f * c, -0.01f * c, -0.004f * c, 1 + c); });
}

bool KryControllMover::Serialize(HierSerializeContext& ctx) {
    if (!KryMover::Serialize(ctx)) return false;
    BlockIO io(ctx.m_Serializator);
    io.F32(m_Reserved).F32(m_Dx).F32(m_Dy);
    return EndBlock(io, "KryControllMover", {m_Reserved, m_Dx, m_Dy});
}

// ---- named parts ---------------------------------------------------------------------------------------

void KryHierPartMover::ApplyToElements(f32, HierDrawList& entries, HierHierarchyInstance* instance) {
    // Rises from 0 to 1 at half time and falls back. With a duration of 0.5, elapsed 0.125 gives k
    // = 0.5 and, squared, a quarter of the offset.
    const f32 k = 1 - std::fabs(2 * std::clamp(m_Elapsed / m_Duration, 0.0f, 1.0f) - 1);
    const f32 e1 = Quad(k);
    for (HierDrawEntry& e : entries) {
        const HierBodyPart* p = Part(e, instance);
        if (!p) continue;
        for (const PartOffset& o : m_Parts)
            if (o.m_Name == p->GetName()) {
                e.m_X += o.m_Dx * e1;
                e.m_Y += o.m_Dy * e1;
                break;
            }
    }
}
