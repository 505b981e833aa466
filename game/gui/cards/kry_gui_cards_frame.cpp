/*
 * Runs the cards window, a scrolling stack of seven card panes seen through two tabs, with a close
 * button and a scroll bar. The constructor loads the child widgets, builds the panes and then lays
 * them out; from there UpdateAt reads wheel, keys and pad, moves the scroll position and hands it
 * to the panes. A tab change goes through ApplyTab, which picks the panes to stack, and
 * UpdateLayout, which sets sizes and ends in the pad targets. The scroll bar holds the position
 * that the panes copy, and m_SlotCards holds the last known card bar, so that a changed bar can be
 * detected and saved.
 */
#include "game/gui/cards/kry_gui_cards_frame.h"

#include "engine/core/files/text_utils.h"
#include "engine/core/resources/string_table.h"
#include "engine/core/root/noise.h"
#include "engine/core/root/root.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/text/font_manager.h"
#include "engine/graphics/transforms.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_scrollbar.h"
#include "engine/platform/input/pad_emulator.h"
#include "game/app/character/kry_character.h"
#include "game/app/kryvane_game.h"
#include "game/cards/kry_card.h"
#include "game/cards/kry_card_variant.h"
#include "game/cards/kry_cards_startup.h"
#include "game/cards/widget/kry_card_screens.h"
#include "game/cards/widget/kry_card_widget.h"
#include "game/dungeon/kry_dungeon_game.h"
#include "game/gui/cards/kry_cards_save.h"
#include "game/gui/cards/kry_gui_card_pane.h"
#include "game/gui/dialogs/kry_select_screen_gui_base.h"
#include "game/gui/look/kry_gui_params.h"
#include "game/gui/npc/kry_gui_pad_supporting_controls.h"
#include "game/gui/widgets/kry_gui_tabs.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

VEK_IMPLEMENT_CLASS(KryGUICardsFrame, "KryGUICardsFrame",
                    Vek::ClassSpec<KryGUICardsFrame>().ByName().Base<Vek::GUIFrame>())

namespace {

// Indexed by pane: the constructor uses one counter for the name, for Build and for the place in
// m_Panes, so the order has to match the pane enum.
constexpr const char* kPaneNames[7] = {"specials", "artifacts", "items", "spells", "req_met", "req_not_met", "max_lvl"};
constexpr u32 kTabIconFrames[5] = {355, 356, 357, 358, 875};
constexpr u32 kTutorialVariants = 203;

KryCharacter* Character() {
    KryvaneGame* game = KryvaneGame::Get();
    return game ? game->m_CurrentCharacter : nullptr;
}

VekString Text(const char* key) { return Vek::Root::Get()->GetString(VekString(key)); }

// Eases a progress of 0 to 1 with a slow start and a slow end: 0.25 gives 0.125, 0.5 gives 0.5 and
// 0.75 gives 0.875. The shake uses it to fade its strength.
f32 EaseInOutQuad(f32 progress) {
    const f32 t = 2 * progress;
    return t < 1 ? 0.5f * t * t : -0.5f * ((t - 1) * (t - 3) - 1);
}

// Takes progress - 1, so -1 to 0, and returns 0 to 1 with an overshoot on the way: t = -0.5 gives
// about 1.09. RenderAt turns that overshoot into a short squeeze below full width.
f32 Back(f32 t) { return t * t * (2.70158f * t + 1.70158f) + 1; }

KryCard* CardOf(IKryCard* entry) { return entry ? Vek::VekCast<KryCard>(entry->GetCardObject()) : nullptr; }

// A missing card or a card without a current variant counts as state 0, so callers that ask for
// state 2 or more skip it without a null check of their own.
u8 StateOf(const KryCard* card) {
    const KryCardVariant* v = card ? card->GetCurrentVariant() : nullptr;
    return v ? v->GetState() : 0;
}

// Whether the window's town panel of the class is open (the fuse and upgrade pages).
bool PanelOpen(const char* className) { return KryGUIPadSupportingControls::IsOpen(className); }

}  // namespace

// The order of the second half matters. The panes must be built before UpdateLayout can stack
// them, the stacked height must be known before the scroll range is set, and ChooseStartScroll
// needs that range to limit its position. The labels are refreshed once more after UpdateTotals,
// since the refresh inside UpdateLayout ran before the totals were summed.
KryGUICardsFrame::KryGUICardsFrame(const VekString& name) : Vek::GUIFrame(name, 300, 200, 0) {
    m_Paper = KrySelectScreen::LoadGuiTexture("textures\\paper_treat.tex");
    if (Vek::Font* f = Vek::FontManager::Get()->GetFont(VekString("fonts\\fontinsc28pt.vek_fnt"), true)) {
        SetFont(f);
        f->Release();
    }
    SetLabel(Text("wnd_cards_title"));
    SetFadeBackground(false);
    m_BlockInput = false;
    m_CloseOnEscape = false;
    m_AppearDisappearStyle = 4;
    m_Position = {kX, kY, 0};
    Vek::RefPtr<KryGUIFrameParam> style(new KryGUIFrameParam("style"));
    style->m_FrameStyle = 0;
    style->m_DecorationCorners = 1;
    InsertObject(style.Get(), Vek::kGuiWidgets, 1);
    // The close button, the scroll bar and the tab control.
    if (auto* close = Vek::VekCast<Vek::GUIButton>(
            LoadChild("frames\\cards_window_close_button.vek", Vek::GUIButton::StaticGetClass()))) {
        close->SetName(VekString("close_button"));
        close->SetEventID(kEventClose);
        m_CloseButton.Reset(close);
    }
    m_Scrollbar.Reset(Vek::VekCast<Vek::GUIScrollbar>(
        LoadChild("frames\\cards_window_scrollbar.vek", Vek::GUIScrollbar::StaticGetClass())));
    if (auto* tabs =
            Vek::VekCast<KryGUITabs>(LoadChild("frames\\cards_window_tabs.vek", KryGUITabs::StaticGetClass()))) {
        tabs->SetEventID(kEventTabs);
        // The layout file may already contain the tabs; they are added here just when their ids
        // are not found, so no tab appears twice.
        if (!tabs->FindTab(kTabAll)) tabs->AddTab(VekString("all"), kTabAll, VekString());
        if (!tabs->FindTab(kTabUpgrades)) tabs->AddTab(VekString("upgrades"), kTabUpgrades, VekString());
        Vek::RefPtr<Vek::Texture> sheet = KrySelectScreen::LoadGuiTexture("textures\\gui_kry.tex");
        auto* entries = new Vek::SpriteInfo[5];
        for (u32 i = 0; i < 5; ++i) {
            entries[i].m_Texture = sheet;
            entries[i].m_Sprite = kTabIconFrames[i];
            entries[i].m_SpacingAfter = 5.0f;
            entries[i].m_OffsetY = i == 0 ? 1.0f : 3.0f;
        }
        m_TabIcons = new Vek::SpriteInfoArray(entries, 5);
        tabs->SetSpriteInfoArray(m_TabIcons.Get());
        tabs->SelectTab(kTabAll);
        m_Tabs.Reset(tabs);
    }
    for (s32 i = 0; i < KryGUICardPane::kPaneCount; ++i) {
        Vek::RefPtr<KryGUICardPane> pane(new KryGUICardPane(VekString(kPaneNames[i])));
        pane->Build(i);
        InsertObject(pane.Get(), Vek::kGuiWidgets, 1);
        m_Panes[size_t(i)] = pane.Get();
    }
    UpdateLayout();
    ApplyScrollRange(false, 0);
    ChooseStartScroll();
    UpdateTotals();
    RefreshTabLabels();
    // Keeps the fraction of the scaled name hash, so the paper pattern starts at a place that is
    // the same whenever a window has the same name.
    m_PaperPhase = std::fmod(f32(Vek::HashString(GetName())) / 978645.3125f, 1.0f);
    RebuildPadTargets();
    // The variant picker's tutorial, once some card has a choice of variants.
    KryDungeonGame& game = KryDungeonGame::Get();
    if (KryCharacter* ch = Character(); ch && !game.IsTutorialSeen(kTutorialVariants))
        for (u32 i = 0; i < ch->GetCardCount(); ++i) {
            const KryCard* card = CardOf(ch->GetCard(i));
            if (!card || StateOf(card) <= 1) continue;
            // Counts the card's variants in states 2 to 4. States 2, 1 and 3 give two, which is
            // enough of a choice to show the tutorial; the break then stops the search, so it is
            // requested once however many cards qualify.
            u32 levels = 0;
            for (u32 v = 0; v < card->GetVariantCount(); ++v)
                if (const KryCardVariant* variant = card->VariantAt(v))
                    levels += variant->GetState() >= 2 && variant->GetState() <= 4;
            if (levels >= 2) {
                game.ShowTutorial(kTutorialVariants, 1.5f);
                break;
            }
        }
    // Takes the present bar as the baseline; without it the first UpdateAt could see a difference
    // and save although no card had moved.
    RememberSlots();
    Vek::Log(Vek::kLogInfo, "KryGUICardsFrame -> the cards window opens");
}

KryGUICardsFrame::~KryGUICardsFrame() {
    m_TabIcons = nullptr;
    m_Paper = nullptr;
}

// Loads a widget from a layout file and makes it a child. A missing file or a widget of another
// class is logged and gives null, which the window tolerates by working without that part. The
// returned pointer carries no reference for the caller: the local one is released after the
// insert, and the child list keeps the widget alive.
Vek::Object* KryGUICardsFrame::LoadChild(const char* path, Vek::Class* expected) {
    Vek::File* file = Vek::Root::Get()->OpenFile(VekString(path), true);
    if (!file) {
        Vek::Log(Vek::kLogError, "KryGUICardsFrame -> %s is missing", path);
        return nullptr;
    }
    Vek::GUIWidget* widget = Vek::LoadGUIWidget(file);
    file->Release();
    if (!widget || !widget->CastTo(expected)) {
        Vek::Log(Vek::kLogError, "KryGUICardsFrame -> %s does not hold the widget the window expects", path);
        if (widget) widget->Release();
        return nullptr;
    }
    InsertObject(widget, Vek::kGuiWidgets, 1);
    widget->Release();
    return widget;
}

s32 KryGUICardsFrame::GetSelectedTab() const {
    const KryGUITabs* tabs = m_Tabs.Get();
    return tabs ? tabs->GetSelectedTabId() : kTabAll;
}

s32 KryGUICardsFrame::GetScrollRange() const {
    const Vek::GUIScrollbar* bar = m_Scrollbar.Get();
    return bar ? std::max(0, bar->GetRange()) : 0;
}

s32 KryGUICardsFrame::GetScrollPos() const {
    const Vek::GUIScrollbar* bar = m_Scrollbar.Get();
    return bar ? s32(bar->m_ScrollPos) : 0;
}

// Limits the position to 0 up to the current range, so callers may pass a value past either end.
// The range must therefore be up to date before this is called.
void KryGUICardsFrame::SetScrollPos(s32 position) {
    if (Vek::GUIScrollbar* bar = m_Scrollbar.Get())
        bar->SetScrollPosition(u32(std::clamp(position, 0, GetScrollRange())));
}

// Picks the colour of the upgrades tab. An empty collection does not count as fully upgraded,
// hence the test for more than zero cards. The ready colour depends on the card count of the
// upgrade-ready pane, so that pane has to be built first.
u32 KryGUICardsFrame::UpgradeTabColour() const {
    const KryCharacter* ch = Character();
    if (ch && ch->GetCardCount() > 0 && ch->CountCards(4, 4, -1) == ch->GetCardCount()) return kTabAllUpgraded;
    const KryGUICardPane* ready = GetPane(KryGUICardPane::kUpgradeReady);
    return ready && ready->m_CardCount > 0 ? kTabUpgradeReady : kTabNoUpgrade;
}

// Recomputes sizes and places from the screen size and the selected tab. It goes through ApplyTab,
// which sets the scroll position back to 0, so a caller that wants to keep the position must read
// it before and set it again afterwards, as Refresh does.
void KryGUICardsFrame::UpdateLayout() {
    if (KryGUICardPane* specials = GetPane(KryGUICardPane::kSpecials)) specials->RefreshUnidentifiedWidgets();
    if (m_PadLayer) m_PadLayer->Clear();
    for (KryGUICardPane* pane : m_Panes)
        if (pane) pane->LayoutCards();
    Vek::Root* root = Vek::Root::Get();
    const s32 sw = root->GetScreenWidth(), sh = root->GetScreenHeight();
    m_Position = {kX, kY, m_Position.m_Z};
    // Two widths and two heights, chosen separately: a 1920 x 1080 screen gives 1075 x 830, a 1600
    // x 1200 screen gives 755 x 950.
    m_Size = {sw > 1900 ? 1075.0f : 755.0f, sh >= 1100 ? 950.0f : 830.0f};
    m_Narrow = m_Size.m_X / m_Size.m_Y < 1.5f;
    if (Vek::GUIButton* close = m_CloseButton.Get()) close->m_Position = {m_Size.m_X - 57, 13, close->m_Position.m_Z};
    if (KryGUITabs* tabs = m_Tabs.Get()) {
        tabs->SetSize(m_Size.m_X - 28, tabs->m_Size.m_Y);
        tabs->m_Position = {14, 88, tabs->m_Position.m_Z};
    }
    if (Vek::GUIScrollbar* bar = m_Scrollbar.Get()) {
        bar->m_Position.m_X = m_Size.m_X - 42;
        bar->SetSize(sh >= 1100 ? 790.0f : 668.0f, 22);
        // Taking the bar out and putting it back makes it the child inserted last, after the
        // panes. The extra reference keeps it alive while the child list does not hold it.
        Vek::RefPtr<Vek::GUIScrollbar> hold(bar);
        RemoveObject(bar);
        InsertObject(bar, Vek::kGuiWidgets, 1);
    }
    m_UpgradeTabColour = UpgradeTabColour();
    if (KryGUITabs* tabs = m_Tabs.Get())
        if (KryGUITabsTab* upgrades = tabs->FindTab(kTabUpgrades)) {
            upgrades->m_ActiveForeground = m_UpgradeTabColour;
            // The inactive tab keeps the RGB part and gets alpha 0xA0: 0xFF12AB34 becomes
            // 0xA012AB34.
            upgrades->m_InactiveForeground = (m_UpgradeTabColour & 0x00FFFFFFu) | 0xA0000000u;
        }
    // Must follow the size and position set above, because ApplyTab derives the scroll range and
    // the panes' clip rectangle from them.
    ApplyTab();
    RefreshTabLabels();
    RebuildPadTargets();
}

// Puts the shown panes below each other from y0 and parks the hidden ones above the window.
// LayoutCards runs before the height is read because it is what sets the height. With y0 = 150 and
// panes 200 and 300 high, they land at 150 and 350 and the content height is 500.
void KryGUICardsFrame::StackPanes(f32 y0, std::initializer_list<s32> shown, std::initializer_list<s32> hidden) {
    f32 y = y0;
    for (s32 i : shown)
        if (KryGUICardPane* pane = GetPane(i)) {
            pane->m_Visible = 1;
            pane->m_ScrollOffset = 0;
            pane->m_Position = {0, y, 0};
            pane->LayoutCards();
            y += pane->m_Size.m_Y;
        }
    for (s32 i : hidden)
        if (KryGUICardPane* pane = GetPane(i)) {
            pane->m_Visible = 0;
            pane->m_Position = {0, -500, 0};
        }
    m_ContentHeight = s32(y - y0);
}

// Fits the scroll bar to the content. The visible part is the window height less 150, the same
// offset at which the panes start: a window 830 high shows 680. Content of 1000 gives a total of
// 1000 and an enabled bar; content of 500 is raised to 680, which equals the visible part and
// disables it. A kept position is applied last, when it can be limited to the new range.
void KryGUICardsFrame::ApplyScrollRange(bool keepPosition, s32 position) {
    Vek::GUIScrollbar* bar = m_Scrollbar.Get();
    if (!bar) return;
    const s32 visible = s32(m_Size.m_Y) - 150;
    const s32 total = std::max(1, std::max(visible, m_ContentHeight));
    bar->m_Displayed = u32(std::max(1, visible));
    bar->SetResolution(u32(total));
    bar->m_ScrollPos = 0;
    bar->m_SmoothPosition = 0;
    bar->m_Enabled = total != visible;
    if (keepPosition) SetScrollPos(position);
}

// Stacks the panes of the selected tab; a tab id that is neither of the two leaves the stacking as
// it was. Scroll range, offsets and clip rectangles are renewed in either case.
void KryGUICardsFrame::ApplyTab() {
    using P = KryGUICardPane;
    const s32 tab = GetSelectedTab();
    if (tab == kTabAll)
        StackPanes(150, {P::kSpecials, P::kArtifacts, P::kItems, P::kSpells},
                   {P::kUpgradeReady, P::kUpgradeLocked, P::kMaxLevel});
    else if (tab == kTabUpgrades)
        StackPanes(150, {P::kSpecials, P::kUpgradeReady, P::kUpgradeLocked, P::kMaxLevel},
                   {P::kArtifacts, P::kItems, P::kSpells});
    ApplyScrollRange(false, 0);
    const f32 x = m_Position.m_X, y = m_Position.m_Y;
    for (KryGUICardPane* pane : m_Panes)
        if (pane) {
            pane->SetScrollOffset(0);
            pane->SetVisibleRect(x, y + 128, x + m_Size.m_X, y + m_Size.m_Y - 12);
        }
}

// Brings the panes in line with the character's cards and keeps the scroll position. Does nothing
// while m_RefreshHold is set.
void KryGUICardsFrame::Refresh() {
    if (m_RefreshHold) return;
    KryCharacter* ch = Character();
    // The kind panes are rebuilt too when the collection gained or lost a card.
    for (s32 i = KryGUICardPane::kArtifacts; i <= KryGUICardPane::kSpells; ++i)
        if (KryGUICardPane* pane = GetPane(i); pane && ch) {
            s32 n = 0;
            // Pane i shows the cards of kind i - 1, so pane 2 counts kind 1. The pane is rebuilt
            // when this count differs from its number of widgets.
            for (u32 c = 0; c < ch->GetCardCount(); ++c)
                if (const KryCard* card = CardOf(ch->GetCard(c)); card && card->GetKind() == u8(i - 1)) ++n;
            if (s32(pane->CardWidgets().size()) != n) pane->Build(i);
        }
    // These three are rebuilt without a test, since an upgrade can move a card from one to another
    // while the size of the collection stays the same.
    for (s32 i = KryGUICardPane::kUpgradeReady; i <= KryGUICardPane::kMaxLevel; ++i)
        if (KryGUICardPane* pane = GetPane(i)) pane->Build(i);
    const s32 tab = GetSelectedTab();
    if (tab == kTabAll)
        if (KryGUICardPane* specials = GetPane(KryGUICardPane::kSpecials)) specials->LayoutCards();
    // UpdateLayout scrolls back to the top, so the position is saved first. Setting it again
    // limits it, in case the content has become shorter.
    const s32 position = GetScrollPos();
    UpdateLayout();
    SetScrollPos(position);
    // A pass with zero elapsed time hands the restored scroll position to the panes and renews the
    // totals at once instead of in the next frame.
    if (tab == kTabAll) UpdateAt(0, 0, 0, 0);
}

// Finds the slot widget for a rune type, where spare means owned runes less those in use. Types 0
// to 4 ask for that slot and need a spare rune unless force is set. Type 5 accepts whichever type
// has one; higher values give null. Without a character nothing is spare, so just a forced call
// can find a slot.
KryCardWidget* KryGUICardsFrame::FindFreeSlotWidget(u8 runeType, bool force) {
    KryGUICardPane* specials = GetPane(KryGUICardPane::kSpecials);
    const KryCharacter* ch = Character();
    if (!specials) return nullptr;
    auto spare = [&](u8 t) { return ch ? s32(ch->m_UpgradeCounters[t]) - s32(ch->m_RunesInUse[t]) : 0; };
    if (runeType < 5) {
        if (!force && spare(runeType) <= 0) return nullptr;
        return specials->FindRuneSlot(runeType);
    }
    if (runeType != 5) return nullptr;
    if (force) return specials->FindRuneSlot(0);
    // When types 0 and 1 both have spares, the larger number wins and a tie goes to 0: spares of 2
    // and 3 pick slot 1. Otherwise the lowest type with a spare is taken.
    const s32 a = spare(0), b = spare(1);
    if (a > 0 && b > 0) return specials->FindRuneSlot(b > a ? 1 : 0);
    for (u8 t = 0; t < 5; ++t)
        if (spare(t) > 0) return specials->FindRuneSlot(t);
    return nullptr;
}

// On the upgrades tab the upgrade-ready pane is searched first. If the card is not there, the
// search falls back to the pane of its kind, which that tab hides, so the widget returned may not
// be on screen.
KryCardWidget* KryGUICardsFrame::FindCardWidget(KryCard* card) {
    if (!card) return nullptr;
    if (GetSelectedTab() == kTabUpgrades)
        if (KryGUICardPane* ready = GetPane(KryGUICardPane::kUpgradeReady))
            if (KryCardWidget* w = ready->FindCardWidget(card)) return w;
    const s32 kind = s32(card->GetKind());
    KryGUICardPane* pane = kind >= 0 && kind <= 2 ? GetPane(kind + 1) : nullptr;
    return pane ? pane->FindCardWidget(card) : nullptr;
}

// Sums the three kind panes alone. The upgrade panes show the same cards sorted in another way,
// and adding them would count cards twice.
void KryGUICardsFrame::UpdateTotals() {
    m_CardTotal = m_IdentifiedTotal = 0;
    for (s32 i = KryGUICardPane::kArtifacts; i <= KryGUICardPane::kSpells; ++i)
        if (const KryGUICardPane* pane = GetPane(i)) {
            m_CardTotal += pane->m_CardCount;
            m_IdentifiedTotal += pane->m_IdentifiedCount;
        }
}

void KryGUICardsFrame::RefreshTabLabels() {
    if (m_TabIcons)
        for (u32 i = 0; i < m_TabIcons->m_Count; ++i) m_TabIcons->m_Entries[i].m_SpacingAfter = 5.0f;
    KryGUITabs* tabs = m_Tabs.Get();
    if (!tabs) return;
    if (KryGUITabsTab* all = tabs->FindTab(kTabAll)) {
        all->m_Label = Vek::FormatText(Text("wnd_cards_tab_all"), 2, std::to_string(m_IdentifiedTotal),
                                       std::to_string(m_CardTotal));
        all->m_Width = -1;
    }
    if (KryGUITabsTab* upgrades = tabs->FindTab(kTabUpgrades)) {
        const KryGUICardPane* ready = GetPane(KryGUICardPane::kUpgradeReady);
        // With no card ready the label gets an empty text in place of the number, so the tab does
        // not show a 0.
        const s32 n = ready ? ready->m_CardCount : 0;
        upgrades->m_Label =
            Vek::FormatText(Text("wnd_cards_tab_upgrades"), 1, n >= 1 ? std::to_string(n) : VekString());
    }
}

void KryGUICardsFrame::ChooseStartScroll() {
    KryGUICardPane *artifacts = GetPane(KryGUICardPane::kArtifacts), *items = GetPane(KryGUICardPane::kItems),
                   *spells = GetPane(KryGUICardPane::kSpells);
    // An unseen artifact leaves the window at its start position, since the artifacts come right
    // after the specials at the top of the stack.
    if (!artifacts || !items || !spells || artifacts->FindUnseenCardWidget()) return;
    KryCardWidget* w = items->FindUnseenCardWidget();
    f32 above = artifacts->m_Size.m_Y;
    if (!w) {
        w = spells->FindUnseenCardWidget();
        above = items->m_Size.m_Y;
    }
    if (!w) return;
    const s32 range = GetScrollRange();
    SetScrollPos(std::min(s32(w->m_Position.m_Y + above + 100), range));
    // The next RebuildPadTargets passes this widget to the panes as the selected one.
    if (KryvaneGame* game = KryvaneGame::Get(); game && game->GetPadControlMode() == 2) m_PadSelected = w;
}

// Builds the pad's targets anew from the current places of the widgets. The selection is read back
// before Clear, because a target's id is the address of its widget and would be lost with the
// list; the matching widget is then marked as selected again.
void KryGUICardsFrame::RebuildPadTargets() {
    if (!m_PadLayer) return;
    const s32 selected = m_PadLayer->m_Selected;
    if (selected >= 0 && size_t(selected) < m_PadLayer->m_Targets.size())
        m_PadSelected = reinterpret_cast<Vek::Object*>(m_PadLayer->m_Targets[size_t(selected)].m_Id);
    m_PadLayer->Clear();
    const f32 wx = m_Position.m_X, wy = m_Position.m_Y;
    if (Vek::GUIButton* close = m_CloseButton.Get()) {
        const f32 x = wx + close->m_Position.m_X + 40, y = wy + close->m_Position.m_Y + 20;
        m_PadLayer->AddTarget(close == m_PadSelected, reinterpret_cast<std::uintptr_t>(close), true, -1, x, y, x - 800,
                              y - 30, x + 100, y + 30, 0, 0);
    }
    for (KryGUICardPane* pane : m_Panes)
        if (pane) pane->AddPadTargets(m_PadLayer, wx, wy, m_PadSelected);
}

// Called on each update with the current state, so a highlight also goes off by itself once the
// tab changes or the town panel closes.
void KryGUICardsFrame::UpdateHighlights() {
    const s32 tab = GetSelectedTab();
    const bool fuse = PanelOpen("KryGUIFuseControls"), upgrade = PanelOpen("KryGUIUpgradeControls");
    if (KryGUICardPane* specials = GetPane(KryGUICardPane::kSpecials))
        specials->MarkAvailableRuneSlots(tab == kTabUpgrades && (fuse || upgrade));
    if (KryGUICardPane* ready = GetPane(KryGUICardPane::kUpgradeReady))
        ready->MarkCards(tab == kTabUpgrades && upgrade);
}

// Compares the slots by card pointer with those last remembered. Without a character it reports no
// change, so nothing is saved in that case.
bool KryGUICardsFrame::SlotsChanged() const {
    const KryCharacter* ch = Character();
    if (!ch) return false;
    for (u32 s = 0; s < KryCharacter::kCardSlots; ++s)
        if (ch->m_CardSlots[s].Get() != m_SlotCards[s]) return true;
    return false;
}

void KryGUICardsFrame::RememberSlots() {
    const KryCharacter* ch = Character();
    for (u32 s = 0; s < KryCharacter::kCardSlots; ++s) m_SlotCards[s] = ch ? ch->m_CardSlots[s].Get() : nullptr;
}

bool KryGUICardsFrame::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    // The B button below can close the window in the middle of this method; the reference keeps
    // the object alive until the end.
    Vek::RefPtr<KryGUICardsFrame> self(this);
    Vek::Root* root = Vek::Root::Get();
    Vek::InputState& in = root->GetInput();
    // 1. The layout follows the screen.
    const f32 sh = f32(root->GetScreenHeight());
    const f32 aspect = sh > 0 ? f32(root->GetScreenWidth()) / sh : 0;
    if (aspect != m_Aspect)
        UpdateLayout();
    else if (m_ShakeProgress >= 0)
        m_Position = {kX, kY, m_Position.m_Z};
    m_Aspect = aspect;
    Vek::GUIScrollbar* bar = m_Scrollbar.Get();
    const f32 wx = m_Position.m_X, wy = m_Position.m_Y;
    const bool inside = root->IsCursorInRect(wx, wy, wx + m_Size.m_X, wy + m_Size.m_Y);
    const s32 range = GetScrollRange();
    // 2. The wheel.
    if (bar && !bar->m_Dragging && inside && in.GetWheelDelta() != 0)
        SetScrollPos(std::clamp(GetScrollPos() - s32(in.GetWheelDelta() * 300), 0, range));
    // 3. The arrow keys.
    if (bar && !in.m_InputBlocked) {
        // At 60 frames a second this is 10 units a frame, or 40 with key 0x10 held. Very short
        // frames would truncate to 0, so the steps below move at least one unit.
        const f32 speed = (in.IsKeyDown(0x10) ? 2400.0f : 600.0f) * f32(dt);
        if (in.IsKeyDown(0x26)) SetScrollPos(GetScrollPos() - std::max(1, s32(speed)));
        if (in.IsKeyDown(0x28)) SetScrollPos(GetScrollPos() + std::max(1, s32(speed)));
    }
    // 4. The pad: the shoulders switch the tabs; the emulated cursor near the edges scrolls.
    const Vek::VekController* pad = in.m_PadInput ? in.m_ActiveController : nullptr;
    if (pad && inside && m_Tabs.Get() && !in.m_InputBlocked) {
        const s32 tab = GetSelectedTab();
        // While a fuse or upgrade panel is open, the left shoulder cannot leave the upgrades tab;
        // the right shoulder can still switch to it.
        const bool townPanel = PanelOpen("KryGUIFuseControls") || PanelOpen("KryGUIUpgradeControls");
        if ((pad->IsButtonPressed(Vek::kPadRightShoulder) && tab == kTabAll) ||
            (pad->IsButtonPressed(Vek::kPadLeftShoulder) && tab == kTabUpgrades && !townPanel)) {
            // The selected widget may belong to a pane that is about to be hidden, so the
            // selection is dropped before the switch.
            if (auto drop = KryGetCardHooks().m_SetSelectedWidget) drop(nullptr);
            m_Tabs->SelectTab(tab == kTabAll ? kTabUpgrades : kTabAll);
            ApplyTab();
            UpdateLayout();
            in.BlockForFrame();
        }
    }
    if (pad && !in.m_PadNavigation && inside && !Vek::Root::Get()->GetInput().m_InputBlocked) {
        // The cursor's height as a fraction of the window. In a window 830 high, the top 249 units
        // scroll up and the part below 664 scrolls down, both at 3000 units a second.
        const f32 rel = (f32(in.m_CursorY) - wy) / std::max(1.0f, m_Size.m_Y);
        if (rel < 0.3f) SetScrollPos(std::max(0, GetScrollPos() - s32(dt * 3000)));
        if (rel > 0.8f) SetScrollPos(std::min(m_ContentHeight, GetScrollPos() + s32(dt * 3000)));
    }
    // 5. The shake.
    if (m_ShakeProgress >= 0) {
        // Progress counts down and a negative value means no shake. With a duration of 0.5 s, a
        // frame of 0.05 s takes off 0.1; a duration of 0 takes off a whole 1, which avoids the
        // division.
        m_ShakeProgress -= m_ShakeDuration > 0 ? f32(dt) / m_ShakeDuration : 1.0f;
        if (m_ShakeProgress < 0) {
            m_ShakeProgress = -1.0f;
        } else {
            // The eased progress shrinks the swing toward the end, and the remaining seconds move
            // the sample point through the noise. The two axes sample different points so that
            // they do not move in step, and the offsets are cut to whole units.
            const f32 e = EaseInOutQuad(m_ShakeProgress), s = m_ShakeDuration * m_ShakeProgress;
            m_Position = {
                kX + std::trunc(Vek::PerlinNoise3D(13 * s, 8 * s, m_ShakeProgress / 7) * m_ShakeAmplitude * e),
                kY + std::trunc(Vek::PerlinNoise3D(21 * s, -4 * s, m_ShakeProgress / 9) * m_ShakeAmplitude * e),
                m_Position.m_Z};
        }
    }
    // 6. The highlights of the town's panels.
    UpdateHighlights();
    // 7. The panes follow the scroll position; totals and labels.
    const s32 position = GetScrollPos();
    for (KryGUICardPane* pane : m_Panes)
        if (pane) pane->SetScrollOffset(position);
    UpdateTotals();
    RefreshTabLabels();
    // 8. The pad's B closes.
    if (pad && pad->IsButtonDown(Vek::kPadB) && !in.m_InputBlocked) {
        // Sent through OnEvent, so the pad closes the window by the same path as the close button.
        Vek::GUINotifyEvent close(kEventClose, this);
        OnEvent(close);
        in.BlockForFrame();
    }
    // 9. The frame and its children; the layers below see no mouse over the window.
    Vek::GUIFrame::UpdateAt(dt, x, y, z);
    // Comes after the children's update, so they still get the mouse before it is blocked. It
    // reads m_Position again because a shake may have moved the window since wx and wy were taken.
    if (root->IsCursorInRect(m_Position.m_X, m_Position.m_Y, m_Position.m_X + m_Size.m_X, m_Position.m_Y + m_Size.m_Y))
        in.BlockForFrame();
    // A card moved into or out of the bar is saved at once.
    if (SlotsChanged()) {
        // Remembered along with the save, so one change is saved once and not again in the next
        // frame.
        RememberSlots();
        KrySaveCardCollection();
    }
    // Runs after scrolling and the children's update, so the pad's targets match where the cards
    // are now.
    RebuildPadTargets();
    // The timer runs down just while the environment variable is set, giving one report about
    // every half second.
    if (std::getenv("KRY_DEV_REPORT") && (m_ReportTimer -= f32(dt)) <= 0) {
        m_ReportTimer = 0.5f;
        ReportPlaces();
    }
    return true;
}

void KryGUICardsFrame::ReportPlaces() {
    // Where a click or a drag reaches the cards of the shown panes that can
    // be taken (found, at a card level) and the bar's slots, in the logical
    // screen's units, and the card being dragged.
    std::string line = "KryDev -> cards window:";
    for (KryGUICardPane* pane : m_Panes)
        if (pane && pane->m_Visible && pane->m_PaneIndex != KryGUICardPane::kSpecials)
            for (KryCardWidget* w : pane->CardWidgets())
                if (const KryCard* card = w->GetCard(); card && StateOf(card) >= 2)
                    line += " card " + std::to_string(card->GetCardId()) + " at " +
                            std::to_string(s32(w->m_ScreenPos.m_X)) + "," + std::to_string(s32(w->m_ScreenPos.m_Y));
    // The bar and the dragged card come from optional hooks; if one is not set, its part is left
    // out of the line.
    if (auto bar = KryGetCardHooks().m_BarWidget)
        for (s32 slot = 0; slot < s32(KryCharacter::kCardSlots); ++slot)
            if (const KryCardWidget* w = bar(slot)) {
                line += " slot " + std::to_string(slot) + " at " + std::to_string(s32(w->m_ScreenPos.m_X)) + "," +
                        std::to_string(s32(w->m_ScreenPos.m_Y));
                if (const KryCard* card = w->GetCard()) line += " holds " + std::to_string(card->GetCardId());
            }
    // The card the pointer has picked up.
    if (auto dragged = KryGetCardHooks().m_DraggedWidget)
        if (const KryCardWidget* w = dragged(); w && w->GetCard())
            line += " dragged " + std::to_string(w->GetCard()->GetCardId());
    Vek::Log(Vek::kLogInfo, "%s", line.c_str());
}

// Returns true for other kinds of event and false for a notify event, even one whose parameter
// matches neither case here.
bool KryGUICardsFrame::OnEvent(Vek::Event& event) {
    if (!event.Is(Vek::GUINotifyEvent::Kind)) return true;
    if (event.m_Param == kEventClose) {
        // Closing may drop the last outside reference, and Close still has to run on this object
        // after CloseCardsWindow.
        Vek::RefPtr<KryGUICardsFrame> self(this);
        KryDungeonGame::Get().CloseCardsWindow();
        Close(false);
    } else if (event.m_Param == kEventTabs && m_Tabs.Get()) {
        ApplyTab();
        UpdateLayout();
    }
    return false;
}

// A second call while the window is disappearing returns at once, so the save and the closed hook
// are not repeated. A slot change made since the last update is saved here, before the base class
// closes the frame.
void KryGUICardsFrame::Close(bool force) {
    if (m_State == Vek::kFrameDisappearing) return;
    Vek::Log(Vek::kLogInfo, "KryGUICardsFrame -> the cards window closes");
    if (SlotsChanged()) {
        RememberSlots();
        KrySaveCardCollection();
    }
    Vek::GUIFrame::Close(force);
    if (auto closed = KryGetCardScreenHooks().m_CardsWindowClosed) closed();
}

// Draws two strips of paper that fade the cards out at the edges of the scroll area: the upper one
// goes from opaque to clear over 20 units, the lower one from clear to opaque over 40.
void KryGUICardsFrame::DrawEdgeBands(f32 x, f32 y, f32 alpha) {
    if (!m_Paper) return;
    const f32 left = x + 20, right = x + m_Size.m_X - 43;
    const f32 tw = f32(std::max<s32>(1, m_Paper->GetWidth())), th = f32(std::max<s32>(1, m_Paper->GetHeight()));
    // The tiling origin depends on the window's place and the fixed phase, so the pattern moves
    // with the window and does not flicker between frames.
    const f32 ox = x - 10 + tw * m_PaperPhase, oy = y - 10 + (Vek::PerlinNoise3D(0.13f, 0.7f, m_PaperPhase) + 1) * th;
    // Both colours share the same RGB, so the gradient changes opacity alone. An alpha of 127.5 is
    // cut to 127 and gives 0x7F353631 for the dark end.
    const u32 a = u32(std::clamp(alpha, 0.0f, 255.0f)) << 24, dark = 0x353631u | a, clear = 0x353631u;
    // What is already batched must be drawn before the texture is changed directly; the second
    // flush does the same for the strips before the texture is cleared.
    Vek::Graphics::FlushBatch();
    Vek::Graphics::SetTexture(m_Paper->GetDeviceTexture());
    Vek::Graphics::DrawRectTiledGradient(left, y + 128, right, y + 148, 0, dark, dark, clear, clear, tw, th, ox, oy);
    const f32 bottom = y + m_Size.m_Y;
    Vek::Graphics::DrawRectTiledGradient(left, bottom - 40, right, bottom, 0, clear, clear, dark, dark, tw, th, ox, oy);
    Vek::Graphics::FlushBatch();
    Vek::Graphics::SetTexture(nullptr);
}

bool KryGUICardsFrame::RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) {
    // The frame and its children are drawn first, so that the edge bands lie over the cards.
    Vek::GUIFrame::RenderAt(dt, x, y, z, clip);
    const bool appearing = m_State == Vek::kFrameAppearing || m_State == Vek::kFrameSwappedIn;
    // While appearing, the bands reach full strength at half of the progress, otherwise at a
    // quarter: a progress of 0.25 gives 0.5 in the first case and 1 in the second.
    const f32 a = std::min((appearing ? 2.0f : 4.0f) * m_Progress, 1.0f);
    const bool moving = m_State != Vek::kFrameShown;
    const f32 wx = x + m_Position.m_X, wy = y + m_Position.m_Y;
    if (!moving) {
        DrawEdgeBands(wx, wy, 255 * a);
        return true;
    }
    const GfxMatrix saved = Vek::Graphics::GetTransform();
    // The width factor is 1.2 at progress 0, about 0.98 at 0.5 and 1 at the end. Moving the centre
    // to the origin and back makes the stretch even on both sides, and height is left alone.
    const f32 s = 1.2f - 0.2f * Back(m_Progress - 1), cx = wx + m_Size.m_X / 2;
    Vek::Graphics::TranslateTransform(cx, 0);
    Vek::Graphics::ScaleTransform(s, 1);
    Vek::Graphics::TranslateTransform(-cx, 0);
    DrawEdgeBands(wx, wy, 255 * a);
    // Restored so that the stretch does not carry over to whatever is drawn next.
    Vek::Graphics::SetTransform(saved);
    return true;
}
