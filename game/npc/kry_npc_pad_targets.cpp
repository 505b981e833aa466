// The NPC window under a game pad: its layer of stops, rebuilt every update
// from the page's panel, and each panel's stops.

#include "engine/core/root/root.h"
#include "engine/gui/gui_checkbox.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_scrollbar.h"
#include "engine/platform/input/pad_emulator.h"
#include "game/app/kry_game_hooks.h"
#include "game/cards/widget/kry_card_widget.h"
#include "game/gui/cards/kry_gui_cards_frame.h"
#include "game/gui/kry_gui_child.h"
#include "game/gui/look/kry_cauldron.h"
#include "game/gui/look/kry_cauldron_prize.h"
#include "game/gui/widgets/kry_gui_list_box.h"
#include "game/npc/kry_gui_cauldron_controls.h"
#include "game/npc/kry_gui_charge_widget.h"
#include "game/npc/kry_gui_gossip_controls.h"
#include "game/npc/kry_gui_identify_controls.h"
#include "game/npc/kry_gui_monster_view_controls.h"
#include "game/npc/kry_gui_npc_frame.h"
#include "game/npc/kry_gui_upgrade_controls.h"

#include <algorithm>
#include <functional>

namespace {

constexpr s32 kEventClose = 99;

// A widget that is neither a button nor a checkbox counts as disabled, so the callers leave it out
// of the stops.
bool IsEnabled(Vek::GUIWidget* w) {
    if (auto* button = Vek::VekCast<Vek::GUIButton>(w)) return button->m_Enabled;
    if (auto* box = Vek::VekCast<Vek::GUICheckbox>(w)) return box->m_Enabled;
    return false;
}

// Where a widget of the panel's tree lies on screen: (x, y) is the window's
// place, the panel a child of the window.
Vek::Point2D_f32 ScreenOf(Vek::GUIWidget* w, Vek::GUIWidget* panel, f32 x, f32 y) {
    return KryPadStopOrigin(w, panel, x, y);
}

// Every enabled button of the group, its rectangle on screen and the point
// (left + dx, top + dy); the callback may widen the rectangle or prefer it.
void AddGroupButtons(Vek::GUIWidget* panel, const char* group, f32 x, f32 y, KryGUINPCFrame* window, f32 dx, f32 dy,
                     const std::function<bool(Vek::GUIWidget*, f32&)>& prefer = nullptr) {
    Vek::GUIWidget* buttons = KryGuiChild<Vek::GUIWidget>(panel, group);
    if (!buttons || !window) return;
    for (Vek::GUIWidget* b : buttons->m_Widgets) {
        if (!Vek::VekCast<Vek::GUIButton>(b) || !IsEnabled(b)) continue;
        const Vek::Point2D_f32 at = ScreenOf(b, panel, x, y);
        // Starts at 0 for each button, so a widening asked for one does not carry over to the
        // next. It acts on both sides but not on the height: a button 200 wide at x 300, widened
        // by 150, answers from 150 to 650.
        f32 widen = 0;
        const bool preferred = prefer && prefer(b, widen);
        window->AddPadTarget(false, b, preferred, at.m_X + dx, at.m_Y + dy, at.m_X - widen, at.m_Y,
                             at.m_X + b->m_Size.m_X + widen, at.m_Y + b->m_Size.m_Y);
    }
}

// The sections of a list box and where each lies on screen: the list's
// place less its scroll, a header band above each section.
void ForEachSection(KryGUIListBox* list, Vek::GUIWidget* panel, f32 x, f32 y,
                    const std::function<void(Vek::GUIWidget*, f32, f32)>& visit) {
    if (!list) return;
    const Vek::Point2D_f32 at = ScreenOf(list, panel, x, y);
    const f32 scroll = list->m_Scrollbar ? f32(list->m_Scrollbar->GetScrollPosition()) : 0.0f;
    // For a list at y 100, scrolled by 30, with headers of 20 and a first section 200 high, top
    // starts at 70. The first section lies at 90, the second at 310, each plus its own offset.
    // Sections scrolled out of view are visited too.
    f32 top = at.m_Y - scroll;
    for (Vek::GUIWidget* section : list->m_Widgets) {
        visit(section, at.m_X + section->m_Position.m_X, top + list->m_SectionHeaderHeight + section->m_Position.m_Y);
        top += section->m_Size.m_Y + list->m_SectionHeaderHeight;
    }
}

// The pad drives the cursor, input is free and the cursor lies in the
// rectangle: a list's edge scrolling may move it.
bool PadCursorIn(f32 left, f32 top, f32 right, f32 bottom) {
    Vek::Root* root = Vek::Root::Get();
    return root->GetInput().IsPadMode() && root->IsCursorInRect(left, top, right, bottom);
}

f32 CursorX() { return f32(Vek::Root::Get()->GetInput().m_CursorX); }
f32 CursorY() { return f32(Vek::Root::Get()->GetInput().m_CursorY); }

// Moves the bar's position by delta, kept within 0 and the range less the page.
void ScrollBy(Vek::GUIScrollbar* bar, f32 delta) {
    if (!bar || bar->GetRange() <= 0) return;
    // The clamp works on floats before the conversion to u32, since a negative sum could not be
    // represented there: position 5 moved by -20 ends at 0.
    bar->SetScrollPosition(u32(std::clamp(f32(bar->m_ScrollPos) + delta, 0.0f, f32(bar->GetRange()))));
}

// A cursor below top + down x height scrolls the bar by step, above top +
// up x height back by step.
void ScrollAtEdges(Vek::GUIScrollbar* bar, f32 cursor, f32 top, f32 height, f32 up, f32 down, f32 step) {
    // With top 100, height 500 and the factors 0.4 and 0.7, a cursor below 450 scrolls forward and
    // one above 300 back; the band between them leaves the list at rest.
    if (cursor > top + down * height)
        ScrollBy(bar, step);
    else if (cursor < top + up * height)
        ScrollBy(bar, -step);
}

// The card widgets of a list: each at its centre, the first preferred while
// a page turn covers the page.
void AddListCards(KryGUIListBox* list, Vek::GUIWidget* panel, f32 x, f32 y, KryGUINPCFrame* window, f32 lower) {
    bool first = true;
    ForEachSection(list, panel, x, y, [&](Vek::GUIWidget* section, f32 sx, f32 sy) {
        for (Vek::GUIWidget* w : section->m_Widgets) {
            if (!Vek::VekCast<KryCardWidget>(w)) continue;
            const f32 cx = sx + w->m_Position.m_X, cy = sy + w->m_Position.m_Y;
            const f32 hw = w->m_Size.m_X / 2, hh = w->m_Size.m_Y / 2;
            // A card's position is its centre, hence the half sizes. The shift by lower moves the
            // rectangle but not the point: a card 100 by 140 centred at (400, 300) with lower 40
            // answers from y 270 to 410 and keeps its point at y 300. The first card is passed as
            // select, so during a page turn it is chosen even when another stop is remembered.
            window->AddPadTarget(first && window->GetPageTurn() > 0, w, false, cx, cy, cx - hw, cy - hh + lower,
                                 cx + hw, cy + hh + lower);
            first = false;
        }
    });
}

}  // namespace

// ---- the window -----------------------------------------------------------------------------

void KryGUINPCFrame::AddPadTarget(bool select, Vek::Object* widget, bool preferWhenNone, f32 x, f32 y, f32 left,
                                  f32 top, f32 right, f32 bottom) {
    if (!m_PadLayer || !widget) return;
    const Vek::Object* remembered = m_PadSelection.Get();
    // Three ways lead to a selected stop: the caller forces it, it is the widget remembered from
    // the last build, or nothing is remembered and the caller prefers it. A preference therefore
    // never displaces a remembered stop.
    const bool selected = select || (remembered && widget == remembered) || (!remembered && preferWhenNone);
    m_PadLayer->AddTarget(selected, reinterpret_cast<std::uintptr_t>(widget), true, -1, x, y, left, top, right, bottom,
                          0, 0);
    // Grows in step with the layer's targets, so that one index means the same stop in both lists.
    // RebuildPadNavigation relies on this to turn the layer's selected index back into an object.
    m_PadTargetObjects.emplace_back(widget);
}

void KryGUINPCFrame::RebuildPadNavigation(f32 dt) {
    // The class is looked up by its name; if there is none, the stats frame counts as closed.
    Vek::Class* stats = Vek::Class::FindClassQuietly("KryGUIStatsFrame");
    const auto hudLayer = KryGetGameHooks().m_HudLayer;
    Vek::AppObject* hud = hudLayer ? hudLayer() : nullptr;
    const bool statsOpen = stats && hud && hud->FindObject(VekString(), stats, VEK_GROUP_MULTIPLE);
    // While one of these two frames is open, the window gives up its own layer and builds no
    // stops.
    if (KryGUICardsFrame::Get() || statsOpen) {
        if (m_PadLayer) Vek::VekPadEmulator::Get()->PopLayer(m_PadLayer);
        return;
    }
    if (!m_PadLayer) m_PadLayer = Vek::VekPadEmulator::Get()->PushLayer(0);
    // The selection has to be read before both lists are cleared. It is remembered as an object
    // because indexes shift between builds: when a button ahead of stop 4 becomes disabled, the
    // same widget comes back as stop 3. An index outside the list leaves nothing remembered.
    const s32 selected = m_PadLayer->m_Selected;
    m_PadSelection.Reset(selected >= 0 && size_t(selected) < m_PadTargetObjects.size()
                             ? m_PadTargetObjects[size_t(selected)].Get()
                             : nullptr);
    m_PadLayer->Clear();
    m_PadTargetObjects.clear();
    // Without a remembered stop the page's "Gossip" is where the pad starts
    // while the window opens or a page turns.
    const bool preferGossip = m_Progress < 0.5f || m_PageTurn >= 0;
    const f32 wx = m_Position.m_X, wy = m_Position.m_Y;
    Vek::GUIWidget* page = KryGuiChild<Vek::GUIWidget>(this, "npc_layout");
    // A page whose class supports the pad supplies its own stops; for other pages the enabled
    // buttons of the "Buttons" group serve.
    if (auto* panel = Vek::VekCast<KryGUIPadSupportingControls>(page)) {
        panel->AddPadTargets(wx, wy, m_PadLayer, this, dt);
        // Stops a panel put straight onto the layer: their objects live now.
        const Vek::Object* remembered = m_PadSelection.Get();
        // Begins after the stops that came through AddPadTarget, which have their objects already.
        // With three of those and two put straight onto the layer, the loop handles 3 and 4. A
        // panel that uses both ways must therefore add the direct ones last, and their ids must be
        // object addresses, since they are cast back here.
        for (size_t i = m_PadTargetObjects.size(); i < m_PadLayer->m_Targets.size(); ++i) {
            auto* object = reinterpret_cast<Vek::Object*>(m_PadLayer->m_Targets[i].m_Id);
            m_PadTargetObjects.emplace_back(object);
            if (remembered && object == remembered) m_PadLayer->m_Selected = s32(i);
        }
    } else if (Vek::GUIWidget* buttons = KryGuiChild<Vek::GUIWidget>(page, "Buttons")) {
        for (Vek::GUIWidget* b : buttons->m_Widgets) {
            if (!Vek::VekCast<Vek::GUIButton>(b) || !IsEnabled(b)) continue;
            const Vek::Point2D_f32 at = ScreenOf(b, page, wx, wy);
            AddPadTarget(false, b, preferGossip && b->GetName() == "Gossip", at.m_X + 240, at.m_Y + 20, at.m_X, at.m_Y,
                         at.m_X + b->m_Size.m_X, at.m_Y + b->m_Size.m_Y);
        }
    }
    if (auto* close = KryGuiChild<Vek::GUIButton>(this, "close")) {
        // The close button is a child of the window, so its place needs no panel offset. With the
        // window at (100, 50) and the button at (900, 10) the point is (1005, 80) and the
        // rectangle runs from (945, 50) to (1055, 110).
        const f32 ax = wx + close->m_Position.m_X + 5, ay = wy + close->m_Position.m_Y + 20;
        AddPadTarget(false, close, false, ax, ay, ax - 60, ay - 30, ax + 50, ay + 30);
    }
}

void KryGUINPCFrame::UpdatePadButtons() {
    Vek::InputState& input = Vek::Root::Get()->GetInput();
    const Vek::VekController* pad = input.m_ActiveController;
    if (!pad || input.m_InputBlocked || m_State == Vek::kFrameDisappearing) return;
    const bool up = pad->IsButtonPressed(Vek::kPadRightShoulder), down = pad->IsButtonPressed(Vek::kPadLeftShoulder);
    // With both shoulders pressed the right one wins. On page 1 a press to the right tries 2 and,
    // if its bookmark is disabled or the selection is refused, goes on to 3; when no page is left,
    // the current one stays.
    if (up || down) {
        // The nearest person that way whose bookmark is there to press.
        for (s32 npc = m_CurrentPage + (up ? 1 : -1); npc >= 0 && npc < 4; npc += up ? 1 : -1) {
            const Vek::GUIButton* bookmark = m_Bookmarks[npc].Get();
            if (bookmark && bookmark->m_Enabled && TrySelectNPC(npc)) break;
        }
        // The press is used up even if no page was found, and the B button is not looked at in
        // this update.
        input.BlockForFrame();
        return;
    }
    if (pad->IsButtonPressed(Vek::kPadB)) {
        // The frame's input is blocked first, then the window sends the close event to itself and
        // handles it in OnEvent.
        input.BlockForFrame();
        Vek::GUINotifyEvent close(kEventClose, this);
        OnEvent(close);
    }
}

// ---- the panels -----------------------------------------------------------------------------

void KryGUIGossipControls::AddPadTargets(f32 x, f32 y, Vek::PadEmuLayer*, KryGUINPCFrame* window, f32) {
    // "back" is the preferred stop while a page turn runs, but a remembered stop still goes before
    // it.
    AddGroupButtons(this, "buttons", x, y, window, 40, 20,
                    [&](Vek::GUIWidget* b, f32&) { return b->GetName() == "back" && window->GetPageTurn() > 0; });
}

void KryGUIMonsterViewControls::AddPadTargets(f32 x, f32 y, Vek::PadEmuLayer*, KryGUINPCFrame* window, f32) {
    AddGroupButtons(this, "buttons", x, y, window, 40, 20,
                    [&](Vek::GUIWidget* b, f32&) { return b->GetName() == "back" && window->GetPageTurn() > 0; });
}

void KryGUIGossipsOverviewControls::AddPadTargets(f32 x, f32 y, Vek::PadEmuLayer*, KryGUINPCFrame* window, f32 dt) {
    if (!window) return;
    AddGroupButtons(this, "buttons", x, y, window, 40, 20);
    KryGUIListBox* list = KryGuiChild<KryGUIListBox>(this, "listbox");
    const Vek::Point2D_f32 size = {window->m_Size.m_X, window->m_Size.m_Y};
    // The whole window counts as the scrolling area here, not just the list. The step is scaled by
    // dt, so the speed does not depend on the frame rate: 0.02 s moves the list by 200.
    if (list && PadCursorIn(x, y, x + size.m_X, y + size.m_Y))
        ScrollAtEdges(list->m_Scrollbar.Get(), CursorY(), y, size.m_Y, 0.4f, 0.7f, 10000 * dt);
    bool first = true;
    ForEachSection(list, this, x, y, [&](Vek::GUIWidget* section, f32 sx, f32 sy) {
        for (Vek::GUIWidget* b : section->m_Widgets) {
            if (!Vek::VekCast<KryGUIListBoxButton>(b)) continue;
            if (IsEnabled(b)) {
                const f32 l = sx + b->m_Position.m_X, t = sy + b->m_Position.m_Y;
                window->AddPadTarget(false, b, first && window->GetPageTurn() > 0, l + 40, t + 20, l, t,
                                     l + b->m_Size.m_X, t + b->m_Size.m_Y);
            }
            // Cleared for a disabled button as well: the preference belongs to the list's first
            // button and is not handed on to the next.
            first = false;
        }
    });
}

void KryGUIMonsterGossipControls::AddPadTargets(f32 x, f32 y, Vek::PadEmuLayer*, KryGUINPCFrame* window, f32 dt) {
    if (!window) return;
    AddGroupButtons(this, "buttons", x, y, window, 40, 20, [](Vek::GUIWidget* b, f32& widen) {
        // Only the rectangle of "back" grows, by 150 to the left and right; no button of this
        // group is preferred.
        if (b->GetName() == "back") widen = 150;
        return false;
    });
    // The strip scrolls while the cursor rests at the window's left or right.
    if (Vek::GUIScrollbar* bar = m_Scrollbar.Get();
        bar && bar->GetParentLinks() && bar->GetRange() > 0 &&
        PadCursorIn(x - 50, y, x + window->m_Size.m_X + 50, y + window->m_Size.m_Y)) {
        // For a window 1000 wide at x 0 the strip moves forward right of 700 and back left of 200,
        // 16 units in 0.02 s. The way back is computed in s32 and stopped at 0 before it becomes
        // u32.
        const f32 w = window->m_Size.m_X;
        if (CursorX() > x + 0.7f * w)
            bar->SetScrollPosition(u32(f32(bar->m_ScrollPos) + 800 * dt));
        else if (CursorX() < x + 0.2f * w)
            bar->SetScrollPosition(u32(std::max(0, s32(bar->m_ScrollPos) - s32(800 * dt))));
    }
    Vek::GUIWidget* browser = KryGuiChild<Vek::GUIWidget>(this, "monster_browser");
    Vek::GUIWidget* strip = KryGuiChild<Vek::GUIWidget>(browser, "monsters");
    if (!strip) return;
    // The strip's buttons in view of the page.
    const f32 px = x + m_Position.m_X, right = px + m_Size.m_X + browser->m_Size.m_X - 50;
    for (Vek::GUIWidget* b : strip->m_Widgets) {
        if (!Vek::VekCast<KryGUIListBoxButton>(b) || !IsEnabled(b)) continue;
        const Vek::Point2D_f32 at = ScreenOf(b, this, x, y);
        // The test looks at a button's left edge alone, so one that begins in view keeps its stop
        // even if its right part reaches beyond the limit.
        if (!(at.m_X > px - 50 && at.m_X < right)) continue;
        window->AddPadTarget(false, b, false, at.m_X + 40, at.m_Y + 40, at.m_X, at.m_Y, at.m_X + b->m_Size.m_X,
                             at.m_Y + b->m_Size.m_Y);
    }
}

void KryGUIIdentifyControls::AddPadTargets(f32 x, f32 y, Vek::PadEmuLayer*, KryGUINPCFrame* window, f32 dt) {
    if (!window) return;
    AddGroupButtons(this, "buttons", x, y, window, 40, 20);
    auto* list = Vek::VekCast<KryGUIListBox>(ListBox());
    if (list) {
        const Vek::Point2D_f32 at = ScreenOf(list, this, x, y);
        // Unlike on the gossip overview, the cursor has to be over the list itself, and the edge
        // bands are measured from the list's height.
        if (PadCursorIn(at.m_X, at.m_Y, at.m_X + list->m_Size.m_X, at.m_Y + list->m_Size.m_Y))
            ScrollAtEdges(list->m_Scrollbar.Get(), CursorY(), at.m_Y, list->m_Size.m_Y, 0.4f, 0.7f, 10000 * dt);
    }
    AddListCards(list, this, x, y, window, 0);
}

void KryGUIChargeWidget::AddPadTargets(f32 x, f32 y, Vek::PadEmuLayer*, KryGUINPCFrame* window, f32) {
    if (!window) return;
    if (auto* box = KryGuiChild<Vek::GUICheckbox>(this, "AllCards"); box && box->m_Enabled) {
        const Vek::Point2D_f32 at = ScreenOf(box, this, x, y);
        window->AddPadTarget(false, box, false, at.m_X + 20, at.m_Y + 20, at.m_X, at.m_Y, at.m_X + box->m_Size.m_X,
                             at.m_Y + box->m_Size.m_Y);
    }
    if (auto* back = KryGuiChild<Vek::GUIButton>(KryGuiChild<Vek::GUIWidget>(this, "buttons"), "back");
        back && back->m_Enabled) {
        const Vek::Point2D_f32 at = ScreenOf(back, this, x, y);
        window->AddPadTarget(false, back, false, at.m_X + 140, at.m_Y + 20, at.m_X, at.m_Y, at.m_X + back->m_Size.m_X,
                             at.m_Y + back->m_Size.m_Y);
    }
    // The cards run to their end or back to their start while the cursor
    // rests low or high in the page (the page is shorter than the window, so
    // the window's lowest fifth would lie below it).
    KryGUIListBox* cards = m_Cards.Get();
    Vek::InputState& input = Vek::Root::Get()->GetInput();
    const f32 px = x + m_Position.m_X, py = y + m_Position.m_Y;
    if (cards && cards->IsScrollbarShown() && input.m_PadInput && !input.m_PadNavigation &&
        Vek::Root::Get()->IsCursorInRect(px, py, px + m_Size.m_X, py + m_Size.m_Y)) {
        // The step is far larger than a list's range, so the clamp in ScrollBy turns it into a
        // jump to the end or to 0. With the page at y 100 and 500 high this happens below 500 and
        // above 200.
        ScrollAtEdges(cards->m_Scrollbar.Get(), CursorY(), py, m_Size.m_Y, 0.2f, 0.8f, 1.0e9f);
    }
    // The cards' rectangles are moved down by 40 here, while their points stay at the centres.
    AddListCards(cards, this, x, y, window, 40);
}

void KryGUIUpgradeControls::AddPadTargets(f32 x, f32 y, Vek::PadEmuLayer*, KryGUINPCFrame* window, f32) {
    if (!window) return;
    AddGroupButtons(this, "buttons", x, y, window, 40, 20);
    if (Vek::GUIButton* upgrade = m_UpgradeButton.Get(); upgrade && upgrade->m_Enabled) {
        const Vek::Point2D_f32 at = ScreenOf(upgrade, this, x, y);
        window->AddPadTarget(false, upgrade, false, at.m_X + 140, at.m_Y + 20, at.m_X, at.m_Y,
                             at.m_X + upgrade->m_Size.m_X, at.m_Y + upgrade->m_Size.m_Y);
    }
    if (KryCardWidget* slot = m_CardSlot.Get()) {
        const Vek::Point2D_f32 at = ScreenOf(slot, this, x, y);
        // The slot's position is its centre, and the rectangle has a fixed size instead of the
        // widget's: a slot at (500, 400) answers from (460, 340) to (540, 460), with its point at
        // (530, 430).
        window->AddPadTarget(false, slot, false, at.m_X + 30, at.m_Y + 30, at.m_X - 40, at.m_Y - 60, at.m_X + 40,
                             at.m_Y + 60);
    }
    for (const Vek::RefPtr<KryCardWidget>& rune : m_RuneSlotWidgets) {
        KryCardWidget* w = rune.Get();
        // A rune widget without parent links hangs in no tree and so has no place on screen to
        // offer.
        if (!w || !w->GetParentLinks()) continue;
        const Vek::Point2D_f32 at = ScreenOf(w, this, x, y);
        const f32 hw = w->m_Size.m_X / 2, hh = w->m_Size.m_Y / 2;
        window->AddPadTarget(false, w, false, at.m_X + 30, at.m_Y + 30, at.m_X - hw, at.m_Y - hh, at.m_X + hw,
                             at.m_Y + hh);
    }
}

void KryGUICauldronControls::AddPadTargets(f32 x, f32 y, Vek::PadEmuLayer*, KryGUINPCFrame* window, f32) {
    if (!window) return;
    const f32 px = x + m_Position.m_X, py = y + m_Position.m_Y;
    // The gems are stops only while they are being collected. Their places are worked out from the
    // centre of the gem area, not from the widget tree.
    if (m_State == kCollecting && m_Cauldron) {
        const Vek::Point2D_f32 origin = m_Cauldron->GemAreaCentre(px, py);
        for (const Vek::RefPtr<KryCauldronPrize>& gem : m_Cauldron->Gems()) {
            if (!gem) continue;
            f32 gx = 0, gy = 0;
            gem->ScreenPos(origin.m_X, origin.m_Y, gx, gy);
            // A gem gets a fixed rectangle of 26 by 36 around its point: one at (300, 200) answers
            // from (287, 182) to (313, 218).
            window->AddPadTarget(false, gem.Get(), false, gx, gy, gx - 13, gy - 18, gx + 13, gy + 18);
        }
    }
    // The groups come after the gems and in each state; a group the panel lacks adds nothing.
    for (const char* group : {"Buttons", "prize_counters"}) AddGroupButtons(this, group, x, y, window, 20, 20);
}
