// The potions: health (card 0), mana (1), divine shield (7) and
// rejuvenation (10), drunk from a slot for a charge.

#include "engine/core/root/log.h"
#include "game/app/character/kry_character.h"
#include "game/app/kryvane_game.h"
#include "game/cards/kry_card.h"
#include "game/cards/kry_card_util.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/objects/kry_level_objects.h"

#include <algorithm>

using namespace KryCards;

namespace {

// Compared with m_Id throughout, so these have to stay equal to the ids in the card data.
constexpr u8 kHealth = 0, kMana = 1, kDivineShield = 7, kRejuvenation = 10, kSkeletonBelt = 55;

// One effect a level, indexed by LevelIndex(); this table and the two below need an entry for each
// index it can return.
const char* const kHealEffects[3] = {"effects\\dung_char_heal_1_fx.vek", "effects\\dung_char_heal_2_fx.vek",
                                     "effects\\dung_char_heal_3_fx.vek"};
const char* const kManaEffects[3] = {"effects\\dung_char_mana_1_fx.vek", "effects\\dung_char_mana_2_fx.vek",
                                     "effects\\dung_char_mana_3_fx.vek"};
const char* const kRejuvenationEffects[3] = {"effects\\dung_char_rejuv_1_fx.vek", "effects\\dung_char_rejuv_2_fx.vek",
                                             "effects\\dung_char_rejuv_3_fx.vek"};

// The skeleton belt (card 55) of the character, slotted and not disabled.
KryCard* ReadyBelt(const KryCharacter* ch) {
    auto* belt = ch ? dynamic_cast<KryCard*>(ch->GetCardById(kSkeletonBelt)) : nullptr;
    return belt && belt->GetClass()->GetName() == "KrySkeletonBeltCard" && belt->m_Slot >= 0 && !belt->IsDisabled()
               ? belt
               : nullptr;
}

// Tells an open game in progress that the hero was healed. An amount of 0 or less leaves the mark
// alone.
void MarkHealed(KryCharacter* ch, s32 amount) {
    if (amount <= 0 || !ch) return;
    if (KryFlexiGame* game = ch->GetOpenGame(); game && game->IsInProgress()) game->SetHealed();
}

}  // namespace

// A fraction that Use adds to 1: 0.25 makes a potion a quarter stronger, and 0 without a game
// leaves it at its plain strength.
f32 KryPotionBonus() {
    KryvaneGame* game = Game();
    return game ? game->m_PassiveBonus.PotionBonus() : 0.0f;
}

// The base amount before any bonus, read from the column of the card's level. Without a current
// variant there is no level, and the amount is 0.
s32 KryPotionCard::GetAmount() const {
    if (!m_CurrentVariant) return 0;
    static const char* kColumns[3] = {"var0", "var1", "var2"};
    return CardInt(m_Id, kColumns[LevelIndex()]);
}

// Decides whether a drink would do anything. Health asks for missing hit points and rejuvenation
// for a gap in either pool, while mana and divine shield are accepted at any time. CanUse and
// IsUseRefused both build on this, so the slot and the tooltip agree.
bool KryPotionCard::NeedsPotion(KryCharacter* ch) const {
    if (!ch) return false;
    const bool hurt = ch->m_HitPoints < ch->GetEffectiveMaxHitPoints();
    switch (m_Id) {
        case kHealth: return hurt;
        case kMana: return true;
        case kRejuvenation: return hurt || ch->m_Mana < ch->GetEffectiveMaxMana();
        case kDivineShield: return true;
        default: return false;
    }
}

bool KryPotionCard::CanUse(KryCharacter* character) {
    // A charge must be left and the recharge must have run out. NeedsPotion comes last and turns
    // down a null character.
    return m_Charges > 0 && m_RechargeFraction <= 0 && !m_PopeStoleIt && KryItemCard::CanUse(character) &&
           NeedsPotion(character);
}

bool KryPotionCard::IsUseRefused(Vek::ToolTip* tooltip, KryCharacter* ch, Vek::Color colour) {
    // Only a missing need is reported here; an empty or recharging potion returns false.
    if (NeedsPotion(ch)) return false;
    const char* key = nullptr;
    if (m_Id == kHealth && ch) key = "crd_cannot_drink_potion_hp";
    if (m_Id == kRejuvenation && ch)
        key = ch->m_Mana >= ch->GetEffectiveMaxMana() ? "crd_cannot_drink_potion_mana" : "crd_cannot_drink_potion_hp";
    // Without a character no key is chosen, yet the use still counts as refused.
    if (key) AddRefusalLine(tooltip, nullptr, Text(key), colour);
    return true;
}

bool KryPotionCard::Use(KryCharacter* character) {
    if (!CanUse(character)) return false;
    // Nothing has been spent up to this point, so a failure here leaves charge and pools as they
    // were.
    if (!MakeEffect(character)) return false;
    PlayTriggerEffect();
    NotifyCardUsed(this);
    // One factor for all four potions: it scales the amount of three of them and the duration of
    // the divine shield.
    const f32 s = 1.0f + KryPotionBonus();
    switch (m_Id) {
        case kHealth:
            if (character->m_HitPoints < character->GetEffectiveMaxHitPoints()) return DrinkHealth(s, character);
            return false;
        case kMana: return DrinkMana(s, character);
        case kRejuvenation:
            if (character->m_Mana < character->GetEffectiveMaxMana() ||
                character->m_HitPoints < character->GetEffectiveMaxHitPoints())
                return DrinkRejuvenation(s, character);
            return false;
        case kDivineShield: return DrinkDivineShield(s, character);
        default: return false;
    }
}

// The common end of the three potions that fill a pool. The player's effect needs a player object
// in the dungeon, but the charge is spent with or without one. The current variant hears of the
// use last and its answer becomes the result of Use.
bool KryPotionCard::FinishLevelDrink(const char* const effects[3], KryCharacter* character) {
    if (Player(Dungeon())) AddFxToPlayer(effects[LevelIndex()]);
    FinishDrink();
    PlaySound("sound_kry\\pl_heal.ogg");
    return m_CurrentVariant ? m_CurrentVariant->NotifyUsed(character) : true;
}

bool KryPotionCard::DrinkHealth(f32 strength, KryCharacter* ch) {
    // The fraction is cut off: 30 at strength 1.25 is 37.5 and heals 37.
    const s32 a = s32(f32(GetAmount()) * strength);
    // Added up in s32 and capped before the cast, so the sum can't wrap in u16: 90 + 37 with a
    // maximum of 100 ends at 100. A negative amount counts as 0.
    ch->m_HitPoints = u16(std::min<s32>(s32(ch->m_HitPoints) + std::max(a, 0), ch->GetEffectiveMaxHitPoints()));
    MarkHealed(ch, a);
    return FinishLevelDrink(kHealEffects, ch);
}

bool KryPotionCard::DrinkMana(f32 strength, KryCharacter* ch) {
    const s32 a = s32(f32(GetAmount()) * strength);
    ch->m_Mana = u16(std::min<s32>(s32(ch->m_Mana) + std::max(a, 0), ch->GetEffectiveMaxMana()));
    return FinishLevelDrink(kManaEffects, ch);
}

bool KryPotionCard::DrinkRejuvenation(f32 strength, KryCharacter* ch) {
    // The same amount goes to both pools in full, each capped by its own maximum; it isn't shared
    // out between them.
    const s32 a = s32(f32(GetAmount()) * strength);
    ch->m_Mana = u16(std::min<s32>(s32(ch->m_Mana) + std::max(a, 0), ch->GetEffectiveMaxMana()));
    ch->m_HitPoints = u16(std::min<s32>(s32(ch->m_HitPoints) + std::max(a, 0), ch->GetEffectiveMaxHitPoints()));
    MarkHealed(ch, a);
    return FinishLevelDrink(kRejuvenationEffects, ch);
}

bool KryPotionCard::DrinkDivineShield(f32 strength, KryCharacter* ch) {
    // Here the bonus stretches time: 8 seconds at strength 1.25 become 10.
    ch->StartDivineShield(GetEffectTime(nullptr) * strength);
    KryDungeonBase* dungeon = Dungeon();
    // The light needs a player to hang on; the shield itself has already started without it.
    if (KryPlayerObj* player = Player(dungeon)) {
        Vek::RefPtr<KryLightFXObj> light(new KryLightFXObj());
        light->Init(0.375f, 0.125f, 0.5f, 1.0f, Vek::Color(255, 225, 185, 255));
        light->AttachToObj(player, false);
        dungeon->AddObject(light.Get(), false);
    }
    FinishDrink();
    return m_CurrentVariant ? m_CurrentVariant->NotifyUsed(ch) : true;
}

// Spends the charge and starts the card's timers, for every kind of potion. A ready skeleton belt
// flashes along.
void KryPotionCard::FinishDrink() {
    SpendCharge();
    if (KryCard* belt = ReadyBelt(GetCharacter())) belt->PlayTriggerEffect();
    Vek::Log(Vek::kLogInfo, "Item card %s used", GetName().c_str());
    PlaySound("sound_kry\\crd_potion_drink.ogg");
    // A potion with a lasting effect enters its active phase first; one that works at once goes
    // straight to the recharge.
    if (GetEffectTime(nullptr) > 0)
        StartActive();
    else
        StartRecharge();
}

void KryPotionCard::UpdateCard(VekTime dt) {
    KryItemCard::UpdateCard(dt);
    if (m_Id != kDivineShield) return;
    auto set = KryGetCardHooks().m_SetHealthBallEffect;
    // Sent again every frame, so the health ball follows the card's active phase; outside a
    // dungeon nothing is sent.
    if (set && Dungeon()) set(m_ActiveFraction > 0);
}

void KryPotionCard::OnEffectEnd() {
    if (m_Id != kDivineShield) return;
    // Cuts a longer rest of the shield to a quarter of a second; a shorter rest, such as 0.1, runs
    // on unchanged.
    if (KryCharacter* ch = GetCharacter(); ch && ch->m_DivineShieldTime > 0.25f) ch->m_DivineShieldTime = 0.25f;
    if (auto set = KryGetCardHooks().m_SetHealthBallEffect) set(false);
}

s32 KryPotionCard::GetTooltipWidth() const {
    const KryCard* belt = ReadyBelt(GetCharacter());
    // Wider only while a ready belt's current variant has a state above 1.
    return belt && belt->m_CurrentVariant && belt->m_CurrentVariant->m_State > 1 ? 500 : 380;
}
