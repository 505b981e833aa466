// The card widget's tooltips: the card with its header and the hints of the
// lower bar and the panes, and the tooltip of a locked bar slot.

#include "engine/core/root/root.h"
#include "engine/gui/base/tooltip.h"
#include "engine/gui/base/tooltip_system.h"
#include "game/app/character/kry_character.h"
#include "game/app/kryvane_game.h"
#include "game/cards/kry_card.h"
#include "game/cards/kry_card_util.h"
#include "game/cards/widget/kry_card_widget.h"
#include "game/cards/widget/kry_card_widget_util.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/dungeon/kry_dungeon_base.h"

#include <algorithm>
#include <cstdlib>

namespace {

using namespace KryCardWidgetUtil;

using KryCards::Printf;
using KryCards::Text;

const Vek::Color& kGrey = kTooltipGrey;
const Vek::Color& kWhite = kTooltipWhite;
const Vek::Color kTitleColours[3] = {Vek::Color(255, 255, 255, 255), Vek::Color(122, 169, 255, 255),
                                     Vek::Color(187, 100, 245, 255)};



// The pad form of a hint key while the last input came from a pad.
std::string HintKey(const char* key) { return PadActive() ? std::string(key) + "_pad" : std::string(key); }

void Line(Vek::ToolTip* t, const VekString& text, Vek::Color colour, s32 font = 0, s32 flags = 22, f32 spacing = 1.2f,
          s32 bottom = 0) {
    t->AddText(text.c_str(), font, flags, colour, TooltipIcons(), 0, 0, 0, bottom, spacing);
}

void DelimiterOnce(Vek::ToolTip* t, bool& added) {
    if (added) return;
    t->AddDelimiter(0, 2, 0, 6);
    added = true;
}

// Keeps a tooltip of half width h on screen.
void RightEdge(f32 sx, f32 sy, f32 h, s32& x, s32& y) {
    const f32 overflow = sx + h - f32(Vek::Root::Get()->GetScreenWidth());
    if (overflow >= 0) {
        x = s32(sx - overflow - 15);
        y = s32(sy - 80);
    }
}

}  // namespace

void KryCardWidget::AddCardHeader(Vek::ToolTip* tooltip, KryCard* card, KryCardVariant* variant) {
    if (!tooltip || !card) return;
    KryCardVariant* v = variant ? variant : card->m_CurrentVariant;
    const u32 rarity = v ? std::min<u32>(v->GetRarity(), 2) : 0;
    std::string nameKey;
    if (v && rarity == 2) nameKey = v->GetLegendTextKey(1).c_str();
    if (nameKey.empty()) nameKey = Printf("crd_%u_name", u32(card->GetCardId()));
    Line(tooltip, Text(nameKey), kTitleColours[rarity], 7);
    const u32 level = v && v->GetState() >= 2 ? v->GetState() - 1 : 1;
    static const char* kKinds[3] = {"crd_kind_artifact", "crd_kind_item", "crd_kind_spell"};
    const VekString levelLine =
        KryCards::Format(Text(Printf("crd_level_%u_ttip", level)), Text(kKinds[std::min<u32>(card->GetCardKind(), 2)]).c_str());
    Line(tooltip, levelLine, kGrey);
    card->BuildTooltip(tooltip, TooltipIcons(), v);
}

bool KryCardWidget::AddUseStateLine(Vek::ToolTip* tooltip, bool& delimiter, const char* hintKey) {
    KryCard* card = GetCard();
    KryCharacter* ch = CurrentCharacter();
    if (!tooltip || !card || !ch) return false;
    auto* usable = Vek::VekCast<KryUsableCard>(card);
    if (!usable) return false;
    DelimiterOnce(tooltip, delimiter);
    if (card->GetCardKind() == kKrySpellCard && !IsSpellAffordable(card)) {
        Line(tooltip, Text("crd_nomana"), kWhite);
        return true;
    }
    if (card->GetCardKind() == kKryItemCard && !card->HasCharges()) {
        Line(tooltip, Text("crd_item_no_charges"), kWhite);
        return true;
    }
    if (m_Location == kLocationBar && card->IsDisabled()) return true;
    if (KryDungeonBase::GetCurrent()) {
        if (usable->m_NeedsTarget && !usable->HasTarget()) Line(tooltip, Text(usable->GetNoTargetTextId()), kWhite);
        Line(tooltip, Text(usable->CanUse(ch) ? HintKey(hintKey) : usable->GetCannotUseTextId()), kWhite);
    } else if (usable->IsUsableInTown()) {
        Line(tooltip, Text(usable->CanUse(ch) ? HintKey(hintKey) : usable->GetCannotUseTextId()), kWhite);
    } else {
        Line(tooltip, Text("crd_unusable_outside_dung"), kWhite);
    }
    return true;
}

void KryCardWidget::ShowLockedSlotTooltip() {
    KryCharacter* ch = CurrentCharacter();
    KryvaneGame* game = KryvaneGame::Get();
    if (!ch || !game || m_Slot < ch->m_OpenCardSlots) return;
    Vek::TooltipSystem* system = Vek::TooltipSystem::Get();
    Vek::ToolTip* t = system ? system->StartTooltip(s32(m_Position.m_X), s32(m_Position.m_Y - 104), 280, 0, nullptr, 9)
                             : nullptr;
    if (!t) return;
    if (m_Slot == ch->m_OpenCardSlots) {
        const s32 price = game->GetCardSlotPrice(s32(ch->m_OpenCardSlots) + 1);
        Line(t, Text(s64(price) > s64(ch->m_Gold) ? "crd_slot_locked_ttip_find" : "crd_slot_locked_ttip_ready"), kGrey,
             0, 22, 1.2f, 5);
        Line(t, KryCards::Format(Text("crd_slot_locked_ttip_price"), std::to_string(price).c_str()), kGrey);
    } else {
        Line(t, Text("crd_slot_locked_ttip"), kGrey);
    }
}

void KryCardWidget::ShowCardTooltip(f32 x, f32 y) {
    KryCard* card = GetCard();
    KryCharacter* ch = CurrentCharacter();
    if (card)
        if (KryDungeonBase* dungeon = KryDungeonBase::GetCurrent())
            if (auto* player = Vek::VekCast<KryPlayerObj>(dungeon->GetPlayerObj()))
                player->SetHoveredCard(card, GetShownVariant());
    if (m_Type != kTypeCard) return;
    if (!card) {
        if (m_Location == kLocationBar) ShowLockedSlotTooltip();
        return;
    }
    KryCardVariant* v = GetShownVariant();
    const s32 width = card->GetTooltipWidth() + GetTooltipWidthOffset(card);
    s32 tx = s32(m_ScreenPos.m_X), ty = s32(m_ScreenPos.m_Y - m_Size.m_Y / 2 - 5 * m_Highlight);
    RightEdge(m_ScreenPos.m_X, m_ScreenPos.m_Y, 140, tx, ty);
    Vek::TooltipSystem* system = Vek::TooltipSystem::Get();
    Vek::ToolTip* t = system ? system->StartTooltip(tx, ty, width, 0, nullptr, 9) : nullptr;
    if (!t) return;
    if (v && v->GetState() == 1) {
        Line(t, Text(IsLegendaryLook() ? "kry_crd_disco_unident_leg" : "kry_crd_disco_unident"), kGrey);
        return;
    }
    AddCardHeader(t, card, v);
    bool delimiter = false;
    if (m_Location == kLocationBar) {
        AddUseStateLine(t, delimiter, "crd_in_bar_rmb_use");
        if (KryGetCardHooks().m_CardsWindowOpen && KryGetCardHooks().m_CardsWindowOpen())
            Line(t, Text(HintKey("crd_in_bar_lmb_remove")), kWhite);
        if (ch && m_BarSlot >= 0) {
            if (ch->m_BlockedSlots & (1u << (m_BarSlot + 1))) Line(t, Text(HintKey("crd_loosen")), kWhite);
            if (m_BarSlot < s32(KryCharacter::kCardSlots) && ch->m_SlotCooldowns[m_BarSlot] > 0) {
                DelimiterOnce(t, delimiter);
                Line(t, KryCards::Format(Text("crd_spiderwebbed"), Printf("%3.1f", ch->m_SlotCooldowns[m_BarSlot]).c_str()),
                     kWhite);
            }
        }
        if (card->m_BossBlocked) {
            DelimiterOnce(t, delimiter);
            Line(t, Text("crd_bossdisabled"), kWhite);
        }
        if (card->IsImposed()) {
            DelimiterOnce(t, delimiter);
            Line(t, Text("crd_imposed"), kWhite);
        }
        if (card->IsManaBlocked()) {
            DelimiterOnce(t, delimiter);
            Line(t, Text("crd_manadisabled"), kWhite);
        }
    } else if (m_Location == kLocationPane || m_Location == kLocationNotify) {
        DelimiterOnce(t, delimiter);
        if (card->m_Slot >= 0)
            Line(t, Text(HintKey("crd_in_pane_lmb_remove")), kWhite);
        else if (CanAssignToFreeSlot(card))
            Line(t, Text(HintKey("crd_in_pane_lmb_equip")), kWhite);
        else if (const char* key = GetCannotEquipTextId(card); key && *key)
            Line(t, Text(key), kWhite);
    }
}
