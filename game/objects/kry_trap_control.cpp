/*
 * Two dungeon objects that run on their own timers and remove themselves when done. The first
 * stays with its target and throws out traps one at a time in a quarter-circle fan around a fixed
 * direction, then waits a second before it goes. The second shows a hierarchy instance at a place,
 * with an opacity computed from its elapsed time, until its end time.
 */
#include "game/objects/kry_trap_control.h"

#include "engine/animation/hier_instance.h"
#include "engine/core/root/log.h"
#include "engine/core/root/random.h"
#include "engine/particles/particle_io.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/dungeon/objects/kry_saved_place.h"
#include "game/objects/kry_object_services.h"

#include <algorithm>
#include <cmath>
#include <numbers>

VEK_IMPLEMENT_CLASS(KryTrapsCtrlObj, "KryTrapsCtrlObj", Vek::ClassSpec<KryTrapsCtrlObj>().UnnamedOnly().Base<KryDungObj>())
VEK_IMPLEMENT_CLASS(KryVisualFadeObj, "KryVisualFadeObj",
                    Vek::ClassSpec<KryVisualFadeObj>().UnnamedOnly().Base<KryVisualBaseObj>())

namespace {

constexpr f32 kPi = std::numbers::pi_v<f32>;
// The traps of a controller are laid within a few seconds.
constexpr f32 kLongestLaying = 60.0f;

// Falls back to 1 without a dungeon or with a scale that is not positive, so callers can divide by
// the result.
f32 VerticalScale(KryDungeonBase* dungeon) {
    return dungeon && dungeon->m_VerticalScale > 0 ? dungeon->m_VerticalScale : 1.0f;
}

}  // namespace

// ---- the traps controller ------------------------------------------------------------

KryTrapsCtrlObj::KryTrapsCtrlObj(s32 lobKind, s32 count, f32 dirX, f32 dirY, f32 minDistance, f32 maxDistance,
                                 f32 layTime, u32 effectFlags)
    : m_LobKind(lobKind),
      m_Count(count),
      m_Direction{dirX, dirY},
      m_MinDistance(minDistance),
      m_MaxDistance(maxDistance),
      m_LayTime(layTime),
      m_EffectFlags(effectFlags),
      m_TrapsLeft(count) {
    m_Flags = 0x940;
}

// Fan and distances are measured from the controller's own position, so it moves to the target at
// once. A null target leaves the position alone, and Update then takes the lost-target path.
void KryTrapsCtrlObj::SetTarget(KryDungObj* target) {
    m_Target.Reset(target);
    if (target) SetPos(target->m_X, target->m_Y);
}

// Spreads successive traps over the fan instead of laying neighbours in turn. For n = 5, i from 0
// to 4 gives 0, 2, 4, 1, 3. Doubling modulo an odd number hits each slot once; an even n therefore
// keeps its last slot fixed and doubles modulo n - 1, so n = 4 gives 0, 2, 1, 3.
s32 KryTrapsCtrlObj::TrapSlot(s32 i, s32 n) {
    const s32 c = n - 1;
    if (n <= 0) return 0;
    if (n % 2 == 1) return (2 * i) % n;
    if (i == c) return c;
    return c > 0 ? (2 * i) % c : 0;
}

// Tries random distances along dir and writes out only on success. A point must be on the floor,
// have no wall within 50 and no drop collider.
bool KryTrapsCtrlObj::FindTrapPoint(KryDungeonBase* dungeon, Vek::Point2D_f32 dir, Vek::Point2D_f32& out) const {
    auto fits = [&](f32 d) {
        const f32 x = m_X + dir.m_X * d, y = m_Y + dir.m_Y * d;
        if (!dungeon->IsPointOnFloor(x, y) || dungeon->TestWallsInRadius(x, y, 50.0f) || dungeon->FindDropColliderAt(x, y))
            return false;
        out = {x, y};
        return true;
    };
    for (s32 i = 0; i < 8; ++i)
        if (fits(Vek::RandFloat(m_MinDistance, m_MaxDistance))) return true;
    // The second round widens the range by half the least distance at both ends: 100 to 300
    // becomes 50 to 350.
    for (s32 i = 0; i < 12; ++i)
        if (fits(Vek::RandFloat(m_MinDistance * 0.5f, m_MaxDistance + m_MinDistance * 0.5f))) return true;
    return false;
}

void KryTrapsCtrlObj::LayTrap(KryDungeonBase* dungeon, s32 i) {
    const s32 c = m_Count - 1;
    // The slots span 90 degrees centred on m_Direction. Five traps lie at -45, -22.5, 0, 22.5 and
    // 45 degrees. The lower limit of 1 avoids dividing by zero for a single trap.
    const f32 a = (kPi / 2.0f) / f32(std::max(c, 1)) * f32(TrapSlot(i, m_Count)) - kPi / 4.0f;
    const Vek::Point2D_f32 dir{m_Direction.m_X * std::cos(a) - m_Direction.m_Y * std::sin(a),
                               m_Direction.m_X * std::sin(a) + m_Direction.m_Y * std::cos(a)};
    Vek::Point2D_f32 point;
    // A trap without a place is dropped; Update counts it as laid all the same, so the controller
    // still comes to its end.
    if (!FindTrapPoint(dungeon, dir, point)) {
        Vek::Log(Vek::kLogWarning, "Couldn't find position for trap");
        return;
    }
    Vek::RefPtr<KryDungObj> made = KryCreateDungObj(KryClassName::kLob);
    KryILob* lob = KryAs<KryILob>(made.Get());
    if (!lob) return;
    lob->ThrowFromMonster(this, u8(m_LobKind), 0, 1, nullptr, {0, -75.0f}, point);
    dungeon->AddObject(made.Get(), false);
}

void KryTrapsCtrlObj::Update(VekTime vdt, KryDungeonBase* dungeon) {
    if (!dungeon) return;
    const f32 dt = f32(vdt);
    // A timer of zero or more means laying is over. This is tested before the target, so the final
    // second runs out even if the target has gone.
    if (m_EndTimer >= 0) {
        m_EndTimer += dt;
        if (m_EndTimer >= 1.0f) dungeon->RemoveObject(this, 0);
        return;
    }
    KryDungObj* hero = m_Target.Get();
    if (!hero) {
        OnTargetLost();
        return;
    }
    if (IsInGrid()) dungeon->MoveObject(this, hero->m_X - m_X, hero->m_Y - m_Y);
    // Also covers a controller created with no traps, which goes straight to its final second.
    if (m_TrapsLeft <= 0) {
        m_EndTimer = 0;
        return;
    }
    m_LayTimer -= dt;
    if (m_LayTimer > 0) return;
    // The index runs from m_Count - 1 down to 0, so five traps take slots 3, 1, 4, 2, 0.
    LayTrap(dungeon, m_TrapsLeft - 1);
    --m_TrapsLeft;
    // Five traps over 2 seconds come 0.4 seconds apart. The timer is set anew, not added to, so a
    // long frame still lays only one trap.
    m_LayTimer = m_Count > 0 ? m_LayTime / f32(m_Count) : 1.0f;
    if (m_TrapsLeft <= 0) m_EndTimer = 0;
}

bool KryTrapsCtrlObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon) || !KryObj::SerializeRef(ser, dungeon, m_Target)) return false;
    Vek::BlockIO io(ser);
    io.F32(m_EndTimer).S32(m_LobKind).S32(m_Count).F32(m_Direction.m_X).F32(m_Direction.m_Y);
    io.F32(m_MinDistance).F32(m_MaxDistance).F32(m_LayTime).U32(m_EffectFlags).S32(m_TrapsLeft).F32(m_LayTimer);
    if (!io.Ok()) return false;
    // TrapSlot relies on an index below the count, so a save with more traps left than the total
    // is refused.
    if (io.Loading() && (m_Count < 0 || m_Count > 64 || m_TrapsLeft < 0 || m_TrapsLeft > m_Count)) {
        Vek::Log(Vek::kLogError, "KryTrapsCtrlObj::Serialize -> bad trap counts %d / %d", m_TrapsLeft, m_Count);
        return false;
    }
    // A trap is laid when the lay timer runs out, the next one a share of
    // the laying time later.
    return KrySavedRange(io.Loading(), "KryTrapsCtrlObj::Serialize")
        .Real("end timer", m_EndTimer, -1.0e6f, 1.0f)
        .Real("laying time", m_LayTime, 0, kLongestLaying)
        .Real("lay timer", m_LayTimer, -1.0e6f, kLongestLaying)
        .Distance("least distance", m_MinDistance)
        .Distance("largest distance", m_MaxDistance)
        .Direction("direction", m_Direction)
        .Ok();
}

// ---- the fading body ---------------------------------------------------------------

KryVisualFadeObj::KryVisualFadeObj() {
    m_Flags = 0x808;
    m_Radius = 25.0f;
}

// Takes ownership of body and deletes the instance held before, so body must not be that same
// instance. The four times are seconds counted from this call.
void KryVisualFadeObj::Init(Vek::HierHierarchyInstance* body, f32 fadeInStart, f32 fadeInEnd, f32 fadeOutStart,
                            f32 end, f32 x, f32 y) {
    delete m_HierInst;
    m_HierInst = body;
    m_FadeInStart = fadeInStart;
    m_FadeInEnd = fadeInEnd;
    m_FadeOutStart = fadeOutStart;
    m_End = end;
    m_Time = 0;
    SetPos(x, y);
}

f32 KryVisualFadeObj::Alpha() const {
    if (m_Time < m_FadeInStart || m_Time > m_End) return 0.0f;
    // The easing argument runs from 0 to 2: a fade from 4 to 6 seconds passes 1.0 at second 5.
    // Fades of zero length are skipped, which avoids the division and switches straight to full.
    // Where the two fades overlap, fading in wins.
    if (m_Time < m_FadeInEnd && m_FadeInEnd > m_FadeInStart)
        return KryObj::EaseInOut2(2.0f * (m_Time - m_FadeInStart) / (m_FadeInEnd - m_FadeInStart));
    if (m_Time > m_FadeOutStart && m_End > m_FadeOutStart)
        return KryObj::EaseInOut2(2.0f * (m_End - m_Time) / (m_End - m_FadeOutStart));
    return 1.0f;
}

void KryVisualFadeObj::Update(VekTime vdt, KryDungeonBase* dungeon) {
    const f32 dt = f32(vdt);
    if (m_HierInst) m_HierInst->Update(dt, m_X, m_Y / VerticalScale(dungeon));
    m_Time += dt;
    // Stays last, since the dungeon may hold the final reference to this object.
    if (m_Time >= m_End && dungeon) dungeon->RemoveObject(this, 0);
}

// Both passes use the same faded colour, and the y position is divided by the vertical scale just
// as in Update, so the drawn and the updated place agree.
void KryVisualFadeObj::Render(VekTime dt, KryDungeonBase* dungeon) {
    const f32 a = Alpha();
    if (!m_HierInst || a <= 0) return;
    const Vek::Color c = m_Color.ScaleAlpha(a);
    for (s32 pass = 0; pass < 2; ++pass) m_HierInst->Render(dt, pass, c, false, 1, m_X, m_Y / VerticalScale(dungeon));
}
