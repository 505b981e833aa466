/*
 * Shows the hero's chargeable cards as a grid and spends gold on the picked one. The first
 * UpdateAt binds the loaded widgets and fills the grid; later ones reload the layout when the
 * input switches to or from the pad, then refresh the apply button. The picked card is the held
 * card reached through KryGUIPadSupportingControls, so RebuildCardList lets go of it before
 * replacing the widgets. Purchases run through ChargeOne and ChargeFull, which recount what can
 * still be charged but leave the grid as it is until a rebuild event.
 */
#include "game/npc/kry_gui_charge_widget.h"

#include "engine/core/files/basic_serializator.h"
#include "engine/core/resources/string_table.h"
#include "engine/core/root/log.h"
#include "engine/core/root/root.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_checkbox.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_sprite_widget.h"
#include "engine/gui/gui_text_widget.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kryvane_game.h"
#include "game/cards/kry_card.h"
#include "game/cards/kry_card_variant.h"
#include "game/cards/widget/kry_card_widget.h"
#include "game/gui/kry_gui_child.h"
#include "game/gui/look/kry_gui_params.h"
#include "game/gui/widgets/kry_gui_list_box.h"
#include "game/npc/kry_card_charging.h"

#include <algorithm>
#include <cstdio>
#include <vector>

VEK_IMPLEMENT_CLASS(KryGUIChargeWidget, "KryGUIChargeWidget",
                    Vek::ClassSpec<KryGUIChargeWidget>().ByName().Stored().Base<KryGUIPadSupportingControls>())

namespace {

constexpr s32 kColumns = 4;
constexpr f32 kColumnWidth = 120, kRowHeight = 180, kGridLeft = 80, kGridTop = 80;

KryCharacter* Hero() {
    KryvaneGame* game = KryvaneGame::Exists() ? KryvaneGame::Get() : nullptr;
    return game ? game->m_CurrentCharacter : nullptr;
}

VekString Text(const char* key) { return Vek::Root::Get()->GetString(VekString(key)); }

// A card that can be charged at all: no pre-death slot, an identified
// variant and, for a magic or legendary one, the level it asks for.
bool IsChargeableKind(const KryCard* card, const KryCharacter* hero) {
    // The level is left to the callers, which compare LevelNeeded with the hero's. A null card is
    // refused here, so a failed cast can be passed straight in.
    if (!card || !hero || card->GetCardKind() != kKryItemCard || card->m_PreDeathSlot >= 0) return false;
    const KryCardVariant* variant = card->GetCurrentVariant();
    return variant && variant->GetState() > 1;
}

u32 LevelNeeded(const KryCard* card) {
    const KryCardVariant* variant = card->GetCurrentVariant();
    const u8 rarity = variant ? variant->GetRarity() : 0;
    // A requirement of 10 gives 10 for rarity 0, 13 for rarity 1 and 15 for rarity 2.
    return u32(card->GetReq()) + (rarity == 1 ? 3 : rarity == 2 ? 5 : 0);
}

// A cap above 255 counts as 255: with a cap of 300 a card is full at 255 charges.
bool IsFull(const KryCard* card) { return card->GetCharges() >= std::min<u32>(card->GetChargeCap(), 255); }

KryGUIButtonParam* ParamOf(Vek::GUIWidget* button) {
    if (!button) return nullptr;
    for (Vek::GUIWidget* w : button->m_Widgets.Members())
        if (auto* param = Vek::VekCast<KryGUIButtonParam>(w)) return param;
    return nullptr;
}

void RemoveChild(Vek::GUIWidget* parent, const char* name) {
    if (Vek::GUIWidget* child = KryGuiChild<Vek::GUIWidget>(parent, name)) {
        // Keeps the child alive until it has left its parents, which may hold the last references
        // to it.
        Vek::RefPtr<Vek::GUIWidget> hold(child);
        child->RemoveFromParents();
    }
}

KryCard* HeldItemCard() {
    KryCardWidget* held = KryGUIPadSupportingControls::HeldCard();
    KryCard* card = held ? held->GetCard() : nullptr;
    return card && card->GetCardKind() == kKryItemCard ? card : nullptr;
}

}  // namespace

KryGUIChargeWidget::KryGUIChargeWidget(const VekString& name) : KryGUIPadSupportingControls(name) {}

KryGUIChargeWidget::~KryGUIChargeWidget() { DropHeldCard(); }

bool KryGUIChargeWidget::IsListed(const KryCard* card) const {
    const KryCharacter* hero = Hero();
    if (!IsChargeableKind(card, hero)) return false;
    const Vek::GUICheckbox* all = m_AllCards.Get();
    if (!(all && all->m_Checked) && IsFull(card)) return false;
    const KryCardVariant* variant = card->GetCurrentVariant();
    return variant->GetRarity() == 0 || LevelNeeded(card) <= hero->m_Level;
}

void KryGUIChargeWidget::LoadLayout() {
    // Works on a copy, because RemoveObject changes the list being walked.
    std::vector<Vek::RefPtr<Vek::GUIWidget>> old(m_Widgets.Members().begin(), m_Widgets.Members().end());
    for (auto& w : old) RemoveObject(w.Get());
    m_Cards.Reset(nullptr);
    m_Items.Reset(nullptr);
    m_AllCards.Reset(nullptr);
    m_NoneLabel.Reset(nullptr);
    Vek::File* file = Vek::Root::Get()->OpenFile(VekString(kLayoutFile), true);
    // The old widgets are gone by now, so a missing file leaves the page empty and m_Cards null;
    // UpdateAt then tries BindLayout again, which returns early.
    if (!file) {
        Vek::Log(Vek::kLogError, "KryGUIChargeWidget -> load layout: %s is missing", kLayoutFile);
        return;
    }
    Vek::BasicSerializator ser(file, false);
    ser.LoadHierarchy(this, false, false);
    file->Release();
    BindLayout();
}

void KryGUIChargeWidget::BindLayout() {
    auto* cards = KryGuiChild<KryGUIListBox>(this, "cards");
    if (!cards) return;
    m_Cards.Reset(cards);
    const KryvaneGame* game = KryvaneGame::Exists() ? KryvaneGame::Get() : nullptr;
    if (game && game->GetPadControlMode() != 0) {
        // Not repeatable: a second run on the same widgets would add another 100. UpdateAt
        // therefore binds while m_Cards is null, and LoadLayout brings in fresh widgets first.
        cards->SetSize(cards->m_Size.m_X, cards->m_Size.m_Y + 100);
        RemoveChild(this, "buy_upgr");
        RemoveChild(this, "separator mid");
    }
    m_Items.Reset(KryGuiChild<KryGUIListBoxSection>(cards, "Items"));
    m_AllCards.Reset(KryGuiChild<Vek::GUICheckbox>(this, "AllCards"));
    // Needs m_Items and m_AllCards bound: without the first nothing is filled, without the second
    // full cards are left out.
    RebuildCardList();
    CountChargeable();
}

void KryGUIChargeWidget::RebuildCardList() {
    // Comes first, because the held widget can be one of those removed below.
    DropHeldCard();
    KryGUIListBoxSection* items = m_Items.Get();
    KryCharacter* hero = Hero();
    if (!items) return;
    std::vector<Vek::RefPtr<Vek::GUIWidget>> old(items->m_Widgets.Members().begin(), items->m_Widgets.Members().end());
    for (auto& w : old) items->RemoveObject(w.Get());
    m_Listed = 0;
    if (!hero) return;
    const bool showAll = m_AllCards.Get() && m_AllCards->m_Checked;
    std::vector<KryCard*> listed;
    for (u32 i = 0; i < hero->GetCardCount(); ++i) {
        auto* card = dynamic_cast<KryCard*>(hero->GetCard(i));
        if (card && IsListed(card)) listed.push_back(card);
    }
    // Cards in a slot come first; within both groups the character's order is kept.
    std::stable_partition(listed.begin(), listed.end(), [](const KryCard* c) { return c->GetSlot() >= 0; });
    for (KryCard* card : listed) {
        Vek::RefPtr<KryCardWidget> w(new KryCardWidget(card->GetName(), 0, 0, 0));
        w->SetLocation(KryCardWidget::kLocationCharge);
        w->SetType(KryCardWidget::kTypeCard);
        w->SetCard(card);
        // Cards that CanUpgradeCard refuses, and full ones, stay visible but lose hover glow and
        // selection. The IsFull test matters with the box ticked; otherwise IsListed has already
        // left full cards out.
        if (!hero->CanUpgradeCard(card) || (showAll && IsFull(card)))
            w->m_Flags = (w->m_Flags & ~(KryCardWidget::kFlagHoverGlow | KryCardWidget::kFlagSelect)) |
                         KryCardWidget::kFlagLevelTintAlways;
        // The sixth card has index 5, so column 1 and row 1: x = 80 + 120 = 200, y = 80 + 180 =
        // 260.
        w->SetPosition(
            {kGridLeft + kColumnWidth * f32(m_Listed % kColumns), kGridTop + kRowHeight * f32(m_Listed / kColumns), 0});
        items->InsertObject(w.Get(), VEK_GROUP_DEFAULT, 1);
        ++m_Listed;
    }
    // Rounds up: 9 cards give 2 + 1 = 3 rows and a height of 540. The scrollbar is updated after
    // the resize so that it works with the new height.
    const s32 rows = m_Listed / kColumns + (m_Listed % kColumns != 0 ? 1 : 0);
    items->SetSize(items->m_Size.m_X, kRowHeight * f32(rows));
    if (KryGUIListBox* cards = m_Cards.Get()) cards->UpdateScrollbar();
}

void KryGUIChargeWidget::CountChargeable() {
    m_Chargeable = m_Affordable = 0;
    const KryCharacter* hero = Hero();
    if (!hero) return;
    for (u32 i = 0; i < hero->GetCardCount(); ++i) {
        const auto* card = dynamic_cast<const KryCard*>(hero->GetCard(i));
        if (!IsChargeableKind(card, hero) || LevelNeeded(card) > hero->m_Level || IsFull(card)) continue;
        ++m_Chargeable;
        // The card is weighed against the whole purse on its own: with 100 gold, two cards at 60
        // both count, though the gold covers just one of them.
        if (hero->m_Gold >= card->GetChargeCost()) ++m_Affordable;
    }
}

bool KryGUIChargeWidget::ChargeOne(IKryCard* card) {
    const bool charged = KryChargeOne(Hero(), card);
    CountChargeable();
    return charged;
}

u32 KryGUIChargeWidget::ChargeFull(IKryCard* card) {
    const u32 bought = KryChargeFull(Hero(), card);
    CountChargeable();
    return bought;
}

void KryGUIChargeWidget::RefreshApplyButton(VekTime dt) {
    auto* button = KryGuiChild<Vek::GUIButton>(this, "buy_upgr");
    if (!button) return;
    const KryCharacter* hero = Hero();
    KryCard* picked = HeldItemCard();
    const u32 cost = picked ? picked->GetChargeCost() : 0;
    const bool goldShort = !hero || hero->m_Gold < cost;
    const bool enabled = picked && !IsFull(picked) && !goldShort;
    button->m_Enabled = enabled;
    // Inactive means a picked card the gold can't pay for. With nothing picked, or a full card
    // picked and gold enough, the button is disabled but still active.
    const bool active = !(picked && goldShort);
    if (KryGUIButtonParam* param = ParamOf(button)) param->m_Active = active;
    auto* label = KryGuiChild<Vek::GUITextWidget>(button, "label");
    auto* costText = KryGuiChild<Vek::GUITextWidget>(button, "cost");
    if (label) {
        label->m_Table = false;
        label->SetLabel(Text(picked ? "wnd_charge_apply_btn" : "wnd_charge_apply_btn_pick"));
        if (picked) {
            label->SetPosition({48, label->m_Position.m_Y, label->m_Position.m_Z});
            label->SetHorizontalAlign(0);
        } else {
            label->SetPosition(
                {(button->m_Size.m_X - label->m_Size.m_X) / 2, label->m_Position.m_Y, label->m_Position.m_Z});
            label->SetHorizontalAlign(2);
        }
    }
    if (costText) {
        costText->m_Table = false;
        if (picked) {
            char amount[16];
            // The price is printed as signed, so it is capped at INT32_MAX to keep it from showing
            // as negative.
            std::snprintf(amount, sizeof(amount), "%d", s32(std::min<u32>(cost, INT32_MAX)));
            costText->SetLabel(Vek::FormatText(Text("wnd_charge_card_price"), 1, amount));
            if (auto icons = KryGetCardHooks().m_DrawerIcons) costText->SetSpriteInfoArray(icons());
        } else {
            costText->SetLabel(VekString(""));
        }
    }
    const f32 target = enabled && active ? 1.0f : 0.0f;
    const f32 step = 4.0f * f32(dt);
    // Moves at 4 per second, a quarter of a second from dark to full, and stops at the target
    // instead of passing it.
    m_Glow = m_Glow < target ? std::min(target, m_Glow + step) : std::max(target, m_Glow - step);
    // Replaces the alpha and keeps the colour; the alpha peaks at 96, so half glow gives 48.
    if (auto* glow = KryGuiChild<Vek::GUISpriteWidget>(button, "glow"))
        glow->m_Color = Vek::Color((glow->m_Color.m_Value & 0xFFFFFFu) | (u32(96.0f * m_Glow) << 24));
    // The tooltip goes by the counts over the hero's cards, not by the picked card.
    if (m_Chargeable > 0)
        button->SetTooltipText(m_Affordable > 0 ? VekString("") : Text("wnd_charge_btn_nocash_ttip"));
    else
        button->SetTooltipText(Text("wnd_charge_btn_allmax_ttip"));
}

bool KryGUIChargeWidget::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    // Keeps the page alive to the end of the call, should leaving it drop the last other
    // reference.
    Vek::RefPtr<KryGUIChargeWidget> self(this);
    Vek::InputState& in = Vek::Root::Get()->GetInput();
    if (!m_NoneLabel.Get()) m_NoneLabel.Reset(KryGuiChild<Vek::GUITextWidget>(this, "lbl_none"));
    if (!m_Cards.Get()) {
        m_PadLayout = in.m_PadInput;
        BindLayout();
    } else if (bool(in.m_PadInput) != m_PadLayout) {
        m_PadLayout = in.m_PadInput;
        LoadLayout();
        m_NoneLabel.Reset(KryGuiChild<Vek::GUITextWidget>(this, "lbl_none"));
    }
    if (Vek::GUITextWidget* none = m_NoneLabel.Get())
        none->m_Color = Vek::Color((none->m_Color.m_Value & 0xFFFFFFu) | (m_Listed == 0 ? 192u << 24 : 0u));
    RefreshApplyButton(dt);
    const Vek::VekController* pad = in.m_PadInput ? in.m_ActiveController : nullptr;
    // Ignored while input is blocked. The block set before leaving keeps other code that checks
    // for it from acting on the same press.
    if (pad && !in.m_InputBlocked && pad->IsButtonPressed(Vek::kPadB)) {
        in.BlockForFrame();
        RefreshParents();
        return false;
    }
    return KryGUIPadSupportingControls::UpdateAt(dt, x, y, z);
}

bool KryGUIChargeWidget::OnEvent(Vek::Event& event) {
    if (!event.Is(Vek::GUINotifyEvent::Kind)) return KryGUIPadSupportingControls::OnEvent(event);
    Vek::RefPtr<KryGUIChargeWidget> self(this);
    switch (event.m_Param) {
        case kEventChargeOne:
            // Charges the held card, whoever sent the event; with no item card held the event is
            // used up without effect.
            if (KryCard* card = HeldItemCard()) ChargeOne(card);
            return false;
        case kEventRebuild:
            RebuildCardList();
            CountChargeable();
            return false;
        case kEventBack: RefreshParents(); return false;
        default: return KryGUIPadSupportingControls::OnEvent(event);
    }
}
