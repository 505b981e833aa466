/*
 * Carries thrown spears, bombs, sacks, webs and trap seeds from throw to landing, and throws whole
 * series of them. ThrowFromMonster and ThrowToPosition work out distance and flight time and end
 * in Launch; Update then moves the lob in a straight line over the ground, lands it through
 * HitLogic or Explode, and counts m_Fade up to 1, where it is removed. The arc is not part of the
 * position: DrawBody works out m_ArcHeight, which RenderTop and RenderFloor reuse. The kInfo table
 * and the order of the kinds, often tested as ranges, steer much of this. KryLobObjThrowCtrl
 * spreads its ThrowOne calls over a duration.
 */
#include "game/spells/kry_lob_obj.h"

#include "engine/animation/hier_instance.h"
#include "engine/core/root/allocator.h"
#include "engine/core/root/log.h"
#include "engine/core/root/noise.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/textures/texture.h"
#include "engine/graphics/transforms.h"
#include "engine/particles/particle_io.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/monsters/kry_monster_type_data.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/creatures/player/player_game.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/objects/kry_saved_place.h"
#include "game/objects/kry_combat_objects.h"
#include "game/objects/kry_level_objects.h"
#include "game/objects/kry_part_fx_obj.h"
#include "game/objects/kry_web_trap_objs.h"
#include "game/spells/kry_spell_kit.h"
#include "game/spells/kry_spell_objects.h"
#include "game/spells/kry_spell_support.h"

#include <algorithm>
#include <cmath>
#include <numbers>

VEK_IMPLEMENT_CLASS(KryLobObj, "KryLobObj", Vek::ClassSpec<KryLobObj>().UnnamedOnly().Base<KryDungObj>())
VEK_IMPLEMENT_CLASS(KryLobObjThrowCtrl, "KryLobObjThrowCtrl",
                    Vek::ClassSpec<KryLobObjThrowCtrl>().UnnamedOnly().Base<KryDungObj>())

using namespace KrySpells;

namespace {

constexpr f32 kPi = std::numbers::pi_v<f32>;

// Local to the function, so the pool is built when the first lob asks for it, whatever the order
// in which other statics are made.
Vek::Allocator<KryLobObj, 32>& LobPool() {
    static Vek::Allocator<KryLobObj, 32> pool;
    return pool;
}

// Sound categories of the level's set.
constexpr s32 kThrow = 22, kThrowMagic = 23, kThrowSlimy = 24, kThrowWeb = 25, kArrowHit = 26, kWebLand = 27,
              kBombThrow = 28, kBombExp = 29, kSpearFloor = 30, kTrapArm = 31;


// By kind; the fire spear alone may leave fire where it lands.
const KryLobObj::KindInfo kInfo[KryLobObj::kKindCount] = {
    {500, nullptr, nullptr, kThrow, kSpearFloor, "effects\\spear_floor_hit.vek", 0, false},
    {500, nullptr, "effects\\arrow_fire.vek", kThrowMagic, kSpearFloor, "effects\\spear_fire_floor_hit.vek", 1, true},
    {500, nullptr, "effects\\arrow_ice.vek", kThrowMagic, kSpearFloor, "effects\\spear_ice_floor_hit.vek", 2, false},
    {500, nullptr, "effects\\arrow_poison.vek", kThrow, kSpearFloor, "effects\\spear_poison_floor_hit.vek", 8, false},
    {0, "slimy_spore_speed", "effects\\arrow_poison.vek", kThrowSlimy, -1, "effects\\spear_poison_floor_hit.vek", 8,
     false},
    {370, nullptr, "effects\\arrow_fire.vek", kBombThrow, kBombExp, "effects\\dung_exp_fx.vek", 1, false},
    {370, nullptr, "effects\\arrow_ice.vek", kBombThrow, kBombExp, "effects\\ice_boom.vek", 2, false},
    {370, nullptr, "effects\\arrow_poison.vek", kBombThrow, kBombExp, "effects\\toxic_boom.vek", 8, false},
    {500, nullptr, "effects\\missile_ice_bolt1.vek", kThrow, -1, "effects\\ice_boom.vek", 2, false},
    {0, "web_projectile_speed", nullptr, kThrowWeb, kWebLand, nullptr, 0, false},
    {370, nullptr, "effects\\missile_ice_bolt1.vek", -1, -1, "effects\\ice_boom.vek", 2, false},
    {500, nullptr, "effects\\arrow_ice.vek", -1, kSpearFloor, "effects\\spear_ice_floor_hit.vek", 2, false},
    {500, nullptr, nullptr, -1, -1, nullptr, 0, false},
    {900, nullptr, nullptr, kThrow, kTrapArm, nullptr, 0, false},
    {900, nullptr, nullptr, kThrow, kTrapArm, nullptr, 0, false},
};

// A saved flight or throwing time: the game's throws last a few seconds.
constexpr f32 kLongestFlight = 60.0f;

// The first four kinds are the thrown spears, and the frozen spear sits further down the table.
// Tests for m_Kind <= kPoisonSpear elsewhere leave the frozen one out on purpose of the numbering,
// so the two tests cannot be swapped.
bool IsSpear(u8 kind) { return kind <= 3 || kind == KryLobObj::kFrozenSpear; }

// Clamps first, so callers can pass ratios such as 8 * t or 2 * (F - t) that run outside 0 to 1.
f32 QuadEase(f32 u) { return EaseInOutQuad(std::clamp(u, 0.0f, 1.0f)); }

}  // namespace

// A kind past the end of the table gets entry 0, so the lookup stays inside the array.
const KryLobObj::KindInfo& KryLobObj::Info(u8 kind) { return kInfo[kind < kKindCount ? kind : 0]; }

// ---- construction -----------------------------------------------------------------------

KryLobObj::KryLobObj() {
    m_Radius = 20.0f;
    m_Flags = 0x1C110;
    m_SpriteSheet = KryLoadPropTexture("textures\\gui_kry.tex");
}

KryLobObj::~KryLobObj() = default;

// The size is ignored because the pool is made for KryLobObj itself; a derived class with more
// fields would need operators of its own.
void* KryLobObj::operator new(size_t) { return LobPool().Allocate(); }

void KryLobObj::operator delete(void* p) { LobPool().Free(p); }

// Reads m_Kind, so the kind has to be set before the call. The spore sack and the web lob are the
// two kinds with a speed row, which is why one test tells them apart; a third such kind would need
// its own case here.
f32 KryLobObj::GetSpeed() const {
    const KindInfo& info = Info(m_Kind);
    if (!info.m_SpeedRow) return info.m_Speed;
    return m_Kind == kSporeSack ? CachedDungeonValue("slimy_spore_speed", 350.0f)
                                : CachedDungeonValue("web_projectile_speed", 500.0f);
}

// ---- throws -------------------------------------------------------------------------------

void KryLobObj::ThrowFromMonster(KryDungObj* thrower, u8 kind, u8 damage, bool isPlayer, KryDungObj* space,
                                 Vek::Point2D_f32 aimOffset, Vek::Point2D_f32 end) {
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    m_Thrower.Reset(thrower);
    // Kept beside the weak pointer because the thrower may be gone when the lob lands, and
    // HitLogic takes the poison damage from this type.
    if (auto* monster = Vek::VekCast<KryMonsterObj>(thrower)) m_ThrowerType = monster->m_TypeData;
    Vek::Point2D_f32 start = thrower ? thrower->GetPos() : end;
    start = {start.m_X + aimOffset.m_X, start.m_Y + aimOffset.m_Y};
    if (auto* visual = Vek::VekCast<KryVisualBaseObj>(thrower); visual && visual->m_HierInst) {
        Vek::Point2D_f32 origin;
        // A model with this point throws from it, and the aim offset is dropped. The point's y is
        // on the drawn scale, where level y is divided by the vertical scale, so it is multiplied
        // back.
        if (visual->m_HierInst->GetRefPointPosition("spear_origin", origin))
            start = {thrower->m_X + origin.m_X, thrower->m_Y + origin.m_Y * VerticalScale(dungeon)};
    }
    m_Space.Reset(space);
    // Set ahead of GetSpeed, which depends on it; Launch checks the range and stores it again.
    m_Kind = kind;
    m_Distance = Length({end.m_X - start.m_X, end.m_Y - start.m_Y});
    const f32 speed = GetSpeed();
    // A distance of 250 at a speed of 500 takes half a second. A speed of 0 gives a flight time of
    // 0, and the lob lands in its first update.
    m_FlightTime = speed > 0 ? m_Distance / speed : 0.0f;
    if (KryDungeon* level = Level(dungeon)) {
        level->AddTargetMarker(0.6f, m_FlightTime, 0.0f, 0, end.m_X, end.m_Y);
        // The sack stands in for the spider inside it: HitLogic takes this count back once the
        // spider is in the level.
        if (kind == kSporeSack) level->AddLevelClearCount(1);
    }
    Launch(kind, damage, isPlayer, false, start, Unit({end.m_X - start.m_X, end.m_Y - start.m_Y}));
}

// Reckons like ThrowFromMonster, but between two given points and without a thrower, a target
// marker or a change to the clear count. Neither throw adds the lob to the level; that is left to
// the caller, as ThrowOne shows.
void KryLobObj::ThrowToPosition(u8 kind, u8 damage, bool isPlayer, KryDungObj* space, bool silent,
                                Vek::Point2D_f32 start, Vek::Point2D_f32 end) {
    m_Space.Reset(space);
    m_Kind = kind;
    m_Distance = Length({end.m_X - start.m_X, end.m_Y - start.m_Y});
    const f32 speed = GetSpeed();
    m_FlightTime = speed > 0 ? m_Distance / speed : 0.0f;
    Launch(kind, damage, isPlayer, silent, start, Unit({end.m_X - start.m_X, end.m_Y - start.m_Y}));
}

// The shared end of both throws. It resets the flight but leaves m_Distance and m_FlightTime
// alone, so they have to be set before; direction is expected at unit length, since it is
// multiplied by the speed.
void KryLobObj::Launch(u8 kind, u8 damage, bool isPlayer, bool silent, Vek::Point2D_f32 start,
                       Vek::Point2D_f32 direction) {
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    SetPos(start.m_X, start.m_Y);
    m_Kind = kind < kKindCount ? kind : 0;
    const f32 speed = GetSpeed();
    m_Velocity = {direction.m_X * speed, direction.m_Y * speed};
    // The angle is 0 for flight toward smaller y, pi/2 toward larger x, pi toward larger y and 3
    // pi/2 toward smaller x. Two diagonal ranges snap to their steeper edge: 0.8 becomes 0.5, and
    // 5.3 becomes 5.0.
    f32 angle = std::atan2(-m_Velocity.m_X, m_Velocity.m_Y) + kPi;
    if (angle > 5.0f && angle < 5.6f) angle = 5.0f;
    if (angle > 0.5f && angle < 1.1f) angle = 0.5f;
    m_Angle = angle;
    m_Damage = damage;
    // Also the reach within which HitLogic looks for someone standing on the landing point, so a
    // spear hits only what is right there.
    m_Radius = 1.0f;
    m_OutlineColor = isPlayer ? 2 : 1;
    m_Elapsed = 0;
    // Below 0 means still in flight. Landing sets it to 0 or more, and Update and the drawing
    // methods tell the two phases apart by this sign.
    m_Fade = -1.0f;
    m_Landed = false;
    // The origin stands for no point drawn yet, which DrawBody needs to know before it can work
    // out a direction of travel.
    m_LastDrawn = {0, 0};
    const KindInfo& info = Info(m_Kind);
    if (m_Kind == kIcicle || m_Kind == kIceBlast) {
        SetLightParams(3.0f, Vek::Color(0xFF4080FFu), 6, false, true);
        m_Flags |= kDungObjRenderTop;
    } else if (m_Kind != kSporeSack && info.m_Effect) {
        m_Flags |= kDungObjRenderTop;
    }
    // Bombs belong to the main pass from the start; the kinds that land through HitLogic change
    // over there.
    if (m_Kind >= kFireBomb && m_Kind <= kPoisonBomb) m_Flags = (m_Flags | kDungObjRenderMain) & ~u32(kDungObjRenderFront);
    if (info.m_Effect && dungeon)
        if (KryDungObj* fx = dungeon->AddFxToObj(info.m_Effect, this, true, false, 0, false)) {
            if (auto* part = Vek::VekCast<KryPartFXObj>(fx); part && (m_Kind == kIcicle || m_Kind == kIceBlast))
                part->m_SplitRange = 200.0f;
            m_BodyEffect.Reset(fx);
        }
    m_ArcSin = 0;
    m_ArcCos = 1.0f;
    if (!silent && info.m_ThrowSound >= 0 && dungeon) PlayCategory(dungeon, info.m_ThrowSound, GetPos());
}

// ---- update ---------------------------------------------------------------------------------

void KryLobObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    if (!dungeon) return;
    // Landing and fading can take the lob out of the level, and with it perhaps the last
    // reference; this one lasts until the method returns.
    Vek::RefPtr<KryDungObj> hold(this);
    const f32 before = m_Elapsed;
    m_Elapsed = std::min(m_Elapsed + dt, m_FlightTime);
    // A time below zero is a wait before the flight. The step that ends it leaves the waiting part
    // out: from -0.1 with a dt of 0.3 the lob moves for 0.2 seconds.
    if (m_Elapsed < 0) return;
    const f32 vs = VerticalScale(dungeon);
    // The last step of the flight ends on the landing point.
    if (const f32 step = m_Elapsed - std::max(0.0f, before); step > 0)
        dungeon->MoveObject(this, m_Velocity.m_X * step, m_Velocity.m_Y * step);
    if (m_Elapsed < m_FlightTime) {
        // Height of the arc: over a distance of 400 it peaks halfway at 120, or at 40 for the
        // flatter frozen spear. DrawBody uses the same formula, and the two have to agree for the
        // effect to stay on the body.
        const f32 h = m_Distance * std::sin(Progress() * kPi) * (m_Kind == kFrozenSpear ? 0.1f : 0.3f);
        if (auto* part = Vek::VekCast<KryPartFXObj>(m_BodyEffect.Get())) {
            part->m_OffsetX = 0;
            if (m_Kind == kSporeSack || m_Kind == kIcicle || m_Kind == kIceBlast) {
                part->m_OffsetY = -(vs * h);
            } else if (m_Kind >= kFireBomb && m_Kind <= kPoisonBomb) {
                part->m_OffsetY = -((h + 20.0f) * vs);
                // Sets the effect beside the bomb, at the flickering sprite that DrawBody draws 26
                // units to the right.
                part->m_OffsetX = 26.0f;
            } else {
                part->m_OffsetY = -h;
            }
        }
        if (m_Kind == kFrozenSpear) ShoveMonsters(dungeon);
    } else if (!m_Landed && m_Fade < 0) {
        // Makes the landing run once. The fade is tested as well because m_Landed is not saved: a
        // lob loaded while lying on the floor has a fade of 0 or more and must not land again.
        m_Landed = true;
        if (KryDungObj* fx = m_BodyEffect.Get())
            if (auto* part = Vek::VekCast<KryPartFXObj>(fx)) part->Kill();
        if ((m_Kind >= kFireBomb && m_Kind <= kPoisonBomb) || m_Kind == kIceBlast)
            Explode(dungeon);
        else
            HitLogic(dungeon);
        if (!IsInGrid()) return;
    }
    if (m_Fade >= 0) {
        // Fade per second, which sets how long a landed lob stays. A spear that missed lies for 2
        // seconds at 0.5, a trap seed is gone after a hundredth of a second, and the noise makes
        // thrown props vanish at slightly different times.
        f32 rate = 1.0f;
        if (m_Kind <= kPoisonSpear)
            rate = 0.5f;
        else if (m_Kind == kThrownProp)
            rate = 0.8f + 0.2f * Vek::PerlinNoise3D(m_X / 100.0f, m_Y / 100.0f, m_Fade);
        else if (IsTrapSeed())
            rate = 100.0f;
        m_Fade += dt * rate;
        if (m_Fade >= 1.0f) {
            dungeon->RemoveObject(this, 0.5f);
            return;
        }
    }
    // The spin is for the sack's second sprite; its first one is turned along the direction of
    // travel instead.
    if (m_Kind == kSporeSack) m_Angle += 4.0f * dt;
}

// ---- landings -------------------------------------------------------------------------------

void KryLobObj::HitLogic(KryDungeonBase* dungeon) {
    // Lands the kinds that do not explode. The order matters: the frozen spear leaves early, then
    // whoever stands on the spot is hit, then the kind's own result follows, and the fade and the
    // landing sound come last. A case below may set m_Fade itself, and the default then keeps off.
    m_Flags = (m_Flags | kDungObjRenderMain) & ~u32(kDungObjRenderFront);
    const KindInfo& info = Info(m_Kind);
    if (info.m_FloorEffect) FxAt(dungeon, info.m_FloorEffect, {m_X, m_Y + (m_Kind == kSporeSack ? 1.0f : 0.0f)});
    KryDungeon* level = Level(dungeon);
    if (m_Kind == kFrozenSpear) {
        FrozenSpearHitLogic(dungeon);
        m_Fade = 0;
        PlayCategory(dungeon, kSpearFloor, GetPos());
        return;
    }
    bool hitPlayer = false;
    // What stands where it lands: the hero (her shield may block) and her companion.
    if (m_Kind != kSporeSack && m_Kind != kWebLob && m_Kind != kThrownProp && !IsTrapSeed() && m_Kind != kIcicle)
        for (KryDungObj* o : ObjectsWithin(dungeon, GetPos(), m_Radius, true)) {
            auto* player = Vek::VekCast<KryPlayerObj>(o);
            const bool golem = KryIsKindOf(o, "KryGolemObj");
            if (!player && !golem) continue;
            if (player && KryHero::IsCardReady(3)) {
                const u8 level3 = KryHero::CardState(3);
                const s32 block = level3 == 2 ? 30 : level3 == 3 ? 50 : level3 == 4 ? 70 : 0;
                // Card states 2, 3 and 4 block 30, 50 and 70 in 100. The test for block > 0 is
                // needed because the draw can be 0, which would pass without a blocking state. A
                // blocked lob returns here and skips the damage and the rest of the landing.
                if (block > 0 && Rand(0, 100) <= f32(block)) {
                    FloatingText(dungeon, player, "dung_block_shield", 0xFFC8C8C8u, 125.0f, 1.5f);
                    KryHero::FlashCard(3);
                    dungeon->RemoveObject(this, 0.5f);
                    return;
                }
            }
            KryDamageRecord hit{m_Damage, info.m_Element};
            if (player) {
                if (info.m_Element == 2) KryPlayerObj::TrySlowOrFreezeByHit(player, this);
                // A lob without a known thrower type poisons with a damage of 1.
                if (info.m_Element == 8)
                    KryPlayerObj::TryPoisonByHit(player, this, dungeon, m_ThrowerType ? m_ThrowerType->m_PoisonDmg : 1);
                if (m_Kind == kFireSpear) KryPlayerObj::TryFireByHit(player, this, dungeon);
                hitPlayer = true;
            }
            o->Damage(this, hit, dungeon, m_Velocity.m_X, m_Velocity.m_Y);
        }
    // The draw is one of 0 to 100, so a halved chance of 20 passes for 0 to 19, which is 20 cases
    // in 101.
    if (info.m_FloorFire && s32(RandBelow(101)) < KryHero::FreeplayChance("melee_arrow_fire_chance") / 2)
        SetFireAt(dungeon, GetPos());
    switch (m_Kind) {
        case kSporeSack: {
            // A full fade stops the drawing, and Update removes the lob in the same call that
            // landed it.
            m_Fade = 1.0f;
            for (KryDungObj* c : IntactContainersWithin(dungeon, GetPos(), 100.0f)) {
                KryDamageRecord hit{1, 0};
                c->Damage(this, hit, dungeon, 0, 0);
            }
            // The space was kept free for the spider and is given up just before she takes it,
            // which is why the removal at the end of the method leaves sacks out. The clear count
            // is lowered after AddObject, so that sack or spider is accounted for throughout.
            if (KryDungObj* space = m_Space.Get()) dungeon->RemoveObject(space, 0);
            Vek::RefPtr<KryMonsterObj> spider(new KryMonsterObj());
            spider->Init(609, u8(RandBelow(16)), Vek::GetRandomEngine(), DMS_IDLE, true, 0, -100, false, m_X, m_Y);
            if (m_Marked) spider->m_Status |= kMnstPassedOn;
            dungeon->AddObject(spider.Get(), false);
            if (level) level->DecLevelClearCount();
            break;
        }
        case kIcicle: {
            KryDungObj* icicle = nullptr;
            // The search reaches 150 and the exact test then asks for 100 plus the icicle's
            // radius. The results have an order: a hero within 50 plus her radius is frozen and no
            // icicle appears; otherwise one is spawned, unless another already stands close by.
            ForObjectsNear(dungeon, GetPos(), 150.0f, [&](KryDungObj* o) {
                if (!icicle && KryAs<KryIIcicle>(o) && DistSq(o->GetPos(), GetPos()) <= (o->m_Radius + 100.0f) * (o->m_Radius + 100.0f))
                    icicle = o;
            });
            KryDungObj* player = Player(dungeon);
            if (player && DistSq(player->GetPos(), GetPos()) <= (50.0f + player->m_Radius) * (50.0f + player->m_Radius))
                player->SetFrozen(this, true);
            else if (!icicle && level)
                level->SpawnIcicle(50.0f, 5.0f, 10, 10.0f, m_X, m_Y);
            break;
        }
        case kWebLob: {
            Vek::RefPtr<KrySpiderWebObj> web(new KrySpiderWebObj());
            web->Init(0, false, m_X, m_Y);
            dungeon->AddObject(web.Get(), false);
            break;
        }
        case kThrownProp:
            m_Scale = Rand(0.8f, 1.0f);
            m_Angle += Rand(-0.2f, 0.2f);
            break;
        case kElectricTrapSeed:
        case kElementalTrapSeed: {
            bool merged = false;
            // A seed that comes down inside the radius of a standing trap is used up without
            // making a second one.
            ForObjectsNear(dungeon, GetPos(), 100.0f, [&](KryDungObj* o) {
                if (Vek::VekCast<KryTrapObj>(o) && DistSq(o->GetPos(), GetPos()) <= o->m_Radius * o->m_Radius) merged = true;
            });
            if (!merged) {
                // The trap explodes with the effects of the layer that threw it;
                // one that lands on something burns at once.
                const KryITrapLayer* layer = KryAs<KryITrapLayer>(m_Thrower.Get());
                Vek::RefPtr<KryTrapObj> trap(new KryTrapObj());
                trap->Setup(m_Kind == kElectricTrapSeed ? 0 : 1, layer ? layer->GetTrapEffectFlags() : 0,
                            s32(RandBelow(KryTrapObj::kVariants)), m_X, m_Y);
                if (dungeon->FindObjectInRadius(0, m_X, m_Y, trap->m_Radius)) trap->m_Fuse = 0.25f;
                dungeon->AddObject(trap.Get(), false);
            }
            break;
        }
        default: break;
    }
    // Runs for the kinds whose case left the fade below 0. A spear that hit the hero starts at
    // 0.65 and, at 0.5 a second, is gone after 0.7 seconds instead of 2.
    if (m_Fade < 0) m_Fade = hitPlayer ? (m_Kind <= kPoisonSpear ? 0.65f : 1.0f) : 0.0f;
    if (hitPlayer && IsSpear(m_Kind)) PlayCategory(dungeon, kArrowHit, GetPos());
    if (info.m_LandSound >= 0)
        PlayCategory(dungeon, info.m_LandSound, GetPos(), 1.0f, m_Kind == kWebLob ? Rand(0.8f, 1.2f) : 1.0f);
    if (KryDungObj* space = m_Space.Get(); space && m_Kind != kSporeSack) dungeon->RemoveObject(space, 0);
}

void KryLobObj::Explode(KryDungeonBase* dungeon) {
    KryDungeon* level = Level(dungeon);
    // Bombs and the ice blast end here. A bomb may first throw a follow-up, and the explosion
    // sound is then left out for this one.
    bool threwOn = false;
    if (m_Kind >= kFireBomb && m_Kind <= kPoisonBomb && m_Extra > 0) {
        const f32 chance = Values().m_BombFollowUpChance[m_Kind - kFireBomb];
        // The count goes down before it is passed on, so a chain that starts with 2 ends after two
        // follow-ups at the latest. The test for chance > 0 stops a draw of exactly 0 from passing
        // when there is no chance at all.
        if (Rand(0, 1) <= chance && chance > 0 && level) {
            --m_Extra;
            level->ThrowExpBomb(m_Kind, m_Extra, m_X, m_Y, 500.0f);
            threwOn = true;
        }
    }
    // In the order of the bomb kinds, fire, ice and poison, since it is indexed by m_Kind -
    // kFireBomb like the chances above.
    static const u32 kBombCards[3] = {58, 60, 53};
    // The shockwave numbers its elements differently from the damage records: poison is 3 here but
    // 8 in kInfo.
    u8 element = m_Kind == kFireBomb ? 1 : m_Kind == kPoisonBomb ? 3 : 2;
    u8 waveLevel = 3, waveSize = 1;
    u8 cardLevel = 0;
    if (m_Kind >= kFireBomb && m_Kind <= kPoisonBomb) {
        const u32 card = kBombCards[m_Kind - kFireBomb];
        if (KryHero::Card(card)) {
            cardLevel = KryHero::CardState(card);
            // Card state 2 gives wave level 2 and size 1, state 3 gives 3 and 2, a higher one 4
            // and 3. Without the card the 3 and 1 set above stay.
            waveLevel = cardLevel == 2 ? 2 : cardLevel == 3 ? 3 : 4;
            waveSize = cardLevel == 2 ? 1 : cardLevel == 3 ? 2 : 3;
        }
    }
    Shockwave(dungeon, element, waveLevel, 0, waveSize, 2, 0, 0, 0, GetPos(), Player(dungeon));
    const s32 decal = (m_Kind == kFireBomb || m_Kind == kIceBlast) ? 3 : m_Kind == kIceBomb ? 5 : 1;
    dungeon->AddDecalOnPos(GetPos(), decal, 10.0f);
    if (m_Kind == kIceBomb && level) level->SpawnIcicle(50.0f, 5.0f, 5, 10.0f, m_X, m_Y);
    if (m_Kind == kFireBomb || m_Kind == kIceBlast) {
        // A cardLevel of 0 means that the hero does not have the card, and the bomb then burns as
        // often as at state 2.
        const f32 chance = m_Kind == kIceBlast ? 0.3f : (cardLevel == 0 || cardLevel == 2) ? 0.3f : cardLevel == 3 ? 0.6f : 0.9f;
        if (Rand(0, 1) <= chance) SetFireAt(dungeon, GetPos());
    }
    if (const char* effect = Info(m_Kind).m_FloorEffect) FxAt(dungeon, effect, GetPos());
    // The effect takes the place of the body: at 1 the lob is no longer drawn, and Update removes
    // it right after this call.
    m_Fade = 1.0f;
    Shake(dungeon, 0.1f, 0.2f);
    if (!threwOn) PlayCategory(dungeon, kBombExp, GetPos());
}

// Strikes the nearest monster within 50 units and may then scatter icicles. Without a monster, or
// when its shield takes the blow, result stays 0, so the shockwave of card 28 is the most that
// follows.
void KryLobObj::FrozenSpearHitLogic(KryDungeonBase* dungeon) {
    Vek::LogScope scope(Vek::kLogInfo, "KryLobObj::FrozenSpearHitLogic");
    KryDungObj* player = Player(dungeon);
    auto* monster = Vek::VekCast<KryMonsterObj>(NearestMonster(dungeon, GetPos(), 50.0f, true));
    s32 result = 0;
    if (monster) {
        if (!monster->IsTriggered()) monster->Trigger(0, player, false);
        if (monster->HasActiveShield()) {
            monster->HitShield(0, false, true, -1);
        } else {
            KryDamageRecord hit{m_Damage, 2};
            result = monster->Damage(player, hit, dungeon, m_Velocity.m_X, m_Velocity.m_Y);
        }
        if (monster->IsBoss()) {
            monster->SetSlowed(player, true);
        } else {
            monster->SetFrozen(player, true);
            // Freezing does not take hold on each monster, so the state is asked for afterwards
            // and slowing is the fallback. A boss is slowed without trying.
            if (!monster->IsFrozen()) monster->SetSlowed(player, true);
        }
    }
    if (KryHero::Card(28)) Shockwave(dungeon, 2, KryHero::CardState(28), 0, 1, 2, 0, 0, 0, GetPos(), monster);
    const s32 param = KryHero::CardParam(28, 97);
    if (param < 0 || result != 2 || !player) return;
    // A parameter of 0 gives 4 icicles, 1 gives 6, and 2 or more gives 9.
    const s32 icicles = param + 2 == 3 ? 6 : param + 2 >= 4 ? 9 : 4;
    std::vector<KryDungObj*> near = MonstersWithin(dungeon, player->GetPos(), 600.0f);
    near.erase(std::remove(near.begin(), near.end(), monster), near.end());
    // A Fisher-Yates shuffle: when there are more monsters than icicles, chance decides which of
    // them are aimed at. The monster just struck was taken out of the list before.
    for (size_t i = near.size(); i > 1; --i) std::swap(near[i - 1], near[RandBelow(u32(i))]);
    // One object serves to test all the spots. tryAt puts it in with the level's own check and
    // takes it straight out again, so it leaves nothing behind and can be moved to the next spot.
    Vek::RefPtr<KryReservedSpaceObj> probe(new KryReservedSpaceObj());
    probe->Setup(40.0f, 1.0f, "KryLobObj::FrozenSpearHitLogic", 0x4903);
    auto throwIcicle = [&](Vek::Point2D_f32 from, Vek::Point2D_f32 to) {
        Vek::RefPtr<KryLobObj> lob(new KryLobObj());
        lob->ThrowToPosition(kIcicle, m_Damage, true, nullptr, false, from, to);
        dungeon->AddObject(lob.Get(), false);
    };
    auto tryAt = [&](Vek::Point2D_f32 p) {
        probe->SetPos(p.m_X, p.m_Y);
        if (!dungeon->AddObject(probe.Get(), true)) return false;
        dungeon->RemoveObject(probe.Get(), 0);
        return true;
    };
    // The first icicles go to the shuffled monsters, one for each; those left over when the
    // monsters run out go to random points around the hero.
    for (s32 i = 0; i < icicles; ++i) {
        if (size_t(i) < near.size()) {
            KryDungObj* m = near[size_t(i)];
            const Vek::Point2D_f32 u = Unit({m->m_X - player->m_X, m->m_Y - player->m_Y});
            Vek::Point2D_f32 first;
            bool thrown = false;
            for (s32 j = 0; j < 10 && !thrown; ++j) {
                // Each try swings 0.1 radian further round and 6 units further out. Try 0 is 60
                // units behind the monster as seen from the hero, try 5 is half a radian to the
                // side at 90 units.
                const f32 a = 0.1f * f32(j), d = 60.0f * (1.0f + 0.1f * f32(j));
                const Vek::Point2D_f32 v{u.m_X * std::cos(a) - u.m_Y * std::sin(a), u.m_X * std::sin(a) + u.m_Y * std::cos(a)};
                const Vek::Point2D_f32 p{m->m_X + v.m_X * d, m->m_Y + v.m_Y * d};
                if (j == 0) first = p;
                if (tryAt(p)) {
                    throwIcicle(GetPos(), p);
                    thrown = true;
                }
            }
            // With no free spot in ten tries the icicle is thrown all the same, to the first
            // point, from 40 units above the spear.
            if (!thrown) throwIcicle({m_X, m_Y - 40.0f}, first);
            continue;
        }
        Vek::Point2D_f32 p;
        bool found = false;
        for (s32 j = 0; j < 10 && !found; ++j) {
            p = {player->m_X + Rand(-400, 400), player->m_Y + Rand(-400, 400)};
            // 40000 is 200 squared, as the path distance comes squared. The cheap comparison
            // stands first, so the level is not asked about spots that are too close. After ten
            // failures a random point is used untested.
            found = PathDistanceSq(dungeon, p) > 40000.0f && tryAt(p);
        }
        if (!found) p = {player->m_X + Rand(-400, 400), player->m_Y + Rand(-400, 400)};
        throwIcicle(GetPos(), p);
    }
}

// Runs in each update of a frozen spear's flight. A monster it has already thrown has a throw
// control and is passed over, and m_Target is left standing so that the spear can reach it.
void KryLobObj::ShoveMonsters(KryDungeonBase* dungeon) {
    KryDungObj* target = m_Target.Get();
    const Vek::Point2D_f32 u = Unit(m_Velocity);
    for (KryDungObj* o : MonstersWithin(dungeon, GetPos(), 100.0f)) {
        if (o == target || !o->IsThrowable() || o->GetThrowControl()) continue;
        // To the side of the spear's way that the monster stands on, a little ahead.
        const f32 side = (o->m_X - m_X) * -u.m_Y + (o->m_Y - m_Y) * u.m_X >= 0 ? 1.0f : -1.0f;
        // (-u.y, u.x) points across the flight. For a spear flying toward larger x and a monster
        // at larger y, side is 1 and the monster goes 20 units ahead and 60 to 120 further along
        // y. Up to four distances are tried, and a monster with no room stays where it is.
        for (s32 i = 0; i < 4; ++i) {
            const f32 d = Rand(60.0f, 120.0f);
            const Vek::Point2D_f32 to{o->m_X - u.m_Y * side * d + u.m_X * 20.0f, o->m_Y + u.m_X * side * d + u.m_Y * 20.0f};
            Vek::RefPtr<KryThrowControlObj> control(new KryThrowControlObj());
            if (control->TrySetupThrow(o, dungeon, 1, 1.0f, 0.3f, nullptr, true, to.m_X, to.m_Y)) {
                dungeon->AddObject(control.Get(), false);
                break;
            }
        }
    }
}

// ---- drawing ----------------------------------------------------------------------------------

void KryLobObj::DrawTilted(KryDungeonBase* dungeon, Vek::Texture* tex, u32 a, u32 b, f32 h) {
    // Builds its own quads because the shape is turned on the ground by m_Angle and pitched along
    // the arc as well. Once landed, each sprite gives way to the next one in the sheet: 263 and
    // 265 become 264 and 266, so these pairs have to stay side by side.
    const bool lying = m_Fade >= 0;
    const u32 fa = lying ? a + 1 : a, fb = lying ? b + 1 : b;
    const Vek::SpriteEntry* ea = tex->GetSprite(fa);
    const Vek::SpriteEntry* eb = tex->GetSprite(fb);
    if (!ea || !eb) return;
    const f32 vs = VerticalScale(dungeon);
    const f32 t = m_Elapsed;
    f32 s = m_Scale * (t < 0.125f ? QuadEase(8 * t) : 1.0f);
    // The frozen spear and the thrown prop shrink over their whole fade, the other spears in its
    // last quarter: at a fade of 0.8 the factor is EaseOutBack(0.8).
    if (m_Fade > 0) {
        if (m_Kind == kFrozenSpear || m_Kind == kThrownProp)
            s *= EaseOutBack(1.0f - m_Fade);
        else if (m_Fade > 0.75f)
            s *= EaseOutBack(1.0f - 4.0f * (m_Fade - 0.75f));
    }
    const f32 p = lying ? 1.0f : Progress();
    // The pitch runs from -1 radian at the throw through 0 at the top of the arc to 1 at the
    // landing, so the tip points up on the way up and down on the way down. A lob on the floor
    // keeps the pitch of the landing.
    const f32 theta = -std::cos(p * kPi), phi = m_Angle;
    const f32 w = f32(ea->Width()), hh = f32(ea->Height());
    const f32 ox = f32(ea->m_HotX), oy = f32(ea->m_HotY);
    const f32 cx[4] = {-ox, w - ox, w - ox, -ox}, cy[4] = {-oy, -oy, hh - oy, hh - oy};
    f32 X[4], Y[4];
    for (s32 i = 0; i < 4; ++i) {
        const f32 c = cy[i] * s * std::cos(theta), lift = cy[i] * s * std::sin(theta);
        X[i] = m_X + cx[i] * s * std::cos(phi) - c * std::sin(phi);
        Y[i] = m_Y / vs + cx[i] * s * std::sin(phi) + c * std::cos(phi) - h * vs - lift;
    }
    // Shades by slope, using two opposite corners. If the left one is drawn 100 lower than the
    // right one, the grey is 128; at 50 lower it is 191; level or higher gives full white.
    const s32 lo = X[0] < X[2] ? 0 : 2, hi = 2 - lo;
    const f32 k = std::clamp((Y[lo] - Y[hi]) / 100.0f, 0.0f, 1.0f);
    const u32 g = u32(128.0f * k + 255.0f * (1.0f - k));
    const u32 color = 0xFF000000u | (g << 16) | (g << 8) | g;
    auto quad = [&](const Vek::SpriteEntry* e, f32 up) {
        Vek::BasicVertex v[4];
        const f32 uu[4] = {e->m_LeftU, e->m_RightU, e->m_RightU, e->m_LeftU};
        const f32 vv[4] = {e->m_TopV, e->m_TopV, e->m_BottomV, e->m_BottomV};
        for (s32 i = 0; i < 4; ++i) v[i] = Vek::BasicVertex{X[i], Y[i] - up, 0.0f, color, uu[i], vv[i]};
        Vek::Graphics::AddQuad(v);
    };
    Vek::Graphics::SetTexture(tex->GetDeviceTexture());
    quad(ea, 0);
    quad(eb, 1.5f);
}

void KryLobObj::DrawBody(KryDungeonBase* dungeon) {
    Vek::Texture* tex = dungeon ? dungeon->m_DungeonTexture.Get() : nullptr;
    if (!tex || m_Elapsed <= 0) return;
    const f32 vs = VerticalScale(dungeon);
    const f32 p = Progress(), t = m_Elapsed, F = m_FlightTime;
    // These values are kept in members because RenderTop and RenderFloor read m_ArcHeight without
    // working it out, so they follow the last call of this method.
    m_ArcSin = std::sin(p * kPi);
    m_ArcCos = std::cos(p * kPi);
    m_ArcHeight = m_Distance * m_ArcSin * (m_Kind == kFrozenSpear ? 0.1f : 0.3f);
    const f32 h = m_ArcHeight;
    const f32 G = t < 0.125f ? QuadEase(8 * t) : 1.0f;
    // Sizes over the flight: G grows in during the first eighth of a second; L grows over half a
    // second and sinks to 0.8 over the last half; S does the same in eighths. The growth is tested
    // first, so a flight shorter than half a second shows no shrinking in L.
    const f32 L = t < 0.5f ? QuadEase(2 * t) : t > F - 0.5f ? 0.8f + 0.2f * QuadEase(2 * (F - t)) : 1.0f;
    const f32 S = t < 0.125f ? QuadEase(8 * t) : t > F - 0.125f ? 0.8f + 0.2f * QuadEase(8 * (F - t)) : 1.0f;
    const bool flying = m_Fade < 0;
    const Vek::Color white(0xFFFFFFFFu);
    // The angle of travel of sacks, icicles and webs, from the last drawn point.
    auto travel = [&](f32& angle) {
        const Vek::Point2D_f32 P{m_X, m_Y / vs + h * vs};
        // On the first frame after Launch there is no earlier point to compare with: the caller
        // draws nothing, but the point is stored and the next frame has a direction.
        const bool kept = m_LastDrawn.m_X != 0 || m_LastDrawn.m_Y != 0;
        const Vek::Point2D_f32 d = Unit({m_LastDrawn.m_X - P.m_X, m_LastDrawn.m_Y - P.m_Y});
        angle = std::atan2(d.m_X, d.m_Y);
        m_LastDrawn = P;
        return kept;
    };
    switch (m_Kind) {
        case kSpear: DrawTilted(dungeon, tex, 263, 265, h); break;
        case kFireSpear: DrawTilted(dungeon, tex, 263, 268, h); break;
        case kIceSpear: case kFrozenSpear: DrawTilted(dungeon, tex, 263, 270, h); break;
        case kPoisonSpear: DrawTilted(dungeon, tex, 263, 272, h); break;
        case kThrownProp: DrawTilted(dungeon, tex, 663, 661, h); break;
        case kSporeSack: {
            if (!flying) break;
            f32 a = 0;
            if (!travel(a)) break;
            tex->DrawSprite(m_X, m_Y / vs - h * vs, 275, a + kPi, L, L, 0, white);
            tex->DrawSprite(m_X, m_Y / vs - h * vs, 276, m_Angle, L, L, 0, white);
            break;
        }
        case kFireBomb: case kIceBomb: case kPoisonBomb: {
            if (!flying) break;
            tex->DrawSprite(m_X, m_Y / vs - h * vs, 327, 0, L, L, 0, white);
            tex->DrawSprite(m_X, m_Y / vs - h * vs, 328 + (m_Kind - kFireBomb), 0, L, L, 0, white);
            Vek::Graphics::SetBlendMode(2);
            const f32 n = Vek::PerlinNoise3D(1.0f - 400.0f * t, 2000.0f * t, 30000.0f * t);
            // For noise between -1 and 1 the alpha stays within 100 to 255, so the spark flickers
            // without going out.
            const u32 alpha = u32(100.0f + 155.0f * std::fabs(n));
            tex->DrawSprite(m_X + 26.0f * L, m_Y / vs - 24.0f * L - h * vs, 331, 0, (1 + std::fabs(n)) * L,
                            (1 + std::fabs(n)) * L, 0, Vek::Color((alpha << 24) | 0xFFFFFFu));
            // The blend mode holds for whatever is drawn next, so it is set back at once.
            Vek::Graphics::SetBlendMode(1);
            break;
        }
        case kIcicle: case kIceBlast: {
            if (!flying) break;
            f32 a = 0;
            if (!travel(a)) break;
            tex->DrawSprite(m_X, m_Y / vs - h * vs, 256, a + kPi, G, G, 0, white);
            tex->DrawSprite(m_X, m_Y / vs - h * vs, 252, a + kPi, G, G, 0, white);
            break;
        }
        case kWebLob: {
            if (!flying) break;
            f32 a = 0;
            if (!travel(a)) break;
            // d is 0.5 at both ends of the flight and 0 in the middle, so the web is stretched to
            // 1.5 times its width at the ends and squeezed to 0.75 halfway, while w brings its
            // size up to 1 at the top.
            const f32 d = std::fabs(0.5f - p);
            const f32 w = p < 0.5f ? (1.0f - d) * EaseOutBack(2.0f * p) : 1.0f - d;
            tex->DrawSprite(m_X, m_Y / vs - h * vs, 523, a + kPi / 2, (1.5f * d + 0.75f) * w, w, 0, white);
            break;
        }
        case kElectricTrapSeed: case kElementalTrapSeed:
            if (flying) tex->DrawSprite(m_X, m_Y / vs - 0.67f * h * vs, 649, 0, S, S, 0, white);
            break;
        default: break;
    }
}

void KryLobObj::RenderTop(VekTime, KryDungeonBase* dungeon) {
    Vek::Texture* tex = dungeon ? dungeon->m_DungeonTexture.Get() : nullptr;
    if (!tex || m_Elapsed <= 0) return;
    const f32 vs = VerticalScale(dungeon);
    const f32 h = m_ArcHeight, t = m_Elapsed;
    const f32 G = t < 0.125f ? QuadEase(8 * t) : 1.0f;
    if (m_Kind == kThrownProp && m_Fade < 0) DrawTilted(dungeon, tex, 243, 244, h);
    u32 frame = 0, rgb = 0;
    f32 x = m_X, y = m_Y / vs - h * G;
    switch (m_Kind) {
        case kFireSpear: frame = 255, rgb = 0xFF8020; break;
        case kIceSpear: case kFrozenSpear: frame = 249, rgb = 0x40B9FF; break;
        case kPoisonSpear: frame = 249, rgb = 0xA5FF40; break;
        case kIcicle: case kIceBlast: frame = 255, rgb = 0x40B9FF, y = m_Y / vs; break;
        // The other kinds have no glow. The thrown prop ends here too, after drawing its second
        // pair of sprites above.
        default: return;
    }
    // A spear on the floor loses its glow in the first quarter of the fade: at 0.1 the alpha is
    // 153, from 0.25 on it is 0. One that hit the hero starts at 0.65 and so shows none. The other
    // kinds dim over the whole fade.
    f32 alpha = 255.0f;
    if (m_Fade >= 0)
        alpha = m_Kind <= kPoisonSpear ? 255.0f * std::clamp(1.0f - 4.0f * m_Fade, 0.0f, 1.0f)
                                        : 255.0f * std::min(1.0f, EaseOutBack(1.0f - m_Fade));
    // Depends on the position alone, so the glow flickers while the lob flies and holds still once
    // it lies.
    const f32 n = Vek::PerlinNoise3D(m_X / 100.0f, m_Y / 100.0f, 0);
    const f32 s = (2.5f + 0.8f * n) * G;
    Vek::Graphics::SetBlendMode(2);
    tex->DrawSprite(x, y, frame, 0, s, s, 0, Vek::Color((u32(std::clamp(alpha, 0.0f, 255.0f)) << 24) | rgb));
    Vek::Graphics::SetBlendMode(1);
}

void KryLobObj::RenderFloor(VekTime, KryDungeonBase* dungeon) {
    if (!m_SpriteSheet || m_Elapsed <= 0 || !dungeon) return;
    const f32 vs = VerticalScale(dungeon);
    // The shadow appears in the last third of the flight: q is 0 at a progress of 0.67, 0.5 at
    // 0.835 and 1 at the landing, and a landed lob has it in full.
    f32 q = (Progress() - 0.67f) / 0.33f;
    if (m_Fade >= 0) q = 1.0f;
    if (q <= 0) return;
    q = std::min(q, 1.0f);
    if (m_Fade > 0) {
        if (m_Kind <= kPoisonSpear) {
            if (m_Fade > 0.75f) q *= QuadEase(1.0f - 4.0f * (m_Fade - 0.75f));
        } else {
            q *= QuadEase(1.0f - m_Fade);
        }
    }
    const f32 h = m_ArcHeight;
    // The shadow is larger the higher the lob is: a height of 60 gives 2 + 1.5 = 3.5. It is also
    // shifted with the height, so that it slides in under the body as the lob comes down.
    const f32 k = std::clamp(h / 30.0f, 0.0f, 10.0f) + ((m_Kind == kIcicle || m_Kind == kIceBlast) ? 3.0f : 1.5f);
    m_SpriteSheet->DrawSprite(m_X - 1.5f * h / vs, (m_Y - 0.6f * h) / vs, 543, 0, k, k / vs, 0,
                              Vek::Color(u32(std::clamp(160.0f * q, 0.0f, 255.0f)) << 24));
}

// ---- record -----------------------------------------------------------------------------------

bool KryLobObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    // Saving and loading run through the same calls, so their order is the layout of the record.
    // The flight time is read before the elapsed time is checked, because it is the upper limit
    // for it.
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    io.F32(m_Velocity.m_X).F32(m_Velocity.m_Y).F32(m_Elapsed).F32(m_Distance).F32(m_FlightTime).F32(m_Fade);
    io.U8(m_Kind).U8(m_Damage);
    if (!io.Ok()) return false;
    // Put right before anything uses the kind to choose a case; the load goes on with a plain
    // spear.
    if (io.Loading() && m_Kind >= kKindCount) {
        Vek::Log(Vek::kLogWarning, "KryLobObj::Serialize -> lob kind %d is not recognized", s32(m_Kind));
        m_Kind = 0;
    }
    // A lob whose time never reaches its flight time stays in the air.
    if (!KrySavedRange(io.Loading(), "KryLobObj::Serialize")
             .Place("velocity", m_Velocity)
             .Real("flight time", m_FlightTime, 0, kLongestFlight)
             .Real("elapsed", m_Elapsed, 0, m_FlightTime)
             .Distance("distance", m_Distance)
             .Real("fade", m_Fade, -1.0f, 1.0f)
             .Ok())
        return false;
    if (!KrySpellKit::SerializeRef(dungeon, ser, m_BodyEffect)) return false;
    if (io.Loading()) {
        // The angle is not saved but worked out again. This has to match Launch, snapping
        // included, or a lob would turn when loaded.
        m_Angle = std::atan2(-m_Velocity.m_X, m_Velocity.m_Y) + kPi;
        if (m_Angle > 5.0f && m_Angle < 5.6f) m_Angle = 5.0f;
        if (m_Angle > 0.5f && m_Angle < 1.1f) m_Angle = 0.5f;
    }
    // The type is saved by its id, with -1 for a lob that no monster threw.
    s16 type = m_ThrowerType ? m_ThrowerType->m_TypeId : s16(-1);
    io.S16(type);
    if (io.Loading()) m_ThrowerType = type >= 0 ? KryMonsterTypeData::Get(type, 0, -100) : nullptr;
    if (!io.Ok() || !KrySpellKit::SerializeRef(dungeon, ser, m_Space)) return false;
    io.U8(m_Extra);
    return io.Ok() && KrySpellKit::SerializeRef(dungeon, ser, m_Thrower) &&
           KrySpellKit::SerializeRef(dungeon, ser, m_Target);
}

// ---- throw controller ---------------------------------------------------------------------------

KryLobObjThrowCtrl::KryLobObjThrowCtrl() {
    m_Radius = 20.0f;
    m_Flags |= kDungObjSerializable | kDungObjNoFloorTest;
}

// Picks a point in the ring around the centre, looks for a free spot near it and throws there.
// Returns false, with nothing thrown, when no spot is found.
bool KryLobObjThrowCtrl::ThrowOne(KryDungeonBase* dungeon, bool evenAngles) {
    if (!dungeon) return false;
    // Even angles share out the full turn: with a total of 8, the throw at m_Thrown = 2 goes to
    // 2/8 of it, or pi/2. A total of 0 is divided as 1.
    const f32 a = evenAngles ? f32(m_Thrown) / f32(std::max(1, m_Total)) * 2.0f * kPi : Rand(0, 2.0f * kPi);
    const f32 d = Rand(m_MinRadius, m_MaxRadius);
    const Vek::Point2D_f32 point{m_Center.m_X + std::cos(a) * d, m_Center.m_Y + std::sin(a) * d};
    Vek::RefPtr<KryReservedSpaceObj> probe(new KryReservedSpaceObj());
    probe->Setup(40.0f, 1.0f, "KryDungeon::ThrowIcicles", 0x4903);
    probe->SetPos(point.m_X, point.m_Y);
    bool placed = false;
    // The exact point is tried first, then random ones in a square around it that widens from 10
    // to 50 units on each side. The square stays centred on the first point, so the search does
    // not wander off.
    for (s32 i = 0; i < 10 && !placed; ++i) {
        placed = dungeon->AddObject(probe.Get(), true);
        if (!placed) {
            const f32 h = 10.0f + 5.0f * f32(i);
            probe->SetPos(point.m_X + Rand(-h, h), point.m_Y + Rand(-h, h));
        }
    }
    if (!placed) return false;
    const u8 kind = u8(m_Params.m_Kind);
    // For a sack the probe stays in the level as the space reserved for its spider, and the lob
    // removes it on landing. For other kinds it has done its work.
    if (kind != KryLobObj::kSporeSack) dungeon->RemoveObject(probe.Get(), 0);
    KryDungObj* startObj = m_Params.m_StartObject.Get();
    // Read at each throw, so a series follows a start object that moves; once that object is gone,
    // the fixed start point is used.
    const Vek::Point2D_f32 from = startObj ? startObj->GetPos() : m_Params.m_Start;
    Vek::RefPtr<KryLobObj> lob(new KryLobObj());
    lob->ThrowToPosition(kind, m_Params.m_Damage, m_Params.m_IsPlayer,
                         kind == KryLobObj::kSporeSack ? probe.Get() : nullptr, m_Params.m_Silent, from, probe->GetPos());
    dungeon->AddObject(lob.Get(), false);
    return true;
}

void KryLobObjThrowCtrl::Update(VekTime dt, KryDungeonBase* dungeon) {
    if (!dungeon) return;
    if (m_Thrown < m_Total) {
        // Copied while the object exists, so the remaining throws circle its last place if it
        // goes.
        if (KryDungObj* c = m_CenterObject.Get()) m_Center = c->GetPos();
        m_Elapsed += dt;
        // The first throw is due at once and the last at the end of the duration. For 5 throws in
        // 2 seconds, 2 are due at 0.5 and all 5 at 2.0. A duration of 0 takes the first branch and
        // is not divided by, and a long dt makes several throws in one update.
        const s32 due =
            m_Elapsed >= m_Duration ? m_Total : s32(m_Elapsed / m_Duration * f32(m_Total - 1)) + 1;
        while (m_Thrown < due) {
            // A failed throw gets a second chance at a random angle. It is counted even when both
            // fail, so the loop ends and the series does not stall on a crowded level.
            if (!ThrowOne(dungeon, m_EvenAngles == 1) && !ThrowOne(dungeon, false))
                Vek::Log(Vek::kLogWarning, "Thrower (%d) failed to throw", s32(m_Params.m_Kind));
            ++m_Thrown;
        }
    }
    // Without m_RemoveWhenDone the controller stays in the level and does nothing more.
    if (m_Thrown >= m_Total && m_RemoveWhenDone) dungeon->RemoveObject(this, 0);
}

bool KryLobObjThrowCtrl::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    io.U32(m_Params.m_Kind).F32(m_Params.m_Start.m_X).F32(m_Params.m_Start.m_Y).U8(m_Params.m_Damage);
    io.Bool(m_Params.m_IsPlayer).Bool(m_Params.m_Silent);
    // Every reference is read, with or without a level, so that the fields
    // after it come from their place.
    if (!io.Ok() || !KrySpellKit::SerializeRef(dungeon, ser, m_Params.m_StartObject)) return false;
    io.S32(m_Total).S32(m_Thrown);
    if (!io.Ok() || !KrySpellKit::SerializeRef(dungeon, ser, m_CenterObject)) return false;
    io.F32(m_Center.m_X).F32(m_Center.m_Y).F32(m_Duration).F32(m_Elapsed).F32(m_MinRadius).F32(m_MaxRadius);
    io.S32(m_EvenAngles).Bool(m_RemoveWhenDone);
    if (!io.Ok()) return false;
    // Bad counts are set to 0, which leaves no throws to make, so the rest of the record can still
    // be loaded.
    if (io.Loading() && (m_Total < 0 || m_Total > 10000 || m_Thrown < 0)) {
        Vek::Log(Vek::kLogWarning, "KryLobObjThrowCtrl::Serialize -> bad counts %d/%d", m_Thrown, m_Total);
        m_Total = m_Thrown = 0;
    }
    // The throws due are the share of the duration gone, as a whole number.
    return KrySavedRange(io.Loading(), "KryLobObjThrowCtrl::Serialize")
        .Real("duration", m_Duration, 0, kLongestFlight)
        .Real("elapsed", m_Elapsed, 0, 2 * kLongestFlight)
        .Place("start", m_Params.m_Start)
        .Place("centre", m_Center)
        .Place("least radius", m_MinRadius)
        .Place("largest radius", m_MaxRadius)
        .Ok();
}
