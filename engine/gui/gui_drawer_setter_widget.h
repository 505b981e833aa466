#pragma once
// A widget that may carry its own drawer, named by class ("Custom Drawer"):
// while it updates and draws its subtree that drawer is current, so one
// dialog can look different from the rest of the screen. The drawer that was
// current before is current again on every way out.
//
// Record (after the widget's): u8 version 1, the custom drawer's class name.

#include "engine/gui/gui_widget.h"

namespace Vek {

class GUIDrawerSetterWidget : public GUIWidget {
    VEK_DECLARE_CLASS(GUIDrawerSetterWidget)
    explicit GUIDrawerSetterWidget(const VekString& name = VekString("unnamed"), f32 x = 300, f32 y = 200, f32 z = 0,
                                   u8 eventId = 1);
    ~GUIDrawerSetterWidget() override;

    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    bool RenderAt(VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip) override;
    bool Serialize(ObjectSerializator* ser) override;

    // With a custom drawer: remembers the current one and makes the custom one current.
    void InstallDrawer();
    // Makes the remembered drawer current again.
    void RestoreDrawer();
    // A name that no drawer class has clears the custom drawer and keeps the
    // stored name; "" restores the saved drawer and drops the custom one.
    void SetCustomDrawer(const VekString& className);
    const VekString& GetCustomDrawerName() const { return m_CustomDrawerName; }
    IGUIDrawer* GetCustomDrawer() const { return m_CustomDrawer.Get(); }

    RefPtr<IGUIDrawer> m_SavedDrawer;
    VekString m_CustomDrawerName;
    RefPtr<IGUIDrawer> m_CustomDrawer;
};

}  // namespace Vek
