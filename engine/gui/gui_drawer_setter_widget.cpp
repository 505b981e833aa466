/*
 * Brackets the update and the drawing of a subtree with InstallDrawer and RestoreDrawer, so that
 * the custom drawer is current only in between. The current drawer is shared by the widgets, so
 * each path that installs must also restore.
 */
#include "engine/gui/gui_drawer_setter_widget.h"

#include "engine/core/object/property.h"
#include "engine/gui/gui_fields.h"

namespace Vek {

namespace {

void RegisterSetterProps(CppClass* c) {
    using W = GUIDrawerSetterWidget;
    c->AddValueProperty(MakeGetSetProp<&W::GetCustomDrawerName, &W::SetCustomDrawer>("Custom Drawer"));
    c->AddGroupProperty(new GroupProperty("Controls", 0, kGuiWidgets, GUIWidget::StaticGetClass()));
}

}  // namespace

VEK_IMPLEMENT_CLASS(GUIDrawerSetterWidget, "GUIDrawerSetterWidget",
                    ClassSpec<GUIDrawerSetterWidget>().ByName().Stored().Props(&RegisterSetterProps).Base<GUIWidget>())

GUIDrawerSetterWidget::GUIDrawerSetterWidget(const VekString& name, f32 x, f32 y, f32 z, u8 eventId)
    : GUIWidget(name, x, y, z, name, eventId, false) {}

GUIDrawerSetterWidget::~GUIDrawerSetterWidget() = default;

// There is one slot for the saved drawer, so installs of the same widget must not nest: the second
// would save the custom drawer as the one to go back to. Different widgets can nest, each with its
// own slot.
void GUIDrawerSetterWidget::InstallDrawer() {
    if (!m_CustomDrawer) return;
    m_SavedDrawer = IGUIDrawer::GetCurrent();
    IGUIDrawer::SetCurrent(m_CustomDrawer.Get());
}

void GUIDrawerSetterWidget::RestoreDrawer() {
    if (m_SavedDrawer) IGUIDrawer::SetCurrent(m_SavedDrawer.Get());
}

void GUIDrawerSetterWidget::SetCustomDrawer(const VekString& className) {
    if (className.empty()) {
        // Restored first, so that a custom drawer dropped in the middle of an update does not stay
        // current.
        RestoreDrawer();
        m_CustomDrawer = nullptr;
        m_CustomDrawerName.clear();
        return;
    }
    m_CustomDrawer = IGUIDrawer::FindDrawer(className);
    if (m_CustomDrawer) m_CustomDrawerName = className;
}

bool GUIDrawerSetterWidget::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    InstallDrawer();
    const bool ok = GUIWidget::UpdateAt(dt, x, y, z);
    RestoreDrawer();
    return ok;
}

bool GUIDrawerSetterWidget::RenderAt(VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip) {
    InstallDrawer();
    IGUIDrawer* drawer = IGUIDrawer::GetCurrent();
    const bool ok = drawer ? drawer->DrawChildren(this, dt, x, y, z, clip) : true;
    RestoreDrawer();
    return ok;
}

bool GUIDrawerSetterWidget::Serialize(ObjectSerializator* ser) {
    if (!GUIWidget::Serialize(ser)) return false;
    GUIFields f(ser);
    u8 version = 1;
    // A copy, because a name read has to go through SetCustomDrawer, which also looks up the
    // drawer. An empty name read changes nothing.
    VekString name = m_CustomDrawerName;
    f.U8(version);
    if (!f.Ok() || version != 1) return false;
    f.String(name);
    if (!f.Ok()) return false;
    if (f.IsLoading() && !name.empty()) SetCustomDrawer(name);
    return true;
}

}  // namespace Vek
