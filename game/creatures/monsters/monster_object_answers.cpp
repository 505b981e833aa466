// The monster's answers to the dungeon's objects: swings, throws, drops and
// the sarcophagus's curses read and drive it through these.

#include "engine/core/root/random.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/monsters/monster_hooks.h"
#include "game/creatures/monsters/monster_level.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/dungeon/kry_dungeon_base.h"

#include <algorithm>
#include <cmath>

bool KryMonsterLevelFace::IsMonsterTriggered() const { return Self()->IsTriggered(); }

// Without type data the answer is 100, where KryMonsterObj::GetHitChance answers 0 in the same
// case.
f32 KryMonsterLevelFace::GetChanceToBeHit() const {
    const KryMonsterObj* m = Self();
    return m->m_TypeData ? f32(m->m_TypeData->m_ChanceToBeHit) : 100.0f;
}

u8 KryMonsterLevelFace::GetFamily() const {
    const KryMonsterObj* m = Self();
    return m->m_TypeData ? m->m_TypeData->m_Family : 0;
}

void KryMonsterLevelFace::PlayMonsterHitSound(KryDungeonBase* dungeon) { Self()->PlayHitSound(dungeon); }

// Counts as a wake by the hero: he is the source, there is no delay, and walk is false, so Trigger
// sets no walk towards him.
void KryMonsterLevelFace::TriggerByHit() {
    Self()->Trigger(0, KryMonsterLevel::Player(KryDungeonBase::GetCurrent()), false);
}

bool KryMonsterLevelFace::IsShieldUp() const { return Self()->HasActiveShield(); }

u8 KryMonsterLevelFace::GetShieldState() const {
    const KryMonsterShield* s = Self()->m_Shield;
    return s ? u8(s->m_State) : 0;
}

Vek::Point2D_f32 KryMonsterLevelFace::GetShieldOffset() const {
    const KryMonsterShield* s = Self()->m_Shield;
    return s ? Vek::Point2D_f32{s->m_OffsetX, s->m_OffsetY} : Vek::Point2D_f32{};
}

void KryMonsterLevelFace::StrikeShield() { Self()->HitShield(0, false, true, -1); }

void KryMonsterLevelFace::StrikeActiveShield(s32 strength) { Self()->HitActiveShield(true, strength); }

// The floor of 1 keeps a monster with 0 hit units from yielding a blow of no damage.
u16 KryMonsterLevelFace::GetKillingDamage() const { return std::max<u16>(1, Self()->GetHitUnits()); }

bool KryMonsterLevelFace::IsTargetable() const { return Self()->CanBeTargeted(); }

// React is fixed to true and the last argument is ignored. hasParamV becomes the attack setting of
// the escape and valuePositive its loot setting. False means Scare refused, for example during its
// cooldown.
bool KryMonsterLevelFace::ScareFor(f32 duration, bool strong, f32 strength, bool hasParamV, bool valuePositive,
                                   u8) {
    return Self()->Scare(duration, true, strong, strength, hasParamV, valuePositive);
}

void KryMonsterLevelFace::AlertBy(KryDungObj* waker, bool move) {
    KryMonsterObj* m = Self();
    if (m->IsDead()) return;
    // Done before Trigger because Trigger returns early for a monster already awake, and would
    // then not reach its own call of this hook.
    if (m->m_BossData)
        if (auto add = KryGetMonsterHooks().m_AddBossToBar) add(m);
    m->Trigger(0, waker, false);
    // With no waker the monster is still triggered but stays where it is.
    if (!move || !waker) return;
    // Angle and distance are drawn separately, so the goal lies at most 100 from the waker. With a
    // = 0 and r = 50 it is 50 to the right.
    const f32 a = Vek::RandFloat(0.0f, 6.2831853f), r = Vek::RandFloat(0.0f, 100.0f);
    m->SetDestination(waker->m_X + r * std::cos(a), waker->m_Y + r * std::sin(a));
    m->EnterState(DMS_MOVE_TO_DEST, false, -1);
}

void KryMonsterLevelFace::DropCollectedStar(KryDungeonBase* dungeon) { Self()->DropStar(dungeon); }

bool KryMonsterLevelFace::RaiseScriptEvent(s32 event) {
    KryMonsterObj* m = Self();
    return m->m_TypeData && m->m_TypeData->CallOnEvent(m, event);
}

// The fall shares m_DecisionTimer with ordinary decisions, so a later ResetDecisionTimer or a
// landing in EndThrowSequence writes over it.
void KryMonsterLevelFace::SetFallTimer(f32 seconds) { Self()->m_DecisionTimer = seconds; }

bool KryMonsterLevelFace::HealHearts(u16 hearts) { return Self()->Heal(hearts); }

void KryMonsterLevelFace::SetHeartGlow(f32 glow) { Self()->m_HeartsAnim = glow; }
