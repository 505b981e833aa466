/*
 * Keeps one visible rectangle for clipping; GetCardClipRect returns false and leaves its argument
 * untouched until SetVisibleRect has been called once.
 */
#include "game/gui/widgets/kry_gui_card_pane.h"

VEK_IMPLEMENT_CLASS(KryGUICardPane, "KryGUICardPane", Vek::ClassSpec<KryGUICardPane>().ByName().Base<Vek::GUIWidget>())

bool KryGUICardPane::GetCardClipRect(Vek::ClipRect& rect) const {
    if (!m_VisibleSet) return false;
    rect = m_VisibleRect;
    return true;
}

void KryGUICardPane::SetVisibleRect(f32 left, f32 top, f32 right, f32 bottom) {
    m_VisibleRect = {left, top, right, bottom};
    m_VisibleSet = true;
}
