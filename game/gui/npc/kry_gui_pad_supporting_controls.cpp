#include "game/gui/npc/kry_gui_pad_supporting_controls.h"

#include "engine/gui/gui_events.h"
#include "game/app/kry_game_hooks.h"
#include "game/cards/kry_card.h"
#include "game/dungeon/kry_dungeon_game.h"
#include "game/gui/cards/kry_card_downgrade_select_frame.h"
#include "game/gui/cards/kry_gui_cards_frame.h"
#include "game/gui/widgets/kry_gui_tabs.h"

#include <set>

VEK_IMPLEMENT_CLASS(KryGUIPadSupportingControls, "KryGUIPadSupportingControls",
                    Vek::ClassSpec<KryGUIPadSupportingControls>().ByName().Base<Vek::GUIWidget>())

namespace {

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

void KryGUIPadSupportingControls::AddPadTargets(f32, f32, Vek::PadEmuLayer*, KryGUINPCFrame*, s32) {}

void KryGUIPadSupportingControls::RefreshParents() { NotifyParents(kEventBack); }

bool KryGUIPadSupportingControls::NotifyParents(s32 eventId) {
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
    if (!KryGUICardsFrame::Get() && layer && layer()) {
        opened = true;
        KryDungeonGame::Get().OpenCardsWindow();
    }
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
    if (KryDungeonGame::Get().GetNpcWindow(npc) && !npc.m_Disappearing && openedIt && window && layer && layer())
        KryDungeonGame::Get().CloseCardsWindow();
}
