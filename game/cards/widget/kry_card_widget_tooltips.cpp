// The card widget's tooltips: the card with its header, its effect or
// recharge time and the hints of the lower bar and the panes, and the
// tooltip of a locked bar slot.

#include "engine/core/resources/string_table.h"
#include "engine/core/root/root.h"
#include "engine/gui/base/tooltip.h"
#include "engine/gui/base/tooltip_system.h"
#include "game/app/character/kry_character.h"
#include "game/app/kryvane_game.h"
#include "game/cards/kry_card.h"
#include "game/cards/kry_card_util.h"
#include "game/cards/widget/kry_card_screens.h"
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

// The two references bind to the shared tooltip colours and copy nothing, so a change to those
// constants shows in all lines built here.
const Vek::Color& kGrey = kTooltipGrey;
const Vek::Color& kWhite = kTooltipWhite;
// Indexed by rarity from 0 to 2. Code that reads a rarity from a variant must clamp it to 2 first,
// as AddCardHeader does, or the index runs past the array.
const Vek::Color kTitleColours[3] = {Vek::Color(255, 255, 255, 255), Vek::Color(122, 169, 255, 255),
                                     Vek::Color(187, 100, 245, 255)};



// The pad form of a hint key while the last input came from a pad.
std::string HintKey(const char* key) { return PadActive() ? std::string(key) + "_pad" : std::string(key); }

// The parameters are ordered by how often callers change them, and AddText takes them in another
// order: here spacing comes before bottom, there bottom comes before spacing.
void Line(Vek::ToolTip* t, const VekString& text, Vek::Color colour, s32 font = 0, s32 flags = 22, f32 spacing = 1.2f,
          s32 bottom = 0) {
    t->AddText(text.c_str(), font, flags, colour, TooltipIcons(), 0, 0, 0, bottom, spacing);
}

// The caller owns the flag and passes the same one through a whole tooltip, so whichever section
// writes first draws the separator and later calls add nothing.
void DelimiterOnce(Vek::ToolTip* t, bool& added) {
    if (added) return;
    t->AddDelimiter(0, 2, 0, 6);
    added = true;
}

// Keeps a tooltip of half width h on screen.
void RightEdge(f32 sx, f32 sy, f32 h, s32& x, s32& y) {
    // With a screen 1920 wide, sx 1850 and h 140, the overflow is 70 and x becomes 1850 - 70 - 15
    // = 1765. The right edge then lies at 1905, 15 inside the screen.
    const f32 overflow = sx + h - f32(Vek::Root::Get()->GetScreenWidth());
    // A tooltip that just touches the edge (overflow 0) is moved too. Both outputs are overwritten
    // together, so the y the caller worked out is replaced by sy - 80; otherwise both stay as they
    // were.
    if (overflow >= 0) {
        x = s32(sx - overflow - 15);
        y = s32(sy - 80);
    }
}

}  // namespace

// The closing nullptr ends the list and must stay last. Some of these keys are put together at run
// time, such as crd_lvl_ plus a number, so a search for the full key may find no other use.
const char* const KryCardWidget::kTooltipKeys[] = {"crd_lvl_0",
                                                   "crd_lvl_1",
                                                   "crd_lvl_2",
                                                   "crd_level_ttip",
                                                   "crd_rarity_0",
                                                   "crd_rarity_1",
                                                   "crd_rarity_2",
                                                   "crd_type_0",
                                                   "crd_type_1",
                                                   "crd_type_2",
                                                   "crd_effect_remaining_ttip",
                                                   "crd_general_cooldown",
                                                   "crd_disabled_during_upgr_ttip",
                                                   "crd_in_bar_rmb",
                                                   "crd_in_bar_rmb_pad",
                                                   "crd_in_bar_lmb_remove",
                                                   "crd_in_bar_lmb_remove_pad",
                                                   "crd_loosen",
                                                   "crd_loosen_pad",
                                                   "crd_spiderwebbed",
                                                   "crd_bossdisabled",
                                                   "crd_imposed",
                                                   "crd_manadisabled",
                                                   "crd_spell_no_mana",
                                                   "crd_item_no_charges",
                                                   "crd_unusable_outside_dung",
                                                   "crd_generic_cannot_use",
                                                   "crd_cannot_drink_potion_hp",
                                                   "crd_cannot_drink_potion_mana",
                                                   "crd_amulet_disabled_insane",
                                                   nullptr};

// Gives an empty text for a null card and for any state outside 2 to 4, so callers can append the
// result without a check.
VekString KryCardWidget::LevelText(KryCard* card, KryCardVariant* variant) {
    if (!card) return VekString();
    const KryCardVariant* v = variant ? variant : card->m_CurrentVariant;
    // States 2, 3 and 4 become levels 0, 1 and 2. The cast to signed comes before the subtraction,
    // so a missing variant gives -2 and not a huge unsigned number.
    const s32 level = s32(v ? v->GetState() : 0) - 2;
    static const char* const kMarks[3] = {"\\s6", "\\s7", "\\s8"};
    const KryCardVariant* current = card->m_CurrentVariant;
    // The mark follows the rarity of the card's current variant, even when the level comes from
    // another variant passed in.
    const std::string_view mark = kMarks[current ? std::min<u32>(current->GetRarity(), 2) : 0];
    if (level < 0 || level > 2) return VekString();
    const VekString format = Text(Printf("crd_lvl_%d", level));
    // The number after the format is the count of arguments that follow and must match them. Level
    // 0 passes one empty text, level 1 the mark twice and level 2 three times.
    return level == 0   ? VekString(Vek::FormatText(format, 1, std::string_view()))
           : level == 1 ? VekString(Vek::FormatText(format, 2, mark, mark))
                        : VekString(Vek::FormatText(format, 3, mark, mark, mark));
}

// Writes from top to bottom: title, level line, delimiter, the card's own text, then the legendary
// text and the notes if there are any. A null variant means the card's current one.
void KryCardWidget::AddCardHeader(Vek::ToolTip* tooltip, KryCard* card, KryCardVariant* variant) {
    if (!tooltip || !card) return;
    KryCardVariant* v = variant ? variant : card->m_CurrentVariant;
    const u32 rarity = v ? std::min<u32>(v->GetRarity(), 2) : 0;
    const s32 level = s32(v ? v->GetState() : 0) - 2;
    const VekString levelText = LevelText(card, v);
    VekString name;
    card->GetDescription(name, v);
    Line(tooltip, name + " " + levelText, kTitleColours[rarity], 7);
    // Levels are shown counting from 1, so state 2 reads as 1 and state 4 as 3. The texts are kept
    // in named locals because the format call below takes views into them.
    const std::string number = Printf("%d", level + 1);
    const VekString rarityText = Text(Printf("crd_rarity_%u", rarity));
    const VekString kindText = Text(Printf("crd_type_%u", std::min<u32>(card->GetCardKind(), 2)));
    Line(tooltip,
         VekString(Vek::FormatText(Text("crd_level_ttip"), 3, std::string_view(number), std::string_view(rarityText),
                                   std::string_view(kindText))),
         kGrey);
    tooltip->AddDelimiter(0, 0, 0, 0);
    card->BuildTooltip(tooltip, TooltipIcons(), v);
    // Rarity was clamped above, so any value of 2 or more gets the legendary text, whose key is
    // built from the card's legend id for this variant.
    if (v && rarity == 2)
        Line(tooltip, Text(Printf("crd_leg_%d_desc_core", card->GetLegendId(v))), kTitleColours[2], 2, 22, 1.0f);
    // Notes are optional: the key is looked up first, so a card without them gets no extra line.
    if (const std::string notes = Printf("crd_%u_ttip_notes", u32(card->GetCardId())); KryCards::HasText(notes))
        Line(tooltip, Text(notes), kGrey, 3, 26);
}

// Returns true only when IsUseRefused reports a refusal. False does not mean that nothing was
// written, since the no-mana, no-charges and use lines also end in false.
bool KryCardWidget::AddUseStateLine(Vek::ToolTip* tooltip, bool& delimiter, const char* hintKey) {
    KryCard* card = GetCard();
    KryCharacter* ch = CurrentCharacter();
    if (!tooltip || !card) return false;
    const KryCardKind kind = card->GetCardKind();
    // An artifact is not used: it may only say why it does nothing now.
    if (kind == kKryArtifactCard) return card->IsUseRefused(tooltip, ch, kWhite);
    auto* usable = Vek::VekCast<KryUsableCard>(card);
    if (!usable) return false;
    if (kind == kKrySpellCard) {
        // For a spell the separator comes before the mana test, so it stands above either outcome.
        DelimiterOnce(tooltip, delimiter);
        if (!IsSpellAffordable(card)) {
            Line(tooltip, Text("crd_spell_no_mana"), kWhite);
            return false;
        }
    } else if (KryCardVariant* shown = GetShownVariant();
               (shown && shown != card->m_CurrentVariant) || !card->HasCharges()) {
        // Reached by a usable card that is not a spell, either when the widget shows a variant
        // other than the current one or when the card has no charges.
        Line(tooltip, Text("crd_item_no_charges"), kWhite);
        return false;
    }
    // Asked before the target and use lines, so a refusal replaces them.
    if (card->IsUseRefused(tooltip, ch, kWhite)) return true;
    // The bar's lines below tell why a disabled card rests.
    if (m_Location == kLocationBar && card->IsDisabled()) return false;
    const u8 id = card->GetCardId();
    // These ids count as needing a target even when m_NeedsTarget is not set. Id 31 counts for any
    // usable kind, the other three only for spells: id 41 on an item is not included.
    const bool targetById = id == 31 || (kind == kKrySpellCard && (id == 41 || id == 51 || id == 59));
    // The pad form applies only to the use hint; the reason key is taken as the card gives it.
    // Without a character the reason is shown, because CanUse needs one.
    const auto useLine = [&] {
        Line(tooltip, Text(ch && usable->CanUse(ch) ? HintKey(hintKey) : usable->GetCannotUseTextId()), kWhite);
    };
    if (KryDungeonBase::GetCurrent()) {
        // The missing target is an extra line; the use line still follows it.
        if ((usable->m_NeedsTarget || targetById) && !usable->HasTarget())
            Line(tooltip, Text(usable->GetNoTargetTextId()), kWhite);
        useLine();
    } else if (usable->IsUsableInTown()) {
        useLine();
    } else {
        Line(tooltip, Text("crd_unusable_outside_dung"), kWhite);
    }
    return false;
}

// Fills a tooltip that has already been started. One delimiter flag is shared by the time, use and
// state lines.
void KryCardWidget::BuildHintTooltip(Vek::ToolTip* t) {
    KryCard* card = GetCard();
    KryCharacter* ch = CurrentCharacter();
    if (!t || !card) return;
    AddCardHeader(t, card, GetShownVariant());
    bool delimiter = false;
    // An active card tells the time its effect has left, a recharging one the time until it is ready.
    if (card->GetRechargeFraction() > 0) {
        if (card->IsActive()) {
            DelimiterOnce(t, delimiter);
            card->AddRemainingEffectTooltip(t, TooltipIcons(), GetShownVariant());
        } else if (Vek::VekCast<KryUsableCard>(card)) {
            DelimiterOnce(t, delimiter);
            // The fraction is the part of the recharge still to go: a cooldown of 20 seconds at
            // 0.25 shows 5.0.
            const f32 seconds = card->GetCooldownTime(nullptr) * card->GetRechargeFraction();
            Line(t, KryCards::Format(Text("crd_general_cooldown"), Printf("%3.1f", seconds).c_str()), kWhite);
        }
    }
    if (m_Location == kLocationBar) {
        const KryCardScreenHooks& screens = KryGetCardScreenHooks();
        // The hook may be unset, so it is tested before the call. While the upgrade widget is up,
        // this line replaces all bar hints, and the early return also skips the closing empty
        // line.
        if (UpgradePanelShown() && screens.m_UpgradeWidget && screens.m_UpgradeWidget()) {
            t->AddDelimiter(0, 0, 0, 0);
            Line(t, Text("crd_disabled_during_upgr_ttip"), kWhite);
            return;
        }
        // Drawn before AddUseStateLine so that bar hints are set apart for artifacts too, which
        // add no separator of their own.
        DelimiterOnce(t, delimiter);
        AddUseStateLine(t, delimiter, "crd_in_bar_rmb");
        if (CardsWindowOpen()) Line(t, Text(HintKey("crd_in_bar_lmb_remove")), kWhite);
        // Guards both the shift and the array index below, as a widget may have a negative bar
        // slot.
        if (ch && m_BarSlot >= 0 && m_BarSlot < s32(KryCharacter::kCardSlots)) {
            // Bar slot n is held in bit n + 1, so slot 0 tests 0x2 and slot 3 tests 0x10.
            if (ch->m_BlockedSlots & (1u << (m_BarSlot + 1))) Line(t, Text(HintKey("crd_loosen")), kWhite);
            if (ch->m_SlotCooldowns[m_BarSlot] > 0) {
                DelimiterOnce(t, delimiter);
                Line(
                    t,
                    KryCards::Format(Text("crd_spiderwebbed"), Printf("%3.1f", ch->m_SlotCooldowns[m_BarSlot]).c_str()),
                    kWhite);
            }
        }
        // This and the next two states are independent, so a card held back for several reasons
        // lists each of them.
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
        // Exactly one case applies: a card already in a slot offers removal, one that fits a free
        // slot offers equipping, and otherwise the reason is shown if its key is neither null nor
        // empty.
        if (card->m_Slot >= 0)
            Line(t, Text(HintKey("crd_in_pane_lmb_remove")), kWhite);
        else if (CanAssignToFreeSlot(card))
            Line(t, Text(HintKey("crd_in_pane_lmb_equip")), kWhite);
        else if (const char* key = GetCannotEquipTextId(card); key && *key)
            Line(t, Text(key), kWhite);
    }
    t->AddEmptyLine(-5);
}

void KryCardWidget::ShowLockedSlotTooltip() {
    KryCharacter* ch = CurrentCharacter();
    KryvaneGame* game = KryvaneGame::Get();
    // Slots count from 0, so with 3 open slots 0 to 2 return here, slot 3 is the next to open and
    // shows its price, and slot 4 onward gets the plain locked text.
    if (!ch || !game || m_Slot < ch->m_OpenCardSlots) return;
    Vek::TooltipSystem* system = Vek::TooltipSystem::Get();
    Vek::ToolTip* t = system ? system->StartTooltip(s32(m_Position.m_X), s32(m_Position.m_Y - 104), 280, 0, nullptr, 9)
                             : nullptr;
    if (!t) return;
    if (m_Slot == ch->m_OpenCardSlots) {
        const s32 price = game->GetCardSlotPrice(s32(ch->m_OpenCardSlots) + 1);
        // Both amounts are widened to signed 64 bits so the comparison cannot go wrong through
        // mixed types. A price equal to the gold counts as ready.
        Line(t, Text(s64(price) > s64(ch->m_Gold) ? "crd_slot_locked_ttip_find" : "crd_slot_locked_ttip_ready"), kGrey,
             0, 22, 1.2f, 5);
        Line(t, KryCards::Format(Text("crd_slot_locked_ttip_price"), std::to_string(price).c_str()), kGrey);
    } else {
        Line(t, Text("crd_slot_locked_ttip"), kGrey);
    }
}

void KryCardWidget::ShowCardTooltip(f32 x, f32 y) {
    KryCard* card = GetCard();
    // Done before the type test below, so the player object learns the hovered card and variant
    // from widgets of other types too.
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
    const KryCardScreenHooks& screens = KryGetCardScreenHooks();
    // On the identify screen the hook fills the tooltip, and the return keeps the normal card text
    // out even when no tooltip could be started.
    if (m_Location == kLocationIdentify && screens.m_IdentifyOpen && screens.m_IdentifyOpen() &&
        screens.m_IdentifyTooltip) {
        Vek::TooltipSystem* system = Vek::TooltipSystem::Get();
        if (Vek::ToolTip* t =
                system ? system->StartTooltip(s32(m_ScreenPos.m_X), s32(m_ScreenPos.m_Y - 88), 280, 0, nullptr, 9)
                       : nullptr)
            screens.m_IdentifyTooltip(t, this);
        return;
    }
    const s32 width = card->GetTooltipWidth() + GetTooltipWidthOffset(card);
    // Anchors the tooltip at the widget's top edge, raised further by the highlight: centre 500,
    // height 120 and highlight 1 give 500 - 60 - 5 = 435.
    s32 tx = s32(m_ScreenPos.m_X), ty = s32(m_ScreenPos.m_Y - m_Size.m_Y / 2 - 5 * m_Highlight);
    RightEdge(m_ScreenPos.m_X, m_ScreenPos.m_Y, 140, tx, ty);
    Vek::TooltipSystem* system = Vek::TooltipSystem::Get();
    Vek::ToolTip* t = system ? system->StartTooltip(tx, ty, width, 0, nullptr, 9) : nullptr;
    if (!t) return;
    // State 1 is an unidentified card. This must stay ahead of BuildHintTooltip, whose header
    // would reveal the name and rarity.
    if (v && v->GetState() == 1) {
        Line(t, Text(IsLegendaryLook() ? "kry_crd_disco_unident_leg" : "kry_crd_disco_unident"), kGrey);
        return;
    }
    // Just after a refused use only the reason shows.
    if (m_RefusalCooldown >= 0) {
        // No header has been written on this path, so the flag starts fresh and the use state
        // lines make up the whole tooltip.
        bool delimiter = false;
        AddUseStateLine(t, delimiter, "crd_in_bar_rmb");
        return;
    }
    BuildHintTooltip(t);
}
