/*
 * Implements a panel that leaves its look to the current drawer and keeps a single colour of its
 * own. Updates go to the drawer first and then to the base widget, while drawing is the drawer's
 * alone.
 */
#include "engine/gui/gui_inner_frame.h"

#include "engine/core/object/property.h"
#include "engine/gui/gui_fields.h"

namespace Vek {

namespace {

void RegisterInnerFrameProps(CppClass* c) {
    c->AddValueProperty(MakeMemberGetSetProp<&GUIInnerFrame::m_Color>("Color"));
    c->AddGroupProperty(new GroupProperty("Children", 0, kGuiWidgets, GUIWidget::StaticGetClass()));
}

}  // namespace

VEK_IMPLEMENT_CLASS(GUIInnerFrame, "GUIInnerFrame",
                    ClassSpec<GUIInnerFrame>().ByName().Stored().Props(&RegisterInnerFrameProps).Base<GUIWidget>())

GUIInnerFrame::GUIInnerFrame(const VekString& name) : GUIWidget(name, 0, 0, 0, name, 0, false) {
    m_Size = Point2D_f32(100, 50);
}

bool GUIInnerFrame::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    if (IGUIDrawer* drawer = IGUIDrawer::GetCurrent()) drawer->UpdateInnerFrame(this, dt, x, y, z);
    return GUIWidget::UpdateAt(dt, x, y, z);
}

bool GUIInnerFrame::RenderAt(VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip) {
    IGUIDrawer* drawer = IGUIDrawer::GetCurrent();
    // With no current drawer nothing is drawn, and the call still answers true.
    return drawer ? drawer->DrawInnerFrame(this, dt, x, y, z, clip) : true;
}

bool GUIInnerFrame::Serialize(ObjectSerializator* ser) { return SerializeColorBlock(this, ser, m_Color); }

// The base call is qualified on purpose: a virtual call would land in GUIInnerFrame::Serialize,
// which calls this function again, without end. Any version other than 1 is refused before the
// colour is touched.
bool SerializeColorBlock(GUIWidget* widget, ObjectSerializator* ser, Color& color) {
    if (!widget->GUIWidget::Serialize(ser)) return false;
    GUIFields f(ser);
    u8 version = 1;
    f.U8(version);
    if (!f.Ok() || version != 1) return false;
    return f.U32(color.m_Value).Ok();
}

}  // namespace Vek
