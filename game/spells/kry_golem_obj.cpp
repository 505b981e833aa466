/*
 * Runs the golem that fights beside the hero as a state machine. Summon finds a free place, builds
 * a new golem and orders the old one to disappear; Update then steps the current state, and
 * SetState is the usual way from one state to the next because it also starts and stops the
 * matching animation. Orders to die or disappear go through Damage, so they share one path with
 * death by blows. Rising, sinking and crumbling end when the reference to their renderer becomes
 * empty, which Update and Dying poll.
 */
#include "game/spells/kry_golem_obj.h"

#include "engine/animation/hier_crumble_renderer.h"
#include "engine/animation/hier_hierarchy.h"
#include "engine/animation/hier_instance.h"
#include "engine/core/object/class.h"
#include "engine/core/root/log.h"
#include "engine/core/root/random.h"
#include "engine/graphics/transforms.h"
#include "engine/particles/particle_effect.h"
#include "engine/particles/particle_io.h"
#include "game/app/kry_generic_effect_params.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/monsters/kry_monster_records.h"
#include "game/creatures/movers/action_movers.h"
#include "game/creatures/movers/color_movers.h"
#include "game/creatures/movers/fade_movers.h"
#include "game/creatures/movers/floor_appear_movers.h"
#include "game/creatures/movers/hier_floor_appear_renderer.h"
#include "game/creatures/movers/jitter_movers.h"
#include "game/creatures/movers/sequence_movers.h"
#include "game/creatures/player/kry_player_hooks.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/creatures/player/player_game.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/objects/kry_saved_place.h"
#include "game/objects/kry_level_objects.h"
#include "game/objects/kry_part_fx_obj.h"
#include "game/objects/kry_web_trap_objs.h"
#include "game/spells/kry_spell_kit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

using namespace KrySpellKit;

VEK_IMPLEMENT_CLASS(KryGolemObj, "KryGolemObj",
                    Vek::ClassSpec<KryGolemObj>().UnnamedOnly().Base<KryVisualBaseSmoothedObj>())

namespace {

// The pitch of a golem of the level: a semitone lower per level.
f32 LevelPitch(u8 level) { return 1.0f / std::pow(1.0594631f, f32(level)); }

bool GolemCardCounts() { return Counts(CardOfClass(KryGolemObj::kGolemCard, nullptr)); }

bool BookCounts(u32 id, const char* cls) { return Counts(CardOfClass(id, cls)); }

// The book's trigger chance: the card's value for its level.
f32 BookChance(u32 id) { return KryHero::CardChance(id); }

}  // namespace

// Ranges and speed come from the dungeon globals at construction and are not written by Serialize,
// so a loaded golem uses the current values.
KryGolemObj::KryGolemObj() {
    SetHierarchy(kHierarchy, 0);
    m_Flags = 0x10B;
    m_Radius = 40.0f;
    m_OutlineColor = 2;
    m_AttackRange = KryHero::DungeonGlobal("golem_attack_range");
    m_FightDistance = KryHero::DungeonGlobal("golem_max_dist_from_player_fight");
    m_FollowDistance = KryHero::DungeonGlobal("golem_max_dist_from_player");
    m_WanderDistance = KryHero::DungeonGlobal("golem_max_dist_from_player_wander");
    m_MoveSpeed = KryHero::DungeonGlobal("golem_move_speed");
}

KryGolemObj::~KryGolemObj() = default;

KryGolemObj* KryGolemObj::GetStanding() {
    KryGolemObj* golem = Get();
    return golem && !golem->IsDead() && !golem->m_Remove ? golem : nullptr;
}

// Depends on m_Scale, so it has to run after the scale is set or loaded: a scale of 0.7 gives 3.5,
// a scale of 1.0 gives 5.
void KryGolemObj::SetupLight() {
    const f32 s = m_Scale * 5.0f;
    SetLightParams(s, Vek::Color(185, 225, 255, 255), 2, false, false);
}

void KryGolemObj::Init(u8 level, f32 x, f32 y, f32 appearDelay, f32 appearFactor) {
    m_Level = level;
    SetPos(x, y);
    static const u8 kDamage[3] = {3, 4, 5};
    static const f32 kScale[3] = {0.7f, 0.85f, 1.0f};
    if (level <= 2) {
        m_BlowDamage = kDamage[level];
        m_Scale = kScale[level];
    } else {
        // A level beyond the tables is turned into level 0 with a blow damage of 1, so later
        // lookups by level stay in range.
        Vek::Log(Vek::kLogWarning, "Golem Init level not properly set");
        m_Level = 0;
        m_BlowDamage = 1;
        m_Scale = 1.0f;
    }
    // Health grows by one base amount per level: a base of 100 gives 100, 200 and 300. The product
    // is formed in 32 bits and capped, because the fields hold 16.
    const u32 base = u32(KryHero::DungeonGlobal("golem_health"));
    m_Health = m_MaxHealth = u16(std::min<u32>(base * (u32(m_Level) + 1), 0xFFFF));
    SetupLight();
    // Set before the state, since SetState(kAppearing) runs Appear at once and Appear takes its
    // speed from this factor.
    m_AppearFactor = appearFactor;
    if (appearDelay > 0) {
        // Written directly: SetState would put the timer back to zero. Update counts the delay
        // down and then enters kAppearing.
        m_State = kAppearDelay;
        m_Timer = appearDelay;
    } else {
        SetState(kAppearing);
    }
    m_Ready = true;
}

// Returns false without a hero, while the current golem is still coming or going, or when no place
// is found. The new golem takes over the old one's share of health, not its absolute value.
bool KryGolemObj::Summon(KryDungeon* dungeon, u8 level) {
    KryDungObj* hero = dungeon ? dungeon->GetPlayerObj() : nullptr;
    if (!hero) return false;
    f32 h = 1.0f, factor = 1.0f;
    if (KryGolemObj* old = Get()) {
        // This range test relies on the order of the state values, so a state inserted between the
        // two would also block a summon.
        if (old->m_State >= kAppearDelay && old->m_State <= kDisappearing) return false;
        old->SetSerializationEnabled(false);
        // Only an order: the old golem acts on it in its own next Update. It is taken out of
        // saving first, so a save made meanwhile does not contain both.
        old->m_KillOrder = kDisappear;
        h = old->m_MaxHealth ? f32(old->m_Health) / f32(old->m_MaxHealth) : 1.0f;
        // A replacement rises faster than a first summon: Appear makes it a speed of 0.75 * 2.25 =
        // 1.69 and a fade of 1.75 / 2.25 = 0.78.
        factor = 2.25f;
    }
    Vek::RefPtr<KryGolemObj> golem(new KryGolemObj);
    KryIPlayer* player = KryAs<KryIPlayer>(hero);
    KryDungObj* target = player ? player->GetTarget() : nullptr;
    if (target && target->IsDead()) target = nullptr;
    // With a living target the golem is placed within its attack range around that target,
    // otherwise within 400 units around the hero. The area is a square, so its corners reach
    // further.
    const Vek::Point2D_f32 centre = target ? target->GetPos() : hero->GetPos();
    const f32 w = target ? golem->m_AttackRange : 400.0f;
    const f32 r = golem->m_Radius;
    bool found = false;
    f32 x = 0, y = 0;
    for (int i = 0; i < 100 && !found; ++i) {
        y = centre.m_Y + Vek::GetRandomEngine().NextFloat01() * 2 * w - w;
        x = centre.m_X + Vek::GetRandomEngine().NextFloat01() * 2 * w - w;
        if (!dungeon->IsPointOnFloor(x, y) || dungeon->TestWallsInRadius(x, y, r) ||
            dungeon->FindObjectInRadius(0, x, y, r))
            continue;
        const f32 dx = x - hero->m_X, dy = y - hero->m_Y;
        // The first 50 tries also ask for 200 units of distance from the hero (40000 is 200
        // squared) and for room beside the paths. The last 50 settle for free floor, so a cramped
        // level can still get a golem.
        found = i >= 50 || (dx * dx + dy * dy >= 40000.0f && dungeon->GetNearestPathPoint(x, y) >= r * r);
    }
    if (!found) {
        Vek::Log(Vek::kLogError, "Failed to find place for golem");
        return false;
    }
    dungeon->AddTargetMarker(1.0f, 1.0f, 0.0f, 1, x, y);
    // With a delay of 0 this enters kAppearing at once, so Appear runs, with its effects, before
    // the golem is added to the dungeon below.
    golem->Init(level, x, y, 0, factor);
    // It looks at its target, or away from the hero when there is none.
    const Vek::Point2D_f32 face =
        target ? Vek::Point2D_f32{target->m_X - x, target->m_Y - y} : Vek::Point2D_f32{x - hero->m_X, y - hero->m_Y};
    golem->SetInstanceDirection(Kry::GetDirectionSector16FromDelta(face.m_X, face.m_Y));
    // Rounded to the nearest point and kept between 1 and the maximum: a quarter of 150 is 37.5
    // and becomes 38, and a tiny share of 300 still leaves 1, so a replacement does not arrive
    // dead.
    if (h < 1.0f)
        golem->m_Health = u16(std::min<s32>(golem->m_MaxHealth, std::max(1, s32(f32(golem->m_MaxHealth) * h + 0.5f))));
    dungeon->AddObject(golem.Get(), false);
    return true;
}

void KryGolemObj::ApplyHierState(const char* state) {
    if (m_HierInst) m_HierInst->SetState(VekString(state), 0.3f);
}

// Keeps the fire and ice look in step with the two books, bit 1 for fire and bit 2 for ice. States
// are applied only on a change, as this runs every frame; SpawnDeathRing later reads the same
// bits.
void KryGolemObj::UpdateLook() {
    u8 look = 0;
    if (BookCounts(kFireBook, "KryBookOfFireCard")) look |= 1;
    if (BookCounts(kIceBook, "KryBookOfIceCard")) look |= 2;
    if (look == m_Look || !m_HierInst) return;
    if (!look) {
        ApplyHierState("default");
    } else {
        // Both halves are set, so with fire alone "ice_off" clears an ice look left from before.
        ApplyHierState(look & 1 ? "fire_on" : "fire_off");
        ApplyHierState(look & 2 ? "ice_on" : "ice_off");
    }
    m_Look = look;
}

void KryGolemObj::UpdateSparks() {
    // Full health gives 1 + 4 = 5, clamped to 4; half gives 3; 50 of 300 gives 1. The result stays
    // at 1 or above, so "sparks_0" comes only from ClearMovers.
    const s32 n = m_MaxHealth ? std::clamp(1 + s32(4.0f * f32(m_Health) / f32(m_MaxHealth)), 0, 4) : 1;
    char state[16];
    std::snprintf(state, sizeof(state), "sparks_%d", n);
    ApplyHierState(state);
}

// Has to run before Die or Disappear insert their own movers, which would otherwise be killed
// along with the rest. Emptying the references lets later checks see that nothing is playing.
void KryGolemObj::ClearMovers() {
    if (m_HierInst) m_HierInst->ForEachMover([](Vek::HierMover* mover) { mover->Kill(0.2f); });
    ApplyHierState("sparks_0");
    m_WalkMover.Reset();
    m_BlinkMover.Reset();
    m_AttackMover.Reset();
}

void KryGolemObj::SetState(u8 state) {
    // The walk mover is touched only on a real change, so a new destination during a walk does not
    // restart the steps.
    if (state != m_State && m_HierInst) {
        if (state == kWalk) {
            auto* walk = new PlayerWalkMover(21, this);
            const f32 ref = m_HierInst->GetReferenceSpeed();
            // Plays the walk as much faster as the golem moves faster than the animation's own
            // speed: 120 against 100 gives 1.2. Without a reference speed it plays at 1.
            walk->m_Speed = ref > 0 ? m_MoveSpeed / ref : 1.0f;
            // Heavier golems step louder: 0.5, 0.75 and 1.0 for levels 0 to 2, with the minimum
            // 0.1 below.
            const f32 x = std::min(1.0f, f32(m_Level) * 0.25f + 0.5f);
            walk->m_VolumeMin = x - 0.1f;
            walk->m_VolumeMax = x;
            m_WalkMover.Reset(walk);
            m_HierInst->InsertMover(walk);
        } else if (Vek::HierMover* walk = m_WalkMover.Get()) {
            m_HierInst->RemoveMover(walk);
            m_WalkMover.Reset();
        }
    }
    // State and timer are set before the switch: Appear, Die and Disappear refuse to run in
    // another state, and kWalk overwrites the timer. Starting from zero also lets the first blow
    // of kAttack fall at once and lets Dying count upwards.
    m_State = state;
    m_Timer = 0;
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    switch (state) {
        case kWalk: m_Timer = Vek::RandFloat(1.0f, 3.0f); break;
        case kAppearing: Appear(dungeon); break;
        case kDying:
            ClearMovers();
            Die(dungeon);
            break;
        case kDisappearing:
            ClearMovers();
            Disappear(dungeon);
            break;
        case kThink:
        case kAttack:
        case kAppearDelay: break;
        default: Vek::Log(Vek::kLogError, "Golem: wrong state"); break;
    }
}

bool KryGolemObj::IsValidTarget(KryDungObj* obj) {
    auto* m = Vek::VekCast<KryMonsterObj>(obj);
    if (!m) return false;
    const u8 s = m->m_State;
    const u32 flags = m->GetMonsterFlags();
    // Accepts the states up to DMS_CASTING, by their numeric order, and a jump if that monster's
    // jump can be interrupted. The tests below also drop monsters with a casting object or with
    // links.
    if (!(s <= DMS_CASTING || (s == DMS_JUMP && !(flags & kMonsterUninterruptibleJump)))) return false;
    if (m->m_Flags & kDungObjPlayerStep) return false;
    if (m->m_CastingObj.Get()) return false;
    const KryLinkInfo* link = m->GetLinkInfo();
    return !link || link->m_Count == 0;
}

KryDungObj* KryGolemObj::FindNearestTarget(KryDungeonBase* dungeon, f32 radius) {
    // Kept between calls to reuse its memory and emptied at both ends, so no monster pointers stay
    // behind. Being shared by all golems, it must not be in use when this is entered again.
    static std::vector<KryDungObj*> list;
    list.clear();
    CollectMonstersInRadius(dungeon, radius, list, m_X, m_Y);
    KryDungObj* best = nullptr;
    f32 bestD = 0;
    for (KryDungObj* m : list) {
        if (!IsValidTarget(m)) continue;
        const f32 d = DistSq(this, m);
        if (!best || d < bestD) {
            best = m;
            bestD = d;
        }
    }
    list.clear();
    return best;
}

// SetState gives the walk 1 to 3 seconds, so it may end before the destination is reached and
// Think decides afresh.
void KryGolemObj::WalkTo(Vek::Point2D_f32 destination) {
    m_Destination = destination;
    SetState(kWalk);
}

// Picks the next action, the first match winning: come back to a distant hero, attack, make room
// for the hero, return towards him, approach a monster, then rest or wander. The order matters, as
// a monster in reach comes before keeping the distance.
void KryGolemObj::Think(VekTime dt, KryDungeonBase* dungeon) {
    KryDungObj* hero = dungeon ? dungeon->GetPlayerObj() : nullptr;
    KryDungObj* target = FindNearestTarget(dungeon, 1000.0f);
    if (!hero) return;
    const f32 d2 = DistSq(this, hero);
    if (d2 > m_FollowDistance * m_FollowDistance) {
        // Too far to walk back, so a replacement of the same level is summoned near the hero or
        // his target while this golem disappears.
        Summon(Level(dungeon), m_Level);
        return;
    }
    if (target && DistSq(this, target) <= m_AttackRange * m_AttackRange) {
        m_Target.Reset(target);
        SetState(kAttack);
        return;
    }
    const Vek::Point2D_f32 here = GetPos();
    // Gives the point at the given length from here, along the direction u turned by a random
    // angle of up to the spread to either side.
    auto away = [&](Vek::Point2D_f32 u, f32 spread, f32 length) {
        const Vek::Point2D_f32 v = Rotate(u, Vek::RandFloat(-spread, spread));
        return Vek::Point2D_f32{here.m_X + length * v.m_X, here.m_Y + length * v.m_Y};
    };
    if (d2 < m_AttackRange * m_AttackRange) {
        WalkTo(away(Unit(m_X - hero->m_X, m_Y - hero->m_Y), kPi / 2, 200.0f));
        // Has to follow WalkTo, which draws the time; halving it leaves 0.5 to 1.5 seconds for
        // stepping aside.
        m_Timer *= 0.5f;
    } else if (d2 > m_WanderDistance * m_WanderDistance) {
        WalkTo(away(Unit(hero->m_X - m_X, hero->m_Y - m_Y), kPi / 4, 200.0f));
    } else if (target) {
        WalkTo(target->GetPos());
    } else if (m_Timer > 0) {
        m_Timer -= dt;
    } else if (Vek::GetRandomEngine().NextBelow(100) <= 10) {
        // The draw of 0 to 10 out of 100 gives an 11 percent chance of a rest; otherwise the golem
        // wanders towards a random point 200 units away.
        m_Timer = Vek::RandFloat(1.0f, 3.0f);
    } else {
        const Vek::Point2D_f32 v = Rotate({0, -200.0f}, Vek::GetRandomEngine().NextFloat01() * kTwoPi);
        WalkTo({here.m_X + v.m_X, here.m_Y + v.m_Y});
    }
}

void KryGolemObj::Walk(VekTime dt, KryDungeonBase* dungeon) {
    // A monster in reach ends the walk early, and Think then starts the attack in the next update.
    if (FindNearestTarget(dungeon, m_AttackRange)) {
        SetState(kThink);
        return;
    }
    m_Timer -= dt;
    const f32 dx = m_Destination.m_X - m_X, dy = m_Destination.m_Y - m_Y;
    // The comparison uses the squared distance, so the golem counts as arrived at about 1.4 units.
    if (m_Timer > 0 && dx * dx + dy * dy > 2.0f) {
        const Vek::Point2D_f32 u = Unit(dx, dy);
        if (dungeon && IsInGrid()) dungeon->MoveObject(this, u.m_X * dt * m_MoveSpeed, u.m_Y * dt * m_MoveSpeed);
    } else {
        SetState(kThink);
    }
}

void KryGolemObj::PlayVoice(KryDungeonBase* dungeon, const char* first, const char* second) {
    PlayAt(dungeon, Vek::GetRandomEngine().NextBool() ? first : second, m_X, m_Y, 1.0f, LevelPitch(m_Level));
}

void KryGolemObj::Attack(VekTime dt, KryDungeonBase* dungeon) {
    m_Timer -= dt;
    // The next blow needs both the pause to be over and the previous lunge to have ended. The
    // timer runs on below zero while the lunge still plays.
    if (m_Timer <= 0 && !m_AttackMover.Get()) {
        KryDungObj* target = m_Target.Get();
        // Checked before each blow, since the monster may have died, moved off or begun something
        // that rules it out since the last one.
        if (!target || !IsValidTarget(target) || DistSq(this, target) > m_AttackRange * m_AttackRange) {
            SetState(kThink);
            return;
        }
        SetInstanceDirection(Kry::GetDirectionSector16FromDelta(target->m_X - m_X, target->m_Y - m_Y));
        AttackSwing(dungeon, target);
        m_Timer = KryHero::DungeonGlobal("golem_attack_time");
        PlayVoice(dungeon, "sound_kry\\golem_v_att1.ogg", "sound_kry\\golem_v_att2.ogg");
        if (m_HierInst) {
            const Vek::Point2D_f32 u = Unit(target->m_X - m_X, target->m_Y - m_Y);
            // The sideways part is in level units, but the vertical part is divided by the view's
            // scale, as Render does with the position, so the lunge points at the monster on the
            // screen.
            auto* lunge = new KryActionMover(3.0f, 15.0f * u.m_X, 15.0f * u.m_Y / VerticalScale(dungeon), 1);
            m_AttackMover.Reset(lunge);
            m_HierInst->InsertMover(lunge);
        }
    }
    KryDungObj* hero = dungeon ? dungeon->GetPlayerObj() : nullptr;
    // Ends the fight when the hero has gone too far. The state is tested again so that a change
    // made during the blow is not overwritten.
    if (m_State == kAttack && hero && DistSq(this, hero) > m_FightDistance * m_FightDistance) SetState(kThink);
}

// Does not change the monster's health itself: the blow goes to the level as an effect over the
// enemy, with the damage, the flags and the element among its values.
void KryGolemObj::AttackSwing(KryDungeonBase* dungeon, KryDungObj* monster) {
    KryDungeon* level = Level(dungeon);
    auto* m = Vek::VekCast<KryMonsterObj>(monster);
    if (!level || !m) return;
    static const u32 kFlags[3] = {0x40, 0x80, 0x100};
    u32 flags = kFlags[std::min<u8>(m_Level, 2)];
    u8 element = 0;
    // A monster with an active shield gets the plain blow, and no book is rolled for.
    if (!m->HasActiveShield()) {
        const bool fire =
            BookCounts(kFireBook, "KryBookOfFireCard") && Vek::GetRandomEngine().NextFloat01() < BookChance(kFireBook);
        const bool ice =
            BookCounts(kIceBook, "KryBookOfIceCard") && Vek::GetRandomEngine().NextFloat01() < BookChance(kIceBook);
        bool useIce = ice;
        // When both books trigger, a coin toss picks one, and only that card flashes and adds its
        // element.
        if (fire && ice) useIce = (Vek::GetRandomEngine().Next() & 1) != 0;
        if (fire || ice) {
            KryHero::FlashCard(useIce ? kIceBook : kFireBook);
            if (!useIce) {
                element = 1;
                if (Vek::GetRandomEngine().NextFloat01() < 0.4f) flags |= 0x4;
            } else {
                element = 2;
                if (Vek::GetRandomEngine().NextFloat01() < 0.33f) flags |= 0x18;
            }
        }
    }
    const f32 values[5] = {9, f32(flags), f32(m_BlowDamage), f32(element), 666};
    level->AddSwistOverEnemy(1.0f, monster, values);
}

// Returns 0 when the hit is ignored, 1 when the golem lives on and 2 when it is finished. Update
// relies on this to know whether its order was carried out.
s32 KryGolemObj::Damage(KryDungObj*, KryDamageRecord& record, KryDungeonBase* dungeon, f32, f32) {
    if (m_State == kAppearing || m_State == kDying || m_State == kDisappearing) return 0;
    // Taking at most the remaining health keeps the unsigned value from wrapping: 5 health and a
    // hit of 9 leave 0.
    m_Health = u16(m_Health - std::min<u16>(record.m_Amount, m_Health));
    if (m_Health == 0) {
        SetState(m_KillOrder == kDisappear ? kDisappearing : kDying);
        UpdateSparks();
        return 2;
    }
    if (record.m_Amount > 0 && m_HierInst)
        m_HierInst->InsertMover(new KryHitMover(20.0f, 3.0f, Vek::Color(0xFFFF0000u)));
    PlayVoice(dungeon, "sound_kry\\golem_v_dmg1.ogg", "sound_kry\\golem_v_dmg2.ogg");
    UpdateSparks();
    return 1;
}

s32 KryGolemObj::OnObjectCollision(KryDungObj* other, KryDungeonBase* dungeon) {
    if (!other || (dungeon && other == dungeon->GetPlayerObj()) || IsDead() || Vek::VekCast<KryTrapObj>(other))
        return -1;
    // A thinking or walking golem turns away, up to 90 degrees to either side of the straight line
    // from the other object. In a fight it holds its place.
    if (m_State == kThink || m_State == kWalk) {
        const Vek::Point2D_f32 u = Unit(m_X - other->m_X, m_Y - other->m_Y);
        const Vek::Point2D_f32 v = Rotate(u, Vek::RandFloat(-kPi / 2, kPi / 2));
        WalkTo({m_X + 100.0f * v.m_X, m_Y + 100.0f * v.m_Y});
    }
    return 1;
}

s32 KryGolemObj::OnWallCollision(KryDungeonBase*, f32 nx, f32 ny, bool) {
    const Vek::Point2D_f32 u = Unit(m_Destination.m_X - m_X, m_Destination.m_Y - m_Y);
    // Mirrors the walking direction at the wall: going (1, 0) against a normal of (-1, 0), t is -1
    // and the result is (-1, 0). This needs a normal of length 1. The random turn of up to 45
    // degrees keeps the golem from bouncing along one line.
    const f32 t = u.m_X * nx + u.m_Y * ny;
    const Vek::Point2D_f32 v = Rotate({u.m_X - 2 * t * nx, u.m_Y - 2 * t * ny}, Vek::RandFloat(-kPi / 4, kPi / 4));
    WalkTo({m_X + 100.0f * v.m_X, m_Y + 100.0f * v.m_Y});
    return 0;
}

// Needs a hierarchy instance, which the callers check. With install false the renderer is prepared
// but not yet used for drawing, as the crumbling needs.
void KryGolemObj::InstallRenderer(Vek::HierRenderer* renderer, bool install) {
    if (renderer->UsesInitEx())
        m_HierInst->GetHierarchy()->InitRenderer(m_HierInst, renderer);
    else
        renderer->Attach(m_HierInst);
    if (install) m_HierInst->SetRenderer(renderer);
}

void KryGolemObj::Appear(KryDungeonBase* dungeon) {
    if (m_State != kAppearing) {
        Vek::Log(Vek::kLogError, "Golem appear called during bad state (%d)", s32(m_State));
        return;
    }
    // m_Renderer stays empty here, so Update does not wait for an animation and goes on to kThink.
    if (!m_HierInst || !m_HierInst->GetHierarchy()) return;
    Vek::RefPtr<HierFloorAppearRenderer> renderer(new HierFloorAppearRenderer(false));
    InstallRenderer(renderer.Get());
    if (KryFloorAppearMover* rise = renderer->GetMover()) {
        // The factor speeds up the rising and shortens the fade below by the same ratio, which
        // keeps the two in step.
        rise->m_Speed = m_AppearFactor * 0.75f;
        rise->m_EaseType = 10;
    }
    m_Renderer.Reset(renderer.Get());
    m_HierInst->InsertMover(new KryFadeMover(1.75f / m_AppearFactor, 0, true));
    if (!dungeon) return;
    dungeon->AddEarthshake(f32(m_Level) * 0.33f + 0.34f);
    dungeon->AddFxToObj("effects\\golem_appear.vek", this, true, true, 0.125f / m_AppearFactor);
    // Only a golem at the normal factor of 1 gets the light; a replacement at 2.25 goes without.
    // The light is kept out of saves.
    if (m_AppearFactor < 1.01f)
        if (KryDungeon* level = Level(dungeon))
            if (KryDungObj* light =
                    level->AddLightFxToObj(this, 0.5f, 0.5f, 1.0f, m_Scale * 1.5f, Vek::Color(0xFFFFA0FFu)))
                light->SetSerializationEnabled(false);
}

void KryGolemObj::Disappear(KryDungeonBase* dungeon) {
    if (m_State != kDisappearing) {
        Vek::Log(Vek::kLogError, "Golem disappear called during bad state (%d)", s32(m_State));
        return;
    }
    // Without a hierarchy m_Renderer is not set, and Update can remove the golem without waiting.
    if (!m_HierInst || !m_HierInst->GetHierarchy()) return;
    Vek::RefPtr<HierFloorAppearRenderer> renderer(new HierFloorAppearRenderer(false));
    InstallRenderer(renderer.Get());
    if (KryFloorAppearMover* sink = renderer->GetMover()) {
        sink->m_Speed = 2.0f;
        sink->m_EaseType = 1;
        sink->m_Reverse = true;
    }
    m_Renderer.Reset(renderer.Get());
    auto* fade = new KryFadeMover(0.5f, 0, false);
    m_FadeMover.Reset(fade);
    m_HierInst->InsertMover(fade);
    if (!dungeon) return;
    if (auto* fx = Vek::VekCast<KryPartFXObj>(dungeon->AddFxToObj("effects\\golem_disappear.vek", this, true, true))) {
        // Runs the effect ahead by 10 * 0.05 = 0.5 seconds, so it shows already developed.
        if (fx->m_Instance)
            for (int i = 0; i < 10; ++i) fx->m_Instance->Update(0.05f, 0, fx->m_X, fx->m_Y, 0, 1.0f);
    }
}

void KryGolemObj::Die(KryDungeonBase* dungeon) {
    if (m_State != kDying) {
        Vek::Log(Vek::kLogError, "Golem die called during bad state (%d)", s32(m_State));
        return;
    }
    if (m_HierInst) {
        auto* swell = new KryMonsterExpMover(1.25f, 4.0f, 0.3f, Vek::Color(0u), 1);
        // Dying takes this reference as the sign that the burst is still to come. Without an
        // instance it stays empty, and the golem goes after the wait without the death effects.
        m_FadeMover.Reset(swell);
        m_HierInst->InsertMover(swell);
    }
    PlayCategoryAt(dungeon, KDST_EXP_CHARGE, m_X, m_Y);
}

void KryGolemObj::SpawnDeathEffects(KryDungeonBase* dungeon) {
    if (m_HierInst && m_HierInst->GetHierarchy()) {
        GenericEffectParams params;
        params.Preset(1);
        Vek::GenericEffectParams engineParams;
        // A bytewise copy between two separate types: both must keep the same layout, and the
        // game's struct must not become smaller than the engine's.
        std::memcpy(static_cast<void*>(&engineParams), &params, sizeof(engineParams));
        const f32 vs = VerticalScale(dungeon);
        Vek::RefPtr<Vek::HierCrumbleRenderer> crumble(new Vek::HierCrumbleRenderer());
        crumble->m_SetupRange[0] = params.m_SpanMin;
        crumble->m_SetupRange[1] = params.m_SpanMax;
        crumble->m_Origin = Vek::Point2D_f32(m_X, m_Y / vs);
        crumble->m_SpinRange[0] = params.m_AngSpeedMin;
        crumble->m_SpinRange[1] = params.m_AngSpeedMax;
        crumble->m_FadeDelay = params.m_ColorizeFadeTime;
        // A step of zero time moves the parts to the drawn place, before the crumbling is set up
        // from the instance.
        m_HierInst->Update(0, m_DrawnX, m_DrawnY / vs);
        InstallRenderer(crumble.Get(), false);
        // Started before the renderer is put to use, so it is not asked to draw pieces that are
        // not set up.
        crumble->StartCrumble(engineParams);
        m_HierInst->SetRenderer(crumble.Get());
        m_Renderer.Reset(crumble.Get());
    }
    if (!dungeon) return;
    if (m_Level == 0) {
        dungeon->AddFxToObj("effects\\golem_disappear.vek", this, true, true);
        return;
    }
    dungeon->AddFxOnPos("effects\\golem_death.vek", GetPos());
    char name[48];
    std::snprintf(name, sizeof(name), "sound_kry\\garg\\garg_sm_d%d.ogg", 1 + s32(Vek::GetRandomEngine().Next() & 1));
    PlayAt(dungeon, name, m_X, m_Y);
}

void KryGolemObj::SpawnDeathRing(KryDungeonBase* dungeon) {
    // Uses the look last applied, not the cards. With both books one element is drawn at random;
    // without any the ring has kind 0.
    u8 kind = 0;
    const bool fire = (m_Look & 1) != 0, ice = (m_Look & 2) != 0;
    if (fire && ice)
        kind = (Vek::GetRandomEngine().Next() & 1) ? 1 : 2;
    else if (fire)
        kind = 1;
    else if (ice)
        kind = 2;
    AddRing(dungeon, kind, m_Level == 2 ? 4 : 3, 0x1, u8(m_Level + 1), 2, 0.125f, m_X, m_Y);
    if (dungeon)
        dungeon->AddDecalOnPos(GetPos(), m_Level == 0 ? DECAL_CRATER : DECAL_CRATER_BIG, 10.0f, 0, true, false);
}

// Does nothing unless the golem card counts and carries parameter 83; a missing hook means a
// chance of 0. The class is looked up by name first, so an unregistered one is passed over.
void KryGolemObj::TrySpawnMeteor(KryDungeonBase* dungeon) {
    IKryCard* card = CardOfClass(kGolemCard, nullptr);
    if (!dungeon || !Counts(card) || !HasParam(card, 83)) return;
    const KryPlayerHooks& hooks = KryGetPlayerHooks();
    const f32 chance = hooks.m_LegendSum ? hooks.m_LegendSum(83) : 0.0f;
    // The test for more than zero is needed because a draw of exactly 0 would otherwise pass with
    // a chance of 0.
    if (!(chance > 0 && chance >= Vek::GetRandomEngine().NextFloat01())) return;
    if (!Vek::Class::FindClassQuietly("KryMeteorCtrlObj")) return;
    Vek::RefPtr<KryDungObj> meteor = KryCreateDungObj("KryMeteorCtrlObj");
    if (!meteor) return;
    meteor->SetPos(m_X, m_Y);
    dungeon->AddObject(meteor.Get(), false);
}

// Runs in three steps: the swelling for 0.75 seconds, then the burst once, then the wait until the
// crumbling is over.
void KryGolemObj::Dying(VekTime dt, KryDungeonBase* dungeon) {
    m_Timer += dt;
    if (m_Renderer.Get() || m_Timer < 0.75f) return;
    if (Vek::HierMover* fade = m_FadeMover.Get()) {
        fade->Kill(0.2f);
        // Emptied so that the effects, the ring and the meteor roll happen once; the next pass
        // after the crumbling reaches the removal below.
        m_FadeMover.Reset();
        SpawnDeathEffects(dungeon);
        SpawnDeathRing(dungeon);
        TrySpawnMeteor(dungeon);
        PlayAt(dungeon, "sound_kry\\exp_mid.ogg", m_X, m_Y);
        PlayAt(dungeon, "sound_kry\\golem_v_d.ogg", m_X, m_Y, 1.0f, LevelPitch(m_Level));
        return;
    }
    m_Remove = true;
}

void KryGolemObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    // Keeps the golem alive to the end of this call, even if removing it from the dungeon drops
    // the last other reference.
    Vek::RefPtr<KryDungObj> hold(this);
    UpdateLook();
    SmoothMove(f32(dt), 0.1f, dungeon, true, false);
    KryDungObj* hero = dungeon ? dungeon->GetPlayerObj() : nullptr;
    if (!hero || hero->IsDead() || !GolemCardCounts()) {
        SetSerializationEnabled(false);
        m_KillOrder = kDie;
    }
    if (m_KillOrder != kNoOrder) {
        // A blow of the whole remaining health sends the golem down the normal path of Damage.
        // While it is appearing Damage returns 0, so the order stays and is tried again in the
        // next update.
        KryDamageRecord self;
        self.m_Amount = m_Health;
        if (Damage(this, self, dungeon, 0, 0) > 0) {
            m_KillOrder = kNoOrder;
            SetSerializationEnabled(false);
        }
    } else if (Get() != this && m_State != kAppearDelay && m_State != kAppearing && m_State != kDying) {
        // Another golem has become the current one, so this one leaves.
        m_KillOrder = kDisappear;
        SetSerializationEnabled(false);
    }
    // Blinks red at a tenth of the health or less, so from 30 of 300. The reference prevents a
    // second blink on top of a running one.
    if (m_MaxHealth >= 10 * u32(m_Health) && m_HierInst && !m_BlinkMover.Get() && m_State != kDying) {
        auto* blink = new KryColorBlinkMover(2.0f, Vek::Color(0xFFFF0000u));
        m_BlinkMover.Reset(blink);
        m_HierInst->InsertMover(blink);
    }
    switch (m_State) {
        case kThink: Think(dt, dungeon); break;
        case kAttack: Attack(dt, dungeon); break;
        case kWalk: Walk(dt, dungeon); break;
        case kAppearDelay:
            m_Timer -= dt;
            if (m_Timer <= 0) SetState(kAppearing);
            break;
        case kAppearing:
            // An empty reference means the rising has ended.
            if (!m_Renderer.Get()) {
                UpdateSparks();
                SetState(kThink);
            }
            break;
        case kDying: Dying(dt, dungeon); break;
        case kDisappearing:
            if (!m_Renderer.Get()) m_Remove = true;
            break;
        default: break;
    }
    if (m_Remove && dungeon) dungeon->RemoveObject(this, 0.5f);
}

void KryGolemObj::Render(VekTime dt, KryDungeonBase* dungeon) {
    if (m_State == kAppearDelay || !m_HierInst) return;
    // Stops drawing as soon as the fade or the renderer has ended; otherwise the whole golem could
    // show again for a moment before its removal. While dying, either one is enough, as the
    // swelling and the crumbling follow one another.
    if (m_State == kDisappearing && !(m_FadeMover.Get() && m_Renderer.Get())) return;
    if (m_State == kDying && !(m_FadeMover.Get() || m_Renderer.Get())) return;
    const f32 x = m_DrawnX, y = m_DrawnY / VerticalScale(dungeon);
    const GfxMatrix saved = Vek::Graphics::GetTransform();
    // Moves the drawn point to the origin, scales and moves back, so the golem grows around its
    // own place and does not shift on the screen.
    Vek::Graphics::TranslateTransform(-x, -y);
    Vek::Graphics::ScaleTransform(m_Scale, m_Scale);
    Vek::Graphics::TranslateTransform(x, y);
    DrawHierarchy(dungeon, Vek::Color(0xFFFFFFFFu), kOutlineColors[m_OutlineColor % kOutlineColorCount], x, y, dt);
    Vek::Graphics::SetTransform(saved);
}

bool KryGolemObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    // Calls the base below the smoothed one and handles the six smoothing values itself, so the
    // order here is the saved layout.
    if (!KryVisualBaseObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    io.F32(m_DrawnX).F32(m_DrawnY).F32(m_PrevDrawnX).F32(m_PrevDrawnY).F32(m_VelX).F32(m_VelY);
    if (!io.Ok()) return false;
    // The movers are no level objects: their references are written as none
    // and a loaded golem starts without them.
    u32 none = 0;
    if (!io.U32(none).Ok() || !SerializeRef(dungeon, ser, m_Target)) return false;
    for (int i = 0; i < 3; ++i) {
        // Reset for each entry, because loading overwrites the variable.
        none = 0;
        io.U32(none);
    }
    io.Point(m_Destination).F32(m_Timer).F32(m_Scale).U16(m_MaxHealth).U16(m_Health);
    io.U8(m_State).U8(m_Look).U8(m_BlowDamage).U8(m_KillOrder).F32(m_AppearFactor).U8(m_Level);
    if (!io.Ok()) return false;
    // The drawn places as a smoothed object's; the timer ends each state's wait.
    KrySavedRange check(io.Loading(), "KryGolemObj::Serialize");
    for (f32 v : {m_DrawnX, m_DrawnY, m_PrevDrawnX, m_PrevDrawnY, m_VelX, m_VelY, m_Destination.m_X, m_Destination.m_Y})
        check.Place("place or speed", v);
    // Negative values are allowed since the attack timer keeps falling while a lunge plays.
    check.Real("timer", m_Timer, -1.0e6f, 600.0f).Real("scale", m_Scale, -100.0f, 100.0f);
    check.Real("appearance", m_AppearFactor, -100.0f, 100.0f);
    if (!check.Ok()) return false;
    if (io.Loading()) {
        // Brings loaded values back into the ranges the code indexes and compares with. The light
        // and the sparks are derived from scale and health, so they are set up after these have
        // been read.
        if (m_Level > 2) m_Level = 0;
        if (m_State > kDisappearing) m_State = kThink;
        m_Health = std::min(m_Health, m_MaxHealth);
        SetupLight();
        UpdateSparks();
        m_Ready = true;
    }
    return true;
}
