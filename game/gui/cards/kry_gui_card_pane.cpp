/*
 * Shows one group of the character's cards under a separator that serves as heading. Build chooses
 * the widgets by pane index: rune slots and counters, cards of one kind, or cards by their upgrade
 * state. It then adds the separator and calls LayoutCards, which places the widgets and takes the
 * pane's height from m_CardCount, so the counting has to come first. Afterwards UpdateAt keeps the
 * heading current, while SetScrollOffset and SetVisibleRect move the pane and limit what RenderAt
 * draws.
 */
#include "game/gui/cards/kry_gui_card_pane.h"

#include "engine/core/resources/string_table.h"
#include "engine/core/root/root.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/graphics/transforms.h"
#include "engine/gui/gui_separator.h"
#include "engine/platform/input/pad_emulator.h"
#include "game/app/character/kry_character.h"
#include "game/app/kryvane_game.h"
#include "game/cards/kry_card.h"
#include "game/cards/kry_card_variant.h"
#include "game/cards/widget/kry_card_widget.h"
#include "game/gui/look/kry_gui_params.h"

#include <algorithm>

VEK_IMPLEMENT_CLASS(KryGUICardPane, "KryGUICardPane", Vek::ClassSpec<KryGUICardPane>().ByName().Base<Vek::GUIWidget>())

namespace {

// A pane's heading has two text keys: one for the label set at build time and one for the label
// UpdateAt sets on each update. They differ for the last two panes.
struct PaneLook {
    const char* m_BuildKey;
    const char* m_FrameKey;
    u32 m_Icon;
    f32 m_SpaceBefore, m_SpaceAfter;
};

// Indexed by pane index, so the rows must keep the order of the pane constants.
constexpr PaneLook kLooks[KryGUICardPane::kPaneCount] = {
    {"wnd_cards_sep_specials", "wnd_cards_sep_specials", 878, 3.0f, 0},
    {"wnd_cards_sep_artifacts", "wnd_cards_sep_artifacts", 356, 0, 0},
    {"wnd_cards_sep_items", "wnd_cards_sep_items", 357, 0, 0},
    {"wnd_cards_sep_spells", "wnd_cards_sep_spells", 358, 0, 0},
    {"wnd_cards_sep_req_met", "wnd_cards_sep_req_met", 875, 0, 0},
    {"wnd_cards_sep_req_not_met", "wnd_cards_sep_req_not", 876, 0, 1.0f},
    {"wnd_cards_sep_max_lvl", "wnd_cards_sep_max", 877, 2.0f, 0},
};

// True from a ratio of 1.5 upwards: 1920 x 1080 (1.78) is wide, 1280 x 1024 (1.25) is not. A
// height of 0 counts as not wide and avoids the division.
bool Wide() {
    Vek::Root* root = Vek::Root::Get();
    const f32 h = f32(root->GetScreenHeight());
    return h > 0 && f32(root->GetScreenWidth()) / h >= 1.5f;
}

// Gives 0 for a missing card or variant, a value that fails each of the state tests in Build and
// UpdateAt.
u8 CurrentState(const KryCard* card) {
    const KryCardVariant* v = card ? card->GetCurrentVariant() : nullptr;
    return v ? v->GetState() : 0;
}

// The character keeps no legend-identification counter: legendary cards
// cannot be identified yet.
bool LegendIdentification(const KryCharacter*) { return false; }

bool HasUnidentified(const KryCharacter* ch) {
    return ch && u32(ch->m_UnidentifiedCounts[0]) + ch->m_UnidentifiedCounts[1] > 0;
}

}  // namespace

KryGUICardPane::KryGUICardPane(const VekString& name, f32 x, f32 y, f32 z) : Vek::GUIWidget(name, x, y, z) {}

KryCharacter* KryGUICardPane::Character() {
    KryvaneGame* game = KryvaneGame::Get();
    return game ? game->m_CurrentCharacter : nullptr;
}

// Leaves out the separator and keeps the order of the members, which is the order LayoutCards
// fills the grid in. The pointers do not own the widgets, so a list taken before Build must not be
// used after it.
std::vector<KryCardWidget*> KryGUICardPane::CardWidgets() const {
    std::vector<KryCardWidget*> out;
    for (Vek::GUIWidget* w : m_Widgets.Members())
        if (auto* c = Vek::VekCast<KryCardWidget>(w)) out.push_back(c);
    return out;
}

// The card must not be null, as its name is read at once. The widget starts at 0, 0 and waits for
// LayoutCards; the pane holds the reference behind the returned pointer.
KryCardWidget* KryGUICardPane::AddCard(KryCard* card, u8 location) {
    Vek::RefPtr<KryCardWidget> w(new KryCardWidget(VekString(card->GetName()), 0, 0, 0));
    w->SetLocation(location);
    w->SetType(KryCardWidget::kTypeCard);
    w->SetCard(card);
    InsertObject(w.Get(), Vek::kGuiWidgets, 1);
    return w.Get();
}

// An index outside the table gives an empty text instead of reading past the rows.
VekString KryGUICardPane::SeparatorText(s32 index, s32 identified, s32 cards, bool atBuild) {
    if (index < 0 || index >= kPaneCount) return VekString();
    const char* key = atBuild ? kLooks[index].m_BuildKey : kLooks[index].m_FrameKey;
    const VekString text = Vek::Root::Get()->GetString(VekString(key));
    return Vek::FormatText(text, 2, std::to_string(identified), std::to_string(cards));
}

void KryGUICardPane::AddSeparator(s32 index) {
    Vek::RefPtr<Vek::GUISeparator> sep(new Vek::GUISeparator("separator", 22, 0, 0, false, 300, 5));
    Vek::IGUIDrawer* drawer = Vek::IGUIDrawer::GetCurrentIfSet();
    // Used only when there is no drawer to supply its own colour.
    Vek::Color colour(0xFFCDBA92u);
    if (drawer) {
        sep->SetFont(drawer->GetFont(7));
        colour = drawer->GetColor(11);
    }
    // Halves the opacity, so 255 becomes 127. The line and its icon share the result.
    colour.SetA(u8(colour.A() / 2));
    sep->m_FilterColor = colour;
    // Indices 1-3 show their counts as they stand before the cards are counted.
    const bool counted = index >= kArtifacts && index <= kSpells;
    // Only a first label: UpdateAt replaces it from m_FrameKey while the pane is visible.
    sep->SetLabel(counted ? SeparatorText(index, m_IdentifiedCount, m_CardCount, true)
                          : Vek::Root::Get()->GetString(VekString(kLooks[index].m_BuildKey)));
    Vek::RefPtr<Vek::Texture> sheet;
    // GetResource hands over a reference of its own. The sheet takes another, so the first is
    // released here; otherwise the texture would never be freed.
    if (Vek::Texture* t = Vek::TextureManager::Get()->GetResource(VekString("textures\\gui_kry.tex"), true)) {
        sheet = t;
        t->Release();
    }
    Vek::RefPtr<Vek::SpriteInfoArray> icon(Vek::SpriteInfoArray::CreateSingle(
        sheet.Get(), kLooks[index].m_Icon, kLooks[index].m_SpaceBefore, kLooks[index].m_SpaceAfter, 0, 1.0f));
    icon->m_Entries[0].m_Color = colour;
    sep->SetSpriteInfoArray(icon.Get());
    Vek::RefPtr<KryGUISeparatorParam> params(new KryGUISeparatorParam("params"));
    params->m_Style = 7;
    params->m_TextAlign = 0;
    sep->InsertObject(params.Get(), Vek::kGuiWidgets, 1);
    InsertObject(sep.Get(), Vek::kGuiWidgets, 1);
}

void KryGUICardPane::Build(s32 index) {
    // Clamped because the index also selects the row in kLooks: -1 becomes 0 and 99 becomes the
    // last pane.
    m_PaneIndex = std::clamp(index, 0, kPaneCount - 1);
    std::vector<Vek::RefPtr<Vek::GUIWidget>> old(m_Widgets.Members().begin(), m_Widgets.Members().end());
    for (const auto& w : old) RemoveObject(w.Get());
    m_CardCount = m_IdentifiedCount = 0;
    // Visibility, header offset, scroll offset and clip rectangle return to their defaults, so an
    // owner that set them has to do so again after each build.
    m_Visible = 1;
    m_HeaderOffset = 0;
    m_ScrollOffset = 0;
    m_VisibleRect = {};
    m_VisibleSet = false;
    const bool wide = Wide();
    KryCharacter* ch = Character();
    if (m_PaneIndex == kSpecials) {
        // The rune kinds run from 4 down to 0 from left to right. The positions given here are
        // replaced by LayoutCards.
        for (u32 i = 0; i < 5; ++i) {
            Vek::RefPtr<KryCardWidget> slot(
                new KryCardWidget("upgrade", f32((i + (wide ? 1 : 0) + 2) * 110 + 80), 95, 0));
            slot->SetLocation(KryCardWidget::kLocationUpgMet);
            slot->SetType(KryCardWidget::kTypeRune);
            slot->m_RuneKind = u8(4 - i);
            slot->m_Rune = u8(4 - i);
            InsertObject(slot.Get(), Vek::kGuiWidgets, 1);
        }
        auto unidentified = [&](const char* name, f32 x, bool legend) {
            Vek::RefPtr<KryCardWidget> w(new KryCardWidget(name, x, 95, 0));
            w->SetLocation(KryCardWidget::kLocationPane);
            w->SetType(KryCardWidget::kTypeCounter);
            if (legend) w->m_Flags |= KryCardWidget::kFlagLegendaryCounter;
            const bool unseen = ch && (legend ? ch->HasUnseenLegend() : ch->HasUnseenMagic());
            w->m_UnseenAllowed = unseen;
            if (unseen) w->StartUnseenEffect();
            InsertObject(w.Get(), Vek::kGuiWidgets, 1);
        };
        const bool legend = LegendIdentification(ch);
        if (legend) unidentified("unidentified_legend", 190, true);
        // The plain counter is missing only when the legendary one is shown and nothing is left to
        // identify, so the pane has at least one counter. RefreshUnidentifiedWidgets tests the
        // same condition and must change with it.
        if (!legend || HasUnidentified(ch)) unidentified("unidentified", 80, false);
        m_CardCount = m_IdentifiedCount = 2;
    } else if (ch) {
        for (u32 i = 0; i < ch->GetCardCount(); ++i) {
            IKryCard* entry = ch->GetCard(i);
            auto* card = entry ? Vek::VekCast<KryCard>(entry->GetCardObject()) : nullptr;
            if (!card) continue;
            const u8 state = CurrentState(card);
            if (m_PaneIndex <= kSpells) {
                // Pane indices 1 to 3 stand for the card kinds 0 to 2.
                if (card->GetKind() != u8(m_PaneIndex - 1)) continue;
                ++m_CardCount;
                if (state > 0) ++m_IdentifiedCount;
                AddCard(card, KryCardWidget::kLocationPane);
                continue;
            }
            const bool ready = state >= 2 && card->CanUpgrade(ch);
            // A card at State 2 or 3 goes to the locked pane unless it can be upgraded now, and
            // State 4 goes to the maximum level pane. States 0 and 1 reach the final else and
            // appear in none of the three.
            u8 location = 0;
            if (m_PaneIndex == kUpgradeReady && ready)
                location = KryCardWidget::kLocationUpgMet;
            else if (m_PaneIndex == kUpgradeLocked && (state == 2 || state == 3) && !ready)
                location = KryCardWidget::kLocationUpgNotMet;
            else if (m_PaneIndex == kMaxLevel && state == 4)
                location = KryCardWidget::kLocationUpgMax;
            else
                continue;
            ++m_CardCount;
            if (m_PaneIndex != kMaxLevel || state > 1) ++m_IdentifiedCount;
            AddCard(card, location);
        }
    }
    // Follows the cards because the separator's text uses their counts. LayoutCards comes last, as
    // it places the separator and the cards alike.
    AddSeparator(m_PaneIndex);
    LayoutCards();
}

// Creates and removes nothing: it only sets positions and sizes from the pane index, the header
// offset and the counts.
void KryGUICardPane::LayoutCards() {
    const bool wide = Wide();
    const s32 rowLength = wide ? 9 : 6;
    f32 y0 = 105;
    for (Vek::GUIWidget* w : m_Widgets.Members())
        if (auto* sep = Vek::VekCast<Vek::GUISeparator>(w)) {
            sep->SetSize(wide ? 1004.0f : 670.0f, 5);
            sep->m_Position.m_Y = m_HeaderOffset ? 30.0f : 0.0f;
            break;
        }
    // A header offset lowers the separator and the first row by the same 30 units.
    if (m_HeaderOffset) y0 = 135;
    KryCharacter* ch = Character();
    const bool legendUnidentified = LegendIdentification(ch) && HasUnidentified(ch);
    s32 column = 0, row = 0;
    for (KryCardWidget* w : CardWidgets()) {
        if (m_PaneIndex == kSpecials) {
            // The legendary counter stands at 190 when there are unidentified cards, leaving 80 to
            // the plain counter, and otherwise takes 80 itself.
            if (w->m_Type == KryCardWidget::kTypeCounter) {
                w->m_Position = {
                    (w->m_Flags & KryCardWidget::kFlagLegendaryCounter) && HasUnidentified(ch) ? 190.0f : 80.0f, y0, 0};
                continue;
            }
            if (wide) {
                if (w->m_RuneKind == 0 && ++column >= rowLength) column = 0, ++row;
                w->m_Position = {f32(column * 110 + 80), f32(row * 150) + y0, 0};
                if (++column >= rowLength) column = 0, ++row;
            } else if (legendUnidentified) {
                // On a narrow screen the two counters use up the first row's start, so the runes
                // move one row down, to y0 + 150.
                w->m_Position = {f32(column * 110 + 80), y0 + 150, 0};
                ++column;
            } else {
                // Starts one column in, at x = 190, because the counter occupies x = 80.
                w->m_Position = {f32((column + 1) * 110 + 80), y0, 0};
                ++column;
            }
            continue;
        }
        const f32 rowHeight = m_PaneIndex == kUpgradeReady || m_PaneIndex == kUpgradeLocked ? 165.0f : 150.0f;
        // On a narrow screen the eighth card of a kind pane lands in column 1 of row 1: x = 110 +
        // 80 = 190, y = 150 + 105 = 255.
        w->m_Position = {f32(column * 110 + 80), f32(row) * rowHeight + y0, 0};
        if (++column >= rowLength) column = 0, ++row;
    }
    f32 height;
    if (m_PaneIndex == kSpecials) {
        height = !wide && legendUnidentified ? 350.0f : 200.0f;
    } else {
        // A started row counts in full: 13 cards at 6 a row give 2 full rows and 1 more, so 3 *
        // 150 + 50 = 500. An empty pane keeps 50 for its heading.
        const s32 n = m_CardCount, full = n / rowLength, rows = full + (n % rowLength ? 1 : 0);
        const bool tall = m_PaneIndex == kUpgradeReady || m_PaneIndex == kUpgradeLocked;
        if (n == 0)
            height = 50;
        else if (full == 0)
            height = tall ? 215.0f : 200.0f;
        else
            height = f32(rows) * (tall ? 165.0f : 150.0f) + 50;
    }
    // The two additions exclude each other: the spells pane with a header offset grows by 60, not
    // by 90.
    if (m_HeaderOffset)
        height += 60;
    else if (m_PaneIndex == kSpells)
        height += 30;
    m_Size.m_Y = height;
}

void KryGUICardPane::AddPadTargets(Vek::PadEmuLayer* layer, f32 windowX, f32 windowY, Vek::Object* selected) {
    if (!m_Visible || !layer) return;
    for (KryCardWidget* w : CardWidgets()) {
        // A target is a widget with a card, a counter, or a rune slot whose m_Rune is below 6;
        // other slots are passed over.
        const bool target = w->GetCard() || (w->m_Type == KryCardWidget::kTypeRune && w->m_Rune < 6) ||
                            w->m_Type == KryCardWidget::kTypeCounter;
        if (!target) continue;
        // Adds up three nested positions, widget in pane, pane in window and window on screen: 190
        // + 10 + 100 gives a centre at 300 and a target from 260 to 340.
        const f32 cx = w->m_Position.m_X + m_Position.m_X + windowX, cy = w->m_Position.m_Y + m_Position.m_Y + windowY;
        layer->AddTarget(w == selected, reinterpret_cast<std::uintptr_t>(w), true, -1, cx, cy, cx - 40, cy - 50,
                         cx + 40, cy + 50, 0, 0);
    }
}

// Moves the pane by the difference only, so repeating an offset does nothing: going from 50 to 80
// shifts it up by 30. A hidden pane keeps its old offset, and the next call while it is visible
// makes up the whole distance.
void KryGUICardPane::SetScrollOffset(s32 offset) {
    if (!m_Visible) return;
    m_Position.m_Y += f32(m_ScrollOffset - offset);
    m_ScrollOffset = offset;
}

KryCardWidget* KryGUICardPane::FindCardWidget(KryCard* card) const {
    if (!card) return nullptr;
    for (KryCardWidget* w : CardWidgets())
        if (w->m_Type == KryCardWidget::kTypeCard && w->GetCard() == card) return w;
    return nullptr;
}

KryCardWidget* KryGUICardPane::FindRuneSlot(u8 runeType) const {
    for (KryCardWidget* w : CardWidgets())
        if (w->m_Type == KryCardWidget::kTypeRune && w->m_RuneKind == runeType) return w;
    return nullptr;
}

// A request for the legendary counter falls back to the plain one when there is none. The result
// is null when neither exists.
KryCardWidget* KryGUICardPane::FindUnidentifiedWidget(bool legend) const {
    KryCardWidget *plain = nullptr, *legendary = nullptr;
    for (KryCardWidget* w : CardWidgets())
        if (w->m_Type == KryCardWidget::kTypeCounter)
            (w->m_Flags & KryCardWidget::kFlagLegendaryCounter ? legendary : plain) = w;
    if (legend && legendary) return legendary;
    return plain;
}

// A slot is marked while fewer runes are in use than the character's counter holds; with 3 of 3 in
// use it is not. Slots that fail the test lose their marks, so one call also clears stale ones.
void KryGUICardPane::MarkAvailableRuneSlots(bool on) {
    const KryCharacter* ch = Character();
    constexpr u32 kMarks = KryCardWidget::kFlagPickUp | KryCardWidget::kFlagHoverGlow;
    for (KryCardWidget* w : CardWidgets()) {
        if (w->m_Type != KryCardWidget::kTypeRune) continue;
        // Keeps the index within the five rune kinds that Build creates.
        const u8 k = std::min<u8>(w->m_RuneKind, 4);
        if (on && ch && ch->m_RunesInUse[k] < ch->m_UpgradeCounters[k])
            w->m_Flags |= kMarks;
        else
            w->m_Flags &= ~kMarks;
    }
}

// Applies to each card widget whatever its type, and leaves the hover glow alone.
void KryGUICardPane::MarkCards(bool on) {
    for (KryCardWidget* w : CardWidgets())
        if (on)
            w->m_Flags |= KryCardWidget::kFlagPickUp;
        else
            w->m_Flags &= ~KryCardWidget::kFlagPickUp;
}

void KryGUICardPane::RefreshUnidentifiedWidgets() {
    if (m_PaneIndex != kSpecials) return;
    KryCharacter* ch = Character();
    const bool legend = LegendIdentification(ch), some = HasUnidentified(ch);
    bool hasLegend = false, hasPlain = false;
    for (KryCardWidget* w : CardWidgets())
        if (w->m_Type == KryCardWidget::kTypeCounter)
            (w->m_Flags & KryCardWidget::kFlagLegendaryCounter ? hasLegend : hasPlain) = true;
    // Rebuilds only when the counters present differ from those Build would create now. The build
    // replaces the widgets, which is why the loop below asks for the list again.
    if (hasLegend != legend || hasPlain != (!legend || some)) Build(kSpecials);
    for (KryCardWidget* w : CardWidgets()) {
        if (w->m_Type != KryCardWidget::kTypeCounter) continue;
        const bool legendary = (w->m_Flags & KryCardWidget::kFlagLegendaryCounter) != 0;
        const bool unseen = ch && (legendary ? ch->HasUnseenLegend() : ch->HasUnseenMagic());
        w->m_UnseenAllowed = unseen;
        if (unseen) w->StartUnseenEffect();
    }
}

// Returns the first match in list order; cards below State 2 are passed over even when unseen.
KryCardWidget* KryGUICardPane::FindUnseenCardWidget() const {
    for (KryCardWidget* w : CardWidgets()) {
        const KryCard* card = w->GetCard();
        const KryCardVariant* v = card ? card->GetCurrentVariant() : nullptr;
        if (v && v->GetState() >= 2 && !v->GetSeen()) return w;
    }
    return nullptr;
}

// The furthest hold among the cards, as a share of 3 seconds: 1.5 seconds give 0.5. Nothing caps
// it at 1 here.
f32 KryGUICardPane::GetHoldProgress() const {
    f32 best = 0;
    for (KryCardWidget* w : CardWidgets())
        if (w->GetCard()) best = std::max(best, w->m_HoldTime / 3.0f);
    return best;
}

// On false the caller's rectangle is left untouched.
bool KryGUICardPane::GetCardClipRect(Vek::ClipRect& rect) const {
    if (!m_VisibleSet) return false;
    rect = m_VisibleRect;
    return true;
}

void KryGUICardPane::SetVisibleRect(f32 left, f32 top, f32 right, f32 bottom) {
    m_VisibleRect = {left, top, right, bottom};
    m_VisibleSet = true;
}

bool KryGUICardPane::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    if (!m_Visible) return true;
    if (m_PaneIndex >= kArtifacts && m_PaneIndex <= kSpells) {
        // Counted afresh on each update, so the heading follows a newly identified card without a
        // rebuild. The other panes keep the counts from Build.
        m_CardCount = m_IdentifiedCount = 0;
        if (const KryCharacter* ch = Character())
            for (u32 i = 0; i < ch->GetCardCount(); ++i) {
                IKryCard* entry = ch->GetCard(i);
                auto* card = entry ? Vek::VekCast<KryCard>(entry->GetCardObject()) : nullptr;
                if (!card || card->GetKind() != u8(m_PaneIndex - 1)) continue;
                ++m_CardCount;
                if (CurrentState(card) >= 2) ++m_IdentifiedCount;
            }
    }
    for (Vek::GUIWidget* w : m_Widgets.Members())
        if (auto* sep = Vek::VekCast<Vek::GUISeparator>(w)) {
            sep->SetLabel(SeparatorText(m_PaneIndex, m_IdentifiedCount, m_CardCount, false));
            break;
        }
    return Vek::GUIWidget::UpdateAt(dt, x, y, z);
}

// A hidden pane draws nothing and still reports success, as does a visible one when there is no
// drawer.
bool KryGUICardPane::RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) {
    if (!m_Visible) return true;
    Vek::IGUIDrawer* drawer = Vek::IGUIDrawer::GetCurrentIfSet();
    if (!m_VisibleSet) return drawer ? drawer->DrawChildren(this, dt, x, y, z, clip) : true;
    // Cuts the pane's rectangle to the caller's clip, so the children stay inside both: 100 to 500
    // against a clip of 200 to 600 leaves 200 to 500.
    Vek::ClipRect r = m_VisibleRect;
    if (clip)
        r = {std::max(r.m_Left, clip->m_Left), std::max(r.m_Top, clip->m_Top), std::min(r.m_Right, clip->m_Right),
             std::min(r.m_Bottom, clip->m_Bottom)};
    Vek::Graphics::SavedClip saved;
    // In the logical screen's units, as the rectangle is.
    Vek::Graphics::SetClipInScreenSpace(false);
    // Set on the graphics side as well as passed to DrawChildren below, so both work with the same
    // cut rectangle.
    Vek::Graphics::SetClipRect(&r);
    const bool ok = drawer ? drawer->DrawChildren(this, dt, x, y, z, &r) : true;
    return ok;
}
