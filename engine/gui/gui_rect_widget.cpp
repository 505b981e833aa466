/*
 * Registers a rectangle widget whose colour can be reached as a property and is stored with the
 * object. Drawing paints the rectangle first and then passes on to the current drawer for the
 * children, so that they appear on top of it.
 */
#include "engine/gui/gui_rect_widget.h"

#include "engine/core/object/property.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/render_state.h"
#include "engine/gui/gui_inner_frame.h"

namespace Vek {

namespace {

void RegisterRectProps(CppClass* c) { c->AddValueProperty(MakeMemberGetSetProp<&GUIRectWidget::m_Color>("Color")); }

}  // namespace

VEK_IMPLEMENT_CLASS(GUIRectWidget, "GUIRectWidget",
                    ClassSpec<GUIRectWidget>().ByName().Stored().Props(&RegisterRectProps).Base<GUIWidget>())

GUIRectWidget::GUIRectWidget(const VekString& name) : GUIWidget(name, 0, 0, 0, name, 0, false) {
    m_Size = Point2D_f32(100, 50);
}

bool GUIRectWidget::RenderAt(VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip) {
    // Unbinding a bound texture flushes what was drawn with it.
    Graphics::SetTexture(nullptr);
    const f32 left = m_Position.m_X + x, top = m_Position.m_Y + y;
    Graphics::DrawRect(left, top, left + m_Size.m_X, top + m_Size.m_Y, m_Position.m_Z, m_Color.m_Value);
    IGUIDrawer* drawer = IGUIDrawer::GetCurrent();
    // Without a current drawer the children are skipped, and the call still reports success.
    return drawer ? drawer->DrawChildren(this, dt, x, y, z, clip) : true;
}

bool GUIRectWidget::Serialize(ObjectSerializator* ser) { return SerializeColorBlock(this, ser, m_Color); }

}  // namespace Vek
