#include "game/gui/widgets/kry_gui_card_pane.h"

#include <algorithm>

VEK_IMPLEMENT_CLASS(KryGUICardClipGroup, "KryGUICardClipGroup",
                    Vek::ClassSpec<KryGUICardClipGroup>().ByName().Base<Vek::GUIWidget>())
VEK_IMPLEMENT_CLASS(KryGUICardPane, "KryGUICardPane", Vek::ClassSpec<KryGUICardPane>().ByName().Base<KryGUICardClipGroup>())
VEK_IMPLEMENT_CLASS(KryGUIListBoxSection, "KryGUIListBoxSection",
                    Vek::ClassSpec<KryGUIListBoxSection>().ByName().Base<KryGUICardClipGroup>())

bool KryGUICardClipGroup::GetCardClipRect(Vek::ClipRect& rect) const {
    if (!m_ClipSet) return false;
    rect = {m_ClipRect[0], m_ClipRect[1], m_ClipRect[2], m_ClipRect[3]};
    return true;
}

void KryGUICardClipGroup::SetClipRect(f32 left, f32 top, f32 right, f32 bottom) {
    m_ClipRect[0] = left;
    m_ClipRect[1] = top;
    m_ClipRect[2] = right;
    m_ClipRect[3] = bottom;
    m_ClipSet = true;
}

void KryGUIListBoxSection::ScrollToShow(const Vek::ClipRect& rect) {
    if (!m_ClipSet) return;
    auto shift = [](f32 lo, f32 hi, f32 viewLo, f32 viewHi) {
        if (lo < viewLo) return viewLo - lo;
        if (hi > viewHi) return std::max(viewLo - lo, viewHi - hi);
        return 0.0f;
    };
    const f32 dx = shift(rect.m_Left, rect.m_Right, m_ClipRect[0], m_ClipRect[2]);
    const f32 dy = shift(rect.m_Top, rect.m_Bottom, m_ClipRect[1], m_ClipRect[3]);
    if (dx == 0 && dy == 0) return;
    for (Vek::GUIWidget* child : m_Widgets) {
        if (!child) continue;
        child->m_Position.m_X += dx;
        child->m_Position.m_Y += dy;
    }
}
