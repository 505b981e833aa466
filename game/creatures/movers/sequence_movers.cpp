/*
 * Moves, fades and tints a body's draw entries for scripted sequences: parts leaving or arriving
 * one at a time, a walk into or out of a place, a walking bob with footsteps, and an idle bob.
 * Update turns elapsed time into progress kept in the mover, and ApplyToElements reads it to place
 * the entries, so the two must agree on its units. Some state goes the other way: drawing starts
 * the landing shake that Update lets decay, and finds the step frequency that Update needs before
 * it can play footsteps.
 */
#include "game/creatures/movers/sequence_movers.h"

#include "engine/platform/media/sound_manager.h"
#include "game/dungeon/kry_dungeon_base.h"

using namespace Vek;
using namespace Kry;

KRY_IMPLEMENT_MOVER(KryLeveUpMover, HierMover)
KRY_IMPLEMENT_MOVER(KryCCEnterMover, HierMover)
KRY_IMPLEMENT_MOVER(PlayerWalkMover, HierMoverWalk)
VEK_IMPLEMENT_CLASS(HierMoverBossIdle, "HierMoverBossIdle",
                    ClassSpec<HierMoverBossIdle>().OneFactory().Stored().Base<HierMoverIdle>())

// ---- level-up -------------------------------------------------------------------------------

namespace {

// The order of the names is the order in which parts leave or land. A name stands for each body
// part whose own name contains it.
const std::vector<VekString>* LevelUpParts(u8 heroClass) {
    static const std::vector<VekString> kParts[3] = {
        {"torso", "legs", "shoulders", "arm_left", "arm_right", "head", "shield", "sword"},
        {"torso", "legs", "shoulders", "arm_left", "arm_right", "head", "quiver", "bow"},
        {"torso", "cape", "legs", "arm_left", "arm_right", "head", "stick", "staff"},
    };
    return heroClass < 3 ? &kParts[heroClass] : nullptr;
}

}  // namespace

// The clock starts at minus the delay, in seconds, and the speed is progress per second, so
// duration must be above zero: a duration of 2 gives 0.5.
void KryLeveUpMover::Setup(u8 heroClass, u8 tier, bool incoming, f32 duration, f32 delay) {
    m_HeroClass = heroClass;
    m_Tier = tier;
    m_Incoming = incoming;
    m_T = -delay;
    m_Speed = 1.0f / duration;
    if (const std::vector<VekString>* parts = LevelUpParts(heroClass)) m_PartNames = *parts;
}

void KryLeveUpMover::Update(f32 dt) {
    KillStep(dt);
    if (m_T < 0) {
        m_T += dt;
        // The time past the delay becomes progress.
        if (m_T > 0) m_T *= m_Speed;
    } else if (m_T < 1) {
        // At a speed of 0.5, a progress of 1.03 means 0.06 s past the end, so m_T becomes 1.06.
        Advance(m_T, m_Speed, dt);
        // Progress past the end becomes seconds again.
        if (m_T > 1) m_T = (m_T - 1) / m_Speed + 1;
    } else {
        m_T += dt;
    }
    // A full shake of 1 is gone after a quarter second.
    if (m_Shake > 0) m_Shake -= 4 * dt;
    if (m_T > 1.25f && m_Shake <= 0) m_Finished = true;
}

void KryLeveUpMover::ApplyToElements(f32 value, HierDrawList& entries, HierHierarchyInstance* instance) {
    const s32 n = s32(m_PartNames.size());
    const f32 d = std::clamp(m_T, 0.0f, 1.0f);
    // The list is played in slots of equal length: count is the number of parts done and c the
    // progress within the current slot. With 8 names and m_T at 0.3, f is 2.4, so two parts are
    // done and the third is at 0.4.
    const f32 f = f32(n) * d;
    const s32 count = Trunc(f);
    const f32 c = std::clamp(f - f32(count), 0.0f, 1.0f);
    // The same count, taken value seconds earlier; a difference means that a slot boundary was
    // crossed. After the end count stays at n while previous goes on growing, and the bound on
    // previous then stops the shake from being restarted.
    const s32 previous = Trunc((m_T - m_Speed * value) * f32(n));
    // A part has just landed.
    if (count != previous && n + 1 >= previous) m_Shake = 1;
    f32 sx = 0, sy = 0;
    if (m_Shake > 0) {
        // Each landing gives two jolts: the strength falls from 24 to 0 while m_Shake goes from 1
        // to 0.75, jumps back to 24 and fades out over the rest.
        const f32 m = (m_Shake > 0.75f ? 4 * (m_Shake - 0.75f) : 1.3333334f * m_Shake) * 24;
        sx = Noise(6.5f * m_T, 2.2f * m_T, m_T / 101) * m;
        sy = Noise(10.1f * m_T, -4.1f * m_T, m_T) * m / VerticalScale();
    }
    // 1-based position of the first name the part's name contains; 0 for none.
    auto order = [&](const HierBodyPart* p) {
        for (s32 k = 0; k < n; ++k)
            if (p->GetName().find(m_PartNames[size_t(k)]) != VekString::npos) return k + 1;
        return 0;
    };
    for (HierDrawEntry& e : entries) {
        const HierBodyPart* p = Part(e, instance);
        if (!p) continue;
        // While parts leave, the shake moves the whole picture; while they arrive, it moves only
        // the parts that have landed.
        if (!m_Incoming) {
            e.m_X += sx;
            e.m_Y += sy;
        }
        if (!IsFigure(p)) {
            if (m_Incoming)
                ScaleAlpha(e, d);
            else
                SetAlpha(e, (1 - d) * Alpha(e));
            continue;
        }
        const s32 k = order(p);
        // A part that matches no name is neither hidden nor faded.
        if (k == 0) continue;
        if (m_Incoming) {
            if (k == count + 1) {
                // Flying in from a row below the figure.
                ScaleAlpha(e, std::min(2 * c, 1.0f));
                e.m_Y += 500 * (1 - c);
                // Starting points lie 110 units apart, centred on the figure: with 8 names the
                // first is at -385 and the last at 385.
                e.m_X += (1 - c) * (110 * f32(k - 1) - 55 * f32(n - 1));
            } else if (k - 1 > count) {
                SetAlpha(e, 0);
            } else {
                e.m_X += sx;
                e.m_Y += sy;
            }
        } else if (k - 1 < count) {
            SetAlpha(e, 0);
        } else if (k == count + 1 && c > 0.75f) {
            // The leaving part fades in the last quarter of its slot.
            SetAlpha(e, 1020 * (1 - c));
        }
    }
}

// ---- crosscut entry ---------------------------------------------------------------------------

KryCCEnterMover::KryCCEnterMover(HierHierarchyInstance* instance, u8 startDir, u8 endDir, bool fadeWalk, f32 dx, f32 dy)
    : m_Dx(dx), m_Dy(dy), m_Turned(instance), m_EndDir(endDir), m_FadeWalk(fadeWalk) {
    if (instance) instance->SetCurrentDir(startDir);
    if (SoundManager* sounds = SoundManager::GetIfExists())
        sounds->PlaySound("sound_kry\\footsteps_multi.ogg", 1, 0, 1);
}

void KryCCEnterMover::Update(f32 dt) {
    if (m_T >= 1) return;
    Advance(m_T, 1.2f, dt);
    if (!(m_T >= 1)) return;
    m_T = 1;
    m_Finished = true;
    // Turns the body only if it is still the one this mover belongs to. The early return above
    // keeps this from happening twice.
    if (m_Turned && m_Turned == GetInstance()) m_Turned->SetCurrentDir(m_EndDir);
}

void KryCCEnterMover::ApplyToElements(f32, HierDrawList& entries, HierHierarchyInstance* instance) {
    const f32 t = m_T;
    const f32 w = QuadOut(m_Weight);
    for (HierDrawEntry& e : entries) {
        const HierBodyPart* p = Part(e, instance);
        if (p && IsFigure(p)) e.m_Y -= 2 * std::fabs(Sin(p->m_MoveSpeed * t + p->m_MovePhase)) * w * p->m_MoveAmplitude;
        // Fading in, the offset shrinks to zero, so the walk ends on the entry's own place.
        // Otherwise the entry starts there and gathers speed: a quarter of the distance is covered
        // at half time.
        if (m_FadeWalk) {
            e.m_Color = e.m_Color.ScaleChannels(t, t, t, t);
            e.m_X -= m_Dx * (1 - t);
            e.m_Y -= m_Dy * (1 - t);
        } else {
            e.m_X += m_Dx * t * t;
            e.m_Y += m_Dy * t * t;
        }
    }
}

// ---- walking ----------------------------------------------------------------------------------

PlayerWalkMover::PlayerWalkMover(s32 footSound, KryDungObj* owner) : m_FootSound(footSound), m_Owner(owner) {
    m_Speed = 0;
}

PlayerWalkMover::PlayerWalkMover(f32 multi, s32 footSound, KryDungObj* owner) : m_FootSound(footSound), m_Owner(owner) {
    m_Speed = multi;
}

void PlayerWalkMover::Update(f32 dt) {
    HierMoverWalk::Update(dt);
    const f32 step = m_Speed * dt;
    KryDungObj* owner = m_Owner.Get();
    if (!owner) return;
    m_StepAccum += step;
    // One footstep falls due for each pi of phase, a half wave of the sine. While m_StepFreq is
    // still -1 a forward walk keeps the product below zero, so nothing sounds before the legs were
    // seen.
    if (!(m_StepAccum * m_StepFreq > kPi)) return;
    if (KryDungeonBase* level = KryDungeonBase::GetCurrent())
        level->PlayRandomSoundOfType(m_FootSound, 0, owner->m_X, owner->m_Y, RandFloat(m_VolumeMin, m_VolumeMax), 1);
    // The remainder is kept, so the rhythm does not drift with the frame length.
    m_StepAccum -= kPi / m_StepFreq;
}

void PlayerWalkMover::ApplyToElements(f32 value, HierDrawList& entries, HierHierarchyInstance* instance) {
    // Footsteps fall on the leg beats.
    for (const HierDrawEntry& e : entries) {
        if (!(m_StepFreq < 0)) break;
        const HierBodyPart* p = PartOf(e, instance);
        if (p && p->m_BodyTypeSlot == 2) m_StepFreq = p->m_MoveSpeed;
    }
    HierMoverWalk::ApplyToElements(value, entries, instance);
}

// The step frequency is not written here; the next ApplyToElements finds it again from the body.
bool PlayerWalkMover::Serialize(HierSerializeContext& ctx) {
    if (!HierMoverWalk::Serialize(ctx)) return false;
    BlockIO io(ctx.m_Serializator);
    if (ctx.m_Version > 2) {
        io.S32(m_FootSound);
        if (io.Ok() && !KryMover::SerializeObjectRef(ctx.m_Serializator, m_Owner)) io.Fail();
    }
    return KryMover::EndBlock(io, "PlayerWalkMover", {m_Time, m_Speed, m_Weight, m_KillSpeed});
}

// ---- boss idle ----------------------------------------------------------------------------------

void HierMoverBossIdle::ApplyToElements(f32, HierDrawList& entries, HierHierarchyInstance* instance) {
    const f32 w = EasedWeight();
    auto bob = [&](const HierBodyPart* p) { return std::fabs(Sin(p->m_MoveSpeed * m_Time)) * w * p->m_MoveAmplitude; };
    // The left leg's bob is measured first and added back to the parts outside layer 0. The leg's
    // own movement cancels out and the rest moves relative to it; without such a part legs stays 0
    // and the full bob shows.
    f32 legs = 0;
    for (const HierDrawEntry& e : entries) {
        const HierBodyPart* p = PartOf(e, instance);
        if (p && p->GetName().find("leg_left") != VekString::npos) {
            legs = bob(p);
            break;
        }
    }
    const Color add = AddColor();
    for (HierDrawEntry& e : entries) {
        const HierBodyPart* p = PartOf(e, instance);
        if (!p) continue;
        if (p->m_Layer != 0) {
            e.m_Y = e.m_Y - bob(p) + legs;
            e.m_Color = Color::Modulate(e.m_Color, m_ColorMask);
            e.m_AddColor = Color::Modulate(e.m_AddColor, add);
        } else {
            // Layer 0 neither moves nor takes the tint, only the mask's alpha: 255 under a full
            // mask gives 255 * 255 >> 8 = 254.
            e.m_Color.SetA(u8((u32(e.m_Color.A()) * u32(m_ColorMask.A())) >> 8));
        }
    }
}
