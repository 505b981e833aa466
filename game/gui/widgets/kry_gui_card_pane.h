#pragma once
// A pane of the card screens: a widget group whose visible rectangle clips
// the card widgets inside it and their hit rectangles. The screens that
// scroll it move its children and set the rectangle.

#include "engine/gui/gui_widget.h"
#include "game/cards/widget/kry_card_screens.h"

class KryGUICardPane : public Vek::GUIWidget, public KryICardClipArea {
    VEK_DECLARE_CLASS(KryGUICardPane)
    explicit KryGUICardPane(const VekString& name = VekString("unnamed"), f32 x = 0, f32 y = 0, f32 z = 0)
        : Vek::GUIWidget(name, x, y, z) {}

    bool IsCardPane() const override { return true; }
    // The visible rectangle in screen space; none until it is set.
    bool GetCardClipRect(Vek::ClipRect& rect) const override;
    void SetVisibleRect(f32 left, f32 top, f32 right, f32 bottom);

    Vek::ClipRect m_VisibleRect;
    bool m_VisibleSet = false;
};
