/*
 * Special monster moves, each written as a controller whose Update gets the frame time and answers
 * with kSkipState to hold back the monster's own state handling, kRunState to let it go on, or
 * kPop to end itself. Several wait for DMS_IDLE, switch the monster into a state of their own and
 * treat a change of that state as the end of the move. Timers, counters and weak references stay
 * in the controller between frames, so a bolt, a landing spot or a dust effect may vanish and is
 * looked up anew before use. Serialize handles loading and saving in one fixed order, base class
 * first, with some fields depending on LevelVersion.
 */
#include "game/creatures/ai/kry_ai_behaviours.h"

#include "engine/animation/hier_instance.h"
#include "engine/core/files/object_serializator.h"
#include "engine/core/root/log.h"
#include "engine/core/root/random.h"
#include "engine/particles/particle_io.h"
#include "game/creatures/ai/kry_ai_support.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/monsters/monster_level.h"
#include "game/creatures/monsters/monster_values.h"
#include "game/creatures/movers/fade_movers.h"
#include "game/creatures/movers/jump_movers.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/dungeon/kry_dung_ifaces.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/dungeon/objects/kry_saved_place.h"
#include "game/objects/kry_level_objects.h"
#include "game/objects/kry_lighning_obj.h"

#include <cmath>
#include <numbers>

#define KRY_AI_CLASS(Type, Parent) VEK_IMPLEMENT_CLASS(Type, #Type, Vek::ClassSpec<Type>().OneFactory().Base<Parent>())

KRY_AI_CLASS(KryAIDoNothing, KryMonsterAIControllerBase)
KRY_AI_CLASS(KryAIPope, KryMonsterAIControllerBase)
KRY_AI_CLASS(KryAIGhost, KryMonsterAIControllerBase)
KRY_AI_CLASS(KryAIDelayedAction, KryMonsterAIControllerBase)
KRY_AI_CLASS(KryAIStationaryAttack, KryMonsterAIControllerBase)
KRY_AI_CLASS(KryAISpiderSpit, KryMonsterAIControllerBase)
KRY_AI_CLASS(KryAICharge, KryMonsterAIControllerBase)
KRY_AI_CLASS(KryAITeleportAway, KryAITeleport)
KRY_AI_CLASS(KryAITeleportBolt, KryMonsterAIControllerBase)

using namespace KryAISupport;

namespace {

constexpr f32 kPi = 3.14159265358979f;
// What a saved attack may hold: the skills shoot a dozen or so, each a
// fraction of a second apart.
constexpr f32 kLongestWait = 60.0f;
constexpr s32 kMostShots = 1000;

// Scales the vector to length 1, so (3, 4) becomes (0.6, 0.8). A zero vector returns false and is
// left as it was, which lets a caller pick another direction.
bool Normalize(f32& x, f32& y) {
    const f32 len = std::sqrt(x * x + y * y);
    if (len <= 0) return false;
    x /= len;
    y /= len;
    return true;
}

f32 MissileRadius() { return 10.0f; }

}  // namespace

// ---- pope, ghost, delayed action -----------------------------------------------------

s32 KryAIPope::Update(f32, KryMonsterObj* monster, KryDungeonBase*) {
    return monster->m_State == DMS_IDLE ? kSkipState : kRunState;
}

// From version 3 on a ghost stores nothing beyond the base data. Older data has one more bool,
// which must be read even without a monster to apply it to, or the fields after it would be read
// from the wrong place.
bool KryAIGhost::Serialize(Vek::ObjectSerializator* ser, KryMonsterObj* monster) {
    if (!KryMonsterAIControllerBase::Serialize(ser, monster)) return false;
    if (LevelVersion() >= 3) return true;
    Vek::BlockIO io(ser);
    bool hidden = false;
    if (!io.Bool(hidden).Ok()) return false;
    if (io.Loading() && hidden && monster) {
        monster->m_Status |= kMnstProtected | kMnstIgnoresDamage;
        monster->m_Flags &= ~u32(kDungObjHoverable);
        monster->m_Alpha = 0;
    }
    return true;
}

// Popping right after the stun is what limits it to one. If m_Done came back set from a save, the
// controller pops without stunning.
s32 KryAIDelayedAction::Update(f32, KryMonsterObj* monster, KryDungeonBase* dungeon) {
    if (monster->m_State != DMS_IDLE) return kRunState;
    if (m_Done) return kPop;
    monster->Stun(KryMonsterLevel::Player(dungeon), 1.0f);
    return kPop;
}

bool KryAIDelayedAction::Serialize(Vek::ObjectSerializator* ser, KryMonsterObj* monster) {
    if (!KryMonsterAIControllerBase::Serialize(ser, monster)) return false;
    return Vek::BlockIO(ser).U8(m_Done).Ok();
}

// ---- stationary attack ---------------------------------------------------------------

KryAIStationaryAttack::KryAIStationaryAttack(s32 mode) : m_Mode(mode) {}

void KryAIStationaryAttack::FireVolley(KryMonsterObj* monster, KryDungeonBase* dungeon) {
    const u16 damage = monster->m_TypeData ? monster->m_TypeData->m_DmgMin : 1;
    const f32 hit = monster->GetHitChance();
    if (m_Mode == 1) {
        f32 dx = Vek::RandFloat(-1.0f, 1.0f), dy = Vek::RandFloat(-1.0f, 1.0f);
        if (!Normalize(dx, dy)) dx = 1.0f;
        const f32 reach = MissileRadius() + monster->m_Radius;
        KryMonsterLevel::LaunchMissile(dungeon, monster, 11, damage, hit, monster->m_X + dx * reach,
                                       monster->m_Y + dy * reach, dx, dy, 0);
        return;
    }
    const u32 kind = m_Mode == 2 ? 24 : 12;
    // The angle follows from the volleys still to come, and Update lowers that count before the
    // call. With 12 volleys the first cross sees 11 left and starts at -165 degrees, the next sees
    // 10 and starts at -150. After six volleys it has turned 90 degrees and looks the same again.
    const f32 base = -f32(m_VolleysLeft) * 15.0f * kPi / 180.0f;
    for (int i = 0; i < 4; ++i) {
        const f32 a = base + f32(i) * kPi / 2;
        const f32 dx = std::cos(a), dy = std::sin(a);
        KryMonsterLevel::LaunchMissile(dungeon, monster, kind, damage, hit, monster->m_X + dx * monster->m_Radius,
                                       monster->m_Y + dy * monster->m_Radius, dx, dy, 0);
    }
}

s32 KryAIStationaryAttack::Update(f32 dt, KryMonsterObj* monster, KryDungeonBase* dungeon) {
    if (monster->m_State == DMS_IDLE && !m_Started) {
        m_Started = 1;
        monster->EnterState(kAttackState, false, -1);
        if (!m_SpinMover.Get() && monster->m_HierInst) {
            auto* spin = new KryRotateMover(std::max(f32(m_VolleysLeft) - 0.5f, 0.0f) * m_Interval, 0xFF, true, 0);
            monster->m_HierInst->InsertMover(spin, true);
            m_SpinMover = spin;
        }
        return kSkipState;
    }
    if (monster->m_State == kAttackState && m_VolleysLeft > 0) {
        // The timer starts at 0, so the first volley leaves on the first frame of the attack. It
        // is reset to the full interval, so a long frame still fires one volley and the later ones
        // are delayed, not caught up.
        m_Timer -= dt;
        if (m_Timer <= 0) {
            --m_VolleysLeft;
            m_Timer = m_Interval;
            FireVolley(monster, dungeon);
        }
        return kSkipState;
    }
    if (!m_Started) return kRunState;
    // This point is reached when the volleys are spent or when the attack was cut short. Only a
    // monster still in the attack state is sent back to idle, so a state that something else gave
    // it in the meantime is kept.
    if (monster->m_State == kAttackState) monster->EnterState(DMS_IDLE, false, -1);
    if (Vek::HierMover* spin = m_SpinMover.Get())
        if (monster->m_HierInst) monster->m_HierInst->RemoveMover(spin);
    return kPop;
}

bool KryAIStationaryAttack::Serialize(Vek::ObjectSerializator* ser, KryMonsterObj* monster) {
    if (!KryMonsterAIControllerBase::Serialize(ser, monster)) return false;
    // Movers are not level objects: the mover's reference is never kept.
    if (!SerializeUnkeptRef(ser)) return false;
    Vek::BlockIO io(ser);
    io.F32(m_Interval).F32(m_Timer).S32(m_VolleysLeft);
    if (LevelVersion() >= 3) {
        io.S32(m_Mode);
    } else {
        // Data older than version 3 knows just one missile or the cross, so mode 2 written that
        // way comes back as mode 0 and fires kind 12, not kind 24.
        bool single = m_Mode == 1;
        io.Bool(single);
        if (io.Loading()) m_Mode = single ? 1 : 0;
    }
    io.U8(m_Started);
    // The monster holds its attack until its volleys, one per interval, are shot.
    return io.Ok() && KrySavedRange(io.Loading(), "KryAIStationaryAttack::Serialize")
                          .Real("interval", m_Interval, 0, kLongestWait)
                          .Real("timer", m_Timer, -1.0e6f, kLongestWait)
                          .Int("volleys left", m_VolleysLeft, 0, kMostShots)
                          .Ok();
}

// ---- spider spit ---------------------------------------------------------------------

KryAISpiderSpit::KryAISpiderSpit(f32 rate, s32 spits) : m_Interval(rate > 0 ? 1.0f / rate : 0.5f), m_SpitsLeft(spits) {}

s32 KryAISpiderSpit::Update(f32 dt, KryMonsterObj* monster, KryDungeonBase* dungeon) {
    if (monster->IsDead()) return kPop;
    if (m_Timer < 0) {
        m_Timer += dt;
        if (m_Timer < 0) return kRunState;
        m_Timer = m_Interval;
        monster->EnterState(DMS_MOVE_TO_DEST, true, -1);
        monster->m_DecisionTimer = 0;
    }
    const f32 reach = monster->GetTriggerRadius();
    // The negated comparison also ends the attack when the distance is not a number. The cinematic
    // check after it comes before the countdown, so a cinematic pauses the timer.
    if (!(KryMonsterLevel::DistanceSqToPlayer(dungeon, monster) <= reach * reach)) return kPop;
    if (KryMonsterLevel::IsCinematic(dungeon)) return kSkipState;
    if (monster->m_State != DMS_MOVE_TO_DEST) return kPop;
    m_Timer -= dt;
    if (m_Timer <= 0) {
        // The count is tested when the timer runs out, not after a spit, so the controller stays
        // one more interval after its last spiderling. A spit that fails ends the whole attack,
        // even with spits left.
        if (m_SpitsLeft <= 0 || !Spit(monster, dungeon)) return kPop;
        --m_SpitsLeft;
        m_Timer = m_Interval;
    }
    return kSkipState;
}

bool KryAISpiderSpit::Spit(KryMonsterObj* monster, KryDungeonBase* dungeon) {
    KryPlayerObj* player = KryMonsterLevel::Player(dungeon);
    if (!dungeon || !player) return false;
    Vek::RefPtr<KryMonsterTypeData> type(KryMonsterTypeData::Get(kSpiderling, 0, -100));
    const f32 radius = type ? type->m_Radius : 20.0f;
    f32 tx = 0, ty = 0;
    bool found = false;
    for (int i = 0; i < 20 && !found; ++i) {
        tx = player->m_X + Vek::RandFloat(-300.0f, 300.0f);
        ty = player->m_Y + Vek::RandFloat(-300.0f, 300.0f);
        const f32 dx = tx - monster->m_X, dy = ty - monster->m_Y;
        found = dx * dx + dy * dy >= 300.0f && KryMonsterLevel::IsFreeSpot(dungeon, tx, ty, radius);
    }
    if (!found) {
        Vek::Log(Vek::kLogWarning, "Spider spit: couldn't find place");
        return false;
    }
    f32 dx = tx - monster->m_X, dy = ty - monster->m_Y;
    Normalize(dx, dy);
    // Turns the throw direction into one of 16 sectors, counted against the sense of atan2. The
    // added pi / 16 is half a sector, so a sector is centred on its direction and does not begin
    // there.
    f32 angle = kPi / 16 - std::atan2(dy, dx);
    angle = std::fmod(angle, 2 * kPi);
    if (angle < 0) angle += 2 * kPi;
    // The sum is at least 10, and k % 16 below folds it into 0 to 15. Towards +x the angle is pi /
    // 16, giving 0.5 + 10 and so 10; towards +y it is 25 * pi / 16, giving 12.5 + 10, so 22 and
    // after folding 6.
    const s32 k = s32(std::floor(angle / (2 * kPi) * 16 + 10));

    Vek::RefPtr<KryMonsterObj> spawn(new KryMonsterObj());
    spawn->Init(kSpiderling, u8(k % 16), Vek::GetRandomEngine(), 0, true, 0, -100, false, monster->m_X, monster->m_Y);
    spawn->Trigger(0, player, false);
    if (spawn->m_HierInst) spawn->m_HierInst->InsertMover(new KryFadeMover(0.5f, 0, true));
    // The spiderling goes into the dungeon before its throw is set up, so a failed throw has to
    // take it out again; otherwise it would stay behind where the monster stands.
    if (!dungeon->AddObject(spawn.Get(), false)) return false;
    Vek::RefPtr<KryThrowControlObj> control(new KryThrowControlObj());
    if (!control->TrySetupThrow(spawn.Get(), dungeon, 0, 1.0f, 1.0f, 0, 1, {tx, ty})) {
        dungeon->RemoveObject(spawn.Get(), 0);
        return false;
    }
    dungeon->AddObject(control.Get(), false);
    if (monster->m_HierInst)
        monster->m_HierInst->InsertMover(new KryLeapMover(8.0f, 1.0f / (m_Interval * 0.9f), 12.0f * dx, 12.0f * dy));
    if (m_OnSpit) m_OnSpit(monster);
    return true;
}

bool KryAISpiderSpit::Serialize(Vek::ObjectSerializator* ser, KryMonsterObj* monster) {
    if (!KryMonsterAIControllerBase::Serialize(ser, monster)) return false;
    Vek::BlockIO io(ser);
    return io.F32(m_Timer).F32(m_Interval).S32(m_SpitsLeft).Ok() &&
           KrySavedRange(io.Loading(), "KryAISpiderSpit::Serialize")
               .Real("interval", m_Interval, 0, kLongestWait)
               .Real("timer", m_Timer, -1.0e6f, kLongestWait)
               .Int("spits left", m_SpitsLeft, 0, kMostShots)
               .Ok();
}

// ---- charge --------------------------------------------------------------------------

void KryAICharge::Start(KryMonsterObj* monster, KryDungeonBase* dungeon) {
    f32 d2 = 0, range = 0;
    KryDungObj* target = monster->FindTarget(dungeon, d2, range);
    m_DirX = target ? target->m_X - monster->m_X : 0;
    m_DirY = target ? target->m_Y - monster->m_Y : 0;
    // A missing target, or one on the very same spot, leaves a zero vector. Random draws repeat
    // until one has a length. The direction is not changed after this, so the charge does not
    // follow a target that moves away.
    while (!Normalize(m_DirX, m_DirY)) {
        m_DirX = Vek::RandFloat(-1.0f, 1.0f);
        m_DirY = Vek::RandFloat(-1.0f, 1.0f);
    }
    if (monster->HasTag(kTagGhost)) monster->m_Flags |= kDungObjCollideWalls;
}

// Once m_Started is set, a state other than DMS_MOVE_TO_DEST means that something else took the
// monster over, and the charge ends without touching that state. Before that, an idle or moving
// monster charges at once, a casting one is left to finish, and other states are broken off, to
// idle unless the monster is dead.
s32 KryAICharge::Update(f32 dt, KryMonsterObj* monster, KryDungeonBase* dungeon) {
    if (m_Started && monster->m_State != DMS_MOVE_TO_DEST) {
        ReleaseLanding(monster, dungeon);
        return kPop;
    }
    if (monster->m_State == DMS_IDLE) BeginCharge(monster, dungeon);
    if (monster->m_State == DMS_MOVE_TO_DEST) return UpdateCharge(dt, monster, dungeon);
    if (monster->m_State == DMS_CASTING) return kRunState;
    if (!monster->IsDead()) monster->EnterState(DMS_IDLE, false, -1);
    if (monster->HasTag(kTagGhost)) monster->m_Flags &= ~u32(kDungObjCollideWalls);
    ReleaseLanding(monster, dungeon);
    return kPop;
}

void KryAICharge::BeginCharge(KryMonsterObj* monster, KryDungeonBase* dungeon) {
    m_Started = 1;
    monster->EnterState(DMS_MOVE_TO_DEST, false, -1);
    if (m_Dust.Get() || !dungeon) return;
    m_Dust = dungeon->AddFxToObj("effects\\charge_dust.vek", monster, true, true);
    dungeon->PlayDungSoundByName("sound_kry\\monst_misc\\monst_charge.ogg", 0, monster->m_X, monster->m_Y, 1.0f, 1.0f);
}

s32 KryAICharge::UpdateCharge(f32 dt, KryMonsterObj* monster, KryDungeonBase* dungeon) {
    if (!dungeon) return kSkipState;
    if (m_Landing.Get()) {
        UpdateJump(dt, monster, dungeon);
        return kSkipState;
    }
    const f32 step = dt * monster->GetMoveSpeed() * kSpeedFactor;
    const f32 x0 = monster->m_X, y0 = monster->m_Y;
    dungeon->MoveObject(monster, m_DirX * step, m_DirY * step);
    // The distance is measured from the position after the move, so a step that was stopped short
    // counts just for what it covered.
    const f32 mx = monster->m_X - x0, my = monster->m_Y - y0;
    m_Travelled += std::sqrt(mx * mx + my * my);
    if (!dungeon->IsPointOnFloor(monster->m_X, monster->m_Y)) {
        Vek::Log(Vek::kLogError, "Charge: monster left the floor");
        ReleaseLanding(monster, dungeon);
        monster->EnterState(DMS_IDLE, false, -1);
        // A teleport takes over from the charge. It is linked in right behind this controller, and
        // it must take the old m_Next before replacing it, or it would point to itself and the
        // rest of the chain would be lost. Start is called by hand because the teleport is not
        // pushed through the monster.
        Vek::RefPtr<KryMonsterAIControllerBase> teleport(new KryAITeleport(Vek::RandFloat(1.0f, 1.7f)));
        teleport->m_Next = m_Next;
        m_Next = teleport;
        teleport->Start(monster, dungeon);
        return kPop;
    }
    if (m_Travelled > kMaxTravel) {
        ReleaseLanding(monster, dungeon);
        monster->EnterState(DMS_IDLE, false, -1);
        return kPop;
    }
    return kSkipState;
}

void KryAICharge::UpdateJump(f32 dt, KryMonsterObj* monster, KryDungeonBase* dungeon) {
    KryDungObj* landing = m_Landing.Get();
    if (!landing) return;
    f32 rx = landing->m_X - monster->m_X, ry = landing->m_Y - monster->m_Y;
    const f32 remaining = std::sqrt(rx * rx + ry * ry);
    const f32 step = std::min(dt * monster->GetMoveSpeed() * kSpeedFactor, remaining);
    // Once less than 10 units would be left, the monster is set right on the landing spot: from 30
    // units away a step of 25 leaves 5 and ends the jump. The same test keeps the divisions below
    // from a zero distance.
    if (remaining - step >= 10.0f) {
        MoveOnto(dungeon, monster, monster->m_X + rx / remaining * step, monster->m_Y + ry / remaining * step);
        m_Travelled += step;
        return;
    }
    MoveOnto(dungeon, monster, landing->m_X, landing->m_Y);
    ReleaseLanding(monster, dungeon);
}

// Ends a jump, or just resets the flags if there is none, so each way out of the charge can call
// it. It undoes the flag change of TryJumpOverObstacle: the monster is solid again and no longer
// passes low walls.
void KryAICharge::ReleaseLanding(KryMonsterObj* monster, KryDungeonBase* dungeon) {
    if (KryDungObj* landing = m_Landing.Get())
        if (dungeon) dungeon->RemoveObject(landing, 0);
    m_Landing = nullptr;
    monster->m_Flags = (monster->m_Flags & ~u32(kDungObjPassLowWalls)) | kDungObjSolid;
}

bool KryAICharge::TryJumpOverObstacle(KryMonsterObj* monster, KryDungObj* obstacle, KryDungeonBase* dungeon) {
    if (!dungeon || monster->m_Hearts == 0) return false;
    const f32 r = monster->m_Radius, o = obstacle ? obstacle->m_Radius : 0.0f;
    // Looks along the charge for the nearest spot with room. With a radius of 20 and an obstacle
    // of 10 it tries from 62 up to 240 units in steps of 1; an obstacle of 100 would start at 242,
    // beyond the limit, and no jump is tried.
    for (f32 d = 2.0f * (r + 1.0f + o); d < 12.0f * r; d += 0.05f * r) {
        const f32 x = monster->m_X + m_DirX * d, y = monster->m_Y + m_DirY * d;
        if (!KryMonsterLevel::IsFreeSpot(dungeon, x, y, r)) continue;
        monster->m_Flags = (monster->m_Flags & ~u32(kDungObjSolid)) | kDungObjPassLowWalls;
        // The same value goes to the jump and to the reserved spot, so the two must be changed
        // together. It grows with the distance: 4 radii give 0.75, 8 radii give 1.25.
        monster->InsertJumpMover(40.0f, (d / r) * 0.125f + 0.25f);
        Vek::RefPtr<KryDungObj> spot = KryCreateDungObj("KryReservedSpaceObj");
        KryIReservedSpace* reserved = KryAs<KryIReservedSpace>(spot.Get());
        if (!reserved) return false;
        reserved->Setup(r, (d / r) * 0.125f + 0.25f, "KryAICharge::TryJumpOverObstacle", 0x4903);
        spot->SetPos(x, y);
        if (!dungeon->AddObject(spot.Get(), false)) return false;
        m_Landing = spot.Get();
        return true;
    }
    return false;
}

// Does not end the controller itself: Update pops when it finds a started charge out of
// DMS_MOVE_TO_DEST.
void KryAICharge::Impact(KryMonsterObj* monster, KryDungeonBase* dungeon) {
    if (dungeon) dungeon->AddEarthshake(0.2f);
    ReleaseLanding(monster, dungeon);
    const bool waves = !KryMonsterValues::GameSwitches().m_UniversalStatus || monster->m_BossData;
    if (waves) {
        if (monster->HasTag(kTagFire)) monster->FireExplosion(3);
        if (monster->HasTag(kTagPoison) || (monster->m_Status & kMnstPoisonImmune)) monster->PoisonExplosion(3);
        if (monster->HasTag(kTagIce)) monster->IceExplosion(3);
    }
    if (KryDungObj* dust = m_Dust.Get())
        if (dungeon) dungeon->RemoveObject(dust, 0);
    m_Dust = nullptr;
    monster->Stun(nullptr, 1.0f);
}

void KryAICharge::HitPlayer(KryMonsterObj* monster, KryDungObj* player, KryDungeonBase* dungeon) {
    if (!player) return;
    player->Stun(monster, 1.0f);
    KryDamageRecord hit;
    hit.m_Amount = monster->m_TypeData ? monster->m_TypeData->m_CritDmg : 1;
    hit.m_Flags = 4;
    player->Damage(monster, hit, dungeon, m_DirX, m_DirY);
}

bool KryAICharge::Serialize(Vek::ObjectSerializator* ser, KryMonsterObj* monster) {
    if (!KryMonsterAIControllerBase::Serialize(ser, monster)) return false;
    Vek::BlockIO io(ser);
    if (!io.F32(m_DirX).F32(m_DirY).F32(m_Travelled).U8(m_Started).Ok()) return false;
    // The direction is a unit vector (or none yet); anything else moves the
    // monster to places that are not numbers.
    if (!(std::fabs(m_DirX) <= 1.001f && std::fabs(m_DirY) <= 1.001f) || !KryIsSavedFloat(m_Travelled)) return false;
    if (!SerializeRef(ser, m_Dust)) return false;
    return LevelVersion() > 2 ? SerializeRef(ser, m_Landing) : true;
}

// ---- teleport away -------------------------------------------------------------------

KryAITeleportAway::KryAITeleportAway(f32 delay, bool shockwave, s32 boltCount)
    : KryAITeleport(delay), m_Shockwave(shockwave), m_BoltCount(boltCount) {}

s32 KryAITeleportAway::Update(f32 dt, KryMonsterObj* monster, KryDungeonBase* dungeon) {
    if (const s32 answer = TeleportPrologue(monster, dungeon, m_Target); answer >= 0) return answer;
    KryDungObj* target = m_Target.Get();
    m_Delay -= dt;
    if (m_Delay <= 0 && dungeon) {
        // Path walkers ask for a point 400 to 900 units along the player's path; the others get
        // one on a ring 400 to 500 units around the target. A path lookup that fails uses up one
        // of the 90 tries.
        const bool walker = monster->GetMoveStyle() == kMovePathWalker;
        for (int tryNo = 0; tryNo < 90; ++tryNo) {
            Vek::Point2D_f32 p;
            if (walker) {
                if (!KryMonsterLevel::GetPointAlongPlayerPath(dungeon, 400.0f + Vek::RandFloat(0, 500.0f), p, nullptr,
                                                              nullptr, nullptr))
                    continue;
            } else {
                const f32 a = Vek::RandFloat(-kPi, kPi), d = Vek::RandFloat(400.0f, 500.0f);
                p = {target->m_X + std::cos(a) * d, target->m_Y + std::sin(a) * d};
            }
            if (!KryMonsterLevel::IsFreeSpot(dungeon, p.m_X, p.m_Y, monster->m_Radius)) continue;
            Appear(dungeon, monster, p.m_X, p.m_Y, TRANS_TELEPORT);
            if (m_Shockwave) {
                Vek::RefPtr<KryShockwave2Obj> wave(new KryShockwave2Obj());
                wave->Setup(dungeon, 1, 4, 0, 1, 2, 0, 0, 0, -1.0f, monster->m_DrawnX, monster->m_DrawnY);
                wave->AddTrackedObj(monster);
                dungeon->AddObject(wave.Get(), false);
            }
            if (m_BoltCount > 0)
                KryMonsterLevel::ThrowElectricBolts(dungeon, monster, 0, 3, monster->m_X, monster->m_Y, nullptr);
            return kPop;
        }
        m_Delay = 0.1f;
    }
    if (dungeon) MoveOnto(dungeon, monster, target->m_X, target->m_Y);
    return kSkipState;
}

bool KryAITeleportAway::Serialize(Vek::ObjectSerializator* ser, KryMonsterObj* monster) {
    if (!KryAITeleport::Serialize(ser, monster)) return false;
    bool shockwave = m_Shockwave;
    Vek::BlockIO io(ser);
    io.Bool(shockwave).S32(m_BoltCount);
    m_Shockwave = shockwave;
    return io.Ok();
}

// ---- teleport bolt ------------------------------------------------------------------

namespace {

// Marks the bolt that carries the monster. Update sets it right after the shot, and the landing
// test passes it to the object search so that the bolt does not block its own landing.
constexpr u32 kBoltCarrier = 0x80000;

// On the floor, no wall and no solid object but the bolt within the radius.
bool IsBoltLanding(KryDungeonBase* dungeon, f32 x, f32 y, f32 radius) {
    return dungeon->IsPointOnFloor(x, y) && !dungeon->TestWallsInRadius(x, y, radius) &&
           !dungeon->FindObjectInRadius(kBoltCarrier, x, y, radius);
}

}  // namespace

KryAITeleportBolt::KryAITeleportBolt(u8 element, f32 time) : m_Timer(time), m_Element(element) {}

void KryAITeleportBolt::Start(KryMonsterObj* monster, KryDungeonBase*) { SetTravelLight(monster); }

// Makes the monster appear where it stands, so it must be moved to the landing spot before the
// call. Ghost movement keeps an anchor of its own, which has to move along or it would still name
// the old place.
void KryAITeleportBolt::Land(KryMonsterObj* monster) {
    monster->SetPos(monster->m_X, monster->m_Y);
    if (monster->GetMoveStyle() == kMoveGhost && monster->m_MoveData) {
        auto* g = static_cast<KryGhostMoveData*>(monster->m_MoveData);
        g->m_AnchorX = monster->m_X;
        g->m_AnchorY = monster->m_Y;
        monster->SetDestination(monster->m_X, monster->m_Y);
    }
    monster->m_Flags |= 0x3;
    ClearTravelLight(monster);
    monster->EnterState(DMS_APPEAR, false, s8(m_Element + 2));
    monster->m_Flags &= ~u32(0x20000);
    monster->m_DecisionTimer = 1.0f;
}

s32 KryAITeleportBolt::Update(f32 dt, KryMonsterObj* monster, KryDungeonBase* dungeon) {
    if (!dungeon || KryMonsterLevel::IsCinematic(dungeon)) return kSkipState;
    if (monster->m_State == DMS_IDLE) {
        Disappear(monster, s8(m_Element + 2));
        KryDungObj* player = KryMonsterLevel::Player(dungeon);
        const Vek::Point2D_f32 aim =
            player ? player->GetPos() : Vek::Point2D_f32{f32(dungeon->m_CameraX), f32(dungeon->m_CameraY)};
        KryDungObj* bolt =
            KryMonsterLevel::ShootMissile(dungeon, monster, m_Element + 18u, 0, 0.0f, 0.5f, aim.m_X, aim.m_Y);
        if (bolt) bolt->m_Flags |= kBoltCarrier;
        m_Missile = bolt;
        return kSkipState;
    }
    if (monster->m_State != DMS_HIDDEN) return kRunState;
    const f32 r = monster->m_Radius;
    if (KryDungObj* bolt = m_Missile.Get()) {
        MoveOnto(dungeon, monster, bolt->m_X, bolt->m_Y);
        if (!dungeon->IsPointOnFloor(monster->m_X, monster->m_Y)) m_Timer = std::min(m_Timer, 0.5f);
        m_Timer -= dt;
        if (m_Timer <= 0 && IsBoltLanding(dungeon, monster->m_X, monster->m_Y, r)) {
            Land(monster);
            dungeon->RemoveObject(bolt, 0);
            return kPop;
        }
        // Below zero the timer paces new aims for a bolt that finds no landing. The first comes at
        // about -0.33 and sets -1, which is just outside this window; past -2 the timer goes to
        // -0.34 and back into it, so the bolt gets a new point near the camera about once a
        // second.
        if (m_Timer > -1.0f && m_Timer < -0.33f) {
            const f32 tx = f32(dungeon->m_CameraX) + Vek::RandFloat(-100.0f, 100.0f);
            const f32 ty = f32(dungeon->m_CameraY) + Vek::RandFloat(-100.0f, 100.0f);
            if (KryIMissile* missile = dynamic_cast<KryIMissile*>(bolt)) missile->SetSeekPoint(0, {tx, ty});
            m_Timer = -1.0f;
        } else if (m_Timer < -2.0f) {
            m_Timer = -0.34f;
        }
        return kSkipState;
    }
    // The bolt is gone: the nearest free spot of four growing rings.
    const f32 ox = monster->m_X, oy = monster->m_Y;
    for (u32 k = 0; k < 4; ++k) {
        const f32 ring = 100.0f * f32(k + 1);
        for (u32 tryNo = 0; tryNo < 10; ++tryNo) {
            const f32 x = ox + Vek::RandFloat(-ring, ring), y = oy + Vek::RandFloat(-ring, ring);
            if (!IsBoltLanding(dungeon, x, y, r)) continue;
            MoveOnto(dungeon, monster, x, y);
            Land(monster);
            // A bolt from the old spot to the new one, its bend turned off the line at 0.67 of the way.
            const f32 a = Vek::RandFloat(-0.25f * std::numbers::pi_v<f32>, 0.25f * std::numbers::pi_v<f32>);
            // The bend is the vector to 0.67 of the way, turned by up to 45 degrees around the old
            // spot. From (0, 0) to (100, 0) it is (67, 0) without a turn and about (47, 47) with
            // the full one.
            const f32 bx = 0.67f * (x - ox), by = 0.67f * (y - oy);
            Vek::RefPtr<KryLighningObj> flash(new KryLighningObj());
            flash->Setup(nullptr, "Teleport Others", x, y, ox, oy, ox + bx * std::cos(a) - by * std::sin(a),
                         oy + bx * std::sin(a) + by * std::cos(a));
            flash->SetPos(x, y);
            dungeon->AddObject(flash.Get(), false);
            dungeon->PlayDungSoundByName("sound_kry\\magic_lightning.ogg", 0, x, y, 1.0f, 1.0f);
            return kPop;
        }
    }
    // With no place found in 40 tries, the monster is put into DMS_DEAD and does not stay hidden
    // for good.
    monster->EnterState(DMS_DEAD, false, -1);
    return kPop;
}

bool KryAITeleportBolt::Serialize(Vek::ObjectSerializator* ser, KryMonsterObj* monster) {
    if (!KryMonsterAIControllerBase::Serialize(ser, monster)) return false;
    if (!SerializeRef(ser, m_Missile)) return false;
    Vek::BlockIO io(ser);
    io.F32(m_ReservedTimer).F32(m_Timer).U8(m_Element);
    // The element picks both the missile kind, 19 to 21, and the transition, 3 to 5, so a value
    // outside 1 to 3 is refused.
    return io.Ok() && KryIsSavedFloat(m_ReservedTimer) && KryIsSavedFloat(m_Timer) && m_Element >= 1 &&
           m_Element <= 3;
}
