// Hits on a monster: when a hit is ignored or refused, how hearts and
// quarters are taken, waking by the first hit, boss stages instead of
// death, death, and what a hit feeds. With the small rules the hit counts
// by: the elemental adjustment, the Claymore bonus, hit units and poison ticks.

#include "engine/core/root/random.h"
#include "game/app/character/kry_character.h"
#include "game/creatures/monsters/kry_monster_ai.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/monsters/monster_hooks.h"
#include "game/creatures/monsters/monster_level.h"
#include "game/creatures/monsters/monster_values.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/objects/kry_level_objects.h"
#include "launcher/core/lum_achiev_manager.h"
#include "launcher/core/lum_front_end.h"

#include <algorithm>
#include <cmath>

namespace {

// Carries a hit from the first checks to its result. Damage is the entry: it asks
// IsAcceptingDamage, adjusts the caller's record in place, wakes a packed monster or lets
// ApplyHeartDamage work on local copies of hearts and quarters, and then settles on death, a new
// boss stage or survival. It returns -1 for an ignored hit, 0 for a refused one, 1 when the
// monster lives and 2 when it dies. Fire and ice monsters lose hearts by quarters, and GetHitUnits
// and TickPoison count by the same rule.
bool IsExactly(KryDungObj* obj, const char* className) {
    return obj && obj->GetClass() && obj->GetClass()->GetName() == className;
}

}  // namespace

bool KryMonsterObj::IsAcceptingDamage(bool poisonTick) {
    if (m_BossData && m_BossData->m_StageIndex >= 0 &&
        (m_BossData->m_StageKind == kBossStageTimed || m_BossData->m_StageKind == kBossStageLinked))
        return false;
    if (m_AngerController.Get()) return false;
    // This relies on the order of the state enum: states up to DMS_INCAPACITATED accept hits, and
    // of the later ones just the jump and the appearance do. A new state's position in the enum
    // therefore decides whether it can be hurt.
    if (!(m_State <= DMS_INCAPACITATED || m_State == DMS_JUMP || m_State == DMS_APPEAR)) return false;
    // Poison ticks pass through a shield, but the other refusals apply to them as well.
    if (HasActiveShield() && !poisonTick) return false;
    if (m_InvulnerableTimer > 0 || (m_Status & kMnstIgnoresDamage) || m_Link.m_Count != 0 || m_Link.m_CtrlByte != 0)
        return false;
    return true;
}

// Works on the caller's copies, and hearts may end below zero. Other monsters lose one heart per
// point. For fire and ice monsters the fourth quarter takes a heart: 2 hearts and 0 quarters hit
// for 5 leave 1 heart and 1 quarter.
void KryMonsterObj::ApplyHeartDamage(const KryDamageRecord& record, s32& hearts, s32& quarters) {
    const bool fire = IsFireMonster(), ice = IsIceMonster();
    if (!fire && !ice) {
        hearts -= record.m_Amount;
        return;
    }
    const bool opposite = (fire && (record.m_Flags & 0x02)) || (ice && (record.m_Flags & 0x01));
    for (u32 i = 0; i < record.m_Amount; ++i) {
        // The opposite element needs two points per heart: the first fills the quarters to 4, the
        // next takes the heart. An amount of 3 on 2 hearts leaves 1 heart with quarters at 4.
        if (opposite) {
            if (quarters < 4) {
                quarters = 4;
            } else {
                --hearts;
                quarters = 0;
            }
        } else if (++quarters > 3) {
            --hearts;
            quarters = 0;
        }
    }
}

// A monster hit by its own element alone takes at most 1 point, and the element bit is cleared, so
// later tests of the record no longer see it. A record with both bits set is left as it is.
void KryMonsterObj::AdjustElementalDamage(KryDamageRecord& r) {
    if ((r.m_Flags & 0x03) == 0x01 && IsFireMonster()) {
        r.m_Amount = std::min<u16>(r.m_Amount, 1);
        r.m_Flags &= u8(~0x01);
    }
    if ((r.m_Flags & 0x03) == 0x02 && IsIceMonster()) {
        r.m_Amount = std::min<u16>(r.m_Amount, 1);
        r.m_Flags &= u8(~0x02);
    }
}

u8 KryMonsterObj::GetClaymoreBonus() {
    const KryMonsterCard card = KryMonsterCardOf(78);
    if (!card.m_Ready || !card.m_OfClass) return 0;
    auto value = KryGetMonsterHooks().m_GetCardValue;
    // Clamped before the cast so that a large value becomes 255 and a negative one 0; without the
    // hook there is no bonus.
    return value ? u8(std::clamp(value(78, 4), 0.0f, 255.0f)) : 0;
}

// Gives the points of ordinary damage left to take. A fire monster with 3 hearts and 1 quarter has
// 4 * 3 - 1 = 11. The subtraction is signed and floored at 0, so it cannot wrap in u16.
u16 KryMonsterObj::GetHitUnits() const {
    if (IsFireMonster() || IsIceMonster()) return u16(std::max(0, 4 * s32(m_Hearts) - s32(m_QuarterDamage)));
    return u16(std::max(0, s32(m_Hearts) - s32(m_QuarterDamage)));
}

// Returns the damage points due for this step, counted as the whole units the timer has crossed.
// Going from 2.1 to 1.9 takes the unit count from 3 to 2 and yields 1 point.
s32 KryMonsterObj::TickPoison(f32 dt) {
    const f32 p = m_PoisonTimer;
    const s32 whole = s32(p + 1.0f);
    // The mark is set when the poison still to come is enough for all the remaining hit units,
    // except on a bone-skinned monster.
    m_PoisonMark = (whole < s32(GetHitUnits()) || IsBoneSkin()) ? 0 : 1;
    f32 rate = 1.0f + KryMonsterValues::GameSwitches().m_PoisonRateBonus;
    const KryMonsterCard fourteen = KryMonsterCardOf(14);
    // Each level above the first adds 0.33 to the rate, so level 4 without other bonuses runs the
    // poison at 1.99 times the speed.
    if (fourteen.m_Usable && KryMonsterLevel::Player(KryDungeonBase::GetCurrent()))
        rate += f32(s32(fourteen.m_Level) - 1) * 0.33f;
    const f32 tick = KryMonsterValues::Global("poison_tick_time");
    if (tick > 0) m_PoisonTimer -= dt / tick * rate;
    // The floor at 0 stops a timer that has run far below zero from paying out more units than
    // were left.
    s32 points = whole - std::max(s32(m_PoisonTimer + 1.0f), 0);
    const KryMonsterCard thirty = KryMonsterCardOf(30);
    // Doubling has a 33% chance at level 2 and 66% at level 3, and is certain from level 4. The
    // random number is drawn only when points are due.
    if (thirty.m_Usable && points > 0) {
        const f32 u = Vek::GetRandomEngine().NextFloat01();
        if ((thirty.m_Level == 2 && u < 0.33f) || (thirty.m_Level == 3 && u < 0.66f) || thirty.m_Level >= 4)
            points *= 2;
    }
    return points;
}

s32 KryMonsterObj::Damage(KryDungObj* source, KryDamageRecord& record, KryDungeonBase* dungeon, f32 dirX, f32 dirY) {
    if (m_Status & kMnstIgnoresDamage) return -1;
    // A missile's hit marks the monster.
    if (KryAs<KryIMissile>(source)) m_Status |= kMnstMissileHit;
    // Keeps the monster alive until the method returns, as callbacks and state changes below may
    // drop other references to it.
    Vek::RefPtr<KryMonsterObj> hold(this);
    KryMonsterTypeData* td = m_TypeData.Get();
    KryMonsterHooks& hooks = KryGetMonsterHooks();
    // A true result means the type's script has shown the hit itself, and the standard hit
    // movement is then skipped. Without type data the result is false.
    auto callback = [&](u32 result) { return td ? td->CallOnDamage(this, result, record) : false; };

    // 2. Refused hits.
    const bool poisonTick = (record.m_Flags & 0x18) != 0;
    if (!IsAcceptingDamage(poisonTick)) {
        callback(BMDR_REJECTED);
        if (m_InvulnerableTimer > 0) m_InvulnerableFlash = 1.0f;
        if (HasActiveShield()) {
            const KryMonsterCard staff = KryMonsterCardOf(32);
            // An electric bolt with the card ready strikes the shield and uses up the effect;
            // anything else is merely blocked.
            if (IsExactly(source, "KryElectricBoltObj") && staff.m_OfClass && staff.m_Ready) {
                HitShield(0, false, false, -1);
                if (hooks.m_StopTriggeredEffect) hooks.m_StopTriggeredEffect(32);
            } else {
                ShieldBlock();
            }
        }
        if (m_State == DMS_STONESKIN) {
            // Refused hits still shorten the decision timer of a stone-skinned monster, by 0.3
            // each.
            m_DecisionTimer -= 0.3f;
            if (m_AIHead && m_AIHead->GetClass()->GetName() == "KryAIGargoyleSpawn") PopAIController();
        }
        if (m_Link.m_Count != 0 || m_State == DMS_CASTING) {
            ShowFloatingText("dung_immune", 0xFFC8C8C8u, false);
            if (hooks.m_LinkedCtrlHit) hooks.m_LinkedCtrlHit(this);
        }
        return 0;
    }
    // 3. Sources that cannot hurt this monster.
    if (IsFireMonster() && IsExactly(source, "KryFireObj")) return 0;
    if (td && td->m_TypeId == 102 && IsExactly(source, "KryShockwave2Obj")) {
        const Vek::Class* wave = LumFindClass("KryShockwave2Obj");
        auto* w = wave ? static_cast<KryShockwave2Obj*>(source->CastTo(wave)) : nullptr;
        if (w && w->m_Kind == 1) return 0;
    }
    AdjustElementalDamage(record);
    // Added after the elemental cap, so the bonus is not cut down to 1 with the rest.
    if (m_ClaymoreMark > 0) record.m_Amount = u16(record.m_Amount + GetClaymoreBonus());

    // 6. Slimy spores.
    if (HasTag(kTagSlimySpore)) {
        // An unpacked spore dies from one accepted hit, whatever the amount.
        if (IsUnpacked()) {
            TryPlaceAtSmoothedPos(dungeon);
            callback(BMDR_DEATH);
            m_Status |= kMnstKilledByHit;
            EnterState(DMS_DEAD, false, -1);
            if (dungeon) dungeon->PlayDungSoundByName("sound_kry\\zombie\\slimy_kill.ogg", 0, m_X, m_Y, 1.0f, 1.0f);
            return 2;
        }
        Unpack(false);
        m_Status |= kMnstKilledByHit;
        // With no hearts left, the heart code below normally ends in death even for an amount of
        // 0. The lost count is then 0, so no crushed hearts are recorded.
        m_Hearts = 0;
        KryMonsterLevel::AddAchievement(58, 1);
    }
    // One to three bolts answer an accepted hit, including one that merely wakes the monster.
    if (HasTag(kTagElectric)) EmitElectricBolts(dungeon, 1 + Vek::GetRandomEngine().NextBelow(3));
    if (hooks.m_CursedMonstersHit) hooks.m_CursedMonstersHit(this, record);

    // 9. The first hit wakes the monster.
    if (!IsUnpacked()) {
        // A packed boss loses no hearts here: a hit triggers it if it is not yet triggered, and
        // otherwise unpacks it.
        if (m_BossData) {
            if (IsTriggered())
                Unpack(false);
            else
                Trigger(20.0f, source, true);
            return 1;
        }
        // A packed monster without hearts dies of its first hit, except in mid-jump, where it is
        // unpacked and lives on.
        if (m_Hearts == 0) {
            if (m_State == DMS_JUMP) {
                callback(BMDR_NORMAL);
                TryBurningAxeRing(dungeon, source);
                TryLightningBolts(dungeon, source);
                Unpack(false);
                return 1;
            }
            TryPlaceAtSmoothedPos(dungeon);
            callback(BMDR_DEATH);
            Unpack(false);
            TryElementalBurst(dungeon);
            TryBurningAxeRing(dungeon, source);
            TryLightningBolts(dungeon, source);
            EnterState(DMS_DEAD, false, -1);
            return 2;
        }
        const bool shown = callback(BMDR_NORMAL);
        Unpack(false);
        // Waking uses up one point and the rest goes through Damage again as a separate hit: an
        // amount of 3 wakes the monster and sends 2 on. A copy is used so the caller's amount is
        // not reduced, and a death in the inner call ends this one too.
        if (record.m_Amount > 1) {
            KryDamageRecord rest = record;
            rest.m_Amount = u16(record.m_Amount - 1);
            const s32 r = Damage(source, rest, dungeon, dirX, dirY);
            if (r == 2) return 2;
        }
        if (!shown) InsertHitMover(4.0f, 4.0f);
        if (!IsTriggered()) Trigger(0, source, true);
        return 1;
    }

    // 10. Hearts taken.
    s32 hearts = m_Hearts, quarters = m_QuarterDamage;
    ApplyHeartDamage(record, hearts, quarters);
    if (m_Anger) AddAnger(1);
    // Overkill is not counted: 2 hearts hit for 5 leave -3, but only 2 are lost.
    const s32 lost = hearts < 0 ? s32(m_Hearts) : s32(m_Hearts) - hearts;
    if (lost > 0) {
        KryMonsterLevel::AddAchievement(13, lost);
        if (KryCharacter* character = KryMonsterValues::Character()) {
            // The first match wins, so a poison tick on a frozen monster counts as poisoned, not
            // frozen.
            u32 kind = KryCharacter::kHeartsRegular;
            if (record.m_Flags & 0x18)
                kind = KryCharacter::kHeartsPoisoned;
            else if (IsFrozen())
                kind = KryCharacter::kHeartsFrozen;
            else if (m_State == DMS_STONESKIN)
                kind = KryCharacter::kHeartsStone;
            else if (HasActiveShield())
                kind = KryCharacter::kHeartsArmoured;
            else if (IsFireMonster() || (record.m_Flags & 0x01))
                kind = KryCharacter::kHeartsBurning;
            character->NoteHeartsCrushed(kind, u32(lost), record.m_Amount);
        }
    }
    TryBurningAxeRing(dungeon, source);
    TryLightningBolts(dungeon, source);

    if (hearts <= 0) {
        if (m_BossData && m_State == DMS_JUMP) {
            // A boss cannot die or change stage in mid-jump. It keeps one heart, and a fire or ice
            // boss gets 3 quarters, so that one more point takes that heart.
            hearts = 1;
            if (IsFireMonster() || IsIceMonster()) quarters = 3;
        } else if (m_BossData) {
            // When a further stage begins, the method returns without storing the local hearts and
            // quarters, so the values the members hold at that point stand.
            if (m_BossData->AdvanceStage(this)) {
                if (!callback(BMDR_BOSS_PROGRESS)) InsertHitMover(4.0f, 4.0f);
                if (HasTag(kTagTriggerOthers)) CallMonsters(dungeon);
                TryCardOrbDrop(dungeon);
                return 1;
            }
            hearts = 0;
        }
        // An ordinary monster in mid-jump also survives here. Its hearts are stored as 0 below, so
        // a later hit accepted outside the jump can finish it.
        const bool jumpingOrdinary = !m_BossData && m_State == DMS_JUMP;
        if (!jumpingOrdinary && !(m_BossData && m_State == DMS_JUMP)) {
            // 15. Death.
            m_Hearts = 0;
            m_QuarterDamage = u8(std::clamp(quarters, 0, 4));
            TryPlaceAtSmoothedPos(dungeon);
            callback(BMDR_DEATH);
            if (m_BossData && m_BossData->IsStoryBoss() && hooks.m_StoryBossDied) hooks.m_StoryBossDied(this);
            // Read before the state change, which may end the freeze; the achievement below needs
            // to know how the monster was when it died.
            const bool frozen = IsFrozen();
            EnterState(DMS_DEAD, false, -1);
            TryIcicleOnHit(dungeon, source);
            TryElementalBurst(dungeon);
            const KryMonsterCard ring = KryMonsterCardOf(13);
            if (ring.m_Ready && ring.m_Level == 4 && KryMonsterLevel::TouchesAnyFire(this)) {
                const s32 lo = s32(KryMonsterValues::Global("fire_ticks_min"));
                // The maximum is raised to at least the minimum, or the unsigned range below would
                // wrap. With 3 and 5, NextBelow(3) gives 3 to 5 ticks, both ends included.
                const s32 hi = std::max(lo, s32(KryMonsterValues::Global("fire_ticks_max")));
                KryMonsterLevel::AddFireOnPos(
                    dungeon, m_X, m_Y, lo + s32(Vek::GetRandomEngine().NextBelow(u32(hi - lo + 1))), false, true);
                if (hooks.m_StopTriggeredEffect) hooks.m_StopTriggeredEffect(13);
            }
            if (m_BossData)
                if (KryCharacter* character = KryMonsterValues::Character())
                    ++character->m_Statistics[KryCharacter::kStatBossKills];
            // Tests the adjusted record: a fire monster killed by fire alone has had this bit
            // cleared and does not count.
            if (record.m_Flags & 0x01) KryMonsterLevel::AddAchievement(38, 1);
            if (frozen) KryMonsterLevel::AddAchievement(39, 1);
            if (record.m_Flags & 0x08) KryMonsterLevel::AddAchievement(40, 1);
            return 2;
        }
    }

    // 16. The monster lives.
    if (IsFrozen() && dungeon) {
        dungeon->PlayRandomSoundOfType(KDST_HIT_FROZEN, 0, m_X, m_Y, 1.0f, 1.0f);
        dungeon->AddFxToObj("effects\\ice_hit.vek", this, true, true);
    }
    if (!callback(BMDR_NORMAL)) InsertHitMover(4.0f, 4.0f);
    KryPlayerObj* player = KryMonsterLevel::Player(dungeon);
    // Only a hit with the player as its direct source can provoke this jump; a missile is a
    // different source object.
    if (m_State != DMS_DEAD && m_State != DMS_DEAD_PRE_EXP && record.m_Amount > 0 && player && source == player &&
        HasTag(kTagCowardJump) &&
        Vek::GetRandomEngine().NextFloat01() <= KryMonsterValues::Global("tag_coward_jump_chance") && IsThrowable())
        JumpAt(dungeon, player, 3);
    // Must run before m_Hearts is overwritten, or no loss would show. A jump started just above
    // rules the shield out.
    if (IsBoneSkin() && hearts < s32(m_Hearts) && m_State != DMS_JUMP) GiveDivineShield(1.0f);
    // A negative timer is left alone; otherwise each hit adds 1, up to 3.
    if (m_HeartbeatTimer >= 0) m_HeartbeatTimer = std::min(m_HeartbeatTimer + 1.0f, 3.0f);
    if (lost > 0) StartHitFlash(kHitFlashTime, 0.0f);
    // The clamp matters for a monster that survived in mid-jump: -2 hearts cast straight to u8
    // would become 254.
    m_Hearts = u8(std::clamp(hearts, 0, 255));
    m_QuarterDamage = u8(std::clamp(quarters, 0, 4));
    if (!IsTriggered()) Trigger(0, source, true);
    return 1;
}
