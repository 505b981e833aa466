/*
 * Holds a separator's orientation, colour and font, and hands the widget to the current IGUIDrawer
 * for updating and drawing. The constructor takes its colour and font from that drawer, and
 * Serialize stores them with the orientation.
 */
#include "engine/gui/gui_separator.h"

#include "engine/core/object/property.h"
#include "engine/gui/gui_fields.h"

namespace Vek {

namespace {

void RegisterSeparatorProps(CppClass* c) {
    using S = GUISeparator;
    c->AddValueProperty(MakeMemberGetSetProp<&S::m_FilterColor>("Filter Color"));
    c->AddValueProperty(MakeMemberGetSetProp<&S::m_Vertical>("Vertical"));
    c->AddValueProperty(MakeGetSetProp<&S::GetFont, &S::SetFont>("Font"));
    c->AddGroupProperty(new GroupProperty("Children", 0, kGuiWidgets, GUIWidget::StaticGetClass()));
}

}  // namespace

VEK_IMPLEMENT_CLASS(GUISeparator, "GUISeparator",
                    ClassSpec<GUISeparator>().ByName().Stored().Props(&RegisterSeparatorProps).Base<GUIWidget>())

GUISeparator::GUISeparator(const VekString& name, f32 x, f32 y, f32 z, bool vertical, f32 width, f32 height)
    : GUIWidget(name, x, y, z, VekString(), 0, false), m_Vertical(vertical) {
    m_Size = Point2D_f32(width, height);
    // With no current drawer the colour and font keep their default-constructed state.
    if (IGUIDrawer* drawer = IGUIDrawer::GetCurrent()) {
        m_FilterColor = drawer->GetColor(kGuiColorFilter);
        m_Font = drawer->GetFont(drawer->GetFontIndex(kGuiFontCheckbox));
    }
}

bool GUISeparator::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    if (IGUIDrawer* drawer = IGUIDrawer::GetCurrent()) drawer->UpdateSeparator(this, dt, x, y, z);
    return GUIWidget::UpdateAt(dt, x, y, z);
}

bool GUISeparator::RenderAt(VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip) {
    IGUIDrawer* drawer = IGUIDrawer::GetCurrent();
    // A missing drawer is not an error: nothing is drawn and the result is true.
    return drawer ? drawer->DrawSeparator(this, dt, x, y, z, clip) : true;
}

bool GUISeparator::Serialize(ObjectSerializator* ser) {
    if (!GUIWidget::Serialize(ser)) return false;
    GUIFields f(ser);
    u8 version = 2;
    f.U8(version);
    // An unknown version is refused before the separator's own members are touched. A version 1
    // record has no font, so m_Font then stays as it was.
    if (!f.Ok() || version == 0 || version > 2) return false;
    f.Bool(m_Vertical).U32(m_FilterColor.m_Value);
    if (version >= 2) f.FontRef(m_Font);
    return f.Ok();
}

}  // namespace Vek
