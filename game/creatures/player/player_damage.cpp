// How the world hurts and hinders the hero: collisions, hits, poison, slow,
// freeze and stun, and the status chances shared with the monsters.

#include "engine/animation/hier_instance.h"
#include "engine/core/root/log.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "game/app/character/kry_character.h"
#include "game/creatures/monsters/kry_monster_casting_obj.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/monsters/monster_level.h"
#include "game/creatures/movers/color_movers.h"
#include "game/creatures/movers/fade_movers.h"
#include "game/creatures/player/kry_player_cards.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/creatures/player/player_game.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/objects/kry_combat_objects.h"
#include "game/objects/kry_level_objects.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace KryHero;

namespace {

// Decides what collisions, hits, poison, slow, freeze and stun do to the hero, passing each
// through shields, resist timers and cards before health or state changes. Damage is the main
// path: it may drop or shrink a hit, lets cards answer it, then lowers health or ends in Die. Slow
// and freeze share one timer, m_SlowTime, and its size against GetSlowDuration tells them apart,
// so both go through SetSlowed and SetFrozen. The methods that roll for a status by hit work on
// whatever creature they are given and call that creature's own status methods.
constexpr u32 kBootsCard = 2;
constexpr u32 kAntidoteCard = 5;
constexpr u32 kFreezeCard = 12;
constexpr u32 kDemonicRingCard = 13;
constexpr u32 kBloodyArmorCard = 49;
constexpr u32 kChargeCardId = 52;
constexpr u32 kSkeletonBeltCard = 55;
constexpr u32 kTiaraCard = 70;
constexpr u32 kRabbitCard = 79;
constexpr u32 kElectricHelmetCard = 80;

// Compares the object's own class name, so an object of a derived class with another name does not
// match.
bool IsExactly(KryDungObj* obj, const char* name) { return obj && obj->GetClass()->GetName() == VekString(name); }

// A roll in [0, 100].
s32 Roll101() { return s32(Vek::GetRandomEngine().Next() % 101); }

f32 Chance01() { return Vek::RandFloat(0.0f, 1.0f); }

// Finds who stands behind a hit: a missile's source, a lob's owner, or the object itself. The
// result can be null when the source is null or the missile or lob has nobody behind it.
KryDungObj* Shooter(KryDungObj* source) {
    if (KryIMissile* m = KryAs<KryIMissile>(source)) return m->GetSource();
    if (KryILob* l = KryAs<KryILob>(source)) return l->GetOwner();
    return source;
}

}  // namespace

// Returns -1 when the hero passes through the object and 1 when it blocks him. The tests run from
// the most specific to the general, and an early return skips all later effects, such as ending
// invisibility or a charge.
s32 KryPlayerObj::OnObjectCollision(KryDungObj* other, KryDungeonBase* dungeon) {
    if (!other) return -1;
    static KryClassRef passed[] = {KryClassRef("KryGolemObj"), KryClassRef("KryRogueDecoyObj"),
                                   KryClassRef(KryClassName::kElectricBolt), KryClassRef("KryTrapObj"),
                                   KryClassRef(KryClassName::kReservedSpace)};
    for (KryClassRef& cls : passed)
        if (KryMonsterLevel::IsOfClass(other, cls)) return -1;
    static KryClassRef avalanche("KryAvalangeObj"), icicle(KryClassName::kIcicle);
    const KryPlayerHooks& hooks = KryGetPlayerHooks();
    // Breaking avalanches and icicles needs the boots ready, while the container test below asks
    // only that they are slotted. Both need card state 4 or more.
    const bool boots = IsCardReady(kBootsCard) && CardState(kBootsCard) >= 4;
    const bool charging = m_State == kStateActing && m_Action == kActionCharge;
    KryIContainer* container = KryAs<KryIContainer>(other);
    if (container && container->GetContainerKind() <= 3 && IsCardSlotted(kBootsCard) && CardState(kBootsCard) >= 4) {
        KryDamageRecord hit{1, 0};
        other->Damage(this, hit, dungeon, other->m_X - m_X, other->m_Y - m_Y);
        FlashCard(kBootsCard);
        return -1;
    }
    // An avalanche that did not break clears this, which skips the icicle, monster and own-missile
    // tests but still reaches the charge handling, where it ends the charge.
    bool goOn = true;
    if (KryMonsterLevel::IsOfClass(other, avalanche)) {
        if (boots && hooks.m_BreakAvalanche) {
            hooks.m_BreakAvalanche(other, true);
            FlashCard(kBootsCard);
            return -1;
        }
        if (charging && hooks.m_BreakAvalanche && hooks.m_BreakAvalanche(other, false)) return -1;
        goOn = false;
    }
    if (goOn && KryMonsterLevel::IsOfClass(other, icicle) && boots) {
        KryDamageRecord hit{1, 1};
        other->Damage(this, hit, dungeon, other->m_X - m_X, other->m_Y - m_Y);
        FlashCard(kBootsCard);
        return -1;
    }
    auto* monster = Vek::VekCast<KryMonsterObj>(other);
    if (goOn && monster) {
        if (monster->GetState() == DMS_HIDDEN) return -1;
        KryMonsterTypeInfo type;
        // This monster type blocks a hero with boots at once, before the contact can end his
        // invisibility.
        if (boots && monster->GetTypeInfo(type) && type.m_TypeId == 501) return 1;
        // Touching a visible monster ends the hero's invisibility; with legend 105 it also
        // releases a shockwave.
        if (!IsNotInvisible()) {
            EndInvisibility();
            if (hooks.m_LegendCount && hooks.m_LegendCount(105) != 0 && Vek::VekCast<KryDungeon>(dungeon))
                SpawnInvisibilityShockwave(dungeon);
        }
    }
    const bool missile = IsExactly(other, KryClassName::kMissile);
    if (goOn && missile) {
        // The hero's own missiles pass.
        KryIMissile* m = KryAs<KryIMissile>(other);
        if (!m || m->GetSource() == this) return -1;
    }
    if (charging) {
        if (IsExactly(other, KryClassName::kContainer)) {
            // Containers of kind 0 to 3 take a hit from the charge. Higher kinds only block it.
            if (container && container->GetContainerKind() <= 3) {
                KryDamageRecord hit{1, 0};
                other->Damage(this, hit, dungeon, other->m_X - m_X, other->m_Y - m_Y);
            }
            return 1;
        }
        if (missile) {
            if (hooks.m_TurnBackMissile) hooks.m_TurnBackMissile(other, this);
            return -1;
        }
        if (IsExactly(other, KryClassName::kMonster)) {
            if (CardState(kChargeCardId) == 4) BreakCast(monster);
            if (InChargeHitList(other)) return -1;
            // A monster that could not be thrown is put on the hit list, so the test above lets
            // further contacts in the same charge pass without another try. Successful throws are
            // counted instead.
            if (ThrowMonsterAway(other, dungeon))
                ++m_ChargeHits;
            else
                m_ChargeHitList.emplace_back(other);
            return -1;
        }
        if (IsExactly(other, KryClassName::kIcicle)) {
            KryDamageRecord hit{1, 1};
            other->Damage(this, hit, dungeon, other->m_X - m_X, other->m_Y - m_Y);
            return 1;
        }
        // Whatever none of the cases above handled, such as a wall-like object or an unbroken
        // avalanche, ends the charge and blocks the hero.
        EndCharge();
        return 1;
    }
    // A hostile missile does not interrupt walking; other obstacles stop it.
    if (!missile) SetDirection(-1);
    return 1;
}

// Low health makes the hero harder to hit when the difficulty multiplier is below 1. With a
// multiplier of 0.5, a threshold of 0.4 and 10 of 50 health, f is 0.2 / 0.4 = 0.5 and the chance
// is 0.5 * 0.5 + 0.5 = 0.75.
f32 KryPlayerObj::GetChanceToBeHit() {
    KryCharacter* ch = Character();
    if (!ch) return 1.0f;
    const f32 a = DifficultyMultiplier("mult_low_health_get_hit_chance_%d");
    const f32 thresh = DifficultyMultiplier("low_health_perc_thresh_%d");
    const f32 maxHp = f32(std::max<u16>(1, ch->GetEffectiveMaxHitPoints()));
    // At or above the threshold f is clamped to 1, which gives a chance of 1. A threshold of zero
    // takes the same result without dividing by it.
    const f32 f = thresh > 0 ? std::clamp(f32(ch->m_HitPoints) / maxHp / thresh, 0.0f, 1.0f) : 1.0f;
    return (1.0f - a) * f + a;
}

// Needs some health or mana to be missing and a source to restore it: card 6 or 8 slotted, or card
// 9 slotted and still recharging.
bool KryPlayerObj::CanStillHeal() {
    KryCharacter* ch = Character();
    if (!ch) return false;
    if (ch->m_HitPoints >= ch->GetEffectiveMaxHitPoints() && ch->m_Mana >= ch->GetEffectiveMaxMana()) return false;
    return IsCardSlotted(6) || IsCardSlotted(8) || (IsCardSlotted(9) && Card(9) && Card(9)->IsRecharging());
}

// A monster behind the hit is named before the flags are read, so a monster's fire missile shows
// the monster and not fire. The flags serve hits with no monster behind them.
VekString KryPlayerObj::GetKillerText(KryDungObj* source, const KryDamageRecord& hit) {
    KryDungObj* killer = Shooter(source);
    if (auto* monster = Vek::VekCast<KryMonsterObj>(killer)) return monster->GetName();
    if (hit.m_Flags & 1) return VekString("dung_death_killer_fire");
    if (hit.m_Flags & 8) return VekString("dung_death_killer_poison");
    return VekString("dung_death_killer_unknown");
}

void KryPlayerObj::OnHitBySource(KryDungObj* source) {
    if (!IsCardActive(66)) return;
    // Each hit spends a use of the speed crystal, none in fire with legend 122.
    if (!(CardParam(66, 122) >= 0 && TouchesFire(CurrentLevel(), this)))
        if (auto release = KryGetPlayerHooks().m_ReleaseActiveUse) release(66);
    // Legend 107 stuns the monster behind the hit whether or not the hit spent a use above.
    if (CardParam(66, 107) >= 0)
        if (auto* monster = Vek::VekCast<KryMonsterObj>(Shooter(source))) monster->Stun(this, 1.0f);
}

// Returns 0 when the hit is blocked or taken by the mana shield, -1 when it misses or is avoided,
// 1 when the hero survives it and 2 when his health is at zero. hit is changed in place, so the
// caller sees the reduced amount.
s32 KryPlayerObj::Damage(KryDungObj* source, KryDamageRecord& hit, KryDungeonBase* dungeon, f32, f32) {
    KryCharacter* ch = Character();
    // Runs ahead of all the guards, so the poison bolt can answer even a hit that the shield then
    // stops.
    TryRetaliateBolt(source);
    const bool shielded = ch && ch->m_DivineShieldTime > 0;
    if (shielded) m_ShieldFlash = 1.0f;
    const bool attackStep = m_State == kStateActing && m_Action == kActionAttack;
    // States above stunned make the hero immune, with one exception: during the attack step he can
    // still be hurt.
    if ((m_State > kStateStunned && !attackStep) || shielded || m_InputLockTime > 0) return 0;
    if (!ch) return 0;
    if ((hit.m_Flags & 2) && IsCardReady(kDemonicRingCard) && TouchesFire(dungeon, this) && Chance01() < 0.5f) {
        FloatText(dungeon, this, Text("dung_ice_resisted"), 0xFFC8C8C8u, 120.0f, 1.5f);
        FlashCard(kDemonicRingCard);
        return 0;
    }
    const u16 maxHp = ch->GetEffectiveMaxHitPoints();
    if (ch->m_Class == 2 && maxHp < 10) {
        // A class 2 hero with very little maximum health avoids some hits outright: with a maximum
        // of 6, rolls 0 to 3 of 10 succeed. In that case the boss fight reduction below is not
        // tried.
        if (s32(Vek::GetRandomEngine().Next() % 10) < 10 - s32(maxHp)) return -1;
    } else if (auto boss = KryGetPlayerHooks().m_IsBossFightShown; boss && boss()) {
        if (Chance01() < 0.7f * DifficultyMultiplier("mult_chance_to_reduce_dmg_during_boss_fight_%d")) {
            // Halving rounds down, so 5 becomes 2. Amounts under 3 are avoided altogether instead
            // of being halved.
            if (hit.m_Amount < 3) return -1;
            hit.m_Amount = u16(hit.m_Amount / 2);
        }
    }
    if (Chance01() > GetChanceToBeHit()) return -1;
    const bool critical = (hit.m_Flags & 4) != 0;
    if (m_HierInst)
        m_HierInst->InsertMover(critical ? new KryHitMover(12.0f, 1.25f, Vek::Color(0xFFFF0000u))
                                         : new KryHitMover(4.0f, 4.0f, Vek::Color(0xFFFF0000u)),
                                false);
    // Tests the source itself and not its shooter, so a monster is stunned when it strikes
    // directly but not when its missile hits.
    if (IsCardReady(kSkeletonBeltCard))
        if (auto* monster = Vek::VekCast<KryMonsterObj>(source); monster && Chance01() < 0.2f) {
            monster->Stun(this, 1.0f);
            FlashCard(kSkeletonBeltCard);
        }
    if (critical && dungeon) {
        dungeon->AddFxToObj("effects\\critical_hit_fx.vek", this, true, true);
        const f32 vs = dungeon->m_VerticalScale > 0 ? dungeon->m_VerticalScale : 1.0f;
        // The direction points from the source to the hero, with the vertical part undone from the
        // level's scale. Without a source it is zero, and the marks below scatter round the hero
        // instead of trailing 20 to 120 units behind him.
        Vek::Point2D_f32 d = source ? Unit(m_X - source->m_X, (m_Y - source->m_Y) / vs) : Vek::Point2D_f32{0, 0};
        for (s32 m = 1; m <= 6; ++m)
            dungeon->AddDecalOnPos({m_X + 20.0f * f32(m) * d.m_X + Vek::RandFloat(-15.0f, 15.0f),
                                    m_Y + 20.0f * f32(m) * d.m_Y + Vek::RandFloat(-15.0f, 15.0f) / vs},
                                   0, 8.0f, f32(m) * 0.017f);
        dungeon->AddEarthshake(0.25f);
        dungeon->PlayDungSoundByName("sound_kry\\land.ogg", 0, m_X, m_Y, 1.0f, 1.0f);
        // The blow knocks the mouse pointer away, unless the pad plays, the
        // rabbit card is ready or the hero is stunned.
        if (!Vek::Root::Get()->GetInput().m_PadInput && !IsCardReady(kRabbitCard) && !IsStunned())
            if (auto knock = KryGetPlayerHooks().m_KnockCursor) knock(dungeon, this, d.m_X, d.m_Y);
        if (ch->m_Class == 0 && IsCardReady(kRabbitCard)) {
            const f32 r = CardAmount(kRabbitCard);
            // Adding 0.5 rounds the reduction to the nearest whole: an amount of 6 with a share of
            // 0.25 loses 2 and leaves 4. The subtraction is done in signed numbers and held at 0,
            // so it cannot wrap.
            hit.m_Amount = u16(std::max(0, s32(hit.m_Amount) - s32(f32(hit.m_Amount) * r + 0.5f)));
            FlashCard(kRabbitCard);
        }
    }
    const KryPlayerHooks& hooks = KryGetPlayerHooks();
    // The mana shield is asked after the reductions above, so it gets the final amount. When it
    // takes the hit, the hero's health, the helmet, the other answers and the statistics below are
    // left alone.
    if (hooks.m_HasManaShield && hooks.m_HasManaShield() && hooks.m_ManaShieldDamage &&
        Chance01() < CardCell(38, "var3")) {
        hooks.m_ManaShieldDamage(source, hit, dungeon);
        return 0;
    }
    if (hit.m_Amount > 0 && hooks.m_HurtFlash) hooks.m_HurtFlash(0.1f);
    if (hit.m_Amount > 0 && dungeon) dungeon->RumbleHit(critical ? 0.4f : 0.2f);
    AnswerWithElectricHelmet(dungeon);
    OnHitBySource(source);
    if (IsCardReady(kTiaraCard))
        if (auto* tiara = CardPart<KryIHitCounter>(kTiaraCard)) tiara->CountHit();
    const u16 damage = hit.m_Amount;
    // A hit equal to the remaining health counts as deadly. The strict comparison also keeps the
    // unsigned subtraction below from wrapping.
    if (damage < ch->m_HitPoints) {
        if (KryvaneGame* game = Game()) game->PlayCharacterSound(26);
        ch->m_HitPoints = u16(ch->m_HitPoints - damage);
        const bool manaLegend = hooks.m_BonusWord && hooks.m_BonusWord(69) != 0;
        if (!manaLegend && ch->GetOpenGameKind() == 2 && MonsterFamily(Shooter(source)) == 1 && hooks.m_ManaBurn)
            hooks.m_ManaBurn();
        // Called after health has been lowered, because the orbs depend on the hero still being
        // alive.
        DropBloodyArmorOrbs(dungeon, damage, critical);
    } else {
        ch->m_HitPoints = 0;
        const VekString killer = GetKillerText(source, hit);
        // With legend 125 the tiara sends out a last ring before Die runs. Its strength is 10
        // times the card state less 10, so 30 in state 4, held within a byte.
        if (IsCardReady(kTiaraCard) && CardParam(kTiaraCard, 125) >= 0 && dungeon) {
            Vek::RefPtr<KryShockwave2Obj> wave(new KryShockwave2Obj);
            // The hero's ring (which leaves him alone), size index 5, passed to raised shields.
            wave->Setup(dungeon, 0, 5, 0x10, u8(std::clamp(10 * s32(CardState(kTiaraCard)) - 10, 0, 255)), 2, 0, 0, 0,
                        -1.0f, m_X, m_Y);
            wave->m_Flags |= 0x2000;
            dungeon->AddObject(wave.Get(), false);
            FlashCard(kTiaraCard);
        }
        Die(dungeon, killer);
    }
    // Entry 0 sums the damage and entry 1 keeps the largest single hit. Both use the full amount,
    // even where it exceeded the health that was left.
    ch->m_Statistics[0] += damage;
    if (damage > ch->m_Statistics[1]) ch->m_Statistics[1] = damage;
    return ch->m_HitPoints == 0 ? 2 : 1;
}

void KryPlayerObj::AnswerWithElectricHelmet(KryDungeonBase* dungeon) {
    if (!IsCardReady(kElectricHelmetCard)) return;
    if (Chance01() >= CardChance(kElectricHelmetCard)) return;
    const s32 bolts = std::max(0, s32(CardAmount(kElectricHelmetCard)));
    // A card amount of 3 gives 1 to 3 bolts. An amount of 0 or less still gives one, and the test
    // keeps NextBelow from being called with 0.
    const s32 n = 1 + (bolts > 0 ? s32(Vek::GetRandomEngine().NextBelow(u32(bolts))) : 0);
    // With legend 127, one answer in ten becomes electric chains in place of the bolts, with the
    // same count.
    if (CardParam(kElectricHelmetCard, 127) >= 0 && Chance01() < 0.1f) {
        ReleaseElectricChains(n);
    } else if (KryDungeon* level = Level(dungeon)) {
        level->ThrowElectricBolts(this, true, n, {m_X, m_Y}, false);
    }
}

void KryPlayerObj::DropBloodyArmorOrbs(KryDungeonBase* dungeon, u16 damage, bool critical) {
    if (!dungeon || !IsCardReady(kBloodyArmorCard) || !Character() || Character()->m_HitPoints == 0) return;
    const f32 chance = CardChance(kBloodyArmorCard);
    static const f32 kCriticalRolls[3] = {1.5f, 2.0f, 3.0f};
    const s32 param = CardParam(kBloodyArmorCard, 66);
    // Each point of damage buys one roll for an orb. A critical hit of 3 with parameter 0 makes
    // 4.5, cut to 4 rolls in the loop; parameters above 2 use the last factor.
    const f32 rolls = f32(damage) * (critical && param >= 0 ? kCriticalRolls[std::min(param, 2)] : 1.0f);
    bool dropped = false;
    for (s32 i = 0; i < s32(rolls); ++i) {
        if (Chance01() >= chance) continue;
        Vek::RefPtr<KryDungObj> obj = Make(KryClassName::kDroppedOrb);
        if (KryIDroppedOrb* orb = KryAs<KryIDroppedOrb>(obj.Get())) {
            // Kind 1: a health orb, radius 10 and speed 45.
            orb->Launch(1, 0, {m_X, m_Y}, 10.0f, 45.0f);
            dungeon->AddObject(obj.Get(), false);
            dropped = true;
        }
    }
    if (dropped) FlashCard(kBloodyArmorCard);
}

// Sends each chain toward a different random monster within 600. When there are fewer monsters
// than chains, the rest fly in random directions: 3 chains and 2 monsters leave one stray.
void KryPlayerObj::ReleaseElectricChains(s32 count) {
    KryDungeonBase* dungeon = CurrentLevel();
    auto chain = KryGetPlayerHooks().m_ElectricChain;
    if (!dungeon || !chain) return;
    std::vector<Vek::WeakPtr<KryDungObj>> monsters;
    dungeon->CollectMonsterRefsInRadius(m_X, m_Y, 600.0f, 0, monsters);
    // Dead, vanished and untargetable monsters are dropped first, so the picks below are spent
    // only on real targets.
    std::erase_if(monsters, [](const Vek::WeakPtr<KryDungObj>& m) {
        KryDungObj* obj = m.Get();
        return !obj || obj->IsDead() || !IsTargetable(obj);
    });
    Vek::RandomEngine& rnd = Vek::GetRandomEngine();
    for (s32 i = 0; i < count; ++i) {
        Vek::Point2D_f32 dir;
        if (monsters.empty()) {
            const f32 a = Vek::RandFloat(0.0f, 6.2831853f);
            dir = {-std::sin(a), std::cos(a)};
        } else {
            const u32 pick = rnd.NextBelow(u32(monsters.size()));
            KryDungObj* target = monsters[pick].Get();
            // Taking the picked monster off the list keeps two chains from choosing the same one.
            monsters.erase(monsters.begin() + pick);
            dir = {target->m_X - m_X, target->m_Y - m_Y};
            dir = Unit(dir.m_X, dir.m_Y);
        }
        // The chain starts 70 units from the hero's centre, along its own direction.
        chain(dungeon, this, m_X + 70.0f * dir.m_X, m_Y + 70.0f * dir.m_Y, dir.m_X, dir.m_Y);
    }
}

void KryPlayerObj::BreakCast(KryMonsterObj* monster) {
    // Only a monster in the casting state is interrupted, and casts marked as not dispellable by
    // IsCastingNonDisp go on.
    if (!monster || monster->GetState() != DMS_CASTING || monster->IsCastingNonDisp()) return;
    auto* cast = Vek::VekCast<KryMonsterCastingObj>(monster->m_CastingObj.Get());
    if (!cast) return;
    // Bounded by both the count and the array's capacity, so a larger count cannot run past the
    // last bubble.
    for (u32 i = 0; i < cast->m_Count && i < KryMonsterCastingObj::kMaxBubbles; ++i) cast->FinishBubble(1, i);
}

// Returns true only when the poison takes hold. The active antidote card refuses it and gives the
// electric answer a chance against the source.
bool KryPlayerObj::Poison(KryDungObj* source, u8 amount, KryDungeonBase* dungeon, bool) {
    if (IsDead()) return false;
    if (IsCardActive(kAntidoteCard)) {
        TryElectricRetaliation(dungeon, source);
        return false;
    }
    KryCharacter* ch = Character();
    if (!ch) return false;
    // New poison adds to what is left: an amount of 3 with 2 still running gives 5.99. It
    // lengthens the poison and does not restart it.
    ch->SetPoisonTime(f32(amount) + ch->m_PoisonTimer + 0.99f);
    ApplyHierState("poison_on", 1.0f);
    if (dungeon) dungeon->AddFxToObj("effects\\poison_init.vek", this, true, true);
    PlaySound("sound_kry\\poison.ogg");
    return true;
}

// This is both the length of a slow and the border between slowed and frozen, so a change to it
// moves the meaning of a running m_SlowTime.
f32 KryPlayerObj::GetSlowDuration() {
    return DifficultyMultiplier("mult_player_slow_time_%d") * Values().m_IceSlowTime;
}

bool KryPlayerObj::IsSlowed() { return m_SlowTime > 0 && m_SlowTime <= GetSlowDuration(); }

// With a slow duration of 4, a timer of 6 reads as frozen, and 4 or anything lower above zero
// reads as slowed. The two states can never hold at once.
bool KryPlayerObj::IsFrozen() { return m_SlowTime > GetSlowDuration(); }

void KryPlayerObj::SetSlowed(KryDungObj* source, bool on) {
    if (on) {
        if (m_SlowResistTime > 0 || IsDead() || IsFrozen()) return;
        if (IsCardActive(kAntidoteCard)) {
            TryElectricRetaliation(CurrentLevel(), source);
            return;
        }
        // The look is switched on only at the first slow. A repeated one just sets the timer back
        // to its full length and does not add to it.
        if (!IsSlowed()) SetStatusLook(true, true);
        m_SlowTime = GetSlowDuration();
        return;
    }
    if (m_SlowTime > 0) {
        SetStatusLook(true, false);
        m_SlowTime = 0;
        // Ending a slow starts the resist time, during which SetSlowed refuses a new one.
        m_SlowResistTime = Values().m_IceSlowResistTime;
    }
}

void KryPlayerObj::SetFrozen(KryDungObj* source, bool on) {
    if (on) {
        if (IsDead() || IsFrozen() || m_State == kStateLevelUp) return;
        if (m_FreezeResistTime > 0) {
            if (IsCardReady(kFreezeCard)) FlashCard(kFreezeCard);
            FloatText(CurrentLevel(), this, Text("dung_freeze_resisted"), 0xFFC8C8C8u, 120.0f, 1.5f);
            return;
        }
        if (IsCardActive(kAntidoteCard)) {
            TryElectricRetaliation(CurrentLevel(), source);
            return;
        }
        if (m_State == kStateActing) {
            // Only the attack step can be broken by a freeze. During other actions, such as a
            // charge, the freeze is ignored.
            if (m_Action != kActionAttack) return;
            if (Vek::HierMover* m = m_ActionMover.Get()) m->Kill(0.2f);
            // The mover, the object acted on and the queued object are all released, so the hero
            // does not carry on with the old action once he thaws.
            m_ActionMover.Reset();
            m_ActionObj.Reset();
            m_QueuedObj.Reset();
        }
        if (m_State == kStateWalking) SetDirection(-1);
        // The slow look must go before m_SlowTime is raised below, since IsSlowed reads that timer
        // and would then be false.
        if (IsSlowed()) SetStatusLook(true, false);
        SetStatusLook(false, true);
        // The factor of 1.5 puts the timer above the slow duration, which is what IsFrozen tests
        // for. A factor of 1 or less would read as slowed.
        m_SlowTime = 1.5f * GetSlowDuration();
        return;
    }
    if (IsFrozen()) {
        SetStatusLook(false, false);
        m_SlowTime = 0;
        StartFreezeImmunity();
    }
}

// The base time comes from the balance values; a ready freeze card adds 10 in state 3 and 15 in
// state 4. SetFrozen refuses new freezes while the time runs.
void KryPlayerObj::StartFreezeImmunity() {
    m_FreezeResistTime = Values().m_IceFreezeResistTime;
    if (IsCardReady(kFreezeCard)) {
        if (CardState(kFreezeCard) == 3) m_FreezeResistTime += 10.0f;
        if (CardState(kFreezeCard) == 4) m_FreezeResistTime += 15.0f;
    }
}

// A creature must already be slowed before a hit can freeze it, so one hit never does both. True
// means that the roll succeeded; the creature may still resist inside SetSlowed or SetFrozen.
bool KryPlayerObj::TrySlowOrFreezeByHit(KryDungObj* creature, KryDungObj* source) {
    if (!creature) return false;
    const char *slowRow = "melee_slow_chance", *freezeRow = "melee_freeze_chance";
    KryIMissile* missile = KryAs<KryIMissile>(source);
    const u8 kind = missile ? missile->GetMissileKind() : 0;
    // Missiles of kind 12 and 14 use the arcane rows, as lobs do. Other missiles use the arrow
    // rows, and direct blows keep the melee ones.
    if (missile && kind != 12 && kind != 14) {
        slowRow = "arrow_slow_chance";
        freezeRow = "arrow_freeze_chance";
    } else if (missile || KryAs<KryILob>(source)) {
        slowRow = "arcane_ice_bolt_slow";
        freezeRow = "arcane_ice_bolt_freeze";
    }
    if (creature->IsFrozen()) return false;
    const s32 r = Roll101();
    if (creature->IsSlowed()) {
        if (r < FreeplayChance(freezeRow)) {
            creature->SetFrozen(source, true);
            return true;
        }
        return false;
    }
    if (r < FreeplayChance(slowRow)) {
        creature->SetSlowed(source, true);
        return true;
    }
    return false;
}

bool KryPlayerObj::TryPoisonByHit(KryDungObj* creature, KryDungObj* source, KryDungeonBase* dungeon, u8 amount) {
    if (!creature) return false;
    const bool bolt = KryAs<KryIMissile>(source) && MissileKind(source) == 18;
    if (Roll101() < FreeplayChance(bolt ? "arcane_poison_bolt" : "melee_arrow_poison_chance"))
        return creature->Poison(source, amount, dungeon, false);
    return false;
}

bool KryPlayerObj::TryFireByHit(KryDungObj* creature, KryDungObj* source, KryDungeonBase* dungeon) {
    auto* level = Vek::VekCast<KryDungeon>(dungeon);
    if (!creature || !level) return false;
    const u8 kind = KryAs<KryIMissile>(source) ? MissileKind(source) : 0;
    const s32 chance = FreeplayChance(kind == 13 || kind == 17 ? "arcane_fire_bolt" : "melee_arrow_fire_chance");
    if (Roll101() > chance) return false;
    const Balance v = Values();
    const s32 span = std::max(0, v.m_FireTicksMax - v.m_FireTicksMin);
    // Both ends are included: a range of 2 to 4 has a span of 2 and gives 2, 3 or 4. The span is
    // held at 0 or more, so the remainder is never taken by zero.
    const s32 ticks = v.m_FireTicksMin + s32(Vek::GetRandomEngine().Next() % u32(span + 1));
    // The fire is laid on the ground at the creature's position and not tied to the creature, so
    // it stays there when the creature moves away.
    level->AddFireOnPos(ticks, true, false, creature->m_X, creature->m_Y, 1.0f);
    return true;
}

// Gives 0 for anything that is not a missile, so 0 alone does not prove that obj is one.
u8 KryPlayerObj::MissileKind(KryDungObj* obj) {
    KryIMissile* missile = KryAs<KryIMissile>(obj);
    return missile ? missile->GetMissileKind() : 0;
}

bool KryPlayerObj::Stun(KryDungObj* source, f32 time) {
    KryDungeonBase* dungeon = CurrentLevel();
    const f32 stars = DungeonGlobal("stun_player_stars");
    // These cases fail silently. Only a stun that was resisted further down shows the block text.
    if (m_State == kStateStunned || !dungeon || dungeon->m_CinematicMode || !IsReadyForInput()) return false;
    // Just out of a stun, the hero shakes off the next.
    bool avoided = m_StunResistTime > 0;
    if (!avoided && IsCardReady(kRabbitCard)) {
        // The chance is turned into whole percent: 0.25 succeeds on rolls 0 to 24 of 100.
        if (s32(Vek::GetRandomEngine().Next() % 100) < s32(CardChance(kRabbitCard) * 100.0f)) {
            FlashCard(kRabbitCard);
            avoided = true;
            // Its legend answers the blocked stun with a ring round the hero.
            if (KryDungeon* level = Level(dungeon); level && CardParam(kRabbitCard, 126) >= 0)
                level->AddShockwave(0, 5, 4, 0, 2, 0, 0, 0, m_X, m_Y);
        }
    }
    // Tried only when nothing else has stopped the stun, so a stun blocked by the resist time or
    // the rabbit card brings no electric answer.
    if (!avoided && IsCardActive(kAntidoteCard)) {
        TryElectricRetaliation(dungeon, source);
        avoided = true;
    }
    if (avoided) {
        Vek::Log(Vek::kLogInfo, "Stun avoided");
        FloatText(dungeon, this, VekString("\\s1") + Text("dung_stun_block"), 0xFFD3D3D3u, 100.0f, 1.5f);
        return false;
    }
    if (m_State == kStateWalking) SetDirection(-1);
    // Walking and acting are ended before m_State is overwritten, because these tests need the old
    // state to know what to stop.
    if (m_State == kStateActing) StopAction();
    KryDungeon* level = Level(dungeon);
    if (m_State == kStateLevelUp && level) level->FadeLevelMusic(1.0f, 1.0f);
    m_State = kStateStunned;
    if (KryCharacter* ch = Character()) ++ch->m_Statistics[2];
    // The fraction is cut off: 5 stars per unit and a time of 1.5 give 7. The same count goes to
    // the star layer below, and its negative to the stun object.
    const s32 n = s32(stars * time);
    // A stun an act cut short still lies in the level, its time unlimited:
    // the stars' layer would end that one and leave this one for good.
    if (KryDungObj* old = m_Stun.Get()) dungeon->RemoveObject(old, 0);
    Vek::RefPtr<KryStunObj> stun(new KryStunObj);
    stun->Setup(this, f32(-n), 0.8f, 0.0f, -120.0f);
    // Keeping the reference lets the next stun find this object and remove it if it is still in
    // the level.
    m_Stun.Reset(stun.Get());
    dungeon->AddObject(stun.Get(), false);
    FloatText(dungeon, this, Text("dung_stun"), 0xFFFFE1C8u, 150.0f, 1.5f);
    KryStunLayer::Show(u32(std::max(n, 0)));
    dungeon->PlayDungSoundByName("sound_kry\\pl_stun.ogg", 0, m_X, m_Y, 1.0f, 1.0f);
    return true;
}

void KryPlayerObj::EndInvisibility() {
    // The mover fades the hero back in by itself, so the reference can be dropped right after. If
    // the slot holds no such mover, only the sound is played.
    if (auto* mover = Vek::VekCast<KryTransparentMover>(m_Invisibility.Get())) mover->FadeBack();
    m_Invisibility.Reset();
    PlaySound("sound_kry\\crd_invis_off.ogg");
}
