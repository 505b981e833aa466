/*
 * Runs the hero's golem and decoys from update to update and decides which bodies and blows they
 * let through. The golem is driven by its health: Damage lowers it and sets the dying state, after
 * which GetStanding, and with it the level's golem slot, gives null. The decoy is driven by one
 * timer shared by its states, which Update advances and Render turns into opacity. It starts to
 * fade once it is dismissed or its controller is gone, and leaves the level after the fade.
 */
#include "game/spells/kry_companion_objs.h"

#include "engine/animation/hier_instance.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root_hooks.h"
#include "game/dungeon/dungeon_hooks.h"
#include "game/dungeon/kry_dung_ifaces.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/objects/kry_web_trap_objs.h"
#include "game/spells/kry_spell_objects.h"

#include <algorithm>

VEK_IMPLEMENT_CLASS(KryGolemObj, "KryGolemObj", Vek::ClassSpec<KryGolemObj>().UnnamedOnly().Base<KryVisualBaseSmoothedObj>())
VEK_IMPLEMENT_CLASS(KryRogueDecoyObj, "KryRogueDecoyObj",
                    Vek::ClassSpec<KryRogueDecoyObj>().UnnamedOnly().Base<KryVisualBaseSmoothedObj>())

namespace {

constexpr u32 kCompanionFlags = kDungObjCollideWalls | kDungObjSolid | kDungObjRenderMain | kDungObjSerializable;

// Level y to drawn y: 300 at a scale of 1.5 is drawn at 200. Without a level, or with a scale of
// 0, y stays as it is, so there is no division by zero.
f32 ScreenY(KryDungeonBase* dungeon, f32 y) {
    return dungeon && dungeon->m_VerticalScale > 0 ? y / dungeon->m_VerticalScale : y;
}

// The hero, or a missile or lob the hero made.
bool FromHero(KryDungObj* source, KryDungeonBase* dungeon) {
    KryDungObj* hero = dungeon ? dungeon->GetPlayerObj() : nullptr;
    if (!source || !hero) return false;
    if (source == hero) return true;
    // One step is followed: a missile whose source is some other object, even a companion, does
    // not count as the hero's.
    if (KryIMissile* missile = KryAs<KryIMissile>(source)) return missile->GetSource() == hero;
    if (KryILob* lob = KryAs<KryILob>(source)) return lob->GetOwner() == hero;
    return false;
}

}  // namespace

// ---- golem ----------------------------------------------------------------------

KryGolemObj::KryGolemObj() {
    SetHierarchy(kHierarchy, 0);
    m_Flags = kCompanionFlags;
    m_Radius = 40.0f;
}

KryGolemObj* KryGolemObj::GetStanding() {
    KryGolemObj* golem = Get();
    // The removal flag is tested too, since a flagged golem stays in the level until its next
    // update.
    return golem && !golem->IsDead() && !golem->m_Remove ? golem : nullptr;
}

void KryGolemObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    if (m_Remove) {
        if (dungeon) dungeon->RemoveObject(this, 0);
        return;
    }
    SmoothMove(f32(dt), 0.1f, dungeon, true, false);
}

// A result of -1 lets the other body through and 1 blocks it.
s32 KryGolemObj::OnObjectCollision(KryDungObj* other, KryDungeonBase* dungeon) {
    if (IsDead() || !other || (dungeon && other == dungeon->GetPlayerObj()) || Vek::VekCast<KryTrapObj>(other))
        return -1;
    return 1;
}

s32 KryGolemObj::Damage(KryDungObj*, KryDamageRecord& record, KryDungeonBase*, f32, f32) {
    // A golem waiting to appear cannot be hurt, but one in kAppear can.
    if (IsDead() || m_State == kAppearWait || record.m_Amount == 0) return 0;
    // The comparison comes first because a negative difference would wrap in the u16: 30 health
    // less 50 must give 0, not 65516.
    m_Health = u16(m_Health > record.m_Amount ? m_Health - record.m_Amount : 0);
    if (m_Health > 0) return 1;
    // IsDead holds from here on, so a further blow returns 0 and does not report the death again.
    m_State = kDying;
    return 2;
}

// ---- decoy ----------------------------------------------------------------------

KryRogueDecoyObj::KryRogueDecoyObj() { Reset(); }

KryRogueDecoyObj::KryRogueDecoyObj(KryRogueDecoyCtrlObj* controller, const char* hierarchy) {
    m_Controller.Reset(controller);
    // Reset leaves the controller alone, so the link set just before it survives.
    Reset();
    SetHierarchy(hierarchy, u8(Vek::GetRandomEngine().Next() % 15));
}

void KryRogueDecoyObj::Reset() {
    m_Flags = 0x10b;
    m_Radius = 40.0f;
    m_OutlineColor = 2;
    m_Element = 0;
    m_SpecialChance = m_ElementChance = 0;
    m_Dismissed = 0;
    // The decoy starts fully present. To phase in it must be put in kAppearing, or in kWaiting
    // with the delay in m_Timer.
    m_State = kSeek;
    m_Timer = 0;
    m_Scale = 1.0f;
}

void KryRogueDecoyObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    SmoothMove(f32(dt), 0.1f, dungeon, true, false);
    // Dismissal is acted on only in the two standing states, so a decoy dismissed while it waits
    // or appears finishes phasing in before it fades.
    if (!m_Controller.Get()) m_Dismissed = 1;
    switch (m_State) {
        case kSeek:
        case kShooting:
            if (m_Dismissed) {
                m_State = kDisappearing;
                m_Timer = 0;
            }
            break;
        case kWaiting:
            // The timer counts down here and up in the phasing states, so it is zeroed at each
            // change of state.
            m_Timer -= f32(dt);
            if (m_Timer <= 0) {
                m_State = kAppearing;
                m_Timer = 0;
            }
            break;
        case kAppearing:
            m_Timer += f32(dt);
            if (m_Timer >= kAppearTime) {
                m_State = kSeek;
                m_Timer = 0;
            }
            break;
        case kDisappearing:
            m_Timer += f32(dt);
            if (m_Timer >= kDisappearTime) {
                m_State = kGone;
                m_Timer = 0;
            }
            break;
        default:
            if (dungeon) dungeon->RemoveObject(this, 0);
            break;
    }
}

void KryRogueDecoyObj::Render(VekTime dt, KryDungeonBase* dungeon) {
    if (!m_HierInst || m_State == kWaiting || m_State == kGone) return;
    f32 alpha = 1.0f;
    // Halfway through appearing, at 0.75 s, alpha is 0.5; 0.25 s into disappearing it is about
    // 0.67.
    if (m_State == kAppearing) alpha = std::min(m_Timer / kAppearTime, 1.0f);
    if (m_State == kDisappearing) alpha = std::max(1.0f - m_Timer / kDisappearTime, 0.0f);
    const f32 x = m_DrawnX, y = ScreenY(dungeon, m_DrawnY);
    // Passes 0 to 2: see-through, additive, see-through.
    m_HierInst->Render(f32(dt), 0, Vek::Color(0xf0ffffffu).ScaleAlpha(alpha), false, 1, x, y);
    m_HierInst->Render(f32(dt), 1, Vek::Color(0xe1ffffffu).ScaleAlpha(alpha), false, 2, x, y);
    m_HierInst->Render(f32(dt), 2, Vek::Color(0xffffffffu).ScaleAlpha(alpha), false, 1, x, y);
}

s32 KryRogueDecoyObj::OnObjectCollision(KryDungObj* other, KryDungeonBase* dungeon) {
    KryDungObj* hero = dungeon ? dungeon->GetPlayerObj() : nullptr;
    if (!other || (hero && other == hero)) return -1;
    return 1;
}

// A decoy has no health: a hit that counts is only reported as 1, and the record is left unread.
s32 KryRogueDecoyObj::Damage(KryDungObj* source, KryDamageRecord&, KryDungeonBase* dungeon, f32, f32) {
    if (m_State == kAppearing || m_State == kDisappearing || m_State == kGone) return 0;
    if (FromHero(source, dungeon)) return 0;
    return 1;
}

// ---- start-up -------------------------------------------------------------------

namespace {

KryDungObj* StandingGolem() { return KryGolemObj::GetStanding(); }

}  // namespace

// A slot that is already filled keeps its function.
void KryInstallCompanions() { Vek::SetHookIfEmpty(KryGetDungeonHooks().m_GetGolem, &StandingGolem); }
