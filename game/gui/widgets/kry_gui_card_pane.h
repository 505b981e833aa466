#pragma once
// The areas of the card screens that clip the card widgets inside them: a
// card pane with its visible rectangle, and a list's section with its clip
// rectangle (set or not). Both are plain widget groups; the screens that
// scroll them move their children and set the rectangles.

#include "engine/gui/gui_widget.h"
#include "game/cards/widget/kry_card_screens.h"

// A widget group with a rectangle in screen space; none until it is set.
class KryGUICardClipGroup : public Vek::GUIWidget, public KryICardClipArea {
    VEK_DECLARE_CLASS(KryGUICardClipGroup)
    explicit KryGUICardClipGroup(const VekString& name = VekString("unnamed"), f32 x = 0, f32 y = 0, f32 z = 0)
        : Vek::GUIWidget(name, x, y, z) {}

    bool IsCardPane() const override { return false; }
    bool GetCardClipRect(Vek::ClipRect& rect) const override;
    void SetClipRect(f32 left, f32 top, f32 right, f32 bottom);
    void ClearClipRect() { m_ClipSet = false; }

    f32 m_ClipRect[4] = {0, 0, 0, 0};
    bool m_ClipSet = false;
};

class KryGUICardPane : public KryGUICardClipGroup {
    VEK_DECLARE_CLASS(KryGUICardPane)
    explicit KryGUICardPane(const VekString& name = VekString("unnamed"), f32 x = 0, f32 y = 0, f32 z = 0)
        : KryGUICardClipGroup(name, x, y, z) {}

    bool IsCardPane() const override { return true; }
    // The pane's visible rectangle.
    void SetVisibleRect(f32 left, f32 top, f32 right, f32 bottom) { SetClipRect(left, top, right, bottom); }
};

class KryGUIListBoxSection : public KryGUICardClipGroup {
    VEK_DECLARE_CLASS(KryGUIListBoxSection)
    explicit KryGUIListBoxSection(const VekString& name = VekString("unnamed"), f32 x = 0, f32 y = 0, f32 z = 0)
        : KryGUICardClipGroup(name, x, y, z) {}

    // Moves the children by the least that brings the rectangle inside the
    // clip rectangle (top and left first).
    void ScrollToShow(const Vek::ClipRect& rect) override;
};
