// The timed conditions other objects put on a monster: poison, slow,
// freeze, stun, the divine shield and the rage of angry monsters.

#include "engine/animation/hier_hierarchy.h"
#include "engine/animation/hier_instance.h"
#include "engine/core/root/random.h"
#include "game/app/kryvane_game.h"
#include "game/creatures/ai/kry_ai_controllers.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/monsters/monster_hooks.h"
#include "game/creatures/monsters/monster_level.h"
#include "game/creatures/monsters/monster_values.h"
#include "game/creatures/movers/color_movers.h"
#include "game/creatures/movers/jump_movers.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/objects/kry_level_objects.h"

#include <cmath>

namespace {

// PushTint stamps these ids on the colour movers and FadeTint looks them up again, so the two must
// differ for a slow tint to be removed without touching a freeze tint.
constexpr u8 kSlowTintId = 123;
constexpr u8 kFreezeTintId = 124;

void ApplyHierState(KryMonsterObj* m, const char* state, f32 fade) {
    if (m->m_HierInst && m->m_HierInst->GetHierarchy())
        m->m_HierInst->GetHierarchy()->ApplyState(m->m_HierInst, state, fade);
}

void PlayAt(KryMonsterObj* m, const char* sound) {
    if (KryDungeonBase* d = KryDungeonBase::GetCurrent()) d->PlayDungSoundByName(sound, 0, m->m_X, m->m_Y, 1.0f, 1.0f);
}

void FadeTint(KryMonsterObj* m, u8 id) {
    if (!m->m_HierInst) return;
    if (Vek::HierMover* tint = m->m_HierInst->FindMover(id, KryColorizeMover::StaticGetClass())) tint->Kill(0.2f);
}

// Nothing here looks for a tint that already carries the id, so callers must add one only when the
// condition starts, not when it is renewed.
void PushTint(KryMonsterObj* m, u8 id, u32 multiply, u32 add) {
    if (!m->m_HierInst) return;
    auto* tint = new KryColorizeMover(-1.0f, Vek::Color(multiply), Vek::Color(add), 0.1f, 0.0f);
    tint->SetUserID(id);
    m->m_HierInst->InsertMover(tint);
}

// Ice types (the universal switch makes that of ordinary monsters void).
bool IceRule(const KryMonsterObj* m) {
    // With the universal switch on, an ice monster keeps this immunity only if it has boss data;
    // with it off, the ice tag alone is enough.
    return m->HasTag(kTagIce) && (!KryMonsterValues::GameSwitches().m_UniversalStatus || m->m_BossData);
}

}  // namespace

// Slow and freeze share m_SlowedTimer, and its size tells them apart: above 0 up to one status
// duration is slowed, more than that is frozen. With a duration of 4, a timer of 6 reads as frozen
// and 3 as slowed.
bool KryMonsterObj::IsFrozen() { return m_SlowedTimer > GetStatusDuration(); }

bool KryMonsterObj::IsSlowed() { return m_SlowedTimer > 0 && m_SlowedTimer <= GetStatusDuration(); }

// A freeze uses the same state, so the live stun object is what marks a stun.
bool KryMonsterObj::IsStunned() { return m_State == DMS_INCAPACITATED && m_StunObj.Get(); }

// Returns true only if this monster took the poison. A poison monster starts its heal effect
// instead and reports false.
bool KryMonsterObj::Poison(KryDungObj*, u8 ticks, KryDungeonBase* dungeon, bool spread) {
    if (IsDead() || IsStoneImmune() || m_State == DMS_HIDDEN || (m_Flags & kDungObjPlayerStep)) return false;
    if (IsPoisonMonster()) {
        StartHealEffect();
        return false;
    }
    KryMonsterHooks& hooks = KryGetMonsterHooks();
    if (spread && KryMonsterValues::GameSwitches().m_LinkPoisonMode == 1 && hooks.m_LinkedCtrlExists &&
        hooks.m_LinkedCtrlExists() && (m_Link.m_Count != 0 || m_Link.m_CtrlByte != 0)) {
        // The monsters linked with this one share the poison; the chain stops there.
        std::vector<KryMonsterObj*> linked;
        KryMonsterLevel::CollectMonstersInRadius(dungeon, linked, m_X, m_Y, 2000.0f);
        KryPlayerObj* player = KryMonsterLevel::Player(dungeon);
        // The recursive call passes false for spread, so two linked monsters can't keep poisoning
        // each other.
        for (KryMonsterObj* other : linked)
            if (other != this && hooks.m_LinkedCtrlHolds && hooks.m_LinkedCtrlHolds(other))
                other->Poison(player, ticks, dungeon, false);
    }
    ApplyHierState(this, "poison_on", 1.0f);
    // Doses add up: 3 ticks on an idle timer give 2.9, and 3 more at once give 5.8.
    m_PoisonTimer += f32(ticks) - 0.1f;
    if (dungeon) dungeon->AddFxToObj("effects\\poison_init.vek", this, true, true);
    PlayAt(this, "sound_kry\\poison.ogg");
    return true;
}

// Switching on can be refused, but switching off runs unconditionally: it plays the end sound,
// clears the shared timer and removes the tint.
void KryMonsterObj::SetSlowed(KryDungObj*, bool on) {
    const f32 s = GetStatusDuration();
    if (on) {
        // The comparison relies on the order of the state enum, so a state inserted before or
        // after DMS_CASTING changes who can be slowed.
        if (m_State > DMS_CASTING || IceRule(this) || IsStoneImmune() || (m_Status & kMnstIgnoresDamage)) return;
        if (m_SlowedTimer > 0) {
            // A renewal only lifts the timer to a full duration, without a second sound or tint.
            // The maximum also keeps a running freeze: with a duration of 4, a timer of 6 stays 6
            // while 1.2 becomes 4.
            m_SlowedTimer = std::max(m_SlowedTimer, s);
            return;
        }
        PlayAt(this, "sound_kry\\monst_misc\\slow.ogg");
        m_SlowedTimer = s;
        // The type's own handler goes first; if it returns true, the standard slow animation state
        // is not applied.
        if (!(m_TypeData && m_TypeData->CallOnSlow(this, true))) ApplyHierState(this, "slow_on", 1.0f);
        PushTint(this, kSlowTintId, 0xFFB9E1FFu, 0xFF002040u);
        return;
    }
    PlayAt(this, "sound_kry\\monst_misc\\slow_over.ogg");
    m_SlowedTimer = 0;
    if (!(m_TypeData && m_TypeData->CallOnSlow(this, false))) ApplyHierState(this, "slow_off", 1.0f);
    FadeTint(this, kSlowTintId);
}

// Freezing renews itself when called again, while the immunities include fire types and monsters
// whose anger controller is active.
void KryMonsterObj::SetFrozen(KryDungObj*, bool on) {
    if (on) {
        if (m_State > DMS_INCAPACITATED || IceRule(this) || IsFireMonster() || IsStoneImmune() ||
            (m_Status & kMnstIgnoresDamage) || m_AngerController.Get())
            return;
        if (m_Anger) AddAnger(1);
        // The slow has to end before the shared timer is overwritten. Afterwards IsSlowed would be
        // false, and the slow tint and animation state would stay behind.
        if (IsSlowed()) SetSlowed(nullptr, false);
        // Tested before the timer is set, so that a renewed freeze doesn't stack a second tint.
        if (!IsFrozen()) PushTint(this, kFreezeTintId, 0xFF4080C4u, 0xFF004080u);
        // One and a half durations put the timer above the frozen threshold: with a duration of 4
        // it starts at 6.
        m_SlowedTimer = 1.5f * GetStatusDuration();
        if (m_State == DMS_ATTACK) CancelAttack();
        EnterState(DMS_INCAPACITATED, false, 1);
        return;
    }
    EnterState(DMS_IDLE, true, -1);
    m_SlowedTimer = 0;
    FadeTint(this, kFreezeTintId);
    PlayAt(this, "sound_kry\\monst_misc\\freeze_over.ogg");
}

// Returns true only when the stun takes hold. Anger and the small jump come before the boss's roll
// and the state test, so an attempt that fails there still has both effects.
bool KryMonsterObj::Stun(KryDungObj*, f32 strength) {
    if (IsStunned() || (m_Status & kMnstIgnoresDamage) || m_State == DMS_STONESKIN || m_AngerController.Get() ||
        IsDead() || (IsUnpacked() && m_Hearts == 0))
        return false;
    if (m_Anger) AddAnger(1);
    // The stars default to a spot just below the hearts' height, and a "rp_stars" reference point
    // in the animation overrides it.
    f32 sx = 0, sy = 5.0f - m_HeartsHeight;
    Vek::Point2D_f32 at;
    if (m_HierInst && m_HierInst->GetRefPointPosition("rp_stars", at)) {
        sx = at.m_X;
        sy = at.m_Y;
    }
    if (m_HierInst) m_HierInst->InsertMover(new KryJumpMover(20.0f, 0.4f, true));
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    if (m_BossData && Vek::GetRandomEngine().NextFloat01() > 0.5f) {
        ShowFloatingText("dung_stun_block", 0xFFFFE1C8u, false);
        return false;
    }
    if (m_State > DMS_ATTACK) return false;
    if (m_State == DMS_ATTACK) CancelAttack();
    EnterState(DMS_INCAPACITATED, false, 0);
    PlayAt(this, "sound_kry\\monst_misc\\stun.ogg");
    const f32 scale = m_TypeData ? m_TypeData->CallGetStarsScale(this) : 1.0f;
    // The random factor spreads the time around the base: a base of 4 at strength 0.5 gives 1 to
    // 3.
    const f32 time = Vek::RandFloat(0.5f, 1.5f) * KryMonsterValues::Global("stun_monster_time") * strength;
    if (dungeon) {
        // An earlier stun object can outlast the incapacitated state, so it is removed before the
        // new one takes its place.
        if (auto* old = m_StunObj.Get()) dungeon->RemoveObject(old, 0);
        Vek::RefPtr<KryStunObj> stun(new KryStunObj());
        stun->Setup(this, time, scale, sx, sy);
        if (dungeon->AddObject(stun.Get(), false)) m_StunObj = stun.Get();
    }
    ShowFloatingText("dung_stun", 0xFFFFE1C8u, false);
    return true;
}

// A running invulnerability blocks a new shield, so neither the time nor the summoned helpers can
// pile up.
void KryMonsterObj::GiveDivineShield(f32 factor) {
    if (IsDead() || m_State == DMS_HIDDEN || m_State == DMS_DISAPPEAR || m_InvulnerableTimer > 0) return;
    m_DivineShieldLength = KryMonsterValues::Global("divine_shield_time") * factor;
    m_InvulnerableTimer = m_DivineShieldLength;
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    KryPlayerObj* player = KryMonsterLevel::Player(dungeon);
    // The shield is already granted here; a missing player, dungeon or type only skips the
    // summoning.
    if (!player || !dungeon || !m_TypeData) return;
    KryvaneGame* game = KryMonsterValues::Game();
    s32 family = game ? game->GetMonsterFamilyByLID(game->GetMonsterLID(u32(u16(m_TypeData->m_TypeId)))) : -1;
    // Bosses keep this type, as do families without a case below, including the -1 used when there
    // is no game.
    s32 type = 401;
    if (!m_BossData) {
        switch (family) {
            case 1: type = 102; break;
            case 2: type = 201; break;
            case 3: type = 302; break;
            case 5: type = 501; break;
            case 6: type = 601; break;
            case 7: type = 701; break;
            default: break;
        }
    }
    const KryMonsterValues::GameContext ctx = KryMonsterValues::CurrentGame();
    // In an open game the count grows by two for each difficulty step: difficulty 2 gives 7.
    const s32 count = ctx.m_Open ? 2 * ctx.m_Difficulty + 3 : 3;
    // This becomes a vector towards the player as long as the radius. A player 300 right and 400
    // down with radius 50 gives (30, 40); one on the same spot leaves it zero.
    f32 ux = player->m_X - m_X, uy = player->m_Y - m_Y;
    const f32 len = std::sqrt(ux * ux + uy * uy);
    if (len > 0) {
        ux = ux / len * m_Radius;
        uy = uy / len * m_Radius;
    }
    Vek::RefPtr<KryDungObj> reserve = KryCreateDungObj(KryClassName::kReservedSpace);
    if (KryIReservedSpace* space = KryAs<KryIReservedSpace>(reserve.Get())) {
        space->Setup(2 * m_Radius, -1.0f, "KryMonsterObj::GiveDivineShield", 0x4803);
        // The placeholder stands on the player's side while the helpers are spawned around the
        // mirrored point on the far side, and it is removed right after.
        reserve->SetPos(m_X + ux, m_Y + uy);
        dungeon->AddObject(reserve.Get(), false);
    }
    KryMonsterLevel::SpawnMonstersAroundPointJump(dungeon, type, count, 1, m_Radius * 4, -100, 0, m_X - ux, m_Y - uy);
    // The dungeon may not have taken the placeholder, hence the grid test before removal.
    if (reserve && reserve->IsInGrid()) dungeon->RemoveObject(reserve.Get(), 0);
}

// Once m_AngerController is set, SetFrozen and Stun refuse this monster and UpdateMonster stops
// the anger decay.
void KryMonsterObj::BecomeAngry(KryDungeonBase* dungeon) {
    auto* anger = new KryAIAnger();
    // One less than the anger maximum, never below zero: a maximum of 3 gives 2, and a monster
    // without an anger record gets 0.
    anger->m_HeartsBack = u16(m_Anger ? std::max(0, m_Anger->m_Max - 1) : 0);
    m_AngerController = anger;
    PushAIController(anger);
    CancelAttack();
    if (m_State == DMS_MOVE_TO_DEST) HandleCollision(nullptr, dungeon);
}

// While packed, the type's shield setting is enough; once unpacked, the live shield must still
// exist and be magic. The status flags and the bone skin tag count in either case.
bool KryMonsterObj::HasShieldKind() const {
    if (m_TypeData && m_TypeData->m_Shield != 0 && (!IsUnpacked() || (m_Shield && m_Shield->IsMagic()))) return true;
    return (m_Status & (kMnstAlwaysMagicShield | kMnstBoneSkin)) || HasTag(kTagBoneskin);
}
