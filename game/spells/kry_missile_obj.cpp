/*
 * Runs a missile from launch to its end: it flies, steers, bounces, hits and draws itself
 * according to its kind number. Launch sets up the motion, side, light and effects; Update then
 * spends life, steers and moves; the wall and object handlers deal the damage and start chains,
 * explosions and shockwaves. m_OutlineColor tells whose side the missile is on and changes when it
 * is deflected. Once m_Ended is set, Update and the collision handlers do nothing more. The count
 * of unblocked hits is shared by the missiles and tied to the open game.
 */
#include "game/spells/kry_missile_obj.h"

#include "engine/animation/hier_instance.h"
#include "engine/core/root/allocator.h"
#include "engine/core/root/log.h"
#include "engine/core/root/noise.h"
#include "engine/core/root/root_hooks.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/textures/texture.h"
#include "engine/graphics/transforms.h"
#include "engine/particles/particle_io.h"
#include "game/app/character/kry_character.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/creatures/player/player_game.h"
#include "game/dungeon/dungeon_hooks.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/objects/kry_saved_place.h"
#include "game/objects/kry_combat_objects.h"
#include "game/objects/kry_level_objects.h"
#include "game/objects/kry_part_fx_obj.h"
#include "game/objects/kry_small_objects.h"
#include "game/spells/kry_spell_kit.h"
#include "game/spells/kry_spell_support.h"

#include <algorithm>
#include <cmath>
#include <numbers>

VEK_IMPLEMENT_CLASS(KryMissileObj, "KryMissileObj", Vek::ClassSpec<KryMissileObj>().UnnamedOnly().Base<KryDungObj>())

using namespace KrySpells;

namespace {

constexpr f32 kPi = std::numbers::pi_v<f32>;

Vek::Allocator<KryMissileObj, 32>& MissilePool() {
    static Vek::Allocator<KryMissileObj, 32> pool;
    return pool;
}

// The spiral state has its own pool because only kind 15 needs one; other kinds leave m_Spiral
// null.
Vek::Allocator<KryMissileSpiralState, 32>& SpiralPool() {
    static Vek::Allocator<KryMissileSpiralState, 32> pool;
    return pool;
}


// One row per kind, indexed directly by m_Kind, so the row order matters and each lookup first
// checks the kind against kMaxKind. A null m_Effect attaches nothing and a light size of 0 gives
// no light. A new kind needs kMaxKind raised and a row of its own.
struct KindLook {
    const char* m_Effect;
    u32 m_LightColor;
    f32 m_LightSize;
    const char* m_EndEffect;
    // Sound categories: shoot, and the target-hit group (0 arrow, 1 magic, 2 arcane).
    s32 m_Shoot;
    u8 m_Group;
};

// By kind 0..24.
constexpr KindLook kKinds[KryMissileObj::kMaxKind + 1] = {
    {nullptr, 0, 0, "effects\\arrow_wall_hit.vek", 32, 0},
    {"effects\\arrow_fire.vek", 0xFFFF8020u, 2.5f, "effects\\arrow_fire_wall_hit.vek", 33, 0},
    {"effects\\arrow_ice.vek", 0xFF2080FFu, 2.5f, "effects\\arrow_ice_wall_hit.vek", 34, 0},
    {"effects\\arrow_poison.vek", 0xFF20FF40u, 2.5f, "effects\\arrow_poison_wall_hit.vek", 35, 0},
    {"effects\\arrow_epic.vek", 0xFFFFC880u, 2.5f, "effects\\arrow_epic_wall_hit.vek", 36, 0},
    {"effects\\missile_mage.vek", 0xFFFF80FFu, 2.5f, "effects\\missile_mage_exp.vek", 40, 1},
    {"effects\\missile_ice_bolt1.vek", 0xFF4080FFu, 3.0f, "effects\\missile_ice_bolt_exp.vek", 37, 1},
    {"effects\\missile_fire_bolt1.vek", 0xFFFF8040u, 3.0f, "effects\\missile_fire_bolt_exp.vek", 38, 1},
    {"effects\\missile_poison_bolt.vek", 0xFF20FF40u, 3.0f, "effects\\missile_poison_bolt_exp.vek", 39, 1},
    {"effects\\missile_holy_bolt.vek", 0xFFFFE1B9u, 3.0f, "effects\\missile_holy_bolt_exp.vek", 40, 1},
    {"effects\\missile_stun.vek", 0xFFFFC840u, 2.5f, "effects\\missile_stun_hit_fx.vek", 40, 1},
    {nullptr, 0, 0, "effects\\arrow_axe_hit.vek", 22, 0},
    {nullptr, 0xFF403280u, 3.0f, "effects\\missile_ice_bolt_exp.vek", 23, 1},
    {"effects\\missile_arcane_bolt_fire.vek", 0xFFFF3232u, 3.0f, "effects\\missile_arcane_bolt_fire_exp.vek", 41, 2},
    {"effects\\missile_arcane_bolt_ice.vek", 0xFF403280u, 3.0f, "effects\\missile_arcane_bolt_ice_exp.vek", 41, 2},
    {"effects\\missile_arcane_bolt.vek", 0xFFFE379Bu, 3.0f, "effects\\missile_arcane_bolt_exp.vek", 41, 2},
    {"effects\\missile_arcane_bolt.vek", 0xFFFF409Bu, 3.0f, "effects\\missile_arcane_bolt_exp.vek", 41, 2},
    {"effects\\missile_arcane_bolt_fire.vek", 0xFFFF3232u, 3.0f, "effects\\missile_arcane_bolt_fire_exp.vek", 41, 2},
    {"effects\\missile_arcane_bolt_poison.vek", 0xFF40FF37u, 3.0f, "effects\\missile_arcane_bolt_poison_exp.vek", 41,
     2},
    {"effects\\missile_fire_bolt1.vek", 0xFFFF8040u, 3.0f, "effects\\missile_fire_bolt_exp.vek", 38, 1},
    {"effects\\missile_ice_bolt1.vek", 0xFF4080FFu, 3.0f, "effects\\missile_ice_bolt_exp.vek", 37, 1},
    {"effects\\missile_poison_bolt.vek", 0xFF20FF40u, 3.0f, "effects\\missile_poison_bolt_exp.vek", 39, 1},
    {"effects\\missile_poison_bolt.vek", 0xFF20FF40u, 3.0f, "effects\\missile_poison_bolt_exp.vek", 39, 1},
    {"effects\\missile_arcane_bolt_black.vek", 0xFFFF409Bu, 3.0f, "effects\\missile_arcane_bolt_black_exp.vek", 41, 2},
    {nullptr, 0xFFFF2828u, 3.0f, "effects\\missile_arcane_bolt_fire_exp.vek", 38, 1},
};

// Sound categories of the level's set.
constexpr s32 kArrowWall = 42, kMagicReflect = 43, kMagicHit = 44, kArcaneHit = 45, kDeflectSound = 47,
              kArrowHit = 26;

// Looks at the kind alone. Callers add the side test themselves, or the kDeflected test for an
// arrow that was turned back.
bool IsPlayerArrow(u8 kind) { return kind <= 4; }
// These kinds count their wall hits and end after a limit. The kinds of IsBouncingBolt are
// separate: walls never end them, only their age does.
bool IsBouncer(u8 kind) { return kind == 11 || kind == 12 || kind == 24; }

KryDungeon* GameLevel(KryDungeonBase* dungeon) { return Level(dungeon); }


// The code below works with levels 2, 3 and 4. Lower values must fall through to a default
// wherever a level picks a chance or an effect.
u8 CardLevel(u32 id) { return KryHero::CardState(id); }

// The run the unblocked-hit counter counts in: the character's open game.
const void* g_RunKey = nullptr;

}  // namespace

// ---- construction and pool ---------------------------------------------------------

KryMissileObj::KryMissileObj() {
    // Only a starting value: Launch sets the radius to 15 for kind 11 and to 5 for the others.
    m_Radius = 20.0f;
    m_Flags = 0xC10B;
}

KryMissileObj::~KryMissileObj() {
    // The state was built in a block of SpiralPool, so it has to go back there and not through
    // delete.
    if (m_Spiral) SpiralPool().Free(m_Spiral);
    m_Spiral = nullptr;
}

void* KryMissileObj::operator new(size_t) { return MissilePool().Allocate(); }

void KryMissileObj::operator delete(void* p) { MissilePool().Free(p); }

// ---- the kind's values ---------------------------------------------------------------

f32 KryMissileObj::GetSpeed() const {
    // At a value of 450, kinds 12 and 24 fly at 900, kinds 17 and 23 at 675, kinds 13, 14, 16 and
    // 18 at 450 and kind 15 at 225, each before the speed factor is applied.
    const f32 g_ArcaneSpeed = CachedDungeonValue("arcane_bolt_speed", 450.0f);
    f32 base = 1000.0f;
    switch (m_Kind) {
        case 5: case 11: base = 800.0f; break;
        case 8: case 9: case 22: base = 600.0f; break;
        case 12: case 24: base = g_ArcaneSpeed * 2.0f; break;
        case 13: case 14: case 16: case 18: base = g_ArcaneSpeed; break;
        case 15: base = g_ArcaneSpeed * 0.5f; break;
        case 17: case 23: base = g_ArcaneSpeed * 1.5f; break;
        default: break;
    }
    return base * m_SpeedFactor;
}

// The damage flags come from the kind: 1 for the fire kinds listed, 2 for ice and 8 for poison.
// The lists do not overlap, and kinds outside them, such as the arcane ones, keep the record's
// default flags.
KryDamageRecord KryMissileObj::GetDamage() const {
    KryDamageRecord r;
    r.m_Amount = u16(s16(m_Damage));
    if (m_Kind == 1 || m_Kind == 7 || m_Kind == 19 || m_Kind == 24) r.m_Flags = 1;
    if (m_Kind == 2 || m_Kind == 6 || m_Kind == 12 || m_Kind == 20) r.m_Flags = 2;
    if (m_Kind == 3 || m_Kind == 8 || m_Kind == 21 || m_Kind == 22) r.m_Flags |= 8;
    return r;
}

// Changes nothing itself; it returns the full life of the kind, and Launch and Update store it.
// Drawing fades over the last 1.0 of life, so a kind with 1.5 flies half a second off the floor at
// full strength and then fades for a second.
f32 KryMissileObj::ResetLife() const {
    switch (m_Kind) {
        case 13: case 14: case 17: case 18: return 2.5f;
        case 15: return 5.0f;
        case 16: case 23: return 4.5f;
        default: return 1.5f;
    }
}

// ---- launch -----------------------------------------------------------------------------

void KryMissileObj::ShootFrom(KryDungObj* shooter, u8 kind, s8 damage, bool isPlayer, u8 chainCount, u8 bounceCount,
                              f32 speedFactor, Vek::Point2D_f32 target) {
    const Vek::Point2D_f32 from = shooter ? shooter->GetPos() : target;
    Vek::Point2D_f32 d{target.m_X - from.m_X, target.m_Y - from.m_Y};
    d = Unit(d);
    // The missile starts on the shooter's rim, not its centre. A shooter at (100, 100) with radius
    // 20 aiming at (400, 500) has direction (0.6, 0.8), so the start is (112, 116).
    const f32 r = shooter ? shooter->m_Radius : 0.0f;
    m_Age = 0;
    m_MissileFlags &= u16(~kOrangeMark);
    Launch(shooter, kind, damage, isPlayer, chainCount, bounceCount, speedFactor, false,
           {from.m_X + d.m_X * r, from.m_Y + d.m_Y * r}, d);
    // Has to come after Launch, which stores a point 500 units ahead in the same field.
    m_LastTargetPoint = target;
}

// ShootFrom and ChainToNextTarget both launch through here. It does not touch the age, the target
// or the excluded object, and it does not add the missile to the level, so callers do that
// themselves. The direction is expected to have length 1, since it is multiplied by the speed.
void KryMissileObj::Launch(KryDungObj* shooter, u8 kind, s8 damage, bool isPlayer, u8 chainCount, u8 bounceCount,
                           f32 speedFactor, bool silent, Vek::Point2D_f32 start, Vek::Point2D_f32 direction) {
    m_Shooter = shooter;
    SetPos(start.m_X, start.m_Y);
    m_Kind = kind;
    m_Damage = damage;
    m_ChainCount = chainCount;
    m_BounceCount = bounceCount;
    m_SpeedFactor = speedFactor;
    // Clears the slot, so nothing is refunded unless a slot is set after the launch.
    m_SpecialSlot = kNoSlot;
    // GetSpeed reads the kind and the speed factor, so both must be stored before this line.
    const f32 speed = GetSpeed();
    m_Velocity = {direction.m_X * speed, direction.m_Y * speed};
    // Until a target is seen a seeking missile heads straight on.
    m_LastTargetPoint = {start.m_X + direction.m_X * 500.0f, start.m_Y + direction.m_Y * 500.0f};
    m_Radius = kind == 11 ? 15.0f : 5.0f;
    m_OutlineColor = isPlayer ? kPlayerSide : kMonsterSide;
    if (isPlayer) m_Flags |= 0x40000;
    // These kinds go with the cases in RenderTop and RenderFloor; keep them in step when a kind
    // gains a glow.
    if ((kind >= 6 && kind <= 10) || (kind >= 19 && kind <= 22)) m_Flags |= kDungObjRenderTop;
    if (IsArcaneKind(kind) || IsBouncer(kind)) m_Flags |= kDungObjRenderFloor;
    // Makes the missile able to hit the player again; HitPlayer sets the chance to 0 when a
    // missile has missed.
    m_HitChance = 100.0f;
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    if (isPlayer && KryHero::IsCardActive(25) && dungeon) {
        if (KryDungObj* fx = dungeon->AddFxToObj("effects\\arrow_intuition.vek", this, true, false, 0, false)) {
            auto* part = Vek::VekCast<KryPartFXObj>(fx);
            if (part) {
                // 48 units up is the base height at which DrawSprites draws the missile, so the
                // effect sits on the sprite.
                part->m_OffsetY = -48.0f;
                part->m_SplitRange = 200.0f;
            }
            fx->m_Flags |= kDungObjSerializable;
        }
    }
    if (kind <= kMaxKind) {
        const KindLook& look = kKinds[kind];
        if (look.m_LightSize > 0) SetLightParams(look.m_LightSize, Vek::Color(look.m_LightColor), 6, false, true);
        const char* effect = look.m_Effect;
        auto* monster = Vek::VekCast<KryMonsterObj>(shooter);
        if (isPlayer && (kind == 6 || kind == 7)) {
            const u32 card = kind == 6 ? 40 : 33;
            const u8 level = KryHero::IsCardReady(card) ? CardLevel(card) : 0;
            static const char* kIce[3] = {"effects\\missile_ice_bolt1.vek", "effects\\missile_ice_bolt2.vek",
                                          "effects\\missile_ice_bolt3.vek"};
            static const char* kFire[3] = {"effects\\missile_fire_bolt1.vek", "effects\\missile_fire_bolt2.vek",
                                           "effects\\missile_fire_bolt3.vek"};
            // Card levels 3 and 4 pick the second and third effect. Anything else, including a
            // card that is not ready, picks the first.
            const u32 i = level == 3 ? 1 : level == 4 ? 2 : 0;
            effect = kind == 6 ? kIce[i] : kFire[i];
        } else if ((kind == 19 || kind == 20) && monster && monster->IsBoss()) {
            effect = kind == 19 ? "effects\\missile_fire_bolt3.vek" : "effects\\missile_ice_bolt3.vek";
        }
        if (effect && dungeon)
            if (KryDungObj* fx = dungeon->AddFxToObj(effect, this, true, false, 0, false)) {
                if (auto* part = Vek::VekCast<KryPartFXObj>(fx)) {
                    part->m_OffsetX = 0;
                    part->m_OffsetY = -48.0f;
                    if (kind != 9 && !IsArcaneKind(kind)) part->m_SplitRange = 200.0f;
                    if (IsBouncingBolt(kind)) part->m_Scale = 2.0f;
                }
                fx->m_Flags |= kDungObjSerializable;
            }
    }
    // Only the player's missiles of these kinds seek by themselves. A monster's missile of the
    // same kind flies straight unless it is given a target or SetSeekPoint is called.
    if (isPlayer && (kind == 4 || kind == 5 || kind == 6 || kind == 7 || kind == 9 || kind == 19 || kind == 20 ||
                     kind == 22))
        m_MissileFlags |= kSeeking;
    m_Life = ResetLife();
    if (kind == 15) {
        // A missile launched again keeps its state block; the assignment below resets its phase
        // and scale.
        if (!m_Spiral) m_Spiral = new (SpiralPool().Allocate()) KryMissileSpiralState();
        *m_Spiral = KryMissileSpiralState();
        m_Spiral->m_CenterX = start.m_X;
        m_Spiral->m_CenterY = start.m_Y;
    }
    if (!silent) PlayShootSound();
}

// Call it after Launch, which overwrites the point. Update steers towards the point while the
// timer is below 0.3 and looks for a target once it passes 0.35, so a start value of 0.2 leaves a
// tenth of a second of steering.
void KryMissileObj::SetSeekPoint(f32 seekTimer, Vek::Point2D_f32 point) {
    m_MissileFlags |= kSeeking;
    m_SeekTimer = seekTimer;
    m_LastTargetPoint = point;
}

void KryMissileObj::SyncRun() {
    // The open game's address serves only as a key to compare. When it changes, the count from the
    // previous game is dropped, so guaranteed blocks do not carry over. HitPlayer calls this
    // before it reads the count.
    KryCharacter* ch = KryHero::Character();
    const void* key = ch ? static_cast<const void*>(ch->GetOpenGame()) : nullptr;
    if (key == g_RunKey) return;
    g_RunKey = key;
    s_UnblockedHits = 0;
}

// ---- sounds ------------------------------------------------------------------------------

void KryMissileObj::PlayShootSound() {
    if (m_Kind > kMaxKind) {
        Vek::Log(Vek::kLogWarning, "KryMissileObj::PlayShootSound() -> %d is not recognized", s32(m_Kind));
        return;
    }
    PlayCategory(KryDungeonBase::GetCurrent(), kKinds[m_Kind].m_Shoot, GetPos());
}

void KryMissileObj::PlayWallHitSound(bool bounced) {
    if (m_Kind > kMaxKind) {
        Vek::Log(Vek::kLogWarning, "KryMissileObj::PlayWallHitSound() -> %d is not recognized", s32(m_Kind));
        return;
    }
    // Arcane kinds keep this sound whether they bounced or not, and so do the arrow kinds with
    // theirs. The bounced argument matters only for the remaining kinds.
    s32 category = kArcaneHit;
    if (m_Kind <= 4 || m_Kind == 11)
        category = kArrowWall;
    else if (!IsArcaneKind(m_Kind))
        category = bounced ? kMagicReflect : kMagicHit;
    PlayCategory(KryDungeonBase::GetCurrent(), category, GetPos());
}

void KryMissileObj::PlayTargetHitSound() {
    if (m_Kind > kMaxKind) {
        Vek::Log(Vek::kLogWarning, "KryMissileObj::PlayTargetHitSound() -> %d is not recognized", s32(m_Kind));
        return;
    }
    const u8 group = m_Kind == 11 ? 0 : kKinds[m_Kind].m_Group;
    PlayCategory(KryDungeonBase::GetCurrent(), group == 0 ? kArrowHit : group == 2 ? kArcaneHit : kMagicHit, GetPos());
}

// ---- update ------------------------------------------------------------------------------

void KryMissileObj::End(KryDungeonBase* dungeon, bool endEffect) {
    // The flag is set before the effect and the removal, so a second call does neither again. End
    // does not refund a special attack; callers that want the charge back refund it first.
    if (m_Ended || !dungeon) return;
    m_Ended = true;
    if (endEffect && m_Kind <= kMaxKind) FxAt(dungeon, kKinds[m_Kind].m_EndEffect, GetPos());
    dungeon->RemoveObject(this, 1.0f);
}

void KryMissileObj::RefundSpecialAttack() {
    // Gives back the charge of a special attack that hit nothing worth it: walls, objects that are
    // not containers, life running out off the floor and leaving the active window all lead here.
    // A monster hit does not.
    if (m_SpecialSlot >= kNoSlot) return;
    if (KryCharacter* ch = KryHero::Character()) {
        u8& charges = ch->m_AttackChoiceEnabled[m_SpecialSlot];
        // Capped at 99, so 98 becomes 99 and 99 stays.
        charges = u8(std::min(99, charges + 1));
        ch->m_AttackChoice = m_SpecialSlot;
    }
    // Cleared even without a character, so one missile can refund only once.
    m_SpecialSlot = kNoSlot;
}

void KryMissileObj::SteerTowards(f32 dt, Vek::Point2D_f32 target) {
    // Old velocity decays while the pull grows with distance. With dt 0.02 and a target 100 units
    // to the right, 96 percent of the velocity is kept and 120 is added to x. The floor of 0 stops
    // a dt above 0.5 from reversing the flight. Update limits the resulting speed afterwards.
    const f32 keep = std::max(0.0f, 1.0f - 2.0f * dt);
    m_Velocity = {m_Velocity.m_X * keep + (target.m_X - m_X) * 60.0f * dt,
                  m_Velocity.m_Y * keep + (target.m_Y - m_Y) * 60.0f * dt};
}

void KryMissileObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    if (!dungeon || m_Ended) return;
    // Holds a reference for the whole step, because members are still read after calls that may
    // remove the missile from the level.
    Vek::RefPtr<KryDungObj> hold(this);
    const f32 speedNow = Length(m_Velocity);
    if (speedNow < 1.0f) {
        dungeon->RemoveObject(this, 1.0f);
        return;
    }
    // Evaporation after the boss that shot it has died.
    if (m_EvaporateTimer >= 0) {
        m_EvaporateTimer += dt;
        if (m_EvaporateTimer > 1.0f) {
            FxAt(dungeon, "effects\\missile_evaporate.vek", GetPos());
            m_Ended = true;
            dungeon->RemoveObject(this, 1.0f);
            return;
        }
    } else if (auto* monster = Vek::VekCast<KryMonsterObj>(m_Shooter.Get()); monster && monster->IsDead() &&
                                                                            monster->IsBoss()) {
        // A negative timer means the missile is not evaporating. Starting between 0.3 and 0.9 and
        // ending above 1, the boss's missiles vanish 0.1 to 0.7 seconds later and not all at once.
        m_EvaporateTimer = Rand(0.3f, 0.9f);
    }
    // Sinks by 2 per second, so a factor of 1 takes half a second to reach 0. The drawing code
    // turns it into extra height, 22 units for the player's side and 6 for the other.
    m_HeightFactor = std::max(0.0f, m_HeightFactor - 2.0f * dt);
    m_Age += dt;
    KryDungObj* player = Player(dungeon);
    // 250000 is 500 squared: a homing missile of the player counts as far when it is more than 500
    // units away from him. Its life is then no longer refilled, and fadeFar drains it.
    const bool far = IsPlayerSide() && IsHomingKind(m_Kind) && player && DistSq(GetPos(), player->GetPos()) > 250000.0f;
    if (!dungeon->IsPointOnFloor(m_X, m_Y)) {
        // Over a gap the missile moves from the main pass to the front pass, and its life starts
        // to run down.
        m_Flags = (m_Flags | kDungObjRenderFront) & ~u32(kDungObjRenderMain);
        m_Life -= dt;
        if (m_Life <= 0 && !IsBouncingBolt(m_Kind)) {
            RefundSpecialAttack();
            m_Ended = true;
            dungeon->RemoveObject(this, 1.0f);
            return;
        }
    } else if (m_Life < 1.0f && !IsBouncingBolt(m_Kind)) {
        // Back on the floor with less than 1 of life left, the missile is not restored but fades
        // out at double speed. Above that, the branch below refills its life.
        m_Life -= 2.0f * dt;
        if (m_Life <= 0) {
            m_Ended = true;
            dungeon->RemoveObject(this, 1.0f);
            return;
        }
    } else {
        if (!far) m_Life = ResetLife();
        m_Flags = (m_Flags | kDungObjRenderMain) & ~u32(kDungObjRenderFront);
    }
    KryDungObj* target = m_Target.Get();
    // Remembered each step, so a seeking missile that loses its target still has a point to head
    // for.
    if (target) m_LastTargetPoint = target->GetPos();
    // The spiral moves a centre along the flight direction and swings the missile sideways around
    // it. With an amplitude scale of 1, the offset is 50 units after one second (phase 0.5) and
    // peaks at 200 once the phase passes 2. m_Velocity supplies only the direction here, and the
    // early return skips steering, target search and the light fade.
    if (m_Kind == 15 && m_Spiral) {
        KryMissileSpiralState& s = *m_Spiral;
        s.m_Phase += dt * 0.5f;
        const f32 angle = s.m_Phase * kPi;
        const Vek::Point2D_f32 u = Unit(m_Velocity);
        s.m_CenterX += u.m_X * GetSpeed() * dt;
        s.m_CenterY += u.m_Y * GetSpeed() * dt;
        const f32 off = std::min(2.0f, s.m_Phase) * std::sin(angle) * 100.0f * s.m_AmplitudeScale;
        const f32 tx = s.m_CenterX - u.m_Y * off, ty = s.m_CenterY + u.m_X * off;
        dungeon->MoveObject(this, tx - m_X, ty - m_Y);
        return;
    }
    // Drains a far missile by 5.5 per second on top of any other loss, so 1.5 of life is gone in
    // under 0.3 seconds. Returns true when it has removed the missile, and the caller must then
    // stop.
    auto fadeFar = [&]() {
        if (!far) return false;
        m_Life -= 5.5f * dt;
        if (m_Life > 0) return false;
        m_Ended = true;
        dungeon->RemoveObject(this, 1.0f);
        return true;
    };
    if (target) {
        if (!target->IsDead()) SteerTowards(dt, target->GetPos());
        // Released after this step's steering. A seeking missile then searches for a new target on
        // later updates.
        if (auto* m = Vek::VekCast<KryMonsterObj>(target); m && !m->CanBeTargeted()) m_Target.Reset();
        if (fadeFar()) return;
    } else if (m_MissileFlags & kSeeking) {
        m_SeekTimer += dt;
        if (m_SeekTimer < 0.3f) SteerTowards(dt, m_LastTargetPoint);
        if (m_SeekTimer > 0.35f) {
            // Set back to 0.3 and not to 0: steering to the old point stays off, and the next
            // search comes after another 0.05 seconds.
            m_SeekTimer = 0.3f;
            KryDungeon* level = GameLevel(dungeon);
            const Vek::Point2D_f32 u = Unit(m_Velocity);
            if (level && (!IsPlayerSide() || player)) {
                Vek::WeakPtr<KryDungObj> found;
                // The search is centred 200 units ahead, which favours targets in front. The
                // excluded object is passed along so that a chained missile does not turn back to
                // the monster it came from.
                if (level->FindNearestTarget(found, true, m_Kind, m_Excluded.Get(), IsPlayerSide(),
                                             m_X + u.m_X * 200.0f, m_Y + u.m_Y * 200.0f, 300.0f))
                    m_Target.Reset(found.Get());
            }
        }
        if (fadeFar()) return;
    }
    // Speed: a seeking missile without a target picks up speed; a steered one
    // never flies faster than its kind.
    const f32 top = GetSpeed();
    // Measured again because steering may have changed the velocity since the top of the method.
    f32 speed = Length(m_Velocity);
    if (!m_Target.Get() && (m_MissileFlags & kSeeking) && speed < top) {
        const f32 want = std::min(speed + 1000.0f * dt, top);
        if (speed > 0) m_Velocity = {m_Velocity.m_X * want / speed, m_Velocity.m_Y * want / speed};
        speed = want;
    }
    if ((m_Target.Get() || (m_MissileFlags & kSeeking)) && speed > top && speed > 0)
        m_Velocity = {m_Velocity.m_X * top / speed, m_Velocity.m_Y * top / speed};
    // Once the last second of life begins, a single fading object takes over for the light.
    // m_LightFade is tested so that no second one is made, and this code's own reference is
    // released after the level has been given the object.
    if (speedNow >= 1.0f && m_Life < 1.0f && m_Light && KryGetDungeonHooks().m_MakeLightFade && !m_LightFade.Get()) {
        if (KryDungObj* fade = KryGetDungeonHooks().m_MakeLightFade(0.25f, this)) {
            dungeon->AddObject(fade, false);
            m_LightFade.Reset(fade);
            fade->Release();
        }
    }
    dungeon->MoveObject(this, m_Velocity.m_X * dt, m_Velocity.m_Y * dt);
    // A collision during the move can end the missile or take it out of the grid, and the rest
    // must then be skipped.
    if (m_Ended || !IsInGrid()) return;
    if (KryDungObj* fade = m_LightFade.Get()) fade->SetPos(m_X, m_Y);
    // Life never ends these kinds, so age does, after 20 seconds.
    if (IsBouncingBolt(m_Kind) && m_Age > 20.0f) End(dungeon);
}

void KryMissileObj::OnActiveAreaChange(bool active, bool byWindow) {
    // Acts only when the missile leaves the active area because of the window. It then disappears
    // without an end effect, and its special attack is refunded.
    if (active || !byWindow || m_Ended) return;
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    if (!dungeon) return;
    RefundSpecialAttack();
    m_Ended = true;
    dungeon->RemoveObject(this, 1.0f);
}

// ---- walls -------------------------------------------------------------------------------

void KryMissileObj::BounceOffWall(f32 nx, f32 ny) {
    const f32 speed = Length(m_Velocity);
    // Turns the velocity by up to 22.5 degrees either way, mirrors it on the wall and restores the
    // speed. With no turn, (100, 0) against the normal (-1, 0) gives (-100, 0). The normal must
    // have length 1.
    const f32 a = Rand(-kPi / 8, kPi / 8), c = std::cos(a), s = std::sin(a);
    Vek::Point2D_f32 v{m_Velocity.m_X * c - m_Velocity.m_Y * s, m_Velocity.m_X * s + m_Velocity.m_Y * c};
    const f32 d = v.m_X * nx + v.m_Y * ny;
    v = Unit({v.m_X - 2 * d * nx, v.m_Y - 2 * d * ny});
    m_Velocity = {v.m_X * speed, v.m_Y * speed};
}

s32 KryMissileObj::OnWallCollision(KryDungeonBase* dungeon, f32 nx, f32 ny, bool) {
    if (m_Ended || !dungeon) return 0;
    Vek::RefPtr<KryDungObj> hold(this);
    if (IsBouncingBolt(m_Kind)) {
        BounceOffWall(nx, ny);
        PlayWallHitSound(true);
        return 0;
    }
    if (IsBouncer(m_Kind)) {
        ++m_BounceCount;
        // With a bounce level of 0, the first two wall hits reflect and the third ends the
        // missile. A chained missile takes over the count.
        if (m_BounceCount > 2 + Values().m_BounceLevel) {
            FxAt(dungeon,
                 m_Kind == 24   ? "effects\\missile_fire_orb_wall.vek"
                 : m_Kind == 12 ? "effects\\missile_ice_orb_wall.vek"
                                : "effects\\arrow_axe_wall_hit.vek",
                 GetPos());
            PlayWallHitSound(false);
            // Set here directly because End would also play the kind's table effect on top of the
            // wall effect above.
            m_Ended = true;
            dungeon->RemoveObject(this, 1.0f);
            return 0;
        }
        const f32 d = m_Velocity.m_X * nx + m_Velocity.m_Y * ny;
        m_Velocity = {m_Velocity.m_X - 2 * d * nx, m_Velocity.m_Y - 2 * d * ny};
        FxAt(dungeon,
             m_Kind == 24   ? "effects\\missile_fire_orb_wall.vek"
             : m_Kind == 12 ? "effects\\missile_ice_bolt_exp.vek"
                            : "effects\\arrow_axe_hit.vek",
             GetPos());
        PlayWallHitSound(true);
        return 0;
    }
    if (IsPlayerSide() && m_Kind == 7) {
        const u8 level = CardLevel(33);
        // Card levels 2, 3 and 4 give a fire chance of 0.33, 0.5 and 0.66; other values use 0.33.
        const f32 chance = level >= 2 && level <= 4 ? (level == 2 ? 0.33f : level == 3 ? 0.5f : 0.66f) : 0.33f;
        ExplodeFireBolt(dungeon, nullptr, chance, level >= 2 && level <= 4 ? level : m_Damage);
    } else if (IsPlayerSide() && m_Kind == 6) {
        ExplodeIceBolt(dungeon, nullptr);
    } else if (IsPlayerSide() && IsPlayerArrow(m_Kind)) {
        // Card 18 goes first: when it is ready and has its parameter, card 20 gets no roll on this
        // wall hit.
        if (KryHero::IsCardReady(18) && KryHero::CardParam(18, 92) >= 0)
            TryArtifactShockwave(dungeon);
        else if (KryHero::IsCardReady(20))
            TryQuiverShockwave(dungeon, nullptr);
    }
    RefundSpecialAttack();
    End(dungeon);
    PlayWallHitSound(false);
    return 0;
}

// ---- objects -----------------------------------------------------------------------------

s32 KryMissileObj::OnObjectCollision(KryDungObj* other, KryDungeonBase* dungeon) {
    // Returns 0 when the hit has ended the missile and -1 when it flies on or had already ended.
    if (m_Ended || !other || !dungeon) return -1;
    if (other == m_Excluded.Get()) return -1;
    // Tested before the pass-through flag, so these kinds also touch objects that let other
    // missiles pass.
    if (IsBouncingBolt(m_Kind)) return TouchObject(other, dungeon);
    if (other->m_Flags & kDungObjMissilesPass) return -1;
    Vek::RefPtr<KryDungObj> hold(this);
    const bool playerSide = IsPlayerSide();
    auto* playerObj = Vek::VekCast<KryPlayerObj>(other);
    if (playerSide) {
        if (playerObj || KryIsKindOf(other, "KryRogueDecoyObj")) return -1;
        // A seeking missile of the player with a live target flies past everything except that
        // target.
        if ((m_MissileFlags & kSeeking) && m_Target.Get() && other != m_Target.Get()) return -1;
    }
    auto* monster = Vek::VekCast<KryMonsterObj>(other);
    if (m_OutlineColor == 0 && monster) return -1;
    if (monster) {
        if (!playerSide) return -1;
        KryDungeon* level = GameLevel(dungeon);
        KryDungObj* player = Player(dungeon);
        if (!player || !level) {
            End(dungeon);
            return 0;
        }
        const u32 deflected = (m_MissileFlags & kDeflected) ? 0x1000u : 0u;
        const u16 amount = u16(s16(m_Damage));
        switch (m_Kind) {
            case 10:
                ChainToNextTarget(level, other);
                SwingOver(dungeon, other, 0, deflected, amount, 0);
                break;
            case 0: case 1: case 2: case 3: case 4:
                IntuitionArrowHit(dungeon, other);
                SwingOver(dungeon, other, 5, deflected, amount, 0);
                break;
            case 5: SwingOver(dungeon, other, 5, deflected, amount, 0); break;
            case 6:
                ExplodeIceBolt(dungeon, other);
                SwingOver(dungeon, other, 5, deflected | 0x2000u, amount, 0);
                break;
            case 7: {
                ChainToNextTarget(level, other);
                const u8 cl = CardLevel(33);
                const f32 chance = cl >= 2 && cl <= 4 ? (cl == 2 ? 0.33f : cl == 3 ? 0.5f : 0.66f) : 0.33f;
                // The card level doubles as the damage: at level 3 the bolt deals 3 and has a fire
                // chance of 0.5. Without a level from 2 to 4, the missile's own damage is used.
                ExplodeFireBolt(dungeon, other, chance, cl >= 2 && cl <= 4 ? cl : m_Damage);
                break;
            }
            case 22:
                ChainToNextTarget(level, other);
                // Clamped at 0 before the cast, since -1 would otherwise become 255.
                other->Poison(player, u8(std::max<s8>(0, m_Damage)), dungeon, true);
                break;
            case 9:
                HolyBoltHit(dungeon, other);
                // HolyBoltHit may have changed m_Damage, so it is read again here and the earlier
                // amount is not used.
                SwingOver(dungeon, other, 6, deflected | 0x102000u, u16(s16(m_Damage)), 0);
                break;
            default: SwingOver(dungeon, other, 0, deflected, amount, 0); break;
        }
        m_Flags &= ~u32(kDungObjSolid);
    } else if (playerObj) {
        // A charging player is passed through, and the missile keeps flying.
        if (playerObj->m_State == KryPlayerObj::kStateActing && playerObj->m_Action == KryPlayerObj::kActionCharge)
            return -1;
        return HitPlayer(other, dungeon);
    } else {
        if (playerSide && m_Kind == 7) {
            ExplodeFireBolt(dungeon, nullptr, 0.33f, m_Damage);
        } else if (playerSide && m_Kind == 6) {
            ExplodeIceBolt(dungeon, nullptr);
        }
        KryDamageRecord hit = GetDamage();
        other->Damage(this, hit, dungeon, 0, 0);
        // A container counts as a target: the special attack stays spent. Anything else sounds
        // like a wall and refunds it.
        if (KryAs<KryIContainer>(other)) {
            PlayTargetHitSound();
        } else {
            PlayWallHitSound(false);
            RefundSpecialAttack();
        }
        if (playerSide && m_Kind == 7) {
            if (KryShockwave2Obj* w = Shockwave(dungeon, 1, 1, 0, 1, 2, 0, 0, 150.0f, GetPos())) {
                if (KryDungObj* p = Player(dungeon)) w->AddTrackedObj(p);
            }
            const u8 cl = CardLevel(33);
            const f32 chance = cl >= 2 && cl <= 4 ? (cl == 2 ? 0.33f : cl == 3 ? 0.5f : 0.66f) : 0.33f;
            // A separate roll from the 0.33 one in ExplodeFireBolt above. At card level 3, the two
            // together start a fire about two times in three.
            if (Rand(0, 1) <= chance) SetFireAt(dungeon, GetPos());
        }
    }
    if (playerSide && IsPlayerArrow(m_Kind)) TryQuiverShockwave(dungeon, other);
    End(dungeon);
    return 0;
}

// The order decides the result: the hit roll, then the belt card, then the shield card, then the
// kind's side effects and finally the damage. Any step before the damage can stop the hit.
s32 KryMissileObj::HitPlayer(KryDungObj* playerObj, KryDungeonBase* dungeon) {
    auto* player = Vek::VekCast<KryPlayerObj>(playerObj);
    if (!player || !dungeon || m_Ended) return -1;
    Vek::RefPtr<KryDungObj> hold(this);
    // Makes a missed missile fly on. With a hit chance of 0, later contacts with the player return
    // at once; otherwise each further contact would roll again.
    auto giveUp = [&]() {
        m_Target.Reset();
        m_MissileFlags &= u16(~kSeeking);
        m_HitChance = 0;
        return -1;
    };
    if (m_HitChance <= 0) return -1;
    if (Rand(0, 100) > m_HitChance) return giveUp();
    SyncRun();
    // The skeleton belt turns skeletons' missiles away.
    auto* shooter = Vek::VekCast<KryMonsterObj>(m_Shooter.Get());
    if (shooter && shooter->m_TypeData && shooter->m_TypeData->m_Family == 4 && KryHero::IsCardReady(55)) {
        static const char* kChance[3] = {"var0", "var1", "var2"};
        const f32 chance = KryHero::CardCell(55, kChance[KryHero::CardLevelIndex(55)]);
        if (s32(RandBelow(100)) < s32(chance * 100.0f)) {
            KryHero::FlashCard(55);
            return giveUp();
        }
    }
    // The shield card blocks or deflects.
    s32 block = 0;
    if (KryHero::IsCardReady(3)) {
        const u8 level = CardLevel(3);
        block = level == 2 ? 30 : level == 3 ? 50 : level == 4 ? 70 : 0;
        // After seven unblocked hits the next one is always blocked, since 600 is above any roll
        // up to 100.
        if (s_UnblockedHits > 6) block = 600;
    }
    if (block > 0 && Rand(0, 100) <= f32(block)) {
        // A successful block gets a second roll. On a deflection the missile survives, turns round
        // and changes sides, so it can hit monsters; on a plain block it ends.
        if (Rand(0, 1) < Values().m_DeflectChance) {
            FloatingText(dungeon, player, "dung_deflect_shield", 0xFFC8C8C8u, 125.0f, 1.5f);
            m_OutlineColor = kPlayerSide;
            m_Velocity = {-m_Velocity.m_X, -m_Velocity.m_Y};
            m_MissileFlags |= kDeflected;
            s_UnblockedHits = 0;
            PlayCategory(dungeon, kDeflectSound, GetPos());
            return -1;
        }
        FloatingText(dungeon, player, "dung_block_shield", 0xFFC8C8C8u, 125.0f, 1.5f);
        KryHero::FlashCard(3);
        PlayTargetHitSound();
        End(dungeon);
        s_UnblockedHits = 0;
        return 0;
    }
    // Only hits that the card had a chance to stop are counted.
    if (block > 0) ++s_UnblockedHits;
    const u8 k = m_Kind;
    if (k == 1 || k == 7 || k == 13 || k == 17 || k == 24) KryPlayerObj::TryFireByHit(player, this, dungeon);
    if (k == 2 || k == 6 || k == 12 || k == 14) KryPlayerObj::TrySlowOrFreezeByHit(player, this);
    if (k == 3 || k == 8 || k == 18 || k == 22) {
        // Poison strength comes from the shooting monster's type, or is 1 when the shooter is gone
        // or is no monster.
        const u8 poison = shooter && shooter->m_TypeData ? shooter->m_TypeData->m_PoisonDmg : 1;
        KryPlayerObj::TryPoisonByHit(player, this, dungeon, poison);
    }
    // Kinds 8 and 22 deal a flat 1 without flags, as TryPoisonByHit has already been called for
    // them.
    KryDamageRecord hit = (k == 8 || k == 22) ? KryDamageRecord{1, 0} : GetDamage();
    // A result of -1 is treated as a miss, so the missile flies on.
    if (player->Damage(this, hit, dungeon, m_Velocity.m_X, m_Velocity.m_Y) == -1) return giveUp();
    if (IsPlayerArrow(k) && (m_MissileFlags & kDeflected)) TryQuiverShockwave(dungeon, player);
    PlayTargetHitSound();
    End(dungeon);
    return 0;
}

// Turns the missile round as the shield card does in HitPlayer, but shows no text and leaves the
// count of unblocked hits alone.
void KryMissileObj::Deflect(KryDungObj*, KryDungeonBase* dungeon) {
    if (m_Ended) return;
    m_OutlineColor = kPlayerSide;
    m_Velocity = {-m_Velocity.m_X, -m_Velocity.m_Y};
    m_MissileFlags |= kDeflected;
    PlayCategory(dungeon, kDeflectSound, GetPos());
}

// Handles the kinds that bounce around the level. They never end on contact, so the result is
// always -1.
s32 KryMissileObj::TouchObject(KryDungObj* other, KryDungeonBase* dungeon) {
    if (auto* player = Vek::VekCast<KryPlayerObj>(other)) {
        const bool hittable =
            (player->m_State < KryPlayerObj::kStateActing ||
             (player->m_State == KryPlayerObj::kStateActing && player->m_Action == KryPlayerObj::kActionAttack)) &&
            !(KryHero::Character() && KryHero::Character()->m_DivineShieldTime > 0) && player->m_InputLockTime <= 0;
        if (hittable && m_Damage > 0) {
            KryDamageRecord hit = GetDamage();
            player->Damage(this, hit, dungeon, m_Velocity.m_X, m_Velocity.m_Y);
            if (m_Kind == 19) {
                SetFireAt(dungeon, player->GetPos());
            } else if (m_Kind == 20) {
                player->SetFrozen(m_Shooter.Get(), true);
            } else if (m_Kind == 21) {
                KryCharacter* ch = KryHero::Character();
                const s32 b = ch ? s32(ch->m_Difficulty) : 0;
                f32 amount = 0;
                if (KryvaneGame* game = KryvaneGame::Get())
                    if (Vek::DataMatrix* skills = game->m_SkillsTable.Get(); skills && skills->GetRowCount() > 5) {
                        const s32 col = skills->GetCol("var0");
                        // Difficulties 0 and 1 read the first column, 2 the second, and 4 or more
                        // the fourth. Without the table or the column, the amount stays 0.
                        if (col >= 0) amount = skills->GetFloat(5, col + (b > 0 ? std::min(3, b - 1) : 0));
                    }
                player->Poison(this, u8(std::max(0.0f, amount)), dungeon, false);
            }
            // The damage is used up by the first hit. From then on the missile keeps bouncing but
            // cannot hurt the player.
            m_Damage = 0;
            const f32 a = Rand(-kPi / 2, kPi / 2), c = std::cos(a), s = std::sin(a);
            m_Velocity = {m_Velocity.m_X * c - m_Velocity.m_Y * s, m_Velocity.m_X * s + m_Velocity.m_Y * c};
        }
    } else if (IsIntactContainer(other) && !other->IsDead()) {
        KryDamageRecord hit{1, 0};
        other->Damage(this, hit, dungeon, 0, 0);
    }
    return -1;
}

// ---- chains, explosions, knock-backs -----------------------------------------------------

KryMissileObj* KryMissileObj::ChainToNextTarget(KryDungeon* dungeon, KryDungObj* hitObject) {
    KryDungObj* player = dungeon ? dungeon->GetPlayer() : nullptr;
    // The count is at least 1 past this point, so taking 1 off below cannot wrap. A count of 2
    // allows two more missiles, one after the other.
    if (m_ChainCount == 0 || !player) return nullptr;
    Vek::RefPtr<KryDungObj> holdHit(hitObject);
    const bool wasIn = hitObject && hitObject->IsInGrid();
    // The hit object is out of the level while the next target is sought.
    if (wasIn) {
        // The extra reference keeps the object alive while it is out of the level; it is released
        // after the object is back in.
        hitObject->AddRef();
        dungeon->RemoveObject(hitObject, 0);
    }
    const Vek::Point2D_f32 u = Unit(m_Velocity);
    Vek::WeakPtr<KryDungObj> found;
    dungeon->FindNearestTarget(found, true, 16, m_Excluded.Get(), true, m_X + u.m_X * 400.0f, m_Y + u.m_Y * 400.0f,
                               400.0f);
    if (wasIn) {
        dungeon->AddObject(hitObject, false);
        hitObject->Release();
        // Taken out and put back in one frame: it is not released at the frame's end.
        auto& deferred = dungeon->m_DeferredRelease;
        for (auto it = deferred.end(); it != deferred.begin();) {
            --it;
            if (it->Get() == hitObject) {
                // At most one entry is erased, which cancels only the removal made above.
                deferred.erase(it);
                break;
            }
        }
    }
    Vek::RefPtr<KryMissileObj> next(new KryMissileObj());
    KryDungObj* target = found.Get();
    if (target && target != hitObject) {
        // The direction runs from the player to the target although the missile starts at this
        // one's position; the target set below then lets Update steer it in.
        const Vek::Point2D_f32 d = Unit({target->m_X - player->m_X, target->m_Y - player->m_Y});
        next->Launch(player, m_Kind, m_Damage, true, u8(m_ChainCount - 1), m_BounceCount, m_SpeedFactor, true, GetPos(),
                     d);
        next->m_Target.Reset(target);
    } else {
        next->Launch(player, m_Kind, m_Damage, true, u8(m_ChainCount - 1), m_BounceCount, m_SpeedFactor, true, GetPos(),
                     u);
        next->m_LastTargetPoint = {m_X + u.m_X * 400.0f, m_Y + u.m_Y * 400.0f};
        // For seeking kinds this leaves 0.1 seconds of heading for the point ahead before the
        // search for a target begins.
        next->m_SeekTimer = 0.2f;
    }
    next->m_Excluded.Reset(hitObject);
    next->m_MissileFlags |= kSpawned;
    // The caller gets a plain pointer without a reference of its own, or null when the level
    // refused the missile.
    return dungeon->AddObject(next.Get(), false) ? next.Get() : nullptr;
}

void KryMissileObj::ChainOnKill(KryDungeonBase* dungeon) { ChainToNextTarget(Level(dungeon), nullptr); }

// With a monster given, it is damaged, may set off the card's burst and is knocked back if it
// survives. Without one, only the fire roll, the shake and the shockwave happen, and the level
// argument has no effect.
void KryMissileObj::ExplodeFireBolt(KryDungeonBase* dungeon, KryDungObj* monster, f32 chance, s32 level) {
    if (!dungeon) return;
    if (Rand(0, 1) < chance) SetFireAt(dungeon, GetPos());
    KryDungObj* player = Player(dungeon);
    if (monster) {
        KryDamageRecord hit{u16(std::max(0, level)), 0};
        monster->Damage(player, hit, dungeon, m_Velocity.m_X, m_Velocity.m_Y);
        // The fire card's burst of more bolts.
        if (KryIFireBurstCard* card = KryHero::Card(33) ? dynamic_cast<KryIFireBurstCard*>(KryHero::Card(33)) : nullptr) {
            if (card->GetBurstTimer() <= -9.98f && Rand(0, 1) <= Values().m_FireBurstChance) card->StartBurst(1.4f, 7);
            // Checked after StartBurst, so the hit that starts a burst can also use a charge from
            // it.
            if (card->GetBurstTimer() > 0 && KryHero::IsCardReady(33) && card->UseBurstCharge())
                if (KryDungeon* l = Level(dungeon)) l->LaunchMissilesAtNearbyMonsters(player, 7, 2);
        }
        if (!monster->IsDead()) KnockBack(dungeon, monster, KryDamageRecord{0, 1});
    }
    Shake(dungeon, 0.05f, 0.2f);
    KryDungObj* at = monster ? monster : this;
    Shockwave(dungeon, 1, 1, 0, 1, 2, 0, monster ? monster->m_Radius : 0.0f, 150.0f, at->GetPos(), monster, player);
}

void KryMissileObj::ExplodeIceBolt(KryDungeonBase* dungeon, KryDungObj* monster) {
    Shake(dungeon, 0.05f, 0.2f);
    KryDungObj* at = monster ? monster : this;
    // Stops the missile at the monster; the caller still has to end it.
    if (monster) m_Velocity = {0, 0};
    Shockwave(dungeon, 2, 1, 0, 1, 2, 0, monster ? monster->m_Radius : 0.0f, 150.0f, at->GetPos(), monster,
              Player(dungeon));
}

void KryMissileObj::KnockBack(KryDungeonBase* dungeon, KryDungObj* monster, KryDamageRecord fallback) {
    if (!dungeon || !monster) return;
    // A monster that cannot be thrown takes the fallback damage instead, as does one for which no
    // landing spot works.
    if (!monster->IsThrowable()) {
        monster->Damage(Player(dungeon), fallback, dungeon, 0, 0);
        return;
    }
    const f32 vs = VerticalScale(dungeon);
    const Vek::Point2D_f32 away = Unit({monster->m_X - m_X, (monster->m_Y - m_Y) / vs});
    for (s32 i = 0; i < 16; ++i) {
        // Tries landing spots 60, 56, 52 and so on down to 0 units away, and takes the first that
        // the throw accepts.
        const f32 d = 60.0f - 4.0f * f32(i);
        const Vek::Point2D_f32 to{monster->m_X + away.m_X * d, monster->m_Y + away.m_Y * d};
        // A short hop: the throw's shortest flight (0.4 s) run at twice the
        // speed lasts 0.2 s, and it rises 115 units.
        const f32 heightFactor = 115.0f / std::clamp(d * 0.2f, 70.0f, 650.0f);
        Vek::RefPtr<KryThrowControlObj> control(new KryThrowControlObj());
        if (control->TrySetupThrow(monster, dungeon, KRY_THROW_THROW | KRY_THROW_APPLY_SPEED_MULTI_SHORT, 2.0f,
                                   heightFactor, nullptr, true, to.m_X, to.m_Y)) {
            dungeon->AddObject(control.Get(), false);
            FxAt(dungeon, "effects\\missile_knock_hit_fx.vek", monster->GetPos());
            return;
        }
    }
    monster->Damage(Player(dungeon), fallback, dungeon, 0, 0);
}

// Prepares the hit and leaves the damage to the caller, which passes m_Damage on afterwards. If
// the object is not a monster, that damage becomes 0.
void KryMissileObj::HolyBoltHit(KryDungeonBase* dungeon, KryDungObj* monsterObj) {
    auto* monster = Vek::VekCast<KryMonsterObj>(monsterObj);
    if (!monster || !dungeon) {
        m_Damage = 0;
        return;
    }
    const bool triggered = monster->IsTriggered();
    // Marks the monster as hit. The search below skips marked monsters, so split bolts do not keep
    // returning to the same ones.
    monster->SetMonsterFlags(monster->GetMonsterFlags() | kMonsterNoIceBolt);
    if (monster->m_HierInst) {
        monster->m_HierInst->AddEffect("effects\\missile_holy_bolt_hit_f.vek", true, "Effects", 1.0f);
        monster->m_HierInst->AddEffect("effects\\missile_holy_bolt_hit_b.vek", false, "Effects", 1.0f);
    }
    const s32 level = s32(CardLevel(46));
    // A monster that was not yet triggered loses 40, 45 or 50 percent of its hearts at levels 2, 3
    // and 4, plus 1. At level 4, 20 hearts give 11. The limit of 127 is the most that m_Damage can
    // hold. A triggered monster takes the missile's own damage.
    if (!triggered) m_Damage = s8(std::min(127, s32((f32(level - 2) * 0.05f + 0.4f) * f32(monster->m_Hearts)) + 1));
    KryDungObj* player = Player(dungeon);
    if (level > 2) monster->Stun(player, 1.0f);
    if (level > 3) Shockwave(dungeon, 12, 4, 0, 0, 2, 0, 0, 0, monster->GetPos());
    if (Rand(0, 1) >= Values().m_HolySplitChance) return;
    std::vector<KryDungObj*> near;
    const f32 vs = VerticalScale(dungeon);
    dungeon->CollectMonstersInRect(monster->m_X - 810.0f, monster->m_Y - vs * 1090.0f * 0.5f, monster->m_X + 810.0f,
                                   monster->m_Y + vs * 1090.0f * 0.5f, &near);
    near.erase(std::remove_if(near.begin(), near.end(),
                              [monster](KryDungObj* o) {
                                  return o == monster || !IsTargetableMonster(o) ||
                                         (KryAs<KryIMonster>(o)->GetMonsterFlags() & kMonsterNoIceBolt);
                              }),
               near.end());
    // Only the two nearest monsters get a split bolt, so sorting is needed only when there are
    // more.
    if (near.size() > 2) {
        std::sort(near.begin(), near.end(), [monster](KryDungObj* a, KryDungObj* b) {
            return DistSq(a->GetPos(), monster->GetPos()) < DistSq(b->GetPos(), monster->GetPos());
        });
        near.resize(2);
    }
    for (KryDungObj* o : near) {
        auto* m = Vek::VekCast<KryMonsterObj>(o);
        Vek::RefPtr<KryMissileObj> bolt(new KryMissileObj());
        bolt->ShootFrom(monster, 9, s8(std::max(1, m ? m->m_Hearts / 2 : 1)), true, 0, 0, 1.0f, o->GetPos());
        bolt->m_Target.Reset(o);
        // The bolt starts at the rim of the monster just hit and must not hit it again.
        bolt->m_Excluded.Reset(monster);
        bolt->m_MissileFlags |= kSpawned;
        dungeon->AddObject(bolt.Get(), false);
    }
}

void KryMissileObj::IntuitionArrowHit(KryDungeonBase* dungeon, KryDungObj* monster) { IntuitionHit(dungeon, monster); }

void KryMissileObj::IntuitionHit(KryDungeonBase* dungeon, KryDungObj* monsterObj) {
    auto* monster = Vek::VekCast<KryMonsterObj>(monsterObj);
    // Works only for class 1 with card 25 active, and does something only if the monster is
    // untriggered or has a shield up.
    if (!monster || KryHero::Class() != 1 || !KryHero::IsCardActive(25)) return;
    bool acted = false;
    if (!monster->IsTriggered()) {
        monster->Trigger(0, Player(dungeon), false);
        acted = true;
    }
    if (monster->HasActiveShield()) {
        const u8 level = CardLevel(25);
        if (level == 2) monster->HitShield(0, false, true, -1);
        if (level == 3 || level == 4) monster->HitShield(0, false, true, 0);
        acted = true;
    }
    if (!acted) return;
    const s32 param = KryHero::CardParam(25, 96);
    // A negative parameter means no electric bolts; 0 passes 1 to the call below, 1 passes 2.
    if (param >= 0 && param + 2 > 1)
        if (KryDungeon* level = Level(dungeon))
            level->ThrowElectricBolts(monster, true, param + 1, monster->GetPos(), true);
}

void KryMissileObj::SpawnShockwave(KryDungeonBase* dungeon, u8 kind, u8 element, KryDungObj* tracked) {
    Shockwave(dungeon, kind, element, 0, 1, 2, 0, 0, 0, GetPos(), tracked);
}

void KryMissileObj::TryArtifactShockwave(KryDungeonBase* dungeon) {
    const u8 tier = Values().m_ArtifactTier;
    // From tier 2 on the roll cannot fail; below that, the shockwave comes half the time.
    if (Rand(0, 1) > (tier >= 2 ? 1.0f : 0.5f)) return;
    // Arrow kinds 1 to 3 give the wave their own kind, except at tier 0, where it is 0.
    const u8 kind = tier == 0 ? 0 : (m_Kind >= 1 && m_Kind <= 3 ? m_Kind : 0);
    SpawnShockwave(dungeon, kind, u8(1 + RandBelow(3)), nullptr);
}

void KryMissileObj::TryQuiverShockwave(KryDungeonBase* dungeon, KryDungObj* tracked) {
    if (!KryHero::IsCardReady(20)) return;
    // Levels 2, 3 and 4 give 30, 60 and 90 percent. At level 1 or below the limit is 0 or less, so
    // the shockwave never comes.
    if (s32(RandBelow(100)) >= (s32(CardLevel(20)) - 1) * 30) return;
    SpawnShockwave(dungeon, 2, m_Kind, tracked);
}

// ---- drawing -----------------------------------------------------------------------------

void KryMissileObj::DrawSprites(KryDungeonBase* dungeon) {
    Vek::Texture* tex = dungeon ? dungeon->m_DungeonTexture.Get() : nullptr;
    if (!tex) return;
    const f32 vs = VerticalScale(dungeon);
    const f32 a = std::min(1.0f, m_Life);
    const f32 h = 48.0f + m_HeightFactor * (IsPlayerSide() ? 22.0f : 6.0f);
    // Angle 0 points towards smaller y, up on the screen. A missile flying right gets a quarter
    // turn.
    const f32 angle = std::atan2(-m_Velocity.m_X, m_Velocity.m_Y) + kPi;
    const f32 x = m_X, y = m_Y / vs - h;
    auto color = [](u32 rgb, f32 alpha) { return Vek::Color((u32(std::clamp(alpha, 0.0f, 1.0f) * 255.0f) << 24) | rgb); };
    u8 kind = m_Kind;
    if (kind > kMaxKind) {
        Vek::Log(Vek::kLogWarning, "unsupported missile!");
        kind = 0;
    }
    // Arcane kinds have no sprite here; their attached effect and the floor glow show them.
    if (IsArcaneKind(kind)) return;
    switch (kind) {
        case 0: case 1: case 2: case 3: case 4: {
            static const u32 kHeads[5] = {242, 247, 246, 245, 244};
            // The arrow fades in from its age, over 0.2 seconds for kinds 0 and 4 and 0.1 for the
            // others.
            const f32 fadeIn = std::min(1.0f, m_Age / ((kind == 0 || kind == 4) ? 0.2f : 0.1f));
            tex->DrawSprite(x, y + 1.5f, 241, angle, 1, 1, 0, color(0x808080, a * fadeIn));
            tex->DrawSprite(x, y, kHeads[kind], angle, 1, 1, 0, color(0xFFFFFF, a * fadeIn));
            Vek::Graphics::SetBlendMode(2);
            tex->DrawSprite(x, y, kind == 0 ? 248 : 249, angle, 1, 1, 0, color(0xFFFFFF, a * fadeIn * 0.5f));
            // The mode is put back, so whatever is drawn next does not inherit mode 2.
            Vek::Graphics::SetBlendMode(1);
            break;
        }
        case 5:
            tex->DrawSprite(x, y, 250, angle, 1, 1, 0, color(0xFFFFFF, a));
            tex->DrawSprite(x, y, 251, angle, 1, 1, 0, color(0xFFFFFF, a));
            break;
        case 6: case 20: {
            // The player's ice bolt grows with card 40: 0.9, 1.1 and 1.3 at levels 2, 3 and 4.
            const f32 s = kind == 20 ? 2.0f : IsPlayerSide() ? 0.9f + 0.2f * f32(s32(CardLevel(40)) - 2) : 1.0f;
            tex->DrawSprite(x, y, 256, angle, s, s, 0, color(0xFFFFFF, a));
            tex->DrawSprite(x, y, 252, angle, s, s, 0, color(0xFFFFFF, a));
            break;
        }
        case 7: case 19: {
            // Rolled on each draw, so the sprite flips at random from frame to frame and the flame
            // seems to flicker.
            const f32 flip = RandBelow(2) ? -1.0f : 1.0f, s = kind == 19 ? 2.0f : 1.0f;
            tex->DrawSprite(x, y, 253, angle, s * flip, s, 0, color(0xFFFFFF, a));
            tex->DrawSprite(x, y, 254, angle, s * flip, s, 0, color(0xFFFFFF, a));
            break;
        }
        case 8: case 21: case 22: {
            const f32 s = kind == 21 ? 2.0f : 1.0f;
            tex->DrawSprite(x, y, 267, angle, s, s, 0, color(0xFFFFFF, a));
            break;
        }
        case 9:
            tex->DrawSprite(x, y, 274, angle, 1, 1, 0, color(0xFFFFFF, a));
            tex->DrawSprite(x, y, 642, angle, 1, 1, 0, color(0xFFFFFF, a));
            break;
        // Cycles through 19 sprites at 24 per second: at age 1 second, 24 % 19 is 5, so sprite 337
        // is drawn.
        case 10: tex->DrawSprite(x, y, 332 + u32(m_Age * 24.0f) % 19, 0, 0.6f, 0.6f, 0, color(0xFFFFFF, a)); break;
        case 11: tex->DrawSprite(x, y, 395 - u32(m_Age / 0.05f) % 3, 0, 1, 1, 0, color(0xFFFFFF, a)); break;
        case 12: case 24: {
            const f32 pulse = 1.0f + 0.15f * std::sin(m_Age * 12.0f);
            tex->DrawSprite(x, y, 659, angle, pulse, pulse, 0, color(kind == 12 ? 0x80A0FF : 0xFF8060, a));
            Vek::Graphics::SetBlendMode(2);
            tex->DrawSprite(x, y, 480, 0, 1.5f * pulse, 1.5f * pulse, 0, color(kind == 12 ? 0x4060FF : 0xFF4020, a));
            Vek::Graphics::SetBlendMode(1);
            break;
        }
        default: break;
    }
}

void KryMissileObj::RenderTop(VekTime, KryDungeonBase* dungeon) {
    Vek::Texture* tex = dungeon ? dungeon->m_DungeonTexture.Get() : nullptr;
    if (!tex) return;
    const f32 vs = VerticalScale(dungeon);
    const f32 a = std::min(1.0f, m_Life);
    // The same height as in DrawSprites; change both together or the glow leaves the sprite.
    const f32 h = 48.0f + m_HeightFactor * (IsPlayerSide() ? 22.0f : 6.0f);
    const f32 x = m_X, y = m_Y / vs - h;
    // The noise depends on position alone, so the glow changes size only while the missile moves.
    const f32 n = Vek::PerlinNoise3D(m_X / 100.0f, m_Y / 100.0f, 0);
    // Takes alpha from 0 to 255, unlike the helper in DrawSprites, which takes 0 to 1.
    auto color = [](u32 rgb, f32 alpha) { return Vek::Color((u32(std::clamp(alpha, 0.0f, 255.0f)) << 24) | rgb); };
    Vek::Graphics::SetBlendMode(2);
    const f32 s = 2.5f + 0.8f * n + (IsBouncingBolt(m_Kind) ? 1.0f : 0.0f);
    switch (m_Kind) {
        case 7: tex->DrawSprite(x, y, 255, 0, s, s, 0, color(0xFF8040, 128 * a)); break;
        case 19: tex->DrawSprite(x, y, 255, 0, s, s, 0, color(0xFF8040, 160 * a)); break;
        case 6: case 20: tex->DrawSprite(x, y, 249, 0, s, s, 0, color(0x40B9FF, 255 * a)); break;
        case 8: case 21: case 22: tex->DrawSprite(x, y, 249, 0, s, s, 0, color(0xA5FF40, 225 * a)); break;
        case 10: tex->DrawSprite(x, y, 255, 0, s, s, 0, color(0xFF9E2C, 128 * a)); break;
        default: break;
    }
    if (m_MissileFlags & (kOrangeMark | kMagentaMark))
        tex->DrawSprite(x, y, 353, m_Age * 4.0f, 2, 2, 0,
                        color((m_MissileFlags & kOrangeMark) ? 0xFF8B00 : 0xFF008B, 128 * a));
    Vek::Graphics::SetBlendMode(1);
}

void KryMissileObj::RenderFloor(VekTime, KryDungeonBase* dungeon) {
    Vek::Texture* tex = dungeon ? dungeon->m_DungeonTexture.Get() : nullptr;
    if (!tex) return;
    const f32 vs = VerticalScale(dungeon);
    f32 a = std::min(1.0f, m_Life);
    // The timer passes 1 just as Update removes the missile, so the glow has faded out by then.
    if (m_EvaporateTimer >= 0) a *= std::max(0.0f, 1.0f - m_EvaporateTimer);
    u32 rgb = 0;
    switch (m_Kind) {
        case 12: rgb = 0x3A80FF; break;
        case 13: case 17: rgb = 0xFF3935; break;
        case 14: rgb = 0x212FFF; break;
        case 15: case 16: rgb = 0xD419CF; break;
        case 18: rgb = 0x36CB3F; break;
        case 23: rgb = 0x1E1E1E; break;
        case 24: rgb = 0xFF1C19; break;
        default: break;
    }
    // Kind 11 gets a dark shadow in the current blend mode, and it returns before mode 2 is set.
    // Dividing the height by the vertical scale fits the round sprite to the floor's perspective.
    if (m_Kind == 11) {
        tex->DrawSprite(m_X, m_Y / vs, 255, m_Age, 1.6f, 1.6f / vs, 0,
                        Vek::Color(u32(std::clamp(125.0f * a, 0.0f, 255.0f)) << 24));
        return;
    }
    if (!rgb) return;
    const f32 u = Vek::PerlinNoise3D(m_X / 100.0f, m_Y / 100.0f, 0);
    const f32 w = Vek::PerlinNoise3D(m_Y / 100.0f, m_X / 100.0f, 0);
    const f32 s = 0.8f * (2.3f + (u + 1.0f) / 4.0f);
    // With noise from -1 to 1, the alpha lies between 70 and 100 at full life.
    const u32 alpha = u32(std::clamp(125.0f * 0.8f * a * (0.7f + 0.15f * (w + 1.0f)), 0.0f, 255.0f));
    Vek::Graphics::SetBlendMode(2);
    tex->DrawSprite(m_X, m_Y / vs, 255, m_Age, s, s / vs, 0, Vek::Color((alpha << 24) | rgb));
    Vek::Graphics::SetBlendMode(1);
}

// ---- record --------------------------------------------------------------------------------

bool KryMissileObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    // Stored as an unsigned byte and cast back, which keeps the sign: -1 is written as 255 and
    // read as -1.
    u8 damage = u8(m_Damage);
    io.F32(m_Velocity.m_X).F32(m_Velocity.m_Y).F32(m_HitChance).F32(m_Life).U8(m_Kind).U8(damage);
    if (!io.Ok()) return false;
    m_Damage = s8(damage);
    // The age is not part of the record, so the fade-in and the 20 second limit begin again after
    // loading.
    m_Age = 0;
    // The references are read with or without a level, so that the fields
    // after them come from their place.
    bool refs = true;
    if (dungeon) {
        if (io.Loading()) {
            // The shooter is read into m_PendingShooter first, and OnLoaded moves it to m_Shooter.
            refs = dungeon->SerializeObjectRef(&m_PendingShooter, ser, 0, false);
        } else {
            KryDungObj* shooter = m_Shooter.Get();
            refs = dungeon->SerializeObjectRef(&shooter, ser, 0, false);
        }
    } else {
        u32 none = 0;
        refs = ser->Serialize32(&none, 1) == 1;
    }
    if (!refs || !KrySpellKit::SerializeRef(dungeon, ser, m_Target)) return false;
    // Depends on the kind read above. An unknown kind is replaced only after all fields are read,
    // so the replacement cannot shift the reading of the record.
    if (m_Kind == 15) {
        if (io.Loading() && !m_Spiral) m_Spiral = new (SpiralPool().Allocate()) KryMissileSpiralState();
        if (m_Spiral) io.F32(m_Spiral->m_CenterX).F32(m_Spiral->m_CenterY).F32(m_Spiral->m_Phase);
    }
    io.F32(m_LastTargetPoint.m_X).F32(m_LastTargetPoint.m_Y).F32(m_HeightFactor).U16(m_MissileFlags);
    if (io.Loading() && m_Kind > kMaxKind) {
        Vek::Log(Vek::kLogWarning, "KryMissileObj::Serialize -> kind %d is not recognized", s32(m_Kind));
        m_Kind = 0;
    }
    if (!io.Ok()) return false;
    // A missile off the floor flies on until its life runs out; it steers
    // towards its last target point.
    KrySavedRange check(io.Loading(), "KryMissileObj::Serialize");
    check.Place("velocity x", m_Velocity.m_X).Place("velocity y", m_Velocity.m_Y);
    check.Real("life", m_Life, -1.0e6f, 60.0f).Real("height", m_HeightFactor, -1.0e6f, 1.0e6f);
    check.Place("target x", m_LastTargetPoint.m_X).Place("target y", m_LastTargetPoint.m_Y);
    if (m_Spiral)
        check.Place("spiral x", m_Spiral->m_CenterX)
            .Place("spiral y", m_Spiral->m_CenterY)
            .Real("spiral phase", m_Spiral->m_Phase, -1.0e6f, 1.0e6f);
    return check.Ok();
}

void KryMissileObj::OnLoaded(KryDungeonBase*) {
    // A record without a shooter leaves m_Shooter as it was.
    if (m_PendingShooter) m_Shooter = m_PendingShooter;
    m_PendingShooter = nullptr;
}

// ---- start-up ------------------------------------------------------------------------------

namespace {

void TurnBackMissile(KryDungObj* missile, KryPlayerObj* player) {
    // Only missiles on the monsters' side are turned. A turned one belongs to the player's side,
    // so a second call does nothing.
    if (auto* m = Vek::VekCast<KryMissileObj>(missile); m && m->m_OutlineColor == KryMissileObj::kMonsterSide)
        m->Deflect(player, KryDungeonBase::GetCurrent());
}

bool StartEvaporating(KryDungObj* missile, f32 timer) {
    auto* m = Vek::VekCast<KryMissileObj>(missile);
    if (!m) return false;
    // Update counts on from this value and removes the missile once it is above 1, so 0.4 leaves
    // about 0.6 seconds.
    m->m_EvaporateTimer = timer;
    return true;
}

}  // namespace

void KryInstallMissiles() {
    // A hook that is already set stays as it is, so calling this twice changes nothing.
    Vek::SetHookIfEmpty(KryGetPlayerHooks().m_TurnBackMissile, &TurnBackMissile);
    Vek::SetHookIfEmpty(KryGetDungeonHooks().m_StartEvaporating, &StartEvaporating);
}
