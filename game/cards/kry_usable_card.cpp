// Using cards: the active phase and the recharge, the price of spells in
// mana and of items in charges, the charges and their gold, and the
// listeners told of every use.

#include "engine/core/resources/data_matrix.h"
#include "engine/core/root/log.h"
#include "engine/core/root/random.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kry_record.h"
#include "game/app/kryvane_game.h"
#include "game/cards/kry_card.h"
#include "game/cards/kry_card_util.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/dungeon/kry_dungeon_base.h"

#include <algorithm>
#include <cmath>

using namespace KryCards;

// Sent by NotifyCardUsed with the used card as its one argument.
const Vek::EventKind kKryCardUsedEvent{"card used"};

namespace {

constexpr u32 kManaPotion = 1;
constexpr u32 kSlotTutorial = 202;

// Built at the first call, so a listener may be added at any point of start-up. The entries are
// weak: being listed does not keep an object alive.
std::vector<Vek::WeakPtr<Vek::Object>>& Listeners() {
    static std::vector<Vek::WeakPtr<Vek::Object>> list;
    return list;
}

// The mana potion (card 1) of the character is active: spells cost nothing.
bool ManaPotionActive(const KryCharacter* ch) {
    const auto* potion = ch ? dynamic_cast<KryCard*>(ch->GetCardById(kManaPotion)) : nullptr;
    return potion && potion->IsActive();
}

// Without a game the chance is 0, so the charge is spent as usual.
f32 ChargeKeepChance() {
    KryvaneGame* game = Game();
    return game ? game->m_PassiveBonus.m_ChargeKeepChance : 0.0f;
}

}  // namespace

// --- listeners ---------------------------------------------------------------------------------

void KryUsableCard::AddCardUsedListener(Vek::Object* listener) {
    // Null is ignored, but duplicates are not looked for: an object added twice hears each use
    // twice.
    if (listener) Listeners().emplace_back(listener);
}

void KryUsableCard::NotifyCardUsed(KryCard* card) {
    // A listener may add listeners or go while it hears: the list is walked by index.
    std::vector<Vek::WeakPtr<Vek::Object>>& list = Listeners();
    // The size is read again on each turn, so a listener added by a handler during the walk hears
    // this use too.
    for (size_t i = 0; i < list.size(); ++i) {
        // The strong reference holds the listener through its own handler, even if the handler
        // drops the last other reference or makes the list reallocate.
        Vek::RefPtr<Vek::Object> listener(list[i].Get());
        if (!listener) continue;
        Vek::Event event(kKryCardUsedEvent, 1, card);
        listener->OnEvent(event);
    }
    // Expired entries are only skipped in the loop and leave the list here, in one pass after the
    // walk.
    list.erase(std::remove_if(list.begin(), list.end(), [](const Vek::WeakPtr<Vek::Object>& w) { return !w.Get(); }),
               list.end());
}

// --- usable cards ----------------------------------------------------------------------------

void KryUsableCard::LoadMatrixData(Vek::DataMatrix* cards, s32 row) {
    KryCard::LoadMatrixData(cards, row);
    s32 value = 0;
    // When the read does not succeed, the flag keeps the value it had.
    if (ReadInt(cards, row, "targeted", value)) m_NeedsTarget = value != 0;
    if (ReadInt(cards, row, "cast_mover", value)) m_CastMover = value != 0;
}

void KryUsableCard::Reset() {
    KryCard::Reset();
    // Both fractions at 0 are the ready state, in which UpdateCard does nothing.
    m_RechargeFraction = m_ActiveFraction = 0;
}

// The order of the fields is the saved format: the base card's first, then the recharge, then the
// active phase.
bool KryUsableCard::SerializeFields(Vek::ObjectSerializator* ser, u8 version) {
    if (!KryCard::SerializeFields(ser, version)) return false;
    KryRecord r(ser, "KryUsableCard::SerializeFields");
    r.F32(m_RechargeFraction);
    // Records below version 6 have no active fraction. Reading one there would take bytes that
    // belong to the next field, so the card loads as not active.
    if (version >= 6)
        r.F32(m_ActiveFraction);
    else if (r.IsLoading())
        m_ActiveFraction = 0;
    if (r.IsLoading()) {
        // A phase outside 0..1 (or not a number) ends at the first update.
        auto clamp = [](f32& f) { f = std::isfinite(f) ? std::clamp(f, -1.0f, 1.0f) : -1.0f; };
        // A loaded 7.0 becomes 1.0, and infinity or NaN becomes -1. When both fractions end up
        // below 0, UpdateCard calls Deactivate and the card starts a normal recharge.
        clamp(m_RechargeFraction);
        clamp(m_ActiveFraction);
    }
    return r.Ok();
}

f32 KryUsableCard::GetCooldownTime(KryCardVariant* variant) const {
    const KryCardVariant* v = VariantOrCurrent(variant);
    const f32 f = v ? v->GetCooldownFactor(this) : 1.0f;
    f32 m = 2.0f - std::min(f, 1.99f);
    if (m == 0.0f) m = 0.01f;
    return m_Cooldown[LevelIndexOf(v)] * m;
}

// Runs one phase per call. The active fraction falls from 1 to 0 over the effect time, then the
// recharge fraction does the same over the cooldown. With an effect time of 10 and a dt of 0.5,
// each update takes 0.05, so a full phase lasts about 20 updates.
void KryUsableCard::UpdateCard(VekTime dt) {
    if (m_ActiveFraction > 0) {
        const f32 effect = GetEffectTime(nullptr);
        // An effect time of 0 ends the phase now.
        m_ActiveFraction = effect > 0 ? m_ActiveFraction - dt / effect : 0.0f;
        if (m_ActiveFraction <= 0) {
            // Time left over from this update is not carried into the recharge, which starts at a
            // full 1.
            Deactivate();
        } else {
            // While active, the recharge fraction mirrors the phase: 0.7 active gives 0.3. It
            // climbs towards the 1 that Deactivate sets, so there is no jump when the effect ends.
            m_RechargeFraction = 1.0f - m_ActiveFraction;
            UpdateActive(dt);
        }
    } else if (m_RechargeFraction > 0) {
        // The cooldown is asked for on every update, so a change of variant affects the rest of a
        // running recharge.
        const f32 cooldown = GetCooldownTime(m_CurrentVariant);
        m_RechargeFraction = cooldown > 0 ? m_RechargeFraction - dt / cooldown : 0.0f;
        if (m_RechargeFraction <= 0) {
            // The last step usually overshoots below 0. Setting exactly 0 puts the card in the
            // ready state, so OnReady runs once per recharge.
            m_RechargeFraction = 0;
            OnReady();
        }
    } else if ((m_RechargeFraction < 0 && m_ActiveFraction < 0) || std::isnan(m_RechargeFraction) ||
               std::isnan(m_ActiveFraction)) {
        Deactivate();
    }
}

// Ends the active phase at any point and starts a full recharge, however much of the effect was
// left. The fractions are set before OnEffectEnd, so that hook already sees an inactive card.
void KryUsableCard::Deactivate() {
    m_ActiveFraction = 0;
    m_RechargeFraction = 1.0f;
    OnEffectEnd();
    PlaySound("sound_kry\\crd_effect_done.ogg");
}

void KryUsableCard::OnReady() { PlaySound("sound_kry\\crd_ready.ogg"); }

// Cards outside this fixed list of ids can be used only where there is a dungeon; both CanUse
// methods rely on it.
bool KryUsableCard::IsUsableInTown() const {
    for (u8 id : {0, 1, 10, 16, 21, 26, 29, 33, 40})
        if (m_Id == id) return true;
    return false;
}

// A dead target counts as none, and so does a missing player.
bool KryUsableCard::HasTarget() const {
    KryPlayerObj* player = Player(Dungeon());
    KryDungObj* target = player ? player->m_Target.Get() : nullptr;
    return target && !target->IsDead();
}

// The tutorial is offered only when a card enters a slot and the change is not silent. Both hooks
// must be set, otherwise it is skipped.
void KryUsableCard::OnSlotChanged(s32 slot, bool value, bool silent) {
    if (slot >= 0 && !silent) {
        const KryGameHooks& hooks = KryGetGameHooks();
        if (hooks.m_IsTutorialSeen && hooks.m_ShowTutorial && !hooks.m_IsTutorialSeen(kSlotTutorial))
            hooks.m_ShowTutorial(kSlotTutorial, 0.0f);
    }
    KryCard::OnSlotChanged(slot, value, silent);
}

// Looks only in the card's current variant, not in one that a screen may be showing.
KryCardBaseParam* KryUsableCard::FindVariantParam(s32 kind) const {
    return m_CurrentVariant ? m_CurrentVariant->FindParam(kind) : nullptr;
}

// --- spells --------------------------------------------------------------------------------------

void KrySpellCard::LoadMatrixData(Vek::DataMatrix* cards, s32 row) {
    KryUsableCard::LoadMatrixData(cards, row);
    ReadLevelBytes(cards, row, "L%u Cost", m_ManaCost);
}

void KrySpellCard::OnSlotChanged(s32 slot, bool value, bool silent) {
    KryUsableCard::OnSlotChanged(slot, value, silent);
    // A negative slot means the card left the bar. A running effect ends then and the recharge
    // begins, while a silent change leaves it running.
    if (!silent && slot < 0 && IsActive()) Deactivate();
}

// The plain table cost, without the variant's adjustment and without regard to the mana potion.
u8 KrySpellCard::GetLevelManaCost(KryCardVariant* variant) const { return m_ManaCost[LevelIndexOf(variant)]; }

// A level cost of 30 with an adjustment of -10 gives 20; a cost of 5 with the same adjustment
// gives 1, not -5. The upper bound of 255 keeps the result within the byte. Only the potion makes
// a spell free.
u8 KrySpellCard::GetManaCost(KryCardVariant* variant) const {
    if (ManaPotionActive(GetCharacter())) return 0;
    const KryCardVariant* v = VariantOrCurrent(variant);
    const s32 a = (v ? v->GetManaCostAdjustment() : 0) + s32(GetLevelManaCost(variant));
    return a > 0 ? u8(std::min(a, 255)) : 1;
}

u8 KrySpellCard::GetNextLevelManaCost(KryCardVariant* variant) const {
    const u8 state = m_CurrentVariant ? m_CurrentVariant->m_State : 0;
    // States 3 and 4 read the third level's column, all others the second's. The level comes from
    // the current variant even when another one is passed, which supplies only the adjustment.
    const s32 level = state == 3 || state == 4 ? 3 : 2;
    const KryCardVariant* v = VariantOrCurrent(variant);
    const s32 sum = CardInt(m_Id, Printf("L%d Cost", level).c_str()) + (v ? v->GetManaCostAdjustment() : 0);
    // A sum at or below 0 costs 1, as the cost of a use does.
    return sum > 0 ? u8(std::min(sum, 255)) : 1;
}

// Active is tested first because UpdateCard keeps the recharge fraction above 0 during the active
// phase as well.
s32 KrySpellCard::GetActivityState() const { return IsActive() ? 1 : GetRechargeFraction() > 0 ? 2 : 0; }

bool KrySpellCard::CanUse(KryCharacter* character) {
    if (!character) return false;
    if (m_NeedsTarget && !HasTarget()) return false;
    if (m_PopeStoleIt) return false;
    if (!Dungeon() && !IsUsableInTown()) return false;
    if (m_RechargeFraction > 0 || m_ActiveFraction > 0) return false;
    // Reserved mana cannot be spent: 50 mana with 30 reserved pays for a cost of 20, not 21. The
    // difference is signed, so a reserve above the mana fails instead of wrapping. The potion test
    // admits the spell even in that case, where a cost of 0 alone would not.
    return s32(character->m_Mana) - s32(character->m_ReservedMana) >= s32(GetManaCost(nullptr)) ||
           ManaPotionActive(character);
}

bool KrySpellCard::Use(KryCharacter* character) {
    if (!CanUse(character)) return false;
    // The use's own effect first: a use that makes nothing costs nothing.
    if (!MakeEffect(character)) return false;
    PlayTriggerEffect();
    // Listeners hear of the use before the phase starts and before the mana is taken, so they see
    // the character's mana without this cost.
    NotifyCardUsed(this);
    if (GetEffectTime(nullptr) > 0)
        StartActive();
    else
        StartRecharge();
    if (!ManaPotionActive(character)) {
        // The effect and the listeners have already run and may have changed the mana. Taking at
        // most what is there stops the unsigned value from wrapping: 10 mana and a cost of 15
        // leave 0.
        const u8 cost = GetManaCost(m_CurrentVariant);
        character->m_Mana = u16(character->m_Mana - std::min<u16>(character->m_Mana, cost));
        if (m_CurrentVariant) {
            const std::vector<KryCardBaseParam*> params = m_CurrentVariant->Params();
            // The parameters are told the level's table cost, not the adjusted amount that was
            // taken.
            for (KryCardBaseParam* p : params) p->OnManaSpent(character, GetLevelManaCost(m_CurrentVariant));
        }
    }
    KryDungeonBase* dungeon = Dungeon();
    if (KryPlayerObj* player = Player(dungeon)) {
        player->ShowCastEffect(dungeon, IsCastFxAttached());
        PlaySound("sound_kry\\pl_cast_spell.ogg");
    }
    // By now the cost is paid and the phase has started; a false from the variant undoes neither.
    return m_CurrentVariant ? m_CurrentVariant->NotifyUsed(character) : true;
}

// --- items ---------------------------------------------------------------------------------------

void KryItemCard::LoadMatrixData(Vek::DataMatrix* cards, s32 row) {
    KryUsableCard::LoadMatrixData(cards, row);
    f32 drop = 0;
    // A chance of 0..1 is stored as 0..255 and cut to a whole number, so 0.5 becomes 127. The
    // clamp keeps values outside that range from overflowing the byte.
    if (ReadFloat(cards, row, "Drop", drop)) m_DropChance = u8(std::clamp(drop * 255.0f, 0.0f, 255.0f));
}

void KryItemCard::Reset() {
    KryUsableCard::Reset();
    m_Charges = 1;
}

bool KryItemCard::SerializeFields(Vek::ObjectSerializator* ser, u8 version) {
    if (!KryUsableCard::SerializeFields(ser, version)) return false;
    KryRecord r(ser, "KryItemCard::SerializeFields");
    r.U8(m_Charges);
    return r.Ok();
}

// State 3 holds 8 charges, state 4 holds 12 and any other 4, plus the variant's extra: state 3
// with 2 extra gives 10.
u8 KryItemCard::GetMaxCharges(KryCardVariant* variant) const {
    const KryCardVariant* v = VariantOrCurrent(variant);
    const s32 extra = v ? v->GetExtraCharges() : 0;
    const u8 state = v ? v->m_State : 0;
    const s32 base = state == 3 ? 8 : state == 4 ? 12 : 4;
    return u8(base + extra);
}

// The reduction is a share of the price: 200 with 0.25 gives 150. Fractions are cut off, and a
// negative table price or a reduction of 1 or more gives 0.
u32 KryItemCard::LevelCost(u32 level, KryCardVariant* variant) const {
    const s32 cost = std::max(0, CardInt(m_Id, Printf("L%u Cost", level).c_str()));
    const KryCardVariant* v = VariantOrCurrent(variant);
    const f32 r = v ? v->GetChargeCostReduction() : 0.0f;
    const f32 value = f32(cost) - f32(cost) * r;
    return value > 0 ? u32(value) : 0;
}

// The current variant's state picks the level; the variant passed in affects only the reduction.
u32 KryItemCard::GetChargeCost(KryCardVariant* variant) const {
    const u8 state = m_CurrentVariant ? m_CurrentVariant->m_State : 0;
    return LevelCost(state == 4 ? 3 : state == 3 ? 2 : 1, variant);
}

// There is no fourth level, so in state 4 this is the same level's price as GetChargeCost.
u32 KryItemCard::GetNextLevelChargeCost(KryCardVariant* variant) const {
    const u8 state = m_CurrentVariant ? m_CurrentVariant->m_State : 0;
    return LevelCost(state == 3 || state == 4 ? 3 : 2, variant);
}

// Charges belong to the current variant; any other variant has 0.
u8 KryItemCard::GetChargesFor(KryCardVariant* variant) const {
    return !variant || variant == m_CurrentVariant ? m_Charges : 0;
}

void KryItemCard::SetCharges(u8 charges) {
    // The feedback is for gains only, and it runs before the new count is stored, so the card
    // still reports the old one.
    if (charges > m_Charges)
        if (auto charged = KryGetCardHooks().m_ChargedFeedback) charged(this);
    m_Charges = charges;
}

void KryItemCard::ClampCharges() {
    const u8 maximum = GetMaxCharges(nullptr);
    if (m_Charges > maximum) SetCharges(maximum);
}

// Pays back the present price of each charge: 4 charges at 150 give 600 gold. The product is
// formed in 64 bits so that it cannot overflow before the saturating add. On difficulty 2 no gold
// is paid, but the charges are still removed.
bool KryItemCard::RefundCharges() {
    KryCharacter* ch = GetCharacter();
    if (ch && ch->m_Difficulty != 2) {
        ch->m_Gold = KryCharacter::AddGoldSaturating(ch->m_Gold, u64(GetChargeCost(nullptr)) * m_Charges);
        ch->UpdateSlotPurchaseHint();
    }
    SetCharges(0);
    return true;
}

bool KryItemCard::CanUse(KryCharacter* character) {
    return (IsUsableInTown() || Dungeon()) && m_Charges > 0 && m_RechargeFraction <= 0;
}

void KryItemCard::SpendCharge() {
    // With a keep chance of 0.2, a draw up to 0.2 keeps the charge. An empty card makes no draw.
    if (m_Charges > 0 && !(Vek::GetRandomEngine().NextFloat01() <= ChargeKeepChance())) --m_Charges;
}

// The charge goes after the effect and the listeners: an effect that fails costs nothing, and
// listeners still see the count from before the use.
bool KryItemCard::Use(KryCharacter* character) {
    if (!CanUse(character)) return false;
    if (!MakeEffect(character)) return false;
    PlayTriggerEffect();
    NotifyCardUsed(this);
    SpendCharge();
    Vek::Log(Vek::kLogInfo, "Item card %s used", GetName().c_str());
    if (GetEffectTime(nullptr) > 0)
        StartActive();
    else
        StartRecharge();
    return m_CurrentVariant ? m_CurrentVariant->NotifyUsed(character) : true;
}

KryItemCard* Kry::CastToItemCard(Vek::Object* card) { return card ? Vek::VekCast<KryItemCard>(card) : nullptr; }

// --- the magic kinds items and spells may carry -------------------------------------------------

void KryItemCard::CollectParamKinds(std::vector<u32>& kinds) {
    KryCard::CollectParamKinds(kinds);
    kinds.push_back(24);
    // Kind 25 is offered only to cards that have an effect.
    if (HasEffect(nullptr)) kinds.push_back(25);
    for (u32 k : {21u, 22u, 31u, 28u, 27u}) kinds.push_back(k);
}

void KrySpellCard::CollectParamKinds(std::vector<u32>& kinds) {
    KryCard::CollectParamKinds(kinds);
    kinds.push_back(24);
    if (HasEffect(nullptr)) kinds.push_back(25);
    kinds.push_back(29);
    // A spell gets one of the two kinds, never both, depending on whether it needs a target.
    kinds.push_back(m_NeedsTarget ? 32 : 31);
}
