/*
 * Controllers for a monster that flees, teleports, chases its target unseen or breaks out in
 * anger. The teleport and the chase share one pattern: they count a delay down while the monster
 * rides on the target's position, then draw random spots until one is free, put the monster there
 * and enter DMS_APPEAR; if none is free they try again 0.1 seconds later. Fleeing moves the
 * monster step by step through short random legs instead. Anger runs through numbered phases, so
 * that its outbreak happens once, and may push a spider spit controller onto the monster.
 */
#include "game/creatures/ai/kry_ai_controllers.h"

#include "engine/core/files/object_serializator.h"
#include "engine/core/root/random.h"
#include "engine/particles/particle_io.h"
#include "game/creatures/ai/kry_ai_behaviours.h"
#include "game/creatures/ai/kry_ai_support.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/monsters/monster_level.h"
#include "game/creatures/monsters/monster_values.h"
#include "game/creatures/movers/color_movers.h"
#include "game/creatures/movers/jitter_movers.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/dungeon/kry_dung_ifaces.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/objects/kry_level_objects.h"

#include <cmath>

VEK_IMPLEMENT_CLASS(KryAIEscape, "KryAIEscape",
                    Vek::ClassSpec<KryAIEscape>().OneFactory().Base<KryMonsterAIControllerBase>())
VEK_IMPLEMENT_CLASS(KryAITeleport, "KryAITeleport",
                    Vek::ClassSpec<KryAITeleport>().OneFactory().Base<KryMonsterAIControllerBase>())
VEK_IMPLEMENT_CLASS(KryAISpiderChase, "KryAISpiderChase",
                    Vek::ClassSpec<KryAISpiderChase>().OneFactory().Base<KryMonsterAIControllerBase>())
VEK_IMPLEMENT_CLASS(KryAIAnger, "KryAIAnger",
                    Vek::ClassSpec<KryAIAnger>().OneFactory().Base<KryMonsterAIControllerBase>())

using namespace KryAISupport;

namespace {

constexpr f32 kPi = 3.14159265358979f;

}  // namespace

// ---- escape --------------------------------------------------------------------

KryAIEscape::KryAIEscape(KryDungObj* threat, f32 duration) : m_Threat(threat), m_TimeLeft(duration) {}

// Without a threat the monster flees from the player. The tint gets user id 201, by which Stop
// finds it again.
void KryAIEscape::Start(KryMonsterObj* monster, KryDungeonBase* dungeon) {
    if (!m_Threat.Get()) m_Threat = KryMonsterLevel::Player(dungeon);
    PickDestination(monster);
    if (m_React && monster->m_HierInst) {
        auto* tint = new KryColorizeMover(-1.0f, Vek::Color(0xFFFF80FFu), Vek::Color(0xFF400060u), 0.1f, 0.0f);
        tint->SetUserID(201);
        monster->m_HierInst->InsertMover(tint);
    }
}

void KryAIEscape::Stop(KryMonsterObj* monster, KryDungeonBase*) {
    monster->m_Status &= ~u32(kMnstFleeMark);
    if (!monster->m_HierInst) return;
    monster->m_HierInst->ForEachMover([](Vek::HierMover* m) {
        if (m->GetUserID() == 201 && Vek::VekCast<KryColorizeMover>(m)) m->Kill(-1.0f);
    });
}

// Picks a point 5 to 30 units away, on the side turned from the threat, with a random turn of up
// to 45 degrees. With the threat at (0, 0), the monster at (10, 0) and no turn, the point lies
// between x = 15 and x = 40. New turns on such short legs make the path zigzag. Without a threat
// it returns false, and Update ends the flight when it next needs a point.
bool KryAIEscape::PickDestination(KryMonsterObj* monster) {
    KryDungObj* threat = m_Threat.Get();
    if (!threat) return false;
    f32 vx = monster->m_X - threat->m_X, vy = monster->m_Y - threat->m_Y;
    const f32 a = Vek::RandFloat(-kPi / 4, kPi / 4);
    const f32 c = std::cos(a), s = std::sin(a);
    f32 rx = vx * c - vy * s, ry = vx * s + vy * c;
    const f32 len = std::sqrt(rx * rx + ry * ry);
    // A monster exactly on its threat has no direction away from it; the vector stays zero and the
    // destination is its own spot.
    if (len > 0) {
        rx /= len;
        ry /= len;
    }
    const f32 distance = 5.0f + f32(Vek::GetRandomEngine().Next() % 26);
    m_DestX = monster->m_X + rx * distance;
    m_DestY = monster->m_Y + ry * distance;
    monster->SetDestination(m_DestX, m_DestY);
    return true;
}

s32 KryAIEscape::Update(f32 dt, KryMonsterObj* monster, KryDungeonBase* dungeon) {
    // A negative timer means that the loot has been dropped or is not due, so it falls once, on
    // the frame in which the timer passes zero.
    if (m_DropsLoot && m_LootTimer >= 0) {
        m_LootTimer -= dt;
        if (m_LootTimer < 0) monster->DropEscapeLoot(dungeon);
    }
    auto anchor = [&] {
        if (monster->GetMoveStyle() == kMoveGhost && monster->m_MoveData) {
            auto* g = static_cast<KryGhostMoveData*>(monster->m_MoveData);
            g->m_AnchorX = monster->m_X;
            g->m_AnchorY = monster->m_Y;
        }
    };
    if (monster->m_State == DMS_MOVE_TO_DEST) {
        monster->m_Status |= kMnstFleeMark;
        m_TimeLeft -= dt;
        if (m_TimeLeft <= 0) {
            anchor();
            return kPop;
        }
        const f32 step = monster->GetMoveSpeed() * dt * KryMonsterValues::Global("haste_multiplier");
        const f32 dx = m_DestX - monster->m_X, dy = m_DestY - monster->m_Y;
        const f32 d = std::sqrt(dx * dx + dy * dy);
        if (d < step) {
            const s32 result = PickDestination(monster) ? kSkipState : kPop;
            anchor();
            return result;
        }
        // The test for d > 0 covers a step of 0 on the goal itself, which gets past the comparison
        // above and would divide by zero.
        if (dungeon && d > 0) dungeon->MoveObject(monster, dx / d * step, dy / d * step);
        return kSkipState;
    }
    if (m_Attack && monster->m_State == DMS_IDLE) {
        monster->EnterState(DMS_MOVE_TO_DEST, false, -1);
        return kSkipState;
    }
    m_TimeLeft -= dt;
    // With m_Attack set the controller does not end here but in the moving branch above, so the
    // monster finishes its present state first. Without it, time spent in other states counts too
    // and can end the flight.
    return m_Attack || m_TimeLeft > 0 ? kRunState : kPop;
}

bool KryAIEscape::Serialize(Vek::ObjectSerializator* ser, KryMonsterObj* monster) {
    if (!KryMonsterAIControllerBase::Serialize(ser, monster)) return false;
    if (!SerializeRef(ser, m_Threat)) return false;
    Vek::BlockIO io(ser);
    io.F32(m_DestX).F32(m_DestY).F32(m_TimeLeft);
    // Older data ends before these six fields, which then keep the values they had.
    if (LevelVersion() > 2)
        io.F32(m_Strength).F32(m_LootTimer).Bool(m_React).Bool(m_Spread).Bool(m_Attack).Bool(m_DropsLoot);
    return io.Ok() && KryIsSavedFloat(m_DestX) && KryIsSavedFloat(m_DestY) && KryIsSavedFloat(m_TimeLeft) &&
           KryIsSavedFloat(m_Strength) && KryIsSavedFloat(m_LootTimer);
}

// ---- teleport ------------------------------------------------------------------

KryAITeleport::KryAITeleport(f32 delay) : m_Delay(delay) {
    // The player of the current dungeon is the default target. Data of version 2 and older holds
    // no target, so a controller loaded from it depends on this one.
    if (KryDungeonBase* d = KryDungeonBase::GetCurrent()) m_Target = KryMonsterLevel::Player(d);
}

void KryAITeleport::Start(KryMonsterObj* monster, KryDungeonBase*) { SetTravelLight(monster); }

s32 KryAITeleport::Update(f32 dt, KryMonsterObj* monster, KryDungeonBase* dungeon) {
    if (const s32 answer = TeleportPrologue(monster, dungeon, m_Target); answer >= 0) return answer;
    KryDungObj* target = m_Target.Get();
    m_Delay -= dt;
    if (m_Delay <= 0 && dungeon) {
        // Against the player the radius comes from the monster's type, capped at 950; 250 stands
        // in for missing type data and is used for other targets.
        f32 ring = Vek::VekCast<KryPlayerObj>(target)
                       ? std::min<f32>(monster->m_TypeData ? monster->m_TypeData->m_AttRad : 250, 950.0f)
                       : 250.0f;
        for (u32 tryNo = 0; tryNo < 10; ++tryNo) {
            f32 r = ring, x = target->m_X, y = target->m_Y;
            for (u32 draw = 0; draw < 100; ++draw) {
                // Draws a point in the band between half the radius and the radius around the
                // target. The radius grows by 1 a draw: from 250 the first draw accepts 125.5 to
                // 251 units. After 100 draws the last point is used even if it lies outside the
                // band, so the loop has an end.
                r += 1.0f;
                x = target->m_X + Vek::RandFloat(-r, r);
                y = target->m_Y + Vek::RandFloat(-r, r);
                const f32 dx = x - target->m_X, dy = y - target->m_Y, d2 = dx * dx + dy * dy;
                if (d2 <= r * r && d2 >= r * r / 4) break;
            }
            if (KryMonsterLevel::IsFreeSpot(dungeon, x, y, monster->m_Radius)) {
                ClearTravelLight(monster);
                MoveOnto(dungeon, monster, x, y);
                monster->m_Flags = (monster->m_Flags | 0x3) & ~u32(0x20000);
                monster->EnterState(DMS_APPEAR, false, TRANS_TELEPORT);
                return kPop;
            }
        }
        m_Delay = 0.1f;
    }
    if (dungeon) MoveOnto(dungeon, monster, target->m_X, target->m_Y);
    return kSkipState;
}

bool KryAITeleport::Serialize(Vek::ObjectSerializator* ser, KryMonsterObj* monster) {
    if (!KryMonsterAIControllerBase::Serialize(ser, monster)) return false;
    Vek::BlockIO io(ser);
    if (!io.F32(m_Delay).Ok() || !KryIsSavedFloat(m_Delay)) return false;
    return LevelVersion() > 2 ? SerializeRef(ser, m_Target) : true;
}

// ---- spider chase ----------------------------------------------------------------

KryAISpiderChase::KryAISpiderChase(f32 delay, KryMonsterObj* monster, KryDungObj* target)
    : m_Target(target), m_Timer(delay) {
    // Built without a monster, the controller sets just its own fields; Update sets 0x20000 again
    // on each hidden frame.
    if (!monster) return;
    SetTravelLight(monster);
    monster->m_Flags = (monster->m_Flags & ~u32(0x83)) | 0x20000;
}

s32 KryAISpiderChase::Update(f32 dt, KryMonsterObj* monster, KryDungeonBase* dungeon) {
    if (monster->m_State != DMS_HIDDEN) return kRunState;
    monster->m_Flags |= 0x20000;
    KryDungObj* target = m_Target.Get();
    if (!target) {
        f32 d2 = 0, range = 0;
        m_Target = monster->FindTarget(dungeon, d2, range);
        return kSkipState;
    }
    m_Timer -= dt;
    if ((m_Timer <= 0 || monster->m_Hearts == 0) && dungeon) {
        const f32 r = monster->m_TypeData ? f32(monster->m_TypeData->m_AttRad) : 100.0f;
        for (u32 tryNo = 0; tryNo < 10 && r > 0; ++tryNo) {
            f32 dx = 0, dy = 0;
            // Draws from the square until the point is inside the circle, which spreads the points
            // evenly over its area. About 78 of 100 draws fit, so the loop is short.
            do {
                dx = Vek::RandFloat(-r, r);
                dy = Vek::RandFloat(-r, r);
            } while (dx * dx + dy * dy > r * r);
            const f32 x = target->m_X + dx, y = target->m_Y + dy;
            if (KryMonsterLevel::IsFreeSpot(dungeon, x, y, monster->m_Radius)) {
                ClearTravelLight(monster);
                MoveOnto(dungeon, monster, x, y);
                monster->m_Flags = (monster->m_Flags | 0x3) & ~u32(0x20000);
                monster->EnterState(DMS_APPEAR, false, -1);
                return kPop;
            }
        }
        m_Timer = 0.1f;
    }
    if (dungeon) MoveOnto(dungeon, monster, target->m_X, target->m_Y);
    return kSkipState;
}

bool KryAISpiderChase::Serialize(Vek::ObjectSerializator* ser, KryMonsterObj* monster) {
    if (!KryMonsterAIControllerBase::Serialize(ser, monster)) return false;
    Vek::BlockIO io(ser);
    io.F32(m_Timer);
    if (!io.Ok() || !KryIsSavedFloat(m_Timer)) return false;
    // Loading adds 2 to 4 seconds at random, so a timer saved at 0.5 comes back between 2.5 and
    // 4.5, and spiders saved together tend to come out at different times.
    if (io.Loading()) m_Timer += Vek::RandFloat(2.0f, 4.0f);
    return true;
}

// ---- anger -------------------------------------------------------------------

s32 KryAIAnger::Update(f32 dt, KryMonsterObj* monster, KryDungeonBase* dungeon) {
    // Phase 0 waits for an idle monster and starts the tint and the shake. Phase 1 runs for 1 /
    // 1.33, about 0.75 seconds, and ends in the heal and the outbreak; phase 2 holds the monster
    // for 1 / 1.5, about 0.67 seconds more; a later phase pops.
    switch (m_Phase) {
        case 0: {
            if (monster->m_State != DMS_IDLE) return kRunState;
            static const u32 kColors[4] = {0xFF000000u, 0xFFFF4000u, 0xFF0000FFu, 0xFF00FF00u};
            const u8 element = monster->m_TypeData ? monster->m_TypeData->GetAttackElement() : 0;
            if (monster->m_HierInst) {
                monster->m_HierInst->InsertMover(new KryColorizeMover(
                    1.0f, Vek::Color(0xFFFFFFFFu), Vek::Color(kColors[element < 4 ? element : 0]), 0.25f, 0.0f));
                auto* shake = new KryMonsterShakeMover();
                shake->m_Amount = 0.75f;
                shake->m_Duration = 0.3f * 3.0f;
                monster->m_HierInst->InsertMover(shake);
                m_ShakeMover = shake;
            }
            m_Phase = 1;
            m_Timer = 0;
            return kRunState;
        }
        case 1:
            m_Timer += dt * 1.33f;
            if (m_Timer < 1.0f) return kSkipState;
            monster->Heal(m_HeartsBack);
            if (dungeon)
                dungeon->PlayDungSoundByName("sound_kry\\volume_light_short.ogg", 0, monster->m_X, monster->m_Y, 1.0f,
                                             1.0f);
            if (dungeon && monster->m_TypeData) Outbreak(monster, dungeon);
            if (monster->m_TypeData) monster->m_TypeData->CallOnEvent(monster, BME_ANGRY);
            m_Phase = 2;
            m_Timer = 0;
            return kSkipState;
        case 2:
            m_Timer += dt * 1.5f;
            if (m_Timer > 1.0f) {
                m_Phase = 3;
                m_Timer = 0;
            }
            return kSkipState;
        default: return kPop;
    }
}

// Poison wins over fire and fire over ice, and either the monster's kind or its attack element is
// enough: a fire monster with attack element 3 gets a poison wave. The caller must have made sure
// that there is type data.
KryShockwave2Obj* KryAIAnger::Shockwave(KryMonsterObj* monster, KryDungeonBase* dungeon) {
    const u8 element = monster->m_TypeData->GetAttackElement();
    u8 e = 0;
    if (monster->IsPoisonMonster() || element == 3)
        e = 3;
    else if (monster->IsFireMonster() || element == 1)
        e = 1;
    else if (monster->IsIceMonster() || element == 2)
        e = 2;
    Vek::RefPtr<KryShockwave2Obj> wave(new KryShockwave2Obj());
    wave->Setup(dungeon, e, 5, 0, 1, 1, 0, 0, 0, -1.0f, monster->m_X, monster->m_Y);
    wave->AddTrackedObj(monster);
    dungeon->AddObject(wave.Get(), false);
    return wave.Get();
}

// The hundreds of the type id name the family, so 102 falls under 1 and 501 under 5. A family
// without a case gets no outbreak, though the heal and the event in Update still happen.
void KryAIAnger::Outbreak(KryMonsterObj* monster, KryDungeonBase* dungeon) {
    switch (monster->m_TypeData->m_TypeId / 100) {
        case 1:
            Shockwave(monster, dungeon);
            monster->FireExplosion(4);
            KryMonsterLevel::SpawnMonstersAroundPointJump(dungeon, 102, 3, 1, monster->m_Radius * 12.0f, -100, 0,
                                                          monster->m_X, monster->m_Y);
            break;
        case 3:
            Shockwave(monster, dungeon);
            KryMonsterLevel::ThrowIcicles(dungeon, 3, monster->m_X, monster->m_Y);
            break;
        case 5: {
            // The wave follows the spitter on each spit.
            Vek::WeakPtr<KryShockwave2Obj> wave(Shockwave(monster, dungeon));
            // Rate 4 makes an interval of 0.25 seconds. After the wind-up of 0.25 the first
            // spiderling comes at about 0.5 seconds and the sixth at about 1.75.
            auto* spit = new KryAISpiderSpit(4.0f, 6);
            // The callback holds the wave weakly, so it neither keeps it alive nor touches it once
            // it has gone.
            spit->m_OnSpit = [wave](KryMonsterObj* spitter) {
                if (KryShockwave2Obj* w = wave.Get()) w->AddTrackedObj(spitter);
            };
            monster->PushAIController(spit);
            break;
        }
        case 6: {
            const u16 damage = monster->m_TypeData->m_DmgMin;
            const f32 hit = monster->GetHitChance();
            for (int i = 0; i < 9; ++i) {
                // Nine missiles 40 degrees apart close the full circle of 360.
                const f32 a = f32(i) * 40.0f * kPi / 180.0f;
                const f32 dx = std::cos(a), dy = std::sin(a);
                KryMonsterLevel::LaunchMissile(dungeon, monster, 8, damage, hit, monster->m_X + dx * monster->m_Radius,
                                               monster->m_Y + dy * monster->m_Radius, dx, dy, 0);
            }
            break;
        }
        case kRockFamily:
            Shockwave(monster, dungeon);
            DropRock(dungeon);
            break;
        default: break;
    }
}

void KryAIAnger::DropRock(KryDungeonBase* dungeon) {
    KryDungObj* player = KryMonsterLevel::Player(dungeon);
    if (!player) return;
    const Vek::RefPtr<KryDungObj> rock = KryCreateDungObj(KryClassName::kAvalanche);
    KryIAvalanche* fall = KryAs<KryIAvalanche>(rock.Get());
    if (!fall) return;
    rock->m_Flags |= 0x2;
    fall->Setup(1.0f, 0, 0, kRockKind, 0, player->GetPos());
    dungeon->AddObject(rock.Get(), false);
}

bool KryAIAnger::Serialize(Vek::ObjectSerializator* ser, KryMonsterObj* monster) {
    if (!KryMonsterAIControllerBase::Serialize(ser, monster)) return false;
    Vek::BlockIO io(ser);
    // The phase needs no range check, as Update pops for a value above 2.
    io.F32(m_Timer).U16(m_HeartsBack).U8(m_Phase);
    if (!io.Ok() || !KryIsSavedFloat(m_Timer)) return false;
    return SerializeUnkeptRef(ser);
}
