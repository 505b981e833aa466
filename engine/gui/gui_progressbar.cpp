/*
 * Holds a progress value and its maximum and passes updating and drawing to the current drawer.
 * The two setters work together to keep the progress within 0..maximum and the maximum at 1 or
 * more, so changes should go through them and not straight to the members.
 */
#include "engine/gui/gui_progressbar.h"

#include "engine/core/object/property.h"
#include "engine/gui/gui_fields.h"

#include <algorithm>

namespace Vek {

namespace {

void RegisterProgressbarProps(CppClass* c) {
    using P = GUIProgressbar;
    c->AddValueProperty(MakeMemberGetSetProp<&P::m_FilterColor>("Filter Color"));
    // The maximum is listed before the progress. Applied in this order, a progress of 150 is
    // clamped against the new maximum, not the old one.
    c->AddValueProperty(MakeGetSetProp<&P::GetMaxProgress, &P::SetMaxProgress>("Max Progress"));
    c->AddValueProperty(MakeGetSetProp<&P::GetProgress, &P::SetProgress>("Progress"));
    c->AddValueProperty(MakeMemberGetSetProp<&P::m_Enabled>("Enabled"));
    c->AddValueProperty(MakeMemberGetSetProp<&P::m_Vertical>("Vertical"));
    c->AddValueProperty(MakeMemberGetSetProp<&P::m_GlowEnabled>("Glow Enabled"));
    c->AddValueProperty(MakeMemberGetSetProp<&P::m_GlowPower>("GlowPower"));
}

}  // namespace

VEK_IMPLEMENT_CLASS(GUIProgressbar, "GUIProgressbar",
                    ClassSpec<GUIProgressbar>().ByName().Stored().Props(&RegisterProgressbarProps).Base<GUIWidget>())

GUIProgressbar::GUIProgressbar(const VekString& name, f32 x, f32 y, f32 z, f32 width, f32 height)
    : GUIWidget(name, x, y, z) {
    m_Size = Point2D_f32(width, height);
    if (IGUIDrawer* drawer = IGUIDrawer::GetCurrent()) m_FilterColor = drawer->GetColor(kGuiColorFilter);
}

void GUIProgressbar::SetProgress(u32 value) { m_Progress = std::min(value, m_MaxProgress); }

void GUIProgressbar::SetMaxProgress(u32 value) {
    // At least 1, so progress divided by maximum is always defined.
    m_MaxProgress = std::max(value, 1u);
    // Lowering the maximum from 100 to 50 cuts a progress of 80 to 50; raising it again does not
    // bring the 80 back.
    m_Progress = std::min(m_Progress, m_MaxProgress);
}

bool GUIProgressbar::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    if (IGUIDrawer* drawer = IGUIDrawer::GetCurrent()) drawer->UpdateProgressbar(this, dt, x, y, z);
    return GUIWidget::UpdateAt(dt, x, y, z);
}

bool GUIProgressbar::RenderAt(VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip) {
    IGUIDrawer* drawer = IGUIDrawer::GetCurrent();
    return drawer ? drawer->DrawProgressbar(this, dt, x, y, z, clip) : true;
}

bool GUIProgressbar::Serialize(ObjectSerializator* ser) {
    if (!GUIWidget::Serialize(ser)) return false;
    GUIFields f(ser);
    u8 version = 2;
    f.U8(version);
    if (!f.Ok() || version > 2) return false;
    // The order of these calls is the record's layout, the same for every accepted version. The
    // glow settings are not part of it, so loading leaves them unchanged.
    f.U32(m_MaxProgress).U32(m_Progress).Bool(m_Enabled).Bool(m_Vertical).U32(m_FilterColor.m_Value);
    return f.Ok();
}

}  // namespace Vek
