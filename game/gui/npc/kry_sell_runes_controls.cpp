/*
 * Runs the sale page on a per-frame poll: UpdateAt copies the GUI layer's held card into
 * m_Selection, and the sell event sells from that selection. SellRune marks a widget empty when
 * its last rune goes, and the next UpdateAt notices the mark and rebuilds the widgets from the
 * hero's counters. BindWidgets must run after a layout load, because the weak pointers to button,
 * glow and rune container refer to the loaded widgets. A change between pad and mouse input
 * reloads the layout.
 */
#include "game/gui/npc/kry_sell_runes_controls.h"
#include "engine/platform/input/pad_emulator.h"

#include "engine/core/files/basic_serializator.h"
#include "engine/core/root/log.h"
#include "engine/core/root/root.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_sprite_widget.h"
#include "game/app/character/kry_character.h"
#include "game/app/kryvane_game.h"
#include "game/cards/kry_card.h"
#include "game/cards/widget/kry_card_widget.h"
#include "game/gui/kry_gui_child.h"

#include <algorithm>

VEK_IMPLEMENT_CLASS(KrySellRunesControls, "KrySellRunesControls",
                    Vek::ClassSpec<KrySellRunesControls>().ByName().Stored().Base<KryGUIPadSupportingControls>())

namespace {

KryCharacter* Hero() {
    KryvaneGame* game = KryvaneGame::Exists() ? KryvaneGame::Get() : nullptr;
    return game ? game->m_CurrentCharacter : nullptr;
}

bool PadControl() {
    const KryvaneGame* game = KryvaneGame::Exists() ? KryvaneGame::Get() : nullptr;
    return game && game->GetPadControlMode() != 0;
}

VekString Text(const char* key) { return Vek::Root::Get()->GetString(VekString(key)); }

bool IsSaleRune(const KryCardWidget* w) {
    return w && w->m_Type == KryCardWidget::kTypeRune && w->m_Location == KryCardWidget::kLocationRuneSale;
}

}  // namespace

KrySellRunesControls::KrySellRunesControls(const VekString& name) : KryGUIPadSupportingControls(name) {}

KrySellRunesControls::~KrySellRunesControls() {
    if (HeldCard()) DropHeldCard();
}

void KrySellRunesControls::LoadLayout() {
    Vek::File* file = Vek::Root::Get()->OpenFile(VekString(kLayoutFile), true);
    if (file) {
        // A copy holding references, since RemoveObject changes the member list being walked. The
        // old widgets go only once the file is open, so a failed open leaves the current layout in
        // place.
        std::vector<Vek::RefPtr<Vek::GUIWidget>> old(m_Widgets.Members().begin(), m_Widgets.Members().end());
        for (auto& w : old) RemoveObject(w.Get());
        Vek::BasicSerializator ser(file, false);
        ser.LoadHierarchy(this, false, false);
    }
    BindWidgets();
    Vek::GUIWidget* runes = m_Runes.Get();
    if (runes && PadControl()) {
        // Under pad control the sell button and the separator go, and the rune area takes 100 more
        // in height. Clearing the weak pointers below makes UpdateSellButton and the glow code
        // skip the button.
        runes->SetSize(runes->m_Size.m_X, runes->m_Size.m_Y + 100);
        for (const char* name : {"btn_sell", "separator mid"})
            if (Vek::GUIWidget* child = KryGuiChild<Vek::GUIWidget>(this, name)) {
                Vek::RefPtr<Vek::GUIWidget> hold(child);
                child->RemoveFromParents();
            }
        m_SellButton.Reset(nullptr);
        m_Glow.Reset(nullptr);
    }
    if (runes) BuildRuneWidgets();
    if (file) file->Release();
}

void KrySellRunesControls::BindWidgets() {
    Vek::GUIButton* sell = KryGuiChild<Vek::GUIButton>(this, "btn_sell");
    m_SellButton.Reset(sell);
    if (sell) {
        sell->m_Table = false;
        sell->SetEventID(kEventSell);
    }
    m_Glow.Reset(KryGuiChild<Vek::GUISpriteWidget>(sell, "glow"));
    m_Runes.Reset(KryGuiChild<Vek::GUIWidget>(this, "runes"));
    if (Vek::GUIWidget* buttons = KryGuiChild<Vek::GUIWidget>(this, "buttons"))
        if (Vek::GUIButton* back = KryGuiChild<Vek::GUIButton>(buttons, "back")) back->SetEventID(kEventBack);
    BuildRuneWidgets();
    UpdateSellButton();
}

// m_Count numbers the widgets shown, not the rune types, as types the hero has none of are
// skipped. Counters of 2, 0, 1, 0, 3 give rune_1 for type 0 at x 105, rune_2 for type 2 at 235 and
// rune_3 for type 4 at 365. Widgets of an earlier build are removed first, even when there is no
// hero.
void KrySellRunesControls::BuildRuneWidgets() {
    m_Count = 0;
    for (auto& w : m_RuneWidgets) w.Reset(nullptr);
    Vek::GUIWidget* runes = m_Runes.Get();
    const KryCharacter* hero = Hero();
    if (!runes) return;
    std::vector<Vek::RefPtr<Vek::GUIWidget>> old;
    for (Vek::GUIWidget* w : runes->m_Widgets.Members())
        if (Vek::VekCast<KryCardWidget>(w)) old.emplace_back(w);
    for (auto& w : old) runes->RemoveObject(w.Get());
    if (!hero) return;
    f32 x = 105, y = 72;
    for (u8 type = 0; type < 5; ++type) {
        if (hero->m_UpgradeCounters[type] == 0) continue;
        char name[] = "rune_x";
        name[5] = char('1' + m_Count);
        Vek::RefPtr<KryCardWidget> w(new KryCardWidget(VekString(name), x, y, 0));
        m_RuneWidgets[m_Count].Reset(w.Get());
        w->SetLocation(KryCardWidget::kLocationRuneSale);
        w->SetType(KryCardWidget::kTypeRune);
        w->StartUnseenEffect();
        w->m_RuneKind = type;
        w->AssignRune(type, true, false);
        runes->InsertObject(w.Get(), VEK_GROUP_DEFAULT, 0);
        // Tested before the count goes up, so four fit in a row, the last at x 495, and a fifth
        // lands at (105, 272).
        if (m_Count == 3) {
            x = 105;
            y += 200;
        } else {
            x += 130;
        }
        ++m_Count;
    }
}

void KrySellRunesControls::UpdateSellButton() {
    Vek::GUIButton* sell = m_SellButton.Get();
    if (!sell) return;
    KryCardWidget* selection = m_Selection.Get();
    if (selection && !IsSaleRune(selection)) return;
    if (selection) {
        sell->m_Enabled = true;
        sell->SetLabel(Text("npc_gypsy_sell_runes_sell"));
        sell->SetTooltipText(
            Text(PadControl() ? "npc_gypsy_sell_runes_sell_tip_pad" : "npc_gypsy_sell_runes_sell_tip"));
    } else {
        sell->m_Enabled = false;
        sell->SetLabel(Text("npc_gypsy_sell_runes_pick"));
        sell->SetTooltipText(Text("npc_gypsy_sell_runes_pick_tip"));
    }
}

bool KrySellRunesControls::SellRune(KryCardWidget* widget) {
    KryCharacter* hero = Hero();
    if (!widget || widget->m_Type != KryCardWidget::kTypeRune || !hero) return false;
    const u8 type = widget->m_RuneKind;
    // The bound keeps the type inside the five counters, and a widget already emptied fails
    // because its m_Rune is 255 and no longer matches its kind.
    if (type >= 5 || widget->m_Rune != type || hero->m_UpgradeCounters[type] == 0) {
        Vek::Log(Vek::kLogError, "No runes of this type (%d) to sell", int(type));
        return false;
    }
    // A negative price would wrap to a huge amount in the unsigned conversion below, so it counts
    // as 0.
    const s32 price = std::max(0, widget->GetRuneSellPrice());
    hero->m_Gold += u32(price);
    hero->UpdateSlotPurchaseHint();
    const u16 left = u16(hero->m_UpgradeCounters[type] - 1);
    hero->NotifyUpgrade(type, left);
    // 255 marks the widget as sold out for UpdateAt. With 2 runes owned, left is 1 and the widget
    // keeps its rune for another sale.
    if (left == 0) widget->m_Rune = 255;
    Vek::Log(Vek::kLogInfo, "KrySellRunesControls -> a rune of type %d sold for %d gold", int(type), price);
    return true;
}

bool KrySellRunesControls::OnEvent(Vek::Event& event) {
    if (event.Is(Vek::GUINotifyEvent::Kind) && event.m_Param == kEventSell) {
        if (KryCardWidget* selection = m_Selection.Get()) SellRune(selection);
        return false;
    }
    return KryGUIPadSupportingControls::OnEvent(event);
}

bool KrySellRunesControls::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    // Keeps the panel alive to the end of the update, as stepping back through RefreshParents can
    // take it out of its parents.
    Vek::RefPtr<KrySellRunesControls> self(this);
    Vek::InputState& in = Vek::Root::Get()->GetInput();
    if (!m_Started) {
        m_Started = true;
        m_PadLayout = in.m_PadInput;
        BindWidgets();
    }
    if (Vek::GUIWidget* runes = m_Runes.Get()) {
        bool empty = false;
        for (Vek::GUIWidget* w : runes->m_Widgets.Members())
            if (auto* cw = Vek::VekCast<KryCardWidget>(w); cw && cw->m_Rune > 5) empty = true;
        // Rebuilding waits until the loop is done because it changes the list being walked. The
        // button is refreshed directly, since the weak selection can already read null and the
        // comparison below would then see no change.
        if (empty) {
            DropHeldCard();
            BuildRuneWidgets();
            UpdateSellButton();
        }
    }
    if (HeldCard() != m_Selection.Get()) {
        m_Selection.Reset(HeldCard());
        UpdateSellButton();
    }
    if (bool(in.m_PadInput) != m_PadLayout) {
        m_PadLayout = in.m_PadInput;
        LoadLayout();
    }
    // Fetched only now, because LoadLayout can replace or remove the button.
    Vek::GUIButton* sell = m_SellButton.Get();
    if (Vek::GUISpriteWidget* glow = m_Glow.Get(); sell && glow) {
        // Rises by 2 and falls by 3 per unit of time, held within 0 to 1. Only the alpha byte is
        // rewritten, up to 64: a value of 0.5 gives 32 and the colour stays.
        m_GlowValue = std::clamp(m_GlowValue + (sell->m_Enabled ? 2.0f : -3.0f) * f32(dt), 0.0f, 1.0f);
        glow->m_Color = Vek::Color((glow->m_Color.m_Value & 0xFFFFFFu) | (u32(m_GlowValue * 64) << 24));
    }
    const Vek::VekController* pad = in.m_PadInput ? in.m_ActiveController : nullptr;
    if (pad && !in.m_InputBlocked && pad->IsButtonPressed(Vek::kPadB)) {
        RefreshParents();
        in.BlockForFrame();
    }
    return KryGUIPadSupportingControls::UpdateAt(dt, x, y, z);
}

void KrySellRunesControls::AddPadTargets(f32 x, f32 y, Vek::PadEmuLayer* layer, KryGUINPCFrame*, f32) {
    AddButtonStops(KryGuiChild<Vek::GUIWidget>(this, "buttons"), x, y, layer);
    if (Vek::GUIButton* sell = m_SellButton.Get(); sell && sell->m_Enabled && layer) {
        const Vek::Point2D_f32 at = KryPadStopOrigin(sell, this, x, y);
        layer->AddTarget(false, reinterpret_cast<std::uintptr_t>(sell), true, -1, at.m_X + 140, at.m_Y + 20, at.m_X,
                         at.m_Y, at.m_X + sell->m_Size.m_X, at.m_Y + sell->m_Size.m_Y, 0, 0);
    }
    AddCardStops(m_Runes.Get(), x, y, layer, 0.5f);
}
