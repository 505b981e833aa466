/*
 * Tracks live panels in one set, walks notifications up to a panel's parents, and turns widgets
 * into pad stops on a layer. The constructor and destructor keep the set current, and IsOpen
 * searches it by class. The cards window calls come as a pair: the flag ShowCardsWindowUpgrades
 * returns has to reach RestoreCardsWindow, which needs it to decide whether to close the window.
 * Both stop helpers place their widgets through KryPadStopOrigin.
 */
#include "game/gui/npc/kry_gui_pad_supporting_controls.h"

#include "engine/gui/gui_button.h"
#include "engine/gui/gui_events.h"
#include "engine/platform/input/pad_emulator.h"
#include "game/app/kry_game_hooks.h"
#include "game/cards/kry_card.h"
#include "game/cards/widget/kry_card_widget.h"
#include "game/dungeon/kry_dungeon_game.h"
#include "game/gui/cards/kry_card_downgrade_select_frame.h"
#include "game/gui/cards/kry_gui_cards_frame.h"
#include "game/gui/widgets/kry_gui_tabs.h"

#include <set>

VEK_IMPLEMENT_CLASS(KryGUIPadSupportingControls, "KryGUIPadSupportingControls",
                    Vek::ClassSpec<KryGUIPadSupportingControls>().ByName().Base<Vek::GUIWidget>())

namespace {

// Built on first use, so it exists by the time the first panel registers. The entries are plain
// pointers that own nothing; they stay valid because a panel erases itself on destruction.
std::set<KryGUIPadSupportingControls*>& Live() {
    static std::set<KryGUIPadSupportingControls*> s_Live;
    return s_Live;
}

}  // namespace

KryGUIPadSupportingControls::KryGUIPadSupportingControls(const VekString& name, f32 x, f32 y, f32 z)
    : Vek::GUIWidget(name, x, y, z) {
    Live().insert(this);
}

KryGUIPadSupportingControls::~KryGUIPadSupportingControls() { Live().erase(this); }

bool KryGUIPadSupportingControls::IsOpen(const char* className) {
    Vek::Class* cls = className ? Vek::Class::FindClassQuietly(className) : nullptr;
    if (!cls) return false;
    for (KryGUIPadSupportingControls* panel : Live())
        if (panel->CastTo(cls)) return true;
    return false;
}

void KryGUIPadSupportingControls::AddPadTargets(f32, f32, Vek::PadEmuLayer*, KryGUINPCFrame*, f32) {}

void KryGUIPadSupportingControls::RefreshParents() { NotifyParents(kEventBack); }

bool KryGUIPadSupportingControls::NotifyParents(s32 eventId) {
    // Keeps the control alive until the walk ends: a handler may drop the last other reference
    // while the event still names this control as sender.
    Vek::RefPtr<Vek::Object> self(this);
    Vek::GUINotifyEvent event(eventId, this);
    // The parents as they stand now: a parent may take this control out.
    std::vector<Vek::RefPtr<Vek::Object>> parents;
    for (const Vek::ParentLink* link = GetParentLinks(); link; link = link->m_Next)
        if (link->m_Parent) parents.emplace_back(link->m_Parent);
    for (const auto& parent : parents)
        if (!parent->OnEvent(event)) return false;
    return true;
}

KryCardWidget* KryGUIPadSupportingControls::HeldCard() {
    auto get = KryGetCardHooks().m_SelectedWidget;
    return get ? get() : nullptr;
}

void KryGUIPadSupportingControls::DropHeldCard() {
    if (auto set = KryGetCardHooks().m_SetSelectedWidget) set(nullptr);
    if (KryCardDowngradeSelectFrame* select = KryCardDowngradeSelectFrame::Get()) select->SetSelectedCard(nullptr);
}

bool KryGUIPadSupportingControls::ShowCardsWindowUpgrades() {
    auto layer = KryGetGameHooks().m_HudLayer;
    bool opened = false;
    // Without a HUD layer nothing is opened and the result stays false, so a later restore won't
    // close a window the page did not open.
    if (!KryGUICardsFrame::Get() && layer && layer()) {
        opened = true;
        KryDungeonGame::Get().OpenCardsWindow();
    }
    // Looked up again because the call above may just have created the window; one that was
    // already open gets the tab switch too.
    if (KryGUICardsFrame* window = KryGUICardsFrame::Get())
        if (KryGUITabs* tabs = window->m_Tabs.Get()) {
            tabs->SelectTab(KryGUICardsFrame::kTabUpgrades);
            window->ApplyTab();
            if (KryGUITabsTab* all = tabs->FindTab(KryGUICardsFrame::kTabAll)) all->m_Enabled = false;
        }
    return opened;
}

void KryGUIPadSupportingControls::RestoreCardsWindow(bool openedIt) {
    KryGUICardsFrame* window = KryGUICardsFrame::Get();
    if (window)
        if (KryGUITabs* tabs = window->m_Tabs.Get())
            if (KryGUITabsTab* all = tabs->FindTab(KryGUICardsFrame::kTabAll)) all->m_Enabled = true;
    auto layer = KryGetGameHooks().m_HudLayer;
    KryHudWindow npc;
    // The tab above is enabled again whatever openedIt says. Closing needs all of these at once,
    // so a disappearing NPC window leaves the cards window open.
    if (KryDungeonGame::Get().GetNpcWindow(npc) && !npc.m_Disappearing && openedIt && window && layer && layer())
        KryDungeonGame::Get().CloseCardsWindow();
}

// Follows the first parent link at each level and gives up after 64 widgets, which ends the walk
// even if top is never met. With (10, 20) passed in, a button at (5, 5) inside a top panel at
// (100, 50) comes out at (115, 75).
Vek::Point2D_f32 KryPadStopOrigin(const Vek::GUIWidget* w, const Vek::GUIWidget* top, f32 x, f32 y) {
    Vek::Point2D_f32 p{x, y};
    for (u32 steps = 0; w && steps < 64; ++steps) {
        p.m_X += w->m_Position.m_X;
        p.m_Y += w->m_Position.m_Y;
        if (w == top) break;
        const Vek::ParentLink* link = w->GetParentLinks();
        w = link ? Vek::VekCast<Vek::GUIWidget>(link->m_Parent) : nullptr;
    }
    return p;
}

void KryGUIPadSupportingControls::AddButtonStops(Vek::GUIWidget* container, f32 x, f32 y, Vek::PadEmuLayer* layer,
                                                 f32 dx, f32 dy) const {
    if (!container || !layer) return;
    for (Vek::GUIWidget* w : container->m_Widgets) {
        auto* button = Vek::VekCast<Vek::GUIButton>(w);
        if (!button || !button->m_Enabled) continue;
        const Vek::Point2D_f32 at = KryPadStopOrigin(button, this, x, y);
        layer->AddTarget(false, reinterpret_cast<std::uintptr_t>(button), true, -1, at.m_X + dx, at.m_Y + dy, at.m_X,
                         at.m_Y, at.m_X + button->m_Size.m_X, at.m_Y + button->m_Size.m_Y, 0, 0);
    }
}

void KryGUIPadSupportingControls::AddCardStops(Vek::GUIWidget* container, f32 x, f32 y, Vek::PadEmuLayer* layer,
                                               f32 share) const {
    if (!container || !layer) return;
    for (Vek::GUIWidget* w : container->m_Widgets) {
        if (!Vek::VekCast<KryCardWidget>(w)) continue;
        const Vek::Point2D_f32 c = KryPadStopOrigin(w, this, x, y);
        // A share of 0.5 reaches exactly the card's edges: a card 120 wide centred on x 300 spans
        // 240 to 360, with the pointer at 330.
        const f32 hw = w->m_Size.m_X * share, hh = w->m_Size.m_Y * share;
        layer->AddTarget(false, reinterpret_cast<std::uintptr_t>(w), true, -1, c.m_X + 30, c.m_Y + 30, c.m_X - hw,
                         c.m_Y - hh, c.m_X + hw, c.m_Y + hh, 0, 0);
    }
}
