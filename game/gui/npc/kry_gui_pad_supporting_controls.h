#pragma once
// The base of the panels a town NPC window shows in its page area (its
// "npc_layout" child): a plain GUI widget that also hands the window its
// focusable widgets as pad-navigation targets, and asks its parents to step
// back. Panels that exist once at a time also derive from Vek::SingletonEx
// over their own type.

#include "engine/core/root/point.h"
#include "engine/gui/gui_widget.h"

namespace Vek {
struct PadEmuLayer;
}
class KryCardWidget;
class KryGUINPCFrame;

class KryGUIPadSupportingControls : public Vek::GUIWidget {
    VEK_DECLARE_CLASS(KryGUIPadSupportingControls)
    // The notification that steps the NPC window back (ids 1000 to 1010 do).
    static constexpr s32 kEventBack = 1000;

    explicit KryGUIPadSupportingControls(const VekString& name = VekString("unnamed"), f32 x = 0, f32 y = 0, f32 z = 0);
    ~KryGUIPadSupportingControls() override;
    // Whether a live panel of the class (or one deriving from it) exists; a
    // class that is not registered has none.
    static bool IsOpen(const char* className);

    // The NPC window collects the panel's targets while it rebuilds its pad
    // navigation; x and y are the window's position, dt the frame time (a
    // list scrolls by it while the pad's cursor rests at its edge). The base
    // adds none.
    virtual void AddPadTargets(f32 x, f32 y, Vek::PadEmuLayer* layer, KryGUINPCFrame* window, f32 dt);
    // Passes a notification with id 1000 and this control as sender to each
    // parent in turn, stopping at the first that refuses it.
    void RefreshParents();
    // The same walk for a notification of any id; false when a parent refused it.
    bool NotifyParents(s32 eventId);
    // The GUI layer's held card widget; dropping it also clears the
    // downgrade selection frame's card.
    static KryCardWidget* HeldCard();
    static void DropHeldCard();
    // The town pages that move cards and runes: the cards window opens (true
    // when this opened it) on its upgrades tab, the other tab disabled; and
    // back: the tab enabled, the window closed again when the page opened it
    // and the NPC window stays.
    static bool ShowCardsWindowUpgrades();
    static void RestoreCardsWindow(bool openedIt);

protected:
    // Stops straight onto the layer, (x, y) the window's place: each enabled
    // button of the container with the pointer (dx, dy) from its top-left
    // corner; each card widget, by its centre, within the share of its size
    // each way, the pointer 30 right of and below the centre.
    void AddButtonStops(Vek::GUIWidget* container, f32 x, f32 y, Vek::PadEmuLayer* layer, f32 dx = 40,
                        f32 dy = 20) const;
    void AddCardStops(Vek::GUIWidget* container, f32 x, f32 y, Vek::PadEmuLayer* layer, f32 share) const;
};

// Where a widget stands: (x, y) plus its position and those of its parents up
// to and with top.
Vek::Point2D_f32 KryPadStopOrigin(const Vek::GUIWidget* w, const Vek::GUIWidget* top, f32 x, f32 y);
