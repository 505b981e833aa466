// The card widget's tooltips that compare or price: a card now and after an
// upgrade or a downgrade with the runes and gold it costs, the icon hints,
// the tooltip of a rune place without a card and the legendary vote.

#include "engine/core/resources/string_table.h"
#include "engine/core/root/root.h"
#include "engine/graphics/render_state.h"
#include "engine/gui/base/tooltip.h"
#include "engine/gui/base/tooltip_system.h"
#include "game/app/character/kry_character.h"
#include "game/app/kryvane_game.h"
#include "game/cards/kry_card.h"
#include "game/cards/kry_card_util.h"
#include "game/cards/kry_card_variant.h"
#include "game/cards/widget/kry_card_widget.h"
#include "game/cards/widget/kry_card_widget_util.h"

#include <algorithm>
#include <cstdlib>

namespace {

using namespace KryCardWidgetUtil;

using KryCards::Printf;
using KryCards::Text;

// Builds the tooltips line by line: each entry point opens a box through Start, which gives null
// without a tooltip system, and then fills it through Line and its thin wrappers. ShowSlotTooltip
// hands over to ShowLevelChangeTooltip when the place holds a card, and both that method and
// ShowIconHint price the change with GoldCost and AddRuneCostLines. Those rune lines share the
// static s_RuneIcons, which each call rewrites. Where a box may cross a screen edge, it is opened
// first and then moved with Place. KryApplyFadeTint stands apart and only sets render state.
const Vek::Color kGold(252, 218, 146, 255);
const Vek::Color& kWhite = kTooltipWhite;
const Vek::Color& kGrey = kTooltipGrey;



void Line(Vek::ToolTip* t, const VekString& text, Vek::Color colour, s32 font, s32 flags, s32 left, s32 top, s32 right,
          s32 bottom, bool icons = true) {
    t->AddText(text.c_str(), font, flags, colour, icons ? TooltipIcons() : nullptr, left, top, right, bottom, 1.2f);
}
void GoldTitle(Vek::ToolTip* t, const VekString& text, s32 top = -5, s32 bottom = 5) {
    Line(t, text, kGold, 7, 22, 0, top, 0, bottom);
}
void CostLine(Vek::ToolTip* t, const VekString& text) { Line(t, text, kWhite, 0, 22, 0, 0, 0, 0); }
void HintLine(Vek::ToolTip* t, const VekString& text) { Line(t, text, kWhite, 0, 22, 0, 7, 0, 0); }

f32 ScreenWidth() {
    Vek::Root* root = Vek::Root::Get();
    return f32(root->GetScreenWidth());
}

// Moves the shown tooltip (its box and its block) to a new anchor.
void Place(s32 x, s32 y, u8 placement) {
    Vek::TooltipSystem* system = Vek::TooltipSystem::Get();
    if (!system) return;
    system->m_X = x;
    system->m_Y = y;
    system->m_Placement = placement;
    if (system->m_Content) {
        system->m_Content->m_X = x;
        system->m_Content->m_Y = y;
    }
}

Vek::ToolTip* Start(f32 x, f32 y, s32 width, s32 height, u8 placement) {
    Vek::TooltipSystem* system = Vek::TooltipSystem::Get();
    return system ? system->StartTooltip(s32(x), s32(y), width, height, nullptr, placement) : nullptr;
}

void SetColumnMargins(Vek::ToolTip& column) {
    column.m_LeftMargin = column.m_RightMargin = column.m_TopMargin = column.m_BottomMargin = 0;
}

s32 ColumnHeight(Vek::ToolTip& column) {
    // A fixed height of 0 or more wins, cut to whole units; a negative one means the column is
    // measured from its contents.
    return column.m_FixedHeight >= 0 ? s32(column.m_FixedHeight) : column.GetHeight(true);
}

s32 GoldCost(const KryCardVariant* v, bool downgrade) {
    KryvaneGame* game = KryvaneGame::Get();
    // Without a game or a variant the price reads as 0, so callers may pass a null variant.
    if (!game || !v) return 0;
    return downgrade ? game->GetCardDowngradeCost(v->GetRarity(), v->GetState())
                     : game->GetCardUpgradeCost(v->GetRarity(), v->GetState());
}

// The six rune icon texts of the last cost shown.
VekString s_RuneIcons[6];

}  // namespace

// A missing card or key gives 0, and so does a text that does not start with a number. The result
// always lies in -180 to 400: "500" becomes 400 and "-300" becomes -180.
s32 KryCardWidget::GetTooltipWidthOffset(const KryCard* card) {
    if (!card) return 0;
    const std::string key = Printf("crd_%u_ttip_width_off", u32(card->GetCardId()));
    if (!KryCards::HasText(key)) return 0;
    // A translation's number widens the card's tooltips, within bounds that keep them readable.
    const long value = std::strtol(Text(key).c_str(), nullptr, 10);
    return s32(std::clamp<long>(value, kMinTooltipWidthOffset, kMaxTooltipWidthOffset));
}

// Adds the rune line, the optional reason and the gold line, in that order, to a tooltip the
// caller has already opened. A null reason leaves its line out. Without a character the costs
// still show, with the gold in its not-enough form.
void KryCardWidget::AddRuneCostLines(const char* reason, const char* costKey, Vek::ToolTip* tooltip, s32 goldCost,
                                     const char* goldKey) {
    KryCardVariant* v = GetShownVariant();
    KryCharacter* ch = CurrentCharacter();
    if (!tooltip || !v) return;
    // The first five entries are the runes needed of each kind; the sixth is a number of runes
    // that may be of any kind. State 3 reads the level 3 table, every other state the level 2 one.
    const u8* c = v->GetState() == 3 ? v->m_Level3Cost : v->m_Level2Cost;
    // Cleared first, so a cheaper cost does not keep icons from the one shown before.
    for (VekString& s : s_RuneIcons) s = VekString();
    u32 n = 0;
    auto add = [&](u32 kind, u32 icon) {
        if (n >= 6) return;
        // The array has no terminating null, so the string below is built with an explicit length
        // of 3.
        const char code[3] = {'\\', 's', char(icon)};
        s_RuneIcons[n++] = KryCards::Format(Text(Printf("crd_rune_%u_ttip", kind)), std::string(code, 3).c_str());
    };
    for (u32 k = 0; k < 5; ++k)
        for (u32 i = 0; i < c[k]; ++i) {
            // Runes already in use do not count as free, and each step takes one more away. With 3
            // owned, 1 in use and a cost of 3, free runs 2, 1, 0: two icons from the 84 row, then
            // one from the 90 row.
            const s32 free = ch ? s32(ch->m_UpgradeCounters[k]) - s32(ch->m_RunesInUse[k]) - s32(i) : 0;
            add(k, free > 0 ? 84 + k : 90 + k);
        }
    s32 spare = 0;
    if (ch)
        for (u32 k = 0; k < 5; ++k) spare += std::max(s32(ch->m_UpgradeCounters[k]) - s32(c[k]), 0);
    for (u32 i = 0; i < c[5]; ++i) {
        // Spare runes are used up one by one: with 2 spare and 3 needed, the icons are 89, 89, 95.
        add(5, spare > 0 ? 89 : 95);
        --spare;
    }
    const VekString holder(Vek::FormatText(Text("crd_rune_upg_hld"), 5, std::string_view(s_RuneIcons[0]),
                                           std::string_view(s_RuneIcons[1]), std::string_view(s_RuneIcons[2]),
                                           std::string_view(s_RuneIcons[3]), std::string_view(s_RuneIcons[4])));
    CostLine(tooltip, KryCards::Format(Text(costKey), holder.c_str()));
    if (reason) CostLine(tooltip, Text(reason));
    const std::string cost = Printf("%d", goldCost);
    // Compared in 64 bits so that neither side is changed by a signed and unsigned mix.
    const bool enough = ch && s64(ch->m_Gold) >= s64(goldCost);
    const VekString value = enough ? VekString(cost.c_str()) : KryCards::Format(Text("crd_upg_cost_no"), cost.c_str());
    Line(tooltip, KryCards::Format(Text(goldKey), value.c_str()), kWhite, 0, 22, 0, 0, 0, -5);
}

// Shows the card as it is on the left and as it would be on the right, then the cost lines. The
// box is anchored on m_ScreenPos and gets its final place only at the end, when its height is
// known. It shows nothing without a card or a shown variant.
void KryCardWidget::ShowLevelChangeTooltip(f32 x, f32 y, bool downgrade) {
    KryCard* card = GetCard();
    KryCharacter* ch = CurrentCharacter();
    KryCardVariant* v = GetShownVariant();
    if (!card || !v) return;
    const s32 o = GetTooltipWidthOffset(card);
    // Two card columns, the 40 between them and 20 to spare: an offset of 0 gives columns of 360
    // and a width of 780.
    const s32 W = (o + 360) * 2 + 60;
    const f32 sx = m_ScreenPos.m_X, sy = m_ScreenPos.m_Y, sw = ScreenWidth();
    const bool upgradePanel = UpgradePanelShown();
    Vek::ToolTip* t = nullptr;
    if (m_Location == kLocationBar && upgradePanel)
        t = Start(sx, sy - 110, W, 100, 9);
    else if (m_Location == kLocationDowngrade && upgradePanel)
        t = sx <= sw / 2 ? Start(sx + 58, sy - 110, W, 100, 4) : Start(sx - 58, sy - 110, W, 100, 6);
    else
        t = Start(sx - 58, sy, W, 100, 6);
    if (!t) return;
    t->m_LayoutFlags = 2;
    GoldTitle(t, Text(downgrade ? "crd_downgrade_title_ttip" : "crd_upgrade_title_ttip"));
    Vek::ToolTipColumns* cols = t->AddColumns({o + 360, 40, o + 360});
    for (s32 i = 0; i < cols->m_ColumnCount; ++i) SetColumnMargins(cols->m_Columns[i]);
    AddCardHeader(&cols->m_Columns[0], card, m_Variant.Get());
    // The card after the change: a copy of the same id, kept from the
    // character's collection and from the cards window's refresh.
    if (ch) {
        // The state change below must not touch the real variant, so it is made on a duplicate,
        // which this reference keeps alive until the block ends.
        Vek::RefPtr<Vek::Object> dupObj(v->Duplicate(VekString("TEMP")));
        auto* dup = Vek::VekCast<KryCardVariant>(dupObj.Get());
        IKryCard* made = dup ? ch->CreateTemporaryCard(card->GetCardId()) : nullptr;
        if (auto* copy = made ? Vek::VekCast<KryCard>(made->GetCardObject()) : nullptr) {
            // Keeps the copy alive past DropTemporaryCard until this scope ends.
            Vek::RefPtr<Vek::Object> hold(copy);
            copy->m_Preview = true;
            copy->m_Req = card->m_Req;
            copy->SetCurrentVariant(dup);
            // A downgrade stops at state 2 and an upgrade at 4: 3 goes to 2 or 4, while 2
            // downgraded stays 2 and 4 upgraded stays 4.
            dup->SetState(downgrade ? u8(std::max(v->GetState() - 1, 2)) : u8(std::min(v->GetState() + 1, 4)));
            if (card->GetCardKind() == kKryItemCard) {
                // The card's charges carry over only when the widget shows its current variant;
                // another variant is previewed with 0.
                const bool current = !m_Variant.Get() || m_Variant.Get() == card->m_CurrentVariant;
                // Set without the charged feedback: the copy is never shown in a slot.
                static_cast<KryItemCard*>(copy)->m_Charges = current ? static_cast<KryItemCard*>(card)->GetCharges() : 0;
            }
            AddCardHeader(&cols->m_Columns[2], copy, dup);
            // The copy lets go of the duplicate before it is dropped, and only after its header
            // has been written from both.
            copy->SetCurrentVariant(static_cast<KryCardVariant*>(nullptr));
            ch->DropTemporaryCard(made);
        }
    }
    cols->m_Columns[1].m_LayoutFlags = 2;
    // The middle column holds no text, so it takes the height of the taller side: 210 and 260 give
    // 260. Both headers must be in place before this measures them.
    cols->m_Columns[1].m_FixedHeight = f32(std::max(ColumnHeight(cols->m_Columns[0]), ColumnHeight(cols->m_Columns[2])));
    const bool pad = PadActive();
    if (pad) t->AddDelimiter(0, 2, 0, 5);
    if (!downgrade) {
        if (v->GetState() < 4) {
            const char* reason = nullptr;
            // Only one reason is shown, and a level that is too low goes before a lost or stolen
            // card.
            if (!IsLevelHighEnough(card))
                reason = "crd_upgrade_lvl_too_low_ttip";
            else if (card->m_PopeStoleIt || card->m_PreDeathSlot >= 0)
                reason = "crd_upgrade_card_lost_cost_ttip";
            AddRuneCostLines(reason, "crd_upgrade_cost_upg_open_ttip", t, GoldCost(v, false),
                             "crd_upgrade_cost_gold_ttip");
        }
    } else if (pad) {
        const s32 value = m_Variant.Get() ? GoldCost(m_Variant.Get(), true) : 0;
        // With no character the price counts as out of reach.
        const bool poor = !ch || s64(value) > s64(ch->m_Gold);
        HintLine(t, KryCards::Format(Text(poor ? "crd_downgrade_nogold_pad_ttip" : "crd_downgrade_pad_ttip"),
                                     Printf("%d", value).c_str()));
    }
    if (pad && CanShowVariantFrame()) HintLine(t, Text("crd_item_in_pane_var_pad"));
    // Beside the card when there is no room above it; centred on it at the right edge.
    const s32 h = t->GetHeight(false);
    // The height is final only now that every line is added. With a height of 300, a card at y 400
    // leaves 12 above and has room; at y 390 it leaves 2 and has none.
    const bool roomAbove = !(sy - f32(h) - 88 < 10);
    if (!roomAbove) {
        if (m_Location == kLocationUpgrade || m_Location == kLocationDowngrade)
            Place(s32(sx + 58), s32(sy), 4);
        else
            Place(s32(sx - 58), s32(sy), 6);
        // R is where the right edge would fall with the box to the right of the card. For a width
        // of 780 on a 1920 screen, a card at x 1000 gives 1840 and keeps the right side; at x 1200
        // it gives 2040 and the box goes left.
        const s32 R = s32(sx + 60 + f32(W));
        const bool rightOut = f32(R) > sw;
        if ((sx - f32(o + W)) * 0.5f < 15)
            rightOut ? Place(s32(sx - 60), s32(sy), 5) : Place(s32(sx + 60), s32(sy), 4);
        else
            rightOut ? Place(s32(sx - 60), s32(sy), 6) : Place(s32(sx + 60), s32(sy), 4);
    } else if (sx - f32(W) < 65) {
        if (m_Location == kLocationBar && upgradePanel) {
            if (Vek::TooltipSystem* system = Vek::TooltipSystem::Get()) system->m_Placement = 8;
        } else if (sx + 60 + f32(W) > sw) {
            Place(s32(sx), s32(sy), 5);
        } else {
            Place(s32(sx + 60), s32(sy), 4);
        }
    }
}

// On the bar a single line chosen by the card's id is the whole tooltip. Elsewhere the rune and
// gold cost follows a header, with no reason line.
void KryCardWidget::ShowIconHint(f32 x, f32 y) {
    KryCard* card = GetCard();
    if (!card) return;
    Vek::ToolTip* t = Start(m_ScreenPos.m_X, m_ScreenPos.m_Y + 60, 300, 100, 9);
    if (!t) return;
    if (m_Location == kLocationBar) {
        const u32 id = card->GetCardId();
        CostLine(t, Text(id == 22 || id == 34 || id == 52 ? "crd_move_ico_ttip" : "crd_use_ico_ttip"));
        return;
    }
    GoldTitle(t, Text("crd_upgrade_rune_header"), 0, 0);
    AddRuneCostLines(nullptr, "crd_upgrade_cost_upg_small_ttip", t, GoldCost(card->m_CurrentVariant, false),
                     "crd_upgrade_cost_gold_rune_ttip");
}

void KryCardWidget::ShowSlotTooltip(f32 x, f32 y) {
    KryCharacter* ch = CurrentCharacter();
    const f32 sx = m_ScreenPos.m_X, sy = m_ScreenPos.m_Y, sw = ScreenWidth();
    // Kind 5 accepts every rune and has no counter of its own, so the index is held to the five
    // counters and the owned number stays 0 for it.
    const u32 kind = std::min<u32>(m_RuneKind, 4);
    const s32 owned = ch && m_RuneKind < 5 ? s32(ch->m_UpgradeCounters[kind]) : 0;
    if (m_Number > 0 && m_Location == kLocationUpgMet) {
        Vek::ToolTip* t = Start(sx, sy - 80, 320, 100, 9);
        if (!t) return;
        // Half the 320 width is 160: at x 1800 on a 1920 screen the edge would reach 1960, so the
        // box is anchored 15 inside the right edge instead.
        if (sx + 160 - sw >= 0) Place(s32(sw - 15), s32(sy - 88), 10);
        Line(t, KryCards::Format(Text(Printf("crd_upgrade_ttip_%u", u32(m_RuneKind))),
                                 std::to_string(std::max(m_Number, owned)).c_str()),
             kGrey, 0, 22, 0, 0, 0, 0);
        return;
    }
    if ((m_Type == kTypeCard && m_Location == kLocationUpgrade) || m_Location == kLocationDowngrade) {
        if (GetCard()) {
            ShowLevelChangeTooltip(x, y, false);
            return;
        }
        if (Vek::ToolTip* t = Start(sx, sy - 88, 280, 100, 9)) Line(t, Text("crd_to_be_upgr_ttip"), kWhite, 0, 22, 0, 0, 0, 0);
        return;
    }
    std::string key;
    // 255 means no rune is set and must be tested first, since it would also pass the test for
    // values above 5. An empty place of kind 1 that has a free slot gives "crd_slot_ass_pad_1"
    // with a pad, while rune 2 gives "crd_slot_occu_2".
    if (m_Rune == 255)
        key = FreeRuneSlot(m_RuneKind) ? Printf("crd_slot_ass_%s%u", PadActive() ? "pad_" : "", u32(m_RuneKind))
                                       : Printf("crd_slot_cant_ass_%u", u32(m_RuneKind));
    else if (m_Rune > 5)
        key = Printf("crd_slot_%u", u32(m_RuneKind));
    else
        key = Printf("crd_slot_occu_%u", u32(m_Rune));
    Vek::ToolTip* t = m_Location == kLocationBar ? Start(m_Position.m_X, m_Position.m_Y + y - 88, 280, 100, 9)
                                                 : Start(sx, sy - 88, 280, 100, 9);
    if (!t) return;
    if (m_Location != kLocationBar) {
        // Half the 280 width is 140, so a place left of x 155 gets its box 100 to its right, and
        // one too near the right edge is anchored 15 inside it.
        if (sx + 140 - sw >= 0)
            Place(s32(sw - 15), s32(sy - 80), 10);
        else if (sx - 140 < 15)
            Place(s32(sx + 100), s32(sy - 80), 8);
    }
    Line(t, Text(key), kWhite, 0, 22, 0, 0, 0, 0);
}

// Sets this widget's card beside the other's, with the time left below. Either card may be
// missing; its column then stays without a header.
void KryCardWidget::ShowLegendaryVoteTooltip(KryCardWidget* other, f32 x, f32 y, f32 seconds) {
    KryCard* a = GetCard();
    KryCard* b = other ? other->GetCard() : nullptr;
    // Both offsets widen both columns, which keeps them equal: 50 and 30 give 80, so two columns
    // of 440 and the 40 between fill the 920 opened below.
    const s32 o = GetTooltipWidthOffset(a) + GetTooltipWidthOffset(b);
    Vek::ToolTip* t = Start(x, y, 2 * o + 760, 0, 1);
    if (!t) return;
    t->m_LayoutFlags = 2;
    GoldTitle(t, Text("crd_legend_vote_title"));
    Vek::ToolTipColumns* cols = t->AddColumns({o + 360, 40, o + 360});
    for (s32 i = 0; i < cols->m_ColumnCount; ++i) SetColumnMargins(cols->m_Columns[i]);
    if (cols->m_ColumnCount == 3) cols->m_Columns[2].m_RightMargin = 20;
    if (a) AddCardHeader(&cols->m_Columns[0], a, m_Variant.Get());
    if (b) AddCardHeader(&cols->m_Columns[2], b, other->m_Variant.Get());
    t->AddDelimiter(Vek::kToolTipDefaultMargin, Vek::kToolTipDefaultMargin, Vek::kToolTipDefaultMargin,
                    Vek::kToolTipDefaultMargin);
    // The view points into a temporary string that lives until this whole statement ends, so the
    // time must be formatted inside the call.
    t->AddText(Vek::FormatText(Text("network_legendary_vote_time_left"), 1, std::string_view(VoteTime(seconds))).c_str(),
               1, 6, kGold, nullptr, Vek::kToolTipDefaultMargin, 4, Vek::kToolTipDefaultMargin,
               Vek::kToolTipDefaultMargin, 1.2f);
}

std::string KryCardWidget::VoteTime(f32 seconds) {
    // Fractions are cut and negative times count as 0: 65.9 gives "1:05" and -3 gives "0:00".
    const s32 s = std::max(0, s32(seconds));
    return Printf("%d:%02d", s / 60, s % 60);
}

// The state stays set for later draws, so a fade of 0 has to restore the plain mode and full
// white. The fade must not exceed 1, as the alpha is masked to one byte and would wrap.
void KryApplyFadeTint(f32 fade) {
    if (fade > 0) {
        Vek::Graphics::SetTextureCombineMode(3);
        // The alpha goes in the top byte over white: a fade of 0.25 gives 191, or 0xBFFFFFFF, and
        // a fade of 1 gives 0x00FFFFFF.
        const u32 a = u32(s32((1.0f - fade) * 255.0f)) & 0xFFu;
        Vek::Graphics::SetTextureConstantColor((a << 24) | 0xFFFFFFu);
    } else {
        Vek::Graphics::SetTextureCombineMode(1);
        Vek::Graphics::SetTextureConstantColor(0xFFFFFFFFu);
    }
}
