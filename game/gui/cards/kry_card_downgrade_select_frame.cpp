/*
 * Fills a scrolling list with card widgets for variants that can go down a level or be
 * disenchanted, and hands the chosen one to the downgrade frame. RebuildList empties and refills
 * the sections, then clears the selection; SetSelectedCard prices a widget on the button and
 * decides whether it can be pressed. The controls are weak pointers into the imported layout, so
 * after an import SetUpControls must run before SetUpEvents, which uses them and fills the list.
 * UpdateAt does the work of a frame: requested rebuilds, closing on an outside click, reloading
 * after a control mode change, the glow, and pad targets and scrolling through UpdateLayout.
 */
#include "game/gui/cards/kry_card_downgrade_select_frame.h"

#include "engine/core/root/log.h"
#include "engine/core/root/root.h"
#include "engine/graphics/textures/sprite_info.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/gui/base/gui_drawer.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_checkbox.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_scrollbar.h"
#include "engine/gui/gui_sprite_widget.h"
#include "engine/gui/gui_text_widget.h"
#include "engine/platform/input/pad_emulator.h"
#include "game/app/character/kry_card_interface.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kryvane_game.h"
#include "game/cards/kry_card.h"
#include "game/cards/kry_card_variant.h"
#include "game/cards/widget/kry_card_widget.h"
#include "game/gui/cards/kry_card_downgrade_frame.h"
#include "game/gui/kry_gui_child.h"
#include "game/gui/look/kry_gui_params.h"
#include "game/gui/widgets/kry_gui_list_box.h"

#include <algorithm>

VEK_IMPLEMENT_CLASS(KryCardDowngradeSelectFrame, "KryCardDowngradeSelectFrame",
                    Vek::ClassSpec<KryCardDowngradeSelectFrame>().ByName().Base<Vek::GUIFrame>())

namespace {

constexpr const char* kLayoutFile = "frames\\card_downgrade_sel.proto_frm";

// Null when there is no game or no current character: FillSection then lists nothing and
// SetSelectedCard treats a price as out of reach.
KryCharacter* Character() {
    KryvaneGame* game = KryvaneGame::Get();
    return game ? game->m_CurrentCharacter : nullptr;
}

s32 PadControlMode() {
    const KryvaneGame* game = KryvaneGame::Get();
    return game ? game->GetPadControlMode() : 0;
}

// Maps 0..1 onto 0..1, slow at both ends: 0.25 gives 0.125, 0.75 gives 0.875, and the two halves
// meet at 0.5.
f32 EaseInOutQuad(f32 t) { return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t); }

}  // namespace

// The null test matters because FillSection passes on the result of VariantAt unchecked.
bool KryCardDowngradeSelectFrame::IsDowngradeCandidate(const KryCardVariant* variant) {
    return variant && variant->GetState() > 2;
}

bool KryCardDowngradeSelectFrame::IsDisenchantCandidate(const KryCardVariant* variant) {
    return KryCardDowngrade::CanDisenchant(variant);
}

KryCardDowngradeSelectFrame::KryCardDowngradeSelectFrame(const VekString& name) : Vek::GUIFrame(name, 300, 200, 0) {
    if (!Import(0, VekString(kLayoutFile)))
        Vek::Log(Vek::kLogError, "KryCardDowngradeSelectFrame -> %s did not load", kLayoutFile);
    // Set again after the import, so the caller's name holds whatever the layout brought along.
    SetName(name);
    SetUpControls();
    SetUpEvents();
    CenterFrame();
}

KryCardDowngradeSelectFrame::~KryCardDowngradeSelectFrame() {
    m_List.Reset(nullptr);
    m_FirstSection.Reset(nullptr);
    m_DowngradeButton.Reset(nullptr);
    m_CostLabel.Reset(nullptr);
    m_Glow.Reset(nullptr);
    m_EquippedBox.Reset(nullptr);
}

// Weak pointers leave ownership with the widget tree. They have to be looked up again after each
// import, since Reload removes the widgets they named.
void KryCardDowngradeSelectFrame::SetUpControls() {
    auto* list = KryGuiChild<KryGUIListBox>(this, "cards");
    m_List.Reset(list);
    m_FirstSection.Reset(KryGuiChild<KryGUIListBoxSection>(list, "section1"));
    auto* button = KryGuiChild<Vek::GUIButton>(this, "btn_downgrade");
    m_DowngradeButton.Reset(button);
    if (auto* cost = KryGuiChild<Vek::GUITextWidget>(button, "lbl_cost")) {
        KryCardDowngrade::SetUpGoldLabel(cost);
        m_CostLabel.Reset(cost);
    } else {
        // Drops a label left from an earlier layout, so SetSelectedCard finds none and returns
        // early instead of writing to the old one.
        m_CostLabel.Reset(nullptr);
    }
    m_Glow.Reset(KryGuiChild<Vek::GUISpriteWidget>(button, "glow"));
    m_EquippedBox.Reset(KryGuiChild<Vek::GUICheckbox>(this, "chk_equipped"));
}

void KryCardDowngradeSelectFrame::SetUpEvents() {
    if (Vek::GUIButton* button = m_DowngradeButton.Get()) {
        button->SetEventID(kEventDowngrade);
        button->m_Enabled = false;
        button->m_Table = true;
        button->SetTooltipText(VekString("frm_card_dwng_btn_tip_select"));
    }
    if (Vek::GUICheckbox* box = m_EquippedBox.Get()) {
        // Cleared before RebuildList reads it below, so a new or reloaded layout starts with the
        // equipped variants hidden.
        box->m_Checked = false;
        box->SetEventID(kEventEquipped);
    }
    for (const char* name : {"btn_close", "btn_back"})
        if (auto* b = KryGuiChild<Vek::GUIButton>(this, name)) b->SetEventID(kEventClose);
    RebuildList();
}

// Starts over from the layout file. The selection and the state of the checkbox are lost on the
// way, because SetUpEvents resets the box and rebuilds the list.
void KryCardDowngradeSelectFrame::Reload() {
    // RemoveObject changes the member list, so a copy is walked; its references keep each widget
    // alive through its own removal.
    std::vector<Vek::RefPtr<Vek::GUIWidget>> old(m_Widgets.Members().begin(), m_Widgets.Members().end());
    for (const auto& w : old) RemoveObject(w.Get());
    if (!Import(0, VekString(kLayoutFile)))
        Vek::Log(Vek::kLogError, "KryCardDowngradeSelectFrame -> %s did not load", kLayoutFile);
    SetUpControls();
    SetUpEvents();
    CenterFrame();
}

// Makes one widget a variant, not a card, so a card with two candidate variants appears twice.
// Only accepted variants advance "placed", which keeps the grid free of gaps.
void KryCardDowngradeSelectFrame::FillSection(KryGUIListBoxSection* section, const VekString& title, f32 width,
                                              bool hideEquipped, bool (*candidate)(const KryCardVariant*)) {
    section->m_Table = true;
    section->SetLabel(title);
    u32 placed = 0;
    if (KryCharacter* ch = Character())
        for (u32 i = 0; i < ch->GetCardCount(); ++i) {
            // An empty entry, or an object that is not a KryCard, ends up null here and is skipped
            // by the next test.
            auto* card = Vek::VekCast<KryCard>(ch->GetCard(i) ? ch->GetCard(i)->GetCardObject() : nullptr);
            // Cards lost at a death or stolen stay out of reach.
            if (!card || card->m_PreDeathSlot >= 0 || card->m_PopeStoleIt) continue;
            for (u32 v = 0; v < card->GetVariantCount(); ++v) {
                KryCardVariant* variant = card->VariantAt(v);
                if (!candidate(variant)) continue;
                // Only the current variant of a slotted card is hidden; its other candidate
                // variants are still listed.
                if (hideEquipped && card->m_Slot >= 0 && variant == card->GetCurrentVariant()) continue;
                // With six columns, the eighth widget (placed = 7) goes to column 1 of row 1: x =
                // 80 + 120 = 200, y = 80 + 180 = 260.
                Vek::RefPtr<KryCardWidget> w(new KryCardWidget(VekString(card->GetName()),
                                                               80.0f + 120.0f * f32(placed % kColumns),
                                                               80.0f + 180.0f * f32(placed / kColumns), 0));
                // OpenDowngradeFrame refuses widgets with another location, so a widget without
                // this mark could not be taken down.
                w->SetLocation(KryCardWidget::kLocationDowngrade);
                w->SetType(KryCardWidget::kTypeCard);
                w->SetCard(card);
                w->SetVariant(variant);
                section->InsertObject(w.Get(), Vek::kGuiWidgets, 1);
                ++placed;
            }
        }
    // A section without cards keeps the height of one row: 0 widgets give 180, 7 widgets give 2 *
    // 180 = 360.
    section->SetSize(width, f32(placed / kColumns + 1) * 180.0f);
}

// The first section belongs to the layout and is only emptied, while the disenchant section is
// thrown away and made anew.
void KryCardDowngradeSelectFrame::RebuildList() {
    KryGUIListBox* list = m_List.Get();
    KryGUIListBoxSection* first = m_FirstSection.Get();
    if (!list || !first) {
        Vek::Log(Vek::kLogError, "Downgrade Card: unable to add content");
        return;
    }
    std::vector<Vek::RefPtr<Vek::GUIWidget>> old(first->m_Widgets.Members().begin(), first->m_Widgets.Members().end());
    for (const auto& w : old) first->RemoveObject(w.Get());
    // The section3 found here is the one the previous rebuild inserted; left in place, each
    // rebuild would add another.
    for (const char* name : {"section2", "section3"})
        if (auto* section = KryGuiChild<KryGUIListBoxSection>(list, name)) {
            Vek::RefPtr<KryGUIListBoxSection> hold(section);
            list->RemoveObject(section);
        }
    // A layout without the checkbox counts as unchecked, so equipped variants stay hidden.
    const bool hideEquipped = !(m_EquippedBox.Get() && m_EquippedBox->m_Checked);
    FillSection(first, first->GetLabel(), first->m_Size.m_X, hideEquipped, &IsDowngradeCandidate);
    Vek::RefPtr<KryGUIListBoxSection> third(new KryGUIListBoxSection(VekString("section3")));
    // A provisional size: FillSection replaces it with the first section's width and a height that
    // fits the cards.
    third->SetSize(250, 250);
    FillSection(third.Get(), VekString("frm_card_dwng_sec_disenchantable"), first->m_Size.m_X, hideEquipped,
                &IsDisenchantCandidate);
    list->InsertObject(third.Get(), Vek::kGuiWidgets, 1);
    list->UpdateScrollbar();
    // A section that lists nothing is told once a list, not every frame.
    s32 index = 0;
    for (Vek::GUIWidget* section : list->m_Widgets.Members()) {
        ++index;
        bool any = false;
        for (Vek::GUIWidget* w : section->m_Widgets.Members()) any = any || Vek::VekCast<KryCardWidget>(w);
        if (!any) Vek::Log(Vek::kLogError, "Card downgrade frame: empty section %d", index);
    }
    // The widgets of the old list are gone, so the button returns to its "select a card" state.
    SetSelectedCard(nullptr);
}

// Keeps label, tooltip, button state and m_Affordable in step; UpdateAt fades the glow by
// m_Affordable. A price of 0 is handled like no card at all. The widget itself is not remembered
// here: the button press later asks the GUI layer's hook for it.
void KryCardDowngradeSelectFrame::SetSelectedCard(KryCardWidget* widget) {
    Vek::GUIButton* button = m_DowngradeButton.Get();
    Vek::GUITextWidget* cost = m_CostLabel.Get();
    if (!button || !cost) return;
    auto* style = KryGuiChild<KryGUIButtonParam>(button, "style");
    const KryCardVariant* variant = widget ? widget->GetShownVariant() : nullptr;
    const u32 price = KryCardDowngrade::Price(variant);
    if (variant && price != 0) {
        const KryCharacter* ch = Character();
        cost->SetLabel(KryCardDowngrade::FormatGoldIcon(price));
        // Exact gold is enough: at a price of 500, 500 gold enables the button, while 499 disables
        // it and shows the gold tooltip.
        m_Affordable = ch && ch->m_Gold >= price ? 1 : 0;
        button->m_Enabled = m_Affordable != 0;
        if (style) style->m_Active = m_Affordable != 0;
        button->SetTooltipText(
            VekString(m_Affordable ? "frm_card_dwng_btn_tip_confirm" : "frm_card_dwng_btn_tip_gold"));
        return;
    }
    cost->SetLabel(VekString());
    m_Affordable = 0;
    button->m_Enabled = false;
    // With no card chosen the style stays active although the button is off; only a price out of
    // reach makes it inactive.
    if (style) style->m_Active = true;
    button->SetTooltipText(VekString("frm_card_dwng_btn_tip_select"));
}

void KryCardDowngradeSelectFrame::OpenDowngradeFrame(KryCardWidget* widget) {
    // The hook may be unset or may hold nothing; both cases end in the log line below.
    if (!widget)
        if (auto held = KryGetCardHooks().m_SelectedWidget) widget = held();
    // Only a card of this list is taken down.
    if (!widget || widget->m_Location != KryCardWidget::kLocationDowngrade || !widget->GetCard()) {
        Vek::Log(Vek::kLogError, "Downgrade Card: no card selected");
        return;
    }
    // The reference keeps the new frame alive through this method, even when no HUD layer is there
    // to take it.
    Vek::RefPtr<KryCardDowngradeFrame> frame(
        new KryCardDowngradeFrame(VekString("downgrade_frame"), widget->GetCard(), widget->GetShownVariant()));
    auto layer = KryGetGameHooks().m_HudLayer;
    if (Vek::AppObject* hud = layer ? layer() : nullptr) hud->InsertObject(frame.Get(), VEK_GROUP_DEFAULT, 0);
    SwapFrame(frame.Get(), false, 0, false);
}

bool KryCardDowngradeSelectFrame::OnEvent(Vek::Event& event) {
    if (!event.Is(Vek::GUINotifyEvent::Kind)) return Vek::GUIFrame::OnEvent(event);
    switch (event.m_Param) {
        case kEventClose: Close(false); return false;
        case kEventDowngrade: OpenDowngradeFrame(nullptr); return false;
        // The rebuild reads the new state of the box and also drops the current selection.
        case kEventEquipped: RebuildList(); return false;
        default: return Vek::GUIFrame::OnEvent(event);
    }
}

void KryCardDowngradeSelectFrame::UpdateLayout(VekTime dt) {
    if (m_PadLayer) {
        // Targets are made anew each time: cards move as the list scrolls, and a rebuild replaces
        // the widgets whose addresses identify the targets.
        m_PadLayer->Clear();
        auto add = [&](Vek::GUIWidget* w, f32 l, f32 t, f32 r, f32 b) {
            m_PadLayer->AddTarget(false, reinterpret_cast<std::uintptr_t>(w), true, -1, (l + r) / 2, (t + b) / 2, l, t,
                                  r, b, 0, 0);
        };
        if (Vek::GUIButton* b = m_DowngradeButton.Get(); b && b->m_Enabled) {
            // A button's position is relative to the frame, so the frame's is added; the cards
            // below already carry a screen position.
            const f32 l = m_Position.m_X + b->m_Position.m_X, t = m_Position.m_Y + b->m_Position.m_Y;
            add(b, l, t, l + b->m_Size.m_X, t + b->m_Size.m_Y);
        }
        if (KryGUIListBox* list = m_List.Get())
            for (Vek::GUIWidget* section : list->m_Widgets.Members())
                for (Vek::GUIWidget* w : section->m_Widgets.Members())
                    if (auto* card = Vek::VekCast<KryCardWidget>(w)) {
                        const f32 cx = card->m_ScreenPos.m_X, cy = card->m_ScreenPos.m_Y;
                        add(card, cx - 50, cy - 70, cx + 50, cy + 70);
                    }
        if (auto* back = KryGuiChild<Vek::GUIButton>(this, "btn_back"); back && back->m_Enabled) {
            const f32 l = m_Position.m_X + back->m_Position.m_X, t = m_Position.m_Y + back->m_Position.m_Y;
            add(back, l, t, l + back->m_Size.m_X, t + back->m_Size.m_Y);
        }
    }
    m_ScrollCooldown = std::max(0.0f, m_ScrollCooldown - f32(dt));
    Vek::InputState& in = Vek::Root::Get()->GetInput();
    KryGUIListBox* list = m_List.Get();
    Vek::GUIScrollbar* bar = list && list->IsScrollbarShown() ? list->m_Scrollbar.Get() : nullptr;
    if (bar && in.IsPadMode() && !in.m_InputBlocked && m_ScrollCooldown <= 0) {
        // The cursor's height in the frame, 0 at the top and 1 at the bottom. In a frame at y =
        // 100 that is 600 high, a cursor at 550 gives 0.75 and scrolls down. The max avoids a
        // division by zero.
        const f32 r = (f32(in.m_CursorY) - m_Position.m_Y) / std::max(1.0f, m_Size.m_Y);
        const s64 position = s64(bar->m_ScrollPos), range = std::max<s64>(0, bar->GetRange());
        if (r > 0.7f) {
            // Computed in s64 and capped at the range before the cast: position 450 with a range
            // of 600 moves to 600, not 650.
            bar->SetScrollPosition(u32(std::min(position + 200, range)));
            m_ScrollCooldown = 0.5f;
        } else if (r < 0.3f) {
            bar->SetScrollPosition(u32(position <= 200 ? 0 : position - 200));
        }
    }
}

bool KryCardDowngradeSelectFrame::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    // Close may drop the last other reference, yet the base update still has to run on this frame
    // afterwards.
    Vek::RefPtr<KryCardDowngradeSelectFrame> self(this);
    Vek::Root* root = Vek::Root::Get();
    Vek::InputState& in = root->GetInput();
    if (Vek::IGUIDrawer* drawer = Vek::IGUIDrawer::GetCurrentIfSet()) drawer->PrepareInlineIcons(0);
    if (m_RebuildRequested) {
        m_RebuildRequested = 0;
        RebuildList();
    }
    const bool outside =
        !root->IsCursorInRect(m_Position.m_X, m_Position.m_Y, m_Position.m_X + m_Size.m_X, m_Position.m_Y + m_Size.m_Y);
    // Outside presses count only while the frame is in the shown state; in other states they are
    // ignored here.
    if (m_State == Vek::kFrameShown && outside &&
        (in.IsKeyPressed(Vek::VK_LBUTTON) || in.IsKeyPressed(Vek::VK_RBUTTON))) {
        Close(false);
        return Vek::GUIFrame::UpdateAt(dt, x, y, z);
    }
    const bool pad = PadControlMode() != 0;
    // m_PadLayout remembers the mode the layout was last loaded for. It starts at 0, so a frame
    // opened in a pad mode reloads once on its first update. Any non-zero mode counts as pad, so a
    // change between two of them reloads nothing.
    if (pad != (m_PadLayout != 0)) {
        Reload();
        m_PadLayout = pad ? 1 : 0;
    }
    // Rises from 0 to 1 in a quarter of a second and falls back in a third.
    m_GlowValue = std::clamp(m_GlowValue + (m_Affordable ? 4.0f : -3.0f) * f32(dt), 0.0f, 1.0f);
    // Replaces only the alpha byte and keeps the layout's colour. The alpha peaks at 64, and a
    // glow value of 0.5 gives 32.
    if (Vek::GUISpriteWidget* glow = m_Glow.Get())
        glow->m_Color =
            Vek::Color((glow->m_Color.m_Value & 0x00FFFFFFu) | (u32(s32(64 * EaseInOutQuad(m_GlowValue))) << 24));
    m_ButtonEnabled = m_DowngradeButton.Get() && m_DowngradeButton->m_Enabled ? 1 : 0;
    // Comes after any rebuild or reload above, so the pad targets name the widgets that are listed
    // now.
    UpdateLayout(dt);
    return Vek::GUIFrame::UpdateAt(dt, x, y, z);
}
