// A monster's attacks: the choice of a normal, double or power attack, the
// moment the blow lands, melee hits, missiles and lobs, the end of an
// attack with its reload, and the jumps that carry a monster through the
// air.

#include "engine/animation/hier_hierarchy.h"
#include "engine/animation/hier_instance.h"
#include "engine/core/root/log.h"
#include "engine/core/root/random.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/monsters/monster_hooks.h"
#include "game/creatures/monsters/monster_level.h"
#include "game/creatures/monsters/monster_values.h"
#include "game/creatures/movers/action_movers.h"
#include "game/creatures/movers/fade_movers.h"
#include "game/creatures/movers/jump_movers.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/objects/kry_level_objects.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr f32 kPi = 3.14159265358979f;

// Callers divide by the result, so a missing dungeon or a scale of 0 gives 1.
f32 VerticalScale(KryDungeonBase* d) { return d && d->m_VerticalScale != 0 ? d->m_VerticalScale : 1.0f; }

// The missile kind of each missile attack (5..25), -1: none of its own.
constexpr s32 kMissileKinds[] = {0, 1, 2, 3, 5, 7, 6, 16, 23, 18, 14, 13, 17, 15, 15, -1, 8, 6, 6, 12, -1};
// The lob kind of each lob attack (27..32).
constexpr s32 kLobKinds[] = {4, 0, 1, 2, 9, 3};

// Turns the vector in place. The new x is held in rx until y is done, because y still needs the
// old x.
void Rotate(f32& x, f32& y, f32 a) {
    const f32 c = std::cos(a), s = std::sin(a), rx = x * c - y * s;
    y = x * s + y * c;
    x = rx;
}

}  // namespace

// The references are cleared at once, even if a mover takes a while to end, so no blow can land
// afterwards. The state is left alone: a monster still in DMS_ATTACK leaves it through the
// no-mover branch of UpdateState_Attack.
void KryMonsterObj::CancelAttack() {
    if (Vek::HierMover* m = m_AttackMover.Get()) m->Kill(0.2f);
    if (Vek::HierMover* m = m_PowerAttackMover.Get()) m->Kill(0.2f);
    m_AttackMover = nullptr;
    m_PowerAttackMover = nullptr;
    m_AttackTarget = nullptr;
}

// Only begins an attack: it picks power, double or normal, starts the matching mover and enters
// DMS_ATTACK. The blow itself is dealt later by UpdateState_Attack, which watches the mover's
// progress.
void KryMonsterObj::StartAttack(KryDungObj* target, KryDungeonBase* dungeon) {
    KryMonsterTypeData* td = m_TypeData.Get();
    // The block timer must have run down to -1 or lower; at 0 the monster is still held back.
    // Attack type 0 never attacks.
    if (!td || m_State == DMS_ATTACK || !target || m_AttackBlockTimer > -1.0f || td->m_AttackType == 0) return;
    if (m_ReloadTimer > 0) {
        EnterState(DMS_IDLE, true, -1);
        // Only ever shortens the wait, so the next decision comes at most 0.1 after the reload
        // ends.
        m_DecisionTimer = std::min(m_DecisionTimer, m_ReloadTimer + 0.1f);
        return;
    }
    f32 ux = target->m_X - m_X, uy = target->m_Y - m_Y;
    const f32 len = std::sqrt(ux * ux + uy * uy);
    // A target on the very same spot leaves the direction at zero, which gives a lunge without
    // travel and avoids a division by zero.
    if (len > 0) {
        ux /= len;
        uy /= len;
    }
    const f32 vs = VerticalScale(dungeon);
    auto face = [&] {
        if (m_HierInst) SetInstanceDirection(Kry::GetDirectionSector16FromDelta(target->m_X - m_X, target->m_Y - m_Y));
    };
    // The power attack is rolled first and excludes a double one. This roll only chooses the kind
    // of attack; whether the blow hits is a second roll, against m_CritHitChance, when it lands.
    if (Vek::RandFloat(0.0f, 100.0f) <= td->m_CritChance) {
        const f32 l = td->CallOnAttack(this, target, BMAM_CRIT) * 2.0f;
        m_AttackTarget = target;
        face();
        // Without an animation instance no mover exists, so the next UpdateState_Attack ends the
        // attack with no blow. The same holds for the normal attack below.
        if (m_HierInst) {
            auto* leap = new KryLeapMover(l, 1.0f, ux * l, uy * l / vs);
            m_HierInst->InsertMover(leap);
            m_PowerAttackMover = leap;
        }
        if (dungeon) dungeon->PlayDungSoundByName("sound_kry\\power_hit_start.ogg", 0, m_X, m_Y, 1.0f, 1.0f);
        EnterState(DMS_ATTACK, false, -1);
        return;
    }
    // The roll starts at 1, so a type with a chance of 0 never attacks twice.
    const bool dbl = Vek::RandFloat(1.0f, 100.0f) <= td->m_DoubleAttackChance;
    const f32 l = td->CallOnAttack(this, target, dbl ? BMAM_DOUBLE : BMAM_NORMAL);
    m_AttackTarget = target;
    face();
    const f32 attTime = td->m_AttTime > 0 ? td->m_AttTime : 1.0f;
    // A double attack runs half as fast again: with an m_AttTime of 1.2 the rate is 0.83 for a
    // normal attack and 1.25 for a double one.
    const f32 rate = (dbl ? 1.5f : 1.0f) / attTime;
    const s32 swings = dbl ? 2 : 1;
    if (Vek::HierMover* old = m_AttackMover.Get()) old->Kill(0.2f);
    m_AttackMover = nullptr;
    if (m_HierInst) {
        KryGenericActionMover* mover = nullptr;
        if (td->HasTag(kTagPlant))
            mover = new KryZombiePlantAttackMover(rate, ux * l, uy * l / vs, swings);
        else if (td->m_Family == 5 && td->m_AttackType >= 27 && td->m_AttackType <= 32)
            mover = new KrySpiderLobAttackMover(rate * 0.67f, ux * l, uy * l / vs, swings);
        else
            mover = new KryActionMover(rate, ux * l, uy * l / vs, swings);
        m_HierInst->InsertMover(mover);
        m_AttackMover = mover;
    }
    EnterState(DMS_ATTACK, false, -1);
}

// Runs while the monster is in DMS_ATTACK. The movers serve as the clock: the blow falls on the
// tick in which the progress passes a fixed mark, and the state ends only once both movers are
// gone. OnAttackDone therefore does the counting but does not leave the state.
void KryMonsterObj::UpdateState_Attack(KryDungeonBase* dungeon, f32 dt) {
    KryMonsterTypeData* td = m_TypeData.Get();
    auto* action = Vek::VekCast<KryGenericActionMover>(m_AttackMover.Get());
    auto* leap = Vek::VekCast<KryLeapMover>(m_PowerAttackMover.Get());
    if (!td) return;
    if (!action && !leap) {
        // With both movers gone, a hopping type may jump to another side of its target instead of
        // resting.
        if (td->HasTag(kTagHoppingWarfare) &&
            Vek::GetRandomEngine().NextFloat01() <= KryMonsterValues::Global("tag_hopping_warfare_chance")) {
            if (KryDungObj* t = m_AttackTarget.Get()) JumpAt(dungeon, t, 4);
            return;
        }
        m_AttackTarget = nullptr;
        EnterState(DMS_IDLE, false, -1);
        // Set after EnterState, so the type's rest time stands whatever the state change did to
        // the timer.
        m_DecisionTimer = Vek::RandFloat(td->m_AttRestMin, td->m_AttRestMax);
        return;
    }
    KryDungObj* target = m_AttackTarget.Get();
    // A target that vanished in mid-swing gets no blow; the mover plays on and the branch above
    // ends the attack.
    if (!target) return;
    const bool power = leap != nullptr;
    if (power) {
        // The progress of the previous tick is worked out backwards from the speed. The blow falls
        // only when 0.7 lies between the two values, so once per pass however long the tick is.
        const f32 p = leap->m_T, p0 = p - dt * leap->m_Speed;
        if (!(p0 < 0.7f && 0.7f <= p)) return;
        // Moves the progress clear of the mark, so that rounding or a longer next tick does not
        // place the previous value below 0.7 again. At 0.702 it becomes 0.71. The normal attack
        // does the same around 0.5.
        if (p < 0.71f) leap->m_T = 0.71f;
    } else {
        const f32 p = action->m_T, p0 = p - dt * action->m_Speed;
        if (!(p0 < 0.5f && 0.5f <= p)) return;
        if (p < 0.51f) action->m_T = 0.51f;
    }
    const f32 reach = f32(td->m_AttRad) + 1.0f;
    const f32 dx = target->m_X - m_X, dy = target->m_Y - m_Y;
    // Measured when the blow falls, not when the attack began, so a target can step out of reach.
    // This covers missiles and lobs too, and the miss still counts as an attack for reload and
    // type change.
    if (dx * dx + dy * dy > reach * reach) {
        OnAttackDone();
        return;
    }
    KryMonsterHooks& hooks = KryGetMonsterHooks();
    KryPlayerObj* player = Vek::VekCast<KryPlayerObj>(target);
    const u8 attack = td->m_AttackType;
    // Asked last in the hit conditions, after the roll has passed, so the hook is called only for
    // a blow that would otherwise land. It needs card 55 ready and of the class, and an attacker
    // of family 4.
    auto parried = [&] {
        const KryMonsterCard belt = KryMonsterCardOf(55);
        return belt.m_Ready && belt.m_OfClass && td->m_Family == 4 && hooks.m_SkeletonBeltParries &&
               hooks.m_SkeletonBeltParries();
    };
    if (attack >= 1 && attack <= 4) {
        const f32 r = Vek::RandFloat(0.0f, 100.0f);
        if (power) {
            if (r <= td->m_CritHitChance && !parried()) {
                if (target->IsFrozen() && dungeon)
                    dungeon->PlayRandomSoundOfType(KDST_HIT_FROZEN, 0, target->m_X, target->m_Y, 1.0f, 1.0f);
                KryDamageRecord hit{td->m_CritDmg, 0x04, 0};
                const s32 result = target->Damage(this, hit, dungeon, 0, 0);
                // A card stunner tilts a card of the player's in place of the stun. Other power
                // hits stun on 21 of the 101 possible draws, unless Damage returned 2.
                if (td->HasTag(kTagCardstunner) && player) {
                    const u32 cards = hooks.m_LowerBarCardCount ? hooks.m_LowerBarCardCount() : 0;
                    if (hooks.m_TiltCard) hooks.m_TiltCard(Vek::GetRandomEngine().Next() % (cards + 3));
                } else if (result != 2 && Vek::GetRandomEngine().Next() % 101 <= 20) {
                    target->Stun(this, 1.0f);
                }
                if (dungeon) dungeon->PlayDungSoundByName("sound_kry\\power_hit_impact.ogg", 0, m_X, m_Y, 1.0f, 1.0f);
            }
        } else if (r <= GetHitChance() && !parried()) {
            // The upper bound is raised to the lower one, so the count passed to NextBelow is at
            // least 1. A range of 2 to 4 draws 0 to 2 and adds 2; a minimum of 3 with a maximum of
            // 0 always gives 3.
            const s32 lo = td->m_DmgMin, hi = std::max<s32>(td->m_DmgMin, td->m_DmgMax);
            KryDamageRecord hit{u16(lo + s32(Vek::GetRandomEngine().NextBelow(u32(hi - lo + 1)))), 0, 0};
            // The elemental effects reach only a player. Any other target takes the same damage
            // with no element flag, and differs just in the sound.
            if (player) {
                if (attack == 2) {
                    player->Chill(this);
                    hit.m_Flags |= 0x02;
                } else if (attack == 3) {
                    player->Burn(this);
                    hit.m_Flags |= 0x01;
                } else if (attack == 4) {
                    player->PoisonFrom(this, td->m_PoisonDmg);
                    hit.m_Flags |= 0x08;
                }
                if (dungeon)
                    dungeon->PlayRandomSoundOfType(player->IsFrozen() ? KDST_HIT_FROZEN : KDST_HIT_PLAYER, 0,
                                                   player->m_X, player->m_Y, 1.0f, 1.0f);
            } else if (auto* other = Vek::VekCast<KryMonsterObj>(target)) {
                other->PlayHitSound(dungeon);
            } else if (static KryClassRef golem("KryGolemObj"); KryMonsterLevel::IsOfClass(target, golem) && dungeon) {
                dungeon->PlayRandomSoundOfType(KDST_HIT_HARD, 0, target->m_X, target->m_Y, 1.0f, 1.0f);
            }
            target->Damage(this, hit, dungeon, 0, 0);
        }
        OnAttackDone();
        return;
    }
    if (attack >= 5 && attack <= 26) {
        if (attack == 26) {
            ThrowFirePimp();
            ++m_AttackCounter;
            OnAttackDone();
            return;
        }
        s32 kind = kMissileKinds[attack - 5];
        if (kind < 0) {
            Vek::Log(Vek::kLogWarning, "Advanced Missile attack not supported");
            kind = 0;
        }
        // Attack 21 deals exactly the poison damage: both bounds are equal, so the draw below adds
        // nothing.
        const s32 lo = attack == 21 ? td->m_PoisonDmg : td->m_DmgMin;
        const s32 hi = attack == 21 ? td->m_PoisonDmg : std::max<s32>(td->m_DmgMin, td->m_DmgMax);
        const u16 damage = u16(lo + s32(Vek::GetRandomEngine().NextBelow(u32(hi - lo + 1))));
        f32 chance = GetHitChance();
        if (hooks.m_BossBarFightRunning && hooks.m_BossBarFightRunning())
            chance *= 0.7f * KryMonsterValues::Multiplier(KryMonsterValues::kMultBossFightHit);
        f32 ux = dx, uy = dy;
        const f32 len = std::sqrt(ux * ux + uy * uy);
        if (len > 0) {
            ux /= len;
            uy /= len;
        }
        // These two fire a pair of parallel missiles. The starts lie on the monster's edge, 20
        // units to either side of the line to the target: when aiming along x, the offsets are (0,
        // -20) and (0, 20).
        if (attack == 19 || attack == 23) {
            const f32 nx = uy * 20.0f, ny = -ux * 20.0f;
            const f32 sx = m_X + ux * m_Radius, sy = m_Y + uy * m_Radius;
            KryMonsterLevel::LaunchMissile(dungeon, this, u32(kind), damage, chance, sx + nx, sy + ny, ux, uy, 1.0f);
            KryMonsterLevel::LaunchMissile(dungeon, this, u32(kind), damage, chance, sx - nx, sy - ny, ux, uy,
                                           attack == 19 && kind == 15 ? -1.0f : 1.0f);
        } else {
            // A far shot aims 1000 units out; the missile's plain flight goes
            // straight on past its aim point.
            const bool far = attack >= 9 && attack <= 11;
            const f32 ax = far ? m_X + ux * 1000.0f : target->m_X, ay = far ? m_Y + uy * 1000.0f : target->m_Y;
            KryMonsterLevel::ShootMissile(dungeon, this, u32(kind), damage, chance, 1.0f, ax, ay);
        }
        OnAttackDone();
        return;
    }
    if (attack >= 27 && attack <= 32) {
        const s32 kind = kLobKinds[attack - 27];
        // Attack 27 scatters widest, and its points must also be free of obstacles, not just on
        // the floor. A jumping player draws the other lobs closer, within 50 units on each axis
        // instead of 100.
        f32 scatter = 100.0f;
        if (attack == 27)
            scatter = 300.0f;
        else if ((player && player->IsJumping()))
            scatter = 50.0f;
        const s32 lo = td->m_DmgMin, hi = std::max<s32>(td->m_DmgMin, td->m_DmgMax);
        // Up to 100 random points are tried. If none will do, nothing is thrown, yet the attack is
        // counted as done.
        for (u32 i = 0; i < 100 && dungeon; ++i) {
            const f32 x = target->m_X + Vek::RandFloat(-scatter, scatter);
            const f32 y = target->m_Y + Vek::RandFloat(-scatter, scatter);
            if (!dungeon->IsPointOnFloor(x, y)) continue;
            if (attack == 27 && !KryMonsterLevel::IsFreeSpot(dungeon, x, y, 20.0f)) continue;
            KryMonsterLevel::ThrowLob(dungeon, this, u32(kind),
                                      u16(lo + s32(Vek::GetRandomEngine().NextBelow(u32(hi - lo + 1)))), x, y);
            break;
        }
        OnAttackDone();
        return;
    }
    // The attack uses up the monster: it goes straight to DMS_DEAD, so neither the attack counter
    // nor the reload matters any more.
    if (attack == 33) {
        TryPlaceAtSmoothedPos(dungeon);
        EnterState(DMS_DEAD, false, -1);
        return;
    }
    Vek::Log(Vek::kLogWarning, "Attack type not supported (%d)", s32(attack));
    OnAttackDone();
}

// Books one finished attack, whether it hit or not, and applies the type change and reload rules.
// ChangeType can give the monster another type, so m_TypeData is read afresh after it, and
// UpdateState_Attack returns after each call without touching its own td again.
void KryMonsterObj::OnAttackDone() {
    ++m_AttackCounter;
    if (!m_TypeData) return;
    if (m_TypeData->m_TypeChange == kChangeThreeAttacks && m_AttackCounter > 2) {
        ChangeType();
        m_AttackCounter = 0;
        if (m_HierInst && m_HierInst->GetHierarchy()) m_HierInst->GetHierarchy()->ApplyState(m_HierInst, "melee", 0.3f);
    }
    if (m_TypeData && m_TypeData->m_TypeChange == kChangeOneAttack) ChangeType();
    // An m_AttReload of 0 means the type never reloads. With 3, the third attack starts the timer,
    // and StartAttack sends the monster back to idle until it has run out.
    if (m_TypeData && m_TypeData->m_AttReload != 0 && m_AttackCounter >= m_TypeData->m_AttReload) {
        m_AttackCounter = 0;
        m_ReloadTimer = m_TypeData->m_ReloadTime;
    }
}

// Throws a new monster of type 102 towards the visible player. It does nothing without a player in
// view or when both stand on the same spot.
void KryMonsterObj::ThrowFirePimp() {
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    KryPlayerObj* player = KryMonsterLevel::VisiblePlayer(dungeon);
    if (!player || !dungeon) return;
    KryMonsterTypeData::Get(102, 0, -100);
    Vek::RefPtr<KryMonsterObj> pimp(new KryMonsterObj());
    pimp->Init(102, u8(Vek::GetRandomEngine().NextBelow(16)), Vek::GetRandomEngine(), DMS_IDLE, true, 0, -100, false,
               m_X, m_Y);
    f32 ux = player->m_X - m_X, uy = player->m_Y - m_Y;
    const f32 len = std::sqrt(ux * ux + uy * uy);
    if (len <= 0) return;
    ux /= len;
    uy /= len;
    // The first try lies 400 units out and each further one 20 units nearer, down to 20, with a
    // small random turn of up to 0.1 radians. The distance does not depend on how far away the
    // player is.
    for (u32 k = 0; k < 20; ++k) {
        f32 vx = ux, vy = uy;
        Rotate(vx, vy, Vek::RandFloat(-0.1f, 0.1f));
        const f32 d = 400.0f - 20.0f * f32(k);
        const f32 x = m_X + vx * d, y = m_Y + vy * d;
        if (!KryMonsterLevel::IsFreeSpot(dungeon, x, y, pimp->m_Radius)) continue;
        // The newcomer enters the level at the thrower's position and only then gets its throw
        // control, which carries it to the free point. If the throw cannot be set up, it has to be
        // taken out again, or it would stay standing inside the thrower.
        pimp->SetPos(m_X, m_Y);
        if (!dungeon->AddObject(pimp.Get(), false)) return;
        Vek::RefPtr<KryThrowControlObj> control(new KryThrowControlObj());
        if (!control->TrySetupThrow(pimp.Get(), dungeon, 0, 1.0f, 1.0f, nullptr, true, x, y)) {
            dungeon->RemoveObject(pimp.Get(), 0);
            return;
        }
        dungeon->AddObject(control.Get(), false);
        if (pimp->m_HierInst) pimp->m_HierInst->InsertMover(new KryFadeMover(0.4f, 0.0f, true));
        KryMonsterLevel::AddTargetMarker(dungeon, 0, x, y, 0.6f, 0.5f);
        return;
    }
}

// Picks a landing point by kind and hands the flight to a throw control. Kinds 1, 2 and 5 land
// beside the target, 6 beyond it, 3 away from it, and 4 at the present distance in another
// direction. Any other kind is refused.
bool KryMonsterObj::JumpAt(KryDungeonBase* dungeon, KryDungObj* target, u32 kind) {
    if (IsFrozen() || IsStunned() || !target || !dungeon || !m_TypeData) return false;
    // A slowed monster jumps at 67 percent of the normal speed.
    const f32 speed = IsSlowed() ? 0.536f : 0.8f;
    const f32 att = f32(m_TypeData->m_AttRad);
    const f32 tx = target->m_X - m_X, ty = target->m_Y - m_Y, dist = std::sqrt(tx * tx + ty * ty);
    const f32 ux = dist > 0 ? tx / dist : 0.0f, uy = dist > 0 ? ty / dist : 0.0f;
    const f32 trig = GetTriggerRadius();
    // Each round draws a new random point, because TrySetupThrow may turn one down; after 20
    // refusals the monster stays where it is.
    for (u32 i = 0; i < 20; ++i) {
        f32 x = 0, y = 0, height = 1.25f;
        u32 style = 0;
        if (kind == 1 || kind == 2 || kind == 5 || kind == 6) {
            // Within half the trigger radius any direction will do; from farther off the turn is
            // kept to 45 degrees either way.
            const bool close = dist < trig * 0.5f;
            const f32 a = close ? Vek::RandFloat(0.0f, 2.0f * kPi) : Vek::RandFloat(-kPi / 4, kPi / 4);
            if (kind == 6) {
                f32 vx = ux, vy = uy;
                Rotate(vx, vy, a);
                const f32 d = dist + Vek::RandFloat(400.0f, 500.0f);
                x = m_X + vx * d;
                y = m_Y + vy * d;
            } else {
                // The vector points from the target back to the monster, so a jump from afar ends
                // on the near side. The distance is 0.6 to 0.8 of the attack radius, 60 to 80
                // units for a radius of 100, which puts the monster within reach for its next
                // attack.
                f32 vx = -ux, vy = -uy;
                Rotate(vx, vy, a);
                const f32 r = Vek::RandFloat(0.6f * att, 0.8f * att);
                x = target->m_X + vx * r;
                y = target->m_Y + vy * r;
                style = kind == 2 ? u32(KRY_THROW_FIRE_JUMP) : kind == 5 ? u32(KRY_THROW_SHOCK_JUMP) : 0u;
            }
        } else if (kind == 3) {
            f32 vx = -ux, vy = -uy;
            Rotate(vx, vy, Vek::RandFloat(-kPi / 8, kPi / 32));
            const f32 d = Vek::RandFloat(KryMonsterValues::Global("coward_jump_dist_min"),
                                         KryMonsterValues::Global("coward_jump_dist_max"));
            x = m_X + vx * d;
            y = m_Y + vy * d;
            height = 1.5f;
        } else if (kind == 4) {
            // The point lies as far from the monster as the target does, up to 90 degrees to
            // either side of it. With the target 200 units ahead, the landing is somewhere on a
            // half circle of radius 200 around the monster.
            f32 vx = ux, vy = uy;
            Rotate(vx, vy, Vek::RandFloat(-kPi / 2, kPi / 2));
            x = m_X + vx * dist;
            y = m_Y + vy * dist;
            height = 2.0f;
        } else {
            return false;
        }
        // The archdemon's own throw control comes with its Part; the plain
        // one carries it meanwhile.
        Vek::RefPtr<KryThrowControlObj> control(new KryThrowControlObj());
        if (!control->TrySetupThrow(this, dungeon, style, speed, height, nullptr, true, x, y)) continue;
        dungeon->AddObject(control.Get(), false);
        if (kind == 3) {
            // Reported only after a throw has been set up, so the script hears of a retreat once,
            // not for each refused point.
            m_TypeData->CallOnEvent(this, BME_COWARD);
            m_DecisionTimer = 0.25f;
        } else {
            if (kind == 6) m_TypeData->CallOnEvent(this, BME_WING_FLAP_START);
            m_DecisionTimer = 0.1f;
        }
        break;
    }
    // The answer comes from the state rather than from the loop, so a caller gets true only if the
    // monster is in DMS_JUMP by now.
    return m_State == DMS_JUMP;
}
