/*
 * Sells item-card charges by one purchase routine, which makes the checks, takes the gold and
 * keeps the statistics; the full charge merely repeats it until it refuses. Card screens enter
 * through the installed hook, which finds the selected card and goes through the charge page when
 * one exists, otherwise straight to the current character.
 */
#include "game/npc/kry_card_charging.h"

#include "engine/core/resources/data_matrix.h"
#include "game/app/character/kry_card_interface.h"
#include "game/app/character/kry_character.h"
#include "game/app/character/kry_game_data.h"
#include "game/app/kryvane_game.h"
#include "game/cards/kry_card.h"
#include "game/cards/widget/kry_card_screens.h"
#include "game/cards/widget/kry_card_widget.h"
#include "game/cards/widget/kry_card_widget_util.h"
#include "game/npc/kry_gui_charge_widget.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr u32 kChargesAchievement = 34, kChargeGoldAchievement = 41;

f64 GoldPerCharge() {
    Vek::DataMatrix* costs = KryGameData::GetTable(KryGameData::kCosts);
    return costs ? f64(costs->GetFloatByLabel("card_charge_gold_per", "Value")) : 0.0;
}

KryCharacter* Character() {
    KryvaneGame* game = KryvaneGame::Get();
    return game ? game->m_CurrentCharacter : nullptr;
}

void ChargeSelected(s32 operation) {
    KryCardWidget* widget = KryCardWidgetUtil::Selected();
    KryCard* card = widget ? widget->GetCard() : nullptr;
    if (!card) return;
    // The charging page counts again after each purchase.
    KryGUIChargeWidget* page = KryGUIChargeWidget::Get();
    // Operation 0 fills the card, any other value buys one charge. The void casts give both arms
    // of the conditional one type.
    if (operation == 0)
        page ? void(page->ChargeFull(card)) : void(KryChargeFull(Character(), card));
    else
        page ? void(page->ChargeOne(card)) : void(KryChargeOne(Character(), card));
}

}  // namespace

bool KryChargeOne(KryCharacter* ch, IKryCard* card) {
    if (!ch || !card || card->GetCardKind() != kKryItemCard) return false;
    const u32 cost = card->GetChargeCost();
    // The cap is held to 255 because the count is stored as a u8: one more would wrap to 0.
    if (ch->m_Gold < cost || card->GetCharges() >= std::min<u32>(card->GetChargeCap(), 255)) return false;
    ch->m_Gold -= cost;
    ch->UpdateSlotPurchaseHint();
    const f64 g = ch->m_ModeFlag == 2 ? 0.0 : GoldPerCharge();
    const f64 adjusted = f64(ch->m_CollectedAdjGold) - f64(cost) * g;
    // Clamped before the cast, since converting a negative double to u32 is undefined. With 100
    // collected and a cost of 50, a rate of 0.5 leaves 75, a rate of 3 leaves 0.
    ch->m_CollectedAdjGold = u32(std::clamp(adjusted, 0.0, 4294967295.0));
    card->SetCharges(u8(card->GetCharges() + 1));
    // Added in 64 bits, so the total stops at the u32 maximum instead of wrapping.
    ch->m_ChargeGold = u32(std::min<u64>(u64(ch->m_ChargeGold) + cost, 0xFFFFFFFFu));
    KryGameData::AddAchievementProgress(kChargesAchievement, 1);
    KryGameData::AddAchievementProgress(kChargeGoldAchievement, s32(std::min<u32>(cost, INT32_MAX)));
    return true;
}

u32 KryChargeFull(KryCharacter* ch, IKryCard* card) {
    u32 bought = 0;
    while (KryChargeOne(ch, card)) ++bought;
    return bought;
}

void KryInstallCardCharging() { KryGetCardScreenHooks().m_Charge = &ChargeSelected; }
