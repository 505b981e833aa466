// Waking (unpacking) and triggering a monster and putting it back to rest,
// anger, healing, flights through the air and landing, wall and object
// collisions, scaring and killing outright, and the queries on its element,
// radii, hit chance and hit sound.

#include "engine/animation/hier_instance.h"
#include "engine/core/root/log.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_game_hooks.h"
#include "game/creatures/ai/kry_ai_behaviours.h"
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

#include <algorithm>
#include <cmath>

namespace {

// User id put on the tint mover in AddAnger. The tint is taken off again through m_Tint, not by
// this id.
constexpr u8 kAngerTintId = 125;

// Nothing is remembered here: "once" rests on the m_IsTutorialSeen hook. If that hook is unset,
// the tutorial is shown at each call.
void ShowTutorialOnce(u32 id, f32 delay) {
    const KryGameHooks& game = KryGetGameHooks();
    if (game.m_ShowTutorial && !(game.m_IsTutorialSeen && game.m_IsTutorialSeen(id))) game.m_ShowTutorial(id, delay);
}

// A monster woken by another's call calls no further.
bool MayCall(KryDungObj* source) { return !Vek::VekCast<KrySoundwaveObj>(source); }

// Families 3 and 7 keep the radii of their type data; the others are scaled by the trigger range
// multiplier. The type data is read unchecked, so callers must test it for null first.
f32 FamilyFactor(const KryMonsterTypeData* t) {
    return t->m_Family == 3 || t->m_Family == 7 ? 1.0f
                                                : KryMonsterValues::Multiplier(KryMonsterValues::kMultTriggerRange);
}

}  // namespace

// ---- element and queries ----------------------------------------------------------

bool KryMonsterObj::IsFireMonster() const {
    // With the universal status switch on, an ordinary monster loses this trait whatever its tags,
    // and a boss keeps it. Heal depends on the answer, since fire and ice monsters are healed in
    // quarter hearts.
    return HasTag(kTagFire) && (!KryMonsterValues::GameSwitches().m_UniversalStatus || m_BossData);
}

bool KryMonsterObj::IsIceMonster() const {
    return HasTag(kTagIce) && (!KryMonsterValues::GameSwitches().m_UniversalStatus || m_BossData);
}

bool KryMonsterObj::IsPoisonMonster() const {
    // The status bit stands in for the tag but is bound by the same switch: with it on, an
    // ordinary monster carrying kMnstPoisonImmune still gets false.
    return (HasTag(kTagPoison) || (m_Status & kMnstPoisonImmune)) &&
           (!KryMonsterValues::GameSwitches().m_UniversalStatus || m_BossData);
}

bool KryMonsterObj::IsStoneImmune() const {
    return HasTag(kTagStone) && (!KryMonsterValues::GameSwitches().m_UniversalStatus || m_BossData);
}

// Unlike the element queries above, this one does not depend on the universal status switch.
bool KryMonsterObj::IsBoneSkin() const { return HasTag(kTagBoneskin) || (m_Status & kMnstBoneSkin); }

f32 KryMonsterObj::GetTriggerRadius() const {
    return m_TypeData ? f32(m_TypeData->m_TrigRad) * FamilyFactor(m_TypeData.Get()) : 0.0f;
}

// Uses the same factor as the trigger radius, so the two keep their proportion when the range
// multiplier changes.
f32 KryMonsterObj::GetDetriggerRadius() const {
    return m_TypeData ? f32(m_TypeData->m_DetrigRad) * FamilyFactor(m_TypeData.Get()) : 0.0f;
}

f32 KryMonsterObj::GetStatusDuration() const {
    return KryMonsterValues::Multiplier(KryMonsterValues::kMultSlowTime) * KryMonsterValues::Global("monst_slow_time");
}

f32 KryMonsterObj::GetHitChance() const {
    if (!m_TypeData) return 0.0f;
    const KryMonsterValues::Switches& sw = KryMonsterValues::GameSwitches();
    // The bonus table is indexed by family, so families from 10 up are kept out of it and get no
    // bonus.
    f32 a = m_TypeData->m_Family < 10 ? sw.m_FamilyHitBonus[m_TypeData->m_Family] : 0.0f;
    const KryMonsterCard ring = KryMonsterCardOf(13);
    KryMonsterHooks& hooks = KryGetMonsterHooks();
    // Card 13 adds its value to the family bonus when it is ready, at level 4, and the monster
    // touches a fire. The cast is needed because this query is const and TouchesAnyFire takes a
    // mutable monster.
    if (ring.m_Ready && ring.m_Level == 4 && KryMonsterLevel::TouchesAnyFire(const_cast<KryMonsterObj*>(this)))
        a += hooks.m_GetCardValue ? hooks.m_GetCardValue(13, 2) : 0.0f;
    // The hero's chance to be hit by difficulty; on casual and normal each
    // card he holds in the lower bar lowers it.
    f32 h = f32(m_TypeData->m_HitChance) * KryMonsterValues::Multiplier(KryMonsterValues::kMultGetHitChance) *
            (1.0f - a / 100.0f);
    // Taken off as 3 whole points per card, after the percentage cut. A type chance of 50 with
    // multiplier 1 and a bonus of 20 gives 40, and four slotted cards bring that to 28.
    if (const KryCharacter* c = KryMonsterValues::Character(); c && KryMonsterValues::Difficulty() <= 1)
        h -= 3.0f * f32(c->CountSlottedCards());
    // A bonus above 100 or many slotted cards would push the value below zero, and a high
    // multiplier could lift it over 100.
    return std::clamp(h, 0.0f, 100.0f);
}

void KryMonsterObj::PlayHitSound(KryDungeonBase* dungeon) {
    if (!KryMonsterLevel::HasSounds(dungeon) || !m_TypeData) return;
    s32 category = -1;
    // A story boss sounds like armor whatever its family. For the rest, a family outside 1 to 7
    // logs a warning and plays nothing.
    if (m_BossData && m_BossData->IsStoryBoss()) {
        category = KDST_HIT_ARMOR;
    } else {
        switch (m_TypeData->m_Family) {
            case 1:
            case 5: category = KDST_HIT_CRUST; break;
            case 2:
            case 6: category = KDST_HIT_WET; break;
            case 3:
            case 4: category = KDST_HIT_PAW; break;
            case 7: category = KDST_HIT_HARD; break;
            default: Vek::Log(Vek::kLogWarning, "KryMonsterObj::PlayHitSound Monster family not recognized."); return;
        }
    }
    dungeon->PlayRandomSoundOfType(category, 0, m_X, m_Y, 1.0f, 1.0f);
}

void KryMonsterObj::ShowFloatingText(const char* key, u32 color, bool keepAsImmuneText) {
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    if (!dungeon) return;
    // One immune text at a time: while m_ImmuneText still holds one, further requests are dropped,
    // so repeated scares do not pile up texts. Texts shown without the flag are not limited.
    if (keepAsImmuneText && m_ImmuneText.Get()) return;
    Vek::Root* root = Vek::Root::Get();
    const VekString text = root ? root->GetString(VekString(key)) : VekString(key);
    Vek::RefPtr<KryTextObj> t(new KryTextObj(text, Vek::Color(color), 120.0f, 1.5f, 8, 1.5f));
    t->SetPos(m_X, m_Y);
    // The text is remembered after the dungeon has accepted it, so a refused one does not block
    // later immune texts.
    if (!dungeon->AddObject(t.Get(), false)) return;
    if (keepAsImmuneText) m_ImmuneText = t.Get();
}

// ---- waking -------------------------------------------------------------------------

void KryMonsterObj::Unpack(bool withEffect) {
    // Makes unpacking a single event: a second call adds no other shield and does not reset the
    // quarter damage.
    if (IsUnpacked()) return;
    KryMonsterTypeData* td = m_TypeData.Get();
    // The heart test matters to Kill, which zeroes the hearts before it unpacks and so gets no
    // fresh shield in its way. Bone skin rules out this shield even when kMnstAlwaysMagicShield is
    // set.
    if (m_Hearts > 0 && td && (td->m_Shield != 0 || (m_Status & kMnstAlwaysMagicShield)) && !IsBoneSkin())
        AddShield(td->m_Shield, withEffect);
    if (td) {
        if (td->m_Family == 2 && !m_BossData) ShowTutorialOnce(123, 0);
        if (td->m_Family == 6) ShowTutorialOnce(118, 0);
        if (td->m_Family == 7) ShowTutorialOnce(121, 0);
        if (td->m_Family == 3) ShowTutorialOnce(122, 0);
        if (td->HasTag(kTagAngry)) ShowTutorialOnce(133, 0);
        const u8 element = td->GetAttackElement();
        if (element == 1 || element == 2) ShowTutorialOnce(119, 0);
    }
    if (IsBoneSkin()) ShowTutorialOnce(120, 0);
    m_Status |= kMnstUnpacked;
    m_QuarterDamage = 0;
    m_HeartbeatTimer = -1.0f;
    // A type with an attack element gets its aura bit here, so a monster still packed has not
    // received it from this method.
    if (td && td->GetAttackElement() != 0) m_Status |= kMnstAura;
}

// Wakes the monster unless one of the early tests refuses, in which case the call returns
// silently. Callers that need to know must ask IsTriggered afterwards. The source decides whether
// the call is passed on to other monsters and where a walk leads.
void KryMonsterObj::Trigger(f32 delay, KryDungObj* source, bool walk) {
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    KryMonsterHooks& hooks = KryGetMonsterHooks();
    if (IsTriggered()) return;
    if (HasTag(kTagPlant) && m_DormancyTimer > 0) return;
    if (KryMonsterLevel::IsCinematic(dungeon)) return;
    if (hooks.m_CardDisablingSequenceRunning && hooks.m_CardDisablingSequenceRunning()) return;
    if (m_BossData) {
        KryPlayerObj* player = KryMonsterLevel::Player(dungeon);
        // A boss does not wake before the dungeon is ready or while the hero is missing or dead.
        // The triggered bit is cleared, so a later call can try again.
        if (!KryMonsterLevel::IsReady(dungeon) || !player || player->IsDead()) {
            m_Status &= ~u32(kMnstTriggered);
            return;
        }
        if (hooks.m_AddBossToBar) hooks.m_AddBossToBar(this);
        // Untrigger leaves the skill bit set, so a boss that has used its trigger skill and wakes
        // again gets no second camera move and is not counted twice.
        if (!(m_Status & kMnstTriggerSkillUsed)) {
            KryMonsterLevel::StartBossFightCamera(dungeon, this);
            if (KryCharacter* character = KryMonsterValues::Character())
                ++character->m_Statistics[KryCharacter::kStatBossesMet];
        }
    }
    // Bit and delay are stored before CallOnTrigger, so the type's callback finds them already in
    // place.
    m_Status |= kMnstTriggered;
    m_TriggerTimer = delay;
    if (m_TypeData) m_TypeData->CallOnTrigger(this, source, true);
    const bool triggerOthers = HasTag(kTagTriggerOthers) && !m_BossData;
    // A trigger skill of 255 means there is none. The skill starts from idle or walking, so a
    // monster busy with something else goes on to the steps below, and its skill stays unused for
    // a later trigger.
    if (m_TypeData && m_TypeData->m_TriggerSkill != 255 && (m_State == DMS_IDLE || m_State == DMS_MOVE_TO_DEST) &&
        !(m_Status & kMnstTriggerSkillUsed)) {
        // A story boss plays its intro in place of casting the skill, yet the skill counts as used
        // in both cases.
        if (m_BossData && m_BossData->IsStoryBoss())
            EnterState(DMS_QUEST_INTRO, false, -1);
        else
            EnterState(DMS_CASTING, false, s8(m_TypeData->m_TriggerSkill));
        if (triggerOthers && MayCall(source)) CallMonsters(dungeon);
        m_Status |= kMnstTriggerSkillUsed;
        // The monster is now casting or in its intro, so the walk below must not replace that
        // state.
        return;
    }
    // A boss whose stage index is negative is unpacked at once, without the effect.
    if (m_BossData && m_BossData->m_StageIndex < 0 && !IsUnpacked()) Unpack(false);
    // The skill bit doubles as the mark for having called. It is set even when MayCall refuses, so
    // a monster woken by a call does not call others on a later trigger either.
    if (triggerOthers && !(m_Status & kMnstTriggerSkillUsed)) {
        if (MayCall(source)) CallMonsters(dungeon);
        m_Status |= kMnstTriggerSkillUsed;
    }
    if (walk && source && m_State == DMS_IDLE && !HasTag(kTagSlimySpore)) {
        // The goal is shifted by up to 100 on each axis, so monsters woken by one source do not
        // all head for the same point.
        SetDestination(source->m_X + Vek::RandFloat(-100.0f, 100.0f), source->m_Y + Vek::RandFloat(-100.0f, 100.0f));
        EnterState(DMS_MOVE_TO_DEST, false, -1);
        ResetDecisionTimer();
    }
}

// Ghosts stay awake once triggered. The skill bit is left alone, so waking again does not repeat
// the trigger skill or the call to others.
void KryMonsterObj::Untrigger() {
    if (!IsTriggered() || HasTag(kTagGhost)) return;
    m_Status &= ~u32(kMnstTriggered);
    KryMonsterHooks& hooks = KryGetMonsterHooks();
    // A gargoyle turns back to stone unless the linked control holds it. The timer is written
    // after EnterState, so the 3.5 stands whatever the state change did to it.
    if (HasTag(kTagGargoyle) && !(hooks.m_LinkedCtrlHolds && hooks.m_LinkedCtrlHolds(this))) {
        EnterState(DMS_STONESKIN, false, -1);
        m_DecisionTimer = 3.5f;
    }
    if (m_TypeData) m_TypeData->CallOnTrigger(this, nullptr, false);
}

// ---- anger --------------------------------------------------------------------------

void KryMonsterObj::AddAnger(s32 n) {
    // Frozen and stunned monsters neither gain nor lose anger through this method, since the test
    // comes before the sign of n is looked at.
    if (!m_Anger || m_Anger->m_Count >= m_Anger->m_Max || IsFrozen() || IsStunned()) return;
    KryMonsterAnger& a = *m_Anger;
    // A negative n lowers the count without restarting the time since the last hit, while the
    // decay timer restarts for either sign.
    if (n > 0) a.m_SinceLastHit = 0;
    a.m_Count += n;
    a.m_Timer = a.m_DecayTime;
    auto fadeTint = [&](f32 time) {
        if (a.m_Tint) a.m_Tint->Kill(time);
        a.m_Tint = nullptr;
    };
    // Back at zero the count is pinned there, so a large decrease leaves no debt that later hits
    // would have to make up.
    if (a.m_Count <= 0) {
        a.m_Count = 0;
        a.m_Timer = 0;
        fadeTint(0.125f);
        return;
    }
    if (a.m_Count < a.m_Max) {
        fadeTint(0.1f);
        // Divides by m_Max - 1 because that is the highest count that still shows a tint; at m_Max
        // the monster turns angry instead. With m_Max 5 and a count of 2, d is 0.5, green and blue
        // are multiplied by 223, and 64 red is added. At 4 it is 191 and 128.
        const f32 d = std::clamp(f32(a.m_Count) / f32(std::max(a.m_Max - 1, 1)), 0.0f, 1.0f);
        const u32 gb = u32(255.0f - 64.0f * d);
        const Vek::Color multiply(0xFFFF0000u | gb << 8 | gb);
        const Vek::Color add(0xFF000000u | u32(128.0f * d) << 16);
        if (m_HierInst) {
            auto* tint = new KryColorizeMover(-1.0f, multiply, add, 0.1f, 0.0f);
            tint->SetUserID(kAngerTintId);
            m_HierInst->InsertMover(tint, true);
            // Kept so that the next change can fade this tint out before the new one goes in;
            // otherwise tints would pile up on the monster.
            a.m_Tint = tint;
        }
        return;
    }
    // Reached when the count hits m_Max. The count then starts again from zero, which also lets
    // AddAnger past its first test next time.
    BecomeAngry(KryDungeonBase::GetCurrent());
    a.m_Count = 0;
    a.m_Timer = 0;
    fadeTint(0.25f);
}

// Same scale as the tint in AddAnger: a count of 2 with m_Max 5 gives 0.5. The lower bound of 1
// avoids a division by zero when m_Max is 1.
f32 KryMonsterObj::GetAngerRatio() const {
    if (!m_Anger) return 0.0f;
    return f32(m_Anger->m_Count) / f32(std::max(1, m_Anger->m_Max - 1));
}

// ---- healing ------------------------------------------------------------------------

namespace {

// Card 9 forbids healing while it recharges with its effect 47.
bool HealingBlocked() {
    const KryMonsterCard nine = KryMonsterCardOf(9);
    u8 level = 0;
    auto param = KryGetMonsterHooks().m_FindVariantParam;
    return nine.m_Ready && nine.m_Recharging && param && param(9, 47, level);
}

}  // namespace

// False means healing is blocked; a monster already at full health returns true unchanged. Fire
// and ice monsters regain a quarter at a time: from 2 full hearts of 4, Heal(1) gives 3 hearts
// with 3 quarters missing, that is 9 quarters, and three more calls fill that heart.
bool KryMonsterObj::Heal(u16 amount) {
    if (HealingBlocked()) return false;
    const bool quarters = IsFireMonster() || IsIceMonster();
    // Health in the unit the monster heals by: 2 hearts with 3 quarters missing are 5 quarters,
    // while other monsters count whole hearts.
    const s32 hp = quarters ? 4 * s32(m_Hearts) - s32(m_QuarterDamage) : s32(m_Hearts);
    const s32 max = quarters ? 4 * s32(m_MaxHearts) : s32(m_MaxHearts);
    if (m_Hearts < m_MaxHearts || m_QuarterDamage > 0) {
        if (m_QuarterDamage > 0) {
            --m_QuarterDamage;
        } else if (hp < max) {
            m_Hearts = u8(std::min<s32>(m_MaxHearts, s32(m_Hearts) + amount));
            if (quarters) m_QuarterDamage = 3;
        }
    }
    return true;
}

// No hearts are added here. The control object put into the dungeon gets the monster as its
// target, and nothing starts while healing is blocked or the monster is unhurt.
void KryMonsterObj::StartHealEffect() {
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    if (HealingBlocked() || !IsHurt() || !dungeon) return;
    Vek::RefPtr<KryHealCtrlObj> heal(new KryHealCtrlObj(1));
    heal->SetTarget(this);
    dungeon->AddObject(heal.Get(), false);
}

// ---- killing and scaring --------------------------------------------------------------

bool KryMonsterObj::Kill() {
    // Must come before Unpack, which gives a shield to monsters that still have hearts.
    m_Hearts = 0;
    if (!IsUnpacked()) Unpack(false);
    // A boss at stage index -1 dies even when it accepts no damage. For others a refusal returns
    // false, and the dead state is not entered.
    const bool dies = IsAcceptingDamage(false) || (m_BossData && m_BossData->m_StageIndex == -1);
    if (!dies) return false;
    TryPlaceAtSmoothedPos(KryDungeonBase::GetCurrent());
    EnterState(DMS_DEAD, false, -1);
    return true;
}

// Sends the monster fleeing by putting a KryAIEscape on its controllers. A refusal because of the
// cooldown, the current action or the state is silent; one because of what the monster is shows
// the immune text.
bool KryMonsterObj::Scare(f32 duration, bool react, bool spread, f32 strength, bool attack, bool dropsLoot) {
    if (m_ScareCooldown > 0) return false;
    if (TopControllerIs<KryAIEscape>() || TopControllerIs<KryAIStationaryAttack>() || TopControllerIs<KryAITeleport>() ||
        TopControllerIs<KryAICharge>() || TopControllerIs<KryAISpiderSpit>() || TopControllerIs<KryAITeleportBolt>())
        return false;
    // Relies on the order of the states: DMS_INCAPACITATED and every state after it refuse the
    // scare. A new state has to be placed with that in mind.
    if (m_State >= DMS_INCAPACITATED || (m_Status & kMnstIgnoresDamage)) return false;
    if (GetMoveStyle() == kMovePathWalker || HasTag(kTagPlant) || HasTag(kTagSlimySpore) ||
        (m_TypeData && m_TypeData->m_TypeId == 506)) {
        ShowFloatingText("dung_immune", 0xFFC8C8C8u, true);
        return false;
    }
    // The flight needs the walking state: OnWallCollision looks for an escape at the head of the
    // controllers in DMS_MOVE_TO_DEST and ignores walls in other states.
    EnterState(DMS_MOVE_TO_DEST, false, -1);
    auto* escape = new KryAIEscape(nullptr, duration);
    escape->m_React = react;
    escape->m_Spread = spread;
    escape->m_Strength = strength;
    escape->m_Attack = attack;
    if (dropsLoot) {
        escape->m_DropsLoot = true;
        escape->m_LootTimer = Vek::RandFloat(0.1f, 0.5f);
    }
    PushAIController(escape);
    // Repeated scares are refused until this has run down, so they cannot stack escapes.
    m_ScareCooldown = 1.0f;
    if (m_HierInst) m_HierInst->InsertMover(new KryJumpMover(50.0f, 0.5f, true), true);
    if (m_TypeData) {
        m_TypeData->CallOnScare(this);
        m_TypeData->CallOnEvent(this, BME_COWARD);
    }
    return true;
}

// ---- flights ------------------------------------------------------------------------

bool KryMonsterObj::InitThrowSequnce(KryDungObj* throwControl) {
    if (!IsThrowable()) {
        Vek::Log(Vek::kLogWarning, "KryMonsterObj::InitThrowSequnce -> not possible");
        return false;
    }
    // Control and thrown bit are set before the jump state is entered, so the state change already
    // finds them. EndThrowSequence undoes both and requires this control and DMS_JUMP.
    m_ThrowControl = throwControl;
    m_Status |= kMnstThrown;
    EnterState(DMS_JUMP, false, -1);
    return true;
}

void KryMonsterObj::EndThrowSequence() {
    auto* control = Vek::VekCast<KryThrowControlBaseObj>(m_ThrowControl.Get());
    if (!control || m_State != DMS_JUMP) {
        Vek::Log(Vek::kLogWarning, "KryMonsterObj::EndThrowSequence() -> not possible");
        return;
    }
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    // Read now because the link to the control is cleared next, and the style is still needed to
    // decide on an attack after landing.
    const u32 style = control->m_Style;
    m_ThrowControl = nullptr;
    m_Status &= ~u32(kMnstThrown);
    // A stun that is still attached outlasts the flight: the monster lands incapacitated and does
    // not look for a target.
    if (m_StunObj.Get()) {
        EnterState(DMS_INCAPACITATED, false, 0);
    } else {
        f32 d2 = 0, range = 0;
        KryDungObj* target = FindTarget(dungeon, d2, range);
        const f32 att = m_TypeData ? f32(m_TypeData->m_AttRad) : 0.0f;
        EnterState(DMS_IDLE, false, -1);
        // Both sides are squared, so no root is needed: an attack radius of 100 passes for d2
        // below 10000. The style bit 0x1 rules the attack out, as does a monster without hearts.
        // Otherwise it waits 0.35 before deciding.
        if (target && d2 < att * att && !(style & 0x1) && HasTag(kTagJumpAtt) && m_Hearts > 0)
            StartAttack(target, dungeon);
        else
            m_DecisionTimer = 0.35f;
    }
    // The flight moved the ghost away from its old anchor and goal. Both are set to the landing
    // spot, so its movement starts from there.
    if (GetMoveStyle() == kMoveGhost && m_MoveData) {
        auto* g = static_cast<KryGhostMoveData*>(m_MoveData);
        m_DestX = g->m_AnchorX = m_X;
        m_DestY = g->m_AnchorY = m_Y;
        g->m_Timer = 0;
    }
    if (dungeon) dungeon->PlayDungSoundByName("sound_kry\\monst_misc\\land_small.ogg", 0, m_X, m_Y, 1.0f, 1.0f);
}

// The direction is used as given, so the two limits are true distances when (dx, dy) has length 1.
// With limits 100 and 200 and direction (1, 0), the goal lies 100 to 200 to the right of the
// target, or of the monster itself without one. False after 15 failed tries.
bool KryMonsterObj::ThrowTowards(f32 minimum, f32 maximum, KryDungObj* target, f32 dx, f32 dy) {
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    if (!IsThrowable() || !dungeon) return false;
    const f32 ox = target ? target->m_X : m_X, oy = target ? target->m_Y : m_Y;
    for (u32 i = 0; i < 15; ++i) {
        const f32 d = Vek::RandFloat(minimum, maximum);
        // Each try gets a fresh control, so nothing carries over from a failed setup. One that
        // succeeds is handed to the dungeon, and the search ends.
        Vek::RefPtr<KryThrowControlObj> control(new KryThrowControlObj());
        if (control->TrySetupThrow(this, dungeon, KRY_THROW_THROW, 1.0f, 1.0f, nullptr, true, ox + dx * d,
                                   oy + dy * d)) {
            dungeon->AddObject(control.Get(), false);
            return true;
        }
    }
    return false;
}

// Picks goals in a square, not a circle: with radius 100 a corner is about 141 away. It tries 30
// times, and without an object the monster's own position is the centre.
bool KryMonsterObj::ThrowAround(f32 radius, KryDungObj* object) {
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    if (!IsThrowable() || !dungeon) return false;
    const f32 ox = object ? object->m_X : m_X, oy = object ? object->m_Y : m_Y;
    for (u32 i = 0; i < 30; ++i) {
        Vek::RefPtr<KryThrowControlObj> control(new KryThrowControlObj());
        if (control->TrySetupThrow(this, dungeon, KRY_THROW_THROW, 1.0f, 1.0f, nullptr, true,
                                   ox + Vek::RandFloat(-radius, radius), oy + Vek::RandFloat(-radius, radius))) {
            dungeon->AddObject(control.Get(), false);
            return true;
        }
    }
    return false;
}

f32 KryMonsterObj::GetThrowRemainingDuration() const {
    auto* control = Vek::VekCast<KryThrowControlBaseObj>(m_ThrowControl.Get());
    // Also guards the division below, so a monster not in flight reads as 0.
    if (!control || control->m_Distance <= 0) return 0.0f;
    return control->GetRemainingDuration() / control->m_Distance;
}

// One shared bit is enough: asking for 0x3 is true for a style of 0x1. Without a throw control the
// answer is false.
bool KryMonsterObj::HasThrowStyle(u32 style) const {
    auto* control = Vek::VekCast<KryThrowControlBaseObj>(m_ThrowControl.Get());
    return control && (control->m_Style & style);
}

// ---- collisions ---------------------------------------------------------------------

s32 KryMonsterObj::OnWallCollision(KryDungeonBase* dungeon, f32, f32, bool) {
    if (m_State != DMS_MOVE_TO_DEST) return 1;
    if (Vek::VekCast<KryAIEscape>(m_AIHead.Get())) {
        // A fleeing monster goes on below and still gets a new goal, unlike a charging one.
        OnWallWhileFleeing();
    } else if (auto* charge = Vek::VekCast<KryAICharge>(m_AIHead.Get())) {
        // Over a low obstacle when there is room behind it, else the impact.
        if (!charge->TryJumpOverObstacle(this, nullptr, dungeon)) HandleCollision(nullptr, dungeon);
        return 1;
    }
    if (GetMoveStyle() == kMoveGhost && m_MoveData) {
        auto* g = static_cast<KryGhostMoveData*>(m_MoveData);
        g->BounceAt(m_X, m_Y);
    }
    const f32 r = m_Radius;
    // Up to three radii away on each axis: a radius of 20 gives offsets between -60 and 60. The
    // draw is not checked for walls here.
    const f32 x = m_X + Vek::RandFloat(-2 * r, 2 * r) * 1.5f, y = m_Y + Vek::RandFloat(-2 * r, 2 * r) * 1.5f;
    const u8 style = GetMoveStyle();
    // The range test relies on the order of the move styles, and the cast below depends on it: a
    // style placed between these two must use KryZigzagMoveData as well. These styles get their
    // goal written directly and a new segment requested, in place of SetDestination.
    if (style >= kMoveZigzag && style <= kMoveSnake && m_MoveData) {
        m_DestX = x;
        m_DestY = y;
        static_cast<KryZigzagMoveData*>(m_MoveData)->m_NewSegment = true;
    } else {
        SetDestination(x, y);
    }
    ResetDecisionTimer();
    if (m_TypeData) m_TypeData->CallOnCollideWithWall(this);
    return 0;
}

// Answers -1 for things the monster passes by, such as traps, the hero in most cases, and electric
// bolts. Other results come from HandleCollision or are 1.
s32 KryMonsterObj::OnObjectCollision(KryDungObj* other, KryDungeonBase* dungeon) {
    if (!other) return 1;
    static KryClassRef trap("KryTrapObj");
    if (KryMonsterLevel::IsOfClass(other, trap)) return -1;
    if (auto* player = Vek::VekCast<KryPlayerObj>(other)) {
        const f32 reach = player->m_Radius + m_Radius;
        // A linked monster that touches the hero close to the path flees for 1 to 2 seconds. The
        // distance is compared squared: radii of 30 and 20 give a reach of 50 and a limit of 2500.
        if (m_Link.m_Count != 0 && m_State <= DMS_ATTACK && dungeon &&
            dungeon->GetNearestPathPoint(m_X, m_Y) < reach * reach) {
            EnterState(DMS_MOVE_TO_DEST, false, -1);
            PushAIController(new KryAIEscape(nullptr, Vek::RandFloat(1.0f, 2.0f)));
            if (m_TypeData) m_TypeData->CallOnScare(this);
            return 1;
        }
        if (m_TypeData && (m_TypeData->m_TypeId == 501 || m_TypeData->m_TypeId == 609)) {
            const KryMonsterCard two = KryMonsterCardOf(2);
            if (two.m_Level == 4 && two.m_Usable) {
                // The damage equals the monster's current hearts. This does not return, so the
                // charge test below sees whatever state the hit left behind.
                KryDamageRecord r{m_Hearts, 0x03, 0};
                Damage(player, r, dungeon, 0, 0);
                if (auto stop = KryGetMonsterHooks().m_StopTriggeredEffect) stop(2);
            }
        }
        // A charge that runs into the hero stuns and hits him; other monsters pass him by.
        if (m_State == DMS_MOVE_TO_DEST && Vek::VekCast<KryAICharge>(m_AIHead.Get())) return HandleCollision(other, dungeon);
        return -1;
    }
    auto* monster = Vek::VekCast<KryMonsterObj>(other);
    static KryClassRef bolt("KryElectricBoltObj");
    if (!monster && KryMonsterLevel::IsOfClass(other, bolt)) return -1;
    // Here the monster itself is frozen and passes the cold on. At level 3 of card 12 the other is
    // slowed; at level 4 it is frozen with a chance of 0.3, and slowed if that fails. The card's
    // effect is stopped even when the other was already slowed.
    if (monster && IsFrozen()) {
        const KryMonsterCard twelve = KryMonsterCardOf(12);
        if (twelve.m_Ready && twelve.m_Level >= 3) {
            if (!monster->IsFrozen() && twelve.m_Level == 4 && Vek::GetRandomEngine().NextFloat01() < 0.3f)
                monster->SetFrozen(this, true);
            else if (!monster->IsSlowed())
                monster->SetSlowed(this, true);
            if (auto stop = KryGetMonsterHooks().m_StopTriggeredEffect) stop(12);
        }
    }
    if (m_State == DMS_MOVE_TO_DEST) {
        const s32 r = HandleCollision(other, dungeon);
        // Results from -9 up are final answers. A lower one is not passed on: the type's collision
        // callback runs and the caller gets 1.
        if (r >= -9) return r;
        if (m_TypeData) m_TypeData->CallOnCollideWithObj(this, other);
        return 1;
    }
    return 1;
}

void KryMonsterObj::PlayLinkBrokenTone(KryDungeonBase*) {
    // The maximum is at least 2 and the count is capped by it, so the unsigned m - c cannot wrap.
    // With m_Max 5 and a count of 2, the hook gets 3 of 5.
    const u32 m = std::max<u32>(2, m_Link.m_Max), c = std::min<u32>(m, m_Link.m_Count);
    if (auto tone = KryGetMonsterHooks().m_LinkedCtrlTone) tone(m - c, m);
}

void KryMonsterObj::SpawnHeartDisperse(KryDungeonBase* dungeon) {
    if (!dungeon || !m_TypeData) return;
    const char* effect =
        m_TypeData->m_Family == 6 ? "effects\\heart_disperse_green.vek" : "effects\\heart_disperse.vek";
    // The effect takes on the monster's own flags along with 0x3000, added to those it already
    // has.
    if (KryDungObj* fx = dungeon->AddFxToObj(effect, this, true, true)) fx->m_Flags |= m_Flags | 0x3000;
}

void KryMonsterObj::DropEscapeLoot(KryDungeonBase* dungeon) {
    if (auto drop = KryGetMonsterHooks().m_DropEscapeLoot) drop(dungeon, this);
}

// Does nothing while the hook is unset; kind and count are passed on unchecked.
void KryMonsterObj::DropOrbs(KryDungeonBase* dungeon, u8 kind, u32 count) {
    if (auto drop = KryGetMonsterHooks().m_DropOrbs) drop(dungeon, this, kind, count);
}
