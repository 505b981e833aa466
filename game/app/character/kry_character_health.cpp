// Health and mana, poison, the divine shield, death and the tombstone.

#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "game/app/character/kry_card_interface.h"
#include "game/app/character/kry_character.h"
#include "game/app/character/kry_game_data.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kryvane_game.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using Vek::Root;

namespace {

// Works out the hero's vital values, held within their limits, and reaches sounds, effects and
// damage through hooks that may be empty. Refills go up to the effective maxima, so slotted cards'
// bonuses count. SetPoisonTime starts or renews a poisoning, UpdatePoison runs it down, and a full
// health refill ends it. Outside casual play a death moves the gold into m_CorpseGold, where a
// further death can shrink it again until TombstoneFoundNotify pays it back. m_Difficulty (0
// casual, 1 normal, 2 insane) decides what a death costs.
constexpr u32 kPoisonResistCard = 14;
constexpr u32 kStayAliveAchievement = 37;
constexpr u32 kHealerAchievement = 32;
constexpr u32 kInsaneDeathAchievement = 69;

void PlaySound(const char* file, f32 gain, f32 pitch) {
    if (auto play = KryGetCharacterHooks().m_PlaySound) play(file, gain, pitch);
}

// Null while there is no game object, so callers test the result before reading a chance from it.
const KryRunCardEffects* CardEffects() {
    const KryvaneGame* game = KryvaneGame::Get();
    return game ? &game->m_CardEffects : nullptr;
}

}  // namespace

namespace {

// The base maximum plus the slotted cards' bonus of the word, within 16 bits.
u16 WithCardBonus(u16 base, u32 word) {
    const KryvaneGame* game = KryvaneGame::Get();
    // The sum is taken in 64 bits so that a negative bonus larger than the base ends at 0 and a
    // large one at 65535, instead of wrapping in the u16.
    const s64 bonus = game ? game->m_PassiveBonus.Int(word) : 0;
    return u16(std::clamp<s64>(s64(base) + bonus, 0, 0xFFFF));
}

}  // namespace

u16 KryCharacter::GetEffectiveMaxHitPoints() const {
    return WithCardBonus(m_MaxHitPoints, KryPassiveBonusRecord::kMaxHealthBonus);
}

u16 KryCharacter::GetEffectiveMaxMana() const { return WithCardBonus(m_MaxMana, KryPassiveBonusRecord::kMaxManaBonus); }

// Heals by n points up to the effective maximum: 8 of 10 plus 5 gives 10. Hit points already at or
// above the maximum stay as they are, but the heal effect plays even then.
void KryCharacter::AddHealthVials(u16 n) {
    const u16 maximum = GetEffectiveMaxHitPoints();
    if (m_HitPoints < maximum) m_HitPoints = u16(std::min<u32>(u32(m_HitPoints) + n, maximum));
    if (auto effect = KryGetCharacterHooks().m_HealEffect) effect();
}

// Fills one vial completely. The mana branch returns early, so only a health refill marks the game
// as healed, ends the poison and counts towards the heal statistic and the healer achievement. The
// sound plays only if something was missing.
void KryCharacter::RefreshVials(bool mana) {
    if (mana) {
        const u16 maximum = GetEffectiveMaxMana();
        if (m_Mana < maximum) PlaySound("sound_kry\\town_vial_consume.ogg", 1.0f, 1.2f);
        m_Mana = maximum;
        return;
    }
    const u16 maximum = GetEffectiveMaxHitPoints();
    if (m_HitPoints < maximum) PlaySound("sound_kry\\town_vial_consume.ogg", 1.0f, 1.1f);
    m_HitPoints = maximum;
    if (KryFlexiGame* game = GetOpenGame(); game && game->GetLevelCount() > 0) {
        // A negative m_LevelsOpen beyond the level count means finished: with 5 levels, -6 is
        // finished and -5 is not. SetHealed is skipped only for a finished game that is neither a
        // quest nor freeplay.
        const bool finished = game->m_LevelsOpen < 0 && u32(-s32(game->m_LevelsOpen)) > game->GetLevelCount();
        if (!(finished && game->GetQuestLevel() == 0 && game->m_FreeplayLevel == 0)) game->SetHealed();
    }
    SetPoisonTime(0.0f);
    ++m_Statistics[kStatHeals];
    KryGameData::AddAchievementProgress(kHealerAchievement, 1);
}

// Sets the poison left to t; it replaces the old amount and does not add to it. The timer counts
// damage ticks, not seconds, since UpdatePoison divides the elapsed time by the tick interval.
void KryCharacter::SetPoisonTime(f32 t) {
    const f32 lo = KryGameData::GlobalFloat("poison_bottle_lower_show");
    const f32 hi = KryGameData::GlobalFloat("poison_bottle_upper_show");
    // The exact comparison works because the code that ends a poisoning stores a plain 0. Only a
    // fresh poisoning resets the interval to 2 seconds; a renewed one keeps the faster pace
    // already reached.
    if (m_PoisonTimer == 0.0f) {
        m_PoisonTickInterval = 2.0f;
        m_PoisonBottleTime = std::max(3.0f, Vek::RandFloat(lo * t, hi * t));
        m_PoisonTimer = t;
        return;
    }
    // Only the difference moves the bottle time: going from 4 to 10 adds a random share of 6, and
    // a smaller t takes some away.
    const f32 more = t - m_PoisonTimer;
    if (m_PoisonBottleTime > 0) m_PoisonBottleTime += Vek::RandFloat(lo * more, hi * more);
    m_PoisonTimer = t;
}

// Advances the poison by one frame and returns true only in the call where it runs out. A dead
// hero, a closing dungeon or no poison leaves everything untouched.
bool KryCharacter::UpdatePoison(bool havePlayer, VekTime dt, bool dungeonClosing, bool cure) {
    if (m_HitPoints == 0 || dungeonClosing || !(m_PoisonTimer > 0)) return false;
    if (auto poison = KryGetGameHooks().m_PeripheralPoison) poison();
    if (m_PoisonBottleTime >= 0) m_PoisonBottleTime = std::max(0.0f, m_PoisonBottleTime - dt);
    const s32 old = s32(m_PoisonTimer);
    m_PoisonTimer -= dt / m_PoisonTickInterval;
    if (cure) m_PoisonTimer = 0;
    // A tick falls due when the whole part of the timer drops: at interval 2, a dt of 0.1 takes
    // 5.0 to 4.95, so 5 - 4 = 1 tick. A long frame can yield several at once.
    const s32 ticks = old - std::max(0, s32(m_PoisonTimer));
    if (ticks > 0) {
        const f32 speedup = KryGameData::PoisonSpeedUp(m_Difficulty);
        // Poison quickens as it lasts: with a speedup of 1 the interval goes 2.0, 1.9, 1.8 and so
        // on, down to a floor of 0.5 seconds.
        m_PoisonTickInterval = std::max(0.5f, m_PoisonTickInterval - 0.1f * speedup);
        const KryCharacterHooks& hooks = KryGetCharacterHooks();
        if (havePlayer && hooks.m_PoisonDamage) {
            const KryGameHooks& game = KryGetGameHooks();
            if (game.m_IsTutorialSeen && game.m_ShowTutorial && !game.m_IsTutorialSeen(108))
                game.m_ShowTutorial(108, 0.3f);
            // The resistance card takes the sting of a tick it resists.
            bool resisted = false;
            if (IKryCard* resist = GetCardById(kPoisonResistCard);
                resist && resist->GetSlot() >= 0 && !resist->IsDisabled()) {
                const f32 stage = f32(GetCurrentVariantLevel(resist));
                // The chance grows by a tenth per variant level: level 2 resists 20% of the time,
                // level 3 30%. One roll covers all ticks of this frame.
                resisted = Vek::GetRandomEngine().NextFloat01() < (stage - 2) * 0.1f + 0.2f;
                if (resisted && hooks.m_PoisonResisted) hooks.m_PoisonResisted(resist);
            }
            if (!resisted) hooks.m_PoisonDamage(u32(ticks));
            const KryRunCardEffects* effects = CardEffects();
            // Rolled whether or not the damage was resisted; a success gives one mana point, up to
            // the effective maximum.
            if (effects && effects->m_ManaOnPoisonChance > 0 &&
                Vek::GetRandomEngine().NextFloat01() <= effects->m_ManaOnPoisonChance)
                m_Mana = u16(std::min<u32>(u32(m_Mana) + 1, GetEffectiveMaxMana()));
            PlaySound("sound_kry\\poison_hit.ogg", 1.0f, 1.0f);
        } else {
            // With no player or damage hook the loss is taken directly, limited to the hit points
            // left because the u16 would wrap below 0.
            m_HitPoints = u16(m_HitPoints - std::min<u32>(u32(ticks), m_HitPoints));
        }
        if (m_HitPoints == 0) Root::Get()->Log(Vek::kLogInfo, "Player dead due to posion");
    }
    if (m_PoisonTimer <= 0) {
        m_PoisonTimer = 0;
        return true;
    }
    return false;
}

// A second shield extends the running one, raising time left and total length alike: 2 of 5
// seconds left plus 5 gives 7 of 10.
void KryCharacter::StartDivineShield(f32 seconds) {
    if (m_DivineShieldTime > 0) {
        m_DivineShieldTime += seconds;
        m_DivineShieldLength += seconds;
    } else {
        m_DivineShieldTime = m_DivineShieldLength = seconds;
    }
    PlaySound("sound_kry\\pl_divine_shield_start.ogg", 1.0f, 1.0f);
}

// Meant to be called only while a shield runs. It does not check for one, so a call without a
// shield would play the end sound and return true.
bool KryCharacter::UpdateDivineShield(VekTime dt) {
    m_DivineShieldTime -= dt;
    if (m_DivineShieldTime > 0) return false;
    m_DivineShieldTime = 0;
    PlaySound("sound_kry\\pl_divine_shield_end.ogg", 1.0f, 1.0f);
    return true;
}

// Adds up the mana cost of the slotted cards that are enabled and not artifacts. Recomputed from
// the slots each time, so it has to run again after they change.
void KryCharacter::UpdateGreenMana() {
    u32 sum = 0;
    for (const Vek::RefPtr<Vek::Object>& slot : m_CardSlots) {
        const IKryCard* card = KryAsCard(slot.Get());
        if (card && card->GetCardKind() != kKryArtifactCard && !card->IsDisabled()) sum += card->GetManaCost();
    }
    m_GreenMana = u16(std::min<u32>(sum, 0xFFFF));
}

void KryCharacter::PlayerDeadNotify() {
    Root::Get()->Log(Vek::kLogInfo, "KryCharacter::PlayerDeadNotify()");
    if (m_Deaths < 0xFFFF) ++m_Deaths;
    m_DiedInThisGame = true;
    m_PoisonTimer = 0;
    RaiseGossip(2);
    RaiseGossip(24);
    if (m_Difficulty == 0) return;
    // The order matters: the new death is already counted, and the carried gold must be read
    // before it is set to 0. Gold still lying at an earlier tombstone is part of the sum and moves
    // to the new one.
    m_CorpseGold = GoldLeftByDeath(m_Deaths);
    m_Gold = 0;
    UpdateSlotPurchaseHint();
    SetCorpseLevel(GetCurrentLevel());
    if (m_DeathsSinceTombstone < 255) ++m_DeathsSinceTombstone;
}

// Works out what a tombstone would hold after the given number of deaths, without changing the
// hero. On insane, the third death costs 2^3 x 1000 = 8000, so a pool of 10000 leaves 2000; on
// normal this step takes nothing.
u32 KryCharacter::GoldLeftByDeath(u16 deaths) const {
    // A casual hero keeps its gold.
    if (m_Difficulty == 0) return 0;
    u64 pool = u64(m_Gold) + m_CorpseGold;
    // 2^deaths x 1000 stops at the most a u32 holds.
    const u64 loss = m_Difficulty == 2 ? (deaths >= 22 ? 0xFFFFFFFFull : (u64(1) << deaths) * 1000) : 0;
    pool -= std::min(loss, pool);
    const KryFlexiGame* game = GetOpenGame();
    if (game && game->m_FreeplayLevel > 0) {
        char row[32];
        std::snprintf(row, sizeof row, "diff_%d_gold_loss", game->m_FreeplayLevel - 1);
        const s32 percent = KryGameData::GlobalInt(row);
        // A loss larger than the pool stops at 0.
        const f64 change = std::trunc(f64(f32(percent) / -100.0f * f32(pool)));
        pool = change < 0 ? pool - std::min<u64>(u64(-change), pool) : pool + u64(change);
    }
    return u32(std::min<u64>(pool, 0xFFFFFFFFull));
}

// Pays the tombstone's gold back before clearing it, then settles the hand: no card with a
// pre-death slot up to 9 means a plain reset. Otherwise the old hand returns at once if the
// present one is empty, a card carries a restore mark or nobody can be asked; else the player is
// asked.
void KryCharacter::TombstoneFoundNotify() {
    Root::Get()->Log(Vek::kLogInfo, "KryCharacter::TombstoneFoundNotify()");
    m_Gold = AddGoldSaturating(m_Gold, m_CorpseGold);
    UpdateSlotPurchaseHint();
    m_CorpseGold = 0;
    SetCorpseLevel(nullptr);
    m_DeathsSinceTombstone = 0;
    const KryCharacterHooks& hooks = KryGetCharacterHooks();
    if (!hooks.m_ResetHand) return;
    u32 held = 0;
    bool restoreMark = false;
    for (u32 i = 0; i < GetCardCount(); ++i) {
        const IKryCard* card = GetCard(i);
        if (card->GetPreDeathSlot() <= 9) ++held;
        restoreMark = restoreMark || card->HasRestoreMark();
    }
    const s32 filled = hooks.m_FilledHandSlots ? hooks.m_FilledHandSlots() : 0;
    if (held == 0)
        hooks.m_ResetHand(false);
    else if (filled == 0 || restoreMark || !hooks.m_AskRestoreHand)
        hooks.m_ResetHand(true);
    else
        hooks.m_AskRestoreHand();
}

void KryCharacter::IncreaseStayAliveCounter() {
    ++m_StayAliveCounter;
    Root::Get()->Log(Vek::kLogInfo, "KryCharacter::IncreaseStayAliveCounter(%d)", s32(m_StayAliveCounter));
    // The achievement keeps the longest streak, so only the excess is added: counter 4 against
    // progress 3 adds 1, while counter 1 after a reset adds nothing.
    const s32 progress = KryGameData::GetAchievementProgress(kStayAliveAchievement);
    if (s64(progress) < s64(m_StayAliveCounter))
        KryGameData::AddAchievementProgress(kStayAliveAchievement, s32(s64(m_StayAliveCounter) - progress));
}

void KryCharacter::ResetStayAliveCounter() {
    m_StayAliveCounter = 0;
    Root::Get()->Log(Vek::kLogInfo, "KryCharacter::ResetStayAliveCounter(%d)", 0);
}

u32 KryCharacter::GetDeathRageChargeCost() const {
    const s32 cost = KryGameData::CostInt("death_rage_charge_cost");
    if (m_Difficulty != 2) return cost > 0 ? u32(cost) : 0;
    // On insane each charge costs 1.3 times the one before, the first included: a base of 1000
    // gives 1300, then about 1690. The limits come before the cast because converting an
    // out-of-range float to u32 is undefined.
    const f64 scaled = f64(cost) * std::pow(1.3, f64(m_RageChargesBought) + 1);
    return scaled <= 0 ? 0 : scaled >= 4294967295.0 ? 0xFFFFFFFFu : u32(scaled);
}

bool KryCharacter::CanChargeDeathRage() const {
    return m_Level >= kMaxLevel && !m_StateFlags[0] && m_Gold >= GetDeathRageChargeCost();
}

// Applies only to the current character on insane. Stored progress never goes down here, and 1, 5
// and 8 deaths give achievement levels 1, 2 and 3.
void KryCharacter::UpdateInsaneDeathAchievement() {
    const KryvaneGame* game = KryvaneGame::Get();
    if (!game || game->m_CurrentCharacter != this || m_Difficulty != 2) return;
    const s32 d = m_Deaths;
    if (KryGameData::GetAchievementProgress(kInsaneDeathAchievement) < d)
        KryGameData::SetAchievementProgress(kInsaneDeathAchievement, d);
    const u32 level = d >= 8 ? 3 : d >= 5 ? 2 : d >= 1 ? 1 : 0;
    KryGameData::RaiseAchievement(kInsaneDeathAchievement, level);
}
