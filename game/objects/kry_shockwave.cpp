/*
 * Grows a ring from a point and applies the effects of its kind to what it reaches, one hit per
 * object. Setup must come first: it fixes radius, speed, side and flags. Update then advances
 * m_Progress, gathers the objects inside the current radius and hands the new ones to HitObject,
 * which works through DamageObj, ApplyHitEffects, ApplyCold and KnockBack. m_Progress is shared by
 * hits and drawing: below 0 it is a delay, up to 1 the ring grows and hits, and up to 1.25 only
 * the glow remains. m_Tracked holds both those hit and those spared from the start.
 */
#include "game/objects/kry_shockwave.h"

#include "engine/core/root/log.h"
#include "engine/core/root/random.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/textures/texture.h"
#include "engine/graphics/transforms.h"
#include "engine/particles/particle_io.h"
#include "game/app/character/kry_game_data.h"
#include "game/app/kryvane_game.h"
#include "game/dungeon/dungeon_hooks.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/objects/kry_saved_place.h"
#include "game/objects/kry_level_objects.h"
#include "game/objects/kry_level_objects_base.h"
#include "game/objects/kry_object_services.h"
#include "game/objects/kry_throw_control.h"

#include <algorithm>
#include <array>
#include <cmath>

VEK_IMPLEMENT_CLASS(KryShockwave2Obj, "KryShockwave2Obj",
                    Vek::ClassSpec<KryShockwave2Obj>().UnnamedOnly().Base<KryDungObj>())

namespace {

constexpr f32 kPi = 3.14159265f;

// Growth in units per second, indexed by kind; Setup divides it by the radius to get progress per
// second.
f32 GrowthSpeed(u8 kind) {
    static constexpr f32 kSpeeds[18] = {600, 500, 450, 500, 700, 500, 800, 1000, 250,
                                        500, 500, 450, 450, 2000, 450, 450, 850, 850};
    return kind < 18 ? kSpeeds[kind] : 600.0f;
}

// Gives 1 when there is no dungeon or no positive scale, so the divisions by it stay defined.
f32 VerticalScale(const KryDungeonBase* dungeon) {
    return dungeon && dungeon->m_VerticalScale > 0 ? dungeon->m_VerticalScale : 1.0f;
}

KryClassRef s_Icicle(KryClassName::kIcicle);
KryClassRef s_Missile(KryClassName::kMissile);
KryClassRef s_Lob(KryClassName::kLob);
KryClassRef s_ThrowControl(KryClassName::kThrowControl);

// One list shared by all the rings. Its contents last only until the next ring's Update clears it,
// so nothing may hold on to it across a hit.
std::vector<KryDungObj*>& ScratchObjects() {
    static std::vector<KryDungObj*> list;
    return list;
}

}  // namespace

KryShockwave2Obj::KryShockwave2Obj() = default;

KryShockwave2Obj::~KryShockwave2Obj() = default;

void KryShockwave2Obj::Setup(KryDungeonBase* dungeon, u8 kind, s32 sizeIndex, u32 ringFlags, u8 damage, s32 side,
                             f32 delay, f32 radiusAdd, f32 speedAdd, f32 knockDistance, f32 x, f32 y) {
    m_FreezeChance = m_IcicleChance = 1.0f;
    SetPos(x, y);
    // The side travels in the base record's side byte.
    m_OutlineColor = u8(side);
    // The size bonus applies to side 2 and kinds 0 to 4, and scales the table size but not
    // radiusAdd.
    f32 multiplier = 1.0f;
    if (side == 2) {
        if (kind < 5)
            if (KryvaneGame* game = KryObj::Game())
                multiplier += game->m_PassiveBonus.Float(KryPassiveBonusRecord::kShockSizeBonus);
        // Putting the hero and the golem on the tracked list beforehand is what spares them from
        // side 2 rings, since Update passes over tracked objects.
        if (KryDungObj* hero = KryObj::Hero(dungeon)) AddTrackedObj(hero);
        if (auto golem = KryGetDungeonHooks().m_GetGolem)
            if (KryDungObj* g = golem()) AddTrackedObj(g);
    }
    const s32 index = std::clamp(sizeIndex, 0, 7);
    m_Radius = kSizes[index] * multiplier + radiusAdd;
    // A delay is stored as negative progress, which Update counts up in seconds. From 0 on,
    // progress is a fraction of the radius.
    m_Progress = -delay;
    // For example, kind 0 with a radius of 300 gets 600 / 300 = 2, so it is full grown after half
    // a second. A ring without a radius gets speed 0 instead of a division by zero.
    m_Speed = m_Radius > 0 ? (GrowthSpeed(kind) + speedAdd) / m_Radius : 0.0f;
    m_Kind = kind;
    m_Damage = damage;
    m_SizeIndex = u8(index);
    m_FollowPlayer = false;
    m_Flags = kFlags;
    m_Texture = KryLoadPropTexture("textures\\shockwaves.tex");
    m_RingFlags = ringFlags;
    m_KnockDistance = knockDistance;
    // GetGlowColour has no colour for these kinds, so they leave the additive pass.
    if (kind == 0 || kind == 6 || kind == 7 || kind == 8) m_Flags &= ~kAdditivePass;
    std::fill(std::begin(m_Visibility), std::end(m_Visibility), 1.0f);
}

void KryShockwave2Obj::FollowHero(KryDungeonBase* dungeon) {
    KryDungObj* hero = KryObj::Hero(dungeon);
    if (!hero || !IsInGrid()) return;
    const f32 dx = hero->m_X - m_X, dy = hero->m_Y - m_Y;
    // Moved by the difference through the dungeon rather than by SetPos, and only while the ring
    // is in the grid.
    if (dx != 0 || dy != 0) dungeon->MoveObject(this, dx, dy);
}

void KryShockwave2Obj::AddTrackedObj(KryDungObj* obj) {
    if (obj) m_Tracked.emplace_back(obj);
}

// Compares pointers, and an expired handle yields null. Update discards null objects before
// asking, so an expired entry can't match by accident.
bool KryShockwave2Obj::IsTracked(const KryDungObj* obj) const {
    return std::any_of(m_Tracked.begin(), m_Tracked.end(),
                       [obj](const Vek::WeakPtr<KryDungObj>& h) { return h.Get() == obj; });
}

const char* KryShockwave2Obj::StartSound(u8 kind) {
    switch (kind) {
        case 1:
        case 9:
        case 10: return "sound_kry\\shockw_fire.ogg";
        case 2:
        case 11: return "sound_kry\\shockw_ice.ogg";
        case 3:
        case 5: return "sound_kry\\shockw_poison.ogg";
        default: return "sound_kry\\shockw.ogg";
    }
}

void KryShockwave2Obj::Update(VekTime time, KryDungeonBase* dungeon) {
    const f32 dt = f32(time);
    if (m_FollowPlayer && m_Progress < 1.0f) FollowHero(dungeon);
    // The frame in which the delay runs out stops at 0 and returns; growth and sound begin with
    // the next one.
    if (m_Progress < 0) {
        m_Progress += dt;
        if (m_Progress > 0) m_Progress = 0;
        return;
    }
    // Marks the start. Progress is lifted to at least 0.006, past the 0.005 tested here, so the
    // sound plays once. With dt at 0 nothing happens yet, and a paused ring stays silent.
    if (m_Progress < 0.005f && dt > 0) {
        m_Progress = std::max(dt, 0.006f);
        if (dungeon) dungeon->PlayDungSoundByName(StartSound(m_Kind), 0, m_X, m_Y, 1.0f, 1.0f);
    }
    m_Progress += m_Speed * dt;
    if (m_Progress >= 0 && m_Progress < 1.0f) {
        if (KryDungeon* level = KryObj::Level(dungeon)) {
            // Hits reach other rings' updates, which use the same list: work on a copy.
            std::vector<KryDungObj*>& list = ScratchObjects();
            list.clear();
            // Gathers the whole disc and not just its edge, so an object that walks in behind the
            // front is hit too. The tracked list is what keeps a hit from repeating in later
            // frames.
            level->CollectObjectsInRadius(m_Radius * m_Progress, list, kDungObjNeverTarget, m_X, m_Y);
            // Held weakly because one hit can remove objects that come later in the list; their
            // handles then give null and are passed over.
            std::vector<Vek::WeakPtr<KryDungObj>> reached(list.begin(), list.end());
            for (Vek::WeakPtr<KryDungObj>& handle : reached) {
                KryDungObj* obj = handle.Get();
                if (!obj || obj == this || IsTracked(obj)) continue;
                // Entered before the hit, so that whatever the hit sets off already finds the
                // object taken.
                m_Tracked.emplace_back(obj);
                HitObject(obj, dungeon);
            }
        }
    }
    // Hits end at progress 1; the extra quarter lets the glow of RenderAdditive fade out before
    // the ring is removed.
    if (m_Progress >= 1.25f) {
        // The first tracked entry has a meaning of its own: if it is a living monster, bit 0x80000
        // of its flags is cleared when the ring ends. The order in which objects are added
        // therefore matters.
        if (!m_Tracked.empty())
            if (KryIMonster* monster = KryAs<KryIMonster>(m_Tracked.front().Get()); monster && !m_Tracked.front()->IsDead())
                monster->SetMonsterFlags(monster->GetMonsterFlags() & ~0x80000u);
        if (dungeon) dungeon->RemoveObject(this, 0);
    }
}

bool KryShockwave2Obj::IsMonster(KryDungObj* obj) const { return KryAs<KryIMonster>(obj) != nullptr; }

// Hits of side 2 are credited to the hero. For other sides, or with no hero, the ring itself is
// the attacker.
KryDungObj* KryShockwave2Obj::Attacker(KryDungeonBase* dungeon) {
    KryDungObj* hero = m_OutlineColor == 2 ? KryObj::Hero(dungeon) : nullptr;
    return hero ? hero : this;
}

// Unlike Attacker, this gives null rather than the ring when no hero stands behind the effect.
KryDungObj* KryShockwave2Obj::StatusSource(KryDungeonBase* dungeon) {
    return m_OutlineColor == 2 ? KryObj::Hero(dungeon) : nullptr;
}

void KryShockwave2Obj::HitObject(KryDungObj* obj, KryDungeonBase* dungeon) {
    KryDungObj* hero = KryObj::Hero(dungeon);
    const bool isHero = obj == hero && hero;
    const bool monster = IsMonster(obj);
    KryDungeon* level = KryObj::Level(dungeon);
    // Dodging comes before the kind is looked at, so a successful roll spares the hero every
    // effect of the ring.
    if (isHero && Dodge(obj, level)) return;
    switch (m_Kind) {
        case 1:
            DamageObj(obj, dungeon, {m_Damage, 1, 0});
            if (monster && level) {
                // The demonic ring's fire on a monster.
                IKryCard* ring = KryObj::Card(13);
                const u8 state = KryObj::CardState(ring);
                // The chance comes from the card's table only in states 3 and 4, and is 0 when the
                // card is not ready.
                const f32 chance = !KryObj::IsCardReady(ring) ? 0.0f
                                   : state == 3               ? KryObj::CardCell(ring, "var2")
                                   : state == 4               ? KryObj::CardCell(ring, "var3")
                                                              : 0.0f;
                if (chance > 0 && KryObj::Draw01() < chance) {
                    level->AddFireOnPos(KryObj::FireTicks(), true, false, obj->m_X, obj->m_Y, 1.0f);
                    KryObj::StopCardFlash(ring);
                }
            }
            ApplyHitEffects(obj, dungeon);
            break;
        case 2:
            if (KryIsKindOf(obj, s_Icicle)) {
                // The new ring is started while the icicle still stands, as it takes its place
                // from it; the damage comes after.
                ChainFromIcicle(obj, dungeon);
                DamageObj(obj, dungeon, {1, 2, 0});
            } else if (monster || isHero) {
                // Only a result of 2 from the damage passes the icicle chance on. ApplyCold uses
                // that chance when the monster is dead.
                const s32 r = DamageObj(obj, dungeon, {m_Damage, 2, 0});
                ApplyHitEffects(obj, dungeon);
                ApplyCold(obj, dungeon, m_FreezeChance, r == 2 ? m_IcicleChance : 0.0f, this, StatusSource(dungeon));
            } else {
                DamageObj(obj, dungeon, {1, 0, 0});
            }
            break;
        case 3:
            if (!isHero) {
                // Anything but the hero gets a poison between the two globals, both ends included:
                // 2 and 5 give 2 + draw % 4. Raising hi to at least lo keeps the divisor from
                // reaching 0.
                const s32 lo = s32(KryObj::Global("monst_monst_poison_dmg_min"));
                const s32 hi = std::max(lo, s32(KryObj::Global("monst_monst_poison_dmg_max")));
                obj->Poison(this, u8(lo + s32(KryObj::Draw() % u32(hi - lo + 1))), dungeon, true);
            } else {
                obj->Poison(this, m_Damage, dungeon, true);
            }
            break;
        case 5: obj->Poison(this, 1, dungeon, true); break;
        case 7:
            if (isHero) break;
            if (!monster) {
                KryDamageRecord hit{1, 0, 0};
                obj->Damage(this, hit, dungeon, 0, 0);
                PlayHitSound(obj, dungeon);
            } else if (hero && level && (obj->m_Flags & 0x80) && !obj->IsDead()) {
                IKryCard* storm = KryObj::Card(61);
                if (!storm) break;
                // State 4 clears this bit half the time and state 3 a quarter of the time.
                u32 flags = 0x1000;
                const u8 state = KryObj::CardState(storm);
                if ((state == 4 && KryObj::Draw01() < 0.5f) || (state == 3 && KryObj::Draw01() < 0.25f)) flags = 0;
                // The chance is 10 percent plus 5 for each level of the parameter, so level 2
                // gives 20 percent. The name level hides the dungeon level only inside this if;
                // the call below uses the dungeon level again.
                if (const s32 level = storm->FindVariantParam(78);
                    level >= 0 && KryObj::Draw01() <= f32(level) * 0.05f + 0.1f)
                    flags |= 8;
                const u16 damage = KryObj::WhetstoneDamage(flags, 0x400000);
                const f32 values[5] = {0, f32(flags), f32(damage), 0, 666.0f};
                level->AddSwistOverEnemy(1.0f, obj, values);
            }
            break;
        case 8:
            if (isHero) break;
            if (!monster) {
                DamageObj(obj, dungeon, {1, 0, 0});
            } else if (hero && level && !obj->IsDead()) {
                IKryCard* disarmor = KryObj::Card(59);
                const u8 state = KryObj::CardState(disarmor);
                if (state > 2) {
                    // Card state 4 passes 0x2000, state 3 passes 0x3000; below that the ring does
                    // nothing to monsters.
                    const f32 values[5] = {0, f32(state == 4 ? 0x2000 : 0x3000), 1.0f, 0, 666.0f};
                    level->AddSwistOverEnemy(1.0f, obj, values);
                }
            }
            break;
        case 10:
            if (m_Damage == 0) break;
            // Only the hero takes the ring's full damage here, everything else takes 1.
            DamageObj(obj, dungeon, {u16(monster ? 1 : isHero ? m_Damage : 1), 1, 0});
            break;
        case 11:
            if (!monster && !isHero) {
                DamageObj(obj, dungeon, {1, 0, 0});
                break;
            }
            if (m_Damage > 0) DamageObj(obj, dungeon, {m_Damage, 3, 0});
            // The state is checked first, so a second ring does not apply the slowing again.
            if (!obj->IsSlowed()) obj->SetSlowed(StatusSource(dungeon), true);
            break;
        case 12:
            if (isHero) break;
            if (!monster) {
                DamageObj(obj, dungeon, {1, 0, 0});
                break;
            }
            if (m_Damage > 0) DamageObj(obj, dungeon, {m_Damage, 3, 0});
            if (!obj->IsStunned()) obj->Stun(StatusSource(dungeon), 1.0f);
            break;
        case 13:
            if (monster && !obj->IsStunned()) obj->Stun(StatusSource(dungeon), 1.0f);
            break;
        case 14:
        case 15:
            if (isHero) break;
            if (monster) {
                // The damage is handed to the throw's record instead of being dealt here. Kind 15
                // also marks the throw.
                KnockBack(obj, dungeon, m_Damage, true, m_Kind == 15, 300.0f, 1.0f);
            } else {
                KryDamageRecord hit{1, 0, 0};
                obj->Damage(this, hit, dungeon, 0, 0);
                PlayHitSound(obj, dungeon);
            }
            break;
        case 17: Sweep(obj, dungeon); break;
        default:
            DamageObj(obj, dungeon, {m_Damage, 0, 0});
            ApplyHitEffects(obj, dungeon);
            break;
    }
}

bool KryShockwave2Obj::Dodge(KryDungObj* hero, KryDungeon* level) {
    IKryCard* boots = KryObj::CardOfClass(kBootsCard, "KryBootsCard");
    if (!KryObj::IsCardReady(boots) || boots->FindVariantParam(kDodgeParam) < 0) return false;
    const f32 chance = boots->GetVariantParamChance(kDodgeParam);
    if (chance <= 0 || KryObj::Draw01() > chance) return false;
    // Five orbs for each card state above 1, so state 3 drops 10. The state is made signed before
    // the subtraction, so state 0 gives a negative count and no orbs instead of wrapping.
    const s32 orbs = 5 * (s32(KryObj::CardState(boots)) - 1);
    if (level && orbs > 0) level->DropOrbs(1, orbs, 0, hero->GetPos(), 10.0f, 40.0f);
    KryObj::FlashCard(boots);
    return true;
}

// Treats its targets by type, in this order: monsters are woken, lose their hearts and have their
// casting dispelled; sparks are defused; missiles of one kind evaporate; the rest goes to the urn
// hook. The hooks may be unset, so each is tested before use. kSwept is set only where the sweep
// took hold, and for urns on the remains.
void KryShockwave2Obj::Sweep(KryDungObj* obj, KryDungeonBase* dungeon) {
    if (obj == KryObj::Hero(dungeon)) return;
    const KryDungeonHooks& hooks = KryGetDungeonHooks();
    if (KryIMonster* monster = KryAs<KryIMonster>(obj)) {
        obj->m_Flags |= kSwept;
        if (!monster->IsMonsterTriggered()) monster->TriggerByHit();
        monster->SetHearts(0, monster->GetFullHearts());
        if (hooks.m_DispelCasting) hooks.m_DispelCasting(obj, dungeon);
        return;
    }
    if (auto* spark = Vek::VekCast<KrySparkSummonObj>(obj)) {
        spark->m_Defused = true;
        return;
    }
    if (KryIMissile* missile = KryAs<KryIMissile>(obj)) {
        if (missile->GetMissileKind() != kSweptMissileKind || !hooks.m_StartEvaporating) return;
        if (hooks.m_StartEvaporating(obj, Vek::RandFloat(0.3f, 0.9f))) obj->m_Flags |= kSwept;
        return;
    }
    if (hooks.m_CrashUrn)
        if (KryDungObj* remains = hooks.m_CrashUrn(obj, dungeon)) remains->m_Flags |= kSwept;
}

// kShieldHit takes precedence when both flags are set. A shield state above 3 passes 3 to the
// active strike, any other state 0.
void KryShockwave2Obj::ApplyShieldHits(KryDungObj* obj) {
    KryIMonster* monster = KryAs<KryIMonster>(obj);
    if (!monster || !monster->IsShieldUp()) return;
    if (m_RingFlags & kShieldHit)
        monster->StrikeShield();
    else if (m_RingFlags & kActiveShieldHit)
        monster->StrikeActiveShield(monster->GetShieldState() > 3 ? 3 : 0);
}

void KryShockwave2Obj::PlayHitSound(KryDungObj* obj, KryDungeonBase* dungeon) {
    if (!dungeon) return;
    bool sound = obj == KryObj::Hero(dungeon);
    if (auto golem = KryGetDungeonHooks().m_GetGolem; golem && golem() == obj) sound = true;
    // For a monster this replaces the earlier answer: it sounds only if it is not hidden, can be
    // targeted and is not frozen. Things that are neither monster, hero nor golem stay silent.
    if (KryIMonster* monster = KryAs<KryIMonster>(obj))
        sound = monster->GetState() < DMS_HIDDEN && !(monster->GetMonsterFlags() & kMonsterUntargetable) &&
                !obj->IsFrozen();
    if (sound) dungeon->PlayDungSoundByName("sound_kry\\missile_arrow_hit.ogg", 0, obj->m_X, obj->m_Y, 1.0f, 1.0f);
}

// Shields are struck even by a ring without damage. The gate is m_Damage and not the record's
// amount, so the records of 1 used for props also do nothing then. The -1 tells callers that no
// damage was dealt.
s32 KryShockwave2Obj::DamageObj(KryDungObj* obj, KryDungeonBase* dungeon, KryDamageRecord record) {
    ApplyShieldHits(obj);
    if (m_Damage == 0) return -1;
    // Comes before the damage, because the choice of sound reads the monster's state and the
    // damage may change it.
    PlayHitSound(obj, dungeon);
    return obj->Damage(Attacker(dungeon), record, dungeon, 0, 0);
}

void KryShockwave2Obj::ApplyHitEffects(KryDungObj* obj, KryDungeonBase* dungeon) {
    ApplyShieldHits(obj);
    bool knocked = false;
    if (IsMonster(obj) && (m_RingFlags & (kKnockAlways | kKnockFar)) && KryObj::Hero(dungeon) && !obj->IsDead()) {
        // A positive m_KnockDistance overrides the flag defaults of 200 and 100. With kKnockFar
        // alone, monsters are thrown only in the first half of the growth; kKnockAlways throws up
        // to the end.
        const f32 distance = m_KnockDistance > 0 ? m_KnockDistance : (m_RingFlags & kKnockFar) ? 200.0f : 100.0f;
        if ((m_RingFlags & kKnockAlways) || m_Progress < 0.5f)
            knocked = KnockBack(obj, dungeon, 0, false, (m_RingFlags & kStun) != 0, distance, 0.5f);
    }
    // A thrown target is not stunned here, as the stun was passed to KnockBack as the mark on the
    // throw.
    if ((m_RingFlags & kStun) && !knocked && !obj->IsStunned()) obj->Stun(StatusSource(dungeon), 1.0f);
    // Three bolts a level of the dispel achievement, up to its third.
    if ((m_RingFlags & kDispel) && IsMonster(obj) && !obj->IsDead())
        if (auto dispel = KryGetDungeonHooks().m_DispelCastingByBolts)
            if (const u32 bolts = dispel(obj, dungeon))
                KryGameData::RaiseAchievement(kDispelAchievement, std::min(bolts / 3, 3u));
    if ((m_RingFlags & kHitMissiles) && dungeon) {
        // Missiles get their own collision handling, lobs are simply taken out of the level.
        if (KryIsKindOf(obj, s_Missile))
            obj->OnObjectCollision(this, dungeon);
        else if (KryIsKindOf(obj, s_Lob))
            dungeon->RemoveObject(obj, 0);
    }
}

bool KryShockwave2Obj::KnockBack(KryDungObj* obj, KryDungeonBase* dungeon, u16 amount, bool element, bool mark,
                                 f32 distance, f32 height) {
    if (!obj || !dungeon || !obj->IsThrowable()) return false;
    Vek::RefPtr<KryThrowControlObj> control(new KryThrowControlObj());
    // Direction away from the centre, with y freed of the vertical scale. A target exactly at the
    // centre keeps a zero direction, so every attempt lands it where it stands.
    f32 dx = obj->m_X - m_X, dy = (obj->m_Y - m_Y) / VerticalScale(dungeon);
    if (const f32 len = std::sqrt(dx * dx + dy * dy); len > 0) {
        dx /= len;
        dy /= len;
    }
    u32 kind = (m_RingFlags & kThrowKind17) ? 17u : m_Kind == 2 ? 9u : 1u;
    if (mark) kind |= 0x80;
    const KryDamageRecord record{amount, u8(element ? 3 : 0), 0};
    // Tries ever shorter throws until one is accepted: a distance of 300 goes 300, 280, 260 and so
    // on down to 0, so a blocked target is thrown as far as there is room. The control enters the
    // level only once a throw is set up.
    for (s32 i = 0; i < 16; ++i) {
        const f32 d = distance - distance / 15.0f * f32(i);
        if (!control->TrySetupThrow(obj, dungeon, kind, 1.0f, height, record, false, obj->m_X + dx * d,
                                    obj->m_Y + dy * d))
            continue;
        dungeon->AddObject(control.Get(), false);
        dungeon->AddFxOnPos("effects\\missile_knock_hit_fx.vek", {obj->m_X, obj->m_Y + 1.0f});
        return true;
    }
    return false;
}

// Cold builds up in steps: the first touch slows, a later one on a slowed target may freeze it,
// and a monster already dead may leave an icicle instead. The decal is laid in all of these cases.
// obj must not be null.
void KryShockwave2Obj::ApplyCold(KryDungObj* obj, KryDungeonBase* dungeon, f32 freezeChance, f32 icicleChance,
                                 KryDungObj* source, KryDungObj* by) {
    KryDungeon* level = KryObj::Level(dungeon);
    if (KryAs<KryIMonster>(obj) && obj->IsDead()) {
        if (level && KryObj::Draw01() <= icicleChance) level->SpawnIcicle(10.0f, 50.0f, 20, 5.0f, obj->m_X, obj->m_Y);
    } else if (!obj->IsSlowed()) {
        obj->SetSlowed(by, true);
        SpreadColdToLinked(obj, source, dungeon);
    } else if (freezeChance > 0 && KryObj::Draw01() <= freezeChance) {
        obj->SetFrozen(by, true);
        SpreadColdToLinked(obj, source, dungeon);
    }
    if (dungeon) dungeon->AddDecalOnPos(obj->GetPos(), 4, 10.0f);
}

void KryShockwave2Obj::SpreadColdToLinked(KryDungObj* obj, KryDungObj* source, KryDungeonBase* dungeon) {
    auto* ring = Vek::VekCast<KryShockwave2Obj>(source);
    // A ring spreads cold only with kSpreadCold set, a throw control always does, and any other
    // source never.
    const bool spreads = ring ? (ring->m_RingFlags & kSpreadCold) != 0 : Vek::VekCast<KryThrowControlObj>(source) != nullptr;
    const KryDungeonHooks& hooks = KryGetDungeonHooks();
    if (!spreads || !obj || !obj->GetLinkInfo() || !KryAs<KryIMonster>(obj) || !hooks.m_FindLinkSource ||
        !hooks.m_SlowLinkedTargets)
        return;
    KryDungObj* player = KryObj::Hero(dungeon);
    // If another object is the source of the link, that one is slowed, or frozen when already
    // slow, before its targets are. Otherwise obj is itself the source and only its targets are
    // slowed.
    KryDungObj* owner = hooks.m_FindLinkSource(obj);
    if (!owner) {
        hooks.m_SlowLinkedTargets(obj, player);
        return;
    }
    if (owner->IsSlowed())
        owner->SetFrozen(player, true);
    else
        owner->SetSlowed(player, true);
    hooks.m_SlowLinkedTargets(owner, player);
}

void KryShockwave2Obj::ChainFromIcicle(KryDungObj* icicle, KryDungeonBase* dungeon) {
    // Each ring in a chain is one size smaller than the last, and sizes up to 2 start none. A ring
    // of size 5 can so lead to 4, 3 and 2, and there the chain ends.
    const s8 strength = s8(m_SizeIndex);
    if (strength <= 2 || !dungeon) return;
    // A kind 2 ring already within 200 units stops the chain, which keeps a cluster of icicles
    // from piling up rings on one spot.
    for (KryShockwave2Obj* ring : CollectRingsInRadius(dungeon, 200.0f, icicle->m_X, icicle->m_Y))
        if (ring->m_Kind == 2) return;
    Vek::RefPtr<KryShockwave2Obj> ring(new KryShockwave2Obj());
    ring->Setup(dungeon, 2, strength - 1, 0, 1, 2, 0, 0, 0, -1.0f, icicle->m_X, icicle->m_Y);
    ring->AddTrackedObj(KryObj::Hero(dungeon));
    // Tracked so that the new ring passes over the icicle it starts from.
    ring->AddTrackedObj(icicle);
    dungeon->AddObject(ring.Get(), false);
    // The icicle's address picks 0 to 5 semitones, each a factor of 1.0594631, so neighbours tend
    // to ring at different notes while one icicle keeps its own. The value passed runs from 2 to
    // about 2.33.
    const u32 n = u32(reinterpret_cast<uintptr_t>(icicle) % 6);
    const f32 q = n == 2 ? 1.1224622f : std::pow(1.0594631f, f32(n));
    dungeon->PlayDungSoundByName("sound_kry\\glockenspiel.ogg", 0, icicle->m_X, icicle->m_Y, 1.0f, 1.0f + q);
}

// Returns a reference to a static list that the next call overwrites. Finish with it, or copy it,
// before doing anything that may collect again.
const std::vector<KryShockwave2Obj*>& KryShockwave2Obj::CollectRingsInRadius(KryDungeonBase* dungeon, f32 radius,
                                                                              f32 x, f32 y) {
    static std::vector<KryShockwave2Obj*> rings;
    static std::vector<KryDungObj*> objects;
    rings.clear();
    objects.clear();
    if (KryDungeon* level = KryObj::Level(dungeon)) level->CollectObjectsInRadius(radius, objects, 0x800, x, y);
    for (KryDungObj* o : objects)
        if (auto* ring = Vek::VekCast<KryShockwave2Obj>(o)) rings.push_back(ring);
    return rings;
}

bool KryShockwave2Obj::GetRingLook(u8 kind, f32 p, Look& out) {
    using C = Vek::Color;
    // Most looks share the same strip of the texture and do not scroll; only the repeats, the
    // width and the two colours differ.
    const auto plain = [&](f32 repeats, f32 width, C inner, C outer) {
        out = {0.49f, 0.26f, repeats, width, inner, outer, 0};
    };
    switch (kind) {
        case 0: plain(12, 0.25f, C(255, 225, 185, 195), C(255, 255, 255, 195)); return true;
        case 1:
        case 10:
            // The outer colour deepens as the ring grows: at p = 0.5 green is 255 - 64 = 191 and
            // blue 128 - 32 = 96. The texture scrolls by one full repeat over the growth.
            out = {0.99f, 0.51f, 10, 0.3f, C(255, 0, 0, 255), C(255, u8(255 - s32(128 * p)), u8(128 - s32(64 * p)), 255),
                   p};
            return true;
        case 2: out = {0.24f, 0.01f, 5, 0.3f, C(0, 0, 255, 255), C(128, 255, 255, 255), 0}; return true;
        case 3:
        case 5:
            plain(3, 0.4f, C(64, 128, 0, 255), C(128, 255, 32, 255));
            out.m_Scroll = 0.1f * std::sin(1.56f * p);
            return true;
        case 4: plain(12, 0.5f, C(255, 30, 180, 128), C(224, 0, 150, 255)); return true;
        case 7:
        case 8: plain(12, 0.25f, C(168, 168, 168, 125), C(168, 168, 168, 125)); return true;
        case 9: {
            // The colour shifts with progress: p = 0.5 gives green 159, blue 132 and alpha 191.
            const C c(255, u8((s32(190 * p) + 64) % 256), u8((s32(200 * p) + 32) % 256), u8(255 - s32(128 * p)));
            plain(10, 0.35f, c, c);
            return true;
        }
        case 11: plain(10, 0.35f, C(128, 128, 168, 128), C(128, 128, 255, 160)); return true;
        case 12: plain(10, 0.4f, C(232, 192, 32, 128), C(224, 124, 64, 192)); return true;
        case 13: plain(6, 0.2f, C(192, 192, 192, 64), C(224, 224, 255, 128)); return true;
        case 14:
        case 15: plain(12, 0.5f, C(128, 60, 20, 128), C(224, 102, 30, 255)); return true;
        // The rest of the kinds that grow fast show as a plain white ring.
        case 16: plain(12, 0.25f, C(255, 255, 255, 160), C(255, 255, 255, 195)); return true;
        case 17: out = {1.0f, 0.0f, 1, 0.7f, C(255, 0, 0, 255), C(255, 0, 100, 255), 0}; return true;
        default: return false;
    }
}

// False means that the kind has no glow, and RenderAdditive then draws nothing.
bool KryShockwave2Obj::GetGlowColour(u8 kind, Vek::Color& out) {
    using C = Vek::Color;
    switch (kind) {
        case 1:
        case 10: out = C(255, 100, 22, 255); return true;
        case 2: out = C(8, 64, 255, 255); return true;
        case 3:
        case 5: out = C(128, 255, 32, 255); return true;
        case 4: out = C(255, 0, 155, 185); return true;
        case 9: out = C(255, 128, 64, 185); return true;
        case 11: out = C(192, 192, 255, 185); return true;
        case 12: out = C(160, 160, 64, 185); return true;
        case 13: out = C(160, 160, 160, 32); return true;
        case 14:
        case 15: out = C(139, 69, 19, 185); return true;
        case 17: out = C(255, 0, 0, 185); return true;
        default: return false;
    }
}

void KryShockwave2Obj::RenderGround(VekTime time, KryDungeonBase* dungeon) {
    if (m_Progress <= 0 || m_Progress >= 1.0f || m_Kind == 6 || !dungeon) return;
    Look look;
    if (!GetRingLook(m_Kind, m_Progress, look)) return;
    const f32 dt = f32(time);
    const f32 r = m_Radius * m_Progress;
    for (u32 j = 0; j < kVertexPairs; ++j) {
        // Steps of pi / 16 close the circle over 32 points. DrawRing spaces the same points by 2 *
        // pi / pairs, so this divisor and kVertexPairs must change together.
        const f32 q = f32(j) * kPi / 16.0f;
        f32& v = m_Visibility[j];
        // Each point fades by itself as the ring passes over walls: in over 0.2 seconds on floor,
        // out over 0.1 seconds off it. This keeps the edge from flickering.
        v = dungeon->IsPointOnFloor(m_X - r * std::sin(q), m_Y - r * std::cos(q)) ? std::min(1.0f, v + 5.0f * dt)
                                                                                    : std::max(0.0f, v - 10.0f * dt);
    }
    // Full strength for the first half, then linear down to 0: progress 0.75 gives 0.5.
    const f32 fade = m_Progress < 0.5f ? 1.0f : 1.0f - 2.0f * (m_Progress - 0.5f);
    // The inner edge is a fraction of the outer radius. A width of 0.25 at progress 0.5 gives 0.7,
    // so the band widens slightly as it grows.
    DrawRing(dungeon, m_Texture.Get(), m_X, m_Y, r, 1.0f - look.m_Width - 0.1f * m_Progress, look, fade,
             m_Visibility, kVertexPairs);
}

// Builds a ring of radius 1 and lets the transform size it, with y flattened by the vertical
// scale. The transform and blend mode are put back at the end, since later drawing relies on them.
// pairs must not be 0, as it divides the circle.
void KryShockwave2Obj::DrawRing(KryDungeonBase* dungeon, Vek::Texture* texture, f32 x, f32 y, f32 r, f32 inner,
                                const Look& look, f32 fade, const f32* visibility, u32 pairs) {
    const f32 s = VerticalScale(dungeon);
    const auto saved = Vek::Graphics::GetTransform();
    Vek::Graphics::TranslateTransform(x, y / s);
    Vek::Graphics::ScaleTransform(r, r / s);
    Vek::Graphics::SetBlendMode(2);
    Vek::Graphics::SetTexture(texture ? texture->GetDeviceTexture() : nullptr);
    const s32 a = s32(fade * f32(look.m_Inner.A())), b = s32(fade * f32(look.m_Outer.A()));
    const f32 step = 2.0f * kPi / f32(pairs);
    // One pair more than the segments: the last lies on the first but has its own texture
    // coordinate.
    std::vector<std::array<Vek::BasicVertex, 2>> ring(pairs + 1);
    for (u32 j = 0; j <= pairs; ++j) {
        const f32 q = f32(j) * step;
        const f32 v = j < pairs ? visibility[j] : 0.0f;
        const f32 dx = -std::sin(q), dy = -std::cos(q);
        // The closing pair uses the full repeat count instead of returning to 0, so the texture
        // runs on through the last segment rather than being squeezed backwards into it.
        const f32 t = j < pairs ? q * look.m_Repeats / (2.0f * kPi) + look.m_Scroll : look.m_Repeats + look.m_Scroll;
        Vek::Color in = look.m_Inner, out = look.m_Outer;
        in.SetA(u8(std::clamp(s32(v * f32(a)), 0, 255)));
        out.SetA(u8(std::clamp(s32(v * f32(b)), 0, 255)));
        ring[j][0] = {inner * dx, inner * dy, 0, in.m_Value, look.m_InnerU, t};
        ring[j][1] = {dx, dy, 0, out.m_Value, look.m_OuterU, t};
    }
    for (u32 j = 0; j < pairs; ++j) {
        // Corners go around the segment: inner, outer, next outer, next inner.
        const Vek::BasicVertex quad[4] = {ring[j][0], ring[j][1], ring[j + 1][1], ring[j + 1][0]};
        Vek::Graphics::AddQuad(quad);
    }
    Vek::Graphics::SetBlendMode(1);
    Vek::Graphics::SetTransform(saved);
}

void KryShockwave2Obj::RenderAdditive(VekTime, KryDungeonBase* dungeon) {
    if (m_Progress <= 0 || m_Progress >= 1.25f || !dungeon || !dungeon->m_DungeonTexture) return;
    Vek::Color glow;
    if (!GetGlowColour(m_Kind, glow)) return;
    const f32 r = m_Radius * m_Progress;
    // Stays full until 0.75, then falls to 0 at 1.25, so at progress 1 the glow has half its
    // strength. It keeps growing past the ring's own radius in that time.
    const f32 g = m_Progress < 0.75f ? 1.0f : 1.0f - 2.0f * (m_Progress - 0.75f);
    glow.SetA(u8(std::clamp(s32(g * f32(glow.A())), 0, 255)));
    Vek::Graphics::SetBlendMode(2);
    dungeon->m_DungeonTexture->DrawSprite(m_X, m_Y / VerticalScale(dungeon), 197, 0, r / 35.0f, r / 35.0f, 0, glow);
    Vek::Graphics::SetBlendMode(1);
}

bool KryShockwave2Obj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    u32 count = u32(m_Tracked.size());
    // The fields here, the references and then the tail make up the saved layout, in this order
    // for both reading and writing.
    io.F32(m_Radius).F32(m_Progress).F32(m_Speed).U8(m_Kind).U8(m_Damage).U32(count);
    if (!io.Ok()) return false;
    if (io.Loading()) {
        // Each reference takes at least four bytes.
        if (!io.Fits(count, 4)) {
            Vek::Log(Vek::kLogError, "KryShockwave2Obj::Serialize -> %u tracked objects do not fit the record", count);
            return false;
        }
        // Sized with empty handles so that the loop below, shared with saving, can fill each one.
        m_Tracked.assign(count, Vek::WeakPtr<KryDungObj>());
    }
    for (Vek::WeakPtr<KryDungObj>& handle : m_Tracked)
        if (!KryObj::SerializeRef(ser, dungeon, handle)) return false;
    Vek::BlockIO tail(ser);
    tail.U32(m_RingFlags).F32(m_FreezeChance).Bool(m_FollowPlayer).U8(m_SizeIndex).F32(m_KnockDistance);
    if (!tail.Ok()) return false;
    if (tail.Loading()) {
        if (!std::isfinite(m_Radius) || !std::isfinite(m_Progress) || !std::isfinite(m_Speed) || m_Radius < 0) {
            Vek::Log(Vek::kLogError, "KryShockwave2Obj::Serialize -> bad ring (radius %f, progress %f)", f64(m_Radius),
                     f64(m_Progress));
            return false;
        }
        // The ring grows at its speed until its progress reaches 1.25 (a
        // delay is held as a progress below 0).
        if (!KrySavedRange(true, "KryShockwave2Obj::Serialize")
                 .Real("progress", m_Progress, -60.0f, 1.25f)
                 .Real("speed", m_Speed, m_Speed == 0 ? 0.0f : 0.001f, 1.0e6f)
                 .Place("knock distance", m_KnockDistance)
                 .Ok())
            return false;
        // A ring that does not grow (one of no size) ends as it loads.
        if (m_Speed == 0) m_Progress = 1.25f;
        m_SizeIndex = std::min<u8>(m_SizeIndex, 7);
        // The visibility is not saved. Starting at one half lets each point ease to shown or
        // hidden within a few frames.
        std::fill(std::begin(m_Visibility), std::end(m_Visibility), 0.5f);
        m_Texture = KryLoadPropTexture("textures\\shockwaves.tex");
    }
    return true;
}
